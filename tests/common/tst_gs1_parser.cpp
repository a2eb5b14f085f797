// Recognition of product and marking codes (parse_gs1) and the product code
// cut out of a marking code (GetGTIN): every code form, the AI walk with its
// 3- and 4-digit AIs, the group separator and malformed codes.
#include "common/gs1_parser.h"

#include <QtTest>

namespace {

// Fourteen digits, used as the value of AI 01, as an ITF-14 code on its own, and as the GTIN that
// GetGTIN is expected to return.
const QString kGTIN = QStringLiteral("04601234567893");
// An 88-character verification code (AI 92) and a verification key (AI 91).
const QString kCheck88 = QString(86, QLatin1Char('A')) + QStringLiteral("==");
// The value placed after AI 91 in the full marking codes.
const QString kKey = QStringLiteral("EE10");

// A code written with "<GS>" for the group separator.
QString code(QString text) { return text.replace(QStringLiteral("<GS>"), QString(QChar(0x1D))); }

// Converting to Latin-1 gives one byte per character, including the 0x1D separator; the length is
// passed explicitly, so the parser never relies on a terminator.
int parse(const QString &text, TMarkingDesc &desc)
{
    const QByteArray bytes = text.toLatin1();
    return parse_gs1(reinterpret_cast<const unsigned char *>(bytes.constData()), size_t(bytes.size()), desc);
}

} // namespace

class TestGS1Parser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row gives the text, the result of parse_gs1, the code type and short flag it leaves,
    // and the GTIN that GetGTIN returns, where an empty string means none.
    void recognisesCodes_data();
    void recognisesCodes();
    void valuesUseTheGS1CharacterSet();
    void locatesTheAIs();
    void readsAnyBytesSafely();
};

void TestGS1Parser::recognisesCodes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("isShort");
    QTest::addColumn<QString>("gtin");

    // Cast to int so they fit the int columns.
    const int ok = GS1Result::Ok;
    const int dm = MarkingCodeType::GS1DataMatrix;
    const QString none;
    // AI 21 with a 13-character value, shorter than the 20 characters the full-length rows use.
    const QString serial = QStringLiteral("21ABC1234567890");
    // The complete marking code: GTIN, serial number, key after AI 91 and the 88-character check
    // after AI 92, with a separator ending each variable value.
    const QString marking =
        QStringLiteral("01") + kGTIN + serial + QStringLiteral("<GS>91") + kKey + QStringLiteral("<GS>92") + kCheck88;

    // Codes with no AI are told apart by form: 8 digits, 13 digits and 14 digits give the three
    // barcode types.
    QTest::newRow("EAN-8") << QStringLiteral("46012345") << ok << int(MarkingCodeType::EAN8) << false << none;
    QTest::newRow("EAN-13") << QStringLiteral("4601234567893") << ok << int(MarkingCodeType::EAN13) << false << none;
    QTest::newRow("ITF-14") << kGTIN << ok << int(MarkingCodeType::ITF14) << false << none;
    // A code that starts with "RU-" and has a second hyphen after six digits is a fur code.
    QTest::newRow("fur code") << QStringLiteral("RU-430302-ABC1234567") << ok << int(MarkingCodeType::Fur) << false
                              << none;
    // Without the hyphens the code is refused as a fur code, and the type is left at 0; the AI
    // rows that fail keep the DataMatrix type instead.
    QTest::newRow("fur code without hyphens")
        << QStringLiteral("RU0430302XABC1234567") << int(GS1Result::BadFurCode) << 0 << false << none;
    QTest::newRow("fur code with one hyphen")
        << QStringLiteral("RU-430302XABC1234567") << int(GS1Result::BadFurCode) << 0 << false << none;
    // A GTIN directly followed by 15 characters, with no AI 01 in front, is the short form; its
    // GTIN is still found.
    QTest::newRow("short code") << kGTIN + QStringLiteral("ABC1234AAAABBBB") << ok << dm << true << kGTIN;
    QTest::newRow("GTIN, serial, key, 88-character check") << code(marking) << ok << dm << false << kGTIN;
    QTest::newRow("GTIN, serial, 4-character check (93)")
        << code(QStringLiteral("01") + kGTIN + serial + QStringLiteral("<GS>93dGVz")) << ok << dm << false << kGTIN;
    // Everything after AI 92, separators included, belongs to the check value, which runs to the
    // end of the code.
    QTest::newRow("the check may hold separators")
        << code(QStringLiteral("01") + kGTIN + QStringLiteral("92AB<GS>CD")) << ok << dm << false << kGTIN;
    // GetGTIN finds AI 01 even when other AIs come before it.
    QTest::newRow("GTIN after other AIs")
        << code(QStringLiteral("21XYZ<GS>01") + kGTIN + QStringLiteral("93ABCD")) << ok << dm << false << kGTIN;
    // AI 240 ends at the separator, while the 17 digits of 402 and the 13 digits of 410 are fixed,
    // so each next AI follows with no separator.
    QTest::newRow("3-digit AIs (240, 402, 410)")
        << code(QStringLiteral("01") + kGTIN + QStringLiteral("240PART-7<GS>40212345678901234567410") +
                QStringLiteral("4601234567893") + serial)
        << ok << dm << false << kGTIN;
    // A separator after the values of 7003 and 8005 is accepted; compare the row where a separator
    // follows the fixed GTIN and is refused.
    QTest::newRow("4-digit AIs (7003, 8005)")
        << code(QStringLiteral("01") + kGTIN + QStringLiteral("70032501011200<GS>8005000150<GS>") + serial) << ok << dm
        << false << kGTIN;
    // AI 21 with 20 characters, its full length, may still be followed by a separator.
    QTest::newRow("variable value of full length, then the separator")
        << code(QStringLiteral("01") + kGTIN + QStringLiteral("2112345678901234567890<GS>91") + kKey +
                QStringLiteral("<GS>92") + kCheck88)
        << ok << dm << false << kGTIN;
    // After 20 characters the value of 21 ends by itself, so the next two characters, 93, are read
    // as an AI.
    QTest::newRow("variable value of full length, then the next AI")
        << code(QStringLiteral("01") + kGTIN + QStringLiteral("2112345678901234567890") + QStringLiteral("93ABCD"))
        << ok << dm << false << kGTIN;
    // A value that reaches the end of the code needs no separator.
    QTest::newRow("value ends with the code")
        << QStringLiteral("01") + kGTIN + QStringLiteral("21ABC") << ok << dm << false << kGTIN;
    // AI 00 with its 18 digits parses, but GetGTIN does not take it for a GTIN.
    QTest::newRow("SSCC (00) but no GTIN")
        << QStringLiteral("00046012345678901234") + serial << ok << dm << false << none;
    QTest::newRow("no AI 01") << code(QStringLiteral("21ABCDEFG<GS>93ABCD")) << ok << dm << false << none;

    // Failing rows still carry the DataMatrix type, so the type is set before the AI walk fails.
    QTest::newRow("unknown AI") << QStringLiteral("99") + kGTIN << int(GS1Result::BadAI) << dm << false << none;
    // 241 and 7001 are refused although their neighbours 240 and 7003 are known.
    QTest::newRow("unknown 3-digit AI") << QStringLiteral("01") + kGTIN + QStringLiteral("241ABC")
                                        << int(GS1Result::BadAI) << dm << false << none;
    QTest::newRow("unknown 4-digit AI") << QStringLiteral("01") + kGTIN + QStringLiteral("7001ABC")
                                        << int(GS1Result::BadAI) << dm << false << none;
    QTest::newRow("letter in an AI") << QStringLiteral("01") + kGTIN + QStringLiteral("2AXYZ") << int(GS1Result::BadAI)
                                     << dm << false << none;
    // Only "800" is left where a 4-digit AI is expected; the parser refuses it instead of reading
    // past the end.
    QTest::newRow("code ends inside an AI")
        << QStringLiteral("01") + kGTIN + QStringLiteral("800") << int(GS1Result::BadAI) << dm << false << none;
    // A separator right after the fixed 14-digit GTIN stands where an AI must begin, giving BadAI.
    QTest::newRow("separator after a fixed value")
        << code(QStringLiteral("01") + kGTIN + QStringLiteral("<GS>") + serial) << int(GS1Result::BadAI) << dm << false
        << none;
    // AI 21 with no characters before the separator is a bad value, not a bad AI.
    QTest::newRow("empty value before a separator")
        << code(QStringLiteral("01") + kGTIN + QStringLiteral("21<GS>93ABCD")) << int(GS1Result::BadValue) << dm
        << false << none;
    // Only 8 of GTIN's 14 digits remain, so the value is cut short.
    QTest::newRow("fixed value cut short")
        << QStringLiteral("0104601234") << int(GS1Result::BadValue) << dm << false << none;
    // Seven characters match no barcode length, so the text is read as AIs, and the value of 01 is
    // too short.
    QTest::newRow("7 characters") << QStringLiteral("0104601") << int(GS1Result::BadValue) << dm << false << none;

    // Fixed-length numeric values are digits: a separator or a letter never
    // becomes part of a GTIN.
    QTest::newRow("13-digit GTIN, then the separator")
        << code(QStringLiteral("014601234567893<GS>21ABC")) << int(GS1Result::BadAI) << dm << false << none;
    // A letter as the fourteenth GTIN character gives BadAI, not a GTIN that holds a letter.
    QTest::newRow("letter in the GTIN") << QStringLiteral("010460123456789A21ABC") << int(GS1Result::BadAI) << dm
                                        << false << none;
    // The eighteenth SSCC character is a letter.
    QTest::newRow("letter in the SSCC") << QStringLiteral("0000460123456789012X") + serial << int(GS1Result::BadAI)
                                        << dm << false << none;
    // The letter O stands among the date's six digits.
    QTest::newRow("letter in a date (11)") << QStringLiteral("01") + kGTIN + QStringLiteral("1125O101") + serial
                                           << int(GS1Result::BadAI) << dm << false << none;

    // The measures: four-digit AIs with six digits, as weighed goods carry.
    QTest::newRow("net weight (3103)") << code(QStringLiteral("01") + kGTIN + QStringLiteral("3103000500") + serial +
                                               QStringLiteral("<GS>93dGVz"))
                                       << ok << dm << false << kGTIN;
    // Three 6-digit measures chained with no separators: 3202 then 001000, 3365 then 001234, 3600
    // then 000001.
    QTest::newRow("other measures (3202, 3365, 3600)")
        << QStringLiteral("01") + kGTIN + QStringLiteral("320200100033650012343600000001") + serial << ok << dm << false
        << kGTIN;
    // The letter O stands among the six weight digits.
    QTest::newRow("letter in a weight") << QStringLiteral("01") + kGTIN + QStringLiteral("31030005O0") + serial
                                        << int(GS1Result::BadAI) << dm << false << none;
    // Only five of the six digits remain when the code ends, which gives BadValue.
    QTest::newRow("weight cut short") << QStringLiteral("01") + kGTIN + QStringLiteral("310300050")
                                      << int(GS1Result::BadValue) << dm << false << none;
    // 317 starts no known measure series.
    QTest::newRow("no such measure series (317n)")
        << QStringLiteral("01") + kGTIN + QStringLiteral("3173000500") + serial << int(GS1Result::BadAI) << dm << false
        << none;
    // A fourth digit of 6 is refused, where 3 in 3103 passes.
    QTest::newRow("no such decimal place (3106)")
        << QStringLiteral("01") + kGTIN + QStringLiteral("3106000500") + serial << int(GS1Result::BadAI) << dm << false
        << none;
}

void TestGS1Parser::recognisesCodes()
{
    QFETCH(QString, text);
    QFETCH(int, result);
    QFETCH(int, type);
    QFETCH(bool, isShort);
    QFETCH(QString, gtin);

    TMarkingDesc desc;
    QCOMPARE(parse(text, desc), result);
    // The type is compared on failing rows as well, so the value parse_gs1 leaves behind on
    // failure is fixed by these rows.
    QCOMPARE(int(desc.CodeType), type);
    QCOMPARE(desc.IsShort, isShort);

    // The "stale" start value shows that GetGTIN overwrites its out value even when it returns
    // false and the expected string is empty.
    QString found = QStringLiteral("stale");
    // GetGTIN works on the text itself and returns true exactly when the row expects a GTIN.
    QCOMPARE(GetGTIN(text, found), !gtin.isEmpty());
    QCOMPARE(found, gtin);
}

// Every byte in a serial number (AI 21) and in a variable value before
// another AI (AI 10, the batch): GS1's character set 82 passes, every other
// byte (space, "#", "@", control and 8-bit bytes) is refused.
void TestGS1Parser::valuesUseTheGS1CharacterSet()
{
    const QByteArray set82 = "!\"%&'()*+,-./0123456789:;<=>?ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";
    // Guards the literal: a character dropped or added would shift the whole sweep.
    QCOMPARE(set82.size(), 82);
    for (int byte = 0; byte < 256; ++byte) {
        // 0x1D cannot be tested as a value byte, because it ends the value.
        if (byte == GS1GroupSeparator)
            continue; // ends the value
        const char c = char(byte);
        const int expected = set82.contains(c) ? GS1Result::Ok : GS1Result::BadAI;
        const QByteArray gs(1, GS1GroupSeparator);
        // The byte sits inside a serial number ended by a separator, and at the end of a batch
        // value just before the separator and AI 01.
        for (const QByteArray &text : {"01" + kGTIN.toLatin1() + "21AB" + c + "CD" + gs + "93dGVz",
                                       "10LOT" + QByteArray(1, c) + gs + "01" + kGTIN.toLatin1()}) {
            TMarkingDesc desc;
            const int result =
                parse_gs1(reinterpret_cast<const unsigned char *>(text.constData()), size_t(text.size()), desc);
            // On failure the message shows the byte and the whole text in hex, since many of the
            // bytes cannot be printed.
            QVERIFY2(result == expected, qPrintable(QStringLiteral("byte %1 in %2: result %3")
                                                        .arg(byte, 2, 16, QLatin1Char('0'))
                                                        .arg(QString::fromLatin1(text.toHex()))
                                                        .arg(result)));
        }
    }
}

// Every position and length of the parse result in one code that has them
// all; two of its variable values (17, 8005) fill their maximum length and
// are followed by the separator.
void TestGS1Parser::locatesTheAIs()
{
    // Positions traced: 01 at 0, 17 at 16, separator at 24, 21 at 25 with SERIAL1 up to 33,
    // separator at 34, 8005 at 35 with its value at 39, separator at 45, 91 at 46, separator at
    // 52, 92 at 53 and the check from 55.
    const QString text = code(QStringLiteral("01") + kGTIN + QStringLiteral("17250101<GS>21SERIAL1<GS>") +
                              QStringLiteral("8005000150<GS>91") + kKey + QStringLiteral("<GS>92") + kCheck88);
    TMarkingDesc desc;
    QCOMPARE(parse(text, desc), int(GS1Result::Ok));
    QVERIFY(desc.HasAI01);
    QVERIFY(!desc.HasAI00);
    QVERIFY(desc.HasAI17);
    QVERIFY(desc.HasAI21);
    QVERIFY(desc.HasAI91);
    QVERIFY(!desc.HasAI93);
    QVERIFY(!desc.IsShort);
    // Positions point at the AI itself, two characters before its value, and lengths count the
    // value only.
    QCOMPARE(desc.Pos01_00, uint16_t(0));
    QCOMPARE(desc.Pos17, uint16_t(16));
    QCOMPARE(desc.Pos21, uint16_t(25));
    QCOMPARE(desc.Len21, uint8_t(7));
    QCOMPARE(desc.Pos8005, uint16_t(37)); // its value's position (39) minus two
    QCOMPARE(desc.Len8005, uint8_t(6));
    QCOMPARE(desc.Pos91_93, uint16_t(46));
    QCOMPARE(desc.Pos92, uint16_t(53));
    // The check starts two characters after AI 92 and is exactly the 88 characters, so nothing
    // after it is left out.
    QCOMPARE(text.mid(desc.Pos92 + 2), kCheck88);

    // A second parse starts from a cleared result.
    QCOMPARE(parse(QStringLiteral("46012345"), desc), int(GS1Result::Ok));
    // The EAN-8 result must not keep the flags, positions or lengths of the marking code parsed
    // before.
    QVERIFY(!desc.HasAI01 && !desc.HasAI21 && desc.Pos92 == 0 && desc.Len21 == 0);
}

// Bytes no code holds, and codes longer than the positions can address,
// are refused with a result rather than read past their end.
void TestGS1Parser::readsAnyBytesSafely()
{
    TMarkingDesc desc;
    const unsigned char junk[] = {0x00, 0xFF, 0x1D, 0x1D, '0', '1', 0x80, 0x1D, '2'};
    // Nine stray bytes, null, 0xFF, separators and an 8-bit byte among them, end in BadAI, not in
    // a read past the array.
    QCOMPARE(parse_gs1(junk, sizeof junk, desc), int(GS1Result::BadAI));

    QByteArray longCode = QByteArray("01") + kGTIN.toLatin1();
    // Serial numbers are appended until the code is longer than GS1MaxCodeLength.
    while (size_t(longCode.size()) <= GS1MaxCodeLength)
        longCode += "21ABC\x1D";
    const auto *data = reinterpret_cast<const unsigned char *>(longCode.constData());
    // Past the limit the whole code is refused, even though each part is well formed.
    QCOMPARE(parse_gs1(data, size_t(longCode.size()), desc), int(GS1Result::BadAI));
    // The same bytes cut one below the limit parse, so the limit itself decides the outcome.
    QCOMPARE(parse_gs1(data, GS1MaxCodeLength - 1, desc), int(GS1Result::Ok));
    // The last serial number lies above 0xFF00, so the 16-bit positions are used near the top of
    // their range.
    QVERIFY(desc.Pos21 > 0xFF00);
}

// No application object is needed, since the parser runs without Qt's event loop.
QTEST_APPLESS_MAIN(TestGS1Parser)
#include "tst_gs1_parser.moc"
