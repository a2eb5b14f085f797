#pragma once
// TfmConnection ("Связь"): the driver's port parameters, connecting and
// disconnecting, the device's own exchange parameters per interface and the
// driver's waits.

#include "untPages.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class TDriver;

class TfmConnection : public TPage
{
    Q_OBJECT

public:
    explicit TfmConnection(QWidget *parent = nullptr);

    void Initialize() override;
    // Shows whether the driver is connected.
    void UpdatePage() override;

    // Interface codes written to PortNumber.
    static constexpr int TcpSocketInterface = 128;

protected:
    // Each time the page becomes visible it mirrors the driver's connection
    // properties into its fields (when the driver object exists).
    void showEvent(QShowEvent *event) override;

private:
    void ReadDriverParams();
    void UpdateTCPControls();
    int InterfaceCode() const;
    // A command: writes, one method, then UpdatePage whatever the result.
    void RunWait(const std::function<int(TDriver &)> &method);

    void btnConnectClick();
    void btnDisconnectClick();
    void btnGetExchangeParamClick();
    void btnSetExchangeParamClick();
    void btnWaitConnectionClick();
    void btnWaitForPrintingClick();
    void btnWaitForCheckCloseClick();
    void chkConnectedClick();

    QComboBox *cbCOMNumber;
    QComboBox *cbBaudRate;
    QSpinBox *seTimeout;
    QComboBox *cbPortNumber;
    QSpinBox *seTCPPortCode;
    QLabel *lblTCPPortCode;
    QLineEdit *edtTCPPortReal;
    QLabel *lblTCPPortReal;
    QSpinBox *seConnectionTimeout;
    QCheckBox *chkConnected;
};
