#include "OFDTemplates.h"

#include "common/CodePages.h"
#include "common/FileUtils.h"
#include "common/Gettext.h"
#include "driver/TarvoError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>

namespace {

const QLatin1String kRoot("OFDParams");

// Element names and the template's fields, in the order they are written.
struct TElement
{
    const char *name;
    QString TOFDTemplate::*field;
};

const TElement kElements[] = {
    {"OFDServer", &TOFDTemplate::OFDServer},     {"OFDPort", &TOFDTemplate::OFDPort},
    {"OFDName", &TOFDTemplate::OFDName},         {"OFDUrl", &TOFDTemplate::OFDUrl},
    {"INNOFD", &TOFDTemplate::INNOFD},           {"TaxOfficeURL", &TOFDTemplate::TaxOfficeURL},
    {"ServerKM", &TOFDTemplate::ServerKM},       {"PortKM", &TOFDTemplate::PortKM},
    {"SenderEmail", &TOFDTemplate::SenderEmail},
};

[[noreturn]] void TemplateError(const QString &FileName, const QString &Reason)
{
    throw EDriverError(_("Ошибка шаблона ОФД %1: %2").arg(QDir::toNativeSeparators(FileName), Reason));
}

// The file's bytes, at most kOFDTemplateMaxSize of them: a larger file is
// refused before the XML reader sees it (a deep nesting or a flood of
// attributes takes the reader time and memory in proportion).
QByteArray ReadTemplateData(const QString &FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        TemplateError(FileName, file.errorString());
    const QByteArray data = file.read(kOFDTemplateMaxSize + 1);
    if (file.error() != QFileDevice::NoError)
        TemplateError(FileName, file.errorString());
    if (data.size() > kOFDTemplateMaxSize)
        TemplateError(FileName, _("файл больше %1 КиБ").arg(kOFDTemplateMaxSize / 1024));
    return data;
}

// Whether the reader is to find the encoding itself: the XML declaration
// names one, or a UTF-16 byte order mark starts the file.
bool NamesItsEncoding(const QByteArray &Data)
{
    if (Data.startsWith("\xFF\xFE") || Data.startsWith("\xFE\xFF"))
        return true;
    const qsizetype end = Data.indexOf("?>");
    return Data.startsWith("<?xml") && end > 0 && Data.left(end).contains("encoding");
}

// Sets the reader on the file's text. Without a named encoding XML's is
// UTF-8; a file that is not valid UTF-8 then is one written on a Windows
// machine, read as windows-1251.
void SetInput(QXmlStreamReader &xml, const QByteArray &Data)
{
    if (NamesItsEncoding(Data))
        xml.addData(Data);
    else
        xml.addData(DecodeTextFile(Data));
}

// Moves to the root element. A document type declaration is refused: a
// template has none, and its entities are the one way XML expands text.
bool ReadRoot(QXmlStreamReader &xml)
{
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
            xml.raiseError(QStringLiteral("a document type declaration is not allowed"));
            return false;
        case QXmlStreamReader::StartElement:
            if (xml.name() == kRoot)
                return true;
            xml.raiseError(QStringLiteral("no element OFDParams"));
            return false;
        default:
            break;
        }
    }
    return false;
}

// The root's elements: a known one gives its text (markup inside it is an
// error), an unknown one is skipped whole. Neither recurses, so no depth of
// nesting runs the stack out.
void ReadElements(QXmlStreamReader &xml, TOFDTemplate &result)
{
    while (xml.readNextStartElement()) {
        const auto *element = std::find_if(std::begin(kElements), std::end(kElements),
                                           [&](const TElement &e) { return xml.name() == QLatin1String(e.name); });
        if (element == std::end(kElements))
            xml.skipCurrentElement();
        else
            result.*(element->field) = xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
    }
}

} // namespace

QString OFDTemplateFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                           QStringLiteral("/TestTarvo/Regwise/Templates");
    QDir().mkpath(folder);
    return folder;
}

QString OFDSystemTemplateFolder()
{
    return QDir::cleanPath(
        QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral(KELVAR_OFD_TEMPLATES_RELDIR)));
}

QStringList OFDTemplateFiles() { return OFDTemplateFilesIn({OFDTemplateFolder(), OFDSystemTemplateFolder()}); }

QStringList OFDTemplateFilesIn(const QStringList &Folders)
{
    QStringList files;
    QSet<QString> names;
    for (const QString &path : Folders) {
        const QDir folder(path);
        for (const QString &name : folder.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name)) {
            if (names.contains(name))
                continue;
            names.insert(name);
            files << folder.filePath(name);
        }
    }
    for (int i = files.size() - 1; i > 0; --i) {
        if (files[i].contains(QStringLiteral("ЯРУС (ОФД-Я)"))) {
            files.move(i, 0);
            break;
        }
    }
    return files;
}

TOFDTemplate ReadOFDTemplate(const QString &FileName)
{
    QXmlStreamReader xml;
    SetInput(xml, ReadTemplateData(FileName));
    TOFDTemplate result;
    if (ReadRoot(xml)) {
        ReadElements(xml, result);
        // Read to the end, so damage after the known elements is found too.
        while (!xml.atEnd())
            xml.readNext();
    }
    if (xml.hasError())
        TemplateError(
            FileName,
            QStringLiteral("%1 (%2:%3)").arg(xml.errorString()).arg(xml.lineNumber()).arg(xml.columnNumber()));
    return result;
}

void WriteOFDTemplate(const QString &FileName, const TOFDTemplate &Template)
{
    QByteArray data;
    QXmlStreamWriter xml(&data);
    xml.setAutoFormatting(true);
    xml.writeStartDocument(QStringLiteral("1.0"));
    xml.writeStartElement(kRoot);
    for (const TElement &e : kElements)
        xml.writeTextElement(QLatin1String(e.name), Template.*(e.field));
    xml.writeEndElement();
    xml.writeEndDocument();
    QString error;
    if (!SaveFileData(FileName, data, &error))
        TemplateError(FileName, error);
}
