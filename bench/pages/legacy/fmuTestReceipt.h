#pragma once
// TfmTestReceipt ("Тестовый чек"): one receipt of tiny sales, each followed
// by lines of text, with the device's port locked for the whole run. The
// receipt is printed on the page's worker, so the window stays live while
// the device answers busy (the answer is repeated until it changes);
// "Прервать", closing the page and destroying it end the run before the next
// sale or repetition. A run that failed (or was stopped on a busy answer)
// shows the code it ended with in the result panel, not the unlock's.

#include "driver/untDriver.h"
#include "untPages.h"

class QPushButton;
class QSpinBox;
class TPageWorker;

class TfmTestReceipt : public TPage
{
    Q_OBJECT

public:
    explicit TfmTestReceipt(QWidget *parent = nullptr);
    // Stops the run and waits for the worker.
    ~TfmTestReceipt() override;

    // "Прервать" is on only while a run works.
    void EnableButtons(bool value) override;
    // A run is working (or its end not yet wound up).
    bool Running() const { return FRunning; }

signals:
    // A run has ended and its end is wound up (buttons back, errors shown).
    void RunEnded();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    struct TReceiptText
    {
        int SaleCount;
        int LineCount;
        QString Sale;
        QString Line;
    };

    void btnTestReceiptClick();
    void btnStopClick();
    // The worker: no widgets here.
    void PrintReceipt(TDriver &Driver, const TReceiptText &Text);
    void RunDone(const QString &Fatal);
    // The silent abort once "Прервать" was pressed.
    void CheckStop() const;

    QSpinBox *seSaleCount;
    QSpinBox *seLineCount;
    QPushButton *btnStop;
    TPageWorker *FWorker;
    bool FRunning = false;
    // Written by the worker, read once it has ended.
    TCommandResult FEnded;
};
