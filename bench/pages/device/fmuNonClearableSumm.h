#pragma once
// TfmNonClearableSumm ("Необнуляемые суммы"): the FN's non-clearable sums,
// for all receipt types at once, or split (Summ1-Summ16) for the chosen
// type (cbCheckType: position + 1 is the CheckType code 1-5) or for the
// types 1-4 in turn.

#include "ReportPage.h"

class QComboBox;
#include <QStringList>

class TDriver;

class TfmNonClearableSumm : public TReportPage
{
    Q_OBJECT

public:
    explicit TfmNonClearableSumm(QWidget *parent = nullptr);

    // The lines of the extended request for CheckType (checked call).
    static QStringList ExtendedLines(TDriver &Driver, int CheckType);

private:
    void btnReadClick();
    void btnReadExClick();
    void btnReadAllExClick();

    QComboBox *cbCheckType;
};
