/*
 * Records, during a pass over the pages, where each target and reference stands, and derives from
 * that which paragraphs need layout again. The caller first sets the context (page, note, table
 * cell); the kambea calls then turn an offset into a location, keep an item under its identifier
 * and give the rendering a new kimboa info. When setKimboaInfo answers true, the item goes on the
 * changed list, which startKimboa empties and the two methods after the pass read. A reference may
 * come before its target, so a target item can exist before the target is met.
 */
#include "layout/maps/VXXRefMapConcrete.h"

#include "layout/notes/VXNoteLayoutImp.h"
#include "strikes/lines/VXAutotitleStrikeContainer.h"
#include "strikes/glyphers/VXBookmarkRendering.h"

#include "document/maps/VXAutotitleMap.h"
#include "document/maps/VXReferenceFormatRendering.h"
#include "document/maps/VXXRefKimboaInfo.h"
#include "foundation/logging/VXLog.h"
#include "structure-operations/navigation/VXMainTextNoteFinder.h"
#include "structure-operations/navigation/VXNoteTextLocation.h"
#include "structures/notes/VXNote.h"
#include "text/ranges/VXParagraphRanges.h"

#include "pf/String.h"

#include <algorithm>

// A count of zero falls back to the default capacity.
VXXRefMapConcrete::VXXRefMapConcrete(VXXRefMapOwner* owner, uint64_t lastBookmarkCount)
    : owner_(owner),
      bookmarksMap_(VXBookmarksMap::initWithCapacity(lastBookmarkCount ? lastBookmarkCount
                                                                       : VXBookmarksMap::kDefaultCapacity))
{
}

pf::Ref<VXXRefMapConcrete> VXXRefMapConcrete::initWithMapItemsOwnerLastBookmarkCount(const pf::Dictionary* mapItems,
                                                                                    VXXRefMapOwner* owner,
                                                                                    uint64_t lastBookmarkCount)
{
    auto map = pf::make<VXXRefMapConcrete>(owner, lastBookmarkCount);
    if (mapItems) {
        for (const pf::Dictionary::Entry& entry : *mapItems) {
            // Values that are not map items are skipped. The rest go through storeItem, so that
            // keys_ lists the seeded items too.
            if (auto* item = dynamic_cast<VXXrefMapItem*>(entry.value.get()))
                map->storeItem(pf::stringValue(entry.key.get()), pf::Ref<VXXrefMapItem>(item));
        }
    }
    return map;
}

// ---- lookups

pf::Object* VXXRefMapConcrete::xRefItemForKey(const QString& identifier) const
{
    // The pointer is borrowed: the map holds the item, and storing another one under the same key
    // may free it.
    auto found = mapItems_.constFind(identifier);
    return found == mapItems_.constEnd() ? nullptr : found->get();
}

bool VXXRefMapConcrete::xRefItemIDIsUnique(const QString& identifier) const
{
    auto* item = dynamic_cast<VXXrefMapItem*>(xRefItemForKey(identifier));
    // A virtual target does not take up its identifier: a key held by one is as unique as a key
    // the map does not know.
    return !item || item->xRefItemType() == VXXRefItemTypeVirtualTarget;
}

int32_t VXXRefMapConcrete::xRefItemTypeForKey(const QString& identifier) const
{
    auto* item = dynamic_cast<VXXrefMapItem*>(xRefItemForKey(identifier));
    // 0 is the answer for an unknown identifier.
    return item ? item->xRefItemType() : 0;
}

bool VXXRefMapConcrete::isPotentiallyProblematicReferenceForKey(const QString& identifier) const
{
    auto* item = dynamic_cast<VXXrefMapItem*>(xRefItemForKey(identifier));
    return item && item->xRefItemType() == VXXRefItemTypeReference && item->isPotentiallyProblemetaicReference();
}

std::vector<QString> VXXRefMapConcrete::allTargetIDs() const
{
    std::vector<QString> ids;
    for (const QString& key : keys_) {
        // Virtual targets are included here. The lookup finds an item for each key because
        // storeItem fills keys_ and mapItems_ together.
        if (mapItems_.value(key)->xRefItemType() != VXXRefItemTypeReference)
            ids.push_back(key);
    }
    return ids;
}

std::vector<QString> VXXRefMapConcrete::allVirtualTargetKeys() const
{
    std::vector<QString> ids;
    for (const QString& key : keys_) {
        if (mapItems_.value(key)->xRefItemType() == VXXRefItemTypeVirtualTarget)
            ids.push_back(key);
    }
    return ids;
}

namespace {

// Where an item stands among the main text's items: an item in a note
// stands at its note's anchor.
VXTextLocation mainTextPositionOfItem(const VXXrefMapItem* item, const pf::AttributedString* mainText)
{
    VXDocumentPart* part = item->documentPart();
    // Without a main text the anchor cannot be looked up, and the item's location within its own
    // note is used instead.
    if (part && part->type() == kDP_Note && mainText)
        return findNoteTextLocationWithDocumentPart(mainText, part);
    return item->textLocation();
}

bool xrefItemComesFirst(const VXXrefMapItem* a, const VXXrefMapItem* b, const pf::AttributedString* mainText)
{
    // Items in the same part compare by their own locations. Two references in one note, at
    // offsets 4 and 9, would tie if both were moved to the note's anchor.
    if (pf::isEqual(a->documentPart(), b->documentPart()))
        return VXTextLocationsCompare(a->textLocation(), b->textLocation()) < 0;
    return VXTextLocationsCompare(mainTextPositionOfItem(a, mainText), mainTextPositionOfItem(b, mainText)) < 0;
}

} // namespace

pf::Ref<pf::Array> VXXRefMapConcrete::sortedArrayOfReferencesToTarget(const QString& targetID) const
{
    auto* target = dynamic_cast<VXXRefMapTargetItem*>(xRefItemForKey(targetID));
    // Null covers three cases: an unknown identifier, one held by a reference, and a target
    // nothing refers to.
    if (!target || target->references().empty())
        return nullptr;
    // Bare pointers are enough while sorting, since the target's list holds the references.
    std::vector<VXXRefMapReferenceItem*> sorted;
    for (const pf::Ref<VXXRefMapReferenceItem>& reference : target->references())
        sorted.push_back(reference.get());
    const pf::AttributedString* mainText = owner_ ? owner_->documentAttributedString() : nullptr;
    // The stable sort leaves references that compare equal in the order the target lists them.
    std::stable_sort(sorted.begin(), sorted.end(), [mainText](const VXXrefMapItem* a, const VXXrefMapItem* b) {
        return xrefItemComesFirst(a, b, mainText);
    });
    pf::Ref<pf::MutableArray> result = pf::MutableArray::create();
    for (VXXRefMapReferenceItem* reference : sorted)
        result->addObject(pf::Ref<pf::Object>(reference));
    return result;
}

VXAutotitleConfiguration* VXXRefMapConcrete::autotitleConfiguration() const
{
    // The map can be made without an owner; what the owner would supply is then null.
    return owner_ ? owner_->autotitleConfiguration() : nullptr;
}

VXTextVariableProvider* VXXRefMapConcrete::variableProvider() const
{
    return owner_ ? owner_->variableProvider() : nullptr;
}

// ---- the pass context

void VXXRefMapConcrete::setCurrentPageNumberStringPageIndexIsOdd(const QString& pageNumber, uint64_t pageIndex,
                                                                bool isOdd)
{
    // These values stay in force until the next call, so a page must be set before anything on it
    // is recorded.
    currentPageNumberString_ = pageNumber;
    currentPageIndex_ = pageIndex;
    currentPageIsOdd_ = isOdd;
}

void VXXRefMapConcrete::setCurrentNote(VXNote* note)
{
    // Null means a return to the main text.
    currentNote_ = pf::Ref<VXNote>(note);
    auto* layoutNote = dynamic_cast<VXNoteLayoutImp*>(note);
    // Clearing both values keeps the previous note's place out of infos made from here on.
    if (!layoutNote) {
        currentNoteSpec_ = {};
        currentNoteTextLocation_ = VXTextLocationMakePlain(0);
        return;
    }
    // The location is read once, here. If the note's anchor moves later, the note has to be set
    // again for the map to see it.
    currentNoteTextLocation_ = layoutNote->lastRenderedTextLocation();
    // Notes follow one another as their anchors do in the main text.
    currentNoteSpec_ = VXNoteSpecMake(0, VXTextLocationRootOffset(currentNoteTextLocation_));
}

void VXXRefMapConcrete::enterTableAtOffset(uint64_t tableOffset)
{
    // Only one table is tracked at a time: a second call is logged and its offset replaces the
    // first. The cell index is left alone, so enterCellAtIndex must follow before anything in the
    // table is recorded.
    if (inTable_)
        VXLog_imp(1, "VXXRefMap:enterTableAtOffset called while in table");
    inTable_ = true;
    tableOffset_ = tableOffset;
}

void VXXRefMapConcrete::enterCellAtIndex(uint64_t cellIndex)
{
    if (!inTable_)
        VXLog_imp(1, "VXXRefMap:enterCellAtIndex called while not in table");
    cellIndex_ = cellIndex;
}

void VXXRefMapConcrete::exitTable()
{
    if (!inTable_)
        VXLog_imp(1, "VXXRefMap:exitTable called while not in table");
    // tableOffset_ keeps its old value, which currentLocationAtOffset does not read while inTable_
    // is false.
    inTable_ = false;
    cellIndex_ = ~uint64_t(0);
}

// ---- recording

void VXXRefMapConcrete::storeItem(const QString& key, pf::Ref<VXXrefMapItem> item)
{
    // An identifier stored again replaces the item but keeps its first place in keys_, so each key
    // is listed once.
    if (!mapItems_.contains(key))
        keys_.push_back(key);
    mapItems_.insert(key, std::move(item));
}

VXXRefMapTargetItem* VXXRefMapConcrete::getOrMakeTargetForID(const QString& targetID)
{
    pf::Object* existing = xRefItemForKey(targetID);
    if (auto* target = dynamic_cast<VXXRefMapTargetItem*>(existing))
        return target;
    // A target named like a reference is bad input (a pasted or hand-made
    // identifier): the pass goes on without it rather than failing the flow.
    if (existing) {
        VXLog_imp(1, "VXXRefMap: getOrMakeTargetForID id:%@ already used for reference", targetID);
        return nullptr;
    }
    // A target made for a reference that comes before it has no place yet. The huge offset sorts
    // it behind ordinary locations until kambeaTarget sets the real one; a target that is never
    // met keeps it.
    auto target = pf::make<VXXRefMapTargetItem>();
    target->setTextLocation(VXTextLocationMakePlain(uint64_t(INT64_MAX)));
    storeItem(targetID, target);
    return target.get();
}

pf::Ref<VXDocumentPart> VXXRefMapConcrete::currentDocumentPart() const
{
    if (!currentNote_)
        return VXDocumentPart::mainColumnPart();
    // The note is named by its runtime ID together with its anchor, which is plain offset 0 for a
    // note that is not a layout note.
    return VXDocumentPart::documentPartWithNotePointer(
        VXNotePointerMake(currentNote_->runtimeID(), currentNoteTextLocation_));
}

VXTextLocation VXXRefMapConcrete::currentLocationAtOffset(uint64_t offset) const
{
    // After enterTableAtOffset(40) and enterCellAtIndex(2), offset 5 becomes table 40, cell 2,
    // offset 5. Outside a table it is plain offset 5.
    return inTable_ ? VXTextLocationMakeTableCell(tableOffset_, cellIndex_, offset) : VXTextLocationMakePlain(offset);
}

QString VXXRefMapConcrete::autotitleRangeEndString(VXTextLocation location) const
{
    // An autotitle map can only come from an owner, so owner_ needs no further check below.
    VXAutotitleMap* autotitles = owner_ ? owner_->autotitleMap() : nullptr;
    if (!autotitles)
        return {};
    const uint64_t offset = VXTextLocationGetFineOffset(location);
    const uint64_t end = autotitles->autotitleRangeEndOffsetForAutotitleAtOffset(offset);
    // The end is taken as exclusive, so the page asked for is that of the character before it: an
    // autotitle at 10 whose range ends at 25 asks for offset 24. An end that is not beyond the
    // offset is used unchanged, which also keeps an end of 0 from wrapping around.
    return owner_->pageNumberStringForOffset(end > offset ? end - 1 : end);
}

pf::Ref<VXXRefKimboaInfo> VXXRefMapConcrete::currentKimboaInfo(pf::Object* renderingInfo, const QString& imageTitle,
                                                               VXTextLocation location) const
{
    auto* layoutNote = dynamic_cast<VXNoteLayoutImp*>(currentNote_.get());
    VXXRefKimboaInfoValues values;
    // Only a layout note can supply its number; for others the string keeps its default.
    if (layoutNote)
        values.noteNumberString = layoutNote->lastNoteSymbolNoFormat();
    values.pageNumberString = currentPageNumberString_;
    values.pageIndex = currentPageIndex_;
    values.isOnOddPage = currentPageIsOdd_;
    values.textLocation = location;
    values.inNote = bool(currentNote_);
    values.noteSpec = currentNoteSpec_;
    values.imageTitle = imageTitle;
    // kambeaTarget passes rendering info for autotitles only, and references pass null. Both
    // autotitle values then stay at their defaults.
    if (auto* info = dynamic_cast<VXAutotitleRenderingInfo*>(renderingInfo)) {
        values.autotitleRenderingInfo = pf::Ref<VXAutotitleRenderingInfo>(info);
        values.autotitleRangeEndString = autotitleRangeEndString(location);
    }
    return VXXRefKimboaInfo::initWithValues(std::move(values));
}

void VXXRefMapConcrete::addItemToChangedList(VXXrefMapItem* item)
{
    // Duplicates are not filtered out: an item recorded twice in a pass, with a change each time,
    // is listed twice.
    changedItems_.push_back(pf::Ref<VXXrefMapItem>(item));
}

void VXXRefMapConcrete::kambeaTarget(pf::Object* rendering, VXTextLocation location, pf::Ref<VXDocumentPart> part)
{
    auto* target = dynamic_cast<VXXRefTargetRendering*>(rendering);
    // A rendering nothing can refer to, because it has no target identifier, is not recorded.
    if (!target || target->xRefTargetID().isEmpty())
        return;
    VXXRefMapTargetItem* item = getOrMakeTargetForID(target->xRefTargetID());
    if (!item)
        return;
    // The item may have been made earlier by a reference, or by a target with the same identifier.
    // Its references stay, while rendering, location and part are overwritten, so the last target
    // met counts.
    item->setRendering(rendering);
    item->setTextLocation(location);
    item->setDocumentPart(std::move(part));
    const int32_t type = target->xRefItemType();
    pf::Object* renderingInfo = type == VXXRefItemTypeAutotitle ? target->autotitleRenderingInfo() : nullptr;
    // This relies on the order of the type values: the inline image type and those above it are
    // asked for a title.
    const QString imageTitle = type >= VXXRefItemTypeInlineImage ? target->imageTitle() : QString();
    // A true answer lists the target, and through it buildRefreshList reaches the references that
    // show it.
    if (target->setKimboaInfo(currentKimboaInfo(renderingInfo, imageTitle, location)))
        addItemToChangedList(item);
}

void VXXRefMapConcrete::kambeaBookmarkAtOffset(pf::Object* rendering, uint64_t offset)
{
    const VXTextLocation location = currentLocationAtOffset(offset);
    // A bookmark without a target identifier is dropped in this call but still enters the
    // bookmarks map below.
    kambeaTarget(rendering, location, currentDocumentPart());
    // The map keeps the rendering, which answers its bookmark: the outline
    // reads both from it.
    if (auto* bookmark = dynamic_cast<VXBookmarkRendering*>(rendering))
        bookmarksMap_->addBookmarkAtTextLocationInNoteNoteTextLocationMarker(
            rendering, location, bool(currentNote_), currentNoteTextLocation_, bookmark->marker());
}

void VXXRefMapConcrete::kambeaAutotitleAtOffset(pf::Object* rendering, uint64_t offset)
{
    kambeaTarget(rendering, currentLocationAtOffset(offset), currentDocumentPart());
}

void VXXRefMapConcrete::kambeaInlineAtOffset(pf::Object* rendering, uint64_t offset)
{
    kambeaTarget(rendering, currentLocationAtOffset(offset), currentDocumentPart());
}

void VXXRefMapConcrete::kambeaWrappableInlineAtOffset(pf::Object* target, uint64_t offset)
{
    kambeaTarget(target, currentLocationAtOffset(offset), currentDocumentPart());
}

void VXXRefMapConcrete::kambeaFloatingElementAtOffsetDocumentPart(pf::Object* target, uint64_t offset,
                                                                  VXDocumentPart* part)
{
    // The part comes from the caller and the location is plain even while a table is entered. Page
    // and note values in the info still come from the pass context.
    kambeaTarget(target, VXTextLocationMakePlain(offset), pf::Ref<VXDocumentPart>(part));
}

void VXXRefMapConcrete::kambeaReferenceRenderingAtOffset(pf::Object* rendering, uint64_t offset)
{
    auto* container = dynamic_cast<VXReferenceStrikeContainer*>(rendering);
    VXReference* reference = container ? container->reference() : nullptr;
    if (!reference)
        return;
    // A reference whose identifier a target or another reference already
    // holds (a copy that kept it, or one aimed at itself) is rendered from
    // nothing: it shows the unknown marks and is not recorded.
    if (xRefItemForKey(reference->uniqueID()) || reference->uniqueID() == reference->xRefTargetID()) {
        VXLog_imp(1, "VXXRefMap: reference id:%@ already used", reference->uniqueID());
        return;
    }
    // Fetched before the reference is stored, so that an unusable target identifier leaves no
    // trace of the reference. A reference aimed at itself must not get this far: storeItem would
    // replace the new target with the reference under the same key.
    VXXRefMapTargetItem* target = getOrMakeTargetForID(reference->xRefTargetID());
    if (!target)
        return;
    auto item = pf::make<VXXRefMapReferenceItem>(pf::Ref<VXReferenceStrikeContainer>(container));
    const VXTextLocation location = currentLocationAtOffset(offset);
    item->setTextLocation(location);
    item->setDocumentPart(currentDocumentPart());
    storeItem(reference->uniqueID(), item);
    // The target's list is what leads from a changed target back to the paragraphs that show it.
    target->addReference(item);
    if (container->setKimboaInfo(currentKimboaInfo(nullptr, QString(), location)))
        addItemToChangedList(item.get());
}

// ---- after the pass

std::vector<VXXRefMapReferenceItem*> VXXRefMapConcrete::buildRefreshList() const
{
    // A reference can appear twice. If target T and its relative reference R both changed, R is
    // listed once for T and once for itself.
    std::vector<VXXRefMapReferenceItem*> list;
    for (const pf::Ref<VXXrefMapItem>& item : changedItems_) {
        if (auto* reference = dynamic_cast<VXXRefMapReferenceItem*>(item.get())) {
            // Its own place changed: that shows only in a relative format.
            if (reference->isRelative())
                list.push_back(reference);
        } else if (auto* target = dynamic_cast<VXXRefMapTargetItem*>(item.get())) {
            // These are listed whatever their format, since the text they show comes from the
            // target.
            for (const pf::Ref<VXXRefMapReferenceItem>& each : target->references())
                list.push_back(each.get());
        }
    }
    return list;
}

pf::Ref<VXRefreshRangeArray> VXXRefMapConcrete::processChangedItemsWithString(const pf::AttributedString* mainText)
{
    if (!mainText)
        return nullptr;
    // The result covers the main text only. An array without ranges does not mean that nothing
    // changed, because notes receive their ranges directly.
    pf::Ref<VXRefreshRangeArray> ranges = VXRefreshRangeArray::initWithStringLength(mainText->length());
    VXDocumentPartNoteFinder* finder = VXMainTextNoteFinder::shared();
    for (VXXRefMapReferenceItem* item : buildRefreshList()) {
        VXDocumentPart* part = item->documentPart();
        const uint64_t offset = VXTextLocationRootOffset(item->textLocation());
        if (!part || part->isMainColumn()) {
            // An item without a part is treated as main text. An offset at or beyond the end has
            // no paragraph to look up and is skipped.
            if (offset < mainText->length())
                ranges->addRefreshRange(getParagraphRangeAtOffsetIncludeEOT(VXTextView(*mainText), offset, true));
            continue;
        }
        auto* note = dynamic_cast<VXNoteLayoutImp*>(finder->noteObjectWithDocumentPart(mainText, part));
        // Offsets of an item in a note count within the note's own text, so the range is stored
        // with the note and not in the returned array.
        if (note && note->text() && offset < note->text()->length())
            note->addRefreshRange(getParagraphRangeAtOffsetIncludeEOT(VXTextView(*note->text()), offset, true));
    }
    return ranges;
}

void VXXRefMapConcrete::markChangedReferencesAsPotentiallyProblematic()
{
    for (const pf::Ref<VXXrefMapItem>& item : changedItems_) {
        if (auto* target = dynamic_cast<VXXRefMapTargetItem*>(item.get())) {
            for (const pf::Ref<VXXRefMapReferenceItem>& reference : target->references())
                reference->setIsPotentiallyProblematicReference(true);
        } else {
            // A changed reference is marked whether or not its format is relative, unlike in
            // buildRefreshList. For a changed target the mark goes to its references, not to the
            // target.
            item->setIsPotentiallyProblematicReference(true);
        }
    }
}

// ---- rendering

pf::Ref<pf::AttributedString> VXXRefMapConcrete::generateRenderedStringForReferenceSurroundingAttributes(
    const VXReference* reference, const pf::Dictionary* surroundingAttributes)
{
    if (!reference)
        return nullptr;
    // Gives null for an identifier the map does not hold, as with a reference that was refused
    // because its identifier was taken by nothing recorded yet.
    auto infoOf = [this](const QString& key) {
        auto* item = dynamic_cast<VXXrefMapItem*>(xRefItemForKey(key));
        return item ? dynamic_cast<VXXRefKimboaInfo*>(item->kimboaInfo()) : nullptr;
    };
    // Another reference is no target: a reference naming one shows what a
    // missing target shows, not the page that reference stands on.
    auto* target = dynamic_cast<VXXRefMapTargetItem*>(xRefItemForKey(reference->xRefTargetID()));
    // Either info may be null. The reference's own info is passed along because a relative format
    // depends on where the reference stands.
    return VXReferenceFormatRenderedString(reference->format(),
                                           target ? dynamic_cast<VXXRefKimboaInfo*>(target->kimboaInfo()) : nullptr,
                                           infoOf(reference->uniqueID()), autotitleConfiguration(),
                                           variableProvider(), surroundingAttributes);
}

QString VXXRefMapConcrete::description() const
{
    QStringList items;
    // Walking keys_ rather than the hash keeps the order the same from one call to the next.
    for (const QString& key : keys_)
        items << QStringLiteral("%1: %2").arg(key, mapItems_.value(key)->description());
    QStringList changed;
    for (const pf::Ref<VXXrefMapItem>& item : changedItems_)
        changed << item->description();
    // One arg call with three strings fills the places in a single pass, so a "%1" inside an
    // item's description is left as it is.
    return QStringLiteral("%1 items: %2\n Changed List: %3")
        .arg(QString::fromLatin1(className()), items.join(QStringLiteral(", ")),
             changed.isEmpty() ? QStringLiteral("-") : changed.join(QStringLiteral(", ")));
}
