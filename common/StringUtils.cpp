#include "StringUtils.h"

#include <array>

QString Int64ToStr(qint64 Value) { return QString::number(Value); }

QString AddLeadingZeros(const QString &S, int Len)
{
    if (Len <= 0)
        return QString();
    if (S.size() >= Len)
        return S.left(Len);
    return QString(Len - S.size(), QLatin1Char('0')) + S;
}

namespace {
// The 866 -> 1251 table: ASCII stays, the Cyrillic letters move to their
// 1251 places, the signs of 0xF0..0xFF that 1251 has are placed one by one,
// everything else (box drawing 0xB0..0xDF, 0xF9, 0xFB, 0xFE) is "?".
std::array<quint8, 256> make866To1251()
{
    std::array<quint8, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[c] = c < 0x80 ? quint8(c) : quint8('?');
    for (int c = 0x80; c <= 0xAF; ++c) // А..Я, а..п
        table[c] = quint8(c + 0x40);
    for (int c = 0xE0; c <= 0xEF; ++c) // р..я
        table[c] = quint8(c + 0x10);
    static const quint8 tail[16] = {
        0xA8, 0xB8, 0xAA, 0xBA, 0xAF, 0xBF, 0xA1, 0xA2, // Ё ё Є є Ї ї Ў ў
        0xB0, '?',  0xB7, '?',  0xB9, 0xA4, '?',  0xA0  // ° ∙ · √ № ¤ ■ nbsp
    };
    for (int i = 0; i < 16; ++i)
        table[0xF0 + i] = tail[i];
    return table;
}
} // namespace

QByteArray Str866To1251(const QByteArray &S)
{
    static const std::array<quint8, 256> table = make866To1251();
    QByteArray out(S.size(), Qt::Uninitialized);
    for (int i = 0; i < S.size(); ++i)
        out[i] = char(table[quint8(S[i])]);
    return out;
}
