#include "EmuFNRegistration.h"

#include "EmuFN.h"
#include "EmuFNArchive.h"
#include "EmuModels.h"
#include "EmuSettings.h"
#include "EmuState.h"
#include "EmuTableValues.h"
#include "EmuTags.h"

namespace {

constexpr int kResourceLimit = 0x14; // FN: "Ограничение ресурса ФН"
constexpr int kReasonReplaceFN = 1;
constexpr int kReasonReplaceOFD = 2;
constexpr int kMaxReasonCode = 4;
constexpr int kTaxSystemMask = 0x3F;
constexpr int kInnWidth = 12; // tag 1018 is the INN padded with spaces
constexpr int kRnmWidth = 20; // tag 1037 likewise
// Bits of the reasons mask (1205): the FN replaced, the OFD replaced, and
// "иные причины".
constexpr quint32 kReasonBitFN = 1u << 0;
constexpr quint32 kReasonBitOFD = 1u << 1;
constexpr quint32 kReasonBitOther = 1u << 31;

// Values of ReportTypeInt for FNBeginRegistrationReport and the document
// each begins.
struct TReportType
{
    int reportType;
    int phase; // the FN phase it needs
    int openDocument;
};

const TReportType kReportTypes[] = {
    {0, EmuFNPhase::Ready, EmuFNOpenDoc::Registration},
    {1, EmuFNPhase::Ready, EmuFNOpenDoc::ReregistrationNewFN},
    {2, EmuFNPhase::Fiscal, EmuFNOpenDoc::Reregistration},
};

// Work-mode bits that the document carries as flag tags.
struct TFlagTag
{
    int tag;
    int bit;
};

const TFlagTag kWorkModeTags[] = {{1056, 0}, {1002, 1}, {1001, 2}, {1109, 3}, {1110, 4}, {1108, 5}};
const TFlagTag kWorkModeExTags[] = {{1207, 0}, {1193, 1}, {1126, 2}, {1221, 3}};

// FN table fields that go into the document as string tags: the user's
// data before the registration numbers, the OFD's and the cashier after.
struct TFieldTag
{
    int field;
    int tag;
};

const TFieldTag kUserFields[] = {{EmuFnField::User, 1048}, {EmuFnField::Address, 1009}, {EmuFnField::PayPlace, 1187}};
const TFieldTag kOfdFields[] = {{EmuFnField::OFDINN, 1017},
                                {EmuFnField::OFDName, 1046},
                                {EmuFnField::TaxOfficeURL, 1060},
                                {EmuFnField::SenderEmail, 1117},
                                {EmuFnField::Cashier, 1021}};

int fnTable(const TEmuDevice &dev)
{
    const int number = EmuModelInt(EmuCurrentModel(dev), EmuModelParamNo::FNTableNumber);
    return number > 0 ? number : EmuTableNo::FN;
}

QString fnCell(const TEmuDevice &dev, int field) { return EmuTableStr(dev, fnTable(dev), 1, field).trimmed(); }

// The table holding the extended work modes and the reasons for a change
// (fields 21 and 22): the FN table, or the core's table of the alternative
// layout.
int extendedDataTable(const TEmuDevice &dev)
{
    return EmuDeviceTables::Layout(dev) == TEmuTableLayout::Alternative ? EmuAltTableNo::Core : fnTable(dev);
}

// A device registered before keeps its registration number in the FN table
// when its FN is replaced.
bool registeredBefore(const TEmuDevice &dev) { return !fnCell(dev, EmuFnField::RNM).isEmpty(); }

bool isDigits(const QString &text)
{
    for (const QChar ch : text)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
    return !text.isEmpty();
}

template <size_t N> QByteArray stringTags(const TEmuDevice &dev, const TFieldTag (&fields)[N])
{
    QByteArray out;
    for (const auto &f : fields) {
        const QString value = fnCell(dev, f.field);
        if (!value.isEmpty())
            out += EmuFNTlvString(f.tag, value);
    }
    return out;
}

template <size_t N> QByteArray flagTags(int mask, const TFlagTag (&flags)[N])
{
    QByteArray out;
    for (const auto &f : flags)
        if (mask & (1 << f.bit))
            out += EmuFNTlvByte(f.tag, 1);
    return out;
}

// The data of one report, checked and ready for the document.
struct TRegistration
{
    QString inn;
    QString rnm;
    int taxType = 0;
    int workMode = 0;
    int workModeEx = 0;
    int reason = 0;
    quint32 reasonMask = 0;
    QVariantMap fields;
    QByteArray body;
};

int checkInput(TEmuCall &call, TRegistration *r)
{
    r->inn = call.s(TarvoMember::INN).trimmed();
    r->rnm = call.s(TarvoMember::KKTRegistrationNumber).trimmed();
    r->taxType = call.i(TarvoMember::TaxType);
    r->workMode = call.i(TarvoMember::WorkMode) & 0xFF;
    if (!isDigits(r->inn) || (r->inn.size() != 10 && r->inn.size() != 12))
        return EmuCode::FnBadParameter;
    const QString serial = call.setting(QLatin1String(EmuSetting::SerialNumber)).toString();
    if (!EmuFNRegistrationNumberValid(r->rnm, r->inn, serial))
        return EmuCode::FnBadRequisite;
    if (r->taxType <= 0 || (r->taxType & ~kTaxSystemMask))
        return EmuCode::FnBadParameter;
    return EmuCode::Ok;
}

// A change made by the FN that holds the registration keeps its owner: the
// INN and the registration number change only with a new FN (19h).
int checkSameOwner(TEmuCall &call, const TRegistration &r, const TEmuFNDocument &registered)
{
    const struct
    {
        const char *field;
        const char *name;
        QString given;
    } kept[] = {{"INN", "ИНН", r.inn}, {"KKTRegistrationNumber", "РНМ", r.rnm}};
    for (const auto &k : kept) {
        const QString before = registered.fields.value(QLatin1String(k.field)).toString();
        if (k.given != before) {
            call.setDetail(QStringLiteral("%1 %2 без замены ФН не меняется (при регистрации %3)")
                               .arg(QString::fromUtf8(k.name), k.given, before));
            return EmuCode::FnRequisiteMismatch;
        }
    }
    return EmuCode::Ok;
}

// The reasons of a change as the mask 1205 carries them: the FN table's, or,
// when it holds none, the one the reason code names (the FN or the OFD
// replaced; any other change as "иные причины").
quint32 reasonMaskOf(int reason, quint32 tableMask)
{
    if (tableMask != 0)
        return tableMask;
    return reason == kReasonReplaceFN ? kReasonBitFN : reason == kReasonReplaceOFD ? kReasonBitOFD : kReasonBitOther;
}

// The reasons of a change: FFD 1.05 gives the reason code (1101), later
// versions the mask of reasons (1205) instead.
QByteArray reasonTags(int ffd, const TRegistration &r)
{
    return ffd >= EmuFfd::V11 ? EmuFNTlvUInt32(1205, r.reasonMask) : EmuFNTlvByte(1101, r.reason);
}

// Reads the rest from the tables and composes fields and body.
void compose(TEmuCall &call, bool change, TRegistration *r)
{
    const TEmuDevice &dev = call.dev;
    const int table = extendedDataTable(dev);
    const int ffd = EmuFNFfdVersion(dev);
    r->workModeEx = int(EmuTableInt(dev, table, 1, EmuFnField::WorkModeEx)) & 0xFF;
    if (change) {
        r->reason = call.i(TarvoMember::RegistrationReasonCode);
        r->reasonMask = quint32(EmuTableInt(dev, table, 1, EmuFnField::ReasonCodesEx));
        if (ffd >= EmuFfd::V11)
            r->reasonMask = reasonMaskOf(r->reason, r->reasonMask);
    }
    r->fields = {
        {QStringLiteral("INN"), r->inn},
        {QStringLiteral("KKTRegistrationNumber"), r->rnm},
        {QStringLiteral("TaxType"), r->taxType},
        {QStringLiteral("WorkMode"), r->workMode},
        {QStringLiteral("WorkModeEx"), r->workModeEx},
        {QStringLiteral("INNOFD"), fnCell(dev, EmuFnField::OFDINN)},
        {QStringLiteral("RegistrationReasonCode"), r->reason},
        {QStringLiteral("RegistrationReasonCodeEx"), int(r->reasonMask)},
    };
    QByteArray &b = r->body;
    b = stringTags(dev, kUserFields);
    b += EmuFNTlvString(1018, r->inn.leftJustified(kInnWidth));
    b += EmuFNTlvString(1037, r->rnm.leftJustified(kRnmWidth));
    b += EmuFNTlvString(1013, call.setting(QLatin1String(EmuSetting::SerialNumber)).toString());
    b += EmuFNTlvByte(1062, r->taxType);
    b += flagTags(r->workMode, kWorkModeTags) + flagTags(r->workModeEx, kWorkModeExTags);
    if (ffd >= EmuFfd::V12)
        b += EmuFNTlvUInt32(1290, quint32(r->workModeEx));
    const int automatTable = EmuModelInt(EmuCurrentModel(dev), EmuModelParamNo::AutomatTableNumber);
    const QString automat = automatTable > 0 ? EmuTableStr(dev, automatTable, 1, 1).trimmed() : QString();
    if ((r->workMode & 0x04) && !automat.isEmpty())
        b += EmuFNTlvString(1036, automat);
    b += stringTags(dev, kOfdFields);
    b += EmuFNTlvByte(1209, ffd);
    if (change)
        b += reasonTags(ffd, *r);
}

// What the FN and the device keep after a report: the phase, the start of
// the FN's validity, the OSU mode and the FN table's device fields.
int record(TEmuCall &call, const TRegistration &r, const TEmuFNDocument &doc, int count)
{
    TEmuDevice &dev = call.dev;
    dev.setValue(QLatin1String(EmuFNKey::Phase), EmuFNPhase::Fiscal);
    if (!dev.value(QLatin1String(EmuFNKey::ValidFrom)).toDate().isValid())
        dev.setValue(QLatin1String(EmuFNKey::ValidFrom), doc.made.date());
    dev.setValue(QLatin1String(EmuFNKey::OsuActive), (r.workMode & 0xC0) || (r.workModeEx & 0x80));
    const int table = fnTable(dev);
    const QVector<QPair<int, QVariant>> cells = {
        {EmuFnField::INN, r.inn},
        {EmuFnField::RNM, r.rnm},
        {EmuFnField::FNSerial, EmuFNSerial(dev)},
        {EmuFnField::TaxSystems, r.taxType},
        {EmuFnField::WorkMode, r.workMode},
        {EmuFnField::RegistrationCount, count},
        {EmuFnField::RegistrationDateTime, doc.made.toString(QStringLiteral("dd.MM.yyyy hh:mm"))},
        {EmuFnField::RegistrationDocNumber, doc.number},
    };
    for (const auto &cell : cells) {
        if (const int code = EmuSetTableValue(dev, table, 1, cell.first, cell.second))
            return code;
    }
    return EmuCode::Ok;
}

// The reports the fitted FN has made so far; 14h when it can make no more.
int registrationsDone(TEmuCall &call, QVector<TEmuFNDocument> *docs)
{
    if (!EmuFNArchiveRegistrations(call.dev, EmuFNSerial(call.dev), docs))
        return EmuCode::DatabaseError;
    return docs->size() < EmuCurrentModel(call.dev).maxRegistrations ? EmuCode::Ok : kResourceLimit;
}

// Both reports: checks, the document, what is kept afterwards.
int buildReport(TEmuCall &call, bool change)
{
    TRegistration r;
    QVector<TEmuFNDocument> done;
    if (const int code = registrationsDone(call, &done))
        return code;
    if (change) {
        const int reason = call.i(TarvoMember::RegistrationReasonCode);
        if (reason < 0 || reason > kMaxReasonCode)
            return EmuCode::FnBadParameter;
    }
    if (const int code = checkInput(call, &r))
        return code;
    // A new FN (no report of its own yet) takes the change for its
    // replacement with another owner's data.
    if (change && !done.isEmpty()) {
        if (const int code = checkSameOwner(call, r, done.last()))
            return code;
    }
    compose(call, change, &r);
    TEmuFNDocument doc;
    const int type = change ? EmuFNDocType::Reregistration : EmuFNDocType::Registration;
    if (const int code = EmuFNMakeDocument(call, type, r.fields, r.body, &doc))
        return code;
    return record(call, r, doc, int(done.size()) + 1);
}

bool openDocumentIsOneOf(const TEmuDevice &dev, std::initializer_list<int> codes)
{
    const int open = EmuFNOpenDocument(dev);
    return open == EmuFNOpenDoc::None || std::find(codes.begin(), codes.end(), open) != codes.end();
}

int beginRegistrationReport(TEmuCall &call)
{
    TEmuDevice &dev = call.dev;
    if (dev.boolValue(EmuKey::ShiftOpen))
        return EmuCode::ShiftOpenWrongCommand;
    const int reportType = call.i(TarvoMember::ReportTypeInt);
    const auto *type = std::find_if(std::begin(kReportTypes), std::end(kReportTypes),
                                    [&](const TReportType &t) { return t.reportType == reportType; });
    if (type == std::end(kReportTypes))
        return EmuCode::FnBadParameter;
    if (EmuFNPhaseOf(dev) != type->phase || !openDocumentIsOneOf(dev, {type->openDocument}))
        return EmuCode::FnBadState;
    if (type->openDocument == EmuFNOpenDoc::ReregistrationNewFN && !registeredBefore(dev))
        return EmuCode::FnBadState;
    EmuClearDocumentTags(dev);
    EmuFNSetOpenDocument(dev, type->openDocument);
    return EmuCode::Ok;
}

int buildRegistrationReport(TEmuCall &call)
{
    const TEmuDevice &dev = call.dev;
    if (dev.boolValue(EmuKey::ShiftOpen))
        return EmuCode::ShiftOpenWrongCommand;
    if (EmuFNPhaseOf(dev) != EmuFNPhase::Ready ||
        !openDocumentIsOneOf(dev, {EmuFNOpenDoc::Registration, EmuFNOpenDoc::ReregistrationNewFN}))
        return EmuCode::FnBadState;
    // Begun as the change for a new FN, the document is that change report,
    // built with the registration command as the classic layout does.
    return buildReport(call, EmuFNOpenDocument(dev) == EmuFNOpenDoc::ReregistrationNewFN);
}

// A change needs an FN in fiscal mode; an FN that is still new takes it
// only as the replacement of the previous FN of a registered device.
int buildReregistrationReport(TEmuCall &call)
{
    const TEmuDevice &dev = call.dev;
    if (dev.boolValue(EmuKey::ShiftOpen))
        return EmuCode::ShiftOpenWrongCommand;
    const int phase = EmuFNPhaseOf(dev);
    const bool newFN = phase == EmuFNPhase::Ready && call.i(TarvoMember::RegistrationReasonCode) == kReasonReplaceFN &&
                       registeredBefore(dev);
    if ((phase != EmuFNPhase::Fiscal && !newFN) ||
        !openDocumentIsOneOf(dev, {EmuFNOpenDoc::ReregistrationNewFN, EmuFNOpenDoc::Reregistration}))
        return EmuCode::FnBadState;
    return buildReport(call, true);
}

} // namespace

void RegisterEmuFNRegistration(TEmuMethodTable &table)
{
    table.add(TarvoMember::FNBeginRegistrationReport, &EmuFNCommand<0x10, &beginRegistrationReport>);
    table.add(TarvoMember::FNBuildRegistrationReport, &EmuFNCommand<0x11, &buildRegistrationReport>);
    table.add(TarvoMember::FNBuildReregistrationReport, &EmuFNCommand<0x12, &buildReregistrationReport>);
}
