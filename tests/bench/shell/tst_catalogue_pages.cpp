// The page catalogue as the index of the test bench: every group names its
// caption and folder, and every page of it builds, is named after its class,
// lives where the catalogue says, carries the catalogue's caption (in
// Russian and in English), and names each of its input controls once (the
// saved values are kept by those names); the main window shows every page
// whole on a laptop's screen.

#include "PageTestSupport.h"

#include "bench/shell/LangUtils.h"
#include "bench/shell/PageCatalogue.h"
#include "bench/shell/fmuMain.h"
#include "bench/shell/fmuTabbedPage.h"
#include "bench/shell/untPages.h"

#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>
#include <QtTest>

#include <memory>

namespace {

const QString SourceDir = QStringLiteral(KELVAR_SOURCE_DIR);

// The controls whose values the main window saves (ControlParams.h).
bool IsInputControl(const QWidget *w)
{
    return qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QLineEdit *>(w) ||
           qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QTextEdit *>(w) ||
           qobject_cast<const QComboBox *>(w) || qobject_cast<const QCheckBox *>(w) ||
           qobject_cast<const QRadioButton *>(w) || qobject_cast<const QAbstractSlider *>(w);
}

// The objectNames of the input controls below root, in tree order; the inner
// widgets of a control and the windows a page owns are not its controls.
void CollectInputNames(const QWidget *root, QStringList &names)
{
    for (const QWidget *child : root->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        // A window is not the page's, and the scroll bars and header of an
        // item view (a document list) are its inner widgets.
        if (child->isWindow() || qobject_cast<const QAbstractItemView *>(child))
            continue;
        if (IsInputControl(child))
            names << child->objectName();
        else
            CollectInputNames(child, names);
    }
}

// The catalogue's page of the given caption.
const TPageEntry *FindEntry(const char *caption)
{
    for (const TPageGroup &group : PageCatalogue())
        for (const TPageEntry &entry : group.Pages)
            if (qstrcmp(entry.Caption, caption) == 0)
                return &entry;
    return nullptr;
}

// Creates a page the way the main window does, in the given language.
std::unique_ptr<TPage> CreateIn(const QString &lang, const TPageEntry &entry)
{
    SetLanguage(lang);
    ResetKeptLanguage();
    std::unique_ptr<TPage> page(entry.Create(nullptr));
    page->Initialize();
    return page;
}

} // namespace

class TestCataloguePages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void groups();
    void pages_data();
    void pages();
    void windowShowsEveryPage_data();
    void windowShowsEveryPage();
    void englishCaptionsAndSamples_data();
    void englishCaptionsAndSamples();

private:
    // Pages that touch the driver while they are built get a recording one.
    TRecordingDriverFixture FDriver;
};

void TestCataloguePages::cleanup()
{
    SetLanguage(QStringLiteral("RU"));
    ResetKeptLanguage();
    ActivateLanguage();
}

// Every group has a caption and a folder; a group with pages has its folder
// of sources; a translatable caption has an English one, the fixed one is
// shown as it is.
void TestCataloguePages::groups()
{
    SetLanguage(QStringLiteral("EN"));
    ResetKeptLanguage();
    ActivateLanguage();
    for (const TPageGroup &group : PageCatalogue()) {
        const QString caption = QString::fromUtf8(group.Caption);
        QVERIFY2(!caption.isEmpty() && qstrlen(group.Folder) > 0, qPrintable(caption));
        if (!group.Pages.isEmpty())
            QVERIFY2(QFileInfo(SourceDir + QStringLiteral("/bench/pages/") + QLatin1String(group.Folder)).isDir(),
                     group.Folder);
        const QString shown = group.ShownCaption();
        if (group.Translatable)
            QVERIFY2(!HasCyrillic(shown) && !shown.isEmpty(), qPrintable(QStringLiteral("untranslated: ") + caption));
        else
            QCOMPARE(shown, caption);
    }
}

void TestCataloguePages::pages_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("page");
    const TPageCatalogue &catalogue = PageCatalogue();
    for (int g = 0; g < catalogue.size(); ++g)
        for (int p = 0; p < catalogue.at(g).Pages.size(); ++p)
            QTest::addRow("%s / %s", catalogue.at(g).Caption, catalogue.at(g).Pages.at(p).Caption) << g << p;
}

void TestCataloguePages::pages()
{
    QFETCH(int, group);
    QFETCH(int, page);
    const TPageGroup &entryGroup = PageCatalogue().at(group);
    const TPageEntry &entry = entryGroup.Pages.at(page);

    std::unique_ptr<TPage> built = CreateIn(QStringLiteral("RU"), entry);
    QCOMPARE(built->windowTitle(), QString::fromUtf8(entry.Caption));

    // TfmName: objectName "fmName", sources bench/pages/<folder>/fmuName.h/.cpp.
    const QString className = QLatin1String(built->metaObject()->className());
    QVERIFY2(className.startsWith(QLatin1String("Tfm")),
             qPrintable(className + QStringLiteral(" (Q_OBJECT missing?)")));
    QCOMPARE(built->objectName(), className.mid(1));
    const QString unit = SourceDir + QStringLiteral("/bench/pages/") + QLatin1String(entryGroup.Folder) +
                         QStringLiteral("/fmu") + className.mid(3);
    for (const char *suffix : {".h", ".cpp"})
        QVERIFY2(QFileInfo::exists(unit + QLatin1String(suffix)), qPrintable(unit + QLatin1String(suffix)));

    QStringList names;
    CollectInputNames(built.get(), names);
    QVERIFY2(!names.contains(QString()), qPrintable(QStringLiteral("an input control without a name")));
    QStringList twice;
    for (const QString &name : names)
        if (names.count(name) > 1 && !twice.contains(name))
            twice << name;
    QVERIFY2(twice.isEmpty(), qPrintable(QStringLiteral("names used twice: ") + twice.join(QStringLiteral(", "))));

    built = CreateIn(QStringLiteral("EN"), entry);
    const QString english = built->windowTitle();
    QVERIFY2(!english.isEmpty() && !HasCyrillic(english), qPrintable(QStringLiteral("untranslated: ") + english));
    QCOMPARE(english, _(entry.Caption));
}

void TestCataloguePages::englishCaptionsAndSamples_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("sample");
    QTest::newRow("product code") << R("КТ") << "Product code" << QString() << QString();
    QTest::newRow("marking code") << R("КТ 2") << "Marking code" << QString() << QString();
    QTest::newRow("logical device") << R("ЛУ") << "Logical device" << QString() << QString();
    QTest::newRow("legacy receipt name") << R("Регистрация (устаревш.)") << QString() << "edtName"
                                         << "Bun";
    QTest::newRow("legacy receipt line") << R("Регистрация (устаревш.)") << QString() << "edtStringForPrint"
                                         << "Line for printing";
    QTest::newRow("FN operation name") << R("Операции ФН") << QString() << "edtName"
                                       << "Goods";
    QTest::newRow("FN operation line") << R("Операции ФН") << QString() << "edtStringForPrint"
                                       << "Line for printing";
    QTest::newRow("test receipts name") << R("Тестовые чеки") << QString() << "edtPositionName"
                                        << "Goods";
}

// In English the short tab captions read as words, and the fields' sample
// values are English; the Russian interface keeps its own.
void TestCataloguePages::englishCaptionsAndSamples()
{
    QFETCH(QString, page);
    QFETCH(QString, caption);
    QFETCH(QString, field);
    QFETCH(QString, sample);
    const TPageEntry *entry = FindEntry(page.toUtf8().constData());
    QVERIFY(entry);
    for (const QString &lang : {QStringLiteral("RU"), QStringLiteral("EN")}) {
        // The language is active before the page is made, as in the program.
        SetLanguage(lang);
        ResetKeptLanguage();
        ActivateLanguage();
        std::unique_ptr<TPage> built = CreateIn(lang, *entry);
        const bool english = lang == QLatin1String("EN");
        if (!caption.isEmpty())
            QCOMPARE(built->windowTitle(), english ? caption : page);
        if (!field.isEmpty()) {
            const QString text = Child<QLineEdit>(built.get(), qPrintable(field))->text();
            if (english)
                QCOMPARE(text, sample);
            else
                QVERIFY2(HasCyrillic(text), qPrintable(text));
        }
    }
}

void TestCataloguePages::windowShowsEveryPage_data()
{
    QTest::addColumn<QString>("lang");
    QTest::newRow("Russian") << "RU";
    QTest::newRow("English") << "EN";
}

// On a laptop's screen the main window opens at a size that shows every
// page of the catalogue whole: no page needs scrolling, in either language.
void TestCataloguePages::windowShowsEveryPage()
{
    QFETCH(QString, lang);
    SetLanguage(lang);
    ResetKeptLanguage();
    TfmMain window(PageCatalogue());
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY(window.width() <= screen.width() && window.height() <= screen.height());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    auto *list = window.findChild<QListWidget *>(QStringLiteral("ListBox"));
    for (int g = 0; g < window.GroupCount(); ++g) {
        list->setCurrentRow(g);
        TfmTabbedPage *group = window.Group(g);
        for (int t = 0; t < group->TabCount(); ++t) {
            group->SetActiveTab(t);
            TPage *page = group->PageAt(t);
            auto *sheet = qobject_cast<QScrollArea *>(page->parentWidget()->parentWidget());
            QVERIFY(sheet);
            const QString where = QStringLiteral("%1 / %2").arg(list->item(g)->text().trimmed(), page->windowTitle());
            QTRY_VERIFY2(page->size() == sheet->viewport()->size(), qPrintable(where));
            QVERIFY2(!sheet->horizontalScrollBar()->isVisible() && !sheet->verticalScrollBar()->isVisible(),
                     qPrintable(where));
        }
    }
}

// The language file goes to a throw-away home; the screen is a laptop's.
int main(int argc, char *argv[]) { return RunInThrowAwayHome<TestCataloguePages>(argc, argv, TTestScreen::Laptop); }

#include "tst_catalogue_pages.moc"
