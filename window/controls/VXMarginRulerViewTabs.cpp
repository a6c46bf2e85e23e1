// The margin ruler's tab commands: retyping a tab, the context menu, and
// filling the ruler with evenly spaced tabs from the populate dialog.

#include "window/controls/VXMarginRulerView.h"

#include "window/controls/VXPopulateRulerDialog.h"
#include "window/controls/VXPopupMenuHelper.h"

#include "text-editing/accessors/VXTextFrameAccessorProvider.h"
#include "text-editing/attributes/VXEditUIProvider.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "paragraph/attributes/VXEffectiveParagraphAttributes.h"

#include "pf/ui/Menu.h"
#include "pf/ui/Timer.h"

namespace {

// The tab is built with identification 0; callers that need to refer to it later use the id addTab
// returns.
pf::Ref<VXTab> makeTab(int32_t typeValue, double position, char16_t alignment, int32_t leader)
{
    return VXTab::initWithTabTypePositionAlignmentCharacterLeaderTypeIdentification(
        VXTabType::tabTypeWithValue(typeValue), position, alignment, VXTabLeaderType::tabLeaderTypeWithValue(leader), 0);
}

// The populate dialog's alignment character arrives here through VXTab's default, which its
// saveDefaults sets before populateTabs makes the tabs.
char16_t alignmentForType(int32_t typeValue)
{
    return typeValue == 6 ? VXTab::defaultAlignmentCharacter() : u'.';
}

} // namespace

// Types 0 and 1 are the two halves of a combo, so a combo is retyped as a pair. Returns the id of
// the new tab, or 0 when nothing changed: an unknown id, the same type, or a move from one half to
// the other.
uint64_t VXMarginRulerView::setTabType(int32_t typeValue, uint64_t tabID)
{
    const VXTab* old = tabs_->tabWithIdentification(tabID);
    if (!old || !old->type())
        return 0;
    const int32_t oldType = old->type()->value();
    if (oldType == typeValue || (oldType <= 1 && typeValue <= 1))
        return 0;
    // Position, leader and alignment character are read after the tab has left the group, so they
    // come from this copy and not from old.
    const pf::Ref<VXTab> kept = VXTab::initWithTab(*old);
    // The partner is looked up while the tab itself is still in the group; leaving it behind would
    // strand half a combo.
    if (oldType <= 1) {
        if (VXTab* partner = tabs_->getMatchingTabWithID(tabID))
            tabs_->removeTabWithID(partner->identification());
    }
    tabs_->removeTabWithID(tabID);
    const int32_t leader = kept->leaderType() ? kept->leaderType()->value() : 0;
    uint64_t result = 0;
    if (typeValue > 1) {
        result = tabs_->addTab(*makeTab(typeValue, kept->position(), kept->alignmentCharacter(), leader));
    } else {
        // A single tab at 100 becomes a type 0 half at 98 and a type 1 half at 102, and the id
        // returned is that of the type 0 half.
        result = tabs_->addTab(*makeTab(0, kept->position() - 2, kept->alignmentCharacter(), leader));
        tabs_->addTab(*makeTab(1, kept->position() + 2, kept->alignmentCharacter(), leader));
    }
    writeTabs();
    return result;
}

const std::vector<int32_t>& VXMarginRulerView::tabTypeMenuOrder()
{
    // Menu rows map to types through this order in both directions, so the row index popped up and
    // the one chosen must use the same list. Type 1 has no row.
    static const std::vector<int32_t> order = {0, 3, 2, 5, 4, 6};
    return order;
}

void VXMarginRulerView::showTabTypeMenu()
{
    holdTimer_.reset();
    if (!press_.pending || press_.part != VXRulerPart::Tab)
        return;
    // The press is copied and then marked as no longer pending before the menu opens; the rest of
    // the method works from the copy.
    const Press held = press_;
    press_.pending = false;
    const VXTab* tab = tabs_->tabWithIdentification(held.tabID);
    if (!tab || !tab->type())
        return;
    // A combo indent half is shown as its pair.
    const int32_t current = tab->type()->value() == 1 ? 0 : tab->type()->value();
    pf::ui::Menu menu;
    int64_t selected = 0;
    for (size_t i = 0; i < tabTypeMenuOrder().size(); ++i) {
        menu.addItemWithTitle(VXTabType::tabTypeWithValue(tabTypeMenuOrder()[i])->stringDescription());
        if (tabTypeMenuOrder()[i] == current)
            selected = int64_t(i);
    }
    pf::ui::MouseEvent at;
    at.location = held.location;
    const int64_t chosen = VXPopupMenuHelper::popupMenuInViewWithEventSelectedItemIndex(menu, *this, at, selected);
    if (chosen < 0) {
        // Dismissing the menu takes back a tab that this same press created, but leaves one that
        // was there before.
        if (held.madeTab)
            removeTab(held.tabID);
        return;
    }
    const int32_t type = tabTypeMenuOrder()[size_t(chosen)];
    if (type == current)
        return;
    // Retyping replaces the tab under a new id, so the selection has to move to that id.
    const uint64_t retyped = setTabType(type, held.tabID);
    if (held.madeTab && delegate_)
        delegate_->setDefaultTabForMarginRuler(type, *this);
    if (VXParagraphAttributesUIClient* e = editor())
        e->setSelectedTab(retyped);
}

// Tabs start at the first position and repeat up to one and a half frame widths. With first
// position and distance 72, width 400 and no margins, the limit is 600 and eight tabs result, from
// 72 to 576.
void VXMarginRulerView::populateTabs(VXMutableTabGroup& tabs, const VXPopulateRulerAnswers& answers, double start,
                                     double indent, double frameWidth)
{
    const int32_t type = answers.tabType;
    const bool combo = type <= 1;
    if (answers.shouldRemoveTabs) {
        tabs.removeAllTabsOfType(type);
        if (combo)
            tabs.removeAllTabsOfType(1);
    }
    const double d = answers.distanceBetweenTabs;
    const double m = std::max(start, indent);
    // A distance of 0 (or one that goes backwards) adds at most one tab.
    for (double x = answers.firstTabPosition; 1.5 * frameWidth > x; x += d) {
        // A tab must lie beyond both the start margin and the indent, and so must a combo's second
        // half. With m at 36 and an offset of -6, x = 40 is skipped, because its partner would
        // land on 34.
        if (x > m && (!combo || x + answers.indentTabIndent > m)) {
            tabs.addTab(*makeTab(type, x, alignmentForType(type), answers.tabLeaderType));
            if (combo)
                tabs.addTab(*makeTab(1, x + answers.indentTabIndent, u'.', answers.tabLeaderType));
        }
        // Written as a negation so that a distance that is not a number ends the loop too.
        if (!(d > 0))
            break;
    }
    tabs.enforceComboTabsExclusiveness();
}

void VXMarginRulerView::populateRulerWithTabOfType(int32_t typeValue)
{
    VXPopulateRulerDialog programDialog;
    VXPopulateRulerDialogRunner* runner = populateRunner_ ? populateRunner_ : &programDialog;
    VXPopulateRulerAnswers answers;
    if (!runner->runDialogWithTabType(typeValue, isRTL_, &answers))
        return;
    VXParagraphAttributesUIClient* paragraphEditor = editor();
    if (!paragraphEditor)
        return;
    // The selection is cleared first because populating may remove the selected tab.
    paragraphEditor->setSelectedTab(0);
    pf::Ref<pf::Dictionary> attributes = paragraphEditor->paragraphAttributes();
    if (!attributes)
        return;
    pf::Ref<VXEffectiveParagraphAttributes> effective =
        VXEffectiveParagraphAttributes::initWithTextAttributesAutotitleConfiguration(
            attributes.get(), paragraphEditor->autotitleConfiguration());
    pf::Ref<VXTextFrameAccessor> accessor = paragraphEditor->getParagraphTextFrameAccessor();
    // Without a text frame accessor the ruler's own frame width sets how far the tabs run.
    const double width = accessor ? accessor->textFrameSize().width : frameWidth();
    populateTabs(*tabs_, answers, effective ? effective->startMargin() : 0, effective ? effective->indent() : 0, width);
    writeTabs();
}

void VXMarginRulerView::rightMouseDown(const pf::ui::MouseEvent& event)
{
    if (!enabled_)
        return;
    if (!focused_ && delegate_)
        delegate_->marginRulerWantsFocus(*this);
    // focused_ is tested again because the delegate may not have granted the focus just asked for.
    if (!focused_ || !isActive_)
        return;
    pf::ui::Menu menu;
    menu.addItemWithTitle(VXLocalizedString("Remove All Tab Stops"), [this](pf::ui::MenuItem&) { removeAllTabs(); });
    menu.addItemWithTitle(VXLocalizedString("Add Tab Stops..."),
                          [this](pf::ui::MenuItem&) { populateRulerWithTabOfType(2); });
    menu.popUp(*this, event.location);
}
