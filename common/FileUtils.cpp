#include "FileUtils.h"

#include "driver/TarvoError.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <algorithm>

namespace {
[[noreturn]] void raiseFileError(const QFileDevice &file)
{
    throw EDriverError(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(file.fileName()), file.errorString()));
}
} // namespace

QByteArray ReadFileData(const QString &FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        raiseFileError(file);
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        raiseFileError(file);
    return data;
}

bool SaveFileData(const QString &FileName, const QByteArray &Data, QString *Error, QIODevice::OpenMode Mode)
{
    QSaveFile file(FileName);
    bool ok = file.open(QIODevice::WriteOnly | Mode);
    // A write may take only part of the data (the disk filling up): the rest
    // is written again, and that write fails with the system's reason, which
    // a short count alone does not set.
    for (qint64 done = 0; ok && done < Data.size();) {
        const qint64 written = file.write(Data.constData() + done, Data.size() - done);
        ok = written > 0;
        done += std::max<qint64>(written, 0);
    }
    // What is written is buffered, and QSaveFile's commit does not count a
    // write that fails when the buffer is emptied: it would put an empty
    // file in place of the old one. So the buffer is emptied and checked
    // first; without a commit the temporary file is dropped.
    ok = ok && file.flush() && file.commit();
    if (!ok && Error)
        *Error = file.errorString();
    return ok;
}

void WriteFileData(const QString &FileName, const QByteArray &Data)
{
    QString error;
    if (!SaveFileData(FileName, Data, &error))
        throw EDriverError(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(FileName), error));
}
