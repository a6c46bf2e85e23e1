// List items numbered as layout places them: each row of the table is a run
// of list paragraphs (their levels, in text order) in one number system, with
// the symbol text every item must show, written out by hand.

#include "layout/lines/VXListStatus.h"
#include "layout/lines/VXListSymbol.h"
#include "attributes/styles/list/VXListLevelAttributes.h"
#include "typesetting/fonts/VXCharacterFontConcrete.h"
#include "unicode/database/VXUDB.h"

#include <gtest/gtest.h>

#include <QString>

#include <string>
#include <vector>

namespace list_numbering_tests {

// Loads the Unicode data and registers the concrete font class once, before the first test of the
// suite, since resolving a symbol's text draws on shared set-up rather than on anything a test
// creates.
class ListNumberingTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        VXUDB_Initialize();
        VXRegisterCharacterFontConcrete();
    }
};

// Number systems (VXNumericNotationType values) and formats (VXListSymbolFormatType).
enum { Decimal = 0, RomanCaps = 1, RomanSmall = 2, Hebrew = 3, ArabicIndic = 6, Persian = 7, Bullet = 9 };
// As the tables below show them: AddDot gives "1.", AddRoundBrace "9)" and WrapRoundBraces
// "(viii)".
enum { NoFormat = 0, AddDot = 1, AddRoundBrace = 2, WrapRoundBraces = 4 };

// Positions are the same for every level, so items differ only in number system and format.
pf::Ref<VXListLevelAttributes> level(int32_t symbolType, int32_t format)
{
    return VXListLevelAttributes::initWithMarginPositionIndentPositionSymbolPositionSymbolTypeSymbolFormatSymbolCharacterAttributes(
        36, 36, 18, symbolType, format, nullptr);
}

// The symbols of items at the given levels, stepped through one status.
std::vector<pf::Ref<VXListSymbol>> placeItems(VXListStatus* status, const std::vector<int32_t>& levels,
                                              int32_t symbolType, int32_t format, int64_t startAt, bool isRTL)
{
    // One attributes object and one start-at serve all items whatever their level. That is why, in
    // the Arabic-Indic row starting at 8, the nested item shows 8 as well.
    auto attributes = level(symbolType, format);
    std::vector<pf::Ref<VXListSymbol>> symbols;
    for (int32_t l : levels) {
        auto symbol = VXListSymbol::initWithPositionIsRTLLevelAttributesLevelStartAtIndex(18, isRTL, attributes.get(), l, startAt);
        // Stepping must follow text order: the status carries the counts from item to item, and
        // the symbol takes its index from them. The caller keeps the status, so it can go on
        // numbering after this returns.
        status->stepListSymbol(symbol.get());
        symbols.push_back(symbol);
    }
    return symbols;
}

// The resolved text ends with the end-of-text character, so expected strings need EOT appended.
QString shown(const VXListSymbol* symbol)
{
    return symbol->resolvedString()->string();
}

const QString EOT = QString(QChar(0x0003));

struct ListCase {
    const char* name;
    int32_t symbolType;
    int32_t format;
    int64_t startAt;
    bool isRTL;
    std::vector<int32_t> levels;
    std::vector<std::u16string> expected;   // without the closing end-of-text character
};

TEST_F(ListNumberingTest, ItemsOfEveryNumberSystemShowTheirNumbersOverNestedLevels)
{
    // In the first row, the second run of level 2 begins again at "1." because a level-1 item came
    // between, while the level-2 item after the two level-3 items continues with "2.".
    const std::vector<ListCase> cases = {
        {"decimal, deeper levels restart under each item", Decimal, AddDot, 1, false,
         {1, 2, 2, 1, 2, 3, 3, 2, 1},
         {u"1.", u"1.", u"2.", u"2.", u"1.", u"1.", u"2.", u"2.", u"3."}},
        {"decimal from a start-at of 9 crosses into two digits", Decimal, AddRoundBrace, 9, false,
         {1, 1, 1}, {u"9)", u"10)", u"11)"}},
        {"capital Roman numerals", RomanCaps, AddDot, 1, false,
         {1, 1, 1, 1, 1, 2, 1}, {u"I.", u"II.", u"III.", u"IV.", u"V.", u"I.", u"VI."}},
        {"small Roman numerals from 8", RomanSmall, WrapRoundBraces, 8, false,
         {1, 1, 1, 1, 1}, {u"(viii)", u"(ix)", u"(x)", u"(xi)", u"(xii)"}},
        {"Hebrew letters, gershayim before the last letter, 15 and 16 as tet-vav and tet-zayin", Hebrew, AddDot, 9, true,
         {1, 1, 1, 1, 1, 1, 1, 1},
         {u"\u05D8.", u"\u05D9.", u"\u05D9\"\u05D0.", u"\u05D9\"\u05D1.", u"\u05D9\"\u05D2.", u"\u05D9\"\u05D3.",
          u"\u05D8\"\u05D5.", u"\u05D8\"\u05D6."}},
        {"Hebrew letters on the second level restart after a first-level item", Hebrew, NoFormat, 1, true,
         {1, 2, 2, 2, 1, 2}, {u"\u05D0", u"\u05D0", u"\u05D1", u"\u05D2", u"\u05D1", u"\u05D0"}},
        {"Arabic-Indic digits", ArabicIndic, AddDot, 8, true,
         {1, 1, 1, 2, 1}, {u"\u0668.", u"\u0669.", u"\u0661\u0660.", u"\u0668.", u"\u0661\u0661."}},
        {"Persian digits", Persian, NoFormat, 1, true, {1, 1, 1}, {u"\u06F1", u"\u06F2", u"\u06F3"}},
        {"bullets are one symbol whatever the number", Bullet, NoFormat, 1, false,
         {1, 2, 1, 1}, {u"\u2022", u"\u2022", u"\u2022", u"\u2022"}},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new status for each row keeps the counts of one row out of the next.
        auto status = VXListStatus::create();
        auto symbols = placeItems(status.get(), c.levels, c.symbolType, c.format, c.startAt, c.isRTL);
        // This has to stop the test on a mismatch, because the loop below reads the expected texts
        // by the symbols' positions.
        ASSERT_EQ(symbols.size(), c.expected.size());
        for (size_t i = 0; i < symbols.size(); ++i)
            EXPECT_EQ(shown(symbols[i].get()), QString::fromStdU16String(c.expected[i]) + EOT) << "item " << i;
    }
}

TEST_F(ListNumberingTest, IndicesCountPerLevelAndContinueAfterDeeperItems)
{
    auto status = VXListStatus::create();
    auto symbols = placeItems(status.get(), {1, 2, 2, 1, 2}, Decimal, NoFormat, 1, false);
    // Indices count from 0 and leave the start-at out: the number shown is the index plus the
    // start-at, so index 1 from a start of 1 shows as 2.
    const std::vector<int64_t> indices = {0, 0, 1, 1, 0};
    for (size_t i = 0; i < symbols.size(); ++i)
        EXPECT_EQ(symbols[i]->index(), indices[i]) << "item " << i;
    EXPECT_TRUE(status->isDirty());
}

TEST_F(ListNumberingTest, SteppingAgainKeepsRightIndicesAndReportsChangedOnes)
{
    auto status = VXListStatus::create();
    auto symbols = placeItems(status.get(), {1, 1, 2}, Decimal, NoFormat, 1, false);
    // Puts the symbols in the state of items already drawn, so that needsRefresh below tells
    // whether the second pass changed them.
    for (auto& symbol : symbols)
        symbol->setupStrike();

    // A second flow over the same items: every index is already right.
    status->resetStatus();
    // A true result means that the symbol already held what this pass gives it.
    for (auto& symbol : symbols) {
        EXPECT_TRUE(status->stepListSymbol(symbol.get()));
        EXPECT_FALSE(symbol->needsRefresh());
    }

    // An item inserted in front moves every following number by one; the
    // changed symbols must be drawn anew.
    status->resetStatus();
    // Like the items after it, this one is on level 1, so it takes index 0 and moves them from 0
    // and 1 to 1 and 2. The last of them therefore shows 3.
    auto inserted = VXListSymbol::initWithPositionIsRTLLevelAttributesLevelStartAtIndex(
        18, false, level(Decimal, NoFormat).get(), 1, 1);
    EXPECT_TRUE(status->stepListSymbol(inserted.get()));   // a new symbol starts at index 0
    EXPECT_FALSE(status->stepListSymbol(symbols[0].get()));
    EXPECT_EQ(symbols[0]->index(), 1);
    EXPECT_TRUE(symbols[0]->needsRefresh());
    EXPECT_FALSE(status->stepListSymbol(symbols[1].get()));
    EXPECT_EQ(shown(symbols[1].get()), QStringLiteral("3") + EOT);
    EXPECT_TRUE(status->stepListSymbol(symbols[2].get()));   // the deeper level restarted: still its first item
}

TEST_F(ListNumberingTest, AStatusRestoredFromASymbolNumbersTheFollowingItemsAsTheFirstTime)
{
    const std::vector<int32_t> levels = {1, 2, 3, 2, 1, 2, 2, 3, 1};
    auto status = VXListStatus::create();
    auto symbols = placeItems(status.get(), levels, Decimal, AddDot, 1, false);
    std::vector<QString> first;
    for (auto& s : symbols)
        first.push_back(shown(s.get()));

    // Restarts at each item in turn. The rest of the levels includes the item restored from, so
    // the status has to stand just before it: from item 3, which showed "2.", the first new symbol
    // must show "2." again and not "3.". The outer counts must come back too, since the level-1
    // item that follows has to show "2.".
    for (size_t from = 0; from < symbols.size(); ++from) {
        SCOPED_TRACE(from);
        auto restarted = VXListStatus::create();
        restarted->resetFromSymbol(symbols[from].get());
        EXPECT_TRUE(restarted->isDirty());
        // Fresh symbols from here on, as a flow restarted from a snapshot makes them.
        std::vector<int32_t> rest(levels.begin() + long(from), levels.end());
        auto again = placeItems(restarted.get(), rest, Decimal, AddDot, 1, false);
        for (size_t i = 0; i < again.size(); ++i)
            EXPECT_EQ(shown(again[i].get()), first[from + i]) << "item " << from + i;
    }
}

TEST_F(ListNumberingTest, ACopiedStatusGoesOnIndependently)
{
    auto status = VXListStatus::create();
    placeItems(status.get(), {1, 1, 2}, Decimal, NoFormat, 1, false);
    auto copy = pf::dynamicCast<VXListStatus>(status->copy());
    // The cast gives null for another class, and the lines below dereference the copy.
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->counters(), status->counters());
    EXPECT_TRUE(copy->isDirty());
    auto next = placeItems(copy.get(), {1}, Decimal, NoFormat, 1, false);
    EXPECT_EQ(shown(next[0].get()), QStringLiteral("3") + EOT);
    // Counters are indexed by level, so entry 1 holds the two level-1 items. The copy has gone on
    // to a third.
    EXPECT_EQ(status->counters()[1], 2);   // the original did not move
}

TEST_F(ListNumberingTest, ALevelOutsideOneToNineIsCountedAsTheNearestLevel)
{
    auto status = VXListStatus::create();
    // Level 0 counts as level 1 and level 12 as level 9. The real level-9 item therefore comes
    // second on its level and gets index 1.
    auto symbols = placeItems(status.get(), {0, 12, 9}, Decimal, NoFormat, 1, false);
    EXPECT_EQ(symbols[0]->index(), 0);
    EXPECT_EQ(symbols[1]->index(), 0);
    EXPECT_EQ(symbols[2]->index(), 1);
}

TEST_F(ListNumberingTest, ALevelShowingTheLevelsAboveRepeatsTheirNumbersAndRedrawsWhenTheyChange)
{
    // Level 1 in capital Roman numerals from 4, level 2 decimal showing
    // level 1's number, level 3 in small Roman numerals showing both.
    auto second = level(Decimal, AddDot)->listLevelAttributesWithShownEnclosingLevels(1);
    auto third = level(RomanSmall, AddRoundBrace)->listLevelAttributesWithShownEnclosingLevels(2);
    // Outermost level first, each entry a number system and its start-at. Without the 4 here, a
    // nested item could not show its parent as IV, because its own attributes describe only its
    // own level.
    const VXListEnclosingLevels enclosing = {{RomanCaps, 4}, {Decimal, 1}};
    // Level 1 starts at 4 and the others at 1, matching the entries above. Every symbol gets the
    // enclosing levels before it is stepped or shown.
    auto make = [&](int32_t l) {
        auto symbol = VXListSymbol::initWithPositionIsRTLLevelAttributesLevelStartAtIndex(
            18, false, (l == 1 ? level(RomanCaps, AddDot) : l == 2 ? second : third).get(), l, l == 1 ? 4 : 1);
        symbol->setEnclosingLevels(enclosing);
        return symbol;
    };
    // The leading level-2 item has no level-1 item before it. It shows the start value IV for its
    // parent without using it up, so the level-1 item that follows is still IV. The next level-1
    // item is V, and level 2 restarts under it as "V.1.".
    const std::vector<int32_t> levels = {2, 1, 2, 3, 3, 1, 2};
    std::vector<pf::Ref<VXListSymbol>> symbols;
    auto status = VXListStatus::create();
    for (int32_t l : levels) {
        symbols.push_back(make(l));
        status->stepListSymbol(symbols.back().get());
    }
    const std::vector<QString> expected = {QStringLiteral("IV.1."), QStringLiteral("IV."),      QStringLiteral("IV.1."), QStringLiteral("IV.1.i)"),
                                           QStringLiteral("IV.1.ii)"), QStringLiteral("V."), QStringLiteral("V.1.")};
    for (size_t i = 0; i < symbols.size(); ++i)
        EXPECT_EQ(shown(symbols[i].get()), expected[i] + EOT) << "item " << i;

    // A top item inserted before the second one: the level-2 item after it
    // keeps its own index but shows another number above, so it is redrawn.
    for (auto& symbol : symbols)
        symbol->setupStrike();
    // Clears the counts but leaves the symbols their old values, which the second pass compares
    // against.
    status->resetStatus();
    EXPECT_TRUE(status->stepListSymbol(symbols[0].get()));
    auto inserted = make(1);
    status->stepListSymbol(inserted.get());
    // The inserted item has taken IV, so this one moves to V. The level-2 item after it has index
    // 0 in both passes, yet its step also returns false: a changed number above counts as a
    // change, not only a changed index.
    EXPECT_FALSE(status->stepListSymbol(symbols[1].get()));
    EXPECT_FALSE(status->stepListSymbol(symbols[2].get()));
    EXPECT_TRUE(symbols[2]->needsRefresh());
    EXPECT_EQ(shown(symbols[2].get()), QStringLiteral("V.1.") + EOT);
}

} // namespace
