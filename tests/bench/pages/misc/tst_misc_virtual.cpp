// The connection pages against the virtual cash register: the connection
// test's worker with injected faults, the print timing test, the device
// search, the device's exchange parameters, the waits and the logical
// devices kept in the driver's settings.

#include "PageTestSupport.h"
#include "VirtualDeviceFixture.h"

#include "bench/pages/misc/fmuConnection.h"
#include "bench/pages/misc/fmuConnectionTest.h"
#include "bench/pages/misc/fmuFindDevice.h"
#include "bench/pages/misc/fmuLogicDevice.h"
#include "common/ErrorReport.h"
#include "driver/untDriver.h"
#include "emulator/device/EmuSettings.h"
#include "emulator/device/EmuStore.h"
#include "emulator/state/EmuTape.h"
#include "emulator/surface/status/EmuStatus.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QtTest>

#include <functional>
#include <memory>

class TestMiscVirtual : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void connectionTestWithFaults_data();
    void connectionTestWithFaults();
    void connectionTestEndsWithPage_data();
    void connectionTestEndsWithPage();
    void printTest_data();
    void printTest();

    void findDevice_data();
    void findDevice();

    void exchangeParamsKeptInDevice();
    void tcpPortKeptAsOneByteCode_data();
    void tcpPortKeptAsOneByteCode();
    void serialSpeedMovesDevice();
    void exchangeParamsRefused_data();
    void exchangeParamsRefused();
    void waits_data();
    void waits();

    void logicalDevices();
    void logicalDevicesRefused_data();
    void logicalDevicesRefused();

private:
    // device() exposes the emulated device so its settings can be read directly; change() applies
    // an edit through the fixture and fails the test unless that returns 0.
    TEmuDevice &device() { return FVirtual.Device(); }
    void change(const std::function<void(TEmuDevice &)> &edit) { QCOMPARE(FVirtual.Change(edit), 0); }
    // Moves the virtual device to a COM number and speed code, where the serial links and the
    // search look for it.
    void placeDevice(int comNumber, int baudRate)
    {
        change([=](TEmuDevice &dev) {
            EmuSetSettingValue(dev, QLatin1String(EmuSetting::ComNumber), comNumber);
            EmuSetSettingValue(dev, QLatin1String(EmuSetting::BaudRate), baudRate);
        });
    }

    // FReports is declared before the hook that points to it, so the list outlives the hook.
    TVirtualDeviceFixture FVirtual;
    QStringList FReports;
    TErrorReports FReportHook{&FReports}; // every test's error reports
};

void TestMiscVirtual::initTestCase()
{
    // The whole run stops early if the virtual device fixture could not be set up.
    QVERIFY(FVirtual.IsValid());
    QStandardPaths::setTestModeEnabled(true); // the driver's settings go to a test folder
}

void TestMiscVirtual::init()
{
    // Clearing these settings removes logical devices stored by an earlier test, because that list
    // persists across driver objects.
    QSettings(QStringLiteral("QV"), QStringLiteral("Tarvo")).clear();
    FReports.clear();
    FVirtual.Start();
    // A short driver timeout keeps the tests that expect no answer quick.
    Driver().setTimeout(20);
}

void TestMiscVirtual::cleanup()
{
    // The driver is released before checking that no error reports were raised.
    FreeDriver();
    QVERIFY2(FReports.isEmpty(), qPrintable(FReports.join('\n')));
}

// ---------------------------------------------------------------------------
// Connection test

void TestMiscVirtual::connectionTestWithFaults_data()
{
    // The rows choose the FN check, the method made to fail with 0x50 (none when empty), whether
    // the fault repeats, and whether the page stops on error.
    QTest::addColumn<bool>("checkFM");
    QTest::addColumn<QString>("faultMethod");
    QTest::addColumn<bool>("always");
    QTest::addColumn<bool>("stopOnError");
    QTest::newRow("one fault, stop on error") << false << "GetDeviceMetrics" << false << true;
    QTest::newRow("FN fails, stop on error") << true << "FNGetStatus" << true << true;
    QTest::newRow("every command fails, no stop") << false << "GetDeviceMetrics" << true << false;
    QTest::newRow("no fault") << false << QString() << false << false;
}

// With "Остановка при ошибке" the loop ends after the first failing command
// and the driver is disconnected; without it the loop counts the errors and
// runs until "Прервать".
void TestMiscVirtual::connectionTestWithFaults()
{
    QFETCH(bool, checkFM);
    QFETCH(QString, faultMethod);
    QFETCH(bool, always);
    QFETCH(bool, stopOnError);
    QCOMPARE(Driver().Connect(), 0);
    // An empty method name leaves the device without a fault, which gives the error-free row.
    if (!faultMethod.isEmpty())
        change([&](TEmuDevice &dev) { dev.setFault(faultMethod, 0x50, always); });
    TfmConnectionTest page;
    Child<QCheckBox>(&page, "chkCheckFM")->setChecked(checkFM);
    Child<QCheckBox>(&page, "chbStopOnError")->setChecked(stopOnError);

    Click(&page, "btnStart");
    // Without stop-on-error the loop ends only on Stop, so it is allowed to pass 20 repetitions
    // and confirmed still running before the click.
    if (!stopOnError) {
        QTRY_VERIFY(page.RepCount() > 20);
        QVERIFY(page.Running());
        Click(&page, "btnStop");
    }
    QTRY_VERIFY(!page.Running());

    const int repCount = page.RepCount();
    if (stopOnError) {
        // With stop-on-error the first command fails, so exactly one repetition and one error are
        // counted.
        QCOMPARE(repCount, 1);
        QCOMPARE(page.ErrCount(), 1);
    } else {
        // Without stopping, the errors equal the repetitions when every command fails and are zero
        // with no fault.
        QCOMPARE(page.ErrCount(), faultMethod.isEmpty() ? 0 : repCount);
    }
    QCOMPARE(Child<QLineEdit>(&page, "edtRepCount")->text(), QString::number(repCount));
    QCOMPARE(Child<QLineEdit>(&page, "edtErrCount")->text(), QString::number(page.ErrCount()));
    // The rate is errors per repetition as a percentage, shown in the current locale with two
    // decimals; one error in one repetition gives 100 with two decimals.
    const double errRate = page.ErrCount() * 100.0 / repCount;
    QCOMPARE(Child<QLineEdit>(&page, "edtErrRate")->text(), QLocale().toString(errRate, 'f', 2));
    // Every path ends disconnected, with the FN flag as set, with StatusCommand 2 because short
    // status stays unchecked, and with both start buttons enabled again.
    QVERIFY(!Driver().Connected());
    QCOMPARE(Driver().CheckFMConnection(), checkFM);
    QCOMPARE(Driver().StatusCommand(), 2);
    QVERIFY(Child<QPushButton>(&page, "btnStart")->isEnabled());
    QVERIFY(Child<QPushButton>(&page, "btnConnectionTest")->isEnabled());
}

void TestMiscVirtual::connectionTestEndsWithPage_data()
{
    // false closes the page and true destroys it while the worker is still running.
    QTest::addColumn<bool>("destroy");
    QTest::newRow("page closed") << false;
    QTest::newRow("page destroyed") << true;
}

// Closing the page stops the loop; destroying it mid-test waits for the
// worker, so nothing touches the page or the driver afterwards.
void TestMiscVirtual::connectionTestEndsWithPage()
{
    QFETCH(bool, destroy);
    auto page = std::make_unique<TfmConnectionTest>();
    page->show();
    // Short status makes the worker repeat GetShortECRStatus.
    Child<QCheckBox>(page.get(), "chkUseShortStatus")->setChecked(true);
    Click(page.get(), "btnStart");
    // The print test button stays disabled while the loop runs.
    QVERIFY(!Child<QPushButton>(page.get(), "btnConnectionTest")->isEnabled());
    QTRY_VERIFY(page->RepCount() > 20);
    if (destroy) {
        // Destroying the page has to wait for the worker; a 0 from the next status command shows
        // the driver and device answer again.
        page.reset();
        const int code = Driver().GetShortECRStatus(); // the device is free again
        QCOMPARE(code, 0);
        return;
    }
    page->close();
    QTRY_VERIFY(!page->Running());
    // With no fault the loop counts no errors, and closing the page leaves the driver
    // disconnected.
    QCOMPARE(page->ErrCount(), 0);
    QVERIFY(!Driver().Connected());
}

void TestMiscVirtual::printTest_data()
{
    // fault makes the first PrintString fail with 0x6B, and lines is how many text records the
    // tape should hold before the cut.
    QTest::addColumn<bool>("fault");
    QTest::addColumn<int>("lines");
    QTest::newRow("all lines") << false << 100;
    QTest::newRow("error on the first line") << true << 0;
}

// 100 lines on the tape, then the cut; an error on the first line prints
// nothing more, still cuts and shows the time.
void TestMiscVirtual::printTest()
{
    QFETCH(bool, fault);
    QFETCH(int, lines);
    if (fault)
        change([](TEmuDevice &dev) { dev.setFault(QStringLiteral("PrintString"), 0x6B, false); });
    TfmConnectionTest page;
    Click(&page, "btnConnectionTest");

    TEmuStore store;
    // The tape is read straight from the virtual device's store at the path in TARVO_VIRTUAL_DB.
    QVERIFY(store.open(qEnvironmentVariable("TARVO_VIRTUAL_DB")));
    const QVector<TEmuTapeRecord> tape = EmuTapeReadLast(store, 1000);
    // The tape is expected to hold exactly the printed lines and one cut record after them.
    QCOMPARE(tape.size(), lines + 1);
    for (int i = 0; i < lines; ++i)
        QCOMPARE(tape[i].text, QStringLiteral("Строка для печати"));
    QCOMPARE(tape.last().kind, EmuTapeKind::Cut);
    // The cut succeeds even after a print error, so the driver's last result is 0.
    QCOMPARE(Driver().ResultCode(), 0);
    QVERIFY(!Child<QLineEdit>(&page, "edtTime")->text().isEmpty());
}

// ---------------------------------------------------------------------------
// Device search

void TestMiscVirtual::findDevice_data()
{
    // comNumber and baudRate place the device; 300 lies beyond COM256, the last port searched.
    QTest::addColumn<int>("comNumber");
    QTest::addColumn<int>("baudRate");
    QTest::addColumn<QString>("memo");
    QTest::newRow("COM7 115200") << 7 << 6 << "Устройство найдено.\nПорт: COM7, Скорость: 115200";
    QTest::newRow("COM1 4800") << 1 << 1 << "Устройство найдено.\nПорт: COM1, Скорость: 4800";
    QTest::newRow("last port, slowest speed") << 256 << 0 << "Устройство найдено.\nПорт: COM256, Скорость: 2400";
    QTest::newRow("port beyond the search") << 300 << 1 << "Устройство не найдено.";
}

// The search finds the virtual device on its port and speed and leaves the
// driver linked to it over the serial port. The bytes shown are the search's
// own probe, never those of the command before it.
void TestMiscVirtual::findDevice()
{
    QFETCH(int, comNumber);
    QFETCH(int, baudRate);
    TDriver &driver = Driver();
    // GetECRStatus first leaves its own exchange bytes in ECRInput, so the later check can tell
    // them apart from the search's probe.
    QCOMPARE(driver.GetECRStatus(), 0);
    QVERIFY(driver.ECRInput().startsWith(QStringLiteral("11 ")));
    placeDevice(comNumber, baudRate);
    // The connection settings are changed to other values so the checks below show that the search
    // replaces them with the found device's.
    driver.setConnectionType(6);
    driver.setComNumber(2);
    driver.setBaudRate(3);
    TfmFindDevice page;

    Click(&page, "btnFind");

    QTEST(Child<QPlainTextEdit>(&page, "Memo")->toPlainText(), "memo");
    const bool found = comNumber <= 256;
    // After the search ECRInput holds only the probe's bytes, found or not; ECROutput holds the
    // answer, or is empty when nothing answered.
    QCOMPARE(driver.ECRInput(), QStringLiteral("FC"));
    if (found)
        QVERIFY2(driver.ECROutput().startsWith(QStringLiteral("FC 00 ")), qPrintable(driver.ECROutput()));
    else
        QCOMPARE(driver.ECROutput(), QString());
    QCOMPARE(driver.Connected(), found);
    // A found device is linked with connection type 0 on its own port and speed, and a following
    // status command succeeds.
    if (found) {
        QCOMPARE(driver.ConnectionType(), 0);
        QCOMPARE(driver.ComNumber(), comNumber);
        QCOMPARE(driver.BaudRate(), baudRate);
        QCOMPARE(driver.GetShortECRStatus(), 0);
    }
}

// ---------------------------------------------------------------------------
// Exchange parameters and waits

// Written through the page for one interface, read back by another driver
// object: the parameters live in the device, per interface.
void TestMiscVirtual::exchangeParamsKeptInDevice()
{
    // The driver is connected first so the page's commands reach the device.
    QCOMPARE(Driver().Connect(), 0);
    TfmConnection page;
    page.Initialize();
    auto *cbPortNumber = Child<QComboBox>(&page, "cbPortNumber");
    auto *seTimeout = Child<QSpinBox>(&page, "seTimeout");
    auto *cbBaudRate = Child<QComboBox>(&page, "cbBaudRate");
    auto *seTCPPortCode = Child<QSpinBox>(&page, "seTCPPortCode");
    // The TCP socket item gets timeout 250, speed index 3 and code 0x25.
    cbPortNumber->setCurrentIndex(4); // TCP socket
    seTimeout->setValue(250);
    cbBaudRate->setCurrentIndex(3);
    seTCPPortCode->setValue(0x25);
    Click(&page, "btnSetExchangeParam");
    QCOMPARE(Driver().ResultCode(), 0);
    // The USB item gets other values, which must not overwrite the TCP ones.
    cbPortNumber->setCurrentIndex(2); // USB
    seTimeout->setValue(40);
    cbBaudRate->setCurrentIndex(9);
    Click(&page, "btnSetExchangeParam");

    // A second driver object over the serial link reads interface 128's parameters, and code 0x25
    // comes back as port 0x2035.
    TTarvo other(std::make_shared<TVirtualTarvo>());
    other.setConnectionType(0);
    other.setComNumber(1);
    other.setBaudRate(1);
    other.setPortNumber(128);
    QCOMPARE(other.GetExchangeParam(), 0);
    QCOMPARE(other.Timeout(), 250);
    QCOMPARE(other.BaudRate(), 3);
    QCOMPARE(other.TCPPort(), 0x2035);

    // The fields are overwritten before each read so that the values read back can only come from
    // the device.
    cbPortNumber->setCurrentIndex(4);
    seTimeout->setValue(1);
    cbBaudRate->setCurrentIndex(0);
    seTCPPortCode->setValue(0);
    Click(&page, "btnGetExchangeParam");
    QCOMPARE(seTimeout->value(), 250);
    QCOMPARE(cbBaudRate->currentIndex(), 3);
    QCOMPARE(seTCPPortCode->value(), 0x25);
    // Switching to USB and reading again returns its own timeout 40 and speed index 9.
    cbPortNumber->setCurrentIndex(2);
    Click(&page, "btnGetExchangeParam");
    QCOMPARE(seTimeout->value(), 40);
    QCOMPARE(cbBaudRate->currentIndex(), 9);
}

void TestMiscVirtual::tcpPortKeptAsOneByteCode_data()
{
    // The rows fit a one-byte code made of the port's top four bits and the low four bits of its
    // low byte, read back as (high nibble << 12) + 0x30 + low nibble: 7778 = 0x1E62 gives code
    // 0x12 and reads 0x1032 = 4146, and 65535 gives 0xFF and reads 0xF03F.
    QTest::addColumn<int>("written");
    QTest::addColumn<int>("read");
    QTest::newRow("4146 (code 0x12) is kept") << 4146 << 4146;
    QTest::newRow("7778 reads back as 4146") << 7778 << 4146;
    QTest::newRow("48 (code 0) is kept") << 48 << 48;
    QTest::newRow("65535") << 65535 << 0xF03F;
}

void TestMiscVirtual::tcpPortKeptAsOneByteCode()
{
    QFETCH(int, written);
    TDriver &driver = Driver();
    // The port is written together with interface 128, timeout 100 and speed 1.
    driver.setPortNumber(128);
    driver.setTimeout(100);
    driver.setBaudRate(1);
    driver.setTCPPort(written);
    QCOMPARE(driver.SetExchangeParam(), 0);
    // The port is zeroed before the read so the result must come from the device.
    driver.setTCPPort(0);
    QCOMPARE(driver.GetExchangeParam(), 0);
    QTEST(driver.TCPPort(), "read");
}

// The RS-232 speed is the virtual port's speed: changing it moves the device
// (a driver linked over that port follows it) and the search finds it there.
void TestMiscVirtual::serialSpeedMovesDevice()
{
    TDriver &driver = Driver();
    QCOMPARE(driver.Connect(), 0);
    // Writing speed 6 to interface 0 changes the device's serial speed, and the driver linked over
    // that port follows it and still gets status.
    driver.setPortNumber(0);
    driver.setTimeout(100);
    driver.setBaudRate(6);
    QCOMPARE(driver.SetExchangeParam(), 0);
    QCOMPARE(driver.BaudRate(), 6);
    QCOMPARE(driver.GetShortECRStatus(), 0);

    TTarvo other(std::make_shared<TVirtualTarvo>());
    other.setConnectionType(0);
    other.setComNumber(1);
    other.setBaudRate(1);
    other.setTimeout(0);
    // A second driver at the old speed 1 gets -1, and at speed 6 it connects.
    QCOMPARE(other.Connect(), -1); // nobody answers at the old speed
    other.setBaudRate(6);
    QCOMPARE(other.Connect(), 0);

    TfmFindDevice page;
    // The search then finds the device on COM1 at 115200.
    Click(&page, "btnFind");
    QCOMPARE(Child<QPlainTextEdit>(&page, "Memo")->toPlainText(),
             QStringLiteral("Устройство найдено.\nПорт: COM1, Скорость: 115200"));
}

void TestMiscVirtual::exchangeParamsRefused_data()
{
    // Each row carries one invalid value: interface 7, speed code 10 or timeout -1.
    QTest::addColumn<int>("portNumber");
    QTest::addColumn<int>("baudRate");
    QTest::addColumn<int>("timeout");
    QTest::newRow("unknown interface") << 7 << 1 << 100;
    QTest::newRow("speed code 10") << 0 << 10 << 100;
    QTest::newRow("negative timeout") << 2 << 1 << -1;
}

// A refused write changes nothing in the device.
void TestMiscVirtual::exchangeParamsRefused()
{
    QFETCH(int, portNumber);
    QFETCH(int, baudRate);
    QFETCH(int, timeout);
    TDriver &driver = Driver();
    QCOMPARE(driver.Connect(), 0);
    driver.setPortNumber(portNumber);
    driver.setBaudRate(baudRate);
    driver.setTimeout(timeout);
    // Each of these writes returns 0x33.
    QCOMPARE(driver.SetExchangeParam(), 0x33);
    // The device's serial speed setting keeps its earlier value 1.
    QCOMPARE(EmuSettingValue(device(), QLatin1String(EmuSetting::BaudRate)).toInt(), 1);
    // Interface 2 must read back timeout 100 and speed 6, so the refused write to it in the
    // negative-timeout row left it unchanged.
    driver.setPortNumber(2);
    QCOMPARE(driver.GetExchangeParam(), 0);
    QCOMPARE(driver.Timeout(), 100);
    QCOMPARE(driver.BaudRate(), 6);
}

void TestMiscVirtual::waits_data()
{
    // The rows give the wait command, the driver's COM number, whether the device holds an open
    // receipt, and the expected result and check box state.
    QTest::addColumn<QString>("method");
    QTest::addColumn<int>("comNumber");
    QTest::addColumn<bool>("receiptOpen");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("connected");
    QTest::newRow("connection, device there") << "WaitConnection" << 1 << false << 0 << true;
    // COM2 reaches no device, so the wait returns -1 and the box stays unchecked.
    QTest::newRow("connection, wrong port") << "WaitConnection" << 2 << false << -1 << false;
    QTest::newRow("receipt closed") << "WaitForCheckClose" << 1 << false << 0 << true;
    // With the receipt kept open, WaitForCheckClose ends with 0x4A while the link stays connected.
    QTest::newRow("receipt stays open") << "WaitForCheckClose" << 1 << true << 0x4A << true;
}

// Through the connection page's wait commands.
void TestMiscVirtual::waits()
{
    QFETCH(QString, method);
    QFETCH(int, comNumber);
    QFETCH(bool, receiptOpen);
    if (receiptOpen)
        change([](TEmuDevice &dev) { dev.setValue(QLatin1String(EmuKey::ReceiptOpen), true); });
    TDriver &driver = Driver();
    driver.setComNumber(comNumber);
    // A short exchange timeout and a 50 connection timeout keep the failing waits brief, and the
    // page writes the 50 into the driver, as checked below.
    driver.setTimeout(10);
    TfmConnection page;
    Child<QSpinBox>(&page, "seConnectionTimeout")->setValue(50);

    // Only the two waits in the data rows are mapped to their buttons.
    Click(&page, method == QLatin1String("WaitConnection") ? "btnWaitConnection" : "btnWaitForCheckClose");

    QTEST(driver.ResultCode(), "code");
    QCOMPARE(driver.ConnectionTimeout(), 50);
    QTEST(Child<QCheckBox>(&page, "chkConnected")->isChecked(), "connected");
}

// ---------------------------------------------------------------------------
// Logical devices

namespace {

// comIndex and speed are combo indexes, not a COM number or baud rate: comIndex 2 shows COM3 and
// speed 1 shows 4800.
struct TLDFields
{
    QString name;
    int comIndex;
    int speed;
    int timeout;
    QString computer;
};

// Fills the fields that an add or a write sends, leaving number and index as they are.
void fillLD(QWidget *page, const TLDFields &f)
{
    Child<QLineEdit>(page, "edtLDName")->setText(f.name);
    Child<QComboBox>(page, "cbComNumber")->setCurrentIndex(f.comIndex);
    Child<QComboBox>(page, "cbBaudRate")->setCurrentIndex(f.speed);
    Child<QSpinBox>(page, "seTimeout")->setValue(f.timeout);
    Child<QLineEdit>(page, "edtComputerName")->setText(f.computer);
}

// Packs the fields into one line, "name #number [index] COM speed timeout computer of count", so
// that a single comparison checks them all.
QString shownLD(QWidget *page)
{
    return QStringLiteral("%1 #%2 [%3] %4 %5 %6 %7 of %8")
        .arg(Child<QLineEdit>(page, "edtLDName")->text())
        .arg(Child<QSpinBox>(page, "seLDNumber")->value())
        .arg(Child<QSpinBox>(page, "seLDIndex")->value())
        .arg(Child<QComboBox>(page, "cbComNumber")->currentText(), Child<QComboBox>(page, "cbBaudRate")->currentText())
        .arg(Child<QSpinBox>(page, "seTimeout")->value())
        .arg(Child<QLineEdit>(page, "edtComputerName")->text(), Child<QLineEdit>(page, "edtLDCount")->text());
}

} // namespace

// A whole round through the page: two profiles added, enumerated, read,
// changed, made active (the driver takes the active profile's connection
// parameters) and deleted; another driver object sees the same list.
void TestMiscVirtual::logicalDevices()
{
    TDriver &driver = Driver();
    TfmLogicDevice page;
    page.Initialize();
    // The first add gets number 1 at index 0, and the count becomes 1.
    fillLD(&page, {QStringLiteral("Касса 1"), 2, 1, 500, QStringLiteral("localhost")});
    Click(&page, "btnAddLD");
    QCOMPARE(shownLD(&page), QStringLiteral("Касса 1 #1 [0] COM3 4800 500 localhost of 1"));
    // The second add gets number 2 at index 1, and the count becomes 2.
    fillLD(&page, {QStringLiteral("Касса 2"), 4, 6, 1000, QStringLiteral("server")});
    Click(&page, "btnAddLD");
    QCOMPARE(shownLD(&page), QStringLiteral("Касса 2 #2 [1] COM5 115200 1000 server of 2"));

    // Enumerating index 0 brings the first profile back into the fields.
    Child<QSpinBox>(&page, "seLDIndex")->setValue(0);
    Click(&page, "btnEnumLD");
    QCOMPARE(shownLD(&page), QStringLiteral("Касса 1 #1 [0] COM3 4800 500 localhost of 2"));

    // Number 1, still in the field after the enumeration, is rewritten with COM7, 9600 and timeout
    // 700.
    fillLD(&page, {QStringLiteral("Касса 1 (зал)"), 6, 2, 700, QStringLiteral("localhost")});
    Click(&page, "btnSetParamLD");
    QCOMPARE(driver.ResultCode(), 0);
    // The fields are cleared before GetParamLD on number 1, so the values shown must come from the
    // stored profile.
    fillLD(&page, {QString(), 0, 0, 0, QString()});
    Child<QSpinBox>(&page, "seLDNumber")->setValue(1);
    Click(&page, "btnGetParamLD");
    QCOMPARE(shownLD(&page), QStringLiteral("Касса 1 (зал) #1 [0] COM7 9600 700 localhost of 2"));

    // Activating number 2 copies its COM number, speed, timeout and computer name into the
    // driver's connection properties.
    Child<QSpinBox>(&page, "seLDNumber")->setValue(2);
    Click(&page, "btnSetActiveLD");
    QCOMPARE(driver.ComNumber(), 5);
    QCOMPARE(driver.BaudRate(), 6);
    QCOMPARE(driver.Timeout(), 1000);
    QCOMPARE(driver.ComputerName(), QStringLiteral("server"));

    // A fresh driver object sees the same active profile and count, so the list is kept in the
    // settings that init clears.
    TTarvo other(std::make_shared<TVirtualTarvo>());
    QCOMPARE(other.GetActiveLD(), 0);
    QCOMPARE(other.LDName(), QStringLiteral("Касса 2"));
    QCOMPARE(other.GetCountLD(), 0);
    QCOMPARE(other.LDCount(), 2);

    Child<QSpinBox>(&page, "seLDNumber")->setValue(2);
    // Deleting number 2 drops the count to 1; it was the active profile, so GetActiveLD then fails
    // with 0x34.
    Click(&page, "btnDeleteLD");
    QCOMPARE(driver.ResultCode(), 0);
    QCOMPARE(Child<QLineEdit>(&page, "edtLDCount")->text(), QStringLiteral("1"));
    Click(&page, "btnGetActiveLD"); // the active profile is gone
    QCOMPARE(driver.ResultCode(), 0x34);
    Click(&page, "btnGetCountLD");
    QCOMPARE(Child<QLineEdit>(&page, "edtLDCount")->text(), QStringLiteral("1"));
}

void TestMiscVirtual::logicalDevicesRefused_data()
{
    // The rows name the method, the LD number, index and COM number to set, and the expected code:
    // 0x34 for an unknown number or an index past the one profile or below 0, and -22 for COM 0 or
    // COM 257.
    QTest::addColumn<QString>("method");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("comNumber");
    QTest::addColumn<int>("code");
    QTest::newRow("delete unknown number") << "DeleteLD" << 5 << 0 << 1 << 0x34;
    QTest::newRow("read unknown number") << "GetParamLD" << 0 << 0 << 1 << 0x34;
    QTest::newRow("activate unknown number") << "SetActiveLD" << 5 << 0 << 1 << 0x34;
    QTest::newRow("enumerate past the end") << "EnumLD" << 1 << 1 << 1 << 0x34;
    QTest::newRow("enumerate negative index") << "EnumLD" << 1 << -1 << 1 << 0x34;
    QTest::newRow("write unknown number") << "SetParamLD" << 5 << 0 << 1 << 0x34;
    QTest::newRow("write port 0") << "SetParamLD" << 1 << 0 << 0 << -22;
    QTest::newRow("add port 257") << "AddLD" << 0 << 0 << 257 << -22;
}

// Refusals leave the one stored profile as it was.
void TestMiscVirtual::logicalDevicesRefused()
{
    QFETCH(QString, method);
    QFETCH(int, number);
    QFETCH(int, index);
    QFETCH(int, comNumber);
    TDriver &driver = Driver();
    driver.setLDName(QStringLiteral("Касса"));
    driver.setLDComNumber(3);
    driver.setLDBaudrate(1);
    driver.setLDTimeout(100);
    // The one stored profile has COM3, speed 1 and timeout 100, and its add must return 0.
    QCOMPARE(driver.AddLD(), 0);

    driver.setLDNumber(number);
    driver.setLDIndex(index);
    // The row's COM number is set in the driver, so the methods that write send it; the final read
    // shows the stored profile kept COM3.
    driver.setLDComNumber(comNumber);
    TarvoMember member{};
    QVERIFY(TarvoMemberByName(method, &member));
    // The method is invoked by its member through the component, so one test body covers every
    // method name in the rows.
    QTEST(driver.Component()->Invoke(member), "code");

    // Afterwards the count is still 1, and profile 1 still reads COM3.
    QCOMPARE(driver.GetCountLD(), 0);
    QCOMPARE(driver.LDCount(), 1);
    driver.setLDNumber(1);
    QCOMPARE(driver.GetParamLD(), 0);
    QCOMPARE(driver.LDComNumber(), 3);
}

QTEST_MAIN(TestMiscVirtual)
#include "tst_misc_virtual.moc"
