#pragma once
// The page catalogue of the test bench: the page groups in list order, each
// with the factories of its pages in tab order. The table itself is
// PageCatalogue() in PageCatalogue.cpp, the one place that lists the pages.

#include <QVector>

#include <functional>

class QWidget;
class TPage;

// Creates one page owned by owner; CreatePage<TfmXxx> (untPages.h) is the
// usual factory.
using TPageFactory = std::function<TPage *(QWidget *owner)>;

struct TPageGroup
{
    const char *Name;   // the group's name as shown in the list
    bool Translatable;  // the name goes through the catalogue
    QVector<TPageFactory> Pages;
};

using TPageCatalogue = QVector<TPageGroup>;

// The test bench's catalogue (linked from the bench_catalogue library).
const TPageCatalogue &PageCatalogue();
