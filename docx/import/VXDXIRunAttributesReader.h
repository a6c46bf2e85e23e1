#pragma once
// Run properties ("w:rPr") in two steps: the reader collects the raw values
// of one element, and `resolveReadAttributesWithBaseAttributes` turns them
// into character attributes over a base (a paragraph's or a style's).

#include "docx/readers/VXDXIGenericReaders.h"

class VXDXIRunAttributesReader : public VXDXIReader {
public:
    static pf::Ref<VXDXIRunAttributesReader> reader() { return pf::make<VXDXIRunAttributesReader>(); }
    void attachToParserAttributes(VXXMLParser* parser, pf::Dictionary* attributes) override;
    // The raw values (a copy), none before any were read.
    pf::Ref<pf::Object> makeObject(VXDXIBuilderContext* context) override;
    void clear();
    bool parserDidStartElementAttributes(VXXMLParser* parser, const QString& name, pf::Dictionary* attributes) override;
    bool parserDidEndElement(VXXMLParser* parser, const QString& name) override;

    static pf::Ref<pf::Dictionary> resolveReadAttributesWithBaseAttributes(const pf::Dictionary* read,
                                                                           const pf::Dictionary* base);
    const char* className() const override { return "VXDXIRunAttributesReader"; }

private:
    pf::Ref<pf::MutableDictionary> objects_;
    pf::Ref<VXDXIRunAttributesReader> changeReader_;   // the properties before a tracked change
};
