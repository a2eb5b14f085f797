// Cost of driver access through TTarvo into the bundled virtual cash register:
// a property write, a property read and a status call, plus the read and write
// system calls made during the status calls (state reads must not touch the
// disk). Run from the build's bin folder; the device memory goes to a
// temporary folder.

#include "driver/Tarvo.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

struct IoCounters
{
    qint64 readCalls = -1;
    qint64 writeCalls = -1;
};

IoCounters ioCounters()
{
    IoCounters c;
    QFile f(QStringLiteral("/proc/self/io"));
    if (!f.open(QIODevice::ReadOnly))
        return c;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith("syscr:"))
            c.readCalls = line.mid(6).trimmed().toLongLong();
        else if (line.startsWith("syscw:"))
            c.writeCalls = line.mid(6).trimmed().toLongLong();
    }
    return c;
}

template <typename F> double nsPerCall(int count, F &&f)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < count; ++i)
        f(i);
    return double(timer.nsecsElapsed()) / count;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    qputenv("TARVO_VIRTUAL_DB", dir.filePath(QStringLiteral("device.sqlite")).toUtf8());

    TTarvo drv;
    drv.setComNumber(1);
    drv.setBaudRate(1);
    drv.setConnectionType(0);
    if (drv.Connect() != 0) {
        std::fprintf(stderr, "connect failed: %s\n", qPrintable(drv.ResultCodeDescription()));
        return 1;
    }
    drv.GetShortECRStatus(); // warm up: opens the memory file

    const int n = 1000000;
    int sink = 0;
    const double write = nsPerCall(n, [&](int i) { drv.setTableNumber(i & 31); });
    const double read = nsPerCall(n, [&](int) { sink += drv.TableNumber(); });
    const double readString = nsPerCall(n, [&](int) { sink += drv.ResultCodeDescription().size(); });

    const int statusCalls = 20000;
    const IoCounters before = ioCounters();
    int failures = 0;
    const double status = nsPerCall(statusCalls, [&](int) { failures += drv.GetShortECRStatus() != 0; });
    const double fullStatus = nsPerCall(statusCalls, [&](int) { failures += drv.GetECRStatus() != 0; });
    const IoCounters after = ioCounters();

    std::printf("property write      %8.1f ns   (target < 1000 ns)\n", write);
    std::printf("property read (int) %8.1f ns   (target < 1000 ns)\n", read);
    std::printf("property read (str) %8.1f ns   (target < 1000 ns)\n", readString);
    std::printf("GetShortECRStatus   %8.1f ns   (target < 20000 ns)\n", status);
    std::printf("GetECRStatus        %8.1f ns   (target < 20000 ns)\n", fullStatus);
    std::printf("status calls failed %d of %d\n", failures, 2 * statusCalls);
    std::printf("read/write syscalls during %d status calls: %lld / %lld\n", 2 * statusCalls,
                after.readCalls - before.readCalls, after.writeCalls - before.writeCalls);
    return sink == 42 ? 2 : 0;
}
