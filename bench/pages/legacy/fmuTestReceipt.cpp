/*
 * Builds the single test-receipt page. Two spin boxes give the sale and line counts, and "Тестовый
 * чек" copies them, together with translated captions, into a job for the page worker. On the
 * worker, PrintReceipt locks the port through RunLockingPort and cancels any open document. It
 * then registers each sale and prints its lines, and finally closes the receipt. CheckStop is
 * called before every sale and between busy repetitions. RunDone runs when the worker finishes, or
 * at once if the start was refused. It clears FRunning, keeps a non-zero end code as the page
 * result, re-enables the buttons and shows any fatal error.
 */
#include "fmuTestReceipt.h"

#include "CommandButtons.h"
#include "PageWorker.h"
#include "ReceiptRun.h"
#include "common/ErrorReport.h"
#include "common/Gettext.h"
#include "untControls.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QSpinBox>
#include <QVBoxLayout>

#include <climits>

namespace {
// The run shows no progress; the worker's timer only paces nothing.
constexpr int kProgressIntervalMs = 1000;
} // namespace

TfmTestReceipt::TfmTestReceipt(QWidget *parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmTestReceipt"));
    setWindowTitle(QStringLiteral("Тестовый чек"));

    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    seSaleCount = NewSpinBox(this, "seSaleCount", INT_MAX, 3);
    AddRow(grid, 0, "lblSaleCount", QStringLiteral("Количество продаж:"), seSaleCount);
    seLineCount = NewSpinBox(this, "seLineCount", INT_MAX, 5);
    AddRow(grid, 1, "lblLineCount", QStringLiteral("Количество строк:"), seLineCount);
    static const TCommandButton<TfmTestReceipt> buttons[] = {
        {"btnTestReceipt", "Тестовый чек", nullptr, &TfmTestReceipt::btnTestReceiptClick},
        {"btnStop", "Прервать", nullptr, &TfmTestReceipt::btnStopClick},
    };
    // AddCommandButtons returns the buttons it made, and the last one is "Прервать". It is kept so
    // EnableButtons can switch it, and it stays off until a run starts.
    btnStop = AddCommandButtons(this, grid, buttons, 1, 2, 1).last();
    btnStop->setEnabled(false);
    grid->setColumnStretch(2, 1);
    layout->addStretch(1);
    FWorker = new TPageWorker(this, kProgressIntervalMs, [] {});
}

TfmTestReceipt::~TfmTestReceipt() { FWorker->Stop(); }

void TfmTestReceipt::closeEvent(QCloseEvent *event)
{
    // RequestStop only asks, so closing never waits on the device. The run ends at its next
    // CheckStop.
    FWorker->RequestStop();
    TPage::closeEvent(event);
}

void TfmTestReceipt::EnableButtons(bool value)
{
    TPage::EnableButtons(value);
    btnStop->setEnabled(FRunning && !value);
}

void TfmTestReceipt::btnTestReceiptClick()
{
    // A second click while a run works does nothing, so two jobs never share FEnded.
    if (FRunning)
        return;
    // The counts and captions are read here on the GUI thread and copied into the job, because
    // PrintReceipt must not touch widgets.
    const TReceiptText text{seSaleCount->value(), seLineCount->value(), _("Продажа"), _("строка")};
    TDriver *driver = nullptr;
    // If getting the driver fails, Guarded returns false and the page stays idle with its buttons
    // untouched.
    if (!Guarded([&] { driver = &Driver(); }))
        return;
    // Clearing FEnded keeps a previous run's code from being reported again by RunDone.
    FEnded = {};
    // FRunning must be set before EnableButtons(false), because EnableButtons turns "Прервать" on
    // only while FRunning holds.
    FRunning = true;
    EnableButtons(false);
    // Refused while another page's run holds the driver: nothing was sent.
    if (!Guarded([&] {
            FWorker->Start([this, driver, text] { PrintReceipt(*driver, text); },
                           [this](const QString &fatal) { RunDone(fatal); });
        }))
        RunDone(QString());
}

void TfmTestReceipt::btnStopClick()
{
    FWorker->RequestStop();
    // The button goes off at once so the stop cannot be asked twice. RunDone leaves it off, since
    // FRunning is false by then.
    btnStop->setEnabled(false);
}

void TfmTestReceipt::CheckStop() const
{
    // This is called on the worker. The exception leaves the sale loop, or a busy repetition,
    // before the next command is sent.
    if (FWorker->StopRequested())
        throw EAbort();
}

void TfmTestReceipt::PrintReceipt(TDriver &Driver, const TReceiptText &Text)
{
    // The same check is handed to RepeatWhileBusy, so a stop is also noticed while the device
    // keeps answering busy.
    const auto checkStop = [this] { CheckStop(); };
    RunLockingPort(
        Driver,
        [&] {
            // Any document left open is cancelled first, so the sales start a fresh receipt.
            LockPortAndCancelDocument(Driver);
            for (int i = 1; i <= Text.SaleCount; ++i) {
                CheckStop();
                // Every driver result passes through Check before the next step is taken.
                Check(Driver.WaitForPrinting());
                Driver.setPrice(TCurrency::fromRaw(TCurrency::Scale / 100)); // 0.01
                // A price of 0.01 times a quantity of 0.001 keeps each sale tiny. Department 1 and
                // all four tax fields at zero are set again for every sale.
                Driver.setQuantity(0.001);
                Driver.setDepartment(1);
                Driver.setTax1(0);
                Driver.setTax2(0);
                Driver.setTax3(0);
                Driver.setTax4(0);
                Driver.setStringForPrinting(QStringLiteral("%1 № %2").arg(Text.Sale).arg(i));
                Check(RepeatWhileBusy(Driver, &TDriver::Sale, CodePrinting, checkStop));
                Driver.setUseJournalRibbon(false);
                Driver.setUseReceiptRibbon(true);
                // With the default counts 3 and 5, the receipt holds 3 sales, each followed by 5
                // lines such as "Продажа № 2, строка 4", so 15 lines in all.
                for (int j = 1; j <= Text.LineCount; ++j) {
                    Driver.setStringForPrinting(
                        QStringLiteral("%1 № %2, %3 %4").arg(Text.Sale).arg(i).arg(Text.Line).arg(j));
                    Check(Driver.PrintString());
                }
            }
            // The receipt is closed with Summ1 zero and an empty text line.
            Driver.setSumm1(TCurrency());
            Driver.setStringForPrinting(QString());
            Check(RepeatWhileBusy(Driver, &TDriver::CloseCheck, CodePrinting, checkStop));
        },
        FEnded);
}

void TfmTestReceipt::RunDone(const QString &Fatal)
{
    FRunning = false;
    // Only a failing end code is kept as the page result. A run that ended with code 0 leaves the
    // result as it stands.
    if (FEnded.Code != 0)
        KeepResult(FEnded);
    EnableButtons(true);
    if (!Fatal.isEmpty())
        ShowErrorReport(Fatal);
    // The signal is sent last, after the buttons are back and any error has been shown.
    emit RunEnded();
}
