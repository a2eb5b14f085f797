#include "EmuPortLock.h"

#include "EmuConnection.h"
#include "EmuSettings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QMutex>
#include <QStandardPaths>
#include <QThread>

#include <memory>

namespace EmuPortLock {

namespace {

constexpr int kPortUnavailable = -3;
constexpr int kPollMs = 10;

struct THeld
{
    TEmuDriverObject *owner = nullptr;
    std::shared_ptr<QLockFile> file;
};

// The locks this program holds, by port key, and the port each object holds.
struct TRegistry
{
    QMutex mutex;
    QHash<QString, THeld> byPort;
    QHash<TEmuDriverObject *, QString> byOwner;
};

TRegistry &registry()
{
    static TRegistry r;
    return r;
}

QString canonicalHost(const QString &host)
{
    const QString h = host.trimmed().toLower();
    return (h == QLatin1String("localhost") || h == QLatin1String("::1")) ? QStringLiteral("127.0.0.1") : h;
}

// A short hash of the device's memory file; the last one is kept, as every
// command asks for it.
QString deviceId(const QString &path)
{
    thread_local QString lastPath, lastId;
    if (path != lastPath) {
        lastId = QString::fromLatin1(QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Md5).toHex().left(12));
        lastPath = path;
    }
    return lastId;
}

// "<device>-<port>".
QString portKey(TEmuDriverObject &drv)
{
    const QString device = deviceId(drv.device().path());
    const auto p = [&](TarvoMember m) { return drv.GetProperty(m); };
    if (p(TarvoMember::ConnectionType).toInt() == EmuConnectionType::Tcp) {
        const QString host = p(TarvoMember::UseIPAddress).toBool() ? p(TarvoMember::IPAddress).toString()
                                                                   : p(TarvoMember::ComputerName).toString();
        QString safeHost = canonicalHost(host);
        for (QChar &c : safeHost)
            if (!c.isLetterOrNumber() && c != QLatin1Char('.'))
                c = QLatin1Char('_');
        return QStringLiteral("%1-TCP-%2-%3").arg(device, safeHost).arg(p(TarvoMember::TCPPort).toInt());
    }
    return QStringLiteral("%1-COM%2").arg(device).arg(p(TarvoMember::ComNumber).toInt());
}

// The runtime folder is looked up once: it does not change while the program runs.
const QString &lockFolder()
{
    static const QString folder = [] {
        const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        return runtime.isEmpty() || !QDir().mkpath(runtime) ? QDir::tempPath() : runtime;
    }();
    return folder;
}

QString lockPath(const QString &key) { return lockFolder() + QStringLiteral("/TarvoVirtual-%1.lock").arg(key); }

int waitLimitMs(TEmuDriverObject &drv)
{
    return std::clamp(drv.GetProperty(TarvoMember::ConnectionTimeout).toInt(), 0, EmuLongestLinkWaitMs);
}

// Waits until `attempt` succeeds or the limit has passed.
template <typename F> bool waitFor(int limitMs, F attempt)
{
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        if (attempt())
            return true;
        if (timer.elapsed() >= limitMs)
            return false;
        QThread::msleep(kPollMs);
    }
}

// Whether another driver object holds the port: one of this program, or
// another program whose lock file is there and not stale.
bool heldByOther(TEmuDriverObject &drv, const QString &key)
{
    TRegistry &r = registry();
    {
        QMutexLocker lock(&r.mutex);
        const auto it = r.byPort.constFind(key);
        if (it != r.byPort.constEnd())
            return it->owner != &drv;
    }
    const QString path = lockPath(key);
    if (!QFileInfo::exists(path))
        return false;
    QLockFile probe(path);
    probe.setStaleLockTime(0); // only a lock of a program that has ended is stale
    if (!probe.tryLock(0))
        return true;
    probe.unlock();
    return false;
}

void releaseLocked(TRegistry &r, TEmuDriverObject &drv)
{
    const QString key = r.byOwner.take(&drv);
    if (!key.isEmpty())
        r.byPort.remove(key); // the lock file goes with its QLockFile
}

// One attempt to take the port for the object.
bool tryTake(TEmuDriverObject &drv, const QString &key)
{
    TRegistry &r = registry();
    QMutexLocker lock(&r.mutex);
    const auto it = r.byPort.constFind(key);
    if (it != r.byPort.constEnd())
        return it->owner == &drv;
    auto file = std::make_shared<QLockFile>(lockPath(key));
    file->setStaleLockTime(0);
    if (!file->tryLock(0))
        return false;
    releaseLocked(r, drv); // an object holds one port at a time
    r.byPort.insert(key, THeld{&drv, std::move(file)});
    r.byOwner.insert(&drv, key);
    return true;
}

// Over a serial connection only the device's own port exists.
int checkPortExists(TEmuDriverObject &drv)
{
    if (drv.GetProperty(TarvoMember::ConnectionType).toInt() != EmuConnectionType::Local)
        return EmuCode::Ok;
    TEmuDevice &dev = drv.device();
    int devicePort = 0;
    const int code = dev.runCommand(false, [&] {
        devicePort = EmuSettingValue(dev, QLatin1String(EmuSetting::ComNumber)).toInt();
        return EmuCode::Ok;
    });
    if (code != EmuCode::Ok)
        return code;
    return drv.GetProperty(TarvoMember::ComNumber).toInt() == devicePort ? EmuCode::Ok : kPortUnavailable;
}

int lockPort(TEmuDriverObject &drv)
{
    if (const int code = checkPortExists(drv))
        return code;
    const QString key = portKey(drv);
    return waitFor(waitLimitMs(drv), [&] { return tryTake(drv, key); }) ? EmuCode::Ok : EmuCode::PortBusy;
}

int answered(TEmuCall &) { return EmuCode::Ok; }

} // namespace

} // namespace EmuPortLock

using namespace EmuPortLock;

int EmuPortLockGate(TEmuDriverObject &drv, TarvoMember method, const TEmuMethod &entry)
{
    if (method == TarvoMember::LockPort)
        return lockPort(drv);
    if (method == TarvoMember::UnlockPort) {
        EmuPortLockRelease(drv);
        return EmuCode::Ok;
    }
    if (entry.flags & (EmuOffline | EmuNoMemory))
        return EmuCode::Ok;
    const QString key = portKey(drv);
    return waitFor(waitLimitMs(drv), [&] { return !heldByOther(drv, key); }) ? EmuCode::Ok : EmuCode::PortBusy;
}

void EmuPortLockRelease(TEmuDriverObject &drv)
{
    TRegistry &r = registry();
    QMutexLocker lock(&r.mutex);
    releaseLocked(r, drv);
}

void RegisterEmuPortLock(TEmuMethodTable &table)
{
    // The work is done by the gate before the device is taken; the methods
    // themselves only answer.
    table.add(TarvoMember::LockPort, &answered, EmuNoMemory);
    table.add(TarvoMember::UnlockPort, &answered, EmuNoMemory);
}
