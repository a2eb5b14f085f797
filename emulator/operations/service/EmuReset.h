#pragma once
// Reset area: ResetECR, the driver's way of bringing the device back to a
// state in which it takes commands.
//
// The device cancels an open receipt as CancelCheck does (counted as
// cancelled, with the FN document begun for it and the tags collected for
// it), leaves any printer sub-mode (printing, or the states after the paper
// ran out), so the sub-mode follows the paper sensor again, and ends a dump
// stream (the data output mode). The shift, the date confirmation, the
// registers and the tables stay as they are. A restart (RebootKKT,
// EmuService) does the same first.

#include "EmuCall.h"

namespace EmuReset {
// What every reset and restart does to the device's state: the open receipt
// cancelled, the printer's sub-mode left, and the restart counted
// (EmuKey::Restarts), which ends a dump stream.
void Reset(TEmuDevice &device);
} // namespace EmuReset

void RegisterEmuReset(TEmuMethodTable &table);
