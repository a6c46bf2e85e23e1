/*
 * Draws the toolbar's pictures in one grey level, each from a few lines, rectangles and arcs. The
 * drawing function sets both colours and a line width of 1, then picks a helper by the beginning
 * of the name. The helpers place their shapes as fractions of the rectangle, so one helper serves
 * both sizes the name list gives. They take the colours from the context and change the line width
 * only where they need another, so they depend on that setup.
 */
#include "controls/images/VXToolbarImages.h"

#include <cmath>

namespace {

// Base names without a size. Each one needs a branch in VXDrawToolbarImage, since a name that
// matches none there is left blank.
const char* const kPictures[] = {"doc_toolbar_insert_table",    "doc_toolbar_search",       "doc_toolbar_track_changes_n",
                                 "doc_toolbar_track_changes_h", "doc_toolbar_add_annotation", "doc_toolbar_full_screen",
                                 "doc_toolbar_export",          "doc_toolbar_sort",         "doc_toolbar_insert_image",
                                 "doc_toolbar_insert_hyperlink", "doc_toolbar_insert_equation", "doc_toolbar_insert_note",
                                 "doc_toolbar_insert_autotitle",
                                 "doc_toolbar_insert_bookmark", "doc_toolbar_insert_date",  "doc_toolbar_insert_reference",
                                 "doc_toolbar_insert_break",    "doc_toolbar_show",         "doc_toolbar_print",
                                 "doc_toolbar_save",            "doc_toolbar_undo",         "doc_toolbar_redo",
                                 "doc_toolbar_cut",             "doc_toolbar_copy",         "doc_toolbar_paste",
                                 "doc_toolbar_toggle_palettes", "doc_toolbar_spell_check",  "doc_toolbar_insert_text_box",
                                 "doc_toolbar_reference_inspector"};

// A grid of three rows and three columns.
void drawTable(pf::GraphicsContext& c, const pf::Rect& r)
{
    const pf::Rect frame = pf::insetRect(r, r.size.width * 0.1, r.size.height * 0.15);
    c.beginPath();
    // The half point moves the one-point outline inward, so that it lies wholly inside the frame
    // instead of straddling its edge.
    c.addRect(pf::insetRect(frame, 0.5, 0.5));
    c.strokePath();
    for (int i = 1; i < 3; ++i) {
        // Rounding and then adding a half centres a one-point line on a whole point. In a 24-point
        // picture at the origin the first column line falls at 2.4 + 6.4 = 8.8, becomes 9.5 and
        // covers exactly 9 to 10.
        const double x = std::round(frame.origin.x + frame.size.width * i / 3) + 0.5;
        const double y = std::round(frame.origin.y + frame.size.height * i / 3) + 0.5;
        c.strokeLineSegment({x, frame.origin.y}, {x, pf::maxY(frame)});
        c.strokeLineSegment({frame.origin.x, y}, {pf::maxX(frame), y});
    }
    // The top third is filled as a header row; it covers the column lines there, which have the
    // same colour.
    c.fillRect(pf::makeRect(frame.origin.x, pf::maxY(frame) - frame.size.height / 3, frame.size.width,
                            frame.size.height / 3));
}

// A lens with its handle to the lower right.
void drawLens(pf::GraphicsContext& c, const pf::Rect& r)
{
    const double radius = r.size.width * 0.28;
    const pf::Point centre{r.origin.x + r.size.width * 0.42, r.origin.y + r.size.height * 0.58};
    c.setLineWidth(r.size.width / 12);
    c.beginPath();
    c.addArc(centre, radius, 0, 2 * M_PI, false);
    c.closePath();
    c.strokePath();
    c.setLineWidth(r.size.width / 7);
    // On a diagonal the ring's edge lies 0.707 of the radius away in x and in y, so 0.72 starts
    // the handle just on the ring and leaves the lens clear.
    const double reach = radius * 0.72;
    c.strokeLineSegment({centre.x + reach, centre.y - reach},
                        {pf::maxX(r) - r.size.width * 0.12, r.origin.y + r.size.height * 0.12});
}

// A pen slanting down to a line it writes; the line faint while off.
void drawPen(pf::GraphicsContext& c, const pf::Rect& r, bool on, double level)
{
    const double w = r.size.width, h = r.size.height;
    c.setLineWidth(w / 8);
    c.strokeLineSegment({r.origin.x + w * 0.38, r.origin.y + h * 0.32}, {r.origin.x + w * 0.8, r.origin.y + h * 0.85});
    // The nib is filled before the colour below may turn faint, so the pen looks the same on and
    // off.
    c.beginPath();
    c.moveTo({r.origin.x + w * 0.3, r.origin.y + h * 0.22});
    c.lineTo({r.origin.x + w * 0.44, r.origin.y + h * 0.26});
    c.lineTo({r.origin.x + w * 0.33, r.origin.y + h * 0.37});
    c.closePath();
    c.fillPath();
    // This leaves the faint colour as the context's fill, so anything solid has to be drawn
    // earlier.
    c.setFillColor(level, level, level, on ? 1 : 0.35);
    // The minimum keeps the line from thinning away: at 18 points 0.08 of the height is 1.44 and
    // 1.5 is used, at 24 points it is 1.92.
    c.fillRect(pf::makeRect(r.origin.x + w * 0.1, r.origin.y + h * 0.1, w * 0.8, std::max(1.5, h * 0.08)));
}

// A speech bubble with its tail at the lower left.
void drawBubble(pf::GraphicsContext& c, const pf::Rect& r)
{
    const double w = r.size.width, h = r.size.height;
    const pf::Rect body = pf::makeRect(r.origin.x + w * 0.1, r.origin.y + h * 0.3, w * 0.8, h * 0.55);
    c.setLineWidth(w / 14);
    c.beginPath();
    c.addRect(body);
    c.strokePath();
    c.beginPath();
    // The tail's two upper corners lie on the lower edge of the body, so the filled triangle joins
    // the outline without a gap.
    c.moveTo({body.origin.x + w * 0.2, body.origin.y});
    c.lineTo({body.origin.x + w * 0.12, r.origin.y + h * 0.1});
    c.lineTo({body.origin.x + w * 0.38, body.origin.y});
    c.closePath();
    c.fillPath();
    // The two lines of writing stand at one and two thirds of the body's height; in a 24-point
    // picture these are 11.6 and 16 above the bottom.
    for (int line = 1; line <= 2; ++line)
        c.fillRect(pf::makeRect(body.origin.x + w * 0.15, body.origin.y + body.size.height * line / 3, w * 0.5,
                                std::max(1.0, h * 0.05)));
}

// Four corners pointing out.
void drawCorners(pf::GraphicsContext& c, const pf::Rect& r)
{
    const pf::Rect frame = pf::insetRect(r, r.size.width * 0.12, r.size.height * 0.12);
    // One arm length, taken from the width, serves both directions; the listed pictures are
    // square, so the corners come out even.
    const double arm = frame.size.width * 0.32;
    c.setLineWidth(r.size.width / 10);
    for (const double x : {frame.origin.x, pf::maxX(frame)})
        for (const double y : {frame.origin.y, pf::maxY(frame)}) {
            // Comparing the doubles exactly works because x is a copy of one of the two edges. The
            // arm runs inward from it: rightwards from the left edge, leftwards from the right.
            const double dx = x == frame.origin.x ? arm : -arm;
            const double dy = y == frame.origin.y ? arm : -arm;
            c.strokeLineSegment({x, y}, {x + dx, y});
            c.strokeLineSegment({x, y}, {x, y + dy});
        }
}

// A tray with an arrow rising out of it.
void drawExport(pf::GraphicsContext& c, const pf::Rect& r)
{
    const double w = r.size.width, h = r.size.height, x = r.origin.x, y = r.origin.y;
    c.setLineWidth(w / 12);
    c.strokeLineSegment({x + w * 0.15, y + h * 0.45}, {x + w * 0.15, y + h * 0.12});
    c.strokeLineSegment({x + w * 0.15, y + h * 0.12}, {x + w * 0.85, y + h * 0.12});
    c.strokeLineSegment({x + w * 0.85, y + h * 0.12}, {x + w * 0.85, y + h * 0.45});
    // The shaft runs up into the head but stops at 0.85, below the tip at 0.9, which keeps the
    // point sharp.
    c.strokeLineSegment({x + w * 0.5, y + h * 0.3}, {x + w * 0.5, y + h * 0.85});
    c.beginPath();
    c.moveTo({x + w * 0.28, y + h * 0.62});
    c.lineTo({x + w * 0.5, y + h * 0.9});
    c.lineTo({x + w * 0.72, y + h * 0.62});
    c.closePath();
    c.fillPath();
}

// Lines growing shorter downwards.
void drawSort(pf::GraphicsContext& c, const pf::Rect& r)
{
    const double w = r.size.width, h = r.size.height;
    // From the top the widths are 0.76, 0.61, 0.46 and 0.31 of the picture. A fifth line would
    // still have width, 0.16, but would start at 0.03 of the height, almost on the lower edge.
    for (int line = 0; line < 4; ++line)
        c.fillRect(pf::makeRect(r.origin.x + w * 0.12, r.origin.y + h * (0.75 - line * 0.18), w * (0.76 - line * 0.15),
                                std::max(1.5, h * 0.09)));
}

// A frame with a hill and a sun.
void drawImage(pf::GraphicsContext& c, const pf::Rect& r)
{
    const double w = r.size.width, h = r.size.height, x = r.origin.x, y = r.origin.y;
    const pf::Rect frame = pf::insetRect(r, w * 0.1, h * 0.18);
    c.beginPath();
    c.addRect(pf::insetRect(frame, 0.5, 0.5));
    c.strokePath();
    c.beginPath();
    // The hill's outline follows the frame's lower corners, so it fills the foot of the picture
    // from side to side.
    c.moveTo({frame.origin.x, frame.origin.y});
    c.lineTo({x + w * 0.4, y + h * 0.6});
    c.lineTo({x + w * 0.6, y + h * 0.4});
    c.lineTo({pf::maxX(frame), y + h * 0.55});
    c.lineTo({pf::maxX(frame), frame.origin.y});
    c.closePath();
    c.fillPath();
    c.beginPath();
    // The sun's lowest point is at about 0.61 of the height, clear of the slope, which is at 0.45
    // below it.
    c.addArc({x + w * 0.7, y + h * 0.68}, w * 0.07, 0, 2 * M_PI, false);
    c.closePath();
    c.fillPath();
}

// Two links of a chain, crossing.
void drawLink(pf::GraphicsContext& c, const pf::Rect& r)
{
    const double w = r.size.width, h = r.size.height, x = r.origin.x, y = r.origin.y;
    c.setLineWidth(w / 12);
    // The same offset moves the second link right and up. The links share the widths from 0.42 to
    // 0.57, and their facing edges are only 0.04 of the height apart, less than the stroke of a
    // twelfth, so in a square picture the outlines touch.
    for (const double offset : {0.0, 0.3}) {
        c.beginPath();
        c.addRect(pf::makeRect(x + w * (0.12 + offset), y + h * (0.22 + offset), w * 0.45, h * 0.26));
        c.strokePath();
    }
}

// A summation sign.
void drawSum(pf::GraphicsContext& c, const pf::Rect& r)
{
    const double w = r.size.width, h = r.size.height, x = r.origin.x, y = r.origin.y;
    c.setLineWidth(w / 10);
    // The strokes follow one pen movement, each starting where the last ended: top bar, in to the
    // middle, back out, bottom bar. Moving a bend therefore means changing two strokes.
    c.strokeLineSegment({x + w * 0.75, y + h * 0.85}, {x + w * 0.25, y + h * 0.85});
    c.strokeLineSegment({x + w * 0.25, y + h * 0.85}, {x + w * 0.55, y + h * 0.5});
    c.strokeLineSegment({x + w * 0.55, y + h * 0.5}, {x + w * 0.25, y + h * 0.15});
    c.strokeLineSegment({x + w * 0.25, y + h * 0.15}, {x + w * 0.75, y + h * 0.15});
}

// Lines of text with a raised mark and a short rule under them.
void drawNote(pf::GraphicsContext& c, const pf::Rect& r)
{
    const double w = r.size.width, h = r.size.height, x = r.origin.x, y = r.origin.y;
    c.fillRect(pf::makeRect(x + w * 0.1, y + h * 0.72, w * 0.55, std::max(1.5, h * 0.08)));
    // The mark reaches from 0.7 to 0.9 of the height while the line beside it ends at 0.8, which
    // makes it look raised.
    c.fillRect(pf::makeRect(x + w * 0.72, y + h * 0.7, w * 0.12, h * 0.2));
    c.fillRect(pf::makeRect(x + w * 0.1, y + h * 0.5, w * 0.8, std::max(1.5, h * 0.08)));
    // The rule is thinner than the text above it, 1.2 against 1.92 in a 24-point picture, so that
    // it reads as a divider.
    c.fillRect(pf::makeRect(x + w * 0.1, y + h * 0.3, w * 0.35, std::max(1.0, h * 0.05)));
    c.fillRect(pf::makeRect(x + w * 0.1, y + h * 0.12, w * 0.7, std::max(1.0, h * 0.06)));
}

// A heavy heading line with a number before it, over lighter text.
void drawHeading(pf::GraphicsContext& c, const pf::Rect& r)
{
    const double w = r.size.width, h = r.size.height, x = r.origin.x, y = r.origin.y;
    // The number and the heading bar differ in height but are both centred at 0.76 of the
    // picture's height, so they sit on one line.
    c.fillRect(pf::makeRect(x + w * 0.1, y + h * 0.65, w * 0.14, h * 0.22));
    c.fillRect(pf::makeRect(x + w * 0.32, y + h * 0.68, w * 0.58, h * 0.16));
    c.fillRect(pf::makeRect(x + w * 0.1, y + h * 0.4, w * 0.8, std::max(1.0, h * 0.06)));
    c.fillRect(pf::makeRect(x + w * 0.1, y + h * 0.22, w * 0.6, std::max(1.0, h * 0.06)));
}

// A ribbon with a notch at its foot.
void drawBookmark(pf::GraphicsContext& c, const pf::Rect& r)
{
    const double w = r.size.width, h = r.size.height, x = r.origin.x, y = r.origin.y;
    c.beginPath();
    c.moveTo({x + w * 0.28, y + h * 0.9});
    c.lineTo({x + w * 0.72, y + h * 0.9});
    c.lineTo({x + w * 0.72, y + h * 0.1});
    // The middle of the foot rises 0.2 of the height above its two corners; this single point
    // makes the notch.
    c.lineTo({x + w * 0.5, y + h * 0.3});
    c.lineTo({x + w * 0.28, y + h * 0.1});
    c.closePath();
    c.fillPath();
}

// A calendar leaf: a frame with a heavy top and a grid of days.
void drawDate(pf::GraphicsContext& c, const pf::Rect& r)
{
    const double w = r.size.width, h = r.size.height;
    const pf::Rect frame = pf::insetRect(r, w * 0.12, h * 0.12);
    c.beginPath();
    c.addRect(pf::insetRect(frame, 0.5, 0.5));
    c.strokePath();
    c.fillRect(pf::makeRect(frame.origin.x, pf::maxY(frame) - h * 0.2, frame.size.width, h * 0.2));
    // The days are placed within the frame and sized by the whole picture. The upper row ends at
    // about 0.55 of the height, below the heavy top, which starts at 0.68.
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            c.fillRect(pf::makeRect(frame.origin.x + frame.size.width * (0.15 + column * 0.28),
                                    frame.origin.y + frame.size.height * (0.15 + row * 0.28), w * 0.1, h * 0.1));
}

// An arrow curling back to a mark.
void drawReference(pf::GraphicsContext& c, const pf::Rect& r)
{
    const double w = r.size.width, h = r.size.height, x = r.origin.x, y = r.origin.y;
    c.setLineWidth(w / 12);
    c.strokeLineSegment({x + w * 0.15, y + h * 0.2}, {x + w * 0.15, y + h * 0.7});
    // The shaft ends at 0.7 of the width, past the head's base at 0.62, so no gap shows between
    // them.
    c.strokeLineSegment({x + w * 0.15, y + h * 0.7}, {x + w * 0.7, y + h * 0.7});
    c.beginPath();
    c.moveTo({x + w * 0.62, y + h * 0.9});
    c.lineTo({x + w * 0.9, y + h * 0.7});
    c.lineTo({x + w * 0.62, y + h * 0.5});
    c.closePath();
    c.fillPath();
    c.fillRect(pf::makeRect(x + w * 0.55, y + h * 0.12, w * 0.3, h * 0.2));
}

// Two page halves apart at a dashed rule.
void drawBreak(pf::GraphicsContext& c, const pf::Rect& r)
{
    const double w = r.size.width, h = r.size.height, x = r.origin.x, y = r.origin.y;
    // Both halves go into one path and are stroked together. They leave the heights from 0.38 to
    // 0.62 free for the rule.
    c.beginPath();
    c.addRect(pf::makeRect(x + w * 0.2 + 0.5, y + h * 0.62 + 0.5, w * 0.6, h * 0.3));
    c.addRect(pf::makeRect(x + w * 0.2 + 0.5, y + h * 0.08 + 0.5, w * 0.6, h * 0.3));
    c.strokePath();
    // Dashes of 0.14 with gaps of 0.10 run from 0.08 to 0.94 of the width, so the rule extends
    // past the pages on both sides.
    for (int dash = 0; dash < 4; ++dash)
        c.fillRect(pf::makeRect(x + w * (0.08 + dash * 0.24), y + h * 0.47, w * 0.14, std::max(1.0, h * 0.06)));
}

// An eye.
void drawEye(pf::GraphicsContext& c, const pf::Rect& r)
{
    const double w = r.size.width, h = r.size.height, x = r.origin.x, y = r.origin.y;
    c.setLineWidth(w / 14);
    c.beginPath();
    // The lids are four straight sides meeting at the corners of the eye, which stays simple
    // enough to read at 18 points.
    c.moveTo({x + w * 0.08, y + h * 0.5});
    c.lineTo({x + w * 0.5, y + h * 0.78});
    c.lineTo({x + w * 0.92, y + h * 0.5});
    c.lineTo({x + w * 0.5, y + h * 0.22});
    c.closePath();
    c.strokePath();
    c.beginPath();
    c.addArc({x + w * 0.5, y + h * 0.5}, w * 0.14, 0, 2 * M_PI, false);
    c.closePath();
    c.fillPath();
}

// A printer: its body, the sheet coming out below and the one fed in above.
void drawPrinter(pf::GraphicsContext& c, const pf::Rect& r)
{
    const double w = r.size.width, h = r.size.height, x = r.origin.x, y = r.origin.y;
    c.fillRect(pf::makeRect(x + w * 0.1, y + h * 0.35, w * 0.8, h * 0.3));
    c.beginPath();
    // The sheets meet the body at its upper edge, 0.65, and its lower edge, 0.35, so they seem to
    // pass through it. The added half points shift the thin outlines off whole coordinates.
    c.addRect(pf::makeRect(x + w * 0.28 + 0.5, y + h * 0.65 + 0.5, w * 0.44, h * 0.22));
    c.addRect(pf::makeRect(x + w * 0.28 + 0.5, y + h * 0.1 + 0.5, w * 0.44, h * 0.25));
    c.strokePath();
}

// A disk: a square with a notched corner, its label at the top and its
// shutter at the foot.
void drawDisk(pf::GraphicsContext& c, const pf::Rect& r)
{
    const double w = r.size.width, h = r.size.height, x = r.origin.x, y = r.origin.y;
    c.setLineWidth(w / 14);
    c.beginPath();
    c.moveTo({x + w * 0.12, y + h * 0.12});
    c.lineTo({x + w * 0.88, y + h * 0.12});
    c.lineTo({x + w * 0.88, y + h * 0.75});
    // The cut corner is the upper right one. The label ends at 0.68 of the width and so stays left
    // of the cut, which starts at 0.75.
    c.lineTo({x + w * 0.75, y + h * 0.88});
    c.lineTo({x + w * 0.12, y + h * 0.88});
    c.closePath();
    c.strokePath();
    c.fillRect(pf::makeRect(x + w * 0.3, y + h * 0.62, w * 0.38, h * 0.2));
    c.fillRect(pf::makeRect(x + w * 0.25, y + h * 0.12, w * 0.5, h * 0.3));
}

// A hooked arrow turning back: to the left for undo, to the right for redo.
void drawTurnArrow(pf::GraphicsContext& c, const pf::Rect& r, bool back)
{
    const double w = r.size.width, h = r.size.height, x = r.origin.x, y = r.origin.y;
    // Points are given for the arrow to the left; for the other direction x is mirrored. The tip
    // at 0.1 lands at 0.1 of the width for undo and at 0.9 for redo, so one set of numbers keeps
    // the two pictures symmetrical.
    const auto at = [&](double fx, double fy) {
        return pf::Point{x + w * (back ? fx : 1 - fx), y + h * fy};
    };
    c.setLineWidth(w / 10);
    // The shaft starts at 0.35, inside the head, whose base is at 0.4, so that the two join.
    c.strokeLineSegment(at(0.35, 0.65), at(0.75, 0.65));
    c.strokeLineSegment(at(0.75, 0.65), at(0.75, 0.25));
    c.strokeLineSegment(at(0.75, 0.25), at(0.4, 0.25));
    c.beginPath();
    c.moveTo(at(0.1, 0.65));
    c.lineTo(at(0.4, 0.88));
    c.lineTo(at(0.4, 0.42));
    c.closePath();
    c.fillPath();
}

// Scissors: two rings below two crossing blades.
void drawScissors(pf::GraphicsContext& c, const pf::Rect& r)
{
    const double w = r.size.width, h = r.size.height, x = r.origin.x, y = r.origin.y;
    c.setLineWidth(w / 12);
    // The blades mirror each other about the middle and cross at about 0.61 of the height. Their
    // lower ends fall just within the rings drawn next, which ties each blade to its ring.
    c.strokeLineSegment({x + w * 0.32, y + h * 0.35}, {x + w * 0.7, y + h * 0.9});
    c.strokeLineSegment({x + w * 0.68, y + h * 0.35}, {x + w * 0.3, y + h * 0.9});
    for (const double cx : {0.28, 0.72}) {
        c.beginPath();
        c.addArc({x + w * cx, y + h * 0.24}, w * 0.13, 0, 2 * M_PI, false);
        c.closePath();
        c.strokePath();
    }
}

// Two sheets, one over the other.
void drawSheets(pf::GraphicsContext& c, const pf::Rect& r)
{
    const double w = r.size.width, h = r.size.height, x = r.origin.x, y = r.origin.y;
    c.beginPath();
    c.addRect(pf::makeRect(x + w * 0.12 + 0.5, y + h * 0.32 + 0.5, w * 0.45, h * 0.56));
    c.strokePath();
    // The front sheet is solid, so it hides the corner of the outlined one where they overlap,
    // from 0.42 to 0.57 across and 0.32 to 0.66 up.
    c.fillRect(pf::makeRect(x + w * 0.42, y + h * 0.1, w * 0.46, h * 0.56));
}

// A clipboard: its board, its clip and a sheet of lines on it.
void drawClipboard(pf::GraphicsContext& c, const pf::Rect& r)
{
    const double w = r.size.width, h = r.size.height, x = r.origin.x, y = r.origin.y;
    c.beginPath();
    c.addRect(pf::makeRect(x + w * 0.18 + 0.5, y + h * 0.08 + 0.5, w * 0.64, h * 0.76));
    c.strokePath();
    // The clip spans 0.78 to 0.92 of the height, across the board's upper edge at 0.84, so it
    // appears to grip it.
    c.fillRect(pf::makeRect(x + w * 0.35, y + h * 0.78, w * 0.3, h * 0.14));
    for (int line = 0; line < 3; ++line)
        c.fillRect(pf::makeRect(x + w * 0.3, y + h * (0.58 - line * 0.16), w * 0.4, std::max(1.0, h * 0.06)));
}

// Three small windows stacked at the right, as the palettes stand.
void drawPalettes(pf::GraphicsContext& c, const pf::Rect& r)
{
    const double w = r.size.width, h = r.size.height, x = r.origin.x, y = r.origin.y;
    c.beginPath();
    c.addRect(pf::makeRect(x + w * 0.08 + 0.5, y + h * 0.1 + 0.5, w * 0.5, h * 0.8));
    c.strokePath();
    // The panels start at 0.1, 0.38 and 0.66 of the height and are 0.22 tall, leaving gaps of
    // 0.06; the stack ends at 0.88, close to the top of the window at 0.9.
    for (int panel = 0; panel < 3; ++panel)
        c.fillRect(pf::makeRect(x + w * 0.66, y + h * (0.1 + panel * 0.28), w * 0.26, h * 0.22));
}

// A word's letters over a wavy underline, as a misspelling shows.
void drawSpelling(pf::GraphicsContext& c, const pf::Rect& r)
{
    const double w = r.size.width, h = r.size.height, x = r.origin.x, y = r.origin.y;
    c.setLineWidth(w / 12);
    // An "a" and a "b": a ring, and a ring on a stem.
    for (const double cx : {0.3, 0.68}) {
        c.beginPath();
        c.addArc({x + w * cx, y + h * 0.5}, w * 0.13, 0, 2 * M_PI, false);
        c.closePath();
        c.strokePath();
    }
    // Each stem touches its ring: 0.3 + 0.13 = 0.43 is the right edge of the first, 0.68 - 0.13 =
    // 0.55 the left edge of the second. Only the second stem rises above its ring, which tells the
    // letters apart.
    c.strokeLineSegment({x + w * 0.43, y + h * 0.38}, {x + w * 0.43, y + h * 0.62});
    c.strokeLineSegment({x + w * 0.55, y + h * 0.38}, {x + w * 0.55, y + h * 0.88});
    c.setLineWidth(std::max(1.0, w / 16));
    // Even steps fall from 0.2 to 0.12 and odd ones rise again, each starting where the last
    // ended: the first runs from 0.1 to 0.3 across, the second from 0.3 to 0.5.
    for (int step = 0; step < 4; ++step)
        c.strokeLineSegment({x + w * (0.1 + step * 0.2), y + h * (step % 2 ? 0.12 : 0.2)},
                            {x + w * (0.3 + step * 0.2), y + h * (step % 2 ? 0.2 : 0.12)});
}

// A frame of its own standing in the lines of the text.
void drawTextBox(pf::GraphicsContext& c, const pf::Rect& r)
{
    const double w = r.size.width, h = r.size.height, x = r.origin.x, y = r.origin.y;
    // The text lines end at 0.38 of the width and the frame starts at 0.46, so the text seems to
    // run beside the box.
    for (int line = 0; line < 4; ++line)
        c.fillRect(pf::makeRect(x + w * 0.08, y + h * (0.14 + line * 0.22), w * 0.3, std::max(1.0, h * 0.06)));
    c.beginPath();
    c.addRect(pf::makeRect(x + w * 0.46 + 0.5, y + h * 0.14 + 0.5, w * 0.44, h * 0.7));
    c.strokePath();
    c.fillRect(pf::makeRect(x + w * 0.54, y + h * 0.62, w * 0.28, std::max(1.0, h * 0.06)));
    c.fillRect(pf::makeRect(x + w * 0.54, y + h * 0.42, w * 0.2, std::max(1.0, h * 0.06)));
}

// A book's spine under the lens that looks into its sources.
void drawCitationInspector(pf::GraphicsContext& c, const pf::Rect& r)
{
    const double w = r.size.width, h = r.size.height, x = r.origin.x, y = r.origin.y;
    c.fillRect(pf::makeRect(x + w * 0.1, y + h * 0.1, w * 0.18, h * 0.8));
    c.fillRect(pf::makeRect(x + w * 0.32, y + h * 0.1, w * 0.12, h * 0.7));
    c.setLineWidth(w / 12);
    c.beginPath();
    c.addArc({x + w * 0.68, y + h * 0.58}, w * 0.17, 0, 2 * M_PI, false);
    c.closePath();
    c.strokePath();
    // The handle starts about 0.16 of the side from the lens's centre, just within the ring's
    // radius of 0.17, so it meets the ring.
    c.strokeLineSegment({x + w * 0.78, y + h * 0.45}, {x + w * 0.9, y + h * 0.15});
}

} // namespace

std::vector<std::pair<QString, pf::Size>> VXToolbarImageNames()
{
    std::vector<std::pair<QString, pf::Size>> names;
    for (const char* picture : kPictures) {
        // The number in a name is not its size in points: "_32" pictures are drawn at 24 × 24 and
        // "_24" ones at 18 × 18. Each base name gives both.
        names.push_back({QStringLiteral("%1_32").arg(QLatin1String(picture)), {24, 24}});
        names.push_back({QStringLiteral("%1_24").arg(QLatin1String(picture)), {18, 18}});
    }
    return names;
}

void VXDrawToolbarImage(pf::GraphicsContext& c, const QString& name, const pf::Rect& r, double level)
{
    // No graphics state is saved here, so these colours and the last line width remain on the
    // context after the call.
    c.setFillColor(level, level, level, 1);
    c.setStrokeColor(level, level, level, 1);
    // The helpers for thin outlines, such as the table, calendar and clipboard, set no width of
    // their own and rely on this one.
    c.setLineWidth(1);
    // Only the beginning of the name is compared, so the size at its end does not matter. None of
    // these prefixes begins another, so the order of the branches is free; a new name that extends
    // an old one would have to be tested before it.
    if (name.startsWith(QLatin1String("doc_toolbar_insert_table")))
        drawTable(c, r);
    else if (name.startsWith(QLatin1String("doc_toolbar_search")))
        drawLens(c, r);
    else if (name.startsWith(QLatin1String("doc_toolbar_track_changes_")))
        drawPen(c, r, name.startsWith(QLatin1String("doc_toolbar_track_changes_h")), level);
    else if (name.startsWith(QLatin1String("doc_toolbar_add_annotation")))
        drawBubble(c, r);
    else if (name.startsWith(QLatin1String("doc_toolbar_full_screen")))
        drawCorners(c, r);
    else if (name.startsWith(QLatin1String("doc_toolbar_export")))
        drawExport(c, r);
    else if (name.startsWith(QLatin1String("doc_toolbar_sort")))
        drawSort(c, r);
    else if (name.startsWith(QLatin1String("doc_toolbar_insert_image")))
        drawImage(c, r);
    else if (name.startsWith(QLatin1String("doc_toolbar_insert_hyperlink")))
        drawLink(c, r);
    else if (name.startsWith(QLatin1String("doc_toolbar_insert_equation")))
        drawSum(c, r);
    else if (name.startsWith(QLatin1String("doc_toolbar_insert_note")))
        drawNote(c, r);
    else if (name.startsWith(QLatin1String("doc_toolbar_insert_autotitle")))
        drawHeading(c, r);
    else if (name.startsWith(QLatin1String("doc_toolbar_insert_bookmark")))
        drawBookmark(c, r);
    else if (name.startsWith(QLatin1String("doc_toolbar_insert_date")))
        drawDate(c, r);
    else if (name.startsWith(QLatin1String("doc_toolbar_insert_reference")))
        drawReference(c, r);
    else if (name.startsWith(QLatin1String("doc_toolbar_insert_break")))
        drawBreak(c, r);
    else if (name.startsWith(QLatin1String("doc_toolbar_show")))
        drawEye(c, r);
    else if (name.startsWith(QLatin1String("doc_toolbar_print")))
        drawPrinter(c, r);
    else if (name.startsWith(QLatin1String("doc_toolbar_save")))
        drawDisk(c, r);
    else if (name.startsWith(QLatin1String("doc_toolbar_undo")))
        drawTurnArrow(c, r, true);
    else if (name.startsWith(QLatin1String("doc_toolbar_redo")))
        drawTurnArrow(c, r, false);
    else if (name.startsWith(QLatin1String("doc_toolbar_cut")))
        drawScissors(c, r);
    else if (name.startsWith(QLatin1String("doc_toolbar_copy")))
        drawSheets(c, r);
    else if (name.startsWith(QLatin1String("doc_toolbar_paste")))
        drawClipboard(c, r);
    else if (name.startsWith(QLatin1String("doc_toolbar_toggle_palettes")))
        drawPalettes(c, r);
    else if (name.startsWith(QLatin1String("doc_toolbar_spell_check")))
        drawSpelling(c, r);
    else if (name.startsWith(QLatin1String("doc_toolbar_insert_text_box")))
        drawTextBox(c, r);
    else if (name.startsWith(QLatin1String("doc_toolbar_reference_inspector")))
        drawCitationInspector(c, r);
}
