/*
 * Builds and reads the byte forms of the device protocol: little-endian numbers, three-byte dates,
 * passwords and the frames of requests and answers, and conversions between bytes, hex text and
 * text of one character per byte. The frame builders are made from the lower helpers, so a change
 * to EmuAppendLE or EmuPasswordBytes changes every frame built with them.
 */
#include "EmuBytes.h"

#include <QRegularExpression>
#include <QStringList>

void EmuAppendLE(QByteArray &bytes, qint64 value, int count)
{
    // Casting to quint64 before shifting makes a negative value give its two's-complement bytes;
    // value 0x1234 with count 2 appends 34 12.
    for (int k = 0; k < count; ++k)
        bytes.append(char((quint64(value) >> (8 * k)) & 0xFF));
}

void EmuAppendDate(QByteArray &bytes, const QDate &date)
{
    bytes.append(char(date.day()));
    bytes.append(char(date.month()));
    // The year keeps only its last two digits, so 2024 gives 24.
    bytes.append(char(date.year() % 100));
}

QByteArray EmuDateBytes(const QDate &date)
{
    QByteArray bytes;
    EmuAppendDate(bytes, date);
    return bytes;
}

QByteArray EmuPasswordBytes(int password)
{
    QByteArray bytes;
    EmuAppendLE(bytes, quint32(password), 4);
    return bytes;
}

int EmuOperatorNumber(int password) { return (password >= 1 && password <= 30) ? password : 30; }

QByteArray EmuRequestFrame(int command, int password, const QByteArray &data)
{
    return QByteArray(1, char(command)) + EmuPasswordBytes(password) + data;
}

QByteArray EmuAnswerHeader(int command, int operatorNumber)
{
    QByteArray bytes(1, char(command));
    bytes.append(char(0));
    bytes.append(char(operatorNumber));
    return bytes;
}

bool EmuParseHex(const QString &text, QByteArray *bytes)
{
    bytes->clear();
    const QStringList tokens = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    for (const QString &token : tokens) {
        // A one-digit token is one byte, and a longer token must have an even length: "A" gives
        // 0A, while "ABC" is refused.
        if (token.size() > 1 && token.size() % 2 != 0)
            return false;
        for (const QChar ch : token) {
            const char16_t c = ch.unicode();
            if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
                return false;
        }
        if (token.size() == 1)
            bytes->append(char(token.toInt(nullptr, 16)));
        else
            bytes->append(QByteArray::fromHex(token.toLatin1()));
    }
    return true;
}

QString EmuBytesToHex(const QByteArray &bytes) { return QString::fromLatin1(bytes.toHex(' ').toUpper()); }

bool EmuCharsToBytes(const QString &text, QByteArray *bytes)
{
    bytes->clear();
    for (const QChar ch : text) {
        // A character above 0xFF cannot be one byte, so the text is refused and bytes keeps only
        // what was appended before that character.
        if (ch.unicode() > 0xFF)
            return false;
        bytes->append(char(ch.unicode()));
    }
    return true;
}
