#pragma once
// Test pages, their collection and the process-wide page notifier.
//
// A page (TPage) is a borderless form that the main window docks into a tab
// of a page group. Every command handler of a page runs inside the command
// bracket (RunCommand, see BaseForm.h); the bracket's EnableButtons calls
// announce the start and the end of the command through PageNotifier(),
// and the main window shows the driver's result at the end. Pages never show
// the result code themselves (a page that must show another result than the
// driver's last one keeps it with KeepResult).

#include "BaseForm.h"
#include "common/FormControls.h"
#include "driver/untDriver.h"

#include <QList>
#include <QObject>

#include <optional>

class TPages;

enum TChangeType { ctStart, ctStop };

// One per process (PageNotifier()); the main window is its only listener.
class TPageNotifier : public QObject
{
    Q_OBJECT

public:
    void Notify(QObject *sender, TChangeType changeType) { emit OnChange(sender, changeType); }

signals:
    void OnChange(QObject *sender, TChangeType changeType);
};

TPageNotifier *PageNotifier();

class TPage : public TBaseForm
{
    Q_OBJECT

public:
    explicit TPage(QWidget *parent = nullptr);
    // Leaves its collection first.
    ~TPage() override;

    // Fires the notifier (ctStart when disabling, ctStop when enabling), then
    // disables every button (remembering the focused one) or enables every
    // button (refocusing the remembered one).
    void EnableButtons(bool value) override;

    // Once for every page, after all pages exist and before the saved
    // control values are loaded: fill lists (ports, fonts...).
    virtual void Initialize() {}
    // The page becomes visible, or the driver's settings dialog closed:
    // mirror driver properties into the controls.
    virtual void UpdatePage() {}
    // The page stops being the visible one: copy the controls back into the
    // page's own state.
    virtual void UpdateObject() {}

    // Non-zero: the silent abort; zero: nothing.
    static void Check(int resultCode);

    // The result panel shows Result at the end of the current command
    // instead of the driver's own (a run keeps the code it failed with across
    // the UnlockPort that ends it); the next command forgets it.
    void KeepResult(const TCommandResult &Result) { FKeptResult = Result; }
    // What the result panel shows for the page's command: the kept result,
    // else the driver's ResultCode and ResultCodeDescription.
    TCommandResult CommandResult() const;

    // Moves the page from its collection (if any) to pages (may be null).
    void SetOwner(TPages *pages);
    TPages *Owner() const { return FOwner; }
    // Position in the owner's list, -1 without an owner.
    int Index() const;

private:
    TPages *FOwner = nullptr;
    std::optional<TCommandResult> FKeptResult;
};

// An ordered collection of pages that owns them: destroying it (or Clear)
// destroys every page still in it. Pages join and leave through SetOwner.
class TPages
{
public:
    TPages() = default;
    ~TPages();
    TPages(const TPages &) = delete;
    TPages &operator=(const TPages &) = delete;

    int Count() const { return FList.size(); }
    TPage *Items(int index) const { return FList.at(index); }
    int IndexOf(const TPage *page) const { return FList.indexOf(const_cast<TPage *>(page)); }
    bool ValidIndex(int index) const { return index >= 0 && index < Count(); }
    void Clear();

    // The first page in list order that is a T (or a descendant), else null.
    template <class T> T *PageByClass() const
    {
        for (TPage *page : FList)
            if (auto *p = dynamic_cast<T *>(page))
                return p;
        return nullptr;
    }
    // The same by meta-object (classes declared with Q_OBJECT).
    TPage *PageByClass(const QMetaObject &metaObject) const;

private:
    friend class TPage;
    void Insert(TPage *page) { FList.append(page); }
    void Remove(TPage *page) { FList.removeOne(page); }

    QList<TPage *> FList;
};

// Creates a page the way the main window does: constructs it, then applies
// the user's language (activates it and translates the page's texts).
QWidget *ApplyUserLanguage(QWidget *form);

// The page's input fields are capped once its texts are final
// (LimitFieldWidths), so a wide window does not stretch them.
template <class T> TPage *CreatePage(QWidget *owner)
{
    auto *page = new T(owner);
    ApplyUserLanguage(page);
    FormControls::LimitFieldWidths(page);
    return page;
}
