/*
 * Keeps a list of check boxes, each paired with one bit number, and converts between their checked
 * states and a 32-bit mask. Create builds the boxes and entries, and Mask, SetMask and Box read
 * that list.
 */
#include "BitBoxes.h"

#include "untControls.h"

#include <QGridLayout>

namespace {

// Shifts an unsigned 1, so bit 31 gives 0x80000000 without sign trouble.
quint32 BitOf(int bit) { return quint32(1) << bit; }

} // namespace

void TBitBoxes::Create(QGridLayout *grid, const TBitBox *table, int count, int columns, int row, int column)
{
    grid->setVerticalSpacing(2);
    for (int i = 0; i < count; ++i) {
        QCheckBox *box = NewCheckBox(grid->parentWidget(), table[i].Name, QString::fromUtf8(table[i].Caption));
        AddGridItem(grid, box, i, columns, row, column);
        FEntries.append({box, table[i].Bit});
    }
}

quint32 TBitBoxes::Mask() const
{
    quint32 mask = 0;
    for (const TEntry &entry : FEntries)
        if (entry.Box->isChecked())
            mask |= BitOf(entry.Bit);
    return mask;
}

void TBitBoxes::SetMask(quint32 mask)
{
    for (const TEntry &entry : FEntries)
        entry.Box->setChecked(mask & BitOf(entry.Bit));
}

QCheckBox *TBitBoxes::Box(int bit) const
{
    // If two entries share a bit, the first one in table order is returned.
    for (const TEntry &entry : FEntries)
        if (entry.Bit == bit)
            return entry.Box;
    return nullptr;
}
