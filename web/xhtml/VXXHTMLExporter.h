#pragma once
// A document's text as the XHTML elements of a book's pages: paragraphs
// ("p"), lists ("ol" of "li"), runs ("span", with the class and style the
// CSS exporter gives them), links ("a") and line breaks ("br"). It keeps no
// state: the CSS exporter collects the classes used, and the other
// companions of one export travel in the context.
//
// A link's address is written only when a reader may follow it (web and
// mail addresses, places in the book); any other stays its text alone.
// Headings, notes, cross-references and live page numbers need their
// companions (the heading map, the note writer, the link resolver); without
// one they stand as "#", and bookmarks and index marks are left out.

#include "web/css/VXCSSExporter.h"

#include "foundation/xml/VXXMLWriterElement.h"

#include "pf/Array.h"
#include "pf/AttributedString.h"

#include <utility>
#include <vector>

class VXAutotitle;
class VXAutotitleMap;
class VXEPUBNoteExporter;
class VXOffsetMappedArray;
class VXOperationProgressNotifier;
class VXPXGraphicObjectExporter;
class VXPXGraphicObjectExporterImageInfo;
class VXPXXrefResolver;
class VXTextVariableProvider;

// A ready element that stands in place of its character (note references
// carry theirs so).
inline const QString VXXHTMLInlineElementKey = QStringLiteral("inline-xml-writer-element");

// The headings written, in order: the anchor each got and the heading.
using VXXHTMLAutotitleLookupItems = std::vector<std::pair<QString, pf::Ref<VXAutotitle>>>;

struct VXXHTMLExportContext {
    VXCSSExporter* cssExporter = nullptr;   // required
    VXTextVariableProvider* variableProvider = nullptr;
    // Without one, pictures and text boxes are left out.
    VXPXGraphicObjectExporter* graphicObjectExporter = nullptr;
    VXAutotitleMap* autotitleMap = nullptr;
    VXXHTMLAutotitleLookupItems* autotitleLookupItems = nullptr;
    VXEPUBNoteExporter* noteExporter = nullptr;
    VXPXXrefResolver* xrefResolver = nullptr;
    // The floating pictures and text boxes of the text, by the offset of the
    // paragraph each is anchored to (an array of floating elements each);
    // they are written before that paragraph. Only the main text has one.
    const VXOffsetMappedArray* floatingElementsMap = nullptr;
    // The width of the text the content stands in, in points.
    double referenceFrameWidth = 0;

    // The same with only the style sheet, the variables and the pictures.
    VXXHTMLExportContext plain() const
    {
        VXXHTMLExportContext inner;
        inner.cssExporter = cssExporter;
        inner.variableProvider = variableProvider;
        inner.graphicObjectExporter = graphicObjectExporter;
        inner.referenceFrameWidth = referenceFrameWidth;
        return inner;
    }
};

class VXXHTMLExporter {
public:
    // The list level a paragraph's attributes give it, 0 outside lists. A
    // document keeps the level as its enumeration; a number is taken too.
    static int64_t listLevelOfParagraph(const pf::Dictionary* attributes);
    // Every paragraph and list of the range; the notifier hears how far
    // into the range the walk has come, before each block.
    static pf::Ref<pf::MutableArray> elementsForSectionRange(pf::Range range, const pf::AttributedString* text,
                                                             const VXXHTMLExportContext& context,
                                                             VXOperationProgressNotifier* progress = nullptr);
    // One "ol" of the list at the offset at that level, with the lists of
    // deeper levels inside it; `consumed` says how much text it took.
    static pf::Ref<pf::MutableArray> elementsForListAtOffset(uint64_t offset, const pf::AttributedString* text, int64_t level,
                                                             uint64_t* consumed, const VXXHTMLExportContext& context);
    // The paragraph (its range holds its terminator) as an element of that
    // name, after the pictures and text boxes beside it. In a section of
    // several columns its content stands in the width of one column.
    // A list's items take the elements of one of its paragraphs, and the
    // last item the elements of a list nested in it.
    static void addItemElements(pf::MutableArray* items, const pf::MutableArray* elements);
    static void addIntoLastItem(pf::MutableArray* items, const pf::Array* elements);
    static pf::Ref<pf::MutableArray> elementsForParagraphRange(pf::Range range, const pf::AttributedString* text,
                                                               const QString& elementName, const VXXHTMLExportContext& context);
    // The inline content of a range; with trimEnd its last character (the
    // paragraph's terminator) is not written.
    static pf::Ref<pf::MutableArray> elementsForCharacterRange(pf::Range range, const pf::AttributedString* text,
                                                               const pf::Dictionary* paragraphAttributes,
                                                               const VXXHTMLExportContext& context, bool trimEnd);
    // Text and "br" elements for plain text: characters XML cannot hold are
    // dropped, variables filled in, direction breaks written as marks.
    static pf::Ref<pf::MutableArray> elementsForPlainString(const QString& string, pf::Range range, bool rightToLeft,
                                                            VXTextVariableProvider* variableProvider);
    // The same for a range of an attributed text, copying only that range.
    static pf::Ref<pf::MutableArray> elementsForPlainRun(const pf::AttributedString* text, pf::Range range, bool rightToLeft,
                                                         VXTextVariableProvider* variableProvider);
    // A picture, or a text box with its text.
    static pf::Ref<pf::MutableArray> elementsForGraphicObjectInfo(const VXPXGraphicObjectExporterImageInfo* info,
                                                                  const VXXHTMLExportContext& context);
    // One "table" of the table's row groups.
    static pf::Ref<VXXMLWriterElement> elementForTableRows(const std::vector<pf::Ref<pf::Object>>& rowGroups,
                                                           const VXXHTMLExportContext& context);
    // A link into the book with the text it shows.
    static pf::Ref<VXXMLWriterElement> elementForHREF(const QString& href, const pf::AttributedString* display,
                                                      const pf::Dictionary* paragraphAttributes,
                                                      const VXXHTMLExportContext& context);
    // A heading line of the contents or a note section: a "p" of the text
    // in the named paragraph style.
    static pf::Ref<VXXMLWriterElement> paragraphElementForHeadingText(const QString& text, const QString& paragraphStyleName,
                                                                      const VXXHTMLExportContext& context);
    // Neighbours of the same name and attributes become one element.
    static void coalesceElements(pf::MutableArray* elements);
};
