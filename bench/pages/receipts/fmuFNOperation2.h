#pragma once
// TfmFNOperation2 ("Чек коррекции (ФФД 1.05)"): correction receipts in the
// driver's two generations of the call, the second optionally preceded by
// the tags of the document the correction is based on (1179, 1178).

#include "ReportPage.h"
#include "driver/TarvoCurrency.h"

#include <QList>
#include <QVector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QLineEdit;
class TDriver;
class TFNReport;

class TfmFNOperation2 : public TReportPage
{
    Q_OBJECT

public:
    explicit TfmFNOperation2(QWidget *parent = nullptr);

private:
    void CreateFields(QGridLayout *grid);
    // The amounts of the v2 call, every input checked (amounts, tax system)
    // before any command goes to the device: a refused input leaves nothing
    // begun in the FN.
    QVector<TCurrency> CheckedCorrection2Summs() const;
    void BuildCorrection2(TDriver &Driver, TFNReport &Report, const QVector<TCurrency> &Summs);
    void SendBasisTags(TDriver &Driver);
    static void AddResultLines(TDriver &Driver, TFNReport &Report);

    void btnFNBeginCorrectionReceiptClick();
    void btnFNBuildCorrectionReceipt2Click();
    void btnCorrectionReceiptWithTagsClick();
    void btnFNBuildCorrectionReceiptClick();

    QList<QLineEdit *> edtSumms; // Summ1..Summ12, Summ17..Summ20
    QCheckBox *chkAddTaxes = nullptr;
    QComboBox *cbCorrectionType = nullptr;
    QComboBox *cbCalculationSign = nullptr;
    QComboBox *cbTaxType = nullptr;
    QLineEdit *edtDocNumber = nullptr;
    QDateEdit *dtpDate = nullptr;
};
