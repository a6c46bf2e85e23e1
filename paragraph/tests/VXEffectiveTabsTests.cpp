// Effective tabs: the paragraph's tab group becomes a flat list of stops with
// the combo halves paired and a hanging first line's implicit stop, and the
// lookup finds the stop after the pen inside the frame.
#include "paragraph/tests/ParagraphAttributesTestSupport.h"

#include "paragraph/attributes/VXEffectiveParagraphAttributes.h"
#include "paragraph/attributes/VXEffectiveTabs.h"

#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/measures/VXParagraphMargins.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/tabs/VXTab.h"
#include "typesetting/glyphs/VXGGGlyph.h"

#include <vector>

namespace effective_tabs_tests {

using paratest::obj;

// The rows below show what the type numbers mean: 0 and 1 are the margin and indent halves of a
// combo, 2 is a regular stop, 3 an indent stop, 4 reverse, 5 centre and 6 decimal.
struct Stop {
    int32_t type;
    double position;
    char16_t alignment = 0;
    int32_t leader = 0;
};

struct Expected {
    double position, nextLineStart;
    int32_t type;
    uint16_t alignment = 0;
    int32_t leader = 0;
};

// Margin, indent and stops reach the effective tabs by way of a paragraph style, with stop ids
// counted from 1. The local reference to the paragraph attributes ends on return, before the tabs
// are read.
pf::Ref<VXEffectiveTabs> tabsFor(double startMargin, double indent, const std::vector<Stop>& stops)
{
    auto tabs = pf::MutableArray::create();
    uint64_t id = 1;
    for (const Stop& s : stops)
        tabs->addObject(VXTab::initWithTabTypePositionAlignmentCharacterLeaderTypeIdentification(
            VXTabType::tabTypeWithValue(s.type), s.position, s.alignment, VXTabLeaderType::tabLeaderTypeWithValue(s.leader),
            id++));
    auto style = VXParagraphStyle::initWithParagraphStyleName(QStringLiteral("Tabs"));
    style->setAttributeForKey(VXParagraphMargins::marginsWithStartEndIndent(startMargin, 0, indent).get(), xml_margins);
    style->setAttributeForKey(VXTabGroup::initWithTabs(tabs.get()).get(), xml_tab_stops);
    auto attributes = paratest::dict({{xml_direction, obj(VXParagraphDirection::leftToRight())}, {xml_paragraph_style, obj(style)}});
    auto paragraph = VXEffectiveParagraphAttributes::initWithTextAttributesAutotitleConfiguration(attributes.get(), nullptr);
    return VXEffectiveTabs::initWithEffectivaeParagraphAttributes(paragraph.get());
}

struct BuildCase {
    const char* name;
    double startMargin, indent;
    std::vector<Stop> stops;
    std::vector<Expected> expected;
};

// A start margin beyond the indent puts an implicit stop at the margin, 36 for indent 0. A margin
// half is held back until the next half settles it: 20, then an indent half at 40, gives one stop
// at 40 with next lines at 20. If another margin half follows instead, as 10 then 30, the 10
// vanishes, 30 becomes a stop and the regular stop at 5 gets 30 as its next line start. The
// implicit stop is not a held half, so a combo after it still pairs.
TEST(EffectiveTabs, TheGroupBecomesStopsWithCombosPairedAndAHangingLinesStopInFront)
{
    const BuildCase cases[] = {
        {"hanging first line", 36, 0, {}, {{36, 36, 0}}},
        {"start margin equal to the indent", 20, 20, {}, {}},
        {"indent beyond the margin", 0, 20, {{2, 50}}, {{50, 50, 2}}},
        {"combo margin then indent", 0, 0, {{0, 20}, {1, 40}}, {{40, 20, 1}}},
        {"combo indent then margin", 0, 0, {{1, 20}, {0, 40}}, {{20, 40, 1}, {40, 40, 0}}},
        {"second margin half moves the stop before it", 0, 0, {{2, 5}, {0, 10}, {0, 30}}, {{5, 30, 2}, {30, 30, 0}}},
        {"an unpaired margin half adds nothing", 0, 0, {{2, 5}, {0, 10}}, {{5, 5, 2}}},
        {"hanging stop then combo", 36, 0, {{0, 50}, {1, 80}}, {{36, 36, 0}, {80, 50, 1}}},
        {"only decimal stops keep their character, all keep leaders", 0, 0,
         {{2, 10, u',', 1}, {3, 20, u',', 2}, {4, 30, u',', 3}, {5, 40, u',', 4}, {6, 50, u',', 5}, {6, 60, u'.', 6}},
         {{10, 10, 2, 0, 1}, {20, 20, 3, 0, 2}, {30, 30, 4, 0, 3}, {40, 40, 5, 0, 4}, {50, 50, 6, u',', 5}, {60, 60, 6, u'.', 6}}},
    };
    for (const BuildCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto tabs = tabsFor(c.startMargin, c.indent, c.stops);
        // This has to be an ASSERT: the loop indexes by the expected size and would read past the
        // end of a shorter list.
        ASSERT_EQ(tabs->count(), c.expected.size());
        for (size_t i = 0; i < c.expected.size(); ++i) {
            const VXEffectiveTab& got = tabs->tabs()[i];
            const Expected& want = c.expected[i];
            EXPECT_EQ(got.position, want.position) << i;
            EXPECT_EQ(got.nextLineStart, want.nextLineStart) << i;
            EXPECT_EQ(got.type, want.type) << i;
            EXPECT_EQ(got.alignmentCharacter, want.alignment) << i;
            EXPECT_EQ(got.leader, want.leader) << i;
        }
    }
    // No paragraph gives an empty list rather than null, as the result is dereferenced at once.
    EXPECT_EQ(VXEffectiveTabs::initWithEffectivaeParagraphAttributes(nullptr)->count(), 0u);
}

struct LookupCase {
    const char* name;
    std::vector<Stop> stops;
    double pen, frame;
    double width, nextLineStart;
    int32_t type;
    uint16_t glyph, alignment;
};

// The width is the stop minus the pen. At pen 29.9995 the stop at 30 is less than 0.001 ahead and
// is passed, leaving 60 - 29.9995 = 30.0005. A reverse stop at 505 moves to 499.99, just inside
// the frame of 500, which is 399.99 from pen 100. With no stop found, width and next line start
// are -1, the type is 2 and the glyph is the plain tab.
TEST(EffectiveTabs, LookupTakesTheFirstStopBeyondThePenInsideTheFrame)
{
    // Leaders count down from this glyph: 0 is the glyph itself, 1 the one below, and 6 the first
    // of the range.
    const uint16_t tab = VXGGLastActiveTabGlyph;
    const std::vector<Stop> regular{{2, 30}, {2, 60}};
    const LookupCase cases[] = {
        {"first stop", regular, 0, 500, 30, -1, 2, tab, 0},
        {"a stop at the pen is passed", regular, 30, 500, 30, -1, 2, tab, 0},
        {"a stop less than a thousandth ahead is passed", regular, 29.9995, 500, 30.0005, -1, 2, tab, 0},
        {"past the last stop", regular, 60, 500, -1, -1, 2, tab, 0},
        {"a stop at the frame's end counts as none", {{2, 60}}, 0, 60.0005, -1, -1, 2, tab, 0},
        {"a reverse stop just past the frame is pulled in", {{4, 505}}, 100, 500, 399.99, -1, 4, tab, 0},
        {"a reverse stop inside the frame stays", {{4, 495}}, 100, 500, 395, -1, 4, tab, 0},
        {"a reverse stop 10 points past is ignored", {{4, 511}}, 100, 500, -1, -1, 2, tab, 0},
        {"combo margin stop sets the next line", {{0, 20}, {1, 40}}, 0, 500, 40, 20, 1, tab, 0},
        {"indent stop sets the next line", {{3, 25}}, 0, 500, 25, 25, 3, tab, 0},
        {"centre stop", {{5, 25}}, 10, 500, 15, -1, 5, tab, 0},
        {"decimal stop carries its character", {{6, 80, u','}}, 0, 500, 80, -1, 6, tab, u','},
        {"a dotted leader is one glyph below", {{2, 80, 0, 1}}, 0, 500, 80, -1, 2, uint16_t(tab - 1), 0},
        {"an ellipsis leader is the last glyph", {{2, 80, 0, 6}}, 0, 500, 80, -1, 2, VXGGFirstActiveTabGlyph, 0},
        {"no stops", {}, 0, 500, -1, -1, 2, tab, 0},
    };
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto tabs = tabsFor(0, 0, c.stops);
        // No row expects the starting values of the next line start, type and alignment (0, 0 and
        // 7), so an output left unwritten fails, also when no stop is found.
        double nextLineStart = 0;
        uint16_t glyph = 0, alignment = 7;
        int32_t type = 0;
        const double width = tabs->getTabWidthForPositionNextLineStartGlyphIDFrameWidthTabTypeAlignmentCharacter(
            c.pen, &nextLineStart, &glyph, c.frame, &type, &alignment);
        EXPECT_NEAR(width, c.width, 1e-9);
        EXPECT_EQ(nextLineStart, c.nextLineStart);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(glyph, c.glyph);
        EXPECT_EQ(alignment, c.alignment);
    }
}

} // namespace effective_tabs_tests
