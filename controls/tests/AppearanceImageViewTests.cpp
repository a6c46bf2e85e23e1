/*
 * Checks which picture an image view shows as the appearance turns dark and light, and which key
 * events a list view offers to its handler before it handles them itself. The appearance override
 * is shared by the whole process, so the test that sets it must clear it at the end.
 */
#include "controls/views/VXAppearanceImageView.h"

#include "pf/ui/Appearance.h"
#include "platform-ui/testing/UiTestApplication.h"

#include <gtest/gtest.h>

TEST(AppearanceImageView, ANamedPictureFollowsTheAppearanceAnUnnamedOneStays)
{
    uitest::application();
    VXAppearanceImageView view(pf::makeRect(0, 0, 16, 16));
    const auto given = std::make_shared<VXControlImage>(pf::Size{16, 16}, [](pf::GraphicsContext&, const pf::Rect&) {});
    view.setImage(given);
    pf::ui::Appearance::setDarkOverride(true);
    // Pictures are compared by identity, so named() has to hand out the same object for the same
    // name in the checks below.
    EXPECT_EQ(view.shownImage(), given);
    view.setImage(given, "icon_16_cogwheel");
    const auto dark = view.shownImage();
    pf::ui::Appearance::setDarkOverride(false);
    const auto light = view.shownImage();
    EXPECT_EQ(dark, VXControlImage::named("icon_16_cogwheel~dark"));
    EXPECT_EQ(light, VXControlImage::named("icon_16_cogwheel"));
    EXPECT_NE(dark, light);
    pf::ui::Appearance::clearOverride();
}

TEST(KeyDownOverrideView, KeysWithCharactersGoToTheHandlerFirst)
{
    uitest::application();
    struct List : VXKeyDownOverrideView {
        using VXKeyDownOverrideView::VXKeyDownOverrideView;
        void handleKeyDown(const pf::ui::KeyEvent& event) override { own.push_back(event.characters); }
        std::vector<QString> own;
    } list(pf::makeRect(0, 0, 100, 100));
    std::vector<QString> offered;
    list.receivedKeyDown = [&](VXKeyDownOverrideView&, const pf::ui::KeyEvent& event) {
        offered.push_back(event.characters);
        // Returning true consumes the event: "d" never reaches the list's own handling, while "x"
        // is offered, declined and then handled there.
        return event.characters == "d";
    };
    for (const char* characters : {"d", "x", ""}) {
        pf::ui::KeyEvent event;
        event.characters = characters;
        list.keyDown(event);
    }
    EXPECT_EQ(offered, std::vector<QString>({"d", "x"}));   // a bare modifier change is not offered
    EXPECT_EQ(list.own, std::vector<QString>({"x", ""}));
}
