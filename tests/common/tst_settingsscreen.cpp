// Settings INI files screened before QSettings reads them: stored Qt values
// that QSettings would build from their bytes are found however the file
// writes them, and only such a file is moved aside.

#include "FileSizeLimit.h"
#include "common/ControlParams.h"
#include "common/SettingsScreen.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

class TestSettingsScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void findsStoredValues_data();
    void findsStoredValues();
    void dateEditAsWrittenIsSafe();
    void unsafeFileIsMovedAside();
    void uncheckedOnFullDiskIsNotSafe();

private:
    QString write(const QByteArray &content);
    QTemporaryDir m_dir;
    int m_files = 0;
};

void TestSettingsScreen::initTestCase() { QVERIFY(m_dir.isValid()); }

QString TestSettingsScreen::write(const QByteArray &content)
{
    const QString path = m_dir.filePath(QStringLiteral("%1.conf").arg(++m_files));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
    return path;
}

// A stored int (QDataStream 4.0: type 2, value 1) and a date and time (5.6:
// type 16, not null, day, milliseconds, local time), as escaped INI text.
#define INT_VARIANT "(\\0\\0\\0\\x2\\0\\0\\0\\x1)"
#define DATE_TIME "(\\0\\0\\0\\x10\\0\\0\\0\\0\\0\\0%\\x8a\\xd3\\x2%Q\\0\\0)"

void TestSettingsScreen::findsStoredValues_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("reason");
    // What QSettings itself makes of the value, when it is safe to let it
    // read it: the screen must agree with it.
    QTest::addColumn<int>("qtType");
    const QString variant = QStringLiteral("\"k\" holds a stored Qt value (@Variant)");
    QTest::newRow("text") << QByteArray("hello") << QString() << int(QMetaType::QString);
    QTest::newRow("at sign inside a text") << QByteArray("user@example.com") << QString() << int(QMetaType::QString);
    QTest::newRow("doubled at sign is text")
        << QByteArray("@@Variant" INT_VARIANT) << QString() << int(QMetaType::QString);
    QTest::newRow("escaped at sign is dropped")
        << QByteArray("\\@Variant" INT_VARIANT) << QString() << int(QMetaType::QString);
    QTest::newRow("bytes") << QByteArray("@ByteArray(\\x1\\x2)") << QString() << int(QMetaType::QByteArray);
    QTest::newRow("date and time") << QByteArray("@DateTime" DATE_TIME) << QString() << int(QMetaType::QDateTime);
    QTest::newRow("variant") << QByteArray("@Variant" INT_VARIANT) << variant << int(QMetaType::Int);
    QTest::newRow("quoted variant") << QByteArray("\"@Variant" INT_VARIANT "\"") << variant << int(QMetaType::Int);
    QTest::newRow("variant after spaces") << QByteArray("   @Variant" INT_VARIANT) << variant << int(QMetaType::Int);
    QTest::newRow("variant in a list") << QByteArray("a, @Variant" INT_VARIANT) << variant
                                       << int(QMetaType::QVariantList);
    QTest::newRow("hex-escaped at sign") << QByteArray("\\x40Variant" INT_VARIANT) << variant << int(QMetaType::Int);
    QTest::newRow("hex escape wrapping to an at sign")
        << QByteArray("\\x10040Variant" INT_VARIANT) << variant << int(QMetaType::Int);
    // QSettings builds every line's value, also one whose key comes again
    // later or is empty (and so can never be asked for).
    QTest::newRow("variant under a repeated key")
        << QByteArray("@Variant" INT_VARIANT "\nk=plain") << variant << int(QMetaType::QString);
    QTest::newRow("variant under an empty key")
        << QByteArray("plain\n = @Variant" INT_VARIANT) << QStringLiteral("\"\" holds a stored Qt value (@Variant)")
        << int(QMetaType::QString);
    QTest::newRow("variant after a comment")
        << QByteArray("plain ; note\nz=@Variant" INT_VARIANT)
        << QStringLiteral("\"z\" holds a stored Qt value (@Variant)") << int(QMetaType::QString);
    QTest::newRow("text across a quoted line break")
        << QByteArray("\"a\nb=@Variant" INT_VARIANT "\"") << QString() << int(QMetaType::QString);
    QTest::newRow("octal-escaped at sign") << QByteArray("\\0100Variant" INT_VARIANT) << variant << int(QMetaType::Int);
    QTest::newRow("date and time holding an int")
        << QByteArray("@DateTime(\\0\\0\\0\\x2\\0\\0\\0\\0\\x1)")
        << QStringLiteral("\"k\" holds a @DateTime value that is not a date and time") << int(QMetaType::Int);
    // Too dangerous for QSettings: a bit array of 2^32-16 bits, a polygon of
    // 2^31-1 points, a date and time whose zone name is 2 GB long.
    QTest::newRow("bit array") << QByteArray("@Variant(\\0\\0\\0\\r\\0\\xff\\xff\\xff\\xf0\\xff)") << variant << -1;
    QTest::newRow("polygon") << QByteArray("@Variant(\\0\\0\\x10\\a\\0\\x7f\\xff\\xff\\xff)") << variant << -1;
    QTest::newRow("date and time in a named zone")
        << QByteArray("@DateTime(\\0\\0\\0\\x10\\0\\0\\0\\0\\0\\0%\\x8a\\xd3\\x2%Q\\0\\x3\\x7f\\xff\\xff\\xff)")
        << QStringLiteral("\"k\" holds a @DateTime value that is not a date and time") << -1;
}

void TestSettingsScreen::findsStoredValues()
{
    QFETCH(QByteArray, value);
    QFETCH(QString, reason);
    QFETCH(int, qtType);
    const QString path = write("[General]\nother=1\nk=" + value + "\n");
    QString why;
    QCOMPARE(SettingsFileIsSafe(path, &why), reason.isEmpty());
    QCOMPARE(why, reason);
    if (qtType >= 0)
        QCOMPARE(QSettings(path, QSettings::IniFormat).value(QStringLiteral("k")).typeId(), qtType);
}

// A date edit's value as QSettings writes it passes.
void TestSettingsScreen::dateEditAsWrittenIsSafe()
{
    const QString path = m_dir.filePath(QStringLiteral("written.conf"));
    {
        QSettings settings(path, QSettings::IniFormat);
        settings.setValue(QStringLiteral("fmMain.dteWhen"), QDateTime(QDate(2024, 3, 1), QTime(10, 0)));
        settings.setValue(QStringLiteral("fmMain.dteUtc"), QDateTime(QDate(1999, 12, 31), QTime(23, 59), Qt::UTC));
        settings.setValue(QStringLiteral("fmMain.edtMail"), QStringLiteral("@home, @Variant(x)"));
    }
    QString why;
    QVERIFY2(SettingsFileIsSafe(path, &why), qPrintable(why));
}

// The test bench's settings key never lets QSettings read an unsafe file:
// it is moved aside, the key starts empty and saves a sound file again.
void TestSettingsScreen::unsafeFileIsMovedAside()
{
    const QString path =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/QV/Tests.conf");
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    const QByteArray unsafe = "[Kelvar]\nA4\\Param\\PageIndex=@Variant(\\0\\0\\x10\\a\\0\\x7f\\xff\\xff\\xff)\n";
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(unsafe);
    }
    {
        TParamsKey key;
        QVERIFY(!key.OpenedForReading());
        key.setValue(QStringLiteral("PageIndex"), 2);
    }
    QFile aside(path + QStringLiteral(".damaged"));
    QVERIFY(aside.open(QIODevice::ReadOnly));
    QCOMPARE(aside.readAll(), unsafe);
    TParamsKey key;
    QVERIFY(key.OpenedForReading());
    QCOMPARE(key.value(QStringLiteral("PageIndex")).toInt(), 2);
}

// The check goes through a temporary copy: when the copy cannot be written
// (a full disk), the file is not taken for safe.
void TestSettingsScreen::uncheckedOnFullDiskIsNotSafe()
{
    const QString path = write("[General]\nk=@Variant" INT_VARIANT "\n");
    QString why;
    bool safe = true;
    {
        TFileSizeLimit full(0);
        if (!full.IsActive())
            QSKIP("no file size limit on this system");
        safe = SettingsFileIsSafe(path, &why);
    }
    QVERIFY(!safe);
    QVERIFY2(why.contains(QStringLiteral("cannot be checked")), qPrintable(why));
}

QTEST_GUILESS_MAIN(TestSettingsScreen)
#include "tst_settingsscreen.moc"
