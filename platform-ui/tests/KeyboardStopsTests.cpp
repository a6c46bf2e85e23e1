#include "pf/ui/AccessibleControl.h"
#include "pf/ui/Events.h"
#include "pf/ui/TextField.h"
#include "pf/ui/View.h"
#include "pf/ui/Window.h"

#include "platform-ui/testing/UiTestApplication.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace pf;
using namespace pf::ui;

namespace {

// A control a view draws: a press counts as a click.
class DrawnControl : public View {
public:
    DrawnControl(const Rect& frame, AccessibleRole role, QString name) : View(frame), role_(role), name_(std::move(name)) {}
    AccessibleControl accessibleControl() const override
    {
        AccessibleControl control;
        control.role = role_;
        control.name = name_;
        return control;
    }
    void mouseDown(const MouseEvent&) override { ++presses; }
    int presses = 0;

private:
    AccessibleRole role_;
    QString name_;
};

// A list or text view: it takes the keyboard itself.
class KeyedView : public View {
public:
    using View::View;
    bool acceptsFirstResponder() const override { return true; }
};

// A dialog whose controls were made in another order than they read:
// a pop-up and a field on the top line (the field made first, the pop-up
// last), a list under them, a button and a label on the bottom line.
struct DialogScene {
    Window dialog;
    TextField* field = nullptr;
    KeyedView* list = nullptr;
    DrawnControl* button = nullptr;
    DrawnControl* popup = nullptr;
    int defaultPresses = 0;

    explicit DialogScene(bool drawnControlsReached = true, uint32_t style = Window::Titled)
        : dialog(makeRect(100, 100, 300, 200), style)
    {
        dialog.setTabReachesDrawnControls(drawnControlsReached);
        View* content = dialog.contentView();
        field = static_cast<TextField*>(content->addSubview(std::make_unique<TextField>(makeRect(160, 160, 100, 22), "1")));
        list = static_cast<KeyedView*>(content->addSubview(std::make_unique<KeyedView>(makeRect(10, 80, 280, 60))));
        button = static_cast<DrawnControl*>(
            content->addSubview(std::make_unique<DrawnControl>(makeRect(200, 10, 80, 24), AccessibleRole::Button, "OK")));
        content->addSubview(std::make_unique<DrawnControl>(makeRect(10, 10, 80, 24), AccessibleRole::Label, "Note"));
        popup = static_cast<DrawnControl*>(content->addSubview(
            std::make_unique<DrawnControl>(makeRect(10, 160, 120, 24), AccessibleRole::PopUpButton, "Kind")));
        // Return in a dialog presses its default button when no control
        // takes it.
        dialog.keyEquivalent = [this](const KeyEvent& key) {
            if (key.key != Key::Return)
                return false;
            ++defaultPresses;
            return true;
        };
        dialog.makeKeyAndShow();
        uitest::settle();
        // The desktop gives a shown window's first field the focus; a
        // dialog of drawn controls alone opens with none.
        if (QWidget* given = QApplication::focusWidget())
            given->clearFocus();
    }

    QWidget* focused() const { return QApplication::focusWidget(); }
    QWidget* editOfField() const { return field->nativeWidget()->findChild<QLineEdit*>(); }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* to = focused() ? focused() : dialog.nativeWidget();
        QTest::keyClick(to, key, modifiers);
        uitest::settle();
    }
};

TEST(KeyboardStops, TabGoesRoundADialogsFieldsViewsAndDrawnControlsAsTheyRead)
{
    uitest::application();
    DialogScene scene;
    const std::vector<QWidget*> reading = {scene.popup->nativeWidget(), scene.editOfField(), scene.list->nativeWidget(),
                                           scene.button->nativeWidget()};
    // From no focus: the first stop; then round, the label passed by.
    std::vector<QWidget*> forward;
    for (size_t i = 0; i <= reading.size(); ++i) {
        scene.press(Qt::Key_Tab);
        forward.push_back(scene.focused());
    }
    EXPECT_EQ(std::vector<QWidget*>(forward.begin(), forward.end() - 1), reading);
    EXPECT_EQ(forward.back(), reading.front()) << "Tab comes round";
    for (auto at = reading.rbegin(); at != reading.rend(); ++at) {
        scene.press(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(scene.focused(), *at);
    }
}

TEST(KeyboardStops, ABorderlessPopoverGoesRoundItsFieldsAndDrawnControlsAsTheyReadToo)
{
    uitest::application();
    DialogScene scene(true, Window::Borderless);
    const std::vector<QWidget*> reading = {scene.popup->nativeWidget(), scene.editOfField(), scene.list->nativeWidget(),
                                           scene.button->nativeWidget()};
    std::vector<QWidget*> forward;
    for (size_t i = 0; i < reading.size(); ++i) {
        scene.press(Qt::Key_Tab);
        forward.push_back(scene.focused());
    }
    EXPECT_EQ(forward, reading);
}

TEST(KeyboardStops, SpacePressesTheDrawnControlReachedAndReturnOpensOnlyAPopUp)
{
    uitest::application();
    DialogScene scene;
    scene.press(Qt::Key_Tab);
    ASSERT_EQ(scene.focused(), scene.popup->nativeWidget());
    scene.press(Qt::Key_Down);
    EXPECT_EQ(scene.popup->presses, 1) << "Down opens a pop-up";
    scene.press(Qt::Key_Space);
    scene.press(Qt::Key_Return);
    EXPECT_EQ(scene.popup->presses, 3);
    EXPECT_EQ(scene.defaultPresses, 0) << "Return went to the pop-up";
    // Shift+Tab round to the button, which Down does not press.
    scene.press(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(scene.focused(), scene.button->nativeWidget());
    scene.press(Qt::Key_Down);
    scene.press(Qt::Key_Space);
    EXPECT_EQ(scene.button->presses, 1);
    // On a button, as in the field, Return is the dialog's.
    scene.press(Qt::Key_Return);
    EXPECT_EQ(scene.defaultPresses, 1);
    scene.press(Qt::Key_Tab);
    scene.press(Qt::Key_Tab);
    ASSERT_EQ(scene.focused(), scene.editOfField());
    scene.press(Qt::Key_Return);
    EXPECT_EQ(scene.defaultPresses, 2);
    EXPECT_EQ(scene.button->presses + scene.popup->presses, 4);
}

TEST(KeyboardStops, AWindowThatKeepsTheDesktopsOrderPassesItsDrawnControls)
{
    uitest::application();
    DialogScene scene(false);
    scene.editOfField()->setFocus(Qt::TabFocusReason);
    uitest::settle();
    for (int i = 0; i < 4; ++i) {
        scene.press(Qt::Key_Tab);
        EXPECT_NE(scene.focused(), scene.popup->nativeWidget());
        EXPECT_NE(scene.focused(), scene.button->nativeWidget());
    }
    EXPECT_EQ(scene.popup->presses + scene.button->presses, 0);
}

} // namespace
