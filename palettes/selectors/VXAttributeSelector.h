#pragma once
// A small control that pictures the parts of something an inspector sets
// one by one (the corners of a frame, the edges round a cell, the kinds of
// border of a table style). Each part is a clickable element with one bit
// of the selection mask; a click changes the mask and sends the action.
// Subclasses give the parts, where they stand, how they look and the model
// keys they stand for.

#include "pf/ui/View.h"

#include <cstdint>
#include <functional>
#include <vector>

class VXAttributeSelector : public pf::ui::View {
public:
    // What a change by click sends; the target and action in one.
    using Action = std::function<void(VXAttributeSelector& sender)>;

    explicit VXAttributeSelector(const pf::Rect& frame);

    void setAction(Action action) { action_ = std::move(action); }

    uint64_t attributeMask() const { return attributeMask_; }
    // Redraws even when the mask is unchanged.
    void setAttributeMask(uint64_t mask);

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);

    // The part masks (one bit each) in the order they are hit-tested and
    // drawn.
    virtual std::vector<uint64_t> allAttributeMasks() const = 0;
    virtual pf::Rect attributeElementRectForAttributeMask(uint64_t mask) const = 0;
    virtual void drawAttributeElementForAttributeMask(pf::GraphicsContext& context, uint64_t mask, bool selected,
                                                      bool enabled, bool darkMode) = 0;

    // The first part in list order whose rectangle holds the point; 0 for
    // none.
    uint64_t hitTestAttributeMask(pf::Point point) const;
    // A click toggles its part; with the Option key it selects that part
    // alone.
    virtual uint64_t attributeMaskWithMaskHit(uint64_t hit, uint64_t oldMask, bool option) const;

    bool acceptsFirstMouse() const { return true; }
    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;
    void mouseDown(const pf::ui::MouseEvent& event) override;

protected:
    // Every part in list order, selected where its bit is in the mask.
    void drawAttributeElements(pf::GraphicsContext& context, bool darkMode);

private:
    Action action_;
    uint64_t attributeMask_ = 0;
    bool enabled_ = true;
};
