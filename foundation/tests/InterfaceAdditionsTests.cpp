#include "foundation/ui/VXHeadlessInterfaceServices.h"
#include "foundation/testing/HeadlessScrollableView.h"
#include "foundation/ui/VXInterfaceAdditions.h"

#include <gtest/gtest.h>

struct InterfaceTest : ::testing::Test {
    VXHeadlessInterfaceServices services;
    InterfaceTest() { VXInterfaceServices::setShared(&services); }
    ~InterfaceTest() override { VXInterfaceServices::setShared(nullptr); }
};

TEST_F(InterfaceTest, DynamicImagesFollowTheDrawingAppearance)
{
    services.addImage(QStringLiteral("tab_icon"), {16, 16});
    services.addImage(QStringLiteral("pbip_left"), {10, 12});
    services.addImage(QStringLiteral("pbip_left~dark"), {11, 13});

    pf::Ref<VXInterfaceImage> plain = dynamicImageNamed(QStringLiteral("tab_icon"));
    ASSERT_TRUE(plain);
    drawInRectAlpha(plain.get(), pf::makeRect(0, 0, 8, 8), 0.5);
    EXPECT_FALSE(dynamicImageNamed(QStringLiteral("missing")));

    pf::Ref<VXInterfaceImage> dynamic = dynamicImageNamed(QStringLiteral("pbip_left"));
    ASSERT_TRUE(dynamic);
    EXPECT_EQ(dynamic->size(), pf::makeSize(11, 13));   // the dark variant's size
    drawInRectAlpha(dynamic.get(), pf::makeRect(0, 0, 11, 13), 1);
    services.setDrawingAppearanceIsDark(true);
    drawInRectFromRectAlpha(dynamic.get(), pf::makeRect(1, 1, 5, 5), pf::makeRect(0, 0, 5, 5), 0.25);

    const auto& drawn = services.drawings();
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].imageName, QStringLiteral("tab_icon"));
    EXPECT_EQ(drawn[0].source, pf::makeRect(0, 0, 16, 16));
    EXPECT_EQ(drawn[0].alpha, 0.5);
    EXPECT_EQ(drawn[1].imageName, QStringLiteral("pbip_left"));
    EXPECT_EQ(drawn[2].imageName, QStringLiteral("pbip_left~dark"));
    EXPECT_EQ(drawn[2].alpha, 0.25);
    EXPECT_EQ(darkImageNameForImageName(QStringLiteral("x")), QStringLiteral("x~dark"));

    EXPECT_FALSE(isDarkMode());
    services.setApplicationAppearanceIsDark(true);
    EXPECT_TRUE(isDarkMode());
}

TEST_F(InterfaceTest, HexColours)
{
    struct Case { const char* text; VXRGBColor color; };
    const Case cases[] = {
        {"FF8000", {1, 128 / 255.0, 0, 1}},
        {"ff8000", {1, 128 / 255.0, 0, 1}},
        {"000000", {0, 0, 0, 1}},
        {"FF800", {0, 0, 0, 1}},
        {"", {0, 0, 0, 1}},
        {"1a2B3c", {0x1a / 255.0, 0x2b / 255.0, 0x3c / 255.0, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(colorWithHexColorString(QString::fromLatin1(c.text)), c.color) << c.text;
}

TEST_F(InterfaceTest, ScrollingToShowARect)
{
    // A 1000 × 2000 document showing (0, 0, 200, 100); the view sits at (50, 0) in it.
    VXHeadlessScrollableView view({1000, 2000}, pf::makeRect(0, 0, 200, 100), {50, 0});
    scrollToShowRectForceCenter(&view, pf::makeRect(10, 10, 20, 20), false, false);
    EXPECT_EQ(view.scrolls(), 0);   // already visible
    scrollToShowRectForceCenter(&view, pf::makeRect(10, 10, 20, 20), true, false);
    EXPECT_EQ(view.visible(), pf::makeRect(0, 10, 200, 100));   // centred on x = 70, held at the left edge
    scrollToShowRectForceCenter(&view, pf::makeRect(500, 500, 21, 21), false, true);
    EXPECT_EQ(view.visible(), pf::makeRect(460, 460, 200, 100));   // centre (560.5, 510.5), floored
    scrollToShowRectForceCenter(&view, pf::makeRect(940, 1990, 10, 5), false, false);
    EXPECT_EQ(view.visible(), pf::makeRect(800, 1900, 200, 100));  // held inside the document
    vxscrollRectToVisible(&view, pf::makeRect(0, 0, 10, 10));
    EXPECT_EQ(view.visible(), pf::makeRect(50, 0, 200, 100));
}

TEST_F(InterfaceTest, KeycapsComeFromTheLayoutFirst)
{
    services.setKeyTranslation(12, false, QStringLiteral("q"));
    services.setKeyTranslation(12, true, QStringLiteral("Q"));
    EXPECT_EQ(getKeycapValue({12, QStringLiteral("/")}, false), u'q');
    EXPECT_EQ(getKeycapValue({12, QStringLiteral("/")}, true), u'Q');
    EXPECT_EQ(getKeycapValue({13, QStringLiteral("w")}, false), u'w');   // the layout gives nothing
    EXPECT_EQ(getKeycapValue({13, QString()}, false), 0);
}
