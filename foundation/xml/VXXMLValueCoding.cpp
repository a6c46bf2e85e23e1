/*
 * Turns platform values into the attributes and child elements of the element being written.
 * VXXMLEncodeObjectContent is the way in: a coding object writes itself, and other objects go to
 * VXXMLEncodePlatformValue, which hands the members of containers back to the encoder under their
 * tags. VXXMLCanEncodeObject answers beforehand whether that would succeed and has to accept the
 * same kinds, so a kind added to one belongs in the other. Both consult the process-wide slot that
 * holds the writer of attributed texts.
 */
#include "foundation/xml/VXXMLValueCoding.h"

#include "foundation/services/VXProcessSlot.h"

#include "pf/CNumericLocale.h"

#include "foundation/containers/VXKVPair.h"
#include "foundation/logging/VXLog.h"
#include "foundation/xml/VXXMLArchiveVocabulary.h"
#include "foundation/xml/VXXMLArchiver.h"

#include "pf/Array.h"
#include "pf/AttributedString.h"
#include "pf/Dictionary.h"
#include "pf/Number.h"
#include "pf/Set.h"
#include "pf/String.h"

#include <atomic>
#include <cstdio>
#include <stdexcept>
#include <string>

QString VXXMLNumberValueText(const pf::Number* number)
{
    switch (number->kind()) {
    case pf::Number::Kind::Bool:
        return number->boolValue() ? VXXMLYes : VXXMLNo;
    case pf::Number::Kind::Int:
        return QString::number(number->intValue());
    // The value is narrowed to a float and then printed as a double, so 0.5 gives "0.5" but 0.1
    // gives "0.10000000149011612". Seventeen digits are enough for the reader to get exactly the
    // same float back.
    default: {
        char text[40];
        // snprintf takes its decimal separator from the current locale; without this scope a
        // locale with a decimal comma would put "0,5" into the archive.
        pf::CNumericLocaleScope cNumbers;
        std::snprintf(text, sizeof text, "%0.17g", double(number->floatValue()));
        return QString::fromLatin1(text);
    }
    }
}

namespace {
constinit VXProcessSlot<VXXMLAttributedStringWriter> attributedStringWriter{"VXXMLAttributedStringWriter"};
}

void VXXMLSetAttributedStringWriter(VXXMLAttributedStringWriter writer)
{
    attributedStringWriter.store(writer);
}

bool VXXMLEncodePlatformValue(const pf::Object* object, VXXMLEncoder* encoder)
{
    if (auto* s = dynamic_cast<const pf::String*>(object)) {
        encoder->pushString(s->value());
    } else if (auto* n = dynamic_cast<const pf::Number*>(object)) {
        encoder->addAttributeStringValue(VXXMLValue, VXXMLNumberValueText(n));
    } else if (auto* a = dynamic_cast<const pf::Array*>(object)) {
        for (const auto& member : *a)
            encoder->encodeObjectWithTag(member.get(), VXGenericArrayAlementTag);
    } else if (auto* set = dynamic_cast<const pf::Set*>(object)) {
        for (const auto& member : *set)
            encoder->encodeObjectWithTag(member.get(), VXGenericArrayAlementTag);
    } else if (auto* d = dynamic_cast<const pf::Dictionary*>(object)) {
        encoder->encodeDictionaryKeyMappings(d, nullptr);
    } else if (auto* pair = dynamic_cast<const VXKVPair*>(object)) {
        encoder->encodeObjectWithTag(pair->key().get(), VXXMLKey);
        encoder->encodeObjectWithTag(pair->value().get(), VXXMLValue);
    } else if (auto* text = dynamic_cast<const pf::AttributedString*>(object)) {
        VXXMLAttributedStringWriter writer = attributedStringWriter.load();
        // Without an installed writer the text counts as unsupported, and VXXMLEncodeObjectContent
        // turns this false into an exception.
        if (!writer)
            return false;
        writer(text, encoder);
    } else {
        return false;
    }
    return true;
}

bool VXXMLCanEncodeObject(const pf::Object* object)
{
    // Null counts as writable because VXXMLEncodeObjectContent writes nothing for it. A coding
    // object is accepted without looking at what it holds.
    if (!object || dynamic_cast<const VXXMLCoding*>(object) || dynamic_cast<const pf::String*>(object) ||
        dynamic_cast<const pf::Number*>(object))
        return true;
    if (auto* a = dynamic_cast<const pf::Array*>(object)) {
        // One unsupported member, however deep, rejects the whole container: an array of a string
        // and a raw data object answers false. An empty container passes.
        for (const auto& member : *a)
            if (!VXXMLCanEncodeObject(member.get()))
                return false;
        return true;
    }
    if (auto* set = dynamic_cast<const pf::Set*>(object)) {
        for (const auto& member : *set)
            if (!VXXMLCanEncodeObject(member.get()))
                return false;
        return true;
    }
    if (auto* d = dynamic_cast<const pf::Dictionary*>(object)) {
        for (const auto& entry : *d)
            if (!VXXMLCanEncodeObject(entry.value.get()))
                return false;
        return true;
    }
    if (auto* pair = dynamic_cast<const VXKVPair*>(object))
        return VXXMLCanEncodeObject(pair->key().get()) && VXXMLCanEncodeObject(pair->value().get());
    if (dynamic_cast<const pf::AttributedString*>(object))
        return attributedStringWriter.load() != nullptr;
    return false;
}

bool VXXMLCanEncodeEntryElseLog(const pf::Object* key, const pf::Object* value, const char* what)
{
    if (VXXMLCanEncodeObject(value))
        return true;
    // The value cannot be null here, since null passes the test above, so asking for its class
    // name is sound.
    VXLog_imp(1, "The %s %@ is not saved: its value (%s) has no form in the document format", what, pf::stringValue(key),
              value->className());
    return false;
}

void VXXMLEncodeObjectContent(const pf::Object* object, VXXMLEncoder* encoder)
{
    if (!object)
        return;
    // Tested before the platform kinds, so an object that is both writes its own form.
    if (auto* coding = dynamic_cast<const VXXMLCoding*>(object)) {
        coding->encodeWithVXXMLCoder(encoder);
        return;
    }
    // Throws rather than leaving an element silently empty. Callers whose values may be of foreign
    // kinds ask VXXMLCanEncodeObject first.
    if (!VXXMLEncodePlatformValue(object, encoder))
        throw std::invalid_argument(std::string("VXXMLArchiver: a ") + object->className() + " cannot be written as XML");
}
