// The FN receipt pages and the marking code pages against the recording
// driver: the exact property orders of the item, closing and correction
// steps, the planned-quantity TLV of the code check (statuses 2 and 4 only),
// the group separator typed and pasted into the code memo, the GTIN cut out
// of a code (and why a malformed code is sent whole), the product code of
// FFD 1.05 and the reading of a notification with its checksum.

#include "PageTestSupport.h"

#include "bench/pages/receipts/fmuFNKTN.h"
#include "bench/pages/receipts/fmuFNKTN2.h"
#include "bench/pages/receipts/fmuFNOperation.h"
#include "bench/pages/receipts/fmuFNOperation2.h"
#include "bench/pages/shared/FNAgentData.h"
#include "common/ErrorReport.h"
#include "common/untRNM.h"
#include "driver/untDriver.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QtTest>

#include <memory>

namespace {

// The item step with the page's defaults; CheckType and the fields a row
// changes are given.
QStringList ItemStep(int checkType = 1, int itemSign = 1, int status = 0)
{
    // The order of these writes is what every item row compares against, so a new page field must
    // be added here at its exact position. badAmountStopsBeforeItem cuts this list with mid(0,
    // written) to show where a refused field stops the writes. For example, Price is at index 10,
    // so 10 writes precede it.
    return {"TaxValueEnabled=false",
            "Summ1Enabled=false",
            QStringLiteral("CheckType=%1").arg(checkType),
            "TaxValue=0.0000",
            "Tax1=1",
            "Summ1=0.0000",
            "PaymentTypeSign=1",
            QStringLiteral("PaymentItemSign=%1").arg(itemSign),
            QStringLiteral("ProductAssignedStatus=%1").arg(status),
            "Department=0",
            "Price=100.0000",
            "Quantity=1",
            R("StringForPrinting=Товар"),
            "MeasureUnit=0",
            "DivisionalQuantity=false",
            "Numerator=1",
            "Denominator=1"};
}

QStringList CloseStep()
{
    // The close writes all sixteen payment sums and then all ten tax values, each with four
    // decimals, before the flags and the printed line.
    QStringList log;
    for (int n = 1; n <= 16; ++n)
        log << QStringLiteral("Summ%1=0.0000").arg(n);
    for (int n = 1; n <= 10; ++n)
        log << QStringLiteral("TaxValue%1=0.0000").arg(n);
    return log << "AddTaxesEnabled=false"
               << "RoundingSumm=0"
               << "TaxType=1" << R("StringForPrinting=Строка для печати");
}

// The TLV the recording driver makes of a tag: "<number>:" and the tag's
// value property, so the concatenation shows the pieces and their order.
int FakeTLV(TRecordingDriver &rec)
{
    // The callback reads back the tag number the page has just written and picks the value
    // property to show from it.
    const int tag = rec.GetProperty(Member("TagNumber")).toInt();
    // Tags other than 2108 and 1023, such as 1291, leave the value empty. The fraction row
    // therefore ends with "[1291:]".
    QString value;
    if (tag == 2108)
        value = rec.GetProperty(Member("TagValueInt")).toString();
    else if (tag == 1023)
        value = rec.GetProperty(Member("TagValueFVLND")).toString();
    // Presetting TLVDataHex makes each GetTagAsTLV call return its own bracketed piece. The page's
    // final TLVDataHex write then shows how it joined the pieces.
    rec.preset(Member("TLVDataHex"), QStringLiteral("[%1:%2]").arg(tag).arg(value));
    // KeepCode leaves the call's result as the recorder would set it; only the preset output is
    // changed.
    return TRecordingDriver::KeepCode;
}

// The real group separator character, as the driver receives it inside BarCode.
const QString GS(QChar(0x1D));
// The visible marker the memos use in place of the separator; the pages turn it into GS before
// sending.
const QString Mark = QStringLiteral("<0x1D>");
// A DataMatrix code: 01 GTIN, 21 serial, 91 key, 92 verification code.
const QString Code01 = QStringLiteral("0104606203086613") + QStringLiteral("21abcdefg") + Mark +
                       QStringLiteral("91EE06") + Mark + QStringLiteral("92abcdef==");

} // namespace

// Each slot builds a fresh page, drives its widgets, and compares the recorded property writes and
// calls, the memo text and the collected error reports.
class TestFNReceiptPages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void operationCommands_data();
    void operationCommands();
    void badAmountStopsBeforeItem_data();
    void badAmountStopsBeforeItem();
    void closeShowsChangeAndDocument();
    void agentItem();
    void assignedStatusFollowsSubject();

    void correctionCommands_data();
    void correctionCommands();
    void correctionRefusedInputSendsNothing_data();
    void correctionRefusedInputSendsNothing();

    void plannedQuantityTLV_data();
    void plannedQuantityTLV();
    void groupSeparatorTyped();
    void groupSeparatorPasted();
    void codeTextSendsSeparators();
    void separateGTIN_data();
    void separateGTIN();
    void formStateFollowsStatus();

    void productCode_data();
    void productCode();
    void readNotification();
    void notificationFromTheMiddle();

private:
    // Valid only after initTestCase has created the fixture.
    TRecordingDriver &Rec() { return FFixture->Recorder(); }

    // Created once in initTestCase and restarted before each test, so recorded state never carries
    // over between tests.
    std::unique_ptr<TRecordingDriverFixture> FFixture;
    QStringList FReports;
    // Declared after FReports, so it is constructed after the list it fills. Every report raised
    // during a test lands in FReports for the checks.
    TErrorReports FReportHook{&FReports}; // every test's error reports
};

void TestFNReceiptPages::initTestCase()
{
    // The C locale fixes how numbers are parsed and formatted, so written values such as "12.5000"
    // do not depend on the machine.
    QLocale::setDefault(QLocale::c());
    FFixture = std::make_unique<TRecordingDriverFixture>();
}

void TestFNReceiptPages::init()
{
    // Reports, the agent data source and the recorder's log and presets are all reset, so each
    // test sees only its own calls.
    FReports.clear();
    SetFNAgentDataSource({});
    FFixture->Restart();
}

// Releases the driver after each test so the next Restart starts clean.
void TestFNReceiptPages::cleanup() { FreeDriver(); }

void TestFNReceiptPages::operationCommands_data()
{
    // Each row picks a receipt type by its text, clicks one button, and gives the full expected
    // log.
    QTest::addColumn<QString>("checkType");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("log");

    // The opening commands send the receipt type code, the item its
    // position plus one.
    QTest::newRow("open, income") << R("Приход") << "btnOpenCheck" << QStringList{"CheckType=0", "OpenCheck()"};
    // Opening sends a receipt type code that is not the combo position. Расход opens with 1, but
    // the item row below sends CheckType=3 for the same text.
    QTest::newRow("open, expense") << R("Расход") << "btnOpenCheck" << QStringList{"CheckType=1", "OpenCheck()"};
    QTest::newRow("open VAT 20, income return")
        << R("Возврат прихода") << "btnOpenCheckNDS20" << QStringList{"CheckType=2", "OpenCheckNDS20()"};
    QTest::newRow("open correction, expense return") << R("Возврат расхода") << "btnFNOpenCorrectionReceipt"
                                                     << QStringList{"CheckType=3", "FNOpenCheckCorrection()"};
    QTest::newRow("open correction VAT 20") << R("Приход") << "btnFNOpenCorrectionReceiptNDS20"
                                            << QStringList{"CheckType=0", "FNOpenCheckCorrectionNDS20()"};
    // The item's CheckType comes out as 1 for Приход, 3 for Расход and 4 for Возврат расхода, one
    // above each entry's index in the list.
    QTest::newRow("item, income") << R("Приход") << "btnFNOperation" << ItemStep(1) + QStringList{"FNOperation()"};
    QTest::newRow("item, expense") << R("Расход") << "btnFNOperation" << ItemStep(3) + QStringList{"FNOperation()"};
    QTest::newRow("item, expense return")
        << R("Возврат расхода") << "btnFNOperation" << ItemStep(4) + QStringList{"FNOperation()"};
    QTest::newRow("close") << R("Приход") << "btnFNCloseCheckEx" << CloseStep() + QStringList{"FNCloseCheckEx()"};
    QTest::newRow("subtotal") << R("Приход") << "btnSubtotal" << QStringList{"CheckSubTotal()"};
    // Cash in and out write only Summ1, with the default of zero, before the call.
    QTest::newRow("cash in") << R("Приход") << "btnCashIncome" << QStringList{"Summ1=0.0000", "CashIncome()"};
    QTest::newRow("cash out") << R("Приход") << "btnCashOutcome" << QStringList{"Summ1=0.0000", "CashOutcome()"};
    QTest::newRow("continue") << R("Приход") << "btnContinuePrint" << QStringList{"ContinuePrint()"};
    QTest::newRow("copy") << R("Приход") << "btnRepeatDocument" << QStringList{"RepeatDocument()"};
    // The cancel resets OperationBlockFirstString after the cancel call, not before it.
    QTest::newRow("cancel") << R("Приход") << "btnCancelCheck"
                            << QStringList{"SysAdminCancelCheck()", "OperationBlockFirstString=0"};
    // The button's name mentions clearable sums, yet the command it sends is
    // FNGetNonClearableSumm.
    QTest::newRow("non-clearable sums") << R("Приход") << "btnFNGetClearableSumm"
                                        << QStringList{"FNGetNonClearableSumm()"};
}

void TestFNReceiptPages::operationCommands()
{
    // Only the receipt type and the button vary between rows; every other field keeps the page's
    // defaults.
    QFETCH(QString, checkType);
    QFETCH(QString, button);
    QFETCH(QStringList, log);
    TfmFNOperation page;
    Child<QComboBox>(&page, "cbCheckType")->setCurrentText(checkType);
    Click(&page, qPrintable(button));
    // The page must also raise no error report for any of these commands.
    COMPARE_CALLS(Rec().log(), log);
    QVERIFY2(FReports.isEmpty(), qPrintable(FReports.join(QLatin1Char('\n'))));
}

void TestFNReceiptPages::badAmountStopsBeforeItem_data()
{
    // Each row gives the field to spoil, the text put in it, the single expected report and how
    // many ItemStep writes happen before the refusal.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("written");

    const QString field = R("Некорректное значение в поле\n\"%1\"");
    // The price is refused after the ten writes that precede Price, so the earlier fields have
    // already reached the driver.
    QTest::newRow("price over the limit") << "edtPrice"
                                          << "10995116278" << field.arg("Price") << 10;
    QTest::newRow("tax not a number") << "edtTaxValue"
                                      << "1x" << field.arg("TaxValue") << 3;
    // A 1025-digit quantity is refused after only three writes, before TaxValue. Quantity is
    // therefore checked well ahead of its own place in the write order.
    QTest::newRow("quantity too long") << "edtQuantity" << QString(1025, QLatin1Char('1'))
                                       << R("Некорректное значение в поле \"Количество\"") << 3;
}

void TestFNReceiptPages::badAmountStopsBeforeItem()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(int, written);
    TfmFNOperation page;
    Child<QLineEdit>(&page, qPrintable(field))->setText(text);
    Click(&page, "btnFNOperation");
    // The refusal must stop the command before FNOperation is called.
    QCOMPARE(Rec().callCount(Member("FNOperation")), 0);
    COMPARE_CALLS(Rec().log(), ItemStep().mid(0, written));
    QCOMPARE(FReports, QStringList{message});
}

void TestFNReceiptPages::closeShowsChangeAndDocument()
{
    TfmFNOperation page;
    auto *memo = Child<QPlainTextEdit>(&page, "memResult");
    // The raw currency value is given as the driver's output. The memo must show it through the
    // driver's AmountToStr, not through a format of its own.
    Rec().setOutput(Member("FNCloseCheckEx"), Member("Change"), QVariant::fromValue(TCurrency::fromRaw(125000)));
    // A DocumentNumber of -1 must appear as 4294967295, that is, read as an unsigned 32-bit
    // number.
    Rec().setOutput(Member("FNCloseCheckEx"), Member("DocumentNumber"), -1);
    Rec().setOutput(Member("FNCloseCheckEx"), Member("FiscalSign"), 123456);
    // "1 000,50" with a space and a comma becomes 1000.5000, so the amount parser accepts both a
    // digit group and a comma decimal.
    Child<QLineEdit>(&page, "edtSumm1")->setText(QStringLiteral("1 000,50"));
    Child<QLineEdit>(&page, "edtSumm14")->setText(QStringLiteral("12.5"));
    // Tax system index 4 must be written as TaxType=32, not as the index itself.
    Child<QComboBox>(&page, "cbTaxSystem")->setCurrentIndex(4);
    Click(&page, "btnFNCloseCheckEx");
    const QStringList log = Rec().log();
    QVERIFY(log.contains("Summ1=1000.5000"));
    QVERIFY(log.contains("Summ14=12.5000"));
    QVERIFY(log.contains("TaxType=32"));
    QCOMPARE(memo->toPlainText().split('\n'),
             (QStringList{R("Сдача: ") + Driver().AmountToStr(TCurrency::fromRaw(125000)), R("№ ФД : 4294967295"),
                          R("ФП   : 123456")}));

    // A failed close writes nothing; a rounding with a separator fails the
    // integer conversion before the close.
    Rec().setResult(Member("FNCloseCheckEx"), 2);
    // With result 2 the close is still called but the memo is cleared and stays empty.
    Click(&page, "btnFNCloseCheckEx");
    QVERIFY(memo->toPlainText().isEmpty());
    Rec().clearLog();
    // A rounding of "1.5" fails the integer conversion. The call count then stays at the two
    // earlier closes, and one report is raised.
    Child<QLineEdit>(&page, "edtRoundingSumm")->setText(QStringLiteral("1.5"));
    Click(&page, "btnFNCloseCheckEx");
    QCOMPARE(Rec().callCount(Member("FNCloseCheckEx")), 2);
    QCOMPARE(FReports.size(), 1);
}

void TestFNReceiptPages::agentItem()
{
    // The agent data source was emptied in init, so the page finds no agent page here.
    TfmFNOperation page;
    // Without the agent page the item is added (checked) and the command
    // stops after it.
    Click(&page, "btnFNOperationAgent");
    // The item goes out in full before the missing agent page is noticed.
    COMPARE_CALLS(Rec().log(), ItemStep() + QStringList{"FNOperation()"});
    QCOMPARE(FReports, QStringList{"Cannot find Agent page"});

    // With it, the agent page's tags follow the item, exactly as the
    // shared sender writes them.
    TFNAgentData agent;
    // A sample agent with one address tag and a supplier INN, used to produce the reference calls.
    agent.AgentSign = 4;
    agent.AgentData = {{1005, QStringLiteral("ул. Ленина, 1")}};
    agent.UseSupplierINN = true;
    agent.SupplierINN = QStringLiteral("7707083893");
    SetFNAgentDataSource([agent] { return agent; });
    Rec().clearLog();
    // The shared sender is called directly to record the exact calls it makes. The page's output
    // must equal the item followed by these calls.
    SendAgentPosition(Driver(), agent);
    const QStringList agentCalls = Rec().log();
    QVERIFY(!agentCalls.isEmpty());
    FReports.clear();
    Rec().clearLog();
    Click(&page, "btnFNOperationAgent");
    COMPARE_CALLS(Rec().log(), ItemStep() + QStringList{"FNOperation()"} + agentCalls);
    QVERIFY(FReports.isEmpty());

    // A failed item sends no agent data.
    Rec().setResult(Member("FNOperation"), 1);
    Rec().clearLog();
    Click(&page, "btnFNOperationAgent");
    COMPARE_CALLS(Rec().log(), ItemStep() + QStringList{"FNOperation()"});
    SetFNAgentDataSource({});
}

void TestFNReceiptPages::assignedStatusFollowsSubject()
{
    TfmFNOperation page;
    auto *status = Child<QComboBox>(&page, "cbProductAssignedStatus");
    auto *subject = Child<QComboBox>(&page, "cbPaymentItemSign");
    // While the status combo is disabled, its index is ignored and ProductAssignedStatus is sent
    // as 0.
    status->setCurrentIndex(2);
    QVERIFY(!status->isEnabled());
    Click(&page, "btnFNOperation");
    COMPARE_CALLS(Rec().log(), ItemStep(1, 1, 0) + QStringList{"FNOperation()"});

    // Subject 31 enables the status combo. The item then carries PaymentItemSign=31 and the chosen
    // status 2.
    subject->setCurrentText(R("31. АТМ"));
    QVERIFY(status->isEnabled());
    Rec().clearLog();
    Click(&page, "btnFNOperation");
    COMPARE_CALLS(Rec().log(), ItemStep(1, 31, 2) + QStringList{"FNOperation()"});
    // No subject entry may start with "28.".
    QCOMPARE(subject->findText(R("28."), Qt::MatchStartsWith), -1);

    // Fractional quantity swaps the quantity for numerator and denominator.
    auto *quantity = Child<QLineEdit>(&page, "edtQuantity");
    // By default the quantity field is active and the numerator and denominator fields are not.
    // Ticking the fraction box reverses this.
    QVERIFY(quantity->isEnabled() && !Child<QLineEdit>(&page, "edtNumerator")->isEnabled());
    Click(&page, "chkDivisionalQuantity");
    QVERIFY(!quantity->isEnabled() && Child<QLineEdit>(&page, "edtDenominator")->isEnabled());
}

void TestFNReceiptPages::correctionCommands_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("log");

    // The second correction command writes Summ1 to Summ12 and then Summ17 to Summ20, skipping 13
    // to 16. Only Summ1 carries the 5 typed on the page.
    QStringList v2;
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 17, 18, 19, 20})
        v2 << QStringLiteral("Summ%1=%2.0000").arg(n).arg(n == 1 ? 5 : 0);
    // CorrectionType=1 and CalculationSign=3 come from index 1 of each combo, so the sign combo
    // maps its index to another code. TaxType=4 comes from the chosen tax system text.
    v2 << "AddTaxesEnabled=true"
       << "CorrectionType=1"
       << "CalculationSign=3"
       << "TaxType=4"
       << "FNBuildCorrectionReceipt2()";
    QTest::newRow("begin") << "btnFNBeginCorrectionReceipt" << QStringList{"FNBeginCorrectionReceipt()"};
    QTest::newRow("v2") << "btnFNBuildCorrectionReceipt2" << v2;
    // With a basis, the correction is begun first. Tag 1179 is sent with the document number and
    // tag 1178 with the date at midnight, and then the same writes as v2 follow.
    QTest::newRow("with basis") << "btnCorrectionReceiptWithTags"
                                << QStringList{"FNBeginCorrectionReceipt()",
                                               "TagNumber=1179",
                                               "TagType=7",
                                               R("TagValueStr=№ 12"),
                                               "FNSendTag()",
                                               "TagNumber=1178",
                                               "TagType=6",
                                               "TagValueDateTime=2026-03-04 00:00:00",
                                               "FNSendTag()"} +
                                       v2;
    // The first version sends only the sum and CheckType=3 before its call.
    QTest::newRow("v1") << "btnFNBuildCorrectionReceipt"
                        << QStringList{"Summ1=5.0000", "CheckType=3", "FNBuildCorrectionReceipt()"};
}

void TestFNReceiptPages::correctionCommands()
{
    QFETCH(QString, button);
    QFETCH(QStringList, log);
    // Every row fills the same fields. Each command takes only the ones it needs, as its expected
    // log shows.
    TfmFNOperation2 page;
    Child<QLineEdit>(&page, "edtSumm1")->setText(QStringLiteral("5"));
    Child<QCheckBox>(&page, "chkAddTaxes")->setChecked(true);
    Child<QComboBox>(&page, "cbCorrectionType")->setCurrentIndex(1);
    Child<QComboBox>(&page, "cbCalculationSign")->setCurrentIndex(1);
    Child<QComboBox>(&page, "cbTaxType")->setCurrentText(R("УСН доход - расход"));
    Child<QLineEdit>(&page, "edtDocNumber")->setText(R("№ 12"));
    Child<QDateEdit>(&page, "dtpDate")->setDate(QDate(2026, 3, 4));
    Rec().setOutput(Member("FNBuildCorrectionReceipt2"), Member("ReceiptNumber"), 7);
    // The -2 output must be shown as 4294967294, read as unsigned 32-bit.
    Rec().setOutput(Member("FNBuildCorrectionReceipt2"), Member("DocumentNumber"), -2);
    Rec().setOutput(Member("FNBuildCorrectionReceipt2"), Member("FiscalSign"), 99);
    Click(&page, qPrintable(button));
    COMPARE_CALLS(Rec().log(), log);
    QVERIFY2(FReports.isEmpty(), qPrintable(FReports.join(QLatin1Char('\n'))));
    // Only commands ending in FNBuildCorrectionReceipt2 print the receipt number, document number
    // and fiscal sign in the memo.
    if (log.last() == "FNBuildCorrectionReceipt2()")
        QCOMPARE(MemoLines(&page),
                 (QStringList{ReportLine(R("Номер чека"), "7"), ReportLine(R("Номер ФД"), "4294967294"),
                              ReportLine(R("Фискальный признак"), "99")}));
}

// A refused input stops the command before anything goes to the driver:
// with a basis, the correction is not begun in the FN and no tag is sent.
void TestFNReceiptPages::correctionRefusedInputSendsNothing_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("summ3");
    QTest::addColumn<bool>("taxSystem");
    QTest::addColumn<QString>("report");

    const QString noTaxSystem = R("Не выбрана система налогообложения");
    // Both buttons are checked for both refusals. The one with a basis must not even begin the
    // correction.
    for (const char *button : {"btnFNBuildCorrectionReceipt2", "btnCorrectionReceiptWithTags"}) {
        QTest::addRow("%s, no tax system", button) << button << "0" << false << noTaxSystem;
        // For this row the report only has to mention the field name Summ3.
        QTest::addRow("%s, unreadable amount", button) << button << "1.2.3" << true << "Summ3";
    }
}

void TestFNReceiptPages::correctionRefusedInputSendsNothing()
{
    QFETCH(QString, button);
    QFETCH(QString, summ3);
    QFETCH(bool, taxSystem);
    QFETCH(QString, report);
    TfmFNOperation2 page;
    // A fresh page starts with no tax system selected, which is what the no-tax-system rows rely
    // on.
    QCOMPARE(Child<QComboBox>(&page, "cbTaxType")->currentIndex(), -1);
    Child<QLineEdit>(&page, "edtSumm1")->setText(QStringLiteral("5"));
    // "0" leaves Summ3 readable, so only the missing tax system can cause the refusal.
    Child<QLineEdit>(&page, "edtSumm3")->setText(summ3);
    if (taxSystem)
        Child<QComboBox>(&page, "cbTaxType")->setCurrentIndex(0);
    Child<QLineEdit>(&page, "edtDocNumber")->setText(R("№ 12"));
    Click(&page, qPrintable(button));
    // An empty log proves that nothing, not even FNBeginCorrectionReceipt, reached the driver.
    COMPARE_CALLS(Rec().log(), QStringList{});
    QCOMPARE(FReports.size(), 1);
    QVERIFY2(FReports.first().contains(report), qPrintable(FReports.first()));
}

void TestFNReceiptPages::plannedQuantityTLV_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("divisional");
    QTest::addColumn<QStringList>("tlv"); // the writes between ItemStatus and MCCheckWithOSU

    // Statuses other than 2 and 4 only clear TLVDataHex and send no planned-quantity tags.
    const QStringList none{"TLVDataHex="};
    // For a whole quantity, tag 2108 carries the measure unit 11 and tag 1023 the quantity 2.5.
    // The two pieces are joined in that order.
    const QStringList whole{
        "TLVDataHex=",    "TagNumber=2108", "TagType=0",         "TagValueInt=11", "GetTagAsTLV()",
        "TagNumber=1023", "TagType=11",     "TagValueFVLND=2.5", "GetTagAsTLV()",  "TLVDataHex=[2108:11][1023:2.5]"};
    // For a fraction, tag 1023 carries 1 and an STLV 1291 is built from numerator 1 (tag 1293) and
    // denominator 3 (tag 1294). Tag 1291 is then fetched as TLV after tags 2108 and 1023.
    const QStringList fraction{
        "TLVDataHex=",    "TagNumber=2108", "TagType=0",     "TagValueInt=11",
        "GetTagAsTLV()",  "TagNumber=1023", "TagType=11",    "TagValueFVLND=1",
        "GetTagAsTLV()",  "TagNumber=1291", "TagType=8",     "FNBeginSTLVTag()",
        "TagNumber=1293", "TagType=3",      "TagValueVLN=1", "FNAddTag()",
        "TagNumber=1294", "TagType=3",      "TagValueVLN=3", "FNAddTag()",
        "TagNumber=1291", "TagType=8",      "GetTagAsTLV()", "TLVDataHex=[2108:11][1023:1][1291:]"};
    QTest::newRow("1: none") << 1 << false << none;
    QTest::newRow("2: quantity") << 2 << false << whole;
    QTest::newRow("2: fraction") << 2 << true << fraction;
    QTest::newRow("3: none") << 3 << false << none;
    QTest::newRow("4: quantity") << 4 << false << whole;
    QTest::newRow("4: fraction") << 4 << true << fraction;
    // Status 5 ticks the fraction itself but still sends no TLV.
    QTest::newRow("5: fraction, still none") << 5 << true << none;
    QTest::newRow("6: fraction, none") << 6 << true << none;
}

void TestFNReceiptPages::plannedQuantityTLV()
{
    QFETCH(int, status);
    QFETCH(bool, divisional);
    QFETCH(QStringList, tlv);
    TfmFNKTN2 page;
    // Statuses are numbered from one, so index status - 1 selects them.
    Child<QComboBox>(&page, "cbItemStatus")->setCurrentIndex(status - 1);
    Child<QComboBox>(&page, "cbMeasureUnit")->setCurrentText(R("11. Килограмм"));
    Child<QLineEdit>(&page, "edtQuantity")->setText(QStringLiteral("2.5"));
    Child<QLineEdit>(&page, "edtDenominator")->setText(QStringLiteral("3"));
    auto *box = Child<QCheckBox>(&page, "chkDivisionalQuantity");
    // The fraction box is set only when the status enables it. For statuses 5 and 6 it keeps
    // whatever the status put there.
    if (box->isEnabled())
        box->setChecked(divisional);
    Rec().onCall(Member("GetTagAsTLV"), FakeTLV);
    Click(&page, "btnFNCheckItemBarcode");
    const QStringList log = Rec().log();
    int end = 0;
    // The search looks for the first MCCheckWithOSU write, which ends the TLV part of the log.
    while (end < log.size() && !log[end].startsWith(QLatin1String("MCCheckWithOSU=")))
        ++end;
    QVERIFY2(end < log.size(), qPrintable(log.join(QLatin1Char('\n'))));
    // Everything before that write must be ItemStatus followed by exactly the expected TLV writes.
    COMPARE_CALLS(log.mid(0, end), QStringList{QStringLiteral("ItemStatus=%1").arg(status)} + tlv);
    // After MCCheckWithOSU and the one write that follows it, only the check call may remain.
    QCOMPARE(log.mid(end + 2), QStringList{"FNCheckItemBarcode()"});
}

void TestFNReceiptPages::groupSeparatorTyped()
{
    TfmFNKTN2 page;
    // The page must be shown and active so the memo can take focus and receive key events.
    QVERIFY(ShowActive(&page));
    auto *memo = Child<QPlainTextEdit>(&page, "memBarcode");
    memo->clear();
    memo->setFocus();
    QTest::keyClicks(memo, QStringLiteral("0104"));
    // A scanner's separator arrives as a key with the character 1Dh.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_BracketRight, Qt::ControlModifier, GS);
    // The separator key must be turned into the visible marker, not inserted as a raw control
    // character.
    QApplication::sendEvent(memo, &press);
    QTest::keyClicks(memo, QStringLiteral("91"));
    QCOMPARE(memo->toPlainText(), QStringLiteral("0104<0x1D>91"));
    // The cursor must end after the inserted marker so typing continues in place.
    QCOMPARE(memo->textCursor().position(), memo->toPlainText().size());
}

void TestFNReceiptPages::groupSeparatorPasted()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        QSKIP("no clipboard");
    TfmFNKTN2 page;
    auto *memo = Child<QPlainTextEdit>(&page, "memBarcode");
    memo->setPlainText(QStringLiteral("x"));
    memo->moveCursor(QTextCursor::End);
    // Separators in pasted text must be shown as markers, the same as typed ones.
    clipboard->setText(QStringLiteral("21ab") + GS + QStringLiteral("91EE") + GS + QStringLiteral("92z"));
    memo->paste();
    QCOMPARE(memo->toPlainText(), QStringLiteral("x21ab<0x1D>91EE<0x1D>92z"));
    // The paste also rewrites the clipboard text with the markers.
    QCOMPARE(clipboard->text(), QStringLiteral("21ab<0x1D>91EE<0x1D>92z"));
}

void TestFNReceiptPages::codeTextSendsSeparators()
{
    TfmFNKTN2 page;
    auto *memo = Child<QPlainTextEdit>(&page, "memBarcode");
    // The line break is dropped, and markers are recognised in either letter case ("<0x1d>",
    // "<0X1D>"). Each one becomes the real GS in BarCode.
    memo->setPlainText(QStringLiteral("0104606203086613\n21abc<0x1d>91EE06<0X1D>92xyz"));
    Click(&page, "btnFNCheckItemBarcode");
    QVERIFY(Rec().log().contains(QStringLiteral("BarCode=010460620308661321abc") + GS + "91EE06" + GS + "92xyz"));

    // In HEX mode the text goes unchanged (line breaks removed).
    Rec().clearLog();
    memo->setPlainText(QStringLiteral("30 31\n32<0x1D>"));
    // In HEX mode the marker stays as text and MCOSUSign=false is written before BarcodeHex.
    Child<QRadioButton>(&page, "rbHEX")->setChecked(true);
    Click(&page, "btnFNSendItemBarcode");
    COMPARE_CALLS(Rec().log(), (QStringList{"MCOSUSign=false", "BarcodeHex=30 3132<0x1D>", "FNSendItemBarcode()"}));
}

void TestFNReceiptPages::separateGTIN_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("separate");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("note"); // the memo's last line, or empty

    // The expected BarCode when no GTIN is cut out is the code with its markers replaced by real
    // separators.
    const QString code01 = QString(Code01).replace(Mark, GS);
    // This code has 29 characters and no 01 prefix. With separation on, its first 14 characters
    // are sent.
    const QString shortCode = QStringLiteral("04606203086613") + QStringLiteral("ABCDEFG") + QStringLiteral("12345678");
    QTest::newRow("01 21 91 92: the GTIN only") << Code01 << true << QStringLiteral("04606203086613") << QString();
    QTest::newRow("not separated: whole") << Code01 << false << code01 << QString();
    QTest::newRow("short code: first 14") << shortCode << true << QStringLiteral("04606203086613") << QString();
    // A malformed code is sent whole. The memo's last line states which check failed and its
    // number.
    QTest::newRow("bad AI: whole, says why") << QStringLiteral("AB1234567890") << true << QStringLiteral("AB1234567890")
                                             << R("КТ не выделен из КМ (1): неверный идентификатор применения");
    QTest::newRow("fur code without hyphens")
        << QStringLiteral("RU1234567890ABCDEFGH") << true << QStringLiteral("RU1234567890ABCDEFGH")
        << R("КТ не выделен из КМ (5): нет дефисов кода мехового изделия");
    // An empty value for 21 before a separator counts as malformed, so the whole code goes out
    // with the real separator.
    QTest::newRow("empty value before a separator")
        << QStringLiteral("0104606203086613") + QStringLiteral("21") + Mark + QStringLiteral("91EE") << true
        << QStringLiteral("010460620308661321") + GS + QStringLiteral("91EE")
        << R("КТ не выделен из КМ (3): пустое или неполное значение идентификатора применения");
}

void TestFNReceiptPages::separateGTIN()
{
    QFETCH(QString, code);
    QFETCH(bool, separate);
    QFETCH(QString, sent);
    QFETCH(QString, note);
    TfmFNKTN2 page;
    Child<QPlainTextEdit>(&page, "memBarcode")->setPlainText(code);
    // Separation can be set only after the OSU sign is ticked, so the sign is clicked first.
    Click(&page, "chkOSUSign");
    Child<QCheckBox>(&page, "chkSeparateKT")->setChecked(separate);
    // The outputs fix the recognised type line in the memo's first line for every row.
    Rec().setOutput(Member("FNSendItemBarcode"), Member("MarkingType"), 17485);
    Rec().setOutput(Member("FNSendItemBarcode"), Member("MarkingTypeEx"), 3);
    Rec().setOutput(Member("FNSendItemBarcode"), Member("CheckItemLocalResult"), -1);
    Rec().setOutput(Member("FNSendItemBarcode"), Member("KMServerErrorCode"), -1);
    Click(&page, "btnFNSendItemBarcode");
    const QStringList log = Rec().log();
    // Only the last two writes are compared: the BarCode sent and the call.
    QCOMPARE(log.mid(log.size() - 2), (QStringList{QStringLiteral("BarCode=") + sent, "FNSendItemBarcode()"}));
    const QStringList lines = Child<QPlainTextEdit>(&page, "memResult")->toPlainText().split('\n');
    QCOMPARE(lines.first(), R("Распознанный тип КТ: Код GS1 Data Matrix: КМ-44"));
    // A one-line memo is compared with an empty note; otherwise its last line must match the note.
    QCOMPARE(lines.size() > 1 ? lines.last() : QString(), note);
}

void TestFNReceiptPages::formStateFollowsStatus()
{
    TfmFNKTN2 page;
    auto *status = Child<QComboBox>(&page, "cbItemStatus");
    auto *box = Child<QCheckBox>(&page, "chkDivisionalQuantity");
    auto *unit = Child<QComboBox>(&page, "cbMeasureUnit");
    auto *numerator = Child<QLineEdit>(&page, "edtNumerator");
    // With the first status, both the measure unit and the numerator are locked.
    QVERIFY(!unit->isEnabled() && !numerator->isEnabled());
    // Status 5 ticks the fraction box and disables it, enabling the numerator while the unit stays
    // locked.
    status->setCurrentIndex(4); // 5: ticks the fraction and locks it
    QVERIFY(box->isChecked() && !box->isEnabled() && numerator->isEnabled() && !unit->isEnabled());
    status->setCurrentIndex(1); // 2: measured
    // Status 2 enables the fraction box and the unit and locks the quantity field.
    QVERIFY(box->isEnabled() && unit->isEnabled() && !Child<QLineEdit>(&page, "edtQuantity")->isEnabled());

    auto *separate = Child<QCheckBox>(&page, "chkSeparateKT");
    // Separating the GTIN stays disabled until the OSU sign is ticked.
    QVERIFY(!separate->isEnabled());
    Click(&page, "chkOSUSign");
    separate->setChecked(true);
    Click(&page, "chkOSUSign");
    // Unticking the sign both disables and clears the separation, so a hidden tick cannot affect a
    // later send.
    QVERIFY(!separate->isEnabled() && !separate->isChecked());
}

void TestFNReceiptPages::productCode_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("hex");
    QTest::addColumn<QStringList>("log");

    // For 17485 the memo text goes to SerialNumber with its line break removed, and the GTIN field
    // is sent too.
    QTest::newRow("DataMatrix: serial and GTIN")
        << 17485 << false
        << QStringList{"MarkingType=17485", "SerialNumber=ABC123", "GTIN=04606203086613", "FNSendItemCodeData()"};
    // In hex mode, "41\n42" is decoded to "AB" before it becomes the serial.
    QTest::newRow("DataMatrix, hex decoded")
        << 17485 << true
        << QStringList{"MarkingType=17485", "SerialNumber=AB", "GTIN=04606203086613", "FNSendItemCodeData()"};
    // Other types send the memo as BarCode or BarcodeHex, without a GTIN. In hex mode the hex
    // digits are kept and only the line break is removed.
    QTest::newRow("EAN-13 as text") << 17677 << false
                                    << QStringList{"MarkingType=17677", "BarCode=ABC123", "FNSendItemCodeData()"};
    QTest::newRow("fur as hex") << 21062 << true
                                << QStringList{"MarkingType=21062", "BarcodeHex=4142", "FNSendItemCodeData()"};
}

void TestFNReceiptPages::productCode()
{
    QFETCH(int, type);
    QFETCH(bool, hex);
    QFETCH(QStringList, log);
    TfmFNKTN page;
    auto *list = Child<QComboBox>(&page, "cbMarkingType");
    // The type is chosen by its item data, not by its text or index.
    list->setCurrentIndex(list->findData(type));
    // The GTIN field is enabled only for type 17485.
    QCOMPARE(Child<QLineEdit>(&page, "edtGTIN")->isEnabled(), type == 17485);
    Child<QPlainTextEdit>(&page, "memBarcode")
        ->setPlainText(hex ? QStringLiteral("41\n42") : QStringLiteral("ABC\n123"));
    Child<QRadioButton>(&page, hex ? "rbHEX" : "rbASCII")->setChecked(true);
    Child<QLineEdit>(&page, "edtGTIN")->setText(QStringLiteral("04606203086613"));
    Click(&page, "btnFNSendItemCodeData");
    COMPARE_CALLS(Rec().log(), log);
}

void TestFNReceiptPages::readNotification()
{
    TfmFNKTN2 page;
    // Ten bytes, read in blocks of six: bytes 0 to 5, then bytes 6 to 9.
    const QByteArray data = QByteArray::fromHex("0102AAAA030405060708");
    // Two blocks, then the FN has no more data.
    Rec().queueResults(Member("FNReadNotificationBlock"), {0, 0, 8});
    int block = 0;
    Rec().onCall(Member("FNReadNotificationBlock"), [&](TRecordingDriver &rec) {
        rec.preset(Member("NotificationNumber"), 17);
        rec.preset(Member("NotificationSize"), int(data.size()));
        // Each call reports the offset of its block, 0 and then 6, so the page can place it.
        rec.preset(Member("DataOffset"), block * 6);
        // The block goes out as a Latin-1 string, one character per byte, so bytes such as AA
        // survive unchanged.
        rec.preset(Member("DataBlock"), QString::fromLatin1(data.mid(block * 6, 6)));
        ++block;
        return TRecordingDriver::KeepCode;
    });
    Click(&page, "btnReadNotification");
    QCOMPARE(Rec().callCount(Member("FNReadNotificationBlock")), 2);
    // The expected checksum covers the data without its third and fourth bytes (AA AA), while the
    // memo shows all ten bytes.
    const quint16 crc = CRC16CCITTFalse(QByteArray::fromHex("0102030405060708"));
    QCOMPARE(Child<QLineEdit>(&page, "edtNotificationNumber")->text(), QStringLiteral("17"));
    QCOMPARE(Child<QLineEdit>(&page, "edtCheckSum")->text(), QString::number(crc));
    QCOMPARE(Child<QPlainTextEdit>(&page, "memResult")->toPlainText().split('\n'),
             (QStringList{R("Уведомление: 17"), QStringLiteral("CRC: %1").arg(crc), R("Данные:"),
                          QStringLiteral("01 02 AA AA 03 04 05 06 07 08")}));

    Rec().clearLog();
    // The confirmation sends back the notification number and checksum that were read.
    Click(&page, "btnFNConfirmNotificationRead");
    COMPARE_CALLS(Rec().log(), (QStringList{"NotificationNumber=17", QStringLiteral("CheckSum=%1").arg(crc),
                                            "FNConfirmNotificationRead()"}));
}

void TestFNReceiptPages::notificationFromTheMiddle()
{
    TfmFNKTN2 page;
    // The first block claims offset 6 instead of 0. The page stops after this one call and leaves
    // the number and checksum at 0, ignoring the block's number 17.
    Rec().setOutput(Member("FNReadNotificationBlock"), Member("DataOffset"), 6);
    Rec().setOutput(Member("FNReadNotificationBlock"), Member("NotificationNumber"), 17);
    Rec().setOutput(Member("FNReadNotificationBlock"), Member("DataBlock"), QStringLiteral("abc"));
    Click(&page, "btnReadNotification");
    QCOMPARE(Rec().callCount(Member("FNReadNotificationBlock")), 1);
    QCOMPARE(Child<QLineEdit>(&page, "edtNotificationNumber")->text(), QStringLiteral("0"));
    QCOMPARE(Child<QLineEdit>(&page, "edtCheckSum")->text(), QStringLiteral("0"));
}

// Runs the test object through RunInThrowAwayHome with the command-line arguments.
int main(int argc, char *argv[]) { return RunInThrowAwayHome<TestFNReceiptPages>(argc, argv); }

#include "tst_fnreceipt_pages.moc"
