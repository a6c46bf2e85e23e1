#include "foundation/xml/VXXMLGenericXMLExtractor.h"

#include "foundation/logging/VXLog.h"

#include "pf/String.h"

namespace {
// A tree nests as deep as its document; beyond this the maps' destruction
// (and writing them back) would run out of stack on hostile input.
constexpr size_t kMaximumDepth = 4096;
}

VXXMLGenericXMLExtractor::VXXMLGenericXMLExtractor()
{
    auto document = pf::MutableDictionary::create();
    document->setObjectForKey(pf::str("root-element"), VXGXEName);
    document->setObjectForKey(pf::MutableArray::create(), VXGXESubElements);
    stack_.push_back(document);
}

pf::Ref<pf::Dictionary> VXXMLGenericXMLExtractor::extractDocumentDictionaryWithDataError(const QByteArray& data,
                                                                                         pf::Ref<pf::Error>* outError)
{
    auto extractor = create();
    auto parser = VXXMLParserImp::initWithData(data);
    parser->setDelegate(extractor.get());
    bool parsed = parser->parse();
    if (parsed && extractor->stack_.size() > 1) {
        // The data ended inside an element: a cut document is not a document.
        parser->setErrorCode(VXXMLParserUnexpectedEndOfFile);
        parsed = false;
    }
    pf::setError(outError, parsed ? nullptr : pf::Ref<pf::Error>(parser->error()));
    return parsed ? pf::Ref<pf::Dictionary>(extractor->documentDictionary()) : nullptr;
}

pf::MutableArray* VXXMLGenericXMLExtractor::subElementsOfTop()
{
    pf::MutableDictionary* top = stack_.back().get();
    auto* items = dynamic_cast<pf::MutableArray*>(top->objectForKey(VXGXESubElements));
    if (!items) {
        auto made = pf::MutableArray::create();
        top->setObjectForKey(made, VXGXESubElements);
        items = made.get();
    }
    return items;
}

bool VXXMLGenericXMLExtractor::parserDidStartElementAttributes(VXXMLParser*, const QString& name, pf::Dictionary* attributes)
{
    if (stack_.size() > kMaximumDepth)
        return false;
    flushText();
    auto element = pf::MutableDictionary::create();
    element->setObjectForKey(pf::str(name), VXGXEName);
    if (attributes)
        element->setObjectForKey(attributes->copy(), VXGXEAttributes);
    subElementsOfTop()->addObject(element);
    stack_.push_back(element);
    return true;
}

bool VXXMLGenericXMLExtractor::parserDidEndElement(VXXMLParser*, const QString&)
{
    flushText();
    if (stack_.size() > 1)
        stack_.pop_back();
    return true;
}

// The pieces of one stretch of text are joined here and become one string
// item when the stretch ends (at a child's start or the element's end):
// joining them item by item would copy the text once per piece.
bool VXXMLGenericXMLExtractor::parserFoundCharacters(VXXMLParser*, const QString& characters)
{
    if (!pendingText_)
        pendingText_ = characters;
    else
        *pendingText_ += characters;
    return true;
}

void VXXMLGenericXMLExtractor::flushText()
{
    if (pendingText_)
        subElementsOfTop()->addObject(pf::str(*std::exchange(pendingText_, std::nullopt)));
}

pf::Array* subelements(const pf::Dictionary* element)
{
    return element ? dynamic_cast<pf::Array*>(element->objectForKey(VXGXESubElements)) : nullptr;
}

pf::Dictionary* subelementNamed(const pf::Dictionary* element, const QString& name)
{
    if (pf::Array* items = subelements(element))
        for (const auto& item : *items)
            if (auto* child = dynamic_cast<pf::Dictionary*>(item.get()))
                if (pf::stringValue(child->objectForKey(VXGXEName)) == name)
                    return child;
    return nullptr;
}

QString textSubelementNamed(const pf::Dictionary* element, const QString& name)
{
    pf::Array* items = subelements(subelementNamed(element, name));
    if (auto* text = items ? dynamic_cast<pf::String*>(items->lastObject()) : nullptr)
        return text->value();
    VXLog_imp(1, "textSubelementNamed - not a text subelement: %@", element);
    return QString();
}
