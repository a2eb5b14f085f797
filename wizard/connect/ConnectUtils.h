#pragma once
// Small helpers of the connection pages.

#include "untUtil.h" // StrToInt

#include <QString>

class QMetaObject;
class QWidget;

// A text with "\r\n" line breaks as a label shows it.
QString LabelText(const QString &Text);

// The class of the work-type page of the running wizard (the first page
// named TfmSelectWorkType), or null when the wizard has none; navigation then
// falls back to the start page.
const QMetaObject *WorkTypePageClass();

// Disconnects the shared driver when the handler it guards ends, on every
// path, so the device port is free between steps.
class TDisconnectGuard
{
public:
    TDisconnectGuard() = default;
    ~TDisconnectGuard();
    TDisconnectGuard(const TDisconnectGuard &) = delete;
    TDisconnectGuard &operator=(const TDisconnectGuard &) = delete;
};

// An indeterminate progress bar: the animated picture of a page that is
// searching or listening.
QWidget *NewBusyIndicator(QWidget *Parent, const char *Name);
