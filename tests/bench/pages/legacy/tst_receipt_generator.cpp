// The test receipt generator against the recording driver: the call order
// of a run, each value's exact, random and cycling modes, shifts, the
// repetition of busy answers, the stop (between receipts, inside one, and
// while a busy answer repeats) and the port lock; and the page that runs it
// on a worker: its parameters, its enabling rules, its start and stop.

#include "PageTestSupport.h"

#include "bench/pages/legacy/ReceiptGenerator.h"
#include "bench/pages/legacy/fmuTestMultiReceipt.h"
#include "common/ErrorReport.h"
#include "driver/untDriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>

#include <atomic>
#include <memory>

namespace {

// A parameter of the run by its field name.
void SetParam(TTestReceiptParams &params, const QString &name, const QVariant &value)
{
    // The value is read as an int once up front, and only the two Random* fields read it again as
    // a bool. Any name not listed here stops the whole test binary through qFatal, so a misspelt
    // key in a data row fails loudly instead of leaving the field at its default.
    const int i = value.toInt();
    if (name == QLatin1String("ReceiptType"))
        params.ReceiptType = i;
    else if (name == QLatin1String("ReceiptTypeApplyType"))
        params.ReceiptTypeApplyType = i;
    else if (name == QLatin1String("Department"))
        params.Department = i;
    else if (name == QLatin1String("DepartmentApplyType"))
        params.DepartmentApplyType = i;
    else if (name == QLatin1String("Tax"))
        params.Tax = i;
    else if (name == QLatin1String("TaxApplyType"))
        params.TaxApplyType = i;
    else if (name == QLatin1String("ItemType"))
        params.ItemType = i;
    else if (name == QLatin1String("ItemTypeApplyType"))
        params.ItemTypeApplyType = i;
    else if (name == QLatin1String("ItemSign"))
        params.ItemSign = i;
    else if (name == QLatin1String("ItemSignApplyType"))
        params.ItemSignApplyType = i;
    else if (name == QLatin1String("PaymentType"))
        params.PaymentType = i;
    else if (name == QLatin1String("PaymentApplyType"))
        params.PaymentApplyType = i;
    else if (name == QLatin1String("SNO"))
        params.SNO = i;
    else if (name == QLatin1String("SNOApplyType"))
        params.SNOApplyType = i;
    else if (name == QLatin1String("RandomPrice"))
        params.RandomPrice = value.toBool();
    else if (name == QLatin1String("RandomQuantity"))
        params.RandomQuantity = value.toBool();
    else
        qFatal("no parameter %s", qPrintable(name));
}

// For each call of Method in the log, the value the property was last given
// before it; a property written with "=" is a regular expression for whole
// "Name=value" lines, and the line is the value.
QStringList ValuesBefore(const QStringList &log, const QString &property, const QString &method)
{
    // In whole-line mode the pattern is "^(Summ\d+=10.0000)$" and capture 1 is the entire
    // "Summ2=10.0000" line. Otherwise the pattern is, for example, "^(Tax1)=(.*)$", and capture 2
    // gives "6" from "Tax1=6". The property is put into the pattern as it is, so it is read as a
    // regular expression in both modes.
    const bool wholeLine = property.contains(QLatin1Char('='));
    const QRegularExpression line(wholeLine ? QStringLiteral("^(%1)$").arg(property)
                                            : QStringLiteral("^(%1)=(.*)$").arg(property));
    // One entry per call of the method, in log order. A call seen before the property was ever
    // written records an empty string, because last starts empty.
    QStringList values;
    QString last;
    // A write only updates last, and a later write overrides an earlier one. Only an entry equal
    // to "Method()" records the current value, so several writes between two calls yield just the
    // final one.
    for (const QString &entry : log) {
        const QRegularExpressionMatch match = line.match(entry);
        if (match.hasMatch())
            last = match.captured(wholeLine ? 1 : 2);
        else if (entry == method + QStringLiteral("()"))
            values << last;
    }
    return values;
}

} // namespace

// QtTest runs each private slot as a test, and it runs a _data slot's rows one by one through the
// slot of the same name. init runs before every test function and every row, so each starts with a
// fresh recorder and driver. The generator tests call Run synchronously on this thread. The page
// tests go through TfmTestMultiReceipt and a TRecordingDriverFixture instead.
class TestReceiptGenerator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void callOrder();
    void cyclingAndExactValues_data();
    void cyclingAndExactValues();
    void randomValues_data();
    void randomValues();
    void shifts_data();
    void shifts();
    void busyAnswersRepeated();
    void stop_data();
    void stop();
    void failureKeepsCodeAndUnlocks();
    void nameWithNumberCut();

    void pageParams();
    void pageEnabling_data();
    void pageEnabling();
    void pageRunAndStop();
    void pageBadInputSendsNothing();
    void pageShowsTheFailingCode();

private:
    // A run of the generator on a fresh recording driver.
    void RunGenerator(const TTestReceiptParams &params, quint32 seed = 1);

    // FRec is shared with FDriver, which is built on it in init. The test keeps its own handle so
    // it can script answers and read the log that the driver's calls leave.
    std::shared_ptr<TRecordingDriver> FRec;
    std::unique_ptr<TDriver> FDriver;
    // The generator holds the driver it was given by reference. Declared after FDriver, it is
    // destroyed before FDriver at teardown.
    std::unique_ptr<TReceiptGenerator> FGenerator;
    std::unique_ptr<TRecordingDriverFixture> FFixture;
    // FReportHook takes this list's address at construction, so FReports must be declared, and so
    // constructed, before it. init empties it, and the page tests read it for error reports.
    QStringList FReports;
    TErrorReports FReportHook{&FReports}; // every test's error reports
};

// Fixes the default locale to C for the whole run, so locale-dependent number text such as "2.5"
// in the page's edits does not vary with the machine's settings.
void TestReceiptGenerator::initTestCase() { QLocale::setDefault(QLocale::c()); }

// Every recorded call and write from an earlier test or row is dropped here. The subtotal answer
// below is set before any receipt, so the payment rows can expect "Summn=10.0000".
void TestReceiptGenerator::init()
{
    FReports.clear();
    FRec = std::make_shared<TRecordingDriver>();
    FDriver = std::make_unique<TDriver>(FRec);
    // Every subtotal is 10.
    FRec->setOutput(TarvoMember::CheckSubTotal, TarvoMember::Summ1, QVariant::fromValue(TCurrency::fromRaw(100000)));
}

// A fixed seed gives the same random sequence on every run, so the random-value tests are
// repeatable. The generator is kept in FGenerator so the test can read RecCount and DayCount after
// Run returns.
void TestReceiptGenerator::RunGenerator(const TTestReceiptParams &params, quint32 seed)
{
    FGenerator = std::make_unique<TReceiptGenerator>(*FDriver, params, seed);
    FGenerator->Run();
}

// One receipt of one item, with shift closing and the exchange status read, checks the whole
// sequence of driver calls and property writes from LockPort to UnlockPort.
void TestReceiptGenerator::callOrder()
{
    TTestReceiptParams params;
    params.ReceiptType = 3;
    params.Department = 2;
    params.Quantity = 1.5;
    // Raw units are ten-thousandths, so 125000 is logged below as "Price=12.5000".
    params.Price = TCurrency::fromRaw(125000);
    params.PaymentType = 2;
    params.SNO = 4;
    params.Tax = 6;
    params.ItemType = 4;
    params.ItemSign = 31;
    params.PositionName = R("Хлеб");
    params.CloseDay = true;
    params.GetExchangeStatus = true;
    // The status answers number 41, and the expected "DocumentNumber=42" written before
    // FNFindDocument is one past it.
    FRec->setOutput(TarvoMember::FNGetStatus, TarvoMember::DocumentNumber, 41);
    FRec->setOutput(TarvoMember::GetECRStatus, TarvoMember::ECRMode, 4);
    RunGenerator(params);

    // ReceiptType 3 opens the receipt with CheckType=1, while the item is sent with CheckType=3,
    // the type as given. This is the same split the cycling rows show: 1, 2 and 3 open as 0, 2 and
    // 1. ItemType 4 goes out as PaymentTypeSign=4, ItemSign 31 as PaymentItemSign=31, and Tax 6 as
    // Tax1.
    QStringList expected = {"LockPort()",
                            "GetECRStatus()",
                            "WaitForPrinting()",
                            "FNGetStatus()",
                            "CheckType=1",
                            "OpenCheck()",
                            "Price=12.5000",
                            "Quantity=1.5",
                            "Department=2",
                            "Tax1=6",
                            "PaymentTypeSign=4",
                            "PaymentItemSign=31",
                            "Tax2=0",
                            "Tax3=0",
                            "Tax4=0",
                            "Summ1=0.0000",
                            "Summ2=0.0000"};
    // The bar code is random: the test takes what the run wrote.
    const QStringList log = FRec->log();
    // The bar code must come exactly after the second sum zeroed before the item, so its position
    // is checked as well as its form. mid(8) drops the eight characters of "BarCode=".
    const int barcode = log.indexOf(QRegularExpression(QStringLiteral("^BarCode=\\d+$")));
    QCOMPARE(barcode, expected.size());
    const qint64 code = log[barcode].mid(8).toLongLong();
    QVERIFY(code >= 0 && code < 1234567890);
    // The printed name is the item number, a space, then PositionName: "1 Хлеб". Receipt text
    // follows the item.
    expected << log[barcode] << "Summ1Enabled=false"
             << "TaxValueEnabled=false"
             << "CheckType=3" << R("StringForPrinting=1 Хлеб") << "FNOperation()" << R("StringForPrinting=Чек #1 ")
             << "CheckSubTotal()";
    // All twenty sums are cleared before the one that carries the payment. PaymentType 2 then puts
    // the whole subtotal of 10 into Summ2.
    for (int n = 1; n <= 20; ++n)
        expected << QStringLiteral("Summ%1=0.0000").arg(n);
    expected << "Summ2=10.0000"
             << "Tax1=0"
             << "Tax2=0"
             << "Tax3=0"
             << "Tax4=0"
             << "RoundingSumm=0";
    for (int n = 1; n <= 10; ++n)
        expected << QStringLiteral("TaxValue%1=0.0000").arg(n);
    // SNO 4 is written as TaxType=4 just before the receipt is closed.
    expected << "DiscountOnCheck=0"
             << "TaxType=4"
             << "FNCloseCheckEx()"
             << "DocumentNumber=42"
             << "FNFindDocument()"
             << "FNGetInfoExchangeStatus()"
             << "WaitForPrinting()"
             << "PrintReportWithCleaning()"
             << "WaitForPrinting()"
             << "UnlockPort()";
    COMPARE_CALLS(log, expected);
    // One receipt and, with CloseDay set, one closed shift. Its report is the
    // PrintReportWithCleaning between the two final WaitForPrinting calls.
    QCOMPARE(FGenerator->RecCount(), 1);
    QCOMPARE(FGenerator->DayCount(), 1);
}

// Each row gives the fields to set, the property to watch, the method whose calls it is read
// before, and the value expected at each of the six calls.
void TestReceiptGenerator::cyclingAndExactValues_data()
{
    QTest::addColumn<QVariantMap>("params");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QStringList>("values");

    // Six receipts of one item each; the value written before each call.
    QTest::newRow("receipt type cycles up to расход: приход, возврат прихода, расход")
        << QVariantMap{{"ReceiptType", 3}, {"ReceiptTypeApplyType", atCycle}} << "CheckType"
        << "OpenCheck" << QStringList{"0", "2", "1", "0", "2", "1"};
    QTest::newRow("receipt type exact возврат расхода") << QVariantMap{{"ReceiptType", 4}} << "CheckType"
                                                        << "OpenCheck" << QStringList{"3", "3", "3", "3", "3", "3"};
    QTest::newRow("item's receipt type is the FN type")
        << QVariantMap{{"ReceiptType", 2}, {"ReceiptTypeApplyType", atCycle}} << "CheckType"
        << "FNOperation" << QStringList{"1", "2", "1", "2", "1", "2"};
    QTest::newRow("department cycles up to 4")
        << QVariantMap{{"Department", 4}, {"DepartmentApplyType", atCycle}} << "Department"
        << "FNOperation" << QStringList{"1", "2", "3", "4", "1", "2"};
    // With 0 as the top of the cycle, every receipt gets department 0 rather than wrapping through
    // any other value.
    QTest::newRow("department 0 cycling stays 0")
        << QVariantMap{{"Department", 0}, {"DepartmentApplyType", atCycle}} << "Department"
        << "FNOperation" << QStringList{"0", "0", "0", "0", "0", "0"};
    QTest::newRow("tax cycles up to 2") << QVariantMap{{"Tax", 2}, {"TaxApplyType", atCycle}} << "Tax1"
                                        << "FNOperation" << QStringList{"1", "2", "1", "2", "1", "2"};
    QTest::newRow("item type cycles up to 3")
        << QVariantMap{{"ItemType", 3}, {"ItemTypeApplyType", atCycle}} << "PaymentTypeSign"
        << "FNOperation" << QStringList{"1", "2", "3", "1", "2", "3"};
    QTest::newRow("item sign cycles up to the third item")
        << QVariantMap{{"ItemSign", 3}, {"ItemSignApplyType", atCycle}} << "PaymentItemSign"
        << "FNOperation" << QStringList{"1", "2", "3", "1", "2", "3"};
    QTest::newRow("item sign cycles past the gap in the codes")
        << QVariantMap{{"ItemSign", 31}, {"ItemSignApplyType", atCycle}} << "PaymentItemSign"
        << "FNOperation" << QStringList{"1", "2", "3", "4", "5", "6"};
    QTest::newRow("item sign exact") << QVariantMap{{"ItemSign", 33}} << "PaymentItemSign"
                                     << "FNOperation" << QStringList{"33", "33", "33", "33", "33", "33"};
    // The tax system cycles through single bits up to the given one: 1, 2, 4, then back to 1.
    QTest::newRow("tax system cycles up to the third bit")
        << QVariantMap{{"SNO", 4}, {"SNOApplyType", atCycle}} << "TaxType"
        << "FNCloseCheckEx" << QStringList{"1", "2", "4", "1", "2", "4"};
    QTest::newRow("tax system exact Патент") << QVariantMap{{"SNO", 32}} << "TaxType"
                                             << "FNCloseCheckEx" << QStringList{"32", "32", "32", "32", "32", "32"};
    // The property contains '=', so ValuesBefore takes whole lines. Payment type n puts the full
    // subtotal into Summn, as in "Summ3=10.0000" for type 3.
    QTest::newRow("payment cycles up to 3: the whole subtotal in one sum")
        << QVariantMap{{"PaymentType", 3}, {"PaymentApplyType", atCycle}} << "Summ\\d+=10.0000"
        << "FNCloseCheckEx" << QStringList{"Summ1=10.0000", "Summ2=10.0000", "Summ3=10.0000",
                                           "Summ1=10.0000", "Summ2=10.0000", "Summ3=10.0000"};
    QTest::newRow("payment exact 16") << QVariantMap{{"PaymentType", 16}} << "Summ\\d+=10.0000"
                                      << "FNCloseCheckEx" << QStringList(6, QStringLiteral("Summ16=10.0000"));
}

// Only the fields named in the row are set, and every other field keeps its TTestReceiptParams
// default. Six receipts must each be counted.
void TestReceiptGenerator::cyclingAndExactValues()
{
    QFETCH(QVariantMap, params);
    QFETCH(QString, property);
    QFETCH(QString, before);
    QFETCH(QStringList, values);
    TTestReceiptParams run;
    run.ReceiptCount = 6;
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        SetParam(run, it.key(), it.value());
    RunGenerator(run);
    QCOMPARE(ValuesBefore(FRec->log(), property, before), values);
    QCOMPARE(FGenerator->RecCount(), 6);
}

// low and high are inclusive bounds on every value. distinct is the least number of different
// strings that must appear among the 300, which shows the range is actually used.
void TestReceiptGenerator::randomValues_data()
{
    QTest::addColumn<QVariantMap>("params");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("before");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<int>("distinct");

    // 300 receipts: every value in range, and the range used.
    QTest::newRow("receipt type: never возврат расхода")
        << QVariantMap{{"ReceiptTypeApplyType", atRandom}} << "CheckType"
        << "OpenCheck" << 0.0 << 2.0 << 3;
    QTest::newRow("department 0 to 15") << QVariantMap{{"DepartmentApplyType", atRandom}} << "Department"
                                        << "FNOperation" << 0.0 << 15.0 << 16;
    QTest::newRow("tax 1 to 6") << QVariantMap{{"TaxApplyType", atRandom}} << "Tax1"
                                << "FNOperation" << 1.0 << 6.0 << 6;
    QTest::newRow("item type 1 to 7") << QVariantMap{{"ItemTypeApplyType", atRandom}} << "PaymentTypeSign"
                                      << "FNOperation" << 1.0 << 7.0 << 7;
    QTest::newRow("item sign: codes of the list") << QVariantMap{{"ItemSignApplyType", atRandom}} << "PaymentItemSign"
                                                  << "FNOperation" << 1.0 << 33.0 << 31;
    QTest::newRow("tax system: the first five") << QVariantMap{{"SNOApplyType", atRandom}} << "TaxType"
                                                << "FNCloseCheckEx" << 1.0 << 16.0 << 5;
    // Price and quantity are compared as numbers. Price may reach 1000.9999 but never goes below
    // 1, and at least 250 of the 300 differ.
    QTest::newRow("price never below 1") << QVariantMap{{"RandomPrice", true}} << "Price"
                                         << "FNOperation" << 1.0 << 1000.9999 << 250;
    QTest::newRow("quantity 1 to 11") << QVariantMap{{"RandomQuantity", true}} << "Quantity"
                                      << "FNOperation" << 1.0 << 11.0 << 250;
}

// Seed 12345 is fixed, so one seed's 300 draws decide whether each row passes.
void TestReceiptGenerator::randomValues()
{
    QFETCH(QVariantMap, params);
    QFETCH(QString, property);
    QFETCH(QString, before);
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(int, distinct);
    TTestReceiptParams run;
    run.ReceiptCount = 300;
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        SetParam(run, it.key(), it.value());
    RunGenerator(run, 12345);
    const QStringList values = ValuesBefore(FRec->log(), property, before);
    QCOMPARE(values.size(), 300);
    for (const QString &value : values) {
        bool ok = false;
        const double v = value.toDouble(&ok);
        QVERIFY2(ok && v >= low && v <= high, qPrintable(value));
        // A tax system must be a single bit. With bounds 1 to 16 and five distinct values
        // required, that means every one of 1, 2, 4, 8 and 16 appears.
        if (property == QLatin1String("TaxType"))
            QVERIFY2(qPopulationCount(quint32(v)) == 1, qPrintable(value));
        // An index of 0 from ItemSignIndex is accepted only for the value 1.
        if (property == QLatin1String("PaymentItemSign"))
            QVERIFY2(ItemSignIndex(int(v)) != 0 || v == 1, qPrintable(value));
    }
    QCOMPARE(QSet<QString>(values.cbegin(), values.cend()).size() >= distinct, true);
}

// reports is the expected number of PrintReportWithCleaning calls, one per closed shift.
void TestReceiptGenerator::shifts_data()
{
    QTest::addColumn<bool>("closeDay");
    QTest::addColumn<int>("dayCount");
    QTest::addColumn<bool>("randomReceipts");
    QTest::addColumn<int>("reports");

    QTest::newRow("no shift closing: one shift, no report") << false << 3 << false << 0;
    QTest::newRow("three shifts closed") << true << 3 << false << 3;
    QTest::newRow("random receipt counts") << true << 4 << true << 4;
}

// Without CloseDay the run stays in one shift, so DayCount is 1 even though dayCount is 3. With
// it, each shift ends in a report, and DayCount equals dayCount.
void TestReceiptGenerator::shifts()
{
    QFETCH(bool, closeDay);
    QFETCH(int, dayCount);
    QFETCH(bool, randomReceipts);
    QFETCH(int, reports);
    TTestReceiptParams params;
    params.CloseDay = closeDay;
    params.DayCount = dayCount;
    params.ReceiptCount = 2;
    params.RandomReceiptCount = randomReceipts;
    RunGenerator(params, 7);
    QCOMPARE(FRec->callCount(TarvoMember::PrintReportWithCleaning), reports);
    QCOMPARE(FGenerator->DayCount(), closeDay ? dayCount : 1);
    // With no repeated answers, each counted receipt has exactly one FNCloseCheckEx call.
    QCOMPARE(FRec->callCount(TarvoMember::FNCloseCheckEx), FGenerator->RecCount());
    if (randomReceipts) {
        // Each shift's own count, 1 to 100: the reports split the receipts.
        const QStringList calls = FRec->calls();
        int receipts = 0;
        QList<int> perShift;
        // Receipts are counted between reports. Each report closes a shift and starts a new count,
        // so perShift holds one entry per shift.
        for (const QString &call : calls) {
            if (call == QLatin1String("FNCloseCheckEx()"))
                ++receipts;
            else if (call == QLatin1String("PrintReportWithCleaning()")) {
                perShift << receipts;
                receipts = 0;
            }
        }
        QCOMPARE(perShift.size(), dayCount);
        for (int count : perShift)
            QVERIFY(count >= 1 && count <= 100);
        // With seed 7 the four shifts must not all draw the same count.
        QVERIFY(QSet<int>(perShift.cbegin(), perShift.cend()).size() > 1);
    } else {
        // Without random counts each shift has the fixed two receipts: 6 for three shifts, or 2
        // when only one shift runs.
        QCOMPARE(FGenerator->RecCount(), 2 * FGenerator->DayCount());
    }
    QCOMPARE(FRec->calls().last(), QStringLiteral("UnlockPort()"));
}

// Queued answers are used in order before the default of 0. FNOperation answers 80, 80, 0 and is
// called 3 times. CheckSubTotal answers 80, 0, so 2 calls. FNCloseCheckEx answers 50 three times,
// then 0, so 4 calls. The report answers 80, 0, so 2 calls. These codes are repeated until another
// answer comes, and the receipt still counts once.
void TestReceiptGenerator::busyAnswersRepeated()
{
    TTestReceiptParams params;
    params.CloseDay = true;
    FRec->queueResults(TarvoMember::FNOperation, {80, 80});
    FRec->queueResults(TarvoMember::CheckSubTotal, {80});
    FRec->queueResults(TarvoMember::FNCloseCheckEx, {50, 50, 50});
    FRec->queueResults(TarvoMember::PrintReportWithCleaning, {80});
    RunGenerator(params);
    QCOMPARE(FRec->callCount(TarvoMember::FNOperation), 3);
    QCOMPARE(FRec->callCount(TarvoMember::CheckSubTotal), 2);
    QCOMPARE(FRec->callCount(TarvoMember::FNCloseCheckEx), 4);
    QCOMPARE(FRec->callCount(TarvoMember::PrintReportWithCleaning), 2);
    QCOMPARE(FGenerator->RecCount(), 1);
    QCOMPARE(FDriver->ResultCode(), 0);
}

// Each row names the method whose nth call stops the run, a code that method answers on every
// call, and the expected counts of opened receipts, closed receipts and items sent.
void TestReceiptGenerator::stop_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<int>("stopAtCall");
    QTest::addColumn<int>("standingCode");
    QTest::addColumn<int>("opened");
    QTest::addColumn<int>("closed");
    QTest::addColumn<int>("items");

    // Three receipts of two items, over unlimited shifts.
    QTest::newRow("inside a receipt: it stays open, no more items") << "FNOperation" << 3 << 0 << 2 << 1 << 3;
    // The stop comes at the second close, after 4 items, so the third receipt never opens.
    QTest::newRow("after a receipt: no further one opens") << "FNCloseCheckEx" << 2 << 0 << 2 << 2 << 4;
    // Every FNOperation answers 80, so the first item repeats until call 50 stops the run: 1
    // opened, 0 closed, 50 items.
    QTest::newRow("while a busy answer repeats") << "FNOperation" << 50 << 80 << 1 << 0 << 50;
}

// UnlimitedDayCount means only Stop can end these runs. Since no shift is ever finished, no report
// is printed and DayCount stays 0.
void TestReceiptGenerator::stop()
{
    QFETCH(QString, method);
    QFETCH(int, stopAtCall);
    QFETCH(int, standingCode);
    QFETCH(int, opened);
    QFETCH(int, closed);
    QFETCH(int, items);
    TTestReceiptParams params;
    params.ReceiptCount = 3;
    params.OperationCount = 2;
    params.CloseDay = true;
    params.UnlimitedDayCount = true;
    TarvoMember call = TarvoMember::Count;
    QVERIFY(TarvoMemberByName(method, &call));
    // The standing code applies to every call of the chosen method: 0 in the first two rows, 80 in
    // the last.
    FRec->setResult(call, standingCode);
    FGenerator = std::make_unique<TReceiptGenerator>(*FDriver, params, 1);
    // The generator exists before this hook is set, so the hook can call Stop from inside the
    // driver call on the same thread. KeepCode leaves the answer the call would have given
    // unchanged.
    FRec->onCall(call, [this, call, stopAtCall](TRecordingDriver &rec) {
        if (rec.callCount(call) == stopAtCall)
            FGenerator->Stop();
        return TRecordingDriver::KeepCode;
    });
    FGenerator->Run();
    QCOMPARE(FRec->callCount(TarvoMember::OpenCheck), opened);
    QCOMPARE(FRec->callCount(TarvoMember::FNCloseCheckEx), closed);
    QCOMPARE(FRec->callCount(TarvoMember::FNOperation), items);
    QCOMPARE(FRec->callCount(TarvoMember::PrintReportWithCleaning), 0);
    QCOMPARE(FGenerator->RecCount(), closed);
    QCOMPARE(FGenerator->DayCount(), 0);
    QCOMPARE(FRec->calls().last(), QStringLiteral("UnlockPort()"));
}

// Five one-item receipts, with the third item answering 126. Receipts 1 and 2 close, then Run
// throws EAbort. No further call follows the failing one except the unlock.
void TestReceiptGenerator::failureKeepsCodeAndUnlocks()
{
    TTestReceiptParams params;
    params.ReceiptCount = 5;
    FRec->queueResults(TarvoMember::FNOperation, {0, 0, 126});
    FGenerator = std::make_unique<TReceiptGenerator>(*FDriver, params, 1);
    QVERIFY_THROWS_EXCEPTION(EAbort, FGenerator->Run());
    QCOMPARE(FGenerator->RecCount(), 2);
    const QStringList log = FRec->log();
    QCOMPARE(log.mid(log.size() - 2), (QStringList{"FNOperation()", "UnlockPort()"}));
    // The generator keeps the failing answer in its own Result, which is unaffected by the
    // unlock's later success.
    QCOMPARE(FGenerator->Result().Code, 126);
    QCOMPARE(FGenerator->Result().Description, QStringLiteral("Ошибка 126"));
    QCOMPARE(FDriver->ResultCode(), 0); // the unlock's own answer, never written over
}

// A 128-character name with numbering on is cut from its end, so the whole line stays at 128. "1 "
// leaves 126 x's, and "12 " leaves 125.
void TestReceiptGenerator::nameWithNumberCut()
{
    TTestReceiptParams params;
    params.OperationCount = 12;
    params.PositionName = QString(128, QLatin1Char('x'));
    RunGenerator(params);
    const QStringList names =
        ValuesBefore(FRec->log(), QStringLiteral("StringForPrinting"), QStringLiteral("FNOperation"));
    QCOMPARE(names.size(), 12);
    QCOMPARE(names.first(), QStringLiteral("1 ") + QString(126, QLatin1Char('x')));
    QCOMPARE(names.last(), QStringLiteral("12 ") + QString(125, QLatin1Char('x')));
    // init is called by hand to reset the recorder, so the second log holds only this run. Without
    // numbering, the 128-character name is sent unchanged.
    params.PositionAddNumber = false;
    init();
    RunGenerator(params);
    QCOMPARE(ValuesBefore(FRec->log(), QStringLiteral("StringForPrinting"), QStringLiteral("FNOperation")).first(),
             params.PositionName);
}

// Combo indexes map to values differently per list. Receipt type, payment, tax and item type are
// index + 1 (2→3, 15→16, 5→6, 6→7). Department is the index itself (15). SNO is a bit (5→32). Item
// sign comes from a list of 31 codes, where index 27 is 30.
void TestReceiptGenerator::pageParams()
{
    TfmTestMultiReceipt page;
    Child<QComboBox>(&page, "cbReceiptType")->setCurrentIndex(2);
    Child<QComboBox>(&page, "cbReceipTypeApplyType")->setCurrentIndex(atCycle);
    Child<QComboBox>(&page, "cbDepartment")->setCurrentIndex(15);
    Child<QComboBox>(&page, "cbPaymentType")->setCurrentIndex(15);
    Child<QComboBox>(&page, "cbSNO")->setCurrentIndex(5);
    Child<QComboBox>(&page, "cbTax")->setCurrentIndex(5);
    Child<QComboBox>(&page, "cbItemType")->setCurrentIndex(6);
    Child<QComboBox>(&page, "cbItemSign")->setCurrentIndex(27);
    Child<QLineEdit>(&page, "edtQuantity")->setText(QStringLiteral("2.5"));
    // Under the C locale "12.34" reads as 12.34, which is raw 123400 in ten-thousandths.
    Child<QLineEdit>(&page, "edtPrice")->setText(QStringLiteral("12.34"));
    Child<QSpinBox>(&page, "seOperationCount")->setValue(7);
    Child<QSpinBox>(&page, "seReceiptCount")->setValue(8);
    Child<QSpinBox>(&page, "seDayCount")->setValue(9);
    Child<QCheckBox>(&page, "chkPositionAddNumber")->setChecked(false);
    Child<QLineEdit>(&page, "edtPositionName")->setText(QStringLiteral("Item"));
    const TTestReceiptParams params = page.ReadParams();
    QCOMPARE(params.ReceiptType, 3);
    QCOMPARE(params.ReceiptTypeApplyType, int(atCycle));
    QCOMPARE(params.Department, 15);
    QCOMPARE(params.PaymentType, 16);
    QCOMPARE(params.SNO, 32);
    QCOMPARE(params.Tax, 6);
    QCOMPARE(params.ItemType, 7);
    QCOMPARE(params.ItemSign, 30);
    QCOMPARE(params.Quantity, 2.5);
    QCOMPARE(params.Price, TCurrency::fromRaw(123400));
    QCOMPARE(params.OperationCount, 7);
    QCOMPARE(params.ReceiptCount, 8);
    QCOMPARE(params.DayCount, 9);
    QCOMPARE(params.PositionAddNumber, false);
    QCOMPARE(params.PositionName, QStringLiteral("Item"));
    QCOMPARE(Child<QComboBox>(&page, "cbItemSign")->count(), 31);
    // Payment entries show their number first, so index 12 reads "13 - …", matching the index + 1
    // mapping.
    QCOMPARE(Child<QComboBox>(&page, "cbPaymentType")->itemText(12), R("13 - иной тип оплаты"));
}

// Each row pairs a control with the field it disables: an apply-type list for a value list, or a
// Random checkbox for a typed value.
void TestReceiptGenerator::pageEnabling_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("dependent");

    QTest::newRow("receipt type list") << "cbReceipTypeApplyType"
                                       << "cbReceiptType";
    QTest::newRow("department list") << "cbDepartmentApplyType"
                                     << "cbDepartment";
    QTest::newRow("tax list") << "cbTaxApplyType"
                              << "cbTax";
    QTest::newRow("payment list") << "cbPaymentApplyType"
                                  << "cbPaymentType";
    QTest::newRow("tax system list") << "cbSNOApplyType"
                                     << "cbSNO";
    QTest::newRow("item type list") << "cbItemTypeApplyType"
                                    << "cbItemType";
    QTest::newRow("item sign list") << "cbItemSignApplyType"
                                    << "cbItemSign";
    QTest::newRow("quantity") << "chkRandomQuantity"
                              << "edtQuantity";
    QTest::newRow("price") << "chkRandomPrice"
                           << "edtPrice";
    QTest::newRow("operation count") << "chkRandomOperationCount"
                                     << "seOperationCount";
    QTest::newRow("receipt count") << "chkRandomReceiptCount"
                                   << "seReceiptCount";
}

// Every dependent starts enabled. A list control disables it at atRandom and enables it again at
// atCycle, while a checkbox disables it when checked. Both shift widgets start disabled. Checking
// close-day enables them, and checking unlimited then disables the shift count again.
void TestReceiptGenerator::pageEnabling()
{
    QFETCH(QString, control);
    QFETCH(QString, dependent);
    TfmTestMultiReceipt page;
    QWidget *field = Child<QWidget>(&page, qPrintable(dependent));
    QVERIFY(field->isEnabled());
    if (auto *list = qobject_cast<QComboBox *>(Child<QWidget>(&page, qPrintable(control)))) {
        list->setCurrentIndex(atRandom);
        QVERIFY(!field->isEnabled());
        list->setCurrentIndex(atCycle);
        QVERIFY(field->isEnabled());
    } else {
        Child<QCheckBox>(&page, qPrintable(control))->setChecked(true);
        QVERIFY(!field->isEnabled());
    }

    // The shift count needs shift closing without the unlimited run.
    auto *dayCount = Child<QSpinBox>(&page, "seDayCount");
    auto *unlimited = Child<QCheckBox>(&page, "chkUnlimitedDayCount");
    QVERIFY(!dayCount->isEnabled());
    QVERIFY(!unlimited->isEnabled());
    Click(&page, "chkCloseDay");
    QVERIFY(dayCount->isEnabled());
    QVERIFY(unlimited->isEnabled());
    Click(&page, "chkUnlimitedDayCount");
    QVERIFY(!dayCount->isEnabled());
}

// The page runs the generator on a worker, and its driver calls land in the fixture's recorder.
// The counter is atomic because the hook runs on that worker while this thread reads it.
void TestReceiptGenerator::pageRunAndStop()
{
    TRecordingDriverFixture fixture;
    std::atomic<int> items{0};
    TRecordingDriver &rec = fixture.Recorder();
    rec.onCall(TarvoMember::FNOperation, [&items](TRecordingDriver &) {
        ++items;
        return TRecordingDriver::KeepCode;
    });
    TfmTestMultiReceipt page;
    Child<QCheckBox>(&page, "chkCloseDay")->setChecked(true);
    Child<QCheckBox>(&page, "chkUnlimitedDayCount")->setChecked(true);
    auto *start = Child<QPushButton>(&page, "btnStart");
    auto *stop = Child<QPushButton>(&page, "btnStop");
    QVERIFY(!stop->isEnabled());
    QSignalSpy ended(&page, &TfmTestMultiReceipt::RunEnded);
    Click(&page, "btnStart");
    QVERIFY(page.Running());
    QVERIFY(!start->isEnabled());
    QVERIFY(stop->isEnabled());
    // An unlimited run goes on until it is stopped.
    QTRY_VERIFY(items > 20);
    QVERIFY(ended.isEmpty());
    Click(&page, "btnStop");
    QVERIFY(ended.wait(5000));
    QVERIFY(!page.Running());
    QVERIFY(start->isEnabled());
    QVERIFY(!stop->isEnabled());
    QVERIFY(FReports.isEmpty());
    QCOMPARE(rec.calls().last(), QStringLiteral("UnlockPort()"));
    // One LockPort for the whole run and an UnlockPort as the last call: the port is held across
    // every shift and receipt and released after the stop.
    QCOMPARE(rec.callCount(TarvoMember::LockPort), 1);
    // The page's counters must show the generator's final counts once the run has ended.
    QCOMPARE(Child<QLineEdit>(&page, "edtRecCount")->text(), QString::number(page.Generator()->RecCount()));
    QVERIFY(page.Generator()->RecCount() >= 20);
    QCOMPARE(Child<QLineEdit>(&page, "edtDayCount")->text(), QString::number(page.Generator()->DayCount()));
}

// A price that is not a number stops Start before any driver call. The error goes through the
// report hook, and the page is left ready to start again.
void TestReceiptGenerator::pageBadInputSendsNothing()
{
    TRecordingDriverFixture fixture;
    TfmTestMultiReceipt page;
    Child<QLineEdit>(&page, "edtPrice")->setText(QStringLiteral("1a"));
    Click(&page, "btnStart");
    QVERIFY(!page.Running());
    QCOMPARE(FReports, QStringList{QStringLiteral("'1a' is not a valid floating point value")});
    QVERIFY(fixture.Recorder().log().isEmpty());
    QVERIFY(Child<QPushButton>(&page, "btnStart")->isEnabled());
}

// A run that fails has its page show the failing code, not the success of
// the unlock that follows it; the driver's ResultCode is never written.
void TestReceiptGenerator::pageShowsTheFailingCode()
{
    TRecordingDriverFixture fixture;
    TRecordingDriver &rec = fixture.Recorder();
    // Only the first FNOperation answers 126, so the run fails on its first item.
    rec.queueResults(TarvoMember::FNOperation, {126});
    TfmTestMultiReceipt page;
    QSignalSpy ended(&page, &TfmTestMultiReceipt::RunEnded);
    Click(&page, "btnStart");
    QVERIFY(ended.wait(5000));
    QCOMPARE(page.CommandResult().Code, 126);
    QCOMPARE(page.CommandResult().Description, QStringLiteral("Ошибка 126"));
    QCOMPARE(rec.calls().last(), QStringLiteral("UnlockPort()"));
    // The page must get the code from the generator's result. The log must hold no write of
    // ResultCode at all.
    QVERIFY(!rec.log().join(QLatin1Char(' ')).contains(QStringLiteral("ResultCode=")));
    QVERIFY(FReports.isEmpty());
}

// QTEST_MAIN provides the application object that the page tests' widgets need. The .moc include
// is required because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestReceiptGenerator)
#include "tst_receipt_generator.moc"
