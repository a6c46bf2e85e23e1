/*
 * Turns a map tree back into XML by a depth-first walk: writeToOutput starts at the root's
 * sub-elements, and outputElement and outputSubElements call each other once per nested level.
 * Everything goes into one shared buffer in the order of the calls, so the bytes are complete only
 * after writeToOutput has returned.
 */
#include "foundation/xml/VXXMLGenericXMLWriter.h"

#include "foundation/logging/VXLog.h"
#include "foundation/xml/VXXMLGenericXMLExtractor.h"

#include "pf/String.h"

// The cast only serves the holding reference; no method here changes the map.
VXXMLGenericXMLWriter::VXXMLGenericXMLWriter(const pf::Dictionary* rootDictionary)
    : rootDictionary_(const_cast<pf::Dictionary*>(rootDictionary)), outputBuffer_(VXXMLBuffer::create())
{
}

QByteArray VXXMLGenericXMLWriter::xmlDataWithDocumentDictionary(const pf::Dictionary* document)
{
    auto writer = initWithRootDictionary(document);
    writer->writeToOutput();
    return writer->outputBuffer()->makeDataYesCopy();
}

void VXXMLGenericXMLWriter::writeToOutput()
{
    // A new buffer for each run, so that a second call does not append to the first document.
    outputBuffer_ = VXXMLBuffer::create();
    outputBuffer_->addXMLDeclaration();
    // A null root has no sub-elements, which leaves the declaration alone.
    outputSubElements(subelements(rootDictionary_.get()));
}

void VXXMLGenericXMLWriter::outputElement(const pf::Object* item)
{
    if (auto* element = dynamic_cast<const pf::Dictionary*>(item)) {
        // Held in a local because the opening and the closing call both take a pointer into these
        // bytes.
        const QByteArray name = pf::stringValue(element->objectForKey(VXGXEName)).toUtf8();
        outputBuffer_->openElement(name.constData());
        // Attributes belong to the opening tag, so they must be added before any content.
        outputElemenAttributes(dynamic_cast<pf::Dictionary*>(element->objectForKey(VXGXEAttributes)));
        outputSubElements(subelements(element));
        outputBuffer_->closeElement(name.constData());
    } else if (auto* text = dynamic_cast<const pf::String*>(item)) {
        outputBuffer_->pushString(text->value());
    } else {
        // A null item ends up here too, since both casts give null for it.
        VXLog_imp(1, "outputElement: VXXMLGenericXMLWriter bad element type");
    }
}

void VXXMLGenericXMLWriter::outputElemenAttributes(const pf::Dictionary* attributes)
{
    if (!attributes)
        return;
    for (const auto& entry : *attributes)
        outputBuffer_->addStringAttributeValue(pf::stringValue(entry.key).toUtf8().constData(),
                                               pf::stringValue(entry.value).toUtf8().constData());
}

void VXXMLGenericXMLWriter::outputSubElements(const pf::Array* items)
{
    if (!items)
        return;
    for (const auto& item : *items)
        outputElement(item.get());
}
