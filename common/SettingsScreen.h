#pragma once
// A look at a settings INI file before QSettings reads it.
//
// QSettings turns a value written as "@Variant(...)" or "@DateTime(...)"
// into whatever Qt type the bytes inside name, by QDataStream: a damaged or
// crafted file can make it allocate without limit or crash the program
// while the file is read, before any value is asked for. The programs never
// write "@Variant"; "@DateTime" holds a date and time (a saved date edit).
// A file is safe when no value (or list element) would be read as a
// "@Variant", and every "@DateTime" holds just a date and time (local, UTC
// or with an offset). The values are found as QSettings finds them: the
// file is cut into key lines as QSettings' INI reader cuts it, and each
// line's value is unescaped by QSettings itself, from a copy in which every
// "@" (written plainly or as an escape) is masked and every line has a key
// of its own (a repeated or empty key still has its value built).

#include <QString>

bool SettingsFileIsSafe(const QString &path, QString *why = nullptr);

// Moves an unsafe settings file aside (to path + ".damaged", replacing an
// older one), so the program starts as if there were none and writes a
// sound file again. Returns false when the file was unsafe.
bool ScreenSettingsFile(const QString &path);

// Screens the INI files a QSettings key of this organisation and application
// reads on Linux and other XDG desktops (the application's file and the
// organisation's file in the user's config folder) with ScreenSettingsFile,
// before the key is made: QSettings reads them as soon as it is. Elsewhere
// (the Windows registry) there is no file to screen. Returns the
// organisation, so a key can be made from it in a constructor's initialiser.
QString ScreenUserSettings(const QString &organization, const QString &application);
