#include "fmuLogicDevice.h"

#include "CompName.h"
#include "ConnectionLists.h"
#include "Gettext.h"
#include "untControls.h"
#include "untDriver.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

void Nothing(TDriver &) {}

} // namespace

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
    btnBrowse->setMaximumWidth(btnBrowse->fontMetrics().horizontalAdvance(QStringLiteral("....")) * 2);
    grid->addWidget(btnBrowse, 6, 2);
    edtLDCount = NewEdit(this, "edtLDCount", QString(), true);
    AddRow(grid, 7, "lblLDCount", QStringLiteral("Количество:"), edtLDCount, 0, 2);
    grid->setRowStretch(8, 1);
    grid->setColumnStretch(1, 1);
    connect(btnBrowse, &QPushButton::clicked, this, &TfmLogicDevice::btnBrowseClick);

    auto *buttons = new QVBoxLayout;
    layout->addLayout(buttons);
    auto addButton = [&](const char *name, const QString &text, auto slot) {
        QPushButton *button = NewButton(this, name, text);
        buttons->addWidget(button);
        connect(button, &QPushButton::clicked, this, slot);
    };
    auto setNumber = [this](TDriver &d) { d.setLDNumber(seLDNumber->value()); };
    addButton("btnAddLD", QStringLiteral("Добавить ЛУ"),
              [this] { RunLD([this](TDriver &) { SetParams(); }, &TDriver::AddLD, true); });
    addButton("btnDeleteLD", QStringLiteral("Удалить ЛУ"),
              [this, setNumber] { RunLD(setNumber, &TDriver::DeleteLD, true); });
    addButton("btnGetCountLD", QStringLiteral("Количество ЛУ"),
              [this] { RunLD(Nothing, &TDriver::GetCountLD, true); });
    addButton("btnEnumLD", QStringLiteral("Перечислить ЛУ"), [this] {
        RunLD([this](TDriver &d) { d.setLDIndex(seLDIndex->value()); }, &TDriver::EnumLD, true);
    });
    addButton("btnSetParamLD", QStringLiteral("Установить параметры ЛУ"), [this, setNumber] {
        RunLD([this, setNumber](TDriver &d) { setNumber(d); SetParams(); }, &TDriver::SetParamLD, false);
    });
    addButton("btnGetParamLD", QStringLiteral("Получить параметры ЛУ"),
              [this, setNumber] { RunLD(setNumber, &TDriver::GetParamLD, true); });
    addButton("btnSetActiveLD", QStringLiteral("Установить активное ЛУ"),
              [this, setNumber] { RunLD(setNumber, &TDriver::SetActiveLD, true); });
    addButton("btnGetActiveLD", QStringLiteral("Получить активное ЛУ"),
              [this] { RunLD(Nothing, &TDriver::GetActiveLD, true); });
    buttons->addStretch(1);
}

void TfmLogicDevice::Initialize() { FillComPortList(cbComNumber, ComPortCount); }

void TfmLogicDevice::SetParams()
{
    TDriver &driver = Driver();
    driver.setLDName(edtLDName->text());
    driver.setLDBaudrate(cbBaudRate->currentIndex());
    driver.setLDComNumber(cbComNumber->currentIndex() + 1);
    driver.setLDComputerName(edtComputerName->text());
    driver.setLDTimeout(seTimeout->value());
}

void TfmLogicDevice::GetParams()
{
    TDriver &driver = Driver();
    edtLDName->setText(driver.LDName());
    seLDNumber->setValue(driver.LDNumber());
    SelectListIndex(cbComNumber, driver.LDComNumber() - 1);
    SelectListIndex(cbBaudRate, driver.LDBaudrate());
    edtLDCount->setText(QString::number(driver.LDCount()));
    seLDIndex->setValue(driver.LDIndex());
    edtComputerName->setText(driver.LDComputerName());
    seTimeout->setValue(driver.LDTimeout());
}

void TfmLogicDevice::RunLD(const std::function<void(TDriver &)> &before,
                           const std::function<int(TDriver &)> &method, bool readBack)
{
    RunCommand([&] {
        TDriver &driver = Driver();
        before(driver);
        method(driver);
        if (readBack)
            GetParams();
    });
}

void TfmLogicDevice::btnBrowseClick()
{
    QString name = edtComputerName->text();
    if (BrowseComputer(this, name, _("Укажите имя компьютера")))
        edtComputerName->setText(name);
}
