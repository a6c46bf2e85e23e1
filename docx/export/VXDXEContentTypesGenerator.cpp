/*
 * Keeps two ordered lists of key and content type, one for extensions and one for part names, and
 * writes both out as a single element.
 */
#include "docx/export/VXDXEContentTypesGenerator.h"

#include "docx/export/VXDXEElements.h"

void VXDXEContentTypesGenerator::put(Entries& entries, const QString& key, const QString& contentType)
{
    // Keys match without regard to case, and a match changes only the type: registering "png" and
    // then "PNG" leaves one entry, still spelled "png" and in its first place, with the second
    // type.
    for (auto& entry : entries)
        if (entry.first.compare(key, Qt::CaseInsensitive) == 0) {
            entry.second = contentType;
            return;
        }
    entries.emplace_back(key, contentType);
}

void VXDXEContentTypesGenerator::addContentTypeForExtension(const QString& contentType, const QString& extension)
{
    // The extension is written as passed, and the package format expects it without a leading dot.
    put(defaults_, extension, contentType);
}

void VXDXEContentTypesGenerator::addContentTypeForPartName(const QString& contentType, const QString& partName)
{
    put(overrides_, partName, contentType);
}

pf::Ref<VXXMLWriterElement> VXDXEContentTypesGenerator::element() const
{
    VXDXEElementList children;
    for (const auto& [extension, type] : defaults_)
        children.push_back(VXDXEElements::element(
            QStringLiteral("Default"), {{QStringLiteral("Extension"), extension}, {QStringLiteral("ContentType"), type}}));
    for (const auto& [part, type] : overrides_)
        children.push_back(VXDXEElements::element(
            QStringLiteral("Override"), {{QStringLiteral("PartName"), part}, {QStringLiteral("ContentType"), type}}));
    return VXDXEElements::element(
        QStringLiteral("Types"),
        {{QStringLiteral("xmlns"), QStringLiteral("http://schemas.openxmlformats.org/package/2006/content-types")}},
        std::move(children));
}
