/*
 * Builds command buttons into grids and splits a page into a left layout and a right button panel.
 * The panel carries a marker property so that ButtonColumn can find it later. AlignButtonColumns
 * then sizes every marked panel in a group to the widest one.
 */
#include "CommandButtons.h"

#include "untControls.h"

#include <QHBoxLayout>

namespace {

// Marks the panel of a page's button column.
const char *const ButtonColumnProperty = "ButtonColumn";

} // namespace

QPushButton *AddCommandButton(QGridLayout *grid, int index, int columns, int row, int column, const char *name,
                              const char *caption, const char *hint)
{
    QPushButton *button = NewButton(grid->parentWidget(), name, QString::fromUtf8(caption));
    // A null hint leaves the button without a tool tip.
    if (hint)
        button->setToolTip(QString::fromUtf8(hint));
    AddGridItem(grid, button, index, columns, row, column);
    return button;
}

TPageColumns SplitPage(QWidget *page)
{
    auto *layout = new QHBoxLayout(page);
    auto *left = new QVBoxLayout;
    layout->addLayout(left, 1);
    QWidget *column = NewControl<QWidget>(page, "pnlButtons");
    // This property is the only thing ButtonColumn looks for, so a panel built without it is not
    // aligned.
    column->setProperty(ButtonColumnProperty, true);
    auto *buttons = new QGridLayout(column);
    // With zero margins, the panel's buttons line up with the page's other content.
    buttons->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(column);
    return {left, buttons};
}

QWidget *ButtonColumn(const QWidget *page)
{
    // Only direct children are searched, so a marked panel nested deeper in the page is not found.
    for (QWidget *child : page->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (child->property(ButtonColumnProperty).toBool())
            return child;
    return nullptr;
}

void AlignButtonColumns(const QList<QWidget *> &pages)
{
    QList<QWidget *> columns;
    int width = 0;
    for (const QWidget *page : pages)
        if (QWidget *column = ButtonColumn(page)) {
            columns << column;
            // The width comes from the buttons' layout size hint. For example, columns hinting 120
            // and 150 both become fixed at 150. Pages without a column are skipped.
            width = qMax(width, column->layout()->totalSizeHint().width());
        }
    for (QWidget *column : columns)
        column->setFixedWidth(width);
}
