/*
 * Edits an index style through a working copy, with the shared index attributes panel as its main
 * view. The panel holds no values: it reads each one through the owner methods here, which look in
 * the working copy, and hands changes back through the setter, which lays them over that copy and
 * refreshes the window. The preview direction is kept apart from the style, in the user defaults.
 * Setting a style works before the window exists; loading the window then fills the name from the
 * copy.
 */
#include "window/styles/VXIndexStyleEditor.h"

#include "window/styles/VXStyleEditorSupport.h"

#include "libraries/stylesets/VXStyleSetEditor.h"
#include "controls/buttons/VXDirectionButton.h"
#include "controls/panels/VXPanelParts.h"

#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/interface/VXLocalization.h"

#include "pf/Dictionary.h"
#include "pf/UserDefaults.h"
#include "pf/ui/Appearance.h"

namespace {

// The margins around the panel make the window 600 + 40 = 640 wide and 330 + 110 = 440 high.
constexpr double kIseWidth = VXIndexDisplayAttributesPanel::kWidth + 40;
constexpr double kIseHeight = VXIndexDisplayAttributesPanel::kHeight + 110;

} // namespace

VXIndexStyleEditor::VXIndexStyleEditor(VXIndexStyle* style, VXStyleSet* styleSet, VXStyleEditorOwner* owner)
    : VXWindowedStyleEditor(VXStyleKind::Index, styleSet, owner),
      isRTL_(pf::UserDefaults::standard()->boolForKey(VXIndexStyleEditorParagraphDirectionKey)),
      panel_(this)
{
    editStyle(style);
}

VXIndexStyleEditor::~VXIndexStyleEditor() = default;

void VXIndexStyleEditor::registerWithStyleSetEditor()
{
    // The maker returns null for a style that is not an index style, which the unchecked cast in
    // editStyle relies on.
    VXStyleSetEditor::registerEditorMaker(VXStyleKind::Index,
                                          [](VXStyle* style, VXStyleSet* set, VXStyleSetEditor* owner) -> pf::Ref<VXStyleEditor> {
                                              auto* index = dynamic_cast<VXIndexStyle*>(style);
                                              if (!index)
                                                  return nullptr;
                                              return pf::make<VXIndexStyleEditor>(index, set, owner);
                                          });
}

void VXIndexStyleEditor::editStyle(VXStyle* style)
{
    original_ = pf::Ref<VXIndexStyle>(static_cast<VXIndexStyle*>(style));
    // Edits go to this copy, so original_ keeps the values the style came with.
    working_ = pf::dynamicCast<VXIndexStyle>(original_->copyStyle(false));
    madeChanges_ = false;
    if (window_) {
        nameField_->setStringValue(working_->styleName());
        adjustToCurrentStyle();
    }
}

void VXIndexStyleEditor::loadWindow()
{
    if (window_)
        return;
    pf::ui::View* content = makeWindow(kIseWidth, kIseHeight);
    addNameRow(content, kIseWidth, kIseHeight, 50);
    nameField_->setAccessibleName(VXLocalizedString("Name:"));

    const bool rtl = pf::ui::Appearance::interfaceIsRTL();
    // Mirrors a frame for right-to-left interfaces: the direction button, at x 580 and 40 wide,
    // moves to 640 - 580 - 40 = 20.
    const auto place = [rtl](double x, double y, double w, double h) { return pf::makeRect(rtl ? kIseWidth - x - w : x, y, w, h); };
    auto direction = std::make_unique<VXDirectionButton>(place(kIseWidth - 60, kIseHeight - 44, 40, 24));
    direction->setAccessibleName(VXLocalizedString("Preview Direction"));
    direction->setAction([this](VXBlockBasedButton& sender) {
        auto* button = static_cast<VXDirectionButton*>(&sender);
        // A button without a direction counts as left to right.
        setPreviewRightToLeft(button->direction() && button->direction()->isRTL());
    });
    directionButton_ = static_cast<VXDirectionButton*>(content->addSubview(std::move(direction)));

    std::unique_ptr<pf::ui::View> panel = panel_.makeView();
    panel->setFrame(place(20, 54, VXIndexDisplayAttributesPanel::kWidth, VXIndexDisplayAttributesPanel::kHeight));
    content->addSubview(std::move(panel));

    addBottomRow(content, {20, 55, 30, kIseWidth - 200, kIseWidth - 105});
    nameField_->setStringValue(working_->styleName());
    showJumpButtonsForOwner();
    VXCentreWindowOnMainScreen(*window_);
}

void VXIndexStyleEditor::setPreviewRightToLeft(bool rtl)
{
    // Only remembered: the style does not change.
    isRTL_ = rtl;
    adjustToCurrentStyle();
}

void VXIndexStyleEditor::storeSampleSettings()
{
    pf::UserDefaults::standard()->setBoolForKey(isRTL_, VXIndexStyleEditorParagraphDirectionKey);
}

pf::Ref<pf::Object> VXIndexStyleEditor::indexDisplayAttributeForKey(const QString& key)
{
    // Without attributes the answer is null, which the panel has to accept as no value.
    return working_->attributes() ? pf::Ref<pf::Object>(working_->attributes()->objectForKey(key)) : nullptr;
}

void VXIndexStyleEditor::setIndexDisplayAttributeForKey(const pf::Ref<pf::Object>& value, const QString& key)
{
    // A style of a locked set is never changed here; the alert is shown instead. A null value or
    // one equal to the value in force is dropped, so it does not mark the style as changed.
    if (styleBelongsToLockedSet()) {
        VXShowLockedStyleAlert();
    } else if (value && !pf::isEqual(value.get(), indexDisplayAttributeForKey(key).get())) {
        working_->applyOverrides(pf::Dictionary::withStringKeys({{key, value}}).get());
        madeChanges_ = true;
    }
    // Reached after a refusal too, so that the panel is asked to show the stored value again.
    adjustToCurrentStyle();
}

pf::Ref<pf::Dictionary> VXIndexStyleEditor::allIndexDisplayAttributes()
{
    // The working copy itself is passed as the style, so the preview reflects unsaved edits.
    return pf::Dictionary::withStringKeys({{QStringLiteral("index-style"), pf::Ref<pf::Object>(working_)}});
}

VXParagraphDirection* VXIndexStyleEditor::baseDirectionForIndexDisplayAttributes()
{
    return VXParagraphDirection::paragraphDirectionWithIsRTL(isRTL_);
}

void VXIndexStyleEditor::adjustToCurrentStyle()
{
    if (!window_)
        return;
    window_->setTitle(VXLocalizedString("Index Style: %1").arg(working_->styleName()));
    // An empty field is left alone, so a refresh while the name is being retyped does not bring
    // the old one back.
    if (nameField_->stringValue() != working_->styleName() && !nameField_->stringValue().isEmpty())
        nameField_->setStringValue(working_->styleName());
    if (directionButton_)
        directionButton_->setDirection(VXParagraphDirection::paragraphDirectionWithIsRTL(isRTL_));
    panel_.adjust();
    adjustBottomRow();
}
