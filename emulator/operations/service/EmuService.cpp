/*
 * Serves the device's service commands: the factory number, the decimal point, the service-centre
 * password, clearing registers or settings, restarting and opening the drawer. Handlers share
 * named device values: a restart stores a UTC deadline that Restarting compares with the clock,
 * and opening the drawer stores a UTC time that DrawerOpen compares with the DrawerOpenSecs
 * setting. needShiftClosed gates the commands that change registers or settings, and registered
 * gates the factory number.
 */
#include "EmuService.h"

#include "EmuBytes.h"
#include "EmuFN.h"
#include "EmuModels.h"
#include "EmuRegisters.h"
#include "EmuReset.h"
#include "EmuSettings.h"
#include "EmuState.h"
#include "EmuTableValues.h"
#include "EmuTags.h"

#include <QDateTime>
#include <QRegularExpression>

namespace EmuService {

namespace {

constexpr int kMaxSerialDigits = 20;
constexpr int kMaxSCPassword = 99999999;
constexpr int kDrawerCount = 2;

bool registered(const TEmuDevice &dev)
{
    // Counts as registered after any registration, or on a model with an FN once the FN has left
    // its Ready phase.
    return dev.intValue(EmuKey::RegistrationCount) > 0 ||
           (EmuFNModelHasFN(dev) && EmuFNPhaseOf(dev) != EmuFNPhase::Ready);
}

int needShiftClosed(const TEmuDevice &dev)
{
    // An open receipt is checked first, so with both a receipt and a shift open the answer is
    // ReceiptOpenWrongCommand.
    if (dev.boolValue(EmuKey::ReceiptOpen))
        return EmuCode::ReceiptOpenWrongCommand;
    if (dev.boolValue(EmuKey::ShiftOpen))
        return EmuCode::ShiftOpenWrongCommand;
    return EmuCode::Ok;
}

int setSerialNumber(TEmuCall &call)
{
    const QString serial = call.s(TarvoMember::SerialNumber).trimmed();
    // The pattern bounds the length to 1-20 digits, matching kMaxSerialDigits; surrounding spaces
    // were trimmed, so " 123 " is accepted.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,20}$"));
    if (!digits.match(serial).hasMatch()) {
        call.setDetail(QStringLiteral("заводской номер - от 1 до %1 цифр").arg(kMaxSerialDigits));
        return EmuCode::NotSupportedInMode;
    }
    // Format, then an earlier write, then registration: the first failing check decides the code.
    if (call.dev.boolValue(QLatin1String(SerialProgrammed))) {
        call.setDetail(QStringLiteral("заводской номер уже записан"));
        return EmuCode::WrongAction;
    }
    if (registered(call.dev)) {
        call.setDetail(QStringLiteral("ККТ зарегистрирована"));
        return EmuCode::WrongMode;
    }
    EmuSetSettingValue(call.dev, QLatin1String(EmuSetting::SerialNumber), serial);
    call.dev.setValue(QLatin1String(SerialProgrammed), true);
    return EmuCode::Ok;
}

int setPointPosition(TEmuCall &call)
{
    if (const int code = needShiftClosed(call.dev))
        return code;
    call.dev.setValue(EmuKey::PointPosition, call.b(TarvoMember::PointPosition));
    return EmuCode::Ok;
}

int setSCPassword(TEmuCall &call)
{
    // The old password is compared before the new one is checked, so a wrong old password answers
    // BadPassword even with an out-of-range new one.
    if (call.i(TarvoMember::SCPassword) != call.dev.intValue(QLatin1String(SCPassword)))
        return EmuCode::BadPassword;
    const int next = call.i(TarvoMember::NewSCPassword);
    // 0 to 99999999, up to eight digits.
    if (next < 0 || next > kMaxSCPassword) {
        call.setDetail(QStringLiteral("пароль ЦТО - не более 8 цифр"));
        return EmuCode::NotSupportedInMode;
    }
    call.dev.setValue(QLatin1String(SCPassword), next);
    return EmuCode::Ok;
}

int resetSummary(TEmuCall &call)
{
    if (const int code = needShiftClosed(call.dev))
        return code;
    EmuClearAllRegisters(call.dev);
    return EmuCode::Ok;
}

int resetSettings(TEmuCall &call)
{
    if (const int code = needShiftClosed(call.dev))
        return code;
    ResetToDefaults(call.dev);
    return EmuCode::Ok;
}

int initEEPROM(TEmuCall &call)
{
    // Only a model flagged CapSKNO takes this command; any other answers UnknownCommand.
    if (!EmuModelFlag(EmuCurrentModel(call.dev), EmuModelParamNo::CapSKNO))
        return EmuCode::UnknownCommand;
    return resetSettings(call);
}

int rebootKKT(TEmuCall &call)
{
    TEmuDevice &dev = call.dev;
    // The reset comes first, so the open receipt is cancelled and the restart counted before the
    // drawer is forced shut.
    EmuReset::Reset(dev);
    dev.removeValue(EmuKey::DrawerOpen);
    const int ms = EmuSettingValue(dev, QLatin1String(EmuSetting::RebootMs)).toInt();
    // A negative RebootMs counts as 0; with 1500 the device stays silent for 1.5 s of UTC time, as
    // Restarting checks.
    dev.setValue(QLatin1String(RestartUntil), QDateTime::currentDateTimeUtc().addMSecs(qMax(0, ms)));
    // Dropping the link makes the driver reconnect once the restart has passed.
    call.drv.closeLink();
    return EmuCode::Ok;
}

int openDrawer(TEmuCall &call)
{
    const int drawer = call.i(TarvoMember::DrawerNumber);
    if (drawer < 0 || drawer >= kDrawerCount) {
        call.setDetail(QStringLiteral("денежный ящик %1 не подключен").arg(drawer));
        return EmuCode::NotSupportedInMode;
    }
    // The recorded request frame carries OpenDrawer's own command code, the caller's password and
    // one byte with the drawer number.
    call.sent = EmuRequestFrame(0x28, call.i(TarvoMember::Password), QByteArray(1, char(drawer)));
    call.dev.setValue(EmuKey::DrawerOpen, true);
    call.dev.setValue(QLatin1String(DrawerOpenedAt), QDateTime::currentDateTimeUtc());
    return EmuCode::Ok;
}

} // namespace

bool Restarting(const TEmuDevice &device)
{
    const QDateTime until = device.value(QLatin1String(RestartUntil)).toDateTime();
    // A deadline never set is invalid and means not restarting.
    return until.isValid() && QDateTime::currentDateTimeUtc() < until;
}

bool DrawerOpen(const TEmuDevice &device)
{
    if (!device.boolValue(EmuKey::DrawerOpen))
        return false;
    const int secs = EmuSettingValue(device, QLatin1String(EmuSetting::DrawerOpenSecs)).toInt();
    const QDateTime openedAt = device.value(QLatin1String(DrawerOpenedAt)).toDateTime();
    // Reported open while DrawerOpenSecs is 0 or less, while no opening time is stored, or before
    // secs * 1000 ms have passed, e.g. with 5 s it is open 4.2 s after opening and shut at 5.0 s;
    // the flag itself stays set.
    return secs <= 0 || !openedAt.isValid() || openedAt.msecsTo(QDateTime::currentDateTimeUtc()) < qint64(secs) * 1000;
}

void ResetToDefaults(TEmuDevice &device)
{
    EmuClearAllRegisters(device);
    EmuInitTables(device);
    // Removed keys read back as their defaults.
    for (const char *key : {EmuKey::PointPosition, EmuKey::DrawerOpen, EmuKey::DateConfirmPending,
                            EmuKey::PrinterAdvancedMode, EmuKey::LogicalNumber})
        device.removeValue(QLatin1String(key));
    device.removeValue(QLatin1String(SCPassword));
    device.removeValue(QLatin1String(DrawerOpenedAt));
}

} // namespace EmuService

void RegisterEmuService(TEmuMethodTable &table)
{
    using namespace EmuService;
    table.add(TarvoMember::SetSerialNumber, &setSerialNumber, EmuWrites, 0x0E);
    table.add(TarvoMember::SetPointPosition, &setPointPosition, EmuWrites, 0x2B);
    table.add(TarvoMember::SetSCPassword, &setSCPassword, EmuWrites, 0x2C);
    table.add(TarvoMember::ResetSummary, &resetSummary, EmuWrites, 0x27);
    table.add(TarvoMember::ResetSettings, &resetSettings, EmuWrites, 0x16);
    table.add(TarvoMember::InitEEPROM, &initEEPROM, EmuWrites, 0x6B);
    table.add(TarvoMember::RebootKKT, &rebootKKT, EmuWrites, 0xFE);
    table.add(TarvoMember::OpenDrawer, &openDrawer, EmuWrites, 0x28);
}
