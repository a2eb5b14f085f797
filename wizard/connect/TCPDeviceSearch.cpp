#include "TCPDeviceSearch.h"

#include <QNetworkDatagram>
#include <QUdpSocket>

namespace {

// The value of key in S: from the character after the key and its one
// separator character up to the first ';' (or the end). The key must be
// present.
QString valueAfter(const QString &S, int keyPos, int keyLength)
{
    const QString rest = S.mid(keyPos + keyLength + 1);
    const int end = rest.indexOf(QLatin1Char(';'));
    return end < 0 ? rest : rest.left(end);
}

// S without everything up to and including its first ';' (unchanged when
// there is none).
QString afterFirstSemicolon(const QString &S)
{
    return S.mid(S.indexOf(QLatin1Char(';')) + 1);
}

} // namespace

TTCPSearchItem *TTCPSearchItems::Add(const QString &Serial, const QString &IP, int Port)
{
    if (FList.size() >= size_t(MaxCount)) {
        FBySerial.remove(FList.front()->Serial());
        FList.pop_front();
    }
    FList.push_back(std::make_unique<TTCPSearchItem>(this, Serial, IP, Port));
    TTCPSearchItem *item = FList.back().get();
    FBySerial.insert(Serial, item);
    return item;
}

void TTCPSearchItems::Clear()
{
    FBySerial.clear();
    FList.clear();
}

quint16 TTCPDeviceSearch::AnnouncementPort()
{
    const QByteArray value = qgetenv(AnnouncePortVariable);
    bool digits = !value.isEmpty() && value.size() <= 5;
    for (const char c : value)
        digits = digits && c >= '0' && c <= '9';
    const int port = digits ? value.toInt() : 0;
    return port >= 1 && port <= 65535 ? quint16(port) : AnnouncePort;
}

TTCPDeviceSearch::TTCPDeviceSearch(TOnFoundProc OnFound, quint16 Port, QObject *Parent)
    : QObject(Parent), FServer(new QUdpSocket(this)), FPort(Port), FOnFound(std::move(OnFound))
{
    connect(FServer, &QUdpSocket::readyRead, this, &TTCPDeviceSearch::ReadDatagrams);
}

TTCPDeviceSearch::~TTCPDeviceSearch() { Stop(); }

bool TTCPDeviceSearch::Start()
{
    if (Active())
        return true;
    // Every local address of both families (one dual-stack socket): devices
    // announce themselves by broadcast or to the computer's address on any
    // of its networks, and only a socket bound to the wildcard address gets
    // broadcasts. A system without IPv6 gets the IPv4 wildcard. Not shared:
    // a second listener would take datagrams away from this one.
    if (FServer->bind(QHostAddress(QHostAddress::Any), FPort, QAbstractSocket::DontShareAddress))
        return true;
    if (FServer->error() == QAbstractSocket::AddressInUseError)
        return false;
    return FServer->bind(QHostAddress(QHostAddress::AnyIPv4), FPort, QAbstractSocket::DontShareAddress);
}

void TTCPDeviceSearch::Stop()
{
    FServer->close();
    FItems.Clear();
}

bool TTCPDeviceSearch::Active() const { return FServer->state() == QAbstractSocket::BoundState; }

quint16 TTCPDeviceSearch::LocalPort() const { return Active() ? FServer->localPort() : 0; }

void TTCPDeviceSearch::ReadDatagrams()
{
    // A bounded batch per call keeps the window responsive under a flood of
    // datagrams; the socket reports the rest on the next round of the event
    // loop.
    constexpr int kBatch = 64;
    for (int n = 0; n < kBatch && FServer->hasPendingDatagrams(); ++n) {
        const QNetworkDatagram datagram = FServer->receiveDatagram();
        if (!datagram.isValid())
            break;
        TakeDatagram(datagram.data());
    }
}

void TTCPDeviceSearch::TakeDatagram(const QByteArray &Datagram)
{
    QString serial, ip;
    int port = 0;
    if (!ParseAnnouncement(Datagram, &serial, &ip, &port) || FItems.FindBySerial(serial))
        return;
    const TTCPSearchItem *item = FItems.Add(serial, ip, port);
    if (FOnFound)
        FOnFound(*item);
}

bool TTCPDeviceSearch::ParseAnnouncement(const QByteArray &Datagram, QString *Serial, QString *IP, int *Port)
{
    // Every byte is one character.
    QString S = QString::fromLatin1(Datagram);
    const QLatin1String sn("SN"), ipKey("IP"), portKey("port");
    if (!S.contains(sn) || !S.contains(ipKey) || !S.contains(portKey))
        return false;

    const QString serial = valueAfter(S, S.indexOf(sn), sn.size());
    S = afterFirstSemicolon(S);

    // The keys are read in order; one that is left only before the part
    // already consumed is missing.
    const int ipPos = S.indexOf(ipKey);
    if (ipPos < 0)
        return false;
    const QString ip = valueAfter(S, ipPos, ipKey.size());
    S = afterFirstSemicolon(S).mid(1);

    const int portPos = S.indexOf(portKey);
    if (portPos < 0)
        return false;
    bool ok = false;
    const int port = S.mid(portPos + portKey.size() + 1).trimmed().toInt(&ok, 10);
    if (!ok)
        return false;

    *Serial = serial;
    *IP = ip;
    *Port = port;
    return true;
}
