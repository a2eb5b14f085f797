#pragma once
// TfmReadDump ("Дамп"): a memory dump of the device: requested and read
// block by block, or downloaded whole on a worker thread into one byte
// string, which the dump window (TfmDump) shows and which can be saved.
//
// The download: DampRequest on the GUI thread, then the worker reads the
// announced blocks (GetData) until the last one, a failure or "Прервать";
// unless a block failed it ends the device's stream (InterruptDataStream).
// A timer shows the progress every 500 ms; the end is handled on the GUI
// thread (buttons back, a warning with the failure's code and text). The
// page's buttons stay off until the worker has ended, also after
// "Прервать".

#include "ReportPage.h"

#include <QByteArray>
#include <QMutex>
#include <QString>

#include <atomic>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class TPageWorker;

class TfmReadDump : public TReportPage
{
    Q_OBJECT

public:
    explicit TfmReadDump(QWidget *parent = nullptr);
    // Stops the download and waits for the worker.
    ~TfmReadDump() override;

    void Initialize() override;
    // "Прервать" is on only while a download runs.
    void EnableButtons(bool value) override;

    // What was downloaded so far.
    QByteArray Dump() const;
    bool Downloading() const { return FRunning; }

private:
    void btnDampRequestClick();
    void btnGetDataClick();
    void btnInterruptClick();
    void btnDownloadClick();
    void StartDownload();
    void btnStopClick();
    void btnShowClick();
    void btnSaveClick();
    void DownloadBlocks();
    void DownloadDone(const QString &Fatal);
    void ShowProgress();
    void SetRunning(bool Running);

    QComboBox *cbDeviceCode;
    QLineEdit *edtBlockCount;
    QLineEdit *edtBlockNumber;
    QPushButton *btnDownload;
    QPushButton *btnStop;
    QProgressBar *ProgressBar;
    QLabel *lblProgress;
    TPageWorker *FWorker;

    mutable QMutex FDumpMutex;
    QByteArray FDump;
    int FCount = 0;
    std::atomic<int> FBlockNumber{0};
    int FResultCode = 0;
    QString FResultCodeDescription;
    bool FRunning = false;
};
