// Text boxes with their text set by the single-frame engine: where the text
// stands in the frame, the overflow mark, caret, hit tests and selection in
// the box, the text kept in a PDF, and the placing records layout asks for.

#include "rendering/placed/VXPlacedRenderingMaker.h"
#include "strikes/lines/VXSpellingMarkArray.h"
#include "strikes/lines/VXLineStrike.h"
#include "strikes/placed/VXFloatingElementRendering.h"
#include "strikes/placed/VXWrappableInlineElementRendering.h"
#include "strikes/textboxes/VXTextBoxRendering.h"
#include "rendering/tests/PagePixels.h"

#include "foundation/testing/LogCapture.h"
#include "layout/wrap/VXPlannedFloatingElement.h"
#include "layout/wrap/VXPlannedWrappableInlineTextBox.h"
#include "layout/wrap/VXWrapZone.h"
#include "layout/testing/ProviderTestSupport.h"
#include "structures/objects/VXFloatingElement.h"
#include "structures/objects/VXTextBox.h"
#include "typesetting/glyphs/VXRenderingDelegate.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>
#include <limits>

namespace {

using namespace page_pixels;

// Builds text boxes, lets the registered maker's layout set their text, and compares the geometry
// they report with the pixels, PDF words and log lines they produce. The fixture installs the
// maker before each test, and a box has no lines until its strike is asked for or it is drawn, so
// the order of calls matters. Content coordinates start half a line width inside the frame, which
// is why 0.5 keeps being added when they are compared with pixels. Later tests take the same boxes
// through the maker and through layout's planned objects, to see them placed in a larger image.
constexpr uint32_t kScreen = 0xC7;   // what a page view passes
constexpr uint32_t kPDF = 0x5;

// Registers the shared maker afresh for each test, because boxes find their text layout through
// that registration. One test removes it itself, so the removal in TearDown must also cope with
// nothing being installed.
class TextBoxRendering : public ::testing::Test {
protected:
    static void SetUpTestSuite() { linetest::startUp(); }
    void SetUp() override { VXPlacedRenderingMaker::installShared(); }
    void TearDown() override { VXPlacedRenderingMaker::uninstallShared(); }

    // A new box: padding 2 inside a solid black 1-point frame, white fill.
    static pf::Ref<VXTextBoxRendering> rendering(const QString& text, pf::Size frame,
                                                 const linetest::ParagraphSpec& spec = {})
    {
        // The local box reference ends with this function, so the returned rendering has to hold
        // on to whatever it needs of the box. Nothing is laid out here; the text is set later, on
        // demand.
        auto attributed = pf::AttributedString::create(text, linetest::paragraphAttributes(spec));
        auto box = VXTextBox::initWithTextFrameSize(attributed.get(), frame);
        return VXTextBoxRendering::initWithTextBox(box.get());
    }

    // Callers ask for one pixel more than the frame in each direction: the outline is centred on
    // the frame's edge, so a frame 200 wide covers columns 0 to 200.
    static std::unique_ptr<pf::GraphicsContext> whiteImage(int width, int height)
    {
        auto image = pf::GraphicsContext::createImage(width, height);
        image->setFillColor(1, 1, 1, 1);
        image->fillRect({{0, 0}, {double(width), double(height)}});
        return image;
    }

    // The columns and rows (y up) of the image that hold dark ink.
    static pf::Rect inkBounds(pf::GraphicsContext& image, pf::Rect within)
    {
        // The start values are impossible on purpose: the first dark pixel replaces all four, and
        // a maxX still at -1 means that no ink was found, which gives an empty rectangle.
        double minX = 1e9, minY = 1e9, maxX = -1, maxY = -1;
        for (int y = int(within.origin.y); y < int(pf::maxY(within)); ++y)
            for (int x = int(within.origin.x); x < int(pf::maxX(within)); ++x)
                if (surfacePixel(image, x, y)[0] < 128) {
                    minX = std::min(minX, double(x));
                    // A pixel fills the square from x to x + 1, so the far edge is one more than
                    // its index: a single dark pixel at (5, 7) gives origin (5, 7) and size 1 by
                    // 1.
                    maxX = std::max(maxX, double(x + 1));
                    minY = std::min(minY, double(y));
                    maxY = std::max(maxY, double(y + 1));
                }
        return maxX < 0 ? pf::Rect{} : pf::Rect{{minX, minY}, {maxX - minX, maxY - minY}};
    }
};

TEST_F(TextBoxRendering, AShortTextStandsCentredAtTheTopInsideTheFrame)
{
    auto box = rendering(QStringLiteral("Box"), {200, 100});
    EXPECT_EQ(box->padding(), 2);
    // Padding of 2 plus half of the 1-point outline. The text's top edge below therefore lies at
    // 100 - 2.5 = 97.5.
    EXPECT_EQ(box->bleedAndPadding(), 2.5);
    EXPECT_EQ(box->getBounds(), (pf::Size{200, 100}));
    EXPECT_EQ(box->contentTransform().tx, 0.5);
    ASSERT_TRUE(box->strike());
    const pf::Rect strike = box->strike()->bounds();
    // The strike may be narrower than the frame; what is left over is split evenly, so a strike 20
    // wide would start at x 90.
    EXPECT_NEAR(strike.origin.x, (200 - strike.size.width) / 2, 1e-9);
    EXPECT_NEAR(pf::maxY(strike), 100 - 2.5, 1e-9);
    EXPECT_EQ(box->logicalRange(), pf::makeRange(0, 3));
    EXPECT_FALSE(box->overflows());

    // The block of lines is centred in the frame; inside it each paragraph
    // keeps its alignment: a start-aligned word begins at the left padding,
    // a centred one stands in the middle of the frame.
    struct Case {
        // A case tests either the left edge or the centre of the ink; -1 in inkLeftAtMost selects
        // the centre test.
        int32_t alignment;
        double inkLeftAtMost, inkCentre;
    };
    // For the start-aligned word the ink must begin between 3 and 6, the extra 3 allowing for the
    // blank space before the first letter. The centred word's middle is 200 / 2 plus the
    // half-point shift, 100.5.
    for (const Case& c : {Case{VXParagraphAlignmentStart, 0.5 + 2.5 + 3, -1}, Case{VXParagraphAlignmentCenter, -1, 100.5}}) {
        linetest::ParagraphSpec spec;
        spec.alignment = c.alignment;
        auto aligned = rendering(QStringLiteral("Box"), {200, 100}, spec);
        auto image = whiteImage(201, 101);
        aligned->renderInRectContextRenderOptionsRenderingDelegate({}, image.get(), kScreen, nullptr);
        // The frame's line on all four sides.
        for (pf::Point p : {pf::Point{0, 50}, pf::Point{200, 50}, pf::Point{100, 0}, pf::Point{100, 100}})
            EXPECT_TRUE(near(surfacePixel(*image, int(p.x), int(p.y)), rgbaOf(0, 0, 0), 40)) << p.x << "," << p.y;
        // Searches columns and rows 2 to 198 and 2 to 98, which keeps the frame's own black line
        // out of the result; with it, the ink would measure as wide as the frame.
        const pf::Rect ink = inkBounds(*image, {{2, 2}, {197, 97}});
        ASSERT_GT(ink.size.width, 10) << c.alignment;
        if (c.inkLeftAtMost > 0) {
            EXPECT_GE(ink.origin.x, 0.5 + 2.5) << c.alignment;
            EXPECT_LE(ink.origin.x, c.inkLeftAtMost) << c.alignment;
        } else {
            EXPECT_NEAR(ink.origin.x + ink.size.width / 2, c.inkCentre, 2) << c.alignment;
        }
        // In the top line of the box, in the content space moved by the half line width.
        const pf::Rect placed = aligned->strike()->bounds();
        // Strict comparisons: the letters must lie within the strike's height, once that is raised
        // by the half point between content space and image.
        EXPECT_GT(ink.origin.y, 0.5 + pf::minY(placed)) << c.alignment;
        EXPECT_LT(pf::maxY(ink), 0.5 + pf::maxY(placed)) << c.alignment;
    }
}

TEST_F(TextBoxRendering, TooMuchTextShowsTheOverflowMarkOnScreenOnly)
{
    const QString words = QStringLiteral("one two three four five six seven eight nine ten eleven twelve");
    auto box = rendering(words, {60, 30});
    ASSERT_TRUE(box->overflows());
    // The mark stands 2 points (plus the half line) inside the bottom-right
    // corner of the frame's inner rectangle, which starts at (0.5, 0.5).
    const double left = 0.5 + 60 - VXTextBoxOverflowMarkSize.width - 2.5, bottom = 0.5 + 2.5;
    // The sampled row is int(3 + 1) = 4. The column lies two to the right of the mark's middle:
    // for a mark 10 wide, left is 48 and the column 55.
    const int cx = int(left + VXTextBoxOverflowMarkSize.width / 2) + 2, cy = int(bottom + 1);
    struct Case {
        uint32_t options;
        bool marked;
    };
    // 0x85 lacks the bits 0x40 and 0x02 of the screen value and must show no mark, so sharing 0x80
    // with it is not enough to bring the mark out.
    for (const Case& c : {Case{kScreen, true}, Case{kPDF, false}, Case{0x85, false}}) {
        auto image = whiteImage(61, 31);
        box->renderInRectContextRenderOptionsRenderingDelegate({}, image.get(), c.options, nullptr);
        // Comparing with c.marked checks both ways: a missing mark fails the first case, an
        // unwanted one the other two.
        EXPECT_EQ(near(surfacePixel(*image, cx, cy), rgbaOf(0.85, 0.1, 0.1), 3), c.marked) << c.options;
    }
    // The same pixel in a box whose text fits shows that the mark depends on the overflow and not
    // just on the options.
    auto fits = rendering(QStringLiteral("one"), {60, 30});
    auto image = whiteImage(61, 31);
    fits->renderInRectContextRenderOptionsRenderingDelegate({}, image.get(), kScreen, nullptr);
    EXPECT_FALSE(near(surfacePixel(*image, cx, cy), rgbaOf(0.85, 0.1, 0.1), 3));
}

TEST_F(TextBoxRendering, ABoxNarrowerThanItsPaddingSetsItsTextAtWidthOne)
{
    // The insets take 2.5 on each side, so 4 - 5 would leave a width of -1; the text is set at 1
    // instead. The frame is 200 high to give the many short lines room.
    auto box = rendering(QStringLiteral("abc de"), {4, 200});
    // Before anything asked for the text, there are no lines to count.
    EXPECT_EQ(box->lineIndexForOffset(5), 0u);
    EXPECT_EQ(box->lineStrikeForLineIndex(0), nullptr);
    // Asking for the strike is what sets the text. The two calls above must not do so: they answer
    // 0 and null while there is no layout.
    ASSERT_TRUE(box->strike());
    EXPECT_EQ(box->logicalLength(), 6u);
    // Width 1 takes no character in full: each word, at least, stands on its own line.
    EXPECT_GE(box->lineIndexForOffset(5), 1u);
    EXPECT_TRUE(box->lineStrikeForLineIndex(1));
    // No spelling marks were ever set on this box; the call just has to return.
    box->clearSpellingMarksRendering();
}

TEST_F(TextBoxRendering, EveryCharacterIsFoundAtItsCentreAndCaretsStandOnTheirLines)
{
    // Two lines in both directions.
    const QString text = QStringLiteral("Hello world\x05D0\x05D1\x05D2 \x05D3\x05D4");
    // The break goes in at offset 11, between the English and the Hebrew part, so the Hebrew
    // letters start at 12 and offset 13 is the second of them, on line index 1.
    auto box = rendering(text.left(11) + QChar(u'\r') + text.mid(11), {150, 80});
    ASSERT_TRUE(box->strike());
    ASSERT_EQ(box->lineIndexForOffset(13), 1u);
    for (uint64_t offset = 0; offset < box->logicalLength() - 1; ++offset) {
        if (offset == 11)
            continue;   // the paragraph break has no glyph to find
        // Each one-character range gives the character's own rectangle, from which the point for
        // the hit test is taken. The test thus runs offset to rectangle to point and back to
        // offset.
        const auto rects = box->getSelectionRectsForRangeLeadingEdgeUnifyHeight({offset, 1}, true, false);
        ASSERT_TRUE(rects && !rects->empty()) << offset;
        const pf::Rect r = rects->front();
        // The centre keeps the point away from the edges shared with neighbouring characters,
        // where rounding could give the hit to either of them.
        const pf::Point centre{r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
        const VXCharacterEdge hit = box->hitTestContainerAdjustForClick(centre, false);
        // A hit names a character together with one of its edges, so the offset is read through
        // the helper and not straight from the field.
        EXPECT_EQ(VXCharacterEdgeGetRealOffset(hit), offset) << offset;
        EXPECT_EQ(box->hitTestContainerPoint(centre).offset, box->hitTestContainerAdjustForClick(centre, true).offset);
        // The glyph origin must be the lower-left corner of the selection rectangle for
        // right-to-left letters as well.
        EXPECT_EQ(box->getGlyphOriginAtOffset(offset), r.origin) << offset;
    }
    pf::Point first, second;
    double descent = 0, ascent = 0;
    // Offset 2 lies in the first line and 14, the third Hebrew letter, in the second. Descent and
    // ascent are optional outputs: the second call passes null for both.
    ASSERT_TRUE(box->pointDescentAscentForTextLocation(&first, &descent, &ascent, VXTextLocationMakePlain(2)));
    EXPECT_GT(ascent, 0);
    EXPECT_GT(descent, 0);
    ASSERT_TRUE(box->pointDescentAscentForTextLocation(&second, nullptr, nullptr, VXTextLocationMakePlain(14)));
    EXPECT_LT(second.y, first.y);   // the second line stands lower

    // Only plain locations are the box's own.
    pf::Point untouched{-1, -1};
    // Locations of other kinds are refused with false, and the output point must keep its value;
    // the -1 it starts with shows any stray write.
    EXPECT_FALSE(box->pointDescentAscentForTextLocation(&untouched, nullptr, nullptr, VXTextLocationMakeTableCell(2, 0, 1)));
    EXPECT_FALSE(box->pointDescentAscentForTextLocation(&untouched, nullptr, nullptr, VXTextLocationMakeInlineElement(2)));
    EXPECT_EQ(untouched, (pf::Point{-1, -1}));
    EXPECT_EQ(box->wrappableInlineForOffset(0), nullptr);
    // Starting at 9 proves that the call writes both corrections, as a value left alone would not
    // compare equal to 0.
    int64_t offsetCorrection = 9, lengthCorrection = 9;
    EXPECT_TRUE(box->lineStrikeAtOffsetOffsetCorrectionLengthCorrection(13, &offsetCorrection, &lengthCorrection));
    EXPECT_EQ(offsetCorrection, 0);
    EXPECT_EQ(lengthCorrection, 0);
}

// Runs a tool and returns its output. A tool that cannot start, takes more than a minute or exits
// with an error fails the test, and the caller gets empty bytes. ADD_FAILURE is used because the
// ASSERT macros return without a value, which this return type does not allow.
QByteArray run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return process.readAllStandardOutput();
}

// Drawn into a PDF, the box's words keep their text and stand where the
// lines placed them: pdftotext's boxes against the selection rectangles.
TEST_F(TextBoxRendering, WordsOfAPdfStandWhereTheLinesPutThem)
{
    auto box = rendering(QStringLiteral("Alpha beta gamma"), {120, 60});
    QTemporaryDir dir;
    const QString path = dir.filePath("box.pdf");
    const double pageHeight = 200, atX = 30, atY = 50;
    {
        auto pdf = pf::GraphicsContext::createPDF(path, 200, pageHeight);
        ASSERT_TRUE(pdf);
        // Moves the box to (30, 50) on the page, so the comparison also covers an origin other
        // than the corner. Both numbers come back in the expected positions below.
        pdf->translate(atX, atY);
        box->renderInRectContextRenderOptionsRenderingDelegate({}, pdf.get(), kPDF, nullptr);
        // The PDF has to be finished, and its context gone with this block, before the tools open
        // the file.
        ASSERT_TRUE(pdf->finish());
    }
    const QString bbox = QString::fromUtf8(run("pdftotext", {"-bbox", path, "-"}));
    const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    // Offsets of the words in the box's text: "Alpha" takes 0 to 4, "beta" 6 to 9, and "gamma"
    // starts at 11.
    const struct {
        const char* text;
        uint64_t offset;
    } words[] = {{"Alpha", 0}, {"beta", 6}, {"gamma", 11}};
    // One iterator serves the whole loop, so the words must come in reading order, and an extra or
    // split word shows up as a wrong text at the next step.
    auto it = word.globalMatch(bbox);
    for (const auto& expected : words) {
        ASSERT_TRUE(it.hasNext()) << expected.text << "\n" << bbox.toStdString();
        const auto m = it.next();
        EXPECT_EQ(m.captured(5), QString::fromLatin1(expected.text));
        const auto rects = box->getSelectionRectsForRangeLeadingEdgeUnifyHeight(
            {expected.offset, uint64_t(qstrlen(expected.text))}, true, false);
        ASSERT_TRUE(rects && !rects->empty());
        // The content space starts inside the half-point outline.
        const double left = atX + 0.5 + rects->front().origin.x;
        // Left is taken from the first rectangle and right from the last, so a word selected in
        // several pieces is still measured from end to end.
        const double right = atX + 0.5 + pf::maxX(rects->back());
        EXPECT_NEAR(m.captured(1).toDouble(), left, 0.5) << expected.text;
        EXPECT_NEAR(m.captured(3).toDouble(), right, 0.5) << expected.text;
        // pdftotext's box spans the font's whole height, which the line's
        // rectangle need not: its middle must lie in the line (y grows downwards there).
        const double lineTop = pageHeight - (atY + 0.5 + pf::maxY(rects->front()));
        // Turns the y axis over: a line from 40 to 55 in the box lies at 90.5 to 105.5 on the
        // page, which is 94.5 to 109.5 counted from the top of 200.
        const double lineBottom = pageHeight - (atY + 0.5 + rects->front().origin.y);
        const double middle = (m.captured(2).toDouble() + m.captured(4).toDouble()) / 2;
        EXPECT_GT(middle, lineTop) << expected.text;
        EXPECT_LT(middle, lineBottom) << expected.text;
    }
    run("qpdf", {"--check", path});
}

TEST_F(TextBoxRendering, WithoutALayoutTheFrameIsDrawnAndTheMissingTextLogged)
{
    // Has to come before the box is asked for its text, since layout is looked up then. The log
    // capture likewise starts before the drawing that reports the missing layout.
    VXPlacedRenderingMaker::uninstallShared();
    LogCapture log;
    auto box = rendering(QStringLiteral("lost?"), {40, 20});
    auto image = whiteImage(41, 21);
    box->renderInRectContextRenderOptionsRenderingDelegate({}, image.get(), kScreen, nullptr);
    EXPECT_TRUE(near(surfacePixel(*image, 0, 10), rgbaOf(0, 0, 0), 40));
    EXPECT_EQ(box->logicalLength(), 0u);
    EXPECT_EQ(box->refreshRectForRange({0, 3}), pf::ZeroRect);
    // With no text the answer is false, even though the output point is null here.
    EXPECT_FALSE(box->pointDescentAscentForTextLocation(nullptr, nullptr, nullptr, VXTextLocationMakePlain(0)));
    EXPECT_TRUE(log.lines().join("\n").contains("no text layout is registered")) << log.lines().join("\n").toStdString();

    // An empty text and a missing box draw their frames and nothing else.
    auto empty = rendering(QString(), {40, 20});
    empty->renderInRectContextRenderOptionsRenderingDelegate({}, image.get(), kScreen, nullptr);
    EXPECT_EQ(empty->strike(), nullptr);
    // A null text box still gives a rendering object. It is drawn once into the image and once
    // with no context at all; both calls only have to return.
    auto none = VXTextBoxRendering::initWithTextBox(nullptr);
    none->renderInRectContextRenderOptionsRenderingDelegate({}, image.get(), kScreen, nullptr);
    none->renderInRectContextRenderOptionsRenderingDelegate({}, nullptr, kScreen, nullptr);
}

// Plays both roles, delegate and attachment, and writes their calls into one list, so a comparison
// with that list checks the order between the two as well as which calls came.
class DrawingRecorder : public VXRenderingDelegate, public VXStrikeContainerDrawingAttachment {
public:
    QStringList calls;
    void drawBackgroundForObjectContextRenderOptions(pf::Object* object, pf::GraphicsContext*, uint32_t) override
    {
        calls << QStringLiteral("behind %1").arg(object->className());
    }
    void drawForegroundForObjectContextRenderOptions(pf::Object*, pf::GraphicsContext*, uint32_t) override
    {
        calls << "over";
    }
    void drawStrikeBoxAttachmentRenderOptions(VXStrikeContainer*, uint32_t) override { calls << "attachment"; }
};

TEST_F(TextBoxRendering, TheOwnersDrawingAndAttachmentComeWithTheirOptions)
{
    struct Case {
        uint32_t options;
        QStringList calls;
    };
    // Together the rows tie the delegate's two calls to bit 0x2 and the attachment's to bit 0x4:
    // 0x5 lacks the first, 0x3 the second, and 0x7 has both, with the attachment last.
    const Case cases[] = {
        {0x7, {"behind VXTextBoxRendering", "over", "attachment"}},
        {0x5, {"attachment"}},
        {0x3, {"behind VXTextBoxRendering", "over"}},
    };
    for (const Case& c : cases) {
        auto box = rendering(QStringLiteral("hooks"), {80, 30});
        DrawingRecorder recorder;
        // The box gets a plain pointer. The recorder is declared after the box and so is destroyed
        // first; the box must not call its attachment while it is going away itself.
        box->setDrawingAttchment(&recorder);
        auto image = whiteImage(81, 31);
        box->renderInRectContextRenderOptionsRenderingDelegate({}, image.get(), c.options, &recorder);
        EXPECT_EQ(recorder.calls, c.calls) << c.options;
    }
}

TEST_F(TextBoxRendering, LayoutGetsPlacedTextBoxesThroughTheMaker)
{
    auto text = pf::AttributedString::create(QStringLiteral("inside"), linetest::paragraphAttributes({}));
    auto textBox = VXTextBox::initWithTextFrameSize(text.get(), {50, 20});
    VXWrapRenderingMaker* maker = VXWrapRenderingMaker::registeredMaker();
    ASSERT_TRUE(maker);
    // The size given to the maker wins over the text box's own 50 by 20, which the check on
    // frameSize confirms.
    auto sized = maker->newTextBoxRenderingWithTextBoxFrameSize(textBox.get(), {70, 25});
    auto* rendering = dynamic_cast<VXTextBoxRendering*>(sized.get());
    ASSERT_TRUE(rendering);
    EXPECT_EQ(rendering->frameSize(), (pf::Size{70, 25}));
    EXPECT_EQ(rendering->text()->string(), QStringLiteral("inside"));

    // The placement's frame is the box's 70 by 25 plus one point each way, for the half line width
    // on every side.
    auto wrapped = maker->newWrappableInlineElementRenderingWithGraphicObjectRenderingFrameOffset(
        rendering, {{3, 4}, {71, 26}}, 12);
    auto* placed = dynamic_cast<VXWrappableInlineElementRendering*>(wrapped.get());
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->offset(), 12u);
    // Compared by address: the placement holds this very rendering and no copy of it, and the
    // floating element is then made from the same one.
    EXPECT_EQ(placed->graphicObjectRendering(), rendering);
    auto floating = maker->newFloatingElementRenderingWithGraphicObjectRenderingIdentificationOrigin(
        rendering, QStringLiteral("f"), {9, 9});
    EXPECT_TRUE(dynamic_cast<VXFloatingElementRendering*>(floating.get()));

    // Placed, the text box draws its text at the placement's frame.
    auto image = whiteImage(100, 60);
    placed->renderInRectContextRenderOptionsRenderingDelegate({}, image.get(), kPDF, nullptr);
    // The vertical frame line is one point wide, so ink more than 10 wide must include letters.
    const pf::Rect ink = inkBounds(*image, {{5, 6}, {69, 23}});
    EXPECT_GT(ink.size.width, 10);
    // Its links are set up without harm, in a PDF too.
    placed->setupPDFAnchorsAndLinksWithContextTranslationRenderingDelegate(image.get(), {}, nullptr);

    LogCapture log;
    // Stands for an object of the wrong kind, while the next call passes null. Each must give null
    // and write one log line, hence exactly two.
    pf::Object notARendering;
    EXPECT_EQ(maker->newWrappableInlineElementRenderingWithGraphicObjectRenderingFrameOffset(&notARendering, {}, 0), nullptr);
    EXPECT_EQ(maker->newFloatingElementRenderingWithGraphicObjectRenderingIdentificationOrigin(nullptr, {}, {}), nullptr);
    EXPECT_EQ(log.lines().size(), 2);
}

TEST_F(TextBoxRendering, SpellingMarksOfARightToLeftLineSpanTheirWordsOnScreen)
{
    // The second word of a Hebrew line is misspelt; its start lies right of its end.
    auto box = rendering(QStringLiteral("\x05D0\x05D1\x05D2 \x05D3\x05D4\x05D5\x05D6"), {200, 40});
    // Asking for a line by its index does not set the text, so null is right at first; after
    // strike() the same question finds the line.
    VXLineStrike* line = box->lineStrikeForLineIndex(box->lineIndexForOffset(0));
    ASSERT_FALSE(line);   // not laid out yet
    ASSERT_TRUE(box->strike());
    line = box->lineStrikeForLineIndex(0);
    ASSERT_TRUE(line);
    auto marks = VXSpellingMarkArray::init();
    // Offsets 4 to 8, the end exclusive, cover the four letters after the space. The mark has no x
    // positions of its own until layout() works them out from the line.
    marks->addMarkWithStartOffsetEndOffset(4, 8);
    marks->layout(line);
    const VXSpellingMark mark = marks->markAtIndex(0);
    EXPECT_LT(mark.leftX, mark.rightX);
    const double startX = line->getCharacterEdgePosition(VXCharacterEdgeMake(line->logicalOffset() + 4, true)).x;
    const double endX = line->getCharacterEdgePosition(VXCharacterEdgeMake(line->logicalOffset() + 8, false)).x;
    EXPECT_GT(startX, endX);   // right to left
    // In a right-to-left line the word's start has the larger x, so it becomes rightX and the end
    // becomes leftX. The line's origin is subtracted because marks are kept relative to the line.
    EXPECT_NEAR(mark.rightX, startX - line->origin().x, 1e-9);
    EXPECT_NEAR(mark.leftX, endX - line->origin().x, 1e-9);

    // Drawn by hand: a red wave along the origin's height, nothing above
    // it where a tint once stood, nothing beside the word.
    auto image = whiteImage(220, 40);
    // The marks are drawn from (10, 5), so the wave is looked for in rows 2 to 8, three either
    // side of 5, and 10 is added to its x positions.
    marks->drawMarksInContext(image.get(), {10, 5}, 12);
    auto redInColumn = [&image](int x, int from, int to) {
        for (int y = from; y <= to; ++y) {
            const RGBA pixel = surfacePixel(*image, x, y);
            if (pixel[0] > pixel[1] + 40 && pixel[0] > pixel[2] + 40)
                return true;
        }
        return false;
    };
    // Leaves out the end columns, which the wave may cover only in part: from 30.4 to 60.7 the
    // loop checks columns 31 to 59.
    for (int x = int(10 + mark.leftX) + 1; x < int(10 + mark.rightX); ++x)
        EXPECT_TRUE(redInColumn(x, 2, 8)) << x;
    const int middle = int(10 + (mark.leftX + mark.rightX) / 2);
    EXPECT_FALSE(redInColumn(middle, 9, 18));
    EXPECT_FALSE(redInColumn(int(10 + mark.leftX) - 2, 0, 20));
}


TEST_F(TextBoxRendering, FramesOfNoSizeOrNoNumberDrawNothingWrongAndSayWhy)
{
    const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
    const pf::Size frames[] = {{0, 0}, {-20, 10}, {nan, 10}, {inf, 10}, {40, nan}};
    for (pf::Size frame : frames) {
        // A new capture for each frame, so a message about one size cannot pass for a message
        // about the next.
        LogCapture log;
        auto box = rendering(QStringLiteral("some text"), frame);
        auto image = whiteImage(50, 20);
        box->renderInRectContextRenderOptionsRenderingDelegate({}, image.get(), kScreen, nullptr);
        // The results of these two calls are ignored: for sizes like these they only have to
        // return.
        box->hitTestContainerPoint({1, 1});
        box->getSelectionRectsForRangeLeadingEdgeUnifyHeight({0, 4}, true, true);
        // An empty frame of 0 by 0 is finite and not negative, so no message is required for it;
        // the other four sizes must each leave at least one.
        const bool nonsense = !std::isfinite(frame.width) || !std::isfinite(frame.height) || frame.width < 0;
        if (nonsense) {
            EXPECT_FALSE(log.lines().isEmpty()) << frame.width << " x " << frame.height;
        }
        // The text is still there to edit.
        EXPECT_EQ(box->logicalLength(), 9u) << frame.width << " x " << frame.height;
    }
}


// Layout's planned objects, through the registered maker, become placed
// text boxes that draw their text inside the frame layout gave them.
TEST_F(TextBoxRendering, PlannedTextBoxesOfLayoutBecomeDrawnPlacedTextBoxes)
{
    auto text = pf::AttributedString::create(QStringLiteral("boxed"), linetest::paragraphAttributes({}));
    auto textBox = VXTextBox::initWithTextFrameSize(text.get(), {99, 49});
    textBox->setWrapAroundType(VXWrapAroundType::wrapAroundTypeWithValue(VXWrapTypeLeftAndRight));
    // The 4 is the offset within the line. The line itself starts at 120, so the finished
    // rendering must report 124.
    auto planned = VXPlannedWrappableInlineTextBox::initWithGraphicObjectOffsetInLine(textBox, 4);
    planned->setLineOffset(120);
    // Works out the size that the frame below reports: 99 by 49 plus the outline's one point gives
    // 100 by 50. It has to run before the rendering is made.
    planned->calculateAndSetEffectiveSizeWithColumnWidth(300);
    planned->setFlippedOrigin({10, 20});
    const pf::Ref<pf::Object> made = planned->newRenderingWithContainerHeight(100);
    // This is a plain pointer into the object that made holds, so made must live as long as placed
    // is used; copied and floated below are bound in the same way.
    auto* placed = dynamic_cast<VXWrappableInlineElementRendering*>(made.get());
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->offset(), 124u);
    // Top-down (10, 20) with 50 points of height is bottom-up 100 − 70.
    EXPECT_EQ(placed->frame(), (pf::Rect{{10, 30}, {100, 50}}));
    auto* rendering = dynamic_cast<VXTextBoxRendering*>(placed->graphicObjectRendering());
    ASSERT_TRUE(rendering);

    auto image = whiteImage(120, 100);
    placed->renderInRectContextRenderOptionsRenderingDelegate({}, image.get(), kPDF, nullptr);
    EXPECT_TRUE(near(surfacePixel(*image, 10, 55), rgbaOf(0, 0, 0), 40));   // the frame's left line
    const pf::Rect ink = inkBounds(*image, {{12, 32}, {96, 46}});
    EXPECT_GT(ink.size.width, 10);
    // The frame runs from y 30 to 80 with its middle at 55, so even the lowest ink has to lie in
    // the upper half, as a single line set at the top does.
    EXPECT_GT(ink.origin.y, 55);   // in the top half of the box

    auto element = VXFloatingElement::initWithGraphicObjectIdentificationIndexInPageRangeOrigin(
        textBox, QStringLiteral("FE-1"), 0, {100, 200});
    auto floating = VXPlannedFloatingElement::initWithFloatingElementKimboaInfo(element, nullptr);
    const pf::Ref<pf::Object> copied = floating->copyRendering();
    auto* floated = dynamic_cast<VXFloatingElementRendering*>(copied.get());
    ASSERT_TRUE(floated);
    EXPECT_EQ(floated->identification(), QStringLiteral("FE-1"));
    // Unlike the inline box's origin, the floating element's comes through unchanged, with no
    // turning over of y.
    EXPECT_EQ(floated->origin(), (pf::Point{100, 200}));
    EXPECT_TRUE(dynamic_cast<VXTextBoxRendering*>(floated->graphicObjectRendering()));
}

} // namespace
