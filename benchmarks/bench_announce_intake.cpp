// Intake of device announcements by the wizard, in devices per second,
// while the list already holds 0, 100, 500 and 1000 devices (1000 is the
// list's bound: every new device then pushes the oldest one out). Each
// figure is the next 100 new devices after the list was filled to that
// size, over 20 fresh fills:
//  - parse:    the listener's own work per datagram (TakeDatagram: parse,
//              look up the serial, add), no socket;
//  - listener: datagrams over the loopback address into the listener;
//  - page:     datagrams over the loopback address into the TCP page, rows
//              included, as the user sees them.
// The listener and the page use a free port of their own
// (TARVO_ANNOUNCE_PORT); the driver is the in-process virtual cash register,
// its memory in a temporary folder.

#include "BenchApplication.h"
#include "driver/TarvoComponent.h"
#include "emulator/core/VirtualTarvo.h"
#include "wizard/connect/TCPDeviceSearch.h"
#include "wizard/connect/fmuTCPParams.h"
#include "wizard/shell/untWizardDriver.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QStandardPaths>
#include <QTimer>
#include <QTreeWidget>
#include <QUdpSocket>

#include <cstdio>
#include <functional>

namespace {

constexpr int kSizes[] = {0, 100, 500, TTCPSearchItems::MaxCount};
// New devices timed after each fill; sent at once, well within a socket's
// buffer.
constexpr int kRound = 100;
constexpr int kFills = 20;

QByteArray Announcement(int serial)
{
    return QStringLiteral("SN=%1;IP=10.%2.%3.%4; port=7778")
        .arg(serial)
        .arg((serial >> 16) & 255)
        .arg((serial >> 8) & 255)
        .arg(serial & 255)
        .toLatin1();
}

quint16 FreeUdpPort()
{
    QUdpSocket probe;
    probe.bind(QHostAddress(QHostAddress::Any), 0);
    return probe.localPort();
}

// Runs the event loop until done() holds (or 10 s pass).
bool WaitFor(const std::function<bool()> &done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 10000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Sends devices [first, first + count) in rounds, each round waited for
// until received() has counted it. Returns the nanoseconds taken, or -1.
qint64 SendAndWait(QUdpSocket &sender, quint16 port, int first, int count, const std::function<int()> &received)
{
    QElapsedTimer clock;
    clock.start();
    for (int sent = 0; sent < count; sent += kRound) {
        const int round = qMin(kRound, count - sent);
        for (int i = 0; i < round; ++i)
            sender.writeDatagram(Announcement(first + sent + i), QHostAddress(QHostAddress::LocalHost), port);
        const int expected = first + sent + round;
        if (!WaitFor([&] { return received() >= expected; }))
            return -1;
    }
    return clock.nsecsElapsed();
}

double PerSecond(qint64 nanoseconds) { return nanoseconds < 0 ? -1 : kFills * kRound * 1e9 / double(nanoseconds); }

double MeasureParse(int size)
{
    qint64 taken = 0;
    for (int fill = 0; fill < kFills; ++fill) {
        TTCPDeviceSearch search(nullptr, 0);
        for (int i = 0; i < size; ++i)
            search.TakeDatagram(Announcement(i));
        QList<QByteArray> datagrams;
        for (int i = 0; i < kRound; ++i)
            datagrams.append(Announcement(size + i));
        QElapsedTimer clock;
        clock.start();
        for (const QByteArray &datagram : datagrams)
            search.TakeDatagram(datagram);
        taken += clock.nsecsElapsed();
    }
    return PerSecond(taken);
}

// Devices reach the listener by its socket; the fill goes in directly.
double MeasureListener(int size)
{
    qint64 taken = 0;
    for (int fill = 0; fill < kFills && taken >= 0; ++fill) {
        int found = 0;
        TTCPDeviceSearch search([&found](const TTCPSearchItem &) { ++found; }, 0);
        if (!search.Start())
            return -1;
        for (int i = 0; i < size; ++i)
            search.TakeDatagram(Announcement(i));
        QUdpSocket sender;
        const qint64 round = SendAndWait(sender, search.LocalPort(), size, kRound, [&] { return found; });
        taken = round < 0 ? -1 : taken + round;
    }
    return PerSecond(taken);
}

// The page, shown as the wizard shows it: its show handler starts the
// listener. A device counts once its row is the last one; the page is filled
// through the socket as well.
double MeasurePage(int size)
{
    TfmTCPParams page;
    page.show();
    auto *list = page.findChild<QTreeWidget *>(QStringLiteral("ListView"));
    const auto received = [list] {
        const int rows = list->topLevelItemCount();
        return rows > 0 ? list->topLevelItem(rows - 1)->text(0).toInt() + 1 : 0; // serials go in order, from 0
    };
    QUdpSocket sender;
    const quint16 port = TTCPDeviceSearch::AnnouncementPort();
    qint64 taken = 0;
    for (int fill = 0; fill < kFills && taken >= 0; ++fill) {
        page.FormShow(); // listens afresh, with an empty list
        if (size > 0 && SendAndWait(sender, port, 0, size, received) < 0)
            return -1;
        const qint64 round = SendAndWait(sender, port, size, kRound, received);
        taken = round < 0 ? -1 : taken + round;
    }
    page.Prev(); // stops listening
    return PerSecond(taken);
}

} // namespace

int main(int argc, char *argv[])
{
    TBenchApplication app(argc, argv);
    qputenv(TTCPDeviceSearch::AnnouncePortVariable, QByteArray::number(FreeUdpPort()));
    TarvoComponent::SetFactoryOverride([]() -> ITarvo51 * { return new TVirtualTarvo; });

    std::printf("announcement intake, devices/s (list bound: %d devices)\n", int(TTCPSearchItems::MaxCount));
    std::printf("  %-12s %14s %14s %14s\n", "list holds", "parse", "listener", "page");
    int status = 0;
    for (const int size : kSizes) {
        const double parse = MeasureParse(size);
        const double listener = MeasureListener(size);
        const double page = MeasurePage(size);
        if (listener < 0 || page < 0)
            status = 1; // datagrams lost or the port not available
        std::printf("  %-12d %14.0f %14.0f %14.0f\n", size, parse, listener, page);
    }
    FreeDriver();
    return status;
}
