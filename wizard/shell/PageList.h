#pragma once
// The wizard's page list: which pages the main window creates, in which
// order (index 0 is the start page), and which page follows the start page
// and Home (the work-type page). WizardPageList() in PageList.cpp is the one
// place that lists the program's pages; tests build small lists of their own.

#include <QList>

#include <functional>

class QMetaObject;
class TParamPage;

using TPageFactory = std::function<TParamPage *()>;

template <class T> TPageFactory PageFactory()
{
    return [] { return new T; };
}

struct TWizardPageList
{
    QList<TPageFactory> Pages;
    // The page class that Next on the start page and Home lead to.
    const QMetaObject *WorkTypePage = nullptr;
};

// The program's pages (library wizard_pages).
TWizardPageList WizardPageList();
