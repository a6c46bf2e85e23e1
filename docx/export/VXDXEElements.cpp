/*
 * Builds WordprocessingML element trees and turns a finished root into the bytes of a part. The
 * builders keep no state between calls, and most of them go through the two element overloads,
 * which clean attribute values with xmlSafe on the way. Content passed to the overload taking an
 * object goes in as it is, so instruction and text clean their strings first. A field is spread
 * over several runs, and their order and balance are up to the caller.
 */
#include "docx/export/VXDXEElements.h"

#include "docx/export/VXDXETextState.h"

#include "foundation/logging/VXLog.h"

#include "pf/Dictionary.h"
#include "pf/String.h"

#include <stdexcept>

namespace {

// root writes the whole table into each part, so any builder may use these prefixes without
// declaring them. A prefix named in mc:Ignorable must be declared here as well.
const std::pair<const char*, const char*> kNamespaces[] = {
    {"xmlns:w", "http://schemas.openxmlformats.org/wordprocessingml/2006/main"},
    {"xmlns:wp", "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"},
    {"xmlns:pic", "http://schemas.openxmlformats.org/drawingml/2006/picture"},
    {"xmlns:a", "http://schemas.openxmlformats.org/drawingml/2006/main"},
    {"xmlns:r", "http://schemas.openxmlformats.org/officeDocument/2006/relationships"},
    {"xmlns:wps", "http://schemas.microsoft.com/office/word/2010/wordprocessingShape"},
    {"xmlns:w14", "http://schemas.microsoft.com/office/word/2010/wordml"},
    // Readers that do not know the two 2010 namespaces skip their elements
    // only when the part says they may.
    {"xmlns:mc", "http://schemas.openxmlformats.org/markup-compatibility/2006"},
};

// Judges a single UTF-16 unit: 0x09 passes, 0x0B does not. Surrogates pass too, so callers must
// test for them first.
bool allowedInXml(char16_t unit)
{
    if (unit < 0x20)
        return unit == 0x09 || unit == 0x0A || unit == 0x0D;
    return unit != 0xFFFE && unit != 0xFFFF;
}

// An empty list gives null, which the factory receives as no attributes. The list's strings live
// only as long as the caller's expression, so they are copied into the dictionary here.
pf::Ref<pf::Dictionary> dictionaryOf(VXDXEAttributeList attributes)
{
    if (attributes.size() == 0)
        return nullptr;
    auto dictionary = pf::MutableDictionary::create();
    for (const auto& [key, value] : attributes)
        dictionary->setObjectForKey(pf::str(VXDXEElements::xmlSafe(value)), key);
    return dictionary;
}

bool startsOrEndsWithSpace(const QString& text)
{
    // The empty test comes first because front() and back() need at least one character.
    return !text.isEmpty() && (text.front() == u' ' || text.back() == u' ');
}

} // namespace

QString VXDXEElements::xmlSafe(const QString& text)
{
    // The first pass only searches, so clean text is returned without building a second string.
    qsizetype bad = -1;
    for (qsizetype i = 0; i < text.size() && bad < 0; ++i) {
        const char16_t unit = text[i].unicode();
        // A high surrogate with its low one is a single valid character; skipping the low half
        // keeps it from being judged as a lone one. A high surrogate at the very end has no
        // partner and counts as bad.
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode()))
            ++i;
        else if (QChar::isSurrogate(unit) || !allowedInXml(unit))
            bad = i;
    }
    if (bad < 0)
        return text;
    QString safe;
    safe.reserve(text.size());
    qsizetype dropped = 0;
    // This pass starts again from the beginning with the same tests as the search, and the two
    // must stay in step. For the units 0061 0001 0062 the search stops at index 1, and this loop
    // yields "ab" with one dropped.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            safe.append(text[i]);
            safe.append(text[++i]);
        } else if (QChar::isSurrogate(unit) || !allowedInXml(unit)) {
            ++dropped;
        } else {
            safe.append(text[i]);
        }
    }
    VXLog_imp(2, "DOCX export: dropped %ld characters that XML cannot hold", static_cast<long>(dropped));
    return safe;
}

pf::Ref<VXXMLWriterElement> VXDXEElements::element(const QString& name, VXDXEAttributeList attributes,
                                                   VXDXEElementList children)
{
    // No children means null content rather than an empty array.
    pf::Ref<pf::Array> content = children.empty() ? nullptr : pf::Array::withVector(std::move(children));
    return VXXMLWriterElement::elementWithNameAttributesContent(name, dictionaryOf(attributes).get(), content.get());
}

pf::Ref<VXXMLWriterElement> VXDXEElements::element(const QString& name, VXDXEAttributeList attributes,
                                                   const pf::Object* content)
{
    return VXXMLWriterElement::elementWithNameAttributesContent(name, dictionaryOf(attributes).get(), content);
}

// Lets a caller collect optional children and skip the container when none came up; the result may
// therefore be null and must be tested before use.
pf::Ref<VXXMLWriterElement> VXDXEElements::elementIfAny(const QString& name, VXDXEElementList children)
{
    if (children.empty())
        return nullptr;
    return element(name, {}, std::move(children));
}

pf::Ref<VXXMLWriterElement> VXDXEElements::value(const QString& name, const QString& value)
{
    return element(name, {{QStringLiteral("w:val"), value}});
}

pf::Ref<VXXMLWriterElement> VXDXEElements::root(const QString& name, VXDXEAttributeList attributes,
                                                VXDXEElementList children)
{
    auto dictionary = pf::MutableDictionary::create();
    for (const auto& [key, value] : attributes)
        dictionary->setObjectForKey(pf::str(xmlSafe(value)), key);
    // Added after the caller's attributes, so that the table's value wins for a key given twice.
    for (const auto& [key, uri] : kNamespaces)
        dictionary->setObjectForKey(pf::str(uri), key);
    dictionary->setObjectForKey(pf::str("w14 wps"), QStringLiteral("mc:Ignorable"));
    pf::Ref<pf::Array> content = children.empty() ? nullptr : pf::Array::withVector(std::move(children));
    return VXXMLWriterElement::elementWithNameAttributesContent(name, dictionary.get(), content.get());
}

pf::Ref<VXXMLWriterElement> VXDXEElements::fieldChar(char16_t type)
{
    // Still null only for an unknown code, and that case throws, so fromLatin1 below always gets a
    // real string.
    const char* kind = nullptr;
    switch (type) {
    case kFieldBegin: kind = "begin"; break;
    case kFieldSeparate: kind = "separate"; break;
    case kFieldEnd: kind = "end"; break;
    default:
        throw std::logic_error(qPrintable(QStringLiteral("unknown field char type character (%1)").arg(int(type), 0, 16)));
    }
    return element(QStringLiteral("w:fldChar"), {{QStringLiteral("w:fldCharType"), QString::fromLatin1(kind)}});
}

pf::Ref<VXXMLWriterElement> VXDXEElements::breakElement(char16_t type)
{
    const char* kind = nullptr;
    switch (type) {
    case kPageBreak: kind = "page"; break;
    // textWrapping is the ordinary line break, which continues the text on the next line.
    case kLineBreak: kind = "textWrapping"; break;
    case kColumnBreak: kind = "column"; break;
    default:
        throw std::logic_error(
            qPrintable(QStringLiteral("unknown break element type character (%1)").arg(int(type), 0, 16)));
    }
    return element(QStringLiteral("w:br"), {{QStringLiteral("w:type"), QString::fromLatin1(kind)}});
}

pf::Ref<VXXMLWriterElement> VXDXEElements::instruction(const QString& instruction)
{
    // Space is preserved whatever the text, since field instructions are commonly padded with
    // spaces, as in " PAGE ".
    return element(QStringLiteral("w:instrText"), {{QStringLiteral("xml:space"), QStringLiteral("preserve")}},
                   pf::str(xmlSafe(instruction)).get());
}

// A complete field is this run, the instruction run, the separator run, the runs of the shown
// result and the end run, in that order.
pf::Ref<VXXMLWriterElement> VXDXEElements::runForFieldStart()
{
    return element(QStringLiteral("w:r"), {}, {fieldChar(kFieldBegin)});
}

pf::Ref<VXXMLWriterElement> VXDXEElements::runForFieldSeparator()
{
    return element(QStringLiteral("w:r"), {}, {fieldChar(kFieldSeparate)});
}

pf::Ref<VXXMLWriterElement> VXDXEElements::runForFieldEnd()
{
    return element(QStringLiteral("w:r"), {}, {fieldChar(kFieldEnd)});
}

pf::Ref<VXXMLWriterElement> VXDXEElements::runForFieldInstruction(const QString& text)
{
    return element(QStringLiteral("w:r"), {}, {instruction(text)});
}

pf::Ref<VXXMLWriterElement> VXDXEElements::text(const QString& text)
{
    return VXDXEElements::text(text, VXDXETextState{});
}

pf::Ref<VXXMLWriterElement> VXDXEElements::text(const QString& raw, const VXDXETextState& state)
{
    const QString name = state.trackChangesNesting == 2 ? QStringLiteral("w:delText") : QStringLiteral("w:t");
    // Cleaned before the space test, because dropping a character can bring a space to the edge:
    // U+0001 followed by " a" becomes " a" and needs xml:space.
    const QString safe = xmlSafe(raw);
    // Text that is empty, or becomes so by cleaning, still gives an element, so the caller never
    // gets null from here.
    if (safe.isEmpty())
        return VXXMLWriterElement::elementWithName(name);
    if (startsOrEndsWithSpace(safe))
        return element(name, {{QStringLiteral("xml:space"), QStringLiteral("preserve")}}, pf::str(safe).get());
    return element(name, {}, pf::str(safe).get());
}

QByteArray VXDXEElements::partData(const VXXMLWriterElement* root)
{
    // The root is dereferenced without a test and must not be null.
    return root->xmlBuffer(true)->detacheData();
}
