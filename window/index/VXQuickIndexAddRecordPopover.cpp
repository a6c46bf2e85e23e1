/*
 * Runs one name-entry session in a popover and reports its end through a single callback.
 * showForView resets the session's state and sets the callbacks before showing anything;
 * popoverContentView and didShowPopover then supply the controls and put the focus in the name
 * field. The buttons and Return lead to addRecord or cancel, which store the outcome first and
 * dismiss second. The host reads that outcome from recordName() and markRecord() inside its
 * callback.
 */
#include "window/index/VXQuickIndexAddRecordPopover.h"

#include "attributes/interface/VXLocalization.h"
#include "controls/buttons/VXBlockBasedButton.h"
#include "controls/panels/VXPanelParts.h"
#include "controls/popovers/VXPopoverWindow.h"
#include "controls/views/VXLabelView.h"

#include "pf/ui/Appearance.h"
#include "pf/ui/Events.h"
#include "pf/ui/TextField.h"
#include "pf/ui/Window.h"

namespace {

constexpr double kAddRecordMargin = 8;
constexpr double kButtonWidth = 84;

} // namespace

VXQuickIndexAddRecordPopover::~VXQuickIndexAddRecordPopover() = default;

void VXQuickIndexAddRecordPopover::showForView(pf::ui::View* view, const QString& recordName,
                                                std::function<void(VXQuickIndexAddRecordPopover&)> completion)
{
    // A call while a popover exists returns before touching any state, so the completion passed
    // with it is dropped and the earlier one stays in force.
    if (popover() || !view)
        return;
    // The view is borrowed and read again whenever the focus rectangle is asked for, so it has to
    // outlive the shown popover.
    anchor_ = view;
    recordName_ = recordName;
    markRecord_ = false;
    added_ = false;
    completion_ = std::move(completion);
    setFocusRectGetterBlock([this](VXPopoverController&) { return anchor_->bounds(); });
    // However the popover closed, the host hears once; a close that was
    // not Add hands back no name.
    setCompletionBlock([this](VXPopoverController&) {
        // Until here recordName_ may still hold the proposed name; without the reset a cancelled
        // popover would hand that back as if it had been accepted.
        if (!added_)
            recordName_.reset();
        if (completion_)
            completion_(*this);
    });
    showInParent(view);
}

bool VXQuickIndexAddRecordPopover::addButtonsEnabled() const
{
    return nameField_ && !nameField_->stringValue().trimmed().isEmpty();
}

void VXQuickIndexAddRecordPopover::addRecord(bool mark)
{
    // Return in the field gets here without passing through a button, so the disabled state alone
    // would not keep a blank name out.
    if (!addButtonsEnabled())
        return;
    // All three values are set before dismiss(), because the completion reads them. A typed " cat
    // " is handed on as "cat".
    recordName_ = nameField_->stringValue().trimmed();
    markRecord_ = mark;
    added_ = true;
    dismiss();
}

void VXQuickIndexAddRecordPopover::cancel()
{
    added_ = false;
    dismiss();
}

void VXQuickIndexAddRecordPopover::adjustButtons()
{
    const bool enabled = addButtonsEnabled();
    if (addButton_)
        addButton_->setEnabled(enabled);
    if (addAndMarkButton_)
        addAndMarkButton_->setEnabled(enabled);
}

std::unique_ptr<pf::ui::View> VXQuickIndexAddRecordPopover::popoverContentView()
{
    auto content = std::make_unique<pf::ui::View>(pf::makeRect(0, 0, Width, Height));
    const bool rtl = pf::ui::Appearance::interfaceIsRTL();
    // Mirrors x for right-to-left: the name field at x 52 with width 220 goes to 280 - 52 - 220 =
    // 8.
    auto place = [rtl](double x, double y, double width, double height) {
        return pf::makeRect(rtl ? Width - x - width : x, y, width, height);
    };
    const double captionWidth = 44;
    content->addSubview(std::make_unique<VXLabelView>(place(kAddRecordMargin, Height - kAddRecordMargin - 20, captionWidth, 18),
                                                      VXLocalizedString("Name:"), 11, false));
    auto field = std::make_unique<pf::ui::TextField>(
        place(kAddRecordMargin + captionWidth, Height - kAddRecordMargin - 24, Width - 2 * kAddRecordMargin - captionWidth, 22),
        recordName_.value_or(QString()));
    field->setAccessibleName(VXLocalizedString("Record name"));
    field->setRightToLeft(rtl);
    nameField_ = static_cast<pf::ui::TextField*>(content->addSubview(std::move(field)));
    nameField_->textDidChange = [this] { adjustButtons(); };
    // Return in the name adds the record.
    nameField_->action = [this] { addRecord(false); };

    const double buttonY = kAddRecordMargin;
    // Slots count from the trailing edge with gaps of 4: slots 0, 1 and 2 start at x 188, 100 and
    // 12.
    auto button = [&](double slot, const char* title, bool isDefault, std::function<void()> action) {
        return static_cast<VXBlockBasedButton*>(content->addSubview(VXMakePanelButton(
            place(Width - kAddRecordMargin - (slot + 1) * kButtonWidth - slot * 4, buttonY, kButtonWidth, 24),
            VXLocalizedString(title), isDefault, std::move(action))));
    };
    addButton_ = button(0, "Add", true, [this] { addRecord(false); });
    addAndMarkButton_ = button(1, "Add & Mark", false, [this] { addRecord(true); });
    button(2, "Cancel", false, [this] { cancel(); });
    adjustButtons();
    return content;
}

void VXQuickIndexAddRecordPopover::didShowPopover()
{
    adjustButtons();
    if (nameField_) {
        nameField_->makeFirstResponder();
        nameField_->selectText();
    }
}
