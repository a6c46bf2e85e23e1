/*
 * Draws each line of text with a strike and with the hb-view program, from the same font file, and
 * compares the ink of the two pictures. HarfBuzz also shapes the run given to the strike, so that
 * differences come from drawing rather than from another choice of glyphs. The test needs hb-view
 * to be runnable.
 */
#include "strikes/tests/StrikeOracleSupport.h"

#include "typesetting/glyphs/VXRenderingDelegate.h"

#include "unicode/database/VXUDB.h"

#include <QFile>

namespace {

struct LineCase {
    // Also the name of the generated test, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    const char* font;
    const char* text;
    bool rtl;
    const char* features;
};

const LineCase kLines[] = {
    {"Latin", "NotoSans-Regular", "Waffle office, Tarsin AVA 1/2 fi", false, ""},
    {"LatinFeatures", "NotoSans-Regular", "Small Caps 0123 office", false, "smcp,onum,-liga"},
    {"HebrewMarks", "NotoSansHebrew-Regular", "בְּרֵאשִׁית בָּרָא אֱלֹהִים", true, ""},
    {"Arabic", "NotoNaskhArabic-Regular", "بِسْمِ ٱللَّهِ مرحبا بالعالم", true, ""},
    {"Syriac", "NotoSansSyriac-Regular", "ܫܠܡܐ ܥܠܡܐ ܒܪܝܟ", true, ""},
};

class DrawingOracle : public ::testing::TestWithParam<LineCase> {};

TEST_P(DrawingOracle, LineMatchesHarfBuzzPixelByPixel)
{
    VXUDB_Initialize();
    const LineCase& line = GetParam();
    // Must stay equal to the font size passed to hb-view below.
    const double size = 36;
    const OracleFont font = oracleFont(line.font);
    ASSERT_TRUE(font.font);
    QTemporaryDir dir;
    const QString png = dir.filePath("oracle.png");
    QStringList arguments{"--font-size=36", "--margin=0", "-o", png, font.file, QString::fromUtf8(line.text)};
    if (*line.features)
        arguments << QString("--features=") + line.features;
    runProgram("hb-view", arguments);
    cairo_surface_t* oracle = cairo_image_surface_create_from_png(png.toUtf8().constData());
    // Cairo returns a surface in an error state, not null, when the picture is missing, so this
    // also catches a failed hb-view.
    ASSERT_EQ(cairo_surface_status(oracle), CAIRO_STATUS_SUCCESS);
    const int width = cairo_image_surface_get_width(oracle);
    const int height = cairo_image_surface_get_height(oracle);

    const QString text = QString::fromUtf8(line.text);
    const ShapedRun run = shapeWithHarfBuzz(font, text, size, line.rtl, line.features);
    auto strike = fontStrike(font, run, size, line.rtl, text);
    auto image = pf::GraphicsContext::createImage(width, height);
    // The baseline lies one ascender below the top edge: an ascender of 1000 in 1000 units per em
    // would put it 36 below. This holds because hb-view is given no margin.
    strike->translateTo(run.x0, height - font.units("ascender") * size / font.units("upem"));
    strike->drawStrike(image.get(), {}, VXRenderOptionStrikeMarkup, nullptr);
    ASSERT_TRUE(image->ok());
    // Borrowed from the context, so it is not destroyed here as the oracle's surface is.
    cairo_surface_t* ours = cairo_get_target(image->cairoContext());
    cairo_surface_flush(ours);

    int stray = 0;
    int worst = 0;
    int inked = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int expected = inkOfOracle(oracle, x, y);
            const int difference = std::abs(inkOfOurs(ours, x, y) - expected);
            inked += expected > 0;
            worst = std::max(worst, difference);
            stray += difference > kInkTolerance;
        }
    }
    cairo_surface_destroy(oracle);
    // Two blank pictures would agree in every pixel, so the comparison counts only if the oracle
    // has ink.
    EXPECT_GT(inked, 500) << "the oracle drew nothing";
    EXPECT_LE(stray, kStrayPixels) << line.name << ": worst difference " << worst << " of " << inked << " inked pixels";
    // Kept for looking at; a picture that cannot be written changes nothing.
    if (HasFailure())
        static_cast<void>(image->writePNG(QDir::tempPath() + "/strike-" + line.name + ".png"));
}

INSTANTIATE_TEST_SUITE_P(Lines, DrawingOracle, ::testing::ValuesIn(kLines),
                         [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

} // namespace
