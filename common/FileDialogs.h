#pragma once
// The file dialog every "save to file" command of both programs asks with.

#include <QString>
#include <QStringList>

class QWidget;

// Asks for the file to save to; replacing an existing file is confirmed.
// Filters are offered in order; Suffix is added to a name typed without
// one (empty: nothing added); Proposed is the name first offered (empty:
// none). Returns false when cancelled. *FilterIndex gets the position of
// the chosen filter (0 when it is not one of Filters). Name is the
// dialog's objectName.
bool AskSaveFileName(QWidget *Parent, QString &FileName, const QStringList &Filters,
                     const QString &Suffix = QString(), const QString &Proposed = QString(),
                     int *FilterIndex = nullptr, const char *Name = "SaveDialog");
