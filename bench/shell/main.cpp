// KelvarTst, the driver test bench.

#include "PageCatalogue.h"
#include "fmuMain.h"
#include "fmuReasonCodes.h"
#include "untApplication.h"

#include <QFile>
#include <QTimer>

#include <cstdio>

namespace {

// Peak resident memory of this process in kB (0 where it cannot be read).
long PeakMemoryKb()
{
#ifdef Q_OS_LINUX
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
#endif
    return 0;
}

// With KELVAR_STARTUP_PROBE set, the program reports on stdout once its main
// window has painted for the first time (widget count and peak memory), then
// quits. The start-up benchmark (benchmarks/startup) uses this.
class TStartupProbe : public QObject
{
public:
    explicit TStartupProbe(QWidget *window) : QObject(window), FWindow(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == FWindow && event->type() == QEvent::Paint && !FDone) {
            FDone = true;
            QTimer::singleShot(0, qApp, [this] {
                std::printf("KELVAR_STARTUP widgets=%lld peak_kb=%ld\n",
                            static_cast<long long>(FWindow->findChildren<QWidget *>().size() + 1), PeakMemoryKb());
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return false;
    }

private:
    QWidget *FWindow;
    bool FDone = false;
};

} // namespace

int main(int argc, char *argv[])
{
    TApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KelvarTst"));

    TfmMain window(PageCatalogue());

    // Dialogs that pages use, created once at start-up, after the window has
    // applied the user's language (their own issues):
    //  - TfmExPayments2 and TfmExPayments (receipt registration pages).

    // The reason-code dialog of the FN fiscalization page, kept for the
    // whole run; it restores its box states now and saves them when it is
    // destroyed, which happens before the window and the application go.
    TfmReasonCodes reasonCodes(nullptr, true);
    SetReasonCodesDialog(&reasonCodes);

    if (qEnvironmentVariableIsSet("KELVAR_STARTUP_PROBE"))
        new TStartupProbe(&window);
    window.show();
    return app.exec();
}
