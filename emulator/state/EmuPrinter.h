#pragma once
// The speed of the virtual printer. With the device setting PrintSpeed at 0
// (the default) every line is on the tape the moment a command prints it.
// Otherwise the printer prints PrintSpeed lines a second: every record a
// command puts on the tape (a text line, a fed line, a cut, a picture) keeps
// it busy for another 1/PrintSpeed s after what it still had to print.
//
// While the printer is busy, a command that wants to print answers 50h
// "Идет печать результатов выполнения предыдущей команды" and changes
// nothing (its frame is undone), as a device's does; the command that made
// the printer busy may go on printing (a document's lines and then its cut).
// Commands that do not print work on; the status requests report the
// sub-mode 5 "Фаза печати операции" meanwhile, and WaitForPrinting waits
// until the tape has caught up.
//
// State keys (times in milliseconds since 1970 on the computer's clock, so
// every program on the device agrees): printer.busyUntil, and
// printer.busyCommand, the command token (EmuCommandToken) of the command
// that printed last.

#include <QtGlobal>

class TEmuDevice;

namespace EmuPrinter {
// Lines per second; 0 prints at once.
int Speed(const TEmuDevice &device);
// Milliseconds until the printer has printed all it was given, 0 when idle.
qint64 MsLeft(const TEmuDevice &device);
inline bool Busy(const TEmuDevice &device) { return MsLeft(device) > 0; }
// Hands `lines` records to the printer: 0, or 50h when it is still busy with
// what another command printed. Called by every write to the tape.
int Take(TEmuDevice &device, int lines);
} // namespace EmuPrinter
