#pragma once
// The driver's own settings: organisation "QV", application "Tarvo" (on
// Windows the registry key HKEY_CURRENT_USER\SOFTWARE\QV\Tarvo, on Linux
// ~/.config/QV/Tarvo.conf). They hold the component library, the driver
// object's connection properties, the component's ports and the logical
// devices, written by the component and read by both programs.
//
// Every reader and writer makes its key here: the INI files are screened
// first (common/SettingsScreen.h), so a file holding stored Qt values that
// could crash or exhaust the program is moved aside to Tarvo.conf.damaged
// and the settings start empty, before QSettings reads a byte of it.

#include <QSettings>

QSettings TarvoDriverSettings();
