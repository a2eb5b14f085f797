#include "EmuUi.h"

namespace {

TEmuUi &hooks()
{
    static TEmuUi ui;
    return ui;
}

int showProperties(TEmuCall &call)
{
    const TEmuHandler handler = hooks().showProperties;
    return handler ? handler(call) : EmuCode::NoGui;
}

int showTables(TEmuCall &call)
{
    const TEmuHandler handler = hooks().showTables;
    return handler ? handler(call) : EmuCode::NoGui;
}

} // namespace

void EmuSetUi(const TEmuUi &ui) { hooks() = ui; }

const TEmuUi &EmuUi() { return hooks(); }

void RegisterEmuUi(TEmuMethodTable &table)
{
    // Both dialogs run without the device (they open short command frames of
    // their own, so no transaction stays open while the user edits) and
    // without a link.
    table.add(TarvoMember::ShowProperties, &showProperties, EmuOffline | EmuNoMemory);
    table.add(TarvoMember::ShowTablesDlg, &showTables, EmuOffline | EmuNoMemory);
}
