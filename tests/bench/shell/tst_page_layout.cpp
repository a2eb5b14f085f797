// How the pages of the catalogue use a wide screen: the main window
// maximised on 1920 x 1080 stretches no input field past its cap, and the
// sibling pages of a group keep their button column in one place and one
// width, right of the memo.

#include "PageTestSupport.h"

#include "bench/shell/CommandButtons.h"
#include "bench/shell/LangUtils.h"
#include "bench/shell/PageCatalogue.h"
#include "bench/shell/fmuMain.h"
#include "bench/shell/fmuTabbedPage.h"
#include "bench/shell/untPages.h"
#include "common/FormControls.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QtTest>

#include <memory>

namespace {

bool IsField(const QWidget *w)
{
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QComboBox *>(w) ||
           qobject_cast<const QAbstractSpinBox *>(w);
}

// The input fields shown below root; the inner parts of a field and of an
// item view are not the page's fields.
void CollectFields(QWidget *root, QList<QWidget *> &fields)
{
    for (QWidget *child : root->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child->isWindow() || !child->isVisible() || qobject_cast<const QAbstractItemView *>(child))
            continue;
        if (IsField(child))
            fields << child;
        else
            CollectFields(child, fields);
    }
}

} // namespace

class TestPageLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void fieldsKeepTheirWidth_data();
    void fieldsKeepTheirWidth();
    void siblingsShareTheButtonColumn_data();
    void siblingsShareTheButtonColumn();

private:
    // The main window in lang, maximised on the wide screen, showing group
    // g's tab t once its page has its final size.
    void OpenWindow(const QString &lang);
    TPage *ShowPage(int g, int t);
    int GroupByCaption(const char *caption) const;

    TRecordingDriverFixture FDriver;
    std::unique_ptr<TfmMain> FWindow;
};

void TestPageLayout::init() { QCOMPARE(QGuiApplication::primaryScreen()->size(), WideScreen); }

void TestPageLayout::cleanup()
{
    FWindow.reset();
    SetLanguage(QStringLiteral("RU"));
    ResetKeptLanguage();
    ActivateLanguage();
}

void TestPageLayout::OpenWindow(const QString &lang)
{
    SetLanguage(lang);
    ResetKeptLanguage();
    FWindow = std::make_unique<TfmMain>(PageCatalogue());
    FWindow->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    FWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(FWindow.get()));
    QTRY_VERIFY(FWindow->width() > 1800);
}

TPage *TestPageLayout::ShowPage(int g, int t)
{
    FWindow->findChild<QListWidget *>(QStringLiteral("ListBox"))->setCurrentRow(g);
    TfmTabbedPage *group = FWindow->Group(g);
    group->SetActiveTab(t);
    TPage *page = group->PageAt(t);
    auto *sheet = qobject_cast<QScrollArea *>(page->parentWidget()->parentWidget());
    if (!sheet || !QTest::qWaitFor([&] { return page->size() == sheet->viewport()->size(); }))
        return nullptr;
    return page;
}

int TestPageLayout::GroupByCaption(const char *caption) const
{
    const TPageCatalogue &catalogue = PageCatalogue();
    for (int g = 0; g < catalogue.size(); ++g)
        if (qstrcmp(catalogue.at(g).Caption, caption) == 0)
            return g;
    return -1;
}

void TestPageLayout::fieldsKeepTheirWidth_data()
{
    QTest::addColumn<QString>("lang");
    QTest::newRow("Russian") << "RU";
    QTest::newRow("English") << "EN";
}

// On a wide screen no input field of any page grows past its cap (about
// sixty characters), while the memos are not capped.
void TestPageLayout::fieldsKeepTheirWidth()
{
    QFETCH(QString, lang);
    OpenWindow(lang);
    int checked = 0;
    for (int g = 0; g < FWindow->GroupCount(); ++g)
        for (int t = 0; t < FWindow->Group(g)->TabCount(); ++t) {
            TPage *page = ShowPage(g, t);
            QVERIFY(page);
            QList<QWidget *> fields;
            CollectFields(page, fields);
            for (const QWidget *field : fields) {
                const QString where =
                    QStringLiteral("%1 / %2: %3 is %4 wide")
                        .arg(QString::fromUtf8(PageCatalogue().at(g).Caption), page->windowTitle(), field->objectName())
                        .arg(field->width());
                QVERIFY2(field->width() <= FormControls::FieldMaxWidth(field), qPrintable(where));
                ++checked;
            }
            for (const QPlainTextEdit *memo : page->findChildren<QPlainTextEdit *>())
                QVERIFY2(memo->maximumWidth() == QWIDGETSIZE_MAX, qPrintable(page->windowTitle()));
        }
    QVERIFY(checked > 100);
}

void TestPageLayout::siblingsShareTheButtonColumn_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("group");
    for (const char *lang : {"RU", "EN"})
        for (const char *group : {"Состояние", "Параметры устройства"})
            QTest::addRow("%s %s", lang, group) << QString::fromLatin1(lang) << QString::fromUtf8(group);
}

// The pages of a group hold their button column at the right, right of the
// memo, at one x and of one width: switching tabs does not move it.
void TestPageLayout::siblingsShareTheButtonColumn()
{
    QFETCH(QString, lang);
    QFETCH(QString, group);
    OpenWindow(lang);
    const int g = GroupByCaption(group.toUtf8().constData());
    QVERIFY(g >= 0);
    TfmTabbedPage *tabs = FWindow->Group(g);
    QVERIFY(tabs->TabCount() > 1);
    QRect first;
    for (int t = 0; t < tabs->TabCount(); ++t) {
        TPage *page = ShowPage(g, t);
        QVERIFY(page);
        const QWidget *column = ButtonColumn(page);
        QVERIFY2(column, qPrintable(page->windowTitle()));
        const QRect place(column->mapTo(tabs, QPoint(0, 0)), column->size());
        if (t == 0)
            first = place;
        QVERIFY2(place.left() == first.left() && place.width() == first.width(),
                 qPrintable(QStringLiteral("%1: %2 + %3, first page %4 + %5")
                                .arg(page->windowTitle())
                                .arg(place.left())
                                .arg(place.width())
                                .arg(first.left())
                                .arg(first.width())));
        // Right of the memo, at the page's right edge, the buttons at the top.
        if (const auto *memo = page->findChild<QPlainTextEdit *>(QStringLiteral("Memo")))
            QVERIFY2(memo->mapTo(page, QPoint(memo->width(), 0)).x() <= column->x(), qPrintable(page->windowTitle()));
        QVERIFY2(page->width() - column->geometry().right() < 30, qPrintable(page->windowTitle()));
        for (const QPushButton *button : column->findChildren<QPushButton *>()) {
            QVERIFY2(button->width() == column->width(), qPrintable(button->objectName()));
            QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(button->objectName()));
        }
    }
}

int main(int argc, char *argv[]) { return RunInThrowAwayHome<TestPageLayout>(argc, argv, TTestScreen::Wide); }

#include "tst_page_layout.moc"
