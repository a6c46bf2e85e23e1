#pragma once
// The options of a PDF export, shown below the save panel: an outline (and
// in it the other heading streams apart, and the bookmarks), the markers
// and the comments. The two outline choices apply only with an outline:
// they are greyed without one but keep their states.

#include "window/exports/VXExportPanelParts.h"

#include <memory>

class VXPDFExportOptionsPanel {
public:
    VXPDFExportOptionsPanel();
    ~VXPDFExportOptionsPanel();

    pf::ui::View* view() { return view_.get(); }
    // The check boxes from the flags, and which of them apply.
    void adjust();
    // The flags from the check boxes.
    void pickupValuesFromUI();

    bool exportOutline = false;
    bool seperateTagStreams = false;
    bool includeBookmarksInOutline = false;
    bool exportMarkers = false;
    bool exportAnnotations = false;

    VXCheckboxButton* exportOutlineCheckbox() const { return exportOutlineCheckbox_; }
    VXCheckboxButton* seperateTagStreamsCheckbox() const { return seperateTagStreamsCheckbox_; }
    VXCheckboxButton* includeBookmarksInOutlineCheckbox() const { return includeBookmarksInOutlineCheckbox_; }
    VXCheckboxButton* exportMarkersCheckbox() const { return exportMarkersCheckbox_; }
    VXCheckboxButton* exportAnnotationsCheckbox() const { return exportAnnotationsCheckbox_; }

private:
    std::unique_ptr<pf::ui::View> view_;
    VXCheckboxButton* exportOutlineCheckbox_ = nullptr;
    VXCheckboxButton* seperateTagStreamsCheckbox_ = nullptr;
    VXCheckboxButton* includeBookmarksInOutlineCheckbox_ = nullptr;
    VXCheckboxButton* exportMarkersCheckbox_ = nullptr;
    VXCheckboxButton* exportAnnotationsCheckbox_ = nullptr;
};
