#pragma once
// Settings of the virtual cash register itself (not of a driver object):
// kept in its memory as "settings.<Name>", so every program sees the same
// device. The table below gives each its default and meaning.

#include <QString>
#include <QVariant>
#include <QVector>

class TEmuDevice;

struct TEmuSettingInfo
{
    const char *name;
    QVariant defaultValue;
    const char *description;
};

namespace EmuSetting {
inline const char *const Model = "Model";                                   // model identifier (see EmuModels)
inline const char *const SerialNumber = "SerialNumber";                     // factory number of the device
inline const char *const FNPresent = "FNPresent";                           // a fiscal storage is fitted
inline const char *const FFDVersion = "FFDVersion";                         // FFD code: 2 = 1.05, 3 = 1.1, 4 = 1.2
inline const char *const LinkDelayMs = "LinkDelayMs";                       // extra time every command takes
inline const char *const ComNumber = "ComNumber";                           // the virtual serial port's COM number
inline const char *const BaudRate = "BaudRate";                             // its speed code (1 = 4800)
inline const char *const TcpHost = "TcpHost";                               // address the device answers on over TCP
inline const char *const TcpPort = "TcpPort";                               // its TCP port
inline const char *const Announce = "Announce";                             // UDP announcements on the loopback address
inline const char *const PrintSpeed = "PrintSpeed";                         // printer lines per second, 0: at once
inline const char *const BatteryVoltage = "BatteryVoltage";                 // volts
inline const char *const PowerSourceVoltage = "PowerSourceVoltage";         // volts
inline const char *const PrinterHeadTemperature = "PrinterHeadTemperature"; // degrees Celsius
inline const char *const SensorDrift = "SensorDrift";                       // the three readings above wander a little
inline const char *const FMFlagsEx = "FMFlagsEx";                           // cash core: the settable extended flags
// Answer of the online check of marking codes: 0 valid, 1 invalid, 2 none.
inline const char *const KMServerAnswer = "KMServerAnswer";
inline const char *const RebootMs = "RebootMs";             // how long a restart keeps the device silent
inline const char *const DrawerOpenSecs = "DrawerOpenSecs"; // an opened cash drawer is shut after this, 0: never
// The simulated OFD (see EmuOFD): 0 (the default) acknowledges documents by
// itself, OFDDelaySecs after they were made; 1 only on demand; 2 not
// reachable.
inline const char *const OFDMode = "OFDMode";
inline const char *const OFDDelaySecs = "OFDDelaySecs"; // how long the OFD takes to acknowledge
inline const char *const OFDError = "OFDError";         // 0, or the error code 1-6 the OFD answers with
} // namespace EmuSetting

// The FFD version codes of the setting FFDVersion (and of the documents'
// tag 1209).
namespace EmuFfd {
constexpr int V105 = 2;
constexpr int V11 = 3;
constexpr int V12 = 4;
} // namespace EmuFfd

const QVector<TEmuSettingInfo> &EmuSettingsTable();
QVariant EmuSettingValue(const TEmuDevice &device, const QString &name);
void EmuSetSettingValue(TEmuDevice &device, const QString &name, const QVariant &value);
