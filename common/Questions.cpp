/*
 * Every question and notice goes through ask. It hands the question to the test hook when one is
 * set, and otherwise shows a modal QMessageBox. The public functions only choose the kind, icon
 * and button pair, and question tidies the text first.
 */
#include "Questions.h"

#include <QMessageBox>

#include <utility>

namespace {

TQuestionHook &hook()
{
    // A function-local static: one hook is shared by every caller in the process, and it starts
    // empty.
    static TQuestionHook h;
    return h;
}

// Asks through the hook, or shows the box: the buttons are yes and no (the
// standard buttons of the kind), the default one is yes when DefaultAnswer.
bool ask(QWidget *parent, const TQuestion &question, QMessageBox::Icon icon, QMessageBox::StandardButton yes,
         QMessageBox::StandardButton no)
{
    if (hook())
        return hook()(question);
    QMessageBox box(icon, question.Title, question.Text, yes | no, parent);
    box.setObjectName(QStringLiteral("mbQuestion"));
    // A notice passes NoButton as no, so OK is the default whatever DefaultAnswer says; for a
    // question, DefaultAnswer false makes no the default.
    box.setDefaultButton(question.DefaultAnswer || no == QMessageBox::NoButton ? yes : no);
    // Any result of exec other than the yes button gives false.
    return box.exec() == yes;
}

TQuestion question(TQuestionKind kind, const QString &title, const QString &text, bool defaultAnswer)
{
    QString shown = text;
    // Only CRLF pairs become newlines; a lone "\r" stays as it is.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return TQuestion{kind, title, shown, defaultAnswer};
}

// A notice: the box has OK only.
void notice(QWidget *parent, TQuestionKind kind, QMessageBox::Icon icon, const QString &title, const QString &text)
{
    // The answer is dropped, from the hook and from the box alike.
    ask(parent, question(kind, title, text, true), icon, QMessageBox::Ok, QMessageBox::NoButton);
}

} // namespace

// std::exchange stores the new hook and returns the old one, so the caller can restore it later.
TQuestionHook SetQuestionHook(TQuestionHook h) { return std::exchange(hook(), std::move(h)); }

bool AskOkCancel(QWidget *parent, const QString &title, const QString &text, bool cancelIsDefault)
{
    // The flag is inverted here: cancelIsDefault true gives DefaultAnswer false.
    return ask(parent, question(TQuestionKind::OkCancel, title, text, !cancelIsDefault), QMessageBox::Warning,
               QMessageBox::Ok, QMessageBox::Cancel);
}

bool AskYesNo(QWidget *parent, const QString &title, const QString &text, bool noIsDefault)
{
    return ask(parent, question(TQuestionKind::YesNo, title, text, !noIsDefault), QMessageBox::Question,
               QMessageBox::Yes, QMessageBox::No);
}

void ShowInformation(QWidget *parent, const QString &title, const QString &text)
{
    notice(parent, TQuestionKind::Information, QMessageBox::Information, title, text);
}

void ShowWarning(QWidget *parent, const QString &title, const QString &text)
{
    notice(parent, TQuestionKind::Warning, QMessageBox::Warning, title, text);
}

void ShowCritical(QWidget *parent, const QString &title, const QString &text)
{
    notice(parent, TQuestionKind::Critical, QMessageBox::Critical, title, text);
}
