/*
 * Opens and closes the shift and reports its parameters, with the same handlers bound to the plain
 * commands and, wrapped by EmuFNCommand, to the FN ones. checkCanOpen and checkCanClose decide in
 * a fixed order which refusal applies before the ledger does the opening or closing. Closing takes
 * three steps: the reports area prints or keeps the totals, the ledger closes the shift, then the
 * reports area counts the closed shift and clears its statistics. The FN begin commands only mark
 * which FN document is open, which a later opening or closing must match.
 */
#include "EmuShift.h"

#include "EmuFN.h"
#include "EmuFNArchive.h"
#include "EmuLedger.h"
#include "EmuPrinting.h"
#include "EmuRegisters.h"
#include "EmuReports.h"
#include "EmuState.h"
#include "EmuTableValues.h"
#include "EmuTape.h"

namespace {

// The answer to an opening while the date waits for confirmation.
constexpr int kDateNotConfirmed = 0xC0;

int checkCanOpen(TEmuCall &call, bool withFN)
{
    const TEmuDevice &dev = call.dev;
    // On a model with an FN, an unavailable or non-fiscal FN is reported before the shift state.
    if (withFN) {
        if (const int code = EmuFNAvailable(call))
            return code;
        if (EmuFNPhaseOf(dev) != EmuFNPhase::Fiscal)
            return EmuCode::FnBadState;
    }
    if (dev.boolValue(EmuKey::ShiftOpen))
        return EmuCode::ShiftOpenWrongCommand;
    if (dev.boolValue(EmuKey::DateConfirmPending))
        return kDateNotConfirmed;
    if (withFN) {
        const int open = EmuFNOpenDocument(dev);
        // An FN document already begun is allowed only when it is the shift opening begun by
        // FNBeginOpenSession.
        if (open != EmuFNOpenDoc::None && open != EmuFNOpenDoc::OpenShift)
            return EmuCode::FnBadState;
    }
    return EmuCode::Ok;
}

int checkCanClose(TEmuCall &call, bool withFN)
{
    const TEmuDevice &dev = call.dev;
    if (withFN) {
        if (const int code = EmuFNAvailable(call))
            return code;
    }
    if (!dev.boolValue(EmuKey::ShiftOpen))
        return EmuCode::ShiftClosedWrongCommand;
    if (dev.boolValue(EmuKey::ReceiptOpen))
        return EmuCode::ReceiptOpenWrongCommand;
    if (withFN) {
        const int open = EmuFNOpenDocument(dev);
        // Likewise only a shift closing begun by FNBeginCloseSession may be open.
        if (open != EmuFNOpenDoc::None && open != EmuFNOpenDoc::CloseShift)
            return EmuCode::FnBadState;
    }
    return EmuCode::Ok;
}

int openSession(TEmuCall &call)
{
    if (const int code = checkCanOpen(call, EmuFNModelHasFN(call.dev)))
        return code;
    return EmuLedgerOpenShift(call);
}

// The shift's totals are printed (or kept for the buffer) before the
// closing report clears them; once closed the shift counts as closed.
int closeSession(TEmuCall &call)
{
    TEmuDevice &dev = call.dev;
    if (const int code = checkCanClose(call, EmuFNModelHasFN(dev)))
        return code;
    // The totals come before the ledger's closing; if they fail, the shift is left open and the
    // ledger is not called.
    if (const int code = EmuReportsShiftTotals(dev))
        return code;
    if (const int code = EmuLedgerCloseShift(call))
        return code;
    EmuReportsShiftClosed(dev);
    return EmuCode::Ok;
}

int beginOpenSession(TEmuCall &call)
{
    // The FN checks run here on every model, not only on those with an FN.
    if (const int code = checkCanOpen(call, true))
        return code;
    EmuFNSetOpenDocument(call.dev, EmuFNOpenDoc::OpenShift);
    return EmuCode::Ok;
}

int beginCloseSession(TEmuCall &call)
{
    if (const int code = checkCanClose(call, true))
        return code;
    EmuFNSetOpenDocument(call.dev, EmuFNOpenDoc::CloseShift);
    return EmuCode::Ok;
}

// The shift's number and state; the receipt number is that of the last
// receipt of the shift (0 before the first). An FN not registered yet has
// had no shift.
int getCurrentSessionParams(TEmuCall &call)
{
    // An FN still in the Ready phase answers FnBadState.
    if (EmuFNPhaseOf(call.dev) == EmuFNPhase::Ready)
        return EmuCode::FnBadState;
    call.set(TarvoMember::SessionNumber, call.dev.intValue(EmuKey::ShiftNumber));
    call.set(TarvoMember::FNSessionState, call.dev.boolValue(EmuKey::ShiftOpen) ? 1 : 0);
    call.set(TarvoMember::ReceiptNumber, EmuLedgerShiftReceipts(call.dev));
    return EmuCode::Ok;
}

} // namespace

int EmuShiftOpenForReceipt(TEmuCall &call)
{
    // An open shift is left as it is, without a second opening document.
    if (call.dev.boolValue(EmuKey::ShiftOpen))
        return EmuCode::Ok;
    return openSession(call);
}

void RegisterEmuShift(TEmuMethodTable &table)
{
    table.add(TarvoMember::OpenSession, &openSession, EmuWrites, 0xE0);
    table.add(TarvoMember::PrintReportWithCleaning, &closeSession, EmuWrites, 0x41);
    table.add(TarvoMember::FNBeginOpenSession, &EmuFNCommand<0x20, &beginOpenSession>);
    table.add(TarvoMember::FNBeginCloseSession, &EmuFNCommand<0x21, &beginCloseSession>);
    table.add(TarvoMember::FNGetCurrentSessionParams, &EmuFNCommand<0x22, &getCurrentSessionParams>, EmuReadOnly);
}
