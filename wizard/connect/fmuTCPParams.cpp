/*
 * The TCP connection page. The address and port fields start from the shared driver's values and
 * can also be filled by choosing a row in the list of devices that TTCPDeviceSearch hears on the
 * network. CheckConnection sets the driver to the TCP link with those values, asks for the device
 * status and serial number, and enables Next only when the device answers. The listener runs from
 * FormShow until Next or Prev.
 */
#include "fmuTCPParams.h"

#include "DisconnectGuard.h"
#include "TCPDeviceSearch.h"
#include "WizardControls.h"
#include "common/ErrorReport.h"
#include "common/FormControls.h"
#include "common/Gettext.h"
#include "common/untUtil.h"
#include "untController.h"
#include "untWizardDriver.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QTreeWidget>

using namespace FormControls;

namespace {

// The driver's TCP link.
constexpr int kTcpConnection = 6;

// Column indices of ListView; the IP and port columns also hold the device's values under
// Qt::UserRole.
enum TColumn { ColSerial, ColIP, ColPort };

// How often the page tries to take an announcement port that another
// program holds.
constexpr int kListenRetryMs = 1000;

} // namespace

TfmTCPParams::TfmTCPParams(QWidget *parent) : TParamPage(parent)
{
    setObjectName(QStringLiteral("fmTCPParams"));
    setWindowTitle(QStringLiteral("Параметры подключения по TCP"));

    edtIP = NewEdit(this, "edtIP");
    // One octet from 0 to 255: 250–255, 200–249, or one to three digits up to 199.
    const QString octet = QStringLiteral("(25[0-5]|2[0-4][0-9]|1?[0-9]?[0-9])");
    edtIP->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("(%1(\\.%1){0,3})?").arg(octet)), edtIP));
    edtIP->setMaximumWidth(200);
    edtTCPPort = NewEdit(this, "edtTCPPort");
    edtTCPPort->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), edtTCPPort));
    edtTCPPort->setMaximumWidth(200);
    btnCheckConnection = NewButton(this, "btnCheckConnection", QStringLiteral("Проверить связь c ККТ"));
    lblInfo = NewLabel(this, "lblInfo", QString());
    lblInfo->setWordWrap(true);
    // Room for two lines from the start, so the two-line success message does not shift the rows
    // below.
    lblInfo->setMinimumHeight(lblInfo->fontMetrics().lineSpacing() * 2);

    ListView = NewControl<QTreeWidget>(this, "ListView");
    ListView->setColumnCount(3);
    ListView->setHeaderLabels({QStringLiteral("Зав.Номер"), QStringLiteral("IP адрес"), QStringLiteral("Порт")});
    ListView->setRootIsDecorated(false);
    ListView->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView->header()->setSectionResizeMode(ColSerial, QHeaderView::Stretch);
    // The serial column takes the spare width, while the IP and port columns keep 140 and 70
    // pixels.
    ListView->header()->setStretchLastSection(false);
    ListView->setColumnWidth(ColIP, 140);
    ListView->setColumnWidth(ColPort, 70);
    gifProgress = NewBusyIndicator(this, "gifProgress");
    lblUDPInfo = NewLabel(this, "lblUDPInfo", QString());
    lblUDPInfo->setWordWrap(true);
    lblUDPInfo->setMinimumHeight(lblUDPInfo->fontMetrics().lineSpacing() * 2);
    lblUDPInfo->hide();

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(20, 16, 20, 12);
    grid->setVerticalSpacing(8);
    AddRow(grid, 0, "lblIP", QStringLiteral("IP адрес:"), edtIP);
    AddRow(grid, 1, "lblTCPPort", QStringLiteral("Порт:"), edtTCPPort);
    grid->addWidget(btnCheckConnection, 2, 1, Qt::AlignLeft);
    grid->addWidget(lblInfo, 3, 0, 1, 3);
    grid->addWidget(NewLabel(this, "lblDevices", QStringLiteral("Устройства в сети (поиск по UDP) :"), ListView), 4, 0,
                    1, 2);
    grid->addWidget(gifProgress, 4, 2, Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(lblUDPInfo, 5, 0, 1, 3);
    grid->addWidget(ListView, 6, 0, 1, 3);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(6, 1);
    resize(560, 380);

    // The listener is a child of the page and calls DeviceFound for each device it reports.
    FSearch = new TTCPDeviceSearch([this](const TTCPSearchItem &item) { DeviceFound(item); },
                                   TTCPDeviceSearch::AnnouncementPort(), this);
    FListenRetry = new QTimer(this);
    FListenRetry->setObjectName(QStringLiteral("FListenRetry"));
    FListenRetry->setInterval(kListenRetryMs);
    connect(FListenRetry, &QTimer::timeout, this, [this] {
        if (isVisible())
            StartListening();
        else
            FListenRetry->stop(); // the page was left (Home): try again when it is shown
    });

    connect(btnCheckConnection, &QPushButton::clicked, this, [this] { Guarded([this] { CheckConnection(); }); });
    connect(ListView, &QTreeWidget::itemClicked, this, &TfmTCPParams::CopySelectedDevice);
    // Both signals copy the row: clicking a row that is already selected changes no selection, yet
    // still puts its address back after the fields were edited.
    connect(ListView, &QTreeWidget::itemSelectionChanged, this, &TfmTCPParams::CopySelectedDevice);
}

TfmTCPParams::~TfmTCPParams() { FSearch->Stop(); }

void TfmTCPParams::FormShow()
{
    Controller().EnableNext(false);
    TTarvo &driver = Driver();
    edtIP->setText(driver.ComputerName());
    edtTCPPort->setText(QString::number(driver.TCPPort()));
    edtIP->setFocus();
    ListView->clear();
    driver.Disconnect();
    // Listening starts afresh, so devices known from an earlier visit (left
    // through Home, which does not stop the listener) are listed again.
    FSearch->Stop();
    StartListening();
}

void TfmTCPParams::StartListening()
{
    // Start reports whether the port could be taken; the busy indicator and the notice always show
    // opposite states.
    const bool listening = FSearch->Start();
    gifProgress->setVisible(listening);
    lblUDPInfo->setVisible(!listening);
    if (listening) {
        FListenRetry->stop();
        return;
    }
    lblUDPInfo->setText(
        _("Порт UDP %1 занят другой программой: устройства в сети появятся в списке, когда он освободится")
            .arg(FSearch->Port()));
    // Starting the timer while it runs restarts its one-second interval.
    FListenRetry->start();
}

void TfmTCPParams::DeviceFound(const TTCPSearchItem &Item)
{
    auto *row = new QTreeWidgetItem(ListView, {Item.Serial(), Item.IP(), QString::number(Item.Port())});
    // The row keeps its own copy of the device: the listener's items go
    // when it stops.
    row->setData(ColIP, Qt::UserRole, Item.IP());
    // The fields are filled from these roles, not from the shown text.
    row->setData(ColPort, Qt::UserRole, Item.Port());
    // The rows follow the listener's items, which keep the latest devices.
    while (ListView->topLevelItemCount() > TTCPSearchItems::MaxCount)
        delete ListView->takeTopLevelItem(0);
}

void TfmTCPParams::CopySelectedDevice()
{
    const QList<QTreeWidgetItem *> selected = ListView->selectedItems();
    // A cleared selection leaves the fields as they are.
    if (selected.isEmpty())
        return;
    edtIP->setText(selected.first()->data(ColIP, Qt::UserRole).toString());
    edtTCPPort->setText(QString::number(selected.first()->data(ColPort, Qt::UserRole).toInt()));
}

void TfmTCPParams::CheckConnection()
{
    TDisconnectGuard disconnect;
    TTarvo &driver = Driver();
    driver.setConnectionType(kTcpConnection);
    driver.setProtocolType(0);
    driver.setComputerName(edtIP->text());
    driver.setUseIPAddress(false);
    driver.setTCPPort(StrToInt(edtTCPPort->text()));
    driver.setTCPConnectionTimeout(2000);
    // Any nonzero status counts as no link and disables Next, so a device that passed an earlier
    // check is no longer accepted.
    if (driver.GetECRStatus() != 0) {
        lblInfo->setText(QStringLiteral("Нет связи с устройством"));
        Controller().EnableNext(false);
        return;
    }
    Check(driver.ReadSerialNumber());
    // Name and serial are trimmed of surrounding spaces before they are shown and kept for later
    // pages.
    const QString name = driver.UDescription().trimmed();
    const QString serial = driver.SerialNumber().trimmed();
    lblInfo->setText(
        LabelText(QStringLiteral("Найдено устройство %1, Зав. номер: %2\r\nДля продолжения нажмите \"Далее\"")
                      .arg(name, serial)));
    Controller().KKTName = name;
    Controller().KKTSN = serial;
    Controller().EnableNext(true);
}

void TfmTCPParams::StopListening()
{
    FListenRetry->stop();
    FSearch->Stop();
    gifProgress->hide();
    // The busy indicator and the port-taken notice are both hidden along with the listener.
    lblUDPInfo->hide();
}

void TfmTCPParams::Next()
{
    // The driver is disconnected before moving on; the listener stops after the next page is
    // chosen.
    Driver().Disconnect();
    Controller().SetNextPageWorkType();
    StopListening();
}

void TfmTCPParams::Prev()
{
    Driver().Disconnect();
    StopListening();
    // FormShow disabled Next; it is enabled here for the previous page, whose FormShow does not
    // enable it.
    Controller().EnableNext(true);
}
