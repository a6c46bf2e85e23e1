// The editor's layout: units laid out in order, mirrored in a right-to-left
// paragraph, one line that grows in single-line mode, wrapped lines that
// stay inside the frame otherwise; mixed directions in the visual order
// FriBidi gives, with carets, hits and selections on the sides each run
// reads from; and what the drawing shows of it.

#include "find-ui/tests/RegexEditorFixture.h"

#include "find/testing/RegexPlainTextReading.h"

#include "pf/GraphicsContext.h"

#include <cairo.h>
#include <fribidi.h>

#include <algorithm>
#include <memory>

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
        // Latin reads left to right and Hebrew right to left, whatever the
        // default direction says.
        auto editor = makeEditor(300, 24);
        editor->setDefaultRightToLeft(!rightToLeft);
        editor->setRegex(VXRegexWithPlainTextRepresentation(
            rightToLeft ? QStringLiteral("(\u05D0\u05D1)+\u05D2\\d") : QStringLiteral("(ab)+c\\d")));
        EXPECT_EQ(editor->paragraphRightToLeft(), rightToLeft);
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
        // Tokens alone have no direction of their own: the default decides.
        auto editor = makeEditor(200, 24);
        editor->setDefaultRightToLeft(rightToLeft);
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

namespace {

// A layout of a display string written with '#' for a token, every unit 10
// wide, the end-of-text unit added.
std::unique_ptr<VXRegexEditorLayout> regexTestBidiLayout(const QString& written, bool defaultRightToLeft,
                                                         double frameWidth = 0)
{
    QString display = written;
    display.replace(QLatin1Char('#'), QChar(0xF701));
    display.append(QChar(0x0003));
    return std::make_unique<VXRegexEditorLayout>(
        *pf::AttributedString::create(display), frameWidth, defaultRightToLeft, 20.0,
        [](const QString& run, bool) { return std::vector<double>(size_t(run.size()), 10.0); });
}

// The written units from left to right, line after line (without the end).
QString regexTestShown(const VXRegexEditorLayout& layout, const QString& written)
{
    QString shown;
    for (uint64_t line = 0; line < layout.lineCount(); ++line) {
        double x = -1;
        for (uint64_t offset : layout.visualOrderOfLine(line)) {
            if (offset >= uint64_t(written.size()))
                continue;
            EXPECT_GT(layout.boxAtOffset(offset).origin.x, x) << "boxes out of order at " << offset;
            x = layout.boxAtOffset(offset).origin.x;
            shown.append(written.at(qsizetype(offset)));
        }
    }
    return shown;
}

// FriBidi's visual order of one line, a token as an object replacement
// character, the paragraph's direction from its first strong character.
QString regexTestFribidiShown(const QString& written, bool defaultRightToLeft, bool* rightToLeft)
{
    std::vector<FriBidiChar> chars;
    for (QChar c : written)
        chars.push_back(c == QLatin1Char('#') ? 0xFFFC : c.unicode());
    const FriBidiStrIndex n = FriBidiStrIndex(chars.size());
    std::vector<FriBidiCharType> types(chars.size());
    std::vector<FriBidiBracketType> brackets(chars.size());
    std::vector<FriBidiLevel> levels(chars.size());
    fribidi_get_bidi_types(chars.data(), n, types.data());
    fribidi_get_bracket_types(chars.data(), n, types.data(), brackets.data());
    FriBidiParType base = defaultRightToLeft ? FRIBIDI_PAR_WRTL : FRIBIDI_PAR_WLTR;
    EXPECT_GT(fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &base, levels.data()), 0);
    *rightToLeft = base == FRIBIDI_PAR_RTL || base == FRIBIDI_PAR_WRTL;
    std::vector<FriBidiStrIndex> map(chars.size());
    for (FriBidiStrIndex i = 0; i < n; ++i)
        map[size_t(i)] = i;
    EXPECT_GT(fribidi_reorder_line(FRIBIDI_FLAGS_DEFAULT, types.data(), n, 0, base, levels.data(), nullptr, map.data()),
              0);
    QString shown;
    for (FriBidiStrIndex v = 0; v < n; ++v)
        shown.append(written.at(qsizetype(map[size_t(v)])));
    return shown;
}

} // namespace

TEST(RegexEditorLayout, mixedLinesStandInTheVisualOrderFribidiGives)
{
    const struct {
        const char16_t* written;
        bool defaultRightToLeft;
    } cases[] = {
        {u"abc \u05D0\u05D1\u05D2 def", false},
        {u"\u05D0\u05D1\u05D2 abc \u05D3\u05D4\u05D5", false},
        {u"ab 12 \u05D0\u05D1", false},
        {u"\u05D0\u05D1 12 cd", false},
        {u"\u0633\u0644\u0627\u0645 123 \u0639\u0627\u0644\u0645", false},
        {u"abc \u0633\u0644\u0627\u0645 45.6", false},
        {u"a#\u05D1#c", false},
        {u"xy \u05D0#\u05D1 z", false},
        {u"#\u05D0\u05D1#", false},
        {u"12 #", false},
        {u"12 #", true},
        {u"## ab", true},
        {u"\u05D0\u05D1, cd ef!", false},
    };
    for (const auto& c : cases) {
        const QString written = QString::fromUtf16(c.written);
        SCOPED_TRACE(written.toStdString());
        bool rightToLeft = false;
        const QString expected = regexTestFribidiShown(written, c.defaultRightToLeft, &rightToLeft);
        const auto layout = regexTestBidiLayout(written, c.defaultRightToLeft);
        EXPECT_EQ(regexTestShown(*layout, written).toStdString(), expected.toStdString());
        EXPECT_EQ(layout->rightToLeft(), rightToLeft);
    }
}

TEST(RegexEditorLayout, caretsAndHitsFollowEachRunsDirection)
{
    // "ab אב": a b space ב א, the end at the right (x 0 to 50).
    const auto ltr = regexTestBidiLayout(QString::fromUtf16(u"ab \u05D0\u05D1"), false);
    // "אב ab": the end at the left, a b space ב א.
    const auto rtl = regexTestBidiLayout(QString::fromUtf16(u"\u05D0\u05D1 ab"), false);
    const struct {
        const VXRegexEditorLayout* layout;
        VXCharacterEdge edge;
        double caretX;
    } carets[] = {
        {ltr.get(), {0, true}, 0},  {ltr.get(), {3, true}, 50}, {ltr.get(), {3, false}, 30},
        {ltr.get(), {5, false}, 30}, {ltr.get(), {4, true}, 40}, {ltr.get(), {5, true}, 50},
        {rtl.get(), {0, true}, 50}, {rtl.get(), {3, true}, 0},  {rtl.get(), {3, false}, 20},
        {rtl.get(), {5, false}, 20}, {rtl.get(), {5, true}, 0},
    };
    for (const auto& c : carets) {
        SCOPED_TRACE(testing::Message() << (c.layout == ltr.get() ? "ltr " : "rtl ") << c.edge.offset << ' '
                                        << c.edge.leadingEdge);
        EXPECT_DOUBLE_EQ(c.layout->caretRectForEdge(c.edge).origin.x, c.caretX);
    }
    const struct {
        const VXRegexEditorLayout* layout;
        double x;
        VXCharacterEdge edge;
    } hits[] = {
        {ltr.get(), -5, {0, true}}, {ltr.get(), 45, {3, true}}, {ltr.get(), 42, {4, false}},
        {ltr.get(), 38, {4, true}}, {ltr.get(), 32, {5, false}}, {ltr.get(), 80, {5, true}},
        {rtl.get(), 60, {0, true}}, {rtl.get(), 2, {3, true}},   {rtl.get(), 18, {5, false}},
        {rtl.get(), -3, {5, true}},
    };
    for (const auto& h : hits) {
        SCOPED_TRACE(testing::Message() << (h.layout == ltr.get() ? "ltr " : "rtl ") << h.x);
        const VXCharacterEdge edge = h.layout->hitTest({h.x, 5});
        EXPECT_EQ(edge.offset, h.edge.offset);
        EXPECT_EQ(edge.leadingEdge, h.edge.leadingEdge);
        // A hit lands on the caret drawn nearest the point.
        EXPECT_NEAR(h.layout->caretRectForEdge(edge).origin.x, std::clamp(h.x, 0.0, 50.0), 5.0);
    }
}

TEST(RegexEditorLayout, selectionCoversTheRunsItReachesAsDrawn)
{
    // "ab אבג": selecting "b א" covers b and the space (10 to 30) and the
    // rightmost letter (50 to 60), apart.
    const auto layout = regexTestBidiLayout(QString::fromUtf16(u"ab \u05D0\u05D1\u05D2"), false);
    const std::vector<pf::Rect> rects = layout->selectionRectsForRange(pf::makeRange(1, 3));
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_DOUBLE_EQ(rects[0].origin.x, 10);
    EXPECT_DOUBLE_EQ(rects[0].size.width, 20);
    EXPECT_DOUBLE_EQ(rects[1].origin.x, 50);
    EXPECT_DOUBLE_EQ(rects[1].size.width, 10);
}

TEST(RegexEditorLayout, wrappedRightToLeftLinesEndWithTheirSpaceOnTheLeft)
{
    // Two lines of a 60-wide frame. The first ends in a space between Latin
    // words, which goes to the line's end (its left) rather than staying in
    // the Latin run; the second stands against the right edge.
    const QString written = QString::fromUtf16(u"\u05D0\u05D1 ab cd");
    const auto layout = regexTestBidiLayout(written, false, 60);
    ASSERT_EQ(layout->lineCount(), 2u);
    EXPECT_EQ(regexTestShown(*layout, written).toStdString(),
              QString::fromUtf16(u" ab \u05D1\u05D0cd").toStdString());
    EXPECT_DOUBLE_EQ(layout->boxAtOffset(5).origin.x, 0);
    EXPECT_DOUBLE_EQ(pf::maxX(layout->boxAtOffset(0)), 60);
    EXPECT_DOUBLE_EQ(pf::maxX(layout->boxAtOffset(7)), 60);
}
