/*
 * Draws the counts from a fixed table of rows in which group headings and captioned counts are
 * mixed. The table and the field array are tied only by their order: drawRect walks the table from
 * the top and takes the next field at each caption row. The table's length also sets the height of
 * the view. Strings and value colours must be in the fields before a draw, which merely reads
 * them.
 */
#include "palettes/statistics/VXStatisticsSurface.h"

#include "attributes/interface/VXLocalization.h"
#include "pf/ui/Appearance.h"
#include "controls/colors/VXInterfaceColors.h"
#include "controls/drawing/VXInterfaceStringDrawing.h"

namespace {

constexpr double kStatisticsSurfaceWidth = 220;
constexpr double kStatisticsRowHeight = 18;
constexpr double kStatisticsMargin = 10;
constexpr double kStatisticsCaptionWidth = 96;
constexpr double kStatisticsFontSize = 11;

// Each row sets one of the two pointers and leaves the other null; drawRect tests groupTitle alone
// to tell a heading from a count.
struct StatisticsRow {
    const char* groupTitle;   // none: a field row
    const char* caption;
};

// Group titles and captions, in the order of the fields.
constexpr StatisticsRow kStatisticsRows[] = {
    {"General", nullptr},   {nullptr, "Characters:"}, {nullptr, "Words:"},      {nullptr, "Lines:"},
    {nullptr, "Paragraphs:"}, {"Notes", nullptr},     {nullptr, "Notes:"},      {nullptr, "Characters:"},
    {nullptr, "Words:"},    {"More", nullptr},        {nullptr, "Tables:"},     {nullptr, "Images:"},
    {nullptr, "Citations:"}, {nullptr, "Hyperlinks:"}, {nullptr, "Autotitles:"},
};
constexpr int kStatisticsRowCount = int(sizeof(kStatisticsRows) / sizeof(kStatisticsRows[0]));

} // namespace

// The height follows the table: 15 rows of 18 plus a margin of 10 at both ends make 290.
VXStatisticsSurface::VXStatisticsSurface()
    : pf::ui::View(pf::makeRect(0, 0, kStatisticsSurfaceWidth,
                                kStatisticsRowCount * kStatisticsRowHeight + 2 * kStatisticsMargin))
{
    // This colour stays with a field until textColor is set again, as drawRect picks only the
    // heading and caption colours itself.
    const VXFColor text = VXFColor_ControlLabel(false, false, false, false);
    for (VXStatisticsField& field : fields_)
        field = {QStringLiteral("0"), text};
}

void VXStatisticsSurface::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    const bool dark = pf::ui::Appearance::isDark();
    const double width = bounds().size.width - 2 * kStatisticsMargin;
    double y = kStatisticsMargin;
    int field = 0;
    for (const StatisticsRow& row : kStatisticsRows) {
        const pf::Rect rowRect = pf::makeRect(kStatisticsMargin, y, width, kStatisticsRowHeight);
        y += kStatisticsRowHeight;
        if (row.groupTitle) {
            pf::TextLabel::Run title = VXInterfaceTextAttributes(kStatisticsFontSize, true);
            VXSetTextColor(title, VXFColor_ControlLabel(false, false, dark, false));
            VXDrawStringInRectTruncatingIfNeeded(context, VXLocalizedString(row.groupTitle), rowRect, title, true);
            continue;
        }
        pf::TextLabel::Run caption = VXInterfaceTextAttributes(kStatisticsFontSize);
        VXSetTextColor(caption, VXFColor_ControlSecondaryText(dark, false));
        VXDrawStringInRectTruncatingIfNeeded(
            context, VXLocalizedString(row.caption),
            pf::makeRect(rowRect.origin.x, rowRect.origin.y, kStatisticsCaptionWidth, rowRect.size.height), caption,
            true);
        // The index moves on only here, since headings have already left the loop body. The
        // "Notes:" row has six rows above it, two of them headings, so it reads index 4,
        // NotesNoteCount. A new caption row needs its enum entry at the same place, or the later
        // counts shift.
        const VXStatisticsField& shown = fields_[size_t(field++)];
        pf::TextLabel::Run value = VXInterfaceTextAttributes(kStatisticsFontSize);
        VXSetTextColor(value, shown.textColor);
        VXDrawStringInRectTruncatingIfNeeded(context, shown.stringValue,
                                             pf::makeRect(rowRect.origin.x + kStatisticsCaptionWidth, rowRect.origin.y,
                                                          width - kStatisticsCaptionWidth, rowRect.size.height),
                                             value, true);
    }
}
