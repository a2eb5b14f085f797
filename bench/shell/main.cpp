// KelvarTst, the driver test bench.

#include "LangUtils.h"
#include "PageCatalogue.h"
#include "common/CommandLine.h"
#include "common/InterfaceLanguage.h"
#include "common/ProgramIcon.h"
#include "common/StartupProbe.h"
#include "common/fmuReasonCodes.h"
#include "common/untApplication.h"
#include "fmuExPayments.h"
#include "fmuExPayments2.h"
#include "fmuMain.h"

int main(int argc, char *argv[])
{
    TCommandLine options;
    if (const auto exitCode = ParseCommandLine(argc, argv, QStringLiteral("KelvarTst"),
                                               QStringLiteral("Test bench of the fiscal cash register driver."),
                                               {QStringLiteral("ru"), QStringLiteral("en")}, options))
        return *exitCode;
    if (!options.Language.isEmpty())
        SetRunLanguage(options.Language);

    TApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KelvarTst"));
    QApplication::setApplicationVersion(QStringLiteral(KELVAR_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("kelvartst"));
    // Dates, numbers and Qt's own texts (standard buttons, file dialogs, the
    // calendar) in the interface language, before any control is made.
    ApplyInterfaceLanguage(GetLanguage() == QLatin1String("EN") ? TInterfaceLanguage::English
                                                                : TInterfaceLanguage::Russian);
    SetProgramIcon(QStringLiteral("kelvartst"));

    TfmMain window(PageCatalogue());

    // Dialogs that pages use are created here once, after the window has
    // applied the user's language.

    // The reason-code dialog of the FN fiscalization page, kept for the
    // whole run; it restores its box states now and saves them when it is
    // destroyed, which happens before the window and the application go.
    TfmReasonCodes reasonCodes(nullptr, true);
    SetReasonCodesDialog(&reasonCodes);

    // The additional payments dialogs of the receipt pages, likewise kept
    // for the whole run with their field texts.
    TfmExPayments2 exPayments2(nullptr, true);
    SetExPayments2Dialog(&exPayments2);
    TfmExPayments exPayments(nullptr, true);
    SetExPaymentsDialog(&exPayments);

    InstallStartupProbeIfAsked(&window);
    window.show();
    return app.exec();
}
