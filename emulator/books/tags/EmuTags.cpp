#include "EmuTags.h"

#include "EmuBytes.h"
#include "EmuCp866.h"

#include <cmath>

namespace {

constexpr int kMaxFvlnDecimals = 6;

// Protocol frame of the tag commands as shown in ECRInput: command FFh, a
// sub-command, the password, the TLV.
constexpr int kTagCommand = 0xFF;
constexpr int kSubDocumentTlv = 0x0C;
constexpr int kSubOperationTlv = 0x4D;

QString key(const char *name) { return QString::fromLatin1(name); }

QByteArray littleEndian(quint64 value, int bytes)
{
    QByteArray out(bytes, '\0');
    for (int k = 0; k < bytes; ++k)
        out[k] = char((value >> (8 * k)) & 0xFF);
    return out;
}

// The minimum width a VLN-like value is widened to (TagValueLength 1..8).
int widthHint(const TEmuCall &call)
{
    const int length = call.i(TarvoMember::TagValueLength);
    return (length >= 1 && length <= 8) ? length : 0;
}

bool validTagNumber(int tag) { return tag >= 1 && tag <= 0xFFFF; }

// Whether the caller wrote TagValueBin after `other`: a type with two
// alternative inputs takes the one written last.
bool binaryWrittenLast(const TEmuCall &call, TarvoMember other)
{
    return call.drv.writeStamp(TarvoMember::TagValueBin) > call.drv.writeStamp(other);
}

// TagValueBin: one character per byte.
bool binaryValue(const TEmuCall &call, QByteArray *out)
{
    return EmuCharsToBytes(call.s(TarvoMember::TagValueBin), out);
}

// An unsigned number in the fewest bytes, widened to the hint; refused when
// the hint is too narrow for it.
int unsignedValue(quint64 value, int hint, QByteArray *out)
{
    *out = EmuVLN(value, hint);
    if (hint > 0 && out->size() > hint)
        return EmuCode::TagValueBad;
    return EmuCode::Ok;
}

int encodeVLN(const TEmuCall &call, QByteArray *out)
{
    const QString text = call.s(TarvoMember::TagValueVLN).trimmed();
    if (binaryWrittenLast(call, TarvoMember::TagValueVLN)) {
        // Raw little-endian bytes of the number (the tag page's binary field).
        if (!binaryValue(call, out) || out->isEmpty() || out->size() > 8)
            return EmuCode::TagValueBad;
        return EmuCode::Ok;
    }
    for (const QChar ch : text) {
        if (!ch.isDigit() || ch.unicode() > 0x7F)
            return EmuCode::TagValueBad;
    }
    bool ok = false;
    const quint64 value = text.toULongLong(&ok);
    if (!ok)
        return EmuCode::TagValueBad;
    return unsignedValue(value, widthHint(call), out);
}

int encodeBitField(const TEmuCall &call, QByteArray *out)
{
    if (!binaryWrittenLast(call, TarvoMember::TagValueInt))
        return unsignedValue(quint32(call.i(TarvoMember::TagValueInt)), widthHint(call), out);
    if (!binaryValue(call, out) || out->isEmpty() || out->size() > 8)
        return EmuCode::TagValueBad;
    return EmuCode::Ok;
}

// FVLN: the position of the decimal point counted from the right, then the
// number without the point as VLN. 1.5 -> 01 0F; 2 -> 00 02.
int encodeFVLN(const TEmuCall &call, QByteArray *out)
{
    const double value = call.d(TarvoMember::TagValueFVLND);
    if (!std::isfinite(value) || value < 0 || value >= 1e15)
        return EmuCode::TagValueBad;
    QString digits = QString::number(value, 'f', kMaxFvlnDecimals);
    while (digits.endsWith(QLatin1Char('0')))
        digits.chop(1);
    if (digits.endsWith(QLatin1Char('.')))
        digits.chop(1);
    const int point = digits.indexOf(QLatin1Char('.'));
    const int decimals = point < 0 ? 0 : int(digits.size() - point - 1);
    digits.remove(QLatin1Char('.'));
    bool ok = false;
    const quint64 mantissa = digits.toULongLong(&ok);
    if (!ok)
        return EmuCode::TagValueBad;
    const int hint = widthHint(call);
    QByteArray number = EmuVLN(mantissa, hint > 1 ? hint - 1 : 0);
    if (number.size() > 7 || (hint > 0 && number.size() + 1 > hint))
        return EmuCode::TagValueBad;
    *out = char(decimals) + number;
    return EmuCode::Ok;
}

int encodeUnixTime(const TEmuCall &call, QByteArray *out)
{
    const QDateTime local = call.v(TarvoMember::TagValueDateTime).toDateTime();
    if (!local.isValid())
        return EmuCode::TagValueBad;
    const qint64 seconds = QDateTime(local.date(), local.time(), Qt::UTC).toSecsSinceEpoch();
    if (seconds < 0 || seconds > 0xFFFFFFFFLL)
        return EmuCode::TagValueBad;
    *out = littleEndian(quint64(seconds), 4);
    return EmuCode::Ok;
}

int encodeInteger(const TEmuCall &call, int bytes, QByteArray *out)
{
    const int value = call.i(TarvoMember::TagValueInt);
    if (bytes < 4 && (value < 0 || value >= (1 << (8 * bytes))))
        return EmuCode::TagValueBad;
    *out = littleEndian(quint32(value), bytes);
    return EmuCode::Ok;
}

// The value of a single (not composite) tag from the driver's properties.
int encodeValue(const TEmuCall &call, int type, QByteArray *out)
{
    switch (type) {
    case EmuTagType::Byte:
        return encodeInteger(call, 1, out);
    case EmuTagType::UInt16:
        return encodeInteger(call, 2, out);
    case EmuTagType::UInt32:
        return encodeInteger(call, 4, out);
    case EmuTagType::VLN:
        return encodeVLN(call, out);
    case EmuTagType::BitField:
        return encodeBitField(call, out);
    case EmuTagType::UnixTime:
        return encodeUnixTime(call, out);
    case EmuTagType::FVLN:
        return encodeFVLN(call, out);
    case EmuTagType::String:
        return EmuToCp866(call.s(TarvoMember::TagValueStr), out) ? EmuCode::Ok : EmuCode::TagValueBad;
    case EmuTagType::ByteArray:
        return binaryValue(call, out) ? EmuCode::Ok : EmuCode::TagValueBad;
    default:
        return EmuCode::TagTypeUnknown;
    }
}

// What a value of each type may be, for the result description of a
// refused one.
QString typeLimits(int type)
{
    switch (type) {
    case EmuTagType::Byte:
        return QStringLiteral("целое от 0 до 255");
    case EmuTagType::UInt16:
        return QStringLiteral("целое от 0 до 65535");
    case EmuTagType::VLN:
        return QStringLiteral("целое без знака, не более 8 байт");
    case EmuTagType::BitField:
        return QStringLiteral("битовое поле, не более 8 байт");
    case EmuTagType::UnixTime:
        return QStringLiteral("дата и время с 01.01.1970 по 07.02.2106");
    case EmuTagType::String:
        return QStringLiteral("строка из символов кодовой страницы 866");
    case EmuTagType::ByteArray:
        return QStringLiteral("байты 00h-FFh");
    case EmuTagType::FVLN:
        return QStringLiteral("число от 0 до 10^15, не более 6 знаков после запятой");
    default:
        return QString();
    }
}

// The most bytes a text, byte-array or composite tag may hold; -1 for a
// tag without such a limit (numbers are limited by their type, tags the
// table does not hold by the TLV alone).
int maxValueLength(int tag)
{
    const TEmuTagInfo *d = EmuFindTag(tag);
    if (!d || (d->type != EmuTagType::String && d->type != EmuTagType::ByteArray && d->type != EmuTagType::STLV))
        return -1;
    return d->length;
}

// Refuses a value longer than its tag takes, saying which tag, what it
// takes and what came.
int checkValueLength(TEmuCall &call, int tag, int type, qsizetype size)
{
    const int limit = maxValueLength(tag);
    if (limit < 0 || size <= limit)
        return EmuCode::Ok;
    const QString limits = type == EmuTagType::STLV ? QStringLiteral("составной тег") : typeLimits(type);
    call.setDetail(QStringLiteral("тег %1: нужно %2 не более %3 байт (передано %4)")
                       .arg(tag)
                       .arg(limits.isEmpty() ? QStringLiteral("значение") : limits)
                       .arg(limit)
                       .arg(size));
    return EmuCode::TagValueBad;
}

// The complete TLV of a single tag described by TagNumber, TagType and the
// value. A value outside its type's range, or longer than its tag takes, is
// refused with the tag and what it takes in the result description.
int encodeSingleTag(TEmuCall &call, QByteArray *tlv)
{
    const int tag = call.i(TarvoMember::TagNumber);
    if (!validTagNumber(tag))
        return EmuCode::BadArgument;
    const int type = call.i(TarvoMember::TagType);
    QByteArray value;
    const int code = encodeValue(call, type, &value);
    if (code == EmuCode::TagValueBad) {
        QString limits = typeLimits(type);
        const int width = widthHint(call);
        if (width > 0 && (type == EmuTagType::VLN || type == EmuTagType::BitField || type == EmuTagType::FVLN))
            limits += QStringLiteral(" (длина %1)").arg(width);
        call.setDetail(QStringLiteral("тег %1: нужно %2").arg(tag).arg(limits));
    }
    if (code != EmuCode::Ok)
        return code;
    if (const int tooLong = checkValueLength(call, tag, type, value.size()))
        return tooLong;
    if (value.size() > EmuMaxTlvValue)
        return EmuCode::FnTlvTooLarge;
    *tlv = EmuTlv(tag, value);
    return EmuCode::Ok;
}

// The open composite: [tag number, members' TLVs].
bool openComposite(const TEmuDevice &dev, int *tag, QByteArray *members)
{
    const QVariant v = dev.value(key(EmuTagKey::OpenComposite));
    if (!v.isValid())
        return false;
    const QVariantList parts = v.toList();
    *tag = parts.value(0).toInt();
    *members = parts.value(1).toByteArray();
    return true;
}

void storeComposite(TEmuDevice &dev, int tag, const QByteArray &members)
{
    dev.setValue(key(EmuTagKey::OpenComposite), QVariantList{tag, members});
}

// Closes the open composite into one TLV; one longer than its tag takes is
// refused and stays open.
int takeComposite(TEmuCall &call, QByteArray *tlv)
{
    int tag = 0;
    QByteArray members;
    if (!openComposite(call.dev, &tag, &members))
        return EmuCode::STLVNotOpen;
    if (const int code = checkValueLength(call, tag, EmuTagType::STLV, members.size()))
        return code;
    *tlv = EmuTlv(tag, members);
    call.dev.removeValue(key(EmuTagKey::OpenComposite));
    return EmuCode::Ok;
}

QList<QByteArray> tagList(const TEmuDevice &dev, const char *name)
{
    QList<QByteArray> out;
    const QVariantList stored = dev.value(key(name)).toList();
    for (const QVariant &v : stored)
        out.append(v.toByteArray());
    return out;
}

// Appends TLVs to a document's (or operation's) list, within its size limit.
int appendTags(TEmuDevice &dev, const char *name, const QByteArray &tlvs)
{
    QVariantList stored = dev.value(key(name)).toList();
    qsizetype total = tlvs.size();
    for (const QVariant &v : std::as_const(stored))
        total += v.toByteArray().size();
    if (total > EmuMaxDocumentTags)
        return EmuCode::FnTlvTooLarge;
    stored.append(tlvs);
    dev.setValue(key(name), stored);
    return EmuCode::Ok;
}

// Sends TLV data to the device: shown as the exchange, kept with the document.
int sendToDocument(TEmuCall &call, bool operation, const QByteArray &tlvs)
{
    call.sent = QByteArray(1, char(kTagCommand)) + char(operation ? kSubOperationTlv : kSubDocumentTlv) +
                littleEndian(quint32(call.i(TarvoMember::Password)), 4) + tlvs;
    return appendTags(call.dev, operation ? EmuTagKey::OperationTags : EmuTagKey::DocumentTags, tlvs);
}

// FNSendTag / FNSendTagOperation: type 8 sends the open composite.
int sendTag(TEmuCall &call, bool operation)
{
    QByteArray tlv;
    const int code =
        call.i(TarvoMember::TagType) == EmuTagType::STLV ? takeComposite(call, &tlv) : encodeSingleTag(call, &tlv);
    return code != EmuCode::Ok ? code : sendToDocument(call, operation, tlv);
}

int fnSendTag(TEmuCall &call) { return sendTag(call, false); }
int fnSendTagOperation(TEmuCall &call) { return sendTag(call, true); }

int fnBeginSTLVTag(TEmuCall &call)
{
    const int tag = call.i(TarvoMember::TagNumber);
    if (!validTagNumber(tag))
        return EmuCode::BadArgument;
    // A composite left open by a failed command is simply replaced.
    storeComposite(call.dev, tag, QByteArray());
    return EmuCode::Ok;
}

int fnAddTag(TEmuCall &call)
{
    int tag = 0;
    QByteArray members;
    if (!openComposite(call.dev, &tag, &members))
        return EmuCode::STLVNotOpen;
    QByteArray tlv;
    const int code = encodeSingleTag(call, &tlv); // type 8: nested composites are not built
    if (code != EmuCode::Ok)
        return code;
    if (members.size() + tlv.size() > EmuMaxTlvValue)
        return EmuCode::FnTlvTooLarge;
    storeComposite(call.dev, tag, members + tlv);
    return EmuCode::Ok;
}

int sendComposite(TEmuCall &call, bool operation)
{
    QByteArray tlv;
    const int code = takeComposite(call, &tlv);
    return code != EmuCode::Ok ? code : sendToDocument(call, operation, tlv);
}

int fnSendSTLVTag(TEmuCall &call) { return sendComposite(call, false); }
int fnSendSTLVTagOperation(TEmuCall &call) { return sendComposite(call, true); }

// GetTagAsTLV: the TLV of the described tag (type 8: of the open composite,
// which it closes) as upper-case hex without separators in TLVDataHex, so
// that callers can join several pieces by simple concatenation.
int getTagAsTLV(TEmuCall &call)
{
    QByteArray tlv;
    int code = EmuCode::Ok;
    if (call.i(TarvoMember::TagType) == EmuTagType::STLV)
        code = takeComposite(call, &tlv);
    else
        code = encodeSingleTag(call, &tlv);
    if (code == EmuCode::Ok)
        call.set(TarvoMember::TLVDataHex, QString::fromLatin1(tlv.toHex().toUpper()));
    return code;
}

// TLVData: one character per byte.
bool tlvDataBytes(const TEmuCall &call, QByteArray *out) { return EmuCharsToBytes(call.s(TarvoMember::TLVData), out); }

// Each top-level tag of a chain within the length its tag takes.
int checkChainLengths(TEmuCall &call, const QByteArray &chain)
{
    int code = EmuCode::Ok;
    EmuForEachTlv(chain, [&](int tag, const QByteArray &value, const QByteArray &) {
        const TEmuTagInfo *d = EmuFindTag(tag);
        code = checkValueLength(call, tag, d ? d->type : EmuTagType::ByteArray, value.size());
        return code == EmuCode::Ok;
    });
    return code;
}

int sendTlvData(TEmuCall &call, bool operation)
{
    QByteArray data;
    if (!tlvDataBytes(call, &data) || !EmuIsTlvChain(data))
        return EmuCode::TLVDataBad;
    if (const int code = checkChainLengths(call, data))
        return code;
    return sendToDocument(call, operation, data);
}

int fnSendTLV(TEmuCall &call) { return sendTlvData(call, false); }
int fnSendTLVOperation(TEmuCall &call) { return sendTlvData(call, true); }

// FNGetTagDescription: TagType, TagValueLength and TagDescription of
// TagNumber, from the tag table.
int fnGetTagDescription(TEmuCall &call)
{
    const TEmuTagInfo *d = EmuFindTag(call.i(TarvoMember::TagNumber));
    if (!d)
        return EmuCode::TagNotDescribed;
    call.set(TarvoMember::TagType, d->type);
    call.set(TarvoMember::TagValueLength, d->length);
    call.set(TarvoMember::TagDescription, d->name);
    return EmuCode::Ok;
}

} // namespace

QByteArray EmuTlv(int tag, const QByteArray &value)
{
    return littleEndian(quint16(tag), 2) + littleEndian(quint16(value.size()), 2) + value;
}

QByteArray EmuVLN(quint64 value, int minLength)
{
    int bytes = 1;
    while (bytes < 8 && (value >> (8 * bytes)) != 0)
        ++bytes;
    return littleEndian(value, qMax(bytes, minLength));
}

bool EmuIsTlvChain(const QByteArray &data)
{
    if (data.isEmpty())
        return false;
    qsizetype pos = 0;
    while (pos < data.size()) {
        if (data.size() - pos < 4)
            return false;
        const auto byteAt = [&](qsizetype i) { return quint32(quint8(data[i])); };
        const quint32 tag = byteAt(pos) | (byteAt(pos + 1) << 8);
        const quint32 length = byteAt(pos + 2) | (byteAt(pos + 3) << 8);
        if (tag == 0 || data.size() - pos - 4 < qsizetype(length))
            return false;
        pos += 4 + length;
    }
    return true;
}

QByteArray EmuTlvChainWithout(const QByteArray &chain, int tag)
{
    QByteArray out;
    EmuForEachTlv(chain, [&](int t, const QByteArray &, const QByteArray &whole) {
        if (t != tag)
            out += whole;
        return true;
    });
    return out;
}

QList<QByteArray> EmuDocumentTags(const TEmuDevice &device) { return tagList(device, EmuTagKey::DocumentTags); }

QList<QByteArray> EmuOperationTags(const TEmuDevice &device) { return tagList(device, EmuTagKey::OperationTags); }

void EmuClearDocumentTags(TEmuDevice &device)
{
    device.removeValue(key(EmuTagKey::DocumentTags));
    EmuClearOperationTags(device);
    device.removeValue(key(EmuTagKey::OpenComposite));
}

int EmuAddOperationTags(TEmuDevice &device, const QByteArray &tlvs)
{
    return appendTags(device, EmuTagKey::OperationTags, tlvs);
}

void EmuClearOperationTags(TEmuDevice &device) { device.removeValue(key(EmuTagKey::OperationTags)); }

void RegisterEmuTags(TEmuMethodTable &table)
{
    // Building a tag is the driver's own work; sending it talks to the device.
    table.add(TarvoMember::FNBeginSTLVTag, &fnBeginSTLVTag, EmuOffline);
    table.add(TarvoMember::FNAddTag, &fnAddTag, EmuOffline);
    table.add(TarvoMember::GetTagAsTLV, &getTagAsTLV, EmuOffline);
    table.add(TarvoMember::FNGetTagDescription, &fnGetTagDescription, EmuOffline | EmuNoMemory);
    table.add(TarvoMember::FNSendTag, &fnSendTag, EmuWrites, kTagCommand);
    table.add(TarvoMember::FNSendTagOperation, &fnSendTagOperation, EmuWrites, kTagCommand);
    table.add(TarvoMember::FNSendSTLVTag, &fnSendSTLVTag, EmuWrites, kTagCommand);
    table.add(TarvoMember::FNSendSTLVTagOperation, &fnSendSTLVTagOperation, EmuWrites, kTagCommand);
    table.add(TarvoMember::FNSendTLV, &fnSendTLV, EmuWrites, kTagCommand);
    table.add(TarvoMember::FNSendTLVOperation, &fnSendTLVOperation, EmuWrites, kTagCommand);
}
