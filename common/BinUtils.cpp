/*
 * Converts between bytes and hex text and between little-endian integers and byte strings, and
 * handles single bits. The functions share no state. HexToBytes builds on convertPending, and
 * Int2ValueTLV on IntToBin.
 */
#include "BinUtils.h"

#include "driver/TarvoError.h"

QString BytesToHex(const QByteArray &bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    QString text;
    // Three characters per byte cover two digits and a separator; the last byte needs no
    // separator.
    text.reserve(bytes.size() * 3);
    for (int i = 0; i < bytes.size(); ++i) {
        if (i)
            text += QLatin1Char(' ');
        const auto b = quint8(bytes[i]);
        text += QLatin1Char(digits[b >> 4]);
        text += QLatin1Char(digits[b & 0x0F]);
    }
    return text;
}

namespace {
bool convertPending(const QString &pending, QByteArray *out)
{
    bool ok = false;
    const uint value = pending.toUInt(&ok, 16);
    if (!ok || value > 0xFF)
        return false;
    out->append(char(value));
    return true;
}
} // namespace

QByteArray HexToBytes(const QString &text)
{
    QByteArray out;
    QString pending;
    for (const QChar ch : text) {
        pending += ch;
        pending = pending.trimmed();
        // A piece is converted once it holds two characters, or when a space follows a single
        // digit. Trimming drops the space itself. "0A1B" splits into "0A" and "1B"; "A 1B" splits
        // into "A" and "1B". A non-hex character fails the conversion and stops reading.
        if (!pending.isEmpty() && (pending.size() == 2 || ch == QLatin1Char(' '))) {
            if (!convertPending(pending, &out))
                return out;
            pending.clear();
        }
    }
    // A lone trailing digit still becomes a byte: "1B A" ends with 0A.
    if (!pending.isEmpty())
        convertPending(pending, &out);
    return out;
}

QByteArray HexToStr(const QByteArray &S) { return HexToBytes(QString::fromLatin1(S)); }

quint64 BinToInt(const QByteArray &S, int Index, int Count)
{
    if (Index < 1 || Count < 1 || Count > 8 || Index > S.size())
        return 0;
    const int start = Index - 1;
    if (S.size() - start < Count)
        return 0;
    quint64 value = 0;
    // Walks from the last byte down, so the first byte ends up lowest: bytes 34 12 give 0x1234.
    for (int i = Count - 1; i >= 0; --i)
        value = (value << 8) | quint8(S[start + i]);
    return value;
}

QByteArray IntToBin(quint64 Value, int Count)
{
    QByteArray bytes;
    if (Count < 1 || Count > 8)
        return bytes;
    // Lowest byte first; bytes above Count are dropped. 0x1234 with Count 3 gives 34 12 00.
    for (int i = 0; i < Count; ++i) {
        bytes.append(char(Value & 0xFF));
        Value >>= 8;
    }
    return bytes;
}

QByteArray Int2ValueTLV(quint64 Value, int Count)
{
    if (Count < 1 || Count > 8)
        throw EDriverError(QStringLiteral("to large data"));
    return IntToBin(Value, Count);
}

void SetBit(quint8 &B, int Bit)
{
    if (Bit >= 0 && Bit < 8)
        B = quint8(B | (1u << Bit));
}

bool TestBit(qint64 Value, int Bit)
{
    if (Bit < 0 || Bit > 63)
        return false;
    // The cast to unsigned keeps the shift from dragging a sign bit along, so bit 63 of a negative
    // value reads as set.
    return (quint64(Value) >> Bit) & 1u;
}
