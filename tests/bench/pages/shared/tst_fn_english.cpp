/*
 * Runs the FN decoding tables, the FN report blocks and the reason-code dialog with the English
 * catalogue bound, and fails on any text they produce that still holds Cyrillic letters.
 * initTestCase must run first: it binds the catalogue and turns on form translation, which the
 * dialog test needs. Each later slot only feeds codes, bits or a recording driver in and checks
 * the text that comes out.
 */
#include "RecordingDriver.h"
#include "TestSupport.h"
#include "bench/pages/shared/FNReport.h"
#include "bench/pages/shared/untFNDecode.h"
#include "common/FormTranslate.h"
#include "common/Gettext.h"
#include "common/fmuReasonCodes.h"
#include "driver/Tarvo.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtTest>

#include <memory>

// The FN texts and the reason-code dialog in English: every text the FN
// decoding tables, the report blocks and the dialog produce has an entry in
// the English catalogue, and the dialog runs the form translation pass.
class TestFNEnglish : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void decodingTablesAreTranslated();
    void reportBlocksAreTranslated();
    void reasonDialogIsTranslated();
};

namespace {

// The argument is evaluated once into text_, so an expression that builds a report or calls a
// decoder runs only once for both the check and the failure message. The do/while(false) wrapper
// makes the macro a single statement, so it is safe after an unbraced for or if.
#define VERIFY_ENGLISH(text)                                                                                           \
    do {                                                                                                               \
        const QString text_ = (text);                                                                                  \
        QVERIFY2(!HasCyrillic(text_), qPrintable(QStringLiteral("untranslated: ") + text_));                           \
    } while (false)

} // namespace

void TestFNEnglish::initTestCase()
{
    // If the catalogue cannot be bound, every later text would come back in Russian and every
    // check would fail, so the run stops here instead.
    QVERIFY(UseCatalogueLanguage("en"));
    SetFormTranslation(true);

    // A known translation is compared literally, which proves the catalogue entries are being
    // looked up and not just that the language call returned true.
    QCOMPARE(GetFNErrorDescription(3), QStringLiteral("FN failure"));
}

void TestFNEnglish::decodingTablesAreTranslated()
{
    // All 256 codes are walked, not just the known ones, so the unknown-code fallback texts of
    // each table must also have English entries.
    for (int code = 0; code < 256; ++code) {
        VERIFY_ENGLISH(GetFNErrorDescription(code));
        VERIFY_ENGLISH(FNStatusDocumentTypeToStr(code));
        VERIFY_ENGLISH(FNFindDocumentTypeToStr(code));
        VERIFY_ENGLISH(FNDocumentDataToStr(code));
        VERIFY_ENGLISH(FNSessionStateToStr(code));
        VERIFY_ENGLISH(FNVersionTypeToStr(code));
        VERIFY_ENGLISH(FNOSUSupportStatusToStr(code));
        VERIFY_ENGLISH(OKPKeysUpdateAnswerToStr(quint8(code)));
        VERIFY_ENGLISH(ReasonCodeToStr(code));
        // Status 3 sets both low note bits; in tst_fnreport the bit 1 note wins when both are set,
        // so the bit 0 note needs the separate call below.
        VERIFY_ENGLISH(GetUpdateKeysResult(code, 3));
    }
    VERIFY_ENGLISH(GetUpdateKeysResult(0, 1));
    // Bits with no meaning are included on purpose: whatever text a bit function returns for them
    // must also be free of Cyrillic.
    for (int bit = 0; bit < 32; ++bit) {
        VERIFY_ENGLISH(FNLifeStateBitText(bit));
        VERIFY_ENGLISH(WorkModeBitText(bit));
        VERIFY_ENGLISH(WorkModeExBitText(bit));
        VERIFY_ENGLISH(TaxSystemBitText(bit));
        VERIFY_ENGLISH(ReasonCodeExText(bit));
    }
}

void TestFNEnglish::reportBlocksAreTranslated()
{
    // The recording driver feeds TTarvo the preset member values; members that are not preset keep
    // whatever the recording driver returns by default.
    auto rec = std::make_shared<TRecordingDriver>();
    TTarvo driver(rec);
    TFNReport report;
    report.AddFNStatus(driver);
    // These six types are the ones with type-specific lines in tst_fnreport's foundDocument, so
    // every branch of the found-document block is translated.
    for (const int type : {1, 2, 3, 6, 11, 21}) {
        rec->preset(TarvoMember::DocumentType, type);
        // An int of -1 has all 32 bits set, so the reason block prints a line for every bit that
        // has a reason text.
        rec->preset(TarvoMember::RegistrationReasonCodeEx, -1);
        report.AddFoundDocument(driver);
    }
    // A mask of 0xFF turns on all eight low bits, so each work-mode bit line of the registration
    // page is produced and checked.
    report.AddWorkMode(0xFF, FNRegWorkModeBits);
    report.AddWorkModeEx(0xFF, FNRegWorkModeExBits);
    for (const QString &line : report.Lines())
        VERIFY_ENGLISH(line);
}

void TestFNEnglish::reasonDialogIsTranslated()
{
    TfmReasonCodes dialog;
    // Both texts are compared literally because they come from the form translation pass, which
    // HasCyrillic alone would not tell apart from a hand-written English string.
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Reasons for a change of cash register data"));
    // The check box text numbers the bits from one, so bit 31 is shown as reason 32.
    QCOMPARE(dialog.BoxForBit(31)->text(), QStringLiteral("32. Other reasons"));
    for (const int bit : ReasonCodeExBits())
        VERIFY_ENGLISH(dialog.BoxForBit(bit)->text());
}

QTEST_MAIN(TestFNEnglish)
#include "tst_fn_english.moc"
