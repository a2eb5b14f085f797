#pragma once
// Code page 866 (DOS Cyrillic): the 8-bit character set in which the fiscal
// storage keeps the text of its documents and the printer prints. The
// conversion is the programs' own code-page converter (common/CodePages.h,
// Qt's IBM866 with the lower half kept ASCII one for one).

#include <QByteArray>
#include <QString>

// Converts text to code page 866. Returns false when a character has no place
// in it; `out` then holds "?" in that character's place.
bool EmuToCp866(const QString &text, QByteArray *out);
QString EmuFromCp866(const QByteArray &bytes);
