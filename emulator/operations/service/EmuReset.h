#pragma once
// Reset area: ResetECR, the driver's way of bringing the device back to a
// state in which it takes commands.
//
// The device cancels an open receipt (with the FN document begun for it and
// the tags collected for it) and leaves any printer sub-mode (printing, or
// the states after the paper ran out), so the sub-mode follows the paper
// sensor again. The shift, the date confirmation, the registers and the
// tables stay as they are.

#include "EmuCall.h"

void RegisterEmuReset(TEmuMethodTable &table);
