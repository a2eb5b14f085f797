/*
 * Builds a registration number (РНМ) from three digit-only fields. The generate button is a local
 * computation through GenerateRNM, with no driver call. The other button reads the serial number
 * from the device into its field. The serial edit is both a user input and the read's target, so
 * generating after reading uses the device's number.
 */
#include "fmuRNM.h"

#include "CommandButtons.h"
#include "PageHelpers.h"
#include "common/untRNM.h"
#include "driver/untDriver.h"
#include "untControls.h"

#include <QGridLayout>
#include <QLineEdit>

TfmRNM::TfmRNM(QWidget *parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmRNM"));
    setWindowTitle(QStringLiteral("РНМ"));

    auto *grid = new QGridLayout(this);
    auto newNumberEdit = [this](const char *name, int maxLength) {
        QLineEdit *edit = NewEdit(this, name);
        edit->setMaxLength(maxLength);
        // Each edit is at least as wide as 22 zeros, whatever its maximum length.
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QString(22, QLatin1Char('0'))));
        SetNumberKeyPress(edit);
        return edit;
    };
    edtNumber = newNumberEdit("edtNumber", 10);
    AddRow(grid, 0, "lblNumber", QStringLiteral("Номер ККТ (макс. 10 симв.):"), edtNumber);
    edtINN = newNumberEdit("edtINN", 12);
    AddRow(grid, 1, "lblINN", QStringLiteral("ИНН (макс. 12 симв.):"), edtINN);
    edtSerial = newNumberEdit("edtSerial", 20);
    AddRow(grid, 2, "lblSerial", QStringLiteral("Зав. Номер ККТ (макс 20 симв.):"), edtSerial);
    edtRNM = NewEdit(this, "edtRNM", QString(), true);
    AddRow(grid, 3, "lblRNM", QStringLiteral("РНМ:"), edtRNM);

    // The buttons stand beside the serial number and the result.
    static const TCommandButton<TfmRNM> buttons[] = {
        {"btnGetSerial", "Запросить зав. номер", "ReadSerialNumber", &TfmRNM::btnGetSerialClick},
        {"btnOpenDrawer", "Сгенерировать РНМ", nullptr, &TfmRNM::btnOpenDrawerClick},
    };
    // The result edit has no input restriction and no maximum length, unlike the three inputs.
    AddCommandButtons(this, grid, buttons, 1, 2, 2);
    // The fields keep their width; the space left over stays empty.
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(4, 1);
}

void TfmRNM::btnOpenDrawerClick()
{
    // A computation only: no driver call.
    edtRNM->setText(GenerateRNM(edtNumber->text(), edtINN->text(), edtSerial->text()));
}

void TfmRNM::btnGetSerialClick()
{
    RunCommand([this] {
        TDriver &driver = Driver();
        // Check comes before the read, so a failed request leaves the serial field unchanged.
        Check(driver.ReadSerialNumber());
        edtSerial->setText(driver.SerialNumber());
    });
}
