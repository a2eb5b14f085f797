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
    // The profile's fields into the driver's LD properties, and back.
    void SetParams();
    void GetParams();
    // One command: before, the method, after (whatever the result).
    void RunLD(const std::function<void(TDriver &)> &before, const std::function<int(TDriver &)> &method,
               bool readBack);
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
