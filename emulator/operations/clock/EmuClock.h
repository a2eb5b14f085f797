#pragma once
// Clock area: the device's date and time (SetDate, ConfirmDate, SetTime).
//
// The device clock runs as the computer's clock plus an offset kept in the
// device memory (EmuKey::ClockOffset, EmuDeviceNow), so it keeps its time
// across restarts of the programs. A new date takes two commands: SetDate
// keeps the date and puts the device into mode 6 ("Ожидание подтверждения
// ввода даты"), ConfirmDate with the same date applies it (the time of day
// stays). SetTime changes the time of day at once.
//
// Refusals (each with the reason after the code's text):
// - a date outside 2000-2099 (the device keeps two year digits): 33h;
// - a date before the last fiscal document of the FN: 33h;
// - SetDate or SetTime with a shift open: 61h;
// - ConfirmDate with no date waiting: 73h; with another date: 7Ch.

#include "EmuCall.h"

#include <QDate>

namespace EmuClock {
// The date SetDate left for confirmation (state key, QDate).
inline const char *const PendingDate = "clock.pendingDate";

// 0 when the device takes `date` as its new date, else the code; *reason
// says why.
int CheckDate(TEmuDevice &device, const QDate &date, QString *reason);
} // namespace EmuClock

void RegisterEmuClock(TEmuMethodTable &table);
