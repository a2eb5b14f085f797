// The building blocks of a page: the command-button table laid out into a
// grid, the bit boxes that edit a mask, and the report page's command frame.

#include "PageTestSupport.h"

#include "bench/pages/shared/FNReport.h"
#include "bench/pages/shared/ReportPage.h"
#include "bench/shell/BitBoxes.h"
#include "bench/shell/CommandButtons.h"
#include "bench/shell/untControls.h"
#include "common/ErrorReport.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <QtTest>

#include <stdexcept>

namespace {

// Five commands in two columns from cell (1, 1) of a grid whose row 0 and
// column 0 hold something else.
class TButtonsPage : public TPage
{
    Q_OBJECT
public:
    TButtonsPage()
    {
        static const TCommandButton<TButtonsPage> buttons[] = {
            {"btnFirst", "Первая", "FNGetStatus", &TButtonsPage::btnFirstClick},
            {"btnSecond", "Вторая", nullptr, &TButtonsPage::btnSecondClick},
            {"btnThird", "Третья", "OpenSession", &TButtonsPage::btnThirdClick},
            {"btnFourth", "Четвертая", nullptr, &TButtonsPage::btnFourthClick},
            {"btnFifth", "Пятая", nullptr, &TButtonsPage::btnFifthClick},
        };
        auto *layout = new QVBoxLayout(this);
        grid = new QGridLayout;
        layout->addLayout(grid);
        grid->addWidget(NewLabel(this, "lblCorner", QStringLiteral("*")), 0, 0);
        created = AddCommandButtons(this, grid, buttons, 2, 1, 1);
    }

    QGridLayout *grid;
    QList<QPushButton *> created;
    QStringList clicked;

private:
    void btnFirstClick() { clicked << QStringLiteral("first"); }
    void btnSecondClick() { clicked << QStringLiteral("second"); }
    void btnThirdClick() { clicked << QStringLiteral("third"); }
    void btnFourthClick() { clicked << QStringLiteral("fourth"); }
    void btnFifthClick() { clicked << QStringLiteral("fifth"); }
};

// Boxes for bits 0, 3 and 31 (no box for the others), two to a row from
// grid row 1.
class TBoxesPage : public QWidget
{
public:
    TBoxesPage()
    {
        static const TBitBox table[] = {{"chbBit0", "Бит 0", 0}, {"chbBit3", "Бит 3", 3}, {"chbBit31", "Бит 31", 31}};
        grid = new QGridLayout(this);
        boxes.Create(grid, table, 2, 1);
    }

    QGridLayout *grid;
    TBitBoxes boxes;
};

// A report page with a memo and the commands the test runs through it.
class TTestReportPage : public TReportPage
{
    Q_OBJECT
public:
    TTestReportPage()
    {
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(NewButton(this, "btnRun", QStringLiteral("Run")));
        layout->addWidget(CreateMemo());
        resize(300, 200);
    }
    using TReportPage::RunReport;
    using TReportPage::SetMemoText;
};

QPoint CellOf(QGridLayout *grid, QWidget *w)
{
    int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(grid->indexOf(w), &row, &column, &rowSpan, &columnSpan);
    return QPoint(column, row);
}

} // namespace

class TestPageBlocks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void commandButtonTable();
    void buttonCaptionsKeepMargins();
    void bitBoxMasks_data();
    void bitBoxMasks();
    void bitBoxesNameLayoutAndSignal();
    void reportFrame_data();
    void reportFrame();
    void reportEndedEarly();
    void memoText();

private:
    QStringList FReports;
    TErrorReports FReportHook{&FReports}; // every test's error reports
};

void TestPageBlocks::init() { FReports.clear(); }

// Each entry becomes its own button, in table order row by row, a child of
// the grid's widget, with its hint only when it has one, and calls its own
// handler.
void TestPageBlocks::commandButtonTable()
{
    TButtonsPage page;
    const QStringList names = {"btnFirst", "btnSecond", "btnThird", "btnFourth", "btnFifth"};
    QCOMPARE(page.created.size(), names.size());
    const QList<QPoint> cells = {{1, 1}, {2, 1}, {1, 2}, {2, 2}, {1, 3}};
    for (int i = 0; i < names.size(); ++i) {
        QPushButton *button = Child<QPushButton>(&page, qPrintable(names.at(i)));
        QCOMPARE(page.created.at(i), button);
        QCOMPARE(button->parentWidget(), &page);
        QCOMPARE(CellOf(page.grid, button), cells.at(i));
        QVERIFY(!button->autoDefault());
    }
    QCOMPARE(Child<QPushButton>(&page, "btnFourth")->text(), QStringLiteral("Четвертая"));
    QCOMPARE(Child<QPushButton>(&page, "btnFirst")->toolTip(), QStringLiteral("FNGetStatus"));
    QCOMPARE(Child<QPushButton>(&page, "btnThird")->toolTip(), QStringLiteral("OpenSession"));
    QVERIFY(Child<QPushButton>(&page, "btnSecond")->toolTip().isEmpty());

    for (const char *name : {"btnThird", "btnFirst", "btnFifth"})
        Click(&page, name);
    QCOMPARE(page.clicked, (QStringList{"third", "first", "fifth"}));
}

// A button made by the shared helper (directly or from a button table)
// leaves at least a character's width free on either side of its caption,
// also at its smallest and after its caption changed (a translation).
void TestPageBlocks::buttonCaptionsKeepMargins()
{
    TButtonsPage page;
    QPushButton *made = NewButton(&page, "btnMade", QStringLiteral("Настройка свойств"));
    for (QPushButton *button : {page.created.at(0), made}) {
        for (const QString &caption : {button->text(), QStringLiteral("Запрос статуса поддержки ОСУ")}) {
            button->setText(caption);
            const QFontMetrics metrics = button->fontMetrics();
            const int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
            const int free = (button->minimumSizeHint().width() - metrics.horizontalAdvance(caption)) / 2 - frame;
            QVERIFY2(free >= metrics.averageCharWidth(),
                     qPrintable(QStringLiteral("%1: %2 < %3").arg(caption).arg(free).arg(metrics.averageCharWidth())));
        }
    }
}

void TestPageBlocks::bitBoxMasks_data()
{
    QTest::addColumn<quint32>("set");
    QTest::addColumn<quint32>("read");
    QTest::addColumn<QList<bool>>("checked");

    QTest::newRow("none") << 0u << 0u << QList<bool>{false, false, false};
    QTest::newRow("bit 3") << 0x8u << 0x8u << QList<bool>{false, true, false};
    QTest::newRow("bit 31 stays unsigned") << 0x80000001u << 0x80000001u << QList<bool>{true, false, true};
    QTest::newRow("bits without a box are dropped") << 0xFFFFFFFFu << 0x80000009u << QList<bool>{true, true, true};
}

// SetMask checks exactly the boxes of the mask's bits (unchecking the
// others); Mask reads the checked boxes' bits back.
void TestPageBlocks::bitBoxMasks()
{
    QFETCH(quint32, set);
    QFETCH(quint32, read);
    QFETCH(QList<bool>, checked);

    TBoxesPage page;
    page.boxes.SetMask(0xFFFFFFFFu);
    page.boxes.SetMask(set);
    QCOMPARE(page.boxes.Mask(), read);
    const QList<int> bits = {0, 3, 31};
    for (int i = 0; i < bits.size(); ++i)
        QCOMPARE(page.boxes.Box(bits.at(i))->isChecked(), checked.at(i));
}

// The boxes carry their names and captions, sit two to a row from row 1 and
// report every change; a bit without a box has none.
void TestPageBlocks::bitBoxesNameLayoutAndSignal()
{
    TBoxesPage page;
    QCheckBox *box31 = Child<QCheckBox>(&page, "chbBit31");
    QCOMPARE(page.boxes.Box(31), box31);
    QCOMPARE(box31->text(), QStringLiteral("Бит 31"));
    QCOMPARE(box31->parentWidget(), &page);
    QCOMPARE(CellOf(page.grid, Child<QCheckBox>(&page, "chbBit0")), QPoint(0, 1));
    QCOMPARE(CellOf(page.grid, Child<QCheckBox>(&page, "chbBit3")), QPoint(1, 1));
    QCOMPARE(CellOf(page.grid, box31), QPoint(0, 2));
    QCOMPARE(page.boxes.Box(1), nullptr);

    int changes = 0;
    page.boxes.OnToggled(&page, [&] { ++changes; });
    Child<QCheckBox>(&page, "chbBit3")->click();
    QCOMPARE(page.boxes.Mask(), 0x8u);
    page.boxes.SetMask(0x80000001u);
    QCOMPARE(changes, 4); // the click, then bits 0, 3 and 31 changing
}

Q_DECLARE_METATYPE(TReportView)

void TestPageBlocks::reportFrame_data()
{
    QTest::addColumn<TReportView>("view");
    QTest::addColumn<bool>("atTop");
    QTest::newRow("from the top") << TReportView::FromTop << true;
    QTest::newRow("as written: the last lines") << TReportView::AsWritten << false;
}

// A report replaces what the memo held, writes through the builder inside
// the command bracket, and ends where the view says.
void TestPageBlocks::reportFrame()
{
    QFETCH(TReportView, view);
    QFETCH(bool, atTop);

    TTestReportPage page;
    QVERIFY(ShowActive(&page));
    auto *memo = Child<QPlainTextEdit>(&page, "Memo");
    QVERIFY(memo->isReadOnly());
    QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::NoWrap);
    memo->setPlainText(QStringLiteral("previous report"));
    bool buttonsOff = false;
    page.RunReport(
        [&](TFNReport &report) {
            buttonsOff = !Child<QPushButton>(&page, "btnRun")->isEnabled();
            for (int i = 0; i < 100; ++i)
                report.AddLine(QStringLiteral("Строка"), i);
        },
        view);

    QVERIFY(buttonsOff);
    QVERIFY(Child<QPushButton>(&page, "btnRun")->isEnabled());
    const QStringList lines = MemoLines(&page);
    QCOMPARE(lines.size(), 100);
    QCOMPARE(lines.constFirst(), ReportLine(QStringLiteral("Строка"), QStringLiteral("0")));
    QScrollBar *bar = memo->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    QCOMPARE(bar->value(), atTop ? 0 : bar->maximum());
    QVERIFY(FReports.isEmpty());
}

// A report that stops (a refused request, an error) keeps the lines written
// so far and stays at them; only an error is reported.
void TestPageBlocks::reportEndedEarly()
{
    TTestReportPage page;
    QVERIFY(ShowActive(&page));
    auto *memo = Child<QPlainTextEdit>(&page, "Memo");
    auto writeThen = [](const std::function<void()> &stop) {
        return [stop](TFNReport &report) {
            for (int i = 0; i < 100; ++i)
                report.AddMemoLine(QString::number(i));
            stop();
        };
    };

    page.RunReport(writeThen([] { TPage::Check(0x50); }));
    QCOMPARE(MemoLines(&page).size(), 100);
    QCOMPARE(memo->verticalScrollBar()->value(), memo->verticalScrollBar()->maximum());
    QVERIFY(FReports.isEmpty());

    page.RunReport(writeThen([] { throw std::runtime_error("bad value"); }));
    QCOMPARE(MemoLines(&page).constLast(), QStringLiteral(" 99"));
    QCOMPARE(FReports, QStringList{"bad value"});
    QVERIFY(Child<QPushButton>(&page, "btnRun")->isEnabled());
}

// A text set whole takes the driver's "\r\n" line breaks as its own.
void TestPageBlocks::memoText()
{
    TTestReportPage page;
    page.SetMemoText(QStringLiteral("ОТЧЕТ\r\n[1018] ИНН\r\n"));
    QCOMPARE(MemoLines(&page), (QStringList{"ОТЧЕТ", "[1018] ИНН", ""}));
}

QTEST_MAIN(TestPageBlocks)
#include "tst_page_blocks.moc"
