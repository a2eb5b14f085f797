#include "EmuSensors.h"

#include "EmuSettings.h"

#include <QDateTime>

#include <cmath>

namespace {

// Time between two points of the walk.
constexpr qint64 kStepMs = 3000;

// How far each reading strays from its setting at most.
constexpr double kBatterySwing = 0.04;    // volts
constexpr double kPowerSourceSwing = 0.3; // volts
constexpr double kTemperatureSwing = 2.0; // degrees

// A pseudo-random number in [-1, 1] for point `step` of sensor `sensor`
// (the finaliser of SplitMix64: every bit of the input stirs every bit of
// the output).
double point(qint64 step, quint64 sensor)
{
    quint64 z = quint64(step) * 0x9E3779B97F4A7C15ULL + sensor;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    return double(z % 2001) / 1000.0 - 1.0;
}

// The setting's value, wandering by up to `swing` around it while drift is on.
double reading(const TEmuDevice &device, const char *setting, double swing, quint64 sensor)
{
    const double value = EmuSettingValue(device, QLatin1String(setting)).toDouble();
    if (!EmuSettingValue(device, QLatin1String(EmuSetting::SensorDrift)).toBool())
        return value;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const qint64 step = now / kStepMs;
    const double along = double(now % kStepMs) / double(kStepMs);
    const double from = point(step, sensor);
    return value + swing * (from + (point(step + 1, sensor) - from) * along);
}

} // namespace

namespace EmuSensors {

double BatteryVoltage(const TEmuDevice &device)
{
    return std::round(reading(device, EmuSetting::BatteryVoltage, kBatterySwing, 1) * 100.0) / 100.0;
}

double PowerSourceVoltage(const TEmuDevice &device)
{
    return std::round(reading(device, EmuSetting::PowerSourceVoltage, kPowerSourceSwing, 2) * 10.0) / 10.0;
}

int PrinterHeadTemperature(const TEmuDevice &device)
{
    return int(std::lround(reading(device, EmuSetting::PrinterHeadTemperature, kTemperatureSwing, 3)));
}

} // namespace EmuSensors
