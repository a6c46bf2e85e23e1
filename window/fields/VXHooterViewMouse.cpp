// The field under the mouse: a click places the caret (two and three
// clicks take a word and a paragraph, Shift extends), a drag selects, a
// press inside the selection that moves drags the selected text out, a
// click on a link follows it through the window's link policy after a
// pause a second click cancels; a click on a picture selects it as a
// whole, and a press on a handle of the selected one resizes it.

#include "window/fields/VXHooterView.h"

#include "window/fields/VXHooterViewObjectEditing.h"
#include "window/fields/VXHooterViewTextBoxText.h"
#include "window/views/VXMouseWaiting.h"

#include "text-editing/selection/VXSelection.h"
#include "text-editing/typing/VXTextEditor.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/objects/VXHyperlink.h"
#include "text/locations/VXTextLocation.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"

#include "pf/ui/Timer.h"
#include "pf/ui/TrackingLoop.h"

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
    // A press on a handle of the selected picture resizes it; a click on a
    // picture selects it as a whole.
    if (objectEditing().handlePress(event))
        return;
    // A press in a text box edits the box's text; one elsewhere leaves the
    // box being edited.
    if (handleTextBoxClick(event) || handleTableClick(event))
        return;
    // A press outside the table of the cell being edited (or of the cells
    // selected) ends the cell's editing: the field's own text takes the
    // click.
    if (currentCellRange())
        leaveTableCell(pf::makeRange(currentCellRange()->tableOffset(), 0));
    else if (hasCellSelection())
        leaveTableCell(pf::makeRange(editor_->selectedRange().location, 0));
    if (selectInlineObjectAtPoint(event))
        return;
    const VXCharacterEdge edge = characterEdgeAtPoint(event.location);
    if (handleHyperlinkClick(event, edge))
        return;
    handleTextClick(event, edge);
}

bool VXHooterView::selectInlineObjectAtPoint(const pf::ui::MouseEvent& event)
{
    if (event.clickCount != 1 || (event.modifiers & pf::ui::ModifierShift))
        return false;
    VXTableHitTestResult table{};
    pf::Object* deepest = nullptr;
    const VXTextLocation hit =
        strikeBox_->deepHitTestContainerTableHitTestResultMostDeepContainer(event.location, &table, &deepest).location;
    if (VXTextLocationNotFound(hit) || hit.inTableCell
        || (hit.inlineLocationType != kILT_InlineElement && hit.inlineLocationType != kILT_WrappableInline))
        return false;
    // A press on the picture already selected may drag it out; a click
    // leaves it selected.
    if (editor_->selectedRange() == pf::makeRange(hit.rootOffset, 1)) {
        bool mouseWentUp = false;
        if (!VXWaitMouseMovedMouseWentUp(*this, event, &mouseWentUp))
            dragSelectedText(event);
        return true;
    }
    disableTriggers();
    editor_->setSelectedRange(pf::makeRange(hit.rootOffset, 1));
    triggerStatusAdjust();
    enableTriggers();
    return true;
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
    followEditorDrag(*editor_, [this](pf::Point point) { return characterEdgeAtPoint(point); });
}

void VXHooterView::followEditorDrag(VXTextEditor& editor,
                                    const std::function<std::optional<VXCharacterEdge>(pf::Point)>& edgeAt)
{
    pf::ui::TrackingLoop loop(*this);
    for (pf::ui::MouseEvent e = loop.nextEvent(); e.type != pf::ui::EventType::MouseUp; e = loop.nextEvent()) {
        if (e.type == pf::ui::EventType::Periodic)
            continue;
        const std::optional<VXCharacterEdge> edge = edgeAt(e.location);
        if (!edge)
            continue;
        disableTriggers();
        editor.userDraggedToEdge(*edge);
        enableTriggers();
    }
    editor.userReleasedMouseButton();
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
