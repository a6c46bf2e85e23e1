#pragma once
// The popover that edits a picture or an equation in place: its frame size,
// proportions, fitting and scale, frame stroke, fill, opacity, corner
// radius, line fit and vertical position, its placement and how text wraps
// around it, its cross-reference target (typed, or an ID only references
// use, chosen in a popup) and its title. Every control writes
// the popover's copy of the image and hands it to the opener at once;
// closing writes only a title typed without Return.

#include "palettes/objects/VXFramedObjectEditPopover.h"

#include "attributes/measures/VXMeasureUnitFormatter.h"
#include "structures/crossrefs/VXXRefMap.h"
#include "structures/objects/VXInlineImage.h"

#include "pf/Object.h"
#include "pf/ui/View.h"

#include <QString>

#include <memory>
#include <optional>

namespace pf::ui {
class PopUpButton;
class TextField;
} // namespace pf::ui
class VXAssignVirtualTargetPopup;
class VXCheckboxButton;
class VXLabelView;
class VXLinkButton;
class VXSquareButton;

class VXImageEditPopover : public VXFramedObjectEditPopover {
public:
    static constexpr double kWidth = 320;
    static constexpr double kHeight = 470;
    // Frames are never typed smaller than this, in points.
    static constexpr double kMinimumSide = 2;

    VXImageEditPopover();
    ~VXImageEditPopover() override;

    VXInlineImage* image() const { return pf::as<VXInlineImage>(graphicObject()); }
    // Read by the set-up, so the opener sets it before the popover shows.
    VXXRefMap* xrefMap() const { return xrefMap_.get(); }
    void setXrefMap(VXXRefMap* map) { xrefMap_ = pf::Ref<VXXRefMap>(map); }
    bool wantsToEditEquation() const { return wantsToEditEquation_; }
    void setWantsToEditEquation(bool wants) { wantsToEditEquation_ = wants; }

    // The editor view, made and set up on the first call and handed to the
    // popover that shows it; later calls hand out nothing.
    std::unique_ptr<pf::ui::View> popoverContentView() override;
    pf::ui::View* editorView() const { return editorView_; }
    void willShowPopover() override;
    // Return in a field ends its editing and leaves the popover open.
    void didShowPopover() override;
    // A title typed without Return is still written.
    void willCallCompletion() override;

    // Fills every control from the image.
    void adjustToImage(const VXInlineImage* image);
    // Ends pending typing, refills the controls and calls the apply block.
    void didChangeImage() { didChangeObject(); }
    // A size with a side below the minimum raised to it, keeping the
    // proportions of the natural size when they are constrained.
    static pf::Size limitNewImageSizeOldSizeConstrainProportions(pf::Size newSize, pf::Size oldSize, bool constrain);

    // ---- outlets ----
    pf::ui::TextField* width() const { return width_; }
    pf::ui::TextField* height() const { return height_; }
    VXSquareButton* constrainProportionsButton() const { return constrainProportionsButton_; }
    const QString& constrainProportionsImageName() const { return constrainImageName_; }
    pf::ui::PopUpButton* fittingTypePopup() const { return fittingTypePopup_; }
    pf::ui::TextField* xScale() const { return xScale_; }
    pf::ui::TextField* yScale() const { return yScale_; }
    VXCheckboxButton* imageCausesWrapCheckbox() const { return causesWrapCheckbox(); }
    pf::ui::TextField* xRefTargetIDField() const { return xRefTargetIDField_; }
    VXLinkButton* xRefSetButton() const { return xRefSetButton_; }
    VXLabelView* xRefNotUniqueCaption() const { return xRefNotUniqueCaption_; }
    VXAssignVirtualTargetPopup* assignVirtualTargetID() const { return assignVirtualTargetID_; }
    pf::ui::TextField* imageTitleField() const { return imageTitleField_; }
    VXLinkButton* editEquationButton() const { return editEquationButton_; }
    VXLabelView* popoverTitle() const { return popoverTitle_; }

    // ---- control actions ----
    void widthAction();
    void heightAction();
    void constrainProportionsAction();
    void fittingTypeAction();
    void xScaleAction();
    void yScaleAction();
    // Typing in a field; marks a new title, offers to set a new target.
    void controlTextDidChange(pf::ui::TextField* field);
    void xRefSetButtonAction();
    // A virtual target chosen in the popup is set as the target ID at once.
    void assignVirtualTargetIDAction();
    void imageTitleFieldAction();
    void editEquationAction();

private:
    void refillControls() override { adjustToImage(image()); }
    void loadEditorView();
    void awakeFromNib();
    void setFrameSizeLimited(pf::Size size);
    void scaleAction(bool horizontal, pf::ui::TextField* field);

    pf::Ref<VXXRefMap> xrefMap_;
    bool wantsToEditEquation_ = false;
    bool titleChanged_ = false;
    std::unique_ptr<pf::ui::View> ownedEditorView_;
    pf::ui::View* editorView_ = nullptr;
    pf::Ref<VXMeasureUnitFormatter> sizeFormatter_, offsetFormatter_, spaceFormatter_, percentFormatter_;
    QString constrainImageName_;

    VXLabelView* popoverTitle_ = nullptr;
    pf::ui::TextField* width_ = nullptr;
    pf::ui::TextField* height_ = nullptr;
    VXSquareButton* constrainProportionsButton_ = nullptr;
    pf::ui::PopUpButton* fittingTypePopup_ = nullptr;
    pf::ui::TextField* xScale_ = nullptr;
    pf::ui::TextField* yScale_ = nullptr;
    pf::ui::TextField* xRefTargetIDField_ = nullptr;
    VXLinkButton* xRefSetButton_ = nullptr;
    VXLabelView* xRefNotUniqueCaption_ = nullptr;
    VXAssignVirtualTargetPopup* assignVirtualTargetID_ = nullptr;
    pf::ui::TextField* imageTitleField_ = nullptr;
    VXLinkButton* editEquationButton_ = nullptr;
};
