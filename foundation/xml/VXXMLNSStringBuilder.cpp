/*
 * Gathers an element's text and gives it as a string, or uses it as a reference to look up in the
 * archive context. Attaching clears the text, the characters callback appends to it, and
 * makeObject takes it out.
 */
#include "foundation/xml/VXXMLNSStringBuilder.h"

#include "pf/String.h"

pf::Ref<VXXMLNSStringBuilder> VXXMLNSStringBuilder::builder()
{
    // One per thread: the instance holds the state of the element being read.
    static thread_local const pf::Ref<VXXMLNSStringBuilder> shared = pf::make<VXXMLNSStringBuilder>();
    return shared;
}

void VXXMLNSStringBuilder::attachToParserAttributes(VXXMLParser* parser, pf::Dictionary*)
{
    string_ = QString();
    parser->setDelegate(this);
}

bool VXXMLNSStringBuilder::parserFoundCharacters(VXXMLParser*, const QString& characters)
{
    // Text can come in pieces: "ab" and then "c" give "abc".
    string_ += characters;
    return true;
}

QString VXXMLNSStringBuilder::takeString()
{
    return std::exchange(string_, QString());
}

pf::Ref<pf::Object> VXXMLNSStringBuilder::makeObject(pf::Object*)
{
    return pf::str(takeString());
}

pf::Ref<VXXMLPooledObjectReferenceBuilder> VXXMLPooledObjectReferenceBuilder::builder()
{
    // Per thread as well, since the inherited text changes during a read.
    static thread_local const pf::Ref<VXXMLPooledObjectReferenceBuilder> shared = create();
    return shared;
}

pf::Ref<pf::Object> VXXMLPooledObjectReferenceBuilder::makeObject(pf::Object* context)
{
    // Taken before the context is checked, so the text is cleared even when there is no archive
    // and the result is none.
    const QString reference = takeString();
    auto* archive = VXXMLBuildingContext(context);
    return archive ? archive->getPooledObjectForReference(reference) : nullptr;
}

pf::Ref<pf::Object> VXXMLBinaryObjectReferenceBuilder::makeObject(pf::Object* context)
{
    const QString reference = takeString();
    auto* archive = VXXMLBuildingContext(context);
    return archive ? archive->getBinaryObjectForReference(reference) : nullptr;
}
