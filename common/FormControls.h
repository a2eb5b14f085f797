#pragma once
// Building forms in code, for forms of both programs: every control is
// created through these helpers, so it always gets its objectName (the
// control's own name, used by tests, saved values and screen readers)
// and every label is the buddy of the field it names.
//
//   using namespace FormControls;
//   auto *grid = new QGridLayout(this);
//   auto *edtINN = NewEdit(this, "edtINN");
//   AddRow(grid, 0, "lblINN", "ИНН:", edtINN);
//   auto *btnCheck = NewButton(this, "btnCheck", "Проверить");
//
// The functions live in a namespace of their own; the test bench's forms
// bring it in through bench/shell/untControls.h.

#include <QString>

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QWidget;

namespace FormControls {

// A control of type W, child of parent, named name.
template <class W> W *NewControl(QWidget *parent, const char *name)
{
    auto *w = new W(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

// A label; with a buddy, the label names that field (mnemonic and
// accessibility).
QLabel *NewLabel(QWidget *parent, const char *name, const QString &text, QWidget *buddy = nullptr);
// A push button that does not become the default button by gaining focus;
// its caption keeps a margin of about a character on either side.
QPushButton *NewButton(QWidget *parent, const char *name, const QString &text);
QCheckBox *NewCheckBox(QWidget *parent, const char *name, const QString &text);
QGroupBox *NewGroupBox(QWidget *parent, const char *name, const QString &title);
QLineEdit *NewEdit(QWidget *parent, const char *name, const QString &text = QString(), bool readOnly = false);
// A spin box from 0 to maximum holding value.
QSpinBox *NewSpinBox(QWidget *parent, const char *name, int maximum, int value = 0);

// Adds "caption field" as one row of a grid: the label (named labelName,
// buddy of field) at column, the field right of it spanning span columns.
// Returns the label.
QLabel *AddRow(QGridLayout *grid, int row, const char *labelName, const QString &caption, QWidget *field,
               int column = 0, int span = 1);

// Adds widget as item index (from 0) of a run of widgets laid out row by
// row, columns to a row, from the grid's cell (row, column) on.
void AddGridItem(QGridLayout *grid, QWidget *widget, int index, int columns, int row = 0, int column = 0);

// The widest an input field grows in a wide window: room for a value of
// about sixty characters in the field's font, or the width the field asks
// for (a list with long items), whichever is more. A field stretched across
// a wide screen puts what follows it far from its label.
int FieldMaxWidth(const QWidget *field);
// Caps every input field below root (line edits, lists, spin and date
// boxes) at its FieldMaxWidth; a smaller maximum set by the form stays.
// Memos and item views keep stretching, and the inner parts of a field are
// left to the field.
void LimitFieldWidths(QWidget *root);

} // namespace FormControls
