#pragma once
// Writes a generic document map (see VXXMLGenericXMLExtractor.h) back as
// XML: the declaration, then the document's sub-elements (the document map's
// own name is not written).

#include "foundation/xml/VXXMLBuffer.h"

#include "pf/Array.h"
#include "pf/Dictionary.h"

class VXXMLGenericXMLWriter : public pf::Object {
public:
    explicit VXXMLGenericXMLWriter(const pf::Dictionary* rootDictionary);
    static pf::Ref<VXXMLGenericXMLWriter> initWithRootDictionary(const pf::Dictionary* rootDictionary)
    {
        return pf::make<VXXMLGenericXMLWriter>(rootDictionary);
    }
    static QByteArray xmlDataWithDocumentDictionary(const pf::Dictionary* document);

    void writeToOutput();
    // A map as an element, a string as escaped text; anything else is
    // skipped with a line in the log.
    void outputElement(const pf::Object* item);
    void outputElemenAttributes(const pf::Dictionary* attributes);
    void outputSubElements(const pf::Array* items);
    VXXMLBuffer* outputBuffer() const { return outputBuffer_.get(); }

    const char* className() const override { return "VXXMLGenericXMLWriter"; }

private:
    pf::Ref<pf::Dictionary> rootDictionary_;
    pf::Ref<VXXMLBuffer> outputBuffer_;
};
