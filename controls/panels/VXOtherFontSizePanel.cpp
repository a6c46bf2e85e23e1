/*
 * Borrows the number panel to ask for a font size, with the palettes disabled for the length of
 * its modal run.
 */
#include "controls/panels/VXOtherFontSizePanel.h"

#include "controls/panels/VXPalettesEnabling.h"

#include "attributes/interface/VXLocalization.h"
#include "attributes/xml/VXValueBuilders.h"

#include <cmath>

VXOtherFontSizePanel::VXOtherFontSizePanel() = default;

double VXOtherFontSizePanel::getOtherSize(double currentSize)
{
    finishedOK_ = false;
    VXSetPalettesEnabled(false);
    const std::optional<double> size = numberPanel_.runPanelInitialNumberPanelTitleFieldCaptionMinValueMaxValue(
        currentSize, VXLocalizedString("Other Font Size"), VXLocalizedString("Size:"), 0, VXXMLMaximumFontSize);
    VXSetPalettesEnabled(true);
    // A confirmed 0 is within the limits, so finishedOK_ is what separates it from a cancel.
    finishedOK_ = size.has_value();
    return size && std::isfinite(*size) && *size > 0 ? *size : 0;
}
