/*
 * Tracks a task's progress for a GUI reader; Start and every stop change the life fields under
 * FLifeLock, while progress counters change as lone atomics.
 */
#include "TaskState.h"

#include "common/Gettext.h"

#include <QElapsedTimer>
#include <QThread>

TTaskState::TTaskState() = default;

qint64 TTaskState::Tick()
{
    // One monotonic clock for the process, started on first use.
    static const QElapsedTimer clock = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    // The static is initialised once, thread-safely, so all tasks measure from the same moment.
    return clock.elapsed();
}

void TTaskState::Start(int ItemCount)
{
    QMutexLocker lock(&FLifeLock);
    FDataSize = 0;
    FDataSpeed = 0;
    FStartTime = QDateTime::currentMSecsSinceEpoch();
    FCompleted = false;
    FSucceeded = false;
    // A task whose thread was asked to stop before its work began keeps the
    // stop: the request would otherwise be lost here.
    FStopFlag = QThread::currentThread()->isInterruptionRequested();
    FUserCancelled = false;
    // This tick is the baseline for GetTimeElapsed and the data speed; FStartTime is wall-clock
    // time, kept only for StartTime.
    FTickCount = Tick();
    FIsRunning = true;
    FItemNumber = 0;
    FErrorCount = 0;
    FItemCount = ItemCount;
    FFailedInfo.SetValue(QString());
}

void TTaskState::CheckStopFlag() const
{
    if (FStopFlag)
        throw ETaskCancelled(_("Операция отменена"));
}

void TTaskState::Stop(const QString &Text, bool Succeeded)
{
    QMutexLocker lock(&FLifeLock);
    StopLocked(Text, Succeeded);
}

void TTaskState::StopLocked(const QString &Text, bool Succeeded)
{
    SetText(Text);
    FStopFlag = true;
    FCompleted = true;
    FSucceeded = Succeeded;
    FIsRunning = false;
    if (!Succeeded)
        FFailedInfo.SetValue(Text);
}

void TTaskState::Success() { Stop(SuccessText(), true); }

void TTaskState::Fail(const QString &ErrorText)
{
    QMutexLocker lock(&FLifeLock);
    StopLocked(_("Ошибка"), false);
    // The failure text replaces the "Ошибка" that StopLocked stored, inside the same lock.
    FFailedInfo.SetValue(ErrorText);
}

void TTaskState::UserCancel()
{
    QMutexLocker lock(&FLifeLock);
    StopLocked(_("Операция отменена"), false);
    FUserCancelled = true;
    FFailedInfo.SetValue(_("Операция отменена пользователем"));
}

void TTaskState::StopUnlessCompleted(const QString &Text, bool Succeeded)
{
    QMutexLocker lock(&FLifeLock);
    // The test and the stop share one lock, so a worker's end cannot overwrite a stop that the GUI
    // thread has already made.
    if (!FCompleted)
        StopLocked(Text, Succeeded);
}

void TTaskState::StepProgress(int Count) { FItemNumber += Count; }

void TTaskState::UpdateItemNumber(int N) { FItemNumber = N; }

void TTaskState::UpdateErrorCount(int N) { FErrorCount = N; }

void TTaskState::IncErrorCount(int N) { FErrorCount += N; }

void TTaskState::UpdateTickCount(qint64 Value) { FTickCount = Value; }

void TTaskState::UpdateDataSize(int Size)
{
    FDataSize += Size;
    // Example: 5000 bytes after 2500 ms gives 2 whole seconds and a speed of 2500; before the
    // first second the speed keeps its old value.
    const qint64 seconds = (Tick() - FTickCount) / 1000;
    if (seconds >= 1)
        FDataSpeed = int(FDataSize / seconds);
}

// Only the stop flag is cleared; completion and texts stay as they are.
void TTaskState::Reset() { FStopFlag = false; }

int TTaskState::GetPercents() const
{
    const int count = FItemCount;
    if (count <= 0)
        return 0;
    // The product is widened to 64 bits before multiplying by 100; 3 of 8 steps gives 37.
    return int(qint64(FItemNumber) * 100 / count);
}

qint64 TTaskState::GetTimeElapsed() const { return Tick() - FTickCount; }

qint64 TTaskState::GetTimeRemain() const
{
    const int percents = GetPercents();
    if (!FIsRunning || FItemCount <= 0 || percents <= 0)
        return 0;
    const qint64 elapsed = GetTimeElapsed();
    // Example: 30000 ms at 25% projects 120000 ms in all, which leaves 90000.
    return elapsed * 100 / percents - elapsed;
}

QDateTime TTaskState::StartTime() const { return QDateTime::fromMSecsSinceEpoch(FStartTime); }
