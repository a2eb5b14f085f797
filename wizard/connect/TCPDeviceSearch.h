#pragma once
// TTCPDeviceSearch: collects the cash registers that announce themselves by
// UDP. It listens on the announcement port (16327, AnnouncementPort) of
// every local address, IPv4 and IPv6 (it sends nothing), reads each
// datagram as "SN=<serial>;IP=<address>; port=<port>" and keeps one item
// per serial number, at most TTCPSearchItems::MaxCount of them; the
// found-handler is called on the GUI thread for every new item.

#include "driver/TarvoAnnounce.h"

#include <QObject>
#include <QString>

#include <QHash>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

class QUdpSocket;
class TTCPSearchItems;

// What one announcement says.
struct TAnnouncement
{
    QString Serial;
    QString IP;
    int Port = 0;
};

class TTCPSearchItem
{
public:
    TTCPSearchItem(TTCPSearchItems *Owner, const QString &Serial, const QString &IP, int Port)
        : FOwner(Owner), FSerial(Serial), FPort(Port), FIP(IP)
    {}
    TTCPSearchItems *Owner() const { return FOwner; }
    const QString &Serial() const { return FSerial; }
    int Port() const { return FPort; }
    const QString &IP() const { return FIP; }

private:
    TTCPSearchItems *FOwner;
    QString FSerial;
    int FPort;
    QString FIP;
};

// The devices found, oldest first, at most MaxCount: a network (or a flood
// of forged announcements) with more devices keeps the latest ones. The
// items are found by serial number through a hash, in constant time.
class TTCPSearchItems
{
public:
    // Far more cash registers than one network segment holds, and a list
    // still quick to look through on screen.
    static constexpr int MaxCount = 1000;

    // A new item owned by the list; the serial must not be listed yet. When
    // the list is full, the oldest item is destroyed first.
    TTCPSearchItem *Add(const QString &Serial, const QString &IP, int Port);
    // The item with exactly this serial, or nullptr.
    TTCPSearchItem *FindBySerial(const QString &Serial) const { return FBySerial.value(Serial); }
    void Clear();
    int Count() const { return int(FList.size()); }
    // Index 0 is the oldest item.
    TTCPSearchItem *Item(int Index) const { return FList.at(size_t(Index)).get(); }

private:
    std::deque<std::unique_ptr<TTCPSearchItem>> FList;
    QHash<QString, TTCPSearchItem *> FBySerial;
};

class TTCPDeviceSearch : public QObject
{
    Q_OBJECT

public:
    using TOnFoundProc = std::function<void(const TTCPSearchItem &Item)>;
    // The port devices announce themselves to, and the environment variable
    // that moves devices and listener to another one (TarvoAnnounce.h).
    static constexpr quint16 AnnouncePort = TarvoDefaultAnnouncePort;
    static constexpr const char *AnnouncePortVariable = TarvoAnnouncePortVariable;
    // The port to listen on: the variable's port, otherwise AnnouncePort.
    static quint16 AnnouncementPort() { return TarvoAnnouncePort(); }

    // The listener is created inactive; Port 0 picks a free port (tests).
    explicit TTCPDeviceSearch(TOnFoundProc OnFound, quint16 Port = AnnouncementPort(), QObject *Parent = nullptr);
    ~TTCPDeviceSearch() override;

    // Activates the listener; false (and inactive) when the port cannot be
    // bound, for example while another program holds it.
    bool Start();
    // Deactivates the listener and destroys all items.
    void Stop();
    bool Active() const;
    // The port listened on while active.
    quint16 LocalPort() const;
    // The port the listener was made for (0: any free port).
    quint16 Port() const { return FPort; }
    const TTCPSearchItems &Items() const { return FItems; }

    // The announcement parse, a pure function. Each byte of the datagram is
    // one character (Latin-1). Only the documented form is accepted:
    //   SN=<serial>;IP=<address>; port=<port>
    // with a serial that is not blank, an IPv4 address in dotted decimal
    // (four numbers 0 to 255 without leading zeros) or an IPv6 address, and a
    // port of 1 to 65535 in decimal digits, which may have blanks around it
    // (a line end after it, say). Anything else gives nothing.
    static std::optional<TAnnouncement> ParseAnnouncement(const QByteArray &Datagram);

    // One datagram's content as if it had arrived (the socket's reader
    // calls it; benchmarks call it directly).
    void TakeDatagram(const QByteArray &Datagram);

private:
    void ReadDatagrams();

    QUdpSocket *FServer;
    quint16 FPort;
    TTCPSearchItems FItems;
    TOnFoundProc FOnFound;
};
