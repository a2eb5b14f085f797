#pragma once
// The ledger: the one place that forms, numbers and counts the device's
// documents. Every operation that makes a document hands it here: receipts
// and corrections of both generations, shift openings and closings, and the
// non-fiscal documents (cash in and out, reports, the reports of a model
// without FN). The fiscal documents themselves are made by the FN
// (EmuFNMakeDocument), which the ledger calls; everything a document counts
// is changed here, inside the command's memory transaction, so the books
// never disagree: a command refused after the ledger counted rolls back
// with everything it changed.
//
// What is counted where:
//   - the device's document number ("doc.number") and its 32-bit register
//     pair: every document, fiscal or not;
//   - the receipts of the shift ("shift.receipts"): every receipt and
//     correction of the shift; its value is the receipt's number in the
//     shift (tag 1042), the closing report's receipt count (1118) and the
//     ReceiptNumber of FNGetCurrentSessionParams;
//   - the shift registers, the drawer, the extended registers and the
//     device's non-clearable registers (EmuRegisters): ordinary receipts;
//   - the FN's own counters (receipts and corrections per receipt type) and
//     its non-clearable sums (ordinary receipts per payment type, corrections
//     per type): the fitted FN, so a new FN starts from zero and
//     FNCountersSync can bring the device's registers back to the FN's.
//
// A shift opens with its opening document; a closed shift is opened by the
// first receipt (the receipts area asks the shift area, which asks here).

#include "EmuCall.h"
#include "EmuRegisters.h"

#include <QByteArray>
#include <QVariantMap>

struct TEmuFNDocument;

// What a closed receipt brings to the books; amounts in kopecks.
struct TEmuReceiptBooking
{
    static constexpr int TaxGroups = 10; // 1-6 of the tax table, 7-10 the FFD 1.2 rates
    static constexpr int PaymentTypes = 16;

    int type = 0;            // 0 sale, 1 purchase, 2 sale return, 3 purchase return
    bool correction = false; // a correction receipt: FN correction sums only
    qint64 total = 0;
    qint64 payments[PaymentTypes] = {}; // as paid, index 0 cash
    qint64 change = 0;
    qint64 discount = 0, discountCount = 0;
    qint64 charge = 0, chargeCount = 0;
    qint64 storno = 0, stornoCount = 0;
    qint64 department[EmuRegNo::DepartmentCount] = {};
    qint64 departmentCount[EmuRegNo::DepartmentCount] = {};
    qint64 tax[TaxGroups + 1] = {};
    qint64 turnover[TaxGroups + 1] = {};
};

namespace EmuLedgerKey {
inline const char *const ShiftReceipts = "shift.receipts";
} // namespace EmuLedgerKey

// The receipts of the current shift (or of the last one while none is open).
int EmuLedgerShiftReceipts(const TEmuDevice &device);

// Counts a closed receipt and makes its document. On a model with an FN the
// body is the receipt's own tags (from the calculation sign 1054 on): the
// ledger puts the owner's data, the cashier of the call's operator and the
// receipt's number in the shift (1042) before them; `fields` are added to
// the document's driver fields. On a model without FN the receipt only gets
// its document number (*plainNumber). Returns 0 or the code to answer.
int EmuLedgerReceipt(TEmuCall &call, const TEmuReceiptBooking &booking, const QByteArray &body,
                     const QVariantMap &fields, int *plainNumber = nullptr);

// Opens the next shift with its opening document (an FN document, or a
// printed report on a model without FN). The caller has checked that the
// shift may open. Returns 0 or the code to answer; nothing changes then.
int EmuLedgerOpenShift(TEmuCall &call);
// Closes the shift with its closing document and clears the shift's
// registers. The caller has checked that it may close.
int EmuLedgerCloseShift(TEmuCall &call);

// A non-fiscal document (cash in and out, a report): the next document
// number, counted. The caller prints it.
int EmuLedgerNextPlainNumber(const TEmuDevice &device);
void EmuLedgerCountPlainDocument(TEmuDevice &device, int number);

// Brings the device's non-clearable registers and its receipt counter to
// the FN's counters.
void EmuLedgerSyncWithFN(TEmuDevice &device);
