#pragma once
// The test bench's interface language: Russian (the forms as designed) or
// English (through the gettext catalogue of the text domain "KelvarTst").
//
// The setting lives in "locale.ini" in GetUserTalvekPath(), section
// "Locale", key "Lang", "RU" or "EN". It is read once per process; a change
// takes effect at the next start.

#include "common/FormTranslate.h"
#include "common/Gettext.h"

#include <QString>

// The per-user folder of the driver's tools: the user's application-data
// folder (QStandardPaths::GenericDataLocation, e.g. ~/.local/share) plus
// "TALVEK/Tarvo"; both levels are created when missing. No trailing slash.
QString GetUserTalvekPath();
// GetUserTalvekPath() + "/locale.ini".
QString GetLanguageParamsFileName();

// "RU" or "EN": the setting, read on first use and then kept. A missing or
// unreadable file, or any other value, gives "RU".
QString GetLanguage();
// Writes the setting; the kept value is not changed, so the running program
// stays in its language. Raises EDriverError when the file cannot be written.
void SetLanguage(const QString &lang);
// The language of this run only ("RU" or "EN", from the command line): kept
// in place of the setting, which stays as it is.
void SetRunLanguage(const QString &lang);

// Binds the text domain (once) to the first of "./locale", "<program
// folder>/locale" and the installed "<prefix>/share/locale" that holds the
// English catalogue (else the first that exists), makes it the default domain and activates
// GetLanguage(): English switches form translation on and sets LANGUAGE=en
// (with LC_MESSAGES moved from "C" to "C.UTF-8", since glibc ignores
// LANGUAGE under the "C" locale); Russian sets LANGUAGE=ru, which has no
// catalogue, so every text stays as written.
void ActivateLanguage();

// Test hook: forgets the kept language, so the next GetLanguage() reads the
// file again (as a new process would).
void ResetKeptLanguage();
