// The virtual cash register's printing onto its paper tape and the raw byte
// exchange.
#include "VirtualDeviceSupport.h"

#include "driver/untDriver.h"
#include "emulator/device/EmuCp866.h"
#include "emulator/device/EmuModels.h"
#include "emulator/device/EmuSettings.h"
#include "emulator/device/EmuStore.h"
#include "emulator/state/EmuTape.h"
#include "emulator/surface/status/EmuStatus.h"

#include <QtTest>

#include <functional>

namespace {
// Drives a virtual cash register through the TDriver facade and checks what lands on its paper
// tape, which is read back through a TEmuStore connection of its own opened at the device path.
// init() starts a fresh device memory before every test and cleanup() closes it, so m_drv is only
// valid in between. change() edits device memory directly, to remove paper, cap the tape, slow the
// printer or drop the FN. The tests cover cut and wrap widths per model and font, feed and cut
// markers, the print buffer with delayed lines, tape trimming, busy-printer refusals, and raw
// ExchangeBytes in hex and 8-bit text. kDigits holds 100 characters, so every expected line is a
// left() or mid() slice of it.
const QString kDigits = QStringLiteral("0123456789").repeated(10); // 100 characters

// Chooses which driver print call printFitsFontWidth makes for a data row.
enum class TPrintMethod { String, StringWithFont, StringWithWrap, WideString };
} // namespace
// Registering the enum with Qt's metatype system is what lets addColumn<TPrintMethod> and QFETCH
// carry it.
Q_DECLARE_METATYPE(TPrintMethod)

class TestEmuPrinting : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void printFitsFontWidth_data();
    void printFitsFontWidth();
    void unknownFontIsRefused_data();
    void unknownFontIsRefused();
    void fontMetricsFollowModel();
    void printingNeedsPaper();
    void tapeIsSharedAndPersistent();
    void feedAndCutMarkers();
    void printBufferAndDelayedLines();
    void tapeIsTrimmed();
    void slowPrinterRefusesWhilePrinting_data();
    void slowPrinterRefusesWhilePrinting();
    void waitForPrintingCatchesUp();
    void facadePrintTextRetriesABusyPrinter();

    void exchangeBytes_data();
    void exchangeBytes();
    void rawStatusLeavesPropertiesAlone();
    void rawPrintLineGoesOnTape();
    void keyUpdateAnswersOneByte();

private:
    // Changes the device memory the way a command does.
    void change(const std::function<void(TEmuDevice &)> &edit);
    // The helper fails the test when SetModel does not answer 0. Models change line widths, fonts
    // and cutter support, so callers set the model before printing.
    void setModel(int id) { QCOMPARE(m_virtual.SetModel(id), 0); }
    // Writes the printer speed setting into device memory, in lines per second.
    void setPrintSpeed(int linesPerSecond);
    // The tape as another program sees it: through a connection of its own.
    QVector<TEmuTapeRecord> tape();
    // Keeps only each record's text, in tape order; feed records are included with whatever text
    // they hold.
    QStringList tapeTexts();
    // Sends one raw request and returns the driver's result code, with the device's answer written
    // to answer.
    int exchange(int conversion, const QString &request, QString *answer);

    // Owns the virtual device. Start() hands out the driver, Path() names the memory the tape is
    // read from, and Change() edits that memory.
    TVirtualDevice<TDriver> m_virtual;
    // Points into m_virtual only between init() and cleanup().
    TDriver *m_drv = nullptr;
};

void TestEmuPrinting::initTestCase()
{
    // Stops the whole test case early if the virtual device could not be prepared.
    QVERIFY(m_virtual.IsValid());
    // Test mode sends Qt's standard writable locations to test directories, so the emulator's
    // files stay out of the user's real ones.
    QStandardPaths::setTestModeEnabled(true);
}

void TestEmuPrinting::init()
{
    // Start() returns a reference, and m_drv keeps its address until Close().
    m_drv = &m_virtual.Start(); // a fresh device memory for every test
}

void TestEmuPrinting::cleanup()
{
    // The pointer is cleared before Close() so nothing can reach the closed driver through it.
    m_drv = nullptr;
    m_virtual.Close();
}

// Fails the test unless the edit was applied with result 0.
void TestEmuPrinting::change(const std::function<void(TEmuDevice &)> &edit) { QCOMPARE(m_virtual.Change(edit), 0); }

QVector<TEmuTapeRecord> TestEmuPrinting::tape()
{
    // A separate store stands in for another program. If it cannot open, the tape reads as empty.
    TEmuStore store;
    if (!store.open(m_virtual.Path()))
        return {};
    // Asks for the last records with a bound far above anything these tests print, so the whole
    // tape comes back.
    return EmuTapeReadLast(store, 100000);
}

QStringList TestEmuPrinting::tapeTexts()
{
    QStringList texts;
    for (const TEmuTapeRecord &r : tape())
        texts << r.text;
    return texts;
}

int TestEmuPrinting::exchange(int conversion, const QString &request, QString *answer)
{
    // Conversion 1 parses the request as hex text and 0 takes each character as one byte, as the
    // data rows show. Both properties must be set before ExchangeBytes.
    m_drv->setBinaryConversion(conversion);
    m_drv->setTransferBytes(request);
    const int code = m_drv->ExchangeBytes();
    *answer = m_drv->TransferBytes();
    return code;
}

void TestEmuPrinting::printFitsFontWidth_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<TPrintMethod>("method");
    QTest::addColumn<int>("font");
    QTest::addColumn<bool>("carry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("printedFont");

    const QString d = kDigits;
    // The default model prints 48 characters in font 1, 64 in font 2 and 24
    // in the double-width font 3; the 57 mm model 32 in font 1.
    QTest::newRow("string cut at width") << 252 << TPrintMethod::String << 0 << false << d << QStringList{d.left(48)}
                                         << 1;
    // A text exactly 48 long gives one line, not a trailing empty one.
    QTest::newRow("string of exactly the width")
        << 252 << TPrintMethod::String << 0 << false << d.left(48) << QStringList{d.left(48)} << 1;
    // With carry set, PrintString wraps instead of cutting: 100 characters become 48 + 48 + 4.
    QTest::newRow("carry strings wraps") << 252 << TPrintMethod::String << 0 << true << d
                                         << QStringList{d.left(48), d.mid(48, 48), d.mid(96)} << 1;
    QTest::newRow("wrap") << 252 << TPrintMethod::StringWithWrap << 0 << false << d
                          << QStringList{d.left(48), d.mid(48, 48), d.mid(96)} << 1;
    // Model 19 wraps at 32: 32 + 32 + 32 + 4 = 100.
    QTest::newRow("wrap on 57 mm paper") << 19 << TPrintMethod::StringWithWrap << 0 << false << d
                                         << QStringList{d.left(32), d.mid(32, 32), d.mid(64, 32), d.mid(96)} << 1;
    // Font 2 cuts at 64 and is recorded as font 2.
    QTest::newRow("font 2 cut at its width")
        << 252 << TPrintMethod::StringWithFont << 2 << false << d << QStringList{d.left(64)} << 2;
    // The wide print always lands in font 3, whose 24-character width cuts the digits.
    QTest::newRow("wide string") << 252 << TPrintMethod::WideString << 0 << false << d << QStringList{d.left(24)} << 3;
    // An empty text still produces one line, with empty text.
    QTest::newRow("empty text is one empty line")
        << 252 << TPrintMethod::String << 0 << false << QString() << QStringList{QString()} << 1;
    // Both "\r\n" and "\n" break lines, and the empty line between them survives: "ab\r\n\ncd"
    // becomes "ab", "", "cd".
    QTest::newRow("line breaks split, empty line kept")
        << 252 << TPrintMethod::StringWithWrap << 0 << false << QStringLiteral("ab\r\n\ncd")
        << QStringList{"ab", "", "cd"} << 1;
    // Characters the printer's set lacks become "?", while Cyrillic letters such as Ё and ж are
    // kept.
    QTest::newRow("characters outside the printer's set")
        << 252 << TPrintMethod::String << 0 << false << QStringLiteral("Ёж €5") << QStringList{"Ёж ?5"} << 1;
    // Each escape takes one place, so in font 3 the two escapes plus 22 digits fill the 24
    // characters.
    QTest::newRow("byte escapes count as one character")
        << 252 << TPrintMethod::StringWithFont << 3 << false << QStringLiteral("&#128;&#65;") + d
        << QStringList{QStringLiteral("АA") + d.left(22)} << 3;
}

void TestEmuPrinting::printFitsFontWidth()
{
    QFETCH(int, model);
    QFETCH(TPrintMethod, method);
    QFETCH(int, font);
    QFETCH(bool, carry);
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QFETCH(int, printedFont);

    // The model goes first because the widths in the row depend on it.
    setModel(model);
    m_drv->setStringForPrinting(text);
    m_drv->setFontType(font);
    m_drv->setCarryStrings(carry);
    // Starts at -1 so an enum value the switch does not handle fails the comparison with 0.
    int code = -1;
    switch (method) {
    case TPrintMethod::String:
        code = m_drv->PrintString();
        break;
    case TPrintMethod::StringWithFont:
        code = m_drv->PrintStringWithFont();
        break;
    case TPrintMethod::StringWithWrap:
        code = m_drv->PrintStringWithWrap();
        break;
    case TPrintMethod::WideString:
        code = m_drv->PrintWideString();
        break;
    }
    QCOMPARE(code, 0);
    const QVector<TEmuTapeRecord> records = tape();
    QStringList texts;
    // Every record must be a printed line in the expected font; any feed or cut record fails here.
    for (const TEmuTapeRecord &r : records) {
        QCOMPARE(r.kind, EmuTapeKind::Line);
        QCOMPARE(r.font, printedFont);
        texts << r.text;
    }
    QCOMPARE(texts, lines);
}

void TestEmuPrinting::unknownFontIsRefused_data()
{
    QTest::addColumn<int>("font");
    // The default model reports 7 fonts, so 0 and 8 fall just outside and -1 checks negatives.
    QTest::newRow("0") << 0;
    QTest::newRow("one past the last") << 8;
    QTest::newRow("negative") << -1;
}

void TestEmuPrinting::unknownFontIsRefused()
{
    QFETCH(int, font);
    m_drv->setFontType(font);
    // A width of 111 is planted to prove that a refused GetFontMetrics leaves the previous metrics
    // untouched.
    m_drv->setPrintWidth(111);
    QCOMPARE(m_drv->GetFontMetrics(), 0x7D);
    QCOMPARE(m_drv->ResultCodeDescription(), QStringLiteral("Неверный номер шрифта"));
    QCOMPARE(m_drv->PrintWidth(), 111);

    m_drv->setStringForPrinting(QStringLiteral("x"));
    // Printing in an unknown font is refused with the same code and puts nothing on the tape.
    QCOMPARE(m_drv->PrintStringWithFont(), 0x7D);
    QVERIFY(tape().isEmpty());
}

void TestEmuPrinting::fontMetricsFollowModel()
{
    // The characters per line the facade computes (PrintWidth / CharWidth)
    // must agree with where printing cuts.
    m_drv->setFontType(3);
    // Font 3 on the default model: 576 / 24 = 24 characters, matching the wide-string row.
    QCOMPARE(m_drv->GetFontMetrics(), 0);
    QCOMPARE(m_drv->PrintWidth(), 576);
    QCOMPARE(m_drv->CharWidth(), 24);
    QCOMPARE(m_drv->CharHeight(), 24);
    QCOMPARE(m_drv->FontCount(), 7);

    setModel(19);
    m_drv->setFontType(1);
    QCOMPARE(m_drv->GetFontMetrics(), 0);
    // Model 19 in font 1: the quotient is 32, the same width where wrapping splits.
    QCOMPARE(m_drv->PrintWidth() / m_drv->CharWidth(), 32);
    QCOMPARE(m_drv->FontCount(), 5);
    // Model 19 has only 5 fonts, so font 6 is refused.
    m_drv->setFontType(6);
    QCOMPARE(m_drv->GetFontMetrics(), 0x7D);
}

void TestEmuPrinting::printingNeedsPaper()
{
    // The paper flag is cleared in device memory, as a sensor change would clear it.
    change([](TEmuDevice &d) { d.setValue(QLatin1String(EmuKey::ReceiptPaper), false); });
    m_drv->setStringForPrinting(QStringLiteral("x"));
    // Both printing and feeding answer 0x6B without paper.
    QCOMPARE(m_drv->PrintString(), 0x6B);
    m_drv->setStringQuantity(2);
    QCOMPARE(m_drv->FeedDocument(), 0x6B);
    QVERIFY(tape().isEmpty());
}

void TestEmuPrinting::tapeIsSharedAndPersistent()
{
    m_drv->setStringForPrinting(QStringLiteral("Первая строка"));
    QCOMPARE(m_drv->PrintString(), 0);

    // A second driver object of the same device sees the line in the print
    // buffer; a separate connection (another program) sees it on the tape.
    TTarvo second(std::make_shared<TVirtualTarvo>(m_virtual.Path()));
    // Connection settings are given before the second driver's first call.
    second.setConnectionType(0);
    second.setComNumber(1);
    second.setBaudRate(1);
    QCOMPARE(second.ReadPrintBufferLineNumber(), 0);
    // The second driver sees the one line in the shared print buffer.
    QCOMPARE(second.PrintBufferLineNumber(), 1);
    second.setLineNumber(0);
    second.setPrintBufferFormat(0);
    QCOMPARE(second.ReadPrintBufferLine(), 0);
    QCOMPARE(second.StringForPrinting(), QStringLiteral("Первая строка"));

    const QVector<TEmuTapeRecord> records = tape();
    QCOMPARE(records.size(), 1);
    QCOMPARE(records[0].text, QStringLiteral("Первая строка"));
    // Each tape record carries a timestamp.
    QVERIFY(records[0].time.isValid());
}

void TestEmuPrinting::feedAndCutMarkers()
{
    m_drv->setStringForPrinting(QStringLiteral("чек"));
    QCOMPARE(m_drv->PrintString(), 0);
    // Three feed lines give three separate Feed records.
    m_drv->setStringQuantity(3);
    QCOMPARE(m_drv->FeedDocument(), 0);
    // CutType true records a cut with text "partial" and false one with "full", as the check on
    // the tape texts shows.
    m_drv->setCutType(true);
    QCOMPARE(m_drv->CutCheck(), 0);
    m_drv->setCutType(false);
    QCOMPARE(m_drv->CutCheck(), 0);
    // 256 feed lines are refused with 0x33 and add no record, so the tape ends with the two cuts.
    m_drv->setStringQuantity(256);
    QCOMPARE(m_drv->FeedDocument(), 0x33);

    QVector<int> kinds;
    for (const TEmuTapeRecord &r : tape())
        kinds << r.kind;
    using namespace EmuTapeKind;
    QCOMPARE(kinds, (QVector<int>{Line, Feed, Feed, Feed, Cut, Cut}));
    QCOMPARE(tapeTexts().mid(4), (QStringList{"partial", "full"}));

    // A cut ends the document: the print buffer is empty again.
    QCOMPARE(m_drv->ReadPrintBufferLineNumber(), 0);
    // Both counters are zero after the cut.
    QCOMPARE(m_drv->PrintBufferLineNumber(), 0);

    // The 57 mm model has no cutter.
    setModel(19);
    // Cutting on model 19 is refused with 0x37.
    QCOMPARE(m_drv->CutCheck(), 0x37);
}

void TestEmuPrinting::printBufferAndDelayedLines()
{
    // Two lines printed normally go straight onto the tape.
    for (const char *line : {"один", "два"}) {
        m_drv->setStringForPrinting(QString::fromUtf8(line));
        QCOMPARE(m_drv->PrintString(), 0);
    }
    // A delayed line is held in the print buffer and stays off the tape.
    m_drv->setDelayedPrint(true);
    m_drv->setStringForPrinting(QStringLiteral("отложенная\x01  "));
    QCOMPARE(m_drv->PrintString(), 0);
    QCOMPARE(tapeTexts(), (QStringList{"один", "два"}));

    QCOMPARE(m_drv->ReadPrintBufferLineNumber(), 0);
    // The buffer counts all three lines, and LineNumber is left at 2, the zero-based index of the
    // held line.
    QCOMPARE(m_drv->PrintBufferLineNumber(), 3);
    QCOMPARE(m_drv->LineNumber(), 2);

    m_drv->setLineNumber(2);
    // Format 0 returns the line as stored, 1 drops the control character and trailing spaces, and
    // 2 pads it to the 48-character width.
    const QStringList formats = {QStringLiteral("отложенная\x01  "), QStringLiteral("отложенная"),
                                 QStringLiteral("отложенная\x01  ").leftJustified(48)};
    for (int format = 0; format < formats.size(); ++format) {
        m_drv->setPrintBufferFormat(format);
        QCOMPARE(m_drv->ReadPrintBufferLine(), 0);
        QCOMPARE(m_drv->StringForPrinting(), formats[format]);
    }
    m_drv->setLineNumber(3);
    // Index 3 is past the three lines and is refused with 0x34.
    QCOMPARE(m_drv->ReadPrintBufferLine(), 0x34);

    // The next print without delay puts the held line on paper first.
    m_drv->setDelayedPrint(false);
    m_drv->setStringForPrinting(QStringLiteral("три"));
    QCOMPARE(m_drv->PrintString(), 0);
    // The held line reaches paper before "три", in print order.
    QCOMPARE(tapeTexts(), (QStringList{"один", "два", "отложенная\x01  ", "три"}));

    // Clearing the buffer drops held lines and starts an empty buffer.
    m_drv->setDelayedPrint(true);
    // "три" is printed again but held, then cleared, so it never reaches the tape.
    QCOMPARE(m_drv->PrintString(), 0);
    QCOMPARE(m_drv->ClearPrintBuffer(), 0);
    QCOMPARE(m_drv->ReadPrintBufferLineNumber(), 0);
    QCOMPARE(m_drv->PrintBufferLineNumber(), 0);
    m_drv->setStringQuantity(1);
    QCOMPARE(m_drv->FeedDocument(), 0);
    // Four lines plus the one feed record make 5: the cleared line is gone.
    QCOMPARE(tape().size(), 5);
}

void TestEmuPrinting::tapeIsTrimmed()
{
    // Caps the stored tape at 10 records.
    change([](TEmuDevice &d) { d.setValue(QStringLiteral("tape.MaxLines"), 10); });
    m_drv->setStringForPrinting(kDigits.repeated(12)); // 1200 characters: 25 lines of 48
    QCOMPARE(m_drv->PrintStringWithWrap(), 0);
    QVector<TEmuTapeRecord> records = tape();
    QCOMPARE(records.size(), 10);
    // The 25th line is 1200 - 24 * 48 = 48 characters long, and only the last 10 lines are kept.
    QCOMPARE(records.last().text, kDigits.repeated(12).right(1200 - 24 * 48));

    m_drv->setStringQuantity(3);
    // Three feed records push out three old lines, and the count stays at the cap.
    QCOMPARE(m_drv->FeedDocument(), 0);
    records = tape();
    QCOMPARE(records.size(), 10);
    QCOMPARE(records.last().kind, EmuTapeKind::Feed);
}

void TestEmuPrinting::setPrintSpeed(int linesPerSecond)
{
    // The speed is captured by value because the lambda runs inside Change().
    change([=](TEmuDevice &d) { EmuSetSettingValue(d, QLatin1String(EmuSetting::PrintSpeed), linesPerSecond); });
}

void TestEmuPrinting::slowPrinterRefusesWhilePrinting_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("method");
    QTest::addColumn<int>("code");

    // Print, feed and cut commands are refused with 0x50 while the printer is busy.
    QTest::newRow("print a line") << EmuDefaultModelId << "PrintString" << 0x50;
    QTest::newRow("print in a font") << EmuDefaultModelId << "PrintStringWithFont" << 0x50;
    QTest::newRow("feed") << EmuDefaultModelId << "FeedDocument" << 0x50;
    QTest::newRow("cut") << EmuDefaultModelId << "CutCheck" << 0x50;
    // Model 6 is used because opening a shift there prints a report, which the busy printer also
    // refuses.
    QTest::newRow("shift report without FN") << 6 << "OpenSession" << 0x50;
    // Status and table reads do not print, so they still answer 0.
    QTest::newRow("status") << EmuDefaultModelId << "GetECRStatus" << 0;
    QTest::newRow("table") << EmuDefaultModelId << "ReadTable" << 0;
}

// One line a second: the line just printed keeps the printer busy, so a
// command that prints answers 50h and changes nothing (no tape, no shift),
// while the others work and the status shows the printing sub-mode.
void TestEmuPrinting::slowPrinterRefusesWhilePrinting()
{
    QFETCH(int, model);
    QFETCH(QString, method);
    QFETCH(int, code);
    setModel(model);
    // At one line a second, the first line keeps the printer busy through the rest of the test.
    setPrintSpeed(1);
    m_drv->setStringForPrinting(QStringLiteral("первая"));
    QCOMPARE(m_drv->PrintString(), 0);
    QCOMPARE(m_drv->GetShortECRStatus(), 0);
    // Advanced mode 5 is the printing sub-mode the status reports.
    QCOMPARE(m_drv->ECRAdvancedMode(), 5);

    m_drv->setStringForPrinting(QStringLiteral("вторая"));
    // Every input any listed method might need is set up front, so one body serves all rows.
    m_drv->setFontType(1);
    m_drv->setStringQuantity(2);
    m_drv->setTableNumber(1);
    m_drv->setRowNumber(1);
    m_drv->setFieldNumber(1);
    TarvoMember member{};
    // The method is looked up by name and invoked through the component, which lets the data rows
    // name the command as a string.
    QVERIFY(TarvoMemberByName(method, &member));
    QCOMPARE(m_virtual.Component().Invoke(member), code);
    QCOMPARE(tapeTexts(), QStringList{QStringLiteral("первая")});
    QCOMPARE(m_drv->GetECRStatus(), 0);
    QCOMPARE(m_drv->ECRMode(), 4); // no shift was opened
}

// WaitForPrinting returns once the tape has caught up: then the printer
// takes the next line at once.
void TestEmuPrinting::waitForPrintingCatchesUp()
{
    // At 20 lines a second, four lines take about 0.2 s to print.
    setPrintSpeed(20);
    m_drv->setStringForPrinting(QStringLiteral("1\n2\n3\n4"));
    QCOMPARE(m_drv->PrintString(), 0);
    QCOMPARE(m_drv->WaitForPrinting(), 0);
    QCOMPARE(m_drv->GetShortECRStatus(), 0);
    // Advanced mode 0 shows the printer is idle once WaitForPrinting returns.
    QCOMPARE(m_drv->ECRAdvancedMode(), 0);
    m_drv->setStringForPrinting(QStringLiteral("5"));
    QCOMPARE(m_drv->PrintString(), 0);
    // The fifth line is accepted at once and follows the four in order.
    QCOMPARE(tapeTexts(), (QStringList{"1", "2", "3", "4", "5"}));
}

// The facade's PrintText prints line by line and retries a line the busy
// printer refused, so a slow printer still gets every line once.
void TestEmuPrinting::facadePrintTextRetriesABusyPrinter()
{
    setPrintSpeed(20);
    TDriver &facade = *m_drv;
    // PrintText signals failure by throwing EAbort. The catch turns that into a test failure that
    // carries the driver's description.
    try {
        facade.PrintText(QStringLiteral("один\nдва\nтри"), 1);
    } catch (const EAbort &) {
        QFAIL(qPrintable(facade.ResultCodeDescription()));
    }
    QCOMPARE(tapeTexts(), (QStringList{"один", "два", "три"}));
}

void TestEmuPrinting::exchangeBytes_data()
{
    QTest::addColumn<int>("conversion");
    QTest::addColumn<QString>("request");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("exact");   // else the answer only starts so
    QTest::addColumn<QString>("sent"); // ECRInput

    // A normal answer echoes the command byte, then the result byte 00, then the command's data.
    QTest::newRow("beep") << 1 << "13 01 00 00 00" << 0 << "13 00 01" << true << "13 01 00 00 00";
    // Hex digits may come without spaces and in lower case; ECRInput still shows the spaced
    // upper-case form.
    QTest::newRow("hex without spaces, lower case") << 1 << "1301000000" << 0 << "13 00 01" << true << "13 01 00 00 00";
    // Spaces and tabs separate groups, and a one-digit group is a whole byte: "1" is sent as 01.
    QTest::newRow("single digits are bytes") << 1 << " 13\t1 0 0 0 " << 0 << "13 00 01" << true << "13 01 00 00 00";
    // In 8-bit mode each character is one byte, and the answer comes back as characters too.
    QTest::newRow("8-bit text") << 0 << QString::fromLatin1("\x13\x05\x00\x00\x00", 5) << 0
                                << QString::fromLatin1("\x13\x00\x05", 3) << true << "13 05 00 00 00";
    // Code 55 is 0x37, echoed after the command byte.
    QTest::newRow("unknown command") << 1 << "C7" << 55 << "C7 37" << true << "C7";
    // FE commands echo both bytes before the error code.
    QTest::newRow("unknown FE command") << 1 << "FE 99 00" << 55 << "FE 99 37" << true << "FE 99 00";
    // A lone FE with no second byte is refused with 0x33.
    QTest::newRow("lone group byte") << 1 << "FE" << 0x33 << "FE 33" << true << "FE";
    QTest::newRow("password missing") << 1 << "13 01" << 0x33 << "13 33" << true << "13 01";
    QTest::newRow("short status") << 1 << "10 1E 00 00 00" << 0 << "10 00 1E" << false << "10 1E 00 00 00";
    QTest::newRow("long status") << 1 << "11 1E 00 00 00" << 0 << "11 00 1E 43 34" << false << "11 1E 00 00 00";
    QTest::newRow("FN status") << 1 << "FF 01 1E 00 00 00" << 0 << "FF 01 00" << false << "FF 01 1E 00 00 00";
    // This answer has no command echo and no result byte.
    QTest::newRow("board firmware") << 1 << "FE EB 00 00 00 00" << 0 << "01 05 31 2E 34 2E 32" << true
                                    << "FE EB 00 00 00 00";
    QTest::newRow("board firmware, wrong arguments")
        << 1 << "FE EB 01 00 00 00" << 0x33 << "FE EB 33" << true << "FE EB 01 00 00 00";
    // A successful command may answer with no bytes at all.
    QTest::newRow("100 Mbit on") << 1 << "FE 0E 01 01 00 00" << 0 << "" << true << "FE 0E 01 01 00 00";
    // FE E2 is refused with 0x33 unless its four argument bytes are the confirmation shown in the
    // next row.
    QTest::newRow("last FD date needs confirmation")
        << 1 << "FE E2 00 00 00 00" << 0x33 << "FE E2 33" << true << "FE E2 00 00 00 00";
    QTest::newRow("last FD date confirmed") << 1 << "FE E2 44 41 54 45" << 0 << "" << true << "FE E2 44 41 54 45";
    // Driver-side errors are negative, and since nothing is sent, ECRInput stays empty.
    QTest::newRow("not hex") << 1 << "13 0G" << -50 << "" << true << "";
    QTest::newRow("odd digit group") << 1 << "130" << -50 << "" << true << "";
    QTest::newRow("nothing to send") << 1 << "  " << -50 << "" << true << "";
    // A character that does not fit in one byte cannot go out in 8-bit mode.
    QTest::newRow("8-bit text with a wide character") << 0 << "\u0416" << -50 << "" << true << "";
    // Only conversions 0 and 1 are accepted; 2 gives -22.
    QTest::newRow("unknown conversion") << 2 << "13 01 00 00 00" << -22 << "" << true << "";
}

void TestEmuPrinting::exchangeBytes()
{
    QFETCH(int, conversion);
    QFETCH(QString, request);
    QFETCH(int, code);
    QFETCH(QString, answer);
    QFETCH(bool, exact);
    QFETCH(QString, sent);

    QString got;
    QCOMPARE(exchange(conversion, request, &got), code);
    // The ResultCode property must agree with the returned code.
    QCOMPARE(m_drv->ResultCode(), code);
    if (exact)
        QCOMPARE(got, answer);
    else
        QVERIFY2(got.startsWith(answer + QLatin1Char(' ')), qPrintable(got));
    QCOMPARE(m_drv->ECRInput(), sent);
    // ECROutput is compared only when the answer is hex text and the exchange reached the device.
    if (code >= 0 && conversion == 1)
        QCOMPARE(m_drv->ECROutput(), got);
}

void TestEmuPrinting::rawStatusLeavesPropertiesAlone()
{
    // The status request goes through the status area, but a raw command
    // must not change the driver's status properties or its password.
    m_drv->setECRMode(99);
    // Password 30 differs from the password bytes in the request, so any overwrite would show.
    m_drv->setPassword(30);
    QString answer;
    QCOMPARE(exchange(1, QStringLiteral("10 05 00 00 00"), &answer), 0);
    QVERIFY2(answer.startsWith(QStringLiteral("10 00 05 ")), qPrintable(answer));
    // The raw status answer did not set ECRMode, which stays at 99.
    QCOMPARE(m_drv->ECRMode(), 99);
    QCOMPARE(m_drv->Password(), 30);
}

void TestEmuPrinting::rawPrintLineGoesOnTape()
{
    QByteArray text;
    // The text is encoded to CP866 bytes, then written out as hex for the request.
    QVERIFY(EmuToCp866(QStringLiteral("Привет"), &text));
    // Command 17 with password bytes 1E 00 00 00, then the text bytes, then two zero bytes.
    const QString request =
        QStringLiteral("17 1E 00 00 00 ") + QString::fromLatin1(text.toHex(' ')) + QStringLiteral(" 00 00");
    QString answer;
    QCOMPARE(exchange(1, request, &answer), 0);
    QCOMPARE(answer, QStringLiteral("17 00 1E"));
    // The raw command prints onto the same tape as the facade methods.
    QCOMPARE(tapeTexts(), QStringList{QStringLiteral("Привет")});
}

void TestEmuPrinting::keyUpdateAnswersOneByte()
{
    QString answer;
    // Nonzero argument bytes are refused with 0x33.
    QCOMPARE(exchange(1, QStringLiteral("FE E1 01 02 03 04"), &answer), 0x33);
    QCOMPARE(answer, QStringLiteral("FE E1 33"));

    QCOMPARE(exchange(1, QStringLiteral("FE E1 00 00 00 00"), &answer), 0);
    // The successful answer is one bare byte, with no command echo.
    QCOMPARE(answer, QStringLiteral("02"));
    // The status request reports the update: result 0, two keys.
    QCOMPARE(m_drv->GetShortECRStatus(), 0);
    QCOMPARE(m_drv->UpdateKeysResultCode(), 0);
    // The key count is read from UpdateKeysStatus above its two low bits.
    QCOMPARE(m_drv->UpdateKeysStatus() >> 2, 2);

    // Keys that are current: FEh, and the printout says why.
    QCOMPARE(exchange(1, QStringLiteral("FE E1 00 00 00 00"), &answer), 0);
    // A second update with keys already current answers FE alone.
    QCOMPARE(answer, QStringLiteral("FE"));
    QCOMPARE(tapeTexts().last(), QStringLiteral("КЛЮЧИ УЖЕ ОБНОВЛЕНЫ"));

    // Without an FN the same command is refused with 0x30.
    change([](TEmuDevice &d) { EmuSetSettingValue(d, QLatin1String(EmuSetting::FNPresent), false); });
    QCOMPARE(exchange(1, QStringLiteral("FE E1 00 00 00 00"), &answer), 0x30);
    QCOMPARE(answer, QStringLiteral("FE E1 30"));
}

// Generates main(), which runs every private slot as a test.
QTEST_MAIN(TestEmuPrinting)
#include "tst_emu_printing.moc"
