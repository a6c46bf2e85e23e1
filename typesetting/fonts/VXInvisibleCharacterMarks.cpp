/*
 * Turns reserved glyph numbers into small marks painted as filled rectangles.
 * VXDrawInvisibleCharacterMark sorts a glyph into a kind, tests the view option bit of that kind
 * and calls the matching drawing function. Those functions work out an origin from the point and
 * the writing direction and, except for the soft hyphen, pass a list of offsets to fillMark.
 * Nothing is kept between calls and no fill colour is set here, so the caller has to set it first.
 */
#include "typesetting/fonts/VXInvisibleCharacterMarks.h"

#include "typesetting/glyphs/VXRenderingDelegate.h"

#include <initializer_list>

namespace {

struct MarkRect {
    double dx, dy, width, height;
};

// Offsets are relative to the origin, so a figure moves as a whole when a caller shifts only the
// origin. A null context draws nothing.
void fillMark(pf::GraphicsContext* context, pf::Point origin, std::initializer_list<MarkRect> rects)
{
    if (!context)
        return;
    for (const MarkRect& r : rects)
        context->fillRect({{origin.x + r.dx, origin.y + r.dy}, {r.width, r.height}});
}

} // namespace

VXFColor VXFColor_HiddenCharacters(uint32_t) { return {1, {0x0000, 0x9999, 0xFFFF, 0xFFFF, 0}}; }

void drawHiddenSpace(pf::GraphicsContext* context, bool rtl, pf::Point p, double advance, double size)
{
    // A positive advance centres the one-point dot: p.x 10 and advance 6 give 12.5, so it covers
    // 12.5 to 13.5 around the middle at 13. Otherwise the dot sits one point away from p.x, on the
    // side the text runs to.
    const double x = advance > 0 ? p.x + advance / 2 - 0.5 : (rtl ? p.x - 2 : p.x + 1);
    fillMark(context, {x, p.y + size / 3 - 1}, {{0, 0, 1, 1}});
}

void drawHiddenTab(pf::GraphicsContext* context, bool rtl, pf::Point p, double advance, double size)
{
    const double y = p.y + size / 4 - 2;
    // The arrow has a direction, so right to left needs a mirrored list and not just another
    // origin. The figure is 6 wide, so subtracting 6 ends it flush with p.x + advance.
    if (rtl)
        fillMark(context, {p.x + advance - 6, y}, {{2, 0, 1, 1}, {1, 1, 2, 1}, {0, 2, 6, 1}, {1, 3, 2, 1}, {2, 4, 1, 1}});
    else
        fillMark(context, {p.x, y}, {{3, 0, 1, 1}, {3, 1, 2, 1}, {0, 2, 6, 1}, {3, 3, 2, 1}, {3, 4, 1, 1}});
}

void drawHiddenReturn(pf::GraphicsContext* context, bool rtl, pf::Point p)
{
    // No advance is used: the 5-wide figure starts 1 after the point, or 6 before it so that the
    // same one-point gap remains.
    fillMark(context, {rtl ? p.x - 6 : p.x + 1, p.y - 1}, {{0, 4, 1, 2}, {1, 3, 1, 4}, {2, 0, 1, 7}, {3, 6, 1, 1}, {4, 0, 1, 7}});
}

void drawHiddenLineBreak(pf::GraphicsContext* context, bool rtl, pf::Point p, double advance)
{
    fillMark(context, {rtl ? p.x + advance - 5 : p.x, p.y - 1}, {{2, 0, 1, 7}, {0, 2, 5, 1}, {1, 1, 3, 1}});
}

void drawHiddenPageBreak(pf::GraphicsContext* context, bool rtl, pf::Point p, double advance)
{
    // The figure is 7 wide, so subtracting 8 leaves a one-point gap at the far end, matching the
    // p.x + 1 of left to right.
    fillMark(context, {rtl ? p.x + advance - 8 : p.x + 1, p.y - 1},
             {{0, 0, 1, 8}, {6, 0, 1, 8}, {1, 7, 5, 1}, {2, 0, 3, 1}, {3, -1, 1, 7}});
}

void drawHiddenPageStyleBreak(pf::GraphicsContext* context, bool rtl, pf::Point p, double advance)
{
    fillMark(context, {rtl ? p.x + advance - 8 : p.x + 1, p.y - 3},
             {{0, 0, 8, 1}, {0, 2, 8, 1}, {0, 10, 6, 1}, {0, 3, 1, 7}, {7, 3, 1, 6}, {5, 8, 2, 2}});
}

void drawHiddenSectionBreak(pf::GraphicsContext* context, bool rtl, pf::Point p, double advance)
{
    // Here the figure is 8 wide, so the same one-point gap takes 9.
    fillMark(context, {rtl ? p.x + advance - 9 : p.x + 1, p.y - 3},
             {{0, 2, 8, 1}, {0, 4, 6, 1}, {0, 5, 1, 6}, {1, 10, 3, 1}, {5, 5, 1, 4}, {3, 8, 2, 2}, {5, 10, 2, 2},
              {2, 12, 4, 1}, {7, 6, 1, 5}});
}

void drawHiddenColumnBreak(pf::GraphicsContext* context, bool rtl, pf::Point p, double advance)
{
    fillMark(context, {rtl ? p.x + advance - 8 : p.x + 1, p.y},
             {{0, 2, 3, 1}, {0, 4, 3, 1}, {0, 6, 3, 1}, {0, 8, 3, 1}, {4, 0, 3, 1}, {4, 2, 3, 1}, {4, 4, 3, 1},
              {4, 6, 3, 1}, {4, 8, 3, 1}});
}

void drawHiddenSoftHyphen(pf::GraphicsContext* context, pf::Point p, double size)
{
    // A vertical bar scaled by size: size 16 covers p.y - 2 to p.y + 10. It bypasses fillMark and
    // therefore tests the context itself.
    if (context)
        context->fillRect({{p.x - 1, p.y - size / 8}, {1, 3 * size / 4}});
}

void VXDrawInvisibleCharacterMark(pf::GraphicsContext* context, uint16_t glyph, uint16_t spaceGlyph, bool rtl,
                                  pf::Point p, double advance, double size, uint32_t viewOptions)
{
    const auto shown = [viewOptions](uint32_t bit) { return (viewOptions & bit) != 0; };
    // The font's own space glyph is tested in this first branch, so it counts as a space whatever
    // its number. The kind is chosen before its option bit is tested, so a kind that is switched
    // off draws nothing and does not fall through to a later branch.
    if ((glyph >= 0xFFF5 && glyph <= 0xFFFB) || glyph == spaceGlyph) {
        if (shown(VXShowInvisibleSpaces))
            drawHiddenSpace(context, rtl, p, advance, size);
    } else if (glyph >= 0xFFEE && glyph <= 0xFFF4) {
        if (shown(VXShowInvisibleTabs))
            drawHiddenTab(context, rtl, p, advance, size);
    } else if (glyph == 0xFFEC) {
        if (shown(VXShowInvisibleParagraphEnds))
            drawHiddenReturn(context, rtl, p);
    } else if (glyph == 0xFFED) {
        if (shown(VXShowInvisibleLineBreaks))
            drawHiddenLineBreak(context, rtl, p, advance);
    } else if (glyph == 0xFFEB) {
        if (shown(VXShowInvisiblePageBreaks))
            drawHiddenPageBreak(context, rtl, p, advance);
    } else if (glyph == 0xFFE9) {
        if (shown(VXShowInvisiblePageStyleBreaks))
            drawHiddenPageStyleBreak(context, rtl, p, advance);
    } else if (glyph == 0xFFE7) {
        if (shown(VXShowInvisibleColumnBreaks))
            drawHiddenColumnBreak(context, rtl, p, advance);
    } else if (glyph == 0xFFE8) {
        if (shown(VXShowInvisibleSectionBreaks))
            drawHiddenSectionBreak(context, rtl, p, advance);
    } else if ((glyph == 0xFFEA && shown(VXShowInvisibleSoftHyphens)) || (glyph == 0xFFFC && shown(VXShowInvisibleSpaces))) {
        // 0xFFFC shares this bar with the soft hyphen but follows the option for spaces.
        drawHiddenSoftHyphen(context, p, size);
    }
}
