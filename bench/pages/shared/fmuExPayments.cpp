/*
 * Builds the FN operation page's additional payments dialog for sums 3 to 13, and keeps the
 * program's single instance in a registry slot.
 */
#include "fmuExPayments.h"

#include "common/RegisteredDialog.h"

TfmExPayments::TfmExPayments(QWidget *Parent, bool KeepFieldTexts)
    : TExPaymentsForm(Parent, "fmExPayments", 3, 13, KeepFieldTexts)
{
    CreateControls();
}

void SetExPaymentsDialog(TfmExPayments *Dialog) { RegisteredDialog<TfmExPayments>() = Dialog; }

TfmExPayments *ExPaymentsDialog() { return RegisteredDialog<TfmExPayments>().data(); }
