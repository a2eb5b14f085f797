#pragma once
// Shift area: opening and closing the shift (OpenSession, FNBeginOpenSession,
// FNBeginCloseSession, PrintReportWithCleaning) and the current shift's
// parameters (FNGetCurrentSessionParams).
//
// The shift state lives in the status area's keys (EmuStatus.h):
// "shift.open", "shift.openedAt" and "shift.number"; the ledger (EmuLedger)
// opens and closes it with its documents and counts its receipts.
//
// On a model with an FN, opening needs the FN in fiscal mode, and each
// opening and closing is an FN document (opening / closing report) printed
// on the tape. A model without FN opens and closes its shift with a printed
// report only. Opening an open shift answers 61h, closing a closed one 62h,
// closing with a receipt open 4Ah, opening while the device waits for its
// date to be confirmed C0h.

#include "EmuCall.h"

// A closed shift is opened by the first receipt: opens it, with its
// opening document, when it is closed and may open (else the code that
// refuses the opening); 0 when it is open already.
int EmuShiftOpenForReceipt(TEmuCall &call);

void RegisterEmuShift(TEmuMethodTable &table);
