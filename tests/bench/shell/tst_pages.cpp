// The page framework: buttons around a command, the command bracket, page
// groups and their tab order, the page collection and the worker thread.

#include "PageTestSupport.h"

#include "common/ErrorReport.h"
#include "common/NotifyThread.h"

#include "bench/shell/fmuTabbedPage.h"
#include "bench/shell/untControls.h"
#include "bench/shell/untPages.h"
#include "driver/TarvoError.h"
#include "driver/untDriverOwner.h"
#include <atomic>

#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtTest>

#include <optional>
#include <stdexcept>

Q_DECLARE_METATYPE(TChangeType)

namespace {

QStringList g_events; // page hooks and notifications, in order

// Two command buttons, a check box and (to show nesting) a panel holding
// the second button.
template <class Form> void buildButtons(Form *form)
{
    auto *layout = new QVBoxLayout(form);
    layout->addWidget(NewButton(form, "btnRun", QStringLiteral("Run")));
    auto *panel = NewControl<QWidget>(form, "pnlStop");
    auto *inner = new QVBoxLayout(panel);
    inner->addWidget(NewButton(panel, "btnStop", QStringLiteral("Stop")));
    layout->addWidget(panel);
    layout->addWidget(NewCheckBox(form, "chkFlag", QStringLiteral("Flag")));
}

class TLogPage : public TPage
{
    Q_OBJECT
public:
    explicit TLogPage(const QString &name, QWidget *parent = nullptr) : TPage(parent)
    {
        setObjectName(name);
        setWindowTitle(name);
        buildButtons(this);
    }
    void UpdatePage() override { g_events << objectName() + QStringLiteral(".UpdatePage"); }
    void UpdateObject() override { g_events << objectName() + QStringLiteral(".UpdateObject"); }
};

class TOtherPage : public TPage
{
    Q_OBJECT
};

class TDerivedPage : public TLogPage
{
    Q_OBJECT
public:
    using TLogPage::TLogPage;
};

class TPlainForm : public TBaseForm
{
public:
    TPlainForm() { buildButtons(this); }
};

QPushButton *button(QWidget *form, const char *name) { return form->findChild<QPushButton *>(QLatin1String(name)); }

} // namespace

class TestPages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void enableButtons_data();
    void enableButtons();
    void commandBracket_data();
    void commandBracket();
    void commandRefusedWhileAnotherPageRuns();
    void keptResult();
    void tabSwitchOrder();
    void hiddenGroupSwitchesSilently();
    void collection();
    void pageByClass();
    void notifyThread();

private:
    QStringList FReports;
    std::optional<TErrorReports> FReportHook;
};

void TestPages::init()
{
    g_events.clear();
    FReports.clear();
    FReportHook.emplace([this](const QString &m) {
        FReports << m;
        g_events << QStringLiteral("report:") + m;
    });
    connect(PageNotifier(), &TPageNotifier::OnChange, this, [](QObject *, TChangeType t) {
        g_events << (t == ctStart ? QStringLiteral("ctStart") : QStringLiteral("ctStop"));
    });
}

void TestPages::cleanup()
{
    disconnect(PageNotifier(), nullptr, this, nullptr);
    FReportHook.reset();
}

// A page enables every button again, even one that was off before the
// command, and announces the command; a plain form restores only what it
// turned off and announces nothing. Both give the focus back.
void TestPages::enableButtons_data()
{
    QTest::addColumn<bool>("page");
    QTest::addColumn<bool>("stopEnabledAfter");
    QTest::addColumn<QStringList>("notifications");
    QTest::newRow("page") << true << true << QStringList{"ctStart", "ctStop"};
    QTest::newRow("base form") << false << false << QStringList{};
}

void TestPages::enableButtons()
{
    QFETCH(bool, page);
    QFETCH(bool, stopEnabledAfter);
    QFETCH(QStringList, notifications);

    std::unique_ptr<TBaseForm> form;
    if (page)
        form = std::make_unique<TLogPage>(QStringLiteral("fmLog"));
    else
        form = std::make_unique<TPlainForm>();
    QVERIFY(ShowActive(form.get()));
    QPushButton *btnRun = button(form.get(), "btnRun");
    QPushButton *btnStop = button(form.get(), "btnStop");
    auto *chkFlag = form->findChild<QCheckBox *>(QStringLiteral("chkFlag"));
    btnStop->setEnabled(false);
    btnRun->setFocus();
    QTRY_VERIFY(btnRun->hasFocus());

    form->EnableButtons(false);
    QVERIFY(!btnRun->isEnabled());
    QVERIFY(!btnStop->isEnabled());
    QVERIFY(chkFlag->isEnabled());

    form->EnableButtons(true);
    QVERIFY(btnRun->isEnabled());
    QCOMPARE(btnStop->isEnabled(), stopEnabledAfter);
    QTRY_VERIFY(btnRun->hasFocus());
    QCOMPARE(g_events, notifications);
}

Q_DECLARE_METATYPE(std::function<void()>)

// Whatever the handler does, the buttons come back and the result panel is
// told the command ended; only real errors reach the report, after that.
void TestPages::commandBracket_data()
{
    QTest::addColumn<std::function<void()>>("body");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("success") << std::function<void()>([] { g_events << "body"; })
                             << QStringList{"ctStart", "body", "ctStop"};
    QTest::newRow("silent abort") << std::function<void()>([] {
        TPage::Check(3);
        g_events << "not reached";
    }) << QStringList{"ctStart", "ctStop"};
    QTest::newRow("driver error") << std::function<void()>([] { throw EDriverError(QStringLiteral("Нет связи")); })
                                  << QStringList{"ctStart", "ctStop", "report:Нет связи"};
    QTest::newRow("other exception") << std::function<void()>([] { throw std::runtime_error("bad value"); })
                                     << QStringList{"ctStart", "ctStop", "report:bad value"};
}

void TestPages::commandBracket()
{
    QFETCH(std::function<void()>, body);
    QFETCH(QStringList, expected);
    TLogPage page(QStringLiteral("fmLog"));
    QPushButton *btnRun = button(&page, "btnRun");
    bool offDuringBody = false;
    page.RunCommand([&] {
        offDuringBody = !btnRun->isEnabled();
        body();
    });
    QVERIFY(offDuringBody);
    QVERIFY(btnRun->isEnabled());
    QCOMPARE(g_events, expected);
}

// While one page's run holds the driver, the command of any other page is
// refused before anything happens (no buttons off, no body, the busy message
// naming the running page); the running page itself and a dialog it opened
// go on. Claims of one page nest; the last release frees the driver.
void TestPages::commandRefusedWhileAnotherPageRuns()
{
    TLogPage running(QStringLiteral("Дамп"));
    TLogPage other(QStringLiteral("fmOther"));
    auto *dialog = new TBaseDialog(&running);
    TDriverOwner &owner = TDriverOwner::Instance();
    QSignalSpy changes(&owner, &TDriverOwner::Changed);
    const auto tryCommand = [](auto &form, const QString &name) { form.RunCommand([name] { g_events << name; }); };

    owner.Claim(&running);
    owner.Claim(&running);
    QCOMPARE(owner.Owner(), &running);
    QCOMPARE(changes.count(), 1);
    tryCommand(other, QStringLiteral("other"));
    tryCommand(running, QStringLiteral("running"));
    tryCommand(*dialog, QStringLiteral("dialog"));
    QVERIFY_THROWS_EXCEPTION(EDriverError, owner.Claim(&other));
    const QString busy =
        QStringLiteral("Драйвер занят: идёт работа на странице \"Дамп\". Дождитесь её окончания или прервите её");
    QCOMPARE(g_events, (QStringList{"report:" + busy, "ctStart", "running", "ctStop", "dialog"}));

    owner.Release(&other); // not the holder's: nothing
    owner.Release(&running);
    QCOMPARE(owner.Owner(), &running);
    owner.Release(&running);
    QCOMPARE(owner.Owner(), nullptr);
    QCOMPARE(changes.count(), 2);
    QCOMPARE(changes.last().first().value<QObject *>(), nullptr);
    g_events.clear();
    tryCommand(other, QStringLiteral("other"));
    QCOMPARE(g_events, (QStringList{"ctStart", "other", "ctStop"}));
}

// A result the page keeps is what it reports for its command, until its next
// command starts; otherwise the driver's.
void TestPages::keptResult()
{
    TRecordingDriverFixture fixture;
    TLogPage page(QStringLiteral("fmLog"));
    page.KeepResult({69, QStringLiteral("Ошибка 69")});
    QCOMPARE(page.CommandResult().Code, 69);
    QCOMPARE(page.CommandResult().Description, QStringLiteral("Ошибка 69"));
    page.EnableButtons(false);
    QCOMPARE(page.CommandResult().Code, Driver().ResultCode());
    QCOMPARE(page.CommandResult().Description, Driver().ResultCodeDescription());
    page.EnableButtons(true);
}

// Selecting another tab of a visible group: the old page's UpdateObject
// first, then the new page's UpdatePage; the group forwards its own calls to
// the page on the active tab.
void TestPages::tabSwitchOrder()
{
    TfmTabbedPage group;
    for (const char *name : {"fmA", "fmB", "fmC"})
        group.AddPage(new TLogPage(QLatin1String(name)));
    QCOMPARE(group.PageControl()->tabText(1), QStringLiteral("fmB"));
    QVERIFY(ShowActive(&group));
    QVERIFY(g_events.isEmpty());

    QTabBar *bar = group.PageControl()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
    QCOMPARE(group.ActiveTab(), 2);
    group.SetActiveTab(1);
    group.SetActiveTab(7); // out of range: ignored
    group.UpdatePage();
    group.UpdateObject();
    QCOMPARE(g_events, (QStringList{"fmA.UpdateObject", "fmC.UpdatePage", "fmC.UpdateObject", "fmB.UpdatePage",
                                    "fmB.UpdatePage", "fmB.UpdateObject"}));
}

void TestPages::hiddenGroupSwitchesSilently()
{
    TfmTabbedPage group;
    group.AddPage(new TLogPage(QStringLiteral("fmA")));
    group.AddPage(new TLogPage(QStringLiteral("fmB")));
    group.SetActiveTab(1);
    QVERIFY(g_events.isEmpty());
    group.UpdatePage();
    QCOMPARE(g_events, QStringList{"fmB.UpdatePage"});
}

void TestPages::collection()
{
    auto pages = std::make_unique<TPages>();
    TPages other;
    QPointer<TPage> a = new TLogPage(QStringLiteral("fmA"));
    QPointer<TPage> b = new TLogPage(QStringLiteral("fmB"));
    QPointer<TPage> c = new TLogPage(QStringLiteral("fmC"));
    for (TPage *p : {a.data(), b.data(), c.data()})
        p->SetOwner(pages.get());
    QCOMPARE(pages->Count(), 3);
    QCOMPARE(c->Index(), 2);
    QVERIFY(pages->ValidIndex(2));
    QVERIFY(!pages->ValidIndex(3));
    QVERIFY(!pages->ValidIndex(-1));

    b->SetOwner(&other); // moves
    QCOMPARE(pages->Count(), 2);
    QCOMPARE(c->Index(), 1);
    QCOMPARE(other.Items(0), b.data());

    delete a; // leaves its collection
    QCOMPARE(pages->Count(), 1);
    QCOMPARE(pages->Items(0), c.data());

    pages.reset(); // destroys the pages it still holds
    QVERIFY(c.isNull());
    QVERIFY(!b.isNull());
    b->SetOwner(nullptr);
    QCOMPARE(other.Count(), 0);
    QCOMPARE(b->Index(), -1);
    delete b;
}

void TestPages::pageByClass()
{
    TPages pages;
    auto *first = new TLogPage(QStringLiteral("fmFirst"));
    auto *derived = new TDerivedPage(QStringLiteral("fmDerived"));
    auto *second = new TLogPage(QStringLiteral("fmSecond"));
    for (TPage *p : {static_cast<TPage *>(derived), static_cast<TPage *>(first), static_cast<TPage *>(second)})
        p->SetOwner(&pages);

    QCOMPARE(pages.PageByClass<TOtherPage>(), nullptr);
    QCOMPARE(pages.PageByClass<TLogPage>(), derived); // a descendant counts, first in list order
    QCOMPARE(pages.PageByClass<TDerivedPage>(), derived);
    QCOMPARE(pages.PageByClass(TLogPage::staticMetaObject), derived);
    QCOMPARE(pages.PageByClass(TOtherPage::staticMetaObject), nullptr);
    delete derived;
    QCOMPARE(pages.PageByClass<TLogPage>(), first);
}

// The body runs once on its own thread with the thread as argument; a
// synchronised call runs on the GUI thread; an exception ends the body and
// is kept for the page.
void TestPages::notifyThread()
{
    QThread *bodyThread = nullptr;
    TNotifyThread *argument = nullptr;
    QThread *syncThread = nullptr;
    int runs = 0;
    {
        TNotifyThread thread([&](TNotifyThread *self) {
            ++runs;
            argument = self;
            bodyThread = QThread::currentThread();
            self->Synchronize([&] { syncThread = QThread::currentThread(); });
        });
        QVERIFY(!thread.isRunning()); // created idle
        thread.start();
        QTRY_VERIFY(thread.isFinished());
        QCOMPARE(argument, &thread);
        QVERIFY(bodyThread != QThread::currentThread());
        QCOMPARE(syncThread, QThread::currentThread());
        QVERIFY(thread.FatalError().isEmpty());
    }
    QCOMPARE(runs, 1);

    TNotifyThread failing([](TNotifyThread *) { throw EDriverError(QStringLiteral("Порт занят")); });
    failing.start();
    QTRY_VERIFY(failing.isFinished());
    QCOMPARE(failing.FatalError(), QStringLiteral("Порт занят"));

    // A page destroyed while its body waits for the GUI thread: the
    // destructor keeps serving the hand-over instead of deadlocking.
    std::atomic<bool> stop{false};
    std::atomic<bool> handingOver{false};
    int served = 0;
    {
        TNotifyThread busy([&](TNotifyThread *self) {
            while (!stop) {
                handingOver = true;
                self->Synchronize([&] { ++served; });
            }
        });
        busy.start();
        QTRY_VERIFY(handingOver);
        stop = true;
    } // destroyed here, possibly while the body is inside Synchronize
    QVERIFY(served >= 1);
}

QTEST_MAIN(TestPages)
#include "tst_pages.moc"
