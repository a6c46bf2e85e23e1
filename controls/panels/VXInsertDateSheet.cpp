/*
 * Lets the user choose which date to insert and in which format, in a modal window built once and
 * refreshed for each run. Preparing it rebuilds the format popup around the given time and selects
 * what the user defaults hold. The run then blocks until insert() or cancel() stops the modal
 * loop, and its result says which it was. The choices themselves are read from the controls
 * through getDateType() and getDateFormat(). Rows, popup entries and placeholders are matched by
 * index, so their orders have to change together.
 */
#include "controls/panels/VXInsertDateSheet.h"

#include "controls/panels/VXPanelParts.h"
#include "controls/views/VXLabelView.h"
#include "controls/views/VXSimpleColorView.h"

#include "attributes/interface/VXLocalization.h"
#include "structures/objects/VXInlineDate.h"
#include "pf/Dictionary.h"
#include "pf/Number.h"
#include "pf/String.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/Application.h"

namespace {

constexpr double DateSheetWidth = 420;
constexpr double DateSheetHeight = 190;

// The inline date type of each row, top to bottom.
constexpr int32_t RowDateTypes[3] = {VXInlineDate::DateTypeDocumentCreation, VXInlineDate::DateTypeDocumentOpening,
                                     VXInlineDate::DateTypeNone};

} // namespace

const QString VXInsertDateSheet::DefaultDateTypeKey = QStringLiteral("VXInsertDateDefaultDateType");
const QString VXInsertDateSheet::DefaultDateFormatKey = QStringLiteral("VXInsertDateDefaultDateFormat");
// These names are stored in the defaults in place of the format strings, which are fetched anew
// whenever the window is prepared. Their order must match the popup entries: long date, short
// date, time.
const std::array<QString, 3> VXInsertDateSheet::FormatPlaceholders = {
    QStringLiteral("VXInsertDateSystemLongDateFormatPlaceholder"),
    QStringLiteral("VXInsertDateSystemShortDateFormatPlaceholder"),
    QStringLiteral("VXInsertDateSystemTimeFormatPlaceholder")};

VXInsertDateSheet::VXInsertDateSheet(pf::UserDefaults* defaults) : defaults_(defaults)
{
    // Registers the document creation date and the long format as the starting choices, under the
    // keys that prepareForShow() reads.
    defaults_->registerDefaults(pf::Dictionary::withStringKeys({
        {DefaultDateTypeKey, pf::Number::withInteger(VXInlineDate::DateTypeDocumentCreation)},
        {DefaultDateFormatKey, pf::String::make(FormatPlaceholders[0])},
    }).get());
}

VXInsertDateSheet::~VXInsertDateSheet() = default;

void VXInsertDateSheet::loadWindow()
{
    if (window_)
        return;
    const bool rtl = pf::ui::Appearance::interfaceIsRTL();
    // Mirrors a frame for right-to-left interfaces: the format popup at x 90, 310 wide, moves to
    // 420 - 90 - 310 = 20.
    auto place = [rtl](double x, double y, double w, double h) {
        return pf::makeRect(rtl ? DateSheetWidth - x - w : x, y, w, h);
    };
    window_ = std::make_unique<pf::ui::Window>(pf::makeRect(0, 0, DateSheetWidth, DateSheetHeight), pf::ui::Window::Titled,
                                               VXLocalizedString("Insert Date"));
    auto background = std::make_unique<VXSimpleColorView>(pf::makeRect(0, 0, DateSheetWidth, DateSheetHeight));
    background->setBackgroundColorType(11);
    pf::ui::View* content = window_->setContentView(std::move(background));
    content->addSubview(std::make_unique<VXLabelView>(place(20, 152, 60, 18), VXLocalizedString("Date:"), 12, false));
    const QString titles[3] = {VXLocalizedString("Document creation date"), VXLocalizedString("Document opening date"),
                               VXLocalizedString("Today's date")};
    for (int row = 0; row < 3; ++row) {
        // The rows sit 26 apart, at y 150, 124 and 98. The row number is captured by value because
        // the loop variable is gone by the time a button is pressed.
        auto* button = static_cast<VXCheckboxButton*>(
            content->addSubview(std::make_unique<VXCheckboxButton>(place(90, 150 - 26 * row, 300, 22), titles[row])));
        button->setRadio(true);
        button->setAction([this, row](VXBlockBasedButton&) { selectDateTypeRow(row); });
        dateType_[size_t(row)] = button;
    }
    content->addSubview(std::make_unique<VXLabelView>(place(20, 64, 60, 18), VXLocalizedString("Format:"), 12, false));
    dateFormat_ = static_cast<pf::ui::PopUpButton*>(content->addSubview(std::make_unique<pf::ui::PopUpButton>(place(90, 62, 310, 24))));
    content->addSubview(VXMakePanelButton(place(220, 14, 80, 24), VXLocalizedString("Cancel"), false, [this] { cancel(); }));
    content->addSubview(VXMakePanelButton(place(310, 14, 90, 24), VXLocalizedString("Insert"), true, [this] { insert(); }));
    VXAnswerReturnAndEscape(*window_, [this] { insert(); }, [this] { cancel(); });
    // Closing the window is handled as a cancel. False keeps the window itself, which run() takes
    // off the screen once the loop has stopped.
    window_->shouldClose = [this] {
        cancel();
        return false;
    };
}

void VXInsertDateSheet::prepareForShow(const QDateTime& now)
{
    loadWindow();
    // The index is kept across the rebuild so that the current choice survives when the stored
    // placeholder matches none of the three below.
    const int previous = dateFormat_->indexOfSelectedItem();
    dateFormat_->removeAllItems();
    const struct {
        const char* title;
        QString format;
    } items[3] = {{"Long date (%@)", VXInlineDate::formatStringForLongDate()},
                  {"Short date (%@)", VXInlineDate::formatStringForShortDate()},
                  {"Time (%@)", VXInlineDate::formatStringForTime()}};
    for (const auto& item : items) {
        const QString title = VXLocalizedString(item.title).replace(QLatin1String("%@"), VXInlineDate::stringForDateFormat(now, item.format));
        // The title shows a sample of the given time, while the format string travels with the
        // entry as its represented object, where getDateFormat() finds it.
        dateFormat_->menu().addItemWithTitle(title)->representedObject = pf::String::make(item.format);
    }
    dateFormat_->selectItemAtIndex(previous);
    // A stored type that belongs to no row leaves the buttons as they were.
    const int64_t type = defaults_->integerForKey(DefaultDateTypeKey);
    for (int row = 0; row < 3; ++row)
        if (RowDateTypes[row] == type)
            selectDateTypeRow(row);
    const QString placeholder = defaults_->stringForKey(DefaultDateFormatKey);
    for (int i = 0; i < 3; ++i)
        if (FormatPlaceholders[size_t(i)] == placeholder)
            dateFormat_->selectItemAtIndex(i);
}

void VXInsertDateSheet::selectDateTypeRow(int row)
{
    // Sets all three buttons, on for the chosen row and off for the others, which keeps a single
    // date type selected.
    for (int i = 0; i < 3; ++i)
        dateType_[size_t(i)]->setOn(i == row);
}

int32_t VXInsertDateSheet::getDateType() const
{
    for (int row = 0; row < 3; ++row)
        if (dateType_[size_t(row)] && dateType_[size_t(row)]->isOn())
            return RowDateTypes[row];
    // Reached when no row is on, or when the buttons have not been made yet.
    return -1;
}

QString VXInsertDateSheet::getDateFormat() const
{
    const pf::ui::MenuItem* item = dateFormat_ ? dateFormat_->selectedItem() : nullptr;
    auto* format = item ? dynamic_cast<const pf::String*>(item->representedObject.get()) : nullptr;
    // An empty string stands for no popup, no selected entry or an entry without a format.
    return format ? format->value() : QString();
}

void VXInsertDateSheet::rememberSettings()
{
    defaults_->setIntegerForKey(getDateType(), DefaultDateTypeKey);
    const int index = dateFormat_->indexOfSelectedItem();
    // With nothing selected the index is negative, and the stored format is left alone rather than
    // reading outside the placeholders.
    if (index >= 0 && index < 3)
        defaults_->setObjectForKey(pf::String::make(FormatPlaceholders[size_t(index)]), DefaultDateFormatKey);
}

bool VXInsertDateSheet::run()
{
    // Has to come first, since it creates the window used below and loads the remembered choices
    // into it.
    prepareForShow();
    inserted_ = false;
    VXCentreWindowOnMainScreen(*window_);
    window_->makeKeyAndShowModally();
    // Queued ahead of the modal loop, which blocks this method, so that the function runs while
    // the window is up. It is tested again then, in case it was cleared meanwhile.
    if (didShow)
        pf::ui::Application::shared()->performLater([this] {
            if (didShow)
                didShow(*this);
        });
    pf::ui::Application::shared()->runModalForWindow(*window_);
    window_->orderOut();
    return inserted_;
}

void VXInsertDateSheet::insert()
{
    // The settings are saved here and not in cancel(), so a cancelled choice is not remembered,
    // and the next run selects the stored one again.
    rememberSettings();
    inserted_ = true;
    pf::ui::Application::shared()->stopModal(1);
}

void VXInsertDateSheet::cancel()
{
    inserted_ = false;
    pf::ui::Application::shared()->stopModal(0);
}
