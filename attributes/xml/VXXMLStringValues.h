#pragma once
// Values read from the text of XML attributes: yes/no flags, and (from the
// text languages' reader) four-character codes.

#include "attributes/language/VXFourCharCode.h"

#include <QString>

// True for "yes" in any mix of capitals and small letters; "true", "1" and
// anything else are false. Every flag of the document format is written
// "yes" or "no".
bool vxxml_boolValue(const QString& text);
