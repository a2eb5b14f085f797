// The device parameter and service pages on the virtual cash register: each
// page's commands do their real work there (tables read, written, exported
// and imported; registers and non-clearable sums read; the clock set; the
// factory number written once; resets, restart and drawer; a dump
// downloaded as the device's own bytes).

#include "PageTestSupport.h"
#include "VirtualDeviceFixture.h"

#include "bench/pages/device/fmuCashDrawer.h"
#include "bench/pages/device/fmuCashTotalizer.h"
#include "bench/pages/device/fmuDateTime.h"
#include "bench/pages/device/fmuNonClearableSumm.h"
#include "bench/pages/device/fmuPrintCheckAttributeParams.h"
#include "bench/pages/device/fmuReadDump.h"
#include "bench/pages/device/fmuReboot.h"
#include "bench/pages/device/fmuResetSettings.h"
#include "bench/pages/device/fmuTable.h"
#include "bench/pages/device/fmuTotalizers.h"
#include "bench/pages/device/fmuWorkTotalizer.h"
#include "bench/pages/device/fmuWriteSerial.h"
#include "common/ErrorReport.h"
#include "emulator/books/registers/EmuRegisters.h"
#include "emulator/device/EmuSettings.h"
#include "emulator/surface/dump/EmuDump.h"
#include "emulator/surface/status/EmuStatus.h"
#include "emulator/surface/tables/EmuTables.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {} // namespace

// One virtual device fixture serves the whole run: initTestCase creates it and cleanupTestCase
// destroys it. Before each test, init empties the report list and calls StartInOwnHome(50).
class TestDeviceVirtual : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void tableReadWrite();
    void tableExportImportRoundTrip();
    void tableImportRefused_data();
    void tableImportRefused();
    void registersRead();
    void operationPairTotal();
    void nonClearableSums();
    void printAttributeMaskRoundTrip();
    void setCurrentDateTime();
    void dateBeforeLastDocumentRefused();
    void serialNumberOnce();
    void resets();
    void rebootDropsTheLink();
    void drawerOpenInStatus();
    void dumpDownload_data();
    void dumpDownload();

private:
    // Gives direct access to the emulated device, used to set up or check its state around the
    // page actions.
    TEmuDevice &Dev() { return FVirtual->Device(); }
    // The edit fails the test unless Change returns 0. QCOMPARE returns only from this helper, so
    // the calling test keeps running after a failed Change.
    void Change(const std::function<void(TEmuDevice &)> &edit) { QCOMPARE(FVirtual->Change(edit), 0); }

    std::unique_ptr<TVirtualDeviceFixture> FVirtual;
    QStringList FReports;
    // Declared after FReports, so the hook is built with the address of an existing list.
    TErrorReports FReportHook{&FReports}; // every test's error reports
};

void TestDeviceVirtual::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    FVirtual = std::make_unique<TVirtualDeviceFixture>();
    // If the fixture is invalid, initTestCase fails and no test in this class runs.
    QVERIFY(FVirtual->IsValid());
}

void TestDeviceVirtual::init()
{
    FReports.clear();
    FVirtual->StartInOwnHome(50);
}

void TestDeviceVirtual::cleanupTestCase() { FVirtual.reset(); }

void TestDeviceVirtual::tableReadWrite()
{
    TfmTable page;
    // Writing -1 to table 18, field 22 leaves 4294967295 in the edit, which is 2^32 - 1, the
    // unsigned 32-bit form of -1; the memo states the same number as the field's maximum.
    Child<QSpinBox>(&page, "seTableNumber")->setValue(18);
    Child<QSpinBox>(&page, "seFieldNumber")->setValue(22);
    Child<QLineEdit>(&page, "edtValue")->setText(QStringLiteral("-1"));
    Click(&page, "btnWriteTable");
    QCOMPARE(Driver().ResultCode(), 0);
    QCOMPARE(Child<QLineEdit>(&page, "edtValue")->text(), QStringLiteral("4294967295"));
    QVERIFY(MemoLines(&page).contains(R("Макс. значение: 4294967295")));

    // A number field refuses a text and a value outside its range; the memo
    // stays empty and the device keeps its value.
    Child<QSpinBox>(&page, "seTableNumber")->setValue(17);
    Child<QSpinBox>(&page, "seFieldNumber")->setValue(66);
    // The cell's value before the refused writes, compared once the loop ends.
    const qint64 zone = EmuTableInt(Dev(), 17, 1, 66);
    for (const char *value : {"abc", "99"}) {
        Child<QLineEdit>(&page, "edtValue")->setText(QLatin1String(value));
        Click(&page, "btnWriteTable");
        QVERIFY(Driver().ResultCode() != 0);
        // The description says why: "требуется целое число", "значение вне диапазона 0..12".
        QVERIFY2(Driver().ResultCodeDescription().contains(QLatin1String(": ")),
                 qPrintable(Driver().ResultCodeDescription()));
        QVERIFY(MemoLines(&page).isEmpty());
        // After a refusal the edit keeps the text as typed, so the user sees what was rejected.
        QCOMPARE(Child<QLineEdit>(&page, "edtValue")->text(), QLatin1String(value));
    }
    QCOMPARE(EmuTableInt(Dev(), 17, 1, 66), zone);
    Click(&page, "btnReadTable");
    QCOMPARE(Driver().ResultCode(), 0);
    // A read after the refusals shows the device's unchanged value.
    QCOMPARE(Child<QLineEdit>(&page, "edtValue")->text(), QString::number(EmuTableInt(Dev(), 17, 1, 66)));
}

// What the page saves it loads back: a changed cell returns to its saved
// value; "Инициализировать таблицы" brings the defaults.
void TestDeviceVirtual::tableExportImportRoundTrip()
{
    TfmTable page;
    TQuestionAnswerer answerer(true);
    const QString file = FVirtual->FilePath(QStringLiteral("tables.csv"));
    Child<QLineEdit>(&page, "edtFileName")->setText(file);
    const QString cliche = EmuTableStr(Dev(), 4, 1, 1);
    // The value holds a double quote and a semicolon, both special in the CSV file, so the round
    // trip also checks the file's quoting.
    Change([](TEmuDevice &dev) { QCOMPARE(EmuSetTableValue(dev, 4, 1, 1, R("МАГАЗИН \"У ДОМА\"; №1")), 0); });
    Click(&page, "btnExportTables");
    QCOMPARE(Driver().ResultCode(), 0);
    Click(&page, "btnInitTable");
    QCOMPARE(Driver().ResultCode(), 0);
    // Initialising restores the value saved before the change; the import then brings the changed
    // text back from the file.
    QCOMPARE(EmuTableStr(Dev(), 4, 1, 1), cliche);
    Click(&page, "btnImportTables");
    QCOMPARE(Driver().ResultCode(), 0);
    QCOMPARE(EmuTableStr(Dev(), 4, 1, 1), R("МАГАЗИН \"У ДОМА\"; №1"));
}

void TestDeviceVirtual::tableImportRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("reason");
    // Each reason only has to be a substring of the result description. The "range" row expects
    // code 95, and the other rows expect -61.
    QTest::newRow("another model") << "model" << -61 << R("таблицы модели 252 (ВИРТУАЛ-01Ф), а ККТ - модель 19");
    QTest::newRow("damaged line") << "damaged" << -61
                                  << R("строка 4: ожидается таблица;ряд;поле;наименование;значение");
    QTest::newRow("value out of range") << "range" << 95 << R("строка 4: ячейка 17.1.66: значение вне диапазона 0..12");
    QTest::newRow("cut short") << "quote" << -61 << R("кавычка не закрыта");
}

// A refused file changes nothing, and the result says what was refused.
void TestDeviceVirtual::tableImportRefused()
{
    QFETCH(QString, kind);
    QFETCH(int, code);
    QFETCH(QString, reason);
    TfmTable page;
    const QString file = FVirtual->FilePath(QStringLiteral("refused.csv"));
    Child<QLineEdit>(&page, "edtFileName")->setText(file);
    Click(&page, "btnExportTables");
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The file is split on '\n' only, so each line keeps its trailing '\r', and every replacement
    // line below ends with "\r" as well.
    QList<QByteArray> lines = f.readAll().split('\n');
    f.close();
    // Line 3 is the first cell (table 1); line 4 gets the fault.
    lines[2] = "1;1;1;\"x\";7\r";
    if (kind == QLatin1String("damaged"))
        lines[3] = "1;1\r";
    else if (kind == QLatin1String("range"))
        lines[3] = "17;1;66;\"x\";99\r";
    else if (kind == QLatin1String("quote"))
        lines[3] = "4;1;1;\"x\";\"open\r";
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(lines.join('\n'));
    f.close();
    // The model is changed after the export, so the file saved from model 252 no longer matches
    // the device.
    if (kind == QLatin1String("model"))
        QCOMPARE(FVirtual->SetModel(19), 0);
    const qint64 before = EmuTableInt(Dev(), 1, 1, 1);
    Click(&page, "btnImportTables");
    QCOMPARE(Driver().ResultCode(), code);
    QVERIFY2(Driver().ResultCodeDescription().contains(reason), qPrintable(Driver().ResultCodeDescription()));
    QCOMPARE(EmuTableInt(Dev(), 1, 1, 1), before);
}

void TestDeviceVirtual::registersRead()
{
    Change([](TEmuDevice &dev) {
        // Raw amounts are in ten-thousandths: 1234500 appears as "123,45", and 30000 appears as
        // "3" on the extended page.
        EmuSetCashRegister(dev, EmuRegNo::CashInDrawer, TCurrency::fromRaw(1234500));
        EmuAddCashRegisterEx(dev, 4228, TCurrency::fromRaw(30000));
    });
    TfmTotalizers single;
    Child<QSpinBox>(&single, "seRegisterNumber")->setValue(241);
    Click(&single, "btnCashReg");
    QCOMPARE(Child<QLineEdit>(&single, "edtRegName")->text(), R("Наличность в кассе"));
    QCOMPARE(Child<QLineEdit>(&single, "edtRegContent")->text(), R("123,45"));

    TfmCashTotalizer page;
    Click(&page, "btnRead");
    QStringList lines = MemoLines(&page);
    // Three header lines, then one line per register from 0 to 255, so register 241 sits at index
    // 3 + 241 with its name padded to 56 characters.
    QCOMPARE(lines.size(), 3 + 256);
    QCOMPARE(lines.at(3 + 241), QStringLiteral(" 241.%1 : 123,45").arg(R("Наличность в кассе").leftJustified(56)));
    Click(&page, "btnReadEx");
    lines = MemoLines(&page);
    // The extended list covers registers 4096 to 4522 inclusive: 427 lines after the 3 header
    // lines.
    QCOMPARE(lines.size(), 3 + 4522 - 4096 + 1);
    QVERIFY(lines.at(3 + 4228 - 4096).endsWith(QStringLiteral(" : 3")));
    // Synchronising needs the FN in fiscal mode: the device refuses, the page
    // only shows its code.
    Click(&page, "btnCountersSync");
    QCOMPARE(Driver().ResultCode(), 2);
}

void TestDeviceVirtual::operationPairTotal()
{
    // 65536 * 2 + 5 = 131077. The line at index 3 + 186 shows 2, the count of whole 65536 units,
    // together with the combined total 131077.
    Change([](TEmuDevice &dev) { EmuAddOperationRegister(dev, EmuRegNo::OpDocumentsLow, 65536 * 2 + 5); });
    TfmWorkTotalizer page;
    Click(&page, "btnRead");
    const QStringList lines = MemoLines(&page);
    QCOMPARE(lines.size(), 3 + 256);
    QVERIFY2(lines.at(3 + 186).endsWith(QStringLiteral(" : 2 (Total: 131077)")), qPrintable(lines.at(3 + 186)));
}

void TestDeviceVirtual::nonClearableSums()
{
    Change([](TEmuDevice &dev) {
        // The expected sale total is 100,00 + 25,00 = 125,00 and the purchase total is 7,00; the
        // correction shows only in the extended read.
        EmuAddNonClearableSum(dev, 0, 1, TCurrency::fromRaw(1000000)); // sale, cash
        EmuAddNonClearableSum(dev, 0, 2, TCurrency::fromRaw(250000));  // sale, payment type 2
        EmuAddNonClearableSum(dev, 1, 1, TCurrency::fromRaw(70000));   // purchase
        EmuAddNonClearableCorrection(dev, 2, TCurrency::fromRaw(10000));
    });
    TfmNonClearableSumm page;
    Click(&page, "btnRead");
    QCOMPARE(MemoLines(&page), (QStringList{R("Приход: 125,00"), R("Возврат прихода: 0,00"), R("Расход: 7,00"),
                                            R("Возврат расхода: 0,00")}));
    Click(&page, "btnReadEx");
    const QStringList sale = MemoLines(&page);
    QCOMPARE(sale.at(1), QStringLiteral("Summ1 : 100,00"));
    QCOMPARE(sale.at(2), QStringLiteral("Summ2 : 25,00"));
    QCOMPARE(sale.last(), QStringLiteral("Total : 125,00"));
    // Index 4 of the receipt type list shows the correction of 1,00 (raw 10000) on its second
    // line.
    Child<QComboBox>(&page, "cbCheckType")->setCurrentIndex(4);
    Click(&page, "btnReadEx");
    QCOMPARE(MemoLines(&page).at(2), R("Коррекция возврата прихода: 1,00"));
}

// The device takes the computer's date and time; its offset stays in its
// memory, and the date needs no more confirmation.
void TestDeviceVirtual::setCurrentDateTime()
{
    // The device clock is moved 40 days back, so a sync that did nothing would fail the 2-second
    // check.
    Change([](TEmuDevice &dev) { EmuSetDeviceNow(dev, QDateTime::currentDateTime().addDays(-40)); });
    TfmDateTime page;
    Click(&page, "btnSetCurrentDateTime");
    QCOMPARE(Driver().ResultCode(), 0);
    QVERIFY(qAbs(EmuDeviceNow(Dev()).secsTo(QDateTime::currentDateTime())) <= 2);
    // The mode stays at closed shift: setting the current date and time leaves no confirmation
    // pending.
    QCOMPARE(EmuECRMode(Dev()), int(EmuMode::ShiftClosed));

    // A date set but confirmed with another day waits, in mode 6.
    Child<QDateEdit>(&page, "dtpDate")->setDate(QDate::currentDate().addDays(1));
    Click(&page, "btnSetDate");
    QCOMPARE(EmuECRMode(Dev()), int(EmuMode::WaitDateConfirm));
    Child<QDateEdit>(&page, "dtpDate")->setDate(QDate::currentDate().addDays(2));
    Click(&page, "btnConfirmDate");
    // Confirming a different day is refused with 0x7C, and the device keeps waiting in the same
    // mode.
    QCOMPARE(Driver().ResultCode(), 0x7C);
    QCOMPARE(EmuECRMode(Dev()), int(EmuMode::WaitDateConfirm));
}

void TestDeviceVirtual::dateBeforeLastDocumentRefused()
{
    TfmDateTime page;
    Child<QDateEdit>(&page, "dtpDate")->setDate(QDate(1999, 12, 31));
    Click(&page, "btnSetDate");
    // The year 1999 is refused with 0x33 and an out-of-range description; the mode does not
    // change.
    QCOMPARE(Driver().ResultCode(), 0x33);
    QVERIFY(Driver().ResultCodeDescription().contains(R("вне диапазона")));
    QCOMPARE(EmuECRMode(Dev()), int(EmuMode::ShiftClosed));
}

void TestDeviceVirtual::serialNumberOnce()
{
    TfmWriteSerial page;
    Child<QLineEdit>(&page, "edtSerialNumber")->setText(QStringLiteral("0499000000077777"));
    Click(&page, "btnWriteSerial");
    QCOMPARE(Driver().ResultCode(), 0);
    QCOMPARE(EmuSettingValue(Dev(), QLatin1String(EmuSetting::SerialNumber)).toString(),
             QStringLiteral("0499000000077777"));
    Child<QLineEdit>(&page, "edtSerialNumber")->setText(QStringLiteral("1"));
    Click(&page, "btnWriteSerial");
    // The second write is refused with 0x9B, and the stored number stays the first one.
    QCOMPARE(Driver().ResultCode(), 0x9B);
    QCOMPARE(EmuSettingValue(Dev(), QLatin1String(EmuSetting::SerialNumber)).toString(),
             QStringLiteral("0499000000077777"));

    Child<QComboBox>(&page, "cbPointPosition")->setCurrentIndex(0);
    Click(&page, "btnSetPointPosition");
    // boolValue is given true as its default, so reading false shows the device stored the
    // setting.
    QVERIFY(!Dev().boolValue(EmuKey::PointPosition, true));
    Child<QLineEdit>(&page, "edtNewSCPassword")->setText(QStringLiteral("1234"));
    Click(&page, "btnSetSCPassword");
    QCOMPARE(Driver().ResultCode(), 0);
    // The same fields are sent again, but the device password has changed, so this write is
    // refused with 0x4F.
    Click(&page, "btnSetSCPassword"); // the old password no longer fits
    QCOMPARE(Driver().ResultCode(), 0x4F);
}

void TestDeviceVirtual::resets()
{
    // The table value before the change, which the settings reset must bring back.
    const QString cliche = EmuTableStr(Dev(), 4, 1, 1);
    Change([](TEmuDevice &dev) {
        EmuSetCashRegister(dev, EmuRegNo::CashInDrawer, TCurrency::fromRaw(10000));
        EmuAddCashRegister(dev, EmuRegNo::NonClearableByType, TCurrency::fromRaw(20000));
        QCOMPARE(EmuSetTableValue(dev, 4, 1, 1, QStringLiteral("X")), 0);
    });
    TfmResetSettings page;
    // The summary reset clears the cash in the drawer but leaves the non-clearable register and
    // the tables as they were.
    Click(&page, "btnResetSummary");
    QCOMPARE(Driver().ResultCode(), 0);
    QCOMPARE(EmuCashRegister(Dev(), EmuRegNo::CashInDrawer), TCurrency());
    QCOMPARE(EmuCashRegister(Dev(), EmuRegNo::NonClearableByType), TCurrency::fromRaw(20000));
    QCOMPARE(EmuTableStr(Dev(), 4, 1, 1), QStringLiteral("X"));
    Click(&page, "btnResetSettings");
    QCOMPARE(Driver().ResultCode(), 0);
    QCOMPARE(EmuTableStr(Dev(), 4, 1, 1), cliche);
    Click(&page, "btnInitEEPROM");
    QCOMPARE(Driver().ResultCode(), 0x37); // only the model with an SKNO unit
    // With a shift open, the same summary reset is refused with 0x61.
    Change([](TEmuDevice &dev) { dev.setValue(EmuKey::ShiftOpen, true); });
    Click(&page, "btnResetSummary");
    QCOMPARE(Driver().ResultCode(), 0x61);
}

// The link drops at once and the device answers again after its restart.
void TestDeviceVirtual::rebootDropsTheLink()
{
    // A 300 ms restart delay. QTRY_COMPARE keeps polling the status until the device answers
    // again.
    Change([](TEmuDevice &dev) { EmuSetSettingValue(dev, QLatin1String(EmuSetting::RebootMs), 300); });
    QCOMPARE(Driver().Connect(), 0);
    TfmReboot page;
    Click(&page, "btnReboot");
    QCOMPARE(Driver().ResultCode(), 0);
    QVERIFY(!Driver().Connected());
    // Right after the reboot, a status request fails with -1 instead of reconnecting at once.
    QCOMPARE(Driver().GetShortECRStatus(), -1);
    QTRY_COMPARE(Driver().GetShortECRStatus(), 0);
    QVERIFY(Driver().Connected());
}

void TestDeviceVirtual::drawerOpenInStatus()
{
    TfmCashDrawer page;
    Click(&page, "btnOpenDrawer");
    QCOMPARE(Driver().ResultCode(), 0);
    // The status is requested first because the drawer flag is read after a status request.
    QCOMPARE(Driver().GetShortECRStatus(), 0);
    QVERIFY(Driver().IsDrawerOpen());
    Child<QSpinBox>(&page, "seDrawer")->setValue(5);
    Click(&page, "btnOpenDrawer");
    QCOMPARE(Driver().ResultCode(), 0x33);
    Change([](TEmuDevice &dev) { EmuSetSettingValue(dev, QLatin1String(EmuSetting::DrawerOpenSecs), 1); });
    // The comma operator requests a fresh status on every poll before reading the flag; with a
    // 1-second open time, the drawer must read closed within 3 s.
    QTRY_VERIFY_WITH_TIMEOUT((Driver().GetShortECRStatus(), !Driver().IsDrawerOpen()), 3000);
}

void TestDeviceVirtual::dumpDownload_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("code");
    // Here the list index and the memory code are equal: 4 for tables, 6 for program memory.
    QTest::newRow("tables") << 4 << 4;
    QTest::newRow("program memory") << 6 << 6;
}

// The downloaded bytes are the memory's own, and the stream is ended.
void TestDeviceVirtual::dumpDownload()
{
    QFETCH(int, index);
    QFETCH(int, code);
    TfmReadDump page;
    page.Initialize();
    Child<QComboBox>(&page, "cbDeviceCode")->setCurrentIndex(index);
    Click(&page, "btnDownload");
    // The download runs in the background; Downloading() is polled for up to 10 s.
    QTRY_VERIFY_WITH_TIMEOUT(!page.Downloading(), 10000);
    QVERIFY2(FReports.isEmpty(), qPrintable(FReports.join(QLatin1Char('\n'))));
    QByteArray expected;
    int refusal = 0;
    QString reason;
    // MemoryBytes builds the reference bytes for the same memory code straight from the device,
    // independent of the page.
    QVERIFY(EmuDump::MemoryBytes(Dev(), code, &expected, &refusal, &reason));
    QCOMPARE(page.Dump().size(), expected.size());
    QVERIFY(page.Dump() == expected);
    QVERIFY(!EmuDump::Streaming(Dev()));

    // A memory the model lacks: the request is refused, nothing starts.
    Child<QComboBox>(&page, "cbDeviceCode")->setCurrentIndex(9);
    Click(&page, "btnDownload");
    QCOMPARE(Driver().ResultCode(), 0x33);
    QVERIFY(!page.Downloading());
}

// The mask of printed receipt attributes, written by one page and read back
// by another from the device's table.
void TestDeviceVirtual::printAttributeMaskRoundTrip()
{
    {
        // The inner scope destroys the writing page, so the page below starts fresh and can only
        // get the mask from the device.
        TfmPrintCheckAttributeParams page;
        Click(&page, "chbBit0");
        Click(&page, "chbBit4");
        Click(&page, "chbBit14");
        Click(&page, "btnWrite");
        QCOMPARE(Driver().ResultCode(), 0);
    }
    TfmPrintCheckAttributeParams page;
    Click(&page, "btnRead");
    QCOMPARE(Driver().ResultCode(), 0);
    // Bits 0, 4 and 14 give 1 + 16 + 16384 = 16401.
    QCOMPARE(Child<QLineEdit>(&page, "edtValue")->text(), QString::number(1 + 16 + 16384));
    QVERIFY(Child<QCheckBox>(&page, "chbBit14")->isChecked());
    QVERIFY(!Child<QCheckBox>(&page, "chbBit1")->isChecked());

    // The highest bit the page has (18) fits the device's field.
    Click(&page, "chbBit18");
    Click(&page, "btnWrite");
    QCOMPARE(Driver().ResultCode(), 0);
    TfmPrintCheckAttributeParams again;
    Click(&again, "btnRead");
    // Adding bit 18 (1 << 18 = 262144) gives 278545, read back by a third, new page.
    QCOMPARE(Child<QLineEdit>(&again, "edtValue")->text(), QString::number(1 + 16 + 16384 + (1 << 18)));
    QVERIFY(Child<QCheckBox>(&again, "chbBit18")->isChecked());
}

QTEST_MAIN(TestDeviceVirtual)
#include "tst_device_virtual.moc"
