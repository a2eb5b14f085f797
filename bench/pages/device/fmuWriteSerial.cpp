/*
 * A page that writes three device settings: the factory number, the decimal point position and the
 * service-centre password. The constructor lays each one out as a grid row with its button in
 * column 2. The buttons are connected by hand, not through a command table. Each handler runs
 * inside RunCommand, sets the needed driver properties, and then calls the matching driver
 * command, which takes no arguments. The setters must come before the command.
 */
#include "fmuWriteSerial.h"

#include "common/untUtil.h"
#include "driver/untDriver.h"
#include "untControls.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfmWriteSerial::TfmWriteSerial(QWidget *parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmWriteSerial"));
    setWindowTitle(QStringLiteral("Программирование"));

    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    layout->addLayout(grid);

    edtSerialNumber = NewEdit(this, "edtSerialNumber", QStringLiteral("0"));
    AddRow(grid, 0, "lblSerialNumber", QStringLiteral("Зав. номер:"), edtSerialNumber);
    QPushButton *btnWriteSerial = NewButton(this, "btnWriteSerial", QStringLiteral("Записать"));
    // The tooltip names the driver method that the button calls.
    btnWriteSerial->setToolTip(QStringLiteral("SetSerialNumber"));
    grid->addWidget(btnWriteSerial, 0, 2);

    cbPointPosition = NewControl<QComboBox>(this, "cbPointPosition");
    // Only two choices exist. The handler turns "2" into true and "0" into false.
    cbPointPosition->addItems({QStringLiteral("0"), QStringLiteral("2")});
    AddRow(grid, 1, "lblPointPosition", QStringLiteral("Количество знаков:"), cbPointPosition);
    QPushButton *btnSetPointPosition =
        NewButton(this, "btnSetPointPosition", QStringLiteral("Установить положение точки"));
    btnSetPointPosition->setToolTip(QStringLiteral("SetPointPosition"));
    grid->addWidget(btnSetPointPosition, 1, 2);

    edtSCPassword = NewEdit(this, "edtSCPassword", QStringLiteral("0"));
    AddRow(grid, 2, "lblSCPassword", QStringLiteral("Пароль ЦТО:"), edtSCPassword);
    edtNewSCPassword = NewEdit(this, "edtNewSCPassword", QStringLiteral("0"));
    AddRow(grid, 3, "lblNewSCPassword", QStringLiteral("Новый пароль ЦТО:"), edtNewSCPassword);
    QPushButton *btnSetSCPassword = NewButton(this, "btnSetSCPassword", QStringLiteral("Установить пароль ЦТО"));
    btnSetSCPassword->setToolTip(QStringLiteral("SetSCPassword"));
    grid->addWidget(btnSetSCPassword, 3, 2);
    QLabel *lblSCPasswordNote =
        NewLabel(this, "lblSCPasswordNote", QStringLiteral("Установка нового пароля ЦТО длиной до 8 символов"));
    // The note spans columns 1 and 2 of row 4, under the new-password row.
    grid->addWidget(lblSCPasswordNote, 4, 1, 1, 2);
    grid->setColumnStretch(1, 1);
    layout->addStretch(1);

    connect(btnWriteSerial, &QPushButton::clicked, this, &TfmWriteSerial::btnWriteSerialClick);
    connect(btnSetPointPosition, &QPushButton::clicked, this, &TfmWriteSerial::btnSetPointPositionClick);
    connect(btnSetSCPassword, &QPushButton::clicked, this, &TfmWriteSerial::btnSetSCPasswordClick);
}

void TfmWriteSerial::btnWriteSerialClick()
{
    RunCommand([this] {
        // The number is passed as text; the driver does any conversion.
        Driver().setSerialNumber(edtSerialNumber->text());
        Driver().SetSerialNumber();
    });
}

void TfmWriteSerial::btnSetPointPositionClick()
{
    RunCommand([this] {
        // The comparison is made on the item's text, so it depends on the item strings added in
        // the constructor.
        Driver().setPointPosition(cbPointPosition->currentText() == QLatin1String("2"));
        Driver().SetPointPosition();
    });
}

// Both texts are converted before the driver is touched.
void TfmWriteSerial::btnSetSCPasswordClick()
{
    RunCommand([this] {
        const int password = StrToInt(edtSCPassword->text());
        const int newPassword = StrToInt(edtNewSCPassword->text());
        // The old and new passwords both have to be on the driver before SetSCPassword reads them.
        Driver().setSCPassword(password);
        Driver().setNewSCPassword(newPassword);
        Driver().SetSCPassword();
    });
}
