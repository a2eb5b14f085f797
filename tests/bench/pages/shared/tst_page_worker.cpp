#include "bench/pages/shared/PageWorker.h"
#include "driver/TarvoError.h"
#include "driver/untDriverOwner.h"

#include <QCoreApplication>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <functional>
#include <stdexcept>

// The background run of a page's long loop: the body on its own thread, the
// end on the GUI thread however the body ended, the stop flag, the progress
// timer while the run goes on.
class TestPageWorker : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void endFollowsTheBody_data();
    void endFollowsTheBody();
    void stopIsSeenByTheBody();
    void progressRunsWhileTheBodyWorks();
    void runHoldsTheDriver();
};

void TestPageWorker::endFollowsTheBody_data()
{
    QTest::addColumn<std::function<void()>>("body");
    QTest::addColumn<QString>("fatal");
    QTest::newRow("returns") << std::function<void()>([] {}) << QString();
    QTest::newRow("silent abort") << std::function<void()>([] { throw EAbort(); }) << QString();
    QTest::newRow("driver error") << std::function<void()>([] { throw EDriverError(QStringLiteral("Нет связи")); })
                                  << QStringLiteral("Нет связи");
    QTest::newRow("other exception") << std::function<void()>([] { throw std::runtime_error("out of memory"); })
                                     << QStringLiteral("out of memory");
}

void TestPageWorker::endFollowsTheBody()
{
    QFETCH(std::function<void()>, body);
    QFETCH(QString, fatal);
    QObject page;
    TPageWorker worker(&page, 1000, [] {});
    std::atomic<bool> bodyRan{false};
    QThread *bodyThread = nullptr;
    int ends = 0;
    QString endFatal;
    bool endOnGuiThread = false;
    bool freeAtEnd = false;
    worker.Start(
        [&] {
            bodyThread = QThread::currentThread();
            bodyRan = true;
            body();
        },
        [&](const QString &message) {
            ++ends;
            endFatal = message;
            freeAtEnd = TDriverOwner::Instance().Owner() == nullptr;
            endOnGuiThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        });
    QTRY_COMPARE(ends, 1);
    QVERIFY(bodyRan);
    QVERIFY(bodyThread != QCoreApplication::instance()->thread());
    QVERIFY(endOnGuiThread);
    QVERIFY(freeAtEnd); // however the body ended, the page is usable again
    QCOMPARE(endFatal, fatal);
    QCoreApplication::processEvents();
    QCOMPARE(ends, 1);
}

void TestPageWorker::stopIsSeenByTheBody()
{
    QObject page;
    TPageWorker worker(&page, 1000, [] {});
    std::atomic<bool> started{false};
    bool ended = false;
    worker.Start(
        [&] {
            started = true;
            while (!worker.StopRequested())
                QThread::msleep(1);
        },
        [&](const QString &) { ended = true; });
    QTRY_VERIFY(started);
    QVERIFY(!ended);
    worker.RequestStop();
    QTRY_VERIFY(ended);

    // A new run starts with the flag down.
    std::atomic<bool> stopSeenAtStart{true};
    ended = false;
    worker.Start([&] { stopSeenAtStart = worker.StopRequested(); }, [&](const QString &) { ended = true; });
    QTRY_VERIFY(ended);
    QVERIFY(!stopSeenAtStart);
}

void TestPageWorker::progressRunsWhileTheBodyWorks()
{
    QObject page;
    int progress = 0;
    TPageWorker worker(&page, 5, [&] { ++progress; });
    std::atomic<bool> release{false};
    bool ended = false;
    worker.Start(
        [&] {
            while (!release)
                QThread::msleep(1);
        },
        [&](const QString &) { ended = true; });
    QTRY_VERIFY(progress >= 2);
    release = true;
    QTRY_VERIFY(ended);
    const int atEnd = progress;
    QTest::qWait(30); // the timer has stopped with the run
    QCOMPARE(progress, atEnd);
}

// From Start to its end the page owns the driver: another page's run is
// refused before its body runs, and the driver is free again for the end.
// A worker destroyed in the middle of its run gives the driver back too.
void TestPageWorker::runHoldsTheDriver()
{
    QObject page;
    page.setProperty("windowTitle", QStringLiteral("Данные"));
    QObject otherPage;
    TPageWorker worker(&page, 1000, [] {});
    std::atomic<bool> release{false};
    bool ended = false;
    worker.Start(
        [&] {
            while (!release)
                QThread::msleep(1);
        },
        [&](const QString &) { ended = true; });
    QCOMPARE(TDriverOwner::Instance().Owner(), &page);
    QVERIFY(worker.Running());

    bool otherRan = false;
    {
        TPageWorker other(&otherPage, 1000, [] {});
        try {
            other.Start([&] { otherRan = true; }, [](const QString &) {});
            QFAIL("another page's run started");
        } catch (const EDriverError &e) {
            QVERIFY(e.message().contains(QStringLiteral("\"Данные\"")));
        }
    }
    release = true;
    QTRY_VERIFY(ended);
    QVERIFY(!otherRan);
    QCOMPARE(TDriverOwner::Instance().Owner(), nullptr);

    {
        TPageWorker other(&otherPage, 1000, [] {});
        other.Start(
            [&] {
                while (!other.StopRequested())
                    QThread::msleep(1);
            },
            [](const QString &) {});
        QCOMPARE(TDriverOwner::Instance().Owner(), &otherPage);
    }
    QCOMPARE(TDriverOwner::Instance().Owner(), nullptr);
}

QTEST_GUILESS_MAIN(TestPageWorker)
#include "tst_page_worker.moc"
