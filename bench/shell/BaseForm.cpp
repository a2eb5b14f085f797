/*
 * Disables a form's push buttons around a driver command and restores them afterwards. There are
 * two ways to do it. The page way re-enables every button. The base-form way marks the buttons it
 * disabled, using the control tag, and re-enables only those. RunCommandBracket first asks the
 * driver owner whether the form may run, then runs the body between the disable and enable calls,
 * and reports the first error only after the buttons are back.
 */
#include "BaseForm.h"

#include "common/ControlParams.h"
#include "common/ErrorReport.h"
#include "driver/untDriverOwner.h"

namespace {

// The tag value that marks a button this bracket disabled; 0 means unmarked.
const int DisabledMark = 1;

// Depth first, children before the control itself; forms and dialogs owned
// by the form are not part of its control tree.
template <class Visit> void walkButtons(QWidget *control, Visit visit)
{
    for (QWidget *child : control->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (!child->isWindow())
            walkButtons(child, visit);
    if (auto *button = qobject_cast<QPushButton *>(control))
        visit(button);
}

// A remembered button is given the focus only if it is enabled, visible and focusable, so a button
// that was hidden meanwhile is skipped.
bool canFocus(const QWidget *w) { return w->isEnabled() && w->isVisible() && w->focusPolicy() != Qt::NoFocus; }

} // namespace

void EnableControlButtons(QWidget *root, bool value, QPointer<QPushButton> &focused)
{
    walkButtons(root, [&](QPushButton *button) {
        if (!value) {
            if (button->hasFocus())
                focused = button;
            // All buttons are disabled whatever state they had before, so enabling later cannot
            // restore an earlier disabled state.
            button->setEnabled(false);
        } else {
            button->setEnabled(true);
            if (button == focused)
                button->setFocus();
        }
    });
}

void EnableControlsFocused(QWidget *root, bool value, QPointer<QPushButton> &focused)
{
    walkButtons(root, [&](QPushButton *button) {
        if (!value) {
            if (button->hasFocus())
                focused = button;
            // Buttons that were already disabled stay unmarked, so the enable pass leaves them
            // disabled.
            if (button->isEnabled()) {
                SetControlTag(button, DisabledMark);
                button->setEnabled(false);
            }
        } else if (ControlTag(button) == DisabledMark) {
            SetControlTag(button, 0);
            button->setEnabled(true);
        }
    });
    // Refocusing waits until every marked button is enabled. The QPointer is null if the
    // remembered button was destroyed.
    if (value && focused && canFocus(focused))
        focused->setFocus();
}

void RunCommandBracket(const QObject *form, const std::function<void(bool)> &enableButtons,
                       const std::function<void()> &body)
{
    // If the owner check throws, Guarded reports it and the command stops here, before any button
    // changes.
    if (!Guarded([form] { TDriverOwner::Instance().CheckFreeFor(form); }))
        return;
    // Only the first exception is kept. Re-enabling runs even after the body fails, and an error
    // from re-enabling is reported only when the body succeeded.
    std::exception_ptr error;
    try {
        enableButtons(false);
        body();
    } catch (...) {
        error = std::current_exception();
    }
    try {
        enableButtons(true);
    } catch (...) {
        if (!error)
            error = std::current_exception();
    }
    if (error)
        ReportException(error);
}
