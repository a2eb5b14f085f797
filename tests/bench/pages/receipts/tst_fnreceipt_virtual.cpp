// The FN receipt and marking code pages on the virtual cash register: a
// receipt built item by item and closed by the operation page, correction
// receipts of both generations (the second with its basis tags), and the
// marking code sequence of "КТ 2" (a check with a planned quantity, the
// decision, the code sold in a receipt, the notification the receipt formed
// read whole and confirmed with the checksum the page computed).

#include "PageTestSupport.h"
#include "VirtualDeviceFixture.h"

#include "bench/pages/receipts/fmuFNKTN.h"
#include "bench/pages/receipts/fmuFNKTN2.h"
#include "bench/pages/receipts/fmuFNOperation.h"
#include "bench/pages/receipts/fmuFNOperation2.h"
#include "common/ErrorReport.h"
#include "emulator/books/fn/EmuFN.h"
#include "emulator/books/tags/EmuTags.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

class TestFNReceiptVirtual : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void receiptItemAndClose();
    void markingCodeSequence();
    void correctionReceipts();
    void productCodeGoesIntoTheItem();

private:
    TVirtualDeviceFixture FVirtual;
    QStringList FReports;
    TErrorReports FReportHook{&FReports}; // every test's error reports
};

void TestFNReceiptVirtual::initTestCase() { QLocale::setDefault(QLocale::c()); }

void TestFNReceiptVirtual::init()
{
    FReports.clear();
    FVirtual.Start();
    // A registered FN (ОСН, the page's tax system) with its shift open takes
    // receipts and marking codes.
    QCOMPARE(RegisterVirtualFN(Driver()), 0);
    QCOMPARE(Driver().OpenSession(), 0);
}

void TestFNReceiptVirtual::receiptItemAndClose()
{
    TfmFNOperation page;
    Child<QLineEdit>(&page, "edtPrice")->setText(QStringLiteral("12,50"));
    Child<QLineEdit>(&page, "edtQuantity")->setText(QStringLiteral("2"));
    Click(&page, "btnFNOperation");
    QCOMPARE(Driver().ResultCode(), 0);
    Child<QLineEdit>(&page, "edtSumm1")->setText(QStringLiteral("30"));
    Click(&page, "btnFNCloseCheckEx");
    QVERIFY2(FReports.isEmpty(), qPrintable(FReports.join(QLatin1Char('\n'))));
    QCOMPARE(Driver().ResultCode(), 0);
    const QStringList lines = Child<QPlainTextEdit>(&page, "memResult")->toPlainText().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], QString::fromUtf8("Сдача: ") + Driver().AmountToStr(TCurrency::fromRaw(5 * TCurrency::Scale)));
    QVERIFY(lines[1].startsWith(QString::fromUtf8("№ ФД : ")));
    QCOMPARE(Driver().FNGetStatus(), 0);
    QCOMPARE(lines[1], QString::fromUtf8("№ ФД : %1").arg(qint64(quint32(Driver().DocumentNumber()))));
}

void TestFNReceiptVirtual::markingCodeSequence()
{
    TfmFNKTN2 page;
    auto *result = Child<QPlainTextEdit>(&page, "memResult");
    // The sample code, planned as measured goods in stage of sale (status 2)
    // with a quantity the device reads from the TLV.
    Child<QComboBox>(&page, "cbItemStatus")->setCurrentIndex(1);
    Child<QComboBox>(&page, "cbMeasureUnit")->setCurrentIndex(2);
    Child<QLineEdit>(&page, "edtQuantity")->setText(QStringLiteral("1.5"));
    Click(&page, "btnFNCheckItemBarcode");
    QVERIFY2(FReports.isEmpty(), qPrintable(FReports.join(QLatin1Char('\n'))));
    QCOMPARE(Driver().ResultCode(), 0);
    QVERIFY2(result->toPlainText().startsWith(QString::fromUtf8("Статус локальной проверки    : ")),
             qPrintable(result->toPlainText()));
    QVERIFY(result->toPlainText().contains(QString::fromUtf8("Распознанный тип КМ          : 2, ")));

    Click(&page, "btnFNAcceptMakringCode");
    QCOMPARE(Driver().ResultCode(), 0);
    QVERIFY(result->toPlainText().startsWith(QString::fromUtf8("Сохраненный результат проверки КМ: ")));

    // The code sold in a receipt's item.
    TfmFNOperation receipt;
    Click(&receipt, "btnFNOperation");
    QCOMPARE(Driver().ResultCode(), 0);
    Click(&page, "btnFNSendItemBarcode");
    QCOMPARE(Driver().ResultCode(), 0);
    QVERIFY2(result->toPlainText().startsWith(QString::fromUtf8("Распознанный тип КТ: Код GS1 Data Matrix: КМ-88")),
             qPrintable(result->toPlainText()));
    Child<QLineEdit>(&receipt, "edtSumm1")->setText(QStringLiteral("1000"));
    Click(&receipt, "btnFNCloseCheckEx");
    QCOMPARE(Driver().ResultCode(), 0);

    // The notification of sale formed with the receipt, read whole: the
    // device takes the page's checksum.
    Click(&page, "btnFNBeginReadNotifications");
    QCOMPARE(Driver().ResultCode(), 0);
    Click(&page, "btnReadNotification");
    QCOMPARE(Driver().ResultCode(), 0);
    QCOMPARE(Child<QLineEdit>(&page, "edtNotificationNumber")->text(), QStringLiteral("1"));
    Click(&page, "btnFNConfirmNotificationRead");
    QVERIFY2(FReports.isEmpty(), qPrintable(FReports.join(QLatin1Char('\n'))));
    QCOMPARE(Driver().ResultCode(), 0);
}

void TestFNReceiptVirtual::correctionReceipts()
{
    TfmFNOperation2 page;
    auto *memo = Child<QPlainTextEdit>(&page, "Memo");
    Child<QComboBox>(&page, "cbTaxType")->setCurrentIndex(0);
    Child<QLineEdit>(&page, "edtSumm1")->setText(QStringLiteral("150"));
    Child<QLineEdit>(&page, "edtSumm2")->setText(QStringLiteral("150"));
    Child<QLineEdit>(&page, "edtDocNumber")->setText(QStringLiteral("12-А"));
    for (const char *button : {"btnCorrectionReceiptWithTags", "btnFNBuildCorrectionReceipt"}) {
        memo->clear();
        VERIFY_CLICK_RAN(&page, button, FReports);
        // The result lines name the new document, which is the FN's last.
        const QString text = memo->toPlainText();
        QCOMPARE(Driver().FNGetStatus(), 0);
        QVERIFY2(text.contains(QString::number(qint64(quint32(Driver().DocumentNumber())))), qPrintable(text));
    }
}

// "КТ": the FFD 1.05 product code (tag 1162) goes into the receipt's item;
// without an open receipt the device refuses it.
void TestFNReceiptVirtual::productCodeGoesIntoTheItem()
{
    TfmFNKTN page;
    auto *types = Child<QComboBox>(&page, "cbMarkingType");
    types->setCurrentIndex(types->findData(0x444D)); // GS1 DataMatrix
    Child<QPlainTextEdit>(&page, "memBarcode")->setPlainText(QStringLiteral("ABC123"));
    Child<QLineEdit>(&page, "edtGTIN")->setText(QStringLiteral("4600000000001"));
    Click(&page, "btnFNSendItemCodeData");
    QCOMPARE(Driver().ResultCode(), 0x73);

    TfmFNOperation operation;
    Click(&operation, "btnFNOperation");
    QCOMPARE(Driver().ResultCode(), 0);
    Click(&page, "btnFNSendItemCodeData");
    QCOMPARE(Driver().ResultCode(), 0);
    QList<QByteArray> tags;
    QCOMPARE(FVirtual.Change([&tags](TEmuDevice &dev) { tags = EmuOperationTags(dev); }), 0);
    const QByteArray gtin = QByteArray::fromHex("042F055DB001"); // 4600000000001 in six bytes
    QCOMPARE(tags, QList<QByteArray>{EmuTlv(1162, QByteArray::fromHex("444D") + gtin + "ABC123")});
    QCOMPARE(Driver().CancelCheck(), 0);
}

int main(int argc, char *argv[]) { return RunInThrowAwayHome<TestFNReceiptVirtual>(argc, argv); }

#include "tst_fnreceipt_virtual.moc"
