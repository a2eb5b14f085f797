// The dump page's download of the 1 MB program memory against the
// in-process virtual cash register, page shown: the time from "Закачать
// данные" to the end of the download, and how responsive the window stays
// meanwhile, as the longest gap between two runs of a zero-interval timer on
// the GUI thread (every gap is a time the window could not react). Targets:
// the download under 2 s, no gap over 100 ms.

#include "BenchApplication.h"
#include "BenchDriver.h"
#include "BenchGapProbe.h"
#include "bench/pages/device/fmuReadDump.h"
#include "driver/TarvoComponent.h"
#include "driver/untDriver.h"
#include "emulator/core/VirtualTarvo.h"
#include "emulator/surface/dump/EmuDump.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kRuns = 3;
constexpr qint64 kTargetMs = 2000;
constexpr qint64 kGapTargetMs = 100;
constexpr int kProgramMemory = 6; // the item of device code 06h

} // namespace

int main(int argc, char *argv[])
{
    TBenchApplication app(argc, argv);
    if (!BenchConnectDriver())
        return 1;

    TfmReadDump page;
    page.Initialize();
    page.resize(900, 600);
    page.show();
    page.findChild<QComboBox *>(QStringLiteral("cbDeviceCode"))->setCurrentIndex(kProgramMemory);
    auto *btnDownload = page.findChild<QPushButton *>(QStringLiteral("btnDownload"));

    bool met = true;
    for (int run = 1; run <= kRuns; ++run) {
        TBenchGapProbe probe(0);
        QElapsedTimer clock;
        clock.start();
        probe.Start();
        btnDownload->click();
        while (page.Downloading())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        const qint64 ms = clock.elapsed();
        probe.Stop();
        const qint64 longestGap = probe.LongestMs();
        const qint64 bytes = page.Dump().size();
        const bool ok = bytes == EmuDump::ProgramMemorySize && ms < kTargetMs && longestGap <= kGapTargetMs;
        met &= ok;
        std::printf("run %d: %lld bytes in %lld ms (%d blocks), longest gap between events %lld ms: "
                    "targets < %lld ms, gap <= %lld ms %s\n",
                    run, static_cast<long long>(bytes), static_cast<long long>(ms), int(bytes / EmuDump::BlockSize),
                    static_cast<long long>(longestGap), static_cast<long long>(kTargetMs),
                    static_cast<long long>(kGapTargetMs), ok ? "met" : "MISSED");
    }
    FreeDriver();
    return met ? 0 : 2;
}
