// Device announcements over UDP: the wizard's listener fed with real
// datagrams on the loopback address, and the virtual cash register
// announcing itself.

#include "EmuAnnounce.h"
#include "EmuSettings.h"
#include "TCPDeviceSearch.h"
#include "Tarvo.h"
#include "VirtualTarvo.h"

#include <QNetworkDatagram>
#include <QSettings>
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
        : search([this](const TTCPSearchItem &item) { found.append({item.Serial(), item.IP(), item.Port()}); }, port)
    {
    }
    void send(const QByteArray &datagram)
    {
        sender.writeDatagram(datagram, QHostAddress(QHostAddress::LocalHost), search.LocalPort());
    }

    QList<TFound> found;
    TTCPDeviceSearch search;
    QUdpSocket sender;
};

void setDeviceSetting(const char *name, const QVariant &value)
{
    TEmuDevice::Shared()->runCommand(true, [&] {
        EmuSetSettingValue(*TEmuDevice::Shared(), QLatin1String(name), value);
        return 0;
    });
}

QString publishedPort()
{
    QSettings settings(QStringLiteral("QV"), QStringLiteral("Tarvo"));
    settings.beginGroup(QStringLiteral("Ports"));
    return settings.childGroups().join(QLatin1Char(','));
}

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
    void listensOnTheAnnouncementPort();
    void virtualRegisterAnnouncesItself();

private:
    QTemporaryDir m_dir;
};

void TestConnectAnnounce::initTestCase()
{
    QVERIFY(m_dir.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("config"))));
    qputenv("TARVO_VIRTUAL_DB", QFile::encodeName(m_dir.filePath(QStringLiteral("device.sqlite"))));
}

// Each row is one datagram sent to a fresh listener; a valid one is
// followed by nothing else, an invalid one by a valid marker, so the test
// waits for the marker instead of for time.
void TestConnectAnnounce::parsesAnnouncements_data()
{
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("ip");
    QTest::addColumn<int>("port");
    QTest::newRow("device form") << QByteArray("SN=0012345678;IP=192.168.0.5; port=7778") << true
                                 << "0012345678" << "192.168.0.5" << 7778;
    QTest::newRow("more keys after") << QByteArray("SN=1;IP=10.0.0.1; port= 4000 \r\n") << true << "1"
                                     << "10.0.0.1" << 4000;
    QTest::newRow("any separator") << QByteArray("SN:77;IP 1.2.3.4; port-5") << true << "77" << "1.2.3.4" << 5;
    QTest::newRow("empty serial") << QByteArray("SN=;IP=1.1.1.1; port=1") << true << "" << "1.1.1.1" << 1;
    QTest::newRow("high bytes are characters") << QByteArray("SN=\xC0\xFF;IP=h; port=9") << true
                                               << QString::fromLatin1("\xC0\xFF") << "h" << 9;
    QTest::newRow("no port key") << QByteArray("SN=2;IP=1.1.1.1; prt=7778") << false << "" << "" << 0;
    QTest::newRow("no IP key") << QByteArray("SN=2;ip=1.1.1.1; port=7778") << false << "" << "" << 0;
    QTest::newRow("no SN key") << QByteArray("sn=2;IP=1.1.1.1; port=7778") << false << "" << "" << 0;
    QTest::newRow("port not a number") << QByteArray("SN=3;IP=1.1.1.1; port=77a8") << false << "" << "" << 0;
    QTest::newRow("port empty") << QByteArray("SN=3;IP=1.1.1.1; port=") << false << "" << "" << 0;
    QTest::newRow("port too large for an integer") << QByteArray("SN=3;IP=1.1.1.1; port=99999999999") << false
                                                   << "" << "" << 0;
    QTest::newRow("keys out of order") << QByteArray("IP=1.1.1.1;SN=4; port=1") << false << "" << "" << 0;
    QTest::newRow("keys only") << QByteArray("SNIPport") << false << "" << "" << 0;
    QTest::newRow("empty datagram") << QByteArray() << false << "" << "" << 0;
    QTest::newRow("zero bytes") << QByteArray(300, '\0') << false << "" << "" << 0;
    QByteArray big(60000, '\x9B');
    big.replace(100, 2, "SN");
    big.replace(30000, 2, "IP");
    big.replace(59000, 4, "port");
    QTest::newRow("large garbage with the keys") << big << false << "" << "" << 0;
}

void TestConnectAnnounce::parsesAnnouncements()
{
    QFETCH(QByteArray, datagram);
    QFETCH(bool, valid);
    TListener listener;
    QVERIFY(listener.search.Start());
    listener.send(datagram);
    if (!valid)
        listener.send("SN=marker;IP=m; port=1");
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
    TTCPDeviceSearch again([&](const TTCPSearchItem &item) { listener.found.append({item.Serial(), item.IP(), item.Port()}); },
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
        listener.send(QStringLiteral("SN=%1;IP=10.0.%2.%3; port=%1").arg(i).arg(i / 256).arg(i % 256).toLatin1());
    QTRY_COMPARE(listener.found.size(), 150);
    QCOMPARE(listener.found.last().serial, QStringLiteral("149"));
}

void TestConnectAnnounce::listensOnTheAnnouncementPort()
{
    TListener listener(TTCPDeviceSearch::AnnouncePort);
    if (!listener.search.Start())
        QSKIP("UDP port 16327 is in use by another program");
    QCOMPARE(listener.search.LocalPort(), TTCPDeviceSearch::AnnouncePort);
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
    QUdpSocket listener;
    if (!listener.bind(QHostAddress(QHostAddress::LocalHost), EmuAnnouncePort))
        QSKIP("UDP port 16327 is in use by another program");
    TTarvo driver(std::make_shared<TVirtualTarvo>());
    setDeviceSetting(EmuSetting::SerialNumber, QStringLiteral("ANNOUNCE-TEST-1"));
    setDeviceSetting(EmuSetting::TcpPort, 7790);
    setDeviceSetting(EmuSetting::ComNumber, 5);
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
    QCOMPARE(publishedPort(), QStringLiteral("COM5"));

    // Silenced: the next round publishes the new port but sends nothing.
    setDeviceSetting(EmuSetting::Announce, false);
    setDeviceSetting(EmuSetting::SerialNumber, QStringLiteral("ANNOUNCE-TEST-2"));
    setDeviceSetting(EmuSetting::ComNumber, 6);
    QTRY_COMPARE_WITH_TIMEOUT(publishedPort(), QStringLiteral("COM6"), 10000);
    QVERIFY(!receivedOurs("SN=ANNOUNCE-TEST-2;IP=127.0.0.1; port=7790"));

    // One announcer per process, whatever number of driver objects.
    TTarvo second(std::make_shared<TVirtualTarvo>());
    second.Disconnect();
    QCoreApplication::processEvents();
    QCOMPARE(QCoreApplication::instance()->findChildren<QObject *>(QStringLiteral("EmuAnnouncer")).size(), 1);
}

QTEST_GUILESS_MAIN(TestConnectAnnounce)
#include "tst_connect_announce.moc"
