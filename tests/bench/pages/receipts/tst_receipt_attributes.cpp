// The receipt attribute and tag pages against the recording driver: the
// exact property orders of every command, the composite tags and their
// sub-tags, the multi-phone split, the agent data read by other pages, and
// tag values beyond their type's limits refused before anything is sent.

#include "PageTestSupport.h"

#include "bench/pages/receipts/fmuFNAgent.h"
#include "bench/pages/receipts/fmuFNCheckAttributes.h"
#include "bench/pages/receipts/fmuFNTag.h"
#include "bench/pages/shared/FNAgentData.h"
#include "bench/pages/shared/FNTagValues.h"
#include "common/ErrorReport.h"
#include "driver/TarvoError.h"
#include "driver/untDriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QtTest>

#include <memory>

namespace {

// The writes of one string tag, then the call.
QStringList StrTag(int tag, const QString &value, const char *call)
{
    // Each string tag is recorded as four entries: the tag number, type 7 (the string code that
    // the tag page's type combo also uses), the text value, and the call that sends or adds it.
    return {QStringLiteral("TagNumber=%1").arg(tag), QStringLiteral("TagType=7"),
            QStringLiteral("TagValueStr=") + value, QLatin1String(call) + QStringLiteral("()")};
}

// Same shape as StrTag, for a one-byte tag: type 0 and an integer value. For example,
// ByteTag(1222, 68, ...) gives TagValueInt=68.
QStringList ByteTag(int tag, int value, const char *call)
{
    return {QStringLiteral("TagNumber=%1").arg(tag), QStringLiteral("TagType=0"),
            QStringLiteral("TagValueInt=%1").arg(value), QLatin1String(call) + QStringLiteral("()")};
}

// Date-and-time tags use type 6. The value is the recorder's text form of the date and time, such
// as 2026-01-15 00:00:00.
QStringList TimeTag(int tag, const QString &value, const char *call)
{
    return {QStringLiteral("TagNumber=%1").arg(tag), QStringLiteral("TagType=6"),
            QStringLiteral("TagValueDateTime=") + value, QLatin1String(call) + QStringLiteral("()")};
}

// Writes only the tag number before the call. Beginning or sending a composite carries no type or
// value; its sub-tags travel in the FNAddTag entries between the two.
QStringList Composite(int tag, const char *call)
{
    return {QStringLiteral("TagNumber=%1").arg(tag), QLatin1String(call) + QStringLiteral("()")};
}

// Every date control of a page is set to this one day, so date tags such as 1178, 1243 and 1263
// have a fixed expected value.
const QDate Day(2026, 1, 15);

// The page's controls set from a row: check boxes by name to clear or tick,
// then texts of edits by name.
void SetControls(QWidget *page, const QStringList &cleared, const QStringList &ticked, const QVariantMap &texts)
{
    // Boxes are cleared first, then ticked, then texts are set. A name in both lists ends up
    // ticked.
    for (const QString &name : cleared)
        Child<QCheckBox>(page, qPrintable(name))->setChecked(false);
    for (const QString &name : ticked)
        Child<QCheckBox>(page, qPrintable(name))->setChecked(true);
    // The QVariantMap is walked in key order. Tests that check sending order therefore show that
    // the page decides the order, not the order the edits were filled.
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        Child<QLineEdit>(page, qPrintable(it.key()))->setText(it.value().toString());
}

} // namespace

// Drives the receipt attribute, agent and tag pages against a recording driver and compares the
// exact log of property writes and calls each button produces. Errors the pages report land in
// FReports instead of on screen.
class TestReceiptAttributes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Makes the throw-away home current and builds the recording fixture once for the whole run.
    void initTestCase();
    // Before each test, clears the collected reports and restarts the fixture.
    void init();
    void cleanup();

    // Rows of agent page settings, each paired with the exact calls its button must record.
    void agentCommands_data();
    void agentCommands();
    void agentDocumentModeDisablesSupplierFields();
    // A failing sub-tag stops the agent data command before the composite is sent.
    void agentFailingTagEndsCommand();
    // The agent data the page offers to other pages exists only while the page does.
    void agentDataForOtherPages();
    void splitPhones_data();
    void splitPhones();

    void checkAttributeCommands_data();
    void checkAttributeCommands();
    void itemIndustryAttribute_data();
    void itemIndustryAttribute();
    // A failed FNAddTag leaves the customer composite begun: it is neither sent nor cancelled.
    void failedSubTagLeavesCompositeOpen();
    // Rows of values beyond their tag type's limits, each with the single refusal message
    // expected.
    void outOfRangeValuesSendNothing_data();
    void outOfRangeValuesSendNothing();

    // Rows covering each tag type: the value properties written, or the refusal.
    void tagProperties_data();
    void tagProperties();
    void tagDescription();

private:
    // The recorder owned by the fixture. It holds the call log, queued results and preset outputs.
    TRecordingDriver &Rec() { return FFixture->Recorder(); }
    // Clicks the button; the log from the click on.
    QStringList RunButton(QWidget *page, const QString &button);

    // Held by pointer so it can be created in initTestCase, after the home is in use.
    std::unique_ptr<TRecordingDriverFixture> FFixture;
    QStringList FReports;
    TErrorReports FReportHook{&FReports}; // every test's error reports
    // Every test runs inside this home once Use() has succeeded.
    TThrowAwayHome FHome;
};

void TestReceiptAttributes::initTestCase()
{
    // If the home cannot be used, the whole case fails before the fixture exists.
    QVERIFY(FHome.Use());
    // "." as the decimal separator of the FVLN field.
    QLocale::setDefault(QLocale::c());
    FFixture = std::make_unique<TRecordingDriverFixture>();
}

void TestReceiptAttributes::init()
{
    FReports.clear();
    // Each test starts from a restarted fixture, so queued results and outputs set in one test are
    // not seen by the next.
    FFixture->Restart();
}

// The driver is released after every test, before the next init restarts the fixture.
void TestReceiptAttributes::cleanup() { FreeDriver(); }

QStringList TestReceiptAttributes::RunButton(QWidget *page, const QString &button)
{
    // Clearing first means the returned log holds only what this click wrote and called, not what
    // building the page did.
    Rec().clearLog();
    Click(page, qPrintable(button));
    return Rec().log();
}

void TestReceiptAttributes::agentCommands_data()
{
    QTest::addColumn<bool>("document");
    QTest::addColumn<QStringList>("cleared");
    QTest::addColumn<QStringList>("ticked");
    QTest::addColumn<QVariantMap>("texts");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("calls");

    // Ticking bits 2 and 6 gives the mask 4 + 64 = 68.
    const QStringList signBoxes = {"chbAgentSign2", "chbAgentSign6"}; // mask 68
    // Clearing these leaves only the telephone (1075) and operation (1044) boxes in effect, as the
    // agent data rows expect.
    const QStringList otherAgentBoxes = {"chb1073", "chb1074", "chb1026", "chb1005", "chb1016"};
    const QStringList allAgentBoxes = otherAgentBoxes + QStringList{"chb1075", "chb1044"};
    // The trailing blank and the comma-space are dropped when the text is split into the two
    // numbers.
    const QVariantMap agentTexts = {{"edt1075", "+79001112233, +79004445566 "}, {"edt1044", R("Перевод")}};
    // Blanks around each telephone are trimmed. 1225 is the supplier's name, which is sent only
    // for the item.
    const QVariantMap supplierTexts = {{"edt1171", " 111 ,222"}, {"edt1225", R("ООО Поставщик")}};

    // Item mode binds the sign to the current item as 1222 with FNSendTagOperation. Document mode
    // sends the same mask as 1057 with FNSendTag.
    QTest::newRow("agent sign of the item") << false << QStringList() << signBoxes << QVariantMap()
                                            << "btnSendAgentSign" << ByteTag(1222, 68, "FNSendTagOperation");
    QTest::newRow("agent sign of the document")
        << true << QStringList() << signBoxes << QVariantMap() << "btnSendAgentSign" << ByteTag(1057, 68, "FNSendTag");
    // Each telephone in the comma list becomes its own 1075 sub-tag inside composite 1223.
    QTest::newRow("agent data of the item: one tag per telephone number")
        << false << otherAgentBoxes << QStringList() << agentTexts << "btnSendAgentData"
        << Composite(1223, "FNBeginSTLVTag") + StrTag(1075, "+79001112233", "FNAddTag") +
               StrTag(1075, "+79004445566", "FNAddTag") + StrTag(1044, R("Перевод"), "FNAddTag") +
               Composite(1223, "FNSendSTLVTagOperation");
    // The map is sorted by key (edt1005 first), yet the sub-tags go 1075, 1044, 1073, … 1016.
    // "3,4" is split into two 1073 sub-tags, like telephones.
    QTest::newRow("agent data of the item: every field in order")
        << false << QStringList() << QStringList()
        << QVariantMap{{"edt1075", "1"}, {"edt1044", "2"}, {"edt1073", "3,4"}, {"edt1074", "5"},
                       {"edt1026", "6"}, {"edt1005", "7"}, {"edt1016", "8"}}
        << "btnSendAgentData"
        << Composite(1223, "FNBeginSTLVTag") + StrTag(1075, "1", "FNAddTag") + StrTag(1044, "2", "FNAddTag") +
               StrTag(1073, "3", "FNAddTag") + StrTag(1073, "4", "FNAddTag") + StrTag(1074, "5", "FNAddTag") +
               StrTag(1026, "6", "FNAddTag") + StrTag(1005, "7", "FNAddTag") + StrTag(1016, "8", "FNAddTag") +
               Composite(1223, "FNSendSTLVTagOperation");
    // When no field is ticked, the composite is not even begun: the log stays empty.
    QTest::newRow("agent data with every box clear: nothing, not even the composite")
        << false << allAgentBoxes << QStringList() << agentTexts << "btnSendAgentData" << QStringList();
    // In document mode there is no composite. Each value goes as a separate FNSendTag.
    QTest::newRow("agent data of the document: each value a document tag")
        << true << otherAgentBoxes << QStringList() << agentTexts << "btnSendAgentData"
        << StrTag(1075, "+79001112233", "FNSendTag") + StrTag(1075, "+79004445566", "FNSendTag") +
               StrTag(1044, R("Перевод"), "FNSendTag");
    QTest::newRow("supplier data of the item")
        << false << QStringList() << QStringList() << supplierTexts << "btnSendSupplierData"
        << Composite(1224, "FNBeginSTLVTag") + StrTag(1171, "111", "FNAddTag") + StrTag(1171, "222", "FNAddTag") +
               StrTag(1225, R("ООО Поставщик"), "FNAddTag") + Composite(1224, "FNSendSTLVTagOperation");
    // In document mode only the 1171 telephones go; the 1225 name is not sent, matching its
    // disabled edit.
    QTest::newRow("supplier data of the document: telephones only")
        << true << QStringList() << QStringList() << supplierTexts << "btnSendSupplierData"
        << StrTag(1171, "111", "FNSendTag") + StrTag(1171, "222", "FNSendTag");
    // Both supplier boxes clear means no composite is begun and no call is made.
    QTest::newRow("supplier data with both boxes clear: nothing")
        << false << QStringList{"chb1171", "chb1225"} << QStringList() << supplierTexts << "btnSendSupplierData"
        << QStringList();
    // The supplier INN is a plain string tag, 1226, bound to the item.
    QTest::newRow("supplier INN") << false << QStringList() << QStringList()
                                  << QVariantMap{{"edtSupplierINN", "7701234567"}} << "btnSendSupplierINN"
                                  << StrTag(1226, "7701234567", "FNSendTagOperation");
    // With its box clear, the INN button sends nothing.
    QTest::newRow("supplier INN not used")
        << false << QStringList{"chbSupplierINN"} << QStringList() << QVariantMap{{"edtSupplierINN", "7701234567"}}
        << "btnSendSupplierINN" << QStringList();
}

void TestReceiptAttributes::agentCommands()
{
    QFETCH(bool, document);
    QFETCH(QStringList, cleared);
    QFETCH(QStringList, ticked);
    QFETCH(QVariantMap, texts);
    QFETCH(QString, button);
    QFETCH(QStringList, calls);

    TfmFNAgent page;
    // The radio choice is made before the controls are set, because document mode disables some of
    // them.
    Child<QRadioButton>(&page, document ? "rbDocument" : "rbPosition")->setChecked(true);
    SetControls(&page, cleared, ticked, texts);
    // Besides the exact calls, no row may produce an error report.
    COMPARE_CALLS(RunButton(&page, button), calls);
    QVERIFY(FReports.isEmpty());
}

void TestReceiptAttributes::agentDocumentModeDisablesSupplierFields()
{
    TfmFNAgent page;
    // The supplier INN controls and the 1225 name are the controls document mode disables. The
    // 1171 telephone edit stays enabled.
    const char *const names[] = {"edtSupplierINN", "chbSupplierINN", "btnSendSupplierINN", "edt1225", "chb1225"};
    Child<QRadioButton>(&page, "rbDocument")->setChecked(true);
    for (const char *name : names)
        QVERIFY2(!Child<QWidget>(&page, name)->isEnabled(), name);
    QVERIFY(Child<QWidget>(&page, "edt1171")->isEnabled());
    // A command re-enables the page's buttons, but not this one.
    Click(&page, "btnSendAgentSign");
    QVERIFY(!Child<QWidget>(&page, "btnSendSupplierINN")->isEnabled());
    // Going back to item mode enables every control in the list again.
    Child<QRadioButton>(&page, "rbPosition")->setChecked(true);
    for (const char *name : names)
        QVERIFY2(Child<QWidget>(&page, name)->isEnabled(), name);
}

void TestReceiptAttributes::agentFailingTagEndsCommand()
{
    TfmFNAgent page;
    // Three telephones, so three FNAddTag calls would be needed.
    SetControls(&page, {}, {}, {{"edt1075", "1, 2, 3"}});
    // The first FNAddTag succeeds and the second returns 5. With the third never made, the count
    // stays at 2.
    Rec().queueResults(TarvoMember::FNAddTag, {0, 5});
    RunButton(&page, "btnSendAgentData");
    QCOMPARE(Rec().callCount(TarvoMember::FNAddTag), 2);
    // The command ends at the failure, so composite 1223 is never sent.
    QCOMPARE(Rec().callCount(TarvoMember::FNSendSTLVTagOperation), 0);
    // Even after a failed command, the button is enabled again.
    QVERIFY(Child<QPushButton>(&page, "btnSendAgentData")->isEnabled());
}

void TestReceiptAttributes::agentDataForOtherPages()
{
    {
        TfmFNAgent page;
        // Merely constructing the agent page makes its data available to other pages.
        QVERIFY(HasFNAgentData());
        // Only the telephone and INN values stay in effect. chbAgentSign0 sets bit 0, so the sign
        // mask is 1.
        SetControls(&page, {"chb1044", "chb1073", "chb1074", "chb1026", "chb1005", "chb1016", "chb1171", "chb1225"},
                    {"chbAgentSign0"}, {{"edt1075", "1,2"}, {"edtSupplierINN", "123"}});
        // The item with agent: sign, agent data, supplier INN, then the
        // supplier composite even when it is empty.
        SendAgentPosition(Driver(), FNAgentData());
        // Unlike btnSendSupplierData, which sends nothing when both supplier boxes are clear, this
        // path still begins and sends composite 1224 with no sub-tags.
        COMPARE_CALLS(Rec().log(), ByteTag(1222, 1, "FNSendTagOperation") + Composite(1223, "FNBeginSTLVTag") +
                                       StrTag(1075, "1", "FNAddTag") + StrTag(1075, "2", "FNAddTag") +
                                       Composite(1223, "FNSendSTLVTagOperation") +
                                       StrTag(1226, "123", "FNSendTagOperation") + Composite(1224, "FNBeginSTLVTag") +
                                       Composite(1224, "FNSendSTLVTagOperation"));
    }
    // Once the page is destroyed, no agent data is available.
    QVERIFY(!HasFNAgentData());
    // Asking for the data without a page throws EDriverError rather than returning empty values.
    QVERIFY_THROWS_EXCEPTION(EDriverError, FNAgentData());
}

void TestReceiptAttributes::splitPhones_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("phones");
    // SplitPhones splits on commas, trims each entry, drops empty ones and keeps the original
    // order.
    QTest::newRow("one") << "+71234567890" << QStringList{"+71234567890"};
    QTest::newRow("comma and space") << "+7111, +7222" << QStringList{"+7111", "+7222"};
    QTest::newRow("blanks around, order kept") << "  3 ,1,  2 " << QStringList{"3", "1", "2"};
    QTest::newRow("empty entries dropped") << ",1,,2," << QStringList{"1", "2"};
    // Empty text yields an empty list, not a list holding one empty string.
    QTest::newRow("empty") << "" << QStringList();
}

void TestReceiptAttributes::splitPhones()
{
    QFETCH(QString, text);
    QFETCH(QStringList, phones);
    QCOMPARE(SplitPhones(text), phones);
}

void TestReceiptAttributes::checkAttributeCommands_data()
{
    // Combo index passed as text and converted with toInt in the test: 0 is correction by itself,
    // 1 is correction by order.
    QTest::addColumn<QString>("correctionType");
    QTest::addColumn<QStringList>("cleared");
    QTest::addColumn<QVariantMap>("texts");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("calls");

    // Tag 1178 carries only dtpDate, so its time is midnight.
    const QString midnight = QStringLiteral("2026-01-15 00:00:00");
    // With no text set, the page sends its e-mail field's initial text as it stands.
    QTest::newRow("customer e-mail") << "0" << QStringList() << QVariantMap() << "btnSendCustomerEmail"
                                     << QStringList{"CustomerEmail=+71234567890", "FNSendCustomerEmail()"};
    QTest::newRow("sender e-mail") << "0" << QStringList() << QVariantMap{{"edtSenderEmail", "a@b.ru"}}
                                   << "btnSendSenderEmail" << QStringList{"EmailAddress=a@b.ru", "FNSendSenderEmail()"};
    QTest::newRow("user attribute") << "0" << QStringList()
                                    << QVariantMap{{"edtUserAttributeName", "n"}, {"edtUserAttributeValue", "v"}}
                                    << "btnSendUserAttribute"
                                    << QStringList{"UserAttributeName=n", "UserAttributeValue=v",
                                                   "FNSendUserAttribute()"};
    // For correction by itself, 1179 is left out: only the type and the date are sent.
    QTest::newRow("correction by itself: 1173 and 1178")
        << "0" << QStringList() << QVariantMap{{"edtDocNumber", "N1"}} << "btnSendCorrectionData"
        << ByteTag(1173, 0, "FNSendTag") + TimeTag(1178, midnight, "FNSendTag");
    // For correction by order, the document number 1179 is inserted between the type and the date.
    QTest::newRow("correction by order: 1173, 1179, 1178")
        << "1" << QStringList() << QVariantMap{{"edtDocNumber", "N1"}} << "btnSendCorrectionData"
        << ByteTag(1173, 1, "FNSendTag") + StrTag(1179, "N1", "FNSendTag") + TimeTag(1178, midnight, "FNSendTag");
    // Birth date 1243 is sent as text in dd.MM.yyyy form. 1244 "643" and 1245 "21" are the page's
    // initial values. The customer composite is sent with FNSendSTLVTag, not bound to an item.
    QTest::newRow("customer data: every sub-tag in order")
        << "0" << QStringList()
        << QVariantMap{{"edtCustomer", R("Иванов")},
                       {"edtCustomerINN", "123456789012"},
                       {"edtCustomerDocumentData", "4510 123456"},
                       {"edtCustomerAddress", R("Москва")}}
        << "btnSendCustomerData"
        << Composite(1256, "FNBeginSTLVTag") + StrTag(1227, R("Иванов"), "FNAddTag") +
               StrTag(1228, "123456789012", "FNAddTag") + StrTag(1243, "15.01.2026", "FNAddTag") +
               StrTag(1244, "643", "FNAddTag") + StrTag(1245, "21", "FNAddTag") +
               StrTag(1246, "4510 123456", "FNAddTag") + StrTag(1254, R("Москва"), "FNAddTag") +
               Composite(1256, "FNSendSTLVTag");
    // Clearing the boxes leaves only the name 1227 and address 1254 in the composite.
    QTest::newRow("customer data: ticked sub-tags only")
        << "0"
        << QStringList{"chbCustomerINN", "chbCustomerBirthDate", "chbCustomerOrigin", "chbCustomerDocumentCode",
                       "chbCustomerDocumentData"}
        << QVariantMap{{"edtCustomer", "A"}, {"edtCustomerAddress", "B"}} << "btnSendCustomerData"
        << Composite(1256, "FNBeginSTLVTag") + StrTag(1227, "A", "FNAddTag") + StrTag(1254, "B", "FNAddTag") +
               Composite(1256, "FNSendSTLVTag");
    // 1273 combines dtOperationDate with dtOperationTime, giving 10:20:30 on the fixed day.
    QTest::newRow("operational attribute")
        << "0" << QStringList() << QVariantMap{{"edtOperationID", "255"}, {"edtOperationData", "op"}}
        << "btnSendOperationAttribute"
        << Composite(1270, "FNBeginSTLVTag") + ByteTag(1271, 255, "FNAddTag") + StrTag(1272, "op", "FNAddTag") +
               TimeTag(1273, "2026-01-15 10:20:30", "FNAddTag") + Composite(1270, "FNSendSTLVTag");
    // Here the composite is begun and sent even with no sub-tags. The unparseable "x" raises no
    // report because its box is clear (compare the "not a number" refusal row).
    QTest::newRow("operational attribute without its sub-tags: an empty composite")
        << "0" << QStringList{"chbOperationID", "chbOperationData", "chbOperationDateTime"}
        << QVariantMap{{"edtOperationID", "x"}} << "btnSendOperationAttribute"
        << Composite(1270, "FNBeginSTLVTag") + Composite(1270, "FNSendSTLVTag");
    // The cleared box governs the document number 1264, so "12" is not sent. 1262 "001" is the
    // page's initial identifier.
    QTest::newRow("industry attribute of the receipt")
        << "0" << QStringList{"chbIndustryDocNumber"}
        << QVariantMap{{"edtIndustryDocNumber", "12"}, {"edtIndustryReqValue", "val"}}
        << "btnSendCheckIndustryAttribute"
        << Composite(1261, "FNBeginSTLVTag") + StrTag(1262, "001", "FNAddTag") +
               StrTag(1263, "15.01.2026", "FNAddTag") + StrTag(1265, "val", "FNAddTag") +
               Composite(1261, "FNSendSTLVTag");
    // The amount 1082 is a six-byte VLN (type 3) in kopecks. Its value property is TagValueVLN,
    // not TagValueInt.
    QStringList cashless = Composite(1235, "FNBeginSTLVTag");
    cashless << "TagNumber=1082"
             << "TagType=3"
             << "TagValueLength=6"
             << "TagValueVLN=1234"
             << "FNAddTag()";
    // A comma is accepted as the decimal separator: 12,34 × 100 = 1234 kopecks.
    QTest::newRow("cashless details: 12,34 is 1234 kopecks")
        << "0" << QStringList()
        << QVariantMap{{"edtCashlessSumm", "12,34"},
                       {"edtCashlessPaymentSign", "2"},
                       {"edtCashlessID", "id"},
                       {"edtCashlessDet", "det"}}
        << "btnSendCashless"
        << cashless + ByteTag(1236, 2, "FNAddTag") + StrTag(1237, "id", "FNAddTag") + StrTag(1238, "det", "FNAddTag") +
               Composite(1235, "FNSendSTLVTag");
    QStringList cashlessNoDet = Composite(1235, "FNBeginSTLVTag");
    cashlessNoDet << "TagNumber=1082"
                  << "TagType=3"
                  << "TagValueLength=6"
                  << "TagValueVLN=1001"
                  << "FNAddTag()";
    // 10.005 becomes 1001 kopecks, so the half kopeck rounds up. With chbCashlessDet clear, 1238
    // is left out.
    QTest::newRow("cashless details without 1238, amount rounded")
        << "0" << QStringList{"chbCashlessDet"}
        << QVariantMap{{"edtCashlessSumm", "10.005"}, {"edtCashlessPaymentSign", "0"}, {"edtCashlessID", "id"}}
        << "btnSendCashless"
        << cashlessNoDet + ByteTag(1236, 0, "FNAddTag") + StrTag(1237, "id", "FNAddTag") +
               Composite(1235, "FNSendSTLVTag");
}

void TestReceiptAttributes::checkAttributeCommands()
{
    QFETCH(QString, correctionType);
    QFETCH(QStringList, cleared);
    QFETCH(QVariantMap, texts);
    QFETCH(QString, button);
    QFETCH(QStringList, calls);

    TfmFNCheckAttributes page;
    // All four date controls get the fixed day, so every date tag in the rows is predictable.
    const char *const dates[] = {"dtpDate", "dtpCustomerBirthDate", "dtOperationDate", "dtIndustryDocDate"};
    for (const char *name : dates)
        Child<QDateEdit>(&page, name)->setDate(Day);
    Child<QTimeEdit>(&page, "dtOperationTime")->setTime(QTime(10, 20, 30));
    auto *type = Child<QComboBox>(&page, "cbCorrectionType");
    type->setCurrentIndex(correctionType.toInt());
    // The document number edit is enabled only for correction by order (index 1).
    QCOMPARE(Child<QLineEdit>(&page, "edtDocNumber")->isEnabled(), type->currentIndex() == 1);
    SetControls(&page, cleared, {}, texts);
    COMPARE_CALLS(RunButton(&page, button), calls);
    QVERIFY(FReports.isEmpty());
}

void TestReceiptAttributes::itemIndustryAttribute_data()
{
    QTest::addColumn<bool>("cashCore");
    QTest::addColumn<QStringList>("calls");
    // Model parameter 28 is read first to decide how an item's industry attribute is written.
    const QStringList capability = {"ModelParamNumber=28", "ReadModelParamValue()"};
    // When the cash core is present, the sub-tags go inside composite 1260 bound to the item.
    QTest::newRow("cash core: composite 1260 bound to the item")
        << true
        << capability + Composite(1260, "FNBeginSTLVTag") + StrTag(1262, "001", "FNAddTag") +
               StrTag(1264, "7", "FNAddTag") + Composite(1260, "FNSendSTLVTagOperation");
    // Without it, there is no composite: each sub-tag goes as its own FNSendTagOperation.
    QTest::newRow("no cash core: each sub-tag bound to the item by itself")
        << false << capability + StrTag(1262, "001", "FNSendTagOperation") + StrTag(1264, "7", "FNSendTagOperation");
}

void TestReceiptAttributes::itemIndustryAttribute()
{
    QFETCH(bool, cashCore);
    QFETCH(QStringList, calls);
    // The recorder answers ReadModelParamValue with ModelParamValue equal to this row's flag.
    Rec().setOutput(TarvoMember::ReadModelParamValue, TarvoMember::ModelParamValue, cashCore);
    TfmFNCheckAttributes page;
    // Clearing date and value leaves 1262 (initial "001") and 1264 with the typed "7".
    SetControls(&page, {"chbIndustryDocDate", "chbIndustryReqValue"}, {}, {{"edtIndustryDocNumber", "7"}});
    COMPARE_CALLS(RunButton(&page, "btnSendItemIndustryAttribute"), calls);
}

void TestReceiptAttributes::failedSubTagLeavesCompositeOpen()
{
    // The second sub-tag fails: the command ends there, the composite is
    // neither sent nor cancelled.
    TfmFNCheckAttributes page;
    // The first FNAddTag succeeds and the second returns 3.
    Rec().queueResults(TarvoMember::FNAddTag, {0, 3});
    const QStringList log = RunButton(&page, "btnSendCustomerData");
    QCOMPARE(Rec().callCount(TarvoMember::FNAddTag), 2);
    // Nothing follows the failed FNAddTag: no FNSendSTLVTag and no cancel.
    QCOMPARE(log.last(), QStringLiteral("FNAddTag()"));
    // A failing driver code is not an error report, unlike the range refusals below.
    QVERIFY(FReports.isEmpty());
}

void TestReceiptAttributes::outOfRangeValuesSendNothing_data()
{
    QTest::addColumn<QVariantMap>("texts");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");

    // Format of the range refusal: tag, lower bound, upper bound.
    const QString range = R("Значение тега %1 вне допустимого диапазона (от %2 до %3)");
    QTest::newRow("operation identifier above a byte")
        << QVariantMap{{"edtOperationID", "256"}} << "btnSendOperationAttribute" << range.arg(1271).arg(0).arg(255);
    QTest::newRow("operation identifier not a number")
        << QVariantMap{{"edtOperationID", "x"}} << "btnSendOperationAttribute"
        << QStringLiteral("'x' is not a valid integer value");
    QTest::newRow("payment method sign above a byte")
        << QVariantMap{{"edtCashlessPaymentSign", "300"}} << "btnSendCashless" << range.arg(1236).arg(0).arg(255);
    // 2814749767106.56 × 100 = 281474976710656 kopecks, one above 2^48 − 1 = 281474976710655, the
    // most six bytes hold.
    QTest::newRow("cashless amount beyond six bytes")
        << QVariantMap{{"edtCashlessSumm", "2814749767106.56"}} << "btnSendCashless"
        << range.arg(1082).arg(0).arg(281474976710655LL);
    QTest::newRow("negative cashless amount")
        << QVariantMap{{"edtCashlessSumm", "-1"}} << "btnSendCashless" << range.arg(1082).arg(0).arg(281474976710655LL);
    // Two commas make the text unparseable, so this refusal differs from the range one.
    QTest::newRow("cashless amount not a number") << QVariantMap{{"edtCashlessSumm", "1,2,3"}} << "btnSendCashless"
                                                  << QStringLiteral("'1,2,3' is not a valid floating point value");
}

void TestReceiptAttributes::outOfRangeValuesSendNothing()
{
    QFETCH(QVariantMap, texts);
    QFETCH(QString, button);
    QFETCH(QString, message);

    TfmFNCheckAttributes page;
    SetControls(&page, {}, {}, texts);
    // The value is checked before any property is written, so the log stays completely empty.
    COMPARE_CALLS(RunButton(&page, button), QStringList());
    // Exactly one report, carrying this row's message.
    QCOMPARE(FReports, QStringList{message});
    // After a refusal the button is enabled again.
    QVERIFY(Child<QPushButton>(&page, qPrintable(button))->isEnabled());
}

void TestReceiptAttributes::tagProperties_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QVariantMap>("texts");
    QTest::addColumn<QString>("button");
    // TagNumber and TagType are not in this column; tagProperties puts them in front of it for
    // accepted rows.
    QTest::addColumn<QStringList>("calls"); // after TagNumber and TagType
    QTest::addColumn<QString>("message");   // the refusal, when the value is refused

    // The tag page's initial tag number is 1008, so each refusal names that tag.
    const QString range = R("Значение тега 1008 вне допустимого диапазона (от %1 до %2)");
    QTest::newRow("byte") << 0 << QVariantMap{{"edtTagValueInt", "255"}} << "btnFNSendTag"
                          << QStringList{"TagValueInt=255", "FNSendTag()"} << QString();
    QTest::newRow("byte beyond 255") << 0 << QVariantMap{{"edtTagValueInt", "256"}} << "btnFNSendTag" << QStringList()
                                     << range.arg(0).arg(255);
    QTest::newRow("uint16 beyond 65535") << 1 << QVariantMap{{"edtTagValueInt", "65536"}} << "btnFNSendTag"
                                         << QStringList() << range.arg(0).arg(65535);
    // 4294967295 is accepted and written as the signed 32-bit TagValueInt −1, the same low 32
    // bits.
    QTest::newRow("uint32: the low 32 bits")
        << 2 << QVariantMap{{"edtTagValueInt", "4294967295"}} << "btnSendTagOperation"
        << QStringList{"TagValueInt=-1", "FNSendTagOperation()"} << QString();
    // A uint32 cannot be negative, so −1 is refused with the range up to 4294967295.
    QTest::newRow("uint32 negative") << 2 << QVariantMap{{"edtTagValueInt", "-1"}} << "btnFNSendTag" << QStringList()
                                     << range.arg(0).arg(4294967295LL);
    // 258 = 0x0102, and its two bytes are written low first: 0x02, 0x01.
    QTest::newRow("VLN: little-endian bytes of the length")
        << 3 << QVariantMap{{"edtTagValueBin", "258"}, {"edtTagValueLength", "2"}} << "btnFNSendTag"
        << QStringList{QStringLiteral("TagValueBin=") + QChar(2) + QChar(1), "TagValueLength=2", "FNSendTag()"}
        << QString();
    // A length of 9 exceeds eight bytes, so the value is written empty while the length stays 9.
    QTest::newRow("VLN with length 9: empty value")
        << 3 << QVariantMap{{"edtTagValueBin", "258"}, {"edtTagValueLength", "9"}} << "btnFNSendTag"
        << QStringList{"TagValueBin=", "TagValueLength=9", "FNSendTag()"} << QString();
    // 256 needs two bytes, so with length 1 it is refused with the range 0 to 255.
    QTest::newRow("VLN that does not fit its length")
        << 3 << QVariantMap{{"edtTagValueBin", "256"}, {"edtTagValueLength", "1"}} << "btnFNSendTag" << QStringList()
        << range.arg(0).arg(255);
    QTest::newRow("bit field") << 5 << QVariantMap{{"edtTagValueBin", "5"}, {"edtTagValueLength", "1"}}
                               << "btnFNSendTag"
                               << QStringList{QStringLiteral("TagValueBin=") + QChar(5), "TagValueLength=1",
                                              "FNSendTag()"}
                               << QString();
    // FVLN passes the number itself through TagValueFVLND along with the length; no bytes are
    // built.
    QTest::newRow("FVLN") << 11 << QVariantMap{{"edtTagValueFVLN", "1.5"}, {"edtTagValueLength", "3"}} << "btnFNSendTag"
                          << QStringList{"TagValueFVLND=1.5", "TagValueLength=3", "FNSendTag()"} << QString();
    // The 456 ms set on dtpTime are dropped, leaving 10:20:30.
    QTest::newRow("date and time, milliseconds cleared")
        << 6 << QVariantMap() << "btnFNSendTag" << QStringList{"TagValueDateTime=2026-01-15 10:20:30", "FNSendTag()"}
        << QString();
    QTest::newRow("string") << 7 << QVariantMap{{"edtTagValueStr", "abc"}} << "btnSendTagOperation"
                            << QStringList{"TagValueStr=abc", "FNSendTagOperation()"} << QString();
    // A composite tag has no value property: only the send call follows the type.
    QTest::newRow("STLV: no value") << 8 << QVariantMap() << "btnFNSendTag" << QStringList{"FNSendTag()"} << QString();
}

void TestReceiptAttributes::tagProperties()
{
    QFETCH(int, type);
    QFETCH(QVariantMap, texts);
    QFETCH(QString, button);
    QFETCH(QStringList, calls);
    QFETCH(QString, message);

    TfmFNTag page;
    auto *types = Child<QComboBox>(&page, "cbTagType");
    // Rows name the type by its code in the combo's item data, not by its position.
    types->setCurrentIndex(types->findData(type));
    Child<QDateEdit>(&page, "dtpDate")->setDate(Day);
    Child<QTimeEdit>(&page, "dtpTime")->setTime(QTime(10, 20, 30, 456));
    SetControls(&page, {}, {}, texts);
    // A value typed into a field the type does not use is not sent.
    Child<QLineEdit>(&page, type == 7 ? "edtTagValueInt" : "edtTagValueStr")->setText(QStringLiteral("1"));
    // A call that is not checked: a failing code still ends normally.
    Rec().setResult(TarvoMember::FNSendTag, 5);
    // Accepted rows begin with the tag number and type; a refused row must record nothing at all.
    const QStringList expected = message.isEmpty()
                                     ? QStringList{"TagNumber=1008", QStringLiteral("TagType=%1").arg(type)} + calls
                                     : QStringList();
    COMPARE_CALLS(RunButton(&page, button), expected);
    QCOMPARE(FReports, message.isEmpty() ? QStringList() : QStringList{message});
}

void TestReceiptAttributes::tagDescription()
{
    TfmFNTag page;
    Child<QLineEdit>(&page, "edtTagNumber")->setText(QStringLiteral("1057"));
    // These outputs are what FNGetTagDescription hands back: type 0, length 1 and the description
    // text.
    Rec().setOutput(TarvoMember::FNGetTagDescription, TarvoMember::TagType, 0);
    Rec().setOutput(TarvoMember::FNGetTagDescription, TarvoMember::TagValueLength, 1);
    Rec().setOutput(TarvoMember::FNGetTagDescription, TarvoMember::TagDescription, R("Признак агента"));
    COMPARE_CALLS(RunButton(&page, "btnFNGetTagDescription"), (QStringList{"TagNumber=1057", "FNGetTagDescription()"}));
    // The page selects the combo entry for the returned type and fills length and description from
    // the outputs.
    QCOMPARE(Child<QComboBox>(&page, "cbTagType")->currentText(), R("0. Тип Byte"));
    QCOMPARE(Child<QLineEdit>(&page, "edtTagValueLength")->text(), QStringLiteral("1"));
    QCOMPARE(Child<QLineEdit>(&page, "edtTagDescription")->text(), R("Признак агента"));
    // For a byte type, the integer value edit is enabled and the string edit disabled.
    QVERIFY(Child<QLineEdit>(&page, "edtTagValueInt")->isEnabled());
    QVERIFY(!Child<QLineEdit>(&page, "edtTagValueStr")->isEnabled());
}

// Runs the test object with the standard QtTest main. The throw-away home comes from FHome rather
// than a helper main.
QTEST_MAIN(TestReceiptAttributes)
#include "tst_receipt_attributes.moc"
