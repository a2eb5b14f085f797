#pragma once
// Hex text and byte conversions, little-endian numbers in byte strings and
// bit tests. Bytes travel as QByteArray (the 8-bit strings of the device
// protocol).

#include <QByteArray>
#include <QString>

// Each byte as two upper-case hex digits, separated by one space, no
// trailing space; empty input gives an empty text.
QString BytesToHex(const QByteArray &bytes);
// The same for an 8-bit string (same bytes, same text).
inline QString StrToHex(const QByteArray &S) { return BytesToHex(S); }

// Reads hex text: pairs of digits, optionally separated by spaces ("0A 1B",
// "0A1B" and "A 1B" all give 0A 1B). The first unreadable piece ends the
// conversion, keeping the bytes read so far.
QByteArray HexToBytes(const QString &text);
// The same reading of hex text held in an 8-bit string.
QByteArray HexToStr(const QByteArray &S);

// The Count bytes at position Index (from 1) as a little-endian unsigned
// number; 0 when Index is below 1, Count is not 1 to 8, or fewer than Count
// bytes remain from Index.
quint64 BinToInt(const QByteArray &S, int Index, int Count);
// The Count low bytes of Value, little-endian; empty when Count is not 1 to 8.
QByteArray IntToBin(quint64 Value, int Count);
// The same for a number field of a TLV record (tag, length): a Count
// outside 1 to 8 raises EDriverError "to large data" instead.
QByteArray Int2ValueTLV(quint64 Value, int Count);

// Sets bit Bit (0 = lowest) of B; a bit number outside 0..7 changes nothing.
void SetBit(quint8 &B, int Bit);
// Whether bit Bit (0 = lowest) of Value is set; false outside 0..63.
bool TestBit(qint64 Value, int Bit);
