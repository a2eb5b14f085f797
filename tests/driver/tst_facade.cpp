/*
 * Drives the TDriver facade against a recording driver and checks it through that driver's log.
 * The log shows each property write as "Name=value" and each call as "Name()", in order. Before
 * each operation, a test presets properties and sets a call's result code, output values, queued
 * codes or a callback. It then compares the log or the returned value. Failing result codes
 * surface as EAbort, and unusable values as EDriverError. init builds a fresh recorder and facade
 * for every test, so no log or setting carries over.
 */
#include "RecordingDriver.h"
#include "driver/TarvoComponent.h"
#include "driver/untDriver.h"

#include <QtTest>

// The facade's operations against the recording driver: the exact order of
// property writes and calls, and what each gives back.
class TestFacade : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void tableOperations_data();
    void tableOperations();
    void readTableDefReturnsDefaultOnFailure();
    void modelParameters();
    void printStringWidthRestoresPassword_data();
    void printStringWidthRestoresPassword();
    void printTextSplitsLines_data();
    void printTextSplitsLines();
    void printTextRetriesWhileBusy_data();
    void printTextRetriesWhileBusy();
    void amountToStr_data();
    void amountToStr();
    void tagOperations();
    void sendCommand();
    void creationFailureLeavesNoObject();

private:
    // The test keeps its own reference to the recorder it hands to the facade, so it can set
    // outputs and read the log.
    std::shared_ptr<TRecordingDriver> rec;
    std::unique_ptr<TDriver> drv;
};

void TestFacade::init()
{
    rec = std::make_shared<TRecordingDriver>();
    drv = std::make_unique<TDriver>(rec);
}

void TestFacade::cleanup()
{
    drv.reset();
    rec.reset();
}

// Reads of tables 18, 19 and 24 first read model parameter 72, 73 or 75 and use its answer, 14
// here, as the table number. Table 17 and every write keep the number as given. Reads set
// RowNumber before TableNumber, while a write sets TableNumber first.
void TestFacade::tableOperations_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("table");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("read int, plain table")
        << "int" << 17 << QStringList{"RowNumber=2", "TableNumber=17", "FieldNumber=3", "ReadTable()"};
    QTest::newRow("read int, FN table renumbered")
        << "int" << 18 << QStringList{"RowNumber=2",    "ModelParamNumber=72", "ReadModelParamValue()",
                                      "TableNumber=14", "FieldNumber=3",       "ReadTable()"};
    QTest::newRow("read str, OFD table renumbered")
        << "str" << 19 << QStringList{"RowNumber=2",    "ModelParamNumber=73", "ReadModelParamValue()",
                                      "TableNumber=14", "FieldNumber=3",       "ReadTable()"};
    QTest::newRow("read int, embedded devices table renumbered")
        << "int" << 24 << QStringList{"RowNumber=2",    "ModelParamNumber=75", "ReadModelParamValue()",
                                      "TableNumber=14", "FieldNumber=3",       "ReadTable()"};
    QTest::newRow("write int is never renumbered")
        << "write" << 18
        << QStringList{"TableNumber=18", "RowNumber=2", "FieldNumber=3", "ValueOfFieldInteger=7", "WriteTable()"};
}

void TestFacade::tableOperations()
{
    QFETCH(QString, operation);
    QFETCH(int, table);
    QFETCH(QStringList, expected);
    // Every model-parameter read answers 14, so each renumbered table is read as 14. ReadTable
    // answers 42 for integer fields and a fixed text for string fields.
    rec->setOutput(TarvoMember::ReadModelParamValue, TarvoMember::ModelParamValue, 14);
    rec->setOutput(TarvoMember::ReadTable, TarvoMember::ValueOfFieldInteger, 42);
    rec->setOutput(TarvoMember::ReadTable, TarvoMember::ValueOfFieldString, QStringLiteral("ООО Ромашка"));
    if (operation == QLatin1String("int"))
        QCOMPARE(drv->ReadTableInt(table, 2, 3), 42);
    else if (operation == QLatin1String("str"))
        QCOMPARE(drv->ReadTableStr(table, 2, 3), QStringLiteral("ООО Ромашка"));
    else
        drv->WriteTableInt(table, 2, 3, 7);
    COMPARE_CALLS(rec->log(), expected);

    // A failing call ends the operation with the silent abort.
    rec->setResult(operation == QLatin1String("write") ? TarvoMember::WriteTable : TarvoMember::ReadTable, 93);
    QVERIFY_THROWS_EXCEPTION(EAbort, operation == QLatin1String("write") ? drv->WriteTableInt(table, 2, 3, 7)
                                                                         : void(drv->ReadTableInt(table, 2, 3)));
}

// ReadTableDef turns a failing ReadTable into the given default, -1 here, instead of throwing.
void TestFacade::readTableDefReturnsDefaultOnFailure()
{
    rec->setOutput(TarvoMember::ReadTable, TarvoMember::ValueOfFieldInteger, 5);
    QCOMPARE(drv->ReadTableDef(18, 1, 4, -1), 5);
    rec->setResult(TarvoMember::ReadTable, 93);
    QCOMPARE(drv->ReadTableDef(18, 1, 4, -1), -1);
    // The table number goes out as given, with no model-parameter lookup.
    COMPARE_CALLS(rec->log(), (QStringList{"RowNumber=1", "TableNumber=18", "FieldNumber=4", "ReadTable()",
                                           "RowNumber=1", "TableNumber=18", "FieldNumber=4", "ReadTable()"}));
}

// The callback copies value into ModelParamValue before each ReadModelParamValue, so one handler
// serves every parameter. The text "45" becomes model ID 45 and makes IsModelType2 true, while 44
// does not. CapFN holds only for Boolean true. A text that is not a number raises EDriverError,
// while result code -1 raises EAbort.
void TestFacade::modelParameters()
{
    QVariant value;
    rec->onCall(TarvoMember::ReadModelParamValue, [&value](TRecordingDriver &d) {
        d.preset(TarvoMember::ModelParamValue, value);
        return TRecordingDriver::KeepCode;
    });
    value = QStringLiteral("45");
    QCOMPARE(drv->GetModelID(), 45);
    QVERIFY(drv->IsModelType2());
    value = 44;
    QVERIFY(!drv->IsModelType2());
    value = true;
    QVERIFY(drv->CapFN());
    value = 1; // only the Boolean True counts as set
    QVERIFY(!drv->CapFN());
    value = QStringLiteral("нет");
    QVERIFY_THROWS_EXCEPTION(EDriverError, drv->FSTableNumber());
    rec->setResult(TarvoMember::ReadModelParamValue, -1);
    QVERIFY_THROWS_EXCEPTION(EAbort, drv->InnDigitCount());
}

// The width is PrintWidth divided by CharWidth: 576 / 12 = 48. A zero character width gives 40,
// and code 93 aborts. The password is switched to the system administrator's, 30, for the call,
// and the previous one, 1, is written back even on failure.
void TestFacade::printStringWidthRestoresPassword_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("charWidth");
    QTest::addColumn<int>("width");
    QTest::newRow("normal") << 0 << 12 << 48;
    QTest::newRow("no char width") << 0 << 0 << 40;
    QTest::newRow("failure") << 93 << 12 << -1;
}

void TestFacade::printStringWidthRestoresPassword()
{
    QFETCH(int, code);
    QFETCH(int, charWidth);
    QFETCH(int, width);
    rec->preset(TarvoMember::Password, 1);
    rec->preset(TarvoMember::SysAdminPassword, 30);
    rec->setResult(TarvoMember::GetFontMetrics, code);
    rec->setOutput(TarvoMember::GetFontMetrics, TarvoMember::PrintWidth, 576);
    rec->setOutput(TarvoMember::GetFontMetrics, TarvoMember::CharWidth, charWidth);
    if (width < 0)
        QVERIFY_THROWS_EXCEPTION(EAbort, drv->GetPrintStringWidth(2));
    else
        QCOMPARE(drv->GetPrintStringWidth(2), width);
    COMPARE_CALLS(rec->log(), (QStringList{"Password=30", "FontType=2", "GetFontMetrics()", "Password=1"}));
}

// A 400-dot line with 10-dot characters holds 40 characters, so 100 characters print as 40, 40 and
// 20. An empty line is still printed, and CRLF counts as one break.
void TestFacade::printTextSplitsLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("printed");
    const QString hundred = QString(40, 'a') + QString(40, 'b') + QString(20, 'c');
    QTest::newRow("long line in pieces") << hundred
                                         << QStringList{QString(40, 'a'), QString(40, 'b'), QString(20, 'c')};
    QTest::newRow("empty line kept") << "one\n\nthree" << QStringList{"one", "", "three"};
    QTest::newRow("CRLF breaks") << "one\r\ntwo" << QStringList{"one", "two"};
    QTest::newRow("exact width") << QString(40, 'x') << QStringList{QString(40, 'x')};
}

void TestFacade::printTextSplitsLines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, printed);
    rec->setOutput(TarvoMember::GetFontMetrics, TarvoMember::PrintWidth, 400);
    rec->setOutput(TarvoMember::GetFontMetrics, TarvoMember::CharWidth, 10);
    QStringList seen;
    // StringForPrinting is overwritten for every line, so it is captured at each print call.
    rec->onCall(TarvoMember::PrintStringWithFont, [&seen](TRecordingDriver &d) {
        seen << d.GetProperty(TarvoMember::StringForPrinting).toString();
        return TRecordingDriver::KeepCode;
    });
    drv->PrintText(text, 3);
    QCOMPARE(seen, printed);
}

// Codes 80 and 75 repeat the print. Five attempts is the limit, so a queued success after five
// busy codes is never reached. Any other code, 107 here, aborts after one attempt.
void TestFacade::printTextRetriesWhileBusy_data()
{
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<int>("attempts");
    QTest::addColumn<bool>("aborts");
    QTest::newRow("busy twice then done") << QList<int>{80, 75, 0} << 3 << false;
    QTest::newRow("busy five times") << QList<int>{80, 80, 80, 80, 80, 0} << 5 << true;
    QTest::newRow("other error is not retried") << QList<int>{107} << 1 << true;
}

void TestFacade::printTextRetriesWhileBusy()
{
    QFETCH(QList<int>, codes);
    QFETCH(int, attempts);
    QFETCH(bool, aborts);
    rec->queueResults(TarvoMember::PrintStringWithFont, codes);
    if (aborts)
        QVERIFY_THROWS_EXCEPTION(EAbort, drv->PrintText(QStringLiteral("x"), 2));
    else
        drv->PrintText(QStringLiteral("x"), 2);
    QCOMPARE(rec->callCount(TarvoMember::PrintStringWithFont), attempts);

    // Font 0 prints the whole text with the driver's own wrapping.
    rec->clearLog();
    drv->PrintText(QStringLiteral("a\nb"), 0);
    COMPARE_CALLS(rec->log(), (QStringList{"StringForPrinting=a\nb", "PrintStringWithWrap()"}));
}

// PointPosition chooses between two decimals rounded half away from zero and whole units truncated
// toward zero, so -12.99 gives -12.
void TestFacade::amountToStr_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<bool>("point");
    QTest::addColumn<QString>("text");
    QTest::newRow("two decimals") << "12.3456" << true << "12.35";
    QTest::newRow("whole units") << "12.3456" << false << "12";
    QTest::newRow("negative truncated towards zero") << "-12.99" << false << "-12";
    QTest::newRow("negative with decimals") << "-0.005" << true << "-0.01";
}

void TestFacade::amountToStr()
{
    QFETCH(QString, amount);
    QFETCH(bool, point);
    QFETCH(QString, text);
    // The C locale gives a point. The Russian default locale turns it into a comma, and the last
    // line restores C for later tests.
    QLocale::setDefault(QLocale::c());
    TCurrency value;
    QVERIFY(TCurrency::tryParse(amount, &value));
    rec->preset(TarvoMember::PointPosition, point);
    QCOMPARE(drv->AmountToStr(value), text);
    QLocale::setDefault(QLocale(QLocale::Russian));
    if (point)
        QCOMPARE(drv->AmountToStr(value), QString(text).replace('.', ','));
    QLocale::setDefault(QLocale::c());
}

// Each tag goes out as TagNumber, TagType, the value property for that type, then FNAddTag. The
// log shows type 7 with a string, 3 with a VLN, 0 with a byte and 6 with a date-time written as
// "yyyy-MM-dd hh:mm:ss".
void TestFacade::tagOperations()
{
    drv->BeginSTLVTag(1224);
    drv->AddTagStr(1225, QStringLiteral("ООО Поставщик"));
    drv->AddTagVLN(1191, QStringLiteral("100"));
    drv->AddTagByte(1057, 4);
    drv->SendSTLVTagOperation(1224);
    drv->SendTagUnixTime(1273, QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    COMPARE_CALLS(rec->log(), (QStringList{"TagNumber=1224",
                                           "FNBeginSTLVTag()",
                                           "TagNumber=1225",
                                           "TagType=7",
                                           "TagValueStr=ООО Поставщик",
                                           "FNAddTag()",
                                           "TagNumber=1191",
                                           "TagType=3",
                                           "TagValueVLN=100",
                                           "FNAddTag()",
                                           "TagNumber=1057",
                                           "TagType=0",
                                           "TagValueInt=4",
                                           "FNAddTag()",
                                           "TagNumber=1224",
                                           "FNSendSTLVTagOperation()",
                                           "TagNumber=1273",
                                           "TagType=6",
                                           "TagValueDateTime=2026-01-02 03:04:05",
                                           "FNSendTag()"}));
    // A non-zero code from FNSendTagOperation makes SendTagStrOperation abort.
    rec->setResult(TarvoMember::FNSendTagOperation, 2);
    QVERIFY_THROWS_EXCEPTION(EAbort, drv->SendTagStrOperation(1191, QStringLiteral("x")));
}

// The command goes out as upper-case hex pairs separated by spaces, after BinaryConversion is set
// to 1. The reply's hex text is turned back into bytes.
void TestFacade::sendCommand()
{
    rec->setResult(TarvoMember::ExchangeBytes, 55);
    rec->setOutput(TarvoMember::ExchangeBytes, TarvoMember::TransferBytes, QStringLiteral("FE 37"));
    QByteArray answer;
    // The code comes back unchecked and the answer is parsed whatever it is.
    QCOMPARE(drv->SendCommand(QByteArray::fromHex("FEE1000a"), answer), 55);
    QCOMPARE(answer, QByteArray::fromHex("FE37"));
    COMPARE_CALLS(rec->log(), (QStringList{"BinaryConversion=1", "TransferBytes=FE E1 00 0A", "ExchangeBytes()"}));
}

// The override stands in for the component factory. A failed creation wraps the factory's message
// in a fixed prefix and leaves no shared driver, so the next Driver() call tries again and creates
// one. FreeDriver destroys it.
void TestFacade::creationFailureLeavesNoObject()
{
    bool fail = true;
    TarvoComponent::SetFactoryOverride([&fail]() -> ITarvo51 * {
        if (fail)
            throw EDriverError(QStringLiteral("Класс не зарегистрирован"));
        return new TRecordingDriver;
    });
    try {
        Driver();
        QFAIL("creation must fail");
    } catch (const EDriverError &e) {
        QCOMPARE(e.message(), QStringLiteral("Ошибка создания объекта драйвера: Класс не зарегистрирован"));
    }
    QVERIFY(!DriverExists());
    fail = false; // the next use tries again
    Driver().setPassword(30);
    QVERIFY(DriverExists());
    FreeDriver();
    QVERIFY(!DriverExists());
    // An empty function restores the normal factory for later tests.
    TarvoComponent::SetFactoryOverride({});
}

QTEST_GUILESS_MAIN(TestFacade)
#include "tst_facade.moc"
