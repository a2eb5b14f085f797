/*
 * Previews the registration. FormShow reads the device's and the FN's serial numbers into the
 * controller's RegParams and lays them out with a TSlip as report text in the memo. Next runs
 * PerformRegistration with those same parameters, then names the result page.
 */
#include "fmuFiscalizationBefore.h"

#include "DisconnectGuard.h"
#include "RegistrationControls.h"
#include "common/FormControls.h"
#include "fmuFiscalizationInfo.h"
#include "untController.h"
#include "untRegistration.h"
#include "untWizardDriver.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

using namespace FormControls;

TfmFiscalizationBefore::TfmFiscalizationBefore(QWidget *parent) : TParamPage(parent)
{
    setObjectName(QStringLiteral("fmFiscalizationBefore"));
    setWindowTitle(QStringLiteral("Регистрация ККТ"));

    lbl1 = NewLabel(this, "lbl1", QString());
    lbl1->setWordWrap(true);
    Memo = NewReportMemo(this);
    Memo->setMinimumSize(640, 300);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 12, 20, 12);
    layout->addWidget(lbl1);
    layout->addWidget(Memo, 1);
}

void TfmFiscalizationBefore::FormShow()
{
    TDisconnectGuard disconnect;
    TRegParams &p = Controller().RegParams;
    lbl1->setText(p.FirstTime ? QStringLiteral("Будет произведена регистрация ККТ со следующими параметрами:")
                              : QStringLiteral("Будет произведена перерегистрация ККТ со следующими параметрами:"));
    TTarvo &driver = Driver();
    // Both serials arrive through the driver's one SerialNumber property, so each is copied out
    // right after its own read, before FNGetSerial overwrites it.
    Check(driver.ReadSerialNumber());
    p.KKTSerial = driver.SerialNumber();
    Check(driver.FNGetSerial());
    p.FNSerial = driver.SerialNumber();
    // The preview uses a fixed 80 columns rather than the printer's width used on the result page.
    FSlip.Width = 80;
    FSlip.Width2 = 24;
    FSlip.RightAligned = false;
    FSlip.Clear();
    FSlip.AddRegistrationReport(p, false);
    Memo->setPlainText(FSlip.Lines.join(QLatin1Char('\n')));
}

void TfmFiscalizationBefore::Next()
{
    TDisconnectGuard disconnect;
    PerformRegistration(Controller().RegParams);
    Controller().SetNextPage<TfmFiscalizationInfo>();
}
