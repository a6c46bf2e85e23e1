// The bar of action buttons beside the object selected in the pages.

#include "window/views/VXTextDocumentView.h"

#include "window/pages/VXPageView.h"
#include "window/trackers/VXWindowTrackingEvents.h"
#include "window/views/VXObjectOverlayMeasures.h"

#include "multipart-editing/editor/VXMultipartEditor.h"
#include "object-editing/graphics/VXGraphicObjectEditor.h"
#include "text-editing/accessors/VXEditorView.h"

#include "foundation/records/VXGeometryFunctions.h"
#include "structures/shared/VXContextualActionItem.h"
#include "controls/buttons/VXIconButton.h"
#include "controls/popovers/VXPopoverGeometry.h"
#include "controls/views/VXSimpleColorView.h"

#include "pf/ui/Appearance.h"

#include <algorithm>

namespace {

// Two points of margin at the bar's ends and one across; five points from
// the object.
constexpr double kOverlayGap = 5;

// The object's frame in the editor's view, as a rectangle of the document
// view (which is flipped, unlike the pages' editor views).
pf::Rect overlayObjectRectInView(VXTextDocumentView& view, VXEditorView* shownIn, const pf::Rect& frame)
{
    // A null target view asks for window coordinates, which the tracking helper then brings into
    // the document view, so the result allows for the flip between the two views.
    auto inView = [&](pf::Point p) {
        return VXWindowTrackingEvents::viewPointOfWindowPoint(view, shownIn->convertPointToView(p, nullptr));
    };
    const pf::Point a = inView(frame.origin);
    const pf::Point b = inView({pf::maxX(frame), pf::maxY(frame)});
    // The flip swaps which corner has the smaller y, so origin and size come from the minimum and
    // the absolute difference: corners landing at y 300 and 260 give origin 260 and height 40.
    return pf::makeRect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(a.x - b.x), std::abs(a.y - b.y));
}

} // namespace

// Gives a zero rectangle when there is no owner, editor, object editor or view showing the object.
// Unlike adjustObjectOverlay, it ignores the block level.
pf::Rect VXTextDocumentView::selectedObjectRect()
{
    VXMultipartEditor* editor = owner_ ? owner_->multipartEditorForDocumentView(*this) : nullptr;
    VXObjectEditor* objectEditor = editor ? editor->currentObjectEditor() : nullptr;
    pf::Rect frame{};
    VXEditorView* shownIn = objectEditor ? objectEditor->getObjectFrameAndView(&frame) : nullptr;
    return shownIn ? overlayObjectRectInView(*this, shownIn, frame) : pf::ZeroRect;
}

void VXTextDocumentView::adjustObjectOverlay()
{
    pf::Ref<pf::Array> actions;
    pf::Rect rect{};
    uint64_t pageIndex = 0;
    VXMultipartEditor* editor = owner_ ? owner_->multipartEditorForDocumentView(*this) : nullptr;
    VXObjectEditor* objectEditor = editor ? editor->currentObjectEditor() : nullptr;
    // When a condition fails, actions stays null and the call below takes the bar down. owner_
    // needs no test here, since objectEditor is only set when there is an owner.
    if (objectOverlayBlockLevel_ == 0 && objectEditor && owner_->documentViewShouldDisplayEditingOverlays(*this)) {
        pf::Rect frame{};
        if (VXEditorView* shownIn = objectEditor->getObjectFrameAndView(&frame)) {
            rect = overlayObjectRectInView(*this, shownIn, frame);
            actions = objectEditor->overlayContextActions();
            pageIndex = objectEditor->elementPageIndex();
        }
    }
    setObjectOverlayActionsForRectPageIndex(std::move(actions), rect, pageIndex);
}

// Keeps the bar in step with its arguments. The same actions with a new rectangle or page move the
// existing bar; other actions rebuild it, and none remove it.
void VXTextDocumentView::setObjectOverlayActionsForRectPageIndex(pf::Ref<pf::Array> actions, pf::Rect rect,
                                                                 uint64_t pageIndex)
{
    const bool sameActions = VXObjectsOrNilsEqual(actions.get(), objectOverlayActions_.get());
    if (sameActions && rect == objectOverlayFocusRect_ && pageIndex == objectOverlayPageIndex_)
        return;
    // An empty list shows no bar either.
    if (!actions || actions->count() == 0) {
        removeObjectOverlayView();
        // These are the values adjustObjectOverlay passes when there is nothing to show, so
        // repeated calls in that state return early above.
        objectOverlayActions_ = nullptr;
        objectOverlayFocusRect_ = pf::ZeroRect;
        objectOverlayPageIndex_ = 0;
        return;
    }
    if (!sameActions) {
        removeObjectOverlayView();
        objectOverlayActions_ = pf::Array::withVector(actions->objects());
    }
    objectOverlayFocusRect_ = rect;
    objectOverlayPageIndex_ = pageIndex;
    // An index past the last page falls back to the whole view as the area for placing the bar.
    VXPageView* page = pageIndex < pageCount() ? getPageViewWithIndex(pageIndex) : nullptr;
    const pf::Rect within = page ? page->frame() : bounds();
    const double length = kOverlayButtonStep * double(objectOverlayActions_->count()) + 4;
    const pf::Rect frame =
        VXBestPopoverRect(VXPopoverPositionMaxY, length, kOverlayThickness, kOverlayGap, within, rect);
    // With the actions unchanged, another width means the bar has turned between horizontal and
    // vertical. Its buttons are laid out for one direction, so it must be built anew.
    if (objectOverlayView_ && objectOverlayView_->frame().size.width != frame.size.width)
        removeObjectOverlayView();
    if (!objectOverlayView_)
        buildObjectOverlayView(frame);
    objectOverlayView_->setFrame(pf::makeRect(frame.origin.x, frame.origin.y, objectOverlayView_->frame().size.width,
                                          objectOverlayView_->frame().size.height));
}

// Needs objectOverlayActions_ set and no bar in place, as the view pointer is overwritten at the
// end.
void VXTextDocumentView::buildObjectOverlayView(const pf::Rect& frame)
{
    auto bar = std::make_unique<VXSimpleColorView>(frame);
    const bool dark = pf::ui::Appearance::isDark();
    bar->setCornerRadius(kOverlayCornerRadius);
    bar->setBackgroundColor(dark ? VXFColorMakeGray(0.12, 1) : VXFColorWhite());
    // A hairline keeps the bar apart from the white page under it.
    bar->setFrameColor(VXFColorMakeGray(dark ? 0.35 : 0.75, 1));
    bar->setFrameWidth(1);
    const bool horizontal = frame.size.width > frame.size.height;
    for (uint64_t i = 0; i < objectOverlayActions_->count(); ++i) {
        auto* item = dynamic_cast<VXContextualActionItem*>(objectOverlayActions_->objectAtIndex(i));
        if (!item)
            continue;
        // The first action comes first from the left, or from the top (the
        // bar's y runs upwards).
        const double along = kOverlayButtonStep * double(i);
        // In a vertical bar 100 high the first button sits at y 70 and each next one a step lower.
        const pf::Rect buttonFrame =
            horizontal ? pf::makeRect(3 + along, 1, kOverlayButtonSide, kOverlayButtonSide)
                       : pf::makeRect(1, frame.size.height - 30 - along, kOverlayButtonSide, kOverlayButtonSide);
        auto button = std::make_unique<VXIconButton>(buttonFrame);
        button->setImageName(item->imageName());
        button->setToolTip(item->title());
        // The button's action shares ownership of the item, so the item outlives a replacement of
        // objectOverlayActions_.
        pf::Ref<VXContextualActionItem> held(item);
        button->setAction([held](VXBlockBasedButton&) {
            held->validate();
            held->performAction();
        });
        bar->addSubview(std::move(button));
    }
    objectOverlayView_ = addSubview(std::move(bar));
    // Counts bars built; moving or removing one leaves it unchanged.
    ++objectOverlayGeneration_;
}

void VXTextDocumentView::removeObjectOverlayView()
{
    if (!objectOverlayView_)
        return;
    // The removed bar is held until the next removal replaces it, so a button whose action leads
    // here is not destroyed while that action runs.
    retiredObjectOverlay_ = objectOverlayView_->removeFromSuperview();
    objectOverlayView_ = nullptr;
}

void VXTextDocumentView::blockObjectOverlay()
{
    // Blocks nest: after two blocks, one unblock still leaves the bar hidden. The level changes
    // first because adjustObjectOverlay reads it.
    ++objectOverlayBlockLevel_;
    adjustObjectOverlay();
}

// Must be paired with an earlier blockObjectOverlay, since the bar shows only at level zero.
void VXTextDocumentView::unblockObjectOverlay()
{
    --objectOverlayBlockLevel_;
    adjustObjectOverlay();
}
