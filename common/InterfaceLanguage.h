#pragma once
// Qt's share of the interface language: the default locale, which writes and
// reads numbers and dates (and so the date edits, the calendar and every
// QLocale() of the programs), and Qt's own texts (standard buttons, file
// dialogs, the edit fields' context menu, the calendar), taken from Qt's
// translations ("qtbase_ru.qm"... in QLibraryInfo::TranslationsPath).
//
// Russian: QLocale(Russian, Russia), dates "13.12.2026", amounts "1234,50",
// and Qt's Russian translations. English: QLocale(English, UnitedKingdom),
// dates "13/12/2026" (day first and four-digit years as in Russian, times in
// 24 hours), amounts "1234.50", and Qt's texts as written. Numbers are
// written without thousands separators in both.

#include <QLocale>

enum class TInterfaceLanguage { Russian, English };

QLocale InterfaceLocale(TInterfaceLanguage Language);

// Makes InterfaceLocale the default locale and installs Qt's translations of
// the language in place of those an earlier call installed. Needs the
// application object; call it before the first window is made, whose
// controls take the locale when they are created. Returns false when a
// translation Russian needs is not installed (Qt's texts then stay English).
bool ApplyInterfaceLanguage(TInterfaceLanguage Language);

// The interface's date format: the default locale's short date
// ("dd.MM.yyyy" in Russian, "dd/MM/yyyy" in English). A locale whose short
// date spells the month (the plain "C" locale's "d MMM yyyy") gives
// "dd.MM.yyyy", so dates stay in digits as the device's documents write them.
QString InterfaceDateFormat();
// A date, a date with hours and minutes, a date with the time to the second,
// written in that format ("13.12.2026", "13.12.2026 10:05", "13.12.2026
// 10:05:00").
QString InterfaceDateText(const QDate &Date);
QString InterfaceDateTimeText(const QDateTime &DateTime);
QString InterfaceDateTimeSecsText(const QDateTime &DateTime);
