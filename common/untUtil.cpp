/*
 * Conversions between texts, numbers, dates and the driver's encodings. Parsers throw EDriverError
 * naming the field or text on unreadable input, and formatters return translated placeholders for
 * empty values. GetSumm and StrToCurr both end in TCurrency::tryFromDouble; GetSumm rounds to
 * hundredths through ExRound first.
 */
#include "untUtil.h"

#include "Gettext.h"
#include "driver/TarvoError.h"

#include <QLocale>

#include <cmath>

QString StrToHex(const QByteArray &S, bool AddSpaces)
{
    static const char digits[] = "0123456789ABCDEF";
    QString text;
    text.reserve(S.size() * 3);
    for (const char c : S) {
        const auto b = quint8(c);
        text += QLatin1Char(digits[b >> 4]);
        text += QLatin1Char(digits[b & 0x0F]);
        if (AddSpaces)
            text += QLatin1Char(' ');
    }
    return text;
}

QString BoolToYesNo(bool Flag) { return Flag ? _("[да]") : _("[нет]"); }

QString GetBitStr(qint64 Value, int Bit) { return BoolToYesNo(TestBit(Value, Bit)); }

QString GetINN(const QString &Value) { return Value.isEmpty() ? _("не задан") : Value; }

QString GetRNM(const QString &Value) { return Value.isEmpty() ? _("не задан") : Value; }

QString GetSerialNumber(const QString &Value) { return Value.isEmpty() ? _("не введен") : Value; }

namespace {
const double MaxAmount = 10995116277.0;

QString fieldMessage(const QString &separator, const QString &fieldName)
{
    return _("Некорректное значение в поле") + separator + QLatin1Char('"') + fieldName + QLatin1Char('"');
}
} // namespace

TCurrency GetSumm(const QString &Text, const QString &FieldName)
{
    QString s = Text;
    // Both comma and point serve as the decimal mark, and spaces used as thousand groups are
    // dropped: "1 234,5" becomes "1234.5".
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    s.remove(QLatin1Char(' '));
    // QString::toDouble always reads "." as the decimal separator, whatever
    // the locale, so nothing needs restoring afterwards.
    bool ok = false;
    const double value = s.toDouble(&ok);
    // Infinity, NaN and amounts the currency type cannot hold are failures
    // of the conversion like any unreadable text.
    TCurrency amount;
    if (!ok || !std::isfinite(value) || value > MaxAmount || !TCurrency::tryFromDouble(ExRound(0.01, value), &amount))
        throw EDriverError(fieldMessage(QStringLiteral("\n"), FieldName));
    return amount;
}

void CheckIntStr(const QString &Text, const QString &FieldName)
{
    if (Text.size() > 1024)
        throw EDriverError(fieldMessage(QStringLiteral(" "), FieldName));
}

double ExRound(double Step, double Value)
{
    // A zero, negative or NaN step leaves the value unrounded.
    if (!(Step > 0))
        return Value;
    const double shift = Value < 0 ? -0.00001 : 0.00001;
    // The small shift absorbs binary error, and a fraction of a step above 0.49999 rounds away
    // from zero. E.g. step 0.01 and value 2.345: h = trunc(234.501) = 234, |234.5 - 234| >
    // 0.49999, so l = 1 and the result is 2.35; -2.345 gives -2.35.
    const double h = std::trunc((Value + shift) / Step);
    const double l = std::fabs(Value / Step - h) > 0.49999 ? 1 : 0;
    return Value < 0 ? (h - l) * Step : (h + l) * Step;
}

qint64 DateTimeToUnix(const QDateTime &DT)
{
    // The wall-clock reading is taken as UTC whatever the input's time spec, and UnixToDateTime
    // reverses this.
    const qint64 ms = QDateTime(DT.date(), DT.time(), Qt::UTC).toMSecsSinceEpoch();
    return std::llround(double(ms) / 1000.0);
}

QDateTime UnixToDateTime(qint64 Seconds)
{
    const QDateTime utc = QDateTime::fromSecsSinceEpoch(Seconds, Qt::UTC);
    // The UTC reading is relabelled as local time without shifting it.
    return QDateTime(utc.date(), utc.time(), Qt::LocalTime);
}

// The code's high nibble becomes the port's top four bits and its low nibble the lowest four, with
// 0x30 between them: code 0x15 gives 0x1035 = 4149.
int DecodeTCPPort(int Code) { return ((Code & 0xF0) << 8) | 0x30 | (Code & 0x0F); }

// Only the top and bottom nibbles are kept, so 4149 encodes back to 0x15.
int EncodeTCPPort(int Port) { return (((Port & 0xF000) >> 12) << 4) | (Port & 0x0F); }

namespace {
[[noreturn]] void NotAnInteger(const QString &Text)
{
    throw EDriverError(QStringLiteral("'%1' is not a valid integer value").arg(Text));
}
} // namespace

int StrToInt(const QString &Text)
{
    bool ok = false;
    const int value = Text.toInt(&ok, 10);
    if (!ok)
        NotAnInteger(Text);
    return value;
}

qint64 StrToInt64(const QString &Text)
{
    bool ok = false;
    const qint64 value = Text.toLongLong(&ok, 10);
    if (!ok)
        NotAnInteger(Text);
    return value;
}

namespace {
[[noreturn]] void NotAFloat(const QString &Text)
{
    throw EDriverError(QStringLiteral("'%1' is not a valid floating point value").arg(Text));
}
} // namespace

double StrToFloat(const QString &Text)
{
    QLocale locale;
    // Group separators are refused, so "1,234" in a locale that writes a point fails instead of
    // reading as 1234.
    locale.setNumberOptions(locale.numberOptions() | QLocale::RejectGroupSeparator);
    bool ok = false;
    double value = locale.toDouble(Text.trimmed(), &ok);
    // A point reads as the decimal separator in a locale that writes a
    // comma, as amounts do: values saved or typed with a point stay valid
    // when the interface language changes the locale.
    if (!ok && locale.decimalPoint() != QLatin1String(".")) {
        QLocale c = QLocale::c();
        c.setNumberOptions(c.numberOptions() | QLocale::RejectGroupSeparator);
        value = c.toDouble(Text.trimmed(), &ok);
    }
    if (!ok || !std::isfinite(value))
        NotAFloat(Text);
    return value;
}

TCurrency StrToCurr(const QString &Text)
{
    TCurrency amount;
    if (!TCurrency::tryFromDouble(StrToFloat(Text), &amount))
        NotAFloat(Text);
    return amount;
}
