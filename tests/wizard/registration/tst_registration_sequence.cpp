// The registration sequence against the recording driver: the exact order
// of table writes, tags, properties and FN calls for a registration and the
// re-registrations on both table layouts, repeats while the device is busy,
// the cancelled document on an error, and the record refreshed afterwards.

#include "RecordingDriver.h"
#include "driver/TarvoComponent.h"
#include "driver/TarvoError.h"
#include "wizard/registration/untRegistration.h"
#include "wizard/shell/RegParams.h"
#include "wizard/shell/untWizardDriver.h"

#include <QtTest>

namespace {

// The static_cast checks nothing: it is only valid while init()'s factory override makes the
// wizard driver's component a TRecordingDriver.
TRecordingDriver &Recorder() { return *static_cast<TRecordingDriver *>(Driver().Component()); }

// The device: classic tables (FN 18, OFD 19, automat 24) or the cash core
// (model parameter 28; automat table 16); number fields.
void AnswerAsDevice(bool cashCore)
{
    // Answers keyed by model parameter number: 28 says whether the device is a cash core, 72, 73
    // and 75 give the FN, OFD and automat table numbers. For example, with cashCore true a read of
    // parameter 75 answers 16. Any other number gets the invalid QVariant that value() returns.
    const QHash<int, QVariant> params = {{28, cashCore}, {72, 18}, {73, 19}, {75, cashCore ? 16 : 24}};
    // Each ReadModelParamValue call reads the number the code under test put in ModelParamNumber,
    // presets ModelParamValue with the answer and reports success with 0.
    Recorder().onCall(TarvoMember::ReadModelParamValue, [params](TRecordingDriver &d) {
        d.preset(TarvoMember::ModelParamValue, params.value(d.GetProperty(TarvoMember::ModelParamNumber).toInt()));
        return 0;
    });
}

// The log without the lookups that only serve the writes (model parameters,
// field types, row 1 and tag types), so the order of what the device is told
// reads plainly.
QStringList Told(const QStringList &log)
{
    // Entries are prefixes: a log line is dropped when it begins with any of them, so "TagType="
    // drops every tag-type setting whatever its value.
    static const QStringList skipped = {"ModelParamNumber=", "ReadModelParamValue()", "GetDeviceMetrics()",
                                        "GetFieldStruct()",  "RowNumber=1",           "TagType="};
    QStringList out;
    for (const QString &line : log) {
        // A line is kept only when no prefix matches it. Kept lines stay in their logged order, so
        // the comparison still checks the sequence.
        if (std::none_of(skipped.cbegin(), skipped.cend(), [&line](const QString &s) { return line.startsWith(s); }))
            out << line;
    }
    return out;
}

// The four log lines one table write leaves: table, field, the value set, then WriteTable(). Str
// and Int only fill in the value line.
QStringList Cell(int table, int field, const QString &write)
{
    return {QStringLiteral("TableNumber=%1").arg(table), QStringLiteral("FieldNumber=%1").arg(field), write,
            QStringLiteral("WriteTable()")};
}
QStringList Str(int table, int field, const QString &value)
{
    return Cell(table, field, QStringLiteral("ValueOfFieldString=") + value);
}
QStringList Int(int table, int field, qint64 value)
{
    return Cell(table, field, QStringLiteral("ValueOfFieldInteger=%1").arg(value));
}

// The extended reasons 1 and 32 (bits 0 and 31); the driver's integer is 32
// bits wide, so bit 31 travels as the sign.
constexpr quint32 ReasonsEx = 0x80000001u;
// The same bits as the driver's signed 32-bit integer: qint32(0x80000001) is -2147483647, the
// value the expected log shows.
constexpr qint64 ReasonsExWritten = qint32(ReasonsEx);

// A complete parameter set for the sequence tests. Each test then sets FirstTime, NewFN, FFD and
// CashierINN itself. ReasonCode 3 and ReasonsEx are what the change rows expect to see written.
TRegParams Record()
{
    TRegParams p;
    p.User = QStringLiteral("ООО Ромашка");
    p.Cashier = QStringLiteral("Иванов");
    p.Address = QStringLiteral("Москва");
    p.OFDName = QStringLiteral("ОФД");
    p.OFDUrl = QStringLiteral("www.ofd.ru");
    p.OFDINN = QStringLiteral("7830002293");
    p.TaxOfficeURL = QStringLiteral("www.nalog.gov.ru");
    p.PayPlace = QStringLiteral("Магазин");
    p.SenderEmail = QStringLiteral("a@b.ru");
    p.INN = QStringLiteral("7707083893");
    p.RNM = QStringLiteral("0000000001038478");
    p.TaxSystem = 1;
    p.WorkMode = 0x04;
    p.WorkModeEx = 0x02;
    p.AutomatNumber = QStringLiteral("A1");
    p.Agent = 0x03;
    p.OFDEnabled = true;
    p.OFDServer = QStringLiteral("ofd.ru");
    p.OFDPort = 7777;
    p.ServerKM = QStringLiteral("km.ru");
    p.PortKM = 8888;
    p.ReasonCode = 3;
    p.ReasonCodesEx = ReasonsEx;
    return p;
}

// Fields 7 to 15 of table 18 in write order. Every expected row uses these exact lines, the
// cash-core rows included.
QStringList UserFields()
{
    return Str(18, 7, "ООО Ромашка") + Str(18, 8, "Иванов") + Str(18, 9, "Москва") + Str(18, 10, "ОФД") +
           Str(18, 11, "www.ofd.ru") + Str(18, 12, "7830002293") + Str(18, 13, "www.nalog.gov.ru") +
           Str(18, 14, "Магазин") + Str(18, 15, "a@b.ru");
}

// The properties set after the report begins, in order, closing with WaitForPrinting() before the
// build call. The reason is the record's 3 for a change, and the new-FN rows expect 1.
QStringList RegistrationProperties(int reason)
{
    return {"INN=7707083893",
            "KKTRegistrationNumber=0000000001038478",
            "TaxType=1",
            "WorkMode=4",
            QStringLiteral("RegistrationReasonCode=%1").arg(reason),
            "WaitForPrinting()"};
}

} // namespace

// Runs PerformRegistration and ReadRegistrationResult against a recording driver and checks the
// log it keeps of properties set and methods called.
class TestRegistrationSequence : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void exactOrder_data();
    void exactOrder();
    void busyReportCallsAreRepeated();
    void errorInTheDocumentCancelsIt_data();
    void errorInTheDocumentCancelsIt();
    void errorInTheTablesLeavesNoDocument();
    void resultRefreshesTheRecord();
};

void TestRegistrationSequence::init()
{
    // Each test gets a fresh TRecordingDriver, so handlers and queued results from one test cannot
    // answer calls in the next.
    TarvoComponent::SetFactoryOverride([]() -> ITarvo51 * { return new TRecordingDriver; });
}

void TestRegistrationSequence::cleanup()
{
    // The driver is freed before the override is cleared, so the next init() installs its own
    // factory before any driver is made.
    FreeDriver();
    TarvoComponent::SetFactoryOverride({});
}

void TestRegistrationSequence::exactOrder_data()
{
    QTest::addColumn<bool>("cashCore");
    QTest::addColumn<bool>("firstTime");
    QTest::addColumn<bool>("newFN");
    QTest::addColumn<int>("ffd");
    QTest::addColumn<QString>("cashierINN");
    QTest::addColumn<QStringList>("expected");

    // The first registration: report type 0, FFD 4 written to table 17 field 17, the marking-code
    // server in table 19 fields 5 and 6, and the cashier INN sent as tag 1203 once the report has
    // begun. No extended reasons are written.
    QTest::newRow("registration, classic, FFD 1.2")
        << false << true << false << 4 << "500100732259"
        << QStringList{"Timeout=10000"} + Int(17, 17, 4) + Int(17, 3, 2) + UserFields() + Int(18, 21, 2) +
               Str(24, 1, "A1") + Str(19, 1, "ofd.ru") + Int(19, 2, 7777) + Str(19, 5, "km.ru") + Int(19, 6, 8888) +
               QStringList{"ReportTypeInt=0", "FNBeginRegistrationReport()", "TagNumber=1203",
                           "TagValueStr=500100732259", "FNSendTag()"} +
               RegistrationProperties(3) + QStringList{"FNBuildRegistrationReport()"};

    // FFD 1.05: the agent mask goes into the FN table; no marking-code server.
    QTest::newRow("re-registration, classic, FFD 1.05")
        << false << false << false << 2 << ""
        << QStringList{"Timeout=10000"} + Int(17, 17, 2) + Int(17, 3, 2) + UserFields() + Int(18, 16, 3) +
               Int(18, 21, 2) + Str(24, 1, "A1") + Str(19, 1, "ofd.ru") + Int(19, 2, 7777) +
               QStringList{"ReportTypeInt=2", "FNBeginRegistrationReport()"} + RegistrationProperties(3) +
               QStringList{"FNBuildReregistrationReport()"};

    // A new FN on the classic layout is registered with a registration
    // report; the extended reasons go into the FN table.
    QTest::newRow("new FN, classic, FFD 1.2")
        << false << false << true << 4 << ""
        << QStringList{"Timeout=10000"} + Int(17, 17, 4) + Int(17, 3, 2) + UserFields() + Int(18, 21, 2) +
               Str(24, 1, "A1") + Str(19, 1, "ofd.ru") + Int(19, 2, 7777) + Str(19, 5, "km.ru") + Int(19, 6, 8888) +
               QStringList{"ReportTypeInt=1", "FNBeginRegistrationReport()"} + Int(18, 22, ReasonsExWritten) +
               RegistrationProperties(1) + QStringList{"FNBuildRegistrationReport()"};

    // The cash core: its switch first, the FFD version in table 10, the
    // extended modes and reasons in table 13, the automat in table 16, the
    // agent as a tag, and a change report for the new FN.
    QTest::newRow("new FN, cash core, FFD 1.05")
        << true << false << true << 2 << ""
        << QStringList{"Timeout=10000"} + Int(10, 32, 1) + Int(10, 29, 2) + UserFields() + Int(13, 21, 2) +
               Str(16, 1, "A1") + Str(19, 1, "ofd.ru") + Int(19, 2, 7777) +
               QStringList{"ReportTypeInt=1", "FNBeginRegistrationReport()", "TagNumber=1057", "TagValueInt=3",
                           "FNSendTag()"} +
               RegistrationProperties(1) + QStringList{"FNBuildReregistrationReport()"};

    // Unlike the classic FFD 1.05 change, the extended reasons are written here, after the report
    // begins and in table 13 field 22. The marking-code server follows the OFD server because the
    // FFD is 4.
    QTest::newRow("re-registration, cash core, FFD 1.2")
        << true << false << false << 4 << ""
        << QStringList{"Timeout=10000"} + Int(10, 32, 1) + Int(10, 29, 4) + UserFields() + Int(13, 21, 2) +
               Str(16, 1, "A1") + Str(19, 1, "ofd.ru") + Int(19, 2, 7777) + Str(19, 5, "km.ru") + Int(19, 6, 8888) +
               QStringList{"ReportTypeInt=2", "FNBeginRegistrationReport()"} + Int(13, 22, ReasonsExWritten) +
               RegistrationProperties(3) + QStringList{"FNBuildReregistrationReport()"};
}

void TestRegistrationSequence::exactOrder()
{
    QFETCH(bool, cashCore);
    QFETCH(bool, firstTime);
    QFETCH(bool, newFN);
    QFETCH(int, ffd);
    QFETCH(QString, cashierINN);
    QFETCH(QStringList, expected);
    AnswerAsDevice(cashCore);
    TRegParams p = Record();
    p.FirstTime = firstTime;
    p.NewFN = newFN;
    p.FFD = ffd;
    p.CashierINN = cashierINN;
    // The log is emptied right before the run, so the expected list starts at the registration's
    // own first call, Timeout=10000.
    Recorder().clearLog();
    PerformRegistration(p);
    COMPARE_CALLS(Told(Recorder().log()), expected);
}

void TestRegistrationSequence::busyReportCallsAreRepeated()
{
    AnswerAsDevice(false);
    // FNBeginRegistrationReport answers 80, 75 and 80, then succeeds on its fourth call; the build
    // answers 75 once, then succeeds on its second. The counts of 4 and 2, with no
    // FNCancelDocument, show these codes cause repeats, not errors.
    Recorder().queueResults(TarvoMember::FNBeginRegistrationReport, {80, 75, 80});
    Recorder().queueResults(TarvoMember::FNBuildRegistrationReport, {75});
    TRegParams p = Record();
    p.FirstTime = true;
    p.FFD = 2;
    PerformRegistration(p);
    QCOMPARE(Recorder().callCount(TarvoMember::FNBeginRegistrationReport), 4);
    QCOMPARE(Recorder().callCount(TarvoMember::FNBuildRegistrationReport), 2);
    QCOMPARE(Recorder().callCount(TarvoMember::FNCancelDocument), 0);
}

void TestRegistrationSequence::errorInTheDocumentCancelsIt_data()
{
    // The member is passed as an int column and cast back to TarvoMember in the test.
    QTest::addColumn<int>("failing");
    QTest::newRow("begin") << int(TarvoMember::FNBeginRegistrationReport);
    QTest::newRow("tag") << int(TarvoMember::FNSendTag);
    QTest::newRow("build") << int(TarvoMember::FNBuildRegistrationReport);
}

void TestRegistrationSequence::errorInTheDocumentCancelsIt()
{
    QFETCH(int, failing);
    AnswerAsDevice(false);
    // Every call to the chosen member returns 9. CashierINN is set so that FFD 4 sends tag 1203,
    // which gives the "tag" row an FNSendTag call to fail.
    Recorder().setResult(TarvoMember(failing), 9);
    TRegParams p = Record();
    p.FirstTime = true;
    p.FFD = 4;
    p.CashierINN = QStringLiteral("500100732259");
    Recorder().clearLog();
    try {
        PerformRegistration(p);
        QFAIL("no error");
    } catch (const EDriverError &error) {
        QVERIFY2(error.message().startsWith(QStringLiteral("Ошибка 9, ")), qPrintable(error.message()));
    }
    const QStringList calls = Recorder().calls();
    // The failing call is immediately followed by FNCancelDocument, the last call, so nothing else
    // reaches the device between the error and the cancel.
    QCOMPARE(calls.last(), QStringLiteral("FNCancelDocument()"));
    QCOMPARE(calls.at(calls.size() - 2), TarvoMemberName(TarvoMember(failing)) + QStringLiteral("()"));
}

void TestRegistrationSequence::errorInTheTablesLeavesNoDocument()
{
    AnswerAsDevice(false);
    // The fourth WriteTable fails with 95. On the classic FFD 4 registration that is the cashier
    // field, table 18 field 8, after 17/17, 17/3 and 18/7. No report has begun by then, so nothing
    // is cancelled.
    Recorder().queueResults(TarvoMember::WriteTable, {0, 0, 0, 95});
    TRegParams p = Record();
    p.FirstTime = true;
    p.FFD = 4;
    QVERIFY_THROWS_EXCEPTION(EDriverError, PerformRegistration(p));
    QCOMPARE(Recorder().callCount(TarvoMember::WriteTable), 4);
    QCOMPARE(Recorder().callCount(TarvoMember::FNBeginRegistrationReport), 0);
    QCOMPARE(Recorder().callCount(TarvoMember::FNCancelDocument), 0);
}

void TestRegistrationSequence::resultRefreshesTheRecord()
{
    AnswerAsDevice(false);
    TRecordingDriver &r = Recorder();
    // Each setOutput makes that call leave the given property value for the code under test to
    // read back. The INN and RNM carry trailing spaces that the record must not keep.
    r.setOutput(TarvoMember::FNGetSerial, TarvoMember::SerialNumber, QStringLiteral("9999078900012345"));
    r.setOutput(TarvoMember::FNGetFiscalizationResult, TarvoMember::Date, QDate(2026, 3, 5));
    r.setOutput(TarvoMember::FNGetFiscalizationResult, TarvoMember::Time, QTime(9, 7, 3));
    r.setOutput(TarvoMember::FNGetFiscalizationResult, TarvoMember::INN, QStringLiteral("7707083893  "));
    r.setOutput(TarvoMember::FNGetFiscalizationResult, TarvoMember::KKTRegistrationNumber,
                QStringLiteral("0000000001038478    "));
    r.setOutput(TarvoMember::FNGetFiscalizationResult, TarvoMember::TaxType, 5);
    r.setOutput(TarvoMember::FNGetFiscalizationResult, TarvoMember::WorkMode, 0x21);
    r.setOutput(TarvoMember::FNGetFiscalizationResult, TarvoMember::RegistrationReasonCode, 4);
    r.setOutput(TarvoMember::FNGetFiscalizationResult, TarvoMember::DocumentNumber, 17);
    r.setOutput(TarvoMember::FNGetFiscalizationResult, TarvoMember::FiscalSignAsString, QStringLiteral("3126"));
    // Every table read answers " cell N " for field N, so the record shows which field fed which
    // member: field 1 becomes KKTSerial, and fields 7 to 12 become User through OFDINN, trimmed.
    // KeepCode leaves the call's own result code in place.
    r.onCall(TarvoMember::ReadTable, [](TRecordingDriver &d) {
        d.preset(TarvoMember::ValueOfFieldString,
                 QStringLiteral(" cell %1 ").arg(d.GetProperty(TarvoMember::FieldNumber).toInt()));
        return TRecordingDriver::KeepCode;
    });
    TRegParams p;
    p.FirstTime = false;
    ReadRegistrationResult(p);
    QCOMPARE(p.FNSerial, QStringLiteral("9999078900012345"));
    // The fiscalization result's separate Date and Time outputs are joined into one QDateTime.
    QCOMPARE(p.DateTime, QDateTime(QDate(2026, 3, 5), QTime(9, 7, 3)));
    QCOMPARE(p.INN, QStringLiteral("7707083893"));
    QCOMPARE(p.RNM, QStringLiteral("0000000001038478"));
    QCOMPARE(int(p.TaxSystem), 5);
    QCOMPARE(int(p.WorkMode), 0x21);
    QCOMPARE(p.ReasonCode, 4);
    QCOMPARE(p.DocNumber, 17);
    QCOMPARE(p.FiscalSign, QStringLiteral("3126"));
    QCOMPARE(p.KKTSerial, QStringLiteral("cell 1"));
    QCOMPARE(p.User, QStringLiteral("cell 7"));
    QCOMPARE(p.Cashier, QStringLiteral("cell 8"));
    QCOMPARE(p.Address, QStringLiteral("cell 9"));
    QCOMPARE(p.OFDName, QStringLiteral("cell 10"));
    QCOMPARE(p.OFDUrl, QStringLiteral("cell 11"));
    QCOMPARE(p.OFDINN, QStringLiteral("cell 12"));
    QCOMPARE(p.VersionKKT, QStringLiteral("001"));
    QCOMPARE(p.DocType, 2);
    // The result is read only after WaitForPrinting(), and the FN serial is asked before the
    // fiscalization result.
    QCOMPARE(Recorder().calls().mid(0, 3),
             (QStringList{"WaitForPrinting()", "FNGetSerial()", "FNGetFiscalizationResult()"}));
}

QTEST_GUILESS_MAIN(TestRegistrationSequence)
#include "tst_registration_sequence.moc"
