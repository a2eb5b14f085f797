// The virtual cash register's fiscal storage: life phases, registration and
// its refusals, shifts, the fiscal archive and its reading commands, driven
// through the typed driver class the programs use.
#include "VirtualDeviceSupport.h"

#include "emulator/books/fn/EmuFN.h"
#include "emulator/books/fn/EmuFNArchive.h"
#include "emulator/device/EmuModels.h"
#include "emulator/device/EmuSettings.h"
#include "emulator/operations/marking/EmuMarkingNotifications.h"
#include "emulator/state/EmuTape.h"
#include "emulator/surface/status/EmuStatus.h"
#include "emulator/surface/tables/EmuTables.h"

#include <QtTest>

#include <functional>

namespace {

const QString kInn = QStringLiteral("771234567890");
const QString kOtherInn = QStringLiteral("7712345678");

// Scans the settings table for the serial-number entry and returns its default value, or an empty
// string when no entry matches. Registration numbers are checked against the INN and this serial,
// so numbers built with it pass on the emulated device.
QString deviceSerial()
{
    for (const TEmuSettingInfo &info : EmuSettingsTable())
        if (QLatin1String(info.name) == QLatin1String(EmuSetting::SerialNumber))
            return info.defaultValue.toString();
    return QString();
}

// Builds a registration number from the fixed ordinal "42", the INN and a serial. With the default
// serial the number is valid for this device; changeKeepsTheOwner builds one from "43" to get a
// number that is valid but different.
QString rnmFor(const QString &inn, const QString &serial = deviceSerial())
{
    return EmuFNRegistrationNumber(QStringLiteral("42"), inn, serial);
}

// States of the device a service command may meet.
enum class TFNState { New, Registered, ShiftOpen, ReceiptOpen, DocumentBegun, Closed };

} // namespace

// Registers the enum with Qt's meta-type system, which QTest::addColumn<TFNState> and QFETCH need
// in serviceCommandRefusals.
Q_DECLARE_METATYPE(TFNState)

class TestEmuFN : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before every test: it requires the virtual device to be usable and switches it to
    // its own home.
    void initTestCase();
    // Runs before each test function and each data row, so every case starts on a new memory file
    // with no registration, shift or documents left by an earlier case.
    void init();
    // The pointer is cleared before Close, so m_drv never points at a driver of a closed device
    // between cases.
    void cleanup();

    void registrationNumberRule();
    void lifeCycle();
    void refusesBadRegistration_data();
    void refusesBadRegistration();
    void resultsByNumber();
    void documentStableAcrossObjectsAndDevices();
    void calculationStateCountsUnconfirmed();
    void debugResetStartsAFreshFN();
    void replacedFNTakesTheChange_data();
    void replacedFNTakesTheChange();
    void noFNAnswersClearly();
    void serviceCommandRefusals_data();
    void serviceCommandRefusals();
    void documentSizeReportsTheWaitingDocuments();
    void cashCoreRegistrationReadsItsTables();
    void reportTagsFollowTheFFD_data();
    void reportTagsFollowTheFFD();
    void changeKeepsTheOwner_data();
    void changeKeepsTheOwner();
    void osuSupportIsTheFNs_data();
    void osuSupportIsTheFNs();

private:
    // Opens the driver objects on the device's memory file (a new file for
    // `fresh`): linked, with a short timeout.
    TTarvo &open(bool fresh);
    // Changes the device's memory the way a command does.
    void change(const std::function<void(TEmuDevice &)> &edit);
    // Formats the number as decimal text and writes it through writeText, so integer cells take
    // the same string path as text cells. It returns the driver's result code.
    int writeCell(int table, int field, qint64 value) { return writeText(table, field, QString::number(value)); }
    int writeText(int table, int field, const QString &text);
    // Returns FNBuildRegistrationReport's code. The registration number is always built from the
    // same INN, so only the INN's own form or the tax type can make the call fail.
    int registration(const QString &inn = kInn, int taxType = 1);
    // The value of a tag of registration `number` (empty when it has none).
    QByteArray registrationTag(int number, int tag);
    // Returns the code of the table write when it is nonzero, and otherwise the code of the change
    // report.
    int reregistration(int reason, quint32 reasonMask, int taxType = 1);

    // m_virtual owns the emulated device. m_drv points at the driver object that open() got from
    // it and is valid only between init and cleanup.
    TVirtualDevice<> m_virtual;
    TTarvo *m_drv = nullptr;
};

void TestEmuFN::initTestCase()
{
    QVERIFY(m_virtual.IsValid());
    m_virtual.UseOwnHome();
}

void TestEmuFN::init() { open(true); }

void TestEmuFN::cleanup()
{
    m_drv = nullptr;
    m_virtual.Close();
}

// `fresh` picks Start, which uses a new memory file, or Open, which reopens the existing file.
// documentStableAcrossObjectsAndDevices uses Open to see the same documents from a new device. The
// timeout is set on every open because each call can return another driver object.
TTarvo &TestEmuFN::open(bool fresh)
{
    m_drv = fresh ? &m_virtual.Start() : &m_virtual.Open();
    m_drv->setTimeout(10);
    return *m_drv;
}

// Applies the edit directly to the device's memory and requires Change to succeed. Tests use it
// for states the driver commands cannot reach, such as a replaced FN or an acknowledgement from
// the OFD.
void TestEmuFN::change(const std::function<void(TEmuDevice &)> &edit) { QCOMPARE(m_virtual.Change(edit), 0); }

// Always writes row 1. Table, row, field and value are set in that order on the driver, and the
// driver keeps them after WriteTable returns.
int TestEmuFN::writeText(int table, int field, const QString &text)
{
    m_drv->setTableNumber(table);
    m_drv->setRowNumber(1);
    m_drv->setFieldNumber(field);
    m_drv->setValueOfFieldString(text);
    return m_drv->WriteTable();
}

// Work mode 0 is set on every call, so a work mode left over from an earlier step never reaches
// the registration report.
int TestEmuFN::registration(const QString &inn, int taxType)
{
    m_drv->setINN(inn);
    m_drv->setKKTRegistrationNumber(rnmFor(inn));
    m_drv->setTaxType(taxType);
    m_drv->setWorkMode(0);
    return m_drv->FNBuildRegistrationReport();
}

// TLVData begins with four header bytes, the tag and the length in little-endian order, as
// resultsByNumber checks. mid(4) therefore leaves only the value. A refused request also yields an
// empty array, so a tag that is absent and a request that failed look the same to callers.
QByteArray TestEmuFN::registrationTag(int number, int tag)
{
    m_drv->setRegistrationNumber(number);
    m_drv->setTagNumber(tag);
    return m_drv->FNRequestRegistrationTLV() == 0 ? m_drv->TLVData().toLatin1().mid(4) : QByteArray();
}

// The reasons mask must be in the FN table before the report is built, because the report takes it
// from there. For example, reregistration(3, 0x80000004u) first writes 0x80000004 to ReasonCodesEx
// and then builds a change with reason 3, the INN kInn and that INN's registration number.
int TestEmuFN::reregistration(int reason, quint32 reasonMask, int taxType)
{
    if (const int code = writeCell(EmuTableNo::FN, EmuFnField::ReasonCodesEx, reasonMask))
        return code;
    m_drv->setRegistrationReasonCode(reason);
    m_drv->setINN(kInn);
    m_drv->setKKTRegistrationNumber(rnmFor(kInn));
    m_drv->setTaxType(taxType);
    m_drv->setWorkMode(0);
    return m_drv->FNBuildReregistrationReport();
}

// The generated number is 16 characters long and starts with the ordinal zero-padded to ten
// digits, so ordinal "1" becomes "0000000001". Its validity depends on the INN: the same number
// fails when checked against kOtherInn.
void TestEmuFN::registrationNumberRule()
{
    // The published check value of CRC-16/CCITT-FALSE.
    QCOMPARE(EmuFNCrc16("123456789"), quint16(0x29B1));
    // An empty INN and an empty serial still give a number of full length.
    const QString rnm = EmuFNRegistrationNumber(QStringLiteral("1"), QString(), QString());
    QCOMPARE(rnm.size(), 16);
    QVERIFY(rnm.startsWith(QStringLiteral("0000000001")));
    QVERIFY(EmuFNRegistrationNumberValid(rnmFor(kInn), kInn, deviceSerial()));
    QVERIFY(!EmuFNRegistrationNumberValid(rnmFor(kInn), kOtherInn, deviceSerial()));
}

void TestEmuFN::lifeCycle()
{
    TTarvo &drv = *m_drv;
    QCOMPARE(m_virtual.SetOFDOnDemand(), 0); // the closed FN still has documents for the OFD
    // Each step records the code it must return and the phase and shift flag that must hold after
    // it, whether it succeeded or was refused. A refused step therefore proves that it left the
    // state unchanged.
    struct TStep
    {
        const char *what;
        std::function<int()> act;
        int code;
        int lifeState;
        bool shiftOpen;
    };
    // The steps run in order and each depends on the state left by the ones before it. "close
    // shift" needs the shift opened two successful steps earlier, and the steps after "close
    // fiscal mode" all meet the closed FN.
    const TStep steps[] = {
        {"register", [&] { return registration(); }, 0, 0x03, false},
        {"register twice", [&] { return registration(); }, EmuCode::FnBadState, 0x03, false},
        {"open shift", [&] { return drv.OpenSession(); }, 0, 0x03, true},
        {"open it again", [&] { return drv.OpenSession(); }, EmuCode::ShiftOpenWrongCommand, 0x03, true},
        {"register with the shift open", [&] { return registration(); }, EmuCode::ShiftOpenWrongCommand, 0x03, true},
        {"re-register with the shift open", [&] { return reregistration(3, 4); }, EmuCode::ShiftOpenWrongCommand, 0x03,
         true},
        {"close fiscal mode with the shift open", [&] { return drv.FNCloseFiscalMode(); },
         EmuCode::ShiftOpenWrongCommand, 0x03, true},
        {"close shift", [&] { return drv.PrintReportWithCleaning(); }, 0, 0x03, false},
        {"close it again", [&] { return drv.PrintReportWithCleaning(); }, EmuCode::ShiftClosedWrongCommand, 0x03,
         false},
        {"re-register with reason codes", [&] { return reregistration(3, 0x80000004u); }, 0, 0x03, false},
        {"close fiscal mode", [&] { return drv.FNCloseFiscalMode(); }, 0, 0x07, false},
        {"register after closing", [&] { return registration(); }, EmuCode::FnBadState, 0x07, false},
        {"re-register after closing", [&] { return reregistration(3, 4); }, EmuCode::FnBadState, 0x07, false},
        {"open shift after closing", [&] { return drv.OpenSession(); }, EmuCode::FnBadState, 0x07, false},
    };
    // After every step the status is reread. The phase, the shift flag and a current document of 0
    // are then compared, so no step may leave a document half begun.
    for (const TStep &step : steps) {
        const int code = step.act();
        // On failure the message names the step and the code it actually returned.
        QVERIFY2(code == step.code, qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(step.what)).arg(code)));
        QCOMPARE(drv.FNGetStatus(), 0);
        QVERIFY2(drv.FNLifeState() == step.lifeState, step.what);
        QVERIFY2(drv.FNSessionState() == int(step.shiftOpen), step.what);
        QVERIFY2(drv.FNCurrentDocument() == 0, step.what);
    }
    // Registration, shift opening and closing, re-registration, closing.
    QCOMPARE(drv.DocumentNumber(), 5);
    // Only the five successful steps made documents, so DocumentNumber is 5. Document n must have
    // type expectedTypes[n-1]; document 4, the re-registration, must have type 11.
    const int expectedTypes[] = {1, 2, 5, 11, 6};
    for (int number = 1; number <= 5; ++number) {
        drv.setDocumentNumber(number);
        QCOMPARE(drv.FNFindDocument(), 0);
        QCOMPARE(drv.DocumentType(), expectedTypes[number - 1]);
    }
    QCOMPARE(drv.RegistrationReasonCode(), 0); // the closing report has no reason
    // The last search found document 5, which has no reason. Document 4 must carry reason 3 and
    // the mask written in its step.
    drv.setDocumentNumber(4);
    QCOMPARE(drv.FNFindDocument(), 0);
    QCOMPARE(drv.RegistrationReasonCode(), 3);
    // Both sides are compared as quint32, so the top bit of 0x80000004 is never read as a sign.
    QCOMPARE(quint32(drv.RegistrationReasonCodeEx()), 0x80000004u);
    QCOMPARE(drv.KKTRegistrationNumber(), rnmFor(kInn));

    // Every document went onto the paper tape.
    QStringList tape;
    // Reads up to the last 1000 tape records from the device store and joins their text, so each
    // document's title can be searched for anywhere on the tape.
    for (const TEmuTapeRecord &r : EmuTapeReadLast(m_virtual.Device().store(), 1000))
        tape << r.text;
    const QString printed = tape.join(QLatin1Char('\n'));
    for (int type : expectedTypes)
        QVERIFY2(printed.contains(EmuFNDocumentTitle(type)), qPrintable(EmuFNDocumentTitle(type)));
}

// Each row spoils one input. A spoiled registration number gives FnBadRequisite, a spoiled INN or
// tax system gives FnBadParameter, and the last row proves a valid 10-digit INN is accepted.
void TestEmuFN::refusesBadRegistration_data()
{
    QTest::addColumn<QString>("inn");
    QTest::addColumn<QString>("rnm");
    QTest::addColumn<int>("taxType");
    QTest::addColumn<int>("code");

    const QString good = rnmFor(kInn);
    QString badCheck = good;
    // Raises the last character by one and turns '9' into '0', so the digit always differs while
    // the length stays 16. A number ending in 5 gets 6 instead.
    badCheck[15] = badCheck[15] == QLatin1Char('9') ? QLatin1Char('0') : QChar(badCheck[15].unicode() + 1);
    QTest::newRow("check value off by one") << kInn << badCheck << 1 << EmuCode::FnBadRequisite;
    QTest::newRow("number of another INN") << kInn << rnmFor(kOtherInn) << 1 << EmuCode::FnBadRequisite;
    // This number is valid for kInn but was built for another serial, so it does not belong to
    // this device.
    QTest::newRow("number of another device")
        << kInn << rnmFor(kInn, QStringLiteral("0499000000099999")) << 1 << EmuCode::FnBadRequisite;
    QTest::newRow("number not 16 digits") << kInn << good.left(15) << 1 << EmuCode::FnBadRequisite;
    QTest::newRow("no number") << kInn << QString() << 1 << EmuCode::FnBadRequisite;
    // left(11) drops the INN's last digit.
    QTest::newRow("INN of 11 digits") << kInn.left(11) << good << 1 << EmuCode::FnBadParameter;
    QTest::newRow("INN with a letter") << QStringLiteral("77123456789A") << good << 1 << EmuCode::FnBadParameter;
    QTest::newRow("no tax system") << kInn << good << 0 << EmuCode::FnBadParameter;
    QTest::newRow("unknown tax system") << kInn << good << 0x41 << EmuCode::FnBadParameter;
    QTest::newRow("10-digit INN accepted") << kOtherInn << rnmFor(kOtherInn) << 1 << 0;
}

// After a refusal the FN must still be in the phase it had before registration (0x01) with no
// documents. After a success it is in phase 0x03 and has made document 1.
void TestEmuFN::refusesBadRegistration()
{
    QFETCH(QString, inn);
    QFETCH(QString, rnm);
    QFETCH(int, taxType);
    QFETCH(int, code);
    TTarvo &drv = *m_drv;
    drv.setINN(inn);
    drv.setKKTRegistrationNumber(rnm);
    drv.setTaxType(taxType);
    QCOMPARE(drv.FNBuildRegistrationReport(), code);
    // The description must equal the emulator's text for the same code, and this also holds for
    // code 0.
    QCOMPARE(drv.ResultCodeDescription(), EmuErrorText(code));
    QCOMPARE(drv.FNGetStatus(), 0);
    QCOMPARE(drv.FNLifeState(), code == 0 ? 0x03 : 0x01);
    QCOMPARE(drv.DocumentNumber(), code == 0 ? 1 : 0);
    if (code == 0) {
        // The INN is reported without the padding the document keeps.
        QCOMPARE(drv.FNGetFiscalizationResult(), 0);
        QCOMPARE(drv.INN(), inn);
    }
}

void TestEmuFN::resultsByNumber()
{
    TTarvo &drv = *m_drv;
    // A change before any registration is refused.
    QCOMPARE(reregistration(2, 0), EmuCode::FnBadState);
    // The OFD's INN goes into the FN table before registration and is read back later as INNOFD of
    // registration 1.
    QCOMPARE(writeCell(EmuTableNo::FN, EmuFnField::OFDINN, 7704211201), 0);
    // A tag sent after the begin goes into the document.
    drv.setReportTypeInt(0);
    QCOMPARE(drv.FNBeginRegistrationReport(), 0);
    drv.setTagNumber(1203);
    drv.setTagType(7);
    drv.setTagValueStr(QStringLiteral("500100732259"));
    QCOMPARE(drv.FNSendTag(), 0);
    QCOMPARE(registration(kInn, 0x01), 0);
    // The sign is saved now, because the change built next replaces the current fiscalization
    // fields. The lookup by number must still return it for registration 1.
    const quint32 firstSign = quint32(drv.FiscalSign());
    // This change becomes registration 2, with reason 2, mask 0x02 and tax system 0x06.
    QCOMPARE(reregistration(2, 0x02, 0x06), 0);

    // Lookups by number: 1 returns the first registration's data, 2 returns the change's, and 3
    // gives FnNoData because only two registrations exist.
    drv.setRegistrationNumber(1);
    QCOMPARE(drv.FNGetFiscalizationResultByNumber(), 0);
    QCOMPARE(drv.TaxType(), 0x01);
    QCOMPARE(drv.DocumentNumber(), 1);
    QCOMPARE(quint32(drv.FiscalSign()), firstSign);
    // FiscalSignAsString is the decimal text of the unsigned sign.
    QCOMPARE(drv.FiscalSignAsString(), QString::number(firstSign));
    QCOMPARE(drv.RegistrationReasonCode(), 0);
    QCOMPARE(drv.INNOFD(), QStringLiteral("7704211201"));
    drv.setRegistrationNumber(2);
    QCOMPARE(drv.FNGetFiscalizationResultByNumber(), 0);
    QCOMPARE(drv.TaxType(), 0x06);
    QCOMPARE(drv.RegistrationReasonCode(), 2);
    QCOMPARE(drv.RegistrationReasonCodeEx(), 0x02);
    drv.setRegistrationNumber(3);
    QCOMPARE(drv.FNGetFiscalizationResultByNumber(), EmuCode::FnNoData);

    // The last one is the change.
    QCOMPARE(drv.FNGetFiscalizationResult(), 0);
    QCOMPARE(drv.DocumentNumber(), 2);
    QCOMPARE(drv.TaxType(), 0x06);

    // One tag of registration 1 as TLV: tag and length little-endian, the
    // INN padded to 12 characters.
    drv.setRegistrationNumber(1);
    // The header is worked from the tag and length. 1018 is 0x03FA, written FA 03, and the
    // 12-character INN gives 0C 00. For tag 1203, 0x04B3 gives B3 04.
    drv.setTagNumber(1018);
    QCOMPARE(drv.FNRequestRegistrationTLV(), 0);
    QCOMPARE(drv.TLVData().toLatin1(), QByteArray("\xFA\x03\x0C\x00", 4) + kInn.toLatin1());
    drv.setTagNumber(1203);
    QCOMPARE(drv.FNRequestRegistrationTLV(), 0);
    QCOMPARE(drv.TLVData().toLatin1(), QByteArray("\xB3\x04\x0C\x00", 4) + "500100732259");
    drv.setTagNumber(1101); // a first registration has no reason code
    QCOMPARE(drv.FNRequestRegistrationTLV(), EmuCode::FnNoData);
    // The refused request leaves no data behind from the 1203 read.
    QVERIFY(drv.TLVData().isEmpty());

    // The registration document as text, with and without tag numbers.
    drv.setRequestDocumentType(1);
    drv.setRegistrationNumber(2);
    // With tag numbers on, each line starts with "[tag]". The same call with the flag off must
    // contain no "[1018]".
    drv.setShowTagNumber(true);
    QCOMPARE(drv.FNGetDocumentAsString(), 0);
    QString text = drv.StringForPrinting();
    QVERIFY2(text.startsWith(EmuFNDocumentTitle(EmuFNDocType::Reregistration)), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("[1018] ИНН пользователя: ") + kInn), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("[1205] Коды причин изменения сведений о ККТ: 2")), qPrintable(text));
    drv.setShowTagNumber(false);
    QCOMPARE(drv.FNGetDocumentAsString(), 0);
    QVERIFY(!drv.StringForPrinting().contains(QStringLiteral("[1018]")));

    // The device table now holds the registration data.
    QCOMPARE(EmuTableStr(m_virtual.Device(), EmuTableNo::FN, 1, EmuFnField::RNM), rnmFor(kInn));
    // The count is 2: the registration and the change.
    QCOMPARE(EmuTableInt(m_virtual.Device(), EmuTableNo::FN, 1, EmuFnField::RegistrationCount), 2);
}

// Document 2, the shift opening, must read the same through the first driver object, a second
// object on the same file, and a device reopened on that file.
void TestEmuFN::documentStableAcrossObjectsAndDevices()
{
    QCOMPARE(registration(), 0);
    QCOMPARE(m_drv->OpenSession(), 0);
    // Holds everything FNFindDocument reports for the document. operator== compares every field,
    // so any drift between objects fails the check.
    struct TSeen
    {
        int code, type;
        quint32 sign;
        QDateTime made;
        int session;
        bool operator==(const TSeen &o) const
        {
            return code == o.code && type == o.type && sign == o.sign && made == o.made && session == o.session;
        }
    };
    // Always asks for document 2 and captures the result code together with the fields.
    auto lookUp = [](TTarvo &drv) {
        drv.setDocumentNumber(2);
        const int code = drv.FNFindDocument();
        return TSeen{code, drv.DocumentType(), quint32(drv.FiscalSign()), QDateTime(drv.Date(), drv.Time()),
                     drv.SessionNumber()};
    };
    const TSeen first = lookUp(*m_drv);
    QCOMPARE(first.code, 0);
    QCOMPARE(first.type, int(EmuFNDocType::OpenShift));
    QCOMPARE(first.session, 1);
    QVERIFY(first.sign != 0);
    QVERIFY(first.made.isValid());
    {
        // A second driver object on the same device.
        TTarvo second(std::make_shared<TVirtualTarvo>(m_virtual.Path()));
        LinkToVirtualDevice(second);
        second.setTimeout(10);
        QVERIFY(lookUp(second) == first);
    }
    // A fresh device on the same file: every object of the old one gone.
    TTarvo &reopened = open(false);
    QVERIFY(lookUp(reopened) == first);
    // Document 3 must not exist, because only the registration and the shift opening were made.
    reopened.setDocumentNumber(3);
    QCOMPARE(reopened.FNFindDocument(), EmuCode::FnNoData);
}

void TestEmuFN::calculationStateCountsUnconfirmed()
{
    TTarvo &drv = *m_drv;
    QCOMPARE(m_virtual.SetOFDOnDemand(), 0);                            // the documents stay in the queue
    QCOMPARE(drv.FNBuildCalculationStateReport(), EmuCode::FnBadState); // not registered yet
    QCOMPARE(registration(), 0);
    QCOMPARE(drv.OpenSession(), 0);
    QCOMPARE(drv.PrintReportWithCleaning(), 0);
    // The time of document 1 is kept because the first state report must give the oldest
    // unconfirmed document's time.
    drv.setDocumentNumber(1);
    QCOMPARE(drv.FNFindDocument(), 0);
    const QDateTime firstMade(drv.Date(), drv.Time());

    // Documents 1 to 3 are all still unconfirmed, so the report, which becomes document 4, counts
    // 3 and carries document 1's time.
    QCOMPARE(drv.FNBuildCalculationStateReport(), 0);
    QCOMPARE(drv.DocumentNumber(), 4);
    QCOMPARE(drv.DocumentCount(), 3);
    QCOMPARE(QDateTime(drv.Date(), drv.Time()), firstMade);

    // The OFD acknowledges documents 1 and 2.
    change([](TEmuDevice &dev) { QVERIFY(EmuFNArchiveConfirm(dev, EmuFNSerial(dev), 2)); });
    // After documents 1 and 2 are acknowledged, document 3 is the oldest unconfirmed one, so its
    // time is the one the next report must give.
    drv.setDocumentNumber(3);
    QCOMPARE(drv.FNFindDocument(), 0);
    const QDateTime thirdMade(drv.Date(), drv.Time());
    QCOMPARE(drv.FNBeginCalculationStateReport(), 0);
    QCOMPARE(drv.FNBuildCalculationStateReport(), 0);
    QCOMPARE(drv.DocumentCount(), 2); // documents 3 and 4
    QCOMPARE(QDateTime(drv.Date(), drv.Time()), thirdMade);

    // The stored report keeps its count for a later search.
    drv.setDocumentNumber(5);
    QCOMPARE(drv.FNFindDocument(), 0);
    QCOMPARE(drv.DocumentType(), int(EmuFNDocType::CalculationState));
    QCOMPARE(drv.DocumentCount(), 2);
    // The stored report keeps the oldest unconfirmed time in Date2/Time2.
    QCOMPARE(QDateTime(drv.Date2(), drv.Time2()), thirdMade);
    // Report 5 has no acknowledgement from the OFD, while document 1, confirmed above, does.
    QVERIFY(!drv.OFDTicketReceived());
    drv.setDocumentNumber(1);
    QCOMPARE(drv.FNFindDocument(), 0);
    QVERIFY(drv.OFDTicketReceived());
}

void TestEmuFN::debugResetStartsAFreshFN()
{
    TTarvo &drv = *m_drv;
    QCOMPARE(registration(), 0);
    QCOMPARE(drv.OpenSession(), 0);
    // Request type 0 is the reset this test expects to succeed on the default FN.
    drv.setRequestType(0);
    QCOMPARE(drv.FNResetState(), 0);
    QCOMPARE(drv.FNGetStatus(), 0);
    // After the reset the FN is back in phase 0x01 with the shift closed and no documents, so
    // document 1 can no longer be found.
    QCOMPARE(drv.FNLifeState(), 0x01);
    QCOMPARE(drv.FNSessionState(), 0);
    QCOMPARE(drv.DocumentNumber(), 0);
    drv.setDocumentNumber(1);
    QCOMPARE(drv.FNFindDocument(), EmuCode::FnNoData);

    // The device was registered before: a new FN takes the change report
    // for an FN replacement, but no other change.
    QCOMPARE(reregistration(2, 0), EmuCode::FnBadState);
    // Reason 1 with mask 1 is accepted and takes the FN to phase 0x03, even though no registration
    // report was built on it.
    QCOMPARE(reregistration(1, 1), 0);
    QCOMPARE(drv.FNGetStatus(), 0);
    QCOMPARE(drv.FNLifeState(), 0x03);

    // A serial FN has no reset.
    change([](TEmuDevice &dev) { dev.setValue(QLatin1String(EmuFNKey::SoftType), 1); });
    // With the FN's soft type set to 1, the reset answers FnUnknownCommand.
    QCOMPARE(drv.FNResetState(), EmuCode::FnUnknownCommand);
}

// An FN replaced in the settings is new: its own serial, no documents, the
// old FN's documents kept under the old number. It takes the change for an
// FN replacement, begun as that change, built with either command (the
// classic layout builds it with the registration command).
void TestEmuFN::replacedFNTakesTheChange_data()
{
    QTest::addColumn<bool>("registrationCommand");
    QTest::newRow("change command") << false;
    QTest::newRow("registration command") << true;
}

void TestEmuFN::replacedFNTakesTheChange()
{
    QFETCH(bool, registrationCommand);
    TTarvo &drv = *m_drv;
    QCOMPARE(registration(), 0);
    QCOMPARE(drv.OpenSession(), 0);
    QCOMPARE(drv.FNGetSerial(), 0);
    // The old serial is kept so that the old FN's archive can still be read after the replacement.
    const QString oldSerial = drv.SerialNumber();
    const QString newSerial = QStringLiteral("9999078900054321");
    change([&](TEmuDevice &dev) { QVERIFY(EmuFNReplace(dev, newSerial)); });

    QCOMPARE(drv.FNGetSerial(), 0);
    QCOMPARE(drv.SerialNumber(), newSerial);
    QCOMPARE(drv.FNGetStatus(), 0);
    QCOMPARE(drv.FNLifeState(), 0x01);
    QCOMPARE(drv.FNSessionState(), 0); // the shift went with the old FN
    QCOMPARE(drv.DocumentNumber(), 0);
    // The new FN has no registration, so asking for the fiscalization result gives FnBadState.
    QCOMPARE(drv.FNGetFiscalizationResult(), EmuCode::FnBadState);
    QVector<TEmuFNDocument> oldDocs;
    // The archive under the old serial keeps exactly one registration. The shift opening is a
    // document but not a registration.
    QVERIFY(EmuFNArchiveRegistrations(m_virtual.Device(), oldSerial, &oldDocs));
    QCOMPARE(oldDocs.size(), 1);

    // The report is begun as a change (type 1) before either build command is used. The mask of 1
    // is written after the begin, and its result code is not checked here.
    drv.setReportTypeInt(1);
    QCOMPARE(drv.FNBeginRegistrationReport(), 0);
    writeCell(EmuTableNo::FN, EmuFnField::ReasonCodesEx, 1);
    drv.setRegistrationReasonCode(1);
    drv.setINN(kInn);
    drv.setKKTRegistrationNumber(rnmFor(kInn));
    drv.setTaxType(1);
    drv.setWorkMode(0);
    // Either command must build the change, and it becomes document 1 of the new FN.
    QCOMPARE(registrationCommand ? drv.FNBuildRegistrationReport() : drv.FNBuildReregistrationReport(), 0);
    QCOMPARE(drv.DocumentNumber(), 1);
    QCOMPARE(drv.FNGetFiscalizationResult(), 0);
    QCOMPARE(drv.RegistrationReasonCode(), 1);
    // There is no setDocumentNumber call here, so the search uses the number 1 that the
    // fiscalization result just reported. The document must have type 11, the same type as the
    // change in lifeCycle.
    QCOMPARE(drv.FNFindDocument(), 0);
    QCOMPARE(drv.DocumentType(), 11);
    QCOMPARE(drv.FNGetStatus(), 0);
    QCOMPARE(drv.FNLifeState(), 0x03);
}

void TestEmuFN::noFNAnswersClearly()
{
    TTarvo &drv = *m_drv;
    // Marks the FN as absent in the settings. Every FN command after this must answer FnNoAnswer.
    change([](TEmuDevice &dev) { EmuSetSettingValue(dev, QLatin1String(EmuSetting::FNPresent), false); });
    QCOMPARE(drv.FNGetStatus(), EmuCode::FnNoAnswer);
    QCOMPARE(drv.ResultCodeDescription(), QStringLiteral("ФН: ФН не отвечает"));
    QCOMPARE(registration(), EmuCode::FnNoAnswer);
    QCOMPARE(drv.OpenSession(), EmuCode::FnNoAnswer);
    // ECRInput is the raw answer in hex. The answer to the shift command and the answer to the
    // serial request must each start with their own byte prefix.
    QCOMPARE(drv.ECRInput().left(5), QStringLiteral("E0 1E"));
    // The result code is ignored here; only the raw answer that follows is checked.
    drv.FNGetSerial();
    QVERIFY2(drv.ECRInput().startsWith(QStringLiteral("FF 02")), qPrintable(drv.ECRInput()));
}

void TestEmuFN::serviceCommandRefusals_data()
{
    QTest::addColumn<TFNState>("state");
    QTest::addColumn<QString>("method");
    QTest::addColumn<int>("code");

    // Short local names for the codes, so the rows below fit on a line.
    const int badState = EmuCode::FnBadState;
    const int noData = EmuCode::FnNoData;
    const int shiftOpen = EmuCode::ShiftOpenWrongCommand;
    const int receiptOpen = EmuCode::ReceiptOpenWrongCommand;
    const struct
    {
        const char *name;
        TFNState state;
        const char *method;
        int code;
    } rows[] = {
        {"new: serial", TFNState::New, "FNGetSerial", 0},
        {"new: version", TFNState::New, "FNGetVersion", 0},
        {"new: expiry", TFNState::New, "FNGetExpirationTime", badState},
        {"new: document size", TFNState::New, "FNGetDocumentSize", badState},
        {"new: counters sync", TFNState::New, "FNCountersSync", badState},
        {"new: shift parameters", TFNState::New, "FNGetCurrentSessionParams", badState},
        {"new: begin shift", TFNState::New, "FNBeginOpenSession", badState},
        {"new: calculation state", TFNState::New, "FNBuildCalculationStateReport", badState},
        {"new: close fiscal mode", TFNState::New, "FNCloseFiscalMode", badState},
        {"new: cancel", TFNState::New, "FNCancelDocument", badState},
        {"new: barcode", TFNState::New, "FNReadFiscalBarcode", noData},
        {"registered: expiry", TFNState::Registered, "FNGetExpirationTime", 0},
        {"registered: document size", TFNState::Registered, "FNGetDocumentSize", 0},
        {"registered: counters sync", TFNState::Registered, "FNCountersSync", 0},
        {"registered: shift parameters", TFNState::Registered, "FNGetCurrentSessionParams", 0},
        {"registered: begin closing a closed shift", TFNState::Registered, "FNBeginCloseSession",
         EmuCode::ShiftClosedWrongCommand},
        {"registered: cancel with nothing begun", TFNState::Registered, "FNCancelDocument", badState},
        {"registered: barcode of the registration", TFNState::Registered, "FNReadFiscalBarcode", noData},
        {"shift open: counters sync", TFNState::ShiftOpen, "FNCountersSync", shiftOpen},
        {"shift open: begin shift", TFNState::ShiftOpen, "FNBeginOpenSession", shiftOpen},
        {"shift open: begin closing the FN", TFNState::ShiftOpen, "FNBeginCloseFiscalMode", shiftOpen},
        {"shift open: shift parameters", TFNState::ShiftOpen, "FNGetCurrentSessionParams", 0},
        {"receipt open: cancel", TFNState::ReceiptOpen, "FNCancelDocument", receiptOpen},
        {"receipt open: counters sync", TFNState::ReceiptOpen, "FNCountersSync", receiptOpen},
        {"receipt open: calculation state", TFNState::ReceiptOpen, "FNBeginCalculationStateReport", receiptOpen},
        {"receipt open: reset", TFNState::ReceiptOpen, "FNResetState", receiptOpen},
        {"receipt open: begin closing the shift", TFNState::ReceiptOpen, "FNBeginCloseSession", receiptOpen},
        {"begun: cancel", TFNState::DocumentBegun, "FNCancelDocument", 0},
        {"begun: another document", TFNState::DocumentBegun, "FNBeginOpenSession", badState},
        {"closed: shift parameters", TFNState::Closed, "FNGetCurrentSessionParams", 0},
        {"closed: expiry", TFNState::Closed, "FNGetExpirationTime", 0},
        {"closed: counters sync", TFNState::Closed, "FNCountersSync", badState},
        {"closed: calculation state", TFNState::Closed, "FNBuildCalculationStateReport", badState},
    };
    // Each row's name becomes the QTest row name, and its method name is passed on as a QString.
    for (const auto &row : rows)
        QTest::newRow(row.name) << row.state << QString::fromLatin1(row.method) << row.code;
}

// The FN status page's service commands answer as a device does in each
// state, and a refused command leaves the FN as it was.
void TestEmuFN::serviceCommandRefusals()
{
    QFETCH(TFNState, state);
    QFETCH(QString, method);
    QFETCH(int, code);
    TTarvo &drv = *m_drv;
    // The states build on each other. Every state except New registers. ShiftOpen and ReceiptOpen
    // also open a shift, and ReceiptOpen then sets the receipt flag directly in memory.
    // DocumentBegun begins a calculation state report without building it, and Closed closes
    // fiscal mode.
    if (state != TFNState::New)
        QCOMPARE(registration(), 0);
    if (state == TFNState::ShiftOpen || state == TFNState::ReceiptOpen)
        QCOMPARE(drv.OpenSession(), 0);
    if (state == TFNState::ReceiptOpen)
        change([](TEmuDevice &dev) { dev.setValue(EmuKey::ReceiptOpen, true); });
    if (state == TFNState::DocumentBegun)
        QCOMPARE(drv.FNBeginCalculationStateReport(), 0);
    if (state == TFNState::Closed)
        QCOMPARE(drv.FNCloseFiscalMode(), 0);
    // The last document number, the phase and the current document are taken before the command. A
    // refusal must leave all three as they were.
    QCOMPARE(drv.FNGetStatus(), 0);
    const int lastDocument = drv.DocumentNumber();
    const int phase = drv.FNLifeState();
    const int current = drv.FNCurrentDocument();

    // The method is looked up by name and invoked through the component, so the data rows can name
    // any driver method. An unknown name fails the test.
    TarvoMember member{};
    QVERIFY(TarvoMemberByName(method, &member));
    QCOMPARE(m_virtual.Component().Invoke(member), code);
    QCOMPARE(drv.ResultCodeDescription(), EmuErrorText(code));

    QCOMPARE(drv.FNGetStatus(), 0);
    QCOMPARE(drv.DocumentNumber(), lastDocument);
    QCOMPARE(drv.FNLifeState(), phase);
    // Only a successful cancel clears the current document to 0. Any other command must leave it
    // as it was.
    QCOMPARE(drv.FNCurrentDocument(), code == 0 && method == QLatin1String("FNCancelDocument") ? 0 : current);
}

// DocumentSize is the TLV of the first document the OFD has not
// acknowledged, NotificationSize the first notification of sale the marking
// system has not acknowledged; each 0 when nothing waits. Below FFD 1.2
// there are no notifications.
void TestEmuFN::documentSizeReportsTheWaitingDocuments()
{
    TTarvo &drv = *m_drv;
    QCOMPARE(m_virtual.SetOFDOnDemand(), 0); // the documents wait until the test has them acknowledged
    QCOMPARE(registration(), 0);
    const int registrationReport = drv.DocumentNumber();
    // Before any sale the notification size is 0.
    QCOMPARE(drv.FNGetDocumentSize(), 0);
    QCOMPARE(drv.NotificationSize(), 0);
    drv.setDocumentNumber(registrationReport);
    // The registration report is still unconfirmed, so DocumentSize must equal the length of its
    // TLV.
    QCOMPARE(drv.FNRequestFiscalDocumentTLV(), 0);
    const int reportLength = drv.DataLength();
    QCOMPARE(drv.FNGetDocumentSize(), 0);
    QCOMPARE(drv.DocumentSize(), reportLength);

    // Two receipts, each selling an accepted code, the codes of different
    // lengths: two notifications.
    const QString gs(QChar(0x1D));
    // Before the separator the first code has 30 characters and the second has 21, and both have a
    // 6-character tail. This gives the difference of 9 checked after the first acknowledgement.
    const QStringList codes = {QStringLiteral("0104601234567893215ABCDEFGHIJK") + gs + QStringLiteral("93abcd"),
                               QStringLiteral("010460123456789321XYZ") + gs + QStringLiteral("93efgh")};
    QCOMPARE(drv.OpenSession(), 0);
    for (const QString &code : codes) {
        // Each code is checked and accepted, then sold in a one-item receipt, and its barcode is
        // sent before the receipt is closed. That makes one notification per receipt.
        drv.setItemStatus(1);
        drv.setTLVDataHex(QString());
        drv.setBarCode(code);
        QCOMPARE(drv.FNCheckItemBarcode(), 0);
        QCOMPARE(drv.FNAcceptMakringCode(), 0);
        drv.setCheckType(1);
        drv.setPrice(TCurrency::fromRaw(TCurrency::Scale));
        drv.setQuantity(1);
        drv.setTax1(1);
        QCOMPARE(drv.FNOperation(), 0);
        QCOMPARE(drv.FNSendItemBarcode(), 0);
        drv.setSumm1(TCurrency::fromRaw(TCurrency::Scale));
        drv.setTaxType(1);
        QCOMPARE(drv.FNCloseCheckEx(), 0);
    }
    QCOMPARE(drv.FNBeginReadNotifications(), 0);
    const int first = drv.NotificationNumber();
    const int firstSize = drv.NotificationSize();
    QByteArray data;
    // Blocks are read until firstSize bytes have arrived or a read fails. The size check then
    // fails a short read.
    while (data.size() < firstSize && drv.FNReadNotificationBlock() == 0)
        data += drv.DataBlock().toLatin1();
    QCOMPARE(data.size(), firstSize);
    QCOMPARE(drv.FNGetDocumentSize(), 0);
    QCOMPARE(drv.NotificationSize(), firstSize);

    // The first notification acknowledged: the second one is current.
    drv.setNotificationNumber(first);
    // The acknowledgement names the notification and a checksum over exactly the bytes read. After
    // it the second, shorter notification is current.
    drv.setCheckSum(EmuMarking::NotificationChecksum(data));
    QCOMPARE(drv.FNConfirmNotificationRead(), 0);
    QCOMPARE(drv.FNGetDocumentSize(), 0);
    QVERIFY(drv.NotificationSize() > 0);
    QCOMPARE(drv.NotificationSize(), firstSize - 9); // its code is 9 characters shorter

    // Everything acknowledged by the OFD: no current document.
    change([&](TEmuDevice &dev) { QVERIFY(EmuFNArchiveConfirm(dev, EmuFNSerial(dev), registrationReport + 100)); });
    QCOMPARE(drv.FNGetDocumentSize(), 0);
    QCOMPARE(drv.DocumentSize(), 0);

    // After switching to FFD version 3, NotificationSize is 0 even though the second notification
    // was never acknowledged.
    change([](TEmuDevice &dev) { EmuSetSettingValue(dev, QLatin1String(EmuSetting::FFDVersion), 3); });
    QCOMPARE(drv.FNGetDocumentSize(), 0);
    QCOMPARE(drv.NotificationSize(), 0);
}

// On the cash core the registration takes the data the wizard's cash-core
// branch writes: the FFD version through table 10 field 29, the extended
// work modes and reasons from table 13, the automat number from table 16.
void TestEmuFN::cashCoreRegistrationReadsItsTables()
{
    TTarvo &drv = *m_drv;
    // The model is switched to the cash core before any table writes. The writes to AltTableLayout
    // and FFDVersionToSet then shape how the registration reads its data.
    change([](TEmuDevice &dev) { EmuSetSettingValue(dev, QLatin1String(EmuSetting::Model), EmuCashCoreModelId); });
    QCOMPARE(writeCell(EmuTableNo::Service, EmuServiceField::AltTableLayout, 1), 0);
    QCOMPARE(writeCell(EmuTableNo::Service, EmuServiceField::FFDVersionToSet, 3), 0);
    QCOMPARE(writeCell(EmuAltTableNo::Core, EmuFnField::WorkModeEx, 0x01), 0);
    QCOMPARE(writeText(EmuAltTableNo::Automat, 1, QStringLiteral("A-17")), 0);
    QCOMPARE(writeText(EmuTableNo::FN, EmuFnField::User, QStringLiteral("ООО Ромашка")), 0);

    drv.setINN(kInn);
    drv.setKKTRegistrationNumber(rnmFor(kInn));
    drv.setTaxType(1);
    drv.setWorkMode(0x04); // automatic mode: the automat number goes in
    QCOMPARE(drv.FNBuildRegistrationReport(), 0);
    QCOMPARE(drv.FNGetFiscalizationResult(), 0);
    QCOMPARE(drv.WorkModeEx(), 0x01);
    drv.setRegistrationNumber(1);
    // Expected values worked from the writes above: 1036 holds the automat text "A-17", 1209 holds
    // the single byte 3 written to FFDVersionToSet, and 1207 holds the byte 1 written to
    // WorkModeEx.
    const QVector<QPair<int, QByteArray>> tags = {
        {1036, "A-17"}, {1209, QByteArray(1, char(3))}, {1207, QByteArray(1, char(1))}};
    for (const auto &tag : tags) {
        drv.setTagNumber(tag.first);
        QCOMPARE(drv.FNRequestRegistrationTLV(), 0);
        QCOMPARE(drv.TLVData().toLatin1().mid(4), tag.second);
    }

    // On the cash core the mask goes into the Core table, not the FN table that reregistration()
    // writes.
    QCOMPARE(writeCell(EmuAltTableNo::Core, EmuFnField::ReasonCodesEx, 0x80000004u), 0);
    drv.setRegistrationReasonCode(3);
    QCOMPARE(drv.FNBuildReregistrationReport(), 0);
    QCOMPARE(drv.FNGetFiscalizationResult(), 0);
    QCOMPARE(quint32(drv.RegistrationReasonCodeEx()), 0x80000004u);
}

void TestEmuFN::reportTagsFollowTheFFD_data()
{
    QTest::addColumn<int>("ffd");
    QTest::addColumn<quint32>("mask");       // the FN table's reasons mask
    QTest::addColumn<QByteArray>("reasons"); // 1205 of the change, empty: none
    QTest::newRow("1.05: the reason code alone") << 2 << 0u << QByteArray();
    QTest::newRow("1.1: the mask of the table") << 3 << 0x80000004u << LittleEndian(0x80000004u, 4);
    QTest::newRow("1.2: the reason code's bit") << 4 << 0u << LittleEndian(0x02, 4);
}

// The reasons of a change go into 1101 under FFD 1.05 and into 1205 alone
// later (the reason code's own bit when the table names none); FFD 1.2
// reports carry the extended work modes as 1290.
void TestEmuFN::reportTagsFollowTheFFD()
{
    // Each row sets the device's FFD, writes 0x90 as the extended work modes, registers, and then
    // changes with reason 2 and the row's mask.
    QFETCH(int, ffd);
    QFETCH(quint32, mask);
    QFETCH(QByteArray, reasons);
    change([ffd](TEmuDevice &dev) { EmuSetSettingValue(dev, QLatin1String(EmuSetting::FFDVersion), ffd); });
    QCOMPARE(writeCell(EmuTableNo::FN, EmuFnField::WorkModeEx, 0x90), 0);
    QCOMPARE(registration(), 0);
    QCOMPARE(reregistration(2, mask), 0);
    // Tag 1290 is present only from version 4, as 0x90 in four little-endian bytes. It must appear
    // the same way in both registrations.
    const QByteArray extended = ffd >= 4 ? LittleEndian(0x90, 4) : QByteArray();
    for (int number : {1, 2})
        QCOMPARE(registrationTag(number, 1290), extended);
    // Tag 1101 exists only at version 2, as one byte holding the reason code 2.
    QCOMPARE(registrationTag(2, 1101), ffd == 2 ? QByteArray(1, 2) : QByteArray());
    // At version 3 tag 1205 holds the table's mask unchanged. At version 4, with a mask of 0,
    // reason 2 gives 0x02.
    QCOMPARE(registrationTag(2, 1205), reasons);
    QCOMPARE(m_drv->FNGetFiscalizationResult(), 0);
    QCOMPARE(m_drv->RegistrationReasonCode(), 2);
}

void TestEmuFN::changeKeepsTheOwner_data()
{
    QTest::addColumn<bool>("newFN");
    QTest::addColumn<QString>("inn");
    QTest::addColumn<QString>("ordinal"); // of the registration number
    QTest::addColumn<int>("reason");
    QTest::addColumn<int>("code");
    // Ordinal "42" rebuilds the registration's own number, and "43" gives a valid but different
    // number.
    QTest::newRow("same owner") << false << kInn << "42" << 3 << 0;
    QTest::newRow("another INN") << false << kOtherInn << "42" << 3 << int(EmuCode::FnRequisiteMismatch);
    QTest::newRow("another registration number") << false << kInn << "43" << 4 << int(EmuCode::FnRequisiteMismatch);
    QTest::newRow("another INN claiming an FN replacement")
        << false << kOtherInn << "42" << 1 << int(EmuCode::FnRequisiteMismatch);
    QTest::newRow("another INN with a new FN") << true << kOtherInn << "43" << 1 << 0;
}

// Without a new FN a change keeps the INN and the registration number of
// the registration (19h); a new FN takes another owner's.
void TestEmuFN::changeKeepsTheOwner()
{
    QFETCH(bool, newFN);
    QFETCH(QString, inn);
    QFETCH(QString, ordinal);
    QFETCH(int, reason);
    QFETCH(int, code);
    TTarvo &drv = *m_drv;
    QCOMPARE(registration(), 0);
    if (newFN)
        change([](TEmuDevice &dev) { QVERIFY(EmuFNReplace(dev, QStringLiteral("9999078900054321"))); });
    drv.setRegistrationReasonCode(reason);
    drv.setINN(inn);
    // The number is built from the row's ordinal and INN with this device's serial, so it is valid
    // by itself. Any refusal therefore comes only from the mismatch with the registration.
    drv.setKKTRegistrationNumber(EmuFNRegistrationNumber(ordinal, inn, deviceSerial()));
    drv.setTaxType(1);
    QCOMPARE(drv.FNBuildReregistrationReport(), code);
    QCOMPARE(drv.FNGetFiscalizationResult(), 0);
    // After a refusal the current registration still reports kInn. After a success it reports the
    // row's INN.
    QCOMPARE(drv.INN(), code == 0 ? inn : kInn);
}

void TestEmuFN::osuSupportIsTheFNs_data()
{
    QTest::addColumn<int>("deviceFfd");
    QTest::addColumn<QVariant>("fnFfd"); // fn.ffdVersion, invalid: never written
    QTest::addColumn<int>("status");
    QTest::newRow("FN of 1.2 on a device of 1.05") << 2 << QVariant() << 0;
    QTest::newRow("FN of 1.2 on a device of 1.2") << 4 << QVariant(4) << 0;
    QTest::newRow("FN of 1.1 on a device of 1.2") << 4 << QVariant(3) << 255;
}

// Whether OSU modes can be registered is the FN's matter: an FN of FFD 1.2
// has the function whatever the device works with, so a device of FFD 1.05
// may re-register to 1.2 with them.
void TestEmuFN::osuSupportIsTheFNs()
{
    QFETCH(int, deviceFfd);
    QFETCH(QVariant, fnFfd);
    QFETCH(int, status);
    // The device's FFD is always set. The FN's own version is written only when the row gives one,
    // so the first row leaves fn.ffdVersion unset.
    change([&](TEmuDevice &dev) {
        EmuSetSettingValue(dev, QLatin1String(EmuSetting::FFDVersion), deviceFfd);
        if (fnFfd.isValid())
            dev.setValue(QLatin1String(EmuFNKey::FfdVersion), fnFfd);
    });
    QCOMPARE(m_drv->FNGetOSUSupportStatus(), 0);
    // The status depends on the FN's version: the rows where the FN's version is unset or 4 give
    // 0, and the row with 3 gives 255, whatever the device's version is.
    QCOMPARE(m_drv->FNOSUSupportStatus(), status);
}

QTEST_MAIN(TestEmuFN)
#include "tst_emu_fn.moc"
