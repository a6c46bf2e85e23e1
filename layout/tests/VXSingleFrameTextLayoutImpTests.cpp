// Text boxes measure their text through the single-frame text layout: a
// line's width is its glyphs' advance (checked against hb-shape with the
// same font file), without the blank space its alignment leaves.

#include "layout/testing/LineSettingTestSupport.h"
#include "typesetting/testing/HbShapeOracle.h"

#include "layout/pages/VXSingleFrameTextLayoutImp.h"
#include "structures/objects/VXTextBox.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kMeasuredFontSize = 12;
constexpr double kDejaVuUnitsPerEm = 2048;
const QString kDejaVuSansFile = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

pf::Ref<pf::AttributedString> measuredText(const QString& text, int32_t alignment)
{
    linetest::ParagraphSpec spec;
    spec.alignment = alignment;
    spec.fontSize = kMeasuredFontSize;
    return pf::AttributedString::create(text + QChar(u'\u0003'), linetest::paragraphAttributes(spec));
}

TEST(VXSingleFrameTextLayoutImp, aLineMeasuresItsGlyphsWhateverItsAlignmentAndTrailingSpaces)
{
    linetest::startUp();
    const std::optional<std::vector<ShapedText>> shaped =
        hbShape({.fontFile = kDejaVuSansFile, .script = QStringLiteral("Latn"), .rtl = false, .features = QString()},
                {QStringLiteral("Hello world")});
    ASSERT_TRUE(shaped) << "hb-shape did not run";
    const double expected = double((*shaped)[0].advance) * kMeasuredFontSize / kDejaVuUnitsPerEm;

    const VXSingleFrameTextLayout* layout = VXSingleFrameTextLayoutImp::shared();
    struct Case {
        const char* what;
        QString text;
        int32_t alignment;
    };
    const Case cases[] = {
        {"start", QStringLiteral("Hello world"), VXParagraphAlignmentStart},
        {"centred", QStringLiteral("Hello world"), VXParagraphAlignmentCenter},
    };
    double height = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const VXSingleFrameTextLayout::Result result = layout->layoutTextInFrameWidth(measuredText(c.text, c.alignment).get(), 400);
        ASSERT_EQ(result.lineWidths.size(), 1u);
        EXPECT_NEAR(result.lineWidths[0], expected, 0.01);
        EXPECT_GT(result.height, 0);
        if (height > 0) {
            EXPECT_EQ(result.height, height);
        }
        height = result.height;
    }

    // Narrower than the words: one line each, no wider than the frame.
    const VXSingleFrameTextLayout::Result narrow =
        layout->layoutTextInFrameWidth(measuredText(QStringLiteral("Hello world"), VXParagraphAlignmentStart).get(), 50);
    ASSERT_EQ(narrow.lineWidths.size(), 2u);
    EXPECT_LE(std::max(narrow.lineWidths[0], narrow.lineWidths[1]), 50);
    EXPECT_NEAR(narrow.height, 2 * height, 0.01);

    const VXSingleFrameTextLayout::Result empty = layout->layoutTextInFrameWidth(pf::AttributedString::create().get(), 400);
    EXPECT_TRUE(empty.lineWidths.empty());
    EXPECT_EQ(empty.height, 0);
}

// A text box asks for its narrowest size: the widest line rounded up, and
// one line's height at that width, within the padding of 2 and half its
// 1-point frame on each side.
TEST(VXSingleFrameTextLayoutImp, aTextBoxFitsItsTextAsTheLayoutMeasuresIt)
{
    linetest::startUp();
    const VXSingleFrameTextLayout* layout = VXSingleFrameTextLayoutImp::shared();
    const pf::Ref<pf::AttributedString> text = measuredText(QStringLiteral("Hello world"), VXParagraphAlignmentCenter);
    const VXSingleFrameTextLayout::Result measured = layout->layoutTextInFrameWidth(text.get(), 400);
    ASSERT_EQ(measured.lineWidths.size(), 1u);

    VXServiceScope<VXSingleFrameTextLayout> installed(layout);
    pf::Ref<VXTextBox> box = VXTextBox::initWithTextFrameSize(text.get(), {300, 300});
    EXPECT_EQ(box->fittingSizeForWidthLimit(0, {500, 0}),
              (pf::Size{5 + std::ceil(measured.lineWidths[0]), 5 + std::ceil(measured.height)}));
}

} // namespace
