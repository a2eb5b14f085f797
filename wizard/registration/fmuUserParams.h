#pragma once
// TfmUserParams ("Настройки места установки ККТ"): the organisation, the
// operator, the address and place of settlement, the sender's e-mail and
// the cashier's INN.

#include "untParamPage.h"

class QLineEdit;

class TfmUserParams : public TParamPage
{
    Q_OBJECT

public:
    explicit TfmUserParams(QWidget *parent = nullptr);

    void FormShow() override;
    void Next() override;

private:
    QLineEdit *edtUser;
    QLineEdit *edtOperator;
    QLineEdit *edtAddress;
    QLineEdit *edtPaymentPlace;
    QLineEdit *edtSenderEmail;
    QLineEdit *edtCashierINN;
};
