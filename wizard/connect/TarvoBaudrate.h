#pragma once
// TTarvoBaudrate: conversion between serial speeds in bits per second and
// the driver's speed codes (0 = 2400 ... 9 = 921600).

class TTarvoBaudrate
{
public:
    // The driver's code of a speed; a speed the driver has no code for gives
    // the code of 115200.
    static int BaudrateToCode(int Baudrate);
    // The speed of a driver code; an unknown code gives 115200.
    static int CodeToBaudrate(int Code);
};
