/*
 * Builds the connection-test page, which has two tests. The looping test runs on a TPageWorker.
 * There, ThreadExecute sends one status request per pass: the FN status, the short status or the
 * device metrics, chosen by the options. It loops until a stop is asked or, with stop-on-error, a
 * command fails. The counters it writes are shared with the GUI thread. ShowCounters reads them
 * every 300 ms and once more when the run ends, and ThreadEnded then disconnects the driver,
 * restores the controls and shows any fatal error. The print test runs on the GUI thread through
 * RunCommand and is disabled while the loop works.
 */
#include "fmuConnectionTest.h"

#include "PageWorker.h"
#include "common/ErrorReport.h"
#include "common/Gettext.h"
#include "driver/untDriver.h"
#include "untControls.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The interval in milliseconds at which ShowCounters refreshes the figures during a run.
constexpr int kTimerIntervalMs = 300;
// The number of lines the print test prints, matching the note shown under its button.
constexpr int kPrintLineCount = 100;
// StatusCommand values: the short status request, or the full one.
constexpr int kShortStatusCommand = 1;
constexpr int kFullStatusCommand = 2;

} // namespace

TfmConnectionTest::TfmConnectionTest(QWidget *parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmConnectionTest"));
    setWindowTitle(QStringLiteral("Проверка связи"));

    auto *layout = new QVBoxLayout(this);

    QGroupBox *gbConnectionTest = NewGroupBox(this, "gbConnectionTest", QStringLiteral("Проверка связи"));
    layout->addWidget(gbConnectionTest);
    auto *grid = new QGridLayout(gbConnectionTest);
    // Adds one read-only figure with its caption on the given row of the test group.
    auto addFigure = [&](int row, const char *labelName, const char *name, const QString &caption) {
        QLineEdit *edit = NewEdit(gbConnectionTest, name, QString(), true);
        AddRow(grid, row, labelName, caption, edit);
        return edit;
    };
    edtRepCount = addFigure(0, "lblRepCount", "edtRepCount", QStringLiteral("Количество повторов:"));
    edtErrCount = addFigure(1, "lblErrCount", "edtErrCount", QStringLiteral("Количество ошибок:"));
    edtSpeed = addFigure(2, "lblSpeed", "edtSpeed", QStringLiteral("Скорость, команд/c:"));
    edtErrRate = addFigure(3, "lblErrRate", "edtErrRate", QStringLiteral("Процент ошибок:"));
    edtTestTime = addFigure(4, "lblTestTime", "edtTestTime", QStringLiteral("Время теста, секунд:"));
    edtCommandTime = addFigure(5, "lblCommandTime", "edtCommandTime", QStringLiteral("Время команды, мс.:"));

    auto *options = new QVBoxLayout;
    options->addWidget(NewLabel(gbConnectionTest, "lblCheck", QStringLiteral("Проверять:")));
    chkCheckFM = NewCheckBox(gbConnectionTest, "chkCheckFM", QStringLiteral("Связь с ФН"));
    chkUseShortStatus =
        NewCheckBox(gbConnectionTest, "chkUseShortStatus", QStringLiteral("Использовать короткий запрос"));
    chbStopOnError = NewCheckBox(gbConnectionTest, "chbStopOnError", QStringLiteral("Остановка при ошибке"));
    options->addWidget(chkCheckFM);
    options->addWidget(chkUseShortStatus);
    options->addWidget(chbStopOnError);
    options->addStretch(1);
    // The options column sits beside all six figures.
    grid->addLayout(options, 0, 2, 6, 1);

    auto *startStop = new QHBoxLayout;
    btnStart = NewButton(gbConnectionTest, "btnStart", QStringLiteral("Начать"));
    btnStop = NewButton(gbConnectionTest, "btnStop", QStringLiteral("Прервать"));
    btnStop->setEnabled(false);
    startStop->addStretch(1);
    startStop->addWidget(btnStart);
    startStop->addWidget(btnStop);
    grid->addLayout(startStop, 6, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);

    QGroupBox *gbPrintTest = NewGroupBox(this, "gbPrintTest", QStringLiteral("Тест соединения"));
    layout->addWidget(gbPrintTest);
    auto *printGrid = new QGridLayout(gbPrintTest);
    edtTime = NewEdit(gbPrintTest, "edtTime", QString(), true);
    AddRow(printGrid, 0, "lblTime", QStringLiteral("Время теста, мс:"), edtTime);
    btnConnectionTest = NewButton(gbPrintTest, "btnConnectionTest", QStringLiteral("Тест соединения"));
    printGrid->addWidget(btnConnectionTest, 0, 2);
    QLabel *lblNote =
        NewLabel(gbPrintTest, "lblNote", QStringLiteral("Тест печатает 100 строк и выдает общее время печати."));
    lblNote->setWordWrap(true);
    printGrid->addWidget(lblNote, 1, 0, 1, 3);
    printGrid->setColumnStretch(1, 1);
    layout->addStretch(1);

    // ShowCounters is the worker's timer callback and runs on the GUI thread.
    FWorker = new TPageWorker(this, kTimerIntervalMs, [this] { ShowCounters(); });
    connect(btnStart, &QPushButton::clicked, this, &TfmConnectionTest::btnStartClick);
    connect(btnStop, &QPushButton::clicked, this, &TfmConnectionTest::btnStopClick);
    connect(btnConnectionTest, &QPushButton::clicked, this, &TfmConnectionTest::btnConnectionTestClick);
    // The worker reads the option at every command.
    connect(chkUseShortStatus, &QCheckBox::toggled, this, [this](bool on) { FUseShortStatus = on; });
}

// Stop, unlike RequestStop, waits for the worker, so the job never outlives the counters it
// writes.
TfmConnectionTest::~TfmConnectionTest() { FWorker->Stop(); }

void TfmConnectionTest::closeEvent(QCloseEvent *event)
{
    FWorker->RequestStop();
    TPage::closeEvent(event);
}

void TfmConnectionTest::SetRunning(bool running)
{
    // chkUseShortStatus stays enabled during a run, because the worker reads FUseShortStatus at
    // every pass.
    FRunning = running;
    btnStop->setEnabled(running);
    btnStart->setEnabled(!running);
    chkCheckFM->setEnabled(!running);
    chbStopOnError->setEnabled(!running);
    // The print test would call the driver beside the worker.
    btnConnectionTest->setEnabled(!running);
}

void TfmConnectionTest::btnStartClick()
{
    if (FRunning)
        return;
    // Stop waits for the previous run's thread, which has already finished its job.
    FWorker->Stop(); // the previous run, already at its end
    // Every counter is zeroed before the worker starts, so the first refresh shows no old figures.
    FRepCount = 0;
    FErrCount = 0;
    FResultCode = 0;
    FSpeed = 0;
    FErrRate = 0;
    FTimeLeft = 0;
    // The options are copied into fields here so the worker never reads the check boxes.
    FStopOnError = chbStopOnError->isChecked();
    FCheckFM = chkCheckFM->isChecked();
    FUseShortStatus = chkUseShortStatus->isChecked();
    SetRunning(true);

    // The clock starts before the job, so the speed and times count from the click.
    FTickCount.start();
    // Refused, with nothing written, while another page's run holds the
    // driver.
    const bool started = Guarded([this] {
        TDriver *driver = &Driver();
        FWorker->Start([this, driver] { ThreadExecute(*driver); },
                       [this](const QString &fatalError) { ThreadEnded(fatalError); });
    });
    if (!started)
        SetRunning(false);
}

void TfmConnectionTest::btnStopClick() { FWorker->RequestStop(); }

void TfmConnectionTest::ThreadExecute(TDriver &driver)
{
    // These two settings are written once per run, before the first request.
    driver.setCheckFMConnection(FCheckFM);
    driver.setStatusCommand(FUseShortStatus ? kShortStatusCommand : kFullStatusCommand);
    while (!FWorker->StopRequested()) {
        // The pass number is kept in a local so the speed and the rate of this pass use the same
        // count.
        const int repCount = ++FRepCount;
        int code;
        if (FCheckFM)
            code = driver.FNGetStatus();
        else if (FUseShortStatus)
            code = driver.GetShortECRStatus();
        else
            code = driver.GetDeviceMetrics();
        FResultCode = code;
        const int errCount = code != 0 ? ++FErrCount : int(FErrCount);
        const qint64 timeLeft = FTickCount.elapsed();
        FTimeLeft = timeLeft;
        // The guard avoids dividing by zero in the first millisecond, and FSpeed then keeps its
        // previous value. For example, 250 passes in 2000 ms gives 250 * 1000 / 2000 = 125
        // commands per second. The qint64 product avoids int overflow on long runs.
        if (timeLeft > 0)
            FSpeed = int(qint64(repCount) * 1000 / timeLeft);
        // The rate needs no time: a failure in the first millisecond counts.
        FErrRate = double(errCount) * 100 / repCount;
        // The failing pass's counters are written before the loop breaks, so the final display
        // includes it.
        if (code != 0 && FStopOnError)
            break;
    }
}

void TfmConnectionTest::ThreadEnded(const QString &fatalError)
{
    // An end that arrives when the page is not marked running was already wound up, so nothing is
    // repeated.
    if (!FRunning)
        return;
    // A last refresh shows the final pass, which the timer may not have caught.
    ShowCounters();
    // The disconnect is guarded so that a failure there still lets the controls come back.
    Guarded([] { Driver().Disconnect(); });
    SetRunning(false);
    if (!fatalError.isEmpty())
        ShowErrorReport(fatalError);
}

void TfmConnectionTest::ShowCounters()
{
    // The count and time are read once so that both figures use the same pass. For example, 2999
    // ms over 250 passes shows 2 seconds and 11 ms per command, both by integer division.
    const int repCount = FRepCount;
    const qint64 timeLeft = FTimeLeft;
    edtRepCount->setText(QString::number(repCount));
    edtErrCount->setText(QString::number(FErrCount));
    edtSpeed->setText(QString::number(FSpeed));
    // The error rate is shown with the locale's decimal separator and two decimals, for example
    // 1.20 for 3 errors in 250 passes.
    edtErrRate->setText(QLocale().toString(FErrRate.load(), 'f', 2));
    edtTestTime->setText(QString::number(timeLeft / 1000));
    edtCommandTime->setText(QString::number(repCount > 0 ? timeLeft / repCount : 0));
}

void TfmConnectionTest::btnConnectionTestClick()
{
    RunCommand([this] {
        TDriver &driver = Driver();
        driver.setStringForPrinting(_("Строка для печати"));
        QElapsedTimer clock;
        clock.start();
        // Printing stops at the first non-zero result, but the cut still runs and the time covers
        // only the lines printed.
        for (int line = 0; line < kPrintLineCount; ++line)
            if (driver.PrintString() != 0)
                break;
        driver.setCutType(true);
        driver.CutCheck();
        // The elapsed time includes the cut.
        edtTime->setText(QString::number(clock.elapsed()));
    });
}
