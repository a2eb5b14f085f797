#pragma once
// The virtual cash register's presence on the computer, kept by one
// announcer per process.
//
// From the process's first driver command on, every 2 s, while a driver
// object of the process uses the device (the memory file of the default
// path, $TARVO_VIRTUAL_DB or the user's data folder):
//  - the device's serial port is kept listed in the driver's settings
//    (EmuPublishVirtualPort), so port lists include it;
//  - unless the device setting "Announce" is off, the device sends the UDP
//    datagram "SN=<SerialNumber>;IP=<TcpHost>; port=<TcpPort>" to port
//    16327 of the loopback address (or the port TARVO_ANNOUNCE_PORT names,
//    see TarvoAnnounce.h), as network cash registers announce themselves to
//    programs that look for them.
// The announcer is a child of the application object, so it exists only in
// a process with a QCoreApplication, runs on that object's thread, stops at
// aboutToQuit and is destroyed with the application object. A process
// without an application object gets the port entry only.

#include <QByteArray>
#include <QString>

constexpr int EmuAnnounceIntervalMs = 2000;

// Starts the process's announcer unless it runs already; refreshes the port
// entry at once. Called when the process runs its first driver command.
void EmuStartPresence();

// The announcement datagram.
QByteArray EmuAnnouncement(const QString &serial, const QString &host, int tcpPort);
