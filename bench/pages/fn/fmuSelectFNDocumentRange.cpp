/*
 * A modal dialog for choosing a range of FN documents, from 1 up to a given count. Two spin boxes
 * hold the first and last numbers. Each one's value change moves the other's limit, so First never
 * exceeds Last. QuerySelectFNDocumentRange wraps the dialog: the count comes in through Last, and
 * the chosen bounds come out through First and Last.
 */
#include "fmuSelectFNDocumentRange.h"

#include "common/Gettext.h"
#include "untControls.h"
#include "untPages.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TfmSelectFNDocumentRange::TfmSelectFNDocumentRange(int Count, QWidget *parent) : TBaseDialog(parent)
{
    setObjectName(QStringLiteral("fmSelectFNDocumentRange"));
    setWindowTitle(QStringLiteral("Выберите диапазон документов"));

    auto *layout = new QVBoxLayout(this);
    lblCount = NewLabel(this, "lblCount", QStringLiteral("В ФН доступно %1 документов"));
    layout->addWidget(lblCount);
    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    // A spin box cannot hold an empty range: without documents it offers 1.
    const int last = qMax(1, Count);
    seFirst = NewControl<QSpinBox>(this, "seFirst");
    seFirst->setRange(1, last);
    seFirst->setValue(1);
    AddRow(grid, 0, "lblFirst", QStringLiteral("Первый документ:"), seFirst);
    seLast = NewControl<QSpinBox>(this, "seLast");
    seLast->setRange(1, last);
    seLast->setValue(last);
    AddRow(grid, 1, "lblLast", QStringLiteral("Последний документ:"), seLast);
    grid->setColumnStretch(1, 1);
    // Called once before the signals are connected, so the limits hold from the start. For
    // example, Count 40 gives the last box a minimum of 1 and the first box a maximum of 40.
    FirstChanged(seFirst->value());
    LastChanged(seLast->value());

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *btnOK = NewButton(this, "btnOK", QStringLiteral("OK"));
    QPushButton *btnCancel = NewButton(this, "btnCancel", QStringLiteral("Отмена"));
    btnOK->setDefault(true);
    buttons->addButton(btnOK, QDialogButtonBox::AcceptRole);
    buttons->addButton(btnCancel, QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(seFirst, qOverload<int>(&QSpinBox::valueChanged), this, &TfmSelectFNDocumentRange::FirstChanged);
    connect(seLast, qOverload<int>(&QSpinBox::valueChanged), this, &TfmSelectFNDocumentRange::LastChanged);

    // Translated as a whole first; the count goes into the translated text.
    ApplyUserLanguage(this);
    // The %1 placeholder is kept through translation and filled only afterwards, so the translated
    // text is matched without the number.
    lblCount->setText(lblCount->text().arg(Count));
}

int TfmSelectFNDocumentRange::First() const { return seFirst->value(); }

int TfmSelectFNDocumentRange::Last() const { return seLast->value(); }

// Each box bounds the other: the last cannot go below the first, the first
// not above the last.
void TfmSelectFNDocumentRange::FirstChanged(int Value) { seLast->setMinimum(Value); }

// Together with FirstChanged this keeps First no greater than Last: after Last becomes 25, First
// cannot go above 25.
void TfmSelectFNDocumentRange::LastChanged(int Value) { seFirst->setMaximum(Value); }

bool QuerySelectFNDocumentRange(QWidget *Parent, int &First, int &Last)
{
    // On entry Last gives the document count; it is then overwritten with the chosen last number.
    TfmSelectFNDocumentRange dialog(Last, Parent);
    const bool ok = dialog.exec() == QDialog::Accepted;
    // Both bounds are written even when the dialog is cancelled, so callers must act on the
    // returned flag, not on the values.
    First = dialog.First();
    Last = dialog.Last();
    return ok;
}
