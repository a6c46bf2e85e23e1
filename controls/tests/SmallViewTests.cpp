/*
 * Covers several small views: one driven by blocks, a clickable background, a progress indicator
 * that can be hidden, and two text fields. The views that need input sit in a shown window and get
 * Qt events on their native widgets, while callbacks count into local variables. Where a view
 * follows the mouse, the release is scheduled before the press, because the press returns only
 * after the release has arrived.
 */
#include "controls/views/VXSimpleBlockBasedView.h"
#include "controls/views/VXTextField.h"

#include "pf/String.h"
#include "pf/ui/Window.h"
#include "platform-ui/testing/UiTestApplication.h"

#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <cairo.h>
#include <gtest/gtest.h>

using pf::makeRect;

TEST(SmallViews, ABlockViewWithoutADragBlockIgnoresPressesAndABackgroundClicks)
{
    uitest::application();
    pf::ui::Window window(makeRect(100, 100, 200, 100), pf::ui::Window::Titled);
    int drawn = 0;
    auto* blocks = static_cast<VXSimpleBlockBasedView*>(window.contentView()->addSubview(
        VXSimpleBlockBasedView::blockBasedViewWithBlock([&](VXSimpleBlockBasedView&, const pf::Rect&, pf::GraphicsContext&) {
            ++drawn;
        })));
    // The factory takes no rectangle, so the view gets its size here, before it is drawn.
    blocks->setFrame(makeRect(0, 0, 100, 100));
    auto* background = static_cast<VXBackgroundControlView*>(
        window.contentView()->addSubview(std::make_unique<VXBackgroundControlView>(makeRect(100, 0, 100, 100))));
    int clicks = 0;
    background->action = [&](VXBackgroundControlView&) { ++clicks; };
    window.show();
    uitest::settle();
    blocks->drawIntoImage();
    EXPECT_GT(drawn, 0);
    // A press without a drag block returns at once (no tracking to release).
    QTest::mousePress(blocks->nativeWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    QTest::mouseRelease(blocks->nativeWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    // Without a menu block there is no menu. Once a block is set, the menu it builds is what
    // menuForEvent() hands out.
    EXPECT_EQ(blocks->menuForEvent(), nullptr);
    blocks->menuBlock = [](VXSimpleBlockBasedView&) { return std::make_unique<pf::ui::Menu>("Context"); };
    EXPECT_EQ(blocks->menuForEvent()->title(), "Context");
    // cleanup() drops the blocks, and with them whatever they captured.
    blocks->cleanup();
    EXPECT_FALSE(blocks->drawBlock || blocks->menuBlock || blocks->dragPasteboardBlock);

    QWidget* w = background->nativeWidget();
    QTimer::singleShot(20, w, [w] { QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50)); });
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    EXPECT_EQ(clicks, 1);
    // The background is 100 wide, so x 150 is outside it: a press that ends there is no click, and
    // the count stays at 1.
    QTimer::singleShot(20, w, [w] { QTest::mouseMove(w, QPoint(150, 50)); });
    QTimer::singleShot(40, w, [w] { QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(150, 50)); });
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    EXPECT_EQ(clicks, 1);
}

TEST(SmallViews, AHiddenIndicatorKeepsItsPlaceAndDrawsNothing)
{
    uitest::application();
    VXHiddenableProgressIndicator indicator(makeRect(10, 10, 24, 24));
    EXPECT_TRUE(indicator.isOpaque());
    indicator.setVXIsVisible(false);
    // Once hidden it no longer claims to be opaque, since it leaves its area unpainted, but its
    // frame does not change.
    EXPECT_FALSE(indicator.isOpaque());
    EXPECT_EQ(pf::stringFromRect(indicator.frame()), pf::stringFromRect(makeRect(10, 10, 24, 24)));
    auto image = indicator.drawIntoImage();
    cairo_surface_t* surface = cairo_get_target(image->cairoContext());
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int ink = 0;
    // Every byte of the image must be zero, so even a faint or fully dark pixel with some alpha
    // would be counted.
    for (int i = 0; i < cairo_image_surface_get_stride(surface) * cairo_image_surface_get_height(surface); ++i)
        ink += data[i] != 0;
    EXPECT_EQ(ink, 0);
}

TEST(SmallViews, TextFieldsSendOnlyAfterAChangeAndInsertWhatTheMenuNames)
{
    uitest::application();
    pf::ui::Window window(makeRect(100, 100, 200, 100), pf::ui::Window::Titled);
    auto* field = static_cast<VXTextField*>(
        window.contentView()->addSubview(std::make_unique<VXTextField>(makeRect(10, 10, 180, 24), "Heading")));
    int sent = 0;
    field->changedAction = [&](VXTextField&) { ++sent; };
    // The window is made key as well as shown, as the field is about to take keyboard input.
    window.makeKeyAndShow();
    uitest::settle();
    auto* edit = field->nativeWidget()->findChild<QLineEdit*>();
    // The key events below go straight to this pointer, so the test stops here if the field has no
    // line edit inside.
    ASSERT_TRUE(edit);
    // Return sends only if the text changed since the last send: nothing at first, once after "s",
    // and nothing for the second Return.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(sent, 0);
    QTest::keyClicks(edit, "s");
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(sent, 1);

    auto* inserting = static_cast<VXTextFieldWithCustomInsert*>(window.contentView()->addSubview(
        std::make_unique<VXTextFieldWithCustomInsert>(makeRect(10, 40, 180, 24), "a-b")));
    // With the whole "a-b" selected, the insertion replaces it instead of adding to it.
    inserting->selectText();
    pf::ui::MenuItem dash(QStringLiteral("En dash"));
    // The inserted text comes from the represented object, here the single character U+2013, and
    // not from the item's title.
    dash.representedObject = pf::String::make(QString(QChar(0x2013)));
    inserting->tarsinInsertVariable(dash);
    EXPECT_EQ(inserting->stringValue(), QString(QChar(0x2013)));
}
