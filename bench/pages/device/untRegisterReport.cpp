/*
 * Shared pieces of the register-reading pages. RegisterLine formats one report line, and ErrorStop
 * builds a stop that carries the driver's last result. TEventPacer decides when to let window
 * messages run. TRegisterReadPage runs a long read on the GUI thread. Body calls NextRegister
 * before each register. Lines from AddLine are held in FPending and flushed just before the pacer
 * runs messages. A "Прервать" click handled during those messages sets FStopFlag, and the next
 * check raises EReportStop.
 */
#include "untRegisterReport.h"

#include "common/Gettext.h"
#include "driver/untDriver.h"
#include "driver/untDriverOwner.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
constexpr int RuleLength = 54;
}

QString RegisterLine(int Number, const QString &Name, int NameWidth, const QString &Value)
{
    // For example, 7, "Abc", width 5 and "12" give "   7.Abc   : 12". Padding never truncates, so
    // a longer name widens the line.
    return QLatin1Char(' ') + QString::number(Number).rightJustified(3, QLatin1Char(' ')) + QLatin1Char('.') +
           Name.leftJustified(NameWidth, QLatin1Char(' ')) + QLatin1String(" : ") + Value;
}

EReportStop ErrorStop(TDriver &Driver)
{
    // asprintf needs UTF-8 bytes for %s. A translated format must keep %d before %s.
    return EReportStop(QString::asprintf(qUtf8Printable(_("<Прервано в результате ошибки: %d %s>")),
                                         Driver.ResultCode(), qUtf8Printable(Driver.ResultCodeDescription())));
}

void TEventPacer::Start()
{
    FPoints = 0;
    FSince.start();
}

void TEventPacer::Step(bool Always, const std::function<void()> &BeforeEvents)
{
    // The pacer fires on a forced step, on the 64th step since it last fired, or once 25 ms have
    // passed, whichever comes first. After firing it restarts both counts.
    if (Always || ++FPoints >= PointInterval || FSince.elapsed() >= IntervalMs) {
        if (BeforeEvents)
            BeforeEvents();
        // Running messages here is what lets a stop click reach btnStopClick in the middle of the
        // loop.
        QCoreApplication::processEvents();
        FPoints = 0;
        FSince.start();
    }
}

void TRegisterReadPage::RunRegisterLoop(const QString &Header, const std::function<void(TDriver &)> &Body)
{
    RunCommand([&] {
        // The window processes its events between the registers: no other
        // page's command may come between them.
        const TDriverClaim claim(this);
        // EnableButtons keeps btnStop in step with FLoopRunning, so the flag is set before the
        // button is enabled.
        FLoopRunning = true;
        btnStop->setEnabled(true);
        // Cleared so that a click left from an earlier loop cannot stop this one.
        FStopFlag = false;
        FPacer.Start();
        // The memo's first line is the empty one (appending to an empty memo
        // would fill its first line instead of adding one).
        Memo->setPlainText(QLatin1Char('\n') + Header + QLatin1Char('\n') + QLatin1Char(' ') +
                           QString(RuleLength, QLatin1Char('-')));
        // Drops any lines left over from an earlier loop.
        FPending.clear();
        try {
            Body(Driver());
        } catch (const EReportStop &stop) {
            // The stop message joins the pending lines and is flushed after them, so it is always
            // the last line.
            AddLine(stop.Message());
        } catch (...) {
            // Lines read before an unexpected error are still written, and then the error goes on
            // to RunCommand.
            FlushLines();
            throw;
        }
        FlushLines();
    });
    FLoopRunning = false;
    btnStop->setEnabled(false);
}

void TRegisterReadPage::EnableButtons(bool value)
{
    TReportPage::EnableButtons(value);
    // btnStop may still be null if this is called before the subclass has looked the button up.
    if (btnStop)
        btnStop->setEnabled(FLoopRunning);
}

void TRegisterReadPage::NextRegister()
{
    // The flag is checked both before and after messages run, so a click made while they ran stops
    // the loop before the next register is read.
    if (FStopFlag)
        throw EReportStop(_("<Прервано пользователем>"));
    FPacer.Step(false, [this] { FlushLines(); });
    if (FStopFlag)
        throw EReportStop(_("<Прервано пользователем>"));
}

void TRegisterReadPage::AddLine(const QString &Line) { FPending << Line; }

void TRegisterReadPage::FlushLines()
{
    if (FPending.isEmpty())
        return;
    // One append per batch, so the memo repaints once rather than once per line.
    Memo->appendPlainText(FPending.join(QLatin1Char('\n')));
    FPending.clear();
}

void TRegisterReadPage::btnStopClick() { FStopFlag = true; }
