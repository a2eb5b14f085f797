/*
 * Feeds GenerateRNM an ordinal, an INN and a serial and compares the 16-character result with
 * known values. The rows show that the ordinal, padded to ten digits, heads the result, that short
 * and full-width inputs give the same number, and that empty or over-long inputs are still
 * accepted.
 */
#include "common/untRNM.h"

#include <QtTest>

// The registration number: padding of the three inputs and the CRC check
// value. Expected numbers were computed independently (CRC-16/CCITT-FALSE of
// the padded 42 characters).
class TestRNM : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void generate_data();
    void generate();
};

void TestRNM::generate_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("inn");
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("rnm");

    // The first two rows give the same number, so padding adds only leading zeros and nothing else
    // changes.
    QTest::newRow("full-width inputs") << "0000012345"
                                       << "007707083893"
                                       << "00000000000012345678"
                                       << "0000012345028441";
    QTest::newRow("short inputs are zero-padded in front") << "12345"
                                                           << "7707083893"
                                                           << "12345678"
                                                           << "0000012345028441";
    // Ordinal 1 padded to ten digits heads the result as 0000000001.
    QTest::newRow("ordinal 1 gives nine zeros and 1") << "1"
                                                      << ""
                                                      << ""
                                                      << "0000000001059332";
    // Empty inputs pad to all zeros and still get a check value.
    QTest::newRow("empty inputs count as zeros") << ""
                                                 << ""
                                                 << ""
                                                 << "0000000000027160";
    QTest::newRow("12-digit INN") << "42"
                                  << "500100732259"
                                  << "2005"
                                  << "0000000042040850";
    // Cutting keeps the leading characters: 12345678901 becomes 1234567890, the first ten digits
    // of the result.
    QTest::newRow("long inputs are cut to their first characters") << "12345678901"
                                                                   << "1234567890123"
                                                                   << "123456789012345678901"
                                                                   << "1234567890044827";
}

void TestRNM::generate()
{
    QFETCH(QString, number);
    QFETCH(QString, inn);
    QFETCH(QString, serial);
    QFETCH(QString, rnm);

    const QString result = GenerateRNM(number, inn, serial);
    QCOMPARE(result, rnm);
    // Ten ordinal digits plus six for the zero-padded check value, for example 0000012345 followed
    // by 028441.
    QCOMPARE(result.size(), 16);
    // The check value is at most 65535, so its first digit is always 0.
    QCOMPARE(result.at(10), QLatin1Char('0'));
}

// The number needs no widgets, so the test runs without a GUI.
QTEST_GUILESS_MAIN(TestRNM)
#include "tst_rnm.moc"
