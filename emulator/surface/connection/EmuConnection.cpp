#include "EmuConnection.h"

#include "EmuService.h"
#include "EmuSettings.h"
#include "EmuStatus.h"
#include "EmuUi.h"

namespace {

// The host a name stands for: "localhost" is the loopback address, as are
// its IPv4 and IPv6 forms; other names stand for themselves.
QString canonicalHost(const QString &host)
{
    const QString h = host.trimmed().toLower();
    if (h == QLatin1String("localhost") || h == QLatin1String("::1"))
        return QStringLiteral("127.0.0.1");
    return h;
}

bool sameHost(const QString &given, const QString &device) { return canonicalHost(given) == canonicalHost(device); }

bool deviceAnswers(const TEmuCall &call)
{
    switch (call.i(TarvoMember::ConnectionType)) {
    case EmuConnectionType::Local:
        return call.i(TarvoMember::ComNumber) == call.setting(QLatin1String(EmuSetting::ComNumber)).toInt() &&
               call.i(TarvoMember::BaudRate) == call.setting(QLatin1String(EmuSetting::BaudRate)).toInt();
    case EmuConnectionType::Tcp: {
        // The driver dials IPAddress or, when told not to use it, the host
        // named by ComputerName.
        const QString host =
            call.b(TarvoMember::UseIPAddress) ? call.s(TarvoMember::IPAddress) : call.s(TarvoMember::ComputerName);
        return sameHost(host, call.setting(QLatin1String(EmuSetting::TcpHost)).toString()) &&
               call.i(TarvoMember::TCPPort) == call.setting(QLatin1String(EmuSetting::TcpPort)).toInt();
    }
    default:
        return false;
    }
}

int connectLink(TEmuCall &call)
{
    if (call.drv.isConnected())
        EmuCloseLink(call.drv);
    const int code = EmuOpenLink(call);
    if (code == EmuCode::Ok && EmuUi().connected)
        EmuUi().connected(call.dev.store().path());
    return code;
}

int disconnectLink(TEmuCall &call)
{
    EmuCloseLink(call.drv);
    return EmuCode::Ok;
}

} // namespace

int EmuOpenLink(TEmuCall &call)
{
    if (!deviceAnswers(call) || EmuService::Restarting(call.dev)) {
        // Nobody answers: the driver waits for its timeout, then gives up.
        // The dispatcher does the waiting once it has let go of the device,
        // so other driver objects and programs are not held up meanwhile.
        const bool tcp = call.i(TarvoMember::ConnectionType) == EmuConnectionType::Tcp;
        call.unansweredWaitMs =
            std::clamp(call.i(tcp ? TarvoMember::TCPConnectionTimeout : TarvoMember::Timeout), 0, EmuLongestLinkWaitMs);
        call.set(TarvoMember::Connected, false);
        return EmuCode::NoLink;
    }
    call.drv.setConnected(true);
    call.set(TarvoMember::Connected, true);
    EmuPublishDeviceMetrics(call); // the driver asks the device who it is
    return EmuCode::Ok;
}

void EmuCloseLink(TEmuDriverObject &drv)
{
    drv.setConnected(false);
    drv.storeProperty(TarvoMember::Connected, false);
}

void RegisterEmuConnection(TEmuMethodTable &table)
{
    table.add(TarvoMember::Connect, &connectLink, EmuReadOnly | EmuOffline, 0xFC);
    table.add(TarvoMember::Disconnect, &disconnectLink, EmuNoMemory);
}
