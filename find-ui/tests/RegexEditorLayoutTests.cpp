// The editor's layout: units laid out in order, mirrored in a right-to-left
// paragraph, one line that grows in single-line mode, wrapped lines that
// stay inside the frame otherwise; and what the drawing shows of it.

#include "find-ui/tests/RegexEditorFixture.h"

#include "find/testing/RegexPlainTextReading.h"

#include "pf/GraphicsContext.h"

#include <cairo.h>

using namespace regexeditortest;

namespace {

// A pixel of a drawn image (ARGB), counted from the top left.
uint32_t regexTestPixel(pf::GraphicsContext& image, int x, int yDown)
{
    cairo_surface_t* surface = cairo_get_target(image.cairoContext());
    cairo_surface_flush(surface);
    const unsigned char* row = cairo_image_surface_get_data(surface) + yDown * cairo_image_surface_get_stride(surface);
    return reinterpret_cast<const uint32_t*>(row)[x];
}

} // namespace

TEST(RegexEditorLayout, unitsStandInOrderAndMirrorRightToLeft)
{
    for (bool rightToLeft : {false, true}) {
        SCOPED_TRACE(rightToLeft ? "right to left" : "left to right");
        auto editor = makeEditor(300, 24);
        editor->setParagraphRightToLeft(rightToLeft);
        editor->setRegex(VXRegexWithPlainTextRepresentation(QStringLiteral("(ab)+c\\d")));
        const VXRegexEditorLayout& layout = editor->layout();
        ASSERT_EQ(layout.length(), 7u);
        EXPECT_EQ(layout.boxAtOffset(0).size.width, VXRegexEditorLayout::kTokenWidth);
        for (uint64_t i = 1; i + 1 < layout.length(); ++i) {
            const pf::Rect before = layout.boxAtOffset(i - 1);
            const pf::Rect box = layout.boxAtOffset(i);
            if (rightToLeft)
                EXPECT_DOUBLE_EQ(pf::maxX(box), before.origin.x) << i;
            else
                EXPECT_DOUBLE_EQ(box.origin.x, pf::maxX(before)) << i;
        }
        // The first unit stands at the paragraph's start side, and a click
        // there puts the caret before it.
        const pf::Rect first = layout.boxAtOffset(0);
        if (rightToLeft)
            EXPECT_DOUBLE_EQ(pf::maxX(first), 300 - 6);
        else
            EXPECT_DOUBLE_EQ(first.origin.x, 0);
        const double startSide = rightToLeft ? pf::maxX(first) - 1 : first.origin.x + 1;
        EXPECT_EQ(layout.hitTest({startSide, 5}).offset, 0u);
        const double endSide = rightToLeft ? first.origin.x + 1 : pf::maxX(first) - 1;
        EXPECT_EQ(layout.hitTest({endSide, 5}).offset, 1u);
    }
}

TEST(RegexEditorLayout, singleLineGrowsAndMultiLineWrapsInsideTheFrame)
{
    const QString longText = QString(60, QLatin1Char('w'));
    auto single = makeEditor(100, 24);
    single->setSingleLine(true);
    single->typeTextAtSelection(longText);
    EXPECT_EQ(single->layout().lineCount(), 1u);
    EXPECT_GT(single->layout().width(), 100);

    auto wrapped = makeEditor(100, 200);
    wrapped->typeTextAtSelection(longText);
    const VXRegexEditorLayout& layout = wrapped->layout();
    EXPECT_GT(layout.lineCount(), 1u);
    for (uint64_t i = 0; i + 1 < layout.length(); ++i)
        EXPECT_LE(pf::maxX(layout.boxAtOffset(i)), 100 - 6) << i;
    // Down moves to the next line; the caret lands below where it was.
    wrapped->moveSelectionToDocumentBegining(false);
    wrapped->moveSelectionDown(false);
    EXPECT_EQ(layout.lineIndexForOffset(wrapped->selectedRange().location), 1u);
}

TEST(RegexEditorLayout, selectionIsDrawnBehindTheTokensOnTheirSide)
{
    for (bool rightToLeft : {false, true}) {
        SCOPED_TRACE(rightToLeft ? "right to left" : "left to right");
        auto editor = makeEditor(200, 24);
        editor->setParagraphRightToLeft(rightToLeft);
        editor->setRegex(VXRegexWithPlainTextRepresentation(QStringLiteral("\\d\\d")));
        editor->selectAll();
        auto image = editor->drawIntoImage(1);
        ASSERT_TRUE(image);
        const pf::Rect token = editor->viewRectForLayoutRect(editor->layout().boxAtOffset(0));
        // Near the token box's lower edge (below its frame), and far away on
        // the other side of the view.
        const int x = int(token.origin.x + token.size.width / 2);
        const int yFromTop = int(24 - token.origin.y - 1.5);
        const uint32_t selected = regexTestPixel(*image, x, yFromTop);
        const uint32_t elsewhere = regexTestPixel(*image, rightToLeft ? 10 : 190, yFromTop);
        EXPECT_NE(selected, elsewhere);
        EXPECT_EQ(elsewhere & 0xFFFFFFu, 0xFFFFFFu);
    }
}
