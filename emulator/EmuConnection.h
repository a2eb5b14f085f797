#pragma once
// Connection area: the link between a driver object and the virtual device.
// Over a serial connection the device answers only on its virtual COM
// number at its speed; over TCP (ConnectionType 6) only on its host and
// port. Anything else answers like a device that is not there: nothing
// until the driver's Timeout has passed, then "Нет связи".

#include "EmuCall.h"

class TVirtualTarvo;

int EmuOpenLink(TEmuCall &call);
void EmuCloseLink(TVirtualTarvo &drv);
void RegisterEmuConnection(TEmuMethodTable &table);

namespace EmuConnectionType {
constexpr int Local = 0;
constexpr int Tcp = 6;
} // namespace EmuConnectionType
