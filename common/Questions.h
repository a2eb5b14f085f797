#pragma once
// Questions to the user and notices, for both programs and the virtual cash
// register's windows: a modal message box with OK and Cancel (either one the
// default answer), with Yes and No, or a notice with OK (information,
// warning or error). "\r\n" in a text breaks lines. The box is a child of the
// parent given, named "mbQuestion".
//
// Tests replace the box with a hook: while a hook is set, it answers every
// question and notice instead of the user and sees what the box would have
// shown. The general error report (ErrorReport.h) is an error notice too.

#include <QString>

#include <functional>

class QWidget;

// True when OK was pressed. The default answer (Enter) is Cancel when
// cancelIsDefault, else OK. A warning box.
bool AskOkCancel(QWidget *parent, const QString &title, const QString &text, bool cancelIsDefault);
// True when Yes was pressed. The default answer is No when noIsDefault, else
// Yes.
bool AskYesNo(QWidget *parent, const QString &title, const QString &text, bool noIsDefault = false);
// Notices with OK: information, a warning, an error.
void ShowInformation(QWidget *parent, const QString &title, const QString &text);
void ShowWarning(QWidget *parent, const QString &title, const QString &text);
void ShowCritical(QWidget *parent, const QString &title, const QString &text);

enum class TQuestionKind { OkCancel, YesNo, Information, Warning, Critical };

// What a question box shows.
struct TQuestion
{
    TQuestionKind Kind = TQuestionKind::Information;
    QString Title;
    QString Text;              // line breaks as "\n"
    bool DefaultAnswer = true; // what Enter answers: true is OK or Yes
};

// Answers a question in place of the user: true is OK or Yes (ignored for
// a notice). An empty function restores the message box. Returns the hook
// it replaces, so a hook set for a while can put the earlier one back.
using TQuestionHook = std::function<bool(const TQuestion &)>;
TQuestionHook SetQuestionHook(TQuestionHook hook);
