#pragma once
// Printing area: text onto the paper tape (EmuTape) with the fonts of the
// device's model, paper feed, the cutter, and the print buffer (the lines of
// the current document: those printed since the last cut or buffer clearing,
// followed by lines held back by DelayedPrint).
//
// Text is printed the way the printer's character set allows: characters
// outside code page 866 come out as "?", and "&#N;" (N from 0 to 255) puts
// the byte N itself on paper. Lines break at line breaks in the text; a
// line longer than the font's width is cut there, or wrapped onto further
// lines by PrintStringWithWrap and by any print with CarryStrings set.
//
// The virtual register has one paper roll: the receipt, journal and slip
// selections all print onto it.
//
// Printing takes the time the device setting PrintSpeed gives (none by
// default, EmuPrinter.h); WaitForPrinting waits until it is done.

#include "EmuCall.h"

#include <QStringList>

// Metrics of a printer font of the device's model, in dots; false (and the
// outputs untouched) when the model has no such font.
bool EmuFontMetrics(const TEmuDevice &device, int font, int *printWidth, int *charWidth, int *charHeight = nullptr);
int EmuFontCount(const TEmuDevice &device);
// Characters per line of a font, 0 when the model has no such font.
int EmuFontChars(const TEmuDevice &device, int font);
// The double-width font of the model (PrintWideString).
int EmuWideFont(const TEmuDevice &device);

// The text as the printer puts it on paper (see above), split into lines of
// at most `width` characters; an empty text is one empty line.
QStringList EmuLayoutText(const QString &text, int width, bool wrap);

// Prints a text in a font, as the print commands do (paper check, cut or
// wrap at the font's width, lines held by DelayedPrint printed first).
// Returns a result code. Used by the raw print command and other areas.
int EmuPrintText(TEmuDevice &device, const QString &text, int font, bool wrap);

void RegisterEmuPrinting(TEmuMethodTable &table);
