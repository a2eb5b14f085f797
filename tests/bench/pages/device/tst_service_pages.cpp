// The service pages against the recording driver: the set-date sequence
// stopping at the first failure, the programming page's conversions, the
// single commands of the reset, reboot and drawer pages, the dump page's
// block display and its download on the worker (a failure keeps the blocks
// read and sends no interrupt), and the dump window's grid, saving and
// comparison.

#include "PageTestSupport.h"

#include "bench/pages/device/fmuCashDrawer.h"
#include "bench/pages/device/fmuDateTime.h"
#include "bench/pages/device/fmuDump.h"
#include "bench/pages/device/fmuReadDump.h"
#include "bench/pages/device/fmuReboot.h"
#include "bench/pages/device/fmuResetSettings.h"
#include "bench/pages/device/fmuWriteSerial.h"
#include "common/ErrorReport.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QtTest>

#include <atomic>
#include <memory>

namespace {

using M = TarvoMember;

// Builds count bytes that count up from first and wrap modulo 256, so Bytes(20, 0xF0) gives F0
// through FF and then 00 through 03. blockShownAsHexLines expects exactly this as one full 16-byte
// line and one 4-byte line.
QByteArray Bytes(int count, int first = 0)
{
    QByteArray b;
    for (int k = 0; k < count; ++k)
        b.append(char((first + k) & 0xFF));
    return b;
}

} // namespace

// Every slot runs against one recording driver fixture. init restarts it before each test, and
// cleanup frees the driver after each one, so no page from an earlier test still holds it.
class TestServicePages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void setCurrentDateTime_data();
    void setCurrentDateTime();
    void dateButtonsWriteThePickers();
    void pointPosition_data();
    void pointPosition();
    void scPasswordConvertedFirst_data();
    void scPasswordConvertedFirst();
    void singleCommands_data();
    void singleCommands();
    void blockShownAsHexLines();
    void downloadOnWorker_data();
    void downloadOnWorker();
    void otherCommandsWaitForTheDownload();
    void stoppedDownloadEndsBeforeTheNextRequest();
    void failingWorkerLeavesThePageUsable();
    void dumpGrid_data();
    void dumpGrid();
    void dumpSaveAndCompare();

private:
    // Valid only after initTestCase has created FFixture. Each call returns the same recorder,
    // whose log, results and hooks init resets.
    TRecordingDriver &Rec() { return FFixture->Recorder(); }
    // The driver streams `blocks` blocks of 16 bytes; block `failAt` (from
    // 1, 0 for none) answers an error.
    void ScriptDump(int blocks, int failAt);
    // GetData blocks until release is set; reached tells it is waiting.
    void HoldGetData(const std::shared_ptr<std::atomic<bool>> &reached,
                     const std::shared_ptr<std::atomic<bool>> &release);

    // Created once in initTestCase and restarted, not rebuilt, before each test.
    std::unique_ptr<TRecordingDriverFixture> FFixture;
    QStringList FReports;
    // Declared after FReports, so the list already exists when the hook takes its address: members
    // are built in declaration order.
    TErrorReports FReportHook{&FReports}; // every test's error reports
    // Holds the files written by dumpSaveAndCompare and is removed when the test object is
    // destroyed.
    QTemporaryDir FDir;
};

void TestServicePages::initTestCase()
{
    // A failure here ends the whole run, since dumpSaveAndCompare cannot work without the
    // directory.
    QVERIFY(FDir.isValid());
    FFixture = std::make_unique<TRecordingDriverFixture>();
}

void TestServicePages::init()
{
    // Reports from the previous test would otherwise be counted by the QCOMPARE checks on
    // FReports.
    FReports.clear();
    // Drops the previous test's log, result codes and onCall hooks, so nothing scripted earlier
    // answers in this test.
    FFixture->Restart();
}

// Frees the driver after every test, so a page left busy in one test cannot refuse the next one's
// commands.
void TestServicePages::cleanup() { FreeDriver(); }

void TestServicePages::setCurrentDateTime_data()
{
    // failing names the driver member given an error result (empty for none), and calls is how
    // many driver methods run. For example, "ConfirmDate refused" runs SetDate and ConfirmDate,
    // which is 2, and never reaches SetTime.
    QTest::addColumn<QString>("failing");
    QTest::addColumn<int>("calls");
    QTest::newRow("all taken") << QString() << 3;
    QTest::newRow("SetDate refused") << "SetDate" << 1;
    QTest::newRow("ConfirmDate refused") << "ConfirmDate" << 2;
    QTest::newRow("SetTime refused") << "SetTime" << 3;
}

// Date, confirmation with the same day, then the time; the first failure
// ends the sequence.
void TestServicePages::setCurrentDateTime()
{
    QFETCH(QString, failing);
    QFETCH(int, calls);
    TfmDateTime page;
    // SetDate is only a placeholder. The result is changed only when failing is non-empty and
    // TarvoMemberByName resolves it, so the "all taken" row leaves every call succeeding.
    TarvoMember method = TarvoMember::SetDate;
    if (!failing.isEmpty() && TarvoMemberByName(failing, &method))
        Rec().setResult(method, 0xC0);
    // Formatted the way the recorder logs a date property, so it can be compared with the log's
    // Date= entries.
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    Click(&page, "btnSetCurrentDateTime");
    const QStringList log = Rec().log();
    // Each of the first two steps logs one property write and one call, so calls * 2 entries are
    // expected, capped at 4. For calls=1 that is Date and SetDate. For calls=3 it is all four, and
    // the time pair is checked apart below.
    const QStringList expected =
        QStringList{"Date=" + today, "SetDate()", "Date=" + today, "ConfirmDate()"}.mid(0, qMin(4, calls * 2));
    QCOMPARE(log.mid(0, expected.size()), expected);
    // calls() counts only method calls, not property writes: 3 means SetDate, ConfirmDate and
    // SetTime.
    QCOMPARE(Rec().calls().size(), calls);
    if (calls == 3) {
        // The time comes from the clock at the moment of the click, so only its prefix is known in
        // advance.
        QVERIFY(log.at(4).startsWith(QStringLiteral("Time=")));
        QCOMPARE(log.at(5), QStringLiteral("SetTime()"));
    }
}

// The separate buttons take the pickers' values rather than the clock. ConfirmDate writes the same
// date again before its call.
void TestServicePages::dateButtonsWriteThePickers()
{
    TfmDateTime page;
    Child<QDateEdit>(&page, "dtpDate")->setDate(QDate(2031, 5, 6));
    Child<QTimeEdit>(&page, "dtpTime")->setTime(QTime(7, 8, 9));
    Click(&page, "btnSetDate");
    Click(&page, "btnConfirmDate");
    Click(&page, "btnSetTime");
    COMPARE_CALLS(Rec().log(), (QStringList{"Date=2031-05-06", "SetDate()", "Date=2031-05-06", "ConfirmDate()",
                                            "Time=07:08:09", "SetTime()"}));
    // btnCurrentDate is checked only by what it puts in the picker and the label, not by any
    // driver call.
    Click(&page, "btnCurrentDate");
    QCOMPARE(Child<QDateEdit>(&page, "dtpDate")->date(), QDate::currentDate());
    QVERIFY(!Child<QLabel>(&page, "lblDateTime")->text().isEmpty());
}

void TestServicePages::pointPosition_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("written");
    // The combo's index 0 is written as false and index 1 as true. The row names say what each
    // index offers.
    QTest::newRow("0 places") << 0 << "PointPosition=false";
    QTest::newRow("2 places") << 1 << "PointPosition=true";
}

void TestServicePages::pointPosition()
{
    QFETCH(int, index);
    QFETCH(QString, written);
    TfmWriteSerial page;
    Child<QComboBox>(&page, "cbPointPosition")->setCurrentIndex(index);
    Click(&page, "btnSetPointPosition");
    COMPARE_CALLS(Rec().log(), (QStringList{written, "SetPointPosition()"}));
}

void TestServicePages::scPasswordConvertedFirst_data()
{
    // An empty log means the page refused the input before writing any property. The test then
    // expects exactly one error report.
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("newPassword");
    QTest::addColumn<QStringList>("log");
    QTest::newRow("numbers") << "12"
                             << "12345678" << QStringList{"SCPassword=12", "NewSCPassword=12345678", "SetSCPassword()"};
    QTest::newRow("empty password") << ""
                                    << "1" << QStringList();
    QTest::newRow("new one not a number") << "1"
                                          << "12a" << QStringList();
}

// A text that is not a whole number is reported before the driver is used.
void TestServicePages::scPasswordConvertedFirst()
{
    QFETCH(QString, password);
    QFETCH(QString, newPassword);
    QFETCH(QStringList, log);
    TfmWriteSerial page;
    Child<QLineEdit>(&page, "edtSCPassword")->setText(password);
    Child<QLineEdit>(&page, "edtNewSCPassword")->setText(newPassword);
    Click(&page, "btnSetSCPassword");
    COMPARE_CALLS(Rec().log(), log);
    // A refusal gives one report and no driver traffic. A valid pair gives no report and the full
    // three-entry log.
    QCOMPARE(FReports.size(), log.isEmpty() ? 1 : 0);
}

void TestServicePages::singleCommands_data()
{
    // Each row gives the page kind, the button to press and the exact log. For the serial and
    // drawer pages, the log shows the page's default values (0) written before the command.
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("log");
    QTest::newRow("serial") << "serial"
                            << "btnWriteSerial" << QStringList{"SerialNumber=0", "SetSerialNumber()"};
    QTest::newRow("general clearing") << "reset"
                                      << "btnResetSummary" << QStringList{"ResetSummary()"};
    QTest::newRow("technological reset") << "reset"
                                         << "btnResetSettings" << QStringList{"ResetSettings()"};
    QTest::newRow("EEPROM") << "reset"
                            << "btnInitEEPROM" << QStringList{"InitEEPROM()"};
    QTest::newRow("reboot") << "reboot"
                            << "btnReboot" << QStringList{"RebootKKT()"};
    QTest::newRow("drawer") << "drawer"
                            << "btnOpenDrawer" << QStringList{"DrawerNumber=0", "OpenDrawer()"};
}

void TestServicePages::singleCommands()
{
    QFETCH(QString, page);
    QFETCH(QString, button);
    QFETCH(QStringList, log);
    // Held through the TPage base, so whichever page a row builds is destroyed at the end of that
    // row.
    std::unique_ptr<TPage> form;
    if (page == QLatin1String("serial"))
        form = std::make_unique<TfmWriteSerial>();
    else if (page == QLatin1String("reset"))
        form = std::make_unique<TfmResetSettings>();
    else if (page == QLatin1String("reboot"))
        form = std::make_unique<TfmReboot>();
    else
        form = std::make_unique<TfmCashDrawer>();
    // Answers no to any question. The empty Asked check below, together with the full log, shows
    // each command runs without asking first.
    TQuestionAnswerer answerer(false);
    Click(form.get(), button.toLatin1().constData());
    COMPARE_CALLS(Rec().log(), log);
    QVERIFY(answerer.Asked.isEmpty()); // no question first
}

void TestServicePages::blockShownAsHexLines()
{
    TfmReadDump page;
    // Called before any button on the dump page, as in every dump-page test here.
    page.Initialize();
    Rec().setOutput(M::GetData, M::DataBlockNumber, 7);
    // 20 bytes from 0xF0 make one full line of 16 and one line of 4. Each byte is shown as two
    // upper-case hex digits followed by a space.
    Rec().setOutput(M::GetData, M::DataBlock, QString::fromLatin1(Bytes(20, 0xF0)));
    Click(&page, "btnGetData");
    QCOMPARE(Child<QLineEdit>(&page, "edtBlockNumber")->text(), QStringLiteral("7"));
    QCOMPARE(MemoLines(&page), (QStringList{"F0 F1 F2 F3 F4 F5 F6 F7 F8 F9 FA FB FC FD FE FF ", "00 01 02 03 "}));

    // A nonzero result (0x34, which is 52) on the next read must clear the block number and the
    // lines, not leave the previous block shown.
    Rec().setResult(M::GetData, 0x34);
    Click(&page, "btnGetData");
    QCOMPARE(Child<QLineEdit>(&page, "edtBlockNumber")->text(), QString());
    QVERIFY(MemoLines(&page).isEmpty());

    // The test expects combo index 11 to be written as DeviceCode=134.
    Child<QComboBox>(&page, "cbDeviceCode")->setCurrentIndex(11);
    Rec().setOutput(M::DampRequest, M::DataBlockNumber, 12);
    Click(&page, "btnDampRequest");
    // Only the last two entries are compared, because the earlier GetData clicks left their own
    // entries in the log.
    QCOMPARE(Rec().log().mid(Rec().log().size() - 2), (QStringList{"DeviceCode=134", "DampRequest()"}));
    QCOMPARE(Child<QLineEdit>(&page, "edtBlockCount")->text(), QStringLiteral("12"));
}

void TestServicePages::ScriptDump(int blocks, int failAt)
{
    // DampRequest announces `blocks` blocks. Each GetData then takes its own call count as the
    // block number, so block n carries Bytes(16, n * 16): block 2 holds 0x20 to 0x2F.
    Rec().setOutput(M::DampRequest, M::DataBlockNumber, blocks);
    Rec().onCall(M::GetData, [failAt](TRecordingDriver &d) {
        // The count already includes the current call, so numbering starts at 1.
        const int block = d.callCount(M::GetData);
        // The failing block presets nothing and returns 0x34 (52), the code that appears in the
        // expected report.
        if (block == failAt)
            return 0x34;
        d.preset(M::DataBlock, QString::fromLatin1(Bytes(16, block * 16)));
        d.preset(M::DataBlockNumber, block);
        return 0;
    });
}

void TestServicePages::downloadOnWorker_data()
{
    // kept is how many 16-byte blocks end up in the dump. A failure at block 3 keeps blocks 1 and
    // 2, which is 32 bytes, and sends no InterruptDataStream.
    QTest::addColumn<int>("failAt");
    QTest::addColumn<int>("kept");
    QTest::addColumn<bool>("interrupted");
    QTest::newRow("all ten") << 0 << 10 << true;
    QTest::newRow("failure at block 3") << 3 << 2 << false;
}

// The blocks read go into the dump; a failure shows its code and ends the
// download without interrupting the stream, a complete one ends the stream.
void TestServicePages::downloadOnWorker()
{
    QFETCH(int, failAt);
    QFETCH(int, kept);
    QFETCH(bool, interrupted);
    TfmReadDump page;
    page.Initialize();
    ScriptDump(10, failAt);
    Click(&page, "btnDownload");
    // Runs the event loop until the worker's run has ended, within QTRY's default timeout.
    QTRY_VERIFY(!page.Downloading());
    // Blocks start at number 1, so the dump starts at byte 16. All ten blocks give Bytes(160, 16),
    // which is bytes 16 through 175.
    QCOMPARE(page.Dump(), Bytes(kept * 16, 16));
    QCOMPARE(Rec().callCount(M::InterruptDataStream), interrupted ? 1 : 0);
    // The run begins by writing the combo's default device code for the dump request.
    QCOMPARE(Rec().log().first(), QStringLiteral("DeviceCode=0"));
    // The 0x34 result appears as code 52. A complete run reports nothing.
    QCOMPARE(FReports, failAt ? QStringList{R("Ошибка 52: Ошибка 52\n\r")} : QStringList());
    // Once the run ends, with or without a failure, the page is back to idle: download on, stop
    // off, progress bar hidden.
    QVERIFY(Child<QPushButton>(&page, "btnDownload")->isEnabled());
    QVERIFY(!Child<QPushButton>(&page, "btnStop")->isEnabled());
    QVERIFY(!Child<QWidget>(&page, "ProgressBar")->isVisibleTo(&page));
}

void TestServicePages::HoldGetData(const std::shared_ptr<std::atomic<bool>> &reached,
                                   const std::shared_ptr<std::atomic<bool>> &release)
{
    // Five blocks are announced. The first GetData sets reached and then polls release every
    // millisecond on the worker thread, keeping the driver held.
    Rec().setOutput(M::DampRequest, M::DataBlockNumber, 5);
    // The flags are captured as shared pointers, so the copies inside the recorder's hook stay
    // alive as long as the hook does.
    Rec().onCall(M::GetData, [reached, release](TRecordingDriver &) {
        *reached = true;
        while (!*release)
            QThread::msleep(1);
        // KeepCode leaves the member's result as scripted (here unchanged), so the held read
        // succeeds once released.
        return TRecordingDriver::KeepCode;
    });
}

// While the download's worker holds the driver, another page's command and
// another page's download are refused with the busy message: nothing of
// theirs comes between the worker's calls. Afterwards they run as usual.
void TestServicePages::otherCommandsWaitForTheDownload()
{
    auto reached = std::make_shared<std::atomic<bool>>(false);
    auto release = std::make_shared<std::atomic<bool>>(false);
    HoldGetData(reached, release);
    TfmReadDump page;
    page.Initialize();
    TfmReadDump otherDump;
    otherDump.Initialize();
    TfmCashDrawer drawer;
    Click(&page, "btnDownload");
    // Waits until the worker is inside its first GetData, so the driver is certainly held when the
    // other pages try it.
    QTRY_VERIFY(*reached);
    // The snapshot already contains the first, held GetData(). Anything added by the refused
    // clicks would show against it.
    const QStringList before = Rec().log();
    Click(&drawer, "btnOpenDrawer");
    Click(&otherDump, "btnDampRequest");
    Click(&otherDump, "btnDownload");
    QCOMPARE(Rec().log(), before);
    const QString busy =
        R("Драйвер занят: идёт работа на странице \"%1\". Дождитесь её окончания или прервите её").arg(R("Дамп"));
    // One busy refusal per click (drawer, dump request, download), each naming the dump page as
    // the one holding the driver.
    QCOMPARE(FReports, (QStringList{busy, busy, busy}));
    // The refused download never started a second worker.
    QVERIFY(!otherDump.Downloading());

    *release = true;
    QTRY_VERIFY(!page.Downloading());
    // Five blocks were announced and the first GetData is already in the snapshot, so four more
    // reads follow. Because every block was read, the run ends the stream with
    // InterruptDataStream.
    QCOMPARE(Rec().log().mid(before.size()),
             (QStringList{"GetData()", "GetData()", "GetData()", "GetData()", "InterruptDataStream()"}));
    FReports.clear();
    // Cleared so that only the drawer command's own entries are compared.
    Rec().clearLog();
    Click(&drawer, "btnOpenDrawer");
    COMPARE_CALLS(Rec().log(), (QStringList{"DrawerNumber=0", "OpenDrawer()"}));
    QVERIFY(FReports.isEmpty());
}

// "Прервать" leaves the page's buttons off until the worker has ended its
// stream: a new "Запрос дампа" comes after the stopped run's
// InterruptDataStream, never before it.
void TestServicePages::stoppedDownloadEndsBeforeTheNextRequest()
{
    auto reached = std::make_shared<std::atomic<bool>>(false);
    auto release = std::make_shared<std::atomic<bool>>(false);
    HoldGetData(reached, release);
    TfmReadDump page;
    page.Initialize();
    Click(&page, "btnDownload");
    QTRY_VERIFY(*reached);
    // Pressed while the worker is blocked inside GetData, so the run cannot end until release is
    // set.
    Click(&page, "btnStop");
    QVERIFY(!Child<QPushButton>(&page, "btnStop")->isEnabled());
    QVERIFY(!Child<QPushButton>(&page, "btnDampRequest")->isEnabled());
    QVERIFY(!Child<QPushButton>(&page, "btnDownload")->isEnabled());
    Click(&page, "btnDampRequest"); // off: nothing
    // Still downloading: the stop request waits for the worker to come out of the held read.
    QVERIFY(page.Downloading());

    *release = true;
    QTRY_VERIFY(!page.Downloading());
    QVERIFY(Child<QPushButton>(&page, "btnDampRequest")->isEnabled());
    Click(&page, "btnDampRequest");
    const QStringList log = Rec().log();
    // The last four entries show the stopped run's final GetData and its InterruptDataStream
    // logged before the new request's DeviceCode and DampRequest.
    QCOMPARE(log.mid(log.size() - 4),
             (QStringList{"GetData()", "InterruptDataStream()", "DeviceCode=0", "DampRequest()"}));
    // One request from the download and one from the click after it ended.
    QCOMPARE(Rec().callCount(M::DampRequest), 2);
    QVERIFY(FReports.isEmpty());
}

// An exception in the worker (here the component's own) ends the run: the
// page shows it and is usable again, and the driver is free for others.
void TestServicePages::failingWorkerLeavesThePageUsable()
{
    Rec().setOutput(M::DampRequest, M::DataBlockNumber, 5);
    // The explicit int return type matches the hooks that return codes. Without it, a lambda whose
    // body only throws would return void.
    Rec().onCall(M::GetData, [](TRecordingDriver &) -> int { throw EDriverError(QStringLiteral("Порт закрыт")); });
    TfmReadDump page;
    page.Initialize();
    TfmCashDrawer drawer;
    Click(&page, "btnDownload");
    QTRY_VERIFY(!page.Downloading());
    // The report is the exception's message alone, with no code or prefix added.
    QCOMPARE(FReports, QStringList{QStringLiteral("Порт закрыт")});
    QVERIFY(Child<QPushButton>(&page, "btnDownload")->isEnabled());
    QVERIFY(Child<QPushButton>(&page, "btnDampRequest")->isEnabled());
    QVERIFY(!Child<QPushButton>(&page, "btnStop")->isEnabled());
    Rec().clearLog();
    // The drawer runs normally, so the failed worker did not leave the driver marked busy.
    Click(&drawer, "btnOpenDrawer");
    COMPARE_CALLS(Rec().log(), (QStringList{"DrawerNumber=0", "OpenDrawer()"}));
}

void TestServicePages::dumpGrid_data()
{
    // rows is the number of 16-byte lines, with at least one line even for an empty dump. 40 bytes
    // give 3 rows (16, 16, 8), and 0 or 16 bytes give 1.
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("rows");
    QTest::newRow("40 bytes") << 40 << 3;
    QTest::newRow("empty") << 0 << 1;
    QTest::newRow("16 bytes") << 16 << 1;
}

void TestServicePages::dumpGrid()
{
    QFETCH(int, size);
    QFETCH(int, rows);
    // The bytes count up from 0xA0, so every cell's expected text can be derived from its
    // position.
    TfmDump dump(Bytes(size, 0xA0), TDeviceRec{4, R("Энергонезависимая память")});
    const QAbstractItemModel *grid = dump.Grid();
    // One address column followed by 16 byte columns.
    QCOMPARE(grid->columnCount(), 17);
    QCOMPARE(grid->rowCount(), rows);
    QCOMPARE(grid->headerData(0, Qt::Horizontal).toString(), QString());
    // Byte column c is headed by c - 1 in two hex digits, so column 16 reads 0F. The address
    // column has no heading.
    QCOMPARE(grid->headerData(16, Qt::Horizontal).toString(), QStringLiteral("0F"));
    const int last = rows - 1;
    // The address cell is the row's first offset in six hex digits. For the last of 3 rows that is
    // 32, shown as 000020.
    QCOMPARE(grid->index(last, 0).data().toString(), QStringLiteral("%1").arg(last * 16, 6, 16, QLatin1Char('0')));
    for (int column = 1; column <= 16; ++column) {
        const int at = last * 16 + column - 1;
        // Cells past the end stay empty. With 40 bytes, the last row's columns 1 to 8 hold 0xA0 +
        // 32 to 0xA0 + 39 (C0 to C7), and columns 9 to 16 are blank.
        const QString expected = at < size ? QString::number(0xA0 + at, 16).toUpper() : QString();
        QCOMPARE(grid->index(last, column).data().toString(), expected);
    }
}

// Saving writes the bytes as they are (an empty dump an empty file); the
// comparison names a one-byte difference.
void TestServicePages::dumpSaveAndCompare()
{
    // One path serves every step: the empty save, the 300-byte save, and the changed copy used as
    // the reference.
    const QString path = FDir.filePath(QStringLiteral("dump.bin"));
    TfmDump empty(QByteArray(), TDeviceRec{});
    empty.SaveToFile(path);
    // An empty dump still creates a file, of size 0.
    QCOMPARE(QFileInfo(path).size(), 0);

    // 300 bytes wrap after 0xFF, so the contents repeat partway through.
    const QByteArray data = Bytes(300);
    TfmDump dump(data, TDeviceRec{6, R("Память программ")});
    dump.SaveToFile(path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), data);
    file.close();

    // Collects the messages the page shows. Each compare step opens exactly one Open dialog with
    // the reference-file title.
    TQuestionAnswerer answerer;
    auto compare = [&] {
        TFileDialogAnswer answer(path);
        Click(&dump, "btnCompare");
        QCOMPARE(answer.Asked.size(), 1);
        QCOMPARE(answer.Asked[0].Kind, TFileDialogKind::Open);
        QCOMPARE(answer.Asked[0].Title, R("Выбрать эталонный файл"));
    };
    // The saved file is still identical to the dump, so the match message comes first.
    compare();
    QByteArray changed = data;
    // Flipping the lowest bit of the last byte makes a difference of one byte at the very end.
    changed[299] = char(changed[299] ^ 1);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(changed);
    file.close();
    compare();
    // Exactly two messages: the match, then the mismatch.
    QCOMPARE(answerer.Asked.size(), 2);
    QCOMPARE(answerer.Asked[0].Text, R("Прошивка совпадает с эталонной."));
    QCOMPARE(answerer.Asked[1].Text, R("Прошивка не совпадает с эталонной."));
}

QTEST_MAIN(TestServicePages)
#include "tst_service_pages.moc"
