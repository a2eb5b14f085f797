/*
 * Checks the fixed-point currency type and the driver component's contract. The currency keeps
 * amounts in ten-thousandths. Its tests cover parsing, formatting with rounding, and refusing
 * out-of-range values on every way in. Other tests cover the member table's name and kind lookups,
 * and loading the component library named by the TARVO_COMPONENT and TARVO_VIRTUAL_DB environment
 * variables. They also check the library setting read from a screened settings file. Tests that
 * set an environment variable unset it again, so later tests see the default library.
 */
#include "DriverSettingsSupport.h"
#include "driver/Tarvo.h"
#include "driver/TarvoComponent.h"
#include "driver/TarvoError.h"

#include <QTemporaryDir>
#include <QtTest>

class TestContract : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void currencyParseAndFormat_data();
    void currencyParseAndFormat();
    void currencyRange_data();
    void currencyRange();
    void currencyVariantOutOfRangeRaises_data();
    void currencyVariantOutOfRangeRaises();
    void memberTableLookups();
    void missingComponentFailsWithSystemMessage();
    void loadsTheBundledComponent();
    void configuredLibraryComesFromScreenedSettings();
};

// raw holds ten-thousandths: "100" gives 1000000, and "12,3456" gives 123456 because a comma
// counts as the point. toString(2) rounds half away from zero, so raw -50 shows as -0.01. A fifth
// decimal is rounded into the fourth: 1.00005 becomes 10001.
void TestContract::currencyParseAndFormat_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("raw");
    QTest::addColumn<QString>("twoDecimals");
    QTest::newRow("integer") << "100" << true << qint64(1000000) << "100.00";
    QTest::newRow("comma") << "12,3456" << true << qint64(123456) << "12.35";
    QTest::newRow("negative half away") << "-0.005" << true << qint64(-50) << "-0.01";
    QTest::newRow("fifth decimal rounds") << "1.00005" << true << qint64(10001) << "1.00";
    QTest::newRow("large exact") << "10995116277.99" << true << qint64(109951162779900) << "10995116277.99";
    QTest::newRow("garbage") << "12a" << false << qint64(0) << "";
    QTest::newRow("two points") << "1.2.3" << false << qint64(0) << "";
    QTest::newRow("empty") << "" << false << qint64(0) << "";
    // The qint64 limits are the edges: raw 9223372036854775807 reads as 922337203685477.5807. One
    // more, or a fifth decimal that would round past it, is refused rather than wrapped. Leading
    // zeros don't count towards that limit.
    QTest::newRow("largest") << "922337203685477.5807" << true << std::numeric_limits<qint64>::max()
                             << "922337203685477.58";
    QTest::newRow("smallest") << "-922337203685477.5808" << true << std::numeric_limits<qint64>::min()
                              << "-922337203685477.58";
    QTest::newRow("one above the largest") << "922337203685477.5808" << false << qint64(0) << "";
    QTest::newRow("rounds above the largest") << "922337203685477.58075" << false << qint64(0) << "";
    QTest::newRow("one below the smallest") << "-922337203685477.5809" << false << qint64(0) << "";
    QTest::newRow("twenty digits") << "99999999999999999999" << false << qint64(0) << "";
    QTest::newRow("leading zeros") << "000000000000000000000001" << true << qint64(10000) << "1.00";
}

// Only accepted rows compare raw and the two-decimal text, because a refused parse gives no value
// to check.
void TestContract::currencyParseAndFormat()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(qint64, raw);
    QFETCH(QString, twoDecimals);
    TCurrency c;
    QCOMPARE(TCurrency::tryParse(text, &c), ok);
    if (!ok)
        return;
    QCOMPARE(c.raw(), raw);
    QCOMPARE(c.toString(2), twoDecimals);
}

// Every way into the currency type refuses an amount it cannot hold instead
// of wrapping it: whole units, reals and variants of each kind.
void TestContract::currencyRange_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("raw");
    // MaxUnits bounds whole units on both sides, and raw is units times 10000. Rows one past the
    // bound either way must be refused.
    const qint64 max = TCurrency::MaxUnits;
    QTest::newRow("largest whole") << QVariant(max) << true << max * 10000;
    QTest::newRow("smallest whole") << QVariant(-max) << true << -max * 10000;
    QTest::newRow("whole above") << QVariant(max + 1) << false << qint64(0);
    QTest::newRow("whole below") << QVariant(-max - 1) << false << qint64(0);
    QTest::newRow("int") << QVariant(2147483647) << true << qint64(2147483647) * 10000;
    QTest::newRow("unsigned beyond signed") << QVariant(quint64(1) << 63) << false << qint64(0);
    QTest::newRow("unsigned in range") << QVariant(quint64(5)) << true << qint64(50000);
    QTest::newRow("real") << QVariant(-1.25) << true << qint64(-12500);
    // 9e14 units gives raw 9e18, below qint64's maximum of about 9.22e18. 922337203685478 units
    // times 10000 already exceeds it.
    QTest::newRow("real near the limit") << QVariant(900000000000000.0) << true << qint64(9000000000000000000);
    QTest::newRow("real above") << QVariant(922337203685478.0) << false << qint64(0);
    QTest::newRow("real far below") << QVariant(-1e300) << false << qint64(0);
    QTest::newRow("infinity") << QVariant(std::numeric_limits<double>::infinity()) << false << qint64(0);
    QTest::newRow("NaN") << QVariant(std::numeric_limits<double>::quiet_NaN()) << false << qint64(0);
    QTest::newRow("text") << QVariant(QStringLiteral("-1,5")) << true << qint64(-15000);
    QTest::newRow("text above") << QVariant(QStringLiteral("1000000000000000")) << false << qint64(0);
}

// The target starts at raw -1 so a refusal can be seen to leave it unchanged. LongLong and Double
// variants are also tried through tryFromUnits and tryFromDouble. fromDouble must throw
// EDriverError exactly where tryFromDouble refuses.
void TestContract::currencyRange()
{
    QFETCH(QVariant, value);
    QFETCH(bool, ok);
    QFETCH(qint64, raw);
    TCurrency c = TCurrency::fromRaw(-1);
    QCOMPARE(TCurrency::tryFromVariant(value, &c), ok);
    QCOMPARE(c.raw(), ok ? raw : qint64(-1)); // a refusal leaves the target alone
    if (value.typeId() == QMetaType::LongLong) {
        TCurrency units;
        QCOMPARE(TCurrency::tryFromUnits(value.toLongLong(), &units), ok);
    }
    if (value.typeId() == QMetaType::Double) {
        TCurrency real;
        QCOMPARE(TCurrency::tryFromDouble(value.toDouble(), &real), ok);
        if (ok)
            QCOMPARE(TCurrency::fromDouble(value.toDouble()).raw(), raw);
        else
            QVERIFY_THROWS_EXCEPTION(EDriverError, TCurrency::fromDouble(value.toDouble()));
    }
}

// A variant that is no number gives zero, as a property never written does;
// a number out of range raises a message naming it, also when a component
// coerces a property value (a driver answers a write of such a value with
// an overflow error, it does not store a wrapped amount).
void TestContract::currencyVariantOutOfRangeRaises_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("raises");
    QTest::newRow("invalid") << QVariant() << false;
    QTest::newRow("empty text") << QVariant(QString()) << false;
    QTest::newRow("not a number") << QVariant(QStringLiteral("abc")) << false;
    QTest::newRow("whole above") << QVariant(qint64(1) << 60) << true;
    QTest::newRow("real above") << QVariant(1e18) << true;
    QTest::newRow("text above") << QVariant(QStringLiteral("99999999999999999999")) << true;
}

// Values that are not numbers give a default TCurrency from both fromVariant and TarvoCoerce.
// Numbers out of range make TarvoCoerce throw with the fixed message followed by the value as
// text, and fromVariant throws as well.
void TestContract::currencyVariantOutOfRangeRaises()
{
    QFETCH(QVariant, value);
    QFETCH(bool, raises);
    if (!raises) {
        QCOMPARE(TCurrency::fromVariant(value), TCurrency());
        QCOMPARE(TarvoCoerce(TarvoKind::CUR, value).value<TCurrency>(), TCurrency());
        return;
    }
    try {
        TarvoCoerce(TarvoKind::CUR, value);
        QFAIL("no error raised");
    } catch (const EDriverError &e) {
        QCOMPARE(e.message(), QStringLiteral("Сумма вне допустимого диапазона: ") + value.toString());
    }
    QVERIFY_THROWS_EXCEPTION(EDriverError, TCurrency::fromVariant(value));
}

// TarvoMemberByName maps a name to its enum value and returns false for an unknown one, here with
// a null output pointer. TarvoMemberInfoOf tells methods from properties and gives a property's
// kind.
void TestContract::memberTableLookups()
{
    TarvoMember m;
    QVERIFY(TarvoMemberByName(QStringLiteral("TableNumber"), &m));
    QCOMPARE(m, TarvoMember::TableNumber);
    QVERIFY(!TarvoMemberInfoOf(m).isMethod());
    QVERIFY(TarvoMemberInfoOf(TarvoMember::ReadTable).isMethod());
    QCOMPARE(TarvoMemberInfoOf(TarvoMember::Summ1).kind, TarvoKind::CUR);
    QVERIFY(!TarvoMemberByName(QStringLiteral("NoSuchMember"), nullptr));
    // Currency survives the variant coercion exactly.
    const QVariant v = TarvoCoerce(TarvoKind::CUR, QVariant::fromValue(TCurrency::fromRaw(123456789012345)));
    QCOMPARE(v.value<TCurrency>().raw(), qint64(123456789012345));
}

// TARVO_COMPONENT names the library to load. A path that does not exist makes TTarvo's constructor
// throw, and the message must contain the library's file name.
void TestContract::missingComponentFailsWithSystemMessage()
{
    qputenv("TARVO_COMPONENT", "/nonexistent/libNoDriver.so");
    try {
        TTarvo t;
        QFAIL("a missing component must not be created");
    } catch (const EDriverError &e) {
        QVERIFY2(e.message().contains(QStringLiteral("libNoDriver")), qPrintable(e.message()));
    }
    qunsetenv("TARVO_COMPONENT");
}

void TestContract::loadsTheBundledComponent()
{
    // The bundled component's database file goes into a temporary directory, which is removed when
    // the test returns.
    QTemporaryDir dir;
    qputenv("TARVO_VIRTUAL_DB", dir.filePath(QStringLiteral("device.sqlite")).toUtf8());
    QVERIFY(TarvoComponent::ConfiguredLibrary().endsWith(QStringLiteral("libTarvoVirtual.so")));
    TTarvo a;
    // Only a connects, and b must stay disconnected: two objects from one library keep separate
    // connection state.
    TTarvo b; // a second object from the same library
    a.setComNumber(1);
    a.setBaudRate(1);
    a.setConnectionType(0);
    QCOMPARE(a.Connect(), 0);
    QVERIFY(a.Connected());
    QVERIFY(!b.Connected());
    QVERIFY(a.DriverVersion().startsWith(QStringLiteral("4.")));
    qunsetenv("TARVO_VIRTUAL_DB");
}

// The component's library is read from the driver's settings only after
// their file was screened: an unsafe file is moved aside and the bundled
// component is used.
void TestContract::configuredLibraryComesFromScreenedSettings()
{
    // A library set through SetConfiguredLibrary is read straight back. Then a settings file
    // written in an unsafe way makes ConfiguredLibrary fall back to DefaultLibrary and moves the
    // file aside. The copy left at the settings path with the .damaged suffix is removed so a
    // rerun starts clean.
    const QString other = QStringLiteral("/nowhere/libOtherDriver.so");
    TarvoComponent::SetConfiguredLibrary(other);
    QCOMPARE(TarvoComponent::ConfiguredLibrary(), other);

    const QByteArray written = WriteUnsafeDriverSettings("[Component]\nLibrary=" + other.toUtf8() + "\n");
    QVERIFY(!written.isEmpty());
    QCOMPARE(TarvoComponent::ConfiguredLibrary(), TarvoComponent::DefaultLibrary());
    QVERIFY(DriverSettingsMovedAside(written));
    QFile::remove(DriverSettingsPath() + QStringLiteral(".damaged"));
}

QTEST_GUILESS_MAIN(TestContract)
#include "tst_contract.moc"
