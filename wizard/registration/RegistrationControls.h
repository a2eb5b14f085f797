#pragma once
// What the registration pages share: the required-value check, the silent
// stop on a page, the message for work this version of the wizard does not
// do, digits-only edits, the read-only report box and the standard address
// of the tax authority's website.

#include <QString>

class QLineEdit;
class QPlainTextEdit;
class QWidget;

// The standard website of the tax authority: the default of the OFD page's
// field and the address a changed field is compared with.
QString StandardTaxOfficeURL();

// Raises "Введите значение \"<Label>\"!" when Edit holds no text (blanks
// count as text, as typed).
void RequireValue(const QLineEdit *Edit, const QString &Label);
// The text of the required-value message.
QString RequiredValueMessage(const QString &Label);
// Ends the page's Next without a message, the page staying (a question
// answered Cancel).
[[noreturn]] void StayOnPage();
// Ends the page's Next with the message that the chosen work (a page of
// the closing, Z7 or network areas) is not in this version of the wizard.
[[noreturn]] void WorkNotAvailable();

// Lets the edit take digits only, at most MaxLength of them (0: no limit).
void SetDigitsOnly(QLineEdit *Edit, int MaxLength = 0);
// A read-only box for report lines, in a fixed-pitch font, without wrapping.
QPlainTextEdit *NewReportMemo(QWidget *Parent);
