/*
 * Builds a page with one spin box for the drawer number (up to 255) and one command button. The
 * button's handler copies the spin box value into the driver and then asks the driver to open that
 * drawer, all inside RunCommand.
 */
#include "fmuCashDrawer.h"

#include "CommandButtons.h"
#include "driver/untDriver.h"
#include "untControls.h"

#include <QGridLayout>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
constexpr int MaxDrawerNumber = 255;
}

TfmCashDrawer::TfmCashDrawer(QWidget *parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmCashDrawer"));
    setWindowTitle(QStringLiteral("Денежный ящик"));

    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    seDrawer = NewSpinBox(this, "seDrawer", MaxDrawerNumber);
    AddRow(grid, 0, "lblDrawer", QStringLiteral("Номер денежного ящика:"), seDrawer);
    static const TCommandButton<TfmCashDrawer> buttons[] = {
        {"btnOpenDrawer", "Открыть денежный ящик", "OpenDrawer", &TfmCashDrawer::btnOpenDrawerClick},
    };
    AddCommandButtons(this, grid, buttons, 1, 1, 1);
    grid->setColumnStretch(2, 1);
    layout->addStretch(1);
}

void TfmCashDrawer::btnOpenDrawerClick()
{
    RunCommand([this] {
        // OpenDrawer takes no argument, so the number must be loaded into the driver first.
        // Reversing these two lines would open whatever drawer number the driver held before.
        Driver().setDrawerNumber(seDrawer->value());
        Driver().OpenDrawer();
    });
}
