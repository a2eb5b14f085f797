/*
 * Derives the device clock from the computer's clock plus a stored offset in seconds, and judges
 * the open shift's age by that clock.
 */
#include "EmuState.h"

namespace {

constexpr int kDayInSeconds = 24 * 60 * 60;

} // namespace

QDateTime EmuDeviceNow(const TEmuDevice &device)
{
    QDateTime now = QDateTime::currentDateTime().addSecs(device.int64Value(EmuKey::ClockOffset));
    const QTime t = now.time();
    now.setTime(QTime(t.hour(), t.minute(), t.second()));
    return now;
}

void EmuSetDeviceNow(TEmuDevice &device, const QDateTime &now)
{
    device.setValue(EmuKey::ClockOffset, QDateTime::currentDateTime().secsTo(now));
}

bool EmuShiftExpired(const TEmuDevice &device)
{
    if (!device.boolValue(EmuKey::ShiftOpen))
        return false;
    const QDateTime openedAt = device.value(EmuKey::ShiftOpenedAt).toDateTime();
    // A missing or invalid opening time never counts as expired, and exactly 24 hours is not yet
    // over.
    return openedAt.isValid() && openedAt.secsTo(EmuDeviceNow(device)) > kDayInSeconds;
}
