#pragma once
// Reads a "w:sectPr": the kind of section break, the page attributes
// (margins and orientation, header and footer texts, visibility and
// distances) and the section attributes (columns, column order) that the
// block-content reader lays over the section's text.

#include "docx/readers/VXDXIGenericReaders.h"

#include "pf/Geometry.h"

class VXPageMarginsAndOrientation;

class VXDXISectionAttributesReader : public VXDXIReader {
public:
    static pf::Ref<VXDXISectionAttributesReader> reader() { return pf::make<VXDXISectionAttributesReader>(); }
    void attachToParser(VXXMLParser* parser);
    void attachToParserAttributes(VXXMLParser* parser, pf::Dictionary*) override { attachToParser(parser); }
    void clear();
    void finish() {}

    int32_t sectionType() const { return sectionType_; }
    pf::Size pageSize() const { return pageSize_; }
    pf::Ref<VXPageMarginsAndOrientation> marginsAndOrientation() const;
    pf::Ref<pf::MutableDictionary> sectionAttributes(VXDXIBuilderContext* context) const;
    // The default page attributes, the preceding section's headers, and
    // this section's own settings on top.
    pf::Ref<pf::MutableDictionary> pageAttributesLastPageAttributes(VXDXIBuilderContext* context,
                                                                    const pf::Dictionary* lastPageAttributes) const;
    void setPageAttributeForKey(const pf::Ref<pf::Object>& value, const QString& key);
    void setSectionAttributeForKey(const pf::Ref<pf::Object>& value, const QString& key);

    bool parserDidStartElementAttributes(VXXMLParser* parser, const QString& name, pf::Dictionary* attributes) override;
    const char* className() const override { return "VXDXISectionAttributesReader"; }

private:
    bool readHooterReference(VXXMLParser* parser, pf::Dictionary* attributes, bool header);

    int32_t sectionType_ = 0;
    bool titlePage_ = false;   // "w:titlePg": the first page has hooters of its own
    pf::Ref<pf::MutableDictionary> pageAttributes_;
    pf::Ref<pf::MutableDictionary> sectionAttributes_;
    pf::Size pageSize_{595, 842};
    pf::Ref<VXDXIDummyReader> dummyReader_;
};
