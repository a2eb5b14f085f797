/*
 * Chooses the FFD version. The combo box items carry the device's codes as data: 2 for 1.05 and 4
 * for 1.2. FormShow selects the device's current code. Next checks the choice against the model
 * and firmware, stores it in the controller's RegParams.FFD and names the OFD page.
 */
#include "fmuFFD.h"

#include "DisconnectGuard.h"
#include "RegistrationControls.h"
#include "common/FormControls.h"
#include "common/Questions.h"
#include "fmuOFDParams.h"
#include "untController.h"
#include "untWizardDriver.h"

#include <QComboBox>
#include <QGridLayout>
#include <QVBoxLayout>

using namespace FormControls;

namespace {

constexpr int FFD12 = 4;
// A model that takes every FFD version.
constexpr int AnyFFDModel = 152;

} // namespace

TfmFFD::TfmFFD(QWidget *parent) : TParamPage(parent)
{
    setObjectName(QStringLiteral("fmFFD"));
    setWindowTitle(QStringLiteral("Версия ФФД"));

    cbbFFD = NewControl<QComboBox>(this, "cbbFFD");
    cbbFFD->addItem(QStringLiteral("ФФД 1.05"), 2);
    cbbFFD->addItem(QStringLiteral("ФФД 1.2"), FFD12);
    cbbFFD->setMinimumWidth(200);

    auto *grid = new QGridLayout;
    AddRow(grid, 0, "lblFFD", QStringLiteral("Версия ФФД:"), cbbFFD);
    grid->setColumnStretch(2, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 30, 40, 20);
    layout->addLayout(grid);
    layout->addStretch(1);
}

bool TfmFFD::FirmwareTakesFFD12(const QString &Version)
{
    return Version.startsWith(QLatin1Char('D')) || Version == QLatin1String("C.4") || Version == QLatin1String("C.3") ||
           Version == QLatin1String("E.3");
}

void TfmFFD::FormShow()
{
    TDisconnectGuard disconnect;
    // findData gives -1 for a code not in the list, and qMax turns that into index 0, FFD 1.05.
    const int index = cbbFFD->findData(GetFFDVersion());
    cbbFFD->setCurrentIndex(qMax(index, 0));
}

void TfmFFD::Next()
{
    TDisconnectGuard disconnect;
    const int code = cbbFFD->currentData().toInt();
    TTarvo &driver = Driver();
    Check(driver.GetDeviceMetrics());
    // Model 152 skips the check, and so does a device where CapCashCore holds. Otherwise, choosing
    // FFD 1.2 on firmware outside FirmwareTakesFFD12 asks first, and Cancel keeps the page without
    // storing anything.
    if (driver.UModel() != AnyFFDModel && !CapCashCore()) {
        Check(driver.GetECRStatus());
        if (code == FFD12 && !FirmwareTakesFFD12(driver.ECRSoftVersion()) &&
            !AskOkCancel(this, QStringLiteral("Внимание!"),
                         QStringLiteral("Установленная в ККТ версия прошивки\r\nскорее всего несовместима ФФД "
                                        "1.2\r\nВы уверены, что хотите продолжить?"),
                         true))
            StayOnPage();
    }
    Controller().RegParams.FFD = code;
    Controller().SetNextPage<TfmOFDParams>();
}
