#pragma once
// The one list of the virtual cash register's device areas and of the
// followers of its fiscal books.

#include "EmuCall.h"

// The handlers of every area, filled once, on first use; the followers of
// the books are added then too, before any command runs.
const TEmuMethodTable &EmuMethods();
