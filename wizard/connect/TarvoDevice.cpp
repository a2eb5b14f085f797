/*
 * Turns a non-zero driver result into an EDriverError that carries the code and the driver's
 * description.
 */
#include "TarvoDevice.h"

#include "driver/TarvoError.h"

void TTarvoDevice::Check(int ResultCode)
{
    if (ResultCode != 0)
        throw EDriverError(QStringLiteral("%1, %2").arg(QString::number(ResultCode), ResultCodeDescription()));
}
