#pragma once
// TTaskState: the progress of one background task. The worker thread
// updates it; the page reads it from a timer on the GUI thread.
//
// The texts are copied under a lock; every other field is a single atomic
// value, so a reader may see a value one update old but never a torn one.
// The changes of the life below (Start, and the stops) take one lock, so a
// stop from the GUI thread and the worker's Start never interleave: the
// state is either running or ended, with its failure text.
//
// Life of a task: idle -> running (Start) -> completed, with success
// (Success, or Stop with true) or failure (Fail, UserCancel, or Stop with
// false). Every kind of stop raises the stop flag, so a task that polls
// CheckStopFlag ends at its next poll.

#include "ThreadString.h"
#include "driver/TarvoError.h"

#include <QDateTime>
#include <QMutex>

#include <atomic>

// The abort a task raises when it has been asked to stop: silent like
// EAbort, but with the text to show.
class ETaskCancelled : public EAbort
{
public:
    explicit ETaskCancelled(QString message) : FMessage(std::move(message)), FUtf8(FMessage.toUtf8()) {}
    const QString &message() const { return FMessage; }
    const char *what() const noexcept override { return FUtf8.constData(); }

private:
    QString FMessage;
    QByteArray FUtf8;
};

class TTaskState
{
public:
    TTaskState();

    // A monotonic millisecond tick (the system's tick count).
    static qint64 Tick();

    // Starts a run. The stop flag is cleared, unless the calling thread has
    // been asked to stop (QThread::requestInterruption) already.
    void Start(int ItemCount);
    // Raises ETaskCancelled("Операция отменена") once the stop flag is set.
    void CheckStopFlag() const;
    void Stop(const QString &Text, bool Succeeded);
    void Success();
    void Fail(const QString &ErrorText);
    void UserCancel();
    // Stop(Text, Succeeded) unless the run has completed already; one step,
    // so a stop made meanwhile on another thread is kept.
    void StopUnlessCompleted(const QString &Text, bool Succeeded);
    void StepProgress(int Count);
    void UpdateItemNumber(int N);
    void UpdateErrorCount(int N);
    void IncErrorCount(int N);
    void UpdateTickCount(qint64 Value);
    // Adds Size bytes; once a whole second has passed since the start the
    // speed becomes the bytes per whole second elapsed.
    void UpdateDataSize(int Size);
    void Reset();

    // Steps done in percent, 0 when no steps are planned.
    int GetPercents() const;
    qint64 GetTimeElapsed() const;
    // Milliseconds still to go, projected from the time taken so far; 0 when
    // not running, nothing is planned or nothing is done yet.
    qint64 GetTimeRemain() const;

    QString GetText() const { return FText.GetValue(); }
    void SetText(const QString &Text) { FText.SetValue(Text); }

    int DataSize() const { return FDataSize; }
    bool StopFlag() const { return FStopFlag; }
    bool Completed() const { return FCompleted; }
    int ItemNumber() const { return FItemNumber; }
    int ItemCount() const { return FItemCount; }
    QDateTime StartTime() const;
    bool Succeeded() const { return FSucceeded; }
    int DataSpeed() const { return FDataSpeed; }
    qint64 TickCount() const { return FTickCount; }
    bool IsRunning() const { return FIsRunning; }
    int ErrorCount() const { return FErrorCount; }
    QString FailedInfo() const { return FFailedInfo.GetValue(); }
    bool UserCancelled() const { return FUserCancelled; }
    QString SuccessText() const { return FSuccessText.GetValue(); }
    void SetSuccessText(const QString &Text) { FSuccessText.SetValue(Text); }

private:
    // Stop without taking FLifeLock (the caller holds it).
    void StopLocked(const QString &Text, bool Succeeded);

    QMutex FLifeLock;
    TThreadString FText;
    std::atomic<int> FDataSize{0};
    std::atomic<bool> FStopFlag{false};
    std::atomic<bool> FCompleted{false};
    std::atomic<int> FItemNumber{0};
    std::atomic<int> FItemCount{0};
    std::atomic<qint64> FStartTime{0}; // milliseconds since the epoch
    std::atomic<bool> FSucceeded{false};
    std::atomic<int> FDataSpeed{0};
    std::atomic<qint64> FTickCount{0};
    std::atomic<bool> FIsRunning{false};
    std::atomic<int> FErrorCount{0};
    TThreadString FFailedInfo;
    std::atomic<bool> FUserCancelled{false};
    TThreadString FSuccessText;
};
