// The virtual cash register's reader of tables files (ImportTables). Any
// bytes may be in the file: one that is refused leaves every table as it
// was and says why; one that is taken is taken again, unchanged, when it is
// exported and imported once more.

#include "FuzzSupport.h"
#include "emulator/device/EmuDevice.h"
#include "emulator/surface/tables/EmuTables.h"

#include <QTemporaryDir>

namespace {

TEmuDevice &Device()
{
    static QTemporaryDir dir;
    static TEmuDevice device(dir.filePath(QStringLiteral("device.sqlite")));
    return device;
}

// Every check runs inside one command whose changes are never kept.
constexpr int kDiscard = -1;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TEmuDevice &device = Device();
    const QByteArray file = FuzzBytes(data, size);
    device.runCommand(true, [&] {
        const QByteArray before = EmuTablesToCsv(device);
        QString why;
        if (EmuTablesFromCsv(device, file, &why) != 0) {
            FUZZ_CHECK(!why.isEmpty());
            FUZZ_CHECK(EmuTablesToCsv(device) == before);
            return kDiscard;
        }
        const QByteArray exported = EmuTablesToCsv(device);
        FUZZ_CHECK(EmuTablesFromCsv(device, exported, &why) == 0);
        FUZZ_CHECK(EmuTablesToCsv(device) == exported);
        return kDiscard;
    });
    return 0;
}
