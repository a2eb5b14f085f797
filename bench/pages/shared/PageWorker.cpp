/*
 * Runs each page loop on a fresh TNotifyThread, with a timer firing the progress callback on the
 * GUI thread. A run counter ignores the finished signals of runs that were superseded. The driver
 * is claimed for the page at the first Start and released once, at the end of the latest run or in
 * the destructor.
 */
#include "PageWorker.h"

#include "common/NotifyThread.h"
#include "driver/untDriverOwner.h"

#include <QTimer>

TPageWorker::TPageWorker(QObject *Parent, int IntervalMs, std::function<void()> Progress)
    : QObject(Parent), m_page(Parent), FTimer(new QTimer(this))
{
    FTimer->setInterval(IntervalMs);
    connect(FTimer, &QTimer::timeout, this, std::move(Progress));
}

TPageWorker::~TPageWorker()
{
    // Stop comes first, so the loop no longer touches the driver when it is released.
    Stop();
    ReleaseDriver();
}

void TPageWorker::Stop()
{
    FStopFlag = true;
    FThread.reset(); // waits for the thread
}

void TPageWorker::ReleaseDriver()
{
    if (!m_claimed)
        return;
    m_claimed = false;
    TDriverOwner::Instance().Release(m_page);
}

void TPageWorker::Start(std::function<void()> Body, std::function<void(const QString &Fatal)> Done)
{
    if (!m_claimed) {
        // If Claim raises, m_claimed stays false and nothing starts.
        TDriverOwner::Instance().Claim(m_page);
        m_claimed = true;
    }
    Stop(); // the previous thread, already at its end
    FStopFlag = false;
    // Each Start advances FRun, so Finished drops the end of any earlier run and only the latest
    // Done runs.
    const int run = ++FRun;
    FThread = std::make_unique<TNotifyThread>([Body = std::move(Body)](TNotifyThread *) { Body(); });
    // Queued to this object's (the GUI) thread once run() has returned,
    // whatever the body raised.
    connect(FThread.get(), &QThread::finished, this, [this, run, Done = std::move(Done)] { Finished(run, Done); });
    FThread->start();
    FTimer->start();
}

void TPageWorker::Finished(int Run, const std::function<void(const QString &)> &Done)
{
    if (Run != FRun)
        return;
    FTimer->stop();
    QString fatal;
    if (FThread) {
        FThread->WaitFor();
        fatal = FThread->FatalError();
    }
    // The driver is released before Done, so Done may start another run or issue driver commands.
    ReleaseDriver();
    Done(fatal);
}
