/*
 * Checks the containers that stand in a line as a single glyph, links, references, titles and
 * story points, and the PDF links and destinations that they and whole lines write. textGlyphs
 * fills a glyph generator, a container is built from it and lays the glyphs out in an inner line,
 * and the tests compare answers with that line's measures. The point a container is given lies on
 * the baseline, so rectangles start one baseline lower. Screen results are read back as pixels.
 * PDF results are written to a temporary file, which has to be finished before qpdf and pdfinfo
 * read it.
 */
#include "strikes/makers/GG_BuildInlineContainers.h"
#include "strikes/lines/VXAutotitleStrikeContainer.h"
#include "document/maps/VXAutotitleRenderingInfo.h"
#include "strikes/lines/VXReferenceStrikeContainer.h"
#include "strikes/links/VXHyperlinkStrikeContainer.h"
#include "strikes/lines/VXStoryPointStrikeContainer.h"
#include "strikes/tests/StrikeTestSupport.h"
#include "strikes/tests/SurfacePixels.h"

#include "foundation/testing/LogCapture.h"
#include "attributes/colors/VXFColorGraphics.h"
#include "paragraph/drawing/VXRenderingColors.h"
#include "strikes/features/VXViewFeatureZone.h"
#include "typesetting/glyphs/VXGlyphRunAttributes.h"
#include "typesetting/glyphs/VXRenderingDelegate.h"

#include "pf/AttributedString.h"
#include "pf/Dictionary.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace link_container_tests {

using namespace surface_pixels;

// Glyphs 10 wide, one character each.
VXGlyphGenerator* textGlyphs(VXGlypher* glypher, int count)
{
    // The generator is handed on to a container's initWithGlyphArrayNoCopy and not disposed of by
    // the tests that do so. The test that keeps its own generator calls GG_Dispose itself.
    VXGlyphGenerator* gg = GG_Alloc();
    VXGlyphRunAttributes run{};
    GRA_FillDefaultAttributes(&run, VXFontMetrics{10, 3, 0, 2, 1, 5});
    run.fillType = 1;
    run.fillColor = VXFColorBlack();
    // The run has to be started before glyphs are appended, since they take their colour and
    // metrics from it.
    GG_StartNewRun(gg, run);
    for (int i = 0; i < count; ++i) {
        VXGGGlyph g{};
        g.fGlyphGID = 5;
        g.fGlyphGlypher = glypher;
        g.fGlyphScale = 12;
        g.fGlyphX.fFloat = 10;
        g.fGlyphCharacterCount = 1;
        // Offsets count from 0 within the segment. Where the segment lies in a longer text is set
        // on the container, not here.
        g.fGlyphOffset = uint64_t(i);
        GG_AppendGlyph(gg, g);
    }
    return gg;
}

// The default display text has 7 characters and is what the log of a refused address is searched
// for.
pf::Ref<VXHyperlink> linkTo(const QString& url, const QString& shown = "example")
{
    return VXHyperlink::initWithDisplayTextUrlStringDisplayAsLinkIdentification(pf::AttributedString::create(shown).get(),
                                                                                url, true, 0);
}

pf::Ref<VXHyperlinkStrikeContainer> linkSegment(VXGlypher* glypher, int glyphs, const QString& url,
                                                uint64_t lineStart = 0)
{
    auto segment = VXHyperlinkStrikeContainer::initWithGlyphArrayNoCopy(textGlyphs(glypher, glyphs), 0, 0, linkTo(url));
    // Tells the segment how many characters of the display text stand on earlier lines; its
    // answers are shifted by that number.
    segment->setLineStartOffset(lineStart);
    return segment;
}

// Plays the document's owner: it supplies the view options and counts the calls made to it, so a
// test can see what a container asked for.
class LinkDelegate : public VXRenderingDelegate {
public:
    uint32_t view = 0;
    int backgrounds = 0, foregrounds = 0;
    // No test passes this point in, so it shows whether the owner was asked for zones at all.
    pf::Point zoneTranslation{-1, -1};
    uint32_t documentViewOptions() override { return view; }
    void drawBackgroundForObjectContextRenderOptions(pf::Object*, pf::GraphicsContext*, uint32_t) override
    {
        ++backgrounds;
    }
    void drawForegroundForObjectContextRenderOptions(pf::Object*, pf::GraphicsContext*, uint32_t) override
    {
        ++foregrounds;
    }
    void addViewFeatureZonesForObjectViewTranslation(pf::MutableArray* zones, pf::Object* object,
                                                     pf::Point translation) override
    {
        zoneTranslation = translation;
        // One extra zone makes the owner's place in the list visible between the container's own.
        zones->addObject(VXViewFeatureZone::initWithTypeRect(VXViewFeatureCursor, {{0, 0}, {1, 1}}));
        (void)object;
    }
};

// Paints the colour into one pixel by the same drawing path as the container, so both sides of a
// comparison have gone through the same conversion.
RGBA swatchOf(VXFColor color)
{
    auto swatch = pf::GraphicsContext::createImage(1, 1);
    VXFColorSetFillIn(swatch.get(), color);
    swatch->fillRect({{0, 0}, {1, 1}});
    return surfacePixel(*swatch, 0, 0);
}

TEST(HyperlinkStrikeContainer, PaleBackgroundOnlyOnScreenWithLinkFramesShown)
{
    // One recorder serves all rows, which is why draw calls are compared with the count taken just
    // before drawing.
    auto glypher = pf::make<RecordingGlypher>();
    LinkDelegate frames;
    frames.view = VXShowHyperlinkFrames;
    LinkDelegate plain;
    struct Case {
        uint32_t options;
        LinkDelegate* delegate;
        bool background;
        int ownerCalls;
    };
    // The background needs 0x40 and 0x04 together and a delegate whose view options show link
    // frames; taking away one of these removes it. 0x400 picks the dark shade, and 0x02 adds one
    // owner call behind the text and one over it.
    const Case cases[] = {
        {0x44, &frames, true, 0},
        {0x444, &frames, true, 0},   // dark: its own shade
        {0x46, &frames, true, 1},    // the owner draws behind and over the text
        {0x04, &frames, false, 0},   // a PDF export never shows link frames
        {0x40, &frames, false, 0},   // no markup
        {0x44, &plain, false, 0},
        {0x44, nullptr, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "options " << c.options << " delegate " << (c.delegate != nullptr));
        // Rows share their delegates, so the counters start again from zero for each row.
        if (c.delegate)
            c.delegate->backgrounds = c.delegate->foregrounds = 0;
        auto segment = linkSegment(glypher.get(), 3, "https://example.org/");
        auto image = pf::GraphicsContext::createImage(100, 50);
        const int drawsBefore = glypher->drawCalls;
        segment->drawGlyphs(
            VXGlyphDrawing{.count = 1,
                           .atPoint = {20, 20},
                           .context = image.get(),
                           .renderOptions = int32_t(c.options),
                           .delegate = c.delegate});
        EXPECT_GT(glypher->drawCalls, drawsBefore) << "the link's text is drawn whatever the options";
        VXLineStrike* line = segment->strike();
        // The columns below rely on this width: the text covers x 20 to 50, so 21 lies inside it
        // and 51 just outside.
        ASSERT_EQ(line->advance().width, 30);
        // Rows of the y-up space: just above the line's bottom, and just below it.
        const double bottom = 20 - line->baseline();
        // Rounding away from the edge avoids a row that is partly covered. With a baseline of 3.4
        // the bottom is 16.6: row 17 is fully inside, row 16 is mixed, and row 15 is fully
        // outside. With a baseline of 3 the rows are 17 and 16.
        const int bottomRow = int(std::ceil(bottom));
        const int belowRow = int(std::floor(bottom)) - 1;
        if (c.background)
            EXPECT_TRUE(near(surfacePixel(*image, 21, bottomRow), swatchOf(VXFColor_HyperlinkBackgroundColor(c.options))));
        else
            EXPECT_EQ(surfaceAlpha(*image, 21, bottomRow), 0);
        // Nothing beyond the line's right or bottom edge.
        EXPECT_EQ(surfaceAlpha(*image, 21 + 30, bottomRow), 0);
        EXPECT_EQ(surfaceAlpha(*image, 21, belowRow), 0);
        if (c.delegate) {
            EXPECT_EQ(c.delegate->backgrounds, c.ownerCalls);
            EXPECT_EQ(c.delegate->foregrounds, c.ownerCalls);
        }
    }
}

TEST(HyperlinkStrikeContainer, SegmentOfALinkBrokenOverTwoLinesAnswersForItsOwnPart)
{
    auto glypher = pf::make<RecordingGlypher>();
    // The display text has 7 characters; this segment holds the last 4.
    auto second = linkSegment(glypher.get(), 4, "https://example.org/", 3);
    EXPECT_EQ(second->containerLogicalRange(), pf::makeRange(3, 4));

    struct Case {
        pf::Range range;
        std::vector<double> lefts;   // the rectangles' x; none: no answer
        std::vector<double> widths;
    };
    // Ranges are given in the whole text, rectangles in the segment. Character 5 is the segment's
    // third, so its left edge is (5 - 3) * 10 = 20. The range 0 to 4 shares just character 3 with
    // the segment and gives 10.
    const Case cases[] = {
        {{0, 7}, {0}, {40}},    // the whole text: only this segment's part
        {{0, 4}, {0}, {10}},
        {{0, 3}, {}, {}},       // wholly in the first segment
        {{5, 1}, {20}, {10}},
        {{3, 0}, {0}, {0}},     // a caret at the segment's first character
        {{7, 0}, {}, {}},       // a caret at its logical end belongs to the next
        {{2, 0}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "range " << c.range.location << "+" << c.range.length);
        const auto rects = second->getSelectionRectsForRange(c.range, true, false);
        if (c.lefts.empty()) {
            // Both no answer and an empty list count as nothing selected.
            EXPECT_FALSE(rects && !rects->empty());
            continue;
        }
        ASSERT_TRUE(rects);
        ASSERT_EQ(rects->size(), c.lefts.size());
        for (size_t i = 0; i < c.lefts.size(); ++i) {
            EXPECT_DOUBLE_EQ((*rects)[i].origin.x, c.lefts[i]);
            EXPECT_DOUBLE_EQ((*rects)[i].size.width, c.widths[i]);
        }
    }

    // Hit tests answer offsets in the whole display text.
    const double b = second->strike()->baseline();
    EXPECT_EQ(second->hitTestContainerPoint({2, 1}).offset, 3u);
    // x 22 lies in the first half of the segment's third character, so the answer is 3 + 2 = 5.
    EXPECT_EQ(second->hitTestContainerPoint({22, 1}).offset, 5u);
    // The container point counts y from the line's bottom and this call from the baseline, so the
    // same spot is 1 there and 1 - b here.
    EXPECT_EQ(second->hitTestContainer({22, 1 - b}, true).offset, 5u) << "a point measured from the baseline";
    EXPECT_EQ(second->strikeAtOffset(2), nullptr);
    EXPECT_NE(second->strikeAtOffset(4), nullptr);
    // Starting from -1 shows that both corrections are written. Null may be passed for them as
    // well, as the call for offset 7 does.
    int64_t offsetCorrection = -1, lengthCorrection = -1;
    EXPECT_EQ(second->lineStrikeAtOffset(6, &offsetCorrection, &lengthCorrection), second->strike());
    EXPECT_EQ(offsetCorrection, 0);
    EXPECT_EQ(lengthCorrection, 0);
    EXPECT_EQ(second->lineStrikeAtOffset(7, nullptr, nullptr), nullptr);
    // The fourth glyph of the segment, (6 - 3) * 10.
    EXPECT_DOUBLE_EQ(second->getGlyphOriginAtOffset(6).x, 30);
}

TEST(HyperlinkStrikeContainer, PointingHandAndTooltipOverTheLine)
{
    auto glypher = pf::make<RecordingGlypher>();
    auto segment = linkSegment(glypher.get(), 3, "https://example.org/a");
    LinkDelegate delegate;
    auto zones = pf::MutableArray::create();
    // The scale of 2 passed here doesn't enter the expected rectangles.
    segment->addViewFeatureZones(zones.get(), {100, 50}, 2, &delegate);
    VXLineStrike* line = segment->strike();
    // The point given is on the baseline, so the line's rectangle begins one baseline below it.
    const pf::Rect expected{{100, 50 - line->baseline()}, line->advance()};
    // The container's cursor comes first, the zone added by the owner second and the tooltip last;
    // the indexes below depend on that order.
    ASSERT_EQ(zones->count(), 3u);
    auto* cursor = dynamic_cast<VXCursorRect*>(zones->objectAtIndex(0));
    ASSERT_TRUE(cursor);
    EXPECT_EQ(cursor->cursorType(), VXCursorPointingHand);
    EXPECT_EQ(cursor->rect(), expected);
    EXPECT_EQ(delegate.zoneTranslation, expected.origin) << "the owner's zones sit at the line's bottom-left";
    auto* tooltip = dynamic_cast<VXTooltipRect*>(zones->objectAtIndex(2));
    ASSERT_TRUE(tooltip);
    EXPECT_EQ(tooltip->rect(), expected);
    EXPECT_EQ(tooltip->tooltipOwner(), segment.get());
    // The tooltip zone names the segment as its owner, and the segment supplies the text, which is
    // the address and not the display text.
    EXPECT_EQ(segment->toolTipText(), "https://example.org/a");
}

// The web links of a PDF, as "uri x1 y1 x2 y2".
QStringList uriLinksOf(const QString& path)
{
    // Needs qpdf on the search path and waits up to 30 seconds for it. Without output there is
    // nothing to match, and the list is empty.
    QProcess qpdf;
    qpdf.start("qpdf", {"--json", path});
    qpdf.waitForFinished(30000);
    const QString json = QString::fromUtf8(qpdf.readAllStandardOutput());
    QStringList found;
    // An annotation object's keys come sorted: /A (with /URI) before /Rect.
    static const QRegularExpression link(
        "\"/URI\":\\s*\"u:([^\"]+)\"(?:(?!\"/URI\")[\\s\\S])*?\"/Rect\":\\s*\\[\\s*([-\\d.]+),\\s*([-\\d.]+),\\s*([-\\d.]+),\\s*([-\\d.]+)");
    for (auto it = link.globalMatch(json); it.hasNext();) {
        const auto m = it.next();
        // The parts are joined by spaces and split again by the tests, so an address expected in
        // the result can't contain one.
        found << QStringList{m.captured(1), m.captured(2), m.captured(3), m.captured(4), m.captured(5)}.join(' ');
    }
    return found;
}

bool qpdfChecks(const QString& path)
{
    QProcess qpdf;
    qpdf.start("qpdf", {"--check", path});
    qpdf.waitForFinished(30000);
    // Warnings count as failure as well, so a file that qpdf can merely repair doesn't pass.
    return qpdf.exitCode() == 0 && !qpdf.readAllStandardError().contains("WARNING");
}

TEST(HyperlinkStrikeContainer, PDFLinkOverTheLineOrALoggedRefusal)
{
    auto glypher = pf::make<RecordingGlypher>();
    struct Case {
        const char* url;
        bool linked;
    };
    // A web address needs a host, which the last row lacks, while mailto is accepted without one.
    // An address that can't be used leaves no link and exactly one error line.
    const Case cases[] = {
        {"https://example.org/path?q=1", true},
        {"mailto:someone@example.org", true},
        {"not a url", false},
        {"", false},
        // Addresses a click must never open, however valid: scripts, local
        // files, inline data, schemes other programs registered.
        {"javascript:alert('example')", false},
        {"file:///etc/passwd#example", false},
        {"data:text/html,<b>example</b>", false},
        {"x-example-app://open?all", false},
        {"https:///example-no-host", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // Made anew for each row, so the counts below cover this row's messages alone.
        LogCapture log;
        auto segment = linkSegment(glypher.get(), 3, c.url);
        QTemporaryDir dir;
        const QString path = dir.filePath("link.pdf");
        auto pdf = pf::GraphicsContext::createPDF(path, 200, 100);
        segment->setupPDFAnchorsAndLinks(pdf.get(), 3, {50, 40}, nullptr);
        // Some drawing gives the page content besides the link.
        pdf->fillRect({{0, 0}, {1, 1}});
        // The file is complete only after this, and the tools below read it from disk.
        ASSERT_TRUE(pdf->finish());
        const QStringList links = uriLinksOf(path);
        EXPECT_TRUE(qpdfChecks(path));
        if (!c.linked) {
            EXPECT_TRUE(links.isEmpty()) << links.join(", ").toStdString();
            ASSERT_EQ(log.lines().size(), 1);
            EXPECT_TRUE(log.lines().front().startsWith("(E)"));
            // Two of the refused rows, the plain text and the empty address, have no "example" of
            // their own, so there it has to come from the display text.
            EXPECT_TRUE(log.lines().front().contains("example")) << "names the display text";
            continue;
        }
        EXPECT_TRUE(log.lines().isEmpty());
        // PDF space has its origin at the bottom-left, as ours; the scale is not applied.
        VXLineStrike* line = segment->strike();
        const double bottom = 40 - line->baseline();
        ASSERT_EQ(links.size(), 1);
        const QStringList parts = links.front().split(' ');
        EXPECT_EQ(parts[0], c.url);
        EXPECT_NEAR(parts[1].toDouble(), 50, 0.01);
        EXPECT_NEAR(parts[2].toDouble(), bottom, 0.01);
        // 50 plus three glyphs of 10. The numbers are read back as decimal text, hence the
        // tolerance.
        EXPECT_NEAR(parts[3].toDouble(), 80, 0.01);
        EXPECT_NEAR(parts[4].toDouble(), bottom + line->advance().height, 0.01);
    }
}

// Answers with fixed print options, so a test can turn links for whole lines on with 0x2 or off
// with 0.
class OptionsOfPrint : public VXRenderingDelegate {
public:
    explicit OptionsOfPrint(uint32_t print) : print_(print) {}
    uint32_t documentPrintOptions() override { return print_; }

private:
    uint32_t print_;
};

// The named destinations pdfinfo reads from a PDF, as "name page x y".
QStringList destinationsOf(const QString& path)
{
    QProcess pdfinfo;
    pdfinfo.start("pdfinfo", {"-dests", path});
    pdfinfo.waitForFinished(30000);
    QStringList found;
    // Reads rows of the form page, [ XYZ left top zoom ], "name". The multiline option lets ^
    // match at every row, so the heading is passed over.
    static const QRegularExpression dest("^\\s*(\\d+)\\s+\\[\\s*XYZ\\s+([-\\d.]+)\\s+([-\\d.]+)[^\\]]*\\]\\s+\"([^\"]*)\"",
                                         QRegularExpression::MultilineOption);
    const QString listing = QString::fromUtf8(pdfinfo.readAllStandardOutput());
    for (auto it = dest.globalMatch(listing); it.hasNext();) {
        const auto m = it.next();
        // The name is moved to the front, ahead of page, x and y, which is the order the tests
        // index by.
        found << QStringList{m.captured(4), m.captured(1), m.captured(2), m.captured(3)}.join(' ');
    }
    return found;
}

// The internal links of a PDF, as "destination x1 y1 x2 y2".
QStringList destinationLinksOf(const QString& path)
{
    QProcess qpdf;
    qpdf.start("qpdf", {"--json", path});
    qpdf.waitForFinished(30000);
    const QString json = QString::fromUtf8(qpdf.readAllStandardOutput());
    QStringList found;
    // An annotation object's keys come sorted: /Dest before /Rect.
    static const QRegularExpression link(
        "\"/Dest\":\\s*\"u:([^\"]+)\"(?:(?!\"/Dest\")[\\s\\S])*?\"/Rect\":\\s*\\[\\s*([-\\d.]+),\\s*([-\\d.]+),\\s*([-\\d.]+),\\s*([-\\d.]+)");
    for (auto it = link.globalMatch(json); it.hasNext();) {
        const auto m = it.next();
        found << QStringList{m.captured(1), m.captured(2), m.captured(3), m.captured(4), m.captured(5)}.join(' ');
    }
    return found;
}

TEST(ReferenceStrikeContainer, PDFLinkOpensItsTargetsDestinationOnAnotherPage)
{
    auto glypher = pf::make<RecordingGlypher>();
    auto shown = VXReference::initWithTargetIDFormatUniqueIDModelStringLength(
        "fig-1", VXReferenceFormat::initWithFormatElementsFormatName({}, QString()), "xr-1", 3);
    auto reference = VXReferenceStrikeContainer::initWithGlyphArrayNoCopy(textGlyphs(glypher.get(), 3), 0, 0, true,
                                                                          shown);
    // The title carries the same "fig-1" that the reference aims at; this shared name is all that
    // ties the two together.
    auto title = VXAutotitleStrikeContainer::initWithGlyphArrayNoCopy(textGlyphs(glypher.get(), 4), 0, 0,
                                                                     pf::makeRange(0, 4), "fig-1", nullptr, 5,
                                                                     nullptr, 0);
    QTemporaryDir dir;
    const QString path = dir.filePath("xref.pdf");
    auto pdf = pf::GraphicsContext::createPDF(path, 200, 100);
    // The reference is drawn before its target, on the page before.
    reference->setupPDFAnchorsAndLinks(pdf.get(), 3, {50, 40}, nullptr);
    pdf->fillRect({{0, 0}, {1, 1}});
    // Ends page one, so the title below lands on page two. The link is written before its
    // destination exists, so it can't depend on knowing the target's page.
    pdf->endPage();
    title->setupPDFAnchorsAndLinks(pdf.get(), 3, {20, 60}, nullptr);
    pdf->fillRect({{0, 0}, {1, 1}});
    ASSERT_TRUE(pdf->finish());
    EXPECT_TRUE(qpdfChecks(path));

    const QStringList links = destinationLinksOf(path);
    // One link and one destination in the whole file: the title adds no link, and the reference
    // adds no destination.
    ASSERT_EQ(links.size(), 1) << links.join(", ").toStdString();
    VXLineStrike* line = reference->strike();
    const double bottom = 40 - line->baseline();
    const QStringList parts = links.front().split(' ');
    EXPECT_EQ(parts[0], "fig-1");
    EXPECT_NEAR(parts[1].toDouble(), 50, 0.01);
    EXPECT_NEAR(parts[2].toDouble(), bottom, 0.01);
    EXPECT_NEAR(parts[3].toDouble(), 80, 0.01);
    EXPECT_NEAR(parts[4].toDouble(), bottom + line->advance().height, 0.01);
    EXPECT_TRUE(uriLinksOf(path).isEmpty()) << "a reference is no web link";

    const QStringList destinations = destinationsOf(path);
    ASSERT_EQ(destinations.size(), 1) << destinations.join(", ").toStdString();
    const QStringList dest = destinations.front().split(' ');
    EXPECT_EQ(dest[0], "fig-1");
    EXPECT_EQ(dest[1], "2") << "the title's page";
    EXPECT_NEAR(dest[2].toDouble(), 20, 0.01);
    // The destination's y is the given baseline point plus the full line height. Unlike the link's
    // rectangle, it takes off no baseline.
    EXPECT_NEAR(dest[3].toDouble(), 60 + title->strike()->advance().height, 0.01);
}

// A title is a destination under its cross-reference target's name and
// under its own identity, each only when it has one, both at one point.
TEST(AutotitleStrikeContainer, TitleIsADestinationUnderEachNameItHas)
{
    auto glypher = pf::make<RecordingGlypher>();
    struct Case {
        const char* name;
        QString targetID;
        QString identity;
        QStringList named;
    };
    const Case cases[] = {
        {"both", "fig-2", "title-9", {"fig-2", "title-9"}},
        {"identity only", "", "title-9", {"title-9"}},
        {"target only, no rendering information", "fig-2", "", {"fig-2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A title's own identity reaches the container through this object. It stays null when the
        // row has none, which also covers a title without rendering information.
        pf::Ref<pf::Object> info;
        if (!c.identity.isEmpty())
            info = VXAutotitleRenderingInfo::renderingInfoWithStreamIdentificationTitleUniqueIdentificationStatesPath(
                "figures", nullptr, c.identity, nullptr);
        auto title = VXAutotitleStrikeContainer::initWithGlyphArrayNoCopy(
            textGlyphs(glypher.get(), 4), 0, 0, pf::makeRange(0, 4), c.targetID, nullptr, 5, info, 0);
        QTemporaryDir dir;
        const QString path = dir.filePath("title.pdf");
        auto pdf = pf::GraphicsContext::createPDF(path, 200, 100);
        title->setupPDFAnchorsAndLinks(pdf.get(), 3, {20, 60}, nullptr);
        pdf->fillRect({{0, 0}, {1, 1}});
        ASSERT_TRUE(pdf->finish());
        EXPECT_TRUE(qpdfChecks(path));
        QStringList destinations = destinationsOf(path);
        // The listing's order isn't what is tested, so it is sorted; the names in the rows have to
        // be in sorted order too.
        destinations.sort();
        const QString top = QString::number(60 + title->strike()->advance().height);
        QStringList expected;
        for (const QString& name : c.named)
            expected << QStringList{name, "1", "20", top}.join(' ');
        EXPECT_EQ(destinations, expected);
    }
}

// Glyphs that stand for a place elsewhere, as a contents entry's locator does.
class LocatingGlypher : public RecordingGlypher {
public:
    QString firstPDFDestination() override { return "sec-2"; }
};

TEST(LineStrike, ALineThatStandsForAPlaceLinksThereAsAWholeWhenAsked)
{
    OptionsOfPrint printLinks(0x2), printPlain(0);
    struct Case {
        const char* name;
        uint32_t lineFlags;
        VXRenderingDelegate* delegate;
        bool linked;
    };
    // Two conditions have to meet: 0x800 among the line's flags and 0x2 among the delegate's print
    // options. Without a delegate there is nobody to ask, and no link is written.
    const Case cases[] = {
        {"asked", 0x800, &printLinks, true},
        {"not asked", 0x800, &printPlain, false},
        {"no delegate", 0x800, nullptr, false},
        {"line without anchors", 0, &printLinks, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<VXStrikeGlyph> glyphs(3, baseGlyph(10));
        std::vector<pf::Ref<VXStrike>> words{makeStrike(std::move(glyphs), pf::make<LocatingGlypher>(),
                                                        pf::makeRange(0, 3), 0, nullptr, VXFontMetrics{10, 3, 0, 2, 1, 5})};
        VXLineStrikeSetup setup;
        setup.logicalRange = pf::makeRange(0, 3);
        setup.lineFlags = c.lineFlags;
        auto line = VXLineStrike::initWithWordsNoCopy(std::move(words), setup);
        // The link's rectangle comes from the line's bounds, so the line is laid out before links
        // are written.
        line->layout();
        QTemporaryDir dir;
        const QString path = dir.filePath("line.pdf");
        auto pdf = pf::GraphicsContext::createPDF(path, 200, 100);
        line->setupPDFAnchorsAndLinks(pdf.get(), {20, 30}, c.delegate);
        pdf->fillRect({{0, 0}, {1, 1}});
        ASSERT_TRUE(pdf->finish());
        const QStringList links = destinationLinksOf(path);
        if (!c.linked) {
            EXPECT_TRUE(links.isEmpty()) << links.join(", ").toStdString();
            continue;
        }
        // The expected rectangle is the line's bounds moved by the given point, with no baseline
        // taken off as the containers do.
        const pf::Rect b = line->bounds();
        ASSERT_EQ(links.size(), 1);
        const QStringList parts = links.front().split(' ');
        EXPECT_EQ(parts[0], "sec-2");
        EXPECT_NEAR(parts[1].toDouble(), 20 + b.origin.x, 0.01);
        EXPECT_NEAR(parts[2].toDouble(), 30 + b.origin.y, 0.01);
        EXPECT_NEAR(parts[3].toDouble(), 20 + b.origin.x + b.size.width, 0.01);
        EXPECT_NEAR(parts[4].toDouble(), 30 + b.origin.y + b.size.height, 0.01);
    }
}

TEST(HyperlinkStrikeContainer, LinkTextInAParagraphBecomesOneContainer)
{
    auto glypher = pf::make<RecordingGlypher>();
    auto link = linkTo("https://example.org/");
    // The "hyperlink" key in a run's dictionary is what marks its glyphs as link text.
    auto dict = pf::Dictionary::withStringKeys({{"hyperlink", link}});
    // "a", then the link's four characters (offsets 1 to 4), then "b".
    VXGlyphGenerator* gg = GG_Alloc();
    auto appendRun = [&](pf::Dictionary* objectDict, uint64_t first, int count) {
        VXGlyphRunAttributes run{};
        GRA_FillDefaultAttributes(&run, VXFontMetrics{10, 3, 0, 2, 1, 5});
        run.objectDict = objectDict;
        // Tells where the object's text begins in the paragraph, so the container can count from
        // its own start: 1 - 1 gives 0 for the first link character.
        run.inlineStartOffset = objectDict ? first : 0;
        const uint64_t runIndex = GG_StartNewRun(gg, run);
        for (int i = 0; i < count; ++i) {
            VXGGGlyph g{};
            g.fGlyphGID = 5;
            g.fGlyphGlypher = glypher.get();
            g.fGlyphScale = 12;
            g.fGlyphX.fFloat = 10;
            g.fGlyphCharacterCount = 1;
            // Ties the glyph to the run just started; glyphs of three runs share one generator
            // here.
            g.fGlyphRunIndex = runIndex;
            g.fGlyphOffset = first + uint64_t(i);
            GG_AppendGlyph(gg, g);
        }
    };
    appendRun(nullptr, 0, 1);
    appendRun(dict.get(), 1, 4);
    appendRun(nullptr, 5, 1);
    GG_BuildInlineContainers(gg, 0);
    // Six glyphs went in. The four of the link became one, between "a" and "b", so the container
    // is at index 1.
    ASSERT_EQ(gg->count, 3u);
    auto* container = dynamic_cast<VXHyperlinkStrikeContainer*>(gg->glyphs[1].fGlyphGlypher);
    ASSERT_TRUE(container);
    EXPECT_EQ(container->hyperlink(), link.get());
    // The range counts within the link's text, not in the paragraph, where the same characters are
    // 1 to 4.
    EXPECT_EQ(container->containerLogicalRange(), pf::makeRange(0, 4));
    EXPECT_DOUBLE_EQ(gg->glyphs[1].fGlyphX.fFloat, 40) << "the link stands in the line as one glyph as wide as its text";
    // Comes last, because the container and the glyph's width are read out of the generator above.
    GG_Dispose(gg);
}

TEST(StoryPointStrikeContainer, CollapsedKeepsItsPlaceButDrawsNothing)
{
    auto glypher = pf::make<RecordingGlypher>();
    auto point = VXStoryPoint::initWithValuesRuntimeIdentification({}, 0);
    for (bool expanded : {false, true}) {
        SCOPED_TRACE(expanded);
        auto segment = VXStoryPointStrikeContainer::initWithGlyphArrayNoCopy(textGlyphs(glypher.get(), 3), 4, 0,
                                                                             point, 2, expanded);
        EXPECT_EQ(segment->storyPoint(), point.get());
        EXPECT_EQ(segment->marker(), 2);
        // The segment stands in the line as a single glyph, index 0, as wide as its three
        // characters. The width is the same collapsed or expanded, so opening a story point
        // doesn't move the text around it.
        EXPECT_DOUBLE_EQ(segment->getGlyphWidth(0), 30) << "its place in the line";
        auto image = pf::GraphicsContext::createImage(100, 50);
        const int before = glypher->drawCalls;
        segment->drawGlyphs(
            VXGlyphDrawing{.count = 1,
                           .atPoint = {20, 20},
                           .context = image.get(),
                           .renderOptions = 0x44});
        // The recorder is shared by both passes, so a growing count is what shows drawing: it has
        // to grow when expanded and stay the same when collapsed.
        EXPECT_EQ(glypher->drawCalls > before, expanded);
    }
}

} // namespace link_container_tests
