#pragma once
// TfmFiscalizationBefore ("Регистрация ККТ"): the parameters about to be
// registered, in two columns; Next registers the device with them.

#include "slip.h"
#include "untParamPage.h"

class QLabel;
class QPlainTextEdit;

class TfmFiscalizationBefore : public TParamPage
{
    Q_OBJECT

public:
    explicit TfmFiscalizationBefore(QWidget *parent = nullptr);

    void FormShow() override;
    void Next() override;

private:
    QLabel *lbl1;
    QPlainTextEdit *Memo;
    TSlip FSlip;
};
