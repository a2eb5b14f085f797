#pragma once
// TfmFFD ("Версия ФФД"): the fiscal data format the device registers with,
// FFD 1.05 or FFD 1.2; the device's current setting is chosen at first.

#include "untParamPage.h"

class QComboBox;

class TfmFFD : public TParamPage
{
    Q_OBJECT

public:
    explicit TfmFFD(QWidget *parent = nullptr);

    void FormShow() override;
    void Next() override;

    // Whether firmware of this version surely takes FFD 1.2: a "D" version
    // or one of "C.4", "C.3", "E.3".
    static bool FirmwareTakesFFD12(const QString &Version);

private:
    QComboBox *cbbFFD;
};
