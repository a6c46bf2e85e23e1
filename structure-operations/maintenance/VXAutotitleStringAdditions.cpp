/*
 * Lists the autotitles and streams used in an attributed text, makes titles from ranges of text,
 * and moves or deletes autotitles as a dictionary of stream changes demands. An autotitle stands
 * in the text as a run of placeholder characters carrying its object as an attribute; listing and
 * rewriting both scan for those characters and step over whole runs. A rewrite edits the text in
 * place from front to back, then treats headers and footers, continuation marks and, if breaks
 * changed, the ranging attributes, in that order. Table cells and header or footer texts go
 * through the same function again with flags of their own, and an AutotitleChangePass holds the
 * options and results of one such call.
 */
#include "structure-operations/maintenance/VXAutotitleStringAdditions.h"

#include "structures/autotitles/VXAutotitle.h"
#include "structures/autotitles/VXAutotitleStreamChanges.h"
#include "structure-operations/deepattributes/VXDeepAttributeApplication.h"
#include "structure-operations/maintenance/VXFlattening.h"
#include "structure-operations/maintenance/VXRangingAttributeRepair.h"
#include "structure-operations/textpart/VXStringAttributeOperations.h"
#include "structure-operations/conversions/VXTextConversions.h"
#include "structures/crossrefs/VXXRefTargetServices.h"

#include "text/attributes/VXAttributeDictionaries.h"
#include "text/vocabulary/VXCharacterSet.h"
#include "text/parts/VXDocumentPart.h"
#include "text/locations/VXDocumentTextRange.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "text/ranges/VXParagraphRanges.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "text/editing/VXString.h"
#include "text/vocabulary/VXTextKeyLists.h"

#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/VXTextModelStyleAdditions.h"
#include "foundation/logging/VXLog.h"
#include "attributes/values/VXOptional.h"
#include "attributes/styles/page/VXPageStyle.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "foundation/strings/VXStringAdditions.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "unicode/database/VXUDB.h"

#include "pf/String.h"

#include <array>

namespace {

const char* const kApplyAutotitleChangesOperation =
    "-[NSMutableAttributedString(VXAutotitleStringAdditions) applyAutotitleChanges:lengthChangeClient:xRefTargets:"
    "useMentionFormat:digInPages:digInTables:doContinuations:]";
const char* const kAddUsedAutotitleStreamOperation =
    "-[NSAttributedString(VXAutotitleStringAdditions) addUsedAutotitleStreamToArray:digInPages:digInTables:"
    "doContinuations:]";

// The header and footer texts of a page range, in the order they are listed.
const std::array<QString, 6>& autotitleHooterTextKeys()
{
    // Built once, on first use. The order counts: streams first met in headers and footers are
    // listed in it.
    static const std::array<QString, 6> keys = {
        spreadPartKey(VXPageFamily::FirstPage, VXSpreadPartField::HeaderText),
        spreadPartKey(VXPageFamily::FirstPage, VXSpreadPartField::FooterText),
        spreadPartKey(VXPageFamily::Odd, VXSpreadPartField::HeaderText),
        spreadPartKey(VXPageFamily::Odd, VXSpreadPartField::FooterText),
        spreadPartKey(VXPageFamily::Even, VXSpreadPartField::HeaderText),
        spreadPartKey(VXPageFamily::Even, VXSpreadPartField::FooterText),
    };
    return keys;
}

// The first offset at or after `from` holding the autotitle character, or
// also the table placeholder; pf::NotFound when there is none.
uint64_t nextAutotitleOrTableOffset(const pf::AttributedString* text, uint64_t from, bool tables)
{
    static const VXCharacterSet autotitles{VXAutotitleCharacter};
    static const VXCharacterSet autotitlesAndTables{VXAutotitleCharacter, VXTableRowGroupCharacter};
    // Keeps the unsigned subtraction below from wrapping round when a caller has stepped past the
    // last character, and ends the callers' scan loops.
    if (from >= text->length())
        return pf::NotFound;
    return rangeOfCharacterFromSet(VXTextView(*text), tables ? autotitlesAndTables : autotitles,
                                   {from, text->length() - from}, false)
        .location;
}

// Null when the character has no autotitle attribute, so a placeholder character alone does not
// prove there is an autotitle; the scanning callers check for this and move on. The pointer is
// borrowed from the text, so hold a reference before editing the text.
VXAutotitle* autotitleAt(const pf::AttributedString* text, uint64_t offset)
{
    return pf::as<VXAutotitle>(text->attributeAtIndex(kInlineAutotitleKey, offset, nullptr));
}

// Every header and footer text of every page range of the text, with the
// page range and the key it stands under.
template <class Visit> void forEachHooterText(const pf::AttributedString* text, Visit&& visit)
{
    const uint64_t length = text->length();
    uint64_t start = 0;
    while (start < length) {
        // At least one character of progress per turn, so the loop ends even if the page range end
        // comes back equal to the start.
        const uint64_t end = std::max(findPageRangeEnd(VXTextView(*text), start), start + 1);
        pf::Dictionary* attributes = text->attributesAtIndex(start, nullptr);
        auto* pageStyle = pf::as<VXPageStyle>(attributes->objectForKey(kPageStyleKey));
        for (const QString& key : autotitleHooterTextKeys()) {
            // With a page style the value is resolved through the style and the attributes
            // together; without one only an attribute set directly on the text counts. Values that
            // are not attributed strings are skipped.
            pf::Object* value = pageStyle ? pageStyle->resolveAttributeWithDict(key, attributes) : attributes->objectForKey(key);
            // The end is cut to the text: with a length of 100, a start of 60 and an end of 101,
            // the visitor gets {60, 40}.
            if (auto* hooter = pf::as<pf::AttributedString>(value))
                visit(hooter, key, pf::Range{start, std::min(end, length) - start});
        }
        start = end;
    }
}

bool sameOrBothAbsent(const pf::Object* a, const pf::Object* b)
{
    // Two nulls count as the same, one null as a difference. Only two present objects are compared
    // by value.
    if (!a || !b)
        return a == b;
    return a->isEqual(b);
}

void tellLengthChange(VXElementLengthChangeNotificationClient* client, pf::Range range, int64_t delta)
{
    if (!client)
        return;
    // The range is taken as offsets in the main column, which is why the passes over cells,
    // headers and footers run without a client. The callers edit the text first and then report,
    // giving the range as it stood before that edit.
    auto where = VXDocumentTextRange::documentTextRangeWithDocumentPartRange(VXDocumentPart::mainColumnPart(),
                                                                           VXTextLocationRangeMakeFromNSRange(range));
    client->elementLengthChangedAtTextLocationRangeDelta(where.get(), delta);
}

// What one pass of applying changes shares.
struct AutotitleChangePass {
    // Edited in place, so offsets kept across an edit must be adjusted by hand.
    pf::MutableAttributedString* text;
    // Change descriptions keyed by the identification of the stream an autotitle or continuation
    // mark has now.
    const pf::Dictionary* changes;
    // May be null; length changes then go unreported.
    VXElementLengthChangeNotificationClient* client;
    // May be null; otherwise it collects cross-reference information by target identification,
    // also from table cells, which share the dictionary.
    pf::MutableDictionary* xrefTargets;
    // Chooses the mention format for paragraph attributes and leaves the titles, the run lengths
    // asked for and the breaks before autotitles alone. Header and footer texts use it.
    bool mention;
    // Becomes the result of the call; nested calls report through their own return value.
    bool changed = false;
    // Set when a break was inserted, removed or replaced, which calls for a repair of the ranging
    // attributes at the end of the pass.
    bool prefixChanged = false;
};

// The paragraphs of the autotitle take the destination format's paragraph
// attributes when they differ from those the text was formatted with.
void applyAutotitleParagraphChange(AutotitleChangePass& pass, const VXAutotitleStreamChangeDescription* change,
                                   const VXAutotitleFormat* destinationFormat, pf::Range run)
{
    const pf::Dictionary* original =
        pass.mention ? change->originalMentionParagraphAttributes() : change->originalParagraphAttributes();
    const pf::Dictionary* wanted = destinationFormat ? destinationFormat->paragraphAttributes() : nullptr;
    // Formats that agree leave the paragraphs untouched, so what the user changed there survives.
    // A destination without paragraph attributes changes nothing either, even if the original had
    // some.
    if (sameOrBothAbsent(original, wanted) || !wanted || wanted->count() == 0)
        return;
    // The run is widened to its whole paragraphs, because paragraph attributes must not differ
    // within one paragraph.
    const pf::Range paragraphs = extendRangeToParagraphBounderiesIncludeEOT(VXTextView(*pass.text), run, true);
    // Old overrides go before the new attributes come, or they would remain on top of the new
    // paragraph style.
    removeParagraphOverridesInRange(pass.text, paragraphs);
    pass.text->addAttributesRange(wanted, paragraphs);
    // A paragraph style can bring a character style with it. Applying that can also replace the
    // autotitle object in the run, so the caller reads the autotitle again afterwards.
    if (auto* characterStyle = pf::as<VXCharacterStyle>(
            associatedCharacterStyleOfParagraphStyle(wanted->objectForKey(xml_paragraph_style))))
        deepApplyCharacterStyleRangeSmartDigInTablesAutotitleConfigurationChangeAuthorTimeStamp(
            pass.text, characterStyle, paragraphs, true, true, nullptr, nullptr, 0);
}

// The break before a main-text autotitle follows its new stream, unless the
// user put a paragraph break of another kind there. Answers the run's new
// start.
uint64_t applyAutotitlePrefixChange(AutotitleChangePass& pass, const VXAutotitleStreamChangeDescription* change,
                                    const VXAutotitleStream* destination, uint64_t start)
{
    // The prefix is the single character a stream wants before its autotitle, with 0 for none. At
    // the start of the text there is nothing before the run to change.
    const char16_t original = change->originalEffectivePrefixCharacter();
    if (start == 0 || original == destination->effectivePrefixCharacter())
        return start;
    const char16_t before = pass.text->characterAtIndex(start - 1).unicode();
    const bool beforeIsBreak = VXUDBCharacterIsParagraphBreak(before);
    // With an original prefix of 0, a paragraph break found here counts as another kind and stays,
    // so a stream that newly asks for a break does not add a second one.
    if (beforeIsBreak && before != original)
        return start;
    const char16_t prefix = destination->effectivePrefixCharacter();
    // Takes the attributes of the character before the run at the moment of the call, so it must
    // be used before `start` moves. Inline attributes are dropped so that the new break does not
    // pass for the inline object of its neighbour.
    auto prefixAttributes = [&] {
        return dictionaryByRemovingInlineAttributes(pass.text->attributesAtIndex(start - 1, nullptr), true);
    };
    if (beforeIsBreak && prefix == 0) {
        pass.text->deleteCharactersInRange({start - 1, 1});
        tellLengthChange(pass.client, {start - 1, 1}, -1);
        // The title run has moved with the deletion: a run that began at 12 now begins at 11.
        --start;
    } else if (beforeIsBreak) {
        // One character replaces one, so the run stays where it is and no length change is
        // reported.
        pass.text->replaceCharactersInRangeWithAttributedString(
            {start - 1, 1}, pf::AttributedString::create(QString(QChar(prefix)), prefixAttributes()).get());
    } else if (prefix != 0) {
        // No break stands before the run but the new stream wants one. It goes in front of the
        // title, which moves from 12 to 13, say, and the client hears of an empty range at 12
        // growing by 1.
        pass.text->insertAttributedStringAtIndex(pf::AttributedString::create(QString(QChar(prefix)), prefixAttributes()).get(),
                                                 start);
        tellLengthChange(pass.client, {start, 0}, 1);
        ++start;
    } else {
        // Neither a break to remove nor one to add; returning here keeps the flags below unset.
        return start;
    }
    pass.changed = true;
    pass.prefixChanged = true;
    return start;
}

// Rewrites one autotitle run; answers the offset after the new run.
// `result` holds the autotitle found at the run and receives the new one.
uint64_t applyAutotitleChange(AutotitleChangePass& pass, const VXAutotitleStreamChangeDescription* change, pf::Range run,
                              pf::Ref<VXAutotitle>* result)
{
    VXAutotitleStream* destination = change->destinationStream();
    // A change that names no destination object leaves the run as it is, and the scan goes on
    // behind it.
    if (!destination) {
        VXLog_imp(1, "%s: change of %@ without destination stream", kApplyAutotitleChangesOperation,
                  change->originalStreamIdentification());
        return run.location + run.length;
    }
    VXAutotitleFormat* mainFormat = destination->mainFormat();
    // Must come before the title is read: the surrounding attributes and the new run's attributes
    // below are taken from the text as this step leaves it.
    applyAutotitleParagraphChange(pass, change, pass.mention ? destination->mentionFormat() : mainFormat, run);
    // The paragraph's character style may have restyled the title in place.
    pf::Ref<VXAutotitle> old(autotitleAt(pass.text, run.location));
    // Falls back on the autotitle the caller found before the paragraph change.
    if (!old)
        old = *result;

    pf::Ref<pf::AttributedString> title = old->attributedTitle();
    if (!pass.mention) {
        const pf::Dictionary* titleAttributes = mainFormat ? mainFormat->titleElementAttributes() : nullptr;
        const pf::Dictionary* originalTitleAttributes = change->originalTitleCharacterAttributes();
        // The title is adjusted only when the title attributes of the old and new formats differ.
        // Both sets are handed over, along with the character attributes around the run, and the
        // adjusted copy is used only if the call answers true.
        if (!sameOrBothAbsent(titleAttributes, originalTitleAttributes) && title) {
            auto adjusted = title->mutableCopy();
            pf::Ref<pf::Dictionary> surrounding =
                dictionaryByExtractingCharacterAttributes(pass.text->attributesAtIndex(run.location, nullptr));
            if (adjustAutotitleTitleToNewAttributesOldAttributesSurroundingCharacterAttributes(
                    adjusted.get(), titleAttributes, originalTitleAttributes, surrounding.get()))
                title = pf::dynamicCast<pf::AttributedString>(adjusted->copy());
        }
    }
    // Autotitles are replaced by a new object, not altered. Everything but the stream, the title
    // and the run length is carried over, including the cross-reference target and both
    // identifications, so references to the autotitle still find it.
    VXAutotitle::Values values;
    values.streamIdentification = change->destinationStreamIdentification();
    values.attributedTitle = title;
    values.xRefTargetID = old->xRefTargetID();
    values.comment = pf::Ref<VXMetadataComment>(old->comment());
    values.tags = pf::Ref<VXTagSet>(old->tags());
    values.identification = old->identification();
    values.uniqueIdentification = old->uniqueIdentification();
    // The main format works out how many placeholder characters the run takes, using the title as
    // just adjusted. A mention, or a stream without a main format, keeps the old count.
    values.modelStringLength = pass.mention || !mainFormat ? old->modelStringLength()
                                                           : mainFormat->modelStringLengthWithTitle(title.get());
    auto renewed = VXAutotitle::initWithValues(std::move(values));

    // The attributes of the run's first character are read before the run is replaced, so the new
    // run keeps the paragraph attributes applied above.
    auto newRun = renewed->modelString(pass.text->attributesAtIndex(run.location, nullptr));
    pass.text->replaceCharactersInRangeWithAttributedString(run, newRun.get());
    pass.changed = true;
    // A run {10, 5} that becomes 7 characters long is reported with a delta of 2; a run of equal
    // length is not reported.
    if (!pass.mention && newRun->length() != run.length)
        tellLengthChange(pass.client, run, int64_t(newRun->length()) - int64_t(run.length));
    uint64_t start = run.location;
    // Done after the run is replaced. The edit lies in front of the run, so the run's new length
    // does not disturb it, but the returned start must be used from here on.
    if (!pass.mention)
        start = applyAutotitlePrefixChange(pass, change, destination, start);
    *result = renewed;
    // The scan goes on behind the new run, so each autotitle changes at most once. With changes
    // from stream A to B and from B to A, an autotitle just moved to B is not met again and moved
    // back.
    return start + newRun->length();
}

void applyAutotitleChangesToTable(AutotitleChangePass& pass, uint64_t offset)
{
    auto* rowGroup = pf::as<VXTableRowGroupInterface>(pass.text->attributeAtIndex(kInlineTableRowGroupKey, offset, nullptr));
    if (!rowGroup)
        return;
    // The cells are edited through the row group, which answers a new object, or none when there
    // is nothing to store.
    pf::Ref<pf::Object> modified = rowGroup->tableRowGroupByModifyingCellContentsInRangeWithBlock(
        {0, rowGroup->cellCount()}, [&](uint64_t, pf::MutableAttributedString* contents) {
            // No client, because offsets in a cell are not offsets in the main column. The table
            // flag is off, so tables inside a cell are not entered. The answer tells the row group
            // whether this cell changed.
            return applyAutotitleChangesLengthChangeClientXRefTargetsUseMentionFormatDigInPagesDigInTablesDoContinuations(
                contents, pass.changes, nullptr, pass.xrefTargets, pass.mention, false, false, false);
        });
    if (!modified)
        return;
    // The whole table hangs on one character, so only that character's attribute is replaced and
    // the text's length stays the same.
    pass.text->addAttributeValueRange(kInlineTableRowGroupKey, modified, {offset, 1});
    pass.changed = true;
}

void applyAutotitleChangesToHooters(AutotitleChangePass& pass)
{
    struct Replacement {
        QString key;
        pf::Range range;
        pf::Ref<pf::Object> text;
    };
    // Gathered first and stored after the walk, because the walk still uses the attributes of the
    // current page range while it visits the six keys.
    std::vector<Replacement> replacements;
    forEachHooterText(pass.text, [&](pf::AttributedString* hooter, const QString& key, pf::Range pageRange) {
        auto copy = hooter->mutableCopy();
        // Works on a copy, and only texts that changed are kept. Tables are entered here whatever
        // the outer call's flag says, and no cross-reference targets are collected, so an
        // autotitle in a header never takes the place of the one in the main text.
        if (applyAutotitleChangesLengthChangeClientXRefTargetsUseMentionFormatDigInPagesDigInTablesDoContinuations(
                copy.get(), pass.changes, nullptr, nullptr, true, false, true, false))
            replacements.push_back({key, pageRange, copy->copy()});
    });
    for (const Replacement& r : replacements)
        pass.text->addAttributeValueRange(r.key, r.text, r.range);
    if (!replacements.empty())
        pass.changed = true;
}

void applyAutotitleChangesToContinuations(AutotitleChangePass& pass)
{
    const uint64_t length = pass.text->length();
    uint64_t offset = 0;
    while (offset < length) {
        pf::Range run;
        pf::Object* stream =
            pass.text->attributeAtIndexLongestEffectiveRangeInRange(xml_continuation_stream, offset, &run, {0, length});
        // The next offset is fixed before attributes change. The edits below touch attributes
        // only, so the length read at the start stays valid.
        offset = run.location + std::max<uint64_t>(run.length, 1);
        auto* change = stream ? pf::as<VXAutotitleStreamChangeDescription>(pass.changes->objectForKey(pf::stringValue(stream)))
                              : nullptr;
        // A stream without a change description is treated like one marked to be skipped.
        if (!change || change->type() == VXAutotitleStreamChangeDescription::Skip)
            continue;
        if (change->type() == VXAutotitleStreamChangeDescription::Delete)
            pass.text->removeAttributeRange(xml_continuation_stream, run);
        else
            pass.text->addAttributeValueRange(xml_continuation_stream, pf::str(change->destinationStreamIdentification()), run);
        // Indent and margin go in both cases, since they were stored for the stream the paragraph
        // has just left.
        pass.text->removeAttributeRange(xml_continuation_indent, run);
        pass.text->removeAttributeRange(xml_continuation_margin, run);
        pass.changed = true;
    }
}

} // namespace

// Null for anything that is not a paragraph style, including a null argument, so callers can pass
// an attribute value unchecked.
pf::Object* associatedCharacterStyleOfParagraphStyle(const pf::Object* paragraphStyle)
{
    auto* style = pf::as<VXParagraphStyle>(paragraphStyle);
    return style ? style->associatedCharacterStyle() : nullptr;
}

// ---- listing ----

pf::Ref<VXOffsetMappedArray> collectUsedAutotitles(const pf::AttributedString* text)
{
    // Stays null when the text has no autotitles; callers must allow for that. Tables, headers and
    // footers are not searched.
    pf::Ref<VXOffsetMappedArray> found;
    uint64_t offset = 0;
    while ((offset = nextAutotitleOrTableOffset(text, offset, false)) != pf::NotFound) {
        VXAutotitle* autotitle = autotitleAt(text, offset);
        if (!autotitle) {
            VXLog_imp(1, "collectUsedAutotitles: no attribute for character");
            ++offset;
            continue;
        }
        if (!found)
            found = VXOffsetMappedArray::create();
        // Stored under the offset of the run's first character.
        found->setObjectForOffset(pf::Ref<pf::Object>(autotitle), offset);
        // The rest of the run carries the very same object.
        ++offset;
        // Compares object identity, so two autotitles standing directly side by side get an entry
        // each: runs at 3 to 4 and 5 to 6 with different objects are stored under 3 and 5.
        while (offset < text->length() && text->characterAtIndex(offset).unicode() == VXAutotitleCharacter &&
               autotitleAt(text, offset) == autotitle)
            ++offset;
    }
    return found;
}

pf::Ref<pf::MutableArray> collectUsedAutotitleStreams(const pf::AttributedString* text)
{
    auto streams = pf::MutableArray::create();
    // Headers, footers and continuation marks are included, tables in the main text are not. The
    // answer is an empty array, not null, when nothing is found.
    addUsedAutotitleStreamToArrayDigInPagesDigInTablesDoContinuations(text, streams.get(), true, false, true);
    return streams;
}

void addUsedAutotitleStreamToArrayDigInPagesDigInTablesDoContinuations(const pf::AttributedString* text,
                                                                      pf::MutableArray* streams, bool digInPages,
                                                                      bool digInTables, bool doContinuations)
{
    // The first occurrence decides a stream's place in the list; later ones are ignored. Streams
    // already in the array count too, which lets nested calls share it.
    auto addOnce = [&](const QString& identification) {
        auto value = pf::str(identification);
        if (!streams->containsObject(value.get()))
            streams->addObject(value);
    };
    uint64_t offset = 0;
    while ((offset = nextAutotitleOrTableOffset(text, offset, digInTables)) != pf::NotFound) {
        const char16_t c = text->characterAtIndex(offset).unicode();
        if (c == VXAutotitleCharacter) {
            if (VXAutotitle* autotitle = autotitleAt(text, offset)) {
                addOnce(autotitle->streamIdentification());
                const pf::Range run = getAutotitleRangeAtOffset(text, offset);
                // Steps over the whole run, and by at least one character, so the scan cannot
                // stand still.
                offset = std::max(offset + 1, run.location + run.length);
                continue;
            }
            VXLog_imp(1, "%s: unexpected character (%x)", kAddUsedAutotitleStreamOperation, unsigned(c));
        } else if (auto* rowGroup = pf::as<VXTableRowGroupInterface>(text->attributeAtIndex(kInlineTableRowGroupKey, offset, nullptr))) {
            // Cells are read in index order, and streams in them are listed where the table stands
            // in the text. Tables inside a cell are not entered.
            for (uint64_t i = 0; i < rowGroup->cellCount(); ++i)
                if (VXTableCellInterface* cell = rowGroup->cellAtIndex(i))
                    if (cell->contents())
                        addUsedAutotitleStreamToArrayDigInPagesDigInTablesDoContinuations(cell->contents(), streams, false,
                                                                                          false, false);
        }
        ++offset;
    }
    // Headers and footers come after the body, so their streams are appended only if the body did
    // not use them. Tables inside them are searched even when `digInTables` is false.
    if (digInPages)
        forEachHooterText(text, [&](pf::AttributedString* hooter, const QString&, pf::Range) {
            addUsedAutotitleStreamToArrayDigInPagesDigInTablesDoContinuations(hooter, streams, false, true, false);
        });
    if (doContinuations) {
        const uint64_t length = text->length();
        for (uint64_t at = 0; at < length;) {
            pf::Range run;
            pf::Object* stream = text->attributeAtIndexLongestEffectiveRangeInRange(xml_continuation_stream, at, &run, {0, length});
            // An empty identification names no stream and is left out.
            if (stream && !pf::stringValue(stream).isEmpty())
                addOnce(pf::stringValue(stream));
            at = run.location + std::max<uint64_t>(run.length, 1);
        }
    }
}

// ---- titles ----

pf::Ref<pf::AttributedString> autotitleTitleFromRangeWithFormat(const pf::AttributedString* text, pf::Range range,
                                                                const VXAutotitleFormat* format)
{
    // Works on a copy; the source text is not changed.
    auto copy = text->attributedSubstringFromRange(range)->mutableCopy();
    flattenDiggingPlacesRemoveNormalInlinesRemoveCustomInlinesRemoveAnnotationsFlattenParagraphs(copy.get(), 2047, true,
                                                                                                true, true, true);
    // Trimming follows flattening, so white space left at the ends once inline objects are gone is
    // removed as well.
    trimWhitespace(copy.get());
    // The end mark takes the attributes of the last remaining character. If nothing remains, those
    // at the start of the source range serve, so that offset must hold a character even for an
    // empty title.
    const pf::Dictionary* endAttributes = copy->length() > 0 ? copy->attributesAtIndex(copy->length() - 1, nullptr)
                                                             : text->attributesAtIndex(range.location, nullptr);
    copy->appendAttributedString(pf::AttributedString::create(eotString(), pf::Ref<pf::Dictionary>(const_cast<pf::Dictionary*>(endAttributes))).get());

    pf::Ref<pf::MutableDictionary> titleAttributes;
    if (format && format->titleElementAttributes())
        titleAttributes = format->titleElementAttributes()->mutableCopy();
    // A character style in the title attributes wins; the paragraph style's own is used only when
    // there is none.
    if (format && format->paragraphAttributes() && (!titleAttributes || !titleAttributes->objectForKey(kCharacterStyleKey)))
        if (pf::Object* characterStyle =
                associatedCharacterStyleOfParagraphStyle(format->paragraphAttributes()->objectForKey(xml_paragraph_style))) {
            if (!titleAttributes)
                titleAttributes = pf::MutableDictionary::create();
            titleAttributes->setObjectForKey(pf::Ref<pf::Object>(characterStyle), kCharacterStyleKey);
        }
    if (!titleAttributes || titleAttributes->count() == 0)
        return pf::dynamicCast<pf::AttributedString>(copy->copy());

    auto wrapper = VXString::initByWrappingMutableAttributedStringInsideTable(copy.get(), false);
    // Leaves out the end mark: "  Intro " becomes "Intro" plus the mark, 6 characters, and the
    // attributes go on {0, 5}.
    const pf::Range title{0, copy->length() - 1};
    // The character style goes on first, so that the single attributes applied in the loop lie
    // over it and are not lost to it.
    if (pf::Object* style = titleAttributes->objectForKey(kCharacterStyleKey))
        applyCharacterAttributeValueRangeAutotitleConfigurationSmartCharacterStyleApplicationChangeAuthor(
            wrapper.get(), kCharacterStyleKey, pf::Ref<pf::Object>(style), title, nullptr, true, nullptr);
    for (const pf::Dictionary::Entry& entry : titleAttributes->entries()) {
        const QString name = pf::stringValue(entry.key);
        const pf::Ref<pf::Object>& value = entry.value;
        if (name == kCharacterStyleKey)
            continue;
        if (name == kCharacterStyleVariationKey) {
            auto* variation = pf::as<VXCharacterStyleVariation>(value);
            // A variation of 0 varies nothing and is not written.
            if (!variation || variation->value() == 0)
                continue;
        }
        applyCharacterAttributeValueRangeAutotitleConfigurationSmartCharacterStyleApplicationChangeAuthor(
            wrapper.get(), name, value, title, nullptr, false, nullptr);
    }
    return pf::dynamicCast<pf::AttributedString>(wrapper->detachMutableAttributedString()->copy());
}

// ---- applying changes ----

bool applyAutotitleChangesLengthChangeClientXRefTargetsUseMentionFormatDigInPagesDigInTablesDoContinuations(
    pf::MutableAttributedString* text, const pf::Dictionary* changes, VXElementLengthChangeNotificationClient* client,
    pf::MutableDictionary* xrefTargets, bool useMentionFormat, bool digInPages, bool digInTables, bool doContinuations)
{
    // Nothing is touched without a text or without changes.
    if (!text || !changes)
        return false;
    AutotitleChangePass pass{text, changes, client, xrefTargets, useMentionFormat};
    uint64_t offset = 0;
    // The length is looked up anew on every turn, because the edits in the loop lengthen and
    // shorten the text.
    while ((offset = nextAutotitleOrTableOffset(text, offset, digInTables)) != pf::NotFound) {
        const char16_t c = text->characterAtIndex(offset).unicode();
        if (c == VXTableRowGroupCharacter) {
            applyAutotitleChangesToTable(pass, offset);
            ++offset;
            continue;
        }
        // Held by reference, since deleting or replacing the run can release the text's own hold
        // on the object.
        pf::Ref<VXAutotitle> autotitle(autotitleAt(text, offset));
        if (!autotitle) {
            VXLog_imp(1, "%s: no attribute for character", kApplyAutotitleChangesOperation);
            ++offset;
            continue;
        }
        const pf::Range run = getAutotitleRangeAtOffset(text, offset);
        auto* change = pf::as<VXAutotitleStreamChangeDescription>(changes->objectForKey(autotitle->streamIdentification()));
        const int32_t type = change ? change->type() : VXAutotitleStreamChangeDescription::Skip;
        if (type == VXAutotitleStreamChangeDescription::Delete) {
            text->deleteCharactersInRange(run);
            pass.changed = true;
            if (!useMentionFormat)
                tellLengthChange(client, run, -int64_t(run.length));
            // The text behind has moved up: after deleting {4, 3} the next character to look at is
            // at 4. A deleted autotitle also skips the cross-reference step below.
            offset = run.location;
            continue;
        }
        // Puts the new autotitle into `autotitle`, so the step below records the renewed one and
        // not the one just replaced.
        if (type == VXAutotitleStreamChangeDescription::Change)
            offset = applyAutotitleChange(pass, change, run, &autotitle);
        else
            offset = std::max(offset + 1, run.location + run.length);
        // Done for unchanged autotitles too, so the dictionary covers those that stay as well as
        // those that move.
        if (xrefTargets && !autotitle->xRefTargetID().isEmpty())
            xrefTargets->setObjectForKey(VXXRefKimboaInfoWithAutotitle(autotitle.get()), autotitle->xRefTargetID());
    }
    if (digInPages)
        applyAutotitleChangesToHooters(pass);
    if (doContinuations)
        applyAutotitleChangesToContinuations(pass);
    // Inserting or removing a break moves paragraph borders, which attributes spanning whole
    // paragraphs must follow. It runs once, after the last edit; a cell whose breaks changed was
    // repaired by its own nested call.
    if (pass.prefixChanged)
        fixRangingAttributesInRangeDoPagesAndSections(text, {0, text->length()}, digInPages);
    return pass.changed;
}

bool applyAutotitleChangesLengthChangeClientXRefTargets(pf::MutableAttributedString* text, const pf::Dictionary* changes,
                                                        VXElementLengthChangeNotificationClient* client,
                                                        pf::MutableDictionary* xrefTargets)
{
    // The usual settings for a document's main text: main format, headers and footers,
    // continuation marks. Tables in the main text are not entered.
    return applyAutotitleChangesLengthChangeClientXRefTargetsUseMentionFormatDigInPagesDigInTablesDoContinuations(
        text, changes, client, xrefTargets, false, true, false, true);
}
