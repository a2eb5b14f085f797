#pragma once
// TfmFNOFD ("ОФД"): the FN's exchange with the fiscal data operator (OFD):
// the exchange status (with the device's OFD exchange log and connection
// settings), the documents the OFD has not confirmed, the OFD ticket of a
// document, the operator confirmation printed again, and the exchange status
// of the notifications of sale. The report can be printed and saved.

#include "ReportPage.h"

class QLineEdit;
class TFNReport;
class TDriver;

// The OFD's answer in the exchange log (table 20, fields 6 and 7): "0, Нет
// ошибок" while the error flag is 0, otherwise the code and its name.
QString OFDErrorText(int ErrorFlag, int ErrorCode);

class TfmFNOFD : public TReportPage
{
    Q_OBJECT

public:
    explicit TfmFNOFD(QWidget *parent = nullptr);

private:
    void btnFNGetInfoExchangeStatusClick();
    void btnFNGetInfoExchangeStatusExClick();
    void btnFNGetUnconfirmedDocCountClick();
    void btnFNGetOFDTicketByDocNumberClick();
    void btnFNPrintOperatorConfirmClick();
    void btnFNGetKMServerExchangeStatusClick();
    void btnPrintClick();

    // FNGetInfoExchangeStatus (checked) and its lines.
    static void AddInfoExchangeStatus(TFNReport &Report, TDriver &Driver);
    // The exchange log and the connection settings from the device tables
    // and the state of the exchange service.
    static void AddExtendedStatus(TFNReport &Report, TDriver &Driver);

    QLineEdit *edtDocumentNumber = nullptr;
};
