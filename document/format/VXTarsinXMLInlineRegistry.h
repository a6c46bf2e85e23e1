#pragma once
// Inline content whose classes the text coder cannot name (index marks live
// with the index model, which is still to come). Each kind registers how its element is written and read; the
// text writer asks the registry for a placeholder character it has no writer
// of its own for, the text reader for an element name inside a span it does
// not know. Nothing registered for a character means the writer marks the
// character as an object it could not write; nothing registered for a name
// means the reader skips the element.
//
// Registration happens at start-up, before texts are written or read; a later
// registration of the same element name or character replaces the earlier.

#include "VXXMLCoding.h"
#include "VXXMLObjectBuilding.h"

#include "pf/AttributedString.h"
#include "pf/Dictionary.h"

#include <QString>

#include <functional>

struct VXTarsinXMLInlineKind {
    QString elementName;
    char16_t character = 0;
    // Writes the element of the object at the offset and answers the offset
    // after the characters it stands for; the offset itself when no object is
    // there, so that the writer marks the character instead.
    std::function<uint64_t(const pf::AttributedString* text, uint64_t offset, VXXMLEncoder* encoder)> encode;
    // A builder for one element of this kind.
    std::function<pf::Ref<VXXMLObjectBuilding>()> makeBuilder;
    // The placeholder run of the object read, carrying the span's attributes;
    // none inserts nothing.
    std::function<pf::Ref<pf::AttributedString>(pf::Object* object, const pf::Dictionary* spanAttributes)> modelString;
};

class VXTarsinXMLInlineRegistry {
public:
    static void registerInlineKind(const VXTarsinXMLInlineKind& kind);
    // The kinds registered, or none. Registered kinds live as long as the process.
    static const VXTarsinXMLInlineKind* kindForElementName(const QString& name);
    static const VXTarsinXMLInlineKind* kindForCharacter(char16_t character);
};
