#pragma once
// TfmConnectionTest ("Проверка связи"): an endless exchange test on a worker
// thread (commands per second and error rate, shown every 300 ms) and a
// print timing test (100 lines against the clock).
//
// The worker calls the driver directly; the page only reads its counters,
// which are atomics written by the worker alone. While the loop runs the
// page keeps its start controls (and its other command) disabled, so the GUI
// thread never calls the driver from this page at the same time. "Прервать",
// closing the page and destroying it set the stop flag; destroying it also
// waits for the worker.

#include "untPages.h"

#include <QElapsedTimer>

#include <atomic>
#include <memory>

class QCheckBox;
class QLineEdit;
class QPushButton;
class TDriver;
class TPageWorker;

class TfmConnectionTest : public TPage
{
    Q_OBJECT

public:
    explicit TfmConnectionTest(QWidget *parent = nullptr);
    ~TfmConnectionTest() override;

    // The endless test's loop is running (or has not yet been wound up on
    // the GUI thread).
    bool Running() const { return FRunning; }
    int RepCount() const { return FRepCount; }
    int ErrCount() const { return FErrCount; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void btnStartClick();
    void btnStopClick();
    void btnConnectionTestClick();
    void ThreadExecute(TDriver &driver);
    void ThreadEnded(const QString &fatalError);
    void ShowCounters();
    void SetRunning(bool running);

    std::atomic<int> FRepCount{0};
    std::atomic<int> FErrCount{0};
    std::atomic<int> FResultCode{0};
    std::atomic<int> FSpeed{0};
    std::atomic<double> FErrRate{0};
    std::atomic<qint64> FTimeLeft{0};
    QElapsedTimer FTickCount;
    std::atomic<bool> FUseShortStatus{false};
    bool FStopOnError = false;
    bool FCheckFM = false;
    bool FRunning = false;
    TPageWorker *FWorker;

    QLineEdit *edtRepCount;
    QLineEdit *edtErrCount;
    QLineEdit *edtSpeed;
    QLineEdit *edtErrRate;
    QLineEdit *edtTestTime;
    QLineEdit *edtCommandTime;
    QCheckBox *chkCheckFM;
    QCheckBox *chkUseShortStatus;
    QCheckBox *chbStopOnError;
    QPushButton *btnStart;
    QPushButton *btnStop;
    QPushButton *btnConnectionTest;
    QLineEdit *edtTime;
};
