/*
 * Turns a closed receipt, a shift opening or a shift closing into register changes and an FN
 * document. EmuLedgerReceipt books the shift and lasting registers for ordinary receipts and
 * advances the shift's receipt number. It then either only numbers a plain document (no FN) or
 * books the FN counters and builds the body from the owner's data, the cashier, tag 1042 and the
 * caller's tags. Shift documents go through makeShiftDocument, which prints a plain report on a
 * model without FN. EmuLedgerSyncWithFN realigns the device's counters with the FN's totals.
 */
#include "EmuLedger.h"

#include "EmuFN.h"
#include "EmuFNArchive.h"
#include "EmuPaper.h"
#include "EmuRegisters.h"
#include "EmuState.h"
#include "EmuTableValues.h"
#include "EmuTags.h"
#include "EmuTape.h"

namespace {

using namespace EmuRegNo;
using TB = TEmuReceiptBooking;

constexpr int kReportFont = 1;

// Converts kopecks to the currency's raw units, 100 per kopeck: 150 kopecks becomes raw 15000.
TCurrency money(qint64 kopecks) { return TCurrency::fromRaw(kopecks * 100); }

QString shiftReceiptsKey() { return QString::fromLatin1(EmuLedgerKey::ShiftReceipts); }

// Cash comes into the drawer with a sale and a purchase return, goes out
// with a purchase and a sale return.
int cashSign(int type) { return (type == 0 || type == 3) ? 1 : -1; }

qint64 nonCashOf(const TB &b)
{
    qint64 nonCash = 0;
    for (int p = 1; p < TB::PaymentTypes; ++p)
        nonCash += b.payments[p];
    return nonCash;
}

void addPair(TEmuDevice &dev, int number, qint64 sum, qint64 count)
{
    // No value is written for a zero pair, so registers a receipt did not touch are left alone.
    if (sum == 0 && count == 0)
        return;
    EmuAddCashRegister(dev, number, money(sum));
    EmuAddOperationRegister(dev, number, int(count));
}

// The shift registers of receipt type t: departments, discounts, charges,
// storno, the receipt's total, its payments and taxes.
void bookShiftRegisters(TEmuDevice &dev, const TB &b)
{
    const int t = b.type;
    for (int k = 0; k < DepartmentCount; ++k)
        addPair(dev, Department + t * DepartmentCount + k, b.department[k], b.departmentCount[k]);
    addPair(dev, DiscountByType + t, b.discount, b.discountCount);
    addPair(dev, ChargeByType + t, b.charge, b.chargeCount);
    addPair(dev, StornoByType + t, b.storno, b.stornoCount);
    // Each receipt counts once in its type's total, even when its sum is zero.
    addPair(dev, ReceiptByType + t, b.total, 1);
    // Payments by type 1..4; the extended types count with type 4. Cash is
    // what stays in the drawer: paid less the change.
    qint64 byPayment[PaymentTypeCount] = {};
    bool used[PaymentTypeCount] = {};
    for (int p = 0; p < TB::PaymentTypes; ++p) {
        // Payment indexes at or beyond the last slot all fold into that slot, so the extended
        // payment types sum with it.
        const int slot = std::min(p, PaymentTypeCount - 1);
        byPayment[slot] += b.payments[p];
        used[slot] = used[slot] || b.payments[p] != 0;
    }
    // Example: 1000 paid in cash with 200 change books 800 in the cash slot. The drawer then moves
    // by 800, up for a sale and down for a purchase.
    byPayment[0] -= b.change;
    // Only the slots some payment touched get their pair, each counted as one operation per
    // receipt.
    for (int p = 0; p < PaymentTypeCount; ++p)
        if (used[p])
            addPair(dev, Payment + t * PaymentTypeCount + p, byPayment[p], 1);
    // Tax groups up to TaxCount go to the blocks that also keep counts. A group is skipped when
    // its turnover is 0, even if its tax is not.
    for (int g = 1; g <= TaxCount; ++g) {
        if (b.turnover[g] == 0)
            continue;
        addPair(dev, TaxByType + t * TaxCount + g - 1, b.tax[g], 1);
        EmuAddCashRegister(dev, TurnoverByTax + t * TaxCount + g - 1, money(b.turnover[g]));
    }
    // The higher groups map onto the FFD 1.2 blocks counted from Ffd12FirstTaxGroup, as amounts
    // only, with no operation counts.
    for (int g = TaxCount + 1; g <= TB::TaxGroups; ++g) {
        if (b.turnover[g] == 0)
            continue;
        const int n = t * Ffd12TaxCount + g - Ffd12FirstTaxGroup;
        EmuAddCashRegister(dev, Ffd12TaxByType + n, money(b.tax[g]));
        EmuAddCashRegister(dev, Ffd12TurnoverByTax + n, money(b.turnover[g]));
    }
    if (b.change != 0)
        EmuAddCashRegister(dev, ChangeByType + t, money(b.change));
    EmuAddCashRegister(dev, CashInDrawer, money(cashSign(t) * byPayment[0]));
    // Revenue grows with sales and shrinks with sale returns. Purchases and purchase returns leave
    // it unchanged.
    if (t == 0 || t == 2)
        EmuAddCashRegister(dev, Revenue, money(t == 0 ? b.total : -b.total));
}

// The registers kept across shifts: the device's non-clearable total, the
// running totals of extended group 1 (types in the FN's order: sale, sale
// return, purchase, purchase return) and the receipt counter.
void bookLastingRegisters(TEmuDevice &dev, const TB &b)
{
    // Maps the ledger's type order (sale, purchase, sale return, purchase return) to the extended
    // group's order: a purchase goes to slot 2 and a sale return to slot 1.
    static const int exTypeIndex[ReceiptTypeCount] = {0, 2, 1, 3};
    const qint64 nonCash = nonCashOf(b);
    EmuAddCashRegister(dev, NonClearableByType + b.type, money(b.total));
    EmuAddCashRegisterEx(dev, ExByType + exTypeIndex[b.type], money(b.total));
    for (int g = 1; g <= TaxCount; ++g)
        if (b.tax[g] != 0)
            EmuAddCashRegisterEx(dev, ExTax + g - 1, money(b.tax[g]));
    // Cash here is the total less the non-cash payments, so change never enters. For example, a
    // 1500 total with 500 by card gives 1000 cash and 500 non-cash.
    EmuAddCashRegisterEx(dev, ExCash, money(b.total - nonCash));
    EmuAddCashRegisterEx(dev, ExNonCash, money(nonCash));
    EmuAddCashRegisterEx(dev, ExTotal, money(b.total));
    // Which low word holds the receipt counter depends on whether the model has an FN.
    // EmuAddOperationRegister carries into its high word.
    EmuAddOperationRegister(dev, EmuReceiptCounterLow(dev), 1);
}

// The FN's counters and non-clearable sums: an ordinary receipt split by
// payment type (each non-cash payment under its own type, the rest of the
// total as cash, so the sum stays exactly the receipt's), a correction by
// its type alone.
void bookFN(TEmuDevice &dev, const TB &b)
{
    // Corrections are counted here too, before their early return.
    EmuFNCountReceipt(dev, b.type, b.correction);
    if (b.correction) {
        EmuAddNonClearableCorrection(dev, b.type, money(b.total));
        return;
    }
    // Payment index p is FN payment type p + 1. Example: a 1500 total with payments[1] = 500 books
    // 500 under type 2 and 1000 under type 1, whatever payments[0] held.
    for (int p = 1; p < TB::PaymentTypes; ++p)
        if (b.payments[p] != 0)
            EmuAddNonClearableSum(dev, b.type, p + 1, money(b.payments[p]));
    EmuAddNonClearableSum(dev, b.type, 1, money(b.total - nonCashOf(b)));
}

int nextShiftReceipt(TEmuDevice &dev)
{
    // The value is stored at once, so the returned value is this receipt's number in the shift and
    // the next call continues from it.
    const int number = EmuLedgerShiftReceipts(dev) + 1;
    dev.setValue(shiftReceiptsKey(), number);
    return number;
}

// The cashier of the shift reports: the one named in the FN table.
QByteArray shiftCashierTag(const TEmuDevice &dev)
{
    const QString cashier = EmuTableStr(dev, EmuTableNo::FN, 1, EmuFnField::Cashier).trimmed();
    // No cashier tag is added at all when the table's name is blank.
    return cashier.isEmpty() ? QByteArray() : EmuFNTlvString(1021, cashier);
}

// A model without FN only prints its shift report, as a document of its own.
int printPlainShiftReport(TEmuDevice &dev, int type, int shift)
{
    const QString text = EmuFNDocumentTitle(type) + QLatin1Char('\n') + QStringLiteral("Номер смены: %1").arg(shift);
    // A printing error is answered before the document is counted or the paper is cut.
    if (const int code = EmuPrintText(dev, text, kReportFont, true))
        return code;
    EmuLedgerCountPlainDocument(dev, EmuLedgerNextPlainNumber(dev));
    return EmuTapeCut(dev);
}

int makeShiftDocument(TEmuCall &call, int type, const QByteArray &tail)
{
    TEmuDevice &dev = call.dev;
    // Read after EmuLedgerOpenShift has already advanced it, so an opening document carries the
    // new shift's number.
    const int shift = dev.intValue(EmuKey::ShiftNumber);
    if (!EmuFNModelHasFN(dev))
        return printPlainShiftReport(dev, type, shift);
    QByteArray body;
    QVariantMap fields;
    // The owner's tags start the body and the fields. The cashier, the shift number (1038) and the
    // caller's tail follow in that order.
    if (!EmuFNOwnerData(dev, &body, &fields))
        return EmuCode::DatabaseError;
    body += shiftCashierTag(dev) + EmuFNTlvUInt32(1038, quint32(shift)) + tail;
    fields.insert(QStringLiteral("SessionNumber"), shift);
    return EmuFNMakeDocument(call, type, fields, body);
}

} // namespace

int EmuLedgerShiftReceipts(const TEmuDevice &device) { return device.intValue(shiftReceiptsKey()); }

int EmuLedgerReceipt(TEmuCall &call, const TEmuReceiptBooking &booking, const QByteArray &body,
                     const QVariantMap &fields, int *plainNumber)
{
    TEmuDevice &dev = call.dev;
    // Types outside 0..3 would index past exTypeIndex and the per-type register blocks, so they
    // are refused before anything is booked.
    if (booking.type < 0 || booking.type >= ReceiptTypeCount)
        return EmuCode::NotSupportedInMode;
    // Corrections skip every shift, lasting and drawer register. They still take a shift receipt
    // number and the FN counts.
    if (!booking.correction) {
        bookShiftRegisters(dev, booking);
        bookLastingRegisters(dev, booking);
    }
    // Numbered before the FN check, so receipts on a model without FN also count in the shift.
    const int number = nextShiftReceipt(dev);
    if (!EmuFNModelHasFN(dev)) {
        const int plain = EmuLedgerNextPlainNumber(dev);
        EmuLedgerCountPlainDocument(dev, plain);
        if (plainNumber)
            *plainNumber = plain;
        return EmuCode::Ok;
    }
    bookFN(dev, booking);
    QByteArray doc;
    QVariantMap docFields;
    if (!EmuFNOwnerData(dev, &doc, &docFields))
        return EmuCode::DatabaseError;
    // The cashier is the call operator's name (field 2 of the operators table). Shift documents
    // instead name the FN table's cashier.
    const QString cashier = EmuTableStr(dev, EmuTableNo::Operators, call.operatorNumber(), 2).trimmed();
    if (!cashier.isEmpty())
        doc += EmuFNTlvString(1021, cashier);
    doc += EmuFNTlvUInt32(1042, quint32(number)) + body;
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        docFields.insert(it.key(), it.value());
    // The driver's ReceiptNumber is set before the document is made, and it equals tag 1042.
    call.set(TarvoMember::ReceiptNumber, number);
    return EmuFNMakeDocument(call, booking.correction ? EmuFNDocType::CorrectionReceipt : EmuFNDocType::Receipt,
                             docFields, doc);
}

int EmuLedgerOpenShift(TEmuCall &call)
{
    TEmuDevice &dev = call.dev;
    // The shift state changes before the document is made, so a failed document leaves these
    // values for the command's transaction to undo.
    dev.setValue(EmuKey::ShiftOpen, true);
    dev.setValue(EmuKey::ShiftOpenedAt, EmuDeviceNow(dev));
    dev.setValue(EmuKey::ShiftNumber, dev.intValue(EmuKey::ShiftNumber) + 1);
    // The new shift counts its receipts from 1.
    dev.setValue(shiftReceiptsKey(), 0);
    return makeShiftDocument(call, EmuFNDocType::OpenShift, QByteArray());
}

int EmuLedgerCloseShift(TEmuCall &call)
{
    TEmuDevice &dev = call.dev;
    QByteArray tail;
    if (EmuFNModelHasFN(dev)) {
        TEmuFNUnconfirmed u;
        if (!EmuFNArchiveUnconfirmed(dev, EmuFNSerial(dev), &u))
            return EmuCode::DatabaseError;
        // The closing tags are the shift's receipts (1118) and the count of documents the OFD has
        // not acknowledged (1097). The oldest unacknowledged document's date (1098) is added only
        // when there is one.
        tail = EmuFNTlvUInt32(1118, quint32(EmuLedgerShiftReceipts(dev))) + EmuFNTlvUInt32(1097, quint32(u.count));
        if (u.count > 0)
            tail += EmuFNTlvTime(1098, u.firstMade);
    }
    if (const int code = makeShiftDocument(call, EmuFNDocType::CloseShift, tail))
        return code;
    // The shift is closed and its registers cleared only after the document is made, so a failure
    // leaves the shift open with its registers intact.
    dev.setValue(EmuKey::ShiftOpen, false);
    EmuClearShiftRegisters(dev);
    return EmuCode::Ok;
}

int EmuLedgerNextPlainNumber(const TEmuDevice &device) { return device.intValue(EmuKey::DocumentNumber) + 1; }

void EmuLedgerCountPlainDocument(TEmuDevice &device, int number)
{
    device.setValue(EmuKey::DocumentNumber, number);
    // Keeps the 32-bit document pair equal to the stored document number.
    EmuSyncDocumentCounter(device);
}

void EmuLedgerSyncWithFN(TEmuDevice &device)
{
    int receipts = 0;
    for (int t = 0; t < ReceiptTypeCount; ++t) {
        // The device's non-clearable totals are overwritten with the FN's sums for each type.
        EmuSetCashRegister(device, NonClearableByType + t, EmuNonClearableTotal(device, t));
        receipts += EmuFNReceiptCount(device, t, false);
    }
    const int low = EmuReceiptCounterLow(device);
    // Adds the difference so that the 32-bit counter equals the FN's receipt count, corrections
    // excluded. A negative difference borrows from the high word: with 70005 held and 70000 in the
    // FN, it adds -5.
    EmuAddOperationRegister(device, low, receipts - EmuCounter32(device, low));
}
