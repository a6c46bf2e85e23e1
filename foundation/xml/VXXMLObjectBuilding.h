#pragma once
// The reading side of the archive: builders read one element each and hand
// over one object; the decoder is what a class sees when it makes itself from
// its element; the parser context is what the unarchiver offers builders.

#include "foundation/xml/VXXMLParser.h"

#include "pf/Dictionary.h"
#include "pf/Object.h"

#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

// Reads one element. At the element's start the reader of the enclosing
// element attaches the builder, which normally makes itself the parser's
// delegate; once the element has ended, the same reader asks it for the object.
//
// A tree of builders made once and kept (the reader of the document
// dictionary is one) is never attached itself: each read attaches its own
// reading copy, and a reading copy makes its own copy of a child builder the
// first time that child's element comes, so the kept tree is only ever read
// and several reads, on any threads, can use it at once.
class VXXMLObjectBuilding : public pf::Object, public VXEXMParserDelegate {
public:
    // Resets what the builder collected and keeps what it needs of the
    // attributes (none when the element has none).
    virtual void attachToParserAttributes(VXXMLParser* parser, pf::Dictionary* attributes) = 0;
    // The object read, or none; `context` is the parser's context.
    virtual pf::Ref<pf::Object> makeObject(pf::Object* context) = 0;
    // A new builder made as this one was, sharing its child builders, with
    // nothing collected. It reads only how the builder was made, never what
    // it is reading: a kept builder may be one that its own thread also
    // attaches elsewhere.
    virtual pf::Ref<VXXMLObjectBuilding> freshCopy() const = 0;
    // A fresh copy for one read of a kept tree: it reads with copies of its
    // children, never with the children themselves.
    pf::Ref<VXXMLObjectBuilding> readingCopy() const;

protected:
    VXXMLObjectBuilding() = default;
    // Nothing of a read is copied, nor the children's copies.
    VXXMLObjectBuilding(const VXXMLObjectBuilding&) : pf::Object(), VXEXMParserDelegate() {}

    // The builder that reads `child`'s elements for this one: the child
    // itself, or in a reading copy the copy of the child made for it.
    VXXMLObjectBuilding* childReader(VXXMLObjectBuilding* child);
    // Whether this is a reading copy, which lives no longer than its read.
    bool isReadingCopy() const { return copiesChildren_; }

private:
    bool copiesChildren_ = false;
    std::vector<std::pair<const VXXMLObjectBuilding*, pf::Ref<VXXMLObjectBuilding>>> childCopies_;
};

// What the unarchiver offers builders as the parser's context.
class VXTarsinObjectBuildingParserContext {
public:
    virtual ~VXTarsinObjectBuildingParserContext() = default;
    // None for an empty reference; a reference not found stops the read.
    virtual pf::Object* getPooledObjectForReference(const QString& reference) = 0;
    // The binary descriptor {"object": data, "extension": text}, or none
    // (logged: the side file is missing).
    virtual pf::Dictionary* getBinaryObjectForReference(const QString& reference) = 0;
    // The same for a side file that may be absent (the named entries a
    // class asks for whether or not they were written): its absence is not
    // logged.
    virtual pf::Dictionary* getOptionalBinaryObjectForReference(const QString& reference) = 0;
    virtual uint64_t archiveFormatVersion() const = 0;
    virtual bool wantsUniqueObjects() const = 0;
};

// The archive context of the parse running on this thread, found once: the
// builders ask for it at nearly every element, and a cross cast each time
// was a few per cent of opening a book. Set for the length of a parse
// (`VXXMLKnownBuildingContextScope`), during which its object lives.
struct VXXMLKnownBuildingContext {
    const pf::Object* object = nullptr;
    VXTarsinObjectBuildingParserContext* context = nullptr;
    // Tells this parse from any other on the thread, earlier or nested (an
    // object of a later parse may stand where one of an earlier parse stood).
    uint64_t parse = 0;
};
inline thread_local VXXMLKnownBuildingContext vxxmlKnownBuildingContext;
inline thread_local uint64_t vxxmlParsesStarted = 0;

// Makes `object` the thread's known context until the scope ends; the one
// known before (an outer parse's) comes back then.
class VXXMLKnownBuildingContextScope {
public:
    VXXMLKnownBuildingContextScope(const pf::Object* object, VXTarsinObjectBuildingParserContext* context)
        : outer_(vxxmlKnownBuildingContext)
    {
        vxxmlKnownBuildingContext = {object, context, ++vxxmlParsesStarted};
    }
    ~VXXMLKnownBuildingContextScope() { vxxmlKnownBuildingContext = outer_; }
    VXXMLKnownBuildingContextScope(const VXXMLKnownBuildingContextScope&) = delete;
    VXXMLKnownBuildingContextScope& operator=(const VXXMLKnownBuildingContextScope&) = delete;

private:
    VXXMLKnownBuildingContext outer_;
};

// An element's attributes as a builder keeps them: the parser's maps are
// immutable and are kept as they are (a copy answers itself, and needs no
// cast then); none for none.
inline pf::Ref<pf::Dictionary> VXXMLKeptAttributes(pf::Dictionary* attributes)
{
    if (!attributes)
        return nullptr;
    pf::Ref<pf::Object> copy = attributes->copy();
    if (copy.get() == attributes)
        return pf::Ref<pf::Dictionary>(attributes);
    return pf::dynamicCast<pf::Dictionary>(copy);
}

// The parser's context as an archive context, or none.
inline VXTarsinObjectBuildingParserContext* VXXMLBuildingContext(pf::Object* context)
{
    const VXXMLKnownBuildingContext& known = vxxmlKnownBuildingContext;
    if (context && context == known.object)
        return known.context;
    return dynamic_cast<VXTarsinObjectBuildingParserContext*>(context);
}

// What a class receives when it makes itself from its element.
class VXXMLDecoder {
public:
    virtual ~VXXMLDecoder() = default;
    // Whether a child object was read under that element name.
    virtual bool containsValueForKey(const QString& key) const = 0;
    virtual pf::Object* decodeObjectForKey(const QString& key) const = 0;
    virtual pf::Object* decodeObjectForKeyDefaultObject(const QString& key, pf::Object* defaultObject) const = 0;
    // False when missing.
    virtual bool decodeBoolForKey(const QString& key) const = 0;
    // The value as a 32-bit integer, widened; 0 when missing.
    virtual int64_t decodeIntegerForKey(const QString& key) const = 0;
    // The value at single precision, widened; 0 when missing.
    virtual double decodeFloatForKey(const QString& key) const = 0;
    // The element's character data; a null QString when there was none.
    virtual QString contentsString() const = 0;
    // The element's content as attributed text, for the readers that know it.
    virtual pf::Ref<pf::Object> contentsAttributedString() = 0;
    virtual pf::Object* decodePooledObjectForReference(const QString& reference) = 0;
    virtual pf::Dictionary* decodeBinaryObjectForReference(const QString& reference) = 0;
    // A side file that may be absent; none then, and the read goes on.
    virtual pf::Dictionary* decodeOptionalBinaryObjectForReference(const QString& reference) = 0;
    virtual uint64_t archiveFormatVersion() const = 0;
    virtual bool wantsUniqueObjects() const = 0;
};
