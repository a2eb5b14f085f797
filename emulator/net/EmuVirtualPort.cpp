/*
 * Keeps the driver settings' group "Ports" listing exactly one virtual COM port, and starts the
 * device's presence when the method table is registered. EmuPublishVirtualPort compares the group
 * with the wanted entry before writing, so the announcer can call it every tick without touching
 * the settings.
 */
#include "EmuVirtualPort.h"

#include "EmuAnnounce.h"
#include "EmuConnection.h"
#include "EmuSettings.h"
#include "driver/TarvoSettings.h"

namespace {

const QString kPortsGroup = QStringLiteral("Ports");
const QString kHardwareId = QStringLiteral("TARVO\\VIRTUAL_COM");

} // namespace

void EmuPublishVirtualPort(int comNumber)
{
    const QString port = QStringLiteral("COM%1").arg(comNumber);
    const QString friendlyName = QStringLiteral("Виртуальная ККТ (%1)").arg(port);
    QSettings settings = TarvoDriverSettings();
    settings.beginGroup(kPortsGroup);
    // The group is left alone only when its one subgroup is COM<n>, it has no loose keys, and both
    // of that subgroup's values match.
    if (settings.childGroups() == QStringList{port} && settings.childKeys().isEmpty() &&
        settings.value(port + QStringLiteral("/FriendlyName")).toString() == friendlyName &&
        settings.value(port + QStringLiteral("/HardwareId")).toString() == kHardwareId)
        return;
    // Clearing first drops any other port's subgroup, such as COM3 left over after ComNumber
    // became 5.
    settings.remove(QString()); // the whole group
    settings.setValue(port + QStringLiteral("/FriendlyName"), friendlyName);
    settings.setValue(port + QStringLiteral("/HardwareId"), kHardwareId);
}

void RegisterEmuVirtualPort(TEmuMethodTable &)
{
    // Registration runs once, on the process's first driver command.
    EmuStartPresence();
}
