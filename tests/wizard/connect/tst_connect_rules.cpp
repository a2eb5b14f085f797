// The rules of the wizard's connection pages that need no device: the
// serial port naming rules and the speed codes.

#include "DriverSettingsSupport.h"
#include "TestSupport.h"
#include "wizard/connect/SerialPorts.h"
#include "wizard/connect/TarvoBaudrate.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

class TestConnectRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void comNumberOfDisplayName_data();
    void comNumberOfDisplayName();
    void vendorAndProductOfHardwareId_data();
    void vendorAndProductOfHardwareId();
    void linuxDeviceComNumbers_data();
    void linuxDeviceComNumbers();
    void componentPortsJoinTheList();
    void componentPortsComeFromScreenedSettings();
    void speedCodes_data();
    void speedCodes();

private:
    TThrowAwayHome m_home;
};

void TestConnectRules::initTestCase() { QVERIFY(m_home.Use()); }

void TestConnectRules::comNumberOfDisplayName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("com");
    QTest::newRow("plain") << "Communications Port (COM1)" << 1;
    QTest::newRow("two digits, text after") << "USB Serial Device (COM12) extra" << 12;
    QTest::newRow("linux form") << "USB-Serial Controller [/dev/ttyUSB0] (COM33)" << 33;
    QTest::newRow("no closing parenthesis") << "USB Serial Device (COM7" << -1;
    QTest::newRow("parenthesis only before") << ") Port (COM7" << -1;
    QTest::newRow("no COM part") << "Bluetooth link" << -1;
    QTest::newRow("lower case com") << "Port (com3)" << -1;
    QTest::newRow("not a number") << "Port (COMx)" << -1;
    QTest::newRow("empty number") << "Port (COM)" << -1;
    QTest::newRow("printer port") << "Printer Port (LPT1)" << -1;
    QTest::newRow("printer port beside a COM part") << "Combo (LPT1) (COM3)" << -1;
    // Decimal digits only: what a number conversion would also take is not.
    QTest::newRow("leading zero") << "Port (COM05)" << 5;
    QTest::newRow("zero") << "Port (COM0)" << 0;
    QTest::newRow("minus sign") << "Port (COM-0)" << -1;
    QTest::newRow("plus sign") << "Port (COM+5)" << -1;
    QTest::newRow("blank before") << "Port (COM 5)" << -1;
    QTest::newRow("blank after") << "Port (COM5 )" << -1;
    QTest::newRow("hexadecimal") << "Port (COM0x1F)" << -1;
    QTest::newRow("too large") << "Port (COM99999999999)" << -1;
    QTest::newRow("other digits") << "Port (COM\u0663)" << -1;
}

void TestConnectRules::comNumberOfDisplayName()
{
    QFETCH(QString, name);
    QFETCH(int, com);
    QCOMPARE(TSerialPorts::ComNumberOf(name), com);
}

void TestConnectRules::vendorAndProductOfHardwareId_data()
{
    QTest::addColumn<QString>("hw");
    QTest::addColumn<int>("vid");
    QTest::addColumn<int>("pid");
    QTest::newRow("usb") << "USB\\VID_0403&PID_6001" << 0x0403 << 0x6001;
    QTest::newRow("lower case") << "usb\\vid_0e8d&pid_2000\\5&1" << 0x0E8D << 0x2000;
    QTest::newRow("first occurrence") << "USB\\VID_1111&PID_2222\\VID_3333&PID_4444" << 0x1111 << 0x2222;
    QTest::newRow("pid without vid") << "USB\\PID_2012" << 0 << 0;
    QTest::newRow("vid without pid") << "USB\\VID_1A86" << 0x1A86 << 0;
    QTest::newRow("not hexadecimal") << "USB\\VID_ZZZZ&PID_12G4" << 0 << 0;
    QTest::newRow("short at the end") << "USB\\VID_04" << 0x04 << 0;
    QTest::newRow("signed digits") << "USB\\VID_-040&PID_+601" << 0 << 0;
    QTest::newRow("spaced digits") << "USB\\VID_ 403&PID_601 " << 0 << 0;
    QTest::newRow("no usb ids") << "ACPI\\PNP0501" << 0 << 0;
    QTest::newRow("virtual port") << "TARVO\\VIRTUAL_COM" << 0 << 0;
    // Hexadecimal digits only: no sign, no prefix, no blank.
    QTest::newRow("negative product") << "USB\\VID_1A86&PID_-9" << 0x1A86 << 0;
    QTest::newRow("prefixed vendor") << "USB\\VID_0x1F&PID_0001" << 0 << 0x0001;
    QTest::newRow("plus sign") << "USB\\VID_+1A8&PID_+7523" << 0 << 0;
    QTest::newRow("blank") << "USB\\VID_ 1A8&PID_7523" << 0 << 0x7523;
}

void TestConnectRules::vendorAndProductOfHardwareId()
{
    QFETCH(QString, hw);
    QFETCH(int, vid);
    QFETCH(int, pid);
    TSerialPortRec rec;
    rec.HWStr = hw;
    QCOMPARE(rec.VendorID(), vid);
    QCOMPARE(rec.ProductID(), pid);
}

void TestConnectRules::linuxDeviceComNumbers_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<int>("com");
    QTest::newRow("ttyS0") << "ttyS0" << 1;
    QTest::newRow("ttyS31") << "ttyS31" << 32;
    QTest::newRow("ttyS32 out of the block") << "ttyS32" << -1;
    QTest::newRow("ttyUSB0") << "ttyUSB0" << 33;
    QTest::newRow("ttyUSB5") << "ttyUSB5" << 38;
    QTest::newRow("ttyACM0") << "ttyACM0" << 65;
    QTest::newRow("ttyAMA1") << "ttyAMA1" << 98;
    QTest::newRow("rfcomm0") << "rfcomm0" << 129;
    QTest::newRow("other family") << "ttySAC0" << -1;
    QTest::newRow("no number") << "ttyUSB" << -1;
    QTest::newRow("unknown") << "ttyXRUSB0" << -1;
}

void TestConnectRules::linuxDeviceComNumbers()
{
    QFETCH(QString, device);
    QFETCH(int, com);
    QCOMPARE(TSerialPorts::SystemPortComNumber(device), com);
}

// Ports a driver component lists in its settings join the system's ports:
// by the same naming rules, and never twice with one COM number.
void TestConnectRules::componentPortsJoinTheList()
{
    {
        QSettings settings(QStringLiteral("QV"), QStringLiteral("Tarvo"));
        settings.remove(QStringLiteral("Ports"));
        settings.setValue(QStringLiteral("Ports/COM201/FriendlyName"), QStringLiteral("Виртуальная ККТ (COM201)"));
        settings.setValue(QStringLiteral("Ports/COM201/HardwareId"), QStringLiteral("TARVO\\VIRTUAL_COM"));
        settings.setValue(QStringLiteral("Ports/Dup/FriendlyName"), QStringLiteral("Second (COM201)"));
        settings.setValue(QStringLiteral("Ports/LPT/FriendlyName"), QStringLiteral("Printer (LPT1)"));
        settings.setValue(QStringLiteral("Ports/USB/FriendlyName"), QStringLiteral("Adapter (COM202)"));
        settings.setValue(QStringLiteral("Ports/USB/HardwareId"), QStringLiteral("USB\\VID_0E8D&PID_0003"));
    }
    TSerialPorts ports;
    ports.EnumPorts();
    const int virt = ports.IndexOfComNumber(201);
    QVERIFY(virt >= 0);
    QCOMPARE(ports.Item(virt).Name, QStringLiteral("COM201"));
    QCOMPARE(ports.Item(virt).FriendlyName, QStringLiteral("Виртуальная ККТ (COM201)"));
    const int usb = ports.IndexOfComNumber(202);
    QVERIFY(usb >= 0);
    QCOMPARE(ports.Item(usb).VendorID(), 0x0E8D);
    int withCom201 = 0;
    for (int i = 0; i < ports.Count(); ++i) {
        QVERIFY(ports.Item(i).ComNumber >= 0);
        withCom201 += ports.Item(i).ComNumber == 201;
    }
    QCOMPARE(withCom201, 1);
    QCOMPARE(ports.IndexOfComNumber(-1), -1);
}

// The component's ports are read only after the driver's settings file was
// screened: an unsafe file is moved aside and lists no port.
void TestConnectRules::componentPortsComeFromScreenedSettings()
{
    const QByteArray written = WriteUnsafeDriverSettings(
        "[Ports]\nCOM203\\FriendlyName=Virtual (COM203)\nCOM203\\HardwareId=TARVO\\\\VIRTUAL_COM\n");
    QVERIFY(!written.isEmpty());
    QVERIFY(TSerialPorts::ComponentPorts().isEmpty());
    QVERIFY(DriverSettingsMovedAside(written));
    TSerialPorts ports;
    ports.EnumPorts();
    QCOMPARE(ports.IndexOfComNumber(203), -1);
    QFile::remove(DriverSettingsPath() + QStringLiteral(".damaged"));
}

void TestConnectRules::speedCodes_data()
{
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("back");
    QTest::newRow("2400") << 2400 << 0 << 2400;
    QTest::newRow("4800") << 4800 << 1 << 4800;
    QTest::newRow("921600") << 921600 << 9 << 921600;
    QTest::newRow("unknown speed") << 14400 << 6 << 115200;
    QTest::newRow("zero") << 0 << 6 << 115200;
}

void TestConnectRules::speedCodes()
{
    QFETCH(int, speed);
    QFETCH(int, code);
    QFETCH(int, back);
    QCOMPARE(TTarvoBaudrate::BaudrateToCode(speed), code);
    QCOMPARE(TTarvoBaudrate::CodeToBaudrate(code), back);
    QCOMPARE(TTarvoBaudrate::CodeToBaudrate(10), 115200);
    QCOMPARE(TTarvoBaudrate::CodeToBaudrate(-1), 115200);
}

QTEST_GUILESS_MAIN(TestConnectRules)
#include "tst_connect_rules.moc"
