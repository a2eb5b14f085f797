#include "gs1_parser.h"

#include <QByteArray>

namespace {

// Code lengths that name a code type by themselves.
constexpr size_t kEAN8Length = 8;
constexpr size_t kEAN13Length = 13;
constexpr size_t kITF14Length = 14;
constexpr size_t kFurLength = 20;
constexpr size_t kShortCodeLength = 29;
// The fur code's hyphens, counted from 0 ("СС-ЦЦЦЦЦЦ-СССССССССС").
constexpr size_t kFurHyphen1 = 2;
constexpr size_t kFurHyphen2 = 9;

constexpr size_t kGTINLength = 14;
constexpr int kMinGTINCodeLength = 8;

// What the characters of an AI's value may be: digits only, or any of
// GS1's character set 82.
enum class TValueKind { Digits, Characters };

// An application identifier the parse knows: its number, whether its value
// has a fixed length, and that length or the variable value's maximum.
struct TAIInfo
{
    int ai;
    bool fixed;
    size_t length;
    TValueKind kind;
};

constexpr TValueKind N = TValueKind::Digits;
constexpr TValueKind X = TValueKind::Characters;

const TAIInfo kKnownAIs[] = {
    {0, true, 18, N},     {1, true, 14, N},    {2, true, 14, N},   {10, false, 20, X}, {11, true, 6, N},
    {13, true, 6, N},     {15, true, 6, N},    {17, false, 6, X},  {21, false, 20, X}, {240, false, 30, X},
    {250, false, 30, X},  {253, false, 30, X}, {30, false, 8, X},  {37, false, 8, X},  {402, true, 17, N},
    {410, true, 13, N},   {411, true, 13, N},  {412, true, 13, N}, {413, true, 13, N}, {414, true, 13, N},
    {7003, false, 10, X}, {8005, false, 6, X}, {91, false, 4, X},  {92, false, 88, X}, {93, false, 4, X},
    {94, true, 1, X},
};

// The trade and logistic measures (net weight 3103 of weighed goods and the
// like): AI 310n-316n, 320n-329n, 330n-337n, 340n-349n, 350n-357n and
// 360n-369n, where n (0-5) places the decimal point; six digits each.
const TAIInfo kMeasureAI = {-1, true, 6, N};

bool isMeasureAI(int ai)
{
    const int series = ai / 10;
    const int decimals = ai % 10;
    const bool known = (series >= 310 && series <= 316) || (series >= 320 && series <= 329) ||
                       (series >= 330 && series <= 337) || (series >= 340 && series <= 349) ||
                       (series >= 350 && series <= 357) || (series >= 360 && series <= 369);
    return known && decimals <= 5;
}

const TAIInfo *findAI(int ai)
{
    for (const TAIInfo &info : kKnownAIs) {
        if (info.ai == ai)
            return &info;
    }
    return isMeasureAI(ai) ? &kMeasureAI : nullptr;
}

bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// GS1's character set 82 (the characters an AI's value may hold): digits,
// Latin letters and 20 marks.
bool isGS1Character(unsigned char c)
{
    static const char kMarks[] = "!\"%&'()*+,-./:;<=>?_";
    if (isDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
        return true;
    for (const char *m = kMarks; *m; ++m) {
        if (c == static_cast<unsigned char>(*m))
            return true;
    }
    return false;
}

// The value of `length` bytes at `data` holds only what its AI allows.
bool valueAllowed(const unsigned char *data, size_t length, TValueKind kind)
{
    for (size_t i = 0; i < length; ++i) {
        if (kind == TValueKind::Digits ? !isDigit(data[i]) : !isGS1Character(data[i]))
            return false;
    }
    return true;
}

// How many digits the AI starting with these two digits has.
size_t aiDigits(int prefix)
{
    switch (prefix) {
    case 24:
    case 25:
    case 40:
    case 41:
        return 3;
    case 31:
    case 32:
    case 33:
    case 34:
    case 35:
    case 36:
    case 70:
    case 80:
        return 4;
    default:
        return 2;
    }
}

// Sets the type a code of this length has by its length alone (none for
// other lengths); BadFurCode for 20 characters without the fur code's
// hyphens.
int recogniseByLength(const unsigned char *data, size_t length, TMarkingDesc &desc)
{
    switch (length) {
    case kEAN8Length:
        desc.CodeType = MarkingCodeType::EAN8;
        break;
    case kEAN13Length:
        desc.CodeType = MarkingCodeType::EAN13;
        break;
    case kITF14Length:
        desc.CodeType = MarkingCodeType::ITF14;
        break;
    case kFurLength:
        if (data[kFurHyphen1] != '-' || data[kFurHyphen2] != '-')
            return GS1Result::BadFurCode;
        desc.CodeType = MarkingCodeType::Fur;
        break;
    case kShortCodeLength:
        desc.CodeType = MarkingCodeType::GS1DataMatrix;
        desc.IsShort = true;
        break;
    default:
        break;
    }
    return GS1Result::Ok;
}

// Notes an AI met at `mark` (its value's position minus two).
void noteAI(int ai, uint16_t mark, TMarkingDesc &desc)
{
    switch (ai) {
    case 0:
        desc.HasAI00 = true;
        desc.Pos01_00 = mark;
        break;
    case 1:
        desc.HasAI01 = true;
        desc.Pos01_00 = mark;
        break;
    case 17:
        desc.HasAI17 = true;
        desc.Pos17 = mark;
        break;
    case 21:
        desc.HasAI21 = true;
        desc.Pos21 = mark;
        break;
    case 8005:
        desc.Pos8005 = mark;
        break;
    case 91:
        desc.HasAI91 = true;
        desc.Pos91_93 = mark;
        break;
    case 92:
        desc.Pos92 = mark;
        break;
    case 93:
        desc.HasAI93 = true;
        desc.Pos91_93 = mark;
        break;
    default:
        break;
    }
}

void noteValueLength(int ai, size_t length, TMarkingDesc &desc)
{
    if (ai == 21)
        desc.Len21 = uint8_t(length);
    else if (ai == 8005)
        desc.Len8005 = uint8_t(length);
}

// Reads the AI at `pos`: its number into *ai and its digit count into
// *digits. False when it is not all digits or the code ends inside it.
bool readAI(const unsigned char *data, size_t length, size_t pos, int *ai, size_t *digits)
{
    if (length - pos < 2 || !isDigit(data[pos]) || !isDigit(data[pos + 1]))
        return false;
    *digits = aiDigits((data[pos] - '0') * 10 + (data[pos + 1] - '0'));
    if (length - pos < *digits)
        return false;
    *ai = 0;
    for (size_t k = 0; k < *digits; ++k) {
        if (!isDigit(data[pos + k]))
            return false;
        *ai = *ai * 10 + (data[pos + k] - '0');
    }
    return true;
}

int walkAIs(const unsigned char *data, size_t length, TMarkingDesc &desc)
{
    size_t pos = 0;
    while (pos < length) {
        int ai = 0;
        size_t digits = 0;
        if (!readAI(data, length, pos, &ai, &digits))
            return GS1Result::BadAI;
        const TAIInfo *info = findAI(ai);
        if (!info)
            return GS1Result::BadAI;
        const size_t value = pos + digits;
        noteAI(ai, uint16_t(value - 2), desc);
        // The verification code is the tail of the code.
        if (ai == 92 || ai == 93)
            return GS1Result::Ok;
        if (info->fixed) {
            if (length - value < info->length)
                return GS1Result::BadValue;
            // A separator inside a fixed value (a GTIN of 13 digits) must not
            // become part of it.
            if (!valueAllowed(data + value, info->length, info->kind))
                return GS1Result::BadAI;
            pos = value + info->length;
            continue;
        }
        size_t end = value;
        while (end < length && end - value < info->length && data[end] != GS1GroupSeparator)
            ++end;
        if (end == value && end < length)
            return GS1Result::BadValue; // nothing before the separator
        if (!valueAllowed(data + value, end - value, info->kind))
            return GS1Result::BadAI;
        noteValueLength(ai, end - value, desc);
        pos = end;
        // The separator ends the value, also one right after a value of the
        // AI's full length.
        if (pos < length && data[pos] == GS1GroupSeparator)
            ++pos;
    }
    return GS1Result::Ok;
}

} // namespace

int parse_gs1(const unsigned char *Data, size_t Length, TMarkingDesc &Desc)
{
    Desc = TMarkingDesc();
    if (Length > GS1MaxCodeLength)
        return GS1Result::BadAI;
    if (const int result = recogniseByLength(Data, Length, Desc))
        return result;
    if (Desc.CodeType != MarkingCodeType::Unknown)
        return GS1Result::Ok;
    Desc.CodeType = MarkingCodeType::GS1DataMatrix;
    return walkAIs(Data, Length, Desc);
}

bool GetGTIN(const QString &Barcode, QString &GTIN)
{
    GTIN.clear();
    if (Barcode.size() < kMinGTINCodeLength)
        return false;
    QByteArray bytes(Barcode.size(), '\0');
    for (qsizetype i = 0; i < Barcode.size(); ++i)
        bytes[i] = char(Barcode.at(i).unicode() & 0xFF);
    TMarkingDesc desc;
    const int result =
        parse_gs1(reinterpret_cast<const unsigned char *>(bytes.constData()), size_t(bytes.size()), desc);
    if (result != GS1Result::Ok || desc.CodeType != MarkingCodeType::GS1DataMatrix)
        return false;
    if (desc.IsShort)
        GTIN = Barcode.left(kGTINLength);
    else if (desc.HasAI01)
        GTIN = Barcode.mid(desc.Pos01_00 + 2, kGTINLength);
    return !GTIN.isEmpty();
}
