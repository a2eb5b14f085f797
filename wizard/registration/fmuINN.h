#pragma once
// TfmINN ("Введите ИНН и РНМ ККТ"): the user's INN and the device's
// registration number, typed for a registration or an FN replacement, read
// from the device (and fixed) for any other re-registration.

#include "untParamPage.h"

class QLabel;
class QLineEdit;

class TfmINN : public TParamPage
{
    Q_OBJECT

public:
    explicit TfmINN(QWidget *parent = nullptr);

    void FormShow() override;
    void Next() override;

private:
    QLineEdit *edtINN;
    QLineEdit *edtRNM;
    QLabel *lblInfo;
};
