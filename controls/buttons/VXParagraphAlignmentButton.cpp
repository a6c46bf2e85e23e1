/*
 * Draws four joined segments, one per alignment, and turns a press on one into a new alignment and
 * an action call. layoutInfo is the one source of segment places for both drawing and hit testing,
 * so what is seen and what is pressed agree. A segment's index is its place from the left, which
 * settles its borders and corners; its alignment settles its picture and its state. The setters
 * redraw only on a real change and do not call the action; mouseDown and accessiblePress do that.
 */
#include "controls/buttons/VXParagraphAlignmentButton.h"

#include "controls/colors/VXInterfaceColors.h"
#include "controls/drawing/VXControlDrawing.h"

#include "attributes/colors/VXFColorGraphics.h"
#include "pf/GraphicsContext.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/TrackingLoop.h"
#include "pf/ui/Window.h"

namespace {

constexpr double AlignmentPictureWidth = 17;
constexpr double AlignmentLineOffsets[4] = {7, 10, 13, 16};

enum class AlignmentLinePlacement { Left, Centre, Right };

// The lengths run from the top line down, none longer than AlignmentPictureWidth, so every line
// stays within the picture.
struct AlignmentPicture {
    double lengths[4];
    AlignmentLinePlacement placement;   // for a left-to-right paragraph
};

const AlignmentPicture& alignmentPicture(int32_t alignment)
{
    static const AlignmentPicture pictures[4] = {
        {{17, 12, 17, 10}, AlignmentLinePlacement::Left},
        {{16, 12, 14, 10}, AlignmentLinePlacement::Centre},
        {{16, 11, 13, 9}, AlignmentLinePlacement::Right},
        {{17, 17, 17, 10}, AlignmentLinePlacement::Left},
    };
    // A value outside 0 to 3 gets the start picture, which keeps the index inside the table.
    return pictures[alignment >= 0 && alignment < 4 ? alignment : 0];
}

// Centred lines look the same both ways. Justified counts as Left, so in a right-to-left paragraph
// its short last line moves to the right while the full lines stay put.
AlignmentLinePlacement mirroredPlacement(AlignmentLinePlacement placement)
{
    switch (placement) {
    case AlignmentLinePlacement::Left: return AlignmentLinePlacement::Right;
    case AlignmentLinePlacement::Right: return AlignmentLinePlacement::Left;
    case AlignmentLinePlacement::Centre: break;
    }
    return placement;
}

} // namespace

VXParagraphAlignmentButton::VXParagraphAlignmentButton(const pf::Rect& frame) : View(frame) {}

void VXParagraphAlignmentButton::setParagraphDirection(int32_t direction)
{
    if (direction == paragraphDirection_)
        return;
    paragraphDirection_ = direction;
    setNeedsDisplay();
}

void VXParagraphAlignmentButton::setParagraphAlignment(int32_t alignment)
{
    // The early return also keeps assistive technology from being told of a change that did not
    // happen. A value outside 0 to 3 is kept as it is and selects no segment.
    if (alignment == paragraphAlignment_)
        return;
    paragraphAlignment_ = alignment;
    setNeedsDisplay();
    pf::ui::postAccessibleControlChanged(*this);
}

void VXParagraphAlignmentButton::setHighlightedAlignment(int32_t alignment)
{
    if (alignment == highlightedAlignment_)
        return;
    highlightedAlignment_ = alignment;
    setNeedsDisplay();
}

void VXParagraphAlignmentButton::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    setNeedsDisplay();
}

std::array<VXParagraphAlignmentButton::Segment, 4> VXParagraphAlignmentButton::layoutInfo() const
{
    const bool rtl = paragraphDirection_ == 1;
    // Each segment starts where the one before ends, and the widths add up to Width: 28 + 25 + 25
    // + 27 = 105. The places are fixed and do not follow the frame, so a change here must keep the
    // two tables and Width in step.
    const double xs[4] = {0, 28, 53, 78};
    const double widths[4] = {28, 25, 25, 27};
    std::array<Segment, 4> segments;
    // Right to left only the alignments turn round: the leftmost segment then stands for 3,
    // justified, and the rightmost for 0, start.
    for (int i = 0; i < 4; ++i)
        segments[i] = {pf::makeRect(xs[i], 0, widths[i], Height), rtl ? 3 - i : i};
    return segments;
}

void VXParagraphAlignmentButton::sizeToFit() { setFrame(pf::makeRect(frame().origin.x, frame().origin.y, Width, Height)); }

int32_t VXParagraphAlignmentButton::hitTestAlignment(pf::Point point) const
{
    for (const Segment& segment : layoutInfo())
        if (pf::rectContainsPoint(segment.rect, point))
            return segment.alignment;
    return -1;
}

bool VXParagraphAlignmentButton::drawsDisabled() const
{
    // This affects the look only. mouseDown asks enabled_ alone, so a button dimmed by its window
    // still takes a press.
    if (const pf::ui::Window* w = window(); w && w->canBecomeMain() && !w->isMainWindow())
        return true;
    return !enabled_;
}

std::array<pf::Rect, 4> VXParagraphAlignmentButton::pictureLinesForAlignmentInRectRtl(int32_t alignment,
                                                                                      const pf::Rect& segment, bool rtl)
{
    const AlignmentPicture& picture = alignmentPicture(alignment);
    const AlignmentLinePlacement placement = rtl ? mirroredPlacement(picture.placement) : picture.placement;
    // The picture is centred in the segment, then each line is placed within the picture. End,
    // left to right, has the segment from 53 to 78: left is 65.5 - 8.5 = 57, and the first line,
    // 16 long, runs from 57 + 17 - 16 = 58 to 74.
    const double left = pf::midX(segment) - AlignmentPictureWidth / 2;
    std::array<pf::Rect, 4> lines;
    for (int i = 0; i < 4; ++i) {
        const double length = picture.lengths[i];
        double x = left;
        if (placement == AlignmentLinePlacement::Right)
            x = left + AlignmentPictureWidth - length;
        else if (placement == AlignmentLinePlacement::Centre)
            x = left + AlignmentPictureWidth / 2 - length / 2;
        // Offsets count down from the top while y grows upwards, and the extra 1 is the line's own
        // height. In a segment 22 high the top line has y = 22 - 7 - 1 = 14 and the last one 5.
        lines[i] = pf::makeRect(x, pf::maxY(segment) - AlignmentLineOffsets[i] - 1, length, 1);
    }
    return lines;
}

void VXParagraphAlignmentButton::drawAlignmentValueInButtonRect(pf::GraphicsContext& context, int32_t alignment,
                                                                const pf::Rect& rect, bool selected, bool highlighted,
                                                                bool rtl, bool dark, bool dimmed) const
{
    VXFColorSetFillIn(&context, VXFColor_ControlSymbol(selected, highlighted, dark, dimmed));
    for (const pf::Rect& line : pictureLinesForAlignmentInRectRtl(alignment, rect, rtl))
        context.fillRect(line);
}

void VXParagraphAlignmentButton::drawSegment(pf::GraphicsContext& context, size_t index, const Segment& segment,
                                             bool dark, bool dimmed) const
{
    const bool selected = segment.alignment == paragraphAlignment_;
    // Selection wins over highlight, so the two are not both passed on for one segment.
    const bool highlighted = !selected && segment.alignment == highlightedAlignment_;
    const pf::Rect& r = segment.rect;
    // The inner segments are plain rectangles with lines at top, right and bottom. The left line
    // is missing because the neighbour on the left draws its own right edge there.
    if (index == 1 || index == 2) {
        if (selected) {
            VXFColorSetFillIn(&context, VXFColor_AccentColor(dimmed));
            context.fillRect(r);
        } else {
            VXFColorSetFillIn(&context, VXFColor_ControlFill(dark, highlighted, dimmed));
            context.fillRect(r);
            VXFColorSetFillIn(&context, VXFColor_ControlBorder(dark, dimmed));
            context.fillRect(pf::makeRect(pf::minX(r), pf::maxY(r) - 1, r.size.width, 1));
            context.fillRect(pf::makeRect(pf::maxX(r) - 1, pf::minY(r), 1, r.size.height));
            context.fillRect(pf::makeRect(pf::minX(r), pf::minY(r), r.size.width, 1));
        }
    } else {
        // Only the outer corners show rounded: the shape runs on under the
        // neighbouring segment and is clipped there.
        context.saveGState();
        context.clipToRect(r);
        // A stroke 1 wide lies half on each side of its path, so the outline moves in by 0.5 to
        // stay whole inside the clip. The selected shape is only filled and needs no inset.
        const pf::Rect base = selected ? r : pf::insetRect(r, 0.5, 0.5);
        // The first segment, 0 to 28, gives a base of 0.5 to 27.5 and a shape reaching 37.5, so
        // its right corners fall outside the clip. The last one reaches 10 to the left instead.
        const pf::Rect shape = index == 0 ? pf::makeRect(base.origin.x, base.origin.y, base.size.width + 10, base.size.height)
                                          : pf::makeRect(base.origin.x - 10, base.origin.y, base.size.width + 10,
                                                         base.size.height);
        if (selected) {
            VXFColorSetFillIn(&context, VXFColor_AccentColor(dimmed));
            VXFillRoundedRect(&context, 4, shape);
        } else {
            VXFColorSetFillIn(&context, VXFColor_ControlFill(dark, highlighted, dimmed));
            VXFColorSetStrokeIn(&context, VXFColor_ControlBorder(dark, dimmed));
            context.setLineWidth(1);
            VXFillAndStrokeRoundedRect(&context, 4, shape);
        }
        context.restoreGState();
        // The clipped outline has no right side here, so the dividing line is drawn by itself. The
        // last segment needs none: its divider is the right line of the segment before it.
        if (index == 0) {
            VXFColorSetFillIn(&context, VXFColor_ControlBorder(dark, dimmed));
            context.fillRect(pf::makeRect(pf::maxX(r) - 1, pf::minY(r), 1, r.size.height));
        }
    }
    // The picture comes last, over the fill.
    drawAlignmentValueInButtonRect(context, segment.alignment, r, selected, highlighted, paragraphDirection_ == 1, dark,
                                   dimmed);
}

void VXParagraphAlignmentButton::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    const bool dark = pf::ui::Appearance::isDark();
    const bool dimmed = drawsDisabled();
    const std::array<Segment, 4> segments = layoutInfo();
    for (size_t i = 0; i < segments.size(); ++i)
        drawSegment(context, i, segments[i], dark, dimmed);
}

void VXParagraphAlignmentButton::mouseDown(const pf::ui::MouseEvent& event)
{
    if (!enabled_)
        return;
    const int32_t pressed = hitTestAlignment(event.location);
    // A press on the current alignment ends here, so no action is sent without a change.
    if (pressed < 0 || pressed == paragraphAlignment_)
        return;
    setHighlightedAlignment(pressed);
    pf::ui::TrackingLoop loop(*this);
    pf::ui::MouseEvent e = loop.nextEvent();
    // The highlight goes out while the pointer is off the pressed segment and comes back on
    // return; another segment is not lit instead.
    for (; e.type != pf::ui::EventType::MouseUp; e = loop.nextEvent())
        if (e.type == pf::ui::EventType::MouseDragged)
            setHighlightedAlignment(hitTestAlignment(e.location) == pressed ? pressed : -1);
    setHighlightedAlignment(-1);
    // The place of release decides, not the last highlight, as the pointer may have moved since
    // the last drag event.
    if (hitTestAlignment(e.location) != pressed)
        return;
    // The new value is set before the action runs, so the action can read it from the button.
    setParagraphAlignment(pressed);
    if (action_)
        action_(*this);
}

pf::ui::AccessibleControl VXParagraphAlignmentButton::accessibleControl() const
{
    pf::ui::AccessibleControl control;
    control.role = pf::ui::AccessibleRole::Button;
    control.name = QStringLiteral("Alignment");
    control.enabled = enabled_;
    control.pressable = true;
    // Empty while the selection's paragraphs differ.
    static const char* const names[] = {"Start", "Center", "End", "Justified"};
    if (paragraphAlignment_ >= 0 && paragraphAlignment_ < 4)
        control.value = QString::fromLatin1(names[paragraphAlignment_]);
    return control;
}

void VXParagraphAlignmentButton::accessiblePress()
{
    if (!enabled_)
        return;
    // Start, center, end, justified, round again; a mixed selection starts.
    const int32_t next = paragraphAlignment_ >= 0 && paragraphAlignment_ < 3 ? paragraphAlignment_ + 1 : 0;
    setParagraphAlignment(next);
    if (action_)
        action_(*this);
}
