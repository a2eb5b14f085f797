/*
 * Registers the properties dialog, the tables dialog and the tape window's connect hook with the
 * core through one EmuSetUi call.
 */
#include "EmuUiInstall.h"

#include "EmuPropertiesDialog.h"
#include "EmuTablesDialog.h"
#include "EmuTapeWindow.h"
#include "EmuUi.h"

void EmuInstallUi()
{
    TEmuUi ui;
    ui.showProperties = &EmuShowPropertiesDialog;
    ui.showTables = &EmuShowTablesDialog;
    ui.connected = &EmuOpenTapeWindowOnConnect;
    EmuSetUi(ui);
}
