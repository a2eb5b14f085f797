#pragma once
// What pages of every area share besides the report lines and the report
// page: the digits-only edits with a typing limit, the date edits, the
// reading of unsigned driver values and the numbered sums of a receipt.

#include "common/untUtil.h" // StrToInt, StrToInt64

#include <QtGlobal>

class QDateEdit;
class QLineEdit;
class QWidget;
class TCurrency;
class TTarvo;

// Digits-only edit (the pages' NumberKeyPress): typing 0-9 and "." (code 46)
// goes through, every other character is swallowed. Backspace, tab, editing
// keys without a character (arrows, Delete) and shortcuts work as usual.
// Pasting is not filtered: the number conversions catch what does not fit.
void SetNumberKeyPress(QLineEdit *Edit);
// Limits how many characters can be typed into a digits-only edit. Unlike
// QLineEdit::setMaxLength, a text already longer stays as it is, so changing
// the limit never alters what the user entered (the page's own checks report
// a wrong length). 0 removes the limit.
void SetTypingLimit(QLineEdit *Edit, int MaxLength);
int TypingLimit(const QLineEdit *Edit);

// A date edit of a page: today's date, written in the interface's date format
// (the same as every date of the reports), with a calendar to pick from.
QDateEdit *NewDateEdit(QWidget *Parent, const char *Name);

// Document numbers and fiscal signs are 32-bit unsigned values that the
// driver hands over as Integer.
inline qint64 UnsignedInt(int Value) { return qint64(quint32(Value)); }

// The numbered payment sums Summ1..Summ20 and tax amounts TaxValue1..
// TaxValue10 by number; a number outside the range raises EDriverError.
void SetSumm(TTarvo &Driver, int Number, const TCurrency &Value);
void SetTaxValue(TTarvo &Driver, int Number, const TCurrency &Value);
constexpr int SummCount = 20;
constexpr int TaxValueCount = 10;
