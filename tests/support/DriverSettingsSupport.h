#pragma once
// The driver's own settings file (organisation "QV", application "Tarvo")
// made unsafe, for the tests of its readers: they must screen it before
// QSettings reads it (driver/TarvoSettings.h).

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QString>

// The driver's settings file in the user's config folder.
inline QString DriverSettingsPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/QV/Tarvo.conf");
}

// Writes the driver's settings file: `content` (sound values a reader would
// use) and after it a value QSettings would build as a stored Qt value (an
// integer here; the screen refuses every such value, since the bytes could
// as well name a type whose reading crashes or exhausts the program).
// Returns the bytes written, or nothing on failure.
inline QByteArray WriteUnsafeDriverSettings(const QByteArray &content)
{
    const QByteArray unsafe = content + "Unsafe=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x1)\n";
    const QString path = DriverSettingsPath();
    QFile file(path);
    if (!QDir().mkpath(QFileInfo(path).path()) || !file.open(QIODevice::WriteOnly) || file.write(unsafe) < 0)
        return QByteArray();
    return unsafe;
}

// The unsafe file was moved aside whole, and no settings file is left.
inline bool DriverSettingsMovedAside(const QByteArray &written)
{
    QFile aside(DriverSettingsPath() + QStringLiteral(".damaged"));
    return !QFile::exists(DriverSettingsPath()) && aside.open(QIODevice::ReadOnly) && aside.readAll() == written;
}
