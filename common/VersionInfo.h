#pragma once
// The program's file name, folder and version.
//
// The version comes from the CMake project version (compile definition
// KELVAR_VERSION, "major.minor.patch[.tweak]"). It is shown as
// "major.minor.build" where build is the fourth (tweak) component, as a
// Windows file version shows major, minor and build but not the release
// number; a missing component counts as 0, a missing version as "0.0.0".

#include <QString>

// "%d.%d.%d" of major, minor and build of the program's version.
QString GetModuleVersion();
// The same for a version text "a.b.c.d" (exposed for tests).
QString FormatModuleVersion(const QString &version);
// The program file's full path (empty before the application object exists).
QString GetModFileName();
// The folder of the program file with a trailing "/".
QString GetModulePath();
