#pragma once
// The reader of the older sequential archive, the "typed stream".
//
// The stream opens with a header (streamer version 4, the signature
// "typedstream" for big-endian or "streamtyped" for little-endian numbers,
// a system version), then holds groups of values, each prefixed by its type
// encoding. Integers take one byte unless a tag announces two, four or
// eight; strings that recur (type encodings, class names) are stored once
// and then referred to by number, and so are objects, classes and C
// strings, in one table of their own. An object is its class (a chain of
// name and version up to a root class or an earlier class) followed by the
// groups its classes wrote, and an end mark.
//
// Every count and length is checked against the bytes that remain, every
// reference against what was read before it, and nesting against
// ArchiveMaximumDepth; an object that refers to itself while it is read
// fails as cyclic. Values that take no bytes (the elements of an array of
// empty arrays) may together be no more than the archive has bytes, and
// values that are only passed over are read without keeping them.

#include "pf/ArchiveDecoder.h"

namespace pf {

// Reads the archive's root object, making only the classes of `classes`.
// On failure answers none and sets an error of ArchiveErrorDomain.
Ref<Object> unarchiveSequentialArchive(const QByteArray& bytes, const ArchiveClassList& classes, Ref<Error>* outError);

} // namespace pf
