// Tags of the virtual cash register: TLV encoding of every tag type,
// composite tags, document and operation tags kept in the device memory,
// the tag table and a correction's basis nested into its composite.
#include "VirtualDeviceSupport.h"

#include "emulator/books/tags/EmuTagTable.h"
#include "emulator/books/tags/EmuTags.h"
#include "emulator/device/EmuCp866.h"

#include <QtTest>

namespace {

// Builds expected bytes from hex text, so the data rows can spell whole TLV records compactly.
QByteArray hex(const char *text) { return QByteArray::fromHex(text); }

// Builds one record the way the tests expect the device to keep it: tag number, then value length,
// each written by LittleEndian with width 2, then the raw value. So tlv(1177, "x") is 2 + 2 + 1 =
// 5 bytes.
QByteArray tlv(int tag, const QByteArray &value)
{
    return LittleEndian(tag, 2) + LittleEndian(value.size(), 2) + value;
}

} // namespace

// Tests of the tag layer of the virtual cash register, driven through the driver object of a
// device that init starts fresh for each test and data row. The results are read back from the
// device memory inside command frames. Data-driven tests pair a _data method that fills QTest rows
// with a method that fetches one row and checks both the return code and what the device kept.
class TestEmuTags : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void cp866RoundTrip();
    void encodesTag_data();
    void encodesTag();
    void takesValueWrittenLast();
    void buildsComposite_data();
    void buildsComposite();
    void compositeErrors();
    void enforcesSizeLimits();
    void refusesValuesLongerThanTheirTag_data();
    void refusesValuesLongerThanTheirTag();
    void refusesCompositeLongerThanItsTag();
    void sendsRawTlvData_data();
    void sendsRawTlvData();
    void keepsTagsInDeviceMemory();
    void describesTags_data();
    void describesTags();
    void tableIsConsistent();
    void nestsMembersIntoTheirComposite_data();
    void nestsMembersIntoTheirComposite();
    void correctionKeepsItsBasisInItsComposite();

private:
    // Runs f on the device inside a command frame, as the areas do.
    template <typename F> auto inFrame(F f)
    {
        // Value-initialised, so a frame that fails its check hands back an empty list or zero
        // rather than garbage.
        decltype(f(m_virtual.Device())) result{};
        // QCOMPARE returns from the function it is in when it fails; the immediately called void
        // lambda keeps that bare return out of this value-returning template, and a failed frame
        // then still returns result.
        [&] { QCOMPARE(m_virtual.Change([&](TEmuDevice &dev) { result = f(dev); }), 0); }();
        return result;
    }
    QList<QByteArray> documentTags()
    {
        // Document tags are only read inside a frame, like every other access to the device memory
        // in these tests.
        return inFrame([](TEmuDevice &d) { return EmuDocumentTags(d); });
    }
    QList<QByteArray> operationTags()
    {
        return inFrame([](TEmuDevice &d) { return EmuOperationTags(d); });
    }
    // Sets the three properties that a string tag needs; the number and type stay set for later
    // calls until something overwrites them.
    void setStr(int tag, const QString &value)
    {
        m_drv->setTagNumber(tag);
        m_drv->setTagType(EmuTagType::String);
        m_drv->setTagValueStr(value);
    }

    // Owns the virtual device; Start and Open give the driver that m_drv points to, and Close ends
    // it.
    TVirtualDevice<> m_virtual;
    // Points into m_virtual and is valid only between init and cleanup, or until Open replaces it.
    TTarvo *m_drv = nullptr;
};

void TestEmuTags::initTestCase()
{
    QVERIFY(m_virtual.IsValid());
    // Qt's test mode redirects the standard writable locations to test folders, so device files do
    // not land among real user data.
    QStandardPaths::setTestModeEnabled(true);
}

// Every test (and data row) gets a device of its own.
void TestEmuTags::init() { m_drv = &m_virtual.Start(); }

void TestEmuTags::cleanup()
{
    // Cleared before Close so no test touches a driver that belongs to a closed device.
    m_drv = nullptr;
    m_virtual.Close();
}

void TestEmuTags::cp866RoundTrip()
{
    // Every byte value from 00h to FFh once, so the round trip covers the whole code page.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = EmuFromCp866(all);
    // The lower half is ASCII one for one, control codes included (no
    // converter's swapped codes for 1Ah, 1Ch, 7Fh).
    QCOMPARE(text.left(0x80), QString::fromLatin1(all.left(0x80)));
    // The upper half is checked at a few known points: the first capital letters, the lower-case
    // block, the Yo pair and the number sign.
    QCOMPARE(text.mid(0x80, 2), QStringLiteral("АБ"));
    QCOMPARE(text.mid(0xE0, 1), QStringLiteral("р"));
    QCOMPARE(text.mid(0xF0, 2), QStringLiteral("Ёё"));
    QCOMPARE(text.mid(0xFC, 1), QStringLiteral("№"));
    QByteArray back;
    QVERIFY(EmuToCp866(text, &back));
    // Converting back must give all 256 bytes unchanged, so the mapping is one to one in both
    // directions.
    QCOMPARE(back, all);

    // A character that CP866 lacks makes the conversion return false, yet the output is still
    // written with '?' in its place.
    QVERIFY(!EmuToCp866(QStringLiteral("a€b"), &back));
    QCOMPARE(back, QByteArray("a?b"));
}

void TestEmuTags::encodesTag_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("member");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("tlv");

    // Names of the driver properties that each row writes its value into; the row's type decides
    // how the device reads it.
    const QString intV = QStringLiteral("TagValueInt"), vln = QStringLiteral("TagValueVLN"),
                  bin = QStringLiteral("TagValueBin"), str = QStringLiteral("TagValueStr"),
                  dt = QStringLiteral("TagValueDateTime"), fvln = QStringLiteral("TagValueFVLND");
    // Expected TLV for the rows whose value is refused; encodesTag then checks that nothing was
    // kept.
    const QByteArray none;

    QTest::newRow("byte") << 1173 << 0 << intV << QVariant(1) << 0 << 0 << hex("9504010001");
    QTest::newRow("byte 255") << 1057 << 0 << intV << QVariant(255) << 0 << 0 << hex("21040100FF");
    // A byte tag takes 0 to 255, so both 256 and -1 are refused with the same code.
    QTest::newRow("byte 256") << 1057 << 0 << intV << QVariant(256) << 0 << -41 << none;
    QTest::newRow("byte negative") << 1057 << 0 << intV << QVariant(-1) << 0 << -41 << none;
    QTest::newRow("uint16") << 1038 << 1 << intV << QVariant(65535) << 0 << 0 << hex("0E040200FFFF");
    QTest::newRow("uint16 65536") << 1038 << 1 << intV << QVariant(65536) << 0 << -41 << none;
    QTest::newRow("uint32") << 1038 << 2 << intV << QVariant(0x01020304) << 0 << 0 << hex("0E04040004030201");
    // -1 passed as an int is taken as the unsigned 32-bit value with all bits set, not refused.
    QTest::newRow("uint32 high bit") << 1038 << 2 << intV << QVariant(-1) << 0 << 0 << hex("0E040400FFFFFFFF");

    QTest::newRow("vln") << 1082 << 3 << vln << QVariant("1234") << 0 << 0 << hex("3A040200D204");
    QTest::newRow("vln zero") << 1082 << 3 << vln << QVariant("0") << 0 << 0 << hex("3A04010000");
    // A length column wider than the number pads the VLN with zero bytes up to that length, here 2
    // value bytes plus 4 zeros.
    QTest::newRow("vln widened to length 6")
        << 1082 << 3 << vln << QVariant("1234") << 6 << 0 << hex("3A040600D20400000000");
    QTest::newRow("vln length 9 ignored") << 1082 << 3 << vln << QVariant("1234") << 9 << 0 << hex("3A040200D204");
    // 70000 needs three bytes, more than the length of 2 allows, so the value is refused rather
    // than cut.
    QTest::newRow("vln too wide for length") << 1082 << 3 << vln << QVariant("70000") << 2 << -41 << none;
    // The largest unsigned 64-bit value fits in 8 bytes; one more overflows and is refused.
    QTest::newRow("vln max") << 1082 << 3 << vln << QVariant("18446744073709551615") << 0 << 0
                             << hex("3A040800FFFFFFFFFFFFFFFF");
    QTest::newRow("vln overflow") << 1082 << 3 << vln << QVariant("18446744073709551616") << 0 << -41 << none;
    QTest::newRow("vln negative") << 1082 << 3 << vln << QVariant("-5") << 0 << -41 << none;
    QTest::newRow("vln not a number") << 1082 << 3 << vln << QVariant("12a") << 0 << -41 << none;
    // A VLN tag also takes its bytes from TagValueBin, one character per byte, as they stand.
    QTest::newRow("vln from binary") << 1082 << 3 << bin << QVariant(QString::fromLatin1("\x34\x12")) << 2 << 0
                                     << hex("3A0402003412");
    // An empty binary value gives no number at all, so even a generous length cannot save it.
    QTest::newRow("vln with no value") << 1082 << 3 << bin << QVariant(QString()) << 9 << -41 << none;

    QTest::newRow("bit field") << 1057 << 5 << bin << QVariant(QString::fromLatin1("\x05")) << 0 << 0
                               << hex("2104010005");
    // An int given to a bit field is written low byte first in as few bytes as it needs, here two
    // for 0x0102.
    QTest::newRow("bit field from int") << 1057 << 5 << intV << QVariant(0x0102) << 0 << 0 << hex("210402000201");

    QTest::newRow("unix time midnight") << 1178 << 6 << dt << QVariant(QDateTime(QDate(2024, 1, 2), QTime(0, 0))) << 0
                                        << 0 << hex("9A04040000529365");
    // The milliseconds of 13:45:30.999 are expected to be dropped, since Unix time counts whole
    // seconds.
    QTest::newRow("unix time") << 1178 << 6 << dt << QVariant(QDateTime(QDate(2021, 7, 15), QTime(13, 45, 30, 999)))
                               << 0 << 0 << hex("9A040400FA3BF060");
    // A date before 1970 has no unsigned Unix time and is refused.
    QTest::newRow("unix time before 1970")
        << 1178 << 6 << dt << QVariant(QDateTime(QDate(1899, 12, 30), QTime(0, 0))) << 0 << -41 << none;

    QTest::newRow("string cp866") << 1227 << 7 << str << QVariant(QStringLiteral("Иван")) << 0 << 0
                                  << hex("CB04040088A2A0AD");
    QTest::newRow("string sign") << 1227 << 7 << str << QVariant(QStringLiteral("№ 5")) << 0 << 0
                                 << hex("CB040300FC2035");
    // An empty string is legal and gives a record with length 0 and no value.
    QTest::newRow("string empty") << 1227 << 7 << str << QVariant(QString()) << 0 << 0 << hex("CB040000");
    QTest::newRow("string outside cp866") << 1227 << 7 << str << QVariant(QStringLiteral("5 €")) << 0 << -41 << none;

    QTest::newRow("byte array") << 1084 << 9 << bin << QVariant(QString::fromLatin1("\x00\xFF\x10", 3)) << 0 << 0
                                << hex("3C04030000FF10");
    // The byte array type takes only characters 00h to FFh, so a Cyrillic letter is refused.
    QTest::newRow("byte array not bytes") << 1084 << 9 << bin << QVariant(QStringLiteral("Я")) << 0 << -41 << none;

    QTest::newRow("fvln fraction") << 1023 << 11 << fvln << QVariant(1.5) << 0 << 0 << hex("FF030200010F");
    QTest::newRow("fvln whole") << 1023 << 11 << fvln << QVariant(2.0) << 0 << 0 << hex("FF0302000002");
    // 1.1 must encode as exactly one decimal digit, not as the long binary expansion of the
    // double.
    QTest::newRow("fvln 1.1 without float noise")
        << 1023 << 11 << fvln << QVariant(1.1) << 0 << 0 << hex("FF030200010B");
    QTest::newRow("fvln three decimals") << 1023 << 11 << fvln << QVariant(12.345) << 0 << 0 << hex("FF030300033930");
    QTest::newRow("fvln widened") << 1023 << 11 << fvln << QVariant(1.5) << 4 << 0 << hex("FF030400010F0000");
    QTest::newRow("fvln negative") << 1023 << 11 << fvln << QVariant(-1.0) << 0 << -41 << none;

    // Types 4 and 12 have no encoding, so they get a code of their own, distinct from a bad value.
    QTest::newRow("unknown type 4") << 1023 << 4 << intV << QVariant(1) << 0 << -40 << none;
    QTest::newRow("unknown type 12") << 1023 << 12 << intV << QVariant(1) << 0 << -40 << none;
    // Tag numbers must fit in two bytes and be non-zero, so both 0 and 65536 are refused before
    // the value is looked at.
    QTest::newRow("tag number 0") << 0 << 0 << intV << QVariant(1) << 0 << -22 << none;
    QTest::newRow("tag number 65536") << 65536 << 0 << intV << QVariant(1) << 0 << -22 << none;
}

// GetTagAsTLV gives the encoding itself; FNSendTag of the same properties
// keeps exactly that TLV with the document, and a refused value keeps nothing.
void TestEmuTags::encodesTag()
{
    QFETCH(int, tag);
    QFETCH(int, type);
    QFETCH(QString, member);
    QFETCH(QVariant, value);
    QFETCH(int, length);
    QFETCH(int, code);
    QFETCH(QByteArray, tlv);

    TarvoMember valueMember;
    // Looks up the property by its name, so each row can choose which value member carries its
    // input.
    QVERIFY(TarvoMemberByName(member, &valueMember));
    m_drv->setTagNumber(tag);
    m_drv->setTagType(type);
    m_drv->setTagValueLength(length);
    // Written through the component by member, so the QVariant reaches the same setter a client
    // program would call.
    m_virtual.Component().SetProperty(valueMember, value);

    QCOMPARE(m_drv->GetTagAsTLV(), code);
    QCOMPARE(m_drv->ResultCode(), code);
    // A refused value says which tag and what its type takes.
    if (code == EmuCode::TagValueBad)
        QVERIFY2(
            m_drv->ResultCodeDescription().startsWith(EmuErrorText(code) + QStringLiteral(": тег %1: нужно ").arg(tag)),
            qPrintable(m_drv->ResultCodeDescription()));
    else
        QCOMPARE(m_drv->ResultCodeDescription(), EmuErrorText(code));
    if (code == 0)
        QCOMPARE(m_drv->TLVDataHex(), QString::fromLatin1(tlv.toHex().toUpper()));

    // Sent after GetTagAsTLV with the same properties, so the encoding that was only shown must
    // match what the document keeps.
    QCOMPARE(m_drv->FNSendTag(), code);
    QCOMPARE(documentTags(), code == 0 ? QList<QByteArray>{tlv} : QList<QByteArray>{});
    // A plain FNSendTag never touches the operation's list.
    QVERIFY(operationTags().isEmpty());
}

// Properties keep their values between calls: of two inputs of one type the
// one written last counts, not a value a previous command left behind.
void TestEmuTags::takesValueWrittenLast()
{
    // Always tag 1082; only the type changes, so the result shows which stored value that type
    // read.
    const auto tlvHex = [this](int type) {
        m_drv->setTagNumber(1082);
        m_drv->setTagType(type);
        return m_drv->GetTagAsTLV() == 0 ? m_drv->TLVDataHex() : QStringLiteral("error");
    };
    m_drv->setTagValueVLN(QStringLiteral("1234"));
    QCOMPARE(tlvHex(EmuTagType::VLN), QStringLiteral("3A040200D204"));
    m_drv->setTagValueBin(QString::fromLatin1("\x05"));
    // Bin was written after VLN, so the VLN type now takes the binary byte instead of 1234.
    QCOMPARE(tlvHex(EmuTagType::VLN), QStringLiteral("3A04010005"));
    m_drv->setTagValueVLN(QStringLiteral("7"));
    QCOMPARE(tlvHex(EmuTagType::VLN), QStringLiteral("3A04010007"));

    m_drv->setTagValueInt(3);
    // After setTagValueInt, the bit field uses the int 3; the earlier Bin value no longer counts.
    QCOMPARE(tlvHex(EmuTagType::BitField), QStringLiteral("3A04010003"));
    m_drv->setTagValueBin(QString::fromLatin1("\x01\x80"));
    QCOMPARE(tlvHex(EmuTagType::BitField), QStringLiteral("3A0402000180"));
}

void TestEmuTags::buildsComposite_data()
{
    QTest::addColumn<QString>("send");
    QTest::addColumn<bool>("toOperation");
    QTest::newRow("document") << QStringLiteral("FNSendSTLVTag") << false;
    QTest::newRow("operation") << QStringLiteral("FNSendSTLVTagOperation") << true;
    QTest::newRow("FNSendTag of type 8") << QStringLiteral("FNSendTag") << false;
    QTest::newRow("FNSendTagOperation of type 8") << QStringLiteral("FNSendTagOperation") << true;
}

// The customer-data composite of the receipt pages: opened, filled with
// members of different types, sent to the document or to the operation.
void TestEmuTags::buildsComposite()
{
    QFETCH(QString, send);
    QFETCH(bool, toOperation);

    // The composite's own number is set before FNBeginSTLVTag, which records it.
    m_drv->setTagNumber(1256);
    QCOMPARE(m_drv->FNBeginSTLVTag(), 0);
    setStr(1227, QStringLiteral("Иван"));
    QCOMPARE(m_drv->FNAddTag(), 0);
    m_drv->setTagNumber(1245);
    m_drv->setTagType(EmuTagType::Byte);
    // 21 as a byte tag; with the string member of 4 + 4 bytes and this one of 1 + 4, the composite
    // holds 13 bytes.
    m_drv->setTagValueInt(21);
    QCOMPARE(m_drv->FNAddTag(), 0);

    // The composite keeps the number it was opened with, whatever TagNumber
    // the last member left behind.
    m_drv->setTagType(EmuTagType::STLV);
    TarvoMember sendMember;
    QVERIFY(TarvoMemberByName(send, &sendMember));
    // Invoked by member name, so one test covers the two composite sends and the generic sends
    // given type STLV.
    QCOMPARE(m_virtual.Component().Invoke(sendMember), 0);

    const QByteArray expected = hex("E8040D00"
                                    "CB04040088A2A0AD"
                                    "DD04010015");
    // The composite goes only to the list that the chosen send targets, and the other one stays
    // empty.
    QCOMPARE(toOperation ? operationTags() : documentTags(), QList<QByteArray>{expected});
    QCOMPARE(toOperation ? documentTags() : operationTags(), QList<QByteArray>{});
    // The device's input log is expected to end with the same bytes, written as upper-case hex
    // pairs separated by spaces.
    QVERIFY(m_drv->ECRInput().endsWith(QString::fromLatin1(expected.toHex(' ').toUpper())));

    // Sending closed it.
    QCOMPARE(m_drv->FNAddTag(), EmuCode::STLVNotOpen);
}

void TestEmuTags::compositeErrors()
{
    // Nothing open: members, sends and the composite encoding are refused.
    setStr(1227, QStringLiteral("Иван"));
    // A member outside any composite is refused, and the description names the missing composite.
    QCOMPARE(m_drv->FNAddTag(), EmuCode::STLVNotOpen);
    QCOMPARE(m_drv->ResultCodeDescription(), QStringLiteral("Составной тег (STLV) не открыт"));
    QCOMPARE(m_drv->FNSendSTLVTag(), EmuCode::STLVNotOpen);
    QCOMPARE(m_drv->FNSendSTLVTagOperation(), EmuCode::STLVNotOpen);
    m_drv->setTagNumber(1291);
    m_drv->setTagType(EmuTagType::STLV);
    // GetTagAsTLV with type STLV encodes the open composite, so with none open it is refused the
    // same way.
    QCOMPARE(m_drv->GetTagAsTLV(), EmuCode::STLVNotOpen);

    // A refused member leaves the composite open with what it had; opening
    // again starts afresh.
    m_drv->setTagNumber(1224);
    QCOMPARE(m_drv->FNBeginSTLVTag(), 0);
    // The string "+7911" is 5 bytes, so this member takes 4 + 5 = 9 bytes, the length the
    // composite shows below.
    setStr(1171, QStringLiteral("+7911"));
    QCOMPARE(m_drv->FNAddTag(), 0);
    m_drv->setTagType(42);
    QCOMPARE(m_drv->FNAddTag(), EmuCode::TagTypeUnknown);
    m_drv->setTagType(EmuTagType::STLV);
    QCOMPARE(m_drv->FNAddTag(), EmuCode::TagTypeUnknown); // no composite inside a composite
    m_drv->setTagNumber(1224);
    // Encoding the composite shows only the one accepted member; both refusals left it as it was.
    QCOMPARE(m_drv->GetTagAsTLV(), 0);
    QCOMPARE(m_drv->TLVDataHex(), QStringLiteral("C8040900"
                                                 "93040500"
                                                 "2B37393131"));

    m_drv->setTagNumber(1224);
    QCOMPARE(m_drv->FNBeginSTLVTag(), 0);
    // A second open with none sent in between just starts the composite again, still empty.
    QCOMPARE(m_drv->FNBeginSTLVTag(), 0);
    QCOMPARE(m_drv->FNSendSTLVTagOperation(), 0);
    // Sending an empty composite gives a 4-byte record whose length is 0.
    QCOMPARE(operationTags(), QList<QByteArray>{hex("C8040000")}); // an empty composite is legal

    // The fractional quantity of a marking-code check: a composite turned
    // into hex by GetTagAsTLV and not sent anywhere.
    m_drv->setTagNumber(1291);
    QCOMPARE(m_drv->FNBeginSTLVTag(), 0);
    // Two VLN members of one byte each, 5 bytes apiece, so the composite value is 10 bytes.
    for (const auto &[tag, v] : {std::pair{1293, "1"}, std::pair{1294, "3"}}) {
        m_drv->setTagNumber(tag);
        m_drv->setTagType(EmuTagType::VLN);
        m_drv->setTagValueVLN(QString::fromLatin1(v));
        QCOMPARE(m_drv->FNAddTag(), 0);
    }
    m_drv->setTagNumber(1291);
    m_drv->setTagType(EmuTagType::STLV);
    QCOMPARE(m_drv->GetTagAsTLV(), 0);
    QCOMPARE(m_drv->TLVDataHex(), QStringLiteral("0B050A00"
                                                 "0D05010001"
                                                 "0E05010003"));
    // GetTagAsTLV only shows the composite; nothing reaches the document.
    QVERIFY(documentTags().isEmpty());
    // Encoding it closed the composite, so a second encode finds nothing open.
    QCOMPARE(m_drv->GetTagAsTLV(), EmuCode::STLVNotOpen);
}

void TestEmuTags::enforcesSizeLimits()
{
    // Tags without a length of their own (none is described as 30000 or
    // 30001) are limited by the TLV alone.
    // One value over 65535 bytes.
    setStr(30000, QString(EmuMaxTlvValue + 1, QLatin1Char('x')));
    QCOMPARE(m_drv->FNSendTag(), EmuCode::FnTlvTooLarge);
    QCOMPARE(m_drv->ResultCodeDescription(), QStringLiteral("ФН: превышение размеров TLV данных"));

    // A composite whose members outgrow one TLV.
    m_drv->setTagNumber(30001);
    QCOMPARE(m_drv->FNBeginSTLVTag(), 0);
    // A member of 40000 bytes takes 40004 with its header and fits one TLV; a second would bring
    // the composite to 80008.
    setStr(30000, QString(40000, QLatin1Char('x')));
    QCOMPARE(m_drv->FNAddTag(), 0);
    // The refused second member leaves the composite with the first one only, so it can still be
    // sent.
    QCOMPARE(m_drv->FNAddTag(), EmuCode::FnTlvTooLarge);
    QCOMPARE(m_drv->FNSendSTLVTag(), 0);

    // The document as a whole: the first large tag fits, the second does not.
    QCOMPARE(m_drv->FNSendTag(), EmuCode::FnTlvTooLarge);
    QCOMPARE(documentTags().size(), 1);
    QCOMPARE(m_drv->FNSendTagOperation(), 0); // the operation has its own room
}

void TestEmuTags::refusesValuesLongerThanTheirTag_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("size");
    // An empty detail means the value is taken; otherwise it is the text expected after the error
    // text.
    QTest::addColumn<QString>("detail"); // empty: taken

    const QString text = QStringLiteral("строка из символов кодовой страницы 866");
    // Builds the expected detail: the tag, what it takes, its byte limit and the size that was
    // passed.
    const auto refused = [](int tag, const QString &takes, int limit, int size) {
        return QStringLiteral("тег %1: нужно %2 не более %3 байт (передано %4)")
            .arg(tag)
            .arg(takes)
            .arg(limit)
            .arg(size);
    };
    QTest::newRow("buyer's phone at 64") << 1008 << 7 << 64 << QString();
    QTest::newRow("buyer's phone at 65") << 1008 << 7 << 65 << refused(1008, text, 64, 65);
    QTest::newRow("item name at 128") << 1030 << 7 << 128 << QString();
    QTest::newRow("item name at 129") << 1030 << 7 << 129 << refused(1030, text, 128, 129);
    QTest::newRow("agent's phone at 20") << 1073 << 7 << 20 << refused(1073, text, 19, 20);
    QTest::newRow("buyer's INN at 13") << 1228 << 7 << 13 << refused(1228, text, 12, 13);
    QTest::newRow("receipt extra at 17") << 1192 << 7 << 17 << refused(1192, text, 16, 17);
    QTest::newRow("user attribute value at 257") << 1086 << 7 << 257 << refused(1086, text, 256, 257);
    QTest::newRow("marking code at 256") << 2000 << 7 << 256 << QString();
    QTest::newRow("product code as bytes at 33")
        << 1162 << 9 << 33 << refused(1162, QStringLiteral("байты 00h-FFh"), 32, 33);
    // Tag 1057 is a byte tag; sent as five characters of text it is not checked against a text
    // limit.
    QTest::newRow("a number tag sent as text") << 1057 << 7 << 5 << QString(); // numbers: limited by type
    QTest::newRow("cashier at 64") << 1021 << 7 << 64 << QString();
    QTest::newRow("cashier at 65") << 1021 << 7 << 65 << refused(1021, text, 64, 65);
    QTest::newRow("cashier's INN at 13") << 1203 << 7 << 13 << refused(1203, text, 12, 13);
    QTest::newRow("place of settlement at 257") << 1187 << 7 << 257 << refused(1187, text, 256, 257);
    QTest::newRow("correction basis number at 33") << 1179 << 7 << 33 << refused(1179, text, 32, 33);
}

// A text or byte value longer than its tag takes is refused by every way a
// tag goes to the device (single, composite member, ready TLV) and kept nowhere;
// the description names the tag and its limit.
void TestEmuTags::refusesValuesLongerThanTheirTag()
{
    QFETCH(int, tag);
    QFETCH(int, type);
    QFETCH(int, size);
    QFETCH(QString, detail);
    // The row's detail decides the outcome: empty means 0, anything else means TagValueBad.
    const int code = detail.isEmpty() ? 0 : int(EmuCode::TagValueBad);
    const QString description = detail.isEmpty() ? EmuErrorText(0) : EmuErrorText(code) + QStringLiteral(": ") + detail;
    // Only the digit '7', which is valid as text and as bytes alike, so length is the only thing
    // that can fail.
    const QByteArray value(size, '7');
    m_drv->setTagNumber(tag);
    m_drv->setTagType(type);
    m_drv->setTagValueStr(QString::fromLatin1(value));
    // Both value members hold the same bytes, so string rows and byte array rows read the same
    // input.
    m_drv->setTagValueBin(QString::fromLatin1(value));

    QCOMPARE(m_drv->FNSendTag(), code);
    QCOMPARE(m_drv->ResultCodeDescription(), description);
    QCOMPARE(m_drv->FNSendTagOperation(), code);

    // Tag 30001 has no description, so the composite sets no limit of its own and only the
    // member's limit applies.
    m_drv->setTagNumber(30001);
    QCOMPARE(m_drv->FNBeginSTLVTag(), 0);
    m_drv->setTagNumber(tag);
    QCOMPARE(m_drv->FNAddTag(), code);
    QCOMPARE(m_drv->ResultCodeDescription(), description);

    // The same tag as a ready record, which FNSendTLV must check against the same limit.
    const QByteArray tlv = LittleEndian(tag, 2) + LittleEndian(size, 2) + value;
    m_drv->setTLVData(QString::fromLatin1(tlv));
    QCOMPARE(m_drv->FNSendTLV(), code);
    QCOMPARE(m_drv->ResultCodeDescription(), description);

    // A taken value is kept twice in the document, from FNSendTag and FNSendTLV, and once in the
    // operation; the composite member is never sent.
    const QList<QByteArray> kept = code == 0 ? QList<QByteArray>{tlv, tlv} : QList<QByteArray>{};
    QCOMPARE(documentTags(), kept);
    QCOMPARE(operationTags(), code == 0 ? QList<QByteArray>{tlv} : QList<QByteArray>{});
}

// A composite longer than its tag takes is refused when it is sent and
// stays open, so a member fewer sends it.
void TestEmuTags::refusesCompositeLongerThanItsTag()
{
    // Members of 60 + 4 and 256 + 4 bytes add up to 324, four over the composite's 320.
    m_drv->setTagNumber(1084); // user attribute: at most 320 bytes
    QCOMPARE(m_drv->FNBeginSTLVTag(), 0);
    setStr(1085, QString(60, QLatin1Char('n')));
    QCOMPARE(m_drv->FNAddTag(), 0);
    setStr(1086, QString(256, QLatin1Char('v')));
    QCOMPARE(m_drv->FNAddTag(), 0);
    // The refusal leaves the composite open, which is why the second attempt below opens it again.
    QCOMPARE(m_drv->FNSendSTLVTag(), int(EmuCode::TagValueBad));
    QCOMPARE(m_drv->ResultCodeDescription(),
             EmuErrorText(EmuCode::TagValueBad) +
                 QStringLiteral(": тег 1084: нужно составной тег не более 320 байт (передано 324)"));
    QVERIFY(documentTags().isEmpty());

    m_drv->setTagNumber(1084);
    QCOMPARE(m_drv->FNBeginSTLVTag(), 0);
    setStr(1085, QString(60, QLatin1Char('n')));
    QCOMPARE(m_drv->FNAddTag(), 0);
    // 252 + 4 with 60 + 4 gives exactly 320, so the composite is taken.
    setStr(1086, QString(252, QLatin1Char('v')));
    QCOMPARE(m_drv->FNAddTag(), 0);
    QCOMPARE(m_drv->FNSendSTLVTag(), 0);
    QCOMPARE(documentTags().size(), 1);
    // The kept record is its 4-byte header plus the 320-byte value.
    QCOMPARE(documentTags().first().size(), 4 + 320);
}

void TestEmuTags::sendsRawTlvData_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("code");
    QTest::newRow("two tags") << hex("9504010001"
                                     "CB040000")
                              << 0;
    // Empty data is refused; there must be at least one complete record.
    QTest::newRow("empty") << QByteArray() << int(EmuCode::TLVDataBad);
    QTest::newRow("short header") << hex("950401") << int(EmuCode::TLVDataBad);
    // The header promises two value bytes, but only one follows.
    QTest::newRow("value cut short") << hex("95040200"
                                            "01")
                                     << int(EmuCode::TLVDataBad);
    // A record is refused for tag number 0 even though its length matches its value.
    QTest::newRow("tag number 0") << hex("00000100"
                                         "01")
                                  << int(EmuCode::TLVDataBad);
}

// FNSendTLV: ready TLV data (TLVData, one character per byte) go into the
// document as they are, once they parse as complete tags.
void TestEmuTags::sendsRawTlvData()
{
    QFETCH(QByteArray, data);
    QFETCH(int, code);
    m_drv->setTLVData(QString::fromLatin1(data));
    QCOMPARE(m_drv->FNSendTLV(), code);
    // The same data is sent to the operation as well, so the document and the operation lists are
    // checked against each other.
    QCOMPARE(m_drv->FNSendTLVOperation(), code);
    const QList<QByteArray> expected = code == 0 ? QList<QByteArray>{data} : QList<QByteArray>{};
    QCOMPARE(documentTags(), expected);
    QCOMPARE(operationTags(), expected);
}

void TestEmuTags::keepsTagsInDeviceMemory()
{
    setStr(1008, QStringLiteral("a@b"));
    QCOMPARE(m_drv->FNSendTag(), 0);
    setStr(1226, QStringLiteral("7700"));
    QCOMPARE(m_drv->FNSendTagOperation(), 0);
    m_drv->setTagNumber(1224);
    QCOMPARE(m_drv->FNBeginSTLVTag(), 0);

    // Another program opening the same memory file sees them in order.
    m_drv = &m_virtual.Open();
    setStr(1008, QStringLiteral("c@d"));
    QCOMPARE(m_drv->FNSendTag(), 0);
    // The document keeps both phone tags in the order they were sent, the earlier driver's first.
    QCOMPARE(documentTags(), (QList<QByteArray>{hex("F00303006140"
                                                    "62"),
                                                hex("F00303006340"
                                                    "64")}));
    QCOMPARE(operationTags(), QList<QByteArray>{hex("CA04040037373030")});

    // Closing the document forgets its tags and the composite left open.
    inFrame([](TEmuDevice &d) {
        // Clears the tags of the document, then of the operation and the open composite, as the
        // checks below show.
        EmuClearDocumentTags(d);
        return 0;
    });
    QVERIFY(documentTags().isEmpty());
    QVERIFY(operationTags().isEmpty());
    // The composite opened before Open was kept in device memory too, and clearing the document
    // closed it.
    QCOMPARE(m_drv->FNAddTag(), EmuCode::STLVNotOpen);
}

void TestEmuTags::describesTags_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("description"); // empty: not described

    QTest::newRow("agent sign") << 1057 << EmuTagType::Byte << 1 << QStringLiteral("Признак агента");
    QTest::newRow("cashier") << 1021 << EmuTagType::String << 64 << QStringLiteral("Кассир");
    QTest::newRow("cashier's INN") << 1203 << EmuTagType::String << 12 << QStringLiteral("ИНН кассира");
    QTest::newRow("place of settlement") << 1187 << EmuTagType::String << 256 << QStringLiteral("Место расчетов");
    QTest::newRow("VAT rate") << 1199 << EmuTagType::Byte << 1 << QStringLiteral("Ставка НДС");
    QTest::newRow("payment method") << 1214 << EmuTagType::Byte << 1 << QStringLiteral("Признак способа расчета");
    QTest::newRow("unit price") << 1079 << EmuTagType::VLN << 6
                                << QStringLiteral("Цена за единицу предмета расчета с учетом скидок и наценок");
    QTest::newRow("item amount") << 1043 << EmuTagType::VLN << 6
                                 << QStringLiteral("Стоимость предмета расчета с учетом скидок и наценок");
    QTest::newRow("check result") << 2106 << EmuTagType::Byte << 1
                                  << QStringLiteral("Результат проверки сведений о товаре");
    QTest::newRow("quantity") << 1023 << EmuTagType::FVLN << 8 << QStringLiteral("Количество предмета расчета");
    QTest::newRow("date and time") << 1012 << EmuTagType::UnixTime << 4 << QStringLiteral("Дата, время");
    QTest::newRow("shift number") << 1038 << EmuTagType::UInt32 << 4 << QStringLiteral("Номер смены");
    QTest::newRow("customer") << 1256 << EmuTagType::STLV << 1024 << QStringLiteral("Сведения о покупателе (клиенте)");
    QTest::newRow("correction basis") << 1174 << EmuTagType::STLV << 292 << QStringLiteral("Основание для коррекции");
    QTest::newRow("VAT 5 % (own number)")
        << 1119 << EmuTagType::VLN << 6 << QStringLiteral("Сумма НДС чека по ставке 5%");
    // Tag 9999 is not in the table, so it is expected to be refused with TagNotDescribed.
    QTest::newRow("unknown") << 9999 << 0 << 0 << QString();
}

// FNGetTagDescription answers from the tag table, for the tags of the
// documents as much as for those the pages send.
void TestEmuTags::describesTags()
{
    QFETCH(int, tag);
    QFETCH(int, type);
    QFETCH(int, length);
    QFETCH(QString, description);
    m_drv->setTagNumber(tag);
    if (description.isEmpty()) {
        // Returns before reading the properties, since nothing is said about them after a refusal.
        QCOMPARE(m_drv->FNGetTagDescription(), EmuCode::TagNotDescribed);
        return;
    }
    QCOMPARE(m_drv->FNGetTagDescription(), 0);
    // A described tag fills type, length and description, so all three are checked against the
    // table.
    QCOMPARE(m_drv->TagType(), type);
    QCOMPARE(m_drv->TagValueLength(), length);
    QCOMPARE(m_drv->TagDescription(), description);
}

// Every tag once, in number order; values of fixed width take exactly
// that width; every composite lists members, each a tag of the table.
void TestEmuTags::tableIsConsistent()
{
    const QHash<int, int> widths{
        {EmuTagType::Byte, 1}, {EmuTagType::UInt16, 2}, {EmuTagType::UInt32, 4}, {EmuTagType::UnixTime, 4}};
    int previous = 0;
    for (const TEmuTagInfo &t : EmuTagTable()) {
        const QByteArray what = QByteArray::number(t.number);
        // Strictly increasing numbers prove both the number order and that no tag appears twice.
        QVERIFY2(t.number > previous, what.constData());
        previous = t.number;
        // EmuFindTag must return the address of the table's own entry, not a copy.
        QCOMPARE(EmuFindTag(t.number), &t);
        QVERIFY2(!t.name.isEmpty() && !t.label.isEmpty() && t.length > 0, what.constData());
        // widths.value falls back to the tag's own length for types not in the map, so only Byte,
        // UInt16, UInt32 and UnixTime are tied to a width.
        QVERIFY2(t.length == widths.value(t.type, t.length), what.constData());
        QCOMPARE(t.type == EmuTagType::STLV, !t.members.isEmpty());
        // The composite view and the STLV type must always go together.
        QCOMPARE(t.view == TEmuTagView::Composite, t.type == EmuTagType::STLV);
        for (int member : t.members)
            QVERIFY2(EmuFindTag(member) && member != t.number, qPrintable(what + " " + QByteArray::number(member)));
    }
}

void TestEmuTags::nestsMembersIntoTheirComposite_data()
{
    QTest::addColumn<QByteArray>("chain");
    QTest::addColumn<int>("composite");
    QTest::addColumn<QByteArray>("nested");

    // Member records of the correction composite 1174 (type, date, number, text), with phone as a
    // tag that belongs to none.
    const QByteArray type = tlv(1173, "\x01"), phone = tlv(1008, "a@b"), date = tlv(1178, hex("00529365")),
                     number = tlv(1179, "N12"), text = tlv(1177, "x");
    QTest::newRow("gathered where the first stood")
        << type + number + phone + date << 1174 << type + tlv(1174, number + date) + phone;
    QTest::newRow("a composite there takes them after its own")
        << tlv(1174, date) + phone + number + text << 1174 << tlv(1174, date + number + text) + phone;
    QTest::newRow("members before the composite")
        << phone + number + tlv(1174, date) << 1174 << phone + tlv(1174, date + number);
    QTest::newRow("no members: as it was") << type + tlv(1174, date) + phone << 1174 << type + tlv(1174, date) + phone;
    // Only the tags that the table lists as members of 1256 are gathered; 1179 belongs to another
    // composite and stays outside.
    QTest::newRow("only the composite's own members")
        << tlv(1227, "Ivan") + number << 1256 << tlv(1256, tlv(1227, "Ivan")) + number;
    QTest::newRow("not a composite") << phone + number << 1008 << phone + number;
    // Two bytes too few for a header make the chain unparseable, so it is returned unchanged.
    QTest::newRow("not a chain") << number + hex("0810") << 1174 << number + hex("0810");
    // Value plus header fills one TLV exactly, so adding the 7-byte number record would go over
    // and nothing is nested.
    const QByteArray big = tlv(1177, QByteArray(EmuMaxTlvValue - 4, 'x'));
    QTest::newRow("would outgrow one TLV") << big + number << 1174 << big + number;
}

void TestEmuTags::nestsMembersIntoTheirComposite()
{
    QFETCH(QByteArray, chain);
    QFETCH(int, composite);
    QFETCH(QByteArray, nested);
    // Compared as spaced hex, so a failure shows which bytes differ.
    QCOMPARE(EmuTlvNestMembers(chain, composite).toHex(' '), nested.toHex(' '));
}

// The basis of a correction receipt, sent tag by tag after
// FNBeginCorrectionReceipt, is kept in the composite 1174: read back as
// TLV and in the document's text.
void TestEmuTags::correctionKeepsItsBasisInItsComposite()
{
    // A registered fiscal storage and an open shift are needed before a correction receipt can
    // start.
    QCOMPARE(RegisterVirtualFN(*m_drv), 0);
    QCOMPARE(m_drv->OpenSession(), 0);
    QCOMPARE(m_drv->FNBeginCorrectionReceipt(), 0);
    setStr(1177, QStringLiteral("Пересорт"));
    // The three basis tags are sent one by one, each as a plain document tag.
    QCOMPARE(m_drv->FNSendTag(), 0);
    m_drv->setTagNumber(1178);
    m_drv->setTagType(EmuTagType::UnixTime);
    m_drv->setTagValueDateTime(QDateTime(QDate(2024, 1, 2), QTime(0, 0)));
    QCOMPARE(m_drv->FNSendTag(), 0);
    setStr(1179, QStringLiteral("N12"));
    QCOMPARE(m_drv->FNSendTag(), 0);
    m_drv->setCalculationSign(1);
    m_drv->setCorrectionType(0);
    m_drv->setTaxType(1);
    m_drv->setSumm1(TCurrency::fromDouble(7));
    m_drv->setSumm2(TCurrency::fromDouble(7));
    // Building the receipt is where the sent basis tags have to be found gathered into their
    // composite.
    QCOMPARE(m_drv->FNBuildCorrectionReceipt2(), 0);

    QList<int> topLevel;
    QByteArray basis;
    // Reads the fiscal document record by record until the driver returns non-zero, which ends the
    // list.
    while (m_drv->FNReadFiscalDocumentTLV() == 0) {
        const QByteArray whole = m_drv->TLVData().toLatin1();
        // The tag number is the first two bytes, low byte first.
        const int tag = quint8(whole[0]) | (quint8(whole[1]) << 8);
        topLevel << tag;
        if (tag == 1174)
            basis = whole.mid(4);
    }
    // Exactly one 1174 at the top level, and none of its members left outside it.
    QCOMPARE(topLevel.count(1174), 1);
    for (int member : {1177, 1178, 1179})
        QVERIFY2(!topLevel.contains(member), qPrintable(QString::number(member)));
    QByteArray description;
    // The description is kept in CP866, so the expected member value is converted the same way.
    QVERIFY(EmuToCp866(QStringLiteral("Пересорт"), &description));
    QCOMPARE(basis.toHex(' '), (tlv(1177, description) + tlv(1178, hex("00529365")) + tlv(1179, "N12")).toHex(' '));

    m_drv->setRequestDocumentType(0);
    QCOMPARE(m_drv->FNGetDocumentAsString(), 0);
    const QStringList lines = m_drv->StringForPrinting().split(QStringLiteral("\r\n"));
    // The heading must be present and not the first line; the next three lines are its indented
    // members.
    const int head = int(lines.indexOf(QStringLiteral("Основание для коррекции")));
    QVERIFY2(head > 0, qPrintable(lines.join(QLatin1Char('\n'))));
    QCOMPARE(lines.mid(head + 1, 3),
             (QStringList{QStringLiteral("  Описание коррекции: Пересорт"),
                          QStringLiteral("  Дата документа основания для коррекции: 02.01.2024 00:00"),
                          QStringLiteral("  Номер документа основания для коррекции: N12")}));
}

QTEST_GUILESS_MAIN(TestEmuTags)
#include "tst_emu_tags.moc"
