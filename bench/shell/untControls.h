#pragma once
// The test bench's forms are built with the form helpers shared by both
// programs (common/FormControls.h); pages use them unqualified.

#include "common/FormControls.h"

using namespace FormControls;
