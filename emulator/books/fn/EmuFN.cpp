/*
 * Forms and numbers the FN's fiscal documents, keeps the FN's identity and counters in the device
 * memory, and answers the FN status requests. Each status request goes through EmuFNCommand: first
 * EmuFNBeginCommand (FN availability, then the followers' commandBegins), then the body, then the
 * FFh exchange frame. EmuFNMakeDocument builds the document's TLV from the body and the collected
 * tags and signs it. It then lets the followers refuse it, stores it in the archive, and only then
 * advances fn.lastDocument and doc.number. EmuFNFactoryState and EmuFNReplace clear the FN's
 * archive and keys and tell the followers through EmuBooksFNForgotten.
 */
#include "EmuFN.h"

#include "EmuBooks.h"
#include "EmuBytes.h"
#include "EmuFNArchive.h"
#include "EmuModels.h"
#include "EmuPaper.h"
#include "EmuRegisters.h"
#include "EmuSettings.h"
#include "EmuState.h"
#include "EmuTags.h"
#include "EmuTape.h"
#include "common/Checksums.h"

#include <QtEndian>

namespace {

QString key(const char *name) { return QString::fromLatin1(name); }

// Storage the FN offers: documents kept five years, and 30-day storage of
// documents not yet sent to the OFD.
constexpr int kFiveYearDocuments = 250000;
constexpr int kThirtyDayKb = 8192;
// Days before the end of validity that raise the warning flags, and the
// longest an unsent document may wait for the OFD.
constexpr int kUrgentReplacementDays = 3;
constexpr int kResourceEndingDays = 30;
constexpr int kOfdWaitDays = 30;

namespace WarningBit {
constexpr int UrgentReplacement = 0x01;
constexpr int ResourceEnding = 0x02;
constexpr int OfdTimeout = 0x08;
} // namespace WarningBit

// The OSU function: catering (work mode bit 6), wholesale (bit 7) and the
// vending automat (extended bit 7) need it.
constexpr int kOsuWorkModeMask = 0xC0;
constexpr int kOsuWorkModeExMask = 0x80;
constexpr int kOsuNotSupported = 255;

constexpr int kFontFN = 1; // font of the FN documents on the tape

// Example: sign 0x0A0B0C0D becomes 00 00 0A 0B 0C 0D, the first two bytes staying zero.
QByteArray signBytes(quint32 sign)
{
    // Six bytes, the fiscal sign proper in the last four, big-endian.
    QByteArray b(6, 0);
    qToBigEndian(sign, b.data() + 2);
    return b;
}

QDate expirationDate(const TEmuDevice &dev)
{
    const QDate from = dev.value(key(EmuFNKey::ValidFrom)).toDate();
    // Validity counts from fn.validFrom, or from the device's current date when no registration
    // has set it. QDate::addMonths moves a day the target month lacks back to that month's last
    // day.
    return (from.isValid() ? from : EmuDeviceNow(dev).date()).addMonths(EmuFNValidityMonths);
}

// Life phase with bit 3 when the fiscal mode is closed and the OFD has all.
int lifeState(TEmuDevice &dev, const TEmuFNUnconfirmed &u)
{
    const int phase = EmuFNPhaseOf(dev);
    // Closed is 7, so a closed FN with nothing unsent reports 15; Ready (1) and Fiscal (3) are
    // reported as stored whatever the OFD has.
    return phase == EmuFNPhase::Closed && u.count == 0 ? phase | EmuFNPhase::ArchiveSent : phase;
}

int warningFlags(TEmuDevice &dev, const TEmuFNUnconfirmed &u)
{
    const QDate today = EmuDeviceNow(dev).date();
    int flags = 0;
    // The validity flags rise only once a registration has set fn.validFrom. Both thresholds count
    // whole days and include an expired FN: 2 days left (or -5) gives 0x03, 20 gives 0x02, 31
    // gives none.
    if (dev.value(key(EmuFNKey::ValidFrom)).toDate().isValid()) {
        const qint64 left = today.daysTo(expirationDate(dev));
        if (left <= kUrgentReplacementDays)
            flags |= WarningBit::UrgentReplacement;
        if (left <= kResourceEndingDays)
            flags |= WarningBit::ResourceEnding;
    }
    // Judged by the oldest unacknowledged document: one made 31 days ago raises 0x08, one made 30
    // days ago does not.
    if (u.count > 0 && u.firstMade.date().daysTo(today) > kOfdWaitDays)
        flags |= WarningBit::OfdTimeout;
    return flags;
}

// Counts the registration documents the archive holds under the fitted FN's serial; on a read
// failure *count is left untouched.
int registrationCount(TEmuCall &call, int *count)
{
    QVector<TEmuFNDocument> docs;
    if (!EmuFNArchiveRegistrations(call.dev, EmuFNSerial(call.dev), &docs))
        return EmuCode::DatabaseError;
    *count = docs.size();
    return EmuCode::Ok;
}

// --- Status requests ------------------------------------------------------

int getStatus(TEmuCall &call)
{
    TEmuDevice &dev = call.dev;
    TEmuFNUnconfirmed u;
    if (const int code = EmuFNUnconfirmedOf(call.dev, &u))
        return code;
    const int last = dev.intValue(key(EmuFNKey::LastDocument));
    QDateTime when = EmuDeviceNow(dev);
    // With no document yet (0) the archive is not read; a last number the archive does not hold
    // also leaves the device's current date and time.
    if (last > 0) {
        TEmuFNDocument doc;
        bool found = false;
        if (!EmuFNArchiveFind(dev, EmuFNSerial(dev), last, &doc, &found))
            return EmuCode::DatabaseError;
        if (found)
            when = doc.made;
    }
    // A receipt open in the device is reported as Receipt (04h) whatever fn.document holds.
    const int current = dev.boolValue(EmuKey::ReceiptOpen) ? EmuFNOpenDoc::Receipt : EmuFNOpenDocument(dev);
    call.set(TarvoMember::FNLifeState, lifeState(dev, u));
    call.set(TarvoMember::FNCurrentDocument, current);
    // 1 only when a document is open and tags have been collected for it.
    call.set(TarvoMember::FNDocumentData, current != EmuFNOpenDoc::None && !EmuDocumentTags(dev).isEmpty() ? 1 : 0);
    call.set(TarvoMember::FNSessionState, dev.boolValue(EmuKey::ShiftOpen) ? 1 : 0);
    call.set(TarvoMember::FNWarningFlags, warningFlags(dev, u));
    call.set(TarvoMember::Date, when.date());
    call.set(TarvoMember::Time, when.time());
    call.set(TarvoMember::SerialNumber, EmuFNSerial(dev));
    call.set(TarvoMember::DocumentNumber, last);
    return EmuCode::Ok;
}

int getSerial(TEmuCall &call)
{
    call.set(TarvoMember::SerialNumber, EmuFNSerial(call.dev));
    return EmuCode::Ok;
}

// The FN's validity starts at its first registration: before it there is
// nothing to report.
int getExpirationTime(TEmuCall &call)
{
    if (!call.dev.value(key(EmuFNKey::ValidFrom)).toDate().isValid())
        return EmuCode::FnBadState;
    int done = 0;
    if (const int code = registrationCount(call, &done))
        return code;
    call.set(TarvoMember::Date, expirationDate(call.dev));
    call.set(TarvoMember::RegistrationNumber, done);
    // More registrations than the model allows are reported as 0 free rather than a negative
    // count.
    call.set(TarvoMember::FreeRegistration, std::max(0, EmuCurrentModel(call.dev).maxRegistrations - done));
    return EmuCode::Ok;
}

// Own FFD 4 or above gives 1.2; 2 and 3 both give 1.1.
QString ffdName(int ffd) { return ffd >= 4 ? QStringLiteral("1.2") : QStringLiteral("1.1"); }

int getVersion(TEmuCall &call)
{
    // For an FN of FFD 1.2 this reads fn_v_1.2_2.15.3.
    call.set(TarvoMember::FNSoftVersion, QStringLiteral("fn_v_%1_2.15.3").arg(ffdName(EmuFNOwnFfdVersion(call.dev))));
    call.set(TarvoMember::FNSoftType, call.dev.intValue(key(EmuFNKey::SoftType)));
    return EmuCode::Ok;
}

int getImplementation(TEmuCall &call)
{
    call.set(TarvoMember::FNImplementation,
             QStringLiteral("ФН-%1М, %2 мес.").arg(ffdName(EmuFNOwnFfdVersion(call.dev))).arg(EmuFNValidityMonths));
    return EmuCode::Ok;
}

// The OSU function is the FN's own: an FN made for FFD 1.2 has it whatever
// FFD version the device works with now, so a device working with FFD 1.05
// is told its FN takes the OSU modes of a re-registration to 1.2.
int getOSUSupportStatus(TEmuCall &call)
{
    const bool supported = EmuFNOwnFfdVersion(call.dev) >= EmuFfd::V12;
    // 255 when the FN is not made for FFD 1.2; otherwise 1 when fn.osuActive is set, else 0.
    const int status = !supported ? kOsuNotSupported : (call.dev.boolValue(key(EmuFNKey::OsuActive)) ? 1 : 0);
    call.set(TarvoMember::FNOSUSupportStatus, status);
    return EmuCode::Ok;
}

int getFreeMemoryResource(TEmuCall &call)
{
    TEmuFNUnconfirmed u;
    if (const int code = EmuFNUnconfirmedOf(call.dev, &u))
        return code;
    const int last = call.dev.intValue(key(EmuFNKey::LastDocument));
    // The 30-day storage holds the unsent documents, at least 1 Kb each.
    call.set(TarvoMember::FN5YearResource, std::max(0, kFiveYearDocuments - last));
    call.set(TarvoMember::FN30DayResource, std::max(0, kThirtyDayKb - u.count));
    // Judged by the FFD the device works with, not the FN's own: 0 under FFD 1.2, -1 otherwise.
    call.set(TarvoMember::FNMarkingFillPercentage, EmuFNFfdVersion(call.dev) >= 4 ? 0 : -1);
    return EmuCode::Ok;
}

// The owner's tags every document after the registration repeats.
const int kOwnerTags[] = {1048, 1009, 1187, 1018, 1037};

} // namespace

bool EmuFNModelHasFN(const TEmuDevice &device) { return EmuModelFlag(EmuCurrentModel(device), EmuModelParamNo::CapFN); }

int EmuFNAvailable(const TEmuCall &call)
{
    // The model check comes first, so a model without FN answers UnknownCommand even when the
    // FNPresent setting says fitted.
    if (!EmuFNModelHasFN(call.dev))
        return EmuCode::UnknownCommand;
    if (!call.setting(QLatin1String(EmuSetting::FNPresent)).toBool())
        return EmuCode::FnNoAnswer;
    return EmuCode::Ok;
}

QString EmuFNSerial(const TEmuDevice &device)
{
    return device.strValue(key(EmuFNKey::Serial), QString::fromLatin1(EmuFNDefaultSerial));
}

bool EmuFNFactoryState(TEmuDevice &device, const QString &serial)
{
    // The archive is cleared first; when that fails nothing else changes and false is returned.
    if (!EmuFNArchiveClear(device, serial))
        return false;
    // fn.serial, fn.softType and fn.ffdVersion are not removed, so the FN's identity outlives the
    // reset.
    for (const char *k :
         {EmuFNKey::Phase, EmuFNKey::Document, EmuFNKey::LastDocument, EmuFNKey::ValidFrom, EmuFNKey::OsuActive})
        device.removeValue(key(k));
    // Every receipt and correction counter goes by key prefix, whatever receipt types were
    // counted.
    for (const char *prefix : {"fn.receipts.", "fn.corrections."})
        for (const QString &k : device.keys(QLatin1String(prefix)))
            device.removeValue(k);
    EmuForgetNonClearable(device);
    // Followers are told once the FN's own keys are gone, before the shift flag, registration
    // count and collected tags are reset.
    EmuBooksFNForgotten(device);
    device.setValue(EmuKey::ShiftOpen, false);
    device.setValue(EmuKey::RegistrationCount, 0);
    EmuClearDocumentTags(device);
    return true;
}

bool EmuFNReplace(TEmuDevice &device, const QString &serial)
{
    // The reset clears the archive under the new serial, leaving the old serial's documents;
    // fn.serial changes only when the reset succeeded.
    if (!EmuFNFactoryState(device, serial))
        return false;
    device.setValue(key(EmuFNKey::Serial), serial);
    return true;
}

namespace {
QString receiptCountKey(int receiptType, bool correction)
{
    // Receipt type 2 gives fn.receipts.2, or fn.corrections.2 for a correction; these match the
    // prefixes EmuFNFactoryState removes.
    return QStringLiteral("fn.%1.%2")
        .arg(correction ? QLatin1String("corrections") : QLatin1String("receipts"))
        .arg(receiptType);
}
} // namespace

void EmuFNCountReceipt(TEmuDevice &device, int receiptType, bool correction)
{
    const QString k = receiptCountKey(receiptType, correction);
    device.setValue(k, device.intValue(k) + 1);
}

int EmuFNReceiptCount(const TEmuDevice &device, int receiptType, bool correction)
{
    return device.intValue(receiptCountKey(receiptType, correction));
}

int EmuFNPhaseOf(const TEmuDevice &device) { return device.intValue(key(EmuFNKey::Phase), EmuFNPhase::Ready); }

int EmuFNOwnFfdVersion(const TEmuDevice &device) { return device.intValue(key(EmuFNKey::FfdVersion), EmuFfd::V12); }

int EmuFNFfdVersion(const TEmuDevice &device)
{
    // Read from the device settings, so it can differ from the FN's own version in fn.ffdVersion.
    return EmuSettingValue(device, QLatin1String(EmuSetting::FFDVersion)).toInt();
}

quint16 EmuFNCrc16(const QByteArray &data) { return CRC16CCITTFalse(data); }

QString EmuFNRegistrationNumber(const QString &ordinal, const QString &inn, const QString &serial)
{
    auto padded = [](const QString &text, int width) {
        // Longer text keeps its first width characters; shorter text is left-padded with '0', so
        // ordinal "7" becomes 0000000007.
        return text.size() >= width ? text.left(width) : QString(width - text.size(), QLatin1Char('0')) + text;
    };
    const QString number = padded(ordinal, 10);
    const QByteArray data = (number + padded(inn, 12) + padded(serial, 20)).toLatin1();
    // CRC-16 is at most 65535, so the 6-digit field always starts with 0: check value 4660 gives
    // 004660, making 16 digits in all.
    return number + QStringLiteral("%1").arg(EmuFNCrc16(data), 6, 10, QLatin1Char('0'));
}

bool EmuFNRegistrationNumberValid(const QString &rnm, const QString &inn, const QString &serial)
{
    if (rnm.size() != 16)
        return false;
    for (const QChar ch : rnm)
        if (!ch.isDigit() || ch.unicode() > 0x7F)
            return false;
    // Rebuilds the number from its first 10 digits and compares the whole string, so the check
    // value must match the INN and serial given.
    return EmuFNRegistrationNumber(rnm.left(10), inn, serial) == rnm;
}

int EmuFNMakeDocument(TEmuCall &call, int type, const QVariantMap &fields, const QByteArray &body, TEmuFNDocument *made)
{
    TEmuDevice &dev = call.dev;
    const QString fn = EmuFNSerial(dev);
    TEmuFNDocument doc;
    // fn.lastDocument advances only once the document is stored, so a refused or unstored document
    // leaves the next one the same number.
    doc.number = dev.intValue(key(EmuFNKey::LastDocument)) + 1;
    doc.type = type;
    doc.made = EmuDeviceNow(dev);
    doc.shift = dev.intValue(EmuKey::ShiftNumber);
    doc.fields = fields;
    doc.tlv = body;
    for (const QByteArray &tag : EmuDocumentTags(dev))
        doc.tlv += tag;
    if (type == EmuFNDocType::CorrectionReceipt || type == EmuFNDocType::CorrectionBso)
        doc.tlv = EmuTlvNestMembers(doc.tlv, 1174); // the basis sent tag by tag goes into its composite
    doc.tlv += EmuFNTlvString(1041, fn) + EmuFNTlvTime(1012, doc.made) + EmuFNTlvUInt32(1040, quint32(doc.number));
    // The sign covers the whole TLV including serial (1041), time (1012) and number (1040); tag
    // 1077 carrying it is appended afterwards and is not signed.
    doc.fiscalSign = EmuFNFiscalSign(fn, doc.tlv);
    doc.tlv += EmuTlv(1077, signBytes(doc.fiscalSign));

    // The followers may still stop the document (the printer prints it
    // first), then the FN stores and counts it, and they learn it is made.
    if (const int code = EmuBooksDocumentForming(call, doc))
        return code;
    // Reached only when no follower refused; a refusal returns with the open document and
    // collected tags still in place.
    if (!EmuFNArchiveAdd(dev, fn, doc))
        return EmuCode::DatabaseError;
    dev.setValue(key(EmuFNKey::LastDocument), doc.number);
    // doc.number counts one per FN document, separately from fn.lastDocument.
    dev.setValue(EmuKey::DocumentNumber, dev.intValue(EmuKey::DocumentNumber) + 1);
    EmuFNSetOpenDocument(dev, EmuFNOpenDoc::None);
    EmuClearDocumentTags(dev);
    call.set(TarvoMember::DocumentNumber, doc.number);
    // The int member turns signs above 2147483647 negative; FiscalSignAsString keeps the unsigned
    // decimal.
    call.set(TarvoMember::FiscalSign, int(doc.fiscalSign));
    call.set(TarvoMember::FiscalSignAsString, QString::number(doc.fiscalSign));
    // *made is filled before the followers learn of the document; whatever they answer, it stays
    // stored and counted.
    if (made)
        *made = doc;
    return EmuBooksDocumentFormed(call, doc);
}

int EmuFNPrint(TEmuDevice &device, const QStringList &lines)
{
    // The lines become one print joined by newlines; the tape is cut only when printing succeeded.
    if (const int code = EmuPrintText(device, lines.join(QLatin1Char('\n')), kFontFN, true))
        return code;
    return EmuTapeCut(device);
}

int EmuFNBeginCommand(TEmuCall &call)
{
    const int code = EmuFNAvailable(call);
    // The followers catch up only when an FN is there to take the command.
    return code == EmuCode::Ok ? EmuBooksCommandBegins(call) : code;
}

bool EmuFNOwnerData(TEmuDevice &device, QByteArray *tlv, QVariantMap *fields)
{
    QVector<TEmuFNDocument> registrations;
    if (!EmuFNArchiveRegistrations(device, EmuFNSerial(device), &registrations))
        return false;
    tlv->clear();
    fields->clear();
    // Before any registration both outputs are empty and the result is still true.
    if (registrations.isEmpty())
        return true;
    const TEmuFNDocument &last = registrations.last();
    for (int tag : kOwnerTags)
        *tlv += EmuFNTlvFindWhole(last.tlv, tag);
    for (const char *name : {"INN", "KKTRegistrationNumber"})
        fields->insert(QLatin1String(name), last.fields.value(QLatin1String(name)));
    return true;
}

// A new document may begin only when none is open or the same one is, and
// not while the device has a receipt open.
int EmuFNBeginDocument(TEmuCall &call, int requiredPhase, int code)
{
    // Checks run in this order: open receipt, phase, another open FN document; beginning the same
    // code again is allowed. With a registration begun (01h), beginning an open shift (02h)
    // answers FnBadState.
    if (call.dev.boolValue(EmuKey::ReceiptOpen))
        return EmuCode::ReceiptOpenWrongCommand;
    if (EmuFNPhaseOf(call.dev) != requiredPhase)
        return EmuCode::FnBadState;
    const int open = EmuFNOpenDocument(call.dev);
    if (open != EmuFNOpenDoc::None && open != code)
        return EmuCode::FnBadState;
    EmuFNSetOpenDocument(call.dev, code);
    return EmuCode::Ok;
}

int EmuFNUnconfirmedOf(TEmuDevice &device, TEmuFNUnconfirmed *u)
{
    return EmuFNArchiveUnconfirmed(device, EmuFNSerial(device), u) ? EmuCode::Ok : EmuCode::DatabaseError;
}

void EmuFNSetOpenDocument(TEmuDevice &device, int code)
{
    // None removes the key rather than storing 0, so the open document reads as never written.
    if (code == EmuFNOpenDoc::None)
        device.removeValue(key(EmuFNKey::Document));
    else
        device.setValue(key(EmuFNKey::Document), code);
}

int EmuFNOpenDocument(const TEmuDevice &device) { return device.intValue(key(EmuFNKey::Document)); }

void EmuFNFrame(TEmuCall &call, int subCode, int result)
{
    call.sent = QByteArray("\xFF", 1) + char(subCode) + EmuPasswordBytes(call.i(TarvoMember::SysAdminPassword));
    // Only a positive result becomes the error byte, by its low byte: 30h gives 30h, 1A3h gives
    // A3h, and 0 or a negative code such as -22 gives 0.
    call.received = QByteArray("\xFF", 1) + char(subCode) + char(result > 0 ? result & 0xFF : 0);
}

void RegisterEmuFN(TEmuMethodTable &table)
{
    // Each status request runs through EmuFNCommand with its FN sub-code and is registered with
    // EmuReadOnly.
    table.add(TarvoMember::FNGetStatus, &EmuFNCommand<0x01, &getStatus>, EmuReadOnly);
    table.add(TarvoMember::FNGetSerial, &EmuFNCommand<0x02, &getSerial>, EmuReadOnly);
    table.add(TarvoMember::FNGetExpirationTime, &EmuFNCommand<0x03, &getExpirationTime>, EmuReadOnly);
    table.add(TarvoMember::FNGetVersion, &EmuFNCommand<0x04, &getVersion>, EmuReadOnly);
    table.add(TarvoMember::FNGetImplementation, &EmuFNCommand<0x05, &getImplementation>, EmuReadOnly);
    table.add(TarvoMember::FNGetOSUSupportStatus, &EmuFNCommand<0x07, &getOSUSupportStatus>, EmuReadOnly);
    table.add(TarvoMember::FNGetFreeMemoryResource, &EmuFNCommand<0x08, &getFreeMemoryResource>, EmuReadOnly);
}
