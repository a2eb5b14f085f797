/*
 * Tests TLogFile and the TLogger that writes through the global log by reading each written file
 * back from disk and checking every line against a pattern of time stamp, thread number and text.
 * init gives each test a fresh temporary directory, and cleanup calls FreeLogFile before that
 * directory is removed. The helpers turn a file into lines, then into the text after the prefix,
 * and put marker strings in place of malformed input so that a comparison fails and shows the
 * line. The tests cover disabled logging, line layout, string quoting, hex dumps, settings that
 * close the file, the default file name, size-based rotation and two threads writing at once.
 */
#include "common/LogFile.h"
#include "common/untLogger.h"
#include "driver/TarvoCurrency.h"
#include "driver/TarvoError.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <functional>

using LogCall = std::function<void(TLogFile &)>;
// Lets a std::function be a QTest data column, so each row carries the call to make on the log.
Q_DECLARE_METATYPE(LogCall)

namespace {
const QRegularExpression
    LinePattern(QStringLiteral("^\\[(\\d\\d)\\.(\\d\\d)\\.(\\d{4}) (\\d\\d):(\\d\\d):(\\d\\d)\\.(\\d{3})\\] "
                               "\\[(\\d{8,})\\] (.*)$"));

QByteArray readAll(const QString &fileName)
{
    QFile f(fileName);
    // A file that cannot be opened reads as empty, so a missing log looks like a log with no
    // lines.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The lines of a log file without their CR LF; fails the test when a line
// does not end with CR LF.
QStringList logLines(const QString &fileName)
{
    const QByteArray data = readAll(fileName);
    // A nonempty file without a final CR LF gives one marker line that no expected list contains.
    // Empty data passes on to the split.
    if (!data.isEmpty() && !data.endsWith("\r\n"))
        return {QStringLiteral("<unterminated>")};
    QStringList lines = QString::fromLocal8Bit(data).split(QStringLiteral("\r\n"));
    // "a\r\nb\r\n" splits into "a", "b" and "". Empty data splits into a single "", so the result
    // is an empty list.
    lines.removeLast(); // the empty text after the last CR LF
    return lines;
}

// The part of each line after the time stamp and thread number.
QStringList logTexts(const QString &fileName)
{
    QStringList texts;
    for (const QString &line : logLines(fileName)) {
        const auto m = LinePattern.match(line);
        // A line that does not match keeps its whole text behind the marker, so the failure
        // message shows it.
        texts << (m.hasMatch() ? m.captured(9) : QStringLiteral("<bad line> ") + line);
    }
    return texts;
}
} // namespace

class TestLogFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void disabledWritesNothing();
    void lineFormat_data();
    void lineFormat();
    void strToText_data();
    void strToText();
    void writeData_data();
    void writeData();
    void logger();
    void settingsCloseTheFile();
    void defaultFileName();
    void rotation();
    void noRotationWithoutCount();
    void concurrentWritesGiveWholeLines();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    // Created anew in init and reset in cleanup, so no test sees the files of another.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestLogFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestLogFile::cleanup()
{
    // Runs before the temporary directory is removed.
    FreeLogFile();
    m_dir.reset();
}

void TestLogFile::disabledWritesNothing()
{
    TLogFile log;
    // The directory "sub" does not exist, so checking it afterwards shows that a disabled log does
    // not even create directories.
    log.setFileName(path(QStringLiteral("sub/kelvar.log")));
    log.Info(QStringLiteral("text"));
    log.WriteData(QStringLiteral("-> "), QByteArray("\x01"));
    QVERIFY(!log.Opened());
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("sub"))));
}

void TestLogFile::lineFormat_data()
{
    QTest::addColumn<LogCall>("call");
    QTest::addColumn<QString>("text");
    // Level tags are padded to five characters, so Info gives "[ INFO]". The expected text is what
    // follows the stamp and thread number.
    QTest::newRow("trace") << LogCall([](TLogFile &l) { l.Trace("abc"); }) << "[TRACE] abc";
    QTest::newRow("info") << LogCall([](TLogFile &l) { l.Info("abc"); }) << "[ INFO] abc";
    QTest::newRow("error") << LogCall([](TLogFile &l) { l.Error("abc"); }) << "[ERROR] abc";
    QTest::newRow("debug") << LogCall([](TLogFile &l) { l.Debug("абв"); }) << "[DEBUG] абв";
    QTest::newRow("error with exception")
        << LogCall([](TLogFile &l) { l.Error("Connect", EDriverError("Нет связи")); }) << "[ERROR] Connect Нет связи";
    QTest::newRow("parameters") << LogCall([](TLogFile &l) {
        // Parameters are joined by ", " inside parentheses, and strings are quoted as StrToText
        // does, so "a\n" becomes 'a'#$0A.
        l.Debug("Print", QVariantList{5, QStringLiteral("a\n")});
    }) << "[DEBUG] Print(5, 'a'#$0A)";
    QTest::newRow("mixed parameters") << LogCall([](TLogFile &l) {
        // A currency of raw 125000 shows as 12.5, bytes are quoted like strings (#$02'OK'), a null
        // variant shows as NULL, and 1 << 40 prints in full as 1099511627776.
        l.Info("Pay", QVariantList{QVariant::fromValue(TCurrency::fromRaw(125000)), QByteArray("\x02OK"), QVariant(),
                                   qint64(1) << 40});
    }) << "[ INFO] Pay(12.5, #$02'OK', NULL, 1099511627776)";
    QTest::newRow("parameters and result") << LogCall([](TLogFile &l) {
        // An empty result still appears as =''.
        l.Debug("Get", QVariantList{1, true}, QStringLiteral(""));
    }) << "[DEBUG] Get(1, true)=''";
    // A single variant without a parameter list is a result only, so there are no parentheses.
    QTest::newRow("result only") << LogCall([](TLogFile &l) { l.Debug("Count", QVariant(42)); }) << "[DEBUG] Count=42";
}

void TestLogFile::lineFormat()
{
    QFETCH(LogCall, call);
    QFETCH(QString, text);
    TLogFile log;
    // Neither a nor a/b exists, so the first write has to create both before Opened can be true.
    log.setFileName(path(QStringLiteral("a/b/kelvar.log")));
    log.setEnabled(true);
    // The stamp parsed back must be at or after this moment. This shows that it carries the
    // current local time.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    call(log);
    QVERIFY(log.Opened());
    const QStringList lines = logLines(log.FileName());
    QCOMPARE(lines.size(), 1);
    const auto m = LinePattern.match(lines.first());
    QVERIFY2(m.hasMatch(), qPrintable(lines.first()));
    QCOMPARE(m.captured(9), text);
    // The captures are read in reverse order because the line holds day, month, year.
    const QDateTime stamp(
        QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt()),
        QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), m.captured(7).toInt()));
    QVERIFY2(stamp >= before, qPrintable(lines.first()));
}

void TestLogFile::strToText_data()
{
    QTest::addColumn<QString>("s");
    QTest::addColumn<QString>("text");
    // Printable runs go in single quotes, each control character becomes #$ followed by two hex
    // digits, and the pieces are joined with no separator. An empty string gives ''.
    QTest::newRow("empty") << ""
                           << "''";
    QTest::newRow("plain") << "abc"
                           << "'abc'";
    QTest::newRow("line break") << "abc\r\n"
                                << "'abc'#$0D#$0A";
    QTest::newRow("control inside") << "a\tb"
                                    << "'a'#$09'b'";
    QTest::newRow("control only") << QString(QChar(0x1F)) << "#$1F";
    QTest::newRow("space and Cyrillic") << " да"
                                        << "' да'";
}

void TestLogFile::strToText()
{
    QFETCH(QString, s);
    QFETCH(QString, text);
    QCOMPARE(StrToText(s), text);
    // A QString in a variant is written exactly as StrToText writes it.
    QCOMPARE(VariantToStr(s), text);
}

void TestLogFile::writeData_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QList<int>>("lineBytes");
    // Zero bytes still give one line that holds only the prefix.
    QTest::newRow("empty") << 0 << QList<int>{0};
    QTest::newRow("one line") << 20 << QList<int>{20};
    // Lines hold 20 bytes each, so 45 bytes split into 20, 20 and 5.
    QTest::newRow("45 bytes") << 45 << QList<int>{20, 20, 5};
}

void TestLogFile::writeData()
{
    QFETCH(int, size);
    QFETCH(QList<int>, lineBytes);
    QByteArray data;
    for (int i = 0; i < size; ++i)
        data.append(char(i + 0xF0));
    TLogFile log;
    log.setFileName(path(QStringLiteral("data.log")));
    log.setEnabled(true);
    log.WriteData(QStringLiteral("-> "), data);

    QStringList expected;
    int pos = 0;
    for (const int count : lineBytes) {
        QStringList hex;
        for (int i = pos; i < pos + count; ++i)
            hex << QString::asprintf("%02X", quint8(data[i]));
        // Every continuation line repeats the level tag and the prefix.
        expected << QStringLiteral("[DEBUG] -> ") + hex.join(QLatin1Char(' '));
        pos += count;
    }
    QCOMPARE(logTexts(log.FileName()), expected);
}

void TestLogFile::logger()
{
    GlobalLogger().setFileName(path(QStringLiteral("global.log")));
    GlobalLogger().setEnabled(true);
    // The name "Drv" is put before each message text, but not before the data dumps below.
    const TLogger logger(QStringLiteral("Drv"));
    const EDriverError error(QStringLiteral("Порт занят"));
    logger.Info(QStringLiteral("start"));
    // The exception's message is added in parentheses after the text.
    logger.Error(QStringLiteral("open"), &error);
    logger.Error(QStringLiteral("close"));
    logger.WriteMethodName(QStringLiteral("Connect"));
    logger.WriteMethodValue(QStringLiteral("Port"), QStringLiteral("COM1"));
    // The separator is 60 dashes at INFO level.
    logger.WriteSeparator();
    logger.WriteTxData(QByteArray("\x02\x0A"));
    // Empty received data gives the "<- " prefix alone.
    logger.WriteRxData(QByteArray());
    QCOMPARE(logTexts(GlobalLogger().FileName()),
             QStringList({"[ INFO] Drv start", "[ERROR] Drv open (Порт занят)", "[ERROR] Drv close",
                          "[DEBUG] Drv Connect", "[DEBUG] Drv Port: 'COM1'",
                          "[ INFO] Drv " + QString(60, QLatin1Char('-')), "[DEBUG] -> 02 0A", "[DEBUG] <- "}));
}

void TestLogFile::settingsCloseTheFile()
{
    TLogFile log;
    log.setFileName(path(QStringLiteral("one.log")));
    log.setEnabled(true);
    log.Info(QStringLiteral("1"));
    QVERIFY(log.Opened());
    QVERIFY(log.FileSize() > 0);
    // Disabling closes the file, and FileSize then reads 0. The message written while disabled is
    // dropped.
    log.setEnabled(false);
    QVERIFY(!log.Opened());
    QCOMPARE(log.FileSize(), qint64(0));
    log.Info(QStringLiteral("dropped"));
    log.setEnabled(true);
    // Enabling again appends to one.log rather than truncating it, so "1" and "2" both remain.
    log.Info(QStringLiteral("2"));
    // Changing the name closes the file, and the next write opens two.log.
    log.setFileName(path(QStringLiteral("two.log")));
    QVERIFY(!log.Opened());
    log.Info(QStringLiteral("3"));
    QCOMPARE(logTexts(path(QStringLiteral("one.log"))), QStringList({"[ INFO] 1", "[ INFO] 2"}));
    QCOMPARE(logTexts(path(QStringLiteral("two.log"))), QStringList({"[ INFO] 3"}));
}

void TestLogFile::defaultFileName()
{
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    // The default path is built under XDG_DATA_HOME, so pointing it at the temporary directory
    // keeps the test's log there.
    qputenv("XDG_DATA_HOME", m_dir->path().toLocal8Bit());
    TLogFile log;
    log.setEnabled(true);
    log.Info(QStringLiteral("x"));
    // The default name is made from the test program's name, tst_logfile, under TALVEK/Tarvo/Logs.
    const QString expected = path(QStringLiteral("TALVEK/Tarvo/Logs/tst_logfile.log"));
    // Restored before QCOMPARE, because a failing comparison returns at once and would leave the
    // variable changed.
    qputenv("XDG_DATA_HOME", saved);
    QCOMPARE(log.FileName(), expected);
    QCOMPARE(logTexts(expected), QStringList({"[ INFO] x"}));
}

// With 1 MiB and two copies: the write that takes the file past 1 MiB moves
// it to copy 1 and starts an empty file; older copies shift up, the oldest
// beyond two is dropped.
void TestLogFile::rotation()
{
    TLogFile log;
    const QString name = path(QStringLiteral("rot.log"));
    log.setFileName(name);
    log.setMaxFileSize(1);
    log.setMaxFileCount(2);
    log.setEnabled(true);
    // The marker plus 1048576 'x' make one line longer than 1 MiB on its own.
    const auto bigLine = [](char marker) { return QLatin1Char(marker) + QString(1048576, QLatin1Char('x')); };
    // The first line's text cut after the marker letter of a big line.
    const auto firstText = [](const QString &file) {
        const QStringList texts = logTexts(file);
        // The 13 characters are "[ INFO] " (8), the marker, and four 'x'.
        return texts.isEmpty() ? QString() : texts.first().left(13);
    };
    // Copies are named by appending ".N.log" to the full name, as in rot.log.1.log.
    const QString copy1 = name + QStringLiteral(".1.log");
    const QString copy2 = name + QStringLiteral(".2.log");

    log.Info(QStringLiteral("small"));
    QVERIFY(!QFileInfo::exists(copy1));
    // This write takes the file past the limit, so both lines move to copy 1. The open file is
    // then empty but stays open.
    log.Info(bigLine('A'));
    QVERIFY(log.Opened());
    QCOMPARE(log.FileSize(), qint64(0));
    QCOMPARE(QFileInfo(name).size(), qint64(0));
    QCOMPARE(logTexts(copy1).size(), 2);
    QVERIFY(QFileInfo(copy1).size() > 1048576);

    // Copy 1, whose first line is "small", moves to copy 2, and the file that starts with B
    // becomes copy 1.
    log.Info(bigLine('B'));
    QCOMPARE(firstText(copy1), QStringLiteral("[ INFO] Bxxxx"));
    QCOMPARE(firstText(copy2), QStringLiteral("[ INFO] small"));

    // B moves to copy 2 and the copy holding "small" is dropped, so no third copy appears.
    log.Info(bigLine('C'));
    QCOMPARE(firstText(copy1), QStringLiteral("[ INFO] Cxxxx"));
    QCOMPARE(firstText(copy2), QStringLiteral("[ INFO] Bxxxx"));
    QVERIFY(!QFileInfo::exists(name + QStringLiteral(".3.log")));
    log.Info(QStringLiteral("after"));
    QCOMPARE(logTexts(name), QStringList({"[ INFO] after"}));
}

void TestLogFile::noRotationWithoutCount()
{
    TLogFile log;
    const QString name = path(QStringLiteral("big.log"));
    log.setFileName(name);
    log.setMaxFileSize(1);
    log.setEnabled(true);
    // 1048577 characters exceed 1 MiB, but with no file count set both lines stay in big.log.
    log.Info(QString(1048577, QLatin1Char('y')));
    log.Info(QStringLiteral("next"));
    QCOMPARE(logTexts(name).size(), 2);
    QVERIFY(!QFileInfo::exists(name + QStringLiteral(".1.log")));
}

void TestLogFile::concurrentWritesGiveWholeLines()
{
    TLogFile log;
    log.setFileName(path(QStringLiteral("threads.log")));
    log.setEnabled(true);
    // 2000 lines of more than 200 characters from each thread give writes many chances to
    // interleave. A torn line would fail the pattern or the part checks below.
    const int perThread = 2000;
    const QString padding(200, QLatin1Char('.'));
    const auto writer = [&](char id) {
        // The thread lambda holds log and padding by reference. This holds up because both threads
        // are waited on before these locals end.
        return QThread::create([&log, &padding, id] {
            for (int i = 0; i < perThread; ++i)
                log.Info(QStringLiteral("%1 %2 %3").arg(QLatin1Char(id)).arg(i).arg(padding));
        });
    };
    std::unique_ptr<QThread> a(writer('a'));
    std::unique_ptr<QThread> b(writer('b'));
    a->start();
    b->start();
    // wait with no deadline returns true once the thread has finished.
    QVERIFY(a->wait());
    QVERIFY(b->wait());

    QHash<QChar, int> next;
    QSet<QString> threadNumbers;
    const QStringList lines = logLines(log.FileName());
    // Exactly 4000 lines means none was lost or merged with another.
    QCOMPARE(lines.size(), 2 * perThread);
    for (const QString &line : lines) {
        const auto m = LinePattern.match(line);
        QVERIFY2(m.hasMatch(), qPrintable(line));
        threadNumbers << m.captured(8);
        // "[ INFO] id n padding": each thread's lines whole and in its order.
        const QStringList parts = m.captured(9).split(QLatin1Char(' '));
        // For example, "[ INFO] a 17 ....." splits into "[", "INFO]", "a", "17" and the padding,
        // which contains no spaces.
        QCOMPARE(parts.size(), 5);
        QCOMPARE(parts[4], padding);
        // next[id] starts at 0 when first read, so each thread's counters must appear as 0, 1, 2
        // and so on, in order.
        QCOMPARE(parts[3].toInt(), next[parts[2].at(0)]++);
    }
    QCOMPARE(next.value(QLatin1Char('a')), perThread);
    QCOMPARE(next.value(QLatin1Char('b')), perThread);
    // Two distinct thread numbers show that each line carries the number of the thread that wrote
    // it.
    QCOMPARE(threadNumbers.size(), 2);
}

QTEST_MAIN(TestLogFile)
#include "tst_logfile.moc"
