#pragma once
// Version text and program file name under the names some pages use; the
// work is done by VersionInfo.

#include "VersionInfo.h"

// "%d.%d.%d" of the program's major, minor and build version.
inline QString GetFileVersionInfoStr() { return GetModuleVersion(); }
// The program file's full path.
inline QString GetModuleFileName() { return GetModFileName(); }
