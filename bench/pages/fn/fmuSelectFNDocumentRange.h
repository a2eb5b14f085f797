#pragma once
// TfmSelectFNDocumentRange ("Выберите диапазон документов"): the range of
// fiscal documents the document list reads, from 1 to the number of the
// last document the FN holds. The first number cannot rise above the last
// and the last cannot fall below the first.

#include "BaseForm.h"

class QLabel;
class QSpinBox;

class TfmSelectFNDocumentRange : public TBaseDialog
{
    Q_OBJECT

public:
    // Count: the number of the last document in the FN; the range starts
    // as 1 to Count.
    explicit TfmSelectFNDocumentRange(int Count, QWidget *parent = nullptr);

    int First() const;
    int Last() const;

private:
    void FirstChanged(int Value);
    void LastChanged(int Value);

    QLabel *lblCount;
    QSpinBox *seFirst;
    QSpinBox *seLast;
};

// Asks for the range: First and Last come back as chosen whatever closed the
// dialog (Last on entry is the number of documents the FN holds); true when
// the user pressed OK.
bool QuerySelectFNDocumentRange(QWidget *Parent, int &First, int &Last);
