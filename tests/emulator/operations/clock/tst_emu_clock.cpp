// The clock of the virtual cash register: SetDate waits for ConfirmDate
// with the same date, the dates it refuses (range, before the last fiscal
// document, an open shift), SetTime, and the clock's offset kept in the
// device memory for the next program.
#include "VirtualDeviceFixture.h"

#include "emulator/books/fn/EmuFN.h"
#include "emulator/books/fn/EmuFNArchive.h"
#include "emulator/surface/status/EmuStatus.h"

#include <QtTest>

class TestEmuClock : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void setAndConfirm();
    void refusedDates_data();
    void refusedDates();
    void timeKeptInMemory();

private:
    TVirtualDeviceFixture m_virtual;
};

void TestEmuClock::initTestCase()
{
    QVERIFY(m_virtual.IsValid());
    QStandardPaths::setTestModeEnabled(true);
}

void TestEmuClock::init() { m_virtual.Start(); }

void TestEmuClock::setAndConfirm()
{
    TDriver &d = Driver();
    const QDate day(2031, 3, 4);
    QCOMPARE(d.ConfirmDate(), 0x73); // nothing waits
    d.setDate(day);
    QCOMPARE(d.SetDate(), 0);
    QCOMPARE(d.GetShortECRStatus(), 0);
    QCOMPARE(d.ECRMode(), 6);
    d.setDate(day.addDays(1));
    QCOMPARE(d.ConfirmDate(), 0x7C);
    QVERIFY(d.ResultCodeDescription().contains(QStringLiteral("04.03.2031")));
    d.setDate(day);
    QCOMPARE(d.ConfirmDate(), 0);
    QCOMPARE(d.GetECRStatus(), 0);
    QCOMPARE(d.Date(), day);
    QCOMPARE(d.ECRMode(), 4);
}

void TestEmuClock::refusedDates_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("shiftOpen");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("reason");
    QTest::newRow("after 2099") << QDate(2100, 1, 1) << false << 0x33 << QStringLiteral("вне диапазона");
    QTest::newRow("before the last document")
        << QDate::currentDate().addDays(-1) << false << 0x33 << QStringLiteral("раньше последнего документа ФН");
    QTest::newRow("shift open") << QDate::currentDate() << true << 0x61 << QString();
}

// A refused date changes nothing: no confirmation waits, the clock runs on.
void TestEmuClock::refusedDates()
{
    QFETCH(QDate, date);
    QFETCH(bool, shiftOpen);
    QFETCH(int, code);
    QFETCH(QString, reason);
    QCOMPARE(m_virtual.Change([shiftOpen](TEmuDevice &dev) {
        TEmuFNDocument doc;
        doc.number = 1;
        doc.type = EmuFNDocType::Registration;
        doc.made = QDateTime::currentDateTime();
        QVERIFY(EmuFNArchiveAdd(dev, EmuFNSerial(dev), doc));
        dev.setValue(QLatin1String(EmuFNKey::LastDocument), 1);
        dev.setValue(EmuKey::ShiftOpen, shiftOpen);
    }),
             0);
    TDriver &d = Driver();
    d.setDate(date);
    QCOMPARE(d.SetDate(), code);
    QVERIFY2(d.ResultCodeDescription().contains(reason), qPrintable(d.ResultCodeDescription()));
    QVERIFY(!m_virtual.Device().boolValue(EmuKey::DateConfirmPending));
    d.setTime(QTime(1, 2, 3));
    QCOMPARE(d.SetTime(), shiftOpen ? 0x61 : 0);
}

// The device is closed with its last driver object; opened again from its
// memory file, as at the next start of a program, it keeps its time.
void TestEmuClock::timeKeptInMemory()
{
    TDriver &d = Driver();
    d.setTime(QTime(3, 4, 5));
    QCOMPARE(d.SetTime(), 0);
    FreeDriver();
    TTarvo restarted(std::make_shared<TVirtualTarvo>(m_virtual.Path()));
    LinkToVirtualDevice(restarted);
    QCOMPARE(restarted.GetECRStatus(), 0);
    QVERIFY(qAbs(restarted.Time().secsTo(QTime(3, 4, 5))) <= 2);
    QCOMPARE(restarted.Date(), QDate::currentDate());
}

QTEST_MAIN(TestEmuClock)
#include "tst_emu_clock.moc"
