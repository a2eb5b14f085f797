#pragma once
// The device's state as the areas see it: the state keys (EmuKeys.h), the
// printer's sub-modes, the device clock and the shift's age. No reporting
// here: the status area (EmuStatus) turns the state into modes and flags.

#include "EmuDevice.h"
#include "EmuKeys.h"

#include <QDateTime>

// Sub-modes of the printer (ECRAdvancedMode), as stored in
// EmuKey::PrinterAdvancedMode.
namespace EmuAdvancedMode {
constexpr int PaperPresent = 0;
constexpr int PaperOutPassive = 1;
constexpr int PaperOutActive = 2;
constexpr int AfterPaperOut = 3;
constexpr int PrintingReport = 4;
constexpr int Printing = 5;
} // namespace EmuAdvancedMode

// The device clock: the computer's clock plus the stored offset, to whole
// seconds. Setting it stores the new offset.
QDateTime EmuDeviceNow(const TEmuDevice &device);
void EmuSetDeviceNow(TEmuDevice &device, const QDateTime &now);

// Whether the open shift has lasted more than 24 hours by the device clock.
bool EmuShiftExpired(const TEmuDevice &device);
