// Line-break opportunities, visual reordering and OpenType script tags.

#include "unicode/database/VXLineBreakTable.h"
#include "unicode/database/VXOTScript.h"
#include "unicode/database/VXReorderElements.h"
#include "unicode/database/VXUDB.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// "|" before each character where a line may break, as the shaping pipeline
// marks them: step with each class; a break restarts from state 0.
std::string markBreaks(const std::u32string& text)
{
    std::string marked;
    uint32_t state = 0;
    for (char32_t c : text) {
        uint32_t cls = VXUDBGetCharacterLineBreakClass(c);
        int32_t next = LineBreakeStateStep(state, cls);
        // The character that causes the break is stepped a second time from state 0, as the first
        // of the new line; staying in the break state would mark each later character too. In
        // "well-known" the k breaks, gets the bar before it and starts again.
        if (next == VXLineBreakState_Break) {
            marked += '|';
            next = LineBreakeStateStep(0, cls);
        }
        state = uint32_t(next);
        // Characters outside ASCII are shown as '#', so two ideographs with a break between them
        // read "#|#".
        marked += c < 0x80 ? char(c) : '#';
    }
    return marked;
}

// Stepping needs both parts: the classes come from the character database, the transitions from
// the line-break table.
class LineBreakTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        VXUDB_Initialize();
        InitLineBreakTable();
    }
};

}   // namespace

TEST_F(LineBreakTest, Opportunities)
{
    struct Case {
        std::u32string text;
        std::string marked;
    };
    // A break after spaces is marked before the next character, not before the spaces. A solidus
    // allows a break before a letter but not before a digit, hence "and/|or" and "1/2".
    const Case cases[] = {
        {U"well-known", "well-|known"},
        {U"a -5", "a |-5"},                       // the minus stays with its number
        {U"( word) next", "( word) |next"},       // nothing breaks inside the opening
        {U"and/or", "and/|or"},
        {U"1/2", "1/2"},
        {U"\u4E00\u4E8C", "#|#"},                 // between ideographs
        {U"\u4E00\u3002", "##"},                  // not before ideographic full stop
        {U"\u4E00\u3041", "##"},                  // not before a small kana
        {U"a\u00A0b c", "a#b |c"},                // no-break space glues both sides
        {U"stop. Go", "stop. |Go"},
        {U"a  \u2014b", "a  #|b"},                // not before a dash after spaces
        {U"(  /x", "(  |/x"},                     // after opening and spaces, only a solidus
    };
    for (const Case& c : cases)
        EXPECT_EQ(markBreaks(c.text), c.marked);
}

TEST_F(LineBreakTest, BreakStateAbsorbsEverything)
{
    // This is why markBreaks has to restart from state 0 after a break.
    for (uint32_t cls = 0; cls < VXLineBreakClassCount; ++cls)
        EXPECT_EQ(LineBreakeStateStep(VXLineBreakState_Break, cls), VXLineBreakState_Break);
    // Relies on the break state having the highest number, with the ordinary states counted from 0
    // below it. No-break glue must not break from any of them.
    for (uint32_t state = 0; state < VXLineBreakState_Break; ++state)
        EXPECT_NE(LineBreakeStateStep(state, VXLineBreakGlue), VXLineBreakState_Break) << state;
}

TEST(ReorderElements, VisualOrder)
{
    struct Case {
        std::vector<int16_t> levels;
        std::vector<uint64_t> order;
    };
    // The order lists logical indexes from left to right. Runs are reversed from the highest level
    // down: for {0, 1, 2, 1, 0} the single 2 stays, then places 1 to 3 turn round, giving {0, 3,
    // 2, 1, 4}.
    const Case cases[] = {
        {{0, 0, 1, 1, 0}, {0, 1, 3, 2, 4}},
        {{1, 1, 2, 2, 1}, {4, 2, 3, 1, 0}},
        {{0, 1, 2, 1, 0}, {0, 3, 2, 1, 4}},
        {{2, 2, 2}, {0, 1, 2}},
        {{1, 1, 1}, {2, 1, 0}},
        {{0, 2, 2, 1, 3, 0}, {0, 4, 3, 1, 2, 5}},
        {{1}, {0}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        // No expected order contains 99, so an entry that is not written shows up.
        std::vector<uint64_t> order(c.levels.size(), 99);
        ReorderElements(c.levels.data(), order.data(), order.size());
        EXPECT_EQ(order, c.order) << ::testing::PrintToString(c.levels);
    }
}

TEST(OTScript, TagsAndBlocks)
{
    struct Case {
        uint32_t c;
        uint32_t tag, first, last;
    };
    // The range returned can be narrower than the Unicode block: Latin ends at 0x005A, so 0x005B
    // gets the default tag. 0xFB07 falls in the gap before the Armenian ligatures.
    const Case cases[] = {
        {0x0041, VXOTTag('l', 'a', 't', 'n'), 0x0041, 0x005A},
        {0x05D0, VXOTTag('h', 'e', 'b', 'r'), 0x0590, 0x05FF},
        {0x0E81, VXOTTag('l', 'a', 'o', ' '), 0x0E80, 0x0EFF},
        {0xFB13, VXOTTag('a', 'r', 'm', 'n'), 0xFB13, 0xFB17},
        {0x4DC0, VXOTTag('y', 'i', ' ', ' '), 0x4DC0, 0x4DFF},
        {0x2FA1F, VXOTTag('h', 'a', 'n', 'i'), 0x2F800, 0x2FA1F},
        {0x0020, VXOTScriptDefault, 0, 0},
        {0x005B, VXOTScriptDefault, 0, 0},
        {0xFB07, VXOTScriptDefault, 0, 0},
        {0x10FFFF, VXOTScriptDefault, 0, 0},
    };
    for (const Case& c : cases) {
        // Start at 1 so that the rows expecting 0 prove that both bounds are written for the
        // default tag too.
        uint32_t first = 1, last = 1;
        EXPECT_EQ(GetOTScript(c.c, &first, &last), c.tag) << std::hex << c.c;
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(last, c.last);
    }
}
