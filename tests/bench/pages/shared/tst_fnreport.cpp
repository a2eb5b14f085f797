/*
 * Checks the FN decoding functions, the TFNReport line layout and each report block against
 * literal Russian texts, because no catalogue is bound here. Data-driven slots pair a table or
 * block name with a code and the expected text, and DecoderByName and the if-chain in maskBlocks
 * map those names to the functions under test. The L, B and Sep helpers rebuild the padded line
 * formats; lineFormats pins them against literal strings so the other expectations can be built
 * from them. The driver-backed tests preset members on a recording driver, which TTarvo reads when
 * a block is added.
 */
#include "RecordingDriver.h"
#include "TestSupport.h"
#include "bench/pages/shared/FNReport.h"
#include "bench/pages/shared/untFNDecode.h"
#include "driver/Tarvo.h"
#include "driver/TarvoCurrency.h"

#include <QPlainTextEdit>
#include <QtTest>

#include <functional>
#include <memory>

// The FN decoding tables, the report-line format and the report blocks.
// Without a bound catalogue every text comes back in Russian, as written.
class TestFNReport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void decodeTables_data();
    void decodeTables();
    void updateKeysResult_data();
    void updateKeysResult();
    void lineFormats();
    void otherWidths();
    void memoReceivesTheLines();
    void maskBlocks_data();
    void maskBlocks();
    void reasonBlockShowsBit31Unsigned();
    void fnStatus();
    void foundDocument_data();
    void foundDocument();
};

namespace {

// The line formats, written out once here and checked literally in
// lineFormats(); the block tests build their expectations with them.
QString L(const char *label, const QString &value)
{
    // The label is padded to 24 characters but never cut, because leftJustified does not truncate
    // by default; a longer label pushes the colon to the right instead.
    return QLatin1Char(' ') + R(label).leftJustified(24) + QLatin1String(": ") + value;
}

QString B(const char *label, bool flag)
{
    // Boolean lines use a wider label column of 40 characters and print the flag as a bracketed
    // yes or no.
    return QLatin1Char(' ') + R(label).leftJustified(40) + QLatin1String(": ") + (flag ? R("[да]") : R("[нет]"));
}

// The separator is one leading space plus 40 dashes, the same default width as the boolean label
// column.
const QString Sep = QLatin1Char(' ') + QString(40, QLatin1Char('-'));

using TDecoder = std::function<QString(int)>;

// Unknown names return an empty std::function, which decodeTables catches with QVERIFY before
// calling it, so a mistyped table name fails the row instead of crashing.
TDecoder DecoderByName(const QString &name)
{
    if (name == QLatin1String("error"))
        return GetFNErrorDescription;
    if (name == QLatin1String("status-doc"))
        return FNStatusDocumentTypeToStr;
    if (name == QLatin1String("found-doc"))
        return FNFindDocumentTypeToStr;
    if (name == QLatin1String("doc-data"))
        return FNDocumentDataToStr;
    if (name == QLatin1String("session"))
        return FNSessionStateToStr;
    if (name == QLatin1String("version"))
        return FNVersionTypeToStr;
    if (name == QLatin1String("osu"))
        return FNOSUSupportStatusToStr;
    if (name == QLatin1String("okp"))
        return [](int c) { return OKPKeysUpdateAnswerToStr(quint8(c)); };
    if (name == QLatin1String("reason"))
        return ReasonCodeToStr;
    return {};
}

} // namespace

void TestFNReport::initTestCase()
{
    // Fixed locale for the date and amount formats.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
}

void TestFNReport::decodeTables_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");

    // The table name is Latin-1 but the expected text goes through R, the same conversion the
    // other Russian literals in these tests use.
    auto row = [](const char *name, const char *table, int code, const char *text) {
        QTest::newRow(name) << QString::fromLatin1(table) << code << R(text);
    };
    row("error 1", "error", 1, "Неизвестная команда, неверный формат посылки или неизвестные параметры");
    row("error 14", "error", 14, "Количество позиций в документе превысило допустимый предел");
    row("error 33", "error", 33, "Нет связи с ФН. Фатальная ошибка !!!");
    row("error 121", "error", 121, "Ошибка часов");
    row("error 172", "error", 172, "В реквизите 2007 содержится КМ, который ранее не проверялся в ФН");
    // Codes missing from the error table, here 15 between the known 14 and 33, as well as 0 and
    // the negative -1, all fall back to the same unknown-code text.
    row("error 15 unknown", "error", 15, "Неизвестный код ошибки");
    row("error 0 unknown", "error", 0, "Неизвестный код ошибки");
    row("error -1 unknown", "error", -1, "Неизвестный код ошибки");
    row("current 00h", "status-doc", 0x00, "Нет открытого документа");
    row("current 11h", "status-doc", 0x11, "Бланк строгой отчетности");
    row("current 12h", "status-doc", 0x12, "Отчет об изменении параметров регистрации в связи с заменой ФН");
    row("current 17h", "status-doc", 0x17, "Отчет о текущем состоянии расчетов");
    // The current-document table has gaps, so 03h and 16h fall back to the unknown text even
    // though neighbouring codes such as 12h and 17h are known.
    row("current 03h unknown", "status-doc", 0x03, "Неизвестный тип документа");
    row("current 16h unknown", "status-doc", 0x16, "Неизвестный тип документа");
    // The found-document table maps two codes, 4 and 41, to the same strict-reporting-form text.
    row("found 4", "found-doc", 4, "Бланк строгой отчетности");
    row("found 41", "found-doc", 41, "Бланк строгой отчетности");
    row("found 7", "found-doc", 7, "Подтверждение оператора");
    row("found 31", "found-doc", 31, "Кассовый чек коррекции");
    row("found 17 unknown", "found-doc", 17, "Неизвестный тип документа");
    row("document data 1", "doc-data", 1, "Получены данные документа");
    row("document data 2", "doc-data", 2, "Неизвестное значение");
    row("session 0", "session", 0, "Смена закрыта");
    row("session 1", "session", 1, "Смена открыта");
    row("session 2", "session", 2, "Неизвестное значение");
    row("version 0", "version", 0, "Отладочная версия");
    row("version 1", "version", 1, "Серийная версия");
    row("version -1", "version", -1, "Неизвестное значение");
    row("osu 0", "osu", 0, "ФН поддерживает ОСУ, функция не активна");
    row("osu 255", "osu", 255, "ФН не поддерживает ОСУ");
    row("osu 2", "osu", 2, "Неизвестный код ответа");
    row("okp 1", "okp", 1, "Успешно. 1 ключ обновлен");
    // The OKP text holds CRLF breaks, each followed by a leading space; memoReceivesTheLines shows
    // how those breaks reach a memo.
    row("okp 254", "okp", 254,
        "Ошибка. См. напечатанное.\r\n Либо не поддерживается данной прошивкой,\r\n либо ключи уже обновлены");
    row("okp 255", "okp", 255, "Нет связи с сервером ОКП");
    row("okp 3", "okp", 3, "Неизвестный ответ");
    row("reason 0", "reason", 0, "");
    row("reason 1", "reason", 1, "Замена ФН");
    row("reason 4", "reason", 4, "Изменение настроек ККТ");
    row("reason 5", "reason", 5, "Неизвестный код");
}

void TestFNReport::decodeTables()
{
    QFETCH(QString, table);
    QFETCH(int, code);
    QFETCH(QString, text);
    const TDecoder decode = DecoderByName(table);
    QVERIFY(decode);
    QCOMPARE(decode(code), text);
}

void TestFNReport::updateKeysResult_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");

    // The expectations fit a key count taken from the bits above bit 1: status 12 is binary 1100,
    // so 12 >> 2 gives 3 keys and no note bits, and status 7 gives 1 key with both note bits set.
    QTest::newRow("3 keys, no note") << 0 << 12 << R("ОБНОВЛЕНО КЛЮЧЕЙ: 3, ОШИБОК НЕТ");
    // Status 7 sets bits 0 and 1, yet only the bit 1 note is appended after a CRLF, so at most one
    // note is shown.
    QTest::newRow("bit 1 note wins over bit 0")
        << 0 << 7
        << R("ОБНОВЛЕНО КЛЮЧЕЙ: 1, ОШИБОК НЕТ\r\n"
             "Обновление ключей проверки не выполнено. Обратитесь в службу технической поддержки");
    // Codes 254 and 255 replace the key count with their own text; with 255 the bit 0 note of
    // status 1 is still appended.
    QTest::newRow("not needed") << 254 << 0 << R("Обновление не требуется");
    QTest::newRow("no link, bit 0 note") << 255 << 1 << R("НЕТ СВЯЗИ\r\nОбновление ключей проверки не выполнено.");
    // Any other non-zero code is decoded as an FN error, so 3 gives the same text as
    // GetFNErrorDescription(3).
    QTest::newRow("FN error text") << 3 << 0 << R("Отказ ФН");
}

void TestFNReport::updateKeysResult()
{
    QFETCH(int, code);
    QFETCH(int, status);
    QFETCH(QString, text);
    QCOMPARE(GetUpdateKeysResult(code, status), text);
}

void TestFNReport::lineFormats()
{
    TFNReport report;
    // A memo line is the text with one leading space and no label column, as the first expected
    // line shows.
    report.AddMemoLine(R("Текст"));
    report.AddLine(R("ИНН"), R("7707083893"));
    // This label is longer than 24 characters, so the expected line has no padding and the colon
    // follows the label directly.
    report.AddLine(R("Кол-во оставшихся отчетов о перерегистрации"), 5);
    // Leading spaces inside a label are kept and count toward the 40-character width; block tests
    // use them to indent bit lines under their header.
    report.AddBool(R("  Шифрование"), true);
    report.AddBool(R("Получена ли квитанция из ОФД"), false);
    // AddLineWidth pads this one label to the given width of 14 instead of the default 24.
    report.AddLineWidth(R("Версия"), R("1"), 14);
    report.AddSeparator();

    const QStringList expected = {
        R(" Текст"),
        R(" ИНН                     : 7707083893"),
        R(" Кол-во оставшихся отчетов о перерегистрации: 5"),
        R("   Шифрование                            : [да]"),
        R(" Получена ли квитанция из ОФД            : [нет]"),
        R(" Версия        : 1"),
        R(" ----------------------------------------"),
    };
    QCOMPARE(report.Lines(), expected);
    // The helpers used by the block tests produce the same lines.
    QCOMPARE(L("ИНН", R("7707083893")), expected.at(1));
    QCOMPARE(B("  Шифрование", true), expected.at(3));
    QCOMPARE(Sep, expected.at(6));
}

void TestFNReport::otherWidths()
{
    TFNReport report;
    // The expected lines show the order of the three widths: the first pads AddLine labels, the
    // second pads AddBool labels and the third sets the number of dashes in the separator.
    report.SetWidths(26, 33, 52);
    report.AddLine(R("Дата"), R("x"));
    report.AddBool(R("Флаг"), true);
    report.AddSeparator();
    QCOMPARE(report.Lines(), QStringList({
                                 QLatin1Char(' ') + R("Дата").leftJustified(26) + R(": x"),
                                 QLatin1Char(' ') + R("Флаг").leftJustified(33) + R(": [да]"),
                                 QLatin1Char(' ') + QString(52, QLatin1Char('-')),
                             }));
}

void TestFNReport::memoReceivesTheLines()
{
    // The memo already holds text, to show that the report appends to it rather than replacing it.
    QPlainTextEdit memo;
    memo.setPlainText(R("прежний текст"));
    TFNReport report(&memo);
    report.AddLine(R("ИНН"), R("1"));
    report.AddMemoLine(OKPKeysUpdateAnswerToStr(254));
    // The CRLF breaks of the OKP text come out as plain newlines in the memo, and the text gets
    // one leading space like any other memo line.
    QCOMPARE(memo.toPlainText(),
             R("прежний текст\n") + L("ИНН", R("1")) +
                 R("\n"
                   " Ошибка. См. напечатанное.\n Либо не поддерживается данной прошивкой,\n либо ключи уже обновлены"));
    // The multi-line OKP answer still counts as a single entry in Lines(), so the list has two
    // entries even though the memo gains four lines.
    QCOMPARE(report.Lines().size(), 2);
}

void TestFNReport::maskBlocks_data()
{
    QTest::addColumn<QString>("block");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("bits");
    QTest::addColumn<QStringList>("lines");

    // 0x21 is 33, with bits 0 and 5 set, so only the first and the sixth bit lines are true; the
    // bit count limits the block to six lines.
    QTest::newRow("work mode, status page") << "workmode" << 0x21 << FNStatusWorkModeBits
                                            << QStringList{L("Режим работы", R("33")),
                                                           B("  Шифрование", true),
                                                           B("  Автономный режим", false),
                                                           B("  Автоматический режим", false),
                                                           B("  Применение в сфере услуг", false),
                                                           B("  Режим БСО", false),
                                                           B("  Применение в Интернет", true)};
    // 0xC0 is 192, with bits 6 and 7 set; the registration page's bit count adds two lines, and
    // those last two are the only true ones.
    QTest::newRow("work mode, registration page") << "workmode" << 0xC0 << FNRegWorkModeBits
                                                  << QStringList{L("Режим работы", R("192")),
                                                                 B("  Шифрование", false),
                                                                 B("  Автономный режим", false),
                                                                 B("  Автоматический режим", false),
                                                                 B("  Применение в сфере услуг", false),
                                                                 B("  Режим БСО", false),
                                                                 B("  Применение в Интернет", false),
                                                                 B("  ККТ в общественном питании", true),
                                                                 B("  Оптовая торговля с организациями и ИП", true)};
    // 0x25 is 37, with bits 0, 2 and 5 set, so the first, third and sixth tax systems are marked.
    QTest::newRow("tax systems") << "tax" << 0x25 << TaxSystemBitCount
                                 << QStringList{L("Код сист. налогообложения", R("37")),
                                                B("  ОСН", true),
                                                B("  УСН доход", false),
                                                B("  УСН доход минус расход", true),
                                                B("  ЕНВД", false),
                                                B("  ЕСХН", false),
                                                B("  Патент", true)};
    // 0xF9 is 249, with bits 0 and 3 to 7 set, but the status page shows only four bits, so the
    // lines read true, false, false, true and the higher set bits print nothing.
    QTest::newRow("extended mode, status page")
        << "workmodeex" << 0xF9 << FNStatusWorkModeExBits
        << QStringList{L("Расширенные признаки работы ККТ", R("249")), B("  Продажа подакцизного товара", true),
                       B("  Признак проведения азартных игр", false), B("  Признак проведения лотереи", false),
                       B("  Признак установки принтера в автомате", true)};
    // 0xF0 is 240, with bits 4 to 7 set, so the four lines the status page also shows are false
    // and the four extra registration-page lines are true.
    QTest::newRow("extended mode, registration page")
        << "workmodeex" << 0xF0 << FNRegWorkModeExBits
        << QStringList{L("Расширенные признаки работы ККТ", R("240")),
                       B("  Продажа подакцизного товара", false),
                       B("  Признак проведения азартных игр", false),
                       B("  Признак проведения лотереи", false),
                       B("  Признак установки принтера в автомате", false),
                       B("  Признак торговли маркиров. товарами (1.2)", true),
                       B("  Признак ломбардной деятельности (1.2)", true),
                       B("  Признак страховой деятельности (1.2)", true),
                       B("  ККТ с торговым автоматом (1.2)", true)};
    // The life phase header shows the value in hex and decimal, then a separator before the bit
    // lines; 0x0B is 11, with bits 0, 1 and 3 set.
    QTest::newRow("life phase") << "life" << 0x0B << FNLifeStateBitCount
                                << QStringList{L("Состояние фазы жизни", R("0Bh, 11")),
                                               Sep,
                                               B("  Проведена настройка ФН", true),
                                               B("  Открыт фискальный режим", true),
                                               B("  Закрыт фискальный режим", false),
                                               B("  Закончена передача фискальных данных в ОФД", true)};
    // The warning flags block prints only the hex and decimal header with no bit lines, so the bit
    // count of 0 is never used.
    QTest::newRow("warning flags") << "warnings" << 0x1F << 0 << QStringList{L("Флаги предупреждения", R("1Fh, 31"))};
}

void TestFNReport::maskBlocks()
{
    QFETCH(QString, block);
    QFETCH(int, value);
    QFETCH(int, bits);
    QFETCH(QStringList, lines);

    TFNReport report;
    // A block name not handled here adds nothing, so that row would fail on the line comparison
    // rather than being skipped.
    if (block == QLatin1String("workmode"))
        report.AddWorkMode(value, bits);
    else if (block == QLatin1String("workmodeex"))
        report.AddWorkModeEx(value, bits);
    else if (block == QLatin1String("tax"))
        report.AddTaxSystem(value);
    else if (block == QLatin1String("life"))
        report.AddLifeState(value);
    else if (block == QLatin1String("warnings"))
        report.AddWarningFlags(value);
    QCOMPARE(report.Lines(), lines);
}

void TestFNReport::reasonBlockShowsBit31Unsigned()
{
    TFNReport report;
    // 0x80400003 sets bits 0, 1, 22 and 31; read unsigned it is 2147483648 + 4194304 + 3 =
    // 2151677955. Bit 31 must be read unsigned to show that value and not a negative one.
    report.AddRegistrationReasonCodeEx(0x80400003u); // bit 22 has no reason
    QCOMPARE(report.Lines(), QStringList({
                                 L("Код причины изменения сведений о ККТ", R("2151677955")),
                                 B("  Замена фискального накопителя", true),
                                 B("  Замена оператора фискальных данных", true),
                                 B("  Иные причины", true),
                             }));

    // A zero code still prints the header line, with no bit lines under it.
    TFNReport empty;
    empty.AddRegistrationReasonCodeEx(0);
    QCOMPARE(empty.Lines(), QStringList({L("Код причины изменения сведений о ККТ", R("0"))}));
}

void TestFNReport::fnStatus()
{
    auto rec = std::make_shared<TRecordingDriver>();
    TTarvo driver(rec);
    // Life state 3 sets bits 0 and 1, so the first two phase lines are true.
    rec->preset(TarvoMember::FNLifeState, 3);
    rec->preset(TarvoMember::FNCurrentDocument, 0x11);
    rec->preset(TarvoMember::FNDocumentData, 1);
    rec->preset(TarvoMember::FNSessionState, 0);
    rec->preset(TarvoMember::FNWarningFlags, 0x0F);
    // Date and time are preset separately, and the block joins them into one line.
    rec->preset(TarvoMember::Date, QDate(2024, 3, 5));
    rec->preset(TarvoMember::Time, QTime(14, 7, 0));
    rec->preset(TarvoMember::SerialNumber, R("9999078900012345"));
    rec->preset(TarvoMember::DocumentNumber, 42);

    TFNReport report;
    report.AddFNStatus(driver);
    // The status block opens with a separator, embeds the life phase block with its own
    // separators, then uses the same hex-plus-text form for the current document, document data
    // and session state that the decoding tables give.
    QCOMPARE(report.Lines(), QStringList({
                                 Sep,
                                 L("Состояние фазы жизни", R("03h, 3")),
                                 Sep,
                                 B("  Проведена настройка ФН", true),
                                 B("  Открыт фискальный режим", true),
                                 B("  Закрыт фискальный режим", false),
                                 B("  Закончена передача фискальных данных в ОФД", false),
                                 Sep,
                                 L("Текущий документ", R("11h, Бланк строгой отчетности")),
                                 L("Данные документа", R("01h, Получены данные документа")),
                                 L("Состояние смены", R("00h, Смена закрыта")),
                                 L("Флаги предупреждения", R("0Fh, 15")),
                                 L("Дата и время ФН", R("05.03.2024 14:07")),
                                 L("Номер ФН", R("9999078900012345")),
                                 L("Номер последнего ФД", R("42")),
                             }));
}

void TestFNReport::foundDocument_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("lines");

    // head3 is the date line that every found document shows, built from the Date and Time
    // members.
    const QString head3 = L("Дата", R("05.03.2024 14:07"));
    // The fiscal sign line expects 4294967295 because foundDocument presets the member to -1 and
    // the report reads it as an unsigned 32-bit value.
    const QStringList common = {head3, L("Номер ФД", R("17")), L("Фискальный признак", R("4294967295"))};
    // With tax type 1, only bit 0 is marked; with work mode 2, only bit 1 is marked; with extended
    // mode 0, all four status-page bits are false.
    const QStringList registration = QStringList{L("ИНН", R("7707083893")),
                                                 L("ИНН ОФД", R("7704211201")),
                                                 L("Рег. номер ККТ", R("0000000001059332")),
                                                 L("Код сист. налогообложения", R("1")),
                                                 B("  ОСН", true),
                                                 B("  УСН доход", false),
                                                 B("  УСН доход минус расход", false),
                                                 B("  ЕНВД", false),
                                                 B("  ЕСХН", false),
                                                 B("  Патент", false),
                                                 L("Режим работы", R("2")),
                                                 B("  Шифрование", false),
                                                 B("  Автономный режим", true),
                                                 B("  Автоматический режим", false),
                                                 B("  Применение в сфере услуг", false),
                                                 B("  Режим БСО", false),
                                                 B("  Применение в Интернет", false),
                                                 L("Расширенные признаки работы ККТ", R("0")),
                                                 B("  Продажа подакцизного товара", false),
                                                 B("  Признак проведения азартных игр", false),
                                                 B("  Признак проведения лотереи", false),
                                                 B("  Признак установки принтера в автомате", false)};
    // Every found document starts with the type number and its decoded name, followed by the OFD
    // ticket flag.
    auto head = [](int type, const char *text) {
        return QStringList{L("Тип фиск. документа", QString::number(type) + R(", ") + R(text)),
                           B("Получена ли квитанция из ОФД", true)};
    };

    QTest::newRow("1 registration") << 1 << head(1, "Отчет о регистрации") + common + registration;
    // Re-registration adds the reason code and the extended reason block after the registration
    // lines; 0x80000002 is 2147483650 unsigned, with bits 1 and 31 set, so two reason lines are
    // true.
    QTest::newRow("11 re-registration") << 11
                                        << head(11, "Отчет об изменении параметров регистрации") + common +
                                               registration +
                                               QStringList{L("Код причины перерегистрации", R("2")),
                                                           L("Код причины изменения сведений о ККТ", R("2147483650")),
                                                           B("  Замена оператора фискальных данных", true),
                                                           B("  Иные причины", true)};
    QTest::newRow("2 shift opened") << 2
                                    << head(2, "Отчет об открытии смены") + common +
                                           QStringList{L("Номер смены", R("8"))};
    // The receipt shows the operation type and the sum; the raw currency value preset in
    // foundDocument prints as 123,46 under the Russian locale.
    QTest::newRow("3 receipt") << 3
                               << head(3, "Кассовый чек") + common +
                                      QStringList{L("Тип операции", R("1")), L("Сумма операции", R("123,46"))};
    // The FN-closed report repeats only the INN and the register number, not the tax and mode
    // blocks.
    QTest::newRow("6 FN closed") << 6
                                 << head(6, "Отчет о закрытии фискального накопителя") + common +
                                        QStringList{L("ИНН", R("7707083893")),
                                                    L("Рег. номер ККТ", R("0000000001059332"))};
    // Only this type reads Date2 and Time2, to show the date of the first unconfirmed document.
    QTest::newRow("21 calculation state")
        << 21
        << head(21, "Отчет о текущем состоянии расчетов") + common +
               QStringList{L("Кол-во неподтвержд. документов", R("4")),
                           L("Дата 1-го неподтвержд. документа", R("01.02.2024 09:30"))};
    // Types without values of their own still show the common lines.
    QTest::newRow("7 operator confirmation: common lines only") << 7 << head(7, "Подтверждение оператора") + common;
    QTest::newRow("41 BSO: common lines only") << 41 << head(41, "Бланк строгой отчетности") + common;
    QTest::newRow("99 unknown: common lines only") << 99 << head(99, "Неизвестный тип документа") + common;
}

void TestFNReport::foundDocument()
{
    QFETCH(int, type);
    QFETCH(QStringList, lines);

    // All members are preset for every row, so each row also checks that a type reads none of the
    // values meant for other types.
    auto rec = std::make_shared<TRecordingDriver>();
    TTarvo driver(rec);
    rec->preset(TarvoMember::DocumentType, type);
    rec->preset(TarvoMember::OFDTicketReceived, true);
    rec->preset(TarvoMember::Date, QDate(2024, 3, 5));
    rec->preset(TarvoMember::Time, QTime(14, 7, 0));
    rec->preset(TarvoMember::Date2, QDate(2024, 2, 1));
    rec->preset(TarvoMember::Time2, QTime(9, 30, 0));
    rec->preset(TarvoMember::DocumentNumber, 17);
    rec->preset(TarvoMember::FiscalSign, -1); // a fiscal sign is unsigned
    rec->preset(TarvoMember::INN, R("7707083893"));
    rec->preset(TarvoMember::INNOFD, R("7704211201"));
    rec->preset(TarvoMember::KKTRegistrationNumber, R("0000000001059332"));
    rec->preset(TarvoMember::TaxType, 1);
    rec->preset(TarvoMember::WorkMode, 2);
    rec->preset(TarvoMember::WorkModeEx, 0);
    rec->preset(TarvoMember::RegistrationReasonCode, 2);
    rec->preset(TarvoMember::RegistrationReasonCodeEx, int(0x80000002u));
    rec->preset(TarvoMember::SessionNumber, 8);
    rec->preset(TarvoMember::OperationType, 1);
    rec->preset(TarvoMember::Summ1, QVariant::fromValue(TCurrency::fromRaw(1234567)));
    rec->preset(TarvoMember::DocumentCount, 4);

    TFNReport report;
    report.AddFoundDocument(driver);
    QCOMPARE(report.Lines(), lines);
}

QTEST_MAIN(TestFNReport)
#include "tst_fnreport.moc"
