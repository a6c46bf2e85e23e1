/*
 * Edits a section style through a working copy kept beside the original. editStyle() makes the
 * copy, and loadWindow() later builds the window around it and lends it the attribute controls.
 * Those controls and the shared section palette both have this editor as their client: values are
 * read with getCurrentSectionAttributes() and written with setCurrentSectionAttribute(), which
 * ends in adjustToCurrentStyle() so that title, name, controls and palette agree again. The
 * destructor cuts both ties.
 */
#include "window/styles/VXSectionStyleEditor.h"

#include "window/styles/VXStyleEditorSupport.h"

#include "libraries/stylesets/VXStyleSetEditor.h"
#include "controls/panels/VXPanelParts.h"
#include "palettes/section/VXSectionAttributesUIController.h"
#include "palettes/section/VXSectionPalette.h"

#include "paragraph/attributes/VXEffectiveSectionAttributes.h"

#include "attributes/enums/VXSectionEnums.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/keys/VXTextAttributeKeys.h"

#include "pf/String.h"

namespace {

constexpr double SectionEditorWidth = 280;
constexpr double SectionEditorHeight = 480;
constexpr double SectionControlsY = 52;

} // namespace

VXSectionStyleEditor::VXSectionStyleEditor(VXSectionStyle* style, VXStyleSet* styleSet, VXStyleEditorOwner* owner)
    : VXWindowedStyleEditor(VXStyleKind::Section, styleSet, owner)
{
    // No window exists yet, so this makes the working copy and leaves the showing to loadWindow().
    editStyle(style);
}

VXSectionStyleEditor::~VXSectionStyleEditor()
{
    // The palette and the controls were both handed a plain pointer to this editor, so they have
    // to let go of it before it is destroyed.
    VXSectionPalette::sharedPalette().resignFrontSectionAttributesUIClient(this);
    if (attributeWidgets_) {
        attributeWidgets_->setTargetEditor(nullptr);
        // The controller still owns its surface. release() gives up the pointer that the view tree
        // hands back, as letting it delete the view here would have the controller delete it a
        // second time.
        if (window_)
            attributeWidgets_->surface()->removeFromSuperview().release();
    }
}

void VXSectionStyleEditor::registerWithStyleSetEditor()
{
    VXStyleSetEditor::registerEditorMaker(VXStyleKind::Section,
                                          [](VXStyle* style, VXStyleSet* set, VXStyleSetEditor* owner) -> pf::Ref<VXStyleEditor> {
                                              // A null style or one of another kind fails the
                                              // cast, and the caller gets no editor.
                                              auto* section = dynamic_cast<VXSectionStyle*>(style);
                                              if (!section)
                                                  return nullptr;
                                              return pf::make<VXSectionStyleEditor>(section, set, owner);
                                          });
}

void VXSectionStyleEditor::editStyle(VXStyle* style)
{
    // The style must be a non-null section style: the cast is unchecked and the copy is taken
    // straight from it.
    original_ = pf::Ref<VXSectionStyle>(static_cast<VXSectionStyle*>(style));
    working_ = pf::Ref<VXSectionStyle>(static_cast<VXSectionStyle*>(original_->copyStyle(false).get()));
    madeChanges_ = false;
    if (window_) {
        nameField_->setStringValue(working_->styleName());
        adjustToCurrentStyle();
    }
}

// ---- the window ----

void VXSectionStyleEditor::loadWindow()
{
    if (window_)
        return;
    pf::ui::View* content = makeWindow(SectionEditorWidth, SectionEditorHeight);
    addNameRow(content, SectionEditorWidth, SectionEditorHeight, 50);

    // The controller owns its controls: the window only lends them a place
    // (given back when the editor goes).
    attributeWidgets_ = std::make_unique<VXSectionAttributesUIController>();
    pf::ui::View* controls = attributeWidgets_->surface();
    controls->setFrame(pf::makeRect((SectionEditorWidth - controls->frame().size.width) / 2, SectionControlsY,
                                    controls->frame().size.width, controls->frame().size.height));
    // The content view takes a unique_ptr to a view that the controller also owns, which is why
    // the destructor has to take the surface out again before the window goes.
    content->addSubview(std::unique_ptr<pf::ui::View>(controls));
    attributeWidgets_->setTargetEditor(this);

    addBottomRow(content, {10, 40, 26, SectionEditorWidth - 190, SectionEditorWidth - 100});
    nameField_->setStringValue(working_->styleName());
    showJumpButtonsForOwner();
    VXCentreWindowOnMainScreen(*window_);
}

void VXSectionStyleEditor::registerWithPalettes()
{
    VXSectionPalette::sharedPalette().registerFrontSectionAttributesUIClient(this);
}

// ---- changes ----

pf::Ref<VXEffectiveSectionAttributes> VXSectionStyleEditor::getCurrentSectionAttributes()
{
    // The editor always shows the columns left to right.
    return VXEffectiveSectionAttributes::initWithTextAttributes(
        pf::Dictionary::withStringKeys({{kSectionStyleKey, pf::Ref<pf::Object>(working_)},
                                        {kColumnOrderKey, pf::Ref<pf::Object>(VXColumnOrder::leftToRight())}})
            .get());
}

void VXSectionStyleEditor::setCurrentSectionAttribute(const QString& key, const pf::Ref<pf::Object>& value)
{
    // A locked set is tested first, so the alert comes for whatever key was changed. In an
    // unlocked set a key outside the override keys leaves the copy and madeChanges_ as they were.
    if (styleBelongsToLockedSet()) {
        VXShowLockedStyleAlert();
    } else if (allSectionOverrideKeys().contains(key)) {
        working_->applyOverrideForKey(value.get(), key);
        madeChanges_ = true;
    }
    // This runs after a refusal too: the control already shows what was picked and has to go back
    // to the working copy's value.
    adjustToCurrentStyle();
}

VXColumnOrder* VXSectionStyleEditor::defaultColumnOrder() { return VXColumnOrder::leftToRight(); }

// ---- showing ----

void VXSectionStyleEditor::adjustToCurrentStyle()
{
    if (!window_)
        return;
    window_->setTitle(VXLocalizedString("Section Style: %1").arg(working_->styleName()));
    // The field is written only when its text differs, and one that has been emptied is left empty
    // instead of being refilled during an adjustment.
    if (nameField_->stringValue() != working_->styleName() && !nameField_->stringValue().isEmpty())
        nameField_->setStringValue(working_->styleName());
    attributeWidgets_->adjust();
    VXSectionPalette::sharedPalette().adjustForSectionAttributesUIClient(this);
    adjustBottomRow();
}
