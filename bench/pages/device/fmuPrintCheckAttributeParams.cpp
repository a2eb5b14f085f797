/*
 * Edits one integer cell of the device, table 17, row 1, field 12, as a row of check boxes, one
 * per bit from 0 to 18, with the decimal value in an edit beside them. Reading fills both the edit
 * and the boxes from the cell. A click on any box rewrites the edit from the boxes' mask. Writing
 * sends the boxes' mask, so text typed into the edit is never written.
 */
#include "fmuPrintCheckAttributeParams.h"

#include "CommandButtons.h"
#include "driver/untDriver.h"
#include "untControls.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>

namespace {

// The one cell that both the read and the write buttons use.
constexpr int Table = 17;
constexpr int Row = 1;
constexpr int Field = 12;

// Each entry gives the box's object name, its caption and the bit it stands for; the bits run 0 to
// 18 in order, so bits of the value above 18 have no box.
const TBitBox AttributeBoxes[] = {
    {"chbBit0", "(1048) Наименование пользователя", 0},
    {"chbBit1", "(1009) Адрес расчетов", 1},
    {"chbBit2", "(1178) Место расчетов", 2},
    {"chbBit3", "(1117) Эл. почта отправителя", 3},
    {"chbBit4", "(1008) Тел. или адр. покупателя", 4},
    {"chbBit5", "(1212) Признак предмета расчета", 5},
    {"chbBit6", "(1060) Не печатать сайт ФНС", 6},
    {"chbBit7", " (1102, 1103, 1104, 1105, 1106, 1107) Не печатать налог на весь чек целиком", 7},
    {"chbBit8", " (1199, 1200) Не печатать ставку и сумму НДС за предмет расчета", 8},
    {"chbBit9", "(1227) Не печатать наименование покупателя", 9},
    {"chbBit10",
     " (1222, 1223, 1005, 1016, 1026, 1044, 1073, 1074, 1075) Не печатать признак и данные агента по предмету расчета",
     10},
    {"chbBit11", " (1224, 1171, 1225, 1226) Не печатать данные и ИНН поставщика", 11},
    {"chbBit12", "(1229) Не печатать акциз", 12},
    {"chbBit13", "(1230) Не печатать код страны происхождения", 13},
    {"chbBit14", "(1038, 1042) Печатать номер смены и номер чека в смене", 14},
    {"chbBit15", " (2106) Не печатать результат проверки КТ", 15},
    {"chbBit16", "(1055) Печатать СНО на 6, 7 и 9 форматах чека", 16},
    {"chbBit17", "(1208) (ФФД 1.2) Не печатать меру количества предмета расчета", 17},
    {"chbBit18", "(1228) (ФФД 1.2) Печатать ИНН покупателя", 18},
};

} // namespace

TfmPrintCheckAttributeParams::TfmPrintCheckAttributeParams(QWidget *parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmPrintCheckAttributeParams"));
    setWindowTitle(QStringLiteral("Печать реквизитов"));

    // The bit boxes are made on the grid's widget: the page is laid out first.
    const TPageColumns columns = SplitPage(this);
    auto *grid = new QGridLayout;
    columns.Left->addLayout(grid);
    columns.Left->addStretch(1);
    edtValue = NewEdit(this, "edtValue", QStringLiteral("0"), true);
    AddRow(grid, 0, "lblValue", QStringLiteral("Значение Т17 П12:"), edtValue);
    auto *boxGrid = new QGridLayout;
    grid->addLayout(boxGrid, 1, 0, 1, 2);
    FBoxes.Create(boxGrid, AttributeBoxes);
    // Only a click by the user rewrites the value: reading the cell sets the
    // boxes without passing through here.
    for (const TBitBox &entry : AttributeBoxes)
        connect(FBoxes.Box(entry.Bit), &QCheckBox::clicked, this, &TfmPrintCheckAttributeParams::BoxClick);

    // The stretch goes on the row numbered by the size of what AddCommandButtons returns, here 2,
    // so the two buttons keep their natural height.
    static const TCommandButton<TfmPrintCheckAttributeParams> buttons[] = {
        {"btnRead", "Прочитать", "ReadTable", &TfmPrintCheckAttributeParams::btnReadClick},
        {"btnWrite", "Записать", "WriteTable", &TfmPrintCheckAttributeParams::btnWriteClick},
    };
    columns.Buttons->setRowStretch(AddCommandButtons(this, columns.Buttons, buttons).size(), 1);
    grid->setColumnStretch(1, 1);
}

void TfmPrintCheckAttributeParams::btnReadClick()
{
    RunCommand([this] {
        const int value = Driver().ReadTableInt(Table, Row, Field);
        edtValue->setText(QString::number(value));
        // The boxes follow the read value taken as an unsigned mask; for example, a value of 9
        // checks the boxes for bits 0 and 3.
        FBoxes.SetMask(quint32(value));
    });
}

void TfmPrintCheckAttributeParams::btnWriteClick()
{
    RunCommand([this] { Driver().WriteTableInt(Table, Row, Field, int(FBoxes.Mask())); });
}

// The edit shows the mask of all the boxes in decimal: with bits 1 and 4 checked it shows 2 + 16 =
// 18.
void TfmPrintCheckAttributeParams::BoxClick() { edtValue->setText(QString::number(FBoxes.Mask())); }
