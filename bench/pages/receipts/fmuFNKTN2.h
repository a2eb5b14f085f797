#pragma once
// TfmFNKTN2 ("КТ 2"): the FFD 1.2 marking code sequence: the check of a
// code with the planned item status (and, for statuses 2 and 4, the planned
// quantity as TLV), sending the code and having its type recognised,
// accepting or declining it, the marking status requests, and reading and
// confirming the FN's notifications of sale.

#include "untPages.h"

#include <QString>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class TBarcodeMemo;
class TDriver;

class TfmFNKTN2 : public TPage
{
    Q_OBJECT

public:
    explicit TfmFNKTN2(QWidget *parent = nullptr);

    void UpdatePage() override;

    // The planned status, 1 to 6.
    int ItemStatus() const;

    // The name of a code type ("Распознанный тип КТ"), with the extended
    // type of a DataMatrix.
    static QString MarkingTypeName(int MarkingType, int MarkingTypeEx);

private:
    void UpdateControls();
    void AddLine(const QString &Line);
    // BarCode or BarcodeHex from the memo, as the mode says.
    void WriteCode(TDriver &Driver);
    // The planned quantity as TLV hex (for statuses 2 and 4).
    QString PlannedQuantityTLV(TDriver &Driver);
    // The lines of a check's answer; ReasonLabel differs between the check
    // and sending the code.
    void AddCheckResult(TDriver &Driver, const QString &ReasonLabel);
    void AddOnlineResultLines(int Status);
    // Replaces BarCode by the code's GTIN when it has one; says why when
    // the code cannot be cut.
    void SeparateGTIN(TDriver &Driver);

    void btnFNCheckItemBarcodeClick();
    void btnFNSendItemBarcodeClick();
    void btnFNAcceptMakringCodeClick();
    void btnFNDeclineMarkingCodeClick();
    void btnFNMarkingClearBufferClick();
    void btnFNGetMarkingCodeWorkStatusClick();
    void btnFNGetKMServerExchangeStatusClick();
    void btnFNBeginReadNotificationsClick();
    void btnFNReadNotificationBlockClick();
    void btnReadNotificationClick();
    void btnFNConfirmNotificationReadClick();

    TBarcodeMemo *memBarcode = nullptr;
    QRadioButton *rbASCII = nullptr;
    QRadioButton *rbHEX = nullptr;
    QComboBox *cbItemStatus = nullptr;
    QComboBox *cbMeasureUnit = nullptr;
    QLineEdit *edtQuantity = nullptr;
    QCheckBox *chkDivisionalQuantity = nullptr;
    QLineEdit *edtNumerator = nullptr;
    QLineEdit *edtDenominator = nullptr;
    QCheckBox *chkOSUSign = nullptr;
    QCheckBox *chkSeparateKT = nullptr;
    QLineEdit *edtNotificationNumber = nullptr;
    QLineEdit *edtCheckSum = nullptr;
    QPlainTextEdit *memResult = nullptr;
    QString FSeparationNote; // why the last code could not be cut
};
