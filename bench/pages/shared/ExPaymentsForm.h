#pragma once
// TExPaymentsForm: the modal dialog "Доп. типы оплаты" that collects the
// additional payment sums of a receipt, one text field per payment type
// ("Сумма N:") and one "OK" button. TfmExPayments2 and TfmExPayments are
// this dialog with their own range of payment numbers.
//
// The program makes each dialog once at start-up and keeps it for the whole
// run: it translates itself, restores its field texts from the settings
// (TParamsKey, values named "<form name>.<field name>"), parses them into
// its sums, and saves the field texts when it is destroyed. "OK" parses
// every field again and closes the dialog only when all of them are
// amounts; closing it any other way keeps the sums parsed last, so a page
// always reads the values the dialog last accepted.

#include <QDialog>
#include <QList>

#include "driver/TarvoCurrency.h"

class QLineEdit;
class QPushButton;

class TExPaymentsForm : public QDialog
{
    Q_OBJECT

public:
    // Fields for payments First..Last; FieldName(number) names a field.
    TExPaymentsForm(QWidget *Parent, const char *FormName, int First, int Last, bool KeepFieldTexts);
    ~TExPaymentsForm() override;

    int First() const { return FFirst; }
    int Last() const { return FLast; }
    // The sum of payment Number as last accepted; 0 outside First..Last.
    TCurrency Summ(int Number) const;
    QLineEdit *Field(int Number) const;

    // Parses every field into the sums, all or none: a field that is not an
    // amount raises EDriverError (GetSumm's message naming "Summ<N>") and
    // leaves every sum as it was.
    void ParseFields();

    void LoadFieldTexts();
    void SaveFieldTexts();

protected:
    // The objectName of the field for payment Number ("edtSumm<N>").
    virtual QString FieldName(int Number) const;
    // Builds the fields; called by the derived constructor.
    void CreateControls();

private:
    void btnOKClick();

    int FFirst;
    int FLast;
    bool FKeepFieldTexts;
    QList<QLineEdit *> FFields;
    QList<TCurrency> FSumms;
    QPushButton *btnOK = nullptr;
};
