#pragma once
// The options of an OPML export, shown below the save panel: the text
// under each heading as its note, and links' addresses after their text.
// The values are the check boxes' states.

#include "window/exports/VXExportPanelParts.h"

#include <memory>

class VXOPMLExportOptions {
public:
    VXOPMLExportOptions();
    ~VXOPMLExportOptions();

    pf::ui::View* rootView() { return view_.get(); }
    bool exportContent() const { return exportContentCheckbox_->isOn(); }
    void setExportContent(bool on) { exportContentCheckbox_->setOn(on); }
    bool includeURLWithHyperlinks() const { return includeURLWithHyperlinksCheckbox_->isOn(); }
    void setIncludeURLWithHyperlinks(bool on) { includeURLWithHyperlinksCheckbox_->setOn(on); }

    VXCheckboxButton* exportContentCheckbox() const { return exportContentCheckbox_; }
    VXCheckboxButton* includeURLWithHyperlinksCheckbox() const { return includeURLWithHyperlinksCheckbox_; }

private:
    std::unique_ptr<pf::ui::View> view_;
    VXCheckboxButton* exportContentCheckbox_ = nullptr;
    VXCheckboxButton* includeURLWithHyperlinksCheckbox_ = nullptr;
};
