// The colour table and its controller: the grid's geometry, what a click
// picks, the drag of a colour out and back in, the context menu's edits of
// the palette, how the any and none slots draw, and the selection ring in
// both appearances.

#include "controls/pickers/VXColorPickerControllerBase.h"
#include "controls/pickers/VXColorTableView.h"
#include "controls/tests/ColorPaletteTestSupport.h"

#include "controls/pickers/VXColorList.h"
#include "attributes/interface/VXPasteboardTypes.h"
#include "pf/Null.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/Window.h"
#include "platform-ui/testing/UiTestApplication.h"

#include <cairo.h>
#include <gtest/gtest.h>

using pf::makeRect;

namespace {

// A controller whose value is a bare colour slot value, counting what it
// was handed.
class SlotController : public VXColorPickerControllerBase {
public:
    // The base puts the any slot first and the none slot next, ahead of the palette, so box
    // numbers shift by the slots in use: with both, palette colour 6 is box 8; with neither, it is
    // box 6.
    SlotController(bool any, bool none) : VXColorPickerControllerBase(QStringLiteral("Colour"), any, none) {}
    pf::Object* effectiveColor() const override { return value.get(); }
    void setEffectiveColor(pf::Object* color) override
    {
        // Counted before anything else and for null too, so a test can tell "none was handed on"
        // from "nothing was handed on".
        ++handed;
        value = pf::Ref<pf::Object>(color);
        // Comes after the assignment because effectiveColor() answers from value; announced
        // earlier, the old colour would still be read.
        effectiveColorChanged();
    }
    // Null stands for no colour, pf::Null for any colour or a mixed selection. Tests also write it
    // directly, which neither counts in handed nor announces a change.
    pf::Ref<pf::Object> value;
    int handed = 0;
};

// The table of a controller's root view, shown in a window.
struct ShownTable {
    explicit ShownTable(SlotController& controller) : window(makeRect(100, 100, 260, 300), pf::ui::Window::Titled)
    {
        // rootView() has to run before colorTableView() is asked, since the table is made with the
        // view. The window's content view takes the view over.
        window.contentView()->addSubview(controller.rootView());
        window.show();
        uitest::settle(0.1);
        table = controller.colorTableView();
    }
    pf::ui::Window window;
    // Borrowed: the table belongs to the view in the window and goes when that does.
    VXColorTableView* table = nullptr;
};

// The pixel at (x, y) from the image's top left, as 0xAARRGGBB.
uint32_t pixelFromTop(pf::GraphicsContext& image, int x, int y)
{
    cairo_surface_t* surface = cairo_get_target(image.cairoContext());
    // Cairo may still hold drawing back; without the flush the bytes read below could be stale.
    cairo_surface_flush(surface);
    // The stride counts bytes, so the row offset is added to the byte pointer before the cast to
    // 32-bit pixels. Nothing checks x and y: they must lie inside the image.
    const auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface) +
                                                        y * cairo_image_surface_get_stride(surface));
    return row[x];
}

// Counts dark pixels as a measure of how much text was drawn. A pixel counts when its alpha is
// above 128 and its red below 128: 0xff000000 does, white does not, and neither does an untouched
// 0x00000000. Green and blue are not looked at.
int inkedPixels(pf::GraphicsContext& image)
{
    cairo_surface_t* surface = cairo_get_target(image.cairoContext());
    cairo_surface_flush(surface);
    int inked = 0;
    for (int y = 0; y < cairo_image_surface_get_height(surface); ++y)
        for (int x = 0; x < cairo_image_surface_get_width(surface); ++x) {
            const uint32_t p = pixelFromTop(image, x, y);
            inked += (p >> 24) > 128 && ((p >> 16) & 255) < 128;
        }
    return inked;
}

} // namespace

TEST(ColorTableView, GridPlacesSlotsOnRowsOfTheirOwnAndHitsOnlyBoxes)
{
    uitest::application();
    // Three colours and the empty slot fill four of the five columns, so the last row stays partly
    // open.
    palettetest::ScopedPalette palette(palettetest::knownPalette()->subarrayWithRange(0, 3).get());
    const auto controller = pf::make<SlotController>(true, true);
    VXColorTableView table(makeRect(0, 0, 220, 100));
    table.setDelegate(controller.get());
    table.reloadData();
    // 220 less 8 of padding on both sides leaves 204, which is five boxes of 40 with four gaps of
    // 1.
    EXPECT_EQ(table.columnCount(), 5u);
    // One row for any, one for none, one for the three colours and the empty slot.
    EXPECT_EQ(table.rowCount(), 3u);
    EXPECT_EQ(table.leadingEffectivePadding(), 8);
    EXPECT_EQ(table.colorBoxRectForColorIndex(0), makeRect(8, 3, 204, 20));
    // Rows are 21 apart, a height of 20 and a gap of 1: 3, 24, 45.
    EXPECT_EQ(table.colorBoxRectForColorIndex(1), makeRect(8, 24, 204, 20));
    EXPECT_EQ(table.colorBoxRectForColorIndex(2), makeRect(8, 45, 40, 20));
    // Fourth in its row: 8 + 3 * 41 = 131.
    EXPECT_EQ(table.colorBoxRectForColorIndex(5), makeRect(131, 45, 40, 20)) << "the trailing empty slot";
    EXPECT_EQ(table.colorBoxRectForColorIndex(2, true), table.colorBoxRectForColorIndex(2));

    // The none slot is hit by its row alone, even at x 300, beyond the table's width. Box 4 runs
    // from 90 to 130 and both edges count as its own. Points left of the padding, above the first
    // row or below the last give -1.
    const struct {
        pf::Point at;
        int64_t index;
    } hits[] = {{{300, 30}, 1}, {{9, 46}, 2}, {{90, 50}, 4}, {{130, 50}, 4}, {{4, 50}, -1}, {{50, 1}, -1}, {{50, 200}, -1}};
    for (const auto& hit : hits)
        EXPECT_EQ(table.hitTestLocalPoint(hit.at), hit.index) << hit.at.x << "," << hit.at.y;

    // A full last row gets a row for the empty slot alone; a narrow table
    // still has one column.
    palettetest::ScopedPalette full(palettetest::knownPalette()->subarrayWithRange(0, 5).get());
    const auto fresh = pf::make<SlotController>(true, true);
    table.setDelegate(fresh.get());
    table.reloadData();
    EXPECT_EQ(table.rowCount(), 4u);
    // Two slots and five colours make the empty slot number 7, in the fourth row: 3 + 3 * 21 = 66.
    EXPECT_EQ(table.colorBoxRectForColorIndex(7).origin, (pf::Point{8, 66}));
    // 40 less the padding leaves 24, too little for even one box of 40.
    table.setFrame(makeRect(0, 0, 40, 100));
    table.reloadData();
    EXPECT_EQ(table.columnCount(), 1u);
    // fresh was declared after table and so is destroyed before it; the table lets go of its
    // delegate first.
    table.setDelegate(nullptr);
}

TEST(ColorTableView, AClickPicksItsBoxOnceAndTheEmptySlotAndGapsPickNothing)
{
    uitest::application();
    palettetest::ScopedPalette palette;
    // Two equal colours: the one clicked stays selected.
    pf::Ref<pf::MutableArray> colors = palettetest::knownPalette()->mutableCopy();
    // Red now stands at palette 6 and 14, which are boxes 7 and 15 behind the none slot. Finding
    // the selection by equality alone would give 7 instead of the clicked 15.
    colors->addObject(colors->objectAtIndex(6));
    VXColorListManager::sharedManager()->saveDefaultColorPalette(colors.get());
    const auto controller = pf::make<SlotController>(false, true);
    ShownTable shown(*controller);
    ASSERT_TRUE(shown.table);
    VXColorTableView& table = *shown.table;
    const size_t last = table.colorCount() - 1;

    // The helper queues the release before it presses, and the press returns only once the release
    // has been handled. That is why the result can be checked on the next line.
    palettetest::clickColorBox(table, last);
    EXPECT_EQ(controller->handed, 1);
    EXPECT_TRUE(controller->value->isEqual(colors->objectAtIndex(6)));
    EXPECT_EQ(controller->selectedColorIndexForColorTable(&table), int64_t(last));
    EXPECT_EQ(table.highlightedColorIndex(), -1);

    palettetest::clickColorBox(table, 0);   // the none slot
    EXPECT_EQ(controller->handed, 2);
    EXPECT_EQ(controller->value, nullptr);
    EXPECT_EQ(controller->selectedColorIndexForColorTable(&table), 0);

    // colorCount() includes the slots in use but not the empty one, so as an index it names the
    // empty slot.
    palettetest::clickColorBox(table, table.colorCount());   // the empty slot
    const pf::Rect box = table.colorBoxRectForColorIndex(1);
    QWidget* w = table.nativeWidget();
    const QPoint gap(int(pf::maxX(box)), int(pf::midY(box)));
    QTimer::singleShot(30, w, [w, gap] { QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, gap); });
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, gap);
    // Pressed on a box and released away from it.
    const QPoint in(int(pf::midX(box)), int(pf::midY(box))), out(int(pf::midX(box)), int(pf::maxY(box)) + 30);
    // Both timers must be set before the press, which does not return until the release. The
    // release point is 30 below the box, past the whole next row, so it may well fall on another
    // box; that one must not be picked either.
    QTimer::singleShot(20, w, [w, out] { QTest::mouseMove(w, out); });
    QTimer::singleShot(60, w, [w, out] { QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, out); });
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, in);
    // Still 2 after three presses: on the empty slot, in the gap and the one released elsewhere.
    EXPECT_EQ(controller->handed, 2);
    EXPECT_EQ(table.highlightedColorIndex(), -1);
}

TEST(ColorTableView, AColourDraggedOutDropsBackOntoBoxesButNotOntoSlots)
{
    uitest::application();
    palettetest::ScopedPalette palette;
    const auto controller = pf::make<SlotController>(true, true);
    ShownTable shown(*controller);
    VXColorTableView& table = *shown.table;
    EXPECT_FALSE(table.pasteboardForColorAtIndex(0)) << "the any slot carries no colour";
    EXPECT_FALSE(table.pasteboardForColorAtIndex(1)) << "nor does the none slot";
    std::unique_ptr<pf::ui::MemoryPasteboard> dragged = table.pasteboardForColorAtIndex(8);   // palette 6
    ASSERT_TRUE(dragged);
    EXPECT_TRUE(dragged->hasType("com.vindar.tarsin.color"));

    const auto centre = [&table](size_t index) {
        const pf::Rect r = table.colorBoxRectForColorIndex(index);
        return pf::Point{pf::midX(r), pf::midY(r)};
    };
    // On a slot: refused.
    EXPECT_EQ(table.draggingEntered(*dragged, centre(0)), pf::ui::DragOperation::None);
    EXPECT_EQ(table.draggingUpdated(*dragged, centre(1)), pf::ui::DragOperation::None);
    EXPECT_FALSE(table.performDragOperation(*dragged, centre(1)));
    // Over a box, then away: no highlight is left.
    EXPECT_EQ(table.draggingEntered(*dragged, centre(2)), pf::ui::DragOperation::Copy);
    EXPECT_EQ(table.dropHighlightColorIndex(), 2);
    table.draggingExited();
    EXPECT_EQ(table.dropHighlightColorIndex(), -1);
    // On the empty slot it is appended, on a box it replaces it.
    const size_t count = table.colorCount();
    // The append comes first because it leaves the numbers of the other boxes alone, so box 2 is
    // still palette colour 0 for the drop after it.
    table.draggingEntered(*dragged, centre(count));
    EXPECT_TRUE(table.performDragOperation(*dragged, centre(count)));
    table.draggingEntered(*dragged, centre(2));
    EXPECT_TRUE(table.performDragOperation(*dragged, centre(2)));
    EXPECT_EQ(table.dropHighlightColorIndex(), -1);
    // A list read anew shows that the drops reached the stored palette and not just the table.
    const auto reread = VXColorList::colorListWithOptions(0);
    // 16 boxes less the two slots are 14 colours; the append makes 15 and the replacement adds
    // none.
    ASSERT_EQ(reread->colorCount(), count - 2 + 1);
    const pf::Ref<pf::Object> red(palettetest::knownPalette()->objectAtIndex(6));
    EXPECT_TRUE(reread->colorAtIndex(0)->isEqual(red.get()));
    EXPECT_TRUE(reread->colorAtIndex(reread->colorCount() - 1)->isEqual(red.get()));

    // A pasteboard of the type whose bytes hold no colour is refused.
    pf::ui::MemoryPasteboard junk;
    // The type is the right one, so only decoding the bytes can turn this drop down.
    junk.setDataForType("<not/>", VXPasteboardTypeColor);
    table.draggingEntered(junk, centre(3));
    EXPECT_FALSE(table.performDragOperation(junk, centre(3)));
    pf::ui::MemoryPasteboard text;
    text.setStringForType("red", pf::ui::PasteboardTypeString);
    // Refused on entering, by type: a string that names a colour is still no colour.
    EXPECT_EQ(table.draggingEntered(text, centre(3)), pf::ui::DragOperation::None);
    EXPECT_EQ(VXColorList::colorListWithOptions(0)->colorCount(), reread->colorCount());
}

TEST(ColorTableView, ContextMenuInsertsTheCurrentColourOrGreyAndDeletes)
{
    uitest::application();
    palettetest::ScopedPalette palette;
    const auto controller = pf::make<SlotController>(true, true);
    ShownTable shown(*controller);
    VXColorTableView& table = *shown.table;
    const auto menuAt = [&table](size_t index) {
        pf::ui::MouseEvent event;
        const pf::Rect r = table.colorBoxRectForColorIndex(index);
        event.location = {pf::midX(r), pf::midY(r)};
        return table.menuForEvent(event);
    };
    EXPECT_FALSE(menuAt(0));
    EXPECT_FALSE(menuAt(1));
    // Runs the items with this title, whether enabled or not. A title that is not in the menu does
    // nothing here and shows up only in the palette checks that follow. A failed ASSERT leaves
    // this lambda, not the test.
    const auto run = [&](size_t index, const QString& title) {
        std::unique_ptr<pf::ui::Menu> menu = menuAt(index);
        ASSERT_TRUE(menu);
        for (const auto& item : menu->items())
            if (item->title == title)
                item->action(*item);
    };
    const auto palette_ = [] { return VXColorList::colorListWithOptions(0); };
    const size_t before = palette_()->colorCount();

    controller->value = pf::Null::null();   // a mixed selection: grey goes in
    // Box 2 is palette position 0; the colours already there move up by one.
    run(2, "Insert Colour Here");
    EXPECT_TRUE(palette_()->colorAtIndex(0)->isEqual(VXColor::greyColor()));
    auto blue = VXColor::colorWithHexColorString("0000ff");
    controller->value = blue;
    // The count is taken anew: after the grey it is 2 + 15 = 17, the empty slot, so blue lands at
    // palette position 15, which is before + 1.
    run(table.colorCount(), "Insert Colour Here");   // the empty slot appends
    EXPECT_TRUE(palette_()->colorAtIndex(before + 1)->isEqual(blue.get()));
    run(2, "Delete Colour");
    run(table.colorCount(), "Delete Colour");   // nothing to delete
    // 14 at the start, two inserted and one deleted: 15.
    EXPECT_EQ(palette_()->colorCount(), before + 1);
    EXPECT_TRUE(palette_()->colorAtIndex(0)->isEqual(palettetest::knownPalette()->objectAtIndex(0)));
    // The empty slot is the last place to insert at; one past it is refused.
    EXPECT_FALSE(controller->setColorForColorIndexInsertForColorTable(blue.get(), table.colorCount() + 1, false, &table));

    // The swatch's menu adds only a colour.
    controller->addToColorTableAction();
    EXPECT_EQ(palette_()->colorCount(), before + 2);
    controller->value = nullptr;
    std::unique_ptr<pf::ui::Menu> swatch = controller->colorViewMenu();
    ASSERT_EQ(swatch->items().size(), 2u);
    // Greyed out without a colour, and the action called directly below must add nothing either.
    EXPECT_FALSE(swatch->items()[1]->enabled);
    controller->addToColorTableAction();
    EXPECT_EQ(palette_()->colorCount(), before + 2);
}

TEST(ColorTableView, AnyAndNoneSlotsAndTheMixedValueShowAsTheyShould)
{
    uitest::application();
    palettetest::ScopedPalette palette;
    const auto controller = pf::make<SlotController>(true, true);
    // The two slots differ only in the kind of null: an actual pf::Null object for any, a null
    // pointer for none.
    EXPECT_EQ(controller->colorForColorIndexForColorTable(0, nullptr), pf::Null::null());
    EXPECT_EQ(controller->colorForColorIndexForColorTable(1, nullptr), nullptr);
    controller->value = pf::Null::null();
    controller->effectiveColorChanged();
    EXPECT_EQ(controller->selectedColorIndexForColorTable(nullptr), 0);
    controller->setEffectiveColor(nullptr);
    EXPECT_EQ(controller->selectedColorIndexForColorTable(nullptr), 1);

    const auto box = [](const pf::Object* color, bool selected, bool dark, bool nilMeansNone = true) {
        auto image = pf::GraphicsContext::createImage(40, 20);
        // After the rectangle the flags come in the order of the function's name: highlighted,
        // selected, drop indicator, dark mode, flipped, nil means none.
        VXColorTableView::drawColorBoxForColorColorBoxRectHighlightedSelectedDropIndicatorDarkModeFlippedNilMeansNone(
            image.get(), color, makeRect(0, 0, 40, 20), false, selected, false, dark, false, nilMeansNone);
        return image;
    };
    // The any box: its text, bolder when selected; white only in the light look.
    auto regular = box(pf::Null::null(), false, false), bold = box(pf::Null::null(), true, false);
    EXPECT_GT(inkedPixels(*regular), 20);
    // Glyph shapes depend on the font, so the two weights are compared with each other and not
    // with fixed counts.
    EXPECT_GT(inkedPixels(*bold), inkedPixels(*regular));
    EXPECT_EQ(pixelFromTop(*regular, 3, 3), 0xffffffffu);
    EXPECT_EQ(pixelFromTop(*box(pf::Null::null(), false, true), 3, 3) >> 24, 0u);
    // The none box: a red diagonal from the lower left to the upper right.
    auto none = box(nullptr, false, false);
    // Looks down one column, both end rows included, for strong red with little green; white fails
    // on its green. A span of rows leaves room for the line's soft edges.
    const auto redIn = [&none](int x, int fromY, int toY) {
        for (int y = fromY; y <= toY; ++y) {
            const uint32_t p = pixelFromTop(*none, x, y);
            if (((p >> 16) & 255) > 200 && ((p >> 8) & 255) < 150)
                return true;
        }
        return false;
    };
    // In a box of 40 by 20 the line passes y 10 at x 20 and about y 18.5 at x 3, so the other
    // diagonal would fail the checks below.
    EXPECT_TRUE(redIn(20, 8, 12));
    EXPECT_TRUE(redIn(3, 15, 19)) << "the line starts at the lower left";
    EXPECT_FALSE(redIn(3, 1, 5));
    EXPECT_EQ(pixelFromTop(*none, 4, 3), 0xffffffffu);
    // The empty slot: a frame only.
    EXPECT_EQ(pixelFromTop(*box(nullptr, false, false, false), 20, 10), 0u);
    // A translucent colour lets the black upper left half show.
    auto clear = box(VXColor::colorWithRedGreenBlueAlpha(1, 1, 1, 0.2).get(), false, false);
    // White at 0.2 over black gives about 51, well under 100; over the white lower half it stays
    // white.
    EXPECT_LT((pixelFromTop(*clear, 4, 3) >> 16) & 255, 100u);
    EXPECT_EQ(pixelFromTop(*clear, 36, 16), 0xffffffffu);
}

TEST(ColorTableView, TheSelectedBoxHasItsRingInBothAppearances)
{
    uitest::application();
    palettetest::ScopedPalette palette;
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark);
        pf::ui::Appearance::setDarkOverride(dark);
        const auto controller = pf::make<SlotController>(false, false);
        controller->value = pf::Ref<pf::Object>(palettetest::knownPalette()->objectAtIndex(6));
        VXColorTableView table(makeRect(0, 0, 220, 120));
        table.setDelegate(controller.get());
        table.reloadData();
        ASSERT_EQ(controller->selectedColorIndexForColorTable(&table), 6);
        auto drawn = table.drawIntoImage();
        const pf::Rect r = table.colorBoxRectForColorIndex(6);
        const int y = int(pf::midY(r));
        // Inside the box its red; the 2-point ring just outside it white
        // (dark grey in the dark look); the unselected neighbour has none.
        const uint32_t inside = pixelFromTop(*drawn, int(pf::midX(r)), y);
        EXPECT_GT((inside >> 16) & 255, 190u);
        // Green and blue are compared as one number, so green may be at most 0x14.
        EXPECT_LT(inside & 0xffff, 0x1414u);
        const uint32_t ring = pixelFromTop(*drawn, int(pf::minX(r)) - 1, y);
        EXPECT_EQ(ring, dark ? 0xff333333u : 0xffffffffu);
        // Box 8 is two places from box 6, out of reach of that box's ring.
        const pf::Rect other = table.colorBoxRectForColorIndex(8);
        EXPECT_EQ(pixelFromTop(*drawn, int(pf::maxX(other)), int(pf::midY(other))) >> 24, 0u);
        table.setDelegate(nullptr);
    }
    // The override is global, so it is taken off for the tests that run afterwards.
    pf::ui::Appearance::clearOverride();
}

TEST(ColorPickerControllerBase, ColourMenuOffersThePaletteWithTheSelectionMarked)
{
    uitest::application();
    palettetest::ScopedPalette palette;
    const pf::Ref<pf::Object> red(palettetest::knownPalette()->objectAtIndex(6));
    // Turns the menu into text: "-" for a separator, "*" after a title that is on, "~" after a
    // mixed one. Colour items have no title, so a marked one reads just "*". The callbacks are
    // empty because no item is run.
    const auto build = [](std::vector<pf::Ref<pf::Object>> selected, bool any) {
        pf::ui::Menu menu;
        VXColorPickerControllerBase::addColorMenuToMenuSelectedColorsAllowAnyValueColorImageSize(
            menu, selected, any, {40, 16}, [](pf::ui::MenuItem&) {}, [](pf::ui::MenuItem&) {});
        QStringList shown;
        for (const auto& item : menu.items()) {
            if (item->isSeparator)
                shown << "-";
            else
                shown << item->title + (item->state == pf::ui::ItemState::On ? "*" : item->state == pf::ui::ItemState::Mixed ? "~" : "");
        }
        return shown;
    };
    QStringList one = build({red}, false);
    ASSERT_EQ(one.size(), 2 + 14);
    EXPECT_EQ(one.mid(0, 2), (QStringList{"Show Colour Panel", "-"}));
    EXPECT_EQ(one[2 + 6], "*");
    EXPECT_EQ(one.filter("*").size(), 1);
    QStringList several = build({red, pf::Ref<pf::Object>(VXColor::greyColor())}, true);
    // The any item follows the separator and pushes the colours down by one, hence 3 + 6 below.
    // With two colours selected red is mixed, not on.
    EXPECT_EQ(several[2], "<any colour>");
    EXPECT_EQ(several[3 + 6], "~");

    // A controller that maps no value logs it.
    VXColorPickerControllerBase bare(QStringLiteral("Bare"), false, false);
    EXPECT_EQ(bare.effectiveColor(), nullptr);
}

TEST(ColorPickerControllerBase, ViewsAndControllerForgetEachOtherWhicheverGoesFirst)
{
    uitest::application();
    palettetest::ScopedPalette palette;
    pf::Ref<SlotController> controller = pf::make<SlotController>(true, true);
    std::unique_ptr<pf::ui::View> first = controller->rootView();
    VXColorTableView* firstTable = controller->colorTableView();
    // A second call builds another view and the controller follows the newer one. first stays
    // alive so that firstTable can still be asked.
    std::unique_ptr<pf::ui::View> root = controller->rootView();
    VXColorTableView* table = controller->colorTableView();
    EXPECT_EQ(firstTable->delegate(), nullptr) << "an older view no longer asks the controller";
    EXPECT_EQ(table->delegate(), controller.get());
    // This was the only reference, so the controller is destroyed while its view lives on; the
    // table must then draw without a delegate.
    controller = nullptr;
    EXPECT_EQ(table->delegate(), nullptr);
    EXPECT_TRUE(root->drawIntoImage());

    pf::Ref<SlotController> other = pf::make<SlotController>(false, false);
    std::unique_ptr<pf::ui::View> shown = other->rootView();
    shown.reset();
    EXPECT_EQ(other->colorTableView(), nullptr);
    EXPECT_EQ(other->colorView(), nullptr);
    // Has no view left to refresh; it is enough that the call returns.
    other->effectiveColorChanged();
}
