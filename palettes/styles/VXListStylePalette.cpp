/*
 * Links the style list of the base class to a client that edits list styles, and adds three level
 * buttons and a start number field. Style commands go through frontClient(), level commands
 * through levelClient(), which is the same object seen through another interface and may be null.
 * adjustStyleLevelButtons() reads direction and start number from the client; the direction it
 * stores in isRTL_ then decides what the left and right buttons do.
 */
#include "palettes/styles/VXListStylePalette.h"

#include "controls/buttons/VXSquareButton.h"
#include "palettes/framework/VXTPaletteHeap.h"

#include "attributes/interface/VXLocalization.h"
#include "attributes/styles/list/VXListStyle.h"

#include "pf/String.h"
#include "pf/ui/TextField.h"
#include "pf/ui/View.h"

#include <functional>

VXListStylePalette& VXListStylePalette::sharedPalette()
{
    // Kept to the end of the process: the managers that talk to it live as long.
    static VXListStylePalette* palette = new VXListStylePalette;
    return *palette;
}

VXListStylePalette::VXListStylePalette() : VXStylePalette({VXStyleKind::List, ButtonRule::List, false, false, true}) {}

// Null when there is no front client or it has no level side, so the actions below need no other
// check.
VXListAttributesUIClient* VXListStylePalette::levelClient() const
{
    return dynamic_cast<VXListAttributesUIClient*>(frontClient());
}

// Only the selected and overridden styles are filled in; variations and language keep their
// defaults.
VXStylePalette::Selection VXListStylePalette::clientSelection()
{
    Selection selection;
    selection.selected = frontClient()->getSelectedListStyles(&selection.overridden);
    return selection;
}

// An object that is not a list style, such as the null of a no-style row, is dropped without
// reaching the client.
void VXListStylePalette::clientApplyStyle(pf::Object* style, bool)
{
    if (auto* list = dynamic_cast<VXListStyle*>(style))
        frontClient()->setCurrentListStyle(list);
}

pf::Ref<VXStyle> VXListStylePalette::clientCreateNewStyle(VXStyle* style)
{
    return frontClient()->createNewListStyleNewStyleName(dynamic_cast<VXListStyle*>(style), QString());
}

bool VXListStylePalette::runStyleEditor(VXStyle* style, const pf::Object* variation, bool createMode)
{
    return kindManager_ && kindManager_->runPaletteStyleEditor(style, clientStyleEnvironment(), variation, createMode);
}

// ---- the level controls ----

void VXListStylePalette::buildExtraControls(pf::ui::View& surface, double top, double)
{
    const double y = VXTPaletteHeap::SurfaceHeight - top - extraControlsHeight();
    // The index sets the place: steps of 26 for buttons 22 wide put them at 10, 36 and 62, with
    // gaps of 4.
    auto levelButton = [&](int index, const char* image, void (VXListStylePalette::*action)()) {
        auto* button = static_cast<VXSquareButton*>(
            surface.addSubview(std::make_unique<VXSquareButton>(pf::makeRect(10 + index * 26, y, 22, 22))));
        button->setImageBaseName(QString::fromLatin1(image));
        button->setDirectionEnabled(true);
        button->setAction([this, action](VXBlockBasedButton&) { (this->*action)(); });
        return button;
    };
    levelLeft_ = levelButton(0, "button_24_list_level_left", &VXListStylePalette::levelLeftAction);
    levelRight_ = levelButton(1, "button_24_list_level_right", &VXListStylePalette::levelRightAction);
    levelReset_ = levelButton(2, "button_24_list_level_reset", &VXListStylePalette::levelResetAction);
    startAt_ = static_cast<pf::ui::TextField*>(surface.addSubview(std::make_unique<pf::ui::TextField>(
        pf::makeRect(VXTPaletteHeap::SurfaceWidth - 10 - 60, y, 60, 22), QStringLiteral("1"))));
    startAt_->action = [this] { startAtAction(); };
    // Forced, because isRTL_ starts as false and an unforced call with false would return before
    // the tooltips are set.
    adjustToDirection(false, true);
}

void VXListStylePalette::adjustToDirection(bool rtl, bool force)
{
    if (!force && rtl == isRTL_)
        return;
    isRTL_ = rtl;
    // Before the surface is built only the direction is stored. The three buttons are made
    // together, so testing one covers all.
    if (!levelRight_)
        return;
    for (VXSquareButton* button : {levelRight_, levelLeft_, levelReset_})
        button->setIsRTL(rtl);
    levelLeft_->setToolTip(VXLocalizedString(rtl ? "Increase" : "Decrease"));
    levelRight_->setToolTip(VXLocalizedString(rtl ? "Decrease" : "Increase"));
}

void VXListStylePalette::adjustStyleLevelButtons(bool client)
{
    VXListAttributesUIClient* levels = client ? levelClient() : nullptr;
    // Without a level client the direction falls back to left-to-right.
    adjustToDirection(levels && levels->getIsRTL(), false);
    for (VXSquareButton* button : {levelRight_, levelLeft_, levelReset_})
        button->setEnabled(levels != nullptr);
    // A start of -1 means there is no number to edit: the field shows 1 and is locked. A start of
    // 5 shows 5 and can be edited.
    const int64_t start = levels ? levels->getStartAtIndex() : -1;
    startAt_->setStringValue(QString::number(start != -1 ? start : 1));
    startAt_->setEditable(start != -1);
}

// The button names a side of the page, so the command swaps with the direction: at level 2 the
// right button asks for level 3, or for level 1 in right-to-left text.
void VXListStylePalette::levelRightAction()
{
    if (VXListAttributesUIClient* levels = levelClient())
        isRTL_ ? levels->decrementListLevel() : levels->incrementListLevel();
}

// Mirrors levelRightAction(); both must read the same isRTL_, or the two buttons would move the
// level the same way.
void VXListStylePalette::levelLeftAction()
{
    if (VXListAttributesUIClient* levels = levelClient())
        isRTL_ ? levels->incrementListLevel() : levels->decrementListLevel();
}

void VXListStylePalette::levelResetAction()
{
    if (VXListAttributesUIClient* levels = levelClient())
        levels->resetListLevelToLevelZero();
}

void VXListStylePalette::startAtAction()
{
    // Spaces around the number are cut off, so " 7 " sends 7; text that is no whole number
    // converts to 0.
    if (VXListAttributesUIClient* levels = levelClient())
        levels->setCurrentListStartAtIndex(startAt_->stringValue().trimmed().toLongLong());
}
