#pragma once
// Hex text and byte conversions. Bytes travel as QByteArray (the 8-bit
// strings of the device protocol).

#include <QByteArray>
#include <QString>

// Each byte as two upper-case hex digits, separated by one space, no
// trailing space; empty input gives an empty text.
QString BytesToHex(const QByteArray &bytes);
// Reads hex text: pairs of digits, optionally separated by spaces ("0A 1B",
// "0A1B" and "A 1B" all give 0A 1B). The first unreadable piece ends the
// conversion, keeping the bytes read so far.
QByteArray HexToBytes(const QString &text);
