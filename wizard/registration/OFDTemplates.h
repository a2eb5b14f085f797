#pragma once
// OFD templates: XML files (root element OFDParams) that fill the OFD
// settings page. Read with QXmlStreamReader, which expands no entities
// beyond XML's own, so a file cannot pull in other files or grow without
// bound; a file over kOFDTemplateMaxSize is not read at all, and only the
// root's own elements are looked at, each holding text alone. Written whole
// or not at all (common/FileUtils.h).
//
// The user's folder: the application-data folder shared by the programs
// (QStandardPaths::GenericDataLocation, on Linux $XDG_DATA_HOME or
// ~/.local/share), then "TestTarvo/Regwise/Templates", made when missing.
// The package's folder: share/regwise/ofd-templates under the installation
// prefix, found beside the program (../share/regwise/ofd-templates from its
// bin folder), holding the templates installed for every user.

#include <QString>
#include <QStringList>

// The values a template carries, as the page's fields show them.
struct TOFDTemplate
{
    QString OFDServer;
    QString OFDPort;
    QString OFDName;
    QString OFDUrl;
    QString INNOFD;
    QString TaxOfficeURL;
    QString ServerKM;
    QString PortKM;
    QString SenderEmail;
};

// The largest template file read (a template holds a few short texts).
constexpr qint64 kOFDTemplateMaxSize = 64 * 1024;

// The user's templates folder, made when missing.
QString OFDTemplateFolder();
// The templates folder of the installed package.
QString OFDSystemTemplateFolder();
// The templates of the user's folder and of the package's folder.
QStringList OFDTemplateFiles();
// The "*.xml" files of the folders, in their order; a file whose name an
// earlier folder has already given is left out (the user's own template
// stands for the installed one). The last whose path holds "ЯРУС (ОФД-Я)"
// comes first.
QStringList OFDTemplateFilesIn(const QStringList &Folders);
// Reads a template; a missing element gives the empty text. A file that
// cannot be read, is larger than kOFDTemplateMaxSize, is not well-formed XML
// or has markup inside a value raises EDriverError naming the file and the
// reason. Text without an encoding declaration that is not UTF-8 is read as
// windows-1251 (a template made on a Windows machine).
TOFDTemplate ReadOFDTemplate(const QString &FileName);
// Writes a template, elements in the order of TOFDTemplate; a failure
// raises EDriverError and leaves any earlier file as it was.
void WriteOFDTemplate(const QString &FileName, const TOFDTemplate &Template);
