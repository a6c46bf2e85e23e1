// The entries of the insert-table picker: their names, which template and
// style they stand for, the grid their previews need, and the previews.

#include "palettes/tables/VXTableTemplateItem.h"

#include "layout/engine/VXTarsinLayoutServices.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/styles/table/VXTableStyle.h"
#include "attributes/styles/table/VXTableTemplate.h"

#include "pf/Array.h"
#include "pf/Dictionary.h"
#include "pf/Number.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

// Builds a template whose own grid is fixed at 4 by 4, so a preview size of 3, 5 or 6 in the tests
// below cannot have been read from it. With the default counts of zero it has neither header,
// footer, leading nor trailing cells.
pf::Ref<VXTableTemplate> templateNamed(const QString& name, uint64_t header = 0, uint64_t footer = 0,
                                       uint64_t leading = 0, uint64_t trailing = 0)
{
    VXTableTemplate::Values values;
    values.name = name;
    values.gridSize = VXGridSizeMake(4, 4);
    values.headerRowCount = header;
    values.footerRowCount = footer;
    values.leadingColumnCount = leading;
    values.trailingColumnCount = trailing;
    return VXTableTemplate::initWithValues(values);
}

// The name doubles as the style ID, so two styles made with one name also share their ID; the
// equality test relies on that.
pf::Ref<VXTableStyle> styleWith(const QString& name, std::vector<pf::Ref<VXTableTemplate>> templates,
                                uint64_t alternation = 0)
{
    // The order of the vector is kept, so objectAtIndex(0) gives back the first template passed
    // in.
    pf::Ref<pf::MutableArray> all = pf::MutableArray::create();
    for (const auto& each : templates)
        all->addObject(each);
    pf::Ref<VXTableStyle> base = VXTableStyle::defaultTableStyle();
    pf::Ref<VXTableStyle> style =
        VXTableStyle::initWithNameStyleIDAttributesTemplates(name, name, base->attributes(), all.get());
    // Zero leaves the attribute as it came from the default style instead of storing a zero.
    if (alternation)
        style->attributes()->setObjectForKey(pf::numUnsigned(alternation), QStringLiteral("alternate-row-count"));
    return style;
}

// The runs of dark opaque pixels (the table's lines) along a path of
// pixels from a start (rows counted from the top) by a step.
int darkRuns(pf::GraphicsContext& image, std::array<int, 2> from, std::array<int, 2> step, int count)
{
    cairo_surface_t* surface = cairo_get_target(image.cairoContext());
    // Cairo may still hold drawing back, so its surface has to be flushed before the pixels are
    // read directly.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // Rows can be padded, so the step from row to row is the stride and not width times 4.
    const int stride = cairo_image_surface_get_stride(surface);
    int runs = 0;
    bool inRun = false;
    for (int i = 0; i < count; ++i) {
        const unsigned char* p = data + (from[1] + i * step[1]) * stride + (from[0] + i * step[0]) * 4;
        // In 32-bit ARGB on a little-endian machine byte 3 is alpha and byte 2 is red. The alpha
        // test keeps transparent pixels, whose colour bytes are zero too, from counting as dark.
        const bool dark = p[3] > 128 && p[2] < 100;
        // Only the first pixel of a run counts, so the thickness of a line does not matter: dark,
        // dark, light, dark gives 2.
        runs += dark && !inRun;
        inRun = dark;
    }
    return runs;
}

} // namespace

TEST(TableTemplateItem, AStyleOfOneTemplateGivesItsNameAloneAndOfSeveralTheTemplatesInParentheses)
{
    pf::Ref<VXTableStyle> single = styleWith(QStringLiteral("Plain"), {templateNamed(QStringLiteral("Default"))});
    pf::Ref<VXTableTemplate> first = templateNamed(QStringLiteral("Header"));
    pf::Ref<VXTableStyle> two = styleWith(QStringLiteral("Ledger"), {first, templateNamed(QStringLiteral("Both"))});
    auto lone = VXTableTemplateItem::tableTemplateItemWithTemplateStyle(
        pf::as<VXTableTemplate>(single->templates()->objectAtIndex(0)), single.get());
    EXPECT_TRUE(lone->isSingle());
    EXPECT_EQ(lone->name(), QStringLiteral("Plain"));
    // The pointer passed is the same object that the style holds, as items are told apart by
    // object and not by value.
    auto pair = VXTableTemplateItem::tableTemplateItemWithTemplateStyle(first.get(), two.get());
    EXPECT_FALSE(pair->isSingle());
    EXPECT_EQ(pair->name(), QStringLiteral("Ledger (Header)"));
}

TEST(TableTemplateItem, ItemsAreEqualForTheSameTemplateAndStyleObjectsOnly)
{
    pf::Ref<VXTableTemplate> one = templateNamed(QStringLiteral("Default"));
    pf::Ref<VXTableTemplate> alike = templateNamed(QStringLiteral("Default"));
    pf::Ref<VXTableStyle> style = styleWith(QStringLiteral("Plain"), {one, alike});
    auto item = VXTableTemplateItem::tableTemplateItemWithTemplateStyle(one.get(), style.get());
    EXPECT_TRUE(item->isEqual(VXTableTemplateItem::tableTemplateItemWithTemplateStyle(one.get(), style.get()).get()));
    // Equal items must hash alike, or a hashed lookup with a second item for the same entry would
    // miss the first.
    EXPECT_EQ(item->hash(), VXTableTemplateItem::tableTemplateItemWithTemplateStyle(one.get(), style.get())->hash());
    EXPECT_FALSE(item->isEqual(VXTableTemplateItem::tableTemplateItemWithTemplateStyle(alike.get(), style.get()).get()))
        << "a template of equal values is another entry";
    // Same name, same ID and the very same template, but another style object, which is enough to
    // make the items differ.
    pf::Ref<VXTableStyle> other = styleWith(QStringLiteral("Plain"), {one});
    EXPECT_FALSE(item->isEqual(VXTableTemplateItem::tableTemplateItemWithTemplateStyle(one.get(), other.get()).get()));
    // An object of another class must compare as unequal, even when it is the item's own template.
    EXPECT_FALSE(item->isEqual(one.get()));
}

TEST(TableTemplateItem, ThePreviewGridHasRoomForEveryKindOfRowAndColumn)
{
    // Three by three is the least. A leading and a trailing column widen it to 3 + 1 + 1 = 5. One
    // header row still fits in three rows, while two need four. With bands of two rows, the six
    // rows hold a header, two bands and a footer: 1 + 2 + 2 + 1.
    const struct {
        const char* name;
        uint64_t header, footer, leading, trailing, alternation;
        VXGridSize expected;
    } cases[] = {
        {"plain", 0, 0, 0, 0, 0, VXGridSizeMake(3, 3)},
        {"a leading and a trailing column", 0, 0, 1, 1, 0, VXGridSizeMake(5, 3)},
        {"alternating by two, a header and a footer row", 1, 1, 0, 0, 2, VXGridSizeMake(3, 6)},
        {"a header row alone", 1, 0, 0, 0, 0, VXGridSizeMake(3, 3)},
        {"two header rows", 2, 0, 0, 0, 0, VXGridSizeMake(3, 4)},
    };
    for (const auto& c : cases) {
        pf::Ref<VXTableTemplate> t = templateNamed(QStringLiteral("T"), c.header, c.footer, c.leading, c.trailing);
        pf::Ref<VXTableStyle> style = styleWith(QStringLiteral("S"), {t}, c.alternation);
        const VXGridSize size = VXTableTemplateItem::tableTemplateItemWithTemplateStyle(t.get(), style.get())->minimalGridSize();
        EXPECT_EQ(size.width, c.expected.width) << c.name;
        EXPECT_EQ(size.height, c.expected.height) << c.name;
    }
}

TEST(TableTemplateItem, ThePreviewIsTheTableDrawnSixHundredPointsWideInEitherDirection)
{
    // The program lays tables out with the engines it installs at start-up.
    VXTarsinLayoutServices::installEngines();
    // One header row and a column on each side call for five columns and three rows, by the same
    // sums as in the grid test above. The layout is the same when mirrored, so both directions can
    // expect equal line counts.
    pf::Ref<VXTableTemplate> t = templateNamed(QStringLiteral("T"), 1, 0, 1, 1);
    pf::Ref<VXTableStyle> style = styleWith(QStringLiteral("S"), {t});
    auto item = VXTableTemplateItem::tableTemplateItemWithTemplateStyle(t.get(), style.get());
    for (VXParagraphDirection* direction : {VXParagraphDirection::leftToRight(), VXParagraphDirection::rightToLeft()}) {
        std::unique_ptr<pf::GraphicsContext> image = item->imageWithDirectionDarkMode(direction, false);
        ASSERT_TRUE(image);
        cairo_surface_t* surface = cairo_get_target(image->cairoContext());
        EXPECT_EQ(cairo_image_surface_get_width(surface), 600);
        const int height = cairo_image_surface_get_height(surface);
        // This must stop the test, because the pixel paths below start from height - 10 and would
        // leave the image if it were too low.
        ASSERT_GT(height, 50) << "rows inflated for a preview";
        // The lines inside the table: between the five columns across the
        // middle of the last row, between the three rows down the middle of
        // the first column.
        EXPECT_EQ(darkRuns(*image, {3, height - 10}, {1, 0}, 594), 4);
        // Five columns in 600 points are 120 wide, so x = 60 is the middle of the first. Both
        // paths begin 3 pixels in and stop short of the far edge, which leaves the outer border
        // out and only the 5 - 1 = 4 and 3 - 1 = 2 inner lines to count.
        EXPECT_EQ(darkRuns(*image, {60, 3}, {0, 1}, height - 6), 2);
    }
    // Without a template there is nothing to draw, and the result is an empty pointer, not a blank
    // image.
    EXPECT_FALSE(VXTableTemplateItem::tableTemplateItemWithTemplateStyle(nullptr, style.get())->imageWithDirectionDarkMode(
        nullptr, false));
}
