#include "EmuMarking.h"

#include "EmuBytes.h"
#include "EmuFNArchive.h"
#include "EmuMarkingNotifications.h"
#include "EmuSettings.h"
#include "EmuState.h"
#include "EmuTags.h"
#include "common/gs1_parser.h"

#include <QVariantList>
#include <QVariantMap>

namespace EmuMarking {

namespace {

QString key(const char *name) { return QString::fromLatin1(name); }

constexpr int kFfd12 = 4;
// The longest code the FN takes, and the most bytes of planned quantity.
constexpr int kMaxCodeLength = 255;
constexpr int kMaxQuantityTlv = 255;
// Lengths of the verification code (AI 92) the FN can check.
constexpr int kCheckLength88 = 88;
constexpr int kCheckLength44 = 44;
// EGAIS codes are known by their length only.
constexpr int kEGAIS20Length = 68;
constexpr int kEGAIS30Length = 150;

// Planned statuses: 1 to 6; those of measured goods (2, 4) carry the
// planned quantity.
constexpr int kMinItemStatus = 1;
constexpr int kMaxItemStatus = 6;
bool measured(int status) { return status == 2 || status == 4; }

// Tags of the planned quantity: the measure unit and the quantity, whole or
// fractional.
constexpr int kTagMeasureUnit = 2108;
constexpr int kTagQuantity = 1023;
constexpr int kTagFractionalQuantity = 1291;
// Tags of the online answer: processing codes, the marking system's answer
// about the status (1 correct, 2 not correct) and the check result.
constexpr int kTagProcessingCodes = 2105;
constexpr int kTagStatusAnswer = 2109;
constexpr int kTagCheckResult = 2106;
constexpr int kTagMarkingCode = 2000;
constexpr int kTagProductCode = 1162; // FFD 1.05
// What an FFD 1.2 item with a code carries besides it: the product code
// (composite, one member by the code's type), the processing mode of the
// code and the assigned status.
constexpr int kTagProductCode12 = 1163;
constexpr int kTagProcessingMode = 2102;
constexpr int kTagAssignedStatus = 2110;
constexpr int kKeyServerUnreachable = 255; // key update result: no link to the key server

// Recognised marking-code type (MarkingType2).
namespace KMType {
constexpr int Unknown = 0;
constexpr int Short = 1;
constexpr int Check88 = 2;
constexpr int Check44NotInFN = 3;
constexpr int Check44 = 4;
constexpr int Check4 = 5;
constexpr int NotChecked = 255;
} // namespace KMType

// Extended type of a GS1 DataMatrix (MarkingTypeEx).
namespace TypeEx {
constexpr int KM88 = 0;
constexpr int Symmetric = 1;
constexpr int Tobacco = 2;
constexpr int KM44 = 3;
constexpr int NoMarking = 255;
} // namespace TypeEx

// CheckItemLocalResult bits and CheckItemLocalError values.
namespace LocalBit {
constexpr int Checked = 0x01;
constexpr int Positive = 0x02;
} // namespace LocalBit
namespace LocalError {
constexpr int Checked = 0;
constexpr int NotChecked = 1;
constexpr int NoKey = 2;
constexpr int NoTags = 3;
} // namespace LocalError

// KMServerCheckingStatus bits; KMServerErrorCode of an online check that got
// no answer.
namespace ServerBit {
constexpr int Checked = 0x01;
constexpr int CheckPositive = 0x02;
constexpr int StatusChecked = 0x04;
constexpr int StatusCorrect = 0x08;
} // namespace ServerBit
constexpr int kServerNoAnswer = 255;
constexpr int kNoResult = -1; // no check result to report

// MCCommandFlags: which marking steps the FN takes now.
namespace CommandFlag {
constexpr int Check = 0x01;    // a code may be passed for checking
constexpr int Request = 0x02;  // the online request may be made
constexpr int Answer = 0x04;   // the online answer may be passed
constexpr int Decision = 0x08; // the code under check may be accepted or declined
} // namespace CommandFlag

// A code, what it was checked for and the results of its checks.
struct TCheck
{
    QByteArray code;
    int itemStatus = 0;
    QByteArray quantityTlv;
    int type2 = KMType::Unknown;
    int localResult = 0;
    int localError = LocalError::NotChecked;
    int serverError = 0;
    int serverStatus = 0;
    QByteArray serverTlv;
    int state = CheckStatus::Idle;

    QVariantMap toMap() const
    {
        return {{QStringLiteral("code"), code},
                {QStringLiteral("itemStatus"), itemStatus},
                {QStringLiteral("quantity"), quantityTlv},
                {QStringLiteral("type2"), type2},
                {QStringLiteral("localResult"), localResult},
                {QStringLiteral("localError"), localError},
                {QStringLiteral("serverError"), serverError},
                {QStringLiteral("serverStatus"), serverStatus},
                {QStringLiteral("serverTlv"), serverTlv},
                {QStringLiteral("state"), state}};
    }
    static TCheck fromMap(const QVariantMap &m)
    {
        TCheck c;
        c.code = m.value(QStringLiteral("code")).toByteArray();
        c.itemStatus = m.value(QStringLiteral("itemStatus")).toInt();
        c.quantityTlv = m.value(QStringLiteral("quantity")).toByteArray();
        c.type2 = m.value(QStringLiteral("type2")).toInt();
        c.localResult = m.value(QStringLiteral("localResult")).toInt();
        c.localError = m.value(QStringLiteral("localError")).toInt();
        c.serverError = m.value(QStringLiteral("serverError")).toInt();
        c.serverStatus = m.value(QStringLiteral("serverStatus")).toInt();
        c.serverTlv = m.value(QStringLiteral("serverTlv")).toByteArray();
        c.state = m.value(QStringLiteral("state")).toInt();
        return c;
    }
};

// What the form of a code tells.
struct TForm
{
    int parseResult = GS1Result::BadAI;
    TMarkingDesc desc;
    bool hasCheck = false; // AI 92
    int checkLength = 0;   // the length of its value
};

TForm formOf(const QByteArray &code)
{
    TForm f;
    f.parseResult = parse_gs1(reinterpret_cast<const unsigned char *>(code.constData()), size_t(code.size()), f.desc);
    // AI 92 ends the walk, so the two characters at its position are "92"
    // exactly when it was met.
    f.hasCheck = f.parseResult == GS1Result::Ok && code.mid(f.desc.Pos92, 2) == "92";
    if (f.hasCheck)
        f.checkLength = int(code.size()) - (f.desc.Pos92 + 2);
    return f;
}

bool isGS1(const TForm &f)
{
    return f.parseResult == GS1Result::Ok && f.desc.CodeType == MarkingCodeType::GS1DataMatrix;
}

int kmType(const TForm &f)
{
    if (!isGS1(f))
        return KMType::Unknown;
    if (f.desc.IsShort)
        return KMType::Short;
    if (f.hasCheck) {
        if (f.checkLength == kCheckLength88)
            return KMType::Check88;
        if (f.checkLength == kCheckLength44)
            return f.desc.HasAI91 ? KMType::Check44 : KMType::Check44NotInFN;
        return KMType::Unknown; // a verification code of no known length
    }
    return f.desc.HasAI93 ? KMType::Check4 : KMType::NotChecked;
}

int typeEx(int type2)
{
    switch (type2) {
    case KMType::Short:
        return TypeEx::Tobacco;
    case KMType::Check88:
        return TypeEx::KM88;
    case KMType::Check44NotInFN:
    case KMType::Check44:
        return TypeEx::KM44;
    case KMType::Check4:
        return TypeEx::Symmetric;
    default:
        return TypeEx::NoMarking;
    }
}

bool allAlphanumeric(const QByteArray &code)
{
    for (const char c : code) {
        if (!QChar::isLetterOrNumber(uchar(c)) || uchar(c) > 0x7F)
            return false;
    }
    return true;
}

// The code type (MarkingType); a product code of goods under partial
// tracking (osu) has types of its own.
int markingType(const QByteArray &code, const TForm &f, bool osu)
{
    if (f.parseResult != GS1Result::Ok) {
        if (code.size() == kEGAIS20Length && allAlphanumeric(code))
            return MarkingCodeType::EGAIS20;
        if (code.size() == kEGAIS30Length && allAlphanumeric(code))
            return MarkingCodeType::EGAIS30;
        return MarkingCodeType::Unknown;
    }
    switch (f.desc.CodeType) {
    case MarkingCodeType::EAN8:
        return osu ? MarkingCodeType::OSUEAN8 : MarkingCodeType::EAN8;
    case MarkingCodeType::EAN13:
        return osu ? MarkingCodeType::OSUEAN13 : MarkingCodeType::EAN13;
    case MarkingCodeType::ITF14:
        return osu ? MarkingCodeType::OSUITF14 : MarkingCodeType::ITF14;
    default:
        return f.desc.CodeType;
    }
}

// The verification code is written in the alphabet of its signature.
bool signatureAlphabet(const QByteArray &text)
{
    for (const char c : text) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
                        c == '/' || c == '=';
        if (!ok)
            return false;
    }
    return true;
}

bool hasKeys(const TEmuDevice &dev) { return dev.intValue(EmuKey::UpdateKeysResult, 254) != kKeyServerUnreachable; }

void localCheck(const TEmuDevice &dev, const TForm &f, TCheck &c)
{
    c.type2 = kmType(f);
    c.localResult = 0;
    if (c.type2 == KMType::Unknown && f.hasCheck) {
        c.localError = LocalError::NoTags; // the verification code has a wrong format
        return;
    }
    if (c.type2 != KMType::Check88 && c.type2 != KMType::Check44) {
        c.localError = LocalError::NotChecked;
        return;
    }
    if (!f.desc.HasAI91) {
        c.localError = LocalError::NoTags;
        return;
    }
    if (!hasKeys(dev)) {
        c.localError = LocalError::NoKey;
        return;
    }
    c.localError = LocalError::Checked;
    c.localResult = LocalBit::Checked;
    if (signatureAlphabet(c.code.mid(f.desc.Pos92 + 2)))
        c.localResult |= LocalBit::Positive;
}

QByteArray answerTlv(int statusAnswer, int status)
{
    return EmuFNTlvByte(kTagProcessingCodes, 0) + EmuFNTlvByte(kTagStatusAnswer, statusAnswer) +
           EmuFNTlvByte(kTagCheckResult, status);
}

// The online check, answered as the device setting says.
void onlineCheck(int answer, TCheck &c)
{
    switch (answer) {
    case ServerAnswer::Invalid:
        c.serverError = 0;
        c.serverStatus = ServerBit::Checked | ServerBit::StatusChecked;
        c.serverTlv = answerTlv(2, c.serverStatus);
        c.state = CheckStatus::Answered;
        break;
    case ServerAnswer::None:
        // The result stands on the local check alone.
        c.serverError = kServerNoAnswer;
        c.serverStatus = ((c.localResult & LocalBit::Checked) ? ServerBit::Checked : 0) |
                         ((c.localResult & LocalBit::Positive) ? ServerBit::CheckPositive : 0);
        c.serverTlv.clear();
        c.state = CheckStatus::RequestMade;
        break;
    default:
        c.serverError = 0;
        c.serverStatus =
            ServerBit::Checked | ServerBit::CheckPositive | ServerBit::StatusChecked | ServerBit::StatusCorrect;
        c.serverTlv = answerTlv(1, c.serverStatus);
        c.state = CheckStatus::Answered;
        break;
    }
}

QString hexText(const QByteArray &bytes) { return QString::fromLatin1(bytes.toHex().toUpper()); }

void publish(TEmuCall &call, const TCheck &c)
{
    call.set(TarvoMember::CheckItemLocalResult, c.localResult);
    call.set(TarvoMember::CheckItemLocalError, c.localError);
    call.set(TarvoMember::MarkingType2, c.type2);
    call.set(TarvoMember::KMServerErrorCode, c.serverError);
    call.set(TarvoMember::KMServerCheckingStatus, c.serverStatus);
    call.set(TarvoMember::TLVDataHex, hexText(c.serverTlv));
}

// The code the caller gave. BarCode and BarcodeHex hold it in two forms
// (one character per byte, hex pairs); the form written last is read, so a
// value the other form cannot hold is refused as written.
int codeBytes(const TEmuCall &call, QByteArray *code)
{
    const bool hex = call.drv.writeStamp(TarvoMember::BarcodeHex) > call.drv.writeStamp(TarvoMember::BarCode);
    const bool ok =
        hex ? EmuParseHex(call.s(TarvoMember::BarcodeHex), code) : EmuCharsToBytes(call.s(TarvoMember::BarCode), code);
    if (!ok)
        return EmuCode::BadArgument;
    if (code->isEmpty() || code->size() > kMaxCodeLength)
        return EmuCode::FnBadParameter;
    return EmuCode::Ok;
}

// The planned quantity of measured goods: TLVs with the measure unit and the
// quantity (whole or fractional).
int plannedQuantity(const TEmuCall &call, QByteArray *tlv)
{
    if (!EmuParseHex(call.s(TarvoMember::TLVDataHex), tlv))
        return EmuCode::BadArgument;
    if (tlv->size() > kMaxQuantityTlv)
        return EmuCode::FnTlvTooLarge;
    if (tlv->isEmpty())
        return Code::MissingData;
    if (!EmuIsTlvChain(*tlv))
        return Code::TlvFormat;
    bool unit = false, whole = false, fractional = false;
    EmuFNTlvFind(*tlv, kTagMeasureUnit, &unit);
    EmuFNTlvFind(*tlv, kTagQuantity, &whole);
    EmuFNTlvFind(*tlv, kTagFractionalQuantity, &fractional);
    return unit && (whole || fractional) ? EmuCode::Ok : Code::MissingData;
}

bool pending(const TEmuDevice &dev, TCheck *c)
{
    const QVariant v = dev.value(key(Key::Pending));
    if (!v.isValid())
        return false;
    *c = TCheck::fromMap(v.toMap());
    return true;
}

QVariantList saved(const TEmuDevice &dev) { return dev.value(key(Key::Saved)).toList(); }

// The saved result of a code, the latest when it was accepted more than once.
bool savedResult(const TEmuDevice &dev, const QByteArray &code, TCheck *c)
{
    const QVariantList list = saved(dev);
    for (auto it = list.crbegin(); it != list.crend(); ++it) {
        const TCheck candidate = TCheck::fromMap(it->toMap());
        if (candidate.code == code) {
            *c = candidate;
            return true;
        }
    }
    return false;
}

// --- Commands ----------------------------------------------------------------

int checkItemBarcode(TEmuCall &call)
{
    TEmuDevice &dev = call.dev;
    if (EmuFNPhaseOf(dev) != EmuFNPhase::Fiscal)
        return EmuCode::FnBadState;
    if (StorageBlocked(dev))
        return Code::Blocked;
    TCheck c;
    if (const int code = codeBytes(call, &c.code))
        return code;
    c.itemStatus = call.i(TarvoMember::ItemStatus);
    if (c.itemStatus < kMinItemStatus || c.itemStatus > kMaxItemStatus)
        return EmuCode::FnBadParameter;
    if (measured(c.itemStatus)) {
        if (const int code = plannedQuantity(call, &c.quantityTlv))
            return code;
    }
    localCheck(dev, formOf(c.code), c);
    onlineCheck(call.setting(QLatin1String(EmuSetting::KMServerAnswer)).toInt(), c);
    // A code left without a decision is forgotten for the new one.
    dev.setValue(key(Key::Pending), c.toMap());
    publish(call, c);
    return EmuCode::Ok;
}

int acceptCode(TEmuCall &call)
{
    TEmuDevice &dev = call.dev;
    TCheck c;
    if (!pending(dev, &c))
        return Code::Sequence;
    if (StorageBlocked(dev))
        return Code::Blocked;
    QVariantList list = saved(dev);
    if (list.size() >= MaxSavedResults)
        return Code::TableFull;
    list.append(c.toMap());
    dev.setValue(key(Key::Saved), list);
    dev.removeValue(key(Key::Pending));
    call.set(TarvoMember::KMServerCheckingStatus, c.serverStatus);
    return EmuCode::Ok;
}

int declineCode(TEmuCall &call)
{
    TCheck c;
    if (!pending(call.dev, &c))
        return Code::Sequence;
    call.dev.removeValue(key(Key::Pending));
    call.set(TarvoMember::KMServerCheckingStatus, c.serverStatus);
    return EmuCode::Ok;
}

int clearBuffer(TEmuCall &call)
{
    call.dev.removeValue(key(Key::Pending));
    ForgetSavedResults(call.dev);
    return EmuCode::Ok;
}

int workStatus(TEmuCall &call)
{
    const TEmuDevice &dev = call.dev;
    TCheck c;
    const bool underCheck = pending(dev, &c);
    const bool blocked = StorageBlocked(dev);
    const int state = blocked ? CheckStatus::Blocked : (underCheck ? c.state : CheckStatus::Idle);
    int flags = 0;
    if (!blocked) {
        flags |= CommandFlag::Check;
        flags |= state == CheckStatus::Checked ? CommandFlag::Request : 0;
        flags |= state == CheckStatus::RequestMade ? CommandFlag::Answer : 0;
        flags |= underCheck ? CommandFlag::Decision : 0;
    }
    // A notification is being formed while the open receipt has sold a
    // checked code; it is formed with the receipt.
    const int included = IncludedCount(dev);
    call.set(TarvoMember::MCCheckStatus, state);
    call.set(TarvoMember::MCNotificationStatus, included > 0 ? NotificationStatus::Forming : NotificationStatus::None);
    call.set(TarvoMember::MCCommandFlags, flags);
    call.set(TarvoMember::MCCheckResultSavedCount, int(saved(dev).size()));
    call.set(TarvoMember::MCRealizationCount, included);
    call.set(TarvoMember::MCStorageSize, StorageBand(StorageFillPercent(dev)));
    call.set(TarvoMember::MessageCount, NotificationCount(dev));
    return EmuCode::Ok;
}

// The GTIN and serial number of a GS1 DataMatrix with their AIs ("01...21..."),
// or the code itself (at most 38 characters) when it has no AI 01.
QByteArray gs1ProductPart(const QByteArray &code, const TMarkingDesc &d)
{
    constexpr int kGtinWithAI = 16;
    constexpr int kMaxGs1Part = 38;
    if (!d.HasAI01)
        return code.left(kMaxGs1Part);
    QByteArray part = code.mid(d.Pos01_00, kGtinWithAI);
    if (d.HasAI21)
        part += code.mid(d.Pos21, 2 + d.Len21);
    return part;
}

// The product code of FFD 1.2 (1163): one member by the code's type with
// the part of the code it takes: 1301-1303 the linear codes, 1304 a GS1
// code without marking, 1305 a GS1 marking code (GTIN and serial number),
// 1306 a short marking code (GTIN and serial number, 21 characters), 1307
// a fur code, 1308 and 1309 the EGAIS codes (characters 9-31, the first 14),
// 1300 any code not recognised (at most 32 bytes). The members 1320-1325
// (codes of the further formats) are not formed: such codes are not
// recognised here.
QByteArray productCode12(const QByteArray &code, const TForm &f, int type)
{
    constexpr int kShortProductPart = 21;
    constexpr int kMaxUnrecognised = 32;
    int member = 1300;
    QByteArray value = code.left(kMaxUnrecognised);
    switch (type) {
    case MarkingCodeType::EAN8:
    case MarkingCodeType::OSUEAN8:
        member = 1301;
        value = code;
        break;
    case MarkingCodeType::EAN13:
    case MarkingCodeType::OSUEAN13:
        member = 1302;
        value = code;
        break;
    case MarkingCodeType::ITF14:
    case MarkingCodeType::OSUITF14:
        member = 1303;
        value = code;
        break;
    case MarkingCodeType::Fur:
        member = 1307;
        value = code;
        break;
    case MarkingCodeType::EGAIS20:
        member = 1308;
        value = code.mid(8, 23);
        break;
    case MarkingCodeType::EGAIS30:
        member = 1309;
        value = code.left(14);
        break;
    case MarkingCodeType::GS1DataMatrix:
        if (f.desc.IsShort) {
            member = 1306;
            value = code.left(kShortProductPart);
        } else {
            member = kmType(f) == KMType::NotChecked ? 1304 : 1305;
            value = gs1ProductPart(code, f.desc);
        }
        break;
    default:
        break;
    }
    return EmuTlv(kTagProductCode12, EmuTlv(member, value));
}

// With a receipt open the code goes into the receipt's last item as an FFD
// 1.2 item carries it: the code (2000), its product code (1163), the
// processing mode (2102, 0: the code as checked) and, for a checked code,
// the result of its check (2106) and the planned status it was checked for
// as the assigned status (2110; an item with one of its own keeps that).
// A checked code is sold with the receipt: it goes into the notification of
// sale being formed.
int bindToItem(TEmuCall &call, const TCheck &c, const TForm &f, int type, bool checked)
{
    if (!call.dev.boolValue(EmuKey::ReceiptOpen))
        return EmuCode::Ok;
    if (checked) {
        if (const int code =
                IncludeInNotification(call.dev, {c.code, c.type2, c.itemStatus, c.serverStatus, c.quantityTlv}))
            return code;
    }
    QByteArray tlvs =
        EmuTlv(kTagMarkingCode, c.code) + productCode12(c.code, f, type) + EmuFNTlvByte(kTagProcessingMode, 0);
    if (checked) {
        tlvs += EmuTlv(kTagCheckResult, QByteArray(1, char(c.serverStatus)));
        if (c.itemStatus > 0)
            tlvs += EmuFNTlvByte(kTagAssignedStatus, c.itemStatus);
    }
    return EmuAddOperationTags(call.dev, tlvs);
}

int sendItemBarcode(TEmuCall &call)
{
    TCheck c;
    if (const int code = codeBytes(call, &c.code))
        return code;
    const TForm f = formOf(c.code);
    const int type = markingType(c.code, f, call.b(TarvoMember::MCOSUSign));
    call.set(TarvoMember::MarkingType, type);
    call.set(TarvoMember::MarkingTypeEx, type == MarkingCodeType::GS1DataMatrix ? typeEx(kmType(f)) : 0);
    if (savedResult(call.dev, c.code, &c)) {
        publish(call, c);
        return bindToItem(call, c, f, type, true);
    }
    // A code never accepted has no check results to report.
    c.type2 = kmType(f);
    c.localResult = kNoResult;
    c.localError = kNoResult;
    c.serverError = kNoResult;
    publish(call, c);
    return bindToItem(call, c, f, type, false);
}

// The product code of an item of the FFD 1.05 (tag 1162), sent with a
// receipt open: the marking type in two bytes, then for a GS1 DataMatrix
// code the GTIN as a six-byte number and the serial number, for any other
// type the code's bytes; at most 32 bytes in all. It goes into the
// receipt's last item.
int sendItemCodeData(TEmuCall &call)
{
    constexpr int kMaxProductCode = 32;
    if (!call.dev.boolValue(EmuKey::ReceiptOpen))
        return EmuCode::WrongMode;
    const int type = call.i(TarvoMember::MarkingType);
    if (type < 0 || type > 0xFFFF)
        return EmuCode::FnBadParameter;
    QByteArray value;
    value.append(char(type >> 8)).append(char(type & 0xFF));
    if (type == MarkingCodeType::GS1DataMatrix) {
        bool ok = false;
        const qulonglong gtin = call.s(TarvoMember::GTIN).toULongLong(&ok);
        if (!ok || gtin >= (1ULL << 48))
            return EmuCode::FnBadParameter;
        for (int shift = 40; shift >= 0; shift -= 8)
            value.append(char((gtin >> shift) & 0xFF));
        QByteArray serial;
        if (!EmuCharsToBytes(call.s(TarvoMember::SerialNumber), &serial))
            return EmuCode::BadArgument;
        value += serial;
    } else {
        QByteArray code;
        if (const int result = codeBytes(call, &code))
            return result;
        value += code;
    }
    if (value.size() > kMaxProductCode)
        return EmuCode::FnBadParameter;
    return EmuAddOperationTags(call.dev, EmuTlv(kTagProductCode, value));
}

} // namespace

void ForgetSavedResults(TEmuDevice &device) { device.removeValue(key(Key::Saved)); }

int Available(const TEmuCall &call)
{
    if (const int code = EmuFNAvailable(call))
        return code;
    return EmuFNFfdVersion(call.dev) >= kFfd12 ? EmuCode::Ok : EmuCode::FnUnknownCommand;
}

} // namespace EmuMarking

void RegisterEmuMarking(TEmuMethodTable &table)
{
    using namespace EmuMarking;
    table.add(TarvoMember::FNGetMarkingCodeWorkStatus, &Command<0x60, &workStatus>, EmuReadOnly);
    table.add(TarvoMember::FNCheckItemBarcode, &Command<0x61, &checkItemBarcode>);
    table.add(TarvoMember::FNAcceptMakringCode, &Command<0x65, &acceptCode>);
    table.add(TarvoMember::FNDeclineMarkingCode, &Command<0x66, &declineCode>);
    table.add(TarvoMember::FNSendItemBarcode, &Command<0x67, &sendItemBarcode>);
    table.add(TarvoMember::FNMarkingClearBuffer, &Command<0x6B, &clearBuffer>);
    // The FFD 1.05 product code needs an FN, whatever its format version.
    table.add(TarvoMember::FNSendItemCodeData, &EmuFNCommand<0x4D, &sendItemCodeData>);
    RegisterNotifications(table);
}
