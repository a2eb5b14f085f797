// The status request page ("Запросы") against the recording driver: the
// calls of every command in order and the memo they leave; and the battery
// line that both status pages show.

#include "DeviceTestSupport.h"

#include "bench/pages/device/fmuDeviceStatus.h"
#include "bench/pages/device/fmuFullStatus.h"
#include "common/ErrorReport.h"

#include <QLocale>
#include <QPushButton>
#include <QtTest>

using namespace DeviceTest;

namespace {

// W is the label width given to every L() line and to DeviceFlags, and S the width of every header
// and separator; changing either one changes every expected line built in this file.
constexpr int W = 26; // labelled lines of this page
constexpr int S = 40; // its separator

// The label is decoded as UTF-8, so Cyrillic literals passed as plain char strings keep their
// letters. Every line built here uses width W, so lines of another width (model parameters at 44,
// driver version at 14) call ReportLine directly.
QString L(const char *label, const QString &value) { return ReportLine(QString::fromUtf8(label), value, W); }

// Gives two log entries per parameter, in the order given: the number is set, then the value is
// read. For {71, 28, 57} that is "ModelParamNumber=71", "ReadModelParamValue()", then the same
// pair for 28 and for 57. An empty list gives an empty log.
QStringList CapReads(const QList<int> &params)
{
    QStringList log;
    for (int p : params)
        log << QStringLiteral("ModelParamNumber=%1").arg(p) << QStringLiteral("ReadModelParamValue()");
    return log;
}

// Expected memo of the long request on the "fn" device: header, mode, the software block, the
// state lines, the device flags and a closing separator. It has no fiscal memory block and no SKNO
// block. Here the INN shows its not-set text and the factory number is filled in; the "fm" memo
// has the reverse.
QStringList LongStatusFN()
{
    return Header(QStringLiteral("Запрос состояния:"), S) +
           QStringList{QStringLiteral(" Режим: "),
                       QStringLiteral("  4, Закрытая смена"),
                       ReportSeparator(S),
                       L("Версия ПО", "C.4"),
                       L("Сборка ПО", "27614"),
                       L("Дата ПО", "12.04.2023"),
                       ReportSeparator(S),
                       L("Подрежим", "0, Бумага есть"),
                       L("Статус режима", "0"),
                       L("Номер ККМ в зале", "1"),
                       L("Номер документа", "17"),
                       L("Интерфейс подключения", "1, USB vCOM"),
                       L("Последняя закрытая смена", "3"),
                       L("Дата", "01.02.2024"),
                       L("Время", "09:05:07"),
                       L("Заводской номер", "0499000000012345"),
                       L("ИНН", "не задан")} +
           DeviceFlags(QStringLiteral("fn"), W, S) + QStringList{ReportSeparator(S)};
}

// Without FN: the fiscal memory lines, the cash core block and the SKNO block.
QStringList LongStatusFM()
{
    // Compared with the FN memo, this adds a second software block and the fiscalization and
    // free-record counts. The "Флаги ФП" line shows the same byte twice, in hex and in decimal
    // (45h is 69), and its flags follow. The battery flag in that list is the one batteryLabel
    // checks on both pages.
    return Header(QStringLiteral("Запрос состояния:"), S) +
           QStringList{QStringLiteral(" Режим: "),
                       QStringLiteral("  4, Закрытая смена"),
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
           QStringList{
               ReportSeparator(S),
               L("Флаги ФП", "45h, 69"),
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
               Flag(QStringLiteral("Блокировка ККТ по неверному паролю НИ"), true),
               Flag(QStringLiteral("Повреждены 3 или более записей"), false),
               Flag(QStringLiteral("Повреждена запись фискализации"), false),
               L("Тип последней записи ФП", "Сменный итог"),
               ReportSeparator(S),
               QStringLiteral(" Статус СКНО: 0844h"),
               QStringLiteral(" Занят: [нет]"),
               QStringLiteral(" СКЗИ: [нет]"),
               QStringLiteral(" Соединение с сервером: [да]"),
               QStringLiteral(" Запрет обслуживания по окончанию сертификата СКЗИ: [нет]"),
               QStringLiteral(" Запрет обслуживания по не переданным суточным (сменным) отчетам (Z-отчетам): [нет]"),
               QStringLiteral(" Запрет обслуживания по переполнению памяти СКНО: [нет]"),
               QStringLiteral(" Идентификация прошла успешно: [да]"),
               QStringLiteral(" Смена открыта: [нет]"),
               QStringLiteral(" Не завершена процедура по переданному документу: [нет]"),
               QStringLiteral(" Наличие в памяти СКНО не переданных документов: [нет]"),
               QStringLiteral(" Превышен максимальный размер электронного кассового документа: [нет]"),
               QStringLiteral(" СКНО исправно: [да]")};
}

// Part shared by both short memos. Here the mode value is indented by one space, where the long
// request uses two. The comma decimals in the voltages match the Russian locale set in
// initTestCase.
QStringList ShortStatusHead()
{
    return Header(QStringLiteral("Краткий запрос состояния:"), S) + QStringList{QStringLiteral(" Режим: "),
                                                                                QStringLiteral(" 4, Закрытая смена"),
                                                                                ReportSeparator(S),
                                                                                L("Подрежим", "0, Бумага есть"),
                                                                                L("Статус режима", "0"),
                                                                                L("Количество операций в чеке", "2"),
                                                                                L("Напряжение батареи, В", "3,12"),
                                                                                L("Напряжение источника, В", "24,30"),
                                                                                L("Предыдущий режим ККТ", "2"),
                                                                                L("Температура ТПГ", "31")};
}

// Memo for the "keys" device: the key update lines and the last print result come before the
// flags. The flag block is the "fn" one, although the device started for this row is "keys".
QStringList ShortStatusKeys()
{
    return ShortStatusHead() +
           QStringList{L("Код ошибки при обновлении ключей", "0, ОБНОВЛЕНО КЛЮЧЕЙ: 1, ОШИБОК НЕТ"),
                       L("Статус обновления ключей", "6, Требуется срочное обновление"),
                       L("Кол-во обновленных ключей", "1"), L("Результат последней печати", "0")} +
           DeviceFlags(QStringLiteral("fn"), W, S) + QStringList{ReportSeparator(S)};
}

// For the "fm" device the short memo has no key update lines: the head is followed directly by the
// fm flags.
QStringList ShortStatusFM()
{
    return ShortStatusHead() + DeviceFlags(QStringLiteral("fm"), W, S) + QStringList{ReportSeparator(S)};
}

// Memo for the "metrics" script. These lines are literals with their colons aligned, not
// ReportLine output. The code page line joins UCodePage 0 with UCodePageText. Type and subtype
// show 0 without being scripted, and the scripted ModelParamCount of 3 adds no line.
QStringList DeviceMetrics()
{
    return Header(QStringLiteral("Параметры принтера:"), S) +
           QStringList{QStringLiteral(" Кодовая страница    : 0, Русский"),
                       QStringLiteral(" Описание устройства : ВИРТУАЛ-01Ф"),
                       QStringLiteral(" Версия протокола    : 1"),
                       QStringLiteral(" Подверсия протокола : 2"),
                       QStringLiteral(" Тип устройства      : 0"),
                       QStringLiteral(" Подтип устройства   : 0"),
                       QStringLiteral(" Модель устройства   : 252")};
}

} // namespace

// Each test gets a fresh TDriverFixture from init and loses it in cleanup. Error reports from
// every test collect in FReports through FReportHook, and init empties that list.
class TestDeviceStatus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void commands_data();
    void commands();
    void tablesDialogGetsTheWindow();
    void batteryLabel_data();
    void batteryLabel();

private:
    // Scripts the recording driver for one row of commands_data.
    void script(TRecordingDriver &d, const QString &name);

    // Owned by the test. It is created in init and deleted in cleanup, so it is null between
    // tests.
    TDriverFixture *FFixture = nullptr;
    QStringList FReports;
    // Declared after FReports, so FReports already exists when the hook is built with its address;
    // members are initialised in declaration order.
    TErrorReports FReportHook{&FReports}; // every test's error reports
};

// Set once for the whole run, so locale-dependent formatting matches the comma decimals in the
// expected memos.
void TestDeviceStatus::initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }

void TestDeviceStatus::init()
{
    // A new fixture per row keeps one row's results, queues and onCall hooks from reaching the
    // next row.
    FFixture = new TDriverFixture;
    FReports.clear();
}

void TestDeviceStatus::cleanup()
{
    delete FFixture;
    FFixture = nullptr;
}

// An empty or unknown name scripts nothing, and the fixture device's own answers stand; the rows
// with "" rely on this.
void TestDeviceStatus::script(TRecordingDriver &d, const QString &name)
{
    using M = TarvoMember;
    // All three requests return the same nonzero code. Besides both "refused" request rows, this
    // is the script of "model parameters refused", whose log ends at GetDeviceMetrics.
    if (name == QLatin1String("refused")) {
        d.setResult(M::GetECRStatus, 0x50);
        d.setResult(M::GetShortECRStatus, 0x50);
        d.setResult(M::GetDeviceMetrics, 0x50);
    } else if (name == QLatin1String("metrics")) {
        // Only the outputs the memo shows are set here; type and subtype keep their unscripted
        // value.
        d.setOutput(M::GetDeviceMetrics, M::UCodePage, 0);
        d.setOutput(M::GetDeviceMetrics, M::UCodePageText, QStringLiteral("Русский"));
        d.setOutput(M::GetDeviceMetrics, M::UDescription, QStringLiteral("ВИРТУАЛ-01Ф"));
        d.setOutput(M::GetDeviceMetrics, M::UMajorProtocolVersion, 1);
        d.setOutput(M::GetDeviceMetrics, M::UMinorProtocolVersion, 2);
        d.setOutput(M::GetDeviceMetrics, M::UModel, 252);
        d.setOutput(M::GetDeviceMetrics, M::ModelParamCount, 3);
    } else if (name == QLatin1String("params")) {
        // Three parameters, the third one refused: the list stops there.
        d.setOutput(M::GetDeviceMetrics, M::ModelParamCount, 3);
        // The three ReadModelParam calls return 0, 0 and 0x33 in that order. The hook returns
        // KeepCode rather than a code of its own.
        d.queueResults(M::ReadModelParam, {0, 0, 0x33});
        d.onCall(M::ReadModelParam, [](TRecordingDriver &drv) {
            // Index 0 gives parameter 1 with a boolean value. Any other index gives parameter 24
            // with 48, so the presets made for the refused third call never reach the memo.
            const bool first = drv.GetProperty(M::ModelParamIndex).toInt() == 0;
            drv.preset(M::ModelParamNumber, first ? 1 : 24);
            drv.preset(M::ModelParamDescription, first ? QStringLiteral("Датчик контрольной ленты")
                                                       : QStringLiteral("Символов в строке шрифтом 1"));
            // The expected memo shows the boolean true as "[да]" and the number as "48".
            drv.preset(M::ModelParamValue, first ? QVariant(true) : QVariant(48));
            return TRecordingDriver::KeepCode;
        });
    } else if (name == QLatin1String("errors")) {
        // Codes 00..02 are described, 03 is not: the list stops before it.
        d.queueResults(M::ReadErrorDescription, {0, 0, 0, 0x33});
        d.onCall(M::ReadErrorDescription, [](TRecordingDriver &drv) {
            // Each description carries its code, so " 01: Описание 1" shows that code 1 reached
            // the driver. The fourth call, for code 3, gets 0x33 and adds no line.
            drv.preset(M::ErrorDescription, QStringLiteral("Описание %1").arg(drv.GetProperty(M::ErrorCode).toInt()));
            return TRecordingDriver::KeepCode;
        });
    } else if (name == QLatin1String("version")) {
        // The version parts are preset properties, not call outputs; the row's expected log is
        // empty, so the page makes no call to get them.
        d.preset(M::DriverMajorVersion, 4);
        d.preset(M::DriverMinorVersion, 15);
        d.preset(M::DriverRelease, 0);
        d.preset(M::DriverBuild, 612);
        d.preset(M::DriverVersion, QStringLiteral("4.15.0.612"));
    } else if (name == QLatin1String("serial refused")) {
        // The serial number request's result is not tested.
        d.setResult(M::ReadSerialNumber, 0x50);
    }
}

// Columns: the button's object name, the fixture device to start, the script name, the expected
// driver log and the expected memo lines.
void TestDeviceStatus::commands_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QStringList>("memo");

    // Both long rows expect the status call followed by reads of parameters 71, 28 and 57 in that
    // order; both short rows expect 32, 50 and 71.
    const QStringList longCalls = QStringList{"GetECRStatus()"} + CapReads({71, 28, 57});
    const QStringList shortCalls = QStringList{"GetShortECRStatus()"} + CapReads({32, 50, 71});

    QTest::newRow("long request, FN") << "btnGetECRStatus"
                                      << "fn"
                                      << "" << longCalls << LongStatusFN();
    QTest::newRow("long request, no FN, cash core, SKNO") << "btnGetECRStatus"
                                                          << "fm"
                                                          << "" << longCalls << LongStatusFM();
    // A refused request's log stops at the status call: no parameter reads follow, and the memo
    // stays empty.
    QTest::newRow("long request refused") << "btnGetECRStatus"
                                          << "fn"
                                          << "refused" << QStringList{"GetECRStatus()"} << QStringList();
    QTest::newRow("short request, key update model") << "btnGetShortECRStatus"
                                                     << "keys"
                                                     << "" << shortCalls << ShortStatusKeys();
    QTest::newRow("short request, no FN") << "btnGetShortECRStatus"
                                          << "fm"
                                          << "" << shortCalls << ShortStatusFM();
    QTest::newRow("short request refused") << "btnGetShortECRStatus"
                                           << "fn"
                                           << "refused" << QStringList{"GetShortECRStatus()"} << QStringList();
    QTest::newRow("device parameters") << "btnGetDeviceMetrics"
                                       << "fn"
                                       << "metrics" << QStringList{"GetDeviceMetrics()"} << DeviceMetrics();
    // The reset shows nothing, so the memo that was filled before the click must end up empty.
    QTest::newRow("reset") << "btnResetECR"
                           << "fn"
                           << "" << QStringList{"ResetECR()"} << QStringList();
    // The index is set before each of the three reads (ModelParamCount is 3). The lines use width
    // 44, with the number right-aligned in four places and a dot ("   1.", "  24."); the refused
    // third read leaves two lines.
    QTest::newRow("model parameters up to the first refusal")
        << "btnModelParams"
        << "fn"
        << "params" << QStringList{"GetDeviceMetrics()", "ModelParamIndex=0", "ReadModelParam()", "ModelParamIndex=1",
                                   "ReadModelParam()",   "ModelParamIndex=2", "ReadModelParam()"}
        << Header(QStringLiteral("Параметры Модели:"), S) +
               QStringList{ReportLine(QStringLiteral("   1. Датчик контрольной ленты"), QStringLiteral("[да]"), 44),
                           ReportLine(QStringLiteral("  24. Символов в строке шрифтом 1"), QStringLiteral("48"), 44)};
    QTest::newRow("model parameters refused") << "btnModelParams"
                                              << "fn"
                                              << "refused" << QStringList{"GetDeviceMetrics()"} << QStringList();
    // An empty expected log: the page reads preset properties only, and its lines use width 14.
    QTest::newRow("driver version")
        << "btnDriverVersion"
        << "fn"
        << "version" << QStringList()
        << Header(QStringLiteral("Версия драйвера:"), S) +
               QStringList{ReportLine(QStringLiteral("Версия"), QStringLiteral("4"), 14),
                           ReportLine(QStringLiteral("Подверсия"), QStringLiteral("15"), 14),
                           ReportLine(QStringLiteral("Релиз"), QStringLiteral("0"), 14),
                           ReportLine(QStringLiteral("Сборка"), QStringLiteral("612"), 14),
                           ReportLine(QStringLiteral("Полная версия"), QStringLiteral("4.15.0.612"), 14)};
    // The log starts with GetDeviceMetrics, then sets codes 0 to 3 with four ReadErrorDescription
    // calls; only three lines follow, each code printed with two digits.
    QTest::newRow("error descriptions up to the first undescribed code")
        << "btnErrorDescriptions"
        << "fn"
        << "errors" << QStringList{"GetDeviceMetrics()",     "ErrorCode=0", "ReadErrorDescription()", "ErrorCode=1",
                                   "ReadErrorDescription()", "ErrorCode=2", "ReadErrorDescription()", "ErrorCode=3",
                                   "ReadErrorDescription()"}
        << Header(QStringLiteral("Описания ошибок"), S) + QStringList{QStringLiteral(" 00: Описание 0"),
                                                                      QStringLiteral(" 01: Описание 1"),
                                                                      QStringLiteral(" 02: Описание 2")};
    // The memo is a single W-width line, with no header.
    QTest::newRow("serial number") << "btnReadSerialNumber"
                                   << "fn"
                                   << "" << QStringList{"ReadSerialNumber()"}
                                   << QStringList{L("Заводской номер", "0499000000012345")};
    QTest::newRow("serial number empty, result not tested")
        << "btnReadSerialNumber"
        << "fm"
        << "serial refused" << QStringList{"ReadSerialNumber()"} << QStringList{L("Заводской номер", "не введен")};
}

// Every command clears the memo first, makes its calls in order and shows
// its answer; a refused request leaves the memo empty, quietly.
void TestDeviceStatus::commands()
{
    QFETCH(QString, button);
    QFETCH(QString, device);
    QFETCH(QString, script);
    QFETCH(QStringList, log);
    QFETCH(QStringList, memo);

    // The page exists before Start. The script is applied after it, because Start returns the
    // driver that script configures.
    TfmDeviceStatus page;
    TRecordingDriver &d = FFixture->Start(device);
    this->script(d, script);
    auto *memoEdit = page.findChild<QPlainTextEdit *>(QStringLiteral("Memo"));
    QVERIFY(memoEdit && memoEdit->isReadOnly());
    // The filled memo shows that each command clears it. Without this step, an empty expected memo
    // would pass even when the page leaves old text behind.
    memoEdit->setPlainText(QStringLiteral("left over from the last command"));

    auto *btn = page.findChild<QPushButton *>(button);
    QVERIFY(btn);
    btn->click();

    // The driver log checks both which calls were made and their order, including property writes
    // such as ModelParamIndex.
    COMPARE_CALLS(d.log(), log);
    COMPARE_CALLS(MemoLines(&page), memo);
    // Even the refused rows must raise no error report.
    QVERIFY(FReports.isEmpty());
    // The button must be usable again after the command, whatever its result.
    QVERIFY(btn->isEnabled());
}

// The driver's table editor is opened over the test bench's window.
void TestDeviceStatus::tablesDialogGetsTheWindow()
{
    // The page is a child of window, so window, destroyed at the end of the scope, deletes it.
    // winId() gives the window a native handle, and the expected ParentWnd is that handle as an
    // int.
    QWidget window;
    auto *page = new TfmDeviceStatus(&window);
    TRecordingDriver &d = FFixture->Start(QStringLiteral("fn"));
    page->findChild<QPushButton *>(QStringLiteral("btnShowTablesDlg"))->click();
    COMPARE_CALLS(d.log(), (QStringList{QStringLiteral("ParentWnd=%1").arg(int(window.winId())),
                                        QStringLiteral("ShowTablesDlg()")}));
}

// Two rows for each page, one with the battery low and one charged.
void TestDeviceStatus::batteryLabel_data()
{
    QTest::addColumn<bool>("fullStatus");
    QTest::addColumn<bool>("batteryLow");
    QTest::addColumn<QString>("shown");
    QTest::newRow("requests, battery low") << false << true << "[нет]";
    QTest::newRow("requests, battery charged") << false << false << "[да]";
    QTest::newRow("full status, battery low") << true << true << "[нет]";
    QTest::newRow("full status, battery charged") << true << false << "[да]";
}

// "Батарея ФП заряжена более 80 %" is the opposite of IsBatteryLow on both
// pages: one label cannot mean the flag on one page and its negation on the
// other.
void TestDeviceStatus::batteryLabel()
{
    QFETCH(bool, fullStatus);
    QFETCH(bool, batteryLow);
    QFETCH(QString, shown);

    // One QWidget pointer holds either page type and deletes it at the end of the test.
    std::unique_ptr<QWidget> page;
    if (fullStatus)
        page = std::make_unique<TfmFullStatus>();
    else
        page = std::make_unique<TfmDeviceStatus>();
    // The "fm" device is used because the battery line belongs to the fiscal memory block of the
    // long memo.
    TRecordingDriver &d = FFixture->Start(QStringLiteral("fm"));
    d.preset(TarvoMember::IsBatteryLow, batteryLow);
    d.setResult(TarvoMember::GetShortECRStatus, 0x50); // the full report needs only its status section
    // Each page starts its report from a different button: "btnGet" on the full status page,
    // "btnGetECRStatus" on the request page.
    page->findChild<QPushButton *>(fullStatus ? QStringLiteral("btnGet") : QStringLiteral("btnGetECRStatus"))->click();

    const QString label = QStringLiteral("Батарея ФП заряжена более 80 %");
    const QStringList lines = MemoLines(page.get()).filter(label);
    QCOMPARE(lines, QStringList{Flag(label, batteryLow ? false : true)});
    QVERIFY(lines.constFirst().endsWith(shown));
}

QTEST_MAIN(TestDeviceStatus)
#include "tst_device_status.moc"
