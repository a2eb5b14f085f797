#pragma once
// TfmPrintCheckAttributeParams ("Печать реквизитов"): the device setting
// (table 17, row 1, field 12) that selects which receipt attributes are
// printed, one box per bit.

#include "untPages.h"

#include "BitBoxes.h"

class QLineEdit;

class TfmPrintCheckAttributeParams : public TPage
{
    Q_OBJECT

public:
    explicit TfmPrintCheckAttributeParams(QWidget *parent = nullptr);

private:
    void btnReadClick();
    void btnWriteClick();
    void BoxClick();

    QLineEdit *edtValue = nullptr;
    TBitBoxes FBoxes;
};
