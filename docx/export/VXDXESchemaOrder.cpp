/*
 * Puts the children of a property element into schema order by ranking their names. Each sequence
 * below is one string of names, turned once into a table from name to place; the parent's name
 * picks the table, and a stable sort then moves the children by rank. To support a new child, its
 * name goes into the sequence at its schema place; to support a new parent, it needs both a
 * sequence and an entry in ranksForParent.
 */
#include "docx/export/VXDXESchemaOrder.h"

#include <QHash>
#include <QStringList>

#include <algorithm>

namespace {

// Sequences of the transitional schema. Elements of the 2010 extensions
// follow the base ones, as their readers expect.
const char* const kRunPropertiesSequence =
    "w:ins w:del w:rStyle w:rFonts w:b w:bCs w:i w:iCs w:caps w:smallCaps w:strike w:dstrike w:outline w:shadow "
    "w:emboss w:imprint w:noProof w:snapToGrid w:vanish w:webHidden w:color w:spacing w:w w:kern w:position w:sz "
    "w:szCs w:highlight w:u w:effect w:bdr w:shd w:fitText w:vertAlign w:rtl w:cs w:em w:lang w:eastAsianLayout "
    "w:specVanish w:oMath w14:ligatures w14:numForm w14:numSpacing w14:cntxtAlts w:rPrChange";
// The pieces of a sequence are joined with nothing between them, so every piece but the last must
// end in a space; without it two names would fuse into one and neither would be found.
const char* const kParagraphPropertiesSequence =
    "w:pStyle w:keepNext w:keepLines w:pageBreakBefore w:framePr w:widowControl w:numPr w:suppressLineNumbers "
    "w:pBdr w:shd w:tabs w:suppressAutoHyphens w:kinsoku w:wordWrap w:overflowPunct w:topLinePunct w:autoSpaceDE "
    "w:autoSpaceDN w:bidi w:adjustRightInd w:snapToGrid w:spacing w:ind w:contextualSpacing w:mirrorIndents "
    "w:suppressOverlap w:jc w:textDirection w:textAlignment w:textboxTightWrap w:outlineLvl w:divId w:cnfStyle "
    "w:rPr w:sectPr w:pPrChange";
// Header and footer references may be mixed in a section, so ranksOf gives both rank 0 although
// the footer stands second here.
const char* const kSectionPropertiesSequence =
    "w:headerReference w:footerReference w:footnotePr w:endnotePr w:type w:pgSz w:pgMar w:paperSrc w:pgBorders "
    "w:lnNumType w:pgNumType w:cols w:formProt w:vAlign w:noEndnote w:titlePg w:textDirection w:bidi w:rtlGutter "
    "w:docGrid w:printerSettings w:sectPrChange";
const char* const kTablePropertiesSequence =
    "w:tblStyle w:tblpPr w:tblOverlap w:bidiVisual w:tblStyleRowBandSize w:tblStyleColBandSize w:tblW w:jc "
    "w:tblCellSpacing w:tblInd w:tblBorders w:shd w:tblLayout w:tblCellMar w:tblLook w:tblCaption w:tblDescription";
const char* const kCellPropertiesSequence =
    "w:cnfStyle w:tcW w:gridSpan w:hMerge w:vMerge w:tcBorders w:shd w:noWrap w:tcMar w:textDirection w:tcFitText "
    "w:vAlign w:hideMark";
// A style collected as w:name, w:qFormat, w:link, w:rPr, w:next, w:pPr comes out as w:name,
// w:next, w:link, w:qFormat, w:pPr, w:rPr, by the ranks 0, 3, 4, 10, 16 and 17.
const char* const kStyleSequence =
    "w:name w:aliases w:basedOn w:next w:link w:autoRedefine w:hidden w:uiPriority w:semiHidden w:unhideWhenUsed "
    "w:qFormat w:locked w:personal w:personalCompose w:personalReply w:rsid w:pPr w:rPr w:tblPr w:trPr w:tcPr "
    "w:tblStylePr";
const char* const kListLevelSequence =
    "w:start w:numFmt w:lvlRestart w:pStyle w:isLgl w:suff w:lvlText w:lvlPicBulletId w:legacy w:lvlJc w:pPr w:rPr";
// w:footnotePr and w:endnotePr stand here and in the section sequence at different places, which
// is why ranks are kept for each parent and not in one common table.
const char* const kSettingsSequence =
    "w:writeProtection w:view w:zoom w:removePersonalInformation w:removeDateAndTime w:doNotDisplayPageBoundaries "
    "w:displayBackgroundShape w:printPostScriptOverText w:printFractionalCharacterWidth w:printFormsData "
    "w:embedTrueTypeFonts w:embedSystemFonts w:saveSubsetFonts w:saveFormsData w:mirrorMargins "
    "w:alignBordersAndEdges w:bordersDoNotSurroundHeader w:bordersDoNotSurroundFooter w:gutterAtTop "
    "w:hideSpellingErrors w:hideGrammaticalErrors w:activeWritingStyle w:proofState w:formsDesign "
    "w:attachedTemplate w:linkStyles w:stylePaneFormatFilter w:stylePaneSortMethod w:documentType w:mailMerge "
    "w:revisionView w:trackRevisions w:doNotTrackMoves w:doNotTrackFormatting w:documentProtection "
    "w:autoFormatOverride w:styleLockTheme w:styleLockQFSet w:defaultTabStop w:autoHyphenation "
    "w:consecutiveHyphenLimit w:hyphenationZone w:doNotHyphenateCaps w:showEnvelope w:summaryLength "
    "w:clickAndTypeStyle w:defaultTableStyle w:evenAndOddHeaders w:bookFoldRevPrinting w:bookFoldPrinting "
    "w:bookFoldPrintingSheets w:drawingGridHorizontalSpacing w:drawingGridVerticalSpacing "
    "w:displayHorizontalDrawingGridEvery w:displayVerticalDrawingGridEvery w:doNotUseMarginsForDrawingGridOrigin "
    "w:drawingGridHorizontalOrigin w:drawingGridVerticalOrigin w:doNotShadeFormData w:noPunctuationKerning "
    "w:characterSpacingControl w:printTwoOnOne w:strictFirstAndLastChars w:noLineBreaksAfter "
    "w:noLineBreaksBefore w:savePreviewPicture w:doNotValidateAgainstSchema w:saveInvalidXml "
    "w:ignoreMixedContent w:alwaysShowPlaceholderText w:doNotDemarcateInvalidXml w:saveXmlDataOnly "
    "w:useXSLTWhenSaving w:saveThroughXslt w:showXMLTags w:alwaysMergeEmptyNamespace w:updateFields "
    "w:hdrShapeDefaults w:footnotePr w:endnotePr w:compat w:docVars w:rsids";

using Ranks = QHash<QString, int>;

// A name's rank is its index in the sequence. Only the order of ranks counts, so the gap left at 1
// by the shared reference rank does no harm. A sequence that names the footer reference must name
// the header reference too, since its rank is read from there.
Ranks ranksOf(const char* sequence)
{
    Ranks ranks;
    const QStringList names = QString::fromLatin1(sequence).split(u' ', Qt::SkipEmptyParts);
    for (int i = 0; i < names.size(); ++i)
        ranks.insert(names[i], i);
    // The two references share one place.
    if (ranks.contains(QStringLiteral("w:footerReference")))
        ranks[QStringLiteral("w:footerReference")] = ranks[QStringLiteral("w:headerReference")];
    return ranks;
}

const Ranks* ranksForParent(const QString& parent)
{
    // The tables are built on the first call and never changed after, so the pointer handed out
    // stays valid for the rest of the program.
    static const QHash<QString, Ranks> tables = {
        {QStringLiteral("w:rPr"), ranksOf(kRunPropertiesSequence)},
        {QStringLiteral("w:pPr"), ranksOf(kParagraphPropertiesSequence)},
        {QStringLiteral("w:sectPr"), ranksOf(kSectionPropertiesSequence)},
        {QStringLiteral("w:tblPr"), ranksOf(kTablePropertiesSequence)},
        {QStringLiteral("w:tcPr"), ranksOf(kCellPropertiesSequence)},
        {QStringLiteral("w:style"), ranksOf(kStyleSequence)},
        {QStringLiteral("w:lvl"), ranksOf(kListLevelSequence)},
        {QStringLiteral("w:settings"), ranksOf(kSettingsSequence)},
    };
    auto found = tables.find(parent);
    return found == tables.end() ? nullptr : &found.value();
}

} // namespace

VXDXEElementList VXDXESchemaOrder::sorted(const QString& parent, VXDXEElementList children)
{
    const Ranks* ranks = ranksForParent(parent);
    if (!ranks)
        return children;
    // A name missing from the table, or a child that is not an element, gets the table's size as
    // its rank, one more than the last known rank. The cell table has 13 names ranked 0 to 12, so
    // an unknown child gets 13 and goes to the end.
    const auto rank = [&](const pf::Ref<pf::Object>& child) {
        auto* element = dynamic_cast<const VXXMLWriterElement*>(child.get());
        return element ? ranks->value(element->name(), int(ranks->size())) : int(ranks->size());
    };
    // The sort must be stable: repeated header and footer references, and unknown children,
    // compare as equal and would otherwise lose the order they were added in. For a cell, w:shd,
    // w:vAlign, w:tcW becomes w:tcW, w:shd, w:vAlign.
    std::stable_sort(children.begin(), children.end(),
                     [&](const pf::Ref<pf::Object>& a, const pf::Ref<pf::Object>& b) { return rank(a) < rank(b); });
    return children;
}

pf::Ref<VXXMLWriterElement> VXDXESchemaOrder::sortedElementIfAny(const QString& parent, VXDXEElementList children)
{
    // The null result lets a caller leave the property element out altogether instead of writing
    // an empty one.
    if (children.empty())
        return nullptr;
    return VXDXEElements::element(parent, {}, sorted(parent, std::move(children)));
}
