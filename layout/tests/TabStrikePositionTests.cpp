// Where tabs put text on the page once lines are strikes: the provider's
// lines laid out in visual order, read back as the selection rectangles of
// their characters. Expected places are worked out from the stops and the
// widths hb-shape gives the same words in the same font file; a
// right-to-left line is the mirror image, measured from the frame's right
// edge.

#include "layout/testing/ProviderTestSupport.h"
#include "typesetting/testing/HbShapeOracle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

constexpr double kTabFrame = 400;
constexpr double kTabFontSize = 12;   // the size linetest::paragraphAttributes sets
constexpr double kTabFontUnitsPerEm = 2048;
const QString kTabFontFile = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

// The words of the cases in each direction: the same shapes of case, the
// right-to-left ones in Hebrew.
const QStringList kLeftToRightWords = {QStringLiteral("ab"), QStringLiteral("cde"), QStringLiteral("fg")};
const QStringList kRightToLeftWords = {QStringLiteral("אב"), QStringLiteral("גדה"), QStringLiteral("וז")};

std::vector<double> hbWidthsOf(const QStringList& words, bool rtl)
{
    const auto shaped = hbShape({.fontFile = kTabFontFile,
                                 .script = rtl ? QStringLiteral("Hebr") : QStringLiteral("Latn"),
                                 .rtl = rtl,
                                 .features = QString()},
                                words);
    std::vector<double> widths;
    if (!shaped)
        return widths;
    for (const ShapedText& word : *shaped)
        widths.push_back(double(word.advance) * kTabFontSize / kTabFontUnitsPerEm);
    return widths;
}

// A stretch of a line from its start edge (the left in a left-to-right
// line, the right in a right-to-left one).
struct TabStretch {
    double from, to;
};

// The visual interval of characters of a laid-out line, turned into a
// stretch from the line's start edge.
TabStretch alongLine(const VXLineStrike* line, pf::Range characters)
{
    const auto rects = line->getSelectionRegion(characters, true, false);
    if (!rects || rects->empty()) {
        ADD_FAILURE() << "no rectangles for characters " << characters.location << "+" << characters.length;
        return {-1, -1};
    }
    double left = rects->front().origin.x, right = left;
    for (const pf::Rect& r : *rects) {
        left = std::min(left, r.origin.x);
        right = std::max(right, r.origin.x + r.size.width);
    }
    const double frame = line->advance().width;   // a line is as wide as its frame
    return line->lineIsRTL() ? TabStretch{frame - right, frame - left} : TabStretch{left, right};
}

const VXLineStrike* lineHolding(const providertest::Lines& lines, uint64_t offset, size_t* index)
{
    for (size_t i = 0; i < lines.size(); ++i)
        if (offset >= lines[i]->logicalOffset() && offset < lines[i]->logicalEnd()) {
            *index = i;
            return lines[i].get();
        }
    return nullptr;
}

struct TabPlacementCase {
    const char* name;
    std::vector<linetest::TabStop> tabs;
    double startMargin, indent;
    size_t words;   // the first words of the list, joined by tabs
    // Where each word starts from the line's start edge, from the words' widths.
    std::function<std::vector<double>(const std::vector<double>&)> starts;
    std::vector<size_t> lineOfWord;
};

enum { TabLeft = VXTabTypeRegular, TabRight = VXTabTypeReverse, TabCentre = VXTabTypeCenter };

TEST(TabStrikePositions, WordsAfterTabsStandWhereTheStopsPutThemInBothDirections)
{
    linetest::startUp();
    const std::vector<TabPlacementCase> cases = {
        {"left tab: the word starts at the stop", {{TabLeft, 100}}, 0, 0, 2,
         [](const auto&) { return std::vector<double>{0, 100}; }, {0, 0}},
        {"right tab: the word ends at the stop", {{TabRight, 200}}, 0, 0, 2,
         [](const auto& w) { return std::vector<double>{0, 200 - w[1]}; }, {0, 0}},
        {"centre tab: the word is centred on the stop", {{TabCentre, 200}}, 0, 0, 2,
         [](const auto& w) { return std::vector<double>{0, 200 - w[1] / 2}; }, {0, 0}},
        {"a stop already passed is skipped", {{TabLeft, 10}, {TabLeft, 100}, {TabLeft, 250}}, 0, 0, 3,
         [](const auto&) { return std::vector<double>{0, 100, 250}; }, {0, 0, 0}},
        {"a right stop just past the frame is pulled back to its end", {{TabRight, 405}}, 0, 0, 2,
         [](const auto& w) { return std::vector<double>{0, kTabFrame - 0.01 - w[1]}; }, {0, 0}},
        // A hanging first line (start margin beyond the indent) has a first
        // stop at the start margin before the paragraph's own stops.
        {"implicit first stop at the start margin", {}, 36, 0, 2,
         [](const auto&) { return std::vector<double>{0, 36}; }, {0, 0}},
        {"implicit first stop, then the paragraph's stop", {{TabLeft, 100}}, 36, 0, 3,
         [](const auto&) { return std::vector<double>{0, 36, 100}; }, {0, 0, 0}},
        // Without a hanging line there is no such stop: the tab finds none,
        // fills the line and ends it, and the word starts the next line.
        {"no implicit stop when the start margin is the indent", {}, 36, 36, 2,
         [](const auto&) { return std::vector<double>{36, 36}; }, {0, 1}},
    };
    for (const bool rtl : {false, true}) {
        const QStringList& words = rtl ? kRightToLeftWords : kLeftToRightWords;
        const std::vector<double> widths = hbWidthsOf(words, rtl);
        ASSERT_EQ(widths.size(), size_t(words.size())) << "hb-shape did not run";
        for (const TabPlacementCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (rtl ? ", right to left" : ", left to right"));
            linetest::ParagraphSpec spec;
            spec.rtl = rtl;
            spec.tabs = c.tabs;
            spec.startMargin = c.startMargin;
            spec.indent = c.indent;
            const pf::Ref<pf::AttributedString> text =
                providertest::makeText({QStringList(words.mid(0, qsizetype(c.words))).join(QChar(u'\t'))}, spec);
            const pf::Ref<VXLineProviderImp> provider = providertest::makeProvider(text.get(), nullptr, kTabFrame);
            const providertest::Lines lines = providertest::flow(provider.get());
            ASSERT_EQ(providertest::charactersOfLines(lines), text->length());
            for (const auto& line : lines)
                line->layout();

            const std::vector<double> starts = c.starts(widths);
            uint64_t offset = 0;
            TabStretch previous{0, 0};
            size_t previousLine = 0;
            for (size_t i = 0; i < c.words; ++i) {
                const uint64_t length = uint64_t(words[qsizetype(i)].size());
                size_t lineIndex = 0;
                const VXLineStrike* line = lineHolding(lines, offset, &lineIndex);
                ASSERT_TRUE(line) << "word " << i;
                EXPECT_EQ(lineIndex, c.lineOfWord[i]) << "word " << i;
                const TabStretch word = alongLine(line, {offset, length});
                EXPECT_NEAR(word.from, starts[i], 0.01) << "word " << i;
                EXPECT_NEAR(word.to, starts[i] + widths[i], 0.01) << "word " << i;
                if (i > 0) {
                    // The tab before the word fills the gap from the word
                    // before it, or the rest of that word's line.
                    const TabStretch tab = alongLine(lines[previousLine].get(), {offset - 1, 1});
                    EXPECT_NEAR(tab.from, previous.to, 0.01) << "tab before word " << i;
                    EXPECT_NEAR(tab.to, lineIndex == previousLine ? word.from : kTabFrame, 0.01)
                        << "tab before word " << i;
                }
                previous = word;
                previousLine = lineIndex;
                offset += length + 1;
            }
        }
    }
}

// After a hanging first line every line of the paragraph starts at the
// implicit stop, from whichever edge the paragraph starts.
TEST(TabStrikePositions, LinesAfterAHangingFirstLineStartAtItsStop)
{
    linetest::startUp();
    for (const bool rtl : {false, true}) {
        SCOPED_TRACE(rtl ? "right to left" : "left to right");
        const QStringList& words = rtl ? kRightToLeftWords : kLeftToRightWords;
        linetest::ParagraphSpec spec;
        spec.rtl = rtl;
        spec.startMargin = 36;
        QString paragraph = words[0] + QChar(u'\t');
        for (int i = 0; i < 40; ++i)
            paragraph += words[1 + i % 2] + QChar(u' ');
        const pf::Ref<pf::AttributedString> text = providertest::makeText({paragraph}, spec);
        const pf::Ref<VXLineProviderImp> provider = providertest::makeProvider(text.get(), nullptr, 150);
        const providertest::Lines lines = providertest::flow(provider.get());
        ASSERT_GE(lines.size(), 3u);
        ASSERT_EQ(providertest::charactersOfLines(lines), text->length());
        lines[0]->layout();
        EXPECT_NEAR(alongLine(lines[0].get(), {3, 1}).from, 36, 0.01) << "the word after the tab";
        for (size_t i = 1; i < lines.size(); ++i) {
            lines[i]->layout();
            EXPECT_NEAR(alongLine(lines[i].get(), {lines[i]->logicalOffset(), 1}).from, 36, 0.01) << "line " << i;
        }
    }
}

} // namespace
