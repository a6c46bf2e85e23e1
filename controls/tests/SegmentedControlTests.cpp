/*
 * Checks how a segmented control divides its width, answers hit tests, keeps its selection and
 * reacts to the mouse. A helper builds the same three-item control at a chosen width, so the
 * expected geometry can be worked out by hand. The layout test needs no window, while the mouse
 * test shows one and sends Qt events to the control's native widget.
 */
#include "controls/buttons/VXSegmentedControl.h"

#include "pf/ui/Appearance.h"
#include "pf/ui/Window.h"
#include "platform-ui/testing/UiTestApplication.h"

#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

std::unique_ptr<VXSegmentedControl> threeSegments(double width)
{
    auto control = std::make_unique<VXSegmentedControl>(pf::makeRect(0, 0, width, 24));
    for (const char* name : {"outline", "story", "index"})
        control->addItemWithIdentificationTitleIcon(name, name, VXControlImage::named("icon_16_cogwheel"));
    return control;
}

} // namespace

TEST(SegmentedControl, SegmentsShareTheWidthAndMirrorRightToLeft)
{
    // Width 101 less 1 at each side leaves 99, so each segment gets 33 and the last starts at 1 +
    // 2 * 33 = 67.
    auto wide = threeSegments(101);
    EXPECT_EQ(wide->rectForItemIndex(0), pf::makeRect(1, 1, 33, 22));
    EXPECT_EQ(wide->rectForItemIndex(2), pf::makeRect(67, 1, 33, 22));
    // Here 98 does not divide by 3: segments get 32, and the one at the right end takes the 2 left
    // over, giving x 65 and width 34.
    auto narrow = threeSegments(100);
    EXPECT_EQ(narrow->rectForItemIndex(1).size.width, 32);
    EXPECT_EQ(narrow->rectForItemIndex(2), pf::makeRect(65, 1, 34, 22));
    EXPECT_EQ(narrow->hitTestItem({70, 10}), 2u);
    EXPECT_EQ(narrow->hitTestItem({0.5, 10}), VXSegmentedControl::NotFound);

    // The flag is process-wide and is put back before the expectations, so they show that the
    // control keeps the direction it was built under.
    pf::ui::Appearance::setInterfaceIsRTL(true);
    auto mirrored = threeSegments(100);
    pf::ui::Appearance::setInterfaceIsRTL(false);
    EXPECT_EQ(mirrored->rectForItemIndex(0), pf::makeRect(65, 1, 34, 22));   // the first item at the right end

    mirrored->selectItemWithIdentification("story");
    EXPECT_EQ(mirrored->selectedItemIdentification(), "story");
    // An unknown identification clears the selection instead of leaving "story" selected.
    mirrored->selectItemWithIdentification("nothing");
    EXPECT_EQ(mirrored->selectedItemIndex(), VXSegmentedControl::NotFound);
    // Drawn narrow, every segment still draws (the titles cut to fit).
    EXPECT_NE(narrow->drawIntoImage(), nullptr);
}

TEST(SegmentedControl, APressSelectsOnReleaseOnTheSameSegment)
{
    pf::ui::Window window(pf::makeRect(100, 100, 200, 50), pf::ui::Window::Titled);
    auto* control = static_cast<VXSegmentedControl*>(window.contentView()->addSubview(threeSegments(150)));
    window.show();
    uitest::settle();
    int actions = 0;
    control->setAction([&](VXSegmentedControl&) { ++actions; });
    QWidget* w = control->nativeWidget();
    // The press returns only once the button is up again, so the moves and the release are queued
    // on timers before the press is sent.
    auto press = [&](QPoint at, std::vector<QPoint> drags, QPoint release) {
        int delay = 20;
        for (QPoint p : drags) {
            QTimer::singleShot(delay, w, [w, p] { QTest::mouseMove(w, p); });
            delay += 20;
        }
        QTimer::singleShot(delay, w, [w, release] { QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, release); });
        QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, at);
    };
    // At width 150 the segments start at x 1, 50 and 99, so 75 hits "story", 20 "outline" and 120
    // "index".
    press({75, 12}, {}, {75, 12});
    EXPECT_EQ(control->selectedItemIdentification(), "story");
    EXPECT_EQ(actions, 1);
    press({75, 12}, {}, {75, 12});   // already selected: no action
    EXPECT_EQ(actions, 1);
    press({20, 12}, {QPoint(120, 12)}, {120, 12});   // dragged off its segment
    EXPECT_EQ(control->selectedItemIdentification(), "story");
    EXPECT_EQ(control->hilightedItemIndex(), VXSegmentedControl::NotFound);
    EXPECT_EQ(actions, 1);
}
