#pragma once
// Serial-port helpers.

// The speed in baud of the driver's speed code: 0 2400, 2 9600, 3 19200,
// 4 38400, 5 57600, 6 115200, 7 230400, 8 460800, 9 921600; 1 and every
// other code 4800.
int IntToBaudRate(int Code);
