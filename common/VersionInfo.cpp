/*
 * Formats the compiled-in version and gives the executable's path and folder; both of these are
 * empty before a QCoreApplication exists.
 */
#include "VersionInfo.h"

#include <QCoreApplication>
#include <QStringList>

#ifndef KELVAR_VERSION
#define KELVAR_VERSION ""
#endif

QString FormatModuleVersion(const QString &version)
{
    // Example: "1.4.2.70000" gives 1, 4 and 70000 & 0xFFFF = 4464, so "1.4.4464"; the third part
    // is never shown.
    const QStringList parts = version.split(QLatin1Char('.'));
    const auto part = [&parts](int i) {
        return i < parts.size() ? parts[i].toInt() : 0; // unreadable parts give 0
    };
    // The build number is held in 16 bits in a file version.
    return QStringLiteral("%1.%2.%3").arg(part(0)).arg(part(1)).arg(part(3) & 0xFFFF);
}

QString GetModuleVersion() { return FormatModuleVersion(QStringLiteral(KELVAR_VERSION)); }

QString GetModFileName() { return QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString(); }

QString GetModulePath()
{
    if (!QCoreApplication::instance())
        return QString();
    QString path = QCoreApplication::applicationDirPath();
    // A slash is added only when missing, so callers can append a file name directly.
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}
