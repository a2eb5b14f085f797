// The notification export of the FN archive page on the virtual cash
// register, end to end: marking codes accepted so the FN forms
// notifications of sale, the count request, the export of all of them into
// a file that the program's own reader reads back equal to what the FN
// gave, and the FN left with none unconfirmed.

#include "PageTestSupport.h"
#include "VirtualDeviceFixture.h"

#include "bench/pages/fn/fmuFNArchive.h"
#include "bench/pages/fn/untFNNotificationArchive.h"
#include "bench/pages/shared/FNNotificationRead.h"
#include "common/ErrorReport.h"
#include "driver/untDriver.h"
#include "emulator/books/fn/EmuFN.h"
#include "emulator/books/fn/EmuFNArchiveFile.h"
#include "emulator/surface/tables/EmuTables.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const QString GS = QString(QChar(0x1D));
const QString GTIN = QStringLiteral("04601234567893");

// Marking codes of three kinds: with a verification code of 88 and of 44
// characters, and a short one.
QStringList MarkingCodes()
{
    const QString head = QStringLiteral("01") + GTIN + QStringLiteral("21ABC1234567890") + GS +
                         QStringLiteral("91EE10") + GS + QStringLiteral("92");
    return {head + QString(84, QLatin1Char('A')) + QStringLiteral("b+/="),
            head + QString(43, QLatin1Char('Q')) + QStringLiteral("="), GTIN + QStringLiteral("ABC1234AAAABBBB")};
}

} // namespace

class TestFNArchiveVirtual : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void notificationsExportedAndConfirmed();
    void archiveExportedAndReadBack();

private:
    std::unique_ptr<TVirtualDeviceFixture> FVirtual;
    QStringList FReports;
    TErrorReports FReportHook{&FReports}; // every test's error reports
};

void TestFNArchiveVirtual::initTestCase()
{
    FVirtual = std::make_unique<TVirtualDeviceFixture>();
    QVERIFY(FVirtual->IsValid());
    FVirtual->StartInOwnHome(100);
}

void TestFNArchiveVirtual::cleanupTestCase() { FVirtual.reset(); }

void TestFNArchiveVirtual::notificationsExportedAndConfirmed()
{
    // A registered FN (with its serial and the registration number in the
    // FN table) takes marking codes; each receipt selling an accepted one
    // forms a notification of sale.
    QCOMPARE(RegisterVirtualFN(Driver()), 0);
    QCOMPARE(FVirtual->Change([](TEmuDevice &dev) {
        QCOMPARE(EmuSetTableValue(dev, 18, 1, 3, QStringLiteral("0000000001023456")), 0);
        QCOMPARE(EmuSetTableValue(dev, 18, 1, 4, EmuFNSerial(dev)), 0);
    }),
             0);
    TDriver &driver = Driver();
    QCOMPARE(driver.OpenSession(), 0);
    for (const QString &code : MarkingCodes()) {
        driver.setItemStatus(1);
        driver.setTLVDataHex(QString());
        driver.setMCCheckWithOSU(false);
        driver.setBarCode(code);
        QCOMPARE(driver.FNCheckItemBarcode(), 0);
        QCOMPARE(driver.FNAcceptMakringCode(), 0);
        driver.setCheckType(1);
        driver.setPrice(TCurrency::fromRaw(TCurrency::Scale));
        driver.setQuantity(1);
        driver.setTax1(1);
        QCOMPARE(driver.FNOperation(), 0);
        driver.setMCOSUSign(false);
        QCOMPARE(driver.FNSendItemBarcode(), 0);
        driver.setSumm1(TCurrency::fromRaw(TCurrency::Scale));
        driver.setTaxType(1);
        QCOMPARE(driver.FNCloseCheckEx(), 0);
    }
    // What the FN holds, read the way the page reads it.
    QCOMPARE(driver.FNBeginReadNotifications(), 0);
    QMap<int, QByteArray> kept;
    for (TNotificationRead read = ReadNotification(driver); read.Complete; read = ReadNotification(driver))
        kept.insert(read.Number, read.Data);
    QCOMPARE(kept.size(), MarkingCodes().size());

    TfmFNArchive page;
    Click(&page, "chkDownloadAll");
    Click(&page, "btnGetNotificationCount");
    QCOMPARE(Child<QLineEdit>(&page, "edtFirstNotification")->text(), QString::number(kept.firstKey()));
    QCOMPARE(Child<QLineEdit>(&page, "edtNotificationCount")->text(), QString::number(kept.size()));
    Click(&page, "chkDownloadAll");
    QVERIFY(Child<QCheckBox>(&page, "chkDownloadAll")->isChecked());

    const QString path = FVirtual->FilePath(QStringLiteral("notifications.crpt2"));
    TFileDialogAnswer answer(path);
    TQuestionAnswerer answerer;
    Click(&page, "btnSaveNotifications");
    QVERIFY2(FReports.isEmpty(), qPrintable(FReports.join(QLatin1Char('\n'))));
    QCOMPARE(driver.ResultCode(), 0);
    QCOMPARE(answerer.Asked.size(), 1);

    const QString serial = driver.ReadTableStr(18, 1, 4).trimmed();
    QVERIFY(!serial.isEmpty());
    QCOMPARE(answer.Proposed, QStringLiteral("%1_%2_%3.crpt2").arg(serial).arg(kept.firstKey()).arg(kept.lastKey()));
    const TNotificationArchiveFile file = ReadNotificationArchive(path);
    QCOMPARE(file.Records, kept.values());
    QCOMPARE(file.FirstNumber, quint32(kept.firstKey()));
    QCOMPARE(file.LastNumber, quint32(kept.lastKey()));
    QCOMPARE(file.FNSerial, serial);
    QCOMPARE(file.RNM, QStringLiteral("0000000001023456"));
    QCOMPARE(file.FFDVersion, TfmFNArchive::ReadFFDVersion(driver));

    // Every one confirmed: the FN keeps none.
    QCOMPARE(driver.FNGetKMServerExchangeStatus(), 0);
    QCOMPARE(driver.MessageCount(), 0);
    QCOMPARE(driver.FNBeginReadNotifications(), 0);
    QCOMPARE(driver.NotificationCount(), 0);
}

// The FN archive export of the same device: the documents 1 to the last
// are read into the device's session and saved; the binary file reads back
// with every document, the text kind is written beside it.
void TestFNArchiveVirtual::archiveExportedAndReadBack()
{
    TDriver &driver = Driver();
    QCOMPARE(driver.PrintReportWithCleaning(), 0); // the shift's closing is one more document
    QCOMPARE(driver.FNGetStatus(), 0);
    const int last = driver.DocumentNumber();
    QVERIFY(last >= 2);

    TfmFNArchive page;
    Click(&page, "btnReadLastDoc");
    QCOMPARE(Child<QSpinBox>(&page, "seLastDocumentNumber")->value(), last);
    Child<QSpinBox>(&page, "seFirstDocumentNumber")->setValue(1);
    for (int kind = 0; kind < 2; ++kind) {
        TFileDialogAnswer answer(FVirtual->FilePath(QStringLiteral("arc")), kind);
        TQuestionAnswerer answerer;
        Click(&page, "btnReadFNArchive");
        QVERIFY2(FReports.isEmpty(), qPrintable(FReports.join(QLatin1Char('\n'))));
        QCOMPARE(answerer.Asked.size(), 1); // "Файл успешно сохранен"
    }

    QFile binary(FVirtual->FilePath(QStringLiteral("arc.crpt")));
    QVERIFY(binary.open(QIODevice::ReadOnly));
    TEmuFNArchiveFile file;
    QString why;
    QVERIFY2(EmuFNArchiveFileRead(binary.readAll(), &file, &why), qPrintable(why));
    QCOMPARE(file.fnSerial, driver.ReadTableStr(18, 1, 4).trimmed());
    QCOMPARE(file.documents.size(), last);
    for (int i = 0; i < last; ++i)
        QCOMPARE(file.documents.at(i).number, i + 1);
    QVERIFY(QFileInfo(FVirtual->FilePath(QStringLiteral("arc.txt"))).size() > 0);
}

QTEST_MAIN(TestFNArchiveVirtual)
#include "tst_fnarchive_virtual.moc"
