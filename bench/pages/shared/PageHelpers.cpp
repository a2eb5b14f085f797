/*
 * Gives line edits a digit-only key filter with a typing limit stored as a dynamic property. Sets
 * the numbered Summ and TaxValue driver members by number, and builds the pages' date edits. The
 * filter reads the limit on each key press, so SetTypingLimit may come before or after
 * SetNumberKeyPress.
 */
#include "PageHelpers.h"

#include "common/FormControls.h"
#include "common/InterfaceLanguage.h"
#include "driver/Tarvo.h"
#include "driver/TarvoError.h"

#include <QDateEdit>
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
    // Only key presses that carry text are judged; returning true swallows the key and false lets
    // it through.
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
        // Example: with limit 4 and text "1234" and nothing selected, 4 - 0 >= 4, so the key is
        // swallowed; with "34" selected, 4 - 2 = 2 < 4, so the typed character replaces the
        // selection.
        return limit > 0 && edit->text().size() - edit->selectedText().size() >= limit;
    }
};

} // namespace

// The filter is parented to the edit and is destroyed with it.
void SetNumberKeyPress(QLineEdit *Edit) { Edit->installEventFilter(new TNumberKeyFilter(Edit)); }

void SetTypingLimit(QLineEdit *Edit, int MaxLength) { Edit->setProperty(TypingLimitProperty, MaxLength); }

// An edit never given a limit has no such property; toInt() of the empty variant gives 0, which
// means no limit.
int TypingLimit(const QLineEdit *Edit) { return Edit->property(TypingLimitProperty).toInt(); }

namespace {

// The members by number (the member table lists them by name, so their
// identifiers are not in number order).
const TarvoMember SummMembers[SummCount] = {
    TarvoMember::Summ1,  TarvoMember::Summ2,  TarvoMember::Summ3,  TarvoMember::Summ4,  TarvoMember::Summ5,
    TarvoMember::Summ6,  TarvoMember::Summ7,  TarvoMember::Summ8,  TarvoMember::Summ9,  TarvoMember::Summ10,
    TarvoMember::Summ11, TarvoMember::Summ12, TarvoMember::Summ13, TarvoMember::Summ14, TarvoMember::Summ15,
    TarvoMember::Summ16, TarvoMember::Summ17, TarvoMember::Summ18, TarvoMember::Summ19, TarvoMember::Summ20,
};

const TarvoMember TaxValueMembers[TaxValueCount] = {
    TarvoMember::TaxValue1, TarvoMember::TaxValue2,  TarvoMember::TaxValue3, TarvoMember::TaxValue4,
    TarvoMember::TaxValue5, TarvoMember::TaxValue6,  TarvoMember::TaxValue7, TarvoMember::TaxValue8,
    TarvoMember::TaxValue9, TarvoMember::TaxValue10,
};

// N comes from the array's size, so the range check always matches the table it indexes.
template <int N>
void SetNumbered(const TarvoMember (&members)[N], const char *name, TTarvo &Driver, int Number, const TCurrency &Value)
{
    // Numbers are 1-based: Summ number 1 sets members[0], and 21 raises "Summ21 does not exist".
    if (Number < 1 || Number > N)
        throw EDriverError(QStringLiteral("%1%2 does not exist").arg(QLatin1String(name)).arg(Number));
    Driver.Component()->SetProperty(members[Number - 1], TarvoToVariant(Value));
}

} // namespace

void SetSumm(TTarvo &Driver, int Number, const TCurrency &Value)
{
    SetNumbered(SummMembers, "Summ", Driver, Number, Value);
}

void SetTaxValue(TTarvo &Driver, int Number, const TCurrency &Value)
{
    SetNumbered(TaxValueMembers, "TaxValue", Driver, Number, Value);
}

QDateEdit *NewDateEdit(QWidget *Parent, const char *Name)
{
    auto *edit = FormControls::NewControl<QDateEdit>(Parent, Name);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(InterfaceDateFormat());
    edit->setDate(QDate::currentDate());
    return edit;
}
