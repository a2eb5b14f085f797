// The registration record's texts and checks (INN check digits, the RNM of
// an INN and a factory number, e-mail addresses) and the OFD template files.

#include "FileSizeLimit.h"
#include "common/CodePages.h"
#include "driver/TarvoError.h"
#include "wizard/registration/OFDTemplates.h"
#include "wizard/shell/RegParams.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

class TestRegParams : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void codeTexts();
    void innCheckDigits_data();
    void innCheckDigits();
    void innNonDigitIsInvalid();
    void rnmAgainstInnAndSerial_data();
    void rnmAgainstInnAndSerial();
    void email_data();
    void email();
    void templateRoundTrip();
    void templateMissingElementsAreEmpty();
    void damagedTemplateRaises_data();
    void damagedTemplateRaises();
    void deepNestingOutsideValuesIsSkipped();
    void templateInWindows1251();
    void failedSaveRaises();
    void templateFoldersAndList();

private:
    QString WriteFile(const QString &Name, const QByteArray &Content);

    // Holds every file the tests write; initTestCase also points the XDG data home inside it, so
    // no test writes into the real user data folder.
    QTemporaryDir FDir;
};

void TestRegParams::initTestCase()
{
    QVERIFY(FDir.isValid());
    // On XDG systems GenericDataLocation follows XDG_DATA_HOME, so templateFoldersAndList expects
    // OFDTemplateFolder to lie under FDir/data.
    qputenv("XDG_DATA_HOME", QFile::encodeName(FDir.filePath(QStringLiteral("data"))));
}

// Overwrites Name in FDir with Content and returns the path whether or not the open succeeded, so
// a failed write shows up only when the file is read.
QString TestRegParams::WriteFile(const QString &Name, const QByteArray &Content)
{
    const QString path = FDir.filePath(Name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(Content);
    return path;
}

void TestRegParams::codeTexts()
{
    // Index 0 is an empty placeholder so that reasons[code] lines up with reason codes 1 to 4;
    // code 0 itself is checked below as a code without text.
    const QStringList reasons = {QString(), QStringLiteral("Замена ФН"), QStringLiteral("Замена ОФД"),
                                 QStringLiteral("Изменение реквизитов"), QStringLiteral("Изменение настроек ККТ")};
    for (int code = 1; code <= 4; ++code) {
        QString text;
        ReasonCodeText(code, text);
        QCOMPARE(text, reasons[code]);
    }
    // FFD codes start at 0, so ffd[code] is the text for code 0 to 4; for example code 2 gives
    // "ФФД 1.05", which tst_slip relies on.
    const QStringList ffd = {QStringLiteral("ФФД 1.0 beta"), QStringLiteral("ФФД 1.0 new"), QStringLiteral("ФФД 1.05"),
                             QStringLiteral("ФФД 1.1"), QStringLiteral("ФФД 1.2")};
    for (int code = 0; code <= 4; ++code) {
        QString text;
        FFDVersionToStr(code, text);
        QCOMPARE(text, ffd[code]);
    }
    // Codes without a text leave the text as it was.
    for (int code : {0, 5, 255}) {
        QString text = QStringLiteral("x");
        ReasonCodeText(code, text);
        QCOMPARE(text, QStringLiteral("x"));
    }
    // FFD codes begin at 0, so -1 is the probe below the range here, while reason codes use 0 for
    // it.
    for (int code : {-1, 5, 255}) {
        QString text = QStringLiteral("x");
        FFDVersionToStr(code, text);
        QCOMPARE(text, QStringLiteral("x"));
    }
}

void TestRegParams::innCheckDigits_data()
{
    QTest::addColumn<QString>("inn");
    QTest::addColumn<bool>("valid");
    // Only 10- and 12-digit INNs can be valid. Each row changes one thing from a valid number, so
    // a failing row points at one rule.
    QTest::newRow("10 digits") << "7707083893" << true;
    QTest::newRow("10 digits, another") << "7830002293" << true;
    QTest::newRow("10 digits, wrong check digit") << "7707083894" << false;
    QTest::newRow("12 digits") << "500100732259" << true;
    QTest::newRow("12 digits, 12th wrong") << "500100732250" << false;
    // Here the 12th digit is the right one for the changed 11th digit, so only the 11th digit's
    // own check can reject it. The 12th is not checked alone.
    QTest::newRow("12 digits, 11th wrong, 12th right for it") << "500100732266" << false;
    // 11 and 9 digits are rejected by length alone, although their digits come from valid INNs.
    QTest::newRow("11 digits") << "50010073225" << false;
    QTest::newRow("9 digits") << "770708389" << false;
    QTest::newRow("empty") << "" << false;
    // It has 11 letters, so the length is already wrong; innNonDigitIsInvalid covers letters at a
    // valid length.
    QTest::newRow("11 characters, not digits") << "abcdefghijk" << false;
}

void TestRegParams::innCheckDigits()
{
    QFETCH(QString, inn);
    QFETCH(bool, valid);
    QCOMPARE(IsINNValid(inn), valid);
}

// A character that is no digit makes the INN invalid (the pages say so in
// their own words) instead of raising a conversion error.
void TestRegParams::innNonDigitIsInvalid()
{
    QVERIFY(!IsINNValid(QStringLiteral("77070838 3")));
    QVERIFY(!IsINNValid(QStringLiteral("5001007322x9")));
    QVERIFY(!IsDigitsOnly(QString()));
    QVERIFY(IsDigitsOnly(QStringLiteral("0123")));
    // CalcINNCheckDigit(n, inn) gives the digit expected at 1-based position n. For 7707083893
    // position 10 gives 3, its last digit. For 500100732259 positions 11 and 12 give 5 and 9, the
    // digits the number has there.
    QCOMPARE(CalcINNCheckDigit(10, QStringLiteral("7707083893")), 3);
    QCOMPARE(CalcINNCheckDigit(11, QStringLiteral("500100732259")), 5);
    QCOMPARE(CalcINNCheckDigit(12, QStringLiteral("500100732259")), 9);
}

void TestRegParams::rnmAgainstInnAndSerial_data()
{
    QTest::addColumn<QString>("rnm");
    QTest::addColumn<QString>("inn");
    QTest::addColumn<QString>("serial");
    QTest::addColumn<bool>("valid");
    const QString serial = QStringLiteral("0499000000012345");
    // The same RNM is valid only with the INN and factory number it was made for. Changing the
    // INN, the serial's last digit or the RNM's last digit must each make it invalid.
    QTest::newRow("legal entity") << "0000000001038478"
                                  << "7707083893" << serial << true;
    QTest::newRow("entrepreneur") << "0000000001013125"
                                  << "500100732259" << serial << true;
    QTest::newRow("another INN") << "0000000001038478"
                                 << "500100732259" << serial << false;
    QTest::newRow("another serial") << "0000000001038478"
                                    << "7707083893"
                                    << "0499000000012346" << false;
    QTest::newRow("check value changed") << "0000000001038479"
                                         << "7707083893" << serial << false;
    // Both short rows are rejected: the ordinal is not zero-padded to full length before it is
    // checked.
    QTest::newRow("shorter than 10") << "12345"
                                     << "7707083893" << serial << false;
    QTest::newRow("short ordinal, padded") << "1038478"
                                           << "7707083893" << serial << false;
}

void TestRegParams::rnmAgainstInnAndSerial()
{
    QFETCH(QString, rnm);
    QFETCH(QString, inn);
    QFETCH(QString, serial);
    QFETCH(bool, valid);
    QCOMPARE(IsRNMValid(rnm, inn, serial), valid);
}

void TestRegParams::email_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("ordinary") << "shop@example.ru" << true;
    QTest::newRow("one character each side") << "a@b" << true;
    // Only the first @ counts. It needs at least one character before it and one after it, and
    // what follows is not examined.
    QTest::newRow("second @ not looked at") << "a@b@" << true;
    QTest::newRow("@ first") << "@example.ru" << false;
    QTest::newRow("@ last") << "shop@" << false;
    QTest::newRow("no @") << "shop.example.ru" << false;
    QTest::newRow("only @") << "@" << false;
    QTest::newRow("empty") << "" << false;
}

void TestRegParams::email()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(IsEmailValid(text), valid);
}

void TestRegParams::templateRoundTrip()
{
    // The operator name holds a quote, an ampersand and angle brackets, so the round trip checks
    // that they are escaped on write and restored on read. Fields are listed in TOFDTemplate's
    // member order.
    const TOFDTemplate written{
        QStringLiteral("ofd.example.ru"),     QStringLiteral("7777"),       QStringLiteral("ООО \"Оператор\" & <Ко>"),
        QStringLiteral("www.ofd.example.ru"), QStringLiteral("7707083893"), QStringLiteral("www.nalog.gov.ru"),
        QStringLiteral("km.example.ru"),      QStringLiteral("8888"),       QStringLiteral("a@b.ru")};
    const QString path = FDir.filePath(QStringLiteral("round.xml"));
    WriteOFDTemplate(path, written);
    const TOFDTemplate read = ReadOFDTemplate(path);
    QCOMPARE(read.OFDServer, written.OFDServer);
    QCOMPARE(read.OFDPort, written.OFDPort);
    QCOMPARE(read.OFDName, written.OFDName);
    QCOMPARE(read.OFDUrl, written.OFDUrl);
    QCOMPARE(read.INNOFD, written.INNOFD);
    QCOMPARE(read.TaxOfficeURL, written.TaxOfficeURL);
    QCOMPARE(read.ServerKM, written.ServerKM);
    QCOMPARE(read.PortKM, written.PortKM);
    QCOMPARE(read.SenderEmail, written.SenderEmail);

    // The file is UTF-8 XML 1.0 with the elements in the page's order.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    QVERIFY(text.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")));
    // Each element must start after the previous one. A missing element gives indexOf -1, which is
    // never greater than last, so it fails too.
    int last = -1;
    for (const char *name :
         {"OFDServer", "OFDPort", "OFDName", "OFDUrl", "INNOFD", "TaxOfficeURL", "ServerKM", "PortKM", "SenderEmail"}) {
        const int at = text.indexOf(QStringLiteral("<%1>").arg(QLatin1String(name)));
        QVERIFY2(at > last, name);
        last = at;
    }
}

void TestRegParams::templateMissingElementsAreEmpty()
{
    // OFDServer appears only inside <Unknown>, and the rest of the nine values are absent. The
    // read must still succeed and give empty strings for them rather than raise.
    const QString path = WriteFile(QStringLiteral("short.xml"),
                                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<OFDParams><OFDName>Оператор</OFDName>"
                                   "<Unknown><OFDServer>inner</OFDServer></Unknown><OFDPort>21</OFDPort></OFDParams>");
    const TOFDTemplate read = ReadOFDTemplate(path);
    QCOMPARE(read.OFDName, QStringLiteral("Оператор"));
    QCOMPARE(read.OFDPort, QStringLiteral("21"));
    QCOMPARE(read.OFDServer, QString()); // an unknown element's children are not read
    QCOMPARE(read.ServerKM, QString());
    QCOMPARE(read.SenderEmail, QString());
}

void TestRegParams::damagedTemplateRaises_data()
{
    QTest::addColumn<QByteArray>("content");
    // Each row must make ReadOFDTemplate throw EDriverError naming the file. None may return
    // partial values.
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("not closed") << QByteArray("<OFDParams><OFDName>x</OFDName>");
    QTest::newRow("other root") << QByteArray("<Params><OFDName>x</OFDName></Params>");
    QTest::newRow("junk after the root") << QByteArray("<OFDParams></OFDParams><x>");
    // Entity declarations are refused as a whole. The nested &b; would otherwise expand each &a;
    // five times, and the next row would pull a local file into a value.
    QTest::newRow("entities declared") << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE OFDParams [<!ENTITY a "
                                                     "\"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;\">]>"
                                                     "<OFDParams><OFDName>&b;</OFDName></OFDParams>");
    QTest::newRow("outside file pulled in") << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE OFDParams [<!ENTITY x "
                                                          "SYSTEM \"file:///etc/passwd\">]><OFDParams><OFDName>&x;"
                                                          "</OFDName></OFDParams>");
    QTest::newRow("markup inside a value") << QByteArray("<OFDParams><OFDName><b>x</b></OFDName></OFDParams>");
    // A value nested deep: read element by element, not by a call per level.
    const int depth = 9000;
    QTest::newRow("value nested deep") << "<OFDParams><OFDName>" + QByteArray("<a>").repeated(depth) +
                                              QByteArray("</a>").repeated(depth) + "</OFDName></OFDParams>";
    // Larger than a template is: refused before the reader sees it (100,000
    // levels ran the reader's stack out, 100,000 attributes kept it busy for
    // a minute).
    QTest::newRow("one byte over the limit")
        << "<OFDParams><!--" + QByteArray(kOFDTemplateMaxSize, ' ') + "--></OFDParams>";
    const int many = 100000;
    QTest::newRow("100,000 nested elements")
        << "<OFDParams>" + QByteArray("<a>").repeated(many) + QByteArray("</a>").repeated(many) + "</OFDParams>";
    // Attributes a0="" up to a99999="" on the root element, about a megabyte of text.
    QByteArray attributes;
    for (int n = 0; n < many; ++n)
        attributes += " a" + QByteArray::number(n) + "=\"\"";
    QTest::newRow("100,000 attributes") << "<OFDParams" + attributes + "/>";
}

void TestRegParams::damagedTemplateRaises()
{
    QFETCH(QByteArray, content);
    // Every row overwrites the same damaged.xml, so the message check below can look for one fixed
    // file name.
    const QString path = WriteFile(QStringLiteral("damaged.xml"), content);
    QElapsedTimer timer;
    timer.start();
    try {
        ReadOFDTemplate(path);
        QFAIL("a damaged template was read");
    } catch (const EDriverError &error) {
        // The message must name the file so the user can tell which template is damaged.
        QVERIFY2(error.message().contains(QStringLiteral("damaged.xml")), qPrintable(error.message()));
    }
    QVERIFY2(timer.elapsed() < 5000, "the wizard would freeze"); // far less in fact; a freeze took a minute
    // A file that does not exist raises the same error type as a damaged one.
    QVERIFY_THROWS_EXCEPTION(EDriverError, ReadOFDTemplate(FDir.filePath(QStringLiteral("missing.xml"))));
}

// An unknown element is skipped whole however deep it goes, and the values
// after it are read.
void TestRegParams::deepNestingOutsideValuesIsSkipped()
{
    const int depth = 9000;
    const QString path =
        WriteFile(QStringLiteral("deep.xml"), "<OFDParams><Extra>" + QByteArray("<a>").repeated(depth) +
                                                  QByteArray("</a>").repeated(depth) +
                                                  "</Extra><OFDName>Оператор</OFDName></OFDParams>");
    // The 9000 levels under <Extra> must be passed over without a stack overflow, and OFDName
    // after them must still be read.
    QCOMPARE(ReadOFDTemplate(path).OFDName, QStringLiteral("Оператор"));
}

// A template made on a Windows machine: windows-1251 declared, or not
// declared at all (then the text is not UTF-8, and it is read as
// windows-1251); a UTF-8 one is read as UTF-8.
void TestRegParams::templateInWindows1251()
{
    const QString body = QStringLiteral("<OFDParams><OFDName>ООО \"Оператор\"</OFDName></OFDParams>");
    const QByteArray declared = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n";
    // The four cases are windows-1251 with a declaration, windows-1251 without one, plain UTF-8,
    // and UTF-8 after the EF BB BF byte order mark. All four must give the same name.
    for (const QByteArray &content :
         {declared + EncodeCodePage(body, TCodePage::Windows1251), EncodeCodePage(body, TCodePage::Windows1251),
          body.toUtf8(), "\xEF\xBB\xBF" + body.toUtf8()}) {
        // Each case overwrites windows.xml, so a case cannot pass by reading an earlier one's
        // file.
        const QString path = WriteFile(QStringLiteral("windows.xml"), content);
        QCOMPARE(ReadOFDTemplate(path).OFDName, QStringLiteral("ООО \"Оператор\""));
    }
}

void TestRegParams::failedSaveRaises()
{
    // A file in a folder that does not exist cannot be written.
    QVERIFY_THROWS_EXCEPTION(EDriverError,
                             WriteOFDTemplate(FDir.filePath(QStringLiteral("nowhere/t.xml")), TOFDTemplate()));
    // A failed save must leave no file behind, not even an empty one.
    QVERIFY(!QFile::exists(FDir.filePath(QStringLiteral("nowhere/t.xml"))));

    // On a full disk the earlier template stays as it was.
    const QString path = FDir.filePath(QStringLiteral("kept.xml"));
    TOFDTemplate earlier;
    earlier.OFDName = QStringLiteral("Прежний");
    WriteOFDTemplate(path, earlier);
    TOFDTemplate later;
    later.OFDName = QStringLiteral("Новый");
    {
        // The inner block limits the size of files written while full is alive. The read after the
        // block runs without the limit, so only the write is refused.
        TFileSizeLimit full(0);
        if (!full.IsActive())
            QSKIP("no file size limit on this system");
        try {
            WriteOFDTemplate(path, later);
            QFAIL("saved on a full disk");
        } catch (const EDriverError &error) {
            // The error must carry the system's reason for the failure, checked by its "File too
            // large" text.
            QVERIFY2(error.message().contains(QStringLiteral("File too large")), qPrintable(error.message()));
        }
    }
    QCOMPARE(ReadOFDTemplate(path).OFDName, QStringLiteral("Прежний"));
}

// The user's folder is made when asked for; the package's is beside the
// program. The list holds the "*.xml" files of both, the user's own
// template standing for an installed one of the same name, "ЯРУС (ОФД-Я)"
// first.
void TestRegParams::templateFoldersAndList()
{
    const QString folder = OFDTemplateFolder();
    // It must equal the XDG data home set in initTestCase plus the fixed subpath.
    QCOMPARE(folder, QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                         QStringLiteral("/TestTarvo/Regwise/Templates"));
    // Asking for the folder creates it, so the files below can be written straight into it.
    QVERIFY(QFileInfo(folder).isDir());
    QCOMPARE(OFDSystemTemplateFolder(), QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                                        QStringLiteral("/../share/regwise/ofd-templates")));

    const QString installed = FDir.filePath(QStringLiteral("installed"));
    QVERIFY(QDir().mkpath(installed));
    const auto make = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly);
    };
    // notes.txt must be left out of the list, and Бета.xml exists in both folders.
    for (const QString &name : {QStringLiteral("Альфа.xml"), QStringLiteral("Бета.xml"), QStringLiteral("notes.txt")})
        QVERIFY(make(folder + QLatin1Char('/') + name));
    for (const QString &name :
         {QStringLiteral("Бета.xml"), QStringLiteral("ЯРУС (ОФД-Я).xml"), QStringLiteral("Гамма.xml")})
        QVERIFY(make(installed + QLatin1Char('/') + name));
    // The expected order puts "ЯРУС (ОФД-Я)" first, then Альфа, Бета and Гамма sorted by name
    // across both folders. Бета comes once, from the user's folder.
    QCOMPARE(OFDTemplateFilesIn({folder, installed}),
             (QStringList{installed + QStringLiteral("/ЯРУС (ОФД-Я).xml"), folder + QStringLiteral("/Альфа.xml"),
                          folder + QStringLiteral("/Бета.xml"), installed + QStringLiteral("/Гамма.xml")}));
    // A folder that is not there adds nothing.
    QCOMPARE(OFDTemplateFilesIn({FDir.filePath(QStringLiteral("none"))}), QStringList());
}

QTEST_GUILESS_MAIN(TestRegParams)
#include "tst_regparams.moc"
