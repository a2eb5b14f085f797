#pragma once
// Code page 866 (DOS Cyrillic): the 8-bit character set in which the fiscal
// storage keeps the text of its documents and the printer prints. The
// conversion is a fixed table of our own (Qt 6 offers this code page only
// when built with ICU, so it cannot be relied on).

#include <QByteArray>
#include <QString>

// Converts text to code page 866. Returns false when a character has no place
// in it; `out` then holds "?" in that character's place.
bool EmuToCp866(const QString &text, QByteArray *out);
QString EmuFromCp866(const QByteArray &bytes);
