// The FN service pages on the virtual cash register, end to end: the
// registration number computed from the device's serial number, the
// registration made from the fiscalization page, read back with the FN
// status, the document search and the result requests, a re-registration
// with a reason mask, and the fiscal mode closed.

#include "PageTestSupport.h"
#include "VirtualDeviceFixture.h"

#include "bench/pages/fn/fmuFN.h"
#include "bench/pages/fn/fmuFNFiscalization.h"
#include "bench/pages/fn/fmuRNM.h"
#include "common/ErrorReport.h"
#include "driver/untDriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString Inn = QStringLiteral("771234567890");

} // namespace

class TestFNPagesVirtual : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void registerReadBackAndClose();

private:
    std::unique_ptr<TVirtualDeviceFixture> FVirtual;
    QStringList FReports;
    TErrorReports FReportHook{&FReports}; // every test's error reports
};

void TestFNPagesVirtual::initTestCase()
{
    FVirtual = std::make_unique<TVirtualDeviceFixture>();
    QVERIFY(FVirtual->IsValid());
    FVirtual->StartInOwnHome(100);
}

void TestFNPagesVirtual::cleanupTestCase() { FVirtual.reset(); }

void TestFNPagesVirtual::registerReadBackAndClose()
{
    TfmRNM rnmPage;
    TfmFNFiscalization fiscPage;
    TfmFN fnPage;
    fiscPage.show();

    // The registration number for ordinal 1, the INN and the device's
    // serial number.
    Child<QLineEdit>(&rnmPage, "edtNumber")->setText(QStringLiteral("1"));
    Child<QLineEdit>(&rnmPage, "edtINN")->setText(Inn);
    VERIFY_CLICK_RAN(&rnmPage, "btnGetSerial", FReports);
    QVERIFY(!Child<QLineEdit>(&rnmPage, "edtSerial")->text().isEmpty());
    Click(&rnmPage, "btnOpenDrawer");
    const QString rnm = Child<QLineEdit>(&rnmPage, "edtRNM")->text();
    QCOMPARE(rnm.size(), 16);

    // Registration: ОСН and УСН доход, the automatic mode with its automat,
    // excise goods, time zone 2.
    Child<QLineEdit>(&fiscPage, "edtINN")->setText(Inn);
    Child<QLineEdit>(&fiscPage, "edtKKTRegistrationNumber")->setText(rnm + QLatin1Char(' '));
    Child<QCheckBox>(&fiscPage, "chbTax0")->click();
    Child<QCheckBox>(&fiscPage, "chbTax1")->click();
    Child<QCheckBox>(&fiscPage, "chbWorkMode2")->click();
    Child<QLineEdit>(&fiscPage, "edtAutomatNumber")->setText(QStringLiteral("A-17"));
    Child<QCheckBox>(&fiscPage, "chkWorkModeEx0")->click();
    Child<QComboBox>(&fiscPage, "cbTimeZone")->setCurrentIndex(1);
    VERIFY_CLICK_RAN(&fiscPage, "btnFNFiscalization", FReports);
    QCOMPARE(MemoLines(&fiscPage).mid(0, 3), (QStringList{R(" Сформировать отчет о регистрации ККТ"), ReportSeparator(),
                                                          ReportLine(R("Номер ФД"), "1")}));
    QCOMPARE(Driver().Timeout(), 100); // put back after the report
    QCOMPARE(Driver().ReadTableInt(17, 1, 66), 2);
    QCOMPARE(Driver().ReadTableStr(24, 1, 1).trimmed(), QStringLiteral("A-17"));

    // The FN is in fiscal mode with one document.
    VERIFY_CLICK_RAN(&fnPage, "btnFNGetStatus", FReports);
    QStringList memo = MemoLines(&fnPage);
    QVERIFY(memo.contains(ReportLine(R("  Открыт фискальный режим"), R("[да]"), 40)));
    QVERIFY(memo.contains(ReportLine(R("Номер последнего ФД"), R("1"))));

    // The registration document.
    Child<QLineEdit>(&fnPage, "edtDocumentNumber")->setText(QStringLiteral("1"));
    VERIFY_CLICK_RAN(&fnPage, "btnFNFindDocument", FReports);
    memo = MemoLines(&fnPage);
    QCOMPARE(memo.value(0), ReportLine(R("Тип фиск. документа"), R("1, Отчет о регистрации")));
    QVERIFY(memo.contains(ReportLine(R("ИНН"), Inn)));
    QVERIFY(memo.contains(ReportLine(R("Рег. номер ККТ"), rnm)));
    QVERIFY(memo.contains(ReportLine(R("Код сист. налогообложения"), R("3"))));
    QVERIFY(memo.contains(ReportLine(R("  Автоматический режим"), R("[да]"), 40)));

    // The result of the last registration fills the cleared inputs again.
    Child<QLineEdit>(&fiscPage, "edtINN")->clear();
    Child<QLineEdit>(&fiscPage, "edtKKTRegistrationNumber")->clear();
    Child<QCheckBox>(&fiscPage, "chbTax1")->click();
    Child<QCheckBox>(&fiscPage, "chkWorkModeEx0")->click();
    VERIFY_CLICK_RAN(&fiscPage, "btnFNGetFiscalizationResult", FReports);
    memo = MemoLines(&fiscPage);
    QCOMPARE(memo.value(0), R(" Запрос итогов фискализации ФН"));
    QVERIFY(memo.contains(ReportLine(R("Рег. номер ККТ"), rnm)));
    QVERIFY(memo.contains(ReportLine(R("Расширенные признаки работы ККТ"), R("1"))));
    QCOMPARE(Child<QLineEdit>(&fiscPage, "edtINN")->text(), Inn);
    QCOMPARE(Child<QLineEdit>(&fiscPage, "edtKKTRegistrationNumber")->text(), rnm);
    QCOMPARE(Child<QLineEdit>(&fiscPage, "edtTaxType")->text(), QStringLiteral("3"));
    QVERIFY(Child<QCheckBox>(&fiscPage, "chbTax1")->isChecked());
    QVERIFY(Child<QCheckBox>(&fiscPage, "chkWorkModeEx0")->isChecked());

    // The registration document as text and its INN tag (1018) as bytes:
    // tag and length little-endian, the INN in 12 characters.
    VERIFY_CLICK_RAN(&fiscPage, "btnReadRegistrationDoc", FReports);
    QVERIFY(Child<QPlainTextEdit>(&fiscPage, "Memo")->toPlainText().contains(Inn));
    Child<QLineEdit>(&fiscPage, "edtTagNumber")->setText(QStringLiteral("1018"));
    VERIFY_CLICK_RAN(&fiscPage, "btnReadRegistrationTag", FReports);
    QCOMPARE(MemoLines(&fiscPage), QStringList{"FA 03 0C 00 37 37 31 32 33 34 35 36 37 38 39 30"});

    // A change of the OFD with reasons 2 and 32 in the mask (bit 31 set).
    Child<QComboBox>(&fiscPage, "cbReasonCode")->setCurrentIndex(1);
    Child<QLineEdit>(&fiscPage, "edtReasonCodeEx")->setText(QStringLiteral("2147483650"));
    VERIFY_CLICK_RAN(&fiscPage, "btnFNBuildReregistrationReport", FReports);
    QCOMPARE(MemoLines(&fiscPage).value(2), ReportLine(R("Номер ФД"), "2"));
    Child<QLineEdit>(&fiscPage, "edtRegistrationNumber")->setText(QStringLiteral("2"));
    VERIFY_CLICK_RAN(&fiscPage, "btnFNGetFiscalizationResultByNumber", FReports);
    memo = MemoLines(&fiscPage);
    QCOMPARE(memo.value(0), R(" Запрос итогов фискализации ФН по номеру"));
    QVERIFY(memo.contains(ReportLine(R("Код причины перерегистрации"), R("2, Замена ОФД"))));
    QVERIFY(memo.contains(ReportLine(R("Код причины изменения сведений о ККТ"), R("2147483650"))));
    QVERIFY(memo.contains(ReportLine(R("  Иные причины"), R("[да]"), 40)));

    // Closing the fiscal mode, confirmed.
    QString asked;
    {
        TQuestionAnswerer answerer(true);
        VERIFY_CLICK_RAN(&fnPage, "btnFNCloseFiscalMode", FReports);
        QCOMPARE(answerer.Asked.size(), 1);
        asked = answerer.Asked.at(0).Title;
    }
    QCOMPARE(asked, R("Закрытие фискального режима?"));
    QCOMPARE(MemoLines(&fnPage).value(0), ReportLine(R("Номер ФД"), "3"));
    VERIFY_CLICK_RAN(&fnPage, "btnFNGetStatus", FReports);
    memo = MemoLines(&fnPage);
    QVERIFY(memo.contains(ReportLine(R("  Закрыт фискальный режим"), R("[да]"), 40)));
    QVERIFY(memo.contains(ReportLine(R("Номер последнего ФД"), R("3"))));
}

QTEST_MAIN(TestFNPagesVirtual)
#include "tst_fnpages_virtual.moc"
