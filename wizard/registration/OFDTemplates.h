#pragma once
// OFD templates: XML files (root element OFDParams) that fill the OFD
// settings page. Read with QXmlStreamReader, which expands no entities
// beyond XML's own, so a file cannot pull in other files or grow without
// bound; written whole or not at all (QSaveFile).
//
// The folder: the application-data folder shared by the programs
// (QStandardPaths::GenericDataLocation, on Linux $XDG_DATA_HOME or
// ~/.local/share), then "TestTarvo/Regwise/Templates". "TestTarvo" is made
// when it is missing; the templates folder itself is not.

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

QString OFDTemplateFolder();
// The "*.xml" files of the folder; the last whose path holds "ЯРУС (ОФД-Я)"
// comes first.
QStringList OFDTemplateFiles();
// Reads a template; a missing element gives the empty text. A file that
// cannot be read or is not well-formed XML raises EDriverError naming the
// file and the reader's error.
TOFDTemplate ReadOFDTemplate(const QString &FileName);
// Writes a template, elements in the order of TOFDTemplate; a failure
// raises EDriverError and leaves any earlier file as it was.
void WriteOFDTemplate(const QString &FileName, const TOFDTemplate &Template);
