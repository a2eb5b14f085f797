#pragma once
// What the register pages and the full status report share: the register
// line of a report, the stop of a long report with its last line, and the
// pacing of window messages inside a long loop on the GUI thread.

#include "ReportPage.h"
#include "driver/TarvoError.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <functional>

class QPushButton;
class TDriver;

// " %3d.%-<NameWidth>s : %s".
QString RegisterLine(int Number, const QString &Name, int NameWidth, const QString &Value);

// A stop of a report with the message for its last line. It is a silent
// abort, so whatever does not catch it ends the command quietly.
class EReportStop : public EAbort
{
public:
    explicit EReportStop(QString Message) : FMessage(std::move(Message)) {}
    const QString &Message() const { return FMessage; }

private:
    QString FMessage;
};

// "<Прервано в результате ошибки: %d %s>" of the driver's last result.
EReportStop ErrorStop(TDriver &Driver);

// Lets pending window messages run inside a long loop, so a stop button can
// be pressed. Running them repaints the memo, which costs far more than one
// register or table field of a fast device: at a step they run once
// IntervalMs have passed since they last ran (so with a slow device at every
// step), else at every PointInterval-th step. BeforeEvents runs first when
// they run (a page puts the lines it holds back into its memo).
class TEventPacer
{
public:
    void Start();
    void Step(bool Always = false, const std::function<void()> &BeforeEvents = {});

private:
    static constexpr int PointInterval = 64;
    static constexpr int IntervalMs = 25;
    int FPoints = 0;
    QElapsedTimer FSince;
};

// A page that reads registers into its memo in one long loop, which
// "Прервать" (btnStop, off while no loop runs) stops.
class TRegisterReadPage : public TReportPage
{
    Q_OBJECT

public:
    explicit TRegisterReadPage(QWidget *parent = nullptr) : TReportPage(parent) {}

    // "Прервать" is on only while a loop runs, whatever the other commands do.
    void EnableButtons(bool value) override;

protected:
    // The loop's bracket: the buttons off and "Прервать" on, the memo
    // cleared, an empty line, the header and a rule of 54 hyphens, then Body.
    // A stop (EReportStop) writes its message as the last line. In every case
    // the buttons come back and "Прервать" goes off.
    void RunRegisterLoop(const QString &Header, const std::function<void(TDriver &)> &Body);
    // Before each register: lets messages run and stops on "Прервать".
    void NextRegister();
    // Adds a line to the memo; lines are held back and written in batches
    // before the window messages run and at the end of the loop.
    void AddLine(const QString &Line);
    void btnStopClick();

    QPushButton *btnStop = nullptr;

private:
    void FlushLines();

    QStringList FPending;
    bool FStopFlag = false;
    bool FLoopRunning = false;
    TEventPacer FPacer;
};
