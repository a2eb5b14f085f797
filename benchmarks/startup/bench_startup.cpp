// Start-up of the test bench: time from process start to the first painted
// main window, and the peak memory at that moment, against a floor: a bare Qt
// window holding the same number of widgets, built by this program itself
// (run as a child with --floor N).
//
// Both run offscreen with a throw-away settings and data folder. KelvarTst
// reports its widget count and peak memory on stdout when started with
// KELVAR_STARTUP_PROBE set; the time is measured here, from starting the
// child process to reading that line (StartupRunner.h).
//
//   bench_startup [runs]      (default 7 runs of each)

#include "StartupRunner.h"
#include "common/StartupProbe.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// The floor: a main window with exactly `count` widgets (itself included),
// labels, edits and buttons in a grid; reports like KelvarTst's probe.
int runFloor(int argc, char **argv, int count)
{
    QApplication app(argc, argv);
    QMainWindow window;
    auto *central = new QWidget;
    auto *grid = new QGridLayout(central);
    window.setCentralWidget(central);
    for (int i = 0; window.findChildren<QWidget *>().size() + 1 < count; ++i) {
        QWidget *w = nullptr;
        switch (i % 3) {
        case 0:
            w = new QLabel(QStringLiteral("Поле %1:").arg(i));
            break;
        case 1:
            w = new QLineEdit(QString::number(i));
            break;
        default:
            w = new QPushButton(QStringLiteral("Кнопка %1").arg(i));
            break;
        }
        grid->addWidget(w, i / 3, i % 3);
    }
    window.resize(745, 510);
    InstallStartupProbe(&window);
    window.show();
    return app.exec();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 3 && qstrcmp(argv[1], "--floor") == 0)
        return runFloor(argc, argv, QByteArray(argv[2]).toInt());

    QCoreApplication app(argc, argv);
    const int runs = argc >= 2 ? qMax(1, QByteArray(argv[1]).toInt()) : 7;
    QTemporaryDir home;
    const QProcessEnvironment env = StartupEnvironment(home);
    const QString bench = QCoreApplication::applicationDirPath() + QStringLiteral("/KelvarTst");

    const QList<TStartupSample> kelvar = RunStartup(bench, {}, env, runs);
    if (kelvar.isEmpty())
        return 1;
    const QStringList floorArgs{QStringLiteral("--floor"), QString::number(kelvar.first().widgets)};
    const QList<TStartupSample> floor = RunStartup(QCoreApplication::applicationFilePath(), floorArgs, env, runs);
    if (floor.isEmpty())
        return 1;
    std::printf("start-up to the first painted main window, offscreen, %d runs each\n", runs);
    PrintStartupSamples("KelvarTst", kelvar);
    PrintStartupSamples("floor (bare Qt window)", floor);
    return 0;
}
