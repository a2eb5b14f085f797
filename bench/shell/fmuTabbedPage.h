#pragma once
// TfmTabbedPage: a page group. One tab control (PageControl) fills the form;
// each tab holds one page, filling the tab (inside a scroll area, so a page
// larger than the window can still be reached).
//
// UpdatePage and UpdateObject forward to the page on the active tab. While
// the group is visible, switching tabs calls UpdateObject on the outgoing
// page and then UpdatePage on the incoming one. A hidden group changes tabs
// silently: it calls UpdatePage on its active page when it is shown.

#include "untPages.h"

class QLabel;
class QTabWidget;

class TfmTabbedPage : public TPage
{
    Q_OBJECT

public:
    explicit TfmTabbedPage(QWidget *parent = nullptr);

    QTabWidget *PageControl() const { return FPageControl; }

    // Adds page on a new tab captioned with the page's caption (its window
    // title) and shows it there; the button columns of the group's pages
    // take one width.
    void AddPage(TPage *page);
    int TabCount() const;
    TPage *PageAt(int index) const;
    // The page on the active tab, or null.
    TPage *ActivePage() const;
    int ActiveTab() const;
    // Selects a tab; out-of-range indexes are ignored.
    void SetActiveTab(int index);

    // The group's name, shown while the group holds no page, above the note
    // that its pages are coming.
    void SetEmptyText(const QString &text);

    void UpdatePage() override;
    void UpdateObject() override;

private:
    void TabChanged(int index);
    void UpdateEmptyState();
    void AlignPages();

    QTabWidget *FPageControl = nullptr;
    QWidget *FEmptyPanel = nullptr;
    QLabel *FEmptyLabel = nullptr;
    int FActiveTab = -1;
    bool FAdding = false;
};
