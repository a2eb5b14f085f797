// Memory dumps of the virtual cash register: the stream of blocks (its
// count, the last short block, the end, an interruption, mode 1 while it
// is open) and the memories as the device's own bytes (clock in BCD, tables
// in their field sizes, the firmware image the same for one firmware).
#include "VirtualDeviceFixture.h"

#include "emulator/surface/dump/EmuDump.h"
#include "emulator/surface/status/EmuStatus.h"
#include "emulator/surface/tables/EmuTables.h"

#include <QtTest>

class TestEmuDump : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void streamOfBlocks();
    void memoryBytes();
    void unknownMemoryNamed();

private:
    TVirtualDeviceFixture m_virtual;
};

void TestEmuDump::initTestCase()
{
    QVERIFY(m_virtual.IsValid());
    QStandardPaths::setTestModeEnabled(true);
}

void TestEmuDump::init() { m_virtual.Start(); }

void TestEmuDump::streamOfBlocks()
{
    TDriver &d = Driver();
    QCOMPARE(d.GetData(), 0x73); // no stream
    d.setDeviceCode(4);
    QCOMPARE(d.DampRequest(), 0);
    QCOMPARE(d.DeviceCodeDescription(), QStringLiteral("Энергонезависимая память"));
    QByteArray expected;
    int code = 0;
    QString reason;
    QVERIFY(EmuDump::MemoryBytes(m_virtual.Device(), 4, &expected, &code, &reason));
    const int count = d.DataBlockNumber();
    QCOMPARE(count, int((expected.size() + EmuDump::BlockSize - 1) / EmuDump::BlockSize));
    QCOMPARE(d.GetShortECRStatus(), 0);
    QCOMPARE(d.ECRMode(), 1);
    QByteArray read;
    for (int block = 1; block <= count; ++block) {
        QCOMPARE(d.GetData(), 0);
        QCOMPARE(d.DataBlockNumber(), block);
        read += d.DataBlock().toLatin1();
    }
    QCOMPARE(read, expected);
    QCOMPARE(d.GetData(), 0x34); // past the last block
    QCOMPARE(d.InterruptDataStream(), 0);
    QCOMPARE(d.GetData(), 0x73);
    QCOMPARE(d.GetShortECRStatus(), 0);
    QCOMPARE(d.ECRMode(), 4);

    // An interrupted stream starts again from the first block.
    QCOMPARE(d.DampRequest(), 0);
    QCOMPARE(d.GetData(), 0);
    QCOMPARE(d.InterruptDataStream(), 0);
    QCOMPARE(d.DampRequest(), 0);
    QCOMPARE(d.GetData(), 0);
    QCOMPARE(d.DataBlockNumber(), 1);
}

void TestEmuDump::memoryBytes()
{
    TEmuDevice &dev = m_virtual.Device();
    QCOMPARE(m_virtual.Change([](TEmuDevice &device) {
        EmuSetDeviceNow(device, QDateTime(QDate(2027, 11, 29), QTime(23, 58, 7)));
        QCOMPARE(EmuSetTableValue(device, 1, 1, 1, 7), 0);
    }),
             0);
    QByteArray bytes;
    int code = 0;
    QString reason;
    QVERIFY(EmuDump::MemoryBytes(dev, 3, &bytes, &code, &reason));
    // Seconds, minutes, hours, day, month, year in BCD (the seconds run on).
    QCOMPARE(bytes.size(), 6);
    QCOMPARE(bytes.mid(1).toHex(' '), QByteArray("58 23 29 11 27"));
    QVERIFY(EmuDump::MemoryBytes(dev, 4, &bytes, &code, &reason));
    QCOMPARE(quint8(bytes.at(0)), quint8(7)); // table 1, row 1, field 1 comes first
    QByteArray image;
    QVERIFY(EmuDump::MemoryBytes(dev, 6, &image, &code, &reason));
    QCOMPARE(image.size(), EmuDump::ProgramMemorySize);
    QByteArray again;
    QVERIFY(EmuDump::MemoryBytes(dev, 6, &again, &code, &reason));
    QVERIFY(image == again);
    QVERIFY(!EmuDump::MemoryBytes(dev, 0x86, &again, &code, &reason)); // no cash core on this model
    QCOMPARE(m_virtual.SetModel(150), 0);
    QVERIFY(EmuDump::MemoryBytes(dev, 0x86, &again, &code, &reason));
    QCOMPARE(again.size(), EmuDump::CoreProgramMemorySize);
}

void TestEmuDump::unknownMemoryNamed()
{
    TDriver &d = Driver();
    d.setDeviceCode(9);
    QCOMPARE(d.DampRequest(), 0x33);
    QVERIFY2(d.ResultCodeDescription().contains(QStringLiteral("09h")), qPrintable(d.ResultCodeDescription()));
    QCOMPARE(d.GetData(), 0x73);
}

QTEST_MAIN(TestEmuDump)
#include "tst_emu_dump.moc"
