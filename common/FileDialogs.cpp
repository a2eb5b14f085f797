/*
 * Shows Qt file dialogs built from a TFileDialogRequest. AskSaveFileName and AskOpenFileName fill
 * in a request and pass it to AskFileName. While a hook is set, AskFileName hands the request to
 * the hook instead of opening a dialog. The hook sits in a function-local static that
 * SetFileDialogHook swaps. A hook's answer gets the default suffix, just as a typed name does in
 * the dialog.
 */
#include "FileDialogs.h"

#include <QFileDialog>
#include <QFileInfo>

#include <utility>

namespace {

TFileDialogHook &hook()
{
    static TFileDialogHook h;
    return h;
}

bool AskByHook(const TFileDialogRequest &Request, QString &FileName, int *FilterIndex)
{
    QString answer;
    int filter = 0;
    // A hook answering false counts as Cancel: FileName and *FilterIndex stay untouched.
    if (!hook()(Request, answer, filter))
        return false;
    FileName = WithDefaultSuffix(answer, Request.Suffix);
    if (FilterIndex)
        *FilterIndex = qBound(0, filter, qMax(0, int(Request.Filters.size()) - 1));
    return true;
}

void SetUp(QFileDialog &Dialog, const TFileDialogRequest &Request)
{
    Dialog.setObjectName(Request.Name);
    if (!Request.Title.isEmpty())
        Dialog.setWindowTitle(Request.Title);
    if (Request.Kind == TFileDialogKind::Save) {
        Dialog.setAcceptMode(QFileDialog::AcceptSave);
        Dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    } else {
        Dialog.setAcceptMode(QFileDialog::AcceptOpen);
        Dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (!Request.Filters.isEmpty())
        Dialog.setNameFilters(Request.Filters);
    Dialog.setDefaultSuffix(Request.Suffix);
    if (!Request.Folder.isEmpty())
        Dialog.setDirectory(Request.Folder);
    if (!Request.Proposed.isEmpty())
        Dialog.selectFile(Request.Proposed);
}

} // namespace

QString WithDefaultSuffix(const QString &FileName, const QString &Suffix)
{
    // Only the file-name part is checked for a dot, so "dir.v1/report" with suffix "csv" becomes
    // "dir.v1/report.csv", while "report.txt" is returned unchanged.
    if (Suffix.isEmpty() || QFileInfo(FileName).fileName().contains(QLatin1Char('.')))
        return FileName;
    return FileName + QLatin1Char('.') + Suffix;
}

// The replaced hook is returned, so a test can put the previous one back when it ends.
TFileDialogHook SetFileDialogHook(TFileDialogHook h) { return std::exchange(hook(), std::move(h)); }

bool AskFileName(QWidget *Parent, const TFileDialogRequest &Request, QString &FileName, int *FilterIndex)
{
    if (hook())
        return AskByHook(Request, FileName, FilterIndex);
    QFileDialog dialog(Parent);
    SetUp(dialog, Request);
    // On Cancel FileName is left as it was.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    FileName = dialog.selectedFiles().constFirst();
    if (FilterIndex)
        *FilterIndex = qMax(0, Request.Filters.indexOf(dialog.selectedNameFilter()));
    return true;
}

bool AskSaveFileName(QWidget *Parent, QString &FileName, const QStringList &Filters, const QString &Suffix,
                     const QString &Proposed, int *FilterIndex, const char *Name, const QString &Folder)
{
    TFileDialogRequest request;
    request.Kind = TFileDialogKind::Save;
    request.Filters = Filters;
    request.Suffix = Suffix;
    request.Folder = Folder;
    request.Proposed = Proposed;
    request.Name = QLatin1String(Name);
    return AskFileName(Parent, request, FileName, FilterIndex);
}

bool AskOpenFileName(QWidget *Parent, QString &FileName, const QString &Title, const QStringList &Filters,
                     const QString &Folder, const char *Name)
{
    TFileDialogRequest request;
    request.Kind = TFileDialogKind::Open;
    request.Title = Title;
    request.Filters = Filters;
    request.Folder = Folder;
    request.Name = QLatin1String(Name);
    return AskFileName(Parent, request, FileName);
}
