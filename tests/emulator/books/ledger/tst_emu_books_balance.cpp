// The virtual cash register's books always balance: a seeded random walk
// over every receipt path (legacy receipts of the four types with several
// payment types, FN receipts with items and agents, corrections of both
// generations and opened as receipts, cancels, X and Z reports, the next
// receipt after a closed shift, reboots, cash in and out, FN replacement,
// counters sync) checks after every step that the registers, the FN's
// non-clearable sums and counters, the shift's receipt count and the
// archive's documents agree, that document numbers run without gaps and
// that receipt numbers in a shift never repeat.
//
// BOOKS_WALK_SEED and BOOKS_WALK_STEPS choose another walk (a long run);
// a failing walk prints its seed and the shortest step list found that
// still fails.
#include "VirtualDeviceSupport.h"

#include "driver/TarvoMembers.h"
#include "emulator/books/fn/EmuFN.h"
#include "emulator/books/fn/EmuFNArchive.h"
#include "emulator/books/ledger/EmuLedger.h"
#include "emulator/books/registers/EmuRegisters.h"
#include "emulator/device/EmuKeys.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

// A step: driver calls "Method Property=value ..." run in order (their
// result codes are the device's to choose), or one of the special steps
// "#replaceFN <serial>".
using TStep = QStringList;

// Formats a kopeck amount as whole units, a dot, and two padded digits: 1005 gives "10.05" and 7
// gives "0.07".
QString money(quint32 kopecks)
{
    return QStringLiteral("%1.%2").arg(kopecks / 100).arg(kopecks % 100, 2, 10, QLatin1Char('0'));
}

// Builds the walk's steps from one QRandomGenerator64, so the same seed always yields the same
// step list. m_fn and m_code only grow, which gives each FN serial and each marked code in a walk
// a value of its own.
class TWalkMaker
{
public:
    explicit TWalkMaker(quint64 seed) : m_rng(seed) {}

    // Picks one of 14 cases with equal chance. Legacy and FN receipts take three cases each (3/14
    // apiece), and every other kind takes one. Case 13 falls to default and leaves a receipt open.
    TStep next()
    {
        switch (m_rng.bounded(14)) {
        case 0:
        case 1:
        case 2:
            return legacyReceipt();
        case 3:
        case 4:
        case 5:
            return fnReceipt();
        case 6:
            return correction();
        case 7:
            return openedCorrection();
        case 8:
            return cancelled();
        case 9:
            // PrintReportWithCleaning is listed twice, so it is drawn twice as often as the report
            // without cleaning.
            return {pick({"PrintReportWithoutCleaning", "PrintReportWithCleaning", "PrintReportWithCleaning"})};
        case 10:
            return {QStringLiteral("%1 Summ1=%2").arg(pick({"CashIncome", "CashOutcome"}), money(price()))};
        case 11:
            return {pick({"RebootKKT", "ResetECR"})};
        case 12:
            // One time in four, this replaces the FN, with a serial whose last five digits come
            // from ++m_fn (1 gives "00001"). Otherwise it closes the shift and then syncs the
            // counters, in that order.
            return m_rng.bounded(4) == 0
                       ? TStep{QStringLiteral("#replaceFN 99990789000%1").arg(++m_fn, 5, 10, QLatin1Char('0'))}
                       : TStep{"PrintReportWithCleaning", "FNCountersSync"};
        default:
            return openReceiptLeftOpen();
        }
    }

private:
    // Draws uniformly over the listed names. A name listed twice is drawn twice as often.
    QString pick(std::initializer_list<const char *> names)
    {
        return QString::fromLatin1(*(names.begin() + m_rng.bounded(int(names.size()))));
    }
    // Returns 1 to 500000 kopecks, that is 0.01 to 5000.00 once passed through money().
    quint32 price() { return 1 + m_rng.bounded(500000u); }
    // bounded(3000) returns 0..2999, so the quantity runs from "1.000" to "3.999" with three
    // decimals.
    QString quantity() { return QString::number(1 + m_rng.bounded(3000) / 1000.0, 'f', 3); }

    // Department is 1..16, Tax1 is 0..6, and the printed name ends in 0..2. Every item of one
    // receipt gets the same method, passed in by the caller.
    QString legacyItem(const QString &method)
    {
        return QStringLiteral("%1 Price=%2 Quantity=%3 Department=%4 Tax1=%5 StringForPrinting=Item%6")
            .arg(method, money(price()), quantity())
            .arg(1 + m_rng.bounded(16))
            .arg(m_rng.bounded(7))
            .arg(m_rng.bounded(3));
    }

    // Payments: cash alone, or cash and types 2-16 (the amounts are large
    // enough to cover the receipt; a refused closing is the device's answer).
    QString payments(int count)
    {
        // The cash payment is fixed at 3000000 kopecks (30000.00) and does not depend on the
        // items.
        QString out = QStringLiteral("Summ1=%1").arg(money(3000000));
        // For count 4 this adds Summ2..Summ4, and for 16 it adds Summ2..Summ16. Each one is, one
        // time in three, a tenth of a random price, and "0" otherwise.
        for (int p = 2; p <= count; ++p)
            out += QStringLiteral(" Summ%1=%2")
                       .arg(p)
                       .arg(m_rng.bounded(3) == 0 ? money(price() / 10) : QStringLiteral("0"));
        return out;
    }

    TStep legacyReceipt()
    {
        static const char *const kMethods[] = {"Sale", "Buy", "ReturnSale", "ReturnBuy"};
        // The method chosen here is used for every item line and for the storno search below.
        const QString method = QString::fromLatin1(kMethods[m_rng.bounded(4)]);
        TStep s;
        const int items = 1 + m_rng.bounded(3);
        for (int k = 0; k < items; ++k)
            s << legacyItem(method);
        // Copies the first item line with its method word swapped for Storno, so "Sale Price=..."
        // becomes "Storno Price=...". The trailing space in the search keeps the price and other
        // fields as they were.
        if (m_rng.bounded(4) == 0)
            s << QString(s.first()).replace(method + QLatin1Char(' '), QStringLiteral("Storno "));
        if (m_rng.bounded(4) == 0)
            s << QStringLiteral("Discount Summ1=0.10 Tax1=0");
        // Half the receipts close with CloseCheck and four payment sums. The other half close with
        // CloseCheckEx and sixteen.
        s << (m_rng.bounded(2) ? QStringLiteral("CloseCheck DiscountOnCheck=0 ") + payments(4)
                               : QStringLiteral("CloseCheckEx DiscountOnCheck=0 ") + payments(16));
        return s;
    }

    // The check type comes from the caller, so all items of one FN receipt share it. Department
    // and the payment signs are fixed, and Tax1 is 0..10.
    QString fnItem(int checkType)
    {
        return QStringLiteral("FNOperation CheckType=%1 Price=%2 Quantity=%3 Department=1 Tax1=%4 "
                              "PaymentTypeSign=4 PaymentItemSign=1 Summ1Enabled=0 TaxValueEnabled=0 "
                              "StringForPrinting=Goods")
            .arg(checkType)
            .arg(money(price()), quantity())
            .arg(m_rng.bounded(11));
    }

    // A GS1 code with its key and verification code, a serial of its own.
    QString markedCode()
    {
        // The 0x1D character separates the fixed GS1 fields. Only the serial part changes between
        // calls, padded to 12 digits from ++m_code.
        const QString gs(QChar(0x1D));
        return QStringLiteral("0104601234567893") + QStringLiteral("21S%1").arg(++m_code, 12, 10, QLatin1Char('0')) +
               gs + QStringLiteral("91EE10") + gs + QStringLiteral("92") + QString(88, QLatin1Char('A'));
    }

    TStep fnReceipt()
    {
        // The check type is 1..4 here, and it goes to every item of this receipt.
        const int checkType = 1 + m_rng.bounded(4);
        TStep s;
        if (m_rng.bounded(3) == 0) // an agent's item: the sign goes with the next item
            s << "FNSendTagOperation TagNumber=1222 TagType=0 TagValueInt=2";
        const int items = 1 + m_rng.bounded(3);
        for (int k = 0; k < items; ++k)
            s << fnItem(checkType);
        if (m_rng.bounded(3) == 0) { // a marked item: checked and accepted, then sold
            const QString code = markedCode();
            // The check and accept lines go in at positions 0 and 1. They come before the agent
            // tag line, if there is one, and before every item. The extra item and its barcode are
            // appended after the other items.
            s.insert(0, QStringLiteral("FNCheckItemBarcode ItemStatus=1 TLVDataHex= MCCheckWithOSU=0 BarCode=") + code);
            s.insert(1, QStringLiteral("FNAcceptMakringCode"));
            s << fnItem(checkType) << QStringLiteral("FNSendItemBarcode MCOSUSign=0 BarCode=") + code;
        }
        // The closing line is always last. cancelled() depends on this when it drops it.
        s << QStringLiteral("FNCloseCheckEx RoundingSumm=0 TaxType=1 AddTaxesEnabled=0 ") + payments(16);
        return s;
    }

    // Half are old-style corrections with CheckType 1..4. The rest use the second form, with
    // CalculationSign 1..4, CorrectionType 0 or 1, and the same sum in Summ1 and Summ2, since %3
    // is filled twice.
    TStep correction()
    {
        const QString sum = money(price());
        if (m_rng.bounded(2))
            return {
                QStringLiteral("FNBuildCorrectionReceipt CheckType=%1 Summ1=%2").arg(1 + m_rng.bounded(4)).arg(sum)};
        return {QStringLiteral("FNBuildCorrectionReceipt2 CalculationSign=%1 CorrectionType=%2 TaxType=1 "
                               "AddTaxesEnabled=0 Summ1=%3 Summ2=%3 Summ3=0 Summ4=0 Summ5=0 Summ6=0 Summ7=0 "
                               "Summ8=0 Summ9=0 Summ10=0 Summ11=0 Summ12=0")
                    .arg(1 + m_rng.bounded(4))
                    .arg(m_rng.bounded(2))
                    .arg(sum)};
    }

    TStep openedCorrection()
    {
        // This one draw sets both the CheckType (0..3) and the method of the single item, through
        // kMethods.
        const int type = m_rng.bounded(4);
        static const char *const kMethods[] = {"Sale", "Buy", "ReturnSale", "ReturnBuy"};
        return {QStringLiteral("FNOpenCheckCorrection CheckType=%1").arg(type),
                legacyItem(QString::fromLatin1(kMethods[type])),
                QStringLiteral("CloseCheck DiscountOnCheck=0 ") + payments(4)};
    }

    TStep cancelled()
    {
        // legacyReceipt() and fnReceipt() both end with their closing line. Removing the last line
        // and appending CancelCheck therefore cancels a receipt that has all its items.
        TStep s = m_rng.bounded(2) ? legacyReceipt() : fnReceipt();
        s.removeLast();
        s << "CancelCheck";
        return s;
    }

    // A receipt left open: the next step finds it (a reboot cancels it, a
    // report is refused, another receipt's items join it or are refused).
    TStep openReceiptLeftOpen()
    {
        // Without its closing line, the receipt stays open for whatever step comes next.
        TStep s = legacyReceipt();
        s.removeLast();
        return s;
    }

    // The only source of randomness. Every helper draws from it, so the order of calls decides the
    // walk.
    QRandomGenerator64 m_rng;
    int m_fn = 0;
    int m_code = 0;
};

// What the books should hold, followed document by document from the
// archive; everything the device reports is compared with it.
struct TBooks
{
    // What one FN should hold, indexed by the receipt type 0..3 that ReceiptTypeOf derives from
    // each document.
    struct TFN
    {
        // The number of the last archive document taken into these books. It is 0 for an FN whose
        // documents have not been read yet.
        int lastSeen = 0;
        // Receipts and correction receipts are summed apart, to match the FN's separate totals.
        qint64 sums[4] = {}, corrections[4] = {};
        int counts[4] = {}, correctionCounts[4] = {};
    };
    // Keyed by FN serial. A newly fitted FN gets a zeroed entry on first lookup. Entries for
    // removed FNs stay, so the final coverage check counts every FN.
    QMap<QString, TFN> fns;
    // The current shift, from its opening document on.
    int shift = 0;
    // The number of the last receipt seen in the current shift. Receipts and corrections both
    // advance it.
    int shiftReceipts = 0;
    // Only ordinary receipts add here. Corrections never touch the shift sums.
    qint64 shiftSums[4] = {};
    int shiftCounts[4] = {};
    // The device's own registers kept across shifts and FNs.
    qint64 deviceNonClearable[4] = {};
    qint64 extendedTotal = 0;
    int receiptCounter = 0;
    // Receipts of types 0 and 3 add their cash, and types 1 and 2 take it out. walk() adds cash in
    // and subtracts cash out.
    qint64 drawer = 0;
};

// Reads the bytes as an unsigned little-endian number: {0x10, 0x27} gives 0x2710 = 10000, and an
// empty array gives 0. Bytes beyond the eighth push the earliest ones out of the top.
quint64 vlnValue(const QByteArray &bytes)
{
    quint64 v = 0;
    for (int k = int(bytes.size()) - 1; k >= 0; --k)
        v = (v << 8) | quint8(bytes[k]);
    return v;
}

// TCurrency keeps 100 raw units per kopeck, so fromRaw(100000) gives 1000 kopecks (10.00).
qint64 kopecks(const TCurrency &c) { return c.raw() / 100; }

} // namespace

class TestEmuBooksBalance : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void booksBalanceOverARandomWalk();
    void secondShiftOpensWithItsFirstReceipt();
    void newFNStartsFromZeroAndSyncFollowsIt();

private:
    // Runs the steps on a fresh device; the failing step's index (-1 none)
    // and why.
    int walk(const QVector<TStep> &steps, QString *why);
    // Runs every line of one step, and fails only on a bad line, a database error, or an FN that
    // cannot be replaced.
    bool runStep(const TStep &step, QString *why);
    // Folds the fitted FN's new archive documents into the books, then compares them with every
    // register and counter.
    bool balanced(TBooks &books, QString *why);
    // Shrinks a failing step list while it still fails.
    QVector<TStep> shortest(QVector<TStep> steps);
    // Sets each Property=value and then invokes the method, returning its result code. It returns
    // -1000 for an unknown method or property.
    int call(const QString &line);
    QString describe(const QVector<TStep> &steps) const;

    // Shared by every test. walk() starts it again, and cleanup() closes it after each test.
    TVirtualDevice<> m_dev;
    // Reset at the start of each walk(), and left holding the last walk's books for the tests to
    // inspect.
    TBooks m_books;
};

void TestEmuBooksBalance::initTestCase() { QVERIFY(m_dev.IsValid()); }

void TestEmuBooksBalance::cleanup() { m_dev.Close(); }

int TestEmuBooksBalance::call(const QString &line)
{
    // Splitting on spaces means no property value can contain a space. This is why the item names
    // and tag values in the steps have none.
    QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    TarvoMember method;
    if (!TarvoMemberByName(parts.takeFirst(), &method))
        return -1000;
    TVirtualTarvo &component = m_dev.Component();
    for (const QString &assignment : std::as_const(parts)) {
        const int eq = assignment.indexOf(QLatin1Char('='));
        TarvoMember property;
        // An eq of -1 (no '=') or 0 (an empty name) both count as a bad line. An empty value, as
        // in "TLVDataHex=", is set as an empty string.
        if (eq <= 0 || !TarvoMemberByName(assignment.left(eq), &property))
            return -1000;
        component.SetProperty(property, assignment.mid(eq + 1));
    }
    return component.Invoke(method);
}

bool TestEmuBooksBalance::runStep(const TStep &step, QString *why)
{
    for (const QString &line : step) {
        // Before replacing, this cancels any open receipt and closes the shift. Their result codes
        // are ignored, so a refusal when nothing is open does not stop the step.
        if (line.startsWith(QLatin1String("#replaceFN "))) {
            call(QStringLiteral("CancelCheck"));
            call(QStringLiteral("PrintReportWithCleaning"));
            const QString serial = line.section(QLatin1Char(' '), 1);
            // The FN is swapped and then registered. A nonzero result from either ends the step
            // with the driver's description of the code.
            if (m_dev.Change([&](TEmuDevice &dev) { EmuFNReplace(dev, serial); }) != 0 ||
                RegisterVirtualFN(m_dev.Drv()) != 0) {
                *why = QStringLiteral("the FN could not be replaced: ") + m_dev.Drv().ResultCodeDescription();
                return false;
            }
            continue;
        }
        const int code = call(line);
        // Setting BOOKS_WALK_TRACE prints each call's result code and method name.
        if (qEnvironmentVariableIsSet("BOOKS_WALK_TRACE"))
            qInfo("%d <- %s", code, qPrintable(line.section(QLatin1Char(' '), 0, 0)));
        if (code == -1000) {
            *why = QStringLiteral("bad step line: ") + line;
            return false;
        }
        // Only a database error stops the walk. Other nonzero codes are the device's refusals, and
        // the books check after the step judges them.
        if (code == EmuCode::DatabaseError) {
            *why = QStringLiteral("%1: %2").arg(line, m_dev.Drv().ResultCodeDescription());
            return false;
        }
        // After a successful sync, the books take the device's non-clearable sums by type. The
        // receipt counter becomes the sum of the fitted FN's four non-correction receipt counts.
        if (line == QLatin1String("FNCountersSync") && code == 0) {
            // The device's registers now follow the FN's counters.
            m_dev.Device().runCommand(false, [&] {
                int receipts = 0;
                for (int t = 0; t < 4; ++t) {
                    m_books.deviceNonClearable[t] = kopecks(EmuNonClearableTotal(m_dev.Device(), t));
                    receipts += EmuFNReceiptCount(m_dev.Device(), t, false);
                }
                m_books.receiptCounter = receipts;
                return 0;
            });
        }
    }
    return true;
}

// Takes the new documents of the fitted FN into the books, then compares.
bool TestEmuBooksBalance::balanced(TBooks &b, QString *why)
{
    TEmuDevice &dev = m_dev.Device();
    QStringList faults;
    // Collects every mismatch instead of stopping at the first, so one failing step reports all
    // its faults at once.
    auto expect = [&](bool ok, const QString &what) {
        if (!ok)
            faults << what;
    };
    dev.runCommand(false, [&] {
        const QString serial = EmuFNSerial(dev);
        TBooks::TFN &fn = b.fns[serial];
        const int last = dev.intValue(QLatin1String(EmuFNKey::LastDocument));
        QVector<TEmuFNDocument> docs;
        // If the archive cannot be read, the comparisons are skipped and only this fault is
        // reported.
        if (!EmuFNArchiveRange(dev, serial, fn.lastSeen + 1, last, &docs)) {
            faults << QStringLiteral("the archive could not be read");
            return 0;
        }
        for (const TEmuFNDocument &doc : std::as_const(docs)) {
            // lastSeen moves to the document even after a gap, so a gap is reported once and not
            // at every later step.
            expect(doc.number == fn.lastSeen + 1,
                   QStringLiteral("document %1 follows %2 (a gap)").arg(doc.number).arg(fn.lastSeen));
            fn.lastSeen = doc.number;
            // An opening document starts the shift's books from zero: number, receipt count, sums
            // and counts.
            if (doc.type == EmuFNDocType::OpenShift) {
                b.shift = doc.shift;
                b.shiftReceipts = 0;
                std::fill(std::begin(b.shiftSums), std::end(b.shiftSums), 0);
                std::fill(std::begin(b.shiftCounts), std::end(b.shiftCounts), 0);
                continue;
            }
            if (doc.type == EmuFNDocType::CloseShift) {
                // The closing report carries the shift's receipt count in tag 1118, and it must
                // match the numbers seen. The shift books are not cleared here; the next opening
                // document clears them.
                const int counted = int(vlnValue(EmuFNTlvFind(doc.tlv, 1118)));
                expect(counted == b.shiftReceipts,
                       QStringLiteral("closing report %1 counts %2 receipts, the shift made %3")
                           .arg(doc.number)
                           .arg(counted)
                           .arg(b.shiftReceipts));
                continue;
            }
            // Other document types only take part in the numbering check above.
            if (doc.type != EmuFNDocType::Receipt && doc.type != EmuFNDocType::CorrectionReceipt)
                continue;
            // t is negative when tag 1054 gives no type ReceiptTypeOf knows. Such a receipt is
            // still numbered but adds to no sum.
            const int t = EmuNonClearable::ReceiptTypeOf(int(vlnValue(EmuFNTlvFind(doc.tlv, 1054))));
            const qint64 total = qint64(vlnValue(EmuFNTlvFind(doc.tlv, 1020)));
            const int number = int(vlnValue(EmuFNTlvFind(doc.tlv, 1042)));
            expect(t >= 0, QStringLiteral("receipt %1 has no calculation sign").arg(doc.number));
            expect(
                doc.shift == b.shift,
                QStringLiteral("receipt %1 made in shift %2, open is %3").arg(doc.number).arg(doc.shift).arg(b.shift));
            // Receipt numbers in a shift must run 1, 2, 3 with no repeat, correction receipts
            // included. shiftReceipts takes the document's number even on a mismatch, so one wrong
            // number is reported once.
            expect(number == b.shiftReceipts + 1, QStringLiteral("receipt %1 is number %2 of its shift, expected %3")
                                                      .arg(doc.number)
                                                      .arg(number)
                                                      .arg(b.shiftReceipts + 1));
            b.shiftReceipts = number;
            if (t < 0)
                continue;
            // Correction receipts add only to the FN's correction totals. They never touch the
            // shift sums, the device's registers, the receipt counter or the drawer.
            if (doc.type == EmuFNDocType::CorrectionReceipt) {
                fn.corrections[t] += total;
                fn.correctionCounts[t] += 1;
                continue;
            }
            bool found = false;
            EmuFNTlvFind(doc.tlv, 1059, &found);
            expect(found, QStringLiteral("receipt %1 has no items").arg(doc.number));
            fn.sums[t] += total;
            fn.counts[t] += 1;
            b.shiftSums[t] += total;
            b.shiftCounts[t] += 1;
            b.deviceNonClearable[t] += total;
            b.extendedTotal += total;
            b.receiptCounter += 1;
            const qint64 cash = qint64(vlnValue(EmuFNTlvFind(doc.tlv, 1031)));
            // For example, a type 0 receipt with 500 in tag 1031 raises the drawer by 500, and the
            // same sum in a type 1 receipt lowers it by 500.
            b.drawer += (t == 0 || t == 3) ? cash : -cash;
        }
        // Catches an archive that returned fewer documents than the FN's last number.
        expect(fn.lastSeen == last,
               QStringLiteral("the FN's last document %1, the archive ends at %2").arg(last).arg(fn.lastSeen));
        expect(EmuLedgerShiftReceipts(dev) == b.shiftReceipts,
               QStringLiteral("the shift counts %1 receipts, its documents %2")
                   .arg(EmuLedgerShiftReceipts(dev))
                   .arg(b.shiftReceipts));
        // With the shift closed, the shift registers must read zero, whatever the shift books
        // still hold from the last shift.
        const bool open = dev.boolValue(EmuKey::ShiftOpen);
        for (int t = 0; t < 4; ++t) {
            expect(kopecks(EmuNonClearableTotal(dev, t)) == fn.sums[t],
                   QStringLiteral("FN non-clearable sum %1: %2, receipts %3")
                       .arg(t)
                       .arg(kopecks(EmuNonClearableTotal(dev, t)))
                       .arg(fn.sums[t]));
            expect(kopecks(EmuNonClearableCorrection(dev, t)) == fn.corrections[t],
                   QStringLiteral("FN correction sum %1: %2, corrections %3")
                       .arg(t)
                       .arg(kopecks(EmuNonClearableCorrection(dev, t)))
                       .arg(fn.corrections[t]));
            expect(EmuFNReceiptCount(dev, t, false) == fn.counts[t] &&
                       EmuFNReceiptCount(dev, t, true) == fn.correctionCounts[t],
                   QStringLiteral("FN receipt counters of type %1").arg(t));
            const qint64 shiftSum = open ? b.shiftSums[t] : 0;
            const int shiftCount = open ? b.shiftCounts[t] : 0;
            expect(kopecks(EmuCashRegister(dev, EmuRegNo::ReceiptByType + t)) == shiftSum &&
                       EmuOperationRegister(dev, EmuRegNo::ReceiptByType + t) == shiftCount,
                   QStringLiteral("shift registers of type %1: %2 in %3 receipts, documents %4 in %5")
                       .arg(t)
                       .arg(kopecks(EmuCashRegister(dev, EmuRegNo::ReceiptByType + t)))
                       .arg(EmuOperationRegister(dev, EmuRegNo::ReceiptByType + t))
                       .arg(shiftSum)
                       .arg(shiftCount));
            // The device's own non-clearable register is compared with the books kept across FNs,
            // not with the fitted FN's sums.
            expect(kopecks(EmuCashRegister(dev, EmuRegNo::NonClearableByType + t)) == b.deviceNonClearable[t],
                   QStringLiteral("device non-clearable register of type %1").arg(t));
        }
        expect(kopecks(EmuCashRegisterEx(dev, EmuRegNo::ExTotal)) == b.extendedTotal,
               QStringLiteral("extended total %1, receipts %2")
                   .arg(kopecks(EmuCashRegisterEx(dev, EmuRegNo::ExTotal)))
                   .arg(b.extendedTotal));
        // EmuReceiptCounterLow picks the low word of the receipt counter pair. The pair's place
        // depends on the model.
        expect(EmuCounter32(dev, EmuReceiptCounterLow(dev)) == b.receiptCounter,
               QStringLiteral("receipt counter %1, receipts %2")
                   .arg(EmuCounter32(dev, EmuReceiptCounterLow(dev)))
                   .arg(b.receiptCounter));
        expect(kopecks(EmuCashRegister(dev, EmuRegNo::CashInDrawer)) == b.drawer,
               QStringLiteral("cash in drawer %1, expected %2")
                   .arg(kopecks(EmuCashRegister(dev, EmuRegNo::CashInDrawer)))
                   .arg(b.drawer));
        // Every document the device made must have advanced the operation register pair of
        // documents.
        expect(EmuCounter32(dev, EmuRegNo::OpDocumentsLow) == dev.intValue(EmuKey::DocumentNumber),
               QStringLiteral("document counter %1, document number %2")
                   .arg(EmuCounter32(dev, EmuRegNo::OpDocumentsLow))
                   .arg(dev.intValue(EmuKey::DocumentNumber)));
        return 0;
    });
    *why = faults.join(QStringLiteral("; "));
    return faults.isEmpty();
}

int TestEmuBooksBalance::walk(const QVector<TStep> &steps, QString *why)
{
    // Each walk starts a fresh device with empty books, so shortest() can replay any sub-list on
    // its own.
    m_dev.Start();
    m_books = TBooks();
    // A restart keeps the device silent for no time at all.
    m_dev.Change([](TEmuDevice &dev) { EmuSetSettingValue(dev, QLatin1String(EmuSetting::RebootMs), 0); });
    // A failed registration returns 0, which blames the first step, so shortest() cannot drop
    // below one step.
    if (RegisterVirtualFN(m_dev.Drv()) != 0) {
        *why = QStringLiteral("registration: ") + m_dev.Drv().ResultCodeDescription();
        return 0;
    }
    for (int k = 0; k < steps.size(); ++k) {
        // Cash in and out are not FN documents: the books follow them here.
        const QString &first = steps[k].first();
        if (!runStep(steps[k], why))
            return k;
        // The drawer follows cash in and out only when the device accepted them. "CashIncome
        // Summ1=12.34" gives "12.34" after the first '='. If parsing fails, the sum stays the
        // default TCurrency.
        if ((first.startsWith(QLatin1String("CashIncome")) || first.startsWith(QLatin1String("CashOutcome"))) &&
            m_dev.Drv().ResultCode() == 0) {
            TCurrency sum;
            TCurrency::tryParse(first.section(QLatin1Char('='), 1), &sum);
            m_books.drawer += first.startsWith(QLatin1String("CashIncome")) ? kopecks(sum) : -kopecks(sum);
        }
        if (!balanced(m_books, why))
            return k;
    }
    // -1 means every step ran and balanced.
    return -1;
}

// Drops chunks of steps, halving the chunk, while the walk still fails.
QVector<TStep> TestEmuBooksBalance::shortest(QVector<TStep> steps)
{
    QString why;
    // Chunk sizes halve down to 1. For 10 steps they are 5, 2, 1, and a list of 1 step is never
    // shrunk.
    for (int chunk = int(steps.size()) / 2; chunk >= 1; chunk /= 2) {
        for (int from = 0; from + chunk <= steps.size();) {
            QVector<TStep> fewer = steps;
            // Each try replays the shorter list from a fresh device. A walk that still fails keeps
            // the list, cut after its new failing step, and tries the same position again. A walk
            // that passes moves on past the chunk.
            fewer.remove(from, chunk);
            const int failed = walk(fewer, &why);
            if (failed >= 0)
                steps = fewer.mid(0, failed + 1);
            else
                from += chunk;
        }
    }
    return steps;
}

QString TestEmuBooksBalance::describe(const QVector<TStep> &steps) const
{
    QStringList lines;
    for (int k = 0; k < steps.size(); ++k)
        lines << QStringLiteral("%1: %2").arg(k + 1).arg(steps[k].join(QStringLiteral(" | ")));
    return lines.join(QLatin1Char('\n'));
}

void TestEmuBooksBalance::booksBalanceOverARandomWalk()
{
    bool ok = false;
    // BOOKS_WALK_SEED replaces the default seed when it parses as an unsigned number.
    // BOOKS_WALK_STEPS replaces the length only when it is positive.
    quint64 seed = qEnvironmentVariable("BOOKS_WALK_SEED").toULongLong(&ok);
    if (!ok)
        seed = 20261213;
    int length = qEnvironmentVariableIntValue("BOOKS_WALK_STEPS", &ok);
    if (!ok || length <= 0)
        length = 5000;
    TWalkMaker maker(seed);
    QVector<TStep> steps;
    for (int k = 0; k < length; ++k)
        steps << maker.next();
    QString why;
    const int failed = walk(steps, &why);
    if (failed < 0) {
        // The walk reached what it should: every kind of document.
        int receipts[4] = {}, corrections[4] = {};
        // Sums the counts over every FN seen, replaced ones included. Each of the four types must
        // have at least one receipt and one correction.
        for (const TBooks::TFN &fn : std::as_const(m_books.fns))
            for (int t = 0; t < 4; ++t) {
                receipts[t] += fn.counts[t];
                corrections[t] += fn.correctionCounts[t];
            }
        for (int t = 0; t < 4; ++t)
            QVERIFY2(receipts[t] > 0 && corrections[t] > 0,
                     qPrintable(QStringLiteral("type %1: %2 receipts, %3 corrections")
                                    .arg(t)
                                    .arg(receipts[t])
                                    .arg(corrections[t])));
        // More than one FN in the books shows that at least one replacement happened and its
        // documents were balanced.
        QVERIFY(m_books.fns.size() > 1);
        return;
    }
    // Only the prefix up to the failing step is shrunk, since later steps never ran.
    const QVector<TStep> few = shortest(steps.mid(0, failed + 1));
    // Replayed so that why holds the shortest walk's own fault. The last walk inside shortest()
    // may have passed and left why empty.
    walk(few, &why);
    QFAIL(qPrintable(QStringLiteral("seed %1, step %2 of %3: %4\nshortest failing walk:\n%5")
                         .arg(seed)
                         .arg(failed + 1)
                         .arg(length)
                         .arg(why, describe(few))));
}

// A test receipt run over two shifts: the closed shift is opened by the
// next receipt, with its opening document, and the run ends with 0.
void TestEmuBooksBalance::secondShiftOpensWithItsFirstReceipt()
{
    const QVector<TStep> steps{
        {"Sale Price=10 Quantity=1", "CloseCheck Summ1=10 DiscountOnCheck=0"},
        {"PrintReportWithCleaning"},
        {"Sale Price=20 Quantity=1", "CloseCheck Summ1=20 DiscountOnCheck=0"},
    };
    QString why;
    // -1 means all three steps ran and balanced, including the second receipt's opening document.
    QCOMPARE(walk(steps, &why), -1);
    QVERIFY2(why.isEmpty(), qPrintable(why));
    QCOMPARE(m_dev.Drv().ResultCode(), 0);
    // The receipt after the closed shift opened shift 2, and receipt numbering started again at 1.
    QCOMPARE(m_books.shift, 2);
    QCOMPARE(m_books.shiftReceipts, 1);
    // Reads the session parameters back through the driver, so SessionNumber and ReceiptNumber
    // come from the device and not from the books.
    QCOMPARE(m_dev.Drv().FNGetCurrentSessionParams(), 0);
    QCOMPARE(m_dev.Drv().SessionNumber(), 2);
    QCOMPARE(m_dev.Drv().ReceiptNumber(), 1);
}

// The FN's sums and counters belong to the fitted FN; FNCountersSync brings
// the device's non-clearable registers to the new FN's (zero).
void TestEmuBooksBalance::newFNStartsFromZeroAndSyncFollowsIt()
{
    const QVector<TStep> steps{
        {"Sale Price=10 Quantity=1", "CloseCheck Summ1=10 DiscountOnCheck=0"},
        {"FNBuildCorrectionReceipt CheckType=1 Summ1=5"},
        {"#replaceFN 9999078900099999"},
    };
    QString why;
    QCOMPARE(walk(steps, &why), -1);
    // The fitted FN is new, so its non-clearable sum and Summ1 read zero after the sale and
    // correction made on the old one.
    QCOMPARE(m_dev.Drv().FNGetNonClearableSumm(), 0);
    QCOMPARE(m_dev.Drv().Summ1(), TCurrency());
    TTarvo &d = m_dev.Drv();
    // Check type 5 reads the correction sums, which are also zero on the new FN.
    d.setCheckType(5);
    QCOMPARE(d.FNGetNonClearableSummEx(), 0);
    QCOMPARE(d.Summ1(), TCurrency());
    // Register NonClearableByType (type 0) still holds the old sale's 10.00. The correction never
    // added to it.
    d.setRegisterNumber(EmuRegNo::NonClearableByType);
    QCOMPARE(d.GetCashReg(), 0);
    QCOMPARE(d.ContentsOfCashRegister(), TCurrency::fromRaw(100000)); // the device's own, until synced
    // After the sync, the register follows the new FN's zero totals.
    QCOMPARE(d.FNCountersSync(), 0);
    QCOMPARE(d.GetCashReg(), 0);
    QCOMPARE(d.ContentsOfCashRegister(), TCurrency());
}

QTEST_GUILESS_MAIN(TestEmuBooksBalance)
#include "tst_emu_books_balance.moc"
