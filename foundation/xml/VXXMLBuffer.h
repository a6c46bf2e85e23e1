#pragma once
// The growable UTF-8 buffer into which all XML of the system is written: the
// archiver's documents, the generic XML writers and the exporters. It escapes
// text and attribute values, formats numbers, and keeps an element's start tag
// open until something follows, so that an element without content comes out
// as an empty-element tag without the caller knowing in advance.
//
// Names and attribute values are zero-terminated UTF-8; text is UTF-16.
// Nothing checks that closes match opens: the caller keeps the nesting.

#include "pf/Dictionary.h"
#include "pf/Geometry.h"
#include "pf/Object.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstring>
#include <vector>

class VXXMLCaptureItem;

// Name of the exception raised when an attribute is added outside a start tag.
inline const QString VXXMLWriteError = QStringLiteral("VXXMLWriteError");

class VXXMLBuffer : public pf::Object {
public:
    explicit VXXMLBuffer(const char* namespacePrefix = nullptr);
    VXXMLBuffer(const VXXMLBuffer& other);
    static pf::Ref<VXXMLBuffer> create() { return pf::make<VXXMLBuffer>(); }
    static pf::Ref<VXXMLBuffer> initWithNamespacePrefix(const char* prefix) { return pf::make<VXXMLBuffer>(prefix); }
    static pf::Ref<VXXMLBuffer> initByCopyingBuffer(const VXXMLBuffer* other) { return pf::make<VXXMLBuffer>(*other); }

    // Written before every element and attribute name; none for no prefix.
    void setNamespacePrefix(const char* prefix);
    void ensureBufferForAddedSize(uint64_t addedSize);

    // `<?xml version="1.0" encoding="UTF-8" ?>` and a line feed.
    void addXMLDeclaration();
    void openElement(const char* name);
    // Each raises VXXMLWriteError when no start tag is open.
    void addStringAttributeValue(const char* name, const char* value);
    void addIntegerAttributeValue(const char* name, int64_t value);
    void addFloatAttributeValue(const char* name, double value);
    void addDoubleAttributeValue(const char* name, double value);
    // An empty-element tag while the start tag is still open, else a close tag.
    void closeElement(const char* name);
    // The same with UTF-16 names and values, written as the UTF-8 forms above
    // would be: ASCII is copied as it is read, anything else (and a name or
    // value with a zero unit, cut there) goes through its UTF-8 form.
    void openElement(QStringView name);
    void closeElement(QStringView name);
    void addStringAttributeValue(QStringView name, QStringView value);
    void addIntegerAttributeValue(QStringView name, int64_t value);
    void addFloatAttributeValue(QStringView name, double value);
    void addDoubleAttributeValue(QStringView name, double value);

    // The bytes written since `from` (a logicalSize() taken while the start
    // tag now open was open): its attributes since then. Empty when no start
    // tag is open.
    QByteArray bytesSince(uint64_t from) const;
    // Such bytes written again as they are; raises VXXMLWriteError when no
    // start tag is open.
    void addAttributeBytes(const QByteArray& bytes);
    bool hasNamespacePrefix() const { return !namespacePrefix_.isEmpty(); }

    // Escaped text; each closes an open start tag first.
    void pushString(const QString& text);
    void pushStringRange(const QString& text, pf::Range range);
    void pushUnishortBufferLength(const char16_t* units, uint64_t length);
    // Unescaped text; each closes an open start tag first.
    void pushFloat(double value);
    void pushInteger(int64_t value);
    void pushHexByte(uint8_t byte);
    // The bytes as they are; an open start tag stays open.
    void pushCString(const char* bytes);
    // "&#x" four upper-case hex digits ";"; an open start tag stays open.
    void pushHexEndcodedUnishortEntity(char16_t unit);
    // Writes the '>' of an open start tag.
    void ensureDocumentText();
    // Closes an open start tag, then copies the other buffer's bytes.
    void appendXMLBuffer(const VXXMLBuffer* other);
    // Puts the other buffer's bytes (its open start tag closed) before this
    // content, leaving the buffer as if it had appended the two in turn:
    // the content moves within its own storage instead of being copied
    // into another buffer's fresh pages.
    void prependXMLBuffer(const VXXMLBuffer* other);
    // Replays recorded parser events.
    void pushElementBufferItems(const std::vector<pf::Ref<VXXMLCaptureItem>>& items);

    // The content followed by a zero byte (not counted in the content).
    const char* asCString();
    uint64_t logicalSize() const { return logicalSize_; }
    bool isNotEmpty() const { return logicalSize_ != 0; }
    bool insideOpenTag() const { return insideOpenTag_; }

    // Gives back the room beyond the content, for a finished piece that is
    // kept until a larger document takes it in.
    void releaseUnusedRoom();
    // Hands the content over without copying and leaves the buffer empty.
    QByteArray detacheData();
    QByteArray makeDataYesCopy() const;
    // Writes the content to a temporary file beside the path, then replaces it.
    bool writeToFile(const QString& path) const;

    pf::Ref<pf::Object> copy() const override { return initByCopyingBuffer(this); }
    const char* className() const override { return "VXXMLBuffer"; }
    QString description() const override;

private:
    const char* integerToString(int64_t value);
    const char* floatToString(double value);
    const char* doubleToString(double value) { return floatToString(value); }

    // Where the next `added` bytes go, once there is room for them. Every
    // write goes through here, so the check is inline and the storage's
    // address is kept rather than asked of the array each time.
    char* room(uint64_t added)
    {
        if (logicalSize_ + added > capacity_)
            grow(added);
        return bytes_ + logicalSize_;
    }
    void grow(uint64_t added);
    void append(const char* bytes, uint64_t length)
    {
        std::memcpy(room(length), bytes, length);
        logicalSize_ += length;
    }
    void appendByte(char byte)
    {
        *room(1) = byte;
        ++logicalSize_;
    }
    void appendName(const char* name);
    // Each writes nothing and answers false unless all is ASCII without a zero.
    bool appendAsciiName(QStringView name);
    bool appendAsciiEscapedAttributeValue(QStringView value);
    void appendName(QStringView name);
    void appendAttribute(QStringView name, QStringView value);
    void appendAttribute(QStringView name, const char* value);
    void appendEscapedAttributeValue(const char* value);
    // " name='value'", the value escaped.
    void appendAttribute(const char* name, const char* value);
    void requireOpenTag(const QString& reason) const;

    QByteArray storage_;            // its size is the physical size; never shared
    char* bytes_ = nullptr;         // storage_'s bytes
    uint64_t capacity_ = 0;         // storage_'s size
    uint64_t logicalSize_ = 0;
    bool insideOpenTag_ = false;
    char conversionBuffer_[40];
    QByteArray namespacePrefix_;
};

// One recorded parser event, to be written again with pushElementBufferItems.
class VXXMLCaptureItem : public pf::Object {
public:
    enum Type : int32_t { Characters = 0, StartElement = 1, EndElement = 2 };

    VXXMLCaptureItem(int32_t type, const QString& characters, const QString& elementName, const pf::Dictionary* attributes);
    static pf::Ref<VXXMLCaptureItem> initWithTypeCharactersElementNameAttributes(int32_t type, const QString& characters,
                                                                                   const QString& elementName,
                                                                                   const pf::Dictionary* attributes)
    {
        return pf::make<VXXMLCaptureItem>(type, characters, elementName, attributes);
    }
    static pf::Ref<VXXMLCaptureItem> startElementItemAttributes(const QString& name, const pf::Dictionary* attributes);
    static pf::Ref<VXXMLCaptureItem> startElementItem(const QString& name) { return startElementItemAttributes(name, nullptr); }
    static pf::Ref<VXXMLCaptureItem> endElementItem(const QString& name);
    static pf::Ref<VXXMLCaptureItem> charactersItem(const QString& characters);

    int32_t type() const { return type_; }
    const QString& characters() const { return characters_; }
    const QString& elementName() const { return elementName_; }
    // Attribute name to text; none when the element has no attributes.
    pf::Dictionary* attributes() const { return attributes_.get(); }

    const char* className() const override { return "VXXMLCaptureItem"; }

private:
    int32_t type_;
    QString characters_;
    QString elementName_;
    pf::Ref<pf::Dictionary> attributes_;
};
