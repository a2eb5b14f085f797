// Saved window placements fitted to the screens there are now.

#include "common/WindowPlacement.h"

#include <QtTest>

#include <climits>

using TPosition = std::optional<QPoint>;
// Registers std::optional<QPoint> with the meta-type system, so a test column can hold a saved
// position that may be absent.
Q_DECLARE_METATYPE(TPosition)

class TestWindowPlacement : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fitsTheScreens_data();
    void fitsTheScreens();
};

// Two screens side by side, the primary one with a panel at the top.
const QList<QRect> kScreens{QRect(0, 30, 1920, 1050), QRect(1920, 0, 1280, 1024)};

// Each row holds a saved size, an optional saved position, the screens' usable areas and the
// rectangle expected back. With no position, or a position off every screen, the window is centred
// on the first screen: x = (1920 - 800) / 2 = 560 and y = 30 + (1050 - 600) / 2 = 255.
void TestWindowPlacement::fitsTheScreens_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<TPosition>("position");
    QTest::addColumn<QList<QRect>>("screens");
    QTest::addColumn<QRect>("placed");
    QTest::newRow("fits as saved") << QSize(745, 510) << TPosition(QPoint(100, 200)) << kScreens
                                   << QRect(100, 200, 745, 510);
    QTest::newRow("on the second screen")
        << QSize(800, 600) << TPosition(QPoint(2000, 100)) << kScreens << QRect(2000, 100, 800, 600);
    QTest::newRow("no position: centred on the primary")
        << QSize(800, 600) << TPosition() << kScreens << QRect(560, 255, 800, 600);
    QTest::newRow("largest int everywhere")
        << QSize(INT_MAX, INT_MAX) << TPosition(QPoint(INT_MAX, INT_MAX)) << kScreens << QRect(0, 30, 1920, 1050);
    // A position of INT_MIN is off every screen, so the window is centred, and the odd width
    // rounds down: (1920 - 745) / 2 = 587.
    QTest::newRow("smallest int position")
        << QSize(745, 510) << TPosition(QPoint(INT_MIN, INT_MIN)) << kScreens << QRect(587, 300, 745, 510);
    QTest::newRow("larger than its screen")
        << QSize(5000, 5000) << TPosition(QPoint(0, -2000)) << kScreens << QRect(1920, 0, 1280, 1024);
    // The window is moved back so its far corner meets the second screen's: 3200 - 800 = 2400 and
    // 1024 - 600 = 424.
    QTest::newRow("reaching beyond the screen edge")
        << QSize(800, 600) << TPosition(QPoint(2700, 700)) << kScreens << QRect(2400, 424, 800, 600);
    QTest::newRow("above the panel") << QSize(800, 600) << TPosition(QPoint(100, 0)) << kScreens
                                     << QRect(100, 30, 800, 600);
    QTest::newRow("monitor gone") << QSize(800, 600) << TPosition(QPoint(3300, 100)) << kScreens
                                  << QRect(560, 255, 800, 600);
    // A width or height below one is raised to one, and the position is kept.
    QTest::newRow("zero and negative size")
        << QSize(0, -5) << TPosition(QPoint(10, 40)) << kScreens << QRect(10, 40, 1, 1);
    QTest::newRow("no screens") << QSize(745, 510) << TPosition(QPoint(INT_MAX, 0)) << QList<QRect>()
                                << QRect(0, 0, 745, 510);
}

void TestWindowPlacement::fitsTheScreens()
{
    QFETCH(QSize, size);
    QFETCH(TPosition, position);
    QFETCH(QList<QRect>, screens);
    QFETCH(QRect, placed);
    QCOMPARE(FitWindowToScreens(size, position, screens), placed);
}

// Only a core application runs, so the placement depends on nothing but each row's screen list.
QTEST_GUILESS_MAIN(TestWindowPlacement)
#include "tst_windowplacement.moc"
