// The FN service pages against the recording driver: the registration
// sequences in their exact call order, the OSU guard, the INN rule, the masks
// and the form refresh, the reason-code dialog, the result requests and the
// FN console's answers.

#include "PageTestSupport.h"

#include "bench/pages/fn/fmuFN.h"
#include "bench/pages/fn/fmuFNFiscalization.h"
#include "bench/pages/fn/fmuRNM.h"
#include "common/ErrorReport.h"
#include "common/fmuReasonCodes.h"
#include "common/untRNM.h"
#include "driver/untDriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const QString FirmwareOSUMessage = R("Текущая прошивка ККТ \nне поддерживает следующие параметры: \n"
                                     " ККТ в обществ. питании,\n Опт. торговля с организациями и ИП,\n"
                                     " ККТ с торговым автоматом.\nПродолжить в любом случае?");
const QString FNOSUMessage = R("ФН не поддерживает ОСУ.\nСледующие параметры не поддерживаются:\n"
                               " ККТ в обществ. питании,\n Опт. торговля с организациями и ИП,\n"
                               " ККТ с торговым автоматом.\nПродолжить в любом случае?");

} // namespace

// Drives the fiscalization page, the FN console page and the RNM page through the recording
// driver. It checks the logged property writes and method calls, the memo text, the questions
// asked and the error reports. One fixture serves the whole run, while fresh pages are built for
// each test row.
class TestFNPages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt runs initTestCase once, then init and cleanup around every row of every test slot below;
    // each slot ending in _data fills the rows that its partner reads with QFETCH.
    void initTestCase();
    void init();
    void cleanup();

    void registrationSequence_data();
    void registrationSequence();
    void reasonMaskCheckedBeforeWrites_data();
    void reasonMaskCheckedBeforeWrites();
    void osuGuard_data();
    void osuGuard();
    void innLength_data();
    void innLength();
    void innTypingLimit();
    void masks_data();
    void masks();
    void workModeClickClearsTimeZone();
    void reasonCodes_data();
    void reasonCodes();
    void fiscalizationResult_data();
    void fiscalizationResult();
    void registrationDocumentAndTag();
    void fnCommands_data();
    void fnCommands();
    void fnServiceCommands_data();
    void fnServiceCommands();
    void closeFiscalModeAsksFirst_data();
    void closeFiscalModeAsksFirst();
    void rnmPage();

private:
    // The driver the pages use (created by Driver() through the factory).
    TRecordingDriver &Rec();
    // Model parameters 72 (FN table), 32 (model) and 75 (automat table) and
    // the FFD version setting (table 17, field 17) as the device reports them.
    void ScriptDevice(int model, int ffd);
    // The method's answer: its result code and the output properties (by
    // name) it sets. Returns the method.
    TarvoMember ScriptAnswer(const QString &method, int code, const QVariantMap &outputs);

    // Created once in initTestCase and restarted in init, so the recorder, its log and its
    // scripted answers live for the whole run but are reset before each row.
    std::unique_ptr<TRecordingDriverFixture> FFixture;
    // Collects the text of every error report the pages raise; init empties it, and tests expect
    // it either empty or holding exactly the one message the row names.
    QStringList FReports;
    TErrorReports FReportHook{&FReports}; // every test's error reports
    TThrowAwayHome FHome;
    // Both pages are built in init and destroyed in cleanup, so no ticked box, typed text or memo
    // line carries over from one row to the next.
    std::unique_ptr<TfmFNFiscalization> FFisc;
    std::unique_ptr<TfmFN> FFN;
};

void TestFNPages::initTestCase()
{
    // A failing QVERIFY in initTestCase makes Qt skip every test, so no page runs without the
    // throw-away home in use.
    QVERIFY(FHome.Use());
    // Fixed locale for the date formats.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    // The fixture is made only after the home and the locale are set.
    FFixture = std::make_unique<TRecordingDriverFixture>();
}

void TestFNPages::init()
{
    FReports.clear();
    FFisc = std::make_unique<TfmFNFiscalization>();
    FFN = std::make_unique<TfmFN>();
    // Restart comes before ScriptDevice so the default device (model 252 reporting FFD setting 4)
    // is the one in force; rows that need another model or FFD call ScriptDevice again with their
    // own values.
    FFixture->Restart();
    ScriptDevice(252, 4);
}

void TestFNPages::cleanup()
{
    // The pages go before FreeDriver releases the driver they work through.
    FFisc.reset();
    FFN.reset();
    FreeDriver();
    // reasonCodes points the hook at a dialog living on its own stack, so the hook must be cleared
    // before that dialog is gone.
    SetReasonCodesDialog(nullptr);
}

TRecordingDriver &TestFNPages::Rec() { return FFixture->Recorder(); }

void TestFNPages::ScriptDevice(int model, int ffd)
{
    // Param 72 answers 18 and param 75 answers 24; these are the numbers the pages then write as
    // TableNumber=18 (FN table) and TableNumber=24 (automat table) in registrationSequence; any
    // other param answers 0.
    Rec().onCall(TarvoMember::ReadModelParamValue, [model](TRecordingDriver &rec) {
        const int number = rec.GetProperty(TarvoMember::ModelParamNumber).toInt();
        const int value = number == 72 ? 18 : number == 32 ? model : number == 75 ? 24 : 0;
        rec.preset(TarvoMember::ModelParamValue, value);
        return TRecordingDriver::KeepCode;
    });
    Rec().onCall(TarvoMember::ReadTable, [ffd](TRecordingDriver &rec) {
        // Only the read of table 17, field 17 gets a value; every other ReadTable keeps whatever
        // ValueOfFieldInteger already held.
        if (rec.GetProperty(TarvoMember::TableNumber).toInt() == 17 &&
            rec.GetProperty(TarvoMember::FieldNumber).toInt() == 17)
            rec.preset(TarvoMember::ValueOfFieldInteger, ffd);
        return TRecordingDriver::KeepCode;
    });
}

TarvoMember TestFNPages::ScriptAnswer(const QString &method, int code, const QVariantMap &outputs)
{
    // Count is a placeholder that the name lookup overwrites.
    TarvoMember call = TarvoMember::Count;
    // A misspelt method or property name in a data row aborts the whole run here instead of
    // letting the row pass against an unscripted call.
    if (!TarvoMemberByName(method, &call))
        qFatal("no driver method %s", qPrintable(method));
    Rec().setResult(call, code);
    for (auto it = outputs.cbegin(); it != outputs.cend(); ++it) {
        TarvoMember property = TarvoMember::Count;
        if (!TarvoMemberByName(it.key(), &property))
            qFatal("no driver property %s", qPrintable(it.key()));
        // Each output is keyed by its property name and attached to this one method, so other
        // calls leave the property alone.
        Rec().setOutput(call, property, it.value());
    }
    return call;
}

void TestFNPages::registrationSequence_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("ffd");
    QTest::addColumn<int>("timeout");
    QTest::addColumn<int>("writeResult");
    QTest::addColumn<int>("reportResult");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<bool>("numbersShown");

    // Every case: INN 123456789012, RNM with blanks around it, tax system
    // ОСН, automatic mode with automat "A-17", extended mode bit 0, reason
    // mask 2147483649 (bits 0 and 31: the Integer property carries the
    // 32-bit pattern), time zone item 2 chosen last.
    const QStringList inputs = {"INN=123456789012", "KKTRegistrationNumber=0000000001023456", "TaxType=1",
                                "WorkMode=4"};
    // The automat number goes to table 24 (answered for param 75), row 1, field 1, and the trimmed
    // text "A-17" is written as a string.
    const QStringList automat = {"ModelParamNumber=75", "ReadModelParamValue()",   "TableNumber=24", "RowNumber=1",
                                 "FieldNumber=1",       "ValueOfFieldString=A-17", "WriteTable()"};
    // Combo item 2 is written as ValueOfFieldInteger=3: the zone value is the item index plus one.
    const QStringList timeZone = {"TableNumber=17", "RowNumber=1", "FieldNumber=66", "ValueOfFieldInteger=3",
                                  "WriteTable()"};
    const QStringList fsTable = {"ModelParamNumber=72", "ReadModelParamValue()"};
    const QStringList modelId = {"ModelParamNumber=32", "ReadModelParamValue()"};
    // ValueOfFieldInteger=1 is bit 0, from ticking chkWorkModeEx0; table 18 comes from the answer
    // to param 72.
    const QStringList field21 = {"TableNumber=18", "RowNumber=1", "FieldNumber=21", "ValueOfFieldInteger=1",
                                 "WriteTable()"};
    const QStringList ffdRead = {"RowNumber=1", "TableNumber=17", "FieldNumber=17", "ReadTable()"};
    // 2147483649 does not fit a signed 32-bit Integer property, so it is written as 2147483649 -
    // 4294967296 = -2147483647, the same bit pattern.
    const QStringList field22 = {"TableNumber=18", "RowNumber=1", "FieldNumber=22", "ValueOfFieldInteger=-2147483647",
                                 "WriteTable()"};
    // With the preset time-out of 3000 the page raises it to 10000 for the report only and writes
    // 3000 back afterwards.
    const QStringList report = {"Timeout=10000", "FNBuildRegistrationReport()", "Timeout=3000"};

    // Full path: the time zone is written first, then the inputs, the automat table, both param
    // reads, field 21, the FFD read and, for FFD setting 4, the reason mask in field 22.
    QTest::newRow("registration, FFD 1.2, time-out raised and restored")
        << "btnFNFiscalization" << 252 << 4 << 3000 << 0 << 0
        << timeZone + inputs + automat + fsTable + modelId + field21 + ffdRead + field22 + report << true;
    // FFD setting 2 differs only by dropping the field 22 write; the FFD is still read.
    QTest::newRow("FFD 1.05: no reason mask")
        << "btnFNFiscalization" << 252 << 2 << 3000 << 0 << 0
        << timeZone + inputs + automat + fsTable + modelId + field21 + ffdRead + report << true;
    // Model 19 reads params 72 and 32 but writes no table 18 fields and does not read the FFD.
    QTest::newRow("model of the second type: no FN table fields")
        << "btnFNFiscalization" << 19 << 4 << 3000 << 0 << 0 << timeZone + inputs + automat + fsTable + modelId + report
        << true;
    // A time-out already at 10000 produces no Timeout writes around the report.
    QTest::newRow("time-out of 10000 or more left alone")
        << "btnFNFiscalization" << 19 << 4 << 10000 << 0 << 0
        << timeZone + inputs + automat + fsTable + modelId + QStringList{"FNBuildRegistrationReport()"} << true;
    // Report code 2: the heading and separator are still in the memo and the time-out is still
    // restored, but the document number and fiscal sign lines are missing.
    QTest::newRow("failed report: time-out restored, no numbers")
        << "btnFNFiscalization" << 19 << 4 << 3000 << 0 << 2 << timeZone + inputs + automat + fsTable + modelId + report
        << false;
    // WriteTable code 93 hits the first write (the time zone), so nothing after it is called and
    // the memo stays empty; the row's reportResult is never reached.
    QTest::newRow("failed time-zone write ends the command")
        << "btnFNFiscalization" << 252 << 4 << 3000 << 93 << 0 << timeZone << false;
    // Re-registration writes the reason code before the inputs, writes no time zone, and goes to
    // table 18 without reading param 72.
    QTest::newRow("re-registration: reason first, table 18 itself, no time zone")
        << "btnFNBuildReregistrationReport" << 252 << 4 << 3000 << 0 << 0
        << QStringList{"RegistrationReasonCode=2"} + inputs + automat + modelId + field21 + ffdRead + field22 +
               QStringList{"Timeout=10000", "FNBuildReregistrationReport()", "Timeout=3000"}
        << true;
}

void TestFNPages::registrationSequence()
{
    QFETCH(QString, button);
    QFETCH(int, model);
    QFETCH(int, ffd);
    QFETCH(int, timeout);
    QFETCH(int, writeResult);
    QFETCH(int, reportResult);
    QFETCH(QStringList, calls);
    QFETCH(bool, numbersShown);

    ScriptDevice(model, ffd);
    // The time-out the page finds before the command, checked against the 10000 threshold.
    Rec().preset(TarvoMember::Timeout, timeout);
    // One result for every WriteTable, so a failing row fails the very first write.
    Rec().setResult(TarvoMember::WriteTable, writeResult);
    // Both report methods get the same answer, so either button in the data produces the same
    // memo.
    for (const TarvoMember report :
         {TarvoMember::FNBuildRegistrationReport, TarvoMember::FNBuildReregistrationReport}) {
        Rec().setResult(report, reportResult);
        Rec().setOutput(report, TarvoMember::DocumentNumber, 5);
        // Fiscal sign -2 is shown unsigned: 4294967296 - 2 = 4294967294.
        Rec().setOutput(report, TarvoMember::FiscalSign, -2);
    }

    TfmFNFiscalization &page = *FFisc;
    // The blanks around the RNM are trimmed before the write (KKTRegistrationNumber has none).
    Child<QLineEdit>(&page, "edtKKTRegistrationNumber")->setText(R(" 0000000001023456 "));
    // chbTax0 gives TaxType=1; chbWorkMode2 gives WorkMode=4 and enables the automat field used
    // next.
    Child<QCheckBox>(&page, "chbTax0")->click();
    Child<QCheckBox>(&page, "chbWorkMode2")->click();
    Child<QLineEdit>(&page, "edtAutomatNumber")->setText(R("A-17"));
    Child<QCheckBox>(&page, "chkWorkModeEx0")->click();
    Child<QLineEdit>(&page, "edtReasonCodeEx")->setText(R("2147483649"));
    // The zone is chosen after the work-mode click, because a work-mode click clears it (see
    // workModeClickClearsTimeZone).
    Child<QComboBox>(&page, "cbTimeZone")->setCurrentIndex(2);
    // Only the calls made by the button click are compared, not those made while the form was
    // filled.
    Rec().clearLog();

    Click(&page, qPrintable(button));

    COMPARE_CALLS(Rec().log(), calls);
    QVERIFY(FReports.isEmpty());
    const QString heading = button == QLatin1String("btnFNFiscalization") ? R(" Сформировать отчет о регистрации ККТ")
                                                                          : R(" Сформировать отчет о перерегистрации");
    QStringList memo;
    // The heading and separator appear only when the first write succeeded; a failed time-zone
    // write leaves the memo empty.
    if (writeResult == 0)
        memo = QStringList{heading, ReportSeparator()};
    if (numbersShown)
        memo << ReportLine(R("Номер ФД"), R("5")) << ReportLine(R("Фискальный признак"), R("4294967294"));
    QCOMPARE(MemoLines(&page), memo);
    // The buttons are back whatever happened.
    QVERIFY(Child<QPushButton>(&page, qPrintable(button))->isEnabled());
}

void TestFNPages::reasonMaskCheckedBeforeWrites_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("ffd");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QString>("report");

    // Every case: the form's INN, no RNM, no tax system or work mode, time
    // zone item 2 chosen.
    const QStringList modelId = {"ModelParamNumber=32", "ReadModelParamValue()"};
    const QStringList ffdRead = {"RowNumber=1", "TableNumber=17", "FieldNumber=17", "ReadTable()"};
    const QStringList timeZone = {"TableNumber=17", "RowNumber=1", "FieldNumber=66", "ValueOfFieldInteger=3",
                                  "WriteTable()"};
    // An empty RNM field is still written, as an empty string, and unticked boxes give zero masks.
    const QStringList inputs = {"INN=123456789012", "KKTRegistrationNumber=", "TaxType=0", "WorkMode=0"};
    const QStringList fsTable = {"ModelParamNumber=72", "ReadModelParamValue()"};
    const QStringList field21 = {"TableNumber=18", "RowNumber=1", "FieldNumber=21", "ValueOfFieldInteger=0",
                                 "WriteTable()"};
    const QStringList report = {"Timeout=10000", "FNBuildRegistrationReport()", "Timeout=3000"};
    const QStringList reReport = {"Timeout=10000", "FNBuildReregistrationReport()", "Timeout=3000"};

    // A device without the mask registers whatever the field holds: the
    // field is asked about first only because it is no number.
    QTest::newRow("FFD 1.05, empty mask: registered")
        << "btnFNFiscalization" << 252 << 2 << ""
        << modelId + ffdRead + timeZone + inputs + fsTable + modelId + field21 + ffdRead + report << "";
    QTest::newRow("FFD 1.05, no number: registered")
        << "btnFNFiscalization" << 252 << 2 << "abc"
        << modelId + ffdRead + timeZone + inputs + fsTable + modelId + field21 + ffdRead + report << "";
    // Model 19 needs no FFD read for the check, so only param 32 comes before the writes.
    QTest::newRow("model of the second type, empty mask: registered")
        << "btnFNFiscalization" << 19 << 4 << "" << modelId + timeZone + inputs + fsTable + modelId + report << "";
    QTest::newRow("re-registration, FFD 1.05, empty mask")
        << "btnFNBuildReregistrationReport" << 252 << 2 << ""
        << modelId + ffdRead + QStringList{"RegistrationReasonCode=2"} + inputs + modelId + field21 + ffdRead + reReport
        << "";
    // A device that takes the mask stops before the first write.
    QTest::newRow("FFD 1.2, empty mask: nothing written")
        << "btnFNFiscalization" << 252 << 4 << "" << modelId + ffdRead << "'' is not a valid integer value";
    // FFD setting 3 also needs the mask on re-registration, so "x1" stops the command in the same
    // place.
    QTest::newRow("re-registration, FFD 1.1, no number: nothing written")
        << "btnFNBuildReregistrationReport" << 252 << 3 << "x1" << modelId + ffdRead
        << "'x1' is not a valid integer value";
}

// The reason mask is converted only where it is written, and a mask the
// device needs is checked before the first write.
void TestFNPages::reasonMaskCheckedBeforeWrites()
{
    QFETCH(QString, button);
    QFETCH(int, model);
    QFETCH(int, ffd);
    QFETCH(QString, mask);
    QFETCH(QStringList, calls);
    QFETCH(QString, report);

    ScriptDevice(model, ffd);
    Rec().preset(TarvoMember::Timeout, 3000);
    Child<QLineEdit>(FFisc.get(), "edtReasonCodeEx")->setText(mask);
    Child<QComboBox>(FFisc.get(), "cbTimeZone")->setCurrentIndex(2);
    Rec().clearLog();

    Click(FFisc.get(), qPrintable(button));

    COMPARE_CALLS(Rec().log(), calls);
    // Exactly one report is expected when the row names one, none otherwise.
    QCOMPARE(FReports, report.isEmpty() ? QStringList() : QStringList{report});
    // A command stopped by the mask check writes no heading into the memo.
    if (!report.isEmpty())
        QCOMPARE(MemoLines(FFisc.get()), QStringList());
}

void TestFNPages::osuGuard_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("calls");

    const int ok = QMessageBox::Ok;
    const int cancel = QMessageBox::Cancel;
    // "begun" is the status request followed by the start of the report; "abandoned" is the status
    // request alone, after Cancel.
    const QStringList begun = {"FNGetOSUSupportStatus()", "FNBeginRegistrationReport()"};
    const QStringList abandoned = {"FNGetOSUSupportStatus()"};
    // With none of the OSU-related boxes ticked, the status is not requested at all.
    QTest::newRow("no OSU mode: not asked") << "" << 0 << 255 << ok << "" << QStringList{"FNBeginRegistrationReport()"};
    QTest::newRow("FN with OSU: no question") << "chbWorkMode6" << 0 << 1 << ok << "" << begun;
    // A failed request with code 1 is neither firmware answer 55 or 51 nor FN status 255, so the
    // page goes on without asking.
    QTest::newRow("FN status failed but not 255: no question") << "chbWorkMode6" << 1 << 0 << ok << "" << begun;
    // Codes 55 and 51 give the firmware question whatever the status output holds; the Cancel row
    // sets status 255 and still gets the firmware text.
    QTest::newRow("firmware answers 55, OK goes on") << "chbWorkMode7" << 55 << 0 << ok << FirmwareOSUMessage << begun;
    QTest::newRow("firmware answers 51, Cancel")
        << "chkWorkModeEx7" << 51 << 255 << cancel << FirmwareOSUMessage << abandoned;
    // Code 0 with status 255 gives the FN question.
    QTest::newRow("FN without OSU, Cancel") << "chbWorkMode6" << 0 << 255 << cancel << FNOSUMessage << abandoned;
    QTest::newRow("FN without OSU, OK goes on") << "chkWorkModeEx7" << 0 << 255 << ok << FNOSUMessage << begun;
}

void TestFNPages::osuGuard()
{
    QFETCH(QString, box);
    QFETCH(int, code);
    QFETCH(int, status);
    QFETCH(int, answer);
    QFETCH(QString, message);
    QFETCH(QStringList, calls);

    // An empty name leaves every box unticked.
    if (!box.isEmpty())
        Child<QCheckBox>(FFisc.get(), qPrintable(box))->click();
    Rec().setResult(TarvoMember::FNGetOSUSupportStatus, code);
    Rec().setOutput(TarvoMember::FNGetOSUSupportStatus, TarvoMember::FNOSUSupportStatus, status);
    Rec().clearLog();

    // The answerer records each question and answers OK only when the row's answer is Ok.
    TQuestionAnswerer answerer(answer == QMessageBox::Ok);
    Click(FFisc.get(), "btnFNBeginFiscalization");

    // calls() holds only the method calls, without the property writes that log() also records.
    QCOMPARE(Rec().calls(), calls);
    QCOMPARE(answerer.Asked.size(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty()) {
        const TQuestion &seen = answerer.Asked.at(0);
        QCOMPARE(seen.Kind, TQuestionKind::OkCancel);
        QCOMPARE(seen.Text, message);
        QCOMPARE(seen.Title, R("Внимание"));
        QVERIFY(!seen.DefaultAnswer); // Cancel
    }
    QVERIFY(FReports.isEmpty());
}

void TestFNPages::innLength_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("innType");
    QTest::addColumn<QString>("inn");
    QTest::addColumn<QString>("message");

    const QString need12 = R("Длина ИНН должна быть 12 символов");
    const QString need10 = R("Длина ИНН должна быть 10 символов");
    // INN type 0 needs 12 characters, so 10 digits and 13 characters are both refused.
    QTest::newRow("person with 10 digits") << "btnFNFiscalization" << 0 << "7707083893" << need12;
    QTest::newRow("person with 13 characters") << "btnFNFiscalization" << 0 << "1234567890123" << need12;
    QTest::newRow("company with 12 digits") << "btnFNFiscalization" << 1 << "123456789012" << need10;
    QTest::newRow("company with 10 digits") << "btnFNFiscalization" << 1 << "7707083893"
                                            << "";
    // Re-registration applies the same length rule, so an empty INN is refused too.
    QTest::newRow("re-registration, empty INN") << "btnFNBuildReregistrationReport" << 0 << "" << need12;
    QTest::newRow("re-registration, person") << "btnFNBuildReregistrationReport" << 0 << "123456789012"
                                             << "";
}

void TestFNPages::innLength()
{
    QFETCH(QString, button);
    QFETCH(int, innType);
    QFETCH(QString, inn);
    QFETCH(QString, message);

    // The index is set before the text so the rule being checked is the one for this type.
    Child<QComboBox>(FFisc.get(), "cbINNType")->setCurrentIndex(innType);
    Child<QLineEdit>(FFisc.get(), "edtINN")->setText(inn);
    Rec().clearLog();
    Click(FFisc.get(), qPrintable(button));

    if (message.isEmpty()) {
        QVERIFY(FReports.isEmpty());
        // An accepted INN reaches the driver exactly as typed.
        QVERIFY(Rec().log().contains(QStringLiteral("INN=") + inn));
    } else {
        QCOMPARE(FReports, QStringList{message});
        // Stopped before any driver call and before the memo was touched.
        QCOMPARE(Rec().log(), QStringList());
        QCOMPARE(MemoLines(FFisc.get()), QStringList());
    }
}

// The INN type sets how many digits can be typed; a longer text already
// there is kept (the INN rule reports it), and only digits and "." go in.
void TestFNPages::innTypingLimit()
{
    FFisc->show();
    auto *edtINN = Child<QLineEdit>(FFisc.get(), "edtINN");
    edtINN->clear();
    // Type 0 is in force: the letter and the space are dropped, and the input stops after 12
    // digits.
    QTest::keyClicks(edtINN, QStringLiteral("12a34 56789012345"));
    QCOMPARE(edtINN->text(), QStringLiteral("123456789012"));

    Child<QComboBox>(FFisc.get(), "cbINNType")->setCurrentIndex(1);
    // Switching to type 1 does not shorten the 12 digits already there.
    QCOMPARE(edtINN->text(), QStringLiteral("123456789012"));
    QTest::keyClick(edtINN, Qt::Key_Backspace);
    // After Backspace the text has 11 characters, which is still over the type 1 limit of 10, so
    // the typed "9" is refused.
    QTest::keyClicks(edtINN, QStringLiteral("9"));
    QCOMPARE(edtINN->text(), QStringLiteral("12345678901"));
    edtINN->clear();
    // The dot is accepted and counts toward the 10, so the input stops at "7707.08389".
    QTest::keyClicks(edtINN, QStringLiteral("7707.0838931"));
    QCOMPARE(edtINN->text(), QStringLiteral("7707.08389"));
}

void TestFNPages::masks_data()
{
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("taxType");
    QTest::addColumn<QString>("workMode");
    QTest::addColumn<QString>("workModeEx");

    // Bits 0 and 5: 1 + 32 = 33.
    QTest::newRow("tax systems 0 and 5") << QStringList{"chbTax0", "chbTax5"} << "33"
                                         << "0"
                                         << "0";
    QTest::newRow("ЕСХН is bit 4") << QStringList{"chbTax4"} << "16"
                                   << "0"
                                   << "0";
    // The second click unticks chbTax1, so only bit 2 stays: 4.
    QTest::newRow("ticked twice is off") << QStringList{"chbTax1", "chbTax1", "chbTax2"} << "4"
                                         << "0"
                                         << "0";
    // chbWorkmode0 and chbWorkMode7 give 1 + 128 = 129 in the work mode; chkWorkModeEx7 gives 128
    // in the extended mode.
    QTest::newRow("work modes 0 and 7, extended 7")
        << QStringList{"chbWorkmode0", "chbWorkMode7", "chkWorkModeEx7"} << "0"
        << "129"
        << "128";
    // All eight extended boxes give bits 0 to 7: 255.
    QTest::newRow("every extended mode") << QStringList{"chkWorkModeEx0", "chkWorkModeEx1", "chkWorkModeEx2",
                                                        "chkWorkModeEx3", "chkWorkModeEx4", "chkWorkModeEx5",
                                                        "chkWorkModeEx6", "chkWorkModeEx7"}
                                         << "0"
                                         << "0"
                                         << "255";
}

void TestFNPages::masks()
{
    QFETCH(QStringList, boxes);
    QFETCH(QString, taxType);
    QFETCH(QString, workMode);
    QFETCH(QString, workModeEx);

    // Each click toggles its box, so a name listed twice cancels itself.
    for (const QString &box : boxes)
        Child<QCheckBox>(FFisc.get(), qPrintable(box))->click();
    QCOMPARE(Child<QLineEdit>(FFisc.get(), "edtTaxType")->text(), taxType);
    QCOMPARE(Child<QLineEdit>(FFisc.get(), "edtWorkMode")->text(), workMode);
    QCOMPARE(Child<QLineEdit>(FFisc.get(), "edtWorkModeEx")->text(), workModeEx);
}

// Choosing a zone names it in the hint; a work-mode click (not a tax click)
// refreshes the form: the zone is cleared, so a registration made afterwards
// writes none, and the automat number follows the automatic mode.
void TestFNPages::workModeClickClearsTimeZone()
{
    TfmFNFiscalization &page = *FFisc;
    page.show();
    auto *zone = Child<QComboBox>(&page, "cbTimeZone");
    auto *automat = Child<QLineEdit>(&page, "edtAutomatNumber");
    // No zone is chosen at first, and the automat field starts disabled.
    QCOMPARE(zone->currentIndex(), -1);
    QCOMPARE(zone->toolTip(), R("Выберите часовой пояс, если необходимо"));
    QVERIFY(!automat->isEnabled());

    // Item 0 is the first zone, item 10 the eleventh; each hint names the zone and its region.
    zone->setCurrentIndex(0);
    QCOMPARE(zone->toolTip(),
             R("1-я часовая зона (МСК-1, московское время минус 1 час, UTC+2):\nКалининградская область"));
    zone->setCurrentIndex(10);
    QCOMPARE(zone->toolTip(), R("11-я часовая зона (МСК+9, московское время плюс 9 часов, UTC+12): "
                                "Камчатский край и Чукотский автономный округ"));
    // A tax click leaves the chosen zone alone.
    Child<QCheckBox>(&page, "chbTax0")->click();
    QCOMPARE(zone->currentIndex(), 10);

    // Ticking the automatic work mode clears the zone, puts the hint back to its default and
    // enables the automat field.
    Child<QCheckBox>(&page, "chbWorkMode2")->click();
    QCOMPARE(zone->currentIndex(), -1);
    QCOMPARE(zone->toolTip(), R("Выберите часовой пояс, если необходимо"));
    QVERIFY(automat->isEnabled());

    zone->setCurrentIndex(4);
    // An extended work-mode click clears the zone just as a basic work-mode click does.
    Child<QCheckBox>(&page, "chkWorkModeEx1")->click();
    QCOMPARE(zone->currentIndex(), -1);
    Rec().clearLog();
    Click(&page, "btnFNFiscalization");
    QVERIFY(Rec().log().contains(QStringLiteral("FNBuildRegistrationReport()")));
    // With no zone chosen, the registration writes nothing to field 66.
    QVERIFY(!Rec().log().contains(QStringLiteral("FieldNumber=66")));

    // The second click unticks the automatic mode and disables the automat field again.
    Child<QCheckBox>(&page, "chbWorkMode2")->click();
    QVERIFY(!automat->isEnabled());
}

void TestFNPages::reasonCodes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("tickedOnOpen");
    QTest::addColumn<QList<int>>("toggle");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("result");

    // "1" opens with bit 0 ticked; adding bit 31 gives 1 + 2147483648 = 2147483649, shown
    // unsigned.
    QTest::newRow("bit 31 shown unsigned") << "1" << QList<int>{0} << QList<int>{31} << true << "2147483649";
    // 2147483650 = 2147483648 + 2 opens with bits 1 and 31 ticked; unticking bit 1 leaves
    // 2147483648.
    QTest::newRow("a mask with bit 31 comes back")
        << "2147483650" << QList<int>{1, 31} << QList<int>{1} << true << "2147483648";
    // 4294967297 = 4294967296 + 1: only the low 32 bits are read, so only bit 0 opens ticked and 1
    // comes back.
    QTest::newRow("low 32 bits of a larger number") << "4294967297" << QList<int>{0} << QList<int>{} << true << "1";
    // 12582912 = 2^23 + 2^22, and neither bit opens ticked; ticking bit 21 returns 2097152 = 2^21,
    // so bits 22 and 23 are not kept.
    QTest::newRow("unused bits are dropped") << "12582912" << QList<int>{} << QList<int>{21} << true << "2097152";
    // Rejecting the dialog leaves the text as it was, even though bit 3 was ticked inside it.
    QTest::newRow("closed without OK: unchanged") << "5" << QList<int>{0, 2} << QList<int>{3} << false << "5";
}

void TestFNPages::reasonCodes()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, tickedOnOpen);
    QFETCH(QList<int>, toggle);
    QFETCH(bool, accept);
    QFETCH(QString, result);

    TfmReasonCodes dialog;
    // The page opens this stack-local dialog instead of making its own; cleanup clears the hook.
    SetReasonCodesDialog(&dialog);
    auto *edit = Child<QLineEdit>(FFisc.get(), "edtReasonCodeEx");
    edit->setText(text);

    QList<int> ticked;
    QWidget *opened = nullptr;
    // Runs when a modal widget opens; any modal other than the reason dialog is only recorded.
    TModalDialogAnswer reasonCodes([&](QWidget *modal) {
        opened = modal;
        if (modal != &dialog)
            return;
        // The boxes ticked on opening are collected before the row's clicks change them.
        for (const int bit : ReasonCodeExBits())
            if (dialog.BoxForBit(bit)->isChecked())
                ticked << bit;
        for (const int bit : toggle)
            dialog.BoxForBit(bit)->click();
        if (accept)
            Child<QPushButton>(&dialog, "btnOk")->click();
        else
            dialog.reject();
    });
    // btn1 is the button that opens the reason-code dialog.
    Click(FFisc.get(), "btn1");

    QCOMPARE(opened, &dialog);
    QCOMPARE(ticked, tickedOnOpen);
    QCOMPARE(edit->text(), result);
    QVERIFY(FReports.isEmpty());
}

void TestFNPages::fiscalizationResult_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("innOFD");
    QTest::addColumn<int>("workModeEx");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("shownOFD");
    QTest::addColumn<QString>("shownEx");
    QTest::addColumn<QString>("shownINN");

    const QString last = R(" Запрос итогов фискализации ФН");
    const QString byNumber = R(" Запрос итогов фискализации ФН по номеру");
    // A non-empty OFD INN and a non-zero extended mode in the answer need no further reads.
    QTest::newRow("last: reported values")
        << "btnFNGetFiscalizationResult" << 252 << "7704211201" << 3
        << QStringList{"ReadModelParamValue()", "FNGetFiscalizationResult()"} << last << "7704211201"
        << "3"
        << " 771234567890 ";
    // With an empty OFD INN and extended mode 0, the page reads the FN table: field 12 gives the
    // OFD INN and field 21 gives 130 = 128 + 2 (bits 7 and 1).
    QTest::newRow("last: OFD INN and extended modes from the FN table")
        << "btnFNGetFiscalizationResult" << 252 << "" << 0
        << QStringList{"ReadModelParamValue()",
                       "FNGetFiscalizationResult()",
                       "ReadModelParamValue()",
                       "ReadModelParamValue()",
                       "ReadTable()",
                       "ReadModelParamValue()",
                       "ReadTable()"}
        << last << "7702000000"
        << "130"
        << " 771234567890 ";
    // Model 19 still reads the two params but reads no table, so the OFD INN stays empty and the
    // extended mode stays 0.
    QTest::newRow("last: model of the second type shows an empty OFD INN")
        << "btnFNGetFiscalizationResult" << 19 << "" << 0
        << QStringList{"ReadModelParamValue()", "FNGetFiscalizationResult()", "ReadModelParamValue()",
                       "ReadModelParamValue()"}
        << last << ""
        << "0"
        << " 771234567890 ";
    // The by-number request reads no params or tables, and the INN field gets the trimmed text.
    QTest::newRow("by number: no table reads, INN trimmed")
        << "btnFNGetFiscalizationResultByNumber" << 252 << "" << 0 << QStringList{"FNGetFiscalizationResultByNumber()"}
        << byNumber << ""
        << "0"
        << "771234567890";
}

void TestFNPages::fiscalizationResult()
{
    QFETCH(QString, button);
    QFETCH(int, model);
    QFETCH(QString, innOFD);
    QFETCH(int, workModeEx);
    QFETCH(QStringList, calls);
    QFETCH(QString, heading);
    QFETCH(QString, shownOFD);
    QFETCH(QString, shownEx);
    QFETCH(QString, shownINN);

    ScriptDevice(model, 4);
    // The FN table as the device keeps it: OFD INN (field 12), extended
    // modes (field 21).
    Rec().onCall(TarvoMember::ReadTable, [](TRecordingDriver &rec) {
        // Answers reads of FN table fields 12 and 21 as the device would keep them.
        const int field = rec.GetProperty(TarvoMember::FieldNumber).toInt();
        if (field == 12)
            rec.preset(TarvoMember::ValueOfFieldString, QStringLiteral("7702000000"));
        if (field == 21)
            rec.preset(TarvoMember::ValueOfFieldInteger, 130);
        return TRecordingDriver::KeepCode;
    });
    for (const TarvoMember method :
         {TarvoMember::FNGetFiscalizationResult, TarvoMember::FNGetFiscalizationResultByNumber}) {
        Rec().setOutput(method, TarvoMember::INN, QStringLiteral(" 771234567890 "));
        Rec().setOutput(method, TarvoMember::INNOFD, innOFD);
        Rec().setOutput(method, TarvoMember::KKTRegistrationNumber, QStringLiteral("0000000001023456  "));
        Rec().setOutput(method, TarvoMember::TaxType, 0x09); // bit 3 has no box
        // 0x22 = 34: bits 1 and 5, which the checks below expect ticked.
        Rec().setOutput(method, TarvoMember::WorkMode, 0x22);
        Rec().setOutput(method, TarvoMember::WorkModeEx, workModeEx);
        Rec().setOutput(method, TarvoMember::RegistrationReasonCode, 2);
        // The bit pattern 0x80000001 carried in a signed int; the memo shows it as 2147483649.
        Rec().setOutput(method, TarvoMember::RegistrationReasonCodeEx, int(0x80000001u));
        Rec().setOutput(method, TarvoMember::DocumentNumber, 7);
        // -1 is shown unsigned: 4294967295.
        Rec().setOutput(method, TarvoMember::FiscalSign, -1);
    }
    // Only the by-number request sends this field, as RegistrationNumber=2.
    Child<QLineEdit>(FFisc.get(), "edtRegistrationNumber")->setText(QStringLiteral("2"));
    Rec().clearLog();

    Click(FFisc.get(), qPrintable(button));

    QCOMPARE(Rec().calls(), calls);
    if (button.endsWith(QLatin1String("ByNumber")))
        QVERIFY(Rec().log().startsWith(QStringLiteral("RegistrationNumber=2")));
    const QStringList memo = MemoLines(FFisc.get());
    // More than eight lines are needed for the head, the flags and the last two lines to be
    // checked separately.
    QVERIFY(memo.size() > 8);
    // The memo shows the INN and the RNM exactly as answered, blanks included.
    QCOMPARE(memo.mid(0, 5), (QStringList{heading, ReportSeparator(), ReportLine(R("ИНН"), R(" 771234567890 ")),
                                          ReportLine(R("ИНН ОФД"), shownOFD),
                                          ReportLine(R("Рег. номер ККТ"), R("0000000001023456  "))}));
    QVERIFY(memo.contains(ReportLine(R("Расширенные признаки работы ККТ"), shownEx)));
    QVERIFY(memo.contains(ReportLine(R("  ККТ в общественном питании"), R("[нет]"), 40)));
    QVERIFY(memo.contains(ReportLine(R("Код причины перерегистрации"), R("2, Замена ОФД"))));
    QVERIFY(memo.contains(ReportLine(R("Код причины изменения сведений о ККТ"), R("2147483649"))));
    QCOMPARE(memo.mid(memo.size() - 2),
             (QStringList{ReportLine(R("Номер ФД"), R("7")), ReportLine(R("Фискальный признак"), R("4294967295"))}));

    // The answer fills the inputs.
    QCOMPARE(Child<QLineEdit>(FFisc.get(), "edtINN")->text(), shownINN);
    // The RNM field gets the answer with its trailing blanks trimmed.
    QCOMPARE(Child<QLineEdit>(FFisc.get(), "edtKKTRegistrationNumber")->text(), R("0000000001023456"));
    QCOMPARE(Child<QLineEdit>(FFisc.get(), "edtTaxType")->text(), R("9"));
    QVERIFY(Child<QCheckBox>(FFisc.get(), "chbTax0")->isChecked());
    QVERIFY(!Child<QCheckBox>(FFisc.get(), "chbTax1")->isChecked());
    QCOMPARE(Child<QLineEdit>(FFisc.get(), "edtWorkMode")->text(), R("34"));
    QVERIFY(Child<QCheckBox>(FFisc.get(), "chbWorkMode1")->isChecked());
    QVERIFY(Child<QCheckBox>(FFisc.get(), "chbWorkMode5")->isChecked());
    QCOMPARE(Child<QLineEdit>(FFisc.get(), "edtWorkModeEx")->text(), shownEx);
    // chkWorkModeEx1 is ticked exactly when the shown extended mode carries bit 1.
    QCOMPARE(Child<QCheckBox>(FFisc.get(), "chkWorkModeEx1")->isChecked(), shownEx != QLatin1String("0"));
}

// The registration document as the driver's text and a tag as hex bytes;
// neither request is checked, so a failure shows what the driver left.
void TestFNPages::registrationDocumentAndTag()
{
    // Result 8 is set, yet the text still reaches the memo, because this request's code is not
    // checked.
    Rec().setResult(TarvoMember::FNGetDocumentAsString, 8);
    Rec().setOutput(TarvoMember::FNGetDocumentAsString, TarvoMember::StringForPrinting,
                    R("ОТЧЕТ О РЕГИСТРАЦИИ\r\n[1018] ИНН: 771234567890"));
    Rec().setOutput(TarvoMember::FNRequestRegistrationTLV, TarvoMember::TLVData,
                    QString::fromLatin1("\xFA\x03\x03\x00\x41\x80\xFF", 7));
    Child<QLineEdit>(FFisc.get(), "edtRegistrationNumber")->setText(QStringLiteral("3"));
    Child<QLineEdit>(FFisc.get(), "edtTagNumber")->setText(QStringLiteral("1018"));

    Click(FFisc.get(), "btnReadRegistrationDoc");
    COMPARE_CALLS(Rec().log(), (QStringList{"RequestDocumentType=1", "ShowTagNumber=true", "RegistrationNumber=3",
                                            "FNGetDocumentAsString()"}));
    // The \r\n in the driver's text splits it into two memo lines.
    QCOMPARE(MemoLines(FFisc.get()), (QStringList{R("ОТЧЕТ О РЕГИСТРАЦИИ"), R("[1018] ИНН: 771234567890")}));

    Rec().clearLog();
    Click(FFisc.get(), "btnReadRegistrationTag");
    COMPARE_CALLS(Rec().log(), (QStringList{"TagNumber=1018", "RegistrationNumber=3", "FNRequestRegistrationTLV()"}));
    // Each byte is shown as two upper-case hex digits, separated by single spaces.
    QCOMPARE(MemoLines(FFisc.get()), QStringList{"FA 03 03 00 41 80 FF"});

    // A number field that is no number stops before any driver call.
    Rec().clearLog();
    // The tag number is converted before any driver call, so the failure leaves the log empty.
    Child<QLineEdit>(FFisc.get(), "edtTagNumber")->setText(QStringLiteral("10x"));
    Click(FFisc.get(), "btnReadRegistrationTag");
    QCOMPARE(Rec().log(), QStringList());
    QCOMPARE(FReports, QStringList{"'10x' is not a valid integer value"});
}

void TestFNPages::fnCommands_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("method");
    QTest::addColumn<int>("code");
    QTest::addColumn<QVariantMap>("outputs");
    QTest::addColumn<QStringList>("memo");

    QTest::newRow("implementation") << "btnFNGetImplementation"
                                    << "FNGetImplementation" << 0
                                    << QVariantMap{{"FNImplementation", R("ФН-1.2М, 36 мес.")}}
                                    << QStringList{ReportLine(R("Исполнение ФН:"), R("ФН-1.2М, 36 мес."))};
    // Code 2: the memo is cleared and the scripted output is not shown.
    QTest::newRow("unchecked request failed: memo empty")
        << "btnFNGetImplementation"
        << "FNGetImplementation" << 2 << QVariantMap{{"FNImplementation", R("старое")}} << QStringList();
    // A marking percentage of -1 leaves out its line; 0 in the next row is shown.
    QTest::newRow("free memory, no marking percentage")
        << "btnFNGetFreeMemoryResource"
        << "FNGetFreeMemoryResource" << 0
        << QVariantMap{{"FN5YearResource", 249990}, {"FN30DayResource", 8000}, {"FNMarkingFillPercentage", -1}}
        << QStringList{ReportLine(R("Ресурс данных 5 летнего хранения"), R("249990 документов")),
                       ReportLine(R("Ресурс данных 30 дневного хранения"), R("8000 Кб"))};
    QTest::newRow("free memory, marking percentage 0")
        << "btnFNGetFreeMemoryResource"
        << "FNGetFreeMemoryResource" << 0
        << QVariantMap{{"FN5YearResource", 1}, {"FN30DayResource", 2}, {"FNMarkingFillPercentage", 0}}
        << QStringList{ReportLine(R("Ресурс данных 5 летнего хранения"), R("1 документов")),
                       ReportLine(R("Ресурс данных 30 дневного хранения"), R("2 Кб")),
                       ReportLine(R("Процент заполнения оласти хранения увед. о реализации маркир. товара"), R("0 %"))};
    QTest::newRow("OSU status") << "btnFNGetOSUSupportStatus"
                                << "FNGetOSUSupportStatus" << 0 << QVariantMap{{"FNOSUSupportStatus", 255}}
                                << QStringList{
                                       ReportLine(R("Статус поддержки ОСУ:"), R("255, ФН не поддерживает ОСУ"))};
    // The first answer byte, 0xFE = 254, is read unsigned and picks the "error, see printout"
    // text.
    QTest::newRow("key update: byte 254 is unsigned")
        << "btnFNUpdateOKPKeys"
        << "ExchangeBytes" << 0 << QVariantMap{{"TransferBytes", "FE"}}
        << QStringList{R(" Результат обновления ключей ОКП: Ошибка. См. напечатанное."),
                       R(" Либо не поддерживается данной прошивкой,"), R(" либо ключи уже обновлены")};
    // A first byte of 0xFF picks the "no connection" text; the bytes after it are not shown.
    QTest::newRow("key update: byte 255")
        << "btnFNUpdateOKPKeys"
        << "ExchangeBytes" << 0 << QVariantMap{{"TransferBytes", "FF 00"}}
        << QStringList{R(" Результат обновления ключей ОКП: Нет связи с сервером ОКП")};
    // An empty answer writes no line.
    QTest::newRow("key update: empty answer")
        << "btnFNUpdateOKPKeys"
        << "ExchangeBytes" << 0 << QVariantMap{{"TransferBytes", ""}} << QStringList();
    // Result 0x37 clears the memo, whatever bytes came back.
    QTest::newRow("key update failed") << "btnFNUpdateOKPKeys"
                                       << "ExchangeBytes" << 0x37 << QVariantMap{{"TransferBytes", "FE E1 37"}}
                                       << QStringList();
    // After the shift is opened, the short status gives the key-update lines.
    QTest::newRow("shift opened: key state")
        << "btnFNOpenSession"
        << "GetShortECRStatus" << 0 << QVariantMap{{"UpdateKeysResultCode", 0}, {"UpdateKeysStatus", 9}}
        << QStringList{R(" Состояние обновления ключей:"), R(" ОБНОВЛЕНО КЛЮЧЕЙ: 2, ОШИБОК НЕТ"),
                       R("Обновление ключей проверки не выполнено.")};
    // Document type 7 gets only the common lines: the receipt flag, the date and time, the number
    // and the fiscal sign.
    QTest::newRow("found operator confirmation: common lines")
        << "btnFNFindDocument"
        << "FNFindDocument" << 0
        << QVariantMap{{"DocumentType", 7},
                       {"DocumentNumber", 12},
                       {"FiscalSign", 77},
                       {"Date", QDate(2024, 3, 5)},
                       {"Time", QTime(14, 7)}}
        << QStringList{ReportLine(R("Тип фиск. документа"), R("7, Подтверждение оператора")),
                       ReportLine(R("Получена ли квитанция из ОФД"), R("[нет]"), 40),
                       ReportLine(R("Дата"), R("05.03.2024 14:07")), ReportLine(R("Номер ФД"), R("12")),
                       ReportLine(R("Фискальный признак"), R("77"))};
}

void TestFNPages::fnCommands()
{
    QFETCH(QString, button);
    QFETCH(QString, method);
    QFETCH(int, code);
    QFETCH(QVariantMap, outputs);
    QFETCH(QStringList, memo);

    // ScriptAnswer returns the method, used below to pick out the ExchangeBytes rows.
    const TarvoMember call = ScriptAnswer(method, code, outputs);
    // The memo is seeded so that each row shows whether the command replaces, clears or keeps it.
    Child<QPlainTextEdit>(FFN.get(), "Memo")->setPlainText(QStringLiteral("previous answer"));
    Rec().clearLog();

    Click(FFN.get(), qPrintable(button));

    QCOMPARE(MemoLines(FFN.get()), memo);
    QVERIFY(Rec().calls().contains(method + QStringLiteral("()")));
    // Each key-update row sends the same request bytes in binary-conversion mode 1.
    if (call == TarvoMember::ExchangeBytes)
        COMPARE_CALLS(Rec().log(),
                      (QStringList{"BinaryConversion=1", "TransferBytes=FE E1 00 00 00 00", "ExchangeBytes()"}));
    QVERIFY(FReports.isEmpty());
}

void TestFNPages::fnServiceCommands_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("method"); // answers with code and outputs
    QTest::addColumn<int>("code");
    QTest::addColumn<QVariantMap>("outputs");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QStringList>("memo");

    // Every case: "№ документа:" 17, "Код запроса:" 3; the memo held an
    // earlier answer.
    const QStringList cleared;
    QTest::newRow("FN serial") << "btnFNGetSerial"
                               << "FNGetSerial" << 0 << QVariantMap{{"SerialNumber", "9999078900012345"}}
                               << QStringList{"FNGetSerial()"}
                               << QStringList{ReportLine(R("Номер ФН"), R("9999078900012345"))};
    QTest::newRow("FN serial refused: memo cleared")
        << "btnFNGetSerial"
        << "FNGetSerial" << 2 << QVariantMap{{"SerialNumber", "9999078900012345"}} << QStringList{"FNGetSerial()"}
        << cleared;
    QTest::newRow("expiry") << "btnFNGetExpirationTime"
                            << "FNGetExpirationTime" << 0
                            << QVariantMap{{"Date", QDate(2026, 5, 31)},
                                           {"FreeRegistration", 11},
                                           {"RegistrationNumber", 1}}
                            << QStringList{"FNGetExpirationTime()"}
                            << QStringList{ReportLine(R("Срок действия ФН"), R("31.05.2026")),
                                           ReportLine(R("Кол-во оставшихся отчетов о перерегистрации"), R("11")),
                                           ReportLine(R("Выполнено отчетов о перерегистрации"), R("1"))};
    QTest::newRow("version") << "btnFNGetVersion"
                             << "FNGetVersion" << 0 << QVariantMap{{"FNSoftVersion", "fn_v_1_2_9"}, {"FNSoftType", 1}}
                             << QStringList{"FNGetVersion()"}
                             << QStringList{ReportLine(R("Версия ПО ФН"), R("fn_v_1_2_9")),
                                            ReportLine(R("Тип ПО ФН"), R("01h, Серийная версия"))};
    QTest::newRow("document size")
        << "btnFNGetDocumentSize"
        << "FNGetDocumentSize" << 0 << QVariantMap{{"DocumentSize", 1024}, {"NotificationSize", 0}}
        << QStringList{"FNGetDocumentSize()"}
        << QStringList{
               ReportLine(R("Размер текущего документа для ОФД, байт"), R("1024")),
               ReportLine(R("Размер текущего уведомления о реализации маркированных товаров для ОИСМ, байт"), R("0"))};
    QTest::newRow("document size failed: nothing written")
        << "btnFNGetDocumentSize"
        << "FNGetDocumentSize" << 8 << QVariantMap{{"DocumentSize", 1024}} << QStringList{"FNGetDocumentSize()"}
        << cleared;
    // Code 2 is not checked, and the command leaves the earlier answer in the memo.
    QTest::newRow("counters sync: memo kept, code not checked")
        << "btnFNCountersSync"
        << "FNCountersSync" << 2 << QVariantMap() << QStringList{"FNCountersSync()"} << QStringList{"previous answer"};
    QTest::newRow("begin shift opening") << "btnFNBeginOpenSessioin"
                                         << "FNBeginOpenSession" << 0 << QVariantMap()
                                         << QStringList{"FNBeginOpenSession()"} << cleared;
    // Code 0x16 from OpenSession means the page does not go on to request the short status.
    QTest::newRow("shift not opened: no status request")
        << "btnFNOpenSession"
        << "OpenSession" << 0x16 << QVariantMap() << QStringList{"OpenSession()"} << cleared;
    QTest::newRow("begin shift closing") << "btnFNBeginCloseSession"
                                         << "FNBeginCloseSession" << 0 << QVariantMap()
                                         << QStringList{"FNBeginCloseSession()"} << cleared;
    QTest::newRow("close shift: the shift-closing report")
        << "btnFNCloseSession"
        << "PrintReportWithCleaning" << 0 << QVariantMap() << QStringList{"PrintReportWithCleaning()"} << cleared;
    QTest::newRow("shift parameters") << "btnFNGetCurrentSessionParams"
                                      << "FNGetCurrentSessionParams" << 0
                                      << QVariantMap{{"SessionNumber", 12}, {"FNSessionState", 1}, {"ReceiptNumber", 3}}
                                      << QStringList{"FNGetCurrentSessionParams()"}
                                      << QStringList{ReportLine(R("Номер смены"), R("12")),
                                                     ReportLine(R("Состояние смены"), R("1")),
                                                     ReportLine(R("Номер чека"), R("3"))};
    QTest::newRow("begin calculation-state report") << "btnBeginCalculationStateReport"
                                                    << "FNBeginCalculationStateReport" << 0 << QVariantMap()
                                                    << QStringList{"FNBeginCalculationStateReport()"} << cleared;
    QTest::newRow("calculation-state report")
        << "btnBuildCalculationStateReport"
        << "FNBuildCalculationStateReport" << 0
        << QVariantMap{{"DocumentNumber", 41},
                       {"FiscalSign", -5},
                       {"DocumentCount", 2},
                       {"Date", QDate(2024, 3, 5)},
                       {"Time", QTime(14, 7)}}
        << QStringList{"FNBuildCalculationStateReport()"}
        << QStringList{ReportLine(R("Номер ФД"), R("41")), ReportLine(R("Фискальный признак"), R("4294967291")),
                       ReportLine(R("Кол-во неподтвержденных документов"), R("2")),
                       ReportLine(R("Дата первого неподтвержденного документа"), R("05.03.2024 14:07"))};
    QTest::newRow("calculation-state report refused")
        << "btnBuildCalculationStateReport"
        << "FNBuildCalculationStateReport" << 0x02 << QVariantMap{{"DocumentNumber", 41}}
        << QStringList{"FNBuildCalculationStateReport()"} << cleared;
    QTest::newRow("begin closing the fiscal mode")
        << "btnFNBeginCloseFiscalMode"
        << "FNBeginCloseFiscalMode" << 0 << QVariantMap() << QStringList{"FNBeginCloseFiscalMode()"} << cleared;
    // RequestType=3 comes from the edtRequestType field set in the test body.
    QTest::newRow("reset with the request type")
        << "btnFNResetState"
        << "FNResetState" << 0 << QVariantMap() << QStringList{"RequestType=3", "FNResetState()"} << cleared;
    QTest::newRow("cancel document") << "btnFNCancelDocument"
                                     << "FNCancelDocument" << 0 << QVariantMap() << QStringList{"FNCancelDocument()"}
                                     << cleared;
    // DocumentNumber=17 comes from edtDocumentNumber, and the barcode text is shown exactly as
    // returned.
    QTest::newRow("fiscal barcode")
        << "btnFNReadFiscalBarcode"
        << "FNReadFiscalBarcode" << 0
        << QVariantMap{{"BarCode", "t=20240305T1407&s=100.00&fn=9999078900012345&i=17&fp=1234567890&n=1"}}
        << QStringList{"DocumentNumber=17", "FNReadFiscalBarcode()"}
        << QStringList{"t=20240305T1407&s=100.00&fn=9999078900012345&i=17&fp=1234567890&n=1"};
    QTest::newRow("fiscal barcode not found: memo cleared")
        << "btnFNReadFiscalBarcode"
        << "FNReadFiscalBarcode" << 8 << QVariantMap{{"BarCode", "old"}}
        << QStringList{"DocumentNumber=17", "FNReadFiscalBarcode()"} << cleared;
}

// The FN console's commands in their exact call order, and what each leaves
// in the memo, also when the device refuses.
void TestFNPages::fnServiceCommands()
{
    QFETCH(QString, button);
    QFETCH(QString, method);
    QFETCH(int, code);
    QFETCH(QVariantMap, outputs);
    QFETCH(QStringList, log);
    QFETCH(QStringList, memo);

    ScriptAnswer(method, code, outputs);
    // These two fields feed only the rows that send DocumentNumber or RequestType.
    Child<QLineEdit>(FFN.get(), "edtDocumentNumber")->setText(QStringLiteral("17"));
    Child<QLineEdit>(FFN.get(), "edtRequestType")->setText(QStringLiteral("3"));
    Child<QPlainTextEdit>(FFN.get(), "Memo")->setPlainText(QStringLiteral("previous answer"));
    Rec().clearLog();

    Click(FFN.get(), qPrintable(button));

    COMPARE_CALLS(Rec().log(), log);
    QCOMPARE(MemoLines(FFN.get()), memo);
    // The button is enabled again after the command, whatever the result.
    QVERIFY(Child<QPushButton>(FFN.get(), qPrintable(button))->isEnabled());
    QVERIFY(FReports.isEmpty());
}

void TestFNPages::closeFiscalModeAsksFirst_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QStringList>("memo");

    // Cancel makes no call and keeps the memo.
    QTest::newRow("Cancel: nothing happens") << int(QMessageBox::Cancel) << QStringList() << QStringList{"kept"};
    // OK closes the fiscal mode and replaces the memo: fiscal sign -3 is shown as 4294967293.
    QTest::newRow("OK closes") << int(QMessageBox::Ok) << QStringList{"FNCloseFiscalMode()"}
                               << QStringList{ReportLine(R("Номер ФД"), R("9")),
                                              ReportLine(R("Фискальный признак"), R("4294967293"))};
}

void TestFNPages::closeFiscalModeAsksFirst()
{
    QFETCH(int, answer);
    QFETCH(QStringList, calls);
    QFETCH(QStringList, memo);

    // Only outputs are scripted; the close call keeps its default result.
    Rec().setOutput(TarvoMember::FNCloseFiscalMode, TarvoMember::DocumentNumber, 9);
    Rec().setOutput(TarvoMember::FNCloseFiscalMode, TarvoMember::FiscalSign, -3);
    Child<QPlainTextEdit>(FFN.get(), "Memo")->setPlainText(QStringLiteral("kept"));
    Rec().clearLog();

    TQuestionAnswerer answerer(answer == QMessageBox::Ok);
    Click(FFN.get(), "btnFNCloseFiscalMode");

    // The question is asked once in both rows, before any driver call.
    QCOMPARE(answerer.Asked.size(), 1);
    const TQuestion &seen = answerer.Asked.at(0);
    QCOMPARE(seen.Kind, TQuestionKind::OkCancel);
    QCOMPARE(seen.Title, R("Закрытие фискального режима?"));
    QCOMPARE(seen.Text,
             R("Вы уверены, что хотите произвести закрытие фискального режима?\nДанное действие необратимо."));
    // An irreversible step: Cancel is the default answer.
    QVERIFY(!seen.DefaultAnswer);
    QCOMPARE(Rec().calls(), calls);
    QCOMPARE(MemoLines(FFN.get()), memo);
}

// The registration number is computed without the driver; the serial number
// comes from the device.
void TestFNPages::rnmPage()
{
    // A local page, not one of the fixture's members.
    TfmRNM page;
    Child<QLineEdit>(&page, "edtNumber")->setText(QStringLiteral("1"));
    Child<QLineEdit>(&page, "edtINN")->setText(QStringLiteral("771234567890"));
    Rec().setOutput(TarvoMember::ReadSerialNumber, TarvoMember::SerialNumber, QStringLiteral("0499000000012345"));
    Rec().clearLog();

    Click(&page, "btnGetSerial");
    QCOMPARE(Rec().log(), QStringList{"ReadSerialNumber()"});
    QCOMPARE(Child<QLineEdit>(&page, "edtSerial")->text(), QStringLiteral("0499000000012345"));

    Rec().clearLog();
    // btnOpenDrawer computes the RNM from the three fields and makes no driver call.
    Click(&page, "btnOpenDrawer");
    QCOMPARE(Rec().log(), QStringList());
    const QString rnm = Child<QLineEdit>(&page, "edtRNM")->text();
    // The page's result must equal GenerateRNM on the same number, INN and serial.
    QCOMPARE(rnm, GenerateRNM(QStringLiteral("1"), QStringLiteral("771234567890"), QStringLiteral("0499000000012345")));
    // Number "1" gives the prefix 0000000001.
    QVERIFY(rnm.startsWith(QStringLiteral("0000000001")));

    // A failed request leaves the serial number as it was.
    Rec().setResult(TarvoMember::ReadSerialNumber, -1);
    Child<QLineEdit>(&page, "edtSerial")->setText(QStringLiteral("12"));
    Click(&page, "btnGetSerial");
    QCOMPARE(Child<QLineEdit>(&page, "edtSerial")->text(), QStringLiteral("12"));
    QVERIFY(FReports.isEmpty());
}

// QTEST_MAIN makes the application and runs the slots, and the moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestFNPages)
#include "tst_fnpages.moc"
