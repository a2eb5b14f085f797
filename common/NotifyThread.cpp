#include "NotifyThread.h"

#include "driver/TarvoError.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

TNotifyThread::TNotifyThread(TThreadEvent onExecute, QObject *parent)
    : QThread(parent), FOnExecute(std::move(onExecute))
{}

// Destroying the thread waits through WaitFor, so a body that is handing
// work to the GUI thread at that moment cannot deadlock the page that owns it.
TNotifyThread::~TNotifyThread() { WaitFor(); }

void TNotifyThread::WaitFor()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        wait();
        return;
    }
    // Hand-overs arrive as posted meta-call events for objects of this
    // thread; run them between short waits until the body has returned.
    constexpr int ServePeriodMs = 5;
    while (!wait(QDeadlineTimer(ServePeriodMs)))
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

void TNotifyThread::Synchronize(const std::function<void()> &fn)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        fn();
        return;
    }
    QMetaObject::invokeMethod(app, fn, Qt::BlockingQueuedConnection);
}

void TNotifyThread::run()
{
    // An exception must not leave a thread body: it would end the process.
    // The message is kept for the page, which reports it on the GUI thread.
    try {
        if (FOnExecute)
            FOnExecute(this);
    } catch (const EAbort &) {
    } catch (const EDriverError &e) {
        FFatalError = e.message();
    } catch (const std::exception &e) {
        FFatalError = QString::fromLocal8Bit(e.what());
    } catch (...) {
        FFatalError = QStringLiteral("Unknown error");
    }
}
