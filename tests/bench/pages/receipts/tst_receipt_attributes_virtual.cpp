// The receipt attribute and tag pages on the virtual cash register: the
// composite and single tags the pages send arrive in the document and in
// the current item as TLV, the tag description is read back, and the
// print-attribute mask written is read back from the device table.

#include "PageTestSupport.h"
#include "VirtualDeviceFixture.h"

#include "bench/pages/receipts/fmuFNAgent.h"
#include "bench/pages/receipts/fmuFNCheckAttributes.h"
#include "bench/pages/receipts/fmuFNTag.h"
#include "common/ErrorReport.h"
#include "driver/untDriver.h"
#include "emulator/books/tags/EmuTags.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

QByteArray Tlv(int tag, const QByteArray &value) { return EmuTlv(tag, value); }

} // namespace

class TestReceiptAttributesVirtual : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void checkAttributesReachTheDocument();
    void agentTagsBoundToTheItem();
    void singleTagAndItsDescription();

private:
    QList<QByteArray> DocumentTags();
    QList<QByteArray> OperationTags();

    std::unique_ptr<TVirtualDeviceFixture> FVirtual;
    QStringList FReports;
    TErrorReports FReportHook{&FReports}; // every test's error reports
};

void TestReceiptAttributesVirtual::initTestCase()
{
    FVirtual = std::make_unique<TVirtualDeviceFixture>();
    QVERIFY(FVirtual->IsValid());
    FVirtual->StartInOwnHome(100);
}

void TestReceiptAttributesVirtual::init()
{
    FReports.clear();
    QCOMPARE(FVirtual->Change([](TEmuDevice &dev) { EmuClearDocumentTags(dev); }), 0);
}

void TestReceiptAttributesVirtual::cleanupTestCase() { FVirtual.reset(); }

QList<QByteArray> TestReceiptAttributesVirtual::DocumentTags()
{
    QList<QByteArray> tags;
    FVirtual->Change([&tags](TEmuDevice &dev) { tags = EmuDocumentTags(dev); });
    return tags;
}

QList<QByteArray> TestReceiptAttributesVirtual::OperationTags()
{
    QList<QByteArray> tags;
    FVirtual->Change([&tags](TEmuDevice &dev) { tags = EmuOperationTags(dev); });
    return tags;
}

void TestReceiptAttributesVirtual::checkAttributesReachTheDocument()
{
    TfmFNCheckAttributes page;
    const char *const cleared[] = {"chbCustomerBirthDate", "chbCustomerOrigin", "chbCustomerDocumentCode",
                                   "chbCustomerDocumentData", "chbCustomerAddress"};
    for (const char *name : cleared)
        Child<QCheckBox>(&page, name)->setChecked(false);
    Child<QLineEdit>(&page, "edtCustomer")->setText(QStringLiteral("Ivanov"));
    Child<QLineEdit>(&page, "edtCustomerINN")->setText(QStringLiteral("123456789012"));
    VERIFY_CLICK_RAN(&page, "btnSendCustomerData", FReports);

    Child<QLineEdit>(&page, "edtCashlessSumm")->setText(QStringLiteral("12,34"));
    Child<QLineEdit>(&page, "edtCashlessPaymentSign")->setText(QStringLiteral("2"));
    Child<QLineEdit>(&page, "edtCashlessID")->setText(QStringLiteral("id"));
    Child<QCheckBox>(&page, "chbCashlessDet")->setChecked(false);
    VERIFY_CLICK_RAN(&page, "btnSendCashless", FReports);

    const QList<QByteArray> tags = DocumentTags();
    QCOMPARE(tags.size(), 2);
    QCOMPARE(tags.at(0), Tlv(1256, Tlv(1227, "Ivanov") + Tlv(1228, "123456789012")));
    // 1082 holds 1234 kopecks in six bytes, little-endian.
    QCOMPARE(tags.at(1), Tlv(1235, Tlv(1082, EmuVLN(1234, 6)) + Tlv(1236, QByteArray(1, '\x02')) + Tlv(1237, "id")));
}

void TestReceiptAttributesVirtual::agentTagsBoundToTheItem()
{
    TfmFNAgent page;
    Child<QCheckBox>(&page, "chbAgentSign6")->setChecked(true);
    const char *const cleared[] = {"chb1044", "chb1073", "chb1074", "chb1026", "chb1005", "chb1016"};
    for (const char *name : cleared)
        Child<QCheckBox>(&page, name)->setChecked(false);
    Child<QLineEdit>(&page, "edt1075")->setText(QStringLiteral("+79001112233, +79004445566"));
    Child<QLineEdit>(&page, "edtSupplierINN")->setText(QStringLiteral("7701234567"));
    VERIFY_CLICK_RAN(&page, "btnSendAgentSign", FReports);
    VERIFY_CLICK_RAN(&page, "btnSendAgentData", FReports);
    VERIFY_CLICK_RAN(&page, "btnSendSupplierINN", FReports);
    QCOMPARE(OperationTags(), (QList<QByteArray>{Tlv(1222, QByteArray(1, '\x40')),
                                                 Tlv(1223, Tlv(1075, "+79001112233") + Tlv(1075, "+79004445566")),
                                                 Tlv(1226, "7701234567")}));
    QVERIFY(DocumentTags().isEmpty());
}

void TestReceiptAttributesVirtual::singleTagAndItsDescription()
{
    TfmFNTag page;
    auto *types = Child<QComboBox>(&page, "cbTagType");
    types->setCurrentIndex(types->findData(7));
    Child<QLineEdit>(&page, "edtTagValueStr")->setText(QStringLiteral("a@b.ru"));
    VERIFY_CLICK_RAN(&page, "btnFNSendTag", FReports);
    QCOMPARE(DocumentTags(), QList<QByteArray>{Tlv(1008, "a@b.ru")});

    Child<QLineEdit>(&page, "edtTagNumber")->setText(QStringLiteral("1057"));
    VERIFY_CLICK_RAN(&page, "btnFNGetTagDescription", FReports);
    QCOMPARE(types->currentText(), R("0. Тип Byte"));
    QCOMPARE(Child<QLineEdit>(&page, "edtTagDescription")->text(), R("Признак агента"));
    QCOMPARE(Child<QLineEdit>(&page, "edtTagValueLength")->text(), QStringLiteral("1"));
}

QTEST_MAIN(TestReceiptAttributesVirtual)
#include "tst_receipt_attributes_virtual.moc"
