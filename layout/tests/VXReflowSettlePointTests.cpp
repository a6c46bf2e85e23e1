// Page breaks put into the first chapter of a long section move every page
// of the next chapter to another index. The flow after the edit keeps the later pages of the last
// flow (the same objects) where their new places lay them out as their old
// ones did, and sets them again where not; either way the pages equal
// those of a flow from scratch.

#include "layout/testing/DocumentFlowTestSupport.h"
#include "layout/testing/GeneratedDocument.h"
#include "layout/testing/LineSettingTestSupport.h"
#include "layout/testing/PageModelTestSupport.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/soup/VXSoup.h"
#include "structures/story/VXStory.h"
#include "structures/testing/TextModelTestSupport.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "strikes/makers/VXStrikeInlineGlypherMaker.h"
#include "attributes/styles/set/VXBibliographySetup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>

namespace {

struct SettleCase {
    const char* name;
    pagetest::StyleSpec style;
    QString breaks;        // put at the end of a paragraph before the chapter
    bool pageNumberInText;  // a paragraph late in the text shows its page's number
    bool laterPagesKept;    // (with a page number: all but its page and those before it may be)
    bool laterRange = false;  // the chapter's second half is a page range of its own, begun on an odd page
    // The later range's own start rule, page style and restart of its
    // numbers; laterSection: the second half is a section of the first
    // range instead, with this start rule.
    int32_t laterRangeStartsOn = 1;
    std::optional<pagetest::StyleSpec> laterRangeStyle = std::nullopt;
    int64_t laterRangeRestartsAt = 0;
    int32_t laterSectionStartsOn = -1;
    uint64_t fewestKept = 6;   // with laterPagesKept: later pages kept at least
};

void PrintTo(const SettleCase& c, std::ostream* out) { *out << c.name; }

class VXReflowSettlePointTest : public ::testing::TestWithParam<SettleCase> {
protected:
    // Page numbers and note symbols are shown as string glyphs, which the
    // page descriptions compare.
    static void SetUpTestSuite()
    {
        linetest::startUp();
        VXInlineGlypherMaker::registerMaker(VXStrikeInlineGlypherMaker::shared());
    }
    static void TearDownTestSuite() { VXInlineGlypherMaker::registerMaker(nullptr); }
    void SetUp() override { VXEditGlobalDelegateManager::setDelegate(&delegate_); }
    void TearDown() override { VXEditGlobalDelegateManager::setDelegate(nullptr); }

    structurestest::TextModelEditDelegate delegate_;
};

// One section of one page range, its notes at the foot of their columns.
gendoc::Document settleDocument(const SettleCase& c)
{
    gendoc::Generator random(11);
    gendoc::Document d = random.document(11, false);
    d.sections.clear();
    d.hasFloatingBox = false;
    d.pageStyle = c.style;
    gendoc::Section section;
    section.columns = 1;
    section.balance = false;
    for (int i = 0; i < 60; ++i) {
        section.paragraphs.push_back(random.paragraph(d));
        section.paragraphs.back().keepNext = 0;
    }
    // A chapter begins on a page of its own, after a short paragraph: where
    // the later pages settle.
    section.paragraphs[29].words = QStringList{QStringLiteral("the"), QStringLiteral("end"), QStringLiteral("here")};
    section.paragraphs[29].notes.clear();
    section.paragraphs[29].end = QChar(0x000C);
    if (c.pageNumberInText)
        section.paragraphs[45].words.insert(1, QString(QChar(VXPageNumberVariableCharacter)));
    gendoc::Section range;
    if (c.laterRange) {
        range = section;
        const bool newRange = c.laterSectionStartsOn < 0;
        range.startsRange = newRange;
        range.rangeStartsOn = newRange ? c.laterRangeStartsOn : 0;
        range.startOn = c.laterSectionStartsOn;
        range.paragraphs.erase(range.paragraphs.begin(), range.paragraphs.begin() + 45);
        section.paragraphs.resize(45);
        section.paragraphs.back().end = QChar(newRange ? 0xF501 : 0xF502);
        if (c.laterRangeStyle)
            d.rangePageStyles[1] = *c.laterRangeStyle;
        if (c.laterRangeRestartsAt)
            d.rangeNumberingRestarts[1] = c.laterRangeRestartsAt;
    }
    d.sections.push_back(std::move(section));
    if (c.laterRange)
        d.sections.push_back(std::move(range));
    return d;
}

TEST_P(VXReflowSettlePointTest, aPageBreakEarlyMovesTheLaterPagesWholeWhereTheyLayOutAlike)
{
    const SettleCase& c = GetParam();
    gendoc::Document d = settleDocument(c);
    gendoc::Text text = gendoc::makeText(d);
    flowtest::DocumentFlow flow(pagetest::kA4);
    flow.setText(text.text.get(), d.noteStreams);
    const std::vector<pf::Ref<pf::Object>> before = flow.flow().pages->objects();
    ASSERT_GT(before.size(), 12u);

    // The paragraph before the short one ends with the breaks: the short
    // one, and the chapter, begin as many pages later.
    gendoc::Paragraph& edited = d.sections[0].paragraphs[28];
    const uint64_t start = text.paragraphStarts[28], oldEnd = text.paragraphStarts[29];
    edited.end = c.breaks.back();
    for (qsizetype i = 0; i + 1 < c.breaks.size(); ++i)
        edited.words.append(QString(c.breaks[i]));
    gendoc::Text after = gendoc::makeText(d);
    const int64_t delta = int64_t(after.text->length()) - int64_t(text.text->length());
    const VXTextModelDemage damage = VXTextModelDemageMake(start, oldEnd, delta, false);
    flow.setText(after.text.get(), d.noteStreams);
    const flowtest::FlowResult again = flow.flow(&damage);

    flowtest::DocumentFlow scratch(pagetest::kA4);
    scratch.setText(after.text.get(), d.noteStreams);
    EXPECT_EQ(flowtest::describePages(again.pages.get()).toStdString(),
              flowtest::describePages(scratch.flow().pages.get()).toStdString());
    // (a range on odd pages moved by one page gains or loses its blank page)
    if (!c.laterRange || c.breaks.size() % 2 == 0) {
        ASSERT_EQ(again.pages->count(), before.size() + size_t(c.breaks.size()));
    }
    uint64_t kept = 0;
    for (const pf::Ref<pf::Object>& page : again.pages->objects())
        kept += std::find(before.begin(), before.end(), page) != before.end() &&
                static_cast<VXPlannedPageImp*>(page.get())->logicalOffset() > after.paragraphStarts[29];
    if (c.pageNumberInText) {
        // The page that shows its number is set again; the pages after it
        // may be kept.
        const qsizetype shown = after.text->string().indexOf(QChar(VXPageNumberVariableCharacter));
        for (const pf::Ref<pf::Object>& page : again.pages->objects()) {
            const auto* planned = static_cast<VXPlannedPageImp*>(page.get());
            if (planned->logicalOffset() <= uint64_t(shown) && uint64_t(shown) < planned->logicalEnd()) {
                EXPECT_EQ(std::find(before.begin(), before.end(), page), before.end()) << "the numbered page was kept";
            }
        }
    } else if (c.laterPagesKept) {
        EXPECT_GE(kept, c.fewestKept);
        if (c.laterRange) {
            // The later range's pages too, its first on the side it asks for.
            const uint64_t rangeStart = after.paragraphStarts[45];
            uint64_t keptInRange = 0;
            for (const pf::Ref<pf::Object>& page : again.pages->objects()) {
                const auto* planned = static_cast<VXPlannedPageImp*>(page.get());
                keptInRange += planned->logicalOffset() >= rangeStart &&
                               std::find(before.begin(), before.end(), page) != before.end();
            }
            EXPECT_GT(keptInRange, 2u);
        }
    } else {
        EXPECT_EQ(kept, 0u);
    }
}

pagetest::StyleSpec facingPages(double outer, double inner)
{
    pagetest::StyleSpec style;
    style.facingPages = true;
    style.outer = outer;
    style.inner = inner;
    return style;
}

const QString kOneBreak(QChar(0x000C));
const QString kTwoBreaks = QString(QChar(0x000C)) + QChar(0x000C);

INSTANTIATE_TEST_SUITE_P(
    Cases, VXReflowSettlePointTest,
    ::testing::Values(SettleCase{"both sides alike", facingPages(72, 72), kOneBreak, false, true},
                      // The content stands 40 points further out on the
                      // other side: every later line moves.
                      SettleCase{"sides mirrored", facingPages(112, 72), kOneBreak, false, false},
                      SettleCase{"sides mirrored, two pages more", facingPages(112, 72), kTwoBreaks, false, true},
                      SettleCase{"a page number in the text", facingPages(72, 72), kOneBreak, true, false},
                      // A later range that begins on an odd page: moved by
                      // two pages it stays on its side; moved by one, the
                      // blank page before it would come or go.
                      SettleCase{"a later range, two pages more", facingPages(112, 72), kTwoBreaks, false, true, true},
                      SettleCase{"a later range, one page more", facingPages(72, 72), kOneBreak, false, false, true},
                      // Begun on any page, moved by one page to the other
                      // side: kept where both sides of its pages lay out
                      // alike, its numbers going on from the pages before
                      // or starting again.
                      SettleCase{"a later range on any page, one page more", facingPages(72, 72), kOneBreak, false, true,
                                 true, 0},
                      SettleCase{"a later range on any page mirrored, one page more", facingPages(72, 72), kOneBreak,
                                 false, false, true, 0, facingPages(112, 72)},
                      SettleCase{"a later range on any page numbering again, one page more", facingPages(72, 72),
                                 kOneBreak, false, true, true, 0, std::nullopt, 1},
                      SettleCase{"a later range on any page mirrored numbering again, one page more", facingPages(72, 72),
                                 kOneBreak, false, true, true, 0, facingPages(112, 72), 1},
                      SettleCase{"a later range on odd pages numbering again, two pages more", facingPages(72, 72),
                                 kTwoBreaks, false, true, true, 1, std::nullopt, 1},
                      // The blank page before it comes or goes: kept only
                      // from a page after it on.
                      SettleCase{"a later section on the next odd page, one page more", facingPages(72, 72), kOneBreak,
                                 false, true, true, 0, std::nullopt, 0, 3, 3},
                      SettleCase{"a later section on the next page, one page more", facingPages(72, 72), kOneBreak,
                                 false, true, true, 0, std::nullopt, 0, 1}),
    [](const ::testing::TestParamInfo<SettleCase>& info) {
        std::string name = info.param.name;
        std::replace_if(name.begin(), name.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
        return name;
    });

} // namespace
