// Operations on the document's autotitles: configuration changes and the
// outline's operations on whole sections, single autotitles and bookmarks
// addressed by their place in the last flow's maps.
//
// Every heading of a stream must follow the break its stream asks for (its
// prefix character). Moving and deleting sections therefore decides, before
// anything changes, which of those breaks travel with the moved text, which
// stay behind for the heading that follows, and which must be made anew.

#include "document/model/VXTarsinDocumentModel.h"

#include "text/attributes/VXAttributeDictionaries.h"
#include "structures/autotitles/VXAutotitle.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "document/maps/VXAutotitleMap.h"
#include "structure-operations/maintenance/VXAutotitleParagraphLevels.h"
#include "structures/autotitles/VXAutotitleStream.h"
#include "structure-operations/maintenance/VXAutotitleStringAdditions.h"
#include "structures/crossrefs/VXBookmarksMap.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "text/vocabulary/VXCharacterSet.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "text/parts/VXDocumentPart.h"
#include "text/locations/VXDocumentTextRange.h"
#include "structures/textmodel/VXEditableTextModel.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "structures/notes/VXNote.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "text/editing/VXString.h"
#include "structure-operations/textpart/VXStringAttributeOperations.h"
#include "structure-operations/editing/VXStringEditing.h"
#include "structure-operations/maintenance/VXStringStructureMaintenance.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "text/locations/VXTextLocationAccess.h"
#include "text/vocabulary/VXTextView.h"
#include "unicode/database/VXUDB.h"
#include "structures/crossrefs/VXXRefMap.h"
#include "structures/crossrefs/VXXRefTargetServices.h"

#include "pf/Dictionary.h"
#include "pf/MutableAttributedString.h"
#include "pf/String.h"

namespace {

// Every kind of inline placeholder a paragraph may hold.
constexpr VXDiggingPlaceType kAutotitleOpsAllDiggingPlaces = 0x7FF;

VXAutotitle* autotitleOpsAutotitleAt(const pf::AttributedString* text, uint64_t offset)
{
    if (!text || offset >= text->length())
        return nullptr;
    return pf::as<VXAutotitle>(text->attributeAtIndex(kInlineAutotitleKey, offset, nullptr));
}

// The break the autotitle's stream asks for before it (0 for none). An
// autotitle of a stream the configuration lacks follows the fallback stream.
char16_t autotitleOpsPrefixOf(const VXAutotitleConfiguration* configuration, const VXAutotitle* autotitle)
{
    if (!configuration)
        return 0;
    VXAutotitleStream* stream = autotitle ? configuration->streamWithIdentification(autotitle->streamIdentification())
                                          : configuration->fallbackStream();
    return stream ? stream->effectivePrefixCharacter() : 0;
}

// Whether the character before `offset` is the (non-zero) prefix.
bool autotitleOpsPrefixPrecedes(const VXString* text, uint64_t offset, char16_t prefix)
{
    return prefix != 0 && offset > 0 && offset <= text->length() && text->getCharacterAtIndex(offset - 1) == prefix;
}

// One break character dressed like its neighbour, without the neighbour's
// inline object.
pf::Ref<pf::AttributedString> autotitleOpsBreakLike(char16_t character, const pf::Dictionary* neighbour)
{
    return pf::AttributedString::create(QString(QChar(character)),
                                        dictionaryByRemovingInlineAttributes(neighbour, false));
}

void autotitleOpsTell(VXElementLengthChangeNotificationClient* client, const VXDocumentTextRange* range, int64_t delta)
{
    if (client)
        client->elementLengthChangedAtTextLocationRangeDelta(range, delta);
}

void autotitleOpsTellMain(VXElementLengthChangeNotificationClient* client, pf::Range range, int64_t delta)
{
    if (client)
        autotitleOpsTell(client, VXDocumentTextRange::plainRange(range).get(), delta);
}

// The last paragraph has no break of its own: the end of the text follows.
pf::Range autotitleOpsParagraphWithoutBreak(const VXString* text, pf::Range paragraph)
{
    if (paragraph.length > 0 && VXUDBCharacterIsParagraphBreak(text->getCharacterAtIndex(pf::maxRange(paragraph) - 1)))
        --paragraph.length;
    return paragraph;
}

} // namespace

void VXTarsinDocumentModel::setAutotitleConfigurationChanges(const VXAutotitleConfiguration* configuration,
                                                             const pf::Dictionary* changes)
{
    ensureSelectionForAutotitleStreamChangeApplication(changes);
    auto descriptions = pf::MutableArray::create();
    if (changes) {
        for (const auto& [stream, description] : changes->entries())
            descriptions->addObject(description);
    }
    wrapChangesBlock([&](VXElementLengthChangeNotificationClient* client) {
        textModel_->setAutotitleConfigurationChangesLengthChangeClient(configuration, descriptions.get(), client);
    });
}

// ---- lookups ----

pf::Ref<VXDocumentTextRange> VXTarsinDocumentModel::documentTextRangeForAutotitleMapIndex(uint64_t index)
{
    pf::Ref<VXDocumentTextRange> run = autotitleRangeForAutotitleMapIndex(index);
    if (!run)
        return nullptr;
    return VXDocumentTextRange::plainLocation(pf::maxRange(run->fineRange()));
}

pf::Ref<VXDocumentTextRange> VXTarsinDocumentModel::autotitleRangeForAutotitleMapIndex(uint64_t index)
{
    if (!autotitleMap_ || index >= autotitleMap_->elementsCount())
        return nullptr;
    const uint64_t offset = autotitleMap_->elementOffsetAtIndex(index);
    pf::Range run = getAutotitleRangeAtOffset(mainTextString(), offset);
    if (run.location == pf::NotFound)
        run = pf::makeRange(offset, 0);
    return VXDocumentTextRange::plainRange(run);
}

pf::Range VXTarsinDocumentModel::documentTextRangeForAutotitleMapRange(pf::Range mapRange)
{
    pf::Range range = autotitleMap_->mapRangeToTextRange(mapRange);
    // The end-of-text character closes the text; no section owns it.
    if (range.length > 0 && pf::maxRange(range) >= mainTextWrapper()->length())
        range.length = mainTextWrapper()->length() - 1 - range.location;
    return range;
}

pf::Ref<VXDocumentTextRange> VXTarsinDocumentModel::documentTextRangeForBookmarkMapIndex(uint64_t index)
{
    VXBookmarksMap* bookmarks = xrefMap_ ? xrefMap_->bookmarksMap() : nullptr;
    if (!bookmarks || index >= bookmarks->count())
        return nullptr;
    const VXBookmarksMapItem item = bookmarks->itemAtIndex(index);
    pf::Ref<VXDocumentPart> part = VXDocumentPart::mainColumnPart();
    if (item.inNote) {
        auto* note = pf::as<VXNote>(noteAtTextLocation(mainTextString(), item.noteTextLocation));
        part = VXDocumentPart::documentPartWithNotePointer(
            VXNotePointerMake(note ? note->runtimeID() : 0, item.noteTextLocation));
    }
    return VXDocumentTextRange::documentTextRangeWithDocumentPartRange(part, VXTextLocationRangeMake(item.textLocation, 0));
}

void VXTarsinDocumentModel::replaceBookmarkAtMapIndexWithBookmarkMarker(uint64_t index, VXBookmark* bookmark,
                                                                        VXMarkerType* marker)
{
    pf::Ref<VXDocumentTextRange> at = documentTextRangeForBookmarkMapIndex(index);
    if (!at)
        return;
    pf::Ref<VXDocumentTextRange> location = at->locationBySettingRangeLength(1)->locationByMakingInline(kILT_Bookmark);
    replaceBookmarkAtLocationWithBookmarkMarker(location.get(), bookmark, marker);
}

bool VXTarsinDocumentModel::mapLocationHasContent(uint64_t mapLocation)
{
    const pf::Range section = documentTextRangeForAutotitleMapRange(pf::makeRange(mapLocation, 1));
    VXString* text = mainTextWrapper();
    const pf::Range autotitle = text->getQuantizedRangeForOffsetForward(section.location, true);
    for (uint64_t offset = pf::maxRange(autotitle); offset < pf::maxRange(section); ++offset)
        if (!VXUDBIsWhitespace(text->getCharacterAtIndex(offset)))
            return true;
    return false;
}

// ---- sections ----

pf::Ref<VXDocumentTextRange> VXTarsinDocumentModel::moveAutotitleMapRangeToMapLocation(pf::Range mapRange,
                                                                                       uint64_t mapLocation)
{
    // A target inside the moved sections has no place once they are cut out.
    if (mapLocation > mapRange.location && mapLocation < pf::maxRange(mapRange))
        return nullptr;
    VXString* text = mainTextWrapper();
    const VXAutotitleConfiguration* configuration = autotitleConfiguration();
    const uint64_t length = text->length();
    const pf::Range section = documentTextRangeForAutotitleMapRange(mapRange);
    const uint64_t start = section.location;
    uint64_t end = pf::maxRange(section);
    uint64_t target = autotitleMap_->mapLocationToTextOffset(mapLocation);
    if (target >= length)
        target = length - 1;

    // The moved heading's break goes with it, except to the very start,
    // where no break may stand; elsewhere a heading without one gets it.
    char16_t movedPrefix = autotitleOpsPrefixOf(configuration, autotitleOpsAutotitleAt(text->attributedString(), start));
    uint64_t begin = start;
    bool keepFirst = false;
    bool dropFirst = false;
    if (autotitleOpsPrefixPrecedes(text, start, movedPrefix)) {
        begin = start - 1;
        movedPrefix = 0;
        keepFirst = target != 0;
        dropFirst = target == 0;
    }
    if (target == 0)
        movedPrefix = 0;

    // The break of the heading after the sections stays with that heading;
    // when the sections start the text, that heading starts it now and
    // needs no break at all.
    bool dropLast = false;
    const char16_t followingPrefix = autotitleOpsPrefixOf(configuration, autotitleOpsAutotitleAt(text->attributedString(), end));
    if (autotitleOpsAutotitleAt(text->attributedString(), end) && autotitleOpsPrefixPrecedes(text, end, followingPrefix)) {
        if (start != 0)
            --end;
        else
            dropLast = true;
    }

    // The heading at the target keeps its own break in front of the moved
    // text (the moved text goes in before that break and a copy of it closes
    // the moved text); at the end of the text the fallback stream's break
    // closes the text before the moved sections.
    VXAutotitle* targetAutotitle = autotitleOpsAutotitleAt(text->attributedString(), target);
    char16_t targetPrefix = autotitleOpsPrefixOf(configuration, targetAutotitle);
    bool replaceTargetPrefix = false;
    if (targetAutotitle && autotitleOpsPrefixPrecedes(text, target, targetPrefix)) {
        --target;
        replaceTargetPrefix = true;
        targetPrefix = 0;
    }

    auto moved = pf::MutableAttributedString::create();
    moved->appendAttributedString(text->attributedSubstringFromRange(pf::makeRange(begin, end - begin)).get());
    if (dropFirst && moved->length() > 0)
        moved->deleteCharactersInRange(pf::makeRange(0, 1));
    if (dropLast && moved->length() > 0)
        moved->deleteCharactersInRange(pf::makeRange(moved->length() - 1, 1));
    if (moved->length() == 0)
        return nullptr;
    auto lastAttributes = [&] { return moved->attributesAtIndex(moved->length() - 1, nullptr); };
    if (targetPrefix != 0)
        moved->appendAttributedString(autotitleOpsBreakLike(targetPrefix, lastAttributes()).get());
    if (movedPrefix != 0)
        moved->insertAttributedStringAtIndex(
            autotitleOpsBreakLike(movedPrefix, moved->attributesAtIndex(0, nullptr)).get(), 0);
    if (replaceTargetPrefix)
        moved->appendAttributedString(autotitleOpsBreakLike(text->getCharacterAtIndex(target), lastAttributes()).get());
    const uint64_t movedLength = moved->length();

    wrapChangesBlock([&](VXElementLengthChangeNotificationClient* client) {
        VXChangeAuthor* author = changeAuthor();
        const bool hide = trackChangesDisplayMode_ && trackChangesDisplayMode_->shouldHideDeletions();
        text->startModification();
        const pf::Range cut = pf::makeRange(begin, end - begin);
        const pf::Range left =
            removeCharactersInRangeChangeAuthorHideDeletionsIsReplacePreferRangingAttributesAtStart(text, cut, author, hide, false, false);
        const int64_t cutDelta = int64_t(left.length) - int64_t(cut.length);
        autotitleOpsTellMain(client, cut, cutDelta);
        if (target >= end)
            target = uint64_t(int64_t(target) + cutDelta);
        insertAttributedCharactersOffsetRespectRangingAttributesVirtualBreakSpecChangeAuthorIsReplaceAutotitleConfiguration(
            text, moved.get(), target, true, 0, author, false, configuration);
        autotitleOpsTellMain(client, pf::makeRange(target, 0), int64_t(movedLength));
        if (replaceTargetPrefix) {
            const pf::Range oldPrefix = pf::makeRange(target + movedLength, 1);
            const pf::Range stays =
                removeCharactersInRangeChangeAuthorHideDeletionsIsReplacePreferRangingAttributesAtStart(text, oldPrefix, author, hide, false, false);
            autotitleOpsTellMain(client, oldPrefix, int64_t(stays.length) - 1);
        }
        text->endModification();
    });
    const uint64_t shownStart = (keepFirst || movedPrefix != 0) ? target + 1 : target;
    return VXDocumentTextRange::plainRange(pf::makeRange(shownStart, target + movedLength - shownStart));
}

void VXTarsinDocumentModel::promoteOrDemoteMapRangePromote(pf::Range mapRange, bool promote)
{
    disableTriggers();
    const pf::Range sections = documentTextRangeForAutotitleMapRange(mapRange);
    const pf::AttributedString* text = mainTextString();
    const uint64_t after = pf::maxRange(sections);
    const VXAutotitle* stop = after < text->length() ? autotitleOpsAutotitleAt(text, after) : nullptr;
    const VXAutotitleConfiguration* configuration = autotitleConfiguration();

    uint64_t offset = sections.location;
    while (offset < text->length()) {
        const uint64_t found = VXTextView(*text).firstIndexWhere(offset, text->length(),
                                                                  [](char16_t c) { return c == VXAutotitleCharacter; });
        if (found == pf::NotFound || found >= text->length())
            break;
        VXAutotitle* autotitle = autotitleOpsAutotitleAt(text, found);
        if (!autotitle) {
            offset = found + 1;
            continue;
        }
        if (autotitle == stop)
            break;
        VXAutotitleStream* stream = configuration->streamWithIdentification(autotitle->streamIdentification());
        const QString& destination = promote ? stream->parentStreamIdentification() : stream->childStreamIdentification();
        if (!stream->isStructure() || destination.isEmpty()) {
            offset = pf::maxRange(getAutotitleRangeAtOffset(text, found));
            continue;
        }
        VXAutotitleStream* newStream = configuration->streamWithIdentification(destination);
        pf::Dictionary* attributes = text->attributesAtIndex(found, nullptr);
        pf::Ref<VXAutotitle> moved =
            autotitle->autotitleByReplacingStreamIdentificationSurroundingAttributesNewFormatOldFormatModelStringLength(
                destination, attributes, newStream->mainFormat(), stream->mainFormat(),
                newStream->mainFormat()->modelStringLengthWithTitle(autotitle->attributedTitle().get()));
        pf::Ref<VXMarkerType> marker(pf::as<VXMarkerType>(attributes->objectForKey(kMarkerKey)));
        pf::Ref<VXDocumentTextRange> placed = replaceAutotitleAtLocationWithAutotitleMarker(
            VXDocumentTextRange::plainLocation(found)->locationByMakingInline(kILT_Autotitle).get(), moved.get(),
            marker.get());
        offset = placed ? std::max(found + 1, pf::maxRange(placed->fineRange())) : found + 1;
    }
    enableTriggers();
}

pf::Ref<VXDocumentTextRange> VXTarsinDocumentModel::deleteAutotitleMapRange(pf::Range mapRange)
{
    VXString* text = mainTextWrapper();
    const VXAutotitleConfiguration* configuration = autotitleConfiguration();
    const pf::Range section = documentTextRangeForAutotitleMapRange(mapRange);
    const uint64_t start = section.location;
    const uint64_t end = pf::maxRange(section);

    // Which break survives: the deleted heading's own (mode 0), the next
    // heading's moved in front (mode 2), the deleted one turned into the
    // next one's (mode 1), or none (mode 3, nothing after needs it).
    enum class Mode { Keep, ReplaceBreak, InsertBreak, RemoveBreak };
    Mode mode = Mode::Keep;
    char16_t followingPrefix = 0;
    if (start != 0) {
        char16_t ownPrefix = autotitleOpsPrefixOf(configuration, autotitleOpsAutotitleAt(text->attributedString(), start));
        if (!autotitleOpsPrefixPrecedes(text, start, ownPrefix))
            ownPrefix = 0;
        VXAutotitle* following = end + 1 < text->length() ? autotitleOpsAutotitleAt(text->attributedString(), end) : nullptr;
        followingPrefix = following ? autotitleOpsPrefixOf(configuration, following) : 0;
        if (following && autotitleOpsPrefixPrecedes(text, end, followingPrefix))
            mode = ownPrefix == 0 ? Mode::InsertBreak : ownPrefix != followingPrefix ? Mode::ReplaceBreak : Mode::Keep;
        else
            mode = ownPrefix != 0 ? Mode::RemoveBreak : Mode::Keep;
    }

    pf::Range remaining;
    wrapChangesBlock([&](VXElementLengthChangeNotificationClient* client) {
        VXChangeAuthor* author = changeAuthor();
        const bool hide = trackChangesDisplayMode_ && trackChangesDisplayMode_->shouldHideDeletions();
        text->startModification();
        uint64_t removalStart = start;
        switch (mode) {
        case Mode::RemoveBreak: {
            const pf::Range prefix = pf::makeRange(start - 1, 1);
            const pf::Range stays =
                removeCharactersInRangeChangeAuthorHideDeletionsIsReplacePreferRangingAttributesAtStart(text, prefix, author, hide, false, false);
            autotitleOpsTellMain(client, prefix, int64_t(stays.length) - 1);
            removalStart = start - 1 + stays.length;
            break;
        }
        case Mode::InsertBreak:
            insertCharactersAtOffset(text, QString(QChar(followingPrefix)), start);
            autotitleOpsTellMain(client, pf::makeRange(start, 0), 1);
            removalStart = start + 1;
            break;
        case Mode::ReplaceBreak: {
            const pf::Range replaced =
                replaceTextInRangeWithStringLocationLengthChangeClientChangeAuthorShouldHideDeletionAutotitleConfiguration(
                    text, pf::makeRange(start - 1, 1), QString(QChar(followingPrefix)), VXDocumentTextRange::zeroRange().get(),
                    client, author, hide, configuration);
            removalStart = pf::maxRange(replaced);
            break;
        }
        case Mode::Keep:
            break;
        }
        const pf::Range removed = pf::makeRange(removalStart, section.length);
        remaining =
            removeCharactersInRangeChangeAuthorHideDeletionsIsReplacePreferRangingAttributesAtStart(text, removed, author, hide, false, true);
        autotitleOpsTellMain(client, removed, int64_t(remaining.length) - int64_t(removed.length));
        text->endModification();
    });
    return VXDocumentTextRange::plainRange(remaining);
}

// ---- single autotitles ----

void VXTarsinDocumentModel::batchInsertAutotitlesForStreamCharacterStyle(const VXAutotitleStream* stream,
                                                                         const VXCharacterStyle* characterStyle)
{
    if (!stream)
        return;
    const VXCharacterSet& placeholders = diggingPlacesCharacterSetWithDiggingPlaceType(kAutotitleOpsAllDiggingPlaces);
    wrapChangesBlock([&](VXElementLengthChangeNotificationClient* client) {
        VXString* text = mainTextWrapper();
        VXAutotitleConfiguration* configuration = autotitleConfiguration();
        VXChangeAuthor* author = changeAuthor();
        const bool hide = trackChangesDisplayMode_ && trackChangesDisplayMode_->shouldHideDeletions();
        text->startModification();
        uint64_t offset = 0;
        while (offset < text->length()) {
            const pf::Range paragraph = text->getParagraphRangeAtOffset(offset);
            // At the end of the text the last paragraph is found again.
            if (pf::maxRange(paragraph) <= offset)
                break;
            const pf::Range body = autotitleOpsParagraphWithoutBreak(text, paragraph);
            const bool qualifies =
                body.length > 0 &&
                text->attributedString()->attributeAtIndex(kCharacterStyleKey, paragraph.location, nullptr) ==
                    static_cast<const pf::Object*>(characterStyle) &&
                rangeOfCharacterFromSet(VXTextView(*text->attributedString()), placeholders, paragraph, false).location ==
                    pf::NotFound;
            if (!qualifies) {
                offset = pf::maxRange(paragraph);
                continue;
            }
            if (configuration->autoIndent()) {
                pf::Range changed = paragraph;
                applyAutotitleLevelManipulationTypeStreamIdentificationOnParagraphAutotitleConfigurationStyleSetNewSelectionXrefTargetsLengthChangeClient(
                    text, VXAutotitleLevelInsert, stream->identification(), &changed, configuration, styleSet(), nullptr,
                    nullptr, client);
                offset = std::max(pf::maxRange(changed), offset + 1);
                continue;
            }
            VXAutotitle::Values values;
            values.streamIdentification = stream->identification();
            values.attributedTitle = autotitleTitleFromRangeWithFormat(text->attributedString(), body, stream->mainFormat());
            values.modelStringLength = stream->mainFormat()->modelStringLengthWithTitle(values.attributedTitle.get());
            pf::Ref<VXAutotitle> autotitle = VXAutotitle::initWithValues(std::move(values));
            const pf::Range run =
                insertAutotitleAsMentionAtRangeBaseLocationLengthChangeClientAutotitleConfigurationChangeAuthorShouldHideDeletions(
                    text, autotitle.get(), false, body, VXDocumentTextRange::zeroRange().get(), client, configuration,
                    author, hide);
            offset = std::max(pf::maxRange(run), offset + 1);
            if (offset + 1 < text->length() && VXUDBCharacterIsParagraphBreak(text->getCharacterAtIndex(offset)))
                ++offset;
        }
        text->endModification();
    });
}

pf::Ref<VXDocumentTextRange> VXTarsinDocumentModel::insertAutotitleAtLocation(VXAutotitle* autotitle,
                                                                              const VXDocumentTextRange* location)
{
    if (!autotitle || !location)
        return nullptr;
    const bool inHooter = location->documentPart() && location->documentPart()->isHooterType();
    pf::Range inserted = location->fineRange();
    ensureSnapshot();
    wrapChangesBlock([&](VXElementLengthChangeNotificationClient* client) {
        wrapChangesToOneOffVXStringAroundTextLocation(
            [&](VXString* text) {
                inserted =
                    insertAutotitleAsMentionAtRangeBaseLocationLengthChangeClientAutotitleConfigurationChangeAuthorShouldHideDeletions(
                        text, autotitle, inHooter, location->fineRange(), location, client, autotitleConfiguration(),
                        changeAuthor(), trackChangesDisplayMode_ && trackChangesDisplayMode_->shouldHideDeletions());
            },
            location);
    });
    return location->locationBySettingFineRange(inserted);
}

pf::Ref<VXDocumentTextRange> VXTarsinDocumentModel::replaceAutotitleAtLocationWithAutotitleMarker(
    const VXDocumentTextRange* location, VXAutotitle* autotitle, VXMarkerType* marker)
{
    if (!location)
        return nullptr;
    pf::Ref<VXDocumentTextRange> holder = location->locationBySteppingOutOfInline();
    const bool inHooter = holder->documentPart() && holder->documentPart()->isHooterType();
    const VXAutotitleConfiguration* configuration = autotitleConfiguration();
    pf::Ref<VXDocumentTextRange> answer = holder;
    ensureSnapshot();
    wrapChangesBlock([&](VXElementLengthChangeNotificationClient* client) {
        wrapChangesToOneOffVXStringAroundTextLocation(
            [&](VXString* text) {
                uint64_t at = holder->fineOffset();
                pf::Ref<VXAutotitle> old(autotitleOpsAutotitleAt(text->attributedString(), at));
                if (!old)
                    return;
                auto tell = [&](pf::Range range, int64_t delta) {
                    autotitleOpsTell(client, holder->documentTextRangeBySettingFineRange(range).get(), delta);
                };
                VXChangeAuthor* author = changeAuthor();
                const bool hide = trackChangesDisplayMode_ && trackChangesDisplayMode_->shouldHideDeletions();
                const char16_t oldPrefix = autotitleOpsPrefixOf(configuration, old.get());
                text->startModification();
                if (!autotitle) {
                    // The break the heading's stream put before it goes too;
                    // headers and footers hold no such breaks.
                    if (!inHooter && autotitleOpsPrefixPrecedes(text, at, oldPrefix)) {
                        const pf::Range prefix = pf::makeRange(at - 1, 1);
                        const pf::Range stays =
                            removeCharactersInRangeChangeAuthorHideDeletionsIsReplacePreferRangingAttributesAtStart(
                                text, prefix, author, hide, false, false);
                        tell(prefix, int64_t(stays.length) - 1);
                        at = at - 1 + stays.length;
                    }
                    const pf::Range run = getAutotitleRangeAtOffset(text->attributedString(), at);
                    const pf::Range stays = removeCharactersInRangeChangeAuthorHideDeletionsIsReplacePreferRangingAttributesAtStart(
                        text, run, author, hide, false, false);
                    tell(run, int64_t(stays.length) - int64_t(run.length));
                    answer = holder->locationBySettingFineRange(stays);
                    text->endModification();
                    return;
                }
                if (old->streamIdentification() != autotitle->streamIdentification()) {
                    VXAutotitleStream* stream = configuration->streamWithIdentification(autotitle->streamIdentification());
                    const char16_t newPrefix = stream->effectivePrefixCharacter();
                    // The break before the heading follows its new stream;
                    // this is upkeep of the heading, not an edit to track.
                    if (!inHooter && at > 0 && oldPrefix != newPrefix) {
                        const pf::Dictionary* before = text->attributesAtIndex(at - 1);
                        if (oldPrefix == 0) {
                            rawInsertAttributedCharactersRange(text, autotitleOpsBreakLike(newPrefix, before).get(),
                                                               pf::makeRange(at, 0));
                            tell(pf::makeRange(at, 0), 1);
                            ++at;
                        } else if (text->getCharacterAtIndex(at - 1) == oldPrefix) {
                            if (newPrefix == 0) {
                                removeCharactersInRangeChangeAuthorHideDeletionsIsReplacePreferRangingAttributesAtStart(
                                    text, pf::makeRange(at - 1, 1), nullptr, false, false, false);
                                tell(pf::makeRange(at - 1, 1), -1);
                                --at;
                            } else {
                                rawInsertAttributedCharactersRange(text, autotitleOpsBreakLike(newPrefix, before).get(),
                                                                   pf::makeRange(at - 1, 1));
                            }
                        }
                    }
                    VXAutotitleFormat* format = inHooter && stream->mentionFormat() ? stream->mentionFormat()
                                                                                    : stream->mainFormat();
                    pf::Ref<pf::Dictionary> paragraphAttributes = format->paragraphAttributesWithDirection(
                        text->attributedString()->attributeAtIndex(xml_direction, at, nullptr));
                    if (paragraphAttributes && paragraphAttributes->count() > 0)
                        replaceParagraphAttributesRangeAutotitleConfigurationApplyAssociatedCharacterStyleSmartCharacterStyleApplicationClearListAttributesChangeAuthor(
                            text, paragraphAttributes.get(), pf::makeRange(at, 0), configuration, true, true, true, nullptr);
                }
                const pf::Range run = getAutotitleRangeAtOffset(text->attributedString(), at);
                pf::Ref<pf::AttributedString> newRun = autotitle->modelStringMarker(text->attributesAtIndex(at), marker);
                rawInsertAttributedCharactersRange(text, newRun.get(), run);
                if (newRun->length() != run.length)
                    tell(run, int64_t(newRun->length()) - int64_t(run.length));
                if (!inHooter && !autotitle->xRefTargetID().isEmpty()) {
                    auto targets = pf::MutableDictionary::create();
                    targets->setObjectForKey(VXXRefKimboaInfoWithAutotitle(autotitle), pf::str(autotitle->xRefTargetID()));
                    updateXRefLengthsForTargetsAutotitleConfigurationLengthChangeClient(text, targets.get(), configuration,
                                                                                       client);
                    // References follow the heading to its new identifier.
                    if (!old->xRefTargetID().isEmpty() && old->xRefTargetID() != autotitle->xRefTargetID())
                        changeXRefTargetIDsFromTo(text, old->xRefTargetID(), autotitle->xRefTargetID());
                }
                answer = holder->locationBySettingFineRange(pf::makeRange(run.location, newRun->length()));
                text->endModification();
            },
            holder.get());
    });
    return answer;
}
