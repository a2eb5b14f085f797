#pragma once
// The wizard's pages and their collection.
//
// TParamPage is one step of the wizard: a borderless form that the main
// window shows in its page frame. Pages are created once at start-up and
// live until the program ends. A page overrides Next (validate, do the
// device work, then name the following page in Controller().NextPageClass)
// and, where it needs to, FormShow (the show handler), Prev, Home and
// CloseEvent. Errors are raised as exceptions (EDriverError with the
// message, EAbort for a silent stop); the main window reports them and
// keeps the page.
//
// TParamPages holds the pages in creation order and destroys them.

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class TParamPages;

class TParamPage : public QWidget
{
    Q_OBJECT

public:
    explicit TParamPage(QWidget *parent = nullptr);
    // Leaves the collection first.
    ~TParamPage() override;

    // The main window is closing.
    virtual void CloseEvent();
    // The user pressed Next: validate, work, set Controller().NextPageClass.
    virtual void Next();
    // The user pressed Back while this page was shown.
    virtual void Prev();
    // The user pressed Home while this page was shown.
    virtual void Home();
    // The show handler: the page has just become the visible one (not
    // called again while it stays visible). May disable the main window's
    // buttons (Controller().EnableNext(false)...) and may raise.
    virtual void FormShow();

    // Leaves the old collection and joins Pages (null only leaves).
    void SetOwner(TParamPages *Pages);
    TParamPages *Owner() const { return FOwner; }
    // Position in the owner, -1 without one.
    int GetIndex() const;

    // The page that was current when this page was reached by Next; Back
    // returns to it.
    QPointer<TParamPage> PrevPage;

private:
    friend class TParamPages;
    TParamPages *FOwner = nullptr;
};

class TParamPages
{
public:
    TParamPages();
    // Destroys every page, first to last.
    ~TParamPages();

    TParamPages(const TParamPages &) = delete;
    TParamPages &operator=(const TParamPages &) = delete;

    int GetCount() const { return FList.size(); }
    TParamPage *GetItem(int Index) const { return FList.value(Index); }
    int IndexOf(const TParamPage *Page) const;
    // The first page whose Tag (ControlTag) is Tag, or -1.
    int PageIndexByTag(int Tag) const;
    // The first page of class Class or derived from it, or null.
    TParamPage *PageByClass(const QMetaObject *Class) const;
    int PageIndexByClass(const QMetaObject *Class) const;
    template <class T> T *PageByClass() const { return static_cast<T *>(PageByClass(&T::staticMetaObject)); }

    // Calls CloseEvent on every page in index order.
    void CloseEvent();

private:
    friend class TParamPage;
    void InsertItem(TParamPage *Page);
    void RemoveItem(TParamPage *Page);

    QList<TParamPage *> FList;
};
