// Effective character attributes: every attribute family resolves from the
// run's own override, else from its character style's variation, else from
// the style's base variation; fonts, metrics and the font of each character
// follow the main and secondary font rules.
#include "paragraph/tests/ParagraphAttributesTestSupport.h"

#include "paragraph/attributes/VXEffectiveCharacterAttributes.h"

#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/features/VXOpenTypeFeatures.h"
#include "attributes/language/VXTextLanguage.h"
#include "attributes/values/VXAbsorelativeFloat.h"
#include "attributes/values/VXFloat.h"
#include "structures/changes/VXChangeAuthor.h"
#include "structures/changes/VXCharacterInsertionDeletion.h"
#include "typesetting/fonts/VXUnicodeTable.h"
#include "typesetting/glyphs/VXGGGlyph.h"
#include "typesetting/glyphs/VXGlyphRunAttributes.h"

#include "pf/String.h"

#include <cstring>
#include <functional>

namespace effective_character_tests {

using paratest::dict;
using paratest::obj;
using Effective = VXEffectiveCharacterAttributes;

// Shortens the resolver call for the tests below. The dictionary may be null, which one test uses,
// and the scale of 1 leaves sizes as they are.
pf::Ref<VXEffectiveCharacterAttributes> resolve(const pf::Ref<pf::Dictionary>& attributes, double scale = 1)
{
    return Effective::initWithTextAttributesAdditionalScale(attributes.get(), scale);
}

// Alpha is fixed at 1, and colourCode leaves it out, so the tests tell colours apart by red, green
// and blue alone.
pf::Ref<pf::Object> srgb(double r, double g, double b) { return obj(VXColor::colorWithRedGreenBlueAlpha(r, g, b, 1)); }
// Red counts 1, green 10, blue 100: one number tells the three colours apart.
double colourCode(const VXFColor& c) { return c.components[0] / 65535.0 + 10 * c.components[1] / 65535.0 + 100 * c.components[2] / 65535.0; }
// Makes a language whose OpenType tag is the value the tests read back. The id serves as both name
// and identifier, and the remaining fields stay empty.
pf::Ref<pf::Object> language(uint32_t tag, const char* id)
{
    return obj(VXTextLanguage::initWithNameIdentifierOpenTypeLanguageSpellingLanguageInputMethodID(id, id, tag, {}, {}));
}

// One row of the family table: the key, the three values stored under it, how to read the result,
// and what to expect from each source. Results are read as double so that one table can hold
// sizes, enums, flags and tags; a 32-bit tag fits a double exactly, so comparing with EXPECT_EQ is
// sound.
struct FamilyCase {
    const char* name;
    QString key;
    pf::Ref<pf::Object> base, variation, override;
    std::function<double(const Effective&)> read;
    // Expected results are kept apart from the stored values because some change on the way: a
    // relative weight of 3 reads as -3, and a colour reads as its code.
    double expectBase, expectVariation, expectOverride;
};

class EffectiveCharacterAttributes : public ::testing::Test {
protected:
    void SetUp() override { paratest::startUp(); }
};

// One row per attribute family: the base variation holds one value,
// variation D another, the run's override a third. A run in variation F
// (which holds nothing of its own) reads the base's.
TEST_F(EffectiveCharacterAttributes, EachFamilyTakesTheOverrideElseTheVariationElseTheBase)
{
    // Within a row the variation's value differs from both its neighbours. Families with two
    // values have to repeat one, as fill type does with 1, 0, 1. The override is tried on a run in
    // the variation, so it still has to replace a different value.
    const std::vector<FamilyCase> cases = {
        {"main size", kCharacterMainSizeKey, obj(pf::numDouble(12)), obj(pf::numDouble(18)), obj(pf::numDouble(7)),
         [](const Effective& e) { return e.mainFontSize(); }, 12, 18, 7},
        {"secondary scale", kCharacterSecondaryFontScaleKey, obj(pf::numDouble(100)), obj(pf::numDouble(80)),
         obj(pf::numDouble(50)), [](const Effective& e) { return e.secondaryFontScale(); }, 100, 80, 50},
        {"secondary script", kCharacterSecondaryFontScriptKey, obj(VXScript::scriptWithValue(0)),
         obj(VXScript::scriptWithValue(1)), obj(VXScript::scriptWithValue(5)),
         [](const Effective& e) { return e.secondaryFontScript(); }, 0, 1, 5},
        {"direction", kCharacterDirectionKey, obj(VXCharacterDirection::characterDirectionWithValue(0)),
         obj(VXCharacterDirection::characterDirectionWithValue(2)), obj(VXCharacterDirection::characterDirectionWithValue(1)),
         [](const Effective& e) { return e.direction(); }, 0, 2, 1},
        {"fill type", kCharacterFillTypeKey, obj(VXFillType::fillTypeWithValue(1)), obj(VXFillType::fillTypeWithValue(0)),
         obj(VXFillType::fillTypeWithValue(1)), [](const Effective& e) { return e.fillType(); }, 1, 0, 1},
        {"fill colour", kCharacterColorKey, srgb(1, 0, 0), srgb(0, 1, 0), srgb(0, 0, 1),
         [](const Effective& e) { return colourCode(e.fillColor()); }, 1, 10, 100},
        {"stroke type", kCharacterStrokeTypeKey, obj(VXStrokeType::strokeTypeWithValue(1)),
         obj(VXStrokeType::strokeTypeWithValue(3)), obj(VXStrokeType::strokeTypeWithValue(5)),
         [](const Effective& e) { return e.strokeType(); }, 1, 3, 5},
        {"stroke colour", kCharacterStrokeColorKey, srgb(1, 0, 0), srgb(0, 1, 0), srgb(0, 0, 1),
         [](const Effective& e) { return colourCode(e.strokeColor()); }, 1, 10, 100},
        // A relative weight is encoded as its negation.
        {"stroke weight", kCharacterStrokeWeightKey, obj(VXAbsorelativeFloat::absorelativeFloatWithAbsoluteValue(1)),
         obj(VXAbsorelativeFloat::absorelativeFloatWithRelativeValue(3)),
         obj(VXAbsorelativeFloat::absorelativeFloatWithAbsoluteValue(0.5)),
         [](const Effective& e) { return e.strokeWeight(); }, 1, -3, 0.5},
        {"line type", kCharacterLineTypeKey, obj(VXLineType::lineTypeWithValue(1)), obj(VXLineType::lineTypeWithValue(17)),
         obj(VXLineType::lineTypeWithValue(2)), [](const Effective& e) { return e.lineType(); }, 1, 17, 2},
        {"line stroke type", kCharacterLineStrokeTypeKey, obj(VXStrokeType::strokeTypeWithValue(1)),
         obj(VXStrokeType::strokeTypeWithValue(2)), obj(VXStrokeType::strokeTypeWithValue(9)),
         [](const Effective& e) { return e.lineStrokeType(); }, 1, 2, 9},
        {"line stroke colour", kCharacterLineStrokeColorKey, srgb(1, 0, 0), srgb(0, 1, 0), srgb(0, 0, 1),
         [](const Effective& e) { return colourCode(e.lineStrokeColor()); }, 1, 10, 100},
        {"line stroke weight", kCharacterLineStrokeWeightKey, obj(VXAbsorelativeFloat::absorelativeFloatWithAbsoluteValue(2)),
         obj(VXAbsorelativeFloat::absorelativeFloatWithAbsoluteValue(4)),
         obj(VXAbsorelativeFloat::absorelativeFloatWithRelativeValue(1)),
         [](const Effective& e) { return e.lineStrokeWeight(); }, 2, 4, -1},
        {"background type", kCharacterBackgroundTypeKey, obj(VXFillType::fillTypeWithValue(0)),
         obj(VXFillType::fillTypeWithValue(1)), obj(VXFillType::fillTypeWithValue(0)),
         [](const Effective& e) { return e.backgroundType(); }, 0, 1, 0},
        {"background colour", kCharacterBackgroundColorKey, srgb(1, 0, 0), srgb(0, 1, 0), srgb(0, 0, 1),
         [](const Effective& e) { return colourCode(e.backgroundColor()); }, 1, 10, 100},
        {"supersub", kCharacterSupersubKey, obj(VXSupersubType::none()), obj(VXSupersubType::superscript()),
         obj(VXSupersubType::subscript()), [](const Effective& e) { return e.supersubType(); }, 0, 1, 2},
        {"baseline shift", kCharacterBaselineShiftKey, obj(VXFloat::floatWithNumber(0)), obj(VXFloat::floatWithNumber(3)),
         obj(VXFloat::floatWithNumber(-2)), [](const Effective& e) { return e.baselineShift(); }, 0, 3, -2},
        {"tracking", kCharacterTrackingKey, obj(pf::num(0)), obj(pf::num(50)), obj(pf::num(-20)),
         [](const Effective& e) { return double(e.tracking()); }, 0, 50, -20},
        {"ligatures", kCharacterLigaturesKey, obj(VXBool::no()), obj(VXBool::yes()), obj(VXBool::no()),
         [](const Effective& e) { return e.ligatures(); }, 0, 1, 0},
        {"kashida", kCharacterKashidaKey, obj(VXBool::no()), obj(VXBool::yes()), obj(VXBool::no()),
         [](const Effective& e) { return e.kashida(); }, 0, 1, 0},
        {"OpenType features", kCharacterOpenTypeFeatureKey, obj(VXOpenTypeFeatures::featuresWithValue(0x4)),
         obj(VXOpenTypeFeatures::featuresWithValue(0x10)), obj(VXOpenTypeFeatures::featuresWithValue(0x22)),
         [](const Effective& e) { return e.openTypeFeatures(); }, 0x4, 0x10, 0x22},
        {"OpenType language", kTextLanguageKey, language(0x48454220, "he-test"), language(0x41524120, "ar-test"),
         language(0x53595220, "syr-test"), [](const Effective& e) { return e.openTypeLanguage(); }, 0x48454220,
         0x41524120, 0x53595220},
        {"case", kCharacterCaseTypeKey, obj(VXCaseType::caseTypeWithValue(0)), obj(VXCaseType::caseTypeWithValue(1)),
         obj(VXCaseType::caseTypeWithValue(2)), [](const Effective& e) { return e.caseType(); }, 0, 1, 2},
    };
    const auto variation = [](int v) { return obj(VXCharacterStyleVariation::characterStyleVariationWithValue(v)); };
    for (const FamilyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new style for each row keeps the values of one family from reaching the next row's
        // results.
        auto style = paratest::dejaVuStyle(12);
        // With ligatures on, the feature row's base value 0x4 would read as 0x5.
        style->setLigaturesInVariation(VXBool::no(), 0);   // keeps bit 0 out of the feature rows
        // Setting by key, instead of through a setter for each family, is what lets one loop serve
        // the whole table.
        style->setAttributeForKeyInVariation(c.base.get(), c.key, 0);
        style->setAttributeForKeyInVariation(c.variation.get(), c.key, 3);

        // A run that names no variation reads variation 0.
        EXPECT_EQ(c.read(*resolve(dict({{kCharacterStyleKey, obj(style)}}))), c.expectBase);
        EXPECT_EQ(c.read(*resolve(dict({{kCharacterStyleKey, obj(style)}, {kCharacterStyleVariationKey, variation(3)}}))),
                  c.expectVariation);
        // Variation 5 holds nothing for this key. The result must be the base's value and not that
        // of variation 3, which shows that the lookup does not search through other variations.
        EXPECT_EQ(c.read(*resolve(dict({{kCharacterStyleKey, obj(style)}, {kCharacterStyleVariationKey, variation(5)}}))),
                  c.expectBase);
        // The variation stays in place beside the override, so the override has to win over a
        // value that would otherwise apply.
        EXPECT_EQ(c.read(*resolve(dict(
                      {{kCharacterStyleKey, obj(style)}, {kCharacterStyleVariationKey, variation(3)}, {c.key, c.override}}))),
                  c.expectOverride);
    }
}

// Main and secondary font are resolved independently of each other, and each Unicode table must be
// the one belonging to the font that was chosen.
TEST_F(EffectiveCharacterAttributes, MainAndSecondaryFontsComeFromTheOverrideElseTheStyleWithTheirTables)
{
    auto style = paratest::dejaVuStyle(12);
    auto hebrew = paratest::characterFont("Noto Sans Hebrew", "Regular");
    style->setSecondaryFontInVariation(hebrew.get(), 0);
    auto fromStyle = resolve(dict({{kCharacterStyleKey, obj(style)}}));
    ASSERT_TRUE(fromStyle->mainFont());
    EXPECT_EQ(fromStyle->mainFont()->postscriptName(), QStringLiteral("DejaVuSans"));
    EXPECT_EQ(fromStyle->secondaryFont()->postscriptName(), QStringLiteral("NotoSansHebrew-Regular"));
    // If a table came from a different font than the one resolved, characters would be looked up
    // in one font and drawn from another.
    EXPECT_EQ(fromStyle->mainFontUnicodeTable(), fromStyle->mainFont()->unicodeTable());
    EXPECT_EQ(fromStyle->secondaryFontUnicodeTable(), fromStyle->secondaryFont()->unicodeTable());

    // Only the main font is overridden here. The secondary font must remain the style's Hebrew
    // one.
    auto overridden = resolve(dict({{kCharacterStyleKey, obj(style)},
                                    {kCharacterMainFontKey, obj(paratest::characterFont("Noto Sans Syriac", "Regular"))}}));
    EXPECT_EQ(overridden->mainFont()->postscriptName(), QStringLiteral("NotoSansSyriac-Regular"));
    EXPECT_EQ(overridden->secondaryFont()->postscriptName(), QStringLiteral("NotoSansHebrew-Regular"));
}

TEST_F(EffectiveCharacterAttributes, SizesBelowATenthCountAsOnePointThenTheAdditionalScaleApplies)
{
    auto style = paratest::dejaVuStyle(12);
    // The size is corrected first and scaled afterwards: 0.05 becomes 1, and times 2 gives 2,
    // while 0.1 is just large enough to stay. The NaN row needs care, since every ordered
    // comparison with NaN is false: a plain "size < 0.1" would let it through, yet the expected
    // result is 1 times 3.
    const struct {
        pf::Ref<pf::Object> size;
        double scale, expected;
    } cases[] = {
        {obj(pf::numDouble(0)), 2, 2},     {obj(pf::numDouble(0.05)), 2, 2}, {obj(pf::numDouble(0.1)), 1, 0.1},
        {obj(pf::numDouble(12)), 0.5, 6},  {obj(pf::numDouble(-4)), 1, 1},   {obj(pf::numDouble(std::nan(""))), 3, 3},
    };
    for (const auto& c : cases) {
        // The size is given as a run override, so the style's 12 does not enter the results. The
        // scale applies to overridden sizes too.
        auto e = resolve(dict({{kCharacterStyleKey, obj(style)}, {kCharacterMainSizeKey, c.size}}), c.scale);
        EXPECT_DOUBLE_EQ(e->mainFontSize(), c.expected) << pf::doubleValue(c.size) << " x " << c.scale;
    }
}

// The secondary font counts in the line metrics only if a script is assigned to it. Then each
// metric is the larger of the two fonts' values, each taken at its own size.
TEST_F(EffectiveCharacterAttributes, MetricsScaleWithTheSizeAndCoverTheSecondaryFontOnlyWhenItsScriptIsSet)
{
    auto style = paratest::dejaVuStyle(10);
    auto hebrewFont = paratest::characterFont("Noto Sans Hebrew", "Regular");
    style->setSecondaryFontInVariation(hebrewFont.get(), 0);
    // The scale is a percentage of the main size: 150 % of 10 points gives the 15 used for the
    // Hebrew metrics below.
    style->setSecondaryFontScaleInVariation(150, 0);
    VXFont* dejaVu = paratest::vxFont(paratest::characterFont("DejaVu Sans", "Book"));
    VXFont* hebrew = paratest::vxFont(hebrewFont);
    // Both fonts have to be present on the machine. The fatal check comes before their metrics are
    // read through the pointers.
    ASSERT_TRUE(dejaVu && hebrew);
    const VXFontMetrics main = ScaleMetrics(dejaVu->metrics(), 10);
    const VXFontMetrics secondary = ScaleMetrics(hebrew->metrics(), 15);
    ASSERT_GT(main.ascent, 0);

    // The style already has a secondary font and a scale, but no script for it, so the result must
    // equal the main font's metrics exactly.
    auto withoutScript = resolve(dict({{kCharacterStyleKey, obj(style)}}));
    EXPECT_TRUE(EqualFontMetrics(withoutScript->fontMetrics(), main));

    auto withScript = resolve(dict({{kCharacterStyleKey, obj(style)},
                                    {kCharacterSecondaryFontScriptKey, obj(VXScript::scriptWithValue(1))}}));
    const VXFontMetrics& m = withScript->fontMetrics();
    // The maximum is taken field by field, so ascent and descent may come from different fonts.
    EXPECT_EQ(m.ascent, std::max(main.ascent, secondary.ascent));
    EXPECT_EQ(m.descent, std::max(main.descent, secondary.descent));
    EXPECT_EQ(m.leading, std::max(main.leading, secondary.leading));
    EXPECT_EQ(m.underlinePosition, std::max(main.underlinePosition, secondary.underlinePosition));
    EXPECT_EQ(m.underlineThickness, std::max(main.underlineThickness, secondary.underlineThickness));
    EXPECT_EQ(m.xHeight, std::max(main.xHeight, secondary.xHeight));
    // Guards the checks above: if the Hebrew font were smaller in every field, each maximum would
    // equal the main font's value, and a resolver that ignored the secondary font would pass.
    EXPECT_FALSE(EqualFontMetrics(m, main)) << "the larger Hebrew font must show in the metrics";
}

TEST_F(EffectiveCharacterAttributes, LigaturesSwitchOnTheStandardLigatureBit)
{
    auto style = paratest::dejaVuStyle(12);
    // The features start at 0, so the 1 expected next can come from nothing but the ligature
    // switch.
    style->setOpentypeFeaturesInVariation(VXOpenTypeFeatures::featuresWithValue(0).get(), 0);
    style->setLigaturesInVariation(VXBool::yes(), 0);
    EXPECT_EQ(resolve(dict({{kCharacterStyleKey, obj(style)}}))->openTypeFeatures(), 1u);
    // The run's override of the ligature switch counts before the bit is added, which leaves the
    // features at 0 although the style says yes.
    auto off = resolve(dict({{kCharacterStyleKey, obj(style)}, {kCharacterLigaturesKey, obj(VXBool::no())}}));
    EXPECT_EQ(off->openTypeFeatures(), 0u);
}

// Covers the keys that stand on the run itself: tracked changes, markers, spelling marks and
// inline strings. A run without them gives zero, false or null, and a run with them returns their
// values.
TEST_F(EffectiveCharacterAttributes, TextOnlyKeysTrackedChangesMarkersSpellingAndInlineStrings)
{
    auto style = paratest::dejaVuStyle(12);
    auto plain = resolve(dict({{kCharacterStyleKey, obj(style)}}));
    EXPECT_EQ(plain->changeType(), 0);
    EXPECT_EQ(plain->markerType(), 0);
    EXPECT_FALSE(plain->spellingMark());
    EXPECT_FALSE(plain->inlineStringGlyphString());
    // A missing language has a value of its own here, unlike the change and marker types, which
    // read as 0.
    EXPECT_EQ(plain->openTypeLanguage(), VXEffectiveNoOpenTypeLanguage);

    // The two authors have different IDs, 42 and 77, so the checks below can tell whose change was
    // picked when a run carries both.
    auto inserter = VXChangeAuthor::initWithNameColorAuthorIDMarkupVisible("Ina", nullptr, 42, true);
    auto deleter = VXChangeAuthor::initWithNameColorAuthorIDMarkupVisible("Del", nullptr, 77, true);
    auto insertion = VXCharacterInsertionDeletion::initWithTypeIsReplaceAuthorTimeStamp(
        VXCharacterInsertionDeletionTypeInsertion, false, inserter.get(), 0);
    auto deletion = VXCharacterInsertionDeletion::initWithTypeIsReplaceAuthorTimeStamp(
        VXCharacterInsertionDeletionTypeDeletion, false, deleter.get(), 0);
    auto inserted = resolve(dict({{kCharacterStyleKey, obj(style)}, {kCharacterInsertionKey, obj(insertion)}}));
    EXPECT_EQ(inserted->changeType(), VXCharacterInsertionDeletionTypeInsertion);
    EXPECT_EQ(inserted->changeAuthorID(), 42u);
    // Text inserted and then deleted shows as deleted, by its deleter.
    auto both = resolve(dict({{kCharacterStyleKey, obj(style)},
                              {kCharacterInsertionKey, obj(insertion)},
                              {kCharacterDeletionKey, obj(deletion)}}));
    EXPECT_EQ(both->changeType(), VXCharacterInsertionDeletionTypeDeletion);
    EXPECT_EQ(both->changeAuthorID(), 77u);

    auto marked = resolve(dict({{kCharacterStyleKey, obj(style)},
                                {kMarkerKey, obj(VXMarkerType::markerTypeWithValue(3))},
                                {kCharacterSpellingKey, obj(VXBool::yes())},
                                {kInlineStringGlyphKey, obj(pf::str("1.2"))}}));
    EXPECT_EQ(marked->markerType(), 3);
    EXPECT_TRUE(marked->spellingMark());
    // Fatal because the next check reads the string, which is null for a run without the key.
    ASSERT_TRUE(marked->inlineStringGlyphString());
    EXPECT_EQ(pf::stringValue(marked->inlineStringGlyphString()), QStringLiteral("1.2"));
}

// Bad input must still give a result that can be used. A missing style behaves like the error
// style, and a variation out of range falls back to the base variation and is logged.
TEST_F(EffectiveCharacterAttributes, AMissingStyleOrAVariationOutOfRangeGivesANeutralResultAndALogLine)
{
    // The capture has to exist before anything is resolved, or the lines logged in between would
    // be missed.
    LogCapture log;
    auto noStyle = resolve(dict({}));
    auto error = resolve(dict({{kCharacterStyleKey, obj(VXCharacterStyle::errorStyle())}}));
    EXPECT_EQ(noStyle->mainFontSize(), error->mainFontSize());
    EXPECT_EQ(noStyle->backgroundType(), error->backgroundType());
    EXPECT_EQ(noStyle->mainFont(), error->mainFont());
    // A null dictionary is accepted as well and still gives a size greater than zero, so callers
    // can lay out text with the result.
    EXPECT_TRUE(resolve(nullptr)->mainFontSize() > 0);

    auto style = paratest::dejaVuStyle(12);
    // The base is moved to 30 so that the fallback is recognisable: 30 can come only from this
    // style's base variation, not from the 12 the style was made with.
    style->setMainFontSizeInVariation(30, 0);
    // These values try a variation just past the range, one below it and one far beyond it.
    for (int bad : {8, -1, 1000}) {
        // The index is stored as a plain number here, not as a variation object as in the other
        // tests, so the range check is made on the number as it was read.
        auto e = resolve(dict({{kCharacterStyleKey, obj(style)}, {kCharacterStyleVariationKey, obj(pf::num(bad))}}));
        EXPECT_EQ(e->mainFontSize(), 30) << bad;
    }
    EXPECT_TRUE(paratest::logged(log, "variation 1000 out of range"));
}

// One character with its script, and the font, size and glyph expected for it. The substituted
// flag is set for a font that is neither the main nor the secondary one. glyphZero marks
// characters that no font has, where the chosen font's glyph 0 is expected.
struct FontChoiceCase {
    const char* name;
    uint32_t character;
    int32_t script;
    const char* font;   // PostScript name; "substitute" for any other font
    double size;
    bool substituted;
    bool glyphZero;
};

// Main DejaVu Sans at 10 pt, secondary Noto Sans Hebrew at 80 % for the
// Hebrew script. DejaVu has Latin and Hebrew, Noto Sans Hebrew no Latin,
// neither Syriac; U+0378 is unassigned, so no font has it.
TEST_F(EffectiveCharacterAttributes, EachCharacterGetsTheFontTheSecondaryScriptAndTheFallbacksChoose)
{
    auto style = paratest::dejaVuStyle(10);
    style->setSecondaryFontInVariation(paratest::characterFont("Noto Sans Hebrew", "Regular").get(), 0);
    // 80 % of 10 points gives 8, so the size alone shows whether the secondary or the main font's
    // size was used.
    style->setSecondaryFontScaleInVariation(80, 0);
    style->setSecondaryFontScriptInVariation(VXScript::scriptWithValue(1), 0);
    auto e = resolve(dict({{kCharacterStyleKey, obj(style)}}));
    // The script picks the font to try first, and the other font follows. A Latin letter in the
    // secondary script falls back to DejaVu at the full 10 points and does not count as
    // substituted. When neither font has the character, a substitute takes the size of the
    // script's font: 10 for script 7 and 8 for script 1. If no substitute is found either, the
    // script's font stays, with glyph 0.
    const FontChoiceCase cases[] = {
        {"Latin in the main font", 'A', 2, "DejaVuSans", 10, false, false},
        {"Hebrew in the secondary font", 0x05D0, 1, "NotoSansHebrew-Regular", 8, false, false},
        {"secondary script, only the main font has it", 'A', 1, "DejaVuSans", 10, false, false},
        {"other script, neither font has it", 0x0710, 7, "substitute", 10, true, false},
        {"secondary script, neither font has it", 0x0710, 1, "substitute", 8, true, false},
        {"no font at all has it", 0x0378, 2, "DejaVuSans", 10, false, true},
        {"secondary script, no font at all has it", 0x0378, 1, "NotoSansHebrew-Regular", 8, false, true},
    };
    for (const FontChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        double size = 0;
        uint16_t glyph = 0;
        bool substituted = false;
        VXFont* font = e->glypherForCharScriptSizeGlyphIDWasSubStituted(c.character, c.script, &size, &glyph, &substituted);
        ASSERT_TRUE(font);
        // Which font steps in depends on what the machine has installed, so the test checks only
        // that it is neither of the style's two.
        if (QLatin1String(c.font) == QLatin1String("substitute")) {
            EXPECT_NE(font->postscriptName(), QStringLiteral("DejaVuSans"));
            EXPECT_NE(font->postscriptName(), QStringLiteral("NotoSansHebrew-Regular"));
        } else {
            EXPECT_EQ(font->postscriptName(), QLatin1String(c.font));
        }
        EXPECT_EQ(size, c.size);
        EXPECT_EQ(substituted, c.substituted);
        EXPECT_EQ(glyph, c.glyphZero ? 0 : font->getGlyphID(c.character));
        // Glyph 0 and VXNoGlyph are different answers. Glyph 0 is the font's own shape for a
        // missing character and can be drawn; VXNoGlyph means that there is no font to draw with.
        EXPECT_NE(glyph, VXNoGlyph);
    }
}

// A font this machine lacks, made without a stand-in as an import makes the
// fonts of its table (and a trait stepped from one), draws in the stand-in
// the same font gets when the document is read from its package: no word of
// a missing face is blank, and every program draws the same glyphs.
TEST_F(EffectiveCharacterAttributes, AMissingFontDrawsInTheStandInItsPackageGets)
{
    for (const char* face : {"Regular", "Bold", "Italic", "Bold Italic"}) {
        SCOPED_TRACE(face);
        // A family of its own for each face: the first substitution enters
        // every face of the stand-in.
        const QString family = QStringLiteral("No Such Family Anywhere ") + QLatin1String(face);
        auto missing = paratest::characterFont(family, face);
        // A precondition: the font object must come without a usable font, or the resolver would
        // have nothing to replace.
        ASSERT_FALSE(paratest::vxFont(missing));
        auto e = resolve(dict({{kCharacterStyleKey, obj(paratest::dejaVuStyle(12))},
                               {kCharacterMainFontKey, obj(missing)},
                               {kCharacterSecondaryFontKey, obj(missing)}}));
        auto read = VXCharacterFont::initWithFamilyFaceCreateFMSubstitute(pf::str(family), pf::str(face), true);
        ASSERT_TRUE(paratest::vxFont(read));
        // Compares the pointers: both ways must lead to the same font object, not just to fonts
        // that look alike.
        EXPECT_EQ(e->mainFont(), paratest::vxFont(read));
        EXPECT_FALSE(EqualFontMetrics(e->fontMetrics(), VXFontMetrics{}));
        double size = 0;
        // Glyph and flag start with the opposite of what is expected, so a call that leaves them
        // untouched fails the checks.
        uint16_t glyph = VXNoGlyph;
        bool substituted = true;
        EXPECT_EQ(e->glypherForCharScriptSizeGlyphIDWasSubStituted('A', 2, &size, &glyph, &substituted), e->mainFont());
        EXPECT_NE(glyph, VXNoGlyph);
        EXPECT_FALSE(substituted);
    }
}

TEST_F(EffectiveCharacterAttributes, WithoutAnyFontACharacterHasNoGlyphAndZeroMetrics)
{
    // A font with no family (a face only) names nothing to draw with.
    auto open = VXCharacterFont::characterFontWithFamilyFace(QString(), QStringLiteral("Regular"));
    ASSERT_TRUE(open->isGenericFont());
    auto e = resolve(dict({{kCharacterStyleKey, obj(paratest::dejaVuStyle(12))},
                           {kCharacterMainFontKey, obj(open)},
                           {kCharacterSecondaryFontKey, obj(open)}}));
    // Zero metrics are the result when neither font can be loaded, so code that divides by a
    // metric has to allow for this case.
    EXPECT_TRUE(EqualFontMetrics(e->fontMetrics(), VXFontMetrics{}));
    double size = 0;
    // Here the glyph starts at 0 because VXNoGlyph is expected, the reverse of the previous test;
    // the call has to write it.
    uint16_t glyph = 0;
    bool substituted = true;
    EXPECT_FALSE(e->glypherForCharScriptSizeGlyphIDWasSubStituted('A', 2, &size, &glyph, &substituted));
    EXPECT_EQ(glyph, VXNoGlyph);
    EXPECT_FALSE(substituted);

    // A secondary font that names nothing leaves its script to the main font.
    auto style = paratest::dejaVuStyle(10);
    // Script 1 is assigned to the secondary font, but the run overrides that font with one that
    // names nothing. Characters of the script must then go to the main font instead of ending
    // without a glyph.
    style->setSecondaryFontScriptInVariation(VXScript::scriptWithValue(1), 0);
    auto halfMissing = resolve(dict({{kCharacterStyleKey, obj(style)}, {kCharacterSecondaryFontKey, obj(open)}}));
    // DejaVu has U+05D0, so that one gets a real glyph, while no font has U+0378, which gets glyph
    // 0. Both come at the main font's full size of 10.
    for (uint32_t character : {0x05D0u, 0x0378u}) {
        VXFont* font = halfMissing->glypherForCharScriptSizeGlyphIDWasSubStituted(character, 1, &size, &glyph, &substituted);
        ASSERT_TRUE(font) << character;
        EXPECT_EQ(font, halfMissing->mainFont());
        EXPECT_EQ(size, 10);
        EXPECT_EQ(glyph, character == 0x0378u ? 0 : font->getGlyphID(character));
    }
}

// Fills one glyph record twice. The first fill starts from leftover bytes and shows which fields
// are written, reset or kept; the second reuses the record for a character that the main font
// lacks.
TEST_F(EffectiveCharacterAttributes, AGlyphRecordHoldsTheCharacterItsFontAndTheDatabaseClassesAndNothingElse)
{
    auto e = resolve(dict({{kCharacterStyleKey, obj(paratest::dejaVuStyle(11))}}));
    VXGGGlyph glyph;
    // With every byte set, a field that the fill forgets shows as rubbish instead of an accidental
    // zero. The cast to void* tells the compiler that overwriting the object's raw bytes is
    // intended.
    std::memset(static_cast<void*>(&glyph), 0xAB, sizeof glyph);   // what an earlier use left
    // This flag is the exception to the reset: it belongs to the caller, is set before the fill
    // and must still be 1 afterwards.
    glyph.fForceBreakBefore = 1;
    // The arguments are the character, its script 5, offset 17, one used character, the record and
    // run index 3. Offset and run index differ, so a swap of the two would be noticed.
    e->fillGlyphGlyphForCharacterScriptOffsetUsedCharactersGlyphRunIndex(0x0628, 5, 17, 1, &glyph, 3);
    EXPECT_EQ(glyph.fGlyphUnicode, 0x0628u);
    EXPECT_EQ(glyph.fGlyphOffset, 17u);
    // The record does not hold the script number 5 that was passed in, but a 32-bit value in its
    // place.
    EXPECT_EQ(glyph.fGlyphScript, 0x44464C54u);
    EXPECT_EQ(glyph.fGlyphGlypher, e->mainFont());
    EXPECT_EQ(glyph.fGlyphScale, 11);
    EXPECT_EQ(glyph.fGlyphGID, e->mainFont()->getGlyphID(0x0628));
    EXPECT_EQ(glyph.fGlyphRunIndex, 3u);
    EXPECT_EQ(glyph.fGlyphDirection, VXUDBGetCharacaterDirection(0x0628));
    EXPECT_EQ(glyph.fGlyphJoiningClass, VXUDBGetArabicJoiningClass(0x0628));
    // The two checks before compare with the database functions; this one fixes the direction
    // class as a constant, so a database that answers wrongly for this letter is noticed too.
    EXPECT_EQ(glyph.fGlyphDirection, VXDirAL);
    EXPECT_EQ(glyph.fGlyphCharacterCount, 1u);
    EXPECT_EQ(glyph.fGlyphContextualFormType, VXContextualFormIsolated);
    EXPECT_EQ(glyph.fGlyphKashidaExtension, 0);
    EXPECT_EQ(glyph.fClusterSize, 0u);
    EXPECT_EQ(glyph.fOffsetInsideCluster, 0u);
    // From here on the fields belong to later steps such as shaping and positioning. They must
    // start at zero, because a reused record would otherwise carry old positions into the new
    // line.
    EXPECT_EQ(glyph.fGlyphX.fInt, 0);
    EXPECT_EQ(glyph.fGlyphY.fInt, 0);
    EXPECT_EQ(glyph.fGlyphTrackingExtra.fInt, 0);
    EXPECT_EQ(glyph.fGlyphYExtra, 0);
    EXPECT_EQ(glyph.fBaseIndex, 0u);
    EXPECT_EQ(glyph.fGlyphDefinition, 0);
    EXPECT_EQ(glyph.fGlyphDirLevel, 0);
    EXPECT_EQ(glyph.fGlyphIsPartial, 0u);
    // The flags are joined with OR, so a single one left set makes the result differ from 0.
    EXPECT_EQ(glyph.fGlyphCanBreakLineBefore | glyph.fGlyphIsMarker | glyph.fGlyphMarkedForStretch
                  | glyph.fGlyphMarkedForKashida | glyph.fGlyphUsingSubstituteFont,
              0);
    EXPECT_EQ(glyph.fForceBreakBefore, 1);

    // The same record is used again without clearing. The substitute flag, 0 after the first fill,
    // must now turn to 1, and the font must no longer be the main one.
    e->fillGlyphGlyphForCharacterScriptOffsetUsedCharactersGlyphRunIndex(0x0710, 7, 0, 1, &glyph, 0);
    EXPECT_EQ(glyph.fGlyphUsingSubstituteFont, 1);
    EXPECT_NE(glyph.fGlyphGlypher, e->mainFont());
}

// Sets nearly every drawing and shaping value as a run override and checks that each arrives in
// its own field of the run record, which later stages read in place of the attributes.
TEST_F(EffectiveCharacterAttributes, ARunRecordCarriesEveryDrawingAndShapingValueAndNoInlineElement)
{
    auto style = paratest::dejaVuStyle(9);
    auto author = VXChangeAuthor::initWithNameColorAuthorIDMarkupVisible("Ina", nullptr, 5, true);
    // Fill, stroke and line stroke have three different colours, blue, green and red, so values
    // that end up in each other's fields are detected by their codes.
    auto e = resolve(dict({{kCharacterStyleKey, obj(style)},
                           {kCharacterColorKey, srgb(0, 0, 1)},
                           {kCharacterStrokeTypeKey, obj(VXStrokeType::strokeTypeWithValue(4))},
                           {kCharacterStrokeColorKey, srgb(0, 1, 0)},
                           {kCharacterStrokeWeightKey, obj(VXAbsorelativeFloat::absorelativeFloatWithAbsoluteValue(1.5))},
                           {kCharacterLineTypeKey, obj(VXLineType::lineTypeWithValue(17))},
                           {kCharacterLineStrokeTypeKey, obj(VXStrokeType::strokeTypeWithValue(2))},
                           {kCharacterLineStrokeColorKey, srgb(1, 0, 0)},
                           {kCharacterLineStrokeWeightKey, obj(VXAbsorelativeFloat::absorelativeFloatWithRelativeValue(2))},
                           {kCharacterBackgroundTypeKey, obj(VXFillType::fillTypeWithValue(1))},
                           {kCharacterBackgroundColorKey, srgb(0, 1, 0)},
                           {kCharacterDeletionKey, obj(VXCharacterInsertionDeletion::initWithTypeIsReplaceAuthorTimeStamp(
                                                       VXCharacterInsertionDeletionTypeDeletion, false, author.get(), 0))},
                           {kCharacterBaselineShiftKey, obj(VXFloat::floatWithNumber(2.5))},
                           {kCharacterDirectionKey, obj(VXCharacterDirection::characterDirectionWithValue(2))},
                           {kCharacterSupersubKey, obj(VXSupersubType::subscript())},
                           {kMarkerKey, obj(VXMarkerType::markerTypeWithValue(4))},
                           {kCharacterSpellingKey, obj(VXBool::yes())},
                           {kCharacterKashidaKey, obj(VXBool::yes())},
                           {kCharacterLigaturesKey, obj(VXBool::yes())},
                           {kCharacterOpenTypeFeatureKey, obj(VXOpenTypeFeatures::featuresWithValue(0x40))},
                           {kTextLanguageKey, language(0x44455520, "de-test")},
                           {kCharacterCaseTypeKey, obj(VXCaseType::caseTypeWithValue(2))},
                           {kCharacterTrackingKey, obj(pf::num(-15))}}));
    VXGlyphRunAttributes run;
    // The record is filled with non-zero bytes so that the zeros and the null pointer expected at
    // the end must really have been written.
    std::memset(static_cast<void*>(&run), 0xCD, sizeof run);
    e->fillGlyphRunAttributes(&run);
    // The fill type is not overridden, so it is compared with what the resolver itself reports for
    // this style.
    EXPECT_EQ(run.fillType, e->fillType());
    EXPECT_EQ(colourCode(run.fillColor), 100);
    EXPECT_EQ(run.strokeType, 4);
    EXPECT_EQ(colourCode(run.strokeColor), 10);
    EXPECT_EQ(run.strokeWeight, 1.5);
    EXPECT_EQ(run.lineType, 17);
    EXPECT_EQ(run.lineStrokeType, 2);
    EXPECT_EQ(colourCode(run.lineStrokeColor), 1);
    // The sign carries the kind of weight: the relative 2 becomes -2, while the absolute stroke
    // weight of 1.5 above stays positive. Code that reads the record must check the sign before
    // using the number as a width.
    EXPECT_EQ(run.lineStrokeWeight, -2);
    EXPECT_EQ(run.backgroundType, 1);
    EXPECT_EQ(colourCode(run.backgroundColor), 10);
    EXPECT_EQ(run.characterInsertionDeletionType, VXCharacterInsertionDeletionTypeDeletion);
    EXPECT_EQ(run.characterInsertionDeletionAuthorID, 5u);
    EXPECT_EQ(run.baselineShift, 2.5);
    EXPECT_TRUE(EqualFontMetrics(run.fontMetrics, e->fontMetrics()));
    EXPECT_EQ(run.direction, 2);
    EXPECT_EQ(run.supersubType, 2);
    EXPECT_EQ(run.markerType, 4);
    EXPECT_EQ(run.spellingMark, 1);
    EXPECT_EQ(run.kashida, 1);
    EXPECT_EQ(run.ligatures, 1);
    // The ligature bit is included in the record's features too: 0x40 | 0x1 = 0x41. The separate
    // ligatures field holds the switch itself.
    EXPECT_EQ(run.opentypeFeatures, 0x41u);
    EXPECT_EQ(run.openTypeLanguage, 0x44455520u);
    EXPECT_EQ(run.caseType, 2);
    EXPECT_EQ(run.tracking, -15);
    // Resolved text attributes know nothing of inline objects, so these fields are cleared here.
    // Code that puts an inline element into a run has to set them after this fill, or its values
    // would be overwritten.
    EXPECT_EQ(run.objectDict, nullptr);
    EXPECT_EQ(run.inlineStartOffset, 0u);
    EXPECT_EQ(run.isHyperlink, 0);
    EXPECT_EQ(run.isExpandedStoryPoint, 0);
}

} // namespace effective_character_tests
