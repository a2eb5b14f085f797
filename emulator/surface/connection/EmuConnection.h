#pragma once
// Connection area: the link between a driver object and the virtual device.
// Over a serial connection the device answers only on its virtual COM
// number at its speed; over TCP (ConnectionType 6) only on its host and
// port (UseIPAddress chooses IPAddress or ComputerName as the host;
// "localhost" and 127.0.0.1 are one host). Anything else
// answers like a device that is not there: nothing until the driver's
// Timeout (TCPConnectionTimeout over TCP) has passed, then "Нет связи".

#include "EmuCall.h"

// The longest a driver waits for a device that does not answer.
constexpr int EmuLongestLinkWaitMs = 60000;

// Opens the link when the device answers on the driver object's connection
// settings; otherwise answers NoLink and leaves in call.unansweredWaitMs how
// long the driver must wait before it gives up (the dispatcher waits).
int EmuOpenLink(TEmuCall &call);
void EmuCloseLink(TEmuDriverObject &drv);
void RegisterEmuConnection(TEmuMethodTable &table);

namespace EmuConnectionType {
constexpr int Local = 0;
constexpr int Tcp = 6;
} // namespace EmuConnectionType
