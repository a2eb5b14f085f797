#include "CommandLine.h"

#include "driver/TarvoComponent.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

namespace {

void printTo(FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

// Qt's own options, which the window system part of the application takes
// out later (with one or two leading dashes); true when a value follows.
struct TQtOption
{
    const char *name;
    bool hasValue;
};
const TQtOption kQtOptions[] = {
    {"platform", true},        {"platformpluginpath", true},
    {"platformtheme", true},   {"plugin", true},
    {"qwindowgeometry", true}, {"qwindowicon", true},
    {"qwindowtitle", true},    {"display", true},
    {"geometry", true},        {"style", true},
    {"stylesheet", true},      {"session", true},
    {"title", true},           {"name", true},
    {"visual", true},          {"reverse", false},
    {"widgetcount", false},    {"nograb", false},
    {"dograb", false},         {"sync", false},
};

const TQtOption *qtOption(const QString &arg)
{
    if (!arg.startsWith(QLatin1Char('-')))
        return nullptr;
    const QString name = arg.mid(arg.startsWith(QLatin1String("--")) ? 2 : 1);
    for (const TQtOption &option : kQtOptions)
        if (name == QLatin1String(option.name))
            return &option;
    return nullptr;
}

// The arguments without Qt's own options, for this program's parser.
QStringList ownArguments(const QStringList &all)
{
    QStringList own;
    for (int i = 0; i < all.size(); ++i) {
        if (i > 0) {
            if (const TQtOption *option = qtOption(all[i])) {
                i += option->hasValue ? 1 : 0;
                continue;
            }
        }
        own << all[i];
    }
    return own;
}

int refuse(const QString &program, const QString &message)
{
    printTo(stderr, QStringLiteral("%1: %2\nTry '%1 --help'.\n").arg(program, message));
    return 2;
}

// "ru", "ru or en", "ru, en or de": the languages as the help and the
// refusal name them.
QString languageList(const QStringList &languages)
{
    if (languages.size() < 2)
        return languages.join(QString());
    return QStringLiteral("%1 or %2")
        .arg(languages.mid(0, languages.size() - 1).join(QStringLiteral(", ")), languages.last());
}

} // namespace

std::optional<int> ParseCommandLine(int &argc, char **argv, const QString &Program, const QString &Description,
                                    const QStringList &Languages, TCommandLine &Result)
{
    // A plain core application for the parse: no display is needed for
    // --help and --version. It is gone before the program makes its own.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(Program);
    QCoreApplication::setApplicationVersion(QStringLiteral(KELVAR_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(Description);
    // Our own help option: the standard one also offers --help-all, whose
    // text (Qt's window system options) only the parser's exit path prints.
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Displays this help."));
    parser.addOption(help);
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption lang(QStringLiteral("lang"),
                                  QStringLiteral("Interface language for this run: %1.").arg(languageList(Languages)),
                                  Languages.join(QLatin1Char('|')));
    const QCommandLineOption driver(
        QStringLiteral("driver"),
        QStringLiteral("Driver component to load for this run (default: %1).").arg(TarvoComponent::DefaultLibrary()),
        QStringLiteral("library"));
    parser.addOption(lang);
    parser.addOption(driver);

    if (!parser.parse(ownArguments(QCoreApplication::arguments())))
        return refuse(Program, parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return refuse(Program, QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()));

    Result = TCommandLine();
    if (parser.isSet(lang)) {
        const QString value = parser.value(lang).toLower();
        if (!Languages.contains(value))
            return refuse(Program,
                          QStringLiteral("--lang takes %1, not '%2'").arg(languageList(Languages), parser.value(lang)));
        Result.Language = value.toUpper();
    }
    if (parser.isSet(driver)) {
        Result.DriverLibrary = parser.value(driver);
        TarvoComponent::SetCommandLineLibrary(Result.DriverLibrary);
        const QString path = TarvoComponent::ConfiguredLibrary();
        if (!QFileInfo(path).isFile()) {
            TarvoComponent::SetCommandLineLibrary(QString());
            return refuse(Program, QStringLiteral("no driver library at '%1'").arg(path));
        }
    }
    // Asked for help or the version: the options were good, end here.
    if (parser.isSet(help)) {
        printTo(stdout, parser.helpText());
        return 0;
    }
    if (parser.isSet(version)) {
        printTo(stdout, QStringLiteral("%1 %2\n").arg(Program, QCoreApplication::applicationVersion()));
        return 0;
    }
    return std::nullopt;
}
