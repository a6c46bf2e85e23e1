/*
 * Builds archive bytes for tests, and the results to compare a reader's output with, out of one
 * tree of ArchiveFixture values. A tree goes out either as a typed stream, in the byte order asked
 * for, or as a keyed archive, which first becomes a tree of PlistFixtureNode and then a binary
 * property list. Both archive forms number objects as they are written and refer back to a shared
 * value by its number, so the order of writing decides the bytes. The view functions turn the same
 * trees into JSON, and expectedArchivedObject turns them into pf objects, so a kind's writer and
 * its expectations have to change together.
 */
#include "platform/testing/ArchiveFixtureWriter.h"

#include <algorithm>

#include "pf/ArchivedObjects.h"
#include "pf/Array.h"
#include "pf/Data.h"
#include "pf/Dictionary.h"
#include "pf/KeyedArchiveReader.h"
#include "pf/MutableAttributedString.h"
#include "pf/Null.h"
#include "pf/Number.h"
#include "pf/SequentialArchiveReader.h"
#include "pf/String.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>

#include <cmath>
#include <cstring>
#include <map>

using ArchiveFixture = ArchiveFixtureValue;

// --- values -------------------------------------------------------------------

ArchiveFixture ArchiveFixture::string(const QString& s, int shared)
{
    // A shared id other than 0 makes later values with the same id refer back to the first one
    // written. Their own contents are then ignored, so values that share an id should be equal.
    ArchiveFixture v;
    v.kind = Kind::String;
    v.text = s;
    v.sharedId = shared;
    return v;
}

ArchiveFixture ArchiveFixture::number(int64_t n)
{
    ArchiveFixture v;
    v.kind = Kind::Int;
    v.integer = n;
    return v;
}

ArchiveFixture ArchiveFixture::real32(double r)
{
    // The value is held as a double and narrowed only by the typed stream writer; the keyed form
    // writes it as a 64-bit real.
    ArchiveFixture v;
    v.kind = Kind::Float;
    v.real = r;
    return v;
}

ArchiveFixture ArchiveFixture::boolean(bool b)
{
    // A boolean lives in the integer field as 0 or 1, so the writers and views can treat it as a
    // number and look at the kind only where the two differ.
    ArchiveFixture v;
    v.kind = Kind::Bool;
    v.integer = b;
    return v;
}

ArchiveFixture ArchiveFixture::bytes(const QByteArray& d)
{
    ArchiveFixture v;
    v.kind = Kind::Data;
    v.data = d;
    return v;
}

ArchiveFixture ArchiveFixture::array(std::vector<ArchiveFixture> members)
{
    ArchiveFixture v;
    v.kind = Kind::Array;
    v.items = std::move(members);
    return v;
}

ArchiveFixture ArchiveFixture::dictionary(std::vector<ArchiveFixture> keysAndValues)
{
    // The list alternates key, value, key, value, and the code that reads it steps by two, so it
    // needs an even length.
    ArchiveFixture v;
    v.kind = Kind::Dictionary;
    v.items = std::move(keysAndValues);
    return v;
}

ArchiveFixture ArchiveFixture::attributed(const QString& s, std::vector<ArchiveFixture> dictionaries, std::vector<std::pair<int, int>> runs)
{
    // Each run is a length and an index into the dictionaries. Runs follow one another from the
    // start of the text, and several may name the same dictionary. The index is used unchecked by
    // the writers and views, so it must lie within the list.
    ArchiveFixture v;
    v.kind = Kind::AttributedString;
    v.text = s;
    v.items = std::move(dictionaries);
    v.runs = std::move(runs);
    return v;
}

ArchiveFixture ArchiveFixture::color(int model, std::vector<double> components)
{
    ArchiveFixture v;
    v.kind = Kind::Color;
    v.integer = model;
    v.components = std::move(components);
    return v;
}

ArchiveFixture ArchiveFixture::font(const QString& name, double size)
{
    ArchiveFixture v;
    v.kind = Kind::Font;
    v.text = name;
    v.real = size;
    return v;
}

ArchiveFixture ArchiveFixture::object(std::vector<std::pair<QByteArray, int>> classChain,
                                      std::vector<std::vector<ArchiveFixture>> groups, int shared)
{
    // The chain runs from the object's own class upwards and must hold at least one class, since
    // its front is read unchecked. It leaves out NSObject, which both writers add themselves.
    ArchiveFixture v;
    v.kind = Kind::Object;
    v.classChain = std::move(classChain);
    v.groups = std::move(groups);
    v.sharedId = shared;
    return v;
}

ArchiveFixture ArchiveFixture::scalar(char type, double value)
{
    // Both number fields are filled, and the type code later decides which one is read:
    // scalar('f', 2.5) is written from real as 2.5, while scalar('i', 7) is written from integer.
    // The value passes through a double, so integers beyond 2^53 may lose their last digits.
    ArchiveFixture v;
    v.kind = Kind::Scalar;
    v.scalarType = type;
    v.integer = int64_t(value);
    v.real = value;
    return v;
}

ArchiveFixture ArchiveFixture::rect(double x, double y, double width, double height)
{
    // A rectangle is a scalar of type 'R' whose numbers sit in components, in the order x, y,
    // width, height; its integer and real stay 0.
    ArchiveFixture v = scalar('R', 0);
    v.components = {x, y, width, height};
    return v;
}

ArchiveFixture ArchiveFixture::nil()
{
    ArchiveFixture v;
    v.kind = Kind::Nil;
    return v;
}

ArchiveFixture fileWrapperFixture(const pf::FileWrapper* wrapper)
{
    // A wrapper has three groups of one member: nil, a char that tells a directory (1) from a
    // regular file (0), and the contents. The contents are the bytes of a file or, for a
    // directory, a dictionary from name to child wrapper. The wrapper is dereferenced at once, so
    // it must not be null.
    if (!wrapper->isDirectory())
        return ArchiveFixture::object({{"NSFileWrapper", 0}}, {{ArchiveFixture::nil()}, {ArchiveFixture::scalar('c', 0)},
                                                              {ArchiveFixture::bytes(wrapper->regularFileContents())}});
    // Name and child are pushed in turn because dictionary() expects alternating keys and values.
    // The recursion handles folders within folders, and an empty folder gives an empty dictionary.
    std::vector<ArchiveFixture> children;
    for (const auto& [name, child] : wrapper->fileWrappers()) {
        children.push_back(ArchiveFixture::string(name));
        children.push_back(fileWrapperFixture(child.get()));
    }
    return ArchiveFixture::object({{"NSFileWrapper", 0}},
                                  {{ArchiveFixture::nil()}, {ArchiveFixture::scalar('c', 1)}, {ArchiveFixture::dictionary(children)}});
}

// --- plist nodes ---------------------------------------------------------------------

PlistFixtureNode plistFixtureString(const QString& s)
{
    PlistFixtureNode n;
    n.kind = PlistFixtureNode::Kind::String;
    n.text = s;
    return n;
}

PlistFixtureNode plistFixtureInt(int64_t v)
{
    PlistFixtureNode n;
    n.kind = PlistFixtureNode::Kind::Int;
    n.integer = v;
    return n;
}

PlistFixtureNode plistFixtureUID(int64_t v)
{
    // A UID uses the same field as an integer, so the kind alone tells a reference from a number.
    PlistFixtureNode n;
    n.kind = PlistFixtureNode::Kind::UID;
    n.integer = v;
    return n;
}

PlistFixtureNode plistFixtureDict(std::vector<std::pair<QString, PlistFixtureNode>> entries)
{
    PlistFixtureNode n;
    n.kind = PlistFixtureNode::Kind::Dict;
    // Keys and values are laid out in turn in one list, in the order given. The binary writer and
    // the JSON view both rely on keys standing at even places.
    for (auto& [key, value] : entries) {
        n.items.push_back(plistFixtureString(key));
        n.items.push_back(std::move(value));
    }
    return n;
}

PlistFixtureNode plistFixtureArray(std::vector<PlistFixtureNode> items)
{
    PlistFixtureNode n;
    n.kind = PlistFixtureNode::Kind::Array;
    n.items = std::move(items);
    return n;
}

PlistFixtureNode plistFixtureData(const QByteArray& d)
{
    PlistFixtureNode n;
    n.kind = PlistFixtureNode::Kind::Data;
    n.data = d;
    return n;
}

// --- typed stream -----------------------------------------------------------------

namespace {
// A typed stream item starts with a head byte. The values from -128 to -111 are kept back for tags
// such as these, and -110 is the lowest number that integer() writes as a plain byte. Back
// references therefore start at -110: number 0 is -110, number 1 is -109, and so on.
constexpr int kFixtureTagNew = -124;
constexpr int kFixtureTagNil = -123;
constexpr int kFixtureTagEnd = -122;
constexpr int kFixtureFirstReference = -110;
} // namespace

TypedStreamFixtureWriter::TypedStreamFixtureWriter(bool bigEndian) : bigEndian_(bigEndian)
{
    // The header depends on the byte order twice: in the spelling of the signature, 11 characters
    // either way, and in the bytes of 1000, which needs the two-byte form. That number ends in E8
    // 03 for little-endian and 03 E8 for big-endian, and the whole header takes 16 bytes.
    integer(4);
    unsharedString(bigEndian ? "typedstream" : "streamtyped");
    integer(1000);
}

void TypedStreamFixtureWriter::fixed(uint64_t v, int byteCount)
{
    // Writes the low byteCount bytes of v. For 0x0102 in two bytes the big-endian shifts are 8 and
    // 0, giving 01 02, and the little-endian ones 0 and 8, giving 02 01. Negative numbers arrive
    // sign-extended, so their low bytes are already in two's complement.
    for (int i = 0; i < byteCount; ++i) {
        const int shift = bigEndian_ ? 8 * (byteCount - 1 - i) : 8 * i;
        out_.append(char((v >> shift) & 0xFF));
    }
}

void TypedStreamFixtureWriter::integer(int64_t v)
{
    // One byte is enough for -110 to 127. The values from -128 to -111 would be read as tags, so
    // they take the two-byte form although they fit a byte: -120 becomes the tag -127 followed by
    // FF88 in the stream's byte order.
    if (v >= -128 && v <= 127 && !(v >= -128 && v <= -111)) {
        out_.append(char(int8_t(v)));
    } else if (v >= INT16_MIN && v <= INT16_MAX) {
        out_.append(char(-127));
        // The four-byte range covers signed and unsigned 32-bit numbers alike. The sign is not
        // recorded: 3000000000 and -1294967296 give the same bytes, and the type code has to tell
        // them apart.
        fixed(uint64_t(v), 2);
    } else if (v >= INT32_MIN && v <= UINT32_MAX) {
        out_.append(char(-126));
        fixed(uint64_t(v), 4);
    } else {
        wideInteger(v);
    }
}

void TypedStreamFixtureWriter::wideInteger(int64_t v)
{
    // Takes eight bytes whatever the size of v; integer() comes here just for numbers outside the
    // 32-bit ranges.
    out_.append(char(-121));
    fixed(uint64_t(v), 8);
}

void TypedStreamFixtureWriter::real(double v, bool isDouble)
{
    // Whole numbers below 1e9 in size are written as integers, so 12.0 is the single byte 12 and
    // has no real tag. Other values, infinities and NaN among them, get the tag -125 and their raw
    // bits in the width of the type, so 0.5 as a float has the bits 3F000000.
    if (v == std::floor(v) && std::fabs(v) < 1e9) {
        integer(int64_t(v));
        return;
    }
    out_.append(char(-125));
    if (isDouble) {
        uint64_t bits;
        std::memcpy(&bits, &v, 8);
        fixed(bits, 8);
    } else {
        const float f = float(v);
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        fixed(bits, 4);
    }
}

void TypedStreamFixtureWriter::unsharedString(const QByteArray& s)
{
    // The length counts bytes, not characters, and goes through integer(), so a string of 200
    // bytes has a three-byte length in front.
    integer(s.size());
    out_.append(s);
}

void TypedStreamFixtureWriter::sharedString(const QByteArray& s)
{
    // A string seen before is replaced by its index counted from -110: the third distinct string
    // (index 2) is written as -108. These indexes form a numbering of their own, apart from the
    // one for objects and classes.
    for (size_t i = 0; i < sharedStrings_.size(); ++i)
        if (sharedStrings_[i] == s) {
            integer(int64_t(i) + kFixtureFirstReference);
            return;
        }
    out_.append(char(kFixtureTagNew));
    unsharedString(s);
    // The string joins the list only when it is written in full, so its index matches the order in
    // which a reader meets new strings.
    sharedStrings_.push_back(s);
}

void TypedStreamFixtureWriter::nil() { out_.append(char(kFixtureTagNil)); }
void TypedStreamFixtureWriter::endObject() { out_.append(char(kFixtureTagEnd)); }
// Entries up to 237 fit one byte, as 237 - 110 is 127; from 238 on, integer() switches to the
// longer forms.
void TypedStreamFixtureWriter::reference(int entry) { integer(entry + kFixtureFirstReference); }

int TypedStreamFixtureWriter::cString(const QByteArray& s)
{
    // A C string takes an entry number like an object does, even when its text is only a reference
    // to a shared string. Leaving out the count would shift the references to everything written
    // after it.
    out_.append(char(kFixtureTagNew));
    sharedString(s);
    return entries_++;
}

int TypedStreamFixtureWriter::beginObject(const std::vector<std::pair<QByteArray, int>>& classChain)
{
    out_.append(char(kFixtureTagNew));
    // The object takes its number before its classes take theirs, matching the order of their
    // tags. Counting from 0, a first NSString object is entry 0, its class NSString 1 and NSObject
    // 2; an NSData object next is entry 3 and its class 4, and its chain ends in a reference to
    // entry 2.
    const int entry = entries_++;
    for (const auto& [name, version] : classChain) {
        for (const auto& [known, knownEntry] : classEntries_)
            if (known == name) {
                // A known class was written together with its superclasses, so a reference to it
                // completes the chain and no nil follows. Classes are matched by name alone, so
                // the version given at first use holds for the whole stream.
                reference(knownEntry);
                return entry;
            }
        out_.append(char(kFixtureTagNew));
        sharedString(name);
        integer(version);
        classEntries_.emplace_back(name, entries_++);
    }
    // Reached only when no class of the chain was known: nil marks the end of the superclasses.
    nil();
    return entry;
}

namespace {

const std::vector<std::pair<QByteArray, int>> kFixtureNumberChain = {{"NSNumber", 0}, {"NSValue", 0}, {"NSObject", 0}};

// Walks a fixture tree and writes it through w. object() deals with nil and repeated values,
// contents() writes the body of an object, and value() writes the members of a group; they call
// one another for nested values.
class TypedStreamFixtureTree {
public:
    explicit TypedStreamFixtureTree(bool bigEndian) : w(bigEndian) {}

    void object(const ArchiveFixture& v)
    {
        if (v.kind == ArchiveFixture::Kind::Nil) {
            w.nil();
            return;
        }
        // Id 0 means unshared, so equal values without an id are written out each time.
        if (v.sharedId) {
            auto it = shared_.find(v.sharedId);
            if (it != shared_.end()) {
                w.reference(it->second);
                return;
            }
        }
        // The entry is recorded once the contents are complete, so the id serves values that come
        // later in the stream, not ones nested inside this one.
        const int entry = contents(v);
        if (v.sharedId)
            shared_[v.sharedId] = entry;
    }

    TypedStreamFixtureWriter w;

private:
    int contents(const ArchiveFixture& v)
    {
        // Writes the class chain, then the typed groups, then the end tag. The entry returned is
        // that of the object itself, not of anything nested in it.
        int entry = 0;
        switch (v.kind) {
        case ArchiveFixture::Kind::String:
            entry = w.beginObject({{"NSString", 1}, {"NSObject", 0}});
            w.group("+");
            w.unsharedString(v.text.toUtf8());
            break;
        case ArchiveFixture::Kind::Int:
        case ArchiveFixture::Kind::Bool:
            entry = w.beginObject(kFixtureNumberChain);
            // A number first names its own type in a C string and then gives the value under that
            // type code, so the two codes must agree.
            w.group("*");
            w.cString(v.kind == ArchiveFixture::Kind::Bool ? "c" : "i");
            w.group(v.kind == ArchiveFixture::Kind::Bool ? "c" : "i");
            if (v.kind == ArchiveFixture::Kind::Bool)
                w.rawByte(uint8_t(v.integer));
            else
                w.integer(v.integer);
            break;
        case ArchiveFixture::Kind::Float:
            entry = w.beginObject(kFixtureNumberChain);
            w.group("*");
            w.cString("f");
            w.group("f");
            w.real(v.real, false);
            break;
        case ArchiveFixture::Kind::Data:
            entry = w.beginObject({{"NSData", 0}, {"NSObject", 0}});
            w.group("i");
            w.integer(v.data.size());
            // The array type carries the length, such as [5c] for five bytes. The bytes go out
            // raw, because integer() would spread one like 0x85, which is -123, over three bytes.
            w.group("[" + QByteArray::number(v.data.size()) + "c]");
            for (char c : v.data)
                w.rawByte(uint8_t(c));
            break;
        case ArchiveFixture::Kind::Array:
            entry = w.beginObject({{"NSArray", 0}, {"NSObject", 0}});
            w.group("i");
            w.integer(int64_t(v.items.size()));
            for (const auto& member : v.items) {
                w.group("@");
                object(member);
            }
            break;
        case ArchiveFixture::Kind::Dictionary:
            entry = w.beginObject({{"NSDictionary", 0}, {"NSObject", 0}});
            w.group("i");
            // The count is of pairs, while the loop below writes keys and values one by one, each
            // in a group of its own.
            w.integer(int64_t(v.items.size() / 2));
            for (const auto& member : v.items) {
                w.group("@");
                object(member);
            }
            break;
        case ArchiveFixture::Kind::AttributedString: {
            entry = w.beginObject({{"NSAttributedString", 0}, {"NSObject", 0}});
            w.group("@");
            object(ArchiveFixture::string(v.text));
            // Each run gives the number of its dictionary, counted from 1, and its length. The
            // dictionary itself follows only at its first use: runs {5,0}, {3,1}, {2,0} give 1 5
            // and the first dictionary, 2 3 and the second, then just 1 2.
            std::vector<bool> written(v.items.size());
            for (const auto& [length, index] : v.runs) {
                w.group("iI");
                w.integer(index + 1);
                w.integer(length);
                if (!written[size_t(index)]) {
                    w.group("@");
                    object(v.items[size_t(index)]);
                    written[size_t(index)] = true;
                }
            }
            break;
        }
        case ArchiveFixture::Kind::Color:
            entry = w.beginObject({{"NSColor", 0}, {"NSObject", 0}});
            w.group("c");
            w.rawByte(uint8_t(v.integer));
            // All components share one group, so the type string has an f for each: three
            // components give fff.
            w.group(QByteArray(qsizetype(v.components.size()), 'f'));
            for (double c : v.components)
                w.real(c, false);
            break;
        case ArchiveFixture::Kind::Font:
            entry = w.beginObject({{"NSFont", 21}, {"NSObject", 0}});
            w.group("@");
            object(ArchiveFixture::string(v.text));
            w.group("f");
            w.real(v.real, false);
            w.group("c");       // a flag of no use to readers here
            w.rawByte(0);
            break;
        case ArchiveFixture::Kind::Null:
            entry = w.beginObject({{"NSNull", 0}, {"NSObject", 0}});
            break;
        case ArchiveFixture::Kind::Object: {
            // A copy of the chain is extended with NSObject, so the fixture stays as it was.
            auto chain = v.classChain;
            chain.emplace_back("NSObject", 0);
            entry = w.beginObject(chain);
            for (const auto& group : v.groups) {
                // The types of the whole group come before its values, hence two passes over the
                // members. A group of a char, an object and an int has the types c@i.
                QByteArray types;
                for (const auto& member : group) {
                    if (member.kind == ArchiveFixture::Kind::Scalar && member.scalarType == 'R')
                        types.append("{_NSRect={_NSPoint=ff}{_NSSize=ff}}");
                    else
                        types.append(member.kind == ArchiveFixture::Kind::Scalar ? member.scalarType : '@');
                }
                w.group(types);
                for (const auto& member : group)
                    value(member);
            }
            break;
        }
        // object() answers Nil before it gets here, and value() writes the scalars of a group, so
        // neither has a body of its own.
        case ArchiveFixture::Kind::Scalar:
        case ArchiveFixture::Kind::Nil:
            break;
        }
        w.endObject();
        return entry;
    }

    // One member of a group: a plain value, or an object.
    void value(const ArchiveFixture& member)
    {
        // The cases here must match the type string built in contents(), since that string tells a
        // reader how to take the bytes. A char is one raw byte, a rectangle is four floats in a
        // row, and the other integer types use the variable-length form.
        if (member.kind != ArchiveFixture::Kind::Scalar) {
            object(member);
            return;
        }
        switch (member.scalarType) {
        case 'c': case 'C':
            w.rawByte(uint8_t(member.integer));
            break;
        case 'f': case 'd':
            w.real(member.real, member.scalarType == 'd');
            break;
        case 'R':
            for (double component : member.components)
                w.real(component, false);
            break;
        default:
            w.integer(member.integer);
            break;
        }
    }

    // From shared id to the entry number of the object first written with it.
    std::map<int, int> shared_;
};

} // namespace

QByteArray writeTypedStreamFixture(const ArchiveFixture& root, bool bigEndian)
{
    TypedStreamFixtureTree tree(bigEndian);
    // The root is an ordinary group holding one object, placed straight after the header that the
    // writer's constructor has put out.
    tree.w.group("@");
    tree.object(root);
    return tree.w.bytes();
}

// --- binary property lists --------------------------------------------------------

namespace {

// Writes one tree as a binary property list: the nodes are numbered first, then encoded in that
// order, followed by the offset table and the trailer. With wide set, counts, integers, references
// and offsets take eight bytes even where fewer would do. An instance serves one write, since the
// node lists are not cleared.
class BinaryPlistFixtureWriter {
public:
    explicit BinaryPlistFixtureWriter(bool wide) : wide_(wide) {}

    QByteArray write(const PlistFixtureNode& root)
    {
        // Numbering has to come first, because the size of a reference depends on the number of
        // nodes and encode() needs both. Two bytes reach 65536 nodes.
        flatten(root);
        const size_t count = nodes_.size();
        refSize_ = wide_ ? 8 : count < 256 ? 1 : 2;
        QByteArray body = "bplist00";
        std::vector<uint64_t> offsets;
        for (size_t i = 0; i < count; ++i) {
            // Offsets count from the start of the file, so the first object, after the eight bytes
            // of bplist00, is at 8.
            offsets.push_back(uint64_t(body.size()));
            body.append(encode(i));
        }
        // The table begins where the objects end, so its own offset is larger than those in it,
        // and a width that fits it fits them all.
        const uint64_t tableOffset = uint64_t(body.size());
        const size_t offsetSize = wide_ ? 8 : tableOffset < 256 ? 1 : tableOffset < 65536 ? 2 : 4;
        for (uint64_t o : offsets)
            appendBigEndian(body, o, offsetSize);
        // The trailer is 32 bytes: six zeros, the two sizes, the object count, the index of the
        // root and the offset of the table. The root index is 0 because flatten() places parents
        // first. A lone integer 5, not wide, gives 8 + 2 bytes, a one-byte table and the trailer,
        // 43 in all.
        body.append(QByteArray(6, '\0'));
        body.append(char(offsetSize));
        body.append(char(refSize_));
        appendBigEndian(body, count, 8);
        appendBigEndian(body, 0, 8);
        appendBigEndian(body, tableOffset, 8);
        return body;
    }

private:
    static void appendBigEndian(QByteArray& out, uint64_t v, size_t width)
    {
        for (size_t i = 0; i < width; ++i)
            out.append(char((v >> (8 * (width - 1 - i))) & 0xFF));
    }

    // Every node becomes one object, parents before children.
    size_t flatten(const PlistFixtureNode& node)
    {
        // Numbers are given depth first: a dictionary with one entry is 0, its key 1 and its value
        // 2. Only pointers are kept, so the caller's tree must live until the write is done. Equal
        // nodes are not merged.
        const size_t index = nodes_.size();
        nodes_.push_back(&node);
        children_.emplace_back();
        for (const auto& item : node.items) {
            // The recursive call may grow children_ and move its elements, so it has to finish
            // before children_[index] is looked up.
            const size_t child = flatten(item);
            children_[index].push_back(child);
        }
        return index;
    }

    void appendMarker(QByteArray& out, uint8_t kind, uint64_t count)
    {
        // Counts up to 14 fit the low half of the marker: a three-letter ASCII string starts with
        // 0x53. For larger ones that half is 0xF and an integer object follows, so 20 letters
        // start with 5F 10 14.
        if (count < 15 && !wide_) {
            out.append(char(kind << 4 | count));
            return;
        }
        out.append(char(kind << 4 | 0xF));
        appendInteger(out, int64_t(count));
    }

    void appendInteger(QByteArray& out, int64_t v)
    {
        // Negative numbers take the full eight bytes, since the shorter widths are read as
        // unsigned. The low half of the marker is the power of two of the width: 300 needs two
        // bytes and becomes 11 01 2C.
        size_t width = 8;
        if (!wide_ && v >= 0)
            width = v < 256 ? 1 : v < 65536 ? 2 : v <= UINT32_MAX ? 4 : 8;
        const int exponent = width == 1 ? 0 : width == 2 ? 1 : width == 4 ? 2 : 3;
        out.append(char(0x10 | exponent));
        appendBigEndian(out, uint64_t(v), width);
    }

    QByteArray encode(size_t index)
    {
        const PlistFixtureNode& n = *nodes_[index];
        QByteArray out;
        switch (n.kind) {
        case PlistFixtureNode::Kind::Int:
            appendInteger(out, n.integer);
            break;
        case PlistFixtureNode::Kind::Real: {
            out.append(char(0x23));
            uint64_t bits;
            std::memcpy(&bits, &n.real, 8);
            appendBigEndian(out, bits, 8);
            break;
        }
        case PlistFixtureNode::Kind::Bool:
            out.append(char(n.integer ? 0x09 : 0x08));
            break;
        case PlistFixtureNode::Kind::Data:
            appendMarker(out, 0x4, uint64_t(n.data.size()));
            out.append(n.data);
            break;
        case PlistFixtureNode::Kind::String: {
            // Text in plain ASCII takes one byte a character, other text two bytes for each UTF-16
            // unit. The count is in units as well, so a character outside the basic plane counts
            // twice. A lone é becomes 61 00 E9.
            bool ascii = true;
            for (QChar c : n.text)
                ascii = ascii && c.unicode() < 128;
            if (ascii) {
                appendMarker(out, 0x5, uint64_t(n.text.size()));
                out.append(n.text.toLatin1());
            } else {
                appendMarker(out, 0x6, uint64_t(n.text.size()));
                for (QChar c : n.text)
                    appendBigEndian(out, c.unicode(), 2);
            }
            break;
        }
        case PlistFixtureNode::Kind::UID: {
            // The low half of the marker holds the width less one: UID 5 is 80 05 and UID 300 is
            // 81 01 2C. Two bytes limit a UID to 65535.
            const size_t width = n.integer < 256 ? 1 : 2;
            out.append(char(0x80 | (width - 1)));
            appendBigEndian(out, uint64_t(n.integer), width);
            break;
        }
        case PlistFixtureNode::Kind::Array:
            appendMarker(out, 0xA, children_[index].size());
            for (size_t child : children_[index])
                appendBigEndian(out, child, refSize_);
            break;
        case PlistFixtureNode::Kind::Dict: {
            // A dictionary lists the references to its keys first and then those to its values,
            // while the children alternate; hence one pass over the even places and one over the
            // odd. The count is of pairs.
            const auto& c = children_[index];
            appendMarker(out, 0xD, c.size() / 2);
            for (size_t i = 0; i < c.size(); i += 2)
                appendBigEndian(out, c[i], refSize_);
            for (size_t i = 1; i < c.size(); i += 2)
                appendBigEndian(out, c[i], refSize_);
            break;
        }
        }
        return out;
    }

    bool wide_;
    // Set by write() before the first encode(), which uses it for the references in arrays and
    // dictionaries.
    size_t refSize_ = 1;
    std::vector<const PlistFixtureNode*> nodes_;
    // Runs parallel to nodes_: the entry at an index lists the numbers of that node's children, in
    // order.
    std::vector<std::vector<size_t>> children_;
};

// The keyed archiver's layout: every object once in "$objects", referred to by UID.
class KeyedFixtureArchive {
public:
    // Place 0 is taken by the $null string, so UID 0 can stand for nil and real objects start at
    // 1.
    KeyedFixtureArchive() { objects_.push_back(plistFixtureString("$null")); }

    int64_t object(const ArchiveFixture& v)
    {
        if (v.kind == ArchiveFixture::Kind::Nil)
            return 0;
        if (v.sharedId) {
            auto it = shared_.find(v.sharedId);
            if (it != shared_.end())
                return it->second;
        }
        // As contents() adds what an object holds, UIDs follow the order of the calls. An array of
        // one string gives the string 1, the class 2 and the array 3, so the root need not have
        // the lowest number.
        const int64_t uid = contents(v);
        if (v.sharedId)
            shared_[v.sharedId] = uid;
        return uid;
    }

    PlistFixtureNode archive(int64_t root)
    {
        // Takes a copy of the objects collected so far, so object() must have run for the root
        // before this is called.
        return plistFixtureDict({{"$version", plistFixtureInt(100000)},
                          {"$archiver", plistFixtureString("NSKeyedArchiver")},
                          {"$top", plistFixtureDict({{"root", plistFixtureUID(root)}})},
                          {"$objects", plistFixtureArray(objects_)}});
    }

private:
    int64_t add(PlistFixtureNode node)
    {
        objects_.push_back(std::move(node));
        return int64_t(objects_.size() - 1);
    }

    int64_t classUID(const QString& name, const std::vector<std::pair<QByteArray, int>>& ownChain = {})
    {
        // A class is described once for each name, with the chain from its first use; a later
        // chain under the same name has no effect.
        auto it = classes_.find(name);
        if (it != classes_.end())
            return it->second;
        std::vector<PlistFixtureNode> chain = {plistFixtureString(name)};
        // Starts at 1 because the first class of the chain is the name already in the list.
        for (size_t i = 1; i < ownChain.size(); ++i)
            chain.push_back(plistFixtureString(QString::fromLatin1(ownChain[i].first)));
        // The immutable parent is derived by dropping the nine letters of NSMutable:
        // NSMutableAttributedString gives NSAttributedString.
        if (name.startsWith(QLatin1String("NSMutable")))
            chain.push_back(plistFixtureString(QStringLiteral("NS") + name.mid(9)));
        chain.push_back(plistFixtureString("NSObject"));
        const int64_t uid = add(plistFixtureDict({{"$classname", plistFixtureString(name)}, {"$classes", plistFixtureArray(chain)}}));
        classes_[name] = uid;
        return uid;
    }

    int64_t withClass(const QString& name, std::vector<std::pair<QString, PlistFixtureNode>> entries,
                      const std::vector<std::pair<QByteArray, int>>& ownChain = {})
    {
        // The class is added before the object that uses it, and the entries were built before
        // this call, so an object written this way has a higher UID than what it refers to.
        entries.emplace_back("$class", plistFixtureUID(classUID(name, ownChain)));
        return add(plistFixtureDict(std::move(entries)));
    }

    PlistFixtureNode references(const std::vector<ArchiveFixture>& values, size_t from, size_t step)
    {
        // Picks every step-th value from the place given and adds it as an object. For a
        // dictionary, 0 and 2 pick the keys, 1 and 2 the values.
        std::vector<PlistFixtureNode> uids;
        for (size_t i = from; i < values.size(); i += step)
            uids.push_back(plistFixtureUID(object(values[i])));
        return plistFixtureArray(std::move(uids));
    }

    int64_t contents(const ArchiveFixture& v)
    {
        // Strings, numbers, booleans and data stand in the object list as bare property list
        // values; the other kinds become dictionaries with a $class entry.
        switch (v.kind) {
        case ArchiveFixture::Kind::String:
            return add(plistFixtureString(v.text));
        case ArchiveFixture::Kind::Int:
            return add(plistFixtureInt(v.integer));
        case ArchiveFixture::Kind::Bool: {
            PlistFixtureNode n;
            n.kind = PlistFixtureNode::Kind::Bool;
            n.integer = v.integer;
            return add(n);
        }
        case ArchiveFixture::Kind::Float: {
            PlistFixtureNode n;
            n.kind = PlistFixtureNode::Kind::Real;
            n.real = v.real;
            return add(n);
        }
        case ArchiveFixture::Kind::Data: {
            PlistFixtureNode n;
            n.kind = PlistFixtureNode::Kind::Data;
            n.data = v.data;
            return add(n);
        }
        case ArchiveFixture::Kind::Array:
            return withClass("NSArray", {{"NS.objects", references(v.items, 0, 1)}});
        case ArchiveFixture::Kind::Dictionary: {
            // Two separate statements fix the numbering: the keys and what they hold get their
            // UIDs before the values do.
            PlistFixtureNode keys = references(v.items, 0, 2);
            PlistFixtureNode values = references(v.items, 1, 2);
            return withClass("NSDictionary", {{"NS.keys", keys}, {"NS.objects", values}});
        }
        case ArchiveFixture::Kind::AttributedString: {
            const int64_t text = object(ArchiveFixture::string(v.text));
            // With one dictionary and one run the attributes are referred to directly and the
            // run's length is not written, so that run has to span the whole text.
            if (v.items.size() == 1 && v.runs.size() == 1) {
                const int64_t attributes = object(v.items[0]);
                return withClass("NSAttributedString", {{"NSString", plistFixtureUID(text)}, {"NSAttributes", plistFixtureUID(attributes)}});
            }
            const int64_t attributes = object(ArchiveFixture::array(v.items));
            PlistFixtureNode info;
            info.kind = PlistFixtureNode::Kind::Data;
            // Each run is packed as length and then index, seven bits to a byte, lowest first,
            // with the high bit set while more follow. A run of 300 with dictionary 1 gives AC 02
            // 01. The do loop makes a 0 take one byte, where a while loop would drop it.
            for (const auto& [length, index] : v.runs)
                for (uint64_t n : {uint64_t(length), uint64_t(index)}) {
                    do {
                        info.data.append(char((n & 0x7F) | (n > 0x7F ? 0x80 : 0)));
                        n >>= 7;
                    } while (n);
                }
            return withClass("NSMutableAttributedString",
                             {{"NSString", plistFixtureUID(text)}, {"NSAttributes", plistFixtureUID(attributes)}, {"NSAttributeInfo", info}});
        }
        case ArchiveFixture::Kind::Color: {
            PlistFixtureNode components;
            components.kind = PlistFixtureNode::Kind::Data;
            QStringList parts;
            // Nine significant digits are enough to restore a float exactly. The components become
            // text parted by spaces, with a closing zero byte: 1, 0.5 and 0 give "1 0.5 0" and the
            // zero, eight bytes.
            for (double c : v.components)
                parts << QString::number(c, 'g', 9);
            components.data = parts.join(QLatin1Char(' ')).toLatin1() + '\0';
            // The model number picks the key the components are stored under: up to 2 it is NSRGB,
            // 3 and 4 give NSWhite, higher ones NSCMYK.
            const char* key = v.integer <= 2 ? "NSRGB" : v.integer <= 4 ? "NSWhite" : "NSCMYK";
            return withClass("NSColor", {{"NSColorSpace", plistFixtureInt(v.integer)}, {key, components}});
        }
        case ArchiveFixture::Kind::Font: {
            const int64_t name = object(ArchiveFixture::string(v.text));
            PlistFixtureNode size;
            size.kind = PlistFixtureNode::Kind::Real;
            size.real = v.real;
            return withClass("NSFont", {{"NSName", plistFixtureUID(name)}, {"NSSize", size}, {"NSfFlags", plistFixtureInt(16)}});
        }
        case ArchiveFixture::Kind::Null:
            return withClass("NSNull", {});
        case ArchiveFixture::Kind::Object: {
            // The object's place comes first, as the keyed archiver gives it
            // before it writes what the object holds.
            const int64_t uid = add(PlistFixtureNode{});
            // Members are named by a count that runs on across the groups, so groups {a, b} and
            // {c} become $0, $1 and $2 and the borders between groups are lost.
            std::vector<std::pair<QString, PlistFixtureNode>> entries;
            int n = 0;
            for (const auto& group : v.groups)
                for (const auto& member : group)
                    entries.emplace_back(QStringLiteral("$%1").arg(n++), keyedMember(member));
            entries.emplace_back("$class", plistFixtureUID(classUID(QString::fromLatin1(v.classChain.front().first), v.classChain)));
            // The empty node that held the place is replaced by index, because adding the members
            // may have moved the list's elements.
            objects_[size_t(uid)] = plistFixtureDict(std::move(entries));
            return uid;
        }
        case ArchiveFixture::Kind::Scalar:
        case ArchiveFixture::Kind::Nil:
            break;
        }
        return 0;
    }

    PlistFixtureNode keyedMember(const ArchiveFixture& member)
    {
        // Objects are stored as references, nil as UID 0, while scalars are written in place
        // without a UID.
        if (member.kind != ArchiveFixture::Kind::Scalar)
            return plistFixtureUID(object(member));
        // A rectangle becomes text: rect(1, 2, 3.5, 4) gives {{1, 2}, {3.5, 4}}.
        if (member.scalarType == 'R' && member.components.size() == 4)
            return plistFixtureString(QStringLiteral("{{%1, %2}, {%3, %4}}")
                                          .arg(member.components[0]).arg(member.components[1])
                                          .arg(member.components[2]).arg(member.components[3]));
        if (member.scalarType == 'f' || member.scalarType == 'd') {
            PlistFixtureNode n;
            n.kind = PlistFixtureNode::Kind::Real;
            n.real = member.real;
            return n;
        }
        return plistFixtureInt(member.integer);
    }

    // An object's place in this list is its UID, so entries may be filled in later but not moved
    // or removed.
    std::vector<PlistFixtureNode> objects_;
    std::map<QString, int64_t> classes_;
    std::map<int, int64_t> shared_;
};

} // namespace

QByteArray writeBinaryPlistFixture(const PlistFixtureNode& root, bool wideCounts)
{
    return BinaryPlistFixtureWriter(wideCounts).write(root);
}

QByteArray writeKeyedArchiveFixture(const ArchiveFixture& root, bool wideCounts)
{
    KeyedFixtureArchive archive;
    // The tree is collected in a statement of its own, as archive() copies the object list.
    const int64_t uid = archive.object(root);
    return writeBinaryPlistFixture(archive.archive(uid), wideCounts);
}

QJsonValue keyedArchiveOracleView(const ArchiveFixture& root)
{
    // Builds the archive with the same steps as writeKeyedArchiveFixture, so the UIDs in the view
    // match those in the bytes.
    KeyedFixtureArchive archive;
    const int64_t uid = archive.object(root);
    return plistOracleView(archive.archive(uid));
}

QJsonValue plistOracleView(const PlistFixtureNode& n)
{
    // Property list types that JSON lacks are wrapped in an object: data as hex under $data,
    // references under $uid. That keeps UID 3 apart from the integer 3. If a dictionary repeats a
    // key, the later value replaces the earlier one.
    switch (n.kind) {
    case PlistFixtureNode::Kind::Dict: {
        QJsonObject o;
        for (size_t i = 0; i + 1 < n.items.size(); i += 2)
            o.insert(n.items[i].text, plistOracleView(n.items[i + 1]));
        return o;
    }
    case PlistFixtureNode::Kind::Array: {
        QJsonArray a;
        for (const auto& item : n.items)
            a.append(plistOracleView(item));
        return a;
    }
    case PlistFixtureNode::Kind::String:
        return n.text;
    case PlistFixtureNode::Kind::Int:
        return qint64(n.integer);
    case PlistFixtureNode::Kind::Real:
        return n.real;
    case PlistFixtureNode::Kind::Bool:
        return n.integer != 0;
    case PlistFixtureNode::Kind::Data:
        return QJsonObject{{"$data", QString::fromLatin1(n.data.toHex())}};
    case PlistFixtureNode::Kind::UID:
        return QJsonObject{{"$uid", qint64(n.integer)}};
    }
    return {};
}

// --- expectations -------------------------------------------------------------------

QJsonValue typedStreamOracleView(const ArchiveFixture& v)
{
    // Gives the JSON expected for a value in a typed stream. Common kinds have a named form;
    // colours, fonts, nulls and other objects show their class, version and groups, which must
    // agree with what TypedStreamFixtureTree writes.
    switch (v.kind) {
    case ArchiveFixture::Kind::String:
        return QJsonObject{{"string", v.text}};
    case ArchiveFixture::Kind::Int:
    case ArchiveFixture::Kind::Bool:
        return QJsonObject{{"number", qint64(v.integer)}};
    case ArchiveFixture::Kind::Float:
        return QJsonObject{{"number", v.real}};
    case ArchiveFixture::Kind::Data:
        return QJsonObject{{"data", QString::fromLatin1(v.data.toHex())}};
    case ArchiveFixture::Kind::Array: {
        QJsonArray a;
        for (const auto& m : v.items)
            a.append(typedStreamOracleView(m));
        return QJsonObject{{"array", a}};
    }
    case ArchiveFixture::Kind::Dictionary: {
        QJsonArray a;
        // Pairs are kept as a list rather than a JSON object, so their order survives and keys
        // need not be strings.
        for (size_t i = 0; i + 1 < v.items.size(); i += 2)
            a.append(QJsonArray{typedStreamOracleView(v.items[i]), typedStreamOracleView(v.items[i + 1])});
        return QJsonObject{{"dictionary", a}};
    }
    case ArchiveFixture::Kind::AttributedString: {
        QJsonArray runs;
        // Start positions are not in the fixture but summed from the lengths: runs of 5 and 3
        // start at 0 and 5.
        int at = 0;
        for (const auto& [length, index] : v.runs) {
            QJsonObject attributes;
            const ArchiveFixture& d = v.items[size_t(index)];
            for (size_t i = 0; i + 1 < d.items.size(); i += 2) {
                // Attribute values appear bare, as text, a real or, for other kinds, the integer
                // field. typedStreamOracleCanRead accepts just strings, floats and small integers
                // here.
                const ArchiveFixture& value = d.items[i + 1];
                attributes.insert(d.items[i].text, value.kind == ArchiveFixture::Kind::String ? QJsonValue(value.text)
                                                   : value.kind == ArchiveFixture::Kind::Float ? QJsonValue(value.real)
                                                                                       : QJsonValue(qint64(value.integer)));
            }
            runs.append(QJsonArray{at, length, attributes});
            at += length;
        }
        return QJsonObject{{"attributed", v.text}, {"runs", runs}};
    }
    case ArchiveFixture::Kind::Color: {
        QJsonArray components;
        // The stream holds components as floats, so the expected value is rounded the same way:
        // 0.1 becomes about 0.100000001.
        for (double c : v.components)
            components.append(double(float(c)));
        return QJsonObject{{"class", "NSColor"}, {"version", 0},
                           {"groups", QJsonArray{QJsonArray{qint64(v.integer)}, components}}};
    }
    case ArchiveFixture::Kind::Font:
        return QJsonObject{{"class", "NSFont"}, {"version", 21},
                           {"groups", QJsonArray{QJsonArray{QJsonObject{{"string", v.text}}}, QJsonArray{double(float(v.real))},
                                                 QJsonArray{0}}}};
    case ArchiveFixture::Kind::Null:
        return QJsonObject{{"class", "NSNull"}, {"version", 0}, {"groups", QJsonArray{}}};
    case ArchiveFixture::Kind::Object: {
        QJsonArray groups;
        for (const auto& group : v.groups) {
            QJsonArray values;
            for (const auto& member : group)
                values.append(typedStreamOracleView(member));
            groups.append(values);
        }
        // Only the object's own class and version are shown, not its superclasses.
        return QJsonObject{{"class", QString::fromLatin1(v.classChain.front().first)}, {"version", v.classChain.front().second},
                           {"groups", groups}};
    }
    case ArchiveFixture::Kind::Scalar:
        if (v.scalarType == 'f')
            return double(float(v.real));
        if (v.scalarType == 'd')
            return v.real;
        return qint64(v.integer);
    case ArchiveFixture::Kind::Nil:
        return QJsonValue::Null;
    }
    return {};
}

std::vector<std::vector<ArchiveFixture>> ArchiveFixture::groupsOfOne(std::vector<ArchiveFixture> values)
{
    // Puts each value in a group of its own, so that in a typed stream each gets its own type
    // string: two ints are written as i and i, not as ii. The keyed form comes out the same either
    // way.
    std::vector<std::vector<ArchiveFixture>> groups;
    for (auto& v : values)
        groups.push_back({std::move(v)});
    return groups;
}

pf::Ref<pf::Object> unarchiveEitherArchiveForm(const QByteArray& bytes, const pf::ArchiveClassList& classes,
                                               pf::Ref<pf::Error>* error)
{
    // The bytes themselves decide which reader runs, so a test can pass either form; whatever is
    // not a keyed archive goes to the sequential reader.
    return pf::isKeyedArchive(bytes) ? pf::unarchiveKeyedArchive(bytes, classes, error)
                                     : pf::unarchiveSequentialArchive(bytes, classes, error);
}

bool typedStreamOracleCanRead(const ArchiveFixture& v)
{
    // Tells whether a fixture keeps to what typedStreamOracleView is to be compared on: integers
    // must fit two signed bytes, so 32767 passes and 32768 does not. Containers pass when all
    // their members do.
    const auto withinTwoBytes = [](int64_t n) { return n >= -32768 && n <= 32767; };
    const auto all = [](const std::vector<ArchiveFixture>& members) {
        return std::all_of(members.begin(), members.end(), [](const ArchiveFixture& m) { return typedStreamOracleCanRead(m); });
    };
    switch (v.kind) {
    case ArchiveFixture::Kind::Int:
    case ArchiveFixture::Kind::Bool:
        return withinTwoBytes(v.integer);
    case ArchiveFixture::Kind::Scalar:
        // Doubles and rectangles are turned down whatever their value, floats are accepted, and
        // the other scalars are held to the integer range.
        return v.scalarType == 'f' || (v.scalarType != 'd' && v.scalarType != 'R' && withinTwoBytes(v.integer));
    case ArchiveFixture::Kind::Array:
    case ArchiveFixture::Kind::Dictionary:
        return all(v.items);
    case ArchiveFixture::Kind::AttributedString:
        for (const auto& attributes : v.items)
            for (size_t i = 1; i < attributes.items.size(); i += 2) {
                const ArchiveFixture& value = attributes.items[i];
                if (value.kind != ArchiveFixture::Kind::String && value.kind != ArchiveFixture::Kind::Float
                    && !(value.kind == ArchiveFixture::Kind::Int && withinTwoBytes(value.integer)))
                    return false;
            }
        return true;
    case ArchiveFixture::Kind::Object:
        return std::all_of(v.groups.begin(), v.groups.end(), all);
    default:
        return true;
    }
}

pf::Ref<pf::Object> expectedArchivedObject(const ArchiveFixture& v)
{
    using namespace pf;
    // Builds the pf object that unarchiving the fixture should give. Containers are built by
    // recursion, and numbers come from the fixture's own field without rounding to a float.
    switch (v.kind) {
    case ArchiveFixture::Kind::String:
        return str(v.text);
    case ArchiveFixture::Kind::Int:
        return Number::withLongLong(v.integer);
    case ArchiveFixture::Kind::Bool:
        return Number::withBool(v.integer != 0);
    case ArchiveFixture::Kind::Float:
        return Number::withDouble(v.real);
    case ArchiveFixture::Kind::Data:
        return data(v.data);
    case ArchiveFixture::Kind::Array: {
        auto a = MutableArray::create();
        for (const auto& m : v.items)
            a->addObject(expectedArchivedObject(m));
        return a;
    }
    case ArchiveFixture::Kind::Dictionary: {
        auto d = MutableDictionary::create();
        for (size_t i = 0; i + 1 < v.items.size(); i += 2)
            d->setObjectForKey(expectedArchivedObject(v.items[i + 1]), expectedArchivedObject(v.items[i]));
        return d;
    }
    case ArchiveFixture::Kind::AttributedString: {
        auto s = MutableAttributedString::create(v.text);
        // As in the stream, a run has no start of its own; the position is the sum of the lengths
        // before it.
        uint64_t at = 0;
        for (const auto& [length, index] : v.runs) {
            s->setAttributesRange(dynamicCast<Dictionary>(expectedArchivedObject(v.items[size_t(index)])), {at, uint64_t(length)});
            at += uint64_t(length);
        }
        return s;
    }
    case ArchiveFixture::Kind::Color:
        return make<ArchivedColor>(ArchivedColor::Model(v.integer), v.components);
    case ArchiveFixture::Kind::Font:
        return make<ArchivedFont>(v.text, v.real);
    case ArchiveFixture::Kind::Null:
        return Null::null();
    // These kinds have no single object to expect, so the result is null and a caller has to check
    // them by other means.
    case ArchiveFixture::Kind::Object:
    case ArchiveFixture::Kind::Scalar:
    case ArchiveFixture::Kind::Nil:
        break;
    }
    return nullptr;
}
