#pragma once
// Where a program registers its one dialog of a kind, made at start-up and
// kept for the whole run (the reason-code dialog, the additional payments
// dialogs). It reads null when none is registered or the dialog has been
// destroyed.

#include <QPointer>

template <class TForm> QPointer<TForm> &RegisteredDialog()
{
    static QPointer<TForm> dialog;
    return dialog;
}
