// The story panes' row: its rectangles for both kinds of row and both
// directions, what it draws (icon, marker bar, thumbnail frame, badge) in
// both appearances and when its cell is selected, which points hit its
// title, its subviews and its title field, and the sorting icons.

#include "window/story/VXStoryElementView.h"

#include "window/fields/VXHooterView.h"
#include "window/outline/VXNewTableViewCellTitleEditController.h"

#include "controls/tables/VXNewTableView.h"
#include "controls/tables/VXNewTableViewCellView.h"

#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/enums/VXIndexEnums.h"
#include "attributes/values/VXImageDecoding.h"
#include "attributes/values/VXTag.h"
#include "attributes/values/VXTagSet.h"
#include "structures/objects/VXImageCodecImp.h"
#include "structures/story/VXStoryPoint.h"
#include "libraries/tags/VXTagManager.h"
#include "platform/testing/TestSupport.h"
#include "paragraph/drawing/VXStringDrawing.h"

#include "pf/ui/Appearance.h"
#include "pf/ui/Window.h"
#include "platform-ui/testing/UiTestApplication.h"

#include <QTemporaryDir>

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using pf::makeRect;

namespace {

// The pixel at (x, y) from the image's top left, as 0xAARRGGBB.
uint32_t pixelAt(pf::GraphicsContext& image, int x, int y)
{
    // Cairo may still hold pending drawing, so the surface is flushed before its memory is read.
    // Nothing checks x and y, so callers have to stay inside the image.
    cairo_surface_t* surface = cairo_get_target(image.cairoContext());
    cairo_surface_flush(surface);
    // The stride counts bytes, not pixels, so it is added while the pointer still addresses bytes
    // and the cast to 32-bit pixels comes after.
    const auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface) +
                                                        y * cairo_image_surface_get_stride(surface));
    return row[x];
}
// Cairo stores colours premultiplied by alpha, so red and blue can be no larger than alpha. White
// at half coverage reads as about 128 in each channel, which is why the tests look at alpha before
// judging a colour.
int alphaOf(uint32_t p) { return int(p >> 24); }
int redOf(uint32_t p) { return int((p >> 16) & 0xff); }
int blueOf(uint32_t p) { return int(p & 0xff); }

// The pixel under the point of a view whose image is h high (y grows upward).
uint32_t pixelAtPoint(pf::GraphicsContext& image, double h, double x, double y)
{
    // View points count up from the bottom and image rows count down from the top. In a view 32
    // high, y = 16 gives row 32 - 16 - 1 = 15, and y = 0 gives row 31, the last one.
    return pixelAt(image, int(std::floor(x)), int(h - std::floor(y) - 1));
}

// A square of one opaque colour.
class SolidImage : public VXImage {
public:
    SolidImage(double side, uint32_t argb) : side_(side), argb_(argb) {}
    pf::Size size() const override { return {side_, side_}; }
    pf::Size pixelSize() const override { return {side_, side_}; }
    bool isBitmap() const override { return true; }
    bool drawIntoBitmap(VXBitmapImageRep* bitmap) const override
    {
        auto* pixels = reinterpret_cast<uint32_t*>(bitmap->bitmapData());
        // Writes width times height pixels as one run, which takes four bytes per pixel and rows
        // that follow each other without padding.
        std::fill(pixels, pixels + bitmap->pixelsWide() * bitmap->pixelsHigh(), argb_);
        return true;
    }

private:
    double side_;
    uint32_t argb_;
};

std::shared_ptr<const VXControlImage> solidIcon(double r, double g, double b)
{
    // The drawing closure runs later, when the image is drawn, so it captures the three colour
    // components by value. A reference would point at arguments that are gone by then.
    return std::make_shared<const VXControlImage>(pf::Size{16, 16}, [=](pf::GraphicsContext& c, const pf::Rect& rect) {
        c.setFillColor(r, g, b, 1);
        c.fillRect(rect);
    });
}

// A row in a table cell of the direction, sized w × h.
struct RowInCell {
    // Builds the row, hands it to its cell and then sizes it. The cell owns the view, so the plain
    // pointer is good for as long as this struct lives.
    RowInCell(int32_t type, double w, bool rtl)
    {
        uitest::application();
        auto row = std::make_unique<VXStoryElementView>();
        // The pointer has to be taken before the move below, which leaves the unique_ptr empty.
        view = row.get();
        view->type = type;
        cell = VXNewTableViewCellView::viewWithContentView(std::move(row));
        cell->setIsRTL(rtl);
        // The height follows from the type, 140 for type 1 and 32 for type 0, so a test that
        // changes the type afterwards must also set the frame again.
        view->setFrame(makeRect(0, 0, w, VXStoryElementView::rowHeightForType(type)));
    }
    std::unique_ptr<VXNewTableViewCellView> cell;
    VXStoryElementView* view = nullptr;
};

double titleHeightOf(const VXStoryElementView& view, const QString& title)
{
    // Measures with the row's own unselected text attributes, so the expected rectangles follow
    // whatever font is in use instead of holding fixed glyph sizes.
    return sizeAsTarsinStringWithAttributes(title, view.titleTextAttributes(false).get()).height;
}

void expectRect(const pf::Rect& actual, const pf::Rect& expected, const char* what)
{
    // Adds the caller's label to each failure below, since several rectangles are compared in one
    // test and the four numbers alone would not tell them apart.
    SCOPED_TRACE(what);
    EXPECT_DOUBLE_EQ(actual.origin.x, expected.origin.x);
    EXPECT_DOUBLE_EQ(actual.origin.y, expected.origin.y);
    EXPECT_DOUBLE_EQ(actual.size.width, expected.size.width);
    EXPECT_DOUBLE_EQ(actual.size.height, expected.size.height);
}

// Ties the appearance to a scope, so that a test leaving early through an ASSERT does not pass its
// appearance on to the next. The destructor clears the override and does not bring back an earlier
// one, so these must not be nested.
struct AppearanceOverride {
    explicit AppearanceOverride(bool dark) { pf::ui::Appearance::setDarkOverride(dark); }
    ~AppearanceOverride() { pf::ui::Appearance::clearOverride(); }
};

// Story rows of the kind in a table, cells of the plain kind or framed boxes.
struct StoryRows : VXNewTableViewDataSource {
    // Read when a cell is made, so it has to be set before the table loads its rows.
    int32_t cellType = 0;
    uint64_t rowCountInTableView(VXNewTableView&) override { return 2; }
    double rowHeightForRowIndexFittingWidthTableView(uint64_t, double, VXNewTableView&) override { return 32; }
    std::unique_ptr<VXNewTableViewCellView> cellViewForRowIndexTableView(uint64_t row, VXNewTableView&) override
    {
        auto view = std::make_unique<VXStoryElementView>();
        view->title = QStringLiteral("Scene %1").arg(row);
        view->rowIndex = row;
        auto cell = VXNewTableViewCellView::viewWithContentView(std::move(view));
        cell->setType(cellType);
        return cell;
    }
    uint64_t indentLevelForRowTableView(uint64_t, VXNewTableView&) override { return 0; }
};

// The lightest ink of the title's line.
int lightestTitleInk(VXStoryElementView& view)
{
    // The row is drawn anew on each call, so the result shows its selection and focus at that
    // moment.
    auto image = view.drawIntoImage();
    const pf::Rect title = view.viewLayout(view.isRTL()).title;
    const double h = view.frame().size.height;
    // Starts at black, so a title without any nearly opaque pixel also gives 0.
    int lightest = 0;
    for (double x = title.origin.x; x < pf::maxX(title); ++x)
        for (double y = title.origin.y; y < pf::maxY(title); ++y) {
            // Pixels under 250 alpha are passed over below: they are glyph edges, whose
            // premultiplied red says more about coverage than about the text colour.
            const uint32_t p = pixelAtPoint(*image, h, x, y);
            if (alphaOf(p) >= 250)
                lightest = std::max(lightest, redOf(p));
        }
    return lightest;
}

// The pane behind an in-place rename: it hears Return and the end of the edit.
struct RenameOwner : VXNewTableViewCellTitleEditControllerOwner {
    QStringList commands;
    int flushes = 0;
    VXDocumentStyleEnvironment* styleEnvironmentForCellTitleEditController(VXNewTableViewCellTitleEditController&) override
    {
        return nullptr;
    }
    void flushEditingForCellTitleEditController(VXNewTableViewCellTitleEditController&) override { ++flushes; }
    void adjustHeightForCellTitleEditController(VXNewTableViewCellTitleEditController&) override {}
    VXTarsinDocumentModel* trackChangesInfoProviderForCellTitleEditController(VXNewTableViewCellTitleEditController&) override
    {
        return nullptr;
    }
    bool paragraphDirectionIsRTLForCellTitleEditController(VXNewTableViewCellTitleEditController&) override { return false; }
    VXSnippetExpander* snippetExpanderForCellTitleEditController(VXNewTableViewCellTitleEditController&) override
    {
        return nullptr;
    }
    bool cellTitleEditControllerDoCommandBySelector(VXNewTableViewCellTitleEditController&, const QString& selector) override
    {
        // Records the command and reports it as handled. The rename test expects that answer to
        // come back out of the controller.
        commands << selector;
        return true;
    }
};

} // namespace

TEST(StoryElementView, RowMeasuresAndFontsFollowTheType)
{
    // The view is made here without RowInCell, so the test starts the application itself.
    uitest::application();
    EXPECT_EQ(VXStoryElementView::rowHeightForType(1), 140);
    EXPECT_EQ(VXStoryElementView::rowHeightForType(0), 32);
    // Type 7 shows that a type other than 1 falls back to the compact height.
    EXPECT_EQ(VXStoryElementView::rowHeightForType(7), 32);
    EXPECT_EQ(VXStoryElementView::indentForCollapsedView(), 24);
    VXStoryElementView view;
    expectRect(view.frame(), makeRect(0, 0, 200, 32), "initial frame");
    EXPECT_TRUE(view.enabled);
    EXPECT_EQ(view.minWidth(), 170);
    EXPECT_EQ(view.textFontSize(), 12);
    // The width plays no part in the height: 900 here and 10 below both give the fixed height of
    // the type.
    EXPECT_EQ(view.rowHeightForWidth(900), 32);
    // The type is changed on a live view, so font size and row height have to be worked out from
    // the current type and not stored at construction.
    view.type = 1;
    EXPECT_EQ(view.textFontSize(), 14);
    EXPECT_EQ(view.rowHeightForWidth(10), 140);
}

TEST(StoryElementView, LayoutOfEachKindOfRowMirrorsInRightToLeft)
{
    for (bool rtl : {false, true}) {
        SCOPED_TRACE(rtl ? "rtl" : "ltr");
        // Mirrors a left-to-right rectangle in a row 300 wide and leaves y and size alone. The
        // content area at x = 24, 260 wide, moves to 300 - 24 - 260 = 16. An empty rectangle lands
        // at x = 300, so the row must mirror even a missing thumbnail.
        const auto flip = [&](pf::Rect r) { return rtl ? makeRect(300 - r.origin.x - r.size.width, r.origin.y, r.size.width, r.size.height) : r; };

        // A compact row: the title centred, the icon centred on it.
        RowInCell compact(0, 300, rtl);
        compact.view->title = QStringLiteral("Chapter");
        const double t = titleHeightOf(*compact.view, "Chapter");
        // Takes the direction from the view, which proves that it picks up what was set on its
        // cell. The later calls pass the direction in directly.
        VXStoryElementViewLayout l = compact.view->viewLayout(compact.view->isRTL());
        // 24 points are kept free on the leading side and 16 on the trailing side: 300 - 24 - 16 =
        // 260.
        expectRect(l.content, flip(makeRect(24, 0, 260, 32)), "content");
        expectRect(l.title, flip(makeRect(24, 16 - t / 2, 260, t)), "title");
        // The icon is 16 high and centred on the title at y = 16, so it starts at 8. The rounding
        // keeps it on whole pixels.
        expectRect(l.tagIcon, flip(makeRect(0, std::round(16 - 8.0), 16, 16)), "icon");
        expectRect(l.thumbnail, flip(pf::Rect{}), "no thumbnail");

        // A bottom view of 10 is stacked under the title, both centred.
        auto bottom = std::make_unique<pf::ui::View>(makeRect(0, 0, 50, 10));
        compact.view->setBottomView(std::move(bottom));
        l = compact.view->viewLayout(rtl);
        // Title and bottom view form one block of height t + 10, centred on y = 16. With t = 14
        // the block runs from 4 to 28: the title takes 14 to 28 and the bottom view 4 to 14.
        expectRect(l.title, flip(makeRect(24, 16 + (t + 10) / 2 - t, 260, t)), "title over bottom view");
        // The bottom view keeps its height of 10, but its width of 50 gives way to the full 260 of
        // the title.
        expectRect(l.bottomView, flip(makeRect(24, 16 - (t + 10) / 2, 260, 10)), "bottom view");
        expectRect(compact.view->bottomView()->frame(), l.bottomView, "bottom view placed");

        // A fixed icon offset from the top edge.
        compact.view->iconVerticalOffset = 10;
        // The offset runs from the row's top edge down to the icon's centre: 32 - 10 = 22, less
        // half the icon, gives 14. The title's position no longer matters.
        expectRect(compact.view->viewLayout(rtl).tagIcon, flip(makeRect(0, 14, 16, 16)), "offset icon");

        // An element row: the thumbnail, and the title, importance,
        // caption and comment to its trailing side.
        RowInCell element(1, 300, rtl);
        element.view->title = QStringLiteral("Ada");
        // Measured again, because an element row uses the larger font and the compact row's height
        // would not fit.
        const double te = titleHeightOf(*element.view, "Ada");
        l = element.view->viewLayout(rtl);
        // The title's centre lies 14 below the top edge, at y = 126. With te = 16 the title starts
        // at 118; the examples below go on from there.
        const double titleY = 140 - 14 - te / 2;
        // The square of 128 leaves 6 points above and 6 below: 6 + 128 + 6 = 140.
        expectRect(l.thumbnail, flip(makeRect(24, 6, 128, 128)), "thumbnail");
        // The text column starts 12 points after the thumbnail, 24 + 128 + 12 = 164, and ends 16
        // before the row's edge, which leaves 300 - 164 - 16 = 120.
        expectRect(l.title, flip(makeRect(164, titleY, 120, te)), "element title");
        // One line height and a gap of 10 below the title: 118 - 16 - 10 = 92. The line has its
        // place even though no importance was set.
        expectRect(l.importance, flip(makeRect(164, titleY - te - 10, 120, te)), "importance");
        // The caption follows with a gap of 8: 92 - 16 - 8 = 68.
        const double captionY = titleY - te - 10 - te - 8;
        expectRect(l.commentCaption, flip(makeRect(164, captionY, 120, te)), "comment caption");
        // The comment takes what is left between the bottom margin of 6 and one point under the
        // caption, so with the caption at 68 it is 68 - 1 - 6 = 61 high.
        expectRect(l.comment, flip(makeRect(164, 6, 120, captionY - 1 - 6)), "comment");
        // In an element row the icon is centred on the title and not on the row: 126 - 8 = 118.
        expectRect(l.tagIcon, flip(makeRect(0, std::round(titleY + te / 2 - 8), 16, 16)), "element icon");
    }
}

TEST(StoryElementView, ARowWithoutTitleReservesTheHeightOfX)
{
    RowInCell row(0, 300, false);
    // Taken before a title is set, so it holds the height reserved for the missing one.
    const double none = row.view->viewLayout(false).title.size.height;
    row.view->title = QStringLiteral("X");
    EXPECT_GT(none, 0);
    EXPECT_DOUBLE_EQ(row.view->viewLayout(false).title.size.height, none);
    // Nothing is drawn where the title would be.
    row.view->title.clear();
    auto image = row.view->drawIntoImage();
    // Covers the title's whole span, from 24 to 24 + 260 = 284. The ASSERT stops at the first
    // inked pixel instead of reporting thousands.
    for (int x = 24; x < 284; ++x)
        for (int y = 0; y < 32; ++y)
            ASSERT_EQ(alphaOf(pixelAt(*image, x, y)), 0) << x << "," << y;
}

TEST(StoryElementView, TheIconSitsAtTheLeadingEdgeAndTurnsWhiteInDarkOrSelectedRows)
{
    struct Case {
        bool rtl;
        bool dark;
        bool selected;   // a selected row outside a focused table keeps its colours
        bool white;
    };
    // The cases cover both directions in both appearances, and then a selected row in the light
    // one. That last row expects its own colours, since its cell has no focused table around it.
    for (const Case c : {Case{false, false, false, false}, Case{true, false, false, false}, Case{false, true, false, true},
                         Case{true, true, false, true}, Case{false, false, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.rtl << c.dark << c.selected);
        AppearanceOverride appearance(c.dark);
        RowInCell row(0, 300, c.rtl);
        // Selecting the cell is not enough to draw the row as selected, which the check on
        // drawSelected below confirms.
        row.cell->setSelected(c.selected);
        row.view->tagIcon = solidIcon(1, 0, 0);
        row.view->title = QStringLiteral("Scene one");
        EXPECT_FALSE(row.view->drawSelected());
        auto image = row.view->drawIntoImage();
        // The middle of the icon's 16 points: 0 to 16 gives 8, and mirrored 284 to 300 gives 292.
        const double iconX = c.rtl ? 292 : 8;
        const uint32_t icon = pixelAtPoint(*image, 32, iconX, 16);
        EXPECT_EQ(alphaOf(icon), 255);
        // Red is 255 both for the red icon and for a white one, so it is the blue channel in the
        // next check that tells them apart.
        EXPECT_EQ(redOf(icon), 255);
        EXPECT_EQ(blueOf(icon), c.white ? 255 : 0);
        // The other edge stays empty.
        EXPECT_EQ(alphaOf(pixelAtPoint(*image, 32, c.rtl ? 8 : 292, 16)), 0);

        // The title's darkest or lightest ink is black or white.
        int extreme = c.white ? 0 : 255;
        // Guards against a row without a title. The extreme also starts at the opposite of the
        // expected value, so a blank image cannot pass as black or white text.
        bool inked = false;
        for (int x = 0; x < 300; ++x)
            for (int y = 0; y < 32; ++y) {
                const uint32_t p = pixelAt(*image, x, y);
                // Both outer strips of 24 points are left out, since one of them holds the icon,
                // whose ink would otherwise be taken for the title's.
                if (alphaOf(p) < 250 || (x < 24 || x >= 276))
                    continue;
                inked = true;
                extreme = c.white ? std::max(extreme, redOf(p)) : std::min(extreme, redOf(p));
            }
        EXPECT_TRUE(inked);
        EXPECT_NEAR(extreme, c.white ? 255 : 0, 5);   // premultiplied edges of the glyphs
    }
}

TEST(StoryElementView, AMarkerUnderlinesTheTitleTextOnly)
{
    for (bool rtl : {false, true}) {
        SCOPED_TRACE(rtl);
        // Marker value 0 must leave the title without a bar, and 3 stands in for a marker that has
        // one.
        for (int32_t value : {0, 3}) {
            RowInCell row(0, 300, rtl);
            row.view->title = QStringLiteral("Harbour");
            row.view->marker = pf::Ref<VXMarkerType>(VXMarkerType::markerTypeWithValue(value));
            const pf::Rect title = row.view->viewLayout(rtl).title;
            // The title's rectangle is 260 wide however short the text is, so the text itself is
            // measured to find where the bar should end.
            const double width = sizeAsTarsinStringWithAttributes("Harbour", row.view->titleTextAttributes(false).get()).width;
            const double t = title.size.height;
            // As t is the height of the title's rectangle, this is one point above its bottom
            // edge.
            const double barY = pf::midY(title) - t / 2 + 1;
            auto image = row.view->drawIntoImage();
            // Inside the text's width at the bar's height; beyond the text's end.
            const double inside = rtl ? pf::maxX(title) - 2 : title.origin.x + 2;
            // In right-to-left the text starts at the right edge of its rectangle, so its end is
            // found by subtracting the width from there.
            const double beyond = rtl ? pf::maxX(title) - width - 3 : title.origin.x + width + 3;
            // With value 0 this asks merely that the pixel is not fully opaque; the next check
            // wants nothing at all beyond the text.
            EXPECT_EQ(alphaOf(pixelAtPoint(*image, 32, inside, barY)) == 255, value != 0) << value;
            EXPECT_EQ(alphaOf(pixelAtPoint(*image, 32, beyond, barY)), 0) << value;
        }
    }
    // Characters and locations without a pictured tag get their own defaults.
    EXPECT_EQ(VXStoryCharacterIcon(nullptr), VXDefaultStoryCharacterIcon());
    // A null argument is allowed here and gives the same icon as asking for the default directly.
    EXPECT_EQ(VXStoryLocationIcon(nullptr), VXDefaultStoryLocationIcon());
    EXPECT_TRUE(VXDefaultStoryCharacterIcon());
    EXPECT_TRUE(VXDefaultStoryLocationIcon());
    EXPECT_NE(VXDefaultStoryCharacterIcon(), VXDefaultStoryLocationIcon());
}

TEST(StoryElementView, TheThumbnailFillsItsSquareAndItsFrameFadesWithAPlaceholder)
{
    uitest::application();
    struct Case {
        const char* what;
        bool thumbnail;
        QString fallback;
        int frameAlpha;
    };
    // The last case names a placeholder that cannot be found. Its frame still fades, to 102 or 40
    // % of 255, so the fading follows from a name being set and not from an image being loaded.
    for (const Case& c : {Case{"picture", true, {}, 255}, Case{"nothing", false, {}, 255},
                          Case{"missing placeholder", false, QStringLiteral("no_such_placeholder"), 102}}) {
        SCOPED_TRACE(c.what);
        for (bool rtl : {false, true}) {
            RowInCell row(1, 300, rtl);
            if (c.thumbnail)
                row.view->thumbnail = pf::make<SolidImage>(64, 0xff0000ffu);
            row.view->thumbnailFallbackImageName = c.fallback;
            auto image = row.view->drawIntoImage();
            // The mirrored left edge of the thumbnail: 300 - 24 - 128 = 148.
            const double left = rtl ? 148 : 24;
            // The frame's left column, and the middle of the square.
            const uint32_t frame = pixelAtPoint(*image, 140, left + 0.5, 70);
            EXPECT_NEAR(alphaOf(frame), c.frameAlpha, 1);
            // The frame's red of 74 is premultiplied: 74 at full alpha, and 102 * 74 / 255 = 29
            // when faded. The integer division cuts off the fraction, which the tolerance of 1
            // allows for.
            EXPECT_NEAR(redOf(frame), c.frameAlpha * 74 / 255, 1);
            const uint32_t middle = pixelAtPoint(*image, 140, left + 64, 70);
            // Without a picture the square stays clear inside its frame, also when the named
            // placeholder is missing.
            EXPECT_EQ(alphaOf(middle), c.thumbnail ? 255 : 0);
            if (c.thumbnail) {
                EXPECT_EQ(blueOf(middle), 255);
            }
        }
    }
    // Characters and locations without a pictured tag get their own defaults.
    EXPECT_EQ(VXStoryCharacterIcon(nullptr), VXDefaultStoryCharacterIcon());
    EXPECT_EQ(VXStoryLocationIcon(nullptr), VXDefaultStoryLocationIcon());
    EXPECT_TRUE(VXDefaultStoryCharacterIcon());
    EXPECT_TRUE(VXDefaultStoryLocationIcon());
    EXPECT_NE(VXDefaultStoryCharacterIcon(), VXDefaultStoryLocationIcon());
}

TEST(StoryElementView, TheImportanceBadgeFollowsItsCaptionOnTheReadingSide)
{
    for (bool rtl : {false, true}) {
        SCOPED_TRACE(rtl);
        RowInCell row(1, 400, rtl);
        row.view->importance = 4;
        row.view->title = QStringLiteral("Ada");
        const pf::Rect line = row.view->viewLayout(rtl).importance;
        const double caption =
            sizeAsTarsinStringWithAttributes("Importance:", VXStoryElementView::captionTextAttributes(rtl, false).get()).width;
        // The left edge of the badge in both directions. Mirrored, the line ends at 400 - 164 =
        // 236, and the caption, a gap of 10 and the badge's own 16 are taken off: a caption 70
        // wide gives 236 - 70 - 16 - 10 = 140.
        const double badgeX = rtl ? pf::maxX(line) - caption - 16 - 10 : line.origin.x + caption + 10;
        auto image = row.view->drawIntoImage();
        // The disc's left and right quarters are the details colour, and
        // nothing lies in the gap between caption and badge.
        for (double dx : {4.0, 12.0}) {
            // 4 and 12 are the quarter points of a badge 16 wide, which keeps both samples away
            // from its middle.
            const uint32_t p = pixelAtPoint(*image, 140, badgeX + dx, pf::midY(line) + 4);
            EXPECT_EQ(alphaOf(p), 255) << dx;
            EXPECT_GT(blueOf(p), redOf(p)) << dx;
        }
        // Halfway through the gap of 10, which lies right of the badge in right-to-left and left
        // of it otherwise.
        const double gapX = rtl ? badgeX + 16 + 5 : badgeX - 5;
        EXPECT_EQ(alphaOf(pixelAtPoint(*image, 140, gapX, pf::midY(line))), 0);
    }
}

TEST(StoryElementView, ACommentIsDrawnOnlyWhenThereIsOne)
{
    RowInCell row(1, 400, false);
    row.view->title = QStringLiteral("Ada");
    // Taken before there is a comment and used again afterwards, so the test also relies on the
    // comment's text not moving these rectangles.
    const VXStoryElementViewLayout l = row.view->viewLayout(false);
    // Draws the row anew on each call, so that the same lambda sees it first without the comment
    // and then with it. The top and bottom point of the rectangle are skipped to keep ink from the
    // neighbouring lines out.
    const auto inked = [&](const pf::Rect& r) {
        auto image = row.view->drawIntoImage();
        for (double x = r.origin.x; x < pf::maxX(r); ++x)
            for (double y = r.origin.y + 1; y < pf::maxY(r) - 1; ++y)
                if (alphaOf(pixelAtPoint(*image, 140, x, y)) > 0)
                    return true;
        return false;
    };
    EXPECT_FALSE(inked(l.commentCaption));
    EXPECT_FALSE(inked(l.comment));
    row.view->comment = QStringLiteral("Keeps the lighthouse");
    EXPECT_TRUE(inked(l.commentCaption));
    EXPECT_TRUE(inked(l.comment));
}

TEST(StoryElementView, TitleHitsTheWholeLineOrOnlyItsText)
{
    for (bool rtl : {false, true}) {
        SCOPED_TRACE(rtl);
        RowInCell row(0, 300, rtl);
        row.view->title = QStringLiteral("Dock");
        const double width = sizeAsTarsinStringWithAttributes("Dock", row.view->titleTextAttributes(false).get()).width;
        const pf::Rect title = row.view->viewLayout(rtl).title;
        // Turns a distance from the leading edge into an x, so one table of cases serves both
        // directions: 24.5 stays 24.5 or becomes 275.5.
        const auto at = [&](double fromLeading) { return rtl ? 300 - fromLeading : fromLeading; };
        const double y = pf::midY(title);
        struct Case {
            double x;
            double y;
            bool textOnly;
            bool hit;
        };
        // The points are just inside the leading edge, 5 past the end of the text, before the
        // title at 20, in the trailing margin at 290, and one point above and below the line. Just
        // the point past the text changes its answer with textOnly.
        for (const Case c : {Case{at(24.5), y, false, true}, Case{at(24.5), y, true, true},
                             Case{at(24 + width + 5), y, false, true}, Case{at(24 + width + 5), y, true, false},
                             Case{at(20), y, false, false}, Case{at(290), y, false, false},
                             Case{at(30), pf::maxY(title) + 1, false, false}, Case{at(30), title.origin.y - 1, false, false}}) {
            SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " text only " << c.textOnly);
            EXPECT_EQ(row.view->hitTestTitle({c.x, c.y}, c.textOnly), c.hit);
        }
    }
    // Characters and locations without a pictured tag get their own defaults.
    EXPECT_EQ(VXStoryCharacterIcon(nullptr), VXDefaultStoryCharacterIcon());
    EXPECT_EQ(VXStoryLocationIcon(nullptr), VXDefaultStoryLocationIcon());
    EXPECT_TRUE(VXDefaultStoryCharacterIcon());
    EXPECT_TRUE(VXDefaultStoryLocationIcon());
    EXPECT_NE(VXDefaultStoryCharacterIcon(), VXDefaultStoryLocationIcon());
}

TEST(StoryElementView, TheTitleFieldIsMadeOnceOverTheTitleOfAnEditableRowOnly)
{
    // A right-to-left row, so the field's frame is checked against the mirrored layout.
    RowInCell row(1, 300, true);
    row.view->title = QStringLiteral("Ada");
    // Asking a row that is not editable gives null and must not leave a subview behind.
    EXPECT_EQ(row.view->editField(), nullptr);
    EXPECT_TRUE(row.view->subviews().empty());

    row.view->editable = true;
    VXHooterView* field = row.view->editField();
    ASSERT_NE(field, nullptr);
    // The second call has to return the field made by the first one; a second field would show up
    // in the subview count below.
    EXPECT_EQ(row.view->editField(), field);
    EXPECT_EQ(row.view->subviews().size(), 1u);
    EXPECT_TRUE(field->singleLine());
    EXPECT_FALSE(field->flags().allowMultipleParagraphs);
    EXPECT_TRUE(field->flags().tabMovesToNextField);
    expectRect(field->frame(), row.view->viewLayout(true).title, "field over the title");
    // The field follows the title when the row is resized.
    row.view->setFrame(makeRect(0, 0, 500, 140));
    expectRect(field->frame(), row.view->viewLayout(true).title, "field after resize");
}

TEST(StoryElementView, AContentViewReplacesTheLastAndTheSameViewChangesNothing)
{
    RowInCell row(0, 300, false);
    auto first = std::make_unique<pf::ui::View>(makeRect(0, 0, 5, 5));
    // Kept to compare with after the row has taken over ownership.
    pf::ui::View* firstView = first.get();
    row.view->setContentView(std::move(first));
    EXPECT_EQ(row.view->contentView(), firstView);
    // The row gives the view its content area in place of the 5 by 5 it was made with.
    expectRect(firstView->frame(), makeRect(24, 0, 260, 32), "content area");
    EXPECT_EQ(firstView->superview(), row.view);

    row.view->setContentView(std::make_unique<pf::ui::View>(makeRect(0, 0, 5, 5)));
    // The replacement is created while the row still holds the first view, so the two addresses
    // cannot coincide. The old pointer is compared here but not followed.
    EXPECT_NE(row.view->contentView(), firstView);
    EXPECT_EQ(row.view->subviews().size(), 1u);
    row.view->setContentView(nullptr);
    EXPECT_EQ(row.view->contentView(), nullptr);
    EXPECT_TRUE(row.view->subviews().empty());
}

TEST(StoryElementView, SortingIconsExistForTheSevenSortingsAndFollowTheAppearance)
{
    uitest::application();
    // One past the last sorting gives no icon, and so does a null sorting type.
    EXPECT_EQ(VXStorySortingTypeIcon(VXStorySortingType::storySortingTypeWithValue(7)), nullptr);
    EXPECT_EQ(VXStorySortingTypeIcon(nullptr), nullptr);
    for (int32_t value = 0; value <= 6; ++value) {
        SCOPED_TRACE(value);
        const auto icon = VXStorySortingTypeIcon(VXStorySortingType::storySortingTypeWithValue(value));
        // Fatal, because the icon is dereferenced right below.
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->size().width, 16);
        // The arrow's shaft: dark grey in the light appearance, light in the dark one.
        for (bool dark : {false, true}) {
            // The same icon object is drawn under both appearances, so it has to choose its colour
            // when drawing and not when it is made.
            AppearanceOverride appearance(dark);
            auto image = pf::GraphicsContext::createImage(16, 16);
            icon->drawInRect(*image, makeRect(0, 0, 16, 16));
            const uint32_t shaft = pixelAt(*image, 3, 8);
            EXPECT_EQ(alphaOf(shaft), 255);
            EXPECT_EQ(redOf(shaft) > 128, dark);
        }
    }
    // Characters and locations without a pictured tag get their own defaults.
    EXPECT_EQ(VXStoryCharacterIcon(nullptr), VXDefaultStoryCharacterIcon());
    EXPECT_EQ(VXStoryLocationIcon(nullptr), VXDefaultStoryLocationIcon());
    EXPECT_TRUE(VXDefaultStoryCharacterIcon());
    EXPECT_TRUE(VXDefaultStoryLocationIcon());
    EXPECT_NE(VXDefaultStoryCharacterIcon(), VXDefaultStoryLocationIcon());
}

TEST(ImportanceIndicator, DrawsTheBadgeCentred)
{
    uitest::application();
    // If the badge is 16 wide, as it is in a row, it spans 12 to 28 across and 7 to 23 down when
    // centred in 40 by 30. That puts x = 13 just inside and x = 10 and y = 5 outside.
    VXImportanceIndicator indicator(makeRect(0, 0, 40, 30));
    indicator.setImportance(12);
    EXPECT_EQ(indicator.importance(), 12u);
    auto image = indicator.drawIntoImage();
    EXPECT_EQ(alphaOf(pixelAt(*image, 13, 15)), 255);   // the disc's left part
    EXPECT_EQ(alphaOf(pixelAt(*image, 10, 15)), 0);     // left of it
    EXPECT_EQ(alphaOf(pixelAt(*image, 20, 5)), 0);      // above it
}

TEST(StoryElementView, TheSelectedRowOfAFocusedTableDrawsWhiteTextButNotInAFramedCell)
{
    for (int32_t cellType : {0, 1}) {
        SCOPED_TRACE(cellType);
        // Declared before the window, and so destroyed after it: the table is given just a plain
        // pointer to its data source.
        StoryRows rows;
        rows.cellType = cellType;
        // The comma expression starts the application before the window's constructor runs.
        pf::ui::Window window((uitest::application(), makeRect(100, 100, 300, 200)), pf::ui::Window::Titled);
        auto* table = static_cast<VXNewTableView*>(
            window.contentView()->addSubview(std::make_unique<VXNewTableView>(makeRect(0, 0, 300, 200))));
        table->setDataSource(&rows);
        // The rows have to be loaded before row 1 can be selected and its cell fetched.
        table->reloadData();
        table->setSelection(VXIndexSet({1}));
        // The cast holds because the data source puts a VXStoryElementView in each cell it makes.
        auto* selected = static_cast<VXStoryElementView*>(table->cellForRowIndex(1)->contentView());
        auto* other = static_cast<VXStoryElementView*>(table->cellForRowIndex(0)->contentView());
        // Not focused yet: black text.
        EXPECT_FALSE(selected->drawSelected());
        EXPECT_LT(lightestTitleInk(*selected), 10);

        // Being selected is not enough: the window must become key and the table its first
        // responder before the cell counts as focused.
        window.makeKeyAndShow();
        table->makeFirstResponder();
        // Focus arrives through the event loop, so the test keeps letting events run, for 200
        // rounds of 0.02 or about 4 seconds at most, and stops as soon as the cell has it.
        for (int i = 0; i < 200 && !table->cellForRowIndex(1)->isFocused(); ++i)
            uitest::settle(0.02);
        ASSERT_TRUE(table->cellForRowIndex(1)->isFocused());
        // Selected and focused alike, a cell of type 1 still leaves its row in normal colours.
        EXPECT_EQ(selected->drawSelected(), cellType == 0);
        EXPECT_FALSE(other->drawSelected());
        if (cellType == 0) {
            EXPECT_GT(lightestTitleInk(*selected), 245);
        }
        EXPECT_LT(lightestTitleInk(*other), 10);
        window.close();
    }
}

TEST(StoryElementView, ARenameInTheRowKeepsToOneLineAndItsReturnGoesToThePane)
{
    uitest::application();
    RenameOwner owner;
    // Declared after its owner, and so destroyed first, since it is handed a plain pointer to it.
    VXNewTableViewCellTitleEditController editor;
    editor.setOwner(&owner);
    editor.setTitle(pf::AttributedString::create(QStringLiteral("Ada\u0003")));
    auto row = std::make_unique<VXStoryElementView>();
    row->type = VXStoryElementView::Element;
    row->title = QStringLiteral("Ada");
    // Needed before the row goes to the controller, because a row that is not editable has no
    // field to type in.
    row->editable = true;
    row->setFrame(makeRect(0, 0, 300, 140));
    VXStoryElementView* view = row.get();
    ASSERT_TRUE(editor.setCellContentView(std::move(row)));
    VXHooterView* field = editor.editField();
    // The controller has to edit in the row's own field and not make another.
    ASSERT_EQ(field, view->editField());
    // The row's height does not follow the text being typed.
    EXPECT_EQ(editor.rowHeightForWidth(300), 140);
    // The end of the title lies before the closing U+0003, so the text typed next lands between
    // "Ada" and that character, which stays last.
    editor.moveToTitleEnd();
    field->insertText(QStringLiteral(" Lovelace"));
    EXPECT_EQ(editor.modifiedTitle()->string().toStdString(), "Ada Lovelace\u0003");
    // Return must reach the owner as a command, and its answer of true is what comes back here.
    EXPECT_TRUE(editor.hooterViewDoCommandBySelector(*field, QStringLiteral("insertNewline:")));
    EXPECT_EQ(owner.commands, QStringList{QStringLiteral("insertNewline:")});
}

namespace {

QByteArray solidPNG(uint32_t argb)
{
    auto bitmap = VXBitmapImageRep::transparentBitmapWithPixelsWideHigh(16, 16, pf::Size{16, 16});
    for (int i = 0; i < 16 * 16; ++i)
        reinterpret_cast<uint32_t*>(bitmap->bitmapData())[i] = argb;
    // Goes through the shared codec, which has to be registered first; SetUp does that before it
    // asks for any picture.
    return VXImageCodec::shared()->dataWithBitmapFormatQuality(bitmap.get(), QStringLiteral("png"), 1);
}

pf::Ref<VXStoryPoint> pointTagged(const QStringList& values)
{
    auto array = pf::MutableArray::create();
    for (const QString& value : values)
        array->addObject(VXTag::tagWithValue(value));
    // The order of the given values is kept in the array, and the icon test depends on it.
    VXStoryPoint::Values v;
    v.name = QStringLiteral("Arrival");
    v.tags = VXTagSet::tagSetWithTags(array.get());
    return VXStoryPoint::initWithValuesRuntimeIdentification(std::move(v), 0);
}

// Two custom tags with icons (red, then blue) in a tags library of the
// test's own, the tag store made to look at it and away again afterwards.
class StoryIcons : public ::testing::Test {
protected:
    void SetUp() override
    {
        uitest::application();
        // Has to come before the solidPNG calls below, which encode through the shared codec.
        VXImageCodecImp::registerShared();
        VXTagManager* store = VXTagManager::sharedManager();
        // The manager is shared by the whole process, so its accessor and cache are reset here and
        // again in TearDown, to keep one test's tags out of the next.
        store->setAssetAccessor(nullptr);
        // The value comes first and the identification second. Story points carry the value
        // "story-red", while the picture and the later deletion go by "story-icon-red".
        store->setCustomTagValueForTagIdentification(QStringLiteral("story-red"), QStringLiteral("story-icon-red"));
        store->setCustomTagImageForTagIdentification(solidPNG(0xffff0000u), QStringLiteral("story-icon-red"));
        store->setCustomTagValueForTagIdentification(QStringLiteral("story-blue"), QStringLiteral("story-icon-blue"));
        store->setCustomTagImageForTagIdentification(solidPNG(0xff0000ffu), QStringLiteral("story-icon-blue"));
        store->clearCache();
    }
    void TearDown() override
    {
        VXTagManager* store = VXTagManager::sharedManager();
        // Runs while the folder and the environment setting still exist, since members are
        // destroyed after TearDown.
        store->deleteCustomTagWithIdentification(QStringLiteral("story-icon-red"));
        store->deleteCustomTagWithIdentification(QStringLiteral("story-icon-blue"));
        store->setAssetAccessor(nullptr);
        store->clearCache();
    }
    // The centre pixel of the icon drawn alone.
    static uint32_t centreOf(const std::shared_ptr<const VXControlImage>& icon)
    {
        auto image = pf::GraphicsContext::createImage(16, 16);
        icon->drawInRect(*image, makeRect(0, 0, 16, 16));
        return pixelAt(*image, 8, 8);
    }
    // Must stay above data_, whose initialiser uses this folder's path. Both are set up before
    // SetUp runs, and data_ is destroyed before the folder goes.
    QTemporaryDir folder_;
    pftest::ScopedEnvironment data_{"XDG_DATA_HOME", folder_.path() + QStringLiteral("/data")};
};

} // namespace

TEST_F(StoryIcons, AStoryPointShowsTheIconOfItsFirstTagThatHasOne)
{
    struct Case {
        QStringList tags;
        uint32_t centre;   // 0: the default icon
    };
    // In the first case "plain" has no icon and is passed over, and blue wins because it comes
    // before red. The second swaps the two to show that the order decides. Without any pictured
    // tag the default remains.
    for (const Case& c : {Case{{"plain", "story-blue", "story-red"}, 0xff0000ffu}, Case{{"story-red", "story-blue"}, 0xffff0000u},
                          Case{{"plain"}, 0}, Case{{}, 0}}) {
        SCOPED_TRACE(c.tags.join(",").toStdString());
        // The temporary story point lives until the end of this statement, long enough for the
        // call that receives its raw pointer.
        const auto icon = VXStoryPointIcon(pointTagged(c.tags).get());
        if (c.centre == 0) {
            ASSERT_TRUE(icon);
            EXPECT_EQ(icon, VXControlImage::named(QStringLiteral("icon_16_story_point")));
        } else {
            ASSERT_TRUE(icon);
            EXPECT_EQ(centreOf(icon), c.centre);
        }
    }
    // Characters and locations without a pictured tag get their own defaults.
    EXPECT_EQ(VXStoryCharacterIcon(nullptr), VXDefaultStoryCharacterIcon());
    EXPECT_EQ(VXStoryLocationIcon(nullptr), VXDefaultStoryLocationIcon());
    EXPECT_TRUE(VXDefaultStoryCharacterIcon());
    EXPECT_TRUE(VXDefaultStoryLocationIcon());
    EXPECT_NE(VXDefaultStoryCharacterIcon(), VXDefaultStoryLocationIcon());
}
