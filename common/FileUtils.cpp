#include "FileUtils.h"

#include "TarvoError.h"

#include <QDir>
#include <QFile>

namespace {
[[noreturn]] void raiseFileError(const QFile &file)
{
    throw EDriverError(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(file.fileName()),
                                                    file.errorString()));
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
