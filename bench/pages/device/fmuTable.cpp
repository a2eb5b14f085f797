/*
 * Works on the device's tables through the driver. The number boxes give the table, row and field;
 * each button sets on the driver only the numbers its call needs, runs the call and appends the
 * result lines to the memo. FieldBlock and FieldValue read back the field properties the driver
 * holds after a structure, read or write call. Both are static and public and take the driver as a
 * parameter. Initializing the tables asks for confirmation first; the editor, export and import go
 * straight to the driver.
 */
#include "fmuTable.h"

#include "CommandButtons.h"
#include "PageHelpers.h"
#include "common/ErrorReport.h"
#include "common/FileDialogs.h"
#include "common/Gettext.h"
#include "common/Questions.h"
#include "driver/untDriver.h"
#include "untControls.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

namespace {

QSpinBox *NewNumberBox(QWidget *parent, const char *name)
{
    // No limits: the numbers go to the driver as typed.
    QSpinBox *box = NewSpinBox(parent, name, std::numeric_limits<int>::max(), 1);
    box->setMinimum(std::numeric_limits<int>::min());
    return box;
}

// For example, ("Размер поля", "40") gives "Размер поля: 40".
QString Labelled(const QString &Label, const QString &Value) { return Label + QStringLiteral(": ") + Value; }

} // namespace

TfmTable::TfmTable(QWidget *parent) : TReportPage(parent)
{
    setObjectName(QStringLiteral("fmTable"));
    setWindowTitle(QStringLiteral("Таблицы"));

    auto *grid = new QGridLayout;
    seTableNumber = NewNumberBox(this, "seTableNumber");
    seRowNumber = NewNumberBox(this, "seRowNumber");
    seFieldNumber = NewNumberBox(this, "seFieldNumber");
    edtValue = NewEdit(this, "edtValue", QStringLiteral("0123456789012345678901234567890123456789"));
    edtFileName = NewEdit(this, "edtFileName");
    QPushButton *btnFileName = NewButton(this, "btnFileName", QStringLiteral("..."));
    AddRow(grid, 0, "lblTableNumber", QStringLiteral("Номер таблицы:"), seTableNumber);
    AddRow(grid, 1, "lblRowNumber", QStringLiteral("Номер ряда:"), seRowNumber);
    AddRow(grid, 2, "lblFieldNumber", QStringLiteral("Номер поля:"), seFieldNumber);
    AddRow(grid, 3, "lblValue", QStringLiteral("Значение:"), edtValue, 0, 2);
    AddRow(grid, 4, "lblFileName", QStringLiteral("Имя файла:"), edtFileName);
    grid->addWidget(btnFileName, 4, 2);
    grid->setColumnStretch(1, 1);
    // What the capped fields leave stays right of the file button.
    grid->setColumnStretch(3, 1);
    connect(btnFileName, &QPushButton::clicked, this, &TfmTable::btnFileNameClick);

    static const TCommandButton<TfmTable> buttons[] = {
        {"btnGetTableStruct", "Получить структуру таблицы", "GetTableStruct", &TfmTable::btnGetTableStructClick},
        {"btnGetFieldStruct", "Получить структуру поля", "GetFieldStruct", &TfmTable::btnGetFieldStructClick},
        {"btnReadTable", "Прочитать таблицу", "ReadTable", &TfmTable::btnReadTableClick},
        {"btnWriteTable", "Записать таблицу", "WriteTable", &TfmTable::btnWriteTableClick},
        {"btnInitTable", "Инициализировать таблицы", "InitTable", &TfmTable::btnInitTableClick},
        {"btnShowTablesDlg", "Редактирование таблиц...", "ShowTablesDlg", &TfmTable::btnShowTablesDlgClick},
        {"btnExportTables", "Сохранить таблицы в файл", "ExportTables", &TfmTable::btnExportTablesClick},
        {"btnImportTables", "Загрузить таблицы из файла", "ImportTables", &TfmTable::btnImportTablesClick},
    };
    // The button column comes first, then the field grid, then the memo, which takes all the spare
    // height.
    QVBoxLayout *left = AddButtonColumn(this, buttons);
    left->addLayout(grid);
    left->addWidget(CreateMemo(), 1);
}

QStringList TfmTable::FieldBlock(TDriver &Driver, const QString &Indent)
{
    QStringList lines{Indent + Labelled(_("Название поля"), Driver.FieldName())};
    // A true FieldType means a string field; only number fields get the minimum and maximum lines.
    const bool isString = Driver.FieldType();
    lines << (isString ? _("Тип поля: строка") : _("Тип поля: число"));
    lines << Indent + Labelled(_("Размер поля"), QString::number(Driver.FieldSize()));
    if (!isString) {
        lines << Labelled(_("Мин. значение"), QString::number(UnsignedInt(Driver.MINValueOfField())));
        lines << Labelled(_("Макс. значение"), QString::number(UnsignedInt(Driver.MAXValueOfField())));
    }
    return lines;
}

QString TfmTable::FieldValue(TDriver &Driver)
{
    // The field type decides which of the driver's two value properties is read.
    return Driver.FieldType() ? Driver.ValueOfFieldString()
                              : QString::number(UnsignedInt(Driver.ValueOfFieldInteger()));
}

void TfmTable::SetCell(TDriver &Driver, bool WithRow)
{
    // The row is set only when WithRow is true; otherwise the driver's row number stays as it was.
    Driver.setTableNumber(seTableNumber->value());
    Driver.setFieldNumber(seFieldNumber->value());
    if (WithRow)
        Driver.setRowNumber(seRowNumber->value());
}

void TfmTable::ShowLines(const QStringList &Lines)
{
    // Each line is appended, so the results of successive calls pile up in the memo.
    for (const QString &line : Lines)
        Memo->appendPlainText(line);
}

void TfmTable::btnGetTableStructClick()
{
    RunReport([this] {
        TDriver &driver = Driver();
        // Only the table number is needed for a table's structure.
        driver.setTableNumber(seTableNumber->value());
        Check(driver.GetTableStruct());
        ShowLines({Labelled(_("Название таблицы"), driver.TableName()),
                   Labelled(_("Количество рядов"), QString::number(driver.RowNumber())),
                   Labelled(_("Количество полей"), QString::number(driver.FieldNumber()))});
    });
}

void TfmTable::btnGetFieldStructClick()
{
    RunReport([this] {
        TDriver &driver = Driver();
        // The field structure needs no row.
        SetCell(driver, false);
        Check(driver.GetFieldStruct());
        ShowLines(FieldBlock(driver));
    });
}

void TfmTable::btnReadTableClick()
{
    RunReport([this] {
        TDriver &driver = Driver();
        SetCell(driver, true);
        Check(driver.ReadTable());
        ShowLines(FieldBlock(driver));
        // The edit shows the value just read, replacing whatever was typed.
        edtValue->setText(FieldValue(driver));
    });
}

void TfmTable::btnWriteTableClick()
{
    RunReport([this] {
        TDriver &driver = Driver();
        SetCell(driver, true);
        // Number fields too get the text: the driver converts it.
        driver.setValueOfFieldString(edtValue->text());
        Check(driver.WriteTable());
        // After the write, the field's structure is listed under a heading, with the name and size
        // lines indented four spaces. Then the value the driver now holds goes back into the edit.
        ShowLines(QStringList{_("Структура поля") + QLatin1Char(':')} + FieldBlock(driver, QStringLiteral("    ")));
        edtValue->setText(FieldValue(driver));
    });
}

void TfmTable::btnInitTableClick()
{
    // The tables' contents cannot be had back: No is the default answer, so
    // Enter does not wipe them.
    if (!AskYesNo(this, _("Инициализировать таблицы"), _("Вы уверены?"), true))
        return;
    // The tables are wiped only after a Yes.
    RunCommand([] { Check(Driver().InitTable()); });
}

void TfmTable::btnShowTablesDlgClick()
{
    RunCommand([this] {
        TDriver &driver = Driver();
        // The native id of the page's top-level window, cast to int, becomes the dialog's parent.
        driver.setParentWnd(int(window()->winId()));
        Check(driver.ShowTablesDlg());
    });
}

void TfmTable::btnExportTablesClick()
{
    RunCommand([this] {
        // The file name goes to the driver as typed; no dialog is forced here.
        Driver().setFileName(edtFileName->text());
        Check(Driver().ExportTables());
    });
}

void TfmTable::btnImportTablesClick()
{
    RunCommand([this] {
        // Import reads from the file named in the same edit.
        Driver().setFileName(edtFileName->text());
        Check(Driver().ImportTables());
    });
}

void TfmTable::btnFileNameClick()
{
    Guarded([this] {
        QString fileName;
        // A save dialog with CSV listed first, csv as the default extension and the edit's text as
        // the starting name; the edit changes only when a name is chosen.
        if (AskSaveFileName(this, fileName, {QStringLiteral("CSV (*.csv)"), QStringLiteral("ALL (*.*)")},
                            QStringLiteral("csv"), edtFileName->text()))
            edtFileName->setText(fileName);
    });
}
