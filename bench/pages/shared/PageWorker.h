#pragma once
// TPageWorker: the background run of a page's long loop (the dump download,
// the FN document list, the test receipt generator, the connection test).
// The loop runs on a TNotifyThread and polls the stop flag; a timer on the
// GUI thread shows its progress meanwhile; its end is handed back to the GUI
// thread by the thread's finished signal, however the loop ended (an
// exception included). The end of a run that was followed by another is
// dropped.
//
// From Start until its end has been handed back the page owns the driver
// (TDriverOwner): no other page's command comes between the loop's driver
// calls, and no other page's run starts.
//
// The page stops the worker in its own destructor (Stop), before the members
// the loop uses are gone.

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class QTimer;
class TNotifyThread;

class TPageWorker : public QObject
{
public:
    // Parent is the page: the owner of the driver while a run goes on.
    // Progress runs every IntervalMs on the GUI thread while a run goes on.
    TPageWorker(QObject *Parent, int IntervalMs, std::function<void()> Progress);
    ~TPageWorker() override;

    // Claims the driver for the page (EDriverError with the busy message,
    // and nothing started, while another page's run holds it), then runs
    // Body on a new thread (the previous one, already at its end, is waited
    // for first) with the stop flag down. Done runs on the GUI thread after
    // Body ended, however it ended, with the message of an exception that
    // ended it (empty when none did); the driver is free again by then.
    void Start(std::function<void()> Body, std::function<void(const QString &Fatal)> Done);
    // The loop ends after its current step; Done still follows.
    void RequestStop() { FStopFlag = true; }
    bool StopRequested() const { return FStopFlag; }
    // Raises the stop flag and waits for the thread to end.
    void Stop();
    // A run was started and its Done has not run yet.
    bool Running() const { return m_claimed; }

private:
    void Finished(int Run, const std::function<void(const QString &)> &Done);
    void ReleaseDriver();

    QObject *m_page;
    QTimer *FTimer;
    std::unique_ptr<TNotifyThread> FThread;
    std::atomic<bool> FStopFlag{false};
    int FRun = 0;
    bool m_claimed = false;
};
