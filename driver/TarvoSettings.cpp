/*
 * Returns the QSettings for application "Tarvo", with the organisation name passed through
 * ScreenUserSettings, which screens "QV" first.
 */
#include "TarvoSettings.h"

#include "common/SettingsScreen.h"

QSettings TarvoDriverSettings()
{
    const QString application = QStringLiteral("Tarvo");
    return QSettings(ScreenUserSettings(QStringLiteral("QV"), application), application);
}
