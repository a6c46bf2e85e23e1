/*
 * Shows, applies, saves, creates and deletes the named styles of one array in a style set. The
 * attributes hold a style under styleKey, perhaps with overrides on top; adjust puts that pair
 * into the combo and buttons. Saving and creating write the overrides into a style and then go
 * through applyStyle, as a choice in the combo does. Additions and deletions run between
 * startModification and endModification on the set.
 */
#include "palettes/popovers/VXStyleArrayAttributesPopover.h"

#include "controls/buttons/VXBlockBasedButton.h"
#include "controls/combos/VXStyleNameCombo.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/styles/VXStyle.h"
#include "attributes/styles/VXStyleContext.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/styles/set/VXStyleSetStyleArray.h"

#include "pf/NotificationCenter.h"
#include "pf/ui/Alert.h"

#include <vector>

namespace {

// The inspector's controls stay its controller's: the pane lends them a
// place and gives them back before it goes.
class BorrowedControlsPane : public pf::ui::View {
public:
    BorrowedControlsPane(const pf::Rect& frame, pf::ui::View* borrowed) : View(frame), borrowed_(borrowed)
    {
        // The subview list now owns the controls, though they are only lent; without the release
        // in the destructor they would be deleted with the pane.
        addSubview(std::unique_ptr<pf::ui::View>(borrowed));
    }
    ~BorrowedControlsPane() override
    {
        // Compared, never followed: the controller may have taken its
        // controls back already.
        for (const auto& child : subviews())
            if (child.get() == borrowed_) {
                // Releasing gives up ownership without deleting. The loop must end here, as the
                // list it walks has just changed.
                child->removeFromSuperview().release();
                break;
            }
    }

private:
    pf::ui::View* borrowed_;
};

} // namespace

VXStyleArrayAttributesPopover::VXStyleArrayAttributesPopover() = default;

VXStyleArrayAttributesPopover::~VXStyleArrayAttributesPopover() = default;

void VXStyleArrayAttributesPopover::runLockedStyleSetAlert()
{
    pf::ui::Alert alert;
    alert.messageText = VXLocalizedString("The style set is locked.");
    alert.informativeText = VXLocalizedString("Unlock the style set in the style sets window to change its styles.");
    alert.runModal();
}

std::unique_ptr<pf::ui::View> VXStyleArrayAttributesPopover::lendControls(pf::ui::View* controls)
{
    const pf::Size size = controls->frame().size;
    // Moves the controls to the pane's origin at an unchanged size: a 300 by 200 view at (40, 12)
    // ends at (0, 0), still 300 by 200.
    controls->setFrame(pf::makeRect(0, 0, size.width, size.height));
    return std::make_unique<BorrowedControlsPane>(pf::makeRect(0, 0, size.width, size.height), controls);
}

void VXStyleArrayAttributesPopover::addAttribute(const QString& key, const pf::Ref<pf::Object>& value)
{
    if (value)
        addAttributes(pf::Dictionary::withStringKeys({{key, value}}).get());
}

VXStyleSet* VXStyleArrayAttributesPopover::styleSet() const
{
    return styleEnvironment() ? styleEnvironment()->styleSet() : nullptr;
}

VXStyleSetStyleArray* VXStyleArrayAttributesPopover::stylesArray() const
{
    return styleSet() ? stylesArray(*styleSet()) : nullptr;
}

void VXStyleArrayAttributesPopover::adjust()
{
    if (!surfaceLoaded() || !adjustAttributesController())
        return;
    if (noStyle())
        return;
    pf::Object* style = attributes()->objectForKey(styleKey());
    VXStyleSetStyleArray* array = stylesArray();
    std::vector<pf::Ref<VXStyle>> styles;
    // Without an array the list stays empty, which clears the combo's choices.
    for (size_t i = 0; array && i < array->count(); ++i)
        styles.emplace_back(array->styleAtIndex(i));
    styleNameCombo()->setStyleList(std::move(styles));
    const bool overrides = hasStyleOverrides(attributes());
    styleNameCombo()->setSelectedStyleHasOverrides(pf::Ref<pf::Object>(style), overrides);
    VXStyle* kindStyle = editedStyle();
    saveStyleButton()->setEnabled(overrides);
    // The last style can't be deleted: a count of 1 turns the button off, while 2 leaves it on if
    // the edited style belongs to the array.
    deleteStyleButton()->setEnabled(array && kindStyle && array->containsStyle(kindStyle) && array->count() > 1);
    newStyleButton()->setEnabled(true);
}

void VXStyleArrayAttributesPopover::applyStyle(pf::Object* style)
{
    if (!style)
        return;
    if (supportsNullAttributes()) {
        // A partial set keeps what the user has given.
        addAttributes(pf::Dictionary::withStringKeys({{styleKey(), pf::Ref<pf::Object>(style)}}).get());
        return;
    }
    // A full set drops its overrides before taking the style, on a copy, so the attributes change
    // in one step.
    pf::Ref<pf::MutableDictionary> copy = attributes()->mutableCopy();
    removeStyleOverrides(copy.get());
    copy->setObjectForKey(pf::Ref<pf::Object>(style), styleKey());
    setAttributesApply(copy.get(), true);
}

void VXStyleArrayAttributesPopover::styleNameComboAction() { applyStyle(styleNameCombo()->selectedStyle()); }

void VXStyleArrayAttributesPopover::saveStyleButtonAction()
{
    VXStyle* style = editedStyle();
    if (!style || !hasStyleOverrides(attributes()))
        return;
    VXStyleSet* set = styleSet();
    // The lock stops only styles that are in this set's array.
    if (set && set->isLocked() && stylesArray(*set)->containsStyle(style)) {
        showLockedStyleSetAlert();
        return;
    }
    // Holds the style through the notification and the apply, which may replace the attributes it
    // was read from.
    pf::Ref<VXStyle> kept(style);
    applyOverrides(*kept, attributes());
    pf::NotificationCenter::defaultCenter().postNotification(VXStylesHasBeenModifiedNotification, nullptr);
    applyStyle(kept.get());
}

void VXStyleArrayAttributesPopover::newStyleButtonAction()
{
    VXStyle* style = editedStyle();
    VXStyleSet* set = styleSet();
    if (!style || !set)
        return;
    endEditing();
    // The typed value may have changed the style.
    style = editedStyle();
    if (!style)
        return;
    if (set->isLocked()) {
        showLockedStyleSetAlert();
        return;
    }
    pf::Ref<VXStyle> made = style->copyStyle(true);
    if (!made)
        return;
    // A style named "Body" gives "Body copy" where the format is not translated.
    made->setStyleName(VXLocalizedStringWithFormat("%@ copy", style->styleName()));
    prepareCopy(*made);
    applyOverrides(*made, attributes());
    set->startModification();
    stylesArray(*set)->addStyle(made.get());
    set->endModification();
    applyStyle(made.get());
    styleNameCombo()->editName();
}

void VXStyleArrayAttributesPopover::deleteStyleButtonAction()
{
    VXStyle* style = editedStyle();
    VXStyleSetStyleArray* array = stylesArray();
    if (!style || !array || array->count() < 2)
        return;
    // Searches by identity, so an equal but separate style is never deleted in its place.
    const size_t index = array->styles()->indexOfObjectIdenticalTo(style);
    if (index == pf::NotFound)
        return;
    styleSet()->startModification();
    array->deleteStyleAtIndex(index);
    styleSet()->endModification();
    adjust();
}
