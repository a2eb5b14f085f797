// The connection pages in the wizard's main window: the start page's driver
// check, the port-type page, the serial road through the device search and
// the TCP road with its connection check and announced devices, against the
// virtual cash register (and the recording driver where the call order
// matters).

#include "ConnectTestSupport.h"
#include "RecordingDriver.h"
#include "WizardTestSupport.h"
#include "driver/TarvoComponent.h"
#include "emulator/core/VirtualTarvo.h"
#include "emulator/net/EmuAnnounce.h"
#include "wizard/connect/TCPDeviceSearch.h"
#include "wizard/connect/fmuConnectDevice.h"
#include "wizard/connect/fmuSearchDevice.h"
#include "wizard/connect/fmuSelectPortType.h"
#include "wizard/connect/fmuTCPParams.h"
#include "wizard/shell/untWizardDriver.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

// The page the connection pages hand over to; found by its class name.
class TfmSelectWorkType : public TParamPage
{
    Q_OBJECT
public:
    TfmSelectWorkType() { setWindowTitle(QStringLiteral("Выберите тип работы")); }
};

class TestConnectPages : public QObject, private TWizardTestBase
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void startPageChecksDriverVersion_data();
    void startPageChecksDriverVersion();
    void startPageWithoutDriver();
    void portTypeChoosesTheRoad();
    void serialRoadFindsAndConnectsTheDevice_data();
    void serialRoadFindsAndConnectsTheDevice();
    void searchGoesOnWhenADriverObjectCannotBeMade();
    void tcpCheckCallsInOrder_data();
    void tcpCheckCallsInOrder();
    void tcpRoadChecksAndListsAnnouncedDevice();
    void tcpNextWithoutWorkTypePageSaysSo();
    void tcpPageSaysWhenAnnouncementPortIsBusy();
    void tcpPageKeepsTheLatestDevices();

private:
    // The connection pages and, unless told otherwise, a stand-in for the
    // work-type page.
    void OpenConnectionPages(bool WithWorkTypePage = true);
    // From the start page to the port-type page's choice of row, then Next.
    void ChoosePortType(int row);

    TThrowAwayHome FDir;
    int FDbCount = 0;
};

void TestConnectPages::initTestCase()
{
    QVERIFY(FDir.Use());
    // The TCP page listens on a port of this program's own.
    qputenv(TTCPDeviceSearch::AnnouncePortVariable, QByteArray::number(FreeUdpPort()));
}

void TestConnectPages::init()
{
    qputenv("TARVO_VIRTUAL_DB", QFile::encodeName(FDir.filePath(QStringLiteral("device%1.sqlite").arg(++FDbCount))));
    Controller().KKTName.clear();
    Controller().KKTSN.clear();
    TarvoComponent::SetFactoryOverride([]() -> ITarvo51 * { return new TVirtualTarvo; });
}

void TestConnectPages::cleanup()
{
    CloseWizard();
    TarvoComponent::SetFactoryOverride({});
}

void TestConnectPages::OpenConnectionPages(bool WithWorkTypePage)
{
    TWizardPageList list;
    list.Pages = {PageFactory<TfmConnectDevice>(), PageFactory<TfmSearchDevice>(), PageFactory<TfmSelectPortType>(),
                  PageFactory<TfmTCPParams>()};
    if (WithWorkTypePage)
        list.Pages.insert(2, PageFactory<TfmSelectWorkType>());
    list.WorkTypePage = &TfmSelectWorkType::staticMetaObject;
    OpenWizard(list);
}

namespace {

// What the connection pages say on Next while the wizard has no work-type page.
const QString NoWorkTypePage =
    QStringLiteral("Связь с ККТ настроена, но выбор типа работы в этой версии мастера ещё недоступен");

} // namespace

void TestConnectPages::ChoosePortType(int row)
{
    ClickNext();
    QCOMPARE(Shown(), Page<TfmSelectPortType>());
    Control<QListWidget>("listBox")->setCurrentRow(row);
    ClickNext();
}

void TestConnectPages::startPageChecksDriverVersion_data()
{
    QTest::addColumn<QList<int>>("version");
    QTest::addColumn<bool>("warned");
    QTest::newRow("one build below") << QList<int>{4, 13, 0, 593} << true;
    QTest::newRow("the minimum") << QList<int>{4, 13, 0, 594} << false;
    QTest::newRow("newer minor") << QList<int>{4, 14, 0, 0} << false;
    QTest::newRow("older major") << QList<int>{3, 99, 9, 9999} << true;
}

void TestConnectPages::startPageChecksDriverVersion()
{
    QFETCH(QList<int>, version);
    QFETCH(bool, warned);
    TarvoComponent::SetFactoryOverride([version]() -> ITarvo51 * {
        auto *driver = new TRecordingDriver;
        driver->preset(TarvoMember::DriverMajorVersion, version[0]);
        driver->preset(TarvoMember::DriverMinorVersion, version[1]);
        driver->preset(TarvoMember::DriverRelease, version[2]);
        driver->preset(TarvoMember::DriverBuild, version[3]);
        return driver;
    });
    OpenConnectionPages();
    auto *lblInfo = Control<QLabel>("lblInfo");
    QVERIFY(DriverExists());
    QCOMPARE(lblInfo->isVisible(), warned);
    QCOMPARE(Button("btnNext")->isEnabled(), !warned);
    QVERIFY(Button("btnMenu")->isEnabled());
    if (warned)
        QCOMPARE(lblInfo->text(), QStringLiteral("Внимание! Установленная версия драйвера ФР меньше минимальной\n"
                                                 "Для корректной работы необходима версия не ниже 4.13.0.594"));
}

void TestConnectPages::startPageWithoutDriver()
{
    TarvoComponent::SetFactoryOverride([]() -> ITarvo51 * { return nullptr; });
    OpenConnectionPages();
    QVERIFY(!DriverExists());
    auto *lblInfo = Control<QLabel>("lblInfo");
    QVERIFY(lblInfo->isVisible());
    QCOMPARE(lblInfo->text(), QStringLiteral("Внимание! Не установлен драйвер ФР\nДля корректной работы установите "
                                             "драйвер версии не ниже 4.13.0.594 и перезапустите приложение"));
    QVERIFY(!Button("btnNext")->isEnabled());
    QVERIFY(!Button("btnMenu")->isEnabled());
    QVERIFY(FMessages.isEmpty());
}

// The password is the driver's and becomes every command's password; the
// first row leads to the search, the second to the TCP page; an empty
// password is a conversion error that keeps the page.
void TestConnectPages::portTypeChoosesTheRoad()
{
    OpenConnectionPages();
    ClickNext();
    QCOMPARE(Shown(), Page<TfmSelectPortType>());
    auto *listBox = Control<QListWidget>("listBox");
    auto *edtPassword = Control<QLineEdit>("edtSysAdminPassword");
    QCOMPARE(listBox->currentRow(), 0);
    QCOMPARE(edtPassword->text(), QStringLiteral("30"));
    QCOMPARE(Control<QLabel>("lblSysAdminPassword")->buddy(), edtPassword);

    edtPassword->clear();
    ClickNext();
    QCOMPARE(Shown(), Page<TfmSelectPortType>());
    QCOMPARE(FMessages, QStringList{QStringLiteral("'' is not a valid integer value")});

    QTest::keyClicks(edtPassword, QStringLiteral("12x7"));
    QCOMPARE(edtPassword->text(), QStringLiteral("127"));
    listBox->setCurrentRow(1);
    ClickNext();
    QCOMPARE(Shown(), Page<TfmTCPParams>());
    QCOMPARE(Driver().SysAdminPassword(), 127);
    QCOMPARE(Driver().Password(), 127);
    QVERIFY(!Controller().IsComConnection);

    QTest::mouseClick(Button("btnPrev"), Qt::LeftButton);
    QCOMPARE(Shown(), Page<TfmSelectPortType>());
    QCOMPARE(edtPassword->text(), QStringLiteral("127"));
    const QPoint first = listBox->visualItemRect(listBox->item(0)).center();
    QTest::mouseClick(listBox->viewport(), Qt::LeftButton, {}, first);
    QTest::mouseDClick(listBox->viewport(), Qt::LeftButton, {}, first);
    QCOMPARE(Shown(), Page<TfmSearchDevice>());
    QVERIFY(Controller().IsComConnection);
}

// Start page -> port type -> search: the virtual device is found on its
// port at 4800, selected as the only one, and, after Next, the shared
// driver talks to it there. While the wizard has no work-type page, Next
// says so and the page stays.
void TestConnectPages::serialRoadFindsAndConnectsTheDevice_data()
{
    QTest::addColumn<bool>("withWorkTypePage");
    QTest::newRow("to the work-type page") << true;
    QTest::newRow("no work-type page yet") << false;
}

void TestConnectPages::serialRoadFindsAndConnectsTheDevice()
{
    QFETCH(bool, withWorkTypePage);
    // A port number no system device has: the device is listed through the
    // port entry its driver publishes.
    TTarvo holder(std::make_shared<TVirtualTarvo>());
    SetDeviceSetting(EmuSetting::ComNumber, 201);
    holder.Disconnect();
    QTRY_COMPARE_WITH_TIMEOUT(PublishedPorts(), QStringList{QStringLiteral("COM201")}, 10000);

    OpenConnectionPages(withWorkTypePage);
    ChoosePortType(0);
    QCOMPARE(Shown(), Page<TfmSearchDevice>());
    QVERIFY(!Button("btnNext")->isEnabled());
    QVERIFY(!Control<QPushButton>("btnStart")->isEnabled());
    auto *lvDevices = Control<QListWidget>("lvDevices");
    auto *lblStatus = Control<QLabel>("lblStatus");
    QTRY_COMPARE_WITH_TIMEOUT(lblStatus->text(), QStringLiteral("Поиск завершен"), 20000);
    QCOMPARE(lvDevices->count(), 1);
    QCOMPARE(lvDevices->item(0)->text(), QStringLiteral("ВИРТУАЛ-01Ф, COM201, 4800, ЗН: 0499000000012345"));
    QVERIFY(Control<QPushButton>("btnStart")->isEnabled());
    QVERIFY(!Control<QPushButton>("btnStop")->isEnabled());
    QVERIFY(Control<QWidget>("gifProgress")->isHidden());
    // The single device found is selected: Next goes on to it at once.
    QVERIFY(lvDevices->item(0)->isSelected());
    QVERIFY(Button("btnNext")->isEnabled());
    ClickNext();
    if (withWorkTypePage) {
        QCOMPARE(Shown(), Page<TfmSelectWorkType>());
        QVERIFY(FMessages.isEmpty());
    } else {
        QCOMPARE(Shown(), Page<TfmSearchDevice>());
        QCOMPARE(FMessages, QStringList{NoWorkTypePage});
    }
    QCOMPARE(Controller().KKTName, QStringLiteral("ВИРТУАЛ-01Ф"));
    QCOMPARE(Controller().KKTSN, QStringLiteral("0499000000012345"));
    QCOMPARE(Driver().ConnectionType(), 0);
    QCOMPARE(Driver().ComNumber(), 201);
    QCOMPARE(Driver().BaudRate(), 1);
    QVERIFY(!Driver().Connected()); // the port is free between steps
    QCOMPARE(Driver().GetECRStatus(), 0);
    Driver().Disconnect();
}

// The driver object of a later port cannot be made: the error is shown,
// and the searches started before it still end on screen, with their
// devices listed and "Повторить поиск" on.
void TestConnectPages::searchGoesOnWhenADriverObjectCannotBeMade()
{
    TTarvo holder(std::make_shared<TVirtualTarvo>());
    SetDeviceSetting(EmuSetting::ComNumber, 201);
    holder.Disconnect();
    QTRY_COMPARE_WITH_TIMEOUT(PublishedPorts(), QStringList{QStringLiteral("COM201")}, 10000);

    OpenConnectionPages();
    ClickNext();
    QCOMPARE(Shown(), Page<TfmSelectPortType>());
    // A second component port, listed after the device's one. The virtual
    // cash register rewrites the port list on its timer, so everything up to
    // the search's port list runs without serving events.
    QSettings(QStringLiteral("QV"), QStringLiteral("Tarvo"))
        .setValue(QStringLiteral("Ports/COM202/FriendlyName"), QStringLiteral("Второй порт (COM202)"));
    TSerialPorts ports;
    ports.EnumPorts();
    const int searches = ports.Count();
    QCOMPARE(ports.IndexOfComNumber(202), searches - 1);
    int made = 0;
    TarvoComponent::SetFactoryOverride([&made, searches]() -> ITarvo51 * {
        if (++made == searches)
            throw EDriverError(QStringLiteral("Класс не зарегистрирован"));
        return new TVirtualTarvo;
    });
    Controller().Next();
    QCOMPARE(Shown(), Page<TfmSearchDevice>());
    QCOMPARE(made, searches);
    QCOMPARE(FMessages.size(), 1);
    QVERIFY2(FMessages.first().contains(QStringLiteral("Класс не зарегистрирован")), qPrintable(FMessages.first()));

    QTRY_COMPARE_WITH_TIMEOUT(Control<QLabel>("lblStatus")->text(), QStringLiteral("Поиск завершен"), 20000);
    auto *lvDevices = Control<QListWidget>("lvDevices");
    QCOMPARE(lvDevices->count(), 1);
    QVERIFY(lvDevices->item(0)->text().startsWith(QStringLiteral("ВИРТУАЛ-01Ф, COM201, ")));
    QVERIFY(Control<QPushButton>("btnStart")->isEnabled());
    QVERIFY(Control<QWidget>("gifProgress")->isHidden());
}

void TestConnectPages::tcpCheckCallsInOrder_data()
{
    QTest::addColumn<int>("statusCode");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QString>("info");
    QTest::addColumn<bool>("nextEnabled");
    const QStringList writes = {"ConnectionType=6",   "ProtocolType=0", "ComputerName=192.168.1.7",
                                "UseIPAddress=false", "TCPPort=7780",   "TCPConnectionTimeout=2000"};
    QTest::newRow("answers") << 0 << writes + QStringList{"GetECRStatus()", "ReadSerialNumber()", "Disconnect()"}
                             << "Найдено устройство ККТ-1, Зав. номер: 0012345678\nДля продолжения нажмите \"Далее\""
                             << true;
    QTest::newRow("no answer") << -1 << writes + QStringList{"GetECRStatus()", "Disconnect()"}
                               << "Нет связи с устройством" << false;
}

void TestConnectPages::tcpCheckCallsInOrder()
{
    QFETCH(int, statusCode);
    QFETCH(QStringList, calls);
    QFETCH(QString, info);
    QFETCH(bool, nextEnabled);
    TarvoComponent::SetFactoryOverride([]() -> ITarvo51 * {
        auto *driver = new TRecordingDriver;
        driver->preset(TarvoMember::DriverMajorVersion, 4);
        driver->preset(TarvoMember::DriverMinorVersion, 15);
        driver->preset(TarvoMember::UDescription, QStringLiteral(" ККТ-1 "));
        driver->preset(TarvoMember::SerialNumber, QStringLiteral("0012345678  "));
        return driver;
    });
    OpenConnectionPages();
    auto &driver = *static_cast<TRecordingDriver *>(Driver().Component());
    driver.setResult(TarvoMember::GetECRStatus, statusCode);
    ChoosePortType(1);
    QCOMPARE(Shown(), Page<TfmTCPParams>());
    QVERIFY(!Button("btnNext")->isEnabled());
    Control<QLineEdit>("edtIP")->setText(QStringLiteral("192.168.1.7"));
    Control<QLineEdit>("edtTCPPort")->setText(QStringLiteral("7780"));
    driver.clearLog();
    QTest::mouseClick(Control<QPushButton>("btnCheckConnection"), Qt::LeftButton);
    COMPARE_CALLS(driver.log(), calls);
    QCOMPARE(Control<QLabel>("lblInfo")->text(), info);
    QCOMPARE(Button("btnNext")->isEnabled(), nextEnabled);
    QCOMPARE(Controller().KKTName, nextEnabled ? QStringLiteral("ККТ-1") : QString());
}

// The TCP road against the virtual cash register: the announced device is
// listed, picking it fills the address, the check succeeds on its port and
// fails on another, and coming back to the page starts with Next off.
void TestConnectPages::tcpRoadChecksAndListsAnnouncedDevice()
{
    OpenConnectionPages();
    SetDeviceSetting(EmuSetting::SerialNumber, QStringLiteral("0499000000077777"));
    ChoosePortType(1);
    QCOMPARE(Shown(), Page<TfmTCPParams>());
    auto *edtIP = Control<QLineEdit>("edtIP");
    auto *edtTCPPort = Control<QLineEdit>("edtTCPPort");
    auto *lblInfo = Control<QLabel>("lblInfo");
    auto *ListView = Control<QTreeWidget>("ListView");
    QCOMPARE(edtIP->text(), Driver().ComputerName());
    QCOMPARE(edtTCPPort->text(), QStringLiteral("7778"));
    QVERIFY(!Button("btnNext")->isEnabled());

    // The listening animation shows that the page holds the announcement
    // port; the device announces itself as the virtual cash register does.
    QVERIFY(Control<QWidget>("gifProgress")->isVisible());
    QVERIFY(Control<QLabel>("lblUDPInfo")->isHidden());
    const QByteArray announcement =
        EmuAnnouncement(QStringLiteral("0499000000077777"), QStringLiteral("127.0.0.1"), 7778);
    SendDatagram(announcement, TTCPDeviceSearch::AnnouncementPort());
    QTRY_COMPARE(ListView->topLevelItemCount(), 1);
    QTreeWidgetItem *ours = ListView->topLevelItem(0);
    QCOMPARE(ours->text(0), QStringLiteral("0499000000077777"));
    QCOMPARE(ours->text(1), QStringLiteral("127.0.0.1"));
    QCOMPARE(ours->text(2), QStringLiteral("7778"));
    edtIP->clear();
    edtTCPPort->clear();
    QTest::mouseClick(ListView->viewport(), Qt::LeftButton, {}, ListView->visualItemRect(ours).center());
    QCOMPARE(edtIP->text(), QStringLiteral("127.0.0.1"));
    QCOMPARE(edtTCPPort->text(), QStringLiteral("7778"));

    edtTCPPort->setText(QStringLiteral("7779"));
    QTest::mouseClick(Control<QPushButton>("btnCheckConnection"), Qt::LeftButton);
    QCOMPARE(lblInfo->text(), QStringLiteral("Нет связи с устройством"));
    QVERIFY(!Button("btnNext")->isEnabled());

    edtTCPPort->setText(QStringLiteral("7778"));
    QTest::mouseClick(Control<QPushButton>("btnCheckConnection"), Qt::LeftButton);
    QVERIFY2(lblInfo->text().startsWith(QStringLiteral("Найдено устройство ")), qPrintable(lblInfo->text()));
    QVERIFY(
        lblInfo->text().endsWith(QStringLiteral(", Зав. номер: 0499000000077777\nДля продолжения нажмите \"Далее\"")));
    QVERIFY(Button("btnNext")->isEnabled());
    QVERIFY(!Driver().Connected());
    QVERIFY(FMessages.isEmpty());

    // Back and forward again: Next starts disabled, the list is refilled.
    QTest::mouseClick(Button("btnPrev"), Qt::LeftButton);
    QCOMPARE(Shown(), Page<TfmSelectPortType>());
    QCOMPARE(Control<QListWidget>("listBox")->currentRow(), 0); // the show handler picks the serial port again
    Control<QListWidget>("listBox")->setCurrentRow(1);
    ClickNext();
    QCOMPARE(Shown(), Page<TfmTCPParams>());
    QVERIFY(!Button("btnNext")->isEnabled());
    QCOMPARE(ListView->topLevelItemCount(), 0);
    SendDatagram(announcement, TTCPDeviceSearch::AnnouncementPort());
    QTRY_COMPARE(ListView->topLevelItemCount(), 1);

    QTest::mouseClick(Control<QPushButton>("btnCheckConnection"), Qt::LeftButton);
    ClickNext();
    QCOMPARE(Shown(), Page<TfmSelectWorkType>());
    QCOMPARE(Controller().KKTSN, QStringLiteral("0499000000077777"));
    QCOMPARE(Driver().ConnectionType(), 6);
}

// A successful check, then Next while the wizard has no work-type page:
// the message says why the page stays.
void TestConnectPages::tcpNextWithoutWorkTypePageSaysSo()
{
    TarvoComponent::SetFactoryOverride([]() -> ITarvo51 * {
        auto *driver = new TRecordingDriver;
        driver->preset(TarvoMember::DriverMajorVersion, 4);
        driver->preset(TarvoMember::DriverMinorVersion, 15);
        return driver;
    });
    OpenConnectionPages(false);
    ChoosePortType(1);
    QCOMPARE(Shown(), Page<TfmTCPParams>());
    QTest::mouseClick(Control<QPushButton>("btnCheckConnection"), Qt::LeftButton);
    QVERIFY(Button("btnNext")->isEnabled());
    ClickNext();
    QCOMPARE(Shown(), Page<TfmTCPParams>());
    QCOMPARE(FMessages, QStringList{NoWorkTypePage});
}

// Another program holds the announcement port: the page says so, without
// the listening animation, and lists devices once the port is free.
void TestConnectPages::tcpPageSaysWhenAnnouncementPortIsBusy()
{
    const quint16 port = TTCPDeviceSearch::AnnouncementPort();
    auto holder = std::make_unique<QUdpSocket>();
    QVERIFY(holder->bind(QHostAddress(QHostAddress::AnyIPv4), port, QAbstractSocket::DontShareAddress));
    OpenConnectionPages();
    ChoosePortType(1);
    QCOMPARE(Shown(), Page<TfmTCPParams>());
    auto *lblUDPInfo = Control<QLabel>("lblUDPInfo");
    QVERIFY(lblUDPInfo->isVisible());
    QCOMPARE(lblUDPInfo->text(), QStringLiteral("Порт UDP %1 занят другой программой: устройства в сети появятся в "
                                                "списке, когда он освободится")
                                     .arg(port));
    QVERIFY(Control<QWidget>("gifProgress")->isHidden());

    holder.reset();
    QTRY_VERIFY(lblUDPInfo->isHidden());
    QVERIFY(Control<QWidget>("gifProgress")->isVisible());
    SendDatagram("SN=0499000000012345;IP=127.0.0.1; port=7778", port);
    QTRY_COMPARE(Control<QTreeWidget>("ListView")->topLevelItemCount(), 1);

    // Leaving the page gives the port up and forgets the message.
    QTest::mouseClick(Button("btnPrev"), Qt::LeftButton);
    QVERIFY(lblUDPInfo->isHidden());
    QUdpSocket again;
    QVERIFY(again.bind(QHostAddress(QHostAddress::AnyIPv4), port, QAbstractSocket::DontShareAddress));
}

// The page's rows follow the listener's bounded list: past its size the
// oldest rows go.
void TestConnectPages::tcpPageKeepsTheLatestDevices()
{
    OpenConnectionPages();
    ChoosePortType(1);
    QCOMPARE(Shown(), Page<TfmTCPParams>());
    auto *ListView = Control<QTreeWidget>("ListView");
    const int total = TTCPSearchItems::MaxCount + 5;
    // In rounds the socket's buffer holds.
    constexpr int Round = 100;
    for (int first = 0; first < total; first += Round) {
        const int last = qMin(first + Round, total);
        for (int i = first; i < last; ++i)
            SendDatagram(QStringLiteral("SN=%1;IP=10.0.0.1; port=7778").arg(i).toLatin1(),
                         TTCPDeviceSearch::AnnouncementPort());
        QTRY_VERIFY(ListView->topLevelItemCount() > 0 &&
                    ListView->topLevelItem(ListView->topLevelItemCount() - 1)->text(0) == QString::number(last - 1));
        QCOMPARE(ListView->topLevelItemCount(), qMin(last, int(TTCPSearchItems::MaxCount)));
    }
    QCOMPARE(ListView->topLevelItem(0)->text(0), QStringLiteral("5"));
    QCOMPARE(ListView->topLevelItem(ListView->topLevelItemCount() - 1)->text(0), QString::number(total - 1));
}

QTEST_MAIN(TestConnectPages)
#include "tst_connect_pages.moc"
