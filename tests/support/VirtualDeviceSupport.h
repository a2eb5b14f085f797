#pragma once
// Helpers for tests against the virtual cash register (header only: the
// tests that use it link emulator_core).

#include "EmuDevice.h"
#include "EmuSettings.h"
#include "Tarvo.h"

#include <functional>

// Sets a driver object to the virtual device's own port and speed (COM1,
// 4800) with the administrator's password.
inline void LinkToVirtualDevice(TTarvo &drv)
{
    drv.setConnectionType(0);
    drv.setComNumber(1);
    drv.setBaudRate(1);
    drv.setPassword(30);
}

// Changes the device's memory the way a command does (under its lock, in one
// command frame); returns the frame's code, 0 when the change was saved.
inline int ChangeDevice(TEmuDevice &dev, const std::function<void(TEmuDevice &)> &edit)
{
    return dev.runCommand(true, [&] {
        edit(dev);
        return 0;
    });
}

// Switches the device to another model.
inline int SetDeviceModel(TEmuDevice &dev, int id)
{
    return ChangeDevice(dev, [id](TEmuDevice &d) { EmuSetSettingValue(d, QLatin1String(EmuSetting::Model), id); });
}
