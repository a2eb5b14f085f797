#include "common/Checksums.h"

#include <QtTest>

// The shared checksums against their published check values, and the
// notification rule (bytes 3 and 4 left out of their own checksum).
class TestChecksums : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void checkValues();
    void notification();
};

void TestChecksums::checkValues()
{
    QCOMPARE(CRC16CCITTFalse(QByteArrayLiteral("123456789")), quint16(0x29B1));
    QCOMPARE(CRC16CCITTFalse(QByteArray()), quint16(0xFFFF));
    QCOMPARE(CRC32(QByteArrayLiteral("123456789")), quint32(0xCBF43926));
    QCOMPARE(CRC32(QByteArray()), quint32(0));
    // A running value continues over pieces.
    QCOMPARE(CRC32(QByteArrayLiteral("6789"), CRC32(QByteArrayLiteral("12345"))), quint32(0xCBF43926));
}

void TestChecksums::notification()
{
    // "12" + two checksum bytes + "3456789": the checksum covers "123456789".
    QByteArray data = QByteArrayLiteral("12") + QByteArray::fromHex("B129") + QByteArrayLiteral("3456789");
    QCOMPARE(NotificationCRC(data), quint16(0x29B1));
    QCOMPARE(StoredNotificationCRC(data), quint16(0x29B1));
    data[2] = char(0);
    QCOMPARE(NotificationCRC(data), quint16(0x29B1));
    QCOMPARE(StoredNotificationCRC(QByteArray("abc")), quint16(0));
}

QTEST_APPLESS_MAIN(TestChecksums)
#include "tst_checksums.moc"
