#pragma once
// TfmTCPParams ("Параметры подключения по TCP"): the device's address and
// port for a TCP link, a connection check, and the list of devices that
// announce themselves on the network while the page is shown.

#include "untParamPage.h"

class QLabel;
class QLineEdit;
class QPushButton;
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
    void StopListening();

    QLineEdit *edtIP;
    QLineEdit *edtTCPPort;
    QPushButton *btnCheckConnection;
    QLabel *lblInfo;
    QTreeWidget *ListView;
    QWidget *gifProgress;
    TTCPDeviceSearch *FSearch;
};
