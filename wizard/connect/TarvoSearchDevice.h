#pragma once
// The search for a cash register on one serial port: ISearchDevice and its
// implementation over the driver, TTarvoSearchDevice.
//
// Each search object owns a driver object and a thread. Search tries the
// port at a fixed sequence of speeds in that thread; the page polls
// GetState from its timer. All state the thread writes is guarded, so every
// read returns a consistent copy.

#include "TarvoDevice.h"

#include <QList>
#include <QMutex>
#include <QString>

#include <atomic>
#include <memory>

class TNotifyThread;

struct TSearchParamsRec
{
    int PortNumber = 0; // COM number
    int Baudrate = 0;   // bits per second (the speed found)
    int Timeout = 0;    // milliseconds
};

struct TSearchState
{
    bool Finished = false;
    bool Succeded = false;
    QString Text;       // shown to the user
    int DeviceID = 0;   // the device's model number (UModel)
    bool Added = false; // the page has listed this result
};

class ISearchDevice
{
public:
    virtual ~ISearchDevice() = default;
    virtual void Search() = 0;
    virtual void Stop() = 0;
    virtual void Added() = 0;
    virtual QString GetName() const = 0;
    virtual QString GetSerial() const = 0;
    virtual TSearchState GetState() const = 0;
    virtual TSearchParamsRec GetParams() const = 0;
    virtual void SetParams(const TSearchParamsRec &Params) = 0;
    virtual QList<int> GetBaudrates() const = 0;
};

class TTarvoSearchDevice : public ISearchDevice
{
public:
    // Creates the object's own driver object (throws EDriverError when the
    // driver cannot be created).
    TTarvoSearchDevice();
    // Wraps a given driver component (tests).
    explicit TTarvoSearchDevice(std::shared_ptr<ITarvo51> Component);
    // Stops the search, waits for the thread, disconnects the driver.
    ~TTarvoSearchDevice() override;

    // Starts searching in a new thread (a previous thread is waited for).
    void Search() override;
    // Asks the search to end: the running speed attempt finishes first, the
    // remaining ones are skipped.
    void Stop() override;
    void Added() override;
    QString GetName() const override;
    QString GetSerial() const override;
    TSearchState GetState() const override;
    TSearchParamsRec GetParams() const override;
    void SetParams(const TSearchParamsRec &Params) override;
    QList<int> GetBaudrates() const override { return FBaudrates; }

private:
    void Init();
    void Execute();
    // One attempt at speed B; throws on failure.
    void TryBaudrate(int B);
    void SetText(const QString &Text);

    QList<int> FBaudrates;
    TTarvoDevice FDevice;
    TSearchParamsRec FParams;
    TSearchState FState;
    std::unique_ptr<TNotifyThread> FThread;
    std::atomic_bool FCancel{false};
    QString Name;
    QString Serial;
    mutable QMutex FLock; // guards FParams, FState, Name and Serial
};
