// Whole runs of the wizard on the virtual cash register, from the start page
// to the final page: a first registration, then a re-registration without
// and with a replaced FN, on the classic table layout and on the cash core.
// Afterwards a second driver object on the same device memory, as the test
// bench opens it, reads the FN's state and the registration.

#include "FileSizeLimit.h"
#include "WizardTestSupport.h"
#include "common/FileUtils.h"
#include "common/Questions.h"
#include "common/untRNM.h"
#include "driver/TarvoComponent.h"
#include "driver/TarvoError.h"
#include "emulator/books/fn/EmuFN.h"
#include "emulator/core/VirtualTarvo.h"
#include "emulator/device/EmuKeys.h"
#include "emulator/followers/ofd/EmuOFD.h"
#include "tests/wizard/connect/ConnectTestSupport.h"
#include "wizard/connect/TCPDeviceSearch.h"
#include "wizard/connect/fmuTCPParams.h"
#include "wizard/registration/fmuCheckStatus.h"
#include "wizard/registration/fmuEnterSerial.h"
#include "wizard/registration/fmuFFD.h"
#include "wizard/registration/fmuFinalMessage.h"
#include "wizard/registration/fmuFiscalizationBefore.h"
#include "wizard/registration/fmuFiscalizationInfo.h"
#include "wizard/registration/fmuINN.h"
#include "wizard/registration/fmuOFDParams.h"
#include "wizard/registration/fmuSelectClientType.h"
#include "wizard/registration/fmuSelectWorkType.h"
#include "wizard/registration/fmuUserParams.h"
#include "wizard/registration/fmuWorkMode.h"
#include "wizard/shell/PageList.h"
#include "wizard/shell/untWizardDriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

namespace {

const QString Serial = QStringLiteral("0499000000012345");
const QString UserINN = QStringLiteral("7707083893");
const QString NewFNSerial = QStringLiteral("9999078900054321");

QString ExpectedRNM() { return GenerateRNM(QStringLiteral("0000000001"), UserINN, Serial); }

} // namespace

class TestRegistrationRoad : public QObject, private TWizardTestBase
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void registrationThenReRegistrations_data();
    void registrationThenReRegistrations();

private:
    // The device's memory, changed as a command does.
    void ChangeDevice(const std::function<void(TEmuDevice &)> &Edit);
    // Start page to the work-type page over TCP, then the work chosen.
    void ChooseWork(int Row);
    // The pages from the client type to the preview, with the values typed
    // where a registration needs them.
    void FillRegistrationData(bool FirstTime, bool NewFN = false);
    // Preview, registration, result, final page, start page.
    void Register(const QString &Heading);
    // What the test bench sees through a driver object of its own.
    void CheckSeenBySecondProgram(int DocumentType, int Reason);
    void SetLine(const char *Name, const QString &Text) { Control<QLineEdit>(Name)->setText(Text); }

    TThrowAwayHome FDir;
    QString FDb;
    int FDbCount = 0;
    std::optional<TQuestionAnswerer> FAnswerer; // answers OK or Yes
};

void TestRegistrationRoad::initTestCase()
{
    QVERIFY(FDir.Use());
    qputenv(TTCPDeviceSearch::AnnouncePortVariable, QByteArray::number(FreeUdpPort()));
}

void TestRegistrationRoad::init()
{
    FDb = FDir.filePath(QStringLiteral("device%1.sqlite").arg(++FDbCount));
    qputenv("TARVO_VIRTUAL_DB", QFile::encodeName(FDb));
    TarvoComponent::SetFactoryOverride([]() -> ITarvo51 * { return new TVirtualTarvo; });
    FAnswerer.emplace(true);
}

void TestRegistrationRoad::cleanup()
{
    CloseWizard();
    FAnswerer.reset();
    TarvoComponent::SetFactoryOverride({});
}

void TestRegistrationRoad::ChangeDevice(const std::function<void(TEmuDevice &)> &Edit)
{
    TVirtualTarvo component(FDb);
    QCOMPARE(::ChangeDevice(component.device(), Edit), 0);
}

void TestRegistrationRoad::ChooseWork(int Row)
{
    QCOMPARE(Header(), QStringLiteral("Подключите устройство"));
    ClickNext();
    Control<QListWidget>("listBox")->setCurrentRow(1);
    ClickNext();
    QCOMPARE(Shown()->metaObject(), &TfmTCPParams::staticMetaObject);
    SetLine("edtIP", QStringLiteral("127.0.0.1"));
    SetLine("edtTCPPort", QStringLiteral("7778"));
    Control<QPushButton>("btnCheckConnection")->click();
    ClickNext();
    QCOMPARE(Shown()->metaObject(), &TfmSelectWorkType::staticMetaObject);
    QVERIFY2(FMessages.isEmpty(), qPrintable(FMessages.join('\n')));
    auto *listBox = Control<QListWidget>("listBox");
    QCOMPARE(listBox->count(), 6); // the virtual cash register has an OFD table
    listBox->setCurrentRow(Row);
    ClickNext();
}

void TestRegistrationRoad::FillRegistrationData(bool FirstTime, bool NewFN)
{
    QCOMPARE(Shown()->metaObject(), &TfmSelectClientType::staticMetaObject);
    ClickNext();
    QCOMPARE(Shown()->metaObject(), &TfmFFD::staticMetaObject);
    QCOMPARE(Control<QComboBox>("cbbFFD")->currentText(), QStringLiteral("ФФД 1.2")); // the device's setting
    ClickNext();

    QCOMPARE(Shown()->metaObject(), &TfmOFDParams::staticMetaObject);
    if (FirstTime) {
        SetLine("edtOFDServer", QStringLiteral("ofd.example.ru"));
        SetLine("edtOFDPort", QStringLiteral("7777"));
        SetLine("edtOFDName", QStringLiteral("ООО \"ОФД\""));
        SetLine("edtOFDUrl", QStringLiteral("www.ofd.example.ru"));
        SetLine("edtINNOFD", QStringLiteral("7830002293"));
        SetLine("edtServerKM", QStringLiteral("km.example.ru"));
        SetLine("edtPortKM", QStringLiteral("8888"));
        SetLine("edtSenderEmail", QStringLiteral("shop@example.ru"));
    } else {
        // What the registration wrote is read back from the device.
        QCOMPARE(Control<QLineEdit>("edtOFDServer")->text(), QStringLiteral("ofd.example.ru"));
        QCOMPARE(Control<QLineEdit>("edtOFDPort")->text(), QStringLiteral("7777"));
        QCOMPARE(Control<QLineEdit>("edtINNOFD")->text(), QStringLiteral("7830002293"));
        QCOMPARE(Control<QLineEdit>("edtServerKM")->text(), QStringLiteral("km.example.ru"));
        QCOMPARE(Control<QLineEdit>("edtSenderEmail")->text(), QStringLiteral("shop@example.ru"));
    }
    QCOMPARE(Control<QLineEdit>("edtTaxOfficeURL")->text(), QStringLiteral("www.nalog.gov.ru"));
    ClickNext();

    QCOMPARE(Shown()->metaObject(), &TfmUserParams::staticMetaObject);
    if (FirstTime) {
        SetLine("edtUser", QStringLiteral("ООО Ромашка"));
        SetLine("edtOperator", QStringLiteral("Иванов"));
        SetLine("edtAddress", QStringLiteral("Москва, ул. Льва Толстого, 16"));
        SetLine("edtPaymentPlace", QStringLiteral("Магазин"));
        SetLine("edtCashierINN", QStringLiteral("500100732259"));
    } else {
        QCOMPARE(Control<QLineEdit>("edtUser")->text(), QStringLiteral("ООО Ромашка"));
        QCOMPARE(Control<QLineEdit>("edtPaymentPlace")->text(), QStringLiteral("Магазин"));
    }
    ClickNext();

    QCOMPARE(Shown()->metaObject(), &TfmINN::staticMetaObject);
    if (FirstTime) {
        QTest::keyClicks(Control<QLineEdit>("edtINN"), UserINN);
        QTest::keyClicks(Control<QLineEdit>("edtRNM"), ExpectedRNM());
    } else {
        QCOMPARE(Control<QLineEdit>("edtINN")->text(), UserINN);
        QCOMPARE(Control<QLineEdit>("edtRNM")->text(), ExpectedRNM());
    }
    ClickNext();

    QCOMPARE(Shown()->metaObject(), &TfmWorkMode::staticMetaObject);
    if (FirstTime || NewFN) {
        // A new FN holds no registration to take the modes from.
        Control<QCheckBox>("chkTax0")->setChecked(true);
        Control<QCheckBox>("chkTax1")->setChecked(true);
        Control<QCheckBox>("chkWorkMode3")->setChecked(true);
        Control<QCheckBox>("chkWorkModeEx0")->setChecked(true); // excise goods
        Control<QCheckBox>("chkWorkModeEx2")->setChecked(true); // lottery
        Control<QComboBox>("cbTimeZone")->setCurrentIndex(1);
    } else {
        // The tax systems and work modes come from the registration, the
        // extended modes from where it wrote them on the device's layout.
        QVERIFY(Control<QCheckBox>("chkTax0")->isChecked());
        QVERIFY(Control<QCheckBox>("chkTax1")->isChecked());
        QVERIFY(Control<QCheckBox>("chkWorkMode3")->isChecked());
        QVERIFY(Control<QCheckBox>("chkWorkModeEx0")->isChecked());
        QVERIFY(!Control<QCheckBox>("chkWorkModeEx1")->isChecked());
        QVERIFY(Control<QCheckBox>("chkWorkModeEx2")->isChecked());
    }
    if (!FirstTime) {
        QCOMPARE(Control<QComboBox>("cbReasonCode")->isVisible(), !NewFN);
        Control<QComboBox>("cbReasonCode")->setCurrentIndex(1); // 3. Изменение реквизитов
        SetLine("edtReasonCodes", QStringLiteral("4"));         // bit 2
    }
    ClickNext();
    QVERIFY2(FMessages.isEmpty(), qPrintable(FMessages.join('\n')));
}

void TestRegistrationRoad::Register(const QString &Heading)
{
    QCOMPARE(Shown()->metaObject(), &TfmFiscalizationBefore::staticMetaObject);
    const QString preview = Control<QPlainTextEdit>("Memo")->toPlainText();
    QVERIFY2(preview.contains(QStringLiteral("РНМ ККТ:                : ") + ExpectedRNM()), qPrintable(preview));
    QVERIFY(preview.contains(QStringLiteral("ЗН ККТ:                 : ") + Serial));
    ClickNext();
    QVERIFY2(FMessages.isEmpty(), qPrintable(FMessages.join('\n')));

    QCOMPARE(Shown()->metaObject(), &TfmFiscalizationInfo::staticMetaObject);
    QCOMPARE(Control<QLabel>("lbl1")->text(), Heading);
    // The registration is done: Back does not lead to the preview, whose
    // Next would register again.
    QVERIFY(!Button("btnPrev")->isEnabled());
    ClickBack();
    QCOMPARE(Shown()->metaObject(), &TfmFiscalizationInfo::staticMetaObject);
    const QStringList report = Control<QPlainTextEdit>("Memo")->toPlainText().split('\n');
    QCOMPARE(report.first(), QStringLiteral("              ОТЧЕТ О РЕГИСТРАЦИИ")); // 48 characters a line
    QVERIFY2(report.contains(QStringLiteral("РНМ ККТ:") + QString(24, ' ') + ExpectedRNM()),
             qPrintable(report.join('\n')));
    QVERIFY(report.contains(QStringLiteral("ИНН пользователя:") + QString(21, ' ') + UserINN));
    QVERIFY(report.contains(QStringLiteral("Кассир:") + QString(35, ' ') + QStringLiteral("Иванов")));
    QVERIFY(!Control<QPushButton>("btnSaveZ7")->isVisible());

    Control<QPushButton>("btnPrintReceipt")->click();
    QVERIFY2(FMessages.isEmpty(), qPrintable(FMessages.join('\n')));
    const QString saved = FDir.filePath(QStringLiteral("Fiscalization.txt"));
    Page<TfmFiscalizationInfo>()->SaveReport(saved);
    QFile file(saved);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray firstLine = file.readLine();
    QCOMPARE(firstLine, QByteArray(14, ' ') + QStringLiteral("ОТЧЕТ О РЕГИСТРАЦИИ\n").toUtf8()); // UTF-8
    file.close();
    // On a full disk the save fails and the saved report stays (not an empty
    // file in its place).
    const QByteArray savedReport = ReadFileData(saved);
    {
        TFileSizeLimit full(0);
        if (full.IsActive())
            QVERIFY_THROWS_EXCEPTION(EDriverError, Page<TfmFiscalizationInfo>()->SaveReport(saved));
    }
    QCOMPARE(ReadFileData(saved), savedReport);

    ClickNext();
    QCOMPARE(Shown()->metaObject(), &TfmFinalMessage::staticMetaObject);
    ClickBack(); // to the result again, not further
    QCOMPARE(Shown()->metaObject(), &TfmFiscalizationInfo::staticMetaObject);
    QVERIFY(!Button("btnPrev")->isEnabled());
    ClickNext();
    QCOMPARE(Shown()->metaObject(), &TfmFinalMessage::staticMetaObject);
    ClickNext();
    QCOMPARE(Header(), QStringLiteral("Подключите устройство"));
    QVERIFY(!Driver().Connected());
}

void TestRegistrationRoad::CheckSeenBySecondProgram(int DocumentType, int Reason)
{
    TTarvo second(std::make_shared<TVirtualTarvo>(FDb));
    LinkToVirtualDevice(second);
    QCOMPARE(second.FNGetStatus(), 0);
    QCOMPARE(second.FNLifeState(), 3); // fiscal mode open
    QCOMPARE(second.FNGetFiscalizationResult(), 0);
    QCOMPARE(second.INN().trimmed(), UserINN);
    QCOMPARE(second.KKTRegistrationNumber().trimmed(), ExpectedRNM());
    QCOMPARE(second.TaxType(), 3);
    QCOMPARE(second.WorkMode(), 0x08);
    QCOMPARE(second.WorkModeEx(), 0x05); // excise goods and lottery kept through every change
    QCOMPARE(second.RegistrationReasonCode(), Reason);
    second.setDocumentNumber(second.DocumentNumber());
    QCOMPARE(second.FNFindDocument(), 0);
    QCOMPARE(second.DocumentType(), DocumentType);
    QCOMPARE(ReadTableCell(second, 18, 1, 7), 0);
    QCOMPARE(second.ValueOfFieldString(), QStringLiteral("ООО Ромашка"));
    QCOMPARE(ReadTableCell(second, 17, 1, 66), 0);
    QCOMPARE(second.ValueOfFieldInteger(), 2); // the second time zone chosen
    second.Disconnect();
}

void TestRegistrationRoad::registrationThenReRegistrations_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<bool>("ofdOnDemand");
    QTest::newRow("classic tables, OFD on demand") << 252 << true;
    QTest::newRow("cash core, OFD acknowledging by itself") << 150 << false;
}

void TestRegistrationRoad::registrationThenReRegistrations()
{
    QFETCH(int, model);
    QFETCH(bool, ofdOnDemand);
    ChangeDevice([model](TEmuDevice &dev) { EmuSetSettingValue(dev, QLatin1String(EmuSetting::Model), model); });
    if (ofdOnDemand)
        ChangeDevice(
            [](TEmuDevice &dev) { EmuSetSettingValue(dev, QLatin1String(EmuSetting::OFDMode), EmuOFDMode::OnDemand); });
    OpenWizard(WizardPageList());

    // A first registration.
    ChooseWork(0);
    QCOMPARE(Shown()->metaObject(), &TFmCheckStatusBeforeRegistration::staticMetaObject);
    QVERIFY(Button("btnNext")->isEnabled()); // shift closed, nothing for the OFD
    ClickNext();
    QCOMPARE(Shown()->metaObject(), &TfmEnterSerial::staticMetaObject);
    QVERIFY(Control<QLabel>("lblSerialEntered")->isVisible());
    QCOMPARE(Control<QLineEdit>("edtSerial")->text(), Serial);
    ClickNext();
    FillRegistrationData(true);
    Register(QStringLiteral("Произведена фискализация ККТ со следующими параметрами:"));
    QVERIFY2(FAnswerer->Asked.isEmpty(), qPrintable(FAnswerer->Asked.value(0).Text));
    CheckSeenBySecondProgram(1, 0);

    // A change of registration data. The OFD on demand keeps the
    // registration waiting, so the check is skipped; the device's own OFD has
    // acknowledged it once its delay passed, and the check lets the work go on.
    if (!ofdOnDemand)
        ChangeDevice([](TEmuDevice &dev) {
            dev.setValue(QLatin1String(EmuKey::ClockOffset),
                         dev.int64Value(QLatin1String(EmuKey::ClockOffset)) +
                             EmuSettingValue(dev, QLatin1String(EmuSetting::OFDDelaySecs)).toInt());
        });
    ChooseWork(1);
    QCOMPARE(Shown()->metaObject(), &TFmCheckStatusBeforeReRegistration::staticMetaObject);
    QCOMPARE(Button("btnNext")->isEnabled(), !ofdOnDemand);
    QCOMPARE(Control<QPushButton>("btnSkip")->isVisible(), ofdOnDemand);
    if (ofdOnDemand)
        Control<QPushButton>("btnSkip")->click();
    else
        ClickNext();
    FillRegistrationData(false);
    Register(QStringLiteral("Произведена перерегистрация ККТ со следующими параметрами:"));
    CheckSeenBySecondProgram(11, 3);

    // The FN is replaced in the device's settings, then registered as the
    // replacement.
    ChangeDevice([](TEmuDevice &dev) { EmuFNReplace(dev, NewFNSerial); });
    ChooseWork(2);
    QCOMPARE(Shown()->metaObject(), &TFmCheckStatusBeforeReRegistration::staticMetaObject);
    QVERIFY(Button("btnNext")->isEnabled()); // the new FN has nothing to send
    ClickNext();
    FillRegistrationData(false, true);
    Register(QStringLiteral("Произведена перерегистрация ККТ со следующими параметрами:"));
    CheckSeenBySecondProgram(11, 1);
    TTarvo second(std::make_shared<TVirtualTarvo>(FDb));
    LinkToVirtualDevice(second);
    QCOMPARE(second.FNGetSerial(), 0);
    QCOMPARE(second.SerialNumber(), NewFNSerial);
}

QTEST_MAIN(TestRegistrationRoad)
#include "tst_registration_road.moc"
