/*
 * The page where the link type and the system administrator's password are chosen. FormShow
 * preselects the serial port row and shows the driver's password. Next writes the typed password
 * into the driver as both the system administrator's and the current password, records whether the
 * link is serial, and sends the wizard to the serial search page or the TCP parameters page.
 */
#include "fmuSelectPortType.h"

#include "common/FormControls.h"
#include "common/untUtil.h"
#include "fmuSearchDevice.h"
#include "fmuTCPParams.h"
#include "untController.h"
#include "untWizardDriver.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using namespace FormControls;

TfmSelectPortType::TfmSelectPortType(QWidget *parent) : TParamPage(parent)
{
    setObjectName(QStringLiteral("fmSelectPortType"));
    setWindowTitle(QStringLiteral("Выберите тип подключения к ККТ"));

    listBox = NewControl<QListWidget>(this, "listBox");
    listBox->addItems({QStringLiteral("COM-порт"), QStringLiteral("TCP (Ethernet, WiFi, RNDIS)")});
    listBox->setMaximumHeight(90);
    listBox->setMinimumWidth(320);
    QFont font = listBox->font();
    // The list's font is 1.2 times its own size: a 9 pt font becomes 10.8 pt.
    font.setPointSizeF(font.pointSizeF() * 1.2);
    listBox->setFont(font);

    edtSysAdminPassword = NewEdit(this, "edtSysAdminPassword");
    // Only digits can be typed, so StrToInt reads a number; an empty field is also accepted.
    edtSysAdminPassword->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edtSysAdminPassword));
    edtSysAdminPassword->setMaximumWidth(120);

    // The list is centred; the password row starts at the list's left edge,
    // its field 10 pixels right of the label.
    auto *column = NewControl<QWidget>(this, "pnlCenter");
    auto *grid = new QGridLayout(column);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(16);
    grid->addWidget(listBox, 0, 0, 1, 3);
    lblSysAdminPassword = AddRow(grid, 1, "lblSysAdminPassword", QStringLiteral("Пароль системного администратора:"),
                                 edtSysAdminPassword);
    grid->setColumnStretch(2, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 30, 20, 20);
    layout->addWidget(column, 0, Qt::AlignHCenter);
    layout->addStretch(1);

    connect(listBox, &QListWidget::itemDoubleClicked, this, [] { Controller().Next(); });
}

void TfmSelectPortType::FormShow()
{
    listBox->setCurrentRow(0);
    listBox->setFocus();
    edtSysAdminPassword->setText(QString::number(Driver().SysAdminPassword()));
}

void TfmSelectPortType::mouseDoubleClickEvent(QMouseEvent *event)
{
    TParamPage::mouseDoubleClickEvent(event);
    Controller().Next();
}

void TfmSelectPortType::Next()
{
    TTarvo &driver = Driver();
    driver.setSysAdminPassword(StrToInt(edtSysAdminPassword->text()));
    // The current password is set to the system administrator's, so later commands are sent with
    // it.
    driver.setPassword(driver.SysAdminPassword());
    // Only row 0, when it is both current and selected, means a serial link; row 1, or row 0
    // deselected, leads to the TCP page.
    Controller().IsComConnection = listBox->currentRow() == 0 && listBox->currentItem()->isSelected();
    if (Controller().IsComConnection)
        Controller().SetNextPage<TfmSearchDevice>();
    else
        Controller().SetNextPage<TfmTCPParams>();
}
