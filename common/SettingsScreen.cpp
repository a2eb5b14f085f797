#include "SettingsScreen.h"

#include <QDataStream>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

namespace {

// Stands for a masked "@": a character of the private use area, written
// as UTF-8, which the INI reader passes on as it is.
constexpr char16_t Mask = 0xE000;
const char MaskUtf8[] = "\xEE\x80\x80";

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

int hexValue(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

// The file with every "@" masked: plain ones, and escapes the INI reader
// turns into "@" ("\x40", "\100", with any leading zeros; its escape values
// are 16 bits and wrap). A backslash always takes the next character with
// it, as in the reader, so the file's structure (lines, keys, quotes,
// commas) stays as it was.
QByteArray maskAts(const QByteArray &raw)
{
    QByteArray out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size();) {
        const char c = raw[i];
        if (c == '@') {
            out += MaskUtf8;
            ++i;
            continue;
        }
        if (c != '\\' || i + 1 >= raw.size()) {
            out += c;
            ++i;
            continue;
        }
        const char e = raw[i + 1];
        qsizetype j = i + 2;
        char16_t value = 0;
        bool numeric = false;
        if (e == 'x' && j < raw.size() && isHexDigit(raw[j])) {
            numeric = true;
            for (; j < raw.size() && isHexDigit(raw[j]); ++j)
                value = char16_t((value << 4) + hexValue(raw[j]));
        } else if (e >= '0' && e <= '7') {
            numeric = true;
            value = char16_t(e - '0');
            for (; j < raw.size() && raw[j] >= '0' && raw[j] <= '7'; ++j)
                value = char16_t((value << 3) + (raw[j] - '0'));
        }
        if (numeric && value == u'@')
            out += MaskUtf8;
        else
            out += raw.mid(i, j - i);
        i = j;
    }
    return out;
}

// The values of an INI file's key lines, as bytes, split into lines the
// way QSettings' INI reader splits them: a line ends at a line break or a
// ";" outside double quotes, a backslash takes the next character with it,
// the value starts after the first "=" outside quotes; lines starting with
// "[" are section headers. Every key line counts, also one whose key repeats
// or is empty: QSettings reads (and builds) its value all the same.
struct TKeyLine
{
    QByteArray key; // as written, for messages
    QByteArray value;
};

QList<TKeyLine> keyLines(const QByteArray &data)
{
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    auto isSpecial = [](char c) { return c == '\n' || c == '\r' || c == '"' || c == ';' || c == '=' || c == '\\'; };
    QList<TKeyLine> lines;
    const qsizetype size = data.size();
    qsizetype pos = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (pos < size) {
        qsizetype lineStart = pos;
        while (lineStart < size && isSpace(data[lineStart]))
            ++lineStart;
        qsizetype equals = -1;
        bool inQuotes = false;
        qsizetype i = lineStart;
        while (i < size) {
            const char ch = data[i++];
            if (!isSpecial(ch))
                continue;
            if (ch == '=') {
                if (!inQuotes && equals < 0)
                    equals = i - 1;
            } else if (ch == '\n' || ch == '\r') {
                if (i == lineStart + 1) {
                    ++lineStart;
                } else if (!inQuotes) {
                    --i;
                    break;
                }
            } else if (ch == '\\') {
                if (i < size) {
                    const char next = data[i++];
                    if (i < size && ((next == '\n' && data[i] == '\r') || (next == '\r' && data[i] == '\n')))
                        ++i;
                }
            } else if (ch == '"') {
                inQuotes = !inQuotes;
            } else { // ';': a comment line, or the end of this line's content
                if (i == lineStart + 1) {
                    while (i < size && data[i] != '\n' && data[i] != '\r')
                        ++i;
                    while (i < size && isSpace(data[i]))
                        ++i;
                    lineStart = i;
                } else if (!inQuotes) {
                    --i;
                    break;
                }
            }
        }
        pos = i;
        if (i > lineStart && data[lineStart] != '[' && equals >= 0)
            lines.append({data.mid(lineStart, equals - lineStart).trimmed(), data.mid(equals + 1, i - equals - 1)});
        if (i == lineStart)
            break;
    }
    return lines;
}

// The bytes of a "@DateTime(...)" value hold a QVariant (stream version
// 5.6); safe when it is a date and time and nothing that reads further.
bool isPlainDateTime(const QByteArray &payload)
{
    QDataStream in(payload);
    in.setVersion(QDataStream::Qt_5_6);
    quint32 type = 0;
    qint8 isNull = 0, timeSpec = 0;
    qint64 julianDay = 0;
    quint32 msecs = 0;
    in >> type >> isNull >> julianDay >> msecs >> timeSpec;
    if (in.status() != QDataStream::Ok || type != QMetaType::QDateTime)
        return false;
    if (timeSpec == Qt::LocalTime || timeSpec == Qt::UTC)
        return true;
    qint32 offset = 0;
    in >> offset;
    return timeSpec == Qt::OffsetFromUTC && in.status() == QDataStream::Ok;
}

// One value (or list element) as the INI reader unescaped it, masks in
// place of its "@"s.
bool valueIsSafe(const QString &masked, QString *why)
{
    if (!masked.startsWith(QChar(Mask)))
        return true;
    QString s = masked;
    s.replace(QChar(Mask), QLatin1Char('@'));
    if (!s.endsWith(QLatin1Char(')')))
        return true;
    if (s.startsWith(QLatin1String("@Variant("))) {
        *why = QStringLiteral("a stored Qt value (@Variant)");
        return false;
    }
    if (s.startsWith(QLatin1String("@DateTime(")) && !isPlainDateTime(QStringView(s).sliced(10).toLatin1())) {
        *why = QStringLiteral("a @DateTime value that is not a date and time");
        return false;
    }
    return true;
}

} // namespace

bool SettingsFileIsSafe(const QString &path, QString *why)
{
    QString reason;
    auto result = [&](bool safe) {
        if (why)
            *why = reason;
        return safe;
    };
    QFile file(path);
    if (!file.exists())
        return result(true);
    if (!file.open(QIODevice::ReadOnly)) {
        reason = QStringLiteral("cannot be read: %1").arg(file.errorString());
        return result(false);
    }
    const QByteArray raw = file.readAll();
    if (!raw.contains('@') && !raw.contains('\\'))
        return result(true); // nothing a value could start a stored Qt value with
    // Each key line's value under a key of its own, masked, read back by
    // QSettings: every value exactly as QSettings unescapes it, none built.
    const QList<TKeyLine> lines = keyLines(raw);
    QByteArray copy = "[General]\n";
    for (qsizetype n = 0; n < lines.size(); ++n)
        copy += 'v' + QByteArray::number(n) + '=' + maskAts(lines[n].value) + '\n';
    QTemporaryDir dir;
    const QString maskedPath = dir.filePath(QStringLiteral("masked.conf"));
    QFile masked(maskedPath);
    // Flushed and checked: a copy cut short by a full disk would hide the
    // values it lost from the check.
    if (!dir.isValid() || !masked.open(QIODevice::WriteOnly) || masked.write(copy) != copy.size() || !masked.flush()) {
        reason = QStringLiteral("cannot be checked: no temporary file");
        return result(false);
    }
    masked.close();
    QSettings settings(maskedPath, QSettings::IniFormat);
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QVariant value = settings.value(QStringLiteral("v%1").arg(n));
        const QStringList parts =
            value.typeId() == QMetaType::QStringList ? value.toStringList() : QStringList{value.toString()};
        for (const QString &part : parts)
            if (!valueIsSafe(part, &reason)) {
                reason = QStringLiteral("\"%1\" holds %2").arg(QString::fromUtf8(lines[n].key.left(80)), reason);
                return result(false);
            }
    }
    return result(true);
}

bool ScreenSettingsFile(const QString &path)
{
    if (SettingsFileIsSafe(path))
        return true;
    const QString aside = path + QStringLiteral(".damaged");
    QFile::remove(aside);
    QFile::rename(path, aside);
    return false;
}

QString ScreenUserSettings(const QString &organization, const QString &application)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/');
    ScreenSettingsFile(dir + organization + QLatin1Char('/') + application + QStringLiteral(".conf"));
    ScreenSettingsFile(dir + organization + QStringLiteral(".conf"));
#else
    Q_UNUSED(application)
#endif
    return organization;
}
