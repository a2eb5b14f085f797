// The full status report ("Полное состояние"): its calls and lines against
// the recording driver, and whole reports against the virtual cash register
// (sections, the normal end of the tables at 93, the user's stop, the error
// line with injected faults, saving the report).

#include "DeviceTestSupport.h"
#include "FileSizeLimit.h"
#include "VirtualDeviceFixture.h"

#include "bench/pages/device/fmuFullStatus.h"
#include "common/ErrorReport.h"
#include "emulator/books/registers/EmuRegisters.h"
#include "emulator/device/EmuErrors.h"
#include "emulator/device/EmuModels.h"
#include "emulator/surface/tables/EmuTables.h"

#include <QFile>
#include <QLocale>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace DeviceTest;

namespace {

constexpr int W = 24; // labelled lines of the full report
constexpr int S = 52; // its separator
const QString Aborted = QStringLiteral("Operation aborted");

// Builds one expected labelled line from a UTF-8 label, so every status line in the expected lists
// uses the same width W.
QString L(const char *label, const QString &value) { return ReportLine(QString::fromUtf8(label), value, W); }

// Returns the lines from the first `from` up to, but not including, the first `to` after it. With
// no `from` the list is empty, and with no later `to` it runs to the end. Example: [a,b,c,d] with
// from b and to d gives [b,c].
QStringList Range(const QStringList &lines, const QString &from, const QString &to)
{
    const int first = lines.indexOf(from);
    // Searching from first + 1 stops a `to` equal to `from` from matching the start line itself.
    // When `from` is absent, first is -1, so the search starts at 0, but its result is then
    // discarded.
    const int last = lines.indexOf(to, first + 1);
    return first < 0 ? QStringList() : lines.mid(first, (last < 0 ? lines.size() : last) - first);
}

// The status, short and parameters sections of the device without FN: the
// report's own widths, serial number and extra fiscal memory flags shown,
// no tax-password and record-type lines, no SKNO block.
QStringList StatusSectionsFM()
{
    // The expected lines follow report order: title, full status, the two fiscal memory flag bytes
    // and their bits, short status, then printer parameters. DeviceFlags appears once after each
    // of the two status sections.
    return Header(QStringLiteral("Полное состояние"), S) + Header(QStringLiteral("Запрос состояния:"), S) +
           QStringList{QStringLiteral(" Режим: "),
                       QStringLiteral(" 4, Закрытая смена"),
                       ReportSeparator(S),
                       L("Версия ПО", "B.2"),
                       L("Сборка ПО", "8471"),
                       L("Дата ПО", "15.11.2018"),
                       ReportSeparator(S),
                       L("Версия ПО ФП", "B.1"),
                       L("Сборка ПО ФП", "812"),
                       L("Дата ПО ФП", "24.10.2018"),
                       ReportSeparator(S),
                       L("Подрежим", "0, Бумага есть"),
                       L("Статус режима", "0"),
                       L("Номер ККМ в зале", "1"),
                       L("Номер документа", "17"),
                       L("Интерфейс подключения", "0, RS-232"),
                       L("Количество фискализаций", "2"),
                       L("Осталось фискализаций", "14"),
                       L("Последняя закрытая смена", "3"),
                       L("Свободных записей в ФП", "2097"),
                       L("Дата", "01.02.2024"),
                       L("Время", "09:05:07"),
                       L("Заводской номер", "не введен"),
                       L("ИНН", "7700000000")} +
           DeviceFlags(QStringLiteral("fm"), W, S) +
           QStringList{ReportSeparator(S),
                       L("Флаги ФП", "45h, 69"),
                       L("Доп. Флаги ФП", "03h, 3"),
                       ReportSeparator(S),
                       Flag(QStringLiteral("24 часа в ФП кончились"), false),
                       Flag(QStringLiteral("Смена в ФП открыта"), true),
                       Flag(QStringLiteral("Последняя запись в ФП повреждена"), false),
                       Flag(QStringLiteral("Батарея ФП заряжена более 80 %"), true),
                       Flag(QStringLiteral("Переполнение ФП"), false),
                       Flag(QStringLiteral("ФП2 есть"), false),
                       Flag(QStringLiteral("ФП1 есть"), true),
                       ReportSeparator(S),
                       Flag(QStringLiteral("Режим АСПД"), false),
                       Flag(QStringLiteral("Повреждены 3 или более записей"), false),
                       Flag(QStringLiteral("Повреждена запись фискализации"), false),
                       ReportSeparator(S)} +
           Header(QStringLiteral("Краткий запрос состояния:"), S) +
           QStringList{QStringLiteral(" Режим: "),
                       QStringLiteral(" 4, Закрытая смена"),
                       ReportSeparator(S),
                       L("Подрежим", "0, Бумага есть"),
                       L("Статус режима", "0"),
                       L("Количество операций в чеке", "2"),
                       L("Напряжение батареи, В", "3,12"),
                       L("Напряжение источника, В", "24,3"),
                       L("Ошибка ФП", "0"),
                       L("Ошибка ЭКЛЗ", "0")} +
           DeviceFlags(QStringLiteral("fm"), W, S) + QStringList{ReportSeparator(S)} +
           Header(QStringLiteral("Параметры принтера:"), S) +
           QStringList{QStringLiteral(" Кодовая страница    : 0, "), QStringLiteral(" Описание устройства : "),
                       QStringLiteral(" Версия протокола    : 0"),   QStringLiteral(" Подверсия протокола : 0"),
                       QStringLiteral(" Тип устройства      : 0"),   QStringLiteral(" Подтип устройства   : 0"),
                       QStringLiteral(" Модель устройства   : 0")};
}

// A recording device with one table of two rows and two fields (the table
// answers are left to the caller when `tableCodes` is false).
void ScriptOneTable(TRecordingDriver &d, bool tableCodes = true)
{
    using M = TarvoMember;
    // The first GetTableStruct call answers 0 and the second answers 93, so exactly one table is
    // read before the tables end. Callers that queue their own codes pass false.
    if (tableCodes)
        d.queueResults(M::GetTableStruct, {0, 93});
    // Every table reports the same name and a 2×2 shape, which gives four cell reads.
    d.setOutput(M::GetTableStruct, M::TableName, QStringLiteral("Тип и режим кассы"));
    d.setOutput(M::GetTableStruct, M::RowNumber, 2);
    d.setOutput(M::GetTableStruct, M::FieldNumber, 2);
    // Field names and values are built from the row and field numbers the page has just set, so
    // each expected line shows which cell it came from. For example, row 2 field 1 gives "Поле
    // 1:2-1".
    d.onCall(M::GetFieldStruct, [](TRecordingDriver &drv) {
        drv.preset(M::FieldName, QStringLiteral("Поле %1").arg(drv.GetProperty(M::FieldNumber).toInt()));
        return TRecordingDriver::KeepCode;
    });
    d.onCall(M::ReadTable, [](TRecordingDriver &drv) {
        drv.preset(M::ValueOfFieldString, QStringLiteral("%1-%2")
                                              .arg(drv.GetProperty(M::RowNumber).toInt())
                                              .arg(drv.GetProperty(M::FieldNumber).toInt()));
        return TRecordingDriver::KeepCode;
    });
    d.onCall(M::GetCashReg, [](TRecordingDriver &drv) {
        const int n = drv.GetProperty(M::RegisterNumber).toInt();
        drv.preset(M::NameCashReg, QStringLiteral("Денежный %1").arg(n));
        // Cash register n holds n*12345 raw units. In the expected lines, register 1 shows as
        // 1,23, and register 255 (3147975 raw) shows as 314,80.
        drv.preset(M::ContentsOfCashRegister, QVariant::fromValue(TCurrency::fromRaw(n * 12345)));
        return TRecordingDriver::KeepCode;
    });
    // Operation register n holds n itself, which the report shows as n,00, e.g. 255,00.
    d.onCall(M::GetOperationReg, [](TRecordingDriver &drv) {
        const int n = drv.GetProperty(M::RegisterNumber).toInt();
        drv.preset(M::NameOperationReg, QStringLiteral("Операционный %1").arg(n));
        drv.preset(M::ContentsOfOperationRegister, n);
        return TRecordingDriver::KeepCode;
    });
}

// Expected log for reading all 256 registers with one method. Each number is set as a property
// before the call, so the log has 512 entries.
QStringList Registers(const char *method)
{
    QStringList log;
    for (int n = 0; n < 256; ++n)
        log << QStringLiteral("RegisterNumber=%1").arg(n) << QString::fromLatin1(method) + QStringLiteral("()");
    return log;
}

} // namespace

// Drives the full status page against a recording driver scripted per test, or against a virtual
// cash register started per test. Each test clicks the page's buttons and checks the call log, the
// memo lines, the button states and the collected error reports.
class TestFullStatus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    // Against the recording driver.
    void wholeReportCallsAndLines();
    void statusSectionsWithoutFN();
    void serialNumberOnlyWithoutFN();
    void stops_data();
    void stops();

    // Against the virtual cash register.
    void virtualReport_data();
    void virtualReport();
    void userStopDuringRegisters();
    void injectedFaults_data();
    void injectedFaults();
    void saveReport();

private:
    // A virtual cash register of its own for the test (fresh memory).
    void startVirtual(int model);
    // Finds a page button by its object name; a name with no match yields null.
    QPushButton *button(const char *name) const { return FPage->findChild<QPushButton *>(QLatin1String(name)); }

    // Recording-driver fixture, created anew in init and deleted in cleanup.
    TDriverFixture *FFixture = nullptr;
    // Page under test, also created per test; it is released before the fixture is deleted.
    std::unique_ptr<TfmFullStatus> FPage;
    QStringList FReports;
    // Error reports raised during a test are collected into FReports. Stops and faults must leave
    // it empty, because they end the report in the memo instead.
    TErrorReports FReportHook{&FReports}; // every test's error reports
    // Shared virtual device; startVirtual starts it only for the tests that use it.
    TVirtualDeviceFixture FVirtual;
};

void TestFullStatus::initTestCase()
{
    QVERIFY(FVirtual.IsValid());
    // Standard paths switch to test locations, so the tests keep away from the user's own
    // directories.
    QStandardPaths::setTestModeEnabled(true);
    // The Russian locale sets the decimal comma that expected values such as "0,00" and "3,12"
    // depend on.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
}

void TestFullStatus::init()
{
    // A fresh fixture and page per test stop queued results and memo text from carrying over
    // between tests.
    FFixture = new TDriverFixture;
    FPage = std::make_unique<TfmFullStatus>();
    FReports.clear();
}

void TestFullStatus::cleanup()
{
    // The page is released before the fixture, the reverse of the order in which init creates
    // them.
    FPage.reset();
    delete FFixture;
    FFixture = nullptr;
}

void TestFullStatus::startVirtual(int model)
{
    FVirtual.Start();
    // SetModel must answer 0. A failed QCOMPARE returns from this helper only, so the calling test
    // keeps running after it.
    QCOMPARE(FVirtual.SetModel(model), 0);
}

// A whole report: the calls of every section in order, the table lines, the
// register lines and the closing separator with the caret at the start.
void TestFullStatus::wholeReportCallsAndLines()
{
    // A recording driver for a device with FN, scripted with one table of 2 rows and 2 fields.
    TRecordingDriver &d = FFixture->Start(QStringLiteral("fn"));
    ScriptOneTable(d);
    button("btnGet")->click();

    // GetDeviceMetrics is called three times: before the full status, before the short status and
    // before the tables. The full status also reads two model parameters.
    QStringList log = {"GetDeviceMetrics()",  "GetECRStatus()",        "ModelParamNumber=28", "ReadModelParamValue()",
                       "ModelParamNumber=71", "ReadModelParamValue()", "GetDeviceMetrics()",  "GetShortECRStatus()",
                       "GetDeviceMetrics()",  "TableNumber=1",         "GetTableStruct()"};
    // Each of the 4 cells sets its row and field, then reads the field's structure and its value.
    for (int row = 1; row <= 2; ++row)
        for (int field = 1; field <= 2; ++field)
            log << QStringLiteral("RowNumber=%1").arg(row) << QStringLiteral("FieldNumber=%1").arg(field)
                << "GetFieldStruct()"
                << "ReadTable()";
    // Table 2 answers 93 from ScriptOneTable, so only its structure is requested and the tables
    // end without an error.
    log << "TableNumber=2"
        << "GetTableStruct()";
    // Next come all 256 cash registers and then all 256 operation registers, in that order.
    log += Registers("GetCashReg");
    log += Registers("GetOperationReg");
    COMPARE_CALLS(d.log(), log);

    const QStringList lines = MemoLines(FPage.get());
    QStringList tables = Header(QStringLiteral("ТАБЛИЦЫ:"), S);
    tables << QStringLiteral(" ") << ReportSeparator(S)
           << QStringLiteral(" ТАБЛИЦА 1. Тип и режим кассы. Рядов:2 Полей:2")
           << QStringLiteral(" Ряд.Поле. Наименование:Значение") << ReportSeparator(S)
           << QStringLiteral(" 01.01. Поле 1:1-1") << QStringLiteral(" 01.02. Поле 2:1-2") << ReportSeparator(S)
           << QStringLiteral(" 02.01. Поле 1:2-1") << QStringLiteral(" 02.02. Поле 2:2-2") << ReportSeparator(S);
    // The expected block starts with Header, two lines above its title, so the comparison starts
    // there. The check tablesAt > 0 also proves that the title was found.
    const int tablesAt = lines.indexOf(QStringLiteral(" ТАБЛИЦЫ:")) - 2;
    QVERIFY(tablesAt > 0);
    COMPARE_CALLS(lines.mid(tablesAt, tables.size()), tables);

    // The register block follows the tables directly and uses a 54-wide separator, not S.
    QStringList cash = {QStringLiteral(" "), ReportSeparator(S), QStringLiteral(" ДЕНЕЖНЫЕ РЕГИСТРЫ:"),
                        ReportSeparator(54)};
    // Register numbers are right-aligned in four columns and names are padded to 44, e.g. "   1."
    // and " 255.".
    cash << QStringLiteral("   0.%1 : 0,00").arg(QStringLiteral("Денежный 0").leftJustified(44))
         << QStringLiteral("   1.%1 : 1,23").arg(QStringLiteral("Денежный 1").leftJustified(44));
    COMPARE_CALLS(lines.mid(tablesAt + tables.size(), cash.size()), cash);
    QVERIFY(lines.contains(QStringLiteral(" 255.%1 : 314,80").arg(QStringLiteral("Денежный 255").leftJustified(44))));

    // An empty `to` makes Range run to the first empty line or to the end of the memo.
    const QStringList ops = Range(lines, QStringLiteral(" ОПЕРАЦИОННЫЕ РЕГИСТРЫ:"), QString());
    // Title, separator, 256 register lines and the closing separator make 259 lines, with register
    // 0 at index 2 and register 255 at index 257.
    QCOMPARE(ops.size(), 1 + 1 + 256 + 1);
    QCOMPARE(ops.at(2), QStringLiteral("   0.%1 : 0,00").arg(QStringLiteral("Операционный 0").leftJustified(44)));
    QCOMPARE(ops.at(257), QStringLiteral(" 255.%1 : 255,00").arg(QStringLiteral("Операционный 255").leftJustified(44)));
    QCOMPARE(lines.constLast(), ReportSeparator(S));

    auto *memo = FPage->findChild<QPlainTextEdit *>(QStringLiteral("Memo"));
    // After the report the caret goes back to the start of the memo.
    QCOMPARE(memo->textCursor().position(), 0);
    // The buttons are back in their idle state: get and save enabled, stop disabled.
    QVERIFY(button("btnGet")->isEnabled());
    QVERIFY(button("btnSave")->isEnabled());
    QVERIFY(!button("btnStop")->isEnabled());
    QVERIFY(FReports.isEmpty());
}

void TestFullStatus::statusSectionsWithoutFN()
{
    TRecordingDriver &d = FFixture->Start(QStringLiteral("fm"));
    // Refusing GetTableStruct with a nonzero code leaves only the three status sections, the
    // tables header and the abort line, which are compared as a whole.
    d.setResult(TarvoMember::GetTableStruct, 5); // stop right after the parameters section
    button("btnGet")->click();
    const QStringList expected = StatusSectionsFM() + Header(QStringLiteral("ТАБЛИЦЫ:"), S) + QStringList{Aborted};
    COMPARE_CALLS(MemoLines(FPage.get()), expected);
}

void TestFullStatus::serialNumberOnlyWithoutFN()
{
    FFixture->Start(QStringLiteral("fn"));
    // Only the short status is refused here. The full status still runs, and its lines must show
    // the "не задан" INN with no serial-number or fiscal-memory lines on the FN device.
    FFixture->Recorder().setResult(TarvoMember::GetShortECRStatus, 5);
    button("btnGet")->click();
    const QStringList lines = MemoLines(FPage.get());
    QVERIFY(lines.contains(L("ИНН", "не задан")));
    QVERIFY(lines.filter(QStringLiteral("Заводской номер")).isEmpty());
    QVERIFY(lines.filter(QStringLiteral("ФП")).isEmpty());
}

void TestFullStatus::stops_data()
{
    // Each row names the failing method and the codes queued for its successive calls. It also
    // gives the last call expected in the log, the memo's last line, and whether the operation
    // registers were reached.
    QTest::addColumn<QString>("method");
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<QString>("lastCall");
    QTest::addColumn<QString>("lastLine");
    QTest::addColumn<bool>("registers");

    // A refused call ends the report with the Aborted line.
    QTest::newRow("status refused") << "GetECRStatus" << QList<int>{0x50} << "GetECRStatus()" << Aborted << false;
    QTest::newRow("first table refused") << "GetTableStruct" << QList<int>{0x50} << "GetTableStruct()" << Aborted
                                         << false;
    QTest::newRow("second table refused")
        << "GetTableStruct" << QList<int>{0, 0x50} << "GetTableStruct()" << Aborted << false;
    // Code 93 from a table or field call is the normal end of the tables. The report then goes on
    // through both register blocks and ends with the separator.
    QTest::newRow("first table missing: tables end, report goes on")
        << "GetTableStruct" << QList<int>{93} << "GetOperationReg()" << ReportSeparator(S) << true;
    QTest::newRow("field missing: tables end, report goes on")
        << "GetFieldStruct" << QList<int>{93} << "GetOperationReg()" << ReportSeparator(S) << true;
    QTest::newRow("value refused") << "ReadTable" << QList<int>{0, 0x5F} << "ReadTable()" << Aborted << false;
    // The second cash register call fails. Here the last line carries the code in decimal (0x50 is
    // 80) and its text, instead of Aborted.
    QTest::newRow("cash register refused") << "GetCashReg" << QList<int>{0, 0x50} << "GetCashReg()"
                                           << "<Прервано в результате ошибки: 80 Ошибка 80>" << false;
    // The operation register header is printed before the first read fails, so registers is true
    // for this row.
    QTest::newRow("operation register refused")
        << "GetOperationReg" << QList<int>{0x50} << "GetOperationReg()" << Aborted << true;
}

// Every stop ends the report quietly with its message as the last line.
void TestFullStatus::stops()
{
    QFETCH(QString, method);
    QFETCH(QList<int>, codes);
    QFETCH(QString, lastCall);
    QFETCH(QString, lastLine);
    QFETCH(bool, registers);

    TRecordingDriver &d = FFixture->Start(QStringLiteral("fn"));
    // For GetTableStruct rows the helper's {0, 93} queue is skipped, so only the row's codes
    // decide that method's answers.
    ScriptOneTable(d, method != QLatin1String("GetTableStruct"));
    TarvoMember member;
    QVERIFY(TarvoMemberByName(method, &member));
    // Codes are used in call order. For example, {0, 0x50} lets the first call pass and refuses
    // the second.
    d.queueResults(member, codes);
    button("btnGet")->click();

    QCOMPARE(d.log().constLast(), lastCall);
    const QStringList lines = MemoLines(FPage.get());
    QCOMPARE(lines.constLast(), lastLine);
    QCOMPARE(lines.contains(QStringLiteral(" ОПЕРАЦИОННЫЕ РЕГИСТРЫ:")), registers);
    // Stops raise no error reports, and they return the buttons to idle.
    QVERIFY(FReports.isEmpty());
    QVERIFY(button("btnGet")->isEnabled());
    QVERIFY(!button("btnStop")->isEnabled());
}

void TestFullStatus::virtualReport_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<bool>("fiscalMemory");
    // Only the row without FN is expected to show the fiscal memory flags and a serial number.
    QTest::newRow("with FN") << EmuDefaultModelId << false;
    QTest::newRow("without FN, fiscal memory") << 6 << true;
}

// A whole report from the virtual cash register: every section, all 24
// tables and the normal end at the first missing one, the registers with
// the values the device keeps.
void TestFullStatus::virtualReport()
{
    QFETCH(int, model);
    QFETCH(bool, fiscalMemory);

    startVirtual(model);
    // Change applies the edits to the device and must answer 0. The inner QCOMPARE only returns
    // from the lambda.
    QCOMPARE(FVirtual.Change([](TEmuDevice &dev) {
        // Raw 12345000 appears as 1234,50 in the report, as register 241 shows below.
        EmuAddCashRegister(dev, EmuRegNo::CashInDrawer, TCurrency::fromRaw(12345000)); // 1234.50
        EmuAddOperationRegister(dev, EmuRegNo::OpCashIncomes, 7);
        QCOMPARE(EmuSetTableValue(dev, EmuTableNo::Operators, 1, 2, QStringLiteral("Иванова")), 0);
    }),
             0);
    button("btnGet")->click();

    const QStringList lines = MemoLines(FPage.get());
    QVERIFY(FReports.isEmpty());
    QCOMPARE(Driver().ResultCode(), 0);
    for (const char *header : {" Полное состояние", " Запрос состояния:", " Краткий запрос состояния:",
                               " Параметры принтера:", " ТАБЛИЦЫ:", " ДЕНЕЖНЫЕ РЕГИСТРЫ:", " ОПЕРАЦИОННЫЕ РЕГИСТРЫ:"})
        QVERIFY2(lines.contains(QString::fromUtf8(header)), header);
    // The count must equal EmuTableCount, so no table is skipped or repeated.
    QCOMPARE(lines.filter(QRegularExpression(QStringLiteral("^ ТАБЛИЦА \\d+\\. "))).size(), EmuTableCount());
    QVERIFY(lines.contains(
        QStringLiteral(" ТАБЛИЦА 2. %1. Рядов:30 Полей:2").arg(QString::fromUtf8(EmuFindTable(2)->name))));
    QVERIFY(lines.contains(QStringLiteral(" 01.02. %1:Иванова").arg(QString::fromUtf8(EmuFindField(2, 2)->name))));
    // 512 register lines are expected: 256 cash plus 256 operation, matched by the four-column
    // number and the 44-wide name.
    QCOMPARE(lines.filter(QRegularExpression(QStringLiteral("^ +\\d+\\..{44} : "))).size(), 512);
    QVERIFY(lines.contains(
        QStringLiteral(" 241.%1 : 1234,50").arg(QStringLiteral("Наличность в кассе").leftJustified(44))));
    QVERIFY(lines.contains(
        QStringLiteral(" 124.%1 : 7,00").arg(QStringLiteral("Количество внесений за смену").leftJustified(44))));
    QCOMPARE(lines.constLast(), ReportSeparator(S));
    // The fiscal memory lines and the serial number appear only for the model without FN.
    QCOMPARE(lines.contains(L("Флаги ФП", "05h, 5")), fiscalMemory);
    QCOMPARE(lines.contains(Flag(QStringLiteral("Батарея ФП заряжена более 80 %"), true)), fiscalMemory);
    QCOMPARE(lines.contains(L("Заводской номер", "0499000000012345")), fiscalMemory);
}

// "Прервать" pressed while the cash registers are read ends the report with
// "<Прервано пользователем>"; while it runs only "Прервать" can be pressed.
void TestFullStatus::userStopDuringRegisters()
{
    startVirtual(EmuDefaultModelId);
    auto *memo = FPage->findChild<QPlainTextEdit *>(QStringLiteral("Memo"));
    // The defaults are the failing values, so each flag must be changed by the watcher for its
    // check to pass.
    bool stopWasEnabled = false, getWasEnabled = true, saveWasEnabled = true;
    QTimer watcher;
    watcher.setInterval(0);
    // A zero-interval timer checks the memo on each pass of the event loop. It acts once, as soon
    // as the cash register header has been written.
    connect(&watcher, &QTimer::timeout, this, [&] {
        if (!memo->toPlainText().contains(QStringLiteral("ДЕНЕЖНЫЕ РЕГИСТРЫ:")))
            return;
        watcher.stop();
        stopWasEnabled = button("btnStop")->isEnabled();
        getWasEnabled = button("btnGet")->isEnabled();
        saveWasEnabled = button("btnSave")->isEnabled();
        // Stop is clicked while the report is still running, before the cash registers are
        // finished.
        button("btnStop")->click();
    });
    watcher.start();
    // The checks below rely on this click returning only after the report has ended.
    button("btnGet")->click();

    QVERIFY(stopWasEnabled);
    QVERIFY(!getWasEnabled);
    QVERIFY(!saveWasEnabled);
    const QStringList lines = MemoLines(FPage.get());
    QCOMPARE(lines.constLast(), QStringLiteral("<Прервано пользователем>"));
    QVERIFY(!lines.contains(QStringLiteral(" ОПЕРАЦИОННЫЕ РЕГИСТРЫ:")));
    // Fewer than 256 register lines shows that the stop cut the cash registers short.
    QVERIFY(lines.filter(QRegularExpression(QStringLiteral("^ +\\d+\\..{44} : "))).size() < 256);
    QVERIFY(!button("btnStop")->isEnabled());
    QVERIFY(button("btnGet")->isEnabled());

    // The next report starts afresh: the stop flag was cleared.
    button("btnGet")->click();
    // This time every register is read, so the run ends with the closing separator.
    QCOMPARE(MemoLines(FPage.get()).constLast(), ReportSeparator(S));
}

void TestFullStatus::injectedFaults_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("tables");
    QTest::addColumn<bool>("registers");
    QTest::addColumn<QString>("lastLine");

    // The error line carries the device's code and its text from EmuErrorText.
    const QString stopped = QStringLiteral("<Прервано в результате ошибки: %1 %2>");
    QTest::newRow("cash register") << "GetCashReg" << int(EmuCode::PrinterBusy) << true << false
                                   << stopped.arg(int(EmuCode::PrinterBusy)).arg(EmuErrorText(EmuCode::PrinterBusy));
    QTest::newRow("no link") << "GetCashReg" << int(EmuCode::NoLink) << true << false
                             << stopped.arg(int(EmuCode::NoLink)).arg(EmuErrorText(EmuCode::NoLink));
    // TableNotDefined on the first table ends the tables normally: no table lines, the registers
    // printed and a result code of 0.
    QTest::newRow("first table answers 93")
        << "GetTableStruct" << int(EmuCode::TableNotDefined) << false << true << ReportSeparator(S);
    QTest::newRow("table refused") << "GetTableStruct" << int(EmuCode::PrinterBusy) << false << false << Aborted;
    QTest::newRow("operation register") << "GetOperationReg" << int(EmuCode::PrinterBusy) << true << true << Aborted;
    QTest::newRow("short status") << "GetShortECRStatus" << int(EmuCode::PrinterBusy) << false << false << Aborted;
}

// A fault injected into the virtual cash register (once) stops the report
// at the step that failed, with the device's own code and text.
void TestFullStatus::injectedFaults()
{
    QFETCH(QString, method);
    QFETCH(int, code);
    QFETCH(bool, tables);
    QFETCH(bool, registers);
    QFETCH(QString, lastLine);

    startVirtual(EmuDefaultModelId);
    // The fault is set through Change, which must answer 0 for the test to go on.
    QCOMPARE(FVirtual.Change([&](TEmuDevice &dev) { dev.setFault(method, code, false); }), 0);
    button("btnGet")->click();

    const QStringList lines = MemoLines(FPage.get());
    QCOMPARE(lines.constLast(), lastLine);
    QCOMPARE(!lines.filter(QRegularExpression(QStringLiteral("^ ТАБЛИЦА \\d+"))).isEmpty(), tables);
    QCOMPARE(lines.contains(QStringLiteral(" ОПЕРАЦИОННЫЕ РЕГИСТРЫ:")), registers);
    // A normal end leaves the driver's result code at 0; any stop leaves the injected code.
    QCOMPARE(Driver().ResultCode(), lastLine == ReportSeparator(S) ? 0 : code);
    QVERIFY(FReports.isEmpty());
}

// The report is saved as the memo's lines; a file that cannot be written is
// reported and nothing is left behind, on a full disk the earlier file stays
// as it was.
void TestFullStatus::saveReport()
{
    startVirtual(EmuDefaultModelId);
    button("btnGet")->click();
    const QStringList lines = MemoLines(FPage.get());

    const QString path = FVirtual.FilePath(QStringLiteral("status.txt"));
    FPage->SaveToFile(path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QByteArray saved = file.readAll();
    // The file must hold the memo lines separated by newlines. Empty parts are skipped when
    // splitting, so a trailing newline makes no difference.
    QCOMPARE(QString::fromUtf8(saved).split(QLatin1Char('\n'), Qt::SkipEmptyParts), lines);
    file.close();
    {
        // A zero size limit makes the write fail as it would on a full disk. The test is skipped
        // where no such limit can be set.
        TFileSizeLimit full(0);
        if (!full.IsActive())
            QSKIP("no file size limit on this system");
        try {
            FPage->SaveToFile(path);
            QFAIL("saved on a full disk");
        } catch (const EDriverError &e) {
            // The thrown message must end with the system's "File too large" text.
            QVERIFY2(e.message().endsWith(QStringLiteral("File too large")), qPrintable(e.message()));
        }
    }
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    // The file saved earlier must be byte-for-byte unchanged after the failed save.
    QCOMPARE(file.readAll(), saved);

    const QString bad = FVirtual.FilePath(QStringLiteral("missing/status.txt"));
    // Saving into a directory that does not exist throws and leaves no file behind.
    QVERIFY_THROWS_EXCEPTION(EDriverError, FPage->SaveToFile(bad));
    QVERIFY(!QFile::exists(bad));
}

QTEST_MAIN(TestFullStatus)
#include "tst_full_status.moc"
