// The autotitle palette over a client whose configuration, capabilities,
// selection and auto-indent status the test sets: the rows it lists, the
// marks that follow the selection, what its buttons send (or the beep when
// the client refuses), the level buttons in both directions, the rows it
// remembers for five clients, and its menus.

#include "palettes/autotitles/VXAutotitlePalette.h"
#include "palettes/autotitles/VXAutotitleTPalette.h"
#include "palettes/tests/AutotitleTestConfiguration.h"

#include "foundation/ui/VXHeadlessInterfaceServices.h"
#include "text/locations/VXDocumentTextRange.h"
#include "platform-ui/testing/UiTestApplication.h"
#include "controls/buttons/VXBlockBasedButton.h"
#include "controls/buttons/VXSquareButton.h"

#include "pf/ui/Menu.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using autotitletest::autotitle;

// A client that records what it is sent: (what, stream or type).
class AutotitleClient : public VXAutotitlePaletteClient {
public:
    // The palette is given a plain pointer to this, so the client keeps the ownership and has to
    // live as long as the palette may ask.
    pf::Ref<VXAutotitleConfiguration> configuration = autotitletest::configuration();
    // Everything is allowed at first; a test turns off the one capability it is about and then has
    // the palette read the client again.
    bool structures = true, captions = true, batch = true, editable = true;
    // A set of VXAutoindent flags. With 0 the palette hides its level buttons and inserts headings
    // in the plain way.
    uint32_t status = 0;
    QStringList selection;
    pf::Ref<VXAutotitle> selected;
    // Kept in the order of arrival. Commands without an argument leave the second half empty.
    std::vector<std::pair<QString, QString>> sent;

    const VXAutotitleConfiguration* autotitleConfiguration() override { return configuration.get(); }
    bool canEditAutotitleConfiguration() override { return editable; }
    bool canInsertStructureAutotitles() override { return structures; }
    bool canInsertCaptionAutotitles() override { return captions; }
    bool canBatchInsertAutotitles() override { return batch; }
    void batchInsertAutotitlesForStream(const QString& stream) override { sent.emplace_back("batch", stream); }
    void insertAutotitleForStreamIdentification(const QString& stream) override { sent.emplace_back("insert", stream); }
    void applyAutotitleLevelManipulationType(int32_t type) override { sent.emplace_back("level", QString::number(type)); }
    void applyAutotitleLevelManipulationTypeStreamIdentification(int32_t type, const QString& stream) override
    {
        // Both level commands are logged as "level", and the stream after the number tells them
        // apart: type 6 for "section" reads "6 section", while a level button leaves just "2".
        sent.emplace_back("level", QString::number(type) + " " + stream);
    }
    uint32_t autoindentStatus() override { return status; }
    QStringList selectedAutotitleStreams() override { return selection; }
    void applyContinuationOverridesOnSetup() override { sent.emplace_back("save continuation", QString()); }
    void editAutotitleConfiguration() override { sent.emplace_back("configure", QString()); }
    bool editingEnabled() override { return true; }
    void configureFormattingForStreamWithIDMention(const QString& stream, bool mention) override
    {
        sent.emplace_back(mention ? "format mention" : "format", stream);
    }
    pf::Ref<VXAutotitle> selectedAutoTitleForAutotitlePalette() override { return selected; }
    pf::Ref<VXDocumentTextRange> selectedAutoTitleLocationForAutotitlePalette() override
    {
        // Follows the selected autotitle, so the two can never disagree: without one there is no
        // location either.
        return selected ? VXDocumentTextRange::plainLocation(4)->locationByMakingInline(kILT_Autotitle) : nullptr;
    }
    void editSelectedAutotitleForAutotitlePalette() override { sent.emplace_back("edit", QString()); }
    void jumpToXRefReferenceForAutotitlePalette(const QString& target) override { sent.emplace_back("jump", target); }
};

// Null gives an empty list, and a separator is written as "-", so one comparison covers order,
// titles and grouping. Submenus are not entered; a test looks into them itself.
std::vector<QString> titlesOf(const pf::ui::Menu* menu)
{
    std::vector<QString> titles;
    if (!menu)
        return titles;
    for (const auto& item : menu->items())
        titles.push_back(item->isSeparator ? QStringLiteral("-") : item->title);
    return titles;
}

// Each test has a palette of its own and not the shared one, so rows remembered for clients cannot
// pass from one test to the next. No client is registered at the start.
class AutotitlePalette : public ::testing::Test {
protected:
    void SetUp() override
    {
        uitest::application();
        VXInterfaceServices::setShared(&services_);
    }
    void TearDown() override { VXInterfaceServices::setShared(nullptr); }
    VXTableView& list() { return *palette_.listView(); }
    // Asks the palette for the state of each row as the table would: 0 is no mark, 1 a check and
    // -1 a dash.
    std::vector<int> marks()
    {
        std::vector<int> states;
        for (uint64_t row = 0; row < list().numberOfRows(); ++row)
            states.push_back(palette_.cellStateForRowTableView(int64_t(row), list()));
        return states;
    }
    // Clears the log, runs the action and returns a copy, so an expectation sees just what that
    // action sent. It reads the log straight away and would miss anything sent later from the
    // event loop.
    std::vector<std::pair<QString, QString>> sentAfter(const std::function<void()>& action)
    {
        client_.sent.clear();
        action();
        return client_.sent;
    }

    VXHeadlessInterfaceServices services_;
    VXAutotitlePalette palette_;
    AutotitleClient client_;
};

TEST_F(AutotitlePalette, ListsTheClientsStreamsInOrderWithTheirLevelsAndKinds)
{
    EXPECT_EQ(list().numberOfRows(), 0u) << "no client";
    EXPECT_FALSE(palette_.insertButton()->isEnabled());
    EXPECT_FALSE(palette_.configureButton()->isEnabled());

    palette_.registerFrontClient(&client_);
    ASSERT_EQ(list().numberOfRows(), 4u);
    std::vector<QString> names;
    for (int64_t row = 0; row < 4; ++row)
        names.push_back(palette_.stringForRowTableView(row, list()));
    EXPECT_EQ(names, (std::vector<QString>{"Chapter", "Section", "Figure", QString::fromUtf8("פרק")}));
    EXPECT_EQ(palette_.indentForRowTableView(1, list()), 1u) << "the section stands below its chapter";
    EXPECT_EQ(palette_.indentForRowTableView(0, list()), 0u);
    // No colour at all means the list's default one, so a heading is recognised by an empty answer
    // and not by a certain colour.
    EXPECT_FALSE(palette_.tableViewColorForRowDarkMode(list(), 0, false)) << "headings in the list's colour";
    EXPECT_TRUE(palette_.tableViewColorForRowDarkMode(list(), 2, false)) << "captions in their own";
    ASSERT_TRUE(palette_.tableViewImageForRowSelected(list(), 2, true));
    EXPECT_TRUE(palette_.configureButton()->isEnabled());

    // A client that takes no captions: their row is off, and cannot insert.
    client_.captions = false;
    // Changing the client's flag tells the palette nothing. It has to be asked to adjust before
    // rows and buttons follow.
    palette_.adjustForClient(&client_);
    EXPECT_TRUE(palette_.tableViewRowEnabled(list(), 0));
    EXPECT_FALSE(palette_.tableViewRowEnabled(list(), 2));
    list().setSelectedRow(0);
    EXPECT_TRUE(palette_.insertButton()->isEnabled());
    EXPECT_TRUE(palette_.batchInsertButton()->isEnabled());
    list().setSelectedRow(2);
    // The attempt on row 2 must not clear the selection either: row 0, chosen before, stays.
    EXPECT_EQ(list().selectedRow(), 0) << "an insertion the client refuses is no row to choose";
    client_.captions = true;
    palette_.adjustForClient(&client_);
    list().setSelectedRow(2);
    EXPECT_TRUE(palette_.insertButton()->isEnabled());
    // The client still allows batch insertion here; it is the kind of the chosen row that turns
    // the button off.
    EXPECT_FALSE(palette_.batchInsertButton()->isEnabled()) << "only headings are batch inserted";
    list().setSelectedRow(0);

    // Turned off, nothing may be inserted; on again, the client is read anew.
    palette_.setPaletteEnabled(false);
    list().setSelectedRow(0);
    EXPECT_FALSE(palette_.insertButton()->isEnabled());
    EXPECT_FALSE(palette_.configureButton()->isEnabled());
    palette_.setPaletteEnabled(true);
    // No row is chosen after the palette is turned on again, so the insert button also shows that
    // a row is still selected.
    EXPECT_TRUE(palette_.insertButton()->isEnabled());

    palette_.resignFrontClient(&client_);
    EXPECT_EQ(list().numberOfRows(), 0u);
    // The list is empty by now, so row 0 lies outside it. The answer has to be no, without looking
    // up a stream.
    EXPECT_FALSE(palette_.tableViewCanSelectRow(list(), 0));
}

TEST_F(AutotitlePalette, MarksFollowTheStreamsOfTheSelection)
{
    palette_.registerFrontClient(&client_);
    EXPECT_EQ(marks(), (std::vector<int>{0, 0, 0, 0}));
    client_.selection = {"perek"};
    // The light refresh is enough for the marks. "perek" is the fourth stream, so the last of the
    // four states becomes 1.
    palette_.smallAdjustForClient(&client_);
    EXPECT_EQ(marks(), (std::vector<int>{0, 0, 0, 1})) << "one stream: a check";
    client_.selection = {"section", "figure"};
    palette_.smallAdjustForClient(&client_);
    EXPECT_EQ(marks(), (std::vector<int>{0, -1, -1, 0})) << "several: a dash on each";
    client_.selection = {"gone"};
    palette_.smallAdjustForClient(&client_);
    EXPECT_EQ(marks(), (std::vector<int>{0, 0, 0, 0})) << "a stream the list lacks marks nothing";

    // Another client's refresh is not this one's.
    AutotitleClient other;
    // "chapter" would put a check on row 0 if the palette listened to this client. It was never
    // registered as the front one, so the marks stay as they were.
    other.selection = {"chapter"};
    palette_.smallAdjustForClient(&other);
    EXPECT_EQ(marks(), (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(AutotitlePalette, InsertSendsTheSelectedStreamOrBeeps)
{
    // One expected log serves both ways of inserting, the double click and the button. The beeps
    // are counted for the double click alone.
    struct Case {
        const char* name;
        int64_t row;
        uint32_t status;
        bool captions;
        std::vector<std::pair<QString, QString>> sent;
        int beeps;
    };
    const std::vector<Case> cases = {
        {"a heading", 1, 0, true, {{"insert", "section"}}, 0},
        {"a caption", 2, 0, true, {{"insert", "figure"}}, 0},
        {"a caption the client no longer takes", 2, 0, false, {}, 1},
        {"a heading with auto-indent: the paragraph takes its level", 1, VXAutoindentApplies, true,
         {{"level", "6 section"}}, 0},
        {"a caption with auto-indent", 2, VXAutoindentApplies, true, {{"insert", "figure"}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        client_.status = c.status;
        client_.captions = c.captions;
        palette_.registerFrontClient(&client_);
        // Status and captions were changed on a client that may already be in front, so the
        // palette is told to read them again.
        palette_.adjustForClient(&client_);
        // The button inserts the chosen row's stream, a double click the
        // row's (one that may not be chosen too).
        const int before = services_.beeps();
        EXPECT_EQ(sentAfter([&] { palette_.tableViewDoubleClickInRowIndexEvent(list(), c.row, {}); }), c.sent);
        // The services count beeps over the whole test, hence the difference from the count taken
        // before the click.
        EXPECT_EQ(services_.beeps() - before, c.beeps);
        list().setSelectedRow(c.row);
        // The list may turn the row down, as with the caption the client no longer takes. The
        // button would then work on whatever row is selected, so it is tried only when the choice
        // succeeded.
        if (list().selectedRow() == c.row)
            EXPECT_EQ(sentAfter([&] { palette_.insertAction(); }), c.sent);
    }
    client_.status = 0;
    palette_.adjustForClient(&client_);
    list().setSelectedRow(0);
    EXPECT_EQ(sentAfter([&] { palette_.batchInsertAction(); }), (std::vector<std::pair<QString, QString>>{{"batch", "chapter"}}));
    EXPECT_EQ(sentAfter([&] { palette_.configureAction(); }), (std::vector<std::pair<QString, QString>>{{"configure", ""}}));

    // Without a client or a row nothing is sent, and nothing beeps.
    list().setSelectedRow(-1);
    EXPECT_TRUE(sentAfter([&] { palette_.insertAction(); }).empty());
    palette_.resignFrontClient(&client_);
    const int before = services_.beeps();
    palette_.insertAction();
    palette_.batchInsertAction();
    EXPECT_EQ(services_.beeps(), before);
}

TEST_F(AutotitlePalette, LevelButtonsShowWithAutoIndentAndFollowTheParagraphsDirection)
{
    palette_.registerFrontClient(&client_);
    EXPECT_TRUE(palette_.autoIndentPane()->isHidden());
    // Kept for the end of the test, where the list must return to exactly this edge once the
    // buttons are hidden again.
    const double topWithout = pf::maxY(list().frame());

    client_.status = VXAutoindentApplies;
    palette_.adjustForClient(&client_);
    EXPECT_FALSE(palette_.autoIndentPane()->isHidden());
    EXPECT_LT(pf::maxY(list().frame()), topWithout) << "the list makes room below the buttons";
    EXPECT_EQ(palette_.autoIndentLeftButton()->toolTip(), "Outdent Level");
    EXPECT_EQ(palette_.autoIndentRightButton()->toolTip(), "Indent Level");
    // The numbers are the level types the client receives: 1 moves in, 2 moves out, 3 resets and 4
    // keeps the same level.
    EXPECT_EQ(sentAfter([&] { palette_.autoIndentLeftButton()->handleClick(); }),
              (std::vector<std::pair<QString, QString>>{{"level", "2"}}));
    EXPECT_EQ(sentAfter([&] { palette_.autoIndentRightButton()->handleClick(); }),
              (std::vector<std::pair<QString, QString>>{{"level", "1"}}));
    EXPECT_EQ(sentAfter([&] { palette_.autoIndentResetButton()->handleClick(); }),
              (std::vector<std::pair<QString, QString>>{{"level", "3"}}));
    EXPECT_EQ(sentAfter([&] { palette_.autoIndentKeepSameLevelButton()->handleClick(); }),
              (std::vector<std::pair<QString, QString>>{{"level", "4"}}));

    // A right-to-left paragraph: the left-hand button moves it in. The
    // status is read again on a light refresh.
    client_.status = VXAutoindentApplies | VXAutoindentRightToLeft;
    palette_.smallAdjustForClient(&client_);
    EXPECT_EQ(palette_.shownAutoindentStatus(), client_.status);
    EXPECT_EQ(palette_.autoIndentLeftButton()->toolTip(), "Indent Level");
    EXPECT_EQ(palette_.autoIndentRightButton()->toolTip(), "Outdent Level");
    // The same button that sent 2 before now sends 1. The types keep their meaning, and the two
    // outer buttons swap tooltip and type together.
    EXPECT_EQ(sentAfter([&] { palette_.autoIndentLeftButton()->handleClick(); }),
              (std::vector<std::pair<QString, QString>>{{"level", "1"}}));
    EXPECT_EQ(sentAfter([&] { palette_.autoIndentRightButton()->handleClick(); }),
              (std::vector<std::pair<QString, QString>>{{"level", "2"}}));

    // A continuation with its own indent offers saving it beside the toggle.
    client_.status = 15;
    palette_.smallAdjustForClient(&client_);
    // The test owns the menu, and it must outlive the call below, which runs the action of one of
    // its items.
    std::unique_ptr<pf::ui::Menu> menu = palette_.keepSameLevelMenu();
    EXPECT_EQ(titlesOf(menu.get()), (std::vector<QString>{"Save Changes to Auto-Title Configuration", "Toggle Continue"}));
    EXPECT_EQ(sentAfter([&] { menu->items()[0]->action(*menu->items()[0]); }),
              (std::vector<std::pair<QString, QString>>{{"save continuation", ""}}));

    client_.status = 0;
    palette_.adjustForClient(&client_);
    EXPECT_TRUE(palette_.autoIndentPane()->isHidden());
    EXPECT_EQ(pf::maxY(list().frame()), topWithout);
}

TEST_F(AutotitlePalette, KeepSameLevelFromTheMenuBeforeThePaletteWasShownOffersItsMenuAtTheButton)
{
    // The application menu's Toggle Continue reaches the palette while its
    // surface may never have been made.
    VXAutotitlePalette fresh;
    fresh.registerFrontClient(&client_);
    client_.status = VXAutoindentApplies | VXAutoindentContinuation | VXAutoindentContinuationOverrides;
    fresh.adjustForClient(&client_);
    // Cleared by hand, because this test does not go through sentAfter.
    client_.sent.clear();
    // The first item, once the menu is up.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&poll] {
        // The action below does not return while its menu is open, so the keys must come from a
        // timer started beforehand. Ticks before the menu is up find no popup and do nothing.
        if (QWidget* popup = QApplication::activePopupWidget()) {
            // Stopped before any key is sent, so that a further tick cannot press the keys a
            // second time.
            poll.stop();
            // Down moves to the first item, the one that saves the continuation, and Return
            // chooses it. That ends the menu and lets the action return.
            QTest::keyClick(popup, Qt::Key_Down);
            QTest::keyClick(popup, Qt::Key_Return);
        }
    });
    poll.start(20);
    fresh.autoIndentKeepSameLevelAction();
    // Can be checked at once, without settling, since the command was sent before the action came
    // back.
    EXPECT_EQ(client_.sent, (std::vector<std::pair<QString, QString>>{{"save continuation", ""}}));
    fresh.resignFrontClient(&client_);
}

TEST_F(AutotitlePalette, RemembersTheRowOfTheLastFiveClients)
{
    // Made at full size and never grown: the palette knows clients by their address, and a vector
    // that moved its elements would break that.
    std::vector<AutotitleClient> clients(6);
    for (uint64_t i = 0; i < clients.size(); ++i) {
        palette_.registerFrontClient(&clients[i]);
        // The six clients get the rows 0, 1, 2, 3, 0, 1.
        list().setSelectedRow(int64_t(i % 4));
    }
    // Takes the last client from the front as well, so all six are asked about under the same
    // conditions. Client 0 had row 0, so the -1 below cannot be mistaken for its remembered row.
    palette_.registerFrontClient(nullptr);
    EXPECT_EQ(palette_.selectionForClient(&clients[0]), -1) << "the oldest is forgotten";
    for (uint64_t i = 1; i < clients.size(); ++i)
        EXPECT_EQ(palette_.selectionForClient(&clients[i]), int64_t(i % 4)) << i;

    // Back to a client: its row is selected again.
    palette_.registerFrontClient(&clients[3]);
    EXPECT_EQ(list().selectedRow(), 3);
    palette_.registerFrontClient(&clients[2]);
    EXPECT_EQ(list().selectedRow(), 2);
    // A null client is allowed and simply has no remembered row.
    EXPECT_EQ(palette_.selectionForClient(nullptr), -1);
}

TEST_F(AutotitlePalette, MenusOfARowAndOfASelectedAutotitle)
{
    palette_.registerFrontClient(&client_);
    std::unique_ptr<pf::ui::Menu> rowMenu = palette_.tableViewMenuForRow(list(), 1);
    // Asking for the menu of a row also selects that row, so the menu's insert items act on the
    // row that was clicked.
    EXPECT_EQ(list().selectedRow(), 1);
    EXPECT_EQ(titlesOf(rowMenu.get()),
              (std::vector<QString>{"Insert Auto-title", "Batch Insert", "Configure Formatting for \"Section\""}));
    // The title shows the stream's display name, "Section", while the command carries its
    // identification, "section".
    EXPECT_EQ(sentAfter([&] { rowMenu->items()[2]->action(*rowMenu->items()[2]); }),
              (std::vector<std::pair<QString, QString>>{{"format", "section"}}));

    EXPECT_FALSE(palette_.objectSelectionContextualMenu()) << "no autotitle selected";
    // The palette asks the client when the menu is built, so setting this is enough and no refresh
    // is needed. The last argument is the target ID that the jump item sends.
    client_.selected = autotitle("perek", QString::fromUtf8("מבוא"), "intro");
    std::unique_ptr<pf::ui::Menu> menu = palette_.objectSelectionContextualMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(titlesOf(menu.get()), (std::vector<QString>{"Edit Auto-Title", "Auto-Title Stream",
                                                          QString::fromUtf8("Configure Formatting for \"פרק\""), "-",
                                                          "Jump to Reference"}));
    // A plain pointer into the menu, which owns the submenu, so it is good for as long as menu is.
    const pf::ui::Menu* streams = menu->items()[1]->submenu.get();
    ASSERT_TRUE(streams);
    ASSERT_EQ(streams->items().size(), 4u);
    EXPECT_EQ(streams->items()[3]->state, pf::ui::ItemState::On) << "the autotitle's own stream";
    EXPECT_EQ(streams->items()[0]->state, pf::ui::ItemState::Off);
    // Choosing another stream for a selected autotitle sends the ordinary insert command with that
    // stream; there is no separate command for the change.
    EXPECT_EQ(sentAfter([&] { streams->items()[2]->action(*streams->items()[2]); }),
              (std::vector<std::pair<QString, QString>>{{"insert", "figure"}}));
    EXPECT_EQ(sentAfter([&] { menu->items()[0]->action(*menu->items()[0]); }),
              (std::vector<std::pair<QString, QString>>{{"edit", ""}}));
    // The separator takes index 3, which puts the jump at 4. It passes on the autotitle's own
    // target ID.
    EXPECT_EQ(sentAfter([&] { menu->items()[4]->action(*menu->items()[4]); }),
              (std::vector<std::pair<QString, QString>>{{"jump", "intro"}}));
}

TEST(AutotitleTPalette, DescribesThePaletteAndKeepsItsSurface)
{
    uitest::application();
    // This test uses the shared objects and has no fixture, so no interface services are set for
    // it.
    VXAutotitleTPalette& palette = VXAutotitleTPalette::sharedPalette();
    EXPECT_EQ(palette.paletteIdentification(), "autotitle");
    EXPECT_EQ(palette.paletteTitle(), "Auto-Title");
    ASSERT_EQ(palette.paletteSurfaces().size(), 1u);
    // Compares identity: the description has to hand out the surface the shared palette already
    // has and not make a second one.
    EXPECT_EQ(palette.paletteSurfaces()[0], VXAutotitlePalette::sharedPalette().paletteSurface());
}

} // namespace
