#pragma once
// TfmDeviceStatus ("Запросы"): one button per status request of the device;
// the answer goes into a memo in a fixed-pitch font. Every command clears
// the memo first; a request the device refuses leaves it empty.

#include "untPages.h"

class QPlainTextEdit;
class QPushButton;
class TStatusReport;

class TfmDeviceStatus : public TPage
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

    // Runs one request inside the command bracket with the memo cleared.
    template <class F>
    void RunRequest(F &&Body);
    QPushButton *AddButton(const char *Name, const QString &Caption, void (TfmDeviceStatus::*Handler)());

    QPlainTextEdit *Memo;
    QWidget *pnlButtons;
};
