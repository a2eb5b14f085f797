#include "untRNM.h"

#include "StringUtils.h"

quint16 CRC16CCITTFalse(const QByteArray &Data)
{
    quint16 crc = 0xFFFF;
    for (const char ch : Data) {
        crc ^= quint16(quint8(ch)) << 8;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? quint16((crc << 1) ^ 0x1021) : quint16(crc << 1);
    }
    return crc;
}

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
