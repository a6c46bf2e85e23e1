#pragma once
// Reads the object inside a "custom-inline" element. The element's first
// child names the object's class; only classes registered here as custom
// inline objects are made, so a document cannot have any other class built
// by naming it. A child naming no registered class gives no object, and the
// text reader then inserts nothing for the element.
//
// The text decoder makes one builder per "custom-inline" element.

#include "foundation/xml/VXXMLCoding.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

#include <QString>

class VXTarsinXMLCustomInlineBuilder : public VXXMLObjectBuilding {
public:
    static pf::Ref<VXTarsinXMLCustomInlineBuilder> create() { return pf::make<VXTarsinXMLCustomInlineBuilder>(); }

    // Allows the class (by its name) inside "custom-inline" elements, for
    // the whole process; its xmlBuilder reads the object's element.
    static void registerCustomInlineClass(const VXXMLClass* inlineClass);
    // The registered class of that name, or none.
    static const VXXMLClass* customInlineClassNamed(const QString& name);

    void attachToParserAttributes(VXXMLParser* parser, pf::Dictionary* attributes) override;
    // The object read, or none.
    pf::Ref<pf::Object> makeObject(pf::Object* context) override;
    // The first element names the class; the object's own builder reads it.
    // Every later element of the content is ignored.
    bool parserDidStartElementAttributes(VXXMLParser* parser, const QString& name, pf::Dictionary* attributes) override;
    bool parserDidEndElement(VXXMLParser* parser, const QString& name) override;
    bool parserFoundCharacters(VXXMLParser*, const QString&) override { return true; }
    const char* className() const override { return "VXTarsinXMLCustomInlineBuilder"; }
    pf::Ref<VXXMLObjectBuilding> freshCopy() const override { return pf::make<VXTarsinXMLCustomInlineBuilder>(); }

    const QString& inlineClassName() const { return inlineClassName_; }

private:
    QString inlineClassName_;
    pf::Ref<VXXMLObjectBuilding> inlineBuilder_;
    pf::Ref<pf::Object> inlineObject_;
    bool isParsingObject_ = false;
};
