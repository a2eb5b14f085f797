// The virtual cash register's reader of its archive files (FNSaveArchive's
// binary kind). Any bytes may be in the file: one that is refused says why;
// one that is taken writes back as a file that is taken again and writes
// the same bytes once more.

#include "FuzzSupport.h"
#include "emulator/books/fn/EmuFNArchiveFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TEmuFNArchiveFile file;
    QString why;
    if (!EmuFNArchiveFileRead(FuzzBytes(data, size), &file, &why)) {
        FUZZ_CHECK(!why.isEmpty());
        return 0;
    }
    const QByteArray written = EmuFNArchiveFileBytes(file);
    TEmuFNArchiveFile again;
    FUZZ_CHECK(EmuFNArchiveFileRead(written, &again, &why));
    FUZZ_CHECK(EmuFNArchiveFileBytes(again) == written);
    return 0;
}
