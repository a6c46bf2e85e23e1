/*
 * Builds an XML archive in which shared objects are written once, in lists ahead of the root, and
 * named by reference elsewhere. Pooled and binary types are registered first; encoding the root
 * then fills the root buffer, while each reference asked for adds its object or data to the lists
 * of its type. Assembly writes the pooled lists, which may still grow as they are written, and
 * joins them with the root's content. All encoder output goes to whichever buffer is current and
 * is dropped when there is none. The result is handed out as a single file or as a directory with
 * the binary data beside the XML.
 */
#include "foundation/xml/VXXMLArchiver.h"

#include "pf/Array.h"
#include "pf/Error.h"
#include "pf/String.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace {

QByteArray utf8(const QString& s) { return s.toUtf8(); }

// Makes a buffer current for a scope; an exception cannot leave it set.
class CurrentBuffer {
public:
    CurrentBuffer(VXXMLBuffer*& slot, VXXMLBuffer* buffer) : slot_(slot) { slot_ = buffer; }
    // Clears the slot instead of restoring an earlier buffer, so these scopes must follow one
    // another and not nest: after an inner scope ended, the outer one's output would be dropped.
    ~CurrentBuffer() { slot_ = nullptr; }
    CurrentBuffer(const CurrentBuffer&) = delete;
    CurrentBuffer& operator=(const CurrentBuffer&) = delete;

private:
    VXXMLBuffer*& slot_;
};

// Positions count from 0, so prefix "p" gives "p-0", then "p-1". Pooled elements, the text that
// refers to them and the names of binary files all rely on this one form.
QString reference(const QString& prefix, size_t position)
{
    return prefix + QLatin1Char('-') + QString::number(position);
}

} // namespace

// One pooled type and the objects referenced so far. An object's index in the list, its entry in
// the references and its value in the position map must agree, so the three are only added to
// together, and nothing is removed.
struct VXXMLArchiver::PooledType {
    QString tag;
    uint64_t level;
    QString prefix;
    std::vector<pf::Ref<pf::Object>> objects;   // in the order of first reference
    std::vector<QString> references;            // the reference of each, made once
    // Position of each object by value, so that equal objects share one entry.
    std::unordered_map<pf::Ref<pf::Object>, size_t, pf::RefValueHash, pf::RefValueEqual> positions;
    // The objects last asked for and their positions: runs of texts and
    // the cells of a table row name the same few styles or sets again and
    // again, and hashing them by value each time was most of the cost of a
    // reference. Held, so that no other object can take their addresses.
    struct Recent {
        pf::Ref<pf::Object> object;
        size_t position = 0;
    };
    static constexpr size_t kRecent = 4;
    // A small ring compared by address. Unused slots hold null, which can't match because a null
    // object is refused before the lookup.
    Recent recent[kRecent];
    size_t nextRecent = 0;
};

// Binary data of one type. Bytes and extension together identify an entry: the same bytes asked
// for as "png" and as "jpg" get two positions and become two files.
struct VXXMLArchiver::BinaryType {
    QString name;
    QString prefix;
    struct Descriptor {
        QByteArray data;
        QString extension;
        bool operator==(const Descriptor&) const = default;
    };
    struct DescriptorHash {
        size_t operator()(const Descriptor& d) const { return pf::hashCombine(qHash(d.data), qHash(d.extension)); }
    };
    std::vector<Descriptor> descriptors;
    std::unordered_map<Descriptor, size_t, DescriptorHash> positions;
};

struct VXXMLArchiver::NamedFolder {
    QString name;
    std::vector<std::pair<QString, QByteArray>> files;   // in the order first written
};

VXXMLArchiver::VXXMLArchiver() : rootBuffer_(VXXMLBuffer::create()) {}
VXXMLArchiver::~VXXMLArchiver() = default;

// Registering a tag again replaces its record, so objects already collected under that tag are
// dropped and numbering restarts at 0.
void VXXMLArchiver::addPooledTypeLevelPrefix(const QString& pooledTag, uint64_t level, const QString& prefix)
{
    auto record = std::make_unique<PooledType>();
    record->tag = pooledTag;
    record->level = level;
    record->prefix = prefix;
    // The cached pointer may name the record about to be freed below. The tag map is likewise
    // pointed at the new record before the old one goes. Records live behind unique pointers, so
    // these raw pointers stay valid when the vector grows.
    lastPooledType_ = nullptr;
    pooledTypesByTag_.insert(pooledTag, record.get());
    for (auto& existing : pooledTypes_) {
        if (existing->tag == pooledTag) {
            existing = std::move(record);
            return;
        }
    }
    pooledTypes_.push_back(std::move(record));
}

// As with pooled types, a second registration starts over with an empty record, and references
// handed out before it no longer have data behind them.
void VXXMLArchiver::addBinaryTypePrefix(const QString& typeName, const QString& prefix)
{
    auto record = std::make_unique<BinaryType>();
    record->name = typeName;
    record->prefix = prefix;
    for (auto& existing : binaryTypes_) {
        if (existing->name == typeName) {
            existing = std::move(record);
            return;
        }
    }
    binaryTypes_.push_back(std::move(record));
}

// Unlike the other two registrations, this one keeps the existing record and only empties its
// files.
void VXXMLArchiver::addNamedBinaryType(const QString& folder)
{
    for (auto& existing : namedBinaryTypes_) {
        if (existing->name == folder) {
            existing->files.clear();
            return;
        }
    }
    namedBinaryTypes_.push_back(std::make_unique<NamedFolder>(NamedFolder{folder, {}}));
}

VXXMLArchiver::PooledType& VXXMLArchiver::pooledType(const QString& tag)
{
    // Callers mostly pass the same tag string each time: its address says
    // it is the same before its characters are compared.
    if (lastPooledType_ && (lastPooledType_->tag.constData() == tag.constData() || lastPooledType_->tag == tag)
        && lastPooledType_->tag.size() == tag.size())
        return *lastPooledType_;
    // Texts and cells name a few types in turn, so the last one is often
    // not the one: comparing the tag with each type's was most of the cost
    // of a reference.
    if (PooledType* type = pooledTypesByTag_.value(tag)) {
        lastPooledType_ = type;
        return *type;
    }
    // Using a tag that was not registered is a programming error and is reported at once; a
    // reference without a type would have no list to be written in.
    throw pf::Exception(VXXMLArchiverError, QStringLiteral("unknown pooled type"));
}

VXXMLArchiver::BinaryType& VXXMLArchiver::binaryType(const QString& name)
{
    for (auto& type : binaryTypes_)
        if (type->name == name)
            return *type;
    throw pf::Exception(VXXMLArchiverError, QStringLiteral("unknown binary type"));
}

// Must run before makeMainBuffer, which takes the root buffer away: content encoded later goes to
// a fresh buffer that is not part of the assembled archive. Running it first also matters for the
// pooled lists, since the root's references are what first fills them.
void VXXMLArchiver::encodeRootObject(const pf::Object* root)
{
    CurrentBuffer current(currBuffer_, rootBuffer_.get());
    VXXMLEncodeObjectContent(root, this);
}

pf::Ref<pf::Dictionary> VXXMLArchiver::customArchiveAttributes() { return nullptr; }

// Assembles the archive once; further calls do nothing until the result has been detached. The
// order of writing and the order in the file are opposite: lists are written from the highest
// level down, so references are complete, but placed from the lowest level up, so an object stands
// before those of higher levels that refer to it.
void VXXMLArchiver::makeMainBuffer()
{
    if (mainBuffer_)
        return;

    // Highest level first, so that the objects a pooled object references
    // (all of lower levels) join their lists before those lists are written.
    std::vector<PooledType*> byLevel;
    for (auto& type : pooledTypes_)
        byLevel.push_back(type.get());
    // Stable, so types of one level keep their order of registration in the file. With A at level
    // 0 and B and C at level 1, the lists are written C, B, A and appear as A, B, C.
    std::stable_sort(byLevel.begin(), byLevel.end(), [](auto* a, auto* b) { return a->level < b->level; });
    std::vector<pf::Ref<VXXMLBuffer>> typeBuffers;   // in the order written: highest level first
    for (auto it = byLevel.rbegin(); it != byLevel.rend(); ++it) {
        PooledType& type = **it;
        auto buffer = VXXMLBuffer::create();
        CurrentBuffer current(currBuffer_, buffer.get());
        const QByteArray tag = utf8(type.tag);
        // By index: an object may still add objects to its own list.
        for (size_t i = 0; i < type.objects.size(); ++i) {
            // Holds its own reference, because encoding the object can add to this same list and
            // move the vector's storage.
            pf::Ref<pf::Object> object = type.objects[i];
            // Any object is accepted when a reference is asked for; whether it can be written as a
            // pooled object is only checked here.
            auto* pooled = dynamic_cast<const VXXMLPooledObjectCoding*>(object.get());
            if (!pooled)
                throw std::invalid_argument(std::string("VXXMLArchiver: a ") + object->className()
                                            + " cannot be written as a pooled object");
            buffer->openElement(tag.constData());
            buffer->addStringAttributeValue(utf8(VXXMLPooledObjectIDAttribute).constData(),
                                            utf8(type.references[i]).constData());
            // May ask for references of its own. Those must go to this list or to one still to be
            // written: an object added to a finished list would have a reference but no element.
            pooled->encodeAsPooledObjectWithVXXMLCoder(this);
            buffer->closeElement(tag.constData());
        }
        typeBuffers.push_back(buffer);
    }

    // Everything before the root's content, then the root's content itself
    // as the main buffer: it holds nearly all of a long document, and is
    // neither copied nor held twice.
    auto head = VXXMLBuffer::create();
    // Reserves room for all the lists plus the head's own tags and attributes, so that appending
    // need not grow the buffer step by step. Lists of 3000 and 500 bytes ask for 4524.
    uint64_t headSize = 1024;
    for (const auto& buffer : typeBuffers)
        headSize += buffer->logicalSize();
    head->ensureBufferForAddedSize(headSize);
    head->addXMLDeclaration();
    head->openElement(utf8(VXXMLArchiveElementTag).constData());
    // Null leaves the attribute out; an empty string that is not null is still written.
    if (!creatorString_.isNull())
        head->addStringAttributeValue(utf8(VXXMLCreator).constData(), utf8(creatorString_).constData());
    head->addStringAttributeValue(utf8(VXXMLWriterVersion).constData(), QByteArray::number(writerVersion_).constData());
    head->addStringAttributeValue(utf8(VXXMLCompatibilityVersion).constData(),
                                  QByteArray::number(compatibilityVersion_).constData());
    if (auto custom = customArchiveAttributes())
        for (const auto& entry : *custom)
            head->addStringAttributeValue(utf8(pf::stringValue(entry.key)).constData(),
                                          utf8(pf::stringValue(entry.value)).constData());

    const QByteArray pooledTag = utf8(VXXMLPooledObjectsElementTag);
    head->openElement(pooledTag.constData());
    // Walks the buffers backwards, which turns the highest-first order of writing into
    // lowest-first in the file.
    for (auto it = typeBuffers.rbegin(); it != typeBuffers.rend(); ++it)
        head->appendXMLBuffer(it->get());
    head->closeElement(pooledTag.constData());

    const QByteArray rootTag = utf8(VXXMLRootElementTag);
    // The root element and the archive element around it stay open in the head. Their closing tags
    // are added to the main buffer, after the root's content.
    head->openElement(rootTag.constData());
    // Moves the root's content over without copying it and leaves an empty buffer behind, so the
    // root buffer is not null afterwards.
    mainBuffer_ = std::exchange(rootBuffer_, VXXMLBuffer::create());
    VXXMLBuffer& main = *mainBuffer_;
    main.prependXMLBuffer(head.get());
    main.closeElement(rootTag.constData());
    main.closeElement(utf8(VXXMLArchiveElementTag).constData());
}

// Gives the bytes away and forgets the buffer. A second call returns a null array unless the
// archive was assembled again in between.
QByteArray VXXMLArchiver::detachMainBuffer()
{
    if (!mainBuffer_)
        return QByteArray();
    QByteArray bytes = mainBuffer_->detacheData();
    mainBuffer_ = nullptr;
    return bytes;
}

// With singleFile the result is the XML alone: the data of binary types and named folders is not
// part of it. Otherwise "main.xml" stands in a directory beside one folder for each type or named
// folder that holds data.
pf::Ref<pf::FileWrapper> VXXMLArchiver::makeFileWrapper(bool singleFile)
{
    makeMainBuffer();
    if (singleFile)
        return pf::FileWrapper::regularFileWithContents(detachMainBuffer());

    std::map<QString, pf::Ref<pf::FileWrapper>> children;
    children[QStringLiteral("main.xml")] = pf::FileWrapper::regularFileWithContents(detachMainBuffer());
    for (const auto& type : binaryTypes_) {
        if (type->descriptors.empty())
            continue;
        std::map<QString, pf::Ref<pf::FileWrapper>> files;
        for (size_t i = 0; i < type->descriptors.size(); ++i) {
            const auto& d = type->descriptors[i];
            // The file name is the reference written in the XML plus the extension: prefix "img"
            // and extension "png" give "img-0.png" for the first entry. Both sides derive it from
            // the position, so the descriptors must keep their order.
            files[reference(type->prefix, i) + QLatin1Char('.') + d.extension] = pf::FileWrapper::regularFileWithContents(d.data);
        }
        children[type->name] = pf::FileWrapper::directoryWithFileWrappers(files);
    }
    for (const auto& folder : namedBinaryTypes_) {
        if (folder->files.empty())
            continue;
        std::map<QString, pf::Ref<pf::FileWrapper>> files;
        for (const auto& [name, data] : folder->files)
            files[name] = pf::FileWrapper::regularFileWithContents(data);
        // Assigning replaces an entry of the same name, so a named folder must not share its name
        // with a binary type or with "main.xml".
        children[folder->name] = pf::FileWrapper::directoryWithFileWrappers(files);
    }
    return pf::FileWrapper::directoryWithFileWrappers(children);
}

// ---- the encoder interface: every output goes to the current buffer ----

void VXXMLArchiver::openElement(const QString& name)
{
    if (currBuffer_)
        currBuffer_->openElement(QStringView(name));
}

void VXXMLArchiver::closeElement(const QString& name)
{
    if (currBuffer_)
        currBuffer_->closeElement(QStringView(name));
}

// Remembers the tag so that endChild can close it without being told the name. Children therefore
// close in the reverse order of opening; plain openElement and closeElement calls do not touch
// this stack.
void VXXMLArchiver::startChildWithTag(const QString& name)
{
    openElement(name);
    tagStack_.push_back(name);
}

void VXXMLArchiver::endChild()
{
    if (tagStack_.empty())
        throw pf::Exception(VXXMLArchiverError, QStringLiteral("endChild without matching startChild"));
    closeElement(tagStack_.back());
    tagStack_.pop_back();
}

void VXXMLArchiver::addAttributeStringValue(const QString& name, const QString& value)
{
    if (currBuffer_)
        currBuffer_->addStringAttributeValue(QStringView(name), QStringView(value));
}

// Only a buffer without a namespace prefix: the bytes are then the same
// whichever of the archive's buffers wrote them.
int64_t VXXMLArchiver::attributeBytesMark() const
{
    if (!currBuffer_ || !currBuffer_->insideOpenTag() || currBuffer_->hasNamespacePrefix())
        return -1;
    return int64_t(currBuffer_->logicalSize());
}

// The mark is only an offset, so it must be used while the buffer it was taken from is still
// current. A mark of -1 gives a null array.
QByteArray VXXMLArchiver::attributeBytesSince(int64_t mark) const
{
    if (mark < 0 || !currBuffer_ || currBuffer_->hasNamespacePrefix())
        return {};
    return currBuffer_->bytesSince(uint64_t(mark));
}

// Puts bytes taken earlier into the tag now open. False means that nothing was written, so the
// caller still has to add the attributes one by one.
bool VXXMLArchiver::addAttributeBytes(const QByteArray& bytes)
{
    if (!currBuffer_ || !currBuffer_->insideOpenTag() || currBuffer_->hasNamespacePrefix())
        return false;
    currBuffer_->addAttributeBytes(bytes);
    return true;
}

void VXXMLArchiver::addAttributeFloatValue(const QString& name, double value)
{
    if (currBuffer_)
        currBuffer_->addFloatAttributeValue(QStringView(name), value);
}

void VXXMLArchiver::addAttributeDoubleValue(const QString& name, double value)
{
    if (currBuffer_)
        currBuffer_->addDoubleAttributeValue(QStringView(name), value);
}

void VXXMLArchiver::addAttributeIntValue(const QString& name, int64_t value)
{
    if (currBuffer_)
        currBuffer_->addIntegerAttributeValue(QStringView(name), value);
}

void VXXMLArchiver::addAttributeBoolValue(const QString& name, bool value)
{
    addAttributeStringValue(name, value ? VXXMLYes : VXXMLNo);
}

// Takes the bytes from the highest down and stops at the first zero: 0x61626364 gives "abcd",
// 0x61620000 gives "ab" and 0 an empty value. Bytes after a zero are not written.
void VXXMLArchiver::addAttributeFourCharCodeValue(const QString& name, uint32_t code)
{
    // Each byte one character (Latin-1), so any code stays valid UTF-8.
    QString text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const auto byte = uchar((code >> shift) & 0xFF);
        if (byte == 0)
            break;
        text += QChar(byte);
    }
    addAttributeStringValue(name, text);
}

void VXXMLArchiver::standAloneTag(const QString& name)
{
    openElement(name);
    closeElement(name);
}

void VXXMLArchiver::standAloneTagAttributeStringValue(const QString& name, const QString& attribute, const QString& value)
{
    openElement(name);
    addAttributeStringValue(attribute, value);
    closeElement(name);
}

void VXXMLArchiver::standAloneTagAttributeFloatValue(const QString& name, const QString& attribute, double value)
{
    openElement(name);
    addAttributeFloatValue(attribute, value);
    closeElement(name);
}

void VXXMLArchiver::standAloneTagAttributeIntValue(const QString& name, const QString& attribute, int64_t value)
{
    openElement(name);
    addAttributeIntValue(attribute, value);
    closeElement(name);
}

void VXXMLArchiver::pushUnishortBufferLength(const char16_t* units, uint64_t length)
{
    if (currBuffer_)
        currBuffer_->pushUnishortBufferLength(units, length);
}

void VXXMLArchiver::pushString(const QString& text)
{
    if (currBuffer_)
        currBuffer_->pushString(text);
}

void VXXMLArchiver::encodeHexBytesLengthWithTag(const uint8_t* bytes, uint64_t length, const QString& tag)
{
    openElement(tag);
    if (currBuffer_)
        for (uint64_t i = 0; i < length; ++i)
            currBuffer_->pushHexByte(bytes[i]);
    closeElement(tag);
}

void VXXMLArchiver::encodeStringWithTag(const QString& text, const QString& tag)
{
    openElement(tag);
    pushString(text);
    closeElement(tag);
}

// A null object still writes its element, empty, so the tag is present either way.
void VXXMLArchiver::encodeObjectWithTag(const pf::Object* object, const QString& tag)
{
    openElement(tag);
    if (object)
        VXXMLEncodeObjectContent(object, this);
    closeElement(tag);
}

void VXXMLArchiver::encodeBoolWithTag(bool value, const QString& tag)
{
    standAloneTagAttributeStringValue(tag, VXXMLValue, value ? VXXMLYes : VXXMLNo);
}

void VXXMLArchiver::encodeFloatWithTag(double value, const QString& tag)
{
    standAloneTagAttributeFloatValue(tag, VXXMLValue, value);
}

void VXXMLArchiver::encodeIntegerWithTag(int64_t value, const QString& tag)
{
    standAloneTagAttributeIntValue(tag, VXXMLValue, value);
}

// A null array is written just like an empty one. Null members keep an empty element each, so the
// others stay at their positions.
void VXXMLArchiver::encodeArrayWithTagElementTags(const pf::Array* array, const QString& tag, const QString& elementTag)
{
    openElement(tag);
    if (array)
        for (const auto& member : *array)
            encodeObjectWithTag(member.get(), elementTag);
    closeElement(tag);
}

void VXXMLArchiver::encodeDictionaryKeyMappings(const pf::Dictionary* dictionary, const pf::Dictionary* keyMappings)
{
    encodeDictionaryKeyMappingsEncoderHelpers(dictionary, keyMappings, nullptr);
}

// Writes the entries straight into the element now open, in the dictionary's own order. Each key's
// element name comes from the mappings, or is the key itself when it has none.
void VXXMLArchiver::encodeDictionaryKeyMappingsEncoderHelpers(const pf::Dictionary* dictionary,
                                                              const pf::Dictionary* keyMappings,
                                                              const pf::Dictionary* encoderHelpers)
{
    if (!dictionary)
        return;
    for (const auto& entry : *dictionary) {
        const pf::Object* key = entry.key.get();
        pf::Object* mapped = keyMappings ? keyMappings->objectForKey(key) : nullptr;
        const QString elementName = pf::stringValue(mapped ? mapped : key);
        // Looked up by the original key, not by the mapped name. An entry that is no encoder
        // helper counts as none, and the value is encoded the usual way.
        auto* helper = encoderHelpers ? dynamic_cast<VXXMLEncoderHelper*>(encoderHelpers->objectForKey(key)) : nullptr;
        if (helper)
            helper->encodeObjectWithTagToEncoder(entry.value.get(), elementName, this);
        else
            encodeObjectWithTag(entry.value.get(), elementName);
    }
}

void VXXMLArchiver::encodeDictionaryWithTagKeyMappings(const pf::Dictionary* dictionary, const QString& tag,
                                                       const pf::Dictionary* keyMappings)
{
    encodeDictionaryWithTagKeyMappingsEncoderHelpers(dictionary, tag, keyMappings, nullptr);
}

void VXXMLArchiver::encodeDictionaryWithTagKeyMappingsEncoderHelpers(const pf::Dictionary* dictionary, const QString& tag,
                                                                     const pf::Dictionary* keyMappings,
                                                                     const pf::Dictionary* encoderHelpers)
{
    // The element is written even for a null dictionary, which adds no content to it.
    openElement(tag);
    encodeDictionaryKeyMappingsEncoderHelpers(dictionary, keyMappings, encoderHelpers);
    closeElement(tag);
}

// The first object asked for gets position 0, an equal one gets the same reference, and a
// different one gets position 1. The first of several equal objects is the one written. Since they
// are found by value, objects must not change in a way that alters their hash or equality once
// referenced.
QString VXXMLArchiver::getPooledObjectReferenceForType(const pf::Object* object, const QString& pooledTag)
{
    PooledType& type = pooledType(pooledTag);
    if (!object)
        throw std::invalid_argument("VXXMLArchiver: a pooled reference needs an object");
    for (const PooledType::Recent& recent : type.recent)
        if (recent.object.get() == object)
            return type.references[recent.position];
    pf::Ref<pf::Object> key(const_cast<pf::Object*>(object));
    // The list's size is the position a new object will take. If an equal object is known, the map
    // is left alone and its old position is used.
    auto [it, added] = type.positions.try_emplace(key, type.objects.size());
    if (added) {
        type.objects.push_back(key);
        type.references.push_back(reference(type.prefix, it->second));
    }
    // Overwrites the oldest slot, so a fifth object pushes out the first. Hits in the ring don't
    // renew a slot. An equal copy at another address gets a slot of its own with the same
    // position.
    type.recent[type.nextRecent] = {key, it->second};
    type.nextRecent = (type.nextRecent + 1) % PooledType::kRecent;
    return type.references[it->second];
}

void VXXMLArchiver::encodePooledObjectReferenceForType(const pf::Object* object, const QString& pooledTag)
{
    pushString(getPooledObjectReferenceForType(object, pooledTag));
}

void VXXMLArchiver::encodePooledObjectReferenceForTypeWithTag(const pf::Object* object, const QString& pooledTag,
                                                              const QString& tag)
{
    // Fetched before the element is opened, so an unknown type or a null object throws without
    // leaving an open tag behind.
    const QString ref = getPooledObjectReferenceForType(object, pooledTag);
    encodeStringWithTag(ref, tag);
}

QString VXXMLArchiver::getBinaryObjectReferenceForTypeExtension(const QByteArray& data, const QString& typeName,
                                                                const QString& extension)
{
    BinaryType& type = binaryType(typeName);
    // The descriptor goes into both the map and the list, but QByteArray and QString share their
    // contents, so the bytes themselves are not duplicated.
    BinaryType::Descriptor descriptor{data, extension};
    auto [it, added] = type.positions.try_emplace(descriptor, type.descriptors.size());
    if (added)
        type.descriptors.push_back(descriptor);
    return reference(type.prefix, it->second);
}

void VXXMLArchiver::encodeBinaryObjectReferenceForTypeExtension(const QByteArray& data, const QString& type,
                                                                const QString& extension)
{
    pushString(getBinaryObjectReferenceForTypeExtension(data, type, extension));
}

void VXXMLArchiver::encodeBinaryObjectReferenceForTypeWithTagExtension(const QByteArray& data, const QString& type,
                                                                       const QString& tag, const QString& extension)
{
    // Resolved first for the same reason as with pooled references: a failed lookup leaves the
    // buffer untouched.
    const QString ref = getBinaryObjectReferenceForTypeExtension(data, type, extension);
    encodeStringWithTag(ref, tag);
}

// Only stores the data and writes nothing to the XML. The folder is created on first use, so it
// need not be registered beforehand.
void VXXMLArchiver::encodeNamedBinaryNameFolder(const QByteArray& data, const QString& name, const QString& folder)
{
    NamedFolder* target = nullptr;
    for (auto& existing : namedBinaryTypes_)
        if (existing->name == folder)
            target = existing.get();
    if (!target) {
        addNamedBinaryType(folder);
        target = namedBinaryTypes_.back().get();
    }
    for (auto& [fileName, contents] : target->files) {
        if (fileName == name) {
            // Writing a name again replaces its contents but keeps its place in the list: the last
            // data wins.
            contents = data;
            return;
        }
    }
    target->files.emplace_back(name, data);
}
