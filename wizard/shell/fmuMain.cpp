#include "fmuMain.h"

#include "common/ErrorReport.h"
#include "common/FormControls.h"
#include "common/VersionInfo.h"
#include "untController.h"
#include "untWizardDriver.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

using namespace FormControls;

namespace {

// The size a page was designed for: its explicit size, else what its layout
// asks for.
QSize DesignedSize(const QWidget *page)
{
    QSize size = page->sizeHint().expandedTo(page->minimumSizeHint());
    if (page->testAttribute(Qt::WA_Resized))
        size = size.expandedTo(page->size());
    return size.expandedTo(page->minimumSize());
}

// The page's first field in the tab order: enabled, shown, taking the focus
// by Tab. Push buttons are commands, not fields: one with the focus would
// take Enter from Next.
QWidget *FirstField(QWidget *page)
{
    for (QWidget *w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
        if (!page->isAncestorOf(w) || qobject_cast<QPushButton *>(w))
            continue;
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(page))
            return w;
    }
    return nullptr;
}

// Simple drawn icons for the two picture buttons, used where the desktop
// theme has none.
enum class TIconKind { Home, Settings };

QIcon DrawnIcon(TIconKind kind, const QColor &color)
{
    constexpr int Side = 48;
    QPixmap pixmap(Side, Side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (kind == TIconKind::Home) {
        QPainterPath house;
        house.moveTo(6, 25);
        house.lineTo(24, 8);
        house.lineTo(42, 25);
        house.moveTo(12, 20);
        house.lineTo(12, 42);
        house.lineTo(36, 42);
        house.lineTo(36, 20);
        house.moveTo(20, 42);
        house.lineTo(20, 30);
        house.lineTo(28, 30);
        house.lineTo(28, 42);
        painter.drawPath(house);
    } else {
        painter.translate(Side / 2, Side / 2);
        painter.setBrush(color);
        for (int tooth = 0; tooth < 8; ++tooth) {
            painter.drawRect(QRectF(-3, -20, 6, 8));
            painter.rotate(45);
        }
        painter.drawEllipse(QPointF(0, 0), 13, 13);
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.drawEllipse(QPointF(0, 0), 5, 5);
    }
    return QIcon(pixmap);
}

// An icon button whose hint is also its accessible name.
QPushButton *NewIconButton(QWidget *parent, const char *name, const QIcon &icon, const QString &hint)
{
    QPushButton *button = NewButton(parent, name, QString());
    button->setIcon(icon);
    button->setIconSize(QSize(24, 24));
    button->setToolTip(hint);
    button->setAccessibleName(hint);
    return button;
}

} // namespace

TfmMain::TfmMain(const TWizardPageList &List, QWidget *parent)
    : QWidget(parent), FPages(std::make_unique<TParamPages>()), FWorkTypePage(List.WorkTypePage)
{
    setObjectName(QStringLiteral("fmMain"));
    Controller().SetMainWindow(this);
    Controller().Z7Mode = Z7FileExists(GetModulePath());
    setWindowTitle(MainCaption(Controller().Z7Mode));
    CreateControls();
    CreatePages(List);
    Controller().CurrentPage = FPages->GetItem(0);
}

TfmMain::~TfmMain()
{
    // Pages first: a page stops its background work when destroyed, and that
    // work may still be using the driver object.
    FPages.reset();
    FreeDriver();
    Controller().CurrentPage = nullptr;
    if (Controller().MainWindow() == this)
        Controller().SetMainWindow(nullptr);
}

bool TfmMain::Z7FileExists(const QString &Folder)
{
    return QFileInfo::exists(QDir(Folder).filePath(QStringLiteral("Z7.ini")));
}

QString TfmMain::MainCaption(bool Z7Mode)
{
    // The program's word size is shown as it is built (32-bit on the
    // original target, 64-bit on most Linux systems).
    QString caption =
        QStringLiteral("Regwise ") + GetModuleVersion() + QStringLiteral(" (%1-bit)").arg(QT_POINTER_SIZE * 8);
    if (Z7Mode)
        caption += QStringLiteral(" [Z7]");
    return caption;
}

void TfmMain::CreateControls()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    pnlTop = NewControl<QLabel>(this, "pnlTop");
    QFont font = pnlTop->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.25);
    pnlTop->setFont(font);
    pnlTop->setContentsMargins(16, 12, 16, 12);
    pnlTop->setAutoFillBackground(true);
    pnlTop->setBackgroundRole(QPalette::Base);
    layout->addWidget(pnlTop);
    layout->addWidget(NewControl<QFrame>(this, "bvlTop"));

    pnlSite = NewControl<QWidget>(this, "pnlSite");
    pnlSite->setMinimumSize(480, 320);
    pnlSite->installEventFilter(this);
    layout->addWidget(pnlSite, 1);

    auto *bvlBottom = NewControl<QFrame>(this, "bvlBottom");
    layout->addWidget(bvlBottom);
    for (auto *line : {findChild<QFrame *>(QStringLiteral("bvlTop")), bvlBottom}) {
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
    }

    auto *pnlBottom = NewControl<QWidget>(this, "pnlBottom");
    auto *grid = new QGridLayout(pnlBottom);
    grid->setContentsMargins(10, 8, 10, 8);
    const QColor iconColor = palette().color(QPalette::ButtonText);
    btnHome = NewIconButton(pnlBottom, "btnHome",
                            QIcon::fromTheme(QStringLiteral("go-home"), DrawnIcon(TIconKind::Home, iconColor)),
                            QStringLiteral("Вернуться в начало"));
    btnMenu =
        NewIconButton(pnlBottom, "btnMenu",
                      QIcon::fromTheme(QStringLiteral("preferences-system"), DrawnIcon(TIconKind::Settings, iconColor)),
                      QStringLiteral("Настройки драйвера"));
    pnlButtons = NewControl<QWidget>(pnlBottom, "pnlButtons");
    auto *buttons = new QHBoxLayout(pnlButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    btnPrev = NewButton(pnlButtons, "btnPrev", QStringLiteral("< Назад"));
    btnNext = NewButton(pnlButtons, "btnNext", QStringLiteral("Далее >"));
    btnNext->setDefault(true);
    for (auto *button : {btnPrev, btnNext})
        button->setMinimumWidth(110);
    buttons->addWidget(btnPrev);
    buttons->addWidget(btnNext);
    // The group spans the whole row, centred in it, so it stays centred in
    // the window whatever the side buttons' widths.
    grid->addWidget(pnlButtons, 0, 0, 1, 3, Qt::AlignHCenter);
    grid->addWidget(btnHome, 0, 0, Qt::AlignLeft);
    grid->addWidget(btnMenu, 0, 2, Qt::AlignRight);
    grid->setColumnStretch(1, 1);
    layout->addWidget(pnlBottom);

    connect(btnHome, &QPushButton::clicked, this, &TfmMain::Home);
    connect(btnPrev, &QPushButton::clicked, this, &TfmMain::Prev);
    connect(btnNext, &QPushButton::clicked, this, &TfmMain::Next);
    connect(btnMenu, &QPushButton::clicked, this, &TfmMain::ShowSettings);
}

void TfmMain::CreatePages(const TWizardPageList &List)
{
    FIndex = -1;
    for (const TPageFactory &factory : List.Pages)
        AddPage(factory);
    // The window ends at least as large as the largest page.
    resize(size().expandedTo(sizeHint()));
}

void TfmMain::AddPage(const TPageFactory &Factory)
{
    TParamPage *page = Factory();
    page->SetOwner(FPages.get());
    const QSize designed = DesignedSize(page);
    page->setParent(pnlSite); // a borderless child of the frame, hidden until shown
    page->hide();
    pnlSite->setMinimumSize(pnlSite->minimumSize().expandedTo(designed));
}

void TfmMain::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (FFirstShown)
        return;
    FFirstShown = true;
    Controller().NextPageClass = FWorkTypePage;
    ShowPage(0);
}

void TfmMain::closeEvent(QCloseEvent *event)
{
    Guarded([this] { FPages->CloseEvent(); });
    event->accept();
}

void TfmMain::keyPressEvent(QKeyEvent *event)
{
    // Enter that no control used (either Enter key, the keypad's too). The
    // buttons are not auto-default, so a focused button leaves Enter to the
    // window: it presses that button. Otherwise Next, the default button.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        auto *focused = qobject_cast<QPushButton *>(focusWidget());
        QPushButton *button = focused ? focused : btnNext;
        if (button->isEnabled())
            button->click();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool TfmMain::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == pnlSite && event->type() == QEvent::Resize) {
        if (TParamPage *page = FPages->GetItem(FIndex))
            page->setGeometry(pnlSite->rect());
    }
    return QWidget::eventFilter(watched, event);
}

void TfmMain::EnableNext(bool Enable)
{
    if (btnNext->isEnabled() != Enable)
        btnNext->setEnabled(Enable);
}

void TfmMain::EnablePrev(bool Enable)
{
    if (btnPrev->isEnabled() != Enable)
        btnPrev->setEnabled(Enable);
}

void TfmMain::EnableHome(bool Enable) { btnHome->setEnabled(Enable); }

void TfmMain::EnableSettings(bool Enable) { btnMenu->setEnabled(Enable); }

const QMetaObject *TfmMain::WorkTypePage() const
{
    return FPages->PageByClass(FWorkTypePage) ? FWorkTypePage : nullptr;
}

TParamPage *TfmMain::CurrentPage() const { return Controller().CurrentPage; }

void TfmMain::FocusPage(QWidget *Page)
{
    // A show handler that chose a control for the focus keeps it.
    if (QWidget *focused = focusWidget(); focused && Page->isAncestorOf(focused))
        return;
    if (QWidget *field = FirstField(Page))
        field->setFocus(Qt::OtherFocusReason);
    else if (btnNext->isEnabled())
        btnNext->setFocus(Qt::OtherFocusReason); // else the window's first button, Home, would take Enter
}

void TfmMain::ShowPage(int Index)
{
    EnableNext(true);
    EnablePrev(true);
    EnableHome(true);
    EnableSettings(true);
    TParamPage *page = FPages->GetItem(Index);
    if (!page)
        return;
    std::exception_ptr showError;
    if (Index != FIndex) {
        page->setGeometry(pnlSite->rect());
        page->show();
        try {
            page->FormShow();
        } catch (...) {
            // The switch completes first, so the frame never shows two pages
            // or a caption that belongs to another page.
            showError = std::current_exception();
        }
        // Before the old page hides: a focus left there would move on to
        // whatever follows it.
        FocusPage(page);
        pnlTop->setText(page->windowTitle());
        if (TParamPage *previous = FPages->GetItem(FIndex))
            previous->hide();
        FIndex = Index;
    }
    // No way back from the start page. Elsewhere Back stays as the page's
    // show handler left it (a page busy with background work disables it).
    if (Index == 0)
        EnablePrev(false);
    if (showError)
        ReportException(showError);
}

void TfmMain::Next()
{
    if (!btnNext->isEnabled())
        return;
    TParamPage *previous = CurrentPage();
    if (previous && !Guarded([previous] { previous->Next(); }))
        return; // the page stays, with its input
    int index = FPages->PageIndexByClass(Controller().NextPageClass);
    if (index < 0)
        index = 0;
    TParamPage *page = FPages->GetItem(index);
    if (!page)
        return;
    Controller().CurrentPage = page;
    // A page that stays current keeps the predecessor it had: recording
    // itself would leave Back with nowhere to go.
    if (page != previous)
        page->PrevPage = previous;
    ShowPage(index);
}

void TfmMain::Prev()
{
    if (!btnPrev->isEnabled())
        return;
    TParamPage *current = CurrentPage();
    if (!current)
        return;
    if (!Guarded([current] { current->Prev(); }))
        return;
    int index = FPages->IndexOf(current->PrevPage);
    if (index < 0)
        index = 0;
    Controller().CurrentPage = FPages->GetItem(index);
    ShowPage(index);
}

void TfmMain::Home()
{
    // Home always leads back to the start, even when the page's own clean-up
    // failed (its message is shown).
    if (TParamPage *current = CurrentPage())
        Guarded([current] { current->Home(); });
    Controller().NextPageClass = FWorkTypePage;
    ShowPage(0);
    Controller().CurrentPage = FPages->GetItem(0);
}

void TfmMain::ShowSettings()
{
    Guarded([] {
        Driver().Disconnect();
        Driver().ShowProperties();
    });
}
