// Receipts per second of the virtual cash register's receipt engine alone,
// through the driver contract (no pages, no link delay): receipts of 1, 10
// and 100 items, each item a Sale, each receipt closed with CloseCheck, on a
// model with an FN (every receipt an FN document); the same with FN items
// (FNOperation) for comparison. Target (the Sale receipts): at least 500
// ten-item receipts per second. Besides the wall-clock rate the program
// reports the rate per second of the process's own CPU time (user and
// system), which does not depend on what else the machine runs meanwhile;
// the target is judged on the wall clock. The device memory goes to a
// temporary folder, the driver's settings to Qt's test folder.

#include "driver/Tarvo.h"
#include "emulator/books/fn/EmuFN.h"
#include "emulator/core/VirtualTarvo.h"
#include "emulator/device/EmuDevice.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>

namespace {

constexpr double kTargetTenItems = 500;

bool check(TTarvo &drv, int code, const char *what)
{
    if (code == 0)
        return true;
    std::fprintf(stderr, "%s: (%d) %s\n", what, code, qPrintable(drv.ResultCodeDescription()));
    return false;
}

struct TRate
{
    double wall = -1; // per second of the clock on the wall
    double cpu = -1;  // per second of the process's CPU time
};

// How an item is registered: the legacy Sale, or an FN item.
enum class TItemCommand { Sale, FNOperation };

int registerItem(TTarvo &drv, TItemCommand command)
{
    if (command == TItemCommand::Sale)
        return drv.Sale();
    drv.setCheckType(1);
    drv.setPaymentTypeSign(4);
    drv.setPaymentItemSign(1);
    return drv.FNOperation();
}

// Issues `count` receipts of `items` items.
TRate measure(TTarvo &drv, int items, int count, TItemCommand command = TItemCommand::Sale)
{
    QElapsedTimer clock;
    clock.start();
    const std::clock_t cpuStart = std::clock();
    for (int r = 0; r < count; ++r) {
        for (int k = 0; k < items; ++k) {
            drv.setPrice(TCurrency::fromRaw(10000 + 100 * k));
            drv.setQuantity(1);
            drv.setDepartment(1 + k % 16);
            drv.setTax1(1 + k % 6);
            drv.setStringForPrinting(QStringLiteral("Товар %1").arg(k + 1));
            if (!check(drv, registerItem(drv, command), "item"))
                return {};
        }
        drv.setSumm1(TCurrency::fromRaw(100000000));
        drv.setStringForPrinting(QString());
        if (!check(drv, drv.CloseCheck(), "CloseCheck"))
            return {};
    }
    const double cpuSeconds = std::max(double(std::clock() - cpuStart) / CLOCKS_PER_SEC, 1e-6);
    return {count * 1000.0 / std::max<qint64>(clock.elapsed(), 1), count / cpuSeconds};
}

// The cost of one printing command alone (one tape line, one transaction),
// for comparison: commands per second.
double baseline(TTarvo &drv, int count)
{
    QElapsedTimer clock;
    clock.start();
    drv.setStringForPrinting(QStringLiteral("Строка"));
    for (int k = 0; k < count; ++k)
        if (!check(drv, drv.PrintString(), "PrintString"))
            return -1;
    return count * 1000.0 / std::max<qint64>(clock.elapsed(), 1);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("device.sqlite"));
    auto component = std::make_shared<TVirtualTarvo>(path);
    TTarvo drv(component);
    drv.setConnectionType(0);
    drv.setComNumber(1);
    drv.setBaudRate(1);
    drv.setPassword(30);
    TEmuDevice &dev = component->device();
    dev.runCommand(true, [&] {
        dev.setValue(QLatin1String(EmuFNKey::Phase), EmuFNPhase::Fiscal); // a registered FN
        return 0;
    });
    if (!check(drv, drv.OpenSession(), "OpenSession"))
        return 1;

    const struct
    {
        int items;
        int receipts;
    } runs[] = {{1, 2000}, {10, 1000}, {100, 100}};
    std::printf("one PrintString (a tape line, a transaction): %.0f commands/s\n", baseline(drv, 2000));
    double tenItems = 0;
    std::printf("receipts per second (Sale x items, CloseCheck; FN document per receipt):\n");
    for (const auto &run : runs) {
        measure(drv, run.items, 20); // warm-up
        const TRate rate = measure(drv, run.items, run.receipts);
        if (rate.wall < 0)
            return 1;
        std::printf("  %3d items: %8.1f receipts/s  (%8.0f items/s; %8.1f receipts per CPU second; %d receipts)\n",
                    run.items, rate.wall, rate.wall * run.items, rate.cpu, run.receipts);
        if (run.items == 10)
            tenItems = rate.wall;
    }
    std::printf("receipts per second with FN items (FNOperation x items, CloseCheck):\n");
    for (const auto &run : runs) {
        measure(drv, run.items, 20, TItemCommand::FNOperation); // warm-up
        const TRate rate = measure(drv, run.items, run.receipts, TItemCommand::FNOperation);
        if (rate.wall < 0)
            return 1;
        std::printf("  %3d items: %8.1f receipts/s  (%8.0f items/s; %8.1f receipts per CPU second; %d receipts)\n",
                    run.items, rate.wall, rate.wall * run.items, rate.cpu, run.receipts);
    }
    const bool met = tenItems >= kTargetTenItems;
    std::printf("target >= %.0f ten-item receipts/s: %s\n", kTargetTenItems, met ? "met" : "MISSED");
    return met ? 0 : 2;
}
