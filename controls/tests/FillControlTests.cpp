// The fill value and its controls: equality of values made apart, the type
// popup and its submenu marks, what the picker button and its popover store
// and send for each colour and type picked, and the button's label.
#include "controls/buttons/VXFillAttributesPickerButton.h"
#include "controls/tests/ColorPaletteTestSupport.h"
#include "controls/pickers/VXColorTableView.h"
#include "controls/pickers/VXFillAttributesPopoverController.h"
#include "controls/popups/VXFillTypePopup.h"

#include "attributes/values/VXFillAttributes.h"
#include "pf/Null.h"
#include "pf/ui/Window.h"
#include "platform-ui/testing/UiTestApplication.h"

#include <cairo.h>
#include <gtest/gtest.h>

using pf::makeRect;

namespace {

// The tests compare types by pointer, so they rely on fillTypeWithValue giving the same object for
// the same value.
pf::Object* fillNone() { return VXFillType::fillTypeWithValue(0); }
pf::Object* fillSolid() { return VXFillType::fillTypeWithValue(1); }
// The null object stands for "any". It differs from nullptr, which means that the part is absent.
pf::Object* fillAny() { return pf::Null::null(); }

pf::Ref<VXFillAttributes> fillOfTypeColor(pf::Object* type, pf::Object* color)
{
    return VXFillAttributes::fillAttributesWithTypeColor(type, color);
}

// A fresh colour object of the same red each time.
pf::Ref<VXColor> fillFreshRed() { return VXColor::colorWithRedGreenBlueAlpha(1, 0, 0, 1); }

// Puts a value into two words, type then colour, so that a check can compare both at once: "none
// red" is no fill that still remembers red. An absent part reads "-", and an absent value
// "nothing".
QString fillText(const VXFillAttributes* value)
{
    if (!value)
        return QStringLiteral("nothing");
    const auto part = [](const pf::Object* object) -> QString {
        if (!object)
            return QStringLiteral("-");
        // Has to come before the cast at the end, which takes whatever is left for a colour
        // without checking.
        if (pf::isNull(object))
            return QStringLiteral("any");
        if (const auto* type = dynamic_cast<const VXFillType*>(object))
            return type->value() == 0 ? QStringLiteral("none") : QStringLiteral("solid");
        // Only red is told apart. Black and green both read "other", so expected texts with
        // "other" mean just "not red".
        return static_cast<const VXColor*>(object)->isEqual(VXColor::redColor()) ? QStringLiteral("red")
                                                                                  : QStringLiteral("other");
    };
    return part(value->type()) + " " + part(value->color());
}

// Lists a menu as strings with the state appended: "Solid*" is on, "Solid~" is mixed, "Solid" is
// off, and "-" is a separator.
QStringList fillMarks(const pf::ui::Menu& menu)
{
    QStringList marks;
    for (const auto& item : menu.items()) {
        if (item->isSeparator)
            marks << "-";
        else
            marks << item->title + (item->state == pf::ui::ItemState::On      ? "*"
                                    : item->state == pf::ui::ItemState::Mixed ? "~"
                                                                              : "");
    }
    return marks;
}

} // namespace

TEST(FillAttributes, EqualityDefaultsAndBackgroundColours)
{
    EXPECT_TRUE(fillOfTypeColor(fillSolid(), VXColor::redColor())->isEqual(fillOfTypeColor(fillSolid(), VXColor::redColor()).get()));
    // Each call makes its own colour object, so this holds only if colours are compared by content
    // and not by pointer. The hash below must follow the same rule, since equal values need equal
    // hashes.
    EXPECT_TRUE(fillOfTypeColor(fillSolid(), fillFreshRed().get())->isEqual(fillOfTypeColor(fillSolid(), fillFreshRed().get()).get()));
    EXPECT_EQ(fillOfTypeColor(fillSolid(), fillFreshRed().get())->hash(), fillOfTypeColor(fillSolid(), fillFreshRed().get())->hash());
    EXPECT_TRUE(fillOfTypeColor(fillAny(), fillAny())->isEqual(fillOfTypeColor(fillAny(), fillAny()).get()));
    EXPECT_TRUE(fillOfTypeColor(fillNone(), nullptr)->isEqual(fillOfTypeColor(fillNone(), nullptr).get()));
    EXPECT_FALSE(fillOfTypeColor(fillSolid(), VXColor::redColor())->isEqual(fillOfTypeColor(fillNone(), VXColor::redColor()).get()));
    EXPECT_FALSE(fillOfTypeColor(fillSolid(), VXColor::redColor())->isEqual(fillOfTypeColor(fillSolid(), VXColor::greenColor()).get()));
    // "Any" is not a wildcard in a comparison: it equals only another "any", not a particular
    // colour.
    EXPECT_FALSE(fillOfTypeColor(fillSolid(), fillAny())->isEqual(fillOfTypeColor(fillSolid(), VXColor::redColor()).get()));
    EXPECT_FALSE(fillOfTypeColor(fillSolid(), nullptr)->isEqual(fillOfTypeColor(fillSolid(), VXColor::redColor()).get()));
    // An object of another class compares unequal, even if it is the very colour that the fill
    // holds.
    EXPECT_FALSE(fillOfTypeColor(fillSolid(), VXColor::redColor())->isEqual(VXColor::redColor()));
    // One part being "any" is enough, here the colour with a solid type.
    EXPECT_TRUE(fillOfTypeColor(fillSolid(), fillAny())->anyIsAny());
    EXPECT_FALSE(fillOfTypeColor(fillNone(), nullptr)->anyIsAny());

    const pf::Ref<VXFillAttributes> standard = VXFillAttributes::fillAttributes();
    EXPECT_EQ(standard->type(), fillSolid());
    EXPECT_TRUE(standard->fillColor()->isEqual(VXColor::blackColor()));

    // An undrawn background becomes type none but keeps its red, which is what lets the conversion
    // back give an equal background.
    const pf::Ref<VXBackgroundColor> undrawnRed = VXBackgroundColor::initWithColorIsDrawn(fillFreshRed(), false);
    const pf::Ref<VXFillAttributes> fromUndrawn = VXFillAttributes::fillAttributesWithBackgroundColor(undrawnRed.get());
    EXPECT_EQ(fillText(fromUndrawn.get()), "none red");
    EXPECT_TRUE(fromUndrawn->asBackgroundColor()->isEqual(undrawnRed.get()));
    EXPECT_TRUE(fillOfTypeColor(fillSolid(), VXColor::redColor())->asBackgroundColor()->isDrawn());
    EXPECT_FALSE(fillOfTypeColor(fillAny(), VXColor::redColor())->asBackgroundColor()) << "an any type is no one background";

    // A change makes a new value and leaves the old as it was.
    const pf::Ref<VXFillAttributes> recoloured = standard->fillAttributesBySettingColor(VXColor::redColor());
    EXPECT_EQ(fillText(recoloured.get()), "solid red");
    // The black of the standard value survives the change of type and reads "other".
    EXPECT_EQ(fillText(standard->fillAttributesBySettingType(fillNone()).get()), "none other");
    EXPECT_TRUE(standard->fillColor()->isEqual(VXColor::blackColor()));
}

TEST(FillTypePopup, AnyItemSelectionAndSubmenuMarks)
{
    uitest::application();
    VXFillTypePopup popup(makeRect(0, 0, 120, 22));
    ASSERT_EQ(popup.numberOfItems(), 2);
    EXPECT_EQ(fillMarks(popup.menu()), QStringList({"None", "Solid"}));
    popup.setFillType(fillSolid());
    EXPECT_EQ(popup.fillType(), fillSolid());
    // Without the any item the selection is cleared, and fillType then gives nullptr, not the null
    // object. Callers have to tell these two apart.
    popup.setFillType(fillAny());   // no item stands for it
    EXPECT_EQ(popup.indexOfSelectedItem(), pf::ui::PopUpButton::NoSelection);
    EXPECT_EQ(popup.fillType(), nullptr);
    popup.setAllowNilValue(true);
    // Allowing the any value puts two entries in front, the any item and a separator, so the index
    // of each type moves up by 2.
    EXPECT_EQ(fillMarks(popup.menu()), QStringList({"<any fill type>", "-", "None", "Solid"}));
    popup.setFillType(fillAny());
    EXPECT_TRUE(pf::isNull(popup.fillType()));

    struct Case {
        std::vector<pf::Object*> selected;
        bool allowAny;
        QStringList marks;
    };
    // Two different types selected mark both as mixed, a single one is marked on, and an empty
    // selection marks nothing. A selected "any" marks its own item and leaves the real types
    // unmarked.
    const Case cases[] = {
        {{fillNone(), fillSolid()}, false, {"None~", "Solid~"}},
        {{fillSolid()}, false, {"None", "Solid*"}},
        {{}, false, {"None", "Solid"}},
        {{fillAny()}, true, {"<any fill type>*", "-", "None", "Solid"}},
    };
    int sent = 0;
    for (const Case& c : cases) {
        const auto item = VXFillTypePopup::submenuItemForSelectedFillTypesAllowAnyValueAction(
            c.selected, c.allowAny, [&sent](pf::ui::MenuItem&) { ++sent; });
        EXPECT_EQ(item->title, "Fill Type");
        // The parent entry only opens the submenu; the given action belongs to the items inside.
        EXPECT_FALSE(item->action);
        EXPECT_EQ(fillMarks(*item->submenu), c.marks);
        // The last item is "Solid" in all four lists, with or without the any item. It is fired
        // once for each case, which makes the total of 4 below.
        item->submenu->items().back()->action(*item->submenu->items().back());
    }
    EXPECT_EQ(sent, 4) << "every item carries the given action";
}

// A colour picked on the button: what is stored and whether it is sent.
TEST(FillAttributesPickerButton, PickingAColourByTypeAndPermission)
{
    uitest::application();
    struct Case {
        bool allowsAny;
        pf::Object* type;
        QString stored;
        bool sent;
    };
    // The type decides only together with the permission. No fill turns solid when "any" is not
    // allowed; when it is allowed, the pick is ignored and the old green stays, which reads
    // "other".
    const Case cases[] = {
        {false, fillNone(), "solid red", true},     // no fill becomes solid
        {false, fillSolid(), "solid red", true},
        {true, fillNone(), "none other", false},    // no fill stays so, nothing sent
        {true, fillAny(), "any red", true},         // the any type is kept
        {true, fillSolid(), "solid red", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fillText(fillOfTypeColor(c.type, VXColor::greenColor()).get()).toStdString() + (c.allowsAny ? " any" : ""));
        VXFillAttributesPickerButton button(makeRect(0, 0, 120, 22));
        button.setAllowsAnyValue(c.allowsAny);
        // The button starts with green, so a stored red can come only from the pick. The action is
        // attached after this, so the counter covers the pick alone.
        button.setFillAttributes(fillOfTypeColor(c.type, VXColor::greenColor()).get());
        int sent = 0;
        button.setAction([&sent](VXBlockBasedButton&) { ++sent; });
        // Acts as a pick by the user: it both stores the colour and fires the action, unlike a
        // plain setter.
        button.setEffectiveColor(fillFreshRed().get());
        EXPECT_EQ(fillText(button.fillAttributes()), c.stored);
        EXPECT_EQ(sent, c.sent ? 1 : 0);
    }
}

TEST(FillAttributesPickerButton, TypesFromTheMenuAndEqualValuesChangeNothing)
{
    uitest::application();
    VXFillAttributesPickerButton button(makeRect(0, 0, 120, 22));
    EXPECT_EQ(button.mainTitle(), "Fill Attributes");
    EXPECT_EQ(button.noneTitle(), "No fill");
    const pf::Ref<VXFillAttributes> shown = fillOfTypeColor(fillSolid(), VXColor::redColor());
    button.setFillAttributes(shown.get());
    QStringList sent;
    button.setAction([&sent](VXBlockBasedButton& b) {
        sent << fillText(static_cast<VXFillAttributesPickerButton&>(b).fillAttributes());
    });
    // Equal in content but a different object. The button must keep the one it has, which the
    // pointer comparison below proves, and send nothing.
    button.setFillAttributes(fillOfTypeColor(fillSolid(), fillFreshRed().get()).get());
    EXPECT_EQ(button.fillAttributes(), shown.get()) << "an equal value replaced the shown one";
    EXPECT_TRUE(sent.isEmpty());

    pf::ui::Menu menu;
    button.addPrefixItemsToMenu(menu);
    // The prefix is a single entry whose submenu holds the types, with the current type marked.
    ASSERT_EQ(menu.items().size(), 1u);
    pf::ui::Menu& types = *menu.items()[0]->submenu;
    EXPECT_EQ(fillMarks(types), QStringList({"None", "Solid*"}));
    // Choosing None changes the type alone. The action sees the new value already stored, so it
    // reads "none red".
    types.items()[0]->action(*types.items()[0]);
    EXPECT_EQ(sent, QStringList{"none red"}) << "the colour is kept with the type";
    pf::ui::MenuItem bare(QStringLiteral("bare"));
    // The bare item carries no fill type, so the call must return without storing or sending; the
    // count stays at 1 from the pick above.
    button.applyTypeAction(bare);
    EXPECT_EQ(sent.size(), 1) << "an item without a type sent something";
}

TEST(FillAttributesPickerButton, LabelIsAColourBoxTheNoneTitleOrTheAnyPlaceholder)
{
    uitest::application();
    VXFillAttributesPickerButton button(makeRect(0, 0, 120, 22));
    button.setAnyPlaceholder(QStringLiteral("<several>"));
    // The call returns the text that it drew, or nullopt if it drew no text. Each value goes
    // through the setter first, so the label is always that of the current value.
    const auto label = [&](VXFillAttributes* value) {
        button.setFillAttributes(value);
        auto image = pf::GraphicsContext::createImage(100, 22);
        return button.drawButtonLabelInContentRectBigStateDarkModeRtl(*image, makeRect(6, 0, 98, 22), false, 0, false,
                                                                      false);
    };
    // Type none wins over the stored colour, and a missing value is labelled in the same way.
    EXPECT_EQ(label(fillOfTypeColor(fillNone(), VXColor::redColor()).get()), QString("No fill"));
    EXPECT_EQ(label(nullptr), QString("No fill"));
    // "Any" in either part is enough for the placeholder, even beside a definite colour or type.
    EXPECT_EQ(label(fillOfTypeColor(fillAny(), VXColor::redColor()).get()), QString("<several>"));
    EXPECT_EQ(label(fillOfTypeColor(fillSolid(), fillAny()).get()), QString("<several>"));
    // Here nullopt means that a colour box was drawn, while below, without a placeholder, it means
    // that nothing was. The result cannot tell these apart, so the pixels are searched at the end.
    EXPECT_EQ(label(fillOfTypeColor(fillSolid(), VXColor::redColor()).get()), std::nullopt);
    button.setAnyPlaceholder(QString());
    EXPECT_EQ(label(fillOfTypeColor(fillAny(), fillAny()).get()), std::nullopt) << "no placeholder draws nothing";

    button.setFillAttributes(fillOfTypeColor(fillSolid(), VXColor::redColor()).get());
    auto drawn = button.drawIntoImage();
    cairo_surface_t* surface = cairo_get_target(drawn->cairoContext());
    cairo_surface_flush(surface);
    // Searches the whole image, so the test does not depend on where the box lies. A pixel counts
    // if it is opaque, with red above 240 and green and blue below 16, which leaves room for
    // slight colour differences; both loops stop at the first hit.
    bool red = false;
    for (int y = 0; y < cairo_image_surface_get_height(surface) && !red; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface) +
                                                            y * cairo_image_surface_get_stride(surface));
        for (int x = 0; x < cairo_image_surface_get_width(surface) && !red; ++x)
            red = (row[x] >> 24) == 255 && ((row[x] >> 16) & 255) > 240 && ((row[x] >> 8) & 255) < 16 && (row[x] & 255) < 16;
    }
    EXPECT_TRUE(red) << "the fill's colour box is not drawn";
}

// The popover: a type chosen keeps the colour, a colour picked applies for
// every type, no fill becoming solid only without the any value.
TEST(FillAttributesPopoverController, TypeAndColourPicksAreStoredAndApplied)
{
    uitest::application();
    palettetest::ScopedPalette palette;
    for (bool allowsAny : {false, true}) {
        SCOPED_TRACE(allowsAny);
        QStringList applied;
        const pf::Ref<VXFillAttributesPopoverController> controller =
            VXFillAttributesPopoverController::initWithTitleAllowsAnyValueApplyBlock(
                QStringLiteral("Fill"), allowsAny, [&applied](VXFillAttributes* v) { applied << fillText(v); });
        controller->setFillAttributesValue(fillOfTypeColor(fillNone(), VXColor::greenColor()).get());
        // With type none there is an effective colour only if "any" is allowed; otherwise it is
        // null, although the value still holds green.
        EXPECT_EQ(controller->effectiveColor() != nullptr, allowsAny);
        pf::ui::Window window(makeRect(100, 100, 300, 340), pf::ui::Window::Titled);
        window.contentView()->addSubview(controller->rootView());
        window.show();
        uitest::settle();
        VXFillTypePopup* popup = controller->fillTypePopup();
        ASSERT_TRUE(popup);
        EXPECT_EQ(popup->allowNilValue(), allowsAny);
        EXPECT_EQ(popup->fillType(), fillNone());

        controller->setEffectiveColor(fillFreshRed().get());
        // Reading with value() gives an empty string if nothing was applied, so a missing call
        // fails the comparison instead of indexing past the end.
        EXPECT_EQ(applied.value(0), allowsAny ? "none red" : "solid red");
        popup->setFillType(fillNone());
        // Setting the type on the popup only selects it, so the action is fired by hand as a
        // user's choice would do. With "any" allowed the value is already "none red" here, and it
        // is applied again all the same.
        popup->action(*popup);
        EXPECT_EQ(applied.value(1), "none red");
        EXPECT_EQ(fillText(controller->fillAttributesValue()), "none red");

        // The table's click reaches the value.
        VXColorTableView* table = controller->colorTableView();
        ASSERT_TRUE(table);
        // The virtual colours come first in the table, so their count is the index of the first
        // real colour, which is object 0 of the known palette.
        const size_t first = controller->colorList()->virtualColorCount();
        palettetest::clickColorBox(*table, first);
        // Colour, type and click make one call each. An exact 3 also shows that no step applied
        // its value twice.
        ASSERT_EQ(applied.size(), 3);
        EXPECT_TRUE(controller->fillAttributesValue()->fillColor()->isEqual(palettetest::knownPalette()->objectAtIndex(0)));
    }
}

TEST(FillAttributesPickerButton, ThePopoverFollowsTheButtonAndItsChoicesReachTheOwner)
{
    uitest::application();
    pf::ui::Window window(makeRect(100, 100, 300, 200), pf::ui::Window::Titled);
    // The window's content view takes over the button; the plain pointer is valid only as long as
    // the button stays in it.
    auto* button = static_cast<VXFillAttributesPickerButton*>(
        window.contentView()->addSubview(std::make_unique<VXFillAttributesPickerButton>(makeRect(20, 20, 120, 22))));
    button->setFillAttributes(fillOfTypeColor(fillSolid(), VXColor::redColor()).get());
    window.show();
    uitest::settle();
    QStringList sent;
    button->setAction([&sent](VXBlockBasedButton& b) {
        sent << fillText(static_cast<VXFillAttributesPickerButton&>(b).fillAttributes());
    });
    button->handleClick();
    ASSERT_TRUE(button->popover());
    VXFillAttributesPopoverController* controller = button->popoverController();
    VXFillTypePopup* popup = controller->fillTypePopup();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->fillType(), fillSolid());
    popup->setFillType(fillNone());
    // The choice travels from the popup through the controller to the button, which stores it and
    // then fires its own action.
    popup->action(*popup);
    EXPECT_EQ(sent, QStringList{"none red"});
    // A value the owner sets reaches the open popover.
    button->setFillAttributes(fillOfTypeColor(fillSolid(), VXColor::greenColor()).get());
    // The same popup, still open, has to change from none back to solid without being opened
    // again.
    EXPECT_EQ(popup->fillType(), fillSolid());
    button->popover()->dismiss();
    // Gives the dismissal time to finish before checking that the button no longer has a popover.
    uitest::settle(0.3);
    EXPECT_FALSE(button->popover());
}
