/*
 * Builds the connection page. It holds the COM port, speed and timeout for the driver, an
 * interface list whose codes go to PortNumber, and the TCP port both as a code and as the real
 * number. It also has a wait timeout and a check box that mirrors the driver's connection. Each
 * button runs its driver calls through RunCommand and ends with UpdatePage, so the check box
 * follows every command. When the program, not the window system, shows the page, ReadDriverParams
 * copies the driver's current settings into the fields. The TCP fields are enabled only while the
 * TCP socket interface is chosen.
 */
#include "fmuConnection.h"

#include "CodedList.h"
#include "CommandButtons.h"
#include "ConnectionLists.h"
#include "common/ControlParams.h"
#include "common/ErrorReport.h"
#include "common/untUtil.h"
#include "driver/untDriver.h"
#include "untControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QSpinBox>

namespace {

// Each item carries its interface code. TCP's code 128 differs from its list position 4, which is
// why InterfaceCode reads the item data.
const TCodedItem kInterfaces[] = {
    {"RS-232", 0}, {"Bluetooth", 1}, {"USB", 2}, {"WiFi", 3}, {"TCP socket", TfmConnection::TcpSocketInterface},
};

} // namespace

TfmConnection::TfmConnection(QWidget *parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmConnection"));
    setWindowTitle(QStringLiteral("Связь"));

    auto *layout = new QHBoxLayout(this);
    auto *grid = new QGridLayout;
    layout->addLayout(grid, 1);

    cbCOMNumber = NewControl<QComboBox>(this, "cbCOMNumber");
    FillComPortList(cbCOMNumber, DesignComPortCount);
    AddRow(grid, 0, "lblCOMNumber", QStringLiteral("Порт:"), cbCOMNumber);
    cbBaudRate = NewControl<QComboBox>(this, "cbBaudRate");
    FillBaudRateList(cbBaudRate);
    AddRow(grid, 1, "lblBaudRate", QStringLiteral("Скорость:"), cbBaudRate);
    seTimeout = NewSpinBox(this, "seTimeout", 999999);
    AddRow(grid, 2, "lblTimeout", QStringLiteral("Таймаут:"), seTimeout);
    cbPortNumber = NewCodedList(this, "cbPortNumber", kInterfaces);
    AddRow(grid, 3, "lblPortNumber", QStringLiteral("Интерфейс:"), cbPortNumber);
    seTCPPortCode = NewSpinBox(this, "seTCPPortCode", 255);
    lblTCPPortCode = AddRow(grid, 4, "lblTCPPortCode", QStringLiteral("TCP порт (код):"), seTCPPortCode);
    edtTCPPortReal = NewEdit(this, "edtTCPPortReal", QString(), true);
    lblTCPPortReal = AddRow(grid, 5, "lblTCPPortReal", QStringLiteral("TCP порт:"), edtTCPPortReal);
    seConnectionTimeout = NewSpinBox(this, "seConnectionTimeout", 999999);
    AddRow(grid, 6, "lblConnectionTimeout", QStringLiteral("Таймаут ожидания:"), seConnectionTimeout);
    chkConnected = NewCheckBox(this, "chkConnected", QStringLiteral("Устройство подключено"));
    SetControlTag(chkConnected, NoSaveTag); // shows the driver's state, never a saved one
    grid->addWidget(chkConnected, 7, 0, 1, 2);
    grid->setRowStretch(8, 1);

    auto *buttons = new QGridLayout;
    layout->addLayout(buttons);
    static const TCommandButton<TfmConnection> commands[] = {
        {"btnConnect", "Установить связь", nullptr, &TfmConnection::btnConnectClick},
        {"btnDisconnect", "Разорвать связь", nullptr, &TfmConnection::btnDisconnectClick},
        {"btnGetExchangeParam", "Получить параметры", nullptr, &TfmConnection::btnGetExchangeParamClick},
        {"btnSetExchangeParam", "Установить параметры", nullptr, &TfmConnection::btnSetExchangeParamClick},
        {"btnWaitConnection", "Ожидать подключения", nullptr, &TfmConnection::btnWaitConnectionClick},
        {"btnWaitForPrinting", "Ожидать завершения печати", nullptr, &TfmConnection::btnWaitForPrintingClick},
        {"btnWaitForCheckClose", "Ожидать закрытия чека", nullptr, &TfmConnection::btnWaitForCheckCloseClick},
    };
    // The row right after the last button gets the stretch, so the buttons stay packed at the top.
    // With seven commands, row 7 stretches.
    buttons->setRowStretch(AddCommandButtons(this, buttons, commands).size(), 1);

    connect(chkConnected, &QCheckBox::clicked, this, &TfmConnection::chkConnectedClick);
    connect(cbPortNumber, &QComboBox::currentIndexChanged, this, &TfmConnection::UpdateTCPControls);
    // The slot is called once by hand, because connecting it does not set the TCP fields for the
    // starting selection.
    UpdateTCPControls();
}

void TfmConnection::Initialize()
{
    FillComPortList(cbCOMNumber, ComPortCount);
    // Selecting position 0 fires no change signal when it is already selected, so the TCP fields
    // are recomputed explicitly.
    cbPortNumber->setCurrentIndex(0);
    UpdateTCPControls();
}

void TfmConnection::UpdatePage()
{
    // Without a driver object the box keeps its last state.
    if (DriverExists())
        chkConnected->setChecked(Driver().Connected());
}

void TfmConnection::showEvent(QShowEvent *event)
{
    TPage::showEvent(event);
    // Spontaneous shows, such as restoring a minimized window, are skipped so that values the user
    // typed are not overwritten. Guarded reports a failed read instead of letting it escape.
    if (!event->spontaneous() && DriverExists())
        Guarded([this] { ReadDriverParams(); });
}

void TfmConnection::ReadDriverParams()
{
    TDriver &driver = Driver();
    seTimeout->setValue(driver.Timeout());
    // The speed code is the list position and the port number minus 1 is the COM position. A value
    // outside either list, for example port 300, leaves that selection unchanged.
    SelectListIndex(cbBaudRate, driver.BaudRate());
    SelectListIndex(cbCOMNumber, driver.ComNumber() - 1);
    edtTCPPortReal->setText(QString::number(driver.TCPPort()));
    // The real port is shown as is, and its code comes from EncodeTCPPort.
    seTCPPortCode->setValue(EncodeTCPPort(driver.TCPPort()));
    seConnectionTimeout->setValue(driver.ConnectionTimeout());
}

int TfmConnection::InterfaceCode() const { return cbPortNumber->currentData().toInt(); }

void TfmConnection::UpdateTCPControls()
{
    const bool tcp = InterfaceCode() == TcpSocketInterface;
    for (QWidget *w : {static_cast<QWidget *>(seTCPPortCode), static_cast<QWidget *>(lblTCPPortCode),
                       static_cast<QWidget *>(edtTCPPortReal), static_cast<QWidget *>(lblTCPPortReal)})
        w->setEnabled(tcp);
}

void TfmConnection::RunWait(const std::function<int(TDriver &)> &method)
{
    RunCommand([this, &method] {
        // The shown wait timeout is written before each wait, so the wait uses the value on
        // screen.
        Driver().setConnectionTimeout(seConnectionTimeout->value());
        method(Driver());
        UpdatePage();
    });
}

void TfmConnection::btnConnectClick()
{
    RunCommand([this] {
        TDriver &driver = Driver();
        // Position 0 becomes COM1. The speed is sent as its list position, and the TCP port is
        // decoded from the code field.
        driver.setComNumber(cbCOMNumber->currentIndex() + 1);
        driver.setBaudRate(cbBaudRate->currentIndex());
        driver.setTimeout(seTimeout->value());
        driver.setTCPPort(DecodeTCPPort(seTCPPortCode->value()));
        driver.Connect();
        UpdatePage();
    });
}

void TfmConnection::btnDisconnectClick()
{
    RunCommand([this] {
        Driver().Disconnect();
        UpdatePage();
    });
}

void TfmConnection::btnGetExchangeParamClick()
{
    RunCommand([this] {
        TDriver &driver = Driver();
        // The interface is set first so the device answers with that interface's parameters. The
        // fields change only on result 0, so a failed read leaves them as they were.
        driver.setPortNumber(InterfaceCode());
        if (driver.GetExchangeParam() == 0) {
            seTimeout->setValue(driver.Timeout());
            SelectListIndex(cbBaudRate, driver.BaudRate());
            seTCPPortCode->setValue(EncodeTCPPort(driver.TCPPort()));
        }
        UpdatePage();
    });
}

void TfmConnection::btnSetExchangeParamClick()
{
    RunCommand([this] {
        TDriver &driver = Driver();
        driver.setTimeout(seTimeout->value());
        driver.setBaudRate(cbBaudRate->currentIndex());
        driver.setTCPPort(DecodeTCPPort(seTCPPortCode->value()));
        // The interface is written last, just before SetExchangeParam sends all of it to the
        // device.
        driver.setPortNumber(InterfaceCode());
        driver.SetExchangeParam();
        UpdatePage();
    });
}

void TfmConnection::btnWaitConnectionClick() { RunWait(&TDriver::WaitConnection); }

void TfmConnection::btnWaitForPrintingClick() { RunWait(&TDriver::WaitForPrinting); }

void TfmConnection::btnWaitForCheckCloseClick() { RunWait(&TDriver::WaitForCheckClose); }

void TfmConnection::chkConnectedClick()
{
    RunCommand([this] {
        // UpdatePage then sets the box from Driver().Connected(), so a failed connect turns the
        // box back off.
        Driver().setConnected(chkConnected->isChecked());
        UpdatePage();
    });
}
