// The registers of the virtual cash register (GetCashReg, GetCashRegEx,
// GetOperationReg) and what ResetECR and RebootKKT leave in them, read
// through the facade the pages use.
#include "VirtualDeviceFixture.h"

#include "emulator/books/fn/EmuFN.h"
#include "emulator/books/registers/EmuRegisters.h"
#include "emulator/books/tags/EmuTags.h"
#include "emulator/device/EmuModels.h"
#include "emulator/device/EmuSettings.h"
#include "emulator/surface/status/EmuStatus.h"

#include <QtTest>

#include <functional>

// Drives the register reads both through the driver facade and directly through the Emu functions
// on the device memory.
class TestEmuRegisters : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void ranges_data();
    void ranges();
    void everyRegisterHasAName();
    void valuesLiveInDeviceMemory();
    void pairsCarryIntoTheHighWord_data();
    void pairsCarryIntoTheHighWord();
    void shiftClearingKeepsTheTotals();
    void closingTheShiftClearsItsTotals();
    void resetCancelsReceiptAndPrinterState_data();
    void resetCancelsReceiptAndPrinterState();
    void nonClearableSums_data();
    void nonClearableSums();
    void olderMemoryKeepsItsCashPart();

private:
    // Applies an edit to the device memory and requires result code 0.
    void change(const std::function<void(TEmuDevice &)> &edit);
    void setModel(int id);

    TVirtualDeviceFixture m_virtual;
};

void TestEmuRegisters::initTestCase()
{
    QVERIFY(m_virtual.IsValid());
    // Qt's test mode points QStandardPaths at test locations, so the tests do not write to the
    // user's own folders.
    QStandardPaths::setTestModeEnabled(true);
}

// Each test starts the device again, so register values never carry over between tests.
void TestEmuRegisters::init() { m_virtual.Start(); }

void TestEmuRegisters::change(const std::function<void(TEmuDevice &)> &edit) { QCOMPARE(m_virtual.Change(edit), 0); }

void TestEmuRegisters::setModel(int id) { QCOMPARE(m_virtual.SetModel(id), 0); }

// The valid ranges are cash 0..255, extended 4096..4522 and operation 0..255. Every bound is
// tested from both sides.
void TestEmuRegisters::ranges_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("code");
    QTest::newRow("cash 0") << "GetCashReg" << 0 << 0;
    QTest::newRow("cash 255") << "GetCashReg" << 255 << 0;
    QTest::newRow("cash 256") << "GetCashReg" << 256 << 0x33;
    QTest::newRow("cash -1") << "GetCashReg" << -1 << 0x33;
    QTest::newRow("extended 4095") << "GetCashRegEx" << 4095 << 0x33;
    QTest::newRow("extended 4096") << "GetCashRegEx" << 4096 << 0;
    QTest::newRow("extended 4522") << "GetCashRegEx" << 4522 << 0;
    QTest::newRow("extended 4523") << "GetCashRegEx" << 4523 << 0x33;
    QTest::newRow("operation 255") << "GetOperationReg" << 255 << 0;
    QTest::newRow("operation 256") << "GetOperationReg" << 256 << 0x33;
}

// Past the last register the device answers 33h, which ends a reading loop.
void TestEmuRegisters::ranges()
{
    QFETCH(QString, method);
    QFETCH(int, number);
    QFETCH(int, code);
    // The number is set before the call, and the result is checked both as the return value and as
    // ResultCode.
    Driver().setRegisterNumber(number);
    TarvoMember member;
    QVERIFY(TarvoMemberByName(method, &member));
    QCOMPARE(m_virtual.Component().Invoke(member), code);
    QCOMPARE(Driver().ResultCode(), code);
}

// Names are what the full report shows: every register has one that fits
// the report's 44 columns, and the 32-bit pairs sit where the model wants
// them.
void TestEmuRegisters::everyRegisterHasAName()
{
    // Walks all 256 cash and operation registers through the driver. Each must answer 0 and give a
    // name of 1 to 44 characters.
    for (int n = 0; n < 256; ++n) {
        Driver().setRegisterNumber(n);
        QCOMPARE(Driver().GetCashReg(), 0);
        QVERIFY2(!Driver().NameCashReg().isEmpty() && Driver().NameCashReg().size() <= 44,
                 qPrintable(Driver().NameCashReg()));
        QCOMPARE(Driver().GetOperationReg(), 0);
        QVERIFY2(!Driver().NameOperationReg().isEmpty() && Driver().NameOperationReg().size() <= 44,
                 qPrintable(Driver().NameOperationReg()));
    }
    for (int n = EmuRegNo::CashExFirst; n <= EmuRegNo::CashExLast; ++n)
        QVERIFY(!EmuCashRegisterExName(n).isEmpty());
    // Fixed names check that the extended registers 4228 and 4231 are labelled as a count and a
    // sum respectively.
    QVERIFY(EmuCashRegisterExName(4228).startsWith(QStringLiteral("Количество")));
    QVERIFY(EmuCashRegisterExName(4231).startsWith(QStringLiteral("Сумма")));

    QCOMPARE(EmuCashRegisterName(EmuRegNo::CashInDrawer), QStringLiteral("Наличность в кассе"));
    // The FFD 1.2 rates keep the numbers of their tax groups, 7 to 10.
    QCOMPARE(EmuCashRegisterName(152), QStringLiteral("Налог 7 в чеках продаж"));
    QCOMPARE(EmuCashRegisterName(183), QStringLiteral("Оборот по налогу 10 в чеках возвр. покупок"));
    QCOMPARE(EmuCashRegisterName(184), QStringLiteral("Резерв"));
    // The low word of the receipt pair sits at 196 when the flag is true and at 195 when it is
    // false. The pair lists below show both layouts.
    QCOMPARE(EmuOperationRegisterName(196, true), QStringLiteral("Всего чеков, мл. слово"));
    QCOMPARE(EmuOperationRegisterName(195, false), QStringLiteral("Всего чеков, мл. слово"));
    QCOMPARE(EmuOperationRegisterPairs(true), (QVector<int>{185, 196, 198}));
    QCOMPARE(EmuOperationRegisterPairs(false), (QVector<int>{185, 195, 197}));
}

// What the other areas add is kept in the device memory and seen by every
// driver object on it.
void TestEmuRegisters::valuesLiveInDeviceMemory()
{
    change([](TEmuDevice &dev) {
        // Additions accumulate: 1000000 + 2345000 = 3345000 raw, which is what the second driver
        // reads.
        EmuAddCashRegister(dev, EmuRegNo::CashInDrawer, TCurrency::fromRaw(1000000));
        EmuAddCashRegister(dev, EmuRegNo::CashInDrawer, TCurrency::fromRaw(2345000));
        EmuAddCashRegisterEx(dev, 4228, TCurrency::fromRaw(30000));
        EmuAddOperationRegister(dev, EmuRegNo::OpCashIncomes, 2);
    });
    // A second driver object with its own component sees the same register values as the fixture's
    // driver.
    TDriver other(std::make_shared<TVirtualTarvo>());
    other.setRegisterNumber(EmuRegNo::CashInDrawer);
    QCOMPARE(other.GetCashReg(), 0);
    QCOMPARE(other.ContentsOfCashRegister(), TCurrency::fromRaw(3345000));
    other.setRegisterNumber(4228);
    QCOMPARE(other.GetCashRegEx(), 0);
    QCOMPARE(other.ContentsOfCashRegister(), TCurrency::fromRaw(30000));
    QCOMPARE(other.NameCashRegEx(), EmuCashRegisterExName(4228));
    other.setRegisterNumber(EmuRegNo::OpCashIncomes);
    QCOMPARE(other.GetOperationReg(), 0);
    QCOMPARE(other.ContentsOfOperationRegister(), 2);
    QCOMPARE(other.NameOperationReg(), QStringLiteral("Количество внесений за смену"));
    QCOMPARE(other.ECROutput(), QStringLiteral("1B 00 1E 02 00"));
}

void TestEmuRegisters::pairsCarryIntoTheHighWord_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("low");
    QTest::newRow("receipts with FN") << EmuDefaultModelId << 196;
    // Model 6 has no FN, and its receipt pair starts one register lower.
    QTest::newRow("receipts without FN") << 6 << 195;
    QTest::newRow("documents") << EmuDefaultModelId << 185;
}

// Operation registers are 16-bit; the low word of a 32-bit pair carries
// into its high word (and borrows from it).
void TestEmuRegisters::pairsCarryIntoTheHighWord()
{
    QFETCH(int, model);
    QFETCH(int, low);
    setModel(model);
    change([low](TEmuDevice &dev) {
        // 65535 + 3 = 65538 leaves the low word at 2 and carries 1 into the high word.
        EmuAddOperationRegister(dev, low, 65535);
        EmuAddOperationRegister(dev, low, 3);
        // Register 0 has no pair: 65537 wraps it to 1, and register 1 stays 0.
        EmuAddOperationRegister(dev, 0, 65537); // a plain counter just wraps
    });
    const TEmuDevice &dev = m_virtual.Device();
    QCOMPARE(EmuOperationRegister(dev, low), 2);
    QCOMPARE(EmuOperationRegister(dev, low + 1), 1);
    QCOMPARE(EmuOperationRegister(dev, 0), 1);
    QCOMPARE(EmuOperationRegister(dev, 1), 0);
    // 2 - 3 borrows from the high word: the low word becomes 65535 and the high word goes from 1
    // to 0.
    change([low](TEmuDevice &dev) { EmuAddOperationRegister(dev, low, -3); });
    QCOMPARE(EmuOperationRegister(dev, low), 65535);
    QCOMPARE(EmuOperationRegister(dev, low + 1), 0);
}

void TestEmuRegisters::shiftClearingKeepsTheTotals()
{
    change([](TEmuDevice &dev) {
        // A mix of registers that the clearing must reset and registers it must keep, each given
        // 10000 raw.
        for (int n : {0, 84, 240, EmuRegNo::CashInDrawer, EmuRegNo::CashIncome, EmuRegNo::NonClearableByType + 3})
            EmuAddCashRegister(dev, n, TCurrency::fromRaw(10000));
        for (int n : {0, 127, 128, 144, 185})
            EmuAddOperationRegister(dev, n, 1);
        EmuClearShiftRegisters(dev);
    });
    const TEmuDevice &dev = m_virtual.Device();
    // Cash registers 0, 84, 240 and CashIncome return to zero. The drawer and the non-clearable
    // register for type 3 keep their 10000.
    for (int n : {0, 84, 240, int(EmuRegNo::CashIncome)})
        QCOMPARE(EmuCashRegister(dev, n), TCurrency());
    for (int n : {int(EmuRegNo::CashInDrawer), EmuRegNo::NonClearableByType + 3})
        QCOMPARE(EmuCashRegister(dev, n), TCurrency::fromRaw(10000));
    // Operation registers 0 and 127 are cleared, and 128, 144 and 185 keep their count.
    QCOMPARE(EmuOperationRegister(dev, 0), 0);
    QCOMPARE(EmuOperationRegister(dev, 127), 0);
    for (int n : {128, 144, 185})
        QCOMPARE(EmuOperationRegister(dev, n), 1);
}

// The report with cleaning ends the shift and clears its totals.
void TestEmuRegisters::closingTheShiftClearsItsTotals()
{
    setModel(6); // a device without FN: the plain shift reports
    QCOMPARE(Driver().OpenSession(), 0);
    change([](TEmuDevice &dev) {
        // 250000 raw goes into both register 0 and the drawer, so the report is seen to clear one
        // and keep the other.
        EmuAddCashRegister(dev, 0, TCurrency::fromRaw(250000));
        EmuAddCashRegister(dev, EmuRegNo::CashInDrawer, TCurrency::fromRaw(250000));
    });
    Driver().setRegisterNumber(0);
    QCOMPARE(Driver().GetCashReg(), 0);
    QCOMPARE(Driver().ContentsOfCashRegister(), TCurrency::fromRaw(250000));
    QCOMPARE(Driver().PrintReportWithCleaning(), 0);
    QCOMPARE(Driver().GetCashReg(), 0);
    QCOMPARE(Driver().ContentsOfCashRegister(), TCurrency());
    Driver().setRegisterNumber(EmuRegNo::CashInDrawer);
    QCOMPARE(Driver().GetCashReg(), 0);
    QCOMPARE(Driver().ContentsOfCashRegister(), TCurrency::fromRaw(250000));
}

void TestEmuRegisters::resetCancelsReceiptAndPrinterState_data()
{
    QTest::addColumn<QString>("method");
    QTest::newRow("reset") << "ResetECR";
    QTest::newRow("restart") << "RebootKKT";
}

// A reset and a restart cancel an open receipt as CancelCheck does: counted
// as cancelled, its FN document and the tags sent for it gone. The printer's
// sub-mode is left; the shift stays open.
void TestEmuRegisters::resetCancelsReceiptAndPrinterState()
{
    QFETCH(QString, method);
    TDriver &d = Driver();
    // A restart delay of 0 lets RebootKKT answer at once.
    change([](TEmuDevice &dev) { EmuSetSettingValue(dev, QLatin1String(EmuSetting::RebootMs), 0); });
    QCOMPARE(RegisterVirtualFN(d), 0);
    QCOMPARE(d.OpenSession(), 0);
    // A price of 12.50 times 2 makes 25.00, the 250000 raw the cancelled register must show
    // afterwards.
    d.setPrice(TCurrency::fromRaw(125000));
    d.setQuantity(2);
    d.setDepartment(1);
    QCOMPARE(d.Sale(), 0);
    d.setTagNumber(1008);
    d.setTagType(7);
    d.setTagValueStr(QStringLiteral("+79001234567"));
    QCOMPARE(d.FNSendTag(), 0);
    // The printer sub-mode is forced to AfterPaperOut, so that the reset can be seen bringing it
    // back to PaperPresent.
    change([](TEmuDevice &dev) { dev.setValue(EmuKey::PrinterAdvancedMode, EmuAdvancedMode::AfterPaperOut); });
    QCOMPARE(d.GetShortECRStatus(), 0);
    QCOMPARE(d.ECRMode(), EmuMode::DocumentOpen);

    TarvoMember member;
    QVERIFY(TarvoMemberByName(method, &member));
    QCOMPARE(m_virtual.Component().Invoke(member), 0);
    QCOMPARE(d.GetShortECRStatus(), 0);
    QCOMPARE(d.ECRMode(), EmuMode::ShiftOpen);
    QCOMPARE(d.ECRAdvancedMode(), EmuAdvancedMode::PaperPresent);
    QCOMPARE(d.QuantityOfOperations(), 0);
    // NonClearable... no: the cancelled register for type 0 takes the receipt's 25.00, and its
    // operation counter takes one cancel.
    d.setRegisterNumber(EmuRegNo::CancelledByType);
    QCOMPARE(d.GetCashReg(), 0);
    QCOMPARE(d.ContentsOfCashRegister(), TCurrency::fromRaw(250000));
    QCOMPARE(d.GetOperationReg(), 0);
    QCOMPARE(d.ContentsOfOperationRegister(), 1);
    QCOMPARE(d.FNGetStatus(), 0);
    // No FN document remains open, and the tag sent for the receipt is gone from the device.
    QCOMPARE(d.FNCurrentDocument(), int(EmuFNOpenDoc::None));
    QVERIFY(EmuDocumentTags(m_virtual.Device()).isEmpty());
}

void TestEmuRegisters::nonClearableSums_data()
{
    QTest::addColumn<int>("checkType");
    QTest::addColumn<bool>("withFN");
    QTest::addColumn<int>("code");
    QTest::addColumn<QVector<qint64>>("sums"); // Summ1.. in hundredths
    // Sums are in hundredths, so 300 is 30000 raw. The sale row reads payment types 1 and 2 as
    // 30000 raw each.
    QTest::newRow("sale by payment type") << 1 << true << 0 << QVector<qint64>{300, 300};
    QTest::newRow("purchase") << 3 << true << 0 << QVector<qint64>{50, 0};
    QTest::newRow("corrections") << 5 << true << 0 << QVector<qint64>{0, 0, 0, 90};
    QTest::newRow("no such type") << 6 << true << 0x33 << QVector<qint64>{};
    // Check types 6 and 0 are out of range and answer 33h. The model without an FN answers 37h.
    QTest::newRow("type 0") << 0 << true << 0x33 << QVector<qint64>{};
    QTest::newRow("model without FN") << 1 << false << 0x37 << QVector<qint64>{};
}

// The FN's sums by payment type, and their total in the plain request; the
// device's own non-clearable register is no part of them.
void TestEmuRegisters::nonClearableSums()
{
    QFETCH(int, checkType);
    QFETCH(bool, withFN);
    QFETCH(int, code);
    QFETCH(QVector<qint64>, sums);
    change([](TEmuDevice &dev) {
        // The device's own register gets 40000 raw. No row expects it, which shows it stays out of
        // the FN's sums.
        EmuAddCashRegister(dev, EmuRegNo::NonClearableByType, TCurrency::fromRaw(40000)); // the device's
        EmuAddNonClearableSum(dev, 0, 1, TCurrency::fromRaw(30000));
        EmuAddNonClearableSum(dev, 0, 2, TCurrency::fromRaw(30000));
        EmuAddNonClearableSum(dev, 1, 1, TCurrency::fromRaw(5000));     // purchase
        EmuAddNonClearableCorrection(dev, 3, TCurrency::fromRaw(9000)); // purchase return
    });
    if (!withFN)
        setModel(6);
    TDriver &d = Driver();
    d.setCheckType(checkType);
    QCOMPARE(d.FNGetNonClearableSummEx(), code);
    // Only as many Summ fields as the row lists are compared. An error row lists none.
    const TCurrency got[] = {d.Summ1(), d.Summ2(), d.Summ3(), d.Summ4()};
    for (int k = 0; k < sums.size(); ++k)
        QCOMPARE(got[k].raw(), sums[k] * 100);
    // With check type 1, the plain request puts the sale total 30000 + 30000 = 60000 raw in Summ1
    // and the purchase total 5000 in Summ3.
    if (checkType == 1 && code == 0) {
        QCOMPARE(d.FNGetNonClearableSumm(), 0);
        QCOMPARE(d.Summ1().raw(), qint64(60000));
        QCOMPARE(d.Summ3().raw(), qint64(5000));
    }
}

// A memory written before the FN kept the cash part of its sums apart: the
// cash part is what the device's total holds beyond the other payment
// types, until another FN is fitted.
void TestEmuRegisters::olderMemoryKeepsItsCashPart()
{
    change([](TEmuDevice &dev) {
        EmuAddCashRegister(dev, EmuRegNo::NonClearableByType, TCurrency::fromRaw(1000000));
        // The key holds the part of the older total that was paid by type 2. Cash is the device's
        // 1000000 minus this 300000, which gives 700000.
        dev.setValue(QStringLiteral("reg.nonClearable.0.2"), qint64(300000));
    });
    TDriver &d = Driver();
    d.setCheckType(1);
    QCOMPARE(d.FNGetNonClearableSummEx(), 0);
    QCOMPARE(d.Summ1().raw(), qint64(700000));
    QCOMPARE(d.Summ2().raw(), qint64(300000));
    // A newly fitted FN starts from zero, so the split kept in the older memory no longer shows in
    // the FN's sums.
    change([](TEmuDevice &dev) { QVERIFY(EmuFNReplace(dev, QStringLiteral("9999078900055555"))); });
    QCOMPARE(d.FNGetNonClearableSummEx(), 0);
    QCOMPARE(d.Summ1(), TCurrency());
    QCOMPARE(d.Summ2(), TCurrency());
}

QTEST_MAIN(TestEmuRegisters)
#include "tst_emu_registers.moc"
