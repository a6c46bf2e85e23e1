/*
 * Builds a small modal window that asks what becomes of the notes in deleted streams, and keeps
 * the answer for the caller to read afterwards. The controls' actions set row_, and adjust()
 * copies it back to both checkboxes and the pop-up, so the two checkboxes act as one radio pair.
 * ok() and cancel() settle selectedStream_ first; terminateSheet() then stores the code and ends
 * the modal loop in which runSheetForWindow() waits.
 */
#include "window/sheets/VXDeletedStreamsDialog.h"

#include "controls/buttons/VXCheckboxButton.h"
#include "controls/panels/VXPanelParts.h"
#include "controls/views/VXLabelView.h"
#include "controls/views/VXSimpleColorView.h"

#include "structures/notes/VXNoteStream.h"

#include "pf/ui/Application.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/Menu.h"
#include "pf/ui/PopUpButton.h"

namespace {
constexpr double kWidth = 420;
constexpr double kHeight = 170;
} // namespace

VXDeletedStreamsDialog::VXDeletedStreamsDialog(const pf::Array* availableStreams)
    : availableStreams_(pf::MutableArray::create())
{
    // A null list leaves the array empty; the pop-up then gets no items and optionRadio() keeps
    // the choice on deleting.
    if (availableStreams)
        static_cast<pf::MutableArray*>(availableStreams_.get())->addObjectsFromArray(availableStreams);
    window_ = std::make_unique<pf::ui::Window>(pf::makeRect(0, 0, kWidth, kHeight), pf::ui::Window::Titled);
    const bool rtl = pf::ui::Appearance::interfaceIsRTL();
    const auto place = [rtl](double x, double y, double w, double h) {
        // Mirrors x for right-to-left interfaces: the pop-up at x 200 with width 200 lands at 420
        // - 200 - 200 = 20.
        return pf::makeRect(rtl ? kWidth - x - w : x, y, w, h);
    };
    auto background = std::make_unique<VXSimpleColorView>(pf::makeRect(0, 0, kWidth, kHeight));
    background->setBackgroundColorType(11);
    pf::ui::View* content = window_->setContentView(std::move(background));
    content->addSubview(std::make_unique<VXLabelView>(
        place(20, 124, 380, 36), QStringLiteral("Some of the deleted note streams hold notes. What should become of them?"),
        13, false));
    auto deleteRow = std::make_unique<VXCheckboxButton>(place(20, 96, 380, 22), QStringLiteral("Delete the notes"));
    deleteRow->setAction([this](VXBlockBasedButton&) { optionRadio(0); });
    deleteRow_ = static_cast<VXCheckboxButton*>(content->addSubview(std::move(deleteRow)));
    auto moveRow = std::make_unique<VXCheckboxButton>(place(20, 70, 180, 22), QStringLiteral("Move the notes to"));
    moveRow->setAction([this](VXBlockBasedButton&) { optionRadio(1); });
    moveRow_ = static_cast<VXCheckboxButton*>(content->addSubview(std::move(moveRow)));
    auto popup = std::make_unique<pf::ui::PopUpButton>(place(200, 68, 200, 26));
    for (size_t i = 0; i < availableStreams_->count(); ++i)
        if (auto* stream = dynamic_cast<VXNoteStream*>(availableStreams_->objectAtIndex(i))) {
            pf::ui::MenuItem* item = popup->menu().addItemWithTitle(stream->name());
            // The item carries its stream, because entries that are not note streams are skipped
            // and a menu index need not match an array index.
            item->representedObject = pf::Ref<pf::Object>(stream);
        }
    popup->selectItemAtIndex(popup->numberOfItems() > 0 ? 0 : pf::ui::PopUpButton::NoSelection);
    popup->action = [this](pf::ui::PopUpButton&) { streamPopup(); };
    popup_ = static_cast<pf::ui::PopUpButton*>(content->addSubview(std::move(popup)));
    content->addSubview(VXMakePanelButton(place(280, 14, 120, 24), QStringLiteral("OK"), true, [this] { ok(); }));
    content->addSubview(VXMakePanelButton(place(150, 14, 120, 24), QStringLiteral("Cancel"), false, [this] { cancel(); }));
    VXAnswerReturnAndEscape(*window_, [this] { ok(); }, [this] { cancel(); });
    // Needs all three control pointers, so it comes last; row_ is still 0, so the window opens
    // with deleting chosen.
    adjust();
}

VXDeletedStreamsDialog::~VXDeletedStreamsDialog() = default;

void VXDeletedStreamsDialog::adjust()
{
    deleteRow_->setOn(row_ == 0);
    moveRow_->setOn(row_ != 0);
    popup_->setEnabled(row_ != 0);
}

void VXDeletedStreamsDialog::optionRadio(int row)
{
    // Without a stream to move to, only deleting is left.
    row_ = row != 0 && popup_->numberOfItems() > 0 ? 1 : 0;
    // Needed even when row_ stays the same: a click toggles the checkbox itself, and this puts the
    // pair back in step.
    adjust();
}

void VXDeletedStreamsDialog::ok()
{
    // Clears the choice of an earlier run, so that choosing to delete leaves no stream behind.
    selectedStream_ = nullptr;
    if (row_ != 0)
        if (pf::ui::MenuItem* item = popup_->selectedItem())
            selectedStream_ = dynamic_cast<VXNoteStream*>(item->representedObject.get());
    terminateSheet(1);
}

void VXDeletedStreamsDialog::cancel()
{
    selectedStream_ = nullptr;
    terminateSheet(0);
}

void VXDeletedStreamsDialog::terminateSheet(int code)
{
    code_ = code;
    window_->orderOut();
    if (pf::ui::Application* application = pf::ui::Application::shared(); application && application->isRunningModal())
        application->stopModal(code);
}

int VXDeletedStreamsDialog::runSheetForWindow(pf::ui::Window* parent)
{
    window_->setParentWindow(parent);
    if (!parent)
        VXCentreWindowOnMainScreen(*window_);
    // Counts as Cancel until terminateSheet() stores another code.
    code_ = 0;
    pf::ui::Application::shared()->runModalForWindow(*window_);
    return code_;
}
