/*
 * Searches one serial port for a cash register on a background thread, trying a list of speeds in
 * turn with a driver object of its own. Search starts the thread, which runs Execute over the
 * speeds, while Stop only sets a flag that is checked before each attempt. The thread writes the
 * state, name, serial and params under FLock, and the getters copy them out under the same lock. A
 * caller therefore polls GetState until Finished is set.
 */
#include "TarvoSearchDevice.h"

#include "TarvoBaudrate.h"
#include "common/NotifyThread.h"
#include "driver/TarvoError.h"

namespace {

// The speeds tried, most likely first; 2400 is not tried.
const QList<int> kBaudrates = {115200, 4800, 230400, 460800, 921600, 57600, 19200, 9600, 38400};

// Raised before a speed attempt once the search was asked to stop.
class ESearchCancelled : public EDriverError
{
public:
    ESearchCancelled() : EDriverError(QStringLiteral("Поиск отменен")) {}
};

// Unlocks the port on every way out of the locked section.
class TPortLock
{
public:
    // The lock is taken in the constructor, so a failing LockPort throws before the object exists,
    // and no unlock runs for a lock that was never held.
    explicit TPortLock(TTarvoDevice &Device) : FDevice(Device) { FDevice.Check(FDevice.LockPort()); }
    ~TPortLock() { FDevice.UnlockPort(); }

private:
    TTarvoDevice &FDevice;
};

} // namespace

TTarvoSearchDevice::TTarvoSearchDevice() { Init(); }

TTarvoSearchDevice::TTarvoSearchDevice(std::shared_ptr<ITarvo51> Component) : FDevice(std::move(Component)) { Init(); }

void TTarvoSearchDevice::Init()
{
    FDevice.setOFDExchangeSuspended(true);
    FBaudrates = kBaudrates;
    FParams.Timeout = 600;
}

TTarvoSearchDevice::~TTarvoSearchDevice()
{
    FCancel = true;
    FThread.reset(); // waits for the thread
    // Disconnect comes after the join, so the thread is never left using a disconnected driver in
    // the middle of an attempt.
    FDevice.Disconnect();
}

void TTarvoSearchDevice::SetParams(const TSearchParamsRec &Params)
{
    {
        QMutexLocker lock(&FLock);
        FParams = Params;
    }
    // The driver is disconnected first, so the new port and timeout take effect on the next
    // connection.
    FDevice.Disconnect();
    FDevice.setPortNumber(Params.PortNumber);
    FDevice.setTimeout(Params.Timeout);
    FDevice.setConnectionType(0);
    FDevice.setProtocolType(0);
}

void TTarvoSearchDevice::Search()
{
    // Resetting the thread joins any earlier run before its state is overwritten.
    FThread.reset();
    // The state and the stop flag are reset before the thread starts, so a
    // Stop right after Search is not lost and no stale result is read.
    FCancel = false;
    {
        QMutexLocker lock(&FLock);
        FState = TSearchState();
    }
    // The lambda captures this. The destructor joins the thread before the members go.
    FThread = std::make_unique<TNotifyThread>([this](TNotifyThread *) { Execute(); });
    FThread->start();
}

void TTarvoSearchDevice::Stop() { FCancel = true; }

void TTarvoSearchDevice::Added()
{
    QMutexLocker lock(&FLock);
    FState.Added = true;
}

QString TTarvoSearchDevice::GetName() const
{
    QMutexLocker lock(&FLock);
    return Name;
}

QString TTarvoSearchDevice::GetSerial() const
{
    QMutexLocker lock(&FLock);
    return Serial;
}

TSearchState TTarvoSearchDevice::GetState() const
{
    QMutexLocker lock(&FLock);
    return FState;
}

TSearchParamsRec TTarvoSearchDevice::GetParams() const
{
    QMutexLocker lock(&FLock);
    return FParams;
}

void TTarvoSearchDevice::SetText(const QString &Text)
{
    QMutexLocker lock(&FLock);
    FState.Text = Text;
}

void TTarvoSearchDevice::Execute()
{
    for (int i = 0; i < FBaudrates.size(); ++i) {
        const int B = FBaudrates.at(i);
        try {
            TryBaudrate(B);
            return;
        } catch (const std::exception &e) {
            FDevice.Disconnect();
            // A failure on any speed but the last just moves on to the next speed, and only the
            // last failure sets the final state. After a Stop, every remaining attempt throws a
            // cancel, so the last one reports the cancel message.
            if (i + 1 < FBaudrates.size())
                continue;
            const auto *cancelled = dynamic_cast<const ESearchCancelled *>(&e);
            QMutexLocker lock(&FLock);
            FState.Finished = true;
            FState.Succeded = false;
            FState.Text = cancelled ? cancelled->message() : QStringLiteral("Не найдено");
        }
    }
}

void TTarvoSearchDevice::TryBaudrate(int B)
{
    if (FCancel)
        throw ESearchCancelled();
    // The text is set under its own lock, so the page can show each speed while it is being tried.
    SetText(QStringLiteral("Поиск: %1").arg(B));
    const int port = GetParams().PortNumber;
    FDevice.Disconnect();
    FDevice.setConnectionType(0);
    FDevice.setProtocolType(0);
    FDevice.setComNumber(port);
    FDevice.setTimeout(1000);
    FDevice.setSearchTimeout(600);
    FDevice.setMaxCommandSendCount(1);
    FDevice.setMaxAnswerReadCount(1);
    FDevice.setBaudRate(TTarvoBaudrate::BaudrateToCode(B));

    int code = 0;
    QString description, serialText;
    {
        TPortLock lock(FDevice);
        code = FDevice.GetDeviceMetrics();
        // Only negative codes are errors. A positive code still counts as found and is added to
        // the text.
        if (code < 0)
            FDevice.Check(code);
        description = FDevice.ResultCodeDescription();
        {
            QMutexLocker stateLock(&FLock);
            FState.DeviceID = FDevice.UModel();
        }
        // When the serial number cannot be read, the error description is shown in its place.
        serialText = FDevice.ReadSerialNumber() == 0 ? FDevice.SerialNumber() : FDevice.ResultCodeDescription();
    }

    const QString name = FDevice.UDescription().trimmed();
    QString text = QStringLiteral("%1, COM%2, %3, ЗН: %4")
                       .arg(name, QString::number(FDevice.PortNumber()), QString::number(B), serialText);
    // For example, code 3 adds ": 3, <description>" to the text, and the search still succeeds.
    if (code > 0)
        text += QStringLiteral(": %1, %2").arg(QString::number(code), description);
    {
        QMutexLocker lock(&FLock);
        Name = name;
        Serial = serialText.trimmed();
        // The speed that answered is kept, so the caller can read it through GetParams.
        FParams.Baudrate = B;
        FState.Text = text;
        FState.Succeded = true;
        FState.Finished = true;
    }
    FDevice.Disconnect();
}
