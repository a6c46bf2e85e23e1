// Edits of texts other than the main text through one wrapper, whatever
// owns the text: a note's and a header's wrappers are used as they are; a
// cell's text (as shown) and a text box's are edited in a copy whose change
// goes back into the document as one replacement with undo. Floating
// elements are added and removed as the page attribute of their page-style
// range, and move between the page and the text.

#include "document/model/VXTarsinDocumentModel.h"
#include "foundation/undo/VXUndoManager.h"

#include "document/adaptors/VXAnnotationAdapter.h"

#include "structures/objects/VXFloatingElement.h"
#include "structures/objects/VXFloatingElementsContainer.h"
#include "foundation/logging/VXLog.h"
#include "structures/tables/VXNewTableRowGroup.h"
#include "structures/objects/VXGraphicObject.h"
#include "text/locations/VXDocumentTextRange.h"
#include "text/parts/VXDocumentPart.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "structure-operations/editing/VXStringEditing.h"
#include "structure-operations/textpart/VXStringAttributeOperations.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "document/model/VXXRefTargetFields.h"

#include <map>
#include <stdexcept>

namespace {

// Starts each log line written when no text can be supplied for a location.
inline constexpr const char* kOneOffEditName = "-[VXTarsinDocumentModel wrapChangesToOneOffVXString:aroundTextLocation:]";

// Collects what a copy's edits did, so that only the changed stretch is
// written back.
class OneOffDamageCollector : public VXStringClient {
public:
    // Records are kept in the order the edits report them. The string argument can be ignored
    // because a collector is registered with one copy.
    void vxStringClientStringChangedDemage(VXString*, VXTextModelDemage demage) override
    {
        damages.push_back(demage);
    }
    // The count decides the write-back: none means no replacement, one gives the exact stretch,
    // and more than one means the whole text.
    std::vector<VXTextModelDemage> damages;
};

} // namespace

// Runs the block at most once, before returning, on one of three texts: the open comment's
// wrapper, a private copy, or the part's own wrapper. The order of the tests matters, since each
// earlier route returns before the later ones are tried. A null location does nothing.
void VXTarsinDocumentModel::wrapChangesToOneOffVXStringAroundTextLocation(const std::function<void(VXString*)>& block,
                                                                          const VXDocumentTextRange* location)
{
    if (!location)
        return;
    const VXDocumentPart* part = location->documentPart();
    // Every path in this branch returns, so a comment's location can't fall through to the wrapper
    // of the text around it.
    if (location->inlineType() == kILT_Annotation) {
        // Only the comment being edited has a text to change.
        VXAnnotationAdapter* adapter = annotationAdapter();
        if (!adapter || adapter->annotationID() != location->annotationID())
            return;
        VXDocumentTextRange* edited = adapter->annotationDocumentTextRange();
        // A matching id is not enough. The comment being edited must also be attached at the same
        // place in the same part, so the location is compared after stepping out of the comment.
        if (!edited->documentPart()->isEqualToDocumentPart(part) ||
            !VXTextLocationsEqual(edited->location(), location->locationBySteppingOutOfInline()->location()))
            return;
        block(adapter->textWrapper());
        // Has to follow the block, because the block changes the adapter's wrapper and this call
        // passes those changes on.
        adapter->applyChanges();
        return;
    }

    // A cell's text and a text box's text are edited in a copy.
    pf::Ref<VXDocumentTextRange> target;
    // Kept unchanged during the edit: the copy is built from it, and its length is the range to
    // replace when the whole text goes back.
    pf::Ref<pf::AttributedString> original;
    // Set for a table cell and left null for a text box, so it later also tells whether the edited
    // text must be unrendered.
    pf::Ref<VXResolvedTableCellAttributes> cellAttributes;
    bool insideTable = false;
    // Tested before the table case, so a text box standing inside a cell is edited as a text box
    // and not as the cell's text.
    if (part->type() == kDP_FloatingElement || location->inlineType() == kILT_TextBox) {
        // The target must name the text inside the box. A location already in a text box is copied
        // as it is; one that names a floating element's part without that inline step is wrapped
        // in it, with its length kept.
        target = location->inlineType() == kILT_TextBox
                     ? pf::dynamicCast<VXDocumentTextRange>(location->copy())
                     : location->documentTextRangeBySettingRange(VXTextLocationRangeMake(
                           VXTextLocationMakeByEnclosingInInline(kILT_TextBox, location->locationByMakingPlain()->location()),
                           location->length()));
        original = attributedStringAtRange(target.get());
    } else if (location->inTableCell() && location->inlineType() == kILT_None) {
        // Holds the row group for as long as the raw pointer taken from it below is in use.
        pf::Ref<pf::Object> found = tableRowGroupAtLocation(location);
        auto* rowGroup = pf::as<VXNewTableRowGroup>(found.get());
        // The index is checked against the group's own cell count before it is used to fetch
        // attributes and contents.
        if (rowGroup && location->cellIndex() < rowGroup->cellCount()) {
            cellAttributes = rowGroup->resolvedAttributesForCellAtIndex(location->cellIndex());
            // The block sees the cell as rendered by its resolved attributes, not the stored
            // contents. The same attributes object undoes this after the edit.
            original = cellAttributes->renderCellContents(rowGroup->cellAtIndex(location->cellIndex())->contents());
            target = pf::dynamicCast<VXDocumentTextRange>(location->copy());
            insideTable = true;
        }
    }
    if (target) {
        if (!original) {
            VXLog_imp(1, "%s unable to supply parent wrappter for location %@", kOneOffEditName, location);
            return;
        }
        // The copy gets no undo manager, so the block's edits leave no undo steps of their own;
        // undo comes from the single replacement at the end. It is also told that it holds no
        // pages or sections, and whether it is inside a table.
        pf::Ref<VXString> copy =
            VXString::initWithTextStringUndoManagerHasPageAndSectionInsideTable(original.get(), nullptr, false, insideTable);
        OneOffDamageCollector collector;
        // Registered just around the block, so the list holds the block's changes and nothing
        // else.
        copy->registerClient(&collector);
        block(copy.get());
        copy->unregisterClient(&collector);
        // A block that changed nothing leaves the document untouched and adds no undo step.
        if (collector.damages.empty())
            return;
        // Damage ranges are counted in the rendered copy but are applied below to the unrendered
        // text, so rendering and unrendering must keep character positions the same.
        pf::Ref<pf::AttributedString> edited =
            cellAttributes ? pf::Ref<pf::AttributedString>(cellAttributes->unrenderCellContents(copy->attributedString()))
                           : pf::Ref<pf::AttributedString>(copy->attributedString());
        // One change goes back as its damaged stretch; several as the whole
        // text, since their ranges count in different states of the copy.
        pf::Range before = pf::makeRange(0, original->length());
        pf::Range after = pf::makeRange(0, edited->length());
        // For example, three characters inserted at 5 in a text of 20 give an initial range of 5,
        // length 0, and a final range of 5, length 3, so three characters go in and the other 20
        // stay as they are. With two edits, all 20 characters are replaced by the whole edited
        // text.
        if (collector.damages.size() == 1) {
            before = VXTextModelDemageGetInitialRange(collector.damages.front());
            after = VXTextModelDemageGetFinalRange(collector.damages.front());
        }
        // The two ranges belong to different texts: the first counts in the document's text before
        // the edit, the second in the edited string.
        replaceTextInRangeWithAttributedString(target->documentTextRangeBySettingFineRange(before).get(),
                                               edited->attributedSubstringFromRange(after).get());
        return;
    }

    pf::Ref<VXString> wrapper = textWrapperForDocumentPartUnsafeTemp(part, part->isHooterType());
    if (!wrapper) {
        VXLog_imp(1, "%s unable to supply parent wrappter for location %@", kOneOffEditName, location);
        return;
    }
    // Comments and text boxes have returned by now. For the remaining inline types this wrapper
    // holds the text around the object, so a block using offsets inside the object would change
    // the wrong characters.
    if (location->inlineType() != kILT_None) {
        // The texts shown by other inline objects (titles, citations, link
        // texts) are edited by their own editors.
        VXLog_imp(1, "%s unable to supply parent wrappter for location %@", kOneOffEditName, location);
        return;
    }
    // The block works on the part's own wrapper here, so there is nothing to write back.
    block(wrapper.get());
}

// ---- floating elements ----

void VXTarsinDocumentModel::doAddFloatingElementPageRangeStartLengthChangeClient(
    pf::Ref<VXFloatingElement> element, uint64_t pageRangeStart, VXElementLengthChangeNotificationClient* lengthChangeClient)
{
    VXString* text = mainTextWrapper();
    // Checked before anything changes. Unlike the delete below, which returns quietly, a null
    // element or a start at or past the end of the text throws.
    if (!element || pageRangeStart >= text->length())
        throw std::out_of_range("doAddFloatingElement:pageRangeStart: no page range starts there");
    // The empty range is widened to the page-style range around the start. The container is
    // written over all of it, so that the whole page range carries the same value.
    const pf::Range pageRange = text->extendRangeToPageStyleRangeBounderies(pf::makeRange(pageRangeStart, 0));
    auto* container = pf::as<VXFloatingElementsContainer>(
        text->attributedString()->attributeAtIndex(kFloatingElementsKey, pageRangeStart, nullptr));
    pf::Ref<VXFloatingElementsContainer> added = container
                                                     ? container->floatingElementsContainerByAppendingElement(element)
                                                     : VXFloatingElementsContainer::floatingElementsContainerWithElement(element);
    // The attribute change and the reference updates that follow from it are bracketed as one
    // modification.
    text->startModification();
    applyPageAttributeValueRangeChangeAuthor(text, kFloatingElementsKey, added, pageRange, nullptr);
    // References to the image already in the text (pasted with it, or kept
    // when it was deleted) take the length its title gives them.
    const pf::Object* target = element->graphicObject() ? element->graphicObject()->xrefTarget() : nullptr;
    // Needs both an id and a title on the target; if either is empty, the lengths of references
    // are left alone.
    if (!VXXRefTargetIDOfTarget(target).isEmpty() && !VXXRefTitleOfTarget(target).isEmpty())
        updateXRefLengthsForTargetLengthChangeClient(target, lengthChangeClient);
    text->endModification();
}

void VXTarsinDocumentModel::deleteFloatingElementWithIdentificationPageRangeStart(const QString& identification,
                                                                                  uint64_t pageRangeStart)
{
    VXString* text = mainTextWrapper();
    if (pageRangeStart >= text->length())
        return;
    auto* container = pf::as<VXFloatingElementsContainer>(
        text->attributedString()->attributeAtIndex(kFloatingElementsKey, pageRangeStart, nullptr));
    // Deleting an element that is not on this page range, or deleting it twice, returns here
    // before a modification is opened.
    if (!container || !container->floatingElementWithIdentification(identification))
        return;
    pf::Ref<VXFloatingElementsContainer> rest =
        container->floatingElementsContainerByRemovingElementWithIdentification(identification);
    const pf::Range pageRange = text->extendRangeToPageStyleRangeBounderies(pf::makeRange(pageRangeStart, 0));
    text->startModification();
    // A page range without floating elements holds no container at all.
    if (rest->pageContainers().empty())
        removePageAttributeRange(text, kFloatingElementsKey, pageRange);
    else
        applyPageAttributeValueRangeChangeAuthor(text, kFloatingElementsKey, rest, pageRange, nullptr);
    text->endModification();
}

// ---- objects moving between a page and the text ----

namespace {

inline constexpr const char* kLocationChangeName = "-[VXTarsinDocumentModel wrapLocationChangeChangeBlock:forLocation:]";

// Whether a selection is inside the text of the object at `original`: the
// same floating element, or a text box on the same placeholder.
bool selectionInsideObjectText(const VXDocumentTextRange* selection, const VXDocumentTextRange* original)
{
    // Both tests must hold: a selection in another part, or one not inside a text box, is not in
    // the object's text.
    if (!selection->documentPart()->isEqualToDocumentPart(original->documentPart()) ||
        selection->inlineType() != kILT_TextBox)
        return false;
    // A floating element is a document part of its own, so the equal parts tested above already
    // identify the object.
    if (original->documentPart()->type() == kDP_FloatingElement)
        return true;
    // One text can hold many text boxes, so here the placeholder's offset tells them apart. With
    // the object at 12, a selection in the box at 12 matches and one in the box at 40 does not.
    return selection->locationBySteppingOutOfInline()->fineOffset() ==
           original->locationBySteppingOutOfInline()->fineOffset();
}

// Maps the wrap setting to the inline type used in locations. A null object, a missing wrap type
// and a wrap value of 0 all give the plain inline element.
VXInlineLocationType inlineTypeForGraphicObject(const VXGraphicObject* object)
{
    const VXWrapAroundType* wrap = object ? object->wrapAroundType() : nullptr;
    return wrap && wrap->value() != 0 ? kILT_WrappableInline : kILT_InlineElement;
}

// The owner's client (none when there is no owner) and the replaced
// object's location, told one after the other.
struct GraphicReplacementLengthClients : public VXElementLengthChangeNotificationClient {
    // Neither pointer is owned, so both must outlive this object. The owner may be null, the
    // object's location may not.
    GraphicReplacementLengthClients(VXElementLengthChangeNotificationClient* owner, VXDocumentTextRange* object)
        : ownerClient(owner), objectLocation(object)
    {
    }
    void elementLengthChangedAtTextLocationRangeDelta(const VXDocumentTextRange* range, int64_t delta) override
    {
        if (ownerClient)
            ownerClient->elementLengthChangedAtTextLocationRangeDelta(range, delta);
        objectLocation->elementLengthChangedAtTextLocationRangeDelta(range, delta);
    }
    VXElementLengthChangeNotificationClient* ownerClient;
    VXDocumentTextRange* objectLocation;
};

} // namespace

// Carries pane selections along with an object that changes place, in two passes over the panes.
// The first parks the selections on or inside the object and remembers them, then the change runs,
// and the second puts them at the location the change returned.
void VXTarsinDocumentModel::wrapLocationChangeChangeBlockForLocation(const LocationChangeBlock& change,
                                                                     const VXDocumentTextRange* original)
{
    // The undo step opens now, so its selection snapshot is taken before
    // any pane moves.
    undoManager_->willChange();
    // Tells whether the location names a whole object: a plain location in a floating element's
    // part, or an inline element in a text. Selections inside the object's text are carried along
    // just for such a location.
    const bool originalIsObject = original && (original->documentPart()->type() == kDP_FloatingElement
                                                   ? VXTextLocationIsPlainLocation(original->location())
                                                   : original->inlineType() == kILT_InlineElement ||
                                                         original->inlineType() == kILT_WrappableInline);
    // The owner visits its panes in the same order in both passes; the
    // place in that order is the pane's key.
    std::map<uint64_t, pf::Ref<VXDocumentTextRange>> saved;
    if (owner_ && original) {
        uint64_t pane = 0;
        owner_->transformSelectionForDocumentModel(
            [&](VXDocumentTextRange* selection) -> pf::Ref<VXDocumentTextRange> {
                // Counted before any early return, so panes that are skipped still use up a
                // number. If pane 0 has no selection and pane 1 is on the object, the saved key is
                // 1, and the second pass finds it under 1 again.
                const uint64_t key = pane++;
                if (!selection)
                    return nullptr;
                const bool onObject = selection->isEqualToDocumentTextRange(original);
                // A selection that differs from the location can't be placed inside something that
                // is not an object, so it is logged and not moved.
                if (!onObject && !originalIsObject) {
                    VXLog_imp(1, "%s can't handle original location properly (%@)", kLocationChangeName, original);
                    return nullptr;
                }
                if (!onObject && !selectionInsideObjectText(selection, original))
                    return nullptr;
                saved[key] = pf::Ref<VXDocumentTextRange>(selection);
                // Parks the selection at the zero range, so that it does not point into the object
                // while the change removes or replaces it.
                return VXDocumentTextRange::zeroRange();
            },
            this);
    }

    // Must be matched by enableTriggers on both ways out, which is why the exception path turns
    // them on again before rethrowing.
    disableTriggers();
    // Null when there is no owner, so a change that uses this client has to allow for that.
    VXElementLengthChangeNotificationClient* client = owner_ ? owner_->lengthChangeClientForDocumentModel(this) : nullptr;
    pf::Ref<VXDocumentTextRange> moved;
    try {
        moved = change(client);
    } catch (...) {
        enableTriggers();
        throw;
    }
    enableTriggers();

    if (saved.empty() || !owner_)
        return;
    uint64_t pane = 0;
    owner_->transformSelectionForDocumentModel(
        [&](VXDocumentTextRange*) -> pf::Ref<VXDocumentTextRange> {
            auto found = saved.find(pane++);
            if (found == saved.end())
                return nullptr;
            const VXDocumentTextRange* before = found->second.get();
            // A selection of the object itself goes straight to the new location. When the change
            // returned no location, null goes back for each saved pane.
            if (!moved || before->isEqualToDocumentTextRange(original))
                return moved;
            // A floating location serves as the base as it is. An inline one already points into
            // the object, so it is first taken back to the placeholder and can then be entered
            // with the selection's own inline type.
            pf::Ref<VXDocumentTextRange> base = moved->documentPart()->type() == kDP_FloatingElement
                                                    ? moved
                                                    : moved->locationBySteppingOutOfInline();
            // The old fine range is reused, so characters 4 to 9 selected in a text box are still
            // 4 to 9 after the move. This relies on the move leaving the object's own text
            // unchanged.
            return base->locationByMakingInline(before->inlineType())->documentTextRangeBySettingFineRange(before->fineRange());
        },
        this);
}

// Takes the element off its page range and inserts a placeholder character carrying the object at
// the target. Returns the new inline location, or null with nothing changed if an argument is
// missing, the target is not plain or the floating location is not valid.
pf::Ref<VXDocumentTextRange> VXTarsinDocumentModel::convertFloatingElementInLocationToInlineElementAtLocation(
    const VXDocumentTextRange* floating, pf::Ref<VXGraphicObject> object, const VXDocumentTextRange* target)
{
    if (!floating || !object || !target || !target->isPlain() || !validateLocation(floating))
        return nullptr;
    // Can be worked out before the change, because taking the element off the page alters an
    // attribute and no characters, so the target's offset still holds.
    pf::Ref<VXDocumentTextRange> inlineLocation = target->locationByMakingInline(inlineTypeForGraphicObject(object.get()));
    wrapLocationChangeChangeBlockForLocation(
        [&](VXElementLengthChangeNotificationClient*) -> pf::Ref<VXDocumentTextRange> {
            VXString* text = mainTextWrapper();
            const uint64_t start = floating->documentPart()->pageRangeStart();
            const pf::Range pageRange = text->extendRangeToPageStyleRangeBounderies(pf::makeRange(start, 0));
            auto* container = pf::as<VXFloatingElementsContainer>(
                text->attributedString()->attributeAtIndex(kFloatingElementsKey, pageRange.location, nullptr));
            pf::Ref<VXFloatingElementsContainer> rest =
                container->floatingElementsContainerByRemovingElementWithIdentification(floating->documentPart()->uniqueID());
            // Removal and insertion sit in one modification, so the object's move is a single
            // change to the main text.
            text->startModification();
            if (rest->pageContainers().empty())
                removePageAttributeRange(text, kFloatingElementsKey, pageRange);
            else
                applyPageAttributeValueRangeChangeAuthor(text, kFloatingElementsKey, rest, pageRange, nullptr);
            const uint64_t at = target->fineOffset();
            // Goes through the one-off route because the target may lie in a cell or another part.
            // The offset is a fine one, so it counts in whichever text the block is handed.
            wrapChangesToOneOffVXStringAroundTextLocation(
                [&](VXString* part) {
                    // The placeholder takes over the attributes found at the insertion point, so
                    // it matches the text there, and the object is then added to them.
                    pf::Ref<pf::MutableDictionary> attributes = part->attributesAtIndex(at)->mutableCopy();
                    attributes->setObjectForKey(object, kInlineElementObjectKey);
                    rawInsertAttributedCharactersRange(
                        part,
                        pf::AttributedString::create(QString(QChar(VXInlineElementCharacter)),
                                                     pf::dynamicCast<pf::Dictionary>(attributes->copy()))
                            .get(),
                        pf::makeRange(at, 0));
                },
                target->locationBySteppingOutOfInline().get());
            text->endModification();
            return inlineLocation;
        },
        floating);
    return inlineLocation;
}

pf::Ref<VXDocumentTextRange> VXTarsinDocumentModel::convertInlineElementInLocationToFloatingElementAtLocation(
    const VXDocumentTextRange* inlineLocation, pf::Ref<VXFloatingElement> element, const VXDocumentTextRange* target)
{
    if (!inlineLocation || !element || !target || !validateLocation(inlineLocation->locationBySteppingOutOfInline().get()))
        return nullptr;
    // Copied because the removal of the placeholder shifts this location, while the caller's
    // target must stay as it was.
    pf::Ref<VXDocumentTextRange> moved = pf::dynamicCast<VXDocumentTextRange>(target->copy());
    wrapLocationChangeChangeBlockForLocation(
        [&](VXElementLengthChangeNotificationClient* client) -> pf::Ref<VXDocumentTextRange> {
            VXString* text = mainTextWrapper();
            // The object occupies one character in its text, so a range of length 1 at the
            // placeholder is all that has to be removed.
            pf::Ref<VXDocumentTextRange> placeholder = inlineLocation->locationBySteppingOutOfInline()->locationBySettingRangeLength(1);
            text->startModification();
            wrapChangesToOneOffVXStringAroundTextLocation(
                [&](VXString* part) {
                    removeCharactersInRangeChangeAuthorHideDeletionsIsReplacePreferRangingAttributesAtStart(
                        part, placeholder->fineRange(), nullptr, false, false, false);
                },
                placeholder.get());
            // The owner's client is told that the text became one character shorter, so that
            // locations it tracks can follow.
            if (client)
                client->elementLengthChangedAtTextLocationRangeDelta(placeholder.get(), -1);
            // Must come before the page range start is read. With the placeholder at 40 and the
            // page range starting at 100, the removal leaves that page starting at 99, and the
            // container has to be looked up there.
            moved->elementLengthChangedAtTextLocationRangeDelta(placeholder.get(), -1);
            const uint64_t start = moved->documentPart()->pageRangeStart();
            if (start < text->length()) {
                auto* container = pf::as<VXFloatingElementsContainer>(
                    text->attributedString()->attributeAtIndex(kFloatingElementsKey, start, nullptr));
                pf::Ref<VXFloatingElementsContainer> added =
                    container ? container->floatingElementsContainerByAppendingElement(element)
                              : VXFloatingElementsContainer::floatingElementsContainerWithElement(element);
                applyPageAttributeValueRangeChangeAuthor(text, kFloatingElementsKey, added,
                                                         text->extendRangeToPageStyleRangeBounderies(pf::makeRange(start, 0)),
                                                         nullptr);
            }
            text->endModification();
            return moved;
        },
        inlineLocation);
    return moved;
}

pf::Ref<VXDocumentTextRange> VXTarsinDocumentModel::replaceInlineGraphicObjectAtLocationWithGraphicObject(
    const VXDocumentTextRange* location, pf::Ref<VXGraphicObject> object)
{
    if (!location || !object)
        return nullptr;
    // The placeholder in the text that holds it: the object stands there,
    // whatever offset inside it the location names.
    pf::Ref<VXDocumentTextRange> placeholder = location->locationBySteppingOutOfInline();
    // Checked with length 1, so there must be a character at the placeholder and not just a valid
    // position.
    if (!validateLocation(placeholder->locationBySettingRangeLength(1).get()))
        return nullptr;
    const uint64_t at = placeholder->fineOffset();
    pf::Ref<pf::AttributedString> holder = attributedStringAtRange(placeholder.get());
    // Read before the swap and held by a reference, since the old object's target is still needed
    // after the attribute has been overwritten.
    pf::Ref<VXGraphicObject> old(
        holder ? pf::as<VXGraphicObject>(holder->attributeAtIndex(kInlineElementObjectKey, at, nullptr)) : nullptr);
    // If no graphic object stands there, null is returned before any undo step is opened or
    // selection moved.
    if (!old)
        return nullptr;
    // Taken from the new object, so the returned location can have another inline type than the
    // one passed in when the wrapping differs.
    const VXInlineLocationType type = inlineTypeForGraphicObject(object.get());
    pf::Ref<VXDocumentTextRange> replaced;
    wrapLocationChangeChangeBlockForLocation(
        [&](VXElementLengthChangeNotificationClient* client) -> pf::Ref<VXDocumentTextRange> {
            VXString* text = mainTextWrapper();
            text->startModification();
            // Swaps the object attribute on the one existing character. No text is inserted or
            // removed, so offsets stay valid until the references are updated.
            wrapChangesToOneOffVXStringAroundTextLocation(
                [&](VXString* part) { applyInlineAttributeValueRange(part, kInlineElementObjectKey, object, pf::makeRange(at, 1)); },
                placeholder.get());
            // The placeholder itself follows references before it that
            // change length.
            GraphicReplacementLengthClients clients{client, placeholder.get()};
            keepReferencesToReplacedTargetNewTargetLengthChangeClient(old->xrefTarget(), object->xrefTarget(), &clients);
            text->endModification();
            // Built after the references are updated. If one before the placeholder grows from 8
            // to 11 characters, a placeholder at 50 is now at 53, and a location made earlier
            // would miss it.
            replaced = placeholder->locationByMakingInline(type);
            return replaced;
        },
        location);
    return replaced;
}
