/*
 * Lays out two check boxes and a resolution field, and converts the resolution between a number
 * and the field's text. The constructor gives the controls no values, so the setters come before
 * the panel is shown.
 */
#include "window/exports/VXRTFExportOptionsPanel.h"

#include "attributes/interface/VXLocalization.h"

namespace {

constexpr double kRTFPanelWidth = 460;
constexpr double kRTFPanelHeight = 102;
constexpr double kRTFLabelWidth = 150;

} // namespace

VXRTFExportOptionsPanel::VXRTFExportOptionsPanel() : view_(VXMakeExportAccessoryView(kRTFPanelWidth, kRTFPanelHeight))
{
    pf::ui::View& root = *view_;
    exportMarkingsCheckbox_ = VXAddExportCheckbox(root, 0, VXLocalizedString("Export markings as highlights"));
    exportLanguagesCheckbox_ = VXAddExportCheckbox(root, 1, VXLocalizedString("Export languages"));
    VXAddExportLabel(root, 2, VXLocalizedString("Image resolution (dpi):"), kRTFLabelWidth);
    imageResolutionField_ = static_cast<pf::ui::TextField*>(
        root.addSubview(std::make_unique<pf::ui::TextField>(VXExportRowFrame(root, 2, kRTFLabelWidth, 80))));
}

VXRTFExportOptionsPanel::~VXRTFExportOptionsPanel() = default;

void VXRTFExportOptionsPanel::setImageResolution(uint64_t dotsPerInch)
{
    imageResolutionField_->setStringValue(QString::number(dotsPerInch));
}

int64_t VXRTFExportOptionsPanel::imageResolution() const
{
    bool isNumber = false;
    // Text that is not wholly a number, or is too large for 64 bits, gives 0: " 300 " reads as
    // 300, but "300 dpi" and "72.5" as 0. A typed 0 looks the same to the caller, and a negative
    // number passes through.
    const int64_t value = imageResolutionField_->stringValue().trimmed().toLongLong(&isNumber);
    return isNumber ? value : 0;
}
