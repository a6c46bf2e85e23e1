#pragma once
// The popover that edits a text box in place: its frame size, frame stroke,
// fill, opacity, padding, corner radius, line fit and vertical position,
// its placement and how text wraps around it. Every control writes the
// popover's copy of the box and hands it to the opener at once; closing
// writes nothing.

#include "palettes/objects/VXFramedObjectEditPopover.h"

#include "attributes/measures/VXMeasureUnitFormatter.h"
#include "structures/objects/VXTextBox.h"

#include "pf/Object.h"
#include "pf/ui/View.h"

#include <memory>
#include <optional>

namespace pf::ui {
class TextField;
}
class VXParagraphStepper;

class VXTextBoxEditPopover : public VXFramedObjectEditPopover {
public:
    static constexpr double kWidth = 300;
    static constexpr double kHeight = 310;

    VXTextBoxEditPopover();
    ~VXTextBoxEditPopover() override;

    VXTextBox* textbox() const { return pf::as<VXTextBox>(graphicObject()); }

    // The editor view, made and set up on the first call and handed to the
    // popover that shows it; later calls hand out nothing, the view being
    // placed already. editorView() stays valid while the popover lives.
    std::unique_ptr<pf::ui::View> popoverContentView() override;
    pf::ui::View* editorView() const { return editorView_; }
    void willShowPopover() override;
    // Return in a field ends its editing and leaves the popover open.
    void didShowPopover() override;
    void willCallCompletion() override;

    // Fills every control from the box.
    void adjustToTextBox(const VXTextBox* box);
    // Ends pending typing, refills the controls and calls the apply block.
    void didChangeTextBox() { didChangeObject(); }

    // ---- outlets ----
    pf::ui::TextField* width() const { return width_; }
    pf::ui::TextField* height() const { return height_; }
    pf::ui::TextField* paddingField() const { return paddingField_; }
    VXParagraphStepper* paddingStepper() const { return paddingStepper_; }

    // ---- control actions ----
    void widthAction();
    void heightAction();
    void paddingAction(std::optional<double> stepped);

private:
    void refillControls() override { adjustToTextBox(textbox()); }
    void loadEditorView();

    std::unique_ptr<pf::ui::View> ownedEditorView_;
    pf::ui::View* editorView_ = nullptr;
    pf::Ref<VXMeasureUnitFormatter> sizeFormatter_, offsetFormatter_, spaceFormatter_, percentFormatter_;

    pf::ui::TextField* width_ = nullptr;
    pf::ui::TextField* height_ = nullptr;
    pf::ui::TextField* paddingField_ = nullptr;
    VXParagraphStepper* paddingStepper_ = nullptr;
};
