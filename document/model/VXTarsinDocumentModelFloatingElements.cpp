// Floating elements as the document keeps them: one container per page
// range, held as the "floatingElements" page attribute of the main text over
// that range. Lookups by identification, edits with undo, the element being
// dragged, the repair of elements left on pages their range no longer has,
// and the text position that stands for an element (for deleting it and for
// exporting it into the paragraph it lies over).

#include "document/model/VXTarsinDocumentModel.h"

#include "document/flow/VXFloatingElementOverride.h"
#include "document/flow/VXPageMap.h"
#include "document/flow/VXPageRange.h"
#include "document/flow/VXPlannedPage.h"
#include "document/model/VXXRefTargetFields.h"

#include "text/parts/VXDocumentPart.h"
#include "text/locations/VXDocumentTextRange.h"
#include "structures/objects/VXFloatingElement.h"
#include "structures/objects/VXFloatingElementsContainer.h"
#include "foundation/records/VXGeometryFunctions.h"
#include "foundation/logging/VXLog.h"
#include "foundation/containers/VXOffsetMappedArray.h"
#include "text/ranges/VXParagraphRanges.h"
#include "structure-operations/editing/VXStringEditing.h"
#include "structure-operations/textpart/VXStringAttributeOperations.h"
#include "structure-operations/maintenance/VXStringStructureMaintenance.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/crossrefs/VXXRefTargetServices.h"

#include <algorithm>
#include <vector>

namespace {

using FloatingElementList = std::vector<pf::Ref<VXFloatingElement>>;

inline constexpr const char* kFloatingTrimName = "void trim_floating_elements(NSMutableArray *, vxsize_t)";

// Each element goes before the first one on a later page, after those on
// its own, so the list stays in page order and keeps the arrival order
// within a page.
void insertFloatingElementsByPage(FloatingElementList& list, const FloatingElementList& elements)
{
    for (const auto& element : elements) {
        // The strict comparison is what keeps arrival order: with pages 0, 1, 1, 3 in the list, a
        // new element for page 1 goes in before the 3, after both present ones. The list must
        // already be in page order for this to hold.
        auto later = std::find_if(list.begin(), list.end(), [&](const pf::Ref<VXFloatingElement>& present) {
            return present->indexInPageRange() > element->indexInPageRange();
        });
        list.insert(later, element);
    }
}

// Moves the elements `amount` pages back. Only elements that lie past a
// range of that many pages are carried on, so none should lie before it;
// one that does goes to the first page.
void trimFloatingElements(FloatingElementList& elements, uint64_t amount)
{
    for (auto& element : elements) {
        const uint64_t index = element->indexInPageRange();
        // The indexes are unsigned, so index - amount would wrap to a huge page number without
        // this branch. With an amount of 3, page 5 becomes 2, while page 1 is logged and set to 0.
        if (index < amount) {
            VXLog_imp(1, "%s index in page section lower then trim amount %lu %lu", kFloatingTrimName, index, amount);
            element = element->floatingElementBySettingPageIndex(0);
        } else {
            element = element->floatingElementBySettingPageIndex(index - amount);
        }
    }
}

bool sameFloatingElements(const FloatingElementList& a, const FloatingElementList& b)
{
    // The form of std::equal with both ends also compares the lengths. Order counts too: the same
    // elements in another sequence are taken as a change.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const pf::Ref<VXFloatingElement>& x, const pf::Ref<VXFloatingElement>& y) {
                          return VXObjectsOrNilsEqual(x.get(), y.get());
                      });
}

// The pages from which a carried element moves on: the elements past the
// range's `pageCount` pages leave `list` for the end of `carry`, counted
// from the next range's first page.
void carryFloatingElementsPastRange(FloatingElementList& list, FloatingElementList& carry, uint64_t pageCount)
{
    FloatingElementList leaving;
    std::erase_if(list, [&](const pf::Ref<VXFloatingElement>& element) {
        if (element->indexInPageRange() < pageCount)
            return false;
        // The predicate collects while it filters, so a leaving element is held here before the
        // list drops its reference, and the leaving ones keep their order.
        leaving.push_back(element);
        return true;
    });
    // Trimmed apart from what is already in the carry, whose indexes the caller has counted down
    // by itself; trimming the joined list would subtract this range's pages from those a second
    // time.
    trimFloatingElements(leaving, pageCount);
    carry.insert(carry.end(), leaving.begin(), leaving.end());
}

} // namespace

// ---- lookups ----

pf::Ref<VXFloatingElementsContainer> VXTarsinDocumentModel::getfloatingElementContainerForPageRangeStart(uint64_t offset)
{
    const pf::MutableAttributedString* text = mainTextString();
    // An offset at or past the end has no attributes to read, which also covers an empty text.
    // Since one container is laid over a whole page range, reading at its first character is
    // enough.
    if (!text || offset >= text->length())
        return nullptr;
    return pf::Ref<VXFloatingElementsContainer>(
        pf::as<VXFloatingElementsContainer>(text->attributeAtIndex(kFloatingElementsKey, offset, nullptr)));
}

pf::Ref<VXFloatingElement> VXTarsinDocumentModel::floatingElementWithIdentificationPageRangeStart(
    const QString& identification, uint64_t pageRangeStart)
{
    // Reads what the text stores and takes no notice of a drag in progress, which is what the
    // edits and the override setup need.
    pf::Ref<VXFloatingElementsContainer> container = getfloatingElementContainerForPageRangeStart(pageRangeStart);
    return pf::Ref<VXFloatingElement>(container ? container->floatingElementWithIdentification(identification) : nullptr);
}

pf::Ref<VXFloatingElement> VXTarsinDocumentModel::floatingElementWithIDPageRangeStart(const QString& identification,
                                                                                     uint64_t pageRangeStart)
{
    // The element being dragged answers before the stored one, so callers see its current page and
    // frame. The match is by identification alone; the page range start is not compared with the
    // one the drag began in.
    if (pf::Ref<VXFloatingElement> dragged = getFloatingElementOverride();
        dragged && dragged->identification() == identification)
        return dragged;
    return floatingElementWithIdentificationPageRangeStart(identification, pageRangeStart);
}

uint64_t VXTarsinDocumentModel::pageIndexForIndexInPageRangePageRangeStart(uint64_t index, uint64_t pageRangeStart) const
{
    VXPageRange* range = pageMap_ ? pageMap_->pageRangeForOffset(pageRangeStart) : nullptr;
    // An index past the range's pages has no page in the document. This happens when the range has
    // shrunk since the element was placed, the state treatOutOfRangeFloaters repairs.
    if (!range || index >= range->pageModelCount())
        return pf::NotFound;
    return range->pageIndexOfPageModelAtIndex(index);
}

uint64_t VXTarsinDocumentModel::pageIndexForFloatingElementWithIDPageRangeStart(const QString& identification,
                                                                               uint64_t pageRangeStart)
{
    // During a drag this finds the dragged element, so the answer follows the drag and not the
    // page stored in the text.
    pf::Ref<VXFloatingElement> element = floatingElementWithIDPageRangeStart(identification, pageRangeStart);
    if (!element)
        return pf::NotFound;
    return pageIndexForIndexInPageRangePageRangeStart(element->indexInPageRange(), pageRangeStart);
}

// ---- the element being dragged ----

pf::Ref<VXFloatingElement> VXTarsinDocumentModel::getFloatingElementOverride()
{
    auto* dragged = pf::as<VXFloatingElementOverride>(floatingElementOverride_.get());
    return pf::Ref<VXFloatingElement>(dragged ? dragged->element() : nullptr);
}

uint64_t VXTarsinDocumentModel::pageIndexForOverrideFloatingElement()
{
    pf::Ref<VXFloatingElement> dragged = getFloatingElementOverride();
    // This index counts from the start of the element's page range, not from the start of the
    // document. The result 0 stands both for the first page and for no drag at all.
    return dragged ? dragged->indexInPageRange() : 0;
}

void VXTarsinDocumentModel::setFloatingElementOverridePageRangeStart(pf::Ref<VXFloatingElement> element,
                                                                     uint64_t pageRangeStart)
{
    // A null element ends the drag: the override is cleared and nothing takes its place. The flow
    // below runs in both cases, so the layout picks up the start, each move and the end of a drag.
    floatingElementOverride_ = nullptr;
    if (element) {
        // Layout leaves the element out of the page it was stored on.
        pf::Ref<VXFloatingElement> stored =
            floatingElementWithIdentificationPageRangeStart(element->identification(), pageRangeStart);
        // The original index comes from the stored element, not from the dragged one, whose index
        // may already have changed. An element not yet stored in that range counts as being on
        // page 0.
        floatingElementOverride_ = VXFloatingElementOverride::initWithElementOriginalPageRangeStartOriginalIndexInPageRange(
            element, pageRangeStart, stored ? stored->indexInPageRange() : 0);
    }
    triggerTextFlow();
}

// ---- edits ----

void VXTarsinDocumentModel::putFloatingElementsContainerAtPageRangeStart(VXFloatingElementsContainer* container,
                                                                        uint64_t offset)
{
    VXString* text = mainTextWrapper();
    // An offset outside the text is dropped without a sign to the caller. The callers in this file
    // open and close the modification around this call, as it does not do so itself.
    if (offset >= text->length())
        return;
    // A zero-length range at the offset is widened to the whole page style range, so the attribute
    // is written or removed over all of it and no part keeps an older container.
    const pf::Range pageRange = text->extendRangeToPageStyleRangeBounderies(pf::makeRange(offset, 0));
    // A page range without floating elements holds no container at all.
    if (!container || container->isEmpty())
        removePageAttributeRange(text, kFloatingElementsKey, pageRange);
    else
        applyPageAttributeValueRangeChangeAuthor(text, kFloatingElementsKey,
                                                 pf::Ref<VXFloatingElementsContainer>(container), pageRange, nullptr);
}

void VXTarsinDocumentModel::setFloatingElementContainerPageRangeStart(pf::Ref<VXFloatingElementsContainer> container,
                                                                      uint64_t offset)
{
    VXString* text = mainTextWrapper();
    text->startModification();
    putFloatingElementsContainerAtPageRangeStart(container.get(), offset);
    text->endModification();
}

void VXTarsinDocumentModel::addFloatingElementPageRangeStart(pf::Ref<VXFloatingElement> element, uint64_t pageRangeStart)
{
    wrapChangesBlock([&](VXElementLengthChangeNotificationClient* client) {
        doAddFloatingElementPageRangeStartLengthChangeClient(element, pageRangeStart, client);
    });
}

void VXTarsinDocumentModel::deleteFloatingElementAtLocation(const VXDocumentTextRange* location)
{
    // Locations in any other kind of document part are ignored, so the uniqueID and pageRangeStart
    // read below belong to a floating element.
    if (!location || location->documentPart()->type() != kDP_FloatingElement)
        return;
    ensureSnapshot();
    // Selections have to move before the deletion: their new place is worked out from the
    // element's stored frame and page, which can no longer be looked up once it is gone.
    ensureSelectionForDeletionOfFloatingElementAtLocation(location);
    deleteFloatingElementWithIdentificationPageRangeStart(location->documentPart()->uniqueID(),
                                                          location->documentPart()->pageRangeStart());
}

void VXTarsinDocumentModel::moveFloatingElementFromPageRangeStartingAtToPageRangeStartingAt(
    pf::Ref<VXFloatingElement> element, uint64_t oldPageRangeStart, uint64_t newPageRangeStart)
{
    if (!element)
        return;
    ensureSnapshot();
    wrapChangesBlock([&](VXElementLengthChangeNotificationClient* client) {
        VXString* text = mainTextWrapper();
        text->startModification();
        // Removal comes first. If both starts name the same range, adding first could leave two
        // elements with one identification for the delete to choose from. Both steps share one
        // modification and one change block.
        deleteFloatingElementWithIdentificationPageRangeStart(element->identification(), oldPageRangeStart);
        doAddFloatingElementPageRangeStartLengthChangeClient(element, newPageRangeStart, client);
        text->endModification();
    });
    if (!owner_)
        return;
    // A document part for a floating element is made from the range start and the identification,
    // so a selection made before the move still names the old range and needs a new part.
    pf::Ref<VXDocumentPart> moved = VXDocumentPart::documentPartWithFloatingElementAtPageRangeStartFloatingElementID(
        newPageRangeStart, element->identification());
    owner_->transformSelectionForDocumentModel(
        [&](VXDocumentTextRange* selection) -> pf::Ref<VXDocumentTextRange> {
            // Here the identification alone decides, since the selection may carry the old range
            // start; other selections get null.
            if (!selection || selection->documentPart()->type() != kDP_FloatingElement ||
                selection->documentPart()->uniqueID() != element->identification())
                return nullptr;
            return selection->locationBySettingDocumentPart(moved);
        },
        this);
}

void VXTarsinDocumentModel::replaceFloatingElementPageRangeStartWithElement(const VXFloatingElement* oldElement,
                                                                           uint64_t pageRangeStart,
                                                                           pf::Ref<VXFloatingElement> newElement)
{
    if (!oldElement || !newElement)
        return;
    pf::Ref<VXFloatingElementsContainer> container = getfloatingElementContainerForPageRangeStart(pageRangeStart);
    if (!container)
        return;
    // Just the new element is handed over, so the container finds what to replace without
    // oldElement, which serves below for its cross-reference target. The replacement is built as a
    // new container and written back over the range.
    pf::Ref<VXFloatingElementsContainer> replaced = container->floatingElementsContainerByReplacingElement(newElement);
    // The old element may live only in the container being replaced.
    pf::Ref<VXFloatingElement> old(const_cast<VXFloatingElement*>(oldElement));
    wrapChangesBlock([&](VXElementLengthChangeNotificationClient* client) {
        VXString* text = mainTextWrapper();
        text->startModification();
        putFloatingElementsContainerAtPageRangeStart(replaced.get(), pageRangeStart);
        VXGraphicObject* before = old->graphicObject();
        VXGraphicObject* after = newElement->graphicObject();
        // Either element may have no graphic object and then gives a null target; with no old
        // target there are no references to carry over.
        keepReferencesToReplacedTargetNewTargetLengthChangeClient(before ? before->xrefTarget() : nullptr,
                                                                  after ? after->xrefTarget() : nullptr, client);
        text->endModification();
    });
}

// ---- cross-references to replaced objects ----

void VXTarsinDocumentModel::updateXRefLengthsForTargetLengthChangeClient(const pf::Object* target,
                                                                         VXElementLengthChangeNotificationClient* client)
{
    // The length update works on a set of targets, so the single one is wrapped in a dictionary
    // keyed by its target identifier.
    auto targets = pf::MutableDictionary::create();
    targets->setObjectForKey(VXXRefKimboaInfoWithXRefTarget(target), VXXRefTargetIDOfTarget(target));
    updateXRefLengthsForTargetsAutotitleConfigurationLengthChangeClient(mainTextWrapper(), targets.get(),
                                                                       autotitleConfiguration(), client);
}

void VXTarsinDocumentModel::keepReferencesToReplacedTargetNewTargetLengthChangeClient(
    const pf::Object* oldTarget, const pf::Object* newTarget, VXElementLengthChangeNotificationClient* client)
{
    if (!oldTarget)
        return;
    const QString oldID = VXXRefTargetIDOfTarget(oldTarget);
    const QString newID = VXXRefTargetIDOfTarget(newTarget);
    // Renaming has to come before the length update, which looks references up under the new
    // identifier. If the identifier goes from A to B, references to A are first turned into
    // references to B and then measured against the new title.
    if (!oldID.isEmpty() && oldID != newID)
        changeXRefTargetIDsFromTo(mainTextWrapper(), oldID, newID);
    // References to a target that keeps its identifier are as long as its
    // old title needs; only a longer title can make them too short.
    if (!newID.isEmpty() &&
        (oldID.isEmpty() || VXXRefTitleOfTarget(oldTarget).size() < VXXRefTitleOfTarget(newTarget).size()))
        updateXRefLengthsForTargetLengthChangeClient(newTarget, client);
}

// ---- elements on pages their range no longer has ----

void VXTarsinDocumentModel::treatOutOfRangeFloaters(bool deleteThem)
{
    // The page counts come from the page map, so the repair is as current as the map is; without a
    // map or ranges there is nothing to measure against.
    VXOffsetMappedArray* ranges = pageMap_ ? pageMap_->pageRanges() : nullptr;
    if (!ranges || ranges->count() == 0)
        return;
    wrapChangesBlock([&](VXElementLengthChangeNotificationClient*) {
        VXString* text = mainTextWrapper();
        text->startModification();
        // Elements past the end of a range, on their way to the next one.
        FloatingElementList carry;
        // Ranges are taken in document order because elements move forward only: what leaves one
        // range must be in the carry before the next one is looked at.
        for (uint64_t index = 0; index < ranges->count(); ++index) {
            auto* range = pf::as<VXPageRange>(ranges->objectAtIndex(index));
            if (!range)
                continue;
            const uint64_t start = ranges->offsetAtIndex(index);
            const uint64_t pageCount = range->pageModelCount();
            // The text's own container, which edits since the last flow
            // may have changed.
            pf::Ref<VXFloatingElementsContainer> container = getfloatingElementContainerForPageRangeStart(start);
            const FloatingElementList present = container ? container->allElements() : FloatingElementList{};
            const bool outOfRange = std::any_of(present.begin(), present.end(), [&](const pf::Ref<VXFloatingElement>& e) {
                return e->indexInPageRange() >= pageCount;
            });
            // A range whose own elements all fit still has to be handled while something is being
            // carried, as that may land here.
            if (!outOfRange && carry.empty())
                continue;

            FloatingElementList list = present;
            // Deleting puts nothing in the carry, so in this mode each range is judged on its own.
            if (deleteThem) {
                std::erase_if(list, [&](const pf::Ref<VXFloatingElement>& e) { return e->indexInPageRange() >= pageCount; });
            } else {
                FloatingElementList arriving;
                // Carried indexes count from this range's first page at this point, so those below
                // its page count have arrived. They leave the carry before the trim, which expects
                // indexes of at least pageCount.
                std::erase_if(carry, [&](const pf::Ref<VXFloatingElement>& e) {
                    if (e->indexInPageRange() >= pageCount)
                        return false;
                    arriving.push_back(e);
                    return true;
                });
                insertFloatingElementsByPage(list, arriving);
                if (index + 1 < ranges->count()) {
                    // The older carry is trimmed before this range's own leavers join it. With
                    // ranges of 2, 1 and 3 pages, an element on index 4 of the first leaves as 2,
                    // passes the second and becomes 1, and settles on index 1 of the third: page 4
                    // of the document throughout.
                    trimFloatingElements(carry, pageCount);
                    carryFloatingElementsPastRange(list, carry, pageCount);
                } else {
                    // The document ends here: what is still carried, and
                    // what lies past this range, goes on its last page.
                    carry.insert(carry.end(), list.begin(), list.end());
                    list.clear();
                    // A range with no pages gives page 0, as pageCount - 1 would wrap.
                    const uint64_t lastPage = pageCount > 0 ? pageCount - 1 : 0;
                    for (auto& element : carry)
                        if (element->indexInPageRange() >= pageCount)
                            element = element->floatingElementBySettingPageIndex(lastPage);
                    // Inserting into the emptied list sorts everything by page. In a last range of
                    // 3 pages, a carried element on index 5 and an own one on index 4 both end on
                    // page 2, the carried one first because it stood first in the carry.
                    insertFloatingElementsByPage(list, carry);
                    carry.clear();
                }
            }
            // Ranges that come out unchanged are not written again. The container made in the
            // argument is a temporary that lives until the call ends, so its bare pointer is valid
            // for the whole call.
            if (!sameFloatingElements(list, present))
                putFloatingElementsContainerAtPageRangeStart(
                    list.empty() ? nullptr : VXFloatingElementsContainer::initWithAllElements(list).get(), start);
        }
        text->endModification();
    });
}

// ---- where an element stands in the text ----

pf::Ref<VXDocumentTextRange> VXTarsinDocumentModel::equivalentInlineLocationForFloatingElementAtTextLocation(
    const VXDocumentTextRange* location)
{
    if (!location || location->documentPart()->type() != kDP_FloatingElement)
        return nullptr;
    const uint64_t pageRangeStart = location->documentPart()->pageRangeStart();
    // The stored element is used even during a drag, so the result follows the place recorded in
    // the text.
    pf::Ref<VXFloatingElement> element =
        floatingElementWithIdentificationPageRangeStart(location->documentPart()->uniqueID(), pageRangeStart);
    if (!element)
        return nullptr;
    const uint64_t pageIndex = pageIndexForIndexInPageRangePageRangeStart(element->indexInPageRange(), pageRangeStart);
    // The page map gives the page number and the planned pages give the page itself; a number past
    // the planned pages yields no location instead of a bad access.
    if (pageIndex == pf::NotFound || !plannedPages_ || pageIndex >= plannedPages_->count())
        return nullptr;
    auto* page = static_cast<VXPlannedPage*>(plannedPages_->objectAtIndex(pageIndex));

    // The text under the element's lowest row: an element placed beside a
    // paragraph belongs with the line it ends at.
    pf::Ref<VXDocumentTextRange> found;
    if (pf::Ref<VXRenderedPage> rendered = page->makeRenderedPage(this)) {
        const pf::Rect frame = element->frame();
        const pf::Rect bounds = rendered->bounds();
        // The frame is relative to the page, so the origin of the bounds is added. With bounds at
        // 0, a frame at y 200 and 50 high is probed at 249, its last row; 250 would already lie
        // below it. The point is inside the element, hence the lookup that ignores floaters.
        found = rendered->documentLocationIgnoringFloatersAtPoint(
            pf::Point{frame.origin.x + bounds.origin.x, frame.origin.y + bounds.origin.y + frame.size.height - 1});
    }
    // Without a usable hit in the body, the element stands at the start of its page as given by
    // logicalOffset, so an element on a planned page still gets a location.
    if (!found || found->documentPart()->isHooterType())
        found = VXDocumentTextRange::plainLocation(page->logicalOffset());
    // The inline step comes first and the cell test is made on its result, so a hit in an inline
    // within a table cell leaves both.
    if (found->inlineType() != kILT_None)
        found = found->locationBySteppingOutOfInline();
    if (found->inTableCell())
        found = found->locationBySteppingOutOfTableCell();
    return found;
}

pf::Ref<VXOffsetMappedArray> VXTarsinDocumentModel::floatingElementsMapForExport()
{
    VXOffsetMappedArray* ranges = pageMap_ ? pageMap_->pageRanges() : nullptr;
    if (!ranges)
        return nullptr;
    const pf::MutableAttributedString* text = mainTextString();
    pf::Ref<VXOffsetMappedArray> map;
    // Walks the ranges in order and files each element under the start of the paragraph it stands
    // at. Elements without a location are left out, and the result stays null when none was
    // placed.
    for (const auto& entry : *ranges) {
        pf::Ref<VXFloatingElementsContainer> container = getfloatingElementContainerForPageRangeStart(entry.offset);
        if (!container)
            continue;
        for (const auto& element : container->allElements()) {
            auto location = VXDocumentTextRange::documentTextRangeWithDocumentPartLocation(
                VXDocumentPart::documentPartWithFloatingElementAtPageRangeStartFloatingElementID(entry.offset,
                                                                                               element->identification()),
                VXTextLocationMakePlain(0));
            pf::Ref<VXDocumentTextRange> standsAt = equivalentInlineLocationForFloatingElementAtTextLocation(location.get());
            if (!standsAt)
                continue;
            // Keying by paragraph start brings neighbours together: elements standing at 130 and
            // 145 in a paragraph that begins at 120 share the array under 120.
            const uint64_t paragraph = rangeOfParagraphAtOffset(text, standsAt->fineOffset()).location;
            if (!map)
                map = VXOffsetMappedArray::create();
            auto* elements = pf::as<pf::MutableArray>(map->objectAtOffset(paragraph));
            if (!elements) {
                // The map has to hold on to this very array: the local reference ends with the
                // block, and the element is then added through the bare pointer.
                pf::Ref<pf::MutableArray> created = pf::MutableArray::create();
                elements = created.get();
                map->setObjectForOffset(created, paragraph);
            }
            elements->addObject(element);
        }
    }
    return map;
}

// ---- panes' selections around deletions ----

void VXTarsinDocumentModel::ensureSelectionForDeletionOfFloatingElementAtLocation(const VXDocumentTextRange* location)
{
    if (!owner_ || !location)
        return;
    // Worked out once, before any selection changes and while the element is still stored, so the
    // matching selections all go to the same place in the text.
    pf::Ref<VXDocumentTextRange> standsAt = equivalentInlineLocationForFloatingElementAtTextLocation(location);
    owner_->transformSelectionForDocumentModel(
        [&](VXDocumentTextRange* selection) -> pf::Ref<VXDocumentTextRange> {
            if (!selection || selection->documentPart()->type() != kDP_FloatingElement ||
                !selection->documentPart()->isEqualToDocumentPart(location->documentPart()))
                return nullptr;
            return standsAt;
        },
        this);
}

void VXTarsinDocumentModel::ensureSelectionForDeletionOfInlineElementAtLocation(const VXDocumentTextRange* location)
{
    if (!owner_ || !location)
        return;
    // Outside the inline, the object takes up one character of the surrounding text; a length of 1
    // covers just that placeholder.
    pf::Ref<VXDocumentTextRange> placeholder = location->locationBySteppingOutOfInline()->locationBySettingRangeLength(1);
    owner_->transformSelectionForDocumentModel(
        [&](VXDocumentTextRange* selection) -> pf::Ref<VXDocumentTextRange> {
            // Any selection within the placeholder is collapsed to its start, a position that
            // remains when the character after it is removed.
            if (!selection || !placeholder->containsLocation(selection))
                return nullptr;
            return placeholder->startLocation();
        },
        this);
}

pf::Range VXTarsinDocumentModel::deleteInlineAtLocation(const VXDocumentTextRange* location)
{
    if (!location)
        return pf::makeRange(pf::NotFound, 0);
    pf::Ref<VXDocumentTextRange> placeholder = location->locationBySteppingOutOfInline()->locationBySettingRangeLength(1);
    // Checked before the snapshot and the selection change, so a stale location leaves the model
    // untouched and returns NotFound with length 0.
    if (!validateLocation(placeholder.get()))
        return pf::makeRange(pf::NotFound, 0);
    ensureSnapshot();
    ensureSelectionForDeletionOfInlineElementAtLocation(location);
    const pf::Range fine = placeholder->fineRange();
    // What stays of the placeholder: all of it until the removal says
    // otherwise (a tracked deletion keeps it, marked).
    pf::Range kept = fine;
    wrapChangesBlock([&](VXElementLengthChangeNotificationClient*) {
        VXString* text = mainTextWrapper();
        text->startModification();
        wrapChangesToOneOffVXStringAroundTextLocation(
            [&](VXString* part) {
                // The result is read after the change block, so the block has to run before
                // wrapChangesBlock returns. Without a display mode, deletions count as not hidden.
                kept = removeCharactersInRangeChangeAuthorHideDeletionsIsReplacePreferRangingAttributesAtStart(
                    part, fine, changeAuthor(),
                    trackChangesDisplayMode_ && trackChangesDisplayMode_->shouldHideDeletions(), false, false);
            },
            placeholder.get());
        text->endModification();
    });
    // The removed part is reported at the end of the placeholder. For a placeholder at 10 with
    // length 1, nothing kept gives location 10 and length 1; a marked character that stays gives
    // location 11 and length 0. The min keeps the unsigned subtraction from wrapping if more is
    // reported kept than was there.
    const uint64_t end = fine.location + fine.length;
    const uint64_t removed = fine.length - std::min(kept.length, fine.length);
    return pf::makeRange(end - removed, removed);
}
