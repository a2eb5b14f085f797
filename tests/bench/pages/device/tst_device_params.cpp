// The device parameter pages against the recording driver: the table page's
// field block (unsigned ranges and values) and its writes, the register
// reading loops with their stop and error lines and the 32-bit totals of the
// operation register pairs, the single register page and the non-clearable
// sums.

#include "PageTestSupport.h"

#include "bench/pages/device/fmuCashTotalizer.h"
#include "bench/pages/device/fmuNonClearableSumm.h"
#include "bench/pages/device/fmuPrintCheckAttributeParams.h"
#include "bench/pages/device/fmuTable.h"
#include "bench/pages/device/fmuTotalizers.h"
#include "bench/pages/device/fmuWorkTotalizer.h"
#include "common/ErrorReport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

using M = TarvoMember;

// Drives the device parameter pages (table fields, cash and operation register loops, single
// registers, non-clearable sums and the print attribute bits) against a recording driver,
// scripting its answers per method with setOutput, setResult, onCall and queueResults. Each test
// builds a fresh page, presses its named buttons with Click and compares the driver's log or calls
// with the memo lines and edits that result. init clears the error reports and restarts the
// fixture before every test, so no output, script or log carries over. CashRule is the rule under
// the cash register header: a space and 54 dashes.
const QString CashRule = QStringLiteral(" ") + QString(54, QLatin1Char('-'));

// A register line as the pages print it: number right-aligned in three places, a dot, the name
// padded to width, then " : " and the value; e.g. Line(9, "R9", 50, "0") gives "   9.R9" with the
// name padded to 50 characters, then " : 0".
QString Line(int number, const QString &name, int width, const QString &value)
{
    return QStringLiteral(" %1.%2 : %3").arg(number, 3).arg(name.leftJustified(width), value);
}

} // namespace

// Qt test class run by QTEST_MAIN: initTestCase once, then init and cleanup around every test
// slot, with each _data slot supplying the rows its test reads through QFETCH.
class TestDeviceParams : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void tableFieldBlock_data();
    void tableFieldBlock();
    void tableStructure();
    void tableWriteSendsTheText_data();
    void tableWriteSendsTheText();
    void tableInitAsksFirst_data();
    void tableInitAsksFirst();
    void cashLoopErrorAtFirstRegister();
    void extendedLoopCountsAndStop();
    void operationPairTotals_data();
    void operationPairTotals();
    void operationLoopEnds_data();
    void operationLoopEnds();
    void singleRegister_data();
    void singleRegister();
    void nonClearableSums();
    void nonClearableExtended_data();
    void nonClearableExtended();
    void nonClearableAllTypes();
    void printAttributesRead();
    void printAttributesWrite();

private:
    // Looked up on each use rather than kept, because init restarts the fixture before every test.
    TRecordingDriver &Rec() { return FFixture->Recorder(); }
    void ScriptFN(bool withFN);

    // Built once in initTestCase; the lambda given to it presets PointPosition to true, so amounts
    // are shown with two decimals.
    std::unique_ptr<TRecordingDriverFixture> FFixture;
    QStringList FReports;
    // Collects the error reports of each test into FReports, which init empties.
    TErrorReports FReportHook{&FReports}; // every test's error reports
};

void TestDeviceParams::initTestCase()
{
    // Russian locale, so amounts come out with a decimal comma, as every expected string such as
    // "1,50" assumes.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    FFixture = std::make_unique<TRecordingDriverFixture>(
        [](TRecordingDriver &d) { d.preset(TarvoMember::PointPosition, true); });
}

void TestDeviceParams::init()
{
    FReports.clear();
    FFixture->Restart();
}

void TestDeviceParams::cleanup() { FreeDriver(); }

void TestDeviceParams::ScriptFN(bool withFN)
{
    // Answers model parameter 71 (FN present) with withFN and every other parameter with false;
    // KeepCode leaves the call's result code as the recorder would give it.
    Rec().onCall(M::ReadModelParamValue, [withFN](TRecordingDriver &d) {
        d.preset(M::ModelParamValue, d.GetProperty(M::ModelParamNumber).toInt() == 71 ? withFN : false);
        return TRecordingDriver::KeepCode;
    });
}

void TestDeviceParams::tableFieldBlock_data()
{
    QTest::addColumn<bool>("isString");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QStringList>("block");
    QTest::addColumn<QString>("shown");
    // -1 as a number read back as unsigned 32 bits: 0xFFFFFFFF, shown as 4294967295.
    QTest::newRow("number -1 is unsigned")
        << false << QVariant(-1)
        << QStringList{R("Название поля: Маска"), R("Тип поля: число"), R("Размер поля: 4"), R("Мин. значение: 0"),
                       R("Макс. значение: 4294967295")}
        << QStringLiteral("4294967295");
    // A string field's block has no range lines and its value is shown as read.
    QTest::newRow("string") << true << QVariant(R("Кассир"))
                            << QStringList{R("Название поля: Маска"), R("Тип поля: строка"), R("Размер поля: 4")}
                            << R("Кассир");
}

// ReadTable writes table, field and row in that order; the field block
// prints the range and a number's value as unsigned 32-bit numbers.
void TestDeviceParams::tableFieldBlock()
{
    QFETCH(bool, isString);
    QFETCH(QVariant, value);
    QFETCH(QStringList, block);
    QFETCH(QString, shown);
    TfmTable page;
    Child<QSpinBox>(&page, "seTableNumber")->setValue(18);
    Child<QSpinBox>(&page, "seRowNumber")->setValue(1);
    Child<QSpinBox>(&page, "seFieldNumber")->setValue(22);
    Rec().setOutput(M::ReadTable, M::FieldName, R("Маска"));
    Rec().setOutput(M::ReadTable, M::FieldType, isString);
    Rec().setOutput(M::ReadTable, M::FieldSize, 4);
    Rec().setOutput(M::ReadTable, M::MINValueOfField, 0);
    // MAX -1 is why the number row expects "Макс. значение: 4294967295".
    Rec().setOutput(M::ReadTable, M::MAXValueOfField, -1);
    Rec().setOutput(M::ReadTable, isString ? M::ValueOfFieldString : M::ValueOfFieldInteger, value);
    Click(&page, "btnReadTable");
    // Field is written before row, although the page's spin boxes are set in the order table, row,
    // field.
    COMPARE_CALLS(Rec().log(), (QStringList{"TableNumber=18", "FieldNumber=22", "RowNumber=1", "ReadTable()"}));
    QCOMPARE(MemoLines(&page), block);
    QCOMPARE(Child<QLineEdit>(&page, "edtValue")->text(), shown);
}

void TestDeviceParams::tableStructure()
{
    TfmTable page;
    Child<QSpinBox>(&page, "seTableNumber")->setValue(18);
    Rec().setOutput(M::GetTableStruct, M::TableName, R("Параметры ФН"));
    Rec().setOutput(M::GetTableStruct, M::RowNumber, 1);
    Rec().setOutput(M::GetTableStruct, M::FieldNumber, 22);
    Click(&page, "btnGetTableStruct");
    // The number goes to the driver as typed: no renumbering.
    COMPARE_CALLS(Rec().log(), (QStringList{"TableNumber=18", "GetTableStruct()"}));
    QCOMPARE(MemoLines(&page),
             (QStringList{R("Название таблицы: Параметры ФН"), R("Количество рядов: 1"), R("Количество полей: 22")}));
}

void TestDeviceParams::tableWriteSendsTheText_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("memo");
    QTest::addColumn<QString>("shown");
    // Refused with -22: no structure in the memo and the edit keeps "abc".
    QTest::newRow("refused") << -22 << QStringList() << QStringLiteral("abc");
    // Written: the structure lines appear and the edit shows 7 from ValueOfFieldInteger; the
    // minimum 0 is never set, so it is the recorder's default.
    QTest::newRow("written") << 0 << QStringList{R("Структура поля:"),  R("    Название поля: Номер"),
                                                 R("Тип поля: число"),  R("    Размер поля: 1"),
                                                 R("Мин. значение: 0"), R("Макс. значение: 255")}
                             << QStringLiteral("7");
}

// Number fields get the text too; the driver converts or refuses it, and a
// refusal leaves the memo empty and the value as typed.
void TestDeviceParams::tableWriteSendsTheText()
{
    QFETCH(int, code);
    QFETCH(QStringList, memo);
    QFETCH(QString, shown);
    TfmTable page;
    Child<QLineEdit>(&page, "edtValue")->setText(QStringLiteral("abc"));
    Rec().setResult(M::WriteTable, code);
    Rec().setOutput(M::WriteTable, M::FieldName, R("Номер"));
    Rec().setOutput(M::WriteTable, M::FieldType, false);
    Rec().setOutput(M::WriteTable, M::FieldSize, 1);
    Rec().setOutput(M::WriteTable, M::MAXValueOfField, 255);
    Rec().setOutput(M::WriteTable, M::ValueOfFieldInteger, 7);
    Click(&page, "btnWriteTable");
    // Table, field and row are the page's defaults of 1; "abc" goes as ValueOfFieldString even
    // though the field is a number.
    COMPARE_CALLS(Rec().log(), (QStringList{"TableNumber=1", "FieldNumber=1", "RowNumber=1", "ValueOfFieldString=abc",
                                            "WriteTable()"}));
    QCOMPARE(MemoLines(&page), memo);
    QCOMPARE(Child<QLineEdit>(&page, "edtValue")->text(), shown);
}

void TestDeviceParams::tableInitAsksFirst_data()
{
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("yes") << true << QStringList{"InitTable()"};
    QTest::newRow("no") << false << QStringList();
}

void TestDeviceParams::tableInitAsksFirst()
{
    QFETCH(bool, answer);
    QFETCH(QStringList, calls);
    TfmTable page;
    // Gives the confirmation box the scripted answer and records each question it was asked.
    TQuestionAnswerer answerer(answer);
    Click(&page, "btnInitTable");
    QCOMPARE(answerer.Asked.size(), 1);
    QCOMPARE(answerer.Asked[0].Title, R("Инициализировать таблицы"));
    QCOMPARE(answerer.Asked[0].Text, R("Вы уверены?"));
    // The default answer is no, so pressing Enter does not wipe the tables.
    QVERIFY(!answerer.Asked[0].DefaultAnswer); // Enter keeps the tables
    COMPARE_CALLS(Rec().calls(), calls);
}

void TestDeviceParams::cashLoopErrorAtFirstRegister()
{
    TfmCashTotalizer page;
    // 0x33 is 51, the code the memo shows; on cash registers it is an error at the very first
    // read, unlike operationLoopEnds, where 51 ends the loop quietly.
    Rec().setResult(M::GetCashReg, 0x33);
    Click(&page, "btnRead");
    QCOMPARE(MemoLines(&page), (QStringList{QString(), R(" ДЕНЕЖНЫЕ РЕГИСТРЫ:"), CashRule,
                                            R("<Прервано в результате ошибки: 51 Ошибка 51>")}));
    // After the error the loop is over: Read is enabled again and Stop is not.
    QVERIFY(Child<QPushButton>(&page, "btnRead")->isEnabled());
    QVERIFY(!Child<QPushButton>(&page, "btnStop")->isEnabled());
}

// The registers that count documents are whole numbers, the others amounts;
// "Прервать" pressed while the loop runs ends it with its line.
void TestDeviceParams::extendedLoopCountsAndStop()
{
    TfmCashTotalizer page;
    Rec().onCall(M::GetCashRegEx, [&page](TRecordingDriver &d) {
        const int n = d.GetProperty(M::RegisterNumber).toInt();
        d.preset(M::NameCashRegEx, QStringLiteral("R%1").arg(n));
        // Raw 30000 is shown as "3,00" for an amount register and as "3" for register 4228, which
        // counts documents.
        d.preset(M::ContentsOfCashRegister, QVariant::fromValue(TCurrency::fromRaw(30000)));
        if (n == 4231)
            QTimer::singleShot(0, Child<QPushButton>(&page, "btnStop"), &QPushButton::click);
        return 0;
    });
    Click(&page, "btnReadEx");
    const QStringList lines = MemoLines(&page);
    QCOMPARE(lines.at(1), R(" ДЕНЕЖНЫЕ РЕГИСТРЫ (К):"));
    QVERIFY(lines.contains(Line(4228, QStringLiteral("R4228"), 56, QStringLiteral("3"))));
    QVERIFY(lines.contains(Line(4231, QStringLiteral("R4231"), 56, QStringLiteral("3,00"))));
    QCOMPARE(lines.last(), R("<Прервано пользователем>"));
    // The full extended range 4096 to 4522 would take 427 calls; fewer proves Stop ended the loop
    // early.
    QVERIFY(Rec().callCount(M::GetCashRegEx) < 4522 - 4096 + 1);
    QVERIFY(!Child<QPushButton>(&page, "btnStop")->isEnabled());
}

void TestDeviceParams::operationPairTotals_data()
{
    QTest::addColumn<bool>("withFN");
    QTest::addColumn<int>("low");
    // The register pairs the page totals differ with and without FN; each row names the low
    // register.
    QTest::newRow("with FN 185/186") << true << 185;
    QTest::newRow("with FN 196/197") << true << 196;
    QTest::newRow("without FN 195/196") << false << 195;
    QTest::newRow("without FN 197/198") << false << 197;
}

// The pair's second line adds the total: high word x 65536 + low word.
void TestDeviceParams::operationPairTotals()
{
    QFETCH(bool, withFN);
    QFETCH(int, low);
    ScriptFN(withFN);
    TfmWorkTotalizer page;
    Rec().onCall(M::GetOperationReg, [low](TRecordingDriver &d) {
        const int n = d.GetProperty(M::RegisterNumber).toInt();
        d.preset(M::NameOperationReg, QStringLiteral("R%1").arg(n));
        // Low register 5, high register 2: total = 2 x 65536 + 5 = 131077.
        d.preset(M::ContentsOfOperationRegister, n == low ? 5 : n == low + 1 ? 2 : 0);
        // Registers 0 to 255 answer; 51 from 256 ends the loop, so there are three header lines
        // and 256 register lines, register n sitting at index 3 + n.
        return n < 256 ? 0 : 51;
    });
    Click(&page, "btnRead");
    const QStringList lines = MemoLines(&page);
    QCOMPARE(lines.size(), 3 + 256);
    QCOMPARE(lines.at(3 + low), Line(low, QStringLiteral("R%1").arg(low), 50, QStringLiteral("5")));
    QCOMPARE(lines.at(3 + low + 1),
             Line(low + 1, QStringLiteral("R%1").arg(low + 1), 50, QStringLiteral("2 (Total: 131077)")));
}

void TestDeviceParams::operationLoopEnds_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("last");
    QTest::newRow("51: no more registers") << 51 << Line(9, QStringLiteral("R9"), 50, QStringLiteral("0"));
    QTest::newRow("other code") << 0x50 << R("<Прервано в результате ошибки: 80 Ошибка 80>");
}

void TestDeviceParams::operationLoopEnds()
{
    QFETCH(int, code);
    QFETCH(QString, last);
    ScriptFN(true);
    TfmWorkTotalizer page;
    Rec().onCall(M::GetOperationReg, [code](TRecordingDriver &d) {
        const int n = d.GetProperty(M::RegisterNumber).toInt();
        d.preset(M::NameOperationReg, QStringLiteral("R%1").arg(n));
        d.preset(M::ContentsOfOperationRegister, 0);
        // Registers 0 to 9 answer, then the given code arrives at register 10.
        return n < 10 ? 0 : code;
    });
    Click(&page, "btnRead");
    // 51 ends after ten lines with no extra line; any other code (0x50 = 80) adds its error line.
    QCOMPARE(MemoLines(&page).size(), 3 + 10 + (code == 51 ? 0 : 1));
    QCOMPARE(MemoLines(&page).last(), last);
}

void TestDeviceParams::singleRegister_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("content");
    // Operation content 12 is expected as "12,00"; cash raw 15000 as "1,50".
    QTest::newRow("operation") << "btnOperationReg" << 0 << "OP" << R("12,00");
    QTest::newRow("cash") << "btnCashReg" << 0 << "CASH" << R("1,50");
    QTest::newRow("extended") << "btnCashRegEx" << 0 << "EX" << R("1,50");
    // A refused read empties both fields, replacing the "old" name set below.
    QTest::newRow("refused clears") << "btnCashReg" << 0x33 << ""
                                    << "";
}

void TestDeviceParams::singleRegister()
{
    QFETCH(QString, button);
    QFETCH(int, code);
    QFETCH(QString, name);
    QFETCH(QString, content);
    TfmTotalizers page;
    Child<QLineEdit>(&page, "edtRegName")->setText(QStringLiteral("old"));
    Child<QSpinBox>(&page, "seRegisterNumber")->setValue(241);
    for (const M method : {M::GetOperationReg, M::GetCashReg, M::GetCashRegEx})
        Rec().setResult(method, code);
    Rec().setOutput(M::GetOperationReg, M::NameOperationReg, QStringLiteral("OP"));
    Rec().setOutput(M::GetOperationReg, M::ContentsOfOperationRegister, 12);
    Rec().setOutput(M::GetCashReg, M::NameCashReg, QStringLiteral("CASH"));
    Rec().setOutput(M::GetCashRegEx, M::NameCashRegEx, QStringLiteral("EX"));
    for (const M method : {M::GetCashReg, M::GetCashRegEx})
        Rec().setOutput(method, M::ContentsOfCashRegister, QVariant::fromValue(TCurrency::fromRaw(15000)));
    Click(&page, button.toLatin1().constData());
    // The register number goes to the driver before whichever read the button makes.
    QCOMPARE(Rec().log().first(), QStringLiteral("RegisterNumber=241"));
    QCOMPARE(Child<QLineEdit>(&page, "edtRegName")->text(), name);
    QCOMPARE(Child<QLineEdit>(&page, "edtRegContent")->text(), content);
}

void TestDeviceParams::nonClearableSums()
{
    TfmNonClearableSumm page;
    const M sums[] = {M::Summ1, M::Summ2, M::Summ3, M::Summ4};
    // Raw amounts 12345, 24690, 37035, 49380 are rounded to two decimals: 1,23, 2,47, 3,70, 4,94.
    for (int k = 0; k < 4; ++k)
        Rec().setOutput(M::FNGetNonClearableSumm, sums[k], QVariant::fromValue(TCurrency::fromRaw((k + 1) * 12345)));
    Click(&page, "btnRead");
    // Amounts with the locale's separator (the test runs in Russian).
    QCOMPARE(MemoLines(&page), (QStringList{R("Приход: 1,23"), R("Возврат прихода: 2,47"), R("Расход: 3,70"),
                                            R("Возврат расхода: 4,94")}));
}

void TestDeviceParams::nonClearableExtended_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("lines");
    QStringList sale{R("Необн. суммы прихода:")};
    // Sum k holds k, its label padded to six characters; the total is 1 + ... + 16 = 136.
    for (int k = 1; k <= 16; ++k)
        sale << QStringLiteral("Summ%1").arg(k).leftJustified(6) + QStringLiteral(": %1,00").arg(k);
    sale << QString(25, QLatin1Char('-')) << QStringLiteral("Total : 136,00");
    QTest::newRow("sale: sixteen sums and the total") << 0 << sale;
    // Combo index 4 gives four labelled lines, though all sixteen sums are set.
    QTest::newRow("correction: four labelled sums")
        << 4
        << QStringList{R("Необн. суммы коррекции:"), R("Коррекция прихода         : 1,00"),
                       R("Коррекция возврата прихода: 2,00"), R("Коррекция расхода         : 3,00"),
                       R("Коррекция возврата расхода: 4,00")};
}

void TestDeviceParams::nonClearableExtended()
{
    QFETCH(int, index);
    QFETCH(QStringList, lines);
    TfmNonClearableSumm page;
    Child<QComboBox>(&page, "cbCheckType")->setCurrentIndex(index);
    const M sums[] = {M::Summ1, M::Summ2,  M::Summ3,  M::Summ4,  M::Summ5,  M::Summ6,  M::Summ7,  M::Summ8,
                      M::Summ9, M::Summ10, M::Summ11, M::Summ12, M::Summ13, M::Summ14, M::Summ15, M::Summ16};
    for (int k = 0; k < 16; ++k)
        Rec().setOutput(M::FNGetNonClearableSummEx, sums[k],
                        QVariant::fromValue(TCurrency::fromRaw(qint64(k + 1) * TCurrency::Scale)));
    Click(&page, "btnReadEx");
    // The check type sent is the combo index plus one.
    COMPARE_CALLS(Rec().log(),
                  (QStringList{QStringLiteral("CheckType=%1").arg(index + 1), "FNGetNonClearableSummEx()"}));
    QCOMPARE(MemoLines(&page), lines);
}

// Types 1 to 4 in turn, each closed by a rule; a failure leaves the memo empty.
void TestDeviceParams::nonClearableAllTypes()
{
    TfmNonClearableSumm page;
    Click(&page, "btnReadAllEx");
    COMPARE_CALLS(Rec().calls(), (QStringList{"FNGetNonClearableSummEx()", "FNGetNonClearableSummEx()",
                                              "FNGetNonClearableSummEx()", "FNGetNonClearableSummEx()"}));
    const QStringList lines = MemoLines(&page);
    // Each of the four types gives its header, 16 sums, a rule and the total, and one closing
    // rule: 4 x 20 = 80 lines.
    QCOMPARE(lines.size(), 4 * (1 + 16 + 2 + 1));
    QCOMPARE(lines.filter(R("Необн. суммы")),
             (QStringList{R("Необн. суммы прихода:"), R("Необн. суммы возврата прихода:"), R("Необн. суммы расхода:"),
                          R("Необн. суммы возврата расхода:")}));

    Rec().clearLog();
    // The third read fails with 0x30, so no fourth call is made and the memo is left empty.
    Rec().queueResults(M::FNGetNonClearableSummEx, {0, 0, 0x30});
    Click(&page, "btnReadAllEx");
    QCOMPARE(Rec().calls().size(), 3);
    QVERIFY(MemoLines(&page).isEmpty());
}

void TestDeviceParams::printAttributesRead()
{
    TfmPrintCheckAttributeParams page;
    // Bits 0, 10 and 18: 1 + 1024 + 262144 = 263169.
    Rec().setOutput(TarvoMember::ReadTable, TarvoMember::ValueOfFieldInteger, (1 << 0) | (1 << 10) | (1 << 18));
    auto *value = Child<QLineEdit>(&page, "edtValue");
    QSignalSpy changes(value, &QLineEdit::textChanged);
    Rec().clearLog();
    Click(&page, "btnRead");
    // This page sends row before table, unlike the table page.
    COMPARE_CALLS(Rec().log(), (QStringList{"RowNumber=1", "TableNumber=17", "FieldNumber=12", "ReadTable()"}));
    QCOMPARE(value->text(), QStringLiteral("263169"));
    // Only the read's own text change counts: ticking the boxes from the value does not rewrite
    // the edit.
    QCOMPARE(changes.count(), 1); // not rewritten by the boxes
    for (int bit = 0; bit <= 18; ++bit)
        QCOMPARE(Child<QCheckBox>(&page, qPrintable(QStringLiteral("chbBit%1").arg(bit)))->isChecked(),
                 bit == 0 || bit == 10 || bit == 18);
}

void TestDeviceParams::printAttributesWrite()
{
    TfmPrintCheckAttributeParams page;
    // Bit 1 alone gives 2; adding bit 17 (131072) then gives 131074.
    Click(&page, "chbBit1");
    QCOMPARE(Child<QLineEdit>(&page, "edtValue")->text(), QStringLiteral("2"));
    Click(&page, "chbBit17");
    QCOMPARE(Child<QLineEdit>(&page, "edtValue")->text(), QStringLiteral("131074"));
    Rec().clearLog();
    Click(&page, "btnWrite");
    // The write sends the value as a number, in the order table, row, field.
    COMPARE_CALLS(Rec().log(), (QStringList{"TableNumber=17", "RowNumber=1", "FieldNumber=12",
                                            "ValueOfFieldInteger=131074", "WriteTable()"}));
}

QTEST_MAIN(TestDeviceParams)
#include "tst_device_params.moc"
