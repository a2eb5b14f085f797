#pragma once
// OFD exchange area: the documents the FN keeps for the fiscal data operator
// (OFD) until the OFD acknowledges them, and a simulated OFD that does.
//
// The queue is the FN's documents the OFD has not acknowledged (the archive's
// flag, EmuFNArchiveUnconfirmed); it grows with every document the FN makes.
// The OFD acknowledges in order: every document up to one number gets its
// ticket, the date and time of the acknowledgement, with the OFD's fiscal
// sign (EmuOFDFiscalSign). Which OFD the device talks to is the device
// setting OFDMode:
//   0 automatic (the default, as a device connected to its OFD): a
//     document counts as acknowledged OFDDelaySecs (by default 2) seconds
//     after it was made, its ticket dated then;
//   1 on demand: nothing is acknowledged until
//     EmuOFDAcknowledgeAll (the settings dialog's button "Подтвердить все
//     сейчас"), the tickets dated at that moment;
//   2 offline: the OFD cannot be reached and acknowledges nothing.
// The setting OFDError (1-6) makes a reachable OFD answer with that error
// instead of a ticket: nothing is acknowledged, and table 20 shows the error
// (flag and code) and a log line. The clock is the device clock
// (EmuDeviceNow), so a test moves it forward instead of waiting.
//
// There are no timers: the automatic OFD catches up lazily, in
// EmuOFDUpdate, which every FN command (EmuFNCommand), every document made
// (EmuFNMakeDocument) and every reading of table 20 call first. It also
// keeps table 20 up to date:
//   1 the exchange status bits (below), 2 the number of documents in the
//   queue, 3 the first one's number, 4 its date and time, 5 when the OFD
//   last answered ("dd.MM.yyyy HH:mm"), 6 the error flag and 7 the error
//   code of its last answer, 8-17 the last ten lines of the exchange log,
//   oldest first: "12.12.2026 10:00:01 ФД 15 подтвержден ОФД",
//   "12.12.2026 10:00:01 ФД 15: ошибка ОФД 3".
//
// Driver methods:
//   FNGetInfoExchangeStatus: InfoExchangeStatus (with a queue: bit 1 a
//     message for the OFD, and when the OFD is reachable bit 0 transport
//     connected and, unless it answered with an error, bit 2 waiting for its
//     answer; 0 without a queue), MessageState (1 while a message is being
//     sent: queue and OFD reachable), MessageCount, DocumentNumber, Date and
//     Time of the first document in the queue;
//   FNGetUnconfirmedDocCount: DocumentCount;
//   FNGetOFDTicketByDocNumber (DocumentNumber): Date, Time, FiscalSignOFD (18
//     bytes, one character per byte), DocumentNumber; 8 for a document that
//     does not exist or has no ticket yet;
//   FNPrintOperatorConfirm (DocumentNumber): prints the acknowledgement of
//     the document; 8 as above, 4Ah with a receipt open.
//
// State key: ofd.refused, the document an error answer of the OFD was
// logged for (logged once, not at every command).

#include "EmuCall.h"

#include <QByteArray>
#include <QString>

namespace EmuOFDMode {
constexpr int Automatic = 0;
constexpr int OnDemand = 1;
constexpr int Offline = 2;
} // namespace EmuOFDMode

// Bits of the exchange status (FNGetInfoExchangeStatus, table 20 field 1).
namespace EmuOFDStatus {
constexpr int Connected = 0x01;
constexpr int MessageForOFD = 0x02;
constexpr int WaitingForAnswer = 0x04;
} // namespace EmuOFDStatus

// Whether the driver object running a command carries the OFD exchange:
// not while its OFDExchangeSuspended is set.
bool EmuOFDExchanging(const TEmuCall &call);

// Lets the simulated OFD catch up (automatic mode) and brings table 20 up
// to date. `exchanging` false (a driver object that suspended the exchange)
// sends nothing, so nothing is acknowledged and the exchange status shows
// no transport connection. Changes memory only when something changed,
// taking the write lock then even in a reading command
// (TEmuDevice::beginWriting). Returns 0 or the memory error code.
int EmuOFDUpdate(TEmuDevice &device, bool exchanging = true);

// The OFD acknowledges every document in the queue now, whatever its mode
// (but offline). *acknowledged is how many it took. Returns 0; 11h ("нет
// транспортного соединения") when the OFD is offline; 20h ("сообщение от
// ОФД не может быть принято") when it answers with the error of the
// setting OFDError; or the memory error code.
int EmuOFDAcknowledgeAll(TEmuDevice &device, int *acknowledged = nullptr);

// The OFD's fiscal sign of a document's ticket: 18 bytes, HMAC-SHA256 keyed
// with the simulated OFD's key over the FN serial number (ASCII), the
// document number and its fiscal sign (each 4 bytes, little-endian), cut
// to its first 18 bytes.
QByteArray EmuOFDFiscalSign(const QString &fn, int number, quint32 fiscalSign);

void RegisterEmuOFD(TEmuMethodTable &table);

// The OFD follows the fiscal books: it catches up before every FN command
// and takes every document made into its queue.
class TEmuBooksListener;
TEmuBooksListener &EmuOFDFollower();
