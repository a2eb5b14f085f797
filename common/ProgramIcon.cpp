/*
 * Makes a program's icon from the desktop's icon theme, falling back to the PNGs compiled into the
 * resources, and can set it as the whole application's icon.
 */
#include "ProgramIcon.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// Every size built in, from :/icons/hicolor/<size>x<size>/apps/<name>.png.
QIcon bundledIcon(const QString &name)
{
    QIcon icon;
    const QDir hicolor(QStringLiteral(":/icons/hicolor"));
    // Each subfolder of the resource tree is one size; sizes without this name's PNG are skipped,
    // so an unknown name gives an empty fallback icon.
    for (const QString &size : hicolor.entryList(QDir::Dirs)) {
        const QString file = hicolor.filePath(QStringLiteral("%1/apps/%2.png").arg(size, name));
        if (QFileInfo::exists(file))
            icon.addFile(file);
    }
    return icon;
}

} // namespace

QIcon ProgramIcon(const QString &Name) { return QIcon::fromTheme(Name, bundledIcon(Name)); }

void SetProgramIcon(const QString &Name) { QApplication::setWindowIcon(ProgramIcon(Name)); }
