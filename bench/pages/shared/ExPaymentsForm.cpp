/*
 * A dialog of amount fields numbered First to Last, whose parsed amounts callers read by number
 * through Summ. The constructor only sizes FSumms. CreateControls builds the fields, optionally
 * restores their saved texts and parses them, and the destructor saves the texts when
 * FKeepFieldTexts is set. OK accepts the dialog only when every field parses.
 */
#include "ExPaymentsForm.h"

#include "common/ControlParams.h"
#include "common/ErrorReport.h"
#include "common/FormTranslate.h"
#include "common/Gettext.h"
#include "common/untUtil.h"
#include "driver/TarvoError.h"
#include "untControls.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int FieldMaxLength = 16;
// Fields per column of the dialog.
constexpr int RowsPerColumn = 6;

} // namespace

TExPaymentsForm::TExPaymentsForm(QWidget *Parent, const char *FormName, int First, int Last, bool KeepFieldTexts)
    : QDialog(Parent), FFirst(First), FLast(Last), FKeepFieldTexts(KeepFieldTexts)
{
    setObjectName(QLatin1String(FormName));
    setWindowTitle(QStringLiteral("Доп. типы оплаты"));
    // One zero amount per number, so Summ and the parsing in CreateControls can index by Number -
    // FFirst before any field exists.
    for (int number = First; number <= Last; ++number)
        FSumms << TCurrency();
}

TExPaymentsForm::~TExPaymentsForm()
{
    if (FKeepFieldTexts)
        SaveFieldTexts();
}

QString TExPaymentsForm::FieldName(int Number) const { return QStringLiteral("edtSumm%1").arg(Number); }

void TExPaymentsForm::CreateControls()
{
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    for (int number = FFirst; number <= FLast; ++number) {
        // Fields fill a column of six before starting the next. Example: with First 5, number 12
        // has index 7 and goes to row 1 of the second column (label column 2).
        const int index = number - FFirst;
        const QByteArray name = FieldName(number).toLatin1();
        QLineEdit *field = NewEdit(this, name.constData(), QStringLiteral("0"));
        field->setMaxLength(FieldMaxLength);
        const QByteArray labelName = "lblSumm" + QByteArray::number(number);
        AddRow(grid, index % RowsPerColumn, labelName.constData(), _("Сумма %1:").arg(number), field,
               2 * (index / RowsPerColumn));
        FFields << field;
    }
    btnOK = NewButton(this, "btnOK", QStringLiteral("OK"));
    btnOK->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &TExPaymentsForm::btnOKClick);

    TranslateForm(this);
    if (FKeepFieldTexts)
        LoadFieldTexts();
    // A saved text that is no amount (the settings edited by hand) must not
    // stop the program from starting: its sum stays 0 until "OK" accepts
    // the fields, which names the field.
    for (int number = FFirst; number <= FLast; ++number) {
        try {
            FSumms[number - FFirst] = GetSumm(Field(number)->text(), QStringLiteral("Summ%1").arg(number));
        } catch (const EDriverError &) {
        }
    }
}

TCurrency TExPaymentsForm::Summ(int Number) const
{
    return Number >= FFirst && Number <= FLast ? FSumms.at(Number - FFirst) : TCurrency();
}

QLineEdit *TExPaymentsForm::Field(int Number) const
{
    // QList::value yields nullptr for a position not yet filled, so before CreateControls every
    // number gives nullptr.
    return Number >= FFirst && Number <= FLast ? FFields.value(Number - FFirst) : nullptr;
}

void TExPaymentsForm::ParseFields()
{
    // Amounts go into a local list first, so one refused field leaves the previous FSumms whole.
    QList<TCurrency> summs;
    for (int number = FFirst; number <= FLast; ++number)
        summs << GetSumm(Field(number)->text(), QStringLiteral("Summ%1").arg(number));
    FSumms = summs;
}

void TExPaymentsForm::btnOKClick()
{
    // The dialog closes only when Guarded reports that ParseFields ran without error.
    if (Guarded([this] { ParseFields(); }))
        accept();
}

void TExPaymentsForm::LoadFieldTexts()
{
    TParamsKey key;
    LoadControlParams(objectName(), this, key);
}

void TExPaymentsForm::SaveFieldTexts()
{
    TParamsKey key;
    SaveControlParams(objectName(), this, key);
}
