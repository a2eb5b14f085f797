#pragma once
// Marking area: the FN's work with the marking codes of goods (FFD 1.2).
//
//   FNCheckItemBarcode      the code (BarCode, or BarcodeHex when written
//                           last) with the planned status ItemStatus (1-6;
//                           2 and 4 need the planned quantity as TLV in
//                           TLVDataHex) is checked in the FN by its form and
//                           then online, with the answer the device setting
//                           KMServerAnswer gives; it is then the code under
//                           check, waiting for the cashier's decision
//   FNAcceptMakringCode     the code under check is accepted: its result is
//                           held for the receipt that sells it
//   FNDeclineMarkingCode    the code under check is dropped
//   FNMarkingClearBuffer    forgets the held results and the code under check
//   FNSendItemBarcode       recognises the type of a product or marking code
//                           and reports the held result of the code; with
//                           a receipt open the code goes into the receipt's
//                           last FN item as FFD 1.2 has it: the code (2000),
//                           its product code (1163), the processing mode
//                           (2102) and, for an accepted code, its result
//                           (2106) and the planned status (2110); an
//                           accepted code is then included in the receipt's
//                           notification of sale (EmuMarkingNotifications)
//   FNGetMarkingCodeWorkStatus  the state of this work, and of the
//                           notification being formed
//
// The results of accepted codes are held until the next receipt is formed
// (the FN forms its notification of sale then) or cancelled; then they go
// (ForgetSavedResults, called by the books' follower of this area).
//
// The local check follows the code's form (common/gs1_parser): a code with
// an 88-character verification code (AI 92), or a 44-character one with its
// key identifier (AI 91), is checked with the FN's keys; the result is
// positive when the verification code is written in its own alphabet
// (letters, digits, "+", "/", "="). Other forms are not checked in the FN.
// Without keys (the key update reported "no link to the key server") a
// checkable code cannot be checked.
//
// State in the device memory: "mark.pending", the code under check and its
// results (a map, see EmuMarking.cpp); "mark.saved", the held results of
// accepted codes (a list of such maps).

#include "EmuCall.h"
#include "EmuFN.h"

namespace EmuMarking {

namespace Key {
inline const char *const Pending = "mark.pending";
inline const char *const Saved = "mark.saved";
} // namespace Key

// Answers of the simulated online check (the device setting KMServerAnswer).
namespace ServerAnswer {
constexpr int Valid = 0;   // the code and the planned status are correct
constexpr int Invalid = 1; // the code failed the check, the status is not correct
constexpr int None = 2;    // the server does not answer in time
} // namespace ServerAnswer

// FN codes of this area.
namespace Code {
constexpr int MissingData = 0x0D; // planned quantity missing for statuses 2 and 4
constexpr int TlvFormat = 0x0F;   // the planned quantity is not a chain of TLVs
constexpr int Sequence = 0x2A;    // no code under check to accept or decline; reading not begun
constexpr int TableFull = 0x2B;   // the held results are full
constexpr int Blocked = 0x2F;     // marking work blocked: the notification storage is full
} // namespace Code

// Results the FN holds at most (for one receipt: they go with it).
constexpr int MaxSavedResults = 100;

// Check states (MCCheckStatus).
namespace CheckStatus {
constexpr int Blocked = 0;
constexpr int Idle = 1;        // no code under check
constexpr int Checked = 2;     // the code was passed for the local check
constexpr int RequestMade = 3; // the online request was made, no answer came
constexpr int Answered = 4;    // the online answer came
} // namespace CheckStatus

// Whether a notification of sale is being formed (MCNotificationStatus).
namespace NotificationStatus {
constexpr int None = 0;
constexpr int Forming = 1; // the open receipt has sold a checked code
} // namespace NotificationStatus

// Forgets the held check results (the receipt that sells them was formed or
// cancelled).
void ForgetSavedResults(TEmuDevice &device);

// 0 when the FN takes marking commands (an FN fitted and FFD 1.2), else the
// code to answer.
int Available(const TEmuCall &call);

// A marking command of the FN: checks that the FN takes it, runs Body and
// writes the command's frame with the given sub-code.
template <int SubCode, int (*Body)(TEmuCall &)> int Command(TEmuCall &call)
{
    int code = Available(call);
    if (code == EmuCode::Ok)
        code = Body(call);
    EmuFNFrame(call, SubCode, code);
    return code;
}

} // namespace EmuMarking

void RegisterEmuMarking(TEmuMethodTable &table);
