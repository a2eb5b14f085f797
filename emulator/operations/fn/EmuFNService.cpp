#include "EmuFNService.h"

#include "EmuFN.h"
#include "EmuFNArchive.h"
#include "EmuLedger.h"
#include "EmuMarkingNotifications.h"
#include "EmuState.h"
#include "EmuTags.h"

namespace {

QString key(const char *name) { return QString::fromLatin1(name); }

// The current document for the OFD is the first one it has not acknowledged;
// an FN not registered yet has none to send. The current notification of
// sale is the first one the marking system has not acknowledged (FFD 1.2
// only; 0 when none is kept).
int getDocumentSize(TEmuCall &call)
{
    if (EmuFNPhaseOf(call.dev) == EmuFNPhase::Ready)
        return EmuCode::FnBadState;
    TEmuFNUnconfirmed u;
    if (const int code = EmuFNUnconfirmedOf(call.dev, &u))
        return code;
    const bool marking = EmuFNFfdVersion(call.dev) >= 4;
    call.set(TarvoMember::DocumentSize, u.firstSize);
    call.set(TarvoMember::NotificationSize, marking ? EmuMarking::CurrentNotificationSize(call.dev) : 0);
    return EmuCode::Ok;
}

// Rebuilds the device's non-clearable registers and its receipt counter from
// the FN's counters (after another FN was fitted they follow the new one).
// The FN has counters only in fiscal mode, and the device syncs them only
// between shifts.
int countersSync(TEmuCall &call)
{
    if (EmuFNPhaseOf(call.dev) != EmuFNPhase::Fiscal)
        return EmuCode::FnBadState;
    if (call.dev.boolValue(EmuKey::ReceiptOpen))
        return EmuCode::ReceiptOpenWrongCommand;
    if (call.dev.boolValue(EmuKey::ShiftOpen))
        return EmuCode::ShiftOpenWrongCommand;
    EmuLedgerSyncWithFN(call.dev);
    return EmuCode::Ok;
}

// --- Calculation-state report ---------------------------------------------

int beginCalculationStateReport(TEmuCall &call)
{
    return EmuFNBeginDocument(call, EmuFNPhase::Fiscal, EmuFNOpenDoc::CalculationState);
}

int buildCalculationStateReport(TEmuCall &call)
{
    TEmuDevice &dev = call.dev;
    if (const int code = EmuFNBeginDocument(call, EmuFNPhase::Fiscal, EmuFNOpenDoc::CalculationState))
        return code;
    TEmuFNUnconfirmed u;
    if (const int code = EmuFNUnconfirmedOf(call.dev, &u))
        return code;
    QByteArray body;
    QVariantMap fields;
    if (!EmuFNOwnerData(dev, &body, &fields))
        return EmuCode::DatabaseError;
    body += EmuFNTlvUInt32(1097, quint32(u.count));
    if (u.count > 0)
        body += EmuFNTlvTime(1098, u.firstMade);
    fields.insert(QStringLiteral("DocumentCount"), u.count);
    fields.insert(QStringLiteral("Date2"), u.firstMade.date());
    fields.insert(QStringLiteral("Time2"), u.firstMade.time());
    if (const int code = EmuFNMakeDocument(call, EmuFNDocType::CalculationState, fields, body))
        return code;
    call.set(TarvoMember::DocumentCount, u.count);
    call.set(TarvoMember::Date, u.firstMade.date());
    call.set(TarvoMember::Time, u.firstMade.time());
    return EmuCode::Ok;
}

// --- Closing the fiscal mode -----------------------------------------------

int beginCloseFiscalMode(TEmuCall &call)
{
    if (call.dev.boolValue(EmuKey::ShiftOpen))
        return EmuCode::ShiftOpenWrongCommand;
    return EmuFNBeginDocument(call, EmuFNPhase::Fiscal, EmuFNOpenDoc::CloseFiscalMode);
}

int closeFiscalMode(TEmuCall &call)
{
    TEmuDevice &dev = call.dev;
    if (const int code = beginCloseFiscalMode(call))
        return code;
    QByteArray body;
    QVariantMap fields;
    if (!EmuFNOwnerData(dev, &body, &fields))
        return EmuCode::DatabaseError;
    if (const int code = EmuFNMakeDocument(call, EmuFNDocType::CloseFiscalMode, fields, body))
        return code;
    dev.setValue(key(EmuFNKey::Phase), EmuFNPhase::Closed);
    dev.setValue(key(EmuFNKey::OsuActive), false);
    return EmuCode::Ok;
}

// --- Service commands -------------------------------------------------------

// A debug FN goes back to its factory state: archive, counters and phase;
// the shift it held is gone with it. A serial FN has no such command.
int resetState(TEmuCall &call)
{
    TEmuDevice &dev = call.dev;
    if (dev.intValue(key(EmuFNKey::SoftType)) != 0)
        return EmuCode::FnUnknownCommand;
    if (call.i(TarvoMember::RequestType) != 0)
        return EmuCode::FnBadParameter;
    if (dev.boolValue(EmuKey::ReceiptOpen))
        return EmuCode::ReceiptOpenWrongCommand;
    if (!EmuFNFactoryState(dev, EmuFNSerial(dev)))
        return EmuCode::DatabaseError;
    dev.setValue(EmuKey::ShiftNumber, 0);
    return EmuCode::Ok;
}

// Cancels the FN document begun and not made. An open receipt is the
// device's to cancel (CancelCheck, ResetECR), not the FN's.
int cancelDocument(TEmuCall &call)
{
    if (call.dev.boolValue(EmuKey::ReceiptOpen))
        return EmuCode::ReceiptOpenWrongCommand;
    if (EmuFNOpenDocument(call.dev) == EmuFNOpenDoc::None)
        return EmuCode::FnBadState;
    EmuFNSetOpenDocument(call.dev, EmuFNOpenDoc::None);
    EmuClearDocumentTags(call.dev);
    return EmuCode::Ok;
}

} // namespace

void RegisterEmuFNService(TEmuMethodTable &table)
{
    table.add(TarvoMember::FNGetDocumentSize, &EmuFNCommand<0x06, &getDocumentSize>, EmuReadOnly);
    table.add(TarvoMember::FNCountersSync, &EmuFNCommand<0x09, &countersSync>);
    table.add(TarvoMember::FNBeginCalculationStateReport, &EmuFNCommand<0x13, &beginCalculationStateReport>);
    table.add(TarvoMember::FNBuildCalculationStateReport, &EmuFNCommand<0x14, &buildCalculationStateReport>);
    table.add(TarvoMember::FNBeginCloseFiscalMode, &EmuFNCommand<0x15, &beginCloseFiscalMode>);
    table.add(TarvoMember::FNCloseFiscalMode, &EmuFNCommand<0x16, &closeFiscalMode>);
    table.add(TarvoMember::FNResetState, &EmuFNCommand<0x17, &resetState>);
    table.add(TarvoMember::FNCancelDocument, &EmuFNCommand<0x18, &cancelDocument>);
}
