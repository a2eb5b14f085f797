/*
 * Simulates the OFD side of the fiscal storage exchange: it acknowledges or refuses the queue of
 * unconfirmed documents and shows the exchange state in table 20. EmuOFDUpdate runs before each
 * command and after each formed document, through the books listener. It reads the queue from the
 * archive, works out which documents an automatic OFD has acknowledged after the configured delay,
 * and takes the device write lock only when something would change. Both acknowledgement and
 * refusal append lines to the ten-line log in table 20 and record the answer. The number of the
 * refused document is kept as a named value, so that each refusal is logged once. The driver
 * methods report the queue and the tickets, whose sign is an HMAC over the storage serial, the
 * document number and the fiscal sign.
 */
#include "EmuOFD.h"

#include "EmuBooks.h"

#include "EmuFN.h"
#include "EmuFNArchive.h"
#include "EmuSettings.h"
#include "EmuState.h"
#include "EmuTableSchema.h"
#include "EmuTableValues.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QtEndian>

namespace {

namespace F = EmuOfdStatusField;

// A SHA-256 HMAC has 32 bytes; the ticket sign keeps the first 18.
constexpr int kTicketSignBytes = 18;
const char *const kOFDKey = "TarvoVirtual: simulated OFD";
// Holds the number of the document whose refusal was last logged. Any acknowledgement removes it.
const char *const kRefusedKey = "ofd.refused";
// The log lines carry seconds, while the table 20 time fields carry only minutes.
const QString kLogTime = QStringLiteral("dd.MM.yyyy HH:mm:ss");
const QString kFieldTime = QStringLiteral("dd.MM.yyyy HH:mm");

int setting(const TEmuDevice &dev, const char *name) { return EmuSettingValue(dev, QLatin1String(name)).toInt(); }

int modeOf(const TEmuDevice &dev) { return setting(dev, EmuSetting::OFDMode); }

// The error code 1-6 the OFD answers with, 0 when it answers with tickets.
int errorOf(const TEmuDevice &dev)
{
    const int code = setting(dev, EmuSetting::OFDError);
    // Any setting outside 1..6, including 0, means the OFD answers without an error.
    return code >= 1 && code <= 6 ? code : 0;
}

// Whether the documents reach the OFD: the driver object carries the
// exchange and the OFD can be reached.
bool reachable(const TEmuDevice &dev, bool exchanging) { return exchanging && modeOf(dev) != EmuOFDMode::Offline; }

// An empty queue gives 0 whatever the mode. With documents queued but the OFD out of reach, only
// MessageForOFD is set. Otherwise Connected and MessageForOFD are set, plus WaitingForAnswer
// unless the OFD answers with an error.
int exchangeStatus(const TEmuDevice &dev, const TEmuFNUnconfirmed &queue, bool exchanging)
{
    if (queue.count == 0)
        return 0;
    if (!reachable(dev, exchanging))
        return EmuOFDStatus::MessageForOFD;
    const int answered = EmuOFDStatus::Connected | EmuOFDStatus::MessageForOFD;
    return errorOf(dev) ? answered : answered | EmuOFDStatus::WaitingForAnswer;
}

// What the OFD exchange looks like now: the queue, whether the driver
// object carries the exchange, and, for an automatic OFD, the last document
// it has acknowledged by now (0: none).
struct TExchange
{
    TEmuFNUnconfirmed queue;
    bool exchanging = true;
    int due = 0;
    QDateTime now;
};

// Fills in queue, now and due, and returns false only when the archive cannot be read. due stays 0
// unless the exchange runs, the mode is automatic and the queue holds documents.
bool readExchange(TEmuDevice &dev, TExchange *x)
{
    const QString fn = EmuFNSerial(dev);
    if (!EmuFNArchiveUnconfirmed(dev, fn, &x->queue))
        return false;
    x->now = EmuDeviceNow(dev);
    x->due = 0;
    if (!x->exchanging || modeOf(dev) != EmuOFDMode::Automatic || x->queue.count == 0)
        return true;
    const int delay = setting(dev, EmuSetting::OFDDelaySecs);
    // The first document tells at once whether anything is due.
    if (x->queue.firstMade.addSecs(delay) > x->now)
        return true;
    // The cutoff is now minus the delay. With a 60 s delay at 12:00:30, a first document made at
    // 11:59:40 stops here with nothing due, while one made at 11:59:20 goes on to the archive
    // query.
    return EmuFNArchiveDue(dev, fn, x->now.addSecs(-delay), &x->due);
}

QVariant table20(const TEmuDevice &dev, int field) { return EmuTableValue(dev, EmuTableNo::OFDStatus, 1, field); }

// Writes a field of table 20 when it holds another value.
void setTable20(TEmuDevice &dev, int field, const QVariant &value)
{
    // Comparing first leaves unchanged cells unwritten. The write goes through EmuSetTableValue,
    // so it is range-checked.
    if (table20(dev, field) != value)
        EmuSetTableValue(dev, EmuTableNo::OFDStatus, 1, field, value);
}

// The values of table 20's fields 1-4 for a queue.
QVector<QVariant> queueFields(const TEmuDevice &dev, const TExchange &x)
{
    const TEmuFNUnconfirmed &queue = x.queue;
    // Index k maps to field Status + k, which is fields 1 to 4. With an empty queue, field 4 gets
    // empty text.
    return {qint64(exchangeStatus(dev, queue, x.exchanging)), qint64(queue.count), qint64(queue.firstNumber),
            queue.count ? queue.firstMade.toString(kFieldTime) : QString()};
}

// Lets EmuOFDUpdate skip the write lock when table 20 already shows this queue.
bool queueFieldsCurrent(const TEmuDevice &dev, const TExchange &x)
{
    const QVector<QVariant> values = queueFields(dev, x);
    for (int k = 0; k < values.size(); ++k)
        if (table20(dev, F::Status + k) != values[k])
            return false;
    return true;
}

void writeQueueFields(TEmuDevice &dev, const TExchange &x)
{
    const QVector<QVariant> values = queueFields(dev, x);
    for (int k = 0; k < values.size(); ++k)
        setTable20(dev, F::Status + k, values[k]);
}

// Appends lines to the exchange log (fields 8-17), keeping the last ten.
void appendLog(TEmuDevice &dev, const QStringList &lines)
{
    // Empty lines are dropped when the log is read back, so it packs toward field 8. With 9 stored
    // lines and 3 new ones, mid(2) keeps the last 10. Fields left over get empty text through
    // value(k).
    QStringList log;
    for (int k = 0; k < F::LogLines; ++k) {
        const QString line = table20(dev, F::FirstLogLine + k).toString();
        if (!line.isEmpty())
            log << line;
    }
    log << lines;
    log = log.mid(std::max(0, int(log.size()) - F::LogLines));
    for (int k = 0; k < F::LogLines; ++k)
        setTable20(dev, F::FirstLogLine + k, log.value(k));
}

// The OFD's answer: when, and its error code (0 none).
void recordAnswer(TEmuDevice &dev, const QDateTime &when, int error)
{
    setTable20(dev, F::LastAnswer, when.toString(kFieldTime));
    // The flag is 1 whenever the code is non-zero.
    setTable20(dev, F::ErrorFlag, qint64(error ? 1 : 0));
    setTable20(dev, F::ErrorCode, qint64(error));
}

// The OFD acknowledges every document of the queue up to `upTo`: dated
// `acked`, or (invalid) each `delaySecs` after it was made. The log gets a
// line for each of the last ten.
bool acknowledge(TEmuDevice &dev, const TEmuFNUnconfirmed &queue, int upTo, const QDateTime &acked, int delaySecs)
{
    const QString fn = EmuFNSerial(dev);
    QVector<TEmuFNDocument> logged;
    // Only the last ten documents up to upTo are fetched for the log, and never any before the
    // queue's first. A queue starting at 5 with upTo 30 fetches 21..30. The range is read before
    // the confirmation is written.
    if (!EmuFNArchiveRange(dev, fn, std::max(queue.firstNumber, upTo - F::LogLines + 1), upTo, &logged) ||
        !EmuFNArchiveConfirm(dev, fn, upTo, acked, delaySecs))
        return false;
    QStringList lines;
    QDateTime last = acked;
    for (const TEmuFNDocument &doc : std::as_const(logged)) {
        // With an invalid acked, each line uses that document's made time plus the delay. last
        // ends as the time of the last logged document and is recorded as the answer time.
        last = acked.isValid() ? acked : doc.made.addSecs(delaySecs);
        lines << QStringLiteral("%1 ФД %2 подтвержден ОФД").arg(last.toString(kLogTime)).arg(doc.number);
    }
    appendLog(dev, lines);
    recordAnswer(dev, last, 0);
    // Clearing the refused number lets a later error on a new first document be logged again.
    dev.removeValue(QLatin1String(kRefusedKey));
    return true;
}

// Whether the OFD's last answer was this error for the queue's first document.
bool refusalLogged(const TEmuDevice &dev, const TEmuFNUnconfirmed &queue, int error)
{
    // All three must match: the same first document, the error flag set and the same code. A new
    // error code or a new first document is logged again.
    return dev.intValue(QLatin1String(kRefusedKey)) == queue.firstNumber && table20(dev, F::ErrorFlag).toInt() == 1 &&
           table20(dev, F::ErrorCode).toInt() == error;
}

// The OFD refuses the first document of the queue with its error; logged
// once per document and error, not at every command that asks.
void refuse(TEmuDevice &dev, const TEmuFNUnconfirmed &queue, int error, const QDateTime &now)
{
    if (refusalLogged(dev, queue, error))
        return;
    appendLog(
        dev, {QStringLiteral("%1 ФД %2: ошибка ОФД %3").arg(now.toString(kLogTime)).arg(queue.firstNumber).arg(error)});
    recordAnswer(dev, now, error);
    dev.setValue(QLatin1String(kRefusedKey), queue.firstNumber);
}

// --- Driver methods ---------------------------------------------------------

int queueOf(TEmuCall &call, TEmuFNUnconfirmed *queue)
{
    // A failed archive read becomes DatabaseError.
    return EmuFNArchiveUnconfirmed(call.dev, EmuFNSerial(call.dev), queue) ? EmuCode::Ok : EmuCode::DatabaseError;
}

int getInfoExchangeStatus(TEmuCall &call)
{
    TEmuFNUnconfirmed queue;
    if (const int code = queueOf(call, &queue))
        return code;
    const int status = exchangeStatus(call.dev, queue, EmuOFDExchanging(call));
    call.set(TarvoMember::InfoExchangeStatus, status);
    // MessageState is 1 only when the Connected bit is set.
    call.set(TarvoMember::MessageState, status & EmuOFDStatus::Connected ? 1 : 0);
    call.set(TarvoMember::MessageCount, queue.count);
    call.set(TarvoMember::DocumentNumber, queue.firstNumber);
    call.set(TarvoMember::Date, queue.firstMade.date());
    call.set(TarvoMember::Time, queue.firstMade.time());
    return EmuCode::Ok;
}

int getUnconfirmedDocCount(TEmuCall &call)
{
    TEmuFNUnconfirmed queue;
    const int code = queueOf(call, &queue);
    if (code == EmuCode::Ok)
        call.set(TarvoMember::DocumentCount, queue.count);
    return code;
}

struct TTicket
{
    TEmuFNDocument doc;
    QDateTime acked;
    QByteArray sign;
};

// The ticket of DocumentNumber; 8 (with the reason) when the document does
// not exist or the OFD has not acknowledged it.
int ticketOf(TEmuCall &call, TTicket *ticket)
{
    const QString fn = EmuFNSerial(call.dev);
    const int number = call.i(TarvoMember::DocumentNumber);
    bool found = false;
    if (!EmuFNArchiveFind(call.dev, fn, number, &ticket->doc, &found))
        return EmuCode::DatabaseError;
    if (!found) {
        call.setDetail(QStringLiteral("нет документа %1").arg(number));
        return EmuCode::FnNoData;
    }
    if (!ticket->doc.confirmed) {
        call.setDetail(QStringLiteral("документ %1 не подтвержден ОФД").arg(number));
        return EmuCode::FnNoData;
    }
    bool hasTicket = false;
    if (!EmuFNArchiveTicket(call.dev, fn, number, &ticket->acked, &hasTicket))
        return EmuCode::DatabaseError;
    if (!hasTicket)
        ticket->acked = ticket->doc.made; // acknowledged before tickets were kept
    // The sign is computed again from the serial, number and fiscal sign instead of being read
    // from storage.
    ticket->sign = EmuOFDFiscalSign(fn, number, ticket->doc.fiscalSign);
    return EmuCode::Ok;
}

int getOFDTicketByDocNumber(TEmuCall &call)
{
    call.set(TarvoMember::FiscalSignOFD, QString());
    TTicket ticket;
    if (const int code = ticketOf(call, &ticket))
        return code;
    call.set(TarvoMember::Date, ticket.acked.date());
    call.set(TarvoMember::Time, ticket.acked.time());
    call.set(TarvoMember::FiscalSignOFD, QString::fromLatin1(ticket.sign));
    call.set(TarvoMember::DocumentNumber, ticket.doc.number);
    return EmuCode::Ok;
}

int printOperatorConfirm(TEmuCall &call)
{
    // Refused while a receipt is open, before any archive lookup.
    if (call.dev.boolValue(EmuKey::ReceiptOpen))
        return EmuCode::ReceiptOpenWrongCommand;
    TTicket ticket;
    if (const int code = ticketOf(call, &ticket))
        return code;
    // Prints the title, a rule, the serial, the document number, the fiscal sign, the
    // acknowledgement time in minutes, and the 18-byte sign as 36 upper-case hex digits.
    return EmuFNPrint(call.dev, {
                                    EmuFNDocumentTitle(EmuFNDocType::OperatorConfirmation),
                                    QString(24, QLatin1Char('-')),
                                    QStringLiteral("ФН: %1").arg(EmuFNSerial(call.dev)),
                                    QStringLiteral("ФД: %1").arg(ticket.doc.number),
                                    QStringLiteral("ФП: %1").arg(ticket.doc.fiscalSign),
                                    QStringLiteral("ДАТА, ВРЕМЯ: %1").arg(ticket.acked.toString(kFieldTime)),
                                    QStringLiteral("ФПО: %1").arg(QString::fromLatin1(ticket.sign.toHex().toUpper())),
                                });
}

} // namespace

// The exchange runs unless the call sets the suspended member.
bool EmuOFDExchanging(const TEmuCall &call) { return !call.b(TarvoMember::OFDExchangeSuspended); }

int EmuOFDUpdate(TEmuDevice &device, bool exchanging)
{
    // A model without fiscal storage has no queue and nothing to update.
    if (!EmuFNModelHasFN(device))
        return EmuCode::Ok;
    TExchange x;
    x.exchanging = exchanging;
    if (!readExchange(device, &x))
        return EmuCode::DatabaseError;
    const int error = errorOf(device);
    // An answer is due unless the same error was already logged for the same first document. In
    // that case only the queue fields may still need writing.
    const bool answer = x.due > 0 && !(error && refusalLogged(device, x.queue, error));
    // Fast path: nothing to acknowledge and table 20 already current, so the write lock is never
    // taken.
    if (!answer && queueFieldsCurrent(device, x))
        return EmuCode::Ok;
    // Something changes: the write lock, and the state again as the file
    // has it now.
    if (const int code = device.beginWriting())
        return code;
    if (!readExchange(device, &x))
        return EmuCode::DatabaseError;
    // With an error, the first document is refused and the queue stays as it is.
    if (x.due > 0 && error) {
        refuse(device, x.queue, error, x.now);
    } else if (x.due > 0) {
        // The invalid date dates each document at its made time plus the delay. The queue is then
        // read again, so fields 1-4 show what remains.
        if (!acknowledge(device, x.queue, x.due, QDateTime(), setting(device, EmuSetting::OFDDelaySecs)) ||
            !EmuFNArchiveUnconfirmed(device, EmuFNSerial(device), &x.queue))
            return EmuCode::DatabaseError;
    }
    // Once the lock is held, fields 1-4 are written in every branch.
    writeQueueFields(device, x);
    return EmuCode::Ok;
}

// Runs an update first so that automatic acknowledgements and table 20 are current, then
// acknowledges the whole queue at once, dated now and with no delay.
int EmuOFDAcknowledgeAll(TEmuDevice &device, int *acknowledged)
{
    if (acknowledged)
        *acknowledged = 0;
    if (const int code = EmuOFDUpdate(device))
        return code;
    // Offline gives FnNoTransport even when the queue is empty, because this check comes before
    // the count check.
    if (modeOf(device) == EmuOFDMode::Offline)
        return EmuCode::FnNoTransport;
    TExchange x;
    if (!readExchange(device, &x))
        return EmuCode::DatabaseError;
    if (x.queue.count == 0)
        return EmuCode::Ok;
    if (const int code = device.beginWriting())
        return code;
    // With an error nothing is acknowledged: the refusal is logged and FnOFDMessageRefused is
    // returned.
    if (const int error = errorOf(device)) {
        refuse(device, x.queue, error, x.now);
        writeQueueFields(device, x);
        return EmuCode::FnOFDMessageRefused;
    }
    const int taken = x.queue.count;
    // The queue's numbers are taken as consecutive, so first 12 with count 3 gives last 14.
    const int last = x.queue.firstNumber + taken - 1;
    if (!acknowledge(device, x.queue, last, x.now, 0) ||
        !EmuFNArchiveUnconfirmed(device, EmuFNSerial(device), &x.queue))
        return EmuCode::DatabaseError;
    writeQueueFields(device, x);
    // The count is reported only after a successful acknowledgement; every earlier return leaves
    // it at 0.
    if (acknowledged)
        *acknowledged = taken;
    return EmuCode::Ok;
}

QByteArray EmuOFDFiscalSign(const QString &fn, int number, quint32 fiscalSign)
{
    // The message is the serial in Latin-1 followed by the number and the fiscal sign, 4
    // little-endian bytes each; a 16-character serial gives a 24-byte message. The same inputs
    // always give the same sign.
    QByteArray message = fn.toLatin1();
    char bytes[8];
    qToLittleEndian(quint32(number), bytes);
    qToLittleEndian(fiscalSign, bytes + 4);
    message.append(bytes, sizeof bytes);
    return QMessageAuthenticationCode::hash(message, QByteArray(kOFDKey), QCryptographicHash::Sha256)
        .left(kTicketSignBytes);
}

void RegisterEmuOFD(TEmuMethodTable &table)
{
    // Each method is wrapped by EmuFNCommand with its command code. The print command is the only
    // one not registered as EmuReadOnly.
    table.add(TarvoMember::FNGetInfoExchangeStatus, &EmuFNCommand<0x39, &getInfoExchangeStatus>, EmuReadOnly);
    table.add(TarvoMember::FNGetUnconfirmedDocCount, &EmuFNCommand<0x3F, &getUnconfirmedDocCount>, EmuReadOnly);
    table.add(TarvoMember::FNGetOFDTicketByDocNumber, &EmuFNCommand<0x19, &getOFDTicketByDocNumber>, EmuReadOnly);
    table.add(TarvoMember::FNPrintOperatorConfirm, &EmuFNCommand<0x1D, &printOperatorConfirm>);
}

namespace {

class TOFDFollower : public TEmuBooksListener
{
public:
    // Both hooks run the update, so table 20 shows automatic acknowledgements before any command
    // and right after each new document.
    int commandBegins(TEmuCall &call) override { return EmuOFDUpdate(call.dev, EmuOFDExchanging(call)); }
    int documentFormed(TEmuCall &call, const TEmuFNDocument &) override
    {
        return EmuOFDUpdate(call.dev, EmuOFDExchanging(call));
    }
};

} // namespace

TEmuBooksListener &EmuOFDFollower()
{
    // One shared follower serves every device; it holds no state of its own.
    static TOFDFollower follower;
    return follower;
}
