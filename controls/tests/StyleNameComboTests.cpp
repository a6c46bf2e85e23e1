/*
 * Drives a style name combo with real mouse and key events and checks its menu, selection,
 * renaming and mirrored layout. Most tests build a ComboWindow of their own, so a rename or a new
 * selection in one cannot reach another. A click on a named area is turned into a point by the
 * combo's own layout and sent to its native widget. Results are read back from the combo, from the
 * style objects it shares with the test, and from a count of actions. Steps meant for an open menu
 * have to be queued on a timer before the click that opens it.
 */
#include "controls/combos/VXStyleNameCombo.h"

#include "foundation/strings/VXStringAdditions.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "pf/Null.h"
#include "pf/String.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/Window.h"
#include "platform-ui/testing/UiTestApplication.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

using pf::makeRect;

namespace {

pf::Ref<VXStyle> namedStyle(const QString& name)
{
    pf::Ref<VXCharacterStyle> style = VXCharacterStyle::create();
    style->setStyleName(name);
    return style;
}

// A combo of 160 × 22 in a window, over the styles Body, "-", Heading.
struct ComboWindow {
    // The comma expression makes sure the application exists before the window, which is the first
    // member to be built. A call in the constructor body would come too late.
    ComboWindow() : window((uitest::application(), makeRect(100, 100, 240, 60)), pf::ui::Window::Titled)
    {
        styles = {namedStyle("Body"), namedStyle("-"), namedStyle("Heading")};
        // The window's view takes ownership and returns a plain pointer, so combo is valid for as
        // long as the window is.
        combo = static_cast<VXStyleNameCombo*>(
            window.contentView()->addSubview(std::make_unique<VXStyleNameCombo>(makeRect(20, 20, 160, 22))));
        // Another field for Tab to move to, as a palette has.
        window.contentView()->addSubview(std::make_unique<pf::ui::TextField>(makeRect(190, 20, 40, 22)));
        combo->setStyleList(styles);
        combo->setNullStyleName("No Style");
        // Starts with overrides set, so that tests can see them being cleared.
        combo->setSelectedStyleHasOverrides(styles[0], true);
        combo->setAction([this](VXStyleNameCombo&) { ++actions; });
        window.makeKeyAndShow();
        uitest::settle();
    }
    // A click at a point of the combo (view coordinates, y up).
    void clickAt(pf::Point p)
    {
        QWidget* w = combo->nativeWidget();
        // Qt counts y downwards and the view upwards, so y is taken from the height of 22: a point
        // at y 5 is sent to 17.
        const QPoint at(int(p.x), int(22 - p.y));
        // The release is queued first because a press that opens a menu may not return until the
        // menu closes. Passing w as context drops the timer if the widget is destroyed before
        // then.
        QTimer::singleShot(30, w, [w, at] { QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, at); });
        QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, at);
        uitest::settle(0.1);
    }
    void clickIn(VXStyleNameCombo::Area area)
    {
        const pf::Rect r = combo->layoutRect(area);
        clickAt({pf::midX(r), pf::midY(r)});
    }
    // Valid during editing; otherwise editField is null and must not be read through.
    QLineEdit* field() const { return combo->editField()->nativeWidget()->findChild<QLineEdit*>(); }

    pf::ui::Window window;
    std::vector<pf::Ref<VXStyle>> styles;
    VXStyleNameCombo* combo = nullptr;
    int actions = 0;
};

} // namespace

TEST(StyleNameCombo, MenuListsTheStylesWithSeparatorsTheNullItemAndAForeignSelection)
{
    ComboWindow w;
    w.combo->setSupportsNullAttributes(true);
    pf::Ref<VXStyle> foreign = namedStyle("Quote");
    w.combo->setSelectedStyleHasOverrides(foreign, false);
    auto menu = w.combo->styleMenu();
    const auto& items = menu->items();
    // Seven items: the null style, a separator, Body, the "-" separator, Heading, a separator and
    // the foreign style.
    ASSERT_EQ(items.size(), 7u);
    EXPECT_EQ(items[0]->title, "No Style");
    EXPECT_TRUE(pf::isNull(items[0]->representedObject.get()));
    EXPECT_TRUE(items[1]->isSeparator);
    EXPECT_EQ(items[2]->title, "Body");
    EXPECT_TRUE(items[3]->isSeparator) << "a style named \"-\" is a separator";
    EXPECT_EQ(items[4]->title, "Heading");
    EXPECT_TRUE(items[5]->isSeparator);
    // The selection that is none of the list comes last, marked and on.
    EXPECT_EQ(items[6]->title, blackDiamondString() + " Quote");
    EXPECT_EQ(items[6]->state, pf::ui::ItemState::On);
    EXPECT_EQ(items[2]->state, pf::ui::ItemState::Off);
    EXPECT_EQ(w.combo->shownName(), blackDiamondString() + " Quote");
}

TEST(StyleNameCombo, PickingFromTheArrowsMenuSelectsTheStyleClearsOverridesAndSendsTheAction)
{
    ComboWindow w;
    ASSERT_TRUE(w.combo->hasOverrides());
    // The menu opens on the selected Body; Down passes the separator to Heading.
    QTimer::singleShot(150, [] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            QTest::keyClick(popup, Qt::Key_Down);
            QTest::keyClick(popup, Qt::Key_Return);
        }
    });
    w.clickIn(VXStyleNameCombo::PopupArrow);
    uitest::settle(0.3);
    EXPECT_EQ(w.combo->selectedStyle(), w.styles[2].get());
    EXPECT_FALSE(w.combo->hasOverrides());
    EXPECT_EQ(w.actions, 1);
}

TEST(StyleNameCombo, RenamesOnlyThroughOK)
{
    struct Case {
        const char* what;
        std::function<void(ComboWindow&)> finish;
        QString name;
    };
    // Each case ends the same edit in another way. The field holds "Body text" by then, and OK
    // alone writes it to the style; the others close the field and leave "Body".
    const Case cases[] = {
        {"OK", [](ComboWindow& w) { w.clickIn(VXStyleNameCombo::OKButton); }, "Body text"},
        {"delete", [](ComboWindow& w) { w.clickIn(VXStyleNameCombo::DeleteButton); }, "Body"},
        {"Return", [](ComboWindow& w) { QTest::keyClick(w.field(), Qt::Key_Return); }, "Body"},
        {"Tab", [](ComboWindow& w) { QTest::keyClick(w.field(), Qt::Key_Tab); }, "Body"},
        {"a new selection", [](ComboWindow& w) { w.combo->setSelectedStyleHasOverrides(w.styles[2], false); }, "Body"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ComboWindow w;
        w.clickIn(VXStyleNameCombo::Name);
        ASSERT_TRUE(w.combo->editingName());
        ASSERT_TRUE(w.combo->editField());
        EXPECT_EQ(w.combo->editField()->stringValue(), "Body");
        // The whole name is selected: the caret goes to its end first.
        w.field()->setFocus();
        QTest::keyClick(w.field(), Qt::Key_End);
        QTest::keyClicks(w.field(), " text");
        c.finish(w);
        uitest::settle(0.1);
        EXPECT_FALSE(w.combo->editingName());
        EXPECT_EQ(w.combo->editField(), nullptr);
        // Read from the style itself, because in the last case the combo already shows Heading.
        EXPECT_EQ(w.styles[0]->styleName(), c.name);
    }
}

TEST(StyleNameCombo, TheNullStyleShowsItsNameTakesNoOverridesAndIsNotRenamed)
{
    ComboWindow w;
    // Overrides are passed as true on purpose: the null style has nothing to override, so the
    // combo drops the flag.
    w.combo->setSelectedStyleHasOverrides(pf::Ref<pf::Object>(pf::Null::null()), true);
    EXPECT_FALSE(w.combo->hasOverrides());
    EXPECT_EQ(w.combo->shownName(), "No Style");
    w.clickIn(VXStyleNameCombo::Name);
    EXPECT_FALSE(w.combo->editingName());
}

TEST(StyleNameCombo, RightToLeftPutsTheArrowAndEditButtonsAtTheLeft)
{
    uitest::application();
    // The direction is a setting of the whole process, so it is saved here and put back at the end
    // for the tests that follow.
    const bool was = pf::ui::Appearance::interfaceIsRTL();
    VXStyleNameCombo combo(makeRect(0, 0, 160, 22));
    pf::ui::Appearance::setInterfaceIsRTL(false);
    // The arrow is 17 wide, 160 - 17 = 143, and the delete button starts 16 further left at 127.
    EXPECT_EQ(combo.layoutRect(VXStyleNameCombo::PopupArrow).origin.x, 143);
    EXPECT_EQ(combo.layoutRect(VXStyleNameCombo::DeleteButton).origin.x, 127);
    EXPECT_EQ(combo.layoutRect(VXStyleNameCombo::Name).origin.x, 4);
    // The combo is not rebuilt, so layoutRect has to read the direction at each call.
    pf::ui::Appearance::setInterfaceIsRTL(true);
    EXPECT_EQ(combo.layoutRect(VXStyleNameCombo::PopupArrow).origin.x, 0);
    EXPECT_EQ(combo.layoutRect(VXStyleNameCombo::DeleteButton).origin.x, 17);
    // The edit field starts after the arrow and the delete button, 17 + 16 = 33, while the plain
    // name needs no room for buttons and starts at 17.
    EXPECT_EQ(combo.layoutRect(VXStyleNameCombo::EditField).origin.x, 33);
    EXPECT_EQ(combo.layoutRect(VXStyleNameCombo::Name).origin.x, 17);
    pf::ui::Appearance::setInterfaceIsRTL(was);
}
