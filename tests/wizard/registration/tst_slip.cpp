// The registration report's line builder: centring, wrapping, the two pair
// layouts, and the whole report in the preview's two columns and on the
// device's paper, for a registration and the re-registrations.

#include "wizard/registration/slip.h"
#include "wizard/shell/RegParams.h"

#include <QtTest>

namespace {

// A registration record as the result page has it after a first
// registration with FFD 1.05.
TRegParams Registration()
{
    // reportOnPaper shows how these flags print: TaxSystem 0x03 gives two tax lines, WorkMode 0x05
    // gives two mode lines, WorkModeEx 0x01 gives one, and Agent 0x41 gives two agent lines.
    TRegParams p;
    p.FirstTime = true;
    // The report prints this as dd.MM.yyyy hh:mm:ss, with zero-padded fields including the
    // seconds.
    p.DateTime = QDateTime(QDate(2026, 3, 5), QTime(9, 7, 3));
    p.DocNumber = 1;
    p.FiscalSign = QStringLiteral("1234567890");
    p.RNM = QStringLiteral("0000000001038478");
    p.KKTSerial = QStringLiteral("0499000000012345");
    p.FNSerial = QStringLiteral("9999078900012345");
    p.User = QStringLiteral("ООО Ромашка");
    p.INN = QStringLiteral("7707083893");
    p.Cashier = QStringLiteral("Иванов");
    p.Address = QStringLiteral("Москва");
    p.PayPlace = QStringLiteral("Магазин");
    p.SenderEmail = QStringLiteral("a@b.ru");
    p.TaxOfficeURL = QStringLiteral("www.nalog.gov.ru");
    // FFD code 2 prints as "ФФД 1.05", and no KM server lines appear; those need code 4, as
    // reportSections shows.
    p.FFD = 2;
    p.OFDName = QStringLiteral("ОФД");
    p.OFDINN = QStringLiteral("7830002293");
    p.OFDServer = QStringLiteral("ofd.ru");
    p.OFDPort = 7777;
    p.TaxSystem = 0x03;
    p.WorkMode = 0x05;
    p.AutomatNumber = QStringLiteral("A1");
    p.WorkModeEx = 0x01;
    p.Agent = 0x41;
    return p;
}

} // namespace

class TestSlip : public QObject
{
    Q_OBJECT

private slots:
    void centred_data();
    void centred();
    void wrapping();
    void rightAlignedPairs();
    void twoColumnPairs();
    void reportOnPaper();
    void reportInTwoColumns();
    void reportSections_data();
    void reportSections();
    void extendedReasons();
};

void TestSlip::centred_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("pad");
    // The heading has 19 characters. Width 40 gives (40 - 19) / 2 = 10 spaces, rounded down, and
    // 48 gives 29 / 2 = 14. A narrower width gives no padding and no cut.
    QTest::newRow("40") << 40 << 10;
    QTest::newRow("48") << 48 << 14;
    QTest::newRow("narrower than the text") << 10 << 0;
}

void TestSlip::centred()
{
    QFETCH(int, width);
    QFETCH(int, pad);
    TSlip slip(width);
    slip.AddStr(QStringLiteral("ОТЧЕТ О РЕГИСТРАЦИИ"), true);
    QCOMPARE(slip.Lines, QStringList{QString(pad, QLatin1Char(' ')) + QStringLiteral("ОТЧЕТ О РЕГИСТРАЦИИ")});
}

void TestSlip::wrapping()
{
    // At width 4, "abcdefghij" becomes "abcd", "efgh" and "ij". The empty string adds no line, and
    // "abcd" fills exactly one line.
    TSlip slip(4);
    slip.AddStr(QStringLiteral("abcdefghij"));
    slip.AddStr(QString());
    slip.AddStr(QStringLiteral("abcd"));
    QCOMPARE(slip.Lines, (QStringList{"abcd", "efgh", "ij", "abcd"}));
    // A default-constructed slip has no width, so AddStr adds nothing.
    TSlip none; // no width: nothing to cut into
    none.AddStr(QStringLiteral("abc"));
    QVERIFY(none.Lines.isEmpty());
}

void TestSlip::rightAlignedPairs()
{
    TSlip slip(32);
    slip.RightAligned = true;
    // The value is pushed to the right edge: 32 - 8 name characters - 16 value characters = 8
    // spaces.
    slip.AddPair(QStringLiteral("РНМ ККТ:"), QStringLiteral("0000000001038478"));
    QCOMPARE(slip.Lines, QStringList{QStringLiteral("РНМ ККТ:") + QString(8, QLatin1Char(' ')) + "0000000001038478"});

    slip.Clear();
    // When the pair does not fit, name, one space and value make 41 characters. These are cut into
    // a 32-character line and a 9-character line instead of being aligned.
    const QString name(20, QLatin1Char('n')), value(20, QLatin1Char('v'));
    slip.AddPair(name, value);
    const QString whole = name + QLatin1Char(' ') + value;
    QCOMPARE(slip.Lines, (QStringList{whole.left(32), whole.mid(32)}));
    QCOMPARE(slip.Lines.last().size(), 9);

    slip.Clear();
    // An empty value still pads the name out to the full 32 characters: 6 + 26.
    slip.AddPair(QStringLiteral("ЗН ФН:"), QString());
    QCOMPARE(slip.Lines, QStringList{QStringLiteral("ЗН ФН:") + QString(26, QLatin1Char(' '))});
}

void TestSlip::twoColumnPairs()
{
    TSlip slip(80);
    // With Width2 set, the name is left-justified to Width2 characters and ": value" follows, so
    // "ЗН ККТ:" gets 24 - 7 = 17 spaces.
    slip.Width2 = 24;
    slip.AddPair(QStringLiteral("ЗН ККТ:"), QStringLiteral("123"));
    const QString longName(30, QLatin1Char('n'));
    // A name longer than Width2 (30 > 24) is not cut; ": x" follows it directly.
    slip.AddPair(longName, QStringLiteral("x"));
    QCOMPARE(slip.Lines,
             (QStringList{QStringLiteral("ЗН ККТ:") + QString(17, QLatin1Char(' ')) + ": 123", longName + ": x"}));
}

void TestSlip::reportOnPaper()
{
    TSlip slip(32);
    slip.RightAligned = true;
    // true adds the centred heading. reportInTwoColumns passes false and its first line is the RNM
    // pair.
    slip.AddRegistrationReport(Registration(), true);
    const auto pair = [](const QString &name, const QString &value) {
        // Mirrors the right-aligned layout: the value ends at column 32, with at least one space
        // when the pair is exactly full.
        return name + QString(qMax(32 - int(name.size()) - int(value.size()), 1), QLatin1Char(' ')) + value;
    };
    // The heading pad is (32 - 19) / 2 = 6. The tax office pair is 19 + 1 + 16 = 36 characters, so
    // it is cut after 32 and "v.ru" wraps.
    const QStringList expected = {
        QStringLiteral("      ОТЧЕТ О РЕГИСТРАЦИИ"),
        pair("Дата, Время:", "05.03.2026 09:07:03"),
        pair("Номер ФД:", "1"),
        pair("ФПД:", "1234567890"),
        pair("РНМ ККТ:", "0000000001038478"),
        pair("ЗН ККТ:", "0499000000012345"),
        pair("ЗН ФН:", "9999078900012345"),
        pair("Пользователь:", "ООО Ромашка"),
        pair("ИНН пользователя:", "7707083893"),
        pair("Кассир:", "Иванов"),
        pair("Адрес расчета:", "Москва"),
        pair("Место расчета:", "Магазин"),
        pair("E-mail отправит.:", "a@b.ru"),
        // Longer than the line: cut at its width.
        QStringLiteral("Сайт налог. органа: www.nalog.go"),
        "v.ru",
        pair("Версия ФФД:", "ФФД 1.05"),
        pair("Имя ОФД:", "ОФД"),
        pair("ИНН ОФД:", "7830002293"),
        pair("Сервер ОФД:", "ofd.ru"),
        pair("Порт ОФД:", "7777"),
        "Системы налогообложения",
        " [ОСН]",
        " [УСН доход]",
        "Режим работы",
        " [Шифрование]",
        " [Автоматический режим]",
        pair(" Номер автомата", "A1"),
        " [Продажа подакцизного товара]",
        "Признак агента",
        " [Банк. плат. агент]",
        " [Агент]",
    };
    QCOMPARE(slip.Lines, expected);
}

void TestSlip::reportInTwoColumns()
{
    TSlip slip(80);
    slip.Width2 = 24;
    TRegParams p = Registration();
    p.CashierINN = QStringLiteral("500100732259");
    p.OFDUrl = QStringLiteral("www.ofd.ru");
    slip.AddRegistrationReport(p, false);
    // Same layout as twoColumnPairs: the name is padded to Width2 = 24, then ": " and the value.
    const auto pair = [](const QString &name, const QString &value) { return name.leftJustified(24) + ": " + value; };
    QCOMPARE(slip.Lines.first(), pair("РНМ ККТ:", "0000000001038478")); // no heading
    QVERIFY(slip.Lines.contains(pair("ИНН кассира:", "500100732259")));
    // The cashier's INN and the OFD site are optional lines. Each must come directly after the
    // line it belongs to.
    QCOMPARE(slip.Lines.indexOf(pair("ИНН кассира:", "500100732259")),
             slip.Lines.indexOf(pair("Кассир:", "Иванов")) + 1);
    QCOMPARE(slip.Lines.indexOf(pair("Сайт ОФД:", "www.ofd.ru")),
             slip.Lines.indexOf(pair("ИНН ОФД:", "7830002293")) + 1);
    QVERIFY(slip.Lines.contains(pair(" Номер автомата", "A1")));
}

void TestSlip::reportSections_data()
{
    QTest::addColumn<bool>("firstTime");
    QTest::addColumn<bool>("newFN");
    QTest::addColumn<int>("ffd");
    QTest::addColumn<int>("agent");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    const QString reason = QStringLiteral("Причина перерегистр.:");
    const QString reasonsEx = QStringLiteral("Расширенные коды причин изменения сведений о ККТ:");
    const QString km = QStringLiteral("Сервер КМ:");
    const QString agent = QStringLiteral("Признак агента");
    // FFD 4 is 1.2 and FFD 2 is 1.05. The agent section shows " Нет" for agent 0 only under FFD
    // 1.05; under 1.2 it is left out. A re-registration shows the reason, and under FFD 1.2 the
    // extended codes; a new FN shows only the latter.
    QTest::newRow("registration, FFD 1.2")
        << true << false << 4 << 0 << QStringList{km, "Порт КМ:"} << QStringList{reason, reasonsEx, agent};
    QTest::newRow("registration, no agent")
        << true << false << 2 << 0 << QStringList{agent, " Нет"} << QStringList{reason, reasonsEx, km};
    QTest::newRow("re-registration, FFD 1.05")
        << false << false << 2 << 0 << QStringList{reason} << QStringList{reasonsEx};
    QTest::newRow("re-registration, FFD 1.2")
        << false << false << 4 << 0 << QStringList{reason, reasonsEx} << QStringList{agent};
    QTest::newRow("new FN, FFD 1.2") << false << true << 4 << 0 << QStringList{reasonsEx} << QStringList{reason};
    QTest::newRow("agent not chosen") << true << false << 2 << 255 << QStringList{" [Банк. плат. агент]", " [Агент]"}
                                      << QStringList{" Нет"};
}

void TestSlip::reportSections()
{
    QFETCH(bool, firstTime);
    QFETCH(bool, newFN);
    QFETCH(int, ffd);
    QFETCH(int, agent);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    TRegParams p = Registration();
    p.FirstTime = firstTime;
    p.NewFN = newFN;
    p.FFD = ffd;
    p.Agent = quint8(agent);
    // Reason code 3 prints "Изменение реквизитов", as codeTexts asserts.
    p.ReasonCode = 3;
    // Width 200 keeps every pair on one line, so the prefix search below sees whole pairs.
    TSlip slip(200);
    slip.RightAligned = true;
    slip.AddRegistrationReport(p, false);
    // A line matches when it equals start or begins with start and a space, so a right-aligned
    // pair is found by its name alone.
    const auto has = [&slip](const QString &start) {
        return std::any_of(slip.Lines.cbegin(), slip.Lines.cend(),
                           [&start](const QString &line) { return line == start || line.startsWith(start + ' '); });
    };
    for (const QString &line : present)
        QVERIFY2(has(line), qPrintable(line));
    for (const QString &line : absent)
        QVERIFY2(!has(line), qPrintable(line));
    // The name "Причина перерегистр.:" has 21 characters and the reason text has 20, so 200 - 21 -
    // 20 = 159 spaces separate them.
    if (present.contains(QStringLiteral("Причина перерегистр.:")))
        QVERIFY(slip.Lines.contains(QStringLiteral("Причина перерегистр.:") + QString(200 - 21 - 20, ' ') +
                                    QStringLiteral("Изменение реквизитов")));
}

void TestSlip::extendedReasons()
{
    TSlip slip(80);
    // 0x80000001 sets bits 0 and 31, which are listed by bit number with two leading spaces. Bit
    // 25 is set as well but gets no line.
    slip.AddReasonCodesEx(0x80000001u | (1u << 25)); // bit 25 is no reason: not shown
    QCOMPARE(slip.Lines, (QStringList{QStringLiteral("Расширенные коды причин изменения сведений о ККТ:"),
                                      QStringLiteral("  0 [Замена фискального накопителя]"),
                                      QStringLiteral("  31 [Иные причины]")}));
}

QTEST_GUILESS_MAIN(TestSlip)
#include "tst_slip.moc"
