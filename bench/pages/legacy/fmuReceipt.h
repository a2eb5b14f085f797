#pragma once
// TfmReceipt ("Регистрация (устаревш.)"): the driver's legacy receipt
// commands one at a time. Each button writes the driver properties it needs
// from the fields, in a fixed order, and calls one method: item operations,
// subtotal, cash in and out, opening a receipt, the four ways of closing one,
// cancelling, reprinting, continuing a print, a beep and the excise
// operation. Nothing is kept between commands except the additional sums 5
// to 16, which the extended close copies from the dialog TfmExPayments2.

#include "untPages.h"

#include "driver/TarvoCurrency.h"

#include <QList>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TDriver;

class TfmReceipt : public TPage
{
    Q_OBJECT

public:
    explicit TfmReceipt(QWidget *parent = nullptr);

    // The storno buttons read "Коррекция..." on a device whose model
    // parameter 31 is 3.
    void UpdatePage() override;

    // The additional sums 5 to 16 the last extended close used.
    TCurrency ExSumm(int Number) const;

private:
    void CreateFields(QGridLayout *grid);
    void CreateButtons(QGridLayout *grid);

    void btnSaleClick();
    void btnBuyClick();
    void btnReturnSaleClick();
    void btnReturnBuyClick();
    void btnStornoClick();
    void btnSaleExClick();
    void btnChargeClick();
    void btnStornoChargeClick();
    void btnDiscountClick();
    void btnStornoDiscountClick();
    void btnCheckSubTotalClick();
    void btnCashInComeClick();
    void btnCashOutComeClick();
    void btnOpenCheckClick();
    void btnCloseCheckClick();
    void btnCloseCheckKPKClick();
    void btnCloseCheckExClick();
    void btnCloseCheckBelClick();
    void btnSysAdminCancelCheckClick();
    void btnCancelCheckClick();
    void btnRepeatDocumentClick();
    void btnContinuePrintClick();
    void btnBeepClick();
    void btnExciseOperationClick();
    void btnSummExClick();

    // The item block, then the method.
    void ItemOperation(int (TDriver::*Method)());
    // Cash in or out: Summ1, then the method.
    void CashOperation(int (TDriver::*Method)());
    // A cancel command: the method, then OperationBlockFirstString := 0.
    void CancelOperation(int (TDriver::*Method)());
    // A command without properties.
    void PlainCommand(int (TDriver::*Method)());
    // A close: the block, the method, the change (and the KPK line) shown.
    void CloseOperation(void (TfmReceipt::*Block)(TDriver &), int (TDriver::*Method)(), bool ShowKPK = false);

    void WriteItemBlock(TDriver &Driver);
    void WriteCloseBlock(TDriver &Driver);
    void WriteCloseExBlock(TDriver &Driver);
    void WriteCloseBelBlock(TDriver &Driver);
    void WriteExciseBlock(TDriver &Driver);
    void WriteTaxes(TDriver &Driver);
    void WriteSumms1To4(TDriver &Driver);
    void CheckSummLengths();
    void SetStornoCaptions(bool Correction);

    QList<TCurrency> FExSumms; // sums 5 to 16

    QLineEdit *edtPrice;
    QSpinBox *seDepartment;
    QComboBox *cbCheckType;
    QList<QComboBox *> cbTaxes; // cbTax1 .. cbTax4
    QLineEdit *edtQuantity;
    QLineEdit *edtStringForPrint;
    QLineEdit *edtName;
    QList<QLineEdit *> edtSumms; // edtSumm1 .. edtSumm4
    QLineEdit *edtDiscountOnCheck;
    QLineEdit *edtCheckSubTotal;
    QLineEdit *edtChange;
    QLineEdit *edtKPKStr;
    QCheckBox *cbUseWareCode;
    QSpinBox *edtWareCode;
    QComboBox *cbOperationType;
    QSpinBox *seExciseCode;
    QLineEdit *edtBarcode;
    QLineEdit *edtDiscountValue;
    QLineEdit *edtChargeValue;
    QPushButton *btnStorno = nullptr;
    QPushButton *btnStornoCharge = nullptr;
    QPushButton *btnStornoDiscount = nullptr;
    QPushButton *btnCancelCheck = nullptr;
};
