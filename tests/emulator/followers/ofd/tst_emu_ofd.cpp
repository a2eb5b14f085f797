// The virtual cash register's OFD exchange: the queue of documents the OFD
// has not acknowledged, the simulated OFD in each of its modes (the device
// clock moved forward instead of waiting), tickets, the operator's
// confirmation and the exchange state in table 20.
#include "VirtualDeviceSupport.h"

#include "emulator/books/fn/EmuFN.h"
#include "emulator/books/fn/EmuFNArchive.h"
#include "emulator/device/EmuSettings.h"
#include "emulator/device/EmuTableSchema.h"
#include "emulator/followers/ofd/EmuOFD.h"
#include "emulator/state/EmuTape.h"
#include "emulator/surface/status/EmuStatus.h"

#include <QtTest>

namespace {

namespace F = EmuOfdStatusField;

const QString kFieldTime = QStringLiteral("dd.MM.yyyy HH:mm");

} // namespace

class TestEmuOFD : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void defaultAcknowledgesAfterAShortDelay();
    void onDemandQueueTicketsAndLog();
    void automaticAcknowledgesAfterItsDelay();
    void offlineAcknowledgesNothing();
    void suspendedExchangeSendsNothing();
    void errorAnswerShownOnce_data();
    void errorAnswerShownOnce();
    void ticketRefusals_data();
    void ticketRefusals();
    void printsOperatorConfirmation();

private:
    TTarvo &drv() { return *m_drv; }
    void setOFD(int mode, int delaySecs = 0, int error = 0);
    void moveClock(qint64 secs);
    // The registration and `more` calculation-state reports: documents 1 to
    // more + 1, all waiting for the OFD.
    void makeDocuments(int more);
    // Acknowledges the queue on demand; returns the OFD's answer.
    int acknowledgeAll(int *count = nullptr);
    QString table20(int field);
    QDateTime madeOf(int number);
    QStringList tapeText();

    TVirtualDevice<> m_virtual;
    TTarvo *m_drv = nullptr;
};

void TestEmuOFD::initTestCase()
{
    QVERIFY(m_virtual.IsValid());
    m_virtual.UseOwnHome();
}

void TestEmuOFD::init()
{
    m_drv = &m_virtual.Start();
    m_drv->setTimeout(10);
}

void TestEmuOFD::cleanup()
{
    m_drv = nullptr;
    m_virtual.Close();
}

void TestEmuOFD::setOFD(int mode, int delaySecs, int error)
{
    QCOMPARE(m_virtual.Change([=](TEmuDevice &dev) {
        EmuSetSettingValue(dev, QLatin1String(EmuSetting::OFDMode), mode);
        EmuSetSettingValue(dev, QLatin1String(EmuSetting::OFDDelaySecs), delaySecs);
        EmuSetSettingValue(dev, QLatin1String(EmuSetting::OFDError), error);
    }),
             0);
}

void TestEmuOFD::moveClock(qint64 secs)
{
    QCOMPARE(m_virtual.Change([=](TEmuDevice &dev) {
        dev.setValue(QLatin1String(EmuKey::ClockOffset), dev.int64Value(QLatin1String(EmuKey::ClockOffset)) + secs);
    }),
             0);
}

void TestEmuOFD::makeDocuments(int more)
{
    QCOMPARE(RegisterVirtualFN(drv()), 0);
    for (int k = 0; k < more; ++k)
        QCOMPARE(drv().FNBuildCalculationStateReport(), 0);
    QCOMPARE(drv().DocumentNumber(), more + 1);
}

int TestEmuOFD::acknowledgeAll(int *count)
{
    int answer = -1;
    int taken = -1;
    [&] { QCOMPARE(m_virtual.Change([&](TEmuDevice &dev) { answer = EmuOFDAcknowledgeAll(dev, &taken); }), 0); }();
    if (count)
        *count = taken;
    return answer;
}

QString TestEmuOFD::table20(int field)
{
    [&] { QCOMPARE(ReadTableCell(drv(), EmuTableNo::OFDStatus, 1, field), 0); }();
    return drv().ValueOfFieldString();
}

QDateTime TestEmuOFD::madeOf(int number)
{
    drv().setDocumentNumber(number);
    [&] { QCOMPARE(drv().FNFindDocument(), 0); }();
    return QDateTime(drv().Date(), drv().Time());
}

QStringList TestEmuOFD::tapeText()
{
    QStringList lines;
    for (const TEmuTapeRecord &r : EmuTapeReadLast(m_virtual.Device().store(), 200))
        lines << r.text;
    return lines;
}

// The device's own OFD acknowledges by itself, a few seconds after a
// document was made, as the OFD of a connected device does: the
// registration's report is acknowledged by the time a re-registration
// follows, and the re-registration's check of the exchange finds no queue.
void TestEmuOFD::defaultAcknowledgesAfterAShortDelay()
{
    QCOMPARE(EmuSettingValue(m_virtual.Device(), QLatin1String(EmuSetting::OFDMode)).toInt(), EmuOFDMode::Automatic);
    const int delay = EmuSettingValue(m_virtual.Device(), QLatin1String(EmuSetting::OFDDelaySecs)).toInt();
    QVERIFY2(delay > 0 && delay <= 5, qPrintable(QString::number(delay)));
    makeDocuments(0);
    moveClock(delay);
    QCOMPARE(drv().FNGetInfoExchangeStatus(), 0);
    QCOMPARE(drv().InfoExchangeStatus(), 0);
    QCOMPARE(drv().MessageCount(), 0);
    QCOMPARE(drv().FNGetUnconfirmedDocCount(), 0);
    QCOMPARE(drv().DocumentCount(), 0);
    drv().setDocumentNumber(1);
    QCOMPARE(drv().FNGetOFDTicketByDocNumber(), 0);
}

// The OFD on demand acknowledges nothing by itself: the queue holds every
// document until the OFD is asked; then each one has its ticket, the log
// the last ten lines, and the exchange status is empty.
void TestEmuOFD::onDemandQueueTicketsAndLog()
{
    setOFD(EmuOFDMode::OnDemand);
    makeDocuments(11);
    const QDateTime firstMade = madeOf(1);
    QCOMPARE(drv().FNGetInfoExchangeStatus(), 0);
    QCOMPARE(drv().InfoExchangeStatus(), 0x07);
    QCOMPARE(drv().MessageState(), 1);
    QCOMPARE(drv().MessageCount(), 12);
    QCOMPARE(drv().DocumentNumber(), 1);
    QCOMPARE(QDateTime(drv().Date(), drv().Time()), firstMade);
    QCOMPARE(drv().FNGetUnconfirmedDocCount(), 0);
    QCOMPARE(drv().DocumentCount(), 12);
    QCOMPARE(table20(F::Status), QStringLiteral("7"));
    QCOMPARE(table20(F::QueueCount), QStringLiteral("12"));
    QCOMPARE(table20(F::QueueFirst), QStringLiteral("1"));
    QCOMPARE(table20(F::QueueFirstMade), firstMade.toString(kFieldTime));
    QCOMPARE(table20(F::FirstLogLine), QString());
    drv().setDocumentNumber(12);
    QCOMPARE(drv().FNGetOFDTicketByDocNumber(), int(EmuCode::FnNoData));

    const QDateTime before = EmuDeviceNow(m_virtual.Device()).addSecs(-1);
    int count = 0;
    QCOMPARE(acknowledgeAll(&count), 0);
    QCOMPARE(count, 12);
    const QDateTime after = EmuDeviceNow(m_virtual.Device()).addSecs(1);

    QCOMPARE(drv().FNGetInfoExchangeStatus(), 0);
    QCOMPARE(drv().InfoExchangeStatus(), 0);
    QCOMPARE(drv().MessageState(), 0);
    QCOMPARE(drv().MessageCount(), 0);
    QCOMPARE(drv().FNGetUnconfirmedDocCount(), 0);
    QCOMPARE(drv().DocumentCount(), 0);

    madeOf(12);
    const quint32 sign = quint32(drv().FiscalSign());
    QVERIFY(drv().OFDTicketReceived());
    drv().setDocumentNumber(12);
    QCOMPARE(drv().FNGetOFDTicketByDocNumber(), 0);
    const QDateTime acked(drv().Date(), drv().Time());
    QVERIFY2(acked >= before && acked <= after, qPrintable(acked.toString()));
    QCOMPARE(drv().DocumentNumber(), 12);
    const QByteArray ofdSign = drv().FiscalSignOFD().toLatin1();
    QCOMPARE(ofdSign.size(), 18);
    QCOMPARE(ofdSign, EmuOFDFiscalSign(EmuFNSerial(m_virtual.Device()), 12, sign));
    QVERIFY(ofdSign != EmuOFDFiscalSign(EmuFNSerial(m_virtual.Device()), 11, sign));

    // Table 20: the queue empty, no error, the log's last ten lines.
    QCOMPARE(table20(F::Status), QStringLiteral("0"));
    QCOMPARE(table20(F::QueueCount), QStringLiteral("0"));
    QCOMPARE(table20(F::LastAnswer), acked.toString(kFieldTime));
    QCOMPARE(table20(F::ErrorFlag), QStringLiteral("0"));
    for (int k = 0; k < F::LogLines; ++k) {
        const QString line = table20(F::FirstLogLine + k);
        QCOMPARE(line, QStringLiteral("%1 ФД %2 подтвержден ОФД")
                           .arg(acked.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")))
                           .arg(k + 3));
    }

    // A new document joins the queue; the closed FN has its phase 0Fh once
    // the OFD has everything.
    QCOMPARE(drv().FNCloseFiscalMode(), 0);
    QCOMPARE(drv().FNGetInfoExchangeStatus(), 0);
    QCOMPARE(drv().MessageCount(), 1);
    QCOMPARE(drv().DocumentNumber(), 13);
    QCOMPARE(drv().FNGetStatus(), 0);
    QCOMPARE(drv().FNLifeState(), 0x07);
    QCOMPARE(acknowledgeAll(), 0);
    QCOMPARE(drv().FNGetStatus(), 0);
    QCOMPARE(drv().FNLifeState(), 0x0F);
}

// The automatic OFD acknowledges a document once its delay has passed on
// the device clock, whichever command comes next (a reading of table 20
// too), and dates the ticket at that moment after the document was made.
void TestEmuOFD::automaticAcknowledgesAfterItsDelay()
{
    setOFD(EmuOFDMode::Automatic, 60);
    makeDocuments(2);
    QCOMPARE(drv().FNGetUnconfirmedDocCount(), 0);
    QCOMPARE(drv().DocumentCount(), 3);
    moveClock(30);
    QCOMPARE(drv().FNGetUnconfirmedDocCount(), 0);
    QCOMPARE(drv().DocumentCount(), 3);
    QCOMPARE(table20(F::QueueCount), QStringLiteral("3"));

    moveClock(31);
    QCOMPARE(table20(F::QueueCount), QStringLiteral("0"));
    QCOMPARE(table20(F::Status), QStringLiteral("0"));
    const QDateTime made = madeOf(2);
    QVERIFY(drv().OFDTicketReceived());
    drv().setDocumentNumber(2);
    QCOMPARE(drv().FNGetOFDTicketByDocNumber(), 0);
    QCOMPARE(QDateTime(drv().Date(), drv().Time()), made.addSecs(60));

    // The next document waits its own delay.
    QCOMPARE(drv().FNBuildCalculationStateReport(), 0);
    QCOMPARE(drv().FNGetInfoExchangeStatus(), 0);
    QCOMPARE(drv().InfoExchangeStatus(), 0x07);
    QCOMPARE(drv().MessageCount(), 1);
    QCOMPARE(drv().DocumentNumber(), 4);
    moveClock(61);
    QCOMPARE(drv().FNGetInfoExchangeStatus(), 0);
    QCOMPARE(drv().MessageCount(), 0);
}

// An OFD that cannot be reached: a message waits without a connection and
// nothing is acknowledged, asked or not.
void TestEmuOFD::offlineAcknowledgesNothing()
{
    setOFD(EmuOFDMode::Offline);
    makeDocuments(1);
    QCOMPARE(drv().FNGetInfoExchangeStatus(), 0);
    QCOMPARE(drv().InfoExchangeStatus(), 0x02);
    QCOMPARE(drv().MessageState(), 0);
    QCOMPARE(acknowledgeAll(), int(EmuCode::FnNoTransport));
    moveClock(3600);
    QCOMPARE(drv().FNGetUnconfirmedDocCount(), 0);
    QCOMPARE(drv().DocumentCount(), 2);
    QCOMPARE(table20(F::Status), QStringLiteral("2"));
}

// A driver object that suspended the OFD exchange sends nothing: the
// automatic OFD acknowledges nothing during its commands, however long the
// documents wait, and the exchange shows no transport connection. Once the
// exchange goes on, the OFD has them at once.
void TestEmuOFD::suspendedExchangeSendsNothing()
{
    setOFD(EmuOFDMode::Automatic, 10);
    drv().setOFDExchangeSuspended(true);
    makeDocuments(1);
    moveClock(3600);
    QCOMPARE(drv().FNGetInfoExchangeStatus(), 0);
    QCOMPARE(drv().InfoExchangeStatus(), 0x02);
    QCOMPARE(drv().MessageState(), 0);
    QCOMPARE(drv().MessageCount(), 2);
    QCOMPARE(drv().FNBuildCalculationStateReport(), 0);
    QCOMPARE(table20(F::QueueCount), QStringLiteral("3"));
    QCOMPARE(table20(F::Status), QStringLiteral("2"));

    drv().setOFDExchangeSuspended(false);
    moveClock(11);
    QCOMPARE(drv().FNGetUnconfirmedDocCount(), 0);
    QCOMPARE(drv().DocumentCount(), 0);
    QCOMPARE(table20(F::Status), QStringLiteral("0"));
}

void TestEmuOFD::errorAnswerShownOnce_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("error");
    QTest::newRow("on demand, error 1") << EmuOFDMode::OnDemand << 1;
    QTest::newRow("automatic, error 6") << EmuOFDMode::Automatic << 6;
}

// An OFD that answers with an error acknowledges nothing; table 20 shows
// the error and logs it once, however often the state is asked. Once the
// OFD answers again, the error flag goes.
void TestEmuOFD::errorAnswerShownOnce()
{
    QFETCH(int, mode);
    QFETCH(int, error);
    setOFD(mode, 0, error);
    makeDocuments(1);
    for (int k = 0; k < 3; ++k) {
        if (mode == EmuOFDMode::OnDemand)
            QCOMPARE(acknowledgeAll(), int(EmuCode::FnOFDMessageRefused));
        QCOMPARE(drv().FNGetInfoExchangeStatus(), 0);
        QCOMPARE(drv().InfoExchangeStatus(), 0x03);
        QCOMPARE(drv().MessageCount(), 2);
    }
    QCOMPARE(table20(F::ErrorFlag), QStringLiteral("1"));
    QCOMPARE(table20(F::ErrorCode), QString::number(error));
    QVERIFY2(table20(F::FirstLogLine).endsWith(QStringLiteral(" ФД 1: ошибка ОФД %1").arg(error)),
             qPrintable(table20(F::FirstLogLine)));
    QCOMPARE(table20(F::FirstLogLine + 1), QString());

    setOFD(mode, 0, 0);
    if (mode == EmuOFDMode::OnDemand)
        QCOMPARE(acknowledgeAll(), 0);
    QCOMPARE(drv().FNGetUnconfirmedDocCount(), 0);
    QCOMPARE(drv().DocumentCount(), 0);
    QCOMPARE(table20(F::ErrorFlag), QStringLiteral("0"));
    QCOMPARE(table20(F::ErrorCode), QStringLiteral("0"));
    QVERIFY(table20(F::FirstLogLine + 2).endsWith(QStringLiteral(" ФД 2 подтвержден ОФД")));
}

void TestEmuOFD::ticketRefusals_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("detail");
    for (const char *method : {"FNGetOFDTicketByDocNumber", "FNPrintOperatorConfirm"}) {
        QTest::addRow("%s: no such document", method) << method << 9 << "нет документа 9";
        QTest::addRow("%s: not acknowledged", method) << method << 2 << "документ 2 не подтвержден ОФД";
    }
}

// A ticket is there only for a document the OFD has acknowledged.
void TestEmuOFD::ticketRefusals()
{
    QFETCH(QString, method);
    QFETCH(int, number);
    QFETCH(QString, detail);
    setOFD(EmuOFDMode::OnDemand);
    QCOMPARE(RegisterVirtualFN(drv()), 0);
    QCOMPARE(acknowledgeAll(), 0);
    QCOMPARE(drv().FNBuildCalculationStateReport(), 0); // document 2 waits
    const int tapeBefore = tapeText().size();
    drv().setDocumentNumber(number);
    TarvoMember member;
    QVERIFY(TarvoMemberByName(method, &member));
    QCOMPARE(m_virtual.Component().Invoke(member), int(EmuCode::FnNoData));
    QVERIFY2(drv().ResultCodeDescription().endsWith(detail), qPrintable(drv().ResultCodeDescription()));
    QCOMPARE(drv().FiscalSignOFD(), QString());
    QCOMPARE(tapeText().size(), tapeBefore);
}

// The operator's confirmation prints the acknowledgement of a document: its
// number, the date of the ticket and the OFD's fiscal sign. Not in the
// middle of a receipt.
void TestEmuOFD::printsOperatorConfirmation()
{
    makeDocuments(0);
    QCOMPARE(acknowledgeAll(), 0);
    drv().setDocumentNumber(1);
    QCOMPARE(drv().FNGetOFDTicketByDocNumber(), 0);
    const QString acked = QDateTime(drv().Date(), drv().Time()).toString(kFieldTime);
    const QString sign = QString::fromLatin1(drv().FiscalSignOFD().toLatin1().toHex().toUpper());
    QCOMPARE(drv().FNPrintOperatorConfirm(), 0);
    const QStringList tape = tapeText();
    const int title = tape.lastIndexOf(EmuFNDocumentTitle(EmuFNDocType::OperatorConfirmation));
    QVERIFY(title >= 0);
    const QStringList printed = tape.mid(title);
    QVERIFY(printed.contains(QStringLiteral("ФД: 1")));
    QVERIFY(printed.contains(QStringLiteral("ДАТА, ВРЕМЯ: %1").arg(acked)));
    QVERIFY(printed.contains(QStringLiteral("ФПО: %1").arg(sign)));

    QCOMPARE(drv().OpenSession(), 0);
    drv().setCheckType(1);
    QCOMPARE(drv().OpenCheck(), 0);
    drv().setDocumentNumber(1);
    QCOMPARE(drv().FNPrintOperatorConfirm(), int(EmuCode::ReceiptOpenWrongCommand));
}

QTEST_GUILESS_MAIN(TestEmuOFD)
#include "tst_emu_ofd.moc"
