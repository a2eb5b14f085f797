// Texts in the 8-bit code pages: known texts both ways, characters a page
// lacks, and every byte of both pages against the system's iconv tables.

#include "common/CodePages.h"

#include <QtTest>

#include <iconv.h>

// Registers the enum with Qt's meta-type system, which it needs before it can be a test data
// column and be read back with QFETCH.
Q_DECLARE_METATYPE(TCodePage)

class TestCodePages : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs the slots in the order they are declared, so this check comes first and a
    // missing code page shows up before the tests that depend on it.
    void available();
    // Each slot ending in _data fills the rows for the slot of the same name, which then runs once
    // per row.
    void encode_data();
    void encode();
    void decode_data();
    void decode();
    void decodeTextFile_data();
    void decodeTextFile();
    void everyByteAsIconvHasIt_data();
    void everyByteAsIconvHasIt();
};

// The platform's Qt must carry both code pages: the helpers would otherwise
// keep ASCII only.
void TestCodePages::available()
{
    QVERIFY(CodePageAvailable(TCodePage::Windows1251));
    QVERIFY(CodePageAvailable(TCodePage::Ibm866));
}

void TestCodePages::encode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<TCodePage>("page");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("ok");
    // Short names that keep the rows on one line each.
    const auto w = TCodePage::Windows1251;
    const auto d = TCodePage::Ibm866;
    // Empty text loses no character, so the flag is still set to true.
    QTest::newRow("empty") << QString() << w << QByteArray() << true;
    QTest::newRow("ASCII stays") << QStringLiteral("SN=12; port=7778") << d << QByteArray("SN=12; port=7778") << true;
    QTest::newRow("1251 letters") << QStringLiteral("Привет, Ёё") << w
                                  << QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2, \xA8\xB8") << true;
    QTest::newRow("866 letters") << QStringLiteral("Привет, Ёё") << d
                                 << QByteArray("\x8F\xE0\xA8\xA2\xA5\xE2, \xF0\xF1") << true;
    QTest::newRow("number sign 1251") << QStringLiteral("№1") << w
                                      << QByteArray("\xB9"
                                                    "1")
                                      << true;
    QTest::newRow("number sign 866") << QStringLiteral("№1") << d
                                     << QByteArray("\xFC"
                                                   "1")
                                     << true;
    QTest::newRow("box drawing 866") << QStringLiteral("┌─┐") << d << QByteArray("\xDA\xC4\xBF") << true;
    // Lost characters become "?", not the converter's substitute byte.
    QTest::newRow("box drawing lacks in 1251") << QStringLiteral("a─b") << w << QByteArray("a?b") << false;
    QTest::newRow("euro lacks in 866") << QStringLiteral("10€") << d << QByteArray("10?") << false;
    // The lost character becomes one "?" in place; the letters, the space and the digit around it
    // are encoded as usual, yet the whole call reports false.
    QTest::newRow("a lost character keeps the letters around it")
        << QStringLiteral("Ёж €5") << d << QByteArray("\xF0\xA6 ?5") << false;
    // The emoji takes two UTF-16 units in a QString but comes out as a single "?", so the encoder
    // counts characters and not units.
    QTest::newRow("outside the BMP is one ?") << QStringLiteral("x\U0001F600y") << w << QByteArray("x?y") << false;
    // A control byte typed into the text is kept and counts as success, so such a byte in the
    // output is not taken as a sign of loss.
    QTest::newRow("a real control byte stays") << QStringLiteral("a\x1A\x7F") << d << QByteArray("a\x1A\x7F") << true;
}

void TestCodePages::encode()
{
    QFETCH(QString, text);
    QFETCH(TCodePage, page);
    bool ok = !QTest::currentDataTag(); // any value: it must be set
    QTEST(EncodeCodePage(text, page, &ok), "bytes");
    QTEST(ok, "ok");
    // The flag pointer can be left out; the bytes must be the same as with it.
    QTEST(EncodeCodePage(text, page), "bytes"); // without the flag
}

void TestCodePages::decode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<TCodePage>("page");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QByteArray() << TCodePage::Ibm866 << QString();
    QTest::newRow("866 letters") << QByteArray("\x8F\xE0\xA8\xA2\xA5\xE2") << TCodePage::Ibm866
                                 << QStringLiteral("Привет");
    QTest::newRow("1251 letters") << QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2") << TCodePage::Windows1251
                                  << QStringLiteral("Привет");
    // The same byte becomes a different character in each page, so the page argument really
    // selects the table.
    QTest::newRow("same byte, two pages 866") << QByteArray("\xC4") << TCodePage::Ibm866 << QStringLiteral("─");
    QTest::newRow("same byte, two pages 1251") << QByteArray("\xC4") << TCodePage::Windows1251 << QStringLiteral("Д");
    // The explicit length of 3 keeps the zero byte in the input; decoding does not stop there and
    // gives three characters.
    QTest::newRow("zero byte is a character")
        << QByteArray("a\0b", 3) << TCodePage::Windows1251 << QString::fromLatin1("a\0b", 3);
}

void TestCodePages::decode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(TCodePage, page);
    QTEST(DecodeCodePage(bytes, page), "text");
}

void TestCodePages::decodeTextFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QByteArray() << QString();
    // CR LF comes through unchanged, so line ends are not converted.
    QTest::newRow("ASCII") << QByteArray("a;b\r\n") << QStringLiteral("a;b\r\n");
    QTest::newRow("UTF-8") << QStringLiteral("Привет").toUtf8() << QStringLiteral("Привет");
    QTest::newRow("UTF-8, byte order mark dropped")
        << "\xEF\xBB\xBF" + QStringLiteral("Привет").toUtf8() << QStringLiteral("Привет");
    // These bytes are not valid UTF-8, so the file is read as windows-1251.
    QTest::newRow("windows-1251") << QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2") << QStringLiteral("Привет");
    // One byte that UTF-8 does not take makes the whole file windows-1251.
    QTest::newRow("UTF-8 with one stray byte")
        << QStringLiteral("Привет").toUtf8() + "\xC4" << QStringLiteral("РџСЂРёРІРµС‚Д");
}

void TestCodePages::decodeTextFile()
{
    QFETCH(QByteArray, bytes);
    // There is no page argument: DecodeTextFile picks the encoding itself from the bytes.
    QTEST(DecodeTextFile(bytes), "text");
}

void TestCodePages::everyByteAsIconvHasIt_data()
{
    QTest::addColumn<TCodePage>("page");
    QTest::addColumn<QByteArray>("iconvName");
    QTest::addColumn<int>("undefined");
    // The last column counts the bytes for which iconv has no character; with CP866 there are
    // none.
    QTest::newRow("windows-1251") << TCodePage::Windows1251 << QByteArray("CP1251") << 1; // 0x98
    QTest::newRow("IBM866") << TCodePage::Ibm866 << QByteArray("CP866") << 0;
}

// Each byte decodes to the character iconv gives it and encodes back to
// itself; a byte that iconv leaves undefined still decodes to one character.
void TestCodePages::everyByteAsIconvHasIt()
{
    QFETCH(TCodePage, page);
    QFETCH(QByteArray, iconvName);
    // Converting to UTF-32 means a single char32_t holds the result for any one input byte.
    iconv_t cd = iconv_open("UTF-32LE", iconvName.constData());
    // iconv_open returns (iconv_t)-1 when the system lacks the named table; the failure message
    // names it.
    QVERIFY2(cd != iconv_t(-1), iconvName.constData());
    int undefined = 0;
    for (int c = 0; c < 256; ++c) {
        const QByteArray byte(1, char(c));
        const QString decoded = DecodeCodePage(byte, page);
        // This is checked before iconv is asked, so it covers the bytes that iconv leaves
        // undefined too.
        QCOMPARE(decoded.size(), 1);
        char in = char(c);
        char32_t out = 0;
        char *inp = &in;
        char *outp = reinterpret_cast<char *>(&out);
        size_t inLeft = 1, outLeft = sizeof out;
        // A call with null buffers resets the converter's state, so each byte is converted from a
        // fresh start.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        // iconv returns (size_t)-1 for a byte it cannot map; that byte is counted and gets no
        // further checks, since there is no reference character.
        if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == size_t(-1)) {
            ++undefined;
            continue;
        }
        QCOMPARE(decoded, QString::fromUcs4(&out, 1));
        bool ok = false;
        // Round trip: the decoded character must encode back to the very same byte, with the flag
        // set to true.
        QCOMPARE(EncodeCodePage(decoded, page, &ok), byte);
        QVERIFY(ok);
    }
    iconv_close(cd);
    // The count is compared only after all 256 bytes have been tried.
    QTEST(undefined, "undefined");
}

// Nothing here needs a GUI, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestCodePages)
#include "tst_codepages.moc"
