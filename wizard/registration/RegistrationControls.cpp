/*
 * Small helpers for the registration pages: checks and stops that end a page's Next by raising
 * EDriverError or EAbort, and factories that set up line edits and report boxes.
 */
#include "RegistrationControls.h"

#include "common/FormControls.h"
#include "common/Gettext.h"
#include "driver/TarvoError.h"

#include <QFontDatabase>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>

QString StandardTaxOfficeURL() { return QStringLiteral("www.nalog.gov.ru"); }

QString RequiredValueMessage(const QString &Label) { return QStringLiteral("Введите значение \"%1\"!").arg(Label); }

void RequireValue(const QLineEdit *Edit, const QString &Label)
{
    if (Edit->text().isEmpty())
        throw EDriverError(RequiredValueMessage(Label));
}

void StayOnPage() { throw EAbort(); }

void WorkNotAvailable() { throw EDriverError(_("Эта работа в данной версии мастера ещё недоступна")); }

void SetDigitsOnly(QLineEdit *Edit, int MaxLength)
{
    // The validator is parented to the edit, so it is deleted along with it, and "[0-9]*" accepts
    // the empty text, so a cleared field is still valid.
    Edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), Edit));
    if (MaxLength > 0)
        Edit->setMaxLength(MaxLength);
}

QPlainTextEdit *NewReportMemo(QWidget *Parent)
{
    auto *memo = FormControls::NewControl<QPlainTextEdit>(Parent, "Memo");
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    return memo;
}
