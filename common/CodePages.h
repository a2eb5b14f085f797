#pragma once
// Texts in the 8-bit code pages that devices and files use: windows-1251
// (Cyrillic Windows: text files written for other programs) and IBM866
// (DOS Cyrillic: what the fiscal storage keeps and the printer prints).
//
// The conversion is Qt's own (QStringEncoder / QStringDecoder). Qt knows
// these code pages through ICU, which Debian's Qt (and any Qt built with
// ICU) carries, so the program needs no table of its own. Two corrections:
//  - the lower half (0x00-0x7F) is ASCII, one for one, in both pages. ICU's
//    IBM866 follows IBM's PC convention and swaps three control codes
//    (byte 0x1A is U+001C, 0x1C is U+007F, 0x7F is U+001A), which no device
//    or file here expects;
//  - ICU writes its substitute byte (0x1A in windows-1251, 0x7F in IBM866)
//    for a character the page lacks, which would pass for a control code;
//    these functions write "?" instead and say that a character was lost.
//
// A Qt without ICU knows neither code page: CodePageAvailable is false, and
// the conversions keep ASCII only (every other character becomes "?", every
// other byte U+FFFD), so a missing converter shows instead of writing wrong
// bytes.

#include <QByteArray>
#include <QString>

enum class TCodePage { Windows1251, Ibm866 };

// The name Qt knows the code page by ("windows-1251", "IBM866").
const char *CodePageName(TCodePage Page);
bool CodePageAvailable(TCodePage Page);

// Text in the code page. A character the page lacks becomes one "?" (also
// a character outside the Basic Multilingual Plane) and makes *Ok false;
// *Ok is true when every character has its byte.
QByteArray EncodeCodePage(const QString &Text, TCodePage Page, bool *Ok = nullptr);
// Bytes of the code page as text; every byte gives one character.
QString DecodeCodePage(const QByteArray &Bytes, TCodePage Page);

// A text file that may come from a Windows machine: valid UTF-8 (a byte
// order mark dropped) is read as UTF-8, anything else as windows-1251.
QString DecodeTextFile(const QByteArray &Bytes);
