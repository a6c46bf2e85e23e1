// The lines a glyph run draws beside its decoration lines: the underline of
// a hyperlink in the link colour (in place of the run's own lines), the line
// through a tracked deletion in its author's colour, and the run's marker or
// background behind it. Checked by the pixels they leave.

#include "paragraph/drawing/VXRenderingColors.h"
#include "strikes/tests/StrikeTestSupport.h"
#include "strikes/tests/SurfacePixels.h"

#include "attributes/colors/VXFColorGraphics.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "typesetting/glyphs/VXGlyphRunAttributes.h"
#include "typesetting/glyphs/VXRenderingDelegate.h"

#include <gtest/gtest.h>

#include <memory>

namespace glyph_run_line_tests {

using namespace surface_pixels;

// Underline 2 thick with its top 4 below the baseline; x-height 10.
constexpr VXFontMetrics kLineMetrics{20, 8, 0, 4, 2, 10};
constexpr double kBaseline = 40;
// Rows fully inside each line (y-up): the underline spans 34 to 36, a line
// at half the x-height 44 to 46, a strike-through the same.
constexpr int kUnderlineRow = 34;
constexpr int kMiddleRow = 44;

// A 50-wide run at (10, baseline) drawn into a fresh 80 × 80 image.
std::unique_ptr<pf::GraphicsContext> drawnRun(const VXGlyphRunAttributes& run, uint32_t renderOptions,
                                      VXRenderingDelegate* delegate, bool background = false)
{
    VXCGStrikeParameters* parameters = VXCGSP_AllocWithGlyphRunAttributes(run);
    auto strike = makeStrike({baseGlyph(50)}, pf::make<RecordingGlypher>(), pf::makeRange(0, 1), 0, parameters,
                             kLineMetrics);
    VXCGSP_Release(parameters);
    strike->translateTo(10, kBaseline);
    auto image = pf::GraphicsContext::createImage(80, 80);
    if (background)
        strike->drawStrikeBackground(image.get(), {}, renderOptions, delegate);
    else
        strike->drawStrike(image.get(), {}, renderOptions, delegate);
    return image;
}

// The pixel a rectangle filled with the colour leaves.
RGBA pixelOf(VXFColor color)
{
    auto image = pf::GraphicsContext::createImage(4, 4);
    VXFColorSetFillIn(image.get(), color);
    image->fillRect({{0, 0}, {4, 4}});
    return surfacePixel(*image, 1, 1);
}

VXGlyphRunAttributes blackRun()
{
    VXGlyphRunAttributes run{};
    run.fillType = 1;
    run.fillColor = VXFColorBlack();
    return run;
}

class ChangeAuthors : public VXRenderingDelegate {
public:
    uint32_t printOptions = 0;
    std::optional<int> authorColorForChangeAuthorID(uint64_t authorID) override
    {
        return authorID == 3 ? std::optional<int>(5) : std::nullopt;
    }
    uint32_t documentPrintOptions() override { return printOptions; }
};

TEST(GlyphRunLines, AHyperlinkIsUnderlinedInTheLinkColourInsteadOfItsOwnLines)
{
    for (uint32_t dark : {0u, uint32_t(VXRenderOptionDarkAppearance)}) {
        SCOPED_TRACE(dark);
        const uint32_t options = VXRenderOptionStrikeMarkup | dark;
        VXGlyphRunAttributes run = blackRun();
        run.isHyperlink = 1;
        run.lineType = 0x2;   // a strike-through the link colour replaces
        auto image = drawnRun(run, options, nullptr);
        const RGBA link = pixelOf(VXFColor_HyperlinkTextColor(options));
        for (int x : {11, 35, 58})
            EXPECT_TRUE(near(surfacePixel(*image, x, kUnderlineRow), link)) << x;
        EXPECT_EQ(surfaceAlpha(*image, 35, kMiddleRow), 0) << "no strike-through";
        EXPECT_EQ(surfaceAlpha(*image, 61, kUnderlineRow), 0) << "the line ends with the run";
        EXPECT_EQ(surfaceAlpha(*image, 35, kUnderlineRow - 2), 0) << "2 thick";
    }
    // Without the markup option neither colours nor lines are drawn.
    VXGlyphRunAttributes run = blackRun();
    run.isHyperlink = 1;
    EXPECT_EQ(surfaceAlpha(*drawnRun(run, 0, nullptr), 35, kUnderlineRow), 0);
}

TEST(GlyphRunLines, ATrackedDeletionIsStruckThroughInItsAuthorsColour)
{
    ChangeAuthors authors;
    const uint32_t options = VXRenderOptionStrikeMarkup;
    struct Case {
        const char* what;
        uint64_t changeType, author;
        bool struck;
    };
    const Case cases[] = {
        {"a deletion by an author with a colour", 2, 3, true},
        {"an insertion is not struck", 1, 3, false},
        {"a deletion by an author without a colour", 2, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VXGlyphRunAttributes run = blackRun();
        run.characterInsertionDeletionType = int32_t(c.changeType);
        run.characterInsertionDeletionAuthorID = c.author;
        auto image = drawnRun(run, options, &authors);
        const RGBA author = pixelOf(VXFColor_AuthorColorWithValueAndType(5, 1, options));
        if (c.struck) {
            EXPECT_TRUE(near(surfacePixel(*image, 35, kMiddleRow), author));
            EXPECT_TRUE(near(surfacePixel(*image, 35, kMiddleRow + 1), author));
            EXPECT_EQ(surfaceAlpha(*image, 35, kMiddleRow + 2), 0) << "as thick as an underline";
        } else {
            EXPECT_EQ(surfaceAlpha(*image, 35, kMiddleRow), 0);
        }
    }
    // Without the owner there is no author colour and so no line.
    VXGlyphRunAttributes run = blackRun();
    run.characterInsertionDeletionType = 2;
    run.characterInsertionDeletionAuthorID = 3;
    EXPECT_EQ(surfaceAlpha(*drawnRun(run, options, nullptr), 35, kMiddleRow), 0);
}

TEST(GlyphRunLines, TheBackgroundIsTheMarkerOnScreenOrWhenPrintedElseTheRunsBackground)
{
    VXGlyphRunAttributes run = blackRun();
    run.markerType = 1;
    run.backgroundType = 1;
    run.backgroundColor = VXFColorMakeSRGB(0, 0, 1, 1);
    const RGBA marker = pixelOf(VXMarkerType::fColorWithMarkerTypeValue(1));
    const RGBA background = pixelOf(run.backgroundColor);
    ChangeAuthors owner;
    struct Case {
        const char* what;
        uint32_t options, printOptions;
        RGBA expected;
    };
    const Case cases[] = {
        {"on screen", VXRenderOptionOnScreen, 0, marker},
        {"printed with markers", 0, 0x1, marker},
        {"printed without markers", 0, 0, background},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        owner.printOptions = c.printOptions;
        auto image = drawnRun(run, c.options, &owner, true);
        // From the descent to the ascent, half a point wider on each side.
        EXPECT_TRUE(near(surfacePixel(*image, 35, int(kBaseline) - 8), c.expected));
        EXPECT_TRUE(near(surfacePixel(*image, 35, int(kBaseline) + 19), c.expected));
        EXPECT_EQ(surfaceAlpha(*image, 35, int(kBaseline) + 20), 0);
        EXPECT_EQ(surfaceAlpha(*image, 35, int(kBaseline) - 9), 0);
        EXPECT_NEAR(surfaceAlpha(*image, 9, 40), 128, 2) << "the half point on the left";
    }
    VXGlyphRunAttributes plain = blackRun();
    EXPECT_EQ(surfaceAlpha(*drawnRun(plain, VXRenderOptionOnScreen, nullptr, true), 35, 40), 0);
}

} // namespace glyph_run_line_tests
