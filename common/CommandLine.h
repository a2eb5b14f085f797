#pragma once
// The command line both programs take:
//   --help, --version      print and end, without starting a window;
//   --lang <language>      the interface language for this run (not saved),
//                          one of those the program has texts for;
//   --driver <library>     the driver component to load for this run.
// Anything else is refused with a message on stderr.

#include <QString>
#include <QStringList>

#include <optional>

struct TCommandLine
{
    QString Language;      // "RU", "EN", or empty when not given
    QString DriverLibrary; // as given, or empty
};

// Parses argv before the program's application object exists. Languages
// lists the program's interface languages in lower case ("ru" for the
// source texts, then one per catalogue); --help offers these and --lang
// takes no other. Returns the exit code when the program must end at once
// (help or version printed: 0; a bad option: 2), else nothing and fills
// Result. A --driver that names no existing library counts as a bad
// option; a good one becomes the component of this run
// (TarvoComponent::SetCommandLineLibrary).
std::optional<int> ParseCommandLine(int &argc, char **argv, const QString &Program, const QString &Description,
                                    const QStringList &Languages, TCommandLine &Result);
