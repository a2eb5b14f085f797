/*
 * Switches Qt's default locale and Qt's own translations between Russian and English, and formats
 * dates in the chosen locale's short format. Translators loaded for one language are kept in a
 * static list. The next ApplyInterfaceLanguage call can then remove them from the application
 * before installing others.
 */
#include "InterfaceLanguage.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>
#include <vector>

namespace {

// Qt's modules whose texts the programs show: the widgets and dialogs of
// qtbase, the serial port's error texts.
const char *const kQtCatalogues[] = {"qtbase", "qtserialport"};

std::vector<std::unique_ptr<QTranslator>> &installedTranslators()
{
    // Owns the translators, while the application holds only raw pointers to them. Each one is
    // therefore removed from the application before being destroyed here.
    static std::vector<std::unique_ptr<QTranslator>> translators;
    return translators;
}

void removeTranslators()
{
    for (const auto &translator : installedTranslators())
        QCoreApplication::removeTranslator(translator.get());
    installedTranslators().clear();
}

bool installTranslators(const QLocale &locale)
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    bool all = true;
    for (const char *catalogue : kQtCatalogues) {
        auto translator = std::make_unique<QTranslator>();
        // A catalogue missing from Qt's translations folder is skipped and makes the result false.
        // The other catalogues still install.
        if (!translator->load(locale, QLatin1String(catalogue), QStringLiteral("_"), folder)) {
            all = false;
            continue;
        }
        QCoreApplication::installTranslator(translator.get());
        installedTranslators().push_back(std::move(translator));
    }
    return all;
}

} // namespace

QLocale InterfaceLocale(TInterfaceLanguage Language)
{
    QLocale locale = Language == TInterfaceLanguage::English ? QLocale(QLocale::English, QLocale::UnitedKingdom)
                                                             : QLocale(QLocale::Russian, QLocale::Russia);
    // Numbers without thousands separators: an amount shown reads back into
    // a field, whose conversion refuses them.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

bool ApplyInterfaceLanguage(TInterfaceLanguage Language)
{
    QLocale::setDefault(InterfaceLocale(Language));
    // The old translators go even when the new language needs none, so switching to English drops
    // Qt's Russian texts.
    removeTranslators();
    // Qt's own texts are written in English: English needs no translation.
    return Language == TInterfaceLanguage::English || installTranslators(InterfaceLocale(Language));
}

QString InterfaceDateFormat()
{
    const QString format = QLocale().dateFormat(QLocale::ShortFormat);
    // A short format that spells the month is replaced by the fixed digits form. Otherwise the
    // locale's own pattern is used, such as dd/MM/yyyy.
    return format.contains(QLatin1String("MMM")) ? QStringLiteral("dd.MM.yyyy") : format;
}

QString InterfaceDateText(const QDate &Date) { return Date.toString(InterfaceDateFormat()); }

QString InterfaceDateTimeText(const QDateTime &DateTime)
{
    return DateTime.toString(InterfaceDateFormat() + QStringLiteral(" HH:mm"));
}

QString InterfaceDateTimeSecsText(const QDateTime &DateTime)
{
    return DateTime.toString(InterfaceDateFormat() + QStringLiteral(" HH:mm:ss"));
}
