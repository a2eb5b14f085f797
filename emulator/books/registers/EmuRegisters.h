#pragma once
// Registers area: the device's running totals, each with the name the device
// reports for it.
//
// - 256 cash registers 0..255 (amounts): GetCashReg answers NameCashReg and
//   ContentsOfCashRegister for RegisterNumber.
// - Extended cash registers 4096..4522 (amounts; a fixed list of them holds
//   counts): GetCashRegEx answers NameCashRegEx and ContentsOfCashRegister.
// - 256 operation registers 0..255 (16-bit counters): GetOperationReg answers
//   NameOperationReg and ContentsOfOperationRegister. Three pairs of them
//   hold one 32-bit counter each (the first register its low word, the
//   second its high word): 185/186, 196/197 and 198/199 on a model with an
//   FN, 185/186, 195/196 and 197/198 on a model without.
//
// A number outside these ranges answers 33h "Некорректные параметры в
// команде", which is how a reader learns that there are no more registers.
//
// The values live in the device memory as named values "reg.cash.<n>" and
// "reg.cashEx.<n>" (the amount times 10000, qint64) and "reg.op.<n>" (int);
// a register never written holds 0. The areas that make documents (receipts,
// cash in and out, shifts) change them through the functions below, inside
// their command frame.

#include "EmuCall.h"

#include <QString>

namespace EmuRegNo {
constexpr int CashCount = 256;
constexpr int CashExFirst = 4096;
constexpr int CashExLast = 4522;
constexpr int OperationCount = 256;
constexpr int DepartmentCount = 16;
constexpr int PaymentTypeCount = 4;
constexpr int TaxCount = 6;

// Receipt types as the registers are laid out: 0 sale, 1 purchase, 2 sale
// return, 3 purchase return.
constexpr int ReceiptTypeCount = 4;

// Cash registers (amounts) and operation registers (counts) share one
// layout below 152: per receipt type t and department d at Department +
// t * 16 + d; per type at the "...ByType" base + t; payment p of type t at
// Payment + t * 4 + p; tax n of type t at TaxByType + t * 6 + n.
constexpr int Department = 0;
constexpr int DiscountByType = 64;
constexpr int ChargeByType = 68;
constexpr int StornoByType = 72;
constexpr int ReceiptByType = 76; // cash: receipt totals; operation: receipt counts
constexpr int CancelledByType = 80;
constexpr int Payment = 84;
constexpr int TaxByType = 100;
// Cash registers only.
constexpr int TurnoverByTax = 124; // + t * 6 + n
constexpr int ChangeByType = 148;
// The FFD 1.2 rates 5 %, 7 %, 5/105 and 7/107 (tax groups 7-10 of FN items)
// have no place in the six-group blocks: their tax and turnover per receipt
// type sit in cash registers of their own (no operation counts, no extended
// registers).
constexpr int Ffd12TaxCount = 4;
constexpr int Ffd12FirstTaxGroup = 7;
constexpr int Ffd12TaxByType = 152;     // + t * 4 + n (n 0..3: groups 7..10)
constexpr int Ffd12TurnoverByTax = 168; // + t * 4 + n
constexpr int CashInDrawer = 241;
constexpr int CashIncome = 242;
constexpr int CashOutcome = 243;
constexpr int Revenue = 244;
constexpr int NonClearableByType = 245;
// Operation registers only.
constexpr int OpCashIncomes = 124;
constexpr int OpCashOutcomes = 125;
constexpr int OpNonFiscalDocuments = 126;
constexpr int OpShiftRegistersEnd = 128; // 0..127 count the current shift
constexpr int OpXReports = 144;
// The 32-bit counters: documents, receipts and closed shifts. The first
// register holds the low word; the FN-less models keep the last two one
// place lower.
constexpr int OpDocumentsLow = 185;
constexpr int OpReceiptsLowFN = 196;
constexpr int OpZReportsLowFN = 198;
constexpr int OpReceiptsLow = 195;
constexpr int OpZReportsLow = 197;
// Extended registers, group 1 (4096-4108): running totals of all receipts
// since the device was cleared, kept across shifts. By type in the FN's
// order (приход, возврат прихода, расход, возврат расхода), the tax amounts
// of groups 1-6, the cash part, the non-cash part and the receipts' total.
constexpr int ExByType = CashExFirst;  // + 0 sale, 1 sale return, 2 purchase, 3 purchase return
constexpr int ExTax = CashExFirst + 4; // + tax group - 1
constexpr int ExCash = CashExFirst + 10;
constexpr int ExNonCash = CashExFirst + 11;
constexpr int ExTotal = CashExFirst + 12;
} // namespace EmuRegNo

// The name the device gives a register; empty when there is no such
// register. Operation register names depend on whether the model has an
// FN (the 32-bit pairs sit one place apart).
QString EmuCashRegisterName(int number);
QString EmuCashRegisterExName(int number);
QString EmuOperationRegisterName(int number, bool withFN);
// Whether an extended cash register holds a count rather than an amount.
bool EmuCashRegisterExIsCount(int number);
// The first (low-word) register of each 32-bit operation counter.
QVector<int> EmuOperationRegisterPairs(bool withFN);
// The low registers of the receipt and closed-shift counters for the
// device's model.
int EmuReceiptCounterLow(const TEmuDevice &device);
int EmuZReportCounterLow(const TEmuDevice &device);
// The value of a 32-bit counter from its low register.
int EmuCounter32(const TEmuDevice &device, int low);

// Values. Reading a register that does not exist gives 0; changing one does
// nothing.
TCurrency EmuCashRegister(const TEmuDevice &device, int number);
void EmuSetCashRegister(TEmuDevice &device, int number, const TCurrency &amount);
void EmuAddCashRegister(TEmuDevice &device, int number, const TCurrency &amount);
TCurrency EmuCashRegisterEx(const TEmuDevice &device, int number);
void EmuAddCashRegisterEx(TEmuDevice &device, int number, const TCurrency &amount);
int EmuOperationRegister(const TEmuDevice &device, int number);
// Adds to a 16-bit counter, wrapping at 65536; the low register of a 32-bit
// pair carries into its high register.
void EmuAddOperationRegister(TEmuDevice &device, int number, int count = 1);
// What closing a shift clears: the per-shift totals (cash registers 0..240
// and 242..244, operation registers 0..127). The cash in the drawer, the
// non-clearable totals, the counters from 128 up and the extended registers
// stay.
void EmuClearShiftRegisters(TEmuDevice &device);
// Brings the document counter (the 32-bit pair from OpDocumentsLow) up to
// the device's document number ("doc.number"); every area that makes a
// document calls it after numbering the document.
void EmuSyncDocumentCounter(TEmuDevice &device);
// What the general clearing ("общее гашение") clears: every cash, extended
// and operation register except the non-clearable totals and the 32-bit
// counters.
void EmuClearAllRegisters(TEmuDevice &device);

// Non-clearable sums of the FN (FNGetNonClearableSumm, ...Ex): the fitted
// FN's running totals of its receipts, per receipt type t and payment type
// 1-16 of table 5 ("reg.nonClearable.<t>.<p>"), and of its correction
// receipts per type ("reg.nonClearableCorrection.<t>"). They belong to the
// FN, not to the device: a new FN starts from zero (EmuForgetNonClearable).
// The device keeps its own totals in the cash registers NonClearableByType
// + t; FNCountersSync brings them to the FN's.
//
// Driver side: FNGetNonClearableSumm answers Summ1-Summ4 = the totals of
// sale ("приход", t 0), sale return (t 2), purchase ("расход", t 1) and
// purchase return (t 3). FNGetNonClearableSummEx takes CheckType 1-4 in that
// order and answers Summ1-Summ16 by payment type, or CheckType 5
// (corrections) and answers Summ1-Summ4 in the order of the first request;
// another CheckType answers 33h. Both need an FN: a model without one
// answers 37h, an FN not fitted 30h.
namespace EmuNonClearable {
constexpr int PaymentTypes = 16;
constexpr int CheckTypeCorrection = 5;
// The receipt type t of a CheckType 1-4 (-1 for any other).
int ReceiptTypeOf(int checkType);
} // namespace EmuNonClearable
void EmuAddNonClearableSum(TEmuDevice &device, int receiptType, int paymentType, const TCurrency &amount);
TCurrency EmuNonClearableSum(const TEmuDevice &device, int receiptType, int paymentType);
// The FN's total of a receipt type over every payment type.
TCurrency EmuNonClearableTotal(const TEmuDevice &device, int receiptType);
// Forgets the FN's non-clearable sums (another FN is fitted).
void EmuForgetNonClearable(TEmuDevice &device);
void EmuAddNonClearableCorrection(TEmuDevice &device, int receiptType, const TCurrency &amount);
TCurrency EmuNonClearableCorrection(const TEmuDevice &device, int receiptType);

void RegisterEmuRegisters(TEmuMethodTable &table);

// The document counter follows the fiscal books: after every document the
// FN makes it is brought up to the device's document number.
class TEmuBooksListener;
TEmuBooksListener &EmuDocumentCounterFollower();
