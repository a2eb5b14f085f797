/*
 * Shows whether the driver can find a device. One button runs the search as a page command: the
 * memo is cleared, then it gets either a not-found line or the found port and speed. The search
 * and the port and speed it settles on belong to the driver; the page reads ComNumber and BaudRate
 * only after a zero result.
 */
#include "fmuFindDevice.h"

#include "common/ComPort.h"
#include "common/Gettext.h"
#include "driver/untDriver.h"
#include "untControls.h"

#include <QGridLayout>
#include <QPlainTextEdit>
#include <QPushButton>

TfmFindDevice::TfmFindDevice(QWidget *parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmFindDevice"));
    setWindowTitle(QStringLiteral("Поиск устройства"));

    auto *grid = new QGridLayout(this);
    Memo = NewControl<QPlainTextEdit>(this, "Memo");
    Memo->setReadOnly(true);
    grid->addWidget(Memo, 0, 0, 2, 1);
    QPushButton *btnFind = NewButton(this, "btnFind", QStringLiteral("Поиск"));
    grid->addWidget(btnFind, 0, 1);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(0, 1);
    connect(btnFind, &QPushButton::clicked, this, &TfmFindDevice::btnFindClick);
}

void TfmFindDevice::btnFindClick()
{
    RunCommand([this] {
        Memo->clear();
        TDriver &driver = Driver();
        // A nonzero FindDevice result counts as not found, and the port and speed lines are then
        // skipped.
        if (driver.FindDevice() != 0) {
            Memo->appendPlainText(_("Устройство не найдено."));
            return;
        }
        Memo->appendPlainText(_("Устройство найдено."));
        // The translated format is turned into UTF-8 for asprintf; the port is printed after
        // "COM", and the speed is the driver's BaudRate value passed through IntToBaudRate.
        Memo->appendPlainText(QString::asprintf(_("Порт: COM%d, Скорость: %d").toUtf8().constData(), driver.ComNumber(),
                                                IntToBaudRate(driver.BaudRate())));
    });
}
