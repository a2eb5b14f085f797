#pragma once
// TfmCashTotalizer ("Денежные регистры"): every cash register (0-255) or
// every extended cash register (4096-4522) into the memo, and the
// synchronisation of the registers with the FN's counters. The 27 extended
// registers that count documents are shown as whole numbers.

#include "untRegisterReport.h"

class TfmCashTotalizer : public TRegisterReadPage
{
    Q_OBJECT

public:
    explicit TfmCashTotalizer(QWidget *parent = nullptr);

    // Whether an extended cash register holds a count rather than an amount.
    static bool IsCountRegister(int Number);

private:
    void btnReadClick();
    void btnReadExClick();
    void btnCountersSyncClick();
};
