#pragma once
// Decoding tables of the fiscal storage (FN), shared by every FN page: error
// texts, document type names, status codes, key-update results and the bit
// labels of the FN masks. All texts are translatable resource texts: the
// Russian text goes through _() when it is returned.

#include <QString>

// FN error code of a failed FN command; "Неизвестный код ошибки" otherwise.
QString GetFNErrorDescription(int Code);

// Document open in the FN (FNCurrentDocument, bit codes 00h..17h).
QString FNStatusDocumentTypeToStr(int Code);
// Fiscal document type of a stored document (DocumentType after a search).
QString FNFindDocumentTypeToStr(int Code);
QString FNDocumentDataToStr(int Code);
QString FNSessionStateToStr(int Code);
QString FNVersionTypeToStr(int Code);
// FNOSUSupportStatus: 0, 1 or 255.
QString FNOSUSupportStatusToStr(int Status);
// The first answer byte of the OKP key-update command.
QString OKPKeysUpdateAnswerToStr(quint8 Answer);
// Key-update result after a shift was opened, from UpdateKeysResultCode and
// UpdateKeysStatus: the count of updated keys or the failure, then on a new
// line ("\r\n") the note for status bit 1 or bit 0.
QString GetUpdateKeysResult(int Code, int Status);
// Re-registration reason code (RegistrationReasonCode): 0 is the empty text.
QString ReasonCodeToStr(int Code);

// Bit labels of the FN masks, without indentation; empty for a bit without
// a label.
constexpr int FNLifeStateBitCount = 4;
QString FNLifeStateBitText(int Bit);
// The FN status page lists bits 0-5 of the work mode and bits 0-3 of the
// extended work mode; the registration pages list bits 0-7 of both.
constexpr int FNStatusWorkModeBits = 6;
constexpr int FNStatusWorkModeExBits = 4;
constexpr int FNRegWorkModeBits = 8;
constexpr int FNRegWorkModeExBits = 8;
QString WorkModeBitText(int Bit);
QString WorkModeExBitText(int Bit);
constexpr int TaxSystemBitCount = 6;
QString TaxSystemBitText(int Bit);

// "%.2xh": two upper-case hex digits (more for larger values) and "h".
QString FNHexStr(quint32 Value);
// "%.2xh, %d" and "%.2xh, %s" of the FN status lines.
QString FNHexDec(int Value);
QString FNHexText(int Value, const QString &Text);
