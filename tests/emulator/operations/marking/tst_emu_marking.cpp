// The virtual cash register's marking codes: the local check by the code's
// form, the simulated online check, accepting and declining, recognition of
// a sent code, the held results and the notification of sale each receipt
// forms with them, the work status and the notifications read block by
// block and acknowledged, driven through the typed driver class.
#include "VirtualDeviceSupport.h"

#include "emulator/books/fn/EmuFN.h"
#include "emulator/books/fn/EmuFNArchive.h"
#include "emulator/device/EmuSettings.h"
#include "emulator/operations/marking/EmuMarking.h"
#include "emulator/operations/marking/EmuMarkingNotifications.h"
#include "emulator/surface/status/EmuStatus.h"

#include <QtTest>

#include <functional>

namespace {

const QString kGS = QString(QChar(0x1D));
const QString kGTIN = QStringLiteral("04601234567893");
const QString kSerial = QStringLiteral("21ABC1234567890");
const QString kSignature88 = QString(84, QLatin1Char('A')) + QStringLiteral("b+/=");
const QString kSignature44 = QString(43, QLatin1Char('Q')) + QStringLiteral("=");

QString gs1(const QString &tail) { return QStringLiteral("01") + kGTIN + kSerial + kGS + tail; }
const QString kCode88 = gs1(QStringLiteral("91EE10") + kGS + QStringLiteral("92") + kSignature88);
const QString kCode44 = gs1(QStringLiteral("91EE10") + kGS + QStringLiteral("92") + kSignature44);
const QString kShortCode = kGTIN + QStringLiteral("ABC1234AAAABBBB");
const QString kEAN13 = QStringLiteral("4601234567893");

// The settings of the simulated online check.
using TAnswer = int;

// What a check answers.
struct TCheckOut
{
    int localResult;
    int localError;
    int type2;
    int serverError;
    int serverStatus;
    QString tlv;
};

// The notifications as read block by block: number -> data.
using TNotifications = QMap<int, QByteArray>;

// A change of the device's memory before a command.
using TDeviceEdit = std::function<void(TEmuDevice &)>;

// How a receipt ends.
enum class TReceiptEnd { Close, Cancel, Restart };

// The values of every TLV of `tag` at the top level of a chain.
QList<QByteArray> tlvValues(const QByteArray &chain, int tag)
{
    QList<QByteArray> values;
    for (int pos = 0; pos + 4 <= chain.size();) {
        const int t = quint8(chain.at(pos)) | (quint8(chain.at(pos + 1)) << 8);
        const int length = quint8(chain.at(pos + 2)) | (quint8(chain.at(pos + 3)) << 8);
        if (t == tag)
            values << chain.mid(pos + 4, length);
        pos += 4 + length;
    }
    return values;
}

} // namespace

Q_DECLARE_METATYPE(TDeviceEdit)
Q_DECLARE_METATYPE(TReceiptEnd)

class TestEmuMarking : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void localCheckFollowsTheForm_data();
    void localCheckFollowsTheForm();
    void onlineAnswerAsSet_data();
    void onlineAnswerAsSet();
    void checkRefusals_data();
    void checkRefusals();
    void acceptDeclineAndWorkStatus();
    void sendRecognisesTheType_data();
    void sendRecognisesTheType();
    void sendReportsTheSavedResult();
    void notificationsReadAndAcknowledged();
    void readingGoesOnInAnotherProgram();
    void storageFillAndBlocking_data();
    void storageFillAndBlocking();
    void savedResultsAreLimited();
    void codeFormsAreOneValue_data();
    void codeFormsAreOneValue();
    void receiptFormsItsNotification_data();
    void receiptFormsItsNotification();
    void heldResultsGoWithEachReceipt();
    void anotherFNHasNoneOfTheMarking();

private:
    void change(const TDeviceEdit &edit) { QCOMPARE(m_virtual.Change(edit), 0); }
    void setAnswer(TAnswer answer);
    int check(const QString &code, int status = 1);
    // Checks and accepts a code (planned status 1).
    int accept(const QString &code);
    // An item of a receipt (opening it); the same with a code sent for it.
    int addItem();
    int sellItem(const QString &code);
    int closeReceipt();
    // Sells each code in a receipt of its own, each checked and accepted
    // first with the planned status and quantity given.
    void sellInReceipts(const QStringList &codes, int status = 1, const QString &quantity = QString());
    // The work status: MCCheckResultSavedCount, MCNotificationStatus,
    // MCRealizationCount and MessageCount in that order.
    QList<int> counters();
    // The body of a document of the archive.
    QByteArray documentTlv(int number);
    TCheckOut checkOut() const;
    // Reads every notification block by block until the FN has no more;
    // each block continues the one before.
    static void readAll(TTarvo &drv, TNotifications *out);
    // The planned quantity of measured goods, built as the marking page
    // builds it: measure unit and quantity through GetTagAsTLV.
    void quantityTlv(QString *tlv);

    TVirtualDevice<> m_virtual;
    TTarvo *m_drv = nullptr;
};

void TestEmuMarking::initTestCase()
{
    QVERIFY(m_virtual.IsValid());
    m_virtual.UseOwnHome();
}

void TestEmuMarking::init()
{
    m_drv = &m_virtual.Start();
    m_drv->setTimeout(10);
    // A registered FN with its shift open: marking codes are sold in fiscal
    // mode, and the receipts close under the registered tax system.
    QCOMPARE(RegisterVirtualFN(*m_drv), 0);
    QCOMPARE(m_drv->OpenSession(), 0);
}

void TestEmuMarking::cleanup()
{
    m_drv = nullptr;
    m_virtual.Close();
}

void TestEmuMarking::setAnswer(TAnswer answer)
{
    change([answer](TEmuDevice &dev) { EmuSetSettingValue(dev, QLatin1String(EmuSetting::KMServerAnswer), answer); });
}

int TestEmuMarking::check(const QString &code, int status)
{
    m_drv->setItemStatus(status);
    m_drv->setTLVDataHex(QString());
    m_drv->setMCCheckWithOSU(false);
    m_drv->setBarCode(code);
    return m_drv->FNCheckItemBarcode();
}

int TestEmuMarking::accept(const QString &code)
{
    const int result = check(code);
    return result != 0 ? result : m_drv->FNAcceptMakringCode();
}

int TestEmuMarking::addItem()
{
    m_drv->setCheckType(1);
    m_drv->setPrice(TCurrency::fromRaw(10 * TCurrency::Scale));
    m_drv->setQuantity(1);
    m_drv->setTax1(1);
    m_drv->setPaymentItemSign(33);
    m_drv->setStringForPrinting(QStringLiteral("Обувь"));
    return m_drv->FNOperation();
}

int TestEmuMarking::sellItem(const QString &code)
{
    if (const int result = addItem())
        return result;
    m_drv->setMCOSUSign(false);
    m_drv->setBarCode(code);
    return m_drv->FNSendItemBarcode();
}

int TestEmuMarking::closeReceipt()
{
    // Paid in cash beyond any total of these tests.
    m_drv->setSumm1(TCurrency::fromRaw(100000 * TCurrency::Scale));
    m_drv->setRoundingSumm(0);
    m_drv->setTaxType(1);
    return m_drv->FNCloseCheckEx();
}

void TestEmuMarking::sellInReceipts(const QStringList &codes, int status, const QString &quantity)
{
    for (const QString &code : codes) {
        m_drv->setItemStatus(status);
        m_drv->setTLVDataHex(quantity);
        m_drv->setBarCode(code);
        QCOMPARE(m_drv->FNCheckItemBarcode(), 0);
        QCOMPARE(m_drv->FNAcceptMakringCode(), 0);
        QCOMPARE(sellItem(code), 0);
        QCOMPARE(closeReceipt(), 0);
    }
}

QList<int> TestEmuMarking::counters()
{
    if (m_drv->FNGetMarkingCodeWorkStatus() != 0)
        return {};
    return {m_drv->MCCheckResultSavedCount(), m_drv->MCNotificationStatus(), m_drv->MCRealizationCount(),
            m_drv->MessageCount()};
}

QByteArray TestEmuMarking::documentTlv(int number)
{
    QByteArray tlv;
    change([&](TEmuDevice &dev) {
        TEmuFNDocument doc;
        bool found = false;
        QVERIFY(EmuFNArchiveFind(dev, EmuFNSerial(dev), number, &doc, &found) && found);
        tlv = doc.tlv;
    });
    return tlv;
}

TCheckOut TestEmuMarking::checkOut() const
{
    return {m_drv->CheckItemLocalResult(), m_drv->CheckItemLocalError(),    m_drv->MarkingType2(),
            m_drv->KMServerErrorCode(),    m_drv->KMServerCheckingStatus(), m_drv->TLVDataHex()};
}

void TestEmuMarking::readAll(TTarvo &drv, TNotifications *out)
{
    int code = 0;
    while ((code = drv.FNReadNotificationBlock()) == 0) {
        QByteArray &data = (*out)[drv.NotificationNumber()];
        const QByteArray block = drv.DataBlock().toLatin1();
        QCOMPARE(drv.DataOffset(), int(data.size()));
        QVERIFY(!block.isEmpty() && block.size() <= EmuMarking::NotificationBlock);
        data += block;
        QVERIFY(data.size() <= drv.NotificationSize());
    }
    QCOMPARE(code, int(EmuCode::FnNoData));
}

void TestEmuMarking::quantityTlv(QString *tlv)
{
    m_drv->setTagNumber(2108);
    m_drv->setTagType(0);
    m_drv->setTagValueInt(11);
    QCOMPARE(m_drv->GetTagAsTLV(), 0);
    *tlv = m_drv->TLVDataHex();
    m_drv->setTagNumber(1023);
    m_drv->setTagType(11);
    m_drv->setTagValueFVLND(1.5);
    QCOMPARE(m_drv->GetTagAsTLV(), 0);
    *tlv += m_drv->TLVDataHex();
}

void TestEmuMarking::localCheckFollowsTheForm_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("keys");
    QTest::addColumn<int>("type2");
    QTest::addColumn<int>("localResult");
    QTest::addColumn<int>("localError");

    const QString gs92 = kGS + QStringLiteral("92");
    QTest::newRow("88-character check") << kCode88 << true << 2 << 3 << 0;
    QTest::newRow("88-character check, damaged")
        << gs1(QStringLiteral("91EE10") + gs92 + QString(87, QLatin1Char('A')) + QStringLiteral("!")) << true << 2 << 1
        << 0;
    QTest::newRow("88-character check without the key's identifier")
        << gs1(QStringLiteral("92") + kSignature88) << true << 2 << 0 << 3;
    QTest::newRow("88-character check, the FN without keys") << kCode88 << false << 2 << 0 << 2;
    QTest::newRow("44-character check") << kCode44 << true << 4 << 3 << 0;
    QTest::newRow("44-character check, no key identifier")
        << gs1(QStringLiteral("92") + kSignature44) << true << 3 << 0 << 1;
    QTest::newRow("check of another length")
        << gs1(QStringLiteral("91EE10") + gs92 + QString(50, QLatin1Char('A'))) << true << 0 << 0 << 3;
    QTest::newRow("4-character check (93)") << gs1(QStringLiteral("93dGVz")) << true << 5 << 0 << 1;
    QTest::newRow("short code") << kShortCode << true << 1 << 0 << 1;
    QTest::newRow("GS1 without marking") << QStringLiteral("01") + kGTIN + kSerial << true << 255 << 0 << 1;
    QTest::newRow("EAN-13") << kEAN13 << true << 0 << 0 << 1;
    QTest::newRow("not a code") << QStringLiteral("hello, world") << true << 0 << 0 << 1;
}

void TestEmuMarking::localCheckFollowsTheForm()
{
    QFETCH(QString, code);
    QFETCH(bool, keys);
    QFETCH(int, type2);
    QFETCH(int, localResult);
    QFETCH(int, localError);

    // Keys are missing when their update could not reach the key server.
    if (!keys)
        change([](TEmuDevice &dev) { dev.setValue(EmuKey::UpdateKeysResult, 255); });
    QCOMPARE(check(code), 0);
    const TCheckOut out = checkOut();
    QCOMPARE(out.type2, type2);
    QCOMPARE(out.localResult, localResult);
    QCOMPARE(out.localError, localError);
}

void TestEmuMarking::onlineAnswerAsSet_data()
{
    QTest::addColumn<TAnswer>("answer");
    QTest::addColumn<int>("serverError");
    QTest::addColumn<int>("serverStatus");
    QTest::addColumn<QString>("tlv");
    QTest::addColumn<int>("checkStatus");
    QTest::addColumn<int>("commandFlags");

    // The answer's tags: processing codes (2105), the status answer (2109:
    // 1 correct, 2 not) and the check result (2106).
    QTest::newRow("valid") << TAnswer(EmuMarking::ServerAnswer::Valid) << 0 << 0x0F
                           << QStringLiteral("39080100003D080100013A0801000F") << 4 << 0x09;
    QTest::newRow("invalid") << TAnswer(EmuMarking::ServerAnswer::Invalid) << 0 << 0x05
                             << QStringLiteral("39080100003D080100023A08010005") << 4 << 0x09;
    // No answer: the result stands on the local check (checked, positive).
    QTest::newRow("no answer") << TAnswer(EmuMarking::ServerAnswer::None) << 255 << 0x03 << QString() << 3 << 0x0D;
}

void TestEmuMarking::onlineAnswerAsSet()
{
    QFETCH(TAnswer, answer);
    QFETCH(int, serverError);
    QFETCH(int, serverStatus);
    QFETCH(QString, tlv);
    QFETCH(int, checkStatus);
    QFETCH(int, commandFlags);

    setAnswer(answer);
    QCOMPARE(check(kCode88), 0);
    QCOMPARE(m_drv->ECRInput().left(5), QStringLiteral("FF 61"));
    const TCheckOut out = checkOut();
    QCOMPARE(out.serverError, serverError);
    QCOMPARE(out.serverStatus, serverStatus);
    QCOMPARE(out.tlv, tlv);

    QCOMPARE(m_drv->FNGetMarkingCodeWorkStatus(), 0);
    QCOMPARE(m_drv->MCCheckStatus(), checkStatus);
    QCOMPARE(m_drv->MCCommandFlags(), commandFlags);
    // The saved result is the one the check gave.
    QCOMPARE(m_drv->FNAcceptMakringCode(), 0);
    QCOMPARE(m_drv->KMServerCheckingStatus(), serverStatus);
}

void TestEmuMarking::checkRefusals_data()
{
    QTest::addColumn<TDeviceEdit>("device");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("result");

    const auto asIs = [](TEmuDevice &) {};
    const auto setting = [](const char *name, const QVariant &value) {
        return TDeviceEdit([=](TEmuDevice &dev) { EmuSetSettingValue(dev, QLatin1String(name), value); });
    };
    const auto phase = [](int value) {
        return TDeviceEdit([=](TEmuDevice &dev) { dev.setValue(QLatin1String(EmuFNKey::Phase), value); });
    };
    const QString none;
    QTest::newRow("FFD 1.1") << setting(EmuSetting::FFDVersion, 3) << 1 << none << kCode88
                             << int(EmuCode::FnUnknownCommand);
    QTest::newRow("no FN") << setting(EmuSetting::FNPresent, false) << 1 << none << kCode88 << int(EmuCode::FnNoAnswer);
    QTest::newRow("FN not registered") << phase(EmuFNPhase::Ready) << 1 << none << kCode88 << int(EmuCode::FnBadState);
    QTest::newRow("fiscal mode closed") << phase(EmuFNPhase::Closed) << 1 << none << kCode88
                                        << int(EmuCode::FnBadState);
    QTest::newRow("status 0") << TDeviceEdit(asIs) << 0 << none << kCode88 << int(EmuCode::FnBadParameter);
    QTest::newRow("status 7") << TDeviceEdit(asIs) << 7 << none << kCode88 << int(EmuCode::FnBadParameter);
    QTest::newRow("measured goods without quantity")
        << TDeviceEdit(asIs) << 2 << none << kCode88 << int(EmuMarking::Code::MissingData);
    QTest::newRow("measured goods with the unit only")
        << TDeviceEdit(asIs) << 4 << QStringLiteral("3C080100 0B") << kCode88 << int(EmuMarking::Code::MissingData);
    QTest::newRow("quantity that is no TLV")
        << TDeviceEdit(asIs) << 2 << QStringLiteral("3C0805000B") << kCode88 << int(EmuMarking::Code::TlvFormat);
    QTest::newRow("quantity that is no hex")
        << TDeviceEdit(asIs) << 2 << QStringLiteral("3C0G") << kCode88 << int(EmuCode::BadArgument);
    QTest::newRow("empty code") << TDeviceEdit(asIs) << 1 << none << QString() << int(EmuCode::FnBadParameter);
    QTest::newRow("code of 256 characters")
        << TDeviceEdit(asIs) << 1 << none << kCode88 + QString(256 - kCode88.size(), QLatin1Char('A'))
        << int(EmuCode::FnBadParameter);
    QTest::newRow("character beyond one byte")
        << TDeviceEdit(asIs) << 1 << none << kCode88 + QStringLiteral("Ж") << int(EmuCode::BadArgument);
}

void TestEmuMarking::checkRefusals()
{
    QFETCH(TDeviceEdit, device);
    QFETCH(int, status);
    QFETCH(QString, quantity);
    QFETCH(QString, code);
    QFETCH(int, result);

    change(device);
    m_drv->setItemStatus(status);
    m_drv->setTLVDataHex(quantity);
    m_drv->setBarCode(code);
    QCOMPARE(m_drv->FNCheckItemBarcode(), result);
    // Nothing waits for a decision.
    change([](TEmuDevice &dev) {
        EmuSetSettingValue(dev, QLatin1String(EmuSetting::FFDVersion), 4);
        EmuSetSettingValue(dev, QLatin1String(EmuSetting::FNPresent), true);
    });
    QCOMPARE(m_drv->FNAcceptMakringCode(), int(EmuMarking::Code::Sequence));
}

void TestEmuMarking::acceptDeclineAndWorkStatus()
{
    TTarvo &drv = *m_drv;
    const auto status = [&](int checkStatus, int flags, int savedCount) {
        QCOMPARE(drv.FNGetMarkingCodeWorkStatus(), 0);
        QCOMPARE(drv.MCCheckStatus(), checkStatus);
        QCOMPARE(drv.MCCommandFlags(), flags);
        QCOMPARE(drv.MCCheckResultSavedCount(), savedCount);
        QCOMPARE(drv.MCStorageSize(), 0);
    };
    status(1, 0x01, 0);
    QCOMPARE(drv.FNAcceptMakringCode(), int(EmuMarking::Code::Sequence));
    QCOMPARE(drv.FNDeclineMarkingCode(), int(EmuMarking::Code::Sequence));

    QCOMPARE(check(kCode88), 0);
    status(4, 0x09, 0);
    QCOMPARE(drv.FNDeclineMarkingCode(), 0);
    QCOMPARE(drv.KMServerCheckingStatus(), 0x0F);
    status(1, 0x01, 0);
    QCOMPARE(drv.FNDeclineMarkingCode(), int(EmuMarking::Code::Sequence));

    QCOMPARE(check(kCode88), 0);
    QCOMPARE(drv.FNAcceptMakringCode(), 0);
    status(1, 0x01, 1);
    // A new check replaces a code left without a decision.
    QCOMPARE(check(kShortCode), 0);
    QCOMPARE(check(kCode44), 0);
    QCOMPARE(drv.FNAcceptMakringCode(), 0);
    status(1, 0x01, 2);

    // Clearing forgets the held results and the code under check.
    QCOMPARE(check(kEAN13), 0);
    QCOMPARE(drv.FNMarkingClearBuffer(), 0);
    status(1, 0x01, 0);
    QCOMPARE(drv.FNAcceptMakringCode(), int(EmuMarking::Code::Sequence));
}

void TestEmuMarking::sendRecognisesTheType_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("osu");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("typeEx");

    QTest::newRow("EAN-8") << QStringLiteral("46012345") << false << 17672 << 0;
    QTest::newRow("EAN-8, partial tracking") << QStringLiteral("46012345") << true << 20232 << 0;
    QTest::newRow("EAN-13") << kEAN13 << false << 17677 << 0;
    QTest::newRow("EAN-13, partial tracking") << kEAN13 << true << 20237 << 0;
    QTest::newRow("ITF-14") << kGTIN << false << 18702 << 0;
    QTest::newRow("GTIN, partial tracking") << kGTIN << true << 20238 << 0;
    QTest::newRow("fur code") << QStringLiteral("RU-430302-ABC1234567") << false << 21062 << 0;
    QTest::newRow("fur code without hyphens") << QStringLiteral("RU0430302XABC1234567") << false << 0 << 0;
    QTest::newRow("88-character check") << kCode88 << false << 17485 << 0;
    QTest::newRow("88-character check, partial tracking") << kCode88 << true << 17485 << 0;
    QTest::newRow("4-character check") << gs1(QStringLiteral("93dGVz")) << false << 17485 << 1;
    QTest::newRow("short code") << kShortCode << false << 17485 << 2;
    QTest::newRow("44-character check") << kCode44 << false << 17485 << 3;
    QTest::newRow("GS1 without marking") << QStringLiteral("01") + kGTIN + kSerial << false << 17485 << 255;
    QTest::newRow("EGAIS 2.0") << QStringLiteral("22N") + QString(65, QLatin1Char('7')) << false << 50452 << 0;
    QTest::newRow("EGAIS 3.0") << QStringLiteral("22N") + QString(147, QLatin1Char('X')) << false << 50462 << 0;
    QTest::newRow("not a code") << QStringLiteral("hello, world") << false << 0 << 0;
}

void TestEmuMarking::sendRecognisesTheType()
{
    QFETCH(QString, code);
    QFETCH(bool, osu);
    QFETCH(int, type);
    QFETCH(int, typeEx);

    m_drv->setMCOSUSign(osu);
    m_drv->setBarCode(code);
    QCOMPARE(m_drv->FNSendItemBarcode(), 0);
    QCOMPARE(m_drv->MarkingType(), type);
    QCOMPARE(m_drv->MarkingTypeEx(), typeEx);
}

// A code sent after it was checked and accepted brings the results saved
// for it; one never accepted brings none. The code may come as hex text.
void TestEmuMarking::sendReportsTheSavedResult()
{
    TTarvo &drv = *m_drv;
    drv.setMCOSUSign(false);
    drv.setBarcodeHex(QString::fromLatin1(kCode88.toLatin1().toHex(' ')));
    QCOMPARE(drv.FNSendItemBarcode(), 0);
    QCOMPARE(drv.MarkingType(), 17485);
    QCOMPARE(drv.CheckItemLocalResult(), -1);
    QCOMPARE(drv.KMServerErrorCode(), -1);
    QCOMPARE(drv.MarkingType2(), 2);

    setAnswer(EmuMarking::ServerAnswer::Invalid);
    QCOMPARE(check(kCode88), 0);
    const TCheckOut checked = checkOut();
    QCOMPARE(drv.FNAcceptMakringCode(), 0);
    setAnswer(EmuMarking::ServerAnswer::Valid);
    drv.setTLVDataHex(QString());
    drv.setBarcodeHex(QString::fromLatin1(kCode88.toLatin1().toHex()));
    QCOMPARE(drv.FNSendItemBarcode(), 0);
    const TCheckOut sent = checkOut();
    QCOMPARE(sent.localResult, checked.localResult);
    QCOMPARE(sent.localError, checked.localError);
    QCOMPARE(sent.type2, checked.type2);
    QCOMPARE(sent.serverError, 0);
    QCOMPARE(sent.serverStatus, 0x05);
    QCOMPARE(sent.tlv, checked.tlv);

    // BarCode written after BarcodeHex counts.
    drv.setBarCode(kShortCode);
    QCOMPARE(drv.FNSendItemBarcode(), 0);
    QCOMPARE(drv.MarkingTypeEx(), 2);
    QCOMPARE(drv.CheckItemLocalResult(), -1);
    drv.setBarcodeHex(QStringLiteral("4G"));
    QCOMPARE(drv.FNSendItemBarcode(), int(EmuCode::BadArgument));
}

// Two receipts selling a code each give two notifications: the first (a
// long code with a planned quantity) in two blocks, the second in one. Each
// carries its checksum in bytes 3-4, the code and the planned quantity;
// acknowledged, they leave the FN.
void TestEmuMarking::notificationsReadAndAcknowledged()
{
    TTarvo &drv = *m_drv;
    QCOMPARE(drv.FNReadNotificationBlock(), int(EmuMarking::Code::Sequence)); // reading not begun
    QString quantity;
    quantityTlv(&quantity);
    QVERIFY(!QTest::currentTestFailed());
    sellInReceipts({kCode88}, 2, quantity);
    sellInReceipts({kShortCode});
    QVERIFY(!QTest::currentTestFailed());

    QCOMPARE(drv.FNGetKMServerExchangeStatus(), 0);
    QCOMPARE(drv.MessageState(), 0);
    QCOMPARE(drv.MessageCount(), 2);
    QCOMPARE(drv.MessageNumber(), 1);
    QVERIFY(drv.Date().isValid());

    QCOMPARE(drv.FNBeginReadNotifications(), 0);
    QCOMPARE(drv.NotificationCount(), 2);
    QCOMPARE(drv.NotificationNumber(), 1);
    const int firstSize = drv.NotificationSize();
    QVERIFY(firstSize > EmuMarking::NotificationBlock);
    TNotifications read;
    readAll(drv, &read);
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(read.keys(), (QList<int>{1, 2}));
    QCOMPARE(read.value(1).size(), firstSize);
    QVERIFY(read.value(2).size() <= EmuMarking::NotificationBlock);

    QList<int> checksums;
    for (const QByteArray &data : read) {
        const quint16 stored = quint16(quint8(data.at(2)) | (quint8(data.at(3)) << 8));
        QCOMPARE(stored, EmuFNCrc16(data.left(2) + data.mid(4)));
        QCOMPARE(int(quint8(data.at(0)) | (quint8(data.at(1)) << 8)), int(data.size()) - 4);
        checksums << stored;
    }
    const QByteArray first = read.value(1);
    QVERIFY(first.contains(QByteArray("\xD0\x07", 2) + char(kCode88.size()) + '\0' + kCode88.toLatin1()));
    QVERIFY(first.contains(QByteArray::fromHex(quantity.toLatin1())));
    QVERIFY(read.value(2).contains(kShortCode.toLatin1()));

    QCOMPARE(drv.FNGetKMServerExchangeStatus(), 0);
    QCOMPARE(drv.MessageState(), 2); // all read, waiting for the receipts
    QCOMPARE(drv.FreeMemorySize(), 0);

    drv.setNotificationNumber(1);
    drv.setCheckSum(checksums.at(0) ^ 1);
    QCOMPARE(drv.FNConfirmNotificationRead(), int(EmuCode::FnBadParameter));
    drv.setNotificationNumber(3);
    QCOMPARE(drv.FNConfirmNotificationRead(), int(EmuCode::FnNoData));
    drv.setNotificationNumber(1);
    drv.setCheckSum(checksums.at(0));
    QCOMPARE(drv.FNConfirmNotificationRead(), 0);
    QCOMPARE(drv.FNConfirmNotificationRead(), int(EmuCode::FnNoData)); // once only
    QCOMPARE(drv.FNGetKMServerExchangeStatus(), 0);
    QCOMPARE(drv.MessageCount(), 1);
    QCOMPARE(drv.MessageNumber(), 2);

    drv.setNotificationNumber(2);
    drv.setCheckSum(checksums.at(1));
    QCOMPARE(drv.FNConfirmNotificationRead(), 0);
    QCOMPARE(drv.FNGetKMServerExchangeStatus(), 0);
    QCOMPARE(drv.MessageState(), 0);
    QCOMPARE(drv.MessageCount(), 0);
    QCOMPARE(drv.MessageNumber(), 0);
    QVERIFY(!drv.Date().isValid());
    QCOMPARE(drv.FNBeginReadNotifications(), 0);
    QCOMPARE(drv.NotificationCount(), 0);
    QCOMPARE(drv.FNReadNotificationBlock(), int(EmuMarking::Code::Sequence));
}

// The reading position is the FN's: a program that starts reading where
// another stopped gets the rest of the notification first (with its
// offset), and a notification acknowledged meanwhile is skipped.
void TestEmuMarking::readingGoesOnInAnotherProgram()
{
    sellInReceipts({kCode88, kCode44, kShortCode});
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(m_drv->FNBeginReadNotifications(), 0);
    QCOMPARE(m_drv->FNReadNotificationBlock(), 0);
    const QByteArray head = m_drv->DataBlock().toLatin1();

    TTarvo &other = m_virtual.Open();
    m_drv = &other;
    QCOMPARE(other.FNReadNotificationBlock(), 0);
    QCOMPARE(other.NotificationNumber(), 1);
    QCOMPARE(other.DataOffset(), int(head.size()));
    QCOMPARE(head.size() + other.DataBlock().size(), other.NotificationSize());

    TNotifications read;
    QCOMPARE(other.FNBeginReadNotifications(), 0);
    readAll(other, &read);
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(read.keys(), (QList<int>{1, 2, 3}));
    QVERIFY(read.value(2).size() > EmuMarking::NotificationBlock);

    // Notification 2 is acknowledged after its first block was read.
    QCOMPARE(other.FNBeginReadNotifications(), 0);
    for (int block = 0; block < 3; ++block)
        QCOMPARE(other.FNReadNotificationBlock(), 0);
    QCOMPARE(other.NotificationNumber(), 2);
    other.setNotificationNumber(2);
    other.setCheckSum(EmuMarking::NotificationChecksum(read.value(2)));
    QCOMPARE(other.FNConfirmNotificationRead(), 0);
    QCOMPARE(other.FNReadNotificationBlock(), 0);
    QCOMPARE(other.NotificationNumber(), 3);
    QCOMPARE(other.DataOffset(), 0);
    QCOMPARE(other.DataBlock().toLatin1(), read.value(3));
}

void TestEmuMarking::storageFillAndBlocking_data()
{
    QTest::addColumn<int>("bytes");
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("band");
    QTest::addColumn<bool>("blocked");

    const int storage = EmuMarking::NotificationStorage;
    QTest::newRow("empty") << 0 << 0 << 0 << false;
    QTest::newRow("just under half") << storage / 2 - 1 << 49 << 0 << false;
    QTest::newRow("half") << storage / 2 << 50 << 1 << false;
    QTest::newRow("80 %") << storage * 81 / 100 - 1 << 80 << 1 << false;
    QTest::newRow("81 %") << storage * 81 / 100 + 1 << 81 << 2 << false;
    QTest::newRow("90 %") << storage * 91 / 100 - 1 << 90 << 2 << false;
    QTest::newRow("91 %") << storage * 91 / 100 + 1 << 91 << 3 << true;
}

// Notifications waiting for the marking system fill the storage; beyond
// 90 % the work with marking codes is blocked until they are acknowledged.
void TestEmuMarking::storageFillAndBlocking()
{
    QFETCH(int, bytes);
    QFETCH(int, percent);
    QFETCH(int, band);
    QFETCH(bool, blocked);

    TTarvo &drv = *m_drv;
    const QByteArray data(bytes, 'x');
    if (bytes > 0) {
        change([&](TEmuDevice &dev) {
            dev.setValue(QLatin1String(EmuMarking::Key::Notifications),
                         QVariantList{QVariant(QVariantList{7, QDateTime::currentDateTime(), data})});
        });
    }
    QCOMPARE(drv.FNGetKMServerExchangeStatus(), 0);
    QCOMPARE(drv.FreeMemorySize(), percent);
    QCOMPARE(drv.FNGetMarkingCodeWorkStatus(), 0);
    QCOMPARE(drv.MCStorageSize(), band);
    QCOMPARE(drv.MCCheckStatus(), blocked ? 0 : 1);
    QCOMPARE(drv.MCCommandFlags(), blocked ? 0 : 1);
    QCOMPARE(check(kCode88), blocked ? int(EmuMarking::Code::Blocked) : 0);
    if (!blocked)
        return;

    drv.setNotificationNumber(7);
    drv.setCheckSum(EmuMarking::NotificationChecksum(data));
    QCOMPARE(drv.FNConfirmNotificationRead(), 0);
    QCOMPARE(check(kCode88), 0);
    QCOMPARE(drv.FNAcceptMakringCode(), 0);
}

void TestEmuMarking::savedResultsAreLimited()
{
    change([](TEmuDevice &dev) {
        QVariantList saved;
        for (int i = 0; i < EmuMarking::MaxSavedResults - 1; ++i)
            saved << QVariantMap{{QStringLiteral("code"), QByteArray::number(i)}};
        dev.setValue(QLatin1String(EmuMarking::Key::Saved), saved);
    });
    QCOMPARE(check(kCode88), 0);
    QCOMPARE(m_drv->FNAcceptMakringCode(), 0);
    QCOMPARE(check(kCode44), 0);
    QCOMPARE(m_drv->FNAcceptMakringCode(), int(EmuMarking::Code::TableFull));
    QCOMPARE(m_drv->FNMarkingClearBuffer(), 0);
    QCOMPARE(check(kCode44), 0);
    QCOMPARE(m_drv->FNAcceptMakringCode(), 0);
}

void TestEmuMarking::codeFormsAreOneValue_data()
{
    QTest::addColumn<QString>("firstForm");
    QTest::addColumn<QString>("firstValue");
    QTest::addColumn<QString>("secondForm");
    QTest::addColumn<QString>("secondValue");
    QTest::addColumn<QString>("chars");
    QTest::addColumn<QString>("hex");
    QTest::addColumn<int>("result");

    const QString text = QStringLiteral("BarCode");
    const QString hex = QStringLiteral("BarcodeHex");
    const QString code88Hex = QString::fromLatin1(kCode88.toLatin1().toHex());
    const QString shortHex = QString::fromLatin1(kShortCode.toLatin1().toHex(' ').toUpper());
    // The marking page in hex mode after a code sent as text: the code read
    // back (to cut its GTIN out) is the new one.
    QTest::newRow("hex after text") << text << kShortCode << hex << code88Hex << kCode88 << code88Hex << 0;
    QTest::newRow("text after hex") << hex << code88Hex << text << kShortCode << kShortCode << shortHex << 0;
    QTest::newRow("hex that is no hex") << text << kShortCode << hex << QStringLiteral("4G") << QString()
                                        << QStringLiteral("4G") << int(EmuCode::BadArgument);
    QTest::newRow("text beyond one byte") << hex << code88Hex << text << QStringLiteral("Ж") << QStringLiteral("Ж")
                                          << QString() << int(EmuCode::BadArgument);
}

// BarCode and BarcodeHex are one code in two forms: writing either sets it,
// the other reads it in its own form, and the code sent is the one written
// last.
void TestEmuMarking::codeFormsAreOneValue()
{
    QFETCH(QString, firstForm);
    QFETCH(QString, firstValue);
    QFETCH(QString, secondForm);
    QFETCH(QString, secondValue);
    QFETCH(QString, chars);
    QFETCH(QString, hex);
    QFETCH(int, result);

    TTarvo &drv = *m_drv;
    const auto write = [&](const QString &form, const QString &value) {
        if (form == QLatin1String("BarCode"))
            drv.setBarCode(value);
        else
            drv.setBarcodeHex(value);
    };
    QCOMPARE(addItem(), 0);
    drv.setMCOSUSign(false);
    write(firstForm, firstValue);
    QCOMPARE(drv.FNSendItemBarcode(), 0);
    write(secondForm, secondValue);
    QCOMPARE(drv.BarCode(), chars);
    QCOMPARE(drv.BarcodeHex(), hex);
    QCOMPARE(drv.FNSendItemBarcode(), result);
    if (result != 0)
        return;
    // The item carries both codes sent, the second the code written last.
    QCOMPARE(closeReceipt(), 0);
    const QList<QByteArray> items = tlvValues(documentTlv(drv.DocumentNumber()), 1059);
    QCOMPARE(items.size(), 1);
    const QList<QByteArray> codes = tlvValues(items[0], 2000);
    QCOMPARE(codes.size(), 2);
    QCOMPARE(codes[1], chars.toLatin1());
}

void TestEmuMarking::receiptFormsItsNotification_data()
{
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("sold");
    QTest::addColumn<TReceiptEnd>("end");
    QTest::addColumn<int>("notifications");

    QTest::newRow("closed") << true << true << TReceiptEnd::Close << 1;
    QTest::newRow("cancelled") << true << true << TReceiptEnd::Cancel << 0;
    QTest::newRow("lost in a restart") << true << true << TReceiptEnd::Restart << 0;
    QTest::newRow("closed without the accepted code") << true << false << TReceiptEnd::Close << 0;
    QTest::newRow("closed with a code never accepted") << false << true << TReceiptEnd::Close << 0;
}

// A receipt that sells an accepted code forms one notification of sale when
// its document is formed, with the document's number and fiscal sign; a
// receipt cancelled forms none. Either way the held results go with it, and
// the work status follows: a notification is being formed while the open
// receipt has sold an accepted code.
void TestEmuMarking::receiptFormsItsNotification()
{
    QFETCH(bool, accepted);
    QFETCH(bool, sold);
    QFETCH(TReceiptEnd, end);
    QFETCH(int, notifications);

    TTarvo &drv = *m_drv;
    if (accepted)
        QCOMPARE(accept(kCode88), 0);
    QCOMPARE(sold ? sellItem(kCode88) : addItem(), 0);
    const int included = accepted && sold ? 1 : 0;
    QCOMPARE(counters(), (QList<int>{accepted ? 1 : 0, included, included, 0}));
    switch (end) {
    case TReceiptEnd::Close:
        QCOMPARE(closeReceipt(), 0);
        break;
    case TReceiptEnd::Cancel:
        QCOMPARE(drv.CancelCheck(), 0);
        break;
    case TReceiptEnd::Restart:
        QCOMPARE(drv.ResetECR(), 0);
        break;
    }
    const int number = drv.DocumentNumber();
    const quint32 sign = quint32(drv.FiscalSign());
    QCOMPARE(counters(), (QList<int>{0, 0, 0, notifications}));
    QCOMPARE(drv.FNBeginReadNotifications(), 0);
    QCOMPARE(drv.NotificationCount(), notifications);
    if (notifications == 0)
        return;

    TNotifications read;
    readAll(drv, &read);
    QVERIFY(!QTest::currentTestFailed());
    const QByteArray body = read.first().mid(4);
    QCOMPARE(tlvValues(body, 1040), QList<QByteArray>{LittleEndian(quint32(number), 4)});
    const QList<QByteArray> signs = tlvValues(body, 1077);
    QCOMPARE(signs, tlvValues(documentTlv(number), 1077));
    QCOMPARE(signs.value(0).right(4), LittleEndian(qToBigEndian(sign), 4));
    const QList<QByteArray> records = tlvValues(body, 2007);
    QCOMPARE(records.size(), 1);
    QCOMPARE(tlvValues(records[0], 2000), QList<QByteArray>{kCode88.toLatin1()});
    QCOMPARE(tlvValues(records[0], 2106), QList<QByteArray>{QByteArray(1, 0x0F)});
}

// More codes over several receipts than the FN holds results for at once:
// each receipt takes its codes' results with it, so none hits the limit.
void TestEmuMarking::heldResultsGoWithEachReceipt()
{
    constexpr int kReceipts = 3;
    constexpr int kCodesEach = 35;
    static_assert(kReceipts * kCodesEach > EmuMarking::MaxSavedResults);
    for (int r = 0; r < kReceipts; ++r) {
        for (int i = 0; i < kCodesEach; ++i) {
            QCOMPARE(accept(kCode44), 0);
            QCOMPARE(sellItem(kCode44), 0);
        }
        QCOMPARE(counters(), (QList<int>{kCodesEach, 1, kCodesEach, r}));
        QCOMPARE(closeReceipt(), 0);
        QCOMPARE(counters(), (QList<int>{0, 0, 0, r + 1}));
    }
    QCOMPARE(m_drv->FNBeginReadNotifications(), 0);
    TNotifications read;
    readAll(*m_drv, &read);
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(read.size(), kReceipts);
    for (const QByteArray &data : std::as_const(read))
        QCOMPARE(tlvValues(data.mid(4), 2007).size(), kCodesEach);
}

// Held results and notifications are kept by the FN: another FN has none.
void TestEmuMarking::anotherFNHasNoneOfTheMarking()
{
    sellInReceipts({kCode88});
    QCOMPARE(accept(kCode88), 0);
    QCOMPARE(counters().value(3), 1); // the notification of the receipt
    QCOMPARE(counters().value(0), 1); // the result held for the next receipt
    change([](TEmuDevice &dev) { QVERIFY(EmuFNReplace(dev, QStringLiteral("9999078900077777"))); });
    QCOMPARE(counters(), (QList<int>{0, 0, 0, 0}));
}

QTEST_GUILESS_MAIN(TestEmuMarking)
#include "tst_emu_marking.moc"
