#include "fmuExPayments2.h"

#include "common/RegisteredDialog.h"

TfmExPayments2::TfmExPayments2(QWidget *Parent, bool KeepFieldTexts)
    : TExPaymentsForm(Parent, "fmExPayments2", 5, 16, KeepFieldTexts)
{
    CreateControls();
}

QString TfmExPayments2::FieldName(int Number) const
{
    // The form has always named the field of sum 16 so; its saved text is
    // kept under that name.
    return Number == 16 ? QStringLiteral("edtSumm17") : TExPaymentsForm::FieldName(Number);
}

void SetExPayments2Dialog(TfmExPayments2 *Dialog) { RegisteredDialog<TfmExPayments2>() = Dialog; }

TfmExPayments2 *ExPayments2Dialog() { return RegisteredDialog<TfmExPayments2>().data(); }
