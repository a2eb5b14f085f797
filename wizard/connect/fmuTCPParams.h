#pragma once
// TfmTCPParams ("Параметры подключения по TCP"): the device's address and
// port for a TCP link, a connection check, and the list of devices that
// announce themselves on the network while the page is shown. While another
// program holds the announcement port, the page says so (lblUDPInfo) and
// keeps trying to take the port, once a second, as long as it is shown.

#include "untParamPage.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QTreeWidget;
class TTCPDeviceSearch;
class TTCPSearchItem;

class TfmTCPParams : public TParamPage
{
    Q_OBJECT

public:
    explicit TfmTCPParams(QWidget *parent = nullptr);
    ~TfmTCPParams() override;

    void FormShow() override;
    void Next() override;
    void Prev() override;

private:
    void CheckConnection();
    void DeviceFound(const TTCPSearchItem &Item);
    void CopySelectedDevice();
    // Starts the listener; when the port is taken, shows why and retries.
    void StartListening();
    void StopListening();

    QLineEdit *edtIP;
    QLineEdit *edtTCPPort;
    QPushButton *btnCheckConnection;
    QLabel *lblInfo;
    QTreeWidget *ListView;
    QWidget *gifProgress;
    QLabel *lblUDPInfo;
    TTCPDeviceSearch *FSearch;
    QTimer *FListenRetry;
};
