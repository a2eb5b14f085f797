#include "FileDialogs.h"

#include <QFileDialog>

bool AskSaveFileName(QWidget *Parent, QString &FileName, const QStringList &Filters, const QString &Suffix,
                     const QString &Proposed, int *FilterIndex, const char *Name)
{
    QFileDialog dialog(Parent);
    dialog.setObjectName(QLatin1String(Name));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog.setNameFilters(Filters);
    dialog.setDefaultSuffix(Suffix);
    if (!Proposed.isEmpty())
        dialog.selectFile(Proposed);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    FileName = dialog.selectedFiles().constFirst();
    if (FilterIndex)
        *FilterIndex = qMax(0, Filters.indexOf(dialog.selectedNameFilter()));
    return true;
}
