// The FN documents page and its range dialog against the recording driver:
// each command's exact calls and output, the short type texts, the document
// list read on the worker (stopped in the middle, ended by a failed search,
// an empty range), the range dialog's bounds and the TLV file saved.

#include "PageTestSupport.h"

#include "bench/pages/fn/fmuFNData.h"
#include "bench/pages/fn/fmuSelectFNDocumentRange.h"
#include "common/ErrorReport.h"
#include "driver/untDriver.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <atomic>
#include <memory>

namespace {

// The rows of the list, each as its five column texts joined by "|".
QStringList Rows(QTreeWidget *list)
{
    // Goes by list->columnCount(), so every column is joined, empty ones included. In listRead the
    // first row comes out as "1|01.03.2026 10:00:01|откр. смены №12|-|1001".
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QStringList cells;
        for (int column = 0; column < list->columnCount(); ++column)
            cells << list->topLevelItem(i)->text(column);
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

} // namespace

// Each test function, and each data row, gets a fresh page and a restarted recorder from init(),
// so outputs, queued results and onCall scripts set by one test do not reach the next.
class TestFNData : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void typeTexts_data();
    void typeTexts();
    void commands_data();
    void commands();
    void documentTextShowsGroupSeparators_data();
    void documentTextShowsGroupSeparators();
    void readWholeTLV_data();
    void readWholeTLV();
    void sendTLV_data();
    void sendTLV();
    void listRead();
    void listStoppedInTheMiddle();
    void listEndsAtFailedSearch();
    void emptyRangeReadsNothing();
    void listButtonAsksForTheRange_data();
    void listButtonAsksForTheRange();
    void rangeDialogBounds();
    void saveTLVText();

private:
    // Valid only after initTestCase has built the fixture.
    TRecordingDriver &Rec() { return FFixture->Recorder(); }
    // FNFindDocument answers for numbers 1-9: document n is a receipt of
    // n * 10.50 with operation (n % 4) + 1, except 1 (shift 12 opened).
    void ScriptDocuments();
    // Looks the list up in the current page, so it may be called only between init() and
    // cleanup().
    QTreeWidget *List() { return Child<QTreeWidget>(FPage.get(), "lvDocuments"); }

    std::unique_ptr<TRecordingDriverFixture> FFixture;
    std::unique_ptr<TfmFNData> FPage;
    QStringList FReports;
    TErrorReports FReportHook{&FReports}; // every test's error reports
    // Made current by Use() in initTestCase, before the recording fixture is built.
    TThrowAwayHome FHome;
};

// The default locale is set to C before any page exists, so the page formats through the default
// QLocale the same way on every machine, with the "21.00" decimal point the expected texts use.
void TestFNData::initTestCase()
{
    QVERIFY(FHome.Use());
    QLocale::setDefault(QLocale::c());
    FFixture = std::make_unique<TRecordingDriverFixture>();
}

// Reports are cleared first, because QVERIFY(FReports.isEmpty()) in a test must see only what that
// test produced.
void TestFNData::init()
{
    FReports.clear();
    FFixture->Restart();
    FPage = std::make_unique<TfmFNData>();
}

// The page goes before FreeDriver(), so it is destroyed while the driver it used still exists.
void TestFNData::cleanup()
{
    FPage.reset();
    FreeDriver();
}

// A worked example: for n = 2 the script presets type 3, operation 2 % 4 + 1 = 3, sum "21.00",
// date 02.03.2026, time 10:00:02 and sign "1002". Returning KeepCode leaves the result code to
// setResult or queueResults, which listEndsAtFailedSearch relies on.
void TestFNData::ScriptDocuments()
{
    Rec().onCall(TarvoMember::FNFindDocument, [](TRecordingDriver &rec) {
        const int n = rec.GetProperty(TarvoMember::DocumentNumber).toInt();
        rec.preset(TarvoMember::DocumentType, n == 1 ? 2 : 3);
        rec.preset(TarvoMember::OperationType, n % 4 + 1);
        rec.preset(TarvoMember::Summ1, QString::number(n * 10.5, 'f', 2));
        rec.preset(TarvoMember::SessionNumber, 12);
        rec.preset(TarvoMember::Date, QDate(2026, 3, n));
        rec.preset(TarvoMember::Time, QTime(10, 0, n));
        rec.preset(TarvoMember::FiscalSignAsString, QString::number(1000 + n));
        return TRecordingDriver::KeepCode;
    });
}

// The session number is appended only for shift opening and closing (types 2 and 5). checkType
// picks the operation word, so an unknown operation 5 leaves a bare "чек". For type 11, checkType
// 3 adds nothing.
void TestFNData::typeTexts_data()
{
    QTest::addColumn<int>("docType");
    QTest::addColumn<int>("checkType");
    QTest::addColumn<int>("session");
    QTest::addColumn<QString>("text");
    QTest::newRow("registration") << 1 << 1 << 3 << R("регистрация ФН");
    QTest::newRow("shift 12 opened") << 2 << 0 << 12 << R("откр. смены №12");
    QTest::newRow("receipt of income") << 3 << 1 << 1 << R("чек прихода");
    QTest::newRow("BSO, return of income") << 4 << 2 << 1 << R("БСО возвр. прихода");
    QTest::newRow("shift 7 closed") << 5 << 1 << 7 << R("закр. смены №7");
    QTest::newRow("FN closed") << 6 << 0 << 0 << R("закр. фн");
    QTest::newRow("operator confirmation") << 7 << 0 << 0 << R("подтв. оператора");
    QTest::newRow("re-registration: no operation") << 11 << 3 << 0 << R("изм. парам. регистрации");
    QTest::newRow("calculation state") << 21 << 0 << 0 << R("отч. о тек. сост. расч.");
    QTest::newRow("correction receipt of expense") << 31 << 3 << 0 << R("чек корр. расхода");
    QTest::newRow("correction BSO, return of expense") << 41 << 4 << 0 << R("БСО корр. возвр. расхода");
    QTest::newRow("receipt, unknown operation") << 3 << 5 << 0 << R("чек");
    QTest::newRow("unknown type") << 99 << 1 << 4 << R("неизв.");
}

// Calls the free function directly, with no driver or page involved.
void TestFNData::typeTexts()
{
    QFETCH(int, docType);
    QFETCH(int, checkType);
    QFETCH(int, session);
    QFETCH(QString, text);
    QCOMPARE(FNDocumentTypeText(docType, checkType, session), text);
}

// Each row gives the button to click and the driver method whose result is forced to code. It then
// gives the exact ordered log, the memo lines, and the document-number edit's text afterwards.
void TestFNData::commands_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("method");
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QStringList>("memo");
    QTest::addColumn<QString>("number"); // the edit afterwards

    // ShowTagNumber=false follows from commands() unchecking chbShowTag before the click.
    const QStringList asText = {"RequestDocumentType=0", "ShowTagNumber=false", "DocumentNumber=5",
                                "FNGetDocumentAsString()"};
    // The recorded output "КАССОВЫЙ ЧЕК\r\nИТОГ: 10.00" is expected to show as these two memo
    // lines.
    const QStringList document = {R("КАССОВЫЙ ЧЕК"), R("ИТОГ: 10.00")};
    QTest::newRow("read as text") << "btnReadTLVDoc"
                                  << "FNGetDocumentAsString" << 0 << asText << document << "5";
    // A result of 2 from FNGetDocumentAsString still leaves the document in the memo.
    QTest::newRow("read as text, not checked") << "btnReadTLVDoc"
                                               << "FNGetDocumentAsString" << 2 << asText << document << "5";
    // FNGetStatus reports 9, and the page writes that number into the edit before reading.
    QTest::newRow("last document") << "btnReadLastDocument"
                                   << "FNGetDocumentAsString" << 0
                                   << QStringList{"FNGetStatus()", "RequestDocumentType=0", "ShowTagNumber=false",
                                                  "DocumentNumber=9", "FNGetDocumentAsString()"}
                                   << document << "9";
    // When FNGetStatus fails, nothing else is called, the memo keeps "old" and the edit keeps 5.
    QTest::newRow("last document, status failed")
        << "btnReadLastDocument"
        << "FNGetStatus" << 2 << QStringList{"FNGetStatus()"} << QStringList{"old"} << "5";
    const QStringList print = {"RequestDocumentType=0", "ShowTagNumber=false", "DocumentNumber=5", "FNPrintDocument()"};
    QTest::newRow("print") << "btnPrintText"
                           << "FNPrintDocument" << 0 << print << document << "5";
    // A failed print empties the memo instead of showing the document.
    QTest::newRow("print failed: memo empty") << "btnPrintText"
                                              << "FNPrintDocument" << 55 << print << QStringList() << "5";
    // No DocumentNumber= is set here, so the print uses the number FNGetStatus left in the driver,
    // and the edit stays 5.
    QTest::newRow("print last: the number FNGetStatus left")
        << "btnReadAndPrintLastDocument"
        << "FNPrintDocument" << 0
        << QStringList{"FNGetStatus()", "RequestDocumentType=0", "ShowTagNumber=false", "FNPrintDocument()"} << document
        << "5";
    QTest::newRow("request TLV") << "btnFNRequestFiscalDocumentTLV"
                                 << "FNRequestFiscalDocumentTLV" << 0
                                 << QStringList{"DocumentNumber=5", "FNRequestFiscalDocumentTLV()"}
                                 << QStringList{R("Тип документа: 3"), R("Длина док-та: 120")} << "5";
    QTest::newRow("request TLV failed") << "btnFNRequestFiscalDocumentTLV"
                                        << "FNRequestFiscalDocumentTLV" << 2
                                        << QStringList{"DocumentNumber=5", "FNRequestFiscalDocumentTLV()"}
                                        << QStringList() << "5";
}

void TestFNData::documentTextShowsGroupSeparators_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("read as text") << "btnReadTLVDoc";
    QTest::newRow("print") << "btnPrintText";
}

// A marking code's group separators (0x1D) in a document's text show as
// "<GS>", as many as the code holds, and nothing else of the text changes.
void TestFNData::documentTextShowsGroupSeparators()
{
    QFETCH(QString, button);
    // The code holds two separators, and the expected line shows both as "<GS>".
    const QString gs(QChar(0x1D));
    const QString code =
        QStringLiteral("0104600000000015215abcdef") + gs + QStringLiteral("91ffd0") + gs + QStringLiteral("92qwerty");
    // Both methods give the same text, so either button's call produces the marked line.
    for (const char *call : {"FNGetDocumentAsString", "FNPrintDocument"})
        Rec().setOutput(Member(QLatin1String(call)), TarvoMember::StringForPrinting, R("КМ: ") + code);
    Child<QLineEdit>(FPage.get(), "edtDocumentNumber")->setText(QStringLiteral("5"));
    Click(FPage.get(), qPrintable(button));
    QCOMPARE(MemoLines(FPage.get()), QStringList{R("КМ: 0104600000000015215abcdef<GS>91ffd0<GS>92qwerty")});
    QVERIFY(FReports.isEmpty());
}

void TestFNData::commands()
{
    QFETCH(QString, button);
    QFETCH(QString, method);
    QFETCH(int, code);
    QFETCH(QStringList, calls);
    QFETCH(QStringList, memo);
    QFETCH(QString, number);
    for (const char *call : {"FNGetDocumentAsString", "FNPrintDocument"})
        Rec().setOutput(Member(QLatin1String(call)), TarvoMember::StringForPrinting, R("КАССОВЫЙ ЧЕК\r\nИТОГ: 10.00"));
    Rec().setOutput(TarvoMember::FNGetStatus, TarvoMember::DocumentNumber, 9);
    Rec().setOutput(TarvoMember::FNRequestFiscalDocumentTLV, TarvoMember::DocumentType, 3);
    Rec().setOutput(TarvoMember::FNRequestFiscalDocumentTLV, TarvoMember::DataLength, 120);
    // The row's method gets the row's code; every other call keeps its default result.
    Rec().setResult(Member(method), code);
    Child<QLineEdit>(FPage.get(), "edtDocumentNumber")->setText(QStringLiteral("5"));
    Child<QCheckBox>(FPage.get(), "chbShowTag")->setChecked(false);
    // Starting from "old" shows whether a command clears the memo, replaces it or leaves it.
    Child<QPlainTextEdit>(FPage.get(), "Memo")->setPlainText(QStringLiteral("old"));
    Click(FPage.get(), qPrintable(button));
    COMPARE_CALLS(Rec().log(), calls);
    QCOMPARE(MemoLines(FPage.get()), memo);
    QCOMPARE(Child<QLineEdit>(FPage.get(), "edtDocumentNumber")->text(), number);
    QVERIFY(FReports.isEmpty());
}

// Case "until 8": the third call returns 8 and adds nothing. Case "until empty data": the third
// call succeeds with empty TLVData and reading stops. Case "a failure": the second call returns 2,
// so only the first tag stays.
void TestFNData::readWholeTLV_data()
{
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<QString>("memo");
    QTest::addColumn<int>("reads");
    QTest::newRow("until 8") << QList<int>{0, 0, 8} << "01 02 0A FF AB " << 3;
    QTest::newRow("until empty data") << QList<int>{0, 0, 0} << "01 02 0A FF AB " << 3;
    QTest::newRow("a failure keeps what was read") << QList<int>{0, 2} << "01 02 " << 2;
}

// Tags come one per call; the memo gets each as spaced hex and a space.
void TestFNData::readWholeTLV()
{
    QFETCH(QList<int>, codes);
    QFETCH(QString, memo);
    QFETCH(int, reads);
    Rec().queueResults(TarvoMember::FNReadFiscalDocumentTLV, codes);
    Rec().setResult(TarvoMember::FNReadFiscalDocumentTLV, 8);
    // Shared so that every copy of the lambda counts the same calls.
    auto count = std::make_shared<int>(0);
    Rec().onCall(TarvoMember::FNReadFiscalDocumentTLV, [count](TRecordingDriver &rec) {
        // fromLatin1 with an explicit length keeps \xFF and \xAB as single Latin-1 characters.
        // tags.value(2) returns an empty string, which is the empty-data end.
        const QStringList tags = {QStringLiteral("\x01\x02"), QString::fromLatin1("\x0A\xFF\xAB", 3)};
        rec.preset(TarvoMember::TLVData, tags.value((*count)++));
        return TRecordingDriver::KeepCode;
    });
    Child<QLineEdit>(FPage.get(), "edtDocumentNumber")->setText(QStringLiteral("7"));
    Click(FPage.get(), "btnReadFiscalDocumentTLV");
    QCOMPARE(Child<QPlainTextEdit>(FPage.get(), "Memo")->toPlainText(), memo);
    // The number comes from the edit and is set before any read.
    QCOMPARE(Rec().log().first(), QStringLiteral("DocumentNumber=7"));
    QCOMPARE(Rec().callCount(TarvoMember::FNReadFiscalDocumentTLV), reads);
}

// Spaces and newlines separate hex groups, and unspaced text is taken two digits per byte. At "4G"
// parsing stops, so only 0x41 ("A") is sent. Bytes 0x30 to 0x32 are written as "012".
void TestFNData::sendTLV_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("spaced") << "btnFNSendTLV"
                            << "FNSendTLV"
                            << "30 31\n32" << QByteArray("012");
    QTest::newRow("bound to the operation, packed") << "btnFNSendTLVOperation"
                                                    << "FNSendTLVOperation"
                                                    << "3031" << QByteArray("01");
    QTest::newRow("stops at the first bad group") << "btnFNSendTLV"
                                                  << "FNSendTLV"
                                                  << "41 4G 42" << QByteArray("A");
}

void TestFNData::sendTLV()
{
    QFETCH(QString, button);
    QFETCH(QString, method);
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    Child<QPlainTextEdit>(FPage.get(), "Memo")->setPlainText(text);
    Click(FPage.get(), qPrintable(button));
    // The log shows TLVData as the Latin-1 text of the bytes sent.
    COMPARE_CALLS(Rec().log(), (QStringList{QStringLiteral("TLVData=") + QString::fromLatin1(bytes), method + "()"}));
    QCOMPARE(Child<QPlainTextEdit>(FPage.get(), "Memo")->toPlainText(), text); // the input stays
}

// StartReading runs the searches on a worker, and QTRY_VERIFY spins the event loop until it ends.
// Rows 2 and 3 follow ScriptDocuments: operation 3 gives "чек расхода" with 21.00, and operation 4
// gives "чек возвр. расхода" with 31.50. Document 1 has no sum and shows "-".
void TestFNData::listRead()
{
    ScriptDocuments();
    Rec().setOutput(TarvoMember::FNGetDocumentAsString, TarvoMember::StringForPrinting, R("ОТКРЫТИЕ СМЕНЫ"));
    FPage->StartReading(1, 3);
    QTRY_VERIFY(!FPage->Reading());
    QCOMPARE(Rows(List()), (QStringList{R("1|01.03.2026 10:00:01|откр. смены №12|-|1001"),
                                        R("2|02.03.2026 10:00:02|чек расхода|21.00|1002"),
                                        R("3|03.03.2026 10:00:03|чек возвр. расхода|31.50|1003")}));
    // The document number is also kept as item data in column 0.
    QCOMPARE(List()->topLevelItem(2)->data(0, Qt::UserRole).toUInt(), 3u);
    // Each number searched in turn; then the first row is read as text.
    const QStringList calls = Rec().log();
    COMPARE_CALLS(calls.mid(0, 6), (QStringList{"DocumentNumber=1", "FNFindDocument()", "DocumentNumber=2",
                                                "FNFindDocument()", "DocumentNumber=3", "FNFindDocument()"}));
    // Here ShowTagNumber is true because the checkbox is left as the page set it, unlike in
    // commands().
    COMPARE_CALLS(calls.mid(6), (QStringList{"RequestDocumentType=0", "ShowTagNumber=true", "DocumentNumber=1",
                                             "FNGetDocumentAsString()"}));
    QCOMPARE(MemoLines(FPage.get()), QStringList{R("ОТКРЫТИЕ СМЕНЫ")});
    QCOMPARE(Child<QLabel>(FPage.get(), "lblDocuments")->text(), R("Документы ФН:"));
    QVERIFY(Child<QPushButton>(FPage.get(), "btnReadTLVDoc")->isEnabled());
    QVERIFY(FReports.isEmpty());
}

// While reading, the list's button reads "Прервать" and is the only one on;
// pressed, it lets the current document end and shows what was read.
void TestFNData::listStoppedInTheMiddle()
{
    // The script is replaced: every document is a shift closing with session n. The worker blocks
    // inside the search for document 3 until the test releases the semaphore.
    ScriptDocuments();
    auto reached = std::make_shared<std::atomic<bool>>(false);
    auto release = std::make_shared<QSemaphore>();
    Rec().onCall(TarvoMember::FNFindDocument, [reached, release](TRecordingDriver &rec) {
        const int n = rec.GetProperty(TarvoMember::DocumentNumber).toInt();
        rec.preset(TarvoMember::DocumentType, 5);
        rec.preset(TarvoMember::SessionNumber, n);
        if (n == 3) {
            *reached = true;
            release->acquire();
        }
        return TRecordingDriver::KeepCode;
    });
    // Never leaves the worker waiting, even when a check fails.
    const auto unblock = qScopeGuard([release] { release->release(); });
    FPage->StartReading(1, 9);
    auto *button = Child<QPushButton>(FPage.get(), "btnUpdateDocuments");
    QCOMPARE(button->text(), R("Прервать"));
    QVERIFY(button->isEnabled());
    QVERIFY(!Child<QPushButton>(FPage.get(), "btnReadTLVDoc")->isEnabled());
    QVERIFY(!Child<QPushButton>(FPage.get(), "btnSave")->isEnabled());
    QTRY_VERIFY(*reached);
    // Two documents are done while the worker holds the third, so the label shows 2 of 9.
    QTRY_COMPARE(Child<QLabel>(FPage.get(), "lblDocuments")->text(), R("Чтение 2/9"));
    button->click();
    QVERIFY(FPage->Reading()); // the worker still holds document 3
    release->release();
    QTRY_VERIFY(!FPage->Reading());
    QCOMPARE(List()->topLevelItemCount(), 3);
    QCOMPARE(List()->topLevelItem(2)->text(2), R("закр. смены №3"));
    // After the stop no fourth search is made.
    QCOMPARE(Rec().callCount(TarvoMember::FNFindDocument), 3);
    QCOMPARE(button->text(), R("Обновить список"));
    QVERIFY(Child<QPushButton>(FPage.get(), "btnReadTLVDoc")->isEnabled());
}

// Range 5 to 9 with results 0, 0, 0, 2: documents 5, 6 and 7 are found, and the search for 8
// fails. That ends the list at three rows without a report.
void TestFNData::listEndsAtFailedSearch()
{
    ScriptDocuments();
    Rec().queueResults(TarvoMember::FNFindDocument, {0, 0, 0, 2});
    FPage->StartReading(5, 9);
    QTRY_VERIFY(!FPage->Reading());
    QCOMPARE(Rows(List()).size(), 3);
    QCOMPARE(Rec().callCount(TarvoMember::FNFindDocument), 4);
    QCOMPARE(FPage->Documents().last().DocNumber, 7u);
    // The first row is selected and read.
    QCOMPARE(Child<QLineEdit>(FPage.get(), "edtDocumentNumber")->text(), QStringLiteral("5"));
    QCOMPARE(Rec().calls().last(), QStringLiteral("FNGetDocumentAsString()"));
    QVERIFY(FReports.isEmpty()); // a failed command is silent
}

// The first number is above the last. The old row is still cleared, and the driver is never
// called.
void TestFNData::emptyRangeReadsNothing()
{
    ScriptDocuments();
    List()->addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("old")}));
    FPage->StartReading(5, 3);
    QTRY_VERIFY(!FPage->Reading());
    QCOMPARE(List()->topLevelItemCount(), 0);
    QVERIFY(Rec().log().isEmpty());
}

void TestFNData::listButtonAsksForTheRange_data()
{
    QTest::addColumn<bool>("accept");
    QTest::addColumn<int>("searches");
    QTest::newRow("OK reads the range") << true << 2;
    QTest::newRow("Cancel reads nothing") << false << 0;
}

// FNGetStatus gives 4 documents for the dialog's label. Setting seFirst to 3 makes the range 3 to
// 4, so OK gives two searches and Cancel gives none. The callback runs while the modal dialog is
// open.
void TestFNData::listButtonAsksForTheRange()
{
    QFETCH(bool, accept);
    QFETCH(int, searches);
    ScriptDocuments();
    Rec().setOutput(TarvoMember::FNGetStatus, TarvoMember::DocumentNumber, 4);
    QString label;
    TModalDialogAnswer rangeDialog([&](QWidget *dialog) {
        label = Child<QLabel>(dialog, "lblCount")->text();
        Child<QSpinBox>(dialog, "seFirst")->setValue(3);
        Click(dialog, accept ? "btnOK" : "btnCancel");
    });
    Click(FPage.get(), "btnUpdateDocuments");
    QVERIFY(rangeDialog.Opened());
    QCOMPARE(label, R("В ФН доступно 4 документов"));
    // Reading runs on the worker, so the test waits before counting searches.
    QTRY_VERIFY(!FPage->Reading());
    QCOMPARE(Rec().callCount(TarvoMember::FNFindDocument), searches);
    QCOMPARE(List()->topLevelItemCount(), searches);
    if (accept)
        QCOMPARE(List()->topLevelItem(0)->text(0), QStringLiteral("3"));
}

// Built with 10 as the FN's last document, so the dialog starts at 1 to 10 and each spin box is
// bounded by the other.
void TestFNData::rangeDialogBounds()
{
    TfmSelectFNDocumentRange dialog(10);
    auto *first = Child<QSpinBox>(&dialog, "seFirst");
    auto *last = Child<QSpinBox>(&dialog, "seLast");
    QCOMPARE(dialog.windowTitle(), R("Выберите диапазон документов"));
    QCOMPARE(dialog.First(), 1);
    QCOMPARE(dialog.Last(), 10);
    first->setValue(7);
    last->setValue(3); // cannot fall below the first
    QCOMPARE(dialog.Last(), 7);
    last->setValue(8);
    first->setValue(9); // cannot rise above the last
    QCOMPARE(dialog.First(), 8);
    // 11 is above the last (8), so the first stays at 8.
    first->setValue(11);
    QCOMPARE(dialog.First(), 8);
    last->setValue(12); // not beyond the FN's last document
    QCOMPARE(dialog.Last(), 10);

    // The numbers come back whatever closed the dialog.
    int from = 0;
    int to = 6;
    TModalDialogAnswer rangeDialog([](QWidget *d) {
        Child<QSpinBox>(d, "seFirst")->setValue(2);
        Child<QSpinBox>(d, "seLast")->setValue(5);
        Click(d, "btnCancel");
    });
    // Cancel makes the query return false, yet from and to still receive 2 and 5.
    QVERIFY(!QuerySelectFNDocumentRange(nullptr, from, to));
    QVERIFY(rangeDialog.Opened());
    QCOMPARE(from, 2);
    QCOMPARE(to, 5);
}

// The proposed name is built from the edit's number 12. The memo text is written with a trailing
// newline, and the driver is never called.
void TestFNData::saveTLVText()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.hex"));
    Child<QLineEdit>(FPage.get(), "edtDocumentNumber")->setText(QStringLiteral("12"));
    Child<QPlainTextEdit>(FPage.get(), "Memo")->setPlainText(QStringLiteral("01 02\n03"));
    TFileDialogAnswer answer(path);
    Click(FPage.get(), "btnSave");
    QVERIFY(answer.Opened);
    QCOMPARE(answer.Proposed, QStringLiteral("Doc12.hex"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QCOMPARE(file.readAll(), QByteArray("01 02\n03\n"));
    QVERIFY(Rec().log().isEmpty());
}

QTEST_MAIN(TestFNData)
#include "tst_fndata.moc"
