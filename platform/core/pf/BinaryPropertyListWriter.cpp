// The writer of binary property lists ("bplist00"), the form keyed archives
// are stored in. Objects are numbered depth first, a container before what it
// holds (a dictionary's keys before its values); strings, numbers and data of
// equal value are written once and shared, containers and UIDs each time.

#include "pf/BinaryPropertyList.h"

#include "pf/Array.h"
#include "pf/Data.h"
#include "pf/Dictionary.h"
#include "pf/Error.h"
#include "pf/Number.h"
#include "pf/String.h"

#include <QHash>
#include <QSet>

#include <cstring>

namespace pf {

namespace {

// What makes two leaves one object: their kind and their bytes.
struct PlistLeafKey {
    // Kept in front of the bytes so that equal bytes of different kinds stay apart: the string "1"
    // gives "s1" and the integer 1 gives "i1".
    char kind;   // 's' string, 'd' data, 'b' boolean, 'i' integer, 'f' float, 'r' double, 'u' UID
    QByteArray bytes;
    QByteArray text() const { return kind + bytes; }
};

// The smallest of 1, 2, 4 or 8 bytes that holds v unsigned: 255 takes 1, 256 takes 2, 65536 takes
// 4. Three bytes are never chosen, because integer objects can only state powers of two.
size_t plistWidthForValue(uint64_t v)
{
    return v < (uint64_t(1) << 8) ? 1 : v < (uint64_t(1) << 16) ? 2 : v < (uint64_t(1) << 32) ? 4 : 8;
}

void appendPlistBigEndian(QByteArray& out, uint64_t v, size_t width)
{
    // Takes the highest byte first whatever the host's order: 0x012C at width 2 shifts by 8, then
    // by 0, and appends 01 2C. Bits above the width are dropped, so callers pick a width that
    // fits.
    for (size_t i = 0; i < width; ++i)
        out.append(char((v >> (8 * (width - 1 - i))) & 0xFF));
}

// Works in two passes. flatten numbers the objects and records what each container refers to;
// encode then turns one object at a time into bytes. The passes can't be merged, as the size of a
// reference depends on the final object count. An instance serves one write, since its tables are
// not cleared.
class BinaryPlistWriter {
public:
    QByteArray write(const Object* root);

private:
    // Being noreturn, it may end leafKey, which has no value to return there.
    [[noreturn]] static void fail(ArchiveErrorCode code, const QString& reason)
    {
        throw ArchiveException(code, QStringLiteral("The property list cannot be written: %1.").arg(reason));
    }
    static bool isContainer(const Object* o) { return dynamic_cast<const Array*>(o) || dynamic_cast<const Dictionary*>(o); }
    static PlistLeafKey leafKey(const Object* o);
    size_t flatten(const Object* o, int depth);
    QByteArray encode(size_t index) const;
    void appendMarker(QByteArray& out, uint8_t kind, uint64_t count) const;
    static void appendInteger(QByteArray& out, const Number& n);

    // Borrowed pointers, so the tree must outlive the write. The position here is the object's
    // index in the file.
    std::vector<const Object*> objects_;
    // Runs parallel to objects_: the indexes each container refers to, empty for leaves.
    std::vector<std::vector<size_t>> children_;
    QHash<QByteArray, size_t> leaves_;   // by PlistLeafKey::text
    // Only the containers on the path from the root to the current object, not all those seen.
    QSet<const Object*> open_;
    size_t referenceSize_ = 1;
};

// Also the test of what can be written: a null or an object of another class matches no cast and
// fails at the end.
PlistLeafKey BinaryPlistWriter::leafKey(const Object* o)
{
    if (auto* s = dynamic_cast<const String*>(o))
        return {'s', s->value().toUtf8()};
    if (auto* d = dynamic_cast<const Data*>(o))
        return {'d', d->bytes()};
    if (auto* n = dynamic_cast<const Number*>(o)) {
        switch (n->kind()) {
        case Number::Kind::Bool:
            return {'b', QByteArray(1, n->boolValue() ? '\1' : '\0')};
        case Number::Kind::Float:
        case Number::Kind::Double: {
            // A float widens to double exactly, so its bytes still identify it. They serve for
            // comparison only and are not what encode writes.
            const double v = n->doubleValue();
            return {n->kind() == Number::Kind::Float ? 'f' : 'r', QByteArray(reinterpret_cast<const char*>(&v), sizeof v)};
        }
        // Read as unsigned so that values above INT64_MAX keep their magnitude. Below that, signed
        // and unsigned integers of equal value give the same text and share one object.
        case Number::Kind::UnsignedLongLong:
            return {'i', QByteArray::number(n->unsignedLongLongValue())};
        default:
            return {'i', QByteArray::number(n->longLongValue())};
        }
    }
    if (auto* uid = dynamic_cast<const PropertyListUID*>(o))
        return {'u', QByteArray::number(uid->value())};
    fail(ArchiveErrorCode::Unsupported, QStringLiteral("objects of class %1 have no property list form")
                                            .arg(QString::fromLatin1(o ? o->className() : "nil")));
}

// Returns the index of o, adding it and all it holds when it has none to share.
size_t BinaryPlistWriter::flatten(const Object* o, int depth)
{
    if (depth > ArchiveMaximumDepth)
        fail(ArchiveErrorCode::TooDeep, QStringLiteral("it nests more than %1 levels deep").arg(ArchiveMaximumDepth));
    if (!isContainer(o)) {
        const PlistLeafKey key = leafKey(o);
        // UIDs skip the table both here and on insertion, so equal ones get an object each.
        if (key.kind != 'u') {
            auto it = leaves_.constFind(key.text());
            if (it != leaves_.constEnd())
                return *it;
        }
        const size_t index = objects_.size();
        objects_.push_back(o);
        children_.emplace_back();
        if (key.kind != 'u')
            leaves_.insert(key.text(), index);
        return index;
    }
    // Meeting an open container again means it is inside itself, and the recursion would not end
    // by itself.
    if (open_.contains(o))
        fail(ArchiveErrorCode::Cyclic, QStringLiteral("a container holds itself"));
    open_.insert(o);
    const size_t index = objects_.size();
    objects_.push_back(o);
    children_.emplace_back();
    // Collected locally because the recursion grows children_, which may move its elements; a
    // reference to children_[index] would dangle.
    std::vector<size_t> children;
    if (auto* dictionary = dynamic_cast<const Dictionary*>(o)) {
        for (const auto& entry : *dictionary) {
            if (!dynamic_cast<const String*>(entry.key.get()))
                fail(ArchiveErrorCode::Unsupported, QStringLiteral("a dictionary key is not a string"));
            children.push_back(flatten(entry.key.get(), depth + 1));
        }
        // A second walk puts the values after all the keys. Entries a=1, b=2 give the indexes of
        // a, b, 1, 2, and both walks pair up because they use the same order.
        for (const auto& entry : *dictionary)
            children.push_back(flatten(entry.value.get(), depth + 1));
    } else {
        auto* array = static_cast<const Array*>(o);
        for (size_t i = 0; i < array->count(); ++i)
            children.push_back(flatten(array->objectAtIndex(i), depth + 1));
    }
    children_[index] = std::move(children);
    // Closed again, so one container may appear twice side by side without counting as a cycle.
    open_.remove(o);
    return index;
}

void BinaryPlistWriter::appendMarker(QByteArray& out, uint8_t kind, uint64_t count) const
{
    if (count < 15) {
        out.append(char(kind << 4 | count));
        return;
    }
    // A count of 15 or more follows as an integer object: a string of 300 units starts 6F or 5F,
    // then 11 01 2C.
    out.append(char(kind << 4 | 0x0F));
    const size_t width = plistWidthForValue(count);
    out.append(char(0x10 | (width == 1 ? 0 : width == 2 ? 1 : width == 4 ? 2 : 3)));
    appendPlistBigEndian(out, count, width);
}

// Integers that fit an unsigned 8, 16 or 32 bits take that width; other
// non-negative ones and all negative ones eight bytes (signed); unsigned
// values beyond the signed range sixteen.
void BinaryPlistWriter::appendInteger(QByteArray& out, const Number& n)
{
    if (n.kind() == Number::Kind::UnsignedLongLong && n.unsignedLongLongValue() > uint64_t(INT64_MAX)) {
        // The low nibble is the power of two of the width, here 16 bytes. The zero upper half
        // keeps the value positive for readers that take wide integers as signed.
        out.append(char(0x14));
        appendPlistBigEndian(out, 0, 8);
        appendPlistBigEndian(out, n.unsignedLongLongValue(), 8);
        return;
    }
    const int64_t v = n.longLongValue();
    // A negative value needs all eight bytes, as shorter integers are read as unsigned: -1 becomes
    // 13 and eight FF bytes, 200 just 10 C8.
    const size_t width = v < 0 ? 8 : plistWidthForValue(uint64_t(v));
    out.append(char(0x10 | (width == 1 ? 0 : width == 2 ? 1 : width == 4 ? 2 : 3)));
    appendPlistBigEndian(out, uint64_t(v), width);
}

QByteArray BinaryPlistWriter::encode(size_t index) const
{
    const Object* o = objects_[index];
    const std::vector<size_t>& children = children_[index];
    QByteArray out;
    if (auto* s = dynamic_cast<const String*>(o)) {
        const QString& text = s->value();
        bool ascii = true;
        for (QChar c : text)
            ascii = ascii && c.unicode() < 128;
        if (ascii) {
            appendMarker(out, 0x5, uint64_t(text.size()));
            out.append(text.toLatin1());
        } else {
            // Counts UTF-16 units, not characters or bytes: a character outside the basic plane
            // counts as 2 and takes 4 bytes.
            appendMarker(out, 0x6, uint64_t(text.size()));
            for (QChar c : text)
                appendPlistBigEndian(out, c.unicode(), 2);
        }
    } else if (auto* d = dynamic_cast<const Data*>(o)) {
        appendMarker(out, 0x4, uint64_t(d->bytes().size()));
        out.append(d->bytes());
    } else if (auto* n = dynamic_cast<const Number*>(o)) {
        if (n->kind() == Number::Kind::Bool) {
            out.append(char(n->boolValue() ? 0x09 : 0x08));
        } else if (n->kind() == Number::Kind::Float) {
            const float f = n->floatValue();
            uint32_t bits;
            // Copying the bits to an integer lets them be written high byte first on any host.
            std::memcpy(&bits, &f, sizeof bits);
            out.append(char(0x22));
            appendPlistBigEndian(out, bits, 4);
        } else if (n->kind() == Number::Kind::Double) {
            const double v = n->doubleValue();
            uint64_t bits;
            std::memcpy(&bits, &v, sizeof bits);
            out.append(char(0x23));
            appendPlistBigEndian(out, bits, 8);
        } else {
            appendInteger(out, *n);
        }
    } else if (auto* uid = dynamic_cast<const PropertyListUID*>(o)) {
        const size_t width = plistWidthForValue(uid->value());
        // For UIDs the low nibble is the width less one, not a power of two: 300 gives 81 01 2C.
        out.append(char(0x80 | (width - 1)));
        appendPlistBigEndian(out, uid->value(), width);
    } else if (dynamic_cast<const Dictionary*>(o)) {
        // children holds keys and values, so the entry count is half its size.
        appendMarker(out, 0xD, children.size() / 2);
        for (size_t child : children)
            appendPlistBigEndian(out, child, referenceSize_);
    } else {
        appendMarker(out, 0xA, children.size());
        for (size_t child : children)
            appendPlistBigEndian(out, child, referenceSize_);
    }
    return out;
}

QByteArray BinaryPlistWriter::write(const Object* root)
{
    if (!root)
        fail(ArchiveErrorCode::Unsupported, QStringLiteral("there is no root object"));
    flatten(root, 0);
    const size_t count = objects_.size();
    // Must be settled before the first encode, which writes references at this width.
    referenceSize_ = count < 256 ? 1 : count < 65536 ? 2 : 4;
    QByteArray out = "bplist00";
    std::vector<uint64_t> offsets;
    offsets.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        // Offsets count from the start of the file, so the root's is 8, just past the header.
        offsets.push_back(uint64_t(out.size()));
        out.append(encode(i));
    }
    const uint64_t tableOffset = uint64_t(out.size());
    // Every object starts before the table, so a width that holds the table's offset holds them
    // all.
    const size_t offsetSize = plistWidthForValue(tableOffset);
    for (uint64_t offset : offsets)
        appendPlistBigEndian(out, offset, offsetSize);
    // The trailer adds up to 32 bytes: 6 of padding, 2 sizes and three 8-byte numbers.
    out.append(QByteArray(6, '\0'));
    out.append(char(offsetSize));
    out.append(char(referenceSize_));
    appendPlistBigEndian(out, count, 8);
    // The top object is index 0, because flatten numbers the root before anything it holds.
    appendPlistBigEndian(out, 0, 8);
    appendPlistBigEndian(out, tableOffset, 8);
    return out;
}

} // namespace

QByteArray writeBinaryPropertyList(const Object* root, Ref<Error>* outError)
{
    try {
        // A fresh writer for each call, so no numbering carries over from an earlier or failed
        // one.
        return BinaryPlistWriter().write(root);
    } catch (const ArchiveException& e) {
        setError(outError, e.error());
    }
    return {};
}

} // namespace pf
