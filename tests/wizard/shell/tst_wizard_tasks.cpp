// Background tasks of the wizard: the task state's bookkeeping, and the
// task thread's start, completion, cancel and stop, including a stop from
// the GUI thread while the worker waits for the GUI thread.

#include "wizard/shell/WorkThread.h"

#include <QtTest>

#include <atomic>

namespace {

// A task whose work is a function given by the test.
class TTestTask : public TWorkThread
{
public:
    std::function<void(TTestTask &)> Work;
    bool UserCancelOnCancel = false;

    void DoExecute() override
    {
        State().Start(2);
        if (Work)
            Work(*this);
    }
    // As a real task does: mark the cancellation, then wait.
    void Cancel() override
    {
        if (UserCancelOnCancel)
            State().UserCancel();
        TWorkThread::Cancel();
    }
    void HandOver(const std::function<void()> &fn) { Thread()->Synchronize(fn); }
    // The worker of the last run has ended (its end may still be pending on
    // the GUI thread).
    bool WorkerEnded() const { return Thread() && Thread()->isFinished(); }
};

// Sets a flag when it goes out of scope, so a worker waiting for the flag
// ends even when a check fails early.
struct TRelease
{
    std::atomic<bool> &flag;
    ~TRelease() { flag = true; }
};

} // namespace

class TestWizardTasks : public QObject
{
    Q_OBJECT

private slots:
    void percents_data();
    void percents();
    void stopKinds();
    void stopFlagRaisesCancellation();
    void dataSpeedAfterWholeSeconds();
    void timeRemain();

    void runsOnWorkerAndCompletesOnGuiThread();
    void stopWithoutExecuteDoesNothing();
    void stopServesHandOverWithoutDeadlock();
    void stopRightAfterExecuteReachesTask();
    void cancelOverrideMarksUserCancel();
    void escapedErrorFailsTask();
    void executeAgainRunsFreshThread();
    void workerEndsTheStateItStarted_data();
    void workerEndsTheStateItStarted();
    void stoppedStateSaysSoAfterTheWorkerEnded();
    void executeDropsThePreviousRunsPendingEnd();
};

void TestWizardTasks::percents_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("done");
    QTest::addColumn<int>("percents");
    QTest::newRow("nothing planned") << 0 << 3 << 0;
    QTest::newRow("negative plan") << -1 << 1 << 0;
    QTest::newRow("one of two") << 2 << 1 << 50;
    QTest::newRow("truncated") << 3 << 2 << 66;
    QTest::newRow("all") << 7 << 7 << 100;
}

void TestWizardTasks::percents()
{
    QFETCH(int, count);
    QFETCH(int, done);
    TTaskState state;
    state.Start(count);
    state.StepProgress(done);
    QTEST(state.GetPercents(), "percents");
}

// Every kind of stop ends the task and raises the stop flag; the texts
// depend on the kind. Start clears the outcome of the previous run.
void TestWizardTasks::stopKinds()
{
    TTaskState state;
    QVERIFY(!state.IsRunning());
    state.SetSuccessText(QStringLiteral("Связь успешно установлена"));

    state.Start(2);
    QVERIFY(state.IsRunning() && !state.Completed() && !state.StopFlag());
    state.Success();
    QVERIFY(state.Completed() && state.Succeeded() && state.StopFlag() && !state.IsRunning());
    QCOMPARE(state.GetText(), QStringLiteral("Связь успешно установлена"));
    QCOMPARE(state.FailedInfo(), QString());

    state.Start(2);
    state.Fail(QStringLiteral("Нет связи"));
    QVERIFY(state.Completed() && !state.Succeeded());
    QCOMPARE(state.GetText(), QStringLiteral("Ошибка"));
    QCOMPARE(state.FailedInfo(), QStringLiteral("Нет связи"));

    state.Start(2);
    QCOMPARE(state.FailedInfo(), QString());
    state.UserCancel();
    QVERIFY(state.UserCancelled() && !state.Succeeded() && state.StopFlag());
    QCOMPARE(state.GetText(), QStringLiteral("Операция отменена"));
    QCOMPARE(state.FailedInfo(), QStringLiteral("Операция отменена пользователем"));

    state.Start(2);
    QVERIFY(!state.UserCancelled());
    state.Stop(QStringLiteral("Не удается получить IP по DHCP 0"), false);
    QCOMPARE(state.FailedInfo(), QStringLiteral("Не удается получить IP по DHCP 0"));
}

void TestWizardTasks::stopFlagRaisesCancellation()
{
    TTaskState state;
    state.Start(1);
    state.CheckStopFlag(); // not stopped: nothing
    state.Stop(QStringLiteral("Операция прервана"), false);
    try {
        state.CheckStopFlag();
        QFAIL("a stopped task must raise");
    } catch (const ETaskCancelled &e) {
        QCOMPARE(e.message(), QStringLiteral("Операция отменена"));
    }
    state.Reset();
    state.CheckStopFlag();
}

// The speed is bytes per whole second since the start; within the first
// second it stays as it was.
void TestWizardTasks::dataSpeedAfterWholeSeconds()
{
    TTaskState state;
    state.Start(0);
    state.UpdateDataSize(500);
    QCOMPARE(state.DataSize(), 500);
    QCOMPARE(state.DataSpeed(), 0);

    state.UpdateTickCount(TTaskState::Tick() - 2500); // started two and a half seconds ago
    state.UpdateDataSize(1500);
    QCOMPARE(state.DataSize(), 2000);
    QCOMPARE(state.DataSpeed(), 1000);
}

void TestWizardTasks::timeRemain()
{
    TTaskState state;
    QCOMPARE(state.GetTimeRemain(), qint64(0)); // never started
    state.Start(0);
    QCOMPARE(state.GetTimeRemain(), qint64(0)); // nothing planned
    state.Start(4);
    state.UpdateTickCount(TTaskState::Tick() - 1000);
    QCOMPARE(state.GetTimeRemain(), qint64(0)); // nothing done yet
    state.StepProgress(1);                      // a quarter in at least a second: three times that to go
    QVERIFY(state.GetTimeRemain() >= 3000);
    state.Success();
    QCOMPARE(state.GetTimeRemain(), qint64(0));
}

void TestWizardTasks::runsOnWorkerAndCompletesOnGuiThread()
{
    TTestTask task;
    QThread *workThread = nullptr;
    QThread *completedThread = nullptr;
    bool startedWhileWorking = false;
    int completed = 0;
    task.Work = [&](TTestTask &t) {
        workThread = QThread::currentThread();
        startedWhileWorking = t.Started();
        t.State().StepProgress(2);
        t.State().SetSuccessText(QStringLiteral("Готово"));
        t.State().Success();
    };
    task.SetOnCompleted([&](TWorkThread *sender) {
        QCOMPARE(sender, static_cast<TWorkThread *>(&task));
        completedThread = QThread::currentThread();
        ++completed;
    });
    task.Execute();
    QTRY_COMPARE(completed, 1);
    QVERIFY(workThread && workThread != QThread::currentThread());
    QCOMPARE(completedThread, QThread::currentThread());
    QVERIFY(startedWhileWorking);
    QVERIFY(!task.Started());
    QVERIFY(task.State().Succeeded());
    QCOMPARE(task.State().GetPercents(), 100);
    QCOMPARE(task.State().GetText(), QStringLiteral("Готово"));
}

void TestWizardTasks::stopWithoutExecuteDoesNothing()
{
    TTestTask task;
    int completed = 0;
    task.SetOnCompleted([&](TWorkThread *) { ++completed; });
    task.State().SetText(QStringLiteral("Проверка соединения..."));
    task.Stop();
    QCOMPARE(task.State().GetText(), QStringLiteral("Проверка соединения..."));
    QVERIFY(!task.State().Completed());
    QCOMPARE(completed, 0);
}

// The worker hands work to the GUI thread after the stop has begun; the
// stop, waiting on the GUI thread, must run it, and when Stop returns the
// run's end has been handled.
void TestWizardTasks::stopServesHandOverWithoutDeadlock()
{
    TTestTask task;
    std::atomic<bool> workerStarted{false};
    int handedOver = 0;
    int completed = 0;
    task.Work = [&](TTestTask &t) {
        workerStarted = true;
        while (!t.State().StopFlag())
            QThread::yieldCurrentThread();
        t.HandOver([&] { ++handedOver; });
        t.State().CheckStopFlag();
    };
    task.SetOnCompleted([&](TWorkThread *) { ++completed; });
    task.Execute();
    QTRY_VERIFY(workerStarted);

    task.Stop();

    QCOMPARE(handedOver, 1);
    QCOMPARE(completed, 1);
    QVERIFY(!task.Started());
    QVERIFY(task.State().Completed());
    QVERIFY(!task.State().Succeeded());
    QCOMPARE(task.State().FailedInfo(), QStringLiteral("Операция прервана"));
}

// A stop issued before the worker has even begun (and so before the work
// starts its state) still stops the task.
void TestWizardTasks::stopRightAfterExecuteReachesTask()
{
    TTestTask task;
    std::atomic<bool> release{false};
    TRelease guard{release};
    task.Work = [&](TTestTask &t) {
        while (!release) {
            t.State().CheckStopFlag();
            QThread::yieldCurrentThread();
        }
    };
    task.Execute();
    task.Stop();
    QVERIFY(!task.Started());
    QVERIFY(task.State().Completed());
    QVERIFY(!task.State().Succeeded());
}

void TestWizardTasks::cancelOverrideMarksUserCancel()
{
    TTestTask task;
    task.UserCancelOnCancel = true;
    std::atomic<bool> workerStarted{false};
    task.Work = [&](TTestTask &t) {
        workerStarted = true;
        while (!t.State().StopFlag())
            QThread::yieldCurrentThread();
    };
    task.Execute();
    QTRY_VERIFY(workerStarted);
    task.Cancel();
    QVERIFY(task.State().UserCancelled());
    QCOMPARE(task.State().FailedInfo(), QStringLiteral("Операция отменена пользователем"));
    QVERIFY(!task.Started());
}

// An error that escapes the work fails a task that did not end itself,
// with the error's message; a task that ended keeps its outcome.
void TestWizardTasks::escapedErrorFailsTask()
{
    TTestTask task;
    int completed = 0;
    task.SetOnCompleted([&](TWorkThread *) { ++completed; });
    task.Work = [](TTestTask &) { throw EDriverError(QStringLiteral("Ошибка 2, Порт занят")); };
    task.Execute();
    QTRY_COMPARE(completed, 1);
    QVERIFY(task.State().Completed());
    QVERIFY(!task.State().Succeeded());
    QCOMPARE(task.State().GetText(), QStringLiteral("Ошибка 2, Порт занят"));

    task.Work = [](TTestTask &t) {
        t.State().Success();
        throw ETaskCancelled(QStringLiteral("Операция отменена"));
    };
    task.Execute();
    QTRY_COMPARE(completed, 2);
    QVERIFY(task.State().Succeeded());
}

void TestWizardTasks::executeAgainRunsFreshThread()
{
    TTestTask task;
    std::atomic<int> runs{0};
    int completed = 0;
    task.Work = [&](TTestTask &t) {
        ++runs;
        t.HandOver([] {});
        t.State().Success();
    };
    task.SetOnCompleted([&](TWorkThread *sender) {
        ++completed;
        if (completed == 1)
            sender->Execute(); // a new run started from the end of the last one
    });
    task.Execute();
    QTRY_COMPARE(completed, 2);
    QCOMPARE(runs.load(), 2);
    QVERIFY(!task.Started());
}

// Work that returns with its state still running has the worker end it:
// with success, or stopped when a stop came. The stop may come before the
// work's own Start, which then runs the state again.
void TestWizardTasks::workerEndsTheStateItStarted_data()
{
    QTest::addColumn<bool>("stopFirst");
    QTest::addColumn<bool>("succeeded");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("failedInfo");
    QTest::newRow("returns without ending") << false << true << "Готово"
                                            << "";
    QTest::newRow("stop before a late Start") << true << false << "Операция прервана"
                                              << "Операция прервана";
}

void TestWizardTasks::workerEndsTheStateItStarted()
{
    QFETCH(bool, stopFirst);
    TTestTask task;
    task.State().SetSuccessText(QStringLiteral("Готово"));
    std::atomic<bool> workerStarted{false};
    int completed = 0;
    task.SetOnCompleted([&](TWorkThread *) { ++completed; });
    task.Work = [&](TTestTask &t) {
        workerStarted = true;
        if (!stopFirst)
            return;
        while (!t.State().Completed()) // the GUI thread's stop has ended the state
            QThread::yieldCurrentThread();
        t.State().Start(2);
    };
    task.Execute();
    if (stopFirst) {
        QTRY_VERIFY(workerStarted);
        task.Stop();
    }
    QTRY_COMPARE(completed, 1);
    QVERIFY(task.State().Completed());
    QVERIFY(!task.State().IsRunning());
    QTEST(task.State().Succeeded(), "succeeded");
    QTEST(task.State().GetText(), "text");
    QTEST(task.State().FailedInfo(), "failedInfo");
}

// A stop shows "Операция отменяется..." only while the worker is still
// running: once it has ended, the state says it was stopped.
void TestWizardTasks::stoppedStateSaysSoAfterTheWorkerEnded()
{
    TTestTask task;
    std::atomic<bool> workerStarted{false};
    task.Work = [&](TTestTask &t) {
        t.State().Start(1);
        workerStarted = true;
        while (!t.State().StopFlag())
            QThread::yieldCurrentThread();
    };
    task.Execute();
    QTRY_VERIFY(workerStarted);
    task.Stop();
    QVERIFY(task.State().Completed());
    QVERIFY(!task.State().Succeeded());
    QCOMPARE(task.State().GetText(), QStringLiteral("Операция прервана"));
}

// A run whose worker ended while its end waits on the GUI thread is
// superseded by the next Execute: its end is not reported during the new
// run (it would turn the page's buttons on again); the new run's end is.
void TestWizardTasks::executeDropsThePreviousRunsPendingEnd()
{
    TTestTask task;
    std::atomic<bool> release{false};
    TRelease guard{release};
    QStringList ends;
    task.SetOnCompleted([&](TWorkThread *sender) { ends << sender->State().GetText(); });
    task.Work = [](TTestTask &t) {
        t.State().SetSuccessText(QStringLiteral("первый"));
        t.State().Success();
    };
    task.Execute();
    while (!task.WorkerEnded()) // no events served: the end stays pending
        QThread::yieldCurrentThread();

    task.Work = [&](TTestTask &t) {
        while (!release)
            QThread::yieldCurrentThread();
        t.State().SetSuccessText(QStringLiteral("второй"));
        t.State().Success();
    };
    task.Execute();
    QCOMPARE(ends, QStringList());
    QVERIFY(task.Started());
    release = true;
    QTRY_COMPARE(ends, QStringList{QStringLiteral("второй")});
    QVERIFY(!task.Started());
}

QTEST_GUILESS_MAIN(TestWizardTasks)
#include "tst_wizard_tasks.moc"
