#pragma once
// File helpers.

#include <QByteArray>
#include <QString>

// The whole file's bytes; an empty file gives an empty array. A file that
// cannot be opened or read raises EDriverError with the system's reason.
QByteArray ReadFileData(const QString &FileName);
