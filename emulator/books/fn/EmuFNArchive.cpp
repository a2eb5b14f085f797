#include "EmuFNArchive.h"

#include "EmuCp866.h"
#include "EmuFN.h"
#include "EmuState.h"
#include "EmuTags.h"

#include <QtEndian>

#include <functional>

namespace {

const char *const kSchema = "CREATE TABLE IF NOT EXISTS fn_documents ("
                            " fn TEXT NOT NULL,"
                            " number INTEGER NOT NULL,"
                            " type INTEGER NOT NULL,"
                            " made TEXT NOT NULL,"
                            " sign INTEGER NOT NULL,"
                            " shift INTEGER NOT NULL DEFAULT 0,"
                            " fields BLOB,"
                            " tlv BLOB,"
                            " confirmed INTEGER NOT NULL DEFAULT 0,"
                            " PRIMARY KEY (fn, number))";

const char *const kColumns = "number, type, made, sign, shift, fields, tlv, confirmed";

const QString kTimeFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss");

// The OFD's tickets: when it acknowledged each document. The ticket's
// fiscal sign follows from the document (EmuOFD), so only the time is kept.
const char *const kTicketSchema = "CREATE TABLE IF NOT EXISTS fn_tickets ("
                                  " fn TEXT NOT NULL,"
                                  " number INTEGER NOT NULL,"
                                  " acked TEXT NOT NULL,"
                                  " PRIMARY KEY (fn, number))";

// The indexes keep every lookup from reading the whole archive: by type
// (the registrations every document repeats), the OFD's queue (the
// documents not acknowledged, first and last) and the receipts of a shift.
bool ensureSchema(TEmuDevice &device)
{
    TEmuStore &store = device.store();
    return store.ensureSchema(QString::fromLatin1(kSchema)) &&
           store.ensureSchema(
               QStringLiteral("CREATE INDEX IF NOT EXISTS fn_documents_type ON fn_documents (fn, type, number)")) &&
           store.ensureSchema(QStringLiteral(
               "CREATE INDEX IF NOT EXISTS fn_documents_queue ON fn_documents (fn, confirmed, number)")) &&
           store.ensureSchema(
               QStringLiteral("CREATE INDEX IF NOT EXISTS fn_documents_shift ON fn_documents (fn, shift)")) &&
           store.ensureSchema(QString::fromLatin1(kTicketSchema));
}

// The single value of a one-row query (NULL: invalid).
bool selectValue(TEmuDevice &device, const QString &sql, const QVariantList &params, QVariant *value)
{
    QVector<QVariantList> rows;
    if (!device.store().exec(sql, params, &rows))
        return false;
    *value = rows.value(0).value(0);
    return true;
}

// A document as stored; false with the reason when its fields cannot be
// read back or hold an amount the driver cannot report.
bool documentOf(const QVariantList &row, TEmuFNDocument *doc, QString *why)
{
    doc->number = row.value(0).toInt();
    doc->type = row.value(1).toInt();
    doc->made = QDateTime::fromString(row.value(2).toString(), kTimeFormat);
    doc->fiscalSign = quint32(row.value(3).toLongLong());
    doc->shift = row.value(4).toInt();
    QVariant fields;
    if (!TEmuStore::tryDecode(row.value(5).toByteArray(), &fields, why))
        return false;
    doc->fields = fields.toMap();
    for (auto it = doc->fields.constBegin(); it != doc->fields.constEnd(); ++it) {
        TarvoMember m;
        if (TarvoMemberByName(it.key(), &m) && TarvoMemberInfoOf(m).kind == TarvoKind::CUR && it.value().isValid() &&
            !TCurrency::tryFromVariant(it.value(), nullptr)) {
            *why = QStringLiteral("%1 is not an amount: %2").arg(it.key(), it.value().toString().left(40));
            return false;
        }
    }
    doc->tlv = row.value(6).toByteArray();
    doc->confirmed = row.value(7).toBool();
    return true;
}

// Runs a SELECT of whole documents of one FN; `where` follows "fn = ?".
bool selectDocuments(TEmuDevice &device, const QString &where, const QVariantList &params,
                     QVector<TEmuFNDocument> *docs)
{
    if (!ensureSchema(device))
        return false;
    QVector<QVariantList> rows;
    const QString sql =
        QStringLiteral("SELECT %1 FROM fn_documents WHERE fn = ? %2").arg(QLatin1String(kColumns), where);
    if (!device.store().exec(sql, params, &rows))
        return false;
    docs->clear();
    for (const auto &row : std::as_const(rows)) {
        TEmuFNDocument doc;
        QString why;
        if (!documentOf(row, &doc, &why)) {
            device.setMemoryError(QStringLiteral("document %1 is damaged: %2").arg(doc.number).arg(why));
            return false;
        }
        docs->append(doc);
    }
    return true;
}

// --- Document text ------------------------------------------------------

// Composites inside composites are shown this deep at most (the format
// nests them two levels).
constexpr int kMaxCompositeDepth = 4;

const char *const kTaxSystemNames[] = {"ОСН", "УСН доход", "УСН доход минус расход", "ЕНВД", "ЕСХН", "Патент"};

struct TDocTitle
{
    int type;
    const char *title;
};

const TDocTitle kDocTitles[] = {
    {EmuFNDocType::Registration, "ОТЧЕТ О РЕГИСТРАЦИИ"},
    {EmuFNDocType::OpenShift, "ОТЧЕТ ОБ ОТКРЫТИИ СМЕНЫ"},
    {EmuFNDocType::Receipt, "КАССОВЫЙ ЧЕК"},
    {EmuFNDocType::Bso, "БЛАНК СТРОГОЙ ОТЧЕТНОСТИ"},
    {EmuFNDocType::CloseShift, "ОТЧЕТ О ЗАКРЫТИИ СМЕНЫ"},
    {EmuFNDocType::CloseFiscalMode, "ОТЧЕТ О ЗАКРЫТИИ ФН"},
    {EmuFNDocType::OperatorConfirmation, "ПОДТВЕРЖДЕНИЕ ОПЕРАТОРА"},
    {EmuFNDocType::Reregistration, "ОТЧЕТ ОБ ИЗМ. ПАРАМЕТРОВ РЕГИСТРАЦИИ"},
    {EmuFNDocType::CalculationState, "ОТЧЕТ О ТЕКУЩЕМ СОСТОЯНИИ РАСЧЕТОВ"},
    {EmuFNDocType::CorrectionReceipt, "КАССОВЫЙ ЧЕК КОРРЕКЦИИ"},
    {EmuFNDocType::CorrectionBso, "БСО КОРРЕКЦИИ"},
};

quint64 littleEndianValue(const QByteArray &value)
{
    quint64 v = 0;
    for (int k = std::min<int>(value.size(), 8) - 1; k >= 0; --k)
        v = (v << 8) | quint8(value[k]);
    return v;
}

QDateTime unixTimeToLocal(quint64 secs)
{
    // Documents keep the local date and time counted as if it were UTC.
    const QDateTime utc = QDateTime::fromSecsSinceEpoch(qint64(secs), Qt::UTC);
    return QDateTime(utc.date(), utc.time());
}

bool printable(const QString &text)
{
    for (const QChar ch : text)
        if (!ch.isPrint())
            return false;
    return true;
}

QString taxSystemsText(quint64 mask)
{
    QStringList names;
    for (int bit = 0; bit < int(std::size(kTaxSystemNames)); ++bit)
        if (mask & (quint64(1) << bit))
            names << QString::fromUtf8(kTaxSystemNames[bit]);
    return names.join(QStringLiteral(", "));
}

QString ffdText(quint64 code)
{
    switch (code) {
    case 2:
        return QStringLiteral("1.05");
    case 3:
        return QStringLiteral("1.1");
    case 4:
        return QStringLiteral("1.2");
    default:
        return QString::number(code);
    }
}

// FVLN: the decimal-point position, then the digits as VLN.
QString fvlnText(const QByteArray &value)
{
    if (value.isEmpty())
        return QString();
    const int decimals = quint8(value[0]);
    QString digits = QString::number(littleEndianValue(value.mid(1)));
    if (decimals == 0 || decimals > 18)
        return digits;
    if (digits.size() <= decimals)
        digits = QString(decimals + 1 - digits.size(), QLatin1Char('0')) + digits;
    return digits.left(digits.size() - decimals) + QLatin1Char('.') + digits.right(decimals);
}

QString valueText(TEmuTagView view, const QByteArray &value)
{
    switch (view) {
    case TEmuTagView::String:
        return EmuFromCp866(value).trimmed();
    case TEmuTagView::Number:
        return QString::number(littleEndianValue(value));
    case TEmuTagView::Time:
        return unixTimeToLocal(littleEndianValue(value)).toString(QStringLiteral("dd.MM.yyyy hh:mm"));
    case TEmuTagView::Flag:
        return QString();
    case TEmuTagView::Sign:
        return QString::number(qFromBigEndian<quint32>(value.right(4).constData()));
    case TEmuTagView::TaxSystems:
        return taxSystemsText(littleEndianValue(value));
    case TEmuTagView::Ffd:
        return ffdText(littleEndianValue(value));
    case TEmuTagView::Amount: {
        const quint64 kopecks = littleEndianValue(value); // VLN in kopecks
        return QStringLiteral("%1.%2").arg(kopecks / 100).arg(kopecks % 100, 2, 10, QLatin1Char('0'));
    }
    case TEmuTagView::Fvln:
        return fvlnText(value);
    case TEmuTagView::Composite:
    case TEmuTagView::Bytes:
        return QString::fromLatin1(value.toHex(' ').toUpper());
    }
    return QString();
}

QString unknownTagText(const QByteArray &value)
{
    const QString text = EmuFromCp866(value);
    return printable(text) ? text : QString::fromLatin1(value.toHex(' ').toUpper());
}

QString tagLine(int tag, const QByteArray &value, bool showTags)
{
    const TEmuTagInfo *t = EmuFindTag(tag);
    QString line;
    if (t && t->view == TEmuTagView::Flag)
        line = t->label;
    else if (t)
        line = t->label + QStringLiteral(": ") + valueText(t->view, value);
    else
        line = QStringLiteral("Тег %1: %2").arg(tag).arg(unknownTagText(value));
    return showTags ? QStringLiteral("[%1] %2").arg(tag).arg(line) : line;
}

// --- Driver outputs -------------------------------------------------------

// Members a document may report; reading a document sets all of them, those
// the document has not to their empty value.
const TarvoMember kDocumentMembers[] = {
    TarvoMember::INN,
    TarvoMember::INNOFD,
    TarvoMember::KKTRegistrationNumber,
    TarvoMember::TaxType,
    TarvoMember::WorkMode,
    TarvoMember::WorkModeEx,
    TarvoMember::RegistrationReasonCode,
    TarvoMember::RegistrationReasonCodeEx,
    TarvoMember::SessionNumber,
    TarvoMember::OperationType,
    TarvoMember::Summ1,
    TarvoMember::DocumentCount,
    TarvoMember::Date2,
    TarvoMember::Time2,
};

} // namespace

void EmuFNReportDocument(TEmuCall &call, const TEmuFNDocument &doc)
{
    for (TarvoMember m : kDocumentMembers)
        call.set(m, doc.fields.value(QString::fromLatin1(TarvoMemberName(m))));
    for (auto it = doc.fields.constBegin(); it != doc.fields.constEnd(); ++it) {
        TarvoMember m;
        if (TarvoMemberByName(it.key(), &m))
            call.set(m, it.value());
    }
    call.set(TarvoMember::DocumentType, doc.type);
    call.set(TarvoMember::DocumentNumber, doc.number);
    call.set(TarvoMember::Date, doc.made.date());
    call.set(TarvoMember::Time, doc.made.time());
    call.set(TarvoMember::FiscalSign, int(doc.fiscalSign));
    call.set(TarvoMember::FiscalSignAsString, QString::number(doc.fiscalSign));
    call.set(TarvoMember::OFDTicketReceived, doc.confirmed);
}

namespace {

// Looks the document up for a reading command; 0 or the code to answer.
int findDocument(TEmuCall &call, int number, TEmuFNDocument *doc)
{
    bool found = false;
    if (!EmuFNArchiveFind(call.dev, EmuFNSerial(call.dev), number, doc, &found))
        return EmuCode::DatabaseError;
    return found ? EmuCode::Ok : EmuCode::FnNoData;
}

// The registration with ordinal `ordinal` (from 1), or the last one when
// `ordinal` is 0.
int findRegistration(TEmuCall &call, int ordinal, TEmuFNDocument *doc)
{
    QVector<TEmuFNDocument> docs;
    if (!EmuFNArchiveRegistrations(call.dev, EmuFNSerial(call.dev), &docs))
        return EmuCode::DatabaseError;
    if (ordinal == 0) {
        if (docs.isEmpty())
            return EmuCode::FnBadState; // never registered
        *doc = docs.last();
        return EmuCode::Ok;
    }
    if (ordinal < 1 || ordinal > docs.size())
        return EmuCode::FnNoData;
    *doc = docs[ordinal - 1];
    return EmuCode::Ok;
}

} // namespace

bool EmuFNIsReceipt(int type)
{
    return type == EmuFNDocType::Receipt || type == EmuFNDocType::Bso || type == EmuFNDocType::CorrectionReceipt ||
           type == EmuFNDocType::CorrectionBso;
}

namespace {

// --- Handlers --------------------------------------------------------------

int findDocumentCommand(TEmuCall &call)
{
    TEmuFNDocument doc;
    const int code = findDocument(call, call.i(TarvoMember::DocumentNumber), &doc);
    if (code == EmuCode::Ok)
        EmuFNReportDocument(call, doc);
    return code;
}

int fiscalizationResult(TEmuCall &call, int ordinal)
{
    TEmuFNDocument doc;
    const int code = findRegistration(call, ordinal, &doc);
    if (code == EmuCode::Ok)
        EmuFNReportDocument(call, doc);
    return code;
}

int getFiscalizationResult(TEmuCall &call) { return fiscalizationResult(call, 0); }

int getFiscalizationResultByNumber(TEmuCall &call)
{
    const int ordinal = call.i(TarvoMember::RegistrationNumber);
    return ordinal < 1 ? EmuCode::FnNoData : fiscalizationResult(call, ordinal);
}

// The document a text request names: RequestDocumentType 0 the document
// DocumentNumber, 1 the registration RegistrationNumber. Its text goes to
// StringForPrinting (emptied first), with the tag numbers when ShowTagNumber.
int documentAsString(TEmuCall &call, TEmuFNDocument *doc)
{
    call.set(TarvoMember::StringForPrinting, QString());
    int code;
    if (call.i(TarvoMember::RequestDocumentType) == 1) {
        const int ordinal = call.i(TarvoMember::RegistrationNumber);
        code = ordinal < 1 ? EmuCode::FnNoData : findRegistration(call, ordinal, doc);
    } else {
        code = findDocument(call, call.i(TarvoMember::DocumentNumber), doc);
    }
    if (code == EmuCode::Ok)
        call.set(TarvoMember::StringForPrinting,
                 EmuFNDocumentLines(*doc, call.b(TarvoMember::ShowTagNumber)).join(QStringLiteral("\r\n")));
    return code;
}

int getDocumentAsString(TEmuCall &call)
{
    TEmuFNDocument doc;
    return documentAsString(call, &doc);
}

// FNPrintDocument: the document printed again, under "КОПИЯ", and its text
// as FNGetDocumentAsString gives it. Not in the middle of a receipt.
int printDocument(TEmuCall &call)
{
    if (call.dev.boolValue(EmuKey::ReceiptOpen))
        return EmuCode::ReceiptOpenWrongCommand;
    TEmuFNDocument doc;
    if (const int code = documentAsString(call, &doc))
        return code;
    QStringList lines = EmuFNPrintedLines(doc);
    lines.prepend(QStringLiteral("КОПИЯ"));
    return EmuFNPrint(call.dev, lines);
}

// Reading a document's TLV tag by tag: the document and the offset of the
// next top-level tag, kept between the calls.
const char *const kTlvReadKey = "fn.tlvRead";

// FNRequestFiscalDocumentTLV: DocumentType and DataLength (bytes of TLV)
// of DocumentNumber; the reading starts at its first tag.
int requestFiscalDocumentTLV(TEmuCall &call)
{
    TEmuFNDocument doc;
    const int number = call.i(TarvoMember::DocumentNumber);
    const int code = findDocument(call, number, &doc);
    if (code != EmuCode::Ok)
        return code;
    call.set(TarvoMember::DocumentType, doc.type);
    call.set(TarvoMember::DataLength, int(doc.tlv.size()));
    call.dev.setValue(QLatin1String(kTlvReadKey), QVariantList{number, 0});
    return EmuCode::Ok;
}

// FNReadFiscalDocumentTLV: the next top-level tag of DocumentNumber (whole,
// one character per byte) in TLVData; after the last one 8 (no more data),
// and the reading starts over at the first tag, so reading a document until
// 8 gives the same tags every time, with or without a request first. A
// document other than the one being read starts at its first tag.
int readFiscalDocumentTLV(TEmuCall &call)
{
    call.set(TarvoMember::TLVData, QString());
    const int number = call.i(TarvoMember::DocumentNumber);
    TEmuFNDocument doc;
    if (const int code = findDocument(call, number, &doc))
        return code;
    const QVariantList state = call.dev.value(QLatin1String(kTlvReadKey)).toList();
    const int pos = state.size() == 2 && state[0].toInt() == number ? state[1].toInt() : 0;
    QByteArray next;
    EmuForEachTlv(doc.tlv.mid(pos), [&](int, const QByteArray &, const QByteArray &whole) {
        next = whole;
        return false;
    });
    if (next.isEmpty()) {
        call.dev.removeValue(QLatin1String(kTlvReadKey));
        call.keepChangesOnRefusal = true;
        return EmuCode::FnNoData;
    }
    call.dev.setValue(QLatin1String(kTlvReadKey), QVariantList{number, pos + int(next.size())});
    call.set(TarvoMember::TLVData, QString::fromLatin1(next));
    return EmuCode::Ok;
}

int requestRegistrationTLV(TEmuCall &call)
{
    call.set(TarvoMember::TLVData, QString());
    const int ordinal = call.i(TarvoMember::RegistrationNumber);
    if (ordinal < 1)
        return EmuCode::FnNoData;
    TEmuFNDocument doc;
    const int code = findRegistration(call, ordinal, &doc);
    if (code != EmuCode::Ok)
        return code;
    const QByteArray tlv = EmuFNTlvFindWhole(doc.tlv, call.i(TarvoMember::TagNumber));
    if (tlv.isEmpty())
        return EmuCode::FnNoData;
    call.set(TarvoMember::TLVData, QString::fromLatin1(tlv));
    return EmuCode::Ok;
}

// The text of a receipt's QR code: date and time, total, FN, document
// number, fiscal sign and operation type.
int readFiscalBarcode(TEmuCall &call)
{
    call.set(TarvoMember::BarCode, QString());
    TEmuFNDocument doc;
    const int code = findDocument(call, call.i(TarvoMember::DocumentNumber), &doc);
    if (code != EmuCode::Ok)
        return code;
    if (!EmuFNIsReceipt(doc.type))
        return EmuCode::FnNoData;
    const TCurrency total = TCurrency::fromVariant(doc.fields.value(QStringLiteral("Summ1")));
    call.set(TarvoMember::BarCode,
             QStringLiteral("t=%1&s=%2&fn=%3&i=%4&fp=%5&n=%6")
                 .arg(doc.made.toString(QStringLiteral("yyyyMMddTHHmm")), total.toString(2), EmuFNSerial(call.dev))
                 .arg(doc.number)
                 .arg(doc.fiscalSign)
                 .arg(doc.fields.value(QStringLiteral("OperationType"), 1).toInt()));
    return EmuCode::Ok;
}

} // namespace

bool EmuFNArchiveAdd(TEmuDevice &device, const QString &fn, const TEmuFNDocument &doc)
{
    return ensureSchema(device) &&
           device.store().exec(QStringLiteral("INSERT INTO fn_documents (fn, %1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
                                   .arg(QLatin1String(kColumns)),
                               {fn, doc.number, doc.type, doc.made.toString(kTimeFormat), qint64(doc.fiscalSign),
                                doc.shift, TEmuStore::encode(doc.fields), doc.tlv, doc.confirmed ? 1 : 0});
}

bool EmuFNArchiveFind(TEmuDevice &device, const QString &fn, int number, TEmuFNDocument *doc, bool *found)
{
    QVector<TEmuFNDocument> docs;
    if (!selectDocuments(device, QStringLiteral("AND number = ?"), {fn, number}, &docs))
        return false;
    *found = !docs.isEmpty();
    if (*found)
        *doc = docs.first();
    return true;
}

bool EmuFNArchiveRegistrations(TEmuDevice &device, const QString &fn, QVector<TEmuFNDocument> *docs)
{
    // "+number": sorted after the lookup by type, so SQLite takes the index
    // by type instead of walking the whole archive in number order.
    return selectDocuments(device, QStringLiteral("AND type IN (?, ?) ORDER BY +number"),
                           {fn, EmuFNDocType::Registration, EmuFNDocType::Reregistration}, docs);
}

// The OFD acknowledges documents in order (EmuFNArchiveConfirm takes every
// one up to a number), so the queue runs from the first document not
// acknowledged to the last one: two lookups in the queue's index, whatever
// the size of the archive, instead of counting.
bool EmuFNArchiveUnconfirmed(TEmuDevice &device, const QString &fn, TEmuFNUnconfirmed *out)
{
    *out = TEmuFNUnconfirmed();
    if (!ensureSchema(device))
        return false;
    const QString edge = QStringLiteral("SELECT %1(number) FROM fn_documents WHERE fn = ? AND confirmed = 0");
    QVariant first, last;
    if (!selectValue(device, edge.arg(QLatin1String("MIN")), {fn}, &first))
        return false;
    if (first.isNull())
        return true;
    if (!selectValue(device, edge.arg(QLatin1String("MAX")), {fn}, &last))
        return false;
    QVector<QVariantList> rows;
    if (!device.store().exec(QStringLiteral("SELECT made, LENGTH(tlv) FROM fn_documents WHERE fn = ? AND number = ?"),
                             {fn, first}, &rows))
        return false;
    out->count = last.toInt() - first.toInt() + 1;
    out->firstNumber = first.toInt();
    out->firstMade = QDateTime::fromString(rows.value(0).value(0).toString(), kTimeFormat);
    out->firstSize = rows.value(0).value(1).toInt();
    return true;
}

bool EmuFNArchiveDue(TEmuDevice &device, const QString &fn, const QDateTime &madeBy, int *number)
{
    QVariant last;
    if (!ensureSchema(device) ||
        !selectValue(
            device, QStringLiteral("SELECT MAX(number) FROM fn_documents WHERE fn = ? AND confirmed = 0 AND made <= ?"),
            {fn, madeBy.toString(kTimeFormat)}, &last))
        return false;
    *number = last.toInt();
    return true;
}

bool EmuFNArchiveRange(TEmuDevice &device, const QString &fn, int from, int to, QVector<TEmuFNDocument> *docs)
{
    return selectDocuments(device, QStringLiteral("AND number BETWEEN ? AND ? ORDER BY number"), {fn, from, to}, docs);
}

bool EmuFNArchiveConfirm(TEmuDevice &device, const QString &fn, int number, const QDateTime &acked, int delaySecs)
{
    // The ticket's time: the one given, else the document's own time plus
    // the delay (as text in the archive's format, computed by SQLite).
    const QString when =
        acked.isValid() ? QStringLiteral("?") : QStringLiteral("strftime('%Y-%m-%dT%H:%M:%S', made, ?)");
    const QVariant whenValue =
        acked.isValid() ? QVariant(acked.toString(kTimeFormat)) : QVariant(QStringLiteral("%1 seconds").arg(delaySecs));
    TEmuStore &store = device.store();
    return ensureSchema(device) &&
           store.exec(QStringLiteral("INSERT OR REPLACE INTO fn_tickets (fn, number, acked) SELECT fn, number, %1"
                                     " FROM fn_documents WHERE fn = ? AND confirmed = 0 AND number <= ?")
                          .arg(when),
                      {whenValue, fn, number}) &&
           store.exec(
               QStringLiteral("UPDATE fn_documents SET confirmed = 1 WHERE fn = ? AND confirmed = 0 AND number <= ?"),
               {fn, number});
}

bool EmuFNArchiveTicket(TEmuDevice &device, const QString &fn, int number, QDateTime *acked, bool *found)
{
    QVariant value;
    if (!ensureSchema(device) ||
        !selectValue(device, QStringLiteral("SELECT acked FROM fn_tickets WHERE fn = ? AND number = ?"), {fn, number},
                     &value))
        return false;
    *found = !value.isNull();
    *acked = QDateTime::fromString(value.toString(), kTimeFormat);
    return true;
}

bool EmuFNArchiveClear(TEmuDevice &device, const QString &fn)
{
    return ensureSchema(device) && device.store().exec(QStringLiteral("DELETE FROM fn_documents WHERE fn = ?"), {fn}) &&
           device.store().exec(QStringLiteral("DELETE FROM fn_tickets WHERE fn = ?"), {fn});
}

quint32 EmuFNFiscalSign(const QString &fn, const QByteArray &body)
{
    // FNV-1a over the FN's serial number (its key) and the body, then the
    // MurmurHash3 finaliser to spread the bits.
    quint32 h = 2166136261u;
    auto mix = [&h](const QByteArray &bytes) {
        for (const char c : bytes)
            h = (h ^ quint8(c)) * 16777619u;
    };
    mix(fn.toLatin1());
    mix(body);
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h ? h : 1u;
}

QString EmuFNDocumentTitle(int type)
{
    for (const auto &t : kDocTitles)
        if (t.type == type)
            return QString::fromUtf8(t.title);
    return QStringLiteral("ФИСКАЛЬНЫЙ ДОКУМЕНТ");
}

// The lines of a chain of tags; a composite tag's members follow it, each
// indented one step further.
void appendTagLines(const QByteArray &chain, bool showTags, int depth, QStringList *lines)
{
    const QString indent(2 * depth, QLatin1Char(' '));
    EmuForEachTlv(chain, [&](int tag, const QByteArray &value, const QByteArray &) {
        const TEmuTagInfo *t = EmuFindTag(tag);
        if (t && t->view == TEmuTagView::Composite && depth < kMaxCompositeDepth) {
            const QString &head = t->label;
            *lines << indent + (showTags ? QStringLiteral("[%1] %2").arg(tag).arg(head) : head);
            appendTagLines(value, showTags, depth + 1, lines);
        } else {
            *lines << indent + tagLine(tag, value, showTags);
        }
        return true;
    });
}

QStringList EmuFNDocumentLines(const TEmuFNDocument &doc, bool showTags)
{
    QStringList lines{EmuFNDocumentTitle(doc.type)};
    appendTagLines(doc.tlv, showTags, 0, &lines);
    return lines;
}

QStringList EmuFNPrintedLines(const TEmuFNDocument &doc)
{
    QStringList lines = EmuFNDocumentLines(doc, false);
    lines.insert(1, QString(24, QLatin1Char('-')));
    return lines;
}

bool EmuFNDocumentHasMarking(const TEmuFNDocument &doc)
{
    if (!EmuFNIsReceipt(doc.type))
        return false;
    bool found = false;
    std::function<void(const QByteArray &, int)> walk = [&](const QByteArray &chain, int depth) {
        EmuForEachTlv(chain, [&](int tag, const QByteArray &value, const QByteArray &) {
            if (tag == 1162 || tag == 2000)
                found = true;
            else if (depth < kMaxCompositeDepth && EmuTagIsComposite(tag))
                walk(value, depth + 1);
            return !found;
        });
    };
    walk(doc.tlv, 0);
    return found;
}

QByteArray EmuFNTlvString(int tag, const QString &text)
{
    QByteArray bytes;
    EmuToCp866(text, &bytes);
    return EmuTlv(tag, bytes);
}

QByteArray EmuFNTlvByte(int tag, int value) { return EmuTlv(tag, QByteArray(1, char(value & 0xFF))); }

QByteArray EmuFNTlvUInt32(int tag, quint32 value)
{
    QByteArray bytes(4, 0);
    qToLittleEndian(value, bytes.data());
    return EmuTlv(tag, bytes);
}

QByteArray EmuFNTlvTime(int tag, const QDateTime &when)
{
    const QDateTime asUtc(when.date(), when.time(), Qt::UTC);
    return EmuFNTlvUInt32(tag, quint32(asUtc.toSecsSinceEpoch()));
}

QByteArray EmuFNTlvFind(const QByteArray &chain, int tag, bool *found)
{
    QByteArray out;
    bool hit = false;
    EmuForEachTlv(chain, [&](int t, const QByteArray &value, const QByteArray &) {
        if (t != tag)
            return true;
        out = value;
        hit = true;
        return false;
    });
    if (found)
        *found = hit;
    return out;
}

QByteArray EmuFNTlvFindWhole(const QByteArray &chain, int tag)
{
    QByteArray out;
    EmuForEachTlv(chain, [&](int t, const QByteArray &, const QByteArray &whole) {
        if (t != tag)
            return true;
        out = whole;
        return false;
    });
    return out;
}

void RegisterEmuFNArchive(TEmuMethodTable &table)
{
    table.add(TarvoMember::FNFindDocument, &EmuFNCommand<0x0A, &findDocumentCommand>, EmuReadOnly);
    table.add(TarvoMember::FNGetFiscalizationResult, &EmuFNCommand<0x0B, &getFiscalizationResult>, EmuReadOnly);
    table.add(TarvoMember::FNGetFiscalizationResultByNumber, &EmuFNCommand<0x0C, &getFiscalizationResultByNumber>,
              EmuReadOnly);
    table.add(TarvoMember::FNGetDocumentAsString, &EmuFNCommand<0x0D, &getDocumentAsString>, EmuReadOnly);
    table.add(TarvoMember::FNRequestFiscalDocumentTLV, &EmuFNCommand<0x40, &requestFiscalDocumentTLV>);
    table.add(TarvoMember::FNReadFiscalDocumentTLV, &EmuFNCommand<0x41, &readFiscalDocumentTLV>);
    table.add(TarvoMember::FNRequestRegistrationTLV, &EmuFNCommand<0x0E, &requestRegistrationTLV>, EmuReadOnly);
    table.add(TarvoMember::FNReadFiscalBarcode, &EmuFNCommand<0x0F, &readFiscalBarcode>, EmuReadOnly);
    table.add(TarvoMember::FNPrintDocument, &EmuFNCommand<0x1A, &printDocument>);
}
