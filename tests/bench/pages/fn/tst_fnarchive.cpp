// The FN archive page and its notification archive: the file byte for byte,
// the checksum refusal, the reader refusing damaged files, and the page
// against the recording driver: the archive export's calls, percentages and
// stop; the notification export's collect rules, stops and failures over a
// scripted FN that keeps notifications.

#include "FileSizeLimit.h"
#include "PageTestSupport.h"

#include "bench/pages/fn/fmuFNArchive.h"
#include "bench/pages/fn/untFNNotificationArchive.h"
#include "common/BinUtils.h"
#include "common/Checksums.h"
#include "common/CodePages.h"
#include "common/ErrorReport.h"
#include "common/FileUtils.h"
#include "driver/TarvoError.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// ScriptDevice serves these as table 18 fields 4 and 3. collectRules expects them in the exported
// header.
const QString Serial = QStringLiteral("9999078900012345");
const QString RNM = QStringLiteral("0000000001023456");
// ScriptDevice serves this as table 17 field 17.
const int FFDVersion = 4;

// A notification as the FN keeps it: body length, checksum, body.
QByteArray MakeNotification(int Number, int Size)
{
    // Bytes 0 and 1 hold the body length Size - 4 (96 for Size 100). Bytes 2 and 3 hold the
    // checksum. Body byte i is Number * 31 + i modulo 256, so different numbers give different
    // bodies. Size must be at least 4.
    QByteArray data(Size, '\0');
    for (int i = 4; i < Size; ++i)
        data[i] = char((Number * 31 + i) & 0xFF);
    data.replace(0, 2, IntToBin(quint64(Size - 4), 2));
    // The checksum is taken while bytes 2 and 3 are still zero.
    data.replace(2, 2, IntToBin(NotificationCRC(data), 2));
    return data;
}

// The file with its checksum field computed again, after a deliberate
// change elsewhere.
QByteArray WithFileCRC(QByteArray Bytes)
{
    // Zeroes the field, sums the whole file with CRC32 and writes the sum back: the same rule
    // archiveFileLayout checks. A damaged test file therefore passes the file checksum and reaches
    // the reader's later checks.
    Bytes.replace(NotificationArchive::CRCOffset, 4, QByteArray(4, '\0'));
    Bytes.replace(NotificationArchive::CRCOffset, 4, IntToBin(CRC32(Bytes), 4));
    return Bytes;
}

// Pads with blanks or cuts to exactly Size bytes, matching the fixed-width header fields.
QByteArray Padded(QByteArray Bytes, int Size) { return Bytes.leftJustified(Size, ' ', true); }

// Returns the message of an EDriverError thrown by Action, or an empty string if nothing was
// thrown. Any other exception passes through.
QString ErrorOf(const std::function<void()> &Action)
{
    try {
        Action();
    } catch (const EDriverError &e) {
        return e.message();
    }
    return QString();
}

// An FN that keeps notifications, behind the recording driver: reading
// begins at the first, goes block by block (BlockSize bytes at most) and
// answers 8 after the last; a confirmation with the right checksum removes
// the notification.
class TScriptedFN
{
public:
    // A notification comes in blocks of at most 40 bytes: one of 100 bytes takes 40, 40 and 20.
    static constexpr int BlockSize = 40;

    // Maps notification number to bytes. Confirmations remove entries, and the tests compare what
    // is left.
    QMap<int, QByteArray> Kept;
    // Runs before each block is read (the test presses "Прервать" there).
    std::function<void(int Number)> OnRead;
    // Called with the confirmed number before the result is decided, so a stop pressed there still
    // lets that confirmation succeed.
    std::function<void(int Number)> OnConfirm;
    // The confirmation of this notification fails (code 2).
    int FailingConfirmation = 0;

    // Each size varies by n % 7, so notification 12 with Size 100 is 105 bytes.
    void Keep(int First, int Count, int Size = 100)
    {
        for (int n = First; n < First + Count; ++n)
            Kept.insert(n, MakeNotification(n, Size + n % 7));
    }

    // The hooks capture this, so the object must outlive every driver call made during the test.
    // Each test keeps it as a local and init's restart drops the hooks.
    void Install(TRecordingDriver &Rec)
    {
        Rec.onCall(TarvoMember::FNBeginReadNotifications, [this](TRecordingDriver &rec) {
            // Reading starts at the lowest kept number, or -1 when nothing is kept. The presets
            // give the count and the first notification's number and size.
            FCursor = Kept.isEmpty() ? -1 : Kept.firstKey();
            FOffset = 0;
            rec.preset(TarvoMember::NotificationCount, int(Kept.size()));
            rec.preset(TarvoMember::NotificationNumber, Kept.isEmpty() ? 0 : Kept.firstKey());
            rec.preset(TarvoMember::NotificationSize, Kept.isEmpty() ? 0 : int(Kept.first().size()));
            return TRecordingDriver::KeepCode;
        });
        Rec.onCall(TarvoMember::FNReadNotificationBlock, [this](TRecordingDriver &rec) {
            // lowerBound finds the first kept number at or above the cursor, so notifications
            // confirmed in the meantime are skipped. Result 8 means none are left or reading never
            // began.
            auto it = Kept.lowerBound(FCursor);
            if (FCursor < 0 || it == Kept.end())
                return 8;
            // Runs once per notification, before its first block, so a stop pressed there lands
            // before any of that notification is read.
            if (OnRead && FOffset == 0)
                OnRead(it.key());
            const QByteArray block = it->mid(FOffset, BlockSize);
            rec.preset(TarvoMember::NotificationNumber, it.key());
            rec.preset(TarvoMember::NotificationSize, int(it->size()));
            rec.preset(TarvoMember::DataOffset, FOffset);
            rec.preset(TarvoMember::DataBlock, QString::fromLatin1(block));
            // Once the offset reaches the notification's size, the cursor moves past its number
            // and the next notification is read from offset 0.
            FOffset += block.size();
            if (FOffset >= it->size()) {
                FCursor = it.key() + 1;
                FOffset = 0;
            }
            return 0;
        });
        Rec.onCall(TarvoMember::FNConfirmNotificationRead, [this](TRecordingDriver &rec) {
            // The number is the one the page wrote to the property before confirming.
            const int number = rec.GetProperty(TarvoMember::NotificationNumber).toInt();
            if (OnConfirm)
                OnConfirm(number);
            // A failing confirmation returns 2 before the checksum is even looked at.
            if (number == FailingConfirmation)
                return 2;
            if (!Kept.contains(number))
                return 8;
            // The page's CheckSum must equal the checksum stored in the kept bytes. Only then is
            // the notification removed.
            if (rec.GetProperty(TarvoMember::CheckSum).toInt() != StoredNotificationCRC(Kept.value(number)))
                return 2;
            Kept.remove(number);
            return TRecordingDriver::KeepCode;
        });
    }

private:
    // -1 until FNBeginReadNotifications finds at least one kept notification.
    int FCursor = -1;
    int FOffset = 0;
};

} // namespace

// init gives each test a fresh temporary directory and a new page on the restarted driver. cleanup
// destroys the page before freeing the driver.
class TestFNArchive : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void notificationRecordAndOwner();
    void archiveFileLayout_data();
    void archiveFileLayout();
    void archiveRefusals();
    void readerRejectsDamagedFiles_data();
    void readerRejectsDamagedFiles();

    void archiveExport_data();
    void archiveExport();
    void archiveExportAsksAboutTheFileWritten_data();
    void archiveExportAsksAboutTheFileWritten();
    void refusedRunStartsFromZero_data();
    void refusedRunStartsFromZero();
    void archiveExportStopAndFailure_data();
    void archiveExportStopAndFailure();
    void ffdVersionByModel_data();
    void ffdVersionByModel();
    void notificationCountAndBox();
    void collectRules_data();
    void collectRules();
    void notificationStopsAndFailures_data();
    void notificationStopsAndFailures();
    void notificationExportOnFullDisk();

private:
    TRecordingDriver &Rec() { return FFixture->Recorder(); }
    // The model, the FN table's number and the cells the notification
    // export reads.
    void ScriptDevice(int Model = 6);
    // Reads the percentage label. The archive-export hooks call it from inside driver calls to
    // capture progress.
    QString Label() const { return Child<QLabel>(FPage.get(), "lblProgress")->text(); }

    std::unique_ptr<TRecordingDriverFixture> FFixture;
    std::unique_ptr<TfmFNArchive> FPage;
    QStringList FReports;
    TErrorReports FReportHook{&FReports}; // every test's error reports
    // initTestCase switches to this home, and main runs the suite inside one too.
    TThrowAwayHome FHome;
    // Rebuilt per test, so collectRules' listing of files sees only this test's output.
    std::unique_ptr<QTemporaryDir> FDir;
};

void TestFNArchive::initTestCase()
{
    QVERIFY(FHome.Use());
    FFixture = std::make_unique<TRecordingDriverFixture>();
}

void TestFNArchive::init()
{
    FReports.clear();
    FDir = std::make_unique<QTemporaryDir>();
    QVERIFY(FDir->isValid());
    FFixture->Restart();
    // Created after the restart, so the page works against this test's recorder state.
    FPage = std::make_unique<TfmFNArchive>();
}

void TestFNArchive::cleanup()
{
    // The page goes before FreeDriver, so it no longer refers to the driver when the driver is
    // released.
    FPage.reset();
    FreeDriver();
}

void TestFNArchive::ScriptDevice(int Model)
{
    // Model parameter 72 reads 18, parameter 32 reads the requested Model, and every other
    // parameter reads 0.
    Rec().onCall(TarvoMember::ReadModelParamValue, [Model](TRecordingDriver &rec) {
        const int number = rec.GetProperty(TarvoMember::ModelParamNumber).toInt();
        rec.preset(TarvoMember::ModelParamValue, number == 72 ? 18 : number == 32 ? Model : 0);
        return TRecordingDriver::KeepCode;
    });
    Rec().onCall(TarvoMember::ReadTable, [](TRecordingDriver &rec) {
        const int table = rec.GetProperty(TarvoMember::TableNumber).toInt();
        const int field = rec.GetProperty(TarvoMember::FieldNumber).toInt();
        // A cell's integer is table * 100 + field, so the cell read shows.
        rec.preset(TarvoMember::ValueOfFieldInteger, table == 17 && field == 17 ? FFDVersion : table * 100 + field);
        // The RNM cell has two trailing blanks, yet collectRules expects the archive header read
        // back to equal RNM without them.
        rec.preset(TarvoMember::ValueOfFieldString, table == 18 && field == 4   ? Serial
                                                    : table == 18 && field == 3 ? RNM + QStringLiteral("  ")
                                                                                : QString());
        return TRecordingDriver::KeepCode;
    });
}

// The record is tag 201 and the length, little-endian, then the data; the
// checksum is computed over the data. A notification belongs to one list at
// a time, and a list destroys what it still holds.
void TestFNArchive::notificationRecordAndOwner()
{
    // 300 bytes, so the record's length field is 300.
    const QByteArray data = MakeNotification(5, 300);
    TNotifications first;
    TNotification *item = first.Add(5, data);
    // GetData prepends four bytes: 0xC9, which is 201, and then 0x2C 0x01, which is 0x012C or 300,
    // the data's length low byte first.
    QCOMPARE(item->GetData(), QByteArray("\xC9\x00\x2C\x01", 4) + data);
    // The record's CRC is the checksum stored inside the notification itself.
    QCOMPARE(item->GetCRC(), StoredNotificationCRC(data));

    auto second = std::make_unique<TNotifications>();
    first.Add(6, QByteArray());
    // Moving the item to second also takes it out of first, so first is left with notification 6
    // only.
    item->SetOwner(second.get());
    QCOMPARE(first.Count(), 1);
    QCOMPARE(first.Items(0)->Number, 6);
    QCOMPARE(second->Count(), 1);
    QCOMPARE(item->Owner(), second.get());
    // Deleting an item removes it from its list, so first's count drops to 0.
    delete first.Items(0);
    QCOMPARE(first.Count(), 0);
    second.reset(); // destroys item; a leak or a double free shows under the sanitizers
}

void TestFNArchive::archiveFileLayout_data()
{
    QTest::addColumn<QString>("progName");
    QTest::addColumn<QString>("rnm");
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QList<int>>("sizes");

    // One notification of 100 bytes gives a 375-byte header plus a 4-byte record head plus 100
    // bytes of data, which is 479.
    QTest::newRow("one notification of 100 bytes") << R("QV-VELTRIS: Kelvar 1.2.3") << RNM << Serial << QList<int>{100};
    // Every text is longer than its field. The program name exceeds 256 bytes in CP866, the RNM is
    // 24 characters against 20, and the serial is 19 against 16, so all three are cut.
    QTest::newRow("texts cut to their fields, three notifications")
        << R("Программа ") + QString(300, QLatin1Char('x')) << RNM + QStringLiteral("ABCDEFGH")
        << Serial + QStringLiteral("777") << QList<int>{10, 200, 5};
}

// The header is 375 bytes: the fields at their offsets, padded with blanks
// or cut, the texts of the program in CP866, the numbers little-endian and
// the CRC-32 of the whole file (with 0 in its own field) written back.
void TestFNArchive::archiveFileLayout()
{
    QFETCH(QString, progName);
    QFETCH(QString, rnm);
    QFETCH(QString, serial);
    QFETCH(QList<int>, sizes);
    // The last constructor argument is the FFD version, written as the byte at offset 358.
    TFNNotificationArchive archive(progName, rnm, serial, 3);
    QByteArray records;
    QList<QByteArray> datas;
    for (int i = 0; i < sizes.size(); ++i) {
        // Notifications are numbered 40, 42, 44. The header therefore holds first 40, last 40 + 2
        // * (n - 1) and count n.
        const QByteArray data = MakeNotification(40 + 2 * i, sizes[i]);
        archive.Add(40 + 2 * i, data);
        // Each record is tag 201 in 2 bytes, the data length in 2 bytes, then the data, all
        // little-endian.
        records += IntToBin(201, 2) + IntToBin(quint64(data.size()), 2) + data;
        datas << data;
    }
    const QString path = FDir->filePath(QStringLiteral("n.crpt2"));
    archive.SaveToFile(path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();

    QCOMPARE(bytes.size(), 375 + records.size());
    if (sizes == QList<int>{100})
        QCOMPARE(bytes.size(), 479);
    QCOMPARE(bytes.left(66),
             Padded(EncodeCodePage(R("Отчет о реализации маркированного товара"), TCodePage::Ibm866), 66));
    QCOMPARE(bytes.mid(0, 2), QByteArray("\x8E\xE2")); // "От" in CP866
    // The program name field starts at offset 66 and is 256 bytes, followed by RNM at 322 (20
    // bytes) and the serial at 342 (16 bytes).
    QCOMPARE(bytes.mid(66, 256), Padded(EncodeCodePage(progName, TCodePage::Ibm866), 256));
    QCOMPARE(bytes.mid(322, 20), Padded(rnm.toLatin1(), 20));
    QCOMPARE(bytes.mid(342, 16), Padded(serial.toLatin1(), 16));
    QCOMPARE(int(bytes.at(358)), 3);
    // The BinToInt positions used here sit one above the 0-based offsets that replace uses for the
    // same fields. For example, the checksum is replaced at 371 and read at 372, so the fields
    // run: first number 359, last 363, count 367, checksum 371.
    QCOMPARE(BinToInt(bytes, 360, 4), quint64(40));
    QCOMPARE(BinToInt(bytes, 364, 4), quint64(40 + 2 * (sizes.size() - 1)));
    QCOMPARE(BinToInt(bytes, 368, 4), quint64(sizes.size()));
    // The checksum covers the whole file with its own four bytes set to zero.
    QByteArray zeroed = bytes;
    zeroed.replace(371, 4, QByteArray(4, '\0'));
    QCOMPARE(quint32(BinToInt(bytes, 372, 4)), CRC32(zeroed));
    // The records follow the header directly, in the order they were added.
    QCOMPARE(bytes.mid(375), records);

    // Read back by the program's own reader.
    const TNotificationArchiveFile read = ReadNotificationArchive(path);
    // When the encoded name exceeds 256 bytes, only its first 256 bytes come back, decoded.
    // Otherwise the name returns unchanged.
    QCOMPARE(read.ProgName,
             EncodeCodePage(progName, TCodePage::Ibm866).size() > 256
                 ? DecodeCodePage(EncodeCodePage(progName, TCodePage::Ibm866).left(256), TCodePage::Ibm866)
                 : progName);
    // The padding blanks do not come back: the read value is the text cut to 20 characters.
    QCOMPARE(read.RNM, rnm.left(20));
    QCOMPARE(read.FNSerial, serial.left(16));
    QCOMPARE(read.FFDVersion, 3);
    QCOMPARE(read.FirstNumber, 40u);
    QCOMPARE(read.Records, datas);
}

// A notification whose stored checksum is not its own is refused; an empty
// archive writes no file.
void TestFNArchive::archiveRefusals()
{
    TFNNotificationArchive archive(QStringLiteral("p"), RNM, Serial, 2);
    QByteArray data = MakeNotification(7, 50);
    // One flipped body bit makes the stored checksum no longer match the data.
    data[10] = char(data[10] ^ 1);
    QCOMPARE(ErrorOf([&] { archive.Add(7, data); }), QStringLiteral("Notification 7: Invalid CRC"));
    // A refused Add leaves the archive as it was.
    QCOMPARE(archive.Count(), 0);
    const QString path = FDir->filePath(QStringLiteral("empty.crpt2"));
    QCOMPARE(ErrorOf([&] { archive.SaveToFile(path); }), R("Нет ни одного уведомления"));
    // The refusal comes before any file is created.
    QVERIFY(!QFile::exists(path));
}

void TestFNArchive::readerRejectsDamagedFiles_data()
{
    // Two notifications of 60 and 70 bytes give one valid file, from which each row's damaged copy
    // is made.
    TFNNotificationArchive archive(QStringLiteral("p"), RNM, Serial, 2);
    archive.Add(1, MakeNotification(1, 60));
    archive.Add(2, MakeNotification(2, 70));
    const QByteArray good = archive.SaveToBytes();
    // 375 bytes of header, plus the first record's 4-byte head, plus its 60 bytes of data.
    const int second = 375 + 4 + 60; // the second record

    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    // One byte short of a full header.
    QTest::newRow("short header") << good.left(374) << R("заголовок короче 375 байт");
    QByteArray changed = good;
    // Byte 400 lies inside the first record. The file checksum is deliberately not recomputed, so
    // the checksum test is what fails.
    changed[400] = char(changed[400] ^ 0x10);
    QTest::newRow("checksum mismatch") << changed << R("контрольная сумма файла");
    // Dropping the last byte leaves the second record's declared length running past the end of
    // the file.
    QTest::newRow("record beyond the end")
        << WithFileCRC(good.left(good.size() - 1)) << R("запись 2 выходит за конец файла");
    // Two extra bytes start a third record with a tag and no room for its length.
    QTest::newRow("record header cut") << WithFileCRC(good + QByteArray("\xC9\x00", 2))
                                       << R("запись 3 выходит за конец файла");
    changed = good;
    // Only the tag is changed, and the file checksum is made valid again, so the tag check is the
    // one reached.
    changed[second] = char(202);
    QTest::newRow("bad tag") << WithFileCRC(changed) << R("запись 2 имеет тег 202 вместо 201");
    changed = good;
    // The count field says 3 while the file holds 2 records.
    changed.replace(367, 4, IntToBin(3, 4));
    QTest::newRow("count mismatch") << WithFileCRC(changed) << R("в заголовке 3 уведомлений, в файле 2");
    changed = good;
    // The first number becomes 5 while the last stays 2.
    changed.replace(359, 4, IntToBin(5, 4));
    QTest::newRow("numbers do not fit the count") << WithFileCRC(changed) << R("номера уведомлений с 5 по 2");
    TFNNotificationArchive single(QStringLiteral("p"), RNM, Serial, 2);
    single.Add(1, MakeNotification(1, 60));
    changed = single.SaveToBytes();
    // With a single record the last number must equal the first. Setting it to 2 breaks that.
    changed.replace(363, 4, IntToBin(2, 4));
    QTest::newRow("one notification with two numbers") << WithFileCRC(changed) << R("номера уведомлений с 1 по 2");
    changed = good;
    // 20 bytes past the second record's head is inside the notification body, so only that
    // notification's own checksum is wrong.
    changed[second + 4 + 20] = char(changed[second + 4 + 20] ^ 1);
    QTest::newRow("notification damaged")
        << WithFileCRC(changed) << R("запись 2: неверная контрольная сумма уведомления");
    changed = good;
    // Byte 5 is inside the fixed title text, so the file is no longer recognised as this kind of
    // archive.
    changed[5] = 'X';
    QTest::newRow("another kind of file") << WithFileCRC(changed) << R("это не архив уведомлений о реализации");
    // A valid header and checksum with no records at all.
    QTest::newRow("no records") << WithFileCRC(good.left(375)) << R("нет ни одного уведомления");
}

void TestFNArchive::readerRejectsDamagedFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    // The file name is used only in the message, since the bytes are parsed directly.
    const QString message = ErrorOf([&] { ParseNotificationArchive(bytes, QStringLiteral("a.crpt2")); });
    // startsWith lets the message continue after the reason.
    QVERIFY2(message.startsWith(R("Архив уведомлений \"a.crpt2\" поврежден: ") + reason), qPrintable(message));
}

void TestFNArchive::archiveExport_data()
{
    // typed is the name returned by the dialog and filter is the chosen filter index. .crpt is
    // added even when it is already typed, and filter 1 gives .txt.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("filter");
    QTest::addColumn<bool>("markingOnly");
    QTest::addColumn<QString>("saved");
    QTest::newRow("report") << "arc" << 0 << false << "arc.crpt";
    QTest::newRow("report named .crpt gets it once more") << "arc.crpt" << 0 << false << "arc.crpt.crpt";
    QTest::newRow("text, marking only") << "arc" << 1 << true << "arc.txt";
}

// The calls in order, the proposed name from the FN's serial number and the
// range, the percentages of three documents, the file kind and name, and
// the message at the end.
void TestFNArchive::archiveExport()
{
    QFETCH(QString, typed);
    QFETCH(int, filter);
    QFETCH(bool, markingOnly);
    QFETCH(QString, saved);
    // The serial comes back with blanks around it, and the proposed name uses it without them.
    Rec().setOutput(TarvoMember::FNGetStatus, TarvoMember::SerialNumber, QStringLiteral(" 9999078900012345 "));
    QStringList labels;
    // Each hook stores the label at the moment of the call. Three reads and one save give four
    // values.
    Rec().onCall(TarvoMember::FNReadArchiveItem, [&](TRecordingDriver &) {
        labels << Label();
        return TRecordingDriver::KeepCode;
    });
    Rec().onCall(TarvoMember::FNSaveArchive, [&](TRecordingDriver &) {
        labels << Label();
        return TRecordingDriver::KeepCode;
    });
    // A range of 1 to 3: three documents, each read with its own DocumentNumber.
    Child<QSpinBox>(FPage.get(), "seFirstDocumentNumber")->setValue(1);
    Child<QSpinBox>(FPage.get(), "seLastDocumentNumber")->setValue(3);
    Child<QCheckBox>(FPage.get(), "chkIncludeMarkingOnly")->setChecked(markingOnly);
    const QString path = FDir->filePath(typed);
    TFileDialogAnswer answer(path, filter);
    TQuestionAnswerer answerer;
    Click(FPage.get(), "btnReadFNArchive");

    QVERIFY2(FReports.isEmpty(), qPrintable(FReports.join(QLatin1Char('\n'))));
    // The proposed name holds the serial and the range numbers written with two digits: 01 and 03.
    QCOMPARE(answer.Proposed, QStringLiteral("Arc_9999078900012345_01_03"));
    // FNArchiveType is written as the filter index, so filter 0 logs 0 and filter 1 logs 1.
    COMPARE_CALLS(
        Rec().log(),
        (QStringList{"FNGetStatus()", "ResetECR()", "FNBeginReadArchive()", "DocumentNumber=1", "FNReadArchiveItem()",
                     "DocumentNumber=2", "FNReadArchiveItem()", "DocumentNumber=3", "FNReadArchiveItem()",
                     "FileName=" + FDir->filePath(saved), "FNArchiveType=" + QString::number(filter),
                     QStringLiteral("MarkingOnly=") + (markingOnly ? "true" : "false"), "FNSaveArchive()"}));
    // Before the reads come 0/3, 1/3 and 2/3, rounded to 0, 33 and 67, then 100 at the save.
    QCOMPARE(labels, (QStringList{"0%", "33%", "67%", "100%"}));
    QCOMPARE(answerer.Asked.size(), 1);
    QCOMPARE(answerer.Asked[0].Text, R("Файл успешно сохранен"));
    QVERIFY(!Child<QPushButton>(FPage.get(), "btnStop")->isEnabled());
    QVERIFY(Child<QPushButton>(FPage.get(), "btnReadFNArchive")->isEnabled());
}

void TestFNArchive::archiveExportAsksAboutTheFileWritten_data()
{
    QTest::addColumn<bool>("replace");
    QTest::newRow("replaced") << true;
    QTest::newRow("kept") << false;
}

// The file written is the name chosen with the suffix: when that one exists,
// the page asks about it (the safe answer first) and keeps it unless told.
void TestFNArchive::archiveExportAsksAboutTheFileWritten()
{
    QFETCH(bool, replace);
    Rec().setOutput(TarvoMember::FNGetStatus, TarvoMember::SerialNumber, QStringLiteral("1"));
    // This file already exists empty. The dialog returns "old", and the page adds .crpt, which
    // makes the name collide with it.
    const QString written = FDir->filePath(QStringLiteral("old.crpt"));
    QFile file(written);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    Child<QSpinBox>(FPage.get(), "seFirstDocumentNumber")->setValue(1);
    Child<QSpinBox>(FPage.get(), "seLastDocumentNumber")->setValue(1);
    TFileDialogAnswer answer(FDir->filePath(QStringLiteral("old")), 0);
    TQuestionAnswerer answerer(replace);
    Click(FPage.get(), "btnReadFNArchive");

    QVERIFY2(FReports.isEmpty(), qPrintable(FReports.join(QLatin1Char('\n'))));
    QVERIFY(!answerer.Asked.isEmpty());
    // The question names the final file, with native separators, not the typed name.
    QVERIFY2(answerer.Asked[0].Text.contains(QDir::toNativeSeparators(written)), qPrintable(answerer.Asked[0].Text));
    QVERIFY(!answerer.Asked[0].DefaultAnswer); // Enter keeps the file
    // FNSaveArchive runs only when the answer is yes.
    QCOMPARE(Rec().callCount(TarvoMember::FNSaveArchive), replace ? 1 : 0);
}

void TestFNArchive::refusedRunStartsFromZero_data()
{
    // The three rows refuse in different ways: FNGetStatus fails with 2, the dialog is cancelled,
    // or the first number 3 is above the last number 2.
    QTest::addColumn<int>("statusCode");
    QTest::addColumn<bool>("fileChosen");
    QTest::addColumn<int>("first");
    QTest::newRow("status refused") << 2 << true << 1;
    QTest::newRow("no file chosen") << 0 << false << 1;
    QTest::newRow("last before first") << 0 << true << 3;
}

// After a whole run the bar is full; a new run that is refused before its
// first document leaves the bar and its percentage at zero.
void TestFNArchive::refusedRunStartsFromZero()
{
    QFETCH(int, statusCode);
    QFETCH(bool, fileChosen);
    QFETCH(int, first);
    Rec().setOutput(TarvoMember::FNGetStatus, TarvoMember::SerialNumber, QStringLiteral("1"));
    auto *bar = Child<QProgressBar>(FPage.get(), "ProgressBar");
    Child<QSpinBox>(FPage.get(), "seFirstDocumentNumber")->setValue(1);
    Child<QSpinBox>(FPage.get(), "seLastDocumentNumber")->setValue(2);
    {
        TFileDialogAnswer answer(FDir->filePath(QStringLiteral("first")), 0);
        TQuestionAnswerer answerer;
        Click(FPage.get(), "btnReadFNArchive");
    }
    // A complete run leaves the bar at its maximum and the label at 100%.
    QCOMPARE(bar->value(), bar->maximum());
    QCOMPARE(Label(), QStringLiteral("100%"));

    // For the rows with statusCode 0 the status keeps succeeding, so the refusal comes from the
    // dialog or the range instead.
    Rec().setResult(TarvoMember::FNGetStatus, statusCode);
    Child<QSpinBox>(FPage.get(), "seFirstDocumentNumber")->setValue(first);
    Child<QSpinBox>(FPage.get(), "seLastDocumentNumber")->setValue(2);
    // With fileChosen false the dialog acts as cancelled.
    TFileDialogAnswer answer(FDir->filePath(QStringLiteral("second")), 0, fileChosen);
    TQuestionAnswerer answerer;
    Click(FPage.get(), "btnReadFNArchive");
    FReports.clear(); // the range refusal is reported; that is not what is checked here

    // Still two reads, both from the first run: the refused run read no document.
    QCOMPARE(Rec().callCount(TarvoMember::FNReadArchiveItem), 2);
    QCOMPARE(bar->value(), 0);
    QCOMPARE(Label(), QStringLiteral("0%"));
}

void TestFNArchive::archiveExportStopAndFailure_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<QString>("event");
    QTest::addColumn<QStringList>("tail");
    QTest::addColumn<QString>("report");
    // The stop and failure rows both end with document 2's read. The refused row ends right after
    // FNGetStatus, with the range message as its only report.
    QTest::newRow("stopped after the second item")
        << 1 << "stop" << QStringList{"DocumentNumber=2", "FNReadArchiveItem()"} << QString();
    QTest::newRow("second item fails") << 1 << "fail" << QStringList{"DocumentNumber=2", "FNReadArchiveItem()"}
                                       << QString();
    QTest::newRow("last below first") << 4 << "" << QStringList{"FNGetStatus()"}
                                      << R("Номер последнего документа не может быть меньше номера первого документа");
}

// Stopped, failing or refused, the export saves nothing and says nothing
// beyond the refusal; "Прервать" is off again and the buttons on.
void TestFNArchive::archiveExportStopAndFailure()
{
    QFETCH(int, first);
    QFETCH(QString, event);
    QFETCH(QStringList, tail);
    QFETCH(QString, report);
    Rec().setOutput(TarvoMember::FNGetStatus, TarvoMember::SerialNumber, QStringLiteral("1"));
    bool stopEnabled = false;
    // Acts only on document 2. For "fail" it returns 3. Otherwise it notes whether Stop is enabled
    // and presses it from inside the driver call, so the page sees the stop when the read returns.
    Rec().onCall(TarvoMember::FNReadArchiveItem, [&](TRecordingDriver &rec) {
        if (rec.GetProperty(TarvoMember::DocumentNumber).toInt() != 2)
            return TRecordingDriver::KeepCode;
        if (event == QLatin1String("fail"))
            return 3;
        stopEnabled = Child<QPushButton>(FPage.get(), "btnStop")->isEnabled();
        Click(FPage.get(), "btnStop");
        return TRecordingDriver::KeepCode;
    });
    Child<QSpinBox>(FPage.get(), "seFirstDocumentNumber")->setValue(first);
    Child<QSpinBox>(FPage.get(), "seLastDocumentNumber")->setValue(3);
    TFileDialogAnswer answer(FDir->filePath(QStringLiteral("arc")));
    TQuestionAnswerer answerer;
    Click(FPage.get(), "btnReadFNArchive");

    // A stop or a failed read reports nothing. Only the range refusal is reported.
    QCOMPARE(FReports, report.isEmpty() ? QStringList() : QStringList{report});
    QVERIFY(answerer.Asked.isEmpty());
    // In the fail and refused rows the click code is never reached, so stopEnabled stays false.
    QCOMPARE(stopEnabled, event == QLatin1String("stop")); // "Прервать" works while reading
    QCOMPARE(Rec().callCount(TarvoMember::FNSaveArchive), 0);
    const QStringList log = Rec().log();
    // Nothing is read after the stopping or failing document.
    QCOMPARE(log.mid(log.size() - tail.size()), tail);
    QVERIFY(!Child<QPushButton>(FPage.get(), "btnStop")->isEnabled());
    QVERIFY(Child<QPushButton>(FPage.get(), "btnReadFNArchive")->isEnabled());
}

void TestFNArchive::ffdVersionByModel_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("cell");
    // Model 19 reads table 10 field 4, which is 1004. Model 16 reads field 29, which is 1029.
    // Models 37 and 6 read table 17 field 17, which holds FFDVersion.
    QTest::newRow("model 19") << 19 << 1004;
    QTest::newRow("second type") << 16 << 1029;
    QTest::newRow("model 37") << 37 << FFDVersion;
    QTest::newRow("first type") << 6 << FFDVersion;
}

void TestFNArchive::ffdVersionByModel()
{
    QFETCH(int, model);
    QFETCH(int, cell);
    ScriptDevice(model);
    QCOMPARE(TfmFNArchive::ReadFFDVersion(Driver()), cell);
}

// The count request fills the two edits, which the box "all" disables.
void TestFNArchive::notificationCountAndBox()
{
    TScriptedFN fn;
    // Four notifications kept, numbered 12 to 15.
    fn.Keep(12, 4);
    fn.Install(Rec());
    auto *first = Child<QLineEdit>(FPage.get(), "edtFirstNotification");
    auto *count = Child<QLineEdit>(FPage.get(), "edtNotificationCount");
    // The "all" box starts checked, with both edits disabled.
    QVERIFY(Child<QCheckBox>(FPage.get(), "chkDownloadAll")->isChecked());
    QVERIFY(!first->isEnabled() && !count->isEnabled());
    Click(FPage.get(), "chkDownloadAll");
    QVERIFY(first->isEnabled() && count->isEnabled());
    Click(FPage.get(), "btnGetNotificationCount");
    // The first number and the count come from what FNBeginReadNotifications presets: 12 and 4.
    QCOMPARE(first->text(), QStringLiteral("12"));
    QCOMPARE(count->text(), QStringLiteral("4"));
}

void TestFNArchive::collectRules_data()
{
    QTest::addColumn<int>("kept"); // the FN keeps kept notifications from keptFirst on
    QTest::addColumn<int>("keptFirst");
    QTest::addColumn<bool>("all");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("exported");

    // "all" exports every kept notification, 3 to 7. With kept numbers 3 to 9 and F=5, C=3, the
    // export is 5, 6, 7.
    QTest::newRow("all") << 5 << 3 << true << 0 << 0 << QList<int>{3, 4, 5, 6, 7};
    QTest::newRow("F=5 C=3, first available 3: 3 and 4 dropped") << 7 << 3 << false << 5 << 3 << QList<int>{5, 6, 7};
    // Starting at 1 when 4 is the first available drops 3 from C, so 10 - 3 = 7 notifications are
    // exported, 4 to 10. With C=3 the reduced count is 0, and with C=2 it is -1; both export
    // nothing.
    QTest::newRow("F=1 C=10, first available 4: C becomes 7")
        << 12 << 4 << false << 1 << 10 << QList<int>{4, 5, 6, 7, 8, 9, 10};
    QTest::newRow("F below the first available, reduced count 0: nothing") << 5 << 4 << false << 1 << 3 << QList<int>{};
    QTest::newRow("F below the first available, reduced count negative: nothing")
        << 5 << 4 << false << 1 << 2 << QList<int>{};
    QTest::newRow("count 0: nothing") << 5 << 4 << false << 4 << 0 << QList<int>{};
    QTest::newRow("F beyond the last: nothing") << 3 << 1 << false << 8 << 2 << QList<int>{};
    QTest::newRow("none kept") << 0 << 1 << true << 0 << 0 << QList<int>{};
}

// Which notifications reach the file, that the file holds them as the FN
// gave them with the FN's data in its header, and that exactly those are
// confirmed and gone from the FN. Nothing collected: no dialog, no file,
// nothing confirmed, nothing said.
void TestFNArchive::collectRules()
{
    QFETCH(int, kept);
    QFETCH(int, keptFirst);
    QFETCH(bool, all);
    QFETCH(int, first);
    QFETCH(int, count);
    QFETCH(QList<int>, exported);
    ScriptDevice();
    TScriptedFN fn;
    fn.Keep(keptFirst, kept);
    // Copied before any notification is confirmed, so the expected bytes and the expected
    // remainder come from here.
    const QMap<int, QByteArray> before = fn.Kept;
    fn.Install(Rec());
    Child<QCheckBox>(FPage.get(), "chkDownloadAll")->setChecked(all);
    Child<QLineEdit>(FPage.get(), "edtFirstNotification")->setText(QString::number(first));
    Child<QLineEdit>(FPage.get(), "edtNotificationCount")->setText(QString::number(count));
    const QString path = FDir->filePath(QStringLiteral("out.crpt2"));
    TFileDialogAnswer answer(path);
    TQuestionAnswerer answerer;
    Click(FPage.get(), "btnSaveNotifications");

    QVERIFY2(FReports.isEmpty(), qPrintable(FReports.join(QLatin1Char('\n'))));
    QMap<int, QByteArray> left = before;
    for (int n : exported)
        left.remove(n);
    // Exactly the exported numbers are gone from the FN; all others are still kept.
    QCOMPARE(fn.Kept.keys(), left.keys());
    QCOMPARE(Rec().callCount(TarvoMember::FNConfirmNotificationRead), int(exported.size()));
    if (exported.isEmpty()) {
        QVERIFY(!answer.Opened);
        QVERIFY(answerer.Asked.isEmpty());
        // With nothing collected, the directory holds no file at all.
        QCOMPARE(QDir(FDir->path()).entryList(QDir::Files), QStringList());
        return;
    }
    // The proposed name with the default extension.
    QCOMPARE(answer.Proposed, QStringLiteral("%1_%2_%3.crpt2").arg(Serial).arg(exported.first()).arg(exported.last()));
    const TNotificationArchiveFile file = ReadNotificationArchive(path);
    QList<QByteArray> expected;
    for (int n : exported)
        expected << before.value(n);
    QCOMPARE(file.Records, expected);
    QCOMPARE(file.FirstNumber, quint32(exported.first()));
    QCOMPARE(file.LastNumber, quint32(exported.last()));
    QCOMPARE(file.FNSerial, Serial);
    QCOMPARE(file.RNM, RNM);
    // ScriptDevice's default model 6 takes the version from table 17 field 17.
    QCOMPARE(file.FFDVersion, FFDVersion);
    QCOMPARE(file.ProgName, TfmFNArchive::ProgName());
    QVERIFY(file.ProgName.startsWith(QStringLiteral("QV-VELTRIS: Kelvar ")));
    QCOMPARE(Label(), QStringLiteral("100%"));
    QCOMPARE(answerer.Asked.size(), 1);
    QCOMPARE(answerer.Asked[0].Text, R("Файл успешно сохранен"));
}

void TestFNArchive::notificationStopsAndFailures_data()
{
    // fileWritten says whether the archive exists afterwards, and left is what the FN still keeps.
    QTest::addColumn<QString>("event");
    QTest::addColumn<bool>("fileWritten");
    QTest::addColumn<QList<int>>("left");
    QTest::addColumn<QString>("report");
    QTest::newRow("stop while collecting")
        << "stop reading" << false << QList<int>{1, 2, 3, 4} << R("Прервано пользователем");
    QTest::newRow("stop while confirming")
        << "stop confirming" << true << QList<int>{2, 3, 4} << R("Прервано пользователем");
    QTest::newRow("second confirmation fails") << "confirm fails" << true << QList<int>{2, 3, 4} << QString();
    QTest::newRow("a notification with a wrong checksum")
        << "bad checksum" << false << QList<int>{1, 2, 3, 4} << QStringLiteral("Notification 3: Invalid CRC");
    QTest::newRow("dialog cancelled") << "cancel" << false << QList<int>{1, 2, 3, 4} << QString();
}

// A stop or an error while collecting writes no file and confirms nothing;
// while confirming, the file is there and only the notifications confirmed
// so far are gone.
void TestFNArchive::notificationStopsAndFailures()
{
    QFETCH(QString, event);
    QFETCH(bool, fileWritten);
    QFETCH(QList<int>, left);
    QFETCH(QString, report);
    ScriptDevice();
    TScriptedFN fn;
    // Four notifications kept, numbered 1 to 4.
    fn.Keep(1, 4);
    if (event == QLatin1String("bad checksum"))
        fn.Kept[3][30] = char(fn.Kept[3][30] ^ 1);
    const QMap<int, QByteArray> before = fn.Kept;
    fn.Install(Rec());
    if (event == QLatin1String("stop reading"))
        fn.OnRead = [this](int number) {
            if (number == 2)
                Click(FPage.get(), "btnStop");
        };
    if (event == QLatin1String("stop confirming"))
        fn.OnConfirm = [this](int) { Click(FPage.get(), "btnStop"); };
    if (event == QLatin1String("confirm fails"))
        fn.FailingConfirmation = 2;
    const QString path = FDir->filePath(QStringLiteral("out.crpt2"));
    // The third argument is false only for the cancel row, which makes the dialog act as
    // cancelled.
    TFileDialogAnswer answer(path, 0, event != QLatin1String("cancel"));
    TQuestionAnswerer answerer;
    Click(FPage.get(), "btnSaveNotifications");

    QCOMPARE(FReports, report.isEmpty() ? QStringList() : QStringList{report});
    QVERIFY(answerer.Asked.isEmpty());
    QCOMPARE(QFile::exists(path), fileWritten);
    QCOMPARE(fn.Kept.keys(), left);
    // The file holds all four notifications even though not all of them were confirmed.
    if (fileWritten)
        QCOMPARE(ReadNotificationArchive(path).Records, before.values());
    QVERIFY(!Child<QPushButton>(FPage.get(), "btnStop")->isEnabled());
    QVERIFY(Child<QPushButton>(FPage.get(), "btnSaveNotifications")->isEnabled());
}

// A file that cannot be written confirms nothing: every notification stays
// in the FN, the earlier file stays as it was, and the error says why.
void TestFNArchive::notificationExportOnFullDisk()
{
    ScriptDevice();
    TScriptedFN fn;
    fn.Keep(1, 4);
    fn.Install(Rec());
    const QString path = FDir->filePath(QStringLiteral("out.crpt2"));
    const QByteArray earlier("an earlier export");
    // An earlier export at the same path, which must survive the failed write unchanged.
    QVERIFY(SaveFileData(path, earlier, nullptr));
    TFileDialogAnswer answer(path);
    TQuestionAnswerer answerer;
    {
        // A limit of 0 makes any write fail. It holds only inside this block, so the checks after
        // it run with writing allowed again.
        TFileSizeLimit full(0);
        if (!full.IsActive())
            QSKIP("no file size limit on this system");
        Click(FPage.get(), "btnSaveNotifications");
    }
    QCOMPARE(FReports.size(), 1);
    // The report starts with the path in native form and carries the system's "File too large"
    // text.
    QVERIFY2(FReports[0].startsWith(QDir::toNativeSeparators(path)) &&
                 FReports[0].contains(QStringLiteral("File too large")),
             qPrintable(FReports[0]));
    QCOMPARE(Rec().callCount(TarvoMember::FNConfirmNotificationRead), 0);
    QCOMPARE(fn.Kept.keys(), (QList<int>{1, 2, 3, 4}));
    // The earlier file's bytes are unchanged.
    QCOMPARE(ReadFileData(path), earlier);
    QVERIFY(answerer.Asked.isEmpty()); // no "saved" notice
}

// The whole suite runs inside a throwaway home directory.
int main(int argc, char *argv[]) { return RunInThrowAwayHome<TestFNArchive>(argc, argv); }

#include "tst_fnarchive.moc"
