// Tabs in set lines, in both paragraph directions: where the text after a
// left, right, centre or decimal tab lands, what a tab without a stop does,
// and a stop past the frame. Positions are along the line from the frame's
// start edge (the right edge of a right-to-left paragraph).

#include "layout/testing/LineSettingTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace tab_tests {

using namespace linetest;

class LineSetterTabs : public ::testing::Test {
protected:
    static void SetUpTestSuite() { startUp(); }
};

// The start position of each glyph of a set line, and the line's end.
struct Placed {
    std::vector<double> starts;
    double end = 0;
    const SetLine* line = nullptr;

    // The start of the glyph of a character of the paragraph.
    double at(uint64_t character) const
    {
        for (size_t i = 0; i < line->glyphs.size(); ++i)
            if (line->glyphs[i].fGlyphOffset == character && line->glyphs[i].fOffsetInsideCluster == 0)
                return starts[i];
        ADD_FAILURE() << "no glyph of character " << character;
        return -1;
    }
    double width(uint64_t from, uint64_t to) const { return at(to) - at(from); }
};

Placed place(const SetLine& line)
{
    Placed p;
    p.line = &line;
    double pen = line.startMargin;
    for (const VXGGGlyph& g : line.glyphs) {
        p.starts.push_back(pen);
        if (g.fOffsetInsideCluster == 0)
            pen += g.fGlyphX.fFloat;
    }
    p.end = pen;
    return p;
}

enum { Regular = VXTabTypeRegular, Reverse = VXTabTypeReverse, Center = VXTabTypeCenter, Decimal = VXTabTypeDecimal };

struct TabCase {
    const char* name;
    bool rtl;
    QString text;
    std::vector<TabStop> tabs;
    double endMargin;
    size_t lines;
    // The position that must lie on `expected`, read from the first line.
    std::function<double(const Placed&)> measured;
    std::function<double(const Placed&)> expected;
};

TEST_F(LineSetterTabs, TextAfterEachKindOfTabLandsAtItsStopInBothDirections)
{
    const double frame = 400;
    const auto fixed = [](double v) { return [v](const Placed&) { return v; }; };
    std::vector<TabCase> cases;
    for (bool rtl : {false, true}) {
        const QString ab = rtl ? QStringLiteral("אב") : QStringLiteral("ab");
        const QString cd = rtl ? QStringLiteral("גדה") : QStringLiteral("cde");
        const QString longer = rtl ? QStringLiteral("גדהוזחטיכלמנסעפצ") : QStringLiteral("cdefghijklmnopqr");
        cases.push_back({"left tab: the text starts at the stop", rtl, ab + "\t" + cd, {{Regular, 100}}, 0, 1,
                         [](const Placed& p) { return p.at(3); }, fixed(100)});
        cases.push_back({"right tab: the text ends at the stop", rtl, ab + "\t" + cd, {{Reverse, 200}}, 0, 1,
                         [](const Placed& p) { return p.at(6); }, fixed(200)});
        cases.push_back({"centre tab: the text is centred on the stop", rtl, ab + "\t" + cd, {{Center, 200}}, 0, 1,
                         [](const Placed& p) { return p.at(3) + p.width(3, 6) / 2; }, fixed(200)});
        cases.push_back({"centre tab near the end: the text stops at the line's end", rtl, ab + "\t" + longer,
                         {{Center, 380}}, 10, 1, [](const Placed& p) { return p.at(19); }, fixed(frame - 10)});
        cases.push_back({"second stop after a passed one", rtl, ab + "\t" + cd + "\t" + cd, {{Regular, 10}, {Regular, 100}, {Regular, 250}},
                         0, 1, [](const Placed& p) { return p.at(7); }, fixed(250)});
        cases.push_back({"no stop left: the tab fills the line and ends it", rtl, ab + "\t" + cd, {{Regular, 1}}, 20, 2,
                         [](const Placed& p) { return p.end; }, fixed(frame - 20)});
        cases.push_back({"a stop past the frame counts as none", rtl, ab + "\t" + cd, {{Regular, 450}}, 0, 2,
                         [](const Placed& p) { return p.end; }, fixed(frame)});
    }
    // Decimal tabs: the alignment character meets the stop. A number runs
    // left to right in either paragraph; in a right-to-left one the part
    // after the decimal point lies between the tab and the stop.
    cases.push_back({"decimal tab, left to right", false, QStringLiteral("ab\t12.50"), {{Decimal, 200}}, 0, 1,
                     [](const Placed& p) { return p.at(5); }, fixed(200)});
    cases.push_back({"decimal tab without the alignment character: the number ends at the stop", false,
                     QStringLiteral("ab\t1250"), {{Decimal, 200}}, 0, 1, [](const Placed& p) { return p.at(7); }, fixed(200)});
    cases.push_back({"decimal tab on a comma", false, QStringLiteral("ab\t3,75"), {{Decimal, 200, u','}}, 0, 1,
                     [](const Placed& p) { return p.at(4); }, fixed(200)});
    cases.push_back({"decimal tab, right to left", true, QStringLiteral("אב\t12.50"), {{Decimal, 200}}, 0, 1,
                     [](const Placed& p) { return p.at(3) + p.width(5, 8); }, fixed(200)});
    cases.push_back({"decimal tab, Hebrew text after it runs with the paragraph", true, QStringLiteral("אב\tגד.הו"),
                     {{Decimal, 200}}, 0, 1, [](const Placed& p) { return p.at(5); }, fixed(200)});

    auto setter = VXLineSetter::initWithLayoutOwner(nullptr);
    for (const TabCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.rtl ? ", right to left" : ", left to right"));
        ParagraphSpec spec;
        spec.rtl = c.rtl;
        spec.tabs = c.tabs;
        spec.endMargin = c.endMargin;
        auto p = makeParagraph(c.text, spec);
        const auto lines = setParagraph(setter.get(), *p, frame);
        ASSERT_EQ(lines.size(), c.lines);
        const Placed first = place(lines[0]);
        EXPECT_NEAR(c.measured(first), c.expected(first), 1e-9);
        EXPECT_LE(first.end, frame - c.endMargin + 1e-9);
        uint64_t characters = 0;
        for (const SetLine& l : lines)
            characters += l.length;
        EXPECT_EQ(characters, p->text->length());
    }
}

TEST_F(LineSetterTabs, AComboTabSetsWhereTheFollowingLinesStart)
{
    auto setter = VXLineSetter::initWithLayoutOwner(nullptr);
    ParagraphSpec spec;
    spec.startMargin = 36;   // a hanging first line: its first tab stops at the start margin
    spec.indent = 0;
    auto p = makeParagraph(QStringLiteral("1.\tfirst words of a paragraph that runs onto a second line and a third one"), spec);
    const auto lines = setParagraph(setter.get(), *p, 200);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(place(lines[0]).at(3), 36);
    for (size_t l = 1; l < lines.size(); ++l)
        EXPECT_EQ(lines[l].startMargin, 36);
}

} // namespace
