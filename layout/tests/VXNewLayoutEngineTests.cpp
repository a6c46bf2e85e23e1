// The layout engine over the real line provider, column provider and page
// map. Lines are set at an exact pitch of 17 points into A4 pages with
// margins of 72 points (content 451 × 698), so a column holds 41 lines and
// every page break below is counted by hand. Each line of a paragraph is one
// letter ended by a line separator (the last by the paragraph's end), so a
// paragraph's line count is what the case says.

#include "layout/testing/EngineFlowTestSupport.h"
#include "layout/testing/NoteLayoutTestSupport.h"
#include "layout/testing/PageModelTestSupport.h"
#include "layout/testing/ProviderTestSupport.h"

#include "layout/engine/VXNewLayoutEngine.h"
#include "layout/lines/VXLineCacheImp.h"
#include "layout/notes/VXNoteReference.h"
#include "layout/notes/VXPlannedNoteFrame.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "layout/pages/VXColumnProviderImp.h"
#include "layout/pages/VXPageMapImp.h"
#include "layout/pages/VXPlannedFlachta.h"
#include "attributes/measures/VXLineSpacing.h"
#include "attributes/enums/VXSectionEnums.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "attributes/styles/section/VXSectionStyle.h"
#include "attributes/styles/set/VXBibliographySetup.h"
#include "attributes/values/VXImageData.h"
#include "structures/objects/VXFloatingElement.h"
#include "structures/objects/VXFloatingElementsContainer.h"
#include "structures/objects/VXInlineImage.h"
#include "structures/soup/VXSoup.h"
#include "structures/story/VXStory.h"
#include "structures/testing/TextModelTestSupport.h"
#include "structures/textmodel/VXEditableTextModel.h"
#include "layout/wrap/VXLineWrappingZones.h"
#include "foundation/testing/LogCapture.h"
#include "strikes/lines/VXLineStrike.h"

#include "pf/MutableAttributedString.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    double margin = 72;       // on every side of its pages
    int32_t sectionStartsOn = -1;   // the section's start rule; -1: none
    int32_t rangeStartsOn = 0;      // of the page range it belongs to
    bool rtlColumns = false;        // the section's columns run right to left
    double pitch = 17;              // of its lines
    // Floating elements of the paragraph's page range (origins bottom-up).
    std::vector<pf::Ref<VXFloatingElement>> floating = {};
    // Note references standing after the letter of the given lines.
    std::vector<std::pair<uint64_t, VXNote*>> notes = {};
};

pf::Ref<pf::MutableDictionary> attributesOf(const Para& p)
{
    linetest::ParagraphSpec spec;
    spec.rtl = p.rtl;
    auto attributes = rangeAttributes(StyleSpec{.top = p.margin, .bottom = p.margin, .outer = p.margin, .inner = p.margin},
                                      0, p.rangeStartsOn);
    if (!p.floating.empty())
        attributes->setObjectForKey(pf::Ref<pf::Object>(VXFloatingElementsContainer::initWithAllElements(p.floating)),
                                    kFloatingElementsKey);
    auto paragraph = linetest::paragraphAttributes(spec);
    attributes->addEntriesFromDictionary(paragraph.get());
    auto* style = pf::as<VXParagraphStyle>(attributes->objectForKey(xml_paragraph_style));
    style->setAttributeForKey(VXLineSpacing::initWithMethodNumber(1, p.pitch).get(), xml_line_spacing);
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
    if (p.sectionStartsOn >= 0)
        attributes->setObjectForKey(pf::num(p.sectionStartsOn), kSectionStartOnKey);
    if (p.rtlColumns)
        attributes->setObjectForKey(pf::Ref<pf::Object>(VXColumnOrder::rightToLeft()), kColumnOrderKey);
    return attributes;
}

pf::Ref<pf::MutableAttributedString> makeText(const std::vector<Para>& paragraphs)
{
    auto text = pf::MutableAttributedString::create();
    for (const Para& p : paragraphs) {
        const QChar letter = p.rtl ? QChar(0x05D0) : QChar(u'a');
        auto attributes = attributesOf(p);
        for (uint64_t i = 0; i < p.lines; ++i) {
            text->appendAttributedString(pf::AttributedString::create(QString(letter), attributes).get());
            for (const auto& [line, note] : p.notes)
                if (line == i) {
                    auto withNote = attributes->mutableCopy();
                    withNote->setObjectForKey(pf::Ref<pf::Object>(note), kInlineNoteKey);
                    text->appendAttributedString(pf::AttributedString::create(QString(QChar(0xF600)), withNote).get());
                }
            const QChar end = i + 1 < p.lines ? QChar(0x2028) : p.end;
            text->appendAttributedString(pf::AttributedString::create(QString(end), attributes).get());
        }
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

// A note stream whose notes are set at the main text's pitch.
pf::Ref<VXNoteStream> exactStream(const QString& name, int32_t position, int32_t splitting = 0,
                                  int32_t indexing = VXNoteIndexingContinuous)
{
    auto paragraph = VXParagraphStyle::initWithParagraphStyleName(name);
    paragraph->setAttributeForKey(VXLineSpacing::initWithMethodNumber(1, 17).get(), xml_line_spacing);
    auto character = VXCharacterStyle::initWithMainFontFamilyFaceSizeColor(
        QStringLiteral("DejaVu Sans"), QStringLiteral("Book"), 10, VXColor::colorWithWhite(0).get());
    auto style = VXNoteStyle::initWithNoteStyleNameCharacterStyleParagraphStyle(name, character.get(), paragraph.get());
    auto stream = VXNoteStream::initWithNameNoteStyle(name, style.get());
    stream->setAttributeForKey(pf::Ref<pf::Object>(VXNotePosition::notePositionWithValue(position)),
                               kNotePositionTypeOverride);
    stream->setAttributeForKey(
        pf::Ref<pf::Object>(VXNoteSplittingPermission::noteSplittingPermissionWithValue(splitting)),
        kNoteSplittingPermission);
    stream->setAttributeForKey(pf::Ref<pf::Object>(VXNoteIndexingType::noteIndexingTypeWithValue(indexing)),
                               kIndexingTypeOverride);
    stream->setAttributeForKey(pf::Ref<pf::Object>(VXNoteSymbolSuffix::noteSymbolSuffixWithValue(0)),
                               kNoteSymbolSuffixOverride);
    return stream;
}

// A note of `lines` lines, the first holding its symbol.
pf::Ref<VXNoteLayoutImp> noteOfLines(VXNoteStream* stream, uint64_t lines, uint64_t runtimeID)
{
    QString text;
    for (uint64_t i = 0; i < lines; ++i)
        text += QStringLiteral("n") + (i + 1 < lines ? QString(QChar(0x2028)) : QString());
    auto attributes = linetest::paragraphAttributes({})->mutableCopy();
    auto* style = pf::as<VXParagraphStyle>(attributes->objectForKey(xml_paragraph_style));
    style->setAttributeForKey(VXLineSpacing::initWithMethodNumber(1, 17).get(), xml_line_spacing);
    return VXNoteLayoutImp::initWithTextStreamRuntimeID(pf::AttributedString::create(text, attributes).get(), stream,
                                                       runtimeID);
}

// An image on the first page of its range that text wraps around as `wrap`
// says, keeping 4 points of space around it. Its frame is given top-down
// from the top left of the page's content (72, 71.89 on the page: the
// content is rounded to 451 x 698 above a bottom margin of 72).
pf::Ref<VXFloatingElement> floatingImage(pf::Rect inContent, int32_t wrap)
{
    auto data = VXImageData::initWithDataExtensionOriginalFileName(QByteArray(), VXImageDataMissingExtension,
                                                                  QStringLiteral("picture"));
    pf::Ref<VXGraphicObject> image(
        VXInlineImage::initScalingInlineImageWithImageDataFrameSizeVerticalPosition(data, inContent.size, 0));
    image->setWrapAroundType(VXWrapAroundType::wrapAroundTypeWithValue(wrap));
    image->setWrapAroundExtraSpace(4);
    const double contentTop = kA4.height - 72 - 698;
    const pf::Point bottomUp{72 + inContent.origin.x,
                             kA4.height - (contentTop + inContent.origin.y) - inContent.size.height};
    return VXFloatingElement::initWithGraphicObjectIdentificationIndexInPageRangeOrigin(image, QStringLiteral("picture"),
                                                                                       0, bottomUp);
}

// The free segment a line was set in, "-" for a line beside nothing, as
// "from-to" in its column.
std::string segmentOf(const VXLineStrike* line)
{
    auto* zones = dynamic_cast<VXLineWrappingZones*>(line->wrappingZones());
    if (!zones)
        return "-";
    if (zones->isSkipZone())
        return "skip";
    std::string out;
    for (uint64_t i = 0; i < zones->segmentCount(); ++i) {
        const VXFloatRange r = zones->segmentAtIndexRtlFrameWidth(i, false, 451);
        out += (i ? "," : "") + std::to_string(int(std::lround(r.location))) + "-" +
               std::to_string(int(std::lround(VXFloatRangeMax(r))));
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
                text, noteStreams_, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
        layouttest::EngineFlow flow;
        flow.text = text;
        flow.textModel = model_.get();
        flow.pageMap = map_.get();
        flow.previousPages = pages_.get();
        flow.damage = damage;
        flow.noteStreams = noteStreams_.get();
        pages_ = layouttest::flowThroughEngine(flow);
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
                plan.back().push_back(column->mainFrameLines() ? column->mainFrameLines()->count() : 0);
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
    pf::Ref<VXNoteStreamContainer> noteStreams_;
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

// Page-style and section breaks start their range or section where its
// rule says, with a blank page where the rule asks for the other side. A
// range with margins of 80 points holds 40 lines a page (681.89 / 17).
TEST_F(NewLayoutEngineTest, rangesAndSectionsStartWhereTheirRulesSayWithBlankPagesForTheirSide)
{
    const QChar pageStyleBreak(0xF501), sectionBreak(0xF502);
    const std::vector<PlanCase> cases = {
        {"page-style break", {{.lines = 10, .end = pageStyleBreak}, {.lines = 45, .margin = 80}}, {{10}, {40}, {5}}},
        // Page 1 is odd: an odd start leaves page 2 blank; an even one
        // needs a blank page only after an even page.
        {"range on an odd page", {{.lines = 10, .end = pageStyleBreak}, {.lines = 10, .margin = 80, .rangeStartsOn = 1}},
         {{10}, {}, {10}}},
        {"range on an even page after page 1",
         {{.lines = 10, .end = pageStyleBreak}, {.lines = 10, .margin = 80, .rangeStartsOn = 2}}, {{10}, {10}}},
        {"range on an even page after page 2",
         {{.lines = 50, .end = pageStyleBreak}, {.lines = 10, .margin = 80, .rangeStartsOn = 2}}, {{41}, {9}, {}, {10}}},
        // The range's own rule decides its first page, not its first
        // section's.
        {"range on an odd page whose section asks for an even one",
         {{.lines = 10, .end = pageStyleBreak}, {.lines = 10, .margin = 80, .sectionStartsOn = 2, .rangeStartsOn = 1}},
         {{10}, {}, {10}}},
        // A section on the same page stands below the one before it.
        {"section on the same page", {{.lines = 10, .end = sectionBreak}, {.lines = 10, .columns = 2}}, {{10, 5, 5}}},
        {"section on the next page", {{.lines = 10, .end = sectionBreak}, {.lines = 10, .sectionStartsOn = 1}},
         {{10}, {10}}},
        {"section on the next odd page", {{.lines = 10, .end = sectionBreak}, {.lines = 10, .sectionStartsOn = 3}},
         {{10}, {}, {10}}},
        {"section on the next even page after page 1",
         {{.lines = 10, .end = sectionBreak}, {.lines = 10, .sectionStartsOn = 2}}, {{10}, {10}}},
        {"section on the next even page after page 2",
         {{.lines = 50, .end = sectionBreak}, {.lines = 10, .sectionStartsOn = 2}}, {{41}, {9}, {}, {10}}},
    };
    for (const PlanCase& c : cases) {
        SCOPED_TRACE(c.name);
        pages_ = nullptr;
        model_ = nullptr;
        auto text = makeText(c.paragraphs);
        auto pages = flow(text.get());
        EXPECT_EQ(describe(planOf(pages.get())), describe(c.expected));
        expectWholeTextInOrder(pages.get(), text->length());
        // Blank pages carry the number of their place, so the next page is
        // on the side asked for.
        for (uint64_t p = 0; p < pages->count(); ++p)
            EXPECT_EQ(static_cast<VXPlannedPageImp*>(pages->objectAtIndex(p))->pageNumber(), int64_t(p + 1));
    }
}

// Notes of every place wait for the end their stream names: below the text
// of their reference's column, after the last line of the section, of the
// page range, of the document. Notes are one line here (24 + 17 points with
// the divider); each case says on which page each note's frame stands.
TEST_F(NewLayoutEngineTest, notesStandBelowTheTextOrAtTheEndTheirStreamNames)
{
    auto below = exactStream(QStringLiteral("Below"), VXNotePositionBelowText);
    auto section = exactStream(QStringLiteral("Section"), VXNotePositionEndOfSection);
    auto range = exactStream(QStringLiteral("Range"), VXNotePositionEndOfPageRange);
    auto end = exactStream(QStringLiteral("End"), VXNotePositionEndOfDocument);
    noteStreams_ = VXNoteStreamContainer::initWithStreamsHeightLimitMarkNotesOnScreenMarkNotesOnPrintOwnerUndoManager(
        pf::Array::withObjects({below, section, range, end}).get(), VXFloat::floatWithNumber(50).get(), VXBool::no(),
        VXBool::no(), nullptr, nullptr);
    const QChar pageStyleBreak(0xF501), sectionBreak(0xF502);
    struct NoteCase {
        const char* name;
        std::vector<Para> paragraphs;
        const char* plan;
        std::vector<uint64_t> pageOfNote;   // by runtime ID from 1
    };
    auto n1 = [&](VXNoteStream* stream) { return noteOfLines(stream, 1, 1); };
    auto n2 = [&](VXNoteStream* stream) { return noteOfLines(stream, 1, 2); };
    // Below the text: 38 lines and the note (646 + 41 = 687) fill page 1.
    // A note of 10 lines split nowhere (24 + 170) leaves room for 29 lines
    // beside it, so its reference on line 35 goes to page 2 with it.
    auto belowShort = n1(below.get());
    auto belowTall = noteOfLines(below.get(), 10, 1);
    // A section's notes follow its last line, before the next section; a
    // page range's follow its last section; the document's come last.
    auto sectionNote = n1(section.get());
    auto rangeNote = n1(range.get());
    auto endNote = n2(end.get());
    // A section note that no longer fits below its section's last line
    // (680 + 24 + 17 > 698) opens the next page, before the next section.
    auto sectionNoteLate = n1(section.get());
    const std::vector<NoteCase> cases = {
        {"below the text", {{.lines = 60, .notes = {{35, belowShort.get()}}}}, "[38][22]", {0}},
        {"below the text, taking its line along", {{.lines = 60, .notes = {{35, belowTall.get()}}}}, "[35][25]", {1}},
        {"end of section",
         {{.lines = 30, .end = sectionBreak, .notes = {{5, sectionNote.get()}}}, {.lines = 10, .sectionStartsOn = 1}},
         "[30][10]", {0}},
        {"end of section on a page of its own",
         {{.lines = 40, .end = sectionBreak, .notes = {{5, sectionNoteLate.get()}}}, {.lines = 10, .sectionStartsOn = 1}},
         "[40][0][10]", {1}},
        {"end of page range and of document",
         {{.lines = 10, .end = sectionBreak, .notes = {{2, rangeNote.get()}, {3, endNote.get()}}},
          {.lines = 10, .end = pageStyleBreak, .sectionStartsOn = 1},
          {.lines = 10, .margin = 80}},
         "[10][10][10]", {1, 2}},
    };
    for (const NoteCase& c : cases) {
        SCOPED_TRACE(c.name);
        pages_ = nullptr;
        model_ = nullptr;
        auto text = makeText(c.paragraphs);
        auto pages = flow(text.get());
        EXPECT_EQ(describe(planOf(pages.get())), c.plan);
        expectWholeTextInOrder(pages.get(), text->length());
        for (uint64_t id = 1; id <= c.pageOfNote.size(); ++id)
            for (uint64_t p = 0; p < pages->count(); ++p) {
                bool here = false;
                for (VXPlannedColumn* column : columnsOf(pages.get(), p))
                    here |= column->hasNoteFrameOfNoteWithRuntimeID(id);
                EXPECT_EQ(here, p == c.pageOfNote[id - 1]) << "note " << id << " on page " << p;
            }
    }
}

// A section that continues on the same page below the one before it is
// tried out in the band left there; when its first line does not fit
// there with its notes, the section moves to the next page whole. The
// first section leaves 1 point (41 lines) or 18 (40 lines): room for no
// line, or for a line but not its one-line footnote (17 + 24 + 17). A later
// column of the tried section that cannot take its line moves the section
// on as its first column would.
TEST_F(NewLayoutEngineTest, aSectionBelowAnotherMovesOnWhenItsFirstLineAndNotesDoNotFit)
{
    auto foot = exactStream(QStringLiteral("Foot"), VXNotePositionBottomOfColumn);
    noteStreams_ = VXNoteStreamContainer::initWithStreamsHeightLimitMarkNotesOnScreenMarkNotesOnPrintOwnerUndoManager(
        pf::Array::withObjects({foot}).get(), VXFloat::floatWithNumber(50).get(), VXBool::no(), VXBool::no(), nullptr,
        nullptr);
    auto note = noteOfLines(foot.get(), 1, 1);
    const QChar sectionBreak(0xF502);
    struct BelowCase {
        const char* name;
        uint64_t linesBefore;
        bool withNote;
        const char* plan;
    };
    for (const BelowCase& c : {BelowCase{"no room, no note", 41, false, "[41][5]"},
                               BelowCase{"no room for the line", 41, true, "[41][5]"},
                               BelowCase{"room for the line but not its note", 40, true, "[40][5]"},
                               BelowCase{"room for the line without a note", 40, false, "[40 1][4]"}}) {
        SCOPED_TRACE(c.name);
        pages_ = nullptr;
        model_ = nullptr;
        Para second{.lines = 5};
        if (c.withNote)
            second.notes = {{0, note.get()}};
        LogCapture log;
        auto text = makeText({{.lines = c.linesBefore, .end = sectionBreak}, second});
        auto pages = flow(text.get());
        EXPECT_EQ(describe(planOf(pages.get())), c.plan);
        expectWholeTextInOrder(pages.get(), text->length());
        if (c.withNote) {
            ASSERT_EQ(pages->count(), 2u);
            bool onPage2 = false;
            for (VXPlannedColumn* column : columnsOf(pages.get(), 1))
                onPage2 |= column->hasNoteFrameOfNoteWithRuntimeID(1);
            EXPECT_TRUE(onPage2);
        }
        EXPECT_FALSE(log.lines().join(QLatin1Char('\n')).contains(QLatin1String("VXNewLayoutEngine")))
            << log.lines().join(QLatin1Char('\n')).toStdString();
    }

    // The tried section's first column takes a line (17 of 18 points), its
    // second cannot take the 30-point line after the column break: the
    // section begins again on page 2, its first line with it.
    pages_ = nullptr;
    model_ = nullptr;
    LogCapture log;
    auto text = makeText({{.lines = 40, .end = sectionBreak},
                          {.lines = 1, .end = QChar(0xF503), .columns = 2},
                          {.lines = 1, .columns = 2, .pitch = 30}});
    auto pages = flow(text.get());
    EXPECT_EQ(describe(planOf(pages.get())), "[40][1 1]");
    expectWholeTextInOrder(pages.get(), text->length());
    EXPECT_FALSE(log.lines().join(QLatin1Char('\n')).contains(QLatin1String("VXNewLayoutEngine")))
        << log.lines().join(QLatin1Char('\n')).toStdString();
}

// Text wraps around a floating image line by line. A 100-point image with
// its 4 points of space takes the band from 170 to 278 points down the
// column: lines 10 to 16 (170 to 289) stand beside it, line 9 ends where
// the band begins. Set 4 points from the column's left edge with text only
// to its right, it leaves those lines 108 to 451; in the middle with text
// on both sides, two segments around 146 to 254.
TEST_F(NewLayoutEngineTest, linesBesideAFloatingImageAreSetInTheRoomItLeaves)
{
    struct WrapCase {
        const char* name;
        pf::Rect image;   // top-down on the page
        int32_t wrap;
        std::string beside;   // the segments of lines 10 to 16
    };
    const std::vector<WrapCase> cases = {
        {"text to its right", pf::makeRect(4, 174, 100, 100), 2, "108-451"},
        {"text on both sides", pf::makeRect(150, 174, 100, 100), 3, "0-146,254-451"},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.name);
        pages_ = nullptr;
        model_ = nullptr;
        auto text = makeText({{.lines = 60, .floating = {floatingImage(c.image, c.wrap)}}});
        auto pages = flow(text.get());
        EXPECT_EQ(describe(planOf(pages.get())), "[41][19]");
        expectWholeTextInOrder(pages.get(), text->length());
        const std::vector<VXLineStrike*> lines = linesOf(pages.get());
        ASSERT_EQ(lines.size(), 60u);
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(segmentOf(lines[i]), i >= 10 && i <= 16 ? c.beside : "-") << "line " << i;
    }
}

// A right-to-left section of two columns starts in the right-hand column and
// is balanced where it ends. Columns are (451 - 11) / 2 = 220 points wide.
// A floating image whose band (its 4 points of space included) is the last
// 30 points of the content and the height of five lines shows which column
// stands there: with text only to its left, the lines beside it are set in
// 0 to 190 of that column.
TEST_F(NewLayoutEngineTest, aRightToLeftSectionFillsItsColumnsFromTheRightAndBalancesThem)
{
    struct OrderCase {
        const char* name;
        bool rtlColumns;
        size_t narrowedColumn;
    };
    for (const OrderCase& c : {OrderCase{"right to left", true, 0}, OrderCase{"left to right", false, 1}}) {
        SCOPED_TRACE(c.name);
        pages_ = nullptr;
        model_ = nullptr;
        auto image = floatingImage(pf::makeRect(451 - 26, 4, 22, 5 * 17 - 8), 1);
        auto text = makeText({{.lines = 30, .rtl = true, .columns = 2, .rtlColumns = c.rtlColumns, .floating = {image}}});
        auto pages = flow(text.get());
        EXPECT_EQ(describe(planOf(pages.get())), "[15 15]");
        expectWholeTextInOrder(pages.get(), text->length());
        const std::vector<VXPlannedColumn*> columns = columnsOf(pages.get(), 0);
        ASSERT_EQ(columns.size(), 2u);
        for (size_t k = 0; k < 2; ++k) {
            pf::Array* lines = columns[k]->mainFrameLines();
            ASSERT_TRUE(lines);
            for (uint64_t i = 0; i < lines->count(); ++i) {
                auto* line = static_cast<VXLineStrike*>(lines->objectAtIndex(i));
                EXPECT_EQ(segmentOf(line), k == c.narrowedColumn && i < 5 ? "0-190" : "-")
                    << "column " << k << " line " << i;
            }
        }
    }
}

// An edit flows again through the line cache: the lines before it are the
// last flow's own objects, and the pages equal those of a flow from scratch.
TEST_F(NewLayoutEngineTest, anEditFlowsAgainKeepingTheLinesBeforeItAndEqualsAFreshFlow)
{
    const std::vector<Para> paragraphs(10, Para{.lines = 10});
    auto text = makeText(paragraphs);
    auto before = flow(text.get());
    ASSERT_EQ(describe(planOf(before.get())), "[41][41][18]");
    const std::vector<VXLineStrike*> oldLines = linesOf(before.get());

    // A line more at the start of the sixth paragraph (line 50, on page 2).
    const uint64_t at = 5 * 20;
    auto edited = text->mutableCopy();
    edited->replaceCharactersInRangeWithAttributedString(
        pf::Range{at, 0}, pf::AttributedString::create(QStringLiteral("b\u2028"), attributesOf(Para{})).get());
    // The damage covers the edited paragraph, as the text model reports it.
    auto after = flow(edited.get(), VXTextModelDemageMake(at, at + 20, 2, false));
    EXPECT_EQ(describe(planOf(after.get())), "[41][41][19]");
    expectWholeTextInOrder(after.get(), edited->length());
    const std::vector<VXLineStrike*> newLines = linesOf(after.get());
    ASSERT_EQ(newLines.size(), 101u);
    for (size_t i = 0; i < 50; ++i)
        EXPECT_EQ(newLines[i], oldLines[i]) << "line " << i << " was set again";
    // Past the edited paragraph the old lines come back too, a line lower.
    for (size_t i = 61; i < newLines.size(); ++i)
        EXPECT_EQ(newLines[i], oldLines[i - 1]) << "line " << i << " was set again";

    pages_ = nullptr;
    model_ = nullptr;
    auto fresh = flow(edited.get());
    const std::vector<VXLineStrike*> freshLines = linesOf(fresh.get());
    EXPECT_EQ(describe(planOf(fresh.get())), describe(planOf(after.get())));
    ASSERT_EQ(freshLines.size(), newLines.size());
    for (size_t i = 0; i < newLines.size(); ++i)
        EXPECT_EQ(providertest::summaryOf(newLines[i]), providertest::summaryOf(freshLines[i])) << "line " << i;
}

// Footnotes stand in the column of their reference and take room from its
// lines; a note that may not split moves its line on; notes are numbered per
// stream; end-of-document notes follow the last line. Each note line is 17
// points; the first footnote of a column and the end notes have a divider
// of 24 points before them (the streams' default).
TEST_F(NewLayoutEngineTest, footnotesStandWithTheirReferencesAndNotesAreNumberedPerStream)
{
    auto foot = exactStream(QStringLiteral("Foot"), VXNotePositionBottomOfColumn);
    auto end = exactStream(QStringLiteral("End"), VXNotePositionEndOfDocument);
    noteStreams_ = VXNoteStreamContainer::initWithStreamsHeightLimitMarkNotesOnScreenMarkNotesOnPrintOwnerUndoManager(
        pf::Array::withObjects({foot, end}).get(), VXFloat::floatWithNumber(50).get(), VXBool::no(), VXBool::no(),
        nullptr, nullptr);
    auto f1 = noteOfLines(foot.get(), 1, 1);
    auto e1 = noteOfLines(end.get(), 2, 2);
    auto f2 = noteOfLines(foot.get(), 3, 3);
    auto e2 = noteOfLines(end.get(), 1, 4);
    auto f3 = noteOfLines(foot.get(), 2, 5);
    auto text = makeText({{.lines = 80, .notes = {{5, f1.get()}, {6, e1.get()}, {38, f2.get()}}},
                          {.lines = 10, .notes = {{0, f3.get()}, {1, e2.get()}}}});
    auto pages = flow(text.get());
    expectWholeTextInOrder(pages.get(), text->length());
    ASSERT_EQ(columnsOf(pages.get(), 0)[0]->columnStatus().fFirstFootnoteHeightAddition, 24);

    // Page 1: f1 takes 24 + 17, leaving room for 38 lines (0-37); line 38
    // needs 17 + 51 for itself and f2 (split nowhere), and 11 are left.
    // Page 2: f2 takes 24 + 51, leaving 36 lines (38-73). Page 3: lines
    // 74-79 and the second paragraph, f3 (24 + 34), then e1 and e2.
    EXPECT_EQ(describe(planOf(pages.get())), "[38][36][16]");
    const std::vector<std::vector<uint64_t>> notesOnPages = {{1}, {3}, {5, 2, 4}};
    for (uint64_t p = 0; p < notesOnPages.size() && p < pages->count(); ++p) {
        VXPlannedColumn* column = columnsOf(pages.get(), p)[0];
        for (uint64_t id = 1; id <= 5; ++id) {
            const bool expected = std::find(notesOnPages[p].begin(), notesOnPages[p].end(), id) != notesOnPages[p].end();
            EXPECT_EQ(column->hasNoteFrameOfNoteWithRuntimeID(id), expected) << "note " << id << " on page " << p;
        }
    }

    // Each stream counts its own notes from 0, in text order.
    std::string numbers;
    for (VXLineStrike* line : linesOf(pages.get()))
        if (pf::Array* references = line->lineNotes())
            for (const pf::Ref<pf::Object>& reference : *references) {
                uint64_t index = 0;
                ASSERT_TRUE(VXNoteIndexOfReference(reference.get(), &index));
                numbers += std::to_string(VXNoteOfReference(reference.get())->runtimeID()) + ":" +
                           std::to_string(index) + " ";
            }
    EXPECT_EQ(numbers, "1:0 2:0 3:1 5:2 4:1 ");
}

// A footnote of 10 lines on line 35 of a 60-line paragraph. Split anywhere,
// only its first line must stand with its reference: page 1 keeps lines
// 0-35 and three note lines (612 + 24 + 3 × 17 = 687), the other seven go
// first on page 2 (24 + 7 × 17 = 143), above nothing but room for the last
// 24 lines. Split nowhere, the whole note (24 + 170) must come along, so
// line 35 moves to page 2 with it.
TEST_F(NewLayoutEngineTest, aFootnoteSplitsAsItsStreamAllows)
{
    struct SplitCase {
        const char* name;
        int32_t splitting;
        const char* plan;
        std::vector<uint64_t> noteLinesPerPage;
    };
    for (const SplitCase& c : {SplitCase{"anywhere", 2, "[36][24]", {3, 7}},
                               SplitCase{"nowhere", 0, "[35][25]", {0, 10}}}) {
        SCOPED_TRACE(c.name);
        auto foot = exactStream(QStringLiteral("Foot"), VXNotePositionBottomOfColumn, c.splitting);
        noteStreams_ = VXNoteStreamContainer::initWithStreamsHeightLimitMarkNotesOnScreenMarkNotesOnPrintOwnerUndoManager(
            pf::Array::withObjects({foot}).get(), VXFloat::floatWithNumber(50).get(), VXBool::no(), VXBool::no(),
            nullptr, nullptr);
        ASSERT_EQ(foot->noteSplittingPermission(), c.splitting);
        auto note = noteOfLines(foot.get(), 10, 1);
        pages_ = nullptr;
        model_ = nullptr;
        auto text = makeText({{.lines = 60, .notes = {{35, note.get()}}}});
        auto pages = flow(text.get());
        EXPECT_EQ(describe(planOf(pages.get())), c.plan);
        std::vector<uint64_t> noteLines;
        for (uint64_t p = 0; p < pages->count(); ++p) {
            noteLines.push_back(0);
            if (pf::Array* frames = columnsOf(pages.get(), p)[0]->plannedNoteFrames())
                for (const pf::Ref<pf::Object>& frame : *frames)
                    noteLines.back() += static_cast<VXPlannedNoteFrame*>(frame.get())->countLines();
        }
        EXPECT_EQ(noteLines, c.noteLinesPerPage);
    }
}

// Balancing takes a section's lines out of its columns and sets them again;
// the footnotes of those lines come along into the column their reference
// lands in. The note of line 7 (one line, 24 + 17) weighs in the second
// column, so ten lines balance as 6 + 4 (102 beside 68 + 41 points).
TEST_F(NewLayoutEngineTest, footnotesOfABalancedSectionStandWithTheirReferences)
{
    auto foot = exactStream(QStringLiteral("Foot"), VXNotePositionBottomOfColumn);
    noteStreams_ = VXNoteStreamContainer::initWithStreamsHeightLimitMarkNotesOnScreenMarkNotesOnPrintOwnerUndoManager(
        pf::Array::withObjects({foot}).get(), VXFloat::floatWithNumber(50).get(), VXBool::no(), VXBool::no(), nullptr,
        nullptr);
    auto note = noteOfLines(foot.get(), 1, 1);
    auto text = makeText({{.lines = 10, .columns = 2, .notes = {{7, note.get()}}}});
    auto pages = flow(text.get());
    EXPECT_EQ(describe(planOf(pages.get())), "[6 4]");
    const std::vector<VXPlannedColumn*> columns = columnsOf(pages.get(), 0);
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_FALSE(columns[0]->hasNoteFrameOfNoteWithRuntimeID(1));
    EXPECT_TRUE(columns[1]->hasNoteFrameOfNoteWithRuntimeID(1));
    EXPECT_EQ(columns[1]->columnStatus().fNoteAdvance, 24 + 17);
}

// Balancing sets the lines of a section's last page again, and with them
// every note: each note comes out whole (its lines counted over all its
// frames, none twice), a footnote starts in its reference's column, and no
// column is filled below its bottom. The cases are those where balancing
// used to lose an end note, set the continuation of a split footnote twice,
// or force a tall footnote into the last column beyond its height.
TEST_F(NewLayoutEngineTest, balancingSetsEveryNoteOnceWholeAndWithItsReference)
{
    auto foot = exactStream(QStringLiteral("Foot"), VXNotePositionBottomOfColumn, 2);
    auto end = exactStream(QStringLiteral("End"), VXNotePositionEndOfDocument);
    noteStreams_ = VXNoteStreamContainer::initWithStreamsHeightLimitMarkNotesOnScreenMarkNotesOnPrintOwnerUndoManager(
        pf::Array::withObjects({foot, end}).get(), VXFloat::floatWithNumber(50).get(), VXBool::no(), VXBool::no(),
        nullptr, nullptr);
    struct NoteAt {
        uint64_t line;
        bool footnote;
        uint64_t lines;
    };
    struct BalanceCase {
        const char* name;
        uint64_t lines;
        std::vector<NoteAt> notes;
    };
    const std::vector<BalanceCase> cases = {
        {"an end note after a balanced section", 10, {{3, false, 30}}},
        {"a footnote split across the columns before balancing", 45, {{35, true, 12}}},
        {"a footnote taller than the balanced height", 20, {{15, true, 14}}},
    };
    for (const BalanceCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<pf::Ref<VXNoteLayoutImp>> notes;
        Para para{.lines = c.lines, .columns = 2};
        for (const NoteAt& n : c.notes) {
            notes.push_back(noteOfLines(n.footnote ? foot.get() : end.get(), n.lines, notes.size() + 1));
            para.notes.emplace_back(n.line, notes.back().get());
        }
        pages_ = nullptr;
        model_ = nullptr;
        auto text = makeText({para});
        auto pages = flow(text.get());
        expectWholeTextInOrder(pages.get(), text->length());
        std::vector<uint64_t> noteLines(notes.size(), 0);
        std::vector<int> firstColumn(notes.size(), -1);
        std::vector<int> referenceColumn(notes.size(), -1);
        int index = 0;
        for (uint64_t p = 0; p < pages->count(); ++p)
            for (VXPlannedColumn* column : columnsOf(pages.get(), p)) {
                if (pf::Array* frames = column->plannedNoteFrames())
                    for (const pf::Ref<pf::Object>& object : *frames) {
                        auto* frame = static_cast<VXPlannedNoteFrame*>(object.get());
                        const uint64_t id = frame->note()->runtimeID() - 1;
                        noteLines[id] += frame->countLines();
                        if (firstColumn[id] < 0)
                            firstColumn[id] = index;
                    }
                if (pf::Array* lines = column->mainFrameLines())
                    for (const pf::Ref<pf::Object>& line : *lines)
                        if (pf::Array* references = static_cast<VXLineStrike*>(line.get())->lineNotes())
                            for (const pf::Ref<pf::Object>& reference : *references)
                                referenceColumn[VXNoteOfReference(reference.get())->runtimeID() - 1] = index;
                ++index;
            }
        for (size_t n = 0; n < notes.size(); ++n) {
            EXPECT_EQ(noteLines[n], c.notes[n].lines) << "note " << n + 1;
            if (c.notes[n].footnote) {
                EXPECT_EQ(firstColumn[n], referenceColumn[n]) << "note " << n + 1;
            }
        }
    }
}

// Input no page can hold still flows to an end, with every character on a
// page in order: a note longer than a page, margins larger than the page,
// columns narrower than a glyph, floating images off or over the page.
TEST_F(NewLayoutEngineTest, whatNoPageCanHoldStillFlowsToAnEnd)
{
    auto foot = exactStream(QStringLiteral("Foot"), VXNotePositionBottomOfColumn);
    noteStreams_ = VXNoteStreamContainer::initWithStreamsHeightLimitMarkNotesOnScreenMarkNotesOnPrintOwnerUndoManager(
        pf::Array::withObjects({foot}).get(), VXFloat::floatWithNumber(50).get(), VXBool::no(), VXBool::no(), nullptr,
        nullptr);
    auto longNote = noteOfLines(foot.get(), 100, 1);
    struct BadCase {
        PlanCase plan;            // an empty plan is not checked
        const char* logged = "";  // what the engine reports it forced
    };
    // An image far off the page is beside nothing. An image over the whole
    // page, whether no text may stand beside it or the text finds no room,
    // leaves page 1 one line: the room down to the image's bottom, taller
    // than the column, which the engine places anyway and reports.
    const char* forced = "VXNewLayoutEngine: the line at offset 0 is ";
    const std::vector<BadCase> cases = {
        {{"a note longer than a page", {{.lines = 50, .notes = {{3, longNote.get()}}}}, {}}},
        {{"margins larger than the page", {{.lines = 20, .margin = 500}}, {}}},
        {{"columns narrower than a glyph", {{.lines = 20, .columns = 40}}, {}}},
        {{"a floating image outside the page",
          {{.lines = 50, .floating = {floatingImage(pf::makeRect(5000, -9000, 100, 100), 3)}}},
          {{41}, {9}}}},
        {{"a floating image over the page, no text beside it",
          {{.lines = 50, .floating = {floatingImage(pf::makeRect(-100, -100, 900, 1012), 5)}}},
          {{1}, {41}, {9}}},
         forced},
        {{"a floating image over the page, no room beside it",
          {{.lines = 50, .floating = {floatingImage(pf::makeRect(-100, -100, 900, 1012), 3)}}},
          {{1}, {41}, {9}}},
         forced},
    };
    for (const BadCase& bad : cases) {
        const PlanCase& c = bad.plan;
        SCOPED_TRACE(c.name);
        pages_ = nullptr;
        model_ = nullptr;
        auto text = makeText(c.paragraphs);
        LogCapture log;
        auto pages = flow(text.get());
        ASSERT_GT(pages->count(), 0u);
        if (!c.expected.empty()) {
            EXPECT_EQ(describe(planOf(pages.get())), describe(c.expected));
        }
        const QString logged = log.lines().join(QLatin1Char('\n'));
        EXPECT_TRUE(logged.contains(QString::fromUtf8(bad.logged))) << logged.toStdString();
        if (*bad.logged) {
            EXPECT_TRUE(logged.contains(QLatin1String("taller than its empty column (698.0); placed there anyway")))
                << logged.toStdString();
        }
        uint64_t offset = 0;
        for (uint64_t i = 0; i < pages->count(); ++i) {
            auto* page = static_cast<VXPlannedPage*>(pages->objectAtIndex(i));
            EXPECT_EQ(page->logicalOffset(), offset) << "page " << i;
            offset += page->logicalLength();
        }
        EXPECT_EQ(offset, text->length());
    }
    // The note's 100 lines go on below the text, page after page.
    auto text = makeText(cases[0].plan.paragraphs);
    pages_ = nullptr;
    model_ = nullptr;
    auto pages = flow(text.get());
    uint64_t noteLines = 0;
    for (uint64_t p = 0; p < pages->count(); ++p)
        for (VXPlannedColumn* column : columnsOf(pages.get(), p))
            if (pf::Array* frames = column->plannedNoteFrames())
                for (const pf::Ref<pf::Object>& frame : *frames)
                    noteLines += static_cast<VXPlannedNoteFrame*>(frame.get())->countLines();
    EXPECT_EQ(noteLines, 100u);
}

} // namespace
