#pragma once
// The FN's own operations: the calculation-state report, the closing of the
// fiscal mode, the debug FN's reset, cancelling the FN document begun, the
// counters' sync, and the sizes of the current documents of both exchanges
// (the first document the OFD has not acknowledged, the first notification
// of sale the marking system has not). Each asks the books
// (EmuFNMakeDocument) to form its document.

#include "EmuCall.h"

void RegisterEmuFNService(TEmuMethodTable &table);
