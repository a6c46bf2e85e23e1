// A section's w:sectPr: paper, margins, page numbering, how it starts, its
// headers and footers (each text one part, shared by every section showing
// an equal text), columns, direction and line numbering.

#include "docx/export/VXDXETextContext.h"

#include "docx/conversions/VXDXValueConversions.h"
#include "docx/export/VXDXESchemaOrder.h"
#include "docx/export/VXDXETextContentGenerator.h"

#include "document/setup/VXTarsinDocumentSetup.h"
#include "attributes/styles/page/VXPageMarginsAndOrientation.h"
#include "attributes/styles/page/VXSpreadPartAttributes.h"
#include "attributes/styles/section/VXLineNumberingAttributes.h"
#include "attributes/values/VXDeepEquality.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/values/VXFloat.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "paragraph/attributes/VXAttributeValues.h"
#include "paragraph/attributes/VXEffectivePageAttributes.h"
#include "paragraph/attributes/VXEffectiveSectionAttributes.h"

#include "pf/String.h"

#include <algorithm>
#include <utility>

namespace {

// Builds one section's w:sectPr from the effective section and page attributes that both come from
// the same dictionary. The header and footer texts are chosen before the margins are written,
// because the margins depend on whether there are any. They are registered as parts only where a
// page range begins, and registering a new text writes its part at once. The children are gathered
// in the order the code finds handy and sorted into schema order at the end. The context keeps the
// parts already written, the current page height and two flags that gather over all sections.
const QString kHooterTypePrefix = QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.");

// A header or footer the page part shows, else an empty text: every
// section of a page range names all three kinds, so that none is taken
// over from the section before.
pf::Ref<pf::AttributedString> shownText(const VXSpreadPartAttributes* part, bool header, bool* any)
{
    // A missing part counts as showing nothing, so the callers need not test for null.
    const bool shown = part && VXAttributeBoolValue(header ? part->values().hasHeader.get() : part->values().hasFooter.get());
    pf::AttributedString* text = part ? (header ? part->values().headerText.get() : part->values().footerText.get()) : nullptr;
    // A header that is switched on but has no text counts as not shown. The flag is only ever set,
    // never cleared, so one variable gathers the answer over all three kinds; the caller must
    // start it at false.
    if (shown && text) {
        *any = true;
        return pf::Ref<pf::AttributedString>(text);
    }
    // A new string is made on each call, but the parts are compared by content, so the sections
    // without a header still share one part.
    return pf::AttributedString::create(QString(QChar(0x0003)));
}

// The points by which the body must move to clear the header or footer. Unlike shownText this does
// not ask for a text: a header that is switched on with a height of 20 and no text still takes 20.
double roomOf(const VXSpreadPartAttributes* part, bool header)
{
    if (!part || !VXAttributeBoolValue(header ? part->values().hasHeader.get() : part->values().hasFooter.get()))
        return 0;
    const VXFloat* height = header ? part->values().headerHeight.get() : part->values().footerHeight.get();
    // A negative height counts as 0, so the body never moves into the margin.
    return height ? std::max(0.0, height->number()) : 0;
}

// The two numberings do not run side by side: 1 becomes 0, 2 becomes 3 and 3 becomes 4, while any
// other value, 0 included, becomes 2.
QString sectionType(int32_t startOn)
{
    switch (startOn) {
    case 1: return stringWithDXSectionTypeValue(0);
    case 2: return stringWithDXSectionTypeValue(3);
    case 3: return stringWithDXSectionTypeValue(4);
    default: return stringWithDXSectionTypeValue(2);
    }
}

// An unknown mode lets the count run on from the section before.
QString lineNumberRestart(int32_t mode)
{
    switch (mode) {
    case 0: return QStringLiteral("newPage");
    case 1: return QStringLiteral("newSection");
    default: return QStringLiteral("continuous");
    }
}

} // namespace

// Has effects beyond its result: it sets the page height, may switch on the document-wide flags
// and may write header and footer parts. A fieldInstruction that is passed is assigned for every
// section, and left empty for any but the bibliography's, so no earlier value survives.
pf::Ref<VXXMLWriterElement> VXDXETextContext::sectionProperties(const pf::Dictionary* attributes, bool firstOfPageRange,
                                                                bool firstSection, bool lastSection, QString* fieldInstruction)
{
    // The bibliography's section stands in a field that tells the
    // bibliography tools where it is.
    if (fieldInstruction)
        *fieldInstruction = attributes && pf::stringValue(attributes->objectForKey(kSectionTagKey)) == QLatin1String("bibliography")
                                ? QStringLiteral("ADDIN BB")
                                : QString();
    pf::Ref<VXEffectiveSectionAttributes> section = VXEffectiveSectionAttributes::effectiveSectionAttributesWithDictionary(attributes);
    pf::Ref<VXEffectivePageAttributes> page = VXEffectivePageAttributes::effectivePageAttributesWithDictionary(attributes);
    VXDXEElementList children;

    // Without a document setup the paper is US Letter, 8.5 by 11 inches in points.
    pf::Size paper = documentSetup_ ? documentSetup_->paperSize() : pf::Size{612, 792};
    VXPageMarginsAndOrientation* margins = page->marginsAndOrientation();
    const bool landscape = margins && margins->landscapeOrientation();
    // The margins work out the page's paper themselves. Without them landscape is false, so the
    // other branch can only turn a wide paper upright: 792 by 612 becomes 612 by 792.
    if (margins)
        paper = margins->pagePaperSizeForDocumentPaper(paper);
    else if (landscape != (paper.width > paper.height))
        std::swap(paper.width, paper.height);
    // Taken after the paper was turned, so it is the height of the page as the section uses it.
    currentPageHeight_ = paper.height;
    // w:orient does not turn the page by itself; width and height must already be exchanged. Twips
    // are twentieths of a point, so landscape Letter is 15840 by 12240.
    children.push_back(VXDXEElements::element(QStringLiteral("w:pgSz"), {{QStringLiteral("w:w"), twipsValueWithPointValue(paper.width)},
                                                                        {QStringLiteral("w:h"), twipsValueWithPointValue(paper.height)},
                                                                        {QStringLiteral("w:orient"), landscape ? QStringLiteral("landscape") : QStringLiteral("portrait")}}));

    // A kind the page does not set apart falls back to the odd pages' part. This matters for even
    // pages: the switch for them holds for the whole DOCX document, so another section may turn it
    // on, and this one must then still show its usual header there.
    const VXSpreadPartAttributes* kinds[] = {page->differentFirstPage() ? page->firstAttributes() : page->oddAttributes(),
                                             page->differentOddAndEven() ? page->evenAttributes() : page->oddAttributes(),
                                             page->oddAttributes()};
    // Runs parallel to kinds: the same index names the same kind, so change both together.
    const char* kindNames[] = {"first", "even", "default"};
    bool anyHeader = false, anyFooter = false;
    pf::Ref<pf::AttributedString> headers[3], footers[3];
    // Must come before the margins, which need to know whether any of the three kinds shows a
    // header or footer.
    for (int i = 0; i < 3; ++i) {
        headers[i] = shownText(kinds[i], true, &anyHeader);
        footers[i] = shownText(kinds[i], false, &anyFooter);
    }
    if (margins) {
        // Our header stands in the top margin and the body below its room;
        // in DOCX the body starts at w:top, which must take that room too.
        const VXSpreadPartAttributes* odd = page->oddAttributes();
        // w:pgMar has one top and one bottom for all pages of the section, so the odd pages' room
        // serves for every kind. With a top margin of 72 and a header of 20, w:top is 92 points
        // (1840 twips) and w:header 72. With no header w:top is 72 and w:header 36, which leaves
        // the empty header paragraph room above the body; Word pushes the body down when a header
        // reaches into it.
        const double top = margins->topMargin(), bottom = margins->bottomMargin();
        children.push_back(VXDXEElements::element(
            QStringLiteral("w:pgMar"), {{QStringLiteral("w:top"), twipsValueWithPointValue(top + roomOf(odd, true))},
                                        {QStringLiteral("w:right"), twipsValueWithPointValue(margins->outerMargin())},
                                        {QStringLiteral("w:bottom"), twipsValueWithPointValue(bottom + roomOf(odd, false))},
                                        {QStringLiteral("w:left"), twipsValueWithPointValue(margins->innerMargin())},
                                        {QStringLiteral("w:header"), twipsValueWithPointValue(anyHeader ? top : top / 2)},
                                        {QStringLiteral("w:footer"), twipsValueWithPointValue(anyFooter ? bottom : bottom / 2)},
                                        {QStringLiteral("w:gutter"), QStringLiteral("0")}}));
    }
    // Only the first section of a page range restarts the count; a later one with the same
    // attributes would otherwise start it again in the middle of the range.
    if (page->pageNumberingRestartOn() && firstOfPageRange)
        children.push_back(VXDXEElements::element(QStringLiteral("w:pgNumType"),
                                                  {{QStringLiteral("w:fmt"), docxNumberingFormatValueOfPageNumber(page->pageNumberType())},
                                                   {QStringLiteral("w:start"), QString::number(page->pageNumberingRestartOrigin())}}));
    else
        children.push_back(VXDXEElements::element(QStringLiteral("w:pgNumType"),
                                                  {{QStringLiteral("w:fmt"), docxNumberingFormatValueOfPageNumber(page->pageNumberType())}}));
    // The start of a page range overrides the section's own choice of where to start. The
    // document's first section has nothing before it and gets no type.
    if (!firstSection)
        children.push_back(VXDXEElements::value(QStringLiteral("w:type"),
                                                firstOfPageRange ? stringWithDXSectionTypeValue(0) : sectionType(section->sectionStartOn())));
    // Later sections of the range name no headers or footers, and so take over those given here.
    if (firstOfPageRange) {
        // Both flags stay on once any page range has set them, as they describe the document and
        // not this section.
        hasOddEvenSections_ = hasOddEvenSections_ || page->differentOddAndEven();
        hasFacingPages_ = hasFacingPages_ || (margins && margins->facingPages());
        if (page->differentFirstPage())
            children.push_back(VXDXEElements::element(QStringLiteral("w:titlePg")));
        // Equal texts give the same identifier, so a page range with one header for all its pages
        // refers three times to a single part.
        for (int i = 0; i < 3; ++i) {
            const QString kind = QString::fromLatin1(kindNames[i]);
            children.push_back(VXDXEElements::element(QStringLiteral("w:headerReference"),
                                                      {{QStringLiteral("w:type"), kind}, {QStringLiteral("r:id"), registerHeaderText(headers[i].get())}}));
            children.push_back(VXDXEElements::element(QStringLiteral("w:footerReference"),
                                                      {{QStringLiteral("w:type"), kind}, {QStringLiteral("r:id"), registerFooterText(footers[i].get())}}));
        }
    }
    if (footnoteGenerator_)
        children.push_back(footnoteGenerator_->propertiesElement());
    // Footnote properties go into every section, those of endnotes only into the last.
    if (endnoteGenerator_ && lastSection)
        children.push_back(endnoteGenerator_->propertiesElement());
    // A column count of 0 is written as one column.
    const uint64_t columns = std::max<uint64_t>(section->columnCount(), 1);
    if (columns > 1)
        children.push_back(VXDXEElements::element(QStringLiteral("w:cols"), {{QStringLiteral("w:num"), QString::number(columns)},
                                                                            {QStringLiteral("w:space"), twipsValueWithPointValue(section->gutterWidth())},
                                                                            {QStringLiteral("w:sep"), section->gutterLineType() != 0 ? QStringLiteral("1") : QStringLiteral("0")}}));
    else
        children.push_back(VXDXEElements::element(QStringLiteral("w:cols"), {{QStringLiteral("w:num"), QStringLiteral("1")}}));
    // Makes the columns run from right to left, which means nothing for a single one.
    if (columns > 1 && section->columnOrder() == 1)
        children.push_back(VXDXEElements::element(QStringLiteral("w:bidi")));
    // Without these attributes the lines are not numbered. Word counts w:start from zero, so a
    // first number of 1 is written as 0 and 10 as 9; anything below 1 also gives 0. A missing
    // increment, or one below 1, becomes 1.
    if (VXLineNumberingAttributes* numbering = section->lineNumberingAttributes())
        children.push_back(VXDXEElements::element(
            QStringLiteral("w:lnNumType"),
            {{QStringLiteral("w:countBy"), QString::number(numbering->increment() ? std::max<int64_t>(1, numbering->increment()->intValue()) : 1)},
             {QStringLiteral("w:start"), QString::number(std::max<int64_t>(0, section->lineNumberingStartAt() - 1))},
             {QStringLiteral("w:distance"), twipsValueWithPointValue(VXAttributeFloatValue(numbering->numberingDistanceFromLine()))},
             {QStringLiteral("w:restart"), lineNumberRestart(VXAttributeEnumValue(numbering->restartMode()))}}));
    // The schema fixes the order of the children, and the header references, for one, must stand
    // before the paper size that was added first.
    return VXDXEElements::element(QStringLiteral("w:sectPr"), {},
                                  VXDXESchemaOrder::sorted(QStringLiteral("w:sectPr"), std::move(children)));
}

QString VXDXETextContext::registerHeaderText(const pf::AttributedString* text)
{
    return registerHooterText(text, QStringLiteral("w:hdr"), headers_, QStringLiteral("header"), QStringLiteral("header"),
                              kHooterTypePrefix + QStringLiteral("header+xml"));
}

// Footers have their own list and numbering: a footer with the same text as a header still becomes
// a part of its own, as its root element and content type differ.
QString VXDXETextContext::registerFooterText(const pf::AttributedString* text)
{
    return registerHooterText(text, QStringLiteral("w:ftr"), footers_, QStringLiteral("footer"), QStringLiteral("footer"),
                              kHooterTypePrefix + QStringLiteral("footer+xml"));
}

QString VXDXETextContext::registerHooterText(const pf::AttributedString* text, const QString& rootName,
                                             std::vector<Hooter>& existing, const QString& baseName,
                                             const QString& relationshipType, const QString& contentType)
{
    for (const Hooter& hooter : existing)
        if (VXObjectsOrNilsDeeplyEqual(hooter.text.get(), text, true))
            return hooter.identifier;
    // Read before the new entry is added, so the first header is header1.xml and the third
    // header3.xml.
    const QString fileName = QStringLiteral("%1%2.xml").arg(baseName).arg(existing.size() + 1);
    const QString identifier = relationshipGenerator().addRelationship(relationshipType, fileName);
    // The entry holds a reference to the text, which keeps it alive for comparison with later
    // sections. The cast serves only to hold that reference.
    existing.push_back({identifier, pf::Ref<pf::AttributedString>(const_cast<pf::AttributedString*>(text))});
    // The part's own relationship was added above, under the outer name; its content is generated
    // under the new one. The outer name is put back rather than cleared, so that a text written
    // inside another part returns to that part.
    const QString outer = overridePartName_;
    overridePartName_ = fileName;
    VXDXEElementList content = VXDXETextContentGenerator::elementsForNestedText(text, *this);
    // A header or footer must hold at least one block, so an empty text gets an empty paragraph.
    if (content.empty())
        content.push_back(VXDXEElements::element(QStringLiteral("w:p")));
    pf::Ref<VXXMLWriterElement> root = VXDXEElements::root(rootName, {}, std::move(content));
    overridePartName_ = outer;
    writePart(fileName, root.get(), contentType);
    return identifier;
}
