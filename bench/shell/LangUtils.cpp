/*
 * Keeps the test bench's interface language and switches gettext to it. GetLanguage reads the
 * setting from an INI file in the per-user folder once and keeps it; SetRunLanguage can replace
 * the kept value, and ResetKeptLanguage drops it. SetLanguage only writes the file, so a change
 * shows at the next start. ActivateLanguage binds the text domain to a locale folder once, then
 * sets LC_MESSAGES, LANGUAGE and form translation from the kept language.
 */
#include "LangUtils.h"

#include "driver/TarvoError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <clocale>
#include <cstring>
#include <libintl.h>
#include <optional>

namespace {

const char *const LangRussian = "RU";
const char *const LangEnglish = "EN";

// Empty until the first GetLanguage or SetRunLanguage; from then on it is the language of the
// whole run.
std::optional<QString> &keptLanguage()
{
    static std::optional<QString> lang;
    return lang;
}

// Empty until bindDomain has run once; findLocaleFolder always returns an absolute path, so it is
// never empty afterwards.
QString &boundFolder()
{
    static QString folder;
    return folder;
}

QString readLanguage()
{
    const QString file = GetLanguageParamsFileName();
    if (!QFileInfo::exists(file))
        return QLatin1String(LangRussian);
    QSettings ini(file, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError)
        return QLatin1String(LangRussian);
    const QString value = ini.value(QStringLiteral("Locale/Lang")).toString();
    // The compare is case-sensitive: "EN" gives English, but "en", "English" or an empty key gives
    // "RU".
    return value == QLatin1String(LangEnglish) ? value : QLatin1String(LangRussian);
}

QString findLocaleFolder()
{
    const QStringList candidates{
        QDir::current().absoluteFilePath(QStringLiteral("locale")),
        QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("locale")),
#ifdef KELVAR_LOCALE_RELDIR
        // An installed program: <prefix>/share/locale.
        QDir::cleanPath(
            QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral(KELVAR_LOCALE_RELDIR))),
#endif
    };
    // A folder counts when it holds this program's catalogue: a working
    // folder may well have a "locale" folder of something else.
    const QString catalogue = QStringLiteral("en/LC_MESSAGES/%1.mo").arg(QLatin1String(KelvarTextDomain));
    // First pass: a folder counts only if it holds the English catalogue. If the working folder
    // has a "locale" folder without it and the program folder has it, the program folder wins.
    for (const QString &dir : candidates)
        if (QFileInfo::exists(QDir(dir).filePath(catalogue)))
            return dir;
    // Second pass, when no folder has the catalogue: the first folder that exists.
    for (const QString &dir : candidates)
        if (QFileInfo(dir).isDir())
            return dir;
    // When none exists, the working folder's "locale" is returned anyway, and gettext finds no
    // catalogue there.
    return candidates.first();
}

void bindDomain()
{
    if (!boundFolder().isEmpty())
        return;
    boundFolder() = findLocaleFolder();
    bindtextdomain(KelvarTextDomain, QFile::encodeName(boundFolder()).constData());
    // _() decodes UTF-8 whatever the locale's character set is.
    bind_textdomain_codeset(KelvarTextDomain, "UTF-8");
}

bool isPlainCLocale(const char *name)
{
    // A null name, which setlocale returns when it cannot report a locale, is treated as the plain
    // locale.
    return !name || std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0;
}

} // namespace

QString GetUserTalvekPath()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // When Qt reports no data location, the home folder is used as the base.
    if (base.isEmpty())
        base = QDir::homePath();
    const QString path = QDir(base).filePath(QStringLiteral("TALVEK/Tarvo"));
    // Both folder levels are created on every call, so a later write into the folder finds it in
    // place.
    QDir().mkpath(path);
    return path;
}

QString GetLanguageParamsFileName() { return QDir(GetUserTalvekPath()).filePath(QStringLiteral("locale.ini")); }

QString GetLanguage()
{
    if (!keptLanguage())
        keptLanguage() = readLanguage();
    return *keptLanguage();
}

void SetLanguage(const QString &lang)
{
    const QString file = GetLanguageParamsFileName();
    QSettings ini(file, QSettings::IniFormat);
    ini.setValue(QStringLiteral("Locale/Lang"), lang);
    ini.sync();
    // Only an access error raises. Syncing first makes the write happen before the status is
    // checked.
    if (ini.status() == QSettings::AccessError)
        throw EDriverError(QStringLiteral("Unable to write to %1").arg(QDir::toNativeSeparators(file)));
}

void ActivateLanguage()
{
    bindDomain();
    const bool english = GetLanguage() == QLatin1String(LangEnglish);
    // LC_MESSAGES is moved only for English and only from "C" or "POSIX"; a locale the user has
    // already chosen stays as it is.
    if (english && isPlainCLocale(std::setlocale(LC_MESSAGES, nullptr))) {
        // If "C.UTF-8" is not available, "en_US.UTF-8" is tried. If both fail, the locale stays
        // plain.
        if (!std::setlocale(LC_MESSAGES, "C.UTF-8"))
            std::setlocale(LC_MESSAGES, "en_US.UTF-8");
    }
    qputenv("LANGUAGE", english ? "en" : "ru");
    // Making the domain the default again also tells gettext that the
    // language may have changed, so no cached translation is reused.
    textdomain(KelvarTextDomain);
    SetFormTranslation(english);
}

void SetRunLanguage(const QString &lang)
{
    // The value is normalised the same way as the file's value: anything but "EN" becomes "RU".
    // The file is not touched.
    keptLanguage() =
        lang == QLatin1String(LangEnglish) ? QString::fromLatin1(LangEnglish) : QString::fromLatin1(LangRussian);
}

void ResetKeptLanguage() { keptLanguage().reset(); }
