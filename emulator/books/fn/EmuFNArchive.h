#pragma once
// The FN's fiscal archive: every fiscal document the FN has made, kept in
// the device's memory file (own table "fn_documents", keyed by FN serial
// number and document number), with the reading commands: FNFindDocument,
// FNGetDocumentAsString, FNReadFiscalBarcode, FNGetFiscalizationResult,
// FNGetFiscalizationResultByNumber, FNRequestRegistrationTLV,
// FNRequestFiscalDocumentTLV, FNReadFiscalDocumentTLV and FNPrintDocument.
// The OFD exchange over the archive (queue, acknowledgement, tickets) is
// EmuOFD's; the archive export EmuFNArchiveExport's.
//
// A document holds:
//   - its type (fiscal data format document type, EmuFNDocType), number,
//     date and time, shift number and fiscal sign;
//   - `fields`: what the driver reports for it, keyed by driver member name
//     ("INN", "TaxType", "SessionNumber", "OperationType", "Summ1" as
//     amount text, ...); reading a document sets exactly these members;
//   - `tlv`: its body as a chain of TLV tags, the last one the fiscal sign
//     (tag 1077);
//   - whether the OFD has acknowledged it, and when (its ticket, kept in
//     the table "fn_tickets"). Nothing in the FN confirms documents by
//     itself: the OFD exchange (EmuOFD) calls EmuFNArchiveConfirm, always
//     for every document up to a number, so the documents not acknowledged
//     are the last ones of the archive without a gap.

#include "EmuCall.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QVector>

namespace EmuFNDocType {
constexpr int Registration = 1;
constexpr int OpenShift = 2;
constexpr int Receipt = 3;
constexpr int Bso = 4;
constexpr int CloseShift = 5;
constexpr int CloseFiscalMode = 6;
constexpr int OperatorConfirmation = 7;
constexpr int Reregistration = 11;
constexpr int CalculationState = 21;
constexpr int CorrectionReceipt = 31;
constexpr int CorrectionBso = 41;
} // namespace EmuFNDocType

struct TEmuFNDocument
{
    int number = 0;
    int type = 0;
    QDateTime made;
    quint32 fiscalSign = 0;
    int shift = 0;
    QVariantMap fields;
    QByteArray tlv;
    bool confirmed = false;
};

// Documents the OFD has not acknowledged yet.
struct TEmuFNUnconfirmed
{
    int count = 0;
    int firstNumber = 0;
    QDateTime firstMade;
    int firstSize = 0; // bytes of the first one's TLV
};

// Each returns false when the memory could not be read or written.
bool EmuFNArchiveAdd(TEmuDevice &device, const QString &fn, const TEmuFNDocument &doc);
// *found tells whether the document exists.
bool EmuFNArchiveFind(TEmuDevice &device, const QString &fn, int number, TEmuFNDocument *doc, bool *found);
// Registration and re-registration documents, oldest first.
bool EmuFNArchiveRegistrations(TEmuDevice &device, const QString &fn, QVector<TEmuFNDocument> *docs);
bool EmuFNArchiveUnconfirmed(TEmuDevice &device, const QString &fn, TEmuFNUnconfirmed *out);
// The last document not acknowledged that was made at `madeBy` or earlier
// (0 when there is none).
bool EmuFNArchiveDue(TEmuDevice &device, const QString &fn, const QDateTime &madeBy, int *number);
// The documents numbered `from` to `to` that exist, in number order.
bool EmuFNArchiveRange(TEmuDevice &device, const QString &fn, int from, int to, QVector<TEmuFNDocument> *docs);
// The OFD acknowledged every document up to `number`: each one not
// acknowledged yet gets its ticket, dated `acked`, or, when that is not
// valid, `delaySecs` after the document was made.
bool EmuFNArchiveConfirm(TEmuDevice &device, const QString &fn, int number, const QDateTime &acked = QDateTime(),
                         int delaySecs = 0);
// When the OFD acknowledged the document; *found false when it has not.
bool EmuFNArchiveTicket(TEmuDevice &device, const QString &fn, int number, QDateTime *acked, bool *found);
// Forgets every document of the FN and their tickets (a debug FN reset to
// its factory state).
bool EmuFNArchiveClear(TEmuDevice &device, const QString &fn);

// Sets the driver outputs a document reports (FNFindDocument): its type,
// number, date and time, fiscal sign, OFD acknowledgement and its own values.
void EmuFNReportDocument(TEmuCall &call, const TEmuFNDocument &doc);

// The fiscal sign of a document body: a 32-bit keyed hash of the FN serial
// number and the body, never 0.
quint32 EmuFNFiscalSign(const QString &fn, const QByteArray &body);

// The document as text, one line per tag: the title, then "label: value";
// with showTags each tag line starts with its number in brackets.
QStringList EmuFNDocumentLines(const TEmuFNDocument &doc, bool showTags);
// The document as the FN prints it: the text above with a rule under the
// title.
QStringList EmuFNPrintedLines(const TEmuFNDocument &doc);
// Title of a document type ("ОТЧЕТ О РЕГИСТРАЦИИ", ...).
QString EmuFNDocumentTitle(int type);
// Whether a document type is a receipt (3, 4, 31, 41: receipts and BSO,
// and their corrections).
bool EmuFNIsReceipt(int type);
// Whether the document is a receipt (types 3, 4, 31, 41) that carries a
// product code (tag 1162) or a marking code (tag 2000), in an item or on
// its own.
bool EmuFNDocumentHasMarking(const TEmuFNDocument &doc);

// TLV builders for document bodies: strings in code page 866, numbers
// little-endian, dates as unix time of the local date and time.
QByteArray EmuFNTlvString(int tag, const QString &text);
QByteArray EmuFNTlvByte(int tag, int value);
QByteArray EmuFNTlvUInt32(int tag, quint32 value);
QByteArray EmuFNTlvTime(int tag, const QDateTime &when);
// The value bytes of the first `tag` in a chain of TLVs; *found false when absent.
QByteArray EmuFNTlvFind(const QByteArray &chain, int tag, bool *found = nullptr);
// The whole first TLV (header and value) of `tag` in a chain; empty when absent.
QByteArray EmuFNTlvFindWhole(const QByteArray &chain, int tag);

void RegisterEmuFNArchive(TEmuMethodTable &table);
