/*
 * Builds the table editor. The constructor reads the model's table layout inside a device command,
 * fills the list and ties its row changes to showTable, which reads every value of a table in one
 * command and lays them into the grid in one of two orientations. gridPosition and cellAt convert
 * between table coordinates and grid cells, and both depend on m_fieldsDown of the table shown at
 * that moment. Typed cells gather in m_edits, keyed by table, row and field, so they survive
 * switching tables. save converts all of them before writing any, and accept closes only after
 * save succeeds.
 */
#include "EmuTablesDialog.h"

#include "EmuTables.h"
#include "common/Gettext.h"
#include "common/Questions.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>

namespace {

const char *const kTitle = "Таблицы ККТ";

} // namespace

TEmuTablesDialog::TEmuTablesDialog(TEmuDevice &device, QWidget *parent) : QDialog(parent), m_device(device)
{
    setObjectName(QStringLiteral("fmEmuTables"));
    setWindowTitle(_(kTitle));
    resize(900, 560);

    auto *lblTables = new QLabel(_("Таблицы:"), this);
    lblTables->setObjectName(QStringLiteral("lblTables"));
    m_tables = new QListWidget(this);
    m_tables->setObjectName(QStringLiteral("lbTables"));
    lblTables->setBuddy(m_tables);
    // The layout is read once, inside a device command. Every later lookup (EmuTableSchema,
    // EmuFindTable, EmuFindField) uses this copy.
    m_device.runCommand(false, [this] {
        m_layout = EmuDeviceTables::Layout(m_device);
        return int(EmuCode::Ok);
    });
    // List row i holds the schema's i-th table. The currentRowChanged handler turns a row into
    // table number row + 1, and selectCell does the reverse, so the schema's tables are taken to
    // be numbered 1, 2, 3… in order.
    for (const TEmuTableInfo &t : EmuTableSchema(m_layout))
        m_tables->addItem(QStringLiteral("%1. %2").arg(t.number).arg(QString::fromUtf8(t.name)));
    // The list is as wide as its longest name, so every name shows whole.
    m_tables->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The width adds the widest item, both frame edges, a scroll bar's extent (the vertical bar
    // can still appear) and an 8-pixel margin.
    m_tables->setMinimumWidth(m_tables->sizeHintForColumn(0) + 2 * m_tables->frameWidth() +
                              m_tables->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8);

    auto *lblValues = new QLabel(_("Значения:"), this);
    lblValues->setObjectName(QStringLiteral("lblValues"));
    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("sgTable"));
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    lblValues->setBuddy(m_grid);
    m_fieldInfo = new QLabel(this);
    m_fieldInfo->setObjectName(QStringLiteral("lblFieldInfo"));
    m_fieldInfo->setWordWrap(true);

    m_save = new QPushButton(_("Сохранить"), this);
    m_save->setObjectName(QStringLiteral("btnSave"));
    m_save->setDefault(true);
    m_cancel = new QPushButton(_("Отмена"), this);
    m_cancel->setObjectName(QStringLiteral("btnCancel"));

    auto *left = new QVBoxLayout;
    left->addWidget(lblTables);
    left->addWidget(m_tables);
    auto *right = new QVBoxLayout;
    right->addWidget(lblValues);
    right->addWidget(m_grid, 1);
    right->addWidget(m_fieldInfo);
    auto *top = new QHBoxLayout;
    top->addLayout(left);
    top->addLayout(right, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);

    connect(m_tables, &QListWidget::currentRowChanged, this, [this](int index) { showTable(index + 1); });
    // cellChanged also fires while showTable puts items in; cellEdited ignores those through
    // m_filling.
    connect(m_grid, &QTableWidget::cellChanged, this, &TEmuTablesDialog::cellEdited);
    connect(m_grid, &QTableWidget::currentCellChanged, this, &TEmuTablesDialog::showFieldInfo);
    connect(m_save, &QPushButton::clicked, this, &TEmuTablesDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &TEmuTablesDialog::reject);

    // Selecting row 0 emits currentRowChanged, which shows table 1 before the dialog opens.
    m_tables->setCurrentRow(0);
}

void TEmuTablesDialog::showTable(int table)
{
    // A number EmuFindTable does not know leaves the grid and m_table as they were.
    const TEmuTableInfo *t = EmuFindTable(table, m_layout);
    if (!t)
        return;
    m_table = table;
    // Read the whole table in one short reading command.
    QVector<QVariant> values;
    const int code = m_device.runCommand(false, [&] {
        for (int row = 1; row <= t->rows; ++row)
            for (const TEmuFieldInfo &f : t->fields)
                values << EmuTableValue(m_device, table, row, f.number);
        return int(EmuCode::Ok);
    });

    // Set before clear() so that no cellChanged emitted while the grid is rebuilt is recorded as
    // an edit.
    m_filling = true;
    // For example, 1 row of 12 fields gives 12 lines in 1 column, while 10 rows of 4 fields give
    // 10 lines of 4 columns. Equal counts keep one line per row.
    m_fieldsDown = t->rows < t->fieldCount();
    m_grid->clear();
    // A failed read leaves no lines but still sets the headers, and the error text replaces the
    // field info.
    const int lines = code == EmuCode::Ok ? (m_fieldsDown ? t->fieldCount() : t->rows) : 0;
    m_grid->setRowCount(lines);
    m_grid->setColumnCount(m_fieldsDown ? t->rows : t->fieldCount());
    QStringList fieldHeaders, rowHeaders;
    for (const TEmuFieldInfo &f : t->fields)
        fieldHeaders << QStringLiteral("%1. %2").arg(f.number).arg(QString::fromUtf8(f.name));
    for (int row = 1; row <= t->rows; ++row)
        rowHeaders << _("Ряд %1").arg(row);
    if (m_fieldsDown) {
        m_grid->setVerticalHeaderLabels(fieldHeaders);
        m_grid->setHorizontalHeaderLabels(rowHeaders);
    } else {
        m_grid->setVerticalHeaderLabels(rowHeaders);
        m_grid->setHorizontalHeaderLabels(fieldHeaders);
    }
    if (code == EmuCode::Ok) {
        for (int row = 1; row <= t->rows; ++row) {
            for (const TEmuFieldInfo &f : t->fields) {
                const TCellKey key{table, row, f.number};
                const QVariant value = values.at((row - 1) * t->fieldCount() + f.number - 1);
                // A pending edit of this cell wins over the device's value, so going back to a
                // table shows what was typed but not saved.
                auto *item = new QTableWidgetItem(m_edits.value(key, EmuFieldText(f, value)));
                item->setToolTip(EmuFieldDescription(f));
                // Read-only cells lose the editable flag and take the palette's disabled text
                // colour.
                if (f.readOnly) {
                    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
                    item->setForeground(palette().brush(QPalette::Disabled, QPalette::Text));
                }
                const QPoint at = gridPosition(row, f.number);
                m_grid->setItem(at.y(), at.x(), item);
            }
        }
        m_fieldInfo->clear();
    } else {
        m_fieldInfo->setText(_("Ошибка чтения таблицы: (%1) %2").arg(code).arg(EmuErrorText(code)));
    }
    m_grid->resizeColumnsToContents();
    for (int c = 0; c < m_grid->columnCount(); ++c)
        m_grid->setColumnWidth(c, qBound(120, m_grid->columnWidth(c), 260));
    m_filling = false;
}

QPoint TEmuTablesDialog::gridPosition(int row, int field) const
{
    // QPoint is (column, row). With fields down, row 2, field 5 lands at grid row 4, column 1.
    return m_fieldsDown ? QPoint(row - 1, field - 1) : QPoint(field - 1, row - 1);
}

std::pair<int, int> TEmuTablesDialog::cellAt(int gridRow, int gridColumn) const
{
    // The inverse of gridPosition: gives (row, field), both counted from 1.
    return m_fieldsDown ? std::make_pair(gridColumn + 1, gridRow + 1) : std::make_pair(gridRow + 1, gridColumn + 1);
}

void TEmuTablesDialog::cellEdited(int gridRow, int gridColumn)
{
    if (m_filling)
        return;
    const QTableWidgetItem *item = m_grid->item(gridRow, gridColumn);
    const auto [row, field] = cellAt(gridRow, gridColumn);
    // The text is stored as typed, keyed by the table shown now; checking waits until save.
    if (item)
        m_edits.insert(TCellKey{m_table, row, field}, item->text());
}

void TEmuTablesDialog::showFieldInfo()
{
    // There is no current cell when the grid is empty, for example after a failed read.
    if (m_grid->currentRow() < 0 || m_grid->currentColumn() < 0)
        return;
    const auto [row, field] = cellAt(m_grid->currentRow(), m_grid->currentColumn());
    const TEmuFieldInfo *f = EmuFindField(m_table, field, m_layout);
    if (!f)
        return;
    QString text = _("Ряд %1, поле %2 \"%3\": %4")
                       .arg(row)
                       .arg(f->number)
                       .arg(QString::fromUtf8(f->name), EmuFieldDescription(*f));
    if (f->readOnly)
        text += _(", только чтение");
    m_fieldInfo->setText(text);
}

void TEmuTablesDialog::selectCell(const TCellKey &cell)
{
    const int table = std::get<0>(cell);
    // setCurrentRow emits currentRowChanged and runs showTable at once, so the grid and
    // m_fieldsDown match the cell's table before gridPosition is used.
    if (m_table != table)
        m_tables->setCurrentRow(table - 1);
    const QPoint at = gridPosition(std::get<1>(cell), std::get<2>(cell));
    m_grid->setCurrentCell(at.y(), at.x());
}

void TEmuTablesDialog::refuse(const QString &text) { ShowWarning(this, _(kTitle), text); }

bool TEmuTablesDialog::save()
{
    // Check everything first: either all edits are written or none.
    QVector<std::pair<TCellKey, QVariant>> values;
    // QMap walks its tuple keys in order of table, row, field, so the first refused edit in that
    // order is the one selected and named.
    for (auto it = m_edits.constBegin(); it != m_edits.constEnd(); ++it) {
        const auto [table, row, field] = it.key();
        const TEmuFieldInfo *f = EmuFindField(table, field, m_layout);
        QVariant value;
        QString reason;
        // An edit whose field is not in the layout is refused as well, with an empty name.
        if (!f || EmuConvertFieldValue(*f, it.value(), &value, &reason) != EmuCode::Ok) {
            selectCell(it.key());
            refuse(_("Таблица %1, ряд %2, поле %3 \"%4\": недопустимое значение \"%5\" (%6).")
                       .arg(table)
                       .arg(row)
                       .arg(field)
                       .arg(f ? QString::fromUtf8(f->name) : QString(), it.value(), reason));
            return false;
        }
        values.append({it.key(), value});
    }
    // The loop stops at the first write that does not answer Ok, and that code becomes the result.
    const int code = m_device.runCommand(true, [&] {
        int result = EmuCode::Ok;
        for (int k = 0; result == EmuCode::Ok && k < values.size(); ++k) {
            const auto [table, row, field] = values[k].first;
            result = EmuSetTableValue(m_device, table, row, field, values[k].second);
        }
        return result;
    });
    if (code != EmuCode::Ok) {
        refuse(_("Таблицы не сохранены: (%1) %2").arg(code).arg(EmuErrorText(code)));
        return false;
    }
    // Edits are dropped only after a successful write; on any failure they stay, so saving can be
    // tried again.
    m_edits.clear();
    return true;
}

void TEmuTablesDialog::accept()
{
    // When save fails, the dialog stays open with its edits.
    if (save())
        QDialog::accept();
}

int EmuShowTablesDialog(TEmuCall &call)
{
    // The cast fails in a QCoreApplication without widgets; that case and a call from another
    // thread both answer NoGui.
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!app || QThread::currentThread() != app->thread())
        return EmuCode::NoGui;
    QWidget *parent = nullptr;
    // ParentWnd is taken as a native window id. With 0 or an id of no known widget, the active
    // window is used, and if there is none the dialog has no parent.
    if (const int handle = call.i(TarvoMember::ParentWnd))
        parent = QWidget::find(WId(quint32(handle)));
    if (!parent)
        parent = QApplication::activeWindow();
    TEmuTablesDialog dialog(call.dev, parent);
    // The dialog is accepted only after save succeeded, so Ok means the edits were written.
    return dialog.exec() == QDialog::Accepted ? EmuCode::Ok : EmuCode::Cancelled;
}
