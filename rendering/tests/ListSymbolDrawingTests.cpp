// List items set through the line provider and the single-frame engine and
// drawn: the first line of each item shows its number or bullet at the
// symbol's position from the line's start edge, the right edge in a
// right-to-left paragraph, standing on the line's baseline.

#include "layout/lines/VXLineProviderImp.h"
#include "layout/lines/VXListSymbol.h"
#include "layout/pages/VXSingleFrameLayoutEngine.h"
#include "layout/testing/LineSettingTestSupport.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/list/VXListStyle.h"
#include "strikes/lines/VXLineStrike.h"
#include "typesetting/glyphs/VXRenderingDelegate.h"

#include "pf/MutableAttributedString.h"
#include "pf/Number.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <optional>

namespace list_symbol_drawing_tests {

// Lays out two list items and a plain paragraph in a frame 240 points wide, paints single lines
// into image contexts and compares the painted pixels with the geometry that the line and its
// symbol report. listStyle feeds layOutItems, which returns finished lines; drawLine paints one of
// them and inkOf reduces a range of its columns to bounds. The tests read a symbol's strike after
// drawLine, because a changed index leaves the symbol without one until the line is drawn again.
constexpr double kWidth = 240;
enum { Decimal = 0, Bullet = 9 };
enum { NoFormat = 0, AddDot = 1 };

pf::Ref<VXListStyle> listStyle(int32_t symbolType, int32_t format)
{
    auto characters = pf::MutableDictionary::create();
    characters->setObjectForKey(
        pf::Ref<pf::Object>(VXCharacterStyle::initWithMainFontFamilyFaceSizeColor(
            QStringLiteral("DejaVu Sans"), QStringLiteral("Book"), 12, VXColor::colorWithWhite(0).get())),
        kCharacterStyleKey);
    auto levels = pf::MutableArray::create();
    // All nine levels get the same positions, type and format, so the level an item names does not
    // alter the expected geometry.
    for (int level = 1; level <= 9; ++level)
        levels->addObject(VXListLevelAttributes::initWithMarginPositionIndentPositionSymbolPositionSymbolTypeSymbolFormatSymbolCharacterAttributes(
            40, 40, 12, symbolType, format, characters.get()));
    return VXListStyle::initWithNameeStyleIDLevelAttributes(QStringLiteral("Items"), VXListStyle::generateUniqueStyleID(),
                                                            levels.get());
}

// Two items at level 1, then a plain paragraph; every line laid out.
std::vector<pf::Ref<VXLineStrike>> layOutItems(bool rtl, VXListStyle* style)
{
    linetest::ParagraphSpec spec;
    spec.rtl = rtl;
    auto plain = linetest::paragraphAttributes(spec);
    // The list keys go into a copy, so plain stays free of them and can still serve the last
    // paragraph.
    auto item = pf::dynamicCast<pf::MutableDictionary>(plain->mutableCopy());
    item->setObjectForKey(pf::Ref<pf::Object>(style), kListStyleKey);
    item->setObjectForKey(pf::Ref<pf::Object>(pf::num(1)), kListLevel);
    auto text = pf::MutableAttributedString::create();
    // The closing carriage return ends the paragraph, so the three strings give three paragraphs,
    // each short enough for one line.
    text->appendAttributedString(pf::AttributedString::create(QStringLiteral("Alpha\r"), item).get());
    text->appendAttributedString(pf::AttributedString::create(QStringLiteral("Beta\r"), item).get());
    text->appendAttributedString(pf::AttributedString::create(QStringLiteral("Gamma\r"), plain).get());
    VXLineProviderParameters parameters;
    parameters.text = text.get();
    auto provider = VXLineProviderImp::initWithParameters(parameters);
    auto engine = VXSingleFrameLayoutEngine::initWithFrameWidthLineProviderPageInfoProvider(kWidth, provider.get(), nullptr);
    engine->runLayout(nullptr);
    pf::Ref<pf::MutableArray> lines = engine->detacheLines();
    std::vector<pf::Ref<VXLineStrike>> out;
    for (size_t i = 0; i < lines->count(); ++i)
        if (auto* line = dynamic_cast<VXLineStrike*>(lines->objectAtIndex(i))) {
            line->layout();
            out.emplace_back(line);
        }
    return out;
}

struct Ink {
    // The bounds start inverted, so the first accepted pixel replaces all four. An accepted pixel
    // sets maxX to at least 1, which is why a negative maxX means no ink.
    double minX = 1e9, maxX = -1, minY = 1e9, maxY = -1;
    bool empty() const { return maxX < 0; }
};

// Where the drawn line holds ink, within columns [fromX, toX) (y up).
Ink inkOf(pf::GraphicsContext& image, int fromX, int toX)
{
    cairo_surface_t* surface = cairo_get_target(image.cairoContext());
    // Cairo may hold drawing back; the flush brings it into the pixel memory before that is read
    // directly.
    cairo_surface_flush(surface);
    const int height = cairo_image_surface_get_height(surface);
    Ink ink;
    for (int row = 0; row < height; ++row) {
        const auto* pixels = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface)
                                                               + row * cairo_image_surface_get_stride(surface));
        // Clamping to the image lets callers widen a range past either edge; a range with no
        // columns left yields an empty Ink.
        for (int x = std::max(0, fromX); x < std::min(int(kWidth), toX); ++x) {
            // The top byte is the pixel's alpha. Skipping values below 96 of 255 keeps faint
            // antialiased fringes from widening the bounds.
            if ((pixels[x] >> 24) < 96)
                continue;
            // Memory rows run downwards while y runs up: in an image 20 high, row 19 is y 0 and
            // row 0 is y 19. A pixel covers x to x + 1 and y to y + 1, so a lone one at x 5 gives
            // minX 5 and maxX 6.
            const double y = height - 1 - row;
            ink = {std::min(ink.minX, double(x)), std::max(ink.maxX, double(x + 1)), std::min(ink.minY, y),
                   std::max(ink.maxY, y + 1)};
        }
    }
    return ink;
}

std::unique_ptr<pf::GraphicsContext> drawLine(VXLineStrike* line)
{
    // Rounding the height up keeps the top of a line with a fractional height inside the image.
    auto image = pf::GraphicsContext::createImage(int(kWidth), int(std::ceil(line->lineHeight())));
    // With the line at the origin, pixel columns and rows can be compared directly with its
    // margins and baseline.
    line->translateTo(0, 0);
    line->drawStrike(image.get(), {{0, 0}, {kWidth, line->lineHeight()}}, VXRenderOptionStrikeMarkup, nullptr);
    return image;
}

class ListSymbolDrawing : public ::testing::Test {
protected:
    static void SetUpTestSuite() { linetest::startUp(); }
};

TEST_F(ListSymbolDrawing, ItemsShowTheirNumberOrBulletAtTheStartEdgeOnTheBaseline)
{
    struct Case {
        const char* name;
        int32_t symbolType, format;
        bool rtl;
        const char16_t* first;
        const char16_t* second;
    };
    const Case cases[] = {
        {"numbers, left to right", Decimal, AddDot, false, u"1.", u"2."},
        {"numbers, right to left", Decimal, AddDot, true, u"1.", u"2."},
        {"bullets, left to right", Bullet, NoFormat, false, u"\u2022", u"\u2022"},
        {"bullets, right to left", Bullet, NoFormat, true, u"\u2022", u"\u2022"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The temporary style reference lives until the end of this statement, so the raw pointer
        // stays valid throughout layOutItems.
        auto lines = layOutItems(c.rtl, listStyle(c.symbolType, c.format).get());
        ASSERT_EQ(lines.size(), 3u);
        std::optional<Ink> firstSymbolInk;
        for (size_t i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            VXLineStrike* line = lines[i].get();
            auto* symbol = dynamic_cast<VXListSymbol*>(line->listSymbol());
            ASSERT_TRUE(symbol);
            // The resolved string carries a trailing U+0003 behind the visible symbol, so the
            // first number reads "1." plus that character.
            EXPECT_EQ(symbol->resolvedString()->string(), QString::fromStdU16String(i == 0 ? c.first : c.second) + QChar(3));
            // The right-to-left sums below measure from kWidth, which holds only if the line fills
            // the frame.
            ASSERT_NEAR(line->advance().width, kWidth, 0.01);

            auto image = drawLine(line);
            ASSERT_TRUE(symbol->strike());
            EXPECT_FALSE(symbol->needsRefresh());
            const double position = symbol->position();
            const double width = symbol->strike()->advance().width;
            ASSERT_GT(width, 2);
            // The symbol's box: from its position at the start edge; the
            // text begins beyond the start margin.
            const double from = c.rtl ? kWidth - position - width : position;
            // With position 12 and width 10, from is 12 left to right and 240 - 12 - 10 = 218
            // right to left, where columns 217 to 228 are searched. The extra column on each side
            // admits antialiased edges.
            const Ink ink = inkOf(*image, int(from) - 1, int(std::ceil(from + width)) + 1);
            ASSERT_FALSE(ink.empty());
            EXPECT_GE(ink.minX, from - 1);
            EXPECT_LE(ink.maxX, from + width + 1);
            const Ink gap = c.rtl ? inkOf(*image, int(from + width) + 2, int(kWidth - line->startMargin()) - 1)
                                  : inkOf(*image, 0, int(from) - 1);
            EXPECT_TRUE(gap.empty()) << gap.minX << " to " << gap.maxX;
            const Ink text = c.rtl ? inkOf(*image, 0, int(from) - 1) : inkOf(*image, int(from + width) + 2, int(kWidth));
            ASSERT_FALSE(text.empty());
            if (c.rtl) {
                EXPECT_LE(text.maxX, kWidth - line->startMargin() + 1);
            } else {
                EXPECT_GE(text.minX, line->startMargin() - 1);
            }
            // Numbers stand on the baseline; a bullet floats above it.
            if (c.symbolType == Decimal) {
                // Ink bounds are whole pixels while the baseline may be fractional, hence a
                // tolerance of about one pixel.
                EXPECT_NEAR(ink.minY, line->baseline(), 1.01);
            } else {
                EXPECT_GT(ink.minY, line->baseline() + 1);
            }
            // The two bullets draw alike.
            if (!firstSymbolInk) {
                // The first item's ink is kept for the second pass; numbers are left out of the
                // comparison since "1." and "2." differ in shape.
                firstSymbolInk = ink;
            } else if (c.symbolType == Bullet) {
                EXPECT_EQ(ink.maxX - ink.minX, firstSymbolInk->maxX - firstSymbolInk->minX);
            }
        }
        // The plain paragraph after the list has no symbol and draws none.
        EXPECT_FALSE(lines[2]->listSymbol());
    }
}

TEST_F(ListSymbolDrawing, ANewIndexDropsTheDrawnFormAndDrawsTheNewNumber)
{
    auto lines = layOutItems(false, listStyle(Decimal, AddDot).get());
    ASSERT_GE(lines.size(), 1u);
    auto* symbol = dynamic_cast<VXListSymbol*>(lines[0]->listSymbol());
    ASSERT_TRUE(symbol);
    // Only the effect on the symbol matters here: drawing gives it the strike measured next.
    drawLine(lines[0].get());
    ASSERT_TRUE(symbol->strike());
    const double oneWide = symbol->strike()->advance().width;
    // Setting the index it already has must keep the drawn form.
    symbol->setIndex(symbol->index());
    EXPECT_FALSE(symbol->needsRefresh());
    symbol->setIndex(10);   // "11."
    EXPECT_TRUE(symbol->needsRefresh());
    EXPECT_FALSE(symbol->strike());
    drawLine(lines[0].get());
    ASSERT_TRUE(symbol->strike());
    // The additional digit must add more than 3 points, so a strike kept from "1." would fail.
    EXPECT_GT(symbol->strike()->advance().width, oneWide + 3);
}

} // namespace list_symbol_drawing_tests
