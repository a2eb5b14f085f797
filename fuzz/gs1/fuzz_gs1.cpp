// A product or marking code as a scanner or a user gives it: parse_gs1
// reads any bytes, reports one of its results, and every AI it locates lies
// inside the code where the code holds that AI; GetGTIN cuts 14 characters
// out of the code or nothing, and the GTIN of AI 01 is digits.

#include "FuzzSupport.h"
#include "common/gs1_parser.h"

#include <algorithm>

namespace {

// The AI's digits stand at its position (a 2-digit AI's first digit).
bool aiAt(const QByteArray &code, uint16_t pos, const char *ai) { return code.mid(pos, 2) == QByteArray(ai); }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray code = FuzzBytes(data, size);
    TMarkingDesc desc;
    const int result = parse_gs1(data, size, desc);
    FUZZ_CHECK(result == GS1Result::Ok || result == GS1Result::BadAI || result == GS1Result::BadValue ||
               result == GS1Result::BadFurCode);
    FUZZ_CHECK((result == GS1Result::BadFurCode) == (size == 20 && (code.at(2) != '-' || code.at(9) != '-')));
    if (size == 8 || size == 13 || size == 14 || size == 29)
        FUZZ_CHECK(result == GS1Result::Ok && desc.IsShort == (size == 29));

    if (result == GS1Result::Ok && desc.CodeType == MarkingCodeType::GS1DataMatrix && !desc.IsShort) {
        FUZZ_CHECK(size <= GS1MaxCodeLength);
        if (desc.HasAI01 && !desc.HasAI00)
            FUZZ_CHECK(aiAt(code, desc.Pos01_00, "01") && size_t(desc.Pos01_00) + 16 <= size);
        if (desc.HasAI21) {
            FUZZ_CHECK(aiAt(code, desc.Pos21, "21") && desc.Len21 <= 20);
            FUZZ_CHECK(size_t(desc.Pos21) + 2 + desc.Len21 <= size);
            FUZZ_CHECK(!code.mid(desc.Pos21 + 2, desc.Len21).contains(GS1GroupSeparator));
        }
        if (desc.HasAI17)
            FUZZ_CHECK(aiAt(code, desc.Pos17, "17"));
        if (desc.HasAI91)
            FUZZ_CHECK(aiAt(code, desc.Pos91_93, "91") || (desc.HasAI93 && aiAt(code, desc.Pos91_93, "93")));
        if (desc.Len8005 > 0) {
            FUZZ_CHECK(desc.Len8005 <= 6 && code.mid(desc.Pos8005 - 2, 4) == "8005");
            FUZZ_CHECK(size_t(desc.Pos8005) + 2 + desc.Len8005 <= size);
        }
    }

    // The same code parses the same way again.
    TMarkingDesc again;
    FUZZ_CHECK(parse_gs1(data, size, again) == result && again.CodeType == desc.CodeType && again.Pos92 == desc.Pos92 &&
               again.Len21 == desc.Len21);

    const QString text = QString::fromLatin1(code);
    QString gtin;
    if (GetGTIN(text, gtin)) {
        FUZZ_CHECK(gtin.size() == 14 && text.contains(gtin));
        FUZZ_CHECK(result == GS1Result::Ok && desc.CodeType == MarkingCodeType::GS1DataMatrix);
        // AI 01's value is a GTIN: fourteen digits, never a separator.
        if (!desc.IsShort)
            FUZZ_CHECK(std::all_of(gtin.cbegin(), gtin.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }));
    } else {
        FUZZ_CHECK(gtin.isEmpty());
    }
    return 0;
}
