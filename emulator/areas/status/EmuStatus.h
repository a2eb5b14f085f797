#pragma once
// Status area: the device's identity and state as the driver reports them
// (GetECRStatus, GetShortECRStatus, GetDeviceMetrics, ReadSerialNumber,
// ReadErrorDescription) and the model parameters (ReadModelParamValue,
// ReadModelParam).
//
// The device mode is never stored: it follows from the state keys below,
// which the areas that change the state (shifts, receipts, clock, printer,
// registration) set in the device's memory. A key that was never written
// holds the default given beside it.

#include "EmuCall.h"

#include <QDateTime>
#include <QString>

namespace EmuKey {
// Shift: open or closed, when it was opened (device clock; an open shift
// older than 24 hours is reported as expired), and its number: the current
// shift while one is open, else the last closed one (0: none yet).
inline const char *const ShiftOpen = "shift.open";               // bool, false
inline const char *const ShiftOpenedAt = "shift.openedAt";       // QDateTime
inline const char *const ShiftNumber = "shift.number";           // int, 0
// Open document: whether a receipt is open, its type (0 sale, 1 purchase,
// 2 sale return, 3 purchase return) and the operations it holds so far.
inline const char *const ReceiptOpen = "receipt.open";           // bool, false
inline const char *const ReceiptType = "receipt.type";           // int, 0
inline const char *const ReceiptOperations = "receipt.operations"; // int, 0
// Number of the last document the device made (through numbering).
inline const char *const DocumentNumber = "doc.number";          // int, 0
// Device clock: seconds added to the computer's clock; a date set but not
// yet confirmed puts the device into the date-confirmation mode.
inline const char *const ClockOffset = "clock.offsetSecs";       // qint64, 0
inline const char *const DateConfirmPending = "clock.confirmPending"; // bool, false
// Printer: sub-mode set while it prints or after the paper ran out (-1:
// none, the sub-mode then follows the paper sensor and, with a slow
// printer, its printing: EmuPrinter.h), paper rolls, cover, result of the
// last print.
inline const char *const PrinterAdvancedMode = "printer.advancedMode"; // int, -1
inline const char *const ReceiptPaper = "paper.receipt";         // bool, true
inline const char *const JournalPaper = "paper.journal";         // bool, true
inline const char *const CoverOpen = "printer.coverOpen";        // bool, false
inline const char *const LastPrintResult = "printer.lastResult"; // int, 0
inline const char *const DrawerOpen = "drawer.open";             // bool, false
// Two decimals in prices (the decimal point position).
inline const char *const PointPosition = "ecr.pointPosition";    // bool, true
// Number of the device in the shop ("номер ККМ в зале").
inline const char *const LogicalNumber = "ecr.logicalNumber";    // int, 1
// Blocked after a wrong tax inspector password.
inline const char *const TaxPasswordBlocked = "ecr.taxPasswordBlocked"; // bool, false
// Registration: fiscalizations made so far and the taxpayer's INN.
inline const char *const RegistrationCount = "reg.count";        // int, 0
inline const char *const INN = "reg.inn";                        // QString, empty
// Update of the marking-code check keys (shown for model 254):
// 254 = not needed, 255 = no link to the key server, 0 = updated; the
// status holds the key count shifted left by 2 and the urgency bits 0-1.
inline const char *const UpdateKeysResult = "fn.updateKeysResult"; // int, 254
inline const char *const UpdateKeysStatus = "fn.updateKeysStatus"; // int, 0
// Status word of the SKNO unit (models with one).
inline const char *const SKNOStatus = "skno.status";             // int, 0x0844
// Firmware installed by an update; absent: the model's own firmware.
inline const char *const FirmwareVersion = "fw.version";         // QString
inline const char *const FirmwareBuild = "fw.build";             // int
inline const char *const FirmwareDate = "fw.date";               // QDate
} // namespace EmuKey

namespace EmuMode {
constexpr int Working = 0;
constexpr int DataOutput = 1;
constexpr int ShiftOpen = 2;
constexpr int ShiftExpired = 3;
constexpr int ShiftClosed = 4;
constexpr int TaxPasswordBlocked = 5;
constexpr int WaitDateConfirm = 6;
constexpr int DocumentOpen = 8;
} // namespace EmuMode

// Bits of the extended flags of a cash core (FMFlagsEx; 0 on other models):
// bits 0, 2 and 3 come from the device setting FMFlagsEx, the others follow
// the state. The flag properties IsASPDMode, IsCorruptedFMRecords and
// IsCorruptedFiscalizationInfo are bits 0, 2 and 3.
namespace EmuCoreFlag {
constexpr int ASPDMode = 0x01;
constexpr int TaxPasswordBlocked = 0x02;
constexpr int CorruptedFMRecords = 0x04;
constexpr int CorruptedFiscalizationInfo = 0x08;
constexpr int ShiftOpen = 0x10;
constexpr int Shift24HoursOver = 0x20;
constexpr int FNRegistered = 0x40;
} // namespace EmuCoreFlag

namespace EmuAdvancedMode {
constexpr int PaperPresent = 0;
constexpr int PaperOutPassive = 1;
constexpr int PaperOutActive = 2;
constexpr int AfterPaperOut = 3;
constexpr int PrintingReport = 4;
constexpr int Printing = 5;
} // namespace EmuAdvancedMode

// The device clock: the computer's clock plus the stored offset, to whole
// seconds. Setting it stores the new offset.
QDateTime EmuDeviceNow(const TEmuDevice &device);
void EmuSetDeviceNow(TEmuDevice &device, const QDateTime &now);

// Whether the open shift has lasted more than 24 hours by the device clock.
bool EmuShiftExpired(const TEmuDevice &device);
// The mode (ECRMode), its status (ECRModeStatus) and the sub-mode
// (ECRAdvancedMode) that the state keys give.
int EmuECRMode(const TEmuDevice &device);
int EmuECRModeStatus(const TEmuDevice &device);
int EmuECRAdvancedMode(const TEmuDevice &device);
// Descriptions as the device reports them; the open-document mode names the
// document type of `status`.
QString EmuModeDescription(int mode, int status = 0);
QString EmuAdvancedModeDescription(int advancedMode);

// Fills the device description outputs (UModel, UDescription, types,
// protocol, code page, ModelParamCount), as the driver does on connecting.
void EmuPublishDeviceMetrics(TEmuCall &call);
// The exchange of the device-metrics request (FCh, sent without a password)
// and the device's answer, as the exchanged bytes of call.
void EmuDeviceMetricsExchange(TEmuCall &call);

void RegisterEmuStatus(TEmuMethodTable &table);
