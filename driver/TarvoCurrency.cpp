#include "TarvoCurrency.h"

#include <algorithm>
#include <cmath>

TCurrency TCurrency::fromDouble(double value)
{
    return fromRaw(qint64(std::llround(value * Scale)));
}

bool TCurrency::tryParse(const QString &text, TCurrency *out)
{
    QString s = text.trimmed();
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    if (s.isEmpty())
        return false;
    bool negative = false;
    int pos = 0;
    if (s[0] == QLatin1Char('-') || s[0] == QLatin1Char('+')) {
        negative = s[0] == QLatin1Char('-');
        pos = 1;
    }
    qint64 whole = 0;
    qint64 frac = 0;
    int fracDigits = 0;
    bool digits = false;
    bool roundUp = false;
    bool seenPoint = false;
    for (; pos < s.size(); ++pos) {
        const QChar ch = s[pos];
        if (ch == QLatin1Char('.')) {
            if (seenPoint)
                return false;
            seenPoint = true;
            continue;
        }
        if (!ch.isDigit())
            return false;
        digits = true;
        const int d = ch.digitValue();
        if (!seenPoint) {
            if (whole > (INT64_MAX / Scale - 9) / 10)
                return false;
            whole = whole * 10 + d;
        } else if (fracDigits < 4) {
            frac = frac * 10 + d;
            ++fracDigits;
        } else if (fracDigits == 4) {
            roundUp = d >= 5;
            ++fracDigits;
        }
    }
    if (!digits)
        return false;
    for (int i = std::min(fracDigits, 4); i < 4; ++i)
        frac *= 10;
    qint64 raw = whole * Scale + frac + (roundUp ? 1 : 0);
    if (out)
        *out = fromRaw(negative ? -raw : raw);
    return true;
}

QString TCurrency::toString(int decimals, QChar point) const
{
    decimals = std::clamp(decimals, 0, 4);
    qint64 div = 1;
    for (int i = decimals; i < 4; ++i)
        div *= 10;
    const bool negative = m_raw < 0;
    // Work on the magnitude so that rounding is half away from zero.
    quint64 mag = negative ? quint64(-(m_raw + 1)) + 1 : quint64(m_raw);
    quint64 scaled = (mag + quint64(div / 2)) / quint64(div);
    quint64 unit = 1;
    for (int i = 0; i < decimals; ++i)
        unit *= 10;
    QString text = QString::number(scaled / unit);
    if (decimals > 0)
        text += point + QString::number(scaled % unit).rightJustified(decimals, QLatin1Char('0'));
    if (negative && scaled != 0)
        text.prepend(QLatin1Char('-'));
    return text;
}

TCurrency TCurrency::fromVariant(const QVariant &v)
{
    if (v.metaType() == QMetaType::fromType<TCurrency>())
        return v.value<TCurrency>();
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return fromRaw(v.toLongLong() * Scale);
    case QMetaType::Double:
    case QMetaType::Float:
        return fromDouble(v.toDouble());
    default: {
        TCurrency c;
        return tryParse(v.toString(), &c) ? c : TCurrency();
    }
    }
}
