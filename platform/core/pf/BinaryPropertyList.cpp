/*
 * Reads a binary property list from memory into objects and throws on input it refuses. parse()
 * checks the signature and trailer first, since the sizes and offsets found there steer the later
 * reads, then asks for the top object. object() finds an index in the offset table, makeObject()
 * decodes the marker and payload there, and containers call back into object() for what they hold.
 * Made objects are remembered by index, so one referred to twice is decoded once and shared.
 */
#include "pf/BinaryPropertyList.h"

#include "pf/Array.h"
#include "pf/Data.h"
#include "pf/Dictionary.h"
#include "pf/Null.h"
#include "pf/Number.h"
#include "pf/Set.h"
#include "pf/String.h"

#include <cstring>

namespace pf {

bool PropertyListUID::isEqual(const Object* other) const
{
    auto* o = dynamic_cast<const PropertyListUID*>(other);
    return o && o->value_ == value_;
}

QString PropertyListUID::description() const { return QStringLiteral("UID %1").arg(value_); }

namespace {

constexpr size_t kPlistHeaderSize = 8;
constexpr size_t kPlistTrailerSize = 32;

class BinaryPlistParser {
public:
    // Keeps a pointer into `bytes` without copying, so the array must outlive the parser.
    explicit BinaryPlistParser(const QByteArray& bytes)
        : data_(reinterpret_cast<const uint8_t*>(bytes.constData())), size_(size_t(bytes.size()))
    {
    }

    Ref<Object> parse();

private:
    // Reading marks an object whose contents are still being made; meeting one again in that state
    // is how a cycle shows.
    enum class State : uint8_t { Unread, Reading, Made };

    [[noreturn]] static void fail(ArchiveErrorCode code, const QString& reason)
    {
        throw ArchiveException(code, QStringLiteral("The property list cannot be read: %1.").arg(reason));
    }
    uint64_t readBigEndian(size_t at, size_t width) const;
    void requireBytes(size_t at, uint64_t length, const char* what) const;
    void requireItems(size_t at, uint64_t count, size_t itemSize, const char* what) const;
    uint64_t countAfterMarker(size_t& at, uint8_t lowNibble) const;
    uint64_t referenceAt(size_t at) const;
    Ref<Object> object(uint64_t index);
    Ref<Object> makeObject(size_t at);
    Ref<Object> hashedObject(uint64_t index, const char* role);

    const uint8_t* data_;
    size_t size_;
    size_t offsetSize_ = 0;
    size_t referenceSize_ = 0;
    uint64_t objectCount_ = 0;
    size_t tableOffset_ = 0;
    size_t objectsEnd_ = 0;    // objects and their payloads lie before the trailer
    std::vector<Ref<Object>> made_;
    std::vector<State> states_;
    int depth_ = 0;
};

uint64_t BinaryPlistParser::readBigEndian(size_t at, size_t width) const
{
    // Checks no bounds: callers make sure that the bytes exist and that width is at most 8, which
    // is what 64 bits hold. The bytes 01 02 give 0x0102, or 258.
    uint64_t v = 0;
    for (size_t i = 0; i < width; ++i)
        v = (v << 8) | data_[at + i];
    return v;
}

void BinaryPlistParser::requireBytes(size_t at, uint64_t length, const char* what) const
{
    // The first test keeps objectsEnd_ - at from wrapping, and comparing with that remainder
    // avoids an overflowing at + length. A length of 0 right at the end passes.
    if (at > objectsEnd_ || length > objectsEnd_ - at)
        fail(ArchiveErrorCode::Truncated, QStringLiteral("%1 of %2 bytes at offset %3 runs past the objects")
                                              .arg(QLatin1String(what)).arg(length).arg(at));
}

// A count of items is compared by division, so a 64-bit count cannot
// overflow the product.
void BinaryPlistParser::requireItems(size_t at, uint64_t count, size_t itemSize, const char* what) const
{
    if (at > objectsEnd_ || count > (objectsEnd_ - at) / itemSize)
        fail(ArchiveErrorCode::Truncated, QStringLiteral("%1 of %2 items at offset %3 runs past the objects")
                                              .arg(QLatin1String(what)).arg(count).arg(at));
}

// The count in a marker's low nibble, or (for 15) the integer object after it.
uint64_t BinaryPlistParser::countAfterMarker(size_t& at, uint8_t lowNibble) const
{
    if (lowNibble != 0xF)
        return lowNibble;
    requireBytes(at, 1, "a count");
    // `at` belongs to the caller and ends up past the count, where the payload starts. After a
    // string marker 0x5F, the bytes 11 01 00 give width 2 and count 256, and `at` advances by 3.
    const uint8_t marker = data_[at++];
    if ((marker & 0xF0) != 0x10 || (marker & 0x0F) > 3)
        fail(ArchiveErrorCode::Malformed, QStringLiteral("a count at offset %1 is not an integer").arg(at - 1));
    const size_t width = size_t(1) << (marker & 0x0F);
    requireBytes(at, width, "a count");
    const uint64_t count = readBigEndian(at, width);
    at += width;
    if (width == 8 && int64_t(count) < 0)
        fail(ArchiveErrorCode::Malformed, QStringLiteral("a negative count at offset %1").arg(at - width));
    return count;
}

uint64_t BinaryPlistParser::referenceAt(size_t at) const
{
    // Callers have already checked that the reference bytes lie before the trailer; the test here
    // is what lets the result index states_ and made_.
    const uint64_t index = readBigEndian(at, referenceSize_);
    if (index >= objectCount_)
        fail(ArchiveErrorCode::Malformed, QStringLiteral("a reference to object %1 of %2").arg(index).arg(objectCount_));
    return index;
}

Ref<Object> BinaryPlistParser::object(uint64_t index)
{
    switch (states_[index]) {
    case State::Made:
        return made_[index];
    case State::Reading:
        fail(ArchiveErrorCode::Cyclic, QStringLiteral("object %1 contains itself").arg(index));
    case State::Unread:
        break;
    }
    // Depth counts leaves as well, so an array of strings uses two levels. It bounds the recursion
    // through makeObject(); objects already made return above without counting.
    if (++depth_ > ArchiveMaximumDepth)
        fail(ArchiveErrorCode::TooDeep, QStringLiteral("containers nest more than %1 levels deep").arg(ArchiveMaximumDepth));
    // Has to be set before makeObject(), which may come back here: an array at index 3 that lists
    // object 3 then finds Reading and fails instead of recursing.
    states_[index] = State::Reading;
    const uint64_t offset = readBigEndian(tableOffset_ + size_t(index) * offsetSize_, offsetSize_);
    if (offset < kPlistHeaderSize || offset >= objectsEnd_)
        fail(ArchiveErrorCode::Malformed, QStringLiteral("object %1 lies outside the file (offset %2)").arg(index).arg(offset));
    made_[index] = makeObject(size_t(offset));
    states_[index] = State::Made;
    --depth_;
    return made_[index];
}

// Set members and dictionary keys are hashed, and a container hashes all
// it holds; one list held twice by another, again and again, would then
// take work that doubles with every few bytes. Keys are strings in what
// this system reads, so containers are refused there.
Ref<Object> BinaryPlistParser::hashedObject(uint64_t index, const char* role)
{
    Ref<Object> made = object(index);
    if (dynamic_cast<Array*>(made.get()) || dynamic_cast<Dictionary*>(made.get()) || dynamic_cast<Set*>(made.get()))
        fail(ArchiveErrorCode::Malformed, QStringLiteral("%1 that is a container (object %2)").arg(QLatin1String(role)).arg(index));
    return made;
}

Ref<Object> BinaryPlistParser::makeObject(size_t at)
{
    // object() has checked that this byte exists. The high nibble picks the type, the low one
    // mostly holds a size or count. The cases that break out do so before `at` moves again, so the
    // final message can place the marker at at - 1.
    const uint8_t marker = data_[at++];
    const uint8_t low = marker & 0x0F;
    switch (marker >> 4) {
    case 0x0:
        if (marker == 0x00)
            return Null::null();
        if (marker == 0x08 || marker == 0x09)
            return Number::withBool(marker == 0x09);
        break;
    case 0x1: {
        if (low > 4)
            break;
        // The nibble is a power of two: marker 0x12 has 4 bytes. A single byte FF reads as 255,
        // while eight bytes of FF read as -1.
        const size_t width = size_t(1) << low;
        requireBytes(at, width, "an integer");
        if (width == 16) {
            // Unsigned values beyond the signed range are written in 16 bytes.
            if (readBigEndian(at, 8) != 0)
                fail(ArchiveErrorCode::Malformed, QStringLiteral("an integer beyond 64 bits at offset %1").arg(at - 1));
            return Number::withUnsignedLongLong(readBigEndian(at + 8, 8));
        }
        // One, two and four bytes are unsigned, eight bytes signed.
        return Number::withLongLong(int64_t(readBigEndian(at, width)));
    }
    case 0x2:
    case 0x3: {
        // 0x33 takes the same path as 0x23 and comes back as a plain double; other low nibbles of
        // 0x3 are refused.
        if ((marker >> 4) == 0x3 && marker != 0x33)
            break;
        if (low != 2 && low != 3)
            break;
        const size_t width = size_t(1) << low;
        requireBytes(at, width, "a real");
        const uint64_t bits = readBigEndian(at, width);
        if (width == 4) {
            float f;
            const auto b32 = uint32_t(bits);
            std::memcpy(&f, &b32, sizeof f);
            return Number::withFloat(f);
        }
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return Number::withDouble(d);
    }
    case 0x4: {
        const uint64_t length = countAfterMarker(at, low);
        requireBytes(at, length, "data");
        return Data::make(QByteArray(reinterpret_cast<const char*>(data_ + at), qsizetype(length)));
    }
    case 0x5: {
        const uint64_t length = countAfterMarker(at, low);
        requireBytes(at, length, "a string");
        return String::make(QString::fromLatin1(reinterpret_cast<const char*>(data_ + at), qsizetype(length)));
    }
    case 0x6: {
        const uint64_t length = countAfterMarker(at, low);
        // `length` counts UTF-16 units, so 3 of them take 6 bytes. The check also bounds the
        // string allocated next, whose storage starts uninitialized and is filled by the loop.
        requireItems(at, length, 2, "a string");
        QString s(qsizetype(length), Qt::Uninitialized);
        for (uint64_t i = 0; i < length; ++i)
            s[qsizetype(i)] = QChar(char16_t(readBigEndian(at + 2 * size_t(i), 2)));
        return String::make(s);
    }
    case 0x8: {
        // The nibble stores the width less one: 0x80 has one byte, 0x87 has eight.
        const size_t width = size_t(low) + 1;
        if (width > 8)
            break;
        requireBytes(at, width, "a UID");
        return make<PropertyListUID>(readBigEndian(at, width));
    }
    case 0xA:
    case 0xC: {
        const uint64_t count = countAfterMarker(at, low);
        // Must come before reserve(), so that the count is no larger than the remaining bytes can
        // hold.
        requireItems(at, count, referenceSize_, "a container");
        std::vector<Ref<Object>> items;
        items.reserve(size_t(count));
        const bool isArray = (marker >> 4) == 0xA;
        for (uint64_t i = 0; i < count; ++i) {
            const uint64_t index = referenceAt(at + size_t(i) * referenceSize_);
            items.push_back(isArray ? object(index) : hashedObject(index, "a set member"));
        }
        if (isArray)
            return Array::withVector(std::move(items));
        auto set = MutableSet::create();
        for (const auto& item : items)
            set->addObject(item);
        return set;
    }
    case 0xD: {
        const uint64_t count = countAfterMarker(at, low);
        requireItems(at, count, 2 * referenceSize_, "a dictionary");
        auto dictionary = MutableDictionary::create();
        // The key references come first, then the value references. With 2 pairs and 1-byte
        // references, keys sit at `at` and at + 1 and values start at at + 2; the check above
        // covered both blocks.
        const size_t valuesAt = at + size_t(count) * referenceSize_;
        for (uint64_t i = 0; i < count; ++i) {
            Ref<Object> key = hashedObject(referenceAt(at + size_t(i) * referenceSize_), "a dictionary key");
            Ref<Object> value = object(referenceAt(valuesAt + size_t(i) * referenceSize_));
            dictionary->setObjectForKey(value, key);
        }
        return dictionary;
    }
    default:
        break;
    }
    fail(ArchiveErrorCode::Malformed, QStringLiteral("unknown object marker 0x%1 at offset %2").arg(marker, 2, 16, QLatin1Char('0')).arg(at - 1));
}

Ref<Object> BinaryPlistParser::parse()
{
    // The size test goes first so that neither memcmp nor the trailer reads below run past a short
    // input; 40 bytes is the least accepted.
    if (size_ < kPlistHeaderSize + kPlistTrailerSize || std::memcmp(data_, "bplist00", kPlistHeaderSize) != 0)
        fail(ArchiveErrorCode::Malformed, QStringLiteral("the data is not a binary property list"));
    const size_t trailer = size_ - kPlistTrailerSize;
    offsetSize_ = data_[trailer + 6];
    referenceSize_ = data_[trailer + 7];
    objectCount_ = readBigEndian(trailer + 8, 8);
    const uint64_t top = readBigEndian(trailer + 16, 8);
    const uint64_t tableOffset = readBigEndian(trailer + 24, 8);
    // A size of 0 would be a divisor below and in requireItems(), and one above 8 would not fit
    // the result of readBigEndian().
    if (offsetSize_ < 1 || offsetSize_ > 8 || referenceSize_ < 1 || referenceSize_ > 8)
        fail(ArchiveErrorCode::Malformed, QStringLiteral("offset size %1 or reference size %2").arg(offsetSize_).arg(referenceSize_));
    if (objectCount_ == 0 || top >= objectCount_)
        fail(ArchiveErrorCode::Malformed, QStringLiteral("top object %1 of %2").arg(top).arg(objectCount_));
    // In a 100-byte file the trailer starts at 68, so a table at 60 with 2-byte offsets has room
    // for 4 entries. Dividing avoids an overflowing product, and the earlier tests keep the
    // subtraction from wrapping.
    if (tableOffset < kPlistHeaderSize || tableOffset > trailer
        || objectCount_ > (trailer - tableOffset) / offsetSize_)
        fail(ArchiveErrorCode::Truncated, QStringLiteral("an offset table of %1 entries at %2 does not fit the file").arg(objectCount_).arg(tableOffset));
    tableOffset_ = size_t(tableOffset);
    objectsEnd_ = trailer;
    // Both vectors get their full size here, once the count is known to fit the file, and do not
    // grow again, so object() can index them while it recurses.
    made_.resize(size_t(objectCount_));
    states_.assign(size_t(objectCount_), State::Unread);
    return object(top);
}

} // namespace

Ref<Object> readBinaryPropertyList(const QByteArray& bytes, Ref<Error>* outError)
{
    // parse() reports trouble by throwing, so it runs inside the helper that is given outError.
    // Text and data are copied out of `bytes`, so the result does not depend on it.
    return readArchiveReportingFailure([&] {
        BinaryPlistParser parser(bytes);
        return parser.parse();
    }, outError);
}

} // namespace pf
