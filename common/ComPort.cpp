/*
 * Maps the driver's numeric speed code to a baud rate with one switch; any code it does not list
 * falls back to 4800.
 */
#include "ComPort.h"

int IntToBaudRate(int Code)
{
    switch (Code) {
    case 0:
        return 2400;
    case 2:
        return 9600;
    case 3:
        return 19200;
    case 4:
        return 38400;
    case 5:
        return 57600;
    case 6:
        return 115200;
    case 7:
        return 230400;
    case 8:
        return 460800;
    case 9:
        return 921600;
    default:
        return 4800;
    }
}
