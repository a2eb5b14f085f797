#pragma once
// The sensors the short status reports: battery and power source voltage and
// the temperature of the print head. Each reading is its device setting
// (BatteryVoltage, PowerSourceVoltage, PrinterHeadTemperature); while the
// setting SensorDrift is on (the default) it wanders a little around that
// value, as a real sensor's does: a smooth walk through pseudo-random
// points, one every few seconds, taken from the computer's clock, so every
// program asking at the same moment reads the same value. With SensorDrift
// off the readings are the settings exactly.

class TEmuDevice;

namespace EmuSensors {
double BatteryVoltage(const TEmuDevice &device);
double PowerSourceVoltage(const TEmuDevice &device);
int PrinterHeadTemperature(const TEmuDevice &device);
} // namespace EmuSensors
