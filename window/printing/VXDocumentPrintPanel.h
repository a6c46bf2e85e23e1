#pragma once
// The document's tab in the print dialog: whether the markers are printed.

#include "window/exports/VXExportPanelParts.h"

#include <memory>

class VXDocumentPrintPanel {
public:
    VXDocumentPrintPanel();
    ~VXDocumentPrintPanel();

    pf::ui::View* view() { return view_.get(); }
    void setPrintMarkers(bool on) { printMarkersCheckbox_->setOn(on); }
    bool printMarkers() const { return printMarkersCheckbox_->isOn(); }
    VXCheckboxButton* printMarkersCheckbox() const { return printMarkersCheckbox_; }

private:
    std::unique_ptr<pf::ui::View> view_;
    VXCheckboxButton* printMarkersCheckbox_ = nullptr;
};
