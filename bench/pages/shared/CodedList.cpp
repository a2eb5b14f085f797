/*
 * Builds combo boxes from tables of text and code pairs, keeping each code as the entry's data so
 * that SelectedCode reads it back.
 */
#include "CodedList.h"

#include "untControls.h"

#include <QComboBox>

QComboBox *NewCodedList(QWidget *Parent, const char *Name, const TCodedItem *Items, std::size_t Count)
{
    auto *list = NewControl<QComboBox>(Parent, Name);
    for (std::size_t i = 0; i < Count; ++i)
        list->addItem(QString::fromUtf8(Items[i].Text), Items[i].Code);
    list->setCurrentIndex(0);
    return list;
}

int SelectedCode(const QComboBox *List) { return List->currentData().toInt(); }
