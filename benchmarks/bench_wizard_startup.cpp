// Start-up of the wizard: time from process start to the first painted main
// window with all its pages (the start page shown, the driver object made),
// and the peak memory at that moment, against the bare Qt window of
// bench_startup holding the same number of widgets.
//
// Regwise runs as a child, offscreen with throw-away settings and data
// folders (so the virtual cash register starts with a fresh memory); the
// measurement is the one bench_startup uses (startup/StartupRunner.h).
//
//   bench_wizard_startup [runs]      (default 7 runs of each)

#include "StartupRunner.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc >= 2 ? qMax(1, QByteArray(argv[1]).toInt()) : 7;
    QTemporaryDir home;
    const QProcessEnvironment env = StartupEnvironment(home);
    const QString dir = QCoreApplication::applicationDirPath();

    const QList<TStartupSample> wizard = RunStartup(dir + QStringLiteral("/Regwise"), {}, env, runs);
    if (wizard.isEmpty())
        return 1;
    const QStringList floorArgs{QStringLiteral("--floor"), QString::number(wizard.first().widgets)};
    const QList<TStartupSample> floor = RunStartup(dir + QStringLiteral("/bench_startup"), floorArgs, env, runs);
    if (floor.isEmpty())
        return 1;
    std::printf("wizard start-up to the first painted main window, offscreen, %d runs each\n", runs);
    PrintStartupSamples("Regwise", wizard);
    PrintStartupSamples("floor (bare Qt window)", floor);
    return 0;
}
