// The reader of notification archive files (ParseNotificationArchive). Any
// bytes may be in the file: one that is refused says why; one that is taken
// holds only notifications whose checksums match, and written again from
// what was read it gives the same bytes.

#include "FuzzSupport.h"
#include "bench/pages/fn/untFNNotificationArchive.h"
#include "driver/TarvoError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = FuzzBytes(data, size);
    TNotificationArchiveFile file;
    try {
        file = ParseNotificationArchive(bytes, QStringLiteral("fuzz"));
    } catch (const EDriverError &e) {
        FUZZ_CHECK(!e.message().isEmpty());
        return 0;
    }
    TFNNotificationArchive archive(file.ProgName, file.RNM, file.FNSerial, quint8(file.FFDVersion));
    const int count = int(file.Records.size());
    for (int i = 0; i < count; ++i) {
        // Only the first and last numbers are in the file.
        const quint32 number = i == count - 1 ? file.LastNumber : file.FirstNumber + quint32(i);
        archive.Add(int(number), file.Records.at(i)); // raises on a checksum the reader let through
    }
    FUZZ_CHECK(archive.SaveToBytes() == bytes);
    return 0;
}
