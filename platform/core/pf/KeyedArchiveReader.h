#pragma once
// The reader of the older keyed archive: a binary property list whose top
// dictionary names the archiver ("$archiver": "NSKeyedArchiver"), holds every
// object once in "$objects" (index 0 is "$null", standing for nil) and the
// roots in "$top". Strings, numbers and data stand in "$objects" as they are;
// any other object is a dictionary of its values by key, with "$class"
// referring to a class description ("$classname", and "$classes", the
// class and its superclasses). Objects refer to each other by UID (an index
// into "$objects").
//
// The first class of "$classes" (or "$classname") that the caller lists is
// the one made, so an archive of a subclass this system does not know reads
// as its listed superclass. Each object is made once however often it is
// referred to; an object referred to while it is being made fails as cyclic.

#include "pf/ArchiveDecoder.h"

namespace pf {

// Reads the root stored under `rootKey` of "$top", making only the classes
// of `classes`. On failure answers none and sets an error of ArchiveErrorDomain.
Ref<Object> unarchiveKeyedArchive(const QByteArray& bytes, const ArchiveClassList& classes, Ref<Error>* outError,
                                  const QString& rootKey = QStringLiteral("root"));

} // namespace pf
