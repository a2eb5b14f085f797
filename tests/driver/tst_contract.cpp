#include "Tarvo.h"
#include "TarvoComponent.h"

#include <QTemporaryDir>
#include <QtTest>

class TestContract : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void currencyParseAndFormat_data();
    void currencyParseAndFormat();
    void memberTableLookups();
    void missingComponentFailsWithSystemMessage();
    void loadsTheBundledComponent();
};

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
}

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
    QTemporaryDir dir;
    qputenv("TARVO_VIRTUAL_DB", dir.filePath(QStringLiteral("device.sqlite")).toUtf8());
    QVERIFY(TarvoComponent::ConfiguredLibrary().endsWith(QStringLiteral("libTarvoVirtual.so")));
    TTarvo a;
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

QTEST_GUILESS_MAIN(TestContract)
#include "tst_contract.moc"
