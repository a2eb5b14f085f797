#pragma once
// TfmRNM ("РНМ"): computes a cash register's registration number from its
// ordinal number, the user's INN and the register's serial number, so that a
// test registration can use a number of the right form.

#include "untPages.h"

class QLineEdit;

class TfmRNM : public TPage
{
    Q_OBJECT

public:
    explicit TfmRNM(QWidget *parent = nullptr);

private:
    void btnOpenDrawerClick();
    void btnGetSerialClick();

    QLineEdit *edtNumber = nullptr;
    QLineEdit *edtINN = nullptr;
    QLineEdit *edtSerial = nullptr;
    QLineEdit *edtRNM = nullptr;
};
