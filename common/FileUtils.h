#pragma once
// File helpers.

#include <QByteArray>
#include <QString>

// The whole file's bytes; an empty file gives an empty array. A file that
// cannot be opened or read raises EDriverError with the system's reason.
QByteArray ReadFileData(const QString &FileName);

// Writes Data as the whole file, or nothing at all (a temporary file renamed
// over FileName when complete): a failure leaves the file as it was and
// raises EDriverError with the system's reason.
void WriteFileData(const QString &FileName, const QByteArray &Data);
