#pragma once
// Dialogs the wizard creates once at start-up and keeps: the reason-code
// dialog, used by the work-mode page.

class QWidget;
class TfmReasonCodes;

// Creates the program's reason-code dialog (without saved box states: the
// wizard keeps no settings). Called once by the program's start-up.
TfmReasonCodes *CreateReasonCodesDialog(QWidget *Parent);
// The program's reason-code dialog; made here (without a parent) when the
// start-up has not made one, as in tests of a single page.
TfmReasonCodes &fmReasonCodes();
