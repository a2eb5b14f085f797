/*
 * Tests the shared helper functions one at a time through Qt Test data rows. They cover amount and
 * number parsing with their Russian error texts, hex and little-endian byte packing, bit tests,
 * zero padding, port and baud codes, code-page recoding and Unix time. They also cover file
 * reading and saving, module versions, service states read from systemctl show output, hosts
 * parsing and the computer chooser dialog. Where input is rejected, the tests expect EDriverError
 * and compare its message. initTestCase fixes the time zone first, and the save tests use
 * TFileSizeLimit to make writes fail, skipping when the system has no such limit.
 */
#include "FileSizeLimit.h"
#include "TestSupport.h"
#include "common/BinUtils.h"
#include "common/ComPort.h"
#include "common/CompName.h"
#include "common/FileUtils.h"
#include "common/ServiceManager.h"
#include "common/StringUtils.h"
#include "common/VersionInfo.h"
#include "common/untUtil.h"
#include "driver/TarvoError.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <iconv.h>

class TestUtil : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void getSumm_data();
    void getSumm();
    void exRound_data();
    void exRound();
    void checkIntStr_data();
    void checkIntStr();
    void strToFloat_data();
    void strToFloat();

    void hexToBytes_data();
    void hexToBytes();
    void bytesToHex_data();
    void bytesToHex();
    void binToInt_data();
    void binToInt();
    void intToBin_data();
    void intToBin();
    void bits();
    void addLeadingZeros_data();
    void addLeadingZeros();
    void textFallbacks();

    void tcpPortCode();
    void intToBaudRate_data();
    void intToBaudRate();
    void str866To1251MatchesCodePages();
    void unixTime_data();
    void unixTime();

    void readFileData();
    void saveReplacesWholeFile();
    void failedSaveKeepsOldFile_data();
    void failedSaveKeepsOldFile();
    void moduleVersion_data();
    void moduleVersion();
    void modulePaths();
    void serviceStateFromShow_data();
    void serviceStateFromShow();
    void missingServiceIsStopped();
    void hostsFile();
    void browseComputer_data();
    void browseComputer();
};

void TestUtil::initTestCase()
{
    // A zone five hours east of UTC: Unix time conversions must not shift.
    qputenv("TZ", "XYZ-5");
}

// ---- amounts and fields ------------------------------------------------------

void TestUtil::getSumm_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("raw");
    // Amounts round to two decimals and raw holds ten-thousandths: 1 234,565 becomes 1234.57, raw
    // 12345700, and -0.005 rounds away from zero to -0.01, raw -100.
    QTest::newRow("spaces and comma, half up") << "1 234,565" << true << qint64(12345700);
    QTest::newRow("rounds down") << "12.344" << true << qint64(123400);
    QTest::newRow("negative half away from zero") << "-0.005" << true << qint64(-100);
    QTest::newRow("binary 1.005 still rounds up") << "1,005" << true << qint64(10100);
    // 10995116277 is the largest amount accepted; 0.01 more is refused.
    QTest::newRow("limit itself") << "10995116277" << true << qint64(109951162770000);
    QTest::newRow("above limit") << "10995116277.01" << false << qint64(0);
    QTest::newRow("not a number") << "12a" << false << qint64(0);
    QTest::newRow("empty") << "" << false << qint64(0);
    QTest::newRow("nan") << "nan" << false << qint64(0);
    QTest::newRow("infinity") << "-inf" << false << qint64(0);
    QTest::newRow("beyond currency range") << "-1e300" << false << qint64(0);
}

void TestUtil::getSumm()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(qint64, raw);
    try {
        // The field name passed here appears quoted in the error message, after a line break.
        const TCurrency value = GetSumm(text, QStringLiteral("Сумма"));
        QVERIFY2(ok, "GetSumm accepted a bad amount");
        QCOMPARE(value.raw(), raw);
    } catch (const EDriverError &e) {
        QVERIFY2(!ok, qPrintable(e.message()));
        QCOMPARE(e.message(), QStringLiteral("Некорректное значение в поле\n\"Сумма\""));
    }
}

void TestUtil::exRound_data()
{
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("expected");
    // ExRound rounds to a multiple of step, halves away from zero: 1.25 with step 0.5 is 2.5
    // steps, rounded to 3 steps, 1.5; a zero step returns the value unchanged.
    QTest::newRow("half up") << 0.01 << 2.675 << 2.68;
    QTest::newRow("half away below zero") << 0.01 << -2.675 << -2.68;
    QTest::newRow("below half") << 0.01 << 12.344 << 12.34;
    QTest::newRow("exact stays") << 0.01 << 12.3 << 12.3;
    QTest::newRow("step one half") << 1.0 << -2.5 << -3.0;
    QTest::newRow("step half") << 0.5 << 1.2 << 1.0;
    QTest::newRow("step half up") << 0.5 << 1.25 << 1.5;
    QTest::newRow("zero step keeps value") << 0.0 << 1.234 << 1.234;
}

void TestUtil::exRound()
{
    QFETCH(double, step);
    QFETCH(double, value);
    QFETCH(double, expected);
    // The comparison allows 1e-9 because results such as 2.68 are not exact in binary; the message
    // prints 17 digits to show the actual double.
    QVERIFY2(qAbs(ExRound(step, value) - expected) < 1e-9, qPrintable(QString::number(ExRound(step, value), 'g', 17)));
}

void TestUtil::checkIntStr_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("ok");
    // CheckIntStr accepts up to 1024 characters, including none; 1025 throws with the field name
    // in quotes and no line break.
    QTest::newRow("empty") << 0 << true;
    QTest::newRow("1024") << 1024 << true;
    QTest::newRow("1025") << 1025 << false;
}

void TestUtil::checkIntStr()
{
    QFETCH(int, length);
    QFETCH(bool, ok);
    try {
        CheckIntStr(QString(length, QLatin1Char('7')), QStringLiteral("Реквизит"));
        QVERIFY(ok);
    } catch (const EDriverError &e) {
        QVERIFY(!ok);
        QCOMPARE(e.message(), QStringLiteral("Некорректное значение в поле \"Реквизит\""));
    }
}

// ---- bytes and text ----------------------------------------------------------

void TestUtil::hexToBytes_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("bytes");
    // Two digits make a byte and spaces are optional; a lone digit before a space or at the end is
    // a whole byte, and parsing stops at the first bad digit, keeping the bytes already read.
    QTest::newRow("spaced") << QByteArray("0A 1B") << QByteArray("\x0A\x1B");
    QTest::newRow("packed") << QByteArray("0A1B") << QByteArray("\x0A\x1B");
    QTest::newRow("single digit then space") << QByteArray("A 1B") << QByteArray("\x0A\x1B");
    QTest::newRow("lower case, extra spaces") << QByteArray(" ff  0c ") << QByteArray("\xFF\x0C");
    QTest::newRow("bad first byte") << QByteArray("0G") << QByteArray();
    QTest::newRow("bad byte keeps earlier ones") << QByteArray("01 0G 02") << QByteArray("\x01");
    QTest::newRow("odd digit at end") << QByteArray("0A1") << QByteArray("\x0A\x01");
    QTest::newRow("empty") << QByteArray() << QByteArray();
}

void TestUtil::hexToBytes()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(HexToStr(text), bytes);
    QCOMPARE(HexToStr(text), bytes);
    // HexToBytes takes a QString and must agree with HexToStr on every row.
    QCOMPARE(HexToBytes(QString::fromLatin1(text)), bytes);
}

void TestUtil::bytesToHex_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("separated");
    QTest::addColumn<QString>("spaceAfterEach");
    QTest::addColumn<QString>("packed");
    // BytesToHex, and StrToHex with no flag, put spaces between bytes; true puts a space after
    // every byte, the last included, and false packs the digits.
    QTest::newRow("empty") << QByteArray() << ""
                           << ""
                           << "";
    QTest::newRow("one") << QByteArray("\x0A") << "0A"
                         << "0A "
                         << "0A";
    QTest::newRow("three") << QByteArray("\x00\xFF\x1b", 3) << "00 FF 1B"
                           << "00 FF 1B "
                           << "00FF1B";
}

void TestUtil::bytesToHex()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, separated);
    QFETCH(QString, spaceAfterEach);
    QFETCH(QString, packed);
    QCOMPARE(BytesToHex(bytes), separated);
    QCOMPARE(StrToHex(bytes), separated);
    QCOMPARE(StrToHex(bytes, true), spaceAfterEach);
    QCOMPARE(StrToHex(bytes, false), packed);
}

void TestUtil::binToInt_data()
{
    QTest::addColumn<QByteArray>("s");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("count");
    QTest::addColumn<quint64>("value");
    const QByteArray abc("\x01\x02\x03");
    // BinToInt counts index from 1 and reads count bytes low byte first: from 01 02 03 at index 1,
    // two bytes give 0x0201; a read past the end, index 0 or more than eight bytes gives 0.
    QTest::newRow("little endian") << abc << 1 << 2 << quint64(0x0201);
    QTest::newRow("from the middle") << abc << 2 << 2 << quint64(0x0302);
    QTest::newRow("last byte") << abc << 3 << 1 << quint64(3);
    QTest::newRow("too few left") << abc << 3 << 2 << quint64(0);
    QTest::newRow("index 0") << abc << 0 << 1 << quint64(0);
    QTest::newRow("beyond the text") << abc << 4 << 1 << quint64(0);
    // Eight bytes fill all 64 bits of the result.
    QTest::newRow("eight bytes") << QByteArray(8, '\xFF') << 1 << 8 << ~quint64(0);
    QTest::newRow("nine bytes") << QByteArray(9, '\x01') << 1 << 9 << quint64(0);
}

void TestUtil::binToInt()
{
    QFETCH(QByteArray, s);
    QFETCH(int, index);
    QFETCH(int, count);
    QFETCH(quint64, value);
    QCOMPARE(BinToInt(s, index, count), value);
}

void TestUtil::intToBin_data()
{
    QTest::addColumn<quint64>("value");
    QTest::addColumn<int>("count");
    QTest::addColumn<QByteArray>("bytes");
    // IntToBin writes the low count bytes, low byte first, and gives nothing for a count of 0 or
    // above 8.
    QTest::newRow("two bytes") << quint64(0x0201) << 2 << QByteArray("\x01\x02");
    QTest::newRow("cut to low byte") << quint64(0x1FF) << 1 << QByteArray("\xFF");
    QTest::newRow("eight bytes") << quint64(0x1122334455667788) << 8 << QByteArray("\x88\x77\x66\x55\x44\x33\x22\x11");
    QTest::newRow("zero count") << quint64(5) << 0 << QByteArray();
    QTest::newRow("nine") << quint64(5) << 9 << QByteArray();
}

void TestUtil::intToBin()
{
    QFETCH(quint64, value);
    QFETCH(int, count);
    QFETCH(QByteArray, bytes);
    QCOMPARE(IntToBin(value, count), bytes);
    if (!bytes.isEmpty())
        QCOMPARE(IntToBin(BinToInt(bytes, 1, count), count), bytes);
    // The TLV record's number fields: the same bytes, or an error where
    // IntToBin gives nothing.
    if (!bytes.isEmpty()) {
        QCOMPARE(Int2ValueTLV(value, count), bytes);
    } else {
        try {
            Int2ValueTLV(value, count);
            QFAIL("a count outside 1 to 8 was taken");
        } catch (const EDriverError &e) {
            QCOMPARE(e.message(), QStringLiteral("to large data"));
        }
    }
}

void TestUtil::bits()
{
    quint8 b = 0x01;
    // SetBit takes bit numbers 0 to 7 of a byte: 0x01 with bit 7 set becomes 0x81.
    SetBit(b, 7);
    SetBit(b, 8); // outside a byte: no effect
    QCOMPARE(b, quint8(0x81));
    // TestBit works on 64-bit values: -1 has bit 63 set, and bit numbers outside 0 to 63 test
    // false.
    QVERIFY(TestBit(-1, 63));
    QVERIFY(TestBit(4, 2));
    QVERIFY(!TestBit(4, 1));
    QVERIFY(!TestBit(-1, 64));
    QVERIFY(!TestBit(1, -1));
}

void TestUtil::addLeadingZeros_data()
{
    QTest::addColumn<QString>("s");
    QTest::addColumn<int>("len");
    QTest::addColumn<QString>("expected");
    // AddLeadingZeros pads on the left or keeps the first len characters: 1234567 cut to 6 is
    // 123456.
    QTest::newRow("padded") << "123" << 6 << "000123";
    QTest::newRow("cut") << "1234567" << 6 << "123456";
    QTest::newRow("exact") << "12" << 2 << "12";
    QTest::newRow("empty") << "" << 3 << "000";
    QTest::newRow("zero length") << "12" << 0 << "";
}

void TestUtil::addLeadingZeros()
{
    QFETCH(QString, s);
    QFETCH(int, len);
    QFETCH(QString, expected);
    QCOMPARE(AddLeadingZeros(s, len), expected);
}

void TestUtil::textFallbacks()
{
    // No catalogue is bound in tests, so the Russian texts come back.
    QCOMPARE(BoolToYesNo(true), QStringLiteral("[да]"));
    // GetBitStr tests a bit number: 0x04 has bit 2 set and bit 1 clear.
    QCOMPARE(GetBitStr(0x04, 2), QStringLiteral("[да]"));
    QCOMPARE(GetBitStr(0x04, 1), QStringLiteral("[нет]"));
    QCOMPARE(GetINN(QString()), QStringLiteral("не задан"));
    // A set RNM comes back unchanged.
    QCOMPARE(GetRNM(QStringLiteral("0000000001012345")), QStringLiteral("0000000001012345"));
    QCOMPARE(GetSerialNumber(QString()), QStringLiteral("не введен"));
    // The lowest 64-bit value cannot be negated, yet it must still print in full.
    QCOMPARE(Int64ToStr(-9223372036854775807LL - 1), QStringLiteral("-9223372036854775808"));
}

// ---- connection routines -----------------------------------------------------

void TestUtil::tcpPortCode()
{
    // 0 decodes to 48, that is 0x30; 0xAB decodes to 0xA03B, with the high nibble in bits 12 to
    // 15, the low nibble in bits 0 to 3 and 0x03 between them, as the loop checks for all 256
    // codes.
    QCOMPARE(DecodeTCPPort(0), 48);
    QCOMPARE(EncodeTCPPort(48), 0);
    QCOMPARE(DecodeTCPPort(0xAB), 0xA03B);
    for (int code = 0; code < 256; ++code) {
        const int port = DecodeTCPPort(code);
        QCOMPARE(port & 0x0FF0, 0x0030);
        // EncodeTCPPort must undo the decoding for every code.
        QCOMPARE(EncodeTCPPort(port), code);
    }
}

void TestUtil::intToBaudRate_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("baud");
    // Codes 0 to 9 index this table in order; any other code, negative ones included, gives 4800.
    const int table[] = {2400, 4800, 9600, 19200, 38400, 57600, 115200, 230400, 460800, 921600};
    for (int code = 0; code < 10; ++code)
        QTest::addRow("code %d", code) << code << table[code];
    QTest::newRow("unknown high") << 10 << 4800;
    QTest::newRow("negative") << -1 << 4800;
}

void TestUtil::intToBaudRate()
{
    QFETCH(int, code);
    QFETCH(int, baud);
    QCOMPARE(IntToBaudRate(code), baud);
}

// Each byte recoded by the system's iconv tables: the expected 1251 byte, or
// "?" when 1251 has no such character.
void TestUtil::str866To1251MatchesCodePages()
{
    iconv_t cd = iconv_open("CP1251", "CP866");
    if (cd == iconv_t(-1))
        QSKIP("iconv lacks CP866 or CP1251");
    QByteArray all(256, Qt::Uninitialized);
    QByteArray expected(256, Qt::Uninitialized);
    int missing = 0;
    for (int c = 0; c < 256; ++c) {
        all[c] = char(c);
        char in = char(c);
        char out = 0;
        char *inp = &in;
        char *outp = &out;
        size_t inLeft = 1, outLeft = 1;
        // Resets the conversion state, so a byte that fails cannot affect the next one.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        // One byte in and at most one byte out; a byte iconv cannot convert counts as missing and
        // is expected as a question mark.
        const bool ok = iconv(cd, &inp, &inLeft, &outp, &outLeft) != size_t(-1);
        expected[c] = ok ? out : '?';
        missing += ok ? 0 : 1;
    }
    iconv_close(cd);
    QCOMPARE(missing, 51); // box drawing 0xB0..0xDF and 0xF9, 0xFB, 0xFE
    // The whole 256-byte table is recoded at once and must match byte for byte.
    QCOMPARE(Str866To1251(all), expected);
}

void TestUtil::unixTime_data()
{
    QTest::addColumn<QDateTime>("dt");
    QTest::addColumn<qint64>("seconds");
    // These are local times in the zone set in initTestCase, yet seconds are counted as if they
    // were UTC, so the origin gives 0 rather than five hours less.
    QTest::newRow("origin") << QDateTime(QDate(1970, 1, 1), QTime(0, 0)) << qint64(0);
    QTest::newRow("2000") << QDateTime(QDate(2000, 1, 1), QTime(0, 0)) << qint64(946684800);
    QTest::newRow("before 1970") << QDateTime(QDate(1969, 12, 31), QTime(23, 59, 59)) << qint64(-1);
    // One second past the largest signed 32-bit count, so seconds must be held in 64 bits.
    QTest::newRow("past 32 bits") << QDateTime(QDate(2038, 1, 19), QTime(3, 14, 8)) << qint64(2147483648LL);
}

void TestUtil::unixTime()
{
    QFETCH(QDateTime, dt);
    QFETCH(qint64, seconds);
    QCOMPARE(DateTimeToUnix(dt), seconds);
    // Converting back must restore the same date and time fields.
    const QDateTime back = UnixToDateTime(seconds);
    QCOMPARE(back.date(), dt.date());
    QCOMPARE(back.time(), dt.time());
    // Fractions of a second round to the nearest second.
    QCOMPARE(DateTimeToUnix(dt.addMSecs(600)), seconds + 1);
    QCOMPARE(DateTimeToUnix(dt.addMSecs(400)), seconds);
}

// ---- files, versions, services, computer chooser ----------------------------

void TestUtil::readFileData()
{
    QTemporaryDir dir;
    // A zero byte, 0xFF and CR LF are included so that any text or line-ending handling would
    // change the comparison.
    const QByteArray bytes("\x00\x01\xFF\r\n", 5);
    const QString full = dir.filePath(QStringLiteral("data.bin"));
    const QString empty = dir.filePath(QStringLiteral("empty.bin"));
    for (const auto &[name, content] : {std::pair{full, bytes}, std::pair{empty, QByteArray()}}) {
        QFile f(name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QCOMPARE(ReadFileData(full), bytes);
    QCOMPARE(ReadFileData(empty), QByteArray());
    const QString missing = dir.filePath(QStringLiteral("missing.bin"));
    // A missing file throws, and the message names the path in native separators.
    try {
        ReadFileData(missing);
        QFAIL("a missing file was read");
    } catch (const EDriverError &e) {
        QVERIFY2(e.message().contains(QDir::toNativeSeparators(missing)), qPrintable(e.message()));
    }
}

void TestUtil::saveReplacesWholeFile()
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("data.txt"));
    const QByteArray large(100000, 'x');
    // The second content is shorter than the first, so a save that left the old tail would fail
    // the comparison; the last save writes nothing.
    for (const QByteArray &content :
         {QByteArray("first, longer contents"), QByteArray("second"), large, QByteArray()}) {
        QString error;
        QVERIFY2(SaveFileData(name, content, &error), qPrintable(error));
        QCOMPARE(ReadFileData(name), content);
    }
    // No temporary or leftover file may remain beside the saved one.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("data.txt")});
}

void TestUtil::failedSaveKeepsOldFile_data()
{
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<int>("size");
    // Small data stays in the file's buffer until it is flushed; large data
    // goes to the disk at once, and a limit part way takes only some of it.
    QTest::newRow("full disk, buffered data") << qint64(0) << 100;
    QTest::newRow("full disk, large data") << qint64(0) << 100000;
    // With 4096 bytes allowed, part of the 100000 reaches the file before the write fails.
    QTest::newRow("disk full part way") << qint64(4096) << 100000;
}

// A save that fails says why and leaves the old file as it was, with no
// temporary file beside it.
void TestUtil::failedSaveKeepsOldFile()
{
    QFETCH(qint64, limit);
    QFETCH(int, size);
    QTemporaryDir dir;
    const QByteArray old("the old contents");
    const QString name = dir.filePath(QStringLiteral("data.txt"));
    // The old contents are saved with no error text wanted, so nullptr is passed.
    QVERIFY(SaveFileData(name, old, nullptr));
    const QByteArray data(size, 'n');
    QString error;
    bool saved = true;
    QString raised;
    {
        // The checks that read the file come only after this scope ends and full is destroyed.
        TFileSizeLimit full(limit);
        if (!full.IsActive())
            QSKIP("no file size limit on this system");
        saved = SaveFileData(name, data, &error);
        try {
            // WriteFileData is the form that throws; its message must be the native path, a colon
            // and a space, then the text SaveFileData gave.
            WriteFileData(name, data);
        } catch (const EDriverError &e) {
            raised = e.message();
        }
    }
    QVERIFY(!saved);
    // The reason must be a real one, not Qt's default Unknown error.
    QVERIFY2(!error.isEmpty() && error != QLatin1String("Unknown error"), qPrintable(error));
    QVERIFY2(raised.startsWith(QDir::toNativeSeparators(name) + QStringLiteral(": ")) && raised.endsWith(error),
             qPrintable(raised));
    QCOMPARE(ReadFileData(name), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("data.txt")});
}

void TestUtil::moduleVersion_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("shown");
    // The shown version is major, minor and the fourth part; 1.0.0 has no fourth part and stays as
    // it is, and an empty version shows 0.0.0.
    QTest::newRow("build is the fourth part") << "1.2.3.4"
                                              << "1.2.4";
    QTest::newRow("no build") << "1.0.0"
                              << "1.0.0";
    QTest::newRow("none") << ""
                          << "0.0.0";
    // The build is kept in 16 bits: 70000 minus 65536 is 4464.
    QTest::newRow("build in 16 bits") << "2.5.9.70000"
                                      << "2.5.4464";
}

void TestUtil::moduleVersion()
{
    QFETCH(QString, version);
    QFETCH(QString, shown);
    QCOMPARE(FormatModuleVersion(version), shown);
}

void TestUtil::modulePaths()
{
    // GetModulePath is the running test binary's folder with a trailing slash, and GetModFileName
    // adds the binary's name to it.
    QVERIFY(GetModulePath().endsWith(QLatin1Char('/')));
    QCOMPARE(GetModFileName(), GetModulePath() + QStringLiteral("tst_util"));
}

void TestUtil::serviceStateFromShow_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<int>("state");
    // ActiveState and LoadState may come in either order: active or reloading gives 4, activating
    // 2, deactivating 3, and inactive, failed, a not-found unit or no output gives 1.
    QTest::newRow("running") << QByteArray("ActiveState=active\nLoadState=loaded\n") << 4;
    QTest::newRow("reloading") << QByteArray("LoadState=loaded\nActiveState=reloading\n") << 4;
    QTest::newRow("starting") << QByteArray("ActiveState=activating\nLoadState=loaded\n") << 2;
    QTest::newRow("stopping") << QByteArray("ActiveState=deactivating\nLoadState=loaded\n") << 3;
    QTest::newRow("stopped") << QByteArray("ActiveState=inactive\nLoadState=loaded\n") << 1;
    QTest::newRow("failed") << QByteArray("ActiveState=failed\nLoadState=loaded\n") << 1;
    QTest::newRow("not found") << QByteArray("ActiveState=active\nLoadState=not-found\n") << 1;
    QTest::newRow("no answer") << QByteArray() << 1;
}

void TestUtil::serviceStateFromShow()
{
    QFETCH(QByteArray, output);
    QFETCH(int, state);
    QCOMPARE(ServiceStateFromShow(output), state);
}

void TestUtil::missingServiceIsStopped()
{
    // A made-up unit name that no installed service is expected to have.
    const QString name = QStringLiteral("kelvar-no-such-service-4f1c2a");
    QCOMPARE(ServiceGetStatus(name), 1);
    QVERIFY(!ServiceInstalled(name));
    QVERIFY(!ServiceRunning(name));
    // A name that looks like an option never reaches systemctl as one.
    QCOMPARE(ServiceGetStatus(QStringLiteral("--version")), 1);
    QVERIFY(!ServiceInstalled(QStringLiteral("--version")));
}

void TestUtil::hostsFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hosts"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Comment lines, trailing comments and blank lines are skipped and addresses dropped, and a
    // name listed twice appears once: localhost is kept only from its first line.
    f.write("127.0.0.1\tlocalhost\n"
            "# 10.0.0.9 commented\n"
            "10.0.0.5 alpha alpha.lan # trailing comment\n"
            "\n"
            "::1 localhost ip6-localhost\n");
    f.close();
    QCOMPARE(ReadHostNames(path), QStringList({"localhost", "alpha", "alpha.lan", "ip6-localhost"}));
    // A missing hosts file gives an empty list rather than an error.
    QVERIFY(ReadHostNames(dir.filePath(QStringLiteral("none"))).isEmpty());
}

void TestUtil::browseComputer_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("pickFirst");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("name");
    // Spaces around the typed name are trimmed; on cancel, the name passed in stays as it was.
    QTest::newRow("typed, confirmed") << " kassa-7 " << false << true << true << "kassa-7";
    QTest::newRow("typed, cancelled") << "kassa-7" << false << false << false << "start";
    // The machine's own name heads the list.
    QTest::newRow("picked from the list") << "" << true << true << true << QSysInfo::machineHostName();
}

void TestUtil::browseComputer()
{
    QFETCH(QString, typed);
    QFETCH(bool, pickFirst);
    QFETCH(bool, confirm);
    QFETCH(bool, result);
    QFETCH(QString, name);
    QString title;
    QString startName;
    bool okEnabledWhenEmpty = true;
    // The callback runs on the dialog BrowseComputer opens, so the test can fill it in and close
    // it while the call waits.
    TModalDialogAnswer chooser([&](QWidget *dialog) {
        title = dialog->windowTitle();
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("edtComputerName"));
        auto *list = dialog->findChild<QListWidget *>(QStringLiteral("lbComputers"));
        auto *ok = dialog->findChild<QPushButton *>(QStringLiteral("btnOK"));
        auto *cancel = dialog->findChild<QPushButton *>(QStringLiteral("btnCancel"));
        startName = edit->text();
        // The edit starts with the name passed in; clearing it lets the test see that OK is
        // disabled while the edit is empty.
        edit->clear();
        okEnabledWhenEmpty = ok->isEnabled();
        QTest::keyClicks(edit, typed);
        if (pickFirst)
            list->setCurrentRow(0);
        (confirm ? ok : cancel)->click();
    });
    QString chosen = QStringLiteral("start");
    QCOMPARE(BrowseComputer(nullptr, chosen, QStringLiteral("Укажите имя компьютера")), result);
    QVERIFY(chooser.Opened());
    QCOMPARE(title, QStringLiteral("Укажите имя компьютера"));
    QCOMPARE(startName, QStringLiteral("start"));
    QVERIFY(!okEnabledWhenEmpty);
    QCOMPARE(chosen, name);
}

void TestUtil::strToFloat_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");

    // Each row is parsed under its default locale: Russian accepts both comma and point, but no
    // row accepts a group separator.
    QTest::newRow("point in the C locale") << "C"
                                           << "2.5" << true << 2.5;
    QTest::newRow("blanks around") << "C"
                                   << " 0.001 " << true << 0.001;
    QTest::newRow("comma in the Russian locale") << "ru_RU"
                                                 << "1,5" << true << 1.5;
    QTest::newRow("point in the Russian locale") << "ru_RU"
                                                 << "1.5" << true << 1.5;
    QTest::newRow("group separator in the Russian locale") << "ru_RU"
                                                           << "1 000,5" << false << 0.0;
    QTest::newRow("group separator") << "C"
                                     << "1,000" << false << 0.0;
    QTest::newRow("empty") << "C"
                           << "" << false << 0.0;
    QTest::newRow("infinity") << "C"
                              << "inf" << false << 0.0;
    // 1e300 is a valid double beyond what TCurrency holds, so StrToFloat accepts it while
    // StrToCurr below throws.
    QTest::newRow("beyond the currency range") << "C"
                                               << "1e300" << true << 1e300;
}

void TestUtil::strToFloat()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, value);
    // Kept so the locale is restored before any QCOMPARE can return early and leave it changed for
    // later tests.
    const QLocale saved;
    QLocale::setDefault(QLocale(locale));
    QString error;
    double result = 0;
    try {
        result = StrToFloat(text);
    } catch (const EDriverError &e) {
        error = e.message();
    }
    QLocale::setDefault(saved);
    QCOMPARE(error.isEmpty(), ok);
    if (ok)
        QCOMPARE(result, value);
    else
        QCOMPARE(error, QStringLiteral("'%1' is not a valid floating point value").arg(text));
    // As an amount: four decimals, and the same error for what the currency
    // type cannot hold.
    QLocale::setDefault(QLocale(locale));
    error.clear();
    TCurrency amount;
    try {
        amount = StrToCurr(text);
    } catch (const EDriverError &e) {
        error = e.message();
    }
    QLocale::setDefault(saved);
    // StrToCurr must succeed exactly where StrToFloat does and the value is below 1e15.
    QCOMPARE(error.isEmpty(), ok && value < 1e15);
    if (error.isEmpty())
        QCOMPARE(amount, TCurrency::fromDouble(value));
}

// QTEST_MAIN rather than the GUI-less form, because browseComputer opens a real dialog with
// widgets.
QTEST_MAIN(TestUtil)
#include "tst_util.moc"
