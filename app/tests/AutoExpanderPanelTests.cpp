// The auto-expander panel as a person uses it: the list of snippets under
// its header, sorted by shortcut; snippets added, edited and deleted, each
// change stored in the library (read back by a library of its own) with the
// row chosen again; a shortcut another snippet has refused; the switch with
// its menu item, the sound, the divider's limits and the saved window.

#include "app/preferences/VXAutoExpanderPanel.h"
#include "app/preferences/VXExpansionSnippetView.h"
#include "app/preferences/VXExpansionSound.h"
#include "app/startup/VXTarsinStartUp.h"

#include "libraries/snippets/VXExpansionSnippetLibrary.h"
#include "text-editing/snippets/VXSnippetExpanderImp.h"
#include "controls/additions/VXScreenAdditions.h"
#include "controls/buttons/VXBlockBasedButton.h"
#include "controls/buttons/VXCheckboxButton.h"
#include "window/aspect/VXDocumentAspect.h"
#include "window/container/VXSplitView.h"

#include "pf/Dictionary.h"
#include "pf/Number.h"
#include "pf/NotificationCenter.h"
#include "pf/String.h"
#include "pf/UserDefaults.h"
#include "pf/ui/Alert.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/Menu.h"
#include "pf/ui/PopUpButton.h"
#include "pf/ui/ScrollView.h"
#include "pf/ui/TextField.h"
#include "pf/ui/Window.h"

#include "platform/testing/TestSupport.h"
#include "platform-ui/testing/UiTestApplication.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>

namespace {

using Panel = VXAutoExpanderPanel;

// What an expansion sound was asked to do, by sound name.
struct SoundLog {
    QStringList events;
};

class RecordingSound : public VXExpansionSound {
public:
    RecordingSound(QString name, std::shared_ptr<SoundLog> log) : name_(std::move(name)), log_(std::move(log)) {}
    void setVolume(double volume) override { log_->events << QStringLiteral("%1 volume %2").arg(name_).arg(volume); }
    void play() override { log_->events << QStringLiteral("%1 play").arg(name_); }
    void stop() override { log_->events << QStringLiteral("%1 stop").arg(name_); }

private:
    QString name_;
    std::shared_ptr<SoundLog> log_;
};

class AutoExpanderPanelTest : public testing::Test {
protected:
    void SetUp() override
    {
        uitest::application();
        VXTarsinStartUp();
        forgetSettings();
        library_ = pf::make<VXExpansionSnippetLibrary>();
        previousResponder_ = pf::ui::Alert::setResponder([this](const pf::ui::Alert& alert) {
            alerts_ << alert.messageText + QStringLiteral(" | ") + alert.informativeText;
            return alertAnswer_;
        });
    }
    void TearDown() override
    {
        panels_.clear();
        pf::ui::Alert::setResponder(previousResponder_);
        VXExpansionSound::setLookup({});
        pf::ui::Appearance::setInterfaceIsRTL(false);
        forgetSettings();
    }
    static void forgetSettings()
    {
        for (const QString& key : {VXAutoExpanderOnKey, Panel::defaultSoundNameKey(), Panel::configurationKey()})
            pf::UserDefaults::standard()->removeObjectForKey(key);
    }

    Panel& open()
    {
        panels_.push_back(std::make_unique<Panel>(library_.get()));
        panels_.back()->showPanel();
        uitest::settle();
        return *panels_.back();
    }
    pf::Ref<VXExpansionSnippet> store(const QString& abbreviation, const QString& text, const QString& label = QString())
    {
        auto snippet = VXExpansionSnippet::snippetWithAbbreviationLabelText(abbreviation, label, text);
        library_->storeSnippet(snippet.get());
        return snippet;
    }
    // The snippet as a library of its own reads it from the files.
    static pf::Ref<VXExpansionSnippet> stored(const QString& identification)
    {
        auto fresh = pf::make<VXExpansionSnippetLibrary>();
        for (auto& snippet : fresh->loadSnippets())
            if (snippet->identification() == identification)
                return snippet;
        return nullptr;
    }
    static QStringList shortcuts(Panel& p)
    {
        QStringList list;
        for (const auto& snippet : p.snippets())
            list << snippet->abbreviation();
        return list;
    }
    static void select(Panel& p, const VXExpansionSnippet* snippet)
    {
        const auto index = p.indexOfSnippet(snippet);
        ASSERT_TRUE(index);
        p.itemsTable()->setSelectionNotify({*index + 1}, true);
    }
    static void typeInto(pf::ui::TextField* field, const QString& text)
    {
        field->setStringValue(text);
        field->didEndEditing();
    }

    QTemporaryDir folder_;
    pftest::ScopedEnvironment data_{"XDG_DATA_HOME", folder_.path() + QStringLiteral("/data")};
    pf::Ref<VXExpansionSnippetLibrary> library_;
    std::vector<std::unique_ptr<Panel>> panels_;
    pf::ui::Alert::Responder previousResponder_;
    QStringList alerts_;
    int alertAnswer_ = 0;
};

TEST_F(AutoExpanderPanelTest, ListsSnippetsByShortcutUnderItsHeaderWithEmptyShortcutsLast)
{
    store("", "no shortcut");
    store("dr", "Doctor");
    store("ad", "address");
    store("B", "Bold");
    Panel& p = open();
    EXPECT_EQ(shortcuts(p), (QStringList{"B", "ad", "dr", ""}));

    VXNewTableView& table = *p.itemsTable();
    EXPECT_EQ(p.rowCountInTableView(table), 5u);
    EXPECT_EQ(table.rowCount(), 5u);
    EXPECT_EQ(p.rowHeightForRowIndexFittingWidthTableView(0, 200, table), 20);
    EXPECT_EQ(p.rowHeightForRowIndexFittingWidthTableView(1, 200, table), 40);
    EXPECT_EQ(p.indentLevelForRowTableView(0, table), 0u);
    EXPECT_EQ(p.indentLevelForRowTableView(3, table), 1u);

    // One row at most, never the header.
    const struct {
        VXIndexSet proposed, kept;
    } selections[] = {{{}, {}}, {{0}, {}}, {{0, 2}, {}}, {{2}, {2}}, {{3, 4}, {3}}};
    for (const auto& c : selections)
        EXPECT_EQ(p.filterNewSelectionForTableView(c.proposed, table), c.kept);

    // Nothing selected: the blocker, no delete.
    EXPECT_EQ(p.selectedExpansionItem(), nullptr);
    EXPECT_FALSE(p.secondaryViewOn());
    EXPECT_FALSE(p.deleteItemButton()->isEnabled());
    p.itemsTable()->setSelectionNotify({2}, true);
    ASSERT_TRUE(p.selectedExpansionItem());
    EXPECT_EQ(p.selectedExpansionItem()->abbreviation(), "ad");
    EXPECT_TRUE(p.secondaryViewOn());
    EXPECT_TRUE(p.deleteItemButton()->isEnabled());
    EXPECT_EQ(p.textField()->stringValue(), "address");
    EXPECT_EQ(p.abbreviationField()->stringValue(), "ad");
}

TEST_F(AutoExpanderPanelTest, AChangeMadeElsewhereKeepsTheSameSnippetChosenAndTheTyping)
{
    auto mine = store("m", "mine");
    Panel& p = open();
    select(p, mine.get());
    p.textField()->setStringValue("being typed");
    // Another library over the same folder, as another window or program.
    auto elsewhere = pf::make<VXExpansionSnippetLibrary>();
    elsewhere->storeSnippet(VXExpansionSnippet::snippetWithAbbreviationLabelText("a", "", "first").get());
    EXPECT_EQ(shortcuts(p), (QStringList{"a", "m"}));
    ASSERT_TRUE(p.selectedExpansionItem());
    EXPECT_EQ(p.selectedExpansionItem()->identification(), mine->identification());
    EXPECT_EQ(p.textField()->stringValue(), "being typed");

    elsewhere->deleteSnippet(mine.get());
    EXPECT_EQ(p.selectedExpansionItem(), nullptr);
    EXPECT_FALSE(p.secondaryViewOn());
    EXPECT_EQ(p.textField()->stringValue(), "");
}

TEST_F(AutoExpanderPanelTest, AddedSnippetsGoLastWithTheNewerSelectedAndAreInTheLibrary)
{
    store("sig", "Kind regards");
    Panel& p = open();
    p.addItemButton()->handleClick();
    const QString first = p.selectedExpansionItem()->identification();
    p.addItemButton()->handleClick();
    VXExpansionSnippet* newer = p.selectedExpansionItem();
    ASSERT_TRUE(newer);
    EXPECT_NE(newer->identification(), first);
    EXPECT_EQ(shortcuts(p), (QStringList{"sig", "", ""}));
    EXPECT_TRUE(stored(first));
    EXPECT_TRUE(stored(newer->identification()));
    EXPECT_TRUE(p.secondaryViewOn());
    EXPECT_EQ(p.textField()->stringValue(), "");

    // A text handed over from a document becomes a snippet of its own.
    p.newSnippetWithText("Yours faithfully");
    ASSERT_TRUE(p.selectedExpansionItem());
    EXPECT_EQ(p.selectedExpansionItem()->text(), "Yours faithfully");
    EXPECT_EQ(p.textField()->stringValue(), "Yours faithfully");
    EXPECT_EQ(p.snippets().size(), 4u);
}

TEST_F(AutoExpanderPanelTest, EachFieldStoresItsValueAndTheSnippetStaysSelected)
{
    store("m", "middle");
    auto edited = store("zz", "old text", "old label");
    store("a", "first");
    Panel& p = open();
    select(p, edited.get());

    const struct {
        pf::ui::TextField* (Panel::*field)() const;
        QString value;
        QString (*read)(const VXExpansionSnippet&);
    } edits[] = {
        {&Panel::textField, "Dear Sir,", [](const VXExpansionSnippet& s) { return s.text(); }},
        {&Panel::labelField, "Letter", [](const VXExpansionSnippet& s) { return s.label(); }},
        // The new shortcut sorts the snippet first.
        {&Panel::abbreviationField, "0ds", [](const VXExpansionSnippet& s) { return s.abbreviation(); }},
    };
    for (const auto& e : edits) {
        typeInto((p.*e.field)(), e.value);
        const auto fromFiles = stored(edited->identification());
        ASSERT_TRUE(fromFiles);
        EXPECT_EQ(e.read(*fromFiles), e.value);
        ASSERT_TRUE(p.selectedExpansionItem());
        EXPECT_EQ(p.selectedExpansionItem()->identification(), edited->identification());
        EXPECT_EQ((p.*e.field)()->stringValue(), e.value);
    }
    EXPECT_EQ(shortcuts(p), (QStringList{"0ds", "a", "m"}));
    EXPECT_EQ(*p.itemsTable()->selection().begin(), 1u);
}

TEST_F(AutoExpanderPanelTest, AShortcutAnotherSnippetHasIsRefusedAndTheOldOneKept)
{
    store("ab", "taken");
    auto mine = store("cd", "mine");
    auto blank = store("", "blank");
    store("", "another blank");
    Panel& p = open();

    const struct {
        pf::Ref<VXExpansionSnippet> snippet;
        QString typed;
        QString kept;
    } cases[] = {{mine, "ab", "cd"}, {blank, "", ""}, {mine, "", "cd"}};
    for (const auto& c : cases) {
        select(p, c.snippet.get());
        alerts_.clear();
        typeInto(p.abbreviationField(), c.typed);
        // The empty shortcut of a blank snippet is no change at all; any
        // other taken shortcut tells the person.
        if (c.typed != c.snippet->abbreviation()) {
            ASSERT_EQ(alerts_.size(), 1);
            EXPECT_EQ(alerts_[0], QStringLiteral("Shortcut Already Used | The shortcut \"%1\" is used by another snippet. "
                                                 "Please choose a different shortcut.").arg(c.typed));
        }
        EXPECT_EQ(stored(c.snippet->identification())->abbreviation(), c.kept);
        EXPECT_EQ(p.abbreviationField()->stringValue(), c.kept);
    }
    // Asked directly, the same shortcut of a blank is refused too.
    select(p, blank.get());
    alerts_.clear();
    p.abbreviationFieldAction();
    EXPECT_EQ(alerts_.size(), 1);
}

TEST_F(AutoExpanderPanelTest, DeletingAsksFirstThenChoosesTheSnippetNowInItsPlace)
{
    auto a = store("a", "1");
    auto b = store("b", "2");
    auto c = store("c", "3");
    Panel& p = open();

    select(p, c.get());
    alertAnswer_ = 1; // Cancel
    p.deleteItemButton()->handleClick();
    ASSERT_EQ(alerts_.size(), 1);
    EXPECT_EQ(alerts_[0], "Delete Snippet? | Are you sure you want to delete this snippet?");
    EXPECT_TRUE(stored(c->identification()));

    alertAnswer_ = 0; // Delete Snippet
    p.deleteItemButton()->handleClick();
    EXPECT_FALSE(stored(c->identification()));
    EXPECT_EQ(shortcuts(p), (QStringList{"a", "b"}));
    ASSERT_TRUE(p.selectedExpansionItem());
    EXPECT_EQ(p.selectedExpansionItem()->identification(), b->identification());

    select(p, a.get());
    p.deleteItemButton()->handleClick();
    EXPECT_EQ(p.selectedExpansionItem()->identification(), b->identification());
    p.deleteItemButton()->handleClick();
    EXPECT_TRUE(p.snippets().empty());
    EXPECT_EQ(p.selectedExpansionItem(), nullptr);
    EXPECT_FALSE(p.secondaryViewOn());
    EXPECT_FALSE(p.deleteItemButton()->isEnabled());
    EXPECT_EQ(p.textField()->stringValue(), "");
}

TEST_F(AutoExpanderPanelTest, TheSwitchIsOnAtFirstAndTheMenuItemShowsIt)
{
    int told = 0;
    auto token = pf::NotificationCenter::defaultCenter().addObserver(
        Panel::autoExpanderStatusChangedNotificationName(), nullptr, [&](const pf::Notification&) { ++told; });
    Panel& p = open();
    EXPECT_TRUE(Panel::autoExpanderOn());
    EXPECT_TRUE(p.onOffCheckboxControl()->isOn());

    const auto menu = [&](std::function<void()> create = {}) {
        auto m = std::make_unique<pf::ui::Menu>();
        p.buildAutoExpanderMenu(*m, std::move(create));
        return m;
    };
    auto m = menu();
    ASSERT_EQ(m->items().size(), 3u);
    EXPECT_EQ(m->items()[0]->title, "Enable Auto Expander");
    EXPECT_EQ(m->items()[0]->state, pf::ui::ItemState::On);
    EXPECT_EQ(m->items()[1]->title, "Create Snippet From Text");
    EXPECT_FALSE(m->items()[1]->enabled);
    EXPECT_EQ(m->items()[2]->title, "Configure Auto Expander");
    EXPECT_EQ(m->items()[2]->keyEquivalent, "Ctrl+Shift+E");

    p.onOffCheckboxControl()->handleClick();
    EXPECT_FALSE(Panel::autoExpanderOn());
    EXPECT_EQ(told, 1);
    // The expander reads the switch again once told.
    VXSnippetExpanderImp expander(library_.get());
    store("qq", "expanded");
    uint64_t replaced = 0;
    EXPECT_EQ(expander.expansionForCandidateTextReplacedLength("qq", &replaced), "");
    EXPECT_EQ(menu()->items()[0]->state, pf::ui::ItemState::Off);

    auto again = menu();
    again->items()[0]->action(*again->items()[0]);
    EXPECT_TRUE(Panel::autoExpanderOn());
    EXPECT_TRUE(p.onOffCheckboxControl()->isOn());
    EXPECT_EQ(told, 2);
    EXPECT_EQ(expander.expansionForCandidateTextReplacedLength("qq", &replaced), "expanded");

    bool created = false;
    auto withSelection = menu([&] { created = true; });
    EXPECT_TRUE(withSelection->items()[1]->enabled);
    withSelection->items()[1]->action(*withSelection->items()[1]);
    EXPECT_TRUE(created);
    pf::NotificationCenter::defaultCenter().removeObserver(token);
}

TEST_F(AutoExpanderPanelTest, TheChosenSoundIsStoredPreviewedAndPlayedAtEachExpansion)
{
    auto log = std::make_shared<SoundLog>();
    VXExpansionSound::setLookup([log](const QString& name) { return std::make_unique<RecordingSound>(name, log); });
    EXPECT_EQ(Panel::defaultSoundName(), "");
    Panel& p = open();
    pf::ui::PopUpButton* popup = p.soundsPopup();
    EXPECT_EQ(popup->indexOfSelectedItem(), 0);
    p.didExpand();
    EXPECT_TRUE(log->events.isEmpty());

    const int bell = p.soundItemIndex("bell");
    ASSERT_EQ(bell, 2);
    EXPECT_EQ(popup->itemAtIndex(bell)->title, "Bell");
    popup->selectItemAtIndex(bell);
    popup->action(*popup);
    EXPECT_EQ(log->events, QStringList{"bell play"});
    EXPECT_EQ(Panel::defaultSoundName(), "bell");
    log->events.clear();
    p.didExpand();
    p.didExpand();
    EXPECT_EQ(log->events, (QStringList{"bell volume 0.25", "bell stop", "bell play", "bell stop", "bell play"}));

    log->events.clear();
    popup->selectItemAtIndex(0);
    popup->action(*popup);
    p.didExpand();
    EXPECT_TRUE(log->events.isEmpty());
    EXPECT_EQ(Panel::defaultSoundName(), "");

    // A panel made anew shows the stored choice.
    Panel::setDefaultSoundName("deep");
    panels_.clear();
    Panel& again = open();
    EXPECT_EQ(again.soundsPopup()->indexOfSelectedItem(), again.soundItemIndex("deep"));
    EXPECT_EQ(again.soundsPopup()->selectedItem()->title, "Deep");

    // Without a lookup there is no sound, and silence.
    VXExpansionSound::setLookup({});
    Panel::setDefaultSoundName("bell");
    again.clearExpandSound();
    EXPECT_EQ(again.expandSound(), nullptr);
}

TEST_F(AutoExpanderPanelTest, TheDividerKeepsBothPanesWideEnoughOnEitherSide)
{
    const struct {
        double proposed, total, expected;
    } cases[] = {{300, 640, 300}, {100, 640, 200}, {500, 640, 640 - 250 - 9}, {250, 400, 400 - 250 - 9}};
    for (const auto& c : cases)
        EXPECT_EQ(Panel::constrainSplitPosition(c.proposed, c.total, 9), c.expected) << c.proposed << " in " << c.total;

    for (const bool rtl : {false, true}) {
        pf::ui::Appearance::setInterfaceIsRTL(rtl);
        panels_.clear();
        Panel& p = open();
        VXSplitView* split = p.mainSplit();
        const double width = split->bounds().size.width;
        // The list stands on the leading side and is measured from it.
        EXPECT_EQ(split->panes()[rtl ? 1 : 0], p.itemsTable()->enclosingScrollView());
        EXPECT_NEAR(p.listPaneWidth(), Panel::kDefaultSplitPosition, 1) << rtl;
        split->setPositionOfDivider(rtl ? width - VXSplitView::kDividerThickness - 50 : 50);
        EXPECT_NEAR(p.listPaneWidth(), 200, 1) << rtl;
        split->setPositionOfDivider(rtl ? 10 : width - 10);
        EXPECT_NEAR(width - VXSplitView::kDividerThickness - p.listPaneWidth(), 250, 1) << rtl;
    }
}

TEST_F(AutoExpanderPanelTest, TheWindowFrameAndTheListShareComeBackOnTheSameScreens)
{
    {
        Panel& p = open();
        VXSplitView* split = p.mainSplit();
        split->setPositionOfDivider(300);
        p.saveConfiguration();
        const auto configuration = pf::UserDefaults::standard()->dictionaryForKey(Panel::configurationKey());
        ASSERT_TRUE(configuration);
        EXPECT_EQ(pf::stringValue(configuration->objectForKey(VXCurrentScreenConfigurationKey())),
                  pf::stringFromRect(p.window()->contentRect()));
        EXPECT_NEAR(pf::doubleValue(configuration->objectForKey(Panel::mainSplitRatioKey())), 300 / split->bounds().size.width, 0.01);
    }
    panels_.clear();
    Panel& again = open();
    EXPECT_NEAR(again.listPaneWidth(), 300, 1);

    // Stored under other screens: the window is centred, the share kept.
    auto other = pf::make<pf::MutableDictionary>();
    other->setObjectForKey(pf::str("{{5, 5}, {700, 500}}"), QStringLiteral("{{0, 0}, {1, 1}}"));
    other->setObjectForKey(pf::numDouble(0.5), Panel::mainSplitRatioKey());
    pf::UserDefaults::standard()->setObjectForKey(other, Panel::configurationKey());
    panels_.clear();
    Panel& centred = open();
    EXPECT_NE(centred.window()->contentRect().size.width, 700);
    EXPECT_NEAR(centred.listPaneWidth(), 0.5 * centred.mainSplit()->bounds().size.width, 1);

    // A panel whose window was never shown stores nothing.
    pf::UserDefaults::standard()->removeObjectForKey(Panel::configurationKey());
    Panel unshown(library_.get());
    unshown.saveConfiguration();
    EXPECT_FALSE(pf::UserDefaults::standard()->objectForKey(Panel::configurationKey()));
}

TEST(AutoExpanderSnippetRow, TheLabelGivesWayBeforeTheShortcutAndMirrorsRightToLeft)
{
    using View = VXExpansionSnippetView;
    // Row 216 wide: 200 points inside the margins.
    const struct {
        double label, shortcut;
        bool rtl;
        View::Layout expected;
    } cases[] = {
        {50, 20, false, {8, 54, 216 - 8 - 36, 36}},
        {50, 20, true, {216 - 8 - 54 + 4, 54, 8, 36}},
        // Too wide: the label takes what the pill leaves.
        {300, 20, false, {8, 164, 216 - 8 - 36, 36}},
        // The pill alone too wide: the label keeps a quarter, the pill the rest.
        {300, 400, false, {8, 50, 216 - 8 - 150, 150}},
    };
    for (const auto& c : cases) {
        const View::Layout got = View::layoutForRow(216, c.label, c.shortcut, c.rtl);
        EXPECT_EQ(got.labelX, c.expected.labelX);
        EXPECT_EQ(got.labelWidth, c.expected.labelWidth);
        EXPECT_EQ(got.pillX, c.expected.pillX);
        EXPECT_EQ(got.pillWidth, c.expected.pillWidth);
    }
}

TEST(AutoExpanderSnippetFromText, TheSelectionIsFlattenedToPlainTrimmedText)
{
    const struct {
        QString selected, snippet;
    } cases[] = {
        {QStringLiteral("  Dear Sir,\u2029Thank you  "), QStringLiteral("Dear Sir,\nThank you")},
        {QStringLiteral("a\uFFFCb\uF800c"), QStringLiteral("abc")},
        {QStringLiteral("\u2029\u2029"), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VXDocumentAspect::flattenedSnippetText(c.selected), c.snippet);
}

} // namespace
