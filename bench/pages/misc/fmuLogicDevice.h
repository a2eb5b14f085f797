#pragma once
// TfmLogicDevice ("ЛУ"): the driver's logical devices (named connection
// profiles): add, delete, count, enumerate, read and write their parameters,
// choose the active one.

#include "untPages.h"

#include <functional>

class QComboBox;
class QLineEdit;
class QSpinBox;
class TDriver;

class TfmLogicDevice : public TPage
{
    Q_OBJECT

public:
    explicit TfmLogicDevice(QWidget *parent = nullptr);

    void Initialize() override;

private:
    // What a command writes before its method: the profile's fields, its
    // number, its index, or the number and the fields.
    void SetParams();
    void SetNumber();
    void SetIndex();
    void SetNumberAndParams();
    // The driver's LD properties into the fields.
    void GetParams();
    // One command: before (unless null), the method, then the fields read
    // back when readBack (whatever the result).
    void RunLD(void (TfmLogicDevice::*before)(), const std::function<int(TDriver &)> &method, bool readBack);
    void btnAddLDClick();
    void btnDeleteLDClick();
    void btnGetCountLDClick();
    void btnEnumLDClick();
    void btnSetParamLDClick();
    void btnGetParamLDClick();
    void btnSetActiveLDClick();
    void btnGetActiveLDClick();
    void btnBrowseClick();

    QLineEdit *edtLDName;
    QSpinBox *seLDNumber;
    QSpinBox *seLDIndex;
    QComboBox *cbComNumber;
    QComboBox *cbBaudRate;
    QSpinBox *seTimeout;
    QLineEdit *edtComputerName;
    QLineEdit *edtLDCount;
};
