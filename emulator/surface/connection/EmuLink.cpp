/*
 * Serves the driver's link-side methods other than opening and closing the link: exchange
 * parameters for each interface, kept in device memory under keys "link.<interface>.<name>"; two
 * waits bounded by ConnectionTimeout; a device search over COM ports and speeds; and
 * logical-device profiles kept in the driver's QSettings. The search and WaitConnection both go
 * through EmuOpenLink, so they follow its rules on which port, speed or host answers. Every
 * logical-device method takes ldMutex, then builds a fresh TLDStore and rereads the whole list, so
 * each call sees the stored state rather than a cached copy.
 */
#include "EmuLink.h"

#include "EmuConnection.h"
#include "EmuSettings.h"
#include "EmuStatus.h"
#include "driver/TarvoSettings.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QSettings>
#include <QThread>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// ---------------------------------------------------------------------------
// Exchange parameters

constexpr int kDefaultExchangeTimeout = 100; // milliseconds
constexpr int kDefaultWirelessBaudRate = 6;  // 115200
constexpr int kMaxExchangeTimeout = 0xFFFF;
constexpr int kMaxBaudRateCode = 9;
// Upper bound in ms for boundedWait, the same 60 s as EmuLongestLinkWaitMs.
constexpr int kLongestWaitMs = 60000;

// Interface codes accepted in PortNumber; any other code answers NotSupportedInMode for both get
// and set.
bool knownInterface(int code)
{
    switch (code) {
    case EmuInterface::Rs232:
    case EmuInterface::Bluetooth:
    case EmuInterface::Usb:
    case EmuInterface::WiFi:
    case EmuInterface::TcpSocket:
        return true;
    default:
        return false;
    }
}

// Key of one exchange parameter in device memory: interface 128 with name "timeout" gives
// "link.128.timeout".
QString exchangeKey(int iface, const char *name)
{
    return QStringLiteral("link.%1.%2").arg(iface).arg(QLatin1String(name));
}

// The RS-232 speed is not kept under a link key but in the device's BaudRate setting, the speed
// its virtual serial port answers at; other interfaces read code 6 until one is written.
int interfaceBaudRate(const TEmuDevice &dev, int iface)
{
    if (iface == EmuInterface::Rs232)
        return EmuSettingValue(dev, QLatin1String(EmuSetting::BaudRate)).toInt();
    return dev.intValue(exchangeKey(iface, "baudRate"), kDefaultWirelessBaudRate);
}

// When no code has been written, the default is the device's TcpPort setting passed through the
// code, so it reads back the way a written port would.
int interfaceTcpPortCode(const TEmuDevice &dev)
{
    const int defaultCode = EmuEncodeTcpPort(EmuSettingValue(dev, QLatin1String(EmuSetting::TcpPort)).toInt());
    return dev.intValue(exchangeKey(EmuInterface::TcpSocket, "tcpPortCode"), defaultCode);
}

int getExchangeParam(TEmuCall &call)
{
    // PortNumber carries the interface code here, not a port number.
    const int iface = call.i(TarvoMember::PortNumber);
    if (!knownInterface(iface))
        return EmuCode::NotSupportedInMode;
    call.set(TarvoMember::BaudRate, interfaceBaudRate(call.dev, iface));
    call.set(TarvoMember::Timeout, call.dev.intValue(exchangeKey(iface, "timeout"), kDefaultExchangeTimeout));
    // Only the TCP socket interface fills TCPPort; for the others it keeps whatever the caller
    // left there.
    if (iface == EmuInterface::TcpSocket)
        call.set(TarvoMember::TCPPort, EmuDecodeTcpPort(interfaceTcpPortCode(call.dev)));
    return EmuCode::Ok;
}

// The driver object linked over the interface whose speed changed follows
// the device, as a real driver re-opens its port at the new speed.
bool linkedOver(const TEmuCall &call, int iface)
{
    return call.drv.isConnected() && iface == EmuInterface::Rs232 &&
           call.i(TarvoMember::ConnectionType) == EmuConnectionType::Local;
}

// Every input is checked before anything is written, so a bad value leaves device memory
// unchanged; TCPPort is checked even when the interface is not the TCP socket, and is then
// ignored.
int setExchangeParam(TEmuCall &call)
{
    const int iface = call.i(TarvoMember::PortNumber);
    const int baudRate = call.i(TarvoMember::BaudRate);
    const int timeout = call.i(TarvoMember::Timeout);
    const int tcpPort = call.i(TarvoMember::TCPPort);
    if (!knownInterface(iface) || baudRate < 0 || baudRate > kMaxBaudRateCode || timeout < 0 ||
        timeout > kMaxExchangeTimeout || tcpPort < 0 || tcpPort > 0xFFFF)
        return EmuCode::NotSupportedInMode;
    // Decided before the write; the object's BaudRate is updated only when it is connected over
    // the local RS-232 link, so that its next open uses the speed the device now answers at.
    const bool follow = linkedOver(call, iface);
    if (iface == EmuInterface::Rs232)
        EmuSetSettingValue(call.dev, QLatin1String(EmuSetting::BaudRate), baudRate);
    else
        call.dev.setValue(exchangeKey(iface, "baudRate"), baudRate);
    call.dev.setValue(exchangeKey(iface, "timeout"), timeout);
    if (iface == EmuInterface::TcpSocket)
        call.dev.setValue(exchangeKey(iface, "tcpPortCode"), EmuEncodeTcpPort(tcpPort));
    if (follow)
        call.set(TarvoMember::BaudRate, baudRate);
    return EmuCode::Ok;
}

// ---------------------------------------------------------------------------
// Waits

int boundedWait(const TEmuCall &call) { return std::clamp(call.i(TarvoMember::ConnectionTimeout), 0, kLongestWaitMs); }

// An object that is already connected answers Ok at once; otherwise EmuOpenLink is called until it
// links or the limit has passed, and the last attempt's code is returned. With ConnectionTimeout
// 0, exactly one attempt is made.
int waitConnection(TEmuCall &call)
{
    if (call.drv.isConnected())
        return EmuCode::Ok;
    const int limit = boundedWait(call);
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        // Each try that finds nobody waits the driver's Timeout.
        const int code = EmuOpenLink(call);
        // The wait that EmuOpenLink asks for is taken off the call and cleared, so it is slept
        // here, inside the limit, rather than left on the call.
        const int wait = std::exchange(call.unansweredWaitMs, 0);
        if (code == EmuCode::Ok || clock.elapsed() >= limit)
            return code;
        const qint64 left = limit - clock.elapsed();
        // Sleeps the requested wait, but at least 10 ms, no longer than the time left, and never
        // under 1 ms: with a limit of 1000, a wait of 300 and 200 ms left, it sleeps 200.
        QThread::msleep(ulong(std::max<qint64>(1, std::min<qint64>(std::max(wait, 10), left))));
    }
}

int waitForCheckClose(TEmuCall &call)
{
    // With no receipt open it answers at once.
    if (!call.dev.boolValue(QLatin1String(EmuKey::ReceiptOpen)))
        return EmuCode::Ok;
    // Nothing can close the receipt while this command holds the device.
    QThread::msleep(ulong(boundedWait(call)));
    return EmuCode::ReceiptOpenWrongCommand;
}

// ---------------------------------------------------------------------------
// Device search

constexpr int kSearchPortCount = 256;
constexpr int kProbeWindowMs = 10;
// Speeds in the order a search tries them: the usual ones first.
constexpr int kSearchBaudRates[] = {6, 1, 7, 8, 9, 5, 3, 2, 4, 0};

// Each probe is the device-metrics request: the search shows the last one
// sent and, once a device answered, its answer (nothing received when none
// did).
int findDevice(TEmuCall &call)
{
    // Any open link is closed first, so the object stays unlinked unless the search links it
    // again.
    EmuCloseLink(call.drv);
    // The search knows the device's own COM number and speed, and only imitates the cost of the
    // other probes.
    const int devicePort = call.setting(QLatin1String(EmuSetting::ComNumber)).toInt();
    const int deviceBaudRate = call.setting(QLatin1String(EmuSetting::BaudRate)).toInt();
    call.sent = QByteArray(1, char(0xFC));
    for (int port = 1; port <= kSearchPortCount; ++port) {
        if (port != devicePort)
            continue; // no such port: opening it fails at once
        // Each wrong speed tried before the device's costs one probe window: a device at code 9 is
        // reached after 6, 1, 7 and 8, about 40 ms.
        for (int baudRate : kSearchBaudRates) {
            if (baudRate != deviceBaudRate) {
                QThread::msleep(kProbeWindowMs); // the answer window of one probe
                continue;
            }
            // The object's connection members are set to the found port and speed before opening,
            // so they stay changed even if EmuOpenLink then fails.
            call.set(TarvoMember::ConnectionType, EmuConnectionType::Local);
            call.set(TarvoMember::ComNumber, port);
            call.set(TarvoMember::BaudRate, baudRate);
            const int code = EmuOpenLink(call);
            if (code == EmuCode::Ok)
                EmuDeviceMetricsExchange(call);
            return code;
        }
    }
    // Reached only when the device's COM number is outside 1..256 or its speed code is not in the
    // list.
    call.set(TarvoMember::Connected, false);
    return EmuCode::NoLink;
}

// ---------------------------------------------------------------------------
// Logical devices

struct TLogicalDevice
{
    // The profile number, also its group name in the store; it is 0 only until addLD or setParamLD
    // assigns one.
    int number = 0;
    QString name;
    // The defaults of 1 match the defaults that all() reads for a missing key.
    int comNumber = 1;
    int baudRate = 1;
    QString computerName;
    int timeout = 0;
};

// The list is shared by every driver object of the user; one object at a
// time reads or changes it.
QMutex &ldMutex()
{
    static QMutex mutex;
    return mutex;
}

class TLDStore
{
public:
    // Each profile is a subgroup of LogicalDevices named by its number; the active number is a
    // plain "Active" key beside them, so childGroups never lists it.
    TLDStore() : FSettings(TarvoDriverSettings()) { FSettings.beginGroup(QStringLiteral("LogicalDevices")); }

    // In ascending order of numbers.
    QVector<TLogicalDevice> all()
    {
        QVector<TLogicalDevice> list;
        for (const QString &group : FSettings.childGroups()) {
            bool ok = false;
            const int number = group.toInt(&ok);
            // Groups whose names are not positive integers are skipped rather than failing the
            // whole list.
            if (!ok || number <= 0)
                continue;
            FSettings.beginGroup(group);
            TLogicalDevice ld;
            ld.number = number;
            ld.name = FSettings.value(QStringLiteral("Name")).toString();
            ld.comNumber = FSettings.value(QStringLiteral("ComNumber"), 1).toInt();
            ld.baudRate = FSettings.value(QStringLiteral("BaudRate"), 1).toInt();
            ld.computerName = FSettings.value(QStringLiteral("ComputerName")).toString();
            ld.timeout = FSettings.value(QStringLiteral("Timeout")).toInt();
            FSettings.endGroup();
            list.append(ld);
        }
        // Sorting by number keeps the list order, and so LDIndex, stable, and puts the highest
        // number last for addLD.
        std::sort(list.begin(), list.end(),
                  [](const TLogicalDevice &a, const TLogicalDevice &b) { return a.number < b.number; });
        return list;
    }

    // Overwrites every key of the profile's group, and creates the group when it is absent.
    void write(const TLogicalDevice &ld)
    {
        FSettings.beginGroup(QString::number(ld.number));
        FSettings.setValue(QStringLiteral("Name"), ld.name);
        FSettings.setValue(QStringLiteral("ComNumber"), ld.comNumber);
        FSettings.setValue(QStringLiteral("BaudRate"), ld.baudRate);
        FSettings.setValue(QStringLiteral("ComputerName"), ld.computerName);
        FSettings.setValue(QStringLiteral("Timeout"), ld.timeout);
        FSettings.endGroup();
    }

    void remove(int number) { FSettings.remove(QString::number(number)); }

    int active() { return FSettings.value(QStringLiteral("Active"), 0).toInt(); }
    // A number of 0 or less removes the key, so active() then answers 0, which matches no profile.
    void setActive(int number)
    {
        if (number > 0)
            FSettings.setValue(QStringLiteral("Active"), number);
        else
            FSettings.remove(QStringLiteral("Active"));
    }

private:
    QSettings FSettings;
};

// Index in the sorted list, or -1; every caller answers NoData for -1.
int indexOfNumber(const QVector<TLogicalDevice> &list, int number)
{
    for (int i = 0; i < list.size(); ++i)
        if (list[i].number == number)
            return i;
    return -1;
}

// The profile's inputs; false when one is out of range.
bool readLDInputs(const TEmuCall &call, TLogicalDevice &ld)
{
    ld.name = call.s(TarvoMember::LDName);
    ld.comNumber = call.i(TarvoMember::LDComNumber);
    ld.baudRate = call.i(TarvoMember::LDBaudrate);
    ld.computerName = call.s(TarvoMember::LDComputerName);
    ld.timeout = call.i(TarvoMember::LDTimeout);
    // The name and computer name are not checked; the COM number must be 1..256, the speed code
    // 0..9 and the timeout not negative.
    return ld.comNumber >= 1 && ld.comNumber <= kSearchPortCount && ld.baudRate >= 0 &&
           ld.baudRate <= kMaxBaudRateCode && ld.timeout >= 0;
}

// Publishes the profile at index of the list.
void publishLD(TEmuCall &call, const QVector<TLogicalDevice> &list, int index)
{
    // Fills every profile member plus LDIndex and LDCount, so a caller of EnumLD can step LDIndex
    // from 0 to LDCount - 1.
    const TLogicalDevice &ld = list[index];
    call.set(TarvoMember::LDNumber, ld.number);
    call.set(TarvoMember::LDName, ld.name);
    call.set(TarvoMember::LDComNumber, ld.comNumber);
    call.set(TarvoMember::LDBaudrate, ld.baudRate);
    call.set(TarvoMember::LDComputerName, ld.computerName);
    call.set(TarvoMember::LDTimeout, ld.timeout);
    call.set(TarvoMember::LDIndex, index);
    call.set(TarvoMember::LDCount, int(list.size()));
}

// The active profile's parameters become the driver object's connection
// parameters; a link open on the old ones is closed.
void applyLD(TEmuCall &call, const TLogicalDevice &ld)
{
    // ConnectionType, TCPPort and IPAddress are left as they are; only the members below change,
    // and only on the calling object.
    EmuCloseLink(call.drv);
    call.set(TarvoMember::ComNumber, ld.comNumber);
    call.set(TarvoMember::BaudRate, ld.baudRate);
    call.set(TarvoMember::Timeout, ld.timeout);
    call.set(TarvoMember::ComputerName, ld.computerName);
}

int addLD(TEmuCall &call)
{
    TLogicalDevice ld;
    // Inputs are checked before the lock is taken, so a bad profile never touches the store.
    if (!readLDInputs(call, ld))
        return EmuCode::BadArgument;
    QMutexLocker lock(&ldMutex());
    TLDStore store;
    QVector<TLogicalDevice> list = store.all();
    // Numbers continue from the highest, so a gap is not refilled: with 1, 2 and 4 stored, the new
    // profile is 5, while deleting the highest profile lets its number be used again.
    ld.number = list.isEmpty() ? 1 : list.last().number + 1;
    store.write(ld);
    list.append(ld);
    publishLD(call, list, int(list.size()) - 1);
    return EmuCode::Ok;
}

int deleteLD(TEmuCall &call)
{
    const int number = call.i(TarvoMember::LDNumber);
    QMutexLocker lock(&ldMutex());
    TLDStore store;
    QVector<TLogicalDevice> list = store.all();
    const int index = indexOfNumber(list, number);
    if (index < 0)
        return EmuCode::NoData;
    store.remove(number);
    // Deleting the active profile clears the active mark but leaves the object's connection
    // members as applyLD set them.
    if (store.active() == number)
        store.setActive(0);
    list.removeAt(index);
    call.set(TarvoMember::LDCount, int(list.size()));
    return EmuCode::Ok;
}

int getCountLD(TEmuCall &call)
{
    QMutexLocker lock(&ldMutex());
    call.set(TarvoMember::LDCount, int(TLDStore().all().size()));
    return EmuCode::Ok;
}

int enumLD(TEmuCall &call)
{
    const int index = call.i(TarvoMember::LDIndex);
    QMutexLocker lock(&ldMutex());
    const QVector<TLogicalDevice> list = TLDStore().all();
    // LDCount is set before the range check, so even a NoData answer tells the caller how many
    // profiles exist.
    call.set(TarvoMember::LDCount, int(list.size()));
    if (index < 0 || index >= list.size())
        return EmuCode::NoData;
    publishLD(call, list, index);
    return EmuCode::Ok;
}

int getParamLD(TEmuCall &call)
{
    QMutexLocker lock(&ldMutex());
    const QVector<TLogicalDevice> list = TLDStore().all();
    const int index = indexOfNumber(list, call.i(TarvoMember::LDNumber));
    if (index < 0)
        return EmuCode::NoData;
    publishLD(call, list, index);
    return EmuCode::Ok;
}

int setParamLD(TEmuCall &call)
{
    TLogicalDevice ld;
    if (!readLDInputs(call, ld))
        return EmuCode::BadArgument;
    // LDNumber chooses the profile to change; all its other members are replaced by the inputs.
    ld.number = call.i(TarvoMember::LDNumber);
    QMutexLocker lock(&ldMutex());
    TLDStore store;
    if (indexOfNumber(store.all(), ld.number) < 0)
        return EmuCode::NoData;
    store.write(ld);
    // Only a change to the active profile reaches the connection members, and only those of this
    // driver object.
    if (store.active() == ld.number)
        applyLD(call, ld);
    return EmuCode::Ok;
}

int setActiveLD(TEmuCall &call)
{
    QMutexLocker lock(&ldMutex());
    TLDStore store;
    const QVector<TLogicalDevice> list = store.all();
    const int index = indexOfNumber(list, call.i(TarvoMember::LDNumber));
    if (index < 0)
        return EmuCode::NoData;
    // The number is stored first, then applied and published; an unknown number leaves the old
    // active profile in place.
    store.setActive(list[index].number);
    applyLD(call, list[index]);
    publishLD(call, list, index);
    return EmuCode::Ok;
}

int getActiveLD(TEmuCall &call)
{
    QMutexLocker lock(&ldMutex());
    TLDStore store;
    const QVector<TLogicalDevice> list = store.all();
    call.set(TarvoMember::LDCount, int(list.size()));
    // active() answers 0 when none is set, which matches no profile, so the answer is NoData.
    const int index = indexOfNumber(list, store.active());
    if (index < 0)
        return EmuCode::NoData;
    publishLD(call, list, index);
    return EmuCode::Ok;
}

} // namespace

// Port 0x1234 gives (0x1 << 4) | 0x4 = 0x14.
int EmuEncodeTcpPort(int port) { return (((port & 0xF000) >> 12) << 4) | (port & 0x0F); }

// Code 0x14 gives (0x10 << 8) | 0x30 | 0x4 = 0x1034; a port survives the round trip only when its
// bits 4..11 are 0x03.
int EmuDecodeTcpPort(int code) { return ((code & 0xF0) << 8) | 0x30 | (code & 0x0F); }

// Methods flagged EmuOffline or EmuNoMemory pass the port-lock gate and the dump mode gate without
// waiting or refusal, so the logical-device methods work while another object holds the port or a
// dump is streaming.
void RegisterEmuLink(TEmuMethodTable &table)
{
    table.add(TarvoMember::GetExchangeParam, &getExchangeParam, EmuReadOnly, 0x15);
    table.add(TarvoMember::SetExchangeParam, &setExchangeParam, EmuWrites, 0x14);
    table.add(TarvoMember::WaitConnection, &waitConnection, EmuReadOnly | EmuOffline);
    table.add(TarvoMember::WaitForCheckClose, &waitForCheckClose, EmuReadOnly, 0x10);
    table.add(TarvoMember::FindDevice, &findDevice, EmuReadOnly | EmuOffline | EmuOwnExchange);
    table.add(TarvoMember::AddLD, &addLD, EmuNoMemory);
    table.add(TarvoMember::DeleteLD, &deleteLD, EmuNoMemory);
    table.add(TarvoMember::EnumLD, &enumLD, EmuNoMemory);
    table.add(TarvoMember::GetCountLD, &getCountLD, EmuNoMemory);
    table.add(TarvoMember::GetParamLD, &getParamLD, EmuNoMemory);
    table.add(TarvoMember::SetParamLD, &setParamLD, EmuNoMemory);
    table.add(TarvoMember::SetActiveLD, &setActiveLD, EmuNoMemory);
    table.add(TarvoMember::GetActiveLD, &getActiveLD, EmuNoMemory);
}
