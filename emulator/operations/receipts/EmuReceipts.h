#pragma once
// Receipts area: the device's receipt commands as the driver has them.
//
// - Items: Sale, Buy, ReturnSale, ReturnBuy (and SaleEx, a sale) register an
//   item of Price x Quantity in Department with the tax groups Tax1..Tax4,
//   opening a receipt of their type when none is open; Storno takes an item
//   back out of the open receipt; ExcisableOperation registers (OperationType
//   0-3) or takes back (16-19) one excise item; FNOperation is the FN form
//   of an item (CheckType 1-4, Summ1Enabled for a total of the caller's)
//   that keeps its data and the item-level tags sent after it as the TLV
//   of tag 1059 in the receipt's FN document.
// - Discount, Charge, StornoDiscount, StornoCharge: Summ1 off or onto the
//   subtotal (and the turnover of the tax groups given).
// - OpenCheck (CheckType), CheckSubTotal (Summ1 := subtotal).
// - Closings: CloseCheck and CloseCheckWithKPK (Summ1..Summ4,
//   DiscountOnCheck), CloseCheckEx (Summ1..Summ16), CloseCheckBel
//   (Summ1..Summ4, DiscountValue, ChargeValue, DiscountOnCheck, no taxes),
//   FNCloseCheckEx (Summ1..Summ16, RoundingSumm, TaxValue1..TaxValue6,
//   TaxType). Change := what the payments exceed the total by (given in
//   cash). The registers move and, on a model with an FN, the receipt
//   becomes an FN document (type 3).
// - Correction receipts: FNOpenCheckCorrection opens a receipt that closes
//   as one (FN document type 31); FNBeginCorrectionReceipt begins one of its
//   own, FNBuildCorrectionReceipt (Summ1, CheckType) and
//   FNBuildCorrectionReceipt2 (Summ1..Summ12, CorrectionType,
//   CalculationSign, TaxType) make it from their sums.
// - CancelCheck, SysAdminCancelCheck: the open receipt is cancelled,
//   whatever it holds.
// - CashIncome, CashOutcome: Summ1 into or out of the drawer.
// - RepeatDocument reprints the last receipt; Beep answers 0.
//
// Codes: no shift open 62h; the shift over 24 hours 4Eh (opening); blocked
// or waiting for the date 73h; an amount, quantity, department, tax group or
// type outside its range 33h; price x quantity beyond five bytes 60h; a
// subtotal beyond them 48h; an item of another type than the open receipt
// 49h; a command that needs an open receipt without one 55h; a command that
// needs none with one 4Ah; payments below the total 45h (the receipt stays
// open); non-cash payments above the total 4Dh; not enough cash in the drawer
// for a payout or change 46h; a discount above the subtotal 5Ah; storno above
// the department's amount 65h, above a tax group's turnover 68h; a storno of
// a discount or charge above the receipt's 8Dh / 8Ch; nothing to repeat 56h.
// A refused command changes nothing.

#include "EmuCall.h"

void RegisterEmuReceipts(TEmuMethodTable &table);
