#pragma once
// TfmSelectClientType ("Выберите тип работы"): a legal entity or an
// individual entrepreneur; the INN page takes 10 or 12 digits after it.

#include "untParamPage.h"

class QListWidget;

class TfmSelectClientType : public TParamPage
{
    Q_OBJECT

public:
    explicit TfmSelectClientType(QWidget *parent = nullptr);

    void FormShow() override;
    void Next() override;

private:
    QListWidget *listBox;
};
