#pragma once
// Control helpers of the wizard's pages, beside the form helpers both
// programs share (common/FormControls.h).

#include <QString>

class QWidget;

// A text with "\r\n" line breaks, as the wizard's messages are written, in
// the form a label shows it.
QString LabelText(const QString &Text);

// The animated picture of a page that is busy (searching, listening,
// checking): an indeterminate progress bar, hidden at first. Show it while
// the work runs.
QWidget *NewBusyIndicator(QWidget *Parent, const char *Name);
