#pragma once
// Printing area: the print commands: text onto the paper tape (EmuPaper,
// EmuTape) with the fonts of the device's model, paper feed, the cutter,
// and the print buffer (the lines of
// the current document: those printed since the last cut or buffer clearing,
// followed by lines held back by DelayedPrint).
//
// The virtual register has one paper roll: the receipt, journal and slip
// selections all print onto it.
//
// Printing takes the time the device setting PrintSpeed gives (none by
// default, EmuPrinter.h); WaitForPrinting waits until it is done.

#include "EmuCall.h"
#include "EmuPaper.h"

#include <QStringList>

void RegisterEmuPrinting(TEmuMethodTable &table);
