// Line numbers drawn beside the columns of flowed pages. The text is laid
// out by the engine into A4 pages of 41 lines (an exact pitch of 17 points),
// one letter a line, numbered every fifth line and afresh on each page by
// the pass after the flow. Each page is written to a PDF and read back with
// pdftotext -bbox: the numbers must stand beside the lines they number, on
// the side and with the alignment the section asks for, in both directions;
// images show the numbers and the separator line only with the text's
// markup.

#include "layout/testing/EngineFlowTestSupport.h"
#include "layout/testing/PageModelTestSupport.h"
#include "rendering/page/VXRenderedPageImp.h"
#include "rendering/page/VXRenderedPageMaker.h"
#include "rendering/placed/VXPlacedRenderingMaker.h"
#include "rendering/tests/PagePixels.h"

#include "document/flow/VXLineNumberingState.h"
#include "document/maps/VXCitationMap.h"
#include "document/maps/VXStoryPointMap.h"
#include "layout/pages/VXPageMapImp.h"
#include "layout/pages/VXPlannedPageImp.h"
#include "attributes/measures/VXLineSpacing.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/section/VXLineNumbering.h"
#include "attributes/styles/section/VXSectionStyle.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/crossrefs/VXXRefMap.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "structures/soup/VXSoup.h"
#include "structures/story/VXStory.h"
#include "structures/testing/TextModelTestSupport.h"
#include "structures/textmodel/VXEditableTextModel.h"
#include "typesetting/glyphs/VXRenderingDelegate.h"
#include "attributes/styles/set/VXBibliographySetup.h"

#include "pf/MutableAttributedString.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

namespace line_number_drawing_tests {

using namespace pagetest;
using namespace page_pixels;

constexpr uint32_t kPDFExportOptions = 0x5;
constexpr uint32_t kBackgroundOnly = 0x1;
constexpr double kNumberDistance = 12;   // the attributes' default

struct NumberingSetup {
    bool hebrew = false;
    int32_t position = 0;    // before, after, before and after
    int32_t alignment = 0;   // natural, centred, next to the text
    int32_t separatorType = 0;
    int64_t columns = 1;
    pf::Ref<pf::Dictionary> numberAttributes = {};   // none: the built-in numbering style
};

// Lines of one letter in one paragraph, numbered every fifth line on each
// page; Hebrew lines stand in a right-to-left section.
pf::Ref<pf::MutableAttributedString> numberedLines(uint64_t count, const NumberingSetup& setup)
{
    linetest::ParagraphSpec spec;
    spec.rtl = setup.hebrew;
    auto attributes = rangeAttributes(StyleSpec{});
    attributes->addEntriesFromDictionary(linetest::paragraphAttributes(spec).get());
    auto* style = pf::as<VXParagraphStyle>(attributes->objectForKey(xml_paragraph_style));
    style->setAttributeForKey(VXLineSpacing::initWithMethodNumber(1, 17).get(), xml_line_spacing);
    attributes->setObjectForKey(pf::Ref<pf::Object>(VXSectionStyle::defaultSectionStyle()), kSectionStyleKey);
    if (setup.columns > 1)
        attributes->setObjectForKey(pf::numLongLong(setup.columns), kColumnCountOverride);
    // A Hebrew text's section runs right to left: its numbers' sides follow.
    if (setup.hebrew)
        attributes->setObjectForKey(pf::Ref<pf::Object>(VXColumnOrder::rightToLeft()), kColumnOrderKey);
    VXLineNumberingAttributes::Values values = VXLineNumberingAttributes::defaultValues();
    values.restartMode = VXLineNumberingRestartMode::lineNumberingRestartModeWithValue(0);
    values.displayEvery = pf::num(5);
    values.numberingPosition = VXLineNumberingPosition::lineNumberingPositionWithValue(setup.position);
    values.numberingAlignment = VXLineNumberingAlignment::lineNumberingAlignmentWithValue(setup.alignment);
    values.seperatorLineType = VXStrokeType::strokeTypeWithValue(setup.separatorType);
    values.seperatorWeight = VXFloat::floatWithNumber(2);
    if (setup.numberAttributes)
        values.numberingCharacterAttributes = setup.numberAttributes;
    auto numbering = VXLineNumbering::lineNumberingWithAttributes(VXLineNumberingAttributes::initWithValues(std::move(values)));
    attributes->setObjectForKey(pf::Ref<pf::Object>(numbering), kLineNumbering);
    attributes->setObjectForKey(pf::numLongLong(1), kLineNumberingStartAt);
    QString characters;
    for (uint64_t i = 0; i < count; ++i)
        characters += QString(setup.hebrew ? QChar(0x05D0) : QChar(u'a')) + (i + 1 < count ? QChar(0x2028) : QChar(u'\r'));
    auto text = pf::MutableAttributedString::create();
    text->appendAttributedString(pf::AttributedString::create(characters, attributes).get());
    return text;
}

struct PdfBox {
    QString text;
    double xMin, yMin, xMax, yMax;   // top-down, as pdftotext gives them
    double centreY() const { return (yMin + yMax) / 2; }
};

std::vector<PdfBox> pdfWordsOfPage(const QString& pdf, int page)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                                                QStringLiteral("-l"), QString::number(page), pdf,
                                                QStringLiteral("-")});
    process.waitForFinished(30000);
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    std::vector<PdfBox> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        auto m = it.next();
        words.push_back({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                         m.captured(4).toDouble()});
    }
    return words;
}

bool isNumber(const QString& word)
{
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    return digits.match(word).hasMatch();
}

// The main text's box of the page's only column, in y-up page points.
pf::Rect mainBoxOnPage(const VXRenderedPageImp* page)
{
    VXRenderedFlachta* flachta = page->flachtaAtIndex(0);
    VXRenderedColumn* column = flachta->columnAtIndex(0);
    const pf::Rect box = column->mainFrame()->box();
    const pf::Point content = page->contentBounds().origin;
    return {{content.x + flachta->bounds().origin.x + column->bounds().origin.x + box.origin.x,
             content.y + flachta->bounds().origin.y + column->bounds().origin.y + box.origin.y},
            box.size};
}

class LineNumberDrawing : public ::testing::Test {
protected:
    VXServiceScope<VXRenderedPageMaking> maker_{&VXRenderedPageMaker::shared()};
    static void SetUpTestSuite() { linetest::startUp(); }
    void SetUp() override
    {
        VXEditGlobalDelegateManager::setDelegate(&delegate_);
        VXPlacedRenderingMaker::installShared();
    }
    void TearDown() override
    {
        VXPlacedRenderingMaker::uninstallShared();
        VXEditGlobalDelegateManager::setDelegate(nullptr);
    }

    // The rendered pages of the text, flowed and numbered.
    std::vector<pf::Ref<VXRenderedPageImp>> flowAndNumber(const pf::AttributedString* text)
    {
        model_ = VXEditableTextModel::initWithTextNoteStreamContainerAutotitleConfigurationStyleSetBibliographySetupSoupDocumentIndexesStoryEncodedVersion(
            text, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
        map_ = VXPageMapImp::create();
        map_->setPaperSizeBindingDirection(kA4, VXParagraphDirection::leftToRight());
        layouttest::EngineFlow flow;
        flow.text = text;
        flow.textModel = model_.get();
        flow.pageMap = map_.get();
        pages_ = layouttest::flowThroughEngine(flow);
        auto xrefs = pf::make<VXXRefMap>();
        auto state = VXLineNumberingState::create();
        auto citations = VXCitationMap::create();
        auto storyPoints = VXStoryPointMap::create();
        std::vector<pf::Ref<VXRenderedPageImp>> rendered;
        for (const pf::Ref<pf::Object>& object : *pages_) {
            auto* planned = static_cast<VXPlannedPageImp*>(object.get());
            planned->performPostRenderingPassWithXrefMapLineNumberingStateCitationMapStoryPointMap(
                xrefs.get(), state.get(), citations.get(), storyPoints.get());
            pf::Ref<VXRenderedPage> page = planned->makeRenderedPageForLayoutOwner(nullptr, nullptr);
            rendered.push_back(pf::Ref<VXRenderedPageImp>(dynamic_cast<VXRenderedPageImp*>(page.get())));
        }
        return rendered;
    }

    static QString writePdf(const std::vector<pf::Ref<VXRenderedPageImp>>& pages, const QTemporaryDir& dir)
    {
        const QString path = dir.filePath(QStringLiteral("numbered.pdf"));
        auto pdf = pf::GraphicsContext::createPDF(path, kA4.width, kA4.height);
        for (const pf::Ref<VXRenderedPageImp>& page : pages) {
            const pf::Size size = page->bounds().size;
            pdf->setPageSize(size.width, size.height);
            page->renderInRectContextRenderOptionsRenderingDelegate({{0, 0}, size}, pdf.get(), kPDFExportOptions,
                                                                    nullptr);
            pdf->endPage();
        }
        EXPECT_TRUE(pdf->finish());
        QProcess check;
        check.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), path});
        check.waitForFinished(30000);
        EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString();
        return path;
    }

    static std::unique_ptr<pf::GraphicsContext> drawnImage(VXRenderedPageImp* page, uint32_t options)
    {
        auto image = pf::GraphicsContext::createImage(int(kA4.width), int(kA4.height));
        image->setFillColor(1, 1, 1, 1);
        image->fillRect({{0, 0}, kA4});
        image->saveGState();
        page->renderInRectContextRenderOptionsRenderingDelegate({{0, 0}, kA4}, image.get(), options, nullptr);
        image->restoreGState();
        return image;
    }

    structurestest::TextModelEditDelegate delegate_;
    pf::Ref<VXEditableTextModel> model_;
    pf::Ref<VXPageMapImp> map_;
    pf::Ref<pf::Array> pages_;
};

// Where the numbers of a page stand against its text (pdftotext's words).
struct NumberedPage {
    std::vector<PdfBox> lines;     // the text's words, top to bottom
    std::vector<PdfBox> numbers;   // the numbers, top to bottom
};

NumberedPage numberedPage(const QString& pdf, int page)
{
    NumberedPage out;
    for (const PdfBox& word : pdfWordsOfPage(pdf, page))
        (isNumber(word.text) ? out.numbers : out.lines).push_back(word);
    auto byY = [](const PdfBox& a, const PdfBox& b) { return a.centreY() < b.centreY(); };
    std::stable_sort(out.lines.begin(), out.lines.end(), byY);
    std::stable_sort(out.numbers.begin(), out.numbers.end(), byY);
    return out;
}

// The index of the text line nearest the number, by their centres.
size_t lineBeside(const NumberedPage& page, const PdfBox& number)
{
    size_t nearest = 0;
    for (size_t i = 1; i < page.lines.size(); ++i)
        if (std::abs(page.lines[i].centreY() - number.centreY()) < std::abs(page.lines[nearest].centreY() - number.centreY()))
            nearest = i;
    return nearest;
}

enum class Side { Left, Right };

struct PlacementCase {
    const char* name;
    NumberingSetup setup;
    Side side;
    // Where the numbers' edges stand: right-aligned against the text's left
    // (left side), right-aligned at the far edge, or left-aligned next to
    // the text (right side).
    enum Edge { RightEdgeAtText, RightEdgesTogether, LeftEdgeAtText } edge;
};

TEST_F(LineNumberDrawing, NumbersStandBesideTheirLinesOnTheSideAndEdgeTheSectionAsks)
{
    const std::vector<PlacementCase> cases = {
        {"left to right, before, natural", {.hebrew = false, .position = 0, .alignment = 0}, Side::Left,
         PlacementCase::RightEdgeAtText},
        {"right to left, before, natural", {.hebrew = true, .position = 0, .alignment = 0}, Side::Right,
         PlacementCase::RightEdgesTogether},
        {"left to right, after, next to the text", {.hebrew = false, .position = 1, .alignment = 2}, Side::Right,
         PlacementCase::LeftEdgeAtText},
        {"right to left, after, natural", {.hebrew = true, .position = 1, .alignment = 0}, Side::Left,
         PlacementCase::RightEdgeAtText},
        {"right to left, before, next to the text", {.hebrew = true, .position = 0, .alignment = 2}, Side::Right,
         PlacementCase::LeftEdgeAtText},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        // 41 lines on the first page, 9 on the second.
        auto pages = flowAndNumber(numberedLines(50, c.setup).get());
        ASSERT_EQ(pages.size(), 2u);
        QTemporaryDir dir;
        const QString pdf = writePdf(pages, dir);
        const std::vector<std::vector<int>> expected = {{5, 10, 15, 20, 25, 30, 35, 40}, {5}};
        for (int p = 0; p < 2; ++p) {
            SCOPED_TRACE(testing::Message() << "page " << p + 1);
            const NumberedPage page = numberedPage(pdf, p + 1);
            ASSERT_EQ(page.lines.size(), p == 0 ? 41u : 9u);
            ASSERT_EQ(page.numbers.size(), expected[size_t(p)].size());
            const pf::Rect box = mainBoxOnPage(pages[size_t(p)].get());
            const double boxLeft = box.origin.x, boxRight = box.origin.x + box.size.width;
            double widest = 0, farRight = 0;
            for (const PdfBox& n : page.numbers) {
                widest = std::max(widest, n.xMax - n.xMin);
                farRight = std::max(farRight, n.xMax);
            }
            for (size_t i = 0; i < page.numbers.size(); ++i) {
                const PdfBox& n = page.numbers[i];
                const int number = expected[size_t(p)][i];
                EXPECT_EQ(n.text.toInt(), number);
                // Beside the numbered line: its middle within the line's box.
                const PdfBox& line = page.lines[size_t(number - 1)];
                EXPECT_EQ(lineBeside(page, n), size_t(number - 1));
                EXPECT_GT(n.centreY(), line.yMin);
                EXPECT_LT(n.centreY(), line.yMax);
                if (c.side == Side::Left) {
                    EXPECT_LT(n.xMax, boxLeft);
                } else {
                    EXPECT_GT(n.xMin, boxRight);
                }
                switch (c.edge) {
                case PlacementCase::RightEdgeAtText:
                    EXPECT_NEAR(n.xMax, boxLeft - kNumberDistance, 0.5);
                    break;
                case PlacementCase::RightEdgesTogether:
                    EXPECT_NEAR(n.xMax, farRight, 0.5);
                    EXPECT_NEAR(farRight, boxRight + kNumberDistance + widest, 0.5);
                    break;
                case PlacementCase::LeftEdgeAtText:
                    EXPECT_NEAR(n.xMin, boxRight + kNumberDistance, 0.5);
                    break;
                }
            }
            // The text itself stands against its own start side.
            for (const PdfBox& line : page.lines) {
                if (c.setup.hebrew)
                    EXPECT_NEAR(line.xMax, boxRight, 0.5);
                else
                    EXPECT_NEAR(line.xMin, boxLeft, 0.5);
            }
        }
    }
}

TEST_F(LineNumberDrawing, BeforeAndAfterShowsEveryNumberOnBothSides)
{
    auto pages = flowAndNumber(numberedLines(12, {.position = 2}).get());
    ASSERT_EQ(pages.size(), 1u);
    QTemporaryDir dir;
    const NumberedPage page = numberedPage(writePdf(pages, dir), 1);
    const pf::Rect box = mainBoxOnPage(pages[0].get());
    std::vector<int> left, right;
    for (const PdfBox& n : page.numbers)
        (n.xMax < box.origin.x ? left : right).push_back(n.text.toInt());
    EXPECT_EQ(left, (std::vector<int>{5, 10}));
    EXPECT_EQ(right, (std::vector<int>{5, 10}));
}

// In a band of three columns, alternating positions put the numbers before
// the text in the first and third column and after it in the second; the
// last-column position puts them after the text in the last column only.
TEST_F(LineNumberDrawing, ColumnsOfABandTakeTheirSidesFromTheirPlaceInIt)
{
    struct Case {
        const char* name;
        int32_t position;
        std::vector<bool> before;   // per column in reading order
    };
    const Case cases[] = {
        {"alternate before and after", 3, {true, false, true}},
        {"after with the last column", 4, {true, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 41 lines fill each column of the one page.
        auto pages = flowAndNumber(numberedLines(123, {.position = c.position, .columns = 3}).get());
        ASSERT_EQ(pages.size(), 1u);
        VXRenderedFlachta* flachta = pages[0]->flachtaAtIndex(0);
        ASSERT_EQ(flachta->columnCount(), 3u);
        QTemporaryDir dir;
        const NumberedPage page = numberedPage(writePdf(pages, dir), 1);
        ASSERT_EQ(page.numbers.size(), 24u);
        const pf::Point content = pages[0]->contentBounds().origin;
        for (uint64_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(testing::Message() << "column " << i + 1);
            // Each column aligns its own numbers (lines 41 i + 1 to 41 i + 41).
            double widest = 0;
            for (const PdfBox& n : page.numbers)
                if (uint64_t(n.text.toInt() - 1) / 41 == i)
                    widest = std::max(widest, n.xMax - n.xMin);
            VXRenderedColumn* column = flachta->columnAtIndex(i);
            const double left = content.x + flachta->bounds().origin.x + column->bounds().origin.x
                                + column->mainFrame()->box().origin.x;
            const double right = left + column->mainFrame()->box().size.width;
            int onLeft = 0, onRight = 0;
            for (const PdfBox& n : page.numbers) {
                onLeft += std::abs(n.xMax - (left - kNumberDistance)) < 0.5 ? 1 : 0;
                onRight += std::abs(n.xMax - (right + kNumberDistance + widest)) < 0.5 ? 1 : 0;
            }
            EXPECT_EQ(onLeft, c.before[i] ? 8 : 0);
            EXPECT_EQ(onRight, c.before[i] ? 0 : 8);
        }
    }
}

// The numbers are set in the numbering's character style: its font size
// and its colour, in light and dark form.
TEST_F(LineNumberDrawing, NumbersTakeTheSizeAndColourOfTheNumberingStyle)
{
    auto style = VXCharacterStyle::initWithMainFontFamilyFaceSizeColor(
        QStringLiteral("DejaVu Sans"), QStringLiteral("Book"), 24, VXColor::colorWithRedGreenBlueAlpha(0.8, 0, 0, 1).get());
    auto attributes = pf::Dictionary::withStringKeys({{kCharacterStyleKey, pf::Ref<pf::Object>(style)}});
    auto pages = flowAndNumber(numberedLines(12, {.numberAttributes = attributes}).get());
    ASSERT_EQ(pages.size(), 1u);
    QTemporaryDir dir;
    const NumberedPage page = numberedPage(writePdf(pages, dir), 1);
    ASSERT_EQ(page.numbers.size(), 2u);
    const PdfBox& ten = page.numbers[1];
    const PdfBox& letter = page.lines[9];
    // Twice the text's 12 points: about twice as tall a box.
    EXPECT_NEAR((ten.yMax - ten.yMin) / (letter.yMax - letter.yMin), 2.0, 0.1);
    auto redestOf = [&](uint32_t options) {
        auto image = drawnImage(pages[0].get(), options);
        RGBA redest{0, 0, 0, 0};
        for (int x = int(ten.xMin); x < int(ten.xMax); ++x)
            for (int y = int(kA4.height - ten.yMax); y < int(kA4.height - ten.yMin); ++y) {
                const RGBA p = surfacePixel(*image, x, y);
                if (p[0] - p[1] > redest[0] - redest[1])
                    redest = p;
            }
        return redest;
    };
    const RGBA light = redestOf(kPDFExportOptions);
    EXPECT_TRUE(near(light, rgbaOf(0.8, 0, 0), 3)) << light[0] << " " << light[1] << " " << light[2];
    // The dark appearance draws the style's dark form: another red, still red.
    const RGBA dark = redestOf(kPDFExportOptions | VXRenderOptionDarkAppearance);
    EXPECT_GT(dark[0] - dark[1], 60);
    EXPECT_FALSE(near(dark, light, 3));
}

// The numbers belong to the text's markup: a drawing of the page's
// background alone shows none, and the separator line is drawn with them.
TEST_F(LineNumberDrawing, NumbersAndTheirSeparatorAreInkOnlyWithTheTextsMarkup)
{
    auto pages = flowAndNumber(numberedLines(12, {.separatorType = 1}).get());
    ASSERT_EQ(pages.size(), 1u);
    QTemporaryDir dir;
    const NumberedPage page = numberedPage(writePdf(pages, dir), 1);
    ASSERT_EQ(page.numbers.size(), 2u);
    const pf::Rect box = mainBoxOnPage(pages[0].get());
    const PdfBox& five = page.numbers[0];
    auto inkIn = [](pf::GraphicsContext& image, double xMin, double yTop, double xMax, double yBottom) {
        int ink = 0;
        for (int x = int(xMin); x <= int(xMax); ++x)
            for (int y = int(kA4.height - yBottom); y <= int(kA4.height - yTop); ++y)
                if (surfacePixel(image, x, y)[0] < 128)
                    ++ink;
        return ink;
    };
    // The separator: 2 points wide, 6 points before the text, along the whole box.
    const int separatorX = int(box.origin.x - 6);
    const int middleY = int(box.origin.y + box.size.height / 2);
    auto marked = drawnImage(pages[0].get(), kPDFExportOptions);
    auto plain = drawnImage(pages[0].get(), kBackgroundOnly);
    EXPECT_GT(inkIn(*marked, five.xMin, five.yMin, five.xMax, five.yMax), 4);
    EXPECT_EQ(inkIn(*plain, five.xMin, five.yMin, five.xMax, five.yMax), 0);
    EXPECT_LT(surfacePixel(*marked, separatorX, middleY)[0], 64);
    EXPECT_LT(surfacePixel(*marked, separatorX, int(box.origin.y + 2))[0], 64);
    EXPECT_GT(surfacePixel(*marked, separatorX + 3, middleY)[0], 192);
    EXPECT_GT(surfacePixel(*plain, separatorX, middleY)[0], 192);
}

} // namespace line_number_drawing_tests
