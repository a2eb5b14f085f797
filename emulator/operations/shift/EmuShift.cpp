#include "EmuShift.h"

#include "EmuFN.h"
#include "EmuFNArchive.h"
#include "EmuPrinting.h"
#include "EmuRegisters.h"
#include "EmuReports.h"
#include "EmuState.h"
#include "EmuTableValues.h"
#include "EmuTape.h"

namespace {

constexpr int kDateNotConfirmed = 0xC0;
constexpr int kReportFont = 1;

int receiptsOfShift(TEmuCall &call, int shift, int *count)
{
    return EmuFNArchiveShiftReceipts(call.dev, EmuFNSerial(call.dev), shift, count) ? EmuCode::Ok
                                                                                    : EmuCode::DatabaseError;
}

// The cashier named in the FN table, for the shift reports.
QByteArray cashierTag(const TEmuDevice &dev)
{
    const QString cashier = EmuTableStr(dev, EmuTableNo::FN, 1, EmuFnField::Cashier).trimmed();
    return cashier.isEmpty() ? QByteArray() : EmuFNTlvString(1021, cashier);
}

// A model without FN only prints its report.
int printPlainReport(TEmuDevice &dev, const QString &title, int shift)
{
    const QString text = title + QLatin1Char('\n') + QStringLiteral("Номер смены: %1").arg(shift);
    if (const int code = EmuPrintText(dev, text, kReportFont, true))
        return code;
    dev.setValue(EmuKey::DocumentNumber, dev.intValue(EmuKey::DocumentNumber) + 1);
    EmuSyncDocumentCounter(dev);
    return EmuTapeCut(dev);
}

int checkCanOpen(TEmuCall &call, bool withFN)
{
    const TEmuDevice &dev = call.dev;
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
        if (open != EmuFNOpenDoc::None && open != EmuFNOpenDoc::CloseShift)
            return EmuCode::FnBadState;
    }
    return EmuCode::Ok;
}

int makeOpeningDocument(TEmuCall &call, int shift)
{
    QByteArray body;
    QVariantMap fields;
    if (!EmuFNOwnerData(call.dev, &body, &fields))
        return EmuCode::DatabaseError;
    body += cashierTag(call.dev) + EmuFNTlvUInt32(1038, quint32(shift));
    fields.insert(QStringLiteral("SessionNumber"), shift);
    return EmuFNMakeDocument(call, EmuFNDocType::OpenShift, fields, body);
}

int openSession(TEmuCall &call)
{
    TEmuDevice &dev = call.dev;
    const bool withFN = EmuFNModelHasFN(dev);
    if (const int code = checkCanOpen(call, withFN))
        return code;
    const int shift = dev.intValue(EmuKey::ShiftNumber) + 1;
    const QVariant openedBefore = dev.value(EmuKey::ShiftOpenedAt);
    dev.setValue(EmuKey::ShiftOpen, true);
    dev.setValue(EmuKey::ShiftOpenedAt, EmuDeviceNow(dev));
    dev.setValue(EmuKey::ShiftNumber, shift);
    const int code = withFN ? makeOpeningDocument(call, shift)
                            : printPlainReport(dev, EmuFNDocumentTitle(EmuFNDocType::OpenShift), shift);
    if (code != EmuCode::Ok) {
        // No report, no shift: the device stays as it was.
        dev.setValue(EmuKey::ShiftOpen, false);
        dev.setValue(EmuKey::ShiftOpenedAt, openedBefore);
        dev.setValue(EmuKey::ShiftNumber, shift - 1);
    }
    return code;
}

int closeSession(TEmuCall &call)
{
    TEmuDevice &dev = call.dev;
    const bool withFN = EmuFNModelHasFN(dev);
    if (const int code = checkCanClose(call, withFN))
        return code;
    const int shift = dev.intValue(EmuKey::ShiftNumber);
    if (const int code = EmuReportsShiftTotals(dev)) // the shift's totals, before they are cleared
        return code;
    if (!withFN) {
        const int code = printPlainReport(dev, EmuFNDocumentTitle(EmuFNDocType::CloseShift), shift);
        if (code == EmuCode::Ok) {
            dev.setValue(EmuKey::ShiftOpen, false);
            EmuClearShiftRegisters(dev);
            EmuReportsShiftClosed(dev);
        }
        return code;
    }
    int receipts = 0;
    TEmuFNUnconfirmed u;
    if (const int code = receiptsOfShift(call, shift, &receipts))
        return code;
    QByteArray body;
    QVariantMap fields;
    if (!EmuFNArchiveUnconfirmed(dev, EmuFNSerial(dev), &u) || !EmuFNOwnerData(dev, &body, &fields))
        return EmuCode::DatabaseError;
    body += cashierTag(dev) + EmuFNTlvUInt32(1038, quint32(shift)) + EmuFNTlvUInt32(1118, quint32(receipts)) +
            EmuFNTlvUInt32(1097, quint32(u.count));
    if (u.count > 0)
        body += EmuFNTlvTime(1098, u.firstMade);
    fields.insert(QStringLiteral("SessionNumber"), shift);
    if (const int code = EmuFNMakeDocument(call, EmuFNDocType::CloseShift, fields, body))
        return code;
    dev.setValue(EmuKey::ShiftOpen, false);
    EmuClearShiftRegisters(dev); // the report with cleaning clears the shift's totals
    EmuReportsShiftClosed(dev);
    return EmuCode::Ok;
}

int beginOpenSession(TEmuCall &call)
{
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
    if (EmuFNPhaseOf(call.dev) == EmuFNPhase::Ready)
        return EmuCode::FnBadState;
    const int shift = call.dev.intValue(EmuKey::ShiftNumber);
    int receipts = 0;
    if (const int code = receiptsOfShift(call, shift, &receipts))
        return code;
    call.set(TarvoMember::SessionNumber, shift);
    call.set(TarvoMember::FNSessionState, call.dev.boolValue(EmuKey::ShiftOpen) ? 1 : 0);
    call.set(TarvoMember::ReceiptNumber, receipts);
    return EmuCode::Ok;
}

} // namespace

void RegisterEmuShift(TEmuMethodTable &table)
{
    table.add(TarvoMember::OpenSession, &openSession, EmuWrites, 0xE0);
    table.add(TarvoMember::PrintReportWithCleaning, &closeSession, EmuWrites, 0x41);
    table.add(TarvoMember::FNBeginOpenSession, &EmuFNCommand<0x20, &beginOpenSession>);
    table.add(TarvoMember::FNBeginCloseSession, &EmuFNCommand<0x21, &beginCloseSession>);
    table.add(TarvoMember::FNGetCurrentSessionParams, &EmuFNCommand<0x22, &getCurrentSessionParams>, EmuReadOnly);
}
