#pragma once
// The base of every DOCX reader. A reader receives the events of the
// element it is attached to; it hands nested elements to child readers by
// attaching them, and the parser gives the end of each element back to the
// reader that saw it start. At the end the parent asks the child for what it
// built (`makeObject`). Readers are made once per part and attached again
// for every element of their kind, so attaching resets them. The parser
// does not own its delegate: a reader keeps every child reader it attaches
// (a dummy reader too) in a member, never in a temporary, or the parser
// would hand the rest of the element to a reader already gone.
//
// Events a reader has no use for answer true and do nothing, so comments,
// processing instructions, CDATA and characters outside the text readers are
// dropped.

#include "foundation/xml/VXXMLParserImp.h"

#include "pf/Dictionary.h"
#include "pf/Object.h"
#include "pf/String.h"

#include <QString>

#include <cstddef>

class VXDXIBuilderContext;

class VXDXIReader : public pf::Object, public VXEXMParserDelegate {
public:
    // Resets the reader, keeps what it needs of the attributes and becomes
    // the parser's delegate.
    virtual void attachToParserAttributes(VXXMLParser* parser, pf::Dictionary* attributes);
    // What the reader built from its element, or none.
    virtual pf::Ref<pf::Object> makeObject(VXDXIBuilderContext* context);

    bool parserDidStartElementAttributes(VXXMLParser*, const QString&, pf::Dictionary*) override { return true; }
    bool parserDidEndElement(VXXMLParser*, const QString&) override { return true; }
    bool parserFoundCharacters(VXXMLParser*, const QString&) override { return true; }
    const char* className() const override { return "VXDXIReader"; }
};

// The import's context of the parse (none outside one).
VXDXIBuilderContext* VXDXIContext(VXXMLParser* parser);

// Whether the element's name is the ASCII name given. Readers ask it at
// every element, and the names are a few letters long: compared here, unit
// by unit, rather than by a call for each.
template <size_t N> inline bool VXDXIIsName(const QString& name, const char (&expected)[N])
{
    if (name.size() != qsizetype(N - 1))
        return false;
    const QChar* units = name.constData();
    for (size_t i = 0; i + 1 < N; ++i)
        if (units[i].unicode() != char16_t(uchar(expected[i])))
            return false;
    return true;
}

// An attribute's text; a null QString when it is absent.
inline QString VXDXIAttribute(const pf::Dictionary* attributes, const QString& name)
{
    if (!attributes)
        return {};
    pf::Object* value = attributes->objectForKey(name);
    return value ? pf::stringValue(value) : QString();
}
inline QString VXDXIVal(const pf::Dictionary* attributes) { return VXDXIAttribute(attributes, QStringLiteral("w:val")); }

// A child reader made on first need and kept.
template <class Reader> Reader* VXDXIMade(pf::Ref<Reader>& slot)
{
    if (!slot)
        slot = pf::make<Reader>();
    return slot.get();
}
