#pragma once
// TfmReports ("Отчеты"): opens and closes shifts and prints the device's
// reports, one driver method per button. Opening a shift on model 254 adds
// the key-update state, and the calculation-state report its four figures,
// to the result memo "memResult".

#include "ReportPage.h"

class TDriver;

class TfmReports : public TReportPage
{
    Q_OBJECT

public:
    explicit TfmReports(QWidget *parent = nullptr);

private:
    void btnOpenSessionClick();
    void btnPrintReportWithCleaningClick();
    void btnPrintReportWithoutCleaningClick();
    void btnPrintZReportInBufferClick();
    void btnPrintZReportFromBufferClick();
    void btnPrintDepartmentReportClick();
    void btnPrintTaxReportClick();
    void btnPrintCashierReportClick();
    void btnPrintHourlyReportClick();
    void btnPrintWareReportClick();
    void btnPrintOperationRegClick();
    void btnBuildCalculationStateReportClick();

    // A report that shows nothing: the memo cleared, the method called.
    void PrintReport(int (TDriver::*Method)());
};
