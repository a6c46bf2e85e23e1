/*
 * Builds the pop-up controls and pop-up cells in memory, moves their selection by value or by
 * position, and reads the value back. The titles, separators and represented objects of the items
 * show whether position and value agree in both directions. Cells also pass through a separate row
 * pop-up, which showInPopUp fills and takeChoiceOf reads. Every test calls uitest::application()
 * before it makes a control. The shared catalogue, the shared services and the appearance override
 * outlive a test, so a test that sets one resets it at its end.
 */
#include "controls/popups/VXAttributePopups.h"
#include "controls/popups/VXBackgroundImagePositioningPopup.h"
#include "controls/popups/VXEnumPopUpButtonCell.h"
#include "controls/popups/VXEnumPopup.h"
#include "controls/popups/VXFindSetPopup.h"
#include "controls/popups/VXShortcutPopupCell.h"
#include "controls/popups/VXSizePopup.h"
#include "controls/popups/VXStrokeTypePopup.h"
#include "controls/services/VXWindowInterfaceServices.h"

#include "pf/ui/Appearance.h"
#include "pf/ui/PopUpButton.h"

#include "foundation/logging/VXLog.h"
#include "pf/GraphicsContext.h"
#include "pf/Null.h"
#include "platform-ui/testing/UiTestApplication.h"

#include <QFile>

#include <algorithm>
#include <vector>

#include <cairo.h>
#include <gtest/gtest.h>

using pf::makeRect;

namespace {

// Each item as its title, "-" for a separator, "[x]" around the selected one.
QStringList titlesOf(const pf::ui::PopUpButton& popup)
{
    QStringList titles;
    for (int i = 0; i < popup.numberOfItems(); ++i) {
        const pf::ui::MenuItem* item = popup.itemAtIndex(i);
        QString title = item->isSeparator ? QStringLiteral("-") : item->title;
        // The brackets go round whatever stands at the selected index, so a list with no brackets
        // at all also says that nothing is selected.
        titles << (i == popup.indexOfSelectedItem() ? "[" + title + "]" : title);
    }
    return titles;
}

} // namespace

TEST(EnumPopup, NilAndEditItemsStandForNoValue)
{
    uitest::application();
    VXEnumPopup popup(makeRect(0, 0, 120, 22));
    popup.setupWithEnumClass(VXColumnOrder::enumClassInfo(), QStringLiteral("None"), true, QStringLiteral("Edit…"));
    // The nil item and the edit item each bring a separator, which puts the two values at 2 and 3
    // and the edit item at 5. No title is bracketed: filling the menu selects nothing.
    EXPECT_EQ(titlesOf(popup), QStringList({"None", "-", "Left to Right", "Right to Left", "-", "Edit…"}));
    popup.setEnumValue(VXColumnOrder::rightToLeft());
    // Enum values are compared by address, so this relies on rightToLeft() handing out the same
    // object on each call.
    EXPECT_EQ(popup.enumValue(), VXColumnOrder::rightToLeft());
    popup.selectItemAtIndex(0);
    EXPECT_EQ(popup.enumValue(), nullptr);
    // The edit item gives a null value just as the nil item does; only editItemSelected() tells
    // the two apart.
    popup.selectItemAtIndex(5);
    EXPECT_TRUE(popup.editItemSelected());
    EXPECT_EQ(popup.enumValue(), nullptr);

    // Without a nil item, no value selects the first value's item (and logs).
    VXEnumPopup plain(makeRect(0, 0, 120, 22));
    plain.setupWithEnumClass(VXColumnOrder::enumClassInfo());
    plain.setEnumValue(nullptr);
    EXPECT_EQ(plain.enumValue(), VXColumnOrder::leftToRight());
    EXPECT_FALSE(plain.editItemSelected());

    VXEnumPopUpButtonCell cell;
    // An empty nil title with false leaves out the nil item and its separator. The values
    // therefore start at 0, with the separator at 2 and the edit item at 3.
    cell.setupWithEnumClass(VXColumnOrder::enumClassInfo(), QString(), false, QStringLiteral("Edit…"));
    EXPECT_FALSE(cell.autoenablesItems());
    cell.setObjectValue(VXColumnOrder::rightToLeft());
    EXPECT_EQ(cell.index(), 1);
    cell.setObjectValue(VXSupersubType::none());   // no item stands for it: the old value stays
    EXPECT_EQ(cell.objectValue(), VXColumnOrder::rightToLeft());
    cell.setIndex(3);
    EXPECT_TRUE(cell.editItemSelected());
    EXPECT_EQ(cell.objectValue(), nullptr);
}

// A row shows the shortcut column's cell as a pop-up of its own: the same
// items, the row's value chosen; the row's choice comes back, and a
// dismissed menu (nothing chosen) keeps the old value.
TEST(ShortcutPopupCell, ShownInARowsPopUpItTakesTheRowsChoiceBack)
{
    uitest::application();
    // The prefix is only for display: the titles read "Ctrl+Alt+Z" and "Ctrl+Alt+X", while the
    // value is the bare character. An item for no shortcut comes first, so "Z" is at 1 and "X" at
    // 2.
    VXShortcutPopupCell cell(QStringLiteral("Ctrl+Alt+"), {"Z", "X"});
    cell.setObjectValue(QStringLiteral("X"));
    pf::ui::PopUpButton row(makeRect(0, 0, 120, 22));
    // An item from an earlier use of the row. The count of 3 below, not 4, shows that showInPopUp
    // replaces the row's items instead of adding to them.
    row.menu().addItemWithTitle(QStringLiteral("left over"));
    cell.showInPopUp(row);
    ASSERT_EQ(row.numberOfItems(), 3);
    EXPECT_EQ(row.itemAtIndex(0)->title, "-");
    EXPECT_EQ(row.selectedItem()->title, "Ctrl+Alt+X");

    row.selectItemAtIndex(1);
    cell.takeChoiceOf(row);
    EXPECT_EQ(cell.objectValue(), "Z");
    // NoSelection and item 0 must stay distinct: the first leaves "Z" in place, the second is a
    // real choice that clears the value to an empty string.
    row.selectItemAtIndex(pf::ui::PopUpButton::NoSelection);
    cell.takeChoiceOf(row);
    EXPECT_EQ(cell.objectValue(), "Z");
    row.selectItemAtIndex(0);
    cell.takeChoiceOf(row);
    EXPECT_EQ(cell.objectValue(), "");
}

// The enum column's cell in a row's pop-up: its items with the separator
// before the edit item, the row's value chosen; a dismissed menu keeps the
// value and the edit item stands for none.
TEST(EnumPopup, ACellShownInARowsPopUpTakesTheRowsChoiceBack)
{
    uitest::application();
    VXEnumPopUpButtonCell cell;
    cell.setupWithEnumClass(VXColumnOrder::enumClassInfo(), QString(), false, QStringLiteral("Edit…"));
    cell.setObjectValue(VXColumnOrder::rightToLeft());
    pf::ui::PopUpButton row(makeRect(0, 0, 120, 22));
    row.menu().addItemWithTitle(QStringLiteral("left over"));
    cell.showInPopUp(row);
    // The asserted count guards the fixed indexes used below; it also fails if the item left over
    // from before survives.
    ASSERT_EQ(row.numberOfItems(), int(cell.menu().items().size()));
    EXPECT_TRUE(row.itemAtIndex(2)->isSeparator);
    // The row's items carry the enum objects themselves and not just their titles, again compared
    // by address.
    EXPECT_EQ(row.itemAtIndex(1)->representedObject.get(), VXColumnOrder::rightToLeft());
    EXPECT_EQ(row.indexOfSelectedItem(), 1);

    row.selectItemAtIndex(0);
    cell.takeChoiceOf(row);
    EXPECT_EQ(cell.objectValue(), VXColumnOrder::leftToRight());
    row.selectItemAtIndex(pf::ui::PopUpButton::NoSelection);
    cell.takeChoiceOf(row);
    EXPECT_EQ(cell.objectValue(), VXColumnOrder::leftToRight());
    // Index 3 is the edit item, behind the separator at 2. Taking it back replaces the old value
    // with null, unlike the dismissed menu just before.
    row.selectItemAtIndex(3);
    cell.takeChoiceOf(row);
    EXPECT_TRUE(cell.editItemSelected());
    EXPECT_EQ(cell.objectValue(), nullptr);
}

TEST(AttributePopups, FixedMenusInTheirOrder)
{
    uitest::application();
    VXScriptPopup script(makeRect(0, 0, 120, 22));
    // Asserted, since the loop below casts the object of each item without a check.
    ASSERT_EQ(script.numberOfItems(), 15);
    QList<int> values;
    for (int i = 0; i < script.numberOfItems(); ++i)
        values << static_cast<VXScript*>(script.itemAtIndex(i)->representedObject.get())->value();
    // The menu has an order of its own: each value from 0 to 14 occurs once, but index 1 holds
    // value 5 and index 14 holds value 11. An index must not be used as a value here.
    EXPECT_EQ(values, QList<int>({0, 5, 6, 13, 4, 9, 10, 3, 1, 12, 2, 7, 14, 8, 11}));
    // Works on a menu that is already filled: the null item and a separator go in at the front, so
    // positions noted before this call no longer hold.
    script.setAllowNilValue(true);
    EXPECT_TRUE(pf::isNull(script.itemAtIndex(0)->representedObject.get()));
    EXPECT_TRUE(script.itemAtIndex(1)->isSeparator);
    script.setScript(VXScript::withValue(14));
    EXPECT_EQ(script.script(), VXScript::withValue(14));
    script.setScript(nullptr);   // no item stands for none
    EXPECT_EQ(script.script(), nullptr);

    VXNumericNotationTypePopup notation(makeRect(0, 0, 120, 22));
    QStringList shape;
    for (int i = 0; i < notation.numberOfItems(); ++i) {
        const auto* item = notation.itemAtIndex(i);
        // The separator has to be tested first, because the other branch calls value() on the
        // represented object.
        shape << (item->isSeparator ? QString("-")
                                    : QString::number(static_cast<VXEnum*>(item->representedObject.get())->value()));
    }
    // Five separators make six groups. The values are neither sorted nor contiguous, as 25 follows
    // 3 and 24 follows 8.
    EXPECT_EQ(shape.join(' '), QStringLiteral("0 - 1 2 - 4 5 - 3 25 - 6 7 - 8 24"));
    VXNumericNotationTypePopupFull full(makeRect(0, 0, 120, 22));
    EXPECT_TRUE(full.itemAtIndex(1)->isSeparator);   // the class's own menu order: blank, then a separator
    EXPECT_GT(full.numberOfItems(), 30);

    VXTabLeadertTypePopup leader(makeRect(0, 0, 120, 22));
    leader.setTabLeaderType(VXTabLeaderType::withValue(6));
    // Value 6 is at index 6 here, unlike in the script menu, where it is at index 2.
    EXPECT_EQ(leader.indexOfSelectedItem(), 6);
}

TEST(SizePopup, TheSlotHoldsTheLastUnlistedSizeAndACancelShowsTheCurrentOne)
{
    uitest::application();
    VXSizePopup popup(makeRect(0, 0, 80, 22));
    popup.adjustToSize(12);
    EXPECT_EQ(popup.selectedItem()->title, "12");
    // 17 is not among the fixed sizes, so it goes into the slot, a single item that follows a
    // separator.
    popup.adjustToSize(17);
    EXPECT_EQ(popup.selectedItem()->title, "17");
    const int slot = popup.indexOfSelectedItem();
    EXPECT_TRUE(popup.itemAtIndex(slot - 1)->isSeparator);
    // The second unlisted size overwrites the first: the index stays the same and "17" gives way
    // to "19.5".
    popup.adjustToSize(19.5);
    EXPECT_EQ(popup.indexOfSelectedItem(), slot);
    EXPECT_EQ(popup.selectedItem()->title, "19.5");
    // The argument 10 plays no part when the selected item has a size of its own; it matters for
    // "Other...", below.
    EXPECT_EQ(popup.getSizeWithCurrentSize(10), 19.5);

    double asked = 0;
    // Takes the place of asking the user. It receives the current size, and a result of 0 means
    // that the user cancelled.
    popup.askOtherSize = [&](double current) {
        asked = current;
        return 0.0;   // cancelled
    };
    popup.selectItemAtIndex(popup.numberOfItems() - 1);   // "Other..."
    // -1 tells the caller that there is no new size. The selection also moves from "Other..." back
    // to the current 14, so the menu does not go on showing a command as if it were a size.
    EXPECT_EQ(popup.getSizeWithCurrentSize(14), -1);
    EXPECT_EQ(asked, 14);
    EXPECT_EQ(popup.selectedItem()->title, "14");
    popup.askOtherSize = [](double) { return 33.0; };
    // The last index is worked out afresh, since showing a size may have changed the number of
    // items.
    popup.selectItemAtIndex(popup.numberOfItems() - 1);
    EXPECT_EQ(popup.getSizeWithCurrentSize(14), 33);
    EXPECT_EQ(popup.selectedItem()->title, "33");

    popup.setAllowNilValue(true);
    popup.adjustToSize(0);
    EXPECT_EQ(popup.indexOfSelectedItem(), 0);
    // With the nil item allowed, 0 is a valid answer that means no size, while -1 is the answer
    // after a cancel.
    EXPECT_EQ(popup.getSizeWithCurrentSize(14), 0);
}

TEST(StrokeTypePopup, MultipleTypesShowMixedAndOneTypeTakesTheMarkAway)
{
    uitest::application();
    VXStrokeTypePopup popup(makeRect(0, 0, 100, 22));
    // Only the first two titles are compared; the stroke types are checked by their pictures and
    // values instead.
    EXPECT_EQ(titlesOf(popup).mid(0, 2), QStringList({"None", "-"}));
    EXPECT_EQ(popup.numberOfItems(), 11);
    ASSERT_TRUE(popup.itemAtIndex(2)->image);
    EXPECT_EQ(cairo_image_surface_get_width(cairo_get_target(popup.itemAtIndex(2)->image->cairoContext())), 66);

    // Several types at once add a disabled "<multiple>" item and select it. No single type can
    // then be reported, so strokeType() is null.
    popup.setMultipleStrokeTypes({2, 3});
    EXPECT_EQ(popup.selectedItem()->title, "<multiple>");
    EXPECT_FALSE(popup.selectedItem()->enabled);
    EXPECT_EQ(popup.strokeType(), nullptr);
    // Exactly two marks are expected, one for each of the types 2 and 3; the "<multiple>" item
    // must not carry one itself.
    int mixed = 0;
    for (int i = 0; i < popup.numberOfItems(); ++i)
        mixed += popup.itemAtIndex(i)->state == pf::ui::ItemState::Mixed;
    EXPECT_EQ(mixed, 2);

    popup.setStrokeType(VXStrokeType::withValue(4));
    // Back to 11 items, so the "<multiple>" item is removed again and does not pile up with
    // repeated use.
    EXPECT_EQ(popup.numberOfItems(), 11);
    EXPECT_EQ(popup.strokeType(), VXStrokeType::withValue(4));
    // This includes the chosen item: a single type is shown by the selection alone, and no state
    // mark is set for it.
    for (int i = 0; i < popup.numberOfItems(); ++i)
        EXPECT_EQ(popup.itemAtIndex(i)->state, pf::ui::ItemState::Off);

    auto item = VXStrokeTypePopup::submenuItemForSelectedStrokeTypes({5}, true, true, true, {40, 12}, {});
    EXPECT_EQ(item->title, "Stroke Type");
    ASSERT_TRUE(item->submenu);
    // A reference into the submenu, valid as long as item keeps that submenu alive.
    const auto& items = item->submenu->items();
    EXPECT_TRUE(pf::isNull(items[0]->representedObject.get()));
    EXPECT_EQ(items[2]->title, "Default");
    for (const auto& i : items) {
        // Items whose object is not a stroke type, such as the null item, drop out here. Of the
        // rest, only type 5 may be marked On.
        if (const auto* type = dynamic_cast<const VXStrokeType*>(i->representedObject.get())) {
            EXPECT_EQ(i->state, type->value() == 5 ? pf::ui::ItemState::On : pf::ui::ItemState::Off);
        }
    }
}

TEST(FindSetPopupAndShortcutCell, IdentifiersAndCharactersAsValues)
{
    uitest::application();
    // A small catalogue with two sets. It answers "Quotes" for every identifier except "a1", even
    // for one it does not list.
    struct Manager : VXFindSetCatalogue {
        QStringList allFindSets() const override { return {"a1", "b2"}; }
        std::optional<QString> findSetNameForIdentifier(const QString& id) const override
        {
            return id == "a1" ? std::optional<QString>("Hebrew points") : std::optional<QString>("Quotes");
        }
    } manager;
    VXFindSetCatalogue* before = VXFindSetCatalogue::sharedCatalogue();
    // Installed before the pop-up is made, because the pop-up takes its items from the shared
    // catalogue.
    VXFindSetCatalogue::setSharedCatalogue(&manager);
    VXFindSetPopup popup(makeRect(0, 0, 120, 22));
    EXPECT_EQ(titlesOf(popup), QStringList({"None", "-", "Hebrew points", "Quotes"}));
    popup.setFindSetID(QStringLiteral("b2"));
    EXPECT_EQ(popup.findSetID(), std::optional<QString>("b2"));
    popup.setFindSetID(QStringLiteral("gone"));
    // The catalogue would give "gone" a name too, but no item carries that identifier. The
    // selection is emptied and does not fall back to "None", which stands for std::nullopt.
    EXPECT_EQ(popup.indexOfSelectedItem(), pf::ui::PopUpButton::NoSelection);
    popup.setFindSetID(std::nullopt);
    EXPECT_EQ(popup.indexOfSelectedItem(), 0);
    EXPECT_EQ(popup.findSetID(), std::nullopt);
    // The manager lives on this test's stack, so the shared pointer must let go of it before the
    // test returns. The checks above are EXPECTs, which do not leave the test early.
    VXFindSetCatalogue::setSharedCatalogue(before);

    VXShortcutPopupCell cell(QStringLiteral("Ctrl+"), {"1", "2", "3"});
    // Index 2 is the second character, since the item for no shortcut takes index 0.
    EXPECT_EQ(cell.menu().items().at(2)->title, "Ctrl+2");
    cell.setObjectValue(QStringLiteral("3"));
    EXPECT_EQ(cell.objectValue(), "3");
    // A character without an item is ignored and "3" stays, the same rule as for the enum cell.
    cell.setObjectValue(QStringLiteral("9"));
    EXPECT_EQ(cell.objectValue(), "3");
    cell.setIndex(0);
    EXPECT_EQ(cell.objectValue(), "");
}

namespace bippopuptest {

// The opaque pixels of a drawing, row by row (1 where something is drawn).
std::vector<uint8_t> inkOf(pf::GraphicsContext& context)
{
    cairo_surface_t* surface = cairo_get_target(context.cairoContext());
    // Cairo requires a flush before the pixel memory is read directly; pending drawing could be
    // missing otherwise.
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
    // Rows may be padded, so a row starts at y * stride and not at y * width * 4. The top byte of
    // each 32-bit pixel is its alpha.
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // Colour is dropped on purpose: two pictures with the same shape in different colours count as
    // equal, and a faint pixel counts as ink.
    std::vector<uint8_t> ink;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            ink.push_back((reinterpret_cast<const uint32_t*>(data + y * stride)[x] >> 24) != 0);
    return ink;
}

} // namespace bippopuptest

TEST(BackgroundImagePositioningPopup, EveryItemShowsAPictureOfItsOwnInBothAppearances)
{
    uitest::application();
    // The pictures come through the services the program installs.
    VXWindowInterfaceServices services;
    VXInterfaceServices::setShared(&services);
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        // Set before the pop-up is made, so that its pictures are asked for under this appearance.
        pf::ui::Appearance::setDarkOverride(dark);
        VXBackgroundImagePositioningPopup popup(makeRect(0, 0, 160, 22));
        ASSERT_EQ(popup.numberOfItems(), 11);
        // Starts empty for each appearance, so light pictures are never compared with dark ones.
        // Within one appearance, 11 items give 55 comparisons.
        std::vector<std::vector<uint8_t>> shown;
        for (int i = 0; i < popup.numberOfItems(); ++i) {
            const pf::ui::MenuItem* item = popup.itemAtIndex(i);
            SCOPED_TRACE(item->title.toStdString());
            ASSERT_TRUE(item->image) << "the item shows no picture";
            const std::vector<uint8_t> ink = bippopuptest::inkOf(*item->image);
            // More than 20 pixels must be drawn, which rules out a blank image or a stray dot.
            EXPECT_GT(std::count(ink.begin(), ink.end(), 1), 20) << "draws almost nothing";
            // Two places with the same picture could not be told apart.
            for (size_t other = 0; other < shown.size(); ++other)
                EXPECT_NE(ink, shown[other]) << "same picture as item " << other;
            shown.push_back(ink);
        }
    }
    // Both settings are process-wide and would reach later tests; the services object also ends
    // with this function.
    pf::ui::Appearance::clearOverride();
    VXInterfaceServices::setShared(nullptr);
}

TEST(BackgroundImagePositioningPopup, OneItemPerPositionInValueOrder)
{
    uitest::application();
    VXBackgroundImagePositioningPopup popup(makeRect(0, 0, 160, 22));
    ASSERT_EQ(popup.numberOfItems(), 11);
    EXPECT_EQ(popup.itemAtIndex(0)->title, "Top left");
    EXPECT_EQ(popup.itemAtIndex(4)->title, "Centre");
    EXPECT_EQ(popup.itemAtIndex(10)->title, "Fit to page");
    for (int i = 0; i < popup.numberOfItems(); ++i) {
        const auto* value = dynamic_cast<VXBackgroundImagePositioning*>(popup.itemAtIndex(i)->representedObject.get());
        ASSERT_TRUE(value);
        // Here index and value are the same, so a new position in the middle would shift the items
        // after it.
        EXPECT_EQ(value->value(), i);
    }
    // A fresh pop-up has no selection and reports no position, although its first item has the
    // value 0.
    EXPECT_FALSE(popup.backgroundImagePositioning());
    popup.setBackgroundImagePositioning(VXBackgroundImagePositioning::withValue(9));
    EXPECT_EQ(popup.selectedItem()->title, "Tile");
    EXPECT_EQ(popup.backgroundImagePositioning()->value(), 9);
}
