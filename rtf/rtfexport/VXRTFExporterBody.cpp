// The body writer: the run loop, the paragraph group with list symbols, and
// the inline objects that stand for text of their own (notes, links,
// bookmarks, strings).

#include "rtf/rtfexport/VXRTFExporter.h"

#include "layout/lines/VXListSymbol.h"
#include "attributes/colors/VXColor.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/measures/VXLineSpacing.h"
#include "attributes/measures/VXParagraphMargins.h"
#include "attributes/styles/VXTextModelStyleAdditions.h"
#include "attributes/styles/list/VXListLevelAttributes.h"
#include "attributes/styles/list/VXListLevelAttributesOverride.h"
#include "attributes/styles/list/VXListStyle.h"
#include "attributes/styles/note/VXNoteSymbolAttributes.h"
#include "attributes/tabs/VXTab.h"
#include "attributes/tabs/VXTabGroup.h"
#include "document/maps/VXAutotitleMap.h"
#include "structures/autotitles/VXAutotitle.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/autotitles/VXAutotitleStream.h"
#include "structures/citations/VXExternalCitation.h"
#include "structures/notes/VXNote.h"
#include "structures/objects/VXInlineDate.h"
#include "structures/story/VXStoryPoint.h"
#include "structures/tables/VXTableFormula.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "structures/notes/VXNoteStream.h"
#include "structures/objects/VXBookmark.h"
#include "structures/objects/VXExportedLink.h"
#include "structures/objects/VXGraphicObject.h"
#include "structures/objects/VXHyperlink.h"
#include "structures/objects/VXReference.h"
#include "structure-operations/navigation/VXCrossReferenceItems.h"
#include "structures/shared/VXOperationProgressNotifier.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "paragraph/attributes/VXAttributeValues.h"
#include "foundation/records/VXGeometryFunctions.h"
#include "paragraph/drawing/VXRenderingColors.h"

#include "pf/MutableAttributedString.h"
#include "pf/Set.h"
#include "pf/String.h"

#include <algorithm>

namespace {

// Levels run from 1 to this number. The per-level key lists are indexed with level - 1, so a level
// has to be brought into the range before it is used.
constexpr int kListLevelCount = 9;

bool sameObject(const pf::Object* a, const pf::Object* b) { return VXObjectsOrNilsEqual(a, b); }

// The level's attributes of a list paragraph, its start value and the start
// margin of the level (the outer levels' margins added to the paragraph's).
struct ListLevel {
    // Stays null when the paragraph has a list level but no list style. writeParagraphGroup then
    // keeps the paragraph's own margins.
    pf::Ref<VXListLevelAttributes> attributes;
    int level = 0;
    int64_t startAt = 1;
    double base = 0;
};

// False only when the paragraph has no list level, and `out` is then untouched. A level without a
// style still answers true, with level, start value and base filled in. `attributes` must not be
// null.
bool listLevelOf(const pf::Dictionary* attributes, double startMargin, ListLevel* out)
{
    pf::Object* levelValue = attributes->objectForKey(kListLevel);
    if (!levelValue)
        return false;
    // A stored level of 0 becomes 1 and one of 12 becomes 9, which keeps the level - 1 lookups
    // below between 0 and 8.
    const int level = std::clamp(int(VXAttributeEnumValue(levelValue, 1)), 1, kListLevelCount);
    auto* style = pf::as<VXListStyle>(attributes->objectForKey(kListStyleKey));
    const QStringList& overrideKeys = allListLevelOverrideKeys();
    const auto overrideOf = [&](int l) {
        return pf::as<VXListLevelAttributesOverride>(attributes->objectForKey(overrideKeys[l - 1]));
    };
    out->level = level;
    out->startAt = VXAttributeIntegerValue(attributes->objectForKey(allListStartAtKeys()[level - 1]), 1);
    out->base = startMargin;
    if (!style)
        return true;
    // Only the outer levels are added here; the caller adds the paragraph's own level. A level's
    // override on the paragraph wins over the style. With a start margin of 10 and margin
    // positions of 18 and 20 for levels 1 and 2, a level 3 paragraph gets a base of 10 + 18 + 20 =
    // 48.
    for (int l = 1; l < level; ++l) {
        if (auto* own = overrideOf(l))
            out->base += own->resolvedMarginPositionWithStyleListLevel(style, l);
        else if (VXListLevelAttributes* levelAttributes = style->listLevelAttributesForLevel(l))
            out->base += levelAttributes->marginPosition();
    }
    if (auto* own = overrideOf(level))
        out->attributes = own->resolveListLevelAttributesWithStyleListLevel(style, level);
    else
        out->attributes = pf::Ref<VXListLevelAttributes>(style->listLevelAttributesForLevel(level));
    return true;
}

// Values 0 and 2 mean the start and end side, so they swap with the writing direction: 0 is \ql
// from left to right and \qr from right to left. For an unknown value the answer is null and the
// caller writes no word, leaving the alignment \pard resets to.
const char* alignmentWord(int32_t alignment, bool rtl)
{
    switch (alignment) {
    case 0: return rtl ? "qr" : "ql";
    case 1: return "qc";
    case 2: return rtl ? "ql" : "qr";
    case 3: return "qj";
    default: return nullptr;
    }
}

void writeTabStops(VXRTFBuffer* buffer, const VXTabGroup* tabs, const VXParagraphMargins& margins)
{
    if (!tabs)
        return;
    // Stops at or before the larger of start margin and first line indent are dropped: with a
    // start of 36 and an indent of 18, a stop at 36 goes and one at 40 stays. The margins are
    // those already moved for a list, so the \tab after a list symbol meets no earlier stop on its
    // way to the item's text.
    const double limit = std::max(margins.start(), margins.indent());
    pf::Ref<pf::Array> stops = tabs->array();
    if (!stops)
        return;
    for (const pf::Ref<pf::Object>& object : *stops) {
        auto* tab = pf::as<VXTab>(object.get());
        if (!tab || !(tab->position() > limit))
            continue;
        // In RTF the kind and leader words apply to the next \tx, so both have to be written
        // before the position. A type without a word here becomes a plain left tab.
        switch (VXAttributeEnumValue(tab->type())) {
        case 4: buffer->writeTag("tqr"); break;
        case 5: buffer->writeTag("tqc"); break;
        case 6: buffer->writeTag("tqdec"); break;
        default: break;
        }
        switch (VXAttributeEnumValue(tab->leaderType())) {
        case 1:
        case 6: buffer->writeTag("tldot"); break;
        case 2: buffer->writeTag("tlhyph"); break;
        case 3:
        case 4: buffer->writeTag("tlmdot"); break;
        case 5: buffer->writeTag("tlul"); break;
        default: break;
        }
        buffer->writeTagParameter("tx", VXRTFTwips(tab->position()));
    }
}

void writeLineSpacing(VXRTFBuffer* buffer, const VXLineSpacing* spacing)
{
    if (!spacing)
        return;
    // Method 0 is a multiple of single spacing, counted in 240ths: 1.5 gives \sl360 \slmult1. A
    // multiple of exactly 1 writes nothing, as \pard has already reset the paragraph to single
    // spacing.
    if (spacing->method() == 0 && spacing->number() != 1.0) {
        buffer->writeTagParameter("sl", VXRTFTruncated(spacing->number() * 240));
        buffer->writeTagParameter("slmult", 1);
    } else if (spacing->method() == 1) {
        // In RTF a negative \sl is an exact line height, a positive one a minimum. 14 points
        // become \sl-280 \slmult0.
        buffer->writeTagParameter("sl", -VXRTFTwips(spacing->number()));
        buffer->writeTagParameter("slmult", 0);
    }
}

} // namespace

// Takes the text run by run. Each pass first settles what is due before the run (revision group,
// section, paragraph, comments), then writes either an inline object or characters. Section and
// paragraph formatting are written at the first run after a break, since that is the run whose
// attributes describe them. The state carries the formatting last written from run to run; nested
// texts come back here through writeNestedText with a state of their own.
void VXRTFExporter::processString(const pf::AttributedString* text, pf::Range range, const VXRTFBodyCall& call)
{
    if (!text || range.length == 0 || !call.buffer)
        return;
    // Cuts the range to the text without letting the unsigned subtraction wrap: in a text of 10
    // characters, a range of 5 at 8 becomes 2, and a range at 12 becomes 0 and the loop does not
    // run.
    range.length = std::min<uint64_t>(range.length, text->length() > range.location ? text->length() - range.location : 0);
    pf::Ref<VXRTFExporterState> ownState;
    VXRTFExporterState* state = call.state;
    if (!state) {
        ownState = VXRTFExporterState::create();
        state = ownState.get();
    }
    // A group inherits the character formatting around it, of which a fresh state has no record,
    // so \plain resets it before the first content. With a caller's state the formatting continues
    // and no reset is written.
    bool plainPending = ownState != nullptr;
    uint64_t offset = range.location;
    const uint64_t end = maxRange(range);
    uint64_t runs = 0;
    while (offset < end) {
        pf::Range run;
        pf::Dictionary* attributes = text->attributesAtIndexLongestEffectiveRangeInRange(offset, &run, pf::makeRange(offset, end - offset));
        // The run may begin before the offset or reach past the end. For an offset of 5 and an end
        // of 20, a run from 3 to 30 becomes 15 characters from 5.
        if (maxRange(run) > end || run.location != offset)
            run = pf::makeRange(offset, std::min(maxRange(run), end) - offset);
        if (run.length == 0)
            run.length = 1;

        // Comes before the break handling below: when a revision group took characters, the loop
        // starts again behind it, and this pass writes no section, paragraph or comment change of
        // its own. The count is capped so the offset cannot pass the end.
        if (const uint64_t revised = writeRevisionGroup(text, offset, end, attributes, call, state)) {
            offset += std::min(revised, end - offset);
            continue;
        }
        // Sections come before paragraphs, as the paragraph belongs to the section being opened.
        // The start test looks at the offset in the whole text, so a range that begins further in
        // does not count as a start.
        if (state->lastCharWasSectionBreak && !call.ignoreSectionAttributes)
            writeSectionGroup(attributes, call, state, offset == 0);
        if (state->lastCharWasParagraphBreak && !call.ignoreParagraphAttributes)
            writeParagraphGroup(attributes, call, state);
        if (!call.ignoreAnnotations) {
            auto* annotations = pf::as<pf::Set>(attributes ? attributes->objectForKey(kAnnotationsKey) : nullptr);
            // Comments are tracked as a set for each run, and only a difference from the previous
            // run's set is written. This happens before the run's content, so starts and ends fall
            // exactly between the two runs.
            if (!VXObjectsOrNilsEqual(annotations, state->annotations.get())) {
                writeAnnotationChange(state->annotations.get(), annotations, call.buffer);
                state->annotations = pf::Ref<pf::Set>(annotations);
            }
        }
        if (plainPending) {
            call.buffer->writeTag("plain");
            plainPending = false;
        }
        // Zero means that no inline object stands here, and the run is then written as ordinary
        // characters.
        uint64_t consumed = writeInlineObject(text, offset, run, attributes, call, state);
        if (consumed == 0)
            consumed = writeCharacters(text, run, attributes, call, state);
        // At least 1, or the loop would never end; at most what is left, because an object's
        // extent is measured in the whole text and may pass the range. With an offset of 7, an end
        // of 10 and an object reaching to 15, the 8 characters reported become 3.
        consumed = std::clamp<uint64_t>(consumed, 1, end - offset);
        offset += consumed;
        // Reported on every eleventh counted pass, as a percentage of the whole text rather than
        // of the range. Passes that end in a revision group are not counted.
        if (++runs % 11 == 0 && call.progress && text->length() > 0)
            call.progress->updatePhaseProgress(double(offset) / double(text->length()) * 100.0);
    }
    // Comments still open end with the text (a revision group's nested call
    // hands them back to its caller's state, which ends them).
    if (!call.ignoreAnnotations && state->annotations && ownState) {
        writeAnnotationChange(state->annotations.get(), nullptr, call.buffer);
        state->annotations = nullptr;
    }
}

// Runs once at the start of each paragraph: it gathers the effective values, lets a list level
// replace the margins, and writes the formatting words only when something differs from the
// paragraph before. `attributes` are those of the paragraph's first run, so that run decides for
// the whole paragraph.
void VXRTFExporter::writeParagraphGroup(const pf::Dictionary* attributes, const VXRTFBodyCall& call,
                                        VXRTFExporterState* state)
{
    VXRTFBuffer* buffer = call.buffer;
    auto* direction = pf::as<VXParagraphDirection>(attributes ? attributes->objectForKey(xml_direction) : nullptr);
    auto* alignment = pf::as<VXParagraphAlignment>(resolveParagraphAttribute(attributes, xml_alignment));
    pf::Ref<VXParagraphMargins> margins(pf::as<VXParagraphMargins>(resolveParagraphAttribute(attributes, xml_margins)));
    pf::Ref<VXTabGroup> tabs(pf::as<VXTabGroup>(resolveParagraphAttribute(attributes, xml_tab_stops)));
    pf::Ref<VXLineSpacing> spacing(pf::as<VXLineSpacing>(resolveParagraphAttribute(attributes, xml_line_spacing)));
    const double above = VXAttributeFloatValue(resolveParagraphAttribute(attributes, xml_space_above));
    const double below = VXAttributeFloatValue(resolveParagraphAttribute(attributes, xml_space_below));
    // The margins are dereferenced below, so a paragraph without any gets the default ones.
    if (!margins)
        margins = VXParagraphMargins::margins();

    pf::Ref<VXListSymbol> symbol;
    ListLevel list;
    if (doListAttributes_ && attributes && listLevelOf(attributes, margins->start(), &list)) {
        if (list.attributes) {
            // The item's text starts at the margin position and its first line at the symbol
            // position, both counted from the base. With a base of 36, a margin position of 18 and
            // a symbol position of 0, the start is 54 and the indent 36, so the symbol hangs 18
            // points to the left of the text.
            margins = VXParagraphMargins::marginsWithStartEndIndent(list.base + list.attributes->marginPosition(),
                                                                    margins->end(),
                                                                    list.base + list.attributes->symbolPosition());
        }
        symbol = VXListSymbol::initWithPositionIsRTLLevelAttributesLevelStartAtIndex(0, false, list.attributes.get(),
                                                                                   list.level, list.startAt);
        symbol->setEnclosingLevels(VXListEnclosingLevelsOfParagraph(
            attributes, pf::as<VXListStyle>(attributes->objectForKey(kListStyleKey)), list.level));
        // Every list paragraph passes through here, also one whose formatting is unchanged; the
        // comparison further down holds back formatting words only. The step has to come before
        // writeListSymbol asks the symbol for its text.
        state->listStatus->stepListSymbol(symbol.get());
    } else {
        // Reached by paragraphs outside lists and, when list attributes are switched off, by all
        // paragraphs.
        state->listStatus->resetStatus();
    }

    // A paragraph that opens with a structure stream's autotitle is a
    // heading of that stream's level for readers.
    int64_t outlineLevel = -1;
    // Only an autotitle in the paragraph's first run counts. The identification is compared again
    // so that a different stream answered by the lookup makes no heading. \outlinelevel counts
    // from 0 to 8, so deeper streams stay at -1, which writes no word.
    if (auto* autotitle = pf::as<VXAutotitle>(attributes ? attributes->objectForKey(kInlineAutotitleKey) : nullptr))
        if (VXAutotitleStream* stream =
                autotitleConfiguration_ ? autotitleConfiguration_->streamWithIdentification(autotitle->streamIdentification()) : nullptr;
            stream && stream->isStructure() && stream->identification() == autotitle->streamIdentification() && stream->level() <= 8)
            outlineLevel = stream->level();

    // RTF paragraph formatting lasts beyond \par until it is changed, so an equal paragraph needs
    // no words. The margins compared are those after the list adjustment, so a move to a level
    // with other positions counts as a change. paragraphWritten forces the words for the first
    // paragraph, when there is nothing yet to compare with.
    const bool unchanged = state->paragraphWritten && outlineLevel == state->outlineLevel && direction == state->paragraphDirection &&
                           alignment == state->paragraphAlignment && above == state->spaceBefore &&
                           below == state->spaceAfter && sameObject(spacing.get(), state->lineSpacing.get()) &&
                           sameObject(margins.get(), state->paragraphMargins.get()) &&
                           sameObject(tabs.get(), state->paragraphTabs.get());
    if (!unchanged) {
        const bool rtl = direction && direction->isRTL();
        // \pard resets every paragraph property, table membership included. Whatever is not a
        // default must therefore follow it again, even if only one value has changed.
        buffer->writeTag("pard");
        if (call.insideTable)
            buffer->writeTag("intbl");
        buffer->writeTag(rtl ? "rtlpar" : "ltrpar");
        if (alignment)
            if (const char* word = alignmentWord(alignment->value(), rtl))
                buffer->writeTag(word);
        // The first line indent is relative to the start margin: a start of 54 and an indent of 36
        // give \fi-360.
        buffer->writeTagParameter("fi", VXRTFTwips(margins->indent() - margins->start()));
        // \li and \ri name the left and right side and swap with the direction, while \lin and
        // \rin are always start and end. A right-to-left paragraph with a start of 36 has 720 in
        // \ri and in \lin.
        buffer->writeTagParameter(rtl ? "ri" : "li", VXRTFTwips(margins->start()));
        buffer->writeTagParameter(rtl ? "li" : "ri", VXRTFTwips(margins->end()));
        buffer->writeTagParameter("lin", VXRTFTwips(margins->start()));
        buffer->writeTagParameter("rin", VXRTFTwips(margins->end()));
        writeTabStops(buffer, tabs.get(), *margins);
        writeLineSpacing(buffer, spacing.get());
        // Zero needs no word here or for the space below, as \pard has already reset both.
        if (above > 0)
            buffer->writeTagParameter("sb", VXRTFTwips(above));
        if (below > 0)
            buffer->writeTagParameter("sa", VXRTFTwips(below));
        if (outlineLevel >= 0)
            buffer->writeTagParameter("outlinelevel", int32_t(outlineLevel));
    }
    state->outlineLevel = outlineLevel;
    // The symbol follows the paragraph words and is written for each item, even when those words
    // were left out as unchanged.
    if (symbol) {
        writeListSymbol(attributes, call, state, symbol);
        // One run of equal attributes can cover several paragraphs. In a list each of them has to
        // come back to this method for a symbol of its own.
        state->breakEveryParagraph = true;
    } else {
        state->breakEveryParagraph = false;
    }
    state->paragraphDirection = direction;
    state->paragraphAlignment = alignment;
    state->paragraphMargins = margins;
    state->paragraphTabs = tabs;
    state->lineSpacing = spacing;
    state->spaceBefore = above;
    state->spaceAfter = below;
    state->paragraphWritten = true;
    // Cleared so that later runs of the same paragraph do not enter here again, which would write
    // a second symbol and step the list once more.
    state->lastCharWasParagraphBreak = false;
}

// The symbol and its tab get a group of their own, so the symbol's character formatting ends with
// it and does not reach the item's text.
void VXRTFExporter::writeListSymbol(const pf::Dictionary*, const VXRTFBodyCall& call, VXRTFExporterState*,
                                    pf::Ref<pf::Object> symbolObject)
{
    auto* symbol = pf::as<VXListSymbol>(symbolObject.get());
    pf::Ref<pf::AttributedString> symbolText = symbol ? symbol->resolvedString() : nullptr;
    call.buffer->openGroup();
    if (symbolText) {
        VXRTFBodyCall nested;
        nested.buffer = call.buffer;
        nested.insideTable = call.insideTable;
        // The symbol is part of a paragraph already begun. Paragraph formatting from its text
        // would put a \pard in the middle of the item and undo what was just written.
        nested.ignoreParagraphAttributes = nested.ignoreSectionAttributes = nested.ignorePageAttributes =
            nested.ignoreAnnotations = true;
        processString(symbolText.get(), pf::makeRange(0, symbolText->length()), nested);
    } else {
        // Damaged text without a list style still reads as a list item.
        call.buffer->writeTag("bullet");
    }
    call.buffer->writeTag("tab");
    call.buffer->closeGroup();
}

// Writes a text inside the current one as a group with a fresh state, so neither its formatting
// nor its breaks disturb the caller's record. A null text writes nothing, not even the group. The
// caller chooses the note flags: passing a throwaway bool keeps notes found inside from being
// reported.
void VXRTFExporter::writeNestedText(const pf::AttributedString* text, const VXRTFBodyCall& caller, bool insideTable,
                                    bool ignoreParagraphs, bool* footnotes, bool* endnotes)
{
    if (!text)
        return;
    VXRTFBodyCall nested;
    // Not everything is handed on. Without the autotitle map, autotitles inside nested text write
    // nothing, and without the notifier the progress stays that of the outer text.
    nested.buffer = caller.buffer;
    nested.variableProvider = caller.variableProvider;
    nested.referenceResolver = caller.referenceResolver;
    nested.didAddFootnotes = footnotes;
    nested.didAddEndnotes = endnotes;
    nested.insideTable = insideTable;
    nested.ignoreParagraphAttributes = ignoreParagraphs;
    nested.ignoreSectionAttributes = nested.ignorePageAttributes = nested.ignoreAnnotations = true;
    caller.buffer->openGroup();
    processString(text, pf::makeRange(0, text->length()), nested);
    caller.buffer->closeGroup();
}

// A placeholder character and its matching attribute must both be present; otherwise the answer is
// 0 and the caller writes the character as text. The result is how much of the text the object
// stands for, which the caller skips, so an object's stored characters are not written a second
// time.
uint64_t VXRTFExporter::writeInlineObject(const pf::AttributedString* text, uint64_t offset, pf::Range run,
                                          const pf::Dictionary* attributes, const VXRTFBodyCall& call,
                                          VXRTFExporterState*)
{
    if (!attributes)
        return 0;
    const char16_t first = text->characterAtIndex(offset).unicode();
    // What an object's range takes from the offset on, at least its one
    // character.
    const auto extentOf = [&](pf::Range r) -> uint64_t {
        // From inside the object only the rest is taken: for a range of 5 at 10 and an offset of
        // 12, that is 3. A range that does not contain the offset counts as the one character.
        return locationInRange(offset, r) ? std::max<uint64_t>(maxRange(r) - offset, 1) : 1;
    };
    switch (first) {
    case 0xF600:
        if (pf::Object* note = attributes->objectForKey(kInlineNoteKey)) {
            writeNote(text, offset, attributes, note, call);
            return 1;
        }
        return 0;
    case 0xF401:
        if (attributes->objectForKey(kInlineTableRowGroupKey))
            return writeTables(text, offset, call);
        return 0;
    case 0xFFFC:
        if (auto* object = pf::as<VXGraphicObject>(attributes->objectForKey(kInlineElementObjectKey))) {
            writeInlineGraphicObject(object, call);
            return 1;
        }
        return 0;
    case 0xF702:
        if (pf::Object* link = attributes->objectForKey(kHyperlinkKey)) {
            writeHyperlink(link, call);
            // The link writes its own display text, so the whole run is taken rather than just the
            // placeholder.
            return run.length;
        }
        return 0;
    case 0xF6FB:
        if (auto* bookmark = pf::as<VXBookmark>(attributes->objectForKey(kInlineBookmarkKey))) {
            const QString name = stringByConveringToLegalWordBookmarkName(bookmark->xRefTargetID());
            // Start and end stand directly next to each other, marking a point rather than a
            // stretch of text. Both carry the same name, by which a reader pairs them and fields
            // find the place.
            for (const char* word : {"bkmkstart", "bkmkend"}) {
                call.buffer->openGroup();
                call.buffer->writeTag("*");
                call.buffer->writeTag(word);
                call.buffer->writeUnicodeString(name);
                call.buffer->closeGroup();
            }
            return 1;
        }
        return 0;
    case 0xF704:
        if (auto* point = pf::as<VXStoryPoint>(attributes->objectForKey(kInlineStoryPointKey))) {
            // The name is written only on request, but the story point's characters are skipped
            // either way.
            if (expandStoryPointsInline_)
                call.buffer->writeUnicodeString(point->name());
            return extentOf(getStoryPointRangeAtOffset(text, offset));
        }
        return 0;
    case 0xF6FD:
        if (auto* autotitle = pf::as<VXAutotitle>(attributes->objectForKey(kInlineAutotitleKey))) {
            // Without a map the title is left out, yet its characters are still consumed below.
            if (call.autotitleMap) {
                pf::Ref<pf::AttributedString> shown =
                    call.autotitleMap->stringForAutotitleSurroundingAttributesTextOffsetVariableProviderTitleRangeRenderingInfoTerminateWith(
                        autotitle, attributes, offset, call.variableProvider, nullptr, nullptr, 0x0003);
                bool scratch = false;
                writeNestedText(shown.get(), call, false, true, &scratch, &scratch);
            }
            return extentOf(getAutotitleRangeAtOffset(text, offset));
        }
        return 0;
    case 0xF6FE:
        if (auto* citation = pf::as<VXExternalCitation>(attributes->objectForKey(kInlineExternalCitationKey))) {
            if (citation->renderAsFinal()) {
                pf::Ref<pf::AttributedString> shown = citation->renderedString();
                bool scratch = false;
                if (shown && shown->length() >= 2)
                    writeNestedText(shown.get(), call, call.insideTable, true, &scratch, &scratch);
            } else {
                const QString temporary = citation->tempCitation() ? citation->tempCitation()->string() : QString();
                // The braces are part of the visible text, not an RTF group, so they go out as
                // characters. A citation without a temporary form shows as an empty pair.
                call.buffer->writeUnicodeString(QStringLiteral("{%1}").arg(temporary));
            }
            return extentOf(getCitationRangeAtOffset(text, offset));
        }
        return 0;
    case 0xF705:
        if (auto* locator = pf::as<VXLiveLocator>(attributes->objectForKey(xml_live_locator))) {
            call.buffer->writeUnicodeString(locator->displayText());
            return extentOf(getLiveLocatorRangeAtOffset(text, offset));
        }
        return 0;
    case 0xF706:
        if (auto* formula = pf::as<VXTableFormula>(attributes->objectForKey(xml_table_formula))) {
            call.buffer->writeUnicodeString(formula->renderedValue());
            return extentOf(rangeOfTableFormulaAtOffset(text, offset));
        }
        return 0;
    case 0xF6FA:
        if (auto* reference = pf::as<VXReference>(attributes->objectForKey(kInlineReferenceKey))) {
            writeCrossReference(reference, attributes, call);
            return extentOf(getReferenceRangeAtOffset(text, offset));
        }
        return 0;
    default:
        return 0;
    }
}

// A note becomes two things at one place: its mark in the running text, then a \footnote group
// with the note's own text, which readers attach to the position where the group stands.
void VXRTFExporter::writeNote(const pf::AttributedString* text, uint64_t offset, const pf::Dictionary*,
                              pf::Object* noteObject, const VXRTFBodyCall& call)
{
    auto* note = pf::as<VXNote>(noteObject);
    pf::Ref<VXNoteStream> stream = note ? note->stream() : nullptr;
    pf::Ref<VXNoteSymbolAttributes> referenceSymbol = stream ? stream->referenceSymbolAttributes() : nullptr;
    pf::Ref<VXNoteSymbolAttributes> noteSymbol = stream ? stream->noteSymbolAttributes() : nullptr;

    // The mark in the text, in the stream's reference symbol formatting.
    auto mark = text->attributedSubstringFromRange(pf::makeRange(offset, 1))->mutableCopy();
    if (referenceSymbol && referenceSymbol->characterAttributes())
        mark->addAttributesRange(referenceSymbol->characterAttributes(), pf::makeRange(0, 1));
    // Needed to end the recursion: the mark is the same placeholder character, and with the note
    // still attached writeInlineObject would call this method again without end. Without the
    // attribute the character is written as an ordinary one.
    mark->removeAttributeRange(kInlineNoteKey, pf::makeRange(0, 1));
    bool scratch = false;
    VXRTFBodyCall markCall = call;
    writeNestedText(mark.get(), markCall, call.insideTable, true, &scratch, &scratch);

    const int32_t position = stream ? stream->notePosition() : 0;
    // Positions 2 to 4 are endnotes, which RTF writes as a \footnote marked with \ftnalt. A note
    // without a stream has position 0 and becomes a footnote.
    const bool endnote = position >= 2 && position <= 4;
    call.buffer->openGroup();
    call.buffer->writeTag("footnote");
    if (endnote) {
        call.buffer->writeTag("ftnalt");
        if (call.didAddEndnotes)
            *call.didAddEndnotes = true;
    } else if (call.didAddFootnotes) {
        *call.didAddFootnotes = true;
    }
    if (note && note->text()) {
        pf::MutableAttributedString* noteText = note->text();
        // The note's text opens with the same mark, followed by a tab for suffix 1, a space for
        // suffix 2 and nothing for other values.
        QString lead(QChar(0xF600));
        switch (stream ? stream->noteSymbolSuffix() : 0) {
        case 1: lead += QChar(0x0009); break;
        case 2: lead += QChar(0x0020); break;
        default: break;
        }
        // The lead becomes the first run of the note's first paragraph, and writeParagraphGroup
        // reads the paragraph's formatting from that run, so it has to carry the note text's
        // paragraph attributes. The symbol's character attributes are added afterwards. An empty
        // note has no paragraph attributes to copy.
        pf::Ref<pf::MutableDictionary> leadAttributes = pf::MutableDictionary::create();
        if (noteText->length() > 0)
            if (pf::Ref<pf::Dictionary> paragraph = dictionaryByExtractingParagraphAttributes(noteText->attributesAtIndex(0, nullptr)))
                leadAttributes->addEntriesFromDictionary(paragraph.get());
        if (noteSymbol && noteSymbol->characterAttributes())
            leadAttributes->addEntriesFromDictionary(noteSymbol->characterAttributes());
        auto body = pf::MutableAttributedString::create(lead, leadAttributes);
        body->appendAttributedString(expandedText(noteText).get());
        // Unlike other nested texts, a note has paragraphs of its own, so their formatting is
        // written. It is not inside a table even when its mark stands in a cell.
        writeNestedText(body.get(), call, false, false, &scratch, &scratch);
    }
    call.buffer->closeGroup();
}

// The result is a field group with two parts: the \fldinst instruction holding the address and the
// \fldrslt text that readers display. An object that is no hyperlink writes nothing.
void VXRTFExporter::writeHyperlink(pf::Object* linkObject, const VXRTFBodyCall& call)
{
    auto* link = pf::as<VXHyperlink>(linkObject);
    if (!link)
        return;
    VXRTFBuffer* buffer = call.buffer;
    // Only addresses a reader may follow without harm become fields; the
    // rest leave their shown text, plain.
    const VXExportedLink target = VXExportedLinkForAddress(link->urlString());
    if (target.kind == VXExportedLink::None) {
        if (pf::AttributedString* shown = link->displayText()) {
            bool scratch = false;
            buffer->openGroup();
            writeNestedText(shown, call, call.insideTable, true, &scratch, &scratch);
            buffer->closeGroup();
        }
        return;
    }
    buffer->openGroup();
    buffer->writeTag("field");
    buffer->openGroup();
    buffer->writeTag("*");
    buffer->writeTag("fldinst");
    buffer->openGroup();
    // A place in the document is the field's \l switch.
    buffer->writeUnicodeString(target.kind == VXExportedLink::Fragment ? QStringLiteral(" HYPERLINK \\l \"")
                                                                       : QStringLiteral(" HYPERLINK \""));
    // Inside the quoted argument a reader takes \" and \\ as a quote and a
    // backslash; unescaped, a quote in the address would end it early.
    QString address;
    // The address a"b\c becomes a\"b\\c. This serves the field's argument only; the loop does no
    // escaping for RTF itself.
    for (QChar c : target.address) {
        if (c == u'"' || c == u'\\')
            address += u'\\';
        address += c;
    }
    buffer->writeUnicodeString(address);
    buffer->writeUnicodeString(QStringLiteral("\""));
    buffer->closeGroup();
    buffer->closeGroup();
    buffer->openGroup();
    buffer->writeTag("fldrslt");
    if (pf::AttributedString* shown = link->displayText()) {
        // The link look is added to a copy, so the document's own display text stays as it is. A
        // link not displayed as one keeps its text's formatting.
        pf::Ref<pf::MutableAttributedString> display = shown->mutableCopy();
        if (link->displayAsLink() && display->length() > 0) {
            const pf::Range all = pf::makeRange(0, display->length());
            display->addAttributeValueRange(kCharacterLineTypeKey, pf::Ref<pf::Object>(VXLineType::lineTypeWithValue(1)), all);
            display->addAttributeValueRange(kCharacterColorKey, VXColor::colorWithFColor(VXFColor_HyperlinkTextColor(0)), all);
        }
        bool scratch = false;
        // Paragraph formatting is left out, as the field sits inside a paragraph and a \pard here
        // would reset it.
        writeNestedText(display.get(), call, call.insideTable, true, &scratch, &scratch);
    }
    buffer->closeGroup();
    buffer->closeGroup();
}
