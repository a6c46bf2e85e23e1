#pragma once
// The small WordprocessingML elements every part of an exported DOCX is
// made of: a part's root with its namespace declarations, one-value
// elements, field characters and instructions, breaks and text. All text
// and attribute values pass through `xmlSafe`, which drops what XML 1.0
// cannot hold (most controls, lone surrogates, U+FFFE and U+FFFF) and logs
// that it did: such a character written escaped would still make the part
// unreadable.

#include "foundation/xml/VXXMLWriterElement.h"

#include "pf/Array.h"
#include "pf/Object.h"

#include <QString>

#include <initializer_list>
#include <utility>
#include <vector>

struct VXDXETextState;

using VXDXEElementList = std::vector<pf::Ref<pf::Object>>;
using VXDXEAttributeList = std::initializer_list<std::pair<QString, QString>>;

class VXDXEElements {
public:
    // The three field characters and the three breaks, as the text model
    // writes them.
    static constexpr char16_t kFieldBegin = 0xF40D;
    static constexpr char16_t kFieldSeparate = 0xF40C;
    static constexpr char16_t kFieldEnd = 0xF40B;
    static constexpr char16_t kPageBreak = 0x000C;
    static constexpr char16_t kLineBreak = 0x2028;
    static constexpr char16_t kColumnBreak = 0xF503;

    static QString xmlSafe(const QString& text);

    static pf::Ref<VXXMLWriterElement> element(const QString& name, VXDXEAttributeList attributes = {},
                                               VXDXEElementList children = {});
    static pf::Ref<VXXMLWriterElement> element(const QString& name, VXDXEAttributeList attributes,
                                               const pf::Object* content);
    // Nothing when there are no children, else the element holding them.
    static pf::Ref<VXXMLWriterElement> elementIfAny(const QString& name, VXDXEElementList children);
    // `name` with the one attribute w:val.
    static pf::Ref<VXXMLWriterElement> value(const QString& name, const QString& value);
    // A part's root: the attributes given with the seven namespace
    // declarations of our parts added (a declaration given gets the
    // namespace's own value).
    static pf::Ref<VXXMLWriterElement> root(const QString& name, VXDXEAttributeList attributes,
                                            VXDXEElementList children);

    // Only the three codes above; anything else is a programming error
    // and throws std::logic_error.
    static pf::Ref<VXXMLWriterElement> fieldChar(char16_t type);
    static pf::Ref<VXXMLWriterElement> breakElement(char16_t type);
    static pf::Ref<VXXMLWriterElement> instruction(const QString& instruction);
    static pf::Ref<VXXMLWriterElement> runForFieldStart();
    static pf::Ref<VXXMLWriterElement> runForFieldSeparator();
    static pf::Ref<VXXMLWriterElement> runForFieldEnd();
    static pf::Ref<VXXMLWriterElement> runForFieldInstruction(const QString& instruction);
    // w:t, or w:delText inside a deletion; xml:space="preserve" when the
    // text starts or ends with a space.
    static pf::Ref<VXXMLWriterElement> text(const QString& text);
    static pf::Ref<VXXMLWriterElement> text(const QString& text, const VXDXETextState& state);

    // The serialised part with its XML declaration.
    static QByteArray partData(const VXXMLWriterElement* root);
};
