#pragma once
// A coded list: a combo box whose entries carry the code the driver gets
// as their data. The tables of entries live with their pages or, where
// several pages show one list, in ReceiptLists.h.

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
