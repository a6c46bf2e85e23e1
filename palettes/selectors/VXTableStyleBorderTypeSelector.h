#pragma once
// The border type selector of the table style editor: a row of six border
// kinds (outer, inner and between cells of different types, each
// horizontal and vertical) and, apart at the right, the two diagonals. A
// diagonal is chosen alone; choosing a border kind while a diagonal is
// chosen brings back all six border kinds.

#include "palettes/selectors/VXAttributeSelector.h"

#include <QStringList>

#include <optional>

class VXTableStyleBorderTypeSelector : public VXAttributeSelector {
public:
    enum BorderType : uint64_t {
        OuterHorizontal = 1,
        OuterVertical = 2,
        InnerHorizontal = 4,
        InnerVertical = 8,
        IntertypeHorizontal = 16,
        IntertypeVertical = 32,
        AscendingDiagonal = 64,
        DescendingDiagonal = 128,
    };
    static constexpr uint64_t kAllBorders = 63;
    static constexpr double elementWidth = 27;

    explicit VXTableStyleBorderTypeSelector(const pf::Rect& frame);

    // The model keys of the selected kinds by mask; none when nothing is
    // selected.
    std::optional<QStringList> effectiveModelKeys() const;
    // The six border kinds.
    void reset() { setAttributeMask(kAllBorders); }

    // Segment 0 holds the six border kinds, segment 1 the diagonals.
    pf::Rect segmentRectForSegmentIndex(int index) const;
    pf::Rect elementRectForIndex(int index) const;
    // The kind's place in the row; 0 for a mask that is no kind.
    static int elementIndexForAttributeMask(uint64_t mask);
    static QString imageNameForAttributeMask(uint64_t mask);
    // The localised tip of the kind; empty for a mask that is no kind.
    static QString toolTipForAttributeMask(uint64_t mask);

    std::vector<uint64_t> allAttributeMasks() const override;
    pf::Rect attributeElementRectForAttributeMask(uint64_t mask) const override;
    void drawAttributeElementForAttributeMask(pf::GraphicsContext& context, uint64_t mask, bool selected,
                                              bool enabled, bool darkMode) override;
    uint64_t attributeMaskWithMaskHit(uint64_t hit, uint64_t oldMask, bool option) const override;
    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;
    // The tip follows the element under the pointer.
    void mouseMoved(const pf::ui::MouseEvent& event) override;
};
