// The row of a marker: where its colour square and name field stand in both
// interface directions, what it draws, the press on the square that opens
// the colour picker, and the edits it hands to its apply block.

#include "controls/views/VXMarkerEditView.h"

#include "attributes/colors/VXFColorGraphics.h"

#include "pf/ui/Appearance.h"
#include "pf/ui/ColorPanel.h"
#include "pf/ui/Window.h"
#include "platform-ui/testing/UiTestApplication.h"

#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cairo.h>
#include <gtest/gtest.h>

using pf::makeRect;

namespace {

// Red, green and blue at a pixel of an image, y growing upwards.
std::array<int, 3> rgbOf(pf::GraphicsContext& image, int x, int yUp)
{
    cairo_surface_t* surface = cairo_get_target(image.cairoContext());
    cairo_surface_flush(surface);
    const int h = cairo_image_surface_get_height(surface);
    const unsigned char* p = cairo_image_surface_get_data(surface) + (h - 1 - yUp) * cairo_image_surface_get_stride(surface) + x * 4;
    return {p[2], p[1], p[0]};
}

// A window holding one row of 200 × 24 at (20, 20).
struct RowWindow {
    RowWindow() : window((uitest::application(), makeRect(100, 100, 260, 80)), pf::ui::Window::Titled)
    {
        auto made = std::make_unique<VXMarkerEditView>();
        made->setFrame(makeRect(20, 20, 200, VXMarkerEditView::rowHeight()));
        row = static_cast<VXMarkerEditView*>(window.contentView()->addSubview(std::move(made)));
        row->setMarkerColor(VXColor::colorWithRedGreenBlueAlpha(1, 0, 0, 1));
        row->setApplyBlock([this](VXMarkerEditView*) { ++applied; });
        window.show();
        uitest::settle();
    }
    ~RowWindow() { pf::ui::ColorPanel::shared().close(); }
    // Presses at the first point (widget pixels), moves through the others
    // and releases at the last.
    void pressMoveRelease(std::vector<QPoint> path)
    {
        QWidget* w = row->nativeWidget();
        int delay = 20;
        for (size_t i = 1; i + 1 < path.size(); ++i) {
            QPoint p = path[i];
            QTimer::singleShot(delay, w, [w, p] { QTest::mouseMove(w, p); });
            delay += 20;
        }
        QPoint last = path.back();
        QTimer::singleShot(delay, w, [w, last] { QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, last); });
        QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, path.front());
        uitest::settle(delay / 1000.0 + 0.05);
    }

    pf::ui::Window window;
    VXMarkerEditView* row = nullptr;
    int applied = 0;
};

} // namespace

TEST(MarkerEditView, TheSquareAndTheFieldMirrorInARightToLeftInterface)
{
    struct Case {
        bool rtl;
        pf::Rect square, field;
    };
    for (const Case& c : {Case{false, makeRect(14, 4, 16, 16), makeRect(44, 4, 148, 16)},
                          Case{true, makeRect(170, 4, 16, 16), makeRect(8, 4, 148, 16)}}) {
        pf::ui::Appearance::setInterfaceIsRTL(c.rtl);
        uitest::application();
        VXMarkerEditView row;
        row.setFrame(makeRect(0, 0, 200, 24));
        const auto layout = row.viewLayout();
        EXPECT_EQ(layout.colorSquare, c.square) << c.rtl;
        EXPECT_EQ(layout.nameField, c.field) << c.rtl;
        EXPECT_EQ(row.nameTextField()->frame(), c.field) << c.rtl;
    }
    pf::ui::Appearance::setInterfaceIsRTL(false);
}

TEST(MarkerEditView, DrawsTheColourInItsFramesAndDarkensWhilePressed)
{
    uitest::application();
    VXMarkerEditView row;
    row.setFrame(makeRect(0, 0, 200, 24));
    row.setMarkerColor(VXColor::colorWithRedGreenBlueAlpha(0, 0.5, 1, 1));
    auto image = row.drawIntoImage();
    EXPECT_EQ(rgbOf(*image, 22, 12), (std::array<int, 3>{0, 128, 255}));
    EXPECT_EQ(rgbOf(*image, 14, 12), (std::array<int, 3>{151, 151, 151}));   // the square's own edge
    EXPECT_EQ(rgbOf(*image, 13, 12), (std::array<int, 3>{177, 177, 177}));   // the frame around it
    row.setColorClickHilight(true);
    image = row.drawIntoImage();
    const auto pressed = rgbOf(*image, 22, 12);   // half black over the colour
    EXPECT_EQ(pressed[0], 0);
    EXPECT_NEAR(pressed[1], 64, 1);
    EXPECT_NEAR(pressed[2], 128, 1);
}

TEST(MarkerEditView, APressOnTheSquareOpensThePickerOnlyWhenReleasedInside)
{
    {
        RowWindow w;
        w.pressMoveRelease({QPoint(22, 12), QPoint(120, 12), QPoint(130, 12)});
        EXPECT_FALSE(pf::ui::ColorPanel::shared().isVisible());
        EXPECT_FALSE(w.row->colorClickHilight());
        w.pressMoveRelease({QPoint(100, 12), QPoint(100, 12)});   // beside the square
        EXPECT_FALSE(pf::ui::ColorPanel::shared().isVisible());
        w.pressMoveRelease({QPoint(22, 12), QPoint(120, 12), QPoint(24, 10), QPoint(24, 10)});
        EXPECT_TRUE(pf::ui::ColorPanel::shared().isVisible());
        EXPECT_EQ(w.applied, 0);   // opening picks nothing

        pf::ui::ColorPanel::shared().pickColor(0, 1, 0, 1);
        EXPECT_EQ(w.applied, 1);
        double rgba[4];
        ASSERT_TRUE(VXFColorGetRGBA(w.row->markerColor()->fColor(), rgba));
        EXPECT_NEAR(rgba[1], 1.0, 1e-3);
        EXPECT_NEAR(rgba[0], 0.0, 1e-3);
    }
    // The row is gone: a later pick reaches nothing.
    pf::ui::ColorPanel::shared().pickColor(0, 0, 1, 1);
}

TEST(MarkerEditView, ARowThatGoesLeavesThePanelToARowThatTookItLater)
{
    RowWindow second;
    {
        RowWindow first;
        first.pressMoveRelease({QPoint(22, 12), QPoint(22, 12)});
        second.pressMoveRelease({QPoint(22, 12), QPoint(22, 12)});
    }
    pf::ui::ColorPanel::shared().pickColor(0, 1, 0, 1);
    EXPECT_EQ(second.applied, 1);
}

TEST(MarkerEditView, OnlyAChangedNameIsApplied)
{
    RowWindow w;
    w.row->setMarkerName("Banana");
    w.row->adjust();
    auto* edit = w.row->nameTextField()->nativeWidget()->findChild<QLineEdit*>();
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->text(), "Banana");
    // Return without a change ends the editing and applies nothing.
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(w.applied, 0);
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClicks(edit, "s");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(w.applied, 1);
    EXPECT_EQ(w.row->markerName(), "Bananas");
}
