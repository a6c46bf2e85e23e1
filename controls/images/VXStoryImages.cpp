/*
 * Draws small one-colour icons from plain shapes, chosen by name. The drawing function sets the
 * grey level as fill colour and passes control to a helper for the figure; the helpers fill with
 * whatever colour is current, so they depend on that being done first. A sorting picture is made
 * in two parts, the common arrow at the left and a key figure at the right, picked by the rest of
 * the name. The person and pin helpers serve both the full icons and the smaller key figures.
 */
#include "controls/images/VXStoryImages.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// A head over rounded shoulders, in the square (x, y, side), y upwards.
void drawPerson(pf::GraphicsContext& c, double x, double y, double side)
{
    // The figure is laid out on 16 units whatever the side, so the same numbers serve the 16-point
    // icon and the 11-point sorting key.
    const double u = side / 16;
    c.beginPath();
    c.addArc({x + 8 * u, y + 11 * u}, 3 * u, 0, 2 * kPi, false);
    c.fillPath();
    c.beginPath();
    c.moveTo({x + 2 * u, y + 1 * u});
    // The curve peaks at 1 + 3/4 × 5 = 4.75 units, which leaves a gap below the head, whose lowest
    // point is at 11 - 3 = 8.
    c.curveTo({x + 2 * u, y + 6 * u}, {x + 14 * u, y + 6 * u}, {x + 14 * u, y + 1 * u});
    c.closePath();
    c.fillPath();
}

// A map pin: a disc with its point at the bottom.
void drawPin(pf::GraphicsContext& c, double x, double y, double side)
{
    const double u = side / 16;
    c.beginPath();
    c.moveTo({x + 8 * u, y + 1 * u});
    c.lineTo({x + 3.5 * u, y + 8.5 * u});
    // The arc begins at about (3.95, 8.54) units, next to the end of the line at (3.5, 8.5), and
    // finishes at the mirrored point (12.05, 8.54), from where closing the path runs back to the
    // tip.
    c.addArc({x + 8 * u, y + 10.5 * u}, 4.5 * u, kPi + 0.45, -0.45, true);
    c.closePath();
    c.fillPath();
}

// A flag on its pole.
void drawFlag(pf::GraphicsContext& c, const pf::Rect& r)
{
    const double x = r.origin.x, y = r.origin.y;
    c.fillRect(pf::makeRect(x + 3, y + 1, 1.5, 14));
    c.beginPath();
    c.moveTo({x + 4.5, y + 15});
    c.lineTo({x + 14, y + 12});
    c.lineTo({x + 4.5, y + 8});
    c.closePath();
    c.fillPath();
}

// The arrow of every sorting picture, down the left quarter.
void drawSortArrow(pf::GraphicsContext& c, const pf::Rect& r)
{
    const double x = r.origin.x, y = r.origin.y;
    c.fillRect(pf::makeRect(x + 2, y + 4, 2, 11));
    c.beginPath();
    c.moveTo({x + 0, y + 5});
    c.lineTo({x + 3, y + 1});
    c.lineTo({x + 6, y + 5});
    c.closePath();
    c.fillPath();
}

// Draws what the list is sorted by, in the fill colour the caller has set; the level is needed
// only for the clock, which is stroked. An unknown key adds nothing, leaving the arrow alone.
void drawSortKey(pf::GraphicsContext& c, const QString& key, const pf::Rect& r, double level)
{
    // The arrow takes up 0 to 6 across, so the key starts one point clear of it and has 9 points
    // left of the 16.
    const double x = r.origin.x + 7, y = r.origin.y;
    if (key == "alphabetically") {
        // Lines of growing length, as words listed from A on.
        for (int line = 0; line < 4; ++line)
            c.fillRect(pf::makeRect(x, y + 12.5 - 3.5 * line, 3 + 2 * line, 1.5));
    } else if (key == "first_appearance") {
        c.beginPath();
        c.addArc({x + 4, y + 12}, 2.5, 0, 2 * kPi, false);
        c.fillPath();
        for (int line = 0; line < 2; ++line)
            c.fillRect(pf::makeRect(x, y + 5.5 - 3.5 * line, 8, 1.5));
    } else if (key == "chronologically") {
        c.setStrokeColor(level, level, level, 1);
        c.setLineWidth(1.3);
        c.beginPath();
        c.addArc({x + 4.5, y + 8}, 4, 0, 2 * kPi, false);
        c.strokePath();
        c.strokeLineSegment({x + 4.5, y + 8}, {x + 4.5, y + 11});
        c.strokeLineSegment({x + 4.5, y + 8}, {x + 6.5, y + 8});
    } else if (key == "importance") {
        for (int bar = 0; bar < 3; ++bar)
            c.fillRect(pf::makeRect(x + 3 * bar, y + 2, 2, 4 + 4 * bar));
    } else if (key == "marker") {
        c.fillRect(pf::makeRect(x, y + 3, 9, 2.5));
        c.fillRect(pf::makeRect(x, y + 8, 9, 1.2));
        c.fillRect(pf::makeRect(x, y + 12, 6, 1.2));
    } else if (key == "character") {
        // The person's outline starts 2/16 inside its square, so moving the square one point left
        // still keeps the figure clear of the arrow: it spans about 7.4 to 15.6.
        drawPerson(c, x - 1, y + 2, 11);
    } else if (key == "location") {
        drawPin(c, x - 1, y + 2, 11);
    }
}

// Each key is both the end of a picture's name and the string drawSortKey compares, so a new one
// needs a branch there too.
const char* const kSortingKeys[] = {"alphabetically", "first_appearance", "chronologically", "importance",
                                    "marker",         "character",        "location"};

} // namespace

std::vector<QString> VXStoryImageNames()
{
    std::vector<QString> names{"icon_16_story_character", "icon_16_story_location", "icon_16_story_point",
                               "icon_16_time", "doc_bottom_story_points_details_showing",
                               "doc_bottom_story_points_details_hidden"};
    for (const char* key : kSortingKeys)
        names.push_back(QStringLiteral("story_sorting_type_") + key);
    return names;
}

void VXDrawStoryImage(pf::GraphicsContext& c, const QString& name, const pf::Rect& rect, double level)
{
    c.saveGState();
    c.setFillColor(level, level, level, 1);
    if (name == "icon_16_story_character") {
        drawPerson(c, rect.origin.x, rect.origin.y, 16);
    } else if (name == "icon_16_story_location") {
        drawPin(c, rect.origin.x, rect.origin.y, 16);
    } else if (name == "icon_16_story_point") {
        drawFlag(c, rect);
    } else if (name == "icon_16_time") {
        // A clock face at ten past.
        c.setStrokeColor(level, level, level, 1);
        c.setLineWidth(1.5);
        c.beginPath();
        c.addArc({rect.origin.x + 8, rect.origin.y + 8}, 6, 0, 2 * kPi, false);
        c.strokePath();
        c.strokeLineSegment({rect.origin.x + 8, rect.origin.y + 8}, {rect.origin.x + 8, rect.origin.y + 12});
        c.strokeLineSegment({rect.origin.x + 8, rect.origin.y + 8}, {rect.origin.x + 11, rect.origin.y + 8});
    } else if (name.startsWith("doc_bottom_story_points_details_")) {
        // A title bar over lines of details, the lines gone while hidden.
        const double x = rect.origin.x, y = rect.origin.y;
        // The bar hangs from the top edge: at a height of 16 it covers 13 to 15, and the detail
        // lines start at 9 and 5.5.
        c.fillRect(pf::makeRect(x + 1, y + rect.size.height - 3, rect.size.width - 2, 2));
        if (name.endsWith("showing"))
            for (int line = 0; line < 2; ++line)
                c.fillRect(pf::makeRect(x + 3, y + rect.size.height - 7 - 3.5 * line, rect.size.width - 4, 1.2));
    } else if (name.startsWith("story_sorting_type_")) {
        drawSortArrow(c, rect);
        // sizeof counts the closing zero, hence the - 1: 19 characters are cut off and
        // "story_sorting_type_marker" leaves "marker".
        drawSortKey(c, name.mid(int(sizeof("story_sorting_type_")) - 1), rect, level);
    }
    c.restoreGState();
}
