/*
 * Reads a memory dump of the device chosen in the list, either one block per click or all
 * announced blocks in one run on a worker thread. By hand, DampRequest gives the block count, each
 * GetData gives one block, and InterruptDataStream ends the stream. During a download the worker
 * appends to FDump under FDumpMutex and counts blocks in the atomic FBlockNumber. The GUI thread
 * shows that count on a timer and copies FDump for the viewer and for saving. FRunning, set
 * through SetRunning, ties "Прервать", the progress bar and its label to a run.
 */
#include "fmuReadDump.h"

#include "CodedList.h"
#include "PageWorker.h"
#include "common/ErrorReport.h"
#include "common/FileDialogs.h"
#include "common/FileUtils.h"
#include "common/Gettext.h"
#include "common/untUtil.h"
#include "driver/untDriver.h"
#include "fmuDump.h"
#include "untControls.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int TimerIntervalMs = 500;
constexpr int BytesPerLine = 16;

// Each entry pairs a caption with the code that Initialize stores as the item's data, which the
// requests then send to the driver.
const TCodedItem DeviceCodes[] = {
    {"00h Стационарная проверка ФП", 0}, {"01h Накопитель ФП1", 1},
    {"02h Накопитель ФП2", 2},           {"03h Часы", 3},
    {"04h Энергонезависимая память", 4}, {"05h Процессор ФП / Память программ ФП", 5},
    {"06h Память программ", 6},          {"07h Оперативная память", 7},
    {"08h Образ файловой системы", 8},   {"09h Образ uLinux", 9},
    {"0Ah Исполняемый файл ПО", 10},     {"86h Память программ КЯ", 134},
};

// A block as lines of 16 bytes, each byte two upper-case hex digits and a
// space.
QString BlockText(const QString &Block)
{
    // Each character becomes one byte through Latin-1, so every character code from 0 to 255 in
    // the driver's block text maps back to that same byte.
    const QByteArray bytes = Block.toLatin1();
    QStringList lines;
    // The last line may be short: a 40-byte block gives lines of 16, 16 and 8 bytes, and an empty
    // block gives no lines and an empty text.
    for (int at = 0; at < bytes.size(); at += BytesPerLine)
        lines << StrToHex(bytes.mid(at, BytesPerLine), true);
    return lines.join(QLatin1Char('\n'));
}

QPushButton *AddButton(QWidget *parent, QGridLayout *grid, int row, int column, const char *name,
                       const QString &caption, const char *hint)
{
    QPushButton *button = NewButton(parent, name, caption);
    // A null hint leaves the button without a tooltip; all four download-group buttons pass null.
    if (hint)
        button->setToolTip(QLatin1String(hint));
    grid->addWidget(button, row, column);
    return button;
}

} // namespace

TfmReadDump::TfmReadDump(QWidget *parent) : TReportPage(parent)
{
    setObjectName(QStringLiteral("fmReadDump"));
    setWindowTitle(QStringLiteral("Дамп"));

    auto *layout = new QVBoxLayout(this);
    auto *top = new QGridLayout;
    layout->addLayout(top);
    cbDeviceCode = NewControl<QComboBox>(this, "cbDeviceCode");
    AddRow(top, 0, "lblDeviceCode", QStringLiteral("Устройство:"), cbDeviceCode);
    top->setColumnStretch(2, 1);

    QGroupBox *gbBlocks = NewGroupBox(this, "gbBlocks", QStringLiteral("Поблочный доступ"));
    layout->addWidget(gbBlocks, 1);
    auto *blockGrid = new QGridLayout(gbBlocks);
    edtBlockCount = NewEdit(gbBlocks, "edtBlockCount", QString(), true);
    edtBlockNumber = NewEdit(gbBlocks, "edtBlockNumber", QString(), true);
    AddRow(blockGrid, 0, "lblBlockCount", QStringLiteral("Количество блоков данных:"), edtBlockCount);
    AddRow(blockGrid, 1, "lblBlockNumber", QStringLiteral("Номер блока данных:"), edtBlockNumber);
    QPushButton *btnDampRequest =
        AddButton(gbBlocks, blockGrid, 0, 2, "btnDampRequest", QStringLiteral("Запрос дампа"), "DampRequest");
    QPushButton *btnGetData =
        AddButton(gbBlocks, blockGrid, 1, 2, "btnGetData", QStringLiteral("Получить данные"), "GetData");
    QPushButton *btnInterrupt = AddButton(gbBlocks, blockGrid, 2, 2, "btnInterrupt",
                                          QStringLiteral("Прервать выдачу данных"), "InterruptDataStream");
    QPlainTextEdit *memo = CreateMemo();
    memo->setParent(gbBlocks);
    blockGrid->addWidget(NewLabel(gbBlocks, "lblData", QStringLiteral("Блок данных:"), memo), 2, 0);
    blockGrid->addWidget(memo, 3, 0, 1, 3);
    blockGrid->setRowStretch(3, 1);
    blockGrid->setColumnStretch(1, 1);

    QGroupBox *gbDownload = NewGroupBox(this, "gbDownload", QStringLiteral("Загрузка всех блоков"));
    layout->addWidget(gbDownload);
    auto *downloadGrid = new QGridLayout(gbDownload);
    btnDownload = AddButton(gbDownload, downloadGrid, 0, 0, "btnDownload", QStringLiteral("Закачать данные"), nullptr);
    btnStop = AddButton(gbDownload, downloadGrid, 0, 1, "btnStop", QStringLiteral("Прервать"), nullptr);
    QPushButton *btnShow =
        AddButton(gbDownload, downloadGrid, 0, 2, "btnShow", QStringLiteral("Посмотреть..."), nullptr);
    QPushButton *btnSave = AddButton(gbDownload, downloadGrid, 0, 3, "btnSave", QStringLiteral("Сохранить"), nullptr);
    btnStop->setEnabled(false);
    ProgressBar = NewControl<QProgressBar>(gbDownload, "ProgressBar");
    ProgressBar->hide();
    lblProgress = NewLabel(gbDownload, "lblProgress", QStringLiteral("Получено блоков:"));
    lblProgress->hide();
    downloadGrid->addWidget(lblProgress, 1, 0);
    downloadGrid->addWidget(ProgressBar, 1, 1, 1, 3);
    downloadGrid->setColumnStretch(4, 1);

    // The worker is given ShowProgress to run every TimerIntervalMs while a download is in
    // progress.
    FWorker = new TPageWorker(this, TimerIntervalMs, [this] { ShowProgress(); });
    connect(btnDampRequest, &QPushButton::clicked, this, &TfmReadDump::btnDampRequestClick);
    connect(btnGetData, &QPushButton::clicked, this, &TfmReadDump::btnGetDataClick);
    connect(btnInterrupt, &QPushButton::clicked, this, &TfmReadDump::btnInterruptClick);
    connect(btnDownload, &QPushButton::clicked, this, &TfmReadDump::btnDownloadClick);
    connect(btnStop, &QPushButton::clicked, this, &TfmReadDump::btnStopClick);
    connect(btnShow, &QPushButton::clicked, this, &TfmReadDump::btnShowClick);
    connect(btnSave, &QPushButton::clicked, this, &TfmReadDump::btnSaveClick);
}

TfmReadDump::~TfmReadDump() { FWorker->Stop(); }

void TfmReadDump::Initialize()
{
    cbDeviceCode->clear();
    for (const TCodedItem &device : DeviceCodes)
        cbDeviceCode->addItem(_(device.Text), device.Code);
    cbDeviceCode->setCurrentIndex(0);
}

QByteArray TfmReadDump::Dump() const
{
    // The worker appends to FDump under this same mutex, so the copy returned never holds half of
    // an append.
    QMutexLocker lock(&FDumpMutex);
    return FDump;
}

void TfmReadDump::btnDampRequestClick()
{
    RunCommand([this] {
        TDriver &driver = Driver();
        driver.setDeviceCode(cbDeviceCode->currentData().toInt());
        // Only a zero result shows the block count; any other result clears the field, so no
        // earlier count stays in view.
        if (driver.DampRequest() == 0)
            edtBlockCount->setText(QString::number(driver.DataBlockNumber()));
        else
            edtBlockCount->clear();
    });
}

void TfmReadDump::btnGetDataClick()
{
    RunCommand([this] {
        // The view is cleared first, so a failing GetData leaves both the view and the block
        // number empty.
        Memo->clear();
        TDriver &driver = Driver();
        if (driver.GetData() != 0) {
            edtBlockNumber->clear();
            return;
        }
        edtBlockNumber->setText(QString::number(driver.DataBlockNumber()));
        Memo->setPlainText(BlockText(driver.DataBlock()));
    });
}

void TfmReadDump::btnInterruptClick()
{
    RunCommand([] { Driver().InterruptDataStream(); });
}

void TfmReadDump::EnableButtons(bool value)
{
    // The base turns all buttons on or off; Stop then follows FRunning, so it stays on during a
    // run even when the rest go off.
    TReportPage::EnableButtons(value);
    btnStop->setEnabled(FRunning);
}

void TfmReadDump::SetRunning(bool Running)
{
    FRunning = Running;
    btnStop->setEnabled(Running);
    ProgressBar->setVisible(Running);
    lblProgress->setVisible(Running);
}

void TfmReadDump::btnDownloadClick()
{
    if (FRunning)
        return;
    bool requested = false;
    // A new run starts from nothing, also when the device refuses it.
    ProgressBar->setValue(0);
    // requested is set only when DampRequest returns 0, so a refused request leaves FCount
    // unchanged and starts nothing.
    RunCommand([&] {
        TDriver &driver = Driver();
        driver.setDeviceCode(cbDeviceCode->currentData().toInt());
        if (driver.DampRequest() != 0)
            return;
        FCount = driver.DataBlockNumber();
        requested = true;
    });
    if (requested)
        StartDownload();
}

void TfmReadDump::StartDownload()
{
    {
        QMutexLocker lock(&FDumpMutex);
        FDump.clear();
    }
    FBlockNumber = 0;
    FResultCode = 0;
    FResultCodeDescription.clear();
    // A negative block count gives the bar a range of 0 to 0.
    ProgressBar->setRange(0, qMax(0, FCount));
    ProgressBar->setValue(0);
    lblProgress->setText(_("Получено блоков:"));
    SetRunning(true);
    EnableButtons(false);
    // If the worker cannot be started, the page goes back to idle: the progress bar is hidden,
    // Stop is off and the buttons are on.
    if (!Guarded([this] {
            FWorker->Start([this] { DownloadBlocks(); }, [this](const QString &fatal) { DownloadDone(fatal); });
        })) {
        SetRunning(false);
        EnableButtons(true);
    }
}

// The worker: no widgets here.
void TfmReadDump::DownloadBlocks()
{
    TDriver &driver = Driver();
    bool failed = false;
    // The stop request is checked before each block, so a stop ends the run after the block in
    // hand. For FCount 3 with no stop and no failure, FBlockNumber goes 1, 2, 3.
    for (int block = 1; block <= FCount && !FWorker->StopRequested(); ++block) {
        const int code = driver.GetData();
        // A failed block keeps its code and text for DownloadDone and leaves the stream open; the
        // blocks read before it stay in FDump.
        if (code != 0) {
            FResultCode = code;
            FResultCodeDescription = driver.ResultCodeDescription();
            failed = true;
            break;
        }
        const QByteArray bytes = driver.DataBlock().toLatin1();
        {
            QMutexLocker lock(&FDumpMutex);
            FDump += bytes;
        }
        FBlockNumber = block;
    }
    // This is reached after a stop too, and when there are no blocks at all (FCount 0), so the
    // stream is ended in those cases as well.
    if (!failed)
        driver.InterruptDataStream();
}

void TfmReadDump::DownloadDone(const QString &Fatal)
{
    EnableButtons(true);
    SetRunning(false);
    // A fatal message from the worker comes first; otherwise a nonzero device code is shown with
    // its text. A clean run or a stop shows nothing.
    if (!Fatal.isEmpty())
        ShowErrorReport(Fatal);
    else if (FResultCode != 0)
        ShowErrorReport(QString::asprintf(qUtf8Printable(_("Ошибка %d: %s\n\r")), FResultCode,
                                          qUtf8Printable(FResultCodeDescription)));
}

void TfmReadDump::ShowProgress()
{
    // FBlockNumber is read once, so the bar and the label show the same count.
    const int received = FBlockNumber;
    ProgressBar->setValue(received);
    lblProgress->setText(QString::asprintf(qUtf8Printable(_("Получено блоков: %d")), received));
}

// The worker ends after its current block and its end of the stream; the
// page's buttons come back with DownloadDone, so a new request cannot be
// closed by the stopped run's InterruptDataStream.
void TfmReadDump::btnStopClick()
{
    FWorker->RequestStop();
    btnStop->setEnabled(false);
}

void TfmReadDump::btnShowClick()
{
    Guarded([this] {
        TDriver &driver = Driver();
        // The dump is shown with the driver's current device code and its description, which the
        // last request set.
        TfmDump::ShowDump(this, Dump(), TDeviceRec{driver.DeviceCode(), driver.DeviceCodeDescription()});
    });
}

void TfmReadDump::btnSaveClick()
{
    Guarded([this] {
        QString fileName;
        // The file is written only if the dialog is accepted, and it gets the whole dump
        // downloaded so far.
        if (AskSaveFileName(this, fileName, {_("Все файлы(*.*)")}))
            WriteFileData(fileName, Dump());
    });
}
