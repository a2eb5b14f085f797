// Regwise, the fiscalization wizard.

#include "PageList.h"
#include "common/CommandLine.h"
#include "common/ErrorReport.h"
#include "common/InterfaceLanguage.h"
#include "common/ProgramIcon.h"
#include "common/StartupProbe.h"
#include "common/untApplication.h"
#include "fmuMain.h"
#include "untDialogs.h"

int main(int argc, char *argv[])
{
    TCommandLine options;
    if (const auto exitCode = ParseCommandLine(argc, argv, QStringLiteral("Regwise"),
                                               QStringLiteral("Fiscalization wizard for cash registers with an FN."),
                                               // The wizard's forms are written in Russian only.
                                               {QStringLiteral("ru")}, options))
        return *exitCode;

    TApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Regwise"));
    QApplication::setApplicationVersion(QStringLiteral(KELVAR_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("regwise"));
    SetProgramIcon(QStringLiteral("regwise"));
    SetErrorReportTitle(QApplication::applicationDisplayName());
    // Russian throughout, whatever the user's environment says: the shared
    // texts and the driver component's windows look for no other catalogue,
    // and dates, numbers and Qt's own texts follow the Russian locale.
    qputenv("LANGUAGE", "ru");
    ApplyInterfaceLanguage(TInterfaceLanguage::Russian);

    TfmMain window(WizardPageList());
    CreateReasonCodesDialog(&window); // modal, kept for the program's life
    InstallStartupProbeIfAsked(&window);
    window.show();
    return app.exec();
}
