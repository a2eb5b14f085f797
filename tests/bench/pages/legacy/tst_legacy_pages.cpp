// The legacy receipt pages, the test receipt pages and the reports page
// against the recording driver: each command's property order, the fields
// shown after it, bad input stopping a command before its method, the
// payment dialogs' sums and saved texts, the correction captions, and the
// port lock around the test receipt.

#include "PageTestSupport.h"

#include "bench/pages/legacy/fmuReceipt.h"
#include "bench/pages/legacy/fmuReports.h"
#include "bench/pages/legacy/fmuTestReceipt.h"
#include "bench/pages/shared/FNReport.h"
#include "bench/pages/shared/fmuExPayments.h"
#include "bench/pages/shared/fmuExPayments2.h"
#include "common/ControlParams.h"
#include "common/ErrorReport.h"
#include "driver/untDriver.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <memory>

namespace {

// The item block with the page's default fields.
QStringList ItemBlock()
{
    // The list is compared entry by entry, in order, against the recorder's log, so a page that
    // writes the same fields in another order fails. Connect() sits between WareCode and the print
    // string, and each row appends its own method call after the string.
    return {"Summ1=0.0000", "Price=100.0000", "Quantity=1",
            "Department=1", "Tax1=0",         "Tax2=0",
            "Tax3=0",       "Tax4=0",         "UseWareCode=false",
            "WareCode=1",   "Connect()",      R("StringForPrinting=Булка")};
}

// These are the first four payment sums at their page default of 0. They are written with four
// decimals, the form every amount takes in the recorded log.
QStringList Summs1To4() { return {"Summ1=0.0000", "Summ2=0.0000", "Summ3=0.0000", "Summ4=0.0000"}; }

// These are the four tax group writes that the item, close and excise commands share, each at its
// default of 0.
QStringList Taxes() { return {"Tax1=0", "Tax2=0", "Tax3=0", "Tax4=0"}; }

// This builds the report text for a field that fails to parse: a fixed prefix, a line break, then
// the field's name in double quotes. For example, FieldMessage("Price") ends in "\n\"Price\"". The
// two too-long rows use another form, with a space and a Russian field name, so not every message
// comes from here.
QString FieldMessage(const char *field)
{
    return R("Некорректное значение в поле\n\"") + QLatin1String(field) + QLatin1Char('"');
}

} // namespace

// Qt Test runs each private slot as one test, calling init() before and cleanup() after it. Slots
// ending in _data supply the rows of the slot with the same name.
class TestLegacyPages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void receiptCommands_data();
    void receiptCommands();
    void receiptShownValues_data();
    void receiptShownValues();
    void badInputStopsBeforeMethod_data();
    void badInputStopsBeforeMethod();
    void extendedCloseTakesDialogSums();
    void correctionCaptions_data();
    void correctionCaptions();
    void paymentDialogs_data();
    void paymentDialogs();
    void paymentDialogKeepsTexts();
    void reports_data();
    void reports();
    void openSessionKeyUpdate_data();
    void openSessionKeyUpdate();
    void calculationStateReport();
    void testReceipt_data();
    void testReceipt();
    void testReceiptBusyEndsOnStop_data();
    void testReceiptBusyEndsOnStop();

private:
    // This is a shortcut to the fixture's recording driver, whose log(), calls() and presets every
    // test works through.
    TRecordingDriver &Rec() { return FFixture->Recorder(); }

    // The fixture is created once for the whole case and restarted before each test, not rebuilt.
    std::unique_ptr<TRecordingDriverFixture> FFixture;
    // This holds the texts of the error reports raised during a test. It is cleared in init(), and
    // most tests require it to stay empty.
    QStringList FReports;
    // The hook is constructed with the address of FReports, so it must stay declared after that
    // list, because members initialise in declaration order.
    TErrorReports FReportHook{&FReports}; // every test's error reports
    TThrowAwayHome FHome;
    // A fresh receipt page is built for each test and destroyed in cleanup().
    std::unique_ptr<TfmReceipt> FReceipt;
};

void TestLegacyPages::initTestCase()
{
    // A failing QVERIFY in initTestCase stops the whole case, so no test runs outside the
    // throw-away home.
    QVERIFY(FHome.Use());
    // The C locale gives '.' as the decimal point. The expected texts such as "123.45" and "7.50"
    // are written for it.
    QLocale::setDefault(QLocale::c());
    // The fixture is created only after the home and locale are set.
    FFixture = std::make_unique<TRecordingDriverFixture>();
}

void TestLegacyPages::init()
{
    FReports.clear();
    // The page is built before the restart, so whatever its constructor did is not in the log that
    // the tests compare.
    FReceipt = std::make_unique<TfmReceipt>();
    FFixture->Restart();
}

void TestLegacyPages::cleanup()
{
    // The page goes first and FreeDriver() runs after it, so the page is never left alive after
    // the driver is freed.
    FReceipt.reset();
    FreeDriver();
}

void TestLegacyPages::receiptCommands_data()
{
    // Each row gives a button's object name and the full expected sequence of property writes and
    // calls that one click makes.
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("log");

    // All ten item commands share one pattern: the item block followed by their own method.
    const struct
    {
        const char *Button;
        const char *Method;
    } items[] = {
        {"btnSale", "Sale()"},
        {"btnBuy", "Buy()"},
        {"btnReturnSale", "ReturnSale()"},
        {"btnReturnBuy", "ReturnBuy()"},
        {"btnStorno", "Storno()"},
        {"btnSaleEx", "SaleEx()"},
        {"btnCharge", "Charge()"},
        {"btnStornoCharge", "StornoCharge()"},
        {"btnDiscount", "Discount()"},
        {"btnStornoDiscount", "StornoDiscount()"},
    };
    // The button name doubles as the row name.
    for (const auto &item : items)
        QTest::newRow(item.Button) << item.Button << ItemBlock() + QStringList{item.Method};

    // Close and close-with-KPK write four sums, four taxes, the discount on the receipt and the
    // print string, in that order.
    const QStringList closeBlock =
        Summs1To4() + Taxes() + QStringList{"DiscountOnCheck=0", R("StringForPrinting=Строка для печати")};
    // The extended close also writes Summ5 to Summ16, twelve entries, between Summ4 and the taxes.
    QStringList exSumms;
    for (int n = 5; n <= 16; ++n)
        exSumms << QStringLiteral("Summ%1=0.0000").arg(n);
    // The subtotal writes nothing before its call.
    QTest::newRow("subtotal") << "btnCheckSubTotal" << QStringList{"CheckSubTotal()"};
    QTest::newRow("cash in") << "btnCashInCome" << QStringList{"Summ1=0.0000", "CashIncome()"};
    QTest::newRow("cash out") << "btnCashOutCome" << QStringList{"Summ1=0.0000", "CashOutcome()"};
    // Opening a receipt writes only the receipt type, at its default of 0.
    QTest::newRow("open receipt") << "btnOpenCheck" << QStringList{"CheckType=0", "OpenCheck()"};
    QTest::newRow("close") << "btnCloseCheck" << closeBlock + QStringList{"CloseCheck()"};
    QTest::newRow("close with KPK") << "btnCloseCheckKPK" << closeBlock + QStringList{"CloseCheckWithKPK()"};
    QTest::newRow("extended close") << "btnCloseCheckEx"
                                    << Summs1To4() + exSumms + Taxes() +
                                           QStringList{"DiscountOnCheck=0", R("StringForPrinting=Строка для печати"),
                                                       "CloseCheckEx()"};
    // This close writes a discount and a charge value where the others write taxes and a print
    // string.
    QTest::newRow("Belarusian close: no taxes, no text")
        << "btnCloseCheckBel"
        << Summs1To4() +
               QStringList{"DiscountValue=0.0000", "ChargeValue=0.0000", "DiscountOnCheck=0", "CloseCheckBel()"};
    // Here the method comes first and OperationBlockFirstString=0 is written after it, unlike
    // every other command, which writes its fields before its call.
    QTest::newRow("admin cancel") << "btnSysAdminCancelCheck"
                                  << QStringList{"SysAdminCancelCheck()", "OperationBlockFirstString=0"};
    QTest::newRow("cancel") << "btnCancelCheck" << QStringList{"CancelCheck()", "OperationBlockFirstString=0"};
    QTest::newRow("copy") << "btnRepeatDocument" << QStringList{"RepeatDocument()"};
    QTest::newRow("continue") << "btnContinuePrint" << QStringList{"ContinuePrint()"};
    QTest::newRow("beep") << "btnBeep" << QStringList{"Beep()"};
    // The excise command has its own order and no Quantity. BarCode is the last write before the
    // call.
    QTest::newRow("excise") << "btnExciseOperation"
                            << QStringList{"OperationType=0", "ExciseCode=1", "Department=1", "Price=100.0000"} +
                                   Taxes() +
                                   QStringList{R("StringForPrinting=Строка для печати"), "BarCode=0",
                                               "ExcisableOperation()"};
}

void TestLegacyPages::receiptCommands()
{
    QFETCH(QString, button);
    QFETCH(QStringList, log);
    // Click finds the button by its object name.
    Click(FReceipt.get(), qPrintable(button));
    // The whole log must match, so an extra or missing write fails as much as a wrong value does.
    COMPARE_CALLS(Rec().log(), log);
    QVERIFY(FReports.isEmpty());
}

void TestLegacyPages::receiptShownValues_data()
{
    // In each row, code is the result the recorder returns from the method, and shown is the text
    // the field must hold afterwards. The kpk column is checked only in rows for
    // CloseCheckWithKPK.
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("method");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("kpk");

    // Summ1 is set to raw 1234500. At four decimals that is 123.4500, which the field shows with
    // two decimals as "123.45".
    QTest::newRow("subtotal") << "btnCheckSubTotal"
                              << "CheckSubTotal" << 0 << "edtCheckSubTotal"
                              << "123.45"
                              << "";
    // A result of 2 empties the field even though the same Summ1 output is still set.
    QTest::newRow("failed subtotal clears") << "btnCheckSubTotal"
                                            << "CheckSubTotal" << 2 << "edtCheckSubTotal"
                                            << ""
                                            << "";
    // The change comes from the Change output: raw 75000 is 7.5000, shown as "7.50".
    QTest::newRow("change") << "btnCloseCheck"
                            << "CloseCheck" << 0 << "edtChange"
                            << "7.50"
                            << "";
    // The extended close shares the change field with the plain close, so its failure must clear
    // that field too.
    QTest::newRow("failed close clears change") << "btnCloseCheckEx"
                                                << "CloseCheckEx" << 2 << "edtChange"
                                                << ""
                                                << "";
    QTest::newRow("KPK line") << "btnCloseCheckKPK"
                              << "CloseCheckWithKPK" << 0 << "edtChange"
                              << "7.50"
                              << "KPK 0001";
    // Both fields are cleared, the change field and the KPK line.
    QTest::newRow("failed KPK close clears both") << "btnCloseCheckKPK"
                                                  << "CloseCheckWithKPK" << 2 << "edtChange"
                                                  << ""
                                                  << "";
}

void TestLegacyPages::receiptShownValues()
{
    QFETCH(QString, button);
    QFETCH(QString, method);
    QFETCH(int, code);
    QFETCH(QString, field);
    QFETCH(QString, shown);
    QFETCH(QString, kpk);
    // Whatever a field showed before, a failing command leaves it empty.
    Child<QLineEdit>(FReceipt.get(), qPrintable(field))->setText(QStringLiteral("old"));
    // The KPK field is preset as well, so a failed KPK close has to empty it rather than leave it
    // untouched.
    Child<QLineEdit>(FReceipt.get(), "edtKPKStr")->setText(QStringLiteral("old"));
    Rec().preset(TarvoMember::PointPosition, true);
    // The result code alone decides between showing the outputs and clearing the field, because
    // the outputs below are set in every row.
    Rec().setResult(Member(method), code);
    // Raw 1234500 at four decimals is 123.45, the "shown" of the subtotal row.
    Rec().setOutput(Member(method), TarvoMember::Summ1, QVariant::fromValue(TCurrency::fromRaw(1234500)));
    Rec().setOutput(Member(method), TarvoMember::Change, QVariant::fromValue(TCurrency::fromRaw(75000)));
    Rec().setOutput(Member(method), TarvoMember::KPKStr, QStringLiteral("KPK 0001"));
    Click(FReceipt.get(), qPrintable(button));
    QCOMPARE(Child<QLineEdit>(FReceipt.get(), qPrintable(field))->text(), shown);
    // Only CloseCheckWithKPK fills edtKPKStr, so the other rows' empty kpk values are never
    // compared.
    if (method == QLatin1String("CloseCheckWithKPK"))
        QCOMPARE(Child<QLineEdit>(FReceipt.get(), "edtKPKStr")->text(), kpk);
    QVERIFY(FReports.isEmpty());
}

void TestLegacyPages::badInputStopsBeforeMethod_data()
{
    // The log column holds what was written before the bad field stopped the command, which shows
    // how far the command got.
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QString>("message");

    // At 1025 characters this is longer than the field normally accepts. The test raises maxLength
    // so the whole text reaches the page.
    const QString tooLong(1025, QLatin1Char('1'));
    // Summ1 is already in the log when Price fails. Fields are parsed and written one at a time,
    // in block order, and the method is never called.
    QTest::newRow("price not an amount") << "btnSale"
                                         << "edtPrice"
                                         << "12a" << QStringList{"Summ1=0.0000"} << FieldMessage("Price");
    // A well-formed amount above the page's limit gets the same message as text that is no amount.
    QTest::newRow("price above the limit") << "btnSale"
                                           << "edtPrice"
                                           << "10995116277.01" << QStringList{"Summ1=0.0000"} << FieldMessage("Price");
    // The length check rejects the command before any write, even Summ1, and its message names the
    // field in Russian.
    QTest::newRow("quantity too long") << "btnSale"
                                       << "edtQuantity" << tooLong << QStringList()
                                       << R("Некорректное значение в поле \"Количество\"");
    // Here the message is the number conversion's own text, not the field message. Summ1 and Price
    // were written first.
    QTest::newRow("quantity not a number") << "btnBuy"
                                           << "edtQuantity"
                                           << "x" << QStringList{"Summ1=0.0000", "Price=100.0000"}
                                           << QStringLiteral("'x' is not a valid floating point value");
    // Summ1 and Summ2 are written, and the close stops at its third sum.
    QTest::newRow("third sum of a close")
        << "btnCloseCheck"
        << "edtSumm3"
        << "-" << QStringList{"Summ1=0.0000", "Summ2=0.0000"} << FieldMessage("Summ3");
    // The log is empty: cash in fails on its only field before writing it.
    QTest::newRow("cash in") << "btnCashInCome"
                             << "edtSumm1"
                             << "1,2,3" << QStringList() << FieldMessage("Summ1");
    // All four sums are written before the discount value is parsed.
    QTest::newRow("Belarusian discount") << "btnCloseCheckBel"
                                         << "edtDiscountValue"
                                         << "?" << Summs1To4() << FieldMessage("DiscountValue");
    // The extended close rejects the too-long discount percent before writing even its sums.
    QTest::newRow("discount percent too long")
        << "btnCloseCheckEx"
        << "edtDiscountOnCheck" << tooLong << QStringList() << R("Некорректное значение в поле \"Скидка на чек\"");
    // The excise command fails at Price, after its first three writes.
    QTest::newRow("excise price") << "btnExciseOperation"
                                  << "edtPrice"
                                  << "1.2.3" << QStringList{"OperationType=0", "ExciseCode=1", "Department=1"}
                                  << FieldMessage("Price");
}

void TestLegacyPages::badInputStopsBeforeMethod()
{
    QFETCH(QString, button);
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QStringList, log);
    QFETCH(QString, message);
    auto *edit = Child<QLineEdit>(FReceipt.get(), qPrintable(field));
    // QLineEdit truncates setText to maxLength, so the limit is raised first to let the full bad
    // text in.
    edit->setMaxLength(32767);
    edit->setText(text);
    Click(FReceipt.get(), qPrintable(button));
    COMPARE_CALLS(Rec().log(), log);
    // Exactly one report is raised, with the row's text.
    QCOMPARE(FReports, QStringList{message});
    // The buttons are back after the error.
    QVERIFY(Child<QPushButton>(FReceipt.get(), qPrintable(button))->isEnabled());
}

void TestLegacyPages::extendedCloseTakesDialogSums()
{
    TfmExPayments2 dialog;
    // The receipt page is pointed at this local dialog and cleared again before the dialog goes
    // out of scope.
    SetExPayments2Dialog(&dialog);
    // A group space and a decimal comma are both accepted. 1234.565 rounds half up to 1234.57,
    // which is logged as Summ5=1234.5700.
    Child<QLineEdit>(&dialog, "edtSumm5")->setText(QStringLiteral("1 234,565"));
    // The dialog's last field, edtSumm17, holds sum 16, so this text becomes Summ16.
    Child<QLineEdit>(&dialog, "edtSumm17")->setText(QStringLiteral("16.16"));
    // Only what the dialog accepted counts: a text typed after "OK" does
    // not.
    Click(&dialog, "btnOK");
    // The dialog was already accepted when this text was typed, so Summ6 stays 0.0000.
    Child<QLineEdit>(&dialog, "edtSumm6")->setText(QStringLiteral("6"));
    // Summ2 comes from the receipt page's own field, not from the dialog.
    Child<QLineEdit>(FReceipt.get(), "edtSumm2")->setText(QStringLiteral("2"));
    Click(FReceipt.get(), "btnCloseCheckEx");
    SetExPayments2Dialog(nullptr);

    // The log is searched with contains() rather than compared in full, so only these four writes
    // are checked.
    const QStringList log = Rec().log();
    QVERIFY(log.contains(QStringLiteral("Summ2=2.0000")));
    QVERIFY(log.contains(QStringLiteral("Summ5=1234.5700")));
    QVERIFY(log.contains(QStringLiteral("Summ6=0.0000")));
    QVERIFY(log.contains(QStringLiteral("Summ16=16.1600")));
    // ExSumm keeps the accepted values in raw units: 1234.57 × 10000 = 12345700.
    QCOMPARE(FReceipt->ExSumm(5), TCurrency::fromRaw(12345700));
    QCOMPARE(FReceipt->ExSumm(16), TCurrency::fromRaw(161600));
}

void TestLegacyPages::correctionCaptions_data()
{
    // modelIndex and value are what the device reports, and readCode is the result of
    // ReadModelParamValue. The last two columns are the captions expected on the storno and cancel
    // buttons.
    QTest::addColumn<int>("modelIndex");
    QTest::addColumn<int>("readCode");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("storno");
    QTest::addColumn<QString>("cancel");

    // A parameter value of 3 gives the correction captions.
    QTest::newRow("parameter 31 is 3") << 5 << 0 << QVariant(3) << R("Коррекция") << R("Отменить чек");
    // The text "3" counts the same as the integer 3.
    QTest::newRow("parameter 31 as text")
        << 5 << 0 << QVariant(QStringLiteral("3")) << R("Коррекция") << R("Отменить чек");
    // Any other value puts the plain captions back in place of the correction ones set first.
    QTest::newRow("other value restores") << 5 << 0 << QVariant(1) << R("Сторно") << R("Аннулировать");
    // When the read fails, the value is ignored and the captions from the previous update stay.
    QTest::newRow("failed read keeps") << 5 << 2 << QVariant(1) << R("Коррекция") << R("Отменить чек");
    // With model index 0 the parameter is never read, as the empty log of this row shows, so the
    // captions stay.
    QTest::newRow("model index 0 keeps") << 0 << 0 << QVariant(1) << R("Коррекция") << R("Отменить чек");
}

void TestLegacyPages::correctionCaptions()
{
    QFETCH(int, modelIndex);
    QFETCH(int, readCode);
    QFETCH(QVariant, value);
    QFETCH(QString, storno);
    QFETCH(QString, cancel);
    // First a device of the correction kind...
    Rec().preset(TarvoMember::ModelIndex, 5);
    Rec().setOutput(TarvoMember::ReadModelParamValue, TarvoMember::ModelParamValue, 3);
    FReceipt->UpdatePage();
    QCOMPARE(Child<QPushButton>(FReceipt.get(), "btnStornoDiscount")->text(), R("Коррекция скидки"));
    // ...then the device of the case.
    TRecordingDriver &rec = FFixture->Restart();
    rec.preset(TarvoMember::ModelIndex, modelIndex);
    rec.setResult(TarvoMember::ReadModelParamValue, readCode);
    rec.setOutput(TarvoMember::ReadModelParamValue, TarvoMember::ModelParamValue, value);
    FReceipt->UpdatePage();
    QCOMPARE(Child<QPushButton>(FReceipt.get(), "btnStorno")->text(), storno);
    QCOMPARE(Child<QPushButton>(FReceipt.get(), "btnCancelCheck")->text(), cancel);
    // A read writes parameter number 31 and then calls ReadModelParamValue.
    const QStringList read = {"ModelParamNumber=31", "ReadModelParamValue()"};
    COMPARE_CALLS(rec.log(), modelIndex != 0 ? read : QStringList());
    // The buttons still call the storno methods.
    rec.clearLog();
    Click(FReceipt.get(), "btnStorno");
    // Only the last call is checked, so any writes before Storno() do not matter here.
    QCOMPARE(rec.calls().last(), QStringLiteral("Storno()"));
}

void TestLegacyPages::paymentDialogs_data()
{
    // When second is true the dialog is TfmExPayments2, with sums 5 to 16; otherwise it is
    // TfmExPayments, with sums 3 to 13. Field names the edit, number names its sum.
    QTest::addColumn<bool>("second");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("label");

    QTest::newRow("sums 5 to 16, first") << true << "edtSumm5" << 5 << R("Сумма 5:");
    QTest::newRow("sums 5 to 16, sum 15") << true << "edtSumm15" << 15 << R("Сумма 15:");
    // The field's name and its sum's number differ here: edtSumm17 is sum 16.
    QTest::newRow("sums 5 to 16, the last field") << true << "edtSumm17" << 16 << R("Сумма 16:");
    QTest::newRow("sums 3 to 13, first") << false << "edtSumm3" << 3 << R("Сумма 3:");
    QTest::newRow("sums 3 to 13, last") << false << "edtSumm13" << 13 << R("Сумма 13:");
}

void TestLegacyPages::paymentDialogs()
{
    QFETCH(bool, second);
    QFETCH(QString, field);
    QFETCH(int, number);
    QFETCH(QString, label);
    // Both dialogs are held as TExPaymentsForm, so Summ, Field, First and Last come from that
    // shared base.
    std::unique_ptr<TExPaymentsForm> dialog;
    if (second)
        dialog = std::make_unique<TfmExPayments2>();
    else
        dialog = std::make_unique<TfmExPayments>();
    QCOMPARE(dialog->windowTitle(), R("Доп. типы оплаты"));
    // There is one edit per sum: 16 − 5 + 1 = 12 and 13 − 3 + 1 = 11.
    QCOMPARE(dialog->findChildren<QLineEdit *>().size(), second ? 12 : 11);
    auto *edit = Child<QLineEdit>(dialog.get(), qPrintable(field));
    QCOMPARE(edit->text(), QStringLiteral("0"));
    QCOMPARE(edit->maxLength(), 16);
    bool labelled = false;
    // A label counts only if it is this edit's buddy and carries the expected text.
    for (QLabel *l : dialog->findChildren<QLabel *>())
        labelled = labelled || (l->buddy() == edit && l->text() == label);
    QVERIFY(labelled);

    // "OK" takes every field, each into its own sum.
    edit->setText(QStringLiteral("12.345"));
    // The dialog must be shown and active for OK to hide it. The isVisible checks below rely on
    // that.
    QVERIFY(ShowActive(dialog.get()));
    Click(dialog.get(), "btnOK");
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->Summ(number), TCurrency::fromRaw(123500));
    // The sum at the other end of the range stays empty: Last if this field is First, otherwise
    // First.
    QCOMPARE(dialog->Summ(number == dialog->First() ? dialog->Last() : dialog->First()), TCurrency());

    // A field that is no amount: the message names it, the dialog stays
    // open and every sum keeps its last accepted value.
    dialog->Field(dialog->First())->setText(QStringLiteral("1"));
    edit->setText(QStringLiteral("abc"));
    QVERIFY(ShowActive(dialog.get()));
    Click(dialog.get(), "btnOK");
    QVERIFY(dialog->isVisible());
    // The message names the sum, not the field. The last row reports "Summ16" for edtSumm17.
    QCOMPARE(FReports, QStringList{FieldMessage(qPrintable(QStringLiteral("Summ%1").arg(number)))});
    QCOMPARE(dialog->Summ(number), TCurrency::fromRaw(123500));
    if (number != dialog->First())
        QCOMPARE(dialog->Summ(dialog->First()), TCurrency());
    // Closing another way keeps them too.
    dialog->reject();
    QCOMPARE(dialog->Summ(number), TCurrency::fromRaw(123500));
}

void TestLegacyPages::paymentDialogKeepsTexts()
{
    {
        // The second argument true makes the dialog restore its field texts at start, and its
        // texts are in the settings once it is gone.
        TfmExPayments2 dialog(nullptr, true);
        Child<QLineEdit>(&dialog, "edtSumm17")->setText(QStringLiteral("17,5"));
        // An unparsable text is saved as typed as well.
        Child<QLineEdit>(&dialog, "edtSumm9")->setText(QStringLiteral("bad"));
        // The other dialog saves under its own name, so the two sets of texts do not mix.
        TfmExPayments other(nullptr, true);
        Child<QLineEdit>(&other, "edtSumm3")->setText(QStringLiteral("3"));
    }
    {
        // The key is read only after both dialogs have been destroyed. Entries are named by the
        // dialog's name and the field's name.
        TParamsKey key;
        // The text is kept as typed, comma and all, not as the parsed amount.
        QCOMPARE(key.value(QStringLiteral("fmExPayments2.edtSumm17")).toString(), QStringLiteral("17,5"));
        QCOMPARE(key.value(QStringLiteral("fmExPayments.edtSumm3")).toString(), QStringLiteral("3"));
    }
    // The next start restores the texts and parses them; a saved text that
    // is no amount leaves its sum 0 instead of stopping the start.
    TfmExPayments2 dialog(nullptr, true);
    QCOMPARE(Child<QLineEdit>(&dialog, "edtSumm17")->text(), QStringLiteral("17,5"));
    // "17,5" from edtSumm17 parses to 17.5, which is raw 175000 in sum 16.
    QCOMPARE(dialog.Summ(16), TCurrency::fromRaw(175000));
    QCOMPARE(dialog.Summ(9), TCurrency());
    // A saved text that fails to parse at start raises no report.
    QVERIFY(FReports.isEmpty());
    TfmExPayments other;
    QCOMPARE(Child<QLineEdit>(&other, "edtSumm3")->text(), QStringLiteral("0")); // not kept: not asked to
}

void TestLegacyPages::reports_data()
{
    // Each report button calls one method and writes nothing before it.
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("method");

    QTest::newRow("close shift") << "btnPrintReportWithCleaning"
                                 << "PrintReportWithCleaning";
    QTest::newRow("X report") << "btnPrintReportWithoutCleaning"
                              << "PrintReportWithoutCleaning";
    QTest::newRow("Z into buffer") << "btnPrintZReportInBuffer"
                                   << "PrintZReportInBuffer";
    QTest::newRow("Z from buffer") << "btnPrintZReportFromBuffer"
                                   << "PrintZReportFromBuffer";
    QTest::newRow("departments") << "btnPrintDepartmentReport"
                                 << "PrintDepartmentReport";
    QTest::newRow("taxes") << "btnPrintTaxReport"
                           << "PrintTaxReport";
    QTest::newRow("cashiers") << "btnPrintCashierReport"
                              << "PrintCashierReport";
    QTest::newRow("hourly") << "btnPrintHourlyReport"
                            << "PrintHourlyReport";
    QTest::newRow("wares") << "btnPrintWareReport"
                           << "PrintWareReport";
    QTest::newRow("operation registers") << "btnPrintOperationReg"
                                         << "PrintOperationReg";
}

void TestLegacyPages::reports()
{
    QFETCH(QString, button);
    QFETCH(QString, method);
    TfmReports page;
    // The memo is preset so that the check below shows it was cleared.
    Child<QPlainTextEdit>(&page, "memResult")->setPlainText(QStringLiteral("old"));
    // Every row's method returns 2, yet no error report is expected.
    Rec().setResult(Member(method), 2);
    Click(&page, qPrintable(button));
    // The log must hold the single method call and no property writes.
    COMPARE_CALLS(Rec().log(), QStringList{method + QStringLiteral("()")});
    QVERIFY(Child<QPlainTextEdit>(&page, "memResult")->toPlainText().isEmpty());
    QVERIFY(FReports.isEmpty());
}

void TestLegacyPages::openSessionKeyUpdate_data()
{
    // model is the parameter value read after opening the shift. keysCode and keysStatus are
    // outputs of GetShortECRStatus, and memo holds the expected lines of the result memo.
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("openCode");
    QTest::addColumn<int>("keysCode");
    QTest::addColumn<int>("keysStatus");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QStringList>("memo");

    // After a successful open, the model parameter is read, and for the value 254 the short status
    // is read as well.
    const QStringList full = {"OpenSession()", "ReadModelParamValue()", "GetShortECRStatus()"};
    const QString heading = R(" Состояние обновления ключей:");
    // The status is given as 3 << 2, that is 12, and the expected line reports 3 keys updated.
    QTest::newRow("model 254, keys updated")
        << 254 << 0 << 0 << (3 << 2) << full << QStringList{heading, R(" ОБНОВЛЕНО КЛЮЧЕЙ: 3, ОШИБОК НЕТ")};
    // Result code 255 adds a failure note after the no-link line.
    QTest::newRow("model 254, no link, failure note")
        << 254 << 0 << 255 << 1 << full
        << QStringList{heading, R(" НЕТ СВЯЗИ"), R("Обновление ключей проверки не выполнено.")};
    QTest::newRow("model 254, nothing to update")
        << 254 << 0 << 254 << 0 << full << QStringList{heading, R(" Обновление не требуется")};
    // For any other value, GetShortECRStatus is never called and the memo stays empty.
    QTest::newRow("other model: memo empty")
        << 19 << 0 << 0 << 0 << QStringList{"OpenSession()", "ReadModelParamValue()"} << QStringList();
    // A failed open stops the command before any read.
    QTest::newRow("failed open: nothing more") << 254 << 2 << 0 << 0 << QStringList{"OpenSession()"} << QStringList();
}

void TestLegacyPages::openSessionKeyUpdate()
{
    QFETCH(int, model);
    QFETCH(int, openCode);
    QFETCH(int, keysCode);
    QFETCH(int, keysStatus);
    QFETCH(QStringList, calls);
    QFETCH(QStringList, memo);
    TfmReports page;
    Rec().setResult(TarvoMember::OpenSession, openCode);
    // The model value comes from the ModelParamValue output of ReadModelParamValue.
    Rec().setOutput(TarvoMember::ReadModelParamValue, TarvoMember::ModelParamValue, model);
    Rec().setOutput(TarvoMember::GetShortECRStatus, TarvoMember::UpdateKeysResultCode, keysCode);
    Rec().setOutput(TarvoMember::GetShortECRStatus, TarvoMember::UpdateKeysStatus, keysStatus);
    Click(&page, "btnOpenSession");
    // The expected lists hold only method calls, so they are compared against calls().
    COMPARE_CALLS(Rec().calls(), calls);
    const QString text = Child<QPlainTextEdit>(&page, "memResult")->toPlainText();
    // Splitting an empty QString gives one empty string, so an empty memo is mapped to an empty
    // list first.
    QCOMPARE(text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n')), memo);
}

void TestLegacyPages::calculationStateReport()
{
    TfmReports page;
    auto *memo = Child<QPlainTextEdit>(&page, "memResult");
    Rec().setOutput(TarvoMember::FNBuildCalculationStateReport, TarvoMember::DocumentNumber, 17);
    // Fiscal signs are 32-bit unsigned: above 2147483647 they stay positive.
    Rec().setOutput(TarvoMember::FNBuildCalculationStateReport, TarvoMember::FiscalSign, int(3000000000u));
    Rec().setOutput(TarvoMember::FNBuildCalculationStateReport, TarvoMember::DocumentCount, 4);
    Rec().setOutput(TarvoMember::FNBuildCalculationStateReport, TarvoMember::Date, QDate(2026, 3, 5));
    Rec().setOutput(TarvoMember::FNBuildCalculationStateReport, TarvoMember::Time, QTime(14, 7));
    Click(&page, "btnBuildCalculationStateReport");
    // There are four lines, in this order, each built with ReportLine. The date line uses
    // FNDateTimeToStr, so it follows that helper's format.
    const QStringList expected = {
        ReportLine(R("Номер ФД"), QStringLiteral("17")),
        ReportLine(R("Фискальный признак"), QStringLiteral("3000000000")),
        ReportLine(R("Кол-во неподтвержденных документов"), QStringLiteral("4")),
        ReportLine(R("Дата первого неподтвержденного документа"), FNDateTimeToStr(QDate(2026, 3, 5), QTime(14, 7))),
    };
    QCOMPARE(memo->toPlainText().split(QLatin1Char('\n')), expected);

    // A failed report leaves the memo empty.
    Rec().setResult(TarvoMember::FNBuildCalculationStateReport, 1);
    Click(&page, "btnBuildCalculationStateReport");
    QVERIFY(memo->toPlainText().isEmpty());
}

void TestLegacyPages::testReceipt_data()
{
    // mode is the ECRMode that GetECRStatus reports. saleCodes is queued for Sale in turn,
    // closeCode is returned by CloseCheck, and resultCode is what the page must report at the end.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<int>>("saleCodes");
    QTest::addColumn<int>("closeCode");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<int>("resultCode");

    // Each sale begins with WaitForPrinting() and then writes a 0.01 price, a 0.001 quantity,
    // department 1, four zero taxes and its text. The rows append Sale() because it may be
    // repeated.
    const QStringList sale1 = {"WaitForPrinting()",
                               "Price=0.0100",
                               "Quantity=0.001",
                               "Department=1",
                               "Tax1=0",
                               "Tax2=0",
                               "Tax3=0",
                               "Tax4=0",
                               R("StringForPrinting=Продажа № 1")};
    // After each sale, one line (seLineCount is 1) is printed on the receipt ribbon only.
    const QStringList lines1 = {"UseJournalRibbon=false", "UseReceiptRibbon=true",
                                R("StringForPrinting=Продажа № 1, строка 1"), "PrintString()"};
    QStringList sale2 = sale1;
    // The second sale differs from the first only in its text.
    sale2.last() = R("StringForPrinting=Продажа № 2");
    QStringList lines2 = lines1;
    // Index 2 is the StringForPrinting entry of the line block.
    lines2[2] = R("StringForPrinting=Продажа № 2, строка 1");
    // The close writes a zero Summ1 and an empty print string.
    const QStringList close = {"Summ1=0.0000", "StringForPrinting=", "CloseCheck()"};
    // The port is locked before the status is read, and every row ends with UnlockPort().
    const QStringList start = {"LockPort()", "GetECRStatus()"};

    QTest::newRow("two sales, one line each")
        << 2 << QList<int>() << 0
        << start + sale1 + QStringList{"Sale()"} + lines1 + sale2 + QStringList{"Sale()"} + lines2 + close +
               QStringList{"UnlockPort()"}
        << 0;
    // Mode 8 makes the run cancel the open document first. Codes 80, 80 repeat Sale() until it
    // returns something else; only the call is repeated, not its writes.
    QTest::newRow("an open document is cancelled; busy sale repeated")
        << 8 << QList<int>{80, 80} << 0
        << start + QStringList{"SysAdminCancelCheck()"} + sale1 + QStringList{"Sale()", "Sale()", "Sale()"} + lines1 +
               sale2 + QStringList{"Sale()"} + lines2 + close + QStringList{"UnlockPort()"}
        << 0;
    // The second sale returns 69, so the run skips its lines and the close, unlocks the port and
    // reports 69.
    QTest::newRow("failed sale: unlocked, its code kept")
        << 2 << QList<int>{0, 69} << 0
        << start + sale1 + QStringList{"Sale()"} + lines1 + sale2 + QStringList{"Sale()", "UnlockPort()"} << 69;
    // A failing close still unlocks the port, and its 78 becomes the run's result.
    QTest::newRow("failed close") << 2 << QList<int>() << 78
                                  << start + sale1 + QStringList{"Sale()"} + lines1 + sale2 + QStringList{"Sale()"} +
                                         lines2 + close + QStringList{"UnlockPort()"}
                                  << 78;
}

void TestLegacyPages::testReceipt()
{
    QFETCH(int, mode);
    QFETCH(QList<int>, saleCodes);
    QFETCH(int, closeCode);
    QFETCH(QStringList, log);
    QFETCH(int, resultCode);
    TfmTestReceipt page;
    // Two sales of one line each match the expected logs of the data rows.
    Child<QSpinBox>(&page, "seSaleCount")->setValue(2);
    Child<QSpinBox>(&page, "seLineCount")->setValue(1);
    Rec().setOutput(TarvoMember::GetECRStatus, TarvoMember::ECRMode, mode);
    Rec().queueResults(TarvoMember::Sale, saleCodes);
    Rec().setResult(TarvoMember::CloseCheck, closeCode);
    // QSignalSpy::wait only sees an emission made after it starts, so the run has to end after
    // Click returns, not inside it.
    QSignalSpy ended(&page, &TfmTestReceipt::RunEnded);
    Click(&page, "btnTestReceipt");
    QVERIFY(ended.wait(5000));
    COMPARE_CALLS(Rec().log(), log);
    // The failing code is the page's to show: the driver's ResultCode is
    // never written (a component may hold it read-only).
    QCOMPARE(page.CommandResult().Code, resultCode);
    // A failing run is described as "Ошибка" plus its code, for example "Ошибка 69". A result of 0
    // gives "Ошибок нет".
    QCOMPARE(page.CommandResult().Description,
             resultCode ? QStringLiteral("Ошибка %1").arg(resultCode) : R("Ошибок нет"));
    // Once the run ends, start is enabled again and Stop is not.
    QVERIFY(Child<QPushButton>(&page, "btnTestReceipt")->isEnabled());
    QVERIFY(!Child<QPushButton>(&page, "btnStop")->isEnabled());
    QVERIFY(FReports.isEmpty());
}

// A device that stays busy: the sale is repeated (the window stays live
// meanwhile) until "Прервать", or closing the page, ends the run; the port
// is unlocked and the busy code is what the run ended with.
void TestLegacyPages::testReceiptBusyEndsOnStop_data()
{
    // When close is true the run is ended by closing the page; otherwise it is ended with the Stop
    // button.
    QTest::addColumn<bool>("close");
    QTest::newRow("Прервать") << false;
    QTest::newRow("page closed") << true;
}

void TestLegacyPages::testReceiptBusyEndsOnStop()
{
    QFETCH(bool, close);
    TfmTestReceipt page;
    // The counter is shared with the callback through a shared_ptr copy and is atomic, so the test
    // can read it while the run keeps invoking Sale.
    auto sales = std::make_shared<std::atomic<int>>(0);
    // Every Sale returns 80, so without Stop or a close the run repeats the sale without end.
    Rec().onCall(TarvoMember::Sale, [sales](TRecordingDriver &) {
        ++*sales;
        return 80;
    });
    QSignalSpy ended(&page, &TfmTestReceipt::RunEnded);
    Click(&page, "btnTestReceipt");
    // Right after the click the run is still going: start is disabled and Stop is enabled.
    QVERIFY(page.Running());
    QVERIFY(!Child<QPushButton>(&page, "btnTestReceipt")->isEnabled());
    QVERIFY(Child<QPushButton>(&page, "btnStop")->isEnabled());
    // QTRY_VERIFY keeps the event loop turning until more than 20 sales have been made, which
    // shows the window stays live while the sale repeats.
    QTRY_VERIFY(*sales > 20);
    // No RunEnded yet: the repeats alone never end the run.
    QVERIFY(ended.isEmpty());
    if (close)
        page.close();
    else
        Click(&page, "btnStop");
    QVERIFY(ended.wait(5000));
    QVERIFY(!page.Running());
    // The run still unlocks the port last and never reaches CloseCheck. The busy code 80 is the
    // result it ends with.
    QCOMPARE(Rec().calls().last(), QStringLiteral("UnlockPort()"));
    QCOMPARE(Rec().callCount(TarvoMember::CloseCheck), 0);
    QCOMPARE(page.CommandResult().Code, 80);
    QVERIFY(Child<QPushButton>(&page, "btnTestReceipt")->isEnabled());
    QVERIFY(FReports.isEmpty());
}

QTEST_MAIN(TestLegacyPages)
#include "tst_legacy_pages.moc"
