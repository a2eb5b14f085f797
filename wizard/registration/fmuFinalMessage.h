#pragma once
// TfmFinalMessage ("Завершение"): the work is done; Next returns to the
// start page.

#include "untParamPage.h"

class TfmFinalMessage : public TParamPage
{
    Q_OBJECT

public:
    explicit TfmFinalMessage(QWidget *parent = nullptr);

    void Next() override;
};
