// Start-up of the wizard: time from process start to the first painted main
// window with all its pages (the start page shown, the driver object made),
// and the peak memory at that moment, against the bare Qt window of
// bench_startup holding the same number of widgets.
//
// The wizard runs as a child of this program (--regwise), built exactly as
// Regwise's main builds it, offscreen with throw-away settings and data
// folders (so the virtual cash register starts with a fresh memory); the
// measurement is the one bench_startup uses (startup/StartupProbe.h).
//
//   bench_wizard_startup [runs]      (default 7 runs of each)

#include "PageList.h"
#include "StartupProbe.h"
#include "untApplication.h"
#include "fmuMain.h"
#include "untDialogs.h"

#include <QTemporaryDir>

#include <cstdio>

namespace {

int runWizard(int argc, char **argv)
{
    TApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Regwise"));
    TfmMain window(WizardPageList());
    CreateReasonCodesDialog(&window);
    InstallStartupProbe(&window);
    window.show();
    return app.exec();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 2 && qstrcmp(argv[1], "--regwise") == 0)
        return runWizard(argc, argv);

    QCoreApplication app(argc, argv);
    const int runs = argc >= 2 ? qMax(1, QByteArray(argv[1]).toInt()) : 7;
    QTemporaryDir home;
    const QProcessEnvironment env = StartupEnvironment(home);

    const QList<TStartupSample> wizard =
        RunStartup(QCoreApplication::applicationFilePath(), {QStringLiteral("--regwise")}, env, runs);
    if (wizard.isEmpty())
        return 1;
    const QString floorProgram = QCoreApplication::applicationDirPath() + QStringLiteral("/bench_startup");
    const QStringList floorArgs{QStringLiteral("--floor"), QString::number(wizard.first().widgets)};
    const QList<TStartupSample> floor = RunStartup(floorProgram, floorArgs, env, runs);
    if (floor.isEmpty())
        return 1;
    std::printf("wizard start-up to the first painted main window (%d pages), offscreen, %d runs each\n",
                int(WizardPageList().Pages.size()), runs);
    PrintStartupSamples("Regwise", wizard);
    PrintStartupSamples("floor (bare Qt window)", floor);
    return 0;
}
