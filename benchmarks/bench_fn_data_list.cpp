// The FN documents page's list of 10,000 documents against the in-process
// virtual cash register, page shown: the time from the start of the reading
// to the list shown (every document searched on the page's worker, the list
// built, the first document read as text), and how responsive the window
// stays meanwhile, as the longest gap between two runs of a zero-interval
// timer on the GUI thread. Targets: the list under 5 s, no gap over 100 ms.
// The documents go into the FN's archive directly, in one command frame.

#include "BenchApplication.h"
#include "BenchDriver.h"
#include "BenchGapProbe.h"
#include "bench/pages/fn/fmuFNData.h"
#include "emulator/books/fn/EmuFN.h"
#include "emulator/books/fn/EmuFNArchive.h"
#include "emulator/core/VirtualTarvo.h"
#include "emulator/device/EmuDevice.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kDocuments = 10000;
constexpr int kRuns = 3;
constexpr qint64 kTargetMs = 5000;
constexpr qint64 kGapTargetMs = 100;
// A shift of this many documents: its opening, receipts, its closing.
constexpr int kShiftLength = 50;

// The archive of a working FN: shifts of receipts of income and expense.
bool FillArchive(TEmuDevice &device)
{
    return device.runCommand(true, [&] {
        device.setValue(QLatin1String(EmuFNKey::Phase), EmuFNPhase::Fiscal);
        const QString fn = EmuFNSerial(device);
        const QDateTime start = QDateTime::currentDateTime().addDays(-400);
        for (int n = 1; n <= kDocuments; ++n) {
            TEmuFNDocument doc;
            doc.number = n;
            doc.shift = (n - 1) / kShiftLength + 1;
            const int inShift = (n - 1) % kShiftLength;
            doc.type = inShift == 0                  ? EmuFNDocType::OpenShift
                       : inShift == kShiftLength - 1 ? EmuFNDocType::CloseShift
                                                     : EmuFNDocType::Receipt;
            doc.made = start.addSecs(qint64(n) * 60);
            doc.fields.insert(QStringLiteral("SessionNumber"), doc.shift);
            if (doc.type == EmuFNDocType::Receipt) {
                doc.fields.insert(QStringLiteral("OperationType"), n % 2 ? 1 : 3);
                doc.fields.insert(QStringLiteral("Summ1"), QString::number(n % 977 + 0.5, 'f', 2));
            }
            doc.tlv = EmuFNTlvString(1041, fn) + EmuFNTlvTime(1012, doc.made) + EmuFNTlvUInt32(1040, quint32(n));
            doc.fiscalSign = EmuFNFiscalSign(fn, doc.tlv);
            doc.confirmed = true;
            if (!EmuFNArchiveAdd(device, fn, doc))
                return 1;
        }
        device.setValue(QLatin1String(EmuFNKey::LastDocument), kDocuments);
        return 0;
    }) == 0;
}

} // namespace

int main(int argc, char *argv[])
{
    TBenchApplication app(argc, argv);
    TVirtualTarvo *component = nullptr;
    TarvoComponent::SetFactoryOverride([&component]() -> ITarvo51 * {
        component = static_cast<TVirtualTarvo *>(NewBenchVirtualTarvo());
        return component;
    });
    if (Driver().Connect() != 0) {
        std::fprintf(stderr, "cannot connect to the virtual cash register: %s\n",
                     qPrintable(Driver().ResultCodeDescription()));
        return 1;
    }
    QElapsedTimer filling;
    filling.start();
    if (!FillArchive(component->device())) {
        std::fprintf(stderr, "cannot fill the FN's archive\n");
        return 1;
    }
    std::printf("%d documents put into the FN's archive in %lld ms\n", kDocuments,
                static_cast<long long>(filling.elapsed()));

    TfmFNData page;
    page.resize(1100, 500);
    page.show();
    auto *list = page.findChild<QTreeWidget *>(QStringLiteral("lvDocuments"));

    bool met = true;
    for (int run = 1; run <= kRuns; ++run) {
        TBenchGapProbe probe(0);
        QElapsedTimer clock;
        clock.start();
        probe.Start();
        page.StartReading(1, kDocuments);
        while (page.Reading())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        QCoreApplication::processEvents(); // the list painted
        const qint64 ms = clock.elapsed();
        probe.Stop();
        const qint64 longestGap = probe.LongestMs();
        const int rows = list->topLevelItemCount();
        const bool ok = rows == kDocuments && ms < kTargetMs && longestGap <= kGapTargetMs;
        met &= ok;
        std::printf("run %d: %d documents listed in %lld ms (%.0f documents/s), longest gap between events %lld ms: "
                    "targets < %lld ms, gap <= %lld ms %s\n",
                    run, rows, static_cast<long long>(ms), ms > 0 ? rows * 1000.0 / ms : 0.0,
                    static_cast<long long>(longestGap), static_cast<long long>(kTargetMs),
                    static_cast<long long>(kGapTargetMs), ok ? "met" : "MISSED");
    }
    FreeDriver();
    return met ? 0 : 2;
}
