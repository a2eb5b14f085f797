/*
 * Maps serial speeds to the driver's codes by their position in one table. Code 6, which is
 * 115200, is used for anything outside the table.
 */
#include "TarvoBaudrate.h"

#include <iterator>

namespace {

// Speed of each driver code, the code being the position.
constexpr int kSpeeds[] = {2400, 4800, 9600, 19200, 38400, 57600, 115200, 230400, 460800, 921600};
constexpr int kDefaultCode = 6;

} // namespace

int TTarvoBaudrate::BaudrateToCode(int Baudrate)
{
    for (int code = 0; code < int(std::size(kSpeeds)); ++code)
        if (kSpeeds[code] == Baudrate)
            return code;
    // For example, 14400 is not in the table and gives code 6.
    return kDefaultCode;
}

int TTarvoBaudrate::CodeToBaudrate(int Code)
{
    if (Code < 0 || Code >= int(std::size(kSpeeds)))
        return kSpeeds[kDefaultCode];
    return kSpeeds[Code];
}
