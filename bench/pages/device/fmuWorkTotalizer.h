#pragma once
// TfmWorkTotalizer ("Операционные регистры"): every operation register into
// the memo. The three 32-bit counters, each kept in a pair of registers (low
// word first), also show their total on the pair's second line.

#include "untRegisterReport.h"

class TfmWorkTotalizer : public TRegisterReadPage
{
    Q_OBJECT

public:
    explicit TfmWorkTotalizer(QWidget *parent = nullptr);

    // The second register of the pair whose first register is Number, or -1.
    static int PairHigh(int Number, bool WithFN);
    // The pair's total: the high register's low 16 bits times 65536 plus the
    // low register's low 16 bits, as a signed 32-bit number.
    static qint32 PairTotal(int Low, int High);

private:
    void btnReadClick();
};
