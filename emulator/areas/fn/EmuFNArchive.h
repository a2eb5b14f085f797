#pragma once
// The FN's fiscal archive: every fiscal document the FN has made, kept in
// the device's memory file (own table "fn_documents", keyed by FN serial
// number and document number), with the reading commands: FNFindDocument,
// FNGetDocumentAsString, FNReadFiscalBarcode, FNGetFiscalizationResult,
// FNGetFiscalizationResultByNumber, FNRequestRegistrationTLV and the basics
// of the OFD exchange state (FNGetInfoExchangeStatus,
// FNGetUnconfirmedDocCount).
//
// A document holds:
//   - its type (fiscal data format document type, EmuFNDocType), number,
//     date and time, shift number and fiscal sign;
//   - `fields`: what the driver reports for it, keyed by driver member name
//     ("INN", "TaxType", "SessionNumber", "OperationType", "Summ1" as
//     amount text, ...); reading a document sets exactly these members;
//   - `tlv`: its body as a chain of TLV tags, the last one the fiscal sign
//     (tag 1077);
//   - whether the OFD has acknowledged it. Nothing in the FN confirms
//     documents by itself: the OFD exchange calls EmuFNArchiveConfirm.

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
    int firstSize = 0;   // bytes of the first one's TLV
};

// Each returns false when the memory could not be read or written.
bool EmuFNArchiveAdd(TEmuDevice &device, const QString &fn, const TEmuFNDocument &doc);
// *found tells whether the document exists.
bool EmuFNArchiveFind(TEmuDevice &device, const QString &fn, int number, TEmuFNDocument *doc, bool *found);
// Registration and re-registration documents, oldest first.
bool EmuFNArchiveRegistrations(TEmuDevice &device, const QString &fn, QVector<TEmuFNDocument> *docs);
bool EmuFNArchiveUnconfirmed(TEmuDevice &device, const QString &fn, TEmuFNUnconfirmed *out);
// Receipts (types 3, 4, 31, 41) made in the given shift.
bool EmuFNArchiveShiftReceipts(TEmuDevice &device, const QString &fn, int shift, int *count);
// The OFD acknowledged every document up to `number`.
bool EmuFNArchiveConfirm(TEmuDevice &device, const QString &fn, int number);
// Forgets every document of the FN (a debug FN reset to its factory state).
bool EmuFNArchiveClear(TEmuDevice &device, const QString &fn);

// The fiscal sign of a document body: a 32-bit keyed hash of the FN serial
// number and the body, never 0.
quint32 EmuFNFiscalSign(const QString &fn, const QByteArray &body);

// The document as text, one line per tag: the title, then "label: value";
// with showTags each tag line starts with its number in brackets.
QStringList EmuFNDocumentLines(const TEmuFNDocument &doc, bool showTags);
// Title of a document type ("ОТЧЕТ О РЕГИСТРАЦИИ", ...).
QString EmuFNDocumentTitle(int type);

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
