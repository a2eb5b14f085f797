#pragma once
// Helpers for the tests of the wizard's connection area against the virtual
// cash register (the tests link emulator_core).

#include "VirtualDeviceSupport.h"

#include <QSettings>
#include <QStringList>

// Changes one of the device's settings (docs/virtual-register.md) as a
// command does.
inline void SetDeviceSetting(const char *Name, const QVariant &Value)
{
    ChangeDevice(*TEmuDevice::Shared(),
                 [&](TEmuDevice &device) { EmuSetSettingValue(device, QLatin1String(Name), Value); });
}

// The serial ports that driver components publish in the driver's settings.
inline QStringList PublishedPorts()
{
    QSettings settings(QStringLiteral("QV"), QStringLiteral("Tarvo"));
    settings.beginGroup(QStringLiteral("Ports"));
    return settings.childGroups();
}
