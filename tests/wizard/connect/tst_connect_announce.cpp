// Device announcements over UDP: the wizard's listener fed with real
// datagrams on the loopback address, and the virtual cash register
// announcing itself.

#include "ConnectTestSupport.h"
#include "TestSupport.h"
#include "driver/Tarvo.h"
#include "emulator/core/VirtualTarvo.h"
#include "emulator/net/EmuAnnounce.h"
#include "wizard/connect/TCPDeviceSearch.h"

#include <QNetworkDatagram>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QtTest>

namespace {

struct TFound
{
    QString serial, ip;
    int port;
};

// A listener on a free port that records what it reports.
class TListener
{
public:
    explicit TListener(quint16 port = 0)
        : search(
              [this](const TTCPSearchItem &item) {
                  found.append({item.Serial(), item.IP(), item.Port()});
              },
              port)
    {}
    void send(const QByteArray &datagram)
    {
        sender.writeDatagram(datagram, QHostAddress(QHostAddress::LocalHost), search.LocalPort());
    }

    QList<TFound> found;
    TTCPDeviceSearch search;
    QUdpSocket sender;
};

} // namespace

class TestConnectAnnounce : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void parsesAnnouncements_data();
    void parsesAnnouncements();
    void listsEachSerialOnce();
    void stopForgetsTheDevices();
    void manyDevicesAtOnce();
    void listKeepsTheLatestDevices();
    void droppedDeviceIsReportedAgain();
    void listensOnIPv4AndIPv6();
    void announcementPortSetting_data();
    void announcementPortSetting();
    void listensOnTheAnnouncementPort();
    void virtualRegisterAnnouncesItself();

private:
    TThrowAwayHome m_dir;
};

void TestConnectAnnounce::initTestCase()
{
    QVERIFY(m_dir.Use());
    qputenv("TARVO_VIRTUAL_DB", QFile::encodeName(m_dir.filePath(QStringLiteral("device.sqlite"))));
    qputenv(TTCPDeviceSearch::AnnouncePortVariable, QByteArray::number(FreeUdpPort()));
}

// Each row is parsed as it is, then sent as one datagram to a fresh
// listener; a valid one is followed by nothing else, an invalid one by a
// valid marker, so the test waits for the marker instead of for time. Only
// the documented form "SN=<serial>;IP=<address>; port=<port>" is valid.
void TestConnectAnnounce::parsesAnnouncements_data()
{
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("ip");
    QTest::addColumn<int>("port");
    QTest::newRow("device form") << QByteArray("SN=0012345678;IP=192.168.0.5; port=7778") << true << "0012345678"
                                 << "192.168.0.5" << 7778;
    QTest::newRow("more keys after") << QByteArray("SN=1;IP=10.0.0.1; port= 4000 \r\n") << true << "1"
                                     << "10.0.0.1" << 4000;
    QTest::newRow("high bytes are characters")
        << QByteArray("SN=\xC0\xFF;IP=1.2.3.4; port=9") << true << QString::fromLatin1("\xC0\xFF") << "1.2.3.4" << 9;
    QTest::newRow("IPv6 address") << QByteArray("SN=6;IP=fe80::1; port=7778") << true << "6"
                                  << "fe80::1" << 7778;
    QTest::newRow("highest port") << QByteArray("SN=7;IP=0.0.0.0; port=65535") << true << "7"
                                  << "0.0.0.0" << 65535;
    QTest::newRow("other separators") << QByteArray("SN:77;IP 1.2.3.4; port-5") << false << ""
                                      << "" << 0;
    QTest::newRow("empty serial") << QByteArray("SN=;IP=1.1.1.1; port=1") << false << ""
                                  << "" << 0;
    QTest::newRow("blank serial") << QByteArray("SN= ;IP=1.1.1.1; port=1") << false << ""
                                  << "" << 0;
    QTest::newRow("empty address") << QByteArray("SN=5;IP=; port=1") << false << ""
                                   << "" << 0;
    QTest::newRow("address is a name") << QByteArray("SN=5;IP=h; port=9") << false << ""
                                       << "" << 0;
    QTest::newRow("address short") << QByteArray("SN=5;IP=127.1; port=9") << false << ""
                                   << "" << 0;
    QTest::newRow("address octet too large") << QByteArray("SN=5;IP=1.2.3.256; port=9") << false << ""
                                             << "" << 0;
    QTest::newRow("address octet with leading zero") << QByteArray("SN=5;IP=1.2.3.04; port=9") << false << ""
                                                     << "" << 0;
    QTest::newRow("address in hexadecimal") << QByteArray("SN=5;IP=0x7f.0.0.1; port=9") << false << ""
                                            << "" << 0;
    QTest::newRow("address with a blank") << QByteArray("SN=5;IP= 1.2.3.4; port=9") << false << ""
                                          << "" << 0;
    QTest::newRow("negative port") << QByteArray("SN=5;IP=1.1.1.1; port=-7778") << false << ""
                                   << "" << 0;
    QTest::newRow("port zero") << QByteArray("SN=5;IP=1.1.1.1; port=0") << false << ""
                               << "" << 0;
    QTest::newRow("port over 65535") << QByteArray("SN=5;IP=1.1.1.1; port=65536") << false << ""
                                     << "" << 0;
    QTest::newRow("port with a sign") << QByteArray("SN=5;IP=1.1.1.1; port=+7778") << false << ""
                                      << "" << 0;
    QTest::newRow("keys run together") << QByteArray("SN=5IP=1.2.3.4port=7") << false << ""
                                       << "" << 0;
    QTest::newRow("no blank before port") << QByteArray("SN=5;IP=1.2.3.4;port=7") << false << ""
                                          << "" << 0;
    QTest::newRow("more after the port") << QByteArray("SN=5;IP=1.2.3.4; port=7;MAC=1") << false << ""
                                         << "" << 0;
    QTest::newRow("text before") << QByteArray("xSN=5;IP=1.2.3.4; port=7") << false << ""
                                 << "" << 0;
    QTest::newRow("no port key") << QByteArray("SN=2;IP=1.1.1.1; prt=7778") << false << ""
                                 << "" << 0;
    QTest::newRow("no IP key") << QByteArray("SN=2;ip=1.1.1.1; port=7778") << false << ""
                               << "" << 0;
    QTest::newRow("no SN key") << QByteArray("sn=2;IP=1.1.1.1; port=7778") << false << ""
                               << "" << 0;
    QTest::newRow("port not a number") << QByteArray("SN=3;IP=1.1.1.1; port=77a8") << false << ""
                                       << "" << 0;
    QTest::newRow("port empty") << QByteArray("SN=3;IP=1.1.1.1; port=") << false << ""
                                << "" << 0;
    QTest::newRow("port too large for an integer") << QByteArray("SN=3;IP=1.1.1.1; port=99999999999") << false << ""
                                                   << "" << 0;
    QTest::newRow("keys out of order") << QByteArray("IP=1.1.1.1;SN=4; port=1") << false << ""
                                       << "" << 0;
    QTest::newRow("keys only") << QByteArray("SNIPport") << false << ""
                               << "" << 0;
    QTest::newRow("empty datagram") << QByteArray() << false << ""
                                    << "" << 0;
    QTest::newRow("zero bytes") << QByteArray(300, '\0') << false << ""
                                << "" << 0;
    QByteArray big(60000, '\x9B');
    big.replace(100, 2, "SN");
    big.replace(30000, 2, "IP");
    big.replace(59000, 4, "port");
    QTest::newRow("large garbage with the keys") << big << false << ""
                                                 << "" << 0;
}

void TestConnectAnnounce::parsesAnnouncements()
{
    QFETCH(QByteArray, datagram);
    QFETCH(bool, valid);
    const std::optional<TAnnouncement> parsed = TTCPDeviceSearch::ParseAnnouncement(datagram);
    QCOMPARE(parsed.has_value(), valid);
    if (parsed) {
        QTEST(parsed->Serial, "serial");
        QTEST(parsed->IP, "ip");
        QTEST(parsed->Port, "port");
    }

    TListener listener;
    QVERIFY(listener.search.Start());
    listener.send(datagram);
    if (!valid)
        listener.send("SN=marker;IP=127.0.0.1; port=1");
    QTRY_COMPARE(listener.found.size(), 1);
    const TFound f = listener.found.first();
    if (!valid) {
        QCOMPARE(f.serial, QStringLiteral("marker"));
        return;
    }
    QTEST(f.serial, "serial");
    QTEST(f.ip, "ip");
    QTEST(f.port, "port");
}

// A serial seen once is not reported again, even from a new address.
void TestConnectAnnounce::listsEachSerialOnce()
{
    TListener listener;
    QVERIFY(listener.search.Start());
    listener.send("SN=A;IP=10.0.0.1; port=1");
    listener.send("SN=A;IP=10.0.0.2; port=2");
    listener.send("SN=B;IP=10.0.0.3; port=3");
    listener.send("SN=A;IP=10.0.0.1; port=1");
    listener.send("SN=C;IP=10.0.0.4; port=4");
    QTRY_COMPARE(listener.found.size(), 3);
    QCOMPARE(listener.found.at(0).ip, QStringLiteral("10.0.0.1"));
    QCOMPARE(listener.found.at(1).serial, QStringLiteral("B"));
    QCOMPARE(listener.found.at(2).serial, QStringLiteral("C"));
    QCOMPARE(listener.search.Items().Count(), 3);
    QCOMPARE(listener.search.Items().FindBySerial(QStringLiteral("A"))->Port(), 1);
}

// Stopping forgets the devices, so they are reported again after a start.
void TestConnectAnnounce::stopForgetsTheDevices()
{
    TListener listener;
    QVERIFY(listener.search.Start());
    listener.send("SN=A;IP=10.0.0.1; port=1");
    QTRY_COMPARE(listener.found.size(), 1);
    const quint16 port = listener.search.LocalPort();
    listener.search.Stop();
    QVERIFY(!listener.search.Active());
    QCOMPARE(listener.search.Items().Count(), 0);
    // The same port again, as the page restarts the listener it stopped.
    TTCPDeviceSearch again(
        [&](const TTCPSearchItem &item) {
            listener.found.append({item.Serial(), item.IP(), item.Port()});
        },
        port);
    QVERIFY(again.Start());
    listener.sender.writeDatagram("SN=A;IP=10.0.0.9; port=9", QHostAddress(QHostAddress::LocalHost), port);
    QTRY_COMPARE(listener.found.size(), 2);
    QCOMPARE(listener.found.at(1).ip, QStringLiteral("10.0.0.9"));
}

// A burst of several batches of the listener (but within what the system
// buffers for a socket): every device is listed.
void TestConnectAnnounce::manyDevicesAtOnce()
{
    TListener listener;
    QVERIFY(listener.search.Start());
    for (int i = 0; i < 150; ++i)
        listener.send(
            QStringLiteral("SN=%1;IP=10.0.%2.%3; port=%4").arg(i).arg(i / 256).arg(i % 256).arg(i + 1).toLatin1());
    QTRY_COMPARE(listener.found.size(), 150);
    QCOMPARE(listener.found.last().serial, QStringLiteral("149"));
}

// Past MaxCount the oldest devices leave the list, in order, and are no
// longer found by serial; the rest are.
void TestConnectAnnounce::listKeepsTheLatestDevices()
{
    TTCPSearchItems items;
    const int total = TTCPSearchItems::MaxCount + 3;
    for (int i = 0; i < total; ++i)
        QCOMPARE(items.Add(QString::number(i), QStringLiteral("10.0.0.1"), i)->Port(), i);
    QCOMPARE(items.Count(), TTCPSearchItems::MaxCount);
    QCOMPARE(items.Item(0)->Serial(), QStringLiteral("3"));
    QCOMPARE(items.Item(items.Count() - 1)->Serial(), QString::number(total - 1));
    for (int gone : {0, 1, 2})
        QCOMPARE(items.FindBySerial(QString::number(gone)), nullptr);
    QCOMPARE(items.FindBySerial(QStringLiteral("3")), items.Item(0));
    QCOMPARE(items.FindBySerial(QString::number(total - 1))->Port(), total - 1);
    items.Clear();
    QCOMPARE(items.Count(), 0);
    QCOMPARE(items.FindBySerial(QStringLiteral("3")), nullptr);
}

// A device that left the full list is new again when it announces itself;
// one still listed is not.
void TestConnectAnnounce::droppedDeviceIsReportedAgain()
{
    TListener listener;
    const auto announce = [&](int serial) {
        listener.search.TakeDatagram(QStringLiteral("SN=%1;IP=10.0.0.1; port=7778").arg(serial).toLatin1());
    };
    for (int i = 0; i <= TTCPSearchItems::MaxCount; ++i)
        announce(i);
    QCOMPARE(listener.found.size(), TTCPSearchItems::MaxCount + 1);
    announce(TTCPSearchItems::MaxCount); // still listed
    QCOMPARE(listener.found.size(), TTCPSearchItems::MaxCount + 1);
    announce(0); // dropped by the device after it
    QCOMPARE(listener.found.size(), TTCPSearchItems::MaxCount + 2);
    QCOMPARE(listener.found.last().serial, QStringLiteral("0"));
    QCOMPARE(listener.search.Items().Count(), TTCPSearchItems::MaxCount);
}

// One listener gets announcements sent to any local address of either
// family.
void TestConnectAnnounce::listensOnIPv4AndIPv6()
{
    TListener listener;
    QVERIFY(listener.search.Start());
    const quint16 port = listener.search.LocalPort();
    QUdpSocket v6;
    if (v6.writeDatagram("SN=six;IP=::1; port=1", QHostAddress(QHostAddress::LocalHostIPv6), port) < 0)
        QSKIP("this system has no IPv6 loopback");
    listener.send("SN=four;IP=127.0.0.1; port=1");
    QTRY_COMPARE(listener.found.size(), 2);
}

// The announcement port is 16327 unless the environment names another port
// in decimal digits.
void TestConnectAnnounce::announcementPortSetting_data()
{
    QTest::addColumn<QByteArray>("value"); // null: not set
    QTest::addColumn<int>("port");
    QTest::newRow("not set") << QByteArray() << 16327;
    QTest::newRow("empty") << QByteArray("") << 16327;
    QTest::newRow("a port") << QByteArray("40000") << 40000;
    QTest::newRow("lowest") << QByteArray("1") << 1;
    QTest::newRow("highest") << QByteArray("65535") << 65535;
    QTest::newRow("zero") << QByteArray("0") << 16327;
    QTest::newRow("too high") << QByteArray("65536") << 16327;
    QTest::newRow("far too long") << QByteArray("000000040000") << 16327;
    QTest::newRow("sign") << QByteArray("+5") << 16327;
    QTest::newRow("negative") << QByteArray("-5") << 16327;
    QTest::newRow("hexadecimal") << QByteArray("0x10") << 16327;
    QTest::newRow("space") << QByteArray(" 5") << 16327;
    QTest::newRow("not a number") << QByteArray("port") << 16327;
}

void TestConnectAnnounce::announcementPortSetting()
{
    QFETCH(QByteArray, value);
    const QByteArray saved = qgetenv(TTCPDeviceSearch::AnnouncePortVariable);
    if (value.isNull())
        qunsetenv(TTCPDeviceSearch::AnnouncePortVariable);
    else
        qputenv(TTCPDeviceSearch::AnnouncePortVariable, value);
    const int port = TTCPDeviceSearch::AnnouncementPort();
    qputenv(TTCPDeviceSearch::AnnouncePortVariable, saved);
    QTEST(port, "port");
}

// A listener made with the default port listens on the announcement port
// (this program's own, through the environment) and holds it alone.
void TestConnectAnnounce::listensOnTheAnnouncementPort()
{
    TListener listener(TTCPDeviceSearch::AnnouncementPort());
    QVERIFY2(listener.search.Start(), "the test program's announcement port is taken");
    QCOMPARE(listener.search.LocalPort(), TTCPDeviceSearch::AnnouncementPort());
    // A second listener cannot take the port; it stays inactive.
    TTCPDeviceSearch second(nullptr);
    QVERIFY(!second.Start());
    QVERIFY(!second.Active());
    listener.send("SN=real-port;IP=127.0.0.1; port=7778");
    QTRY_VERIFY(std::any_of(listener.found.cbegin(), listener.found.cend(),
                            [](const TFound &f) { return f.serial == QLatin1String("real-port"); }));
}

// A process with a driver object of the virtual cash register announces the
// device every few seconds, publishes its serial port, and follows the
// device settings; with "Announce" off it only publishes the port.
void TestConnectAnnounce::virtualRegisterAnnouncesItself()
{
    // The virtual cash register sends to this program's own announcement
    // port (TARVO_ANNOUNCE_PORT), like the listener.
    QUdpSocket listener;
    QVERIFY2(listener.bind(QHostAddress(QHostAddress::LocalHost), TarvoAnnouncePort()),
             "the test program's announcement port is taken");
    TTarvo driver(std::make_shared<TVirtualTarvo>());
    SetDeviceSetting(EmuSetting::SerialNumber, QStringLiteral("ANNOUNCE-TEST-1"));
    SetDeviceSetting(EmuSetting::TcpPort, 7790);
    SetDeviceSetting(EmuSetting::ComNumber, 5);
    driver.Disconnect(); // the process's first driver command

    const QByteArray expected = "SN=ANNOUNCE-TEST-1;IP=127.0.0.1; port=7790";
    QCOMPARE(EmuAnnouncement(QStringLiteral("ANNOUNCE-TEST-1"), QStringLiteral("127.0.0.1"), 7790), expected);
    // Other test programs may announce their own devices meanwhile.
    QList<QByteArray> received;
    auto receivedOurs = [&](const QByteArray &datagram) {
        while (listener.hasPendingDatagrams())
            received.append(listener.receiveDatagram().data());
        return received.contains(datagram);
    };
    QTRY_VERIFY_WITH_TIMEOUT(receivedOurs(expected), 10000);
    QCOMPARE(PublishedPorts(), QStringList{QStringLiteral("COM5")});

    // Silenced: the next round publishes the new port but sends nothing.
    SetDeviceSetting(EmuSetting::Announce, false);
    SetDeviceSetting(EmuSetting::SerialNumber, QStringLiteral("ANNOUNCE-TEST-2"));
    SetDeviceSetting(EmuSetting::ComNumber, 6);
    QTRY_COMPARE_WITH_TIMEOUT(PublishedPorts(), QStringList{QStringLiteral("COM6")}, 10000);
    QVERIFY(!receivedOurs("SN=ANNOUNCE-TEST-2;IP=127.0.0.1; port=7790"));

    // One announcer per process, whatever number of driver objects.
    TTarvo second(std::make_shared<TVirtualTarvo>());
    second.Disconnect();
    QCoreApplication::processEvents();
    QCOMPARE(QCoreApplication::instance()->findChildren<QObject *>(QStringLiteral("EmuAnnouncer")).size(), 1);
}

QTEST_GUILESS_MAIN(TestConnectAnnounce)
#include "tst_connect_announce.moc"
