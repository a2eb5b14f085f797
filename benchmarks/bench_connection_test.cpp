// Commands per second of the test bench's connection test ("Проверка связи")
// against the in-process virtual cash register: the page's own worker loop,
// started and stopped through its buttons, for each of its three requests.
// The device memory goes to a temporary folder, the driver's settings to
// Qt's test folder.

#include "BenchApplication.h"
#include "BenchDriver.h"
#include "bench/pages/misc/fmuConnectionTest.h"
#include "driver/TarvoComponent.h"
#include "driver/untDriver.h"
#include "emulator/core/VirtualTarvo.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

constexpr int kRunMs = 2000;

void runEventsFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void runUntil(const std::function<bool()> &done)
{
    while (!done())
        runEventsFor(10);
}

// One timed run of the page's loop; returns commands per second.
double measure(bool checkFM, bool shortStatus, int *errors)
{
    TfmConnectionTest page;
    page.findChild<QCheckBox *>(QStringLiteral("chkCheckFM"))->setChecked(checkFM);
    page.findChild<QCheckBox *>(QStringLiteral("chkUseShortStatus"))->setChecked(shortStatus);
    QElapsedTimer clock;
    clock.start();
    page.findChild<QPushButton *>(QStringLiteral("btnStart"))->click();
    runEventsFor(kRunMs);
    page.findChild<QPushButton *>(QStringLiteral("btnStop"))->click();
    runUntil([&] { return !page.Running(); });
    const qint64 elapsedMs = clock.elapsed();
    *errors = page.ErrCount();
    return page.RepCount() * 1000.0 / double(elapsedMs);
}

} // namespace

int main(int argc, char *argv[])
{
    TBenchApplication app(argc, argv);
    if (!BenchConnectDriver())
        return 1;

    const struct
    {
        const char *name;
        bool checkFM;
        bool shortStatus;
    } runs[] = {
        {"GetDeviceMetrics", false, false},
        {"GetShortECRStatus", false, true},
        {"FNGetStatus", true, false},
    };
    std::printf("connection test, %d ms per run (target: at least 50000 commands/s)\n", kRunMs);
    for (const auto &run : runs) {
        int errors = 0;
        const double perSecond = measure(run.checkFM, run.shortStatus, &errors);
        std::printf("  %-18s %10.0f commands/s  (%d errors)\n", run.name, perSecond, errors);
    }
    FreeDriver();
    return 0;
}
