#pragma once
// The corner selector: four small squares in the corners of the control,
// each with a rounded corner mark, choosing which corners of a frame a
// corner radius goes to. Leading is left and trailing right, swapped in a
// right-to-left layout.

#include "palettes/selectors/VXAttributeSelector.h"

#include <QStringList>

#include <optional>

class VXCornerRadiusCornerSelector : public VXAttributeSelector {
public:
    enum Corner : uint64_t {
        TopLeading = 1,
        TopTrailing = 2,
        BottomLeading = 4,
        BottomTrailing = 8,
    };
    static constexpr double kSquareSide = 16;

    explicit VXCornerRadiusCornerSelector(const pf::Rect& frame);

    bool isRTL() const { return isRTL_; }
    void setIsRTL(bool rtl);

    // The model keys of the selected corners, bottom ones first, leading
    // before trailing; none when nothing is selected.
    std::optional<QStringList> effectiveModelKeys() const;
    // Every corner.
    void reset() { setAttributeMask(15); }

    std::vector<uint64_t> allAttributeMasks() const override;
    pf::Rect attributeElementRectForAttributeMask(uint64_t mask) const override;
    void drawAttributeElementForAttributeMask(pf::GraphicsContext& context, uint64_t mask, bool selected,
                                              bool enabled, bool darkMode) override;

private:
    // Whether the corner lies at the control's left.
    bool isLeft(uint64_t mask) const;

    bool isRTL_ = false;
};
