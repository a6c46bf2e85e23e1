// Character styles: resolution through variations, the changes that count,
// redundant overrides, variation matching, the summary, copying and equality,
// and the round trip through an archive with the style context.

#include "attributes/tests/StyleTestSupport.h"

#include "attributes/styles/character/VXAppliedCharacterAttributes.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/set/VXMappingStyleContext.h"
#include "attributes/styles/markers/VXMarkerNames.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

#include "pf/NotificationCenter.h"
#include "pf/String.h"
#include "pf/UserDefaults.h"

namespace {

class StyleCharacterTest : public StyleTest {};

pf::Ref<VXCharacterFont> font(const char* family, const char* face)
{
    return VXCharacterFont::characterFontWithFamilyFace(QString::fromLatin1(family), QString::fromLatin1(face));
}

TEST_F(StyleCharacterTest, NewStyleResolvesTheBaseDefaultsInEveryVariation)
{
    auto style = VXCharacterStyle::create();
    EXPECT_FALSE(style->hasVariations());
    EXPECT_TRUE(style->styleID().startsWith(QLatin1String("VXCS-")));
    // Variation 0 is the base and 1 to 7 are the variations over it, so a new style must give the
    // same answer for all eight.
    for (int v = 0; v < 8; ++v) {
        // The font is compared by value, while the colour and language checks below compare
        // pointers and so expect the shared instances.
        EXPECT_TRUE(pf::isEqual(style->mainFontInVariation(v), font("Noto Sans", "Regular").get()));
        EXPECT_EQ(style->mainFontSizeInVariation(v)->floatValue(), 12.0f);
        EXPECT_EQ(style->fillColorInVariation(v), VXColor::blackColor());
        EXPECT_EQ(style->textLanguageInVariation(v), VXTextLanguage::noneLanguage());
        EXPECT_EQ(style->languageInVariation_deprecated(v), nullptr) << "the old language has no default";
    }
}

TEST_F(StyleCharacterTest, VariationHoldsOnlyWhatDiffersFromTheBase)
{
    auto style = VXCharacterStyle::create();
    style->startModification();
    style->setMainFontSizeInVariation(14, 2);
    EXPECT_TRUE(style->hasVariation(2));
    EXPECT_EQ(style->mainFontSizeInVariation(2)->floatValue(), 14.0f);
    EXPECT_EQ(style->mainFontSizeInVariation(3)->floatValue(), 12.0f) << "other variations follow the base";
    style->setMainFontSizeInVariation(12, 2);
    EXPECT_FALSE(style->hasVariation(2)) << "a value equal to the base removes the variation's entry";
    // The size went from 12 to 14 and back to 12, yet the bracket reports a change: it records
    // that something was modified, not whether the end state differs from the start.
    EXPECT_TRUE(style->endModification());

    style->startModification();
    style->setMainFontSizeInVariation(12, 0);
    EXPECT_FALSE(style->endModification()) << "storing the base's own value is no change";

    LogCapture log;
    // Valid variations are 0 to 7, so 8 is the first one out of range. The setter logs an error
    // and stores nothing, which the check on hasVariations() confirms.
    style->setMainFontSizeInVariation(20, 8);
    EXPECT_EQ(log.messages(), QStringList{QStringLiteral("E: setAttribute:forKey:inVariation: bad variation")});
    EXPECT_FALSE(style->hasVariations());
}

TEST_F(StyleCharacterTest, BaseFamilyChangeCarriesVariationsOfThatFamilyAlong)
{
    auto style = VXCharacterStyle::create();
    style->setMainFontInVariation(font("Noto Sans", "Bold").get(), 1);
    style->setMainFontInVariation(font("Courier", "Italic").get(), 2);
    // The base has to change last, since the carrying over happens at the moment the base font is
    // set. Variation 1 shares the old family Noto Sans and moves to Times with its Bold face;
    // variation 2 has its own family, Courier, and is left alone.
    style->setMainFontInVariation(font("Times", "Regular").get(), 0);
    EXPECT_TRUE(pf::isEqual(style->mainFontInVariation(1), font("Times", "Bold").get()))
        << "the bold face of the base family stays the bold face";
    EXPECT_TRUE(pf::isEqual(style->mainFontInVariation(2), font("Courier", "Italic").get()));
}

TEST_F(StyleCharacterTest, CharacterStyleKeepsAChangeMadeOutsideABracket)
{
    auto style = VXCharacterStyle::create();
    style->setTrackingInVariation(pf::num(5).get(), 0);
    // Nothing is modified inside this bracket. It still ends with true because startModification()
    // does not clear the change that the setter recorded before it.
    style->startModification();
    EXPECT_TRUE(style->endModification());
}

TEST_F(StyleCharacterTest, RedundantOverridesAreThoseEqualToTheRunsVariation)
{
    auto style = VXCharacterStyle::create();
    // With nothing redundant the result is null, not an empty array, so callers must test it
    // before use.
    EXPECT_EQ(style->collectRedundentOverrideKeys(pf::Dictionary::create().get()), nullptr);

    style->setTrackingInVariation(pf::num(3).get(), 2);
    // The run is set in variation 2, so its values are compared with what that variation resolves
    // to: size 12 comes from the base and tracking 3 from the variation itself. Red differs from
    // the black default and must be kept. The variation key only selects what to compare with and
    // is not reported.
    auto run = pf::Dictionary::withStringKeys({
        {kCharacterStyleVariationKey, pf::Ref<pf::Object>(VXCharacterStyleVariation::characterStyleVariationWithValue(2))},
        {kCharacterMainSizeKey, pf::Number::withFloat(12)},   // inherited from the base: redundant
        {kCharacterTrackingKey, pf::num(3)},                  // the variation's own value: redundant
        {kCharacterColorKey, pf::Ref<pf::Object>(VXColor::redColor())},
        {kTextLanguageKey, pf::Ref<pf::Object>(VXTextLanguage::noneLanguage())},
    });
    auto keys = style->collectRedundentOverrideKeys(run.get());
    ASSERT_TRUE(keys);
    // Array equality depends on order, so this also fixes the order in which the keys are
    // collected: size, tracking, language.
    EXPECT_TRUE(keys->isEqual(pf::Array::withObjects({pf::str(kCharacterMainSizeKey), pf::str(kCharacterTrackingKey),
                                                      pf::str(kTextLanguageKey)})
                                  .get()))
        << keys->description().toStdString();
}

TEST_F(StyleCharacterTest, MatchingValuePrefersPositionThenLineThenItalicThenBold)
{
    // The value packs the traits into bits: bold in bit 0, italic in bit 1, the line type in bits
    // 2 and 3, the position in bits 4 and 5. Bold Italic with line type 1 and position 2 gives 3 +
    // 4 + 32 = 39.
    EXPECT_EQ(VXCharacterStyle::calculateMatchingValueWithFontLineTypeValueSuperseubTypeValue(
                  font("Times", "Bold Italic").get(), 1, 2),
              uint64_t(0b10'01'11));

    auto style = VXCharacterStyle::create();
    style->setMainFontInVariation(font("Noto Sans", "Bold").get(), 1);                    // score 1
    style->setMainFontInVariation(font("Noto Sans", "Italic").get(), 2);                  // score 2
    style->setMainFontInVariation(font("Noto Sans", "Italic").get(), 3);                  // score 2 too
    style->setSupersubTypeInVariation(VXSupersubType::superscript(), 4);                        // score 16
    // Each row gives a wanted value and the variation that should win. For 0b010011 variation 4
    // shares the position, worth 16, and beats italic with 2 and bold with 1. For 0b000011
    // variations 2 and 3 both score 2, and the lower one is taken.
    const struct {
        uint64_t value;
        int variation;
    } cases[] = {
        {0b000000, 0},   // nothing shared: the base
        {0b000001, 1},   // bold
        {0b000011, 2},   // italic outweighs bold; a tie goes to the lower variation
        {0b010011, 4},   // superscript outweighs both
        {0b001000, 0},   // a line type no variation has
    };
    // The value is printed in decimal when a row fails, so 0b010011 shows up as 19.
    for (const auto& c : cases)
        EXPECT_EQ(style->matchVariationWithVariationMatcingValue(c.value)->value(), c.variation) << c.value;
}

TEST_F(StyleCharacterTest, SummaryOfANewStyle)
{
    const QStringList lines = VXCharacterStyle::create()->summeryForVariation(0).split(QLatin1Char('\n'));
    // This has to be an ASSERT because the lines below index up to 12. The count also guards the
    // ending: split() keeps empty parts, so a line break after the last line would make 14.
    ASSERT_EQ(lines.size(), 13);
    EXPECT_EQ(lines[0], QStringLiteral("Main font: Noto Sans Regular 12.000"));
    EXPECT_EQ(lines[1], QStringLiteral("No secondary font"));
    EXPECT_TRUE(lines[2].startsWith(QLatin1String("Fill colour: ")));
    EXPECT_EQ(lines.mid(3, 4), (QStringList{QStringLiteral("No stroke"), QStringLiteral("No line"),
                                            QStringLiteral("No background"), QStringLiteral("Default direction")}));
    EXPECT_EQ(lines[8], QStringLiteral("Baseline shift: 0 pt"));
    EXPECT_EQ(lines[9], QStringLiteral("Ligatures on"));
    EXPECT_EQ(lines[10], QStringLiteral("Kashida on"));
    EXPECT_TRUE(lines[12].startsWith(QLatin1String("Case: "))) << "no line break after the last line";
}

TEST_F(StyleCharacterTest, CopyAndApplyFollowTheIdentityRules)
{
    auto style = VXCharacterStyle::initWithCharacterStyleName(QStringLiteral("Emphasis"));
    // The argument decides about the identity: true gives the copy a new ID, false keeps the old
    // one. The name is kept in both cases, which is why the comparisons below differ only in
    // whether they ignore the ID.
    auto fresh = pf::dynamicCast<VXCharacterStyle>(style->copyStyle(true));
    auto same = pf::dynamicCast<VXCharacterStyle>(style->copyStyle(false));
    EXPECT_TRUE(style->isEqualToStyleIgnoreNameIgnoreID(fresh.get(), false, true));
    EXPECT_FALSE(style->isEqualToStyleIgnoreNameIgnoreID(fresh.get(), false, false));
    EXPECT_TRUE(style->isEqualToStyleIgnoreNameIgnoreID(same.get(), false, false));
    EXPECT_TRUE(style->isDeeplyEqualIgnoreStyleIDs(fresh.get(), true));

    fresh->setTrackingInVariation(pf::num(1).get(), 0);
    EXPECT_EQ(style->trackingInVariation(0)->intValue(), 0) << "copies own their values";

    // At this point same still equals style in content and ID, so applyStyle() has nothing to take
    // over and returns false.
    same->startModification();
    EXPECT_FALSE(same->applyStyle(style.get()));
    EXPECT_FALSE(same->endModification()) << "applying an equal style changes nothing";

    // This copy differs from same only in its ID. applyStyle() therefore returns true and takes
    // the ID over, while endModification() returns false: the two results answer different
    // questions, and a caller that needs to know about redrawing must use the second.
    auto other = pf::dynamicCast<VXCharacterStyle>(style->copyStyle(true));
    same->startModification();
    EXPECT_TRUE(same->applyStyle(other.get()));
    EXPECT_EQ(same->styleID(), other->styleID());
    EXPECT_FALSE(same->endModification()) << "a new ID alone is no rendering change";
}

TEST_F(StyleCharacterTest, ArchiveRoundTripKeepsEveryVariationAndUsesTheContext)
{
    auto style = VXCharacterStyle::initWithCharacterStyleName(QStringLiteral("Quote"));
    // Only the base and variations 1 and 3 get something of their own to keep, so the archive has
    // to show that sparse variations survive as well.
    style->setShortcut(QStringLiteral("cmd-q"));
    style->setFillColorInVariation(VXColor::redColor(), 3);
    style->setMainFontInVariation(font("Times", "Italic").get(), 1);

    const QString xml = styleArchiveXML(pf::Dictionary::withStringKeys({{"v", style}}).get());
    // The style's body is written once, in a pool, under the reference cs-0.
    const QString pooled = elementText(xml, QStringLiteral("character-style ref='cs-0'"));
    EXPECT_EQ(childElementNames(pooled),
              (QStringList{"name", "shortcut", "unique-id", "variations"}));
    // All eight variations are written, including those that hold nothing, so that an element's
    // position gives its variation number.
    EXPECT_EQ(childElementNames(elementText(pooled, QStringLiteral("variations"))).size(), 8);
    EXPECT_NE(xml.indexOf(QLatin1String("<v>cs-0</v>")), -1) << "elsewhere only the reference is written";

    auto read = pf::dynamicCast<VXCharacterStyle>(styleRoundTrip(style, VXCharacterStyle::xmlBuilder()));
    ASSERT_TRUE(read);
    // Without a matching style in the context the read makes a new object, which must then equal
    // the original in name, ID and shortcut too.
    EXPECT_NE(read.get(), style.get());
    EXPECT_TRUE(read->isEqualToCharacterStyleIgnoreNameIgnoreIDIgnoreShortcut(style.get(), false, false, false));

    // With a context that already holds an equal style, that style comes back.
    auto context = VXMappingStyleContext::create();
    context->addStyle(style.get());
    // The override ends with this scope object. It is declared after the context, so it is
    // destroyed first and does not outlast the context it points to.
    VXStyleContextOverrideScope scope(context.get(), {VXStyleKind::Character});
    // This compares pointers: the result must be the very object held by the context, not an equal
    // copy.
    EXPECT_EQ(styleRoundTrip(style, VXCharacterStyle::xmlBuilder()).get(), style.get());
}

TEST_F(StyleCharacterTest, StyleElementWithMissingPartsStillHasEightVariations)
{
    // The hand-written style has one variation out of eight and neither a shortcut nor a unique
    // ID. Its only variation element is the base, so tracking 4 must show through in variation 7
    // as well.
    const QString xml = archiveWithRoot(
        QStringLiteral("<v>cs-0</v>"),
        QStringLiteral("<character-style ref='cs-0'><name>Thin</name><variations><variation><tracking value='4'/>"
                       "</variation></variations></character-style>"));
    auto root = styleUnarchivedXML(xml, {{"v", VXCharacterStyle::xmlBuilder()}});
    // The pointer is borrowed from root, so root has to stay alive for as long as style is used.
    auto* style = pf::as<VXCharacterStyle>(root ? root->objectForKey("v") : nullptr);
    ASSERT_TRUE(style);
    EXPECT_EQ(style->trackingInVariation(0)->intValue(), 4);
    EXPECT_EQ(style->trackingInVariation(7)->intValue(), 4) << "absent variations are empty, not missing";
    EXPECT_TRUE(style->shortcut().isEmpty());
    EXPECT_TRUE(pf::isEqual(style->mainFontInVariation(0), font("Noto Sans", "Regular").get()));
}

TEST_F(StyleCharacterTest, CacheMatchesStylesMadeFromTheSameFont)
{
    auto cache = VXCharacterStyleCache::create();
    // Both styles get the same font, size and colour but are separate objects. The name is built
    // from family, face and size, here "Times Regular 10.5".
    auto a = VXCharacterStyle::initWithMainFontFamilyFaceSizeColor("Times", "Regular", 10.5, VXColor::blackColor());
    auto b = VXCharacterStyle::initWithMainFontFamilyFaceSizeColor("Times", "Regular", 10.5, VXColor::blackColor());
    EXPECT_EQ(a->styleName(), QStringLiteral("Times Regular 10.5"));
    // The first style finds no match, is added and comes back itself. The second equals it apart
    // from the ID, so the cache returns the first one, and callers should go on with the returned
    // style, not with the one they passed in.
    EXPECT_EQ(cache->addOrMatchStyleIgnoreID(a.get(), true), a.get());
    EXPECT_EQ(cache->addOrMatchStyleIgnoreID(b.get(), true), a.get());
}

TEST_F(StyleCharacterTest, AppliedAttributesTakeOverridesOverTheStyle)
{
    auto style = VXCharacterStyle::create();
    style->setTrackingInVariation(pf::num(2).get(), 1);
    auto b = pf::Ref<pf::Object>(VXCharacterStyleVariation::characterStyleVariationWithValue(1));
    // Without a variation key the run counts as variation 0. The tracking of 2 lives in variation
    // 1 and stays unseen, so the base's 0 is the answer.
    auto onlyStyle = VXAppliedCharacterAttributes::appliedAttributesWithAttributes(
        pf::Dictionary::withStringKeys({{kCharacterStyleKey, style}}).get());
    EXPECT_EQ(onlyStyle->styleVariation()->value(), 0);
    EXPECT_EQ(onlyStyle->tracking()->intValue(), 0);
    EXPECT_TRUE(onlyStyle->ligatures());

    auto inB = VXAppliedCharacterAttributes::appliedAttributesWithAttributes(
        pf::Dictionary::withStringKeys({{kCharacterStyleKey, style}, {kCharacterStyleVariationKey, b}}).get());
    EXPECT_EQ(inB->tracking()->intValue(), 2);
    // A value on the run itself wins over the style: tracking is 9 from the run, 2 from variation
    // 1 once that override is absent, and 0 from the base when no variation is named.
    auto overridden = VXAppliedCharacterAttributes::appliedAttributesWithAttributes(
        pf::Dictionary::withStringKeys({{kCharacterStyleKey, style}, {kCharacterStyleVariationKey, b},
                                        {kCharacterTrackingKey, pf::num(9)}})
            .get());
    EXPECT_EQ(overridden->tracking()->intValue(), 9);

    // Equality goes by content: this object is made separately from an equal dictionary, while the
    // overridden one differs in tracking.
    auto again = VXAppliedCharacterAttributes::appliedAttributesWithAttributes(
        pf::Dictionary::withStringKeys({{kCharacterStyleKey, style}, {kCharacterStyleVariationKey, b}}).get());
    EXPECT_TRUE(inB->isEqualToAppliedCharacterAttributes(again.get()));
    EXPECT_FALSE(inB->isEqualToAppliedCharacterAttributes(overridden.get()));

    // With neither a style nor overrides there is nothing to resolve from, so the font is null and
    // the switches are off, although a new style has both switches on.
    auto bare = pf::make<VXAppliedCharacterAttributes>(pf::Dictionary::create().get(), true);
    EXPECT_EQ(bare->mainFont(), nullptr);
    EXPECT_FALSE(bare->ligatures());
    EXPECT_FALSE(bare->kashida());
}

TEST_F(StyleCharacterTest, MarkersCompareWithTheWildcardAndHashAlike)
{
    // 65535 is the wildcard. It equals a real marker from either side, but not 0, which means that
    // no marker is set.
    VXMarkerType* any = VXMarkerType::markerTypeWithValue(65535);
    VXMarkerType* none = VXMarkerType::markerTypeWithValue(0);
    VXMarkerType* three = VXMarkerType::markerTypeWithValue(3);
    VXMarkerType* four = VXMarkerType::markerTypeWithValue(4);
    EXPECT_TRUE(three->isEqual(any));
    EXPECT_TRUE(any->isEqual(three));
    EXPECT_FALSE(none->isEqual(any));
    EXPECT_FALSE(any->isEqual(none));
    EXPECT_FALSE(three->isEqual(four));
    // Equality is not transitive here: 3 and 4 both match the wildcard but not each other. Since
    // the wildcard must hash like each marker it matches, 3 and 4 must share a hash too, and a
    // hash made from the value would break lookups in hashed containers.
    EXPECT_EQ(three->hash(), any->hash()) << "objects that compare equal must hash alike";
}

TEST_F(StyleCharacterTest, MarkerNamesAndColours)
{
    LogCapture log;
    EXPECT_EQ(VXMarkerType::defaultMarkerNames()->count(), 8u);
    EXPECT_EQ(VXMarkerType::markerTypeWithValue(65535)->defaultMarkerName(), QStringLiteral("Any Marker"));
    EXPECT_EQ(VXMarkerType::markerTypeWithValue(0)->defaultMarkerName(), QStringLiteral("no marker"));
    EXPECT_TRUE(VXFColorsEqual(VXMarkerType::fColorWithMarkerTypeValue(5), VXFColorMakeGray(0.75, 1.0)));
    // No marker and any marker have no colour of their own, so both give white.
    EXPECT_TRUE(VXFColorsEqual(VXMarkerType::fColorWithMarkerTypeValue(0), VXFColorWhite()));
    EXPECT_TRUE(VXFColorsEqual(VXMarkerType::fColorWithMarkerTypeValue(65535), VXFColorWhite()));

    // A null pointer removes the name, and the lookup then gives an empty string. The names are
    // passed by pointer to allow this, which is why the next name needs a variable of its own.
    VXMarkerType::setMarkerNameForMarkerType(nullptr, 2);
    EXPECT_EQ(VXMarkerType::markerTypeWithValue(2)->defaultMarkerName(), QString());
    const QString name = QStringLiteral("Sky");
    // 9 is not a marker that can be renamed, so the call only logs an error.
    VXMarkerType::setMarkerNameForMarkerType(&name, 9);
    EXPECT_EQ(log.messages(), QStringList{QStringLiteral(
                                  "E: +[VXMarkerType setMarkerName:forMarkerType:] trying to set marker name to a non marker type: 9")});
    // The setter is static and works on the marker type as a whole, so a later lookup by value
    // sees the new colour. The expected colour is likewise built from the fColor() of red.
    VXMarkerType::setMarkerColorForMarkerType(VXColor::redColor(), 5);
    EXPECT_TRUE(VXMarkerType::markerTypeWithValue(5)->vxColor()->isEqual(
        VXColor::colorWithFColor(VXColor::redColor()->fColor()).get()));
}

TEST_F(StyleCharacterTest, RenamingAVariationStoresAllNamesAndAnnounces)
{
    // Renaming writes to the user defaults, so the sandbox has to be set up before the setter
    // runs.
    pftest::SandboxedHome home;
    int posted = 0;
    pf::Object* postedObject = nullptr;
    // The observer holds references to the two locals above. It has to be removed before they go
    // out of scope, so removal comes ahead of the ASSERTs, which can leave the test early.
    auto token = pf::NotificationCenter::defaultCenter().addObserver(
        VXCharacterStyleVariationNameChangedNotification, nullptr, [&](const pf::Notification& n) {
            ++posted;
            postedObject = n.object;
        });
    VXCharacterStyleVariation* b = VXCharacterStyleVariation::characterStyleVariationWithValue(1);
    EXPECT_EQ(b->variationName(), QStringLiteral("B"));
    b->setVariationName(QStringLiteral("Strong"));
    pf::NotificationCenter::defaultCenter().removeObserver(token);

    EXPECT_EQ(b->variationName(), QStringLiteral("Strong"));
    pf::Ref<pf::Array> stored = pf::UserDefaults::standard()->arrayForKey(VXCharacterStyleVariationNamesKey);
    ASSERT_TRUE(stored);
    // A rename stores the full list of eight names, not just the changed one, and the index in the
    // array is the variation's value. Here "Strong" sits at 1 and the untouched "Base" at 0.
    ASSERT_EQ(stored->count(), 8u);
    EXPECT_EQ(pf::stringValue(stored->objectAtIndex(1)), QStringLiteral("Strong"));
    EXPECT_EQ(pf::stringValue(stored->objectAtIndex(0)), QStringLiteral("Base"));
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(postedObject, b);
}

} // namespace
