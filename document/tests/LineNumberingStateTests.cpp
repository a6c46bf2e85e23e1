// Line numbering over columns handed to the state as a pass hands them: the
// interval, the restarts per page and per section, the channels, and which
// lines count. Columns are written as strings, one character per line:
// 'x' a whole paragraph of one line with text, 'f' a paragraph's first line,
// 'm' a middle line, 'l' its last line, 'e' an empty paragraph (only its
// paragraph break). The result lists the numbers shown, '-' for none.

#include "document/flow/VXLineNumberingState.h"

#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/styles/section/VXLineNumberingAttributes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct NumberedTestLine {
    uint32_t flags;
    uint64_t length;
    uint64_t number = VXLineNumberingNoNumber;
};

class NumberedTestColumn : public VXNumberedColumnLines {
public:
    explicit NumberedTestColumn(const std::string& shape)
    {
        for (char c : shape) {
            switch (c) {
            case 'x': lines.push_back({0x3, 6}); break;
            case 'f': lines.push_back({0x1, 6}); break;
            case 'm': lines.push_back({0x0, 6}); break;
            case 'l': lines.push_back({0x2, 6}); break;
            case 'e': lines.push_back({0x3, 1}); break;
            }
        }
    }
    uint64_t numberedLineCount() const override { return lines.size(); }
    uint32_t numberedLineFlagsAtIndex(uint64_t index) const override { return lines.at(index).flags; }
    uint64_t numberedLineLogicalLengthAtIndex(uint64_t index) const override { return lines.at(index).length; }
    bool setNumberOfLineAtIndex(uint64_t index, uint64_t number) override
    {
        const bool changed = lines.at(index).number != number;
        lines.at(index).number = number;
        return changed;
    }
    std::string shown() const
    {
        std::string out;
        for (const NumberedTestLine& line : lines)
            out += (out.empty() ? "" : " ")
                   + (line.number == VXLineNumberingNoNumber ? std::string("-") : std::to_string(line.number));
        return out;
    }
    std::vector<NumberedTestLine> lines;
};

struct NumberingSetup {
    int32_t restart = 2;   // 0 per page, 1 per section, 2 continuous
    int32_t every = 1;
    int32_t increment = 1;
    int32_t channel = 0;
    bool paragraphs = false;
    bool ignoreEmpty = false;
    bool first = false;
    bool last = false;
    bool onlyNumbered = false;
};

pf::Ref<VXLineNumberingAttributes> numberingAttributes(const NumberingSetup& s)
{
    VXLineNumberingAttributes::Values v = VXLineNumberingAttributes::defaultValues();
    v.restartMode = VXLineNumberingRestartMode::lineNumberingRestartModeWithValue(s.restart);
    v.displayEvery = pf::num(s.every);
    v.increment = pf::num(s.increment);
    v.numberingChannel = VXLineNumberingChannel::lineNumberingChannelWithValue(s.channel);
    v.numberWhat = VXLineNumberingWhat::lineNumberingWhatWithValue(s.paragraphs ? 1 : 0);
    v.ignoreEmptyLines = s.ignoreEmpty ? VXBool::yes() : VXBool::no();
    v.alwaysDisplayFirst = s.first ? VXBool::yes() : VXBool::no();
    v.alwaysDisplayLast = s.last ? VXBool::yes() : VXBool::no();
    v.onlyCountNumbered = s.onlyNumbered ? VXBool::yes() : VXBool::no();
    return VXLineNumberingAttributes::initWithValues(std::move(v));
}

// A pass: '|' starts a new page, '#' a new section (same settings) on the
// same page, ' ' a new column; answers the columns' numbers joined by the
// same separators.
std::string numberPass(const NumberingSetup& setup, const std::string& layout, int64_t startAt = 1)
{
    auto state = VXLineNumberingState::create();
    auto attributes = numberingAttributes(setup);
    state->didCrossPage();
    state->startSectionStartAt(attributes.get(), startAt);
    std::string out, shape;
    const auto flush = [&](const char* separator) {
        NumberedTestColumn column(shape);
        state->processColumn(column);
        out += column.shown() + separator;
        shape.clear();
    };
    for (char c : layout) {
        if (c == '|') {
            flush(" | ");
            state->didCrossPage();
        } else if (c == '#') {
            flush(" # ");
            state->startSectionStartAt(attributes.get(), startAt);
        } else if (c == ' ') {
            flush(" / ");
        } else {
            shape += c;
        }
    }
    flush("");
    return out;
}

struct LineNumberingCase {
    const char* name;
    NumberingSetup setup;
    std::string layout;
    std::string expected;
    int64_t startAt = 1;
};

} // namespace

TEST(LineNumberingState, ShowsEveryNthCountedLineAndRestartsAsTheSectionAsks)
{
    const std::vector<LineNumberingCase> cases = {
        {"every line", {}, "xxxx", "1 2 3 4"},
        {"every 5, continuous over pages", {.every = 5}, "xxxxxxx|xxxxxxx",
         "- - - - 5 - - | - - 10 - - - -"},
        // Each page starts again: the fifth line of the page shows 5.
        {"every 5, restart with page", {.restart = 0, .every = 5}, "xxxxxxx|xxxxxxx",
         "- - - - 5 - - | - - - - 5 - -"},
        // A second column on the page goes on counting.
        {"restart with page, two columns", {.restart = 0, .every = 2}, "xxx xxx|xx",
         "- 2 - / 4 - 6 | - 2"},
        {"restart with section", {.restart = 1, .every = 2}, "xxx#xxx|xx", "- 2 - # - 2 - | 4 -"},
        {"a section does not restart a continuous count", {.every = 2}, "xxx#xxx", "- 2 - # 4 - 6"},
        {"start and increment", {.increment = 10}, "xxx", "100 110 120", 100},
        // Empty paragraphs neither show nor count.
        {"ignore empty lines", {.every = 2, .ignoreEmpty = true}, "xexex", "- - 2 - -"},
        {"empty lines count when not ignored", {.every = 2}, "xexex", "- 2 - 4 -"},
        {"number paragraphs", {.paragraphs = true}, "fmlflx", "1 - - 2 - 3"},
        // Lines between shown ones do not advance the number.
        {"only count numbered, every line", {.onlyNumbered = true}, "xxxx", "1 2 3 4"},
        {"only count numbered, every 3", {.every = 3, .onlyNumbered = true}, "xxxxxxxxx", "- - 1 - - 2 - - 3"},
        // The first line of each column shows its number whatever the phase.
        {"always display first", {.every = 5, .first = true}, "xxx xxx", "1 - - / 4 5 -"},
        {"always display last", {.every = 5, .ignoreEmpty = true, .last = true}, "xxxxxxe", "- - - - 5 6 -"},
        // An empty column changes nothing.
        {"empty column", {.every = 2}, "xx  xx", "- 2 /  / - 4"},
    };
    for (const LineNumberingCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(numberPass(c.setup, c.layout, c.startAt), c.expected);
    }
}

// Each section uses one of ten counters: a section on another channel
// counts on its own, and a later section on the first channel goes on
// from where that one stopped.
TEST(LineNumberingState, ChannelsKeepSeparateCountsAcrossSections)
{
    auto state = VXLineNumberingState::create();
    auto first = numberingAttributes({});
    auto second = numberingAttributes({.channel = 3});
    const auto number = [&](const VXLineNumberingAttributes* attributes, const std::string& shape, int64_t startAt) {
        state->startSectionStartAt(attributes, startAt);
        NumberedTestColumn column(shape);
        state->processColumn(column);
        return column.shown();
    };
    state->didCrossPage();
    EXPECT_EQ(number(first.get(), "xxx", 1), "1 2 3");
    EXPECT_EQ(number(second.get(), "xx", 50), "50 51");
    EXPECT_EQ(number(first.get(), "xx", 1), "4 5");
    EXPECT_EQ(state->currentChannel(), 0);
    EXPECT_EQ(state->channelCounter(3).fNumber, 52u);
}

// The pass answers whether a number changed, so that a band is drawn
// again only when it must; a line losing its number is a change too.
TEST(LineNumberingState, ReportsWhetherAnyNumberChanged)
{
    NumberedTestColumn column("xxxe");
    const auto pass = [&](const NumberingSetup& setup) {
        auto state = VXLineNumberingState::create();
        state->startSectionStartAt(numberingAttributes(setup).get(), 1);
        return state->processColumn(column);
    };
    EXPECT_TRUE(pass({}));
    EXPECT_FALSE(pass({}));
    EXPECT_TRUE(pass({.ignoreEmpty = true}));   // the empty line loses its number
    EXPECT_EQ(column.shown(), "1 2 3 -");
    NumberedTestColumn empty("");
    auto state = VXLineNumberingState::create();
    EXPECT_FALSE(state->processColumn(empty));
}

// Settings the interface never gives do not stop the pass: no attributes
// keep the rules in force, an interval of 0 shows every line.
TEST(LineNumberingState, BadSettingsNumberLinesRatherThanFail)
{
    auto state = VXLineNumberingState::create();
    state->startSectionStartAt(nullptr, 7);
    NumberedTestColumn plain("xx");
    state->processColumn(plain);
    EXPECT_EQ(plain.shown(), "1 2");

    state->startSectionStartAt(numberingAttributes({.every = 0}).get(), 1);
    NumberedTestColumn zero("xx");
    state->processColumn(zero);
    EXPECT_EQ(zero.shown(), "3 4");
}
