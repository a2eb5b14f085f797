#pragma once
// TfmTotalizers ("Регистры"): one operation, cash or extended cash register
// by its number, its name and content shown in two edits (both cleared when
// the device refuses).

#include "untPages.h"

#include "driver/TarvoCurrency.h"

class TDriver;
class TTarvo;

class QLineEdit;
class QSpinBox;

class TfmTotalizers : public TPage
{
    Q_OBJECT

public:
    explicit TfmTotalizers(QWidget *parent = nullptr);

private:
    void btnOperationRegClick();
    void btnCashRegClick();
    void btnCashRegExClick();
    // Runs Read for the register number; on code 0 shows the name and the
    // content, else clears both.
    void ReadRegister(int (TTarvo::*Read)(), QString (TTarvo::*Name)() const, TCurrency (*Content)(TDriver &));

    QSpinBox *seRegisterNumber;
    QLineEdit *edtRegName;
    QLineEdit *edtRegContent;
};
