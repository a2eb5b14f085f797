#include "fmuExPayments.h"

TfmExPayments::TfmExPayments(QWidget *Parent, bool KeepFieldTexts)
    : TExPaymentsForm(Parent, "fmExPayments", 3, 13, KeepFieldTexts)
{
    CreateControls();
}

void SetExPaymentsDialog(TfmExPayments *Dialog) { RegisteredExPaymentsDialog<TfmExPayments>() = Dialog; }

TfmExPayments *ExPaymentsDialog() { return RegisteredExPaymentsDialog<TfmExPayments>().data(); }
