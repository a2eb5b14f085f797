#include "EmuVirtualPort.h"

#include "EmuAnnounce.h"
#include "EmuConnection.h"
#include "EmuSettings.h"

#include <QSettings>

namespace {

// The driver's answer for a port it cannot open (its text is in EmuErrors).
constexpr int kPortUnavailable = -3;

const QString kPortsGroup = QStringLiteral("Ports");
const QString kHardwareId = QStringLiteral("TARVO\\VIRTUAL_COM");

int lockPort(TEmuCall &call)
{
    if (call.i(TarvoMember::ConnectionType) != EmuConnectionType::Local)
        return EmuCode::Ok;
    const int devicePort = call.setting(QLatin1String(EmuSetting::ComNumber)).toInt();
    return call.i(TarvoMember::ComNumber) == devicePort ? EmuCode::Ok : kPortUnavailable;
}

int unlockPort(TEmuCall &)
{
    return EmuCode::Ok;
}

} // namespace

void EmuPublishVirtualPort(int comNumber)
{
    const QString port = QStringLiteral("COM%1").arg(comNumber);
    const QString friendlyName = QStringLiteral("Виртуальная ККТ (%1)").arg(port);
    QSettings settings(QStringLiteral("QV"), QStringLiteral("Tarvo"));
    settings.beginGroup(kPortsGroup);
    if (settings.childGroups() == QStringList{port} && settings.childKeys().isEmpty()
        && settings.value(port + QStringLiteral("/FriendlyName")).toString() == friendlyName
        && settings.value(port + QStringLiteral("/HardwareId")).toString() == kHardwareId)
        return;
    settings.remove(QString()); // the whole group
    settings.setValue(port + QStringLiteral("/FriendlyName"), friendlyName);
    settings.setValue(port + QStringLiteral("/HardwareId"), kHardwareId);
}

void RegisterEmuVirtualPort(TEmuMethodTable &table)
{
    table.add(TarvoMember::LockPort, &lockPort, EmuReadOnly | EmuOffline);
    table.add(TarvoMember::UnlockPort, &unlockPort, EmuNoMemory);
    // Registration runs once, on the process's first driver command.
    EmuStartPresence();
}
