/*
 * Edits and runs the driver's LD commands. The left grid mirrors the driver's LD properties. Each
 * of the eight buttons calls RunLD with three things: a setter that copies some fields into the
 * driver, the driver method, and whether GetParams then copies every LD property back into the
 * fields. The COM list is filled first for DesignComPortCount ports and refilled for ComPortCount
 * in Initialize.
 */
#include "fmuLogicDevice.h"

#include "CommandButtons.h"
#include "ConnectionLists.h"
#include "common/CompName.h"
#include "common/Gettext.h"
#include "driver/untDriver.h"
#include "untControls.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

TfmLogicDevice::TfmLogicDevice(QWidget *parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmLogicDevice"));
    setWindowTitle(QStringLiteral("ЛУ"));

    auto *layout = new QHBoxLayout(this);
    auto *grid = new QGridLayout;
    layout->addLayout(grid, 1);

    edtLDName = NewEdit(this, "edtLDName");
    AddRow(grid, 0, "lblLDName", QStringLiteral("Название:"), edtLDName, 0, 2);
    seLDNumber = NewSpinBox(this, "seLDNumber", 9999, 1);
    AddRow(grid, 1, "lblLDNumber", QStringLiteral("Номер:"), seLDNumber, 0, 2);
    seLDIndex = NewSpinBox(this, "seLDIndex", 9999, 0);
    AddRow(grid, 2, "lblLDIndex", QStringLiteral("Индекс:"), seLDIndex, 0, 2);
    cbComNumber = NewControl<QComboBox>(this, "cbComNumber");
    FillComPortList(cbComNumber, DesignComPortCount);
    AddRow(grid, 3, "lblComNumber", QStringLiteral("СOM порт:"), cbComNumber, 0, 2);
    cbBaudRate = NewControl<QComboBox>(this, "cbBaudRate");
    FillBaudRateList(cbBaudRate);
    AddRow(grid, 4, "lblBaudRate", QStringLiteral("Скорость:"), cbBaudRate, 0, 2);
    seTimeout = NewSpinBox(this, "seTimeout", 999999, 1);
    AddRow(grid, 5, "lblTimeout", QStringLiteral("Таймаут:"), seTimeout, 0, 2);
    edtComputerName = NewEdit(this, "edtComputerName");
    AddRow(grid, 6, "lblComputerName", QStringLiteral("Компьютер:"), edtComputerName);
    QPushButton *btnBrowse = NewButton(this, "btnBrowse", QStringLiteral("..."));
    // Caps the browse button at twice the text width of four dots, so it stays narrow beside the
    // computer name instead of widening its grid column.
    btnBrowse->setMaximumWidth(btnBrowse->fontMetrics().horizontalAdvance(QStringLiteral("....")) * 2);
    grid->addWidget(btnBrowse, 6, 2);
    edtLDCount = NewEdit(this, "edtLDCount", QString(), true);
    AddRow(grid, 7, "lblLDCount", QStringLiteral("Количество:"), edtLDCount, 0, 2);
    grid->setRowStretch(8, 1);
    grid->setColumnStretch(1, 1);
    connect(btnBrowse, &QPushButton::clicked, this, &TfmLogicDevice::btnBrowseClick);

    auto *buttons = new QGridLayout;
    layout->addLayout(buttons);
    static const TCommandButton<TfmLogicDevice> commands[] = {
        {"btnAddLD", "Добавить ЛУ", nullptr, &TfmLogicDevice::btnAddLDClick},
        {"btnDeleteLD", "Удалить ЛУ", nullptr, &TfmLogicDevice::btnDeleteLDClick},
        {"btnGetCountLD", "Количество ЛУ", nullptr, &TfmLogicDevice::btnGetCountLDClick},
        {"btnEnumLD", "Перечислить ЛУ", nullptr, &TfmLogicDevice::btnEnumLDClick},
        {"btnSetParamLD", "Установить параметры ЛУ", nullptr, &TfmLogicDevice::btnSetParamLDClick},
        {"btnGetParamLD", "Получить параметры ЛУ", nullptr, &TfmLogicDevice::btnGetParamLDClick},
        {"btnSetActiveLD", "Установить активное ЛУ", nullptr, &TfmLogicDevice::btnSetActiveLDClick},
        {"btnGetActiveLD", "Получить активное ЛУ", nullptr, &TfmLogicDevice::btnGetActiveLDClick},
    };
    // AddCommandButtons returns the buttons it created, so the row just past the last one takes
    // the stretch and the buttons stay packed at the top.
    buttons->setRowStretch(AddCommandButtons(this, buttons, commands).size(), 1);
}

// Refills the COM list for ComPortCount ports, replacing the DesignComPortCount list built in the
// constructor.
void TfmLogicDevice::Initialize() { FillComPortList(cbComNumber, ComPortCount); }

void TfmLogicDevice::SetParams()
{
    TDriver &driver = Driver();
    driver.setLDName(edtLDName->text());
    // The baud rate list index is passed on as is, and GetParams selects the entry by the same
    // index.
    driver.setLDBaudrate(cbBaudRate->currentIndex());
    // List index 0 stands for COM1, so the driver gets the index plus 1 and GetParams subtracts 1
    // on the way back; for example, the third entry (index 2) is sent as 3.
    driver.setLDComNumber(cbComNumber->currentIndex() + 1);
    driver.setLDComputerName(edtComputerName->text());
    driver.setLDTimeout(seTimeout->value());
}

void TfmLogicDevice::SetNumber() { Driver().setLDNumber(seLDNumber->value()); }

void TfmLogicDevice::SetIndex() { Driver().setLDIndex(seLDIndex->value()); }

void TfmLogicDevice::SetNumberAndParams()
{
    SetNumber();
    SetParams();
}

void TfmLogicDevice::GetParams()
{
    TDriver &driver = Driver();
    edtLDName->setText(driver.LDName());
    seLDNumber->setValue(driver.LDNumber());
    SelectListIndex(cbComNumber, driver.LDComNumber() - 1);
    SelectListIndex(cbBaudRate, driver.LDBaudrate());
    // LDCount is only ever read into its field; no setter copies it back to the driver.
    edtLDCount->setText(QString::number(driver.LDCount()));
    seLDIndex->setValue(driver.LDIndex());
    edtComputerName->setText(driver.LDComputerName());
    seTimeout->setValue(driver.LDTimeout());
}

void TfmLogicDevice::RunLD(void (TfmLogicDevice::*before)(), const std::function<int(TDriver &)> &method, bool readBack)
{
    // Inside the command the order is the setter, then the driver method, then the read-back, so
    // the method sees the fields' values and the fields then show what the driver holds.
    RunCommand([&] {
        TDriver &driver = Driver();
        if (before)
            (this->*before)();
        method(driver);
        if (readBack)
            GetParams();
    });
}

// Add sends the fields without a number; Delete, GetParam and SetActive send only the number; Enum
// sends the index; SetParam sends the number and the fields and is the only one without read-back;
// GetCount and GetActive send nothing first.
void TfmLogicDevice::btnAddLDClick() { RunLD(&TfmLogicDevice::SetParams, &TDriver::AddLD, true); }

void TfmLogicDevice::btnDeleteLDClick() { RunLD(&TfmLogicDevice::SetNumber, &TDriver::DeleteLD, true); }

void TfmLogicDevice::btnGetCountLDClick() { RunLD(nullptr, &TDriver::GetCountLD, true); }

void TfmLogicDevice::btnEnumLDClick() { RunLD(&TfmLogicDevice::SetIndex, &TDriver::EnumLD, true); }

void TfmLogicDevice::btnSetParamLDClick() { RunLD(&TfmLogicDevice::SetNumberAndParams, &TDriver::SetParamLD, false); }

void TfmLogicDevice::btnGetParamLDClick() { RunLD(&TfmLogicDevice::SetNumber, &TDriver::GetParamLD, true); }

void TfmLogicDevice::btnSetActiveLDClick() { RunLD(&TfmLogicDevice::SetNumber, &TDriver::SetActiveLD, true); }

void TfmLogicDevice::btnGetActiveLDClick() { RunLD(nullptr, &TDriver::GetActiveLD, true); }

void TfmLogicDevice::btnBrowseClick()
{
    QString name = edtComputerName->text();
    // BrowseComputer gets the current name and may change it; the field is updated only when it
    // returns true.
    if (BrowseComputer(this, name, _("Укажите имя компьютера")))
        edtComputerName->setText(name);
}
