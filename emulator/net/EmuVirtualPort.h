#pragma once
// The virtual cash register's serial port.
//
// The device sits on one virtual COM port (device setting "ComNumber"); the
// driver can lock only that port (EmuPortLock). The port is made known to programs that list the computer's serial
// ports through the driver's settings (organisation "QV", application
// "Tarvo"), group "Ports": one subgroup "COM<n>" with "FriendlyName"
// ("Виртуальная ККТ (COM<n>)") and "HardwareId".
//
// The process's first driver command also starts the device's presence on
// the computer (EmuAnnounce): the port entry above is kept current and the
// device announces itself by UDP.

#include "EmuCall.h"

void RegisterEmuVirtualPort(TEmuMethodTable &table);

// Makes the settings group "Ports" list exactly the virtual port with this
// COM number; writes only when it lists something else.
void EmuPublishVirtualPort(int comNumber);
