#pragma once
// The command line both programs take:
//   --help, --version      print and end, without starting a window;
//   --lang ru|en           the interface language for this run (not saved);
//   --driver <library>     the driver component to load for this run.
// Anything else is refused with a message on stderr.

#include <QString>

#include <optional>

struct TCommandLine
{
    QString Language;      // "RU", "EN", or empty when not given
    QString DriverLibrary; // as given, or empty
};

// Parses argv before the program's application object exists. Returns the
// exit code when the program must end at once (help or version printed:
// 0; a bad option: 2), else nothing and fills Result. A --driver that names
// no existing library counts as a bad option; a good one becomes the
// component of this run (TarvoComponent::SetCommandLineLibrary).
std::optional<int> ParseCommandLine(int &argc, char **argv, const QString &Program, const QString &Description,
                                    TCommandLine &Result);
