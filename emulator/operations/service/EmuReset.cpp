/*
 * Cancels any open receipt, removes a stored printer advanced mode and counts one more restart,
 * both for the ResetECR command and for other callers of Reset.
 */
#include "EmuReset.h"

#include "EmuReceipt.h"
#include "EmuState.h"

namespace EmuReset {

void Reset(TEmuDevice &device)
{
    EmuReceipt::Cancel(device);
    if (device.intValue(EmuKey::PrinterAdvancedMode, -1) >= 0)
        device.removeValue(EmuKey::PrinterAdvancedMode);
    device.setValue(EmuKey::Restarts, device.intValue(EmuKey::Restarts) + 1);
}

namespace {

int resetECR(TEmuCall &call)
{
    Reset(call.dev);
    return EmuCode::Ok;
}

} // namespace

} // namespace EmuReset

void RegisterEmuReset(TEmuMethodTable &table)
{
    table.add(TarvoMember::ResetECR, &EmuReset::resetECR, EmuWrites, 0x88);
}
