// Memory dumps of the virtual cash register: the stream of blocks (its
// count, the last short block, the end, an interruption, mode 1 while it
// is open, the few commands that mode takes, the end of the stream at a
// reset or restart) and the memories as the device's own bytes (clock in
// BCD, tables in their field sizes, the firmware image the same for one
// firmware).
#include "VirtualDeviceFixture.h"

#include "emulator/device/EmuSettings.h"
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
    void dataOutputModeTakesFewCommands_data();
    void dataOutputModeTakesFewCommands();
    void resetAndRestartEndTheStream_data();
    void resetAndRestartEndTheStream();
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

void TestEmuDump::dataOutputModeTakesFewCommands_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("raw"); // TransferBytes for ExchangeBytes
    QTest::addColumn<int>("code");
    QTest::newRow("short status") << "GetShortECRStatus" << QString() << 0;
    QTest::newRow("long status") << "GetECRStatus" << QString() << 0;
    QTest::newRow("device metrics") << "GetDeviceMetrics" << QString() << 0;
    QTest::newRow("raw short status") << "ExchangeBytes"
                                      << "10 1E 00 00 00" << 0;
    QTest::newRow("model parameter (the driver's own)") << "ReadModelParamValue" << QString() << 0;
    QTest::newRow("print") << "PrintString" << QString() << 0x73;
    QTest::newRow("table") << "ReadTable" << QString() << 0x73;
    QTest::newRow("FN status") << "FNGetStatus" << QString() << 0x73;
    QTest::newRow("opening a shift") << "OpenSession" << QString() << 0x73;
    QTest::newRow("raw print") << "ExchangeBytes"
                               << "17 1E 00 00 00 41" << 0x73;
}

// While the device gives out a dump it takes the dump and status commands
// and refuses the others with 73h, naming the mode; the stream goes on.
void TestEmuDump::dataOutputModeTakesFewCommands()
{
    QFETCH(QString, method);
    QFETCH(QString, raw);
    QFETCH(int, code);
    TDriver &d = Driver();
    d.setDeviceCode(3);
    QCOMPARE(d.DampRequest(), 0);
    d.setTableNumber(1);
    d.setRowNumber(1);
    d.setFieldNumber(1);
    d.setModelParamNumber(24);
    d.setStringForPrinting(QStringLiteral("A"));
    d.setBinaryConversion(1);
    d.setTransferBytes(raw);
    TarvoMember member;
    QVERIFY(TarvoMemberByName(method, &member));
    const int answer = m_virtual.Component().Invoke(member);
    if (raw.isEmpty()) {
        QCOMPARE(answer, code);
        if (code != 0)
            QVERIFY2(d.ResultCodeDescription().endsWith(QStringLiteral("выдача данных (дамп)")),
                     qPrintable(d.ResultCodeDescription()));
    } else {
        QCOMPARE(answer, code);
        QCOMPARE(d.TransferBytes().section(QLatin1Char(' '), 1, 1).toInt(nullptr, 16), code);
    }
    QCOMPARE(d.GetData(), 0);
    QCOMPARE(d.DataBlockNumber(), 1);
}

void TestEmuDump::resetAndRestartEndTheStream_data()
{
    QTest::addColumn<QString>("method"); // empty: another program restarts the device
    QTest::newRow("reset") << "ResetECR";
    QTest::newRow("restart") << "RebootKKT";
    QTest::newRow("restart by another program") << QString();
}

// A reset or a restart ends the stream, whoever makes it: the device works
// again (mode 4) and has no blocks to give.
void TestEmuDump::resetAndRestartEndTheStream()
{
    QFETCH(QString, method);
    TDriver &d = Driver();
    QCOMPARE(m_virtual.Change([](TEmuDevice &dev) { EmuSetSettingValue(dev, QLatin1String(EmuSetting::RebootMs), 0); }),
             0);
    d.setDeviceCode(4);
    QCOMPARE(d.DampRequest(), 0);
    QCOMPARE(d.GetData(), 0);
    TarvoMember member;
    if (method.isEmpty())
        QCOMPARE(m_virtual.Change([](TEmuDevice &dev) {
            dev.setValue(QLatin1String(EmuKey::Restarts), dev.intValue(QLatin1String(EmuKey::Restarts)) + 1);
        }),
                 0);
    else
        QVERIFY(TarvoMemberByName(method, &member) && m_virtual.Component().Invoke(member) == 0);
    QCOMPARE(d.GetShortECRStatus(), 0);
    QCOMPARE(d.ECRMode(), 4);
    QCOMPARE(d.GetData(), 0x73);
    d.setTableNumber(1);
    d.setRowNumber(1);
    d.setFieldNumber(1);
    QCOMPARE(d.ReadTable(), 0);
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
