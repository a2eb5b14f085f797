#pragma once
// The driver's own windows (settings dialog, table editor, paper tape) live
// in the ui library, the only part of the virtual cash register that needs
// Qt Widgets. The core reaches them through these hooks, which the ui
// library installs (EmuInstallUi) in the loadable component and in tests
// that open the windows. Without them ShowProperties and ShowTablesDlg
// answer NoGui, as in a program without windows.

#include "EmuCall.h"

struct TEmuUi
{
    TEmuHandler showProperties = nullptr; // ShowProperties
    TEmuHandler showTables = nullptr;     // ShowTablesDlg
    // Called after a successful Connect (may open the tape window).
    void (*connected)(const QString &memoryPath) = nullptr;
};

// Installs the hooks; call before the first driver object is used.
void EmuSetUi(const TEmuUi &ui);
const TEmuUi &EmuUi();

// Registers the dialog methods, which forward to the hooks.
void RegisterEmuUi(TEmuMethodTable &table);
