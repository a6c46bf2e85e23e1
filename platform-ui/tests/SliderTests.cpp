// The slider as a person moves it: a drag of the knob sends once, when it is
// let go; a key moves it and sends; the owner setting it sends nothing.

#include "pf/ui/Slider.h"
#include "pf/ui/View.h"
#include "pf/ui/Window.h"

#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Builds a titled window around one slider ranging from 50 to 200 and counts the calls of its
// action in sent. Each test makes its own, so the count starts at zero, then drives either the
// slider itself or the QSlider inside it and reads the value back from the slider.
struct SliderInWindow {
    SliderInWindow()
    {
        window = std::make_unique<pf::ui::Window>(pf::makeRect(0, 0, 240, 60), pf::ui::Window::Titled,
                                                  QStringLiteral("Slider"));
        pf::ui::View* content = window->setContentView(std::make_unique<pf::ui::View>(pf::makeRect(0, 0, 240, 60)));
        // The slider is handed over to the content view, so this raw pointer is good only while
        // the window lives.
        slider = static_cast<pf::ui::Slider*>(
            content->addSubview(std::make_unique<pf::ui::Slider>(pf::makeRect(10, 10, 200, 22))));
        slider->setMinValueMaxValue(50, 200);
        // Captures this: a moved fixture would leave the action counting in the old object.
        slider->action = [this] { ++sent; };
        window->makeKeyAndShow();
        native = slider->nativeWidget()->findChild<QSlider*>();
    }
    std::unique_ptr<pf::ui::Window> window;
    pf::ui::Slider* slider = nullptr;
    QSlider* native = nullptr;
    int sent = 0;
};

TEST(Slider, SettingHoldsTheValueInTheRangeAndSendsNothing)
{
    SliderInWindow shown;
    shown.slider->setDoubleValue(80.5);
    EXPECT_DOUBLE_EQ(shown.slider->doubleValue(), 80.5);
    shown.slider->setDoubleValue(900);
    EXPECT_DOUBLE_EQ(shown.slider->doubleValue(), 200);
    shown.slider->setDoubleValue(-4);
    EXPECT_DOUBLE_EQ(shown.slider->doubleValue(), 50);
    EXPECT_EQ(shown.sent, 0);
}

TEST(Slider, ADragSendsOnceWhenTheKnobIsLetGo)
{
    SliderInWindow shown;
    ASSERT_NE(shown.native, nullptr);
    // The minimum, so that the press at x 4 lands on the knob.
    shown.slider->setDoubleValue(50);
    const int y = shown.native->height() / 2;
    // The knob sits at the left end.
    QTest::mousePress(shown.native, Qt::LeftButton, {}, QPoint(4, y));
    for (int x = 20; x <= 120; x += 20)
        QTest::mouseMove(shown.native, QPoint(x, y));
    EXPECT_EQ(shown.sent, 0);
    QTest::mouseRelease(shown.native, Qt::LeftButton, {}, QPoint(120, y));
    EXPECT_EQ(shown.sent, 1);
    // Letting go at 120 of 200 points gives roughly 50 + 0.6 * 150 = 140; the loose bound allows
    // for the knob's width.
    EXPECT_GT(shown.slider->doubleValue(), 100);

    // A key moves it by one.
    const double before = shown.slider->doubleValue();
    shown.native->setFocus();
    QTest::keyClick(shown.native, Qt::Key_Right);
    EXPECT_EQ(shown.sent, 2);
    EXPECT_DOUBLE_EQ(shown.slider->doubleValue(), before + 1);
}

TEST(Slider, ADisabledSliderTakesNoKeys)
{
    SliderInWindow shown;
    shown.slider->setDoubleValue(100);
    shown.slider->setEnabled(false);
    EXPECT_FALSE(shown.slider->isEnabled());
    // From 100 an accepted key would show as 101, well clear of the range's ends.
    QTest::keyClick(shown.native, Qt::Key_Right);
    EXPECT_EQ(shown.sent, 0);
    EXPECT_DOUBLE_EQ(shown.slider->doubleValue(), 100);
}

} // namespace
