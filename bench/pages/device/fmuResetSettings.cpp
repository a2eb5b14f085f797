/*
 * Offers three driver reset commands, summary reset, settings reset and EEPROM initialization,
 * each on a button that runs it at once with no confirmation.
 */
#include "fmuResetSettings.h"

#include "CommandButtons.h"
#include "driver/untDriver.h"
#include "untControls.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

TfmResetSettings::TfmResetSettings(QWidget *parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmResetSettings"));
    setWindowTitle(QStringLiteral("Обнуление"));

    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    static const TCommandButton<TfmResetSettings> buttons[] = {
        {"btnResetSummary", "Общее гашение", "ResetSummary", &TfmResetSettings::btnResetSummaryClick},
        {"btnResetSettings", "Технологическое обнуление", "ResetSettings", &TfmResetSettings::btnResetSettingsClick},
        {"btnInitEEPROM", "Инициализировать EEPROM", "InitEEPROM", &TfmResetSettings::btnInitEEPROMClick},
    };
    AddCommandButtons(this, grid, buttons);
    // The note sits in column 1 of row 2 of the button grid; the stretch on column 2 keeps the
    // buttons and the note packed to the left.
    grid->addWidget(NewLabel(this, "lblInitEEPROMNote", QStringLiteral("(для Белорусского ФР)")), 2, 1);
    grid->setColumnStretch(2, 1);
    layout->addStretch(1);
}

void TfmResetSettings::btnResetSummaryClick()
{
    // As with the other two commands, the call's result is not passed to Check here.
    RunCommand([] { Driver().ResetSummary(); });
}

void TfmResetSettings::btnResetSettingsClick()
{
    RunCommand([] { Driver().ResetSettings(); });
}

void TfmResetSettings::btnInitEEPROMClick()
{
    RunCommand([] { Driver().InitEEPROM(); });
}
