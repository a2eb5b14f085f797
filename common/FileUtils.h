#pragma once
// File helpers.

#include <QByteArray>
#include <QIODevice>
#include <QString>

// The whole file's bytes; an empty file gives an empty array. A file that
// cannot be opened or read raises EDriverError with the system's reason.
QByteArray ReadFileData(const QString &FileName);

// Writes Data as the whole file, or nothing at all: a temporary file beside
// it, written whole, flushed and checked, then renamed over FileName. On a
// failure (a full disk, a file size limit, a folder that cannot be written)
// the file stays as it was and *Error gets the system's reason. Every save
// of the programs and of the virtual cash register goes through here.
// Mode adds QIODevice::Text for a text file (line ends of the platform).
bool SaveFileData(const QString &FileName, const QByteArray &Data, QString *Error,
                  QIODevice::OpenMode Mode = QIODevice::NotOpen);

// SaveFileData raising EDriverError "<file>: <reason>" on a failure.
void WriteFileData(const QString &FileName, const QByteArray &Data);
