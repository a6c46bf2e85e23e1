// The about panel as a person uses it: a click on the version shows the
// build, another shows the version again.

#include "app/support/VXAboutPanel.h"

#include "controls/buttons/VXLinkButton.h"

#include "pf/ui/Window.h"

#include "platform-ui/testing/UiTestApplication.h"

#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

UITEST_APPLICATION_ENVIRONMENT()

namespace {

void clickOn(pf::ui::View& view)
{
    QWidget* widget = view.nativeWidget();
    ASSERT_TRUE(widget);
    const QPoint centre(int(view.frame().size.width / 2), int(view.frame().size.height / 2));
    // The button follows the press in a loop of its own until the release.
    QTimer::singleShot(30, widget, [widget, centre] { QTest::mouseRelease(widget, Qt::LeftButton, {}, centre); });
    QTest::mousePress(widget, Qt::LeftButton, {}, centre);
    uitest::settle(0.2);
}

TEST(AboutPanel, AClickOnTheVersionTogglesTheBuild)
{
    VXAboutPanel& panel = VXAboutPanel::sharedPanel();
    panel.show();
    uitest::settle();
    ASSERT_TRUE(panel.window() && panel.window()->isVisible());
    ASSERT_TRUE(panel.versionLabel());
    EXPECT_EQ(panel.versionLabel()->title(), "Version 6.8.1");
    clickOn(*panel.versionLabel());
    EXPECT_EQ(panel.versionLabel()->title(), "Build 68101 (Release)");
    clickOn(*panel.versionLabel());
    EXPECT_EQ(panel.versionLabel()->title(), "Version 6.8.1");
    panel.window()->orderOut();
}

} // namespace
