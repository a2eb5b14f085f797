// Hex text as typed by the user or read from files: HexToBytes and
// HexToStr read any text; the hex text of any bytes reads back as them.

#include "FuzzSupport.h"
#include "common/BinUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = FuzzBytes(data, size);
    const QByteArray fromText = HexToBytes(QString::fromUtf8(bytes));
    FUZZ_CHECK(fromText.size() <= bytes.size()); // every byte needs at least one digit
    const QByteArray fromStr = HexToStr(bytes);
    FUZZ_CHECK(fromStr.size() <= bytes.size());
    FUZZ_CHECK(HexToBytes(BytesToHex(bytes)) == bytes);
    FUZZ_CHECK(HexToStr(BytesToHex(bytes).toLatin1()) == bytes);
    return 0;
}
