// The virtual cash register's receipt engine, its reports and the port lock,
// driven through the driver contract as the pages drive them.
//
// Receipt scripts are lines "Method Property=value ...": the properties are
// written, then the method is called and must answer 0 (or the code after
// "->", e.g. "CloseCheck Summ1=5 ->69").
#include "VirtualDeviceSupport.h"

#include "driver/TarvoMembers.h"
#include "emulator/books/fn/EmuFN.h"
#include "emulator/books/registers/EmuRegisters.h"
#include "emulator/state/EmuTape.h"
#include "emulator/surface/status/EmuStatus.h"

#include <QCoreApplication>
#include <QProcess>
#include <QThread>
#include <QtTest>

namespace {

const char *const kHoldPortArg = "--hold-port";

// The registers a script changed: cash as "c<n>" (amount text), operation
// registers as "o<n>" (count).
using TRegisters = QMap<QString, QString>;

// Builds one TLV element: the tag and the value's length as two little-endian bytes each, which is
// the layout tagsOf reads back, then the value. For example, tlv(1054, one byte 1) gives five
// bytes: the tag, the length 1, then the value. The tests build expected item contents byte by
// byte from these elements.
QByteArray tlv(int tag, const QByteArray &value)
{
    return LittleEndian(tag, 2) + LittleEndian(value.size(), 2) + value;
}
// A TLV with a one-byte value, used for rate codes, signs and modes in the expected items; the
// value is cut to a char, so only 0-255 fit.
QByteArray byteTag(int tag, int value) { return tlv(tag, QByteArray(1, char(value))); }

// The top-level tags of a TLV chain in their order: tag -> value.
QList<QPair<int, QByteArray>> tagsOf(const QByteArray &chain)
{
    QList<QPair<int, QByteArray>> out;
    int pos = 0;
    // The loop needs a whole four-byte header, so a trailing fragment shorter than that is
    // dropped. If a length runs past the end, mid returns only what is left, and pos jumps beyond
    // the end, which stops the loop. Nested members stay inside their parent's value; composite
    // tags such as 1059 are searched again with valuesOf on that value.
    while (pos + 4 <= chain.size()) {
        // The tag and the length are read low byte first; quint8 stops a byte above 0x7F from
        // being sign-extended before the shift.
        const int tag = quint8(chain[pos]) | (quint8(chain[pos + 1]) << 8);
        const int len = quint8(chain[pos + 2]) | (quint8(chain[pos + 3]) << 8);
        out.append({tag, chain.mid(pos + 4, len)});
        pos += 4 + len;
    }
    return out;
}

// Returns every value of one tag at the top level of a chain, in order, and an empty list when the
// tag is absent. The tests compare against a one-element list to demand exactly one occurrence.
QList<QByteArray> valuesOf(const QByteArray &chain, int tag)
{
    QList<QByteArray> out;
    for (const auto &[t, value] : tagsOf(chain))
        if (t == tag)
            out << value;
    return out;
}

// A GS1 DataMatrix code with a key and an 88-character verification code.
const QString kGS = QString(QChar(0x1D));
// The layout is "01" with 14 digits, then "21" with the serial, then group separators, then "91"
// and "92" fields; 84 letters plus "b+/=" make the 88 characters. The 1305 product code the tests
// expect is exactly the part before the first separator.
const QString kMarkedCode = QStringLiteral("0104601234567893") + QStringLiteral("21ABC1234567890") + kGS +
                            QStringLiteral("91EE10") + kGS + QStringLiteral("92") + QString(84, QLatin1Char('A')) +
                            QStringLiteral("b+/=");

} // namespace

// A Qt Test class: each private slot is one test, and its _data slot supplies the rows. init and
// cleanup run around every test function, so each test starts on a freshly started device with a
// registered FN and an open shift.
class TestEmuReceipts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void registersMoveExactly_data();
    void registersMoveExactly();
    void underpaidClosingLeavesReceiptOpen();
    void nonClearableSumsSplitByPaymentType();
    void refusals_data();
    void refusals();
    void cancelWorksInEveryReceiptState_data();
    void cancelWorksInEveryReceiptState();
    void zReportTotalsAreTheSumOfTheReceipts();
    void receiptIsAnFNDocument();
    void receiptWithoutFN();
    void fnItemsKeepTheirDataAndTags();
    void closingWritesPaymentsAndTaxes();
    void ffd12RatesCountTheirTax_data();
    void ffd12RatesCountTheirTax();
    void fnReceiptTaxSystem_data();
    void fnReceiptTaxSystem();
    void correctionReceipts_data();
    void correctionReceipts();
    void fnRefusals_data();
    void fnRefusals();
    void markedReceiptReadBackWithEveryTag();
    void markedItemCarriesItsProductCode_data();
    void markedItemCarriesItsProductCode();
    void reportsPrint_data();
    void reportsPrint();
    void zReportInBufferPrintsLater();
    void repeatDocumentReprintsLastReceipt();
    void portLockBetweenDriverObjects();
    void portLockWaitsAndGoesOn();
    void portLockBetweenProcesses();

private:
    // The driver object of m_dev. Tests call its methods directly, while the scripted run() goes
    // through m_dev.Component() with properties.
    TTarvo &drv() { return m_dev.Drv(); }
    void run(TVirtualTarvo &component, const QString &step);
    void run(const QStringList &steps);
    TRegisters registers();
    QStringList tapeSince(qint64 id);
    qint64 tapeEnd();
    void openShift();
    void startHolder(QProcess &holder);
    QByteArray readDocumentTlv(int number);

    // The virtual device under test: started by init and closed by cleanup around every test
    // function.
    TVirtualDevice<> m_dev;
};

// --- Helpers ------------------------------------------------------------------

void TestEmuReceipts::run(TVirtualTarvo &component, const QString &step)
{
    // A step holds the method name first, then Property=value assignments, then an optional
    // "->code" last.
    QStringList parts = step.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    int expected = 0;
    if (parts.last().startsWith(QLatin1String("->")))
        expected = parts.takeLast().mid(2).toInt(nullptr, 0);
    TarvoMember method;
    // On failure QVERIFY2 returns only from this helper. That is why run(steps) checks
    // currentTestFailed before it goes on.
    QVERIFY2(TarvoMemberByName(parts.takeFirst(), &method), qPrintable(step));
    for (const QString &assignment : std::as_const(parts)) {
        const int eq = assignment.indexOf(QLatin1Char('='));
        TarvoMember property;
        // The text after the first '=' is passed whole, so a value that itself holds '=' or '@'
        // keeps the rest. Properties are set in the order written, all before the single Invoke.
        QVERIFY2(eq > 0 && TarvoMemberByName(assignment.left(eq), &property), qPrintable(step));
        component.SetProperty(property, assignment.mid(eq + 1));
    }
    // On a mismatch the message shows the step, the code returned and the device's own description
    // of it.
    const int code = component.Invoke(method);
    QVERIFY2(code == expected,
             qPrintable(QStringLiteral("%1: %2 %3")
                            .arg(step)
                            .arg(code)
                            .arg(component.GetProperty(TarvoMember::ResultCodeDescription).toString())));
}

void TestEmuReceipts::run(const QStringList &steps)
{
    // Stops at the first failed step, so no later step runs against a device in a state the script
    // did not expect.
    for (const QString &step : steps) {
        run(m_dev.Component(), step);
        if (QTest::currentTestFailed())
            return;
    }
}

TRegisters TestEmuReceipts::registers()
{
    // Only non-zero registers are kept, so a register that reads zero is simply absent. changes()
    // and the !contains checks after a Z report rely on this.
    TRegisters r;
    TEmuDevice &dev = m_dev.Device();
    // Both register loops run inside one device command, so the cash and operation readings come
    // from the same moment.
    dev.runCommand(false, [&] {
        for (int n = 0; n < EmuRegNo::CashCount; ++n)
            if (const TCurrency c = EmuCashRegister(dev, n); c.raw() != 0)
                r.insert(QStringLiteral("c%1").arg(n), c.toString());
        for (int n = 0; n < EmuRegNo::OperationCount; ++n)
            if (const int v = EmuOperationRegister(dev, n); v != 0)
                r.insert(QStringLiteral("o%1").arg(n), QString::number(v));
        return 0;
    });
    return r;
}

// What changed between two register readings.
TRegisters changes(const TRegisters &before, const TRegisters &after)
{
    // Compares over the union of keys, and a missing key counts as zero. A register that fell from
    // 30.49 to zero shows as -30.49, and a new one shows its full value. Cash is parsed as
    // currency and subtracted; operation counts are subtracted as integers, so o196 going from 4
    // to 5 gives "1". Unchanged registers are left out, so comparing with a row demands that no
    // unnamed register moved.
    TRegisters d;
    QSet<QString> keys;
    for (const QString &k : before.keys() + after.keys())
        keys.insert(k);
    for (const QString &k : std::as_const(keys)) {
        const bool cash = k.startsWith(QLatin1Char('c'));
        if (cash) {
            TCurrency a, b;
            TCurrency::tryParse(before.value(k, QStringLiteral("0")), &a);
            TCurrency::tryParse(after.value(k, QStringLiteral("0")), &b);
            if (a != b)
                d.insert(k, (b - a).toString());
        } else if (before.value(k).toInt() != after.value(k).toInt()) {
            d.insert(k, QString::number(after.value(k).toInt() - before.value(k).toInt()));
        }
    }
    return d;
}

TRegisters parseRegisters(const QString &text)
{
    // Turns "c1=31.49 o1=2" into the same key-to-text map that changes() builds, so the map
    // comparison also checks the amount texts such as "31.49".
    TRegisters r;
    for (const QString &item : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const int eq = item.indexOf(QLatin1Char('='));
        r.insert(item.left(eq), item.mid(eq + 1));
    }
    return r;
}

// The id of the last tape record; records after it belong to whatever the test runs next.
qint64 TestEmuReceipts::tapeEnd() { return EmuTapeLastId(m_dev.Device().store()); }

QStringList TestEmuReceipts::tapeSince(qint64 id)
{
    QStringList lines;
    // Reads up to 100000 records from the given id; records of other kinds are skipped, so the
    // list holds only printed lines.
    for (const TEmuTapeRecord &r : EmuTapeReadLast(m_dev.Device().store(), 100000, id))
        if (r.kind == EmuTapeKind::Line)
            lines << r.text;
    return lines;
}

void TestEmuReceipts::openShift()
{
    // A registered FN takes shifts and receipts: ОСН and УСН доход.
    QCOMPARE(RegisterVirtualFN(drv(), QStringLiteral("771234567890"), 0x03), 0);
    // Receipts need an open shift; without one the scripts would be refused with 0x62, as the "no
    // shift open" row shows.
    QCOMPARE(drv().OpenSession(), 0);
}

void TestEmuReceipts::initTestCase()
{
    QVERIFY(m_dev.IsValid());
    // In test mode QStandardPaths points the standard locations at test directories, so files
    // written by the device stay apart from a user's.
    QStandardPaths::setTestModeEnabled(true);
}

void TestEmuReceipts::init()
{
    // The device starts before openShift, so the FN registration and the shift go to the device
    // just started.
    m_dev.Start();
    openShift();
}

void TestEmuReceipts::cleanup() { m_dev.Close(); }

// --- Receipts and registers -------------------------------------------------------

void TestEmuReceipts::registersMoveExactly_data()
{
    // setup runs before the first register reading, so its own changes are not counted.
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("changed");
    // The expected Change property, left empty for rows with no receipt closing;
    // registersMoveExactly then skips the check.
    QTest::addColumn<QString>("change");

    // 30.00 + 1.485 (rounded up to 1.49) - 1.00 discount = 30.49 under 22 %:
    // tax 30.49 * 22 / 122 = 5.4983, rounded to 5.50.
    QTest::newRow("sale with discount and tax rounding")
        << QStringList{}
        << QStringList{"Sale Price=10 Quantity=3 Department=2 Tax1=1",
                       "Sale Price=0.99 Quantity=1.5 Department=2 Tax1=1", "Discount Summ1=1 Tax1=1",
                       "CloseCheck Summ1=50 Tax1=0"}
        << "c1=31.49 o1=2 c64=1.00 o64=1 c76=30.49 o76=1 c84=30.49 o84=1 c100=5.50 o100=1 c124=30.49 "
           "c148=19.51 c241=30.49 c244=30.49 c245=30.49 o185=1 o196=1"
        << "19.51";
    // 10 % on the receipt: 100 -> 90, tax 90 * 10 / 110 = 8.18.
    QTest::newRow("discount on the receipt")
        << QStringList{}
        << QStringList{"Sale Price=100 Quantity=1 Department=1 Tax1=2", "CloseCheck Summ1=90 DiscountOnCheck=10"}
        << "c0=100.00 o0=1 c64=10.00 o64=1 c76=90.00 o76=1 c84=90.00 o84=1 c101=8.18 o101=1 c125=90.00 "
           "c241=90.00 c244=90.00 c245=90.00 o185=1 o196=1"
        << "0.00";
    // The calculated rate 22/122 is exact: 225.20 * 22 / 122 = 40.6098, so
    // 40.61 (18.03 % of the amount would give 40.60).
    QTest::newRow("calculated rate 22/122")
        << QStringList{} << QStringList{"Sale Price=225.20 Quantity=1 Department=1 Tax1=5", "CloseCheck Summ1=225.20"}
        << "c0=225.20 o0=1 c76=225.20 o76=1 c84=225.20 o84=1 c104=40.61 o104=1 c128=225.20 "
           "c241=225.20 c244=225.20 c245=225.20 o185=1 o196=1"
        << "0.00";
    // The 100 put into the drawer by setup lets the 10.00 return be paid out; without it the
    // closing fails with 0x46, as in the "return above the drawer" refusal. The drawer register
    // c241 drops by 10.00.
    QTest::newRow("sale return paid from the drawer")
        << QStringList{"CashIncome Summ1=100"}
        << QStringList{"ReturnSale Price=5 Quantity=2 Department=1 Tax1=0", "CloseCheck Summ1=10"}
        << "c32=10.00 o32=1 c78=10.00 o78=1 c92=10.00 o92=1 c241=-10.00 c244=-10.00 c247=10.00 o185=1 o196=1"
        << "0.00";
    // Of the sales 7 and 3, the 3 is taken back: c0 keeps 7.00, but o0 counts both sales, and c72
    // records the 3.00.
    QTest::newRow("storno")
        << QStringList{}
        << QStringList{"Sale Price=7 Quantity=1 Department=1", "Sale Price=3 Quantity=1 Department=1",
                       "Storno Price=3 Quantity=1 Department=1", "CloseCheck Summ1=7"}
        << "c0=7.00 o0=2 c72=3.00 o72=1 c76=7.00 o76=1 c84=7.00 o84=1 c241=7.00 c244=7.00 c245=7.00 o185=1 o196=1"
        << "0.00";
    // No receipt is opened, so no change is checked and only the drawer moves: 100.00 in, 30.50
    // out, leaving 69.50.
    QTest::newRow("cash in and out") << QStringList{} << QStringList{"CashIncome Summ1=100", "CashOutcome Summ1=30.50"}
                                     << "c241=69.50 c242=100.00 c243=30.50 o124=1 o125=1 o185=2"
                                     << "";
    // Payments 50 + 20 + 20 + 15 = 105 against 100.00 give 5.00 of change, taken from cash. So c84
    // gets 50 - 5 = 45.00, while the other three kinds keep their full sums.
    QTest::newRow("four payment kinds with change")
        << QStringList{}
        << QStringList{"Sale Price=100 Quantity=1 Department=1", "CloseCheck Summ1=50 Summ2=20 Summ3=20 Summ4=15"}
        << "c0=100.00 o0=1 c76=100.00 o76=1 c84=45.00 o84=1 c85=20.00 o85=1 c86=20.00 o86=1 c87=15.00 o87=1 "
           "c148=5.00 c241=45.00 c244=100.00 c245=100.00 o185=1 o196=1"
        << "5.00";
    // 12 in cash plus 8 in Summ9 pay the 20.00 purchase; only the 12.00 of cash leaves the drawer.
    QTest::newRow("purchase with an extended closing")
        << QStringList{"CashIncome Summ1=50"}
        << QStringList{"Buy Price=20 Quantity=1 Department=3", "CloseCheckEx Summ1=12 Summ9=8"}
        << "c18=20.00 o18=1 c77=20.00 o77=1 c88=12.00 o88=1 c91=8.00 o91=1 c241=-12.00 c246=20.00 o185=1 o196=1"
        << "0.00";
    // 99.99 x 2 = 199.98 is paid wholly by Summ2, so no cash register moves. The tax is 199.98 *
    // 22 / 122 = 36.0619, rounded to 36.06.
    QTest::newRow("FN item and extended FN closing")
        << QStringList{}
        << QStringList{"FNOperation CheckType=1 Price=99.99 Quantity=2 Department=1 Tax1=1 Summ1Enabled=0",
                       "FNCloseCheckEx Summ1=0 Summ2=199.98 RoundingSumm=0 TaxType=1"}
        << "c0=199.98 o0=1 c76=199.98 o76=1 c85=199.98 o85=1 c100=36.06 o100=1 c124=199.98 c244=199.98 "
           "c245=199.98 o185=1 o196=1"
        << "0.00";
    // The discount and the charge of the Belarusian closing net out.
    QTest::newRow("absolute discount and charge")
        << QStringList{}
        << QStringList{"Sale Price=10 Quantity=1 Department=1",
                       "CloseCheckBel Summ1=9.50 DiscountValue=1 ChargeValue=0.5"}
        << "c0=10.00 o0=1 c64=0.50 o64=1 c76=9.50 o76=1 c84=9.50 o84=1 c241=9.50 c244=9.50 c245=9.50 o185=1 o196=1"
        << "0.00";
    // An excise item taken back and registered again: the storno counts, the
    // department keeps one item's amount.
    QTest::newRow("excise item, its storno and the item again")
        << QStringList{}
        << QStringList{"ExcisableOperation OperationType=0 Price=50 Department=2 ExciseCode=3 BarCode=4600000000000",
                       "ExcisableOperation OperationType=16 Price=50 Department=2",
                       "ExcisableOperation OperationType=0 Price=50 Department=2", "CloseCheck Summ1=50"}
        << "c1=50.00 o1=2 c72=50.00 o72=1 c76=50.00 o76=1 c84=50.00 o84=1 c241=50.00 c244=50.00 c245=50.00 "
           "o185=1 o196=1"
        << "0.00";
    // The storno reverses the first charge of 2, so c68 ends at 1.00 although o68 counts both
    // charges. The receipt comes to 10 + 1 = 11.
    QTest::newRow("charge, its storno and a charge kept")
        << QStringList{}
        << QStringList{"Sale Price=10 Quantity=1 Department=1", "Charge Summ1=2", "StornoCharge Summ1=2",
                       "Charge Summ1=1", "CloseCheck Summ1=11"}
        << "c0=10.00 o0=1 c68=1.00 o68=2 c76=11.00 o76=1 c84=11.00 o84=1 c241=11.00 c244=11.00 c245=11.00 o185=1 o196=1"
        << "0.00";
    // A cancelled receipt touches only c80 and o80: no sales register, drawer or receipt counter
    // moves.
    QTest::newRow("cancel") << QStringList{} << QStringList{"Sale Price=12.34 Quantity=1 Department=1", "CancelCheck"}
                            << "c80=12.34 o80=1"
                            << "";
}

// Each case changes exactly the registers it names, by the amounts named.
void TestEmuReceipts::registersMoveExactly()
{
    QFETCH(QStringList, setup);
    QFETCH(QStringList, steps);
    QFETCH(QString, changed);
    QFETCH(QString, change);
    // Setup steps run first, so the "before" reading already includes them.
    run(setup);
    const TRegisters before = registers();
    run(steps);
    // Exact map equality: any register missing from the row, or moving by another amount, fails
    // the row.
    QCOMPARE(changes(before, registers()), parseRegisters(changed));
    if (!change.isEmpty())
        QCOMPARE(drv().Change().toString(), change);
    // Every row must end with the shift open and no document pending, which shows each closing
    // really finished.
    QCOMPARE(drv().GetECRStatus(), 0);
    QCOMPARE(drv().ECRMode(), EmuMode::ShiftOpen);
}

void TestEmuReceipts::underpaidClosingLeavesReceiptOpen()
{
    // One item of 100.00 is left open to be underpaid.
    run({"Sale Price=100 Quantity=1 Department=1"});
    const TRegisters before = registers();
    const qint64 tape = tapeEnd();
    // 99.99 is one kopeck short, so the closing is refused with 0x45. The checks below show it
    // touched neither the registers nor the tape, and the one item is still in the open receipt.
    run({"CloseCheck Summ1=99.99 ->0x45"});
    QCOMPARE(registers(), before);
    QCOMPARE(tapeEnd(), tape);
    QCOMPARE(drv().GetShortECRStatus(), 0);
    QCOMPARE(drv().ECRMode(), EmuMode::DocumentOpen);
    QCOMPARE(drv().QuantityOfOperations(), 1);
    // Paying in full closes the receipt, showing a refused closing can be followed by a good one.
    run({"CloseCheck Summ1=100"});
}

// A sale paid partly by card: the FN's non-clearable sums of sales and the
// extended running totals show the card part under payment type 2 and the
// rest, less the change, as cash; their total is the receipt's.
void TestEmuReceipts::nonClearableSumsSplitByPaymentType()
{
    // 80 in cash plus 30 by card come to 110 for 100.00. The 10.00 change leaves from cash, so the
    // cash part is 70.00 and the card part 30.00.
    run({"Sale Price=100 Quantity=1 Department=1", "CloseCheck Summ1=80 Summ2=30"});
    // With CheckType=1 the sales sums are returned split by payment type into Summ1, Summ2 and
    // Summ3.
    run({"FNGetNonClearableSummEx CheckType=1"});
    QCOMPARE(drv().Summ1().toString(), QStringLiteral("70.00"));
    QCOMPARE(drv().Summ2().toString(), QStringLiteral("30.00"));
    QCOMPARE(drv().Summ3().toString(), QStringLiteral("0.00"));
    // The plain form returns the sales total as a single sum: 70 + 30.
    run({"FNGetNonClearableSumm"});
    QCOMPARE(drv().Summ1().toString(), QStringLiteral("100.00"));
    // The same split in the extended registers' running totals.
    const auto ex = [this](int n) {
        // Reads one extended register by number through the script path and returns its amount as
        // text.
        run({QStringLiteral("GetCashRegEx RegisterNumber=%1").arg(n)});
        return drv().ContentsOfCashRegister().toString();
    };
    QCOMPARE(ex(EmuRegNo::ExByType), QStringLiteral("100.00"));
    QCOMPARE(ex(EmuRegNo::ExCash), QStringLiteral("70.00"));
    QCOMPARE(ex(EmuRegNo::ExNonCash), QStringLiteral("30.00"));
    QCOMPARE(ex(EmuRegNo::ExTotal), QStringLiteral("100.00"));
}

void TestEmuReceipts::refusals_data()
{
    QTest::addColumn<QStringList>("steps");
    // The Z report closes the shift opened by init, so every later step is refused with 0x62. As
    // in every row, only the last step is checked for changing nothing; the steps before it are
    // setup.
    QTest::newRow("no shift open") << QStringList{"PrintReportWithCleaning", "CashIncome Summ1=1 ->0x62",
                                                  "Storno Price=1 Quantity=1 ->0x62", "CheckSubTotal ->0x62"};
    // refusals moves this shift's opening time back 25 hours before the steps run.
    QTest::newRow("shift over 24 hours") << QStringList{"OpenCheck CheckType=0 ->0x4E"};
    // An FN receipt whose items were all taken back is no document: it stays
    // open for more items or its cancel.
    QTest::newRow("FN receipt without items")
        << QStringList{"Sale Price=1 Quantity=1 Department=1", "Storno Price=1 Quantity=1 Department=1",
                       "CloseCheck Summ1=0 ->0x33", "CheckSubTotal"};
    // 10995116277.76 is 1099511627776 kopecks, which is 2^40: one past the largest five-byte
    // amount, 1099511627775.
    QTest::newRow("price beyond five bytes") << QStringList{"Sale Price=10995116277.76 Quantity=1 ->0x33"};
    QTest::newRow("negative price") << QStringList{"Sale Price=-1 Quantity=1 ->0x33"};
    QTest::newRow("zero quantity") << QStringList{"Sale Price=1 Quantity=0 ->0x33"};
    // Each factor fits, but 1099511627700 kopecks times 2 lies past 2^40 - 1, so this is refused
    // with 0x60 rather than 0x33.
    QTest::newRow("price times quantity overflows") << QStringList{"Sale Price=10995116277 Quantity=2 ->0x60"};
    // The first sale fits. Adding 100 kopecks makes the subtotal 1099511627800, past
    // 1099511627775, so the second sale is refused with 0x48.
    QTest::newRow("subtotal overflows") << QStringList{"Sale Price=10995116277 Quantity=1",
                                                       "Sale Price=1 Quantity=1 ->0x48"};
    QTest::newRow("department 17") << QStringList{"Sale Price=1 Quantity=1 Department=17 ->0x33"};
    QTest::newRow("tax group 7") << QStringList{"Sale Price=1 Quantity=1 Department=1 Tax2=7 ->0x33"};
    // A receipt keeps one operation type, so a purchase after a sale is refused with 0x49.
    QTest::newRow("item of another type")
        << QStringList{"Sale Price=1 Quantity=1 Department=1", "Buy Price=1 Quantity=1 ->0x49"};
    // A storno is bounded by what its department holds. Department 2 holds nothing, and department
    // 1 holds only 5.00, so 6 is refused there too.
    QTest::newRow("storno above the department")
        << QStringList{"Sale Price=5 Quantity=1 Department=1", "Storno Price=5 Quantity=1 Department=2 ->0x65",
                       "Storno Price=6 Quantity=1 Department=1 ->0x65"};
    QTest::newRow("storno without a receipt") << QStringList{"Storno Price=5 Quantity=1 ->0x55"};
    // The discount may not exceed the 5.00 subtotal, so 5.01 is refused with 0x5A.
    QTest::newRow("discount above the subtotal")
        << QStringList{"Sale Price=5 Quantity=1 Department=1", "Discount Summ1=5.01 ->0x5A"};
    QTest::newRow("storno of a discount never given")
        << QStringList{"Sale Price=5 Quantity=1 Department=1", "StornoDiscount Summ1=1 ->0x8D"};
    // 10.01 of non-cash exceeds the 10.00 total and is refused with 0x4D, whereas excess cash
    // would simply give change.
    QTest::newRow("non-cash above the total")
        << QStringList{"Sale Price=10 Quantity=1 Department=1", "CloseCheck Summ1=0 Summ2=10.01 ->0x4D"};
    QTest::newRow("discount on the receipt of 100 %")
        << QStringList{"Sale Price=10 Quantity=1 Department=1", "CloseCheck Summ1=10 DiscountOnCheck=100 ->0x33"};
    QTest::newRow("payout above the drawer") << QStringList{"CashOutcome Summ1=0.01 ->0x46"};
    QTest::newRow("return above the drawer")
        << QStringList{"ReturnSale Price=10 Quantity=1 Department=1", "CloseCheck Summ1=10 ->0x46"};
    QTest::newRow("closing without a receipt") << QStringList{"CloseCheck Summ1=1 ->0x55", "CheckSubTotal ->0x55"};
    // An open receipt blocks cash in, the X report and a second receipt alike, each with 0x4A.
    QTest::newRow("cash in with a receipt open")
        << QStringList{"OpenCheck CheckType=1", "CashIncome Summ1=1 ->0x4A", "PrintReportWithoutCleaning ->0x4A",
                       "OpenCheck CheckType=1 ->0x4A"};
    QTest::newRow("receipt type 4") << QStringList{"OpenCheck CheckType=4 ->0x33", "FNOperation CheckType=5 ->0x33"};
    QTest::newRow("FN item tax group 11") << QStringList{"FNOperation CheckType=1 Price=1 Quantity=1 Tax1=11 ->0x33"};
    QTest::newRow("discount in tax group 7")
        << QStringList{"FNOperation CheckType=1 Price=5 Quantity=1 Tax1=7", "Discount Summ1=1 Tax1=7 ->0x33"};
    QTest::newRow("rounding above a rouble")
        << QStringList{"Sale Price=10 Quantity=1 Department=1", "FNCloseCheckEx Summ1=10 RoundingSumm=100 ->0x33"};
    // Only the shift was opened in init, so there is no receipt to repeat.
    QTest::newRow("nothing to repeat") << QStringList{"RepeatDocument ->0x56"};
}

// Bad input is refused with the device's code and changes nothing.
void TestEmuReceipts::refusals()
{
    QFETCH(QStringList, steps);
    // Only this row needs the clock state changed, and it is done through m_dev.Change before any
    // step runs.
    if (QByteArray(QTest::currentDataTag()) == "shift over 24 hours")
        QCOMPARE(m_dev.Change([](TEmuDevice &dev) {
            dev.setValue(EmuKey::ShiftOpenedAt, EmuDeviceNow(dev).addSecs(-25 * 3600));
        }),
                 0);
    // The last step is the one under test; the ones before it set up the state and must succeed.
    const QString last = steps.takeLast();
    run(steps);
    // The readings are taken after setup, so only the refused step is measured.
    const TRegisters before = registers();
    const qint64 tape = tapeEnd();
    QCOMPARE(drv().GetShortECRStatus(), 0);
    const int operations = drv().QuantityOfOperations();
    run({last});
    // The refused step must leave registers, tape, status and the number of operations exactly as
    // they were.
    QCOMPARE(registers(), before);
    QCOMPARE(tapeEnd(), tape);
    QCOMPARE(drv().GetShortECRStatus(), 0);
    QCOMPARE(drv().QuantityOfOperations(), operations);
}

void TestEmuReceipts::cancelWorksInEveryReceiptState_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("opened, empty") << QStringList{"OpenCheck CheckType=2"};
    QTest::newRow("items") << QStringList{"Sale Price=3 Quantity=2 Department=4", "Sale Price=1 Quantity=1"};
    QTest::newRow("discount and charge") << QStringList{"Sale Price=3 Quantity=1", "Discount Summ1=1",
                                                        "Charge Summ1=2"};
    QTest::newRow("after a subtotal") << QStringList{"Buy Price=3 Quantity=1", "CheckSubTotal"};
    // The refused closing leaves the receipt open; cancel must still handle that state.
    QTest::newRow("after an underpaid closing") << QStringList{"Sale Price=3 Quantity=1", "CloseCheck Summ1=1 ->0x45"};
    // A document tag attached before the cancel: TagType 7 with a string value.
    QTest::newRow("FN items with tags") << QStringList{"FNOperation CheckType=1 Price=1 Quantity=1 Tax1=1",
                                                       "FNSendTag TagNumber=1008 TagType=7 TagValueStr=a@b.c"};
}

// A generator stopped in the middle of a receipt leaves it open; the next
// run (another driver object) cancels it and works on.
void TestEmuReceipts::cancelWorksInEveryReceiptState()
{
    QFETCH(QStringList, steps);
    // Every row leaves a document open, which the mode check below confirms.
    run(steps);
    QCOMPARE(drv().GetECRStatus(), 0);
    QCOMPARE(drv().ECRMode(), EmuMode::DocumentOpen);
    // The shift has run over 24 hours meanwhile: cancelling still works.
    QCOMPARE(m_dev.Change(
                 [](TEmuDevice &dev) { dev.setValue(EmuKey::ShiftOpenedAt, EmuDeviceNow(dev).addSecs(-25 * 3600)); }),
             0);
    // Another driver object on the same device, as a new run of a generator would create.
    TTarvo &next = m_dev.Open();
    // The cancel works although the shift is now past 24 hours; afterwards the mode shows the
    // expired shift rather than an open document.
    QCOMPARE(next.SysAdminCancelCheck(), 0);
    QCOMPARE(next.GetECRStatus(), 0);
    QCOMPARE(next.ECRMode(), EmuMode::ShiftExpired);
    QCOMPARE(next.FNGetStatus(), 0);
    // The FN has no document in progress, so the cancelled receipt left nothing pending in it.
    QCOMPARE(next.FNCurrentDocument(), 0);
    QCOMPARE(next.CancelCheck(), 0x55); // nothing left to cancel
    // A new shift takes receipts again.
    QCOMPARE(next.PrintReportWithCleaning(), 0);
    QCOMPARE(next.OpenSession(), 0);
    run({"Sale Price=1 Quantity=1 Department=1", "CloseCheck Summ1=1"});
}

// The Z report prints the shift's totals, which are the sums over its
// receipts; the non-clearable totals keep them after the shift's registers
// are cleared.
void TestEmuReceipts::zReportTotalsAreTheSumOfTheReceipts()
{
    // Each price makes one receipt: one item at the price in department 1 and two in department 5,
    // so each adds 3 x price. Over these five prices that is 3 x 1353.06 = 4059.18.
    const QStringList prices{"0.01", "1.50", "99.99", "1234.56", "17"};
    TCurrency sum;
    for (const QString &price : prices) {
        run({QStringLiteral("Sale Price=%1 Quantity=1 Department=1").arg(price),
             QStringLiteral("Sale Price=%1 Quantity=2 Department=5").arg(price), "CloseCheck Summ1=5000"});
        TCurrency p;
        QVERIFY(TCurrency::tryParse(price, &p));
        sum += p + p + p;
    }
    // A cancelled 3.00 receipt shows on the report's cancel line without counting as a sale.
    run({"Sale Price=3 Quantity=1", "CancelCheck"});
    const qint64 tape = tapeEnd();
    run({"PrintReportWithCleaning"});
    const QStringList z = tapeSince(tape);
    // Returns the first line starting with the prefix, with its whitespace collapsed, or an empty
    // string when none starts so.
    auto lineOf = [&](const QString &start) {
        for (const QString &line : z)
            if (line.startsWith(start))
                return line.simplified();
        return QString();
    };
    QCOMPARE(lineOf(QStringLiteral("ПРОДАЖА (")), QStringLiteral("ПРОДАЖА (5) =%1").arg(sum.toString()));
    QCOMPARE(lineOf(QStringLiteral("АННУЛИРОВАНО")), QStringLiteral("АННУЛИРОВАНО (1) =3.00"));
    QCOMPARE(lineOf(QStringLiteral("НАЛИЧНОСТЬ")), QStringLiteral("НАЛИЧНОСТЬ В КАССЕ =%1").arg(sum.toString()));
    // After the Z report, shift registers such as c76 and o76 read zero and drop out, while c245,
    // c241 and the counters checked here keep their values.
    const TRegisters after = registers();
    QCOMPARE(after.value("c245"), sum.toString());
    QCOMPARE(after.value("c241"), sum.toString());
    QVERIFY(!after.contains("c76"));
    QVERIFY(!after.contains("o76"));
    QCOMPARE(after.value("o196"), "5");
    QCOMPARE(after.value("o198"), "1");
}

void TestEmuReceipts::receiptIsAnFNDocument()
{
    const qint64 tape = tapeEnd();
    // 10.00 under 22 % gives 10 * 22 / 122 = 1.803, printed as 1.80.
    run({"Sale Price=10 Quantity=1 Department=1 Tax1=1", "CloseCheck Summ1=10"});
    // The tape names the tax group as table 6 does.
    const QString printed = tapeSince(tape + 1).join(QLatin1Char('\n'));
    QVERIFY2(printed.contains(QRegularExpression(QStringLiteral("НДС 22% +=1\\.80"))), qPrintable(printed));
    // The last closing's FN document number. It is set back as the search key because
    // FNFindDocument reads DocumentNumber.
    const int number = drv().DocumentNumber();
    QCOMPARE(drv().FiscalSign() != 0, true);
    drv().setDocumentNumber(number);
    // FNFindDocument loads the document's type, operation and sum into the properties checked
    // next.
    QCOMPARE(drv().FNFindDocument(), 0);
    QCOMPARE(drv().DocumentType(), 3);
    QCOMPARE(drv().OperationType(), 1);
    QCOMPARE(drv().Summ1().toString(), "10.00");
    QCOMPARE(drv().FNReadFiscalBarcode(), 0);
    drv().setRequestDocumentType(0);
    QCOMPARE(drv().FNGetDocumentAsString(), 0);
    // The document as text, split on CRLF so that each expected line is matched whole.
    const QStringList text = drv().StringForPrinting().split(QStringLiteral("\r\n"));
    for (const char *line : {"КАССОВЫЙ ЧЕК", "Признак расчета: 1", "Сумма расчета: 10.00", "Сумма наличными: 10.00",
                             "Сумма НДС 22%: 1.80", "Номер чека за смену: 1"})
        QVERIFY2(text.contains(QString::fromUtf8(line)), line);
    QCOMPARE(drv().FNGetCurrentSessionParams(), 0);
    // Receipt number 1: the shift opened in init holds only this receipt.
    QCOMPARE(drv().ReceiptNumber(), 1);
    QCOMPARE(drv().FNGetStatus(), 0);
    // The FN's last document is still the receipt, so the reads above made no new document.
    QCOMPARE(drv().DocumentNumber(), number);
}

// --- FN receipts ------------------------------------------------------------------

// The document's TLV as the archive gives it, tag by tag.
QByteArray TestEmuReceipts::readDocumentTlv(int number)
{
    // The request takes its number from DocumentNumber and sets DataLength to the document's total
    // size.
    drv().setDocumentNumber(number);
    if (drv().FNRequestFiscalDocumentTLV() != 0)
        return {};
    const int length = drv().DataLength();
    QByteArray all;
    int code = 0;
    // Each successful read yields one top-level TLV in TLVData. That property is text, and
    // toLatin1 maps each character back to one byte, which lets binary values survive.
    while ((code = drv().FNReadFiscalDocumentTLV()) == 0)
        all += drv().TLVData().toLatin1();
    // The reading must end with the FN's no-data code, and the pieces must add up to DataLength.
    // Any other outcome yields an empty array, so every later tag lookup comes back empty and the
    // test fails.
    if (code != EmuCode::FnNoData || all.size() != length)
        return {};
    return all;
}

// Each item keeps what FNOperation gave it; item-level tags sent after an
// item belong to it, document tags to the receipt.
void TestEmuReceipts::fnItemsKeepTheirDataAndTags()
{
    // The first item is 12.50 x 2 and gets a country code through FNSendTagOperation; the 1008
    // sent with FNSendTag goes to the receipt instead.
    run({"FNOperation CheckType=1 Price=12.50 Quantity=2 Department=1 Tax1=1 PaymentTypeSign=4 PaymentItemSign=1 "
         "MeasureUnit=0 StringForPrinting=Хлеб Summ1Enabled=0 TaxValueEnabled=0",
         "FNSendTagOperation TagNumber=1230 TagType=7 TagValueStr=643",
         "FNSendTag TagNumber=1008 TagType=7 TagValueStr=a@b.c",
         "FNOperation CheckType=1 Price=3 Quantity=0.5 Department=1 Tax1=4 PaymentTypeSign=1 PaymentItemSign=4 "
         "MeasureUnit=11 StringForPrinting=Соль TaxValueEnabled=1 TaxValue=0.10 DivisionalQuantity=1 Numerator=1 "
         "Denominator=2",
         "FNSendTLVOperation TLVData=" + QString::fromLatin1(tlv(1229, LittleEndian(5, 1))),
         "FNCloseCheckEx Summ1=30 Summ2=0 RoundingSumm=0 TaxType=1"});
    const QByteArray doc = readDocumentTlv(drv().DocumentNumber());
    const QList<QByteArray> items = valuesOf(doc, 1059);
    QCOMPARE(items.size(), 2);
    // Item 1: price 1250 kopecks, cost 12.50 x 2 = 2500, and tax 25.00 * 22 / 122 = 4.508, stored
    // as 451. The country code sent after it comes last.
    QCOMPARE(items[0], tlv(1030, QByteArray("\x95\xAB\xA5\xA1")) + tlv(1079, LittleEndian(1250, 2)) +
                           tlv(1023, QByteArray("\x00\x02", 2)) + byteTag(1199, 1) + byteTag(1214, 4) +
                           byteTag(1212, 1) + tlv(1043, LittleEndian(2500, 2)) + tlv(1200, LittleEndian(451, 2)) +
                           byteTag(2108, 0) + tlv(1230, "643"));
    // No VAT: no tax sum; the tax given overrides none; the fraction after the measure.
    QCOMPARE(items[1], tlv(1030, QByteArray("\x91\xAE\xAB\xEC")) + tlv(1079, LittleEndian(300, 2)) +
                           tlv(1023, QByteArray("\x01\x05", 2)) + byteTag(1199, 6) + byteTag(1214, 1) +
                           byteTag(1212, 4) + tlv(1043, LittleEndian(150, 1)) + byteTag(2108, 11) +
                           tlv(1291, tlv(1293, LittleEndian(1, 1)) + tlv(1294, LittleEndian(2, 1))) +
                           tlv(1229, LittleEndian(5, 1)));
    // The document-level 1008 sits at the top level, outside both items.
    QCOMPARE(valuesOf(doc, 1008), QList<QByteArray>{"a@b.c"});
    // The receipt total: 25.00 + 1.50 = 26.50.
    QCOMPARE(valuesOf(doc, 1020), QList<QByteArray>{LittleEndian(2650, 2)});
}

// FNCloseCheckEx: cash net of change, the cashless kinds together, advance,
// credit and counter-provision each in its tag, the tax totals per rate.
void TestEmuReceipts::closingWritesPaymentsAndTaxes()
{
    // Three items of 100, 50 and 20, making 170.00 under tax groups 1, 2 and 3.
    run({"FNOperation CheckType=1 Price=100 Quantity=1 Department=1 Tax1=1",
         "FNOperation CheckType=1 Price=50 Quantity=1 Department=1 Tax1=2",
         "FNOperation CheckType=1 Price=20 Quantity=1 Department=1 Tax1=3",
         "FNCloseCheckEx Summ1=40 Summ2=30 Summ3=5 Summ13=5 Summ14=40 Summ15=50 Summ16=10 TaxValue1=16 "
         "RoundingSumm=0 TaxType=2"});
    const QByteArray doc = readDocumentTlv(drv().DocumentNumber());
    // Paid 40 + 30 + 5 + 5 + 40 + 50 + 10 = 180 for 170, so 10.00 of change. Cash 1031 is 40 - 10
    // = 30.00. 1081 holds 30 + 5 + 5 = 40.00, and Summ14 to Summ16 appear in 1215 to 1217.
    // TaxValue1=16 gives 16.00 in place of the computed 18.03, and 50 * 10 / 110 = 4.545 gives
    // 4.55.
    const QList<QPair<int, QByteArray>> expected = {
        {1054, QByteArray(1, 1)},      {1020, LittleEndian(17000, 2)}, {1031, LittleEndian(3000, 2)},
        {1081, LittleEndian(4000, 2)}, {1215, LittleEndian(4000, 2)},  {1216, LittleEndian(5000, 2)},
        {1217, LittleEndian(1000, 2)}, {1055, QByteArray(1, 2)},       {1102, LittleEndian(1600, 2)},
        {1103, LittleEndian(455, 2)},  {1104, LittleEndian(2000, 2)},
    };
    // Each tag must occur once at the top level with exactly this value; a failure message names
    // the tag.
    for (const auto &[tag, value] : expected)
        QVERIFY2(valuesOf(doc, tag) == QList<QByteArray>{value}, qPrintable(QString::number(tag)));
    QCOMPARE(drv().Change().toString(), "10.00");
}

void TestEmuReceipts::ffd12RatesCountTheirTax_data()
{
    QTest::addColumn<QString>("item");    // FNOperation's properties
    QTest::addColumn<QString>("closing"); // FNCloseCheckEx's properties
    QTest::addColumn<int>("rateCode");    // 1199
    QTest::addColumn<qint64>("itemTax");  // 1200, kopecks
    QTest::addColumn<int>("tag");         // the receipt's tax total
    QTest::addColumn<qint64>("tax");      // its value, kopecks
    QTest::addColumn<int>("taxRegister"); // cash register of the tax; the turnover's is 16 further
    QTest::addColumn<QString>("line");    // in the document's text

    // At 5 %, 105 carries 105 * 5 / 105 = 5.00 of tax, and the "5/105" row gives the same. The 7 %
    // rows give 7.00 from 107.
    QTest::newRow("5 %") << "CheckType=1 Price=105 Tax1=7"
                         << "Summ1=105" << 7 << qint64(500) << 1119 << qint64(500) << 152 << "Сумма НДС 5%: 5.00";
    QTest::newRow("7 %") << "CheckType=1 Price=107 Tax1=8"
                         << "Summ1=107" << 8 << qint64(700) << 1120 << qint64(700) << 153 << "Сумма НДС 7%: 7.00";
    QTest::newRow("5/105") << "CheckType=1 Price=105 Tax1=9"
                           << "Summ1=105" << 9 << qint64(500) << 1121 << qint64(500) << 154 << "Сумма НДС 5/105: 5.00";
    QTest::newRow("7/107") << "CheckType=1 Price=107 Tax1=10"
                           << "Summ1=107" << 10 << qint64(700) << 1122 << qint64(700) << 155 << "Сумма НДС 7/107: 7.00";
    // The same rate with CheckType=3 paid by Summ2: the tax goes to register 157 instead of 153.
    QTest::newRow("7 %, расход") << "CheckType=3 Price=107 Tax1=8"
                                 << "Summ2=107" << 8 << qint64(700) << 1120 << qint64(700) << 157
                                 << "Сумма НДС 7%: 7.00";
    // TaxValue7 counts only with AddTaxesEnabled=1. The receipt's 1119 then takes the given 4.00,
    // while the item's 1200 keeps its computed 5.00. With 0, as in the next row, the given value
    // is ignored.
    QTest::newRow("5 % given with AddTaxesEnabled") << "CheckType=1 Price=105 Tax1=7"
                                                    << "Summ1=105 AddTaxesEnabled=1 TaxValue7=4" << 7 << qint64(500)
                                                    << 1119 << qint64(400) << 152 << "Сумма НДС 5%: 4.00";
    QTest::newRow("5 % given without AddTaxesEnabled") << "CheckType=1 Price=105 Tax1=7"
                                                       << "Summ1=105 AddTaxesEnabled=0 TaxValue7=4" << 7 << qint64(500)
                                                       << 1119 << qint64(500) << 152 << "Сумма НДС 5%: 5.00";
}

// The FFD 1.2 rates (tax groups 7-10) are taxes like the others: the item's
// rate and tax, the receipt's total under its tag, its tape line and the
// registers of its group.
void TestEmuReceipts::ffd12RatesCountTheirTax()
{
    QFETCH(QString, item);
    QFETCH(QString, closing);
    QFETCH(int, rateCode);
    QFETCH(qint64, itemTax);
    QFETCH(int, tag);
    QFETCH(qint64, tax);
    QFETCH(int, taxRegister);
    QFETCH(QString, line);
    const TRegisters before = registers();
    const qint64 tape = tapeEnd();
    // One item and its closing; the row supplies the type, price, tax group and payment.
    run({"FNOperation Quantity=1 Department=1 " + item, "FNCloseCheckEx RoundingSumm=0 TaxType=1 " + closing});
    const QByteArray doc = readDocumentTlv(drv().DocumentNumber());
    const QList<QByteArray> items = valuesOf(doc, 1059);
    QCOMPARE(items.size(), 1);
    // The item's rate code and its tax in kopecks, both inside 1059.
    QCOMPARE(valuesOf(items[0], 1199), QList<QByteArray>{QByteArray(1, char(rateCode))});
    QCOMPARE(valuesOf(items[0], 1200), QList<QByteArray>{LittleEndian(quint64(itemTax), 2)});
    QCOMPARE(valuesOf(doc, tag), QList<QByteArray>{LittleEndian(quint64(tax), 2)});
    // Only the row's tag may carry a tax total; every other rate tag must be absent.
    for (int other : {1102, 1103, 1104, 1105, 1106, 1107, 1119, 1120, 1121, 1122})
        QVERIFY2(other == tag || valuesOf(doc, other).isEmpty(), qPrintable(QString::number(other)));
    const QByteArray total = valuesOf(doc, 1020).value(0);

    const TRegisters d = changes(before, registers());
    // Turns kopecks into money text: 500 gives "5.00" and 400 gives "4.00".
    const QString taxText = QStringLiteral("%1.%2").arg(tax / 100).arg(tax % 100, 2, 10, QLatin1Char('0'));
    QCOMPARE(d.value(QStringLiteral("c%1").arg(taxRegister)), taxText);
    // The turnover register, 16 past the tax register, is compared with the total's first two
    // bytes read low byte first: 10500 gives "105.00".
    QCOMPARE(d.value(QStringLiteral("c%1").arg(taxRegister + 16)),
             QStringLiteral("%1.00").arg((quint8(total[0]) | (quint8(total[1]) << 8)) / 100));
    // Registers 100 to 147 must not move, so the new rates never fall into those groups.
    for (int n = 100; n < 148; ++n) // the six table groups stay as they were
        QVERIFY2(!d.contains(QStringLiteral("c%1").arg(n)) && !d.contains(QStringLiteral("o%1").arg(n)),
                 qPrintable(QString::number(n)));
    // Takes the rate name from the text line: "Сумма НДС 5%: 5.00" gives "НДС 5%" once the prefix
    // is removed.
    const QString name = line.section(QLatin1Char(':'), 0, 0).mid(QStringLiteral("Сумма ").size());
    const QString tapeText = tapeSince(tape + 1).join(QLatin1Char('\n'));
    // The tape line is the name, padding spaces, "=" and the tax amount.
    QVERIFY2(tapeText.contains(QRegularExpression(QRegularExpression::escape(name) + QStringLiteral(" +=") + taxText)),
             qPrintable(tapeText));
    // The tax report shows the group from its registers.
    const qint64 reportStart = tapeEnd();
    run({"PrintTaxReport"});
    QStringList report;
    for (const QString &l : tapeSince(reportStart + 1))
        report << l.simplified();
    // The tax report line, with spaces collapsed, must show the same name and amount read from the
    // registers.
    QVERIFY2(report.contains(name + QStringLiteral(" =") + taxText), qPrintable(report.join(QLatin1Char('\n'))));

    drv().setRequestDocumentType(0);
    QCOMPARE(drv().FNGetDocumentAsString(), 0);
    // The FN text of the last document must hold the row's line exactly.
    QVERIFY2(drv().StringForPrinting().split(QStringLiteral("\r\n")).contains(line),
             qPrintable(drv().StringForPrinting()));
}

void TestEmuReceipts::fnReceiptTaxSystem_data()
{
    QTest::addColumn<int>("registered"); // the tax systems of the last registration
    QTest::addColumn<int>("given");      // the closing's TaxType
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("written");       // 1055 of the receipt made (0: none)
    QTest::addColumn<QStringList>("steps"); // %1 the given system, %2 the code

    // In these scripts %1 becomes the row's given system and %2 the expected code.
    const QStringList fnReceipt{"FNOperation CheckType=1 Price=10 Quantity=1 Department=1 Tax1=1",
                                "FNCloseCheckEx Summ1=10 RoundingSumm=0 TaxType=%1 ->%2"};
    const QStringList legacyReceipt{"Sale Price=10 Quantity=1 Department=1", "CloseCheck Summ1=10 ->%2"};
    const QStringList correction{
        "FNBuildCorrectionReceipt2 CalculationSign=1 CorrectionType=0 TaxType=%1 Summ1=10 Summ2=10 ->%2"};
    // 0x02 is one of the bits of 0x03, so it is accepted and written as 1055 = 2.
    QTest::newRow("one of the registered") << 0x03 << 0x02 << 0 << 0x02 << fnReceipt;
    QTest::newRow("none given, the only one registered") << 0x10 << 0 << 0 << 0x10 << fnReceipt;
    // With two systems registered and none given, nothing decides between them, so the closing is
    // refused with 0x33.
    QTest::newRow("none given, two registered") << 0x03 << 0 << 0x33 << 0 << fnReceipt;
    // A mask of two bits is refused just as none is.
    QTest::newRow("two given") << 0x03 << 0x03 << 0x33 << 0 << fnReceipt;
    // 0x40 lies past the six system bits and is refused as bad input.
    QTest::newRow("beyond the six systems") << 0x03 << 0x40 << 0x33 << 0 << fnReceipt;
    // 0x04 is a valid system but not among 0x03's bits, so the FN mismatch code comes back.
    QTest::newRow("not registered") << 0x03 << 0x04 << int(EmuCode::FnRequisiteMismatch) << 0 << fnReceipt;
    QTest::newRow("legacy closing, the only one registered") << 0x10 << 0 << 0 << 0x10 << legacyReceipt;
    // A legacy closing with two systems registered still succeeds, but it writes no 1055.
    QTest::newRow("legacy closing, two registered") << 0x03 << 0 << 0 << 0 << legacyReceipt;
    QTest::newRow("correction, one of the registered") << 0x03 << 0x01 << 0 << 0x01 << correction;
    QTest::newRow("correction, not registered") << 0x03 << 0x04 << int(EmuCode::FnRequisiteMismatch) << 0 << correction;
}

// The receipt's tax system (1055) is always one the registration names; a
// refused closing leaves the receipt open and makes no document. The legacy
// closings name none: the receipt takes the only one registered.
void TestEmuReceipts::fnReceiptTaxSystem()
{
    QFETCH(int, registered);
    QFETCH(int, given);
    QFETCH(int, code);
    QFETCH(int, written);
    QFETCH(QStringList, steps);
    // Other rows re-register: close the shift, re-register with the row's mask, then open a new
    // shift.
    if (registered != 0x03) // init() registered ОСН and УСН доход
        run({"PrintReportWithCleaning",
             QStringLiteral("FNBuildReregistrationReport RegistrationReasonCode=4 TaxType=%1").arg(registered),
             "OpenSession"});
    QCOMPARE(drv().FNGetStatus(), 0);
    // The last document number before the steps; after a refusal it must be unchanged.
    const int before = drv().DocumentNumber();
    // Fills the placeholders of every step with the row's values.
    for (QString &step : steps)
        step = step.arg(given).arg(code);
    run(steps);
    QCOMPARE(drv().FNGetStatus(), 0);
    // A refused script must make no document. The two-step receipt scripts must also leave the FN
    // showing a receipt open (0x04); the one-step correction leaves nothing open to check.
    if (code != 0) {
        QCOMPARE(drv().DocumentNumber(), before);
        if (steps.size() > 1)
            QCOMPARE(drv().FNCurrentDocument(), 0x04); // the receipt stays open
        return;
    }
    // written 0 means no 1055 at all; otherwise exactly one byte holding that mask.
    const QList<QByteArray> expected =
        written == 0 ? QList<QByteArray>{} : QList<QByteArray>{QByteArray(1, char(written))};
    QCOMPARE(valuesOf(readDocumentTlv(drv().DocumentNumber()), 1055), expected);
}

void TestEmuReceipts::correctionReceipts_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QList<int>>("tags");      // tags the document must hold, with
    QTest::addColumn<QList<qint64>>("values"); // their values (numbers; -1: any)

    // Summ1=15 gives 1500 kopecks in both 1020 and 1031, and CheckType=3 shows as 1054 = 3.
    QTest::newRow("first generation") << QStringList{"FNBuildCorrectionReceipt CheckType=3 Summ1=15"}
                                      << QList<int>{1054, 1020, 1031, 1042} << QList<qint64>{3, 1500, 1500, 1};
    // 100 = 60 + 40. 1215 must be present with 0, and 1103 must be absent. Summ7=10 and Summ10=5
    // appear as 1000 and 500 in 1102 and 1105.
    QTest::newRow("second generation")
        << QStringList{"FNBuildCorrectionReceipt2 CalculationSign=1 CorrectionType=1 TaxType=2 Summ1=100 Summ2=60 "
                       "Summ3=40 Summ7=10 Summ10=5"}
        << QList<int>{1054, 1173, 1055, 1020, 1031, 1081, 1215, 1102, 1105, 1103}
        << QList<qint64>{1, 1, 2, 10000, 6000, 4000, 0, 1000, 500, -2};
    // With AddTaxesEnabled=1, Summ17, Summ19 and Summ20 become 1119 = 500, 1121 = 150 and 1122 =
    // 700. Summ18=0 writes no 1120, and 1102 is absent.
    QTest::newRow("second generation, the FFD 1.2 rates")
        << QStringList{"FNBuildCorrectionReceipt2 CalculationSign=1 CorrectionType=0 TaxType=2 Summ1=100 Summ2=100 "
                       "AddTaxesEnabled=1 Summ17=5 Summ18=0 Summ19=1.50 Summ20=7"}
        << QList<int>{1020, 1119, 1120, 1121, 1122, 1102} << QList<qint64>{10000, 500, -2, 150, 700, -2};
    // With AddTaxesEnabled=0 the FFD 1.2 sums are ignored, so neither 1119 nor 1122 is written.
    QTest::newRow("second generation, FFD 1.2 rates not passed")
        << QStringList{"FNBuildCorrectionReceipt2 CalculationSign=1 CorrectionType=0 TaxType=2 Summ1=100 Summ2=100 "
                       "AddTaxesEnabled=0 Summ17=5 Summ20=7"}
        << QList<int>{1020, 1119, 1122} << QList<qint64>{10000, -2, -2};
    // The 1179 sent after FNBeginCorrectionReceipt is not at the top level: only 1174 is expected
    // to be present.
    QTest::newRow("begun, with its basis")
        << QStringList{"FNBeginCorrectionReceipt", "FNSendTag TagNumber=1179 TagType=7 TagValueStr=N12",
                       "FNBuildCorrectionReceipt2 CalculationSign=3 CorrectionType=0 TaxType=1 Summ1=7 Summ2=7"}
        << QList<int>{1054, 1173, 1020, 1174, 1179} << QList<qint64>{3, 0, 700, -1, -2}; // the basis in 1174
    // An opened correction receipt takes items and closes through FNCloseCheckEx, giving 8.00 in
    // 1020 and 1031.
    QTest::newRow("opened, with items") << QStringList{"FNOpenCheckCorrection CheckType=0",
                                                       "FNOperation CheckType=1 Price=8 Quantity=1 Tax1=1",
                                                       "FNSendTag TagNumber=1173 TagType=0 TagValueInt=1",
                                                       "FNCloseCheckEx Summ1=8 RoundingSumm=0 TaxType=1"}
                                        << QList<int>{1054, 1059, 1173, 1020, 1031}
                                        << QList<qint64>{1, -1, 1, 800, 800};
}

// Correction receipts become documents of type 31 with their tags; -2 marks
// a tag that must be absent.
void TestEmuReceipts::correctionReceipts()
{
    QFETCH(QStringList, steps);
    QFETCH(QList<int>, tags);
    QFETCH(QList<qint64>, values);
    run(steps);
    // The number of the correction just made, set as the search key for FNFindDocument.
    const int number = drv().DocumentNumber();
    drv().setDocumentNumber(number);
    QCOMPARE(drv().FNFindDocument(), 0);
    QCOMPARE(drv().DocumentType(), 31);
    const QByteArray doc = readDocumentTlv(number);
    // Checks each tag of the row by its paired value code.
    for (int k = 0; k < tags.size(); ++k) {
        const QList<QByteArray> found = valuesOf(doc, tags[k]);
        const QString what = QString::number(tags[k]);
        if (values[k] == -2) {
            QVERIFY2(found.isEmpty(), qPrintable(what));
            continue;
        }
        QVERIFY2(found.size() == 1, qPrintable(what));
        if (values[k] >= 0) {
            quint64 v = 0;
            // Values are read low byte first, whatever their length: the bytes 0xDC 0x05 give
            // 1500.
            for (int b = found[0].size() - 1; b >= 0; --b)
                v = (v << 8) | quint8(found[0][b]);
            QVERIFY2(v == quint64(values[k]), qPrintable(what + QStringLiteral(": ") + QString::number(v)));
        }
    }
    // The correction must leave the shift open with no document pending.
    QCOMPARE(drv().GetECRStatus(), 0);
    QCOMPARE(drv().ECRMode(), EmuMode::ShiftOpen);
}

void TestEmuReceipts::fnRefusals_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("payment subject 34") << QStringList{
        "FNOperation CheckType=1 Price=1 Quantity=1 PaymentItemSign=34 ->0x33"};
    // 256 does not fit the one-byte measure code.
    QTest::newRow("measure unit 256") << QStringList{
        "FNOperation CheckType=1 Price=1 Quantity=1 MeasureUnit=256 ->0x33"};
    // 3/2 is a fraction above one.
    QTest::newRow("fraction above one") << QStringList{
        "FNOperation CheckType=1 Price=1 Quantity=1 DivisionalQuantity=1 Numerator=3 Denominator=2 ->0x33"};
    QTest::newRow("fraction not a number") << QStringList{
        "FNOperation CheckType=1 Price=1 Quantity=1 DivisionalQuantity=1 Numerator=1 Denominator=x ->0x33"};
    QTest::newRow("correction with two tax systems")
        << QStringList{"FNBuildCorrectionReceipt2 CalculationSign=1 CorrectionType=0 TaxType=3 Summ1=1 ->0x33"};
    QTest::newRow("correction type 2") << QStringList{
        "FNBuildCorrectionReceipt2 CalculationSign=1 CorrectionType=2 TaxType=1 Summ1=1 ->0x33"};
    QTest::newRow("correction sign 5") << QStringList{"FNBuildCorrectionReceipt CheckType=5 Summ1=1 ->0x33"};
    // A correction may not start while a sale receipt is open, so it is refused with 0x4A.
    QTest::newRow("correction in an open receipt")
        << QStringList{"Sale Price=1 Quantity=1", "FNBuildCorrectionReceipt CheckType=1 Summ1=1 ->0x4A"};
    // While a correction is begun, an ordinary receipt is refused with 2.
    QTest::newRow("receipt while a correction is begun")
        << QStringList{"FNBeginCorrectionReceipt", "OpenCheck CheckType=0 ->2"};
}

// A refused FN command leaves the FN's documents as they were.
void TestEmuReceipts::fnRefusals()
{
    QFETCH(QStringList, steps);
    QCOMPARE(drv().FNGetStatus(), 0);
    // The run's expected codes check the refusal itself; this number checks that no document came
    // of it.
    const int before = drv().DocumentNumber();
    run(steps);
    QCOMPARE(drv().FNGetStatus(), 0);
    QCOMPARE(drv().DocumentNumber(), before);
}

// An FFD 1.2 receipt: an item, a marked item whose code was checked and
// accepted, the customer's data as a composite and a document tag; read back
// from the archive every tag is there, in the TLV and in the text.
void TestEmuReceipts::markedReceiptReadBackWithEveryTag()
{
    // The first item: 10.00, with country 156 attached by FNSendTagOperation.
    run({"FNOperation CheckType=1 Price=10 Quantity=1 Department=1 Tax1=2 PaymentTypeSign=4 PaymentItemSign=1 "
         "StringForPrinting=Чай",
         "FNSendTagOperation TagNumber=1230 TagType=7 TagValueStr=156"});
    // ItemStatus 1 and an empty TLVDataHex are set before checking; FNCheckItemBarcode then checks
    // the code and FNAcceptMakringCode accepts it, which marks the next item as checked.
    drv().setItemStatus(1);
    drv().setTLVDataHex(QString());
    drv().setBarCode(kMarkedCode);
    QCOMPARE(drv().FNCheckItemBarcode(), 0);
    QCOMPARE(drv().FNAcceptMakringCode(), 0);
    // The second item: 90.00, subject 33 and assigned status 1.
    run({"FNOperation CheckType=1 Price=90 Quantity=1 Department=1 Tax1=1 PaymentTypeSign=4 PaymentItemSign=33 "
         "ProductAssignedStatus=1 StringForPrinting=Обувь"});
    drv().setBarCode(kMarkedCode);
    // FNSendItemBarcode attaches the code to the item just made, with MCOSUSign off.
    drv().setMCOSUSign(false);
    QCOMPARE(drv().FNSendItemBarcode(), 0);
    // The customer composite is built by beginning 1256, adding two members and sending it; 1008
    // follows at document level, and 50 + 50 pays 10 + 90.
    run({"FNBeginSTLVTag TagNumber=1256", "FNAddTag TagNumber=1227 TagType=7 TagValueStr=Иванов",
         "FNAddTag TagNumber=1228 TagType=7 TagValueStr=7701234567", "FNSendSTLVTag",
         "FNSendTag TagNumber=1008 TagType=7 TagValueStr=+79001234567",
         "FNCloseCheckEx Summ1=50 Summ2=50 RoundingSumm=0 TaxType=1"});
    const int number = drv().DocumentNumber();
    const QByteArray doc = readDocumentTlv(number);
    // After the last tag (8) the reading starts over: the next read gives
    // the first tag again, and a whole reading the same document.
    QVERIFY(drv().FNReadFiscalDocumentTLV() == 0 && doc.startsWith(drv().TLVData().toLatin1()));
    // Reading the whole document again gives the same bytes.
    QCOMPARE(readDocumentTlv(number), doc);

    const QList<QByteArray> items = valuesOf(doc, 1059);
    QCOMPARE(items.size(), 2);
    QCOMPARE(valuesOf(items[0], 1230), QList<QByteArray>{"156"});
    // The unmarked first item carries no code.
    QVERIFY(valuesOf(items[0], 2000).isEmpty());
    QCOMPARE(valuesOf(items[1], 2000), QList<QByteArray>{kMarkedCode.toLatin1()});
    // The check result byte 0x0F, which the text below shows as 15.
    QCOMPARE(valuesOf(items[1], 2106), QList<QByteArray>{QByteArray(1, 0x0F)});
    QCOMPARE(valuesOf(items[1], 2110), QList<QByteArray>{QByteArray(1, 1)});
    QCOMPARE(valuesOf(items[1], 1212), QList<QByteArray>{QByteArray(1, 33)});
    // The product code 1305 holds the code's part before the first separator.
    QCOMPARE(valuesOf(items[1], 1163), QList<QByteArray>{tlv(1305, "010460123456789321ABC1234567890")});
    QCOMPARE(valuesOf(items[1], 2102), QList<QByteArray>{QByteArray(1, 0)});
    QCOMPARE(valuesOf(doc, 1256), QList<QByteArray>{tlv(1227, "\x88\xA2\xA0\xAD\xAE\xA2") + tlv(1228, "7701234567")});
    QCOMPARE(valuesOf(doc, 1008), QList<QByteArray>{"+79001234567"});
    // These receipt-level tags must each occur exactly once.
    for (int tag : {1054, 1020, 1031, 1081, 1102, 1103, 1055, 1041, 1012, 1040, 1077})
        QVERIFY2(valuesOf(doc, tag).size() == 1, qPrintable(QString::number(tag)));

    drv().setDocumentNumber(number);
    drv().setRequestDocumentType(0);
    // ShowTagNumber starts each text line with its tag in brackets; members are indented two
    // spaces per level.
    drv().setShowTagNumber(true);
    QCOMPARE(drv().FNGetDocumentAsString(), 0);
    const QStringList text = drv().StringForPrinting().split(QStringLiteral("\r\n"));
    for (const QString &line :
         {QStringLiteral("[1059] Предмет расчета"), QStringLiteral("  [1030] Наименование предмета расчета: Обувь"),
          QStringLiteral("  [1043] Стоимость предмета расчета: 90.00"),
          QStringLiteral("  [1023] Количество предмета расчета: 1"),
          QStringLiteral("  [2000] Код маркировки: ") + kMarkedCode,
          QStringLiteral("  [2106] Результат проверки сведений о товаре: 15"), QStringLiteral("  [1163] Код товара"),
          QStringLiteral("    [1305] КТ GS1.М: 010460123456789321ABC1234567890"),
          QStringLiteral("  [2102] Режим обработки кода маркировки: 0"),
          QStringLiteral("  [2110] Присвоенный статус товара: 1"),
          QStringLiteral("  [1230] Код страны происхождения товара: 156"),
          QStringLiteral("[1256] Сведения о покупателе (клиенте)"),
          QStringLiteral("  [1227] Покупатель (клиент): Иванов"),
          QStringLiteral("  [1228] ИНН покупателя (клиента): 7701234567"),
          QStringLiteral("[1008] Телефон или электронный адрес покупателя: +79001234567"),
          QStringLiteral("[1020] Сумма расчета: 100.00")})
        QVERIFY2(text.contains(line), qPrintable(line + QStringLiteral("\n") + text.join(QLatin1Char('\n'))));
}

void TestEmuReceipts::markedItemCarriesItsProductCode_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("plannedStatus");      // the check's ItemStatus; 0: never checked
    QTest::addColumn<int>("assignedStatus");     // FNOperation's ProductAssignedStatus
    QTest::addColumn<QByteArray>("productCode"); // the member of 1163
    QTest::addColumn<QList<QByteArray>>("status2110");

    // An empty list stands for an absent 2110.
    const QList<QByteArray> none;
    // 32 + 36 = 68 characters; the EGAIS 2.0 row expects 23 of them from position 8 in 1308.
    const QString alnum68 = QStringLiteral("22N0000ABCDEFGHIJKLMNOPQRSTUVW12") + QString(36, QLatin1Char('7'));
    // 14 + 136 = 150 characters; the EGAIS 3.0 row keeps the first 14 in 1309.
    const QString alnum150 = QStringLiteral("ABCDEFGHIJKLMN") + QString(136, QLatin1Char('5'));
    QTest::newRow("GS1 marking, status from the check")
        << kMarkedCode << 1 << 0 << tlv(1305, "010460123456789321ABC1234567890") << QList<QByteArray>{QByteArray(1, 1)};
    // ProductAssignedStatus 6 overrides the status 1 given at the check.
    QTest::newRow("GS1 marking, the item's own status wins")
        << kMarkedCode << 1 << 6 << tlv(1305, "010460123456789321ABC1234567890") << QList<QByteArray>{QByteArray(1, 6)};
    // A code never checked gets neither 2106 nor 2110.
    QTest::newRow("GS1 marking never checked")
        << kMarkedCode << 0 << 0 << tlv(1305, "010460123456789321ABC1234567890") << none;
    // Without a "21" serial, 1304 holds "01" with the 14 digits, and the "10" lot part is dropped.
    QTest::newRow("GS1 without marking") << QStringLiteral("010460123456789310LOT7") << 0 << 0
                                         << tlv(1304, "0104601234567893") << none;
    // 29 characters, of which 1306 keeps the first 21.
    QTest::newRow("short code") << QStringLiteral("04601234567893ABCDEFG1234WXYZ") << 0 << 0
                                << tlv(1306, "04601234567893ABCDEFG") << none;
    QTest::newRow("EAN-8") << QStringLiteral("46012345") << 0 << 0 << tlv(1301, "46012345") << none;
    QTest::newRow("EAN-13") << QStringLiteral("4601234567893") << 0 << 0 << tlv(1302, "4601234567893") << none;
    QTest::newRow("ITF-14") << QStringLiteral("14601234567890") << 0 << 0 << tlv(1303, "14601234567890") << none;
    QTest::newRow("fur") << QStringLiteral("RU-123456-ABCDEFGHIJ") << 0 << 0 << tlv(1307, "RU-123456-ABCDEFGHIJ")
                         << none;
    QTest::newRow("EGAIS 2.0") << alnum68 << 0 << 0 << tlv(1308, alnum68.mid(8, 23).toLatin1()) << none;
    QTest::newRow("EGAIS 3.0") << alnum150 << 0 << 0 << tlv(1309, "ABCDEFGHIJKLMN") << none;
    // 40 unrecognised characters, of which 1300 keeps the first 32.
    QTest::newRow("not recognised") << QString(40, QLatin1Char('x')) << 0 << 0 << tlv(1300, QByteArray(32, 'x'))
                                    << none;
}

// FNSendItemBarcode after an item gives it what an FFD 1.2 marked item
// carries: the code, its product code in the member of its type, the
// processing mode, and for a checked code its result and the assigned status.
void TestEmuReceipts::markedItemCarriesItsProductCode()
{
    QFETCH(QString, code);
    QFETCH(int, plannedStatus);
    QFETCH(int, assignedStatus);
    QFETCH(QByteArray, productCode);
    QFETCH(QList<QByteArray>, status2110);
    // Only rows with a status check and accept the code first, in the same order
    // markedReceiptReadBackWithEveryTag uses.
    if (plannedStatus > 0) {
        drv().setItemStatus(plannedStatus);
        drv().setTLVDataHex(QString());
        drv().setBarCode(code);
        QCOMPARE(drv().FNCheckItemBarcode(), 0);
        QCOMPARE(drv().FNAcceptMakringCode(), 0);
    }
    run({QStringLiteral(
             "FNOperation CheckType=1 Price=10 Quantity=1 Tax1=1 PaymentItemSign=33 ProductAssignedStatus=%1")
             .arg(assignedStatus)});
    drv().setBarCode(code);
    drv().setMCOSUSign(false);
    QCOMPARE(drv().FNSendItemBarcode(), 0);
    run({"FNCloseCheckEx Summ1=10 RoundingSumm=0 TaxType=1"});
    const QList<QByteArray> items = valuesOf(readDocumentTlv(drv().DocumentNumber()), 1059);
    QCOMPARE(items.size(), 1);
    QCOMPARE(valuesOf(items[0], 2000), QList<QByteArray>{code.toLatin1()});
    QCOMPARE(valuesOf(items[0], 1163), QList<QByteArray>{productCode});
    QCOMPARE(valuesOf(items[0], 2102), QList<QByteArray>{QByteArray(1, 0)});
    // 2106 exists only for a code that was checked.
    QCOMPARE(valuesOf(items[0], 2106).size(), plannedStatus > 0 ? 1 : 0);
    // 2110 is compared with the row: the check's status, the item's own status, or absent.
    QCOMPARE(valuesOf(items[0], 2110), status2110);
}

// A model without FN prints its receipts with a document number of its own.
void TestEmuReceipts::receiptWithoutFN()
{
    // The Z report closes init's shift before the model is switched; model 6 then opens its own
    // shift.
    QCOMPARE(drv().PrintReportWithCleaning(), 0);
    QCOMPARE(m_dev.SetModel(6), 0);
    QCOMPARE(drv().OpenSession(), 0);
    const TRegisters before = registers();
    // On this model FN commands are refused with 0x37.
    run({"Sale Price=2 Quantity=1 Department=1", "CloseCheck Summ1=2", "FNOperation CheckType=1 ->0x37"});
    const TRegisters d = changes(before, registers());
    QCOMPARE(d.value("c76"), "2.00");
    QCOMPARE(d.value("o195"), "1"); // the receipt counter sits one place lower
    QCOMPARE(drv().GetECRStatus(), 0);
    // o185 matches the number the device gives for the open document.
    QCOMPARE(registers().value("o185").toInt(), drv().OpenDocumentNumber());
}

void TestEmuReceipts::reportsPrint_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("line");
    QTest::newRow("X") << "PrintReportWithoutCleaning"
                       << "ОТЧЕТ БЕЗ ГАШЕНИЯ"
                       << "ПРОДАЖА (1) =12.00";
    QTest::newRow("departments") << "PrintDepartmentReport"
                                 << "ОТЧЕТ ПО ОТДЕЛАМ"
                                 << "ОТДЕЛ 3 (1) =12.00";
    // 12.00 in tax group 2: 12 * 10 / 110 = 1.09.
    QTest::newRow("taxes") << "PrintTaxReport"
                           << "ОТЧЕТ ПО НАЛОГАМ"
                           << "НДС 10% =1.09";
    QTest::newRow("cashiers") << "PrintCashierReport"
                              << "ОТЧЕТ ПО КАССИРАМ"
                              << "30 СИСТЕМНЫЙ АДМИНИСТРАТОР";
    QTest::newRow("hours") << "PrintHourlyReport"
                           << "ПОЧАСОВОЙ ОТЧЕТ"
                           << "ПРОДАЖА =12.00";
    // Ware code 77 sold 2 at 6.00: quantity 2.000, amount 12.00.
    QTest::newRow("wares") << "PrintWareReport"
                           << "ОТЧЕТ ПО ТОВАРАМ"
                           << "КОД 77: 2.000 =12.00";
    QTest::newRow("operation registers") << "PrintOperationReg"
                                         << "ОПЕРАЦИОННЫЕ РЕГИСТРЫ"
                                         << "76 Количество чеков продаж 1";
}

void TestEmuReceipts::reportsPrint()
{
    QFETCH(QString, method);
    QFETCH(QString, title);
    QFETCH(QString, line);
    // One receipt of 6.00 x 2 in department 3, tax group 2, ware code 77, so each report has
    // something to show.
    run({"Sale Price=6 Quantity=2 Department=3 Tax1=2 UseWareCode=1 WareCode=77", "CloseCheck Summ1=12"});
    const qint64 tape = tapeEnd();
    run({method});
    const QStringList printed = tapeSince(tape);
    QVERIFY(!printed.isEmpty());
    // The report's title is its first printed line.
    QCOMPARE(printed.first(), title);
    QStringList simplified;
    // simplified collapses the alignment padding, so lines compare by their words.
    for (const QString &l : printed)
        simplified << l.simplified();
    QVERIFY2(simplified.contains(line), qPrintable(printed.join(QLatin1Char('\n'))));
}

void TestEmuReceipts::zReportInBufferPrintsLater()
{
    // No report is buffered yet, so printing from the buffer is refused with 0x34.
    run({"Sale Price=4 Quantity=1", "CloseCheck Summ1=4", "PrintZReportFromBuffer ->0x34"});
    qint64 tape = tapeEnd();
    // Buffering closes the shift but prints nothing of the report.
    run({"PrintZReportInBuffer"});
    QVERIFY(!tapeSince(tape).contains(QStringLiteral("ОТЧЕТ С ГАШЕНИЕМ")));
    QCOMPARE(drv().GetECRStatus(), 0);
    QCOMPARE(drv().ECRMode(), EmuMode::ShiftClosed);
    tape = tapeEnd();
    // Printing from the buffer prints the stored report, with the 4.00 receipt.
    run({"PrintZReportFromBuffer"});
    const QStringList printed = tapeSince(tape);
    QCOMPARE(printed.value(0), QStringLiteral("ОТЧЕТ С ГАШЕНИЕМ"));
    QVERIFY(printed.join(QLatin1Char('|')).contains(QStringLiteral("=4.00")));
    // Once printed, the buffer is empty again and the same refusal returns.
    run({"PrintZReportFromBuffer ->0x34"});
}

void TestEmuReceipts::repeatDocumentReprintsLastReceipt()
{
    run({"Sale Price=4 Quantity=1 StringForPrinting=Булка", "CloseCheck Summ1=4"});
    const qint64 tape = tapeEnd();
    // The reprint starts with "КОПИЯ" and repeats the receipt's item line.
    run({"RepeatDocument"});
    const QStringList copy = tapeSince(tape);
    QCOMPARE(copy.value(0), QStringLiteral("КОПИЯ"));
    QVERIFY(copy.contains(QStringLiteral("Булка")));
}

// --- Port lock ----------------------------------------------------------------

void TestEmuReceipts::portLockBetweenDriverObjects()
{
    // A second component on the same device path, outside m_dev.
    TVirtualTarvo second(m_dev.Path());
    // A no-op deleter, because `second` lives on the stack. It is declared before `other`, so it
    // is destroyed after it.
    TTarvo other(std::shared_ptr<ITarvo51>(&second, [](ITarvo51 *) {}));
    LinkToVirtualDevice(other);
    // 50 ms, so busy answers come back quickly instead of waiting long.
    other.setConnectionTimeout(50);
    QCOMPARE(drv().LockPort(), 0);
    // The holder may lock again and still succeeds.
    QCOMPARE(drv().LockPort(), 0); // again: still ours
    QCOMPARE(other.LockPort(), EmuCode::PortBusy);
    // While drv holds the port, other's device commands are refused as busy.
    QCOMPARE(other.GetShortECRStatus(), EmuCode::PortBusy);
    other.setModelParamNumber(32);
    QCOMPARE(other.ReadModelParamValue(), 0); // the driver's own work goes on
    QCOMPARE(drv().GetShortECRStatus(), 0);   // the holder's commands go on
    other.setComNumber(2);
    // -3 for a port number the device does not have.
    QCOMPARE(other.LockPort(), -3); // no such port
    other.setComNumber(1);
    QCOMPARE(drv().UnlockPort(), 0);
    QCOMPARE(other.LockPort(), 0);
    // After the handover, drv is the one locked out.
    QCOMPARE(drv().GetShortECRStatus(), EmuCode::PortBusy);
    m_dev.Open(); // the old objects go, and with them nothing of `other`
    drv().setConnectionTimeout(50);
    // drv() is now the newly opened object, and it is still busy because other keeps the lock.
    QCOMPARE(drv().LockPort(), EmuCode::PortBusy);
}

// A second driver object waits for the lock and goes on once it is free.
void TestEmuReceipts::portLockWaitsAndGoesOn()
{
    TVirtualTarvo second(m_dev.Path());
    TTarvo other(std::shared_ptr<ITarvo51>(&second, [](ITarvo51 *) {}));
    LinkToVirtualDevice(other);
    // 20 s of waiting, far above the 200 ms hold.
    other.setConnectionTimeout(20000);
    QCOMPARE(drv().LockPort(), 0);
    // Runs on its own thread while the main thread is blocked inside other's command.
    std::unique_ptr<QThread> unlocker(QThread::create([this] {
        QThread::msleep(200); // the holder works a while
        drv().UnlockPort();
    }));
    QElapsedTimer timer;
    timer.start();
    unlocker->start();
    // Blocks until the unlock, then succeeds.
    QCOMPARE(other.GetShortECRStatus(), 0);
    // Shows the call waited for most of the 200 ms hold.
    QVERIFY(timer.elapsed() >= 150);
    // Joins the thread before the unique_ptr destroys it.
    QVERIFY(unlocker->wait(5000));
    QCOMPARE(other.LockPort(), 0);
}

// Starts this program as the helper that holds the device's port and waits
// until it says it holds it.
void TestEmuReceipts::startHolder(QProcess &holder)
{
    // The child's stderr, where holdPort reports a failed lock, goes to this process's stderr,
    // while its stdout stays readable here.
    holder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The same executable with kHoldPortArg and the path, so main dispatches to holdPort.
    holder.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kHoldPortArg), m_dev.Path()});
    QVERIFY(holder.waitForStarted());
    QByteArray said;
    // Output accumulates in said until "locked" arrives, polled for up to 10 s.
    QTRY_VERIFY_WITH_TIMEOUT((said += holder.readAllStandardOutput()).contains("locked"), 10000);
}

// Another program holds the port: this one waits, gives up with -2, and goes
// on once the other lets go; a program that ended without unlocking leaves
// nothing held.
void TestEmuReceipts::portLockBetweenProcesses()
{
    QProcess holder;
    startHolder(holder);
    drv().setConnectionTimeout(100);
    // With a 100 ms timeout the held port answers busy.
    QCOMPARE(drv().LockPort(), EmuCode::PortBusy);
    QCOMPARE(drv().GetShortECRStatus(), EmuCode::PortBusy);
    // holdPort reads lines until "release", then unlocks.
    holder.write("release\n");
    QVERIFY(holder.waitForBytesWritten(5000));
    drv().setConnectionTimeout(20000);
    // Waits up to 20 s for the holder to let go.
    QCOMPARE(drv().LockPort(), 0);
    QVERIFY(holder.waitForFinished(10000));
    // Exit code 0 means the holder's own unlock succeeded.
    QCOMPARE(holder.exitCode(), 0);
    // Lets go so the second part starts with a free port.
    QCOMPARE(drv().UnlockPort(), 0);

    // Killed while holding: the lock is stale and taken over at once.
    QProcess killed;
    startHolder(killed);
    killed.kill();
    QVERIFY(killed.waitForFinished(10000));
    drv().setConnectionTimeout(100);
    // The lock of the killed process is taken within 100 ms.
    QCOMPARE(drv().LockPort(), 0);
}

// The helper program of portLockBetweenProcesses: locks the device's port,
// says "locked", and lets go when told "release".
static int holdPort(const QString &path)
{
    // Its own component and driver on the path, linked to the virtual device as the test's objects
    // are.
    auto component = std::make_shared<TVirtualTarvo>(path);
    TTarvo drv(component);
    LinkToVirtualDevice(drv);
    // Exits with 1 when the lock fails, with the reason on stderr.
    if (const int code = drv.LockPort(); code != 0) {
        QTextStream(stderr) << "LockPort: " << code << " " << drv.ResultCodeDescription() << Qt::endl;
        return 1;
    }
    QTextStream out(stdout);
    // endl flushes, so startHolder sees "locked" at once.
    out << "locked" << Qt::endl;
    QTextStream in(stdin);
    // Ends on a "release" line or at end of input, as when the parent closes the channel;
    // unlocking follows either way.
    while (!in.atEnd() && in.readLine() != QLatin1String("release")) {
    }
    // 0 after a good unlock and 2 otherwise, as portLockBetweenProcesses checks.
    return drv.UnlockPort() == 0 ? 0 : 2;
}

int main(int argc, char **argv)
{
    // The application object comes first; applicationFilePath and QProcess rely on it in both
    // modes.
    QCoreApplication app(argc, argv);
    // Helper mode only with exactly two arguments, the first being the switch.
    if (argc == 3 && qstrcmp(argv[1], kHoldPortArg) == 0)
        return holdPort(QString::fromLocal8Bit(argv[2]));
    TestEmuReceipts test;
    // Records the source path for QFINDTESTDATA, as QTEST_MAIN does.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_emu_receipts.moc"
