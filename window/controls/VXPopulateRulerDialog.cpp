/*
 * Asks for the tab type, spacing, offset, alignment character and leader used to fill a ruler with
 * tabs. runDialogWithTabType builds the panel on first use, fills it from the user defaults and
 * blocks in a modal loop until ok or cancel stops it. Only a confirmed run writes the defaults
 * back and fills the answers. While the panel is open the text fields hold the values: edits are
 * checked as they end and once more by ok, and a refused entry restores the earlier text and keeps
 * the panel open.
 */
#include "window/controls/VXPopulateRulerDialog.h"

#include "controls/buttons/VXCheckboxButton.h"
#include "controls/formatters/VXMeasureRefusal.h"
#include "controls/panels/VXPanelParts.h"
#include "controls/popups/VXAttributePopups.h"
#include "controls/views/VXLabelView.h"
#include "controls/views/VXSimpleColorView.h"

#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/measures/VXMeasureUnitFormatter.h"
#include "attributes/tabs/VXTab.h"
#include "attributes/values/VXFloat.h"

#include "pf/Number.h"
#include "pf/String.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/Application.h"
#include "pf/ui/PageSetupPanel.h"
#include "pf/ui/PopUpButton.h"
#include "pf/ui/TextField.h"

#include <cmath>

namespace {

constexpr double kPopulateDialogWidth = 400;
constexpr double kPopulateDialogHeight = 290;
// The type pop-up's order.
constexpr int32_t kTypeOrder[] = {0, 2, 3, 4, 5, 6};
// No length typed here reaches past the largest paper side.
constexpr double kLongestTabLength = pf::ui::kLargestPaperSideInches * 72;

// Lengths in the user's unit, the unit shown; only the combo offset may be
// negative (its indent stop before its margin stop).
pf::Ref<VXMeasureUnitFormatter> lengthFormatter(bool canBeNegative = true)
{
    return VXMeasureUnitFormatter::initWithMeasureUnitUsesSingleUnitShowsUnitPrecisionCanBeNegative(0, false, true, 3,
                                                                                                      canBeNegative);
}

} // namespace

VXPopulateRulerDialog::VXPopulateRulerDialog(pf::UserDefaults* defaults) : defaults_(defaults)
{
    // Registered here so that the keys have values before adjustToDefault reads them: 72 points
    // for position and distance, 6 for the combo offset.
    registerDefaults(defaults);
}

VXPopulateRulerDialog::~VXPopulateRulerDialog() = default;

void VXPopulateRulerDialog::registerDefaults(pf::UserDefaults* defaults)
{
    defaults->registerDefaults(pf::Dictionary::withStringKeys({
        {VXDefaultFirstTabPositionKey, pf::Number::withDouble(72)},
        {VXDefaultDistanceBetweenTabsKey, pf::Number::withDouble(72)},
        {VXDefaultComboTabIndentKey, pf::Number::withDouble(6)},
        {VXDefaultShouldClearTabsKey, pf::Number::withBool(true)},
        {VXDefaultTabLeaderTypeKey, pf::Number::withLongLong(0)},
    }).get());
}

// Keeps a combo's second half within one tab distance of its first, on either side. With distance
// 36 an offset of 50 becomes 36 and -50 becomes -36, while 6 stays. A distance of 0 brings the
// offset to 0, and types other than 0 have none.
double VXPopulateRulerDialog::limitIndentTabIndentValue(int32_t typeValue, double indent, double distance)
{
    if (typeValue != 0)
        return 0;
    if (distance < std::abs(indent))
        return indent < 0 ? -distance : distance;
    return indent;
}

// "," is accepted as it is; "ab" yields "a" and an empty entry yields lastValid, both with refused
// set. The result is thus usable even after a refusal.
QString VXPopulateRulerDialog::acceptedAlignmentCharacter(const QString& entry, const QString& lastValid,
                                                          bool* refused)
{
    if (refused)
        *refused = entry.size() != 1;
    return entry.isEmpty() ? lastValid : entry.left(1);
}

// ---- the panel ----

void VXPopulateRulerDialog::loadPanel()
{
    // The panel is built once and reused by later runs, so anything that varies between runs is
    // set in runDialogWithTabType and not here.
    if (panel_)
        return;
    const bool rtl = pf::ui::Appearance::interfaceIsRTL();
    // Mirrors a frame for right-to-left interfaces: a label at x 20 and 170 wide moves to 400 - 20
    // - 170 = 210. This follows the interface, not the rtl argument of the run.
    auto place = [rtl](double x, double y, double w, double h) {
        return pf::makeRect(rtl ? kPopulateDialogWidth - x - w : x, y, w, h);
    };
    panel_ = std::make_unique<pf::ui::Window>(pf::makeRect(0, 0, kPopulateDialogWidth, kPopulateDialogHeight), pf::ui::Window::Titled,
                                              VXLocalizedString("Add Tab Stops"));
    auto background = std::make_unique<VXSimpleColorView>(pf::makeRect(0, 0, kPopulateDialogWidth, kPopulateDialogHeight));
    background->setBackgroundColorType(11);
    pf::ui::View* content = panel_->setContentView(std::move(background));
    auto label = [&](double y, const char* text) {
        content->addSubview(std::make_unique<VXLabelView>(place(20, y + 3, 170, 18), VXLocalizedString(text), 12, false));
    };
    auto field = [&](double y) {
        auto* made = static_cast<pf::ui::TextField*>(
            content->addSubview(std::make_unique<pf::ui::TextField>(place(200, y, 180, 24))));
        // Each length field passes itself, so one handler can tell the offset field, with its
        // wider range, from the others.
        made->didEndEditing = [this, made] { lengthFieldEdited(made); };
        return made;
    };
    label(246, "Tab type:");
    tabTypePopup_ = static_cast<pf::ui::PopUpButton*>(
        content->addSubview(std::make_unique<pf::ui::PopUpButton>(place(200, 246, 180, 24))));
    tabTypePopup_->action = [this](pf::ui::PopUpButton&) { tabTypePopupChanged(); };
    label(214, "First tab position:");
    firstField_ = field(214);
    label(182, "Distance between tabs:");
    distanceField_ = field(182);
    label(150, "Indent stop offset:");
    indentField_ = field(150);
    label(118, "Alignment character:");
    alignmentField_ = static_cast<pf::ui::TextField*>(
        content->addSubview(std::make_unique<pf::ui::TextField>(place(200, 118, 60, 24))));
    alignmentField_->didEndEditing = [this] { alignmentCharacterEdited(); };
    label(86, "Leader:");
    leaderPopup_ = static_cast<VXTabLeadertTypePopup*>(
        content->addSubview(std::make_unique<VXTabLeadertTypePopup>(place(200, 86, 180, 24))));
    clearCheckbox_ = static_cast<VXCheckboxButton*>(content->addSubview(
        std::make_unique<VXCheckboxButton>(place(20, 54, 360, 22), VXLocalizedString("Remove existing tabs of this type"))));
    content->addSubview(VXMakePanelButton(place(200, 14, 80, 24), VXLocalizedString("Cancel"), false, [this] { cancel(); }));
    content->addSubview(VXMakePanelButton(place(290, 14, 90, 24), VXLocalizedString("OK"), true, [this] { ok(); }));
    panel_->keyEquivalent = [this](const pf::ui::KeyEvent& key) {
        if (key.key == pf::ui::Key::Escape) {
            cancel();
            return true;
        }
        if (key.key == pf::ui::Key::Return || key.key == pf::ui::Key::Enter) {
            ok();
            return true;
        }
        return false;
    };
    // Closing the window counts as cancel. Returning false leaves the hiding to
    // runDialogWithTabType, which orders the panel out once the modal loop has ended.
    panel_->shouldClose = [this] {
        cancel();
        return false;
    };
}

void VXPopulateRulerDialog::fillTabTypePopup()
{
    // The pop-up outlives a run, so without this the types would be listed again each time.
    tabTypePopup_->removeAllItems();
    for (int32_t type : kTypeOrder)
        tabTypePopup_->menu().addItemWithTitle(VXTabType::tabTypeWithValue(type)->stringDescription());
}

int32_t VXPopulateRulerDialog::selectedTabType() const
{
    const int index = tabTypePopup_ ? tabTypePopup_->indexOfSelectedItem() : -1;
    // The pop-up's index is an index into kTypeOrder, which is how the title order and the type
    // values stay in step. No selection falls back to type 2. Type 1 is never returned, as the
    // list lacks it.
    return index >= 0 && index < int(std::size(kTypeOrder)) ? kTypeOrder[index] : 2;
}

// Reads the length back from the field's text, so it has no more precision than the text shows.
// Text the formatter can't parse counts as 0; the value may come as a VXFloat or as a plain
// number.
double VXPopulateRulerDialog::lengthOf(const pf::ui::TextField* field) const
{
    pf::Ref<pf::Object> value;
    QString error;
    if (!lengthFormatter()->getObjectValueForStringErrorDescription(&value, field->stringValue(), &error))
        return 0;
    if (auto* number = dynamic_cast<const VXFloat*>(value.get()))
        return number->number();
    if (auto* number = dynamic_cast<const pf::Number*>(value.get()))
        return number->doubleValue();
    return 0;
}

void VXPopulateRulerDialog::setLength(pf::ui::TextField* field, double points)
{
    const QString text = lengthFormatter()->stringForObjectValue(VXFloat::floatWithNumber(points).get());
    field->setStringValue(text);
    // Remembering the text written lets lengthFieldEdited tell a user's edit from the dialog's
    // own, and gives refused something to restore. Length fields should therefore be set through
    // this method.
    shownLengths_[field] = text;
}

void VXPopulateRulerDialog::adjustToDefault(int32_t typeValue)
{
    // Set before adjustToTabType, which shows this character when the type is 6.
    lastValidDecimalCharacter_ = QString(QChar(VXTab::defaultAlignmentCharacter()));
    // A combo indent half is offered as its pair.
    const int32_t shown = typeValue == 1 ? 0 : typeValue;
    for (int i = 0; i < int(std::size(kTypeOrder)); ++i)
        if (kTypeOrder[i] == shown)
            tabTypePopup_->selectItemAtIndex(i);
    // Must follow the pop-up selection, since it reads the type from there.
    adjustToTabType();
    setLength(firstField_, defaults_->doubleForKey(VXDefaultFirstTabPositionKey));
    setLength(distanceField_, defaults_->doubleForKey(VXDefaultDistanceBetweenTabsKey));
    clearCheckbox_->setOn(defaults_->boolForKey(VXDefaultShouldClearTabsKey));
    leaderPopup_->setTabLeaderType(VXTabLeaderType::tabLeaderTypeWithValue(int32_t(defaults_->integerForKey(VXDefaultTabLeaderTypeKey))));
}

// Switching to a combo loads the offset from the defaults, so one typed before switching away is
// lost. The alignment character survives such a switch in lastValidDecimalCharacter_.
void VXPopulateRulerDialog::adjustToTabType()
{
    const int32_t type = selectedTabType();
    if (type <= 1) {
        setLength(indentField_, defaults_->doubleForKey(VXDefaultComboTabIndentKey));
        indentField_->setEditable(true);
    } else {
        setLength(indentField_, 0);
        indentField_->setEditable(false);
    }
    alignmentField_->setStringValue(type == 6 ? lastValidDecimalCharacter_ : QString());
    alignmentField_->setEditable(type == 6);
}

void VXPopulateRulerDialog::tabTypePopupChanged() { adjustToTabType(); }

// Returns false only when a changed entry is refused. Text equal to what setLength last wrote is
// not parsed again.
bool VXPopulateRulerDialog::lengthFieldEdited(pf::ui::TextField* field)
{
    if (field && shownLengths_[field] != field->stringValue()) {
        const bool offset = field == indentField_;
        // The offset may run from minus to plus the longest length; position and distance start at
        // 0.
        const std::optional<double> points = VXTakeTypedMeasure(*field, *lengthFormatter(offset),
                                                                offset ? -kLongestTabLength : 0, kLongestTabLength);
        if (!points) {
            refused(*field, shownLengths_[field]);
            return false;
        }
        setLength(field, *points);
    }
    // Done after an edit of any length field, because a new distance can make the old offset too
    // large: shortening 72 to 4 turns an offset of 6 into 4.
    setLength(indentField_, limitIndentTabIndentValue(selectedTabType(), lengthOf(indentField_), lengthOf(distanceField_)));
    return true;
}

void VXPopulateRulerDialog::refused(pf::ui::TextField& field, const QString& kept)
{
    // The reason VXTakeTypedMeasure or the caller gave stays under the
    // field over the old entry shown again.
    const QString reason = field.refusal();
    field.setStringValue(kept);
    field.showRefusal(reason);
    // Return both ends the field's editing and answers the panel's OK: the
    // OK of the same key finds the refusal and keeps the panel open.
    *refusedThisKey_ = true;
    // The callback holds the flag and not this, because the dialog may be gone when it runs:
    // populateRulerWithTabOfType keeps its dialog on the stack.
    pf::ui::Application::shared()->performLater([flag = refusedThisKey_] { *flag = false; });
}

bool VXPopulateRulerDialog::alignmentCharacterEdited()
{
    // For other types the field is empty and not editable, and checking it would refuse that empty
    // text.
    if (selectedTabType() != 6)
        return true;
    const QString entry = alignmentField_->stringValue();
    bool refusedEntry = false;
    lastValidDecimalCharacter_ = acceptedAlignmentCharacter(entry, lastValidDecimalCharacter_, &refusedEntry);
    if (!refusedEntry)
        return true;
    // A longer entry keeps its first character, an empty one the last.
    beep ? beep() : pf::ui::Application::beep();
    // The reason must be on the field before refused is called, which reads it from there and
    // shows it again after restoring the text.
    alignmentField_->showRefusal(pf::stringWithFormat(
        VXLocalizedString("One character only: the tabs align on \u201c%@\u201d."), lastValidDecimalCharacter_));
    refused(*alignmentField_, lastValidDecimalCharacter_);
    return false;
}

void VXPopulateRulerDialog::saveDefaults()
{
    const int32_t type = selectedTabType();
    // For other types the offset field shows 0, and saving that would overwrite the user's combo
    // offset.
    if (type <= 1)
        defaults_->setDoubleForKey(lengthOf(indentField_), VXDefaultComboTabIndentKey);
    // The alignment character is stored as VXTab's default and not in the answers, so it has to be
    // saved before the caller makes its tabs.
    if (type == 6 && !lastValidDecimalCharacter_.isEmpty())
        VXTab::setDefaultAlignmentCharacter(lastValidDecimalCharacter_.at(0).unicode());
    defaults_->setBoolForKey(clearCheckbox_->isOn(), VXDefaultShouldClearTabsKey);
    defaults_->setDoubleForKey(lengthOf(firstField_), VXDefaultFirstTabPositionKey);
    defaults_->setDoubleForKey(lengthOf(distanceField_), VXDefaultDistanceBetweenTabsKey);
    VXTabLeaderType* leader = leaderPopup_->tabLeaderType();
    defaults_->setIntegerForKey(leader ? leader->value() : 0, VXDefaultTabLeaderTypeKey);
}

bool VXPopulateRulerDialog::runDialogWithTabType(int32_t typeValue, bool rtl, VXPopulateRulerAnswers* answers)
{
    loadPanel();
    isRTL_ = rtl;
    fillTabTypePopup();
    adjustToDefault(typeValue);
    // Reset for each run, so that an OK from an earlier run can't confirm this one.
    confirmed_ = false;
    VXCentreWindowOnMainScreen(*panel_);
    panel_->makeKeyAndShowModally();
    // Queued before the modal loop starts, since runModalForWindow returns only after the loop
    // ends. didShow is tested again because it may have been cleared in the meantime.
    if (didShow)
        pf::ui::Application::shared()->performLater([this] {
            if (didShow)
                didShow(*this);
        });
    pf::ui::Application::shared()->runModalForWindow(*panel_);
    panel_->orderOut();
    if (!confirmed_)
        return false;
    saveDefaults();
    // The controls are still readable here, as orderOut hides the panel without destroying it.
    // Callers may pass null to have only the defaults saved.
    if (answers) {
        answers->tabType = selectedTabType();
        answers->shouldRemoveTabs = clearCheckbox_->isOn();
        answers->firstTabPosition = lengthOf(firstField_);
        answers->distanceBetweenTabs = lengthOf(distanceField_);
        answers->indentTabIndent = lengthOf(indentField_);
        VXTabLeaderType* leader = leaderPopup_->tabLeaderType();
        answers->tabLeaderType = leader ? leader->value() : 0;
    }
    return true;
}

void VXPopulateRulerDialog::ok()
{
    // A field being typed in counts; a refused entry keeps the panel open
    // with its reason.
    if (*refusedThisKey_)
        return;
    // Stops at the first refused field, so its message is the one shown. The offset comes last,
    // after the distance that limits it has been accepted.
    for (pf::ui::TextField* field : {firstField_, distanceField_, indentField_})
        if (!lengthFieldEdited(field))
            return;
    if (!alignmentCharacterEdited())
        return;
    confirmed_ = true;
    pf::ui::Application::shared()->stopModal();
}

// Entries are dropped simply by leaving confirmed_ false: saveDefaults is then not reached, and
// the next run fills the fields from the defaults again.
void VXPopulateRulerDialog::cancel()
{
    confirmed_ = false;
    pf::ui::Application::shared()->stopModal();
}
