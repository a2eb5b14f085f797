// KelvarTst, the driver test bench.

#include "PageCatalogue.h"
#include "StartupProbe.h"
#include "fmuMain.h"
#include "fmuReasonCodes.h"
#include "untApplication.h"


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

    InstallStartupProbeIfAsked(&window);
    window.show();
    return app.exec();
}
