/*
 * Pins the colour functions of the rendering by comparing what they return for a word of option
 * bits with colours written out here. One test runs a table of functions, calling each entry with
 * no bits and with the dark bit, and the others cover the focus bit, the author tints and the
 * colours that a caller can replace. A replaced colour outlives the call that set it, so the test
 * that sets some puts the built-in ones back, or table rows run after it in the same process would
 * see the wrong colour.
 */
#include "paragraph/drawing/VXRenderingColors.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The option bits are or-ed into the one word that the colour functions take, so dark and focused
// together is 0xC00.
constexpr uint32_t kDark = 0x400;
constexpr uint32_t kFocus = 0x800;

// The leading 1 goes with three components and an alpha, where gray below leads with 0. Components
// are 16 bits wide, so 0xFFFF is full and 0x7FFF about half.
VXFColor rgb(uint16_t r, uint16_t g, uint16_t b, uint16_t a) { return {1, {r, g, b, a, 0}}; }
// Alpha takes the second slot here, not the fourth: gray(0, 0x7FFF) is black at about half
// opacity, and the three slots after it stay zero.
VXFColor gray(uint16_t g, uint16_t a) { return {0, {g, a, 0, 0, 0}}; }

// All checks fail at the same line in here, so the text passed as what has to tell which colour
// was wrong. EXPECT instead of ASSERT lets a loop report each wrong row and not just the first.
void expectColor(VXFColor actual, VXFColor expected, const char* what)
{
    EXPECT_TRUE(VXFColorsEqual(actual, expected))
        << what << ": " << VXFColorDescription(actual).toStdString() << " != " << VXFColorDescription(expected).toStdString();
}

struct Row {
    const char* name;
    // Holds either a colour function as it stands or a lambda that adapts one with other
    // parameters, such as the citation colours that take a bool and no options.
    std::function<VXFColor(uint32_t)> colour;
    // Expected for option word 0, so it is the light form without focus.
    VXFColor light;
    // Expected for kDark alone. Where it equals the light value, the row states that the colour
    // does not follow the dark bit.
    VXFColor dark;
};

// The fixed colours, light and dark, as the rendering uses them.
TEST(RenderingColors, FixedColoursInBothForms)
{
    // Three kinds of expected value occur. Most are literals; 0xE2E2 * 1.25 gives 72602 and is
    // held at 0xFFFF, while 0x9C9C * 1.25 gives 50115, which is 0xC3C3. A factor of 257 widens an
    // 8-bit component, so 38 * 257 is 0x2626. Rows that call a conversion function for the dark
    // value check which conversion is applied, not the numbers it yields.
    const Row rows[] = {
        {"ResizeHandleFill", VXFColor_ResizeHandleFill, gray(0xFFFF, 0xFFFF), gray(0xFFFF, 0xFFFF)},
        {"HiddenCharacters", VXFColor_HiddenCharacters, rgb(0, 0x9999, 0xFFFF, 0xFFFF), rgb(0, 0x9999, 0xFFFF, 0xFFFF)},
        {"GhostIndicator", VXFColor_GhostIndicator, gray(0, 0x7FFF), gray(0xFFFF, 0x7FFF)},
        {"GhostIndicatorHilight", VXFColor_GhostIndicatorHilight, gray(0, 0xFFFF), gray(0xFFFF, 0xFFFF)},
        {"DanglingMention", VXFColor_DanglingMentionColor, rgb(0xBBBB, 0x3030, 0x3030, 0x7FFF), rgb(0xBBBB, 0x3030, 0x3030, 0x7FFF)},
        {"DefaultAutotitle", [](uint32_t o) { return VXFColor_DefaultAutotitleColor(o & kDark); }, gray(0, 0x0F0F), gray(0xFFFF, 0x1717)},
        {"DefaultReference", [](uint32_t) { return VXFColor_DefaultReferenceBackgroundColor(); }, rgb(0xFAE0, 0xCD4F, 0, 0x6666), rgb(0xFAE0, 0xCD4F, 0, 0x6666)},
        {"ClassicCitationFinal", [](uint32_t) { return VXFColor_ClassicCitationColor(true); }, rgb(0x6767, 0x5F5F, 0xFDFD, 0x7FFF), rgb(0x6767, 0x5F5F, 0xFDFD, 0x7FFF)},
        {"ClassicCitationTemp", [](uint32_t) { return VXFColor_ClassicCitationColor(false); }, rgb(0x6969, 0xADAD, 0xDDDD, 0x7FFF), rgb(0x6969, 0xADAD, 0xDDDD, 0x7FFF)},
        {"DefaultCitationFinal", [](uint32_t) { return VXFColor_DefaultCitationColor(true); }, rgb(0x6767, 0x5F5F, 0xFDFD, 0x3FFF), rgb(0x6767, 0x5F5F, 0xFDFD, 0x3FFF)},
        {"DefaultCitationTemp", [](uint32_t) { return VXFColor_DefaultCitationColor(false); }, rgb(0x6969, 0xADAD, 0xDDDD, 0x3FFF), rgb(0x6969, 0xADAD, 0xDDDD, 0x3FFF)},
        {"HyperlinkBackground", VXFColor_HyperlinkBackgroundColor, rgb(0xC8C8, 0xC8C8, 0xDCDC, 0x7FFF), rgb(0xC8C8, 0xC8C8, 0xDCDC, 0x3FFF)},
        {"DefaultFormula", [](uint32_t o) { return VXFColor_DefaultFormulaBackgroundColor(o & kDark); }, rgb(0x1999, 0xB332, 0x1999, 0x6666), rgb(0x1999, 0xB332, 0x1999, 0x7FFF)},
        {"StoryPointBackground", VXFColor_StoryPointBackgroundColor, rgb(0x6262, 0x8181, 0xA5A5, 0xFFFF), rgb(0xC2C2, 0xCECE, 0xDCDC, 0xFFFF)},
        {"StoryPointSideLine", VXFColor_StoryPointSideLineColor, gray(0xA6A6, 0xFFFF), rgb(0xC2C2, 0xCECE, 0xDCDC, 0xFFFF)},
        {"AnnotationPane", VXFColor_AnnotationPaneBackground, gray(0xEAEA, 0xFFFF), gray(0x1515, 0xFFFF)},
        {"BubbleTop", VXFColor_AnnotationBubbleBackgroundColorGradientTop, rgb(0xFCFC, 0xF5F5, 0xC0C0, 0xFFFF), rgb(0x6464, 0x5E5E, 0x4545, 0xFFFF)},
        {"BubbleBottom", VXFColor_AnnotationBubbleBackgroundColorGradientBottom, rgb(0xFCFC, 0xEDED, 0xAEAE, 0xAEAE), rgb(0x4B4B, 0x4646, 0x3333, 0xFFFF)},
        {"BubbleFrame", VXFColor_AnnotationBubbleFrameColor, rgb(0xD6D6, 0xC3C3, 0x7171, 0xAEAE), rgb(0xE2E2, 0xD4D4, 0x9C9C, 0xFFFF)},
        {"CloseButtonNormal", VXFColor_AnnotationBubbleCloseButtonNormalColor, rgb(0xD6D6, 0xC3C3, 0x7171, 0xAEAE), rgb(0xE2E2, 0xD4D4, 0x9C9C, 0xFFFF)},
        // 0.75 and 1.25 of the frame colour, truncated (the dark one limited).
        {"CloseButtonHilighted", VXFColor_AnnotationBubbleCloseButtonHilightedColor, rgb(uint16_t(0xD6D6 * 0.75), uint16_t(0xC3C3 * 0.75), uint16_t(0x7171 * 0.75), 0xAEAE), rgb(0xFFFF, 0xFFFF, 0xC3C3, 0xFFFF)},
        {"MarkupBackground", VXFColor_AnnotationMarkupBackground, rgb(0xFCFC, 0xEDED, 0xAEAE, 0xAEAE), rgb(0x4B4B, 0x4646, 0x3333, 0xFFFF)},
        {"MarkupFrame", VXFColor_AnnotationMarkupFrame, rgb(0xD6D6, 0xC3C3, 0x7171, 0xAEAE), rgb(0xE2E2, 0xD4D4, 0x9C9C, 0xFFFF)},
        {"HooterOverflow", VXFColor_HooterOverflowIndicator, rgb(0x7F7C, 0x5EB7, 0x6147, 0x8F5B), rgb(0xFFFF, 0xBCBC, 0xC0C0, 0x8F5B)},
        {"RevisionStrong", [](uint32_t o) { return VXFColor_RevisionMarksColorWithStrong(true, o); }, gray(0, 0xFFFF), VXFColorConvertToDarkMode(gray(0, 0xFFFF), true)},
        {"RevisionWeak", [](uint32_t o) { return VXFColor_RevisionMarksColorWithStrong(false, o); }, gray(0xA2A2, 0xFFFF), VXFColorConvertToDarkMode(gray(0xA2A2, 0xFFFF), true)},
        {"BibliographyStart", VXFColor_BibliographyMarkGradientStart, rgb(0xA8A8, 0xA8A8, 0xA8A8, 0xFFFF), rgb(0x6B6B, 0x6B6B, 0x6B6B, 0xFFFF)},
        {"BibliographyEnd", VXFColor_BibliographyMarkGradientEnd, rgb(0xE8E8, 0xE8E8, 0xE8E8, 0xFFFF), rgb(0x2B2B, 0x2B2B, 0x2B2B, 0xFFFF)},
        {"InvisibleTableLine", VXFColor_InvisibleTableLineColor, rgb(0, 0, 0xFFFF, 0xFFFF), rgb(0xFFFF, 0, 0xFFFF, 0xFFFF)},
        {"CompactDivider", VXFColor_CompactModePageDividerColor, gray(0, 0xFFFF), gray(0x7FFF, 0xFFFF)},
        {"PageDarkFrame", VXFColor_PageDarkModeHighlightFrame, gray(0x4040, 0xFFFF), gray(0x4040, 0xFFFF)},
        {"FrameGuides", VXFColor_FrameGuidesColor, gray(0xDDDD, 0xFFFF), gray(0x5050, 0xFFFF)},
        {"DropIndicator", VXFColor_DropIndicatorColor, VXFColorBlack(), VXFColorWhite()},
        {"MarkedText", VXFColor_MarkedTextColor, VXFColorMakeSRGB(1.0, 0.933, 0.686, 1.0), VXFColorMakeSRGB(0.596, 0.502, 0.071, 1.0)},
        {"HardCodedCaret", [](uint32_t) { return VXFColor_HardCodedInsertionPointColor(); }, rgb(38 * 257, 114 * 257, 244 * 257, 0xFFFF), rgb(38 * 257, 114 * 257, 244 * 257, 0xFFFF)},
        {"BuiltInAutotitle", VXFColor_AutotitleBackground, gray(0, 0x0F0F), gray(0xFFFF, 0x1717)},
        {"BuiltInFormula", VXFColor_TableFormulaBackground, rgb(0x1999, 0xB332, 0x1999, 0x6666), rgb(0x1999, 0xB332, 0x1999, 0x7FFF)},
        {"BuiltInFinalCitation", VXFColor_FinalCitationBackground, rgb(0x6767, 0x5F5F, 0xFDFD, 0x3FFF), VXFColorConvertByReducingAlphaForDarkMode(rgb(0x6767, 0x5F5F, 0xFDFD, 0x3FFF))},
        {"BuiltInTempCitation", VXFColor_TempCitationBackground, rgb(0x6969, 0xADAD, 0xDDDD, 0x3FFF), VXFColorConvertByReducingAlphaForDarkMode(rgb(0x6969, 0xADAD, 0xDDDD, 0x3FFF))},
        {"UnfocusedSelection", VXFColor_SelectionColor, VXFColorMakeGray(0.824, 1.0), VXFColorMakeGray(0.431, 1.0)},
    };
    for (const Row& row : rows) {
        // Neither call sets kFocus, so a colour that follows focus is held here to its unfocused
        // value: ResizeHandleFill is white in both rows but not when dark and focused.
        expectColor(row.colour(0), row.light, row.name);
        expectColor(row.colour(kDark), row.dark, row.name);
    }
}

// Together with the table this covers the four combinations of the two bits for ResizeHandleFill:
// white for 0, kDark and kFocus alone, and gray 0x2D2D when both are set.
TEST(RenderingColors, FocusChangesOnlyTheColoursThatFollowIt)
{
    expectColor(VXFColor_ResizeHandleFill(kFocus), gray(0xFFFF, 0xFFFF), "light focused");
    expectColor(VXFColor_ResizeHandleFill(kDark | kFocus), gray(0x2D2D, 0xFFFF), "dark focused");
    // The focused light stroke has the components of the hard-coded caret in the table: 38, 114
    // and 244, each times 257.
    expectColor(VXFColor_ResizeStroke(kFocus), rgb(0x2626, 0x7272, 0xF4F4, 0xFFFF), "stroke light");
    expectColor(VXFColor_ResizeStroke(kFocus | kDark), rgb(0x2121, 0x8484, 0xFFFF, 0xFFFF), "stroke dark");
    // Without focus the stroke takes the same gray, 0.824, that the table expects of the unfocused
    // selection.
    expectColor(VXFColor_ResizeStroke(0), VXFColorMakeGray(0.824, 1.0), "stroke unfocused");
    // The selection colour asked for after the bust has to match the dark value in the table,
    // 0.431, so dropping the cache must not change the answer.
    VXFColor_BustSelectionColorCache();
    expectColor(VXFColor_SelectionColor(kDark), VXFColorMakeGray(0.431, 1.0), "unfocused after bust");
}

// The arguments are the author's colour value, the tint and the option bits. Value 3 is used for
// the first six checks so that the tints can be compared with one another.
TEST(RenderingColors, AuthorColoursByTint)
{
    // Base, pale (3) and medium (4) of "purple", light and dark.
    expectColor(VXFColor_AuthorColorWithValueAndType(3, 1, 0), rgb(0xA8A8, 0x7979, 0xC2C2, 0xFFFF), "base light");
    // The base is asked for as tint 0 here and as tint 1 above; both numbers have to lead to it.
    expectColor(VXFColor_AuthorColorWithValueAndType(3, 0, kDark), rgb(0x8686, 0x6060, 0x9B9B, 0xFFFF), "base dark");
    expectColor(VXFColor_AuthorColorWithValueAndType(3, 3, 0), rgb(0xEAEA, 0xD2D2, 0xF7F7, 0xFFFF), "pale light");
    expectColor(VXFColor_AuthorColorWithValueAndType(3, 3, kDark), rgb(0x3232, 0x2424, 0x3939, 0xFFFF), "pale dark");
    expectColor(VXFColor_AuthorColorWithValueAndType(3, 4, 0), rgb(0xC8C8, 0xA5A5, 0xDADA, 0xFFFF), "medium light");
    // The order of the tints turns round in the dark form. In light the red component rises from
    // base 0xA8A8 through medium 0xC8C8 to pale 0xEAEA, but in dark medium 0x2121 is below pale
    // 0x3232.
    expectColor(VXFColor_AuthorColorWithValueAndType(3, 4, kDark), rgb(0x2121, 0x1818, 0x2626, 0xFFFF), "medium dark");
    // Tint 6: the base through the button highlight.
    const VXFColor orange = VXFColor_AuthorColorWithValueAndType(5, 6, 0);
    // The casts truncate as the function must: 0xDFDF is 57311, times 0.75 is 42983.25, and the
    // component is 42983.
    expectColor(orange, rgb(uint16_t(0xDFDF * 0.75), uint16_t(0x7575 * 0.75), uint16_t(0x3A3A * 0.75), 0xFFFF), "tint 6 light");
    const VXFColor orangeDark = VXFColor_AuthorColorWithValueAndType(5, 6, kDark);
    // The dark form brightens by 1.25 instead of dimming. 0xB2B2 gives 57182 after truncation,
    // still below 0xFFFF, so no component reaches the limit here.
    expectColor(orangeDark, rgb(uint16_t(0xB2B2 * 1.25), uint16_t(0x5D5D * 1.25), uint16_t(0x2E2E * 1.25), 0xFFFF), "tint 6 dark");
    // A value outside the table is not read past it.
    expectColor(VXFColor_AuthorColorWithValueAndType(9, 1, 0), VXFColor_AuthorColorWithValueAndType(0, 1, 0), "bad value");
}

// Each block sets a colour, reads it back and then restores the built-in one, since the setters
// change state shared by later calls.
TEST(RenderingColors, UserColoursAndTheirDarkForms)
{
    const VXFColor red = rgb(0xFFFF, 0, 0, 0xFFFF);
    VXColor_SetReferenceBackgroundColor(&red);
    expectColor(VXFColor_ReferenceBackgroundColor(0), red, "custom light");
    // A custom background has no dark colour of its own, so the light one is converted. The flag
    // is false here, unlike in the revision mark rows of the table.
    expectColor(VXFColor_ReferenceBackgroundColor(kDark), VXFColorConvertToDarkMode(red, false), "custom dark");
    // Null drops the custom colour, and the next read has to give the built-in one again.
    VXColor_SetReferenceBackgroundColor(nullptr);
    expectColor(VXFColor_ReferenceBackgroundColor(kDark), rgb(0xFAE0, 0xCD4F, 0, 0x6666), "built-in has no dark form");

    VXFColor_SetHyperlinkTextColor(&red);
    // Unlike the reference background, a link colour that was set comes back unconverted in the
    // dark form.
    expectColor(VXFColor_HyperlinkTextColor(kDark), red, "custom link unchanged in dark");
    VXFColor_SetHyperlinkTextColor(nullptr);

    // The placeholder is a colour value with a meaning of its own. It is read back with kDark set
    // because a dark conversion on the way would make it unrecognisable.
    const VXFColor placeholder = VXFColor_ClassicInsertionPointColorPlaceholder();
    VXFColor_SetInsertionPointColor(&placeholder);
    const VXFColor caret = VXFColor_InsertionPointColor(kDark);
    EXPECT_TRUE(VXFColor_IsClassicInsertionPointColorPlaceholder(&caret));
    VXFColor_SetInsertionPointColor(nullptr);
    // With nothing set the answer is not pinned to a value, just required to differ from the
    // placeholder.
    const VXFColor systemCaret = VXFColor_InsertionPointColor(0);
    EXPECT_FALSE(VXFColor_IsClassicInsertionPointColorPlaceholder(&systemCaret));

    // The flag chooses between final and temporary citations; true must leave the temporary colour
    // at its built-in value.
    VXFColor_SetCitationColor(red, true);
    expectColor(VXFColor_FinalCitationBackground(0), red, "final citation");
    expectColor(VXFColor_TempCitationBackground(0), rgb(0x6969, 0xADAD, 0xDDDD, 0x3FFF), "temporary untouched");
    // Citation colours are set by value, so there is no null to reset them with; this call brings
    // back the colours that the BuiltInFinalCitation row relies on.
    VXFColor_InitCitationColors();
}

} // namespace
