/*
 * Runs a modal dialog for a count, a choice of rows or columns and a side of the selection. The
 * same three values travel in three forms: the controls, a dictionary kept in the user defaults,
 * and the struct handed to the caller. A run fills the controls from the stored dictionary, blocks
 * until a button stops the modal loop, and on confirmation reads the controls into a new
 * dictionary, stores it and converts it to the struct. The buttons merely set didOK_ and stop the
 * loop; reading and storing happen afterwards in run().
 */
#include "controls/panels/VXAddTableRowsOrColumnsDialog.h"

#include "controls/panels/VXPanelParts.h"
#include "controls/views/VXLabelView.h"
#include "controls/views/VXSimpleColorView.h"

#include "attributes/interface/VXLocalization.h"
#include "pf/Number.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/Application.h"

#include <algorithm>

namespace {

constexpr double AddDialogWidth = 360;
constexpr double AddDialogHeight = 150;

// Gives 0 for a null dictionary, a missing key or a value that is not a number, so callers need no
// checks of their own but cannot tell these cases from a stored 0.
int64_t detailsInteger(const pf::Dictionary* details, const char* key)
{
    auto* number = details ? dynamic_cast<const pf::Number*>(details->objectForKey(key)) : nullptr;
    return number ? number->longLongValue() : 0;
}

void setPopupTitles(pf::ui::PopUpButton& popup, std::initializer_list<QString> titles)
{
    // The selection is read before the entries are removed and put back by index, so the second
    // place stays the second place when the titles change. With nothing selected, the negative
    // index is raised to 0.
    const int selected = popup.indexOfSelectedItem();
    popup.removeAllItems();
    for (const QString& title : titles)
        popup.menu().addItemWithTitle(title);
    popup.selectItemAtIndex(std::max(selected, 0));
}

} // namespace

const QString VXAddTableRowsOrColumnsDialog::LastDetailsKey = QStringLiteral("add-table-rows-or-columns-last-details");

VXAddTableRowsOrColumnsDetails VXAddTableRowsOrColumnsDialog::promptForRowColumnAdditionDetails()
{
    VXAddTableRowsOrColumnsDialog dialog;
    return dialog.run();
}

VXAddTableRowsOrColumnsDialog::VXAddTableRowsOrColumnsDialog(pf::UserDefaults* defaults) : defaults_(defaults) {}

VXAddTableRowsOrColumnsDialog::~VXAddTableRowsOrColumnsDialog() = default;

void VXAddTableRowsOrColumnsDialog::loadPanel()
{
    if (panel_)
        return;
    const bool rtl = pf::ui::Appearance::interfaceIsRTL();
    // Mirrors a frame for right-to-left interfaces: the count field at x 80, 70 wide, moves to 360
    // - 80 - 70 = 210.
    auto place = [rtl](double x, double y, double w, double h) {
        return pf::makeRect(rtl ? AddDialogWidth - x - w : x, y, w, h);
    };
    panel_ = std::make_unique<pf::ui::Window>(pf::makeRect(0, 0, AddDialogWidth, AddDialogHeight), pf::ui::Window::Titled,
                                              VXLocalizedString("Add Rows or Columns"));
    auto background = std::make_unique<VXSimpleColorView>(pf::makeRect(0, 0, AddDialogWidth, AddDialogHeight));
    background->setBackgroundColorType(11);
    pf::ui::View* content = panel_->setContentView(std::move(background));
    content->addSubview(std::make_unique<VXLabelView>(place(20, 112, 50, 18), VXLocalizedString("Add:"), 12, false));
    countField_ = static_cast<pf::ui::TextField*>(content->addSubview(std::make_unique<pf::ui::TextField>(place(80, 110, 70, 24))));
    // Return in the field adds, as the default button does.
    countField_->action = [this] { addRowsColumnsButton(); };
    rowsOrColumnsPopup_ =
        static_cast<pf::ui::PopUpButton*>(content->addSubview(std::make_unique<pf::ui::PopUpButton>(place(160, 110, 180, 24))));
    // The order matters: index 0 means rows and index 1 columns, both in the stored dictionary and
    // where the places are retitled.
    setPopupTitles(*rowsOrColumnsPopup_, {VXLocalizedString("Rows"), VXLocalizedString("Columns")});
    rowsOrColumnsPopup_->action = [this](pf::ui::PopUpButton&) { retitleInsertionPlaces(); };
    content->addSubview(std::make_unique<VXLabelView>(place(20, 72, 50, 18), VXLocalizedString("Where:"), 12, false));
    insertionPlacePopup_ =
        static_cast<pf::ui::PopUpButton*>(content->addSubview(std::make_unique<pf::ui::PopUpButton>(place(80, 70, 260, 24))));
    // Fills the still empty places popup, so both popups must exist by this point.
    retitleInsertionPlaces();
    content->addSubview(VXMakePanelButton(place(160, 14, 80, 24), VXLocalizedString("Cancel"), false, [this] { cancelButton(); }));
    content->addSubview(VXMakePanelButton(place(250, 14, 90, 24), VXLocalizedString("Add"), true, [this] { addRowsColumnsButton(); }));
    VXAnswerReturnAndEscape(*panel_, [this] { addRowsColumnsButton(); }, [this] { cancelButton(); });
    // Closing the window counts as a cancel. False refuses the close itself, since stopping the
    // modal loop lets run() take the panel off the screen, and the panel is kept for another run.
    panel_->shouldClose = [this] {
        cancelButton();
        return false;
    };
}

void VXAddTableRowsOrColumnsDialog::retitleInsertionPlaces()
{
    if (rowsOrColumnsPopup_->indexOfSelectedItem() == 1)
        setPopupTitles(*insertionPlacePopup_, {VXLocalizedString("Left of the selection"), VXLocalizedString("Right of the selection")});
    else
        setPopupTitles(*insertionPlacePopup_, {VXLocalizedString("Above the selection"), VXLocalizedString("Below the selection")});
}

VXAddTableRowsOrColumnsDetails VXAddTableRowsOrColumnsDialog::run()
{
    loadPanel();
    // The controls must be filled before the count is selected below. The temporary reference
    // lives until the call returns, so the raw pointer taken from it stays valid throughout.
    applyDetailsDictionary(defaults_->dictionaryForKey(LastDetailsKey).get());
    didOK_ = false;
    VXCentreWindowOnMainScreen(*panel_);
    panel_->makeKeyAndShowModally();
    // The count selected, so that typing replaces it.
    countField_->selectText();
    // Queued before the modal loop is entered, because that call does not return until the loop is
    // stopped. The function is tested again when it runs, as it may have been cleared in between.
    if (didShow)
        pf::ui::Application::shared()->performLater([this] {
            if (didShow)
                didShow(*this);
        });
    pf::ui::Application::shared()->runModalForWindow(*panel_);
    panel_->orderOut();
    // The default struct has a count of 0, which callers read as a cancel. The stored details
    // remain those of the last confirmed run.
    if (!didOK_)
        return {};
    pf::Ref<pf::Dictionary> details = readDetailsDictionary();
    defaults_->setObjectForKey(details, LastDetailsKey);
    return detailsDictionaryToDetailsStruct(details.get());
}

void VXAddTableRowsOrColumnsDialog::applyDetailsDictionary(const pf::Dictionary* details)
{
    // Lets this method be called without run(), since the controls do not exist until the panel is
    // loaded.
    loadPanel();
    // Without a dictionary the count is 1. A dictionary lacking the key yields 0, which the next
    // line raises to 1 as well.
    const int64_t count = details ? detailsInteger(details, "count") : 1;
    countField_->setStringValue(QString::number(std::max<int64_t>(count, 1)));
    // Despite its name, the "addRows" key holds the popup's index, 0 for rows and 1 for columns.
    // If the stored index leaves nothing selected, the first entry is taken.
    rowsOrColumnsPopup_->selectItemAtIndex(int(detailsInteger(details, "addRows")));
    if (rowsOrColumnsPopup_->indexOfSelectedItem() < 0)
        rowsOrColumnsPopup_->selectItemAtIndex(0);
    // Comes before the place is selected, because it refills that popup with the titles that suit
    // rows or columns.
    retitleInsertionPlaces();
    insertionPlacePopup_->selectItemAtIndex(int(detailsInteger(details, "insertionPlace")));
    if (insertionPlacePopup_->indexOfSelectedItem() < 0)
        insertionPlacePopup_->selectItemAtIndex(0);
}

pf::Ref<pf::Dictionary> VXAddTableRowsOrColumnsDialog::readDetailsDictionary() const
{
    // A count of 0, a negative one or no number at all adds one.
    bool isNumber = false;
    // Spaces around the number are ignored, so " 3 " gives 3. Text such as "2.5", or a number too
    // large for 64 bits, fails to parse and ends up as 1.
    const int64_t typed = countField_->stringValue().trimmed().toLongLong(&isNumber);
    const uint64_t count = isNumber && typed >= 2 ? uint64_t(typed) : 1;
    return pf::Dictionary::withStringKeys({
        {QStringLiteral("count"), pf::Number::withUnsignedLongLong(count)},
        {QStringLiteral("addRows"), pf::Number::withLongLong(rowsOrColumnsPopup_->indexOfSelectedItem())},
        {QStringLiteral("insertionPlace"), pf::Number::withLongLong(insertionPlacePopup_->indexOfSelectedItem())},
    });
}

VXAddTableRowsOrColumnsDetails VXAddTableRowsOrColumnsDialog::detailsDictionaryToDetailsStruct(const pf::Dictionary* details)
{
    if (!details)
        return {};
    VXAddTableRowsOrColumnsDetails result;
    // Negative counts are raised to 0 before the cast, as they would otherwise turn into huge
    // unsigned numbers.
    result.count = uint64_t(std::max<int64_t>(detailsInteger(details, "count"), 0));
    // Turns the popup index into a flag: 0 becomes true for rows and 1 becomes false for columns.
    // A missing key reads as 0 and so means rows.
    result.addRows = detailsInteger(details, "addRows") == 0;
    result.insertionPlace = int32_t(detailsInteger(details, "insertionPlace"));
    return result;
}

void VXAddTableRowsOrColumnsDialog::addRowsColumnsButton()
{
    didOK_ = true;
    pf::ui::Application::shared()->stopModal();
}

void VXAddTableRowsOrColumnsDialog::cancelButton()
{
    didOK_ = false;
    pf::ui::Application::shared()->stopModal();
}
