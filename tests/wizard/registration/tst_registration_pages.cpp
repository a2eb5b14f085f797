// The registration pages one by one against the recording driver: what
// each shows from the record and the device, the checks and questions of
// its Next in their order, and the page it names next; in the main window
// where the buttons it leaves on matter.

#include "RecordingDriver.h"
#include "TestSupport.h"
#include "WizardTestSupport.h"
#include "common/ErrorReport.h"
#include "common/Questions.h"
#include "common/untRNM.h"
#include "driver/TarvoComponent.h"
#include "driver/TarvoError.h"
#include "wizard/registration/OFDTemplates.h"
#include "wizard/registration/fmuCheckStatus.h"
#include "wizard/registration/fmuEnterSerial.h"
#include "wizard/registration/fmuFFD.h"
#include "wizard/registration/fmuFiscalizationBefore.h"
#include "wizard/registration/fmuFiscalizationInfo.h"
#include "wizard/registration/fmuINN.h"
#include "wizard/registration/fmuOFDParams.h"
#include "wizard/registration/fmuSelectClientType.h"
#include "wizard/registration/fmuSelectWorkType.h"
#include "wizard/registration/fmuUserParams.h"
#include "wizard/registration/fmuWorkMode.h"
#include "wizard/shell/PageList.h"
#include "wizard/shell/untController.h"
#include "wizard/shell/untWizardDriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <optional>

namespace {

// The factory number the recorded device reports in most tests; innAndRnm also builds its RNMs
// from it, so a change here changes the expected RNMs.
const QString Serial = QStringLiteral("0499000000012345");

// The static_cast holds only because init installs a factory override that makes every driver
// component a TRecordingDriver; a test run without that override would cast the wrong type.
TRecordingDriver &Recorder() { return *static_cast<TRecordingDriver *>(Driver().Component()); }

// The device's answers: model parameters and table cells by (table, field);
// a cell not listed answers 93 (no such field).
struct TDevice
{
    // Answers to ReadModelParamValue, keyed by parameter number. Tests overwrite single keys: 73
    // gives the OFD table (0 for none), 28 marks a cash core, 75 names the automat table. A number
    // not listed yields an empty QVariant from value().
    QHash<int, QVariant> Params{{28, false}, {72, 18}, {73, 19}, {75, 24}};
    // Answers to ReadTable, keyed by (table, field), for example {18, 10} for the OFD name the OFD
    // page shows.
    QHash<QPair<int, int>, QVariant> Cells;

    // Must run before the page's FormShow, since the page asks the device while showing. The maps
    // are copied into the handlers, so a temporary TDevice().Install() is enough and later edits
    // to a TDevice reach the recorder only through another Install.
    void Install() const
    {
        const QHash<int, QVariant> params = Params;
        Recorder().onCall(TarvoMember::ReadModelParamValue, [params](TRecordingDriver &d) {
            // The page sets ModelParamNumber before the call; the handler reads it back and
            // presets the matching answer, e.g. parameter 73 set to 19 answers 19.
            d.preset(TarvoMember::ModelParamValue, params.value(d.GetProperty(TarvoMember::ModelParamNumber).toInt()));
            return 0;
        });
        const auto cells = Cells;
        Recorder().onCall(TarvoMember::ReadTable, [cells](TRecordingDriver &d) {
            const QPair<int, int> cell(d.GetProperty(TarvoMember::TableNumber).toInt(),
                                       d.GetProperty(TarvoMember::FieldNumber).toInt());
            // Tests rely on this: with 18/15 left out, the OFD page shows an empty e-mail field
            // instead of failing.
            if (!cells.contains(cell))
                return 93;
            // Both forms are preset so the page may read either one; a text cell such as "ofd.ru"
            // gives 0 as its integer form.
            d.preset(TarvoMember::ValueOfFieldString, cells.value(cell).toString());
            d.preset(TarvoMember::ValueOfFieldInteger, cells.value(cell).toInt());
            return 0;
        });
    }
};

// The message Next raised, empty when it went on, "abort" for a silent stop.
QString NextOutcome(TParamPage &Page)
{
    // Exceptions other than these two are not caught, so they escape and fail the test.
    try {
        Page.Next();
        return QString();
    } catch (const EDriverError &error) {
        return error.message();
    } catch (const EAbort &) {
        return QStringLiteral("abort");
    }
}

} // namespace

// Every slot runs between init and cleanup, so each page starts from a fresh recording driver, a
// fresh answerer and a reset registration record.
class TestRegistrationPages : public QObject, private TWizardTestBase
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void workTypeListFollowsTheOFDTable_data();
    void workTypeListFollowsTheOFDTable();
    void workTypeChoice_data();
    void workTypeChoice();
    void z7RegistrationsStopOnTheWorkTypePage_data();
    void z7RegistrationsStopOnTheWorkTypePage();
    void z7FactoryNumberIsNotWritten();
    void checkStatusShowsShiftAndOFD_data();
    void checkStatusShowsShiftAndOFD();
    void checkStatusNextWaitsForTheChecks_data();
    void checkStatusNextWaitsForTheChecks();
    void timeDifference_data();
    void timeDifference();
    void factoryNumberIsWrittenOnce();
    void scannedFactoryNumber();
    void ffdFirmwareQuestion_data();
    void ffdFirmwareQuestion();
    void ofdChecksInOrder_data();
    void ofdChecksInOrder();
    void ofdTemplateChoice();
    void ofdTemplateSavedAndOpened();
    void ofdWithoutOFDTable();
    void userChecksInOrder_data();
    void userChecksInOrder();
    void innAndRnm_data();
    void innAndRnm();
    void innFixedForAChange();
    void innOfTheDeviceShowsWhole();
    void workModeChecks_data();
    void workModeChecks();
    void timeZoneWrites_data();
    void timeZoneWrites();
    void workModeReadsTheDevice_data();
    void workModeReadsTheDevice();
    void resultPageDropsTheOldReport_data();
    void resultPageDropsTheOldReport();

private:
    // Questions are answered with FAnswerer->Answer and kept in its Asked.
    std::optional<TQuestionAnswerer> FAnswerer;
    // Lives for the whole run, so the data folder set in initTestCase stays valid until the last
    // test ends.
    QTemporaryDir FDir;
};

void TestRegistrationPages::initTestCase()
{
    QVERIFY(FDir.isValid());
    // QStandardPaths on Linux reads this variable, so application data written during the run,
    // such as OFD templates, lands in the temporary folder.
    qputenv("XDG_DATA_HOME", QFile::encodeName(FDir.filePath(QStringLiteral("data"))));
}

void TestRegistrationPages::init()
{
    // Set before any page creates its driver; Recorder() depends on it.
    TarvoComponent::SetFactoryOverride([]() -> ITarvo51 * { return new TRecordingDriver; });
    // A new answerer per test, so Asked holds only the questions of the running test.
    FAnswerer.emplace(true);
    TController &c = Controller();
    // The controller outlives single tests: its record and flags are reset here, or a value left
    // by one test would steer the pages of the next.
    c.RegParams = TRegParams();
    c.ClearRegParams();
    c.RegParams.FirstTime = true;
    // FFD 4 is the 1.2 format the firmware question names; tests that need 1.05 set 2.
    c.RegParams.FFD = 4;
    // Cleared so a test can tell whether Next named a following page at all.
    c.NextPageClass = nullptr;
    c.IsOFDSettingMode = false;
    c.Z7Mode = false;
    c.Yur = true;
}

void TestRegistrationPages::cleanup()
{
    // The steps undo init in reverse order: the wizard window is closed while its driver still
    // exists, and only then is the driver freed and the factory override dropped.
    CloseWizard();
    FAnswerer.reset();
    FreeDriver();
    TarvoComponent::SetFactoryOverride({});
}

void TestRegistrationPages::workTypeListFollowsTheOFDTable_data()
{
    QTest::addColumn<int>("ofdTable");
    QTest::addColumn<int>("entries");
    // Without an OFD table the list has five entries; table 19 adds a sixth, the OFD link at row 5
    // that workTypeChoice selects.
    QTest::newRow("no OFD table") << 0 << 5;
    QTest::newRow("OFD table 19") << 19 << 6;
}

void TestRegistrationPages::workTypeListFollowsTheOFDTable()
{
    QFETCH(int, ofdTable);
    QFETCH(int, entries);
    TDevice device;
    // Parameter 73 is the OFD table; 0 means the device has none.
    device.Params[73] = ofdTable;
    device.Install();
    // Set before FormShow so the checks below can prove that showing the page clears it.
    Controller().RegParams.INN = QStringLiteral("7707083893"); // left from a run before
    Controller().KKTName = QStringLiteral("ВИРТУАЛ-01Ф");
    Controller().KKTSN = Serial;
    TfmSelectWorkType page;
    page.FormShow();
    auto *listBox = Child<QListWidget>(&page, "listBox");
    QCOMPARE(listBox->count(), entries);
    QCOMPARE(listBox->currentRow(), 0);
    QCOMPARE(Controller().RegParams.OFDEnabled, ofdTable > 0);
    QVERIFY(Controller().RegParams.INN.isEmpty());
    // Showing the page resets the chosen FFD, so the FFD page must set it again.
    QCOMPARE(Controller().RegParams.FFD, FFDNotChosen);
    QCOMPARE(Child<QLabel>(&page, "lblDevice")->text(), QStringLiteral("ВИРТУАЛ-01Ф, зав. номер ") + Serial);
    // Showing the page costs exactly one parameter read and a disconnect, with no table reads.
    QCOMPARE(Recorder().calls(), (QStringList{"ReadModelParamValue()", "Disconnect()"}));
}

void TestRegistrationPages::workTypeChoice_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("firstTime");
    QTest::addColumn<bool>("newFN");
    QTest::addColumn<QString>("next");
    QTest::addColumn<bool>("ofdMode");
    // A replacement flag left from an earlier run must not turn a first
    // registration into the change for a new FN.
    QTest::newRow("registration") << 0 << true << false << "TFmCheckStatusBeforeRegistration" << false;
    QTest::newRow("re-registration") << 1 << false << false << "TFmCheckStatusBeforeReRegistration" << false;
    QTest::newRow("new FN") << 2 << false << true << "TFmCheckStatusBeforeReRegistration" << false;
    QTest::newRow("OFD link") << 5 << true << true << "TfmOFDParams" << true;
}

void TestRegistrationPages::workTypeChoice()
{
    QFETCH(int, row);
    QFETCH(bool, firstTime);
    QFETCH(bool, newFN);
    QFETCH(QString, next);
    QFETCH(bool, ofdMode);
    TDevice().Install();
    TfmSelectWorkType page;
    page.FormShow();
    TRegParams &p = Controller().RegParams;
    // These stale values are set after FormShow, so only Next can correct them from the chosen
    // row.
    p.FirstTime = true;
    p.NewFN = true; // an earlier run replaced the FN
    Controller().IsOFDSettingMode = true;
    // Rows 0, 1, 2 and 5 are registration, re-registration, new FN and OFD link, as the row names
    // say.
    Child<QListWidget>(&page, "listBox")->setCurrentRow(row);
    QCOMPARE(NextOutcome(page), QString());
    QCOMPARE(p.FirstTime, firstTime);
    QCOMPARE(p.NewFN, newFN);
    QCOMPARE(Controller().IsOFDSettingMode, ofdMode);
    QCOMPARE(QString::fromLatin1(Controller().NextPageClass->className()), next);

    // No entry selected: the page stays.
    Child<QListWidget>(&page, "listBox")->clearSelection();
    QCOMPARE(NextOutcome(page), QStringLiteral("abort"));
}

// The Z7 mode has no registration pages in this version: every
// registration stops on the work-type page, before a page could write to
// the device.
void TestRegistrationPages::z7RegistrationsStopOnTheWorkTypePage_data()
{
    QTest::addColumn<int>("row");
    QTest::newRow("registration") << 0;
    QTest::newRow("re-registration") << 1;
    QTest::newRow("new FN") << 2;
}

void TestRegistrationPages::z7RegistrationsStopOnTheWorkTypePage()
{
    QFETCH(int, row);
    TDevice().Install();
    Controller().Z7Mode = true;
    TfmSelectWorkType page;
    page.FormShow();
    Child<QListWidget>(&page, "listBox")->setCurrentRow(row);
    // Cleared after FormShow so a value left by showing the page cannot make the null check pass.
    Controller().NextPageClass = nullptr;
    QCOMPARE(NextOutcome(page), QStringLiteral("Эта работа в данной версии мастера ещё недоступна"));
    QCOMPARE(Controller().NextPageClass, nullptr);
}

// The factory number is written once in a device's life: in the Z7 mode the
// page says the work is unavailable before it writes it.
void TestRegistrationPages::z7FactoryNumberIsNotWritten()
{
    Controller().Z7Mode = true;
    // A number of zeros counts as not entered, so outside the Z7 mode this page would write the
    // typed number.
    Recorder().setOutput(TarvoMember::ReadSerialNumber, TarvoMember::SerialNumber, QStringLiteral("0000000000"));
    TfmEnterSerial page;
    page.FormShow();
    Child<QLineEdit>(&page, "edtSerial")->setText(QStringLiteral("0012345678"));
    QCOMPARE(NextOutcome(page), QStringLiteral("Эта работа в данной версии мастера ещё недоступна"));
    // Neither the write nor the restart question may happen before the refusal.
    QCOMPARE(Recorder().callCount(TarvoMember::SetSerialNumber), 0);
    QVERIFY(FAnswerer->Asked.isEmpty());
}

void TestRegistrationPages::checkStatusShowsShiftAndOFD_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("unsent");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("skip");
    QTest::addColumn<bool>("disconnected");
    // Mode 4 is the closed shift and mode 2 an open one, per the status texts; the unsent count is
    // what FNGetInfoExchangeStatus reports.
    QTest::newRow("ready") << 4 << 0
                           << "Смена закрыта. Все сообщения отправлены в ОФД.\nНажмите \"Далее\" для продолжения"
                           << false << true;
    QTest::newRow("documents for the OFD")
        << 4 << 3 << "Внимание! Есть неотправленные сообщения для ОФД (3 шт.)\nПродолжение невозможно" << true << false;
    QTest::newRow("shift open") << 2 << 0 << "Внимание! Смена не закрыта.\nПродолжение невозможно" << false << true;
}

void TestRegistrationPages::checkStatusShowsShiftAndOFD()
{
    QFETCH(int, mode);
    QFETCH(int, unsent);
    QFETCH(QString, status);
    QFETCH(bool, skip);
    QFETCH(bool, disconnected);
    // GetECRStatus and FNGetInfoExchangeStatus answer with the row's mode and unsent message
    // count.
    Recorder().setOutput(TarvoMember::GetECRStatus, TarvoMember::ECRMode, mode);
    Recorder().setOutput(TarvoMember::FNGetInfoExchangeStatus, TarvoMember::MessageCount, unsent);
    TFmCheckStatusBeforeRegistration page;
    page.FormShow();
    QCOMPARE(Child<QLabel>(&page, "lblOFDStatus")->text(), status);
    // The skip button shows only while messages wait for the OFD.
    QCOMPARE(!Child<QPushButton>(&page, "btnSkip")->isHidden(), skip);
    // Closing the shift is offered unless the mode is 4.
    QCOMPARE(Child<QPushButton>(&page, "btnCloseSession")->isEnabled(), mode != 4);
    // The refresh button is on only while messages are unsent.
    QCOMPARE(Child<QPushButton>(&page, "btnUpdataState")->isEnabled(), unsent != 0);
    // The page disconnects after showing only when nothing waits for the OFD; with unsent messages
    // the connection stays open.
    QCOMPARE(Recorder().callCount(TarvoMember::Disconnect), disconnected ? 1 : 0);
    // Showing the page sets OFDExchangeSuspended to false on the driver.
    QVERIFY(Recorder().log().contains(QStringLiteral("OFDExchangeSuspended=false")));
    // Called directly, Next names the serial page in every row, even with an open shift; blocking
    // happens only through the window's Next button.
    QCOMPARE(NextOutcome(page), QString());
    QCOMPARE(Controller().NextPageClass, &TfmEnterSerial::staticMetaObject);
}

// Next waits for both status requests, on the page's first show and when the
// state is read again after a good one: a request that fails leaves Next
// off (the shift and the OFD queue unchecked) and the refresh on to run
// them again.
void TestRegistrationPages::checkStatusNextWaitsForTheChecks_data()
{
    QTest::addColumn<int>("failing");
    QTest::newRow("device status") << int(TarvoMember::GetECRStatus);
    QTest::newRow("OFD exchange status") << int(TarvoMember::FNGetInfoExchangeStatus);
}

void TestRegistrationPages::checkStatusNextWaitsForTheChecks()
{
    QFETCH(int, failing);
    // The row stores the member as an int; it is cast back here.
    const auto method = TarvoMember(failing);
    Recorder().setOutput(TarvoMember::GetECRStatus, TarvoMember::ECRMode, 4);
    // A result of 1 makes that request fail during the first show.
    Recorder().setResult(method, 1);
    TWizardPageList list;
    // Two pages, so a Next that went through would move away from page 0.
    list.Pages = {PageFactory<TFmCheckStatusBeforeRegistration>(), PageFactory<TfmEnterSerial>()};
    OpenWizard(list);
    auto *btnUpdataState = Control<QPushButton>("btnUpdataState");
    // The failed request was reported once, and Next stays off while refresh stays on.
    QCOMPARE(FMessages.size(), 1);
    QVERIFY(!Button("btnNext")->isEnabled());
    QVERIFY(btnUpdataState->isEnabled());

    // After the request succeeds again, the refresh reads both states without a new message and
    // turns Next on.
    Recorder().setResult(method, 0);
    btnUpdataState->click();
    QCOMPARE(FMessages.size(), 1);
    QVERIFY(Button("btnNext")->isEnabled());

    // Setting the clock reads the state again.
    Recorder().setResult(method, 1);
    // A failure during this second read adds a second message and turns Next off again.
    Control<QPushButton>("btnSyncDateTime")->click();
    QCOMPARE(FMessages.size(), 2);
    QVERIFY(!Button("btnNext")->isEnabled());
    QVERIFY(btnUpdataState->isEnabled());
    // Clicking the disabled Next keeps the first page shown.
    ClickNext();
    QCOMPARE(Shown(), FWindow->Pages().GetItem(0));
}

void TestRegistrationPages::timeDifference_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");
    // Zero seconds gives the match text; under a minute only seconds appear, after a leading
    // blank.
    QTest::newRow("same") << 0 << "время совпадает";
    QTest::newRow("15 s") << 15 << " 15 сек.";
    // 75 s splits as 75 / 60 = 1 minute and 75 % 60 = 15 seconds.
    QTest::newRow("75 s") << 75 << "1 мин. 15 сек.";
    // Minutes do not roll over into hours: 3600 s gives 60 min 0 s.
    QTest::newRow("an hour") << 3600 << "60 мин. 0 сек.";
}

void TestRegistrationPages::timeDifference()
{
    QFETCH(int, seconds);
    QFETCH(QString, text);
    QCOMPARE(TfmCheckStatus::TimeDiffText(seconds), text);
}

// A device whose number is zeros gets the typed number and the restart
// message; a device that has one keeps it.
void TestRegistrationPages::factoryNumberIsWrittenOnce()
{
    // Zeros mean no factory number yet, so the field is editable and the entered label hidden.
    Recorder().setOutput(TarvoMember::ReadSerialNumber, TarvoMember::SerialNumber, QStringLiteral("0000000000"));
    TfmEnterSerial page;
    page.FormShow();
    auto *edtSerial = Child<QLineEdit>(&page, "edtSerial");
    QVERIFY(edtSerial->isEnabled());
    QVERIFY(Child<QLabel>(&page, "lblSerialEntered")->isHidden());
    // A scanned line; Next keeps only the third ';'-separated field.
    edtSerial->setText(QStringLiteral("A;B;0012345678;X"));
    // The log is cleared so calls() lists only what Next does.
    Recorder().clearLog();
    QCOMPARE(NextOutcome(page), QString());
    // Next reads the number again, writes it, then disconnects, in this order.
    QCOMPARE(Recorder().calls(), (QStringList{"ReadSerialNumber()", "SetSerialNumber()", "Disconnect()"}));
    QVERIFY(Recorder().log().contains(QStringLiteral("SerialNumber=0012345678")));
    // One message asks for a device restart after the write.
    QCOMPARE(FAnswerer->Asked.size(), 1);
    QCOMPARE(FAnswerer->Asked[0].Text, QStringLiteral("Заводской номер успешно введен!\nПерезагрузите устройство"));
    QCOMPARE(Controller().NextPageClass, &TfmSelectClientType::staticMetaObject);

    // Entered: shown, not editable, nothing written.
    Recorder().setOutput(TarvoMember::ReadSerialNumber, TarvoMember::SerialNumber, Serial);
    page.FormShow();
    QVERIFY(!edtSerial->isEnabled());
    QCOMPARE(edtSerial->text(), Serial);
    QVERIFY(!Child<QLabel>(&page, "lblSerialEntered")->isHidden());
    Recorder().clearLog();
    // With a number present Next writes nothing and asks nothing, so the counts stay at the values
    // of the first write.
    QCOMPARE(NextOutcome(page), QString());
    QCOMPARE(Recorder().callCount(TarvoMember::SetSerialNumber), 1); // the one write before
    QCOMPARE(FAnswerer->Asked.size(), 1);
}

void TestRegistrationPages::scannedFactoryNumber()
{
    // ScannedSerial returns the third ';'-separated field; a line with fewer fields comes back
    // unchanged.
    QCOMPARE(TfmEnterSerial::ScannedSerial(QStringLiteral("A;B;0012345678;X")), QStringLiteral("0012345678"));
    QCOMPARE(TfmEnterSerial::ScannedSerial(QStringLiteral("A;B")), QStringLiteral("A;B"));
    // Empty text and all zeros count as not entered; any non-zero digit counts as entered.
    QVERIFY(!TfmEnterSerial::IsSerialEntered(QStringLiteral("0000000000")));
    QVERIFY(!TfmEnterSerial::IsSerialEntered(QString()));
    QVERIFY(TfmEnterSerial::IsSerialEntered(QStringLiteral("0000000001")));

    // "0" also counts as not entered, so the field takes typing.
    Recorder().setOutput(TarvoMember::ReadSerialNumber, TarvoMember::SerialNumber, QStringLiteral("0"));
    TfmEnterSerial page;
    page.FormShow();
    auto *edtSerial = Child<QLineEdit>(&page, "edtSerial");
    // Typed through key events so the field's validator applies and drops the comma and the blank.
    QTest::keyClicks(edtSerial, QStringLiteral("A;B;00123,45 678;X"));
    QCOMPARE(edtSerial->text(), QStringLiteral("A;B;0012345678;X")); // the comma and blank are refused
    // Return replaces the scanned line with its third field and leaves the cursor after its 10
    // characters.
    QTest::keyClick(edtSerial, Qt::Key_Return);
    QCOMPARE(edtSerial->text(), QStringLiteral("0012345678"));
    QCOMPARE(edtSerial->cursorPosition(), 10);
}

void TestRegistrationPages::ffdFirmwareQuestion_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<bool>("cashCore");
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<int>("entry");
    QTest::addColumn<bool>("asked");
    // Only model 252 without a cash core asks, and only for the FFD 1.2 entry: firmware B.2 and
    // C.1 ask, C.4 and D.3 do not, nor does model 152 or a cash core.
    QTest::newRow("old firmware, FFD 1.2") << 252 << false << "B.2" << 1 << true;
    QTest::newRow("old firmware, FFD 1.05") << 252 << false << "B.2" << 0 << false;
    QTest::newRow("C.4") << 252 << false << "C.4" << 1 << false;
    QTest::newRow("D firmware") << 252 << false << "D.3" << 1 << false;
    QTest::newRow("C.1") << 252 << false << "C.1" << 1 << true;
    QTest::newRow("model 152") << 152 << false << "B.2" << 1 << false;
    QTest::newRow("cash core") << 150 << true << "B.2" << 1 << false;
}

void TestRegistrationPages::ffdFirmwareQuestion()
{
    QFETCH(int, model);
    QFETCH(bool, cashCore);
    QFETCH(QString, firmware);
    QFETCH(int, entry);
    QFETCH(bool, asked);
    TDevice device;
    // Parameter 28 marks a cash core; the two cells set to 2 make the combo box start at entry 0.
    device.Params[28] = cashCore;
    device.Cells[{17, 17}] = 2; // the device works with FFD 1.05
    device.Cells[{10, 4}] = 2;
    device.Install();
    Recorder().setOutput(TarvoMember::GetDeviceMetrics, TarvoMember::UModel, model);
    Recorder().setOutput(TarvoMember::GetECRStatus, TarvoMember::ECRSoftVersion, firmware);
    TfmFFD page;
    page.FormShow();
    auto *cbbFFD = Child<QComboBox>(&page, "cbbFFD");
    QCOMPARE(cbbFFD->currentIndex(), 0);
    cbbFFD->setCurrentIndex(entry);
    // Reset after FormShow so only Next can set the FFD.
    Controller().RegParams.FFD = FFDNotChosen;

    // The first answer is No: a question, if asked, stops Next with EAbort.
    FAnswerer->Answer = false;
    QCOMPARE(NextOutcome(page), asked ? QStringLiteral("abort") : QString());
    QCOMPARE(FAnswerer->Asked.size(), asked ? 1 : 0);
    // A declined question leaves the FFD unchosen; without a question it takes the chosen entry's
    // item data.
    QCOMPARE(Controller().RegParams.FFD, asked ? FFDNotChosen : cbbFFD->currentData().toInt());
    if (asked) {
        QCOMPARE(FAnswerer->Asked[0].Text,
                 QStringLiteral("Установленная в ККТ версия прошивки\nскорее всего несовместима ФФД 1.2\n"
                                "Вы уверены, что хотите продолжить?"));
        QVERIFY(!FAnswerer->Asked[0].DefaultAnswer); // Cancel is the default
        // Answered Yes, the same Next goes on and stores FFD 4, the item data of entry 1.
        FAnswerer->Answer = true;
        QCOMPARE(NextOutcome(page), QString());
        QCOMPARE(Controller().RegParams.FFD, 4);
    }
}

void TestRegistrationPages::ofdChecksInOrder_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("ffd");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("message");
    // Each row empties or changes one field of an otherwise complete page; the expected message
    // shows that field's check, in the order Next runs them.
    QTest::newRow("server") << "edtOFDServer"
                            << "" << 4 << true << "Введите значение \"Сервер ОФД\"!";
    QTest::newRow("port") << "edtOFDPort"
                          << "" << 4 << true << "Введите значение \"Порт сервера ОФД\"!";
    QTest::newRow("name") << "edtOFDName"
                          << "" << 4 << true << "Введите значение \"Имя ОФД\"!";
    QTest::newRow("website") << "edtOFDUrl"
                             << "" << 4 << true << "Введите значение \"URL ОФД\"!";
    QTest::newRow("OFD INN") << "edtINNOFD"
                             << "" << 4 << true << "Введите значение \"ИНН ОФД\"!";
    QTest::newRow("tax office") << "edtTaxOfficeURL"
                                << "" << 4 << true << "Введите значение \"URL налог. органа\"!";
    // A tax office URL other than the usual one asks a question; declining gives the correction
    // message, accepting lets Next go on.
    QTest::newRow("other tax office, cancelled") << "edtTaxOfficeURL"
                                                 << "nalog.example" << 4 << false << "Исправьте URL налогового органа";
    QTest::newRow("other tax office, accepted") << "edtTaxOfficeURL"
                                                << "nalog.example" << 4 << true << "";
    QTest::newRow("KM server") << "edtServerKM"
                               << "" << 4 << true << "Введите значение \"Сервер KM\"!";
    QTest::newRow("KM port") << "edtPortKM"
                             << "" << 4 << true << "Введите значение \"Порт сервера KM\"!";
    // With FFD 2 the KM fields are off and not required, so an empty KM port passes.
    QTest::newRow("KM not needed for FFD 1.05") << "edtPortKM"
                                                << "" << 2 << true << "";
    QTest::newRow("e-mail") << "edtSenderEmail"
                            << "" << 4 << true << "Введите значение \"E-mail отправителя\"!";
    QTest::newRow("bad e-mail") << "edtSenderEmail"
                                << "shop@" << 4 << true << "Введен некорректный E-mail отправителя";
    // This INN differs from the device's 7830002293 only in its last digit and is refused as
    // invalid; a letter gives the other message.
    QTest::newRow("bad OFD INN") << "edtINNOFD"
                                 << "7830002294" << 4 << true << "ИНН ОФД не валидный!";
    QTest::newRow("OFD INN not digits") << "edtINNOFD"
                                        << "78300x2293" << 4 << true << "Ошибка в ИНН ОФД";
}

void TestRegistrationPages::ofdChecksInOrder()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(int, ffd);
    QFETCH(bool, answer);
    QFETCH(QString, message);
    TRegParams &p = Controller().RegParams;
    p.OFDEnabled = true;
    p.FFD = ffd;
    TDevice device;
    // Table 19 holds the OFD server and port (fields 1, 2) and the KM server and port (5, 6);
    // table 18 holds the OFD name, URL, INN and sender e-mail (10, 11, 12, 15).
    device.Cells = {{{19, 1}, "ofd.ru"},      {{19, 2}, 7777},    {{18, 10}, "ОФД"}, {{18, 11}, "www.ofd.ru"},
                    {{18, 12}, "7830002293"}, {{19, 5}, "km.ru"}, {{19, 6}, 8888},   {{18, 15}, "a@b.ru"}};
    device.Install();
    TfmOFDParams page;
    page.FormShow();
    // The KM server field is editable only with FFD 4.
    QCOMPARE(Child<QLineEdit>(&page, "edtServerKM")->isEnabled(), ffd == 4);
    QCOMPARE(Child<QLineEdit>(&page, "edtOFDName")->text(), QStringLiteral("ОФД"));
    Child<QLineEdit>(&page, qPrintable(field))->setText(value);
    // Used only by the rows that ask about the tax office URL.
    FAnswerer->Answer = answer;
    QCOMPARE(NextOutcome(page), message);
    if (message.isEmpty()) {
        QCOMPARE(Controller().NextPageClass, &TfmUserParams::staticMetaObject);
        QCOMPARE(p.OFDServer, QStringLiteral("ofd.ru"));
        QCOMPARE(p.OFDPort, 7777);
        QCOMPARE(p.OFDINN, QStringLiteral("7830002293"));
        QCOMPARE(p.SenderEmail, QStringLiteral("a@b.ru"));
        // With FFD 2 the KM port is stored as 0 even though cell 19/6 holds 8888.
        QCOMPARE(p.PortKM, ffd == 4 ? 8888 : 0);
    } else {
        // A refused Next stores nothing, so the name stays as init left it.
        QCOMPARE(p.OFDName, QString()); // nothing stored
    }
}

// A template fills the fields, the first entry brings back what the page
// started with, and a damaged template is reported with the fields kept.
void TestRegistrationPages::ofdTemplateChoice()
{
    // Two templates: a complete one and a file cut off inside its XML.
    QVERIFY(QDir().mkpath(OFDTemplateFolder()));
    const QString good = OFDTemplateFolder() + QStringLiteral("/Оператор.xml");
    WriteOFDTemplate(good,
                     {"t.ofd.ru", "21", "Шаблон", "www.t.ru", "7707083893", "www.nalog.gov.ru", "", "", "t@t.ru"});
    QFile damaged(OFDTemplateFolder() + QStringLiteral("/Битый.xml"));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write("<OFDParams><OFDName>x");
    damaged.close();

    Controller().RegParams.OFDEnabled = true;
    // This record value is shown instead of the device's 18/10 cell.
    Controller().RegParams.OFDName = QStringLiteral("Из записи");
    TDevice device;
    device.Cells = {{{19, 1}, "ofd.ru"},      {{19, 2}, 7777},    {{18, 10}, "ОФД"}, {{18, 11}, "www.ofd.ru"},
                    {{18, 12}, "7830002293"}, {{19, 5}, "km.ru"}, {{19, 6}, 8888}};
    device.Install();
    TfmOFDParams page;
    page.FormShow();
    auto *cbTemplate = Child<QComboBox>(&page, "cbTemplate");
    auto *edtOFDName = Child<QLineEdit>(&page, "edtOFDName");
    // The placeholder entry plus the two files; this count holds only while the folder has no
    // other templates, which is why the files are removed at the end.
    QCOMPARE(cbTemplate->count(), 3);
    QCOMPARE(cbTemplate->itemText(0), QStringLiteral("--Выбрать шаблон--"));
    QCOMPARE(edtOFDName->text(), QStringLiteral("Из записи"));              // the record before the device
    QCOMPARE(Child<QLineEdit>(&page, "edtSenderEmail")->text(), QString()); // 18/15 missing: empty

    cbTemplate->setCurrentIndex(cbTemplate->findText(QStringLiteral("Оператор")));
    QCOMPARE(edtOFDName->text(), QStringLiteral("Шаблон"));
    // The template's empty KM server also empties the field, so a template replaces every field.
    QCOMPARE(Child<QLineEdit>(&page, "edtServerKM")->text(), QString());
    QStringList reported;
    {
        // While this object lives, error reports go into reported; its scope ends the collection
        // before the checks.
        TErrorReports reports(&reported);
        cbTemplate->setCurrentIndex(cbTemplate->findText(QStringLiteral("Битый")));
    }
    QCOMPARE(reported.size(), 1);
    QVERIFY2(reported[0].contains(QStringLiteral("Битый.xml")), qPrintable(reported[0]));
    // After the damaged template the fields still show the good template's values.
    QCOMPARE(edtOFDName->text(), QStringLiteral("Шаблон"));
    // Entry 0 restores what the page showed first, the record's name and the device's KM server.
    cbTemplate->setCurrentIndex(0);
    QCOMPARE(edtOFDName->text(), QStringLiteral("Из записи"));
    QCOMPARE(Child<QLineEdit>(&page, "edtServerKM")->text(), QStringLiteral("km.ru"));
    // Removed so later tests see the templates folder without these files.
    QFile::remove(good);
    QFile::remove(damaged.fileName());
}

// "Сохранить шаблон..." writes the fields to the file chosen (".xml" added to
// a name typed without it) and lists it at once, and "Открыть шаблон..."
// shows a file's fields; both dialogs start in the templates folder, which
// is there, and offer XML files; a cancelled dialog changes nothing.
void TestRegistrationPages::ofdTemplateSavedAndOpened()
{
    Controller().RegParams.OFDEnabled = true;
    TDevice device;
    device.Cells = {{{19, 1}, "ofd.ru"},      {{19, 2}, 7777},    {{18, 10}, "ОФД"}, {{18, 11}, "www.ofd.ru"},
                    {{18, 12}, "7830002293"}, {{19, 5}, "km.ru"}, {{19, 6}, 8888}};
    device.Install();
    TfmOFDParams page;
    page.FormShow();
    auto *edtOFDName = Child<QLineEdit>(&page, "edtOFDName");
    const QString path = OFDTemplateFolder() + QStringLiteral("/Свой.xml");
    edtOFDName->setText(QStringLiteral("Свой ОФД"));
    {
        // The dialog is answered with a name without ".xml"; the page adds the suffix, giving the
        // path checked below.
        TFileDialogAnswer answer(OFDTemplateFolder() + QStringLiteral("/Свой"));
        Click(&page, "btnSaveFile");
        QCOMPARE(answer.Asked.size(), 1);
        QCOMPARE(answer.Asked[0].Kind, TFileDialogKind::Save);
        QCOMPARE(answer.Asked[0].Folder, OFDTemplateFolder());
        QVERIFY(QFileInfo(answer.Asked[0].Folder).isDir());
        QCOMPARE(answer.Asked[0].Filters, QStringList{QStringLiteral("*.xml")});
        QCOMPARE(answer.Asked[0].Suffix, QStringLiteral("xml"));
    }
    // Saving raised no question or message; the text of the first one, if any, is printed on
    // failure.
    QVERIFY2(FAnswerer->Asked.isEmpty(), qPrintable(FAnswerer->Asked.value(0).Text));
    QCOMPARE(ReadOFDTemplate(path).OFDName, QStringLiteral("Свой ОФД"));
    // Greater than 0 because index 0 is the placeholder entry.
    QVERIFY(Child<QComboBox>(&page, "cbTemplate")->findText(QStringLiteral("Свой")) > 0);

    edtOFDName->setText(QStringLiteral("Другой"));
    {
        // This answer cancels the dialog; Opened proves the dialog was shown at all.
        TFileDialogAnswer cancel(path, 0, false);
        Click(&page, "btnOpenFile");
        QVERIFY(cancel.Opened);
    }
    // A cancelled open leaves the typed name in place.
    QCOMPARE(edtOFDName->text(), QStringLiteral("Другой"));
    {
        TFileDialogAnswer answer(path);
        Click(&page, "btnOpenFile");
        QCOMPARE(answer.Asked.size(), 1);
        QCOMPARE(answer.Asked[0].Kind, TFileDialogKind::Open);
        QCOMPARE(answer.Asked[0].Folder, OFDTemplateFolder());
    }
    // Opening the saved file brings back its name and server.
    QCOMPARE(edtOFDName->text(), QStringLiteral("Свой ОФД"));
    QCOMPARE(Child<QLineEdit>(&page, "edtOFDServer")->text(), QStringLiteral("ofd.ru"));
    QFile::remove(path);
}

// Without an OFD table the server and port are neither read, nor edited, nor
// required; the empty port is stored as 0 instead of failing as a number.
void TestRegistrationPages::ofdWithoutOFDTable()
{
    TRegParams &p = Controller().RegParams;
    // OFD off and FFD 2, so neither the server and port nor the KM fields are needed.
    p.OFDEnabled = false;
    p.FFD = 2;
    TDevice device;
    device.Cells = {{{18, 10}, "ОФД"}, {{18, 11}, "www.ofd.ru"}, {{18, 12}, "7830002293"}, {{18, 15}, "a@b.ru"}};
    device.Install();
    TfmOFDParams page;
    page.FormShow();
    QVERIFY(!Child<QLineEdit>(&page, "edtOFDServer")->isEnabled());
    QVERIFY(!Child<QLineEdit>(&page, "edtOFDPort")->isEnabled());
    // No request names table 19, where the OFD server and port are kept.
    QVERIFY(!Recorder().log().contains(QStringLiteral("TableNumber=19")));
    QCOMPARE(NextOutcome(page), QString());
    // The disabled, empty port field is stored as 0.
    QCOMPARE(p.OFDPort, 0);
    QCOMPARE(p.OFDServer, QString());
}

void TestRegistrationPages::userChecksInOrder_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("cashierINN");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<int>("asked");
    QTest::addColumn<QString>("message");
    QTest::newRow("complete") << "Москва"
                              << "Магазин"
                              << "a@b.ru"
                              << "500100732259" << true << 0 << "";
    // Address and place may both be empty: no question and no message, whatever the answer.
    QTest::newRow("no address, no place") << ""
                                          << ""
                                          << "a@b.ru"
                                          << "" << false << 0 << "";
    // A place without an address stops on the address.
    QTest::newRow("place only") << ""
                                << "Магазин"
                                << "a@b.ru"
                                << "" << true << 0 << "Введите значение \"Адрес организации\"!";
    // An address without a place asks the question; Yes goes on and No gives the place message.
    QTest::newRow("no place, go on") << "Москва"
                                     << ""
                                     << "a@b.ru"
                                     << "" << true << 1 << "";
    QTest::newRow("no place, cancelled") << "Москва"
                                         << ""
                                         << "a@b.ru"
                                         << "" << false << 1 << "Введите значение \"Место расчетов\"!";
    QTest::newRow("no e-mail") << "Москва"
                               << "Магазин"
                               << ""
                               << "" << true << 0 << "Введите значение \"E-mail отправителя\"!";
    QTest::newRow("bad e-mail") << "Москва"
                                << "Магазин"
                                << "@b"
                                << "" << true << 0 << "Введен некорректный E-mail отправителя";
    // The cashier INN is checked only when filled: an empty one passes, a 12-digit one with a
    // wrong last digit or a letter is refused.
    QTest::newRow("bad cashier INN") << "Москва"
                                     << "Магазин"
                                     << "a@b.ru"
                                     << "500100732250" << true << 0 << "Введен невалидный \"ИНН кассира\" !";
    QTest::newRow("cashier INN not digits") << "Москва"
                                            << "Магазин"
                                            << "a@b.ru"
                                            << "77070838x3" << true << 0 << "Введен невалидный \"ИНН кассира\" !";
}

void TestRegistrationPages::userChecksInOrder()
{
    QFETCH(QString, address);
    QFETCH(QString, place);
    QFETCH(QString, email);
    QFETCH(QString, cashierINN);
    QFETCH(bool, answer);
    QFETCH(int, asked);
    QFETCH(QString, message);
    TDevice device;
    // Table 18 fields 7, 8, 9 and 14 hold the user, a cashier, the address and the place of
    // payment.
    device.Cells = {{{18, 7}, "ООО Ромашка"}, {{18, 8}, "Иванов"}, {{18, 9}, "Тверь"}, {{18, 14}, "Склад"}};
    device.Install();
    TRegParams &p = Controller().RegParams;
    p.Cashier = QStringLiteral("Петров");
    p.SenderEmail = QStringLiteral("from@record.ru");
    TfmUserParams page;
    page.FormShow();
    QCOMPARE(Child<QLineEdit>(&page, "edtUser")->text(), QStringLiteral("ООО Ромашка"));
    // The record's cashier and e-mail are shown over the device's data.
    QCOMPARE(Child<QLineEdit>(&page, "edtOperator")->text(), QStringLiteral("Петров"));
    QCOMPARE(Child<QLineEdit>(&page, "edtAddress")->text(), QStringLiteral("Тверь"));
    QCOMPARE(Child<QLineEdit>(&page, "edtPaymentPlace")->text(), QStringLiteral("Склад"));
    QCOMPARE(Child<QLineEdit>(&page, "edtSenderEmail")->text(), QStringLiteral("from@record.ru"));
    Child<QLineEdit>(&page, "edtAddress")->setText(address);
    Child<QLineEdit>(&page, "edtPaymentPlace")->setText(place);
    Child<QLineEdit>(&page, "edtSenderEmail")->setText(email);
    Child<QLineEdit>(&page, "edtCashierINN")->setText(cashierINN);
    FAnswerer->Answer = answer;
    QCOMPARE(NextOutcome(page), message);
    QCOMPARE(FAnswerer->Asked.size(), asked);
    if (asked)
        QCOMPARE(FAnswerer->Asked[0].Text, QStringLiteral("Не введено место расчета\nПродолжить?\n"));
    if (message.isEmpty()) {
        QCOMPARE(Controller().NextPageClass, &TfmINN::staticMetaObject);
        QCOMPARE(p.User, QStringLiteral("ООО Ромашка"));
        QCOMPARE(p.Address, address);
        QCOMPARE(p.CashierINN, cashierINN);
    }
}

void TestRegistrationPages::innAndRnm_data()
{
    QTest::addColumn<bool>("yur");
    QTest::addColumn<QString>("inn");
    QTest::addColumn<QString>("rnm");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<int>("asked");
    QTest::addColumn<QString>("message");
    // Each RNM is generated from the same registration number and the factory number with one of
    // the two INNs, so rnm12 does not match a device registered with the 10-digit INN.
    const QString rnm10 = GenerateRNM(QStringLiteral("0000000001"), QStringLiteral("7707083893"), Serial);
    const QString rnm12 = GenerateRNM(QStringLiteral("0000000001"), QStringLiteral("500100732259"), Serial);
    QTest::newRow("legal entity") << true << "7707083893" << rnm10 << true << 0 << "";
    QTest::newRow("entrepreneur") << false << "500100732259" << rnm12 << true << 0 << "";
    // The legal entity's field keeps only 10 characters, so the typed 12-digit INN is cut and
    // refused.
    QTest::newRow("12 digits cut for a legal entity")
        << true << "500100732259" << rnm12 << true << 0 << "Введен некорректный ИНН!";
    // Only the last digit differs from the valid INN above, and that is enough to refuse it.
    QTest::newRow("bad INN") << true << "7707083894" << rnm10 << true << 0 << "Введен некорректный ИНН!";
    QTest::newRow("no RNM") << true << "7707083893"
                            << "" << true << 0 << "Введите РНМ!";
    // An RNM that does not match asks; declining gives EAbort, accepting goes on with that RNM.
    QTest::newRow("RNM of another device, cancelled") << true << "7707083893" << rnm12 << false << 1 << "abort";
    QTest::newRow("RNM of another device, accepted") << true << "7707083893" << rnm12 << true << 1 << "";
}

void TestRegistrationPages::innAndRnm()
{
    QFETCH(bool, yur);
    QFETCH(QString, inn);
    QFETCH(QString, rnm);
    QFETCH(bool, answer);
    QFETCH(int, asked);
    QFETCH(QString, message);
    Controller().Yur = yur;
    // The device's number carries trailing blanks; the matching RNM rows still pass, so the page
    // compares without them.
    Recorder().setOutput(TarvoMember::ReadSerialNumber, TarvoMember::SerialNumber, Serial + QStringLiteral("  "));
    TfmINN page;
    page.FormShow();
    auto *edtINN = Child<QLineEdit>(&page, "edtINN");
    auto *edtRNM = Child<QLineEdit>(&page, "edtRNM");
    QVERIFY(edtINN->isEnabled());
    QVERIFY(Child<QLabel>(&page, "lblInfo")->isHidden());
    // 10 characters for a legal entity, 12 otherwise.
    QCOMPARE(edtINN->maxLength(), yur ? 10 : 12);
    // Typed with key events, as a user would, so the field's length limit applies.
    QTest::keyClicks(edtINN, inn);
    QTest::keyClicks(edtRNM, rnm);
    FAnswerer->Answer = answer;
    QCOMPARE(NextOutcome(page), message);
    QCOMPARE(FAnswerer->Asked.size(), asked);
    if (asked)
        QCOMPARE(FAnswerer->Asked[0].Text,
                 QStringLiteral("Введен некорректный РНМ для данной ККТ\nВсе равно продолжить?"));
    if (message.isEmpty()) {
        QCOMPARE(Controller().RegParams.INN, inn);
        QCOMPARE(Controller().RegParams.RNM, rnm);
        QCOMPARE(Controller().NextPageClass, &TfmWorkMode::staticMetaObject);
    }
}

void TestRegistrationPages::innFixedForAChange()
{
    TDevice device;
    // The trailing blanks of the stored INN are gone from the field shown.
    device.Cells = {{{18, 2}, "7707083893  "}, {{18, 3}, "0000000001038478"}};
    device.Install();
    // A change of data shows the device's INN and RNM locked, with the info label.
    Controller().RegParams.FirstTime = false;
    TfmINN page;
    page.FormShow();
    QVERIFY(!Child<QLabel>(&page, "lblInfo")->isHidden());
    QVERIFY(!Child<QLineEdit>(&page, "edtINN")->isEnabled());
    QVERIFY(!Child<QLineEdit>(&page, "edtRNM")->isEnabled());
    QCOMPARE(Child<QLineEdit>(&page, "edtINN")->text(), QStringLiteral("7707083893"));
    QCOMPARE(Child<QLineEdit>(&page, "edtRNM")->text(), QStringLiteral("0000000001038478"));

    // With a new FN the same page unlocks the INN again and hides the label.
    Controller().RegParams.NewFN = true; // a new FN: typed again
    page.FormShow();
    QVERIFY(Child<QLabel>(&page, "lblInfo")->isHidden());
    QVERIFY(Child<QLineEdit>(&page, "edtINN")->isEnabled());
}

// The device's 12-digit INN shows whole for a user of the 10-digit kind, and
// Next takes it.
void TestRegistrationPages::innOfTheDeviceShowsWhole()
{
    TDevice device;
    device.Cells = {{{18, 2}, "500100732259"}, {{18, 3}, "0000000001038478"}};
    device.Install();
    Controller().Yur = true;
    Controller().RegParams.FirstTime = false;
    TfmINN page;
    page.FormShow();
    QCOMPARE(Child<QLineEdit>(&page, "edtINN")->text(), QStringLiteral("500100732259"));
    FAnswerer->Answer = true;
    // The device's INN is taken even though it is longer than a legal entity's field limit; only
    // the INN error must not appear.
    QVERIFY(NextOutcome(page) != QStringLiteral("Введен некорректный ИНН!"));
    QCOMPARE(Controller().RegParams.INN, QStringLiteral("500100732259"));
}

void TestRegistrationPages::workModeChecks_data()
{
    QTest::addColumn<bool>("firstTime");
    QTest::addColumn<QStringList>("ticked");
    QTest::addColumn<QString>("reasons");
    QTest::addColumn<int>("osuCode");
    QTest::addColumn<int>("osuStatus");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("message");
    // The mode list both questions end with; each question names the modes its check refused.
    const QString modes = QStringLiteral(" ККТ в обществ. питании,\n Опт. торговля с организациями и ИП,\n ККТ с "
                                         "торговым автоматом.\nПродолжить в любом случае?");
    const QString firmware = QStringLiteral("Текущая прошивка ККТ \nне поддерживает следующие параметры: \n") + modes;
    const QString fn = QStringLiteral("ФН не поддерживает ОСУ.\nСледующие параметры не поддерживаются:\n") + modes;
    // No tax system ticked stops before any question.
    QTest::newRow("no tax system") << true << QStringList{"chkWorkMode0"} << "0" << 0 << 0 << ""
                                   << "Внимание!\r\nВыберите систему налогообложения";
    QTest::newRow("registration, no reasons") << true << QStringList{"chkTax0"} << "0" << 0 << 0 << ""
                                              << "";
    // A change needs at least one extended reason code; a first registration does not.
    QTest::newRow("change, no reasons") << false << QStringList{"chkTax0"} << "0" << 0 << 0 << ""
                                        << "Внимание!\r\nНе выбрана ни один из расширенных кодов\r\nпричин изменения "
                                           "сведений о ККТ.\r\nЕсли причины нет в "
                                           "списке, укажите \"32. Иные причины\"";
    // 2147483648 is 2^31, the top bit of a 32-bit mask, so it is still accepted.
    QTest::newRow("change with reasons") << false << QStringList{"chkTax0"} << "2147483648" << 0 << 0 << ""
                                         << "";
    // A mask beyond 32 bits (the edit takes 20 digits): the wizard's own
    // message, not a conversion error.
    QTest::newRow("change, reasons beyond 32 bits")
        << false << QStringList{"chkTax0"} << "99999999999999999999" << 0 << 0 << ""
        << "Введены некорректные коды причин изменения сведений о ККТ!";
    // An FNGetOSUSupportStatus result of 55 or 51 counts as firmware without the mode; a status of
    // 255 counts as an FN without it, and 1 as supported. Each No answer ends in EAbort.
    QTest::newRow("OSU, firmware without it")
        << true << QStringList{"chkTax0", "chkWorkMode6"} << "0" << 55 << 0 << firmware << "abort";
    QTest::newRow("OSU, unknown command")
        << true << QStringList{"chkTax0", "chkWorkModeEx7"} << "0" << 51 << 0 << firmware << "abort";
    QTest::newRow("OSU, FN without it") << true << QStringList{"chkTax0", "chkWorkMode7"} << "0" << 0 << 255 << fn
                                        << "abort";
    QTest::newRow("OSU supported") << true << QStringList{"chkTax0", "chkWorkMode7"} << "0" << 0 << 1 << ""
                                   << "";
}

void TestRegistrationPages::workModeChecks()
{
    QFETCH(bool, firstTime);
    QFETCH(QStringList, ticked);
    QFETCH(QString, reasons);
    QFETCH(int, osuCode);
    QFETCH(int, osuStatus);
    QFETCH(QString, question);
    QFETCH(QString, message);
    TDevice().Install();
    // FNGetFiscalizationResult fails with code 2, the code the result page test calls "no
    // registration".
    Recorder().setResult(TarvoMember::FNGetFiscalizationResult, 2);
    // The OSU check's result code and status come from the row.
    Recorder().setResult(TarvoMember::FNGetOSUSupportStatus, osuCode);
    Recorder().setOutput(TarvoMember::FNGetOSUSupportStatus, TarvoMember::FNOSUSupportStatus, osuStatus);
    Controller().RegParams.FirstTime = firstTime;
    TfmWorkMode page;
    page.FormShow();
    // The reason codes edit is open only for a change of data.
    QCOMPARE(Child<QLineEdit>(&page, "edtReasonCodes")->isEnabled(), !firstTime);
    for (const QString &box : ticked)
        Child<QCheckBox>(&page, qPrintable(box))->setChecked(true);
    Child<QLineEdit>(&page, "edtReasonCodes")->setText(reasons);
    // Every question is declined, so a row with a question ends in "abort".
    FAnswerer->Answer = false;
    QCOMPARE(NextOutcome(page), message);
    QCOMPARE(FAnswerer->Asked.size(), question.isEmpty() ? 0 : 1);
    if (!question.isEmpty())
        QCOMPARE(FAnswerer->Asked[0].Text, question);
    if (message.isEmpty()) {
        QCOMPARE(Controller().NextPageClass, &TfmFiscalizationBefore::staticMetaObject);
        // The text is stored as an unsigned 32-bit mask; "2147483648" becomes 0x80000000.
        QCOMPARE(Controller().RegParams.ReasonCodesEx, reasons.toUInt());
        QCOMPARE(Controller().RegParams.ReasonCode, 2);
    }
}

void TestRegistrationPages::timeZoneWrites_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<bool>("clickAutomatic");
    QTest::addColumn<QStringList>("writes");
    // Entry n writes zone n + 1: entry 0 writes 1 and entry 10 writes 11.
    QTest::newRow("first zone") << 0 << false << QStringList{"ValueOfFieldInteger=1"};
    QTest::newRow("eleventh zone") << 10 << false << QStringList{"ValueOfFieldInteger=11"};
    // The empty last entry names no zone: nothing is written (there is no
    // zone 12).
    QTest::newRow("empty entry") << 11 << false << QStringList{};
    // Ticking the automatic mode clears the chosen zone, so nothing is written.
    QTest::newRow("automatic mode clicked after") << 3 << true << QStringList{};
}

void TestRegistrationPages::timeZoneWrites()
{
    QFETCH(int, entry);
    QFETCH(bool, clickAutomatic);
    QFETCH(QStringList, writes);
    TDevice().Install();
    TfmWorkMode page;
    page.FormShow();
    auto *cbTimeZone = Child<QComboBox>(&page, "cbTimeZone");
    // Eleven zones and an empty last entry.
    QCOMPARE(cbTimeZone->count(), 12);
    QCOMPARE(cbTimeZone->itemText(0), QStringLiteral("1-я часовая зона (МСК-1, UTC+2)"));
    QCOMPARE(cbTimeZone->itemText(1), QStringLiteral("2-я часовая зона (МСК, UTC+3)"));
    QCOMPARE(cbTimeZone->itemText(10), QStringLiteral("11-я часовая зона (МСК+9, UTC+12)"));
    // No zone is chosen on show, so Next writes none unless one is picked.
    QCOMPARE(cbTimeZone->currentIndex(), -1);
    auto *hint = Child<QLabel>(&page, "lblTimeZoneHint");
    QCOMPARE(hint->text(), QStringLiteral("Выберите часовой пояс, если необходимо"));
    cbTimeZone->setCurrentIndex(entry);
    // Picking a real zone replaces the hint with that zone's description.
    if (entry < 11)
        QVERIFY(hint->text().startsWith(QStringLiteral("%1-я часовая зона").arg(entry + 1)));
    auto *automatic = Child<QCheckBox>(&page, "chkWorkMode2");
    if (clickAutomatic) {
        automatic->click();
        QCOMPARE(cbTimeZone->currentIndex(), -1);
        QVERIFY(Child<QLineEdit>(&page, "edtAutomatNumber")->isEnabled());
    }
    // A tax system is ticked so Next passes its first check.
    Child<QCheckBox>(&page, "chkTax0")->setChecked(true);
    Recorder().clearLog();
    QCOMPARE(NextOutcome(page), QString());
    QStringList written;
    const QStringList log = Recorder().log();
    // The value set just before each WriteTable() call is collected, so written lists the values
    // sent in write order.
    for (int i = 0; i < log.size(); ++i) {
        if (log[i] == QStringLiteral("WriteTable()"))
            written << log[i - 1];
    }
    QCOMPARE(written, writes);
    if (!writes.isEmpty())
        QVERIFY(log.contains(QStringLiteral("FieldNumber=66")));
}

// The extended modes and the automat number of a re-registration are read
// where the registration wrote them on the device's table layout.
void TestRegistrationPages::workModeReadsTheDevice_data()
{
    QTest::addColumn<bool>("cashCore");
    QTest::addColumn<int>("modesTable");
    QTest::addColumn<int>("automatTable");
    // Extended modes sit in table 18 on classic tables and 13 on a cash core; the automat table
    // comes from parameter 75.
    QTest::newRow("classic tables") << false << 18 << 24;
    QTest::newRow("cash core") << true << 13 << 16;
}

void TestRegistrationPages::workModeReadsTheDevice()
{
    QFETCH(bool, cashCore);
    QFETCH(int, modesTable);
    QFETCH(int, automatTable);
    TDevice device;
    device.Params[28] = cashCore;
    device.Params[75] = automatTable;
    // Agent mask 0x41 in 18/16, extended modes 0xF3 in field 21 of the row's modes table, automat
    // number in field 1 of the automat table.
    device.Cells = {{{18, 16}, 0x41}, {{modesTable, 21}, 0xF3}, {{automatTable, 1}, "A-7"}};
    device.Install();
    // Tax 0x22 ticks chkTax1 and chkTax5; work mode 0x08 ticks chkWorkMode3.
    Recorder().setOutput(TarvoMember::FNGetFiscalizationResult, TarvoMember::TaxType, 0x22);
    Recorder().setOutput(TarvoMember::FNGetFiscalizationResult, TarvoMember::WorkMode, 0x08);
    TRegParams &p = Controller().RegParams;
    p.FirstTime = false;
    p.NewFN = false;
    p.OFDEnabled = true;
    // FFD 2 limits the extended modes to bits 0 to 3.
    p.FFD = 2;
    TfmWorkMode page;
    page.FormShow();
    // Builds a mask from boxes named prefix plus bit number; a missing or unticked box adds no
    // bit.
    const auto ticked = [&page](const char *prefix, int count) {
        int mask = 0;
        for (int bit = 0; bit < count; ++bit) {
            auto *box = page.findChild<QCheckBox *>(QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(bit));
            if (box && box->isChecked())
                mask |= 1 << bit;
        }
        return mask;
    };
    QCOMPARE(ticked("chkAgent", 7), 0x41);      // a fresh run starts from the device's agent mask
    // 0xF3 has bits 0, 1 and 4 to 7 set; dropping bits 4 to 7 leaves 0x03.
    QCOMPARE(ticked("chkWorkModeEx", 8), 0x03); // FFD 1.05: bits 4-7 are not taken
    QCOMPARE(ticked("chkTax", 6), 0x22);
    QCOMPARE(ticked("chkWorkMode", 8), 0x08);
    QCOMPARE(Child<QLineEdit>(&page, "edtAutomatNumber")->text(), QStringLiteral("A-7"));
    // The automat number read for a re-registration is locked, while agent boxes stay editable.
    QVERIFY(!Child<QLineEdit>(&page, "edtAutomatNumber")->isEnabled());
    QVERIFY(Child<QCheckBox>(&page, "chkAgent0")->isEnabled());
    QVERIFY(!Child<QCheckBox>(&page, "chkWorkModeEx4")->isEnabled());
    QVERIFY(!Child<QComboBox>(&page, "cbReasonCode")->isHidden());
    // Reading the device ends with a disconnect.
    QCOMPARE(Recorder().calls().last(), QStringLiteral("Disconnect()"));
}

// The result page drops the report of an earlier run before it asks the
// device: when the refresh fails, there is no report to print or save
// rather than the earlier one.
void TestRegistrationPages::resultPageDropsTheOldReport_data()
{
    QTest::addColumn<int>("failing");
    QTest::addColumn<int>("code");
    // Each row makes one request of the refresh fail with the given code.
    QTest::newRow("paper out") << int(TarvoMember::WaitForPrinting) << 0x6B;
    QTest::newRow("no registration") << int(TarvoMember::FNGetFiscalizationResult) << 2;
}

void TestRegistrationPages::resultPageDropsTheOldReport()
{
    QFETCH(int, failing);
    QFETCH(int, code);
    TDevice device;
    // Enough of table 18 for the first show to build a full report.
    device.Cells = {{{18, 1}, Serial}, {{18, 7}, "ООО Ромашка"}, {{18, 8}, "Иванов"},     {{18, 9}, "Москва"},
                    {{18, 10}, "ОФД"}, {{18, 11}, "www.ofd.ru"}, {{18, 12}, "7830002293"}};
    device.Install();
    Recorder().setOutput(TarvoMember::FNGetFiscalizationResult, TarvoMember::INN, QStringLiteral("7707083893"));
    TfmFiscalizationInfo page;
    page.FormShow();
    auto *memo = Child<QPlainTextEdit>(&page, "Memo");
    auto *btnPrintReceipt = Child<QPushButton>(&page, "btnPrintReceipt");
    auto *btnSave = Child<QPushButton>(&page, "btnSave");
    QVERIFY2(memo->toPlainText().contains(QStringLiteral("7707083893")), qPrintable(memo->toPlainText()));
    QVERIFY(btnPrintReceipt->isEnabled() && btnSave->isEnabled());

    // The second show fails with EDriverError; the old report is already gone and both buttons are
    // off by then.
    Recorder().setResult(TarvoMember(failing), code);
    QVERIFY_THROWS_EXCEPTION(EDriverError, page.FormShow());
    QCOMPARE(memo->toPlainText(), QString());
    QVERIFY(!btnPrintReceipt->isEnabled());
    QVERIFY(!btnSave->isEnabled());
}

QTEST_MAIN(TestRegistrationPages)
#include "tst_registration_pages.moc"
