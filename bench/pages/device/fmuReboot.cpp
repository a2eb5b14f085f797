/*
 * Shows one button that sends the device a reboot command through the driver, with no question
 * asked first.
 */
#include "fmuReboot.h"

#include "CommandButtons.h"
#include "driver/untDriver.h"

#include <QGridLayout>
#include <QVBoxLayout>

TfmReboot::TfmReboot(QWidget *parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmReboot"));
    setWindowTitle(QStringLiteral("Перезагрузка"));

    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    static const TCommandButton<TfmReboot> buttons[] = {
        {"btnReboot", "Перезагрузить ККТ", "RebootKKT", &TfmReboot::btnRebootClick},
    };
    AddCommandButtons(this, grid, buttons);
    grid->setColumnStretch(1, 1);
    layout->addStretch(1);
}

void TfmReboot::btnRebootClick()
{
    // The driver's result is not passed to Check here.
    RunCommand([] { Driver().RebootKKT(); });
}
