#pragma once
// TfmExPayments2: the additional payments dialog (ExPaymentsForm.h) of the
// receipt pages' extended close, sums 5 to 16. The field of sum 16 is named
// "edtSumm17".

#include "ExPaymentsForm.h"

class TfmExPayments2 : public TExPaymentsForm
{
    Q_OBJECT

public:
    // KeepFieldTexts: restore the fields from the settings now and save them
    // when the dialog is destroyed (the program's own dialog).
    explicit TfmExPayments2(QWidget *Parent = nullptr, bool KeepFieldTexts = false);

protected:
    QString FieldName(int Number) const override;
};

// The program's one dialog, kept for the whole run (made at start-up and
// registered here); null when none is registered or it has been destroyed.
void SetExPayments2Dialog(TfmExPayments2 *Dialog);
TfmExPayments2 *ExPayments2Dialog();
