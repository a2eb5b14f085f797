#pragma once
// Text helpers: padding, number text and the DOS-to-Windows Cyrillic
// recoding. The hex conversions and the bit test live in BinUtils.

#include <QByteArray>
#include <QString>

// Decimal text of a 64-bit integer.
QString Int64ToStr(qint64 Value);
// S padded on the left with "0" to Len characters; a longer S is cut to its
// first Len characters.
QString AddLeadingZeros(const QString &S, int Len);
// Each byte recoded from code page 866 to code page 1251; characters that
// 1251 lacks (box drawing, 249, 251, 254) become "?".
QByteArray Str866To1251(const QByteArray &S);
