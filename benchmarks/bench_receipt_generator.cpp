// Receipts per second of the test receipt generator ("Тестовые чеки": the
// page and its worker) against the in-process virtual cash register with no
// link delay, at 1, 10 and 100 items per receipt, and the longest gap
// between two window events the GUI thread processed during each run.
// Targets: at least 500 ten-item receipts per second; no gap over 50 ms.
// The device memory goes to a temporary folder, the driver's settings to
// Qt's test folder.

#include "BenchApplication.h"
#include "BenchGapProbe.h"
#include "bench/pages/legacy/ReceiptGenerator.h"
#include "bench/pages/legacy/fmuTestMultiReceipt.h"
#include "driver/TarvoComponent.h"
#include "driver/untDriver.h"
#include "emulator/books/fn/EmuFN.h"
#include "emulator/core/VirtualTarvo.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

constexpr double kTargetTenItemRate = 500;
constexpr qint64 kTargetGapMs = 50;

// Forwards everything to the virtual cash register and adds up, per
// method, the calls and the time they took (the worker alone calls it
// during a run).
class TTimingTarvo : public ITarvo51
{
public:
    explicit TTimingTarvo(ITarvo51 *inner) : FInner(inner) {}

    QVariant GetProperty(TarvoMember member) override { return FInner->GetProperty(member); }
    void SetProperty(TarvoMember member, const QVariant &value) override { FInner->SetProperty(member, value); }
    int Invoke(TarvoMember member) override
    {
        QElapsedTimer clock;
        clock.start();
        const int code = FInner->Invoke(member);
        FNanoseconds[member] += clock.nsecsElapsed();
        ++FCalls[member];
        return code;
    }
    qint64 TotalMs() const
    {
        qint64 total = 0;
        for (qint64 ns : FNanoseconds)
            total += ns;
        return total / 1000000;
    }
    void Reset()
    {
        FNanoseconds.clear();
        FCalls.clear();
    }
    // The methods that took longest in all, with their calls and mean time.
    void Print(int count) const
    {
        QList<TarvoMember> members = FNanoseconds.keys();
        std::sort(members.begin(), members.end(),
                  [this](TarvoMember a, TarvoMember b) { return FNanoseconds[a] > FNanoseconds[b]; });
        for (int i = 0; i < members.size() && i < count; ++i) {
            const TarvoMember m = members[i];
            std::printf("      %-24s %7lld calls, %8.3f ms each, %7.0f ms in all\n", TarvoMemberName(m),
                        static_cast<long long>(FCalls[m]), FNanoseconds[m] / 1e6 / FCalls[m], FNanoseconds[m] / 1e6);
        }
    }

private:
    std::unique_ptr<ITarvo51> FInner;
    QHash<TarvoMember, qint64> FNanoseconds;
    QHash<TarvoMember, qint64> FCalls;
};

struct TRun
{
    int Items;
    int Receipts;
};

// Enough receipts for each run to last a few seconds at the target rate.
const TRun kRuns[] = {{1, 3000}, {10, 1500}, {100, 150}};

struct TResult
{
    qint64 Ms = 0;
    double Rate = 0;
    qint64 Gap = 0;
    int Receipts = 0;
    QString Error;
};

// The longest wait of the window while nothing runs, for comparison: what
// the machine's own load costs the GUI thread.
qint64 IdleGap(int ms)
{
    TBenchGapProbe probe(1);
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    probe.Start();
    loop.exec();
    return probe.LongestMs();
}

TResult RunOnce(TfmTestMultiReceipt &page, const TRun &run)
{
    page.findChild<QSpinBox *>(QStringLiteral("seOperationCount"))->setValue(run.Items);
    page.findChild<QSpinBox *>(QStringLiteral("seReceiptCount"))->setValue(run.Receipts);

    TBenchGapProbe probe(1);
    QEventLoop loop;
    QObject::connect(&page, &TfmTestMultiReceipt::RunEnded, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    clock.start();
    probe.Start();
    page.findChild<QPushButton *>(QStringLiteral("btnStart"))->click();
    loop.exec();
    const qint64 ms = std::max<qint64>(1, clock.elapsed());
    probe.Stop();

    TResult result;
    result.Receipts = page.Generator()->RecCount();
    result.Ms = ms;
    result.Rate = result.Receipts * 1000.0 / ms;
    result.Gap = probe.LongestMs();
    const TCommandResult ended = page.CommandResult();
    if (ended.Code != 0 || result.Receipts != run.Receipts)
        result.Error = QStringLiteral("(%1) %2").arg(ended.Code).arg(ended.Description);
    return result;
}

} // namespace

int main(int argc, char *argv[])
{
    TBenchApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", app.TemporaryPath().toUtf8());

    TVirtualTarvo *component = nullptr;
    TTimingTarvo *timing = nullptr;
    TarvoComponent::SetFactoryOverride([&component, &timing]() -> ITarvo51 * {
        component = new TVirtualTarvo;
        component->SetProperty(TarvoMember::ConnectionType, 0);
        component->SetProperty(TarvoMember::ComNumber, 1);
        component->SetProperty(TarvoMember::BaudRate, 1);
        timing = new TTimingTarvo(component);
        return timing;
    });
    if (Driver().Connect() != 0) {
        std::fprintf(stderr, "cannot connect to the virtual cash register: %s\n",
                     qPrintable(Driver().ResultCodeDescription()));
        return 1;
    }
    // A registered FN with an open shift takes receipts.
    TEmuDevice &device = component->device();
    device.runCommand(true, [&] {
        device.setValue(QLatin1String(EmuFNKey::Phase), EmuFNPhase::Fiscal);
        return 0;
    });
    if (Driver().OpenSession() != 0) {
        std::fprintf(stderr, "cannot open a shift: %s\n", qPrintable(Driver().ResultCodeDescription()));
        return 1;
    }

    TfmTestMultiReceipt page;
    page.resize(900, 600);
    page.show();
    // The page's first painting is done before the runs are measured.
    QEventLoop settle;
    QTimer::singleShot(300, &settle, &QEventLoop::quit);
    settle.exec();
    // Cashless payment, prices and quantities as the page's defaults.
    page.findChild<QComboBox *>(QStringLiteral("cbPaymentType"))->setCurrentIndex(1);

    bool met = true;
    std::printf("test receipt generator on the virtual cash register (no link delay):\n");
    std::printf("  idle window for 3 s: longest gap %lld ms (the machine's own load)\n",
                static_cast<long long>(IdleGap(3000)));
    for (const TRun &run : kRuns) {
        timing->Reset();
        const TResult result = RunOnce(page, run);
        if (!result.Error.isEmpty()) {
            std::fprintf(stderr, "run of %d-item receipts failed after %d receipts: %s\n", run.Items, result.Receipts,
                         qPrintable(result.Error));
            return 1;
        }
        std::printf(
            "  %3d items per receipt: %d receipts, %.0f receipts/s (%.0f items/s), longest window gap %lld ms\n",
            run.Items, result.Receipts, result.Rate, result.Rate * run.Items, static_cast<long long>(result.Gap));
        std::printf("    device commands took %lld of the run's %lld ms; the slowest:\n",
                    static_cast<long long>(timing->TotalMs()), static_cast<long long>(result.Ms));
        timing->Print(4);
        if (run.Items == 10 && result.Rate < kTargetTenItemRate)
            met = false;
        if (result.Gap > kTargetGapMs)
            met = false;
    }
    std::printf("targets (>= %.0f ten-item receipts/s, no gap over %lld ms): %s\n", kTargetTenItemRate,
                static_cast<long long>(kTargetGapMs), met ? "met" : "MISSED");
    FreeDriver();
    return met ? 0 : 2;
}
