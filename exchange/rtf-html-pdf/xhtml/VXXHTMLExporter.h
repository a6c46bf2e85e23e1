#pragma once
// A document's text as the XHTML elements of a book's pages: paragraphs
// ("p"), lists ("ol" of "li"), runs ("span", with the class and style the
// CSS exporter gives them), links ("a") and line breaks ("br"). It keeps no
// state: the CSS exporter collects the classes used, and the other
// companions of one export travel in the context.
//
// A link's address is written only when a reader may follow it (web and
// mail addresses, places in the book); any other stays its text alone.
// What has no writer of its own yet (autotitles, notes, tables,
// cross-references, live page numbers) stands as "#".

#include "exchange/rtf-html-pdf/css/VXCSSExporter.h"

#include "foundation/xml/VXXMLWriterElement.h"

#include "pf/Array.h"
#include "pf/AttributedString.h"

class VXPXGraphicObjectExporter;
class VXPXGraphicObjectExporterImageInfo;
class VXTextVariableProvider;

struct VXXHTMLExportContext {
    VXCSSExporter* cssExporter = nullptr;   // required
    VXTextVariableProvider* variableProvider = nullptr;
    // Without one, pictures and text boxes are left out.
    VXPXGraphicObjectExporter* graphicObjectExporter = nullptr;
};

class VXXHTMLExporter {
public:
    // Every paragraph and list of the range.
    static pf::Ref<pf::MutableArray> elementsForSectionRange(pf::Range range, const pf::AttributedString* text,
                                                             const VXXHTMLExportContext& context);
    // One "ol" of the list at the offset at that level, with the lists of
    // deeper levels inside it; `consumed` says how much text it took.
    static pf::Ref<pf::MutableArray> elementsForListAtOffset(uint64_t offset, const pf::AttributedString* text, int64_t level,
                                                             uint64_t* consumed, const VXXHTMLExportContext& context);
    // The paragraph (its range holds its terminator) as an element of that name.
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
    // A picture, or a text box with its text.
    static pf::Ref<pf::MutableArray> elementsForGraphicObjectInfo(const VXPXGraphicObjectExporterImageInfo* info,
                                                                  const VXXHTMLExportContext& context);
    // Neighbours of the same name and attributes become one element.
    static void coalesceElements(pf::MutableArray* elements);
};
