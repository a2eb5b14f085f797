#pragma once
// Coded lists of the FN receipt pages: each entry carries the code the
// driver gets (measure units, subjects of settlement, product statuses...).

#include <cstddef>

class QComboBox;
class QWidget;

struct TCodedItem
{
    const char *Text; // UTF-8
    int Code;
};

// A list named Name holding Items (text, code as the item's data), the
// first entry chosen.
QComboBox *NewCodedList(QWidget *Parent, const char *Name, const TCodedItem *Items, std::size_t Count);
template <std::size_t N> QComboBox *NewCodedList(QWidget *Parent, const char *Name, const TCodedItem (&Items)[N])
{
    return NewCodedList(Parent, Name, Items, N);
}
// The code of the chosen entry (0 with none chosen).
int SelectedCode(const QComboBox *List);

// The measure units of an item quantity (tag 2108).
extern const TCodedItem MeasureUnits[24];
