// The measure strip and its bars, on their own: where the bars lie for each
// alignment and limit, the pair of values a changed bar hands its owner,
// which bars a type shows, what a click hits, the keys of a picked bar
// (arrows, typed digits, return and delete) and its drawing.

#include "window/fields/VXPageWidgetMeasure.h"

#include "foundation/testing/LogCapture.h"
#include "foundation/ui/VXHeadlessInterfaceServices.h"
#include "foundation/ui/VXInterfaceServices.h"
#include "attributes/measures/VXMeasureUnit.h"

#include "platform-ui/testing/UiTestApplication.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <array>
#include <optional>

namespace measuretest {

// An owner that keeps the values it is handed and pushes them back, as the
// page widget and the header editor do.
class RecordingOwner : public VXPageWidgetMeasureOwner {
public:
    // There is no view behind these strips; what they ask of their owner is recorded or counted
    // instead.
    pf::ui::View* view() override { return nullptr; }
    void deselectAllButMe(VXPageWidgetMeasure&) override { ++deselections; }
    // The measure hands both lengths over even when one bar changed. The pair is recorded first
    // and then, with pushBack on, set on the measure from within its own call, with a limit of 0.
    void setFirstMeasureValueSecondMeasureValueForMeasure(double first, double second,
                                                          VXPageWidgetMeasure& measure) override
    {
        sent = std::make_pair(first, second);
        if (pushBack)
            measure.setFirstMeasureSecondMeasureEffectiveLimit(first, second, 0);
    }
    // Typing changes what a bar shows without changing its value, so it is seen here as a refresh
    // and not as a sent pair.
    void refreshRenderingForMeasure(VXPageWidgetMeasure&) override { ++refreshes; }

    // Empty until something is sent. Tests reset it to tell "sent nothing" from an earlier pair.
    std::optional<std::pair<double, double>> sent;
    // Turned off, the measure keeps its old lengths and just the pair sent can be looked at.
    bool pushBack = true;
    int deselections = 0;
    int refreshes = 0;
};

class PageWidgetMeasure : public ::testing::Test {
protected:
    void SetUp() override
    {
        uitest::application();
        // A refused key beeps through the shared services, so this object has to be the shared one
        // for beeps() to count it.
        VXInterfaceServices::setShared(&services_);
        // Under this unit a length reads as its own number of points, 300 as "300", which the
        // expected strings and typed digits rely on.
        VXMeasureUnit::measureUnitWithValue(0)->makeDefault();
    }
    // services_ is a member and dies with the test, so the shared pointer is cleared before that.
    void TearDown() override { VXInterfaceServices::setShared(nullptr); }
    int beeps() const { return services_.beeps(); }

    // A4 high, the strip at one view point per page point, 72-point margins.
    std::unique_ptr<VXPageWidgetMeasure> verticalMeasure(int32_t type, double first, double second, double limit = 0,
                                                         bool alignToStart = true)
    {
        auto measure = std::make_unique<VXPageWidgetMeasure>(false, alignToStart, 42, &owner);
        measure->setType(type);
        // 842 view points for a page of 842 give a scale of 1. The origin of 10 and 20 keeps the
        // two systems apart: a range at 538 is drawn at 558.
        measure->setFramePageLength(pf::makeRect(10, 20, 12, 842), 842);
        measure->setStartMarginEndMargin(72, 72);
        // Set after the type, because a change of type can put a new start bar in place of the old
        // one.
        measure->setFirstMeasureSecondMeasureEffectiveLimit(first, second, limit);
        return measure;
    }

    pftest::SandboxedHome home_;   // the unit setting of these tests only
    VXHeadlessInterfaceServices services_;
    RecordingOwner owner;
};

// Both character fields hold the same text, as for a key pressed without modifiers.
pf::ui::KeyEvent measureKey(pf::ui::Key key, const QString& characters = QString())
{
    pf::ui::KeyEvent event;
    event.key = key;
    event.characters = characters;
    event.charactersIgnoringModifiers = characters;
    return event;
}

// Sends one event for each character, as a keyboard would. The results are dropped, so a test sees
// what was taken from the bar's string or from what is sent.
void typeInto(VXPageWidgetMeasure& measure, const QString& text)
{
    for (QChar c : text)
        measure.keyDown(measureKey(pf::ui::Key::Other, QString(c)));
}

// ---- where the bars lie

struct RangeCase {
    const char* name;
    double second;
    double limit;
    // False lays the start bar against the far margin and leaves the other two without length.
    bool alignToStart;
    std::array<double, 6> ranges;   // start, middle, end: location and length
    // What the bars report for start, middle and end. It differs from the drawn length where the
    // limit or the alignment cuts a bar.
    std::array<double, 3> values;
};

// Aligned to start, the bars fill 72 to 770: 50 from 72, 608 from 122, 40 from 730. With an end of
// 300 and a limit of 232, the end bar begins at 770 − 232 = 538 and the middle is left 538 − 122 =
// 416. Aligned to end, the start bar begins at 842 − 72 − 50 = 720.
TEST_F(PageWidgetMeasure, BarsLieBetweenTheMarginsAndALimitShortensOnlyTheirDrawing)
{
    const RangeCase cases[] = {
        {"aligned to start", 40, 232, true, {72, 50, 122, 608, 730, 40}, {50, 608, 40}},
        {"end past the limit", 300, 232, true, {72, 50, 122, 416, 538, 232}, {50, 416, 300}},
        {"aligned to end", 40, 0, false, {842 - 72 - 50, 50, 0, 0, 0, 0}, {50, 0, 40}},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto measure = verticalMeasure(5, 50, c.second, c.limit, c.alignToStart);
        const VXMeasureBar* bars[] = {&measure->startBar(), &measure->middleBar(), &measure->endBar()};
        // Each bar has two entries in ranges: the end bar, i = 2, reads entries 4 and 5.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(bars[i]->range().location, c.ranges[2 * i]) << i;
            EXPECT_EQ(bars[i]->range().length, c.ranges[2 * i + 1]) << i;
            EXPECT_EQ(bars[i]->value(), c.values[i]) << i;
        }
    }
    // The value reads the true length, the bar is drawn over the limit.
    auto limited = verticalMeasure(5, 50, 300, 232);
    EXPECT_EQ(limited->endBar().valueString(), QStringLiteral("300"));
    EXPECT_EQ(limited->endBar().barRect(), pf::makeRect(10, 20 + 538, 12, 232));
}

TEST_F(PageWidgetMeasure, TheScaleMapsPageLengthsOntoTheStripAndBarsAreWholePoints)
{
    VXPageWidgetMeasure measure(true, true, 42, &owner);
    measure.setType(0);
    measure.setFramePageLength(pf::makeRect(5, 3, 297.5, 9), 595);
    measure.setStartMarginEndMargin(0, 0);
    // 71 page points at a scale of 0.5 are 35.5 view points, from 5 to 40.5; the far edge goes out
    // to 41, which makes 36.
    measure.setFirstMeasureSecondMeasureEffectiveLimit(71, 0, 0);
    EXPECT_EQ(measure.scale(), 0.5);
    EXPECT_EQ(measure.startBar().barRect(), pf::makeRect(5, 3, 36, 9)) << "35.5 wide, made whole outwards";
    // A page length of 0 can't be divided by, so the scale becomes 0.
    measure.setFramePageLength(pf::makeRect(5, 3, 297.5, 9), 0);
    EXPECT_EQ(measure.scale(), 0) << "no page, no scale";
}

// ---- which bars a type shows

TEST_F(PageWidgetMeasure, TheTypeChoosesTheBarsAndABandsHeightIsHatched)
{
    auto measure = verticalMeasure(5, 50, 40);
    // The middle and end bars outlive a change of type, so one pointer serves the whole loop; the
    // start bar is asked for again after each setType.
    const VXMeasureBar* middle = &measure->middleBar();
    const VXMeasureBar* end = &measure->endBar();
    for (int32_t type : {0, 1, 2, 3, 4, 5, 6}) {
        measure->setType(type);
        const VXMeasureBar* start = &measure->startBar();
        // Indexed by type. The comparison is of pointers, so it checks the order as well as which
        // bars are shown; type 6 shows none.
        const std::vector<std::vector<const VXMeasureBar*>> expected = {
            {start}, {start}, {start, middle}, {middle, end}, {middle}, {start, middle, end}, {}};
        const std::vector<VXMeasureBar*> shown = measure->visibleBars();
        EXPECT_EQ(std::vector<const VXMeasureBar*>(shown.begin(), shown.end()), expected[type]) << type;
        EXPECT_EQ(start->isTBar(), type != 1) << type;
        // The middle bar is a complement when both neighbours are shown with it, which is type 5
        // alone; in types 2, 3 and 4 it isn't.
        EXPECT_EQ(middle->isComplement(), type == 5) << type;
    }
    measure->setType(1);
    measure->setFirstMeasureSecondMeasureEffectiveLimit(50, 40, 0);
    // The selection belongs to the bar object, so it goes with the start bar that the change from
    // type 1 to type 0 replaces.
    measure->selectBar(&measure->startBar());
    measure->setType(0);
    EXPECT_FALSE(measure->startBar().selected()) << "a new start bar for the new type";
}

// ---- the values handed on

struct ChangeCase {
    const char* name;
    int32_t type;
    int bar;   // 0 start, 1 middle, 2 end
    double value;
    // Empty where the owner must not be called at all.
    std::optional<std::pair<double, double>> sent;
};

// P = 842, margins 72 and 72 (room 698), start 50, end 40.
TEST_F(PageWidgetMeasure, AChangedBarHandsTheOwnerBothValues)
{
    // With 50 and 40 the middle is 698 − 90 = 608. Asking for 600 frees 8, 4 to each side; 601
    // frees 7, 3 to the start and 4 to the end. 5000 is cut to the room of 698 and leaves 0 and 0.
    // With one side shown, that side takes the whole rest, 698 − 600 = 98, and the hidden side's
    // value is handed on as it was.
    const ChangeCase cases[] = {
        {"two sides share a middle", 5, 1, 600, std::make_pair(54.0, 44.0)},
        {"an odd difference: the start side takes the smaller half", 5, 1, 601, std::make_pair(53.0, 44.0)},
        {"a middle as long as the room", 5, 1, 5000, std::make_pair(0.0, 0.0)},
        {"header only", 3, 1, 600, std::make_pair(50.0, 98.0)},
        {"footer only", 2, 1, 600, std::make_pair(98.0, 40.0)},
        {"the middle alone cannot change", 4, 1, 600, std::nullopt},
        {"start", 0, 0, 61.5, std::make_pair(61.5, 40.0)},
        {"start below nothing", 0, 0, -7, std::make_pair(0.0, 40.0)},
        {"end", 5, 2, 33, std::make_pair(50.0, 33.0)},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto measure = verticalMeasure(c.type, 50, 40);
        // The owner is shared by the cases, so an earlier pair must not stand in for one that was
        // not sent.
        owner.sent.reset();
        VXMeasureBar* bars[] = {&measure->startBar(), &measure->middleBar(), &measure->endBar()};
        // The bar is named directly, so a case doesn't depend on hits or keys.
        measure->setValueForMeasureBarValue(*bars[c.bar], c.value);
        EXPECT_EQ(owner.sent, c.sent);
    }
}

// ---- hits

TEST_F(PageWidgetMeasure, OnlyTheNumberOfAShownBarIsHit)
{
    // Type 3 shows the middle and end bars. The start bar still has a value rectangle, which the
    // last check needs.
    auto measure = verticalMeasure(3, 50, 40);
    const pf::Rect endValue = measure->endBar().valueRect();
    const pf::Point onEnd{pf::midX(endValue), pf::midY(endValue)};
    EXPECT_EQ(measure->getHitBar(onEnd), &measure->endBar());
    // A hit is rated by the area of the number's rectangle, and a miss is 0.
    EXPECT_EQ(measure->hitTest(onEnd), endValue.size.width * endValue.size.height);
    EXPECT_GT(measure->hitTest(onEnd), 0);
    const pf::Rect endBar = measure->endBar().barRect();
    EXPECT_EQ(measure->hitTest({pf::midX(endBar), endBar.origin.y + 2}), 0) << "the bar beside its number";
    const pf::Rect startValue = measure->startBar().valueRect();
    EXPECT_EQ(measure->hitTest({pf::midX(startValue), pf::midY(startValue)}), 0) << "the start bar is not shown";
}

// ---- keys

TEST_F(PageWidgetMeasure, APickedBarTakesDigitsReturnAndDeleteAndRefusesEverythingElse)
{
    auto measure = verticalMeasure(5, 50, 40);
    VXMeasureBar& start = measure->startBar();
    // Not taken and no beep is the answer without a picked bar. With one picked, a refused key
    // also returns false but beeps.
    EXPECT_FALSE(measure->keyDown(measureKey(pf::ui::Key::Other, QStringLiteral("4"))));
    EXPECT_EQ(beeps(), 0) << "no bar picked: the key is someone else's";
    measure->selectBar(&start);

    typeInto(*measure, QStringLiteral("125"));
    EXPECT_EQ(start.valueString(), QStringLiteral("125"));
    // One refresh for each digit typed.
    EXPECT_EQ(owner.refreshes, 3);
    EXPECT_TRUE(measure->keyDown(measureKey(pf::ui::Key::Backspace)));
    EXPECT_EQ(start.valueString(), QStringLiteral("12"));
    typeInto(*measure, QStringLiteral(".5"));
    EXPECT_FALSE(owner.sent) << "nothing sent before return";
    EXPECT_TRUE(measure->keyDown(measureKey(pf::ui::Key::Return)));
    // The typed "12.5" is read as a length and goes out with the end's unchanged 40.
    EXPECT_EQ(owner.sent, std::make_pair(12.5, 40.0));
    // The bar has this value because the owner pushed the pair back.
    EXPECT_EQ(start.value(), 12.5);
    EXPECT_FALSE(start.hasTypedDigits());

    // Refused with a beep: a minus, letters, return or delete with nothing typed.
    const int before = beeps();
    // Five keys, five beeps. Left is among them because it runs across a vertical bar.
    for (const pf::ui::KeyEvent& key : {measureKey(pf::ui::Key::Other, QStringLiteral("-")),
                                        measureKey(pf::ui::Key::Other, QStringLiteral("e")),
                                        measureKey(pf::ui::Key::Return), measureKey(pf::ui::Key::Backspace),
                                        measureKey(pf::ui::Key::Left)})
        EXPECT_FALSE(measure->keyDown(key));
    EXPECT_EQ(beeps(), before + 5);
    EXPECT_EQ(start.value(), 12.5);

    // Deleting every digit shows the value again.
    typeInto(*measure, QStringLiteral("7"));
    // With the last digit gone the bar is no longer in its typing state, so its string is made
    // from the value again.
    measure->keyDown(measureKey(pf::ui::Key::Backspace));
    EXPECT_FALSE(start.hasTypedDigits());
    EXPECT_EQ(start.valueString(), QStringLiteral("12.5"));
}

TEST_F(PageWidgetMeasure, TypedTextThatReadsAsNoLengthCommitsNothingAtAll)
{
    // A lone point, two commas and a run of 41 nines are taken as typing, yet none of them reads
    // as a length.
    for (const QString& typed : {QStringLiteral("."), QStringLiteral(",,"),
                                 QString(41, QLatin1Char('9'))}) {
        SCOPED_TRACE(typed.toStdString());
        auto measure = verticalMeasure(0, 50, 40);
        measure->selectBar(&measure->startBar());
        typeInto(*measure, typed);
        // Enter commits as Return does in the test above.
        EXPECT_TRUE(measure->keyDown(measureKey(pf::ui::Key::Enter)));
        // The key is taken and a length of 0 is sent, beside the end's 40.
        EXPECT_EQ(owner.sent, std::make_pair(0.0, 40.0));
    }
}

TEST_F(PageWidgetMeasure, ArrowsStepAlongTheBarCommitTypingFirstAndStopAtNothing)
{
    auto measure = verticalMeasure(5, 50, 40);
    VXMeasureBar& start = measure->startBar();
    measure->selectBar(&start);
    EXPECT_TRUE(measure->keyDown(measureKey(pf::ui::Key::Up)));
    // One arrow is one point: 50 becomes 51.
    EXPECT_EQ(start.value(), 51);
    typeInto(*measure, QStringLiteral("1.5"));
    // The typed 1.5 is committed first, so the step starts from it and not from 51. It ends on the
    // whole point below, 1, and not on 0.5.
    EXPECT_TRUE(measure->keyDown(measureKey(pf::ui::Key::Down)));
    EXPECT_EQ(start.value(), 1) << "1.5 committed, then down to the grid";
    measure->keyDown(measureKey(pf::ui::Key::Down));
    EXPECT_EQ(start.value(), 0);
    // Cleared so that the next key shows whether a further step down from 0 still calls the owner.
    // The key itself counts as taken and doesn't beep.
    owner.sent.reset();
    EXPECT_TRUE(measure->keyDown(measureKey(pf::ui::Key::Down)));
    EXPECT_FALSE(owner.sent) << "at nothing, nothing to send";
    EXPECT_EQ(start.value(), 0);

    // Across the bar: a beep, not taken.
    const int before = beeps();
    EXPECT_FALSE(measure->keyDown(measureKey(pf::ui::Key::Right)));
    EXPECT_EQ(beeps(), before + 1);

    // A horizontal bar takes left and right, and refuses up.
    VXPageWidgetMeasure across(true, true, 42, &owner);
    across.setFramePageLength(pf::makeRect(0, 0, 595, 9), 595);
    across.setFirstMeasureSecondMeasureEffectiveLimit(72, 0, 0);
    across.selectBar(&across.startBar());
    EXPECT_TRUE(across.keyDown(measureKey(pf::ui::Key::Right)));
    EXPECT_EQ(across.startBar().value(), 73);
    EXPECT_FALSE(across.keyDown(measureKey(pf::ui::Key::Up)));
    EXPECT_EQ(beeps(), before + 2);
}

// The middle bar between two others moves two points at a time, off the
// grid; what it takes comes from both sides.
TEST_F(PageWidgetMeasure, TheComplementBarMovesByTwoStepsWithoutSnapping)
{
    auto measure = verticalMeasure(5, 50.5, 40);
    measure->selectBar(&measure->middleBar());
    // Without the push back the bars keep their lengths, so the pair below is worked out from
    // 50.5, 40 and the middle alone.
    owner.pushBack = false;
    const double middle = measure->middleBar().value();
    // The middle starts at 607.5, a half that a double holds exactly, so it can be compared
    // without a tolerance.
    ASSERT_EQ(middle, 842 - 144 - 90.5);
    // The step goes from 607.5 to 609.5. Snapping would have ended on a whole point.
    measure->keyDown(measureKey(pf::ui::Key::Up));
    // m = 609.5; R − (f + g + m) = 698 − 699.5 → −1, halved to 0: c = 50,
    // then a = 40 + [698 − 699.5] = 39, c = 50 + [698 − 698.5] = 50.
    EXPECT_EQ(owner.sent, std::make_pair(50.0, 39.0));
}

// ---- drawing

std::array<int, 4> measurePixel(pf::GraphicsContext& image, int x, int yUp)
{
    cairo_surface_t* surface = cairo_get_target(image.cairoContext());
    // Drawing still pending in cairo has to reach the memory before its bytes are read directly.
    cairo_surface_flush(surface);
    const int h = cairo_image_surface_get_height(surface);
    // Cairo keeps the top row first while yUp counts from the bottom: in a height of 200, yUp 2 is
    // row 197. Rows are a stride apart, which may be more than the width times 4.
    const uint8_t* p = cairo_image_surface_get_data(surface) + (h - 1 - yUp) * cairo_image_surface_get_stride(surface)
                       + x * 4;
    // Cairo's 32-bit pixels lie in memory as blue, green, red, alpha on a little-endian machine;
    // they are given back as red, green, blue, alpha. At an alpha of 255 the premultiplied colours
    // are the plain ones.
    return {p[2], p[1], p[0], p[3]};
}

// A hatched bar is a diagonal of dots, one in every three points of each
// row, on both sides of its number; a pattern colour that is no RGB colour
// is logged and drawn grey.
TEST_F(PageWidgetMeasure, AHatchedBarIsADiagonalOfDotsAroundItsNumber)
{
    // Set up before the loop, so it catches what both drawings log.
    LogCapture log;
    // Role 42 has an RGB pattern colour, checked exactly below; role 46 has none and comes out
    // grey.
    for (const int32_t role : {42, 46}) {
        SCOPED_TRACE(role);
        VXPageWidgetMeasure measure(false, true, role, &owner);
        measure.setType(1);
        // 200 view points for a page of 200 and no origin, so strip, page and image share their
        // coordinates.
        measure.setFramePageLength(pf::makeRect(0, 0, 12, 200), 200);
        measure.setStartMarginEndMargin(0, 0);
        measure.setFirstMeasureSecondMeasureEffectiveLimit(120, 0, 0);
        std::unique_ptr<pf::GraphicsContext> image = pf::GraphicsContext::createImage(12, 200);
        measure.drawInContextDarkMode(image.get(), false);
        const pf::Rect value = measure.startBar().valueRect();
        // The rows looked at are 2 to 4, so the number has to begin above them or its ink would
        // count as dots.
        ASSERT_GT(value.origin.y, 10);
        for (int y = 2; y < 5; ++y) {
            std::vector<int> dots;
            for (int x = 0; x < 12; ++x)
                if (measurePixel(*image, x, y)[3] == 255)
                    dots.push_back(x);
            EXPECT_EQ(dots.size(), 3u) << "one dot in three of nine points";
            // The next line reads dots[0], so an empty row has to end the test here.
            ASSERT_FALSE(dots.empty());
            // Each row up moves the dots one point along, so x − y is a multiple of 3. The 30,
            // itself a multiple of 3, keeps the left side of % from going negative: x = 0 and y =
            // 3 give 27.
            EXPECT_EQ((dots[0] - y + 30) % 3, 0) << "the dots run diagonally";
            if (role == 42)
                EXPECT_EQ(measurePixel(*image, dots[0], y), (std::array<int, 4>{0x62, 0x95, 0x73, 255}));
            else
                EXPECT_NEAR(measurePixel(*image, dots[0], y)[0], 128, 1);
        }
        // Three neighbouring points are added up because one in three carries a dot, so the check
        // needn't know which of them it is in this row.
        EXPECT_GT(measurePixel(*image, 0, int(pf::maxY(value)) + 2)[3] + measurePixel(*image, 1, int(pf::maxY(value)) + 2)[3]
                      + measurePixel(*image, 2, int(pf::maxY(value)) + 2)[3],
                  0)
            << "hatched beyond the number too";
    }
    EXPECT_TRUE(log.lines().contains(QStringLiteral(
        "(E) void SetPatternWithColor(CGContextRef, VXFColor) color must be rgb, sorry")))
        << log.lines().join(QLatin1Char('\n')).toStdString();
}

} // namespace measuretest
