#pragma once
// The XML form of the platform's values, so that they can be written with
// encodeObjectWithTag and read back with the standard builders:
//
//   string      its characters as text
//   number      the attribute "value": "yes"/"no" for a boolean, the decimal
//               value for a 32-bit integer, otherwise the value at single
//               precision in "%0.17g"
//   array, set  each member as an element "element", in order
//   dictionary  each value as an element named by its key
//   key-value   the key under "key", then the value under "value"
//   attributed  the text's XML form, written by the document format, which
//   text        stands above and installs its writer at start-up
//
// Numbers read back at single precision or as 32-bit integers: that is the
// format's limit.

#include "foundation/xml/VXXMLCoding.h"

#include "pf/Number.h"

namespace pf {
class AttributedString;
}

// Writes an attributed text as the content of the current element.
using VXXMLAttributedStringWriter = void (*)(const pf::AttributedString* text, VXXMLEncoder* encoder);
// Installs the writer of attributed texts for the whole process; none until
// then, and an attributed text then cannot be written.
void VXXMLSetAttributedStringWriter(VXXMLAttributedStringWriter writer);

// Writes the content of a platform value's element; false for an object that
// is no platform value.
bool VXXMLEncodePlatformValue(const pf::Object* object, VXXMLEncoder* encoder);
// Whether the object can be written as XML: a coding object, or a platform
// value whose members (and a dictionary's values) all can. Values read from
// older archives may hold others (data, points), which the writer refuses.
bool VXXMLCanEncodeObject(const pf::Object* object);
// Whether a dictionary entry's value can be written; when it cannot, logs
// that the entry (a "what", such as "text override") is left out of the save.
// A dictionary read from an older archive may hold such a value under any key,
// and writing it would fail the whole save.
bool VXXMLCanEncodeEntryElseLog(const pf::Object* key, const pf::Object* value, const char* what);
// The "value" attribute text of a number.
QString VXXMLNumberValueText(const pf::Number* number);
