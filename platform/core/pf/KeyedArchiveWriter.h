#pragma once
// The writer of keyed archives, the form in which documents travel on the
// pasteboard (an archive package as a file wrapper) and in which print
// settings keep their attributes. It writes what the keyed reader reads back
// with the platform's lists (pf/KeyedArchiveReader.h): every object once in
// "$objects" (index 0 "$null" for nil), referred to by UID, each non-value
// object a dictionary of its values with "$class" naming its class and
// superclasses, the root under "root" of "$top".
//
// Written: strings, numbers (by their kind), data, null, boxed points,
// sizes, rects and ranges, arrays, sets and dictionaries (under their mutable
// class names when they are mutable), and file wrappers. An object shared by
// several holders is written once.

#include "pf/ArchiveDecoder.h"

namespace pf {

// The keyed archive of the root, or a null array with an error of
// ArchiveErrorDomain when the graph holds an object of another class, a
// container that holds itself, or nests beyond ArchiveMaximumDepth.
QByteArray keyedArchiveWithRootObject(const Object* root, Ref<Error>* outError);

// How a file wrapper is kept in both archive forms (this system's own
// layout; only its file wrappers are stored so): keyed, "preferredFilename"
// (a string, when it has one), "isDirectory" (a boolean), then "contents"
// (data) for a file or "children" (a dictionary of names to file wrappers)
// for a folder; sequential, the same values in that order as one object
// ("@"), one flag ("c") and one object ("@").
inline const QString ArchivedFileWrapperClassName = QStringLiteral("NSFileWrapper");

} // namespace pf
