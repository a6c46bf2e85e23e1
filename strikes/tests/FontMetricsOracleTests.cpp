/*
 * Checks a font's underline and x-height metrics against the font's own values, then draws each
 * kind of decoration line and measures where it lands. The ink of a pixel column is gathered into
 * bands, which gives thickness and position to fractions of a pixel despite antialiased edges.
 */
#include "strikes/tests/StrikeOracleSupport.h"

#include "typesetting/glyphs/VXRenderingDelegate.h"

#include "unicode/database/VXUDB.h"

namespace {

// The ink of one pixel column as a band: its thickness (total ink / 255) and
// its centre, in the y-up space of the drawing; bands from the bottom up.
struct Band {
    double thickness = 0;
    double centre = 0;
};

std::vector<Band> bandsOfColumn(pf::GraphicsContext& image, int x)
{
    cairo_surface_t* surface = cairo_get_target(image.cairoContext());
    cairo_surface_flush(surface);
    const int height = cairo_image_surface_get_height(surface);
    std::vector<Band> bands;
    double ink = 0;
    double moment = 0;
    // One row past the last counts as empty, so that a band touching the bottom edge is closed
    // too.
    for (int row = 0; row <= height; ++row) {
        const int value = row < height ? inkOfOurs(surface, x, row) : 0;
        if (value > 0) {
            // The middle of the row, counted from the bottom: row 0 of 400 is at 399.5. Ink in a
            // partly covered edge row is counted there too, which can shift a band's centre by up
            // to 0.125 / thickness.
            const double yUp = height - row - 0.5;
            ink += value / 255.0;
            moment += value / 255.0 * yUp;
        } else if (ink > 0) {
            bands.push_back({ink, moment / ink});
            ink = moment = 0;
        }
    }
    std::reverse(bands.begin(), bands.end());   // from the bottom up
    return bands;
}

TEST(FontMetricsOracle, DecorationLinesComeFromTheFontsOwnMetrics)
{
    VXUDB_Initialize();
    const OracleFont font = oracleFont("NotoSans-Regular");
    ASSERT_TRUE(font.font);
    const double upem = font.units("upem");
    // These metrics are for a size of one em, so multiplying by upem gives font units. The
    // underline position counts downwards here and upwards in the font, hence the minus sign.
    const VXFontMetrics& em = font.font->metrics();
    // The metrics the strikes use are the post and OS/2 values.
    EXPECT_NEAR(em.underlinePosition * upem, -font.units("underlinePosition"), 1e-9);
    EXPECT_NEAR(em.underlineThickness * upem, font.units("underlineThickness"), 1e-9);
    EXPECT_NEAR(em.xHeight * upem, font.units("xHeight"), 1e-9);

    // Large enough to keep the measuring error small: a line thicker than 6.25 pixels has its
    // centre off by less than the 0.02 allowed below.
    const double size = 200;
    const double thickness = font.units("underlineThickness") * size / upem;
    const double depth = -font.units("underlinePosition") * size / upem;
    const double halfX = font.units("xHeight") * size / upem / 2;
    const double baseline = 150;
    struct Case {
        const char* name;
        int32_t lineType;
        std::vector<double> centres;   // from the bottom band up
    };
    // The underline's upper edge is at the depth, so its centre is half a thickness lower: with
    // depth 20 and thickness 10, at 150 - 20 - 5 = 125, and the second line at 105. Both double
    // forms leave a gap of one thickness. The overline's upper edge is at the ascent.
    const Case cases[] = {
        {"underline", 0x1, {baseline - depth - thickness / 2}},
        {"double underline", 0x11, {baseline - depth - thickness / 2 - 2 * thickness, baseline - depth - thickness / 2}},
        {"strike-through", 0x2, {baseline + halfX}},
        {"double strike-through", 0x12, {baseline + halfX - thickness, baseline + halfX + thickness}},
        {"overline", 0x4, {baseline + em.ascent * size - thickness / 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A run with lines but no text colour draws the lines alone, in black.
        VXGlyphRunAttributes attributes{};
        attributes.lineType = c.lineType;
        VXCGStrikeParameters* parameters = VXCGSP_AllocWithGlyphRunAttributes(attributes);
        VXStrikeGlyph glyph;
        glyph.glyphID = 1;
        glyph.characterCount = 1;
        // Gives the run its width: moved to 10, it covers columns 10 to 109, whose neighbours 9
        // and 110 must stay empty.
        glyph.x = 100;
        auto strike = VXCGStrike::make(
            VXCGStrikeRun{.glyphs = std::vector<VXStrikeGlyph>{glyph},
                          .glypher = font.font,
                          .fontMetrics = ScaleMetrics(em, size),
                          .fontSize = size,
                          .logicalRange = pf::makeRange(0, 1),
                          .strikeParameters = parameters});
        VXCGSP_Release(parameters);
        auto image = pf::GraphicsContext::createImage(120, 400);
        strike->translateTo(10, baseline);
        strike->drawStrike(image.get(), {}, VXRenderOptionStrikeMarkup, nullptr);
        const std::vector<Band> bands = bandsOfColumn(*image, 60);
        // Stops the case here on a wrong count, since the loop reads one expected centre for each
        // band.
        ASSERT_EQ(bands.size(), c.centres.size());
        for (size_t i = 0; i < bands.size(); ++i) {
            EXPECT_NEAR(bands[i].thickness, thickness, 0.02);
            EXPECT_NEAR(bands[i].centre, c.centres[i], 0.02);
        }
        // The lines run across the strike and no further.
        EXPECT_TRUE(bandsOfColumn(*image, 9).empty());
        EXPECT_EQ(bandsOfColumn(*image, 10).size(), c.centres.size());
        EXPECT_EQ(bandsOfColumn(*image, 109).size(), c.centres.size());
        EXPECT_TRUE(bandsOfColumn(*image, 110).empty());
    }
}

} // namespace
