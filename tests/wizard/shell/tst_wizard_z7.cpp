// The wizard's start-up with its real pages and a real "Z7.ini" beside the
// program: the Z7 mode and the caption. This program runs from a folder of
// its own (see CMakeLists.txt), so the marker it writes there never reaches
// another test program running at the same time.

#include "RecordingDriver.h"
#include "WizardTestSupport.h"
#include "common/VersionInfo.h"
#include "driver/TarvoComponent.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QtTest>

class TestWizardZ7 : public QObject, private TWizardTestBase
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void z7Marker_data();
    void z7Marker();
};

void TestWizardZ7::initTestCase()
{
    TarvoComponent::SetFactoryOverride([]() -> ITarvo51 * { return new TRecordingDriver; });
}

void TestWizardZ7::cleanupTestCase() { TarvoComponent::SetFactoryOverride({}); }

void TestWizardZ7::z7Marker_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("z7");
    QTest::newRow("no marker") << QByteArray() << false;
    QTest::newRow("empty marker") << QByteArray("") << true;
    QTest::newRow("marker with content") << QByteArray("[Z7]\nMode=0\n") << true;
}

// Only the marker's existence counts; the caption ends in " [Z7]" then.
void TestWizardZ7::z7Marker()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, z7);
    const QString marker = QDir(GetModulePath()).filePath(QStringLiteral("Z7.ini"));
    QVERIFY2(!QFile::exists(marker), qPrintable(marker + QStringLiteral(" left from an earlier run")));
    const auto removeMarker = qScopeGuard([&] {
        CloseWizard();
        QFile::remove(marker);
    });
    if (!content.isNull()) {
        QFile file(marker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    OpenWizard(WizardPageList());

    QCOMPARE(Controller().Z7Mode, z7);
    const QString caption = QStringLiteral("Regwise %1 (%2-bit)").arg(GetModuleVersion()).arg(QT_POINTER_SIZE * 8);
    QCOMPARE(FWindow->windowTitle(), z7 ? caption + QStringLiteral(" [Z7]") : caption);
    QCOMPARE(Header(), QStringLiteral("Подключите устройство"));
}

QTEST_MAIN(TestWizardZ7)
#include "tst_wizard_z7.moc"
