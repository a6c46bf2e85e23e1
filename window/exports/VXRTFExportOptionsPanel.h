#pragma once
// The options of an RTF or a DOCX export, shown below the save panel:
// markings as highlight colours, text languages, and the resolution of
// pictures that must become bitmaps. It only moves values between its
// controls and the document, which keeps them (the two flags in the
// document, the resolution for the whole program).

#include "window/exports/VXExportPanelParts.h"

#include "pf/ui/TextField.h"

#include <cstdint>
#include <memory>

class VXRTFExportOptionsPanel {
public:
    VXRTFExportOptionsPanel();
    ~VXRTFExportOptionsPanel();

    pf::ui::View* rootView() { return view_.get(); }
    void setExportMarkings(bool on) { exportMarkingsCheckbox_->setOn(on); }
    bool exportMarkings() const { return exportMarkingsCheckbox_->isOn(); }
    void setExportLanguages(bool on) { exportLanguagesCheckbox_->setOn(on); }
    bool exportLanguages() const { return exportLanguagesCheckbox_->isOn(); }
    void setImageResolution(uint64_t dotsPerInch);
    // What the field holds as a whole number (0 when it holds none).
    int64_t imageResolution() const;

    VXCheckboxButton* exportMarkingsCheckbox() const { return exportMarkingsCheckbox_; }
    VXCheckboxButton* exportLanguagesCheckbox() const { return exportLanguagesCheckbox_; }
    pf::ui::TextField* imageResolutionField() const { return imageResolutionField_; }

private:
    std::unique_ptr<pf::ui::View> view_;
    VXCheckboxButton* exportMarkingsCheckbox_ = nullptr;
    VXCheckboxButton* exportLanguagesCheckbox_ = nullptr;
    pf::ui::TextField* imageResolutionField_ = nullptr;
};

// The DOCX export asks the same.
using VXDocxExportOptionsPanel = VXRTFExportOptionsPanel;
