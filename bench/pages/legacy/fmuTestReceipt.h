#pragma once
// TfmTestReceipt ("Тестовый чек"): one receipt of tiny sales, each followed
// by lines of text, with the device's port locked for the whole command.

#include "untPages.h"

class QSpinBox;

class TfmTestReceipt : public TPage
{
    Q_OBJECT

public:
    explicit TfmTestReceipt(QWidget *parent = nullptr);

private:
    void btnTestReceiptClick();

    QSpinBox *seSaleCount;
    QSpinBox *seLineCount;
};
