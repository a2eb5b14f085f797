#pragma once
// The wizard's readers of outside input, as the fuzz targets call them. The
// calls go through here only, so a change of their signatures is made in
// this one place.

#include "wizard/connect/SerialPorts.h"
#include "wizard/connect/TCPDeviceSearch.h"

// A device's UDP announcement: serial number, address and port.
inline bool FuzzParseAnnouncement(const QByteArray &datagram, QString *serial, QString *ip, int *port)
{
    const std::optional<TAnnouncement> found = TTCPDeviceSearch::ParseAnnouncement(datagram);
    if (!found)
        return false;
    *serial = found->Serial;
    *ip = found->IP;
    *port = found->Port;
    return true;
}

// The naming rules of serial ports: the COM number in a display name, the
// USB vendor and product numbers in a hardware identifier, the COM number of
// a Linux device name.
struct TFuzzPortNumbers
{
    int com;
    int vendor;
    int product;
    int systemCom;
};

inline TFuzzPortNumbers FuzzPortNumbers(const QString &friendlyName, const QString &hwStr, const QString &portName)
{
    return {TSerialPorts::ComNumberOf(friendlyName), TSerialPorts::VendorIDOf(hwStr), TSerialPorts::ProductIDOf(hwStr),
            TSerialPorts::SystemPortComNumber(portName)};
}

// Lists one port as the system would; returns how many ports are listed.
inline int FuzzAddPort(TSerialPorts &ports, const QString &friendlyName, const QString &hwStr)
{
    ports.AddDevice(friendlyName, hwStr);
    return ports.Count();
}
