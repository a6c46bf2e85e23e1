#pragma once
// Property lists in their XML form: a tree of dictionaries (string keys),
// arrays, strings, numbers (integers, reals, booleans) and data, stored as
// <plist version="1.0"> holding one value. Hyphenation dictionaries and the
// user's hyphenation exceptions are kept this way.
//
// Reading is strict about structure (every value element known, keys and
// values paired, one root value) and lenient about what does not matter:
// white space between elements, a doctype, comments. Dates are read as their
// text. Nothing is nested deeper than 512 levels.

#include "pf/Error.h"
#include "pf/Object.h"

#include <QByteArray>
#include <QString>

inline const QString VXPropertyListErrorDomain = QStringLiteral("VXPropertyListErrorDomain");

enum VXPropertyListErrorCode : int32_t {
    VXPropertyListNotXML = 1,          // the XML reader refused the bytes
    VXPropertyListBadStructure = 2,    // well-formed XML, but not a property list
    VXPropertyListUnreadableFile = 3,
    VXPropertyListUnwritableFile = 4,
};

// The root value, or none with an error in the domain above.
pf::Ref<pf::Object> VXPropertyListFromData(const QByteArray& data, pf::Ref<pf::Error>* outError);
pf::Ref<pf::Object> VXPropertyListFromFile(const QString& path, pf::Ref<pf::Error>* outError);

// The XML form of a value tree. A value a property list cannot hold (another
// kind of object, a dictionary key that is not a string) is refused with
// std::invalid_argument.
QByteArray VXPropertyListData(const pf::Object* root);
// Writes the XML form through a temporary file that replaces the target only
// when complete.
[[nodiscard]] bool VXWritePropertyListToFile(const pf::Object* root, const QString& path, pf::Ref<pf::Error>* outError);
