/*
 * Splits telephone lists typed by the user and checks whole-number tag values against inclusive
 * bounds, raising EDriverError that names the tag and the bounds.
 */
#include "FNTagValues.h"

#include "common/Gettext.h"
#include "common/untUtil.h"
#include "driver/TarvoError.h"

QStringList SplitPhones(const QString &Text)
{
    QStringList phones;
    for (const QString &part : Text.split(QLatin1Char(','))) {
        const QString phone = part.trimmed();
        if (!phone.isEmpty())
            phones << phone;
    }
    return phones;
}

qint64 CheckTagRange(int Tag, qint64 Value, qint64 Min, qint64 Max)
{
    // Both bounds are inclusive: with Min 0 and Max 255, 255 passes and 256 raises.
    if (Value < Min || Value > Max)
        throw EDriverError(_("Значение тега %1 вне допустимого диапазона (от %2 до %3)").arg(Tag).arg(Min).arg(Max));
    return Value;
}

qint64 TagValueInRange(int Tag, const QString &Text, qint64 Min, qint64 Max)
{
    return CheckTagRange(Tag, StrToInt64(Text), Min, Max);
}
