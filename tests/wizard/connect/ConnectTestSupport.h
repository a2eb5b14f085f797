#pragma once
// Helpers for the tests of the wizard's connection area against the virtual
// cash register (the tests link emulator_core).

#include "VirtualDeviceSupport.h"

#include <QSettings>
#include <QStringList>
#include <QUdpSocket>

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

// A UDP port that is free at the moment, for a test program's own
// announcement port (TARVO_ANNOUNCE_PORT), so that test programs running at
// once do not compete for the real one.
inline quint16 FreeUdpPort()
{
    QUdpSocket probe;
    probe.bind(QHostAddress(QHostAddress::Any), 0);
    return probe.localPort();
}

// Sends one datagram to Port of the loopback address.
inline void SendDatagram(const QByteArray &Datagram, quint16 Port)
{
    QUdpSocket sender;
    sender.writeDatagram(Datagram, QHostAddress(QHostAddress::LocalHost), Port);
}
