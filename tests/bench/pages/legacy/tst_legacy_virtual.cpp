// The test receipt generator and the legacy pages end to end on the virtual
// cash register: a generated series whose registers and shift totals are
// exactly the sums of the receipts it issued (the Z report's totals
// included), a run stopped in the middle of a receipt that the next run
// takes over, and the port lock the pages hold.

#include "PageTestSupport.h"
#include "VirtualDeviceFixture.h"

#include "bench/pages/legacy/ReceiptGenerator.h"
#include "bench/pages/legacy/fmuReceipt.h"
#include "bench/pages/legacy/fmuTestMultiReceipt.h"
#include "bench/pages/legacy/fmuTestReceipt.h"
#include "common/ErrorReport.h"
#include "emulator/books/fn/EmuFN.h"
#include "emulator/state/EmuTape.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>

#include <array>
#include <functional>

namespace {

constexpr int ReceiptTypes = 4; // legacy types 0 sale, 1 purchase, 2 sale return, 3 purchase return

// The amounts and counts of the receipts of a series, by legacy type.
struct TTotals
{
    std::array<TCurrency, ReceiptTypes> Amount{};
    std::array<int, ReceiptTypes> Count{};
};

// A component that passes everything on and, after each method, tells a
// watcher which one ran (the test stops a run at a chosen point with it).
class TWatchedComponent : public ITarvo51
{
public:
    TWatchedComponent(ITarvo51 *Inner, std::function<void(TarvoMember)> After) : FInner(Inner), FAfter(std::move(After))
    {}
    QVariant GetProperty(TarvoMember member) override { return FInner->GetProperty(member); }
    void SetProperty(TarvoMember member, const QVariant &value) override { FInner->SetProperty(member, value); }
    int Invoke(TarvoMember member) override
    {
        const int code = FInner->Invoke(member);
        FAfter(member);
        return code;
    }

private:
    ITarvo51 *FInner;
    std::function<void(TarvoMember)> FAfter;
};

} // namespace

class TestLegacyVirtual : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void generatedSeriesAddsUp_data();
    void generatedSeriesAddsUp();
    void runOverTwoShiftsEndsWithSuccess();
    void stoppedRunLeavesAReceiptTheNextRunCancels();
    void testReceiptOnTheDevice();
    void receiptPageSaleAndClose();

private:
    // The FN documents from First to the last one made: the receipts, by
    // the legacy type of their calculation sign.
    TTotals ReceiptsSince(int First);
    // Starts the page's run and waits for its end, which must report nothing
    // and leave result 0.
    void RunToTheEnd(TfmTestMultiReceipt &Page);
    TCurrency CashReg(int Number);
    int OperationReg(int Number);
    int LastDocument();
    QStringList TapeSince(qint64 Id);

    TVirtualDeviceFixture FVirtual;
    QStringList FReports;
    TErrorReports FReportHook{&FReports}; // every test's error reports
};

void TestLegacyVirtual::initTestCase() { QLocale::setDefault(QLocale::c()); }

void TestLegacyVirtual::init()
{
    FReports.clear();
    FVirtual.Start();
    // A registered FN with its shift open takes receipts, under each of the
    // six tax systems the generator's closings may name.
    QCOMPARE(RegisterVirtualFN(Driver(), QStringLiteral("771234567890"), 0x3F), 0);
    QCOMPARE(Driver().OpenSession(), 0);
}

int TestLegacyVirtual::LastDocument()
{
    if (Driver().FNGetStatus() != 0)
        return -1;
    return Driver().DocumentNumber();
}

void TestLegacyVirtual::RunToTheEnd(TfmTestMultiReceipt &Page)
{
    QSignalSpy ended(&Page, &TfmTestMultiReceipt::RunEnded);
    Click(&Page, "btnStart");
    QVERIFY(ended.wait(60000));
    QVERIFY2(FReports.isEmpty(), qPrintable(FReports.join(QLatin1Char('\n'))));
    QCOMPARE(Driver().ResultCode(), 0);
}

TTotals TestLegacyVirtual::ReceiptsSince(int First)
{
    TTotals totals;
    const int last = LastDocument();
    TDriver &driver = Driver();
    for (int number = First; number <= last; ++number) {
        driver.setDocumentNumber(number);
        if (driver.FNFindDocument() != 0 || driver.DocumentType() != 3)
            continue;
        const int t = TReceiptGenerator::LegacyCheckType(driver.OperationType());
        totals.Amount[t] += driver.Summ1();
        ++totals.Count[t];
    }
    return totals;
}

TCurrency TestLegacyVirtual::CashReg(int Number)
{
    Driver().setRegisterNumber(Number);
    if (Driver().GetCashReg() != 0)
        return TCurrency::fromRaw(-1);
    return Driver().ContentsOfCashRegister();
}

int TestLegacyVirtual::OperationReg(int Number)
{
    Driver().setRegisterNumber(Number);
    if (Driver().GetOperationReg() != 0)
        return -1;
    return Driver().ContentsOfOperationRegister();
}

QStringList TestLegacyVirtual::TapeSince(qint64 Id)
{
    QStringList lines;
    for (const TEmuTapeRecord &r : EmuTapeReadLast(FVirtual.Device().store(), 100000, Id))
        if (r.kind == EmuTapeKind::Line)
            lines << r.text.simplified();
    return lines;
}

void TestLegacyVirtual::generatedSeriesAddsUp_data()
{
    QTest::addColumn<int>("receiptTypeApply");
    QTest::addColumn<int>("receiptType");
    QTest::addColumn<bool>("random");

    // Cashless payment: returns and purchases need no cash in the drawer.
    QTest::newRow("every receipt type in turn, exact values") << int(atCycle) << 4 << false;
    QTest::newRow("random types, prices, quantities and counts") << int(atRandom) << 1 << true;
}

void TestLegacyVirtual::generatedSeriesAddsUp()
{
    QFETCH(int, receiptTypeApply);
    QFETCH(int, receiptType);
    QFETCH(bool, random);
    TfmTestMultiReceipt page;
    Child<QComboBox>(&page, "cbReceiptType")->setCurrentIndex(receiptType - 1);
    Child<QComboBox>(&page, "cbReceipTypeApplyType")->setCurrentIndex(receiptTypeApply);
    Child<QComboBox>(&page, "cbPaymentType")->setCurrentIndex(1);
    Child<QComboBox>(&page, "cbDepartment")->setCurrentIndex(15);
    Child<QComboBox>(&page, "cbDepartmentApplyType")->setCurrentIndex(atCycle);
    Child<QComboBox>(&page, "cbTax")->setCurrentIndex(5);
    Child<QComboBox>(&page, "cbTaxApplyType")->setCurrentIndex(random ? atRandom : atCycle);
    Child<QLineEdit>(&page, "edtPrice")->setText(QStringLiteral("12.34"));
    Child<QLineEdit>(&page, "edtQuantity")->setText(QStringLiteral("1.5"));
    Child<QCheckBox>(&page, "chkRandomPrice")->setChecked(random);
    Child<QCheckBox>(&page, "chkRandomQuantity")->setChecked(random);
    Child<QCheckBox>(&page, "chkRandomOperationCount")->setChecked(random);
    Child<QSpinBox>(&page, "seOperationCount")->setValue(3);
    Child<QSpinBox>(&page, "seReceiptCount")->setValue(16);
    const int first = LastDocument() + 1;

    RunToTheEnd(page);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(page.Generator()->RecCount(), 16);

    // The registers of the shift are the sums over the receipts issued.
    const TTotals receipts = ReceiptsSince(first);
    TCurrency all;
    int count = 0;
    for (int t = 0; t < ReceiptTypes; ++t) {
        QCOMPARE(CashReg(76 + t), receipts.Amount[t]);
        QCOMPARE(OperationReg(76 + t), receipts.Count[t]);
        // All of it paid cashless (payment type 2).
        QCOMPARE(CashReg(84 + t * 4 + 1), receipts.Amount[t]);
        TCurrency departments;
        for (int d = 0; d < 16; ++d)
            departments += CashReg(t * 16 + d);
        QCOMPARE(departments, receipts.Amount[t]);
        all += receipts.Amount[t];
        count += receipts.Count[t];
    }
    QCOMPARE(count, 16);
    QVERIFY(all != TCurrency());
    if (receiptTypeApply == atCycle) {
        for (int t = 0; t < ReceiptTypes; ++t)
            QCOMPARE(receipts.Count[t], 4);
    }

    // The Z report prints the same totals and clears the shift.
    const qint64 tape = EmuTapeLastId(FVirtual.Device().store());
    QCOMPARE(Driver().PrintReportWithCleaning(), 0);
    const QStringList z = TapeSince(tape);
    static const char *const titles[ReceiptTypes] = {"ПРОДАЖА", "ПОКУПКА", "ВОЗВРАТ ПРОДАЖИ", "ВОЗВРАТ ПОКУПКИ"};
    for (int t = 0; t < ReceiptTypes; ++t) {
        if (receipts.Count[t] == 0)
            continue;
        const QString line = QStringLiteral("%1 (%2) =%3")
                                 .arg(QString::fromUtf8(titles[t]))
                                 .arg(receipts.Count[t])
                                 .arg(receipts.Amount[t].toString());
        QVERIFY2(z.contains(line), qPrintable(line + QStringLiteral(" not in:\n") + z.join(QLatin1Char('\n'))));
    }
    QCOMPARE(CashReg(76), TCurrency());
}

// The second shift is opened by its first receipt: a run over two shifts,
// each closed, ends with 0 and both shifts' receipts in the archive.
void TestLegacyVirtual::runOverTwoShiftsEndsWithSuccess()
{
    TfmTestMultiReceipt page;
    Child<QComboBox>(&page, "cbPaymentType")->setCurrentIndex(1);
    Child<QSpinBox>(&page, "seReceiptCount")->setValue(2);
    Child<QSpinBox>(&page, "seOperationCount")->setValue(1);
    Child<QCheckBox>(&page, "chkCloseDay")->setChecked(true);
    Child<QSpinBox>(&page, "seDayCount")->setValue(2);
    const int first = LastDocument() + 1;

    RunToTheEnd(page);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(page.Generator()->RecCount(), 4);
    const TTotals receipts = ReceiptsSince(first);
    int count = 0;
    for (int t = 0; t < ReceiptTypes; ++t)
        count += receipts.Count[t];
    QCOMPARE(count, 4);
    QCOMPARE(Driver().FNGetCurrentSessionParams(), 0);
    QCOMPARE(Driver().SessionNumber(), 2);
    QCOMPARE(Driver().FNSessionState(), 0);
}

void TestLegacyVirtual::stoppedRunLeavesAReceiptTheNextRunCancels()
{
    TTestReceiptParams params;
    params.ReceiptCount = 3;
    params.OperationCount = 4;
    params.PaymentType = 2;
    const int first = LastDocument() + 1;
    std::unique_ptr<TReceiptGenerator> generator;
    int items = 0;
    // Stopped after the second item of the second receipt.
    auto watched = std::make_shared<TWatchedComponent>(&FVirtual.Component(), [&](TarvoMember member) {
        if (member == TarvoMember::FNOperation && ++items == 6)
            generator->Stop();
    });
    TDriver stopped(watched);
    generator = std::make_unique<TReceiptGenerator>(stopped, params, 1);
    generator->Run();
    QCOMPARE(generator->RecCount(), 1);
    QCOMPARE(Driver().GetECRStatus(), 0);
    QCOMPARE(Driver().ECRMode(), 8); // the receipt is still open

    // The next run cancels it and issues its own receipts.
    params.ReceiptCount = 2;
    TReceiptGenerator next(Driver(), params, 2);
    next.Run();
    QCOMPARE(next.RecCount(), 2);
    QCOMPARE(Driver().GetECRStatus(), 0);
    QCOMPARE(Driver().ECRMode(), 2); // shift open, no document
    const TTotals receipts = ReceiptsSince(first);
    QCOMPARE(receipts.Count[0], 3);
    QCOMPARE(CashReg(76), receipts.Amount[0]);
    QCOMPARE(OperationReg(76), 3);
    // The cancelled receipt: its two items' subtotal, counted as cancelled.
    QCOMPARE(OperationReg(80), 1);
    QCOMPARE(CashReg(80), TCurrency::fromRaw(2 * 100 * TCurrency::Scale));
}

void TestLegacyVirtual::testReceiptOnTheDevice()
{
    TfmTestReceipt page;
    Child<QSpinBox>(&page, "seSaleCount")->setValue(3);
    Child<QSpinBox>(&page, "seLineCount")->setValue(2);
    const qint64 tape = EmuTapeLastId(FVirtual.Device().store());
    QSignalSpy ended(&page, &TfmTestReceipt::RunEnded);
    Click(&page, "btnTestReceipt");
    QVERIFY(ended.wait(10000));
    QVERIFY2(FReports.isEmpty(), qPrintable(FReports.join(QLatin1Char('\n'))));
    QCOMPARE(page.CommandResult().Code, 0);
    const QStringList lines = TapeSince(tape);
    QVERIFY(lines.contains(QString::fromUtf8("Продажа № 3, строка 2")));
    // Three sales of 0.01 x 0.001: amounts of 0, closed with no payment.
    QCOMPARE(OperationReg(76), 1);
    QCOMPARE(Driver().GetECRStatus(), 0);
    QCOMPARE(Driver().ECRMode(), 2);
}

void TestLegacyVirtual::receiptPageSaleAndClose()
{
    TfmReceipt page;
    Child<QLineEdit>(&page, "edtPrice")->setText(QStringLiteral("10,50"));
    Child<QLineEdit>(&page, "edtQuantity")->setText(QStringLiteral("2"));
    Click(&page, "btnSale");
    Click(&page, "btnCheckSubTotal");
    QCOMPARE(Child<QLineEdit>(&page, "edtCheckSubTotal")->text(), QStringLiteral("21.00"));
    Child<QLineEdit>(&page, "edtSumm1")->setText(QStringLiteral("50"));
    Click(&page, "btnCloseCheck");
    QVERIFY2(FReports.isEmpty(), qPrintable(FReports.join(QLatin1Char('\n'))));
    QCOMPARE(Driver().ResultCode(), 0);
    QCOMPARE(Child<QLineEdit>(&page, "edtChange")->text(), QStringLiteral("29.00"));
    QCOMPARE(CashReg(76), TCurrency::fromRaw(21 * TCurrency::Scale));
}

int main(int argc, char *argv[]) { return RunInThrowAwayHome<TestLegacyVirtual>(argc, argv); }

#include "tst_legacy_virtual.moc"
