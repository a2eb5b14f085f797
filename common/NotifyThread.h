#pragma once
// TNotifyThread: a worker thread for a page's long-running loop (connection
// test, dump download, endless test, FN document list).
//
// The thread is created idle ("suspended") and runs once start() is called.
// Its body calls the given event once, with the thread as argument. The page
// that owns the thread keeps its own stop flag, which the body polls; the
// page sets the flag from the GUI thread and destroys the thread object
// (which waits for the body to end) before starting a new one and when the
// page itself is destroyed.
//
// The body must not touch widgets. Its end (buttons on again, messages) is
// handled on the GUI thread through Synchronize or a queued signal.

#include <QString>
#include <QThread>

#include <functional>

class TNotifyThread : public QThread
{
    Q_OBJECT

public:
    using TThreadEvent = std::function<void(TNotifyThread *)>;

    explicit TNotifyThread(TThreadEvent onExecute, QObject *parent = nullptr);
    // Waits for the body to end (as WaitFor does); set the page's stop flag
    // first.
    ~TNotifyThread() override;

    // Waits for the body to end. Called on the GUI thread it keeps running
    // the work the body hands over to that thread meanwhile (Synchronize and
    // other blocking queued calls), so a body that waits for the GUI thread
    // cannot deadlock the wait. Elsewhere it is a plain wait.
    void WaitFor();

    // Runs fn on the GUI thread and returns when it has run (called from the
    // body; called on the GUI thread it simply runs fn).
    void Synchronize(const std::function<void()> &fn);

    // The message of an exception that ended the body, empty when none did.
    // Read it after the thread has finished.
    QString FatalError() const { return FFatalError; }

protected:
    void run() override;

private:
    TThreadEvent FOnExecute;
    QString FFatalError;
};
