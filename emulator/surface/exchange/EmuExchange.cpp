#include "EmuExchange.h"

#include "EmuCp866.h"
#include "EmuDump.h"
#include "EmuFN.h"
#include "EmuModels.h"
#include "EmuPrinting.h"
#include "EmuSettings.h"
#include "EmuStatus.h"
#include "EmuTape.h"

#include <QHash>
#include <QMutex>
#include <QRegularExpression>

#include <algorithm>

namespace {

constexpr int PasswordSize = 4;
constexpr int BinaryHex = 1;
constexpr int BinaryRaw = 0;

// Arguments that do not fit the command (too short, a wrong constant).
constexpr int BadParameters = EmuCode::NotSupportedInMode;

struct TRawRegistry
{
    QMutex mutex;
    QHash<QByteArray, TEmuRawHandler> handlers;
    int longestCode = 0;
};

TRawRegistry &registry()
{
    static TRawRegistry r;
    return r;
}

// The handler of the longest registered code that starts the request.
TEmuRawHandler findHandler(const QByteArray &request, QByteArray *code, bool *incomplete)
{
    TRawRegistry &r = registry();
    QMutexLocker lock(&r.mutex);
    for (qsizetype len = std::min<qsizetype>(request.size(), r.longestCode); len > 0; --len) {
        const auto it = r.handlers.constFind(request.left(len));
        if (it != r.handlers.constEnd()) {
            *code = it.key();
            return it.value();
        }
    }
    // A request that is only the start of known codes (a lone group byte).
    *incomplete = false;
    for (auto it = r.handlers.constBegin(); it != r.handlers.constEnd(); ++it)
        if (it.key().size() > request.size() && it.key().startsWith(request))
            *incomplete = true;
    return nullptr;
}

// The code an unknown command is answered with: two bytes for the groups.
QByteArray unknownCode(const QByteArray &request)
{
    const auto first = quint8(request.at(0));
    return request.left((first == 0xFE || first == 0xFF) && request.size() >= 2 ? 2 : 1);
}

// Status requests answer what the status area reports for the same request.
int statusRequest(TEmuRawCommand &raw, TarvoMember method)
{
    int password = 0;
    if (!raw.password(&password))
        return BadParameters;
    QByteArray frame;
    const int code = EmuRunMethodForRaw(raw, method, password, &frame);
    if (code == EmuCode::Ok) {
        // The method's frame is code, error byte, data.
        raw.answer = frame.size() > 2 ? frame.mid(2) : QByteArray(1, char(EmuOperatorNumber(password)));
    }
    return code;
}

int shortStatus(TEmuRawCommand &raw) { return statusRequest(raw, TarvoMember::GetShortECRStatus); }
int longStatus(TEmuRawCommand &raw) { return statusRequest(raw, TarvoMember::GetECRStatus); }

// FN status: life phase, open document, document data, shift state,
// warnings, date and time (yy mm dd hh mm), FN serial (16 characters) and
// the last fiscal document number (4 bytes).
int fnStatus(TEmuRawCommand &raw)
{
    int password = 0;
    if (!raw.password(&password))
        return BadParameters;
    int life = 1, document = 0, data = 0, shift = 0, warnings = 0, lastDocument = 0;
    QDateTime when = EmuDeviceNow(raw.call.dev);
    QString serial(16, QLatin1Char('0'));
    const int code = EmuRunMethodForRaw(raw, TarvoMember::FNGetStatus, password, nullptr, [&](const TEmuCall &c) {
        life = c.i(TarvoMember::FNLifeState);
        document = c.i(TarvoMember::FNCurrentDocument);
        data = c.i(TarvoMember::FNDocumentData);
        shift = c.i(TarvoMember::FNSessionState);
        warnings = c.i(TarvoMember::FNWarningFlags);
        when = QDateTime(c.v(TarvoMember::Date).toDate(), c.v(TarvoMember::Time).toTime());
        serial = c.s(TarvoMember::SerialNumber);
        lastDocument = c.i(TarvoMember::DocumentNumber);
    });
    // Without an FN area the device reports a new FN, set up and empty.
    const bool fnAreaPresent = raw.call.findMethod(TarvoMember::FNGetStatus) != nullptr;
    if (code != EmuCode::Ok && fnAreaPresent)
        return code;
    QByteArray &a = raw.answer;
    for (int v : {life, document, data, shift, warnings})
        a.append(char(v));
    for (int v :
         {when.date().year() % 100, when.date().month(), when.date().day(), when.time().hour(), when.time().minute()})
        a.append(char(v));
    a.append(serial.toLatin1().leftJustified(16, ' ', true));
    EmuAppendLE(a, lastDocument, 4);
    return EmuCode::Ok;
}

int beep(TEmuRawCommand &raw)
{
    int password = 0;
    if (!raw.password(&password))
        return BadParameters;
    raw.answer.append(char(EmuOperatorNumber(password)));
    return EmuCode::Ok;
}

// Print a line in font 1: password, then the text in code page 866 (the
// device takes up to 40 bytes; zero bytes at the end are padding).
int printLine(TEmuRawCommand &raw)
{
    int password = 0;
    if (!raw.password(&password))
        return BadParameters;
    QByteArray text = raw.args.mid(PasswordSize);
    while (text.endsWith('\0'))
        text.chop(1);
    if (const int code = EmuPrintText(raw.call.dev, EmuFromCp866(text), 1, false))
        return code;
    raw.answer.append(char(EmuOperatorNumber(password)));
    return EmuCode::Ok;
}

// FE group: four argument bytes that must be exactly these.
bool argsAre(const TEmuRawCommand &raw, const char (&expected)[PasswordSize + 1])
{
    return raw.args == QByteArray(expected, PasswordSize);
}

// Update of the marking-code check keys from the key server. The first
// update brings two keys; after that the keys are current and the device
// answers FEh ("see the printout"), printing why. The answer is the one
// result byte, which is also kept for the status requests.
int updateKeys(TEmuRawCommand &raw)
{
    if (!argsAre(raw, "\x00\x00\x00\x00"))
        return BadParameters;
    TEmuDevice &dev = raw.call.dev;
    if (!EmuModelFlag(EmuCurrentModel(dev), EmuModelParamNo::CapFN))
        return EmuCode::UnknownCommand;
    if (!raw.call.setting(QLatin1String(EmuSetting::FNPresent)).toBool())
        return EmuFNCode::NoAnswer;
    constexpr int Updated = 0, NotNeeded = 254, KeyCount = 2;
    const bool current = dev.intValue(EmuKey::UpdateKeysResult, NotNeeded) == Updated;
    const QStringList lines =
        current ? QStringList{QStringLiteral("ОБНОВЛЕНИЕ КЛЮЧЕЙ ОКП"), QStringLiteral("КЛЮЧИ УЖЕ ОБНОВЛЕНЫ")}
                : QStringList{QStringLiteral("ОБНОВЛЕНИЕ КЛЮЧЕЙ ОКП"),
                              QStringLiteral("ОБНОВЛЕНО КЛЮЧЕЙ: %1").arg(KeyCount)};
    if (const int code = EmuPrintText(dev, lines.join(QLatin1Char('\n')), 1, true))
        return code;
    if (!current) {
        dev.setValue(EmuKey::UpdateKeysResult, Updated);
        dev.setValue(EmuKey::UpdateKeysStatus, KeyCount << 2);
    }
    raw.bare = true;
    raw.answer = QByteArray(1, char(current ? NotNeeded : KeyCount));
    return EmuCode::Ok;
}

// Firmware version of the communication board: board number, text length,
// then the text.
int boardVersion(TEmuRawCommand &raw)
{
    if (!argsAre(raw, "\x00\x00\x00\x00"))
        return BadParameters;
    const QByteArray version("1.4.2");
    raw.bare = true;
    raw.answer = QByteArray(1, '\x01') + char(version.size()) + version;
    return EmuCode::Ok;
}

// Service commands the virtual register accepts without anything to show:
// entering the firmware loader (DFU), formatting the SD card.
int serviceNoOp(TEmuRawCommand &raw)
{
    if (!argsAre(raw, "\x00\x00\x00\x00"))
        return BadParameters;
    raw.bare = true;
    return EmuCode::Ok;
}

// Set the date of the last fiscal document: needs the confirmation bytes
// 44 41 54 45 ("DATE"); the virtual register keeps its dates as they are.
int setLastDocumentDate(TEmuRawCommand &raw)
{
    if (!argsAre(raw, "DATE"))
        return BadParameters;
    raw.bare = true;
    return EmuCode::Ok;
}

// 100 Mbit Ethernet on (01 01 00 00) or off (01 00 00 00).
int setEthernetSpeed(TEmuRawCommand &raw)
{
    const bool on = argsAre(raw, "\x01\x01\x00\x00");
    if (!on && !argsAre(raw, "\x01\x00\x00\x00"))
        return BadParameters;
    raw.call.dev.setValue(QStringLiteral("net.ethernet100"), on);
    raw.bare = true;
    return EmuCode::Ok;
}

int exchangeBytes(TEmuCall &call)
{
    // Nothing is sent when the request cannot be read; the answer is empty.
    const int conversion = call.i(TarvoMember::BinaryConversion);
    if (conversion != BinaryHex && conversion != BinaryRaw) {
        call.set(TarvoMember::TransferBytes, QString());
        return EmuCode::BadArgument;
    }
    const QString text = call.s(TarvoMember::TransferBytes);
    QByteArray request;
    const bool parsed = conversion == BinaryHex ? EmuParseHex(text, &request) : EmuCharsToBytes(text, &request);
    if (!parsed || request.isEmpty()) {
        call.set(TarvoMember::TransferBytes, QString());
        return EmuCode::ExchangeDataBad;
    }
    call.sent = request;

    QByteArray code;
    bool incomplete = false;
    const TEmuRawHandler handler = findHandler(request, &code, &incomplete);
    TEmuRawCommand raw{call, code, request.mid(code.size()), {}, false};
    int result;
    if (handler) {
        result = EmuDump::RawModeGate(call.dev, code);
        if (result == EmuCode::Ok)
            result = handler(raw);
    } else {
        raw.code = unknownCode(request);
        result = incomplete ? BadParameters : EmuCode::UnknownCommand;
    }

    QByteArray answer;
    if (result >= 0) {
        if (result == EmuCode::Ok && raw.bare) {
            answer = raw.answer;
        } else {
            answer = raw.code;
            answer.append(char(result & 0xFF));
            if (result == EmuCode::Ok)
                answer.append(raw.answer);
        }
    }
    call.received = answer;
    call.set(TarvoMember::TransferBytes, conversion == BinaryHex ? EmuBytesToHex(answer) : QString::fromLatin1(answer));
    return result;
}

} // namespace

bool TEmuRawCommand::password(int *value) const
{
    if (args.size() < PasswordSize)
        return false;
    quint32 v = 0;
    for (int k = 0; k < PasswordSize; ++k)
        v |= quint32(quint8(args.at(k))) << (8 * k);
    *value = int(v);
    return true;
}

void EmuRegisterRawCommand(const QByteArray &code, TEmuRawHandler handler)
{
    if (code.isEmpty() || !handler)
        return;
    TRawRegistry &r = registry();
    QMutexLocker lock(&r.mutex);
    r.handlers.insert(code, handler);
    r.longestCode = std::max(r.longestCode, int(code.size()));
}

int EmuRunMethodForRaw(TEmuRawCommand &raw, TarvoMember method, int password, QByteArray *frame,
                       const std::function<void(const TEmuCall &)> &collect)
{
    const TEmuMethod *m = raw.call.findMethod(method);
    if (!m)
        return EmuCode::UnknownCommand;
    TEmuDriverObject &drv = raw.call.drv;
    QVector<QVariant> saved(TarvoMemberCount);
    for (int i = 0; i < TarvoMemberCount; ++i)
        if (!TarvoMemberInfoOf(TarvoMember(i)).isMethod())
            saved[i] = drv.GetProperty(TarvoMember(i));
    drv.SetProperty(TarvoMember::Password, password);
    TEmuCall inner{drv, raw.call.dev, method, {}, {}};
    inner.methods = raw.call.methods;
    const int code = m->handler(inner);
    if (code == EmuCode::Ok && collect)
        collect(inner);
    if (frame)
        *frame = inner.received;
    for (int i = 0; i < TarvoMemberCount; ++i)
        if (!TarvoMemberInfoOf(TarvoMember(i)).isMethod())
            drv.SetProperty(TarvoMember(i), saved[i]);
    return code;
}

void RegisterEmuExchange(TEmuMethodTable &table)
{
    table.add(TarvoMember::ExchangeBytes, &exchangeBytes);
    EmuRegisterRawCommand(QByteArray("\x10", 1), &shortStatus);
    EmuRegisterRawCommand(QByteArray("\x11", 1), &longStatus);
    EmuRegisterRawCommand(QByteArray("\x13", 1), &beep);
    EmuRegisterRawCommand(QByteArray("\x17", 1), &printLine);
    EmuRegisterRawCommand(QByteArray("\xFF\x01", 2), &fnStatus);
    EmuRegisterRawCommand(QByteArray("\xFE\xE1", 2), &updateKeys);
    EmuRegisterRawCommand(QByteArray("\xFE\xEB", 2), &boardVersion);
    EmuRegisterRawCommand(QByteArray("\xFE\xED", 2), &serviceNoOp);
    EmuRegisterRawCommand(QByteArray("\xFE\x04", 2), &serviceNoOp);
    EmuRegisterRawCommand(QByteArray("\xFE\xE2", 2), &setLastDocumentDate);
    EmuRegisterRawCommand(QByteArray("\xFE\x0E", 2), &setEthernetSpeed);
}
