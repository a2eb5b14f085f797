#pragma once
// The file dialogs of both programs and of the virtual cash register's
// windows: one for every "save to file" command and one for every "open a
// file" command.
//
// Tests replace the dialogs with a hook: while a hook is set, it answers every
// file dialog instead of the user and sees what the dialog would have shown.

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

enum class TFileDialogKind { Save, Open };

// What a file dialog asks.
struct TFileDialogRequest
{
    TFileDialogKind Kind = TFileDialogKind::Save;
    QString Title;       // empty: the dialog's own ("Save As", "Open")
    QStringList Filters; // offered in order (empty: every file)
    QString Suffix;      // added to a name typed without one (empty: nothing)
    QString Folder;      // the folder first shown (empty: the last one)
    QString Proposed;    // the name first offered (empty: none)
    QString Name;        // the dialog's objectName
};

// Asks for a file: a save dialog confirms replacing an existing file, an
// open dialog takes only a file that exists. Returns false when cancelled.
// *FilterIndex gets the position of the chosen filter (0 when it is not one
// of the request's).
bool AskFileName(QWidget *Parent, const TFileDialogRequest &Request, QString &FileName, int *FilterIndex = nullptr);

// The save dialog with its usual options: filters, the suffix added to a name
// typed without one, the name first offered; Name is the dialog's objectName;
// Folder the folder first shown (empty: the last one).
bool AskSaveFileName(QWidget *Parent, QString &FileName, const QStringList &Filters, const QString &Suffix = QString(),
                     const QString &Proposed = QString(), int *FilterIndex = nullptr, const char *Name = "SaveDialog",
                     const QString &Folder = QString());

// The open dialog: title (empty: the dialog's own), filters, the folder first
// shown.
bool AskOpenFileName(QWidget *Parent, QString &FileName, const QString &Title = QString(),
                     const QStringList &Filters = QStringList(), const QString &Folder = QString(),
                     const char *Name = "OpenDialog");

// The name a dialog gives for the one typed: Suffix added to a name without
// any.
QString WithDefaultSuffix(const QString &FileName, const QString &Suffix);

// Answers a file dialog in place of the user: true with the file name (as
// typed: the request's Suffix is added to a name without one, as the dialog
// does) and the position of the chosen filter, false for Cancel. An empty
// function restores the dialogs. Returns the hook it replaces.
using TFileDialogHook = std::function<bool(const TFileDialogRequest &, QString &FileName, int &FilterIndex)>;
TFileDialogHook SetFileDialogHook(TFileDialogHook hook);
