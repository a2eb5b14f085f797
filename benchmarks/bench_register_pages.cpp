// The register reading pages against the in-process virtual cash register,
// page shown: all 256 cash registers, all 427 extended registers
// ("Денежные регистры") and all 256 operation registers ("Операционные
// регистры") into the memo, each through the page's own button. Target:
// each reading under 200 ms. The device memory goes to a temporary folder,
// the driver's settings to Qt's test folder.

#include "BenchApplication.h"
#include "BenchDriver.h"
#include "bench/pages/device/fmuCashTotalizer.h"
#include "bench/pages/device/fmuWorkTotalizer.h"
#include "driver/TarvoComponent.h"
#include "driver/untDriver.h"
#include "emulator/core/VirtualTarvo.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRuns = 5;
constexpr qint64 kTargetMs = 200;

// The median of kRuns clicks of the page's button, in ms; prints the figures.
qint64 Measure(QWidget &page, const char *button, const char *what)
{
    auto *btn = page.findChild<QPushButton *>(QLatin1String(button));
    auto *memo = page.findChild<QPlainTextEdit *>(QStringLiteral("Memo"));
    std::vector<qint64> times;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer clock;
        clock.start();
        btn->click();
        times.push_back(clock.elapsed());
    }
    std::sort(times.begin(), times.end());
    const qint64 median = times[times.size() / 2];
    std::printf("%-34s median %4lld ms, best %4lld ms, worst %4lld ms, %d lines: target < %lld ms %s\n", what,
                static_cast<long long>(median), static_cast<long long>(times.front()),
                static_cast<long long>(times.back()), int(memo->document()->blockCount()),
                static_cast<long long>(kTargetMs), median < kTargetMs ? "met" : "MISSED");
    return median;
}

} // namespace

int main(int argc, char *argv[])
{
    TBenchApplication app(argc, argv);
    if (!BenchConnectDriver())
        return 1;

    TfmCashTotalizer cash;
    cash.resize(900, 600);
    cash.show();
    TfmWorkTotalizer work;
    work.resize(900, 600);
    work.show();
    bool met = true;
    met &= Measure(cash, "btnRead", "256 cash registers:") < kTargetMs;
    met &= Measure(cash, "btnReadEx", "427 extended cash registers:") < kTargetMs;
    met &= Measure(work, "btnRead", "256 operation registers:") < kTargetMs;
    FreeDriver();
    return met ? 0 : 2;
}
