// The virtual cash register's fiscal archive at two sizes, 100 and 100,000
// documents: finding a document by number (FNFindDocument), reading one as
// TLV (FNRequestFiscalDocumentTLV and FNReadFiscalDocumentTLV to its end),
// the status calls (FNGetStatus, FNGetInfoExchangeStatus,
// FNGetUnconfirmedDocCount) and the shift's receipt count
// (FNGetCurrentSessionParams), each in microseconds per call through the
// driver contract. Target: each at 100,000 documents within 2x of the same
// at 100, judged on the median of rounds in which the two sizes take turns,
// so the load of the machine meets both alike; the process's CPU time per
// call is shown beside. The archives are filled in one transaction through the archive's
// own add function: receipts of about 300 bytes, 100 to a shift, all
// acknowledged by the OFD but the last ten; the OFD is automatic (its check
// runs at every FN command) with a delay no document reaches. The device
// memory goes to a temporary folder, the driver's settings to Qt's test
// folder.

#include "driver/Tarvo.h"
#include "emulator/books/fn/EmuFN.h"
#include "emulator/books/fn/EmuFNArchive.h"
#include "emulator/books/tags/EmuTags.h"
#include "emulator/core/VirtualTarvo.h"
#include "emulator/device/EmuDevice.h"
#include "emulator/device/EmuSettings.h"
#include "emulator/followers/ofd/EmuOFD.h"
#include "emulator/surface/status/EmuStatus.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>

namespace {

constexpr double kTargetRatio = 2.0;
constexpr int kReceiptsPerShift = 100;
constexpr int kQueue = 10;
constexpr int kCalls = 300;
constexpr int kRounds = 7;

bool check(TTarvo &drv, int code, const char *what)
{
    if (code == 0)
        return true;
    std::fprintf(stderr, "%s: (%d) %s\n", what, code, qPrintable(drv.ResultCodeDescription()));
    return false;
}

// A receipt's body of about 300 bytes: three items and the totals.
QByteArray receiptBody(int number)
{
    QByteArray body = EmuFNTlvString(1048, QStringLiteral("ООО \"ТЕСТОВЫЙ МАГАЗИН\"")) +
                      EmuFNTlvString(1018, QStringLiteral("771234567890")) +
                      EmuFNTlvUInt32(1042, quint32(number % kReceiptsPerShift)) + EmuFNTlvByte(1054, 1);
    for (int k = 0; k < 3; ++k)
        body += EmuTlv(1059, EmuFNTlvString(1030, QStringLiteral("Товар номер %1").arg(k + 1)) +
                                 EmuFNTlvUInt32(1079, 10000) + EmuTlv(1023, QByteArray("\x00\x01", 2)) +
                                 EmuFNTlvByte(1199, 1) + EmuFNTlvUInt32(1043, 10000));
    return body + EmuFNTlvUInt32(1020, 30000) + EmuFNTlvUInt32(1031, 30000);
}

// Fills the device's archive with `count` documents in one transaction.
bool fill(TEmuDevice &dev, int count)
{
    return dev.runCommand(true, [&] {
        const QString fn = EmuFNSerial(dev);
        const QDateTime now = EmuDeviceNow(dev);
        for (int n = 1; n <= count; ++n) {
            TEmuFNDocument doc;
            doc.number = n;
            doc.type = EmuFNDocType::Receipt;
            doc.made = now.addSecs(n - count);
            doc.shift = 1 + (n - 1) / kReceiptsPerShift;
            doc.fields.insert(QStringLiteral("OperationType"), 1);
            doc.fields.insert(QStringLiteral("Summ1"), QStringLiteral("300.00"));
            doc.tlv = receiptBody(n) + EmuFNTlvString(1041, fn) + EmuFNTlvTime(1012, doc.made) +
                      EmuFNTlvUInt32(1040, quint32(n));
            doc.fiscalSign = EmuFNFiscalSign(fn, doc.tlv);
            doc.tlv += EmuTlv(1077, QByteArray(6, '\x01'));
            doc.confirmed = n <= count - kQueue;
            if (!EmuFNArchiveAdd(dev, fn, doc))
                return int(EmuCode::DatabaseError);
        }
        dev.setValue(QLatin1String(EmuFNKey::Phase), EmuFNPhase::Fiscal);
        dev.setValue(QLatin1String(EmuFNKey::LastDocument), count);
        dev.setValue(QLatin1String(EmuKey::ShiftNumber), 1 + (count - 1) / kReceiptsPerShift);
        EmuSetSettingValue(dev, QLatin1String(EmuSetting::OFDMode), EmuOFDMode::Automatic);
        EmuSetSettingValue(dev, QLatin1String(EmuSetting::OFDDelaySecs), 86400);
        return int(EmuCode::Ok);
    }) == EmuCode::Ok;
}

struct TOperation
{
    const char *name;
    std::function<int(TTarvo &, int number)> call;
};

const TOperation kOperations[] = {
    {"FNFindDocument",
     [](TTarvo &drv, int n) {
         drv.setDocumentNumber(n);
         return drv.FNFindDocument();
     }},
    {"document as TLV (request + reads)",
     [](TTarvo &drv, int n) {
         drv.setDocumentNumber(n);
         if (const int code = drv.FNRequestFiscalDocumentTLV())
             return code;
         int code;
         while ((code = drv.FNReadFiscalDocumentTLV()) == 0) {
         }
         return code == EmuCode::FnNoData ? 0 : code;
     }},
    {"FNGetStatus", [](TTarvo &drv, int) { return drv.FNGetStatus(); }},
    {"FNGetInfoExchangeStatus", [](TTarvo &drv, int) { return drv.FNGetInfoExchangeStatus(); }},
    {"FNGetUnconfirmedDocCount", [](TTarvo &drv, int) { return drv.FNGetUnconfirmedDocCount(); }},
    {"FNGetCurrentSessionParams", [](TTarvo &drv, int) { return drv.FNGetCurrentSessionParams(); }},
};

// A driver object on an archive of `size` documents.
struct TArchive
{
    std::shared_ptr<TVirtualTarvo> component;
    std::unique_ptr<TTarvo> drv;
    QRandomGenerator random{42};
    int size = 0;
};

bool open(TArchive *archive, const QString &path, int size)
{
    archive->component = std::make_shared<TVirtualTarvo>(path);
    archive->drv = std::make_unique<TTarvo>(archive->component);
    archive->size = size;
    TTarvo &drv = *archive->drv;
    drv.setConnectionType(0);
    drv.setComNumber(1);
    drv.setBaudRate(1);
    drv.setPassword(30);
    QElapsedTimer clock;
    clock.start();
    if (!fill(archive->component->device(), size)) {
        std::fprintf(stderr, "filling %d documents failed: %s\n", size,
                     qPrintable(archive->component->device().memoryError()));
        return false;
    }
    std::printf("  %d documents filled in %.2f s\n", size, clock.elapsed() / 1000.0);
    return check(drv, drv.Connect(), "Connect");
}

struct TCost
{
    double wall = -1; // microseconds per call on the clock on the wall
    double cpu = -1;  // microseconds of the process's CPU time per call
};

// One operation `calls` times on random documents of the archive.
TCost run(TArchive &archive, const TOperation &op, int calls)
{
    QElapsedTimer clock;
    clock.start();
    const std::clock_t cpuStart = std::clock();
    for (int k = 0; k < calls; ++k)
        if (!check(*archive.drv, op.call(*archive.drv, 1 + int(archive.random.bounded(archive.size))), op.name))
            return {};
    const double cpu = double(std::clock() - cpuStart) / CLOCKS_PER_SEC * 1e6 / calls;
    return {clock.nsecsElapsed() / 1000.0 / calls, cpu};
}

double median(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir dir;
    std::printf("the fiscal archive at 100 and 100,000 documents (median of %d rounds of %d calls, the two "
                "sizes taking turns):\n",
                kRounds, kCalls);
    TArchive small, large;
    if (!open(&small, dir.filePath(QStringLiteral("small.sqlite")), 100) ||
        !open(&large, dir.filePath(QStringLiteral("large.sqlite")), 100000))
        return 1;
    std::printf("  %-36s %12s %14s %7s %16s\n", "operation", "100 docs", "100,000 docs", "ratio", "CPU time ratio");
    bool met = true;
    for (const TOperation &op : kOperations) {
        run(small, op, 50); // warm-up
        run(large, op, 50);
        QVector<double> wall[2], cpu[2];
        for (int round = 0; round < kRounds; ++round) {
            TArchive *archives[2] = {&small, &large};
            for (int k = 0; k < 2; ++k) {
                const TCost cost = run(*archives[k], op, kCalls);
                if (cost.wall < 0)
                    return 1;
                wall[k] << cost.wall;
                cpu[k] << cost.cpu;
            }
        }
        const double ratio = median(wall[1]) / std::max(median(wall[0]), 0.001);
        const double cpuRatio = median(cpu[1]) / std::max(median(cpu[0]), 0.001);
        met = met && ratio <= kTargetRatio;
        std::printf("  %-36s %9.1f us %11.1f us %7.2f %16.2f\n", op.name, median(wall[0]), median(wall[1]), ratio,
                    cpuRatio);
    }
    std::printf("target: each within %.0fx at 100,000 documents: %s\n", kTargetRatio, met ? "met" : "MISSED");
    return met ? 0 : 2;
}
