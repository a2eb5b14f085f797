#pragma once
// Installs the virtual cash register's windows into its core (see EmuUi.h).

void EmuInstallUi();
