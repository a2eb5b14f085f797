#pragma once
// TBaseForm: the base of the test bench's forms (pages, the main window,
// dialogs). It disables and re-enables the form's command buttons around a
// driver command and runs the command bracket.
//
// "Buttons" are QPushButton and its descendants; check boxes, radio buttons
// and tool buttons are left alone. The base form's own kind of EnableButtons
// re-enables only the buttons it disabled itself (marked with Tag 1), so a
// button disabled before the command stays disabled; pages (TPage) override
// it with their own kind.

#include <QDialog>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <functional>

// Page kind: disabling disables every button below root (children before
// their parent) and remembers the focused one in focused; enabling enables
// every button, whatever state it had, and refocuses the remembered one.
void EnableControlButtons(QWidget *root, bool value, QPointer<QPushButton> &focused);

// Base-form kind: disabling marks each enabled button with Tag 1 and disables
// it; enabling enables only the marked buttons (Tag back to 0); the focused
// button is remembered and refocused when it can take the focus.
void EnableControlsFocused(QWidget *root, bool value, QPointer<QPushButton> &focused);

// The command bracket every handler uses: enableButtons(false); body;
// enableButtons(true) on every path; the silent abort is swallowed; any other
// exception goes to the general error report (after the buttons are back).
// While another page's long run holds the driver (untDriverOwner.h) the
// command of form is refused before anything: the busy message goes to the
// general error report and neither the buttons nor the driver are touched.
void RunCommandBracket(const QObject *form, const std::function<void(bool)> &enableButtons,
                       const std::function<void()> &body);

template <class Base> class TBaseFormT : public Base
{
public:
    explicit TBaseFormT(QWidget *parent = nullptr, Qt::WindowFlags flags = {}) : Base(parent, flags) {}

    virtual void EnableButtons(bool value) { EnableControlsFocused(this, value, FButton); }

    // Runs one command of the form inside the bracket:
    //   RunCommand([&] { Driver().setTableNumber(1); Driver().Check(Driver().ReadTable()); ... });
    void RunCommand(const std::function<void()> &body)
    {
        RunCommandBracket(
            this, [this](bool value) { EnableButtons(value); }, body);
    }

protected:
    // The button that had the focus when the buttons were last disabled.
    QPointer<QPushButton> FButton;
};

using TBaseForm = TBaseFormT<QWidget>;
using TBaseDialog = TBaseFormT<QDialog>;
using TBaseMainWindow = TBaseFormT<QMainWindow>;
