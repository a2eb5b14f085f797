#pragma once
// Names of the values the device keeps in its memory for its state. The
// state layer (EmuState.h) gives typed access to them; the table schema maps
// some table cells onto them (the device's number in the shop, the INN, the
// registration count). A key that was never written holds the default given
// beside it.

namespace EmuKey {
// Shift: open or closed, when it was opened (device clock; an open shift
// older than 24 hours is reported as expired), and its number: the current
// shift while one is open, else the last closed one (0: none yet).
inline const char *const ShiftOpen = "shift.open";         // bool, false
inline const char *const ShiftOpenedAt = "shift.openedAt"; // QDateTime
inline const char *const ShiftNumber = "shift.number";     // int, 0
// Open document: whether a receipt is open, its type (0 sale, 1 purchase,
// 2 sale return, 3 purchase return) and the operations it holds so far.
inline const char *const ReceiptOpen = "receipt.open";             // bool, false
inline const char *const ReceiptType = "receipt.type";             // int, 0
inline const char *const ReceiptOperations = "receipt.operations"; // int, 0
// Number of the last document the device made (through numbering).
inline const char *const DocumentNumber = "doc.number"; // int, 0
// Device clock: seconds added to the computer's clock; a date set but not
// yet confirmed puts the device into the date-confirmation mode.
inline const char *const ClockOffset = "clock.offsetSecs";            // qint64, 0
inline const char *const DateConfirmPending = "clock.confirmPending"; // bool, false
// Printer: sub-mode set while it prints or after the paper ran out (-1:
// none, the sub-mode then follows the paper sensor and, with a slow
// printer, its printing: EmuPrinter.h), paper rolls, cover, result of the
// last print.
inline const char *const PrinterAdvancedMode = "printer.advancedMode"; // int, -1
inline const char *const ReceiptPaper = "paper.receipt";               // bool, true
inline const char *const JournalPaper = "paper.journal";               // bool, true
inline const char *const CoverOpen = "printer.coverOpen";              // bool, false
inline const char *const LastPrintResult = "printer.lastResult";       // int, 0
inline const char *const DrawerOpen = "drawer.open";                   // bool, false
// Two decimals in prices (the decimal point position).
inline const char *const PointPosition = "ecr.pointPosition"; // bool, true
// Number of the device in the shop ("номер ККМ в зале").
inline const char *const LogicalNumber = "ecr.logicalNumber"; // int, 1
// Blocked after a wrong tax inspector password.
inline const char *const TaxPasswordBlocked = "ecr.taxPasswordBlocked"; // bool, false
// Restarts and resets of the device (RebootKKT, ResetECR), counted: what the
// device held only while it ran (a dump stream opened before the last one)
// is over. Kept in memory so every program on the device sees the restart.
inline const char *const Restarts = "ecr.restarts"; // int, 0
// Registration: fiscalizations made so far and the taxpayer's INN.
inline const char *const RegistrationCount = "reg.count"; // int, 0
inline const char *const INN = "reg.inn";                 // QString, empty
// Update of the marking-code check keys (shown for model 254):
// 254 = not needed, 255 = no link to the key server, 0 = updated; the
// status holds the key count shifted left by 2 and the urgency bits 0-1.
inline const char *const UpdateKeysResult = "fn.updateKeysResult"; // int, 254
inline const char *const UpdateKeysStatus = "fn.updateKeysStatus"; // int, 0
// Status word of the SKNO unit (models with one).
inline const char *const SKNOStatus = "skno.status"; // int, 0x0844
// Firmware installed by an update; absent: the model's own firmware.
inline const char *const FirmwareVersion = "fw.version"; // QString
inline const char *const FirmwareBuild = "fw.build";     // int
inline const char *const FirmwareDate = "fw.date";       // QDate
} // namespace EmuKey
