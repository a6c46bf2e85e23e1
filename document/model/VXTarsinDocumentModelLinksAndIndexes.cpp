// Putting links, bookmarks and cross-references into any text of the
// document, generating and inserting the document's index, turning index
// marks back into plain text, and keeping story points in step with the
// story's characters and locations.

#include "document/model/VXTarsinDocumentModel.h"

#include "document/maps/VXAutotitleMap.h"
#include "document/maps/VXIndexDocumentMarkMap.h"
#include "document/maps/VXStoryPointMap.h"

#include "text/attributes/VXAttributeDictionaries.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "foundation/records/VXGeometryFunctions.h"
#include "structures/objects/VXBookmark.h"
#include "text/parts/VXDocumentPart.h"
#include "text/locations/VXDocumentTextRange.h"
#include "structures/objects/VXHyperlink.h"
#include "structures/indexes/VXIndex.h"
#include "structure-operations/conversions/VXIndexGenerator.h"
#include "structures/indexes/VXIndexMark.h"
#include "structures/notes/VXNote.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "structures/objects/VXReference.h"
#include "structure-operations/navigation/VXSegmentNavigation.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "structures/soup/VXSoup.h"
#include "structures/story/VXStory.h"
#include "structures/story/VXStoryPoint.h"
#include "structure-operations/textpart/VXStringAttributeOperations.h"
#include "foundation/strings/VXStringAdditions.h"
#include "structure-operations/editing/VXStringEditing.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "text/locations/VXTextLocationAccess.h"
#include "unicode/database/VXUDB.h"
#include "structures/crossrefs/VXXRefMap.h"
#include "structures/textmodel/VXEditableTextModel.h"

#include "pf/Number.h"
#include "pf/String.h"

#include <QSet>

#include <algorithm>

namespace {

// What an index mark becomes when no index holds its record any more.
const QString kIndexMarkTagMissingRecord = QStringLiteral("{#### error: can't find record path}");
// A section break placed as part of an inserted index, so that the index's
// own section attributes stand.
constexpr uint16_t kInsertedIndexVirtualBreakSpec = 2;

// Drops the last character whatever it is, so a name of six characters gives its first five. Empty
// text comes back unchanged.
QString linksIndexStringWithoutLastCharacter(const QString& text)
{
    return text.isEmpty() ? text : text.left(text.size() - 1);
}

// "{ Index "Top:Sub" }" for the first index that holds the record.
QString indexMarkTagForRecordID(const pf::Array* indexes, const QString& recordID)
{
    // The test on indexes sits in the loop condition, so a null list skips the loop and gives the
    // tag for a missing record.
    for (uint64_t i = 0; indexes && i < indexes->count(); ++i) {
        auto* index = pf::as<VXIndex>(indexes->objectAtIndex(i));
        if (!index)
            continue;
        // The names run from the top record down to the one asked for. An empty list means this
        // index does not hold the record, and the next index is tried.
        const QStringList names = index->recordNamesForRecordWithID(recordID);
        if (names.isEmpty())
            continue;
        pf::Ref<pf::AttributedString> indexName = index->name();
        return QStringLiteral("{ ") + linksIndexStringWithoutLastCharacter(indexName ? indexName->string() : QString()) +
               QStringLiteral(" \"") + names.join(QLatin1Char(':')) + QStringLiteral("\" }");
    }
    return kIndexMarkTagMissingRecord;
}

bool linksIndexFlagIsOn(const pf::Object* value)
{
    // A VXBool is asked directly; any other value, a null one included, goes to pf::boolValue.
    if (auto* flag = dynamic_cast<const VXBool*>(value))
        return flag->boolValue();
    return pf::boolValue(value);
}

} // namespace

// ---- hyperlinks, bookmarks, references ----

void VXTarsinDocumentModel::insertInlineModelStringAtLocation(const InlineModelStringBlock& modelString,
                                                             const VXDocumentTextRange* location)
{
    // The snapshot is taken before the change block, so it shows the document as it was before the
    // insertion.
    ensureSnapshot();
    VXChangeAuthor* author = changeAuthor();
    // Without a display mode, deletions count as not hidden.
    const bool hideDeletions = trackChangesDisplayMode_ && trackChangesDisplayMode_->shouldHideDeletions();
    wrapChangesBlock([&](VXElementLengthChangeNotificationClient* client) {
        wrapChangesToOneOffVXStringAroundTextLocation(
            [&](VXString* text) {
                // The range is counted in the text handed to this block, which is the one around
                // location: a note's or a cell's own string where the location lies in one.
                const pf::Range fine = location->fineRange();
                // The run takes the look of the text it ends at, without
                // the objects that text carries.
                const uint64_t length = text->length();
                // The end is held at the last character, since attributes can be read only where
                // one exists. In a text of 10, a range of 3 from 4 reads at 7, and an insertion at
                // 10 reads at 9. An empty text gives 0, and the lookup below is skipped.
                const uint64_t end = std::min(fine.location + fine.length, length > 0 ? length - 1 : 0);
                pf::Ref<pf::Dictionary> attributes =
                    dictionaryByRemovingInlineAttributes(length > 0 ? text->attributesAtIndex(end) : nullptr, false);
                // The run is made by a callback because the attributes it needs are not known
                // until the text has been opened here.
                pf::Ref<pf::AttributedString> run = modelString(attributes.get());
                // Author and display mode go along, so this insertion can be tracked, unlike the
                // inline replacement. No length change is reported in this method; the client is
                // passed on with the replacement.
                replaceTextInRangeWithAttributedStringLocationLengthChangeClientChangeAuthorShouldHideDeletionRespectRangingAttributesPreferRangingAttributesAtStartAutotitleConfiguration(
                    VXTextReplacement{.string = text,
                                      .range = fine,
                                      .replacement = run.get(),
                                      .location = location,
                                      .client = client,
                                      .author = author,
                                      .shouldHideDeletion = hideDeletions,
                                      .configuration = textModel_->autotitleConfiguration()});
            },
            location);
    });
}

void VXTarsinDocumentModel::insertHyperlinkAtLocation(const VXHyperlink* hyperlink, const VXDocumentTextRange* location)
{
    insertInlineModelStringAtLocation([hyperlink](const pf::Dictionary* a) { return hyperlink->modelString(a); }, location);
}

// The result starts where the insertion range started and covers one character, however long that
// range was.
pf::Ref<VXDocumentTextRange> VXTarsinDocumentModel::insertBookmarkAtLocation(const VXBookmark* bookmark,
                                                                          const VXDocumentTextRange* location)
{
    insertInlineModelStringAtLocation([bookmark](const pf::Dictionary* a) { return bookmark->modelString(a); }, location);
    return location->locationBySettingFineRange(pf::makeRange(location->fineRange().location, 1));
}

void VXTarsinDocumentModel::insertReferenceAtLocation(const VXReference* reference, const VXDocumentTextRange* location)
{
    insertInlineModelStringAtLocation([reference](const pf::Dictionary* a) { return reference->modelString(a); }, location);
}

// Tries the base itself first, then numbered forms: with "fig" and "fig-1" taken, the answer is
// "fig-2". Without a reference map each identifier counts as free and the base comes back as it
// is. The identifier is not reserved, so two calls with no insertion between them can give the
// same answer.
QString VXTarsinDocumentModel::uniqueReferenceTargetIDWithBaseString(const QString& base) const
{
    auto isFree = [this](const QString& candidate) { return !xrefMap_ || xrefMap_->xRefItemIDIsUnique(candidate); };
    if (isFree(base))
        return base;
    for (uint64_t counter = 1;; ++counter) {
        const QString candidate = base + QLatin1Char('-') + QString::number(counter);
        if (isFree(candidate))
            return candidate;
    }
}

// ---- the document index ----

pf::Ref<pf::Dictionary> VXTarsinDocumentModel::indexLocatorsMapForDocumentIndex(const VXIndex* index)
{
    // The result depends on the text, the planned pages and the titles at the moment of the call.
    // insertIndexAtLocationForDocumentIndex relies on this: it calls once before and once after
    // its insertion and compares the two.
    auto markMap = VXIndexDocumentMarkMap::create();
    pf::Ref<pf::Dictionary> display = index ? index->indexDisplayAttributes() : nullptr;
    // A null index, or one without display attributes, leaves the option off.
    markMap->setUseNoteTextLocationForLocators(
        display && linksIndexFlagIsOn(display->objectForKey(QStringLiteral("index-locator-use-note-text-location"))));
    markMap->setDocumentString(pf::Ref<pf::AttributedString>(mainTextString()));
    markMap->setPlannedPages(pf::Ref<pf::Array>(plannedPages_.get()));
    markMap->setAutotitleMap(autotitleMap_);
    return pf::Ref<pf::Dictionary>(markMap->locatorsMap());
}

pf::Ref<pf::MutableAttributedString>
VXTarsinDocumentModel::generateIndexStringWithDocumentIndexLocatorsMapBaseAttributesPrefixWithSectionBreakSuffixWithSectionBreak(
    const VXIndex* index, const pf::Dictionary* locatorsMap, const pf::Dictionary* baseAttributes,
    bool prefixWithSectionBreak, bool suffixWithSectionBreak)
{
    auto generator = VXIndexGenerator::create();
    // The generator's setters take non-const objects, so the const of the parameters is cast away
    // for them here.
    generator->setIndex(pf::Ref<VXIndex>(const_cast<VXIndex*>(index)));
    generator->setLocatorsMap(pf::Ref<pf::Dictionary>(const_cast<pf::Dictionary*>(locatorsMap)));
    generator->setBaseParagraphDirection(
        baseAttributes ? pf::as<VXParagraphDirection>(baseAttributes->objectForKey(xml_direction)) : nullptr);
    pf::Ref<pf::AttributedString> generated = generator->generateIndex();
    // If the generator returns nothing, an empty string takes its place. When breaks are asked
    // for, they are still added, and the result is then those breaks alone.
    pf::Ref<pf::MutableAttributedString> text =
        generated ? generated->mutableCopy() : pf::MutableAttributedString::create(QString(), nullptr);
    // The break in front goes in before the one at the end is made, as the closing one looks at
    // the last character of the text so far.
    if (prefixWithSectionBreak) {
        pf::Ref<pf::Dictionary> attributes = dictionaryByRemovingInlineAttributes(baseAttributes, true);
        text->insertAttributedStringAtIndex(pf::AttributedString::create(sectionBreakString(), attributes).get(), 0);
    }
    if (suffixWithSectionBreak) {
        // The closing break takes the attributes of the last character, so it belongs to the index
        // and not to the text that follows. The base attributes stand in when the text is still
        // empty.
        pf::Ref<pf::Dictionary> attributes(text->length() > 0 ? text->attributesAtIndex(text->length() - 1, nullptr)
                                                               : dictionaryByRemovingInlineAttributes(baseAttributes, true).get());
        text->appendAttributedString(pf::AttributedString::create(sectionBreakString(), attributes).get());
    }
    return text;
}

// Inserts into the main text and reports the growth at offset. The caller must already have the
// main text open for modification; both calls below do.
void VXTarsinDocumentModel::insertIndexTextAtOffset(const pf::AttributedString* text, uint64_t offset,
                                                    VXElementLengthChangeNotificationClient* client)
{
    insertAttributedCharactersOffsetRespectRangingAttributesVirtualBreakSpecChangeAuthorIsReplaceAutotitleConfiguration(
        mainTextWrapper(), text, offset, true, kInsertedIndexVirtualBreakSpec, changeAuthor(), false,
        textModel_->autotitleConfiguration());
    if (client)
        client->elementLengthChangedAtTextLocationRangeDelta(VXDocumentTextRange::plainLocation(offset).get(),
                                                             int64_t(text->length()));
}

void VXTarsinDocumentModel::insertIndexAtLocationForDocumentIndex(const VXDocumentTextRange* location, const VXIndex* index)
{
    // The index can stand in the main text proper alone: a location within a note, a cell or an
    // object is turned away.
    if (!location || !location->isPlain() || !index)
        return;
    pf::MutableAttributedString* mainText = mainTextString();
    const uint64_t offset = location->fineOffset();
    // The character at offset is read below for its attributes and for the break test, so the very
    // end of the text is not accepted.
    if (offset >= mainText->length())
        return;
    // The index stands in a section of its own: it opens one unless a
    // section or page range starts right there, and closes it unless the
    // text ends or a new section starts right after.
    const bool prefix = offset >= 2 && !VXUDB_IsSectionBreak(mainText->characterAtIndex(offset - 1).unicode());
    // Looks at the character that will follow the index, which is the one at offset now. In a text
    // of 10, offset 9 gets no closing break, while offset 8 gets one unless character 8 is a
    // section break itself.
    const bool suffix = offset + 1 < mainText->length() && !VXUDB_IsSectionBreak(mainText->characterAtIndex(offset).unicode());
    // A copy, because the text changes under the original and these attributes are needed again
    // for the second generation.
    pf::Ref<pf::Dictionary> baseAttributes = pf::dynamicCast<pf::Dictionary>(mainText->attributesAtIndex(offset, nullptr)->copy());

    // These page numbers come from the flow without the index. They are kept to be compared with
    // the ones after the insertion.
    pf::Ref<pf::Dictionary> locators = indexLocatorsMapForDocumentIndex(index);
    pf::Ref<pf::AttributedString> text =
        generateIndexStringWithDocumentIndexLocatorsMapBaseAttributesPrefixWithSectionBreakSuffixWithSectionBreak(
            index, locators.get(), baseAttributes.get(), prefix, suffix);
    if (text->length() == 0)
        return;
    wrapChangesBlock([&](VXElementLengthChangeNotificationClient* client) {
        mainTextWrapper()->startModification();
        insertIndexTextAtOffset(text.get(), offset, client);
        mainTextWrapper()->endModification();
    });

    // The index itself takes pages: marks after it may now stand on later
    // pages than the ones it lists. Generated once more, from the flow that
    // included it, its numbers are right.
    pf::Ref<pf::Dictionary> locatorsAfter = indexLocatorsMapForDocumentIndex(index);
    // Equal maps mean the index moved none of the places it lists, so the text already inserted is
    // right and the second round is left out.
    if (VXObjectsOrNilsEqual(locators.get(), locatorsAfter.get()))
        return;
    // Taking out the first index and putting in the second happen within one modification, so the
    // text is not left without an index in between. There is no third round, even if the second
    // index differs in length from the first.
    wrapChangesBlock([&](VXElementLengthChangeNotificationClient* client) {
        mainTextWrapper()->startModification();
        // Must be read before text is assigned again further down: the length to take out is that
        // of the index now standing in the document, not that of the new one.
        const uint64_t insertedLength = text->length();
        removeCharactersInRangeChangeAuthorHideDeletionsIsReplacePreferRangingAttributesAtStart(
            mainTextWrapper(), pf::makeRange(offset, insertedLength), nullptr, false, true, false);
        // The removal is reported here and the insertion by insertIndexTextAtOffset, so the client
        // hears of two changes at the same offset.
        if (client)
            client->elementLengthChangedAtTextLocationRangeDelta(VXDocumentTextRange::plainLocation(offset).get(),
                                                                 -int64_t(insertedLength));
        // The old answers for prefix and suffix still hold: with the first index gone, the same
        // characters stand around offset as before.
        text = generateIndexStringWithDocumentIndexLocatorsMapBaseAttributesPrefixWithSectionBreakSuffixWithSectionBreak(
            index, locatorsAfter.get(), baseAttributes.get(), prefix, suffix);
        insertIndexTextAtOffset(text.get(), offset, client);
        mainTextWrapper()->endModification();
    });
}

// Each mark is taken out and a readable tag is put in at the end of the word it stood at. Marks
// are searched for one at a time, from the end of the last tag, since each replacement shifts the
// text behind it.
void VXTarsinDocumentModel::flattenIndexMarksInDocument()
{
    wrapChangesBlock([&](VXElementLengthChangeNotificationClient* client) {
        VXString* mainText = mainTextWrapper();
        // Shared by all lookups of a holding string in this loop.
        VXTextLocationAccessCache cache;
        VXTextLocationAccessCacheInit(&cache);
        // The main text is opened at the first mark found, so a document without index marks is
        // not modified.
        bool started = false;
        pf::Ref<VXDocumentTextRange> from = VXDocumentTextRange::zeroRange();
        while (pf::Ref<VXDocumentTextRange> found = findNextIndexMarkStartingAt(mainTextString(), from.get())) {
            auto* mark = pf::as<VXIndexMark>(inlineAtLocation(found.get()).get());
            pf::Ref<VXDocumentTextRange> markLocation = found->locationBySteppingOutOfInline();
            const uint64_t offset = markLocation->fineOffset();
            // A mark takes one character, and this range is both what is removed and what is
            // reported.
            markLocation = markLocation->locationBySettingFineRange(pf::makeRange(offset, 1));
            // Copied out before the removal, as the mark goes with its character. Without a mark
            // object the ID stays empty.
            const QString recordID = mark ? mark->recordID() : QString();
            if (!started) {
                mainText->startModification();
                started = true;
            }
            // The mark may stand in a note or a cell. Offsets from here on count within the
            // holder, not within the main text.
            pf::Ref<VXString> holder = mainText->editableVXStringEnclosingDocumentPartTextLocationAccessCache(
                markLocation->documentPart(), markLocation->location(), &cache);
            holder->startModification();
            // The mark has to go before the word is looked up, or its placeholder would still
            // stand in the text being measured.
            removeCharactersInRangeChangeAuthorHideDeletionsIsReplacePreferRangingAttributesAtStart(
                holder.get(), pf::makeRange(offset, 1), nullptr, false, false, false);
            if (client)
                client->elementLengthChangedAtTextLocationRangeDelta(markLocation.get(), -1);

            // The word is measured in the shortened text. With the mark gone from offset 1 and a
            // word range of 0 to 3, the tag goes in at 3, and a tag of 12 characters makes the
            // search go on at 15.
            const pf::Range word = holder->getWordRangeAtOffset(offset);
            const uint64_t insertAt = word.location + word.length;
            const QString tag = indexMarkTagForRecordID(textModel_->documentIndexes(), recordID);
            insertCharactersAtOffset(holder.get(), tag, insertAt);
            pf::Ref<VXDocumentTextRange> tagLocation = markLocation->locationBySettingFineRange(pf::makeRange(insertAt, 0));
            // Reported apart from the removal, because the two changes can lie at different
            // offsets: one where the mark was, the other at the end of the word.
            if (client)
                client->elementLengthChangedAtTextLocationRangeDelta(tagLocation.get(), int64_t(tag.size()));
            holder->endModification();
            // The tag holds no mark: the search goes on after it.
            from = markLocation->locationBySettingFineRange(pf::makeRange(insertAt + uint64_t(tag.size()), 0));
        }
        // Closes what the first mark opened; without a mark there is nothing to close.
        if (started)
            mainText->endModification();
    });
}

// ---- story points and story elements ----

void VXTarsinDocumentModel::clearReferencesForStoryElementsAreCharacters(const pf::Array* elements, bool areCharacters)
{
    // The points hold their characters and locations by key, so the elements are reduced to a set
    // of keys first. A null list, or one without soup objects, gives an empty set and ends the
    // call.
    QSet<QString> keys;
    for (uint64_t i = 0; elements && i < elements->count(); ++i)
        if (auto* element = pf::as<VXSoupModelObject>(elements->objectAtIndex(i)))
            keys.insert(element->soupKey());
    if (keys.isEmpty())
        return;
    VXString* mainText = mainTextWrapper();
    VXTextLocationAccessCache cache;
    VXTextLocationAccessCacheInit(&cache);
    bool started = false;
    pf::Ref<VXDocumentTextRange> from = VXDocumentTextRange::zeroRange();
    while (pf::Ref<VXDocumentTextRange> found = findNextStoryPointStartingAt(mainTextString(), from.get())) {
        // Moved on before any of the checks below, so that a point passed over by one of them is
        // not found again without end.
        from = found->endLocation();
        auto* point = pf::as<VXStoryPoint>(inlineAtLocation(found.get()).get());
        pf::Ref<VXDocumentTextRange> run = rangeOfTextInlineAtLocation(found.get());
        if (!point || !run)
            continue;
        // areCharacters picks which of the two lists is filtered; the other is carried over as it
        // is.
        pf::Array* list = areCharacters ? point->storyCharacters() : point->storyLocations();
        if (!list || list->count() == 0)
            continue;
        auto kept = pf::MutableArray::create();
        for (uint64_t i = 0; i < list->count(); ++i)
            if (!keys.contains(pf::stringValue(list->objectAtIndex(i))))
                kept->addObject(pf::Ref<pf::Object>(list->objectAtIndex(i)));
        // Entries are dropped and never added, so an equal count means that this point named none
        // of the elements and can stay as it is.
        if (kept->count() == list->count())
            continue;
        // The point is not altered in place. A new one is made from the same values, with the
        // filtered list in place of the old one; a field added to the values has to be copied here
        // too, or it is lost.
        VXStoryPoint::Values values;
        values.name = point->name();
        values.storyCharacters = pf::Ref<pf::Array>(point->storyCharacters());
        values.storyLocations = pf::Ref<pf::Array>(point->storyLocations());
        (areCharacters ? values.storyCharacters : values.storyLocations) = pf::dynamicCast<pf::Array>(kept->copy());
        values.time = point->time();
        values.importance = point->importance();
        values.comment = pf::Ref<VXMetadataComment>(point->comment());
        values.tags = pf::Ref<VXTagSet>(point->tags());
        // The runtime identification is carried over, so the new object still counts as the same
        // point.
        auto changed = VXStoryPoint::initWithValuesRuntimeIdentification(std::move(values), point->runtimeIdentification());
        if (!started) {
            mainText->startModification();
            started = true;
        }
        pf::Ref<VXString> holder = mainText->editableVXStringEnclosingDocumentPartTextLocationAccessCache(
            run->documentPart(), run->location(), &cache);
        holder->startModification();
        // Sets an attribute over the whole run of the point. No character is added or removed, so
        // the place where the search goes on stays right and no length change is reported.
        applyInlineAttributeValueRange(holder.get(), kInlineStoryPointKey, changed, run->fineRange());
        holder->endModification();
    }
    if (started)
        mainText->endModification();
}

// Takes the elements out of three places in one change: the story's lists, the points in the text,
// and the soup's storage. The outer modification encloses the one that the clearing of the points
// may open.
void VXTarsinDocumentModel::removeStoryElementsAreCharacters(const pf::Array* elements, bool areCharacters)
{
    wrapChangesBlock([&](VXElementLengthChangeNotificationClient*) {
        mainTextWrapper()->startModification();
        if (VXStory* story = textModel_->story()) {
            if (areCharacters)
                story->removeCharacters(elements);
            else
                story->removeLocations(elements);
        }
        // The points let go of the keys before the storage under those keys is deleted below.
        clearReferencesForStoryElementsAreCharacters(elements, areCharacters);
        if (VXSoup* soup = textModel_->soup())
            for (uint64_t i = 0; elements && i < elements->count(); ++i)
                if (auto* element = pf::as<VXSoupModelObject>(elements->objectAtIndex(i)))
                    soup->deleteStorageForKey(element->soupKey());
        mainTextWrapper()->endModification();
    });
}

// The index counts the records of the story point map as it stands now, and must lie within them.
// The result is an empty range made inline for a story point, which the replace methods can take
// as it is.
pf::Ref<VXDocumentTextRange> VXTarsinDocumentModel::locationForStoryPointMapIndex(uint64_t index)
{
    const VXStoryPointMapRecord& record = storyPointsMap_->records().at(index);
    pf::Ref<VXDocumentPart> part = VXDocumentPart::mainColumnPart();
    VXTextLocation location = record.locations.mainLocation;
    // For a point in a note, the main location is the note's anchor and the note location is the
    // place inside the note. The anchor goes into the note pointer and the inner place becomes the
    // location.
    if (record.locations.inNote) {
        const VXTextLocation anchor = record.locations.mainLocation;
        auto* note = pf::as<VXNote>(noteAtTextLocation(mainTextString(), anchor));
        // If no note is found at the anchor, the pointer is made with the ID 0.
        part = VXDocumentPart::documentPartWithNotePointer(VXNotePointerMake(note ? note->runtimeID() : 0, anchor));
        location = record.locations.noteLocation;
    }
    return VXDocumentTextRange::documentTextRangeWithDocumentPartRange(part, VXTextLocationRangeMake(location, 0))
        ->locationByMakingInline(kILT_StoryPoint);
}

void VXTarsinDocumentModel::deleteStoryPointsAtIndexes(const std::vector<uint64_t>& indexes)
{
    // Sorted and without repeats: 5, 2, 5 becomes 2, 5. A repeated index would otherwise lead to a
    // second removal at a place already emptied.
    std::vector<uint64_t> ascending = indexes;
    std::sort(ascending.begin(), ascending.end());
    ascending.erase(std::unique(ascending.begin(), ascending.end()), ascending.end());
    // All indexes are turned into locations before the first deletion, because they refer to the
    // map as it was when the caller chose them.
    std::vector<pf::Ref<VXDocumentTextRange>> locations;
    for (uint64_t index : ascending)
        locations.push_back(locationForStoryPointMapIndex(index));

    // Triggers stay off until the last point is gone and the main text is closed again.
    disableTriggers();
    mainTextWrapper()->startModification();
    while (!locations.empty()) {
        pf::Ref<VXDocumentTextRange> deleted = locations.front();
        locations.erase(locations.begin());
        // The length has to be measured before the deletion, as the run cannot be found
        // afterwards. With points at 10 and 20 and a run of 1, the second location moves to 19.
        // Where no run is found the length is 0 and nothing moves.
        pf::Ref<VXDocumentTextRange> run = rangeOfTextInlineAtLocation(deleted.get());
        const uint64_t length = run ? run->fineRange().length : 0;
        // A null point makes this call a removal.
        replaceStoryPointAtLocationWithStoryPointMarker(deleted.get(), nullptr, nullptr);
        // Later points in the same text move back by what was taken out.
        for (const auto& remaining : locations)
            remaining->elementLengthChangedAtTextLocationRangeDelta(deleted.get(), -int64_t(length));
    }
    mainTextWrapper()->endModification();
    enableTriggers();
}

// A null storyPoint removes the point at the index. Triggers are held back around the edit in the
// same order as in the deletion above: off before the main text opens, on after it closes.
void VXTarsinDocumentModel::replaceStoryPointAtIndexWithStoryPointMarker(uint64_t index, VXStoryPoint* storyPoint,
                                                                       VXMarkerType* marker)
{
    disableTriggers();
    mainTextWrapper()->startModification();
    replaceStoryPointAtLocationWithStoryPointMarker(locationForStoryPointMapIndex(index).get(), storyPoint, marker);
    mainTextWrapper()->endModification();
    enableTriggers();
}
