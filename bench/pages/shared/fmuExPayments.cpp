#include "fmuExPayments.h"

#include <QPointer>

namespace {
QPointer<TfmExPayments> g_dialog;
} // namespace

TfmExPayments::TfmExPayments(QWidget *Parent, bool KeepFieldTexts)
    : TExPaymentsForm(Parent, "fmExPayments", 3, 13, KeepFieldTexts)
{
    CreateControls();
}

void SetExPaymentsDialog(TfmExPayments *Dialog) { g_dialog = Dialog; }

TfmExPayments *ExPaymentsDialog() { return g_dialog.data(); }
