/*
 * Builds combo boxes whose entries carry a numeric code as item data, and reads the chosen code
 * back; MeasureUnits is one such table.
 */
#include "ReceiptLists.h"

#include "untControls.h"

#include <QComboBox>

QComboBox *NewCodedList(QWidget *Parent, const char *Name, const TCodedItem *Items, std::size_t Count)
{
    auto *list = NewControl<QComboBox>(Parent, Name);
    // Each entry's text is decoded from UTF-8, and its Code is stored as the item's data, in table
    // order.
    for (std::size_t i = 0; i < Count; ++i)
        list->addItem(QString::fromUtf8(Items[i].Text), Items[i].Code);
    list->setCurrentIndex(0);
    return list;
}

int SelectedCode(const QComboBox *List)
{
    return List->currentData().toInt();
}

// Each entry's text begins with its own code; for example, "41. Литр" carries 41.
const TCodedItem MeasureUnits[24] = {
    {"0. шт. или ед.", 0},
    {"10. Грамм", 10},
    {"11. Килограмм", 11},
    {"12. Тонна", 12},
    {"20. Сантиметр", 20},
    {"21. Дециметр", 21},
    {"22. Метр", 22},
    {"30. Квадратный сантиметр", 30},
    {"31. Квадратный дециметр", 31},
    {"32. Квадратный метр", 32},
    {"40. Миллилитр", 40},
    {"41. Литр", 41},
    {"42. Кубический метр", 42},
    {"50. Киловатт час", 50},
    {"51. Гигакалория", 51},
    {"70. Сутки", 70},
    {"71. Час", 71},
    {"72. Минута", 72},
    {"73. Секунда", 73},
    {"80. Килобайт", 80},
    {"81. Мегабайт", 81},
    {"82. Гигабайт", 82},
    {"83. Терабайт", 83},
    {"255. Иное", 255},
};
