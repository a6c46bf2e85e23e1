/*
 * Builds the text box popover's controls and carries their edits to the box. popoverContentView
 * loads the editor view once and gives up its ownership, while editorView_ stays as a plain
 * pointer for later refills. An edit runs from a control's action through setFrameSize or
 * setPadding on textbox() to didChangeTextBox. Refills run the other way, from the box through
 * adjustToTextBox into the controls.
 */
#include "palettes/objects/VXTextBoxEditPopover.h"
#include "palettes/objects/VXObjectPopoverFields.h"
#include "palettes/objects/VXObjectPopoverLayout.h"

#include "attributes/interface/VXLocalization.h"
#include "controls/views/VXParagraphStepper.h"

#include "pf/Number.h"
#include "pf/String.h"
#include "pf/ui/Events.h"
#include "pf/ui/Slider.h"
#include "pf/ui/TextField.h"

using pf::makeRect;

using namespace objectpopover;

VXTextBoxEditPopover::VXTextBoxEditPopover() = default;

// The panes not on show and the editor view not yet handed out go first:
// their buttons call back into this popover.
VXTextBoxEditPopover::~VXTextBoxEditPopover()
{
    // Members and the base class are destroyed after this body, so both releases are written out
    // to run while the popover is still whole.
    releaseWrapPanes();
    ownedEditorView_.reset();
}

std::unique_ptr<pf::ui::View> VXTextBoxEditPopover::popoverContentView()
{
    // The test is on editorView_, not on the owning pointer: that one is null after the first
    // hand-over, and testing it would build a second set of controls.
    if (!editorView_)
        loadEditorView();
    return std::move(ownedEditorView_);
}

// Does nothing before the editor view is loaded, because adjustToTextBox checks for it.
void VXTextBoxEditPopover::willShowPopover() { adjustToTextBox(textbox()); }

void VXTextBoxEditPopover::didShowPopover()
{
    objectpopover::letFieldsTakeReturn(*this, [this] { return endEditingOfFocusedField(editorView_); });
}

void VXTextBoxEditPopover::willCallCompletion() { adjustToTextBox(textbox()); }

// ---- the editor view ----

void VXTextBoxEditPopover::loadEditorView()
{
    // The formatters are made first and held by members, since the fields below receive only bare
    // pointers to them.
    sizeFormatter_ = VXMeasureUnitFormatter::create();
    offsetFormatter_ = VXMeasureUnitFormatter::initWithMeasureUnitUsesSingleUnitShowsUnitPrecisionCanBeNegative(0, true, true, 3, true);
    spaceFormatter_ = VXMeasureUnitFormatter::initWithMeasureUnitUsesSingleUnitShowsUnitPrecisionCanBeNegative(0, true, true, 1, false);
    // Opacity is typed as a whole percentage.
    percentFormatter_ = VXMeasureUnitFormatter::initWithMeasureUnitUsesSingleUnitShowsUnitPrecisionCanBeNegative(0, true, false, 0, false);

    ownedEditorView_ = std::make_unique<pf::ui::View>(makeRect(0, 0, kWidth, kHeight));
    editorView_ = ownedEditorView_.get();
    pf::ui::View* root = editorView_;
    const double fieldX = kMargin + kLabelWidth;

    // The fields start at 12 + 70 = 82, so the width field ends at 152 and leaves 8 before the
    // height label at 160.
    addLabel(root, kHeight, 0, kMargin, kLabelWidth, "Width:");
    width_ = addField(root, objectpopover::rowRect(kHeight, 0, fieldX, 70), [this] { widthAction(); }, sizeFormatter_.get());
    addLabel(root, kHeight, 0, 160, 45, "Height:");
    height_ = addField(root, objectpopover::rowRect(kHeight, 0, 205, 70), [this] { heightAction(); }, sizeFormatter_.get());

    addFramePickers(root, kHeight, 1, fieldX);
    addOpacity(root, kWidth, kHeight, 3, fieldX, percentFormatter_.get());

    addLabel(root, kHeight, 4, kMargin, kLabelWidth, "Padding:");
    // No value means that the field has to be read; the stepper below passes its own value
    // instead.
    paddingField_ = addField(root, objectpopover::rowRect(kHeight, 4, fieldX, 55), [this] { paddingAction(std::nullopt); },
                             offsetFormatter_.get());
    paddingStepper_ = addStepper(root, kHeight, 4, fieldX + 56, [this] { paddingAction(paddingStepper_->doubleValue()); });
    // The padding's limits belong to the layout, not to the set-up.
    paddingStepper_->setMinimumMaximumIncrement(-100, 100, 1);
    addCornerRadius(root, kHeight, 4, 170, 45, 215, spaceFormatter_.get());

    addPlacementAndWrap(root, kWidth, kHeight, 5, 70, offsetFormatter_.get(), spaceFormatter_.get());

    awakeFrameSection(VXLocalizedString("Text Box Fill"), VXLocalizedString("Text Box Frame"));
}

// ---- filling the controls ----

void VXTextBoxEditPopover::adjustToTextBox(const VXTextBox* box)
{
    if (!box || !editorView_)
        return;
    show(width_, box->frameSize().width, true);
    show(height_, box->frameSize().height, true);
    show(paddingField_, box->padding(), true);
    paddingStepper_->setEnabled(true);
    paddingStepper_->setDoubleValue(box->padding());
    adjustFrameSection(box);
}

// ---- control actions ----

void VXTextBoxEditPopover::widthAction()
{
    if (auto typed = typedNumber(width_)) {
        // The size is set as a whole, so the height is passed back as the box has it.
        textbox()->setFrameSize({objectpopover::roundToTenth(*typed), textbox()->frameSize().height});
        didChangeTextBox();
    }
}

void VXTextBoxEditPopover::heightAction()
{
    if (auto typed = typedNumber(height_)) {
        textbox()->setFrameSize({textbox()->frameSize().width, objectpopover::roundToTenth(*typed)});
        didChangeTextBox();
    }
}

void VXTextBoxEditPopover::paddingAction(std::optional<double> stepped)
{
    // The optional is tested for presence, not for its number, so a stepped 0 counts as a value.
    // Text that gives no number leaves the box alone.
    std::optional<double> value = stepped;
    if (!value)
        if (auto typed = typedNumber(paddingField_))
            value = *typed;
    if (value) {
        textbox()->setPadding(*value);
        didChangeTextBox();
    }
}
