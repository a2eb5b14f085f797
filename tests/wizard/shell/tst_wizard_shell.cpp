// The wizard's main window and navigation with small test pages: start-up,
// Next and Back along the predecessor chain, Home, errors from pages, the
// buttons' states, the driver settings button, closing; the page
// collection; the controller's record reset; the caption and Z7 marker.

#include "RecordingDriver.h"
#include "WizardTestSupport.h"
#include "common/ControlParams.h"
#include "common/FormControls.h"
#include "common/VersionInfo.h"
#include "driver/TarvoComponent.h"
#include "wizard/shell/untWizardDriver.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace FormControls;

namespace {

QStringList g_events; // page handler calls, "fmName.Handler"

// A page with one input; each handler is logged and runs the test's action.
class TTestPage : public TParamPage
{
    Q_OBJECT
public:
    TTestPage(const char *name, const QString &caption)
    {
        setObjectName(QLatin1String(name));
        setWindowTitle(caption);
        auto *grid = new QGridLayout(this);
        edtValue = NewEdit(this, "edtValue");
        AddRow(grid, 0, "lblValue", QStringLiteral("Значение:"), edtValue);
        btnAction = NewButton(this, "btnAction", QStringLiteral("Проверить связь c ККТ"));
        grid->addWidget(btnAction, 1, 1);
        grid->setRowStretch(2, 1);
        connect(btnAction, &QPushButton::clicked, this,
                [this] { g_events << objectName() + QStringLiteral(".btnAction"); });
    }
    std::function<void()> OnNext, OnPrev, OnHome, OnShow;

    void Next() override { Run(".Next", OnNext); }
    void Prev() override { Run(".Prev", OnPrev); }
    void Home() override { Run(".Home", OnHome); }
    void FormShow() override { Run(".FormShow", OnShow); }
    void CloseEvent() override { g_events << objectName() + QStringLiteral(".CloseEvent"); }

    QLineEdit *edtValue;
    QPushButton *btnAction;

private:
    void Run(const char *handler, const std::function<void()> &action)
    {
        g_events << objectName() + QLatin1String(handler);
        if (action)
            action();
    }
};

#define TEST_PAGE(Class, Name, Caption)                                                                                \
    class Class : public TTestPage                                                                                     \
    {                                                                                                                  \
        Q_OBJECT                                                                                                       \
    public:                                                                                                            \
        Class() : TTestPage(Name, QStringLiteral(Caption)) {}                                                          \
    };

TEST_PAGE(TStartPage, "fmStart", "Подключите устройство")
TEST_PAGE(TWorkTypePage, "fmWorkType", "Выберите тип работы")
TEST_PAGE(TPageB, "fmB", "Введите заводской номер")
TEST_PAGE(TPageC, "fmC", "Настройки ОФД")

// A page designed larger than the window.
class TBigPage : public TTestPage
{
    Q_OBJECT
public:
    TBigPage() : TTestPage("fmBig", QStringLiteral("Большая страница")) { resize(1000, 700); }
};

class TDerivedC : public TPageC
{
    Q_OBJECT
};

} // namespace

class TestWizardShell : public QObject, private TWizardTestBase
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startUp();
    void nextAndBackFollowPredecessors();
    void errorFromNextKeepsPage_data();
    void errorFromNextKeepsPage();
    void enterPressesFocusedButtonElseNext_data();
    void enterPressesFocusedButtonElseNext();
    void disabledButtonsIgnoreController();
    void pageKeepingNextPageClassStays();
    void pageOpensWithItsFirstFieldFocused();
    void homeFromAnyPage();
    void workTypePageLookup();
    void showHandlerErrorAfterSwitch();
    void settingsButtonOpensDriverDialog();
    void closeAndDestroy();
    void captionAndZ7Marker_data();
    void captionAndZ7Marker();
    void pageCollection();
    void clearRegParams();

private:
    TRecordingDriver &Recorder() const { return *static_cast<TRecordingDriver *>(Driver().Component()); }
};

void TestWizardShell::init()
{
    g_events.clear();
    TarvoComponent::SetFactoryOverride([]() -> ITarvo51 * { return new TRecordingDriver; });
    TWizardPageList list;
    list.Pages = {PageFactory<TStartPage>(), PageFactory<TWorkTypePage>(), PageFactory<TPageB>(), PageFactory<TPageC>(),
                  PageFactory<TBigPage>()};
    list.WorkTypePage = &TWorkTypePage::staticMetaObject;
    OpenWizard(list);
}

void TestWizardShell::cleanup()
{
    CloseWizard();
    TarvoComponent::SetFactoryOverride({});
}

// The start page is shown with its caption, Back is off, Next leads to the
// work-type page, and the window is large enough for the largest page.
void TestWizardShell::startUp()
{
    QCOMPARE(FWindow->PageIndex(), 0);
    QCOMPARE(Controller().CurrentPage, Page<TStartPage>());
    QCOMPARE(Controller().NextPageClass, &TWorkTypePage::staticMetaObject);
    QCOMPARE(Header(), QStringLiteral("Подключите устройство"));
    QCOMPARE(g_events, QStringList{QStringLiteral("fmStart.FormShow")});
    QVERIFY(!Button("btnPrev")->isEnabled());
    QVERIFY(Button("btnNext")->isEnabled() && Button("btnHome")->isEnabled() && Button("btnMenu")->isEnabled());
    for (int i = 0; i < FWindow->Pages().GetCount(); ++i)
        QCOMPARE(FWindow->Pages().GetItem(i)->isVisible(), i == 0);
    QCOMPARE(FWindow->windowTitle(), TfmMain::MainCaption(Controller().Z7Mode));

    const QWidget *site = FWindow->findChild<QWidget *>(QStringLiteral("pnlSite"));
    QVERIFY2(site->width() >= 1000 && site->height() >= 700,
             qPrintable(QStringLiteral("%1x%2").arg(site->width()).arg(site->height())));
    QCOMPARE(Shown()->geometry(), site->rect());
    QVERIFY(!DriverExists()); // the shell itself does not touch the driver

    // Back and Next stay centred in the window as it is resized.
    const QWidget *buttons = FWindow->findChild<QWidget *>(QStringLiteral("pnlButtons"));
    for (int width : {FWindow->width(), FWindow->width() + 301}) {
        FWindow->resize(width, FWindow->height());
        QTRY_COMPARE(FWindow->width(), width);
        const int left = buttons->mapTo(FWindow, QPoint(0, 0)).x();
        QVERIFY2(qAbs(left - (FWindow->width() - buttons->width()) / 2) <= 1, qPrintable(QString::number(left)));
    }
}

// Each Next records where it came from; Back walks that chain backwards
// without changing it. Enter in a field presses Next.
void TestWizardShell::nextAndBackFollowPredecessors()
{
    Page<TWorkTypePage>()->OnNext = [] { Controller().SetNextPage<TPageC>(); };
    Page<TPageC>()->OnNext = [] { Controller().SetNextPage<TPageB>(); };

    ClickNext();
    QCOMPARE(Shown(), Page<TWorkTypePage>());
    QCOMPARE(Header(), QStringLiteral("Выберите тип работы"));
    QVERIFY(Button("btnPrev")->isEnabled());
    QTest::keyClick(Page<TWorkTypePage>()->edtValue, Qt::Key_Return);
    QCOMPARE(Shown(), Page<TPageC>()); // B is skipped: C named C
    ClickNext();
    QCOMPARE(Shown(), Page<TPageB>());
    QCOMPARE(Controller().CurrentPage, Page<TPageB>());
    QCOMPARE(Page<TPageB>()->PrevPage, Page<TPageC>());
    QCOMPARE(Page<TPageC>()->PrevPage, Page<TWorkTypePage>());
    QCOMPARE(Page<TWorkTypePage>()->PrevPage, Page<TStartPage>());

    g_events.clear();
    ClickBack();
    QCOMPARE(Shown(), Page<TPageC>());
    ClickBack();
    QCOMPARE(Shown(), Page<TWorkTypePage>());
    ClickBack();
    QCOMPARE(Shown(), Page<TStartPage>());
    QCOMPARE(Controller().CurrentPage, Page<TStartPage>());
    QVERIFY(!Button("btnPrev")->isEnabled());
    QCOMPARE(g_events, (QStringList{QStringLiteral("fmB.Prev"), QStringLiteral("fmC.FormShow"),
                                    QStringLiteral("fmC.Prev"), QStringLiteral("fmWorkType.FormShow"),
                                    QStringLiteral("fmWorkType.Prev"), QStringLiteral("fmStart.FormShow")}));
    QCOMPARE(Page<TPageB>()->PrevPage, Page<TPageC>()); // Back changed no predecessor
    QCOMPARE(Page<TPageC>()->PrevPage, Page<TWorkTypePage>());
    QVERIFY(!Page<TPageB>()->isVisible());
}

// An error raised by Next keeps the page and what the user typed; its
// message is shown, except for the silent abort.
void TestWizardShell::errorFromNextKeepsPage_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("validation") << 0 << QStringList{QStringLiteral("Введите значение \"ИНН\"!")};
    QTest::newRow("driver") << 1 << QStringList{QStringLiteral("Ошибка 2, Ошибка 2")};
    QTest::newRow("silent abort") << 2 << QStringList{};
}

void TestWizardShell::errorFromNextKeepsPage()
{
    QFETCH(int, kind);
    TWorkTypePage *page = Page<TWorkTypePage>();
    page->OnNext = [kind] {
        Controller().SetNextPage<TPageB>();
        if (kind == 0)
            throw EDriverError(QStringLiteral("Введите значение \"ИНН\"!"));
        if (kind == 1) {
            static_cast<TRecordingDriver *>(Driver().Component())->setResult(TarvoMember::GetECRStatus, 2);
            Check(Driver().GetECRStatus());
        }
        throw EAbort();
    };
    ClickNext();
    QTest::keyClicks(page->edtValue, QStringLiteral("7701234567"));
    g_events.clear();

    ClickNext();
    QTEST(FMessages, "messages");
    QCOMPARE(Shown(), page);
    QCOMPARE(Controller().CurrentPage, page);
    QVERIFY(page->isVisible());
    QCOMPARE(Header(), QStringLiteral("Выберите тип работы"));
    QCOMPARE(page->edtValue->text(), QStringLiteral("7701234567"));
    QCOMPARE(g_events, QStringList{QStringLiteral("fmWorkType.Next")});
    QVERIFY(Page<TPageB>()->PrevPage.isNull());
    QVERIFY(Button("btnNext")->isEnabled());
}

// Enter on a focused button presses that button (Back, Home, a page's own
// button); anywhere else it presses Next, the keypad's Enter too.
void TestWizardShell::enterPressesFocusedButtonElseNext_data()
{
    QTest::addColumn<QString>("focused");
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QString>("shown");
    const QString next = QStringLiteral("fmWorkType.Next");
    QTest::newRow("field") << "edtValue" << int(Qt::Key_Return) << QStringList{next, "fmB.FormShow"} << "fmB";
    QTest::newRow("field, keypad Enter") << "edtValue" << int(Qt::Key_Enter) << QStringList{next, "fmB.FormShow"}
                                         << "fmB";
    QTest::newRow("Next") << "btnNext" << int(Qt::Key_Return) << QStringList{next, "fmB.FormShow"} << "fmB";
    QTest::newRow("Back") << "btnPrev" << int(Qt::Key_Return) << QStringList{"fmWorkType.Prev", "fmStart.FormShow"}
                          << "fmStart";
    QTest::newRow("Home") << "btnHome" << int(Qt::Key_Enter) << QStringList{"fmWorkType.Home", "fmStart.FormShow"}
                          << "fmStart";
    QTest::newRow("page's button") << "btnAction" << int(Qt::Key_Return) << QStringList{"fmWorkType.btnAction"}
                                   << "fmWorkType";
}

void TestWizardShell::enterPressesFocusedButtonElseNext()
{
    QFETCH(QString, focused);
    QFETCH(int, key);
    Page<TWorkTypePage>()->OnNext = [] { Controller().SetNextPage<TPageB>(); };
    ClickNext();
    QCOMPARE(Shown(), Page<TWorkTypePage>());
    QWidget *target = Shown()->findChild<QWidget *>(focused);
    if (!target)
        target = FWindow->findChild<QWidget *>(focused);
    target->setFocus();
    QCOMPARE(FWindow->focusWidget(), target);
    g_events.clear();
    QTest::keyClick(target, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    QTEST(g_events, "events");
    QTEST(Shown()->objectName(), "shown");
}

// The controller's Next and Prev do nothing while their buttons are off;
// a show handler that turns Back off keeps it off.
void TestWizardShell::disabledButtonsIgnoreController()
{
    Page<TWorkTypePage>()->OnShow = [] {
        Controller().EnableNext(false);
        Controller().EnablePrev(false);
    };
    Controller().Next();
    QCOMPARE(Shown(), Page<TWorkTypePage>());
    QVERIFY(!Button("btnNext")->isEnabled());
    QVERIFY(!Button("btnPrev")->isEnabled());

    g_events.clear();
    Controller().Next();
    Controller().Prev();
    QCOMPARE(Shown(), Page<TWorkTypePage>());
    QVERIFY(g_events.isEmpty());

    Controller().EnableNext(true);
    Page<TWorkTypePage>()->OnNext = [] { Controller().SetNextPage<TPageB>(); };
    Controller().Next();
    QCOMPARE(Shown(), Page<TPageB>());
}

// A page opens with the focus on its first field, from the start page on;
// a control its show handler chose keeps the focus; a push button is a
// command, never given the focus as a field (Enter would press it instead
// of Next): a page without fields gives the focus to Next.
void TestWizardShell::pageOpensWithItsFirstFieldFocused()
{
    QCOMPARE(FWindow->focusWidget(), Page<TStartPage>()->edtValue);
    Page<TWorkTypePage>()->OnNext = [] { Controller().SetNextPage<TPageB>(); };
    Page<TPageB>()->OnShow = [] { Page<TPageB>()->btnAction->setFocus(); };
    Page<TPageB>()->OnNext = [] { Controller().SetNextPage<TPageC>(); };
    Page<TPageC>()->OnShow = [] { Page<TPageC>()->edtValue->setEnabled(false); };

    ClickNext();
    QCOMPARE(Shown(), Page<TWorkTypePage>());
    QCOMPARE(FWindow->focusWidget(), Page<TWorkTypePage>()->edtValue);
    ClickNext();
    QCOMPARE(Shown(), Page<TPageB>());
    QCOMPARE(FWindow->focusWidget(), Page<TPageB>()->btnAction);
    ClickNext();
    QCOMPARE(Shown(), Page<TPageC>());
    QCOMPARE(FWindow->focusWidget(), Button("btnNext")); // no field: Enter goes on
    ClickBack();
    QCOMPARE(FWindow->focusWidget(), Page<TPageB>()->btnAction);
    ClickBack();
    QCOMPARE(FWindow->focusWidget(), Page<TWorkTypePage>()->edtValue);
}

// A page that leaves NextPageClass naming its own class stays on screen
// with its input, its show handler does not run again, and Back still
// returns to the page before it.
void TestWizardShell::pageKeepingNextPageClassStays()
{
    ClickNext();
    TWorkTypePage *page = Page<TWorkTypePage>();
    QTest::keyClicks(page->edtValue, QStringLiteral("0001234567"));
    g_events.clear();
    ClickNext();
    ClickNext();
    QCOMPARE(Shown(), page);
    QCOMPARE(page->edtValue->text(), QStringLiteral("0001234567"));
    QCOMPARE(g_events, (QStringList{QStringLiteral("fmWorkType.Next"), QStringLiteral("fmWorkType.Next")}));
    QCOMPARE(page->PrevPage, Page<TStartPage>());
    ClickBack();
    QCOMPARE(Shown(), Page<TStartPage>());
}

// Home calls the page's Home, shows the start page and points Next at the
// work-type page again; a failing Home handler is reported and Home still
// happens.
void TestWizardShell::homeFromAnyPage()
{
    Page<TWorkTypePage>()->OnNext = [] { Controller().SetNextPage<TPageC>(); };
    Page<TPageC>()->OnHome = [] { throw EDriverError(QStringLiteral("Поиск не остановлен")); };
    ClickNext();
    ClickNext();
    QCOMPARE(Controller().NextPageClass, &TPageC::staticMetaObject);
    g_events.clear();

    QTest::mouseClick(Button("btnHome"), Qt::LeftButton);
    QCOMPARE(g_events, (QStringList{QStringLiteral("fmC.Home"), QStringLiteral("fmStart.FormShow")}));
    QCOMPARE(FMessages, QStringList{QStringLiteral("Поиск не остановлен")});
    QCOMPARE(Shown(), Page<TStartPage>());
    QCOMPARE(Controller().CurrentPage, Page<TStartPage>());
    QCOMPARE(Controller().NextPageClass, &TWorkTypePage::staticMetaObject);
    QVERIFY(!Button("btnPrev")->isEnabled());
    QVERIFY(!Page<TPageC>()->isVisible());

    ClickNext();
    QCOMPARE(Shown(), Page<TWorkTypePage>());
}

// The work-type page is the page list's, while a page of it exists; a
// list that names it without creating it, and no window, give none. Naming
// it as the next page then raises the message that says so.
void TestWizardShell::workTypePageLookup()
{
    QCOMPARE(Controller().WorkTypePageClass(), &TWorkTypePage::staticMetaObject);
    Controller().NextPageClass = nullptr;
    Controller().SetNextPageWorkType();
    QCOMPARE(Controller().NextPageClass, &TWorkTypePage::staticMetaObject);

    CloseWizard();
    QCOMPARE(Controller().WorkTypePageClass(), nullptr);
    TWizardPageList list;
    list.Pages = {PageFactory<TStartPage>(), PageFactory<TPageB>()};
    list.WorkTypePage = &TWorkTypePage::staticMetaObject;
    OpenWizard(list);
    QCOMPARE(Controller().WorkTypePageClass(), nullptr);
    Controller().NextPageClass = &TPageB::staticMetaObject;
    try {
        Controller().SetNextPageWorkType();
        QFAIL("a missing work-type page must be reported");
    } catch (const EDriverError &e) {
        QCOMPARE(e.message(),
                 QStringLiteral("Связь с ККТ настроена, но выбор типа работы в этой версии мастера ещё недоступен"));
    }
    QCOMPARE(Controller().NextPageClass, &TPageB::staticMetaObject);
}

// A show handler's error is reported after the switch: the new page is
// current, visible and captioned, the old one hidden.
void TestWizardShell::showHandlerErrorAfterSwitch()
{
    Page<TWorkTypePage>()->OnShow = [] { throw EDriverError(QStringLiteral("Нет связи с устройством")); };
    ClickNext();
    QCOMPARE(FMessages, QStringList{QStringLiteral("Нет связи с устройством")});
    QCOMPARE(Shown(), Page<TWorkTypePage>());
    QCOMPARE(Controller().CurrentPage, Page<TWorkTypePage>());
    QVERIFY(Page<TWorkTypePage>()->isVisible());
    QVERIFY(!Page<TStartPage>()->isVisible());
    QCOMPARE(Header(), QStringLiteral("Выберите тип работы"));
}

void TestWizardShell::settingsButtonOpensDriverDialog()
{
    QTest::mouseClick(Button("btnMenu"), Qt::LeftButton);
    QCOMPARE(Recorder().calls(), (QStringList{QStringLiteral("Disconnect()"), QStringLiteral("ShowProperties()")}));

    Controller().EnableSettings(false);
    QVERIFY(!Button("btnMenu")->isEnabled());
}

// Closing tells every page; destroying the window destroys the pages and
// frees the driver.
void TestWizardShell::closeAndDestroy()
{
    Driver();
    QPointer<TParamPage> page = Page<TPageC>();
    g_events.clear();
    FWindow->close();
    QCOMPARE(g_events, (QStringList{QStringLiteral("fmStart.CloseEvent"), QStringLiteral("fmWorkType.CloseEvent"),
                                    QStringLiteral("fmB.CloseEvent"), QStringLiteral("fmC.CloseEvent"),
                                    QStringLiteral("fmBig.CloseEvent")}));
    delete FWindow;
    FWindow = nullptr;
    QVERIFY(page.isNull());
    QVERIFY(!DriverExists());
    QCOMPARE(Controller().MainWindow(), nullptr);
    QCOMPARE(Controller().CurrentPage, nullptr);
    Controller().Next(); // without a window the controller does nothing
}

void TestWizardShell::captionAndZ7Marker_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("present");
    QTest::newRow("no file") << QByteArray() << false;
    QTest::newRow("empty file") << QByteArray("") << true;
    QTest::newRow("any content") << QByteArray("[Z7]\nMode=0\n") << true;
}

void TestWizardShell::captionAndZ7Marker()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, present);
    QTemporaryDir dir;
    if (!content.isNull()) {
        QFile file(dir.filePath(QStringLiteral("Z7.ini")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QCOMPARE(TfmMain::Z7FileExists(dir.path()), present);
    QCOMPARE(TfmMain::Z7FileExists(dir.path() + QLatin1Char('/')), present);

    const QString caption = TfmMain::MainCaption(present);
    QVERIFY2(caption.startsWith(QStringLiteral("Regwise ") + GetModuleVersion() + QStringLiteral(" (")),
             qPrintable(caption));
    QVERIFY2(caption.endsWith(present ? QStringLiteral("-bit) [Z7]") : QStringLiteral("-bit)")), qPrintable(caption));
}

// Pages are found by class (the first of that class or derived from it) and
// by tag; a page destroyed leaves its collection; the collection destroys
// what it holds.
void TestWizardShell::pageCollection()
{
    QPointer<TParamPage> derived = new TDerivedC;
    QPointer<TParamPage> plainC = new TPageC;
    QPointer<TParamPage> b = new TPageB;
    {
        TParamPages pages;
        QCOMPARE(pages.GetCount(), 0);
        for (TParamPage *p : {derived.data(), plainC.data(), b.data()})
            p->SetOwner(&pages);
        SetControlTag(b, 7);
        QCOMPARE(pages.PageByClass<TPageC>(), derived.data());
        QCOMPARE(pages.PageByClass<TDerivedC>(), derived.data());
        QCOMPARE(pages.PageByClass<TWorkTypePage>(), nullptr);
        QCOMPARE(pages.PageIndexByTag(7), 2);
        QCOMPARE(pages.PageIndexByTag(8), -1);

        delete derived;
        QCOMPARE(pages.GetCount(), 2);
        QCOMPARE(pages.PageByClass<TPageC>(), plainC.data());
        QCOMPARE(b->GetIndex(), 1);

        TParamPages other;
        b->SetOwner(&other);
        QCOMPARE(pages.GetCount(), 1);
        QCOMPARE(other.GetItem(0), b.data());
        b->SetOwner(nullptr);
        QCOMPARE(other.GetCount(), 0);
        QCOMPARE(b->GetIndex(), -1);
    }
    QVERIFY(plainC.isNull()); // destroyed with its collection
    QVERIFY(!b.isNull());     // had left it
    delete b;
}

// A new run clears the user's and the OFD's data and the choices, and keeps
// the rest of the record.
void TestWizardShell::clearRegParams()
{
    TRegParams &p = Controller().RegParams;
    const TRegParams saved = p;
    for (QString *text : {&p.INN, &p.RNM, &p.User, &p.Cashier, &p.Address, &p.AutomatNumber, &p.TaxOfficeURL,
                          &p.SenderEmail, &p.PayPlace, &p.OFDName, &p.OFDUrl, &p.OFDINN, &p.OFDServer, &p.CashierINN,
                          &p.Z7FactoryCode, &p.FNSerial, &p.ServerKM})
        *text = QStringLiteral("x");
    p.TaxSystem = p.Agent = p.WorkMode = p.WorkModeEx = 1;
    p.ReasonCode = 2;
    p.FFD = 4;
    p.OFDPort = 7777;
    p.PortKM = 2345;
    p.FirstTime = true;
    p.DocType = 2;

    Controller().ClearRegParams();

    for (const QString *text :
         {&p.INN, &p.RNM, &p.User, &p.Cashier, &p.Address, &p.AutomatNumber, &p.TaxOfficeURL, &p.SenderEmail,
          &p.PayPlace, &p.OFDName, &p.OFDUrl, &p.OFDINN, &p.OFDServer, &p.CashierINN})
        QCOMPARE(*text, QString());
    for (int code : {int(p.TaxSystem), int(p.Agent), int(p.WorkMode), int(p.WorkModeEx), p.ReasonCode, p.FFD})
        QCOMPARE(code, 255);
    QCOMPARE(p.OFDPort, 0);
    // Kept:
    QCOMPARE(p.Z7FactoryCode, QStringLiteral("x"));
    QCOMPARE(p.FNSerial, QStringLiteral("x"));
    QCOMPARE(p.ServerKM, QStringLiteral("x"));
    QCOMPARE(p.PortKM, 2345);
    QVERIFY(p.FirstTime);
    QCOMPARE(p.DocType, 2);
    p = saved;
}

QTEST_MAIN(TestWizardShell)
#include "tst_wizard_shell.moc"
