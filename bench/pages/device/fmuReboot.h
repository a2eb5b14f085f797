#pragma once
// TfmReboot ("Перезагрузка"): restarts the device.

#include "untPages.h"

class TfmReboot : public TPage
{
    Q_OBJECT

public:
    explicit TfmReboot(QWidget *parent = nullptr);

private:
    void btnRebootClick();
};
