#pragma once
// TfmWriteSerial ("Программирование"): writes the factory number, the
// decimal point position and the service-centre password.

#include "untPages.h"

class QComboBox;
class QLineEdit;

class TfmWriteSerial : public TPage
{
    Q_OBJECT

public:
    explicit TfmWriteSerial(QWidget *parent = nullptr);

private:
    void btnWriteSerialClick();
    void btnSetPointPositionClick();
    void btnSetSCPasswordClick();

    QLineEdit *edtSerialNumber;
    QComboBox *cbPointPosition;
    QLineEdit *edtSCPassword;
    QLineEdit *edtNewSCPassword;
};
