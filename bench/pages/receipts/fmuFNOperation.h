#pragma once
// TfmFNOperation ("Операции ФН"): a receipt of FFD 1.05-1.2 built item by
// item (FNOperation) and closed with every payment kind and tax total
// (FNCloseCheckEx); opening receipts and correction receipts, cash in and
// out, subtotal, copy, cancel, the FN's non-clearable sums, and an item with
// the agent page's data.

#include "untPages.h"

#include <QList>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QPlainTextEdit;
class TDriver;

class TfmFNOperation : public TPage
{
    Q_OBJECT

public:
    explicit TfmFNOperation(QWidget *parent = nullptr);

    void UpdatePage() override;

private:
    void CreateFields(QGridLayout *grid);
    void CreateButtons(QGridLayout *grid);
    // Quantity or numerator/denominator; the status list for subjects 30-33.
    void UpdateControls();

    void WriteItem(TDriver &Driver);
    void WriteClose(TDriver &Driver);
    void OpenCommand(int (TDriver::*Method)());
    void AddLine(const QString &Line);

    void btnOpenCheckClick();
    void btnOpenCheckNDS20Click();
    void btnFNOpenCorrectionReceiptClick();
    void btnFNOpenCorrectionReceiptNDS20Click();
    void btnFNOperationClick();
    void btnFNOperationAgentClick();
    void btnFNCloseCheckExClick();
    void btnSubtotalClick();
    void btnCashIncomeClick();
    void btnCashOutcomeClick();
    void btnContinuePrintClick();
    void btnRepeatDocumentClick();
    void btnCancelCheckClick();
    void btnFNGetClearableSummClick();
    void btnSummExClick();

    QLineEdit *edtName = nullptr;
    QLineEdit *edtPrice = nullptr;
    QLineEdit *edtQuantity = nullptr;
    QCheckBox *chbTaxValue = nullptr;
    QLineEdit *edtTaxValue = nullptr;
    QCheckBox *chkSumm1EnabledPosition = nullptr;
    QLineEdit *edtSumm1Position = nullptr;
    QComboBox *cbTax1 = nullptr;
    QComboBox *cbPaymentTypeSign = nullptr;
    QComboBox *cbPaymentItemSign = nullptr;
    QComboBox *cbProductAssignedStatus = nullptr;
    QComboBox *cbMeasureUnit = nullptr;
    QCheckBox *chkDivisionalQuantity = nullptr;
    QLineEdit *edtNumerator = nullptr;
    QLineEdit *edtDenominator = nullptr;
    QComboBox *cbDepartment = nullptr;
    QComboBox *cbCheckType = nullptr;

    QLineEdit *edtSumm1 = nullptr;
    QLineEdit *edtSumm2 = nullptr;
    QLineEdit *edtSumm14 = nullptr;
    QLineEdit *edtSumm15 = nullptr;
    QLineEdit *edtSumm16 = nullptr;
    QList<QLineEdit *> edtTaxValues; // TaxValue1..TaxValue10
    QCheckBox *chkAddTaxes = nullptr;
    QLineEdit *edtRoundingSumm = nullptr;
    QComboBox *cbTaxSystem = nullptr;
    QLineEdit *edtStringForPrint = nullptr;
    QPlainTextEdit *memResult = nullptr;
};
