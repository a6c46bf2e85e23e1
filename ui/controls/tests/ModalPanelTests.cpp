/*
 * Drives the modal getter panels without a user. A run call returns only when its panel closes, so
 * each test queues its steps on timers first and then starts the panel, whose event loop fires
 * them.
 */
#include "ui/controls/panels/VXModalGetterPanels.h"

#include "platform/ui/testing/UiTestApplication.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Runs the steps one after another on the main loop while the panel runs.
void script(std::vector<std::function<void()>> steps)
{
    // The delays of 50, 100 and 150 ms keep the steps in order. The last step has to close the
    // panel, or the run would not return.
    int delay = 50;
    for (auto& step : steps) {
        QTimer::singleShot(delay, step);
        delay += 50;
    }
}

} // namespace

TEST(ModalNumberGetterPanel, ClampsIntoItsLimitsAndTellsACancelFromMinusOne)
{
    uitest::application();
    VXModalNumberGetterPanel panel;
    int beeps = 0;
    panel.beep = [&] { ++beeps; };
    std::vector<QString> shown;
    // With limits 1 and 500, both 0 and 750 are out of range: each ok() beeps, writes the nearer
    // limit into the field and leaves the panel open, until 42 closes it.
    script({
        [&] { panel.field()->setStringValue("0"); panel.ok(); shown.push_back(panel.field()->stringValue()); },
        [&] { panel.field()->setStringValue("750"); panel.ok(); shown.push_back(panel.field()->stringValue()); },
        [&] { panel.field()->setStringValue("42"); panel.ok(); },
    });
    std::optional<double> entered =
        panel.runPanelInitialNumberPanelTitleFieldCaptionMinValueMaxValue(12, "Zoom", "Percent", 1, 500);
    EXPECT_EQ(shown, std::vector<QString>({"1", "500"}));
    EXPECT_EQ(beeps, 2);
    ASSERT_TRUE(entered);
    EXPECT_EQ(*entered, 42);

    // Equal limits take anything, −1 included; a cancel gives none.
    script({[&] { panel.field()->setStringValue("-1"); panel.ok(); }});
    entered = panel.runPanelInitialNumber(5);
    ASSERT_TRUE(entered);
    EXPECT_EQ(*entered, -1);
    script({[&] { panel.cancel(); }});
    EXPECT_FALSE(panel.runPanelInitialNumber(5));
}

TEST(ModalStringGetterPanel, ADelegateMayKeepThePanelOpen)
{
    uitest::application();
    struct NoEmptyNames : VXModalStringGetterPanelDelegate {
        bool stringGetterPanelApproveString(VXModalStringGetterPanel&, const QString& s) override
        {
            ++asked;
            return !s.isEmpty();
        }
        int asked = 0;
    } delegate;
    // Declared after the delegate, so the panel that was given its address is destroyed first.
    VXModalStringGetterPanel panel;
    panel.setDelegate(&delegate);
    script({
        [&] { panel.field()->setStringValue(""); panel.ok(); },
        [&] { panel.field()->setStringValue("Heading 7"); panel.ok(); },
    });
    EXPECT_EQ(panel.runPanelInitialStringPanelTitleParentWindow("Style", "New style", nullptr), QString("Heading 7"));
    // Asked once for the refused empty name, which kept the panel open, and once for the accepted
    // one.
    EXPECT_EQ(delegate.asked, 2);
    script({[&] { panel.cancel(); }});
    EXPECT_FALSE(panel.runPanelInitialStringPanelTitleParentWindow("Style", "New style", nullptr));
}
