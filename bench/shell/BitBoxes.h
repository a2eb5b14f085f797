#pragma once
// Check boxes that edit a bit mask, from a table of name, caption and bit:
//
//   static const TBitBox TaxBoxes[] = {
//       {"chbTax0", "ОСН", 0},
//       {"chbTax1", "УСН доход", 1},
//   };
//   FTaxBoxes.Create(grid, TaxBoxes, 2, 1);   // two to a row, from grid row 1
//   FTaxBoxes.OnToggled(this, &TfmTax::TaxBoxClick);
//   Driver().setTaxType(int(FTaxBoxes.Mask()));
//
// A mask may have bits without a box: Mask() holds only the boxes' bits, and
// SetMask() ignores the others.

#include <QCheckBox>
#include <QList>
#include <QObject>

#include <cstddef>

class QGridLayout;

struct TBitBox
{
    const char *Name;    // objectName
    const char *Caption; // the box's text (UTF-8)
    int Bit;             // 0 to 31
};

class TBitBoxes
{
public:
    // Creates the table's boxes as children of the grid's widget, in table
    // order, columns to a row, from the grid's cell (row, column) on. The
    // grid's rows sit close together (the mask pages list many boxes).
    template <std::size_t N>
    void Create(QGridLayout *grid, const TBitBox (&table)[N], int columns = 1, int row = 0, int column = 0)
    {
        Create(grid, table, int(N), columns, row, column);
    }
    void Create(QGridLayout *grid, const TBitBox *table, int count, int columns, int row, int column);

    // The bits of the checked boxes.
    quint32 Mask() const;
    // Checks each box whose bit is set in mask and unchecks the others.
    void SetMask(quint32 mask);
    // The box of a bit; null when the table has none.
    QCheckBox *Box(int bit) const;

    // Calls slot on receiver whenever a box is checked or unchecked (by the
    // user or by SetMask).
    template <class Receiver, class Slot> void OnToggled(Receiver *receiver, Slot slot) const
    {
        for (const TEntry &entry : FEntries)
            QObject::connect(entry.Box, &QCheckBox::toggled, receiver, slot);
    }

private:
    struct TEntry
    {
        QCheckBox *Box;
        int Bit;
    };
    QList<TEntry> FEntries;
};
