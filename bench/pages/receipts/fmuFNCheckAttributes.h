#pragma once
// TfmFNCheckAttributes ("Атрибуты чека"): receipt-level attributes sent
// between the items and the closing of a receipt: the customer's contact,
// the sender's e-mail, a user attribute, the correction basis, and the
// composite tags of customer data, operational attribute, industry
// attributes and cashless payment details.

#include "FNAgentData.h" // TFNStrTag
#include "untPages.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QLineEdit;
class QTimeEdit;

class TfmFNCheckAttributes : public TPage
{
    Q_OBJECT

public:
    explicit TfmFNCheckAttributes(QWidget *parent = nullptr);

private:
    QWidget *CreateContactGroup();
    QWidget *CreateCorrectionGroup();
    QWidget *CreateCustomerGroup();
    QWidget *CreateOperationGroup();
    QWidget *CreateIndustryGroup();
    QWidget *CreateCashlessGroup();
    // A ticked box and its field on one grid row.
    QCheckBox *AddBoxRow(QGridLayout *grid, const char *boxName, const char *caption, QWidget *field);

    // The ticked industry sub-tags 1262 to 1265, in order.
    QList<TFNStrTag> IndustryTags() const;

    void btnSendCustomerEmailClick();
    void btnSendSenderEmailClick();
    void btnSendUserAttributeClick();
    void btnSendCorrectionDataClick();
    void btnSendCustomerDataClick();
    void btnSendOperationAttributeClick();
    void btnSendCheckIndustryAttributeClick();
    void btnSendItemIndustryAttributeClick();
    void btnSendCashlessClick();
    void CorrectionTypeChanged();

    QLineEdit *edtCustomerEmail = nullptr;
    QLineEdit *edtSenderEmail = nullptr;
    QLineEdit *edtUserAttributeName = nullptr;
    QLineEdit *edtUserAttributeValue = nullptr;

    QComboBox *cbCorrectionType = nullptr;
    QLineEdit *edtDocNumber = nullptr;
    QDateEdit *dtpDate = nullptr;

    QCheckBox *chbCustomer = nullptr;
    QLineEdit *edtCustomer = nullptr;
    QCheckBox *chbCustomerINN = nullptr;
    QLineEdit *edtCustomerINN = nullptr;
    QCheckBox *chbCustomerBirthDate = nullptr;
    QDateEdit *dtpCustomerBirthDate = nullptr;
    QCheckBox *chbCustomerOrigin = nullptr;
    QLineEdit *edtCustomerOrigin = nullptr;
    QCheckBox *chbCustomerDocumentCode = nullptr;
    QComboBox *cbCustomerDocumentCode = nullptr;
    QCheckBox *chbCustomerDocumentData = nullptr;
    QLineEdit *edtCustomerDocumentData = nullptr;
    QCheckBox *chbCustomerAddress = nullptr;
    QLineEdit *edtCustomerAddress = nullptr;

    QCheckBox *chbOperationID = nullptr;
    QLineEdit *edtOperationID = nullptr;
    QCheckBox *chbOperationData = nullptr;
    QLineEdit *edtOperationData = nullptr;
    QCheckBox *chbOperationDateTime = nullptr;
    QDateEdit *dtOperationDate = nullptr;
    QTimeEdit *dtOperationTime = nullptr;

    QCheckBox *chbFOIV = nullptr;
    QLineEdit *edtFOIV = nullptr;
    QCheckBox *chbIndustryDocDate = nullptr;
    QDateEdit *dtIndustryDocDate = nullptr;
    QCheckBox *chbIndustryDocNumber = nullptr;
    QLineEdit *edtIndustryDocNumber = nullptr;
    QCheckBox *chbIndustryReqValue = nullptr;
    QLineEdit *edtIndustryReqValue = nullptr;

    QLineEdit *edtCashlessSumm = nullptr;
    QLineEdit *edtCashlessPaymentSign = nullptr;
    QLineEdit *edtCashlessID = nullptr;
    QCheckBox *chbCashlessDet = nullptr;
    QLineEdit *edtCashlessDet = nullptr;
};
