// The programs' window icon: the sizes rendered from the SVG at build time
// are built in, each at its own size, and an icon theme that has the
// program's icon is preferred.
#include "ProgramIcon.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

class TestProgramIcon : public QObject
{
    Q_OBJECT

    static QList<QSize> expectedSizes()
    {
        QList<QSize> sizes;
        for (int side : {16, 22, 24, 32, 48, 64, 128, 256})
            sizes << QSize(side, side);
        return sizes;
    }

    static QList<QSize> sorted(QList<QSize> sizes)
    {
        std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
        return sizes;
    }

private slots:
    void init()
    {
        // No icon theme: only the built-in sizes can answer.
        QIcon::setThemeSearchPaths({});
        QIcon::setThemeName(QString());
        QApplication::setWindowIcon(QIcon());
    }

    void builtInSizes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("test bench") << "kelvartst";
        QTest::newRow("wizard") << "regwise";
    }

    // Every size is there and measures what its folder says (a rendering
    // at the wrong size, or a size left out of the resources, shows here).
    void builtInSizes()
    {
        QFETCH(QString, name);
        const QIcon icon = ProgramIcon(name);
        QCOMPARE(sorted(icon.availableSizes()), expectedSizes());
        const QImage small = icon.pixmap(QSize(16, 16)).toImage();
        QCOMPARE(small.size(), QSize(16, 16));
        QVERIFY(small.pixelColor(8, 12).alpha() > 0); // drawn, not blank
    }

    void windowsGetTheIcon()
    {
        SetProgramIcon(QStringLiteral("regwise"));
        QWidget window;
        QCOMPARE(sorted(window.windowIcon().availableSizes()), expectedSizes());
    }

    void themeIconPreferred()
    {
        QTemporaryDir themes;
        QVERIFY(themes.isValid());
        const QDir hicolor(themes.filePath(QStringLiteral("hicolor")));
        QVERIFY(hicolor.mkpath(QStringLiteral("48x48/apps")));
        QFile index(hicolor.filePath(QStringLiteral("index.theme")));
        QVERIFY(index.open(QIODevice::WriteOnly));
        index.write("[Icon Theme]\nName=Hicolor\nDirectories=48x48/apps\n\n[48x48/apps]\nSize=48\nType=Fixed\n");
        index.close();
        QImage red(48, 48, QImage::Format_ARGB32);
        red.fill(Qt::red);
        QVERIFY(red.save(hicolor.filePath(QStringLiteral("48x48/apps/kelvartst.png"))));
        QIcon::setThemeSearchPaths({themes.path()});
        QIcon::setThemeName(QStringLiteral("hicolor"));

        const QIcon icon = ProgramIcon(QStringLiteral("kelvartst"));
        QCOMPARE(icon.pixmap(QSize(48, 48)).toImage().pixelColor(24, 24), QColor(Qt::red));
        // A name the theme lacks still gets the built-in icon.
        QCOMPARE(sorted(ProgramIcon(QStringLiteral("regwise")).availableSizes()), expectedSizes());
    }
};

QTEST_MAIN(TestProgramIcon)
#include "tst_programicon.moc"
