#pragma once
// How objects write themselves into an XML archive, and how a class is named
// and made when an archive is read.
//
// A persisted class derives from pf::Object and from VXXMLCoding (or
// VXXMLPooledObjectCoding) and describes itself with a static VXXMLClass:
// its name, how it makes itself from a decoded element, and the builder that
// reads its element. Readers choose builders by element name among those
// registered for the archive, so reading never makes a class that the reader
// did not ask for.

#include "pf/Object.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace pf {
class Array;
class Dictionary;
}

class VXXMLDecoder;
class VXXMLObjectBuilding;

// What an object writes through. The current element is the element most
// recently opened and not yet closed.
class VXXMLEncoder {
public:
    virtual ~VXXMLEncoder() = default;

    // A context for the coding classes; none unless the archiver offers one.
    virtual pf::Object* encoderContext() = 0;
    virtual void startChildWithTag(const QString& name) = 0;
    virtual void endChild() = 0;
    virtual void addAttributeStringValue(const QString& name, const QString& value) = 0;
    virtual void addAttributeFloatValue(const QString& name, double value) = 0;
    virtual void addAttributeDoubleValue(const QString& name, double value) = 0;
    virtual void addAttributeIntValue(const QString& name, int64_t value) = 0;
    virtual void addAttributeBoolValue(const QString& name, bool value) = 0;
    // The code's four bytes, most significant first; a zero byte ends it early.
    virtual void addAttributeFourCharCodeValue(const QString& name, uint32_t code) = 0;
    // The bytes the attributes added to the open start tag since `mark` came
    // to, for giving the same attributes again at the cost of a copy. A mark
    // of -1 says the encoder cannot give them (no start tag open, or a writer
    // that keeps no bytes); the bytes are then empty.
    virtual int64_t attributeBytesMark() const { return -1; }
    virtual QByteArray attributeBytesSince(int64_t /*mark*/) const { return {}; }
    // Writes such bytes into the open start tag as they are; false (writing
    // nothing) when no start tag is open or the encoder writes no bytes.
    virtual bool addAttributeBytes(const QByteArray& /*bytes*/) { return false; }
    virtual void standAloneTag(const QString& name) = 0;
    virtual void standAloneTagAttributeStringValue(const QString& name, const QString& attribute, const QString& value) = 0;
    virtual void standAloneTagAttributeFloatValue(const QString& name, const QString& attribute, double value) = 0;
    virtual void standAloneTagAttributeIntValue(const QString& name, const QString& attribute, int64_t value) = 0;
    virtual void pushUnishortBufferLength(const char16_t* units, uint64_t length) = 0;
    virtual void pushString(const QString& text) = 0;
    // Upper-case hexadecimal digit pairs; no bytes give an empty element.
    virtual void encodeHexBytesLengthWithTag(const uint8_t* bytes, uint64_t length, const QString& tag) = 0;
    virtual void encodeStringWithTag(const QString& text, const QString& tag) = 0;
    // None gives an empty element.
    virtual void encodeObjectWithTag(const pf::Object* object, const QString& tag) = 0;
    virtual void encodeBoolWithTag(bool value, const QString& tag) = 0;
    virtual void encodeFloatWithTag(double value, const QString& tag) = 0;
    virtual void encodeIntegerWithTag(int64_t value, const QString& tag) = 0;
    virtual void encodeArrayWithTagElementTags(const pf::Array* array, const QString& tag, const QString& elementTag) = 0;
    // Each value as a child element named by its key, or by the key's entry in
    // `keyMappings`; a value whose key has an entry in `encoderHelpers` (a
    // VXXMLEncoderHelper) is written by that helper.
    virtual void encodeDictionaryKeyMappings(const pf::Dictionary* dictionary, const pf::Dictionary* keyMappings) = 0;
    virtual void encodeDictionaryKeyMappingsEncoderHelpers(const pf::Dictionary* dictionary, const pf::Dictionary* keyMappings,
                                                           const pf::Dictionary* encoderHelpers) = 0;
    virtual void encodeDictionaryWithTagKeyMappings(const pf::Dictionary* dictionary, const QString& tag,
                                                    const pf::Dictionary* keyMappings) = 0;
    virtual void encodeDictionaryWithTagKeyMappingsEncoderHelpers(const pf::Dictionary* dictionary, const QString& tag,
                                                                  const pf::Dictionary* keyMappings,
                                                                  const pf::Dictionary* encoderHelpers) = 0;
    // "prefix-n": the position of the first equal object of the pooled type.
    virtual QString getPooledObjectReferenceForType(const pf::Object* object, const QString& pooledTag) = 0;
    virtual void encodePooledObjectReferenceForType(const pf::Object* object, const QString& pooledTag) = 0;
    virtual void encodePooledObjectReferenceForTypeWithTag(const pf::Object* object, const QString& pooledTag,
                                                           const QString& tag) = 0;
    virtual void encodeBinaryObjectReferenceForTypeExtension(const QByteArray& data, const QString& type,
                                                             const QString& extension) = 0;
    virtual void encodeBinaryObjectReferenceForTypeWithTagExtension(const QByteArray& data, const QString& type,
                                                                    const QString& tag, const QString& extension) = 0;
    virtual QString getBinaryObjectReferenceForTypeExtension(const QByteArray& data, const QString& type,
                                                             const QString& extension) = 0;
    // A side file of that name in that folder; the same name again replaces it.
    virtual void encodeNamedBinaryNameFolder(const QByteArray& data, const QString& name, const QString& folder) = 0;
};

// Writes a value that does not write itself, under a given element name.
class VXXMLEncoderHelper {
public:
    virtual ~VXXMLEncoderHelper() = default;
    virtual void encodeObjectWithTagToEncoder(const pf::Object* object, const QString& tag, VXXMLEncoder* encoder) = 0;
};

// Every persisted class.
class VXXMLCoding {
public:
    virtual ~VXXMLCoding() = default;
    // Writes the content of the element the caller has opened: attributes
    // first, then child elements or text.
    virtual void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const = 0;
};

// Classes whose objects are written once in the archive's pooled section and
// referred to by reference everywhere else. Their encodeWithVXXMLCoder writes
// only the reference.
class VXXMLPooledObjectCoding : public VXXMLCoding {
public:
    // Writes the body inside the object's pooled element.
    virtual void encodeAsPooledObjectWithVXXMLCoder(VXXMLEncoder* encoder) const = 0;
};

// The class operations of a persisted class, as one static record.
struct VXXMLClass {
    using Maker = pf::Ref<pf::Object> (*)(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    using BuilderMaker = pf::Ref<VXXMLObjectBuilding> (*)();

    const char* name;                        // what className() answers
    Maker initWithVXXMLCoderAttributes;      // makes the object from a decoded element; may answer none
    BuilderMaker xmlBuilder;                 // reads an element of the class; none where readers assemble one
    BuilderMaker pooledObjectXMLBuilder;     // pooled classes: reads a pooled element's body
    const char* pooledObjectTag;             // pooled classes: element name and pooled type
    const char* pooledObjectPrefix;          // pooled classes: reference prefix ("cs")

    // Adds the class to the process-wide registry (made once, thread-safely);
    // a second class of the same name replaces the first.
    static void registerClass(const VXXMLClass* xmlClass);
    // The registered class of that name, or none.
    static const VXXMLClass* named(const QString& name);
};
