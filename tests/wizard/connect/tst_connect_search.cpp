// The per-port device search against the virtual cash register: the speed
// sequence, the found device's row text, the port lock, a port that
// vanishes and a search that is stopped.

#include "ConnectTestSupport.h"
#include "TestSupport.h"
#include "emulator/core/VirtualTarvo.h"
#include "wizard/connect/TarvoBaudrate.h"
#include "wizard/connect/TarvoSearchDevice.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

std::unique_ptr<TTarvoSearchDevice> newSearch(int port)
{
    auto search = std::make_unique<TTarvoSearchDevice>(std::make_shared<TVirtualTarvo>());
    TSearchParamsRec params;
    params.PortNumber = port;
    params.Timeout = 300;
    search->SetParams(params);
    return search;
}

} // namespace

class TestConnectSearch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void findsTheDeviceAt4800AndConnectsWithCode1();
    void otherPortsAreNotFound();
    void vanishingPortEndsNotFound();
    void stopSkipsTheRemainingSpeeds();
    void positiveMetricsCodeStillCountsAsFound();

private:
    TThrowAwayHome m_dir;
    int m_dbCount = 0;
    // Keeps the device of the test alive, as a program's driver object does.
    std::unique_ptr<TTarvo> m_holder;
};

void TestConnectSearch::initTestCase() { QVERIFY(m_dir.Use()); }

void TestConnectSearch::init()
{
    qputenv("TARVO_VIRTUAL_DB", QFile::encodeName(m_dir.filePath(QStringLiteral("device%1.sqlite").arg(++m_dbCount))));
    m_holder = std::make_unique<TTarvo>(std::make_shared<TVirtualTarvo>());
}

void TestConnectSearch::cleanup() { m_holder.reset(); }

void TestConnectSearch::findsTheDeviceAt4800AndConnectsWithCode1()
{
    auto search = newSearch(1);
    QCOMPARE(search->GetBaudrates(), (QList<int>{115200, 4800, 230400, 460800, 921600, 57600, 19200, 9600, 38400}));
    search->Search();
    QTRY_VERIFY_WITH_TIMEOUT(search->GetState().Finished, 15000);
    const TSearchState state = search->GetState();
    QVERIFY(state.Succeded);
    QCOMPARE(state.Text, QStringLiteral("ВИРТУАЛ-01Ф, COM1, 4800, ЗН: 0499000000012345"));
    QCOMPARE(state.DeviceID, 252);
    QCOMPARE(search->GetName(), QStringLiteral("ВИРТУАЛ-01Ф"));
    QCOMPARE(search->GetSerial(), QStringLiteral("0499000000012345"));
    QCOMPARE(search->GetParams().Baudrate, 4800);
    QCOMPARE(search->GetParams().PortNumber, 1);

    // The found speed connects another driver object at speed code 1.
    TTarvo shared(std::make_shared<TVirtualTarvo>());
    shared.setConnectionType(0);
    shared.setProtocolType(0);
    shared.setComNumber(search->GetParams().PortNumber);
    shared.setBaudRate(TTarvoBaudrate::BaudrateToCode(search->GetParams().Baudrate));
    shared.setTimeout(1000);
    QCOMPARE(shared.BaudRate(), 1);
    QCOMPARE(shared.GetECRStatus(), 0);
    shared.Disconnect();
}

// The driver can lock only the device's port: any other port ends at once
// with every speed refused.
void TestConnectSearch::otherPortsAreNotFound()
{
    auto search = newSearch(2);
    search->Search();
    QTRY_VERIFY(search->GetState().Finished);
    QVERIFY(!search->GetState().Succeded);
    QCOMPARE(search->GetState().Text, QStringLiteral("Не найдено"));
    QCOMPARE(search->GetParams().Baudrate, 0);
}

// The device's port disappears while the search tries the wrong speeds.
void TestConnectSearch::vanishingPortEndsNotFound()
{
    SetDeviceSetting(EmuSetting::BaudRate, 4); // 38400, the last speed tried
    auto search = newSearch(1);
    search->Search();
    QTRY_COMPARE_WITH_TIMEOUT(search->GetState().Text, QStringLiteral("Поиск: 4800"), 10000);
    SetDeviceSetting(EmuSetting::ComNumber, 9);
    QTRY_VERIFY_WITH_TIMEOUT(search->GetState().Finished, 15000);
    QVERIFY(!search->GetState().Succeded);
    QCOMPARE(search->GetState().Text, QStringLiteral("Не найдено"));
}

// Stop right after Search: every speed is skipped and the last one ends
// the search with the cancellation text.
void TestConnectSearch::stopSkipsTheRemainingSpeeds()
{
    SetDeviceSetting(EmuSetting::BaudRate, 4);
    auto search = newSearch(1);
    search->Search();
    search->Stop();
    QTRY_VERIFY_WITH_TIMEOUT(search->GetState().Finished, 15000);
    QVERIFY(!search->GetState().Succeded);
    QCOMPARE(search->GetState().Text, QStringLiteral("Поиск отменен"));

    // A new Search starts afresh.
    SetDeviceSetting(EmuSetting::BaudRate, 1);
    search->Search();
    QVERIFY(!search->GetState().Finished);
    QTRY_VERIFY_WITH_TIMEOUT(search->GetState().Finished, 15000);
    QVERIFY(search->GetState().Succeded);
}

// A device that answers the metrics request with a positive code is found;
// its row carries the code and the description.
void TestConnectSearch::positiveMetricsCodeStillCountsAsFound()
{
    SetDeviceSetting(EmuSetting::BaudRate, 6); // 115200, the first speed tried
    TEmuDevice::Shared()->runCommand(true, [] {
        TEmuDevice::Shared()->setFault(QStringLiteral("GetDeviceMetrics"), 0x37, false);
        return 0;
    });
    auto search = newSearch(1);
    search->Search();
    QTRY_VERIFY_WITH_TIMEOUT(search->GetState().Finished, 15000);
    QVERIFY(search->GetState().Succeded);
    QVERIFY2(search->GetState().Text.endsWith(QStringLiteral(
                 ", 115200, ЗН: 0499000000012345: 55, Команда не поддерживается в данной реализации ККТ")),
             qPrintable(search->GetState().Text));
}

QTEST_GUILESS_MAIN(TestConnectSearch)
#include "tst_connect_search.moc"
