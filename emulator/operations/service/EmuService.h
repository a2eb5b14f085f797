#pragma once
// Service area: programming and service commands of the device.
//
// - SetSerialNumber: the factory number (SerialNumber, 1 to 20 digits) can
//   be written once, while the device has never been registered; it goes
//   into the setting SerialNumber. A second write answers 9Bh, a registered
//   device 73h, a number that is not 1-20 digits 33h.
// - SetPointPosition: two decimals in prices (PointPosition) or none; not
//   with a shift open (61h).
// - SetSCPassword: the service-centre password (state key, default 0)
//   changes to NewSCPassword (0-99999999) when SCPassword matches (else 4Fh).
// - ResetSummary ("общее гашение"): every register back to 0 except the
//   non-clearable totals and the 32-bit counters; needs the shift closed.
// - ResetSettings ("технологическое обнуление"): the registers as above, the
//   tables back to their defaults, the decimal point, the drawer, a date
//   waiting for confirmation and the service-centre password forgotten; the
//   factory number, the clock, the FN and its archive stay. Needs the shift
//   closed and no receipt open.
// - InitEEPROM: what ResetSettings does, on the model with an SKNO unit (7)
//   only; other models answer 37h.
// - RebootKKT: the device restarts: what ResetECR does first (an open
//   receipt cancelled as CancelCheck cancels it, the printer's sub-mode
//   left, a dump stream ended), the drawer closed, and the link drops. For the setting RebootMs
//   (default 1500 ms) the device answers nothing (driver objects get "Нет
//   связи" after their time-out), then every command reconnects as usual.
// - OpenDrawer: DrawerNumber 0 or 1 (else 33h); the drawer reports open
//   (ECRFlags bit 11, IsDrawerOpen) until it is pushed shut, which the
//   virtual device does after the setting DrawerOpenSecs (default 5; 0 keeps
//   it open until the next reset).

#include "EmuCall.h"

namespace EmuService {
inline const char *const SerialProgrammed = "ecr.serialProgrammed"; // bool, false
inline const char *const SCPassword = "service.scPassword";         // int, 0
inline const char *const RestartUntil = "ecr.restartUntil";         // QDateTime (UTC) while restarting
inline const char *const DrawerOpenedAt = "drawer.openedAt";        // QDateTime (UTC) of the last opening

// Whether the device is restarting (answers nothing).
bool Restarting(const TEmuDevice &device);
// Whether the cash drawer is open now.
bool DrawerOpen(const TEmuDevice &device);
// Everything ResetSettings brings back to the defaults.
void ResetToDefaults(TEmuDevice &device);
} // namespace EmuService

void RegisterEmuService(TEmuMethodTable &table);
