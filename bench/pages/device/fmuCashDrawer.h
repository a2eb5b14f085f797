#pragma once
// TfmCashDrawer ("Денежный ящик"): opens the cash drawer with the number
// given.

#include "untPages.h"

class QSpinBox;

class TfmCashDrawer : public TPage
{
    Q_OBJECT

public:
    explicit TfmCashDrawer(QWidget *parent = nullptr);

private:
    void btnOpenDrawerClick();

    QSpinBox *seDrawer;
};
