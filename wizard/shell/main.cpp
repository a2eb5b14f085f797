// Regwise, the fiscalization wizard.

#include "ErrorReport.h"
#include "PageList.h"
#include "StartupProbe.h"
#include "untApplication.h"
#include "fmuMain.h"
#include "untDialogs.h"

int main(int argc, char *argv[])
{
    TApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Regwise"));
    SetErrorReportTitle(QApplication::applicationDisplayName());

    TfmMain window(WizardPageList());
    CreateReasonCodesDialog(&window); // modal, kept for the program's life
    InstallStartupProbeIfAsked(&window);
    window.show();
    return app.exec();
}
