#include "untPages.h"

#include "LangUtils.h"
#include "driver/untDriver.h"

TPageNotifier *PageNotifier()
{
    static TPageNotifier notifier;
    return &notifier;
}

TPage::TPage(QWidget *parent) : TBaseForm(parent) {}

// Leaving the collection here is what lets TPages::Clear delete its last page repeatedly until the
// list is empty.
TPage::~TPage() { SetOwner(nullptr); }

void TPage::EnableButtons(bool value)
{
    // Disabling marks the start of a command, so a result kept by the previous command is
    // forgotten.
    if (!value)
        FKeptResult.reset();
    PageNotifier()->Notify(this, value ? ctStop : ctStart);
    EnableControlButtons(this, value, FButton);
}

void TPage::Check(int resultCode) { TDriver::Check(resultCode); }

TCommandResult TPage::CommandResult() const { return FKeptResult ? *FKeptResult : Driver().Result(); }

void TPage::SetOwner(TPages *pages)
{
    // Removing before inserting keeps a page in at most one list; setting the same owner again
    // moves the page to the end of that list.
    if (FOwner)
        FOwner->Remove(this);
    FOwner = pages;
    if (FOwner)
        FOwner->Insert(this);
}

int TPage::Index() const { return FOwner ? FOwner->IndexOf(this) : -1; }

TPages::~TPages() { Clear(); }

void TPages::Clear()
{
    // Each page leaves the list as it is destroyed; a group container takes
    // its child pages with it, which leave the list the same way.
    while (!FList.isEmpty())
        delete FList.last();
}

TPage *TPages::PageByClass(const QMetaObject &metaObject) const
{
    // The first match in list order wins, so a base class meta-object finds the earliest page of
    // any descendant class.
    for (TPage *page : FList)
        if (page->metaObject()->inherits(&metaObject))
            return page;
    return nullptr;
}

QWidget *ApplyUserLanguage(QWidget *form)
{
    ActivateLanguage();
    TranslateForm(form);
    return form;
}
