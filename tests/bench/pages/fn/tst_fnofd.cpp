// The OFD page against the recording driver: each command's exact calls and
// report lines, the extended status read from the device tables (through the
// facade's table-number translation, ended by a failed read, left out on a
// cash core), the OFD error texts, printing the report.

#include "PageTestSupport.h"

#include "bench/pages/fn/fmuFNOFD.h"
#include "bench/pages/shared/FNReport.h"
#include "common/ErrorReport.h"
#include "driver/untDriver.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// The queue's first document carries this date and time; the ticket and the notification status
// reuse it, so their expected lines can be built from the same values.
const QDate QueueDate(2026, 3, 5);
const QTime QueueTime(10, 20, 30);

// The device tables of the extended status (the FN and OFD tables live at 8
// and 9 on this device) by "table.field".
const QHash<QString, QVariant> &TableValues()
{
    // Built once, on the first call. A cell that is not listed gives an invalid QVariant, which
    // the ReadTable handler turns into 0 and an empty string. The expected block shows 20.8 and
    // 20.11 but no line for the empty 20.9 or the spaces-only 20.10. 20.6 = 1 and 20.7 = 3 become
    // "Код ответа ОФД: 3, Неверный номер ФД", the same text OFDErrorText(1, 3) gives.
    static const QHash<QString, QVariant> values = {
        {"20.6", 1},
        {"20.7", 3},
        {"20.8", R("Ошибка соединения")},
        {"20.10", QStringLiteral("   ")},
        {"20.11", R("Повтор через 60 с")},
        {"8.12", QStringLiteral("7704211201")},
        {"9.1", QStringLiteral("ofd.example.ru")},
        {"9.2", 7777},
        {"16.1", 1},
        {"16.3", 192},
        {"16.4", 168},
        {"16.5", 1},
        {"16.6", 50},
        {"16.19", 0},
        {"16.20", 10},
        {"16.21", 0},
        {"16.22", 0},
        {"16.23", 1},
        {"16.24", 1080},
    };
    return values;
}

} // namespace

// Each test gets a new page and a restarted recorder from init, and every test ends by requiring
// that no error was reported.
class TestFNOFD : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void ofdErrorTexts_data();
    void ofdErrorTexts();
    void commands_data();
    void commands();
    void extendedStatus_data();
    void extendedStatus();
    void printReport();

private:
    // Valid only after initTestCase has created FFixture.
    TRecordingDriver &Rec() { return FFixture->Recorder(); }
    // The block that init's exchange-status outputs produce. commands expects it whole, and
    // extendedStatus expects it as the start of the extended report.
    QStringList ExchangeStatusLines() const;

    std::unique_ptr<TRecordingDriverFixture> FFixture;
    // Rebuilt in init, so each test starts with the document number and the memo that init
    // presets.
    std::unique_ptr<TfmFNOFD> FPage;
    QStringList FReports;
    TErrorReports FReportHook{&FReports}; // every test's error reports
    TThrowAwayHome FHome;
};

void TestFNOFD::initTestCase()
{
    // The test case stops here if the throw-away home cannot be used, before any driver fixture is
    // made.
    QVERIFY(FHome.Use());
    // The C locale keeps the number formatting in the compared report lines fixed.
    QLocale::setDefault(QLocale::c());
    FFixture = std::make_unique<TRecordingDriverFixture>();
}

void TestFNOFD::init()
{
    // Reports left by an earlier test are dropped, so each FReports.isEmpty() check covers only
    // the current test.
    FReports.clear();
    FFixture->Restart();
    FPage = std::make_unique<TfmFNOFD>();
    // Document number 5 is what the ticket and operator-confirmation rows expect to see sent as
    // "DocumentNumber=5" before their call.
    Child<QLineEdit>(FPage.get(), "edtDocumentNumber")->setText(QStringLiteral("5"));
    // "old" shows whether a command rewrites the memo: a failed status clears it, and the operator
    // confirmation leaves it as it is.
    Child<QPlainTextEdit>(FPage.get(), "Memo")->setPlainText(QStringLiteral("old"));
    // The exchange status: bits 0, 1, 3 and 5, a message being read, the
    // first of 4 documents numbered 4294967295.
    Rec().setOutput(TarvoMember::FNGetInfoExchangeStatus, TarvoMember::InfoExchangeStatus, 0x2B);
    Rec().setOutput(TarvoMember::FNGetInfoExchangeStatus, TarvoMember::MessageState, 1);
    Rec().setOutput(TarvoMember::FNGetInfoExchangeStatus, TarvoMember::MessageCount, 4);
    // The report shows -1 as the unsigned 32-bit value 4294967295.
    Rec().setOutput(TarvoMember::FNGetInfoExchangeStatus, TarvoMember::DocumentNumber, -1);
    Rec().setOutput(TarvoMember::FNGetInfoExchangeStatus, TarvoMember::Date, QueueDate);
    Rec().setOutput(TarvoMember::FNGetInfoExchangeStatus, TarvoMember::Time, QueueTime);
}

void TestFNOFD::cleanup()
{
    FPage.reset();
    FreeDriver();
}

QStringList TestFNOFD::ExchangeStatusLines() const
{
    const auto yes = R("[да]");
    const auto no = R("[нет]");
    // 0x2B is 101011 in binary. Bits 0, 1, 3 and 5 give [да] for the connection, the message to
    // send, the command from the OFD and the wait for that command's answer. Bits 2 and 4 give
    // [нет]. The flag lines are padded to 40.
    return {ReportSeparator(),
            ReportLine(R("Статус инф. обмена"), QStringLiteral("2Bh")),
            ReportSeparator(),
            ReportLine(R("Транспортное соединение установлено"), yes, 40),
            ReportLine(R("Есть сообщение для передачи в ОФД"), yes, 40),
            ReportLine(R("Ожидание ответного сообщения от ОФД"), no, 40),
            ReportLine(R("Есть команда от ОФД"), yes, 40),
            ReportLine(R("Изменились настройки соединения с ОФД"), no, 40),
            ReportLine(R("Ожидание ответа на команду от ОФД"), yes, 40),
            ReportSeparator(),
            ReportLine(R("Состояние чтения сообщения"), yes, 40),
            ReportLine(R("Количество сообщений для ОФД"), QStringLiteral("4")),
            ReportLine(R("Номер документа для ОФД первого в очереди"), QStringLiteral("4294967295")),
            ReportLine(R("Дата и время документа для ОФД первого в очереди"), FNDateTimeToStr(QueueDate, QueueTime))};
}

void TestFNOFD::ofdErrorTexts_data()
{
    QTest::addColumn<int>("flag");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    // With flag 0 the code is ignored, here 5, which would otherwise be the CRC text.
    QTest::newRow("flag 0, whatever the code") << 0 << 5 << R("0, Нет ошибок");
    QTest::newRow("1") << 1 << 1 << R("1, Неверный фискальный признак");
    QTest::newRow("2") << 1 << 2 << R("2, Неверный формат квитанции");
    QTest::newRow("3") << 1 << 3 << R("3, Неверный номер ФД");
    QTest::newRow("4") << 1 << 4 << R("4, Неверный номер ФН");
    QTest::newRow("5") << 1 << 5 << R("5, Неверный CRC");
    QTest::newRow("6") << 1 << 6 << R("6, Неверный ИНН ОФД");
    QTest::newRow("unknown") << 1 << 7 << R("7, Неизвестный код ошибки");
    // Any non-zero flag counts as set, and code 0 has no text of its own.
    QTest::newRow("flag set, code 0") << 255 << 0 << R("0, Неизвестный код ошибки");
}

void TestFNOFD::ofdErrorTexts()
{
    QFETCH(int, flag);
    QFETCH(int, code);
    QFETCH(QString, text);
    QCOMPARE(OFDErrorText(flag, code), text);
}

// Each row names the button to click, the driver method whose result code is set, the calls the
// log must hold and the memo that must result.
void TestFNOFD::commands_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("method");
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QStringList>("memo");

    QTest::newRow("exchange status") << "btnFNGetInfoExchangeStatus"
                                     << "FNGetInfoExchangeStatus" << 0 << QStringList{"FNGetInfoExchangeStatus()"}
                                     << ExchangeStatusLines();
    // A non-zero result leaves the memo empty: "old" is cleared and nothing is written, and no
    // error report is made.
    QTest::newRow("exchange status failed")
        << "btnFNGetInfoExchangeStatus"
        << "FNGetInfoExchangeStatus" << 1 << QStringList{"FNGetInfoExchangeStatus()"} << QStringList();
    QTest::newRow("unconfirmed documents")
        << "btnFNGetUnconfirmedDocCount"
        << "FNGetUnconfirmedDocCount" << 0 << QStringList{"FNGetUnconfirmedDocCount()"}
        << QStringList{ReportLine(R("Кол-во неподтвержденных документов"), QStringLiteral("12"))};
    // The four sign bytes come out as spaced hex, and the number -2 comes out as 4294967294.
    QTest::newRow("OFD ticket") << "btnFNGetOFDTicketByDocNumber"
                                << "FNGetOFDTicketByDocNumber" << 0
                                << QStringList{"DocumentNumber=5", "FNGetOFDTicketByDocNumber()"}
                                << QStringList{ReportSeparator(),
                                               R(" Квитанция"),
                                               ReportSeparator(),
                                               ReportLine(R("Дата и время"), FNDateTimeToStr(QueueDate, QueueTime)),
                                               ReportLine(R("Фискальный признак ОФД"), QStringLiteral("01 AB 00 10")),
                                               ReportLine(R("Номер ФД"), QStringLiteral("4294967294"))};
    QTest::newRow("OFD ticket failed") << "btnFNGetOFDTicketByDocNumber"
                                       << "FNGetOFDTicketByDocNumber" << 2
                                       << QStringList{"DocumentNumber=5", "FNGetOFDTicketByDocNumber()"}
                                       << QStringList();
    // Result 55 leaves "old" in place and raises no report, whatever the result.
    QTest::newRow("operator confirmation: memo untouched, not checked")
        << "btnFNPrintOperatorConfirm"
        << "FNPrintOperatorConfirm" << 55 << QStringList{"DocumentNumber=5", "FNPrintOperatorConfirm()"}
        << QStringList{"old"};
    // Free memory 40 is shown as "40%", and state 2 is shown with its text.
    QTest::newRow("notification exchange status")
        << "btnFNGetKMServerExchangeStatus"
        << "FNGetKMServerExchangeStatus" << 0 << QStringList{"FNGetKMServerExchangeStatus()"}
        << QStringList{R("Состояние передачи уведомлений   : 2, ожидание квитанции на уведомление"),
                       R("Количество уведомлений в очереди : 3"), R("Номер текущего уведомления       : 17"),
                       R("Дата и время текущего уведомления: 05.03.2026 10:20:30"),
                       R("Заполн. обл. хранения уведомлений  : 40%")};
    QTest::newRow("notification exchange status failed")
        << "btnFNGetKMServerExchangeStatus"
        << "FNGetKMServerExchangeStatus" << 1 << QStringList{"FNGetKMServerExchangeStatus()"} << QStringList();
}

void TestFNOFD::commands()
{
    QFETCH(QString, button);
    QFETCH(QString, method);
    QFETCH(int, code);
    QFETCH(QStringList, calls);
    QFETCH(QStringList, memo);
    // All outputs are set for every row; only the clicked command reads its own.
    Rec().setOutput(TarvoMember::FNGetUnconfirmedDocCount, TarvoMember::DocumentCount, 12);
    Rec().setOutput(TarvoMember::FNGetOFDTicketByDocNumber, TarvoMember::Date, QueueDate);
    Rec().setOutput(TarvoMember::FNGetOFDTicketByDocNumber, TarvoMember::Time, QueueTime);
    Rec().setOutput(TarvoMember::FNGetOFDTicketByDocNumber, TarvoMember::FiscalSignOFD,
                    QString::fromLatin1("\x01\xAB\x00\x10", 4));
    Rec().setOutput(TarvoMember::FNGetOFDTicketByDocNumber, TarvoMember::DocumentNumber, -2);
    const TarvoMember km = TarvoMember::FNGetKMServerExchangeStatus;
    Rec().setOutput(km, TarvoMember::MessageState, 2);
    Rec().setOutput(km, TarvoMember::MessageCount, 3);
    Rec().setOutput(km, TarvoMember::MessageNumber, 17);
    Rec().setOutput(km, TarvoMember::Date, QueueDate);
    Rec().setOutput(km, TarvoMember::Time, QueueTime);
    Rec().setOutput(km, TarvoMember::FreeMemorySize, 40);
    // The row's method name is mapped to its member, and the row's code becomes that call's
    // result.
    Rec().setResult(Member(method), code);
    Click(FPage.get(), qPrintable(button));
    COMPARE_CALLS(Rec().log(), calls);
    QCOMPARE(MemoLines(FPage.get()), memo);
    QVERIFY(FReports.isEmpty());
}

void TestFNOFD::extendedStatus_data()
{
    QTest::addColumn<bool>("cashCore");
    QTest::addColumn<QString>("failingRead");
    QTest::addColumn<int>("lines"); // of the extended block
    // 21 is expected.size(), the whole block. If 9.1 fails, the block stops after the "ИНН ОФД"
    // line, which leaves 10 lines. A cash core gets no block at all.
    QTest::newRow("whole") << false << QString() << 21;
    QTest::newRow("a failed read ends it") << false << "9.1" << 10;
    QTest::newRow("cash core: none") << true << QString() << 0;
}

void TestFNOFD::extendedStatus()
{
    QFETCH(bool, cashCore);
    QFETCH(QString, failingRead);
    QFETCH(int, lines);
    // Parameter 28 answers whether the device is a cash core. Parameters 72 and 73 give table
    // numbers 8 and 9, where "8.12" and "9.x" are then read, and any other parameter gives 0.
    Rec().onCall(TarvoMember::ReadModelParamValue, [cashCore](TRecordingDriver &rec) {
        const int number = rec.GetProperty(TarvoMember::ModelParamNumber).toInt();
        rec.preset(TarvoMember::ModelParamValue, number == 28 ? QVariant(cashCore)
                                                              : QVariant(number == 72   ? 8
                                                                         : number == 73 ? 9
                                                                                        : 0));
        // Unlike the 2 returned by the ReadTable handler, this does not fail the call.
        return TRecordingDriver::KeepCode;
    });
    // Shared, so the stored handler and this test append to and read the same list.
    auto reads = std::make_shared<QStringList>();
    Rec().onCall(TarvoMember::ReadTable, [reads, failingRead](TRecordingDriver &rec) {
        // The key has the same "table.field" form as TableValues, e.g. table 20, field 8 gives
        // "20.8".
        const QString cell = QStringLiteral("%1.%2")
                                 .arg(rec.GetProperty(TarvoMember::TableNumber).toInt())
                                 .arg(rec.GetProperty(TarvoMember::FieldNumber).toInt());
        *reads << cell;
        const QVariant value = TableValues().value(cell);
        rec.preset(TarvoMember::ValueOfFieldInteger, value.toInt());
        rec.preset(TarvoMember::ValueOfFieldString, value.toString());
        // Only the chosen cell's read fails, and the page reads nothing after it.
        return cell == failingRead ? 2 : TRecordingDriver::KeepCode;
    });
    Click(FPage.get(), "btnFNGetInfoExchangeStatusEx");

    // The last line is checked only as a prefix.
    const QStringList expected = {ReportSeparator(),
                                  R(" Лог обмена с ОФД"),
                                  ReportSeparator(),
                                  R(" Код ответа ОФД: 3, Неверный номер ФД"),
                                  R("Ошибка соединения"),
                                  R("Повтор через 60 с"),
                                  ReportSeparator(),
                                  R(" Параметры обмена с ОФД"),
                                  ReportSeparator(),
                                  R(" ИНН ОФД    : 7704211201"),
                                  R(" Сервер ОФД : ofd.example.ru"),
                                  R(" Порт ОФД   : 7777"),
                                  QString(),
                                  R(" IP KKT     : Статический"),
                                  R(" IP ККТ     : 192.168.1.50"),
                                  QString(),
                                  R(" Socks5 клиент: Выключен"),
                                  R(" IP Socks5  : 10.0.0.1"),
                                  R(" Порт Socks5: 1080"),
                                  QString(),
                                  R(" tormavel    : ")};
    QStringList memo = MemoLines(FPage.get());
    const QStringList standard = ExchangeStatusLines();
    QCOMPARE(memo.mid(0, standard.size()), standard);
    memo = memo.mid(standard.size());
    QCOMPARE(memo.size(), lines);
    // Only a whole block reaches the last line. A cut-off block is shorter and is compared with
    // expected's prefix of the same length.
    if (lines == expected.size()) {
        // The service's state depends on the computer.
        QVERIFY2(memo.last().startsWith(expected.last()), qPrintable(memo.last()));
        memo.removeLast();
    }
    QCOMPARE(memo, expected.mid(0, memo.size()));

    // The page reads fields 20.6 to 20.17 in order, although only some of them hold values.
    QStringList cells = {"20.6", "20.7"};
    for (int field = 8; field <= 17; ++field)
        cells << QStringLiteral("20.%1").arg(field);
    cells << "8.12"
          << "9.1"
          << "9.2"
          << "16.1"
          << "16.3"
          << "16.4"
          << "16.5"
          << "16.6"
          << "16.19"
          << "16.20"
          << "16.21"
          << "16.22"
          << "16.23"
          << "16.24";
    if (cashCore)
        cells.clear();
    else if (!failingRead.isEmpty())
        cells = cells.mid(0, cells.indexOf(failingRead) + 1);
    QCOMPARE(*reads, cells);
    QVERIFY(FReports.isEmpty());
}

void TestFNOFD::printReport()
{
    // 48 over 12 gives the four characters per line that the expected pieces show: " line one" has
    // 9 characters and splits into 4 + 4 + 1.
    Rec().setOutput(TarvoMember::GetFontMetrics, TarvoMember::CharWidth, 12);
    Rec().setOutput(TarvoMember::GetFontMetrics, TarvoMember::PrintWidth, 48);
    Child<QPlainTextEdit>(FPage.get(), "Memo")->setPlainText(QStringLiteral(" line one\n two"));
    Click(FPage.get(), "btnPrint");
    QStringList printed;
    // Only font and text assignments are kept. FontType=5 is set before each piece and once more
    // after the last one.
    for (const QString &entry : Rec().log())
        if (entry.startsWith(QLatin1String("StringForPrinting=")) || entry.startsWith(QLatin1String("FontType=")))
            printed << entry;
    // Four characters to a line of font 5, each line printed in pieces.
    QCOMPARE(printed,
             (QStringList{"FontType=5", "StringForPrinting= lin", "FontType=5", "StringForPrinting=e on", "FontType=5",
                          "StringForPrinting=e", "FontType=5", "StringForPrinting= two", "FontType=5"}));
    // Printing ends the document with FinishDocument.
    QCOMPARE(Rec().calls().last(), QStringLiteral("FinishDocument()"));
    QCOMPARE(MemoLines(FPage.get()), (QStringList{" line one", " two"})); // the report stays
}

QTEST_MAIN(TestFNOFD)
#include "tst_fnofd.moc"
