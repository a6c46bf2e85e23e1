/*
 * Runs one modal editing session on a private copy of a style; the copy goes into the style only
 * when Save or Create ends the session. The session has the subclass load the window, blocks
 * managers and palettes, then waits in the modal loop until saveButton or cancelButton stops it.
 * Both share madeChanges_, which says whether there is anything to apply, and finishedOK_, which
 * becomes the session's answer. loadWindow must have made the name field and all the bottom
 * buttons before it returns, and makeWindow must run before addBottomRow, which hangs its handlers
 * on the window.
 */
#include "window/styles/VXWindowedStyleEditor.h"

#include "window/styles/VXStyleEditorSupport.h"

#include "controls/buttons/VXBlockBasedButton.h"
#include "controls/panels/VXPanelParts.h"
#include "controls/views/VXLabelView.h"
#include "controls/views/VXSimpleColorView.h"

#include "attributes/interface/VXLocalization.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/styles/set/VXStyleSetStyleArray.h"

#include "pf/String.h"
#include "pf/ui/Application.h"

VXWindowedStyleEditor::VXWindowedStyleEditor(VXStyleKind kind, VXStyleSet* styleSet, VXStyleEditorOwner* owner)
    : styleSet_(styleSet), owner_(owner), kind_(kind)
{
}

void VXWindowedStyleEditor::saveChanges()
{
    if (madeChanges_)
        originalStyle()->applyStyle(workingStyle());
    // A second call applies nothing until something changes again.
    madeChanges_ = false;
}

// ---- the window ----

pf::ui::View* VXWindowedStyleEditor::makeWindow(double width, double height)
{
    window_ = std::make_unique<pf::ui::Window>(pf::makeRect(0, 0, width, height), pf::ui::Window::Titled, QString());
    auto background = std::make_unique<VXSimpleColorView>(pf::makeRect(0, 0, width, height));
    background->setBackgroundColorType(11);
    return window_->setContentView(std::move(background));
}

void VXWindowedStyleEditor::addNameRow(pf::ui::View* content, double width, double height, double labelWidth)
{
    // Heights are measured up from the bottom edge. In a window 300 high the field spans 260 to
    // 284, and the label, 18 high and 3 further up, spans 263 to 281, so both are centred on 272.
    // The field ends 20 short of the right edge whatever labelWidth is.
    const double nameY = height - 40;
    content->addSubview(
        std::make_unique<VXLabelView>(pf::makeRect(20, nameY + 3, labelWidth, 18), VXLocalizedString("Name:"), 12, false));
    nameField_ = static_cast<pf::ui::TextField*>(content->addSubview(
        std::make_unique<pf::ui::TextField>(pf::makeRect(20 + labelWidth, nameY, width - 40 - labelWidth, 24))));
    // The copy takes the name at each keystroke, not only when editing ends.
    nameField_->textDidChange = [this] { styleName(); };
    // Return ends editing of the name and goes no further.
    nameField_->action = [this] { window_->contentView()->makeFirstResponder(); };
}

VXBlockBasedButton* VXWindowedStyleEditor::addButton(pf::ui::View* content, double x, double y, double width,
                                                     const QString& title, bool isDefault, std::function<void()> action)
{
    return static_cast<VXBlockBasedButton*>(
        content->addSubview(VXMakePanelButton(pf::makeRect(x, y, width, 24), title, isDefault, std::move(action))));
}

void VXWindowedStyleEditor::addBottomRow(pf::ui::View* content, const BottomRow& row)
{
    previousButton_ = addButton(content, row.previousX, 14, row.stepWidth, QStringLiteral("<"), false, [this] { previousStyle(); });
    nextButton_ = addButton(content, row.nextX, 14, row.stepWidth, QStringLiteral(">"), false, [this] { nextStyle(); });
    addButton(content, row.cancelX, 14, 85, VXLocalizedString("Cancel"), false, [this] { cancelButton(); });
    saveButton_ = addButton(content, row.saveX, 14, 85, VXLocalizedString("Save"), true, [this] { saveButton(); });
    // Create lies exactly over Save and does the same; runEditingSession hides one of the two.
    createButton_ = addButton(content, row.saveX, 14, 85, VXLocalizedString("Create"), true, [this] { saveButton(); });
    window_->keyEquivalent = [this](const pf::ui::KeyEvent& key) {
        if (key.key == pf::ui::Key::Escape) {
            cancelButton();
            return true;
        }
        return false;
    };
    // Answers false because cancelButton has already put the window away and stopped the modal
    // loop.
    window_->shouldClose = [this] {
        cancelButton();
        return false;
    };
}

void VXWindowedStyleEditor::showJumpButtonsForOwner()
{
    const bool jumps = owner_ && owner_->styleEditorShouldSupportsJumpToAdjacentStyle(this);
    previousButton_->setHidden(!jumps);
    nextButton_->setHidden(!jumps);
}

// ---- the session ----

bool VXWindowedStyleEditor::runEditingSession(bool create)
{
    // The owner may let go of the editor when told it closed.
    pf::Ref<VXWindowedStyleEditor> keep(this);
    // Must come first: the lines below use the window, the name field and the buttons.
    loadWindow();
    window_->makeKeyAndShow();
    VXBlockAllManagersAndPalettes();
    registerWithPalettes();
    saveButton_->setHidden(create);
    createButton_->setHidden(!create);
    if (create) {
        nameField_->makeFirstResponder();
        nameField_->selectText();
    }
    // A new style may be created as it is.
    madeChanges_ = create;
    // Comes after madeChanges_ is set, since saveEnabled reads that flag when the buttons are
    // adjusted.
    adjustToCurrentStyle();
    // Only saveButton sets this, so a session ended by Cancel, Escape or the close box answers
    // false.
    finishedOK_ = false;
    if (hasDidShow())
        pf::ui::Application::shared()->performLater([this] {
            // Asked a second time because the step may have been taken away between posting and
            // running.
            if (hasDidShow())
                runDidShow();
        });
    pf::ui::Application::shared()->runModalForWindow(*window_);
    resignFromPalettes();
    const bool finished = finishedOK_;
    VXUnblockAllManagersAndPalettes();
    return finished;
}

void VXWindowedStyleEditor::saveButton()
{
    if (!saveEnabled())
        return;
    // A name or a value being typed counts.
    window_->contentView()->makeFirstResponder();
    // Brings the field's text into the copy before saveChanges applies it.
    styleName();
    finishedOK_ = true;
    storeSampleSettings();
    saveChanges();
    window_->orderOut();
    // Told last, so the owner finds the changes already in the style.
    if (owner_)
        owner_->styleEditorDidModifyStyle(this, true);
    pf::ui::Application::shared()->stopModal();
}

void VXWindowedStyleEditor::cancelButton()
{
    // There is nothing to roll back: the changes were made to the copy.
    window_->orderOut();
    if (owner_)
        owner_->styleEditorDidModifyStyle(this, false);
    pf::ui::Application::shared()->stopModal();
}

void VXWindowedStyleEditor::previousStyle()
{
    if (owner_)
        owner_->styleEditorJumpToAdjacentStyle(this, false);
}

void VXWindowedStyleEditor::nextStyle()
{
    if (owner_)
        owner_->styleEditorJumpToAdjacentStyle(this, true);
}

// ---- changes ----

bool VXWindowedStyleEditor::styleBelongsToLockedSet() const
{
    // Looks for the original, as the copy is not what the set holds.
    return styleSet_ && styleSet_->isLocked() && styleSet_->styleArrayForKind(kind_) &&
           styleSet_->styleArrayForKind(kind_)->containsStyle(originalStyle());
}

void VXWindowedStyleEditor::styleName()
{
    if (!nameField_)
        return;
    const QString name = nameField_->stringValue();
    // Typing the name the copy already has is no change and does not enable Save.
    if (!name.isEmpty() && name != workingStyle()->styleName()) {
        if (styleBelongsToLockedSet()) {
            VXShowLockedStyleAlert();
        } else {
            workingStyle()->setStyleName(name);
            madeChanges_ = true;
        }
    }
    // An empty field is not a name: it shows the last one again once done.
    if (!name.isEmpty())
        adjustToCurrentStyle();
}

// ---- showing ----

bool VXWindowedStyleEditor::saveEnabled() const { return madeChanges_ && !styleBelongsToLockedSet(); }
bool VXWindowedStyleEditor::createShown() const { return createButton_ && !createButton_->isHidden(); }
bool VXWindowedStyleEditor::jumpButtonsShown() const { return previousButton_ && !previousButton_->isHidden(); }

void VXWindowedStyleEditor::adjustBottomRow()
{
    saveButton_->setEnabled(saveEnabled());
    createButton_->setEnabled(saveEnabled());
    // Without an owner showJumpButtonsForOwner hides the step buttons, so their state does not
    // matter.
    if (owner_) {
        previousButton_->setEnabled(owner_->styleEditorCanJumpToAdjacentStyle(this, false));
        nextButton_->setEnabled(owner_->styleEditorCanJumpToAdjacentStyle(this, true));
    }
}
