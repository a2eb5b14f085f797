// The FN documents and OFD pages on the virtual cash register, end to end:
// a shift with a receipt of income and one of expense listed with their
// types and sums, a receipt read as text and as TLV (the TLV read tag by tag
// adds up to the length the device announced), and the exchange status of
// the documents the OFD has not confirmed.

#include "PageTestSupport.h"
#include "VirtualDeviceFixture.h"

#include "bench/pages/fn/fmuFNData.h"
#include "bench/pages/fn/fmuFNOFD.h"
#include "bench/pages/receipts/fmuFNOperation.h"
#include "common/BinUtils.h"
#include "common/ErrorReport.h"
#include "emulator/books/fn/EmuFN.h"
#include "emulator/books/fn/EmuFNArchive.h"
#include "emulator/followers/ofd/EmuOFD.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

namespace {} // namespace

class TestFNDataVirtual : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void documentsOfAShift();
    void exchangeStatus();
    void tlvSentIntoAReceipt();
    void reprintAndOFDTicket();

private:
    // A receipt of the given type (index of the page's list) paid by card.
    void MakeReceipt(int checkTypeIndex, const QString &price);

    TVirtualDeviceFixture FVirtual;
    QStringList FReports;
    TErrorReports FReportHook{&FReports}; // every test's error reports
};

void TestFNDataVirtual::initTestCase()
{
    QLocale::setDefault(QLocale::c());
    FVirtual.Start();
    // The documents wait for the OFD until a test has it acknowledge them.
    QCOMPARE(FVirtual.SetOFDOnDemand(), 0);
    // A registered FN (ОСН, the receipt page's tax system): the shift
    // opened, a receipt of income, one of expense, the shift closed.
    QCOMPARE(RegisterVirtualFN(Driver()), 0);
    QCOMPARE(Driver().OpenSession(), 0);
    MakeReceipt(0, QStringLiteral("25"));
    MakeReceipt(2, QStringLiteral("10,50"));
    QCOMPARE(Driver().PrintReportWithCleaning(), 0);
}

void TestFNDataVirtual::MakeReceipt(int checkTypeIndex, const QString &price)
{
    TfmFNOperation page;
    Child<QComboBox>(&page, "cbCheckType")->setCurrentIndex(checkTypeIndex);
    Child<QLineEdit>(&page, "edtPrice")->setText(price);
    Child<QLineEdit>(&page, "edtQuantity")->setText(QStringLiteral("1"));
    Click(&page, "btnFNOperation");
    VERIFY_RAN(QStringLiteral("FNOperation"), FReports);
    Child<QLineEdit>(&page, "edtSumm1")->setText(QStringLiteral("0"));
    Child<QLineEdit>(&page, "edtSumm2")->setText(price);
    Click(&page, "btnFNCloseCheckEx");
    VERIFY_RAN(QStringLiteral("FNCloseCheckEx"), FReports);
}

void TestFNDataVirtual::documentsOfAShift()
{
    TfmFNData page;
    auto *list = Child<QTreeWidget>(&page, "lvDocuments");
    TModalDialogAnswer rangeDialog([](QWidget *dialog) { Click(dialog, "btnOK"); });
    Click(&page, "btnUpdateDocuments");
    QTRY_VERIFY(!page.Reading());
    VERIFY_RAN(QStringLiteral("list"), FReports);

    QStringList types;
    QStringList sums;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = list->topLevelItem(i);
        QCOMPARE(item->text(0), QString::number(i + 1));
        QVERIFY(!item->text(4).isEmpty()); // the fiscal sign
        types << item->text(2);
        sums << item->text(3);
    }
    QCOMPARE(types, (QStringList{R("регистрация ФН"), R("откр. смены №1"), R("чек прихода"), R("чек расхода"),
                                 R("закр. смены №1")}));
    QCOMPARE(sums, (QStringList{"-", "-", "25.00", "10.50", "-"}));
    // The first document, selected, is shown as text.
    QVERIFY2(page.findChild<QPlainTextEdit *>("Memo")->toPlainText().contains(
                 EmuFNDocumentTitle(EmuFNDocType::Registration)),
             qPrintable(page.findChild<QPlainTextEdit *>("Memo")->toPlainText()));

    // The receipt of income as text, then as TLV.
    list->setCurrentItem(list->topLevelItem(2));
    VERIFY_RAN(QStringLiteral("as text"), FReports);
    QCOMPARE(Child<QLineEdit>(&page, "edtDocumentNumber")->text(), QStringLiteral("3"));
    QVERIFY(MemoLines(&page).join(QLatin1Char('\n')).contains(EmuFNDocumentTitle(EmuFNDocType::Receipt)));

    Click(&page, "btnFNRequestFiscalDocumentTLV");
    VERIFY_RAN(QStringLiteral("FNRequestFiscalDocumentTLV"), FReports);
    const QStringList request = MemoLines(&page);
    QCOMPARE(request.value(0), R("Тип документа: 3"));
    QVERIFY(request.value(1).startsWith(R("Длина док-та: ")));
    const int length = request.value(1).section(QLatin1Char(' '), -1).toInt();
    QVERIFY(length > 0);

    Click(&page, "btnReadFiscalDocumentTLV");
    QVERIFY2(FReports.isEmpty(), qPrintable(FReports.join(QLatin1Char('\n'))));
    QCOMPARE(Driver().ResultCode(), 8); // the end of the document
    const QByteArray tlv = HexToBytes(Child<QPlainTextEdit>(&page, "Memo")->toPlainText());
    QCOMPARE(tlv.size(), length);
    // Byte for byte the document the FN holds.
    TEmuFNDocument stored;
    QCOMPARE(FVirtual.Change([&stored](TEmuDevice &dev) {
        bool found = false;
        QVERIFY(EmuFNArchiveFind(dev, EmuFNSerial(dev), 3, &stored, &found) && found);
    }),
             0);
    QCOMPARE(tlv, stored.tlv);

    // Pressed again, without a request, the whole document once more.
    Click(&page, "btnReadFiscalDocumentTLV");
    QCOMPARE(Driver().ResultCode(), 8);
    QCOMPARE(HexToBytes(Child<QPlainTextEdit>(&page, "Memo")->toPlainText()), stored.tlv);
}

void TestFNDataVirtual::exchangeStatus()
{
    TfmFNOFD page;
    Click(&page, "btnFNGetInfoExchangeStatus");
    VERIFY_RAN(QStringLiteral("FNGetInfoExchangeStatus"), FReports);
    const QStringList memo = MemoLines(&page);
    // Documents wait for an OFD that acknowledges on demand: connected, a
    // message to send and its answer awaited.
    QCOMPARE(memo.value(1), ReportLine(R("Статус инф. обмена"), QStringLiteral("7h")));
    QVERIFY(memo.contains(ReportLine(R("Транспортное соединение установлено"), R("[да]"), 40)));
    QVERIFY(memo.contains(ReportLine(R("Есть сообщение для передачи в ОФД"), R("[да]"), 40)));
    QVERIFY(memo.contains(ReportLine(R("Ожидание ответного сообщения от ОФД"), R("[да]"), 40)));
    QVERIFY(memo.contains(ReportLine(R("Количество сообщений для ОФД"), QStringLiteral("5"))));
    QVERIFY(memo.contains(ReportLine(R("Номер документа для ОФД первого в очереди"), QStringLiteral("1"))));

    Click(&page, "btnFNGetUnconfirmedDocCount");
    VERIFY_RAN(QStringLiteral("FNGetUnconfirmedDocCount"), FReports);
    QCOMPARE(MemoLines(&page), QStringList{ReportLine(R("Кол-во неподтвержденных документов"), QStringLiteral("5"))});
}

// TLV typed as hex goes into the open receipt and is part of the document
// the FN makes of it.
void TestFNDataVirtual::tlvSentIntoAReceipt()
{
    QCOMPARE(Driver().OpenSession(), 0); // the next shift
    TfmFNOperation receipt;
    Child<QLineEdit>(&receipt, "edtPrice")->setText(QStringLiteral("5"));
    Child<QLineEdit>(&receipt, "edtQuantity")->setText(QStringLiteral("1"));
    Click(&receipt, "btnFNOperation");
    VERIFY_RAN(QStringLiteral("FNOperation"), FReports);

    TfmFNData page;
    const QByteArray tag("\xA8\x04\x03\x00"
                         "ABC",
                         7); // 1192, "ABC"
    Child<QPlainTextEdit>(&page, "Memo")->setPlainText(QStringLiteral("A8 04 03 00 41 42 43"));
    Click(&page, "btnFNSendTLV");
    VERIFY_RAN(QStringLiteral("FNSendTLV"), FReports);
    Child<QLineEdit>(&receipt, "edtSumm1")->setText(QStringLiteral("5"));
    Click(&receipt, "btnFNCloseCheckEx");
    VERIFY_RAN(QStringLiteral("FNCloseCheckEx"), FReports);

    Click(&page, "btnReadLastDocument");
    VERIFY_RAN(QStringLiteral("last document"), FReports);
    Click(&page, "btnReadFiscalDocumentTLV");
    const QByteArray tlv = HexToBytes(Child<QPlainTextEdit>(&page, "Memo")->toPlainText());
    QVERIFY2(tlv.contains(tag), qPrintable(BytesToHex(tlv)));
}

// The reprint gives the document's text; once the OFD has acknowledged the
// documents, the OFD page shows a document's ticket, the extended status
// names no error and the device's OFD server, and the operator confirmation
// prints.
void TestFNDataVirtual::reprintAndOFDTicket()
{
    TfmFNData data;
    Child<QLineEdit>(&data, "edtDocumentNumber")->setText(QStringLiteral("2"));
    Click(&data, "btnReadTLVDoc");
    const QString text = Child<QPlainTextEdit>(&data, "Memo")->toPlainText();
    QVERIFY(!text.isEmpty());
    Click(&data, "btnPrintText");
    VERIFY_RAN(QStringLiteral("FNPrintDocument"), FReports);
    QCOMPARE(Child<QPlainTextEdit>(&data, "Memo")->toPlainText(), text);

    TfmFNOFD page;
    Child<QLineEdit>(&page, "edtDocumentNumber")->setText(QStringLiteral("2"));
    Click(&page, "btnFNGetOFDTicketByDocNumber");
    // Not acknowledged yet: the FN has no ticket and the memo stays empty.
    QCOMPARE(Driver().ResultCode(), 8);
    QVERIFY(MemoLines(&page).isEmpty());

    int acknowledged = 0;
    QCOMPARE(
        FVirtual.Change([&acknowledged](TEmuDevice &dev) { QCOMPARE(EmuOFDAcknowledgeAll(dev, &acknowledged), 0); }),
        0);
    QVERIFY(acknowledged >= 4);
    Click(&page, "btnFNGetOFDTicketByDocNumber");
    VERIFY_RAN(QStringLiteral("FNGetOFDTicketByDocNumber"), FReports);
    const QStringList ticket = MemoLines(&page);
    QVERIFY(ticket.contains(R("Квитанция")) || ticket.contains(R(" Квитанция")));
    QVERIFY(ticket.contains(ReportLine(R("Номер ФД"), QStringLiteral("2"))));
    const QString sign = ticket.filter(R("Фискальный признак ОФД")).value(0).section(QStringLiteral(": "), 1).trimmed();
    QCOMPARE(sign.split(QLatin1Char(' ')).size(), 18); // 18 bytes as spaced hex

    Click(&page, "btnFNPrintOperatorConfirm");
    VERIFY_RAN(QStringLiteral("FNPrintOperatorConfirm"), FReports);

    Click(&page, "btnFNGetInfoExchangeStatusEx");
    VERIFY_RAN(QStringLiteral("FNGetInfoExchangeStatus"), FReports);
    const QStringList status = MemoLines(&page);
    QCOMPARE(status.value(1), ReportLine(R("Статус инф. обмена"), QStringLiteral("0h")));
    QVERIFY(status.contains(R(" Код ответа ОФД: 0, Нет ошибок")));
    QVERIFY2(!status.filter(R(" Сервер ОФД : ")).value(0).endsWith(R(": ")),
             qPrintable(status.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestFNDataVirtual)
#include "tst_fndata_virtual.moc"
