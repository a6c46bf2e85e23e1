/*
 * Sends key events to a bar of drawn controls and checks where Qt's focus lands, how many presses
 * each control counted and how often the bar was left. BarScene builds and shows the window with
 * its bar; each test then calls KeyboardBar::enter and sends every key to whichever widget holds
 * the focus at that moment. The application has to exist before a scene is made, and the bar has
 * to be entered before the first key.
 */
#include "pf/ui/AccessibleControl.h"
#include "pf/ui/KeyboardBar.h"
#include "pf/ui/View.h"
#include "pf/ui/Window.h"

#include "platform-ui/testing/UiTestApplication.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace pf;
using namespace pf::ui;

namespace {

// A button a bar draws; a press counts as a click, a label is no stop.
class BarControl : public View {
public:
    BarControl(const Rect& frame, AccessibleRole role) : View(frame), role_(role) {}
    AccessibleControl accessibleControl() const override
    {
        AccessibleControl control;
        control.role = role_;
        control.name = QStringLiteral("item");
        return control;
    }
    void mouseDown(const MouseEvent&) override { ++presses; }
    int presses = 0;

private:
    AccessibleRole role_;
};

// A window whose Tab stays with its text, holding a bar of three buttons
// made in another order than they stand (the last made stands first) and
// a label between them.
struct BarScene {
    Window window;
    View* bar = nullptr;
    BarControl* first = nullptr;
    BarControl* second = nullptr;
    BarControl* third = nullptr;
    int leaves = 0;

    BarScene() : window(makeRect(100, 100, 400, 100), Window::Titled)
    {
        window.setTabReachesDrawnControls(false);
        bar = window.contentView()->addSubview(std::make_unique<View>(makeRect(0, 60, 400, 30)));
        third = add(makeRect(200, 2, 40, 24), AccessibleRole::Button);
        second = add(makeRect(100, 2, 40, 24), AccessibleRole::PopUpButton);
        add(makeRect(150, 2, 40, 24), AccessibleRole::Label);
        first = add(makeRect(10, 2, 40, 24), AccessibleRole::Button);
        // The callback holds the scene's address, so the scene must stay where it is for as long
        // as the bar can call it.
        bar->makeKeyboardBar([this] { ++leaves; });
        window.makeKeyAndShow();
        uitest::settle();
    }
    BarControl* add(const Rect& frame, AccessibleRole role)
    {
        // The bar's view takes ownership and the scene keeps a plain pointer for the tests to
        // read. The cast relies on addSubview returning the view it was handed.
        return static_cast<BarControl*>(bar->addSubview(std::make_unique<BarControl>(frame, role)));
    }
    QWidget* focused() const { return QApplication::focusWidget(); }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The focus is looked up again for each key, so a key goes where the one before it moved
        // the focus. Something must hold the focus by then.
        QTest::keyClick(focused(), key, modifiers);
        uitest::settle();
    }
};

} // namespace

TEST(KeyboardBar, TheKeysWalkTheBarsControlsAsTheyStandRoundTheEnds)
{
    uitest::application();
    BarScene scene;
    ASSERT_TRUE(KeyboardBar::enter(*scene.bar, true));
    EXPECT_EQ(scene.focused(), scene.first->nativeWidget()) << "the bar's first control, not the first made";
    EXPECT_TRUE(KeyboardBar::holdsKeyboard(*scene.bar));
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        BarControl* to;
    };
    // From first at x = 10 the steps go to 100, 200, round the end to 10, back round to 200, then
    // to 100. The label at 150 would show up as a wrong stop on the Tab step.
    const Step steps[] = {
        {Qt::Key_Right, Qt::NoModifier, scene.second},  {Qt::Key_Tab, Qt::NoModifier, scene.third},
        {Qt::Key_Right, Qt::NoModifier, scene.first},   {Qt::Key_Left, Qt::NoModifier, scene.third},
        {Qt::Key_Backtab, Qt::ShiftModifier, scene.second},
    };
    for (const Step& step : steps) {
        scene.press(step.key, step.modifiers);
        EXPECT_EQ(scene.focused(), step.to->nativeWidget()) << "after key " << step.key;
    }
    // Counts never go down, so a sum of zero means that none of the three was pressed.
    EXPECT_EQ(scene.first->presses + scene.second->presses + scene.third->presses, 0) << "walking pressed a control";
}

TEST(KeyboardBar, SpaceAndReturnPressDownOpensAPopUpAndEscapeLeaves)
{
    uitest::application();
    BarScene scene;
    KeyboardBar::enter(*scene.bar, true);
    scene.press(Qt::Key_Space);
    scene.press(Qt::Key_Return);
    scene.press(Qt::Key_Down);
    // Space and Return add one each; a third press would mean that Down had acted on a plain
    // button.
    EXPECT_EQ(scene.first->presses, 2) << "Down opens only a pop-up";
    scene.press(Qt::Key_Right);
    scene.press(Qt::Key_Down);
    EXPECT_EQ(scene.second->presses, 1);
    scene.press(Qt::Key_Escape);
    EXPECT_EQ(scene.leaves, 1);
}

TEST(KeyboardBar, RightToLeftTheArrowsFollowTheReadingOrder)
{
    uitest::application();
    // The direction belongs to the whole application, so it is set before the scene is built and
    // put back after the inner block has destroyed it. The checks between are EXPECTs because a
    // failed ASSERT would return early and leave later tests right to left.
    QApplication::setLayoutDirection(Qt::RightToLeft);
    {
        BarScene scene;
        KeyboardBar::enter(*scene.bar, true);
        EXPECT_EQ(scene.focused(), scene.third->nativeWidget()) << "the rightmost control reads first";
        scene.press(Qt::Key_Left);
        EXPECT_EQ(scene.focused(), scene.second->nativeWidget());
        scene.press(Qt::Key_Right);
        EXPECT_EQ(scene.focused(), scene.third->nativeWidget());
    }
    QApplication::setLayoutDirection(Qt::LeftToRight);
}
