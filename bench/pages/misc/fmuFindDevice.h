#pragma once
// TfmFindDevice ("Поиск устройства"): asks the driver to find a device on
// the serial ports and shows where it was found.

#include "untPages.h"

class QPlainTextEdit;

class TfmFindDevice : public TPage
{
    Q_OBJECT

public:
    explicit TfmFindDevice(QWidget *parent = nullptr);

private:
    void btnFindClick();

    QPlainTextEdit *Memo;
};
