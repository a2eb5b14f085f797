#pragma once
// TWorkThread: a background task of the wizard. A derived class puts the
// work into DoExecute, which runs on a worker thread of its own each time
// Execute is called; the work reports through State(), which the page
// polls on a timer. When the work has ended, OnCompleted runs on the GUI
// thread.
//
// Cancel and Stop wait for the worker on the GUI thread; meanwhile they
// keep running whatever the worker hands over to the GUI thread
// (TNotifyThread::Synchronize, blocking queued calls), so they cannot
// deadlock against it. OnCompleted of the ended run has been called when
// they return.

#include "TaskState.h"
#include "common/NotifyThread.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class TWorkThread
{
public:
    using TCompletedEvent = std::function<void(TWorkThread *)>;

    explicit TWorkThread(const QString &Name = QString());
    // Waits for a running worker (without calling OnCompleted); a page stops
    // its task before destroying it.
    virtual ~TWorkThread();

    TWorkThread(const TWorkThread &) = delete;
    TWorkThread &operator=(const TWorkThread &) = delete;

    // The task's work, on the worker thread. The worker always ends the
    // state of its run: an exception that escapes the work ends a task that
    // has not completed as failed, with the exception's message; work that
    // returns without ending it ends it stopped ("Операция прервана",
    // failed) when the stop flag is raised, else with success.
    virtual void DoExecute() {}
    // Starts DoExecute on a fresh worker thread (after waiting for the
    // previous one). The new run supersedes the previous one: an end of the
    // previous run not handled yet is dropped, so OnCompleted never reports
    // it while the new run works.
    virtual void Execute();
    // Shows "Операция отменяется..." and waits for the worker to end. A
    // task overrides it to tell its work to stop, then calls this one.
    virtual void Cancel();
    // Only while started (from Execute until the run's end is handled): asks
    // the thread to end, stops the state ("Операция прервана", failed),
    // calls Cancel and waits for the thread; the state then reads
    // "Операция прервана" unless the work's own end said otherwise.
    void Stop();

    QString Name() const { return FName; }
    void SetName(const QString &Name) { FName = Name; }
    TCompletedEvent OnCompleted() const { return FOnCompleted; }
    void SetOnCompleted(TCompletedEvent Event) { FOnCompleted = std::move(Event); }
    // From Execute until the run's end has been handled on the GUI thread.
    bool Started() const { return FStarted; }
    TTaskState &State() { return FState; }
    const TTaskState &State() const { return FState; }

protected:
    // The worker thread of the current run (null before the first Execute).
    TNotifyThread *Thread() const { return FThread.get(); }

private:
    void RunBody();
    void Terminated(quint64 Run);
    // Waits for the worker, then handles its end now if it is still pending.
    void WaitForThread();

    std::atomic<bool> FStarted{false};
    std::unique_ptr<TNotifyThread> FThread;
    TCompletedEvent FOnCompleted;
    TTaskState FState;
    QString FName;
    // Receives the worker's end on the GUI thread; discards pending ends
    // when the task is destroyed.
    std::unique_ptr<QObject> FReceiver;
    quint64 FRun = 0;
};
