#pragma once
// Printing onto the paper tape, as every area that prints does it: the
// fonts of the device's model, text laid out at a font's width, the paper
// check, and the lines DelayedPrint held back.
//
// Text is printed the way the printer's character set allows: characters
// outside code page 866 come out as "?", and "&#N;" (N from 0 to 255) puts
// the byte N itself on paper. Lines break at line breaks in the text; a
// line longer than the font's width is cut there, or wrapped onto further
// lines by PrintStringWithWrap and by any print with CarryStrings set.
//

#include "EmuDevice.h"

#include <QStringList>
#include <QVariantList>

// The device's normal font.
constexpr int EmuDefaultFont = 1;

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

// 0 when there is receipt paper, else the code to answer.
int EmuPaperReady(const TEmuDevice &device);
// Prints what DelayedPrint held back; every printing command does this first.
int EmuPrintHeld(TEmuDevice &device);
// The lines DelayedPrint holds back ({font, text} pairs), and forgetting them.
QVariantList EmuHeldLines(const TEmuDevice &device);
void EmuClearHeldLines(TEmuDevice &device);
// Prints ready lines in a font (paper check; held lines first), or, with
// delayed, holds them back until the next print.
int EmuPrintLines(TEmuDevice &device, const QStringList &lines, int font, bool delayed);
