/*
 * Keeps the virtual printer's busy time in two device keys. Take moves the end of printing forward
 * by lines/Speed seconds for each batch, and MsLeft reports how much of that time is still to
 * come. Both read Speed from the PrintSpeed setting, where 0 turns all the timing off.
 */
#include "EmuPrinter.h"

#include "EmuCall.h"
#include "EmuSettings.h"

#include <QDateTime>

#include <algorithm>

namespace {

const char *const kBusyUntil = "printer.busyUntil";
const char *const kBusyCommand = "printer.busyCommand";

qint64 now() { return QDateTime::currentMSecsSinceEpoch(); }

} // namespace

namespace EmuPrinter {

int Speed(const TEmuDevice &device)
{
    // A negative setting counts as 0, so it also prints at once.
    return std::max(0, EmuSettingValue(device, QLatin1String(EmuSetting::PrintSpeed)).toInt());
}

qint64 MsLeft(const TEmuDevice &device)
{
    if (Speed(device) == 0)
        return 0;
    return std::max<qint64>(0, device.int64Value(QLatin1String(kBusyUntil)) - now());
}

int Take(TEmuDevice &device, int lines)
{
    const int speed = Speed(device);
    if (speed == 0 || lines <= 0)
        return EmuCode::Ok;
    const qint64 token = qint64(EmuCommandToken());
    const qint64 until = device.int64Value(QLatin1String(kBusyUntil));
    const qint64 start = now();
    // Only the command that started the busy period may keep printing; a token of 0 is never
    // refused.
    if (until > start && token != 0 && device.int64Value(QLatin1String(kBusyCommand)) != token)
        return EmuCode::PrinterBusy;
    // New work queues after whatever is still unprinted: with speed 4, 2 lines and 300 ms left,
    // the end becomes now + 300 + 500 ms.
    device.setValue(QLatin1String(kBusyUntil), std::max(start, until) + qint64(lines) * 1000 / speed);
    device.setValue(QLatin1String(kBusyCommand), token);
    return EmuCode::Ok;
}

} // namespace EmuPrinter
