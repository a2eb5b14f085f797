/*
 * Builds a page group: a tab widget whose tabs each wrap one page in a scroll sheet, plus a
 * centred panel shown in place of the tabs while there are none. AddPage wraps the page, adds its
 * tab with FAdding set, aligns the button columns of all pages and records the active tab.
 * TabChanged keeps FActiveTab as the previous index, so that a visible group switching tabs can
 * first call UpdateObject on the outgoing page and then UpdatePage on the incoming one, each
 * inside Guarded.
 */
#include "fmuTabbedPage.h"

#include "CommandButtons.h"
#include "common/ErrorReport.h"
#include "untControls.h"

#include <QLabel>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// A tab sheet: an unnamed scroll area, as a form's tab sheet is unnamed. It
// asks for the whole size of its page (a plain scroll area asks for a
// bounded size), so the group, and with it the main window, knows what
// shows the page without scrolling; smaller, it scrolls.
class TTabSheet : public QScrollArea
{
public:
    explicit TTabSheet(QWidget *parent) : QScrollArea(parent)
    {
        setFrameShape(QFrame::NoFrame);
        // A resizable widget lets the page stretch to fill a larger tab; in a smaller tab the
        // scroll bars take over.
        setWidgetResizable(true);
    }

    QSize sizeHint() const override
    {
        const QWidget *page = widget();
        if (!page)
            return QScrollArea::sizeHint();
        const int frame = 2 * frameWidth();
        // The page's whole size is the largest of its size hint, minimum hint and minimum size;
        // e.g. hint 400x300 and minimum 500x200 give 500x300, plus the frame on both sides.
        const QSize whole = page->sizeHint().expandedTo(page->minimumSizeHint()).expandedTo(page->minimumSize());
        return whole + QSize(frame, frame);
    }
};

} // namespace

TfmTabbedPage::TfmTabbedPage(QWidget *parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmTabbedPage"));
    setWindowTitle(QStringLiteral("TabbedPage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FPageControl = NewControl<QTabWidget>(this, "PageControl");
    FPageControl->setUsesScrollButtons(true);
    FPageControl->setElideMode(Qt::ElideNone);
    FPageControl->setDocumentMode(false);
    layout->addWidget(FPageControl);
    // A group without pages yet: its name, and that its pages are coming.
    FEmptyPanel = NewControl<QWidget>(this, "pnlEmpty");
    auto *empty = new QVBoxLayout(FEmptyPanel);
    FEmptyLabel = NewLabel(FEmptyPanel, "lblEmpty", QString());
    QFont font = FEmptyLabel->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.25);
    FEmptyLabel->setFont(font);
    auto *lblEmptyNote = NewLabel(FEmptyPanel, "lblEmptyNote", QStringLiteral("Страницы этой группы скоро появятся."));
    empty->addStretch();
    for (QLabel *label : {FEmptyLabel, lblEmptyNote}) {
        label->setAlignment(Qt::AlignCenter);
        empty->addWidget(label);
    }
    empty->addStretch();
    layout->addWidget(FEmptyPanel);
    connect(FPageControl, &QTabWidget::currentChanged, this, &TfmTabbedPage::TabChanged);
    // At construction there are no tabs, so the empty panel shows and the tab control is hidden.
    UpdateEmptyState();
}

void TfmTabbedPage::AddPage(TPage *page)
{
    auto *sheet = new TTabSheet(FPageControl);
    sheet->setWidget(page);
    // Adding the first tab makes it current and emits currentChanged; with FAdding set, TabChanged
    // only records the index and calls neither page handler.
    FAdding = true;
    const int index = FPageControl->addTab(sheet, page->windowTitle());
    FAdding = false;
    FPageControl->setTabToolTip(index, QString());
    if (page->accessibleName().isEmpty())
        page->setAccessibleName(page->windowTitle());
    page->setVisible(true);
    AlignPages();
    // Resynchronises FActiveTab, since only the first added tab changes the current index.
    FActiveTab = FPageControl->currentIndex();
    UpdateEmptyState();
}

int TfmTabbedPage::TabCount() const { return FPageControl->count(); }

TPage *TfmTabbedPage::PageAt(int index) const
{
    // An out-of-range index, such as the initial FActiveTab of -1, gives no widget and so a null
    // page.
    auto *sheet = qobject_cast<QScrollArea *>(FPageControl->widget(index));
    return sheet ? qobject_cast<TPage *>(sheet->widget()) : nullptr;
}

TPage *TfmTabbedPage::ActivePage() const { return PageAt(FPageControl->currentIndex()); }

int TfmTabbedPage::ActiveTab() const { return FPageControl->currentIndex(); }

void TfmTabbedPage::SetActiveTab(int index)
{
    if (index >= 0 && index < TabCount())
        FPageControl->setCurrentIndex(index);
}

void TfmTabbedPage::SetEmptyText(const QString &text) { FEmptyLabel->setText(text); }

void TfmTabbedPage::UpdatePage()
{
    if (TPage *page = ActivePage())
        page->UpdatePage();
}

void TfmTabbedPage::UpdateObject()
{
    if (TPage *page = ActivePage())
        page->UpdateObject();
}

void TfmTabbedPage::TabChanged(int index)
{
    const int previous = FActiveTab;
    FActiveTab = index;
    // A hidden group only records the new index; a repeated index does nothing.
    if (FAdding || !isVisible() || previous == index)
        return;
    TPage *outgoing = PageAt(previous);
    TPage *incoming = PageAt(index);
    if (outgoing)
        Guarded([&] { outgoing->UpdateObject(); });
    if (incoming)
        Guarded([&] { incoming->UpdatePage(); });
}

void TfmTabbedPage::UpdateEmptyState()
{
    const bool empty = TabCount() == 0;
    FPageControl->setVisible(!empty);
    FEmptyPanel->setVisible(empty);
}

void TfmTabbedPage::AlignPages()
{
    QList<QWidget *> pages;
    for (int i = 0; i < TabCount(); ++i)
        pages << PageAt(i);
    AlignButtonColumns(pages);
}
