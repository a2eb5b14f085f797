#include "TCPDeviceSearch.h"

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QRegularExpression>
#include <QUdpSocket>

namespace {

// An address as a device announces it: IPv4 in dotted decimal, or IPv6.
bool IsAddress(const QString &Text)
{
    static const QRegularExpression ipv4(QStringLiteral(
        "^(25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])(\\.(25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])){3}\\z"));
    if (Text.contains(QLatin1Char('.')) && !Text.contains(QLatin1Char(':')))
        return ipv4.match(Text).hasMatch();
    QHostAddress address;
    return Text.contains(QLatin1Char(':')) && address.setAddress(Text) &&
           address.protocol() == QAbstractSocket::IPv6Protocol;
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
    const std::optional<TAnnouncement> announcement = ParseAnnouncement(Datagram);
    if (!announcement || FItems.FindBySerial(announcement->Serial))
        return;
    const TTCPSearchItem *item = FItems.Add(announcement->Serial, announcement->IP, announcement->Port);
    if (FOnFound)
        FOnFound(*item);
}

std::optional<TAnnouncement> TTCPDeviceSearch::ParseAnnouncement(const QByteArray &Datagram)
{
    // The separators are the documented ones; the serial and the address
    // hold no ';' and the address no blank.
    static const QRegularExpression form(
        QStringLiteral("^SN=([^;]+);IP=([^;\\s]+); port=[ \\t\\r\\n]*([0-9]{1,5})[ \\t\\r\\n]*\\z"));
    const QRegularExpressionMatch match = form.match(QString::fromLatin1(Datagram));
    if (!match.hasMatch())
        return std::nullopt;
    TAnnouncement announcement;
    announcement.Serial = match.captured(1);
    announcement.IP = match.captured(2);
    announcement.Port = match.captured(3).toInt();
    if (announcement.Serial.trimmed().isEmpty() || !IsAddress(announcement.IP) || announcement.Port < 1 ||
        announcement.Port > 65535)
        return std::nullopt;
    return announcement;
}
