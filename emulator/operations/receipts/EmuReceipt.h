#pragma once
// The receipt being formed: what the device keeps of an open receipt and the
// rules by which items, storno, discounts and charges change it.
//
// An open receipt lives in the device memory under the status area's keys
// "receipt.open", "receipt.type" and "receipt.operations" and, for its
// running totals, one fixed-size record "receipt.draft" (amounts in
// kopecks: the subtotal, per department, per tax group, discounts, charges,
// storno). Each command rewrites only that record, so an item costs the same
// however long the receipt is. The cash and operation registers (EmuRegNo)
// change only when the receipt closes (the ledger counts it, EmuLedger) or
// is cancelled, all in the closing command's frame.
//
// Amounts are kopecks in 64 bits. The device takes prices and sums from 0 to
// EmuReceiptMaxAmount (five bytes of kopecks) and quantities from 0.001 to
// EmuReceiptMaxQuantity thousandths; an item amount is price times quantity
// rounded to the kopeck, halves away from zero.

#include "EmuCall.h"
#include "EmuLedger.h"
#include "EmuRegisters.h"

#include <QString>

namespace EmuReceipt {

constexpr qint64 MaxAmount = 0xFFFFFFFFFFLL;   // kopecks: 10995116277.75
constexpr qint64 MaxQuantity = 0xFFFFFFFFFFLL; // thousandths
// Tax groups: 1-6 are the rows of the tax table (table 6), the groups every
// receipt command takes; FN items (FNOperation) take 7-10 too, the FFD 1.2
// rates 5 %, 7 %, 5/105 and 7/107, whose rates the format fixes. 0 = no tax.
constexpr int TableTaxGroups = EmuRegNo::TaxCount;
constexpr int TaxGroups = TableTaxGroups + EmuRegNo::Ffd12TaxCount;
constexpr int Departments = EmuRegNo::DepartmentCount;
static_assert(TaxGroups == TEmuReceiptBooking::TaxGroups, "the ledger counts the same tax groups");

// Whether the receipt is a correction receipt; it goes with the receipt
// when it is closed or cancelled, as do its FN items (below).
inline const char *const CorrectionKey = "receipt.correction";

// The running totals of the open receipt.
struct TDraft
{
    int type = 0; // 0 sale, 1 purchase, 2 sale return, 3 purchase return
    qint64 subtotal = 0;
    qint64 discount = 0, discountCount = 0;
    qint64 charge = 0, chargeCount = 0;
    qint64 storno = 0, stornoCount = 0;
    qint64 department[Departments] = {};
    qint64 departmentCount[Departments] = {};
    qint64 turnover[TaxGroups + 1] = {}; // [0]: amounts under no tax group
    qint64 firstTapeId = 0;              // first tape record of the receipt
    qint64 itemCount = 0;                // FN items stored (see Item)
};

// An item as the commands give it: amount and where it goes.
struct TItem
{
    qint64 amount = 0;  // kopecks, already rounded
    int department = 0; // 0..15 (register index)
    int taxes[4] = {};  // tax groups 0..6
};

// The payments of a closing, kopecks per payment type 1..16 (index 0 is
// type 1, cash).
struct TPayments
{
    qint64 sum[16] = {};
};

// What a closing computed.
struct TClosing
{
    qint64 total = 0;
    qint64 paid = 0;
    qint64 change = 0;
    qint64 checkDiscount = 0; // discount (+) or charge (-) given at the closing
    qint64 tax[TaxGroups + 1] = {};
};

// Conversions of driver values; false when out of the device's range.
bool ToKopecks(const TCurrency &amount, qint64 *kopecks);
bool ToThousandths(double quantity, qint64 *thousandths);
// Price times quantity rounded to the kopeck; false on overflow.
bool ItemAmount(qint64 priceKopecks, qint64 quantityThousandths, qint64 *amount);
// Rounds a * b / c half away from zero, all non-negative (c > 0).
qint64 MulDivRound(qint64 a, qint64 b, qint64 c);
TCurrency FromKopecks(qint64 kopecks);
QString AmountText(qint64 kopecks);

bool IsOpen(const TEmuDevice &device);
TDraft Load(const TEmuDevice &device);
void Save(TEmuDevice &device, const TDraft &draft);
// Opens a receipt of `type` (the draft empty); forgets it again.
void Open(TEmuDevice &device, int type);
void Forget(TEmuDevice &device);
// The FN items of the open receipt: the member TLVs of each item (tag 1059),
// one value per item ("receipt.item.<k>", their count in the draft), so
// adding an item writes that item alone however long the receipt is. An
// item taken back stays as an empty value; the values of a receipt gone are
// not erased, the next receipt's items take their places (only the first
// ItemCount count).
int ItemCount(const TEmuDevice &device);
QByteArray Item(const TEmuDevice &device, int index);
void SetItem(TEmuDevice &device, int index, const QByteArray &members);
void AppendItem(TEmuDevice &device, const QByteArray &members);
// The last item not taken back; -1 when there is none.
int LastItem(const TEmuDevice &device);

// Counts one more operation in the open receipt (QuantityOfOperations).
void CountOperation(TEmuDevice &device);

// Tax of an amount in a tax group (1..10): the tax the amount holds at the
// group's rate, amount * rate / (100% + rate), rounded half away from zero.
// Groups 1-6 take their rates from the device's tax table (22 %, 10 %, 0 %,
// no VAT, the calculated rates 22/122 and 10/110 held as 22 % and 10 %);
// the FFD 1.2 groups 7-10 are 5 %, 7 %, 5/105 and 7/107.
qint64 TaxOf(const TEmuDevice &device, int group, qint64 amount);
// The name of a tax group: table 6 for 1-6, "НДС 5%" ... "НДС 7/107" for 7-10.
QString TaxName(const TEmuDevice &device, int group);

// What a closed receipt brings to the ledger (EmuLedger counts it): the
// draft's totals with the closing's discount or charge, payments, change and
// taxes.
TEmuReceiptBooking Booking(const TDraft &draft, const TPayments &payments, const TClosing &closing, bool correction);
// The cancelled-receipt registers of the receipt type at its cancellation.
void ApplyCancel(TEmuDevice &device, const TDraft &draft);
// The calculation sign (tag 1054) of a receipt type: 1 приход (sale),
// 3 расход (purchase), 2 возврат прихода, 4 возврат расхода.
int CalculationSign(int type);
// Cancels the open receipt, whatever it holds: counted as cancelled
// (ApplyCancel), forgotten with the FN document begun for it and the tags
// collected for it. Nothing when no receipt is open.
void Cancel(TEmuDevice &device);

// Printing: "left          right" in the width of font 1.
QString Columns(const TEmuDevice &device, const QString &left, const QString &right);
// Prints lines in font 1 (wrapped at its width); a result code.
int Print(TEmuDevice &device, const QStringList &lines);

// The receipt type names: "ПРОДАЖА", "ПОКУПКА", "ВОЗВРАТ ПРОДАЖИ", "ВОЗВРАТ ПОКУПКИ".
QString TypeTitle(int type);

} // namespace EmuReceipt
