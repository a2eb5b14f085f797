// The connection pages against the recording driver: the exact driver calls
// of every command and what each page shows afterwards.

#include "PageTestSupport.h"

#include "bench/pages/misc/fmuConnection.h"
#include "bench/pages/misc/fmuConnectionTest.h"
#include "bench/pages/misc/fmuFindDevice.h"
#include "bench/pages/misc/fmuLogicDevice.h"
#include "common/ControlParams.h"
#include "common/ErrorReport.h"
#include "driver/untDriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

using TScript = std::function<void(TRecordingDriver &)>;

} // namespace

// Registers the script type with Qt's meta-type system so the "script" column can be declared with
// QTest::addColumn and read back with QFETCH.
Q_DECLARE_METATYPE(TScript)

class TestMiscPages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void connectionCommands_data();
    void connectionCommands();
    void connectionMirrorsDriverWhenShown();
    void interfaceEnablesTcpFields_data();
    void interfaceEnablesTcpFields();
    void comListFilledByInitialize();

    void findDevice_data();
    void findDevice();

    void logicDeviceCommands_data();
    void logicDeviceCommands();

    void printTimingTest_data();
    void printTimingTest();
    void connectionTestCalls_data();
    void connectionTestCalls();

private:
    // Every test talks to the one recording driver held by the fixture, and that driver's log is
    // what the expected call lists are compared against.
    TRecordingDriver &driver() { return FFixture.Recorder(); }

    TRecordingDriverFixture FFixture;
    // FReports is declared before FReportHook, so the hook receives a pointer to a list that is
    // already constructed and that is destroyed only after the hook.
    QStringList FReports;
    TErrorReports FReportHook{&FReports}; // every test's error reports
};

// Runs before each data row and drops the reports and calls left by the previous row, so each
// row's log starts empty.
void TestMiscPages::init()
{
    FReports.clear();
    driver().clearLog();
}

// Runs after each row: the driver is released first, then the row fails if any error report was
// raised, and all of them are printed one per line.
void TestMiscPages::cleanup()
{
    FreeDriver();
    QVERIFY2(FReports.isEmpty(), qPrintable(FReports.join('\n')));
}

// ---------------------------------------------------------------------------
// Connection page

void TestMiscPages::connectionCommands_data()
{
    // Each row names the button to click, a script that programs the recorder before the click,
    // the exact ordered call log, and the four field values expected afterwards.
    QTest::addColumn<QString>("button");
    QTest::addColumn<TScript>("script");
    QTest::addColumn<QStringList>("calls");
    // Fields afterwards: timeout, speed position, TCP port code, check box.
    QTest::addColumn<int>("timeout");
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("tcpCode");
    QTest::addColumn<bool>("connected");

    // Rows that need no driver setup share this empty script.
    const TScript none = [](TRecordingDriver &) {};
    // The page: COM3, 115200, timeout 500, TCP socket with code 0x12,
    // connection timeout 2000.
    QTest::newRow("connect") << "btnConnect" << TScript([](TRecordingDriver &d) {
        // Connect() reports success by setting Connected in its outputs, and the check box follows
        // it; before the call the page writes ComNumber=3 (COM index 2), BaudRate=6, Timeout=500
        // and TCPPort=4146 (code 0x12).
        d.setOutput(TarvoMember::Connect, TarvoMember::Connected, true);
    }) << QStringList{"ComNumber=3", "BaudRate=6", "Timeout=500", "TCPPort=4146", "Connect()"}
                             << 500 << 6 << 0x12 << true;
    QTest::newRow("connect fails") << "btnConnect" << TScript([](TRecordingDriver &d) {
        // A result of -1 sets no outputs, so the same writes and call are logged but the box stays
        // unchecked.
        d.setResult(TarvoMember::Connect, -1);
    }) << QStringList{"ComNumber=3", "BaudRate=6", "Timeout=500", "TCPPort=4146", "Connect()"}
                                   << 500 << 6 << 0x12 << false;
    QTest::newRow("disconnect") << "btnDisconnect" << TScript([](TRecordingDriver &d) {
        // Disconnect starts from a connected driver and clears Connected; the page writes no
        // properties for it, so only Disconnect() is logged.
        d.preset(TarvoMember::Connected, true);
        d.setOutput(TarvoMember::Disconnect, TarvoMember::Connected, false);
    }) << QStringList{"Disconnect()"}
                                << 500 << 6 << 0x12 << false;
    // A driver port of 7778 (0x1E62) shows code 0x12.
    QTest::newRow("get parameters") << "btnGetExchangeParam" << TScript([](TRecordingDriver &d) {
        // The page writes interface 128 (item 4, the TCP socket) and then reads: timeout 150 and
        // speed index 2 land in the fields, and port 7778 is reduced to code 0x12.
        d.setOutput(TarvoMember::GetExchangeParam, TarvoMember::Timeout, 150);
        d.setOutput(TarvoMember::GetExchangeParam, TarvoMember::BaudRate, 2);
        d.setOutput(TarvoMember::GetExchangeParam, TarvoMember::TCPPort, 7778);
    }) << QStringList{"PortNumber=128", "GetExchangeParam()"}
                                    << 150 << 2 << 0x12 << false;
    QTest::newRow("get parameters fails") << "btnGetExchangeParam" << TScript([](TRecordingDriver &d) {
        // With the nonzero result 0x33 the outputs are ignored, and timeout, speed and code keep
        // the values set before the click (500, 6, 0x12).
        d.setResult(TarvoMember::GetExchangeParam, 0x33);
        d.setOutput(TarvoMember::GetExchangeParam, TarvoMember::Timeout, 150);
        d.setOutput(TarvoMember::GetExchangeParam, TarvoMember::BaudRate, 2);
        d.setOutput(TarvoMember::GetExchangeParam, TarvoMember::TCPPort, 80);
    }) << QStringList{"PortNumber=128", "GetExchangeParam()"}
                                          << 500 << 6 << 0x12 << false;
    // SetExchangeParam writes timeout, speed, TCP port and interface in that order and reads
    // nothing back, so the fields are unchanged.
    QTest::newRow("set parameters") << "btnSetExchangeParam" << none
                                    << QStringList{"Timeout=500", "BaudRate=6", "TCPPort=4146", "PortNumber=128",
                                                   "SetExchangeParam()"}
                                    << 500 << 6 << 0x12 << false;
    // The waits write only ConnectionTimeout (2000) before calling, and WaitConnection's Connected
    // output checks the box.
    QTest::newRow("wait connection") << "btnWaitConnection" << TScript([](TRecordingDriver &d) {
        d.setOutput(TarvoMember::WaitConnection, TarvoMember::Connected, true);
    }) << QStringList{"ConnectionTimeout=2000", "WaitConnection()"}
                                     << 500 << 6 << 0x12 << true;
    // No outputs are programmed for the print and receipt waits, so the box stays unchecked.
    QTest::newRow("wait printing") << "btnWaitForPrinting" << none
                                   << QStringList{"ConnectionTimeout=2000", "WaitForPrinting()"} << 500 << 6 << 0x12
                                   << false;
    QTest::newRow("wait receipt") << "btnWaitForCheckClose" << none
                                  << QStringList{"ConnectionTimeout=2000", "WaitForCheckClose()"} << 500 << 6 << 0x12
                                  << false;
    // Clicking the box writes Connected=true directly, with no method call, and the box ends
    // checked.
    QTest::newRow("check box connects") << "chkConnected" << none << QStringList{"Connected=true"} << 500 << 6 << 0x12
                                        << true;
}

void TestMiscPages::connectionCommands()
{
    QFETCH(QString, button);
    QFETCH(TScript, script);
    QFETCH(QStringList, calls);
    TfmConnection page;
    page.Initialize();
    // Every row starts from the same fields: COM index 2 (COM3), speed index 6, timeout 500,
    // interface index 4, code 0x12 and connection timeout 2000.
    Child<QComboBox>(&page, "cbCOMNumber")->setCurrentIndex(2);
    Child<QComboBox>(&page, "cbBaudRate")->setCurrentIndex(6);
    Child<QSpinBox>(&page, "seTimeout")->setValue(500);
    // Index 4 is the TCP socket interface (code 128), which enables the code field set next.
    Child<QComboBox>(&page, "cbPortNumber")->setCurrentIndex(4);
    Child<QSpinBox>(&page, "seTCPPortCode")->setValue(0x12);
    Child<QSpinBox>(&page, "seConnectionTimeout")->setValue(2000);
    script(driver());

    // Click takes the object name as a C string, so the QString column is converted to Latin-1.
    Click(&page, button.toLatin1().constData());

    // COMPARE_CALLS checks the whole ordered log, so an extra, missing or reordered property write
    // fails the row.
    COMPARE_CALLS(driver().log(), calls);
    QTEST(Child<QSpinBox>(&page, "seTimeout")->value(), "timeout");
    QTEST(Child<QComboBox>(&page, "cbBaudRate")->currentIndex(), "speed");
    QTEST(Child<QSpinBox>(&page, "seTCPPortCode")->value(), "tcpCode");
    QTEST(Child<QCheckBox>(&page, "chkConnected")->isChecked(), "connected");
}

// Shown with a driver: the page mirrors the driver's connection properties;
// the connected box shows the driver's state and is never saved.
void TestMiscPages::connectionMirrorsDriverWhenShown()
{
    // Presets fill the driver's properties without logging anything, and the empty-log check at
    // the end relies on that.
    TRecordingDriver &d = driver();
    d.preset(TarvoMember::Timeout, 300);
    d.preset(TarvoMember::BaudRate, 3);
    d.preset(TarvoMember::ComNumber, 17);
    d.preset(TarvoMember::TCPPort, 7778);
    d.preset(TarvoMember::ConnectionTimeout, 4500);
    d.preset(TarvoMember::Connected, true);
    TfmConnection page;
    page.Initialize();
    page.show();
    // Both show() and UpdatePage() are called so the page reads the driver's properties into its
    // fields.
    page.UpdatePage();

    QCOMPARE(Child<QSpinBox>(&page, "seTimeout")->value(), 300);
    // Speed code 3 selects the combo item whose text is 19200, and ComNumber 17 selects COM17.
    QCOMPARE(Child<QComboBox>(&page, "cbBaudRate")->currentText(), QStringLiteral("19200"));
    QCOMPARE(Child<QComboBox>(&page, "cbCOMNumber")->currentText(), QStringLiteral("COM17"));
    // The raw port 7778 appears unchanged in the real-port field, while the code field shows 0x12
    // derived from it.
    QCOMPARE(Child<QLineEdit>(&page, "edtTCPPortReal")->text(), QStringLiteral("7778"));
    QCOMPARE(Child<QSpinBox>(&page, "seTCPPortCode")->value(), 0x12);
    QCOMPARE(Child<QSpinBox>(&page, "seConnectionTimeout")->value(), 4500);
    QVERIFY(Child<QCheckBox>(&page, "chkConnected")->isChecked());
    // The tag marks the box NoSaveTag, so the driver's connected state is not stored with the
    // page's saved values.
    QCOMPARE(ControlTag(Child<QCheckBox>(&page, "chkConnected")), NoSaveTag);
    QVERIFY(d.log().isEmpty()); // showing the page writes nothing
}

void TestMiscPages::interfaceEnablesTcpFields_data()
{
    // Each row gives an interface item index, the number that item carries, and whether the four
    // TCP widgets are enabled; only the TCP socket item (128) enables them.
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("RS-232") << 0 << 0 << false;
    QTest::newRow("Bluetooth") << 1 << 1 << false;
    QTest::newRow("USB") << 2 << 2 << false;
    QTest::newRow("WiFi") << 3 << 3 << false;
    QTest::newRow("TCP socket") << 4 << 128 << true;
}

void TestMiscPages::interfaceEnablesTcpFields()
{
    QFETCH(int, index);
    QFETCH(bool, enabled);
    TfmConnection page;
    page.Initialize();
    auto *cbPortNumber = Child<QComboBox>(&page, "cbPortNumber");
    // Initialize leaves index 0 current, and starting from 4 - index means the combo's current
    // item changes for every row (row 2 changes on this first call), so the change handler runs.
    cbPortNumber->setCurrentIndex(4 - index); // start from another item
    cbPortNumber->setCurrentIndex(index);
    QTEST(cbPortNumber->currentData().toInt(), "code");
    // The widgets are checked by name so a failure reports which one is wrong.
    for (const char *name : {"seTCPPortCode", "lblTCPPortCode", "edtTCPPortReal", "lblTCPPortReal"})
        QVERIFY2(Child<QWidget>(&page, name)->isEnabled() == enabled, name);
    // The timeout field stays enabled for every interface.
    QVERIFY(Child<QWidget>(&page, "seTimeout")->isEnabled());
}

// The forms hold 32 ports until Initialize fills 256, each item carrying its
// number; the interface list starts at its first item.
void TestMiscPages::comListFilledByInitialize()
{
    TfmConnection connection;
    TfmLogicDevice logicDevice;
    for (auto [page, name] : {std::pair<TPage *, const char *>{&connection, "cbCOMNumber"},
                              std::pair<TPage *, const char *>{&logicDevice, "cbComNumber"}}) {
        auto *list = Child<QComboBox>(page, name);
        // The list is checked before Initialize, when it holds the form's 32 items, and again
        // after, when it holds 256.
        QCOMPARE(list->count(), 32);
        page->Initialize();
        QCOMPARE(list->count(), 256);
        // The last item reads COM256 and carries 256, so item i carries i + 1.
        QCOMPARE(list->itemText(255), QStringLiteral("COM256"));
        QCOMPARE(list->itemData(255).toInt(), 256);
    }
    auto *cbPortNumber = Child<QComboBox>(&connection, "cbPortNumber");
    // The TCP item is selected before a second Initialize to show that Initialize returns the
    // interface list to item 0 and disables the TCP code field again.
    cbPortNumber->setCurrentIndex(4);
    connection.Initialize();
    QCOMPARE(cbPortNumber->currentIndex(), 0);
    QVERIFY(!Child<QWidget>(&connection, "seTCPPortCode")->isEnabled());
}

// ---------------------------------------------------------------------------
// Device search page

void TestMiscPages::findDevice_data()
{
    // Rows give FindDevice's result, its BaudRate output as a speed index (6 shows 115200, 0 shows
    // 2400) and the memo text expected; the COM output is 7 in every row.
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("baudRate");
    QTest::addColumn<QString>("memo");
    QTest::newRow("found") << 0 << 6 << "Устройство найдено.\nПорт: COM7, Скорость: 115200";
    QTest::newRow("found at 2400") << 0 << 0 << "Устройство найдено.\nПорт: COM7, Скорость: 2400";
    // A result of -1 yields only the not-found line, whatever the outputs hold.
    QTest::newRow("not found") << -1 << 6 << "Устройство не найдено.";
}

void TestMiscPages::findDevice()
{
    QFETCH(int, code);
    QFETCH(int, baudRate);
    TRecordingDriver &d = driver();
    d.setResult(TarvoMember::FindDevice, code);
    d.setOutput(TarvoMember::FindDevice, TarvoMember::ComNumber, 7);
    d.setOutput(TarvoMember::FindDevice, TarvoMember::BaudRate, baudRate);
    TfmFindDevice page;
    auto *memo = Child<QPlainTextEdit>(&page, "Memo");
    // The memo is filled before the search to show that the click replaces its text rather than
    // appending to it.
    memo->setPlainText(QStringLiteral("от прошлого поиска"));

    Click(&page, "btnFind");

    COMPARE_CALLS(d.log(), QStringList{"FindDevice()"});
    QTEST(memo->toPlainText(), "memo");
}

// ---------------------------------------------------------------------------
// Logical devices page

void TestMiscPages::logicDeviceCommands_data()
{
    // Each row gives the button, the code every logical-device method returns, the expected call
    // log, and whether the fields should show the driver's outputs afterwards.
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<bool>("readBack");

    // These are the writes made from the fields typed below: COM index 4 becomes LDComNumber=5,
    // and speed index 6 is written as 6.
    const QStringList toDriver{"LDName=Касса 2", "LDBaudrate=6", "LDComNumber=5", "LDComputerName=server",
                               "LDTimeout=300"};
    QTest::newRow("add") << "btnAddLD" << 0 << (toDriver + QStringList{"AddLD()"}) << true;
    // A refused add (-22) still reads back, so the page refreshes its fields whatever the result.
    QTest::newRow("add refused") << "btnAddLD" << -22 << (toDriver + QStringList{"AddLD()"}) << true;
    QTest::newRow("delete") << "btnDeleteLD" << 0 << QStringList{"LDNumber=2", "DeleteLD()"} << true;
    // Refreshed from the driver even when the driver refused.
    QTest::newRow("delete refused") << "btnDeleteLD" << 0x34 << QStringList{"LDNumber=2", "DeleteLD()"} << true;
    QTest::newRow("count") << "btnGetCountLD" << 0 << QStringList{"GetCountLD()"} << true;
    QTest::newRow("enumerate") << "btnEnumLD" << 0 << QStringList{"LDIndex=3", "EnumLD()"} << true;
    // SetParamLD writes the number first and then the same fields as an add; it is the only row
    // that does not read back.
    QTest::newRow("set parameters") << "btnSetParamLD" << 0
                                    << (QStringList{"LDNumber=2"} + toDriver + QStringList{"SetParamLD()"}) << false;
    QTest::newRow("get parameters") << "btnGetParamLD" << 0 << QStringList{"LDNumber=2", "GetParamLD()"} << true;
    QTest::newRow("set active") << "btnSetActiveLD" << 0 << QStringList{"LDNumber=2", "SetActiveLD()"} << true;
    // GetActiveLD refused with 0x34 still refreshes the fields.
    QTest::newRow("get active") << "btnGetActiveLD" << 0x34 << QStringList{"GetActiveLD()"} << true;
}

void TestMiscPages::logicDeviceCommands()
{
    QFETCH(QString, button);
    QFETCH(int, code);
    QFETCH(QStringList, calls);
    QFETCH(bool, readBack);
    TRecordingDriver &d = driver();
    // What the driver holds after each of the calls.
    const struct
    {
        TarvoMember member;
        QVariant value;
    } outputs[] = {
        {TarvoMember::LDName, QStringLiteral("Из драйвера")},
        {TarvoMember::LDNumber, 9},
        {TarvoMember::LDComNumber, 12},
        {TarvoMember::LDBaudrate, 2},
        {TarvoMember::LDCount, 4},
        {TarvoMember::LDIndex, 1},
        {TarvoMember::LDComputerName, QStringLiteral("host")},
        {TarvoMember::LDTimeout, 700},
    };
    // Every logical-device method gets the same result code and the same outputs, so the fields
    // can show these values only if the page reads them back.
    for (TarvoMember m :
         {TarvoMember::AddLD, TarvoMember::DeleteLD, TarvoMember::GetCountLD, TarvoMember::EnumLD,
          TarvoMember::SetParamLD, TarvoMember::GetParamLD, TarvoMember::SetActiveLD, TarvoMember::GetActiveLD}) {
        d.setResult(m, code);
        for (const auto &o : outputs)
            d.setOutput(m, o.member, o.value);
    }

    TfmLogicDevice page;
    page.Initialize();
    Child<QLineEdit>(&page, "edtLDName")->setText(QStringLiteral("Касса 2"));
    Child<QSpinBox>(&page, "seLDNumber")->setValue(2);
    Child<QSpinBox>(&page, "seLDIndex")->setValue(3);
    Child<QComboBox>(&page, "cbComNumber")->setCurrentIndex(4);
    Child<QComboBox>(&page, "cbBaudRate")->setCurrentIndex(6);
    Child<QSpinBox>(&page, "seTimeout")->setValue(300);
    Child<QLineEdit>(&page, "edtComputerName")->setText(QStringLiteral("server"));

    Click(&page, button.toLatin1().constData());

    COMPARE_CALLS(d.log(), calls);
    // All fields are gathered into one list so that a mismatch prints them together.
    const QStringList shown{Child<QLineEdit>(&page, "edtLDName")->text(),
                            QString::number(Child<QSpinBox>(&page, "seLDNumber")->value()),
                            QString::number(Child<QSpinBox>(&page, "seLDIndex")->value()),
                            Child<QComboBox>(&page, "cbComNumber")->currentText(),
                            Child<QComboBox>(&page, "cbBaudRate")->currentText(),
                            QString::number(Child<QSpinBox>(&page, "seTimeout")->value()),
                            Child<QLineEdit>(&page, "edtComputerName")->text(),
                            Child<QLineEdit>(&page, "edtLDCount")->text()};
    // On read-back, LDComNumber 12 shows COM12 and speed 2 shows 9600; without read-back the count
    // field stays empty and the other fields keep what was typed.
    if (readBack)
        QCOMPARE(shown, (QStringList{"Из драйвера", "9", "1", "COM12", "9600", "700", "host", "4"}));
    else
        QCOMPARE(shown, (QStringList{"Касса 2", "2", "3", "COM5", "115200", "300", "server", ""}));
}

// ---------------------------------------------------------------------------
// Connection test page

void TestMiscPages::printTimingTest_data()
{
    // Each row queues PrintString results in order; with an empty queue every line succeeds and
    // all 100 are printed.
    QTest::addColumn<QList<int>>("printCodes");
    QTest::addColumn<int>("prints");
    QTest::newRow("all lines") << QList<int>{} << 100;
    // 0x6B on the first call stops the printing after one PrintString, and 0x50 on the third call
    // stops it after three.
    QTest::newRow("error on the first line") << QList<int>{0x6B} << 1;
    QTest::newRow("error on the third line") << QList<int>{0, 0, 0x50} << 3;
}

// Up to 100 lines, stopping at the first error; the cut follows on every
// path and the time is shown.
void TestMiscPages::printTimingTest()
{
    QFETCH(QList<int>, printCodes);
    QFETCH(int, prints);
    TRecordingDriver &d = driver();
    d.queueResults(TarvoMember::PrintString, printCodes);
    TfmConnectionTest page;

    Click(&page, "btnConnectionTest");

    // The text is written once, up to 100 prints follow, and then CutType=true and CutCheck() come
    // in every row, including the failing ones.
    QStringList expected{"StringForPrinting=Строка для печати"};
    for (int i = 0; i < prints; ++i)
        expected << "PrintString()";
    expected << "CutType=true"
             << "CutCheck()";
    COMPARE_CALLS(d.log(), expected);
    // The time field only has to hold an integer, because its value depends on timing.
    bool isNumber = false;
    Child<QLineEdit>(&page, "edtTime")->text().toInt(&isNumber);
    QVERIFY(isNumber);
}

void TestMiscPages::connectionTestCalls_data()
{
    // The rows select the method the worker repeats: FNGetStatus whenever the FN box is checked,
    // otherwise GetShortECRStatus if short status is checked, otherwise GetDeviceMetrics.
    QTest::addColumn<bool>("checkFM");
    QTest::addColumn<bool>("shortStatus");
    QTest::addColumn<QString>("method");
    QTest::newRow("metrics") << false << false << "GetDeviceMetrics";
    QTest::newRow("short status") << false << true << "GetShortECRStatus";
    QTest::newRow("FN") << true << false << "FNGetStatus";
    QTest::newRow("FN before short status") << true << true << "FNGetStatus";
}

// With "Остановка при ошибке" the worker stops after the first failing
// command; the page then disconnects and enables its start controls again.
void TestMiscPages::connectionTestCalls()
{
    QFETCH(bool, checkFM);
    QFETCH(bool, shortStatus);
    QFETCH(QString, method);
    TRecordingDriver &d = driver();
    TarvoMember member{};
    QVERIFY(TarvoMemberByName(method, &member));
    // The first two calls succeed and the third returns 0x30, which is the first failure and stops
    // the worker.
    d.queueResults(member, {0, 0, 0x30});
    d.setResult(member, 0);
    TfmConnectionTest page;
    Child<QCheckBox>(&page, "chkCheckFM")->setChecked(checkFM);
    Child<QCheckBox>(&page, "chkUseShortStatus")->setChecked(shortStatus);
    Child<QCheckBox>(&page, "chbStopOnError")->setChecked(true);

    Click(&page, "btnStart");
    // Right after the click, while the worker runs, Stop is enabled and Start and both check boxes
    // are disabled; QTRY_VERIFY then polls until the worker ends.
    QVERIFY(Child<QPushButton>(&page, "btnStop")->isEnabled());
    QVERIFY(!Child<QPushButton>(&page, "btnStart")->isEnabled());
    QVERIFY(!Child<QCheckBox>(&page, "chkCheckFM")->isEnabled());
    QVERIFY(!Child<QCheckBox>(&page, "chbStopOnError")->isEnabled());
    QTRY_VERIFY(!page.Running());

    const QString call = method + QStringLiteral("()");
    // StatusCommand is 1 with short status and 2 otherwise; the three calls give the repetition
    // count 3 and the error count 1 checked below, and Disconnect() ends the log.
    COMPARE_CALLS(d.log(), (QStringList{QStringLiteral("CheckFMConnection=%1").arg(checkFM ? "true" : "false"),
                                        QStringLiteral("StatusCommand=%1").arg(shortStatus ? 1 : 2), call, call, call,
                                        "Disconnect()"}));
    QCOMPARE(Child<QLineEdit>(&page, "edtRepCount")->text(), QStringLiteral("3"));
    QCOMPARE(Child<QLineEdit>(&page, "edtErrCount")->text(), QStringLiteral("1"));
    QVERIFY(!Child<QPushButton>(&page, "btnStop")->isEnabled());
    QVERIFY(Child<QPushButton>(&page, "btnStart")->isEnabled());
    QVERIFY(Child<QCheckBox>(&page, "chkCheckFM")->isEnabled());
    QVERIFY(Child<QCheckBox>(&page, "chbStopOnError")->isEnabled());
}

QTEST_MAIN(TestMiscPages)
#include "tst_misc_pages.moc"
