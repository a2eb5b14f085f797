#include "PageHelpers.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {

const char *const TypingLimitProperty = "TypingLimit";

// Swallows typed characters that are not digits or "." and, with a typing
// limit set, characters beyond it.
class TNumberKeyFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        if (Event->type() != QEvent::KeyPress)
            return false;
        auto *edit = qobject_cast<QLineEdit *>(Watched);
        const QString text = static_cast<QKeyEvent *>(Event)->text();
        if (!edit || text.isEmpty())
            return false;
        const QChar ch = text.at(0);
        // Backspace, tab and the control characters of shortcuts.
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7F)
            return false;
        const bool accepted = (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) || ch == QLatin1Char('.');
        if (!accepted)
            return true;
        const int limit = TypingLimit(edit);
        return limit > 0 && edit->text().size() - edit->selectedText().size() >= limit;
    }
};

} // namespace

void SetNumberKeyPress(QLineEdit *Edit)
{
    Edit->installEventFilter(new TNumberKeyFilter(Edit));
}

void SetTypingLimit(QLineEdit *Edit, int MaxLength)
{
    Edit->setProperty(TypingLimitProperty, MaxLength);
}

int TypingLimit(const QLineEdit *Edit)
{
    return Edit->property(TypingLimitProperty).toInt();
}
