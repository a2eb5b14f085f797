#include "untRNM.h"

#include "StringUtils.h"

namespace {

// The low byte of every character: the inputs are digit strings, and a
// stray non-ASCII character still contributes one byte, as in an 8-bit text.
QByteArray LowBytes(const QString &Text)
{
    QByteArray bytes;
    bytes.reserve(Text.size());
    for (const QChar ch : Text)
        bytes.append(char(ch.unicode() & 0xFF));
    return bytes;
}

} // namespace

QString GenerateRNM(const QString &Number, const QString &INN, const QString &Serial)
{
    const QString number = AddLeadingZeros(Number, 10);
    const QString data = number + AddLeadingZeros(INN, 12) + AddLeadingZeros(Serial, 20);
    const quint16 crc = CRC16CCITTFalse(LowBytes(data));
    return number + AddLeadingZeros(QString::number(crc), 6);
}
