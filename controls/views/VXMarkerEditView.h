#pragma once
// One row of the list of markers: a colour square that opens the desktop's
// colour picker and a field with the marker's name. Every edit the user
// makes (a colour picked, a name changed) is handed to the apply block,
// which stores it.

#include "attributes/colors/VXColor.h"
#include "pf/ui/TextField.h"
#include "pf/ui/View.h"

#include <QString>

#include <functional>

class VXMarkerEditView : public pf::ui::View {
public:
    using ApplyBlock = std::function<void(VXMarkerEditView*)>;
    struct Layout {
        pf::Rect colorSquare;
        pf::Rect nameField;
    };

    VXMarkerEditView();
    ~VXMarkerEditView() override;
    static double rowHeight() { return 24; }

    int32_t markerTypeValue() const { return markerTypeValue_; }
    void setMarkerTypeValue(int32_t value) { markerTypeValue_ = value; }
    const QString& markerName() const { return markerName_; }
    void setMarkerName(const QString& name) { markerName_ = name; }
    VXColor* markerColor() const { return markerColor_.get(); }
    void setMarkerColor(pf::Ref<VXColor> color);
    void setApplyBlock(ApplyBlock block) { applyBlock_ = std::move(block); }
    pf::ui::TextField* nameTextField() const { return nameTextField_; }
    bool colorClickHilight() const { return colorClickHilight_; }
    void setColorClickHilight(bool hilight);

    // The places of the square and the field in the bounds, mirrored in a
    // right-to-left interface.
    Layout viewLayout() const;
    void adjustContent();
    // Shows the marker's name in the field.
    void adjust();
    void showColorPanel();
    // A colour picked in the panel.
    void setMarkerColorAction(double red, double green, double blue, double alpha);
    // The field's editing ended.
    void controlTextDidEndEditing();

    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;
    void mouseDown(const pf::ui::MouseEvent& event) override;
    void frameDidChange() override { adjustContent(); }

private:
    void apply();

    int32_t markerTypeValue_ = 0;
    QString markerName_;
    pf::Ref<VXColor> markerColor_;
    ApplyBlock applyBlock_;
    pf::ui::TextField* nameTextField_ = nullptr;
    bool colorClickHilight_ = false;
};
