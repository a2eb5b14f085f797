#pragma once
// TfmExPayments: the additional payments dialog (ExPaymentsForm.h) of
// the FN operation page (sums 3 to 13).

#include "ExPaymentsForm.h"

class TfmExPayments : public TExPaymentsForm
{
    Q_OBJECT

public:
    // KeepFieldTexts: restore the fields from the settings now and save them
    // when the dialog is destroyed (the program's own dialog).
    explicit TfmExPayments(QWidget *Parent = nullptr, bool KeepFieldTexts = false);
};

// The program's one dialog, kept for the whole run (made at start-up and
// registered here); null when none is registered or it has been destroyed.
void SetExPaymentsDialog(TfmExPayments *Dialog);
TfmExPayments *ExPaymentsDialog();
