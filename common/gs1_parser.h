#pragma once
// Recognition of a product or marking code by its form, shared by the test
// bench's marking pages and the virtual cash register.
//
// The length alone names the linear product codes (EAN-8, EAN-13, ITF-14),
// the fur code and the short marking code; any other code is read as a GS1
// DataMatrix whose application identifiers (AI) are walked from the start.
// parse_gs1 reports where the AIs a marking code is made of stand; GetGTIN
// cuts the product code (GTIN) out of a marking code.

#include <QString>

#include <cstddef>
#include <cstdint>

// Code types: the driver's MarkingType values, which are also the first two
// bytes of a product code in the fiscal documents.
namespace MarkingCodeType {
constexpr uint16_t Unknown = 0x0000;
constexpr uint16_t EAN8 = 0x4508;          // 17672: EAN-8, UPC-E
constexpr uint16_t EAN13 = 0x450D;         // 17677: EAN-13, UPC-A
constexpr uint16_t ITF14 = 0x490E;         // 18702
constexpr uint16_t GS1DataMatrix = 0x444D; // 17485
constexpr uint16_t Fur = 0x5246;           // 21062
constexpr uint16_t EGAIS20 = 0xC514;       // 50452: EGAIS 2.0 PDF417
constexpr uint16_t EGAIS30 = 0xC51E;       // 50462: EGAIS 3.0 DataMatrix
constexpr uint16_t OSUEAN8 = 0x4F08;       // 20232
constexpr uint16_t OSUEAN13 = 0x4F0D;      // 20237
constexpr uint16_t OSUITF14 = 0x4F0E;      // 20238
} // namespace MarkingCodeType

// Results of parse_gs1.
namespace GS1Result {
constexpr int Ok = 0;         // recognised
constexpr int BadAI = 1;      // an AI that is not all digits, is cut short or is not a known one, or a value
                              // with a character its AI does not allow
constexpr int BadValue = 3;   // an AI value that is empty before a separator or cut short by the end
constexpr int BadFurCode = 5; // 20 characters without the fur code's hyphens
} // namespace GS1Result

// The group separator (1Dh) that ends a variable-length AI value.
constexpr char GS1GroupSeparator = '\x1D';

// The longest code parse_gs1 reads: positions are kept in 16 bits.
constexpr size_t GS1MaxCodeLength = 0xFFFF;

// What parse_gs1 found. A position is that of the AI's value minus two,
// which for a two-digit AI is its first digit (counted from 0).
struct TMarkingDesc
{
    bool HasAI01 = false;
    bool HasAI00 = false;
    bool HasAI21 = false;
    bool HasAI93 = false;
    bool HasAI91 = false;
    bool IsShort = false; // a short marking code of 29 characters
    bool HasAI17 = false;
    uint16_t Pos91_93 = 0; // AI 91 or 93 (verification key or verification code)
    uint16_t Pos92 = 0;    // AI 92 (verification code)
    uint16_t Pos01_00 = 0; // AI 01 (GTIN) or 00 (SSCC)
    uint16_t Pos17 = 0;    // AI 17 (expiry date)
    uint16_t Pos21 = 0;    // AI 21 (serial number)
    uint8_t Len21 = 0;     // length of the serial number
    uint16_t Pos8005 = 0;  // AI 8005 (unit price)
    uint8_t Len8005 = 0;   // length of its value
    uint16_t CodeType = MarkingCodeType::Unknown;
};

// Recognises the code of Length bytes at Data and fills Desc (cleared
// first). Returns a GS1Result. Any bytes of any length are safe to pass; a
// code longer than GS1MaxCodeLength is not recognised (BadAI).
//
// - 8, 13 and 14 bytes: EAN-8, EAN-13, ITF-14; 20 bytes: a fur code when the
//   3rd and 10th characters are hyphens, else BadFurCode; 29 bytes: a short
//   marking code (GS1 DataMatrix, IsShort).
// - Any other length: a GS1 DataMatrix. The AIs are walked from the start;
//   the first two digits decide how many digits an AI has (24, 25, 40, 41:
//   three; 31-36 (the measures, such as net weight 3103), 70, 80: four;
//   others two). A fixed-length value takes exactly its length; a variable
//   one ends at the group separator (which is skipped), at its maximum
//   length (a separator right after it is skipped as well) or at the end of
//   the code. A fixed-length numeric value (GTIN, SSCC, dates, measures...)
//   must be digits, and every value holds only characters of GS1's
//   character set 82 (digits, Latin letters, !"%&'()*+,-./:;<=>?_); else
//   BadAI. AI 92 and 93 end the walk: their value, the verification code,
//   is the rest of the code.
int parse_gs1(const unsigned char *Data, size_t Length, TMarkingDesc &Desc);

// The product code (GTIN) of a marking code: the first 14 characters of a
// short code, else the 14 characters after AI 01 of a GS1 DataMatrix. Each
// character's low byte is what is parsed. False, with GTIN empty, for a code
// of 7 characters or fewer, one that does not parse as a GS1 DataMatrix and
// one without AI 01.
bool GetGTIN(const QString &Barcode, QString &GTIN);
