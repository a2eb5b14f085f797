#pragma once
// Result codes the virtual cash register answers and their descriptions.
// Negative codes are the driver's own (link, database, arguments); positive
// codes are the device's and its fiscal storage's.

#include <QString>

namespace EmuCode {
constexpr int Ok = 0;
constexpr int NoLink = -1; // no answer from the device
constexpr int PortBusy = -2;
constexpr int NotConnected = -16;             // command without a prior Connect
constexpr int DatabaseError = -20;            // the device memory cannot be read or written
constexpr int DatabaseBusy = -21;             // locked by another program for too long
constexpr int BadArgument = -22;              // a property value the command cannot take
constexpr int Cancelled = -23;                // a dialog closed without saving
constexpr int FileError = -60;                // a file the driver was given cannot be read or written
constexpr int FileFormatBad = -61;            // a file the driver was given is not in the expected format
constexpr int TagTypeUnknown = -40;           // TagType is not a type the driver encodes
constexpr int TagValueBad = -41;              // the tag value does not fit its type
constexpr int STLVNotOpen = -42;              // a composite tag member or send without FNBeginSTLVTag
constexpr int TLVDataBad = -43;               // TLVData is not a well-formed chain of tags
constexpr int TagNotDescribed = -44;          // FNGetTagDescription: a tag the driver does not know
constexpr int NoGui = -45;                    // a driver dialog asked for in a program without windows
constexpr int ExchangeDataBad = -50;          // TransferBytes is not valid hex text / 8-bit text
constexpr int FnUnknownCommand = 1;           // FN: unknown command or parameters
constexpr int FnBadState = 2;                 // FN: wrong phase of its life for this command
constexpr int FnFailure = 3;                  // FN: storage failure
constexpr int FnNoData = 8;                   // FN: requested data are not in the archive
constexpr int FnBadParameter = 9;             // FN: a parameter the storage refuses
constexpr int FnTlvTooLarge = 0x10;           // FN: the TLV data exceed their size limit
constexpr int FnNoTransport = 0x11;           // FN: no transport connection (the OFD cannot be reached)
constexpr int FnShiftOpen = 0x16;             // the shift is open too long / already open
constexpr int FnBadRequisite = 0x18;          // FN: a requisite it refuses (a registration number that does not match)
constexpr int FnRequisiteMismatch = 0x19;     // FN: a requisite other than the registration's (tax system, INN)
constexpr int FnOFDMessageRefused = 0x20;     // FN: the OFD's message cannot be taken (the OFD answered an error)
constexpr int FnNoAnswer = 0x30;              // FN: not fitted or not answering
constexpr int NotSupportedInMode = 0x33;      // 51: wrong parameters in the command
constexpr int NoData = 0x34;                  // 52: no such line/record
constexpr int UnknownCommand = 0x37;          // 55: command not supported
constexpr int PrinterBusy = 0x50;             // 80: printing in progress
constexpr int ReceiptOpenWrongCommand = 0x4A; // 74: command not possible with an open receipt
constexpr int PrinterBusy2 = 0x4B;            // 75: print buffer full
constexpr int NoReceiptPaper = 0x6B;          // 107: the receipt roll is out
constexpr int BadFont = 0x7D;                 // 125: no such font in this printer
constexpr int BadPassword = 0x4F;             // 79: wrong password
constexpr int TableNotDefined = 0x5D;         // 93: no such table
constexpr int FieldNotDefined = 0x5E;         // 94: no such field/row
constexpr int ValueOutOfRange = 0x5F;         // 95: value outside the field's range
constexpr int ShiftOpenWrongCommand = 0x61;   // 97: command not possible with the open shift
constexpr int ShiftClosedWrongCommand = 0x62; // 98: command not possible with the closed shift
constexpr int WrongMode = 0x73;               // 115: command not supported in this mode
constexpr int DateMismatch = 0x7C;            // 124: the date does not match the one waiting for confirmation
constexpr int WrongAction = 0x9B;             // 155: an action the device does not allow (once only, ...)
} // namespace EmuCode

// The description of a code ("Ошибок нет" for 0); an unknown code gets a
// generic text with its number. The table in EmuErrors.cpp describes the
// driver's own codes, the FN's codes 01h-2Fh and the device's codes 30h-D7h
// and E0h-E4h.
QString EmuErrorText(int code);
