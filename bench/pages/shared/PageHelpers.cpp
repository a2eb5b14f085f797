#include "PageHelpers.h"

#include "Tarvo.h"
#include "TarvoError.h"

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

namespace {

using TCurrencySetter = void (TTarvo::*)(const TCurrency &);

const TCurrencySetter SummSetters[SummCount] = {
    &TTarvo::setSumm1,  &TTarvo::setSumm2,  &TTarvo::setSumm3,  &TTarvo::setSumm4,  &TTarvo::setSumm5,
    &TTarvo::setSumm6,  &TTarvo::setSumm7,  &TTarvo::setSumm8,  &TTarvo::setSumm9,  &TTarvo::setSumm10,
    &TTarvo::setSumm11, &TTarvo::setSumm12, &TTarvo::setSumm13, &TTarvo::setSumm14, &TTarvo::setSumm15,
    &TTarvo::setSumm16, &TTarvo::setSumm17, &TTarvo::setSumm18, &TTarvo::setSumm19, &TTarvo::setSumm20,
};

const TCurrencySetter TaxValueSetters[TaxValueCount] = {
    &TTarvo::setTaxValue1, &TTarvo::setTaxValue2, &TTarvo::setTaxValue3, &TTarvo::setTaxValue4, &TTarvo::setTaxValue5,
    &TTarvo::setTaxValue6, &TTarvo::setTaxValue7, &TTarvo::setTaxValue8, &TTarvo::setTaxValue9, &TTarvo::setTaxValue10,
};

template <int N>
void SetNumbered(const TCurrencySetter (&setters)[N], const char *name, TTarvo &Driver, int Number,
                 const TCurrency &Value)
{
    if (Number < 1 || Number > N)
        throw EDriverError(QStringLiteral("%1%2 does not exist").arg(QLatin1String(name)).arg(Number));
    (Driver.*setters[Number - 1])(Value);
}

} // namespace

void SetSumm(TTarvo &Driver, int Number, const TCurrency &Value)
{
    SetNumbered(SummSetters, "Summ", Driver, Number, Value);
}

void SetTaxValue(TTarvo &Driver, int Number, const TCurrency &Value)
{
    SetNumbered(TaxValueSetters, "TaxValue", Driver, Number, Value);
}
