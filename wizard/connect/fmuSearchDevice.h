#pragma once
// TfmSearchDevice ("Поиск устройств"): searches every serial port at once,
// each in its own thread with its own driver object, lists each device as it
// is found and hands the chosen device's port and speed to the shared driver
// object.

#include "SerialPorts.h"
#include "TarvoSearchDevice.h"
#include "untParamPage.h"

#include <memory>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;
class QTimer;

class TfmSearchDevice : public TParamPage
{
    Q_OBJECT

public:
    explicit TfmSearchDevice(QWidget *parent = nullptr);
    // Releases the searches (waits for their threads).
    ~TfmSearchDevice() override;

    void FormShow() override;
    void Next() override;
    void Prev() override;
    void Home() override;
    void CloseEvent() override;

    // Starts a new search of all ports (the previous searches are released).
    // A driver object that cannot be made raises EDriverError; the searches
    // started before it go on and are shown.
    void Start();
    // Asks every search to end; the timer shows the end when they have.
    void Stop();

    // Firmware older than this is refused.
    static QDate MinFirmwareDate() { return QDate(2018, 10, 24); }

private:
    void UpdateView();
    void UpdateNext();
    ISearchDevice *SearchOfPort(int PortNumber) const;
    // Hands the found device's port and speed to the shared driver and
    // checks that it answers with firmware recent enough.
    void ConnectFoundDevice(const ISearchDevice &Search);

    QLabel *lblStatus;
    QLabel *lblNext;
    QWidget *gifProgress;
    QListWidget *lvDevices;
    QPushButton *btnStop;
    QPushButton *btnStart;
    QTimer *Timer;

    TSerialPorts FPorts;
    std::vector<std::shared_ptr<ISearchDevice>> FSearchDevices;
};
