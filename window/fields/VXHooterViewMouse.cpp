// The field under the mouse: a click places the caret (two and three
// clicks take a word and a paragraph, Shift extends), a drag selects, a
// press inside the selection that moves drags the selected text out, a
// click on a link follows it through the window's link policy after a
// pause a second click cancels; and the field as a drop target for text.

#include "window/fields/VXHooterView.h"

#include "window/aspect/VXDesktopEditingServices.h"
#include "window/views/VXMouseWaiting.h"

#include "editing/text/pasteboard/VXPasteboard.h"
#include "editing/text/selection/VXSelection.h"
#include "model/attributes/colors/VXFColorGraphics.h"
#include "model/attributes/keys/VXTextAttributeKeys.h"
#include "model/structures/objects/VXHyperlink.h"
#include "strikes/colours/VXRenderingColors.h"

#include "pf/ui/Pasteboard.h"
#include "pf/ui/Timer.h"
#include "pf/ui/TrackingLoop.h"

#include <cmath>

namespace {

uint64_t fieldEditorModifierFlags(uint32_t modifiers)
{
    uint64_t flags = 0;
    if (modifiers & pf::ui::ModifierShift)
        flags |= VXShiftKeyMask;
    if (modifiers & pf::ui::ModifierCommand)
        flags |= 0x100000;
    return flags;
}

} // namespace

VXCharacterEdge VXHooterView::characterEdgeAtPoint(pf::Point point) const
{
    if (!strikeBox_)
        return VXCharacterEdgeMake(0, true);
    return strikeBox_->clampedEdge(strikeBox_->hitTestContainerAdjustForClick(point, true));
}

void VXHooterView::mouseDown(const pf::ui::MouseEvent& event)
{
    if (!enabled_ || !strikeBox_)
        return;
    ensureEditorWorks();
    resetMarkedText();
    const VXCharacterEdge edge = characterEdgeAtPoint(event.location);
    if (handleHyperlinkClick(event, edge))
        return;
    handleTextClick(event, edge);
}

void VXHooterView::handleTextClick(const pf::ui::MouseEvent& event, VXCharacterEdge edge)
{
    bool mouseWentUp = false;
    if (event.clickCount == 1 && editor_->hasSelection() && editor_->characterEdgeInsideSelection(edge)
        && !VXWaitMouseMovedMouseWentUp(*this, event, &mouseWentUp) && dragSelectedText(event))
        return;
    disableTriggers();
    editor_->userClickedEdgeClickCountClickForMenuModifierFlags(edge, event.clickCount, false,
                                                                fieldEditorModifierFlags(event.modifiers));
    enableTriggers();
    if (mouseWentUp) {
        editor_->userReleasedMouseButton();
        return;
    }
    followTextDrag(event);
}

void VXHooterView::followTextDrag(const pf::ui::MouseEvent& press)
{
    pf::ui::TrackingLoop loop(*this);
    pf::ui::MouseEvent last = press;
    for (pf::ui::MouseEvent e = loop.nextEvent(); e.type != pf::ui::EventType::MouseUp; e = loop.nextEvent()) {
        if (e.type == pf::ui::EventType::Periodic)
            continue;
        last = e;
        disableTriggers();
        editor_->userDraggedToEdge(characterEdgeAtPoint(last.location));
        enableTriggers();
    }
    editor_->userReleasedMouseButton();
}

// ---- links

bool VXHooterView::handleHyperlinkClick(const pf::ui::MouseEvent& event, VXCharacterEdge edge)
{
    if (event.modifiers & pf::ui::ModifierShift)
        return false;
    const pf::AttributedString* text = text_->attributedString();
    const uint64_t offset = edge.leadingEdge || edge.offset == 0 ? edge.offset : edge.offset - 1;
    if (offset + 1 >= text->length())
        return false;
    auto* link = pf::as<VXHyperlink>(text->attributeAtIndex(kHyperlinkKey, offset, nullptr));
    if (!link)
        return false;
    if (event.clickCount == 1) {
        followHyperlink(link->urlString());
        // The caret goes where the link was clicked, as for any click.
        editor_->setSelectedRange(pf::makeRange(edge.offset, 0));
        return true;
    }
    // A second click makes it a double click: the link is not followed,
    // and the click selects as a double click does.
    cancelFollowingHyperlink();
    return false;
}

void VXHooterView::followHyperlink(const QString& address)
{
    cancelFollowingHyperlink();
    hyperlinkTimer_ = pf::ui::Timer::scheduled(FollowHyperlinkDelayMilliseconds / 1000.0, false, [this, address] {
        hyperlinkTimer_.reset();
        hyperlinkOpener_.openAddress(address);
    });
}

void VXHooterView::cancelFollowingHyperlink()
{
    if (hyperlinkTimer_)
        hyperlinkTimer_->invalidate();
    hyperlinkTimer_.reset();
}

bool VXHooterView::isFollowingHyperlink() const { return hyperlinkTimer_ && hyperlinkTimer_->isValid(); }

// ---- the pointer

void VXHooterView::mouseMoved(const pf::ui::MouseEvent& event)
{
    if (!strikeBox_) {
        setCursor(pf::ui::Cursor::Arrow);
        return;
    }
    const VXCharacterEdge edge = characterEdgeAtPoint(event.location);
    const pf::AttributedString* text = text_->attributedString();
    const bool onLink = edge.offset + 1 < text->length()
                        && pf::as<VXHyperlink>(text->attributeAtIndex(kHyperlinkKey, edge.offset, nullptr));
    setCursor(onLink ? pf::ui::Cursor::PointingHand : pf::ui::Cursor::IBeam);
}

void VXHooterView::mouseExited(const pf::ui::MouseEvent&) { setCursor(pf::ui::Cursor::Arrow); }

// ---- dragging the selection out

bool VXHooterView::dragSelectedText(const pf::ui::MouseEvent&)
{
    pf::ui::MemoryPasteboard contents;
    editor_->copyToPasteboard(VXPasteboard::pasteboardWithPlatformPasteboard(pf::make<VXDesktopPasteboard>(&contents)).get());
    if (contents.types().isEmpty())
        return false;
    draggingSelection_ = true;
    if (startDrag)
        startDrag(contents);
    else
        beginDragging(contents, nullptr, pf::ZeroPoint);
    draggingSelection_ = false;
    return true;
}

// ---- dropping

QStringList VXHooterView::draggedTypes()
{
    return {VXTarsinPasteboardType, pf::ui::PasteboardTypeRTF, pf::ui::PasteboardTypeString, pf::ui::PasteboardTypeHTML};
}

pf::ui::DragOperation VXHooterView::draggingEntered(const pf::ui::Pasteboard& pasteboard, pf::Point location)
{
    setDropSpot(std::nullopt);
    return draggingUpdated(pasteboard, location);
}

pf::ui::DragOperation VXHooterView::draggingUpdated(const pf::ui::Pasteboard& pasteboard, pf::Point location)
{
    if (!enabled_ || !strikeBox_ || pasteboard.availableTypeFromArray(draggedTypes()).isEmpty()) {
        setDropSpot(std::nullopt);
        return pf::ui::DragOperation::None;
    }
    const VXCharacterEdge edge = characterEdgeAtPoint(location);
    // The selection is not dropped onto itself.
    const pf::Range selected = editor_->selectedRange();
    if (draggingSelection_ && edge.offset > selected.location && edge.offset < pf::maxRange(selected)) {
        setDropSpot(std::nullopt);
        return pf::ui::DragOperation::None;
    }
    setDropSpot(edge);
    return draggingSelection_ ? pf::ui::DragOperation::Move : pf::ui::DragOperation::Copy;
}

void VXHooterView::draggingExited() { setDropSpot(std::nullopt); }

bool VXHooterView::performDragOperation(const pf::ui::Pasteboard& pasteboard, pf::Point location)
{
    if (!dropSpot_ && draggingUpdated(pasteboard, location) == pf::ui::DragOperation::None)
        return false;
    VXCharacterEdge at = *dropSpot_;
    setDropSpot(std::nullopt);
    pf::ui::MemoryPasteboard dropped;
    for (const QString& type : pasteboard.types())
        dropped.setDataForType(pasteboard.dataForType(type), type);
    pf::Ref<VXPasteboard> contents = VXPasteboard::pasteboardWithPlatformPasteboard(pf::make<VXDesktopPasteboard>(&dropped));
    if (!pasteboardTextFits(contents.get()))
        return false;
    disableTriggers();
    if (draggingSelection_) {
        // The selection leaves its place first; a drop after it moves back
        // by what left.
        const pf::Range moved = editor_->selectedRange();
        editor_->clear();
        if (at.offset >= pf::maxRange(moved))
            at.offset -= moved.length;
    }
    const bool done = editor_->userDroppedPasteboardCharacterEdgeCitationDropCitationGroupIndex(contents.get(), at, false, 0);
    enableTriggers();
    return done;
}

void VXHooterView::setDropSpot(std::optional<VXCharacterEdge> spot)
{
    if (dropSpot_ && spot && dropSpot_->offset == spot->offset && dropSpot_->leadingEdge == spot->leadingEdge)
        return;
    if (std::optional<pf::Rect> old = dropSpotRect())
        setNeedsDisplayInRect(pf::insetRect(*old, -2, -2));
    dropSpot_ = spot;
    if (std::optional<pf::Rect> now = dropSpotRect())
        setNeedsDisplayInRect(pf::insetRect(*now, -2, -2));
}

// The caret's place at the drop spot, one point wide, on whole points.
std::optional<pf::Rect> VXHooterView::dropSpotRect() const
{
    if (!dropSpot_ || !strikeBox_)
        return std::nullopt;
    const std::optional<std::vector<pf::Rect>> rects = strikeBox_->getSelectionRectsForRangeLeadingEdgeUnifyHeight(
        pf::makeRange(dropSpot_->offset, 0), dropSpot_->leadingEdge, true);
    if (!rects || rects->empty())
        return std::nullopt;
    const pf::Rect r = rects->front();
    const pf::Point origin = strikeBox_->box().origin;
    return pf::makeRect(std::floor(origin.x + r.origin.x), std::floor(origin.y + r.origin.y), 1, std::ceil(r.size.height));
}
