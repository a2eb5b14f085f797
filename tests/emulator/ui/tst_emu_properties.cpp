// The virtual cash register's settings dialog (ShowProperties), driven by
// object names, and the fault injection it sets up.
#include "VirtualDeviceSupport.h"

#include "TestSupport.h"

#include "emulator/books/fn/EmuFN.h"
#include "emulator/books/tags/EmuTags.h"
#include "emulator/device/EmuModels.h"
#include "emulator/device/EmuSettings.h"
#include "emulator/followers/ofd/EmuOFD.h"
#include "emulator/operations/marking/EmuMarking.h"
#include "emulator/ui/EmuUiInstall.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QThread>
#include <QtTest>

#include <functional>

class TestEmuProperties : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void okSavesConnectionProperties();
    void cancelChangesNothing();
    void savesDeviceSettings();
    void replacesTheFN();
    void fitsOnASmallScreen();
    void refusesEmptySerialNumber();
    void checksConnection_data();
    void checksConnection();
    void tcpHostShownAndSavedAsUsed_data();
    void tcpHostShownAndSavedAsUsed();
    void filtersFaultMethods();
    void injectsFaults();
    void acknowledgesTheOFDQueue();
    void refusedWithoutGui();

private:
    // Calls ShowProperties and, once the dialog is up, runs `drive` on it.
    int showDialog(const std::function<void(QDialog *)> &drive);
    static void addFault(QDialog *dlg, const char *method, int code, bool always);
    QVariant deviceSetting(const char *name);

    TVirtualDevice<> m_virtual;
    // Points at the driver that Start returns in init. cleanup clears it before Close.
    TTarvo *m_drv = nullptr;
};

void TestEmuProperties::initTestCase()
{
    EmuInstallUi(); // the driver's windows, as in the loadable component
    QVERIFY(m_virtual.IsValid());
    QStandardPaths::setTestModeEnabled(true);
}

// Every test gets a device of its own and no saved driver settings.
void TestEmuProperties::init()
{
    // Removes the driver's saved Driver group, so each test begins without saved properties.
    QSettings(QStringLiteral("QV"), QStringLiteral("Tarvo")).remove(QStringLiteral("Driver"));
    m_drv = &m_virtual.Start();
}

void TestEmuProperties::cleanup()
{
    m_drv = nullptr;
    m_virtual.Close();
}

// The modal dialog is driven from inside the ShowProperties call. TModalDialogAnswer runs the
// lambda once the dialog is shown, so every step happens before ShowProperties returns its code.
int TestEmuProperties::showDialog(const std::function<void(QDialog *)> &drive)
{
    TModalDialogAnswer answer([drive](QWidget *shown) {
        auto *dlg = qobject_cast<QDialog *>(shown);
        QVERIFY(dlg);
        drive(dlg);
        if (dlg->isVisible())
            Click(dlg, "btnCancel"); // a failed step must not leave the dialog open
    });
    const int code = m_drv->ShowProperties();
    // The check runs in a lambda because QVERIFY returns from its function, and showDialog must
    // return an int.
    [&] { QVERIFY2(answer.Opened(), "the dialog was not shown"); }();
    return code;
}

void TestEmuProperties::addFault(QDialog *dlg, const char *method, int code, bool always)
{
    auto *methods = Child<QComboBox>(dlg, "cbFaultMethod");
    // The method is picked by its visible text. A name not in the list gives -1 from findText, and
    // that clears the selection.
    methods->setCurrentIndex(methods->findText(QString::fromLatin1(method)));
    Child<QSpinBox>(dlg, "seFaultCode")->setValue(code);
    Child<QRadioButton>(dlg, always ? "rbFaultAlways" : "rbFaultOnce")->setChecked(true);
    Click(dlg, "btnAddFault");
}

QVariant TestEmuProperties::deviceSetting(const char *name)
{
    // Reads the setting in the locked frame that commands use. The codes from beginCommand and
    // endCommand are not checked here.
    TEmuDevice &dev = m_virtual.Device();
    std::lock_guard<std::recursive_mutex> lock(dev.mutex());
    dev.beginCommand(false);
    const QVariant v = EmuSettingValue(dev, QString::fromLatin1(name));
    dev.endCommand(0);
    return v;
}

void TestEmuProperties::okSavesConnectionProperties()
{
    m_drv->setComNumber(1);
    const int code = showDialog([](QDialog *dlg) {
        QCOMPARE(Child<QSpinBox>(dlg, "seComNumber")->value(), 1);
        Child<QSpinBox>(dlg, "seComNumber")->setValue(7);
        // The baud rate is kept as the combo index: index 6 gives BaudRate() 6.
        Child<QComboBox>(dlg, "cbBaudRate")->setCurrentIndex(6);
        Child<QSpinBox>(dlg, "seTimeout")->setValue(250);
        Click(dlg, "btnOK");
        QVERIFY(!dlg->isVisible());
    });
    QCOMPARE(code, 0);
    QCOMPARE(m_drv->ResultCode(), 0);
    QCOMPARE(m_drv->ComNumber(), 7);
    QCOMPARE(m_drv->BaudRate(), 6);
    QCOMPARE(m_drv->Timeout(), 250);

    // Saved with the driver's settings: a new driver object starts with them.
    TVirtualTarvo fresh;
    // A new TVirtualTarvo reads the saved properties, so this checks the saved values and not
    // m_drv.
    QCOMPARE(fresh.GetProperty(TarvoMember::ComNumber).toInt(), 7);
    QCOMPARE(fresh.GetProperty(TarvoMember::BaudRate).toInt(), 6);
}

// Another FN number fits a new FN: registered before, the device now has an
// FN in its factory state; the same number changes nothing.
void TestEmuProperties::replacesTheFN()
{
    // The FN is registered first. An OK that keeps the default number must leave FNLifeState at
    // 0x03, while a new number gives 0x01.
    QCOMPARE(m_virtual.SetFNFiscal(), 0);
    QCOMPARE(showDialog([](QDialog *dlg) {
                 QCOMPARE(Child<QLineEdit>(dlg, "edtFNSerial")->text(), QString::fromLatin1(EmuFNDefaultSerial));
                 Click(dlg, "btnOK");
             }),
             0);
    QCOMPARE(m_drv->FNGetStatus(), 0);
    QCOMPARE(m_drv->FNLifeState(), 0x03);

    QCOMPARE(showDialog([](QDialog *dlg) {
                 Child<QLineEdit>(dlg, "edtFNSerial")->setText(QStringLiteral("9999078900054321"));
                 Click(dlg, "btnOK");
             }),
             0);
    QCOMPARE(m_drv->FNGetStatus(), 0);
    QCOMPARE(m_drv->FNLifeState(), 0x01);
    QCOMPARE(m_drv->FNGetSerial(), 0);
    // FNGetSerial puts the new FN's number into SerialNumber.
    QCOMPARE(m_drv->SerialNumber(), QStringLiteral("9999078900054321"));
}

void TestEmuProperties::cancelChangesNothing()
{
    const int code = showDialog([](QDialog *dlg) {
        Child<QSpinBox>(dlg, "seComNumber")->setValue(9);
        Child<QLineEdit>(dlg, "edtSerialNumber")->setText(QStringLiteral("1111"));
        addFault(dlg, "FNAddTag", -1, true);
        Click(dlg, "btnCancel");
    });
    QCOMPARE(code, 0);
    // The cancelled COM change reaches neither this driver nor the saved settings, and the device
    // keeps its serial number.
    QCOMPARE(m_drv->ComNumber(), 1);
    QCOMPARE(TVirtualTarvo().GetProperty(TarvoMember::ComNumber).toInt(), 1);
    QCOMPARE(deviceSetting(EmuSetting::SerialNumber).toString(), QStringLiteral("0499000000012345"));
    m_drv->setTagNumber(1008);
    // No fault was added, so FNAddTag without an open STLV gives its normal answer, STLVNotOpen.
    QCOMPARE(m_drv->FNAddTag(), int(EmuCode::STLVNotOpen)); // no fault set
}

void TestEmuProperties::savesDeviceSettings()
{
    const int code = showDialog([](QDialog *dlg) {
        Child<QLineEdit>(dlg, "edtSerialNumber")->setText(QStringLiteral("0499000000077777"));
        Child<QCheckBox>(dlg, "chkFNPresent")->setChecked(false);
        auto *ffd = Child<QComboBox>(dlg, "cbFFDVersion");
        // The FFD, model, speed and OFD combos are chosen by item data, not by index, so the order
        // of their items does not matter.
        ffd->setCurrentIndex(ffd->findData(2));
        Child<QSpinBox>(dlg, "seDeviceComNumber")->setValue(4);
        Child<QComboBox>(dlg, "cbDeviceBaudRate")->setCurrentIndex(9);
        Child<QSpinBox>(dlg, "seDeviceTCPPort")->setValue(7000);
        auto *model = Child<QComboBox>(dlg, "cbModel");
        model->setCurrentIndex(model->findData(EmuCashCoreModelId));
        auto *speed = Child<QComboBox>(dlg, "cbPrintSpeed");
        // The defaults are checked before each change: speed 0, sensor drift on, KM answer Valid,
        // reboot 1500 ms, OFD automatic, OFD delay 2 s.
        QCOMPARE(speed->currentData().toInt(), 0);
        speed->setCurrentIndex(speed->findData(20));
        Child<QDoubleSpinBox>(dlg, "dseBatteryVoltage")->setValue(2.9);
        Child<QDoubleSpinBox>(dlg, "dsePowerSourceVoltage")->setValue(12.5);
        Child<QSpinBox>(dlg, "sePrinterHeadTemperature")->setValue(60);
        QVERIFY(Child<QCheckBox>(dlg, "chkSensorDrift")->isChecked());
        Child<QCheckBox>(dlg, "chkSensorDrift")->setChecked(false);
        auto *answer = Child<QComboBox>(dlg, "cbKMServerAnswer");
        QCOMPARE(answer->currentData().toInt(), int(EmuMarking::ServerAnswer::Valid));
        answer->setCurrentIndex(answer->findData(EmuMarking::ServerAnswer::None));
        QCOMPARE(Child<QSpinBox>(dlg, "seRebootMs")->value(), 1500);
        Child<QSpinBox>(dlg, "seRebootMs")->setValue(200);
        Child<QSpinBox>(dlg, "seDrawerOpenSecs")->setValue(0);
        Child<QCheckBox>(dlg, "chkASPDMode")->setChecked(true);
        Child<QCheckBox>(dlg, "chkCorruptedFiscalizationInfo")->setChecked(true);
        auto *ofd = Child<QComboBox>(dlg, "cbOFDMode");
        QCOMPARE(ofd->currentData().toInt(), EmuOFDMode::Automatic);
        ofd->setCurrentIndex(ofd->findData(EmuOFDMode::OnDemand));
        QCOMPARE(Child<QSpinBox>(dlg, "seOFDDelaySecs")->value(), 2);
        Child<QSpinBox>(dlg, "seOFDDelaySecs")->setValue(30);
        auto *ofdError = Child<QComboBox>(dlg, "cbOFDError");
        ofdError->setCurrentIndex(ofdError->findData(3));
        Click(dlg, "btnOK");
    });
    QCOMPARE(code, 0);
    QCOMPARE(deviceSetting(EmuSetting::SerialNumber).toString(), QStringLiteral("0499000000077777"));
    QCOMPARE(deviceSetting(EmuSetting::FNPresent).toBool(), false);
    QCOMPARE(deviceSetting(EmuSetting::FFDVersion).toInt(), 2);
    QCOMPARE(deviceSetting(EmuSetting::ComNumber).toInt(), 4);
    QCOMPARE(deviceSetting(EmuSetting::BaudRate).toInt(), 9);
    QCOMPARE(deviceSetting(EmuSetting::TcpPort).toInt(), 7000);
    QCOMPARE(deviceSetting(EmuSetting::Model).toInt(), EmuCashCoreModelId);
    QCOMPARE(deviceSetting(EmuSetting::PrintSpeed).toInt(), 20);
    QCOMPARE(deviceSetting(EmuSetting::BatteryVoltage).toDouble(), 2.9);
    QCOMPARE(deviceSetting(EmuSetting::PowerSourceVoltage).toDouble(), 12.5);
    QCOMPARE(deviceSetting(EmuSetting::PrinterHeadTemperature).toInt(), 60);
    QCOMPARE(deviceSetting(EmuSetting::SensorDrift).toBool(), false);
    QCOMPARE(deviceSetting(EmuSetting::KMServerAnswer).toInt(), int(EmuMarking::ServerAnswer::None));
    QCOMPARE(deviceSetting(EmuSetting::RebootMs).toInt(), 200);
    QCOMPARE(deviceSetting(EmuSetting::DrawerOpenSecs).toInt(), 0);
    QCOMPARE(deviceSetting(EmuSetting::FMFlagsEx).toInt(), 0x09);
    QCOMPARE(deviceSetting(EmuSetting::OFDMode).toInt(), EmuOFDMode::OnDemand);
    QCOMPARE(deviceSetting(EmuSetting::OFDDelaySecs).toInt(), 30);
    QCOMPARE(deviceSetting(EmuSetting::OFDError).toInt(), 3);

    // The device now answers on its new port only.
    m_drv->setTimeout(0);
    // The driver still has COM 1 from init, so it gets NoLink until it is set to the COM 4 and
    // rate 9 just saved.
    QCOMPARE(m_drv->Connect(), int(EmuCode::NoLink));
    m_drv->setComNumber(4);
    m_drv->setBaudRate(9);
    QCOMPARE(m_drv->Connect(), 0);
}

// The dialog with all its groups fits a 1366 x 768 screen, with room for
// the window frame and the task bar.
void TestEmuProperties::fitsOnASmallScreen()
{
    const int code = showDialog([](QDialog *dlg) {
        const QSize size = dlg->sizeHint();
        QVERIFY2(size.width() <= 1366 && size.height() <= 768 - 80,
                 qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
        Click(dlg, "btnCancel");
    });
    QCOMPARE(code, 0);
}

void TestEmuProperties::refusesEmptySerialNumber()
{
    const int code = showDialog([](QDialog *dlg) {
        Child<QSpinBox>(dlg, "seComNumber")->setValue(3);
        Child<QLineEdit>(dlg, "edtSerialNumber")->clear();
        Click(dlg, "btnOK");
        // OK with an empty serial keeps the dialog open and shows the error. Cancel then closes
        // it, and COM 3 is not saved.
        QVERIFY(dlg->isVisible());
        QCOMPARE(Child<QLabel>(dlg, "lblError")->text(), QStringLiteral("Укажите заводской номер ККТ"));
        Click(dlg, "btnCancel");
    });
    QCOMPARE(code, 0);
    QCOMPARE(m_drv->ComNumber(), 1);
    QCOMPARE(deviceSetting(EmuSetting::SerialNumber).toString(), QStringLiteral("0499000000012345"));
}

void TestEmuProperties::checksConnection_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("comNumber");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("result");
    // Per the row names, type 0 is serial, 6 TCP and 1 the remote server. The TCP rows set an
    // unrelated COM number, so only the address decides the result.
    const QString ok = QStringLiteral("Связь установлена"), none = QStringLiteral("(-1) Нет связи");
    QTest::newRow("serial, its port") << 0 << 1 << QString() << ok;
    QTest::newRow("serial, another port") << 0 << 2 << QString() << none;
    QTest::newRow("tcp, its address") << 6 << 2 << QStringLiteral("127.0.0.1") << ok;
    QTest::newRow("tcp, another address") << 6 << 1 << QStringLiteral("127.0.0.2") << none;
    QTest::newRow("remote server") << 1 << 1 << QString() << none;
}

// The check uses the values on screen and leaves the driver object as it was.
void TestEmuProperties::checksConnection()
{
    QFETCH(int, type);
    QFETCH(int, comNumber);
    QFETCH(QString, address);
    QFETCH(QString, result);
    const int code = showDialog([&](QDialog *dlg) {
        auto *types = Child<QComboBox>(dlg, "cbConnectionType");
        types->setCurrentIndex(types->findData(type));
        Child<QSpinBox>(dlg, "seComNumber")->setValue(comNumber);
        Child<QSpinBox>(dlg, "seTimeout")->setValue(0);
        if (!address.isEmpty())
            Child<QLineEdit>(dlg, "edtIPAddress")->setText(address);
        Click(dlg, "btnCheckConnection");
        QCOMPARE(Child<QLabel>(dlg, "lblCheckResult")->text(), result);
        Click(dlg, "btnCancel");
    });
    QCOMPARE(code, 0);
    // The check connected through its own link: the driver is still unconnected and keeps
    // connection type 0.
    QVERIFY(!m_drv->Connected());
    QCOMPARE(m_drv->ConnectionType(), 0);
}

void TestEmuProperties::tcpHostShownAndSavedAsUsed_data()
{
    QTest::addColumn<bool>("byAddress");
    QTest::newRow("computer name, as the wizard's TCP check leaves it") << false;
    QTest::newRow("switched to the IP address") << true;
}

// Over TCP the dialog shows the host the driver will dial (IPAddress or
// ComputerName, as UseIPAddress says) and saves UseIPAddress with it, so
// what the link check reached is what every later command reaches.
void TestEmuProperties::tcpHostShownAndSavedAsUsed()
{
    QFETCH(bool, byAddress);
    const QString device = QStringLiteral("127.0.0.1"), other = QStringLiteral("192.0.2.7");
    m_drv->setConnectionType(6);
    m_drv->setTCPPort(deviceSetting(EmuSetting::TcpPort).toInt());
    m_drv->setUseIPAddress(false);
    m_drv->setComputerName(device);
    // When byAddress is false, the IP address field holds another host. Only dialing the computer
    // name can then reach the device.
    m_drv->setIPAddress(byAddress ? device : other);
    m_drv->setTimeout(0);
    m_drv->setTCPConnectionTimeout(0);
    const int code = showDialog([&](QDialog *dlg) {
        auto *useAddress = Child<QCheckBox>(dlg, "chkUseIPAddress");
        // With UseIPAddress false, the box starts unticked and only the computer name is editable.
        // Ticking the box swaps which field is enabled.
        QVERIFY(!useAddress->isChecked());
        QVERIFY(Child<QLineEdit>(dlg, "edtComputerName")->isEnabled());
        QVERIFY(!Child<QLineEdit>(dlg, "edtIPAddress")->isEnabled());
        if (byAddress) {
            useAddress->setChecked(true);
            QVERIFY(Child<QLineEdit>(dlg, "edtIPAddress")->isEnabled());
            QVERIFY(!Child<QLineEdit>(dlg, "edtComputerName")->isEnabled());
        }
        Click(dlg, "btnCheckConnection");
        QCOMPARE(Child<QLabel>(dlg, "lblCheckResult")->text(), QStringLiteral("Связь установлена"));
        Click(dlg, "btnOK");
    });
    QCOMPARE(code, 0);
    // OK saves the box's state into UseIPAddress, and Connect then reaches the host the check
    // reached.
    QCOMPARE(m_drv->UseIPAddress(), byAddress);
    QCOMPARE(m_drv->Connect(), 0);
    m_drv->Disconnect();
}

void TestEmuProperties::filtersFaultMethods()
{
    showDialog([](QDialog *dlg) {
        auto *methods = Child<QComboBox>(dlg, "cbFaultMethod");
        const int all = methods->count();
        QVERIFY(methods->findText(QStringLiteral("Connect")) >= 0);
        QVERIFY(methods->findText(QStringLiteral("ShowProperties")) < 0); // runs without the device
        // The filter ignores case: lowercase stlv keeps FNBeginSTLVTag, and clearing the filter
        // restores the full list.
        Child<QLineEdit>(dlg, "edtFaultFilter")->setText(QStringLiteral("stlv"));
        QVERIFY(methods->count() > 0 && methods->count() < all);
        for (int i = 0; i < methods->count(); ++i)
            QVERIFY(methods->itemText(i).contains(QStringLiteral("stlv"), Qt::CaseInsensitive));
        QVERIFY(methods->findText(QStringLiteral("FNBeginSTLVTag")) >= 0);
        Child<QLineEdit>(dlg, "edtFaultFilter")->clear();
        QCOMPARE(methods->count(), all);
    });
}

// A fault "once" answers its code on the next call only; a fault "always"
// answers until it is removed; both are the device's, so every driver object
// on it sees them.
void TestEmuProperties::injectsFaults()
{
    int code = showDialog([](QDialog *dlg) {
        addFault(dlg, "FNBeginSTLVTag", 0x50, false);
        addFault(dlg, "FNAddTag", -1, true);
        QCOMPARE(Child<QListWidget>(dlg, "lvFaults")->count(), 2);
        Click(dlg, "btnOK");
    });
    QCOMPARE(code, 0);

    // other is a separate driver object on the same device. It uses up the once fault, so m_drv's
    // next FNBeginSTLVTag answers 0.
    TTarvo other(std::make_shared<TVirtualTarvo>());
    other.setTagNumber(1224);
    QCOMPARE(other.FNBeginSTLVTag(), 0x50);
    QCOMPARE(other.ResultCodeDescription(), QStringLiteral("Идет печать результатов выполнения предыдущей команды"));
    m_drv->setTagNumber(1224);
    QCOMPARE(m_drv->FNBeginSTLVTag(), 0);
    m_drv->setTagNumber(1171);
    m_drv->setTagType(EmuTagType::String);
    // The always fault answers -1 on every call, from either driver object.
    for (int attempt = 0; attempt < 3; ++attempt) {
        QCOMPARE(m_drv->FNAddTag(), -1);
        QCOMPARE(other.FNAddTag(), -1);
    }

    // The list shows what is left; removing the fault ends it.
    code = showDialog([](QDialog *dlg) {
        auto *faults = Child<QListWidget>(dlg, "lvFaults");
        QCOMPARE(faults->count(), 1);
        // Only the always fault is left, since the once fault was used up above.
        QVERIFY(faults->item(0)->text().startsWith(QStringLiteral("FNAddTag: -1 (Нет связи), всегда")));
        faults->setCurrentRow(0);
        Click(dlg, "btnRemoveFault");
        QCOMPARE(faults->count(), 0);
        Click(dlg, "btnOK");
    });
    QCOMPARE(code, 0);
    // With the fault removed, FNAddTag answers 0 again, for both driver objects.
    QCOMPARE(m_drv->FNAddTag(), 0);
    QCOMPARE(other.FNAddTag(), 0);
}

// A driver object used by a worker thread (or a program without windows)
// cannot show the dialog: it says so instead of hanging or crashing.
void TestEmuProperties::refusedWithoutGui()
{
    int code = 0;
    QString text;
    // ShowProperties runs on a thread that is not the GUI thread. code and text are read only
    // after wait returns, so the thread has finished with them.
    std::unique_ptr<QThread> worker(QThread::create([&] {
        code = m_drv->ShowProperties();
        text = m_drv->ResultCodeDescription();
    }));
    worker->start();
    // The 30 s wait turns a hang into a test failure.
    QVERIFY(worker->wait(30000));
    QCOMPARE(code, int(EmuCode::NoGui));
    QCOMPARE(text, QStringLiteral("Окно драйвера недоступно: программа работает без графического интерфейса"));
}

// "Подтвердить все сейчас" has the OFD take the queue at once and says how
// many documents it took; an OFD set offline takes none and says why.
void TestEmuProperties::acknowledgesTheOFDQueue()
{
    QCOMPARE(m_virtual.SetOFDOnDemand(), 0); // the documents wait until the button
    // Registration and the calculation report give the two documents that the first press
    // confirms.
    QCOMPARE(RegisterVirtualFN(*m_drv), 0);
    QCOMPARE(m_drv->FNBuildCalculationStateReport(), 0);
    QString shown;
    auto press = [&](QDialog *dlg) {
        Click(dlg, "btnOFDAcknowledgeAll");
        shown = Child<QLabel>(dlg, "lblOFDResult")->text();
        Click(dlg, "btnCancel");
    };
    QCOMPARE(showDialog(press), 0);
    QCOMPARE(shown, QStringLiteral("Подтверждено документов: 2"));
    // FNGetUnconfirmedDocCount answers 0 and leaves the queue length in DocumentCount.
    QCOMPARE(m_drv->FNGetUnconfirmedDocCount(), 0);
    QCOMPARE(m_drv->DocumentCount(), 0);

    QCOMPARE(m_virtual.Change([](TEmuDevice &dev) {
        EmuSetSettingValue(dev, QLatin1String(EmuSetting::OFDMode), EmuOFDMode::Offline);
    }),
             0);
    // With the OFD offline, this report stays queued. The press shows the error text, and
    // DocumentCount stays 1.
    QCOMPARE(m_drv->FNBuildCalculationStateReport(), 0);
    QCOMPARE(showDialog(press), 0);
    QCOMPARE(shown, QStringLiteral("(17) ФН: нет транспортного соединения"));
    QCOMPARE(m_drv->FNGetUnconfirmedDocCount(), 0);
    QCOMPARE(m_drv->DocumentCount(), 1);
}

QTEST_MAIN(TestEmuProperties)
#include "tst_emu_properties.moc"
