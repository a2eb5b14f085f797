#include "FileUtils.h"

#include "driver/TarvoError.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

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

void WriteFileData(const QString &FileName, const QByteArray &Data)
{
    QSaveFile file(FileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(Data) != Data.size() || !file.commit())
        raiseFileError(file);
}
