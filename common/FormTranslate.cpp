/*
 * Walks a form and everything below it, replacing each visible text with its translation through
 * _(). It does this only after SetFormTranslation(true); otherwise TranslateForm returns at once.
 * For each widget, translateCommon handles the texts any widget may carry and translateItems the
 * texts of its own kind. Actions are not widgets, so they get a separate pass at the end.
 */
#include "FormTranslate.h"

#include "Gettext.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>

#include <atomic>

namespace {

// Off until SetFormTranslation switches it on. It is atomic, so the switch can be read and written
// from different threads without a data race on the flag.
std::atomic<bool> g_translate{false};

// Empty texts stay empty (_ of an empty id would give the catalogue header).
QString tr_(const QString &text) { return text.isEmpty() ? text : _(text); }

// Texts that any widget may carry. Each is set again only when it is non-empty, so a widget with
// no tool tip or title is left untouched.
void translateCommon(QWidget *w)
{
    if (!w->toolTip().isEmpty())
        w->setToolTip(tr_(w->toolTip()));
    if (!w->statusTip().isEmpty())
        w->setStatusTip(tr_(w->statusTip()));
    if (!w->whatsThis().isEmpty())
        w->setWhatsThis(tr_(w->whatsThis()));
    if (!w->accessibleName().isEmpty())
        w->setAccessibleName(tr_(w->accessibleName()));
    if (!w->accessibleDescription().isEmpty())
        w->setAccessibleDescription(tr_(w->accessibleDescription()));
    if (!w->windowTitle().isEmpty())
        w->setWindowTitle(tr_(w->windowTitle()));
}

void translateItems(QWidget *w)
{
    // Only the first matching kind is handled, so each widget goes through one branch at most. A
    // label's or button's empty text passes through tr_ and comes back unchanged.
    if (auto *l = qobject_cast<QLabel *>(w))
        l->setText(tr_(l->text()));
    else if (auto *b = qobject_cast<QAbstractButton *>(w))
        b->setText(tr_(b->text()));
    else if (auto *g = qobject_cast<QGroupBox *>(w))
        g->setTitle(tr_(g->title()));
    else if (auto *t = qobject_cast<QTabWidget *>(w)) {
        for (int i = 0; i < t->count(); ++i) {
            t->setTabText(i, tr_(t->tabText(i)));
            t->setTabToolTip(i, tr_(t->tabToolTip(i)));
        }
    } else if (auto *c = qobject_cast<QComboBox *>(w)) {
        for (int i = 0; i < c->count(); ++i)
            c->setItemText(i, tr_(c->itemText(i)));
    } else if (auto *e = qobject_cast<QLineEdit *>(w))
        e->setPlaceholderText(tr_(e->placeholderText()));
    else if (auto *lw = qobject_cast<QListWidget *>(w)) {
        for (int i = 0; i < lw->count(); ++i)
            lw->item(i)->setText(tr_(lw->item(i)->text()));
    } else if (auto *tw = qobject_cast<QTreeWidget *>(w)) {
        QTreeWidgetItem *header = tw->headerItem();
        // A tree widget without a header item skips the loop. Only header captions are translated;
        // the tree's items keep their text.
        for (int i = 0; header && i < header->columnCount(); ++i)
            header->setText(i, tr_(header->text(i)));
    } else if (auto *tb = qobject_cast<QTableWidget *>(w)) {
        // Only column headers that have an item are translated; cells and row headers keep their
        // text.
        for (int i = 0; i < tb->columnCount(); ++i)
            if (QTableWidgetItem *item = tb->horizontalHeaderItem(i))
                item->setText(tr_(item->text()));
    } else if (auto *m = qobject_cast<QMenu *>(w))
        m->setTitle(tr_(m->title()));
}

void translateAction(QAction *a)
{
    if (a->menu())
        return; // a menu's own action carries the menu title, done with the menu
    if (!a->text().isEmpty())
        a->setText(tr_(a->text()));
    // The comparison runs after the text was translated. A tool tip that merely echoes the text,
    // as Qt reports when none is set, is therefore not translated a second time.
    if (!a->toolTip().isEmpty() && a->toolTip() != a->text())
        a->setToolTip(tr_(a->toolTip()));
}

} // namespace

void SetFormTranslation(bool on) { g_translate = on; }

void TranslateForm(QWidget *form)
{
    // A null form or switched-off translation makes this do nothing.
    if (!form || !g_translate)
        return;
    QList<QWidget *> widgets = form->findChildren<QWidget *>();
    // findChildren returns all descendants, not only direct children. The form itself is put first
    // so its window title is translated too.
    widgets.prepend(form);
    for (QWidget *w : widgets) {
        translateCommon(w);
        translateItems(w);
    }
    for (QAction *a : form->findChildren<QAction *>())
        translateAction(a);
}
