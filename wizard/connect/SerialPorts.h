#pragma once
// TSerialPorts: the computer's serial ports as the wizard's device search
// sees them: each with a COM number, a display name and a hardware
// identifier.
//
// On Linux the ports come from QSerialPortInfo; each device file gets a COM
// number by a fixed rule (SystemPortComNumber), a display name ending in
// "(COMn)" and a hardware identifier "USB\VID_xxxx&PID_yyyy" for USB
// adapters. Serial ports that a driver component provides itself (the
// virtual cash register's port) are read from the component's settings and
// listed after the system's. docs/architecture.md, "Serial ports in the
// wizard", describes the rules.

#include <QList>
#include <QString>

class QSerialPortInfo;

struct TSerialPortRec
{
    QString Name;         // "COM" + ComNumber
    QString FriendlyName; // display name, "... (COMn)"
    QString HWStr;        // hardware identifier
    int ComNumber = -1;   // -1 when the display name carries no COM number

    // Vendor and product numbers read from HWStr (0 when absent).
    int VendorID() const;
    int ProductID() const;
};

class TSerialPorts
{
public:
    // Refills the list: the system's ports, then the ports driver components
    // provide. Only entries whose display name carries a COM number are kept,
    // the first entry of each COM number wins.
    void EnumPorts();
    void Clear() { FItems.clear(); }

    // Index of the first entry with that COM number, or -1.
    int IndexOfComNumber(int N) const;
    int Count() const { return int(FItems.size()); }
    const TSerialPortRec &Item(int Index) const { return FItems.at(Index); }

    // One device as the system lists it (display name and hardware
    // identifier); AddDevice applies the naming rules and keeps it when it
    // has a COM number not listed yet.
    void AddDevice(const QString &FriendlyName, const QString &HWStr);

    // The rules, one pure function each (a string in, a number out).
    // The number between "(COM" and the next ")" of a display name; -1 for
    // an "(LPT" port, a missing part, or anything but decimal digits there
    // (no sign, no blank) or a number too large.
    static int ComNumberOf(const QString &FriendlyName);
    // The (up to) four hexadecimal digits after the first "vid_" / "pid_" of
    // the lower-cased identifier; 0 when absent or when those characters are
    // not all hexadecimal digits (a sign or a "0x" prefix is not). The
    // product number is looked for only when a vendor number key is present.
    static int VendorIDOf(const QString &HWStr);
    static int ProductIDOf(const QString &HWStr);
    // The COM number of a Linux serial device by its name ("ttyS0" -> 1,
    // "ttyUSB0" -> 33); -1 for devices outside the numbered families.
    static int SystemPortComNumber(const QString &PortName);
    // Display name and hardware identifier of a system port.
    static QString FriendlyNameOf(const QSerialPortInfo &Info);
    static QString HWStrOf(const QSerialPortInfo &Info);

    // Where driver components list the serial ports they provide: group
    // "Ports" of the driver's settings (organisation "QV", application
    // "Tarvo"), one subgroup per port with "FriendlyName" and "HardwareId".
    static QList<QPair<QString, QString>> ComponentPorts();

private:
    QList<TSerialPortRec> FItems;
};
