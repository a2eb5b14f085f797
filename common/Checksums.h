#pragma once
// Checksums shared by the programs and the virtual cash register: the FN's
// CRC-16 (registration numbers, notifications of sale) and the CRC-32 of
// archive files, which is zlib's.

#include <QByteArray>
#include <QtGlobal>

// CRC-16/CCITT-FALSE: polynomial 1021h, initial value FFFFh, most
// significant bit first, no final XOR.
quint16 CRC16CCITTFalse(const QByteArray &Data);

// Checksum of a notification of sale: CRC-16/CCITT-FALSE over its first two
// bytes and the bytes from the fifth on (bytes 3 and 4 hold the checksum).
quint16 NotificationCRC(const QByteArray &Data);

// The checksum stored in a notification: bytes 3 and 4, little-endian;
// 0 when the data is shorter than 4 bytes.
quint16 StoredNotificationCRC(const QByteArray &Data);

// Standard CRC-32 (reflected polynomial EDB88320h, as zlib computes it).
// `Crc` continues a running value: start with 0.
quint32 CRC32(const QByteArray &Data, quint32 Crc = 0);
