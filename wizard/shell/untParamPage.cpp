/*
 * Gives pages empty default handlers and keeps page and collection consistent from both sides.
 * SetOwner and the private InsertItem and RemoveItem update the list and the page's FOwner
 * together.
 */
#include "untParamPage.h"

#include "common/ControlParams.h"

TParamPage::TParamPage(QWidget *parent) : QWidget(parent) {}

// Detaching here stops the owner's list from holding a deleted page, which the collection's
// destructor loop relies on.
TParamPage::~TParamPage() { SetOwner(nullptr); }

void TParamPage::CloseEvent() {}
void TParamPage::Next() {}
void TParamPage::Prev() {}
void TParamPage::Home() {}
void TParamPage::FormShow() {}

void TParamPage::SetOwner(TParamPages *Pages)
{
    if (FOwner)
        FOwner->RemoveItem(this);
    if (Pages)
        Pages->InsertItem(this);
}

int TParamPage::GetIndex() const { return FOwner ? FOwner->IndexOf(this) : -1; }

TParamPages::TParamPages() = default;

TParamPages::~TParamPages()
{
    // Taking the first page each time keeps the loop correct while every delete shrinks FList.
    while (!FList.isEmpty())
        delete FList.first(); // the page's destructor takes it out of the list
}

int TParamPages::IndexOf(const TParamPage *Page) const { return FList.indexOf(const_cast<TParamPage *>(Page)); }

int TParamPages::PageIndexByTag(int Tag) const
{
    for (int i = 0; i < FList.size(); ++i)
        if (ControlTag(FList[i]) == Tag)
            return i;
    return -1;
}

int TParamPages::PageIndexByClass(const QMetaObject *Class) const
{
    if (!Class)
        return -1;
    for (int i = 0; i < FList.size(); ++i)
        if (FList[i]->metaObject()->inherits(Class))
            return i;
    return -1;
}

TParamPage *TParamPages::PageByClass(const QMetaObject *Class) const { return FList.value(PageIndexByClass(Class)); }

void TParamPages::CloseEvent()
{
    for (int i = 0; i < FList.size(); ++i)
        FList[i]->CloseEvent();
}

void TParamPages::InsertItem(TParamPage *Page)
{
    FList.append(Page);
    Page->FOwner = this;
}

void TParamPages::RemoveItem(TParamPage *Page)
{
    FList.removeOne(Page);
    Page->FOwner = nullptr;
}
