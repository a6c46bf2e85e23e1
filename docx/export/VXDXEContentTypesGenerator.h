#pragma once
// The entries of a package's "[Content_Types].xml": a content type per file
// extension and per part name. A second registration under one key
// replaces the first.

#include "foundation/xml/VXXMLWriterElement.h"

#include <QString>

#include <utility>
#include <vector>

class VXDXEContentTypesGenerator {
public:
    void addContentTypeForExtension(const QString& contentType, const QString& extension);
    void addContentTypeForPartName(const QString& contentType, const QString& partName);
    // "Types" holding every Default, then every Override, each group in
    // the order first registered.
    pf::Ref<VXXMLWriterElement> element() const;

private:
    using Entries = std::vector<std::pair<QString, QString>>;
    static void put(Entries& entries, const QString& key, const QString& contentType);
    Entries defaults_;
    Entries overrides_;
};
