/*
 * The serial-port search page. Start enumerates the ports, skips phone modem ports and gives each
 * remaining port its own TTarvoSearchDevice, whose thread tries the speeds. A 100 ms timer runs
 * UpdateView, which reads every search's state and lists each successful result once. Each list
 * row keeps its port number. Next uses that number to find the search and to copy its name,
 * serial, port and speed into the controller and the shared driver, then checks the firmware date.
 */
#include "fmuSearchDevice.h"

#include "DisconnectGuard.h"
#include "TarvoBaudrate.h"
#include "WizardControls.h"
#include "common/ErrorReport.h"
#include "common/FormControls.h"
#include "untController.h"
#include "untWizardDriver.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace FormControls;

namespace {

// Ports of these vendor and product numbers are modem ports of phones, never
// a cash register.
constexpr int kSkippedVendor = 0x0E8D;
// A port is skipped when either its vendor number or its product number equals these values.
constexpr int kSkippedProduct = 0x2012;

} // namespace

TfmSearchDevice::TfmSearchDevice(QWidget *parent) : TParamPage(parent)
{
    setObjectName(QStringLiteral("fmSearchDevice"));
    setWindowTitle(QStringLiteral("Поиск устройств"));

    lblStatus = NewLabel(this, "lblStatus", QStringLiteral("Поиск устройств..."));
    gifProgress = NewBusyIndicator(this, "gifProgress");
    lvDevices = NewControl<QListWidget>(this, "lvDevices");
    lvDevices->setSelectionMode(QAbstractItemView::SingleSelection);
    lvDevices->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvDevices->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvDevices->setAccessibleName(QStringLiteral("Найденные устройства"));
    lblStatus->setBuddy(lvDevices);
    lblNext = NewLabel(this, "lblNext", QStringLiteral("Выберите устройство в списке и нажмите \"Далее\""));
    lblNext->setWordWrap(true);
    btnStop = NewButton(this, "btnStop", QStringLiteral("Остановить поиск"));
    btnStart = NewButton(this, "btnStart", QStringLiteral("Повторить поиск"));
    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setInterval(100);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 12);
    auto *statusRow = new QHBoxLayout;
    statusRow->addWidget(lblStatus);
    statusRow->addWidget(gifProgress);
    statusRow->addStretch(1);
    layout->addLayout(statusRow);
    layout->addWidget(lvDevices, 1);
    layout->addWidget(lblNext);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnStop);
    buttons->addWidget(btnStart);
    layout->addLayout(buttons);
    resize(560, 340);

    connect(Timer, &QTimer::timeout, this, &TfmSearchDevice::UpdateView);
    connect(btnStop, &QPushButton::clicked, this, [this] { Stop(); });
    connect(btnStart, &QPushButton::clicked, this, [this] {
        Guarded([this] {
            Stop();
            Start();
        });
    });
    connect(lvDevices, &QListWidget::itemSelectionChanged, this, &TfmSearchDevice::UpdateNext);
    connect(lvDevices, &QListWidget::itemDoubleClicked, this, [] { Controller().Next(); });
}

TfmSearchDevice::~TfmSearchDevice()
{
    // Every search is asked to end before any is released, so all threads wind down together
    // instead of one by one as each destructor stops and waits for its own.
    Stop();
    FSearchDevices.clear();
}

void TfmSearchDevice::FormShow()
{
    Controller().EnableNext(false);
    Driver().Disconnect(); // the ports must be free for the search
    Start();
}

void TfmSearchDevice::Start()
{
    gifProgress->show();
    btnStart->setEnabled(false);
    btnStop->setEnabled(true);
    lvDevices->clear();
    FSearchDevices.clear(); // waits for the threads of the previous search
    FPorts.EnumPorts();
    // The timer runs before any search starts: when a later port's driver
    // object cannot be made (the error goes to the caller), it still lists
    // what the started searches find and shows their end.
    Timer->start();
    for (int i = 0; i < FPorts.Count(); ++i) {
        const TSerialPortRec &port = FPorts.Item(i);
        if (port.VendorID() == kSkippedVendor || port.ProductID() == kSkippedProduct)
            continue;
        auto search = std::make_shared<TTarvoSearchDevice>();
        TSearchParamsRec params;
        params.PortNumber = port.ComNumber;
        // Baudrate 0 means no speed is known yet; the search fills in the one it finds.
        params.Baudrate = 0;
        // 300 ms per answer keeps each attempt short across the whole speed sequence; the chosen
        // device later gets 1000 ms.
        params.Timeout = 300;
        search->SetParams(params);
        FSearchDevices.push_back(search);
        search->Search();
    }
}

void TfmSearchDevice::Stop()
{
    for (const auto &search : FSearchDevices)
        search->Stop();
}

void TfmSearchDevice::UpdateView()
{
    // With no searches at all, std::all_of yields true, so a machine without usable ports shows
    // the end on the first tick.
    const bool finished = std::all_of(FSearchDevices.cbegin(), FSearchDevices.cend(),
                                      [](const auto &search) { return search->GetState().Finished; });
    if (finished) {
        gifProgress->hide();
        lblStatus->setText(QStringLiteral("Поиск завершен"));
        btnStart->setEnabled(true);
        btnStop->setEnabled(false);
    } else {
        lblStatus->setText(QStringLiteral("Поиск устройств.."));
        btnStart->setEnabled(false);
    }
    for (const auto &search : FSearchDevices) {
        const TSearchState state = search->GetState();
        // Only results that are finished, successful and not yet listed are added. Calling Added
        // records the listing, so later ticks skip that device.
        if (!state.Finished || !state.Succeded || state.Added)
            continue;
        auto *item = new QListWidgetItem(state.Text, lvDevices);
        // The row carries its port number, which Next uses to look up the search through
        // SearchOfPort.
        item->setData(Qt::UserRole, search->GetParams().PortNumber);
        search->Added();
    }
    // Every result is listed once the searches have ended: the timer rests
    // until the next search. A single device found is selected, so Next
    // goes on to it at once.
    if (finished) {
        Timer->stop();
        if (lvDevices->count() == 1 && lvDevices->selectedItems().isEmpty())
            lvDevices->setCurrentRow(0);
    }
}

void TfmSearchDevice::UpdateNext() { Controller().EnableNext(!lvDevices->selectedItems().isEmpty()); }

ISearchDevice *TfmSearchDevice::SearchOfPort(int PortNumber) const
{
    // Returns the first search with this port number, or nullptr when none has it.
    for (const auto &search : FSearchDevices)
        if (search->GetParams().PortNumber == PortNumber)
            return search.get();
    return nullptr;
}

void TfmSearchDevice::Next()
{
    // The searches are told to end and the shared driver is freed before the found device's
    // settings go into it.
    Stop();
    Driver().Disconnect();
    const QList<QListWidgetItem *> selected = lvDevices->selectedItems();
    // With nothing selected, the page still moves on without setting a device.
    if (!selected.isEmpty()) {
        if (const ISearchDevice *search = SearchOfPort(selected.first()->data(Qt::UserRole).toInt()))
            ConnectFoundDevice(*search);
    }
    // Not reached when ConnectFoundDevice throws.
    Controller().SetNextPageWorkType();
}

void TfmSearchDevice::ConnectFoundDevice(const ISearchDevice &Search)
{
    // The name and serial the search read are kept for later pages.
    Controller().KKTName = Search.GetName();
    Controller().KKTSN = Search.GetSerial();

    TDisconnectGuard disconnect;
    TTarvo &driver = Driver();
    // Connection type 0 and protocol 0 are used with the found COM number. The speed in bits per
    // second goes through BaudrateToCode before the driver takes it.
    driver.setConnectionType(0);
    driver.setProtocolType(0);
    driver.setComNumber(Search.GetParams().PortNumber);
    driver.setBaudRate(TTarvoBaudrate::BaudrateToCode(Search.GetParams().Baudrate));
    driver.setTimeout(1000);
    Check(driver.GetECRStatus());
    const QDate firmware = driver.ECRSoftDate();
    // Example: firmware dated 23.10.2018 is earlier than 24.10.2018, so it is refused and that
    // date appears in the message; 24.10.2018 itself passes.
    if (firmware < MinFirmwareDate())
        throw EDriverError(QStringLiteral("Прошивка ККТ устарела (%1).\r\n Требуется обновить прошивку")
                               .arg(firmware.toString(QStringLiteral("dd.MM.yyyy"))));
}

void TfmSearchDevice::Prev()
{
    Stop();
    // FormShow disabled Next, and TfmSelectPortType's FormShow does not enable it, so it is
    // enabled here before leaving.
    Controller().EnableNext(true);
}

void TfmSearchDevice::Home()
{
    Stop();
    Controller().EnableNext(true);
}

// Closing the wizard asks the search threads to end.
void TfmSearchDevice::CloseEvent() { Stop(); }
