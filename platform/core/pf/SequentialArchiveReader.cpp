/*
 * Reads a typed stream, a binary archive whose values can be taken only in the order they were
 * written. unarchiveSequentialArchive makes one reader per archive; readRoot checks the header and
 * asks for a single object, and readObject hands the stream to the decoder listed for the object's
 * class, which calls back into the same reader for its values. A request for values compares the
 * wanted type encoding with the stored one, then readValue walks the stored types and may come
 * back to readObject. All of this shares one position and two tables, which number strings and
 * entries by first appearance, so values that are passed over must still be read for later
 * references to resolve.
 */
#include "pf/SequentialArchiveReader.h"

#include "pf/Geometry.h"

#include <cstring>
#include <limits>

namespace pf {

namespace {

// Head bytes between -128 and -111 are tags; other values are integers
// stored in the head itself, or, for references, numbers counted from -110.
constexpr int8_t kTypedStreamTagInteger2 = -127;
constexpr int8_t kTypedStreamTagInteger4 = -126;
// Stands before the raw bits of a float or double; readReal also accepts a plain integer in place
// of this tag.
constexpr int8_t kTypedStreamTagFloat = -125;
// Something stored in full follows, and a shared string, C string, class or object read this way
// takes the next number in its table.
constexpr int8_t kTypedStreamTagNew = -124;
constexpr int8_t kTypedStreamTagNil = -123;
constexpr int8_t kTypedStreamTagEndOfObject = -122;
// Integers beyond 32 bits ("q" and "Q" values) follow this tag in eight bytes.
constexpr int8_t kTypedStreamTagInteger8 = -121;
// Not every value from here to the last tag has a meaning to this reader; readInteger refuses the
// ones it does not know.
constexpr int8_t kTypedStreamFirstTag = -128;
constexpr int8_t kTypedStreamLastTag = -111;
// The head -110 names item 0 and -109 item 1; a number too large for the head comes as a tagged
// integer and has the same -110 taken from it.
constexpr int64_t kTypedStreamFirstReference = kTypedStreamLastTag + 1;

constexpr int64_t kTypedStreamVersion = 4;

// A type encoding, parsed once per distinct string.
struct TypedStreamType {
    char code = 0;                        // scalar code, '[' or '{'
    uint64_t count = 0;                   // array length
    std::vector<TypedStreamType> fields;  // struct fields, or the array's one element type
    // The fewest bytes a value of the type takes (an empty array takes none,
    // so neither does an array of them), and how many values reading one
    // makes (itself and every field and element below it); both saturate.
    uint64_t minimumBytes = 1;
    uint64_t valueCount = 1;
};

// A measure that reaches this ceiling exceeds what any input has left, so an absurd type is
// refused instead of wrapping round to a small size.
constexpr uint64_t kMaximumMeasure = std::numeric_limits<uint64_t>::max();

uint64_t saturatingAdd(uint64_t a, uint64_t b)
{
    // Tested by subtraction, because the sum itself could already have wrapped.
    return a > kMaximumMeasure - b ? kMaximumMeasure : a + b;
}

uint64_t saturatingMultiply(uint64_t a, uint64_t b)
{
    // An array of 10^17 elements of 1000 bytes would need 10^20, beyond 64 bits, and so saturates.
    // The test for zero keeps the division defined.
    return b != 0 && a > kMaximumMeasure / b ? kMaximumMeasure : a * b;
}

// These two codes are stored as bare bytes without a head, which is what lets an array of them be
// copied or stepped over as one block.
bool isByteCode(char code)
{
    return code == 'c' || code == 'C';
}

// A byte array is read as one block; other arrays and structures make a
// value per element and field.
void measureType(TypedStreamType& t)
{
    // For "[3{ff}]" the structure measures 2 bytes and 3 values, so the array measures 3 * 2 = 6
    // bytes and 1 + 3 * 3 = 10 values. The fields must have been measured first, which parseType
    // ensures by parsing inwards before it calls this.
    if (t.code == '[') {
        const TypedStreamType& element = t.fields.front();
        t.minimumBytes = saturatingMultiply(t.count, element.minimumBytes);
        t.valueCount = isByteCode(element.code) ? 1 : saturatingAdd(1, saturatingMultiply(t.count, element.valueCount));
    } else if (t.code == '{') {
        t.minimumBytes = 0;
        t.valueCount = 1;
        for (const TypedStreamType& field : t.fields) {
            t.minimumBytes = saturatingAdd(t.minimumBytes, field.minimumBytes);
            t.valueCount = saturatingAdd(t.valueCount, field.valueCount);
        }
    }
}

// Holds the state of reading one archive. The decoders run inside readObject and move the same
// position, so each must take its values in stored order and leave the position at its object's
// end mark.
class TypedStreamReader final : public ArchiveDecoder {
public:
    TypedStreamReader(const QByteArray& bytes, const ArchiveClassList& classes)
        : bytes_(bytes), data_(reinterpret_cast<const uint8_t*>(bytes_.constData())), size_(size_t(bytes_.size())),
          classes_(classes), bytelessValueBudget_(size_)
    {
    }

    Ref<Object> readRoot();

    // Values here have an order but no names, so every by-key method below ends in
    // keyedUnsupported.
    bool allowsKeyedCoding() const override { return false; }
    QString currentClassName() const override { return frames_.empty() ? QString() : frames_.back(); }
    int64_t versionForClassName(const QString& className) override
    {
        // Versions become known as class chains are read, and readObject reads the chain before it
        // runs the decoder, so a decoder can already ask for its own class and the superclasses
        // stored with it.
        return versions_.value(className, int64_t(NotFound));
    }

    std::vector<ArchivedValue> decodeValuesOfObjCTypes(const QByteArray& types) override;
    Ref<Object> decodeObject() override { return decodeValueOfObjCType("@").object; }
    QByteArray decodeDataObject() override;
    Point decodePoint() override;
    Size decodeSize() override;
    Rect decodeRect() override;
    void skipRemainingValues() override;
    void skipObject() override;
    std::vector<QByteArray> collectRemainingBytes() override;
    std::vector<Ref<Object>> decodeArrayOfObjectsForKey(const QString&) override { keyedUnsupported(); }

    bool containsValueForKey(const QString&) override { keyedUnsupported(); }
    Ref<Object> decodeObjectForKey(const QString&) override { keyedUnsupported(); }
    bool decodeBoolForKey(const QString&) override { keyedUnsupported(); }
    int32_t decodeInt32ForKey(const QString&) override { keyedUnsupported(); }
    int64_t decodeInt64ForKey(const QString&) override { keyedUnsupported(); }
    float decodeFloatForKey(const QString&) override { keyedUnsupported(); }
    double decodeDoubleForKey(const QString&) override { keyedUnsupported(); }
    QByteArray decodeBytesForKey(const QString&) override { keyedUnsupported(); }

private:
    // Pending marks an object whose contents are still being read, Skipped one that was passed
    // over without being made. Both keep their place in the table so that the numbers of later
    // entries stay right.
    enum class EntryKind { CString, Class, Object, Pending, Skipped };
    struct Entry {
        EntryKind kind;
        QByteArray text;      // C string, or class name
        Ref<Object> object;
    };

    // Counts objects, arrays and structures together, since each is a level of recursion here. The
    // destructor takes the level back, so siblings do not add up, only nesting does.
    class DepthGuard {
    public:
        explicit DepthGuard(TypedStreamReader& r) : reader_(r)
        {
            if (++reader_.depth_ > ArchiveMaximumDepth)
                reader_.failAt(ArchiveErrorCode::TooDeep, QStringLiteral("the archive nests more than %1 levels deep").arg(ArchiveMaximumDepth));
        }
        ~DepthGuard() { --reader_.depth_; }

    private:
        TypedStreamReader& reader_;
    };

    [[noreturn]] void keyedUnsupported() const
    {
        fail(ArchiveErrorCode::Unsupported, QStringLiteral("a sequential archive holds no values by key"));
    }
    [[noreturn]] void failAt(ArchiveErrorCode code, const QString& reason) const
    {
        // The position is the one after whatever has been consumed so far, so it can lie just past
        // the offending head or length.
        fail(code, QStringLiteral("%1 (at byte %2)").arg(reason).arg(pos_));
    }

    // Never wraps, because pos_ advances only after a check that the bytes are there and so stays
    // at or below size_.
    size_t remaining() const { return size_ - pos_; }
    uint8_t readByte();
    int8_t readHead() { return int8_t(readByte()); }
    uint64_t readFixed(int byteCount);
    int64_t readInteger(int8_t head, bool isSigned);
    double readReal(int8_t head, bool isDouble);
    size_t readLength(int8_t head);
    QByteArray readBytes(size_t length);
    QByteArray readUnsharedString(int8_t head, bool* isNil);
    QByteArray readSharedString(int8_t head, bool* isNil);
    size_t readReferenceIndex(int8_t head);
    QByteArray readCString(int8_t head, bool* isNil);
    QByteArray readClass(int8_t head, bool* isNil);
    Ref<Object> readObject(int8_t head, bool* isNil);
    void skipObjectContents(size_t entryIndex);
    const std::vector<TypedStreamType>& parsedTypes(const QByteArray& encoding);
    TypedStreamType parseType(const QByteArray& encoding, int& at, int depth);
    ArchivedValue readValue(const TypedStreamType& type);
    void readArray(const TypedStreamType& type, ArchivedValue& v);
    void chargeBytelessValues(uint64_t count);
    QByteArray readGroupEncoding();
    bool sameShape(const TypedStreamType& a, const TypedStreamType& b) const;

    // Keeps the buffer alive for data_, which points into it. Must be declared before data_ and
    // size_, as members are initialized in order of declaration and both are taken from it.
    QByteArray bytes_;
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    bool bigEndian_ = false;
    // Only a reference, so the caller's list has to outlive the reader.
    const ArchiveClassList& classes_;
    // Numbered apart from table_: type encodings, class names and the text of C strings are kept
    // here, and a reference to one says nothing about the other table.
    std::vector<QByteArray> sharedStrings_;
    // C strings, classes and objects share this one numbering. An object takes its number before
    // its class chain does: a first object of class A with superclass B gives object 0, A 1 and B
    // 2.
    std::vector<Entry> table_;
    QHash<QString, int64_t> versions_;
    // Encodings repeat for nearly every group, so each distinct string is parsed and measured
    // once.
    QHash<QByteArray, std::vector<TypedStreamType>> typeCache_;
    std::vector<QString> frames_;
    int depth_ = 0;
    // A count rather than a flag, so that skips may nest. While it is above zero no decoder runs
    // and no tree of values is built, but strings, classes and objects are still entered in the
    // tables.
    int skipping_ = 0;
    // Set only while collectRemainingBytes runs; it points to a local vector of that method.
    std::vector<QByteArray>* collectedBytes_ = nullptr;
    // Values that take no bytes (elements of arrays of empty arrays) are
    // not bounded by the input's length, so arrays of them could nest into
    // billions of values; together they may number no more than the input
    // has bytes.
    uint64_t bytelessValueBudget_;
};

uint8_t TypedStreamReader::readByte()
{
    if (pos_ >= size_)
        failAt(ArchiveErrorCode::Truncated, QStringLiteral("the archive ends in the middle of a value"));
    return data_[pos_++];
}

uint64_t TypedStreamReader::readFixed(int byteCount)
{
    if (remaining() < size_t(byteCount))
        failAt(ArchiveErrorCode::Truncated, QStringLiteral("the archive ends in the middle of a value"));
    uint64_t v = 0;
    for (int i = 0; i < byteCount; ++i) {
        const uint64_t b = data_[pos_ + size_t(i)];
        // Builds the number by shifts, independent of the machine's own byte order. The bytes 01
        // 02 give 0x0102 in a big-endian archive and 0x0201 in a little-endian one.
        v |= bigEndian_ ? b << (8 * (byteCount - 1 - i)) : b << (8 * i);
    }
    pos_ += size_t(byteCount);
    return v;
}

int64_t TypedStreamReader::readInteger(int8_t head, bool isSigned)
{
    // The same head byte reads differently by type: 0xC8 is -56 for a signed value and 200 for an
    // unsigned one. Values whose byte would fall among the tags, such as 130, have to come in the
    // longer forms.
    if (head < kTypedStreamFirstTag || head > kTypedStreamLastTag)
        return isSigned ? int64_t(head) : int64_t(uint8_t(head));
    switch (head) {
    case kTypedStreamTagInteger2: {
        const auto v = uint16_t(readFixed(2));
        return isSigned ? int64_t(int16_t(v)) : int64_t(v);
    }
    case kTypedStreamTagInteger4: {
        const auto v = uint32_t(readFixed(4));
        return isSigned ? int64_t(int32_t(v)) : int64_t(v);
    }
    case kTypedStreamTagInteger8:
        // The 64 bits are passed on unchanged for both kinds; an unsigned value above the signed
        // range comes out negative here and readValue casts it back.
        return int64_t(readFixed(8));
    default:
        failAt(ArchiveErrorCode::Malformed, QStringLiteral("tag %1 where an integer belongs").arg(int(head)));
    }
}

double TypedStreamReader::readReal(int8_t head, bool isDouble)
{
    // Without the float tag the number is stored as an integer, so 12.0 can take a single byte.
    // The tag is followed by eight bytes for "d" and four for "f", so the type has to be known to
    // read it.
    if (head != kTypedStreamTagFloat)
        return double(readInteger(head, true));
    if (isDouble) {
        const uint64_t bits = readFixed(8);
        double d;
        // readFixed has already put the bits in the machine's order, so copying them gives the
        // number itself.
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }
    const auto bits = uint32_t(readFixed(4));
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

size_t TypedStreamReader::readLength(int8_t head)
{
    const int64_t length = readInteger(head, true);
    if (length < 0)
        failAt(ArchiveErrorCode::Malformed, QStringLiteral("a negative length (%1)").arg(length));
    // Checked before anything is allocated, so a false length cannot ask for more memory than the
    // input has bytes.
    if (uint64_t(length) > remaining())
        failAt(ArchiveErrorCode::Truncated, QStringLiteral("a length of %1 bytes where %2 remain").arg(length).arg(remaining()));
    return size_t(length);
}

QByteArray TypedStreamReader::readBytes(size_t length)
{
    if (length > remaining())
        failAt(ArchiveErrorCode::Truncated, QStringLiteral("a length of %1 bytes where %2 remain").arg(length).arg(remaining()));
    QByteArray out(reinterpret_cast<const char*>(data_ + pos_), qsizetype(length));
    pos_ += length;
    return out;
}

QByteArray TypedStreamReader::readUnsharedString(int8_t head, bool* isNil)
{
    *isNil = head == kTypedStreamTagNil;
    if (*isNil)
        return {};
    // Text read this way enters no table, so nothing later can refer to it.
    return readBytes(readLength(head));
}

QByteArray TypedStreamReader::readSharedString(int8_t head, bool* isNil)
{
    *isNil = head == kTypedStreamTagNil;
    if (*isNil)
        return {};
    if (head == kTypedStreamTagNew) {
        bool innerNil = false;
        QByteArray s = readUnsharedString(readHead(), &innerNil);
        if (innerNil)
            failAt(ArchiveErrorCode::Malformed, QStringLiteral("a shared string stored as nil"));
        // Added only after the whole string has been read; its index is the number of strings
        // before it, which is what references count.
        sharedStrings_.push_back(s);
        return s;
    }
    // With the head -109 this gives -109 + 110 = 1, the second string stored. A head below the
    // tags or an index not reached yet falls outside the range tested next.
    const int64_t index = readInteger(head, true) - kTypedStreamFirstReference;
    if (index < 0 || uint64_t(index) >= sharedStrings_.size())
        failAt(ArchiveErrorCode::Malformed, QStringLiteral("a reference to shared string %1 of %2").arg(index).arg(sharedStrings_.size()));
    return sharedStrings_[size_t(index)];
}

size_t TypedStreamReader::readReferenceIndex(int8_t head)
{
    const int64_t index = readInteger(head, true) - kTypedStreamFirstReference;
    if (index < 0 || uint64_t(index) >= table_.size())
        failAt(ArchiveErrorCode::Malformed, QStringLiteral("a reference to entry %1 of %2 read so far").arg(index).arg(table_.size()));
    return size_t(index);
}

QByteArray TypedStreamReader::readCString(int8_t head, bool* isNil)
{
    *isNil = head == kTypedStreamTagNil;
    if (*isNil)
        return {};
    if (head == kTypedStreamTagNew) {
        bool innerNil = false;
        // A new C string has two layers: it takes an entry in table_, while its text comes through
        // the shared strings. The same text can therefore be a new entry here and only a reference
        // there.
        QByteArray s = readSharedString(readHead(), &innerNil);
        if (innerNil)
            failAt(ArchiveErrorCode::Malformed, QStringLiteral("a C string stored as nil"));
        table_.push_back({EntryKind::CString, s, nullptr});
        return s;
    }
    const Entry& e = table_[readReferenceIndex(head)];
    if (e.kind != EntryKind::CString)
        failAt(ArchiveErrorCode::Malformed, QStringLiteral("a C string refers to an entry of another kind"));
    return e.text;
}

// Reads a class chain and records each stored version; answers the name of
// the first class (the object's own).
QByteArray TypedStreamReader::readClass(int8_t head, bool* isNil)
{
    QByteArray first;
    bool haveFirst = false;
    // Each round reads one class, from the object's own up through its superclasses. The chain
    // ends at nil or at a reference to a class stored earlier, whose own superclasses were
    // recorded then.
    while (head == kTypedStreamTagNew) {
        bool nameNil = false;
        QByteArray name = readSharedString(readHead(), &nameNil);
        if (nameNil)
            failAt(ArchiveErrorCode::Malformed, QStringLiteral("a class without a name"));
        const int64_t version = readInteger(readHead(), true);
        versions_.insert(QString::fromUtf8(name), version);
        table_.push_back({EntryKind::Class, name, nullptr});
        if (!haveFirst) {
            first = name;
            haveFirst = true;
        }
        head = readHead();
    }
    *isNil = false;
    if (head == kTypedStreamTagNil) {
        *isNil = !haveFirst;
        return first;
    }
    const Entry& e = table_[readReferenceIndex(head)];
    if (e.kind != EntryKind::Class)
        failAt(ArchiveErrorCode::Malformed, QStringLiteral("a class refers to an entry of another kind"));
    // With no new class before the reference, the referenced class is the object's own; otherwise
    // it is just the superclass at which the chain joins one already known.
    return haveFirst ? first : e.text;
}

Ref<Object> TypedStreamReader::readObject(int8_t head, bool* isNil)
{
    *isNil = head == kTypedStreamTagNil;
    if (*isNil)
        return nullptr;
    if (head != kTypedStreamTagNew) {
        const Entry& e = table_[readReferenceIndex(head)];
        switch (e.kind) {
        case EntryKind::Object:
            *isNil = !e.object;
            return e.object;
        case EntryKind::Pending:
            // While skipping nothing is built, so a reference back to an enclosing object does no
            // harm and only its bytes matter.
            if (skipping_)
                return nullptr;
            failAt(ArchiveErrorCode::Cyclic, QStringLiteral("an object refers to an object that contains it"));
        case EntryKind::Skipped:
            if (skipping_)
                return nullptr;
            failAt(ArchiveErrorCode::ClassNotAllowed,
                   QStringLiteral("a reference to an object of class \"%1\" that was not read").arg(QString::fromUtf8(e.text)));
        default:
            failAt(ArchiveErrorCode::Malformed, QStringLiteral("an object refers to an entry of another kind"));
        }
    }

    DepthGuard guard(*this);
    const size_t index = table_.size();
    // Takes the number before the class and contents are read, since they add entries of their
    // own. The entry is reached by index from here on, as those additions may move the table's
    // storage.
    table_.push_back({EntryKind::Pending, {}, nullptr});
    bool classNil = false;
    const QByteArray classNameBytes = readClass(readHead(), &classNil);
    if (classNil)
        failAt(ArchiveErrorCode::Malformed, QStringLiteral("an object without a class"));
    const QString className = QString::fromUtf8(classNameBytes);
    table_[index].text = classNameBytes;

    // Comes before the class lookup, so an object of a class that is not listed can still be
    // passed over.
    if (skipping_) {
        skipObjectContents(index);
        return nullptr;
    }
    ArchiveClassDecoder decoder = classes_.decoderFor(className);
    if (!decoder)
        failAt(ArchiveErrorCode::ClassNotAllowed, QStringLiteral("the archive holds an object of class \"%1\", which is not read here").arg(className));

    // Makes currentClassName answer the class being decoded; a nested object puts its own name on
    // top until it is done.
    frames_.push_back(className);
    Ref<Object> object = decoder(*this);
    // The decoder must have taken every value, or called skipRemainingValues, which stops in front
    // of this mark.
    if (readHead() != kTypedStreamTagEndOfObject)
        failAt(ArchiveErrorCode::TypeMismatch, QStringLiteral("the object holds more values than its class read"));
    frames_.pop_back();
    // Only now may others refer to the object; until this point a reference to it fails as cyclic.
    table_[index].kind = EntryKind::Object;
    table_[index].object = object;
    *isNil = !object;
    return object;
}

// The groups of an object that is not made, up to its end mark.
void TypedStreamReader::skipObjectContents(size_t entryIndex)
{
    for (;;) {
        // Looks at the mark without reading it, because the same byte could begin a type encoding.
        // With no bytes left the loop goes on to readGroupEncoding, which reports the truncation.
        if (remaining() > 0 && int8_t(data_[pos_]) == kTypedStreamTagEndOfObject) {
            ++pos_;
            break;
        }
        for (const TypedStreamType& t : parsedTypes(readGroupEncoding()))
            readValue(t);
    }
    table_[entryIndex].kind = EntryKind::Skipped;
}

const std::vector<TypedStreamType>& TypedStreamReader::parsedTypes(const QByteArray& encoding)
{
    auto it = typeCache_.constFind(encoding);
    if (it != typeCache_.constEnd())
        return *it;
    std::vector<TypedStreamType> types;
    int at = 0;
    // An encoding may hold several types in a row: "ii@" gives three, while "{ff}" gives one. Each
    // parseType call moves the index past the type it read.
    while (at < encoding.size())
        types.push_back(parseType(encoding, at, 0));
    if (types.empty())
        failAt(ArchiveErrorCode::Malformed, QStringLiteral("an empty type encoding"));
    return *typeCache_.insert(encoding, std::move(types));
}

TypedStreamType TypedStreamReader::parseType(const QByteArray& encoding, int& at, int depth)
{
    // This depth is that of the encoding text alone and is bounded before any value is read, as
    // deep brackets would otherwise recurse without limit.
    if (depth > ArchiveMaximumDepth)
        failAt(ArchiveErrorCode::TooDeep, QStringLiteral("a type encoding nests more than %1 levels deep").arg(ArchiveMaximumDepth));
    const auto bad = [&]() {
        failAt(ArchiveErrorCode::Malformed, QStringLiteral("the type encoding \"%1\" is not understood").arg(QString::fromLatin1(encoding)));
    };
    if (at >= encoding.size())
        bad();
    TypedStreamType t;
    t.code = encoding[at++];
    switch (t.code) {
    case 'c': case 'C': case 's': case 'S': case 'i': case 'I': case 'l': case 'L': case 'q': case 'Q':
    case 'f': case 'd': case '*': case '%': case ':': case '+': case '#': case '@':
        return t;
    case '[': {
        uint64_t count = 0;
        int digits = 0;
        while (at < encoding.size() && encoding[at] >= '0' && encoding[at] <= '9') {
            count = count * 10 + uint64_t(encoding[at++] - '0');
            // Refuses the nineteenth digit. Even with that digit added the count stays below
            // 10^19, which 64 bits hold, so it cannot have overflowed by this test.
            if (++digits > 18)
                bad();
        }
        if (digits == 0)
            bad();
        t.count = count;
        t.fields.push_back(parseType(encoding, at, depth + 1));
        if (at >= encoding.size() || encoding[at] != ']')
            bad();
        ++at;
        measureType(t);
        return t;
    }
    case '{': {
        // An optional name up to "=", then the fields.
        int nameEnd = at;
        while (nameEnd < encoding.size() && !QByteArrayView("={}[").contains(encoding[nameEnd]))
            ++nameEnd;
        if (nameEnd < encoding.size() && encoding[nameEnd] == '=')
            at = nameEnd + 1;
        while (at < encoding.size() && encoding[at] != '}')
            t.fields.push_back(parseType(encoding, at, depth + 1));
        // A structure needs at least one field, so it can take zero bytes only when its fields are
        // all empty arrays or are built from them.
        if (at >= encoding.size() || t.fields.empty())
            bad();
        ++at;
        measureType(t);
        return t;
    }
    default:
        bad();
    }
    // Not reached, but bad() is not declared as never returning, so the function needs a return
    // here.
    return t;
}

// The group's type encoding; inside an object an end mark here means the
// class asked for more than the object holds.
QByteArray TypedStreamReader::readGroupEncoding()
{
    const int8_t head = readHead();
    // The end mark cannot be confused with an encoding, which begins with the new tag or a
    // reference.
    if (head == kTypedStreamTagEndOfObject)
        failAt(ArchiveErrorCode::TypeMismatch, QStringLiteral("a value was asked for past the end of the object"));
    bool isNil = false;
    QByteArray encoding = readSharedString(head, &isNil);
    if (isNil || encoding.isEmpty())
        failAt(ArchiveErrorCode::Malformed, QStringLiteral("a group of values without a type encoding"));
    return encoding;
}

ArchivedValue TypedStreamReader::readValue(const TypedStreamType& type)
{
    ArchivedValue v;
    v.type = type.code;
    switch (type.code) {
    case 'c':
        // A char is the bare byte with no head, so values from -128 to -111 are plain data here
        // and not tags.
        v.integer = int8_t(readByte());
        v.unsignedInteger = uint64_t(v.integer);
        break;
    case 'C':
        v.integer = readByte();
        v.unsignedInteger = uint64_t(v.integer);
        break;
    case 's': case 'i': case 'l': case 'q':
        v.integer = readInteger(readHead(), true);
        v.unsignedInteger = uint64_t(v.integer);
        break;
    case 'S': case 'I': case 'L': case 'Q':
        v.integer = readInteger(readHead(), false);
        // For a "Q" with all bits set, integer is -1 and this cast gives back 2^64 - 1.
        v.unsignedInteger = uint64_t(v.integer);
        break;
    case 'f': case 'd':
        v.real = readReal(readHead(), type.code == 'd');
        break;
    case '*':
        v.bytes = readCString(readHead(), &v.isNil);
        break;
    case '%': case ':':
        v.bytes = readSharedString(readHead(), &v.isNil);
        break;
    case '+':
        v.bytes = readUnsharedString(readHead(), &v.isNil);
        break;
    case '#':
        v.bytes = readClass(readHead(), &v.isNil);
        break;
    case '@':
        v.object = readObject(readHead(), &v.isNil);
        break;
    case '[': {
        DepthGuard guard(*this);
        readArray(type, v);
        break;
    }
    case '{': {
        DepthGuard guard(*this);
        // A value only passed over builds no tree.
        for (const TypedStreamType& field : type.fields) {
            ArchivedValue fieldValue = readValue(field);
            if (!skipping_)
                v.elements.push_back(std::move(fieldValue));
        }
        break;
    }
    default:
        failAt(ArchiveErrorCode::Malformed, QStringLiteral("a value of unknown type"));
    }
    return v;
}

void TypedStreamReader::readArray(const TypedStreamType& type, ArchivedValue& v)
{
    const TypedStreamType& element = type.fields.front();
    if (isByteCode(element.code)) {
        if (type.count > remaining())
            failAt(ArchiveErrorCode::Truncated, QStringLiteral("%1 bytes where %2 remain").arg(type.count).arg(remaining()));
        // With nobody collecting, the bytes need not even be copied. The check above has shown
        // that they are there.
        if (skipping_ && !collectedBytes_) {
            pos_ += size_t(type.count);
            return;
        }
        v.bytes = readBytes(size_t(type.count));
        // collectedBytes_ cannot be null here, as the branch above has returned in that case.
        if (skipping_)
            collectedBytes_->push_back(v.bytes);
        return;
    }
    // Either test bounds the count before the reserve and the loop below: by the bytes left where
    // elements take some, by the budget where they take none. For "[10[5[0i]]]" an element makes 1
    // + 5 = 6 values, so 60 are charged here before any is read.
    if (element.minimumBytes == 0)
        chargeBytelessValues(saturatingMultiply(type.count, element.valueCount));
    else if (type.minimumBytes > remaining())
        failAt(ArchiveErrorCode::Truncated, QStringLiteral("an array of %1 elements where %2 bytes remain").arg(type.count).arg(remaining()));
    // A value only passed over builds no tree.
    if (!skipping_)
        v.elements.reserve(size_t(type.count));
    for (uint64_t i = 0; i < type.count; ++i) {
        ArchivedValue elementValue = readValue(element);
        if (!skipping_)
            v.elements.push_back(std::move(elementValue));
    }
}

void TypedStreamReader::chargeBytelessValues(uint64_t count)
{
    if (count > bytelessValueBudget_)
        failAt(ArchiveErrorCode::Malformed, QStringLiteral("arrays of %1 values that take no bytes in an archive of %2 bytes")
                                                .arg(count).arg(size_));
    bytelessValueBudget_ -= count;
}

// Types agree when their codes and shapes agree; structure names may differ
// (the same record was named differently over the years), and "l"/"L" are the
// 32-bit "i"/"I" of these archives.
bool TypedStreamReader::sameShape(const TypedStreamType& a, const TypedStreamType& b) const
{
    const auto norm = [](char c) { return c == 'l' ? 'i' : c == 'L' ? 'I' : c; };
    // Array lengths are part of the shape, so "[5c]" does not match "[6c]". Scalars all have a
    // count of zero and no fields, so for them the code decides.
    if (norm(a.code) != norm(b.code) || a.count != b.count || a.fields.size() != b.fields.size())
        return false;
    for (size_t i = 0; i < a.fields.size(); ++i)
        if (!sameShape(a.fields[i], b.fields[i]))
            return false;
    return true;
}

std::vector<ArchivedValue> TypedStreamReader::decodeValuesOfObjCTypes(const QByteArray& types)
{
    // A copy, because parsing the stored encoding next may grow the cache and move what a
    // reference would point to.
    const std::vector<TypedStreamType> wanted = parsedTypes(types);
    const QByteArray encoding = readGroupEncoding();
    const std::vector<TypedStreamType>& stored = parsedTypes(encoding);
    bool same = wanted.size() == stored.size();
    for (size_t i = 0; same && i < wanted.size(); ++i)
        same = sameShape(wanted[i], stored[i]);
    // A decoder relies on this check when it picks elements by index: once the shapes agree, the
    // stored value has the fields it asked for.
    if (!same)
        failAt(ArchiveErrorCode::TypeMismatch, QStringLiteral("values of type \"%1\" were asked for where the archive holds \"%2\"")
                                                   .arg(QString::fromLatin1(types), QString::fromLatin1(encoding)));
    std::vector<ArchivedValue> values;
    values.reserve(stored.size());
    for (const TypedStreamType& t : stored)
        values.push_back(readValue(t));
    return values;
}

QByteArray TypedStreamReader::decodeDataObject()
{
    const int32_t length = decodeInt();
    if (length < 0)
        failAt(ArchiveErrorCode::Malformed, QStringLiteral("a negative data length (%1)").arg(length));
    if (uint64_t(length) > remaining())
        failAt(ArchiveErrorCode::Truncated, QStringLiteral("a length of %1 bytes where %2 remain").arg(length).arg(remaining()));
    // The data lies in two groups, first the length and then a byte array whose type repeats it. A
    // length of 5 asks for "[5c]", and a stored array of any other size fails as a type mismatch.
    return decodeValueOfObjCType("[" + QByteArray::number(length) + "c]").bytes;
}

Point TypedStreamReader::decodePoint()
{
    // The name in the encoding does not matter to sameShape, but the field codes do: a point
    // stored as two doubles would not match.
    ArchivedValue v = decodeValueOfObjCType("{_NSPoint=ff}");
    return {v.elements[0].real, v.elements[1].real};
}

Size TypedStreamReader::decodeSize()
{
    ArchivedValue v = decodeValueOfObjCType("{_NSSize=ff}");
    return {v.elements[0].real, v.elements[1].real};
}

Rect TypedStreamReader::decodeRect()
{
    // The two inner structures become elements 0 and 1, each with its own pair of numbers.
    ArchivedValue v = decodeValueOfObjCType("{_NSRect={_NSPoint=ff}{_NSSize=ff}}");
    const auto& o = v.elements[0].elements;
    const auto& s = v.elements[1].elements;
    return {{o[0].real, o[1].real}, {s[0].real, s[1].real}};
}

void TypedStreamReader::skipRemainingValues()
{
    ++skipping_;
    // Leaves the end mark unread, because readObject checks for it once the decoder returns;
    // skipObjectContents, which has no decoder, consumes it itself.
    while (remaining() > 0 && int8_t(data_[pos_]) != kTypedStreamTagEndOfObject) {
        for (const TypedStreamType& t : parsedTypes(readGroupEncoding()))
            readValue(t);
    }
    --skipping_;
}

void TypedStreamReader::skipObject()
{
    // Makes readObject pass over the contents and mark the entry Skipped; a reference to that
    // object from a value that is really read then fails.
    ++skipping_;
    decodeValueOfObjCType("@");
    --skipping_;
}

std::vector<QByteArray> TypedStreamReader::collectRemainingBytes()
{
    std::vector<QByteArray> collected;
    collectedBytes_ = &collected;
    // Gathers each array of "c" or "C" in stored order, also those within structures and nested
    // objects, since skipping goes through readArray for all of them.
    skipRemainingValues();
    // The vector is about to go out of scope, and a later skip must not write to it.
    collectedBytes_ = nullptr;
    return collected;
}

Ref<Object> TypedStreamReader::readRoot()
{
    const int64_t streamerVersion = readInteger(readHead(), true);
    if (streamerVersion != kTypedStreamVersion)
        failAt(ArchiveErrorCode::Unsupported, QStringLiteral("typed stream version %1 is not read (only %2)").arg(streamerVersion).arg(kTypedStreamVersion));
    const QByteArray signature = readBytes(readLength(readHead()));
    // Sets the byte order for every multi-byte number that follows, so it must come before the
    // system version and the root group are read.
    if (signature == "typedstream")
        bigEndian_ = true;
    else if (signature == "streamtyped")
        bigEndian_ = false;
    else
        failAt(ArchiveErrorCode::Malformed, QStringLiteral("the data is not a typed stream"));
    // The value is not used, but it must be read to bring the position to the root's group.
    readInteger(readHead(), true);   // the writer's system version
    const std::vector<ArchivedValue> root = decodeValuesOfObjCTypes("@");
    // A nil root comes back as null, and bytes after the root object are not looked at.
    return root.front().object;
}

} // namespace

Ref<Object> unarchiveSequentialArchive(const QByteArray& bytes, const ArchiveClassList& classes, Ref<Error>* outError)
{
    return readArchiveReportingFailure([&] {
        // A fresh reader for each call, so tables, versions and budgets never carry over from one
        // archive to another.
        TypedStreamReader reader(bytes, classes);
        return reader.readRoot();
    }, outError);
}

} // namespace pf
