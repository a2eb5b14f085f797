#pragma once
// TfmDeviceStatus ("Запросы"): one button per status request of the device;
// the answer goes into a memo in a fixed-pitch font. Every command clears
// the memo first; a request the device refuses leaves it empty.

#include "ReportPage.h"

class TDriver;
class TStatusReport;

class TfmDeviceStatus : public TReportPage
{
    Q_OBJECT

public:
    explicit TfmDeviceStatus(QWidget *parent = nullptr);

private:
    void btnLongStatusClick();
    void btnShortStatusClick();
    void btnDeviceMetricsClick();
    void btnResetECRClick();
    void btnModelParamsClick();
    void btnDriverVersionClick();
    void btnShowTablesClick();
    void btnErrorDescriptionsClick();
    void btnSerialNumberClick();

    // Runs one request as a report of this page's layout; the memo stays
    // at the lines written last unless View says otherwise.
    void RunRequest(const std::function<void(TDriver &, TStatusReport &)> &Body,
                    TReportView View = TReportView::AsWritten);
};
