/*
 * Shows the editing frame of a header or footer: a dashed line that is dragged to set the height,
 * and a strip of controls beside it. The strip is a real subview of the page's view, while the
 * line and the strip's background are painted by drawInContextDarkMode. Drawing, mouse handling
 * and cursor zones all work from the rectangle and scale last given to setIsHeaderHooterRectScale,
 * so that call has to come first and again after a layout change. Results go to the owner. Button
 * and menu choices reach it through the main queue, guarded by alive_, because acting on them can
 * destroy the overlay.
 */
#include "window/fields/VXHooterEditingOverlay.h"

#include "attributes/colors/VXFColorGraphics.h"
#include "rendering/annotations/VXAnnotationArtwork.h"
#include "paragraph/drawing/VXDrawingHelpers.h"
#include "strikes/features/VXViewFeatureZone.h"
#include "controls/buttons/VXBlockBasedButton.h"
#include "controls/colors/VXInterfaceColors.h"
#include "attributes/interface/VXLocalization.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"

#include "pf/Dispatch.h"
#include "pf/ui/PopUpButton.h"
#include "pf/ui/TrackingLoop.h"
#include "pf/ui/View.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr int32_t kBorderColorRole = 48;
constexpr int32_t kControlAreaFillRole = 51;
constexpr int32_t kControlAreaEdgeRole = 52;
constexpr double kControlAreaRadius = 3;

// The accept and reject buttons' disc, with the picture inset 2 points.
void drawAcceptRejectButton(pf::GraphicsContext& context, const pf::Rect& rect, const QString& image)
{
    context.setFillColor(0.282, 0.482, 0.882, 1);
    context.beginPath();
    // Half the shorter side keeps the disc inside a rectangle that is not square; a 13 point
    // button gets a radius of 6.5 and a picture 9 points wide.
    context.addArc({pf::midX(rect), pf::midY(rect)}, std::min(rect.size.width, rect.size.height) / 2, 0,
                   2 * M_PI, false);
    context.closePath();
    context.fillPath();
    VXDrawAnnotationArtworkInRect(&context, image, pf::insetRect(rect, 2, 2), 1.0);
}

// Heights are whole page points, rounded in single precision with halves
// away from zero.
double roundedHeight(double height) { return double(std::round(float(height))); }

} // namespace

VXHooterEditingOverlay::VXHooterEditingOverlay(pf::ui::View* view, VXHooterEditingOverlayOwner* owner)
    : view_(view), owner_(owner)
{
    border_.setIsDashed(true);
    border_.setColorType(kBorderColorRole);
    setupControls();
}

VXHooterEditingOverlay::~VXHooterEditingOverlay()
{
    // The view owns the strip, so without this the controls would stay on the page with actions
    // that point to a destroyed overlay.
    if (strip_)
        strip_->removeFromSuperview();
}

void VXHooterEditingOverlay::setupControls()
{
    auto strip = std::make_unique<pf::ui::View>(pf::makeRect(0, 0, ControlStripWidth, ControlStripHeight));
    auto button = [&](const QString& image, auto action) {
        // Only a starting size; positionControlSurface gives the frames that are used.
        auto made = std::make_unique<VXBlockBasedButton>(pf::makeRect(0, 0, 13, 13));
        made->setDrawBlock([image](int, const pf::Rect& rect, pf::GraphicsContext& context) {
            drawAcceptRejectButton(context, rect, image);
            return true;
        });
        // After the press: leaving the header drops this overlay, and the
        // button with it.
        made->setAction([this, action](VXBlockBasedButton&) {
            // The weak pointer is tested before the captured overlay is touched. If the overlay
            // went away between press and dispatch, the action is dropped.
            std::weak_ptr<int> alive = alive_;
            pf::dispatchAsyncMain([this, alive, action] {
                if (alive.lock())
                    (owner_->*action)();
            });
        });
        // The strip takes ownership; the pointer kept is only for placing and pressing the button.
        return static_cast<VXBlockBasedButton*>(strip->addSubview(std::move(made)));
    };
    rejectButton_ = button(kAnnotationBubbleRejectImage, &VXHooterEditingOverlayOwner::rejectHooter);
    acceptButton_ = button(kAnnotationBubbleAcceptImage, &VXHooterEditingOverlayOwner::acceptHooter);
    setupInsertMenus(*strip);
    // Handed over last, once filled. From here the view owns the strip and strip_ merely refers to
    // it.
    strip_ = view_->addSubview(std::move(strip));
}

// Each pop-up shows its title item; a chosen item falls back to it.
void VXHooterEditingOverlay::setupInsertMenus(pf::ui::View& strip)
{
    auto popup = [&strip](const char* title) {
        auto made = std::make_unique<pf::ui::PopUpButton>(pf::makeRect(0, 0, 120, 16));
        made->menu().addItemWithTitle(VXLocalizedString(title));
        made->selectItemAtIndex(0);
        return static_cast<pf::ui::PopUpButton*>(strip.addSubview(std::move(made)));
    };
    insertElementPopup_ = popup("Insert element");
    // The order has to agree with the item indices used in chooseInsertElementAtIndex. The title
    // sits at 0, so Page Number is 1, the page total 2, the table 3 and the date 4.
    for (const char* title : {"Page Number", "Total Number of Pages", "Table...", "Date..."})
        insertElementPopup_->menu().addItemWithTitle(VXLocalizedString(title));
    // Tables need the insert-table sheet, which the document has none of yet.
    insertElementPopup_->itemAtIndex(InsertTableItem)->enabled = false;
    // The chosen index is read before the title is selected again; afterwards it would be the
    // title's own.
    insertElementPopup_->action = [this](pf::ui::PopUpButton& chosen) {
        const int index = chosen.indexOfSelectedItem();
        chosen.selectItemAtIndex(InsertElementTitleItem);
        chooseInsertElementAtIndex(index);
    };
    // Mentions are inserted through the autotitles, which the document's
    // editor does not insert yet: the pop-up shows its title only.
    insertMentionPopup_ = popup("Insert Mention");
    insertMentionPopup_->setEnabled(false);
}

// After the pop-up has closed: the date's sheet runs a loop of its own, and
// the edit may lay the page out again, which can drop this overlay.
void VXHooterEditingOverlay::chooseInsertElementAtIndex(int index)
{
    // The two page items share this action and differ in the character passed as argument, while
    // the date has an action of its own and no argument. Any other index, the title's among them,
    // does nothing.
    QString action = QStringLiteral("tarsinInsertSpacialCharacter:");
    QString argument;
    if (index == InsertPageNumberItem)
        argument = QString(QChar(VXPageNumberVariableCharacter));
    else if (index == InsertPageCountItem)
        argument = QString(QChar(VXTotalPagesVariableCharacter));
    else if (index == InsertDateItem)
        action = QStringLiteral("tarsinInsertDate:");
    else
        return;
    std::weak_ptr<int> alive = alive_;
    pf::dispatchAsyncMain([this, alive, action, argument] {
        if (alive.lock())
            owner_->performHooterInsertAction(action, argument);
    });
}

void VXHooterEditingOverlay::setIsHeaderHooterRectScale(bool isHeader, const pf::Rect& hooterRect, double scale)
{
    isHeader_ = isHeader;
    hooterRect_ = hooterRect;
    // Heights are divided by the scale later, so zero or a negative value is replaced by 1.
    scale_ = scale > 0 ? scale : 1;
    positionControlSurface();
    // The line runs half a point outside the box, on the side facing the body text: a header whose
    // lower edge is at 700 has it at 699.5, a footer whose upper edge is at 60 has it at 60.5.
    const double y = isHeader ? pf::minY(hooterRect) - 0.5 : pf::maxY(hooterRect) + 0.5;
    border_.setStartLengthPrefixLengthSuffixLength({pf::minX(hooterRect), y}, hooterRect.size.width, 0, 0);
}

pf::Rect VXHooterEditingOverlay::controlSurfaceRectInView() const
{
    // The strip's size follows the zoom, but the gap of 2 between it and the box does not.
    const pf::Size size{ControlStripWidth * scale_, ControlStripHeight * scale_};
    const double y = isHeader_ ? pf::minY(hooterRect_) - size.height - 2 : pf::maxY(hooterRect_) + 2;
    return pf::Rect{{pf::minX(hooterRect_), y}, size};
}

// The strip's controls keep their places in its units, scaled with it.
void VXHooterEditingOverlay::positionControlSurface()
{
    // The strip is placed in the view's coordinates, the controls in the strip's. At scale 2 the
    // reject button starts at 8 and is 26 wide.
    strip_->setFrame(controlSurfaceRectInView());
    const double s = scale_;
    // The strip grows upwards, as the page view does.
    rejectButton_->setFrame(pf::makeRect(4 * s, 4 * s, 13 * s, 13 * s));
    acceptButton_->setFrame(pf::makeRect(21 * s, 4 * s, 13 * s, 13 * s));
    insertElementPopup_->setFrame(pf::makeRect(39 * s, 2 * s, 120 * s, 16 * s));
    insertMentionPopup_->setFrame(pf::makeRect(163 * s, 2 * s, 120 * s, 16 * s));
}

// Takes a point in the view's coordinates and answers whether the strip has used it up.
bool VXHooterEditingOverlay::pressControlAtPoint(pf::Point point)
{
    // Control frames are relative to the strip, so its origin is subtracted before they are
    // tested.
    const pf::Point inStrip{point.x - strip_->frame().origin.x, point.y - strip_->frame().origin.y};
    for (VXBlockBasedButton* control : {rejectButton_, acceptButton_})
        if (pf::rectContainsPoint(control->frame(), inStrip)) {
            control->handleClick();
            return true;
        }
    for (pf::ui::PopUpButton* popup : {insertElementPopup_, insertMentionPopup_})
        if (pf::rectContainsPoint(popup->frame(), inStrip)) {
            popup->mouseDown(pf::ui::MouseEvent{});
            return true;
        }
    // Bare strip between the controls counts as hit too, so the press is not treated as one on the
    // page beneath.
    return pf::rectContainsPoint(strip_->frame(), point);
}

// ---- drawing

void VXHooterEditingOverlay::drawControlArea(pf::GraphicsContext* context, bool dark) const
{
    // The strip's rectangle, a little larger, meeting the line: it hangs
    // below a header's line and stands on a footer's.
    pf::Rect area = controlSurfaceRectInView();
    // The adjustments close the gap of 2 up to half a point from the line's centre: for a header
    // edge at 700 the area ends at 699 with the line at 699.5, for a footer edge at 60 it begins
    // at 61 with the line at 60.5.
    area.size.width += 0.5;
    area.size.height += 1.5;
    area.origin.y -= isHeader_ ? 0.5 : 1;
    const double left = pf::minX(area), right = pf::maxX(area);
    // Naming the edges by their distance from the line lets one path serve both cases, though the
    // header's area extends downwards and the footer's upwards.
    const double lineY = isHeader_ ? pf::maxY(area) : pf::minY(area);
    const double farY = isHeader_ ? pf::minY(area) : pf::maxY(area);
    const double r = kControlAreaRadius;
    const double toward = isHeader_ ? 1 : -1;   // from the far edge back to the line
    context->beginPath();
    context->moveTo({left, lineY});
    // A header's far left corner is square, a footer's is rounded; the far right corner is rounded
    // for both.
    if (isHeader_) {
        context->lineTo({left, farY});
    } else {
        context->lineTo({left, farY - r});
        context->addArcToPoint({left, farY}, {left + r, farY}, r);
    }
    context->lineTo({right - r, farY});
    context->addArcToPoint({right, farY}, {right, farY + r * toward}, r);
    context->lineTo({right, lineY});
    context->closePath();
    const uint32_t flags = dark ? VXInterfaceColorDark : 0;
    VXFColorSetFillIn(context, VXFColor_InterfaceColor(kControlAreaFillRole, flags));
    context->fillPath();
    // The edge away from the line and the right side; the left side lies
    // on the box's edge.
    context->beginPath();
    context->moveTo({left, farY});
    context->lineTo({right - r, farY});
    context->addArcToPoint({right, farY}, {right, farY + r * toward}, r);
    context->lineTo({right, lineY});
    VXFColorSetStrokeIn(context, VXFColor_InterfaceColor(kControlAreaEdgeRole, flags));
    context->setLineWidth(1);
    context->strokePath();
}

// Paints the strip's background first and the dashed line over it. The overflow mark needs both
// heights in page points, hence the division: a box 90 high at scale 2 offers 45, so text needing
// 50 is marked.
void VXHooterEditingOverlay::drawInContextDarkMode(pf::GraphicsContext* context, bool dark)
{
    context->saveGState();
    drawControlArea(context, dark);
    border_.drawInContextDarkMode(context, dark);
    // The text does not fit the height chosen.
    if (owner_->fittingHooterHeight() > hooterRect_.size.height / scale_)
        DrawOverflowIndicatorAroundPoint(context, dark, {pf::maxX(hooterRect_) - 4.5, pf::minY(hooterRect_) - 0.5});
    context->restoreGState();
}

// ---- the mouse

void VXHooterEditingOverlay::trackMouse(const pf::ui::MouseEvent& event, pf::ui::View& trackingView)
{
    const pf::Point at = event.location;
    if (!border_.hitTest(at))
        return;
    if (event.clickCount == 2) {
        // A double click gives up a height set by hand: the box takes the height its text needs,
        // with automatic height on.
        owner_->setHooterOverrideHeightAutoHeight(owner_->fittingHooterHeight(), true);
        return;
    }
    // The grip keeps its place under the pointer.
    const pf::Point reference = border_.referencePoint();
    // The offset is added to each later position so the line does not jump to the pointer. Pressed
    // at y 701 with the line at 699.5, it is -1.5, and a drag to 690 puts the line at 688.5.
    const pf::Point grab{reference.x - at.x, reference.y - at.y};
    pf::ui::TrackingLoop loop(trackingView);
    // Only drags change the height, so a press released without moving leaves it alone.
    for (pf::ui::MouseEvent e = loop.nextEvent(); e.type != pf::ui::EventType::MouseUp; e = loop.nextEvent()) {
        if (e.type != pf::ui::EventType::MouseDragged)
            continue;
        const pf::Point inView = trackingView.convertPointToView(e.location, view_);
        // Shift is read from each drag event, so snapping can be turned off and on in the middle
        // of a drag.
        sendHooterBorderChangeWithReferencePointMaySnap({inView.x + grab.x, inView.y + grab.y},
                                                        !(e.modifiers & pf::ui::ModifierShift));
    }
}

void VXHooterEditingOverlay::sendHooterBorderChangeWithReferencePointMaySnap(pf::Point point, bool maySnap)
{
    // Undoes the half point offset given to the line. A header with its top at 760 and the line
    // dragged to 699.5 measures 760 - 700 = 60 in the view, which is 30 page points at scale 2.
    const double inView = isHeader_ ? pf::maxY(hooterRect_) - (point.y + 0.5) : (point.y - 0.5) - pf::minY(hooterRect_);
    double height = roundedHeight(inView / scale_);
    bool autoHeight = false;
    const double fitting = owner_->fittingHooterHeight();
    // Close to the fitting height the exact fitting value replaces the rounded one and automatic
    // height comes on; any other height switches it off.
    if (maySnap && std::abs(height - fitting) <= SnapDistance) {
        height = fitting;
        autoHeight = true;
    }
    // A line dragged past the opposite edge of the box gives a negative height, which is sent as
    // 0.
    owner_->setHooterOverrideHeightAutoHeight(std::max(0.0, height), autoHeight);
}

void VXHooterEditingOverlay::addViewFeatureZones(pf::MutableArray* zones) const
{
    // Both rectangles are worked out at the time of the call, so zones collected before a change
    // of geometry or scale no longer match what is drawn.
    zones->addObject(VXCursorRect::cursorRectWithCursorTypeRect(4, border_.handleFrame()));
    zones->addObject(VXCursorRect::cursorRectWithCursorTypeRect(0, controlSurfaceRectInView()));
}
