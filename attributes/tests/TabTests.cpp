/*
 * Checks tab stops and groups of them: finding neighbours and partners, the limits for moving and
 * placing stops, equality, the numbering of identifications, the text description and the stored
 * default alignment character. Stops are built from plain numbers by two small helpers, and a
 * ready group with one combo pair serves as the common example. Errors are checked through
 * captured log or console lines, so a capture has to exist before the call that reports.
 */
#include "attributes/tests/ConsoleCapture.h"
#include "attributes/testing/TestSupport.h"
#include "attributes/tabs/VXMutableTabGroup.h"

#include "pf/UserDefaults.h"

#include <gtest/gtest.h>

namespace {

// Type numbers as the tests below show them: 0 and 1 are the two halves of a combo pair, 2 is
// regular, 3 indent, 4 opposite, 5 centre and 6 decimal. Leader 0 is the default here and 1 is the
// dotted one.
pf::Ref<VXTab> tab(int32_t type, double position, uint64_t identification, char16_t alignment = u'.', int32_t leader = 0)
{
    return VXTab::initWithTabTypePositionAlignmentCharacterLeaderTypeIdentification(
        VXTabType::tabTypeWithValue(type), position, alignment, VXTabLeaderType::tabLeaderTypeWithValue(leader),
        identification);
}

pf::Ref<VXTabGroup> group(std::initializer_list<pf::Ref<VXTab>> tabs)
{
    return pf::make<VXTabGroup>(std::vector<pf::Ref<VXTab>>(tabs));
}

// Regular at 36, a combo pair at 72 and 90, decimal at 144.
pf::Ref<VXTabGroup> comboGroup()
{
    return group({tab(2, 36, 1), tab(0, 72, 2), tab(1, 90, 3), tab(6, 144, 4)});
}

// Starts at zero, so the expected limits of 0.01 or -1 can only come from the call under test.
struct Limits {
    double start = 0, end = 0;
};

TEST(TabGroup, PairingAndNeighbours)
{
    auto g = comboGroup();
    LogCapture log;
    EXPECT_EQ(g->getMatchingTabWithID(3), g->tabWithIdentification(2));
    EXPECT_EQ(g->getMatchingTabWithID(2), g->tabWithIdentification(3));
    // A regular stop has no partner: the answer is null and one error is logged. The two
    // successful lookups above log nothing, which the exact list below confirms.
    EXPECT_EQ(g->getMatchingTabWithID(1), nullptr);
    EXPECT_EQ(log.messages(), QStringList{"E: Bad tab group"});

    VXTab* after = nullptr;
    EXPECT_EQ(g->getTabBeforeAfter(g->tabWithIdentification(1), &after), nullptr);
    EXPECT_EQ(after, g->tabWithIdentification(2));
    // The stop after the last one is null, and it has to overwrite the value left in "after" by
    // the previous call.
    EXPECT_EQ(g->getMarginOrIndentTabBeforeTabAfter(g->tabWithIdentification(4), &after), g->tabWithIdentification(3));
    EXPECT_EQ(after, nullptr);
    EXPECT_EQ(g->getMarginOrIndentTabBeforeTabAfter(g->tabWithIdentification(1), &after), nullptr);
    EXPECT_EQ(after, g->tabWithIdentification(2));
    // A stop that is not in the group has no neighbours at all, even though 500 lies beyond the
    // last position.
    EXPECT_EQ(g->getTabBeforeAfter(tab(2, 500, 9).get(), &after), nullptr);
    EXPECT_EQ(after, nullptr);
    EXPECT_EQ(g->tabIndexWithIdentification(99), pf::NotFound);
}

TEST(TabGroup, MovementRanges)
{
    auto g = comboGroup();
    struct Case {
        uint64_t identification;
        double start, end;
    };
    // Limits stay 0.01 away from the neighbours. Both halves of the pair get 36.01 to 143.99,
    // since a partner does not bound its other half. An end of -1 means that nothing follows to
    // limit the move.
    for (auto c : {Case{2, 36.01, 143.99}, Case{3, 36.01, 143.99}, Case{1, 0.01, 71.99}, Case{4, 90.01, -1}}) {
        Limits l;
        g->getTabMovementRangeStartLimitEndLimit(c.identification, &l.start, &l.end);
        EXPECT_DOUBLE_EQ(l.start, c.start) << c.identification;
        EXPECT_DOUBLE_EQ(l.end, c.end) << c.identification;
    }
    LogCapture log;
    // Preset to 5 to prove that an unknown identification writes zeros and does not leave the
    // outputs untouched.
    Limits unknown{5, 5};
    g->getTabMovementRangeStartLimitEndLimit(42, &unknown.start, &unknown.end);
    EXPECT_EQ(unknown.start, 0);
    EXPECT_EQ(unknown.end, 0);
    EXPECT_EQ(log.messages(), QStringList{"E: No such tab"});
}

TEST(TabGroup, PlacingNewStops)
{
    struct Case {
        pf::Ref<VXTabGroup> group;
        double position;
        bool allowed;
        double start, end;
    };
    // Only the pair bounds a new stop: at 50 the range starts at 0.01 despite the regular stop at
    // 36, and at 200 it starts at 90.01 despite the decimal one at 144. Inside the pair, at 80,
    // placing is refused but the limits are still given. A negative position is answered like one
    // past the end.
    const Case cases[] = {
        {comboGroup(), 50, true, 0.01, 71.99},
        {comboGroup(), 80, false, 72.01, 89.99},
        {comboGroup(), 200, true, 90.01, -1},
        {comboGroup(), -5, true, 90.01, -1},
        {VXTabGroup::emptyGroup(), 50, true, 0.01, -1},
    };
    for (const auto& c : cases) {
        Limits l;
        EXPECT_EQ(c.group->canPlaceNewTabAtPositionStartLimitEndLimit(c.position, &l.start, &l.end), c.allowed)
            << c.position;
        EXPECT_DOUBLE_EQ(l.start, c.start) << c.position;
        EXPECT_DOUBLE_EQ(l.end, c.end) << c.position;
    }
}

TEST(TabGroup, SingularStopsInsideAPairAreRefusedAndRemoved)
{
    // The regular stop at 80 sits between the halves at 72 and 90. Placing at 50, before the pair,
    // still works; placing at 100 is refused until the stray stop has been removed.
    auto misplaced = VXMutableTabGroup::initWithTabs(group({tab(0, 72, 1), tab(2, 80, 2), tab(1, 90, 3)})->array().get());
    EXPECT_TRUE(misplaced->canPlaceNewTabAtPositionStartLimitEndLimit(50, nullptr, nullptr));
    LogCapture log;
    EXPECT_FALSE(misplaced->canPlaceNewTabAtPositionStartLimitEndLimit(100, nullptr, nullptr));
    EXPECT_EQ(log.messages(), QStringList{"E: Bad tab group"});
    misplaced->enforceComboTabsExclusiveness();
    EXPECT_EQ(misplaced->tabs().size(), 2u);
    EXPECT_EQ(misplaced->tabWithIdentification(2), nullptr);
    EXPECT_TRUE(misplaced->canPlaceNewTabAtPositionStartLimitEndLimit(100, nullptr, nullptr));

    auto twoIndents = VXMutableTabGroup::initWithTabs(group({tab(1, 10, 1), tab(1, 20, 2), tab(2, 30, 3)})->array().get());
    log.clear();
    // With two type 1 stops in a row there is no pair to clean up, so the call logs and keeps all
    // three stops.
    twoIndents->enforceComboTabsExclusiveness();
    EXPECT_EQ(twoIndents->tabs().size(), 3u);
    EXPECT_EQ(log.messages(),
              QStringList{"E: enforceComboTabsExclusiveness bad stuff here, got two indents tabs in a row"});
    log.clear();
    EXPECT_FALSE(twoIndents->canPlaceNewTabAtPositionStartLimitEndLimit(15, nullptr, nullptr));
    EXPECT_EQ(log.messages(), QStringList{"E: Shouldn't happen"});
}

TEST(Tab, EqualityAndHash)
{
    expectEqualValues(tab(2, 36, 1, u'.'), tab(2, 36, 1, u','));   // the character counts for decimal tabs only
    expectUnequalValues(tab(6, 36, 1, u'.'), tab(6, 36, 1, u','));
    expectUnequalValues(tab(2, 36, 1, u'.', 0), tab(2, 36, 1, u'.', 1));
    expectUnequalValues(tab(2, 36, 1), tab(2, 36, 2));
    // The switch is static and affects later comparisons too, so it is set back right after its
    // one check.
    VXTab::setIgnoreTabIdentificationWhenComparing(true);
    expectEqualValues(tab(2, 36, 1), tab(2, 36, 2));
    VXTab::setIgnoreTabIdentificationWhenComparing(false);
    EXPECT_EQ(tab(2, 30, 1)->comparePosition(tab(2, 40, 1).get()), -1);
    // Only positions are compared: different identifications still give 0.
    EXPECT_EQ(tab(2, 40, 1)->comparePosition(tab(2, 40, 2).get()), 0);

    auto immutable = comboGroup();
    auto mutableGroup = VXMutableTabGroup::initWithTabGroup(*immutable);
    expectEqualValues(immutable, mutableGroup);
    // Moving the stop in the mutable group must not reach the group it was made from, or the two
    // would still be equal.
    mutableGroup->setTabPosition(1, 37);
    expectUnequalValues(immutable, mutableGroup);
}

TEST(MutableTabGroup, IdentificationsOnlyGrow)
{
    auto g = VXMutableTabGroup::initWithTabs(group({tab(2, 36, 3), tab(2, 72, 7)})->array().get());
    // The passed identification 0 is replaced by one more than the highest in the group, 7 + 1.
    EXPECT_EQ(g->addTab(*tab(2, 50, 0)), 8u);
    EXPECT_EQ(g->tabs()[1]->identification(), 8u);   // sorted in by position
    g->removeTabWithID(8);
    // The number 8 is not handed out again after its stop was removed.
    EXPECT_EQ(g->addTab(*tab(2, 10, 0)), 9u);
    EXPECT_EQ(g->tabs().front()->identification(), 9u);

    // Moving a stop sorts the group again: from 10 to 100 it goes from first to last.
    g->setTabPosition(9, 100);
    EXPECT_EQ(g->tabs().back()->identification(), 9u);
    g->setTabLeaderType(9, VXTabLeaderType::tabLeaderTypeWithValue(1));
    g->setTabAlignmentCharacter(9, u',');
    EXPECT_EQ(g->tabWithIdentification(9)->leaderType()->vxxmlValue(), "dot");
    EXPECT_EQ(g->tabWithIdentification(9)->alignmentCharacter(), u',');
    g->removeAllTabsOfType(2);
    EXPECT_TRUE(g->tabs().empty());
    // Even an emptied group remembers its count and continues with 10.
    EXPECT_EQ(g->addTab(*tab(0, 10, 0)), 10u);
    EXPECT_FALSE(dynamic_cast<VXMutableTabGroup*>(g->copy().get()));

    ConsoleCapture console;
    // The result is dropped on purpose: building a group that holds identification 0 is enough to
    // print the message.
    VXMutableTabGroup::initWithTabs(group({tab(2, 36, 0)})->array().get());
    EXPECT_EQ(console.lines(), QStringList{"calculateIdentificationSeed:Ilegal identification"});
}

TEST(TabGroup, MadeAndDescribed)
{
    // Three stops from 36 in steps of 36 give 36, 72 and 108, with identifications 1 to 3.
    auto even = VXTabGroup::tabGroupWithEventlySpacedTabsOfTypeCountSpacingInitialTabPosition(2, 3, 36, 36);
    ASSERT_EQ(even->tabs().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(even->tabs()[i]->position(), 36.0 * (i + 1));
        EXPECT_EQ(even->tabs()[i]->identification(), i + 1);
        EXPECT_EQ(even->tabs()[i]->type(), VXTabType::regularTab());
    }
    EXPECT_EQ(comboGroup()->stringDescription(), "Regular 36.0, Combo 72.0+90.0, Decimal 144.0");
    // A pair is described in the order its halves stand in the group, here 90 before 72.25. The
    // last half, at 140, has no partner and is left out.
    EXPECT_EQ(group({tab(1, 90, 1), tab(0, 72.25, 2), tab(4, 100, 3), tab(5, 120, 4), tab(3, 130, 5), tab(0, 140, 6)})
                  ->stringDescription(),
              "Combo 90.0+72.2, Opposite 100.0, Centre 120.0, Indent 130.0");
    EXPECT_EQ(VXTabGroup::emptyGroup()->stringDescription(), "No tabs");
}

TEST(Tab, DefaultAlignmentCharacter)
{
    // Has to come before the first setter call, because the setter writes to the user defaults.
    pftest::SandboxedHome home;
    VXTab::setDefaultAlignmentCharacter(0);   // nothing usable stored: a full stop
    EXPECT_EQ(VXTab::defaultAlignmentCharacter(), u'.');
    EXPECT_EQ(pf::UserDefaults::standard()->stringForKey(VXDefaultAlignToCharacterKey), ".");
    VXTab::setDefaultAlignmentCharacter(u',');
    EXPECT_EQ(VXTab::defaultAlignmentCharacter(), u',');
    EXPECT_EQ(pf::UserDefaults::standard()->stringForKey(VXDefaultAlignToCharacterKey), ",");
    VXTab::setDefaultAlignmentCharacter(u'.');
    EXPECT_EQ(VXTab::defaultAlignmentCharacter(), u'.');
}

} // namespace
