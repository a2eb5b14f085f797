#pragma once
// The driver's Currency type: an exact amount held as the value times 10000
// in a signed 64-bit integer, as the driver exchanges it.

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <cstdint>

class TCurrency
{
public:
    static constexpr qint64 Scale = 10000;

    constexpr TCurrency() = default;
    static constexpr TCurrency fromRaw(qint64 raw) { TCurrency c; c.m_raw = raw; return c; }
    static TCurrency fromDouble(double value);
    // Parses "12.34", "-0,5", "100"; up to four decimals are kept, more are
    // rounded half away from zero. Returns false on anything else.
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
    TCurrency &operator+=(const TCurrency &o) { m_raw += o.m_raw; return *this; }
    TCurrency &operator-=(const TCurrency &o) { m_raw -= o.m_raw; return *this; }

    // Converts whatever a QVariant holds (a TCurrency, a number or a numeric
    // text) to an amount; an unusable value gives zero.
    static TCurrency fromVariant(const QVariant &v);

private:
    qint64 m_raw = 0;
};

Q_DECLARE_METATYPE(TCurrency)
