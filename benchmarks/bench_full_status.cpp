// Time and driver calls of the test bench's full status report ("Полное
// состояние") against the in-process virtual cash register: all device
// tables and the 512 cash and operation registers, through the page's own
// "Получить" button. The driver component is wrapped in a decorator that
// counts method calls, property reads and property writes. Target: the whole
// report in under a second. The device memory goes to a temporary folder,
// the driver's settings to Qt's test folder.

#include "BenchApplication.h"
#include "bench/pages/device/fmuFullStatus.h"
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
constexpr qint64 kTargetMs = 1000;

struct TCounts
{
    qint64 calls = 0;
    qint64 reads = 0;
    qint64 writes = 0;
};

// Forwards everything to the virtual cash register and counts it.
class TCountingTarvo : public ITarvo51
{
public:
    TCountingTarvo(ITarvo51 *inner, TCounts *counts) : FInner(inner), FCounts(counts) {}

    QVariant GetProperty(TarvoMember member) override
    {
        ++FCounts->reads;
        return FInner->GetProperty(member);
    }
    void SetProperty(TarvoMember member, const QVariant &value) override
    {
        ++FCounts->writes;
        FInner->SetProperty(member, value);
    }
    int Invoke(TarvoMember member) override
    {
        ++FCounts->calls;
        return FInner->Invoke(member);
    }

private:
    std::unique_ptr<ITarvo51> FInner;
    TCounts *FCounts;
};

} // namespace

int main(int argc, char *argv[])
{
    TBenchApplication app(argc, argv);

    TCounts counts;
    TarvoComponent::SetFactoryOverride(
        [&counts]() -> ITarvo51 * { return new TCountingTarvo(NewBenchVirtualTarvo(), &counts); });
    if (Driver().Connect() != 0) {
        std::fprintf(stderr, "cannot connect to the virtual cash register: %s\n",
                     qPrintable(Driver().ResultCodeDescription()));
        return 1;
    }

    TfmFullStatus page;
    page.resize(800, 600);
    auto *memo = page.findChild<QPlainTextEdit *>(QStringLiteral("Memo"));
    auto *btnGet = page.findChild<QPushButton *>(QStringLiteral("btnGet"));

    // One measurement: kRuns reports; the median time in ms.
    TCounts perRun;
    QStringList text;
    const auto measure = [&] {
        std::vector<qint64> times;
        for (int run = 0; run < kRuns; ++run) {
            counts = TCounts();
            QElapsedTimer clock;
            clock.start();
            btnGet->click();
            times.push_back(clock.elapsed());
            perRun = counts;
        }
        text = memo->toPlainText().split(QLatin1Char('\n'));
        std::sort(times.begin(), times.end());
        std::printf("  median %lld ms, best %lld ms, worst %lld ms\n", static_cast<long long>(times[times.size() / 2]),
                    static_cast<long long>(times.front()), static_cast<long long>(times.back()));
        return times[times.size() / 2];
    };

    std::printf("full status report, %d runs, page hidden (driver work and report lines only):\n", kRuns);
    measure();
    std::printf("full status report, %d runs, page shown (the memo paints as in the program):\n", kRuns);
    page.show();
    const qint64 median = measure();
    std::printf("target < %lld ms: %s\n", static_cast<long long>(kTargetMs), median < kTargetMs ? "met" : "MISSED");
    std::printf("per report: %lld method calls, %lld property reads, %lld property writes, %lld lines\n",
                static_cast<long long>(perRun.calls), static_cast<long long>(perRun.reads),
                static_cast<long long>(perRun.writes), static_cast<long long>(text.size()));
    std::printf("last line: %s\n", qPrintable(text.constLast()));
    FreeDriver();
    return median < kTargetMs ? 0 : 2;
}
