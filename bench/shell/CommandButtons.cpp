#include "CommandButtons.h"

#include "untControls.h"

QPushButton *AddCommandButton(QGridLayout *grid, int index, int columns, int row, int column, const char *name,
                              const char *caption, const char *hint)
{
    QPushButton *button = NewButton(grid->parentWidget(), name, QString::fromUtf8(caption));
    if (hint)
        button->setToolTip(QString::fromUtf8(hint));
    AddGridItem(grid, button, index, columns, row, column);
    return button;
}
