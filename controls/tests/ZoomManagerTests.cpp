/*
 * Tests the zoom menu's manager alone, then the button and the popup that each own one. The
 * manager fills a menu, reads zoom and spread from its front client when told to adjust, and sends
 * choices back to that client. Nominal zooms 1 and 2 stand for fit width and fit page, not
 * percentages, so stepping in and out starts from the actual zoom instead. Fake clients and
 * delegates supply the values and record what they are sent.
 */
#include "controls/zoom/VXDocumentZoomButton.h"
#include "controls/zoom/VXZoomManager.h"
#include "controls/zoom/VXZoomPopup.h"

#include "platform-ui/testing/UiTestApplication.h"

#include <gtest/gtest.h>

namespace {

// The setters only record and leave nominal and spread alone, so a choice made in the menu does
// not change what the manager reads next. Tests assign the fields themselves.
struct FakeZoomClient : VXZoomManagerClient {
    double nominal = 100;
    double actual = 100;
    int32_t spread = 0;
    std::vector<double> zoomsSet;
    std::vector<int32_t> spreadsSet;
    double getNominalZoomValueForZoomManager(VXZoomManager&) override { return nominal; }
    double getActualZoomValueForZoomManager(VXZoomManager&) override { return actual; }
    VXSpreadMode* getSpreadModeForZoomManager(VXZoomManager&) override { return VXSpreadMode::spreadModeWithValue(spread); }
    void setNominalZoomValueForZoomManager(double value, VXZoomManager&) override { zoomsSet.push_back(value); }
    void setSpreadModeForZoomManager(VXSpreadMode* mode, VXZoomManager&) override { spreadsSet.push_back(mode->value()); }
};

QStringList zoomMenuTitles(const pf::ui::Menu& menu)
{
    QStringList list;
    for (const auto& item : menu.items())
        list << (item->isSeparator ? QStringLiteral("-") : item->title);
    return list;
}

// Only items fully on are listed; a mixed state would not show up here.
QStringList zoomMarkedTitles(const pf::ui::Menu& menu)
{
    QStringList list;
    for (const auto& item : menu.items())
        if (item->state == pf::ui::ItemState::On)
            list << item->title;
    return list;
}

// Returns the first match, which matters for "100%": the preset comes before the custom item that
// may carry the same title. The tests use the result without a null check, so the title they pass
// must exist.
pf::ui::MenuItem* zoomItemTitled(const pf::ui::Menu& menu, const QString& title)
{
    for (const auto& item : menu.items())
        if (item->title == title)
            return item.get();
    return nullptr;
}

} // namespace

TEST(ZoomManager, NextPresetsAboveAndBelow)
{
    struct Case {
        double from, higher, lower;
    };
    // The steps are strict: from 112 they go to 128 and 100, never to 112 itself. A zoom between
    // presets goes to its neighbours, so 130 gives 150 and 128. -1 means there is no preset in
    // that direction, yet 2000 can still step down to 1600.
    const Case cases[] = {
        {112, 128, 100}, {130, 150, 128}, {100, 112, 75}, {25, 50, -1}, {10, 25, -1},
        {1600, -1, 800}, {2000, -1, 1600}, {124.9, 128, 112},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VXZoomManager::getNextHigherZoomPercent(c.from), c.higher) << c.from;
        EXPECT_EQ(VXZoomManager::getNextLowerZoomPercent(c.from), c.lower) << c.from;
    }
}

TEST(ZoomManager, TheMenuListsFitsPresetsCustomOtherAndSpreads)
{
    pf::ui::Menu menu;
    VXZoomManager manager;
    manager.setMenu(&menu);
    // The second "100%", between the last two percentages' separator and "Other...", is the custom
    // item, which starts with that title.
    const QStringList body{"Fit Width", "Fit Page", "-", "25%", "50%", "75%", "100%", "112%", "128%", "150%",
                           "175%", "200%", "400%", "600%", "800%", "1600%", "-", "100%", "Other...", "-",
                           "One Up", "Two Up", "Four Up", "Spread"};
    EXPECT_EQ(zoomMenuTitles(menu), body);
    // Changing the setting after setMenu updates the menu already attached, putting the new items
    // in front of the unchanged rest.
    manager.setHasZoomInAndOutItems(true);
    EXPECT_EQ(zoomMenuTitles(menu), QStringList({"Zoom In", "Zoom Out", "-"}) + body);
    EXPECT_EQ(menu.items()[0]->keyEquivalent, "Ctrl++");
    EXPECT_EQ(zoomItemTitled(menu, "Fit Width")->keyEquivalent, "Ctrl+Alt+W");
}

TEST(ZoomManager, MarksFollowTheFrontClient)
{
    pf::ui::Menu menu;
    VXZoomManager manager;
    manager.setMenu(&menu);
    // No client: everything disabled, 100 % and one-up marked.
    EXPECT_EQ(zoomMarkedTitles(menu), QStringList({"100%", "One Up"}));
    for (const auto& item : menu.items())
        EXPECT_FALSE(item->enabled) << item->title.toStdString();

    FakeZoomClient client;
    struct Case {
        double nominal;
        int32_t spread;
        QStringList marked;
        QString custom;
    };
    // The rows run in order on one manager, and the later ones depend on the earlier. Row 133
    // comes twice to show that adjusting again neither adds an item nor moves the mark. The last
    // row expects the title 133% left behind by them.
    const Case cases[] = {
        {150, 1, {"150%", "Two Up"}, "100%"},
        {2, 3, {"Fit Page", "Spread"}, "100%"},
        {1, 0, {"Fit Width", "One Up"}, "100%"},
        // A zoom with no item: the custom item shows it, marked.
        {133, 2, {"133%", "Four Up"}, "133%"},
        {133, 2, {"133%", "Four Up"}, "133%"},
        // A preset again: the custom item keeps its last title, unmarked.
        {100, 0, {"100%", "One Up"}, "133%"},
    };
    manager.registerFrontClient(&client);
    for (const Case& c : cases) {
        client.nominal = c.nominal;
        client.spread = c.spread;
        // The client's fields are read on this call, so changing them alone does not move the
        // marks.
        manager.adjustForClient(&client);
        EXPECT_EQ(zoomMarkedTitles(menu), c.marked) << c.nominal;
        EXPECT_EQ(manager.otherItem()->title, c.custom) << c.nominal;
        EXPECT_TRUE(menu.items()[0]->enabled);
    }
    FakeZoomClient other;
    manager.adjustForClient(&other);   // not the front client: no change
    EXPECT_EQ(zoomMarkedTitles(menu), QStringList({"100%", "One Up"}));
    manager.resignFrontClient(&client);
    // Giving up the front client disables the items again, as before one was registered.
    EXPECT_FALSE(menu.items()[0]->enabled);
}

TEST(ZoomManager, ActionsGoToTheClientFromItsActualZoom)
{
    pf::ui::Menu menu;
    VXZoomManager manager;
    int beeps = 0;
    manager.beep = [&] { ++beeps; };
    std::optional<double> answer;
    double askedWith = 0;
    // The lambda captures answer by reference, so the test changes the reply later by assigning
    // it. An empty optional means the user cancelled.
    manager.askForOtherValue = [&](double initial) {
        askedWith = initial;
        return answer;
    };
    manager.setHasZoomInAndOutItems(true);
    manager.setMenu(&menu);
    manager.zoomInAction();   // no client: nothing, no beep
    EXPECT_EQ(beeps, 0);

    FakeZoomClient client;
    manager.registerFrontClient(&client);
    // The steps start from 87, not from the nominal 1: the next preset above is 100 and the one
    // below is 75. The second step starts from 87 too, as the fake keeps its zoom.
    client.nominal = 1;   // fit width, shown at 87 %
    client.actual = 87;
    manager.zoomInAction();
    manager.zoomOutAction();
    client.actual = 25;
    manager.zoomOutAction();   // nothing below 25
    client.actual = 1600;
    manager.zoomInAction();    // nothing above 1600
    EXPECT_EQ(client.zoomsSet, std::vector<double>({100, 75}));
    // One beep for each end of the range, and no zoom is sent in either case.
    EXPECT_EQ(beeps, 2);

    client.zoomsSet.clear();
    zoomItemTitled(menu, "Fit Page")->action(*zoomItemTitled(menu, "Fit Page"));
    zoomItemTitled(menu, "112%")->action(*zoomItemTitled(menu, "112%"));
    zoomItemTitled(menu, "Spread")->action(*zoomItemTitled(menu, "Spread"));
    client.actual = 140;
    // A cancelled question sends nothing, so of the two calls only the one answered with 333
    // appears among the zooms.
    zoomItemTitled(menu, "Other...")->action(*zoomItemTitled(menu, "Other..."));   // cancelled
    answer = 333;
    zoomItemTitled(menu, "Other...")->action(*zoomItemTitled(menu, "Other..."));
    EXPECT_EQ(askedWith, 140);
    // The fit item sends its code 2 through the same setter as the percentages. A typed value goes
    // through as it is, without snapping to a preset.
    EXPECT_EQ(client.zoomsSet, std::vector<double>({2, 112, 333}));
    EXPECT_EQ(client.spreadsSet, std::vector<int32_t>({3}));
}

namespace {

struct ZoomButtonDelegate : VXDocumentZoomButtonDelegate {
    int actions = 0;
    double fitting = 64;
    double getActualZoomValueForZoomManager(VXZoomManager&) override { return fitting; }
    void bottomBarButtonAction(VXDocumentBottomBarButton&) override { ++actions; }
};

// Has no way to report an actual zoom, so with this delegate the button has to fall back on its
// own answer.
struct PlainZoomDelegate : VXDocumentBottomBarButtonDelegate {
    int actions = 0;
    void bottomBarButtonAction(VXDocumentBottomBarButton&) override { ++actions; }
};

} // namespace

TEST(DocumentZoomButton, ShowsItsConfigurationAndReportsChoices)
{
    uitest::application();
    VXDocumentZoomButton button(pf::makeRect(0, 0, 90, 22));
    pf::ui::Menu& menu = *button.menu();
    EXPECT_EQ(menu.items()[0]->title, "Fit Width");   // no zoom in and out
    EXPECT_EQ(button.selectedItem()->title, "100%");
    EXPECT_EQ(zoomMarkedTitles(menu), QStringList({"100%", "One Up"}));

    // In the fitting zooms the actual zoom is 100 unless the delegate knows.
    PlainZoomDelegate plain;
    button.setDelegate(&plain);
    // Starts from a default configuration and changes one value. Assigning the result also moves
    // the button's selection to the matching item.
    button.setAspectConfiguration(VXAspectConfiguration::aspectConfiguration()->aspectConfigurationBySettingNominalZoomValue(2));
    EXPECT_EQ(button.getActualZoomValueForZoomManager(button.zoomManager()), 100);
    EXPECT_EQ(button.selectedItem()->title, "Fit Page");
    ZoomButtonDelegate knowing;
    button.setDelegate(&knowing);
    EXPECT_EQ(button.getActualZoomValueForZoomManager(button.zoomManager()), 64);

    // Each choice replaces the button's configuration and tells the delegate once, so the second
    // keeps the 200 set by the first.
    zoomItemTitled(menu, "200%")->action(*zoomItemTitled(menu, "200%"));
    zoomItemTitled(menu, "Two Up")->action(*zoomItemTitled(menu, "Two Up"));
    EXPECT_EQ(knowing.actions, 2);
    EXPECT_EQ(button.aspectConfiguration()->nominalZoomValue(), 200);
    EXPECT_EQ(button.aspectConfiguration()->spreadMode()->value(), 1);
    EXPECT_EQ(button.selectedItem()->title, "200%");
    EXPECT_EQ(zoomMarkedTitles(menu), QStringList({"200%", "Two Up"}));

    // A zoom with no preset selects the custom item that shows it.
    button.setAspectConfiguration(button.aspectConfiguration()->aspectConfigurationBySettingNominalZoomValue(137));
    // Compared by identity, because the title alone would not show which item is selected.
    EXPECT_EQ(button.selectedItem(), button.zoomManager().otherItem());
    EXPECT_EQ(button.selectedItem()->title, "137%");
}

TEST(ZoomPopup, ADefaultZoomOrSpreadIsStoredAndToldApart)
{
    uitest::application();
    VXZoomPopup popup(pf::makeRect(0, 0, 120, 24));
    EXPECT_EQ(popup.getZoomPercent(), 100);
    EXPECT_EQ(popup.selectedItem()->title, "100%");
    EXPECT_EQ(popup.menu().items()[0]->title, "Fit Width");
    std::vector<std::pair<bool, double>> sent;
    // One callback serves both kinds of choice, and isZoomAction() tells which it was.
    popup.zoomAction = [&](VXZoomPopup& p) { sent.push_back({p.isZoomAction(), p.getZoomPercent()}); };
    auto choose = [&](const QString& title) { zoomItemTitled(popup.menu(), title)->action(*zoomItemTitled(popup.menu(), title)); };
    choose("Fit Page");
    // The popup has no page to measure, so a fitting zoom counts as 100 %.
    EXPECT_EQ(popup.getActualZoomValueForZoomManager(popup.zoomManager()), 100);
    choose("Four Up");
    choose("175%");
    // The spread choice in the middle still carries zoom 2 from "Fit Page", which is why the flag
    // is needed to tell it from a zoom choice.
    EXPECT_EQ(sent, (std::vector<std::pair<bool, double>>{{true, 2}, {false, 2}, {true, 175}}));
    EXPECT_EQ(popup.getSpreadMode()->value(), 2);
    EXPECT_EQ(zoomMarkedTitles(popup.menu()), QStringList({"175%", "Four Up"}));
    popup.setZoomPercent(90);
    EXPECT_EQ(popup.selectedItem()->title, "90%");
    // Stored without reselecting: the marks stay until the next adjustment.
    popup.justSetSpreadMode(VXSpreadMode::spreadModeWithValue(3));
    EXPECT_EQ(zoomMarkedTitles(popup.menu()), QStringList({"90%", "Four Up"}));
    // This setter does reselect. It goes straight from Four Up to Two Up, so the stored 3 was
    // never marked.
    popup.setSpreadMode(VXSpreadMode::spreadModeWithValue(1));
    EXPECT_EQ(zoomMarkedTitles(popup.menu()), QStringList({"90%", "Two Up"}));
    EXPECT_EQ(sent.size(), 3u);   // setters called by the owner send nothing
}
