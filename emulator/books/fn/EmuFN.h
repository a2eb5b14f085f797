#pragma once
// Fiscal storage (FN): the FN's identity, its life phases, the open FN
// document, the forming of every fiscal document (EmuFNMakeDocument) and
// the FN's status requests. The operations that ask for documents live
// above: the registration reports in EmuFNRegistration, shifts in EmuShift,
// the calculation-state report, the closing of the fiscal mode and the
// service commands in EmuFNService; the stored documents are in
// EmuFNArchive, the followers of the books in EmuBooks.
//
// State keys in the device memory (a key never written holds the default
// given beside it):
//
//   fn.serial        QString   serial number of the fitted FN ("9999078900012345")
//   fn.softType      int       0 debug version, 1 serial version (0); a debug
//                              FN can be reset to its factory state
//   fn.phase         int       life-phase bits 0-2: 1 set up, 3 fiscal mode
//                              open, 7 fiscal mode closed (1); bit 3 ("all
//                              data sent to the OFD") is not stored but
//                              follows from the archive once the mode is closed
//   fn.document      int       code of the FN document begun and not yet made
//                              (FNCurrentDocument: 0 none, 01h, 02h, ...) (0)
//   fn.lastDocument  int       number of the last fiscal document (0)
//   fn.validFrom     QDate     date of the first registration: the FN's
//                              validity runs EmuFNValidityMonths from it
//   fn.osuActive     bool      the last registration asked for OSU modes (false)
//   fn.receipts.<t>  int       receipts of receipt type t (0 sale, 1 purchase,
//                              2 sale return, 3 purchase return) the FN made (0)
//   fn.corrections.<t> int     correction receipts of type t the FN made (0)
//   fn.ffdVersion    int       the newest FFD version the FN itself is made
//                              for, whatever the device works with (4: an FN
//                              of FFD 1.2, which supports the OSU function)
//
// Keys of other areas that this area keeps up to date: the status area's
// "reg.count" (registrations of the fitted FN) and "reg.inn" (the INN of the
// last registration), "doc.number" (the device's document counter, one more
// for every FN document) and the shift keys (see EmuShift).
//
// Whether an FN is there: the model must have one (model parameter 71) and
// the device setting FNPresent must say it is fitted. A model without FN
// answers FN commands with "Команда не поддерживается в данной реализации
// ККТ"; a model whose FN is missing answers 30h, "ФН: ФН не отвечает".

#include "EmuCall.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>

struct TEmuFNDocument;
struct TEmuFNUnconfirmed;

namespace EmuFNKey {
inline const char *const Serial = "fn.serial";
inline const char *const SoftType = "fn.softType";
inline const char *const Phase = "fn.phase";
inline const char *const Document = "fn.document";
inline const char *const LastDocument = "fn.lastDocument";
inline const char *const ValidFrom = "fn.validFrom";
inline const char *const OsuActive = "fn.osuActive";
inline const char *const FfdVersion = "fn.ffdVersion";
} // namespace EmuFNKey

inline const char *const EmuFNDefaultSerial = "9999078900012345";
constexpr int EmuFNValidityMonths = 36;

// Life-phase bits (FNLifeState).
namespace EmuFNPhase {
constexpr int SetUp = 0x01;
constexpr int FiscalOpen = 0x02;
constexpr int FiscalClosed = 0x04;
constexpr int ArchiveSent = 0x08;
// The stored phases.
constexpr int Ready = SetUp;                              // before the first registration
constexpr int Fiscal = SetUp | FiscalOpen;                // registered
constexpr int Closed = SetUp | FiscalOpen | FiscalClosed; // fiscal mode closed
} // namespace EmuFNPhase

// Codes of the document begun in the FN (FNCurrentDocument).
namespace EmuFNOpenDoc {
constexpr int None = 0x00;
constexpr int Registration = 0x01;
constexpr int OpenShift = 0x02;
constexpr int Receipt = 0x04;
constexpr int CloseShift = 0x08;
constexpr int CloseFiscalMode = 0x10;
constexpr int ReregistrationNewFN = 0x12;
constexpr int Reregistration = 0x13;
constexpr int CalculationState = 0x17;
constexpr int Correction = 0x08 | 0x20; // a correction receipt begun on its own
} // namespace EmuFNOpenDoc

namespace EmuFNCode {
constexpr int NoAnswer = EmuCode::FnNoAnswer; // the FN is not fitted
} // namespace EmuFNCode

// 0 when an FN is there to take a command, else the code to answer.
int EmuFNAvailable(const TEmuCall &call);
// Whether the model has an FN at all (model parameter 71).
bool EmuFNModelHasFN(const TEmuDevice &device);

QString EmuFNSerial(const TEmuDevice &device);
// Fits another FN with the given serial number, new and in its factory
// state (as the settings dialog's FN replacement does). The documents of
// the FN taken out stay in the archive under its number; the device keeps
// its registration data in the FN table, so the new FN takes the
// re-registration for an FN replacement (reason 1). A shift left open is
// closed with the old FN. False when the memory could not be written.
bool EmuFNReplace(TEmuDevice &device, const QString &serial);
// The FN of the given serial number back to its factory state: its
// documents forgotten, phase, open document, last document, validity and
// OSU mode gone, its receipt counters and non-clearable sums at zero, the
// shift closed, no registrations, no collected tags.
// False when the memory could not be written.
bool EmuFNFactoryState(TEmuDevice &device, const QString &serial);
// The FN's receipt counters (see the keys above): counts one more receipt
// or correction of receipt type t; the count so far.
void EmuFNCountReceipt(TEmuDevice &device, int receiptType, bool correction);
int EmuFNReceiptCount(const TEmuDevice &device, int receiptType, bool correction);
// The stored phase (EmuFNPhase::Ready, Fiscal or Closed).
int EmuFNPhaseOf(const TEmuDevice &device);
// The FFD version the device works with (2 = 1.05, 3 = 1.1, 4 = 1.2).
int EmuFNFfdVersion(const TEmuDevice &device);
// The FFD version the fitted FN itself is made for (fn.ffdVersion): its
// software version, its implementation and its OSU support follow it.
int EmuFNOwnFfdVersion(const TEmuDevice &device);

// Registration number check value: CRC-16/CCITT-FALSE over the ordinal
// number padded to 10 digits, the INN padded to 12 and the device serial
// number padded to 20; the number is the padded ordinal followed by the
// check value as 6 decimal digits.
quint16 EmuFNCrc16(const QByteArray &data);
QString EmuFNRegistrationNumber(const QString &ordinal, const QString &inn, const QString &serial);
// Whether `rnm` is a 16-digit registration number whose check value matches
// the INN and the device serial number.
bool EmuFNRegistrationNumberValid(const QString &rnm, const QString &inn, const QString &serial);

// Makes a fiscal document of the fitted FN: gives it the next number, the
// device date and time and the current shift number, appends the document
// tags collected through FNSendTag & co. to `body`, computes its fiscal sign,
// stores it in the archive, prints `title` and its lines on the tape,
// clears the open FN document and the collected tags, and sets the
// driver's DocumentNumber, FiscalSign and FiscalSignAsString. `fields` are
// the values the driver reports for the document (member name -> value, see
// EmuFNArchive.h). Returns 0 or EmuCode::DatabaseError.
int EmuFNMakeDocument(TEmuCall &call, int type, const QVariantMap &fields, const QByteArray &body,
                      TEmuFNDocument *made = nullptr);

// What every document after the registration repeats of the last
// registration: the user's name, address and place, INN and registration
// number as tags, and the INN and registration number as driver fields.
// False when the memory could not be read.
bool EmuFNOwnerData(TEmuDevice &device, QByteArray *tlv, QVariantMap *fields);

// Begins an FN document (one of EmuFNOpenDoc) in the required phase: only
// when none is open or the same one is, and not while the device has a
// receipt open. Returns 0 or the code to answer.
int EmuFNBeginDocument(TEmuCall &call, int requiredPhase, int code);
// The documents the OFD has not acknowledged yet: 0 or the memory error.
int EmuFNUnconfirmedOf(TEmuDevice &device, TEmuFNUnconfirmed *u);

// Sets the open FN document (one of EmuFNOpenDoc).
void EmuFNSetOpenDocument(TEmuDevice &device, int code);
int EmuFNOpenDocument(const TEmuDevice &device);

// Writes the frame of an FN command (FFh, its sub-code, the password; the
// answer FFh, sub-code, error byte) into the call's exchange bytes.
void EmuFNFrame(TEmuCall &call, int subCode, int result);

// Prints lines of an FN document (or of its copy) on the tape in the FN's
// font and cuts. Returns 0 or the printer's code.
int EmuFNPrint(TEmuDevice &device, const QStringList &lines);

// What every FN command does first: checks that an FN is there and lets the
// OFD exchange catch up (EmuOFDUpdate). Returns 0 or the code to answer.
int EmuFNBeginCommand(TEmuCall &call);

// An FN command handler: checks that an FN is there, runs Body and writes
// the command's frame with the given sub-code.
template <int SubCode, int (*Body)(TEmuCall &)> int EmuFNCommand(TEmuCall &call)
{
    int code = EmuFNBeginCommand(call);
    if (code == EmuCode::Ok)
        code = Body(call);
    EmuFNFrame(call, SubCode, code);
    return code;
}

void RegisterEmuFN(TEmuMethodTable &table);
