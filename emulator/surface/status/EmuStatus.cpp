/*
 * Status area: GetECRStatus and GetShortECRStatus call readStatus once to collect the device's
 * state into a TStatus. They publish it as driver properties and then build the answer frame in
 * call.received from the same values, so properties and bytes agree. EmuECRMode works out the
 * current mode from device keys in a fixed priority. kModeTexts supplies the mode and sub-mode
 * descriptions. GetDeviceMetrics, ReadSerialNumber, ReadErrorDescription and the two
 * model-parameter readers only fill properties from the current model, the settings or the error
 * texts. RegisterEmuStatus adds every handler to the method table; the parameter readers are
 * marked offline.
 */
#include "EmuStatus.h"

#include "EmuBytes.h"

#include "EmuDump.h"
#include "EmuService.h"

#include "EmuConnection.h"
#include "EmuFN.h"
#include "EmuModels.h"
#include "EmuPrinter.h"
#include "EmuSensors.h"
#include "EmuSettings.h"

#include <algorithm>
#include <iterator>

namespace {

// A number the model does not know, or an index past the end of its list.
constexpr int kNoSuchParam = 0x33; // "Некорректные параметры в команде"

// Modes, sub-modes and open-document types with the texts the device gives.
enum class TModeKind { Mode, AdvancedMode, DocumentType };

// One row of the text table; kind keeps apart three code spaces that reuse the same numbers, e.g.
// 0 is both the mode "Принтер в рабочем режиме" and the document type "продажа".
struct TModeText
{
    TModeKind kind;
    int code;
    const char *text;
};

// Each (kind, code) pair appears once, so modeText's linear search finds at most one row and the
// row order does not matter.
const TModeText kModeTexts[] = {
    {TModeKind::Mode, 0, "Принтер в рабочем режиме"},
    {TModeKind::Mode, 1, "Выдача данных"},
    {TModeKind::Mode, 2, "Открытая смена, 24 часа не кончились"},
    {TModeKind::Mode, 3, "Открытая смена, 24 часа кончились"},
    {TModeKind::Mode, 4, "Закрытая смена"},
    {TModeKind::Mode, 5, "Блокировка по неправильному паролю налогового инспектора"},
    {TModeKind::Mode, 6, "Ожидание подтверждения ввода даты"},
    {TModeKind::Mode, 7, "Разрешение изменения положения десятичной точки"},
    {TModeKind::Mode, 8, "Открытый документ"},
    {TModeKind::Mode, 9, "Режим разрешения технологического обнуления"},
    {TModeKind::Mode, 10, "Тестовый прогон"},
    {TModeKind::Mode, 11, "Печать полного фискального отчета"},
    {TModeKind::Mode, 12, "Печать длинного отчета ЭКЛЗ"},
    {TModeKind::Mode, 13, "Работа с фискальным подкладным документом"},
    {TModeKind::Mode, 14, "Печать подкладного документа"},
    {TModeKind::Mode, 15, "Фискальный подкладной документ сформирован"},
    {TModeKind::AdvancedMode, 0, "Бумага есть"},
    {TModeKind::AdvancedMode, 1, "Пассивное отсутствие бумаги"},
    {TModeKind::AdvancedMode, 2, "Активное отсутствие бумаги"},
    {TModeKind::AdvancedMode, 3, "После активного отсутствия бумаги"},
    {TModeKind::AdvancedMode, 4, "Фаза печати операции полных фискальных отчетов"},
    {TModeKind::AdvancedMode, 5, "Фаза печати операции"},
    {TModeKind::DocumentType, 0, "продажа"},
    {TModeKind::DocumentType, 1, "покупка"},
    {TModeKind::DocumentType, 2, "возврат продажи"},
    {TModeKind::DocumentType, 3, "возврат покупки"},
};

// Null for a pair that is not listed (mode 16, document type 4); the description functions turn
// that into their "unknown" texts.
const char *modeText(TModeKind kind, int code)
{
    for (const TModeText &t : kModeTexts)
        if (t.kind == kind && t.code == code)
            return t.text;
    return nullptr;
}

// Bits of the device flag word (ECRFlags) and the property each one fills.
struct TFlagBit
{
    int bit;
    TarvoMember member;
};

// Covers bits 0 to 15 of the word in order, each with its own property; setBits publishes every
// one as a bool.
const TFlagBit kECRFlagBits[] = {
    {0, TarvoMember::JournalRibbonIsPresent},
    {1, TarvoMember::ReceiptRibbonIsPresent},
    {2, TarvoMember::SlipDocumentIsMoving},
    {3, TarvoMember::SlipDocumentIsPresent},
    {4, TarvoMember::PointPosition},
    {5, TarvoMember::EKLZIsPresent},
    {6, TarvoMember::JournalRibbonOpticalSensor},
    {7, TarvoMember::ReceiptRibbonOpticalSensor},
    {8, TarvoMember::JournalRibbonLever},
    {9, TarvoMember::ReceiptRibbonLever},
    {10, TarvoMember::LidPositionSensor},
    {11, TarvoMember::IsDrawerOpen},
    {12, TarvoMember::PresenterOut},
    {13, TarvoMember::PresenterIn},
    {14, TarvoMember::IsEKLZOverflow},
    {15, TarvoMember::QuantityPointPosition},
};

// Bits of the fiscal memory flag byte (FMFlags); bit 2 (licence entered)
// has no property of its own.
const TFlagBit kFMFlagBits[] = {
    {0, TarvoMember::FM1IsPresent},
    {1, TarvoMember::FM2IsPresent},
    {3, TarvoMember::FMOverflow},
    {4, TarvoMember::IsBatteryLow},
    {5, TarvoMember::IsLastFMRecordCorrupted},
    {6, TarvoMember::IsFMSessionOpen},
    {7, TarvoMember::IsFM24HoursOver},
};

// Bit of SKNOStatus forced on while a shift is open, on top of whatever status the device keeps.
constexpr int kSKNOShiftOpenBit = 7;

// The extended flags of a cash core (FMFlagsEx): the bits of the setting
// FMFlagsEx, then the ones that follow the device's state.
int coreFlags(const TEmuDevice &dev, const TEmuModel &m)
{
    // Only cash-core models have extended flags; every other model reports 0.
    if (!EmuModelFlag(m, EmuModelParamNo::CapCashCore))
        return 0;
    // Only these three bits can come from the setting; the shift, block and FN bits always follow
    // the device, so the setting cannot fake them.
    const int settable =
        EmuCoreFlag::ASPDMode | EmuCoreFlag::CorruptedFMRecords | EmuCoreFlag::CorruptedFiscalizationInfo;
    int flags = EmuSettingValue(dev, QLatin1String(EmuSetting::FMFlagsEx)).toInt() & settable;
    const bool shiftOpen = dev.boolValue(EmuKey::ShiftOpen);
    if (dev.boolValue(EmuKey::TaxPasswordBlocked))
        flags |= EmuCoreFlag::TaxPasswordBlocked;
    if (shiftOpen)
        flags |= EmuCoreFlag::ShiftOpen;
    // The 24-hour bit is never set without the shift-open bit.
    if (shiftOpen && EmuShiftExpired(dev))
        flags |= EmuCoreFlag::Shift24HoursOver;
    // Any FN phase other than Ready counts as registered, including later phases.
    if (EmuFNPhaseOf(dev) != EmuFNPhase::Ready)
        flags |= EmuCoreFlag::FNRegistered;
    return flags;
}

// Everything a status answer reports, worked out once per command.
struct TStatus
{
    const TEmuModel *model;
    // mode, modeStatus and advancedMode come from the public Emu* functions; previousMode is
    // derived from mode.
    int mode, modeStatus, advancedMode, previousMode;
    int ecrFlags, fmFlags;
    QDateTime now;
    QString firmwareVersion;
    int firmwareBuild;
    QDate firmwareDate;
    int shiftNumber;
    bool shiftOpen;
};

// Bit n of the word as a bool, e.g. word 0x13 with n 4 gives true.
bool bit(int word, int n) { return (word >> n) & 1; }

int ecrFlags(const TEmuDevice &dev, const TEmuModel &m)
{
    // The journal counts only on models with a journal; both paper keys default to present.
    const bool journal = EmuModelFlag(m, EmuModelParamNo::CapJournal) && dev.boolValue(EmuKey::JournalPaper, true);
    const bool receipt = dev.boolValue(EmuKey::ReceiptPaper, true);
    // Bits 2, 3 and 12 to 15 are always clear; the two optical-sensor bits also need their paper
    // present.
    const bool values[16] = {
        journal,
        receipt,
        false,
        false,
        dev.boolValue(EmuKey::PointPosition, true),
        m.hasEKLZ,
        journal && EmuModelFlag(m, 2),
        receipt && EmuModelFlag(m, 5),
        EmuModelFlag(m, 3),
        EmuModelFlag(m, 6),
        dev.boolValue(EmuKey::CoverOpen),
        EmuService::DrawerOpen(dev),
        false,
        false,
        false,
        false,
    };
    // values[n] goes to bit n: with journal, receipt and point position true and the rest false
    // the word is 1 + 2 + 16 = 0x13.
    int word = 0;
    for (int n = 0; n < 16; ++n)
        word |= int(values[n]) << n;
    return word;
}

int fmFlags(const TEmuDevice &dev, const TEmuModel &m)
{
    // Models without a fiscal memory report an empty byte, so every FM property reads false.
    if (!m.hasFM())
        return 0;
    const bool shiftOpen = dev.boolValue(EmuKey::ShiftOpen);
    // Bits 0 and 2 are always set (0x05); an open, expired shift adds 0x40 and 0x80, giving 0xC5.
    return 1 << 0   // FM1 present
           | 1 << 2 // licence entered
           | int(shiftOpen) << 6 | int(shiftOpen && EmuShiftExpired(dev)) << 7;
}

int shiftMode(const TEmuDevice &dev)
{
    // Closed, open within 24 hours, or open past them, in that order of checks.
    if (!dev.boolValue(EmuKey::ShiftOpen))
        return EmuMode::ShiftClosed;
    return EmuShiftExpired(dev) ? EmuMode::ShiftExpired : EmuMode::ShiftOpen;
}

// The mode the device was in before the current one.
int previousMode(const TEmuDevice &dev, int mode)
{
    // Modes that sit on top of a shift report the shift mode below them; an open shift reports
    // closed as its predecessor.
    switch (mode) {
    case EmuMode::DocumentOpen:
    case EmuMode::TaxPasswordBlocked:
    case EmuMode::WaitDateConfirm:
    case EmuMode::DataOutput:
        return shiftMode(dev);
    case EmuMode::ShiftOpen:
    case EmuMode::ShiftExpired:
        return EmuMode::ShiftClosed;
    default:
        // Any other mode reports ShiftOpen once the device has a shift number, else the working
        // mode.
        return dev.intValue(EmuKey::ShiftNumber) > 0 ? EmuMode::ShiftOpen : EmuMode::Working;
    }
}

TStatus readStatus(const TEmuDevice &dev)
{
    // Every value is read once here so both status requests report one consistent state.
    TStatus s;
    s.model = &EmuCurrentModel(dev);
    s.mode = EmuECRMode(dev);
    s.modeStatus = EmuECRModeStatus(dev);
    s.advancedMode = EmuECRAdvancedMode(dev);
    s.previousMode = previousMode(dev, s.mode);
    s.ecrFlags = ecrFlags(dev, *s.model);
    s.fmFlags = fmFlags(dev, *s.model);
    s.now = EmuDeviceNow(dev);
    // Firmware version, build and date stored on the device win; without them the model's own
    // firmware record is used.
    s.firmwareVersion = dev.strValue(EmuKey::FirmwareVersion, QString::fromLatin1(s.model->firmware.version));
    s.firmwareBuild = dev.intValue(EmuKey::FirmwareBuild, s.model->firmware.build);
    s.firmwareDate = dev.value(EmuKey::FirmwareDate, s.model->firmware.date).toDate();
    s.shiftNumber = dev.intValue(EmuKey::ShiftNumber);
    s.shiftOpen = dev.boolValue(EmuKey::ShiftOpen);
    return s;
}

// count must match the table's length; each listed member gets its bit of word.
void setBits(TEmuCall &call, const TFlagBit *bits, int count, int word)
{
    for (int k = 0; k < count; ++k)
        call.set(bits[k].member, bit(word, bits[k].bit));
}

// Shared by both status requests and the device metrics, so all report the same ModelIndex.
void publishModel(TEmuCall &call, const TEmuModel &m) { call.set(TarvoMember::ModelIndex, EmuModelIndex(m.id)); }

// The mode block and the device flag block, common to both status requests.
void publishModeAndFlags(TEmuCall &call, const TStatus &s)
{
    publishModel(call, *s.model);
    call.set(TarvoMember::ECRMode, s.mode);
    call.set(TarvoMember::ECRModeDescription, EmuModeDescription(s.mode, s.modeStatus));
    call.set(TarvoMember::ECRModeStatus, s.modeStatus);
    call.set(TarvoMember::ECRAdvancedMode, s.advancedMode);
    call.set(TarvoMember::ECRAdvancedModeDescription, EmuAdvancedModeDescription(s.advancedMode));
    call.set(TarvoMember::ECRFlags, s.ecrFlags);
    // The bits are published after the word so each one matches ECRFlags.
    setBits(call, kECRFlagBits, int(std::size(kECRFlagBits)), s.ecrFlags);
}

// Interface the device sees the link on (PortNumber): 1 USB vCOM for the
// virtual serial port, 2 TCP socket.
int portNumber(const TEmuCall &call) { return call.i(TarvoMember::ConnectionType) == EmuConnectionType::Tcp ? 2 : 1; }

int getECRStatus(TEmuCall &call)
{
    const TEmuDevice &dev = call.dev;
    const TStatus s = readStatus(dev);
    const TEmuModel &m = *s.model;
    publishModeAndFlags(call, s);

    call.set(TarvoMember::ECRSoftVersion, s.firmwareVersion);
    call.set(TarvoMember::ECRBuild, s.firmwareBuild);
    call.set(TarvoMember::ECRSoftDate, s.firmwareDate);
    call.set(TarvoMember::FMSoftVersion, QString::fromLatin1(m.fmFirmware.version));
    call.set(TarvoMember::FMBuild, m.fmFirmware.build);
    call.set(TarvoMember::FMSoftDate, m.fmFirmware.date);

    const int logicalNumber = dev.intValue(EmuKey::LogicalNumber, 1);
    const int documentNumber = dev.intValue(EmuKey::DocumentNumber);
    const int registrations = dev.intValue(EmuKey::RegistrationCount);
    // SessionNumber is the last closed shift: shift 5 open reports 4, shift 5 closed reports 5;
    // max keeps an open first shift at 0.
    const int lastClosedShift = s.shiftOpen ? std::max(0, s.shiftNumber - 1) : s.shiftNumber;
    // One fiscal memory record per shift: with 100 records and shift number 5 there are 95 free;
    // no FM means 0.
    const int freeRecords = m.hasFM() ? std::max(0, m.fmRecords - s.shiftNumber) : 0;
    call.set(TarvoMember::LogicalNumber, logicalNumber);
    call.set(TarvoMember::OpenDocumentNumber, documentNumber);
    call.set(TarvoMember::PortNumber, portNumber(call));
    call.set(TarvoMember::RegistrationNumber, registrations);
    // Clamped so a count past the model's maximum reports 0, not a negative number.
    call.set(TarvoMember::FreeRegistration, std::max(0, m.maxRegistrations - registrations));
    call.set(TarvoMember::SessionNumber, lastClosedShift);
    call.set(TarvoMember::FreeRecordInFM, freeRecords);
    call.set(TarvoMember::Date, s.now.date());
    call.set(TarvoMember::Time, s.now.time());
    call.set(TarvoMember::SerialNumber, call.setting(QLatin1String(EmuSetting::SerialNumber)).toString());
    call.set(TarvoMember::INN, dev.strValue(EmuKey::INN));

    call.set(TarvoMember::FMFlags, s.fmFlags);
    setBits(call, kFMFlagBits, int(std::size(kFMFlagBits)), s.fmFlags);
    // Type 1 once any shift exists, 0 on a new device.
    call.set(TarvoMember::LastFMRecordType, s.shiftNumber > 0 ? 1 : 0);
    const int core = coreFlags(dev, m);
    call.set(TarvoMember::FMFlagsEx, core);
    call.set(TarvoMember::IsASPDMode, bool(core & EmuCoreFlag::ASPDMode));
    call.set(TarvoMember::IsBlockedByWrongTaxPassword, dev.boolValue(EmuKey::TaxPasswordBlocked));
    call.set(TarvoMember::IsCorruptedFMRecords, bool(core & EmuCoreFlag::CorruptedFMRecords));
    call.set(TarvoMember::IsCorruptedFiscalizationInfo, bool(core & EmuCoreFlag::CorruptedFiscalizationInfo));

    int skno = 0;
    // Only SKNO-capable models report a status; the stored value (default 0x0844) gets bit 7 from
    // the shift.
    if (EmuModelFlag(m, EmuModelParamNo::CapSKNO))
        skno = dev.intValue(EmuKey::SKNOStatus, 0x0844) | int(s.shiftOpen) << kSKNOShiftOpenBit;
    call.set(TarvoMember::SKNOStatus, skno);

    // Frame: header for command 11h with the operator number, then the fields in the device's
    // order, all from the values published above.
    QByteArray &r = call.received = EmuAnswerHeader(0x11, call.operatorNumber());
    // Dots removed, then cut or padded to two characters: "1.4.2" gives "142" and then "14", "C"
    // gives "C ".
    r.append(s.firmwareVersion.toLatin1().replace(".", "").leftJustified(2, ' ', true)); // "C.4" -> "C4"
    EmuAppendLE(r, s.firmwareBuild, 2);
    EmuAppendDate(r, s.firmwareDate);
    r.append(char(logicalNumber));
    EmuAppendLE(r, documentNumber, 2);
    EmuAppendLE(r, s.ecrFlags, 2);
    // Mode in the low nibble, status in the high one: document open (8) with type 2 gives 0x28.
    r.append(char(s.mode | (s.modeStatus << 4)));
    r.append(char(s.advancedMode));
    r.append(char(portNumber(call)));
    EmuAppendDate(r, s.now.date());
    r.append(char(s.now.time().hour()));
    r.append(char(s.now.time().minute()));
    r.append(char(s.now.time().second()));
    r.append(char(s.fmFlags));
    EmuAppendLE(r, lastClosedShift, 2);
    EmuAppendLE(r, freeRecords, 2);
    // The registration count is sent as a single byte.
    r.append(char(registrations));
    return EmuCode::Ok;
}

int getShortECRStatus(TEmuCall &call)
{
    const TEmuDevice &dev = call.dev;
    const TStatus s = readStatus(dev);
    publishModeAndFlags(call, s);

    // Operations are counted only while a receipt is open; otherwise 0.
    const int operations = dev.boolValue(EmuKey::ReceiptOpen) ? dev.intValue(EmuKey::ReceiptOperations) : 0;
    const double battery = EmuSensors::BatteryVoltage(dev);
    const double powerSource = EmuSensors::PowerSourceVoltage(dev);
    call.set(TarvoMember::QuantityOfOperations, operations);
    call.set(TarvoMember::BatteryVoltage, battery);
    call.set(TarvoMember::PowerSourceVoltage, powerSource);
    call.set(TarvoMember::PreviousECRMode, s.previousMode);
    call.set(TarvoMember::PrinterHeadTemperature, EmuSensors::PrinterHeadTemperature(dev));
    // Always 0, matching the two zero error bytes in the frame.
    call.set(TarvoMember::FMResultCode, 0);
    call.set(TarvoMember::EKLZResultCode, 0);
    // 254 until a key update has run; updateKeys stores 0 after the first update.
    call.set(TarvoMember::UpdateKeysResultCode, dev.intValue(EmuKey::UpdateKeysResult, 254));
    call.set(TarvoMember::UpdateKeysStatus, dev.intValue(EmuKey::UpdateKeysStatus));
    call.set(TarvoMember::LastPrintResult, dev.intValue(EmuKey::LastPrintResult));

    QByteArray &r = call.received = EmuAnswerHeader(0x10, call.operatorNumber());
    EmuAppendLE(r, s.ecrFlags, 2);
    r.append(char(s.mode | (s.modeStatus << 4)));
    r.append(char(s.advancedMode));
    // The operation count is split: low byte here, high byte at the end, so 300 sends 0x2C here
    // and 0x01 last.
    r.append(char(operations & 0xFF));
    // 3.0 V times 50 gives 150; values outside 0 to 255 are clamped.
    r.append(char(qBound(0, qRound(battery * 50), 255)));    // in 20 mV steps
    // 24 V times 5 gives 120, clamped the same way.
    r.append(char(qBound(0, qRound(powerSource * 5), 255))); // in 0.2 V steps
    r.append(char(0));                                       // fiscal memory error
    r.append(char(0));                                       // EKLZ error
    r.append(char((operations >> 8) & 0xFF));
    return EmuCode::Ok;
}

} // namespace

// Properties only, no frame; EmuDeviceMetricsExchange adds the bytes, and getDeviceMetrics calls
// both.
void EmuPublishDeviceMetrics(TEmuCall &call)
{
    const TEmuModel &m = EmuCurrentModel(call.dev);
    publishModel(call, m);
    call.set(TarvoMember::UMajorType, m.majorType);
    call.set(TarvoMember::UMinorType, m.minorType);
    call.set(TarvoMember::UMajorProtocolVersion, m.protocolMajor);
    call.set(TarvoMember::UMinorProtocolVersion, m.protocolMinor);
    call.set(TarvoMember::UModel, m.id);
    call.set(TarvoMember::UCodePage, 0);
    call.set(TarvoMember::UCodePageText, QStringLiteral("Русский"));
    call.set(TarvoMember::UDescription, QString::fromUtf8(m.name));
    call.set(TarvoMember::ModelParamCount, int(m.params.size()));
}

void EmuDeviceMetricsExchange(TEmuCall &call)
{
    // The frame is FCh, error byte 0, then major type, minor type, protocol major, protocol minor,
    // model id and code page 0, each as one byte.
    const TEmuModel &m = EmuCurrentModel(call.dev);
    call.sent = QByteArray(1, char(0xFC)); // the only command sent without a password
    call.received = QByteArray::fromRawData("\xFC\x00", 2);
    for (int v : {m.majorType, m.minorType, m.protocolMajor, m.protocolMinor, m.id, 0})
        call.received.append(char(v));
}

namespace {

int getDeviceMetrics(TEmuCall &call)
{
    // Properties first, then the exchange bytes.
    EmuPublishDeviceMetrics(call);
    EmuDeviceMetricsExchange(call);
    return EmuCode::Ok;
}

// Publishes one model parameter, or clears the outputs when there is none,
// so that a caller who ignores the result code never sees a stale value.
int publishParam(TEmuCall &call, const TEmuModelParam *p)
{
    // Number not known or index out of range: value and description are cleared and 33h is
    // returned.
    if (!p) {
        call.set(TarvoMember::ModelParamValue, QVariant());
        call.set(TarvoMember::ModelParamDescription, QString());
        return kNoSuchParam;
    }
    // ModelParamNumber is written back, so a read by index also reports the parameter's number.
    call.set(TarvoMember::ModelParamNumber, p->number);
    call.set(TarvoMember::ModelParamDescription, QString::fromUtf8(p->description));
    call.set(TarvoMember::ModelParamValue, p->value);
    return EmuCode::Ok;
}

int readModelParamValue(TEmuCall &call)
{
    // Lookup by parameter number through EmuModelParam; a null result becomes 33h in publishParam.
    return publishParam(call, EmuModelParam(EmuCurrentModel(call.dev), call.i(TarvoMember::ModelParamNumber)));
}

int readModelParam(TEmuCall &call)
{
    const TEmuModel &m = EmuCurrentModel(call.dev);
    const int index = call.i(TarvoMember::ModelParamIndex);
    // A negative index or one at or past the parameter count gives null, and so 33h.
    return publishParam(call, index >= 0 && index < m.params.size() ? &m.params[index] : nullptr);
}

int readSerialNumber(TEmuCall &call)
{
    // The same setting GetECRStatus reports, so both requests show one serial number.
    call.set(TarvoMember::SerialNumber, call.setting(QLatin1String(EmuSetting::SerialNumber)).toString());
    return EmuCode::Ok;
}

// The device describes every one-byte result code.
int readErrorDescription(TEmuCall &call)
{
    const int code = call.i(TarvoMember::ErrorCode);
    // Only 0 to 255 is accepted; any other code clears the description and returns 33h.
    if (code < 0 || code > 0xFF) {
        call.set(TarvoMember::ErrorDescription, QString());
        return kNoSuchParam;
    }
    call.set(TarvoMember::ErrorDescription, EmuErrorText(code));
    return EmuCode::Ok;
}

} // namespace

int EmuECRMode(const TEmuDevice &device)
{
    // Checked in priority order: a tax-password block hides a pending date, an open receipt or a
    // dump; an open receipt hides a dump.
    if (device.boolValue(EmuKey::TaxPasswordBlocked))
        return EmuMode::TaxPasswordBlocked;
    if (device.boolValue(EmuKey::DateConfirmPending))
        return EmuMode::WaitDateConfirm;
    if (device.boolValue(EmuKey::ReceiptOpen))
        return EmuMode::DocumentOpen;
    if (EmuDump::Streaming(device))
        return EmuMode::DataOutput;
    return shiftMode(device);
}

int EmuECRModeStatus(const TEmuDevice &device)
{
    // The status is the receipt type, and only in the open-document mode; 0 in every other mode.
    return EmuECRMode(device) == EmuMode::DocumentOpen ? device.intValue(EmuKey::ReceiptType) : 0;
}

int EmuECRAdvancedMode(const TEmuDevice &device)
{
    // A stored printer sub-mode of 0 or more is reported as it is; the default -1 means work it
    // out from paper and printer.
    const int printer = device.intValue(EmuKey::PrinterAdvancedMode, -1);
    if (printer >= 0)
        return printer;
    // Missing paper always reads as passive; with paper, a busy printer reads as printing.
    if (!device.boolValue(EmuKey::ReceiptPaper, true))
        return EmuAdvancedMode::PaperOutPassive;
    return EmuPrinter::Busy(device) ? EmuAdvancedMode::Printing : EmuAdvancedMode::PaperPresent;
}

QString EmuModeDescription(int mode, int status)
{
    const char *text = modeText(TModeKind::Mode, mode);
    if (!text)
        return QStringLiteral("Неизвестный режим");
    QString description = QString::fromUtf8(text);
    // Only the open-document mode gets its type appended, e.g. mode 8, status 2 gives "Открытый
    // документ: возврат продажи"; an unknown type leaves the plain text.
    if (mode == EmuMode::DocumentOpen) {
        if (const char *type = modeText(TModeKind::DocumentType, status))
            description += QStringLiteral(": ") + QString::fromUtf8(type);
    }
    return description;
}

QString EmuAdvancedModeDescription(int advancedMode)
{
    const char *text = modeText(TModeKind::AdvancedMode, advancedMode);
    return text ? QString::fromUtf8(text) : QStringLiteral("Неизвестный подрежим");
}

void RegisterEmuStatus(TEmuMethodTable &table)
{
    // All are read-only; the command bytes given for the two status requests match the headers
    // their handlers build, and FCh matches the metrics frame.
    table.add(TarvoMember::GetECRStatus, &getECRStatus, EmuReadOnly, 0x11);
    table.add(TarvoMember::GetShortECRStatus, &getShortECRStatus, EmuReadOnly, 0x10);
    table.add(TarvoMember::GetDeviceMetrics, &getDeviceMetrics, EmuReadOnly, 0xFC);
    table.add(TarvoMember::ReadSerialNumber, &readSerialNumber, EmuReadOnly, 0x0F);
    table.add(TarvoMember::ReadErrorDescription, &readErrorDescription, EmuReadOnly);
    // The driver keeps the parameter table of every model it knows: reading
    // it needs no exchange with the device.
    table.add(TarvoMember::ReadModelParamValue, &readModelParamValue, EmuReadOnly | EmuOffline);
    table.add(TarvoMember::ReadModelParam, &readModelParam, EmuReadOnly | EmuOffline);
}
