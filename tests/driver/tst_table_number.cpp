#include "driver/TableNumber.h"

#include <QtTest>

// The tables that move between models and the model parameter each one's
// number is read from.
class TestTableNumber : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void mapping_data();
    void mapping();
};

void TestTableNumber::mapping_data()
{
    QTest::addColumn<int>("table");
    QTest::addColumn<int>("param");
    QTest::newRow("FN table") << 18 << 72;
    QTest::newRow("OFD table") << 19 << 73;
    QTest::newRow("embedded devices table") << 24 << 75;
    QTest::newRow("device settings table") << 1 << 0;
    QTest::newRow("table before the FN table") << 17 << 0;
    QTest::newRow("table after the OFD table") << 20 << 0;
    QTest::newRow("table before the embedded devices table") << 23 << 0;
    QTest::newRow("table after the embedded devices table") << 25 << 0;
    QTest::newRow("no table") << 0 << 0;
}

void TestTableNumber::mapping()
{
    QFETCH(int, table);
    QFETCH(int, param);
    QCOMPARE(TableNumberParam(table), param);

    // A moving table gets what its parameter reads; any other keeps its
    // number without a parameter being read.
    QList<int> reads;
    const int corrected = CorrectTableNumber(table, [&reads](int number) {
        reads << number;
        return 100 + number;
    });
    QCOMPARE(corrected, param == 0 ? table : 100 + param);
    QCOMPARE(reads, param == 0 ? QList<int>() : QList<int>{param});
}

QTEST_GUILESS_MAIN(TestTableNumber)
#include "tst_table_number.moc"
