// The rich-text field on Qt's offscreen platform: how it lays its text out,
// sizes and places itself in a fixed frame, in a scroll view and alone, the
// text around it of an enclosing format, the sizes and fonts it forces at
// layout only, and its drawing.

#include "window/fields/VXHooterView.h"

#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "text/helpers/VXModelTextHelpers.h"

#include "attributes/colors/VXColor.h"
#include "pf/GraphicsContext.h"
#include "pf/Number.h"
#include "pf/Dictionary.h"
#include "pf/MutableAttributedString.h"
#include "pf/ui/ScrollView.h"
#include "platform-ui/testing/UiTestApplication.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Long enough to wrap in the narrow frames below and to pass 200 points when it is laid out on one
// line; the tests compare heights at different widths, so a short text here would empty them of
// meaning.
const QString kSentence = QStringLiteral("The quick brown fox jumps over the lazy dog again and again");

// A text in the field's own attributes.
pf::Ref<pf::AttributedString> fieldText(const VXHooterView& field, const QString& plain)
{
    // Reading index 0 works even on an empty field, because the end-of-text mark is a character
    // and carries the attributes. The same mark, 0x0003, is appended to the new text, so "Hello"
    // becomes six characters long.
    pf::Ref<pf::Dictionary> attributes(field.text()->attributedString()->attributesAtIndex(0, nullptr));
    return pf::AttributedString::create(plain + QChar(0x0003), attributes);
}

// The darkness of the drawn field: the sum over its pixels of how far each
// is from white.
double inkOf(const VXHooterView& field)
{
    std::unique_ptr<pf::GraphicsContext> image = field.drawIntoImage(1);
    // cairo_get_target returns a borrowed surface, so the image above has to stay alive until the
    // last pixel has been read.
    cairo_surface_t* surface = cairo_get_target(image->cairoContext());
    // Pending drawing must reach memory before the pixels are read directly.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // The stride is in bytes and may be larger than four times the width, so it is added to the
    // byte pointer before the cast to 32-bit pixels.
    const int stride = cairo_image_surface_get_stride(surface);
    double ink = 0;
    for (int y = 0; y < cairo_image_surface_get_height(surface); ++y)
        for (int x = 0; x < cairo_image_surface_get_width(surface); ++x) {
            const uint32_t pixel = reinterpret_cast<const uint32_t*>(data + y * stride)[x];
            // A white pixel adds 0, a black one 765, a grey of 128 in each channel 381. The top
            // byte is left out, so a fully transparent pixel, all zeros, would count as black.
            ink += 3 * 255 - (((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF));
        }
    return ink;
}

TEST(HooterView, ANewFieldHoldsAnEmptyTextInItsOwnStylesWithItsMargins)
{
    // Each test in this namespace asks for the application before it builds a view, since Qt wants
    // its application object in place before windows and fonts are used.
    uitest::application();
    VXHooterView field(pf::makeRect(0, 0, 200, 40));
    EXPECT_EQ(field.text()->length(), 1u) << "only the end-of-text mark";
    EXPECT_EQ(field.horizontalMargin(), 3.0);
    EXPECT_EQ(field.verticalMargin(), 2.0);
    EXPECT_TRUE(field.clearsBackground());
    EXPECT_EQ(field.textHeight(), 0.0) << "nothing flows before the first trigger";

    const pf::AttributedString* text = field.text()->attributedString();
    auto* style = pf::as<VXCharacterStyle>(text->attributeAtIndex(kCharacterStyleKey, 0, nullptr));
    ASSERT_TRUE(style);
    // This compares addresses: the text must carry the very style object the field hands out,
    // which the flag tests below also rely on to recognise the field's style.
    EXPECT_EQ(style, field.characterStyle());
    EXPECT_EQ(text->attributeAtIndex(xml_direction, 0, nullptr), VXParagraphDirection::leftToRight());
    EXPECT_EQ(text->attributeAtIndex(xml_paragraph_style, 0, nullptr), VXParagraphStyle::systemParagraphStyle());

    field.setText(fieldText(field, QStringLiteral("Hello")).get());
    ASSERT_TRUE(field.strikeBox());
    EXPECT_GT(field.textHeight(), 10.0);
    EXPECT_LT(field.textHeight(), 24.0) << "one line of 12-point text";
    // The range counts the end mark, so for "Hello" it is 0 to 6.
    EXPECT_EQ(field.strikeBox()->logicalRange(), pf::makeRange(0, field.text()->length()));
}

TEST(HooterView, AFixedFrameKeepsItsFrameHangsTheTextFromItsTopAndReflowsOnAResize)
{
    uitest::application();
    VXHooterView field(pf::makeRect(10, 10, 300, 60));
    field.setUsesFixedFrame(true);
    field.setText(fieldText(field, kSentence).get());
    // The height of the text at the wide frame, not a width; it is the yardstick for the wrapped
    // height below.
    const double wide = field.textHeight();
    ASSERT_GT(wide, 0.0);
    EXPECT_EQ(field.frame(), pf::makeRect(10, 10, 300, 60));
    const pf::Rect box = field.strikeBox()->box();
    EXPECT_DOUBLE_EQ(box.origin.x, 3.0);
    // The y axis grows upwards, so the largest y of the box is its top edge: 60 - 2 = 58.
    EXPECT_DOUBLE_EQ(pf::maxY(box), 60.0 - 2.0) << "the text starts the vertical margin below the top";

    // A narrower frame wraps the same text over more lines; the frame stays
    // what it was set to, even where the text no longer fits.
    field.setFrame(pf::makeRect(10, 10, 80, 60));
    // No refresh is called here: setting the frame must reflow the text by itself.
    EXPECT_GT(field.textHeight(), 2 * wide);
    EXPECT_EQ(field.frame(), pf::makeRect(10, 10, 80, 60));
    EXPECT_DOUBLE_EQ(pf::maxY(field.strikeBox()->box()), 58.0);
    // With a fixed frame the focus ring follows the whole field; the scroll view test below
    // expects an empty mask instead.
    EXPECT_EQ(field.focusRingMaskBounds(), field.bounds());
}

// The name becomes the last part of the test's name, and scrollWidth is the width of the scroll
// view, whose height is 30 in each case.
struct ScrollCase {
    const char* name;
    bool singleLine;
    double scrollWidth;
};

class HooterViewInScrollView : public ::testing::TestWithParam<ScrollCase> {};

// In a scroll view a multi-line field is exactly as wide as the content and
// grows in height with its text; a single-line one never wraps, grows in
// width instead and keeps its text centred vertically.
TEST_P(HooterViewInScrollView, TheFieldSizesItselfToTheContentAndTheText)
{
    uitest::application();
    const ScrollCase c = GetParam();
    pf::ui::ScrollView scroll(pf::makeRect(0, 0, c.scrollWidth, 30));
    // The scroll view takes ownership, so the raw pointer is good only while scroll lives. The
    // field starts at 10 by 10, smaller than the content, so the sizes checked below can only come
    // from its own sizing.
    auto* field = static_cast<VXHooterView*>(
        scroll.setDocumentView(std::make_unique<VXHooterView>(pf::makeRect(0, 0, 10, 10))));
    field->setSingleLine(c.singleLine);
    field->setText(fieldText(*field, kSentence).get());
    const pf::Size content = scroll.contentSize();
    const pf::Rect box = field->strikeBox()->box();
    // A width of 0 means no limit, so nothing wraps. The empty text still has its end mark, which
    // gives the line its height, and measuring needs no earlier layout.
    const double oneLine = VXHooterView(pf::makeRect(0, 0, 10, 10)).textHeightForWidth(0);
    ASSERT_GT(oneLine, 0.0);
    if (c.singleLine) {
        EXPECT_NEAR(box.size.height, oneLine, 0.01) << "one line however narrow";
        // The wider of the two wins: at 900 the content does, while at 60 the sentence, over 200
        // points long, plus 3 points of margin on each side does.
        EXPECT_DOUBLE_EQ(field->frame().size.width, std::max(content.width, 2 * 3.0 + box.size.width));
        EXPECT_DOUBLE_EQ(box.origin.y, field->frame().size.height / 2 - box.size.height / 2);
    } else {
        EXPECT_DOUBLE_EQ(field->frame().size.width, content.width);
        // Text 42 high with 2 points of margin above and below makes the field 46 high; text that
        // needs less than the content's height leaves the field as high as the content.
        EXPECT_DOUBLE_EQ(field->frame().size.height, std::max(content.height, 2 * 2.0 + box.size.height));
        EXPECT_DOUBLE_EQ(pf::maxY(box), field->frame().size.height - 2.0);
        // Only the 120-wide case gets here; at 900 the sentence need not wrap, so no lower limit
        // is checked.
        if (c.scrollWidth < 200)
            EXPECT_GT(box.size.height, 2 * oneLine) << "the text wraps at the content's width";
    }
    EXPECT_EQ(field->focusRingMaskBounds(), pf::makeRect(0, 0, 0, 0));
}

// The last argument names the cases; googletest requires such names to be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, HooterViewInScrollView,
                         ::testing::Values(ScrollCase{"MultiLineNarrow", false, 120},
                                           ScrollCase{"MultiLineWide", false, 900},
                                           ScrollCase{"SingleLineNarrow", true, 60},
                                           ScrollCase{"SingleLineWide", true, 900}),
                         [](const ::testing::TestParamInfo<ScrollCase>& info) { return info.param.name; });

TEST(HooterView, AFreeFieldOutsideAnyScrollViewKeepsItsFrameAndDoesNotWrap)
{
    uitest::application();
    VXHooterView field(pf::makeRect(5, 5, 40, 20));
    field.setText(fieldText(field, kSentence).get());
    EXPECT_EQ(field.frame(), pf::makeRect(5, 5, 40, 20));
    // A height equal to the one for unlimited width shows that the 40-point frame did not wrap the
    // text, which simply runs past it.
    EXPECT_NEAR(field.textHeight(), field.textHeightForWidth(0), 0.01);
    EXPECT_GT(field.strikeBox()->box().size.width, 200.0);
}

TEST(HooterView, TextHeightForAWidthLeavesTheBoxAndTheFrameAlone)
{
    uitest::application();
    VXHooterView field(pf::makeRect(0, 0, 400, 50));
    field.setUsesFixedFrame(true);
    field.setText(fieldText(field, kSentence).get());
    // The generation grows when the field is laid out again, so an unchanged value shows that
    // measuring for another width left the live layout alone.
    const uint64_t laid = field.layoutGeneration();
    const double height = field.textHeight();
    EXPECT_GT(field.textHeightForWidth(60), 2 * height);
    EXPECT_EQ(field.layoutGeneration(), laid);
    EXPECT_EQ(field.textHeight(), height);
    EXPECT_EQ(field.frame(), pf::makeRect(0, 0, 400, 50));
}

// The format "Chapter " + text + ":" around a title: shown, not editable.
TEST(HooterView, AnEnclosingFormatIsShownAroundTheTextAndHitsOnItLandAtTheTextsEnds)
{
    uitest::application();
    VXHooterView field(pf::makeRect(0, 0, 400, 40));
    field.setUsesFixedFrame(true);
    field.setText(fieldText(field, QStringLiteral("Title")).get());
    // Asks for the strike box anew on each call, because a refresh may replace it. The range is in
    // the field's own text, so the same 0 to 5 means "Title" both with and without the format.
    auto titleRects = [&] {
        return field.strikeBox()->getSelectionRectsForRangeLeadingEdgeUnifyHeight(pf::makeRange(0, 5), true, true);
    };
    ASSERT_TRUE(titleRects() && !titleRects()->empty());
    const double plainStart = pf::minX(titleRects()->front());
    field.setEnclosingFormat(pf::AttributedString::create(QStringLiteral("Chapter WW:")).get());
    // The offset is where the text goes into the format: "Chapter WW:" splits into the 8
    // characters of "Chapter " and the 3 of "WW:", so "Chapter TitleWW:" is shown.
    field.setEnclosingFormatOffset(8);
    field.refreshRendering();
    VXHooterViewStrikeBox* box = field.strikeBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->prefixLength(), 8u);
    EXPECT_EQ(box->suffixLength(), 3u);
    // Seventeen characters are laid out, 8 + 6 + 3, but the range counts only the six in the
    // middle.
    EXPECT_EQ(box->logicalRange(), pf::makeRange(0, 6)) << "the field's own text and its end mark";
    const std::optional<std::vector<pf::Rect>> title = titleRects();
    ASSERT_TRUE(title && !title->empty());
    EXPECT_GT(pf::minX(title->front()), plainStart + 30) << "the format's first characters stand before the title";
    EXPECT_EQ(field.text()->attributedString()->string(), QStringLiteral("Title\u0003")) << "the text is untouched";

    // The shown characters carry the paragraph of the text beside them and,
    // bringing no style of their own, its character style.
    const double midY = pf::midY(title->front());
    const pf::Rect strikes = box->strikes()->bounds();
    // One point inside each end of the drawn text. The right end comes from the strikes, not from
    // the box, since the box can be wider than its text. Strike and selection rectangles are
    // relative to the box, so its origin is added to get a point for the hit test.
    const double left = pf::minX(box->box()) + 1, right = pf::minX(box->box()) + pf::maxX(strikes) - 1;
    const double inY = pf::minY(box->box()) + midY;
    VXCharacterEdge onPrefix = box->hitTestContainerAdjustForClick({left, inY}, true);
    EXPECT_EQ(onPrefix.offset, 0u);
    EXPECT_TRUE(onPrefix.leadingEdge);
    // The suffix stands where the field's text would go on: its rectangles
    // are those past the title's end.
    const std::optional<std::vector<pf::Rect>> suffix =
        box->getSelectionRectsForRangeLeadingEdgeUnifyHeight(pf::makeRange(5, 3), true, true);
    ASSERT_TRUE(suffix && !suffix->empty());
    const double onSuffixX = pf::minX(box->box()) + pf::midX(suffix->back());
    for (double x : {onSuffixX, right}) {
        const VXCharacterEdge onSuffix = box->hitTestContainerAdjustForClick({x, inY}, true);
        // Offset 5 lies before the end mark, which is itself character 5, so a click on the suffix
        // never puts the caret behind the mark.
        EXPECT_EQ(onSuffix.offset, 5u) << "after the title's last character, from x " << x;
    }
    // Inside the title the edges count from the title's first character.
    const double inTitle = pf::minX(box->box()) + pf::minX(title->front()) + 1;
    // The result is 0 and not 8: the prefix is taken off before the offset is returned.
    EXPECT_EQ(box->hitTestContainerAdjustForClick({inTitle, inY}, true).offset, 0u);
}

TEST(HooterView, AForcedSizeChangesOnlyTheLayoutAndNothingAtZero)
{
    uitest::application();
    VXHooterView field(pf::makeRect(0, 0, 400, 80));
    field.setUsesFixedFrame(true);
    field.setText(fieldText(field, QStringLiteral("Sized")).get());
    const double natural = field.textHeight();
    field.setForcedFontSize(0);
    field.refreshRendering();
    EXPECT_DOUBLE_EQ(field.textHeight(), natural);
    // A negative size counts as no forced size, just like zero.
    field.setForcedFontSize(-4);
    field.refreshRendering();
    EXPECT_DOUBLE_EQ(field.textHeight(), natural);
    field.setForcedFontSize(36);
    field.refreshRendering();
    // From 12 to 36 points is a factor of three; 2.5 leaves room for line heights that do not
    // scale exactly.
    EXPECT_GT(field.textHeight(), 2.5 * natural);
    EXPECT_FALSE(field.text()->attributedString()->attributeAtIndex(kCharacterMainSizeKey, 0, nullptr))
        << "the stored text keeps its own size";
}

TEST(HooterView, ADisabledFieldDrawsAtHalfOpacityOverItsBackground)
{
    uitest::application();
    VXHooterView field(pf::makeRect(0, 0, 200, 30));
    field.setUsesFixedFrame(true);
    field.setText(fieldText(field, QStringLiteral("Ink")).get());
    const double enabled = inkOf(field);
    ASSERT_GT(enabled, 0.0) << "the text is drawn";
    field.setEnabled(false);
    // No refresh comes between the two drawings, so the fading has to take effect when the field
    // is drawn.
    const double disabled = inkOf(field);
    // At half opacity over white a black pixel falls from 765 to about 382, and the sum halves
    // with it. This holds only while the background stays white; the tolerance takes up rounding.
    EXPECT_NEAR(disabled / enabled, 0.5, 0.05);
}

// ---- flags and the text

// "Words" in another character style at 20 points, right to left.
pf::Ref<pf::AttributedString> userText()
{
    auto attributes = pf::MutableDictionary::create();
    // The style says 14 points and the separate size attribute below says 20, so a test can tell
    // which of the two survived.
    attributes->setObjectForKey(VXCharacterStyle::initWithMainFontFamilyFaceSizeColor(
                                    QStringLiteral("Times"), QStringLiteral("Regular"), 14, VXColor::blackColor()),
                                kCharacterStyleKey);
    attributes->setObjectForKey(pf::Number::withDouble(20), kCharacterMainSizeKey);
    attributes->setObjectForKey(pf::Ref<pf::Object>(VXParagraphDirection::rightToLeft()), xml_direction);
    return pf::AttributedString::create(QStringLiteral("Words\u0003"), attributes);
}

// The first three flags are the input; the rest is what the test expects. A false storedRTL means
// that the field put its own direction in place of the user's.
struct FlagCase {
    const char* name;
    bool characters;
    bool partial;
    bool paragraphs;
    // What the stored text and getText carry at its first character.
    bool storedFieldStyle, storedSize, storedRTL;
    bool gotStyle, gotSize, gotDirection;
};

class HooterViewFlags : public ::testing::TestWithParam<FlagCase> {};

TEST_P(HooterViewFlags, TheFieldImposesItsStylesWhereTheUserMayNotChangeThemAndGivesBackOnlyTheUsers)
{
    uitest::application();
    const FlagCase c = GetParam();
    VXHooterView field(pf::makeRect(0, 0, 300, 40));
    VXHooterViewFlags flags;
    flags.allowEditingCharacterAttributes = c.characters;
    flags.partialCharacterAttributes = c.partial;
    flags.allowEditingParagraphAttributes = c.paragraphs;
    // The flags go in before the text, so that setText already applies them to what it stores.
    field.setFlags(flags);
    field.setText(userText().get());
    const pf::AttributedString* stored = field.text()->attributedString();
    EXPECT_EQ(stored->attributeAtIndex(kCharacterStyleKey, 0, nullptr) == field.characterStyle(), c.storedFieldStyle);
    EXPECT_EQ(stored->attributeAtIndex(kCharacterMainSizeKey, 0, nullptr) != nullptr, c.storedSize);
    EXPECT_EQ(stored->attributeAtIndex(xml_direction, 0, nullptr) == VXParagraphDirection::rightToLeft(), c.storedRTL);
    // getText leaves out what the field imposed. Without character attributes the stored text
    // carries the field's style, yet the returned text carries no style at all.
    pf::Ref<pf::MutableAttributedString> got = field.getText();
    EXPECT_EQ(got->string(), QStringLiteral("Words\u0003"));
    EXPECT_EQ(got->attributeAtIndex(kCharacterStyleKey, 0, nullptr) != nullptr, c.gotStyle);
    EXPECT_EQ(got->attributeAtIndex(kCharacterMainSizeKey, 0, nullptr) != nullptr, c.gotSize);
    EXPECT_EQ(got->attributeAtIndex(xml_direction, 0, nullptr) != nullptr, c.gotDirection);

    // Text about to be pasted takes the same.
    pf::Ref<pf::MutableAttributedString> pasted = userText()->mutableCopy();
    // The filter changes the text in place, hence the mutable copy. Its result is checked against
    // the stored columns, not the got ones: pasted text must look like the field's own content.
    field.filterMutableAttributedStringForInsertionInTextEditor(pasted.get(), field.editor());
    EXPECT_EQ(pasted->attributeAtIndex(kCharacterStyleKey, 0, nullptr) == field.characterStyle(), c.storedFieldStyle);
    EXPECT_EQ(pasted->attributeAtIndex(kCharacterMainSizeKey, 0, nullptr) != nullptr, c.storedSize);
    EXPECT_EQ(pasted->attributeAtIndex(xml_direction, 0, nullptr) == VXParagraphDirection::rightToLeft(), c.storedRTL);
}

// In the partial case the field's style replaces the user's but the size of 20 stays, so getText
// returns a size without a style. Without paragraph attributes the direction is the field's and
// getText returns none.
INSTANTIATE_TEST_SUITE_P(
    Cases, HooterViewFlags,
    ::testing::Values(FlagCase{"AllTheUsers", true, false, true, false, true, true, true, true, true},
                      FlagCase{"NoCharacterAttributes", false, false, true, true, false, true, false, false, true},
                      FlagCase{"PartialCharacterAttributes", true, true, true, true, true, true, false, true, true},
                      FlagCase{"NoParagraphAttributes", true, false, false, false, true, false, true, true, false}),
    [](const ::testing::TestParamInfo<FlagCase>& info) { return info.param.name; });

TEST(HooterView, AutotitlesNeedNormalInlines)
{
    uitest::application();
    VXHooterView field(pf::makeRect(0, 0, 300, 40));
    VXHooterViewFlags flags;
    flags.allowNormalInlines = false;
    flags.allowAutotitles = true;
    field.setFlags(flags);
    // Only the field's copy loses the flag. The local flags still ask for autotitles, so allowing
    // normal inlines and setting them again is enough to get them.
    EXPECT_FALSE(field.flags().allowAutotitles);
    flags.allowNormalInlines = true;
    field.setFlags(flags);
    EXPECT_TRUE(field.flags().allowAutotitles);
}

TEST(HooterView, SetTextStartsAFreshHistoryApplyTextIsOneUndoAndClearEmpties)
{
    uitest::application();
    VXHooterView field(pf::makeRect(0, 0, 300, 40));
    field.setText(fieldText(field, QStringLiteral("First")).get());
    EXPECT_FALSE(field.getUndoManager()->undoManager()->canUndo()) << "set without undo";
    field.applyText(fieldText(field, QStringLiteral("Second")).get());
    EXPECT_EQ(field.text()->attributedString()->string(), QStringLiteral("Second\u0003"));
    ASSERT_TRUE(field.getUndoManager()->undoManager()->canUndo());
    // A single undo must bring back the whole earlier text, however many changes applyText made.
    field.getUndoManager()->undo();
    EXPECT_EQ(field.text()->attributedString()->string(), QStringLiteral("First\u0003"));
    EXPECT_EQ(field.strikeBox()->logicalRange(), pf::makeRange(0, 6)) << "the undone text is laid out";
    field.clearText();
    // Clearing keeps the end mark, so index 0 still exists and still holds the attributes that
    // later calls read.
    EXPECT_EQ(field.text()->attributedString()->string(), QStringLiteral("\u0003"));
    EXPECT_FALSE(field.getUndoManager()->undoManager()->canUndo());
}

TEST(HooterView, TheSameParagraphDirectionAgainDoesNotReflow)
{
    uitest::application();
    VXHooterView field(pf::makeRect(0, 0, 300, 40));
    VXHooterViewFlags flags;
    // With paragraph attributes closed to the user, the direction belongs to the field, so setting
    // it rewrites the stored text, as the last check shows.
    flags.allowEditingParagraphAttributes = false;
    field.setFlags(flags);
    field.setText(fieldText(field, QStringLiteral("Text")).get());
    const uint64_t laid = field.layoutGeneration();
    // Left to right is what a new field starts with, so this call changes nothing and must not
    // cost a layout.
    field.setParagraphDirection(VXParagraphDirection::leftToRight());
    EXPECT_EQ(field.layoutGeneration(), laid);
    field.setParagraphDirection(VXParagraphDirection::rightToLeft());
    // Only growth is required, not a step of exactly one, so a change may lay the text out more
    // than once.
    EXPECT_GT(field.layoutGeneration(), laid);
    EXPECT_EQ(field.text()->attributedString()->attributeAtIndex(xml_direction, 0, nullptr),
              VXParagraphDirection::rightToLeft());
}

} // namespace
