/*
 * Fills the connection pages' port and speed combo boxes and selects positions in them. Each
 * function works only on the list it is given.
 */
#include "ConnectionLists.h"

#include <QComboBox>
#include <QStringList>

void FillComPortList(QComboBox *list, int count)
{
    const int selected = list->currentIndex();
    list->clear();
    for (int number = 1; number <= count; ++number)
        list->addItem(QStringLiteral("COM%1").arg(number), number);
    // A kept position outside the new count falls back to the first port. For example, position 40
    // refilled with 32 ports selects COM1.
    list->setCurrentIndex(selected >= 0 && selected < count ? selected : 0);
}

void FillBaudRateList(QComboBox *list)
{
    list->clear();
    list->addItems({QStringLiteral("2400"), QStringLiteral("4800"), QStringLiteral("9600"), QStringLiteral("19200"),
                    QStringLiteral("38400"), QStringLiteral("57600"), QStringLiteral("115200"),
                    QStringLiteral("230400"), QStringLiteral("460800"), QStringLiteral("921600")});
    // The list starts at speed code 0, which is 2400.
    list->setCurrentIndex(0);
}

void SelectListIndex(QComboBox *list, int index)
{
    if (index >= 0 && index < list->count())
        list->setCurrentIndex(index);
}
