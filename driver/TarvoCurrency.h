#pragma once
// The driver's Currency type: an exact amount held as the value times 10000
// in a signed 64-bit integer, as the driver exchanges it. The amounts it
// holds run from -922337203685477.5808 to 922337203685477.5807; every
// conversion into it refuses a value outside that range instead of letting
// it wrap.

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <limits>

class TCurrency
{
public:
    static constexpr qint64 Scale = 10000;
    // The largest whole amount (in either direction) that converts exactly.
    static constexpr qint64 MaxUnits = std::numeric_limits<qint64>::max() / Scale;

    constexpr TCurrency() = default;
    static constexpr TCurrency fromRaw(qint64 raw)
    {
        TCurrency c;
        c.m_raw = raw;
        return c;
    }
    // Whole units (an integer amount); false when outside the range.
    static bool tryFromUnits(qint64 units, TCurrency *out);
    // Rounded to four decimals half away from zero; false for infinity, NaN
    // and amounts outside the range.
    static bool tryFromDouble(double value, TCurrency *out);
    // As tryFromDouble; an amount it refuses raises EDriverError.
    static TCurrency fromDouble(double value);
    // Parses "12.34", "-0,5", "100"; up to four decimals are kept, more are
    // rounded half away from zero. Returns false on anything else, and on
    // amounts outside the range.
    static bool tryParse(const QString &text, TCurrency *out);

    constexpr qint64 raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / Scale; }
    // Whole units, truncated towards zero.
    constexpr qint64 wholeUnits() const { return m_raw / Scale; }
    // The amount with exactly `decimals` (0..4) digits after the point,
    // rounded half away from zero; `point` is the decimal separator.
    QString toString(int decimals = 2, QChar point = QLatin1Char('.')) const;

    constexpr bool operator==(const TCurrency &o) const { return m_raw == o.m_raw; }
    constexpr bool operator!=(const TCurrency &o) const { return m_raw != o.m_raw; }
    constexpr bool operator<(const TCurrency &o) const { return m_raw < o.m_raw; }
    constexpr TCurrency operator+(const TCurrency &o) const { return fromRaw(m_raw + o.m_raw); }
    constexpr TCurrency operator-(const TCurrency &o) const { return fromRaw(m_raw - o.m_raw); }
    TCurrency &operator+=(const TCurrency &o)
    {
        m_raw += o.m_raw;
        return *this;
    }
    TCurrency &operator-=(const TCurrency &o)
    {
        m_raw -= o.m_raw;
        return *this;
    }

    // Converts what a QVariant holds (a TCurrency, an integer number of
    // units, a real number or a numeric text) to an amount. tryFromVariant
    // returns false for anything else and for amounts outside the range.
    static bool tryFromVariant(const QVariant &v, TCurrency *out);
    // As tryFromVariant, except that a value that is no number at all (an
    // empty or non-numeric text, an invalid variant) gives zero, while a
    // number outside the range raises EDriverError naming the value.
    static TCurrency fromVariant(const QVariant &v);

private:
    qint64 m_raw = 0;
};

Q_DECLARE_METATYPE(TCurrency)
