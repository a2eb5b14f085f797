#include "PageWorker.h"

#include "common/NotifyThread.h"

#include <QScopeGuard>
#include <QTimer>

TPageWorker::TPageWorker(QObject *Parent, int IntervalMs, std::function<void()> Progress)
    : QObject(Parent), FTimer(new QTimer(this))
{
    FTimer->setInterval(IntervalMs);
    connect(FTimer, &QTimer::timeout, this, std::move(Progress));
}

TPageWorker::~TPageWorker() { Stop(); }

void TPageWorker::Stop()
{
    FStopFlag = true;
    FThread.reset(); // waits for the thread
}

void TPageWorker::Start(std::function<void()> Body, std::function<void(const QString &Fatal)> Done)
{
    Stop(); // the previous thread, already at its end
    FStopFlag = false;
    const int run = ++FRun;
    FThread =
        std::make_unique<TNotifyThread>([this, run, Body = std::move(Body), Done = std::move(Done)](TNotifyThread *) {
            const auto finished = qScopeGuard([this, run, Done] {
                QMetaObject::invokeMethod(
                    this, [this, run, Done] { Finished(run, Done); }, Qt::QueuedConnection);
            });
            Body();
        });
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
    Done(fatal);
}
