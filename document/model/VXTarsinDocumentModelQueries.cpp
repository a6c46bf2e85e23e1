// What the index pane, the citation and bibliography windows, the outline
// and the editors ask of a whole document: dropping index records nothing
// refers to any more, finding notes by document part, removing a link but
// keeping its text, the citations of the last flow with the text in front of
// each, the bibliography settings as one object, outline captions and the
// first page's thumbnail.

#include "document/model/VXTarsinDocumentModel.h"

#include "document/maps/VXAutotitleMap.h"
#include "document/maps/VXCitationMap.h"
#include "document/model/VXCitationPreText.h"
#include "document/flow/VXPageThumbnailRenderer.h"

#include "structures/citations/VXBibliographyConfiguration.h"
#include "text/parts/VXDocumentPart.h"
#include "text/locations/VXDocumentTextRange.h"
#include "structures/ranges/VXDocumentTextRangeAccess.h"
#include "structures/citations/VXExternalCitation.h"
#include "structures/objects/VXHyperlink.h"
#include "attributes/values/VXImageDecoding.h"
#include "structures/indexes/VXIndex.h"
#include "structures/indexes/VXIndexMark.h"
#include "foundation/logging/VXLog.h"
#include "structure-operations/navigation/VXMainTextNoteFinder.h"
#include "structures/notes/VXNote.h"
#include "structure-operations/navigation/VXNoteTextLocation.h"
#include "structure-operations/navigation/VXSegmentNavigation.h"
#include "structures/soup/VXSoup.h"
#include "structure-operations/editing/VXStringEditing.h"
#include "text/locations/VXTextLocationAccess.h"
#include "structures/textmodel/VXEditableTextModel.h"

#include "pf/Set.h"
#include "pf/String.h"

namespace {

// Handed to the thumbnail renderer as the side to fit; it has to agree with the name of
// generate1024x1024Thumbnail.
constexpr int kQueriesThumbnailSide = 1024;

// The soup keys of every index record the soup holds.
std::vector<QString> indexRecordKeysOfSoup(const VXSoup* soup)
{
    // The keys are copied into a list of their own, so the caller can delete storage while going
    // through them.
    std::vector<QString> keys;
    pf::Ref<pf::Array> storage = soup->allStorage();
    for (uint64_t i = 0; i < storage->count(); ++i)
        if (auto* entry = pf::as<VXSoupStorageObject>(storage->objectAtIndex(i)))
            if (entry->modelClass() == VXIndexRecord::soupModelClass())
                keys.push_back(entry->soupKey());
    return keys;
}

} // namespace

// Copies the entries into a new dictionary of the model's own, so entries the caller adds to its
// dictionary later do not show up here. Null leaves an empty dictionary, not a missing one.
void VXTarsinDocumentModel::setStringToIndexRecordAssociationDictionary(const pf::Dictionary* dictionary)
{
    stringToIndexRecordAssociationDictionary_ = pf::MutableDictionary::create();
    if (dictionary)
        stringToIndexRecordAssociationDictionary_->addEntriesFromDictionary(dictionary);
}

// ---- index maintenance ----

void VXTarsinDocumentModel::garbageCollectDocumentIndexes()
{
    // Works in two passes: the document's indexes first report the record IDs they refer to, then
    // each record in the soup that none of them named is removed. With records A, B and C and
    // indexes naming A and C, B goes. Marks in the text do not keep a record alive; those pointing
    // to B are taken out with it.
    VXSoup* soup = textModel_ ? textModel_->soup() : nullptr;
    if (!soup)
        return;
    pf::Ref<pf::MutableSet> referred = pf::MutableSet::create();
    if (pf::Array* indexes = textModel_->documentIndexes())
        for (uint64_t i = 0; i < indexes->count(); ++i)
            if (auto* index = pf::as<VXIndex>(indexes->objectAtIndex(i)))
                index->collectReferredRecordIDs(referred.get());

    // This list is made once and serves both loops below, before any storage is deleted.
    const std::vector<QString> recordKeys = indexRecordKeysOfSoup(soup);
    pf::Ref<pf::MutableArray> unreferenced = pf::MutableArray::create();
    for (const QString& key : recordKeys) {
        // Each key is boxed anew, so the lookup depends on strings comparing by value and not by
        // identity.
        pf::Ref<pf::String> boxed = pf::String::make(key);
        if (!referred->containsObject(boxed.get()))
            unreferenced->addObject(boxed);
    }
    if (unreferenced->count() == 0)
        return;

    // References go before the records do: first those held by other records, then the marks in
    // the text. Deleting the storage first would leave both pointing at keys the soup no longer
    // has.
    pf::Ref<pf::Set> unreferencedSet = pf::Set::withArray(unreferenced.get());
    for (const QString& key : recordKeys) {
        pf::Ref<VXSoupModelObject> handle = soup->modelObjectForKey(key);
        if (auto* record = pf::as<VXIndexRecord>(handle))
            record->clearNonStructureReferencesToRecordIDs(unreferencedSet.get());
    }
    clearIndexRecordReferencesForIndexRecordsWithIDs(unreferenced.get());
    for (uint64_t i = 0; i < unreferenced->count(); ++i)
        soup->deleteStorageForKey(pf::as<pf::String>(unreferenced->objectAtIndex(i))->value());
}

// Removes from the text each index mark whose record ID is in the list. The search runs forward
// from the start, one mark at a time, and continues on the text as already changed.
void VXTarsinDocumentModel::clearIndexRecordReferencesForIndexRecordsWithIDs(const pf::Array* recordIDs)
{
    if (!recordIDs || recordIDs->count() == 0)
        return;
    // The set makes the test for each mark a single lookup instead of a walk through the list.
    pf::Ref<pf::Set> doomed = pf::Set::withArray(recordIDs);
    wrapChangesBlock([&](VXElementLengthChangeNotificationClient* client) {
        VXString* mainText = mainTextWrapper();
        VXTextLocationAccessCache cache;
        VXTextLocationAccessCacheInit(&cache);
        // The main text's modification bracket opens at the first mark to be removed. A text
        // without such marks is never reported as modified.
        bool modifying = false;
        pf::Ref<VXDocumentTextRange> from = VXDocumentTextRange::zeroRange();
        while (pf::Ref<VXDocumentTextRange> mark = findNextIndexMarkStartingAt(mainTextString(), from.get())) {
            pf::Ref<pf::Object> markObject = inlineAtLocation(mark.get());
            auto* indexMark = pf::as<VXIndexMark>(markObject);
            if (indexMark && doomed->containsObject(pf::String::make(indexMark->recordID()).get())) {
                if (!modifying) {
                    mainText->startModification();
                    modifying = true;
                }
                // The mark may sit in a nested text, so the edit goes to the string that directly
                // holds it, inside that string's own bracket. The main text's bracket stays open
                // around all of them.
                pf::Ref<VXString> holder = mainText->editableVXStringEnclosingDocumentPartTextLocationAccessCache(
                    mark->documentPart(), mark->location(), &cache);
                // Seen from the enclosing text the mark is a single character. Stepping out and
                // setting the length to 1 selects just that character for removal.
                pf::Ref<VXDocumentTextRange> placeholder = mark->locationBySteppingOutOfInline()->locationBySettingRangeLength(1);
                // A mark is no text of the document: it leaves untracked.
                holder->startModification();
                removeCharactersInRangeChangeAuthorHideDeletionsIsReplacePreferRangingAttributesAtStart(
                    holder.get(), placeholder->fineRange(), nullptr, false, false, false);
                holder->endModification();
                // The length change is reported after the removal, with the position the character
                // had and a delta of -1, so that positions kept elsewhere can move along.
                if (client)
                    client->elementLengthChangedAtTextLocationRangeDelta(placeholder.get(), -1);
                // The character after the mark now stands where it stood.
                mark = placeholder->locationBySettingRangeLength(0);
            }
            // For a mark that stays, this moves past it, without which the loop would find the
            // same mark forever.
            from = mark->endLocation();
        }
        // Closes the bracket only if one was opened, so starts and ends stay paired.
        if (modifying)
            mainText->endModification();
    });
}

// ---- links and notes ----

void VXTarsinDocumentModel::removeHyperlinkAtLocation(const VXDocumentTextRange* location)
{
    // The object is held by a counted reference for the whole method, since the link is taken out
    // of the text while its display text is still being used.
    pf::Ref<pf::Object> linkObject = inlineAtLocation(location);
    auto* link = pf::as<VXHyperlink>(linkObject);
    pf::Ref<VXDocumentTextRange> linkRange = rangeOfTextInlineAtLocation(location);
    if (!link || !linkRange)
        return;
    // A link without display text is replaced by an empty string, so it disappears entirely.
    pf::Ref<pf::AttributedString> shownText =
        link->displayText() ? pf::Ref<pf::AttributedString>(link->displayText()) : pf::AttributedString::create();
    ensureSnapshot();
    wrapChangesBlock([&](VXElementLengthChangeNotificationClient* client) {
        wrapChangesToOneOffVXStringAroundTextLocation(
            [&](VXString* text) {
                // The change author goes along, unlike in the removal of index marks, because this
                // edit touches text the reader sees. Without a display mode set, deletions are not
                // hidden.
                replaceTextInRangeWithAttributedStringLocationLengthChangeClientChangeAuthorShouldHideDeletionRespectRangingAttributesPreferRangingAttributesAtStartAutotitleConfiguration(
                    VXTextReplacement{.string = text,
                                      .range = linkRange->fineRange(),
                                      .replacement = shownText.get(),
                                      .location = linkRange.get(),
                                      .client = client,
                                      .author = changeAuthor(),
                                      .shouldHideDeletion = trackChangesDisplayMode_ && trackChangesDisplayMode_->shouldHideDeletions(),
                                      .configuration = autotitleConfiguration()});
            },
            location->locationBySteppingOutOfInline().get());
    });
}

// Null comes back when the finder has no note for the part or finds an object of another class.
VXNote* VXTarsinDocumentModel::noteObjectWithDocumentPart(VXDocumentPart* part) const
{
    return pf::as<VXNote>(VXMainTextNoteFinder::shared()->noteObjectWithDocumentPart(mainTextString(), part));
}

// There are two different empty answers: a default location when the document has no text, and a
// plain location at NotFound when no part was given. A caller testing for NotFound alone misses
// the first.
VXTextLocation VXTarsinDocumentModel::noteTextLocationWithDocumentPart(VXDocumentPart* part) const
{
    const pf::AttributedString* text = mainTextString();
    if (!text)
        return VXTextLocation{};
    if (!part)
        return VXTextLocationMakePlain(pf::NotFound);
    return findNoteTextLocationWithDocumentPart(text, part);
}

// ---- citations ----

pf::Array* VXTarsinDocumentModel::allCitations() const
{
    // Null before there is a citation map, as opposed to an empty array.
    return citationMap_ ? citationMap_->citations() : nullptr;
}

// Returns one entry per citation record, in the order of the map, so entry n belongs to the record
// that documentTextRangeForCitationMapIndex(n) resolves. Without a map the list is empty.
QStringList VXTarsinDocumentModel::allCitationPreTexts()
{
    QStringList preTexts;
    if (!citationMap_)
        return preTexts;
    const pf::AttributedString* mainText = mainTextString();
    uint64_t index = 0;
    for (const VXCitationMapRecord& record : citationMap_->records()) {
        const VXPassRecordLocations& where = record.locations;
        const pf::AttributedString* text = mainText;
        VXTextLocation location = where.mainLocation;
        // For a citation in a note, the main location finds the note and the note location is an
        // offset in the note's own text. If no note is there, the text becomes null and the entry
        // is handled as a bad location below.
        if (where.inNote) {
            auto* note = pf::as<VXNote>(noteAtTextLocation(mainText, where.mainLocation));
            text = note ? note->text() : nullptr;
            location = where.noteLocation;
        }
        const pf::AttributedString* enclosing = text ? attributedStringEnclosingTextLocation(text, location) : nullptr;
        std::optional<QString> preText;
        if (enclosing)
            preText =
                extractPreTextAtOffsetVariableProviderAutotitleConfigurationNoteStreamContainertReferenceResolverExpandStoryPointsInline(
                    enclosing, VXTextLocationGetFineOffset(location), this, autotitleConfiguration(),
                    noteStreamContainer(), xrefMap_.get(), expandStoryPointsInline());
        // Only a missing result counts as failure; an empty string is a valid pre-text and is kept
        // as it is.
        if (!preText) {
            VXLog_message(1, QStringLiteral("collectPreTextsWithDocumentString: bad location: primary: ") +
                                 VXTextLocationDescription(where.mainLocation) + QStringLiteral(", uses secondary: ") +
                                 QLatin1String(where.inNote ? "YES" : "NO") + QStringLiteral(", secondary: ") +
                                 VXTextLocationDescription(where.noteLocation) + QStringLiteral(", index: ") +
                                 QString::number(index));
            // A failed record still gets an entry. If the second of three fails, the list keeps
            // three entries and the third citation stays at index 2.
            preText = QStringLiteral("unable to extract pre-text");
        }
        preTexts << *preText;
        ++index;
    }
    return preTexts;
}

// Turns an index in the citation map into the range of that citation in the document. The last
// valid index is one less than the record count: with 4 records, 4 is logged and gives null.
pf::Ref<VXDocumentTextRange> VXTarsinDocumentModel::documentTextRangeForCitationMapIndex(uint64_t index)
{
    if (!citationMap_ || index >= citationMap_->recordCount()) {
        VXLog_imp(1, "%s citation map index out of bounds (%lu)",
                  "-[VXTarsinDocumentModel documentTextRangeForCitationMapIndex:]", index);
        return nullptr;
    }
    const VXPassRecordLocations& where = citationMap_->records()[index].locations;
    pf::Ref<VXDocumentPart> part;
    VXTextLocation location = where.mainLocation;
    if (where.inNote) {
        // The part for a note needs both the note's runtime ID and its place in the main text, so
        // the note object has to be looked up first.
        if (auto* note = pf::as<VXNote>(noteAtTextLocation(mainTextString(), where.mainLocation)))
            part = VXDocumentPart::documentPartWithNotePointer(VXNotePointerMake(note->runtimeID(), where.mainLocation));
        location = where.noteLocation;
    }
    // Citations outside notes get the main column as their part.
    if (!part)
        part = VXDocumentPart::mainColumnPart();
    pf::Ref<VXDocumentTextRange> citation = VXDocumentTextRange::documentTextRangeWithDocumentPartLocation(part, location);
    // The record holds a location only; the last step widens it to the range of the inline found
    // there.
    return rangeOfInlineAtLocation(mainTextString(), citation.get());
}

// ---- bibliography settings ----

pf::Ref<VXBibliographyConfiguration> VXTarsinDocumentModel::bibliographyConfiguration() const
{
    // Builds a new object from the model's separate fields on each call. Changing it has no effect
    // on the model until it is passed to setBibliographyConfiguration; a setting added to one of
    // the two methods must be added to the other, or it is lost on the way.
    pf::Ref<VXBibliographyConfiguration> configuration = VXBibliographyConfiguration::create();
    configuration->setFormatName(bib_formatName_);
    configuration->setShouldGenerateBibliography(bib_shouldGenerteBibliography_);
    configuration->setMultibibOn(bib_multibibOn_);
    configuration->setMultibibContinuous(bib_multibibContinuous_);
    configuration->setMultibibAddMasterBib(bib_multibibAddMasterBib_);
    configuration->setFormatIsNumbered(bib_formatIsNumbered_);
    return configuration;
}

void VXTarsinDocumentModel::setBibliographyConfiguration(const VXBibliographyConfiguration* configuration)
{
    // Null leaves the present settings as they are; it does not reset them.
    if (!configuration)
        return;
    // The values go through the model's setters and not straight into the fields, so whatever a
    // setter does besides storing happens here too.
    setBibFormatName(configuration->formatName());
    setBibShouldGenerteBibliography(configuration->shouldGenerateBibliography());
    setBibMultibibOn(configuration->multibibOn());
    setBibMultibibContinuous(configuration->multibibContinuous());
    setBibMultibibAddMasterBib(configuration->multibibAddMasterBib());
    setBibFormatIsNumbered(configuration->formatIsNumbered());
}

// ---- outline and thumbnail ----

QString VXTarsinDocumentModel::outlineCaptionForAutotitleMapIndex(uint64_t index)
{
    // Before there is an autotitle map the caption is a null string.
    return autotitleMap_ ? autotitleMap_->getOutlineCpationForMapLocation(index, this) : QString();
}

pf::Ref<VXImage> VXTarsinDocumentModel::generate1024x1024Thumbnail()
{
    // The renderer comes from the model's services and may be absent, in which case there is no
    // thumbnail and callers get null.
    const VXPageThumbnailRenderer* renderer = services_.thumbnailRenderer;
    return renderer ? renderer->thumbnailOfFirstPageFittingSide(this, kQueriesThumbnailSide) : nullptr;
}
