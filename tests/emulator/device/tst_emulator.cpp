// The virtual cash register as a whole: the link, its memory shared by
// driver objects and processes, and what it does when the memory file is
// damaged or held by another program.

#include "Tarvo.h"
#include "VirtualDeviceSupport.h"
#include "VirtualTarvo.h"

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
    void failedCommandChangesNothing();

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

void TestEmulator::failedCommandChangesNothing()
{
    auto drv = newDriver();
    QCOMPARE(writeCell(*drv, 2), 0);
    QCOMPARE(writeCell(*drv, 99), 0x5F); // out of range
    QCOMPARE(readCell(*drv), 2);
    QCOMPARE(drv->ResultCode(), 0);
}

QTEST_GUILESS_MAIN(TestEmulator)
#include "tst_emulator.moc"
