/*
 * Shows popovers, alerts and bare popover windows over a real parent window and checks where they
 * land, what closes them and what they report. Presses and keys are sent as Qt events to the
 * native widgets, after which the event loop is given time to settle before the outcome is read.
 * Closing is observed from outside, through the abort block, the completion or the window's
 * delegate, and the counts also show that it is told once. The parent is declared ahead of the
 * popover in these tests, so it is destroyed after it.
 */
#include "controls/popovers/VXAlertPopover.h"
#include "controls/popovers/VXPopover.h"
#include "controls/popovers/VXPopoverWindow.h"

#include "pf/ui/Appearance.h"
#include "pf/ui/Window.h"
#include "platform-ui/testing/UiTestApplication.h"

#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A parent window whose content counts the presses that reach it.
class CountingView : public pf::ui::View {
public:
    using View::View;
    // Takes the press without passing it on, so the count is exactly what got through to this
    // view.
    void mouseDown(const pf::ui::MouseEvent&) override { ++presses; }
    int presses = 0;
};

// Bundles a shown window with its counting content view.
struct ParentWindow {
    // The comma expression brings the application up before the window is built. The body would be
    // too late for that, because members are initialised first.
    ParentWindow() : window((uitest::application(), pf::makeRect(100, 100, 400, 300)), pf::ui::Window::Titled)
    {
        // The window owns the view; this pointer is borrowed and lives as long as the window
        // member.
        content = static_cast<CountingView*>(
            window.setContentView(std::make_unique<CountingView>(pf::makeRect(0, 0, 400, 300))));
        window.makeKeyAndShow();
        uitest::settle();
    }
    pf::ui::Window window;
    CountingView* content = nullptr;
};

// The view of a pressed-button path: the popover's content as built.
std::vector<pf::Rect> subviewFrames(pf::ui::View& view)
{
    // Keeps the order of the subviews, which the layout test relies on when it picks frames by
    // index.
    std::vector<pf::Rect> frames;
    for (const auto& sub : view.subviews())
        frames.push_back(sub->frame());
    return frames;
}

} // namespace

// Follows one popover through show, a second show, a press outside and a needless dismissal,
// counting the calls of the abort block.
TEST(Popover, ShowsOnceBelowItsAnchorAndTellsWhenItHasGone)
{
    ParentWindow parent;
    VXPopover popover;
    popover.setParentView(parent.content);
    popover.setRectInParent(pf::makeRect(150, 200, 100, 20));
    popover.setContentView(std::make_unique<pf::ui::View>(pf::makeRect(0, 0, 200, 100)));
    int gone = 0;
    popover.setAbortBlock([&] { ++gone; });
    popover.show();
    uitest::settle();
    ASSERT_TRUE(popover.isShown());
    const pf::Rect window = popover.popoverWindow()->window().contentRect();
    // The content of 200 by 100 plus a margin of 10 on each side.
    EXPECT_EQ(window.size, pf::makeSize(220, 120));
    // Taken in screen coordinates like the window's own rectangle; the anchor passed in was
    // relative to the parent view. With margin and gap both 10, the window's top edge meets the
    // anchor's bottom edge.
    const pf::Rect anchor = popover.focusRectInScreen();
    // Below the anchor: the content's top 10 under it, the window 10 further out.
    EXPECT_EQ(pf::maxY(window) - 10, pf::minY(anchor) - 10);
    EXPECT_EQ(pf::midX(window), pf::midX(anchor));
    popover.show();   // a second show changes nothing
    EXPECT_EQ(popover.popoverWindow()->window().contentRect(), window);

    // A press in the parent closes it and never reaches the parent.
    QTest::mouseClick(parent.content->nativeWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    uitest::settle();
    EXPECT_FALSE(popover.isShown());
    EXPECT_EQ(parent.content->presses, 0);
    EXPECT_EQ(gone, 1);
    popover.dismiss();   // hiding a hidden window does nothing
    EXPECT_EQ(gone, 1);
    // The same press at the same spot now arrives. That shows the earlier zero came from the open
    // popover and not from a click that missed the view.
    QTest::mouseClick(parent.content->nativeWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    EXPECT_EQ(parent.content->presses, 1);
}

// Sends a plain key and then Escape to the content, which handles neither, and expects just Escape
// to close the popover.
TEST(Popover, EscapeThatNoViewTakesClosesIt)
{
    ParentWindow parent;
    VXPopover popover;
    popover.setParentView(parent.content);
    popover.setRectInParent(pf::makeRect(150, 200, 100, 20));
    auto content = std::make_unique<pf::ui::View>(pf::makeRect(0, 0, 120, 60));
    // Taken before the move, since the unique pointer is null afterwards; the view itself stays
    // where it is in memory.
    pf::ui::View* contentView = content.get();
    popover.setContentView(std::move(content));
    int gone = 0;
    popover.setAbortBlock([&] { ++gone; });
    popover.show();
    uitest::settle();
    QTest::keyClick(contentView->nativeWidget(), Qt::Key_A);
    EXPECT_TRUE(popover.isShown());
    QTest::keyClick(contentView->nativeWidget(), Qt::Key_Escape);
    uitest::settle();
    EXPECT_FALSE(popover.isShown());
    EXPECT_EQ(gone, 1);
}

// Without a subclass that supplies an editor view, showing must throw and name the operation
// instead of opening an empty popover.
TEST(PopoverController, AControllerWithoutContentRefusesToShow)
{
    ParentWindow parent;
    VXPopoverController controller;
    try {
        controller.showInParent(parent.content);
        ADD_FAILURE() << "shown without content";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "editorView not implemented by subclass");
    }
}

// Lays the same alert out left to right and right to left and compares the frames, which should
// mirror each other within the fixed width of 451.
TEST(AlertPopover, LaysItsTextsAndButtonsOutForEitherDirection)
{
    uitest::application();
    for (bool rtl : {false, true}) {
        // A setting of the whole program, so it is made before the alert is built and put back
        // after the loop; otherwise later tests would lay out right to left.
        pf::ui::Appearance::setInterfaceIsRTL(rtl);
        VXAlertPopover alert;
        alert.setMessageText("Delete the style?");
        alert.setInformativeText("Paragraphs that use it keep their look but lose the style, which cannot be "
                                 "undone once the document is saved.");
        for (const char* title : {"Delete", "Cancel", "Keep", "More"})
            alert.addButtonWithTitle(title);
        pf::ui::View* view = alert.view();
        const std::vector<pf::Rect> frames = subviewFrames(*view);
        ASSERT_EQ(frames.size(), 7u);   // message, icon, informative, four buttons
        // The order here is that of the subviews, not that on screen: the buttons follow from
        // index 3 in the order they were added.
        const pf::Rect message = frames[0], icon = frames[1], informative = frames[2];
        EXPECT_GT(informative.size.height, message.size.height);   // two lines against one
        EXPECT_EQ(view->frame().size.width, 451);
        // The height grows with the wrapped texts, and the other 84 points are fixed.
        EXPECT_EQ(view->frame().size.height, message.size.height + informative.size.height + 84);
        EXPECT_EQ(icon.origin.x, rtl ? 365 : 26);
        EXPECT_EQ(message.origin.x, rtl ? 20 : 103);
        EXPECT_EQ(informative.origin.x, message.origin.x);
        EXPECT_EQ(pf::maxY(message), view->frame().size.height - 20);
        const pf::Rect first = frames[3], second = frames[4], third = frames[5], fourth = frames[6];
        if (!rtl) {
            // The first two buttons run inwards from the right edge, 451 - 20 = 431, with gaps of
            // 14. The third and fourth start at 103, where the texts begin, and run the other way.
            EXPECT_EQ(pf::maxX(first), 431);
            EXPECT_EQ(pf::maxX(second), first.origin.x - 14);
            EXPECT_EQ(third.origin.x, 103);
            EXPECT_EQ(fourth.origin.x, pf::maxX(third) + 14);
        } else {
            EXPECT_EQ(first.origin.x, 20);   // the first button at the left end
            EXPECT_EQ(second.origin.x, pf::maxX(first) + 14);
            // The mirror image of 103 on the other side: 451 - 103 = 348.
            EXPECT_EQ(pf::maxX(third), 348);
            EXPECT_EQ(pf::maxX(fourth), third.origin.x - 14);
        }
        EXPECT_EQ(first.origin.y, 18);
    }
    pf::ui::Appearance::setInterfaceIsRTL(false);
}

// Ends an alert in four ways and checks the number its completion receives, counted from 1 in the
// order the buttons were added, with 0 for none.
TEST(AlertPopover, ReportsThePressedButtonOrNothing)
{
    struct Case {
        const char* what;
        std::function<void(VXAlertPopover&, ParentWindow&)> act;
        size_t reported;
    };
    const Case cases[] = {
        {"the second button", [](VXAlertPopover& a, ParentWindow&) {
             // The button follows its press in a loop of its own: the
             // release must come while it waits.
             QWidget* second = a.view()->subviews()[4]->nativeWidget();
             // Subview 4 is the second button, after message, icon, informative text and the first
             // button.
             QTimer::singleShot(30, second, [second] {
                 QTest::mouseRelease(second, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
             });
             QTest::mousePress(second, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
         }, 2},
        {"Return presses the first", [](VXAlertPopover& a, ParentWindow&) {
             QTest::keyClick(a.view()->nativeWidget(), Qt::Key_Return);
         }, 1},
        {"Escape presses Cancel", [](VXAlertPopover& a, ParentWindow&) {
             // Cancel was added second, so Escape reports 2, the same as a press on that button.
             // The key goes to the alert's view and not to a button.
             QTest::keyClick(a.view()->nativeWidget(), Qt::Key_Escape);
         }, 2},
        {"a click in the parent", [](VXAlertPopover&, ParentWindow& p) {
             QTest::mouseClick(p.content->nativeWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
         }, 0},
    };
    for (const Case& c : cases) {
        // Parent and alert are new for each case, as an alert that has reported is closed.
        ParentWindow parent;
        VXAlertPopover alert;
        alert.setMessageText("Replace the file?");
        alert.setInformativeText("A file of that name exists.");
        alert.addButtonWithTitle("Replace");
        alert.addButtonWithTitle("Cancel");
        // A list and not a single number, so a completion that never ran, or ran twice, fails the
        // comparison too.
        std::vector<size_t> reports;
        alert.showOverParentRectCompletion(parent.content, pf::makeRect(150, 200, 100, 20),
                                           [&](size_t index) { reports.push_back(index); });
        uitest::settle();
        c.act(alert, parent);
        uitest::settle();
        EXPECT_EQ(reports, std::vector<size_t>({c.reported})) << c.what;
    }
}

// Shows and hides a window with animation and checks its rectangle and the delegate's counts at
// the start and at the end of each move.
TEST(PopoverWindow, AnAnimatedWindowGrowsOutOfItsSourceAndShrinksBack)
{
    uitest::application();
    pf::ui::Window parent(pf::makeRect(100, 100, 400, 300), pf::ui::Window::Titled);
    parent.show();
    uitest::settle();
    // Declared before the popover that points to it, so it is still there when the popover is
    // destroyed.
    struct Recorder : VXPopoverWindowDelegate {
        void popoverWindowWillDisplay(VXPopoverWindow&) override { ++displayed; }
        void popoverWindowWillHide(VXPopoverWindow&) override { ++hidden; }
        int displayed = 0, hidden = 0;
    } recorder;
    VXPopoverWindow popover(std::make_unique<pf::ui::View>(pf::makeRect(0, 0, 120, 80)), &parent);
    popover.setDelegate(&recorder);
    popover.setAnimateShowHide(true);
    popover.setShowAnimationSourceFrame(pf::makeRect(50, 50, 10, 10));
    // The source frame is given in the parent's coordinates, while the window's rectangle is on
    // the screen, so it is converted for the comparison.
    const pf::Rect source = parent.contentView()->convertRectToScreen(pf::makeRect(50, 50, 10, 10));

    // Returns with the window still at the source; the target (100, 100) is reached while the
    // event loop runs in the wait below.
    popover.setDisplayedOriginInParent(true, {100, 100});
    EXPECT_EQ(pf::stringFromRect(popover.window().contentRect()), pf::stringFromRect(source));
    EXPECT_EQ(recorder.displayed, 0);   // only when the animation has ended
    uitest::settle(0.4);
    EXPECT_EQ(recorder.displayed, 1);
    const pf::Rect shown = popover.window().contentRect();
    EXPECT_EQ(shown.size.width, 120);
    EXPECT_EQ(pf::stringFromPoint(shown.origin),
              pf::stringFromPoint(parent.contentView()->convertPointToScreen({100, 100})));

    popover.setDisplayedOriginInParent(false, pf::ZeroPoint);
    // Hiding has just begun, so the window must still be visible. It goes away after shrinking
    // back to the source, the rectangle checked last.
    EXPECT_TRUE(popover.window().isVisible());
    uitest::settle(0.4);
    EXPECT_EQ(recorder.hidden, 1);
    EXPECT_FALSE(popover.window().isVisible());
    EXPECT_EQ(pf::stringFromRect(popover.window().contentRect()), pf::stringFromRect(source));
}
