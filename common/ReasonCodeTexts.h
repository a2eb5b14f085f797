#pragma once
// The reasons for a change of the cash register's registration data: the
// bits of the 32-bit reason mask (tag 1205) with their captions and texts.
// The reason-code dialog shows one box per reason; reports list the set bits.

#include <QList>
#include <QString>

// The bits of the reason mask that stand for a reason, ascending: 0 to 21
// and 31. Bits 22 to 30 are unused.
const QList<int> &ReasonCodeExBits();
// The Russian caption of the box for Bit ("1. Замена фискального
// накопителя"); empty for an unused bit.
QString ReasonCodeExCaption(int Bit);
// The reason's text without its leading number, translated; empty for an
// unused bit. Reports list the set bits with this text.
QString ReasonCodeExText(int Bit);
