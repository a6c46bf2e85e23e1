/*
 * Checks lengths as a user meets them: formatted and parsed in a chosen unit, stepped up and down,
 * and held in line spacing and paragraph margin values. Points are the common currency, so nearly
 * every expectation converts a unit to or from them. The default unit and the locale are shared by
 * the whole process; the fixture's tests set them before use and TearDown puts them back. Two
 * parsers are covered, a lenient one that finds a unit inside the text and a strict one that must
 * account for the whole text.
 */
#include "attributes/tests/ConsoleCapture.h"
#include "attributes/testing/TestSupport.h"
#include "attributes/values/VXAbsorelativeFloat.h"
#include "attributes/values/VXFloat.h"
#include "attributes/measures/VXLineSpacing.h"
#include "attributes/measures/VXMeasureUnit.h"
#include "attributes/measures/VXMeasureUnitFormatter.h"
#include "attributes/measures/VXParagraphMargins.h"

#include "pf/NotificationCenter.h"
#include "pf/Null.h"
#include "pf/Number.h"
#include "pf/String.h"
#include "pf/UserDefaults.h"

#include <QLocale>

#include <optional>

#include <gtest/gtest.h>

namespace {

// Each test chooses the default unit it works in and leaves points behind.
class Measures : public ::testing::Test {
protected:
    // As a member it outlives TearDown, so the unit written back there still goes to the sandbox
    // and not to the real settings.
    pftest::SandboxedHome home_;   // the unit setting of this test only

    void TearDown() override
    {
        // Both settings are global and would otherwise leak into whichever test runs next,
        // changing its unit or its decimal separator.
        VXMeasureUnit::measureUnitWithValue(0)->makeDefault();
        QLocale::setDefault(QLocale::c());
    }
    static void useUnit(int32_t unit) { VXMeasureUnit::measureUnitWithValue(unit)->makeDefault(); }

    static QString format(const pf::Ref<VXMeasureUnitFormatter>& f, const pf::Ref<pf::Object>& value)
    {
        return f->stringForObjectValue(value.get());
    }
    // Narrows the result to float so that tests can compare exactly with float literals. It uses
    // EXPECT because a fatal ASSERT cannot be used in a function that returns a value. A
    // successful read must also leave the error string null.
    static float readPoints(const pf::Ref<VXMeasureUnitFormatter>& f, const QString& text)
    {
        pf::Ref<pf::Object> value;
        QString error;
        EXPECT_TRUE(f->getObjectValueForStringErrorDescription(&value, text, &error)) << text.toStdString();
        EXPECT_TRUE(error.isNull());
        return static_cast<float>(pf::doubleValue(value));
    }
};

TEST_F(Measures, FormattingAndReadingInTheUsersUnit)
{
    auto f = VXMeasureUnitFormatter::create();
    // With unit 1 a centimetre is 28.346456 points; with unit 2, below, 36 points are 0.5 inch and
    // a bare 2 is 144 points.
    useUnit(1);
    EXPECT_EQ(format(f, pf::Number::withDouble(28.346456)), "1 cm");
    EXPECT_EQ(readPoints(f, "1 cm"), 28.346456f);
    EXPECT_EQ(readPoints(f, "  1"), 28.346456f);

    useUnit(2);
    EXPECT_EQ(format(f, pf::Number::withDouble(36)), "0.5 in");
    EXPECT_EQ(format(f, VXFloat::floatWithNumber(36)), "0.5 in");
    EXPECT_EQ(readPoints(f, "2"), 144.0f);
    EXPECT_EQ(readPoints(f, "2 pt"), 2.0f);        // a typed unit wins
    EXPECT_EQ(readPoints(f, "3 inch"), 216.0f);    // "in" is found inside the word
    EXPECT_EQ(readPoints(f, "10 cm in"), 283.46456f);   // "cm" is looked for before "in"

    useUnit(0);
    EXPECT_EQ(format(f, pf::Number::withDouble(12.5)), "12.5 pt");
    EXPECT_EQ(format(f, pf::Number::withDouble(12)), "12 pt");
    // Keeps all three decimals, so 12.5 gives "12.500" where it gave "12.5" before. The setting
    // stays on for the checks that follow on the same formatter.
    f->setDontTrimZeros(true);
    EXPECT_EQ(format(f, pf::Number::withDouble(12.5)), "12.500 pt");
    f->setShowsUnit(false);
    EXPECT_EQ(format(f, pf::Number::withDouble(12.5)), "12.500");
    EXPECT_TRUE(format(f, pf::str("12")).isNull());

    // A formatter with its own unit ignores the user's.
    useUnit(2);
    auto points = VXMeasureUnitFormatter::initWithMeasureUnitUsesSingleUnitShowsUnitPrecisionCanBeNegative(0, true, true, 1, false);
    // 36.25 lies exactly between two values at one decimal and goes to the even digit, 36.2. The
    // bare "2" below stays 2 points, although the user's unit would make it 144.
    EXPECT_EQ(format(points, pf::Number::withDouble(36.25)), "36.2 pt");
    EXPECT_EQ(readPoints(points, "2"), 2.0f);
}

// What a person types into a measure field, read strictly: the whole text
// a number and one known unit, or refused with the reason.
TEST_F(Measures, ATypedMeasureIsReadWithItsUnitOrRefusedWithTheReason)
{
    useUnit(1);   // the ruler's unit: centimetres
    auto f = VXMeasureUnitFormatter::create();
    // A case has either points or a reason, never both; the loop relies on that to choose its
    // checks.
    const struct {
        const char* typed;
        std::optional<double> points;
        const char* reason;   // a part of the refusal
    } cases[] = {
        {"2 cm", 2 * VXPointsPerCentimeter, nullptr},
        {"15mm", 1.5 * VXPointsPerCentimeter, nullptr},
        {" 1 in ", 72, nullptr},
        {"3 inches", 216, nullptr},
        {"12 pt", 12, nullptr},
        {"12 PT", 12, nullptr},
        {"2", 2 * VXPointsPerCentimeter, nullptr},   // no unit: the ruler's
        {"abc", std::nullopt, "is not a measure"},
        {"", std::nullopt, "is not a measure"},
        {"2 furlongs", std::nullopt, "\u201cfurlongs\u201d is not a unit"},
        {"2 cm 3", std::nullopt, "is not a unit"},
        {"-1 cm", std::nullopt, "cannot be negative"},
        {"1e40", std::nullopt, "is not a measure"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Starts with leftover text, so a successful read has to clear the string rather than just
        // not write to it.
        QString refusal = QStringLiteral("stale");
        const std::optional<double> points = f->pointsForTypedMeasure(QString::fromUtf8(c.typed), &refusal);
        // Fatal, because the branches below dereference the points or the reason on the strength
        // of this match.
        ASSERT_EQ(points.has_value(), c.points.has_value());
        if (c.points) {
            EXPECT_NEAR(*points, *c.points, 1e-3);
            EXPECT_TRUE(refusal.isEmpty());
        } else {
            EXPECT_TRUE(refusal.contains(QString::fromUtf8(c.reason))) << refusal.toStdString();
        }
    }
    // This formatter accepts negative values, so -3 is returned where the one above refuses "-1
    // cm". The caller may pass null when it does not want the reason.
    auto negative = VXMeasureUnitFormatter::initWithMeasureUnitUsesSingleUnitShowsUnitPrecisionCanBeNegative(0, true, true, 1, true);
    EXPECT_EQ(negative->pointsForTypedMeasure(QStringLiteral("-3"), nullptr), -3.0);
}

TEST_F(Measures, RelativeValuesAndTheNullSentinel)
{
    auto f = VXMeasureUnitFormatter::create();
    f->setSupportsAbsorelative(true);
    pf::Ref<pf::Object> value;
    ASSERT_TRUE(f->getObjectValueForStringErrorDescription(&value, "50%", nullptr));
    // With relative values supported the result is a VXAbsorelativeFloat in either case: "50%" is
    // relative and holds 50, not 0.5, while "7 pt" is absolute and holds 7.
    auto relative = pf::dynamicCast<VXAbsorelativeFloat>(value);
    ASSERT_TRUE(relative);
    EXPECT_FALSE(relative->isAbsolute());
    EXPECT_EQ(relative->value(), 50);
    EXPECT_EQ(format(f, VXAbsorelativeFloat::absorelativeFloatWithRelativeValue(50)), "50%");
    ASSERT_TRUE(f->getObjectValueForStringErrorDescription(&value, "7 pt", nullptr));
    EXPECT_TRUE(value->isEqual(VXAbsorelativeFloat::absorelativeFloatWithAbsoluteValue(7).get()));

    QString error;
    // The same text is tried before and after the sentinel is switched on: first it is a
    // conversion error, then it reads as pf::Null, which also formats back to "--".
    EXPECT_FALSE(f->getObjectValueForStringErrorDescription(&value, "--", &error));
    EXPECT_EQ(error, "Couldn't convert to vxfloat_t");
    f->setSupportsNullSentinel(true);
    ASSERT_TRUE(f->getObjectValueForStringErrorDescription(&value, "--", &error));
    EXPECT_TRUE(pf::isNull(value.get()));
    EXPECT_EQ(f->stringForObjectValue(pf::Null::null()), "--");
}

TEST_F(Measures, ReadingFailuresLeaveTheValueAlone)
{
    auto f = VXMeasureUnitFormatter::create();
    // One value goes through all the failures and is checked after the last, so a failed read that
    // wrote to it at any point would show.
    pf::Ref<pf::Object> value = pf::str("untouched");
    QString error;
    // Numbers past the range of a float, as typed or once in points, are
    // no lengths.
    for (const char* text : {"", "pt", "abc 12", ".", "-", "1e40", "1e39 pt", "3e38 in", "99999999999999999999999999999999999999999 cm"}) {
        // The range is checked twice over: "1e39 pt" is too large for a float as typed, while
        // "3e38 in" fits until it is multiplied by 72.
        EXPECT_FALSE(f->getObjectValueForStringErrorDescription(&value, text, &error)) << text;
        EXPECT_EQ(error, "Couldn't convert to vxfloat_t");
    }
    EXPECT_FALSE(f->getObjectValueForStringErrorDescription(&value, "-3", &error));
    EXPECT_EQ(error, "Negative Values are not allowed");
    EXPECT_EQ(pf::stringValue(value), "untouched");

    auto negative = VXMeasureUnitFormatter::initWithMeasureUnitUsesSingleUnitShowsUnitPrecisionCanBeNegative(0, false, true, 3, true);
    EXPECT_EQ(readPoints(negative, "-3"), -3.0f);
    EXPECT_EQ(readPoints(negative, ".5e1pt"), 5.0f);
    pf::Ref<pf::Object> kept = pf::str("untouched");
    // Negative values are allowed here, so the refusal must come from the range and carry the
    // conversion message. 3e38 points, just under the largest float of about 3.4e38, still reads.
    EXPECT_FALSE(negative->getObjectValueForStringErrorDescription(&kept, "-1e40", &error));
    EXPECT_EQ(error, "Couldn't convert to vxfloat_t");
    EXPECT_EQ(pf::stringValue(kept), "untouched");
    EXPECT_EQ(readPoints(negative, "3e38 pt"), 3e38f);
}

TEST_F(Measures, TheUsersLocaleDecidesTheDecimalSeparator)
{
    // Set before the formatter is created. The 1234 below must come out without a group separator,
    // not as "1.234 pt".
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    auto f = VXMeasureUnitFormatter::create();
    EXPECT_EQ(format(f, pf::Number::withDouble(12.5)), "12,5 pt");
    EXPECT_EQ(format(f, pf::Number::withDouble(1234.0)), "1234 pt");
    useUnit(1);
    EXPECT_EQ(readPoints(f, "2,5 cm"), static_cast<float>(2.5f * 28.346456));
}

TEST_F(Measures, DefaultUnitIsStoredAndAnnounced)
{
    int posted = 0;
    const pf::Object* sender = nullptr;
    auto token = pf::NotificationCenter::defaultCenter().addObserver(
        VXMeasureUnitsChangedNotification, nullptr, [&](const pf::Notification& n) {
            ++posted;
            sender = n.object;
        });
    useUnit(2);
    // Removed before the unit is changed again, so the count stays at one, and before the locals
    // captured by reference go out of scope.
    pf::NotificationCenter::defaultCenter().removeObserver(token);
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(sender, VXMeasureUnit::measureUnitWithValue(2));
    EXPECT_EQ(VXMeasureUnit::defaultMeasureUnit()->value(), 2);
    EXPECT_EQ(pf::UserDefaults::standard()->integerForKey(VXDefaultUnitsKey), 2);

    // A stored value that is no unit: no default unit, and points everywhere.
    useUnit(0);
    // Writes to the settings directly, past makeDefault, since 7 belongs to no unit and could not
    // be set through one.
    pf::UserDefaults::standard()->setIntegerForKey(7, VXDefaultUnitsKey);
    ConsoleCapture console;
    EXPECT_EQ(VXMeasureUnit::defaultMeasureUnit(), nullptr);
    EXPECT_EQ(VXMeasureUnitFormatter::create()->stringForObjectValue(pf::Number::withInt(3).get()), "3 pt");
    // Without a valid unit the step falls back to one point: 10 becomes 11.
    EXPECT_EQ(VXMeasureUnit::incrementPointValueWithCountSnap(10, 1, false), 11);
    EXPECT_FALSE(console.lines().isEmpty());
}

TEST_F(Measures, Stepping)
{
    struct Case {
        int32_t unit;
        double from;
        int64_t count;
        bool snap;
        double expected;
    };
    // In unit 1 a step is 2.8346456 points, a tenth of a centimetre. 10 points is about 3.53
    // steps, so snapping goes to 4 upwards, 3 downwards and 4, the nearest, for a count of 0. A
    // value already on the grid moves by a full step. 10.004 counts as on the grid and keeps its
    // fraction: 11.004.
    const Case cases[] = {
        {1, 10, 1, true, 4 * 2.8346456},
        {1, 4 * 2.8346456, 1, true, 5 * 2.8346456},
        {1, 10, -1, true, 3 * 2.8346456},
        {1, 10, 1, false, 12.8346456},
        {1, 10, 0, true, 4 * 2.8346456},
        {0, 10.4, 1, true, 11},
        {0, 10.6, 1, true, 11},
        {0, 10.6, -1, true, 10},
        {0, 10.4, -2, true, 10},   // the first step lands on the grid, whatever the count
        {2, 10.4, 1, true, 11},
        {0, 10.004, 1, true, 11.004},   // on the grid at a hundredth of a point
    };
    for (const auto& c : cases) {
        // The stepping function is static and reads the default unit, so the unit has to be set
        // for each case.
        useUnit(c.unit);
        EXPECT_NEAR(VXMeasureUnit::incrementPointValueWithCountSnap(c.from, c.count, c.snap), c.expected, 1e-9)
            << "unit " << c.unit << " from " << c.from << " count " << c.count;
    }
}

TEST(LineSpacing, LimitsDescriptionsAndEquality)
{
    struct Case {
        double number;
        int32_t method;
        double expected;
    };
    // Method 0 rounds to halves and stays within 0.5 and 7: 1.26 goes to 1.5, 1.24 to 1, and 7.3
    // would round to 7.5 but is held at 7. Method 1 rounds to whole numbers from 1 to 255, so 12.5
    // becomes 13.
    for (auto c : {Case{7.3, 0, 7.0}, Case{1.26, 0, 1.5}, Case{1.24, 0, 1.0}, Case{0.1, 0, 0.5}, Case{300, 1, 255},
                   Case{12.5, 1, 13}, Case{0, 1, 1}, Case{0, 5, 1}})
        EXPECT_EQ(VXLineSpacing::limitNumberForMethod(c.number, c.method), c.expected) << c.number;

    EXPECT_EQ(VXLineSpacing::defaultLineSpacing()->stringDescription(), "1.0 lines");
    EXPECT_EQ(VXLineSpacing::initWithMethodNumber(1, 14)->stringDescription(), "14.0 points");
    EXPECT_EQ(VXLineSpacing::initWithMethodNumber(1, 14.25)->localizedValueString(), "14.25 points");
    EXPECT_EQ(VXLineSpacing::initWithMethodNumber(0, 1.5)->localizedValueString(), "1.5 lines");
    expectEqualValues(VXLineSpacing::initWithMethodNumber(1, 2), VXLineSpacing::initWithMethodNumber(1, 2));
    // The same number under another method is a different value: 2 points are not 2 lines.
    expectUnequalValues(VXLineSpacing::initWithMethodNumber(1, 2), VXLineSpacing::initWithMethodNumber(0, 2));
}

TEST(ParagraphMargins, ValuesEqualityAndCopies)
{
    auto margins = VXParagraphMargins::marginsWithStartEndIndent(36, 18, -18);
    // Changed through its setters, so margins() has to hand out an object of its own, not a shared
    // one.
    auto changed = VXParagraphMargins::margins();
    changed->setStart(36);
    changed->setEnd(18);
    changed->setIndent(-18);
    expectEqualValues(margins, changed);
    auto copy = pf::dynamicCast<VXParagraphMargins>(changed->copy());
    // A copy must be a separate object; only then can its indent change while the original keeps
    // -18.
    ASSERT_NE(copy.get(), changed.get());
    copy->setIndent(0);
    expectUnequalValues(copy, changed);
    EXPECT_EQ(margins->stringDescription(), "Start: 36 pt, End: 18 pt, Indent: -18 pt");
}

} // namespace
