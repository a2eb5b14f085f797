/*
 * The wizard's first page: three numbered instructions and a red warning label that starts hidden.
 * Each time the page is shown, FormShow creates the shared driver object and compares the
 * installed driver's version with the minimum. If the driver cannot be created or is too old, the
 * warning appears and Next stays disabled; otherwise Next leads to the port type page.
 */
#include "fmuConnectDevice.h"

#include "CompareVersions.h"
#include "WizardControls.h"
#include "common/FormControls.h"
#include "fmuSelectPortType.h"
#include "untController.h"
#include "untWizardDriver.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace FormControls;

TfmConnectDevice::TfmConnectDevice(QWidget *parent) : TParamPage(parent)
{
    setObjectName(QStringLiteral("fmConnectDevice"));
    setWindowTitle(QStringLiteral("Подключите устройство"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 30, 40, 20);
    layout->setSpacing(14);
    const char *stepNames[] = {"lblStep1", "lblStep2", "lblStep3"};
    const QString steps[] = {
        QStringLiteral("1. Подключите ККТ к компьютеру."),
        QStringLiteral("2. Включите ККТ и дождитесь звукового сигнала."),
        QStringLiteral("3. Нажмите кнопку \"Далее\"."),
    };
    for (int i = 0; i < 3; ++i) {
        QLabel *step = NewLabel(this, stepNames[i], steps[i]);
        step->setWordWrap(true);
        layout->addWidget(step);
    }
    // The stretches above and below lblInfo place the warning midway between the steps and the
    // bottom edge.
    layout->addStretch(1);

    lblInfo = NewLabel(this, "lblInfo", QString());
    lblInfo->setWordWrap(true);
    lblInfo->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
    lblInfo->hide();
    layout->addWidget(lblInfo);
    layout->addStretch(1);
}

QString TfmConnectDevice::MinVersionText()
{
    // Joins the four minimum parts with dots, giving 4.13.0.594.
    return QStringLiteral("%1.%2.%3.%4").arg(MinMajor).arg(MinMinor).arg(MinRelease).arg(MinBuild);
}

void TfmConnectDevice::ShowWarning(const QString &Text)
{
    lblInfo->setText(LabelText(Text));
    lblInfo->show();
}

void TfmConnectDevice::FormShow()
{
    // A warning from an earlier showing is cleared first, so only this check's outcome remains.
    lblInfo->hide();
    try {
        CreateDriver();
    } catch (const EDriverError &) {
        ShowWarning(QStringLiteral("Внимание! Не установлен драйвер ФР\r\nДля корректной работы установите драйвер "
                                   "версии не ниже ") +
                    MinVersionText() + QStringLiteral(" и перезапустите приложение"));
        // Without a driver neither Next nor the settings can be used, so the page stays where it
        // is.
        Controller().EnableNext(false);
        Controller().EnableSettings(false);
        return;
    }
    TTarvo &driver = Driver();
    const int compared = CompareVersions(unsigned(driver.DriverMajorVersion()), unsigned(driver.DriverMinorVersion()),
                                         unsigned(driver.DriverRelease()), unsigned(driver.DriverBuild()), MinMajor,
                                         MinMinor, MinRelease, MinBuild);
    if (compared < 0) {
        ShowWarning(QStringLiteral("Внимание! Установленная версия драйвера ФР меньше минимальной\r\nДля корректной "
                                   "работы необходима версия не ниже ") +
                    MinVersionText());
        Controller().EnableNext(false);
        return;
    }
    lblInfo->hide();
    Controller().EnableNext(true);
}

void TfmConnectDevice::Next() { Controller().SetNextPage<TfmSelectPortType>(); }
