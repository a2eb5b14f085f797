#include "fmuSelectWorkType.h"

#include "DisconnectGuard.h"
#include "RegistrationControls.h"
#include "common/FormControls.h"
#include "fmuCheckStatus.h"
#include "fmuOFDParams.h"
#include "untController.h"
#include "untWizardDriver.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

using namespace FormControls;

TfmSelectWorkType::TfmSelectWorkType(QWidget *parent) : TParamPage(parent)
{
    setObjectName(QStringLiteral("fmSelectWorkType"));
    setWindowTitle(QStringLiteral("Выберите тип работы"));

    lblDevice = NewLabel(this, "lblDevice", QString());
    listBox = NewControl<QListWidget>(this, "listBox");
    QFont font = listBox->font();
    font.setPointSizeF(font.pointSizeF() * 1.2);
    listBox->setFont(font);
    listBox->setMinimumWidth(420);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 20, 40, 20);
    layout->addWidget(lblDevice);
    layout->addWidget(listBox, 1);

    connect(listBox, &QListWidget::itemDoubleClicked, this, [] { Controller().Next(); });
}

void TfmSelectWorkType::FormShow()
{
    // Back from here leads to the start page.
    if (Owner())
        PrevPage = Owner()->GetItem(0);
    TDisconnectGuard disconnect;
    TController &c = Controller();
    c.ClearRegParams();
    listBox->clear();
    listBox->addItems({QStringLiteral("Регистрация новой ККТ"), QStringLiteral("Перерегистрация ККТ без замены ФН"),
                       QStringLiteral("Перерегистрация ККТ с заменой ФН"),
                       QStringLiteral("Отчет о текущем состоянии расчетов"), QStringLiteral("Закрытие архива ФН")});
    c.RegParams.OFDEnabled = false;
    Driver().setModelParamNumber(73);
    Check(Driver().ReadModelParamValue());
    if (Driver().ModelParamValue().toInt() > 0) {
        listBox->addItem(QStringLiteral("Настройка связи с ОФД"));
        c.RegParams.OFDEnabled = true;
    }
    listBox->setCurrentRow(0);
    listBox->setFocus();
    lblDevice->setText(c.KKTName + QStringLiteral(", зав. номер ") + c.KKTSN);
}

void TfmSelectWorkType::Next()
{
    TController &c = Controller();
    c.IsOFDSettingMode = false;
    const QListWidgetItem *item = listBox->currentItem();
    if (!item || !item->isSelected())
        StayOnPage();
    switch (listBox->currentRow()) {
    case wtRegistration:
        // The Z7 registration has pages of its own, not in this version: the
        // road stops here, before any page writes to the device (the factory
        // number can be written only once).
        if (c.Z7Mode)
            WorkNotAvailable();
        c.RegParams.FirstTime = true;
        // A replaced FN belongs to a re-registration: a flag left from an
        // earlier run would make the registration report a change of FN.
        c.RegParams.NewFN = false;
        c.SetNextPage<TFmCheckStatusBeforeRegistration>();
        break;
    case wtReRegistration:
    case wtReRegistrationNewFN:
        if (c.Z7Mode)
            WorkNotAvailable();
        c.RegParams.FirstTime = false;
        c.RegParams.NewFN = listBox->currentRow() == wtReRegistrationNewFN;
        c.SetNextPage<TFmCheckStatusBeforeReRegistration>();
        break;
    case wtOFDSettings:
        c.IsOFDSettingMode = true;
        c.SetNextPage<TfmOFDParams>();
        break;
    default:
        WorkNotAvailable();
    }
}
