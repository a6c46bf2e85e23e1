/*
 * Keeps five public flags and five check boxes in step. adjust() carries the flags to the boxes
 * and pickupValuesFromUI() carries the boxes to the flags. Code that sets flags must call adjust()
 * afterwards: until then the boxes show the old values, and the next click would copy those over
 * the new flags.
 */
#include "window/exports/VXPDFExportOptionsPanel.h"

#include "attributes/interface/VXLocalization.h"

namespace {

constexpr double kPDFPanelWidth = 460;
constexpr double kPDFPanelHeight = 154;
constexpr double kPDFIndent = 20;

} // namespace

VXPDFExportOptionsPanel::VXPDFExportOptionsPanel() : view_(VXMakeExportAccessoryView(kPDFPanelWidth, kPDFPanelHeight))
{
    pf::ui::View& root = *view_;
    exportOutlineCheckbox_ = VXAddExportCheckbox(root, 0, VXLocalizedString("Export outline"));
    seperateTagStreamsCheckbox_ = VXAddExportCheckbox(root, 1, VXLocalizedString("Captions apart from headings"), kPDFIndent);
    includeBookmarksInOutlineCheckbox_ = VXAddExportCheckbox(root, 2, VXLocalizedString("Bookmarks in the outline"), kPDFIndent);
    exportMarkersCheckbox_ = VXAddExportCheckbox(root, 3, VXLocalizedString("Export markers"));
    exportAnnotationsCheckbox_ = VXAddExportCheckbox(root, 4, VXLocalizedString("Export comments"));
    // The outline's own choice brings the two that depend on it along.
    exportOutlineCheckbox_->setAction([this](VXBlockBasedButton&) {
        // The flags are read first: adjust() before this would set the clicked box back to its old
        // state.
        pickupValuesFromUI();
        adjust();
    });
    // No other box depends on these four, so reading the flags is enough.
    for (VXCheckboxButton* box : {seperateTagStreamsCheckbox_, includeBookmarksInOutlineCheckbox_, exportMarkersCheckbox_,
                                  exportAnnotationsCheckbox_})
        box->setAction([this](VXBlockBasedButton&) { pickupValuesFromUI(); });
    // The flags start as false, so the two indented boxes begin greyed.
    adjust();
}

VXPDFExportOptionsPanel::~VXPDFExportOptionsPanel() = default;

void VXPDFExportOptionsPanel::adjust()
{
    exportOutlineCheckbox_->setOn(exportOutline);
    seperateTagStreamsCheckbox_->setOn(seperateTagStreams);
    includeBookmarksInOutlineCheckbox_->setOn(includeBookmarksInOutline);
    exportMarkersCheckbox_->setOn(exportMarkers);
    exportAnnotationsCheckbox_->setOn(exportAnnotations);
    // Only the enabling follows the outline; the flags are left alone. seperateTagStreams can thus
    // be true while exportOutline is false, and has to be read together with it.
    seperateTagStreamsCheckbox_->setEnabled(exportOutline);
    includeBookmarksInOutlineCheckbox_->setEnabled(exportOutline);
}

void VXPDFExportOptionsPanel::pickupValuesFromUI()
{
    exportOutline = exportOutlineCheckbox_->isOn();
    seperateTagStreams = seperateTagStreamsCheckbox_->isOn();
    includeBookmarksInOutline = includeBookmarksInOutlineCheckbox_->isOn();
    exportMarkers = exportMarkersCheckbox_->isOn();
    exportAnnotations = exportAnnotationsCheckbox_->isOn();
}
