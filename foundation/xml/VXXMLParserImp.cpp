#include "foundation/xml/VXXMLParserImp.h"

#include "foundation/codec/VXUnicodeConversion.h"

#include "pf/String.h"

#include <algorithm>
#include <cstring>

bool VXEXMParserDelegate::parserFoundCDATA(VXXMLParser*, const QByteArray&) { return true; }
bool VXEXMParserDelegate::parserFoundComment(VXXMLParser*, const QString&) { return true; }
bool VXEXMParserDelegate::parserFoundProcessingInstructionWithTargetContent(VXXMLParser*, const QString&, const QString&)
{
    return true;
}

// An attribute value. Once no reader holds it, the parser refills it for a
// later attribute, keeping its storage: most values are short and alike in
// length, so a document's values stop costing allocations.
class VXXMLParserImp::AttributeValue final : public pf::String {
public:
    AttributeValue() : pf::String(QString()) {}

    void assign(const QString& text)
    {
        // A long value is shared rather than copied: its storage would not
        // be kept for reuse, and one long value may be most of a document.
        if (text.size() > kMaximumCapacity) {
            mutableValue() = text;
            return;
        }
        QString& storage = storageFor(text.size());
        storage.resize(text.size());
        std::copy_n(text.constData(), text.size(), storage.data());
    }
    // False when the bytes are not UTF-8 (the value is then unspecified).
    bool assignDecoding(const char* bytes, size_t count)
    {
        return VXDecodeUTF8StrictlyReusing(bytes, count, storageFor(qsizetype(count)));
    }
    // Whether keeping it for reuse is worth its memory.
    bool reusable() const { return retainCount() == 1 && value().capacity() <= kMaximumCapacity; }

private:
    // Storage of at least `length` units that only this value holds.
    QString& storageFor(qsizetype length)
    {
        QString& storage = mutableValue();
        if (!storage.isDetached() || storage.capacity() < length)
            storage = QString(std::max(length, kMinimumCapacity), Qt::Uninitialized);
        return storage;
    }

    static constexpr qsizetype kMinimumCapacity = 16;
    static constexpr qsizetype kMaximumCapacity = 1024;
};

// An attribute map as readers see it: an immutable dictionary (so that a
// reader's copy costs nothing) that only the parser fills, and refills once
// no reader holds it any more. Its lookups search linearly; while the parser
// fills it, a table of its own (kept from element to element) finds repeated
// names among many attributes, so an element with very many attributes still
// costs linear time.
class VXXMLParserImp::AttributeMap final : public pf::Dictionary {
public:
    // Kept for the bytes it was read from: never refilled while so.
    bool remembered = false;

    // The last value wins for a repeated name.
    void set(const BoxedName& name, const QString& value, SpareValues& spareValues)
    {
        setWith(name, spareValues, [&](AttributeValue& box) {
            box.assign(value);
            return true;
        });
    }
    // False, leaving the map without the name, when the bytes are not UTF-8.
    bool setDecoding(const BoxedName& name, const char* bytes, size_t count, SpareValues& spareValues)
    {
        return setWith(name, spareValues, [&](AttributeValue& box) { return box.assignDecoding(bytes, count); });
    }

    // Empties the map for another element; the values nobody else holds go
    // back to the parser.
    void clear(SpareValues& spareValues)
    {
        for (Entry& entry : entries_) {
            if (spareValues.size() == kSpareValues)
                break;
            auto* value = static_cast<AttributeValue*>(entry.value.get());
            if (value->reusable())
                spareValues.push_back(std::move(entry.value));
        }
        entries_.clear();
        hashes_.clear();
    }

private:
    template <typename Fill>
    bool setWith(const BoxedName& name, SpareValues& spareValues, Fill fill)
    {
        const size_t at = positionOf(name);
        if (at != SIZE_MAX)   // made for this element, so no reader has seen it yet
            return fill(*static_cast<AttributeValue*>(entries_[at].value.get()));
        pf::Ref<pf::Object> box;
        if (spareValues.empty()) {
            box = pf::make<AttributeValue>();
        } else {
            box = std::move(spareValues.back());
            spareValues.pop_back();
        }
        if (!fill(*static_cast<AttributeValue*>(box.get()))) {
            spareValues.push_back(std::move(box));
            return false;
        }
        entries_.push_back(Entry{name.box, std::move(box)});
        hashes_.push_back(name.hash);
        indexAppended();
        return true;
    }

    static constexpr size_t kLinearLimit = 8;
    static constexpr size_t kSpareValues = 256;

    bool holds(size_t position, const BoxedName& name) const
    {
        const pf::Object* key = entries_[position].key.get();
        return hashes_[position] == name.hash && (key == name.box.get() || key->isEqual(name.box.get()));
    }

    size_t positionOf(const BoxedName& name) const
    {
        if (entries_.size() <= kLinearLimit) {
            for (size_t i = 0; i < entries_.size(); ++i)
                if (holds(i, name))
                    return i;
            return SIZE_MAX;
        }
        const size_t mask = table_.size() - 1;
        for (size_t slot = name.hash & mask; table_[slot] != 0; slot = (slot + 1) & mask)
            if (holds(table_[slot] - 1, name))
                return table_[slot] - 1;
        return SIZE_MAX;
    }

    // Past the linear limit every position is in the table, which stays at
    // most a quarter full.
    void indexAppended()
    {
        const size_t count = entries_.size();
        if (count <= kLinearLimit)
            return;
        if (count == kLinearLimit + 1 || count * 4 > table_.size()) {
            size_t size = 64;
            while (size < count * 8)
                size *= 2;
            table_.assign(size, 0);   // keeps the storage of earlier elements
            for (size_t i = 0; i < count; ++i)
                insert(i);
        } else {
            insert(count - 1);
        }
    }

    void insert(size_t position)
    {
        const size_t mask = table_.size() - 1;
        size_t slot = hashes_[position] & mask;
        while (table_[slot] != 0)
            slot = (slot + 1) & mask;
        table_[slot] = position + 1;
    }

    std::vector<size_t> table_;   // position + 1 by name hash; 0 is free
};

namespace {
constexpr size_t kSpareAttributeMaps = 16;
constexpr size_t kHeldAttributeMaps = 8;
constexpr size_t kBoxedNameSlots = 1024;   // a power of two
constexpr size_t kBoxedNameProbes = 4;
}

pf::Ref<VXXMLParserImp::AttributeMap> VXXMLParserImp::makeAttributeMap()
{
    // Held maps are looked at only once the spares are used up: most
    // elements with attributes then cost no walk over the watch list.
    if (spareAttributeMaps_.empty())
        recycleReleasedAttributeMaps();
    if (spareAttributeMaps_.empty()) {
        return pf::make<AttributeMap>();
    }
    pf::Ref<AttributeMap> map = std::move(spareAttributeMaps_.back());
    spareAttributeMaps_.pop_back();
    return map;
}

void VXXMLParserImp::recycleAttributeMap(pf::Ref<AttributeMap>& map)
{
    if (map && map->remembered) {
        map = nullptr;   // the memory of its bytes holds it
        return;
    }
    if (map && map->retainCount() == 1 && spareAttributeMaps_.size() < kSpareAttributeMaps) {
        map->clear(spareValues_);
        spareAttributeMaps_.push_back(std::move(map));
    } else if (map && map->retainCount() > 1) {
        watchHeldAttributeMap(std::move(map));
    }
    map = nullptr;
}

// The watch list is a ring: a map a reader keeps for good (as part of what
// it builds) gives its slot to a later one.
void VXXMLParserImp::watchHeldAttributeMap(pf::Ref<AttributeMap> map)
{
    for (pf::Ref<AttributeMap>& free : heldAttributeMaps_)
        if (!free) {
            free = std::move(map);
            return;
        }
    if (heldAttributeMaps_.size() < kHeldAttributeMaps) {
        heldAttributeMaps_.push_back(std::move(map));
        return;
    }
    heldAttributeMaps_[nextHeldSlot_] = std::move(map);
    nextHeldSlot_ = (nextHeldSlot_ + 1) % kHeldAttributeMaps;
}

void VXXMLParserImp::recycleReleasedAttributeMaps()
{
    for (pf::Ref<AttributeMap>& map : heldAttributeMaps_)
        if (map && map->retainCount() == 1 && spareAttributeMaps_.size() < kSpareAttributeMaps) {
            map->clear(spareValues_);
            spareAttributeMaps_.push_back(std::move(map));
            map = nullptr;
        }
}

const VXXMLParserImp::BoxedName& VXXMLParserImp::boxedName(const QString& name)
{
    // Names of a tokenizer share their storage, so a box that shares the
    // name's storage holds the same text: the storage's address is the key.
    // A few neighbouring slots are tried before one is taken over.
    if (boxedNames_.empty())
        boxedNames_.resize(kBoxedNameSlots);   // only for documents with attributes
    const auto address = reinterpret_cast<uintptr_t>(name.constData());
    const size_t home = size_t((address * 0x9E3779B97F4A7C15ULL) >> 32) & (kBoxedNameSlots - 1);
    BoxedName* free = nullptr;
    for (size_t probe = 0; probe < kBoxedNameProbes; ++probe) {
        BoxedName& boxed = boxedNames_[(home + probe) & (kBoxedNameSlots - 1)];
        if (!boxed.box) {
            free = free ? free : &boxed;
            continue;
        }
        const QString& text = boxed.box->value();
        if (text.constData() == name.constData() && text.size() == name.size())
            return boxed;
    }
    BoxedName& boxed = free ? *free : boxedNames_[home];
    boxed.box = pf::str(name);
    boxed.hash = boxed.box->hash();
    return boxed;
}

VXXMLParserImp::VXXMLParserImp(const QByteArray& data) : xmlData_(data), syntaxParser_(VXXMLSyntaxParser::create())
{
    syntaxParser_->setXMLData(xmlData_);
    syntaxParser_->setDelegate(this);
    stack_.reserve(32);
}

pf::Ref<VXXMLParserImp> VXXMLParserImp::initWithPieceSource(VXXMLPieceSource source)
{
    auto parser = pf::make<VXXMLParserImp>(QByteArray());
    parser->syntaxParser_->setPieceSource(std::move(source));
    return parser;
}

bool VXXMLParserImp::parse()
{
    pendingSlot_ = nullptr;
    aborted_ = false;
    needToFlushOpenTag_ = false;
    stack_.clear();
    // An abort during the last token leaves no further token to refuse.
    return syntaxParser_->parse() && !aborted_;
}

void VXXMLParserImp::abort()
{
    aborted_ = true;
    setErrorCode(VXXMLParserDelegateAborted);
}

QString VXXMLParserImp::errorCodeString(int32_t code)
{
    static const char* const kTexts[] = {
        "No error",
        "Illegal whitespace after gt",
        "Empty tag",
        "Unexpected character after slash",
        "Illegal character at close tag",
        "Unexpected end of file",
        "Missing equal sign after attribute name",
        "Unexpected character after gt and exclaim",
        "Bad processing instruction",
        "Bad comment",
        "Bad cdata",
        "Bad close element tag",
        "Aborted",
        "Illegal character at name start",
        "Attribute value missing quote",
        "Tag not terminated properly",
        "Bad ampersend entity",
        "Bad Doctype",
        "Unbalanced open close element",
        "Mismatch open close element",
        "Attribute added while not in tag",
        "Characters outside tag",
        "Delegate aborted",
    };
    if (code >= 0 && code < int32_t(std::size(kTexts)))
        return QString::fromLatin1(kTexts[code]);
    return QStringLiteral("unknown error code: %1").arg(code);
}

pf::Ref<pf::Error> VXXMLParserImp::errorWithCode(int32_t code)
{
    const QString text = errorCodeString(code);
    return pf::Error::make(VXXMLParserErrorDomain, code, text,
                           pf::Dictionary::withStringKeys({{VXLocalizedFailureReasonErrorKey, pf::str(text)}}));
}

namespace {
constexpr size_t kRememberedSlots = 256;   // a power of two
constexpr size_t kRememberedLength = 64;   // longer attribute bytes are read each time
constexpr size_t kRememberedCount = 4;     // and so are maps of more attributes

uint64_t loadWord(const char* bytes)
{
    uint64_t word;
    std::memcpy(&word, bytes, 8);
    return word;
}

// The last word overlaps the one before it rather than being copied byte
// by byte: a copy of a length known only at run time is a call, as long as
// the rest of the hash for the short tags most elements have.
uint64_t hashOfAttributeBytes(const char* bytes, size_t count)
{
    uint64_t h = 0x9E3779B97F4A7C15ULL ^ count;
    uint64_t tail = 0;
    if (count >= 8) {
        for (size_t i = 0; i + 8 < count; i += 8) {
            h = (h ^ loadWord(bytes + i)) * 0xFF51AFD7ED558CCDULL;
            h ^= h >> 32;
        }
        tail = loadWord(bytes + count - 8);
    } else {
        for (size_t i = 0; i < count; ++i)
            tail = tail << 8 | uint8_t(bytes[i]);
    }
    h = (h ^ tail) * 0xC4CEB9FE1A85EC53ULL;
    return h ^ (h >> 29);
}

// Whether the `count` bytes at a and b are the same, a word at a time.
bool sameAttributeBytes(const char* a, const char* b, size_t count)
{
    if (count < 8)
        return std::memcmp(a, b, count) == 0;
    for (size_t i = 0; i + 8 < count; i += 8)
        if (loadWord(a + i) != loadWord(b + i))
            return false;
    return loadWord(a + count - 8) == loadWord(b + count - 8);
}
} // namespace

bool VXXMLParserImp::syntaxParserAttributesAsBefore(VXXMLSyntaxParser*, const char* bytes, size_t count)
{
    pendingSlot_ = nullptr;
    if (aborted_ || stack_.empty() || !needToFlushOpenTag_ || count > kRememberedLength)
        return false;
    if (remembered_.empty())
        remembered_.resize(kRememberedSlots);
    const uint64_t hash = hashOfAttributeBytes(bytes, count);
    RememberedAttributes& slot = remembered_[size_t(hash >> 56) & (kRememberedSlots - 1)];
    if (slot.map && slot.hash == hash && slot.bytes.size() == count && sameAttributeBytes(slot.bytes.data(), bytes, count)) {
        stack_.back().attributes = slot.map;
        return true;
    }
    pendingSlot_ = &slot;
    pendingHash_ = hash;
    pendingBytes_.assign(bytes, count);
    return false;
}

void VXXMLParserImp::rememberReadAttributes(const pf::Ref<AttributeMap>& map)
{
    RememberedAttributes& slot = *pendingSlot_;
    pendingSlot_ = nullptr;
    if (!map || map->count() > kRememberedCount)
        return;
    if (slot.map) {
        // Given up: refilled once nobody holds it (an element still open
        // that holds it recycles it when it ends).
        slot.map->remembered = false;
        if (slot.map->retainCount() == 1)
            recycleAttributeMap(slot.map);
    }
    map->remembered = true;
    slot.map = map;
    slot.hash = pendingHash_;
    slot.bytes.swap(pendingBytes_);
}

bool VXXMLParserImp::deliverOpenTag()
{
    needToFlushOpenTag_ = false;
    ElementEntry& entry = stack_.back();
    // Its attributes were read from the bytes asked for and not found.
    if (pendingSlot_)
        rememberReadAttributes(entry.attributes);
    const bool accepted = delegate_ && delegate_->parserDidStartElementAttributes(this, entry.name, entry.attributes.get());
    // The end event does not carry them; a map a reader still holds is
    // tried again once the element has ended.
    if (entry.attributes && entry.attributes->retainCount() == 1)
        recycleAttributeMap(entry.attributes);
    if (!accepted)
        return refuse(VXXMLParserDelegateAborted);
    return !aborted_;
}

bool VXXMLParserImp::syntaxParserOpenTagWithName(VXXMLSyntaxParser*, const QString& name)
{
    if (aborted_ || !flushOpenTag())
        return false;
    stack_.emplace_back(ElementEntry{name, delegate_, nullptr});
    needToFlushOpenTag_ = true;
    return true;
}

VXXMLParserImp::AttributeMap* VXXMLParserImp::openedAttributeMap()
{
    if (stack_.empty() || !needToFlushOpenTag_) {
        setErrorCode(VXXMLParserAttributeOutsideTag);
        return nullptr;
    }
    auto& attributes = stack_.back().attributes;
    if (!attributes)
        attributes = makeAttributeMap();
    return attributes.get();
}

bool VXXMLParserImp::syntaxParserAddAttributeValue(VXXMLSyntaxParser*, const QString& name, const QString& value)
{
    if (aborted_)
        return false;
    AttributeMap* attributes = openedAttributeMap();
    if (!attributes)
        return false;
    attributes->set(boxedName(name), value, spareValues_);
    return true;
}

bool VXXMLParserImp::syntaxParserAddAttributeBytes(VXXMLSyntaxParser*, const QString& name, const char* bytes, size_t count)
{
    if (aborted_)
        return false;
    AttributeMap* attributes = openedAttributeMap();
    // Bytes that are not UTF-8 stop the parse without a code, as the
    // tokenizer's own decoding does.
    return attributes && attributes->setDecoding(boxedName(name), bytes, count, spareValues_);
}

bool VXXMLParserImp::syntaxParserCloseTagWithName(VXXMLSyntaxParser*, const QString& name)
{
    if (aborted_)
        return false;
    if (stack_.empty())
        return refuse(VXXMLParserUnbalancedOpenClose);
    // The tokenizer hands out one string per name, so the names of an
    // element's start and end mostly share their characters.
    const QString& opened = stack_.back().name;
    if (opened.constData() != name.constData() ? opened != name : opened.size() != name.size())
        return refuse(VXXMLParserMismatchOpenClose);
    if (!flushOpenTag())
        return false;
    return popElement(name);
}

bool VXXMLParserImp::popElement(const QString& name)
{
    delegate_ = stack_.back().delegate;
    pf::Ref<AttributeMap> attributes = std::move(stack_.back().attributes);
    stack_.pop_back();
    if (!delegate_ || !delegate_->parserDidEndElement(this, name))
        return refuse(VXXMLParserDelegateAborted);
    // Most elements have none, or the map remembered for their bytes, which
    // stays where it is.
    if (attributes && !attributes->remembered)
        recycleAttributeMap(attributes);
    return !aborted_;
}

bool VXXMLParserImp::syntaxParserPushCharacters(VXXMLSyntaxParser*, const QString& characters)
{
    if (aborted_)
        return false;
    if (stack_.empty())
        return refuse(VXXMLParserCharactersOutsideTag);
    if (!flushOpenTag())
        return false;
    if (!delegate_ || !delegate_->parserFoundCharacters(this, characters))
        return refuse(VXXMLParserDelegateAborted);
    return true;   // after an abort, the next token is refused
}

bool VXXMLParserImp::syntaxParserPushLineWhitespace(VXXMLSyntaxParser* parser, const QString& characters)
{
    // Before and after the document element it is markup's white space.
    if (stack_.empty())
        return !aborted_;
    return syntaxParserPushCharacters(parser, characters);
}

bool VXXMLParserImp::syntaxParserCommentWithContents(VXXMLSyntaxParser*, const QString& contents)
{
    if (aborted_ || !flushOpenTag())
        return false;
    if (!delegate_ || !delegate_->parserFoundComment(this, contents))
        return refuse(VXXMLParserDelegateAborted);
    return true;   // after an abort, the next token is refused
}

bool VXXMLParserImp::syntaxParserCdataWithData(VXXMLSyntaxParser*, const QByteArray& data)
{
    if (aborted_ || !flushOpenTag())
        return false;
    if (!delegate_ || !delegate_->parserFoundCDATA(this, data))
        return refuse(VXXMLParserDelegateAborted);
    return true;   // after an abort, the next token is refused
}

bool VXXMLParserImp::syntaxParserProcessingInstructionWithTargetContent(VXXMLSyntaxParser*, const QString& target,
                                                                        const QString& content)
{
    if (aborted_ || !flushOpenTag())
        return false;
    if (!delegate_ || !delegate_->parserFoundProcessingInstructionWithTargetContent(this, target, content))
        return refuse(VXXMLParserDelegateAborted);
    return true;   // after an abort, the next token is refused
}

void VXXMLParserImp::syntaxParserParseErrorOccurredOffset(VXXMLSyntaxParser*, int32_t code, uint64_t)
{
    setErrorCode(code);
}
