#pragma once
// TBenchGapProbe: the longest time the window (the GUI thread) waited while
// something ran. A timer fires whenever the GUI thread is free; the longest
// time between two of its events is the longest wait.

#include <QElapsedTimer>
#include <QTimer>

class TBenchGapProbe
{
public:
    // IntervalMs: the probe timer's interval (0: whenever the event loop is
    // idle).
    explicit TBenchGapProbe(int IntervalMs);

    // Starts measuring from now, forgetting an earlier longest wait.
    void Start();
    void Stop() { FTimer.stop(); }
    qint64 LongestMs() const { return FLongestMs; }

private:
    QTimer FTimer;
    QElapsedTimer FSinceLast;
    qint64 FLongestMs = 0;
};
