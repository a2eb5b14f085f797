/*
 * Builds the wizard's list of serial ports. System ports from QSerialPortInfo and the ports that
 * driver components list in the driver's settings are each turned into a display name and a
 * hardware identifier. AddDevice then parses the COM number back out of the display name and keeps
 * the entry only when it has a number not listed yet. The naming and parsing rules are static
 * string functions. VendorID and ProductID of a record reread its HWStr on each call.
 */
#include "SerialPorts.h"

#include "common/untLogger.h"
#include "driver/TarvoSettings.h"

#include <QSerialPortInfo>
#include <QSettings>

namespace {

// Linux serial device families and the first COM number of each; a family
// holds 32 numbers (ttyS0..ttyS31 are COM1..COM32, ttyUSB0 is COM33, ...).
struct TPortFamily
{
    const char *prefix;
    int firstCom;
};
constexpr TPortFamily kFamilies[] = {
    {"ttyS", 1}, {"ttyUSB", 33}, {"ttyACM", 65}, {"ttyAMA", 97}, {"rfcomm", 129},
};
// A number of 32 or more gives no COM number, so families never overlap: ttyUSB31 is COM64, and
// ttyUSB32 gets -1.
constexpr int kFamilySize = 32;

// Whether Text is one or more of the given ASCII digits (no sign, no
// prefix, no blank: Qt's number conversions would take those).
bool AllDigits(QStringView Text, int Base)
{
    // An empty text is not a number, so "(COM)" yields -1 in ComNumberOf.
    if (Text.isEmpty())
        return false;
    for (const QChar c : Text) {
        const char16_t u = c.unicode();
        const bool decimal = u >= '0' && u <= '9';
        const bool hex = (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
        // Any Base other than 16 accepts only 0-9.
        if (!decimal && !(Base == 16 && hex))
            return false;
    }
    return true;
}

// The (up to) four hexadecimal digits after the first occurrence of key in
// the lower-cased identifier; 0 when the key is absent or those characters
// are not all hexadecimal digits.
int hexAfter(const QString &lowered, const QString &key)
{
    const int pos = lowered.indexOf(key);
    if (pos < 0)
        return 0;
    // mid stops at the end of the text, so "vid_12" gives the two digits "12", read as 0x12 = 18.
    const QStringView digits = QStringView(lowered).mid(pos + key.size(), 4);
    return AllDigits(digits, 16) ? digits.toInt(nullptr, 16) : 0;
}

const TLogger &logger()
{
    static const TLogger log(QStringLiteral("TSerialPorts"));
    return log;
}

} // namespace

int TSerialPortRec::VendorID() const { return TSerialPorts::VendorIDOf(HWStr); }

int TSerialPortRec::ProductID() const { return TSerialPorts::ProductIDOf(HWStr); }

int TSerialPorts::ComNumberOf(const QString &FriendlyName)
{
    // A name with an LPT marker is rejected even if it also holds "(COM".
    if (FriendlyName.contains(QLatin1String("(LPT")))
        return -1;
    const QLatin1String open("(COM");
    const int start = FriendlyName.indexOf(open);
    if (start < 0)
        return -1;
    const int digits = start + open.size();
    // The closing bracket is searched from where the digits start, so "X (COM12)" gives the text
    // "12".
    const int close = FriendlyName.indexOf(QLatin1Char(')'), digits);
    if (close < 0)
        return -1;
    const QStringView number = QStringView(FriendlyName).mid(digits, close - digits);
    if (!AllDigits(number, 10))
        return -1;
    bool ok = false;
    // toInt fails on a value beyond int, such as 9999999999, and that also gives -1.
    const int value = number.toInt(&ok, 10);
    return ok ? value : -1;
}

int TSerialPorts::VendorIDOf(const QString &HWStr) { return hexAfter(HWStr.toLower(), QStringLiteral("vid_")); }

int TSerialPorts::ProductIDOf(const QString &HWStr)
{
    const QString lowered = HWStr.toLower();
    // Without a vendor key the product is 0, even when "pid_" is present.
    if (!lowered.contains(QLatin1String("vid_")))
        return 0;
    return hexAfter(lowered, QStringLiteral("pid_"));
}

int TSerialPorts::SystemPortComNumber(const QString &PortName)
{
    for (const TPortFamily &family : kFamilies) {
        const QLatin1String prefix(family.prefix);
        if (!PortName.startsWith(prefix))
            continue;
        const QString digits = PortName.mid(prefix.size());
        if (!AllDigits(digits, 10))
            continue; // "ttySAC0" is not of the family "ttyS"
        bool ok = false;
        const int n = digits.toInt(&ok);
        // For example, ttyS31 gives 1 + 31 = 32 and ttyUSB0 gives 33 + 0 = 33. The first family
        // whose prefix and all-digit suffix match decides the result. A number that is too large
        // returns -1 without trying later families.
        return ok && n < kFamilySize ? family.firstCom + n : -1;
    }
    return -1;
}

QString TSerialPorts::FriendlyNameOf(const QSerialPortInfo &Info)
{
    // The device path in brackets keeps two ports with the same description apart.
    const QString description = Info.description().isEmpty() ? QStringLiteral("Serial port") : Info.description();
    QString name = QStringLiteral("%1 [%2]").arg(description, Info.systemLocation());
    const int com = SystemPortComNumber(Info.portName());
    // Only the numbered families get a "(COMn)" suffix. Other ports are later dropped by
    // AddDevice, because ComNumberOf finds no number in their names.
    if (com > 0)
        name += QStringLiteral(" (COM%1)").arg(com);
    return name;
}

QString TSerialPorts::HWStrOf(const QSerialPortInfo &Info)
{
    // Both identifiers are needed. For example, vendor 0x1a86 and product 0x7523 give
    // "USB\VID_1A86&PID_7523", which VendorIDOf reads back after lower-casing.
    if (Info.hasVendorIdentifier() && Info.hasProductIdentifier())
        return QStringLiteral("USB\\VID_%1&PID_%2")
            .arg(Info.vendorIdentifier(), 4, 16, QLatin1Char('0'))
            .arg(Info.productIdentifier(), 4, 16, QLatin1Char('0'))
            .toUpper();
    // This identifier holds no "vid_", so both VendorID and ProductID read 0.
    return QStringLiteral("TTY\\") + Info.portName();
}

QList<QPair<QString, QString>> TSerialPorts::ComponentPorts()
{
    QList<QPair<QString, QString>> ports;
    // Each subgroup under "Ports" is one port. A missing key reads as an empty string, and an
    // empty FriendlyName then gets no COM number.
    QSettings settings = TarvoDriverSettings();
    settings.beginGroup(QStringLiteral("Ports"));
    for (const QString &port : settings.childGroups()) {
        settings.beginGroup(port);
        ports.append({settings.value(QStringLiteral("FriendlyName")).toString(),
                      settings.value(QStringLiteral("HardwareId")).toString()});
        settings.endGroup();
    }
    return ports;
}

void TSerialPorts::AddDevice(const QString &FriendlyName, const QString &HWStr)
{
    TSerialPortRec rec;
    rec.FriendlyName = FriendlyName;
    rec.HWStr = HWStr;
    rec.ComNumber = ComNumberOf(FriendlyName);
    logger().Debug(QStringLiteral("%1, %2, COM%3").arg(FriendlyName, HWStr).arg(rec.ComNumber));
    // The first entry with a given COM number wins. System ports are added first, so a component
    // port on a number already taken is dropped.
    if (rec.ComNumber < 0 || IndexOfComNumber(rec.ComNumber) >= 0)
        return;
    rec.Name = QStringLiteral("COM%1").arg(rec.ComNumber);
    FItems.append(rec);
}

void TSerialPorts::EnumPorts()
{
    // The list is cleared first, so ports that have disappeared do not survive a refill.
    Clear();
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        AddDevice(FriendlyNameOf(info), HWStrOf(info));
    for (const auto &port : ComponentPorts())
        AddDevice(port.first, port.second);
}

int TSerialPorts::IndexOfComNumber(int N) const
{
    for (int i = 0; i < FItems.size(); ++i)
        if (FItems.at(i).ComNumber == N)
            return i;
    return -1;
}
