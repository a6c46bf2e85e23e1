/*
 * Builds XML trees from elements that are not changed once made, and writes them depth first into
 * a buffer. Merging, renaming and wrapping each make a new element through the constructor, and
 * copy() answers the element itself, so subtrees can be shared between trees. On output,
 * outputToXMLBuffer and outputContentToXMLBuffer call each other down the tree.
 */
#include "foundation/xml/VXXMLWriterElement.h"

#include "pf/String.h"

namespace {

// The items a content contributes to a merged content.
void appendItems(const pf::Object* content, std::vector<pf::Ref<pf::Object>>& items)
{
    if (!content)
        return;
    // Only the outermost array is flattened; an array inside it stays a single item. The
    // const_cast merely lets the list hold a reference, as the item is not changed.
    if (auto* array = dynamic_cast<const pf::Array*>(content))
        items.insert(items.end(), array->begin(), array->end());
    else
        items.emplace_back(const_cast<pf::Object*>(content));
}

} // namespace

// Attributes and content are copied so that a caller who later changes its own dictionary or array
// does not alter the element.
VXXMLWriterElement::VXXMLWriterElement(const QString& name, const pf::Dictionary* attributes, const pf::Object* content)
    : name_(name),
      attributes_(attributes ? pf::dynamicCast<pf::Dictionary>(attributes->copy()) : nullptr),
      content_(content ? content->copy() : nullptr)
{
}

void VXXMLWriterElement::outputContentToXMLBuffer(const pf::Object* content, VXXMLBuffer* buffer)
{
    // Null matches none of the casts and so writes nothing. Array items follow one another without
    // a separator.
    if (auto* text = dynamic_cast<const pf::String*>(content))
        buffer->pushString(text->value());
    else if (auto* element = dynamic_cast<const VXXMLWriterElement*>(content))
        element->outputToXMLBuffer(buffer);
    else if (auto* xml = dynamic_cast<const VXXMLBuffer*>(content))
        buffer->appendXMLBuffer(xml);
    else if (auto* array = dynamic_cast<const pf::Array*>(content))
        for (const auto& item : *array)
            outputContentToXMLBuffer(item.get(), buffer);
}

void VXXMLWriterElement::outputToXMLBuffer(VXXMLBuffer* buffer) const
{
    // The name converted once for both tags: every element of a part comes
    // through here.
    const QByteArray name = name_.toUtf8();
    // The order matters: attributes can only be added while the start tag is still open, so they
    // go before any content.
    buffer->openElement(name.constData());
    outputAttributesToXMLBuffer(buffer);
    if (content_)
        outputContentToXMLBuffer(content_.get(), buffer);
    buffer->closeElement(name.constData());
}

void VXXMLWriterElement::outputAttributesToXMLBuffer(VXXMLBuffer* buffer) const
{
    if (attributes_)
        for (const auto& entry : *attributes_)
            buffer->addStringAttributeValue(pf::stringValue(entry.key).toUtf8().constData(),
                                            pf::stringValue(entry.value).toUtf8().constData());
}

void VXXMLWriterElement::outputStartToXMLBuffer(VXXMLBuffer* buffer) const
{
    // Each call needs a matching outputEndToXMLBuffer on the same buffer, after the content in
    // between.
    buffer->openElement(name_.toUtf8().constData());
    outputAttributesToXMLBuffer(buffer);
}

void VXXMLWriterElement::outputEndToXMLBuffer(VXXMLBuffer* buffer) const
{
    buffer->closeElement(name_.toUtf8().constData());
}

pf::Ref<VXXMLBuffer> VXXMLWriterElement::xmlBuffer(bool withDeclaration) const
{
    auto buffer = VXXMLBuffer::create();
    if (withDeclaration)
        buffer->addXMLDeclaration();
    outputToXMLBuffer(buffer.get());
    return buffer;
}

pf::Ref<VXXMLWriterElement> VXXMLWriterElement::elementByTryingToMergeWithElement(const VXXMLWriterElement* other) const
{
    if (!canMergeWithElement(other))
        return nullptr;
    return elementByMergingElements({this, other});
}

bool VXXMLWriterElement::canMergeWithElement(const VXXMLWriterElement* other) const
{
    // Two elements that both lack an attribute map do not merge, even with equal names; an empty
    // map on each side does. A null neighbour answers false, so callers need no check at the end
    // of a row.
    return other && other->name_ == name_ && attributes_ && other->attributes_ && attributes_->isEqual(other->attributes_.get());
}

// Does not test whether the elements may merge: name and attributes come from the first, and those
// of the others are dropped, so callers check with canMergeWithElement. Contents "a", ["b", "c"]
// and none become ["a", "b", "c"].
pf::Ref<VXXMLWriterElement> VXXMLWriterElement::elementByMergingElements(const std::vector<const VXXMLWriterElement*>& elements)
{
    if (elements.empty())
        return nullptr;
    std::vector<pf::Ref<pf::Object>> items;
    for (const VXXMLWriterElement* element : elements)
        appendItems(element->content_.get(), items);
    // With no items the content stays null rather than an empty array, so unwrapElement on the
    // result also answers none.
    pf::Ref<pf::Array> content = items.empty() ? nullptr : pf::Array::withVector(std::move(items));
    const VXXMLWriterElement* first = elements.front();
    return elementWithNameAttributesContent(first->name_, first->attributes_.get(), content.get());
}

pf::Ref<VXXMLWriterElement> VXXMLWriterElement::elementByChangingNameTo(const QString& name) const
{
    return elementWithNameAttributesContent(name, attributes_.get(), content_.get());
}

pf::Ref<VXXMLWriterElement> VXXMLWriterElement::wrapInElementWithName(const QString& name) const
{
    return elementWithNameContent(name, this);
}

pf::Ref<pf::Array> VXXMLWriterElement::unwrapElement() const
{
    if (!content_)
        return nullptr;
    // This is the element's own array, not a copy; changing it would change the element and every
    // tree that shares it.
    if (auto array = pf::dynamicCast<pf::Array>(content_))
        return array;
    return pf::Array::withObjects({content_});
}
