/*
 * Runs a modal window for finding a reference in the library and for picking among the document's
 * citations, and turns a text selection into its first search. Typing leads to setSearch, which
 * refills matches_, and the two radio buttons lead to setSortAlphabetically, which rebuilds list_;
 * both tables draw their rows from these. match_ and citation_ hold the chosen rows, -1 for none.
 * Buttons, keys and double-clicks end in finish, which keeps the choice for runForWindow to
 * return, while chosenReference and chosenCitation tell what it applies to.
 */
#include "window/sheets/VXBibliographyPalette.h"

#include "window/sheets/VXReferenceFields.h"

#include "controls/buttons/VXCheckboxButton.h"
#include "controls/panels/VXPanelParts.h"
#include "controls/views/VXLabelView.h"
#include "controls/views/VXSimpleColorView.h"

#include "attributes/interface/VXLocalization.h"

#include "pf/AttributedString.h"
#include "pf/UserDefaults.h"
#include "pf/ui/Application.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/Events.h"
#include "pf/ui/ScrollView.h"
#include "pf/ui/TextField.h"

#include <algorithm>

namespace {
// The constructor's positions are plain numbers measured for this size, so a change here means
// changing them too.
constexpr double kPaletteWidth = 520;
constexpr double kPaletteHeight = 560;
} // namespace

// A null text, or a selection that starts at or past the end, gives a null string. That test also
// keeps the unsigned subtraction below from wrapping around.
QString VXBibliographySearchFromSelection(const pf::AttributedString* text, pf::Range selection)
{
    if (!text || selection.location >= text->length())
        return QString();
    // Takes the shortest of the selection, the rest of the text and the search limit. In a text of
    // 100 characters, a selection of 50 at 90 is cut to 10, or to the limit if that is lower.
    const uint64_t length = std::min<uint64_t>({selection.length, text->length() - selection.location,
                                                uint64_t(VXBibliographySearchMaximumLength)});
    QString words = text->substringWithRange(pf::makeRange(selection.location, length));
    // A tab or a break parts words as a space does.
    for (QChar& c : words)
        if (c.unicode() < 0x20)
            c = QLatin1Char(' ');
    // Private use characters have no standard meaning to search for. The double spaces their
    // removal can leave are closed by simplified(), which therefore comes last.
    words.removeIf([](QChar c) { return c.unicode() >= 0xE000 && c.unicode() <= 0xF8FF; });
    return words.simplified();
}

// library may be null; libraryProblem then stays in the status line, as setSearch writes there
// only when there is a library. The citations are plain pointers that the palette does not own, so
// they must outlive it.
VXBibliographyPalette::VXBibliographyPalette(pf::Ref<VXReferenceLibrary> library, const QString& libraryProblem,
                                             const QString& search, std::vector<const VXExternalCitation*> citations)
    : library_(std::move(library)), citations_(std::move(citations))
{
    window_ = std::make_unique<pf::ui::Window>(pf::makeRect(0, 0, kPaletteWidth, kPaletteHeight), pf::ui::Window::Titled);
    window_->setTitle(VXLocalizedString("Bibliography"));
    const bool rtl = pf::ui::Appearance::interfaceIsRTL();
    // Mirrors a frame for right-to-left interfaces: the Insert button at x 390, 110 wide, moves to
    // 520 - 390 - 110 = 20.
    const auto place = [rtl](double x, double y, double w, double h) { return pf::makeRect(rtl ? kPaletteWidth - x - w : x, y, w, h); };
    auto background = std::make_unique<VXSimpleColorView>(pf::makeRect(0, 0, kPaletteWidth, kPaletteHeight));
    background->setBackgroundColorType(11);
    pf::ui::View* content = window_->setContentView(std::move(background));

    content->addSubview(std::make_unique<VXLabelView>(place(20, 532, 480, 18), VXLocalizedString("Search the reference library:"), 12, true));
    auto field = std::make_unique<pf::ui::TextField>(place(20, 500, 480, 24));
    field->setAccessibleName(VXLocalizedString("Search the reference library"));
    search_ = static_cast<pf::ui::TextField*>(content->addSubview(std::move(field)));
    search_->textDidChange = [this] { setSearch(search_->stringValue()); };
    search_->action = [this] { finish(Choice::Insert); };
    // Both tables get the palette as their data source, so its table methods compare the table's
    // address with results_ to know which one is asking.
    const auto addList = [&](const pf::Rect& frame) {
        auto* scroll = static_cast<pf::ui::ScrollView*>(content->addSubview(std::make_unique<pf::ui::ScrollView>(frame)));
        auto list = std::make_unique<VXTableView>(pf::makeRect(0, 0, frame.size.width, 10));
        list->setDataSource(this);
        list->setRowHeight(18);
        auto* table = static_cast<VXTableView*>(scroll->setDocumentView(std::move(list)));
        table->awakeFromNib();
        return table;
    };
    results_ = addList(place(20, 300, 480, 192));
    status_ = static_cast<VXLabelView*>(content->addSubview(std::make_unique<VXLabelView>(place(20, 270, 230, 18), libraryProblem, 11, false)));
    content->addSubview(VXMakePanelButton(place(390, 266, 110, 24), VXLocalizedString("Insert"), true, [this] { finish(Choice::Insert); }));
    content->addSubview(VXMakePanelButton(place(260, 266, 120, 24), VXLocalizedString("Inspect"), false,
                                          [this] { finish(Choice::InspectReference); }));

    content->addSubview(std::make_unique<VXLabelView>(place(20, 236, 480, 18), VXLocalizedString("Citations in the document:"), 12, true));
    auto alphabetical = std::make_unique<VXCheckboxButton>(place(20, 210, 150, 22), VXLocalizedString("Alphabetically"));
    alphabetical->setRadio(true);
    // Each radio button asks for a fixed order whatever its own state; setSortAlphabetically then
    // sets both marks, so that one is on and the other off.
    alphabetical->setAction([this](VXBlockBasedButton&) { setSortAlphabetically(true); });
    alphabetical_ = static_cast<VXCheckboxButton*>(content->addSubview(std::move(alphabetical)));
    auto appearance = std::make_unique<VXCheckboxButton>(place(180, 210, 200, 22), VXLocalizedString("Order of Appearance"));
    appearance->setRadio(true);
    appearance->setAction([this](VXBlockBasedButton&) { setSortAlphabetically(false); });
    appearance_ = static_cast<VXCheckboxButton*>(content->addSubview(std::move(appearance)));
    citationsTable_ = addList(place(20, 60, 480, 144));
    content->addSubview(VXMakePanelButton(place(390, 14, 110, 24), VXLocalizedString("Close"), false, [this] { finish(Choice::None); }));
    content->addSubview(VXMakePanelButton(place(260, 14, 120, 24), VXLocalizedString("Inspect Citation"), false,
                                          [this] { finish(Choice::InspectCitation); }));
    content->addSubview(VXMakePanelButton(place(130, 14, 120, 24), VXLocalizedString("Edit Citation…"), false,
                                          [this] { finish(Choice::EditCitation); }));

    // Return inserts the chosen reference, Escape closes, the arrows move
    // through the references while the search has the keyboard.
    window_->keyEquivalent = [this](const pf::ui::KeyEvent& key) {
        // Returning true marks the key as handled; other keys are let through, so typing still
        // reaches the search field.
        switch (key.key) {
        case pf::ui::Key::Return:
        case pf::ui::Key::Enter:
            finish(Choice::Insert);
            return true;
        case pf::ui::Key::Escape:
            finish(Choice::None);
            return true;
        case pf::ui::Key::Up:
            moveMatch(-1);
            return true;
        case pf::ui::Key::Down:
            moveMatch(1);
            return true;
        default:
            return false;
        }
    };
    // The limit applies here too, as search need not come from a selection. Running the search
    // directly fills the results and chooses the first match before the window opens.
    const QString start = search.left(VXBibliographySearchMaximumLength).simplified();
    search_->setStringValue(start);
    setSearch(start);
    // The stored setting is the opposite of the argument: true means order of appearance. This
    // call also makes list_, which is null until now.
    setSortAlphabetically(!pf::UserDefaults::standard()->boolForKey(VXBibliographySortByAppearanceDefault));
}

VXBibliographyPalette::~VXBibliographyPalette() = default;

// matches_ is refilled before reloadData, because the table takes its rows from it. The first
// match is chosen at once, so Insert works without a click. matches_ points at the library's own
// records, which must stay in place as long as it is used.
void VXBibliographyPalette::setSearch(const QString& search)
{
    matches_.clear();
    if (library_)
        for (const VXReferenceRecord& record : library_->records())
            if (VXReferenceMatchesSearch(record.csl, search))
                matches_.push_back(&record);
    results_->reloadData();
    match_ = matches_.empty() ? -1 : 0;
    results_->setSelectedRowNotify(match_, false);
    if (library_)
        status_->setText(matches_.empty() ? VXLocalizedString("No reference matches.") : QString());
}

// Stops at the ends instead of wrapping: with 5 matches, Down at row 4 stays at 4 and Up at row 0
// stays at 0. From -1, either key goes to row 0.
void VXBibliographyPalette::moveMatch(int64_t by)
{
    if (matches_.empty())
        return;
    match_ = std::clamp<int64_t>(match_ + by, 0, int64_t(matches_.size()) - 1);
    results_->setSelectedRowNotify(match_, false);
    results_->scrollToShowSelection();
}

// Builds a new list from citations_, so a pointer got earlier from chosenCitation is no longer
// valid.
void VXBibliographyPalette::setSortAlphabetically(bool alphabetically)
{
    // Stores only a real change of order. On the constructor's call list_ is still null, so merely
    // opening the palette writes no setting.
    if (list_ && list_->isAlphabetical() != alphabetically)
        pf::UserDefaults::standard()->setBoolForKey(!alphabetically, VXBibliographySortByAppearanceDefault);
    list_ = std::make_unique<VXCitationList>(citations_, alphabetically);
    alphabetical_->setOn(alphabetically);
    appearance_->setOn(!alphabetically);
    // A row number from the old order could name a different citation in the new one.
    citation_ = -1;
    citationsTable_->reloadData();
    citationsTable_->setSelectedRowNotify(-1, false);
}

// The citations table has 0 rows until list_ exists, so it can be asked during construction.
uint64_t VXBibliographyPalette::numberOfRowsForVXTableView(VXTableView& table)
{
    return &table == results_ ? matches_.size() : list_ ? list_->items().size() : 0;
}

// Rows are checked against the current contents, and one outside them gives a null string.
QString VXBibliographyPalette::stringForRowTableView(int64_t row, VXTableView& table)
{
    if (row < 0)
        return QString();
    if (&table == results_)
        return uint64_t(row) < matches_.size() ? VXReferenceSummary(matches_[size_t(row)]->csl) : QString();
    return list_ && uint64_t(row) < list_->items().size() ? list_->items()[size_t(row)].presentationString() : QString();
}

// A row outside the contents becomes -1, that is, nothing chosen. Choosing a citation also reports
// its mapLocation through selectCitation, if that is set; choosing a reference reports nothing.
void VXBibliographyPalette::tableViewSelectedRowIndex(VXTableView& table, int64_t row)
{
    if (&table == results_) {
        match_ = row >= 0 && uint64_t(row) < matches_.size() ? row : -1;
        return;
    }
    citation_ = list_ && row >= 0 && uint64_t(row) < list_->items().size() ? row : -1;
    if (citation_ >= 0 && selectCitation)
        selectCitation(list_->items()[size_t(citation_)].mapLocation);
}

// The row is chosen first because finish checks for a chosen item. A double-click outside the rows
// leaves -1, so finish beeps and the window stays open.
void VXBibliographyPalette::tableViewDoubleClickInRowIndexEvent(VXTableView& table, int64_t row, const pf::ui::MouseEvent&)
{
    tableViewSelectedRowIndex(table, row);
    finish(&table == results_ ? Choice::Insert : Choice::EditCitation);
}

// Points at the library's record, not a copy, and is null when no row is chosen.
const VXReferenceRecord* VXBibliographyPalette::chosenReference() const
{
    return match_ >= 0 && uint64_t(match_) < matches_.size() ? matches_[size_t(match_)] : nullptr;
}

// The item lives in list_, so the pointer ends with the next change of order or with the palette.
const VXCitationListItem* VXBibliographyPalette::chosenCitation() const
{
    return list_ && citation_ >= 0 && uint64_t(citation_) < list_->items().size() ? &list_->items()[size_t(citation_)] : nullptr;
}

// choice_ starts at None, so a loop ended by anything but finish reads as closed without a choice.
// The chosen rows are kept after the run.
VXBibliographyPalette::Choice VXBibliographyPalette::runForWindow(pf::ui::Window* parent)
{
    window_->setParentWindow(parent);
    VXCentreWindowOnMainScreen(*window_);
    running_ = true;
    choice_ = Choice::None;
    // With the text selected, typing replaces the proposed search.
    search_->selectText();
    pf::ui::Application::shared()->runModalForWindow(*window_);
    running_ = false;
    return choice_;
}

// Does nothing outside a run. A successful call clears running_ itself, so a second one before the
// loop has ended cannot change the choice.
void VXBibliographyPalette::finish(Choice choice)
{
    if (!running_)
        return;
    // Nothing chosen to act on: the window stays.
    const bool needsReference = choice == Choice::Insert || choice == Choice::InspectReference;
    // None needs neither kind of item, so Close and Escape work even with both tables empty.
    const bool needsCitation = choice == Choice::InspectCitation || choice == Choice::EditCitation;
    if ((needsReference && !chosenReference()) || (needsCitation && !chosenCitation())) {
        pf::ui::Application::beep();
        return;
    }
    // Set before the loop is stopped, because runForWindow returns choice_ and ignores the code
    // given to stopModal.
    choice_ = choice;
    running_ = false;
    window_->orderOut();
    if (pf::ui::Application* application = pf::ui::Application::shared(); application && application->isRunningModal())
        application->stopModal(choice == Choice::None ? 0 : 1);
}
