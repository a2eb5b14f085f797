#pragma once
// Questions to the user and notices, for both programs: a modal message box
// with OK and Cancel (either one the default answer), with Yes and No, or an
// information box with OK. "\r\n" in a text breaks lines. The box is a child
// of the parent given, named "mbQuestion".
//
// Tests replace the box with a hook, as they do the general error report
// (ErrorReport.h): while a hook is set, it answers every question instead of
// the user and sees what the box would have shown.

#include <QString>

#include <functional>

class QWidget;

// True when OK was pressed. The default answer (Enter) is Cancel when
// cancelIsDefault, else OK. A warning box.
bool AskOkCancel(QWidget *parent, const QString &title, const QString &text, bool cancelIsDefault);
// True when Yes was pressed. The default answer is No when noIsDefault, else
// Yes.
bool AskYesNo(QWidget *parent, const QString &title, const QString &text, bool noIsDefault = false);
// An information box with OK.
void ShowInformation(QWidget *parent, const QString &title, const QString &text);

enum class TQuestionKind { OkCancel, YesNo, Information };

// What a question box shows.
struct TQuestion
{
    TQuestionKind Kind = TQuestionKind::Information;
    QString Title;
    QString Text;               // line breaks as "\n"
    bool DefaultAnswer = true;  // what Enter answers: true is OK or Yes
};

// Answers a question in place of the user: true is OK or Yes (ignored for
// an information box). An empty function restores the message box.
using TQuestionHook = std::function<bool(const TQuestion &)>;
void SetQuestionHook(TQuestionHook hook);
