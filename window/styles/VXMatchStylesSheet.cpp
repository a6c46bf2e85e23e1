/*
 * Asks, in a modal window, which of three ways of matching styles to use, and remembers the
 * confirmed answer in the user defaults. The constructor builds the window and chooses the
 * remembered row; runSheetForWindow then blocks in the modal loop until OK or Cancel ends it
 * through endSheet. Three checkboxes act as one exclusive choice because selectRow sets them all
 * together. The caller reads result() after a return of 1.
 */
#include "window/styles/VXMatchStylesSheet.h"

#include "controls/buttons/VXCheckboxButton.h"
#include "controls/panels/VXPanelParts.h"
#include "controls/views/VXLabelView.h"
#include "controls/views/VXSimpleColorView.h"

#include "attributes/interface/VXLocalization.h"

#include "pf/Dictionary.h"
#include "pf/Number.h"
#include "pf/UserDefaults.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/Application.h"

namespace {

constexpr double kMatchSheetWidth = 460;
constexpr double kMatchSheetHeight = 190;

// The order is fixed: a title's index is its row, and that number is both returned by result() and
// stored in the defaults.
const char* const kMatchSheetRowTitles[VXMatchStylesSheet::kRowCount] = {
    "Use the new set's style of the same name only where both are alike",
    "Use the new set's style of the same name",
    "Use a new set's style that is alike, whatever its name",
};

} // namespace

void VXMatchStylesSheet::registerDefaults()
{
    pf::UserDefaults* defaults = pf::UserDefaults::standard();
    // A confirmed choice is already stored, so the older key no longer counts.
    if (defaults->storedKeys().contains(VXMatchStylesSheetDefaultChoiceKey))
        return;
    // An older value of 2 becomes row 1, the row for the same name; any other older value becomes
    // row 0.
    const int64_t seeded = defaults->integerForKey(VXMatchStylesSheetOlderChoiceKey) == 2 ? 1 : 0;
    defaults->registerDefaults(
        pf::Dictionary::withStringKeys({{VXMatchStylesSheetDefaultChoiceKey, pf::Number::withInteger(seeded)}}).get());
}

VXMatchStylesSheet::VXMatchStylesSheet()
{
    // Must come before the stored choice is read below, or the older key's choice would not be
    // seen.
    registerDefaults();
    window_ = std::make_unique<pf::ui::Window>(pf::makeRect(0, 0, kMatchSheetWidth, kMatchSheetHeight), pf::ui::Window::Titled,
                                               VXLocalizedString("Switch Style Set"));
    const bool rtl = pf::ui::Appearance::interfaceIsRTL();
    // Mirrors a frame for right-to-left interfaces: the OK button at x 320, 120 wide, moves to 460
    // - 320 - 120 = 20.
    const auto place = [rtl](double x, double y, double w, double h) {
        return pf::makeRect(rtl ? kMatchSheetWidth - x - w : x, y, w, h);
    };
    auto background = std::make_unique<VXSimpleColorView>(pf::makeRect(0, 0, kMatchSheetWidth, kMatchSheetHeight));
    background->setBackgroundColorType(11);
    pf::ui::View* content = window_->setContentView(std::move(background));
    content->addSubview(std::make_unique<VXLabelView>(
        place(20, 148, 420, 32), VXLocalizedString("How should the document's styles meet the new style set's?"), 13,
        false));
    for (int row = 0; row < kRowCount; ++row) {
        // Rows go downwards from y 116 in steps of 26: 116, 90, 64.
        auto button = std::make_unique<VXCheckboxButton>(place(20, 116 - 26 * row, 420, 22),
                                                         VXLocalizedString(kMatchSheetRowTitles[row]));
        button->setAction([this, row](VXBlockBasedButton&) { selectRow(row); });
        // The content view owns the button from here on; rows_ only points to it, which holds as
        // long as window_ lives.
        rows_[size_t(row)] = static_cast<VXCheckboxButton*>(content->addSubview(std::move(button)));
    }
    content->addSubview(
        VXMakePanelButton(place(320, 14, 120, 24), VXLocalizedString("OK"), true, [this] { okButton(); }));
    content->addSubview(
        VXMakePanelButton(place(190, 14, 120, 24), VXLocalizedString("Cancel"), false, [this] { cancelButton(); }));
    VXAnswerReturnAndEscape(*window_, [this] { okButton(); }, [this] { cancelButton(); });
    // A stored value outside the rows leaves the first row chosen.
    const int64_t stored = pf::UserDefaults::standard()->integerForKey(VXMatchStylesSheetDefaultChoiceKey);
    // The range is checked here because selectRow ignores a bad row, which would leave all three
    // boxes off.
    selectRow(stored >= 0 && stored < kRowCount ? int(stored) : 0);
}

VXMatchStylesSheet::~VXMatchStylesSheet() = default;

void VXMatchStylesSheet::selectRow(int row)
{
    if (row < 0 || row >= kRowCount)
        return;
    row_ = row;
    // Writes every box, so a click on the row already chosen leaves it on.
    for (int i = 0; i < kRowCount; ++i)
        rows_[size_t(i)]->setOn(i == row_);
}

int VXMatchStylesSheet::result() const { return row_ == 2 ? 2 : row_ == 1 ? 1 : 0; }

void VXMatchStylesSheet::okButton()
{
    // The choice is stored only here, so Cancel leaves the earlier one in place.
    pf::UserDefaults::standard()->setIntegerForKey(result(), VXMatchStylesSheetDefaultChoiceKey);
    endSheet(1);
}

void VXMatchStylesSheet::cancelButton() { endSheet(0); }

void VXMatchStylesSheet::endSheet(int code)
{
    code_ = code;
    window_->orderOut();
    // The loop is stopped only if one is running, so the button actions also work on a sheet that
    // was never run.
    if (pf::ui::Application* application = pf::ui::Application::shared(); application && application->isRunningModal())
        application->stopModal(code);
}

int VXMatchStylesSheet::runSheetForWindow(pf::ui::Window* parent)
{
    window_->setParentWindow(parent);
    if (!parent)
        VXCentreWindowOnMainScreen(*window_);
    // Reset before the loop, so a loop that ends without either button reads as Cancel, even after
    // an earlier OK.
    code_ = 0;
    pf::ui::Application::shared()->runModalForWindow(*window_);
    return code_;
}
