// Keeps the English catalogue complete: every Russian string literal of the
// test bench's sources (bench/, common/, driver/untDriver.cpp and
// driver/untDriverOwner.cpp) must have a translated msgid in
// locale/en/KelvarTst.po, unless it is listed in
// catalogue-exclusions.txt beside this file (texts that stay Russian on
// purpose, each with a comment saying why).

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

namespace {

// The root of the source tree, taken from the KELVAR_SOURCE_DIR macro that the build defines. The
// scanned sources and the catalogue are both found below it.
const QString SourceDir = QStringLiteral(KELVAR_SOURCE_DIR);

// True as soon as one UTF-16 unit falls in the block 0x0400–0x04FF. "OK" gives false and "Да"
// gives true.
bool hasCyrillic(const QString &s)
{
    for (const QChar c : s)
        if (c.unicode() >= 0x0400 && c.unicode() <= 0x04FF)
            return true;
    return false;
}

// Reads one C escape sequence starting after the backslash at i; appends the
// byte(s) to out and returns the index after the sequence.
int unescape(const QByteArray &src, int i, QByteArray &out)
{
    // A backslash as the last byte appends nothing and returns i unchanged.
    if (i >= src.size())
        return i;
    const char c = src.at(i);
    switch (c) {
    case 'n':
        out += '\n';
        return i + 1;
    case 't':
        out += '\t';
        return i + 1;
    case 'r':
        out += '\r';
        return i + 1;
    case 'a':
        out += '\a';
        return i + 1;
    case 'b':
        out += '\b';
        return i + 1;
    case 'f':
        out += '\f';
        return i + 1;
    case 'v':
        out += '\v';
        return i + 1;
    // \x takes every hex digit that follows, with no limit, and the value is cut to one char.
    // "\x41" appends byte 65. With no digits, the empty number gives 0.
    case 'x': {
        int j = i + 1;
        while (j < src.size() && isxdigit(static_cast<unsigned char>(src.at(j))))
            ++j;
        out += char(src.mid(i + 1, j - i - 1).toInt(nullptr, 16));
        return j;
    }
    case 'u':
    case 'U': {
        const int len = c == 'u' ? 4 : 8;
        const char32_t code = src.mid(i + 1, len).toUInt(nullptr, 16);
        out += QString::fromUcs4(&code, 1).toUtf8();
        return i + 1 + len;
    }
    default:
        // An octal escape has at most three digits, so "\1012" is byte 65 followed by '2'.
        if (c >= '0' && c <= '7') {
            int j = i;
            while (j < src.size() && j < i + 3 && src.at(j) >= '0' && src.at(j) <= '7')
                ++j;
            out += char(src.mid(i, j - i).toInt(nullptr, 8));
            return j;
        }
        // Any other escaped character stands for itself.
        out += c; // \" \\ \' \?
        return i + 1;
    }
}

// Reads a quoted literal whose opening quote is at i; returns the index after
// the closing quote.
int readQuoted(const QByteArray &src, int i, char quote, QByteArray &out)
{
    ++i;
    // Stops at the closing quote or at the end of src. An unterminated literal returns one past
    // the end, and the callers' "< size" loops then stop.
    while (i < src.size() && src.at(i) != quote) {
        if (src.at(i) == '\\')
            i = unescape(src, i + 1, out);
        else
            out += src.at(i++);
    }
    return i + 1;
}

// A raw literal R"delim( ... )delim" whose quote is at i.
int readRaw(const QByteArray &src, int i, QByteArray &out)
{
    const int open = src.indexOf('(', i);
    // The delimiter lies between the quote and '('. For R"x(б"в)x" it is "x", so the end is found
    // at )x" and the inner quote is kept verbatim. Escapes in raw literals are not processed.
    const QByteArray close = ')' + src.mid(i + 1, open - i - 1) + '"';
    const int end = src.indexOf(close, open);
    if (open < 0 || end < 0)
        return src.size();
    out += src.mid(open + 1, end - open - 1);
    return end + close.size();
}

// Skips any run of whitespace and comments. A "//" comment stops at its newline, which the next
// pass eats as space. An unterminated comment runs to the end.
int skipSpaceAndComments(const QByteArray &src, int i)
{
    for (;;) {
        while (i < src.size() && isspace(static_cast<unsigned char>(src.at(i))))
            ++i;
        if (src.mid(i, 2) == "//")
            i = src.indexOf('\n', i) < 0 ? src.size() : src.indexOf('\n', i);
        else if (src.mid(i, 2) == "/*")
            i = src.indexOf("*/", i) < 0 ? src.size() : src.indexOf("*/", i) + 2;
        else
            return i;
    }
}

// Position of the quote of a string literal starting at i (after an optional
// u8/u/U/L prefix and R), or -1.
int literalQuote(const QByteArray &src, int i, bool *raw)
{
    int j = i;
    // "u8" is tested first so that it is not read as a 'u' prefix followed by '8'. For a name like
    // "use", j stops at 's' and -1 comes back.
    if (src.mid(j, 2) == "u8")
        j += 2;
    else if (j < src.size() && (src.at(j) == 'u' || src.at(j) == 'U' || src.at(j) == 'L'))
        ++j;
    *raw = j < src.size() && src.at(j) == 'R';
    if (*raw)
        ++j;
    return j < src.size() && src.at(j) == '"' ? j : -1;
}

// Every string literal of a C++ source, adjacent literals joined.
QStringList stringLiterals(const QByteArray &src)
{
    QStringList out;
    int i = 0;
    while (i < src.size()) {
        const char c = src.at(i);
        // A comment is skipped whole, so quotes inside it are never read as literals.
        if (src.mid(i, 2) == "//" || src.mid(i, 2) == "/*") {
            i = skipSpaceAndComments(src, i);
            continue;
        }
        // Character literals are read and dropped, so '"' does not open a string.
        if (c == '\'') {
            QByteArray ignored;
            i = readQuoted(src, i, '\'', ignored);
            continue;
        }
        // A u, U, L or R that ends a longer name, as in "fooR", is not a prefix. A literal starts
        // only where no letter, digit or underscore comes before it.
        const bool identifierBefore =
            i > 0 && (isalnum(static_cast<unsigned char>(src.at(i - 1))) || src.at(i - 1) == '_');
        bool raw = false;
        const int quote = identifierBefore ? -1 : literalQuote(src, i, &raw);
        if (quote < 0) {
            ++i;
            continue;
        }
        QByteArray text;
        i = raw ? readRaw(src, quote, text) : readQuoted(src, quote, '"', text);
        // Literals separated only by space or comments are joined, as the compiler does. "Один "
        // then "два" gives "Один два". When nothing follows, i stays just after the last literal.
        for (;;) {
            const int next = skipSpaceAndComments(src, i);
            const int q = literalQuote(src, next, &raw);
            if (q < 0)
                break;
            i = raw ? readRaw(src, q, text) : readQuoted(src, q, '"', text);
        }
        // The source bytes are taken as UTF-8.
        out << QString::fromUtf8(text);
    }
    return out;
}

// msgids of the catalogue that carry a translation (not fuzzy, msgstr set).
QSet<QString> translatedMsgids(const QString &poFile)
{
    QFile file(poFile);
    // An unreadable catalogue yields an empty set, which the test reports.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QSet<QString> ids;
    // current is the field that continuation lines ("...") append to.
    QByteArray msgid, msgstr, *current = nullptr;
    bool fuzzy = false;
    auto flush = [&] {
        // An entry counts only with a non-empty msgid and msgstr and no fuzzy flag. The header
        // entry, whose msgid is empty, never counts.
        if (!msgid.isEmpty() && !msgstr.isEmpty() && !fuzzy)
            ids.insert(QString::fromUtf8(msgid));
        msgid.clear();
        msgstr.clear();
        current = nullptr;
        fuzzy = false;
    };
    auto quoted = [](const QByteArray &line) {
        QByteArray out;
        const int q = line.indexOf('"');
        if (q >= 0)
            readQuoted(line, q, '"', out);
        return out;
    };
    // Each line is trimmed, so a trailing '\r' or indentation does not matter.
    for (QByteArray line : file.readAll().split('\n')) {
        line = line.trimmed();
        // A fuzzy flag starts a new entry, so the previous entry is flushed before the flag is
        // set.
        if (line.startsWith("#,") && line.contains("fuzzy")) {
            flush();
            fuzzy = true;
        } else if (line.startsWith("msgid ")) {
            // The flag carries over to this msgid only when nothing was collected since the flag
            // was set.
            const bool keepFuzzy = fuzzy && msgid.isEmpty() && msgstr.isEmpty();
            flush();
            fuzzy = keepFuzzy;
            current = &msgid;
            *current += quoted(line);
        } else if (line.startsWith("msgstr ")) {
            current = &msgstr;
            *current += quoted(line);
        } else if (line.startsWith("msgctxt") || line.startsWith("msgid_plural") || line.startsWith("msgstr[")) {
            current = nullptr;
        } else if (line.startsWith('"') && current) {
            *current += quoted(line);
        }
    }
    // The last entry has no line after it to trigger a flush.
    flush();
    return ids;
}

// texts holds every listed text; uncommented holds those with no explaining comment.
struct TExclusions
{
    QSet<QString> texts;
    QStringList uncommented;
};

// One text per line; comment lines ("#") explain the entry below them.
TExclusions readExclusions(const QString &fileName)
{
    TExclusions result;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return result;
    // A '#' line covers every text after it up to a blank line. "# why", "A", "B", "", "C" marks A
    // and B as commented and C as not. Texts are kept untrimmed and must match a literal exactly.
    bool commented = false;
    for (const QByteArray &raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw);
        if (line.startsWith(QLatin1Char('#'))) {
            commented = true;
        } else if (line.trimmed().isEmpty()) {
            commented = false;
        } else {
            result.texts.insert(line);
            if (!commented)
                result.uncommented << line;
        }
    }
    return result;
}

// The two driver files plus every .h/.cpp found recursively under bench and common.
QStringList benchSources()
{
    QStringList files{SourceDir + QStringLiteral("/driver/untDriver.cpp"),
                      SourceDir + QStringLiteral("/driver/untDriverOwner.cpp")};
    for (const char *dir : {"bench", "common"}) {
        QDirIterator it(SourceDir + QLatin1Char('/') + QLatin1String(dir),
                        {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
    }
    // Sorting fixes the report order and the file each repeated text is reported from.
    files.sort();
    return files;
}

} // namespace

class TestCatalogue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void literalScanner_data();
    void literalScanner();
    void everyRussianTextIsTranslated();
};

// The scanner itself: comments, escapes, joined and raw literals.
void TestCatalogue::literalScanner_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QStringList>("literals");
    QTest::newRow("plain") << QByteArray("f(\"Да\");") << QStringList{"Да"};
    QTest::newRow("escapes") << QByteArray("_(\"поле \\\"Password\\\"\\n\")") << QStringList{"поле \"Password\"\n"};
    QTest::newRow("comments skipped") << QByteArray("// \"Нет\"\n/* \"Нет\" */ x(\"Да\")") << QStringList{"Да"};
    QTest::newRow("joined") << QByteArray("\"Один \"\n  \"два\"") << QStringList{"Один два"};
    // A u8 literal and a raw literal side by side join into one text, and the raw literal keeps
    // its inner quote.
    QTest::newRow("prefixed and raw") << QByteArray("u8\"а\" R\"x(б\"в)x\"") << QStringList{"аб\"в"};
    // The empty literal is still returned; only the caller filters by content.
    QTest::newRow("char literal quote") << QByteArray("c == '\"' ? \"Да\" : \"\"") << QStringList{"Да", ""};
}

void TestCatalogue::literalScanner()
{
    QFETCH(QByteArray, source);
    QFETCH(QStringList, literals);
    QCOMPARE(stringLiterals(source), literals);
}

void TestCatalogue::everyRussianTextIsTranslated()
{
    const QSet<QString> msgids = translatedMsgids(SourceDir + QStringLiteral("/locale/en/KelvarTst.po"));
    // Without this check, an unreadable catalogue would report every Russian text as missing.
    QVERIFY2(!msgids.isEmpty(), "the English catalogue could not be read");
    const TExclusions exclusions = readExclusions(QStringLiteral(KELVAR_EXCLUSIONS_FILE));
    // Every exclusion must sit under a comment giving its reason.
    QVERIFY2(exclusions.uncommented.isEmpty(), qPrintable(QStringLiteral("exclusions without a comment: ") +
                                                          exclusions.uncommented.join(QStringLiteral(" | "))));

    QStringList missing;
    // Each missing text is reported once, from the first file in sorted order.
    QSet<QString> reported;
    for (const QString &fileName : benchSources()) {
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::ReadOnly));
        for (const QString &text : stringLiterals(file.readAll())) {
            // Texts without Cyrillic need no msgid.
            if (!hasCyrillic(text) || msgids.contains(text) || exclusions.texts.contains(text) ||
                reported.contains(text))
                continue;
            reported.insert(text);
            QString shown = text;
            // Newlines and quotes are escaped so that each report entry stays on one line.
            shown.replace(QLatin1Char('\n'), QLatin1String("\\n")).replace(QLatin1Char('"'), QLatin1String("\\\""));
            // The path is shown relative to the source root.
            missing << QStringLiteral("%1: \"%2\"").arg(QDir(SourceDir).relativeFilePath(fileName), shown);
        }
    }
    if (!missing.isEmpty())
        QFAIL(qPrintable(QStringLiteral("%1 Russian text(s) without an English msgid in locale/en/KelvarTst.po:\n  ")
                             .arg(missing.size()) +
                         missing.join(QStringLiteral("\n  "))));
}

// QTEST_GUILESS_MAIN runs the test under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
