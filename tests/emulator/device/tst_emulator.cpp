// The virtual cash register as a whole: the link, its memory shared by
// driver objects and processes, and what it does when the memory file is
// damaged or held by another program.

#include "DriverSettingsSupport.h"
#include "VirtualDeviceSupport.h"
#include "driver/Tarvo.h"
#include "emulator/books/fn/EmuFN.h"
#include "emulator/core/VirtualTarvo.h"
#include "emulator/device/EmuStore.h"

#include <QDataStream>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

namespace {

// A cell with a small range every model has: the number of header lines.
constexpr int kTable = 1, kRow = 1, kField = 10;

std::unique_ptr<TTarvo> newDriver(const QString &memory = QString())
{
    auto drv = std::make_unique<TTarvo>(std::make_shared<TVirtualTarvo>(memory));
    LinkToVirtualDevice(*drv);
    drv->setTimeout(10);
    return drv;
}

int writeCell(TTarvo &drv, int value)
{
    drv.setTableNumber(kTable);
    drv.setRowNumber(kRow);
    drv.setFieldNumber(kField);
    drv.setValueOfFieldInteger(value);
    return drv.WriteTable();
}

int readCell(TTarvo &drv)
{
    drv.setTableNumber(kTable);
    drv.setRowNumber(kRow);
    drv.setFieldNumber(kField);
    return drv.ReadTable() == 0 ? drv.ValueOfFieldInteger() : -1;
}

// Runs SQL on the memory file through a connection of its own, as another
// program (or a damaged disk) would change it.
bool runSql(const QString &path, const QString &sql)
{
    sqlite3 *db = nullptr;
    bool ok = sqlite3_open(path.toUtf8().constData(), &db) == SQLITE_OK;
    char *error = nullptr;
    ok = ok && sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) == SQLITE_OK;
    if (error)
        qWarning("%s", error);
    sqlite3_free(error);
    sqlite3_close(db);
    return ok;
}

QString sqlBlob(const QByteArray &bytes) { return QStringLiteral("X'%1'").arg(QString::fromLatin1(bytes.toHex())); }

// A stored value as the stream writes it: type number, null flag, payload.
QByteArray storedValue(quint32 type, const QByteArray &payload)
{
    QByteArray blob;
    QDataStream out(&blob, QIODevice::WriteOnly);
    out << type << qint8(0);
    return blob + payload;
}

QByteArray bigEndian32(quint32 v)
{
    QByteArray b;
    QDataStream(&b, QIODevice::WriteOnly) << v;
    return b;
}

// A bit array of 2^32-16 bits with 7 bytes of data (16 bytes in all), and a
// polygon claiming 2^31-1 points (13 bytes): what a general QVariant reader
// crashes on or allocates without limit for.
const QByteArray kBitArray = storedValue(QMetaType::QBitArray, bigEndian32(0xFFFFFFF0u) + QByteArray(7, '\xFF'));
const QByteArray kPolygon = storedValue(QMetaType::QPolygon, bigEndian32(0x7FFFFFFFu) + QByteArray(4, '\0'));

} // namespace

class TestEmulator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void connectsOnlyOnItsPort_data();
    void connectsOnlyOnItsPort();
    void driverObjectsShareOneDevice();
    void anotherProcessSeesTheChange();
    void damagedMemoryAnswersWithClearCode();
    void lockedMemoryAnswersBusyAndKeepsState();
    void memoryLockedWhenFirstOpenedAnswersBusy_data();
    void memoryLockedWhenFirstOpenedAnswersBusy();
    void failedCommandChangesNothing();
    void storedValuesReadBack_data();
    void storedValuesReadBack();
    void damagedValuesAreRefused_data();
    void damagedValuesAreRefused();
    void unloadableMemoryKeepsAnswering_data();
    void unloadableMemoryKeepsAnswering();
    void damagedDocumentAnswersWithReason();
    void driverSettingsAreScreened();

private:
    QTemporaryDir m_dir;
};

void TestEmulator::initTestCase()
{
    QVERIFY(m_dir.isValid());
    qputenv("TARVO_VIRTUAL_DB", m_dir.filePath(QStringLiteral("device.sqlite")).toUtf8());
}

void TestEmulator::connectsOnlyOnItsPort_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("com");
    QTest::addColumn<int>("baud");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<int>("code");
    QTest::newRow("its port and speed") << 0 << 1 << 1 << "" << 0 << 0;
    QTest::newRow("another port") << 0 << 5 << 1 << "" << 0 << -1;
    QTest::newRow("another speed") << 0 << 1 << 6 << "" << 0 << -1;
    QTest::newRow("tcp to its address") << 6 << 0 << 0 << "127.0.0.1" << 7778 << 0;
    QTest::newRow("tcp to another port") << 6 << 0 << 0 << "127.0.0.1" << 7779 << -1;
    QTest::newRow("unsupported connection type") << 3 << 1 << 1 << "" << 0 << -1;
}

void TestEmulator::connectsOnlyOnItsPort()
{
    QFETCH(int, type);
    QFETCH(int, com);
    QFETCH(int, baud);
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(int, code);
    auto drv = newDriver();
    drv->setConnectionType(type);
    drv->setComNumber(com);
    drv->setBaudRate(baud);
    drv->setIPAddress(host);
    drv->setTCPPort(port);
    QCOMPARE(drv->Connect(), code);
    QCOMPARE(drv->ResultCode(), code);
    QCOMPARE(drv->Connected(), code == 0);
    if (code != 0) {
        QCOMPARE(drv->ResultCodeDescription(), QStringLiteral("Нет связи"));
        // A device command without a link tries to open it and fails alike.
        QCOMPARE(drv->GetShortECRStatus(), -1);
        return;
    }
    QCOMPARE(drv->Disconnect(), 0);
    QVERIFY(!drv->Connected());
    // Writing Connected opens and closes the link like the methods do.
    drv->setConnected(true);
    QVERIFY(drv->Connected());
    QCOMPARE(drv->ResultCode(), 0);
    drv->setConnected(false);
    QVERIFY(!drv->Connected());
}

void TestEmulator::driverObjectsShareOneDevice()
{
    auto a = newDriver();
    auto b = newDriver();
    QCOMPARE(writeCell(*a, 3), 0);
    QCOMPARE(readCell(*b), 3);
    QCOMPARE(writeCell(*b, 5), 0);
    QCOMPARE(readCell(*a), 5);
}

void TestEmulator::anotherProcessSeesTheChange()
{
    const QString child = QCoreApplication::applicationDirPath() + QStringLiteral("/tst_emulator_child");
    auto drv = newDriver();
    QCOMPARE(writeCell(*drv, 1), 0);
    for (int value : {2, 6}) {
        QProcess p;
        p.start(child, {QStringLiteral("write"), QString::number(value)});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 0);
        // Reading commands pick up other processes' changes within a moment.
        QTRY_COMPARE(readCell(*drv), value);
    }
    // And the other way round: what this process wrote, a new process reads.
    QCOMPARE(writeCell(*drv, 4), 0);
    QProcess p;
    p.start(child, {QStringLiteral("read")});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.readAllStandardOutput().trimmed(), QByteArray("4"));
}

void TestEmulator::damagedMemoryAnswersWithClearCode()
{
    const QString path = m_dir.filePath(QStringLiteral("damaged.sqlite"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(8192, 'x'));
    }
    auto drv = newDriver(path);
    QCOMPARE(drv->GetShortECRStatus(), -20);
    QVERIFY2(drv->ResultCodeDescription().startsWith(QStringLiteral("Ошибка памяти виртуальной ККТ: ")),
             qPrintable(drv->ResultCodeDescription()));
    QCOMPARE(writeCell(*drv, 2), -20);
    // Once the file is replaced, the next command works again.
    QVERIFY(QFile::remove(path));
    QCOMPARE(drv->GetShortECRStatus(), 0);
    QCOMPARE(writeCell(*drv, 2), 0);
    QCOMPARE(readCell(*drv), 2);
}

void TestEmulator::lockedMemoryAnswersBusyAndKeepsState()
{
    const QString path = m_dir.filePath(QStringLiteral("locked.sqlite"));
    auto drv = newDriver(path);
    QCOMPARE(writeCell(*drv, 3), 0);

    sqlite3 *other = nullptr;
    QCOMPARE(sqlite3_open(path.toUtf8().constData(), &other), SQLITE_OK);
    QCOMPARE(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    QCOMPARE(writeCell(*drv, 5), -21);
    QVERIFY(drv->ResultCodeDescription().startsWith(QStringLiteral("Память виртуальной ККТ занята")));
    QCOMPARE(readCell(*drv), 3); // reading still works, and the refused write left nothing
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    QCOMPARE(writeCell(*drv, 5), 0);
    QCOMPARE(readCell(*drv), 5);
}

// A memory file another program holds locked when the device first opens it
// is busy, not damaged: -21 on every command while the lock lasts, then the
// device works on the file's state.
void TestEmulator::memoryLockedWhenFirstOpenedAnswersBusy_data()
{
    QTest::addColumn<QString>("journal");
    QTest::addColumn<QString>("lock");
    // A file in SQLite's default journal mode, locked for writing; and a file
    // in WAL mode, as the device keeps it, held in exclusive locking mode
    // (which keeps readers out of a WAL file as well).
    QTest::newRow("rollback journal, exclusive transaction") << QStringLiteral("DELETE") << "BEGIN EXCLUSIVE";
    QTest::newRow("WAL, exclusive locking mode")
        << QStringLiteral("WAL") << "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; SELECT * FROM kv";
}

void TestEmulator::memoryLockedWhenFirstOpenedAnswersBusy()
{
    QFETCH(QString, journal);
    QFETCH(QString, lock);
    const QString path = m_dir.filePath(QStringLiteral("locked-at-open-%1.sqlite").arg(QTest::currentDataTag()));
    QVERIFY(runSql(path, QStringLiteral("PRAGMA journal_mode=%1; CREATE TABLE kv (key TEXT PRIMARY KEY, value BLOB);"
                                        " CREATE TABLE cells (tbl INTEGER, row INTEGER, field INTEGER, value BLOB,"
                                        " PRIMARY KEY (tbl, row, field))")
                             .arg(journal)));

    sqlite3 *other = nullptr;
    QCOMPARE(sqlite3_open(path.toUtf8().constData(), &other), SQLITE_OK);
    QCOMPARE(sqlite3_exec(other, lock.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    auto drv = newDriver(path);
    QCOMPARE(drv->GetShortECRStatus(), -21);
    QVERIFY2(drv->ResultCodeDescription().startsWith(QStringLiteral("Память виртуальной ККТ занята")),
             qPrintable(drv->ResultCodeDescription()));
    QCOMPARE(writeCell(*drv, 4), -21);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    QCOMPARE(writeCell(*drv, 4), 0);
    QCOMPARE(readCell(*drv), 4);
}

void TestEmulator::failedCommandChangesNothing()
{
    auto drv = newDriver();
    QCOMPARE(writeCell(*drv, 2), 0);
    QCOMPARE(writeCell(*drv, 99), 0x5F); // out of range
    QCOMPARE(readCell(*drv), 2);
    QCOMPARE(drv->ResultCode(), 0);
}

// Every kind of value the device keeps reads back as it was written, in the
// format memory files already on disk have.
void TestEmulator::storedValuesReadBack_data()
{
    QTest::addColumn<QVariant>("value");
    const QDate date(2024, 2, 29);
    const QTime time(23, 59, 58, 999);
    QTest::newRow("invalid") << QVariant();
    QTest::newRow("bool") << QVariant(true);
    QTest::newRow("int") << QVariant(-2147483647 - 1);
    QTest::newRow("unsigned") << QVariant(4294967295u);
    QTest::newRow("64-bit") << QVariant(std::numeric_limits<qint64>::min());
    QTest::newRow("unsigned 64-bit") << QVariant(std::numeric_limits<quint64>::max());
    QTest::newRow("double") << QVariant(-1.5e-300);
    QTest::newRow("text") << QVariant(QStringLiteral("Смена №1"));
    QTest::newRow("empty text") << QVariant(QString());
    QTest::newRow("bytes") << QVariant(QByteArray("\x00\x01\xFF", 3));
    QTest::newRow("text list") << QVariant(QStringList{QStringLiteral("a"), QString()});
    QTest::newRow("date") << QVariant(date);
    QTest::newRow("time") << QVariant(time);
    QTest::newRow("local date and time") << QVariant(QDateTime(date, time));
    QTest::newRow("UTC date and time") << QVariant(QDateTime(date, time, Qt::UTC));
    QTest::newRow("offset date and time") << QVariant(QDateTime(date, time, Qt::OffsetFromUTC, 3 * 3600));
    QTest::newRow("fault entry") << QVariant(QVariantList{-1, true});
    QTest::newRow("document fields") << QVariant(
        QVariantMap{{QStringLiteral("INN"), QStringLiteral("7701234567")},
                    {QStringLiteral("Date2"), date},
                    {QStringLiteral("Tags"), QVariantList{QByteArray("\x01"), QVariantList{}}}});
}

void TestEmulator::storedValuesReadBack()
{
    QFETCH(QVariant, value);
    QVERIFY(TEmuStore::isStorable(value));
    QVariant back;
    QString why;
    QVERIFY2(TEmuStore::tryDecode(TEmuStore::encode(value), &back, &why), qPrintable(why));
    QCOMPARE(back.metaType(), value.metaType());
    QCOMPARE(back, value);
    if (value.typeId() == QMetaType::QDateTime)
        QCOMPARE(back.toDateTime().timeSpec(), value.toDateTime().timeSpec());
}

void TestEmulator::damagedValuesAreRefused_data()
{
    QTest::addColumn<QByteArray>("blob");
    QTest::addColumn<QString>("reason");
    QByteArray nested = storedValue(QMetaType::Int, bigEndian32(1));
    for (int i = 0; i <= TEmuStore::MaxValueNesting; ++i)
        nested = storedValue(QMetaType::QVariantList, bigEndian32(1) + nested);
    QByteArray zoned;
    QDataStream(&zoned, QIODevice::WriteOnly) << qint64(2460000) << quint32(0) << qint8(Qt::TimeZone);
    QTest::newRow("bit array") << kBitArray << "stored type 13 is not one the device keeps";
    QTest::newRow("polygon") << kPolygon << "stored type 4103 is not one the device keeps";
    QTest::newRow("user type") << storedValue(QMetaType::User, bigEndian32(9) + "TCurrency")
                               << "stored type 65536 is not one the device keeps";
    QTest::newRow("text longer than the value") << storedValue(QMetaType::QString, bigEndian32(0x7FFFFFFE))
                                                << "a length of 2147483646 bytes does not fit the value";
    QTest::newRow("text of an odd length")
        << storedValue(QMetaType::QString, bigEndian32(3) + "abc") << "a length of 3 bytes does not fit the value";
    QTest::newRow("list longer than the value") << storedValue(QMetaType::QVariantList, bigEndian32(0x10000000))
                                                << "a count of 268435456 items does not fit the value";
    QTest::newRow("map longer than the value")
        << storedValue(QMetaType::QVariantMap, bigEndian32(2)) << "a count of 2 items does not fit the value";
    QTest::newRow("lists nested too deep") << nested << "lists nested too deep";
    QTest::newRow("date in a named time zone")
        << storedValue(QMetaType::QDateTime, zoned) << "a date and time of kind 3 is not one the device keeps";
    QTest::newRow("cut short") << storedValue(QMetaType::LongLong, "\x01\x02") << "the value ends early";
    QTest::newRow("bytes left over") << storedValue(QMetaType::Bool, "\x01\x02") << "1 bytes left over after the value";
    QTest::newRow("empty") << QByteArray() << "the value ends early";
}

void TestEmulator::damagedValuesAreRefused()
{
    QFETCH(QByteArray, blob);
    QFETCH(QString, reason);
    QVariant value(42);
    QString why;
    QVERIFY(!TEmuStore::tryDecode(blob, &value, &why));
    QCOMPARE(why, reason);
    QCOMPARE(value, QVariant(42));
    QVERIFY(!TEmuStore::decode(blob).isValid());
}

// A memory file that opens but does not load answers the memory error with
// its reason on every command, not just the first, and is never written
// with defaults; once repaired, the state it kept is used again. Damage
// made by another program while the device runs is caught the same way.
void TestEmulator::unloadableMemoryKeepsAnswering_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("repair");
    QTest::addColumn<QString>("reason");
    QTest::newRow("table of another shape") << "DROP TABLE kv; CREATE TABLE kv (k TEXT)"
                                            << "DROP TABLE kv; CREATE TABLE kv (key TEXT PRIMARY KEY, value BLOB)"
                                            << "no such column";
    QTest::newRow("value of a foreign type")
        << QStringLiteral("INSERT INTO kv VALUES ('test.damaged', %1)").arg(sqlBlob(kBitArray))
        << "DELETE FROM kv WHERE key = 'test.damaged'"
        << "value \"test.damaged\" is damaged: stored type 13 is not one the device keeps";
    QTest::newRow("cell of a foreign type")
        << QStringLiteral("INSERT INTO cells VALUES (1, 1, 11, %1)").arg(sqlBlob(kPolygon))
        << "DELETE FROM cells WHERE field = 11"
        << "table 1, row 1, field 11 is damaged: stored type 4103 is not one the device keeps";
}

void TestEmulator::unloadableMemoryKeepsAnswering()
{
    QFETCH(QString, damage);
    QFETCH(QString, repair);
    QFETCH(QString, reason);
    const QString path = m_dir.filePath(QStringLiteral("unloadable-%1.sqlite").arg(QTest::currentDataTag()));
    {
        auto first = newDriver(path);
        QVERIFY(readCell(*first) != 3);
        QCOMPARE(writeCell(*first, 3), 0);
    }
    QVERIFY(runSql(path, damage));

    auto drv = newDriver(path);
    for (int attempt = 0; attempt < 2; ++attempt) {
        QCOMPARE(drv->GetShortECRStatus(), -20);
        QVERIFY2(drv->ResultCodeDescription().contains(reason), qPrintable(drv->ResultCodeDescription()));
    }
    QCOMPARE(writeCell(*drv, 4), -20);
    QVERIFY(runSql(path, repair));
    QCOMPARE(readCell(*drv), 3);

    // Damaged again behind the running device: a writing command looks at
    // the file first and is refused without writing.
    QVERIFY(runSql(path, damage));
    QCOMPARE(writeCell(*drv, 4), -20);
    QVERIFY(drv->ResultCodeDescription().contains(reason));
    QCOMPARE(drv->GetShortECRStatus(), -20);
    QVERIFY(runSql(path, repair));
    QCOMPARE(readCell(*drv), 3);
}

// A stored fiscal document whose fields cannot be read back, or whose amount
// the currency type cannot hold, answers the memory error with the reason;
// the sound documents beside it still read.
void TestEmulator::damagedDocumentAnswersWithReason()
{
    const QString path = m_dir.filePath(QStringLiteral("documents.sqlite"));
    auto drv = newDriver(path);
    // An OFD that acknowledges by itself would read the damaged documents of
    // its queue at every FN command: here only the reading commands do.
    QCOMPARE(SetOFDOnDemand(*TEmuDevice::Shared(path)), 0);
    drv->setDocumentNumber(1);
    QCOMPARE(drv->FNFindDocument(), 8); // no such document; the archive exists now
    auto insert = [&](int number, const QByteArray &fields) {
        return runSql(path, QStringLiteral("INSERT INTO fn_documents (fn, number, type, made, sign, shift, fields, tlv)"
                                           " VALUES ('%1', %2, 3, '2024-03-01T10:00:00', 77, 1, %3, X'')")
                                .arg(QLatin1String(EmuFNDefaultSerial))
                                .arg(number)
                                .arg(sqlBlob(fields)));
    };
    auto fieldsWithTotal = [](const QString &total) {
        return TEmuStore::encode(QVariantMap{{QStringLiteral("Summ1"), total}});
    };
    QVERIFY(insert(1, fieldsWithTotal(QStringLiteral("12.34"))));
    QVERIFY(insert(2, fieldsWithTotal(QStringLiteral("99999999999999999999"))));
    QVERIFY(insert(3, kBitArray));

    drv->setDocumentNumber(1);
    QCOMPARE(drv->FNReadFiscalBarcode(), 0);
    QVERIFY2(drv->BarCode().contains(QStringLiteral("&s=12.34&")), qPrintable(drv->BarCode()));
    const struct
    {
        int number;
        const char *reason;
    } damaged[] = {
        {2, "document 2 is damaged: Summ1 is not an amount: 99999999999999999999"},
        {3, "document 3 is damaged: stored type 13 is not one the device keeps"},
    };
    for (const auto &d : damaged) {
        drv->setDocumentNumber(d.number);
        QCOMPARE(drv->FNFindDocument(), -20);
        QCOMPARE(drv->ResultCodeDescription(),
                 QStringLiteral("Ошибка памяти виртуальной ККТ: ") + QString::fromUtf8(d.reason));
        QCOMPARE(drv->FNReadFiscalBarcode(), -20);
    }
}

// The driver's own settings (the connection properties a driver object
// starts with, the logical devices) are read only after their file was
// screened: an unsafe file is moved aside and its values are not used.
void TestEmulator::driverSettingsAreScreened()
{
    QByteArray written = WriteUnsafeDriverSettings("[Driver]\nComNumber=7\n");
    QVERIFY(!written.isEmpty());
    TVirtualTarvo component;
    QCOMPARE(component.GetProperty(TarvoMember::ComNumber).toInt(), 1);
    QVERIFY(DriverSettingsMovedAside(written));

    written = WriteUnsafeDriverSettings("[LogicalDevices]\n5\\Name=Front\n5\\ComNumber=3\n");
    QVERIFY(!written.isEmpty());
    TTarvo drv(std::make_shared<TVirtualTarvo>());
    QCOMPARE(drv.GetCountLD(), 0);
    QCOMPARE(drv.LDCount(), 0);
    QVERIFY(DriverSettingsMovedAside(written));
    QFile::remove(DriverSettingsPath() + QStringLiteral(".damaged"));
}

QTEST_GUILESS_MAIN(TestEmulator)
#include "tst_emulator.moc"
