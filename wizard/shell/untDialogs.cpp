#include "untDialogs.h"

#include "common/fmuReasonCodes.h"

TfmReasonCodes *CreateReasonCodesDialog(QWidget *Parent)
{
    delete ReasonCodesDialog();
    auto *dialog = new TfmReasonCodes(Parent);
    SetReasonCodesDialog(dialog); // the one dialog both programs reach the same way
    return dialog;
}

TfmReasonCodes &fmReasonCodes()
{
    if (TfmReasonCodes *dialog = ReasonCodesDialog())
        return *dialog;
    return *CreateReasonCodesDialog(nullptr);
}
