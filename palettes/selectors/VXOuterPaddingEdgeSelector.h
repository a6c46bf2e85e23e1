#pragma once
// The outer padding selector: a square standing for the space round a
// cell, a small centre piece for the cell, and a measuring mark on each of
// the four sides between them, choosing which sides an outer padding goes
// to. Leading is left and trailing right, swapped in a right-to-left
// layout.

#include "palettes/selectors/VXAttributeSelector.h"

#include <QStringList>

#include <optional>

class VXOuterPaddingEdgeSelector : public VXAttributeSelector {
public:
    enum Edge : uint64_t {
        Top = 1,
        Bottom = 2,
        Leading = 4,
        Trailing = 8,
    };

    explicit VXOuterPaddingEdgeSelector(const pf::Rect& frame);

    bool isRTL() const { return isRTL_; }
    void setIsRTL(bool rtl);

    // The model keys of the selected sides: leading, trailing, top, bottom;
    // none when nothing is selected.
    std::optional<QStringList> effectiveModelKeys() const;
    void reset() { setAttributeMask(255); }

    // Top and bottom marks run up and down.
    static bool attributeElementIsVerticalForMask(uint64_t mask) { return mask == Top || mask == Bottom; }

    // The square round the cell and the cell in it.
    pf::Rect backgroundRect() const;
    pf::Rect centerRect() const;

    std::vector<uint64_t> allAttributeMasks() const override;
    pf::Rect attributeElementRectForAttributeMask(uint64_t mask) const override;
    void drawAttributeElementForAttributeMask(pf::GraphicsContext& context, uint64_t mask, bool selected,
                                              bool enabled, bool darkMode) override;
    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;

private:
    bool isRTL_ = false;
};
