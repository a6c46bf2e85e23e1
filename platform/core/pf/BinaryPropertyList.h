#pragma once
// A reader and a writer of binary property lists ("bplist00"), the form
// keyed archives are stored in.
//
// The file is a header, the objects, a table of their offsets and a
// 32-byte trailer (offset and reference sizes, object count, top object,
// table offset). Each object is a marker byte (kind in the high nibble,
// size or count in the low one, 15 meaning that an integer object with the
// count follows) and its payload; containers refer to other objects by
// index. Every offset, count and length is checked against the file (counts
// may be 64-bit, so they are compared before anything is reserved), each
// object is made once however often it is referred to, a container that
// contains itself fails, and nesting is bounded by ArchiveMaximumDepth.
// Set members and dictionary keys may not be containers: hashing one that
// holds the same list many times over would take work that doubles with
// every few bytes.
//
// Kinds read: null, booleans, integers up to 64 bits (signed, as written),
// reals, dates (as the double of seconds since 2001 they store), data,
// ASCII and UTF-16 strings, UIDs, arrays, sets and dictionaries.

#include "pf/ArchiveDecoder.h"

namespace pf {

// The reference a keyed archive writes for an object: its index in "$objects".
class PropertyListUID final : public Object {
public:
    explicit PropertyListUID(uint64_t value) : value_(value) {}
    uint64_t value() const { return value_; }
    bool isEqual(const Object* other) const override;
    size_t hash() const override { return size_t(value_); }
    const char* className() const override { return "PropertyListUID"; }
    QString description() const override;

private:
    uint64_t value_;
};

// The top object, or none with an error of ArchiveErrorDomain.
Ref<Object> readBinaryPropertyList(const QByteArray& bytes, Ref<Error>* outError);

// The binary property list of a tree of dictionaries (with string keys),
// arrays, strings, numbers (booleans by their kind), data and UIDs; a null
// array with an error of ArchiveErrorDomain for anything else, a container
// that holds itself, or nesting beyond ArchiveMaximumDepth.
QByteArray writeBinaryPropertyList(const Object* root, Ref<Error>* outError);

} // namespace pf
