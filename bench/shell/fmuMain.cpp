/*
 * The main window of the test bench. A list of page groups on the left selects one TfmTabbedPage
 * in a stacked area. Each group's pages are built from the catalogue, and all of them are
 * registered in FPages. Below sits a result panel that PagesChanged fills at each command's start
 * and end, along with a password field whose events are filtered to digits and checked pastes. The
 * window's placement, the current group and the current tab are restored in the constructor and
 * saved in the destructor. DriverOwnerChanged disables every page except the one whose run holds
 * the driver.
 */
#include "fmuMain.h"

#include "LangUtils.h"
#include "common/ComPort.h"
#include "common/ControlParams.h"
#include "common/ErrorReport.h"
#include "common/Questions.h"
#include "common/VersionInfo.h"
#include "common/WindowPlacement.h"
#include "common/untUtil.h"
#include "driver/untDriver.h"
#include "driver/untDriverOwner.h"
#include "fmuAbout.h"
#include "fmuTabbedPage.h"
#include "untControls.h"

#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QSplitter>
#include <QStackedLayout>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QSysInfo>
#include <QVBoxLayout>

namespace {

// The window's designed client size.
const QSize DesignedSize(745, 510);
// What a window's title bar and borders may take beyond its client size.
const QSize FrameAllowance(16, 40);
// A list row is at least this tall. A larger font gives its own height plus 4.
const int ListItemHeight = 22;
const int ListMinWidth = 100;
// The password field's own length limit.
const int PasswordMaxLength = 100;
// Pasted text longer than this is refused before any conversion.
const int MaxPastedLength = 1024;

const char *const ValPageIndex = "PageIndex";
const char *const ValTabIndex = "TabIndex";
const char *const ValWidth = "MPWidth";
const char *const ValHeight = "MPHeigth";
const char *const ValTop = "MPTop";
const char *const ValLeft = "MPLeft";

// The group list draws its entries at a fixed height.
class TListItemDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(qMax(ListItemHeight, option.fontMetrics.height() + 4));
        return size;
    }
};

// Reads an integer kept as text, with spaces trimmed: " 3 " gives 3. A missing key or text like
// "abc" returns false and leaves *value unchanged, so the caller's default stays.
bool readInt(const QSettings &settings, const char *name, int *value)
{
    if (!settings.contains(QLatin1String(name)))
        return false;
    bool ok = false;
    const int v = settings.value(QLatin1String(name)).toString().trimmed().toInt(&ok);
    if (ok)
        *value = v;
    return ok;
}

// True when at least one character is printable. Empty text and key texts of control characters
// give false.
bool isPrintableText(const QString &text)
{
    for (const QChar c : text)
        if (c.isPrint())
            return true;
    return false;
}

// Empty text counts as digits, so callers test for emptiness themselves.
bool isDigits(const QString &text)
{
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

// The order matters. Controls and menus must exist before translation. The page registry and
// notifications must exist before pages are created. The list's width is fitted before placement
// is loaded. The caption and password come last, once the saved field values are in place.
TfmMain::TfmMain(const TPageCatalogue &catalogue, QWidget *parent) : TBaseMainWindow(parent), FCatalogue(catalogue)
{
    setObjectName(QStringLiteral("fmMain"));
    setWindowTitle(QStringLiteral("Тест драйвера"));
    CreateControls();
    CreateMenus();
    // Binds the text domain, activates the user's language, translates.
    ApplyUserLanguage(this);

    FPages = std::make_unique<TPages>();
    connect(PageNotifier(), &TPageNotifier::OnChange, this, &TfmMain::PagesChanged);
    connect(&TDriverOwner::Instance(), &TDriverOwner::Changed, this, &TfmMain::DriverOwnerChanged);
    CreatePages();
    FitListWidth();
    InitializePages();
    LoadParams();

    edtPassword->installEventFilter(this);
    Guarded([&] { UpdateCaption(); });
    UpdateLanguage();
    ReadPassword();
}

TfmMain::~TfmMain()
{
    // The filter and connections are removed first, so no event or notification reaches a
    // half-destroyed window.
    edtPassword->removeEventFilter(this);
    disconnect(PageNotifier(), nullptr, this, nullptr);
    disconnect(&TDriverOwner::Instance(), nullptr, this, nullptr);
    try {
        // Saving comes before the pages go, because GetTabIndex reads the current group. An
        // exception here must not leave the destructor.
        SaveParams();
    } catch (...) {
        // Nothing can be reported while the window goes away.
    }
    // FPage is cleared before the registry frees the pages it points to. The driver is freed only
    // after every page is gone.
    FPage = nullptr;
    FPages.reset();
    FreeDriver();
}

void TfmMain::CreateControls()
{
    auto *client = NewControl<QWidget>(this, "pnlClient");
    setCentralWidget(client);
    auto *layout = new QVBoxLayout(client);
    layout->setContentsMargins(4, 4, 4, 4);

    Splitter = NewControl<QSplitter>(client, "Splitter");
    // Neither side can be dragged to zero width.
    Splitter->setChildrenCollapsible(false);
    ListBox = NewControl<QListWidget>(Splitter, "ListBox");
    ListBox->setItemDelegate(new TListItemDelegate(ListBox));
    ListBox->setMinimumWidth(ListMinWidth);
    ListBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListBox->setTextElideMode(Qt::ElideRight);
    pnlSite = NewControl<QWidget>(Splitter, "pnlSite");
    FSiteLayout = new QStackedLayout(pnlSite);
    FSiteLayout->setContentsMargins(0, 0, 0, 0);
    Splitter->addWidget(ListBox);
    Splitter->addWidget(pnlSite);
    // Extra width on resize goes to the page area, and the list keeps its width.
    Splitter->setStretchFactor(0, 0);
    Splitter->setStretchFactor(1, 1);
    layout->addWidget(Splitter, 1);
    connect(ListBox, &QListWidget::currentRowChanged, this, &TfmMain::ListBoxRowChanged);

    pnlInfo = NewControl<QWidget>(client, "pnlInfo");
    auto *grid = new QGridLayout(pnlInfo);
    grid->setContentsMargins(0, 4, 0, 0);
    edtResult = NewEdit(pnlInfo, "edtResult", QString(), true);
    edtInput = NewEdit(pnlInfo, "edtInput", QString(), true);
    edtOutput = NewEdit(pnlInfo, "edtOutput", QString(), true);
    edtTime = NewEdit(pnlInfo, "edtTime", QString(), true);
    edtOperator = NewEdit(pnlInfo, "edtOperator", QString(), true);
    // The password field is the only editable field on the panel; the others are read-only.
    edtPassword = NewEdit(pnlInfo, "edtPassword");
    edtPassword->setMaxLength(PasswordMaxLength);
    // Drops are refused, and the context menu is replaced by ShowPasswordMenu, so text can only
    // enter by typing or through the checked paste.
    edtPassword->setAcceptDrops(false);
    edtPassword->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(edtPassword, &QLineEdit::textEdited, this, &TfmMain::edtPasswordEdited);
    connect(edtPassword, &QWidget::customContextMenuRequested, this, &TfmMain::ShowPasswordMenu);
    btnProperties = NewButton(pnlInfo, "btnProperties", QStringLiteral("Настройка свойств"));
    btnClose = NewButton(pnlInfo, "btnClose", QStringLiteral("Закрыть"));
    connect(btnProperties, &QPushButton::clicked, this, &TfmMain::btnPropertiesClick);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);

    // The three long fields span 7 columns, which covers columns 1 to 7, the field and button
    // columns of row 3.
    const int wide = 7; // the three long fields span the rest of the row
    AddRow(grid, 0, "lblResult", QStringLiteral("Результат:"), edtResult, 0, wide);
    AddRow(grid, 1, "lblInput", QStringLiteral("Передано:"), edtInput, 0, wide);
    AddRow(grid, 2, "lblOutput", QStringLiteral("Принято:"), edtOutput, 0, wide);
    AddRow(grid, 3, "lblTime", QStringLiteral("Время:"), edtTime, 0);
    AddRow(grid, 3, "lblOperator", QStringLiteral("Оператор:"), edtOperator, 2);
    AddRow(grid, 3, "lblPassword", QStringLiteral("Пароль:"), edtPassword, 4);
    grid->addWidget(btnProperties, 3, 6);
    grid->addWidget(btnClose, 3, 7);
    // Only the field columns of row 3 stretch, so the two buttons in columns 6 and 7 keep their
    // natural width.
    for (int column : {1, 3, 5})
        grid->setColumnStretch(column, 1);
    layout->addWidget(pnlInfo);
}

void TfmMain::CreateMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu"));

    QMenu *miFile = bar->addMenu(QStringLiteral("Файл"));
    miFile->setObjectName(QStringLiteral("miFile"));
    miShowProperties = miFile->addAction(QStringLiteral("Свойства драйвера..."));
    miShowProperties->setObjectName(QStringLiteral("miShowProperties"));
    miFile->addSeparator();
    miExit = miFile->addAction(QStringLiteral("В&ыход"));
    miExit->setObjectName(QStringLiteral("miExit"));

    QMenu *miLanguage = bar->addMenu(QStringLiteral("Язык"));
    miLanguage->setObjectName(QStringLiteral("miLanguage"));
    auto *languages = new QActionGroup(this);
    miRussian = miLanguage->addAction(QStringLiteral("Русский"));
    miRussian->setObjectName(QStringLiteral("miRussian"));
    miEnglish = miLanguage->addAction(QStringLiteral("English"));
    miEnglish->setObjectName(QStringLiteral("miEnglish"));
    for (QAction *a : {miRussian, miEnglish}) {
        a->setCheckable(true);
        languages->addAction(a);
    }
    // The check mark is corrected by UpdateLanguage in the constructor once the language is known.
    miRussian->setChecked(true);

    QMenu *miHelp = bar->addMenu(QStringLiteral("Справка"));
    miHelp->setObjectName(QStringLiteral("miHelp"));
    miAbout = miHelp->addAction(QStringLiteral("О программе..."));
    miAbout->setObjectName(QStringLiteral("miAbout"));

    connect(miShowProperties, &QAction::triggered, this, &TfmMain::miShowPropertiesClick);
    connect(miExit, &QAction::triggered, this, &QWidget::close);
    connect(miRussian, &QAction::triggered, this, [this] { SelectLanguage("RU"); });
    connect(miEnglish, &QAction::triggered, this, [this] { SelectLanguage("EN"); });
    connect(miAbout, &QAction::triggered, this, &TfmMain::miAboutClick);
}

void TfmMain::CreatePages()
{
    // Each catalogue group gets its tabbed page and list row, even with no pages; its empty text
    // then shows the group's name. Group index and list row stay equal, which Group and
    // ListBoxRowChanged rely on.
    for (int i = 0; i < FCatalogue.size(); ++i) {
        const TPageGroup &entry = FCatalogue.at(i);
        auto *group = static_cast<TfmTabbedPage *>(CreatePage<TfmTabbedPage>(this));
        group->setObjectName(QStringLiteral("fmTabbedPage%1").arg(i + 1));
        group->SetOwner(FPages.get());
        FSiteLayout->addWidget(group);
        const QString name = entry.ShownCaption();
        group->SetEmptyText(name);
        group->setAccessibleName(name);
        // The row number is padded to two digits: group 3 gets the prefix "  03. ".
        ListBox->addItem(QStringLiteral("  %1. %2").arg(i + 1, 2, 10, QLatin1Char('0')).arg(name));
        FGroups << group;
        for (const TPageEntry &pageEntry : entry.Pages) {
            // A page whose factory or registration fails is left out, and the rest of the group is
            // still built.
            Guarded([&] {
                TPage *page = pageEntry.Create(this);
                page->SetOwner(FPages.get());
                group->AddPage(page);
            });
        }
    }
}

void TfmMain::FitListWidth()
{
    // The list may grow to 200 pixels, or to its longest entry when that is
    // wider (the font decides), so no group name is ever cut.
    const int entries = ListBox->sizeHintForColumn(0) + 2 * ListBox->frameWidth() + 8;
    // For example, a content width of 170 with a 1-pixel frame gives 180. The maximum becomes the
    // larger of MaxListWidth and 180, and the width is kept between 100 and that maximum.
    FListMaxWidth = qMax(MaxListWidth, entries);
    const int width = qBound(ListMinWidth, entries, FListMaxWidth);
    // The page area gets the rest of the designed width.
    Splitter->setSizes({width, DesignedSize.width() - width});
    UpdateListWidth();
}

void TfmMain::InitializePages()
{
    // One failing page must not keep the others (or the program) from starting.
    for (int i = 0; i < FPages->Count(); ++i) {
        TPage *page = FPages->Items(i);
        Guarded([&] { page->Initialize(); });
    }
}

// Out of range, including the -1 of an empty selection, this returns null.
TfmTabbedPage *TfmMain::Group(int index) const { return FGroups.value(index); }

void TfmMain::LoadParams()
{
    // Only plain combo boxes (not subclasses) with items start at their first item.
    // LoadControlParams can then overwrite those it has saved values for.
    for (QComboBox *box : findChildren<QComboBox *>())
        if (box->metaObject() == &QComboBox::staticMetaObject && box->count() > 0)
            box->setCurrentIndex(0);

    int pageIndex = 0;
    int tabIndex = 0;
    QSize size = FirstSize();
    std::optional<QPoint> position;
    TParamsKey key;
    if (key.OpenedForReading()) {
        LoadControlParams(objectName(), this, key);
        readInt(key, ValPageIndex, &pageIndex);
        readInt(key, ValTabIndex, &tabIndex);
        int width = 0, height = 0, top = 0, left = 0;
        // A saved size is used only when both sides read and both are positive; otherwise
        // FirstSize stands.
        if (readInt(key, ValWidth, &width) && readInt(key, ValHeight, &height) && width > 0 && height > 0)
            size = QSize(width, height);
        // A position needs both coordinates; otherwise position stays empty.
        if (readInt(key, ValTop, &top) && readInt(key, ValLeft, &left))
            position = QPoint(left, top);
    }
    PlaceWindow(size, position);

    // A saved group that no longer exists falls back to the first.
    if (pageIndex < 0 || pageIndex >= FGroups.size())
        pageIndex = 0;
    if (FGroups.isEmpty())
        return;
    {
        // With signals blocked, ListBoxRowChanged does not show the group before its tab is
        // chosen.
        const QSignalBlocker blocker(ListBox);
        ListBox->setCurrentRow(pageIndex);
    }
    // The tab is chosen while the group is still hidden, so the page shown
    // first gets exactly one UpdatePage, from ShowPage.
    Group(pageIndex)->SetActiveTab(tabIndex);
    ShowPage(Group(pageIndex));
}

QSize TfmMain::FirstSize()
{
    // The page area at the designed size: the window laid out at that size.
    resize(DesignedSize);
    // The layouts are activated so that pnlSite's size below is the one it has at the designed
    // size.
    layout()->activate();
    centralWidget()->layout()->activate();
    FitListWidth();
    // Grown by what the largest page lacks there, so every page shows whole
    // (as far as the screen allows: room is left for a title bar and borders).
    QSize largest;
    for (const TfmTabbedPage *group : FGroups)
        largest = largest.expandedTo(group->sizeHint());
    // For example, if the largest group's hint is 800x480 and pnlSite is 600x420, the window grows
    // by 200x60 to 945x570. A negative part adds nothing.
    QSize size = DesignedSize + (largest - pnlSite->size()).expandedTo(QSize(0, 0));
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() - FrameAllowance);
    return size;
}

void TfmMain::PlaceWindow(const QSize &size, const std::optional<QPoint> &position)
{
    // The saved placement is fitted to today's screens; a position off every
    // screen (a monitor gone) centres the window.
    setGeometry(FitWindowToScreens(size, position));
}

void TfmMain::SaveParams()
{
    TParamsKey key;
    if (!key.isWritable())
        return;
    SaveControlParams(objectName(), this, key);
    // While maximized or full screen, the normal geometry is saved, so the next start opens at a
    // normal size.
    const QRect r = isMaximized() || isFullScreen() ? normalGeometry() : geometry();
    key.setValue(QLatin1String(ValPageIndex), ListBox->currentRow());
    key.setValue(QLatin1String(ValTabIndex), GetTabIndex());
    key.setValue(QLatin1String(ValWidth), r.width());
    key.setValue(QLatin1String(ValHeight), r.height());
    key.setValue(QLatin1String(ValTop), r.top());
    key.setValue(QLatin1String(ValLeft), r.left());
    key.sync();
}

void TfmMain::ShowPage(TPage *page)
{
    // Choosing the shown page again does nothing, so UpdatePage is not run twice.
    if (page == FPage)
        return;
    // The page being left gets UpdateObject before the switch. A failure there does not stop the
    // switch.
    if (TPage *old = FPage)
        Guarded([&] { old->UpdateObject(); });
    FPage = page;
    if (page) {
        FSiteLayout->setCurrentWidget(page);
        Guarded([&] { page->UpdatePage(); });
    }
    // The list's cap depends on the new page's minimum width.
    UpdateListWidth();
}

void TfmMain::UpdateListWidth()
{
    const int pageMinWidth = FPage ? FPage->minimumWidth() : 0;
    // For example, a window 745 wide with a page needing 600 caps the list at 745-600-20=125. The
    // cap is never less than the list's own minimum of 100.
    const int width = qMin(FListMaxWidth, this->width() - pageMinWidth - 20);
    ListBox->setMaximumWidth(qMax(ListBox->minimumWidth(), width));
}

void TfmMain::resizeEvent(QResizeEvent *event)
{
    TBaseMainWindow::resizeEvent(event);
    UpdateListWidth();
}

int TfmMain::GetTabIndex() const
{
    auto *group = qobject_cast<TfmTabbedPage *>(FPage);
    // A negative ActiveTab is saved as 0.
    return group ? qMax(0, group->ActiveTab()) : 0;
}

void TfmMain::SetTab(int index)
{
    if (auto *group = qobject_cast<TfmTabbedPage *>(FPage))
        group->SetActiveTab(index);
}

void TfmMain::ListBoxRowChanged(int row)
{
    // A null group (no row) leaves the current page shown.
    if (TfmTabbedPage *group = Group(row))
        ShowPage(group);
}

void TfmMain::PagesChanged(QObject *sender, TChangeType changeType)
{
    try {
        if (changeType == ctStart) {
            // A command starts: the timer starts and the panel is cleared. The other change types
            // end a command and fill the panel.
            FTickCount.start();
            for (QLineEdit *edit : {edtInput, edtOutput, edtResult, edtTime, edtOperator})
                edit->clear();
            // Show the cleared panel at once; user input waits for the command.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            return;
        }
        // If no command start was seen, the time shows 0.
        const qint64 elapsed = FTickCount.isValid() ? FTickCount.elapsed() : 0;
        TDriver &driver = Driver();
        edtInput->setText(driver.ECRInput());
        edtOutput->setText(driver.ECROutput());
        auto *page = qobject_cast<TPage *>(sender);
        // A page's own result is preferred to the driver's last result.
        const TCommandResult result = page ? page->CommandResult() : driver.Result();
        edtResult->setText(QStringLiteral("(%1) %2").arg(result.Code).arg(result.Description));
        edtTime->setText(QString::number(elapsed) + QLatin1Char(' ') + _("мс"));
        edtOperator->setText(QString::number(driver.OperatorNumber()));
        UpdateCaption();
    } catch (...) {
        // The result panel never interrupts a command.
    }
}

void TfmMain::DriverOwnerChanged(QObject *owner)
{
    // Only the page whose run holds the driver (and the groups around it)
    // stays usable; a page's own disabled controls keep their state.
    auto *ownerWidget = qobject_cast<QWidget *>(owner);
    for (int i = 0; i < FPages->Count(); ++i) {
        TPage *page = FPages->Items(i);
        // With no owner, everything is enabled again. When a page inside a group holds the driver,
        // that page and its group (its ancestor) stay enabled, and every other registered page is
        // disabled.
        page->setEnabled(!owner || page == owner || page->isAncestorOf(ownerWidget));
    }
    // Driver properties cannot be changed while a run holds the driver.
    btnProperties->setEnabled(!owner);
    miShowProperties->setEnabled(!owner);
}

QString TfmMain::GetDefCaption() const
{
    // On a 64-bit build the caption ends with " (64-bit)".
    return _("Тест драйвера") + QLatin1Char(' ') + _("кассовой техники") + QLatin1Char(' ') + GetModuleVersion() +
           QStringLiteral(" (%1-bit)").arg(QSysInfo::WordSize);
}

void TfmMain::UpdateCaption()
{
    QString caption = GetDefCaption();
    // Before the first use of the driver the caption names no connection:
    // the window must not create the driver just to title itself.
    if (DriverExists()) {
        TDriver &d = Driver();
        // Types 0, 1, 2 and 6 add a port or address suffix to the caption; any other type adds
        // nothing.
        switch (d.ConnectionType()) {
        case 0:
            caption +=
                QStringLiteral(" [Serial: COM%1 Baudrate %2]").arg(d.ComNumber()).arg(IntToBaudRate(d.BaudRate()));
            break;
        case 1:
        case 2:
            caption += QStringLiteral(" [DCOM:%1 COM%2 Baudrate %3]")
                           .arg(d.ComputerName())
                           .arg(d.ComNumber())
                           .arg(IntToBaudRate(d.BaudRate()));
            break;
        case 6:
            caption += QStringLiteral(" [TCP: %1: %2]").arg(d.IPAddress()).arg(d.TCPPort());
            break;
        default:
            break;
        }
    }
    setWindowTitle(caption);
}

void TfmMain::ReadPassword()
{
    Guarded([&] {
        TDriver &driver = Driver();
        // The password typed in the last run (restored into the field with
        // the other saved values) goes to the driver first, so it is the one
        // in use again.
        bool ok = false;
        // Text that is not an integer, such as an empty field, leaves the driver's password as it
        // is. The field then shows the driver's value either way.
        const int restored = edtPassword->text().toInt(&ok, 10);
        if (ok)
            driver.setPassword(restored);
        edtPassword->setText(QString::number(driver.Password()));
        UpdateCaption();
    });
}

void TfmMain::UpdateLanguage()
{
    // This reflects the kept language of this run, not the file, so after SelectLanguage the mark
    // can differ from what UpdateLanguage would set.
    if (GetLanguage() == QLatin1String("EN"))
        miEnglish->setChecked(true);
    else
        miRussian->setChecked(true);
}

void TfmMain::ShowRestartMessage()
{
    ShowInformation(this, _("Внимание"), _("Для измения языка необходимо перезапустить приложение"));
}

void TfmMain::SelectLanguage(const char *lang)
{
    Guarded([&] {
        // Only the file changes; the running window keeps its language. If writing fails, Guarded
        // reports it and no restart message is shown.
        SetLanguage(QLatin1String(lang));
        (QLatin1String(lang) == QLatin1String("EN") ? miEnglish : miRussian)->setChecked(true);
        ShowRestartMessage();
    });
}

void TfmMain::btnPropertiesClick()
{
    Guarded([&] {
        // Unlike the menu item, the button also refreshes the password field and the shown page
        // after the properties dialog.
        TDriver &driver = Driver();
        driver.ShowProperties();
        edtPassword->setText(QString::number(driver.Password()));
        UpdateCaption();
        if (FPage)
            FPage->UpdatePage();
    });
}

void TfmMain::miShowPropertiesClick()
{
    Guarded([&] {
        Driver().ShowProperties();
        UpdateCaption();
    });
}

void TfmMain::miAboutClick()
{
    Guarded([&] { TfmAbout::ShowAbout(this); });
}

void TfmMain::CheckPasswordText(const QString &text)
{
    if (text.length() > MaxPastedLength)
        throw EDriverError(_("Некорректное значение в поле \"Password\""));
    // The conversion is done only as a check; its result is dropped. Whatever it raises stops the
    // paste, because PastePassword inserts only after this returns.
    StrToInt(text);
}

void TfmMain::edtPasswordEdited(const QString &text)
{
    // textEdited fires only for the user's edits, so the setText calls elsewhere do not send the
    // password to the driver again.
    Guarded([&] { Driver().setPassword(StrToInt(text)); });
}

void TfmMain::PastePassword(QClipboard::Mode mode)
{
    Guarded([&] {
        const QString text = QGuiApplication::clipboard()->text(mode);
        CheckPasswordText(text);
        // The text is inserted at the cursor, replacing any selection. The field's limit of 100
        // characters still applies.
        edtPassword->insert(text);
    });
}

void TfmMain::ShowPasswordMenu(const QPoint &pos)
{
    // The menu is deleted when this returns, after exec has closed it.
    std::unique_ptr<QMenu> menu(edtPassword->createStandardContextMenu());
    for (QAction *action : menu->actions()) {
        if (action->objectName() != QLatin1String("edit-paste"))
            continue;
        // Qt's standard paste action is cut off from the field and routed through the checked
        // paste.
        disconnect(action, &QAction::triggered, edtPassword, nullptr);
        connect(action, &QAction::triggered, this, [this] { PastePassword(QClipboard::Clipboard); });
    }
    menu->exec(edtPassword->mapToGlobal(pos));
}

bool TfmMain::FilterPasswordEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->matches(QKeySequence::Paste)) {
            PastePassword(QClipboard::Clipboard);
            // Returning true consumes the event, so the field's own paste never runs.
            return true;
        }
        // Of the characters typed only digits get through; editing and
        // navigation keys (Backspace, Tab, arrows, Delete...) carry no
        // printable text and pass.
        return isPrintableText(key->text()) && !isDigits(key->text());
    }
    case QEvent::InputMethod: {
        const QString commit = static_cast<QInputMethodEvent *>(event)->commitString();
        // A committed string of any non-digit is blocked. An empty commit, which only edits the
        // preedit text, passes.
        return !commit.isEmpty() && !isDigits(commit);
    }
    case QEvent::MouseButtonRelease:
        // The middle button pastes the X11 selection: check it like any paste.
        if (static_cast<QMouseEvent *>(event)->button() == Qt::MiddleButton) {
            if (QGuiApplication::clipboard()->supportsSelection())
                PastePassword(QClipboard::Selection);
            // The release is always consumed, so the field's own selection paste never runs, even
            // where there is no selection to paste.
            return true;
        }
        return false;
    case QEvent::FocusOut: {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Leaving the field within the window shows the driver's password
        // again; the window losing activation (a message box) does not.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            Guarded([&] { edtPassword->setText(QString::number(Driver().Password())); });
        return false;
    }
    default:
        return false;
    }
}

bool TfmMain::eventFilter(QObject *watched, QEvent *event)
{
    // Only the password field is filtered; everything else goes to the base class.
    if (watched == edtPassword && FilterPasswordEvent(event))
        return true;
    return TBaseMainWindow::eventFilter(watched, event);
}
