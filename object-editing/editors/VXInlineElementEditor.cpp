/*
 * Edits one object through two links: the location, which says where its anchor stands in the
 * text, and the model, which hands out the object and takes back its replacement. Geometry and
 * drawing look the layout up afresh on each call, from the anchor through the owner's provider to
 * a text frame accessor, so no frame is kept here. Resizing and offset changes pass through
 * applyChangeOnModel, while pasting and deleting go straight to the model. Until
 * setLocationStringModel has supplied both links, lookups give null or zero results and a change
 * only counts a beep.
 */
#include "object-editing/editors/VXInlineElementEditor.h"

#include "object-editing/editors/VXElementPasteboard.h"
#include "object-editing/graphics/VXGraphicObjectResizeTracker.h"
#include "text-editing/accessors/VXTransformFunctions.h"

#include "strikes/base/VXStrikeContainer.h"
#include "strikes/box/VXStrikeBox.h"
#include "paragraph/drawing/VXDrawingHelpers.h"
#include "strikes/glyphruns/VXCGStrike.h"
#include "strikes/graphics/VXGraphicObjectRendering.h"
#include "strikes/placed/VXWrappableInlineElementRendering.h"
#include "typesetting/glyphs/VXRenderingDelegate.h"

#include "structures/objects/VXInlineImage.h"
#include "structures/objects/VXTextBox.h"
#include "structures/shared/VXContextualActionItem.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"

#include "foundation/undo/VXUndoManager.h"

#include "pf/Exception.h"
#include "pf/String.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// The placed rendering of a wrapped object among a box's, by the object's
// runtime identifier.
VXWrappableInlineElementRendering* wrappedRenderingOf(const VXStrikeContainer* container, uint64_t runtimeID)
{
    // A null container, or one that is not a VXStrikeBox, leaves the array null, and the loop
    // condition then ends the search with no result. The pointer returned is borrowed from the
    // box's array.
    auto* box = dynamic_cast<const VXStrikeBox*>(container);
    pf::Array* placed = box ? box->wrappableInlines() : nullptr;
    for (uint64_t i = 0; placed && i < placed->count(); ++i) {
        auto* rendering = dynamic_cast<VXWrappableInlineElementRendering*>(placed->objectAtIndex(i));
        if (rendering && rendering->graphicObjectRendering() &&
            rendering->graphicObjectRendering()->runtimeID() == runtimeID)
            return rendering;
    }
    return nullptr;
}

} // namespace

VXInlineElementEditor::VXInlineElementEditor(VXInlineElementEditorOwner* owner) : owner_(owner)
{
    // The owner is called with an editor still under construction: its location and model are null
    // at this point, so the owner can't ask it about the object yet.
    installBlockerFacets(owner ? owner->attributesEditorOwnerForInlineElementEditor(this) : nullptr);
}

void VXInlineElementEditor::setLocationStringModel(pf::Ref<VXDocumentTextRange> location,
                                                   pf::Ref<VXInlineElementEditorModel> model)
{
    location_ = std::move(location);
    model_ = std::move(model);
}

// ---- geometry ----

bool VXInlineElementEditor::isWrappable() const
{
    // The location's inline type decides this, not the object itself. Without a location the
    // object counts as not wrappable.
    return location_ && location_->inlineType() == kILT_WrappableInline;
}

// Finds the text frame that shows the object, which for a wrapped object can differ from the one
// inlineTextFrameAccessor finds for the anchor. Most geometry methods start here, and a null
// result means there is no frame to measure or draw in.
pf::Ref<VXTextFrameAccessor> VXInlineElementEditor::objectTextFrameAccessor()
{
    if (!owner_ || !location_)
        return nullptr;
    // The provider works with offsets in the surrounding text, so the location is first stepped
    // out of the object to its anchor.
    pf::Ref<VXDocumentTextRange> anchor = location_->locationBySteppingOutOfInline();
    pf::Ref<VXTextFrameAccessorProvider> provider =
        owner_->textFrameAccessorProviderForLocationForInlineElementEditor(anchor.get(), this);
    if (!provider)
        return nullptr;
    if (pf::Ref<VXTextFrameAccessor> accessor =
            provider->textFrameAccessorForInlineAtOffsetWrappable(anchor->fineOffset(), isWrappable()))
        return accessor;
    // An object in its line has no other place to stand, so the search over all frames is for
    // wrapped objects alone.
    if (!isWrappable())
        return nullptr;
    // The frame that holds a wrapped object: the one whose box lays out the
    // object's rendering (it may stand in a frame before its anchor's).
    pf::Ref<VXGraphicObject> object = model_ ? model_->modelObject() : nullptr;
    // This walks each frame's placed renderings, so it runs only after the direct lookup has
    // failed. Without a model object there is no runtime identifier to match and the array stays
    // null.
    pf::Ref<pf::Array> frames = object ? provider->allTextFrameAccessors() : nullptr;
    for (uint64_t i = 0; frames && i < frames->count(); ++i) {
        auto* accessor = dynamic_cast<VXTextFrameAccessor*>(frames->objectAtIndex(i));
        if (accessor && wrappedRenderingOf(accessor->strikeContainer(), object->runtimeID()))
            return pf::Ref<VXTextFrameAccessor>(accessor);
    }
    return nullptr;
}

// The frame holding the anchor's own offset in the text, whether or not the object is drawn there.
// Anchor markers and in-line handles are matched against this frame's container.
pf::Ref<VXTextFrameAccessor> VXInlineElementEditor::inlineTextFrameAccessor()
{
    if (!owner_ || !location_)
        return nullptr;
    pf::Ref<VXDocumentTextRange> anchor = location_->locationBySteppingOutOfInline();
    pf::Ref<VXTextFrameAccessorProvider> provider =
        owner_->textFrameAccessorProviderForLocationForInlineElementEditor(anchor.get(), this);
    return provider ? pf::Ref<VXTextFrameAccessor>(provider->textFrameAccessorAtOffset(anchor->fineOffset())) : nullptr;
}

pf::Rect VXInlineElementEditor::elementFrameInRootContainer()
{
    pf::Ref<VXTextFrameAccessor> accessor = objectTextFrameAccessor();
    if (!accessor)
        return pf::ZeroRect;
    // A wrapped object's frame comes from its placed rendering, matched by runtime identifier; an
    // object in its line is measured by the accessor at the anchor's offset.
    if (isWrappable()) {
        pf::Ref<VXGraphicObject> object = model_ ? model_->modelObject() : nullptr;
        VXWrappableInlineElementRendering* rendering =
            object ? wrappedRenderingOf(accessor->strikeContainer(), object->runtimeID()) : nullptr;
        return rendering ? rendering->frame() : pf::ZeroRect;
    }
    return accessor->inlineFrameAtOffsetWrappable(location_->locationBySteppingOutOfInline()->fineOffset(), false);
}

// Returns the view and fills in the frame in that view's coordinates. When the object is not laid
// out it returns null and leaves the caller's rectangle untouched, so callers set it to zero
// beforehand and test the view.
VXEditorView* VXInlineElementEditor::getObjectFrameAndView(pf::Rect* frame)
{
    pf::Ref<VXTextFrameAccessor> accessor = objectTextFrameAccessor();
    if (!accessor)
        return nullptr;
    if (frame)
        *frame = accessor->transRectToView(elementFrameInRootContainer(), nullptr);
    return accessor->view();
}

// Follows the same two ways as elementFrameInRootContainer: the placed rendering for a wrapped
// object, the accessor's inline object otherwise. The final cast gives null if what stands at the
// anchor is some other kind of rendering.
VXGraphicObjectRendering* VXInlineElementEditor::graphicObjectRendering()
{
    pf::Ref<VXTextFrameAccessor> accessor = objectTextFrameAccessor();
    pf::Ref<VXGraphicObject> object = model_ ? model_->modelObject() : nullptr;
    if (!accessor || !object)
        return nullptr;
    if (isWrappable()) {
        VXWrappableInlineElementRendering* wrapped = wrappedRenderingOf(accessor->strikeContainer(), object->runtimeID());
        return wrapped ? wrapped->graphicObjectRendering() : nullptr;
    }
    return dynamic_cast<VXGraphicObjectRendering*>(
        accessor->inlineObjectAtOffsetWrappable(location_->locationBySteppingOutOfInline()->fineOffset(), false));
}

VXTransformAndView VXInlineElementEditor::elementRootContainerTransformAndView()
{
    pf::Ref<VXTextFrameAccessor> accessor = objectTextFrameAccessor();
    if (!accessor)
        return {};
    return {accessor->transform(), accessor->view()};
}

void VXInlineElementEditor::setElementFrameInRootContainer(pf::Rect frame)
{
    // Only the size: the object's place follows the text.
    setElementFrameSize(frame.size);
}

// The inverse of the conversion in getObjectFrameAndView. If the object has no frame the rectangle
// comes back unconverted, still in view coordinates.
pf::Rect VXInlineElementEditor::convertFromViewToContainerRect(pf::Rect rect)
{
    pf::Ref<VXTextFrameAccessor> accessor = objectTextFrameAccessor();
    return accessor ? accessor->transRectFromView(rect, accessor->view()) : rect;
}

uint64_t VXInlineElementEditor::elementPageIndex()
{
    pf::Ref<VXTextFrameAccessor> accessor = objectTextFrameAccessor();
    VXTextShowingPage* page = accessor ? accessor->enclosingRenderedPage() : nullptr;
    // Zero is also the answer when no rendered page is found, so it can't be taken as proof that
    // the object is on a page.
    return page ? page->textPageIndex() : 0;
}

pf::Rect VXInlineElementEditor::selectionBoundsInView(const VXEditorView* view)
{
    pf::Rect frame{};
    VXEditorView* own = getObjectFrameAndView(&frame);
    if (!own)
        return pf::ZeroRect;
    // A null view means the object's own view, and then no conversion is needed. The cast is there
    // because the conversion is called on a view the caller passed as const.
    return view && view != own ? const_cast<VXEditorView*>(view)->convertRectFromView(frame, own) : frame;
}

// ---- manipulation ----

void VXInlineElementEditor::beginDirectManipulationSession()
{
    inSession_ = true;
    // The first change of a drag is told from later ones by this flag. It has to be reset here
    // because didMakeChange also sets it for changes made outside a session.
    changedInSession_ = false;
    // The drag is one step of its own: its first change closes whatever
    // was open before, so a cut still pending from a save or an opening is
    // not needed, and the drag's own requests keep its step open.
    if (owner_ && owner_->undoManager())
        owner_->undoManager()->setIgnoreNextLeaveOpen(false);
}

void VXInlineElementEditor::endDirectManipulationSession()
{
    inSession_ = false;
}

// Together with didMakeChange this keeps one drag in one undo step. Across three changes, the
// first asks for the step to stay open after it is applied, and the second and third ask just
// before they are applied. Outside a session neither method asks, so such changes are not joined
// by this editor.
void VXInlineElementEditor::willMakeAChange()
{
    if (inSession_ && changedInSession_ && owner_ && owner_->undoManager())
        owner_->undoManager()->leaveOpen();
}

void VXInlineElementEditor::didMakeChange()
{
    // Only the first change asks here. Asking before it would have tied the drag to whatever step
    // was open earlier.
    if (inSession_ && !changedInSession_ && owner_ && owner_->undoManager())
        owner_->undoManager()->leaveOpen();
    // Set after the test above, which needs the old value to recognise the first change.
    changedInSession_ = true;
}

// Copy, change, compare, apply: the block never touches the live object, so the model receives a
// complete replacement and the old object stays intact for the comparison.
void VXInlineElementEditor::applyChangeOnModel(const std::function<void(VXGraphicObject*)>& block)
{
    pf::Ref<VXGraphicObject> current = model_ ? model_->modelObject() : nullptr;
    if (!current) {
        // The object went away under the editor (deleted meanwhile): there is
        // nothing left to change.
        ++beeps_;
        return;
    }
    pf::Ref<VXGraphicObject> copy = current->copyGraphicObject();
    block(copy.get());
    // A drag can report the same size many times, for instance once the limit is reached. Leaving
    // here keeps such repeats from reaching the model or the undo manager.
    if (copy->isDeeplyEqualIgnoreStyleIDs(current.get(), false))
        return;
    // The order matters: the undo request for later changes must come before the model is altered,
    // and the one for the first change after it.
    willMakeAChange();
    model_->applyModelObject(copy);
    didMakeChange();
}

// A side of zero or less is read by the callers as no limit, which is also what a missing owner
// gives.
pf::Size VXInlineElementEditor::limitingSize()
{
    return owner_ ? owner_->limitingSizeForInlineObjectForInlineElementEditor(this) : pf::ZeroSize;
}

// Takes the outer size, bleed included, and stores the frame size without it. With a limit of 400
// by 600 and a bleed of 10, a request for 500 by 300 is cut to 400 by 300 and stored as 390 by
// 290.
void VXInlineElementEditor::setElementFrameSize(pf::Size size)
{
    // A NaN would get through std::min and then lose against 1.0 in std::max, collapsing that side
    // to 1. An infinite side would pass unchecked wherever there is no limit.
    if (!std::isfinite(size.width) || !std::isfinite(size.height))
        return;
    // Never larger than the frame the object stands in allows.
    const pf::Size limit = limitingSize();
    if (limit.width > 0)
        size.width = std::min(size.width, limit.width);
    if (limit.height > 0)
        size.height = std::min(size.height, limit.height);
    applyChangeOnModel([&](VXGraphicObject* object) {
        const double bleed = object->bleed();
        // Neither side of the stored frame drops below 1, even if the bleed is larger than the
        // requested size.
        object->setFrameSize(pf::makeSize(std::max(1.0, size.width - bleed), std::max(1.0, size.height - bleed)));
    });
}

// Objects other than images have no such offset and report zero.
pf::Point VXInlineElementEditor::offsetFromOrigin()
{
    pf::Ref<VXGraphicObject> object = model_ ? model_->modelObject() : nullptr;
    auto* image = dynamic_cast<VXInlineImage*>(object.get());
    return image ? image->offsetFromOrigin() : pf::ZeroPoint;
}

bool VXInlineElementEditor::canModifyOffsetFromOrigin()
{
    pf::Ref<VXGraphicObject> object = model_ ? model_->modelObject() : nullptr;
    auto* image = dynamic_cast<VXInlineImage*>(object.get());
    // The same fitting value that lets the offset change here also frees the proportions in
    // shouldConstrainProportions, so the two tests need to stay in agreement.
    return image && image->fittingValue() == 1;
}

// The point is measured from the outer edge, so half the bleed is taken off each coordinate: with
// a bleed of 4, (12, 8) is stored as (10, 6). For an object that is not an image the copy stays
// unchanged and nothing is applied.
void VXInlineElementEditor::setElementOffsetFromOrigin(pf::Point point)
{
    applyChangeOnModel([&](VXGraphicObject* object) {
        if (auto* image = dynamic_cast<VXInlineImage*>(object)) {
            const double half = image->bleed() / 2;
            image->setOffsetFromOrigin(pf::makePoint(point.x - half, point.y - half));
        }
    });
}

// Text boxes resize freely, and so do images with fitting value 1. Other objects keep their
// proportions; with no object there is nothing to constrain.
bool VXInlineElementEditor::shouldConstrainProportions()
{
    pf::Ref<VXGraphicObject> object = model_ ? model_->modelObject() : nullptr;
    if (!object || dynamic_cast<VXTextBox*>(object.get()))
        return false;
    auto* image = dynamic_cast<VXInlineImage*>(object.get());
    return !(image && image->fittingValue() == 1);
}

// Offers the height at which a text box just fits its text, for its top and bottom handles only. A
// zero side means no snapping on that axis, so the width returned is always zero.
pf::Size VXInlineElementEditor::snapToSizeForRectPart(VXGraphicObjectRectPart part)
{
    pf::Ref<VXGraphicObject> object = model_ ? model_->modelObject() : nullptr;
    auto* box = dynamic_cast<VXTextBox*>(object.get());
    if (!box || (part != VXGraphicObjectRectPartTop && part != VXGraphicObjectRectPartBottom))
        return pf::ZeroSize;
    const double bleed = box->bleed();
    const pf::Size limit = limitingSize();
    // The text is measured at the present width and without the bleed, which is added back for the
    // result: text 80 high with a bleed of 10 snaps at 90. Where there is no limit, 1e6 stands in
    // as a bound too large to matter.
    const pf::Size fitting = box->fittingSizeForWidthLimit(
        box->frameSize().width, pf::makeSize(limit.width > 0 ? limit.width - bleed : 1e6, limit.height > 0 ? limit.height - bleed : 1e6));
    return pf::makeSize(0, fitting.height + bleed);
}

// Shared by both fit commands: fitWidth passes 0 and fitHeight passes the present width. Anything
// but a text box is left alone.
void VXInlineElementEditor::fitSizeToAccomodateWidth(double width)
{
    pf::Ref<VXGraphicObject> object = model_ ? model_->modelObject() : nullptr;
    auto* box = dynamic_cast<VXTextBox*>(object.get());
    if (!box)
        return;
    const double bleed = box->bleed();
    const pf::Size limit = limitingSize();
    const pf::Size size = box->fittingSizeForWidthLimit(
        width, pf::makeSize(limit.width > 0 ? limit.width - bleed : 1e6, limit.height > 0 ? limit.height - bleed : 1e6));
    // The bleed is added because setElementFrameSize takes it off again: a fit of 120 by 40 with a
    // bleed of 10 goes in as 130 by 50 and is stored as 120 by 40. Going through that method also
    // applies the limit and the undo handling.
    setElementFrameSize(pf::makeSize(size.width + bleed, size.height + bleed));
}

void VXInlineElementEditor::fitHeight()
{
    pf::Ref<VXGraphicObject> object = model_ ? model_->modelObject() : nullptr;
    if (object)
        fitSizeToAccomodateWidth(object->frameSize().width);
}

void VXInlineElementEditor::dragElementToPageIndexOrigin(uint64_t, pf::Point)
{
    // Callers must check isFloatingImageEditor before asking for a move, since this throws on each
    // call.
    throw pf::Exception("NSInternalInconsistencyException",
                        QStringLiteral("%1 called for non floating image")
                            .arg(QStringLiteral("-[VXInlineElementEditor dragElementToPageIndex:origin:]")));
}

// ---- actions ----

void VXInlineElementEditor::editElement()
{
    if (owner_)
        owner_->editInlineElementForEditor(this);
}

void VXInlineElementEditor::editElementEquation()
{
    if (owner_)
        owner_->editInlineElementEquationForEditor(this);
}

void VXInlineElementEditor::insertImage()
{
    if (owner_)
        owner_->insertImageForEditor(this);
}

void VXInlineElementEditor::jumpToXRefReference(const QString& targetID)
{
    if (owner_)
        owner_->navigateToReferenceToTargetForInlineElementEditor(targetID, this);
}

void VXInlineElementEditor::deleteElement()
{
    // This reference keeps the location alive through the deletion, even if this editor is given
    // another one meanwhile. The owner is told afterwards, when the object is already out of the
    // text.
    pf::Ref<VXDocumentTextRange> at = location_;
    clear();
    if (owner_ && at)
        owner_->inlineElementDeletedAtLocationForEditor(at.get(), this);
}

pf::Range VXInlineElementEditor::clear()
{
    if (model_)
        model_->deleteInlineElement();
    // The empty range matches selectedRange: this editor selects a whole object, never characters
    // inside it.
    return {0, 0};
}

void VXInlineElementEditor::insertNewline()
{
    // The owner decides what a new line means here; if it declines or is missing, a beep is
    // counted.
    if (!owner_ || !owner_->inlineElementEditorDoCommand(this, VXCommand::InsertNewline))
        ++beeps_;
}

// The owner has the first say. Only when it doesn't handle the command does Enter open the object,
// with the equation editor for an equation and the general one for the rest.
void VXInlineElementEditor::insertEnter()
{
    if (owner_ && owner_->inlineElementEditorDoCommand(this, VXCommand::InsertEnter))
        return;
    if (isEquationImage())
        editElementEquation();
    else
        editElement();
}

bool VXInlineElementEditor::isEquationImage()
{
    pf::Ref<VXGraphicObject> object = model_ ? model_->modelObject() : nullptr;
    auto* image = dynamic_cast<VXInlineImage*>(object.get());
    return image && image->isEquation();
}

// What the pasteboard yields depends on the current object and the size limit. A false result
// means nothing usable was found, and the object in the text is unchanged.
bool VXInlineElementEditor::pasteFromPasteboardSelect(VXPasteboard* pasteboard, bool)
{
    pf::Ref<VXGraphicObject> current = model_ ? model_->modelObject() : nullptr;
    const VXPasteboardImageReading reading(pasteboard);
    VXPastedGraphicObject pasted = VXPastedGraphicObjectForObject(&reading, current.get(), limitingSize());
    if (!pasted.object) {
        ++beeps_;
        return false;
    }
    // A whole new object brings its own wrapping and size, so it takes over the old object's
    // wrapping and is fitted to the limit. Otherwise the object is applied just as the reading
    // returned it.
    if (pasted.wholeObject) {
        pasted.object->setWrapAroundType(current->wrapAroundType());
        const pf::Size limit = limitingSize();
        // Both sides must be limited before the object is fitted, unlike setElementFrameSize,
        // which treats each side on its own.
        if (limit.width > 0 && limit.height > 0)
            pasted.object->limitSizeToContainerSize(limit);
    }
    model_->applyModelObject(pasted.object);
    return true;
}

void VXInlineElementEditor::copyToPasteboard(VXPasteboard* pasteboard)
{
    pf::Ref<VXGraphicObject> current = model_ ? model_->modelObject() : nullptr;
    VXCopyGraphicObjectToPasteboard(current.get(), pasteboard);
}

void VXInlineElementEditor::cutToPasteboard(VXPasteboard* pasteboard)
{
    // The copy has to come first, as clear removes the object that is to be copied.
    copyToPasteboard(pasteboard);
    clear();
}

// Builds the buttons shown over the object. Each names this editor as its target, so a press comes
// back as a command to performContextualCommandWithItem. Delete and edit are offered for all
// objects, the others only where they have an effect.
pf::Ref<pf::Array> VXInlineElementEditor::overlayContextActions()
{
    auto items = pf::MutableArray::create();
    auto add = [&](const QString& title, const QString& image, VXCommand command) {
        items->addObject(VXContextualActionItem::contextualActionItemWithTitleImageTargetCommandRepresentedObject(
            title, image, this, command, nullptr));
    };
    pf::Ref<VXGraphicObject> object = model_ ? model_->modelObject() : nullptr;
    add(QStringLiteral("delete"), QStringLiteral("graphic_object_overlay_delete"), VXCommand::DeleteElement);
    add(QStringLiteral("edit"), QStringLiteral("graphic_object_overlay_edit"), VXCommand::EditElement);
    if (isEquationImage())
        add(QStringLiteral("edit equation"), QStringLiteral("graphic_object_overlay_edit_equation"),
            VXCommand::EditElementEquation);
    if (dynamic_cast<VXTextBox*>(object.get())) {
        add(QStringLiteral("fit width"), QStringLiteral("graphic_object_overlay_fit_width"), VXCommand::FitWidth);
        add(QStringLiteral("fit height"), QStringLiteral("graphic_object_overlay_fit_height"), VXCommand::FitHeight);
    }
    return items;
}

// Answers by command alone, not by the kind of object selected. The list is the same as the cases
// in performContextualCommandWithItem, and a command added to one needs adding to the other.
bool VXInlineElementEditor::respondsToContextualCommand(VXCommand command) const
{
    switch (command) {
    case VXCommand::DeleteElement:
    case VXCommand::EditElement:
    case VXCommand::EditElementEquation:
    case VXCommand::FitWidth:
    case VXCommand::FitHeight:
    case VXCommand::ReplaceElementImage:
        return true;
    default:
        return false;
    }
}

// The result says that the command was recognised, not that anything changed: fitting the width of
// an image returns true and does nothing.
bool VXInlineElementEditor::performContextualCommandWithItem(VXCommand command, VXContextualActionItem*)
{
    switch (command) {
    case VXCommand::DeleteElement:
        deleteElement();
        return true;
    case VXCommand::EditElement:
        editElement();
        return true;
    case VXCommand::EditElementEquation:
        editElementEquation();
        return true;
    case VXCommand::FitWidth:
        fitWidth();
        return true;
    case VXCommand::FitHeight:
        fitHeight();
        return true;
    case VXCommand::ReplaceElementImage:
        insertImage();
        return true;
    default:
        return false;
    }
}

// Appends to a menu the caller has begun. Each group ends with its own separator, so an object
// that fits none of the groups adds nothing at all.
void VXInlineElementEditor::addItemsForContextualActions(pf::MutableArray* items)
{
    pf::Ref<VXGraphicObject> object = model_ ? model_->modelObject() : nullptr;
    // The menu titles each item by its command's row.
    auto add = [&](VXCommand command, pf::Ref<pf::Object> represented = nullptr) {
        items->addObject(VXContextualActionItem::contextualActionItemWithTargetCommand(this, command, std::move(represented)));
    };
    if (dynamic_cast<VXInlineImage*>(object.get())) {
        if (isEquationImage())
            add(VXCommand::EditElementEquation);
        add(VXCommand::ReplaceElementImage);
        items->addObject(VXContextualActionItem::seperatorItem());
    } else if (dynamic_cast<VXTextBox*>(object.get())) {
        add(VXCommand::EditElement);
        items->addObject(VXContextualActionItem::seperatorItem());
    }
    // An object that references can point at offers to go to them.
    auto* target = object ? dynamic_cast<VXInlineImage*>(object->xrefTarget()) : nullptr;
    // A target without an identifier can't be looked up, so it gets no item. The identifier
    // travels as the item's represented object.
    if (target && !target->xRefTargetID().isEmpty()) {
        add(VXCommand::JumpToTargetReference, pf::str(target->xRefTargetID()));
        items->addObject(VXContextualActionItem::seperatorItem());
    }
}

// ---- drawing ----

std::optional<pf::Rect> VXInlineElementEditor::handlesRectForDrawnObject(pf::Object* object)
{
    pf::Ref<VXTextFrameAccessor> anchorAccessor = inlineTextFrameAccessor();
    if (!object || !anchorAccessor || !location_)
        return std::nullopt;
    const uint64_t anchor = location_->locationBySteppingOutOfInline()->fineOffset();
    if (isWrappable()) {
        auto* rendering = dynamic_cast<VXWrappableInlineElementRendering*>(object);
        pf::Ref<VXGraphicObject> model = model_ ? model_->modelObject() : nullptr;
        if (rendering && model && rendering->graphicObjectRendering() &&
            rendering->graphicObjectRendering()->runtimeID() == model->runtimeID())
            return rendering->frame();
        return std::nullopt;
    }
    auto* container = dynamic_cast<VXStrikeContainer*>(object);
    // The pointers are compared because other containers are offered for drawing too. The range
    // test then makes sure the anchor is really laid out in this one before rectangles are asked
    // for.
    if (!container || container != anchorAccessor->strikeContainer() ||
        !pf::locationInRange(anchor, container->logicalRange()))
        return std::nullopt;
    // A range of one character at the anchor covers the object itself, and the first rectangle is
    // taken as its frame.
    std::optional<std::vector<pf::Rect>> rects =
        container->getSelectionRectsForRangeLeadingEdgeUnifyHeight(pf::makeRange(anchor, 1), true, false);
    if (!rects || rects->empty())
        return std::nullopt;
    return rects->front();
}

bool VXInlineElementEditor::drawAnchorMarkerForDrawnObjectContext(pf::Object* object, pf::GraphicsContext* context)
{
    pf::Ref<VXTextFrameAccessor> anchorAccessor = inlineTextFrameAccessor();
    auto* container = dynamic_cast<VXStrikeContainer*>(object);
    if (!container || !anchorAccessor || !location_ || container != anchorAccessor->strikeContainer())
        return false;
    const uint64_t anchor = location_->locationBySteppingOutOfInline()->fineOffset();
    if (!pf::locationInRange(anchor, container->logicalRange()))
        return false;
    // An empty range gives the insertion point before the anchor rather than the object's extent,
    // and the marker is placed at its origin.
    std::optional<std::vector<pf::Rect>> rects =
        container->getSelectionRectsForRangeLeadingEdgeUnifyHeight(pf::makeRange(anchor, 0), true, false);
    auto* strike = dynamic_cast<VXCGStrike*>(container->strikeAtOffset(anchor));
    // The marker is drawn with the font metrics of the strike at the anchor, so without such a
    // strike it can't be drawn.
    if (!rects || rects->empty() || !strike)
        return false;
    const pf::Point at = rects->front().origin;
    Lollypop_DrawInContext(context, VXFColorMakeSRGB(0, 0.4, 0.8, 1), at.x, at.y, 1, strike->fontMetrics());
    return true;
}

void VXInlineElementEditor::drawForegroundForObjectContextRenderOptionsDocumentTextRange(
    pf::Object* object, pf::GraphicsContext* context, uint32_t renderOptions, const VXDocumentTextRange*)
{
    // Handles and markers belong to editing on screen, so output drawn without that option, or
    // while the editor is not working, stays free of them.
    if (!(renderOptions & VXRenderOptionOnScreen) || !isWorking())
        return;
    // A wrapped object's anchor shows where the object stands in its text.
    if (isWrappable() && drawAnchorMarkerForDrawnObjectContext(object, context))
        return;
    std::optional<pf::Rect> rect = handlesRectForDrawnObject(object);
    if (!rect)
        return;
    // The transform has to come from the frame the handles are drawn in, which for a wrapped
    // object may not be the anchor's. With no frame the default transform is used.
    pf::Ref<VXTextFrameAccessor> accessor = isWrappable() ? objectTextFrameAccessor() : inlineTextFrameAccessor();
    VXGraphicObjectResizeTracker::drawHandlesForRectContextCtmRenderOptions(
        *rect, context, accessor ? accessor->transform() : VXAffineTransform{}, renderOptions);
}

void VXInlineElementEditor::addViewFeatureZonesForObjectViewTranslation(pf::MutableArray* zones, pf::Object* object,
                                                                        pf::Point translation)
{
    if (!isWorking())
        return;
    // Uses the same rectangle as the drawing, moved by the translation, so that the zones lie
    // where the handles are seen.
    if (std::optional<pf::Rect> rect = handlesRectForDrawnObject(object))
        VXGraphicObjectResizeTracker::addViewFeatureZonesForHandlesWithRect(
            zones, pf::offsetRect(*rect, translation.x, translation.y));
}

// ---- focus and triggers ----

void VXInlineElementEditor::invalidateSelection()
{
    // While triggers are nested nothing is marked for redrawing.
    if (triggerNestingLevel() > 0)
        return;
    pf::Rect frame{};
    // The negative inset widens the area by 10 on each side to take in what is drawn around the
    // frame: 100 by 50 becomes 120 by 70.
    if (VXEditorView* view = getObjectFrameAndView(&frame))
        view->setNeedsDisplayInRect(pf::insetRect(frame, -10, -10));
}

void VXInlineElementEditor::adjustOwnerToStatus()
{
    if (owner_)
        owner_->adjustToEditorStatus(this);
}

void VXInlineElementEditor::doScrollToSelection()
{
    pf::Rect frame{};
    // An object that is not laid out has no view, and the scroll is then skipped.
    if (VXEditorView* view = getObjectFrameAndView(&frame))
        view->scrollToShowRectForceCenter(frame, false, true);
}
