#pragma once
// What the FN service pages share besides the report lines: the digits-only
// edits, the number conversions of their inputs, the report memo, saving the
// memo to a text file and the OK/Cancel question.

#include "untUtil.h" // StrToInt, StrToInt64

#include <QString>

class QLineEdit;
class QPlainTextEdit;
class QWidget;

// Digits-only edit (the pages' NumberKeyPress): typing 0-9 and "." (code 46)
// goes through, every other character is swallowed. Backspace, tab, editing
// keys without a character (arrows, Delete) and shortcuts work as usual.
// Pasting is not filtered: the number conversions below catch what does not
// fit.
void SetNumberKeyPress(QLineEdit *Edit);
// Limits how many characters can be typed into a digits-only edit. Unlike
// QLineEdit::setMaxLength, a text already longer stays as it is, so changing
// the limit never alters what the user entered (the page's own checks report
// a wrong length). 0 removes the limit.
void SetTypingLimit(QLineEdit *Edit, int MaxLength);
int TypingLimit(const QLineEdit *Edit);


// The read-only report memo of an FN page: fixed-pitch font, no line
// wrapping (scrolls both ways).
QPlainTextEdit *NewReportMemo(QWidget *Parent, const char *Name);
// Scrolls the memo back to its first line (a report starts with its heading).
void ShowMemoTop(QPlainTextEdit *Memo);
// Sets the memo's whole text; "\r\n" line breaks become the memo's own.
void SetMemoText(QPlainTextEdit *Memo, const QString &Text);

// Asks for a file name (default extension ".txt", filters "*.txt" and
// "*.*", overwrite prompt) and saves the memo's lines to it as text. A file
// that cannot be written raises EDriverError with the system's reason.
void SaveMemoAs(QWidget *Parent, QPlainTextEdit *Memo);
// Writes the lines to the file (UTF-8, platform line ends); the file is
// replaced only when the whole text was written.
void SaveTextFile(const QString &FileName, const QString &Text);

// A warning box with OK and Cancel; true when OK was pressed. "\r\n" in the
// text breaks lines. The box is a child of Parent, named "mbQuestion", so
// tests can find and answer it.
bool AskOkCancel(QWidget *Parent, const QString &Title, const QString &Text, bool CancelIsDefault);

// Document numbers and fiscal signs are 32-bit unsigned values that the
// driver hands over as Integer.
inline qint64 UnsignedInt(int Value)
{
    return qint64(quint32(Value));
}
