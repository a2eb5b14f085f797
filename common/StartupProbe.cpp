/*
 * Watches a window for its first paint, then prints the widget count and peak memory and quits the
 * application. The probe is a child of the window, so it is destroyed with it.
 */
#include "StartupProbe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

class TStartupProbe : public QObject
{
public:
    explicit TStartupProbe(QWidget *Window) : QObject(Window), FWindow(Window) { Window->installEventFilter(this); }

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        if (Watched == FWindow && Event->type() == QEvent::Paint && !FDone) {
            FDone = true;
            // Deferred to the event loop so the paint completes before the report; FDone keeps
            // later paints from queueing a second one.
            QTimer::singleShot(0, qApp, [this] {
                // The count is every descendant widget plus the window itself.
                std::printf("KELVAR_STARTUP widgets=%lld peak_kb=%ld\n",
                            static_cast<long long>(FWindow->findChildren<QWidget *>().size() + 1), PeakMemoryKb());
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        // Returning false lets the paint reach the window as usual.
        return false;
    }

private:
    QWidget *FWindow;
    bool FDone = false;
};

} // namespace

long PeakMemoryKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

void InstallStartupProbe(QWidget *Window) { new TStartupProbe(Window); }

void InstallStartupProbeIfAsked(QWidget *Window)
{
    if (qEnvironmentVariableIsSet("KELVAR_STARTUP_PROBE"))
        InstallStartupProbe(Window);
}
