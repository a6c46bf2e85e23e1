#pragma once
// What a book's pages say about their look in CSS: for each paragraph and
// run the XHTML writer asks for the "class" naming its style (collected
// for the style sheet) and an inline "style" for what the text itself
// overrides; at the end the style sheet holds one rule for every class that
// was handed out. One exporter serves one export.

#include "web/css/VXCSSDeclarations.h"
#include "web/css/VXCSSExporterTarsinStyleInfoMapper.h"

#include "attributes/values/VXPXCSSExportOptions.h"

#include "foundation/xml/VXXMLWriterElement.h"

#include "pf/Dictionary.h"

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

class VXListStyle;
class VXParagraphStyle;
class VXResolvedTableCellAttributes;
class VXStoryPoint;
class VXStyleSet;

// An element's attributes, in the order they are written.
using VXCSSTagAttributes = std::vector<std::pair<QString, QString>>;
// The same as the dictionary an element is written with.
pf::Ref<pf::Dictionary> VXCSSTagAttributesDictionary(const VXCSSTagAttributes& tag);

class VXCSSExporter {
public:
    VXCSSExporter(const VXPXCSSExportOptions* options, const VXStyleSet* styleSet);

    // A paragraph's "class", "style" and "dir"; a page break as terminator
    // (U+000C) breaks the page after it.
    VXCSSTagAttributes tagAttributesForParagraphAttributes(const pf::Dictionary* attributes, char16_t terminator);
    // A run's "class" (its character style, unless it is the one its
    // paragraph's style brings) and "style".
    VXCSSTagAttributes tagAttributesForCharacterAttributes(const pf::Dictionary* run, const pf::Dictionary* paragraph);
    // A "span" of the run holding the contents; superscript and subscript
    // as an inner span.
    pf::Ref<VXXMLWriterElement> spanElement(const pf::Dictionary* run, const pf::Dictionary* paragraph, const pf::Object* contents);
    // A list's "class" (its list style and level), "style" (a symbol type
    // its level overrides) and "dir".
    VXCSSTagAttributes tagAttributesForListAttributes(const pf::Dictionary* list, bool isRTL);
    // The class of a table cell's look: equal looks share one, "ta_0" first.
    QString tableCellClassName(const VXCSSDeclarations& cell);
    // A cell's "class": its fill, borders (one "border" when all four agree),
    // vertical alignment and padding.
    VXCSSTagAttributes tagAttributesForTableCell(const VXResolvedTableCellAttributes* cell, bool isRTL);
    static VXCSSDeclarations declarationsForTableCell(const VXResolvedTableCellAttributes* cell, bool isRTL);

    // A story point as a box in the text: its name, white on blue, between
    // grey bars. The box is made of spans shown as a block, since it stands
    // inside a paragraph, which may hold no "div".
    pf::Ref<VXXMLWriterElement> elementForStoryPoint(const VXStoryPoint* point) const;

    // ---- the generated headings and lists of contents and note sections ----
    // "dir" when the book reads right to left.
    VXCSSTagAttributes defaultParagraphTagAttributes() const;
    // The same with the class of the contents' lists.
    VXCSSTagAttributes defaultListTagAttributesForTOC() const;
    // The attributes of text in the style set's first paragraph style.
    pf::Ref<pf::Dictionary> defaultTarsinTextAttributes() const;
    // The same in the paragraph style of that name (the first when none has it).
    pf::Ref<pf::Dictionary> tarsinTextAttributesWithParagraphStyleName(const QString& name) const;

    const VXPXCSSExportOptions* options() const { return options_.get(); }

    // The style sheet, UTF-8: the rules of every class handed out so far.
    QByteArray exportedData() const;

    // ---- the mappings ----
    static void mapParagraphAttribute(const QString& key, const pf::Object* value, bool isRTL, VXCSSDeclarations* into);
    static void mapCharacterAttribute(const QString& key, const pf::Object* value, const pf::Dictionary* context,
                                      const VXPXCSSExportOptions* options, VXCSSDeclarations* into);
    static VXCSSDeclarations mapCharacterAttributes(const pf::Dictionary* attributes, const VXPXCSSExportOptions* options);
    static VXCSSDeclarations declarationsForParagraphStyle(const VXParagraphStyle* style, const VXPXCSSExportOptions* options);
    // The numbering a list's own override of its level sets, if any.
    static VXCSSDeclarations mapListAttributes(const pf::Dictionary* list);
    // The notation of the list's level (the override's, else the list
    // style's), or -1 when neither gives one.
    static int32_t listNotation(const pf::Dictionary* list);
    // Whether a notation is a bullet or other symbol, counting nothing.
    static bool isSymbolNotation(int32_t notation);
    // The numbering of a list style's level.
    static VXCSSDeclarations declarationsForListStyleLevel(const VXListStyle* style, int32_t level);

private:
    pf::Ref<VXPXCSSExportOptions> options_;
    const VXStyleSet* styleSet_;
    VXCSSExporterTarsinStyleInfoMapper paragraphStyles_;
    VXCSSExporterTarsinStyleInfoMapper characterStyles_;
    VXCSSExporterTarsinStyleInfoMapper listStyles_;
    std::vector<VXCSSDeclarations> cellLooks_;
};
