// Regwise, the fiscalization wizard.

#include "PageList.h"
#include "common/CommandLine.h"
#include "common/ErrorReport.h"
#include "common/InterfaceLanguage.h"
#include "common/StartupProbe.h"
#include "common/untApplication.h"
#include "fmuMain.h"
#include "untDialogs.h"

#include <cstdio>

int main(int argc, char *argv[])
{
    TCommandLine options;
    if (const auto exitCode =
            ParseCommandLine(argc, argv, QStringLiteral("Regwise"),
                             QStringLiteral("Fiscalization wizard for cash registers with an FN."), options))
        return *exitCode;
    // The wizard's forms are written in Russian only.
    if (options.Language == QLatin1String("EN"))
        std::fputs("Regwise: the wizard has no English texts; it runs in Russian\n", stderr);

    TApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Regwise"));
    QApplication::setApplicationVersion(QStringLiteral(KELVAR_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("regwise"));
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
