#pragma once
// A page's command buttons from a table: one entry per button with its
// name, caption, hint and handler, laid out row by row into a grid.
//
//   static const TCommandButton<TfmBeep> buttons[] = {
//       {"btnBeep", "Гудок", "Beep", &TfmBeep::btnBeepClick},
//       {"btnCutCheck", "Отрезка", "CutCheck", &TfmBeep::btnCutCheckClick},
//   };
//   AddCommandButtons(this, grid, buttons, 2);
//
// The table is the page's list of commands in tab order; the handlers run
// their work inside the command bracket (RunCommand) as usual.
//
// Most pages put their commands in a button column at the right:
//
//   QVBoxLayout *left = AddButtonColumn(this, buttons);
//   left->addLayout(grid);             // the fields, from the top
//   left->addWidget(CreateMemo(), 1);  // the memo takes what is left

#include <QGridLayout>
#include <QList>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstddef>

template <class Page> struct TCommandButton
{
    const char *Name;    // objectName
    const char *Caption; // the button's text (UTF-8)
    const char *Hint;    // tool tip (UTF-8), usually the driver method it calls; nullptr for none
    void (Page::*Handler)();
};

// One button of a table: named, captioned, with its hint, a child of the
// grid's widget, placed as item index of the run (see AddGridItem).
QPushButton *AddCommandButton(QGridLayout *grid, int index, int columns, int row, int column, const char *name,
                              const char *caption, const char *hint);

// Adds the table's buttons in table order, columns to a row, from the grid's
// cell (row, column) on, each connected to its handler on page. The grid is
// already installed on a widget (or inside a layout that is). Returns the
// buttons in table order.
template <class Page, std::size_t N>
QList<QPushButton *> AddCommandButtons(Page *page, QGridLayout *grid, const TCommandButton<Page> (&table)[N],
                                       int columns = 1, int row = 0, int column = 0)
{
    QList<QPushButton *> buttons;
    for (std::size_t i = 0; i < N; ++i) {
        const TCommandButton<Page> &entry = table[i];
        QPushButton *button =
            AddCommandButton(grid, int(i), columns, row, column, entry.Name, entry.Caption, entry.Hint);
        QObject::connect(button, &QPushButton::clicked, page, entry.Handler);
        buttons << button;
    }
    return buttons;
}

// A page laid out as its left part and its button column.
struct TPageColumns
{
    QVBoxLayout *Left;    // the fields and the memo, from the top; takes the width the column leaves
    QGridLayout *Buttons; // the column's buttons, one below the other
};

// Lays page out as a left part and, at its right, a button column: a panel
// named pnlButtons whose buttons stay at the top. A page group gives the
// button columns of its pages one width (AlignButtonColumns), so the column
// does not move between the group's tabs.
TPageColumns SplitPage(QWidget *page);

// The button column of a page laid out by SplitPage, or null.
QWidget *ButtonColumn(const QWidget *page);

// Gives the button columns of pages the width of the widest of them.
void AlignButtonColumns(const QList<QWidget *> &pages);

// SplitPage with the table's buttons in the column, in table order.
// Returns the left part's layout.
template <class Page, std::size_t N> QVBoxLayout *AddButtonColumn(Page *page, const TCommandButton<Page> (&table)[N])
{
    const TPageColumns columns = SplitPage(page);
    columns.Buttons->setRowStretch(AddCommandButtons(page, columns.Buttons, table).size(), 1);
    return columns.Left;
}
