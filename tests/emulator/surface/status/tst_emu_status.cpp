// The virtual cash register's identity, models, model parameters and status
// answers, read through the driver classes the programs use.
#include "VirtualDeviceSupport.h"

#include "driver/TarvoError.h"
#include "driver/untDriver.h"
#include "emulator/device/EmuModels.h"
#include "emulator/device/EmuSettings.h"
#include "emulator/surface/status/EmuStatus.h"

#include <QtTest>

#include <functional>

namespace {

// Model parameters the test bench's facade reads, with their kind.
struct TFacadeParam
{
    // Model parameter number; it is passed both to setModelParamNumber and to ReadIntParam.
    int number;
    // True when the driver must return the parameter as a Bool QVariant. False when it must not be
    // Bool, and ReadIntParam must then read it without throwing EDriverError.
    bool flag;
};

// Numbers ascend and some are skipped. everyModelAnswersTheFacadeParams requires every model in
// EmuModels() to answer every entry, so a model that lacks one of these parameters fails that
// test.
const TFacadeParam kFacadeParams[] = {
    {1, true},   {2, true},   {3, true},   {4, true},   {5, true},   {6, true},   {7, true},   {8, true},   {9, true},
    {10, true},  {11, true},  {12, false}, {13, true},  {14, true},  {15, true},  {16, true},  {17, true},  {18, true},
    {19, true},  {20, true},  {21, true},  {22, true},  {23, true},  {24, false}, {25, false}, {26, true},  {27, false},
    {28, true},  {29, false}, {30, false}, {31, false}, {32, false}, {34, true},  {35, true},  {36, false}, {37, false},
    {38, false}, {39, false}, {40, true},  {41, true},  {42, true},  {44, true},  {45, true},  {46, true},  {47, true},
    {48, true},  {49, true},  {50, true},  {51, true},  {52, true},  {53, false}, {54, true},  {55, false}, {57, true},
    {71, true},  {72, false}, {73, false}, {75, false},
};

} // namespace

// Every slot runs on a device memory that init has just restarted. State written by one test
// therefore never reaches the next, and each test sets up what it needs through change and
// setModel.
class TestEmuStatus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before all slots. Test mode points QStandardPaths at test-only locations, so
    // settings written during the run stay out of the user's own folders.
    void initTestCase();
    void init();

    // Walks every model against kFacadeParams. It checks the value's type and that the model id
    // survives the reads.
    void everyModelAnswersTheFacadeParams();
    void modelParamValues_data();
    void modelParamValues();
    void unknownParamClearsTheOutputs();
    void readModelParamWalksTheList();
    void fontMetricsMatchTheLineWidthParams();

    void deviceMetricsFollowTheModelSetting();
    void ecrMode_data();
    void ecrMode();
    void longStatusIdentityAndCounters();
    void fiscalMemoryLinesOnlyOnFMModels();
    void flagsFollowPrinterState();
    void shortStatusReportsOpenReceipt();
    void statusExchangeBytes();
    void cashCoreFlags_data();
    void cashCoreFlags();
    void sensorReadings_data();
    void sensorReadings();
    void errorDescriptions_data();
    void errorDescriptions();
    void everyDeviceCodeIsDescribed();

private:
    // Changes the device's memory the way a command does: under the device
    // lock, inside a command frame.
    void change(const std::function<void(TEmuDevice &)> &edit);
    // Like change, this uses QCOMPARE inside a helper. A failure is recorded but only returns from
    // the helper, so the calling slot goes on with the model it asked for possibly unset.
    void setModel(int id);

    // Owns the emulated device and the driver that talks to it. Start hands back the driver, and
    // Change and SetModel edit the device underneath it.
    TVirtualDevice<TDriver> m_virtual;
    // Null until init runs. It then points at the driver of the freshly started device and stays
    // valid for that one test.
    TDriver *m_drv = nullptr;
};

void TestEmuStatus::initTestCase()
{
    // Every other slot depends on the fixture, so an invalid one stops the whole run here.
    QVERIFY(m_virtual.IsValid());
    QStandardPaths::setTestModeEnabled(true);
}

void TestEmuStatus::init()
{
    m_drv = &m_virtual.Start(); // a fresh device memory for every test
}

// A non-zero return from Change marks the test failed. Because QCOMPARE only returns from this
// helper, callers keep running after such a failure.
void TestEmuStatus::change(const std::function<void(TEmuDevice &)> &edit) { QCOMPARE(m_virtual.Change(edit), 0); }

void TestEmuStatus::setModel(int id) { QCOMPARE(m_virtual.SetModel(id), 0); }

// The facade compares flags with True, so a number that merely converts to true is not enough; the
// QVariant must carry the Bool type itself.
void TestEmuStatus::everyModelAnswersTheFacadeParams()
{
    // A flag must come back as a Boolean (the facade compares with True) and
    // a number as something that reads as an integer.
    for (const TEmuModel &model : EmuModels()) {
        // Switching models keeps the same device memory. Only the model's parameter list and
        // metrics change.
        setModel(model.id);
        for (const TFacadeParam &p : kFacadeParams) {
            // Tag printed on failure as "model/parameter", for example "6/12" for model 6,
            // parameter 12.
            const QByteArray where = QByteArray::number(model.id) + "/" + QByteArray::number(p.number);
            m_drv->setModelParamNumber(p.number);
            // Every listed number must read with code 0 and have a non-empty description on every
            // model.
            QVERIFY2(m_drv->ReadModelParamValue() == 0, where);
            QVERIFY2(!m_drv->ModelParamDescription().isEmpty(), where);
            // The type is taken from the QVariant's meta type id, not from its value. An int 1
            // returned for a flag therefore fails, and so does a Bool returned for a numeric
            // parameter.
            const bool isBool = m_drv->ModelParamValue().metaType().id() == QMetaType::Bool;
            QVERIFY2(isBool == p.flag, where);
            // Numeric parameters must also be readable through ReadIntParam. Its result is
            // discarded; only the absence of EDriverError is checked.
            if (!p.flag) {
                try {
                    m_drv->ReadIntParam(p.number);
                } catch (const EDriverError &) {
                    // QFAIL inside the catch ends this test at the first parameter that throws and
                    // names it by its tag.
                    QFAIL(where.constData());
                }
            }
        }
        // Reading parameters must not move the driver to another model; GetModelID still reports
        // the one set for this iteration.
        QCOMPARE(m_drv->GetModelID(), model.id);
    }
}

// Each row names a model id, a parameter number and the exact QVariant expected, type included.
void TestEmuStatus::modelParamValues_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("number");
    QTest::addColumn<QVariant>("value");

    QTest::newRow("default: FN table") << 252 << 72 << QVariant(18);
    QTest::newRow("default: OFD table") << 252 << 73 << QVariant(19);
    QTest::newRow("default: automat table") << 252 << 75 << QVariant(24);
    QTest::newRow("default: has FN") << 252 << 71 << QVariant(true);
    QTest::newRow("default: no cash core") << 252 << 28 << QVariant(false);
    QTest::newRow("default: cutter") << 252 << 35 << QVariant(true);
    QTest::newRow("default: INN digits") << 252 << 29 << QVariant(12);
    QTest::newRow("default: RNM digits") << 252 << 30 << QVariant(16);
    QTest::newRow("default: storno") << 252 << 31 << QVariant(1);
    QTest::newRow("type 2: no cutter") << 19 << 35 << QVariant(false);
    QTest::newRow("type 2: FN table") << 19 << 72 << QVariant(18);
    // The same parameter 31 reads 1 on model 252 and 3 on model 254, so the value depends on the
    // model and not only on the number.
    QTest::newRow("254: correction") << 254 << 31 << QVariant(3);
    // These three rows expect 6 to have no FN table and no OFD table (0). Model 252 gives 18 and
    // 19 for the same numbers.
    QTest::newRow("FM model: no FN") << 6 << 71 << QVariant(false);
    QTest::newRow("FM model: no FN table") << 6 << 72 << QVariant(0);
    QTest::newRow("FM model: no OFD table") << 6 << 73 << QVariant(0);
    QTest::newRow("FM model: EKLZ sensor") << 6 << 10 << QVariant(true);
    QTest::newRow("FM model: tax password lock") << 6 << 40 << QVariant(true);
    QTest::newRow("SKNO model: SKNO") << 7 << 57 << QVariant(true);
    // The cash-core model shares the FN table number with 252 (18) but reports 16 where 252
    // reports 24 for parameter 75.
    QTest::newRow("cash core: cash core") << EmuCashCoreModelId << 28 << QVariant(true);
    QTest::newRow("cash core: FN table") << EmuCashCoreModelId << 72 << QVariant(18);
    QTest::newRow("cash core: automat table") << EmuCashCoreModelId << 75 << QVariant(16);
}

// The meta type is compared before the value. That makes the type part of the expectation, so
// QVariant(18) and a Bool, or QVariant(true) and an int, count as different.
void TestEmuStatus::modelParamValues()
{
    QFETCH(int, model);
    QFETCH(int, number);
    QFETCH(QVariant, value);
    setModel(model);
    m_drv->setModelParamNumber(number);
    QCOMPARE(m_drv->ReadModelParamValue(), 0);
    QCOMPARE(m_drv->ModelParamValue().metaType(), value.metaType());
    QCOMPARE(m_drv->ModelParamValue(), value);
}

// A successful read comes first so the outputs hold a value. The unknown number 999 must then both
// fail with 33h and leave the value invalid and the description empty.
void TestEmuStatus::unknownParamClearsTheOutputs()
{
    // A caller that ignores the code (the wizard's cash-core test) must not
    // see the value of the previous read.
    m_drv->setModelParamNumber(71);
    QCOMPARE(m_drv->ReadModelParamValue(), 0);
    QCOMPARE(m_drv->ModelParamValue(), QVariant(true));
    m_drv->setModelParamNumber(999);
    // 33h comes back both as the return value and as ResultCode, and it carries a description of
    // its own.
    QCOMPARE(m_drv->ReadModelParamValue(), 0x33);
    QCOMPARE(m_drv->ResultCode(), 0x33);
    QVERIFY(!m_drv->ResultCodeDescription().isEmpty());
    QVERIFY(!m_drv->ModelParamValue().isValid());
    QVERIFY(m_drv->ModelParamDescription().isEmpty());
    // ReadIntParam reports an unknown number by throwing EAbort, not EDriverError.
    QVERIFY_THROWS_EXCEPTION(EAbort, m_drv->ReadIntParam(999));
}

// Walks the model's list by index after a GetDeviceMetrics call. The count must equal the model's
// params list size.
void TestEmuStatus::readModelParamWalksTheList()
{
    setModel(6);
    QCOMPARE(m_drv->GetDeviceMetrics(), 0);
    const int count = m_drv->ModelParamCount();
    QCOMPARE(count, int(EmuModelById(6).params.size()));
    int previous = 0;
    for (int index = 0; index < count; ++index) {
        m_drv->setModelParamIndex(index);
        QCOMPARE(m_drv->ReadModelParam(), 0);
        // previous starts at 0, so every number must be positive and strictly greater than the one
        // before it; a repeat fails.
        QVERIFY2(m_drv->ModelParamNumber() > previous, "numbers ascend without repeats");
        previous = m_drv->ModelParamNumber();
        QVERIFY(!m_drv->ModelParamDescription().isEmpty());
        QVERIFY(m_drv->ModelParamValue().isValid());
    }
    // On model 6 the last listed number is 75, the highest number in kFacadeParams.
    QCOMPARE(previous, 75);
    // Both ends of the index range are checked. count, one past the last index, and -1 both give
    // 33h, and the first of them also leaves the value invalid.
    m_drv->setModelParamIndex(count);
    QCOMPARE(m_drv->ReadModelParam(), 0x33);
    QVERIFY(!m_drv->ModelParamValue().isValid());
    m_drv->setModelParamIndex(-1);
    QCOMPARE(m_drv->ReadModelParam(), 0x33);
}

// Fonts are numbered from 1, so 0 and count+1 give null. The line-width parameters are integer
// divisions of a font's print width. For example, a print width of 576 and a character width of 12
// give 48 characters, and 576 / 8 gives a maximum line width of 72.
void TestEmuStatus::fontMetricsMatchTheLineWidthParams()
{
    for (const TEmuModel &model : EmuModels()) {
        const QByteArray where = QByteArray::number(model.id);
        // At least two fonts are required because Font1Width and Font2Width are checked against
        // fonts 1 and 2.
        QVERIFY2(EmuModelFontCount(model) >= 2, where);
        const TEmuFont *f1 = EmuModelFont(model, 1);
        const TEmuFont *f2 = EmuModelFont(model, 2);
        QVERIFY(f1 && f2);
        QVERIFY(!EmuModelFont(model, 0));
        QVERIFY(!EmuModelFont(model, EmuModelFontCount(model) + 1));
        QVERIFY2(EmuModelInt(model, EmuModelParamNo::Font1Width) == f1->printWidth / f1->charWidth, where);
        QVERIFY2(EmuModelInt(model, EmuModelParamNo::Font2Width) == f2->printWidth / f2->charWidth, where);
        QVERIFY2(EmuModelInt(model, EmuModelParamNo::MaxLineWidth) == f1->printWidth / 8, where);
    }
}

// With no model set, the driver reports the default model: index 1, not type 2, FS table 18.
// CorrectTableNumber(19) returns 19 unchanged.
void TestEmuStatus::deviceMetricsFollowTheModelSetting()
{
    QCOMPARE(m_drv->GetDeviceMetrics(), 0);
    QCOMPARE(m_drv->UModel(), EmuDefaultModelId);
    QCOMPARE(m_drv->ModelIndex(), 1);
    QVERIFY(!m_drv->IsModelType2());
    QCOMPARE(m_drv->FSTableNumber(), 18);
    QCOMPARE(m_drv->CorrectTableNumber(19), 19);

    // Model 19 is the one that reports IsModelType2, matching the "type 2" rows of
    // modelParamValues.
    setModel(19);
    QCOMPARE(m_drv->GetDeviceMetrics(), 0);
    QCOMPARE(m_drv->UModel(), 19);
    QCOMPARE(m_drv->UDescription(), QString::fromUtf8(EmuModelById(19).name));
    QCOMPARE(m_drv->ModelParamCount(), int(EmuModelById(19).params.size()));
    QCOMPARE(m_drv->UCodePageText(), QStringLiteral("Русский"));
    QVERIFY(m_drv->IsModelType2());

    // A setting naming no known model leaves the device on the default one.
    setModel(999);
    // Both UModel from the metrics and GetModelID must fall back to EmuDefaultModelId for the
    // unknown id 999.
    QCOMPARE(m_drv->GetDeviceMetrics(), 0);
    QCOMPARE(m_drv->UModel(), EmuDefaultModelId);
    QCOMPARE(m_drv->GetModelID(), EmuDefaultModelId);
}

// Each row writes raw device keys, may set how long ago the shift opened, and gives the mode, mode
// status, description and advanced mode the long status must report.
void TestEmuStatus::ecrMode_data()
{
    QTest::addColumn<QVariantMap>("state");
    QTest::addColumn<int>("openedHoursAgo"); // -1: shift.openedAt not written
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("modeStatus");
    QTest::addColumn<QString>("description");
    QTest::addColumn<int>("advancedMode");

    const QString open = QLatin1String(EmuKey::ShiftOpen);
    // An empty memory is a closed shift, mode 4.
    QTest::newRow("new device") << QVariantMap{} << -1 << 4 << 0 << "Закрытая смена" << 0;
    // 0 and 23 hours give mode 2 and 25 hours gives mode 3, so the 24-hour boundary lies between
    // 23 and 25.
    QTest::newRow("shift just opened") << QVariantMap{{open, true}} << 0 << 2 << 0
                                       << "Открытая смена, 24 часа не кончились" << 0;
    QTest::newRow("shift 23 hours") << QVariantMap{{open, true}} << 23 << 2 << 0
                                    << "Открытая смена, 24 часа не кончились" << 0;
    QTest::newRow("shift 25 hours") << QVariantMap{{open, true}} << 25 << 3 << 0 << "Открытая смена, 24 часа кончились"
                                    << 0;
    // The shift's age is measured on the device clock, not the computer's.
    QTest::newRow("25 hours, clock 2 hours behind")
        << QVariantMap{{open, true}, {QLatin1String(EmuKey::ClockOffset), -2 * 3600}} << 25 << 2 << 0
        << "Открытая смена, 24 часа не кончились" << 0;
    // A closed shift ignores its opening time: it stays mode 4 even when it opened 30 hours ago.
    QTest::newRow("closed shift opened long ago")
        << QVariantMap{{open, false}} << 30 << 4 << 0 << "Закрытая смена" << 0;
    // An open receipt puts the device in mode 8, and the receipt type, 2 here, comes back as the
    // mode status.
    QTest::newRow("return receipt open") << QVariantMap{{open, true},
                                                        {QLatin1String(EmuKey::ReceiptOpen), true},
                                                        {QLatin1String(EmuKey::ReceiptType), 2}}
                                         << 1 << 8 << 2 << "Открытый документ: возврат продажи" << 0;
    // A pending date confirmation gives mode 6 even without an open shift.
    QTest::newRow("date to confirm") << QVariantMap{{QLatin1String(EmuKey::DateConfirmPending), true}} << -1 << 6 << 0
                                     << "Ожидание подтверждения ввода даты" << 0;
    // Missing paper leaves the mode at 4 but sets the advanced mode to 1.
    QTest::newRow("no paper") << QVariantMap{{QLatin1String(EmuKey::ReceiptPaper), false}} << -1 << 4 << 0
                              << "Закрытая смена" << 1;
    // The stored printer advanced mode, 5, is reported unchanged as ECRAdvancedMode.
    QTest::newRow("printing") << QVariantMap{{QLatin1String(EmuKey::PrinterAdvancedMode), 5}} << -1 << 4 << 0
                              << "Закрытая смена" << 5;
}

void TestEmuStatus::ecrMode()
{
    QFETCH(QVariantMap, state);
    QFETCH(int, openedHoursAgo);
    QFETCH(int, mode);
    QFETCH(int, modeStatus);
    QFETCH(QString, description);
    QFETCH(int, advancedMode);

    // All keys go in one change so the status sees them together. Keys and values are written as
    // given, without checks.
    change([&](TEmuDevice &dev) {
        for (auto it = state.cbegin(); it != state.cend(); ++it)
            dev.setValue(it.key(), it.value());
        // The opening time is computer time minus the given hours, while the device measures age
        // on its own clock. With ClockOffset at -2 hours, 25 hours ago reads as 25 - 2 = 23 hours,
        // so the mode is 2, not 3.
        if (openedHoursAgo >= 0)
            dev.setValue(EmuKey::ShiftOpenedAt, QDateTime::currentDateTime().addSecs(-3600 * openedHoursAgo));
    });
    // The long status comes first; the short one is compared against the same row afterwards.
    QCOMPARE(m_drv->GetECRStatus(), 0);
    QCOMPARE(m_drv->ECRMode(), mode);
    QCOMPARE(m_drv->ECRModeStatus(), modeStatus);
    QCOMPARE(m_drv->ECRModeDescription(), description);
    QCOMPARE(m_drv->ECRAdvancedMode(), advancedMode);
    // Every advanced mode, including 0, must have some description.
    QVERIFY(!m_drv->ECRAdvancedModeDescription().isEmpty());

    // The short request reports the same mode.
    QCOMPARE(m_drv->GetShortECRStatus(), 0);
    // Only mode and advanced mode are compared again; the short status is not checked for mode
    // status or description.
    QCOMPARE(m_drv->ECRMode(), mode);
    QCOMPARE(m_drv->ECRAdvancedMode(), advancedMode);
}

// Writes identity and counters into one change, then checks that the long status reports them and
// that the date follows the clock offset.
void TestEmuStatus::longStatusIdentityAndCounters()
{
    const QString serial = QStringLiteral("0012345678901234");
    change([&](TEmuDevice &dev) {
        EmuSetSettingValue(dev, QLatin1String(EmuSetting::SerialNumber), serial);
        dev.setValue(EmuKey::ClockOffset, qint64(10) * 24 * 3600);
        dev.setValue(EmuKey::ShiftOpen, true);
        // The opening time is taken from the device clock, which runs ten days ahead. Computer
        // time would make the shift ten days old on the device.
        dev.setValue(EmuKey::ShiftOpenedAt, EmuDeviceNow(dev));
        dev.setValue(EmuKey::ShiftNumber, 5);
        dev.setValue(EmuKey::RegistrationCount, 2);
        dev.setValue(EmuKey::INN, QStringLiteral("7701234567"));
    });
    QCOMPARE(m_drv->GetECRStatus(), 0);
    QCOMPARE(m_drv->ECRSoftVersion(), QStringLiteral("C.4"));
    QVERIFY(m_drv->ECRBuild() > 0);
    // The same lower date bound is checked for every model at the end of this test.
    QVERIFY(m_drv->ECRSoftDate() >= QDate(2018, 10, 24));
    QCOMPARE(m_drv->SerialNumber(), serial);
    QCOMPARE(m_drv->INN(), QStringLiteral("7701234567"));
    // With shift 5 still open, SessionNumber is 4; after the shift closes it reads 5.
    QCOMPARE(m_drv->SessionNumber(), 4); // the last closed shift
    QCOMPARE(m_drv->RegistrationNumber(), 2);
    // Free registrations are the model's maximum minus the 2 already stored.
    QCOMPARE(m_drv->FreeRegistration(), EmuModelById(EmuDefaultModelId).maxRegistrations - 2);
    QCOMPARE(m_drv->PortNumber(), 1);
    QCOMPARE(m_drv->LogicalNumber(), 1);
    // The device clock runs ten days ahead of the computer's.
    const QDateTime device(m_drv->Date(), m_drv->Time());
    const qint64 ahead = QDateTime::currentDateTime().secsTo(device);
    // A 60-second margin allows for time passing between writing the offset and reading the clock.
    QVERIFY2(qAbs(ahead - qint64(10) * 24 * 3600) < 60, QByteArray::number(ahead));

    // A separate serial number request must give the same serial as the long status.
    QCOMPARE(m_drv->ReadSerialNumber(), 0);
    QCOMPARE(m_drv->SerialNumber(), serial);

    change([](TEmuDevice &dev) { dev.setValue(EmuKey::ShiftOpen, false); });
    QCOMPARE(m_drv->GetECRStatus(), 0);
    QCOMPARE(m_drv->SessionNumber(), 5);

    // Every model's firmware is new enough for the wizard.
    for (const TEmuModel &model : EmuModels()) {
        // Every model is visited, so adding a model with an older firmware date fails here.
        setModel(model.id);
        QCOMPARE(m_drv->GetECRStatus(), 0);
        QVERIFY2(m_drv->ECRSoftDate() >= QDate(2018, 10, 24), model.name);
    }
}

// The shift is written before the model changes. The FM model still sees shift 100, so a model
// switch keeps the memory.
void TestEmuStatus::fiscalMemoryLinesOnlyOnFMModels()
{
    change([](TEmuDevice &dev) {
        dev.setValue(EmuKey::ShiftOpen, true);
        dev.setValue(EmuKey::ShiftNumber, 100);
    });
    setModel(6);
    QCOMPARE(m_drv->GetECRStatus(), 0);
    QVERIFY(m_drv->FM1IsPresent());
    QVERIFY(m_drv->IsFMSessionOpen());
    QVERIFY(!m_drv->FMSoftVersion().isEmpty());
    QVERIFY(m_drv->FMSoftDate().isValid());
    // Free FM records are the model's fmRecords minus the 100 shifts stored, for example 2100 -
    // 100 = 2000 if fmRecords were 2100.
    QCOMPARE(m_drv->FreeRecordInFM(), EmuModelById(6).fmRecords - 100);
    QVERIFY(m_drv->EKLZIsPresent());
    // Only bits 0x41 are required; other bits of FMFlags are left unchecked.
    QCOMPARE(m_drv->FMFlags() & 0x41, 0x41);

    // On the default model every FM field reads empty or zero even with the same open shift 100.
    setModel(EmuDefaultModelId);
    QCOMPARE(m_drv->GetECRStatus(), 0);
    QVERIFY(!m_drv->FM1IsPresent());
    QVERIFY(!m_drv->IsFMSessionOpen());
    QVERIFY(!m_drv->EKLZIsPresent());
    QCOMPARE(m_drv->FMFlags(), 0);
    QCOMPARE(m_drv->FreeRecordInFM(), 0);
}

// A fresh device has paper, the lid closed and bit 1 of ECRFlags set. Paper, cover and drawer are
// then changed together.
void TestEmuStatus::flagsFollowPrinterState()
{
    QCOMPARE(m_drv->GetECRStatus(), 0);
    QVERIFY(m_drv->ReceiptRibbonIsPresent());
    QVERIFY(!m_drv->LidPositionSensor());
    QVERIFY(m_drv->PointPosition());
    QCOMPARE(m_drv->ECRFlags() & (1 << 1), 1 << 1);

    change([](TEmuDevice &dev) {
        dev.setValue(EmuKey::ReceiptPaper, false);
        dev.setValue(EmuKey::CoverOpen, true);
        dev.setValue(EmuKey::DrawerOpen, true);
    });
    // The short status refreshes the same flag properties as the long one.
    QCOMPARE(m_drv->GetShortECRStatus(), 0);
    QVERIFY(!m_drv->ReceiptRibbonIsPresent());
    QVERIFY(!m_drv->ReceiptRibbonOpticalSensor());
    QVERIFY(m_drv->LidPositionSensor());
    QVERIFY(m_drv->IsDrawerOpen());
    QCOMPARE(m_drv->ECRFlags() & (1 << 1), 0);
    // Opening the cover and the drawer sets bits 10 and 11 together, while removing the paper
    // clears bit 1.
    QCOMPARE(m_drv->ECRFlags() & (1 << 10 | 1 << 11), 1 << 10 | 1 << 11);
}

// Uses model 254 and fills the receipt and key-update fields that the short status reports.
void TestEmuStatus::shortStatusReportsOpenReceipt()
{
    setModel(254);
    change([](TEmuDevice &dev) {
        dev.setValue(EmuKey::ShiftOpen, true);
        dev.setValue(EmuKey::ReceiptOpen, true);
        dev.setValue(EmuKey::ReceiptOperations, 3);
        dev.setValue(EmuKey::UpdateKeysResult, 0);
        dev.setValue(EmuKey::UpdateKeysStatus, 6);
    });
    QCOMPARE(m_drv->GetShortECRStatus(), 0);
    // With a receipt open on an open shift, mode is 8 and the previous mode is 2.
    QCOMPARE(m_drv->ECRMode(), 8);
    QCOMPARE(m_drv->PreviousECRMode(), 2);
    QCOMPARE(m_drv->QuantityOfOperations(), 3);
    QCOMPARE(m_drv->UpdateKeysResultCode(), 0);
    QCOMPARE(m_drv->UpdateKeysStatus(), 6);
    // The voltages have non-zero defaults without any setting written.
    QVERIFY(m_drv->BatteryVoltage() > 0);
    QVERIFY(m_drv->PowerSourceVoltage() > 0);

    // Only the receipt is closed; the shift stays open.
    change([](TEmuDevice &dev) { dev.setValue(EmuKey::ReceiptOpen, false); });
    QCOMPARE(m_drv->GetShortECRStatus(), 0);
    QCOMPARE(m_drv->QuantityOfOperations(), 0);
    // After the receipt closes the operation count drops to 0, and the previous mode reads 4
    // although the shift is still open.
    QCOMPARE(m_drv->PreviousECRMode(), 4);
}

// ECRInput holds the last command frame and ECROutput the answer, both as space-separated hex. An
// answer starts with the command byte followed by the result code.
void TestEmuStatus::statusExchangeBytes()
{
    QCOMPARE(m_drv->GetECRStatus(), 0);
    QCOMPARE(m_drv->ECRInput(), QStringLiteral("11 1E 00 00 00"));
    QVERIFY(m_drv->ECROutput().startsWith(QStringLiteral("11 00 1E 43 34")));
    // The operator number, 30, is the third byte of the answer, 1Eh.
    QCOMPARE(m_drv->OperatorNumber(), 30);

    QCOMPARE(m_drv->GetDeviceMetrics(), 0);
    QCOMPARE(m_drv->ECRInput(), QStringLiteral("FC"));
    QVERIFY(m_drv->ECROutput().startsWith(QStringLiteral("FC 00")));

    // A failing status request still shows a frame with its code.
    change([](TEmuDevice &dev) { dev.setFault(QStringLiteral("GetShortECRStatus"), 0x50, false); });
    // The code set with setFault is returned by the next call only; the call after it succeeds.
    QCOMPARE(m_drv->GetShortECRStatus(), 0x50);
    // A failing answer is just the command byte and the code, with no data after it.
    QCOMPARE(m_drv->ECROutput(), QStringLiteral("10 50"));
    QCOMPARE(m_drv->GetShortECRStatus(), 0);
}

// Each row sets a model, the FMFlagsEx setting and some state keys, then gives the FMFlagsEx value
// expected and whether the model has a cash core.
void TestEmuStatus::cashCoreFlags_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("setting"); // the device setting FMFlagsEx
    QTest::addColumn<QVariantMap>("state");
    QTest::addColumn<int>("flags"); // FMFlagsEx reported
    QTest::addColumn<bool>("capCashCore");

    const QString shiftOpen = QLatin1String(EmuKey::ShiftOpen);
    const QString blocked = QLatin1String(EmuKey::TaxPasswordBlocked);
    // A model without a cash core reports 0 whatever the setting and state.
    QTest::newRow("classic model reports none")
        << EmuDefaultModelId << 0x0D << QVariantMap{{shiftOpen, true}} << 0 << false;
    QTest::newRow("new cash core") << EmuCashCoreModelId << 0 << QVariantMap{} << 0 << true;
    QTest::newRow("ASPD mode") << EmuCashCoreModelId << 0x01 << QVariantMap{} << 0x01 << true;
    QTest::newRow("corrupted records") << EmuCashCoreModelId << 0x0C << QVariantMap{} << 0x0C << true;
    // Only the bits in 0Dh come through from the setting: FFh & 0Dh = 0Dh.
    QTest::newRow("state bits are not settable") << EmuCashCoreModelId << 0xFF << QVariantMap{} << 0x0D << true;
    // With the setting at 0, the whole value 12h comes from the open shift and the tax password
    // block.
    QTest::newRow("shift open, blocked") << EmuCashCoreModelId << 0 << QVariantMap{{shiftOpen, true}, {blocked, true}}
                                         << 0x12 << true;
}

// The cash-core block of the long status: the flag properties are bits of
// FMFlagsEx, part settable, part following the device's state.
void TestEmuStatus::cashCoreFlags()
{
    QFETCH(int, model);
    QFETCH(int, setting);
    QFETCH(QVariantMap, state);
    QFETCH(int, flags);
    QFETCH(bool, capCashCore);

    setModel(model);
    change([&](TEmuDevice &dev) {
        EmuSetSettingValue(dev, QLatin1String(EmuSetting::FMFlagsEx), setting);
        for (auto it = state.cbegin(); it != state.cend(); ++it)
            dev.setValue(it.key(), it.value());
        // The shift time is taken from the device clock for every row, so an open shift is always
        // a fresh one.
        dev.setValue(EmuKey::ShiftOpenedAt, EmuDeviceNow(dev));
    });
    // CapCashCore is checked here before any status request.
    QCOMPARE(m_drv->CapCashCore(), capCashCore);
    QCOMPARE(m_drv->GetECRStatus(), 0);
    QCOMPARE(m_drv->FMFlagsEx(), flags);
    // Three properties are single bits of FMFlagsEx: 01h, 04h and 08h.
    QCOMPARE(m_drv->IsASPDMode(), bool(flags & 0x01));
    QCOMPARE(m_drv->IsCorruptedFMRecords(), bool(flags & 0x04));
    QCOMPARE(m_drv->IsCorruptedFiscalizationInfo(), bool(flags & 0x08));
    // The tax password block is compared with the state key itself, not with a bit of the reported
    // flags.
    QCOMPARE(m_drv->IsBlockedByWrongTaxPassword(), state.value(QLatin1String(EmuKey::TaxPasswordBlocked)).toBool());
}

// swing is 0 for an exact reading. frameStep is the unit of the frame byte; a frameByte of -1
// means the reading is not in the frame.
void TestEmuStatus::sensorReadings_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("drift");
    QTest::addColumn<double>("swing");     // largest distance from the value
    QTest::addColumn<int>("frameByte");    // where the answer frame has it (-1: not there)
    QTest::addColumn<double>("frameStep"); // its unit there

    const QString battery = QLatin1String(EmuSetting::BatteryVoltage);
    const QString power = QLatin1String(EmuSetting::PowerSourceVoltage);
    const QString head = QLatin1String(EmuSetting::PrinterHeadTemperature);
    // With no drift the battery must read exactly 2.76 V, and byte 8 holds 2.76 / 0.02 = 138.
    QTest::newRow("battery, set") << battery << 2.76 << false << 0.0 << 8 << 0.02;
    // 12.0 V at 0.2 per step gives 60 in byte 9.
    QTest::newRow("power source, set") << power << 12.0 << false << 0.0 << 9 << 0.2;
    // The head temperature is checked only through its property; the frame is not searched for it.
    QTest::newRow("head temperature, set") << head << 55.0 << false << 0.0 << -1 << 0.0;
    // With drift on, a reading may stray from the setting by up to the swing, here 0.045 V.
    QTest::newRow("battery, wandering") << battery << 3.12 << true << 0.045 << 8 << 0.02;
    QTest::newRow("power source, wandering") << power << 24.3 << true << 0.35 << 9 << 0.2;
    QTest::newRow("head temperature, wandering") << head << 31.0 << true << 2.0 << -1 << 0.0;
}

// The short status reads each sensor from its setting: exactly with the
// drift off, close to it with the drift on; the answer frame carries the
// same voltage.
void TestEmuStatus::sensorReadings()
{
    QFETCH(QString, setting);
    QFETCH(double, value);
    QFETCH(bool, drift);
    QFETCH(double, swing);
    QFETCH(int, frameByte);
    QFETCH(double, frameStep);

    // The setting and the drift switch go in one change so they apply together.
    change([&](TEmuDevice &dev) {
        EmuSetSettingValue(dev, setting, value);
        EmuSetSettingValue(dev, QLatin1String(EmuSetting::SensorDrift), drift);
    });
    QCOMPARE(m_drv->GetShortECRStatus(), 0);
    // Picks the property by setting name; any setting other than the two voltages reads the head
    // temperature.
    const double reading = setting == QLatin1String(EmuSetting::BatteryVoltage)       ? m_drv->BatteryVoltage()
                           : setting == QLatin1String(EmuSetting::PowerSourceVoltage) ? m_drv->PowerSourceVoltage()
                                                                                      : m_drv->PrinterHeadTemperature();
    // The 1e-9 margin absorbs floating-point rounding, so a swing of 0 still means an exact match.
    QVERIFY2(qAbs(reading - value) <= swing + 1e-9, QByteArray::number(reading));
    if (frameByte >= 0) {
        // Splits the hex answer on spaces and takes the byte at frameByte; a position past the end
        // yields an empty string and so 0. The frame value must lie within half a step of the
        // reading, e.g. 138 × 0.02 = 2.76.
        const int raw = m_drv->ECROutput().split(QLatin1Char(' ')).value(frameByte).toInt(nullptr, 16);
        QVERIFY2(qAbs(raw * frameStep - reading) <= frameStep / 2 + 1e-9, qPrintable(m_drv->ECROutput()));
    }
}

// Codes and texts that must stay word for word.
void TestEmuStatus::errorDescriptions_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");

    // Texts the pages, tests and documentation rely on.
    QTest::newRow("none") << 0 << "Ошибок нет";
    QTest::newRow("FN state") << 0x02 << "ФН: другое состояние ФН";
    QTest::newRow("FN not answering") << 0x30 << "ФН: ФН не отвечает";
    QTest::newRow("bad parameters") << 0x33 << "Некорректные параметры в команде";
    QTest::newRow("not supported") << 0x37 << "Команда не поддерживается в данной реализации ККТ";
    QTest::newRow("printing") << 0x50 << "Идет печать результатов выполнения предыдущей команды";
    QTest::newRow("no paper") << 0x6B << "Нет чековой ленты";
    QTest::newRow("cutter") << 0x71 << "Ошибка отрезчика";
    QTest::newRow("confirm the date") << 0xC0 << "Контроль даты и времени (подтвердите дату и время)";
    // A code with no text reads as unknown, with the code in decimal, 255 here.
    QTest::newRow("past the list") << 0xFF << "Неизвестная ошибка (255)";
}

// ReadErrorDescription gives the device's text for every one-byte code,
// and an answer with a code carries the same text.
void TestEmuStatus::errorDescriptions()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    // The description is read for the code set here, whether or not any command has failed.
    m_drv->setErrorCode(code);
    QCOMPARE(m_drv->ReadErrorDescription(), 0);
    QCOMPARE(m_drv->ErrorDescription(), text);
    // Code 0 is not a failure, so only non-zero codes are also forced on a status request.
    if (code != 0) {
        // The fault applies to one call, so later tests start clean anyway.
        change([code](TEmuDevice &dev) { dev.setFault(QStringLiteral("GetShortECRStatus"), code, false); });
        QCOMPARE(m_drv->GetShortECRStatus(), code);
        QCOMPARE(m_drv->ResultCodeDescription(), text);
    }
    // 256 does not fit in one byte and is refused with 33h.
    m_drv->setErrorCode(256);
    QCOMPARE(m_drv->ReadErrorDescription(), 0x33);
}

// The device's list covers the FN's codes and the cash register's: no code
// up to CFh reads as unknown, and the FN's codes say they are the FN's.
void TestEmuStatus::everyDeviceCodeIsDescribed()
{
    // Every code from 01h to CFh must have a text of its own.
    for (int code = 0x01; code <= 0xCF; ++code) {
        const QString text = EmuErrorText(code);
        QVERIFY2(!text.startsWith(QStringLiteral("Неизвестная ошибка")), QByteArray::number(code, 16));
        // Codes up to 2Fh must carry the FN prefix; from 30h on any text is accepted.
        QVERIFY2(code > 0x2F || text.startsWith(QStringLiteral("ФН: ")), qPrintable(text));
    }
    // The listed negative codes must also have texts of their own.
    for (int code : {-1, -3, -20, -22, -45, -50})
        QVERIFY2(!EmuErrorText(code).startsWith(QStringLiteral("Неизвестная ошибка")), QByteArray::number(code));
}

// Builds the test executable's main, which runs the slots. The moc include is needed because
// Q_OBJECT is declared in this .cpp file.
QTEST_MAIN(TestEmuStatus)
#include "tst_emu_status.moc"
