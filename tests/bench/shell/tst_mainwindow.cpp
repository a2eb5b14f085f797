// The main window against the recording driver: start-up, saved settings,
// the result panel, the password field, the caption and the language.

#include "PageTestSupport.h"

#include "RecordingDriver.h"
#include "bench/shell/LangUtils.h"
#include "bench/shell/fmuMain.h"
#include "bench/shell/fmuTabbedPage.h"
#include "bench/shell/untControls.h"
#include "common/ControlParams.h"
#include "common/ErrorReport.h"
#include "driver/TarvoComponent.h"
#include "driver/untDriver.h"
#include "driver/untDriverOwner.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QtTest>

namespace {

QStringList g_events; // Initialize / UpdatePage calls of the test pages

// A small page: one field for the table number, a check box, a combo box
// and a command button that reads a table.
class TTestPage : public TPage
{
    Q_OBJECT
public:
    explicit TTestPage(QWidget *parent = nullptr) : TPage(parent)
    {
        setObjectName(QStringLiteral("fmTestPage"));
        setWindowTitle(QStringLiteral("Запросы"));
        auto *grid = new QGridLayout(this);
        edtValue = NewEdit(this, "edtValue", QStringLiteral("1"));
        AddRow(grid, 0, "lblValue", QStringLiteral("Таблица:"), edtValue);
        chkFlag = NewCheckBox(this, "chkFlag", QStringLiteral("Флаг"));
        grid->addWidget(chkFlag, 1, 0, 1, 2);
        cbChoice = NewControl<QComboBox>(this, "cbChoice");
        cbChoice->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        grid->addWidget(cbChoice, 2, 0, 1, 2);
        lblOut = NewLabel(this, "lblOut", QString());
        grid->addWidget(lblOut, 3, 0, 1, 2);
        btnRun = NewButton(this, "btnRun", QStringLiteral("Прочитать"));
        grid->addWidget(btnRun, 4, 0);
        connect(btnRun, &QPushButton::clicked, this, [this] {
            RunCommand([this] {
                Driver().setTableNumber(edtValue->text().toInt());
                Check(Driver().ReadTable());
                lblOut->setText(QStringLiteral("done"));
            });
        });
    }
    void Initialize() override
    {
        g_events << QStringLiteral("%1.Initialize driver=%2").arg(objectName()).arg(DriverExists());
        cbChoice->setCurrentIndex(1); // combo boxes go back to item 0 before the saved values load
    }
    void UpdatePage() override { g_events << objectName() + QStringLiteral(".UpdatePage"); }

    QLineEdit *edtValue;
    QCheckBox *chkFlag;
    QComboBox *cbChoice;
    QLabel *lblOut;
    QPushButton *btnRun;
};

class TSecondPage : public TTestPage
{
    Q_OBJECT
public:
    explicit TSecondPage(QWidget *parent = nullptr) : TTestPage(parent)
    {
        setObjectName(QStringLiteral("fmSecondPage"));
        setWindowTitle(QStringLiteral("Второй"));
    }
};

class TThirdPage : public TTestPage
{
    Q_OBJECT
public:
    explicit TThirdPage(QWidget *parent = nullptr) : TTestPage(parent)
    {
        setObjectName(QStringLiteral("fmThirdPage"));
        setWindowTitle(QStringLiteral("Третий"));
    }
};

// A page larger than the window's designed size.
class TBigPage : public TTestPage
{
    Q_OBJECT
public:
    explicit TBigPage(QWidget *parent = nullptr) : TTestPage(parent)
    {
        setObjectName(QStringLiteral("fmBigPage"));
        setWindowTitle(QStringLiteral("Большой"));
        auto *filler = NewControl<QWidget>(this, "pnlFiller");
        filler->setMinimumSize(900, 300);
        static_cast<QGridLayout *>(layout())->addWidget(filler, 5, 0, 1, 2);
    }
};

// Four groups: two pages, one page, none, and one with a fixed name.
const TPageCatalogue &testCatalogue()
{
    static const TPageCatalogue catalogue = {
        {"Состояние", "device", true, {{"Запросы", CreatePage<TTestPage>}, {"Второй", CreatePage<TSecondPage>}}},
        {"ФН сервис", "fn", true, {{"Третий", CreatePage<TThirdPage>}}},
        {"Прочее", "misc", true, {}},
        {"Orbenta", "misc", false, {}},
    };
    return catalogue;
}

QString settingsFile() { return QSettings(QStringLiteral("QV"), QStringLiteral("Tests")).fileName(); }

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void firstStart();
    void firstSizeShowsLargestPage();
    void emptyGroupSaysPagesAreComing_data();
    void emptyGroupSaysPagesAreComing();
    void savedPageAndTab_data();
    void savedPageAndTab();
    void damagedSettingsFile();
    void settingsSurviveRestart();
    void savedPlacementFitsTheScreen();
    void driverCreationFailure();
    void resultLine_data();
    void resultLine();
    void keptResultShown();
    void otherPagesOffWhileARunHoldsTheDriver();
    void caption_data();
    void caption();
    void propertiesButton();
    void passwordTyping();
    void passwordPaste_data();
    void passwordPaste();
    void passwordShowsDriverValueOnLeave();
    void languageSetting_data();
    void languageSetting();
    void languageSwitch();
    void formTranslation_data();
    void formTranslation();

private:
    std::unique_ptr<TfmMain> newWindow();
    template <class W> W *find(const char *name) const { return FWindow->findChild<W *>(QLatin1String(name)); }
    TTestPage *testPage() const { return FWindow->findChild<TTestPage *>(QStringLiteral("fmTestPage")); }
    void writeSetting(const QString &name, const QVariant &value);

    std::unique_ptr<TfmMain> FWindow;
    TRecordingDriver *FDriver = nullptr; // valid while the window lives
    int FCreated = 0;
    bool FFailCreation = false;
    QStringList FReports;
    TErrorReports FReportHook{&FReports}; // every test's error reports
};

void TestMainWindow::initTestCase()
{
    TarvoComponent::SetFactoryOverride([this]() -> ITarvo51 * {
        if (FFailCreation)
            return nullptr;
        ++FCreated;
        FDriver = new TRecordingDriver;
        FDriver->preset(TarvoMember::Password, 30);
        FDriver->preset(TarvoMember::ConnectionType, 0);
        FDriver->preset(TarvoMember::ComNumber, 3);
        FDriver->preset(TarvoMember::BaudRate, 6);
        FDriver->setOutput(TarvoMember::ReadTable, TarvoMember::ECRInput, QStringLiteral("1E 1F"));
        FDriver->setOutput(TarvoMember::ReadTable, TarvoMember::ECROutput, QStringLiteral("1E 00 02"));
        FDriver->setOutput(TarvoMember::ReadTable, TarvoMember::OperatorNumber, 29);
        return FDriver;
    });
}

void TestMainWindow::init()
{
    QSettings(QStringLiteral("QV"), QStringLiteral("Tests")).clear();
    QSettings(QStringLiteral("QV"), QStringLiteral("Tests")).sync();
    QFile::remove(settingsFile());
    g_events.clear();
    FReports.clear();
    FCreated = 0;
    FFailCreation = false;
}

void TestMainWindow::cleanup()
{
    FWindow.reset();
    FDriver = nullptr;
    if (GetLanguage() != QLatin1String("RU")) {
        SetLanguage(QStringLiteral("RU"));
        ResetKeptLanguage();
        ActivateLanguage();
    }
}

std::unique_ptr<TfmMain> TestMainWindow::newWindow() { return std::make_unique<TfmMain>(testCatalogue()); }

void TestMainWindow::writeSetting(const QString &name, const QVariant &value)
{
    TParamsKey key;
    key.setValue(name, value);
    key.sync();
}

// No saved settings: first group, first tab, designed size, centred; pages
// are initialised before the driver exists; the driver is created to read
// the password, once.
void TestMainWindow::firstStart()
{
    FWindow = newWindow();
    QCOMPARE(find<QListWidget>("ListBox")->currentRow(), 0);
    QCOMPARE(FWindow->ShownPage(), FWindow->Group(0));
    QCOMPARE(FWindow->GetTabIndex(), 0);
    QCOMPARE(FWindow->size(), QSize(745, 510));
    const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    QVERIFY((FWindow->geometry().center() - screenCentre).manhattanLength() <= 2);

    QCOMPARE(g_events, (QStringList{"fmTestPage.Initialize driver=0", "fmSecondPage.Initialize driver=0",
                                    "fmThirdPage.Initialize driver=0", "fmTestPage.UpdatePage"}));
    QCOMPARE(FCreated, 1);
    QCOMPARE(find<QLineEdit>("edtPassword")->text(), QStringLiteral("30"));
    QCOMPARE(testPage()->cbChoice->currentIndex(), 0);
    QVERIFY(FReports.isEmpty());

    // The group list and the tabs carry their captions.
    auto *list = find<QListWidget>("ListBox");
    QCOMPARE(list->count(), 4);
    QCOMPARE(list->item(0)->text(), QStringLiteral("  01. Состояние"));
    QCOMPARE(list->item(3)->text(), QStringLiteral("  04. Orbenta"));
    QCOMPARE(FWindow->Group(0)->PageControl()->tabText(1), QStringLiteral("Второй"));
    QCOMPARE(find<QLabel>("lblPassword")->buddy(), find<QLineEdit>("edtPassword"));
    // An empty group shows its name.
    QCOMPARE(FWindow->Group(2)->findChild<QLabel *>(QStringLiteral("lblEmpty"))->text(), QStringLiteral("Прочее"));
}

// With a page larger than the designed window, the first size grows until
// that page shows whole (no scrolling), within the screen.
void TestMainWindow::firstSizeShowsLargestPage()
{
    static const TPageCatalogue catalogue = {
        {"Состояние", "device", true, {{"Запросы", CreatePage<TTestPage>}}},
        {"ФН сервис", "fn", true, {{"Третий", CreatePage<TThirdPage>}, {"Большой", CreatePage<TBigPage>}}},
    };
    FWindow = std::make_unique<TfmMain>(catalogue);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY2(FWindow->width() > 745 && FWindow->height() > 510,
             qPrintable(QStringLiteral("%1 x %2").arg(FWindow->width()).arg(FWindow->height())));
    QVERIFY(FWindow->width() <= screen.width() && FWindow->height() <= screen.height());
    FWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(FWindow.get()));

    find<QListWidget>("ListBox")->setCurrentRow(1);
    FWindow->SetTab(1);
    auto *page = FWindow->findChild<TBigPage *>();
    auto *sheet = qobject_cast<QScrollArea *>(page->parentWidget()->parentWidget());
    QVERIFY(sheet);
    QTRY_COMPARE(page->size(), sheet->viewport()->size());
    QVERIFY(!sheet->horizontalScrollBar()->isVisible());
    QVERIFY(!sheet->verticalScrollBar()->isVisible());
}

void TestMainWindow::emptyGroupSaysPagesAreComing_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("note");
    QTest::newRow("Russian") << "RU" << QStringLiteral("Прочее")
                             << QStringLiteral("Страницы этой группы скоро появятся.");
    QTest::newRow("English") << "EN"
                             << "Miscellaneous"
                             << "The pages of this group are coming soon.";
}

// A group without pages shows its name and that its pages are coming, in
// the user's language.
void TestMainWindow::emptyGroupSaysPagesAreComing()
{
    QFETCH(QString, lang);
    QFETCH(QString, name);
    QFETCH(QString, note);
    SetLanguage(lang);
    ResetKeptLanguage();
    FWindow = newWindow();
    TfmTabbedPage *group = FWindow->Group(2);
    auto *lblEmpty = group->findChild<QLabel *>(QStringLiteral("lblEmpty"));
    auto *lblEmptyNote = group->findChild<QLabel *>(QStringLiteral("lblEmptyNote"));
    QCOMPARE(lblEmpty->text(), name);
    QCOMPARE(lblEmptyNote->text(), note);
    QVERIFY(lblEmpty->isEnabled() && lblEmptyNote->isEnabled());
    QVERIFY(lblEmptyNote->isVisibleTo(group));
    // A group with pages shows them instead.
    QVERIFY(!FWindow->Group(0)->findChild<QLabel *>(QStringLiteral("lblEmptyNote"))->isVisibleTo(FWindow->Group(0)));
}

void TestMainWindow::savedPageAndTab_data()
{
    QTest::addColumn<QVariant>("pageIndex");
    QTest::addColumn<QVariant>("tabIndex");
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("updated");
    QTest::newRow("second tab") << QVariant(0) << QVariant(1) << 0 << 1 << "fmSecondPage.UpdatePage";
    QTest::newRow("second group") << QVariant(1) << QVariant(0) << 1 << 0 << "fmThirdPage.UpdatePage";
    QTest::newRow("page index 99") << QVariant(99) << QVariant(1) << 0 << 1 << "fmSecondPage.UpdatePage";
    QTest::newRow("page index -1") << QVariant(-1) << QVariant(0) << 0 << 0 << "fmTestPage.UpdatePage";
    QTest::newRow("page index = group count") << QVariant(4) << QVariant(0) << 0 << 0 << "fmTestPage.UpdatePage";
    QTest::newRow("page index not a number") << QVariant("x") << QVariant(0) << 0 << 0 << "fmTestPage.UpdatePage";
    QTest::newRow("tab beyond the group") << QVariant(0) << QVariant(5) << 0 << 0 << "fmTestPage.UpdatePage";
    QTest::newRow("empty group") << QVariant(2) << QVariant(0) << 2 << 0 << QString();
}

// The saved group and tab come back; an unusable group index selects the
// first group; the page shown first gets one UpdatePage.
void TestMainWindow::savedPageAndTab()
{
    QFETCH(QVariant, pageIndex);
    QFETCH(QVariant, tabIndex);
    QFETCH(int, group);
    QFETCH(int, tab);
    QFETCH(QString, updated);
    writeSetting(QStringLiteral("PageIndex"), pageIndex);
    writeSetting(QStringLiteral("TabIndex"), tabIndex);
    FWindow = newWindow();
    QCOMPARE(find<QListWidget>("ListBox")->currentRow(), group);
    QCOMPARE(FWindow->ShownPage(), FWindow->Group(group));
    QCOMPARE(FWindow->GetTabIndex(), tab);
    QCOMPARE(g_events.filter(QStringLiteral("UpdatePage")), updated.isEmpty() ? QStringList() : QStringList{updated});
}

// A settings file that cannot be parsed: the window starts as designed, and
// a normal exit writes a sound file again.
void TestMainWindow::damagedSettingsFile()
{
    QDir().mkpath(QFileInfo(settingsFile()).path());
    QFile file(settingsFile());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[Kelvar\n\x01\x02\xff garbage\nPageIndex");
    file.close();

    FWindow = newWindow();
    QCOMPARE(FWindow->ShownPage(), FWindow->Group(0));
    QCOMPARE(FWindow->size(), QSize(745, 510));
    QVERIFY(FReports.isEmpty());
    find<QListWidget>("ListBox")->setCurrentRow(1);
    FWindow.reset();

    TParamsKey key;
    QVERIFY(key.OpenedForReading());
    QCOMPARE(key.value(QStringLiteral("PageIndex")).toInt(), 1);
}

// Everything typed or chosen comes back in the next run: group, tab, window
// placement, the pages' input controls and the password (which is handed to
// the new driver object).
void TestMainWindow::settingsSurviveRestart()
{
    FWindow = newWindow();
    find<QListWidget>("ListBox")->setCurrentRow(0);
    FWindow->Group(0)->SetActiveTab(1);
    const QRect placed(30, 40, 700, 480);
    FWindow->setGeometry(placed);
    TTestPage *page = testPage();
    page->edtValue->setText(QStringLiteral("17"));
    page->chkFlag->setChecked(true);
    page->cbChoice->setCurrentIndex(2);
    auto *edtPassword = find<QLineEdit>("edtPassword");
    edtPassword->selectAll();
    QTest::keyClicks(edtPassword, QStringLiteral("55"));
    FWindow.reset();

    g_events.clear();
    FWindow = newWindow();
    QCOMPARE(FWindow->GetTabIndex(), 1);
    QCOMPARE(FWindow->geometry(), placed);
    page = testPage();
    QCOMPARE(page->edtValue->text(), QStringLiteral("17"));
    QVERIFY(page->chkFlag->isChecked());
    QCOMPARE(page->cbChoice->currentIndex(), 2);
    QCOMPARE(find<QLineEdit>("edtPassword")->text(), QStringLiteral("55"));
    QCOMPARE(FDriver->log(), QStringList{"Password=55"});
}

// A saved size and position of any value is fitted to the screen before it
// is applied, so the next exit saves a sound placement again.
void TestMainWindow::savedPlacementFitsTheScreen()
{
    for (const char *name : {"MPWidth", "MPHeigth", "MPTop", "MPLeft"})
        writeSetting(QLatin1String(name), 2147483647);
    FWindow = newWindow();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY2(screen.contains(FWindow->geometry()), qPrintable(QDebug::toString(FWindow->geometry())));
    FWindow.reset();
    TParamsKey key;
    QVERIFY(key.value(QStringLiteral("MPWidth")).toInt() <= screen.width());
    QVERIFY(key.value(QStringLiteral("MPLeft")).toInt() < screen.right());
}

// The driver cannot be created at start-up: the error is reported and the
// window is usable.
void TestMainWindow::driverCreationFailure()
{
    FFailCreation = true;
    FWindow = newWindow();
    QCOMPARE(FReports.size(), 1);
    QVERIFY(FReports.first().startsWith(QStringLiteral("Ошибка создания объекта драйвера: ")));
    QCOMPARE(FWindow->ShownPage(), FWindow->Group(0));
    QVERIFY(!DriverExists());
    QVERIFY(FWindow->windowTitle().startsWith(QStringLiteral("Тест драйвера кассовой техники ")));
}

void TestMainWindow::resultLine_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("pageOutput");
    QTest::newRow("success") << 0 << "(0) Ошибок нет"
                             << "done";
    QTest::newRow("silent abort") << 115 << "(115) Ошибка 115"
                                  << "";
}

// After a command the panel shows the driver's code and text, the exchanged
// bytes, the time and the operator; while it runs the panel is empty. A
// failing command ends silently but its code is shown all the same.
void TestMainWindow::resultLine()
{
    QFETCH(int, code);
    QFETCH(QString, result);
    QFETCH(QString, pageOutput);
    FWindow = newWindow();
    auto *edtResult = find<QLineEdit>("edtResult");
    edtResult->setText(QStringLiteral("old"));
    QString duringCall = QStringLiteral("not called");
    FDriver->setResult(TarvoMember::ReadTable, code);
    FDriver->onCall(TarvoMember::ReadTable, [&](TRecordingDriver &) {
        duringCall = edtResult->text();
        return TRecordingDriver::KeepCode;
    });
    FDriver->clearLog();

    TTestPage *page = testPage();
    page->btnRun->click();
    COMPARE_CALLS(FDriver->log(), (QStringList{"TableNumber=1", "ReadTable()"}));
    QCOMPARE(duringCall, QString());
    QCOMPARE(edtResult->text(), result);
    QCOMPARE(find<QLineEdit>("edtInput")->text(), QStringLiteral("1E 1F"));
    QCOMPARE(find<QLineEdit>("edtOutput")->text(), QStringLiteral("1E 00 02"));
    QCOMPARE(find<QLineEdit>("edtOperator")->text(), QStringLiteral("29"));
    QVERIFY(QRegularExpression(QStringLiteral("^\\d+ мс$")).match(find<QLineEdit>("edtTime")->text()).hasMatch());
    QCOMPARE(page->lblOut->text(), pageOutput);
    QVERIFY(page->btnRun->isEnabled());
    QVERIFY(FReports.isEmpty());
}

// A page that keeps a result (a run that failed before the unlock that ends
// it) has that one shown instead of the driver's; its next command shows the
// driver's again.
void TestMainWindow::keptResultShown()
{
    FWindow = newWindow();
    auto *edtResult = find<QLineEdit>("edtResult");
    TTestPage *page = testPage();
    page->RunCommand([page] {
        Driver().UnlockPort();
        page->KeepResult({69, QStringLiteral("Ошибка 69")});
    });
    QCOMPARE(edtResult->text(), QStringLiteral("(69) Ошибка 69"));
    page->btnRun->click();
    QCOMPARE(edtResult->text(), QStringLiteral("(0) Ошибок нет"));
}

// While a page's run holds the driver every other page is off (a click does
// nothing), and so are the driver's settings; the running page and its
// group stay usable. Once the driver is free all is back, a control a page
// turned off itself still off.
void TestMainWindow::otherPagesOffWhileARunHoldsTheDriver()
{
    FWindow = newWindow();
    auto *running = FWindow->findChild<TSecondPage *>();
    TTestPage *other = testPage();
    auto *third = FWindow->findChild<TThirdPage *>();
    other->chkFlag->setEnabled(false);
    FDriver->clearLog();

    TDriverOwner::Instance().Claim(running);
    QVERIFY(running->isEnabled());
    QVERIFY(FWindow->Group(0)->isEnabled());
    QVERIFY(!other->isEnabled());
    QVERIFY(!third->isEnabled());
    QVERIFY(!find<QPushButton>("btnProperties")->isEnabled());
    QVERIFY(!find<QAction>("miShowProperties")->isEnabled());
    other->btnRun->click();
    third->btnRun->click();
    QVERIFY(FDriver->log().isEmpty());

    TDriverOwner::Instance().Release(running);
    for (QWidget *page : {static_cast<QWidget *>(other), static_cast<QWidget *>(third)})
        QVERIFY(page->isEnabled());
    QVERIFY(find<QPushButton>("btnProperties")->isEnabled());
    QVERIFY(!other->chkFlag->isEnabled());
    other->btnRun->click();
    COMPARE_CALLS(FDriver->log(), (QStringList{"TableNumber=1", "ReadTable()"}));
    QVERIFY(FReports.isEmpty());
}

void TestMainWindow::caption_data()
{
    QTest::addColumn<int>("connectionType");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("serial") << 0 << " [Serial: COM3 Baudrate 115200]";
    QTest::newRow("DCOM 1") << 1 << " [DCOM:srv COM3 Baudrate 115200]";
    QTest::newRow("DCOM 2") << 2 << " [DCOM:srv COM3 Baudrate 115200]";
    QTest::newRow("TCP") << 6 << " [TCP: 192.168.1.5: 7778]";
    QTest::newRow("other") << 3 << "";
}

// The caption names the connection after each command.
void TestMainWindow::caption()
{
    QFETCH(int, connectionType);
    QFETCH(QString, suffix);
    FWindow = newWindow();
    FDriver->preset(TarvoMember::ConnectionType, connectionType);
    FDriver->preset(TarvoMember::ComputerName, QStringLiteral("srv"));
    FDriver->preset(TarvoMember::IPAddress, QStringLiteral("192.168.1.5"));
    FDriver->preset(TarvoMember::TCPPort, 7778);
    testPage()->btnRun->click();
    QCOMPARE(FWindow->windowTitle(), FWindow->GetDefCaption() + suffix);
    QVERIFY(FWindow->GetDefCaption().startsWith(QStringLiteral("Тест драйвера кассовой техники ")));
}

// "Настройка свойств": the driver's dialog, then the password and the shown
// page are refreshed from the driver.
void TestMainWindow::propertiesButton()
{
    FWindow = newWindow();
    FDriver->onCall(TarvoMember::ShowProperties, [](TRecordingDriver &d) {
        d.preset(TarvoMember::Password, 77);
        return TRecordingDriver::KeepCode;
    });
    g_events.clear();
    find<QPushButton>("btnProperties")->click();
    QCOMPARE(FDriver->calls(), QStringList{"ShowProperties()"});
    QCOMPARE(find<QLineEdit>("edtPassword")->text(), QStringLiteral("77"));
    QCOMPARE(g_events, QStringList{"fmTestPage.UpdatePage"});
}

// Only digits can be typed; every change goes to the driver; an empty field
// is reported and the driver keeps its password.
void TestMainWindow::passwordTyping()
{
    FWindow = newWindow();
    QVERIFY(ShowActive(FWindow.get()));
    auto *edtPassword = find<QLineEdit>("edtPassword");
    edtPassword->setFocus();
    edtPassword->selectAll();
    FDriver->clearLog();
    QTest::keyClicks(edtPassword, QStringLiteral("1a2 -3"));
    QCOMPARE(edtPassword->text(), QStringLiteral("123"));
    QCOMPARE(FDriver->log(), (QStringList{"Password=1", "Password=12", "Password=123"}));

    for (int i = 0; i < 3; ++i)
        QTest::keyClick(edtPassword, Qt::Key_Backspace);
    QCOMPARE(edtPassword->text(), QString());
    QCOMPARE(FReports, QStringList{"'' is not a valid integer value"});
    QCOMPARE(Driver().Password(), 1);
}

void TestMainWindow::passwordPaste_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("report");
    QTest::newRow("digits") << "456"
                            << "30456"
                            << "";
    QTest::newRow("not a number") << "12x"
                                  << "30"
                                  << "'12x' is not a valid integer value";
    QTest::newRow("1025 characters") << QString(1025, QLatin1Char('1')) << "30"
                                     << "Некорректное значение в поле \"Password\"";
    QTest::newRow("too large for an integer") << "99999999999"
                                              << "30"
                                              << "'99999999999' is not a valid integer value";
}

// A paste is checked first: on failure nothing is pasted and the error shows.
void TestMainWindow::passwordPaste()
{
    QFETCH(QString, clipboard);
    QFETCH(QString, field);
    QFETCH(QString, report);
    FWindow = newWindow();
    QVERIFY(ShowActive(FWindow.get()));
    auto *edtPassword = find<QLineEdit>("edtPassword");
    edtPassword->setFocus();
    edtPassword->end(false);
    QGuiApplication::clipboard()->setText(clipboard);
    QTest::keyClick(edtPassword, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edtPassword->text(), field);
    QCOMPARE(FReports, report.isEmpty() ? QStringList() : QStringList{report});
    QCOMPARE(Driver().Password(), field.toInt());
}

void TestMainWindow::passwordShowsDriverValueOnLeave()
{
    FWindow = newWindow();
    QVERIFY(ShowActive(FWindow.get()));
    auto *edtPassword = find<QLineEdit>("edtPassword");
    edtPassword->setFocus();
    QTRY_VERIFY(edtPassword->hasFocus());
    FDriver->preset(TarvoMember::Password, 99);
    testPage()->edtValue->setFocus();
    QTRY_COMPARE(edtPassword->text(), QStringLiteral("99"));
}

void TestMainWindow::languageSetting_data()
{
    QTest::addColumn<QByteArray>("file"); // empty: no file
    QTest::addColumn<QString>("language");
    QTest::newRow("no file") << QByteArray() << "RU";
    QTest::newRow("EN") << QByteArray("[Locale]\nLang=EN\n") << "EN";
    QTest::newRow("RU") << QByteArray("[Locale]\nLang=RU\n") << "RU";
    QTest::newRow("lower case") << QByteArray("[Locale]\nLang=en\n") << "RU";
    QTest::newRow("other language") << QByteArray("[Locale]\nLang=DE\n") << "RU";
    QTest::newRow("other section") << QByteArray("[General]\nLang=EN\n") << "RU";
    QTest::newRow("damaged file") << QByteArray("[Locale\n\x01\xff\nLang") << "RU";
}

// The language file is read once; anything but "RU" or "EN" means Russian.
void TestMainWindow::languageSetting()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, language);
    const QString path = GetLanguageParamsFileName();
    QVERIFY(QFileInfo(path).dir().exists()); // the folders are created
    QFile::remove(path);
    if (!file.isEmpty()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // QSettings caches a file by name, size and time: a comment of a new
        // length tells apart files written within one tick.
        static int written = 0;
        f.write("; " + QByteArray(++written, '-') + '\n' + file);
    }
    ResetKeptLanguage();
    QCOMPARE(GetLanguage(), language);
    QFile::remove(path);
    QCOMPARE(GetLanguage(), language); // kept for the life of the process
    ResetKeptLanguage();
    QCOMPARE(GetLanguage(), QStringLiteral("RU"));
}

// Choosing English writes the setting and asks for a restart; the running
// window keeps its texts; the next window (a new process reads the setting
// again) is in English.
void TestMainWindow::languageSwitch()
{
    FWindow = newWindow();
    {
        TQuestionAnswerer answerer;
        find<QAction>("miEnglish")->trigger();
        QCOMPARE(answerer.Asked.size(), 1);
        QCOMPARE(answerer.Asked.at(0).Kind, TQuestionKind::Information);
        QCOMPARE(answerer.Asked.at(0).Title, QStringLiteral("Внимание"));
        QCOMPARE(answerer.Asked.at(0).Text, QStringLiteral("Для измения языка необходимо перезапустить приложение"));
    }
    QSettings ini(GetLanguageParamsFileName(), QSettings::IniFormat);
    QCOMPARE(ini.value(QStringLiteral("Locale/Lang")).toString(), QStringLiteral("EN"));
    QVERIFY(find<QAction>("miEnglish")->isChecked());
    QCOMPARE(find<QPushButton>("btnClose")->text(), QStringLiteral("Закрыть"));
    QCOMPARE(GetLanguage(), QStringLiteral("RU"));
    FWindow.reset();

    ResetKeptLanguage();
    FWindow = newWindow();
    QVERIFY(find<QAction>("miEnglish")->isChecked());
    QCOMPARE(find<QPushButton>("btnClose")->text(), QStringLiteral("Close"));
    QCOMPARE(find<QLabel>("lblResult")->text(), QStringLiteral("Result:"));
    QCOMPARE(find<QListWidget>("ListBox")->item(0)->text(), QStringLiteral("  01. Status"));
    QCOMPARE(find<QListWidget>("ListBox")->item(3)->text(), QStringLiteral("  04. Orbenta"));
    QCOMPARE(find<QAction>("miExit")->text(), QStringLiteral("E&xit"));
    QCOMPARE(find<QMenu>("miFile")->title(), QStringLiteral("File"));
    QVERIFY(FWindow->windowTitle().startsWith(QStringLiteral("Driver test for cash registers ")));
    testPage()->btnRun->click();
    QVERIFY(find<QLineEdit>("edtTime")->text().endsWith(QStringLiteral(" ms")));
}

namespace {
// A form with a translatable text in every kind of place.
class TTextsPage : public TPage
{
public:
    explicit TTextsPage(QWidget *parent = nullptr) : TPage(parent)
    {
        setWindowTitle(QStringLiteral("Сервис"));
        auto *grid = new QGridLayout(this);
        auto *edit = NewEdit(this, "edtText", QStringLiteral("Время:"));
        edit->setPlaceholderText(QStringLiteral("Пароль:"));
        AddRow(grid, 0, "lblText", QStringLiteral("Результат:"), edit);
        auto *button = NewButton(this, "btnText", QStringLiteral("Закрыть"));
        button->setToolTip(QStringLiteral("Настройка свойств"));
        grid->addWidget(button, 1, 0);
        grid->addWidget(NewCheckBox(this, "chkText", QStringLiteral("Русский")), 1, 1);
        grid->addWidget(NewGroupBox(this, "gbText", QStringLiteral("Оператор:")), 2, 0);
        auto *combo = NewControl<QComboBox>(this, "cbText");
        combo->addItems({QStringLiteral("Передано:"), QStringLiteral("Принято:")});
        grid->addWidget(combo, 2, 1);
        auto *tabs = NewControl<QTabWidget>(this, "tsText");
        tabs->addTab(new QWidget, QStringLiteral("Отчеты"));
        grid->addWidget(tabs, 3, 0, 1, 2);
        auto *list = NewControl<QListWidget>(this, "lbText");
        list->addItem(QStringLiteral("Прочее"));
        grid->addWidget(list, 4, 0, 1, 2);
        auto *menu = new QMenu(QStringLiteral("Файл"), this);
        menu->setObjectName(QStringLiteral("mnText"));
        menu->addAction(QStringLiteral("В&ыход"))->setObjectName(QStringLiteral("miText"));
    }
};
} // namespace

void TestMainWindow::formTranslation_data()
{
    QTest::addColumn<QString>("lang");
    QTest::newRow("Russian: as designed") << "RU";
    QTest::newRow("English: translated") << "EN";
}

// Creating a page applies the user's language to every visible text of it;
// user data (an edit's text) is never translated.
void TestMainWindow::formTranslation()
{
    QFETCH(QString, lang);
    SetLanguage(lang);
    ResetKeptLanguage();
    const bool en = lang == QLatin1String("EN");
    std::unique_ptr<TPage> page(CreatePage<TTextsPage>(nullptr));
    auto pick = [en](const char *ru, const char *english) { return QString::fromUtf8(en ? english : ru); };
    QCOMPARE(page->windowTitle(), pick("Сервис", "Service"));
    QCOMPARE(page->findChild<QLabel *>(QStringLiteral("lblText"))->text(), pick("Результат:", "Result:"));
    auto *edit = page->findChild<QLineEdit *>(QStringLiteral("edtText"));
    QCOMPARE(edit->text(), QStringLiteral("Время:"));
    QCOMPARE(edit->placeholderText(), pick("Пароль:", "Password:"));
    auto *button = page->findChild<QPushButton *>(QStringLiteral("btnText"));
    QCOMPARE(button->text(), pick("Закрыть", "Close"));
    QCOMPARE(button->toolTip(), pick("Настройка свойств", "Properties"));
    QCOMPARE(page->findChild<QCheckBox *>(QStringLiteral("chkText"))->text(), pick("Русский", "Russian"));
    QCOMPARE(page->findChild<QGroupBox *>(QStringLiteral("gbText"))->title(), pick("Оператор:", "Operator:"));
    QCOMPARE(page->findChild<QComboBox *>(QStringLiteral("cbText"))->itemText(1), pick("Принято:", "Received:"));
    QCOMPARE(page->findChild<QTabWidget *>(QStringLiteral("tsText"))->tabText(0), pick("Отчеты", "Reports"));
    QCOMPARE(page->findChild<QListWidget *>(QStringLiteral("lbText"))->item(0)->text(),
             pick("Прочее", "Miscellaneous"));
    QCOMPARE(page->findChild<QMenu *>(QStringLiteral("mnText"))->title(), pick("Файл", "File"));
    QCOMPARE(page->findChild<QAction *>(QStringLiteral("miText"))->text(), pick("В&ыход", "E&xit"));
}

// Settings, the language file and the device memory go to a throw-away home;
// the screen is a laptop's.
int main(int argc, char *argv[]) { return RunInThrowAwayHome<TestMainWindow>(argc, argv, TTestScreen::Laptop); }

#include "tst_mainwindow.moc"
