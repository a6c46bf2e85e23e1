#pragma once
// An immutable XML element held in memory (name, attributes, content), which
// exporters build up, merge with its neighbours, wrap, and finally write into
// an output buffer. Content is none, a string (written as escaped text),
// another element, a buffer of ready XML (copied byte for byte), or an array
// of these.

#include "foundation/xml/VXXMLBuffer.h"

#include "pf/Array.h"
#include "pf/Dictionary.h"
#include "pf/Object.h"

#include <vector>

class VXXMLWriterElement : public pf::Object {
public:
    VXXMLWriterElement(const QString& name, const pf::Dictionary* attributes, const pf::Object* content);
    static pf::Ref<VXXMLWriterElement> elementWithNameAttributesContent(const QString& name, const pf::Dictionary* attributes,
                                                                        const pf::Object* content)
    {
        return pf::make<VXXMLWriterElement>(name, attributes, content);
    }
    static pf::Ref<VXXMLWriterElement> elementWithName(const QString& name)
    {
        return elementWithNameAttributesContent(name, nullptr, nullptr);
    }
    static pf::Ref<VXXMLWriterElement> elementWithNameContent(const QString& name, const pf::Object* content)
    {
        return elementWithNameAttributesContent(name, nullptr, content);
    }
    static pf::Ref<VXXMLWriterElement> elementWithNameAttributes(const QString& name, const pf::Dictionary* attributes)
    {
        return elementWithNameAttributesContent(name, attributes, nullptr);
    }

    const QString& name() const { return name_; }
    pf::Dictionary* attributes() const { return attributes_.get(); }
    pf::Object* content() const { return content_.get(); }

    // Writes content by its kind; anything else writes nothing.
    static void outputContentToXMLBuffer(const pf::Object* content, VXXMLBuffer* buffer);
    // The element, its attributes in the map's order, and its content; an
    // element without content comes out as an empty-element tag.
    void outputToXMLBuffer(VXXMLBuffer* buffer) const;
    // The same in two halves, for a writer that puts the content in between
    // piece by piece: the start tag with its attributes (left open, so that
    // nothing in between comes out as an empty-element tag), and the close.
    void outputStartToXMLBuffer(VXXMLBuffer* buffer) const;
    void outputEndToXMLBuffer(VXXMLBuffer* buffer) const;
    pf::Ref<VXXMLBuffer> xmlBuffer(bool withDeclaration) const;

    // The two elements as one, when they have the same name and equal
    // attribute maps (an element without one never merges): this element's
    // content items followed by the other's. None otherwise.
    pf::Ref<VXXMLWriterElement> elementByTryingToMergeWithElement(const VXXMLWriterElement* other) const;
    bool canMergeWithElement(const VXXMLWriterElement* other) const;
    // Elements that merge one with the next, as one element holding all
    // their content items in order, built in one pass.
    static pf::Ref<VXXMLWriterElement> elementByMergingElements(const std::vector<const VXXMLWriterElement*>& elements);
    pf::Ref<VXXMLWriterElement> elementByChangingNameTo(const QString& name) const;
    // A new element of that name, without attributes, holding this one.
    pf::Ref<VXXMLWriterElement> wrapInElementWithName(const QString& name) const;
    // The content as an array: none without content, the array itself, or
    // a one-item array.
    pf::Ref<pf::Array> unwrapElement() const;

    pf::Ref<pf::Object> copy() const override { return pf::Ref<pf::Object>(const_cast<VXXMLWriterElement*>(this)); }
    const char* className() const override { return "VXXMLWriterElement"; }

private:
    void outputAttributesToXMLBuffer(VXXMLBuffer* buffer) const;

    QString name_;
    pf::Ref<pf::Dictionary> attributes_;
    pf::Ref<pf::Object> content_;
};
