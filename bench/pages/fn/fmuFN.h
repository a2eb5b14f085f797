#pragma once
// TfmFN ("Состояние ФН"): the service console of the fiscal storage (FN).
// Each button performs one FN request or service command through the driver
// and writes a readable account of the answer into the report memo.

#include "ReportPage.h"

class QGridLayout;
class QLineEdit;

class TfmFN : public TReportPage
{
    Q_OBJECT

public:
    explicit TfmFN(QWidget *parent = nullptr);

private:
    void CreateButtons(QGridLayout *grid);

    void btnFNGetStatusClick();
    void btnFNGetSerialClick();
    void btnFNGetExpirationTimeClick();
    void btnFNGetVersionClick();
    void btnFNGetImplementationClick();
    void btnFNGetDocumentSizeClick();
    void btnFNGetOSUSupportStatusClick();
    void btnFNGetFreeMemoryResourceClick();
    void btnFNCountersSyncClick();
    void btnFNBeginOpenSessionClick();
    void btnFNOpenSessionClick();
    void btnFNBeginCloseSessionClick();
    void btnFNCloseSessionClick();
    void btnFNGetCurrentSessionParamsClick();
    void btnBeginCalculationStateReportClick();
    void btnBuildCalculationStateReportClick();
    void btnFNBeginCloseFiscalModeClick();
    void btnFNCloseFiscalModeClick();
    void btnFNResetStateClick();
    void btnFNCancelDocumentClick();
    void btnFNFindDocumentClick();
    void btnFNReadFiscalBarcodeClick();
    void btnFNUpdateOKPKeysClick();

    QLineEdit *edtDocumentNumber = nullptr;
    QLineEdit *edtRequestType = nullptr;
};
