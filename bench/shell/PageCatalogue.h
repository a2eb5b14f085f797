#pragma once
// The page catalogue of the test bench: the page groups in list order, each
// with its caption, the folder of its pages' sources and its pages in tab
// order, each page with its tab caption and its factory. The table itself is
// PageCatalogue() in PageCatalogue.cpp, the one place that lists the pages,
// and so the index from a caption on the screen to the code behind it: the
// page "Состояние ФН" of the group "ФН сервис" (folder "fn") is TfmFN in
// bench/pages/fn/fmuFN.h/.cpp.

#include "common/Gettext.h"

#include <QString>
#include <QVector>

#include <functional>

class QWidget;
class TPage;

// Creates one page owned by owner; CreatePage<TfmXxx> (untPages.h) is the
// usual factory.
using TPageFactory = std::function<TPage *(QWidget *owner)>;

struct TPageEntry
{
    const char *Caption; // the tab caption: the page's own caption (window title) as designed
    TPageFactory Create;
};

struct TPageGroup
{
    const char *Caption; // the group's name as shown in the list (before translation)
    const char *Folder;  // its pages live in bench/pages/<Folder>
    bool Translatable;   // the caption goes through the catalogue
    QVector<TPageEntry> Pages;

    // The caption in the user's language.
    QString ShownCaption() const { return Translatable ? _(Caption) : QString::fromUtf8(Caption); }
};

using TPageCatalogue = QVector<TPageGroup>;

// The test bench's catalogue (linked from the bench_catalogue library).
const TPageCatalogue &PageCatalogue();
