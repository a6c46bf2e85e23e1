/*
 * Edits a dictionary of section attributes in a popover, joining an inspector for single values
 * with a combo and buttons for the section style. The controller is created with the pane and must
 * exist before awakeFromNib connects it to the popover. Choosing, saving or adding a style ends in
 * applyStyle, which writes the dictionary; deleting changes only the style set and then calls
 * adjust. The locked set alert is shared by all popovers of this class.
 */
#include "ui/palettes/section/VXSectionAttributesPopover.h"

#include "ui/controls/buttons/VXBlockBasedButton.h"
#include "ui/controls/combos/VXStyleNameCombo.h"
#include "ui/palettes/section/VXSectionAttributesUIController.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "model/attributes/enums/VXSectionEnums.h"
#include "model/attributes/interface/VXLocalization.h"
#include "model/attributes/keys/VXTextAttributeKeys.h"
#include "model/attributes/styles/VXStyleContext.h"
#include "model/attributes/styles/section/VXSectionStyle.h"
#include "model/attributes/styles/set/VXStyleSet.h"
#include "model/attributes/styles/set/VXStyleSetStyleArray.h"
#include "model/text/attributes/VXAttributeDictionaries.h"
#include "typesetting/paragraph/attributes/VXEffectiveSectionAttributes.h"

#include "pf/NotificationCenter.h"
#include "pf/Null.h"
#include "pf/ui/Alert.h"

#include <vector>

namespace {

// The inspector's controls stay its controller's: the pane lends them a
// place and gives them back before it goes.
class SectionPopoverPane : public pf::ui::View {
public:
    SectionPopoverPane(const pf::Rect& frame, pf::ui::View* borrowed) : View(frame), borrowed_(borrowed)
    {
        // Wrapping the borrowed view in a unique_ptr is what addSubview requires; the pane must
        // give it up again before its subviews are destroyed.
        addSubview(std::unique_ptr<pf::ui::View>(borrowed));
    }
    ~SectionPopoverPane() override
    {
        // Compared, never followed: the controller may have taken its
        // controls back already.
        for (const auto& child : subviews())
            if (child.get() == borrowed_) {
                // Takes the view out of the tree and lets go of it undeleted. The break is needed
                // because the removal invalidates both the loop and the child reference.
                child->removeFromSuperview().release();
                break;
            }
    }

private:
    pf::ui::View* borrowed_;
};

void showSectionLockedStyleSetAlert()
{
    pf::ui::Alert alert;
    alert.messageText = VXLocalizedString("The style set is locked.");
    alert.informativeText = VXLocalizedString("Unlock the style set in the style sets window to change its styles.");
    alert.runModal();
}

std::function<void()>& sectionLockedStyleSetAlert()
{
    // Made on first use, with the standard alert as its starting value.
    static std::function<void()> alert = showSectionLockedStyleSetAlert;
    return alert;
}

} // namespace

VXSectionAttributesPopover::VXSectionAttributesPopover() = default;

VXSectionAttributesPopover::~VXSectionAttributesPopover() = default;

void VXSectionAttributesPopover::setLockedStyleSetAlert(std::function<void()> alert)
{
    // Passing an empty function restores the standard alert, so the stored function can be called
    // without a test.
    sectionLockedStyleSetAlert() = alert ? std::move(alert) : std::function<void()>(showSectionLockedStyleSetAlert);
}

std::unique_ptr<pf::ui::View> VXSectionAttributesPopover::makeAttributesPane()
{
    // Each showing has an inspector of its own.
    controller_ = std::make_unique<VXSectionAttributesUIController>();
    // The surface belongs to the new controller, so controller_ has to outlive the use of these
    // controls. The pane takes their size and they are moved to its origin to fill it.
    pf::ui::View* controls = controller_->surface();
    const pf::Size size = controls->frame().size;
    controls->setFrame(pf::makeRect(0, 0, size.width, size.height));
    return std::make_unique<SectionPopoverPane>(pf::makeRect(0, 0, size.width, size.height), controls);
}

void VXSectionAttributesPopover::awakeFromNib()
{
    controller_->setTargetEditor(this);
}

VXStyleSet* VXSectionAttributesPopover::styleSet() const
{
    return styleEnvironment() ? styleEnvironment()->styleSet() : nullptr;
}

VXSectionStyle* VXSectionAttributesPopover::editedStyle() const
{
    // The cast gives null for an entry that is not a section style, and the button actions return
    // early on it.
    return pf::as<VXSectionStyle>(attributes()->objectForKey(kSectionStyleKey));
}

void VXSectionAttributesPopover::adjust()
{
    if (!surfaceLoaded() || !controller_)
        return;
    controller_->adjust();
    // The inspector is refreshed in either case; the style combo and buttons are left alone when
    // there is no style to show.
    if (noStyle())
        return;
    pf::Object* style = attributes()->objectForKey(kSectionStyleKey);
    VXStyleSetStyleArray* array = styleSet() ? styleSet()->sectionStylesArray() : nullptr;
    std::vector<pf::Ref<VXStyle>> styles;
    for (size_t i = 0; array && i < array->count(); ++i)
        styles.emplace_back(array->styleAtIndex(i));
    // The list is set before the selection, and is empty when there is no style set.
    styleNameCombo()->setStyleList(std::move(styles));
    const bool overrides = hasSectionStyleOverrides(attributes());
    styleNameCombo()->setSelectedStyleHasOverrides(pf::Ref<pf::Object>(style), overrides);
    auto* sectionStyle = pf::as<VXSectionStyle>(style);
    saveStyleButton()->setEnabled(overrides);
    // Matches the conditions in deleteStyleButtonAction: the style must be in the set and must not
    // be its last one.
    deleteStyleButton()->setEnabled(array && sectionStyle && array->containsStyle(sectionStyle) && array->count() > 1);
    newStyleButton()->setEnabled(true);
}

void VXSectionAttributesPopover::applyStyle(pf::Object* style)
{
    if (!style)
        return;
    // With a partial set only the style entry is added. Otherwise a copy of the dictionary loses
    // its section overrides, gets the style and replaces the old one, so a column setting changed
    // over style A does not carry over to style B.
    if (supportsNullAttributes()) {
        // A partial set keeps what the user has given.
        addAttributes(pf::Dictionary::withStringKeys({{kSectionStyleKey, pf::Ref<pf::Object>(style)}}).get());
        return;
    }
    pf::Ref<pf::MutableDictionary> copy = attributes()->mutableCopy();
    removeSectionOverrides(copy.get());
    copy->setObjectForKey(pf::Ref<pf::Object>(style), kSectionStyleKey);
    setAttributesApply(copy.get(), true);
}

void VXSectionAttributesPopover::styleNameComboAction() { applyStyle(styleNameCombo()->selectedStyle()); }

void VXSectionAttributesPopover::saveStyleButtonAction()
{
    VXSectionStyle* style = editedStyle();
    if (!style || !hasSectionStyleOverrides(attributes()))
        return;
    VXStyleSet* set = styleSet();
    // A locked set refuses changes to its own styles only; a style from elsewhere is still saved.
    if (set && set->isLocked() && set->sectionStylesArray()->containsStyle(style)) {
        sectionLockedStyleSetAlert()();
        return;
    }
    // Keeps the style alive across applyStyle, which may drop the dictionary's reference to it.
    pf::Ref<VXSectionStyle> kept(style);
    kept->applyOverridesFromDictionary(attributes());
    // Sent after the style has taken the overrides, so observers that read it find the new values.
    pf::NotificationCenter::defaultCenter().postNotification(VXStylesHasBeenModifiedNotification, nullptr);
    applyStyle(kept.get());
}

void VXSectionAttributesPopover::newStyleButtonAction()
{
    VXSectionStyle* style = editedStyle();
    VXStyleSet* set = styleSet();
    if (!style || !set)
        return;
    // Pending typing has to reach the attributes before they are copied into the new style below.
    endEditing();
    // The typed value may have changed the style.
    style = editedStyle();
    if (!style)
        return;
    if (set->isLocked()) {
        sectionLockedStyleSetAlert()();
        return;
    }
    pf::Ref<VXSectionStyle> made = pf::as<VXSectionStyle>(style->copyStyle(true));
    if (!made)
        return;
    // A section style's shortcut goes with its copy.
    made->setName(VXLocalizedStringWithFormat("%@ copy", style->styleName()));
    // The overrides go into the copy alone; the style it was made from keeps its values.
    made->applyOverridesFromDictionary(attributes());
    set->startModification();
    set->sectionStylesArray()->addStyle(made.get());
    set->endModification();
    // Applied once the set contains it, so the selected style can be found in the combo's list
    // before the name is opened for editing.
    applyStyle(made.get());
    styleNameCombo()->editName();
}

void VXSectionAttributesPopover::deleteStyleButtonAction()
{
    VXSectionStyle* style = editedStyle();
    VXStyleSetStyleArray* array = styleSet() ? styleSet()->sectionStylesArray() : nullptr;
    if (!style || !array || array->count() < 2)
        return;
    // Compares objects, not contents, so of two equal styles the one in use is removed.
    const size_t index = array->styles()->indexOfObjectIdenticalTo(style);
    if (index == pf::NotFound)
        return;
    styleSet()->startModification();
    array->deleteStyleAtIndex(index);
    styleSet()->endModification();
    // Rebuilds the list without the deleted style and sets the buttons again, as no attribute
    // change is made here that could do it.
    adjust();
}

pf::Ref<VXEffectiveSectionAttributes> VXSectionAttributesPopover::getCurrentSectionAttributes()
{
    // Worked out from the dictionary on every call, so ask again after a change instead of keeping
    // an earlier result.
    return VXEffectiveSectionAttributes::effectiveSectionAttributesWithDictionary(attributes());
}

void VXSectionAttributesPopover::setCurrentSectionAttribute(const QString& key, const pf::Ref<pf::Object>& value)
{
    // Null is skipped and leaves the present value standing; it does not clear the key.
    if (value)
        addAttributes(pf::Dictionary::withStringKeys({{key, value}}).get());
}

// Fixed at left to right, whatever the edited attributes say.
VXColumnOrder* VXSectionAttributesPopover::defaultColumnOrder() { return VXColumnOrder::leftToRight(); }
