#pragma once
// TEmuTablesDialog: the driver's own table editor (ShowTablesDlg). The list
// on the left names the tables; the grid on the right shows the chosen
// table: one line per row and one column per field, or, for a table with
// more fields than rows, one line per field and one column per row, so a
// settings table of one row reads down the page. Edited cells are kept
// until "Сохранить", which checks every edited value against its field
// (type, size, range) and writes them all in one device command, or writes
// nothing and names the refused cell. Fields that only the device changes
// are shown greyed and cannot be edited.
//
// The dialog holds no command frame while it is open: it reads a table in a
// short reading frame when the table is chosen and writes in one writing
// frame when saved, each with the device's lock held. It shows the tables of
// the device's model (classic or alternative layout).

#include "EmuCall.h"
#include "EmuTableSchema.h"

#include <QDialog>
#include <QMap>
#include <QPoint>

#include <tuple>

class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;

class TEmuTablesDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TEmuTablesDialog(TEmuDevice &device, QWidget *parent = nullptr);

    // Checks and writes the edited cells; false, with a message shown and
    // nothing written, when a value is refused or the memory cannot be
    // written.
    bool save();
    int editCount() const { return m_edits.size(); }
    void accept() override;

private:
    using TCellKey = std::tuple<int, int, int>; // table, row, field

    void showTable(int table);
    // Grid position of a cell of the shown table and back (rows and fields from 1).
    QPoint gridPosition(int row, int field) const;
    std::pair<int, int> cellAt(int gridRow, int gridColumn) const;
    void cellEdited(int gridRow, int gridColumn);
    void showFieldInfo();
    void selectCell(const TCellKey &cell);
    void refuse(const QString &text);

    TEmuDevice &m_device;
    // The tables of the device's model, as they were when the dialog opened.
    TEmuTableLayout m_layout = TEmuTableLayout::Classic;
    QListWidget *m_tables = nullptr;
    QTableWidget *m_grid = nullptr;
    QLabel *m_fieldInfo = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_cancel = nullptr;
    QMap<TCellKey, QString> m_edits;
    int m_table = 0;
    bool m_fieldsDown = false; // the shown table has one line per field
    bool m_filling = false;
};

// ShowTablesDlg: opens the editor modally over the window ParentWnd names
// (else the active window). Answers 0 when saved, -23 when cancelled, -45
// when the program has no windows or the call comes from another thread.
int EmuShowTablesDialog(TEmuCall &call);
