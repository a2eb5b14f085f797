#pragma once
// TfmTestMultiReceipt ("Тестовые чеки"): the test receipt generator. The
// page reads its controls into TTestReceiptParams, runs a TReceiptGenerator
// on a worker thread and shows its progress every 100 ms; "Прервать" stops
// the run before its next receipt or item. While the run works the page's
// buttons stay off (except "Прервать"), so this page calls the driver from
// the worker alone; its end is wound up on the GUI thread.

#include "untPages.h"

#include "TestReceiptParams.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TPageWorker;
class TReceiptGenerator;

class TfmTestMultiReceipt : public TPage
{
    Q_OBJECT

public:
    explicit TfmTestMultiReceipt(QWidget *parent = nullptr);
    ~TfmTestMultiReceipt() override;

    void UpdatePage() override;

    // The controls as a parameter record; a quantity or price that is not a
    // number raises the conversion error.
    TTestReceiptParams ReadParams() const;
    // A run is working (or its end not yet wound up).
    bool Running() const { return FRunning; }
    // The generator of the current or last run; null before the first.
    const TReceiptGenerator *Generator() const { return FGenerator.get(); }

signals:
    // A run has ended and its end is wound up (buttons back, errors shown).
    void RunEnded();

private:
    void CreateValueLists(QGridLayout *grid);
    void CreateCountFields(QGridLayout *grid, int row);
    void btnStartClick();
    void btnStopClick();
    void ThreadEnded(const QString &FatalError);
    void ShowProgress();
    void UpdateEnabled();
    void StopThread();

    bool FRunning = false;
    std::unique_ptr<TReceiptGenerator> FGenerator;
    TPageWorker *FWorker;

    QComboBox *cbReceiptType;
    QComboBox *cbReceipTypeApplyType;
    QComboBox *cbDepartment;
    QComboBox *cbDepartmentApplyType;
    QComboBox *cbTax;
    QComboBox *cbTaxApplyType;
    QComboBox *cbPaymentType;
    QComboBox *cbPaymentApplyType;
    QComboBox *cbSNO;
    QComboBox *cbSNOApplyType;
    QComboBox *cbItemType;
    QComboBox *cbItemTypeApplyType;
    QComboBox *cbItemSign;
    QComboBox *cbItemSignApplyType;
    QLineEdit *edtQuantity;
    QCheckBox *chkRandomQuantity;
    QLineEdit *edtPrice;
    QCheckBox *chkRandomPrice;
    QSpinBox *seOperationCount;
    QCheckBox *chkRandomOperationCount;
    QSpinBox *seReceiptCount;
    QCheckBox *chkRandomReceiptCount;
    QLineEdit *edtPositionName;
    QCheckBox *chkPositionAddNumber;
    QCheckBox *chkCloseDay;
    QCheckBox *chkUnlimitedDayCount;
    QSpinBox *seDayCount;
    QCheckBox *chkGetExchangeStatus;
    QLineEdit *edtDayCount;
    QLineEdit *edtRecCount;
    QLineEdit *edtTimeLeft;
    QPushButton *btnStart;
    QPushButton *btnStop;
};
