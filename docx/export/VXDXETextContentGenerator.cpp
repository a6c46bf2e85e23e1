/*
 * Writes attributed text as DOCX blocks and runs. elementsForDocument takes the main text and
 * elementsForNestedText a text of its own, such as a cell's; both expand tracked changes first,
 * and offsets further down refer to the expanded string. elementsForSectionRange cuts a section
 * into tables and paragraphs, and elementsForCharacterRange cuts a paragraph into runs, revisions,
 * notes and inline objects, coming back to itself for what revisions, links, titles and citations
 * hold. The shared context gives out the identifiers of numberings, comments and bookmarks, while
 * the state, handed down in altered copies, tells what surrounds the text.
 */
#include "docx/export/VXDXETextContentGenerator.h"

#include "docx/export/VXDXEPartStream.h"

#include "docx/export/VXDXETextContext.h"
#include "docx/export/VXDXEDrawingWriter.h"
#include "docx/export/VXDXETableWriter.h"

#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/VXTextModelStyleAdditions.h"
#include "structures/changes/VXCharacterInsertionDeletion.h"
#include "structures/changes/VXHiddenChangePacking.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "structures/autotitles/VXAutotitle.h"
#include "structures/notes/VXNote.h"
#include "structures/objects/VXBookmark.h"
#include "structures/objects/VXExportedLink.h"
#include "structures/objects/VXHyperlink.h"
#include "structures/citations/VXExternalCitation.h"
#include "structures/indexes/VXIndexMark.h"
#include "structures/objects/VXFloatingElement.h"
#include "structures/story/VXStoryPoint.h"
#include "structures/objects/VXGraphicObject.h"
#include "structures/objects/VXInlineImage.h"
#include "structures/objects/VXInlineDate.h"
#include "structures/tables/VXTableFormula.h"
#include "document/flow/VXTextVariableProvider.h"
#include "document/maps/VXAutotitleMap.h"
#include "document/maps/VXReferenceFormatRendering.h"
#include "document/maps/VXXRefKimboaInfo.h"
#include "paragraph/shaping/VXInlineGlypherMaker.h"
#include "structures/objects/VXReference.h"
#include "structures/objects/VXReferenceFormat.h"

#include <QDateTime>
#include "structures/objects/VXAnnotation.h"
#include "structures/shared/VXOperationProgressNotifier.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "text/ranges/VXParagraphRanges.h"
#include "text/ranges/VXQuantizing.h"
#include "paragraph/attributes/VXAttributeValues.h"

#include "foundation/containers/VXOffsetMappedArray.h"
#include "foundation/records/VXGeometryFunctions.h"

#include "pf/Number.h"
#include "pf/Set.h"
#include "pf/String.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

// Marks of structure that stand in the model's string as characters. None of the four shows as
// text, since elementsForPlainString drops controls below 0x20 and what it has no case for between
// 0xF300 and 0xF8FF.
constexpr char16_t kEndOfText = 0x0003;
constexpr char16_t kParagraphBreak = 0x000D;
constexpr char16_t kPageStyleBreak = 0xF501;
constexpr char16_t kTableRowGroup = 0xF401;

// Cuts a looked-up range to the span from start to end. A missing, empty or outlying range becomes
// the one character at start, so while start is before end the answer is not empty; the loops
// below advance by it and rely on that to finish. With start 10 and end 20, a range from 5 to 15
// gives 10 to 15, and one from 30 to 35 gives 10 to 11.
pf::Range clampedRange(pf::Range range, uint64_t start, uint64_t end)
{
    if (range.location == pf::NotFound || range.length == 0)
        return pf::makeRange(start, std::min<uint64_t>(start + 1, end) - start);
    const uint64_t from = std::max(range.location, start);
    const uint64_t to = std::min(maxRange(range), end);
    return to > from ? pf::makeRange(from, to - from) : pf::makeRange(start, std::min<uint64_t>(start + 1, end) - start);
}

// The numbers consecutive list paragraphs show, counted as layout counts
// them: each level from 0 over the list paragraphs since the last plain
// one, a paragraph showing that count plus its own start (1 unless set).
// A DOCX numbering counts on from its start by one, so a paragraph whose
// number is not the next one of its numbering starts a new numbering.
struct ListNumbering {
    // Empty when no list paragraph has come since the last reset, which makes the next one open a
    // numbering.
    QString identifier;
    // Compared by address and not read through, so it is held without ownership. An equal style in
    // another object counts as a different one.
    pf::Object* listStyle = nullptr;
    // Indexed by level, from 1 to 9 as the caller clamps it; place 0 stays unused.
    std::array<int64_t, 10> counters{};
    std::array<std::optional<int64_t>, 10> shown{};   // last number of each level in this numbering

    // Called for a plain paragraph between list paragraphs. The next list paragraph counts from
    // the beginning and opens a numbering of its own, even when it has the same style as the last.
    void reset()
    {
        identifier.clear();
        listStyle = nullptr;
        counters.fill(0);
        shown.fill(std::nullopt);
    }

    // The numbering of the paragraph at the level with these attributes.
    QString identifierFor(const pf::Dictionary* attributes, int64_t level, VXDXETextContext& context)
    {
        // counters holds how many paragraphs this level has had before this one: with the default
        // start of 1, the third shows 2 + 1 = 3. The array of start keys begins at 0 for level 1,
        // hence level - 1.
        const int64_t number = counters[size_t(level)]
            + VXAttributeIntegerValue(attributes->objectForKey(allListStartAtKeys()[size_t(level - 1)]), 1);
        counters[size_t(level)] += 1;
        pf::Object* style = attributes->objectForKey(kListStyleKey);
        // A level that has shown nothing in this numbering is expected to begin at 1. A deeper
        // level starting at 1 therefore joins the numbering in use, while one starting at 5 opens
        // a new one.
        const int64_t expected = shown[size_t(level)] ? *shown[size_t(level)] + 1 : 1;
        if (identifier.isEmpty() || style != listStyle || number != expected) {
            auto list = pf::MutableDictionary::create();
            for (const QString& key : allListAttributeKeys(false))
                if (pf::Object* value = attributes->objectForKey(key))
                    list->setObjectForKey(pf::Ref<pf::Object>(value), key);
            // Starts copied from the paragraph must go, because the new numbering begins at the
            // number worked out above. A fourth paragraph with a start of 1 that changes the list
            // style gets 3 + 1 = 4 as the start of its level, and the other levels carry none.
            for (const QString& key : allListStartAtKeys())
                list->removeObjectForKey(key);
            list->setObjectForKey(pf::numLongLong(number), allListStartAtKeys()[size_t(level - 1)]);
            identifier = context.numberingIDForListAttributes(list.get());
            listStyle = style;
            // The new numbering has shown nothing yet. counters is kept, as it counts paragraphs
            // whatever numbering they belong to.
            shown.fill(std::nullopt);
        }
        shown[size_t(level)] = number;
        // A paragraph sets all deeper levels back: after 1, 1.1, 1.2 and 2, the next deeper one is
        // 2.1. shown is cleared along with the count, so that this restart is expected and does
        // not open a new numbering; readers restart deeper levels in the same way.
        for (size_t deeper = size_t(level) + 1; deeper < counters.size(); ++deeper) {
            counters[deeper] = 0;
            shown[deeper] = std::nullopt;
        }
        return identifier;
    }
};

// w:ilvl counts levels from 0 and the model from 1, so level 1 is written as 0.
pf::Ref<VXXMLWriterElement> listPropertiesElement(int64_t level, const QString& identifier)
{
    return VXDXEElements::element(QStringLiteral("w:numPr"), {},
                                  {VXDXEElements::value(QStringLiteral("w:ilvl"), QString::number(level - 1)),
                                   VXDXEElements::value(QStringLiteral("w:numId"), identifier)});
}

// Run-level elements and one paragraph.
pf::Ref<VXXMLWriterElement> paragraphElement(const VXDXETextContentGenerator::Input& input, pf::Range range,
                                             VXXMLWriterElement* listProperties, VXXMLWriterElement* sectionProperties,
                                             bool trimEnd, VXDXEElementList prefix, VXDXEElementList suffix,
                                             const VXDXETextState& state, VXDXETextContext& context)
{
    const pf::AttributedString* text = input.text;
    // The range must not be empty, as its last character is read as well. The first character
    // speaks for the paragraph's attributes, the last for the properties of its break.
    pf::Dictionary* first = text->attributesAtIndex(range.location, nullptr);
    pf::Ref<pf::Dictionary> paragraphAttributes = dictionaryByExtractingParagraphAttributes(first);
    pf::Ref<VXXMLWriterElement> breakProperties =
        context.paragraphBreakProperties(text->attributesAtIndex(maxRange(range) - 1, nullptr));
    // A paragraph that opens with a heading (after a break) is one.
    int64_t outlineLevel = -1;
    // Page and column breaks at the front are stepped over, and the first other character decides.
    // A title that stands further into the paragraph leaves the level at -1, as does any title
    // outside the main text, where the loop does not run.
    for (uint64_t at = range.location; at < maxRange(range) && state.inMainDocumentFlow; ++at) {
        const char16_t c = input.characters[qsizetype(at)].unicode();
        if (c == VXDXEElements::kPageBreak || c == VXDXEElements::kColumnBreak)
            continue;
        if (auto* autotitle = pf::as<VXAutotitle>(text->attributeAtIndex(kInlineAutotitleKey, at, nullptr)))
            outlineLevel = context.outlineLevelOfStream(autotitle->streamIdentification());
        break;
    }
    VXDXEElementList children;
    if (auto pPr = context.paragraphProperties(paragraphAttributes.get(), listProperties, sectionProperties, breakProperties.get(),
                                               outlineLevel))
        children.push_back(pPr);
    // w:pPr has to be the first child of w:p. After it the prefix must precede the runs and the
    // suffix follow them, since a field opened in one paragraph's prefix may close in the suffix
    // of a later one.
    children.insert(children.end(), prefix.begin(), prefix.end());
    // The runs depend on the paragraph around them: elementsForPlainString, for one, chooses a
    // direction mark by its direction.
    const VXDXETextState inner = state.withParagraph(VXAttributeEnumValue(first->objectForKey(xml_direction)),
                                                     pf::as<VXParagraphStyle>(first->objectForKey(xml_paragraph_style)));
    VXDXEElementList runs = VXDXETextContentGenerator::elementsForCharacterRange(input, range, trimEnd, inner, context);
    children.insert(children.end(), runs.begin(), runs.end());
    children.insert(children.end(), suffix.begin(), suffix.end());
    return VXDXEElements::element(QStringLiteral("w:p"), {}, std::move(children));
}

// A table of contents the program made goes out as a contents field whose
// result is its entries as they stand: readers then know it as their own
// and can update it. The field opens after its first paragraph's anchors
// and any field of the section around it, and closes before the page break
// that ends the table.
void appendTableOfContentsField(const VXDXETextState& state, pf::Range paragraph, VXDXEElementList& prefix,
                                VXDXEElementList& suffix)
{
    // Null in nested text and where expanded changes have moved the offsets; the entries then go
    // out as ordinary paragraphs without a field.
    if (!state.tablesOfContents)
        return;
    for (const VXTableOfContentsPlace& place : *state.tablesOfContents) {
        if (paragraph.location == place.range.location)
            prefix.insert(prefix.end(),
                          {VXDXEElements::runForFieldStart(),
                           VXDXEElements::runForFieldInstruction(
                               QStringLiteral(" TOC \\o \"1-%1\" \\h \\z \\u ").arg(place.deepestLevel)),
                           VXDXEElements::runForFieldSeparator()});
        // Put at the front because the suffix may already hold the end of the section's field and
        // a page break. The contents field was opened last and has to close first.
        if (maxRange(paragraph) == maxRange(place.range))
            suffix.insert(suffix.begin(), VXDXEElements::runForFieldEnd());
    }
}

// The comment ranges that end and start between two sets of annotations:
// an ending one closes its range and places its reference.
void appendAnnotationTransition(VXDXEElementList& elements, const pf::Set* from, const pf::Set* to, VXDXETextContext& context)
{
    // A null set counts as empty. Going from A and B to B and C closes A, places its reference and
    // opens C, while B runs on untouched. Ends are written before starts.
    if (from)
        for (const pf::Ref<pf::Object>& object : *from)
            if (auto* annotation = pf::as<VXAnnotation>(object.get()); annotation && !(to && to->containsObject(annotation))) {
                // This identifier alone ties start, end and reference together, so all three must
                // get it from the context for the same annotation.
                const QString identifier = context.commentIDForAnnotation(annotation);
                elements.push_back(VXDXEElements::element(QStringLiteral("w:commentRangeEnd"), {{QStringLiteral("w:id"), identifier}}));
                elements.push_back(VXDXEElements::element(
                    QStringLiteral("w:r"), {},
                    {VXDXEElements::element(QStringLiteral("w:commentReference"), {{QStringLiteral("w:id"), identifier}})}));
            }
    if (to)
        for (const pf::Ref<pf::Object>& object : *to)
            if (auto* annotation = pf::as<VXAnnotation>(object.get()); annotation && !(from && from->containsObject(annotation)))
                elements.push_back(VXDXEElements::element(QStringLiteral("w:commentRangeStart"),
                                                          {{QStringLiteral("w:id"), context.commentIDForAnnotation(annotation)}}));
}

// Null attributes, a missing key and a value that is no set all answer null, which the callers
// take as no comments.
pf::Set* annotationsOf(const pf::Dictionary* attributes)
{
    return attributes ? pf::as<pf::Set>(attributes->objectForKey(kAnnotationsKey)) : nullptr;
}

// The runs of a text of its own (a link's, an autotitle's shown text),
// its closing end-of-text character left out.
VXDXEElementList runsOfShownText(const pf::AttributedString* shown, const QString& objectKey, const VXDXETextState& state,
                                 VXDXETextContext& context)
{
    if (!shown || shown->length() == 0)
        return {};
    // A shown text takes its surroundings' attributes, the object's own
    // key among them: without it, it is text, not the object again.
    pf::Ref<pf::MutableAttributedString> plain = shown->mutableCopy();
    // Done on a copy, so the model's text keeps its key. Left in, the key would lead
    // elementsForCharacterRange back to inlineObjectElements and from there to this function, over
    // and over.
    plain->removeAttributeRange(objectKey, pf::makeRange(0, plain->length()));
    const VXDXETextContentGenerator::Input input{plain.get(), plain->string()};
    // The text is not empty at this point, so it has a last character to look at.
    const bool trim = input.characters.back() == QChar(kEndOfText);
    return VXDXETextContentGenerator::elementsForCharacterRange(input, pf::makeRange(0, plain->length()), trim, state, context);
}

// An autotitle is numbered along the main text only: elsewhere (notes,
// comments, headers, footers, boxes, cells) it stands as a mention. One that
// a cross-reference targets stands inside its bookmark, which the
// reference's page field names.
void appendAutotitle(VXAutotitle* autotitle, const pf::Dictionary* attributes, uint64_t offset, const VXDXETextState& state,
                     VXDXETextContext& context, VXDXEElementList& elements)
{
    VXDXEElementList runs;
    if (state.inMainDocumentFlow) {
        // The title is asked for with an end-of-text character at its end, which runsOfShownText
        // then trims. The title's range and rendering details are not needed here, hence the two
        // null arguments.
        pf::Ref<pf::AttributedString> shown =
            context.autotitleMap()->stringForAutotitleSurroundingAttributesTextOffsetVariableProviderTitleRangeRenderingInfoTerminateWith(
                autotitle, attributes, offset, context.variableProvider(), nullptr, nullptr, kEndOfText);
        runs = runsOfShownText(shown.get(), kInlineAutotitleKey, state, context);
    } else {
        runs.push_back(VXDXEElements::element(QStringLiteral("w:r"), {}, {VXDXEElements::text(QStringLiteral("<mention>"), state)}));
    }
    if (autotitle->xRefTargetID().isEmpty()) {
        elements.insert(elements.end(), runs.begin(), runs.end());
        return;
    }
    // The first mark opens the bookmark and the last closes it; the runs go between them so that
    // the bookmark spans the whole title. A title that has no target identifier has returned above
    // without one.
    VXDXEElementList marks = context.bookmarkElements(autotitle->xRefTargetID());
    elements.push_back(marks.front());
    elements.insert(elements.end(), runs.begin(), runs.end());
    elements.push_back(marks.back());
}

// A cross-reference: each element of its format as the text it renders
// from what the last flow learnt; its page numbers as page reference
// fields to the target's bookmark, their result the page our layout gave.
void appendCrossReference(const VXReference* reference, const pf::Dictionary* attributes, const VXDXETextState& state,
                          VXDXETextContext& context, VXDXEElementList& elements)
{
    // Without a format nothing is written, yet the caller still steps over the text that the
    // reference covers.
    const VXReferenceFormat* format = reference->format();
    if (!format)
        return;
    // Without a resolver, or with a target it has no such information for, the infos stay null and
    // page numbers show as "?". One lookup is for the target, the other for the reference itself.
    VXXRefMap* resolver = context.referenceResolver();
    auto* targetInfo = pf::as<VXXRefKimboaInfo>(resolver ? VXKimboaInfoForTarget(resolver, reference->xRefTargetID()) : nullptr);
    auto* referenceInfo = pf::as<VXXRefKimboaInfo>(resolver ? VXKimboaInfoForTarget(resolver, reference->uniqueID()) : nullptr);
    const auto rendered = [&](const pf::Ref<pf::AttributedString>& shown) {
        VXDXEElementList runs = runsOfShownText(shown.get(), kInlineReferenceKey, state, context);
        elements.insert(elements.end(), runs.begin(), runs.end());
    };
    for (const pf::Ref<VXReferenceFormatElement>& element : format->elements()) {
        if (element->type() != VXReferenceFormatElement::PageNumber) {
            rendered(VXReferenceFormatElementRenderedString(element.get(), targetInfo, referenceInfo, context.autotitleConfiguration(),
                                                            context.variableProvider(), attributes));
            continue;
        }
        // Each # marks the place of a page number and the pieces around it are literal text. "p.
        // #" splits into "p. " and an empty piece, which gives one run of text and one field; a
        // lone # gives two empty pieces and one field.
        const QStringList pieces =
            VXReferenceFormatElementPageNumberFormatString(element.get(), targetInfo, referenceInfo).split(QLatin1Char('#'));
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            if (!pieces[i].isEmpty()) {
                // The literal piece becomes a free text element of its own, so that it is rendered
                // with the character attributes of the page number element it comes from.
                auto piece = VXReferenceFormatElement::initWithElementTypeContentsCharacterAttributes(
                    VXReferenceFormatElement::FreeText, pf::Dictionary::withStringKeys({{VXReferenceContentsDefault, pf::str(pieces[i])}}).get(),
                    element->characterAttributes());
                rendered(VXReferenceFormatElementRenderedString(piece.get(), nullptr, nullptr, nullptr, nullptr, attributes));
            }
            // A # stands between two pieces, so no field follows the last one.
            if (i + 1 == pieces.size())
                continue;
            // The page is the field's stored result, shown until a reader updates the field; "?"
            // stands in while it is not known.
            const QString page = targetInfo && !targetInfo->pageNumberString().isEmpty() ? targetInfo->pageNumberString() : QStringLiteral("?");
            pf::Ref<pf::Dictionary> characters = dictionaryByExtractingCharacterAttributes(attributes);
            elements.push_back(VXDXEElements::runForFieldStart());
            // The bookmark is named from the target identifier that appendAutotitle also passes to
            // the context. Both must use the same one, or the field would point at nothing.
            elements.push_back(VXDXEElements::runForFieldInstruction(QStringLiteral(" PAGEREF %1 \\h ").arg(context.bookmarkName(reference->xRefTargetID()))));
            elements.push_back(VXDXEElements::runForFieldSeparator());
            elements.push_back(VXDXETextContentGenerator::runElement(page, characters.get(), state, context));
            elements.push_back(VXDXEElements::runForFieldEnd());
        }
    }
}

// A citation: when it shows its formatted text, a field whose instruction
// carries the temporary citation (so that the bibliography tools find it
// again) around that text; else the temporary citation in braces.
void appendCitation(const VXExternalCitation* citation, const pf::Dictionary* attributes, const VXDXETextState& state,
                    VXDXETextContext& context, VXDXEElementList& elements)
{
    // A citation may lack its temporary text; an empty string then takes its place and the tests
    // below treat both alike.
    const pf::AttributedString* temporary = citation->tempCitation();
    QString temporaryText = temporary ? temporary->string() : QString();
    // Without the end marks a text part may close with.
    while (!temporaryText.isEmpty() && (temporaryText.back() == QChar(kEndOfText) || temporaryText.back() == QChar(0xF41B)))
        temporaryText.chop(1);
    if (citation->renderAsFinal()) {
        elements.push_back(VXDXEElements::runForFieldStart());
        // The end marks had to be taken off first: U+0003, for one, may not stand in an XML 1.0
        // document.
        elements.push_back(VXDXEElements::runForFieldInstruction(QStringLiteral("ADDIN BEC{%1}").arg(temporaryText)));
        elements.push_back(VXDXEElements::runForFieldSeparator());
        VXDXEElementList shown = runsOfShownText(citation->renderedString().get(), kInlineExternalCitationKey, state, context);
        elements.insert(elements.end(), shown.begin(), shown.end());
        elements.push_back(VXDXEElements::runForFieldEnd());
        return;
    }
    pf::Ref<pf::Dictionary> surrounding = dictionaryByExtractingCharacterAttributes(attributes);
    // Also true when the temporary citation held nothing but end marks. Both braces then take the
    // attributes of the text around them, and the result is "{}".
    const bool empty = !temporary || temporaryText.isEmpty();
    pf::Ref<pf::Dictionary> first =
        empty ? surrounding : dictionaryByExtractingCharacterAttributes(temporary->attributesAtIndex(0, nullptr));
    // The index comes from the shortened text, so the closing brace looks like the last visible
    // character and not like an end mark. The opening brace takes after the first character in the
    // same way.
    pf::Ref<pf::Dictionary> last = empty ? surrounding
                                         : dictionaryByExtractingCharacterAttributes(
                                               temporary->attributesAtIndex(uint64_t(temporaryText.size()) - 1, nullptr));
    auto braced = pf::MutableAttributedString::create();
    braced->appendAttributedString(pf::AttributedString::create(QStringLiteral("{"), first).get());
    if (!empty)
        braced->appendAttributedString(temporary->attributedSubstringFromRange(pf::makeRange(0, uint64_t(temporaryText.size()))).get());
    braced->appendAttributedString(pf::AttributedString::create(QStringLiteral("}"), last).get());
    // The call below trims one character, and this mark is there to be the one. For a citation
    // "ab" the string is "{ab}" and the mark, 5 characters of which 4 are written; without it the
    // closing brace would be lost.
    braced->appendAttributedString(pf::AttributedString::create(QString(QChar(kEndOfText)), last).get());
    const VXDXETextContentGenerator::Input input{braced.get(), braced->string()};
    VXDXEElementList runs = VXDXETextContentGenerator::elementsForCharacterRange(input, pf::makeRange(0, braced->length()), true,
                                                                                 state, context);
    elements.insert(elements.end(), runs.begin(), runs.end());
}

// The inline object at the offset, when one starts there: its elements and
// the offset after it.
bool inlineObjectElements(const VXDXETextContentGenerator::Input& input, uint64_t offset, const pf::Dictionary* attributes,
                          const VXDXETextState& state, VXDXETextContext& context, VXDXEElementList& elements, uint64_t* next)
{
    const pf::AttributedString* text = input.text;
    // Answers the end of the object's range if that range holds the offset, else the next offset.
    // A range from 4 to 9 gives 9 at offset 6, and 10 at offset 9, which lies outside it.
    const auto after = [&](pf::Range range) {
        return range.location != pf::NotFound && offset >= range.location && offset < maxRange(range) ? maxRange(range) : offset + 1;
    };
    const auto plain = [&](const QString& shown) {
        if (!shown.isEmpty())
            elements.push_back(VXDXETextContentGenerator::runElement(shown, dictionaryByExtractingCharacterAttributes(attributes).get(),
                                                                     state, context));
    };
    // The kinds are tested in a fixed order and the first key found decides, so a character that
    // carries a link and another object's key goes out as a link. runsOfShownText removes the
    // link's key alone, so other objects in the display text are still written as such.
    if (auto* link = pf::as<VXHyperlink>(attributes->objectForKey(kHyperlinkKey))) {
        // The look of a link is put on a copy, which leaves the model's display text as it was.
        // Without a hyperlink color in the options the text keeps its own.
        pf::Ref<pf::MutableAttributedString> shown = link->displayText() ? link->displayText()->mutableCopy() : nullptr;
        if (shown && link->displayAsLink() && shown->length() > 0) {
            const pf::Range all = pf::makeRange(0, shown->length());
            shown->addAttributeValueRange(kCharacterLineTypeKey, pf::Ref<pf::Object>(VXLineType::lineTypeWithValue(1)), all);
            if (context.options().hyperlinkColor)
                shown->addAttributeValueRange(kCharacterColorKey, context.options().hyperlinkColor, all);
        }
        VXDXEElementList runs = runsOfShownText(shown.get(), kHyperlinkKey, state, context);
        // Only addresses a reader may follow without harm become links (a
        // place in the document, a bookmark); the rest stay plain text.
        const VXExportedLink target = VXExportedLinkForAddress(link->urlString());
        // An outside address is reached through a relationship, a place in the document by its
        // bookmark's name. A link without runs falls to the last branch, so no relationship is
        // asked for on its behalf.
        if (target.kind == VXExportedLink::Web && !runs.empty())
            elements.push_back(VXDXEElements::element(QStringLiteral("w:hyperlink"),
                                                      {{QStringLiteral("r:id"), context.hyperlinkRelationship(target.address)}},
                                                      std::move(runs)));
        else if (target.kind == VXExportedLink::Fragment && !runs.empty())
            elements.push_back(VXDXEElements::element(QStringLiteral("w:hyperlink"),
                                                      {{QStringLiteral("w:anchor"), context.bookmarkName(target.address)}},
                                                      std::move(runs)));
        else
            elements.insert(elements.end(), runs.begin(), runs.end());
        *next = after(getHyperlinkRangeAtOffset(text, offset));
        return true;
    }
    if (auto* autotitle = pf::as<VXAutotitle>(attributes->objectForKey(kInlineAutotitleKey))) {
        appendAutotitle(autotitle, attributes, offset, state, context, elements);
        *next = after(getAutotitleRangeAtOffset(text, offset));
        return true;
    }
    if (auto* reference = pf::as<VXReference>(attributes->objectForKey(kInlineReferenceKey))) {
        appendCrossReference(reference, attributes, state, context, elements);
        *next = after(getReferenceRangeAtOffset(text, offset));
        return true;
    }
    if (auto* date = pf::as<VXInlineDate>(attributes->objectForKey(kInlineDateKey))) {
        // Type 1 takes the provider's creation date and type 2 its opening date; type 0, and both
        // others when there is no provider, take the moment of the export. Any other type writes
        // nothing but still uses up its character.
        QDateTime when = QDateTime::currentDateTime();
        if (VXTextVariableProvider* provider = context.variableProvider()) {
            if (date->dateType() == 1)
                when = provider->creationDate();
            else if (date->dateType() == 2)
                when = provider->openingDate();
        }
        if (date->dateType() >= 0 && date->dateType() <= 2)
            plain(date->getStringForDate(when));
        *next = offset + 1;
        return true;
    }
    if (auto* bookmark = pf::as<VXBookmark>(attributes->objectForKey(kInlineBookmarkKey))) {
        // With no runs between its marks, the bookmark names a point in the text and not a stretch
        // of it.
        VXDXEElementList marks = context.bookmarkElements(bookmark->xRefTargetID());
        elements.insert(elements.end(), marks.begin(), marks.end());
        *next = offset + 1;
        return true;
    }
    if (auto* citation = pf::as<VXExternalCitation>(attributes->objectForKey(kInlineExternalCitationKey))) {
        appendCitation(citation, attributes, state, context, elements);
        *next = after(getCitationRangeAtOffset(text, offset));
        return true;
    }
    if (auto* mark = pf::as<VXIndexMark>(attributes->objectForKey(kInlineIndexMarkKey))) {
        const auto& resolve = context.options().resolveIndexRecordPath;
        // Without a resolver, or when it finds no path, the entry still goes out and carries the
        // error text below as its path.
        QString path = resolve ? resolve(mark->recordID()) : QString();
        if (path.isEmpty())
            path = QStringLiteral("[### ERROR - NO PATH ###]");
        // A quotation mark inside the entry would end the field's argument.
        path.replace(QLatin1Char('"'), QStringLiteral("\\\""));
        // An index entry shows no result in the text, so its field has no separator: start,
        // instruction and end are all.
        elements.push_back(VXDXEElements::runForFieldStart());
        elements.push_back(VXDXEElements::runForFieldInstruction(QStringLiteral(" XE \"%1\" ").arg(path)));
        elements.push_back(VXDXEElements::runForFieldEnd());
        *next = offset + 1;
        return true;
    }
    if (auto* point = pf::as<VXStoryPoint>(attributes->objectForKey(kInlineStoryPointKey))) {
        // Without the option the point leaves no trace, though its text is still stepped over.
        // With it, a point named Intro shows as " |Intro| ".
        if (context.options().expandStoryPointsInline)
            elements.push_back(VXDXEElements::element(QStringLiteral("w:r"), {},
                                                      {VXDXEElements::text(QStringLiteral(" |%1| ").arg(point->name()))}));
        *next = after(getStoryPointRangeAtOffset(text, offset));
        return true;
    }
    if (auto* locator = pf::as<VXLiveLocator>(attributes->objectForKey(xml_live_locator))) {
        plain(locator->displayText());
        *next = after(getLiveLocatorRangeAtOffset(text, offset));
        return true;
    }
    if (auto* formula = pf::as<VXTableFormula>(attributes->objectForKey(xml_table_formula))) {
        plain(formula->renderedValue());
        *next = after(rangeOfTableFormulaAtOffset(text, offset));
        return true;
    }
    if (auto* object = pf::as<VXGraphicObject>(attributes->objectForKey(kInlineElementObjectKey))) {
        VXDXEElementList drawing = VXDXEDrawingWriter::elementsForGraphicObject(
            object, dictionaryByExtractingCharacterAttributes(attributes).get(), state, context);
        elements.insert(elements.end(), drawing.begin(), drawing.end());
        *next = offset + 1;
        return true;
    }
    if (auto* glyph = pf::as<pf::String>(attributes->objectForKey(kInlineStringGlyphKey))) {
        plain(glyph->value());
        *next = offset + 1;
        return true;
    }
    // None of the keys is set and next is left alone; the caller goes on to notes and plain text.
    return false;
}

// The runs of the floating elements anchored in the range, which open
// the range's paragraph.
void appendFloatingElementRuns(VXDXEElementList& runs, pf::Range range, VXDXETextContext& context)
{
    const VXOffsetMappedArray* map = context.floatingElementsMap();
    if (!map)
        return;
    // An offset may hold one element or an array of them; both cases are brought into one list so
    // that the loop below serves either, in the array's order.
    for (const pf::Ref<pf::Object>& object : map->objectsInOffsetRange(range)) {
        std::vector<pf::Ref<pf::Object>> elements;
        if (auto* array = pf::as<pf::Array>(object.get()))
            for (const pf::Ref<pf::Object>& element : *array)
                elements.push_back(element);
        else
            elements.push_back(object);
        for (const pf::Ref<pf::Object>& element : elements) {
            VXDXEElementList some = VXDXEDrawingWriter::elementsForFloatingElement(
                pf::as<VXFloatingElement>(element.get()), context.currentPageHeight(), context);
            runs.insert(runs.end(), some.begin(), some.end());
        }
    }
}

} // namespace

VXDXEElementList VXDXETextContentGenerator::elementsForDocument(const pf::AttributedString* original,
                                                                VXDXETextContext& context,
                                                                VXOperationProgressNotifier* progress,
                                                                VXDXEBlockSink* sink)
{
    // Stays empty when there is a sink, as the blocks go there instead. A null or empty text
    // writes nothing at all, not even section properties.
    VXDXEElementList elements;
    if (!original || original->length() == 0)
        return elements;
    pf::Ref<pf::AttributedString> text = stringByCrudlyExpandingAllInsertionsDeletion(original);
    const Input input{text.get(), text->string()};
    const uint64_t length = text->length();
    // sinceRangeStart counts the sections since the page style last changed; at 0 the context is
    // told that a new range begins.
    uint64_t offset = 0, sinceRangeStart = 0;
    pf::Ref<VXXMLWriterElement> lastProperties;
    VXDXETextState state;
    state.inMainDocumentFlow = true;
    // Tracked changes shown in full move the offsets the tables were found at.
    if (length == original->length())
        state.tablesOfContents = &context.options().tablesOfContents;
    while (offset < length) {
        const pf::Range section = clampedRange(rangeOfSectionAtOffset(text.get(), offset), offset, length);
        // Both figures are percentages of the whole text. A section of 300 characters that starts
        // at 200 in a text of 1000 begins its part at 20 and has a length of 30.
        if (progress)
            progress->startSubphaseAtLength(double(section.location) / double(length) * 100,
                                            double(section.length) / double(length) * 100);
        const bool last = maxRange(section) == length;
        QString fieldInstruction;
        pf::Ref<VXXMLWriterElement> properties = context.sectionProperties(
            text->attributesAtIndex(section.location, nullptr), sinceRangeStart == 0, offset == 0, last, &fieldInstruction);
        // A section's properties stand in its last paragraph, but the final section's are the last
        // child of the body. For that section null is passed here and the element is written after
        // the loop.
        VXDXEElementList some = elementsForSectionRange(input, section, last ? nullptr : properties.get(), state, context,
                                                        progress, fieldInstruction, sink);
        elements.insert(elements.end(), some.begin(), some.end());
        const char16_t end = input.characters[qsizetype(maxRange(section) - 1)].unicode();
        // Sections A, B and C with a page style break at the end of B count 0, 1 and 0.
        sinceRangeStart = end == kPageStyleBreak || end == kEndOfText ? 0 : sinceRangeStart + 1;
        offset = maxRange(section);
        lastProperties = properties;
    }
    // This has to follow all blocks, with a sink as well: the element belongs at the very end of
    // the body.
    if (lastProperties) {
        if (sink)
            sink->addElement(lastProperties.get());
        else
            elements.push_back(lastProperties);
    }
    return elements;
}

// The text is treated as one section without properties. The state starts afresh, so nothing of
// the paragraph or revision around the nested text carries over. No sink is passed on, because the
// blocks must come back to the caller, who puts them inside an element of its own.
VXDXEElementList VXDXETextContentGenerator::elementsForNestedText(const pf::AttributedString* original,
                                                                  VXDXETextContext& context)
{
    if (!original || original->length() == 0)
        return {};
    pf::Ref<pf::AttributedString> text = stringByCrudlyExpandingAllInsertionsDeletion(original);
    const Input input{text.get(), text->string()};
    return elementsForSectionRange(input, pf::makeRange(0, text->length()), nullptr, VXDXETextState{}, context, nullptr);
}

VXDXEElementList VXDXETextContentGenerator::elementsForSectionRange(const Input& input, pf::Range range,
                                                                    VXXMLWriterElement* sectionProperties,
                                                                    const VXDXETextState& state,
                                                                    VXDXETextContext& context,
                                                                    VXOperationProgressNotifier* progress,
                                                                    const QString& fieldInstruction,
                                                                    VXDXEBlockSink* sink)
{
    VXDXEElementList elements;
    // Each block goes to the sink once made, else into the answer.
    const auto put = [&](pf::Ref<VXXMLWriterElement> element) {
        if (sink)
            sink->addElement(element.get());
        else
            elements.push_back(std::move(element));
    };
    const pf::AttributedString* text = input.text;
    const uint64_t start = range.location, end = maxRange(range);
    // Lives as long as this call, so list counts do not run on from one section into the next. A
    // table between two list paragraphs does not reset it.
    ListNumbering numbering;
    uint64_t offset = start;
    while (offset < end) {
        if (progress)
            progress->updatePhaseProgress(double(offset - start) / double(end - start) * 100);
        const pf::Range paragraph = clampedRange(rangeOfParagraphAtOffset(text, offset), offset, end);
        // The paragraph is searched for a table, and found counts from offset. In a paragraph from
        // 100 to 150 with a table at 120, this round writes 100 to 120 as a paragraph; the next
        // starts at 120, finds the table at 0 and takes the table branch.
        const qsizetype found = QStringView(input.characters)
                                    .mid(qsizetype(offset), qsizetype(maxRange(paragraph) - offset))
                                    .indexOf(QChar(kTableRowGroup));
        const bool tableInParagraph = found >= 0;
        const qsizetype tableAt = qsizetype(offset) + found;
        VXDXEElementList prefix, suffix;
        // A field around the whole section opens in its first block and closes in its last, which
        // may be the same one. It must run before prefix and suffix get anything else, so that
        // this field starts ahead of the anchors and the contents field and ends after the latter.
        const auto openAndCloseField = [&](uint64_t chunkEnd) {
            if (fieldInstruction.isEmpty())
                return;
            if (offset == start)
                prefix.insert(prefix.end(), {VXDXEElements::runForFieldStart(), VXDXEElements::runForFieldInstruction(fieldInstruction),
                                             VXDXEElements::runForFieldSeparator()});
            if (chunkEnd == end)
                suffix.push_back(VXDXEElements::runForFieldEnd());
        };

        if (tableInParagraph && uint64_t(tableAt) == offset) {
            const pf::Range table = clampedRange(getTableRangeAtOffset(text, offset), offset, end);
            uint64_t chunkEnd = maxRange(table);
            // The break after a table is taken along with it, since on its own it would come out
            // as an empty paragraph below the table.
            if (chunkEnd < end && (input.characters[qsizetype(chunkEnd)] == QChar(kParagraphBreak)
                                   || input.characters[qsizetype(chunkEnd)] == QChar(kEndOfText)))
                ++chunkEnd;
            openAndCloseField(chunkEnd);
            if (state.inMainDocumentFlow)
                appendFloatingElementRuns(prefix, pf::makeRange(offset, chunkEnd - offset), context);
            // Runs cannot stand directly in a w:tbl, so anchors and the field's start get a
            // paragraph before the table, and the field's end gets one after it.
            if (!prefix.empty())
                put(VXDXEElements::element(QStringLiteral("w:p"), {}, std::move(prefix)));
            VXDXEElementList tables = VXDXETableWriter::elementsForTables(input, table, context, sink);
            // Empty when there is a sink, as the table has gone there already. Otherwise the table
            // lands in the list that put fills, so the order of the blocks holds.
            elements.insert(elements.end(), tables.begin(), tables.end());
            if (!suffix.empty())
                put(VXDXEElements::element(QStringLiteral("w:p"), {}, std::move(suffix)));
            // A table that ends the section still needs a paragraph to
            // carry the section's properties.
            if (chunkEnd == end && sectionProperties)
                put(VXDXEElements::element(
                    QStringLiteral("w:p"), {},
                    {VXDXEElements::element(QStringLiteral("w:pPr"), {}, {pf::Ref<pf::Object>(sectionProperties)})}));
            offset = chunkEnd;
            continue;
        }

        // A paragraph cut off ahead of a table ends with a character of its text, not with its
        // mark, so there nothing may be trimmed.
        const bool trimmed = !tableInParagraph;
        const uint64_t chunkEnd = tableInParagraph ? uint64_t(tableAt) : maxRange(paragraph);
        const pf::Range chunk = pf::makeRange(offset, chunkEnd - offset);
        openAndCloseField(chunkEnd);
        if (state.inMainDocumentFlow)
            appendFloatingElementRuns(prefix, chunk, context);
        // A page or column break ends its paragraph as the paragraph's last
        // run: readers then start the next paragraph after it, where a
        // break opening that paragraph would leave an empty one before it.
        const char16_t lastCharacter = trimmed ? input.characters[qsizetype(chunkEnd - 1)].unicode() : 0;
        // The break is the chunk's last character, which trimEnd keeps out of the runs, so it is
        // written once, here. It joins the suffix after the end of the section's field.
        if (lastCharacter == VXDXEElements::kColumnBreak || lastCharacter == VXDXEElements::kPageBreak)
            suffix.push_back(VXDXEElements::element(QStringLiteral("w:r"), {}, {VXDXEElements::breakElement(lastCharacter)}));
        if (trimmed)
            appendTableOfContentsField(state, chunk, prefix, suffix);
        pf::Dictionary* first = text->attributesAtIndex(offset, nullptr);
        // 0 means no list, and the limit of 9 keeps the level within the arrays of ListNumbering.
        const int64_t level = std::clamp<int64_t>(VXAttributeEnumValue(first->objectForKey(kListLevel)), 0, 9);
        pf::Ref<VXXMLWriterElement> listProperties;
        // identifierFor counts the paragraph as it answers, so it must be called once for each
        // list paragraph and in reading order.
        if (level > 0)
            listProperties = listPropertiesElement(level, numbering.identifierFor(first, level, context));
        else
            numbering.reset();
        // The chunk that reaches the section's end carries the section's properties. prefix and
        // suffix are given away here and hold nothing usable afterwards.
        put(paragraphElement(input, chunk, listProperties.get(), chunkEnd == end ? sectionProperties : nullptr,
                                            trimmed, std::move(prefix), std::move(suffix), state, context));
        offset = chunkEnd;
    }
    return elements;
}

VXDXEElementList VXDXETextContentGenerator::elementsForCharacterRange(const Input& input, pf::Range range, bool trimEnd,
                                                                      const VXDXETextState& state,
                                                                      VXDXETextContext& context)
{
    VXDXEElementList elements;
    const pf::AttributedString* text = input.text;
    const uint64_t end = maxRange(range);
    // The trimmed mark stays out of the runs, but end still includes it, because its comments are
    // looked at after the loop. An empty range has no mark to take off.
    const uint64_t textEnd = trimEnd && end > range.location ? end - 1 : end;
    uint64_t offset = range.location;
    // Comments only in the text whose ranges they mark, never inside a
    // revision's nested range: it hands them back through its own walk.
    pf::Ref<pf::Set> annotations(offset > 0 ? annotationsOf(text->attributesAtIndex(offset - 1, nullptr)) : nullptr);
    while (offset < textEnd) {
        pf::Range run;
        pf::Dictionary* attributes =
            text->attributesAtIndexLongestEffectiveRangeInRange(offset, &run, pf::makeRange(offset, end - offset));
        // The lookup may not cross end, and the clamp ensures that the run holds at least one
        // character, so the loop moves on.
        run = clampedRange(run, offset, end);
        // The set compared against starts as that of the character before the range. A comment
        // that runs on from the previous paragraph is therefore not opened a second time.
        if (pf::Set* now = annotationsOf(attributes); !VXObjectsOrNilsEqual(now, annotations.get())) {
            appendAnnotationTransition(elements, annotations.get(), now, context);
            annotations = pf::Ref<pf::Set>(now);
        }
        auto* insertion = pf::as<VXCharacterInsertionDeletion>(attributes->objectForKey(kCharacterInsertionKey));
        auto* deletion = pf::as<VXCharacterInsertionDeletion>(attributes->objectForKey(kCharacterDeletionKey));
        // Nesting is 0 outside revisions, 1 inside an insertion and 2 inside a deletion. For text
        // both inserted and deleted, the insertion is taken first; the inner walk at 1 then meets
        // the deletion, which ends up within the insertion. At 2 neither is opened again, which
        // ends the recursion.
        if ((state.trackChangesNesting == 0 && insertion) || (state.trackChangesNesting <= 1 && deletion)) {
            const bool inserted = state.trackChangesNesting == 0 && insertion;
            // Cut to this range, so a change that spans several paragraphs gives a separate
            // revision element in each.
            const pf::Range change = clampedRange(
                inserted ? rangeOfInsertionAtOffset(text, offset) : rangeOfDeletionAtOffset(text, offset), offset, end);
            // The inner walk trims only when the change reaches the end that this call trims;
            // otherwise its last character is text.
            VXDXEElementList inner = elementsForCharacterRange(input, change, trimEnd && maxRange(change) == end,
                                                               state.withTrackChangesNesting(inserted ? 1 : 2), context);
            // A change that covers nothing but the trimmed mark has no runs, and no revision
            // element is made for it.
            if (!inner.empty())
                elements.push_back(context.revisionElement(inserted ? insertion : deletion, std::move(inner)));
            offset = maxRange(change);
            continue;
        }
        if (uint64_t next = 0; inlineObjectElements(input, offset, attributes, state, context, elements, &next)) {
            // Moves on by at least one character whatever next says, so an object cannot hold the
            // loop in place.
            offset = std::max(next, offset + 1);
            continue;
        }
        if (auto* note = pf::as<VXNote>(attributes->objectForKey(kInlineNoteKey))) {
            VXDXEElementList reference = context.elementsForNoteReference(
                note, dictionaryByExtractingCharacterAttributes(attributes).get(), state);
            elements.insert(elements.end(), reference.begin(), reference.end());
            // A note takes up one character, however far the run with its attributes reaches.
            offset += 1;
            continue;
        }
        // The text stops before the trimmed mark while offset goes to the end of the run, so a run
        // made up of the mark alone writes nothing and ends the loop.
        const uint64_t runEnd = std::min(maxRange(run), textEnd);
        if (runEnd > offset) {
            const QString characters = input.characters.mid(qsizetype(offset), qsizetype(runEnd - offset));
            elements.push_back(runElement(characters, dictionaryByExtractingCharacterAttributes(attributes).get(), state, context));
        }
        offset = maxRange(run);
    }
    // A comment ends with the text before a paragraph mark it does not cover.
    if (trimEnd && end > range.location) {
        // The next paragraph starts from the mark's comments as already settled. A comment that
        // ends just before the mark must be closed here, as no later walk would do it.
        pf::Set* mark = annotationsOf(text->attributesAtIndex(end - 1, nullptr));
        if (!VXObjectsOrNilsEqual(mark, annotations.get()))
            appendAnnotationTransition(elements, annotations.get(), mark, context);
    }
    return elements;
}

pf::Ref<VXXMLWriterElement> VXDXETextContentGenerator::runElement(const QString& characters,
                                                                  const pf::Dictionary* attributes,
                                                                  const VXDXETextState& state, VXDXETextContext& context)
{
    // For text that needs no elements besides those elementsForPlainString makes; a caller with
    // elements of its own goes to runElementForSubrunElements directly.
    return runElementForSubrunElements(elementsForPlainString(characters, state, context), attributes, state, context);
}

pf::Ref<VXXMLWriterElement> VXDXETextContentGenerator::runElementForSubrunElements(VXDXEElementList elements,
                                                                                   const pf::Dictionary* attributes,
                                                                                   const VXDXETextState& state,
                                                                                   VXDXETextContext& context)
{
    // w:rPr has to be the first child of w:r, hence the insertion at the front. When there are no
    // properties the elements stand alone.
    if (pf::Ref<VXXMLWriterElement> properties = context.runProperties(attributes, state))
        elements.insert(elements.begin(), properties);
    return VXDXEElements::element(QStringLiteral("w:r"), {}, std::move(elements));
}

VXDXEElementList VXDXETextContentGenerator::elementsForPlainString(const QString& characters,
                                                                   const VXDXETextState& state,
                                                                   VXDXETextContext& context)
{
    VXDXEElementList elements;
    // Plain characters gather here until an element has to stand between them. flush must run
    // before any such element is pushed, or the text ahead of it would come out behind it.
    QString pending;
    const auto flush = [&] {
        if (!pending.isEmpty())
            elements.push_back(VXDXEElements::text(pending, state));
        pending.clear();
    };
    // The whole field stands within the run being built, without a stored result; the number
    // appears when a reader works the field out.
    const auto field = [&](const char* instruction) {
        flush();
        elements.push_back(VXDXEElements::fieldChar(VXDXEElements::kFieldBegin));
        elements.push_back(VXDXEElements::instruction(QString::fromLatin1(instruction)));
        elements.push_back(VXDXEElements::fieldChar(VXDXEElements::kFieldEnd));
    };
    for (qsizetype i = 0; i < characters.size(); ++i) {
        const char16_t c = characters[i].unicode();
        // A case that has dealt with its character continues the loop, while default leaves the
        // switch for the range tests below. The cases from 0xF500 to 0xF800 must come first, since
        // those tests would drop them.
        switch (c) {
        case 0x0009:
            flush();
            elements.push_back(VXDXEElements::element(QStringLiteral("w:tab")));
            continue;
        case 0x2028:
            flush();
            elements.push_back(VXDXEElements::breakElement(VXDXEElements::kLineBreak));
            continue;
        case 0xE001:
            flush();
            elements.push_back(VXDXEElements::element(QStringLiteral("w:footnoteRef")));
            continue;
        case 0xE002:
            flush();
            elements.push_back(VXDXEElements::element(QStringLiteral("w:endnoteRef")));
            continue;
        case 0xF500:
            // U+200F marks right-to-left and U+200E left-to-right, so the space follows a mark of
            // the paragraph's own direction.
            pending.append(QChar(state.paragraphDirection == 1 ? 0x200F : 0x200E));
            pending.append(u' ');
            continue;
        case 0xF504:
            pending.append(QChar(0x00A0));
            continue;
        case 0xF6FF:
            field(" NUMPAGES ");
            continue;
        case 0xF800:
            field(" PAGE ");
            continue;
        default:
            break;
        }
        // Twenty document variables are numbered downwards: 0xF7FF is number 0 and 0xF7EC is
        // number 19.
        if (c >= 0xF7EC && c <= 0xF7FF) {
            pending.append(context.stringForDocumentVariable(0xF7FF - c));
            continue;
        }
        // Controls, and the model's placeholders of objects written
        // otherwise (or not at all), are no text.
        if (c < 0x20 || c == 0x7F || c == 0xFFFC || (c >= 0xF300 && c <= 0xF8FF))
            continue;
        // The string is read in UTF-16 units. Both halves of a surrogate pair pass the tests above
        // and follow each other into pending, so characters beyond U+FFFF stay whole.
        pending.append(QChar(c));
    }
    // Writes the text after the last element, or all of it when there was none.
    flush();
    return elements;
}
