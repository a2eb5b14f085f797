/*
 * Each timer tick records the time since the previous tick and keeps the largest; Start resets
 * both.
 */
#include "BenchGapProbe.h"

#include <algorithm>

TBenchGapProbe::TBenchGapProbe(int IntervalMs)
{
    FTimer.setInterval(IntervalMs);
    QObject::connect(&FTimer, &QTimer::timeout, [this] { FLongestMs = std::max(FLongestMs, FSinceLast.restart()); });
}

void TBenchGapProbe::Start()
{
    FLongestMs = 0;
    FSinceLast.start();
    FTimer.start();
}
