#include "FormControls.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>

namespace {

// A push button whose caption keeps a margin on either side: the styles'
// own margin lets a long caption touch the button's edges. The margin is
// added to the size the button asks for, so it holds for any caption,
// including one translated after the button was made.
class TCaptionButton : public QPushButton
{
public:
    using QPushButton::QPushButton;

    QSize sizeHint() const override { return WithMargins(QPushButton::sizeHint()); }
    QSize minimumSizeHint() const override { return WithMargins(QPushButton::minimumSizeHint()); }

private:
    QSize WithMargins(QSize size) const
    {
        if (!text().isEmpty())
            size.rwidth() += 2 * fontMetrics().averageCharWidth();
        return size;
    }
};

// Characters of room in a capped field: a 40-digit table value or a line
// of a receipt shows whole.
constexpr int FieldMaxChars = 60;

bool IsField(const QWidget *w)
{
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QComboBox *>(w) ||
           qobject_cast<const QAbstractSpinBox *>(w);
}

} // namespace

namespace FormControls {

QLabel *NewLabel(QWidget *parent, const char *name, const QString &text, QWidget *buddy)
{
    auto *label = NewControl<QLabel>(parent, name);
    label->setText(text);
    if (buddy)
        label->setBuddy(buddy);
    return label;
}

QPushButton *NewButton(QWidget *parent, const char *name, const QString &text)
{
    auto *button = NewControl<TCaptionButton>(parent, name);
    button->setText(text);
    button->setAutoDefault(false);
    return button;
}

QCheckBox *NewCheckBox(QWidget *parent, const char *name, const QString &text)
{
    auto *box = NewControl<QCheckBox>(parent, name);
    box->setText(text);
    return box;
}

QGroupBox *NewGroupBox(QWidget *parent, const char *name, const QString &title)
{
    auto *box = NewControl<QGroupBox>(parent, name);
    box->setTitle(title);
    return box;
}

QLineEdit *NewEdit(QWidget *parent, const char *name, const QString &text, bool readOnly)
{
    auto *edit = NewControl<QLineEdit>(parent, name);
    edit->setText(text);
    edit->setReadOnly(readOnly);
    return edit;
}

QLabel *AddRow(QGridLayout *grid, int row, const char *labelName, const QString &caption, QWidget *field, int column,
               int span)
{
    QWidget *parent = grid->parentWidget() ? grid->parentWidget() : field->parentWidget();
    QLabel *label = NewLabel(parent, labelName, caption, field);
    grid->addWidget(label, row, column);
    grid->addWidget(field, row, column + 1, 1, span);
    return label;
}

void AddGridItem(QGridLayout *grid, QWidget *widget, int index, int columns, int row, int column)
{
    grid->addWidget(widget, row + index / columns, column + index % columns);
}

QSpinBox *NewSpinBox(QWidget *parent, const char *name, int maximum, int value)
{
    auto *spin = NewControl<QSpinBox>(parent, name);
    spin->setRange(0, maximum);
    spin->setValue(value);
    return spin;
}

int FieldMaxWidth(const QWidget *field)
{
    return std::max(
        {FieldMaxChars * field->fontMetrics().averageCharWidth(), field->sizeHint().width(), field->minimumWidth()});
}

void LimitFieldWidths(QWidget *root)
{
    for (QWidget *child : root->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child->isWindow() || qobject_cast<QAbstractItemView *>(child))
            continue;
        if (IsField(child))
            child->setMaximumWidth(qMin(child->maximumWidth(), FieldMaxWidth(child)));
        else
            LimitFieldWidths(child);
    }
}

} // namespace FormControls
