#pragma once
// What every benchmark against the in-process virtual cash register sets up
// before it measures: the offscreen window system, a throw-away device
// memory, a virtual cash register (BenchDriver.h connects the test bench's
// Driver() to one).

class ITarvo51;
class QTemporaryDir;

// Before the application object: the offscreen platform unless the
// environment names one (so a benchmark can also be watched on a display).
void BenchUseOffscreen();
// The same as a base class, so it runs before an application object's
// constructor (TBenchApplication).
struct TBenchOffscreen
{
    TBenchOffscreen() { BenchUseOffscreen(); }
};
// After it: Qt's test-mode settings folders and the device memory in Dir,
// so a run neither reads nor changes the user's.
void BenchUseTemporaryDevice(const QTemporaryDir &Dir);
// A virtual cash register set to COM1 at the first baud rate.
ITarvo51 *NewBenchVirtualTarvo();
