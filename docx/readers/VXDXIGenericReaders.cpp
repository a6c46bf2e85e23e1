/*
 * Implements the reusable readers that turn an element into an object in two steps: attaching
 * resets the reader and makes it the parser's delegate, and makeObject hands over the result once
 * the element has ended. The dictionary reader joins the others together by attaching a child
 * reader when a nested element starts and asking it for its object when that element ends.
 * Elements it has no reader for go to a dummy reader, which takes their events and stores nothing.
 */
#include "docx/readers/VXDXIGenericReaders.h"

#include "docx/conversions/VXDXValueConversions.h"
#include "docx/import/VXDXIBuilderContext.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

#include "pf/Null.h"
#include "pf/Number.h"

#include <typeinfo>

void VXDXIReader::attachToParserAttributes(VXXMLParser* parser, pf::Dictionary*) { parser->setDelegate(this); }

pf::Ref<pf::Object> VXDXIReader::makeObject(VXDXIBuilderContext*) { return nullptr; }

VXDXIBuilderContext* VXDXIContext(VXXMLParser* parser)
{
    pf::Object* context = parser ? parser->context() : nullptr;
    if (!context)
        return nullptr;
    // Every reader asks at every element, and the cast across the context's
    // classes is slow: an object at the address of the last one asked about,
    // and of its class, gives the same answer.
    struct Answer {
        const pf::Object* context = nullptr;
        const std::type_info* type = nullptr;
        VXDXIBuilderContext* builder = nullptr;
    };
    thread_local Answer last;
    // The null context has to be turned away before this point, since typeid of a dereferenced
    // null pointer throws. Comparing the addresses of the type objects is enough: a mismatch costs
    // no more than another cast.
    const std::type_info* type = &typeid(*context);
    if (last.context != context || last.type != type)
        last = {context, type, dynamic_cast<VXDXIBuilderContext*>(context)};
    return last.builder;
}

pf::Ref<pf::Object> VXDXIDummyReader::makeObject(VXDXIBuilderContext*) { return pf::Ref<pf::Object>(pf::Null::null()); }

void VXDXIDictionaryReader::setObjectForKey(const pf::Ref<pf::Object>& object, const QString& key)
{
    if (!objects_)
        objects_ = pf::MutableDictionary::create();
    objects_->setObjectForKey(object, key);
}

void VXDXIDictionaryReader::attachToParserAttributes(VXXMLParser* parser, pf::Dictionary* attributes)
{
    // The dictionary is emptied and not dropped. An element without children that follows a filled
    // one therefore gives an empty dictionary, whereas a reader that has never stored anything
    // gives none.
    if (objects_)
        objects_->removeAllObjects();
    hasCurrentKey_ = false;
    if (retainAttributes_) {
        if (!objects_)
            objects_ = pf::MutableDictionary::create();
        if (attributes)
            objects_->addEntriesFromDictionary(attributes);
    }
    parser->setDelegate(this);
}

pf::Ref<pf::Object> VXDXIDictionaryReader::makeObject(VXDXIBuilderContext*)
{
    if (!objects_)
        return nullptr;
    // The reader is attached again for the next element and clears its dictionary then; the copy
    // keeps results already handed out from being emptied with it.
    return objects_->copy();
}

bool VXDXIDictionaryReader::parserDidStartElementAttributes(VXXMLParser* parser, const QString& name,
                                                            pf::Dictionary* attributes)
{
    if (singleSubreader_) {
        if (name == singleSubreaderElementName_) {
            singleSubreader_->attachToParserAttributes(parser, attributes);
            // An element without the key attribute is still given to the child reader, which has
            // to take its nested events, but its result is not stored. An empty attribute does
            // count as a key, as only a null string means absent.
            const QString key = VXDXIAttribute(attributes, singleSubreaderKeyAttribute_);
            hasCurrentKey_ = !key.isNull();
            currentSubreaderKey_ = key;
            return true;
        }
    } else if (VXDXIReader* reader = subreaders_.value(name).get()) {
        reader->attachToParserAttributes(parser, attributes);
        return true;
    }
    if (!dummyReader_)
        dummyReader_ = VXDXIDummyReader::reader();
    dummyReader_->attachToParser(parser);
    return true;
}

bool VXDXIDictionaryReader::parserDidEndElement(VXXMLParser* parser, const QString& name)
{
    if (singleSubreader_) {
        if (hasCurrentKey_) {
            if (pf::Ref<pf::Object> object = singleSubreader_->makeObject(VXDXIContext(parser)))
                setObjectForKey(object, currentSubreaderKey_);
        }
        // Without this reset, the end of a later element that went to the dummy reader would store
        // the child's last object again under the old key.
        hasCurrentKey_ = false;
        return true;
    }
    if (VXDXIReader* reader = subreaders_.value(name).get()) {
        // A reader that gives none leaves no entry, while a dummy reader registered under a name
        // leaves the null object there. When an element repeats, the last result that exists
        // stands.
        if (pf::Ref<pf::Object> object = reader->makeObject(VXDXIContext(parser)))
            setObjectForKey(object, name);
    }
    return true;
}

void VXDXIAttributesRetainerReader::attachToParserAttributes(VXXMLParser* parser, pf::Dictionary* attributes)
{
    attributes_ = attributes ? pf::dynamicCast<pf::Dictionary>(attributes->copy()) : pf::Dictionary::create();
    parser->setDelegate(this);
}

pf::Ref<pf::Object> VXDXIAttributesRetainerReader::makeObject(VXDXIBuilderContext*) { return attributes_; }

void VXDXIStringValueReader::attachToParserAttributes(VXXMLParser* parser, pf::Dictionary* attributes)
{
    readValue_ = VXDXIVal(attributes);
    parser->setDelegate(this);
}

pf::Ref<pf::Object> VXDXIStringValueReader::makeObject(VXDXIBuilderContext*)
{
    return pf::str(readValue_.isNull() ? QString(QLatin1String("")) : readValue_);
}

void VXDXIBoolValueReader::attachToParserAttributes(VXXMLParser* parser, pf::Dictionary* attributes)
{
    readValue_ = VXDXOnOffValue(VXDXIVal(attributes));
    parser->setDelegate(this);
}

pf::Ref<pf::Object> VXDXIBoolValueReader::makeObject(VXDXIBuilderContext*) { return pf::numBool(readValue_); }
