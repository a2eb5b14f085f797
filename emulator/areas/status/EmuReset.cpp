/*
 * Handles ResetECR: cancels an open receipt, closing the fiscal-storage document and its tags when
 * that receipt is the open one, and drops any stored printer sub-mode.
 */
#include "EmuReset.h"

#include "EmuFN.h"
#include "EmuStatus.h"
#include "EmuTags.h"

namespace {

void cancelReceipt(TEmuDevice &dev)
{
    if (!dev.boolValue(EmuKey::ReceiptOpen))
        return;
    dev.setValue(EmuKey::ReceiptOpen, false);
    dev.setValue(EmuKey::ReceiptOperations, 0);
    if (EmuFNOpenDocument(dev) == EmuFNOpenDoc::Receipt) {
        EmuFNSetOpenDocument(dev, EmuFNOpenDoc::None);
        EmuClearDocumentTags(dev);
    }
}

int resetECR(TEmuCall &call)
{
    TEmuDevice &dev = call.dev;
    cancelReceipt(dev);
    // Removing the key restores its -1 default, so the sub-mode follows the paper sensor again.
    if (dev.intValue(EmuKey::PrinterAdvancedMode, -1) >= 0)
        dev.removeValue(EmuKey::PrinterAdvancedMode);
    return EmuCode::Ok;
}

} // namespace

void RegisterEmuReset(TEmuMethodTable &table)
{
    table.add(TarvoMember::ResetECR, &resetECR, EmuWrites, 0x88);
}
