/*
 * Shows a byte array as a read-only hex table in a modal dialog. A private table model builds each
 * cell's text from its own copy of the bytes only when the view asks for it: column 0 holds the
 * row's offset and columns 1–16 hold the bytes. Save writes the bytes to a chosen file. Compare
 * reads a chosen file and reports whether its bytes equal the dump. Both handlers run inside
 * Guarded. ShowDump builds the dialog on the stack, applies the user language and blocks in exec.
 */
#include "fmuDump.h"

#include "common/ErrorReport.h"
#include "common/FileDialogs.h"
#include "common/FileUtils.h"
#include "common/Gettext.h"
#include "common/Questions.h"
#include "untControls.h"
#include "untPages.h"

#include <QAbstractTableModel>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

constexpr int BytesPerRow = 16;
constexpr int OffsetColumnWidth = 60;
constexpr int ByteColumnWidth = 28;

QString Hex(qint64 Value, int Digits)
{
    // The value is padded, never cut: Hex(255, 2) is "FF", Hex(32, 6) is "000020", and a value
    // wider than Digits keeps all its digits.
    return QString::number(Value, 16).toUpper().rightJustified(Digits, QLatin1Char('0'));
}

// The grid's rows made on demand, so a dump of megabytes opens at once.
class TDumpModel : public QAbstractTableModel
{
public:
    TDumpModel(const QByteArray &Data, QObject *parent) : QAbstractTableModel(parent), FData(Data) {}

    int rowCount(const QModelIndex &parent = {}) const override
    {
        // This is a ceiling division: 33 bytes give (33+15)/16 = 3 rows. Empty data still shows
        // one blank row. Child indexes have no rows, as the model is flat.
        return parent.isValid() ? 0 : qMax(1, int((FData.size() + BytesPerRow - 1) / BytesPerRow));
    }
    // Seventeen columns: the offset column plus 16 byte columns.
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : BytesPerRow + 1; }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        // Row 5 starts at offset 80, shown as "000050"; column c shows the byte at offset + c - 1.
        const qint64 offset = qint64(index.row()) * BytesPerRow;
        if (index.column() == 0)
            return Hex(offset, 6);
        const qint64 at = offset + index.column() - 1;
        // Cells past the end of a short last row stay blank. The quint8 cast makes bytes of 0x80
        // and above print as two positive digits.
        return at < FData.size() ? Hex(quint8(FData.at(at)), 2) : QString();
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
            return QAbstractTableModel::headerData(section, orientation, role);
        // The byte columns are headed "00" to "0F" and the offset column has an empty header;
        // every other role and orientation falls back to the base class.
        return section == 0 ? QString() : Hex(section - 1, 2);
    }

private:
    QByteArray FData;
};

QString AppTitle() { return QGuiApplication::applicationDisplayName(); }

} // namespace

TfmDump::TfmDump(const QByteArray &Data, const TDeviceRec &Device, QWidget *parent)
    : TBaseDialog(parent), FData(Data), FDevice(Device)
{
    setObjectName(QStringLiteral("fmDump"));
    setWindowTitle(QStringLiteral("Дамп"));
    resize(640, 480);

    auto *layout = new QVBoxLayout(this);
    auto *toolbar = new QHBoxLayout;
    layout->addLayout(toolbar);
    QPushButton *btnSave = NewButton(this, "btnSave", QStringLiteral("Сохранить"));
    QPushButton *btnCompare = NewButton(this, "btnCompare", QStringLiteral("Сравнить с эталоном"));
    toolbar->addWidget(btnSave);
    toolbar->addWidget(btnCompare);
    toolbar->addStretch(1);
    // The dumped device: its code in hexadecimal and its name.
    toolbar->addWidget(NewLabel(this, "lblDevice", Hex(FDevice.Code, 2) + QStringLiteral("h ") + FDevice.Description));

    sgDump = NewControl<QTableView>(this, "sgDump");
    // The model's parent is the view, so it is deleted with the view.
    sgDump->setModel(new TDumpModel(FData, sgDump));
    sgDump->verticalHeader()->hide();
    // Each row is the font's height plus 4 pixels.
    sgDump->verticalHeader()->setDefaultSectionSize(sgDump->fontMetrics().height() + 4);
    sgDump->horizontalHeader()->setMinimumSectionSize(ByteColumnWidth);
    sgDump->horizontalHeader()->setDefaultSectionSize(ByteColumnWidth);
    // The offset column is wider (60) than the byte columns (28) so six digits fit.
    sgDump->setColumnWidth(0, OffsetColumnWidth);
    sgDump->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(sgDump, 1);

    connect(btnSave, &QPushButton::clicked, this, &TfmDump::btnSaveClick);
    connect(btnCompare, &QPushButton::clicked, this, &TfmDump::btnCompareClick);
}

void TfmDump::ShowDump(QWidget *parent, const QByteArray &Data, const TDeviceRec &Device)
{
    // The dialog lives on the stack and is destroyed when exec returns.
    TfmDump dump(Data, Device, parent);
    ApplyUserLanguage(&dump);
    dump.exec();
}

QAbstractItemModel *TfmDump::Grid() const { return sgDump->model(); }

void TfmDump::SaveToFile(const QString &FileName) const { WriteFileData(FileName, FData); }

// The whole file must match the dump byte for byte, length included.
bool TfmDump::SameAsFile(const QString &FileName) const { return ReadFileData(FileName) == FData; }

void TfmDump::btnSaveClick()
{
    Guarded([this] {
        QString fileName;
        // Cancelling the dialog writes nothing.
        if (AskSaveFileName(this, fileName, {_("Все файлы(*.*)")}))
            SaveToFile(fileName);
    });
}

void TfmDump::btnCompareClick()
{
    Guarded([this] {
        QString fileName;
        // Cancelling ends the command without any message.
        if (!AskOpenFileName(this, fileName, _("Выбрать эталонный файл")))
            return;
        ShowInformation(this, AppTitle(),
                        SameAsFile(fileName) ? _("Прошивка совпадает с эталонной.")
                                             : _("Прошивка не совпадает с эталонной."));
    });
}
