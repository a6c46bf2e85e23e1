#pragma once
// The four-segment control of a paragraph's alignment (start, center, end,
// justify), each drawn as a small picture of text lines. For a right-to-left
// paragraph the segments run the other way and the pictures of start and end
// swap sides. A press selects on release over the segment pressed and sends
// the action; the current alignment's segment does nothing.

#include "pf/ui/View.h"

#include <array>
#include <cstdint>
#include <functional>

class VXParagraphAlignmentButton : public pf::ui::View {
public:
    static constexpr double Width = 105;
    static constexpr double Height = 22;

    struct Segment {
        pf::Rect rect;
        int32_t alignment;
    };
    using Action = std::function<void(VXParagraphAlignmentButton&)>;

    explicit VXParagraphAlignmentButton(const pf::Rect& frame);

    // 0 left to right, 1 right to left.
    int32_t paragraphDirection() const { return paragraphDirection_; }
    void setParagraphDirection(int32_t direction);
    // 0 start, 1 center, 2 end, 3 justify.
    int32_t paragraphAlignment() const { return paragraphAlignment_; }
    void setParagraphAlignment(int32_t alignment);
    // Shown pressed while the mouse is down; -1 for none.
    int32_t highlightedAlignment() const { return highlightedAlignment_; }
    void setHighlightedAlignment(int32_t alignment);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    void setAction(Action action) { action_ = std::move(action); }

    // The segments from left to right.
    std::array<Segment, 4> layoutInfo() const;
    void sizeToFit();
    // The alignment of the first segment holding the point; -1 for none.
    int32_t hitTestAlignment(pf::Point point) const;
    bool acceptsFirstMouse() const { return true; }
    // Dimmed in a window that could be main but is not, or when disabled.
    bool drawsDisabled() const;

    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;
    void mouseDown(const pf::ui::MouseEvent& event) override;
    void windowDidChangeMainStatus() override { setNeedsDisplay(); }

    // The four lines of an alignment's picture, top line first, in the
    // segment's coordinates (y grows upwards).
    static std::array<pf::Rect, 4> pictureLinesForAlignmentInRectRtl(int32_t alignment, const pf::Rect& segment,
                                                                     bool rtl);

    // "Alignment", its value the alignment shown.
    pf::ui::AccessibleControl accessibleControl() const override;
    // Pressed by keys or by a screen reader: the next alignment in the
    // segments' order (after justified, start again), sent as a click
    // on its segment would send it.
    void accessiblePress() override;

private:
    void drawSegment(pf::GraphicsContext& context, size_t index, const Segment& segment, bool dark, bool dimmed) const;
    void drawAlignmentValueInButtonRect(pf::GraphicsContext& context, int32_t alignment, const pf::Rect& rect,
                                        bool selected, bool highlighted, bool rtl, bool dark, bool dimmed) const;

    int32_t paragraphDirection_ = 0;
    int32_t paragraphAlignment_ = 0;
    int32_t highlightedAlignment_ = -1;
    bool enabled_ = true;
    Action action_;
};
