/*
 * Page of the INN and the registration number. FormShow locks both fields unless the run is a
 * first registration or an FN replacement, and for a re-registration fills them from the device's
 * table. Next checks the INN, requires an RNM and checks it against the INN and the device's
 * serial number. It then stores both in the registration record and moves to the work-mode page.
 */
#include "fmuINN.h"

#include "DisconnectGuard.h"
#include "RegistrationControls.h"
#include "WizardControls.h"
#include "common/FormControls.h"
#include "common/Questions.h"
#include "driver/TarvoError.h"
#include "fmuWorkMode.h"
#include "untController.h"
#include "untWizardDriver.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

using namespace FormControls;

TfmINN::TfmINN(QWidget *parent) : TParamPage(parent)
{
    setObjectName(QStringLiteral("fmINN"));
    setWindowTitle(QStringLiteral("Введите ИНН и РНМ ККТ"));

    edtINN = NewEdit(this, "edtINN");
    SetDigitsOnly(edtINN, 12);
    edtRNM = NewEdit(this, "edtRNM");
    SetDigitsOnly(edtRNM, 20);
    for (QLineEdit *edit : {edtINN, edtRNM})
        edit->setMinimumWidth(240);
    lblInfo = NewLabel(this, "lblInfo",
                       QStringLiteral("Внимание! Менять ИНН и РНМ при перерегистрации без замены ФН нельзя!"));
    lblInfo->setWordWrap(true);
    lblInfo->setStyleSheet(QStringLiteral("color: #c00000;"));
    lblInfo->hide();

    auto *grid = new QGridLayout;
    AddRow(grid, 0, "lblINN", QStringLiteral("ИНН:"), edtINN);
    AddRow(grid, 1, "lblRNM", QStringLiteral("РНМ:"), edtRNM);
    grid->setColumnStretch(2, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 30, 40, 20);
    layout->addLayout(grid);
    layout->addSpacing(12);
    layout->addWidget(lblInfo);
    layout->addStretch(1);
}

void TfmINN::FormShow()
{
    TDisconnectGuard disconnect;
    const TController &c = Controller();
    const TRegParams &p = c.RegParams;
    // Only a first registration or an FN replacement may change the values; any other
    // re-registration shows the warning and keeps the fields read-only.
    const bool editable = p.FirstTime || p.NewFN;
    lblInfo->setVisible(!editable);
    edtINN->setEnabled(editable);
    edtRNM->setEnabled(editable);
    // Cleared first so that a first registration, which reads nothing from the device, never shows
    // text left from an earlier showing.
    edtINN->clear();
    edtRNM->clear();
    // The limit of the user's kind, set before the device's INN goes in and
    // widened to it, so the device's INN shows whole (a limit set after the
    // text would cut it).
    const int limit = c.Yur ? 10 : 12;
    edtINN->setMaxLength(limit);
    if (!p.FirstTime) {
        const QString inn = ReadTableStr(18, 1, 2).trimmed();
        // Example: a legal entity (limit 10) whose device holds a 12-digit INN gets a limit of 12,
        // so all 12 digits show.
        edtINN->setMaxLength(std::max(limit, int(inn.size())));
        edtINN->setText(inn);
        edtRNM->setText(ReadTableStr(18, 1, 3).trimmed());
    }
    if (editable) {
        edtINN->setFocus();
        edtINN->setCursorPosition(0);
    }
}

void TfmINN::Next()
{
    TDisconnectGuard disconnect;
    const QString inn = edtINN->text().trimmed();
    const QString rnm = edtRNM->text().trimmed();
    if (!IsINNValid(edtINN->text()))
        throw EDriverError(QStringLiteral("Введен некорректный ИНН!"));
    if (rnm.isEmpty())
        throw EDriverError(QStringLiteral("Введите РНМ!"));
    // The serial number must be fresh in the driver before the RNM check, which uses it together
    // with the INN.
    Check(Driver().ReadSerialNumber());
    if (!IsRNMValid(rnm, inn, Driver().SerialNumber().trimmed()) &&
        !AskOkCancel(this, QStringLiteral("Внимание!"),
                     QStringLiteral("Введен некорректный РНМ для данной ККТ\r\nВсе равно продолжить?"), true))
        StayOnPage();
    // The record changes only after every check has passed, so a rejected page leaves the earlier
    // INN and RNM in place.
    TRegParams &p = Controller().RegParams;
    p.INN = inn;
    p.RNM = rnm;
    Controller().SetNextPage<TfmWorkMode>();
}
