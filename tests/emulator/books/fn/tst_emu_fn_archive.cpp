// The virtual cash register's archive export: the reading session, the
// archive file in both kinds read back by the format's reader, the reader
// refusing damaged files, the documents kept with MarkingOnly, a failed
// write leaving no file, and the reprint of a document.
#include "FileSizeLimit.h"
#include "VirtualDeviceSupport.h"

#include "common/Checksums.h"
#include "emulator/books/fn/EmuFN.h"
#include "emulator/books/fn/EmuFNArchive.h"
#include "emulator/books/fn/EmuFNArchiveFile.h"
#include "emulator/books/tags/EmuTags.h"
#include "emulator/followers/ofd/EmuOFD.h"
#include "emulator/state/EmuTape.h"
#include "emulator/surface/archive/EmuFNArchiveExport.h"

#include <QtEndian>
#include <QtTest>

namespace {

const QString kInn = QStringLiteral("771234567890");

// Reads a little-endian integer of T's width at a byte offset, with no bounds check, so callers
// keep offset plus sizeof(T) within the data.
template <typename T> T at(const QByteArray &data, int offset)
{
    return qFromLittleEndian<T>(data.constData() + offset);
}

// Writes the value little-endian in place over existing bytes, so the array must already be long
// enough; T is deduced from the value, so quint8 patches one byte and quint16 two.
template <typename T> void put(QByteArray *data, int offset, T value) { qToLittleEndian(value, data->data() + offset); }

// The checksum written again after a change, so a damaged file reaches the
// check after the checksum's.
QByteArray withCrc(QByteArray data)
{
    // The field is zeroed before the checksum is taken, so the checksum covers the file with its
    // own field read as 0, the rule binaryLayoutByteForByte checks at offset 76; otherwise the old
    // checksum would feed into the new one.
    put<quint32>(&data, EmuFNArchiveFormat::CrcOffset, 0);
    put<quint32>(&data, EmuFNArchiveFormat::CrcOffset, CRC32(data));
    return data;
}

// Every field is derived from number: the time's seconds equal it (7 gives 10:00:07), the fiscal
// sign is 0xA0B0C0D0 plus it (7 gives 0xA0B0C0D7), and odd numbers are confirmed (7 yes, 8 no), so
// callers keep number within 0 to 59 for a valid time.
TEmuFNDocument sampleDocument(int number, int type, const QByteArray &tlv)
{
    TEmuFNDocument doc;
    doc.number = number;
    doc.type = type;
    doc.made = QDateTime(QDate(2026, 12, 12), QTime(10, 0, number));
    doc.fiscalSign = 0xA0B0C0D0u + quint32(number);
    doc.confirmed = number % 2;
    doc.tlv = tlv;
    return doc;
}

// Two documents, 7 and 8, so the header's first and last numbers differ; the 16-character RNM lets
// the layout test see the space padding of its 20-byte field.
TEmuFNArchiveFile sampleFile()
{
    TEmuFNArchiveFile file;
    file.fnSerial = QStringLiteral("9999078900012345");
    file.rnm = QStringLiteral("0000000001012345");
    file.inn = kInn;
    file.documents << sampleDocument(7, EmuFNDocType::OpenShift, EmuTlv(1038, QByteArray("\x05\x00\x00\x00", 4)))
                   << sampleDocument(8, EmuFNDocType::Receipt,
                                     EmuTlv(1020, QByteArray("\x10\x27", 2)) + EmuTlv(1054, "\x01"));
    return file;
}

// A file that cannot be opened reads as an empty array, so tests that must tell a missing file
// from an empty one check existence separately.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Each test gets a freshly started virtual device in init that is closed in cleanup, so documents
// made in one test never reach the next.
class TestEmuFNArchive : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void binaryLayoutByteForByte();
    void readerRefusesDamagedFiles_data();
    void readerRefusesDamagedFiles();
    void readerRefusesEveryCutAndFlip();
    void markingDocuments_data();
    void markingDocuments();
    void sessionSavesWhatWasRead();
    void sessionRefusals_data();
    void sessionRefusals();
    void failedWriteLeavesNoFile();
    void reprintsADocument();

private:
    // Valid only between init and cleanup, while m_drv points at the started device.
    TTarvo &drv() { return *m_drv; }
    // Registration, shift opened, a receipt without and one with a product
    // code, shift closed: documents 1 to 5.
    void makeArchive();
    // One sale paid in full with Summ1; with productCode the item code is sent after FNOperation
    // and before the receipt closes, which makes document 4 of makeArchive the one MarkingOnly
    // keeps.
    void receipt(bool productCode);
    // Reads the listed documents in a new session.
    void readSession(const QList<int> &numbers);
    // Sets file name, archive type and MarkingOnly before each save, so no setting lingers from an
    // earlier call, and returns the raw result code so refusals can be compared.
    int save(const QString &path, int type, bool markingOnly = false);
    // Joins the pieces until FNReadFiscalDocumentTLV gives any nonzero code; toLatin1 turns each
    // character into one byte, so the result matches the archive's TLV only if TLVData carries one
    // character per byte.
    QByteArray documentTlv(int number);
    // Writes archive.crpt in the device's folder from the current session and parses it back with
    // the format's reader.
    TEmuFNArchiveFile savedBinary(bool markingOnly = false);

    TVirtualDevice<> m_virtual;
    TTarvo *m_drv = nullptr;
};

void TestEmuFNArchive::initTestCase()
{
    QVERIFY(m_virtual.IsValid());
    m_virtual.UseOwnHome();
}

void TestEmuFNArchive::init()
{
    m_drv = &m_virtual.Start();
    m_drv->setTimeout(10);
}

void TestEmuFNArchive::cleanup()
{
    // m_drv is cleared before Close so nothing can reach the closed device through it.
    m_drv = nullptr;
    m_virtual.Close();
}

void TestEmuFNArchive::receipt(bool productCode)
{
    drv().setCheckType(1);
    drv().setPrice(TCurrency::fromRaw(1000000));
    drv().setQuantity(1);
    drv().setDepartment(1);
    drv().setTax1(1);
    drv().setStringForPrinting(QStringLiteral("Товар"));
    QCOMPARE(drv().FNOperation(), 0);
    if (productCode) {
        drv().setMarkingType(17677); // EAN-13
        drv().setBarCode(QStringLiteral("4600000000012"));
        QCOMPARE(drv().FNSendItemCodeData(), 0);
    }
    drv().setSumm1(TCurrency::fromRaw(1000000));
    drv().setTaxType(1);
    QCOMPARE(drv().FNCloseCheckEx(), 0);
}

void TestEmuFNArchive::makeArchive()
{
    QCOMPARE(RegisterVirtualFN(drv(), kInn), 0);
    QCOMPARE(drv().OpenSession(), 0);
    receipt(false);
    receipt(true);
    QCOMPARE(drv().PrintReportWithCleaning(), 0);
    QCOMPARE(drv().FNGetStatus(), 0);
    // Five documents at this point: registration, shift opened, two receipts, shift closed.
    QCOMPARE(drv().DocumentNumber(), 5);
}

void TestEmuFNArchive::readSession(const QList<int> &numbers)
{
    // Each begin starts a new session, and sessionSavesWhatWasRead shows it drops what the
    // previous one read.
    QCOMPARE(drv().FNBeginReadArchive(), 0);
    for (int number : numbers) {
        drv().setDocumentNumber(number);
        QCOMPARE(drv().FNReadArchiveItem(), 0);
        // The driver echoes the number read, so a wrong document fails here; repeated numbers are
        // allowed and read again.
        QCOMPARE(drv().DocumentNumber(), number);
    }
}

int TestEmuFNArchive::save(const QString &path, int type, bool markingOnly)
{
    drv().setFileName(path);
    drv().setFNArchiveType(type);
    drv().setMarkingOnly(markingOnly);
    return drv().FNSaveArchive();
}

QByteArray TestEmuFNArchive::documentTlv(int number)
{
    drv().setDocumentNumber(number);
    // QCOMPARE returns from the function it sits in, which here returns a QByteArray, so it is
    // wrapped in a void lambda; a failure ends only the lambda and the test then fails.
    [&] { QCOMPARE(drv().FNRequestFiscalDocumentTLV(), 0); }();
    QByteArray tlv;
    while (drv().FNReadFiscalDocumentTLV() == 0)
        tlv += drv().TLVData().toLatin1();
    return tlv;
}

TEmuFNArchiveFile TestEmuFNArchive::savedBinary(bool markingOnly)
{
    const QString path = m_virtual.FilePath(QStringLiteral("archive.crpt"));
    TEmuFNArchiveFile file;
    // The same lambda wrapping lets QCOMPARE and QVERIFY2 return from a void function inside this
    // value-returning helper.
    [&] {
        QCOMPARE(save(path, EmuFNArchiveType::Binary, markingOnly), 0);
        QString why;
        QVERIFY2(EmuFNArchiveFileRead(readFile(path), &file, &why), qPrintable(why));
    }();
    return file;
}

// The header's fields at their offsets, the records after it, the checksum
// of the whole file with its own field read as 0.
void TestEmuFNArchive::binaryLayoutByteForByte()
{
    const TEmuFNArchiveFile file = sampleFile();
    const QByteArray data = EmuFNArchiveFileBytes(file);
    const int tlv1 = file.documents[0].tlv.size(), tlv2 = file.documents[1].tlv.size();
    // An 80-byte header, then each record as a 20-byte head followed by its TLV bytes.
    QCOMPARE(data.size(), 80 + 20 + tlv1 + 20 + tlv2);
    // Header fields: signature, version at 8, header size at 10, serial at 12, RNM at 28, INN at
    // 48, count at 60, first and last numbers at 64 and 68, MarkingOnly flag at 72, checksum at
    // 76.
    QCOMPARE(data.left(8), QByteArray("KVFNARCH"));
    QCOMPARE(at<quint16>(data, 8), quint16(1));
    QCOMPARE(at<quint16>(data, 10), quint16(80));
    QCOMPARE(data.mid(12, 16), QByteArray("9999078900012345"));
    // The RNM field is 20 bytes, so the 16-character RNM is padded with four spaces.
    QCOMPARE(data.mid(28, 20), QByteArray("0000000001012345    "));
    QCOMPARE(data.mid(48, 12), QByteArray("771234567890"));
    QCOMPARE(at<quint32>(data, 60), 2u);
    QCOMPARE(at<quint32>(data, 64), 7u);
    QCOMPARE(at<quint32>(data, 68), 8u);
    QCOMPARE(at<quint32>(data, 72), 0u);
    QByteArray zeroed = data;
    put<quint32>(&zeroed, 76, 0);
    QCOMPARE(at<quint32>(data, 76), CRC32(zeroed));

    // The second record starts after the header, the first record's 20-byte head and its TLV.
    const int second = 80 + 20 + tlv1;
    // Record head: number, then type at +4, confirmed at +6, time at +8, fiscal sign at +12, TLV
    // length at +16, TLV from +20.
    QCOMPARE(at<quint32>(data, 80), 7u);
    QCOMPARE(at<quint16>(data, 84), quint16(EmuFNDocType::OpenShift));
    QCOMPARE(at<quint16>(data, 86), quint16(1)); // acknowledged
    // The stored time is the document's wall-clock time counted as UTC seconds, so the expected
    // value does not depend on the test machine's time zone.
    QCOMPARE(at<quint32>(data, 88),
             quint32(QDateTime(QDate(2026, 12, 12), QTime(10, 0, 7), Qt::UTC).toSecsSinceEpoch()));
    QCOMPARE(at<quint32>(data, 92), 0xA0B0C0D7u);
    QCOMPARE(at<quint32>(data, 96), quint32(tlv1));
    QCOMPARE(data.mid(100, tlv1), file.documents[0].tlv);
    QCOMPARE(at<quint32>(data, second), 8u);
    // Document 8 is even, so sampleDocument left it unconfirmed and the flag is 0.
    QCOMPARE(at<quint16>(data, second + 6), quint16(0));
    // mid to the end shows nothing follows the last record's TLV.
    QCOMPARE(data.mid(second + 20), file.documents[1].tlv);

    // Read back as written; an empty archive is a header alone.
    TEmuFNArchiveFile back;
    QString why;
    QVERIFY2(EmuFNArchiveFileRead(data, &back, &why), qPrintable(why));
    QCOMPARE(back.fnSerial, file.fnSerial);
    QCOMPARE(back.rnm, file.rnm);
    QCOMPARE(back.inn, file.inn);
    QCOMPARE(back.documents.size(), 2);
    for (int k = 0; k < 2; ++k) {
        QCOMPARE(back.documents[k].number, file.documents[k].number);
        QCOMPARE(back.documents[k].type, file.documents[k].type);
        QCOMPARE(back.documents[k].made, file.documents[k].made);
        QCOMPARE(back.documents[k].fiscalSign, file.documents[k].fiscalSign);
        QCOMPARE(back.documents[k].confirmed, file.documents[k].confirmed);
        QCOMPARE(back.documents[k].tlv, file.documents[k].tlv);
    }
    // MarkingOnly is set here to check the flag at offset 72 round-trips even with no records.
    TEmuFNArchiveFile empty = file;
    empty.documents.clear();
    empty.markingOnly = true;
    const QByteArray header = EmuFNArchiveFileBytes(empty);
    QCOMPARE(header.size(), 80);
    // With no records, the first-number field is 0.
    QCOMPARE(at<quint32>(header, 64), 0u);
    QCOMPARE(at<quint32>(header, 72), 1u);
    // back still holds two documents from the first read, so an empty list afterwards shows the
    // reader replaces rather than appends.
    QVERIFY(EmuFNArchiveFileRead(header, &back, &why));
    QVERIFY(back.markingOnly);
    QVERIFY(back.documents.isEmpty());
}

void TestEmuFNArchive::readerRefusesDamagedFiles_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("reason");
    const QByteArray good = EmuFNArchiveFileBytes(sampleFile());
    // Patches one field and recomputes the checksum, so each damage passes the checksum and
    // reaches the check it aims at.
    auto changed = [&](int offset, auto value) {
        QByteArray d = good;
        put(&d, offset, value);
        return withCrc(d);
    };
    QTest::newRow("empty") << QByteArray() << "файл короче заголовка (0 байт из 80)";
    QTest::newRow("header cut") << good.left(79) << "файл короче заголовка (79 байт из 80)";
    QTest::newRow("another signature") << changed(0, quint8('X')) << "это не архив ФН";
    QTest::newRow("another version") << changed(8, quint16(2)) << "версия формата 2 не поддерживается";
    QTest::newRow("header size too small") << changed(10, quint16(79)) << "неверный размер заголовка: 79";
    QTest::newRow("header size beyond the file") << changed(10, quint16(4000)) << "неверный размер заголовка: 4000";
    QByteArray flipped = good;
    // The last TLV byte is flipped without withCrc, so only the checksum check can catch it.
    flipped[good.size() - 1] = char(flipped[good.size() - 1] ^ 0x01);
    QTest::newRow("a record's byte changed") << flipped << "контрольная сумма не совпадает";
    QTest::newRow("count beyond the data") << changed(60, quint32(1000000)) << "записей в заголовке 1000000";
    // 19 bytes are one short of a record head, so with the count raised to 3 the third record is
    // cut.
    QByteArray longer = good + QByteArray(19, '\0');
    put<quint32>(&longer, 60, 3);
    QTest::newRow("a record beyond the last") << withCrc(longer) << "запись 3 обрезана";
    // With the count at 1 only document 7 is read, and document 8's bytes remain as extra data.
    QTest::newRow("count below the records") << changed(60, quint32(1)) << "после последней записи лишние данные";
    // Dropping two bytes leaves document 8's TLV shorter than its stated length.
    QTest::newRow("last record cut") << withCrc(good.left(good.size() - 2)) << "данные документа 8 обрезаны";
    // The largest 32-bit TLV length on document 7 is expected to be reported as cut data for that
    // document.
    QTest::newRow("TLV length beyond the file") << changed(96, quint32(0xFFFFFFFF)) << "данные документа 7 обрезаны";
    QTest::newRow("bytes after the last record")
        << withCrc(good + "junk") << "после последней записи лишние данные: 4 байт";
    // The header claims 6 as first while the records start at 7, and the reason names both ranges.
    QTest::newRow("first number not the records'")
        << changed(64, quint32(6)) << "в заголовке документы с 6 по 8, а в записях с 7 по 8";
}

// A damaged file is refused with its reason, and nothing of it is taken.
void TestEmuFNArchive::readerRefusesDamagedFiles()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, reason);
    TEmuFNArchiveFile file;
    file.fnSerial = QStringLiteral("untouched");
    QString why;
    QVERIFY(!EmuFNArchiveFileRead(data, &file, &why));
    // startsWith lets the reason carry more detail after the expected text.
    QVERIFY2(why.startsWith(reason), qPrintable(why));
    // The field survives only if the reader fills its output after every check has passed.
    QCOMPARE(file.fnSerial, QStringLiteral("untouched"));
}

// However a file is cut or whichever byte is changed, the reader refuses it
// (and does not crash).
void TestEmuFNArchive::readerRefusesEveryCutAndFlip()
{
    const QByteArray good = EmuFNArchiveFileBytes(sampleFile());
    TEmuFNArchiveFile file;
    QString why;
    // The intact file is read first, so each refusal below comes from the damage alone.
    QVERIFY(EmuFNArchiveFileRead(good, &file, &why));
    // Every shorter prefix, from 0 bytes to one short of the full size, is refused.
    for (int size = 0; size < good.size(); ++size)
        QVERIFY2(!EmuFNArchiveFileRead(good.left(size), &file, &why), qPrintable(QString::number(size)));
    for (int k = 0; k < good.size(); ++k) {
        QByteArray damaged = good;
        // XOR with 0x5A changes several bits of one byte, and every position is tried, the
        // checksum field included.
        damaged[k] = char(damaged[k] ^ 0x5A);
        QVERIFY2(!EmuFNArchiveFileRead(damaged, &file, &why), qPrintable(QString::number(k)));
    }
}

void TestEmuFNArchive::markingDocuments_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("tlv");
    QTest::addColumn<bool>("marking");
    // Codes are tags 1162 or 2000, placed inside an item (1059) or on the document itself; only
    // Receipt, CorrectionReceipt and Bso rows expect a match.
    const QByteArray name = EmuTlv(1030, "Tea");
    const QByteArray productCode = EmuTlv(1162, QByteArray("\x45\x0D", 2) + "4600000000012");
    const QByteArray markingCode = EmuTlv(2000, "0104600000000012215abcdefg");
    QTest::newRow("plain receipt") << EmuFNDocType::Receipt << EmuTlv(1059, name) + EmuTlv(1020, "\x01") << false;
    QTest::newRow("product code in an item") << EmuFNDocType::Receipt << EmuTlv(1059, name + productCode) << true;
    QTest::newRow("marking code in an item")
        << EmuFNDocType::CorrectionReceipt << EmuTlv(1059, name + markingCode) << true;
    QTest::newRow("product code on the receipt") << EmuFNDocType::Bso << productCode << true;
    QTest::newRow("code in the second item")
        << EmuFNDocType::Receipt << EmuTlv(1059, name) + EmuTlv(1059, name + markingCode) << true;
    QTest::newRow("not a receipt") << EmuFNDocType::OpenShift << productCode << false;
    // The code's tag bytes nested inside another tag's value are expected not to count, so the
    // search follows the TLV structure instead of scanning raw bytes.
    QTest::newRow("code bytes inside another tag's value")
        << EmuFNDocType::Receipt << EmuTlv(1030, EmuTlv(1162, "x")) << false;
}

// MarkingOnly keeps the receipts with a product or marking code.
void TestEmuFNArchive::markingDocuments()
{
    QFETCH(int, type);
    QFETCH(QByteArray, tlv);
    QFETCH(bool, marking);
    QCOMPARE(EmuFNDocumentHasMarking(sampleDocument(1, type, tlv)), marking);
}

// The session's documents are saved once each, in number order, as the
// archive holds them; the text kind shows them as their text; MarkingOnly
// keeps the receipt with the product code; a new session starts empty.
void TestEmuFNArchive::sessionSavesWhatWasRead()
{
    QCOMPARE(m_virtual.SetOFDOnDemand(), 0); // only the documents confirmed below are acknowledged
    makeArchive();
    // Documents up to 2 become acknowledged, which the loop below checks as confirmed for numbers
    // up to 2.
    QCOMPARE(m_virtual.Change([](TEmuDevice &dev) { QVERIFY(EmuFNArchiveConfirm(dev, EmuFNSerial(dev), 2)); }), 0);
    // Out of order and with 2 read twice, so the expected file (2, 3, 4, 5) shows sorting and
    // removal of duplicates.
    readSession({4, 2, 3, 2, 5});
    // The last document read, 5, is the shift closing.
    QCOMPARE(drv().DocumentType(), int(EmuFNDocType::CloseShift));

    const TEmuFNArchiveFile file = savedBinary();
    QCOMPARE(file.fnSerial, EmuFNSerial(m_virtual.Device()));
    QCOMPARE(file.inn, kInn);
    // Document 1 is the registration, which supplies the RNM the header must carry.
    drv().setDocumentNumber(1);
    QCOMPARE(drv().FNFindDocument(), 0);
    QCOMPARE(file.rnm, drv().KKTRegistrationNumber());
    QVERIFY(!file.markingOnly);
    QList<int> numbers;
    for (const TEmuFNDocument &doc : file.documents) {
        numbers << doc.number;
        QCOMPARE(doc.tlv, documentTlv(doc.number));
        drv().setDocumentNumber(doc.number);
        QCOMPARE(drv().FNFindDocument(), 0);
        QCOMPARE(doc.type, drv().DocumentType());
        QCOMPARE(doc.made, QDateTime(drv().Date(), drv().Time()));
        QCOMPARE(doc.fiscalSign, quint32(drv().FiscalSign()));
        QCOMPARE(doc.confirmed, doc.number <= 2);
    }
    QCOMPARE(numbers, (QList<int>{2, 3, 4, 5}));

    const QString text = m_virtual.FilePath(QStringLiteral("archive.txt"));
    QCOMPARE(save(text, EmuFNArchiveType::Text), 0);
    const QString written = QString::fromUtf8(readFile(text));
    // The text kind starts with CRLF lines for serial, RNM, INN and the count with its number
    // range.
    QVERIFY2(written.startsWith(QStringLiteral("Архив ФН %1\r\nРНМ ККТ: %2\r\nИНН: %3\r\nДокументов: 4, с 2 по 5\r\n")
                                    .arg(file.fnSerial, file.rnm, kInn)),
             qPrintable(written.left(200)));
    // The driver's own text for document 3 is built with tag numbers shown, to compare with the
    // file's text for it.
    drv().setRequestDocumentType(0);
    drv().setShowTagNumber(true);
    drv().setDocumentNumber(3);
    QCOMPARE(drv().FNGetDocumentAsString(), 0);
    QVERIFY(written.contains(QStringLiteral("Документ 3 от ")));
    QVERIFY(written.contains(drv().StringForPrinting() + QStringLiteral("\r\n")));
    // Documents 2 and under are acknowledged, so that mark must appear at least once.
    QVERIFY(written.contains(QStringLiteral(", подтвержден ОФД\r\n")));

    // Same session, but MarkingOnly keeps only document 4, the receipt with the product code.
    const TEmuFNArchiveFile marked = savedBinary(true);
    QVERIFY(marked.markingOnly);
    QCOMPARE(marked.documents.size(), 1);
    QCOMPARE(marked.documents[0].number, 4);

    // A new session drops documents 2 to 5, so this save holds document 1 alone.
    readSession({1});
    const TEmuFNArchiveFile again = savedBinary();
    QCOMPARE(again.documents.size(), 1);
    QCOMPARE(again.documents[0].number, 1);
}

void TestEmuFNArchive::sessionRefusals_data()
{
    QTest::addColumn<bool>("registered");
    QTest::addColumn<bool>("begin");
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("code");
    // In the rows, item 0 means no item is read, type -1 means no save, and the code is the first
    // refusal expected.
    const int badState = EmuCode::FnBadState, noData = EmuCode::FnNoData, bad = EmuCode::BadArgument;
    QTest::newRow("begin before registration") << false << true << 0 << -1 << QString() << badState;
    QTest::newRow("item without a session") << true << false << 1 << -1 << QString() << badState;
    QTest::newRow("save without a session") << true << false << 0 << 0 << "a.crpt" << badState;
    QTest::newRow("no such document") << true << true << 99 << -1 << QString() << noData;
    QTest::newRow("nothing read") << true << true << 0 << 0 << "a.crpt" << noData;
    QTest::newRow("another archive type") << true << true << 1 << 2 << "a.crpt" << bad;
    // A blank name is never placed in the device folder, and no existence check is made for it.
    QTest::newRow("no file name") << true << true << 1 << 0 << " " << bad;
}

// A refused step changes nothing and writes no file.
void TestEmuFNArchive::sessionRefusals()
{
    QFETCH(bool, registered);
    QFETCH(bool, begin);
    QFETCH(int, item);
    QFETCH(int, type);
    QFETCH(QString, file);
    QFETCH(int, code);
    if (registered)
        QCOMPARE(RegisterVirtualFN(drv()), 0);
    int result = 0;
    if (begin)
        result = drv().FNBeginReadArchive();
    // Each step runs only if the previous one succeeded, so result holds the first refusal.
    if (result == 0 && item > 0) {
        drv().setDocumentNumber(item);
        result = drv().FNReadArchiveItem();
    }
    // Blank names are passed as given; other names become paths in the device folder.
    const QString path = file.trimmed().isEmpty() ? file : m_virtual.FilePath(file);
    if (result == 0 && type >= 0)
        result = save(path, type);
    QCOMPARE(result, code);
    if (!file.trimmed().isEmpty())
        QVERIFY(!QFile::exists(path));
}

// A file that cannot be written answers -60 with the reason and leaves
// nothing behind: no file where a folder is missing, the folder untouched
// where the name is a folder's, the earlier file as it was on a full disk.
void TestEmuFNArchive::failedWriteLeavesNoFile()
{
    makeArchive();
    readSession({1, 2, 3});
    // Several levels of missing folders: the save must fail without creating any of them.
    const QString missing = m_virtual.FilePath(QStringLiteral("no/such/folder/a.crpt"));
    QCOMPARE(save(missing, EmuFNArchiveType::Binary), int(EmuCode::FileError));
    QVERIFY2(drv().ResultCodeDescription().contains(missing), qPrintable(drv().ResultCodeDescription()));
    QVERIFY(!QFile::exists(missing));
    QVERIFY(!QDir(m_virtual.FilePath(QStringLiteral("no"))).exists());

    const QString folder = m_virtual.FilePath(QStringLiteral("folder.crpt"));
    // A folder takes the file's name, so the write fails and nothing may appear inside it.
    QVERIFY(QDir().mkpath(folder));
    QCOMPARE(save(folder, EmuFNArchiveType::Text), int(EmuCode::FileError));
    QVERIFY(QFileInfo(folder).isDir());
    QVERIFY(QDir(folder).isEmpty());

    const QString earlier = m_virtual.FilePath(QStringLiteral("earlier.txt"));
    // A good three-document save gives the bytes the failed save must not disturb.
    QCOMPARE(save(earlier, EmuFNArchiveType::Text), 0);
    const QByteArray kept = readFile(earlier);
    // A five-document session would change the file's content if the failed write took effect.
    readSession({1, 2, 3, 4, 5});
    int code = 0;
    {
        // The limit object lives only inside the braces; QSKIP leaves the test before any save if
        // the system offers no limit.
        TFileSizeLimit full(0);
        if (!full.IsActive())
            QSKIP("no file size limit on this system");
        code = save(earlier, EmuFNArchiveType::Text);
    }
    QCOMPARE(code, int(EmuCode::FileError));
    QVERIFY2(drv().ResultCodeDescription().contains(QStringLiteral("File too large")),
             qPrintable(drv().ResultCodeDescription()));
    // The earlier file is byte-for-byte what the first save wrote.
    QCOMPARE(readFile(earlier), kept);
    // The session is still there to save elsewhere.
    QCOMPARE(savedBinary().documents.size(), 5);
}

// FNPrintDocument prints the document again under "КОПИЯ" and gives its
// text as FNGetDocumentAsString does; an unknown document or an open
// receipt prints nothing.
void TestEmuFNArchive::reprintsADocument()
{
    QCOMPARE(RegisterVirtualFN(drv()), 0);
    drv().setRequestDocumentType(0);
    drv().setShowTagNumber(true);
    drv().setDocumentNumber(1);
    QCOMPARE(drv().FNGetDocumentAsString(), 0);
    const QString text = drv().StringForPrinting();
    // The reprint gives the same text FNGetDocumentAsString gave just before.
    QCOMPARE(drv().FNPrintDocument(), 0);
    QCOMPARE(drv().StringForPrinting(), text);
    QStringList tape;
    for (const TEmuTapeRecord &r : EmuTapeReadLast(m_virtual.Device().store(), 200))
        tape << r.text;
    // The last copy mark on the tape is followed by the registration title, so the reprint is of
    // document 1.
    const int copy = tape.lastIndexOf(QStringLiteral("КОПИЯ"));
    QVERIFY(copy >= 0);
    QCOMPARE(tape.value(copy + 1), EmuFNDocumentTitle(EmuFNDocType::Registration));

    drv().setDocumentNumber(2);
    // After registration alone there is no document 2; the refusal also clears StringForPrinting.
    QCOMPARE(drv().FNPrintDocument(), int(EmuCode::FnNoData));
    QCOMPARE(drv().StringForPrinting(), QString());
    QCOMPARE(drv().OpenSession(), 0);
    drv().setCheckType(1);
    QCOMPARE(drv().OpenCheck(), 0);
    // The tape's length is counted before the refused reprint; reading up to 1000 records covers
    // all of it.
    const int withShift = int(EmuTapeReadLast(m_virtual.Device().store(), 1000).size());
    drv().setDocumentNumber(1);
    QCOMPARE(drv().FNPrintDocument(), int(EmuCode::ReceiptOpenWrongCommand));
    // An unchanged length shows the refused reprint printed nothing while the receipt was open.
    QCOMPARE(int(EmuTapeReadLast(m_virtual.Device().store(), 1000).size()), withShift);
}

QTEST_GUILESS_MAIN(TestEmuFNArchive)
#include "tst_emu_fn_archive.moc"
