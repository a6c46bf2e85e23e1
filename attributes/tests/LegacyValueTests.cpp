// Enumerated values and value classes read from the older archives in both
// forms, compared with the values made directly; wrong classes and missing
// values.

#include "attributes/tests/EnumClassList.h"
#include "attributes/tests/LegacyArchiveSupport.h"
#include "attributes/tests/StyleTestSupport.h"

#include "attributes/legacy/VXAttributeArchiveClasses.h"
#include "attributes/colors/VXBackgroundColor.h"
#include "attributes/values/VXCellBorder.h"
#include "attributes/values/VXFloat.h"
#include "attributes/measures/VXLineSpacing.h"
#include "attributes/features/VXOpenTypeFeatures.h"
#include "attributes/measures/VXParagraphMargins.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "attributes/tabs/VXTabGroup.h"

#include "pf/Null.h"
#include "pf/String.h"

#include <gtest/gtest.h>

namespace {

// Takes the rows from the class's own instance table, so a value added there is covered with no
// change here. Each row's value is written in every form legacyForms gives. The comparison is
// between raw pointers: an equal but separate object would fail, since reading must give back the
// shared instance itself.
template <class C> void checkLegacyEnumClass()
{
    for (const auto& row : C::enumClassInfo().instances()) {
        for (const auto& [form, bytes] : legacyForms(legacyEnum(C::kClassName, row.value))) {
            pf::Ref<pf::Error> error;
            EXPECT_EQ(readLegacyArchive(bytes, &error).get(), row.instance) << C::kClassName << " " << row.value << ", " << form << ": "
                                                                            << legacyErrorText(error);
        }
    }
}

// The unnamed argument only carries the type list for deduction. The comma fold checks the classes
// in list order, and a failed EXPECT in one class does not stop the classes after it.
template <class... Classes> void checkLegacyEnumClasses(ClassList<Classes...>)
{
    (checkLegacyEnumClass<Classes>(), ...);
}

// One archived object and the value it must read as. The name labels failures and also becomes
// part of a fixture file name, so it has to be unique among the cases.
struct LegacyValueCase {
    const char* name;
    LegacyFixture fixture;
    pf::Ref<pf::Object> expected;
};

// Builds a version 1 tab, whose five values stand in this order: type, position, alignment
// character, leader type, identification. The alignment is stored as a number, so a comma is
// written as 44 under the type code S, an unsigned short.
LegacyFixture legacyTab(int type, double position, int alignment, int leader, int identification)
{
    return LegacyFixture::object({{"VXTab", 1}}, {{legacyEnum("VXTabType", type)}, {legacyFloat(position)}, {LegacyFixture::scalar('S', alignment)},
                                                  {legacyEnum("VXTabLeaderType", leader)}, {LegacyFixture::scalar('I', identification)}});
}

// Takes its arguments in the same order as legacyTab, so a case can repeat the same numbers for
// the stored tab and the expected one. The enumerated arguments are looked up by value, as shared
// instances.
pf::Ref<VXTab> expectedLegacyTab(int type, double position, char16_t alignment, int leader, uint64_t identification)
{
    return VXTab::initWithTabTypePositionAlignmentCharacterLeaderTypeIdentification(
        VXTabType::tabTypeWithValue(type), position, alignment, VXTabLeaderType::tabLeaderTypeWithValue(leader), identification);
}

// Pairs each stored object with one built through the class's own factories. The font cases create
// VXCharacterFont objects here, so the test sets up its font registration before calling this.
std::vector<LegacyValueCase> legacyValueCases()
{
    // Each fixture gives the class with its version, then the stored values in order. For the
    // features, 0x82 contains the bit 0x80 and so gains 0x100000, giving 0x100082, while 0x2002
    // lacks that bit and stays as it is. The trailing c value of a background is its drawn flag, 1
    // or 0. A null face must come back as the pf::Null object, which is how an open face is
    // expressed.
    return {
        {"boxed number", LegacyFixture::object({{"VXFloat", 0}}, {{legacyFloat(2.5)}}), VXFloat::floatWithNumber(2.5)},
        {"fixed line spacing", LegacyFixture::object({{"VXLineSpacing", 0}}, {{legacyInt(1)}, {legacyFloat(14)}}),
         VXLineSpacing::initWithMethodNumber(1, 14)},
        {"margins", LegacyFixture::object({{"VXParagraphMargins", 0}}, {{legacyFloat(36)}, {legacyFloat(18)}, {legacyFloat(-18)}}),
         VXParagraphMargins::initWithStartEndIndent(36, 18, -18)},
        // 0x80 meant small capitals from lower case and from capitals.
        {"small capitals", LegacyFixture::object({{"VXOpenTypeFeatures", 0}}, {{LegacyFixture::scalar('I', 0x82)}}),
         VXOpenTypeFeatures::featuresWithValue(0x100082)},
        {"features", LegacyFixture::object({{"VXOpenTypeFeatures", 0}}, {{LegacyFixture::scalar('I', 0x2002)}}),
         VXOpenTypeFeatures::featuresWithValue(0x2002)},
        {"decimal tab", legacyTab(6, 72.5, ',', 1, 7), expectedLegacyTab(6, 72.5, u',', 1, 7)},
        {"tab group", LegacyFixture::object({{"VXTabGroup", 0}}, {{LegacyFixture::array({legacyTab(2, 36, '.', 0, 1), legacyTab(5, 90, '.', 2, 2)})}}),
         VXTabGroup::initWithTabs(pf::Array::withObjects({expectedLegacyTab(2, 36, u'.', 0, 1), expectedLegacyTab(5, 90, u'.', 2, 2)}).get())},
        {"cell border", LegacyFixture::object({{"VXCellBorder", 0}}, {{legacyInt(2)}, {legacyFloat(0.5)}, {LegacyFixture::color(2, {1, 0, 0, 1})}}),
         VXCellBorder::initWithBorderTypeWidthColor(2, 0.5, pf::Ref<VXColor>(VXColor::redColor()))},
        {"background", LegacyFixture::object({{"VXBackgroundColor", 0}}, {{LegacyFixture::color(4, {0.25, 1})}, {LegacyFixture::scalar('c', 1)}}),
         VXBackgroundColor::initWithColorIsDrawn(VXColor::colorWithWhite(0.25), true)},
        {"background not drawn", LegacyFixture::object({{"VXBackgroundColor", 0}}, {{LegacyFixture::color(5, {0, 0, 0, 1, 1})}, {LegacyFixture::scalar('c', 0)}}),
         VXBackgroundColor::initWithColorIsDrawn(VXColor::initWithColorSpaceTypeComponents(VXColorSpaceTypeGenericCMYK,
                                                                                          std::array<double, 5>{0, 0, 0, 1, 1}.data()),
                                                 false)},
        {"font", LegacyFixture::object({{"VXCharacterFont", 0}}, {{LegacyFixture::string("Times")}, {LegacyFixture::string("Bold")}}),
         VXCharacterFont::characterFontWithFamilyFace(QStringLiteral("Times"), QStringLiteral("Bold"))},
        {"font with an open face", LegacyFixture::object({{"VXCharacterFont", 0}}, {{LegacyFixture::string("Times")}, {LegacyFixture::null()}}),
         VXCharacterFont::characterFontWithFamilyFace(pf::str("Times"), pf::Ref<pf::Object>(pf::Null::null()))},
    };
}

} // namespace

TEST(LegacyValues, EveryEnumeratedValueReadsAsItsSharedInstance)
{
    // The braces make an empty tag object; only its type matters, as it names the classes to go
    // through.
    checkLegacyEnumClasses(AllEnumClasses{});
}

TEST(LegacyValues, UnknownEnumeratedValuesAndTheCellBorderKind)
{
    // Capturing has to start before the first read, because that read's console line is compared
    // below.
    ConsoleCapture console;
    // A value the class lacks reads as none, with the lookup's console line;
    // the numeral systems fall back to arabic.
    pf::Ref<pf::Error> error;
    // Both the result and the error must be empty: an unknown value counts as a missing value, not
    // as a failed read.
    EXPECT_FALSE(readLegacyArchive(writeTypedStreamFixture(legacyEnum("VXLineType", 3)), &error));
    EXPECT_FALSE(error) << legacyErrorText(error);
    // The whole list is compared, so exactly one line may have been printed so far. The check
    // therefore stands before the next lookup of an unknown value, which could add lines of its
    // own.
    EXPECT_EQ(console.lines(), QStringList{"VXEnum:lookupInstance:Can't find instance"});
    EXPECT_EQ(readLegacyArchive(writeTypedStreamFixture(legacyEnum("VXNumericNotationType", 99))).get(),
              VXNumericNotationType::defaultInstance());
    // The legacy cell border kind reads as a stroke type.
    const std::pair<int, int> borders[] = {{1, 1}, {0, 0}, {2, 0}, {-5, 0}};
    // The pairs are the stored kind and the expected stroke type. Only 1 keeps its meaning; 2 and
    // -5 both become 0, so the stored number must not be passed straight through as a stroke type.
    for (const auto& [stored, stroke] : borders)
        for (const auto& [form, bytes] : legacyForms(legacyEnum("VXCellBorderType", stored)))
            EXPECT_EQ(readLegacyArchive(bytes).get(), VXStrokeType::strokeTypeWithValue(stroke)) << stored << ", " << form;
}

TEST(LegacyValues, ValueClassesReadInBothFormsAsTheValuesMadeDirectly)
{
    // Declared before the cases are built and alive until the last comparison, so the registered
    // fonts are there for both the expected and the read font values.
    TestFontRegistration fonts;
    for (const auto& c : legacyValueCases()) {
        for (const auto& [form, bytes] : legacyForms(c.fixture)) {
            SCOPED_TRACE(std::string(c.name) + ", " + form);
            // The replacements run on the finished name: "decimal tab" becomes
            // legacy-value-decimal-tab- and the form. The comma with its space goes first, to turn
            // into a single hyphen; replacing spaces first would leave ",-" behind.
            writeArchiveFixtureFile(QStringLiteral("legacy-value-%1-%2").arg(QString::fromLatin1(c.name), QString::fromLatin1(form)).replace(", ", "-").replace(' ', '-'), bytes);
            pf::Ref<pf::Error> error;
            pf::Ref<pf::Object> read = readLegacyArchive(bytes, &error);
            // Must stop the test here, as the next check calls methods on the object read, also
            // for its failure text.
            ASSERT_TRUE(read) << legacyErrorText(error);
            EXPECT_TRUE(c.expected->isEqual(read.get())) << read->description().toStdString() << "\nexpected "
                                                         << c.expected->description().toStdString();
        }
    }
}

TEST(LegacyValues, VersionZeroTabsAlignOnAFullStop)
{
    // A version 0 tab has four values: the alignment character is absent and the leader type
    // follows the position directly. The reader must go by the class version, or it would take the
    // leader type for the alignment; the expected tab has a full stop there.
    const LegacyFixture tab = LegacyFixture::object(
        {{"VXTab", 0}}, {{legacyEnum("VXTabType", 6)}, {legacyFloat(10)}, {legacyEnum("VXTabLeaderType", 3)}, {LegacyFixture::scalar('I', 4)}});
    pf::Ref<pf::Error> error;
    auto read = readLegacyArchive(writeTypedStreamFixture(tab), &error);
    ASSERT_TRUE(read) << legacyErrorText(error);
    EXPECT_TRUE(expectedLegacyTab(6, 10, u'.', 3, 4)->isEqual(read.get())) << read->description().toStdString();
}

TEST(LegacyValues, PlatformColoursConvertAsTheirSpacesSay)
{
    // A calibrated colour converts through the generic space, as the legacy
    // attributes of a colour element do; a named colour by the colour it
    // stood for; one without components is gray.
    const auto cellBorderWithColor = [](const LegacyFixture& color) {
        // Puts the colour under test into an otherwise fixed border, since the colour is reached
        // through VXCellBorder::color() after reading.
        return LegacyFixture::object({{"VXCellBorder", 0}}, {{legacyInt(1)}, {legacyFloat(1)}, {color}});
    };
    auto calibrated = pf::dynamicCast<VXCellBorder>(readLegacyArchive(writeTypedStreamFixture(cellBorderWithColor(LegacyFixture::color(1, {0.5, 0.25, 1, 1})))));
    ASSERT_TRUE(calibrated);
    // The expected colour comes from the same four components written as strings in a dictionary,
    // so the two ways of reading a calibrated colour are held to one result.
    auto fromLegacyKeys = VXColor::colorWithDictionaryRepresentation(pf::Dictionary::withStringKeys(
        {{"type", pf::str("calibrated-rgb")}, {"red", pf::str("0.5")}, {"green", pf::str("0.25")}, {"blue", pf::str("1")}, {"alpha", pf::str("1")}}).get());
    EXPECT_TRUE(calibrated->color()->isEqual(fromLegacyKeys.get())) << calibrated->color()->description().toStdString();

    // The named colour is written out step by step because it nests other objects. Every
    // beginObject needs its endObject before the next value of the enclosing object is written,
    // and each group call states the types of the values that follow it.
    TypedStreamFixtureWriter w;
    w.group("@");
    w.beginObject({{"VXCellBorder", 0}, {"NSObject", 0}});
    w.group("i");
    w.integer(1);
    w.group("f");
    w.real(1, false);
    w.group("@");
    w.beginObject({{"NSColor", 0}});
    w.group("c");
    w.rawByte(6);
    // Three objects follow in this order: the string "System", the string "textColor" and the
    // colour to stand in for the name. That last one has kind 4 with components 0.5 and 1, hence
    // the expected white of 0.5.
    w.group("@@@");
    w.beginObject({{"NSString", 1}});
    w.group("+");
    w.unsharedString("System");
    w.endObject();
    w.beginObject({{"NSString", 1}});
    w.group("+");
    w.unsharedString("textColor");
    w.endObject();
    w.beginObject({{"NSColor", 0}});
    w.group("c");
    w.rawByte(4);
    w.group("ff");
    w.real(0.5, false);
    w.real(1, false);
    w.endObject();
    w.endObject();
    w.endObject();
    pf::Ref<pf::Error> error;
    auto named = pf::dynamicCast<VXCellBorder>(readLegacyArchive(w.bytes(), &error));
    ASSERT_TRUE(named) << legacyErrorText(error);
    EXPECT_TRUE(named->color()->isEqual(VXColor::colorWithWhite(0.5).get())) << named->color()->description().toStdString();
}

TEST(LegacyValues, ValuesOfTheWrongClassFailWithAClearError)
{
    TestFontRegistration fonts;
    // The last member is a fragment the error description must contain, so each case proves which
    // value was refused and not merely that reading failed.
    struct {
        const char* name;
        LegacyFixture fixture;
        const char* said;
    } cases[] = {
        {"a stop that is text", LegacyFixture::object({{"VXTabGroup", 0}}, {{LegacyFixture::array({LegacyFixture::string("tab")})}}), "tab stop"},
        {"a flag for a tab type", LegacyFixture::object({{"VXTab", 1}}, {{legacyEnum("VXBool", 1)}, {legacyFloat(1)}, {LegacyFixture::scalar('S', 46)},
                                                                         {legacyEnum("VXTabLeaderType", 0)}, {LegacyFixture::scalar('I', 1)}}), "tab type"},
        {"text for a colour", LegacyFixture::object({{"VXBackgroundColor", 0}}, {{LegacyFixture::string("red")}, {LegacyFixture::scalar('c', 1)}}), "background colour"},
        {"a number for a family", LegacyFixture::object({{"VXCharacterFont", 0}}, {{LegacyFixture::number(3)}, {LegacyFixture::null()}}), "font family"},
    };
    for (const auto& c : cases) {
        for (const auto& [form, bytes] : legacyForms(c.fixture)) {
            SCOPED_TRACE(std::string(c.name) + ", " + form);
            // Uses the same file name prefix as the test of the readable values, so case names
            // must differ between the two tables as well.
            writeArchiveFixtureFile(QStringLiteral("legacy-value-%1-%2").arg(QString::fromLatin1(c.name), QString::fromLatin1(form)).replace(", ", "-").replace(' ', '-'), bytes);
            pf::Ref<pf::Error> error;
            EXPECT_FALSE(readLegacyArchive(bytes, &error));
            // Stops before the error is dereferenced. A wrong class must set an error, unlike an
            // unknown enumerated value, which reads as none without one.
            ASSERT_TRUE(error);
            EXPECT_EQ(error->domain(), pf::ArchiveErrorDomain);
            EXPECT_EQ(error->code(), int64_t(pf::ArchiveErrorCode::TypeMismatch));
            EXPECT_TRUE(error->localizedDescription().contains(QLatin1String(c.said))) << legacyErrorText(error);
        }
    }
    // A plain value of another type than the class reads: the typed stream
    // says so; a value past the end of the object too.
    const LegacyFixture intForFloat = LegacyFixture::object({{"VXFloat", 0}}, {{legacyInt(2)}});
    // Line spacing has a method and a number; this one ends after the method.
    const LegacyFixture tooShort = LegacyFixture::object({{"VXLineSpacing", 0}}, {{legacyInt(1)}});
    // Only the typed stream form is used: keyed archives answer a missing value with a default, as
    // the next test shows.
    for (const LegacyFixture& fixture : {intForFloat, tooShort}) {
        pf::Ref<pf::Error> error;
        EXPECT_FALSE(readLegacyArchive(writeTypedStreamFixture(fixture), &error));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code(), int64_t(pf::ArchiveErrorCode::TypeMismatch)) << legacyErrorText(error);
    }
}

TEST(LegacyValues, KeyedArchivesMissingValuesTakeTheirDefaults)
{
    // Keyed archives answer a missing key with none or zero: the values
    // that classes give a missing one stand in.
    const LegacyFixture background = LegacyFixture::object({{"VXBackgroundColor", 0}}, {});
    // Nothing at all is stored for this object, yet it reads as a white background that is not
    // drawn.
    auto read = pf::dynamicCast<VXBackgroundColor>(readLegacyArchive(writeKeyedArchiveFixture(background)));
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->isEqual(VXBackgroundColor::initWithColorIsDrawn(pf::Ref<VXColor>(VXColor::whiteColor()), false).get()));
    // The type is stored as nil, the position is present, and the alignment, leader type and
    // identification are left out. A nil value and an absent one must both lead to the default
    // instance, while the stored 12 survives.
    const LegacyFixture tab = LegacyFixture::object({{"VXTab", 1}}, {{LegacyFixture::nil()}, {legacyFloat(12)}});
    auto readTab = pf::dynamicCast<VXTab>(readLegacyArchive(writeKeyedArchiveFixture(tab)));
    ASSERT_TRUE(readTab);
    EXPECT_EQ(readTab->type(), VXTabType::defaultInstance());
    EXPECT_EQ(readTab->leaderType(), VXTabLeaderType::defaultInstance());
    EXPECT_EQ(readTab->position(), 12);
}
