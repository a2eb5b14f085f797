#pragma once
// The window icon of a program, by the name of its menu entry's icon
// ("kelvartst", "regwise"): the icon theme's, when the desktop has it (the
// package installs it in the hicolor theme), else the PNG sizes built into
// the program (desktop/, library program_icons), so a program run from the
// build tree or on a bare window system shows its icon too.

#include <QIcon>
#include <QString>

QIcon ProgramIcon(const QString &Name);

// Sets ProgramIcon(Name) as the icon of every window of the application.
void SetProgramIcon(const QString &Name);
