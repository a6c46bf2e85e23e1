#pragma once
// The relationships of one part of a package, numbered "rId1", "rId2", …
// in the order registered.

#include "foundation/xml/VXXMLWriterElement.h"

#include <QString>

#include <vector>

class VXDXERelsGenerator {
public:
    // The type is the name after the office-document relationships prefix
    // ("styles", "hyperlink"). An external target is kept as the reader
    // gives it (escaped when written); its mode is "External".
    QString addRelationship(const QString& typeName, const QString& target, bool external = false);
    bool isEmpty() const { return elements_.empty(); }
    pf::Ref<VXXMLWriterElement> element() const;

private:
    std::vector<pf::Ref<pf::Object>> elements_;
};
