/*
 * Emulates the link between a driver object and the virtual device. Connect answers only when the
 * driver's connection properties match the emulator's settings; otherwise it waits out the
 * driver's Timeout and reports no link.
 */
#include "EmuConnection.h"

#include "EmuSettings.h"
#include "EmuTapeWindow.h"
#include "VirtualTarvo.h"

#include <QThread>

namespace {

bool deviceAnswers(const TEmuCall &call)
{
    // The driver's properties are compared with the emulator's settings. A serial link needs both
    // COM number and baud rate to match. TCP needs the trimmed IPAddress text to equal the host
    // setting exactly, and the port to match. Any other connection type never answers.
    switch (call.i(TarvoMember::ConnectionType)) {
    case EmuConnectionType::Local:
        return call.i(TarvoMember::ComNumber) == call.setting(QLatin1String(EmuSetting::ComNumber)).toInt()
            && call.i(TarvoMember::BaudRate) == call.setting(QLatin1String(EmuSetting::BaudRate)).toInt();
    case EmuConnectionType::Tcp:
        return call.s(TarvoMember::IPAddress).trimmed() == call.setting(QLatin1String(EmuSetting::TcpHost)).toString()
            && call.i(TarvoMember::TCPPort) == call.setting(QLatin1String(EmuSetting::TcpPort)).toInt();
    default:
        return false;
    }
}

int connectLink(TEmuCall &call)
{
    // An open link is closed first, so Connect on a connected device starts over.
    if (call.drv.isConnected())
        EmuCloseLink(call.drv);
    const int code = EmuOpenLink(call);
    // The tape window is opened, for the device's store path, only after a successful open.
    if (code == EmuCode::Ok)
        EmuOpenTapeWindowOnConnect(call.dev.store().path());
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
    if (!deviceAnswers(call)) {
        // Nobody answers: the driver waits for its timeout, then gives up.
        const int timeout = std::clamp(call.i(TarvoMember::Timeout), 0, 60000);
        if (timeout > 0)
            QThread::msleep(ulong(timeout));
        call.set(TarvoMember::Connected, false);
        return EmuCode::NoLink;
    }
    call.drv.setConnected(true);
    call.set(TarvoMember::Connected, true);
    return EmuCode::Ok;
}

void EmuCloseLink(TVirtualTarvo &drv)
{
    // Both the device's own flag and the driver's Connected property are cleared, so they agree.
    drv.setConnected(false);
    drv.SetProperty(TarvoMember::Connected, false);
}

void RegisterEmuConnection(TEmuMethodTable &table)
{
    table.add(TarvoMember::Connect, &connectLink, EmuReadOnly | EmuOffline, 0xFC);
    table.add(TarvoMember::Disconnect, &disconnectLink, EmuNoMemory);
}
