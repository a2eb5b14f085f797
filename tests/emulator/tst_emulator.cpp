/*
 * Checks that a driver on the emulated device connects only with the emulated device's own COM
 * number and rate. The device's storage lives in a temporary folder named through
 * TARVO_VIRTUAL_DB.
 */
#include "Tarvo.h"
#include "VirtualTarvo.h"

#include <QTemporaryDir>
#include <QtTest>

class TestEmulator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void connectsOnlyOnItsPort();

private:
    QTemporaryDir m_dir;
};

void TestEmulator::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QStandardPaths::setTestModeEnabled(true);
    qputenv("TARVO_VIRTUAL_DB", m_dir.filePath(QStringLiteral("device.sqlite")).toUtf8());
}

void TestEmulator::connectsOnlyOnItsPort()
{
    TTarvo drv(std::make_shared<TVirtualTarvo>());
    drv.setTimeout(10);
    drv.setComNumber(5);
    // COM 5 gets -1 and the "Нет связи" text, and COM 1 at rate 1 connects.
    QCOMPARE(drv.Connect(), -1);
    QCOMPARE(drv.ResultCodeDescription(), QStringLiteral("Нет связи"));
    drv.setComNumber(1);
    drv.setBaudRate(1);
    QCOMPARE(drv.Connect(), 0);
    QVERIFY(drv.Connected());
    QCOMPARE(drv.Disconnect(), 0);
    QVERIFY(!drv.Connected());
}

QTEST_MAIN(TestEmulator)
#include "tst_emulator.moc"
