#include "EmuReset.h"

#include "EmuFN.h"
#include "EmuState.h"

namespace {

int resetECR(TEmuCall &call)
{
    TEmuDevice &dev = call.dev;
    EmuFNCancelOpenReceipt(dev);
    if (dev.intValue(EmuKey::PrinterAdvancedMode, -1) >= 0)
        dev.removeValue(EmuKey::PrinterAdvancedMode);
    return EmuCode::Ok;
}

} // namespace

void RegisterEmuReset(TEmuMethodTable &table) { table.add(TarvoMember::ResetECR, &resetECR, EmuWrites, 0x88); }
