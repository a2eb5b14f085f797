// The wizard's driver layer against the recording driver: creation, the
// error message of a failed call, table numbers, table reads and writes,
// repeats while the device is busy, tag sending, the FFD version cells, the
// disconnect guard and the driver version comparison.

#include "RecordingDriver.h"
#include "driver/TarvoComponent.h"
#include "wizard/shell/CompareVersions.h"
#include "wizard/shell/DisconnectGuard.h"
#include "wizard/shell/untWizardDriver.h"

#include <QElapsedTimer>
#include <QtTest>

Q_DECLARE_METATYPE(QList<int>)

namespace {

// The recording driver with a device's own description of a failure.
class TDescribingDriver : public TRecordingDriver
{
public:
    int Invoke(TarvoMember member) override
    {
        const int code = TRecordingDriver::Invoke(member);
        if (code == 93)
            preset(TarvoMember::ResultCodeDescription, QStringLiteral("Нет такой таблицы"));
        return code;
    }
};

TRecordingDriver &Recorder() { return *static_cast<TRecordingDriver *>(Driver().Component()); }

// The lines of the log that start with one of the given property names.
QStringList Writes(const QStringList &log, const QStringList &names)
{
    QStringList out;
    for (const QString &line : log)
        for (const QString &name : names)
            if (line.startsWith(name + QLatin1Char('=')))
                out << line;
    return out;
}

// Model parameter N answers Values[N] (any other: the call fails with 1).
void AnswerModelParams(const QHash<int, QVariant> &values)
{
    Recorder().onCall(TarvoMember::ReadModelParamValue, [values](TRecordingDriver &d) {
        const int number = d.GetProperty(TarvoMember::ModelParamNumber).toInt();
        if (!values.contains(number))
            return 1;
        d.preset(TarvoMember::ModelParamValue, values.value(number));
        return 0;
    });
}

} // namespace

class TestWizardDriver : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        TarvoComponent::SetFactoryOverride([this]() -> ITarvo51 * {
            ++FCreated;
            return new TDescribingDriver;
        });
        FCreated = 0;
    }
    void cleanup()
    {
        FreeDriver();
        TarvoComponent::SetFactoryOverride({});
    }

    void createOnceWithOFDExchangeSuspended();
    void creationFailureLeavesNoObject();
    void failedCallMessage();
    void readOrDefaultOnlyForMissingCell_data();
    void readOrDefaultOnlyForMissingCell();
    void correctTableNumber_data();
    void correctTableNumber();
    void writeTableValueAsksFieldType_data();
    void writeTableValueAsksFieldType();
    void repeatWhileBusy_data();
    void repeatWhileBusy();
    void sendTagRepeatsWhileBusy_data();
    void sendTagRepeatsWhileBusy();
    void ffdVersionCells_data();
    void ffdVersionCells();
    void disconnectGuard_data();
    void disconnectGuard();
    void compareVersions_data();
    void compareVersions();

private:
    int FCreated = 0;
};

void TestWizardDriver::createOnceWithOFDExchangeSuspended()
{
    QVERIFY(!DriverExists());
    CreateDriver();
    CreateDriver();
    Driver();
    QCOMPARE(FCreated, 1);
    QCOMPARE(Recorder().log(), QStringList{QStringLiteral("OFDExchangeSuspended=true")});
}

void TestWizardDriver::creationFailureLeavesNoObject()
{
    TarvoComponent::SetFactoryOverride(
        []() -> ITarvo51 * { throw EDriverError(QStringLiteral("Класс не зарегистрирован")); });
    try {
        CreateDriver();
        QFAIL("creation must fail");
    } catch (const EDriverError &e) {
        QVERIFY(e.message().contains(QStringLiteral("Класс не зарегистрирован")));
    }
    QVERIFY(!DriverExists());
}

// "Ошибка " + code + ", " + the driver's description, from any operation.
void TestWizardDriver::failedCallMessage()
{
    Recorder().setResult(TarvoMember::ReadTable, 93);
    try {
        ReadTableInt(17, 1, 17);
        QFAIL("a failed read must raise");
    } catch (const EDriverError &e) {
        QCOMPARE(e.message(), QStringLiteral("Ошибка 93, Нет такой таблицы"));
    }
    QVERIFY_THROWS_EXCEPTION(EDriverError, Check(-1));
    Check(0); // success raises nothing
}

// Code 93 reads as 0 or ""; another failure still raises; success reads
// the cell.
void TestWizardDriver::readOrDefaultOnlyForMissingCell_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("raises");
    QTest::addColumn<int>("intValue");
    QTest::addColumn<QString>("strValue");
    QTest::newRow("missing") << 93 << false << 0 << QString();
    QTest::newRow("other error") << 94 << true << 0 << QString();
    QTest::newRow("success") << 0 << false << 42 << QStringLiteral("42");
}

void TestWizardDriver::readOrDefaultOnlyForMissingCell()
{
    QFETCH(int, code);
    QFETCH(bool, raises);
    Recorder().setResult(TarvoMember::ReadTable, code);
    Recorder().setOutput(TarvoMember::ReadTable, TarvoMember::ValueOfFieldInteger, 42);
    Recorder().setOutput(TarvoMember::ReadTable, TarvoMember::ValueOfFieldString, QStringLiteral("42"));
    if (raises) {
        QVERIFY_THROWS_EXCEPTION(EDriverError, ReadTableIntOrZero(1, 1, 1));
        QVERIFY_THROWS_EXCEPTION(EDriverError, ReadTableStrOrEmpty(1, 1, 1));
        return;
    }
    QTEST(ReadTableIntOrZero(21, 1, 4), "intValue");
    QTEST(ReadTableStrOrEmpty(21, 1, 7), "strValue");
}

// 18, 19 and 24 are read from model parameters 72, 73 and 75 before the
// cell is selected; other tables are used as given.
void TestWizardDriver::correctTableNumber_data()
{
    QTest::addColumn<int>("table");
    QTest::addColumn<QStringList>("expected");
    const auto read = [](int param, int table) {
        return QStringList{QStringLiteral("ModelParamNumber=%1").arg(param), QStringLiteral("ReadModelParamValue()"),
                           QStringLiteral("TableNumber=%1").arg(table)};
    };
    const QStringList cell{QStringLiteral("RowNumber=1"), QStringLiteral("FieldNumber=2"),
                           QStringLiteral("ReadTable()")};
    QTest::newRow("18") << 18 << read(72, 14) + cell;
    QTest::newRow("19") << 19 << read(73, 15) + cell;
    QTest::newRow("24") << 24 << read(75, 25) + cell;
    QTest::newRow("17 stays") << 17 << QStringList{QStringLiteral("TableNumber=17")} + cell;
}

void TestWizardDriver::correctTableNumber()
{
    QFETCH(int, table);
    QFETCH(QStringList, expected);
    AnswerModelParams({{72, 14}, {73, QStringLiteral("15")}, {75, 25}});
    Recorder().clearLog();
    ReadTableInt(table, 1, 2);
    COMPARE_CALLS(Recorder().log(), expected);
}

void TestWizardDriver::writeTableValueAsksFieldType_data()
{
    QTest::addColumn<bool>("stringField");
    QTest::addColumn<QString>("valueWrite");
    QTest::newRow("string field") << true << QStringLiteral("ValueOfFieldString=7778");
    QTest::newRow("number field") << false << QStringLiteral("ValueOfFieldInteger=7778");
}

void TestWizardDriver::writeTableValueAsksFieldType()
{
    QFETCH(bool, stringField);
    QFETCH(QString, valueWrite);
    Recorder().setOutput(TarvoMember::GetFieldStruct, TarvoMember::FieldType, stringField);
    Recorder().clearLog();
    WriteTableValue(21, 1, 4, 7778);
    COMPARE_CALLS(Recorder().log(), (QStringList{QStringLiteral("TableNumber=21"), QStringLiteral("RowNumber=1"),
                                                 QStringLiteral("FieldNumber=4"), QStringLiteral("GetFieldStruct()"),
                                                 valueWrite, QStringLiteral("WriteTable()")}));

    // A failing field query writes nothing.
    Recorder().setResult(TarvoMember::GetFieldStruct, 2);
    Recorder().clearLog();
    QVERIFY_THROWS_EXCEPTION(EDriverError, WriteTableValue(21, 1, 4, 7778));
    QCOMPARE(Recorder().calls(), QStringList{QStringLiteral("GetFieldStruct()")});
}

// A call is repeated while it answers busy (80, 75), at most the given
// number of further times, with the pause before each repeat; any other
// answer ends the repeats and is returned.
void TestWizardDriver::repeatWhileBusy_data()
{
    QTest::addColumn<QList<int>>("answers"); // the last one stands
    QTest::addColumn<int>("maxRepeats");
    QTest::addColumn<int>("pauseMs");
    QTest::addColumn<int>("calls");
    QTest::addColumn<int>("result");
    QTest::newRow("done at once") << QList<int>{0} << 5 << 0 << 1 << 0;
    QTest::newRow("error is not repeated") << QList<int>{3, 0} << 5 << 0 << 1 << 3;
    QTest::newRow("busy, then done") << QList<int>{80, 75, 0} << 5 << 0 << 3 << 0;
    QTest::newRow("busy, then an error") << QList<int>{75, 2} << 5 << 0 << 2 << 2;
    QTest::newRow("stays busy: bounded") << QList<int>{80} << 4 << 0 << 5 << 80;
    QTest::newRow("no repeat allowed") << QList<int>{75, 0} << 0 << 0 << 1 << 75;
    QTest::newRow("pause before each repeat") << QList<int>{80, 80, 0} << 4 << 20 << 3 << 0;
}

void TestWizardDriver::repeatWhileBusy()
{
    QFETCH(QList<int>, answers);
    QFETCH(int, maxRepeats);
    QFETCH(int, pauseMs);
    QFETCH(int, calls);
    int made = 0;
    QElapsedTimer clock;
    clock.start();
    const int result = RepeatWhileBusy([&] { return answers.value(made++, answers.last()); }, maxRepeats, pauseMs);
    QTEST(result, "result");
    QCOMPARE(made, calls);
    // A sleep lasts at least its time, so this lower bound never fails by chance.
    QVERIFY(clock.elapsed() >= qint64(pauseMs) * (calls - 1));
}

// Busy answers (80, 75) repeat the call at once; any other code ends it.
// A device that stays busy is given up after MaxBusyRepeats repeats.
void TestWizardDriver::sendTagRepeatsWhileBusy_data()
{
    QTest::addColumn<QList<int>>("queued");
    QTest::addColumn<int>("standing");
    QTest::addColumn<int>("calls");
    QTest::addColumn<QString>("error");
    QTest::newRow("busy then done") << QList<int>{80, 75, 80} << 0 << 4 << QString();
    QTest::newRow("busy then error") << QList<int>{75} << 3 << 2 << QStringLiteral("Ошибка 3, Ошибка 3");
    QTest::newRow("error is not repeated") << QList<int>{} << 2 << 1 << QStringLiteral("Ошибка 2, Ошибка 2");
    QTest::newRow("always busy") << QList<int>{} << 80 << MaxBusyRepeats + 1 << QStringLiteral("Ошибка 80, Ошибка 80");
}

void TestWizardDriver::sendTagRepeatsWhileBusy()
{
    QFETCH(QList<int>, queued);
    QFETCH(int, standing);
    QFETCH(int, calls);
    QFETCH(QString, error);
    for (int kind = 0; kind < 2; ++kind) {
        FreeDriver();
        Recorder().queueResults(TarvoMember::FNSendTag, queued);
        Recorder().setResult(TarvoMember::FNSendTag, standing);
        Recorder().clearLog();
        QString raised;
        try {
            if (kind == 0)
                SendTagStr(1048, QStringLiteral("ООО \"Ромашка\""));
            else
                SendTagByte(1221, 1);
        } catch (const EDriverError &e) {
            raised = e.message();
        }
        QCOMPARE(raised, error);
        QCOMPARE(Recorder().callCount(TarvoMember::FNSendTag), calls);
        const QStringList expected =
            kind == 0 ? QStringList{QStringLiteral("TagNumber=1048"), QStringLiteral("TagValueStr=ООО \"Ромашка\""),
                                    QStringLiteral("TagType=7")}
                      : QStringList{QStringLiteral("TagNumber=1221"), QStringLiteral("TagValueInt=1"),
                                    QStringLiteral("TagType=0")};
        COMPARE_CALLS(Recorder().log().mid(0, 4), expected + QStringList{QStringLiteral("FNSendTag()")});
    }
}

// The FFD version lives in table 10 field 4/29 on devices with the
// alternative layout (model parameter 28), else in table 17 field 17, where
// a version above 0 also needs field 3 set to 2.
void TestWizardDriver::ffdVersionCells_data()
{
    QTest::addColumn<bool>("cashCore");
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("writes");
    QTest::addColumn<int>("readField");
    const auto cell = [](int table, int field, int value) {
        return QStringList{QStringLiteral("TableNumber=%1").arg(table), QStringLiteral("FieldNumber=%1").arg(field),
                           QStringLiteral("ValueOfFieldInteger=%1").arg(value)};
    };
    QTest::newRow("alt layout, 1.0 new is written as 0") << true << 1 << cell(10, 29, 0) << 4;
    QTest::newRow("alt layout, 1.2") << true << 4 << cell(10, 29, 4) << 4;
    QTest::newRow("table 17, 1.0 beta") << false << 0 << cell(17, 17, 0) << 17;
    QTest::newRow("table 17, 1.05") << false << 2 << cell(17, 17, 2) + cell(17, 3, 2) << 17;
}

void TestWizardDriver::ffdVersionCells()
{
    QFETCH(bool, cashCore);
    QFETCH(int, code);
    QFETCH(QStringList, writes);
    QFETCH(int, readField);
    AnswerModelParams({{28, cashCore}});
    Recorder().clearLog();
    SetFFDVersion(code);
    COMPARE_CALLS(Writes(Recorder().log(), {QStringLiteral("TableNumber"), QStringLiteral("FieldNumber"),
                                            QStringLiteral("ValueOfFieldInteger")}),
                  writes);

    Recorder().setOutput(TarvoMember::ReadTable, TarvoMember::ValueOfFieldInteger, 3);
    Recorder().clearLog();
    QCOMPARE(GetFFDVersion(), 3);
    QCOMPARE(Writes(Recorder().log(), {QStringLiteral("FieldNumber")}),
             QStringList{QStringLiteral("FieldNumber=%1").arg(readField)});
}

// The guard disconnects the shared driver when its scope ends, also when
// the scope is left by an error; switched off it leaves the connection; it
// never creates a driver object.
void TestWizardDriver::disconnectGuard_data()
{
    QTest::addColumn<bool>("driverExists");
    QTest::addColumn<int>("switchedOff"); // 0 on, 1 created off, 2 switched off later
    QTest::addColumn<bool>("raises");
    QTest::addColumn<QStringList>("calls");
    const QStringList work{QStringLiteral("GetECRStatus()")};
    const QStringList disconnected = work + QStringList{QStringLiteral("Disconnect()")};
    QTest::newRow("handler ends") << true << 0 << false << disconnected;
    QTest::newRow("handler raises") << true << 0 << true << disconnected;
    QTest::newRow("created off") << true << 1 << false << work;
    QTest::newRow("switched off, then raises") << true << 2 << true << work;
    QTest::newRow("no driver object") << false << 0 << false << QStringList();
}

void TestWizardDriver::disconnectGuard()
{
    QFETCH(bool, driverExists);
    QFETCH(int, switchedOff);
    QFETCH(bool, raises);
    if (driverExists) {
        CreateDriver();
        Recorder().clearLog();
    }
    try {
        TDisconnectGuard guard(switchedOff != 1);
        if (driverExists)
            Driver().GetECRStatus();
        if (switchedOff == 2)
            guard.SetEnabled(false);
        if (raises)
            throw EDriverError(QStringLiteral("Ошибка 2, Ошибка 2"));
    } catch (const EDriverError &) {
        QVERIFY(raises);
    }
    QCOMPARE(DriverExists(), driverExists);
    if (driverExists)
        QTEST(Recorder().calls(), "calls");
}

void TestWizardDriver::compareVersions_data()
{
    QTest::addColumn<QList<unsigned>>("a");
    QTest::addColumn<int>("expected");
    // Against the minimum driver version 4.13.0.594.
    QTest::newRow("one build lower") << QList<unsigned>{4, 13, 0, 593} << -1;
    QTest::newRow("equal") << QList<unsigned>{4, 13, 0, 594} << 0;
    QTest::newRow("higher minor, lower build") << QList<unsigned>{4, 14, 0, 0} << 1;
    QTest::newRow("higher release") << QList<unsigned>{4, 13, 1, 0} << 1;
    QTest::newRow("lower major, huge rest") << QList<unsigned>{3, 99, 99, 9999} << -1;
    QTest::newRow("higher major") << QList<unsigned>{5, 0, 0, 0} << 1;
    // Parts are unsigned: a driver reporting -1 is a very large number.
    QTest::newRow("negative part is large") << QList<unsigned>{4, unsigned(-1), 0, 0} << 1;
}

void TestWizardDriver::compareVersions()
{
    QFETCH(QList<unsigned>, a);
    QFETCH(int, expected);
    QCOMPARE(CompareVersions(a[0], a[1], a[2], a[3], 4, 13, 0, 594), expected);
    QCOMPARE(CompareVersions(4, 13, 0, 594, a[0], a[1], a[2], a[3]), -expected);
}

QTEST_GUILESS_MAIN(TestWizardDriver)
#include "tst_wizard_driver.moc"
