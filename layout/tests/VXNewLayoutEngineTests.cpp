// The layout engine over the real line provider, column provider and page
// map. Lines are set at an exact pitch of 17 points into A4 pages with
// margins of 72 points (content 451 × 698), so a column holds 41 lines and
// every page break below is counted by hand. Each line of a paragraph is one
// letter ended by a line separator (the last by the paragraph's end), so a
// paragraph's line count is what the case says.

#include "layout/testing/PageModelTestSupport.h"

#include "layout/engine/VXNewLayoutEngine.h"
#include "layout/lines/VXLineCacheImp.h"
#include "layout/pages/VXColumnProviderImp.h"
#include "layout/pages/VXPageMapImp.h"
#include "layout/pages/VXPlannedFlachta.h"
#include "model/attributes/measures/VXLineSpacing.h"
#include "model/attributes/styles/section/VXSectionStyle.h"
#include "model/structures/testing/TextModelTestSupport.h"
#include "model/structures/textmodel/VXEditableTextModel.h"
#include "rendering/strikes/lines/VXLineStrike.h"

#include "pf/MutableAttributedString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace pagetest;

constexpr uint64_t kLinesPerColumn = 41;   // 698 / 17

struct Para {
    uint64_t lines = 1;
    uint32_t keepFirst = 0;   // with keepLast: keep first and last lines
    uint32_t keepLast = 0;
    bool keepWhole = false;
    uint32_t keepNext = 0;
    QChar end = QChar(u'\r');   // \f: a page break after the paragraph
    bool rtl = false;
    uint64_t columns = 1;     // of the paragraph's section
};

pf::Ref<pf::MutableDictionary> attributesOf(const Para& p)
{
    linetest::ParagraphSpec spec;
    spec.rtl = p.rtl;
    auto attributes = rangeAttributes(StyleSpec{});
    auto paragraph = linetest::paragraphAttributes(spec);
    attributes->addEntriesFromDictionary(paragraph.get());
    auto* style = pf::as<VXParagraphStyle>(attributes->objectForKey(xml_paragraph_style));
    style->setAttributeForKey(VXLineSpacing::initWithMethodNumber(1, 17).get(), xml_line_spacing);
    if (p.keepWhole || p.keepFirst || p.keepLast) {
        attributes->setObjectForKey(pf::num(1), xml_keep_lines_together);
        attributes->setObjectForKey(pf::num(p.keepWhole ? 0 : 1), xml_keep_line_together_type);
        attributes->setObjectForKey(pf::num(int32_t(std::max(p.keepFirst, 1u))), xml_keep_first_lines_count);
        attributes->setObjectForKey(pf::num(int32_t(std::max(p.keepLast, 1u))), xml_keep_last_lines_count);
    }
    if (p.keepNext)
        attributes->setObjectForKey(pf::num(int32_t(p.keepNext)), xml_keep_next_lines_count);
    attributes->setObjectForKey(pf::Ref<pf::Object>(VXSectionStyle::defaultSectionStyle()), kSectionStyleKey);
    attributes->setObjectForKey(pf::numLongLong(static_cast<int64_t>(p.columns)), kColumnCountOverride);
    attributes->setObjectForKey(pf::Ref<pf::Object>(VXFloat::floatWithNumber(11)), kColumnGutterWidthOverride);
    attributes->setObjectForKey(pf::num(1), kBalanceColumnOverride);
    return attributes;
}

pf::Ref<pf::MutableAttributedString> makeText(const std::vector<Para>& paragraphs)
{
    auto text = pf::MutableAttributedString::create();
    for (const Para& p : paragraphs) {
        QString s;
        const QChar letter = p.rtl ? QChar(0x05D0) : QChar(u'a');
        for (uint64_t i = 0; i < p.lines; ++i)
            s += QString(letter) + (i + 1 < p.lines ? QChar(0x2028) : p.end);
        text->appendAttributedString(pf::AttributedString::create(s, attributesOf(p)).get());
    }
    return text;
}

// What a flow planned: for each page its columns' main line counts, blank
// pages as an empty list.
using Plan = std::vector<std::vector<uint64_t>>;

std::string describe(const Plan& plan)
{
    std::string out;
    for (const auto& page : plan) {
        out += "[";
        for (size_t i = 0; i < page.size(); ++i)
            out += (i ? " " : "") + std::to_string(page[i]);
        out += "]";
    }
    return out;
}

class NewLayoutEngineTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { linetest::startUp(); }
    void SetUp() override { VXEditGlobalDelegateManager::setDelegate(&delegate_); }
    void TearDown() override { VXEditGlobalDelegateManager::setDelegate(nullptr); }

    // One flow of the text, reusing the last flow's pages through the line
    // cache where the damage leaves them.
    pf::Ref<pf::Array> flow(const pf::AttributedString* text, VXTextModelDemage damage = {})
    {
        if (!model_ || model_->text() != text)
            model_ = VXEditableTextModel::initWithTextNoteStreamContainerAutotitleConfigurationStyleSetBibliographySetupSoupDocumentIndexesStoryEncodedVersion(
                text, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
        auto cache = VXLineCacheImp::initWithPlannedPagesDemageRefreshRanges(pages_.get(), damage, nullptr);
        VXLineProviderParameters lineParameters;
        lineParameters.text = text;
        lineParameters.lineCache = cache.get();
        auto lines = VXLineProviderImp::initWithParameters(lineParameters);
        VXColumnProviderParameters columnParameters;
        columnParameters.textModel = model_.get();
        columnParameters.pageMap = map_.get();
        auto columns = VXColumnProviderImp::initWithParameters(columnParameters);
        VXLayoutEngineParameters engineParameters;
        engineParameters.lineProvider = lines.get();
        engineParameters.columnProvider = columns.get();
        auto engine = VXNewLayoutEngine::initWithParameters(engineParameters);
        engine->runLayout(nullptr);
        pages_ = pf::Ref<pf::Array>(columns->plannedPages());
        return pages_;
    }

    static std::vector<VXPlannedColumn*> columnsOf(const pf::Array* pages, uint64_t pageIndex)
    {
        std::vector<VXPlannedColumn*> out;
        auto* page = static_cast<VXPlannedPageImp*>(pages->objectAtIndex(pageIndex));
        for (const pf::Ref<pf::Object>& f : *page->flachtas())
            for (const pf::Ref<pf::Object>& c : *static_cast<VXPlannedFlachta*>(f.get())->columns())
                out.push_back(static_cast<VXPlannedColumn*>(c.get()));
        return out;
    }

    // Every main line, page by page, in text order.
    static std::vector<VXLineStrike*> linesOf(const pf::Array* pages)
    {
        std::vector<VXLineStrike*> out;
        for (uint64_t p = 0; p < pages->count(); ++p)
            for (VXPlannedColumn* column : columnsOf(pages, p))
                if (pf::Array* lines = column->mainFrameLines())
                    for (const pf::Ref<pf::Object>& line : *lines)
                        out.push_back(static_cast<VXLineStrike*>(line.get()));
        return out;
    }

    static Plan planOf(const pf::Array* pages)
    {
        Plan plan;
        for (uint64_t p = 0; p < pages->count(); ++p) {
            plan.emplace_back();
            if (static_cast<VXPlannedPageImp*>(pages->objectAtIndex(p))->isBlank())
                continue;
            for (VXPlannedColumn* column : columnsOf(pages, p))
                plan.back().push_back(column->countLines());
        }
        return plan;
    }

    // Every character stands on exactly one page, in order, and no line
    // ends below its column.
    static void expectWholeTextInOrder(const pf::Array* pages, uint64_t length)
    {
        uint64_t offset = 0;
        for (uint64_t p = 0; p < pages->count(); ++p)
            for (VXPlannedColumn* column : columnsOf(pages, p)) {
                if (!column->mainFrameLines())
                    continue;
                EXPECT_EQ(column->logicalOffset(), offset) << "page " << p;
                offset += column->logicalLength();
                EXPECT_LE(column->columnStatus().fAdvance, column->columnStatus().fHeight + 0.01) << "page " << p;
            }
        EXPECT_EQ(offset, length);
    }

    pf::Ref<VXPageMapImp> map_ = [] {
        auto map = VXPageMapImp::create();
        map->setPaperSizeBindingDirection(kA4, VXParagraphDirection::leftToRight());
        return map;
    }();
    structurestest::TextModelEditDelegate delegate_;
    pf::Ref<VXEditableTextModel> model_;
    pf::Ref<pf::Array> pages_;
};

struct PlanCase {
    const char* name;
    std::vector<Para> paragraphs;
    Plan expected;
};

TEST_F(NewLayoutEngineTest, pageBreaksFollowTheKeepRulesAndBreaksAsCountedByHand)
{
    const std::vector<PlanCase> cases = {
        {"one long paragraph", {{.lines = 100}}, {{41}, {41}, {18}}},
        {"right to left", {{.lines = 100, .rtl = true}}, {{41}, {41}, {18}}},
        // The last line would stand alone on page 2: one line comes along.
        {"keep last 2", {{.lines = 39}, {.lines = 3, .keepFirst = 1, .keepLast = 2}}, {{40}, {2}}},
        // Taking one line would leave one first line behind, fewer than
        // the two kept first: the whole paragraph moves.
        {"keep last 2 and first 2", {{.lines = 39}, {.lines = 3, .keepFirst = 2, .keepLast = 2}}, {{39}, {3}}},
        // The second line does not fit: the first alone would be an orphan.
        {"keep first 2", {{.lines = 40}, {.lines = 5, .keepFirst = 2, .keepLast = 1}}, {{40}, {5}}},
        {"keep first 2 already met", {{.lines = 39}, {.lines = 5, .keepFirst = 2, .keepLast = 1}}, {{41}, {3}}},
        {"keep together", {{.lines = 30}, {.lines = 15, .keepWhole = true}}, {{30}, {15}}},
        // A paragraph kept together that is longer than a page starts on a
        // fresh page and breaks there.
        {"keep together longer than a page", {{.lines = 10}, {.lines = 50, .keepWhole = true}}, {{10}, {41}, {9}}},
        // The heading fits as the page's last line but goes with the first
        // line of the next paragraph.
        {"keep with next", {{.lines = 40}, {.lines = 1, .keepNext = 1}, {.lines = 5}}, {{40}, {6}}},
        {"page break", {{.lines = 10, .end = QChar(0x000C)}, {.lines = 10}}, {{10}, {10}}},
        {"column break", {{.lines = 5, .end = QChar(0xF503), .columns = 2}, {.lines = 3, .columns = 2}}, {{5, 3}}},
        // A two-column section balanced where the text ends.
        {"two balanced columns", {{.lines = 30, .columns = 2}}, {{15, 15}}},
        {"three balanced columns", {{.lines = 30, .columns = 3}}, {{10, 10, 10}}},
        {"two columns over a page", {{.lines = 100, .columns = 2}}, {{41, 41}, {9, 9}}},
    };
    for (const PlanCase& c : cases) {
        SCOPED_TRACE(c.name);
        pages_ = nullptr;
        model_ = nullptr;
        auto text = makeText(c.paragraphs);
        auto pages = flow(text.get());
        EXPECT_EQ(describe(planOf(pages.get())), describe(c.expected));
        expectWholeTextInOrder(pages.get(), text->length());
    }
}

} // namespace
