/*
 * Converts whole units, doubles, texts and variants into TCurrency and formats it back as text.
 * Each private converter reports Ok, NotANumber or OutOfRange instead of throwing. The public try
 * functions turn that into a bool, fromDouble throws on any failure, and fromVariant gives zero
 * for a non-number and throws only when the value is out of range. Range checks come before every
 * multiplication or cast, so nothing wraps. toString rounds the magnitude, so positive and
 * negative amounts round alike.
 */
#include "TarvoCurrency.h"

#include "TarvoError.h"

#include <algorithm>
#include <cmath>

namespace {

// Lets fromVariant tell a missing number (zero) from one out of range (error); the try functions
// treat both as failure.
enum class TConversion { Ok, NotANumber, OutOfRange };

// 2^63 as a double: the first value beyond the raw range upwards; -2^63 is
// the last one inside it downwards.
constexpr double RawLimit = 9223372036854775808.0;

[[noreturn]] void refuse(const QString &value)
{
    throw EDriverError(QStringLiteral("Сумма вне допустимого диапазона: %1").arg(value));
}

// Whole units: a magnitude of at most MaxUnits keeps units * Scale inside 64 bits.
TConversion fromUnits(qint64 units, TCurrency *out)
{
    if (units > TCurrency::MaxUnits || units < -TCurrency::MaxUnits)
        return TConversion::OutOfRange;
    *out = TCurrency::fromRaw(units * TCurrency::Scale);
    return TConversion::Ok;
}

// Checked before the cast, since a value above the signed range would turn negative.
TConversion fromUnsignedUnits(quint64 units, TCurrency *out)
{
    return units > quint64(TCurrency::MaxUnits) ? TConversion::OutOfRange : fromUnits(qint64(units), out);
}

// Rounds to four decimals with llround, halves away from zero: 1.23456 scales to about 12345.6 and
// becomes raw 12346.
TConversion fromDouble(double value, TCurrency *out)
{
    if (!std::isfinite(value))
        return TConversion::NotANumber;
    const double scaled = value * TCurrency::Scale;
    // Doubles this close to 2^63 are whole numbers, so rounding cannot carry
    // a value across the limit.
    if (!(scaled < RawLimit && scaled >= -RawLimit))
        return TConversion::OutOfRange;
    *out = TCurrency::fromRaw(qint64(std::llround(scaled)));
    return TConversion::Ok;
}

// Accepts an optional sign, at most one point (a comma counts as one) and at least one digit;
// beyond the fourth decimal only the fifth matters. Example: "-12,34567" gives whole 12, frac
// 3456, fifth digit 7 rounds up, magnitude 123457, raw -123457.
TConversion parse(const QString &text, TCurrency *out)
{
    QString s = text.trimmed();
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    if (s.isEmpty())
        return TConversion::NotANumber;
    bool negative = false;
    int pos = 0;
    if (s[0] == QLatin1Char('-') || s[0] == QLatin1Char('+')) {
        negative = s[0] == QLatin1Char('-');
        pos = 1;
    }
    // The whole part stops growing once it is beyond the range; the text is
    // still read to its end, so a malformed text is told from a large one.
    quint64 whole = 0;
    bool tooLarge = false;
    quint64 frac = 0;
    int fracDigits = 0;
    bool digits = false;
    bool roundUp = false;
    bool seenPoint = false;
    for (; pos < s.size(); ++pos) {
        const QChar ch = s[pos];
        if (ch == QLatin1Char('.')) {
            if (seenPoint)
                return TConversion::NotANumber;
            seenPoint = true;
            continue;
        }
        if (!ch.isDigit())
            return TConversion::NotANumber;
        digits = true;
        const int d = ch.digitValue();
        if (!seenPoint) {
            whole = whole * 10 + quint64(d);
            // Clamped at MaxUnits + 1 so that whole * 10 never overflows; tooLarge keeps the
            // refusal.
            if (whole > quint64(TCurrency::MaxUnits) + 1) {
                tooLarge = true;
                whole = quint64(TCurrency::MaxUnits) + 1;
            }
        } else if (fracDigits < 4) {
            frac = frac * 10 + quint64(d);
            ++fracDigits;
        } else if (fracDigits == 4) {
            // Only the fifth decimal decides; later digits must still be digits but are ignored,
            // so "0.00004999" rounds down.
            roundUp = d >= 5;
            ++fracDigits;
        }
    }
    if (!digits)
        return TConversion::NotANumber;
    // Pads to four decimals: "1.5" has frac 5, which becomes 5000.
    for (int i = std::min(fracDigits, 4); i < 4; ++i)
        frac *= 10;
    // The magnitude, at most (MaxUnits + 1) * Scale + Scale: no overflow in
    // 64 unsigned bits.
    const quint64 magnitude = whole * quint64(TCurrency::Scale) + frac + (roundUp ? 1 : 0);
    // A negative magnitude may reach 2^63 (the raw minimum); a positive one stops at 2^63 - 1.
    const quint64 limit = negative ? quint64(1) << 63 : (quint64(1) << 63) - 1;
    if (tooLarge || magnitude > limit)
        return TConversion::OutOfRange;
    // -2^63 is reached by negating in unsigned arithmetic.
    *out = TCurrency::fromRaw(negative ? qint64(0 - magnitude) : qint64(magnitude));
    return TConversion::Ok;
}

// Integer types count whole units, so Int 5 becomes raw 50000; unlisted types, an invalid variant
// included, are parsed from their toString text.
TConversion fromVariant(const QVariant &v, TCurrency *out)
{
    if (v.metaType() == QMetaType::fromType<TCurrency>()) {
        *out = v.value<TCurrency>();
        return TConversion::Ok;
    }
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::SChar:
        return fromUnits(v.toLongLong(), out);
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::UChar:
        return fromUnsignedUnits(v.toULongLong(), out);
    case QMetaType::Double:
    case QMetaType::Float:
        return fromDouble(v.toDouble(), out);
    default:
        return parse(v.toString(), out);
    }
}

} // namespace

// Each try function writes out only on success, and a null out just tests the value.
bool TCurrency::tryFromUnits(qint64 units, TCurrency *out)
{
    TCurrency c;
    if (fromUnits(units, &c) != TConversion::Ok)
        return false;
    if (out)
        *out = c;
    return true;
}

bool TCurrency::tryFromDouble(double value, TCurrency *out)
{
    TCurrency c;
    if (::fromDouble(value, &c) != TConversion::Ok)
        return false;
    if (out)
        *out = c;
    return true;
}

TCurrency TCurrency::fromDouble(double value)
{
    TCurrency c;
    if (::fromDouble(value, &c) != TConversion::Ok)
        refuse(QString::number(value, 'g', 17));
    return c;
}

bool TCurrency::tryParse(const QString &text, TCurrency *out)
{
    TCurrency c;
    if (parse(text, &c) != TConversion::Ok)
        return false;
    if (out)
        *out = c;
    return true;
}

bool TCurrency::tryFromVariant(const QVariant &v, TCurrency *out)
{
    TCurrency c;
    if (::fromVariant(v, &c) != TConversion::Ok)
        return false;
    if (out)
        *out = c;
    return true;
}

TCurrency TCurrency::fromVariant(const QVariant &v)
{
    TCurrency c;
    switch (::fromVariant(v, &c)) {
    case TConversion::Ok:
        return c;
    case TConversion::NotANumber:
        return TCurrency();
    case TConversion::OutOfRange:
        break;
    }
    // refuse never returns, so no value is needed after the switch.
    refuse(v.toString());
}

QString TCurrency::toString(int decimals, QChar point) const
{
    // Decimals outside 0..4 are clamped; div is the power of ten dropped, 100 for two decimals.
    decimals = std::clamp(decimals, 0, 4);
    qint64 div = 1;
    for (int i = decimals; i < 4; ++i)
        div *= 10;
    const bool negative = m_raw < 0;
    // Work on the magnitude so that rounding is half away from zero.
    quint64 mag = negative ? quint64(-(m_raw + 1)) + 1 : quint64(m_raw);
    // Example: raw 123456 at two decimals gives (123456 + 50) / 100 = 1235, shown as "12.35"; raw
    // -50 gives 1 and "-0.01".
    quint64 scaled = (mag + quint64(div / 2)) / quint64(div);
    quint64 unit = 1;
    for (int i = 0; i < decimals; ++i)
        unit *= 10;
    QString text = QString::number(scaled / unit);
    if (decimals > 0)
        text += point + QString::number(scaled % unit).rightJustified(decimals, QLatin1Char('0'));
    // A negative amount that rounds to zero, such as raw -40 at two decimals, prints without a
    // sign.
    if (negative && scaled != 0)
        text.prepend(QLatin1Char('-'));
    return text;
}
