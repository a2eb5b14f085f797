#pragma once
// TfmResetSettings ("Обнуление"): the device's reset commands, without a
// question first.

#include "untPages.h"

class TfmResetSettings : public TPage
{
    Q_OBJECT

public:
    explicit TfmResetSettings(QWidget *parent = nullptr);

private:
    void btnResetSummaryClick();
    void btnResetSettingsClick();
    void btnInitEEPROMClick();
};
