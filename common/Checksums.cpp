/*
 * Computes the checksums: a bitwise CRC-16 loop, a notification checksum that skips its own stored
 * bytes, and a CRC-32 handed to zlib in pieces.
 */
#include "Checksums.h"

#include <QtEndian>

#include <zlib.h>

quint16 CRC16CCITTFalse(const QByteArray &Data)
{
    quint16 crc = 0xFFFF;
    for (const char ch : Data) {
        // The byte enters the top eight bits. Each of the eight shifts XORs in the polynomial when
        // a set top bit falls out.
        crc ^= quint16(quint8(ch)) << 8;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? quint16((crc << 1) ^ 0x1021) : quint16(crc << 1);
    }
    return crc;
}

// Bytes 3 and 4 are left out because they hold the checksum itself; six bytes give a CRC over
// bytes 1, 2, 5 and 6.
quint16 NotificationCRC(const QByteArray &Data) { return CRC16CCITTFalse(Data.left(2) + Data.mid(4)); }

quint16 StoredNotificationCRC(const QByteArray &Data)
{
    return Data.size() < 4 ? 0 : qFromLittleEndian<quint16>(Data.constData() + 2);
}

quint32 CRC32(const QByteArray &Data, quint32 Crc)
{
    // zlib takes the length as uInt: feed very large data in pieces.
    const char *p = Data.constData();
    qsizetype left = Data.size();
    uLong crc = Crc;
    while (left > 0) {
        // At most 1 GiB (1 << 30 bytes) per call, which fits uInt.
        const uInt n = uInt(qMin<qsizetype>(left, 1 << 30));
        crc = crc32(crc, reinterpret_cast<const Bytef *>(p), n);
        p += n;
        left -= n;
    }
    return quint32(crc);
}
