#pragma once
// TTarvoDevice: a driver object of its own for one search thread, with a
// check that turns a failing result code into an error.

#include "driver/Tarvo.h"

class TTarvoDevice : public TTarvo
{
public:
    using TTarvo::TTarvo;

    // Zero: nothing. Otherwise throws EDriverError "<code>, <description>".
    void Check(int ResultCode);
};
