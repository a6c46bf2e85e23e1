// Styles, their parts and style sets of every older version, read from the
// sequential archive and compared with the styles made directly; the style
// context at the end of decoding; unique copies of older factory sets.

#include "attributes/tests/LegacyArchiveSupport.h"
#include "attributes/tests/StyleTestSupport.h"

#include "attributes/colors/VXBackgroundColor.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/measures/VXLineSpacing.h"
#include "attributes/styles/list/VXListLevelAttributesOverride.h"
#include "attributes/styles/list/VXListStyle.h"
#include "attributes/styles/set/VXMappingStyleContext.h"
#include "attributes/styles/note/VXNoteStyle.h"
#include "attributes/values/VXOptional.h"
#include "attributes/styles/page/VXPageStyle.h"
#include "attributes/measures/VXParagraphMargins.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/styles/section/VXSectionStyle.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/tabs/VXTabGroup.h"
#include "attributes/language/VXTextLanguage.h"
#include "attributes/keys/VXTextAttributeKeys.h"

#include "pf/MutableAttributedString.h"
#include "pf/Null.h"
#include "pf/Number.h"
#include "pf/String.h"

#include <gtest/gtest.h>

namespace {

using F = LegacyFixture;

// Wraps a bare float in a VXFloat object of class version 0. Styles that kept a measure as an
// object need this form, while legacyFloat stands for a number written straight into a group.
// legacyBoxedFloat(6) is the stored twin of VXFloat::floatWithNumber(6).
F legacyBoxedFloat(double v) { return F::object({{"VXFloat", 0}}, {{legacyFloat(v)}}); }
// A boolean is stored the way an enumerated value is: an object of its class holding one int, here
// 1 or 0.
F legacyBool(bool v) { return legacyEnum("VXBool", v ? 1 : 0); }
F legacyFont(const char* family, const char* face)
{
    // Family and face go into two groups of one string each, so they are read one after the other.
    // Version 0 character styles have no such object and store the two names directly among their
    // own values.
    return F::object({{"VXCharacterFont", 0}}, {{F::string(family)}, {F::string(face)}});
}

// One decodeObject per value, as the styles stored them.
std::vector<std::vector<F>> legacyObjectGroups(std::vector<F> objects)
{
    // Takes its argument by value, so the elements can be moved out while a caller that passes a
    // named vector keeps its own. The order is kept, which matters because the archive is
    // sequential: {A, B, C} becomes {{A}, {B}, {C}}.
    std::vector<std::vector<F>> groups;
    for (auto& o : objects)
        groups.push_back({std::move(o)});
    return groups;
}

// Reads a sequential archive of the fixture; fails the test when it is no T.
template <class T> pf::Ref<T> readLegacyStyle(const F& fixture)
{
    // The typed stream is written in its default byte order. The big-endian and keyed forms that
    // legacyForms can make are not tried here.
    const QByteArray bytes = writeTypedStreamFixture(fixture);
    // The file name joins the first class of the chain with a hexadecimal hash of the bytes, so
    // the versions of one class get names of their own. The fixture must therefore be an object: a
    // scalar or a string has no class to take the name from.
    writeArchiveFixtureFile(QStringLiteral("legacy-%1-%2.typedstream").arg(QString::fromLatin1(fixture.classChain.front().first)).arg(qHash(bytes), 0, 16), bytes);
    pf::Ref<pf::Error> error;
    pf::Ref<pf::Object> read = readLegacyArchive(bytes, &error);
    // EXPECT rather than ASSERT, since ASSERT needs a function that returns void. After a failed
    // read the function goes on and returns null, so callers check the result before they use it.
    EXPECT_TRUE(read) << legacyErrorText(error);
    auto typed = pf::dynamicCast<T>(read);
    // Holds when nothing was read, so a failed read is reported once, by the check above. The
    // message is built only on failure, and then read is set, so className() has an object to work
    // on.
    EXPECT_TRUE(!read || typed) << read->className();
    return typed;
}

// The styles compare as stored values: names, IDs and content.
::testing::AssertionResult legacyStylesEqual(const VXDeepEquality* expected, const pf::Object* read)
{
    // Comes first because the failure message below calls read->description(). It also lets tests
    // pass the result of readLegacyStyle straight in, null or not.
    if (!read)
        return ::testing::AssertionFailure() << "nothing was read";
    // The false keeps style IDs in the comparison. UniqueCopiesOfOlderFactorySets passes true to
    // the same method, because there the IDs are meant to differ.
    if (expected->isDeeplyEqualIgnoreStyleIDs(read, false))
        return ::testing::AssertionSuccess();
    // VXDeepEquality has no description of its own to call here, so the expected style is cast
    // across to pf::Object. The result is used unchecked: whatever is passed as expected must be
    // non-null and a pf::Object too.
    return ::testing::AssertionFailure() << "read " << read->description().toStdString() << "\nexpected "
                                         << dynamic_cast<const pf::Object*>(expected)->description().toStdString();
}

// --- character styles --------------------------------------------------------

F legacyCharacterStyleV3(const char* name, const char* styleID, double size)
{
    // Dictionary fixtures list keys and values in turn. The size is a real32 to match the
    // pf::Number::withFloat on the expected side.
    const F base = F::dictionary({F::string("characterMainFontSize"), F::real32(size)});
    const F variationB = F::dictionary({F::string("characterLigatures"), legacyBool(false)});
    // The shortcut, empty here, comes before the style ID. Paragraph styles store the ID first and
    // the shortcut after it, so the two layouts must not be mixed up.
    return F::object({{"VXCharacterStyle", 3}},
                     legacyObjectGroups({F::string(name), F::string(""), F::string(styleID), F::array({base, variationB})}));
}

// The twin of legacyCharacterStyleV3: a change to the stored variations there needs the same
// change here. The fixture stores an empty shortcut and this side passes a null QString; the tests
// expect the two to compare equal.
pf::Ref<VXCharacterStyle> expectedLegacyCharacterStyleV3(const char* name, const char* styleID, double size)
{
    auto base = pf::Dictionary::withStringKeys({{kCharacterMainSizeKey, pf::Number::withFloat(float(size))}});
    auto b = pf::Dictionary::withStringKeys({{QStringLiteral("characterLigatures"), pf::Ref<pf::Object>(VXBool::no())}});
    return VXCharacterStyle::initWithNameShortcutStyleIDVariations(name, QString(), styleID, pf::Array::withObjects({base, b}).get());
}

// --- paragraph styles --------------------------------------------------------

struct LegacyParagraphCase {
    // Both halves are filled by one function from the same values, so the archived style and the
    // style expected from it stay in step.
    F fixture;
    pf::Ref<VXParagraphStyle> expected;
};

// A paragraph style of the version with every value that version stored,
// and the style made directly with the same values and what the version lacked.
LegacyParagraphCase legacyParagraphStyle(int version)
{
    // This vector is the archive order. Name and ID stand in front for each version, and the
    // shortcut follows from version 1 on, ahead of the attributes.
    std::vector<F> objects = {F::string("Quote"), F::string("VXPS-q")};
    if (version >= 1)
        objects.push_back(F::string("\u2318Q"));
    auto attributes = pf::MutableDictionary::create();
    // Appends the stored form to the archive and sets the expected value in one call. The order of
    // the calls is therefore the stored order, and moving a call changes the fixture. For a key
    // that already has a default, the new value replaces it.
    const auto add = [&](F fixture, const QString& key, pf::Ref<pf::Object> value) {
        objects.push_back(std::move(fixture));
        attributes->setObjectForKey(value, key);
    };
    // None of the versions 0 to 5 puts this value into its fixture, so the reader has to supply
    // the 100 itself.
    attributes->setObjectForKey(VXFloat::floatWithNumber(100), xml_whitespace_compression_limit);
    // Start values for what older versions lacked. The add calls below replace this one from
    // version 2 on and the next style name from version 3 on, so the defaults have to be set
    // before them.
    attributes->setObjectForKey(VXOptional::optionalWithObjectOrNil(nullptr), xml_x_associated_character_style);
    attributes->setObjectForKey(VXOptional::optionalWithObjectOrNil(nullptr), xml_x_next_style_name);
    // From version 2 on the tab group is stored, and as an empty one, so the expected value is the
    // same either way. What differs is whether it comes from the archive or from the reader.
    if (version < 2)
        attributes->setObjectForKey(VXTabGroup::emptyGroup(), xml_tab_stops);
    // The default is yes while version 5 stores no, so a reader that ignored the stored flag would
    // fail the comparison.
    if (version < 5)
        attributes->setObjectForKey(pf::Ref<pf::Object>(VXBool::yes()), xml_space_above_top);
    add(legacyEnum("VXParagraphAlignment", 2), xml_alignment, pf::Ref<pf::Object>(VXParagraphAlignment::alignmentWithValue(2)));
    // Three bare floats in the order start, end, indent, the same order the initializer takes them
    // in.
    add(F::object({{"VXParagraphMargins", 0}}, {{legacyFloat(10)}, {legacyFloat(20)}, {legacyFloat(5)}}), xml_margins,
        VXParagraphMargins::initWithStartEndIndent(10, 20, 5));
    // Version 2 added five values: tab stops, line spacing, space above, space below and the
    // associated character style. With name, ID, shortcut, alignment and margins that makes ten
    // objects, the layout the test without an alignment writes out by hand.
    if (version >= 2) {
        add(F::object({{"VXTabGroup", 0}}, {{F::array({})}}), xml_tab_stops, VXTabGroup::emptyGroup());
        add(F::object({{"VXLineSpacing", 0}}, {{legacyInt(0)}, {legacyFloat(1.5)}}), xml_line_spacing, VXLineSpacing::initWithMethodNumber(0, 1.5));
        add(legacyBoxedFloat(6), xml_space_above, VXFloat::floatWithNumber(6));
        add(legacyBoxedFloat(3), xml_space_below, VXFloat::floatWithNumber(3));
        // The flag of version 5 sits in the middle, between space below and the associated style,
        // and not at the end. Appending it last would shift the objects after it and they would be
        // read as the wrong values.
        if (version >= 5)
            add(legacyBool(false), xml_space_above_top, pf::Ref<pf::Object>(VXBool::no()));
        // A whole version 3 character style is nested here as it is. The optional exists on the
        // expected side alone: the archive holds the bare style, and the reader has to wrap it.
        add(legacyCharacterStyleV3("Emphasis", "VXCS-e", 11), xml_x_associated_character_style,
            VXOptional::optionalWithObjectOrNil(expectedLegacyCharacterStyleV3("Emphasis", "VXCS-e", 11)));
    }
    if (version >= 3)
        add(F::string("Body"), xml_x_next_style_name, VXOptional::optionalWithObjectOrNil(pf::str("Body")));
    // Thirteen more values in version 4. The counts within a group differ (2, 3, 1 for the kept
    // lines; 6, 3, 4 for the hyphenation minimums), so two neighbours read in the wrong order show
    // up as a mismatch.
    if (version >= 4) {
        add(legacyBool(true), xml_keep_lines_together, pf::Ref<pf::Object>(VXBool::yes()));
        add(legacyEnum("VXKeepLinesType", 1), xml_keep_line_together_type, pf::Ref<pf::Object>(VXKeepLinesType::keepLinesTypeWithValue(1)));
        add(F::number(2), xml_keep_first_lines_count, pf::num(2));
        add(F::number(3), xml_keep_last_lines_count, pf::num(3));
        add(F::number(1), xml_keep_next_lines_count, pf::num(1));
        add(legacyBool(true), xml_hyphenate, pf::Ref<pf::Object>(VXBool::yes()));
        add(F::string("en_US"), xml_hyphenation_dictionary_name, pf::str("en_US"));
        add(legacyBool(true), xml_use_custom_min_values, pf::Ref<pf::Object>(VXBool::yes()));
        add(F::number(6), xml_custom_min_word_length, pf::num(6));
        add(F::number(3), xml_custom_min_before_hyphen, pf::num(3));
        add(F::number(4), xml_custom_min_after_hyphen, pf::num(4));
        add(legacyBoxedFloat(18), xml_hyphenation_zone, VXFloat::floatWithNumber(18));
        add(F::number(2), xml_hyphenation_limit, pf::num(2));
    }
    // Version 0 ends up with four objects (name, ID, alignment, margins) and version 5 with
    // twenty-five: three names, two first attributes, six from the block of version 2 with its
    // added flag, the next style name and thirteen of version 4.
    return {F::object({{"VXParagraphStyle", version}}, legacyObjectGroups(objects)),
            VXParagraphStyle::initWithNameStyleIDShortcutAttributes("Quote", "VXPS-q", version >= 1 ? QStringLiteral("\u2318Q") : QString(),
                                                                  attributes.get())};
}

// --- spread parts and pages -----------------------------------------------------

F legacyText(const char* text) { return F::attributed(text, {F::dictionary({F::string("font"), F::string("Times")})}, {{int(strlen(text)), 0}}); }

// Texts of older headers and footers knew no text languages: each run takes
// the default one, which is the none language until the user chooses one.
pf::Ref<pf::AttributedString> expectedLegacyText(const char* text)
{
    // The text is built from the same fixture the archive is written from, so text and font agree
    // by construction. A mutable copy is needed because the language has to be added afterwards.
    auto converted = pf::dynamicCast<pf::AttributedString>(expectedArchivedObject(legacyText(text)))->mutableCopy();
    // Covers the text from 0 to its length, 0 to 4 for "Head". The attribute is added, so the font
    // of the run stays.
    converted->addAttributeValueRange(kTextLanguageKey, pf::Ref<pf::Object>(VXTextLanguage::noneLanguage()),
                                      pf::makeRange(0, converted->length()));
    return converted;
}

// The version decides both the class version and the number of objects: four for version 0, six
// for 1 and 2, seven for 3. A sharedId other than 0 lets the same fixture appear twice in an
// archive as one stored object; the page style test relies on that.
F legacySpreadPart(int version, bool header, int sharedId = 0)
{
    std::vector<F> objects;
    // The background colour of version 3 goes in front of the flags, so it moves the position of
    // everything after it.
    if (version >= 3)
        objects.push_back(F::color(2, {0, 1, 0, 1}));
    objects.push_back(legacyBool(header));
    objects.push_back(legacyBool(true));
    objects.push_back(legacyText("Head"));
    objects.push_back(legacyText("Foot"));
    // 30 and 24 differ from each other and from the 20 expected when version 0 stores no heights,
    // so swapped or ignored heights are noticed.
    if (version >= 1) {
        objects.push_back(legacyBoxedFloat(30));
        objects.push_back(legacyBoxedFloat(24));
    }
    return F::object({{"VXSpreadPartAttributes", version}}, legacyObjectGroups(std::move(objects)), sharedId);
}

pf::Ref<VXSpreadPartAttributes> expectedLegacySpreadPart(int version, bool header)
{
    // Fills in what the given version did not store: a white background before version 3 and
    // heights of 20 for version 0. The automatic heights and the null background image are stored
    // by none of the versions and are expected throughout, even where explicit heights were read.
    VXSpreadPartAttributes::Values v;
    v.backgroundColor = version >= 3 ? pf::Ref<VXColor>(VXColor::greenColor()) : pf::Ref<VXColor>(VXColor::whiteColor());
    // Turning the header off changes this flag alone; header text and height stay. The first page
    // of version 1 page styles is compared with exactly such a part.
    v.hasHeader = header ? VXBool::yes() : VXBool::no();
    v.hasFooter = VXBool::yes();
    v.headerText = expectedLegacyText("Head");
    v.footerText = expectedLegacyText("Foot");
    v.headerHeight = VXFloat::floatWithNumber(version >= 1 ? 30 : 20);
    v.footerHeight = VXFloat::floatWithNumber(version >= 1 ? 24 : 20);
    v.autoHeaderHeight = VXBool::yes();
    v.autoFooterHeight = VXBool::yes();
    v.backgroundImage = VXPageBackgroundImage::nullImage();
    return VXSpreadPartAttributes::initWithValues(std::move(v));
}

// --- notes -----------------------------------------------------------------------

F legacyNoteSymbol(int supersub, int type, int format)
{
    // Three objects: the character attributes, the type and the format. The superscript value is
    // itself an archived object inside the dictionary, not a plain number.
    return F::object({{"VXNoteSymbolAttributes", 0}},
                     legacyObjectGroups({F::dictionary({F::string("characterSupersub"), legacyEnum("VXSupersubType", supersub)}),
                                         legacyEnum("VXNoteSymbolType", type), legacyEnum("VXNoteSymbolFormat", format)}));
}

pf::Ref<VXNoteSymbolAttributes> expectedLegacyNoteSymbol(int supersub, int type, int format)
{
    return VXNoteSymbolAttributes::initWithCharacterAttributesSymbolTypeSymbolFormat(
        pf::Dictionary::withStringKeys({{kCharacterSupersubKey, pf::Ref<pf::Object>(VXSupersubType::supersubWithValue(supersub))}}).get(),
        VXNoteSymbolType::noteSymbolTypeWithValue(type), VXNoteSymbolFormat::noteSymbolFormatWithValue(format));
}

// tabValue is an int and goes through legacyEnum, not legacyBool, so that a stored flag could also
// hold a value other than 0 and 1.
F legacyNoteStyle(int version, int tabValue)
{
    // The two symbols have different values, (1, 0, 0) for the reference and (0, 2, 3) for the
    // note itself, so reading them in the wrong order is caught.
    std::vector<F> objects = {F::string("Footnotes"), F::string("VXNS-f"), legacyNoteSymbol(1, 0, 0), legacyNoteSymbol(0, 2, 3),
                              legacyEnum("VXBool", tabValue), F::dictionary({F::string("characterMainFontSize"), F::real32(9)}),
                              legacyEnum("VXNotePosition", 1), legacyEnum("VXNoteIndexingType", 0), legacyBool(true),
                              legacyBoxedFloat(12), legacyBoxedFloat(8), legacyEnum("VXNoteSeperatorPlacement", 3)};
    // Like the flag of version 5 paragraph styles, this value was put in the middle: twelve
    // objects stand before it, and colour, width and coverage follow. Version 0 has fifteen
    // objects in total, version 1 sixteen.
    if (version >= 1)
        objects.push_back(legacyEnum("VXStrokeType", 4));
    objects.push_back(F::color(4, {0.5, 1}));
    objects.push_back(legacyBoxedFloat(0.5));
    objects.push_back(legacyBoxedFloat(40));
    return F::object({{"VXNoteStyle", version}}, legacyObjectGroups(std::move(objects)));
}

pf::Ref<VXNoteStyle> expectedLegacyNoteStyle(int version, int tabValue)
{
    VXNoteStyle::Values v;
    v.referenceSymbolAttributes = expectedLegacyNoteSymbol(1, 0, 0);
    v.noteSymbolAttributes = expectedLegacyNoteSymbol(0, 2, 3);
    // The old flag becomes an enumerated suffix: 0 gives suffix 0, and another value gives suffix
    // 1.
    v.noteSymbolSuffix = VXNoteSymbolSuffix::noteSymbolSuffixWithValue(tabValue ? 1 : 0);
    v.noteTextAttributes = pf::Dictionary::withStringKeys({{kCharacterMainSizeKey, pf::Number::withFloat(9)}});
    v.notePosition = VXNotePosition::notePositionWithValue(1);
    // Has no stored counterpart in either version; the reader supplies the 2.
    v.noteSplittingPermission = VXNoteSplittingPermission::noteSplittingPermissionWithValue(2);
    v.indexingType = VXNoteIndexingType::noteIndexingTypeWithValue(0);
    v.maySeparate = VXBool::yes();
    v.spaceAboveSeperator = VXFloat::floatWithNumber(12);
    v.spaceBelowSeperator = VXFloat::floatWithNumber(8);
    v.seperatorPlacment = VXNoteSeperatorPlacement::noteSeperatorPlacementWithValue(3);
    // Version 1 stores 4, which differs from the 1 expected for version 0, so a stored type that
    // was dropped cannot pass for the default.
    v.seperatorLineType = VXStrokeType::strokeTypeWithValue(version >= 1 ? 4 : 1);
    v.seperatorColor = VXColor::colorWithWhite(0.5);
    v.seperatorLineWidth = VXFloat::floatWithNumber(0.5);
    v.seperatorCoverage = VXFloat::floatWithNumber(40);
    return VXNoteStyle::initWithNameStyleIDValues("Footnotes", "VXNS-f", std::move(v));
}

// --- style sets ------------------------------------------------------------------

// An object of a class this system never read, such as older sets stored
// after their note styles.
F legacyUnknownObject(int n) { return F::object({{"VXOldPreference", 2}}, {{legacyInt(n)}, {F::string("passed over")}}); }

F legacyStyleSet(int version)
{
    // The position of the groups is part of the layout, and StyleSetsOfEveryVersion also relies on
    // it: it replaces the group at index 3, the character styles, to make a list of the wrong
    // kind.
    std::vector<std::vector<F>> groups = {{F::string("Classic")}, {F::string("VXSS-classic")}, {legacyInt(1)},
                                          {F::array({legacyCharacterStyleV3("Body Text", "VXCS-b", 12)})},
                                          {F::array({legacyParagraphStyle(5).fixture})},
                                          {F::array({})}};
    // The additional empty list is what makes room for section styles in version 3. Leaving it out
    // would let the reader take the next list in its place.
    if (version >= 3)
        groups.push_back({F::array({})});
    groups.push_back({F::array({})});
    groups.push_back({F::array({legacyNoteStyle(1, 1)})});
    // Written from version 1 on, directly after the note styles. No check of the tests looks at
    // this value, but it takes up a place in the sequence.
    if (version >= 1)
        groups.push_back({F::scalar('d', 0.5)});
    // Five objects for version 2 and six for version 3. The totals are eight groups for version 0,
    // nine for 1, fourteen for 2 and sixteen for 3.
    if (version >= 2)
        for (int i = 0; i < (version >= 3 ? 6 : 5); ++i)
            groups.push_back({legacyUnknownObject(i)});
    return F::object({{"VXStyleSet", version}}, std::move(groups));
}

} // namespace

// Adds nothing to StyleTest; it gives these tests a suite name of their own.
class LegacyStyles : public StyleTest {};

// Covers three layouts: single values in version 0, objects in versions 1 and 2, and variation
// dictionaries from version 3 on. The first two must end up as a style with one base variation
// that holds the same nine keys.
TEST_F(LegacyStyles, CharacterStylesOfEveryVersion)
{
    const F blue = F::color(2, {0, 0, 1, 1});
    for (bool hasSecondary : {false, true}) {
        // Version 0: fonts by family and face; the secondary script counts
        // only when the flag says there is a secondary font.
        const F v0 = F::object({{"VXCharacterStyle", 0}},
                               {{F::string("Body")}, {F::string("")}, {F::string("VXCS-1")}, {blue}, {F::string("Times")}, {F::string("Roman")},
                                {legacyFloat(13)}, {F::scalar('c', hasSecondary)}, {F::string("Arial")}, {F::string("Bold")}, {legacyFloat(90)},
                                {legacyInt(5)}, {legacyInt(2)}, {legacyInt(1)}});
        // Secondary font and scale are expected whether the flag is set or not; the flag decides
        // the script alone. The archive stores script 5 both times, and without the flag the
        // reader has to turn it into 0. Version 0 stored no superscript type, so none is expected.
        auto base = pf::Dictionary::withStringKeys({
            {kCharacterColorKey, pf::Ref<pf::Object>(VXColor::blueColor())},
            {kCharacterMainFontKey, VXCharacterFont::characterFontWithFamilyFace("Times", "Roman")},
            {kCharacterMainSizeKey, pf::Number::withFloat(13)},
            {kCharacterSecondaryFontKey, VXCharacterFont::characterFontWithFamilyFace("Arial", "Bold")},
            {kCharacterSecondaryFontScaleKey, pf::Number::withFloat(90)},
            {kCharacterSecondaryFontScriptKey, pf::Ref<pf::Object>(VXScript::scriptWithValue(hasSecondary ? 5 : 0))},
            {kCharacterDirectionKey, pf::Ref<pf::Object>(VXCharacterDirection::characterDirectionWithValue(2))},
            {kCharacterLineTypeKey, pf::Ref<pf::Object>(VXLineType::lineTypeWithValue(1))},
            {kCharacterSupersubKey, pf::Ref<pf::Object>(VXSupersubType::none())},
        });
        auto expected = VXCharacterStyle::initWithNameShortcutStyleIDVariations("Body", "", "VXCS-1", pf::Array::withObjects({base}).get());
        EXPECT_TRUE(legacyStylesEqual(expected.get(), readLegacyStyle<VXCharacterStyle>(v0).get())) << "has secondary " << hasSecondary;
    }

    // Versions 1 and 2: fonts and enumerated values as objects; version 2
    // adds the superscript type.
    for (int version : {1, 2}) {
        // Eleven objects, without the flag for a secondary font that version 0 had, so the stored
        // script 1 is taken as it is. The values differ from those of version 0.
        std::vector<F> objects = {F::string("Body"), F::string("B"), F::string("VXCS-2"), blue, legacyFont("Times", "Italic"), legacyFloat(10),
                                  legacyFont("Arial", "Regular"), legacyFloat(80), legacyEnum("VXScript", 1), legacyEnum("VXCharacterDirection", 1),
                                  legacyEnum("VXLineType", 17)};
        if (version == 2)
            objects.push_back(legacyEnum("VXSupersubType", 2));
        // The same keys as for version 0. The superscript type is 2 where version 2 stored it and
        // 0 for version 1, which has no twelfth object.
        auto base = pf::Dictionary::withStringKeys({
            {kCharacterColorKey, pf::Ref<pf::Object>(VXColor::blueColor())},
            {kCharacterMainFontKey, VXCharacterFont::characterFontWithFamilyFace("Times", "Italic")},
            {kCharacterMainSizeKey, pf::Number::withFloat(10)},
            {kCharacterSecondaryFontKey, VXCharacterFont::characterFontWithFamilyFace("Arial", "Regular")},
            {kCharacterSecondaryFontScaleKey, pf::Number::withFloat(80)},
            {kCharacterSecondaryFontScriptKey, pf::Ref<pf::Object>(VXScript::scriptWithValue(1))},
            {kCharacterDirectionKey, pf::Ref<pf::Object>(VXCharacterDirection::characterDirectionWithValue(1))},
            {kCharacterLineTypeKey, pf::Ref<pf::Object>(VXLineType::lineTypeWithValue(17))},
            {kCharacterSupersubKey, pf::Ref<pf::Object>(VXSupersubType::supersubWithValue(version == 2 ? 2 : 0))},
        });
        auto expected = VXCharacterStyle::initWithNameShortcutStyleIDVariations("Body", "B", "VXCS-2", pf::Array::withObjects({base}).get());
        EXPECT_TRUE(legacyStylesEqual(expected.get(), readLegacyStyle<VXCharacterStyle>(F::object({{"VXCharacterStyle", version}}, legacyObjectGroups(objects))).get()))
            << "version " << version;
    }

    // Version 3 and later keep the variation dictionaries as stored.
    EXPECT_TRUE(legacyStylesEqual(expectedLegacyCharacterStyleV3("Note", "VXCS-3", 9).get(),
                                  readLegacyStyle<VXCharacterStyle>(legacyCharacterStyleV3("Note", "VXCS-3", 9)).get()));
}

TEST_F(LegacyStyles, ParagraphStylesOfEveryVersion)
{
    for (int version = 0; version <= 5; ++version) {
        const LegacyParagraphCase c = legacyParagraphStyle(version);
        EXPECT_TRUE(legacyStylesEqual(c.expected.get(), readLegacyStyle<VXParagraphStyle>(c.fixture).get())) << "version " << version;
    }
    // Without an alignment, the stored values are not taken: all defaults.
    const F noAlignment = F::object({{"VXParagraphStyle", 2}},
                                    legacyObjectGroups({F::string("Bare"), F::string("VXPS-b"), F::string(""), F::nil(),
                                                        F::object({{"VXParagraphMargins", 0}}, {{legacyFloat(1)}, {legacyFloat(2)}, {legacyFloat(3)}}),
                                                        F::nil(), F::nil(), F::nil(), F::nil(), F::null()}));
    // The ten objects follow the version 2 layout: name, ID, empty shortcut, nil for the
    // alignment, margins 1, 2, 3, nil for tabs, line spacing and the two spaces, and null for the
    // associated style. The margins are well formed, yet they must not reach the result.
    auto bare = readLegacyStyle<VXParagraphStyle>(noAlignment);
    ASSERT_TRUE(bare);
    EXPECT_TRUE(bare->attributes()->isEqual(VXParagraphStyle::defaultAttributes().get()));

    // A later version than this system knows: a style of defaults, and the
    // console says why; what the archive held is passed over.
    ConsoleCapture console;
    // Raises the class version and leaves the groups alone, so the archive still holds the
    // twenty-five objects of version 5. The reader has to get past them without knowing their
    // layout.
    F later = legacyParagraphStyle(5).fixture;
    later.classChain.front().second = 6;
    // Must run while the console capture is alive, since the message is printed during decoding.
    auto unknown = readLegacyStyle<VXParagraphStyle>(later);
    ASSERT_TRUE(unknown);
    EXPECT_TRUE(console.lines().contains(QStringLiteral("Unknown version of paragraph style")));
    // Name, ID and shortcut are expected to be empty as well: not even the strings at the front of
    // the archive are taken over.
    EXPECT_TRUE(legacyStylesEqual(VXParagraphStyle::initWithNameStyleIDShortcutAttributes({}, {}, {}, pf::Dictionary::create().get()).get(),
                                  unknown.get()));
}

TEST_F(LegacyStyles, ListLevelsOverridesAndListStyles)
{
    const F symbolStyle = legacyCharacterStyleV3("Bullet", "VXCS-l", 10);
    // Seven groups in the order margin, indent and symbol position, symbol type, format, symbol
    // style, variation. Version 0 adds the int 77, which has no counterpart in expectedLevel: it
    // must be read and dropped, or what follows it is misread.
    const auto levelValues = [&](int version, const F& style) {
        std::vector<std::vector<F>> groups = {{legacyFloat(36)}, {legacyFloat(54)}, {legacyFloat(18)}, {legacyInt(1)}, {legacyInt(2)}, {style}, {legacyInt(3)}};
        if (version == 0)
            groups.push_back({legacyInt(77)});
        return groups;
    };
    // The style and its variation are two separate values in the archive, but the level keeps them
    // together in one dictionary of character attributes.
    const auto expectedLevel = [](VXCharacterStyle* style) {
        return VXListLevelAttributes::initWithMarginPositionIndentPositionSymbolPositionSymbolTypeSymbolFormatSymbolCharacterAttributes(
            36, 54, 18, 1, 2,
            pf::Dictionary::withStringKeys({{kCharacterStyleKey, pf::Ref<pf::Object>(style)},
                                            {kCharacterStyleVariationKey, pf::Ref<pf::Object>(VXCharacterStyleVariation::characterStyleVariationWithValue(3))}})
                .get());
    };
    const auto symbolStyleExpected = expectedLegacyCharacterStyleV3("Bullet", "VXCS-l", 10);
    for (int version : {0, 1}) {
        auto level = readLegacyStyle<VXListLevelAttributes>(F::object({{"VXListLevelAttributes", version}}, levelValues(version, symbolStyle)));
        EXPECT_TRUE(legacyStylesEqual(expectedLevel(symbolStyleExpected.get()).get(), level.get())) << "version " << version;

        // An override adds seven flags (the last two both standing for the
        // symbol's attributes); version 0 one flag more.
        auto groups = levelValues(version, F::nil());
        // The flags follow the complete values of the level, including the 77 of version 0,
        // because the values of the base class come first in the archive.
        for (int flag : {1, 0, 1, 0, 0, 0, 1})
            groups.push_back({F::scalar('c', flag)});
        // This flag is set, yet the expected overrides are the same for both versions, so it must
        // not turn on a bit.
        if (version == 0)
            groups.push_back({F::scalar('c', 1)});
        // The chain names the derived class first and its base after it, with a version for each.
        // The loop varies the version of the base; the override itself stays at 1.
        auto override = readLegacyStyle<VXListLevelAttributesOverride>(
            F::object({{"VXListLevelAttributesOverride", 1}, {"VXListLevelAttributes", version}}, groups));
        ASSERT_TRUE(override);
        // Bits count from the first flag. Of 1, 0, 1, 0, 0, 0, 1 the first sets bit 0 and the
        // third bit 2. The sixth and seventh share bit 5, and the seventh alone is enough to set
        // it: 0b100101.
        EXPECT_EQ(override->activeOverrides(), 0b100101u) << "version " << version;
        // A missing symbol style is the default character style.
        EXPECT_EQ(override->symbolCharacterAttributes()->objectForKey(kCharacterStyleKey), VXCharacterStyle::defaultCharacterStyle());
    }

    // Name, ID and an array with one level of version 1, built by the same levelValues as above,
    // so the list test depends on the level layout too.
    const F list = F::object({{"VXListStyle", 0}}, legacyObjectGroups({F::string("Bullets"), F::string("VXLS-1"),
                                                                      F::array({F::object({{"VXListLevelAttributes", 1}}, levelValues(1, symbolStyle))})}));
    auto expected = VXListStyle::initWithNameeStyleIDLevelAttributes("Bullets", "VXLS-1", pf::Array::withObjects({expectedLevel(symbolStyleExpected.get())}).get());
    EXPECT_TRUE(legacyStylesEqual(expected.get(), readLegacyStyle<VXListStyle>(list).get()));
}

TEST_F(LegacyStyles, SectionStylesOfBothVersions)
{
    for (int version : {0, 1}) {
        // Ten objects both versions share. Version 0 ends with eleven in total, version 1 with
        // twelve.
        std::vector<F> objects = {F::string("Two Columns"), F::string("VXSS-2"), F::number(2), legacyBool(false), legacyBoxedFloat(12),
                                  legacyEnum("VXStrokeType", 1), F::color(2, {1, 0, 0, 1}), legacyBoxedFloat(0.5), legacyBoxedFloat(2),
                                  legacyBoxedFloat(3)};
        // Version 0's eleventh object is of a class never read; it is passed over.
        if (version == 0)
            objects.push_back(legacyUnknownObject(11));
        else {
            // The background colour is an object that holds a colour and a flag for whether it is
            // drawn; the space above the column follows as a boxed float.
            objects.push_back(F::object({{"VXBackgroundColor", 0}}, {{F::color(4, {0.9, 1})}, {F::scalar('c', 1)}}));
            objects.push_back(legacyBoxedFloat(4));
        }
        VXSectionStyle::Values v;
        v.columnCount = pf::num(2);
        v.balanceColumns = VXBool::no();
        v.gutterWidth = VXFloat::floatWithNumber(12);
        v.gutterLineType = VXStrokeType::strokeTypeWithValue(1);
        v.gutterLineColor = VXColor::redColor();
        v.gutterLineWidth = VXFloat::floatWithNumber(0.5);
        v.gutterLineTopDistance = VXFloat::floatWithNumber(2);
        v.gutterLineBottomDistance = VXFloat::floatWithNumber(3);
        // For version 0 the unknown object must leave no trace: a clear background and no space
        // above the column. For version 1, 0.9 has no exact binary form, so the expected colour is
        // rounded to float first; values such as 0.5 do not need this.
        v.backgroundColor = version == 0 ? VXBackgroundColor::clearColor()
                                         : VXBackgroundColor::initWithColorIsDrawn(VXColor::colorWithWhite(float(0.9)), true);
        v.spaceAboveColumn = VXFloat::floatWithNumber(version == 0 ? 0 : 4);
        // Stored by neither version, so the reader has to fill it in.
        v.lineNumbering = VXLineNumbering::noLineNumbering();
        auto expected = VXSectionStyle::initWithNameStyleIDValues("Two Columns", "VXSS-2", std::move(v));
        EXPECT_TRUE(legacyStylesEqual(expected.get(), readLegacyStyle<VXSectionStyle>(F::object({{"VXSectionStyle", version}},
                                                                                                legacyObjectGroups(std::move(objects)))).get()))
            << "version " << version;
    }
}

TEST_F(LegacyStyles, SpreadPartsAndPageStyles)
{
    for (int version : {0, 1, 2, 3})
        EXPECT_TRUE(legacyStylesEqual(expectedLegacySpreadPart(version, true).get(),
                                      readLegacyStyle<VXSpreadPartAttributes>(legacySpreadPart(version, true)).get()))
            << "version " << version;

    // Version 0 pages: the first page is the odd part. Version 1: the first
    // page's own header visibility makes it differ; the page kind "even-odd"
    // makes even pages differ. Odd and even may be one stored part.
    for (int version : {0, 1}) {
        // The shared ID 1 and the use of the same fixture twice in the list below make odd and
        // even one stored part.
        const F odd = legacySpreadPart(3, true, 1);
        std::vector<F> objects = {F::string("Book"), F::string("VXAS-b"), legacyEnum("VXPageStyleType", 1), legacyEnum("VXPageNumberType", 2), odd, odd};
        if (version >= 1) {
            // The visibility of header and footer on the first page: no header, but a footer. The
            // odd part has both, so the first page really differs.
            objects.push_back(legacyBool(false));
            objects.push_back(legacyBool(true));
        }
        auto page = readLegacyStyle<VXPageStyle>(F::object({{"VXPageStyle", version}}, legacyObjectGroups(std::move(objects))));
        ASSERT_TRUE(page);
        // Margins and orientation are not stored and take their defaults. The stored page kind 1
        // gives different odd and even pages for both versions, though the two parts are the same.
        VXPageStyle::Values v;
        v.differentFirstPage = version >= 1 ? VXBool::yes() : VXBool::no();
        v.differentOddAndEven = VXBool::yes();
        v.numberType = VXPageNumberType::pageNumberTypeWithValue(2);
        v.marginsAndOrientation = VXPageMarginsAndOrientation::defaultMarginsAndOrientation();
        v.oddAttributes = expectedLegacySpreadPart(3, true);
        v.evenAttributes = v.oddAttributes;
        // For version 0 the first page equals the odd part, header included. For version 1 it is
        // the odd part with the header switched off.
        v.firstAttributes = expectedLegacySpreadPart(3, version == 0);
        auto expected = VXPageStyle::initWithNameStyleIDValues("Book", "VXAS-b", std::move(v));
        EXPECT_TRUE(legacyStylesEqual(expected.get(), page.get())) << "version " << version;
        // The deep comparison would also accept two equal copies; this asks that a part stored
        // once is still one part after reading.
        EXPECT_EQ(page->oddAttributes(), page->evenAttributes());
    }
}

TEST_F(LegacyStyles, NoteSymbolsAndNoteStyles)
{
    EXPECT_TRUE(legacyStylesEqual(expectedLegacyNoteSymbol(1, 7, 2).get(), readLegacyStyle<VXNoteSymbolAttributes>(legacyNoteSymbol(1, 7, 2)).get()));
    // Any value but 0 of the stored flag means a tab; version 0 separators
    // were solid; splitting is allowed anywhere.
    for (int version : {0, 1})
        for (int tab : {0, 1})
            EXPECT_TRUE(legacyStylesEqual(expectedLegacyNoteStyle(version, tab).get(), readLegacyStyle<VXNoteStyle>(legacyNoteStyle(version, tab)).get()))
                << "version " << version << ", tab " << tab;
}

TEST_F(LegacyStyles, StyleSetsOfEveryVersion)
{
    for (int version = 0; version <= 3; ++version) {
        // Adds the version to the failures reported inside the loop, including those from
        // readLegacyStyle, which does not know it.
        SCOPED_TRACE("version " + std::to_string(version));
        auto set = readLegacyStyle<VXStyleSet>(legacyStyleSet(version));
        ASSERT_TRUE(set);
        EXPECT_EQ(set->name(), QStringLiteral("Classic"));
        EXPECT_EQ(set->stylesetID(), QStringLiteral("VXSS-classic"));
        EXPECT_EQ(set->lockingState(), VXStyleSetLockingState::lockingStateWithValue(1));
        // The paragraph style carries a character style of its own, "Emphasis", as its associated
        // style. It must not be counted among the character styles of the set.
        ASSERT_EQ(set->characterStylesArray()->count(), 1u);
        EXPECT_TRUE(legacyStylesEqual(expectedLegacyCharacterStyleV3("Body Text", "VXCS-b", 12).get(), set->characterStylesArray()->defaultStyle()));
        EXPECT_TRUE(legacyStylesEqual(legacyParagraphStyle(5).expected.get(), set->paragraphStylesArray()->defaultStyle()));
        EXPECT_TRUE(legacyStylesEqual(expectedLegacyNoteStyle(1, 1).get(), set->noteStylesArray()->defaultStyle()));
        EXPECT_EQ(set->listStylesArray()->count(), 0u);
        EXPECT_EQ(set->pageStylesArray()->count(), 0u);
        // Sets before version 3 had no section styles: the upgrade gives one,
        // as it gives every set its index, table and autotitle style.
        EXPECT_EQ(set->sectionStylesArray()->count(), version >= 3 ? 0u : 1u);
        EXPECT_EQ(set->indexStylesArray()->count(), 1u);
        EXPECT_EQ(set->tableStylesArray()->count(), 1u);
        EXPECT_EQ(set->autotitleStylesArray()->count(), 1u);
    }
    // A list that holds a style of another kind is refused.
    F wrongKind = legacyStyleSet(0);
    // A paragraph style that is valid in itself, put where character styles belong, so the refusal
    // comes from the kind and not from damaged data.
    wrongKind.groups[3] = {F::array({legacyParagraphStyle(1).fixture})};
    pf::Ref<pf::Error> error;
    // Calls readLegacyArchive directly, because readLegacyStyle would report the failed read as a
    // test failure.
    EXPECT_FALSE(readLegacyArchive(writeTypedStreamFixture(wrongKind), &error));
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->localizedDescription().contains(QLatin1String("character-styles"))) << legacyErrorText(error);
}

TEST_F(LegacyStyles, DecodedStylesMeetTheInstalledContext)
{
    // Has the same name, ID and content as the first style read below, so the two differ in
    // identity alone.
    auto existing = expectedLegacyCharacterStyleV3("Body", "VXCS-same", 12);
    auto context = VXMappingStyleContext::create();
    context->addStyle(existing.get());
    // Puts the context in place for character styles until the end of the test. It is declared
    // after the context and so is destroyed before it.
    VXStyleContextOverrideScope scope(context.get(), {VXStyleKind::Character});
    // Compares pointers: decoding an equal style must give back the object in the context, not a
    // new one with the same values.
    EXPECT_EQ(readLegacyStyle<VXCharacterStyle>(legacyCharacterStyleV3("Body", "VXCS-same", 12)).get(), existing.get());
    // Same name and ID, but size 14 instead of 12. Matching by ID alone would return the existing
    // style and lose the stored size.
    auto other = readLegacyStyle<VXCharacterStyle>(legacyCharacterStyleV3("Body", "VXCS-same", 14));
    EXPECT_NE(other.get(), existing.get());
}

TEST_F(LegacyStyles, UniqueCopiesOfOlderFactorySets)
{
    // The data of an older version: a sequential archive of the set itself,
    // or of a style-set package.
    auto factory = readLegacyStyle<VXStyleSet>(legacyStyleSet(3));
    ASSERT_TRUE(factory);
    // The second form takes the set that was just read, turns it into its file wrapper and
    // archives that, so both forms describe the same styles.
    const QByteArray forms[] = {writeTypedStreamFixture(legacyStyleSet(3)),
                                writeTypedStreamFixture(fileWrapperFixture(factory->styleSetFileWrapper().get()))};
    for (const QByteArray& data : forms) {
        auto copy = VXStyleSet::makeUniqueFromDefaultData(data);
        ASSERT_TRUE(copy);
        EXPECT_NE(copy->stylesetID(), factory->stylesetID());
        EXPECT_FALSE(copy->isDeeplyEqualIgnoreStyleIDs(factory.get(), true));   // the IDs of sets always count
        // Removes the one difference that counts in the comparison below, so this has to come
        // after the two checks that expect the sets to differ.
        copy->setStylesetID(factory->stylesetID());
        EXPECT_TRUE(copy->isDeeplyEqualIgnoreStyleIDs(factory.get(), true)) << "the same styles under new IDs";
        auto* body = copy->characterStylesArray()->defaultStyle();
        EXPECT_EQ(body->styleName(), QStringLiteral("Body Text"));
        // The style under the old name must have a new ID, which the comparison above cannot show
        // because it ignores style IDs.
        EXPECT_NE(body->styleID(), QStringLiteral("VXCS-b"));
    }
    // Bytes that are no archive give null, not a set of defaults.
    EXPECT_FALSE(VXStyleSet::makeUniqueFromDefaultData("not an archive"));
    // Nothing stays installed.
    EXPECT_EQ(VXStyleContextOverride(VXStyleKind::Character), nullptr);
}
