// The markers palette over clients whose selection the test sets: the rows
// for a text client and for a client where "any marker" is a value, the
// checks it shows for the selection, what each control sends, that it
// follows its front clients alone and is off without them, and that a
// change of the markers library shows at once.

#include "palettes/markers/VXMarkingsPalette.h"

#include "foundation/ui/VXHeadlessInterfaceServices.h"
#include "libraries/markers/VXMarkersManager.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "pf/Array.h"
#include "pf/NotificationCenter.h"
#include "pf/Null.h"
#include "pf/ui/Menu.h"
#include "pf/ui/Window.h"
#include "platform-ui/testing/UiTestApplication.h"
#include "controls/buttons/VXBlockBasedButton.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Looks a marker up by its value. The tests compare the returned pointer with what the palette
// gives for a row, so they rely on one value yielding one and the same object each time.
VXMarkerType* marker(int32_t value) { return VXMarkerType::markerTypeWithValue(value); }

// Builds the array a client hands out as its selected markers. With endWithNull a pf::Null object
// follows the markers, which is how a client says that its selection is "any or no marker";
// markings({4}, true) thus holds marker 4 and then the null object.
pf::Ref<pf::Array> markings(std::initializer_list<int32_t> values, bool endWithNull = false)
{
    auto array = pf::MutableArray::create();
    for (int32_t value : values)
        array->addObject(pf::Ref<pf::Object>(marker(value)));
    if (endWithNull)
        array->addObject(pf::Ref<pf::Object>(pf::Null::null()));
    // The array handed out is made from the vector of the mutable one, so the clients hold a plain
    // pf::Array.
    return pf::Array::withVector(array->objects());
}

// A selection whose markers the test sets; records every marker applied
// (-1 for none).
class MarkerClient : public VXMarkerAttributesUIClient {
public:
    // The argument decides which of the two row layouts the palette shows: false for a text
    // client, true for one where "any marker" is a value.
    explicit MarkerClient(bool any = false) : any(any) {}
    bool any;
    // Starts as an empty array rather than a null reference, so a client that sets nothing stands
    // for text with no markers.
    pf::Ref<pf::Array> selection = markings({});
    std::vector<int32_t> applied;

    bool supportsAnyTextMarker() override { return any; }
    pf::Ref<pf::Array> selectedMarkings() override { return selection; }
    // A null type ends up as -1 through the failed cast, and so would an object that is not a
    // marker. A marker of value 0 is recorded as 0, so "no marker" as a value stays distinct from
    // removing the marker.
    void applyMarker(pf::Object* type) override
    {
        const auto* m = dynamic_cast<const VXMarkerType*>(type);
        applied.push_back(m ? m->value() : -1);
    }
};

class NavigationClient : public VXMarkerNavigationUIClient {
public:
    // (marker value or -1 for any, backward)
    std::vector<std::pair<int32_t, bool>> searches;
    // A null type means a search for any marker and is recorded as -1. Searches are kept in the
    // order they arrive, so a test can compare a whole run of clicks at once.
    void findMarkedTextOfTypeBackward(VXMarkerType* type, bool backward) override
    {
        searches.emplace_back(type ? type->value() : -1, backward);
    }
    // Finding is always possible for this client, so whether the find controls are on depends on
    // the palette's own state and on the client being registered.
    bool canFindMarkedTextOfTypeBackward(VXMarkerType*, bool) override { return true; }
};

// The palette's surface lent to a window, as a heap lends it a place.
class MarkingsPalette : public ::testing::Test {
protected:
    // Puts the headless services in place first, then makes the window and adds the surface to it.
    // The surface has to be in the window because a hidden palette shows no checks.
    void SetUp() override
    {
        VXInterfaceServices::setShared(&services_);
        // The comma operator runs uitest::application() before the rectangle is made, so the
        // application exists by the time the window is constructed.
        window_ = std::make_unique<pf::ui::Window>((uitest::application(), pf::makeRect(50, 50, 260, 380)),
                                                   pf::ui::Window::Titled);
        // The view tree takes its children as unique_ptr, yet the palette keeps using the surface.
        // This pointer is therefore a loan, and it has to be given back with release() before the
        // window goes.
        window_->contentView()->addSubview(std::unique_ptr<pf::ui::View>(palette_.paletteSurface()));
    }
    void TearDown() override
    {
        // Taking the surface out and releasing the pointer keeps the window from deleting a view
        // that still belongs to the palette. It must come before window_.reset().
        palette_.paletteSurface()->removeFromSuperview().release();
        window_.reset();
        // The shared services point at a member of this fixture, so the pointer is cleared before
        // that member is destroyed.
        VXInterfaceServices::setShared(nullptr);
    }
    VXTableView& list() { return *palette_.markingsList(); }
    // Collects the check of each row from top to bottom: 0 is off, 1 is on and -1 is mixed. The
    // length follows the row count, so it is 10 or 11 depending on the client.
    std::vector<int> states()
    {
        std::vector<int> all;
        for (int64_t row = 0; row < int64_t(list().numberOfRows()); ++row)
            all.push_back(palette_.cellStateForRowTableView(row, list()));
        return all;
    }
    // Asks for the row's context menu and returns its titles, with "-" for a separator and an
    // empty list when there is no menu. Asking can also select the row, so a call here may change
    // the state that later lines see.
    std::vector<QString> menuTitles(int64_t row)
    {
        std::vector<QString> titles;
        std::unique_ptr<pf::ui::Menu> menu = palette_.tableViewMenuForRow(list(), row);
        if (!menu)
            return titles;
        for (const auto& item : menu->items())
            titles.push_back(item->isSeparator ? QStringLiteral("-") : item->title);
        return titles;
    }

    VXHeadlessInterfaceServices services_;
    std::unique_ptr<pf::ui::Window> window_;
    VXMarkingsPalette palette_;
    MarkerClient text_;
    MarkerClient finder_{true};
    NavigationClient pane_;
};

// A text client has "None", a separator and markers 1 to 8, which makes 10 rows with marker v on
// row v + 1. A client that takes any marker has an extra "no marker" row at 2, so there are 11
// rows and marker v moves to row v + 2.
TEST_F(MarkingsPalette, RowsFollowWhetherTheClientTakesAnyMarker)
{
    EXPECT_EQ(list().numberOfRows(), 10u) << "no client";
    palette_.registerFrontMarkerAttributesUIClient(&text_);
    ASSERT_EQ(list().numberOfRows(), 10u);
    EXPECT_EQ(palette_.stringForRowTableView(0, list()), "None");
    EXPECT_EQ(palette_.stringForRowTableView(1, list()), "");
    // Row 1 is the separator: its text is empty and it cannot be selected.
    EXPECT_FALSE(palette_.tableViewCanSelectRow(list(), 1));
    for (int32_t value = 1; value <= 8; ++value) {
        EXPECT_EQ(palette_.markerTypeForRow(value + 1), marker(value));
        EXPECT_EQ(palette_.stringForRowTableView(value + 1, list()), marker(value)->stringDescription());
    }
    EXPECT_EQ(palette_.markerTypeForRow(0), nullptr);
    // Row 0 stands for no marker at all, so it has neither a marker type nor a swatch.
    EXPECT_EQ(palette_.tableViewImageForRowSelected(list(), 0, false), nullptr);
    ASSERT_NE(palette_.tableViewImageForRowSelected(list(), 2, false), nullptr);
    EXPECT_EQ(palette_.tableViewImageForRowSelected(list(), 2, false)->size().width, VXMarkingsPalette::SwatchWidth);

    // The surface is not flipped: the list keeps its top where it was when
    // it grows or shrinks by a row.
    const double top = pf::maxY(list().frame());
    palette_.registerFrontMarkerAttributesUIClient(&finder_);
    ASSERT_EQ(list().numberOfRows(), 11u);
    EXPECT_EQ(pf::maxY(list().frame()), top);
    // In unflipped coordinates y grows upwards. For the top edge to stay put while the height
    // grows by a row, the frame's origin has to move down by one row height.
    EXPECT_EQ(list().frame().size.height, 11.0 * list().rowHeight());
    EXPECT_EQ(palette_.stringForRowTableView(0, list()), "<any or no marker>");
    EXPECT_EQ(palette_.stringForRowTableView(2, list()), "no marker");
    EXPECT_EQ(palette_.markerTypeForRow(2), marker(0));
    EXPECT_EQ(palette_.markerTypeForRow(10), marker(8));
    // Row 11 is one past the last of the 11 rows, and asking for it gives null.
    EXPECT_EQ(palette_.markerTypeForRow(11), nullptr);
}

// One marker in the selection is shown as on, several as mixed. For {2, 5} in a text client the
// rows are 2 + 1 = 3 and 5 + 1 = 6, both -1. For marker 4 followed by the null object, row 0 is on
// and marker 4 is mixed on row 4 + 2 = 6.
TEST_F(MarkingsPalette, ChecksShowTheMarkersOfTheSelection)
{
    struct Case {
        const char* what;
        bool any;
        pf::Ref<pf::Array> selection;
        std::vector<int> expected;
    };
    const std::vector<Case> cases = {
        {"inside marker 3", false, markings({3}), {0, 0, 0, 0, 1, 0, 0, 0, 0, 0}},
        {"over markers 2 and 5", false, markings({2, 5}), {0, 0, 0, -1, 0, 0, -1, 0, 0, 0}},
        {"no marker", false, markings({}), {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"any or no marker", true, markings({4}, true), {1, 0, 0, 0, 0, 0, -1, 0, 0, 0, 0}},
        {"text without a marker", true, markings({0}), {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        MarkerClient client(c.any);
        client.selection = c.selection;
        palette_.registerFrontMarkerAttributesUIClient(&client);
        EXPECT_EQ(states(), c.expected) << c.what;
        // The client lives for one pass of the loop, so it resigns before it is destroyed and the
        // palette is not left pointing at it.
        palette_.resignFrontMarkerAttributesUIClient(&client);
    }

    // A hidden palette shows no checks.
    text_.selection = markings({3});
    palette_.registerFrontMarkerAttributesUIClient(&text_);
    palette_.paletteSurface()->removeFromSuperview().release();
    // Round brackets are needed here: vector<int>(10, 0) is ten zeros, while braces would give the
    // two elements 10 and 0.
    EXPECT_EQ(states(), std::vector<int>(10, 0));
    // With the surface back in the window, marker 3 is checked on row 4 again without the client
    // registering anew. TearDown then finds the surface where SetUp put it.
    window_->contentView()->addSubview(std::unique_ptr<pf::ui::View>(palette_.paletteSurface()));
    EXPECT_EQ(palette_.cellStateForRowTableView(4, list()), 1);
}

// The palette keeps the markers it has read from its client. Changing the client's selection has
// no effect until the client calls for an adjust; then the check moves from row 4 (marker 3) to
// row 7 (marker 6).
TEST_F(MarkingsPalette, TheSelectionChangingShowsOnTheClientsAdjust)
{
    text_.selection = markings({3});
    palette_.registerFrontMarkerAttributesUIClient(&text_);
    EXPECT_EQ(palette_.cellStateForRowTableView(4, list()), 1);
    text_.selection = markings({6});
    EXPECT_EQ(palette_.cellStateForRowTableView(4, list()), 1) << "read once until told";
    palette_.adjustForMarkerAttributesUIClient(&text_);
    EXPECT_EQ(palette_.cellStateForRowTableView(4, list()), 0);
    EXPECT_EQ(palette_.cellStateForRowTableView(7, list()), 1);
}

// Both clients are registered, so a step that went to the wrong one would show up in its record.
// The records grow through the test, and each expectation covers all the steps so far.
TEST_F(MarkingsPalette, EachControlSendsOneStep)
{
    palette_.registerFrontMarkerAttributesUIClient(&text_);
    palette_.registerFrontMarkerNavigationClient(&pane_);

    // Row 5 holds marker 5 - 1 = 4, which is the value Apply sends.
    list().setSelectedRow(5);
    ASSERT_TRUE(palette_.applyButton()->isEnabled());
    palette_.applyButton()->handleClick();
    EXPECT_EQ(text_.applied, std::vector<int32_t>{4});
    list().setSelectedRow(0);
    palette_.applyButton()->handleClick();
    // The extra round brackets keep the preprocessor from splitting the macro's arguments at the
    // comma inside the braces.
    EXPECT_EQ(text_.applied, (std::vector<int32_t>{4, -1})) << "None removes the marker";

    pf::ui::MouseEvent plain;
    plain.clickCount = 2;
    // A double click without modifiers applies the marker of the row clicked, here 7 - 1 = 6,
    // whatever row is selected; row 0 still is.
    palette_.tableViewDoubleClickInRowIndexEvent(list(), 7, plain);
    EXPECT_EQ(text_.applied, (std::vector<int32_t>{4, -1, 6}));

    palette_.nextButton()->handleClick();
    palette_.previousButton()->handleClick();
    // The command key turns the same double click into a forward search for the row's marker, so
    // row 3 gives {2, false} and nothing is applied.
    pf::ui::MouseEvent command = plain;
    command.modifiers = pf::ui::ModifierCommand;
    palette_.tableViewDoubleClickInRowIndexEvent(list(), 3, command);
    EXPECT_EQ(pane_.searches, (std::vector<std::pair<int32_t, bool>>{{-1, false}, {-1, true}, {2, false}}));
    EXPECT_EQ(services_.beeps(), 0);
    // Row 0 has no marker to search for. The palette beeps and sends nothing, so both records keep
    // their three entries.
    palette_.tableViewDoubleClickInRowIndexEvent(list(), 0, command);
    EXPECT_EQ(services_.beeps(), 1) << "no single marker to look for";
    EXPECT_EQ(pane_.searches.size(), 3u);
    EXPECT_EQ(text_.applied.size(), 3u);
}

TEST_F(MarkingsPalette, ARowsMenuAppliesOrFindsItsMarker)
{
    palette_.registerFrontMarkerAttributesUIClient(&text_);
    palette_.registerFrontMarkerNavigationClient(&pane_);
    // This has to come before the other menus, because the separator row has no menu of its own
    // and falls back on the selected row. With nothing selected the result is null.
    EXPECT_EQ(palette_.tableViewMenuForRow(list(), 1), nullptr) << "the separator, nothing selected";
    const QString name = marker(4)->stringDescription();
    EXPECT_EQ(menuTitles(5), (std::vector<QString>{"Apply \"" + name + "\"", "-",
                                                   "Find Next Occurrence of \"" + name + "\"",
                                                   "Find Previous Occurrence of \"" + name + "\""}));
    // Asking for the menu of row 5 also selected that row.
    EXPECT_EQ(list().selectedRow(), 5);
    std::unique_ptr<pf::ui::Menu> menu = palette_.tableViewMenuForRow(list(), 5);
    // Item 1 is the separator, so the items run are find next, find previous and apply, each for
    // marker 4. An action takes its own item as argument.
    menu->items()[2]->action(*menu->items()[2]);
    menu->items()[3]->action(*menu->items()[3]);
    menu->items()[0]->action(*menu->items()[0]);
    EXPECT_EQ(pane_.searches, (std::vector<std::pair<int32_t, bool>>{{4, false}, {4, true}}));
    EXPECT_EQ(text_.applied, std::vector<int32_t>{4});

    // Row 5 is already selected by the menus above, so the result does not depend on which of the
    // two arguments is evaluated first.
    EXPECT_EQ(menuTitles(1), menuTitles(5)) << "the separator row keeps the selection";
    EXPECT_EQ(list().selectedRow(), 5);
    // For row 0 there is no marker to find, so its menu holds the removal alone, without a
    // separator or find items.
    EXPECT_EQ(menuTitles(0), std::vector<QString>{"Remove Marker"});
}

TEST_F(MarkingsPalette, FollowsOnlyItsFrontClients)
{
    MarkerClient other;
    other.selection = markings({8});
    text_.selection = markings({2});
    palette_.registerFrontMarkerAttributesUIClient(&text_);
    EXPECT_EQ(palette_.cellStateForRowTableView(3, list()), 1);
    // An adjust or a resign from a client that is not in front is ignored: text_ stays in front,
    // and marker 8 of the other client is not checked on row 9.
    palette_.adjustForMarkerAttributesUIClient(&other);
    palette_.resignFrontMarkerAttributesUIClient(&other);
    EXPECT_EQ(palette_.frontAttributesClient(), &text_);
    EXPECT_EQ(palette_.cellStateForRowTableView(9, list()), 0);

    NavigationClient otherPane;
    palette_.registerFrontMarkerNavigationClient(&pane_);
    palette_.resignFrontMarkerNavigationClient(&otherPane);
    palette_.nextButton()->handleClick();
    EXPECT_EQ(pane_.searches.size(), 1u);
    EXPECT_TRUE(otherPane.searches.empty());

    // The selected row is kept when another client of the same layout comes to the front. Apply
    // then sends marker 3 - 1 = 2 to the new client, and the former one gets nothing.
    list().setSelectedRow(3);
    palette_.registerFrontMarkerAttributesUIClient(&other);
    EXPECT_EQ(palette_.cellStateForRowTableView(9, list()), 1);
    palette_.applyButton()->handleClick();
    EXPECT_TRUE(text_.applied.empty());
    EXPECT_EQ(other.applied, std::vector<int32_t>{2});
}

TEST_F(MarkingsPalette, IsOffWithoutClientsAndWhileDisabled)
{
    // Gives the states in the order list, Apply, Previous, Next.
    auto enabled = [this] {
        return std::vector<bool>{list().isEnabled(), palette_.applyButton()->isEnabled(),
                                 palette_.previousButton()->isEnabled(), palette_.nextButton()->isEnabled()};
    };
    EXPECT_EQ(enabled(), (std::vector<bool>{false, false, false, false}));
    palette_.registerFrontMarkerNavigationClient(&pane_);
    // The two kinds of client switch their own controls: the navigation client turns on the find
    // buttons, the attributes client the list and, once a row is selected, Apply.
    EXPECT_EQ(enabled(), (std::vector<bool>{false, false, true, true}));
    palette_.registerFrontMarkerAttributesUIClient(&text_);
    EXPECT_EQ(enabled(), (std::vector<bool>{true, false, true, true})) << "Apply waits for a row";
    list().setSelectedRow(2);
    EXPECT_EQ(enabled(), (std::vector<bool>{true, true, true, true}));
    palette_.setPaletteEnabled(false);
    EXPECT_EQ(enabled(), (std::vector<bool>{false, false, false, false}));
    // A click handled by a disabled button must reach no client, although both are still
    // registered.
    palette_.applyButton()->handleClick();
    palette_.nextButton()->handleClick();
    EXPECT_TRUE(text_.applied.empty());
    EXPECT_TRUE(pane_.searches.empty());
    // The palette is enabled again before the clients resign, so the last expectation shows that
    // their absence alone turns the controls off.
    palette_.setPaletteEnabled(true);
    palette_.resignFrontMarkerAttributesUIClient(&text_);
    palette_.resignFrontMarkerNavigationClient(&pane_);
    EXPECT_EQ(enabled(), (std::vector<bool>{false, false, false, false}));
}

TEST_F(MarkingsPalette, TheMarkersLibraryChangingShowsAtOnce)
{
    palette_.registerFrontMarkerAttributesUIClient(&text_);
    ASSERT_EQ(list().numberOfRows(), 10u);
    const QString saved = marker(5)->stringDescription();
    const QString renamed = QStringLiteral("Check the date");
    // Marker names are shared by the whole process, so the old name is saved above and put back at
    // the end. The expectations after this line are EXPECT, which do not leave the test early, so
    // the restoring line is reached.
    VXMarkerType::setMarkerNameForMarkerType(&renamed, 5);
    // The list is read again on the library's notice alone.
    text_.any = true;
    pf::NotificationCenter::defaultCenter().postNotification(VXMarkersManager::markersDidChangeNotificationName(),
                                                             nullptr);
    EXPECT_EQ(list().numberOfRows(), 11u);
    // With the client now taking any marker, marker 5 is on row 5 + 2 = 7.
    EXPECT_EQ(palette_.stringForRowTableView(7, list()), renamed);
    VXMarkerType::setMarkerNameForMarkerType(&saved, 5);
}

} // namespace

namespace markersmenutest {

// A copy of what a test needs from a menu item, since the menu itself is gone when entries
// returns.
struct Entry {
    QString title;
    QString key;
    pf::ui::ItemState state;
    bool enabled;
};

// Builds the menu and then adjusts it, in that order, because the adjusting sets checks and
// enabling on items that must already be there. The item put in beforehand shows that building
// clears the menu first.
std::vector<Entry> entries(VXMarkingsPalette& palette)
{
    pf::ui::Menu menu;
    menu.addItemWithTitle(QStringLiteral("left over"));
    palette.buildMarkerMenuInMenu(menu);
    palette.adjustMarkersMenuWithMenu(menu);
    std::vector<Entry> all;
    for (const auto& item : menu.items())
        all.push_back({item->isSeparator ? QStringLiteral("-") : item->title, item->keyEquivalent, item->state, item->enabled});
    return all;
}

} // namespace markersmenutest

// The menu's items: the clear item, a separator, the markers with their
// digits, a separator and the two find items; for a client where any
// marker matches, "no marker" is an item of its own and takes the 0.
TEST_F(MarkingsPalette, TheMarkersMenuListsTheMarkersWithTheirDigitsAndTheFindItems)
{
    palette_.registerFrontMarkerAttributesUIClient(&text_);
    std::vector<markersmenutest::Entry> items = markersmenutest::entries(palette_);
    // One clear item, a separator, eight markers, a separator and two find items make 13. The item
    // for marker v is at v + 1, as in the list.
    ASSERT_EQ(items.size(), 13u) << "the menu's old items are gone";
    EXPECT_EQ(items[0].title, QStringLiteral("None"));
    EXPECT_EQ(items[0].key, QStringLiteral("Ctrl+Meta+0"));
    EXPECT_EQ(items[1].title, QStringLiteral("-"));
    for (int32_t value = 1; value <= 8; ++value) {
        EXPECT_EQ(items[size_t(value) + 1].title, marker(value)->stringDescription());
        EXPECT_EQ(items[size_t(value) + 1].key, QStringLiteral("Ctrl+Meta+%1").arg(value));
    }
    EXPECT_EQ(items[10].title, QStringLiteral("-"));
    EXPECT_EQ(items[11].key, QStringLiteral("Ctrl+Meta+["));
    EXPECT_EQ(items[12].key, QStringLiteral("Ctrl+Meta+]"));

    palette_.registerFrontMarkerAttributesUIClient(&finder_);
    items = markersmenutest::entries(palette_);
    // "no marker" at index 2 adds one item. It also takes over the 0 key, so the clear item is
    // left without a key.
    ASSERT_EQ(items.size(), 14u);
    EXPECT_EQ(items[0].title, QStringLiteral("<any or no marker>"));
    EXPECT_TRUE(items[0].key.isEmpty());
    EXPECT_EQ(items[2].title, QStringLiteral("no marker"));
    EXPECT_EQ(items[2].key, QStringLiteral("Ctrl+Meta+0"));
}

// Checks and enabling follow the selection and the clients: one marker is
// checked, several are each mixed; without clients nothing is on.
TEST_F(MarkingsPalette, TheMarkersMenuChecksTheSelectionsMarkersAndIsOffWithoutClients)
{
    using State = pf::ui::ItemState;
    std::vector<markersmenutest::Entry> items = markersmenutest::entries(palette_);
    for (const auto& item : items)
        EXPECT_FALSE(item.enabled) << item.title.toStdString();

    palette_.registerFrontMarkerAttributesUIClient(&text_);
    text_.selection = markings({3});
    items = markersmenutest::entries(palette_);
    // The first eleven items run from the clear item to the second separator; marker 3 is at 3 + 1
    // = 4.
    for (size_t at = 0; at < 11; ++at)
        EXPECT_EQ(items[at].state, at == 4 ? State::On : State::Off) << at;
    EXPECT_TRUE(items[4].enabled);
    EXPECT_FALSE(items[11].enabled) << "finding needs the pane";

    // The palette keeps what it has read of a selection until told, so the client resigns and
    // comes back before its markers change.
    palette_.resignFrontMarkerAttributesUIClient(&text_);
    palette_.registerFrontMarkerAttributesUIClient(&text_);
    text_.selection = markings({2, 5});
    palette_.registerFrontMarkerNavigationClient(&pane_);
    items = markersmenutest::entries(palette_);
    EXPECT_EQ(items[3].state, State::Mixed);
    EXPECT_EQ(items[6].state, State::Mixed);
    EXPECT_EQ(items[4].state, State::Off);
    EXPECT_TRUE(items[11].enabled);

    palette_.registerFrontMarkerAttributesUIClient(&finder_);
    finder_.selection = markings({}, true);
    items = markersmenutest::entries(palette_);
    EXPECT_EQ(items[0].state, State::On) << "the null marking checks <any or no marker>";
}

// A chosen item sends its marker (none for the clear item) or the search.
TEST_F(MarkingsPalette, TheMarkersMenuItemsSendTheirMarkerOrTheirSearch)
{
    palette_.registerFrontMarkerAttributesUIClient(&text_);
    palette_.registerFrontMarkerNavigationClient(&pane_);
    pf::ui::Menu menu;
    palette_.buildMarkerMenuInMenu(menu);
    // Index 7 is marker 6. Index 11 searches backward and index 12 forward, which is the reverse
    // of the order in a row's menu, where find next comes first.
    for (size_t at : {size_t(0), size_t(7), size_t(11), size_t(12)})
        menu.items()[at]->action(*menu.items()[at]);
    EXPECT_EQ(text_.applied, (std::vector<int32_t>{-1, 6}));
    EXPECT_EQ(pane_.searches, (std::vector<std::pair<int32_t, bool>>{{-1, true}, {-1, false}}));
}
