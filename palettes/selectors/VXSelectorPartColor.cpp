/*
 * Picks an interface colour by role and flags and sets it as both fill and stroke, because the
 * padding marks are filled while the corner marks are stroked.
 */
#include "palettes/selectors/VXSelectorPartColor.h"

#include "controls/colors/VXInterfaceColors.h"

#include "attributes/colors/VXFColorGraphics.h"

namespace {
constexpr int32_t kSelectedPartRole = 18;
constexpr int32_t kUnselectedPartRole = 19;
} // namespace

void VXSetSelectorPartColor(pf::GraphicsContext& context, bool selected, bool enabled, bool darkMode)
{
    // The two flags are independent and combine, so a disabled part in the dark appearance carries
    // both.
    const uint32_t flags = (enabled ? 0u : uint32_t(VXInterfaceColorDimmed)) | (darkMode ? uint32_t(VXInterfaceColorDark) : 0u);
    const VXFColor color = VXFColor_InterfaceColor(selected ? kSelectedPartRole : kUnselectedPartRole, flags);
    VXFColorSetFillIn(&context, color);
    VXFColorSetStrokeIn(&context, color);
}
