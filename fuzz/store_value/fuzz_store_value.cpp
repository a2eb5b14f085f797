// The virtual cash register's reader of values stored in its memory file.
// Anything may be in the file; a value it accepts must write back into a
// blob it accepts again, unchanged.

#include "FuzzSupport.h"
#include "emulator/device/EmuStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QVariant value;
    QString why;
    if (!TEmuStore::tryDecode(FuzzBytes(data, size), &value, &why)) {
        FUZZ_CHECK(!why.isEmpty());
        return 0;
    }
    FUZZ_CHECK(TEmuStore::isStorable(value));
    const QByteArray again = TEmuStore::encode(value);
    QVariant back;
    FUZZ_CHECK(TEmuStore::tryDecode(again, &back, &why));
    FUZZ_CHECK(TEmuStore::encode(back) == again);
    return 0;
}
