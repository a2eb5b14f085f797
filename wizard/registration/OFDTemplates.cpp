#include "OFDTemplates.h"

#include "common/Gettext.h"
#include "driver/TarvoError.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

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

} // namespace

QString OFDTemplateFolder()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    QDir(base).mkpath(QStringLiteral("TestTarvo"));
    return base + QStringLiteral("/TestTarvo/Regwise/Templates");
}

QStringList OFDTemplateFiles()
{
    const QDir folder(OFDTemplateFolder());
    QStringList files;
    for (const QString &name : folder.entryList({QStringLiteral("*.xml")}, QDir::Files))
        files << folder.filePath(name);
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
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        TemplateError(FileName, file.errorString());
    QXmlStreamReader xml(&file);
    TOFDTemplate result;
    if (ReadRoot(xml)) {
        while (xml.readNextStartElement()) {
            const auto *element = std::find_if(std::begin(kElements), std::end(kElements),
                                               [&](const TElement &e) { return xml.name() == QLatin1String(e.name); });
            if (element == std::end(kElements)) {
                xml.skipCurrentElement();
                continue;
            }
            result.*(element->field) = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        }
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
    QSaveFile file(FileName);
    if (!file.open(QIODevice::WriteOnly))
        TemplateError(FileName, file.errorString());
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.writeStartDocument(QStringLiteral("1.0"));
    xml.writeStartElement(kRoot);
    for (const TElement &e : kElements)
        xml.writeTextElement(QLatin1String(e.name), Template.*(e.field));
    xml.writeEndElement();
    xml.writeEndDocument();
    if (xml.hasError() || !file.commit())
        TemplateError(FileName, file.errorString());
}
