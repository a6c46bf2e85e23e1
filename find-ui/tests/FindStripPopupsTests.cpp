// The find strip's pop-ups: the scope menu and its values, and the options
// menu of the expanded and compact strips with its recent searches, whose
// items enable and record the choice as the strip reads it.

#include "find-ui/strip/VXFindStripOptionsPopup.h"
#include "find-ui/strip/VXLabeledSeparatorMenuItem.h"
#include "find-ui/strip/VXMatchLocationPopup.h"

#include "document/format/VXTarsinDocumentFormat.h"
#include "find/matching/VXMatchOptions.h"
#include "find/expressions/VXRegexGroup.h"
#include "libraries/findsets/VXFindAction.h"
#include "libraries/findsets/VXFindActionManager.h"
#include "platform/testing/TestSupport.h"

#include "pf/UserDefaults.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// How an item shows: "-" a separator, "#Title" a section title, "Title"
// an enabled item, "(Title)" a disabled one.
QStringList shownItems(const pf::ui::Menu& menu)
{
    QStringList shown;
    for (const auto& item : menu.items()) {
        // The separator test comes first, so a separator's title and enabled state are not looked
        // at. A section title is expected to be disabled: an enabled one gets "#!" in front, so a
        // comparison with "#Recent Searches" fails on it.
        if (item->isSeparator)
            shown << QStringLiteral("-");
        else if (VXIsLabeledSeparatorMenuItem(*item))
            shown << (item->enabled ? QStringLiteral("#!") : QStringLiteral("#")) + item->title;
        else
            shown << (item->enabled ? item->title : QStringLiteral("(%1)").arg(item->title));
    }
    return shown;
}

// Returns the first item of that title, or null when there is none. The menu keeps ownership, so
// the pointer is good only while that item stays in the menu.
pf::ui::MenuItem* itemTitled(const pf::ui::Menu& menu, const QString& title)
{
    for (const auto& item : menu.items())
        if (item->title == title)
            return item.get();
    return nullptr;
}

TEST(MatchLocationPopupTest, ListsEveryLocationUnderEverywhere)
{
    VXMatchLocationPopup popup(pf::makeRect(0, 0, 160, 22));
    EXPECT_EQ(shownItems(popup.menu()),
              (QStringList{"Everywhere", "-", "Selection", "Main Text", "Footnotes", "Auto-titles", "Headers & Footers",
                           "Comments", "Citations", "Hyperlinks", "Text Boxes"}));
    for (const auto& item : popup.menu().items())
        EXPECT_FALSE(item->action) << item->title.toStdString();
}

TEST(MatchLocationPopupTest, SelectsTheItemOfEachLocationAndNoneForOtherValues)
{
    struct Case {
        unsigned location;
        const char* title;   // none: nothing selected
    };
    // The last three values belong to no item: 0 has no bit set, while 3 and 0x4001 each have two,
    // so a lookup that matched on a shared bit rather than on the whole value could select
    // something and fail here.
    const Case cases[] = {
        {VXMatchLocationAll, "Everywhere"},        {VXMatchLocationSelection, "Selection"},
        {VXMatchLocationMainText, "Main Text"},    {VXMatchLocationNotes, "Footnotes"},
        {VXMatchLocationAutotitles, "Auto-titles"}, {VXMatchLocationHeadersAndFooters, "Headers & Footers"},
        {VXMatchLocationComments, "Comments"},     {VXMatchLocationCitations, "Citations"},
        {VXMatchLocationHyperlinks, "Hyperlinks"}, {VXMatchLocationTextBoxes, "Text Boxes"},
        {0, nullptr},                              {3, nullptr},
        {0x4001, nullptr},
    };
    VXMatchLocationPopup popup(pf::makeRect(0, 0, 160, 22));
    for (const Case& c : cases) {
        // Starts from the first item each time. Otherwise a row without a title could pass on a
        // selection left empty by the row before, even if the setter ignored the value.
        popup.selectItemAtIndex(0);
        popup.setMatchLocationOption(c.location);
        if (!c.title) {
            EXPECT_EQ(popup.indexOfSelectedItem(), pf::ui::PopUpButton::NoSelection) << c.location;
            EXPECT_EQ(popup.matchLocationOption(), 0) << c.location;
            continue;
        }
        ASSERT_TRUE(popup.selectedItem()) << c.location;
        EXPECT_EQ(popup.selectedItem()->title, QString::fromUtf8(c.title));
        EXPECT_EQ(popup.matchLocationOption(), int(c.location));
    }
}

// Only the find expression is filled in; the other fields keep the values they are constructed
// with.
pf::Ref<VXFindAction> searchFor(const QString& text)
{
    VXFindAction::Fields fields;
    fields.findExpression = VXRegexGroup::groupWithLiteralString(text);
    return VXFindAction::initWithFields(std::move(fields));
}

// Members are built in declaration order before SetUp runs, so the sandboxed home exists before
// the manager is made and is torn down after it. Each test gets a manager of its own, so searches
// recorded in one test are not in the manager of the next.
class FindStripOptionsPopupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        VXTarsinDocumentFormat::registerShared();
        pf::UserDefaults::standard()->removeObjectForKey("cloud-sync-on");
    }

    // The popup receives the manager as a bare pointer, so manager_ has to outlive it. The tests
    // hold the popup in a local, which is destroyed before the fixture's members.
    std::unique_ptr<VXFindStripOptionsPopup> makePopup(bool hasSaveOptions)
    {
        auto popup = std::make_unique<VXFindStripOptionsPopup>(pf::makeRect(0, 0, 32, 20), manager_.get());
        popup->setHasSaveOptions(hasSaveOptions);
        return popup;
    }
    // The menu as listed when the button is pressed: without its title item.
    static QStringList listed(const VXFindStripOptionsPopup& popup)
    {
        QStringList shown = shownItems(*popup.popupMenu());
        shown.removeFirst();
        return shown;
    }

    pftest::SandboxedHome home_;
    std::unique_ptr<VXFindActionManager> manager_ = std::make_unique<VXFindActionManager>();
};

TEST_F(FindStripOptionsPopupTest, MenusOfBothStripsWithAndWithoutAStoredNameOrRecentSearches)
{
    struct Case {
        bool hasSaveOptions;
        QString storedName;
        bool recent;
        QStringList expected;
    };
    // The order of the rows matters. Searches recorded for a row stay in the manager, so the rows
    // without recent searches must come before the first one with them. The third row stores a
    // name but has no save options, and so lists none of the commands.
    const Case cases[] = {
        {true, QString(), false,
         {"Load Find Action", "(Save Find Action)", "Save Find Action As...", "-", "#Recent Searches",
          "(No Recent Searches)"}},
        {true, "Dates", false,
         {"Load Find Action", "Save \"Dates\"", "Save Find Action As...", "-", "#Recent Searches",
          "(No Recent Searches)"}},
        {false, "Dates", false, {"#Recent Searches", "(No Recent Searches)"}},
        {true, QString(), true,
         {"Load Find Action", "(Save Find Action)", "Save Find Action As...", "-", "#Recent Searches", "second",
          "first"}},
        {false, QString(), true, {"#Recent Searches", "second", "first"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.join('|').toStdString());
        // Recorded once, for the fourth row; the fifth finds the list filled and reuses it.
        // "second" is recorded last and so is listed first.
        if (c.recent && manager_->recentFindActions().isEmpty()) {
            manager_->addRecentFindAction(searchFor("first").get());
            manager_->addRecentFindAction(searchFor("second").get());
        }
        auto popup = makePopup(c.hasSaveOptions);
        popup->setSaveFindActionName(c.storedName);
        EXPECT_EQ(listed(*popup), c.expected);
        // The title item stands for the button: the cogwheel picture.
        const auto& title = popup->popupMenu()->items().front();
        ASSERT_TRUE(title->image);
        EXPECT_TRUE(title->title.isEmpty());
    }
}

TEST_F(FindStripOptionsPopupTest, ChoosingAnItemRecordsItsKindAndTellsTheOwner)
{
    manager_->addRecentFindAction(searchFor("colour").get());
    const QString recentID = manager_->recentFindActions().value(0);
    auto popup = makePopup(true);
    popup->setSaveFindActionName("Dates");
    int told = 0;
    popup->setOptionAction([&](VXFindStripOptionsPopup& sender) {
        EXPECT_EQ(&sender, popup.get());
        ++told;
    });

    struct Case {
        QString title;
        int32_t kind;
        QString recent;
    };
    // The recent search is chosen twice, each time just before a command, so that there is an
    // identifier for the command to clear. The last row follows another command and checks that
    // the identifier stays empty.
    const Case cases[] = {
        {"colour", VXFindStripOptionsPopup::RecentSearch, recentID},
        {"Load Find Action", VXFindStripOptionsPopup::LoadFindAction, QString()},
        {"colour", VXFindStripOptionsPopup::RecentSearch, recentID},
        {"Save \"Dates\"", VXFindStripOptionsPopup::SaveFindAction, QString()},
        {"Save Find Action As...", VXFindStripOptionsPopup::SaveFindActionAs, QString()},
    };
    int expectedTold = 0;
    for (const Case& c : cases) {
        // Looked up anew for every row, so no pointer is kept across an action that could change
        // the menu.
        pf::ui::MenuItem* item = itemTitled(*popup->popupMenu(), c.title);
        ASSERT_TRUE(item && item->action) << c.title.toStdString();
        item->action(*item);
        EXPECT_EQ(told, ++expectedTold);
        EXPECT_EQ(popup->lastActionType(), c.kind) << c.title.toStdString();
        // A command after a recent search leaves no identifier behind.
        EXPECT_EQ(popup->lastSelectedRecentFindActionID(), c.recent) << c.title.toStdString();
    }
}

TEST_F(FindStripOptionsPopupTest, ARecordedSearchJoinsAnOpenMenuAtTheTopAndOnlyWhileThePopupLives)
{
    // Both popups exist before the searches are recorded, so the entries checked below were not
    // there when the menus were first built.
    auto expanded = makePopup(true);
    auto compact = makePopup(false);
    expanded->setSaveFindActionName("Dates");
    manager_->addRecentFindAction(searchFor("older").get());
    manager_->addRecentFindAction(searchFor("newer").get());
    EXPECT_EQ(listed(*compact), (QStringList{"#Recent Searches", "newer", "older"}));
    // Rebuilding keeps the stored name's title and the save command enabled.
    EXPECT_EQ(listed(*expanded), (QStringList{"Load Find Action", "Save \"Dates\"", "Save Find Action As...", "-",
                                              "#Recent Searches", "newer", "older"}));
    // A popup gone stops listening: recording again must not reach it.
    compact.reset();
    manager_->addRecentFindAction(searchFor("newest").get());
    // mid(5) skips the three commands, the separator and the section title, so the comparison
    // starts at the recent searches, newest first.
    EXPECT_EQ(listed(*expanded).mid(5), (QStringList{"newest", "newer", "older"}));
}

} // namespace
