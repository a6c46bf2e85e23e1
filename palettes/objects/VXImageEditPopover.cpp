/*
 * Builds the editor view once and turns what is typed or chosen in it into changes of the
 * popover's own image. The size and scale actions read the typed number, work out a new frame size
 * or scaling, set it on the image and end in didChangeImage. adjustToImage runs the other way,
 * from the image to the controls, and resets the state kept for the title and the target ID. The
 * image has to be set before the view is asked for, because the heading and the equation link are
 * settled while it loads.
 */
#include "palettes/objects/VXImageEditPopover.h"
#include "palettes/objects/VXObjectPopoverFields.h"
#include "palettes/objects/VXObjectPopoverLayout.h"

#include "attributes/enums/VXSettingsEnums.h"
#include "attributes/interface/VXLocalization.h"
#include "controls/buttons/VXLinkButton.h"
#include "controls/buttons/VXSquareButton.h"
#include "controls/popups/VXAssignVirtualTargetPopup.h"
#include "controls/views/VXLabelView.h"

#include "pf/Number.h"
#include "pf/String.h"
#include "pf/ui/Events.h"
#include "pf/ui/Menu.h"
#include "pf/ui/PopUpButton.h"
#include "pf/ui/TextField.h"
#include "pf/ui/Window.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <cmath>

using pf::makeRect;

namespace {

using namespace objectpopover;

// A picture without a natural size scales as if it were one point square,
// so no division by zero reaches the frame.
double iepSide(double side) { return side > 0 ? side : 1; }

} // namespace

VXImageEditPopover::VXImageEditPopover() = default;

// The panes not on show and the editor view not yet handed out go first:
// their controls call back into this popover.
VXImageEditPopover::~VXImageEditPopover()
{
    releaseWrapPanes();
    ownedEditorView_.reset();
}

// editorView_ keeps pointing at the view after its ownership has moved to the caller. It therefore
// also marks the view as made: a second call skips loading and returns null.
std::unique_ptr<pf::ui::View> VXImageEditPopover::popoverContentView()
{
    if (!editorView_)
        loadEditorView();
    return std::move(ownedEditorView_);
}

// The view is built once, so the values are filled in here, at showing, and not while it loads.
void VXImageEditPopover::willShowPopover() { adjustToImage(image()); }

void VXImageEditPopover::didShowPopover()
{
    // This waits until the popover is on show because letFieldsTakeReturn hooks into the popover's
    // window and does nothing when there is none.
    objectpopover::letFieldsTakeReturn(*this, [this] { return endEditingOfFocusedField(editorView_); });
}

void VXImageEditPopover::willCallCompletion()
{
    // titleChanged_ is set by typing and cleared once the title is written or the controls are
    // refilled, so an untouched title causes no extra call to the opener.
    if (titleChanged_ && image())
        imageTitleFieldAction();
}

// ---- the editor view ----

void VXImageEditPopover::loadEditorView()
{
    // The formatters exist before the fields that use them.
    sizeFormatter_ = VXMeasureUnitFormatter::create();
    // Offsets may be negative and carry three decimals; the spacings below take one decimal and no
    // negative values.
    offsetFormatter_ = VXMeasureUnitFormatter::initWithMeasureUnitUsesSingleUnitShowsUnitPrecisionCanBeNegative(0, true, true, 3, true);
    spaceFormatter_ = VXMeasureUnitFormatter::initWithMeasureUnitUsesSingleUnitShowsUnitPrecisionCanBeNegative(0, true, true, 1, false);
    // Opacity and scales are typed as plain percentages.
    percentFormatter_ = VXMeasureUnitFormatter::initWithMeasureUnitUsesSingleUnitShowsUnitPrecisionCanBeNegative(0, true, false, 1, false);

    ownedEditorView_ = std::make_unique<pf::ui::View>(makeRect(0, 0, kWidth, kHeight));
    editorView_ = ownedEditorView_.get();
    pf::ui::View* root = editorView_;
    textDidChange_ = [this](pf::ui::TextField* field) { controlTextDidChange(field); };
    auto label = [root](int row, double x, double width, const char* text) {
        return static_cast<VXLabelView*>(addLabel(root, kHeight, row, x, width, text));
    };
    auto link = [root](int row, double x, const char* title, std::function<void()> action) {
        auto* made = static_cast<VXLinkButton*>(root->addSubview(std::make_unique<VXLinkButton>(objectpopover::rowRect(kHeight, row, x, 60))));
        made->setTitle(VXLocalizedString(title));
        made->setAction([action](VXBlockBasedButton&) { action(); });
        return made;
    };
    const double fieldX = kMargin + kLabelWidth;

    popoverTitle_ = static_cast<VXLabelView*>(
        root->addSubview(std::make_unique<VXLabelView>(objectpopover::rowRect(kHeight, 0, kMargin, 150), VXLocalizedString("Image"), 12, true)));
    editEquationButton_ = link(0, 200, "Edit Equation", [this] { editEquationAction(); });

    label(1, kMargin, kLabelWidth, "Width:");
    width_ = addField(root, objectpopover::rowRect(kHeight, 1, fieldX, 70), [this] { widthAction(); }, sizeFormatter_.get());
    // Only the vertical origin of the row is used here, so the x of 0 and width of 1 are
    // placeholders. The button starts 4 points after the 70 point width field and 2 points below
    // the row's fields.
    constrainProportionsButton_ = static_cast<VXSquareButton*>(
        root->addSubview(std::make_unique<VXSquareButton>(makeRect(fieldX + 74, objectpopover::rowRect(kHeight, 1, 0, 1).origin.y - 2, 20, 24))));
    constrainProportionsButton_->setAction([this](VXBlockBasedButton&) { constrainProportionsAction(); });
    label(1, 180, 45, "Height:");
    height_ = addField(root, objectpopover::rowRect(kHeight, 1, 225, 70), [this] { heightAction(); }, sizeFormatter_.get());

    fittingTypePopup_ = static_cast<pf::ui::PopUpButton*>(
        root->addSubview(std::make_unique<pf::ui::PopUpButton>(objectpopover::rowRect(kHeight, 2, kMargin, 80))));
    // The order of the two items matters: index 0 stands for fitting value 0 and index 1 for any
    // other, both in adjustToImage and in fittingTypeAction.
    fittingTypePopup_->menu().addItemWithTitle(VXLocalizedString("Scale"));
    fittingTypePopup_->menu().addItemWithTitle(VXLocalizedString("Crop"));
    fittingTypePopup_->action = [this](pf::ui::PopUpButton&) { fittingTypeAction(); };
    xScale_ = addField(root, objectpopover::rowRect(kHeight, 2, fieldX + 10, 55), [this] { xScaleAction(); }, percentFormatter_.get());
    label(2, fieldX + 67, 20, "%");
    yScale_ = addField(root, objectpopover::rowRect(kHeight, 2, 200, 55), [this] { yScaleAction(); }, percentFormatter_.get());
    label(2, 257, 20, "%");
    // What stands beside these is no label of theirs.
    constrainProportionsButton_->setAccessibleName(VXLocalizedString("Constrain Proportions"));
    fittingTypePopup_->setAccessibleName(VXLocalizedString("Fitting"));
    xScale_->setAccessibleName(VXLocalizedString("Horizontal scale"));
    yScale_->setAccessibleName(VXLocalizedString("Vertical scale"));

    // The shared sections take their first row as an argument. The title stands in row 13, so
    // placement and wrap, starting at row 7, have rows 7 to 12; a longer section means moving the
    // rows below and raising kHeight.
    addFramePickers(root, kHeight, 3, fieldX);
    addOpacity(root, kWidth, kHeight, 5, fieldX, percentFormatter_.get());
    addCornerRadius(root, kHeight, 6, kMargin, kLabelWidth, fieldX, spaceFormatter_.get());
    addPlacementAndWrap(root, kWidth, kHeight, 7, 80, offsetFormatter_.get(), spaceFormatter_.get());

    label(13, kMargin, kLabelWidth, "Title:");
    imageTitleField_ = addField(root, objectpopover::rowRect(kHeight, 13, fieldX, kWidth - fieldX - kMargin), [this] { imageTitleFieldAction(); },
                                nullptr);
    label(14, kMargin, kLabelWidth, "Target ID:");
    // Ending the editing of this field writes nothing. A typed ID reaches the image only through
    // xRefSetButtonAction, which checks that it is unique.
    xRefTargetIDField_ = addField(root, objectpopover::rowRect(kHeight, 14, fieldX, 150), [] {}, nullptr);
    xRefSetButton_ = link(14, fieldX + 156, "Set", [this] { xRefSetButtonAction(); });
    xRefNotUniqueCaption_ = label(15, fieldX, kWidth - fieldX - kMargin, "This identifier is already in use.");
    assignVirtualTargetID_ = static_cast<VXAssignVirtualTargetPopup*>(
        root->addSubview(std::make_unique<VXAssignVirtualTargetPopup>(objectpopover::rowRect(kHeight, 16, fieldX, 180))));
    assignVirtualTargetID_->action = [this](pf::ui::PopUpButton&) { assignVirtualTargetIDAction(); };

    // This comes last because it changes the heading and the equation link, which must exist by
    // then.
    awakeFromNib();
}

void VXImageEditPopover::awakeFromNib()
{
    awakeFrameSection(VXLocalizedString("Image Fill"), VXLocalizedString("Image Frame"));
    // Decided once, while the view loads. With no image yet, the heading stays "Image" and the
    // equation link is hidden, and adjustToImage does not revisit either.
    if (image() && image()->isEquation())
        popoverTitle_->setText(VXLocalizedString("Equation"));
    else
        editEquationButton_->setHidden(true);
}

// ---- filling the controls ----

void VXImageEditPopover::adjustToImage(const VXInlineImage* image)
{
    // A refill may be asked for before the view is loaded, when the control pointers are still
    // null.
    if (!image || !editorView_)
        return;
    show(width_, image->frameSize().width, true);
    show(height_, image->frameSize().height, true);
    constrainImageName_ = image->constrainProportions() ? QStringLiteral("constrain_proportions_locked")
                                                        : QStringLiteral("constrain_proportions_unlocked");
    constrainProportionsButton_->setImageBaseNameFromImageName(constrainImageName_);

    const pf::Size natural = image->imageSize();
    // With a fitting value other than 0 the picture has a scaling of its own, which is shown as it
    // is stored. Otherwise the scale follows from the frame: a frame 150 wide around a picture 600
    // wide shows 25.
    if (image->fittingValue() != 0) {
        fittingTypePopup_->selectItemAtIndex(1);
        show(xScale_, image->scaling().width * 100, true);
        show(yScale_, image->scaling().height * 100, true);
    } else {
        fittingTypePopup_->selectItemAtIndex(0);
        show(xScale_, image->frameSize().width / iepSide(natural.width) * 100, true);
        show(yScale_, image->frameSize().height / iepSide(natural.height) * 100, true);
    }

    showText(xRefTargetIDField_, image->xRefTargetID(), true);
    // The field now holds the stored ID, so there is nothing to set and no clash to report. A
    // caller that wants the caption visible has to show it after this call.
    xRefNotUniqueCaption_->setHidden(true);
    xRefSetButton_->setEnabled(false);
    assignVirtualTargetID_->setupWithXRefMap(xrefMap_.get());
    showText(imageTitleField_, image->imageTitle(), true);
    titleChanged_ = false;

    adjustFrameSection(image);
}

pf::Size VXImageEditPopover::limitNewImageSizeOldSizeConstrainProportions(pf::Size newSize, pf::Size oldSize, bool constrain)
{
    // A size with both sides large enough passes unchanged, even if its proportions differ from
    // those of oldSize.
    if (newSize.width >= kMinimumSide && newSize.height >= kMinimumSide)
        return newSize;
    if (constrain) {
        // The shorter side of the new size gets the minimum and the other follows from oldSize.
        // With an old size of 400 by 100, a new size of 4 by 1 becomes 8 by 2. Equal sides take
        // the second branch, which fixes the width.
        if (newSize.width > newSize.height)
            return {kMinimumSide * iepSide(oldSize.width) / iepSide(oldSize.height), kMinimumSide};
        return {kMinimumSide, kMinimumSide * iepSide(oldSize.height) / iepSide(oldSize.width)};
    }
    return {std::max(newSize.width, kMinimumSide), std::max(newSize.height, kMinimumSide)};
}

void VXImageEditPopover::setFrameSizeLimited(pf::Size size)
{
    // The natural size is passed as the old size, so a raised side follows the picture's
    // proportions and not those of the present frame.
    image()->setFrameSize(limitNewImageSizeOldSizeConstrainProportions(size, image()->imageSize(), image()->constrainProportions()));
    didChangeImage();
}

// ---- control actions ----

void VXImageEditPopover::widthAction()
{
    auto typed = typedNumber(width_);
    if (!typed)
        return;
    // The width is rounded before the height is derived, and the height is not rounded. For a
    // natural size of 300 by 200, typing 100.04 gives a width of 100 and a height of about 66.67.
    const double width = objectpopover::roundToTenth(*typed);
    const pf::Size natural = image()->imageSize();
    // The proportions come from the natural size, so a frame stretched while unlocked returns to
    // the picture's own shape with the next width typed under the lock.
    const double height = image()->constrainProportions() ? width * natural.height / iepSide(natural.width)
                                                          : image()->frameSize().height;
    setFrameSizeLimited({width, height});
}

void VXImageEditPopover::heightAction()
{
    auto typed = typedNumber(height_);
    if (!typed)
        return;
    const double height = objectpopover::roundToTenth(*typed);
    const pf::Size natural = image()->imageSize();
    // The mirror of widthAction: at a natural size of 300 by 200, a height of 50 gives a width of
    // 75 when locked, and otherwise the frame keeps its width.
    const double width = image()->constrainProportions() ? height * natural.width / iepSide(natural.height)
                                                         : image()->frameSize().width;
    setFrameSizeLimited({width, height});
}

void VXImageEditPopover::constrainProportionsAction()
{
    image()->setConstrainProportions(!image()->constrainProportions());
    // Only turning the lock on resets the positioning; turning it off leaves it alone.
    if (image()->constrainProportions())
        image()->resetPositioning();
    didChangeImage();
}

void VXImageEditPopover::fittingTypeAction()
{
    // An index below 1, including a negative one for no selection, counts as the first item.
    const int32_t value = fittingTypePopup_->indexOfSelectedItem() >= 1 ? 1 : 0;
    // Choosing the fitting already in force changes nothing and does not call the opener.
    if (value == image()->fittingValue())
        return;
    image()->setFittingType(VXImageFittingType::imageFittingTypeWithValue(value));
    didChangeImage();
}

void VXImageEditPopover::scaleAction(bool horizontal, pf::ui::TextField* field)
{
    auto typed = typedNumber(field);
    if (!typed)
        return;
    const double scale = *typed / 100.0;
    VXInlineImage* edited = image();
    const bool constrain = edited->constrainProportions();
    // Here the scale belongs to the picture inside the frame, so the frame size stays as it is and
    // the minimum side does not come into play. The lock gives both directions the same scale.
    if (edited->fittingValue() != 0) {
        const pf::Size current = edited->scaling();
        if (constrain)
            edited->setScaling({scale, scale});
        else
            edited->setScaling(horizontal ? pf::Size{scale, current.height} : pf::Size{current.width, scale});
        didChangeImage();
        return;
    }
    // Without a scaling of its own the picture is scaled by resizing the frame. At a natural size
    // of 400 by 300, typing 50 gives 200 by 150 when locked; unlocked, a horizontal 50 in a frame
    // 120 high gives 200 by 120.
    const pf::Size natural = edited->imageSize();
    const pf::Size frame = edited->frameSize();
    pf::Size size{natural.width * scale, natural.height * scale};
    if (!constrain)
        size = horizontal ? pf::Size{natural.width * scale, frame.height} : pf::Size{frame.width, natural.height * scale};
    setFrameSizeLimited(size);
}

void VXImageEditPopover::xScaleAction() { scaleAction(true, xScale_); }

void VXImageEditPopover::yScaleAction() { scaleAction(false, yScale_); }

void VXImageEditPopover::controlTextDidChange(pf::ui::TextField* field)
{
    if (field == imageTitleField_) {
        titleChanged_ = true;
    } else if (field == xRefTargetIDField_ && image()) {
        // An empty text and an absent identifier count as different.
        const QString& current = image()->xRefTargetID();
        // Clearing a stored ID therefore enables the button too, so that an empty ID can be set.
        if (field->stringValue().isEmpty() || current.isEmpty() || field->stringValue() != current) {
            xRefNotUniqueCaption_->setHidden(true);
            xRefSetButton_->setEnabled(true);
        }
    }
}

void VXImageEditPopover::xRefSetButtonAction()
{
    const QString typed = xRefTargetIDField_->stringValue();
    // Without a map there is nothing to check against, and the text is accepted as typed. The
    // image's present ID goes along as the original one.
    if (!xrefMap_ || xrefMap_->verifyNewTargetIDUniqunessOriginalTargetID(typed, image()->xRefTargetID())) {
        image()->setXRefTargetID(typed);
        adjustToImage(image());
        didChangeImage();
        return;
    }
    // A refused ID leaves the image and the opener untouched. The refill puts the stored ID back
    // and hides the caption, so the caption is shown only afterwards; the selected text lets the
    // next typing replace it.
    adjustToImage(image());
    xRefNotUniqueCaption_->setHidden(false);
    xRefTargetIDField_->selectText();
}

void VXImageEditPopover::assignVirtualTargetIDAction()
{
    const QString targetID = assignVirtualTargetID_->targetID();
    if (targetID.isEmpty())
        return;
    // The ID goes through the field because xRefSetButtonAction reads it from there, which gives a
    // chosen ID the same check as a typed one.
    xRefTargetIDField_->setStringValue(targetID);
    xRefSetButtonAction();
}

void VXImageEditPopover::imageTitleFieldAction()
{
    image()->setImageTitle(imageTitleField_->stringValue());
    // Cleared before the change is passed on, so closing the popover does not write the same title
    // again.
    titleChanged_ = false;
    didChangeImage();
}

void VXImageEditPopover::editEquationAction()
{
    // Set before dismissing, so that whatever runs while the popover closes already sees the wish.
    wantsToEditEquation_ = true;
    dismiss();
}
