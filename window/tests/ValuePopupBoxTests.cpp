// The value pop-up box, the tracking guide, the one-time pop-up menu and the
// tab-move pointer, on Qt's offscreen platform.

#include "window/controls/VXMoveTabCursor.h"
#include "controls/popovers/VXPopoverWindow.h"
#include "window/controls/VXPopupMenuHelper.h"
#include "window/controls/VXTrackingGuideView.h"
#include "window/controls/VXValuePopupBox.h"

#include "pf/ui/Window.h"
#include "platform-ui/testing/UiTestApplication.h"

#include <QApplication>
#include <QLocale>
#include <QKeyEvent>
#include <QWidget>
#include <QTimer>

#include <cairo.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using pf::makeRect;

namespace {

// A key pressed and released in the open pop-up menu.
void click(QWidget* popup, int qtKey)
{
    // sendEvent hands the event over and returns once the popup has dealt with it, so a following
    // call of click finds the menu in the state this one left.
    QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier);
    QApplication::sendEvent(popup, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier);
    QApplication::sendEvent(popup, &release);
}

// Named keys leave the characters empty, so a test can tell a key that acts by its code from one
// that acts by its text.
pf::ui::KeyEvent key(pf::ui::Key code, const QString& characters = QString())
{
    pf::ui::KeyEvent event;
    event.key = code;
    event.characters = characters;
    return event;
}

// The code Other says nothing of which key it was, so the view can judge the key just by its
// characters.
pf::ui::KeyEvent typed(const QString& characters) { return key(pf::ui::Key::Other, characters); }

// Differs from a plain View in its answer to isFlipped alone, so that one position given to both
// stands at different heights on the screen.
struct FlippedView : pf::ui::View {
    using View::View;
    bool isFlipped() const override { return true; }
};

// A parent window with a view inside it, flipped or not, and a box on it
// whose beeps, confirmations and escapes are counted.
struct BoxFixture {
    // Builds in the order the box needs: the view goes into the window, the window is shown, and
    // then the box is made on the view. The two callbacks hold this, so the fixture has to stay at
    // the address where it was built.
    explicit BoxFixture(bool flipped = false)
        : window(makeRect(200, 200, 400, 300), pf::ui::Window::Titled)
    {
        // The C locale makes the point the decimal separator, whatever the machine is set to. The
        // default holds for the whole process and stays in force for the tests that run after this
        // one.
        QLocale::setDefault(QLocale::c());
        std::unique_ptr<pf::ui::View> view = flipped ? std::make_unique<FlippedView>(makeRect(40, 30, 300, 200))
                                                     : std::make_unique<pf::ui::View>(makeRect(40, 30, 300, 200));
        // The content view takes ownership; parent is a plain pointer that lives as long as the
        // window.
        parent = window.contentView()->addSubview(std::move(view));
        window.show();
        box = std::make_unique<VXValuePopupBox>(parent);
        box->popupView()->beep = [this] { ++beeps; };
        box->setAction([this](VXValuePopupBox& sender) {
            ++confirmed;
            EXPECT_EQ(&sender, box.get());
        });
    }
    pf::ui::Window window;
    pf::ui::View* parent = nullptr;
    // Declared after the window and so destroyed before it, while the view it was made on still
    // exists.
    std::unique_ptr<VXValuePopupBox> box;
    int beeps = 0;
    int confirmed = 0;
};

} // namespace

TEST(ValuePopupBox, TypingTakesDigitsAndOneSeparatorAndBeepsAtTheRest)
{
    uitest::application();
    BoxFixture f;
    f.box->setInputEnabled(true);
    f.box->setValue(12);
    VXRulerValuePopupView* view = f.box->popupView();
    struct Step {
        const char* typed;
        const char* shown;
        int beeps;
    };
    // Each row goes on from the text the row before left, and beeps is the running total. The
    // first "3" replaces the value 12 instead of following it, so the text is "3" and not "123".
    // Later "12" arrives as one key event with two characters and is refused whole: the text stays
    // "3.5" and the total goes from 3 to 4. The last row is given in UTF-8 bytes, hence fromUtf8
    // in the loop.
    const Step steps[] = {{"3", "3", 0},     {"-", "3", 1},     {".", "3.", 1},  {"a", "3.", 2},
                          {".", "3.", 3},    {"5", "3.5", 3},   {"12", "3.5", 4}, {"\xD9\xA3", "3.5", 5}};
    // step has to be a reference, because the loop looks at the row before it through &step - 1.
    // The comparison with steps comes first and keeps the first row from reading ahead of the
    // array. For "5" the total is 3 as in the row before, so no refusal is expected; for "12" it
    // is 4 against 3, so one is.
    for (const Step& step : steps) {
        view->keyDown(typed(QString::fromUtf8(step.typed)));
        EXPECT_EQ(view->presentationString(), QString::fromLatin1(step.shown)) << "after " << step.typed;
        EXPECT_EQ(f.beeps, step.beeps) << "after " << step.typed;
        // A refused key says why; the next key taken takes the words away.
        const bool refused = &step != steps && step.beeps > (&step - 1)->beeps;
        EXPECT_EQ(view->refusal().contains(QLatin1String("digits")), refused) << "after " << step.typed;
    }
    view->keyDown(typed(QStringLiteral("x")));
    EXPECT_FALSE(view->refusal().isEmpty());
    // Taken while the refusal is still shown, so the last check would notice a box that shrinks
    // when the words go.
    const pf::Size grown = view->frame().size;
    view->keyDown(key(pf::ui::Key::Return));
    EXPECT_TRUE(view->refusal().isEmpty()) << "Return is done with the words";
    EXPECT_EQ(f.confirmed, 1);
    // The typed "3.5" has replaced the 12, and the refused "x" left no trace in it.
    EXPECT_DOUBLE_EQ(f.box->value(), 3.5);
    EXPECT_FALSE(view->isTyping());
    EXPECT_EQ(view->frame().size, grown) << "Return stores the value without resizing";
}

TEST(ValuePopupBox, ReturnConfirmsTheValueShownOrKeepsItForUnreadableText)
{
    uitest::application();
    BoxFixture f;
    f.box->setInputEnabled(true);
    f.box->setValue(20);
    VXRulerValuePopupView* view = f.box->popupView();
    // Nothing has been typed here, so confirming runs the action and leaves the 20 alone.
    view->keyDown(key(pf::ui::Key::Enter));
    EXPECT_EQ(f.confirmed, 1);
    EXPECT_DOUBLE_EQ(f.box->value(), 20);

    // The separator is accepted as typed text but cannot be read as a number. Return still runs
    // the action, which brings the count to 2, and the old value stands.
    view->keyDown(typed("."));
    view->keyDown(key(pf::ui::Key::Return));
    EXPECT_EQ(f.confirmed, 2);
    EXPECT_DOUBLE_EQ(f.box->value(), 20) << "a lone separator is no number";

    // Backspace with nothing typed starts from the value's digits.
    view->keyDown(key(pf::ui::Key::Backspace));
    EXPECT_TRUE(view->isTyping());
    // One character fewer than the value's own text: deletion began from that text, not from an
    // empty string.
    EXPECT_EQ(view->presentationString(), view->valueString(false).chopped(1));
    for (int i = 0; i < 10; ++i)
        view->keyDown(key(pf::ui::Key::Backspace));
    // The loop presses the key more often than there are characters, so it runs on past the empty
    // text. The beeps are checked by a lower bound because the number of presses that still find
    // something depends on how the value is written out.
    EXPECT_EQ(view->presentationString(), QString());
    EXPECT_GE(f.beeps, 1) << "nothing left to delete";
}

TEST(ValuePopupBox, EscapeGoesToTheEscapeOnlyWhenOneIsSet)
{
    uitest::application();
    BoxFixture f;
    f.box->setInputEnabled(true);
    f.box->setValue(5);
    VXRulerValuePopupView* view = f.box->popupView();
    // The zero beeps checked at the end cover this key too: an Escape with nowhere to go is
    // silent.
    view->keyDown(key(pf::ui::Key::Escape));   // no escape set: nothing
    int escaped = 0;
    f.box->setEscape([&](VXValuePopupBox& sender) {
        ++escaped;
        EXPECT_EQ(&sender, f.box.get());
    });
    view->keyDown(key(pf::ui::Key::Escape));
    EXPECT_EQ(escaped, 1);
    // Escape and confirmation are separate ways out, and escaping never runs the action.
    EXPECT_EQ(f.confirmed, 0);

    // Without input the keys are not the box's.
    f.box->setInputEnabled(false);
    // A digit would be accepted if input were on. Here it neither starts typing nor beeps, unlike
    // a refused character.
    view->keyDown(typed("7"));
    EXPECT_FALSE(view->isTyping());
    EXPECT_EQ(f.beeps, 0);
}

TEST(ValuePopupBox, SettingTheShownValueAgainChangesNothingAndANewOneDropsTypedText)
{
    uitest::application();
    BoxFixture f;
    f.box->setInputEnabled(true);
    f.box->setValue(10);
    VXRulerValuePopupView* view = f.box->popupView();
    const QString shown = view->presentationString();
    view->keyDown(typed("4"));
    // The value is the same 10, yet the call is not without effect: the typed "4" is dropped and
    // the text of the 10 comes back.
    f.box->setValue(10);
    EXPECT_EQ(view->presentationString(), shown) << "typed text goes when a value is set";
    f.box->setValue(250.5);
    EXPECT_NE(view->presentationString(), shown);
    EXPECT_DOUBLE_EQ(f.box->value(), 250.5);
}

// The box's window is centred on its position in flipped and unflipped
// parents alike, on show and when the position moves.
TEST(ValuePopupBox, TheWindowIsCentredOnThePositionInFlippedAndUnflippedParents)
{
    uitest::application();
    for (bool flipped : {false, true}) {
        BoxFixture f(flipped);
        f.box->setValue(72);
        // The heights 50 and 150 mirror each other in a parent 200 high. A position read with the
        // wrong orientation would therefore land 100 points off, far outside the tolerance. On the
        // second round the box is already open, which tests the move and not just the first
        // showing.
        for (const pf::Point position : {pf::Point{100, 50}, pf::Point{20, 150}}) {
            f.box->setPopupPosition(position);
            f.box->show();
            // The window's place is read back from the window itself, so pending events are let
            // through first.
            uitest::settle();
            ASSERT_TRUE(f.box->isShown());
            const pf::Rect frame = f.box->popoverWindow()->window().contentRect();
            const pf::Point centre{frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2};
            // The conversion takes the parent's orientation into account, so one expectation
            // serves both kinds of parent. Half a point of tolerance leaves room for a window of
            // odd size standing on whole points.
            const pf::Point wanted = f.parent->convertPointToScreen(position);
            EXPECT_NEAR(centre.x, wanted.x, 0.5) << (flipped ? "flipped" : "unflipped");
            EXPECT_NEAR(centre.y, wanted.y, 0.5) << (flipped ? "flipped" : "unflipped");
        }
        f.box->close();
        EXPECT_FALSE(f.box->isShown());
    }
}

TEST(ValuePopupBox, OnlyABoxThatTakesInputBecomesTheKeyWindow)
{
    uitest::application();
    for (bool input : {false, true}) {
        BoxFixture f;
        f.box->setInputEnabled(input);
        f.box->setValue(1);
        f.box->show();
        EXPECT_EQ(f.box->popoverWindow()->makeKeyWhenShown(), input);
    }
}

TEST(TrackingGuideView, TheLineStandsOnAWholePointAndRedrawsOnlyOnAChange)
{
    uitest::application();
    struct Case {
        double position;
        double x;
    };
    // Positions go to the nearest whole point, halves away from zero: 10.5 gives 11 and -0.5 gives
    // -1, where adding a half and rounding down would give 0. The line is one point wide and as
    // high as the view.
    for (const Case& c : {Case{10.4, 10}, Case{10.5, 11}, Case{-0.5, -1}, Case{99.49, 99}}) {
        VXTrackingGuideView view(makeRect(0, 0, 200, 40));
        view.setGuidePosition(c.position);
        EXPECT_EQ(view.guideRect(), makeRect(c.x, 0, 1, 40)) << c.position;
    }

    // Drawn: only the guide's column is coloured, half-transparent blue.
    VXTrackingGuideView view(makeRect(0, 0, 40, 10));
    // 20.2 rounds to 20, the one column expected to have colour below.
    view.setGuidePosition(20.2);
    std::unique_ptr<pf::GraphicsContext> image = view.drawIntoImage(1);
    cairo_surface_t* surface = cairo_get_target(image->cairoContext());
    // Cairo may hold back drawing, so the surface has to be flushed before its bytes are read
    // directly.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int x = 0; x < 40; ++x) {
        // One pixel of row 5, at four bytes a pixel, with alpha in the top byte and blue in the
        // lowest. Colours are stored multiplied by alpha, so full blue at half opacity reads about
        // 255 × 0.5 = 128 and not 255.
        const uint32_t pixel = *reinterpret_cast<const uint32_t*>(data + 5 * stride + 4 * x);
        const int alpha = int(pixel >> 24), blue = int(pixel & 0xFF), red = int((pixel >> 16) & 0xFF);
        if (x == 20) {
            EXPECT_NEAR(alpha, 128, 2);
            EXPECT_NEAR(blue, 128, 2) << "premultiplied blue";
            EXPECT_EQ(red, 0);
        } else {
            EXPECT_EQ(alpha, 0) << "x " << x;
        }
    }
    view.setGuideHidden(true);
    EXPECT_EQ(view.guideRect(), pf::Rect{});

    // In a shown window, setting the same position again draws nothing new.
    struct CountingGuide : VXTrackingGuideView {
        using VXTrackingGuideView::VXTrackingGuideView;
        // Counts the call and then draws as usual, so the guide behaves as it does without the
        // counter.
        void drawRect(pf::GraphicsContext& context, const pf::Rect& dirty) override
        {
            ++drawings;
            VXTrackingGuideView::drawRect(context, dirty);
        }
        int drawings = 0;
    };
    pf::ui::Window window(makeRect(100, 100, 200, 40), pf::ui::Window::Titled);
    auto* guide = static_cast<CountingGuide*>(window.contentView()->addSubview(std::make_unique<CountingGuide>(makeRect(0, 0, 200, 40))));
    window.show();
    guide->setGuidePosition(30);
    uitest::settle();
    // How many drawings the first change takes is left open; what matters is that the number
    // stands still afterwards.
    const int afterChange = guide->drawings;
    EXPECT_GE(afterChange, 1);
    guide->setGuidePosition(30);
    // The guide was never hidden, so this too sets what already holds and must not cause a
    // drawing.
    guide->setGuideHidden(false);
    uitest::settle();
    EXPECT_EQ(guide->drawings, afterChange);
}

// The guide lies over the pages and lets them show through: a move asks
// the views beneath it again only where the line was and where it goes, so
// a drag does not have every page in view drawn anew for each motion.
TEST(TrackingGuideView, AMoveRedrawsWhatLiesBeneathOnlyAtTheLinesOldAndNewPlaces)
{
    uitest::application();
    struct RecordingView : pf::ui::View {
        using View::View;
        // Keeps the area asked for in each drawing; the view paints nothing itself.
        void drawRect(pf::GraphicsContext&, const pf::Rect& dirty) override { drawn.push_back(dirty); }
        std::vector<pf::Rect> drawn;
    };
    pf::ui::Window window(makeRect(100, 100, 300, 60), pf::ui::Window::Titled);
    // Added before the guide, so it lies beneath it.
    auto* beneath = static_cast<RecordingView*>(
        window.contentView()->addSubview(std::make_unique<RecordingView>(makeRect(0, 0, 300, 60))));
    auto* guide = static_cast<VXTrackingGuideView*>(
        window.contentView()->addSubview(std::make_unique<VXTrackingGuideView>(makeRect(0, 0, 300, 60))));
    guide->setGuidePosition(100);
    window.show();
    uitest::settle();
    struct Step {
        const char* what;
        double position;
        bool hidden;
        // Bounds in the view's x for each area redrawn, with a little room around the line. Moving
        // from 100 to 101 touches 100 to 102, and 99 to 103 is allowed. In the last step the guide
        // was hidden at 140, so that place needs no redrawing and the bounds close in around 60.
        double fromX, toX;   // what beneath may be drawn again
    } const steps[] = {
        {"a pixel on", 101, false, 99, 103},
        {"further on", 140, false, 99, 143},
        {"hidden", 140, true, 138, 143},
        {"shown elsewhere", 60, false, 58, 63},
    };
    for (const Step& step : steps) {
        // Forgets the drawings of earlier steps, and of the first showing, so that the bounds
        // apply to this move alone.
        beneath->drawn.clear();
        // The position is set before the visibility. In the last step the line therefore moves
        // from 140 to 60 while still hidden and appears at its new place.
        guide->setGuidePosition(step.position);
        guide->setGuideHidden(step.hidden);
        uitest::settle();
        ASSERT_FALSE(beneath->drawn.empty()) << step.what;
        for (const pf::Rect& r : beneath->drawn) {
            EXPECT_GE(r.origin.x, step.fromX) << step.what;
            EXPECT_LE(r.origin.x + r.size.width, step.toX) << step.what;
        }
    }
}

TEST(PopupMenuHelper, AnswersTheChosenIndexOrMinusOneAndRunsNoItemAction)
{
    uitest::application();
    pf::ui::Window window(makeRect(100, 100, 300, 200), pf::ui::Window::Titled);
    window.show();
    uitest::settle();
    int ran = 0;
    pf::ui::Menu menu;
    for (const char* title : {"Left", "Centre", "Right", "Decimal"})
        menu.addItemWithTitle(QString::fromLatin1(title), [&](pf::ui::MenuItem&) { ++ran; });
    pf::ui::MouseEvent event;
    event.location = pf::Point{50, 60};

    // Down once from the selected second item chooses the third.
    QTimer::singleShot(100, [] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            click(popup, Qt::Key_Down);
            click(popup, Qt::Key_Return);
        }
    });
    // Indexes start at 0: the menu opens on item 1, Down moves to 2, and Return chooses it.
    EXPECT_EQ(VXPopupMenuHelper::popupMenuInViewWithEventSelectedItemIndex(menu, *window.contentView(), event, 1), 2);
    EXPECT_EQ(ran, 0) << "the items now answer to the helper";

    pf::ui::Menu dismissed;
    dismissed.addItemWithTitle("Only");
    QTimer::singleShot(100, [] {
        if (QWidget* popup = QApplication::activePopupWidget())
            click(popup, Qt::Key_Escape);
    });
    // Escape closes the menu without a choice, and -1 cannot be mistaken for the index of an item.
    EXPECT_EQ(VXPopupMenuHelper::popupMenuInViewWithEventSelectedItemIndex(dismissed, *window.contentView(), event, 0), -1);
}

TEST(MoveTabCursor, IsMadeOnceWithItsHotSpotOnTheTabsStem)
{
    uitest::application();
    const VXMoveTabCursor& cursor = VXMoveTabCursor::moveTabCursor();
    // Both calls give the same object, not two equal ones.
    EXPECT_EQ(&cursor, &VXMoveTabCursor::moveTabCursor());
    ASSERT_TRUE(cursor.bitmap);
    EXPECT_EQ(cursor.hotSpot, (pf::Point{7, 8}));
    cairo_surface_t* surface = cairo_get_target(cursor.bitmap->cairoContext());
    cairo_surface_flush(surface);
    EXPECT_EQ(cairo_image_surface_get_width(surface), 32);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Takes points and turns them into pixels. The scale is applied before the cut to whole
    // numbers, so a fraction of a point can still pick its own pixel.
    const auto pixel = [&](double x, double y) {
        return *reinterpret_cast<const uint32_t*>(data + int(y * VXMoveTabCursor::kScale) * stride +
                                                  4 * int(x * VXMoveTabCursor::kScale));
    };
    // Alpha is compared along with the colour here, so the pixel must be opaque black; a clear
    // pixel would read 0.
    EXPECT_EQ(pixel(7, 8), 0xFF000000u) << "black under the hot spot";
    EXPECT_EQ(pixel(14, 14) >> 24, 0u) << "clear away from the shape";
    pf::ui::Window window(makeRect(100, 100, 50, 50), pf::ui::Window::Titled);
    cursor.setOnView(*window.contentView());
}
