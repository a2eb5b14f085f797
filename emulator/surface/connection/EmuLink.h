#pragma once
// Link area: what the driver does around the link besides opening and
// closing it (EmuConnection).
//
// - Exchange parameters of the device, one set per interface
//   (GetExchangeParam, SetExchangeParam, interface code in PortNumber),
//   kept in the device memory. The RS-232 speed is the speed the virtual
//   serial port answers at (device setting BaudRate), so changing it moves
//   the device; a driver object linked over that port follows it. The
//   device keeps the TCP port of the TCP socket interface as a one-byte code,
//   so only ports of the form 0xH03L survive a write unchanged.
// - Waits: WaitConnection (retries opening the link until ConnectionTimeout
//   has passed), WaitForCheckClose (an open receipt cannot close while the
//   driver waits, so it answers 0x4A after ConnectionTimeout).
// - FindDevice: probes the COM ports 1 to 256 at every speed; ports with no
//   device answer at once, a wrong speed on the device's port costs a short
//   answer window. On success the driver object is linked to the device on
//   the found port and speed (ConnectionType 0).
// - Logical devices: named connection profiles kept in the driver's own
//   settings (organisation "QV", application "Tarvo", group
//   "LogicalDevices"), shared by every driver object of the user.

#include "EmuCall.h"

void RegisterEmuLink(TEmuMethodTable &table);

namespace EmuInterface {
constexpr int Rs232 = 0;
constexpr int Bluetooth = 1;
constexpr int Usb = 2;
constexpr int WiFi = 3;
constexpr int TcpSocket = 128;
} // namespace EmuInterface

// The one-byte TCP port code the device keeps: port bits 12..15 in the high
// four bits, bits 0..3 in the low four; the bits between read back as 0x030.
int EmuEncodeTcpPort(int port);
int EmuDecodeTcpPort(int code);
