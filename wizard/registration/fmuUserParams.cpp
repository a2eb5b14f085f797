/*
 * Page of the organisation, operator, settlement address and place, sender's e-mail and cashier's
 * INN. FormShow fills the first four from the registration record or, where a value is empty, from
 * the device's table, and the e-mail from the record only. Next validates the fields and writes
 * all six back to the record before moving to the INN page.
 */
#include "fmuUserParams.h"

#include "DisconnectGuard.h"
#include "RegistrationControls.h"
#include "common/FormControls.h"
#include "common/Questions.h"
#include "driver/TarvoError.h"
#include "fmuINN.h"
#include "untController.h"
#include "untWizardDriver.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace FormControls;

TfmUserParams::TfmUserParams(QWidget *parent) : TParamPage(parent)
{
    setObjectName(QStringLiteral("fmUserParams"));
    setWindowTitle(QStringLiteral("Настройки места установки ККТ"));

    edtUser = NewEdit(this, "edtUser");
    edtOperator = NewEdit(this, "edtOperator");
    edtAddress = NewEdit(this, "edtAddress");
    edtPaymentPlace = NewEdit(this, "edtPaymentPlace");
    edtPaymentPlace->setMaxLength(256);
    edtSenderEmail = NewEdit(this, "edtSenderEmail");
    edtSenderEmail->setMaxLength(64);
    edtCashierINN = NewEdit(this, "edtCashierINN");
    edtCashierINN->setMaxLength(64);

    auto *grid = new QGridLayout;
    AddRow(grid, 0, "lblUser", QStringLiteral("Наименование организации:"), edtUser);
    AddRow(grid, 1, "lblOperator", QStringLiteral("Имя оператора:"), edtOperator);
    AddRow(grid, 2, "lblAddress", QStringLiteral("Адрес расчетов:"), edtAddress);
    AddRow(grid, 3, "lblPaymentPlace", QStringLiteral("Место расчетов:"), edtPaymentPlace);
    AddRow(grid, 4, "lblSenderEmail", QStringLiteral("E-mail отправителя:"), edtSenderEmail);
    AddRow(grid, 5, "lblCashierINN", QStringLiteral("ИНН кассира*:"), edtCashierINN);
    grid->setColumnStretch(1, 1);
    QLabel *note =
        NewLabel(this, "lblCashierINNNote",
                 QStringLiteral("* Если нет необходимости передавать ИНН кассира, поле можно оставить пустым"));
    note->setWordWrap(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 20, 40, 20);
    layout->addLayout(grid);
    layout->addSpacing(12);
    layout->addWidget(note);
    layout->addStretch(1);
}

void TfmUserParams::FormShow()
{
    TDisconnectGuard disconnect;
    const TRegParams &p = Controller().RegParams;
    // The device is read only for fields the record leaves empty, so values typed earlier in the
    // run survive a return to this page.
    edtUser->setText(!p.User.isEmpty() ? p.User : ReadTableStr(18, 1, 7));
    edtOperator->setText(!p.Cashier.isEmpty() ? p.Cashier : ReadTableStr(18, 1, 8));
    edtAddress->setText(!p.Address.isEmpty() ? p.Address : ReadTableStr(18, 1, 9));
    edtPaymentPlace->setText(!p.PayPlace.isEmpty() ? p.PayPlace : ReadTableStrOrEmpty(18, 1, 14));
    // The e-mail comes from the record alone; SaveToKKT on the OFD page has already stored the one
    // typed there.
    edtSenderEmail->setText(p.SenderEmail);
}

void TfmUserParams::Next()
{
    const TRegParams &p = Controller().RegParams;
    // Example: with the address and the place both empty, noPlace is true, so neither is required
    // and the place question is skipped; a place with no address makes the address required.
    const bool noPlace = edtAddress->text().isEmpty() && edtPaymentPlace->text().isEmpty();
    RequireValue(edtUser, QStringLiteral("Наименование организации"));
    RequireValue(edtOperator, QStringLiteral("Имя оператора"));
    if (!noPlace)
        RequireValue(edtAddress, QStringLiteral("Адрес организации"));
    // The place question and the e-mail checks apply only for FFD values above 1.
    if (p.FFD > 1) {
        // Confirming lets the page go on with no place; cancelling raises the required-value
        // message for it.
        if (!noPlace && edtPaymentPlace->text().isEmpty() &&
            !AskOkCancel(this, QStringLiteral("Внимание"),
                         QStringLiteral("Не введено место расчета\r\nПродолжить?\r\n"), false))
            throw EDriverError(RequiredValueMessage(QStringLiteral("Место расчетов")));
        RequireValue(edtSenderEmail, QStringLiteral("E-mail отправителя"));
        if (!IsEmailValid(edtSenderEmail->text()))
            throw EDriverError(QStringLiteral("Введен некорректный E-mail отправителя"));
    }
    // An empty cashier INN is allowed; only typed text is validated.
    if (!edtCashierINN->text().isEmpty() && !IsINNValid(edtCashierINN->text()))
        throw EDriverError(QStringLiteral("Введен невалидный \"ИНН кассира\" !"));
    // The record is written only after every check has passed.
    TRegParams &r = Controller().RegParams;
    r.User = edtUser->text();
    r.Cashier = edtOperator->text();
    r.Address = edtAddress->text();
    r.PayPlace = edtPaymentPlace->text();
    r.SenderEmail = edtSenderEmail->text();
    r.CashierINN = edtCashierINN->text();
    Controller().SetNextPage<TfmINN>();
}
