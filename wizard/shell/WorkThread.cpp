#include "WorkThread.h"

#include "common/Gettext.h"

#include <QCoreApplication>

TWorkThread::TWorkThread(const QString &Name) : FName(Name), FReceiver(std::make_unique<QObject>()) {}

TWorkThread::~TWorkThread()
{
    FOnCompleted = nullptr; // the owner is going away: nothing to tell it
    if (FThread)
        FThread->WaitFor();
}

void TWorkThread::Execute()
{
    // The run number moves on before the wait, which handles pending ends:
    // the previous run's end, superseded, is dropped there.
    const quint64 run = ++FRun;
    if (FThread) {
        WaitForThread();
        FThread.reset();
    }
    FThread = std::make_unique<TNotifyThread>([this](TNotifyThread *) { RunBody(); });
    QObject::connect(
        FThread.get(), &QThread::finished, FReceiver.get(), [this, run] { Terminated(run); }, Qt::QueuedConnection);
    // Started at once, not only when the worker gets going: a Stop right
    // after Execute must still reach the task.
    FStarted = true;
    FThread->start();
}

void TWorkThread::RunBody()
{
    FStarted = true;
    // The task normally ends its state itself. Whatever the work did (raised,
    // or returned with its state running, as when a stop came before the
    // work's Start and was reset by it), the page must not wait for a task
    // that will never complete.
    try {
        DoExecute();
    } catch (...) {
        QString message;
        try {
            throw;
        } catch (const ETaskCancelled &e) {
            message = e.message();
        } catch (const EAbort &) {
            message = _("Операция прервана");
        } catch (const EDriverError &e) {
            message = e.message();
        } catch (const std::exception &e) {
            message = QString::fromUtf8(e.what());
        } catch (...) {
            message = _("Ошибка");
        }
        FState.StopUnlessCompleted(message, false);
        return;
    }
    if (FState.StopFlag())
        FState.StopUnlessCompleted(_("Операция прервана"), false);
    else
        FState.StopUnlessCompleted(FState.SuccessText(), true);
}

void TWorkThread::Terminated(quint64 Run)
{
    if (Run != FRun || !FStarted)
        return; // a superseded run, or its end was handled already
    FStarted = false;
    if (FOnCompleted)
        FOnCompleted(this);
}

void TWorkThread::WaitForThread()
{
    FThread->WaitFor();
    // The end is posted to FReceiver just before the worker finishes; run it
    // now so that the caller sees the task ended.
    if (QCoreApplication::instance() && QThread::currentThread() == FReceiver->thread())
        QCoreApplication::sendPostedEvents(FReceiver.get(), QEvent::MetaCall);
}

void TWorkThread::Cancel()
{
    FState.SetText(_("Операция отменяется..."));
    if (FThread)
        WaitForThread();
}

void TWorkThread::Stop()
{
    if (!FStarted)
        return;
    // The thread is asked to end first: a worker that has not reached its
    // State().Start yet then keeps the stop flag raised below.
    if (FThread)
        FThread->requestInterruption();
    const QString stopped = _("Операция прервана");
    FState.Stop(stopped, false);
    Cancel();
    if (FThread)
        WaitForThread();
    // The worker has ended: "Операция отменяется..." no longer holds. The
    // state keeps the text its end gave it, which may have come before or
    // after Cancel showed that one.
    if (FState.GetText() == _("Операция отменяется..."))
        FState.SetText(stopped);
}
