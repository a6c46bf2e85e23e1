// Attribute dictionaries of runs: removing and taking out kinds of
// attributes, fresh-text attributes, resolution through styles, overrides,
// fonts and features, and the languages met by OpenType tag.

#include "text/testing/TextTestSupport.h"

#include "attributes/testing/TestCharacterFont.h"

#include "text/attributes/VXAttributeDictionaries.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/fonts/VXCharacterFont.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/colors/VXColor.h"
#include "attributes/styles/list/VXListLevelAttributesOverride.h"
#include "attributes/styles/list/VXListStyle.h"
#include "attributes/enums/VXNoteEnums.h"
#include "attributes/features/VXOpenTypeFeatures.h"
#include "attributes/styles/page/VXPageStyle.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/enums/VXSectionEnums.h"
#include "attributes/styles/section/VXSectionStyle.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "text/vocabulary/VXTextKeyLists.h"
#include "attributes/language/VXTextLanguage.h"

#include "pf/Null.h"
#include "pf/Set.h"

#include <gtest/gtest.h>

#include <functional>

using namespace texttest;

namespace {

class AttributeDictionaries : public ::testing::Test {
protected:
    // The test framework builds the fixture anew for each test, so this is set up before a test
    // body and torn down after it.
    TestFontRegistration fonts_;
};

// One entry under every key a run can carry.
pf::Ref<pf::MutableDictionary> everyKey()
{
    // Each value is the name of its own key. The lists have to cover whatever an operation may
    // take out: removedKeys compares against this dictionary, so a key that is not in it can never
    // be reported as removed. A key found in two lists is simply set twice.
    auto d = pf::MutableDictionary::create();
    QStringList keys = allCharacterAttributeKeys() + allParagraphAttributeKeys() + allListAttributeKeys(true)
                       + allSectionAttributeKeys() + allPageAttributeKeys() + allNoteOverrideKeys()
                       + allTrackChangesAttributes() + allInlineAttributes() + allContinuationAttributeKeys();
    keys << kAnnotationsKey;
    for (const QString& key : keys)
        d->setObjectForKey(pf::str(key), key);
    return d;
}

// Runs the operation on a copy and collects the keys that went missing. Keys the operation adds
// and values it replaces are not seen. The result is sorted because the dictionary's order says
// nothing about the order of the expected lists.
QStringList removedKeys(const std::function<void(pf::MutableDictionary*)>& operation)
{
    auto before = everyKey();
    auto after = before->mutableCopy();
    operation(after.get());
    QStringList removed;
    for (const auto& entry : *before)
        if (!after->objectForKey(entry.key))
            removed << pf::stringValue(entry.key);
    removed.sort();
    return removed;
}

QStringList sorted(QStringList keys)
{
    // Expected lists are joined from several sources and may name a key twice, while removedKeys
    // gives each key once.
    keys.removeDuplicates();
    keys.sort();
    return keys;
}

// Compares whole key lists, so an operation fails both for a key it leaves behind and for one it
// takes too many. New keys of a kind must be in the shared key lists to be covered here.
TEST_F(AttributeDictionaries, EachRemovalTakesExactlyItsKeys)
{
    // Style, level and level overrides only. The list cases expect a list key outside these to
    // survive the removal.
    const QStringList listKeysWithoutStarts = QStringList{kListStyleKey, kListLevel} + allListLevelOverrideKeys();
    struct Case {
        const char* name;
        std::function<void(pf::MutableDictionary*)> operation;
        QStringList keys;
    };
    // Removing a kind of attribute, such as character or section, also takes its change key,
    // whereas the cases for overrides name only the override keys. Inline removal takes insertions
    // and deletions too, and annotations only when its flag is true. The lambdas are there to fix
    // that flag, so that each entry has the same signature.
    const std::vector<Case> cases = {
        {"character", removeCharacterAttributes, allCharacterAttributeKeys() + QStringList{kCharacterAttributesChangeKey}},
        {"character overrides", removeCharacterOverrides, allCharacterOverrideKeys()},
        {"paragraph", removeParagraphAttributes, allParagraphAttributeKeys() + QStringList{kParagraphAttributesChangeKey}},
        {"paragraph overrides", removeParagraphOverrides, allParagraphOverrideKeys()},
        {"non-text paragraph overrides", removeNonTextParagraphOverrides, allNonTextParagraphOverrides()},
        {"continuation", removeContinuationAttributes, allContinuationAttributeKeys()},
        {"list", removeListAttributes, listKeysWithoutStarts + QStringList{kListAttributesChangeKey}},
        {"list except level", removeAllListAttributesExceptLevel,
         QStringList{kListStyleKey} + allListLevelOverrideKeys() + QStringList{kListAttributesChangeKey}},
        {"section", removeSectionAttributes, allSectionAttributeKeys() + QStringList{kSectionAttributesChangeKey}},
        {"section overrides", removeSectionOverrides, allSectionOverrideKeys()},
        {"page", removePageAttributes, allPageAttributeKeys() + QStringList{kPageAttributesChangeKey}},
        {"note overrides", removeNoteOverrides, allNoteOverrideKeys()},
        {"tracked changes", removeTrackChangesAttributes, allTrackChangesAttributes()},
        {"inline", [](pf::MutableDictionary* d) { removeInlineAttributes(d, false); },
         allInlineAttributes() + QStringList{kCharacterInsertionKey, kCharacterDeletionKey}},
        {"inline and annotations", [](pf::MutableDictionary* d) { removeInlineAttributes(d, true); },
         allInlineAttributes() + QStringList{kCharacterInsertionKey, kCharacterDeletionKey, kAnnotationsKey}},
        {"non-character", [](pf::MutableDictionary* d) { removeNonCharacterAttributes(d, false); },
         allPageAttributeKeys() + allSectionAttributeKeys() + allParagraphAttributeKeys() + listKeysWithoutStarts
             + allInlineAttributes()
             + QStringList{kPageAttributesChangeKey, kSectionAttributesChangeKey, kParagraphAttributesChangeKey,
                           kListAttributesChangeKey, kCharacterInsertionKey, kCharacterDeletionKey}},
    };
    // The name is printed with a failure, as all cases share this one line and the loop goes on
    // after a mismatch.
    for (const Case& c : cases)
        EXPECT_EQ(removedKeys(c.operation), sorted(c.keys)) << c.name;
}

TEST_F(AttributeDictionaries, ExtractionsAnswerTheirKindOrNothing)
{
    auto paragraphOnly = attrs({{"alignment", pf::num(1)}});
    auto characterOnly = attrs({{"characterColor", pf::num(1)}});
    // The two kinds differ when nothing matches: the character extraction gives null, the
    // paragraph extraction an empty dictionary. Callers of the first must test the result before
    // they use it.
    EXPECT_FALSE(dictionaryByExtractingCharacterAttributes(paragraphOnly.get()));
    ASSERT_TRUE(dictionaryByExtractingParagraphAttributes(characterOnly.get()));
    EXPECT_TRUE(dictionaryByExtractingParagraphAttributes(characterOnly.get())->isEmpty());

    auto all = everyKey();
    QStringList ranging;
    auto paragraphRanging = dictionaryByExtractingParagraphRangingAttributes(all.get());
    for (const auto& entry : *paragraphRanging)
        ranging << pf::stringValue(entry.key);
    // Compared without sorting, so the extraction must also yield the keys in this order:
    // paragraph, list, the two change keys, continuation.
    const QStringList expected = allParagraphAttributeKeys() + allListAttributeKeys(true)
                                 + QStringList{kParagraphAttributesChangeKey, kListAttributesChangeKey}
                                 + allContinuationAttributeKeys();
    EXPECT_EQ(ranging, expected);
    // The ranging form carries the change key and the plain form does not; code that needs to keep
    // tracked changes with a section has to take the ranging one.
    EXPECT_TRUE(dictionaryByExtractingSectionRangingAttributes(all.get())->objectForKey(kSectionAttributesChangeKey));
    EXPECT_FALSE(dictionaryByExtractingSectionAttributes(all.get())->objectForKey(kSectionAttributesChangeKey));
    EXPECT_TRUE(dictionaryByExtractingPageRangingAttributes(all.get())->objectForKey(kPageAttributesChangeKey));
    EXPECT_EQ(dictionaryByExtractingListAttributes(all.get(), false)->count(), 19u);

    // The strict form drops the inline note but keeps insertions and annotations. The other form
    // takes those as well, and its flag decides about the marker: gone with true, kept with false.
    auto strict = dictionaryByRemovingInlineAttributesStrict(all.get());
    EXPECT_TRUE(strict->objectForKey(kCharacterInsertionKey) && strict->objectForKey(kAnnotationsKey));
    EXPECT_FALSE(strict->objectForKey(kInlineNoteKey));
    auto loose = dictionaryByRemovingInlineAttributes(all.get(), true);
    EXPECT_FALSE(loose->objectForKey(kCharacterInsertionKey) || loose->objectForKey(kAnnotationsKey)
                 || loose->objectForKey(kMarkerKey));
    EXPECT_TRUE(dictionaryByRemovingInlineAttributes(all.get(), false)->objectForKey(kMarkerKey));
}

TEST_F(AttributeDictionaries, RangingComparisonsLookOnlyAtTheirKind)
{
    // Shares only the alignment with the next dictionary. The colours differ and the section style
    // is on one side, so the paragraph comparison must pass while the section comparison fails.
    auto a = attrs({{"alignment", pf::num(1)}, {kCharacterColorKey, pf::num(1)}, {kSectionStyleKey, pf::str("s")}});
    auto sameParagraph = attrs({{"alignment", pf::num(1)}, {kCharacterColorKey, pf::num(2)}});
    EXPECT_TRUE(haveSameParagraphRangingAttributes(a.get(), sameParagraph.get()));
    EXPECT_FALSE(haveSameSectionRangingAttributes(a.get(), sameParagraph.get()));   // absent on one side
    EXPECT_FALSE(haveSameParagraphRangingAttributes(a.get(), attrs({{"alignment", pf::num(2)}}).get()));
    // A list level on one side is enough to part two paragraphs with equal alignment, since list
    // attributes count as paragraph ranging.
    EXPECT_FALSE(haveSameParagraphRangingAttributes(sameParagraph.get(),
                                                    attrs({{"alignment", pf::num(1)}, {kListLevel, pf::num(1)}}).get()));
    // Neither side has a page key, and absent on both sides counts as the same.
    EXPECT_TRUE(haveSamePageRangingAttributes(a.get(), pf::Dictionary::create().get()));
    // They agree with comparing the extracted dictionaries.
    EXPECT_TRUE(dictionaryByExtractingParagraphRangingAttributes(a.get())
                    ->isEqual(dictionaryByExtractingParagraphRangingAttributes(sameParagraph.get()).get()));
}

TEST_F(AttributeDictionaries, NonNullOverridesLeaveOutNullsNullFontsAndStyles)
{
    // Five entries, of which two may come out: the style is no override, the colour is an explicit
    // null and the main font is the null font. The secondary font and the tracking remain, hence
    // the count of 2 below.
    auto style = VXCharacterStyle::initWithMainFontFamilyFaceSizeColor("Times", "Regular", 12, VXColor::blackColor());
    auto d = attrs({{kCharacterStyleKey, style},
                    {kCharacterColorKey, pf::Ref<pf::Object>(pf::Null::null())},
                    {kCharacterMainFontKey, VXCharacterFont::nullFont()},
                    {kCharacterSecondaryFontKey, VXCharacterFont::characterFontWithFamilyFace("Times", "Bold")},
                    {kCharacterTrackingKey, pf::num(3)}});
    auto extracted = dictionaryByExtractingNonNullCharacterOverrides(d.get());
    EXPECT_EQ(extracted->count(), 2u);
    EXPECT_TRUE(extracted->objectForKey(kCharacterSecondaryFontKey) && extracted->objectForKey(kCharacterTrackingKey));
    EXPECT_TRUE(hasNonNullCharacterAttributes(d.get()));

    // The flag set to true gives 26 entries without the kashida key, against 29 with false. These
    // counts have to be changed along with the set of character attributes.
    auto nulls = nullCharacterAttributesDictionary(true);
    EXPECT_FALSE(hasNonNullCharacterAttributes(nulls.get()));
    EXPECT_EQ(nulls->count(), 26u);
    EXPECT_FALSE(nulls->objectForKey(kCharacterKashidaKey));
    // A font is nulled by the null font object and not by the general null, so code that casts the
    // value to a font still gets one.
    EXPECT_TRUE(pf::as<VXCharacterFont>(nulls->objectForKey(kCharacterMainFontKey))->isNullFont());
    EXPECT_EQ(nullCharacterAttributesDictionary(false)->count(), 29u);
}

TEST_F(AttributeDictionaries, DeprecatedNoteKeysAreConvertedOnce)
{
    // Kept in a variable so that the test can check that the same object turns up under the new
    // key.
    auto position = pf::Ref<pf::Object>(VXNotePosition::notePositionWithValue(2));
    auto converted = dictionaryByConvertingDeprecatedNoteAttributes(
        attrs({{kNoteSymbolTabOverride_deprecated, VXBool::boolWithValue(1)},
               {kNotePositionOverride_deprecated, position}})
            .get());
    // The old flag 1 becomes suffix value 1. The comparison is by pointer, so it relies on one
    // shared object for each suffix value. The count of 2 then shows that both deprecated keys are
    // gone.
    EXPECT_EQ(converted->objectForKey(kNoteSymbolSuffixOverride), VXNoteSymbolSuffix::noteSymbolSuffixWithValue(1));
    EXPECT_EQ(converted->objectForKey(kNotePositionTypeOverride), position.get());
    EXPECT_EQ(converted->count(), 2u);
    // A current value wins over the deprecated one, which still goes.
    auto kept = dictionaryByConvertingDeprecatedNoteAttributes(
        attrs({{kNoteSymbolSuffixOverride, VXNoteSymbolSuffix::noteSymbolSuffixWithValue(2)},
               {kNoteSymbolTabOverride_deprecated, VXBool::boolWithValue(0)}})
            .get());
    // The two inputs differ on purpose, 2 against 0: had the deprecated flag been converted over
    // the current value, the result would no longer be 2.
    EXPECT_EQ(kept->objectForKey(kNoteSymbolSuffixOverride), VXNoteSymbolSuffix::noteSymbolSuffixWithValue(2));
    EXPECT_EQ(kept->count(), 1u);
}

TEST_F(AttributeDictionaries, MappingKeys)
{
    auto d = attrs({{"characterStyle", pf::num(1)}, {"other", pf::num(2)}});
    // An empty mapping must leave the contents equal to the input.
    EXPECT_TRUE(dictionaryByMappingKeys(d.get(), {})->isEqual(d.get()));
    auto mapped = dictionaryByMappingKeys(d.get(), {{"characterStyle", "character-style"}});
    // Only keys named in the mapping are renamed. The entry "other" passes through, and the old
    // name does not stay beside the new one.
    EXPECT_TRUE(mapped->objectForKey("character-style") && mapped->objectForKey("other"));
    EXPECT_FALSE(mapped->objectForKey("characterStyle"));
}

TEST_F(AttributeDictionaries, FreshTextAttributesFollowTheFlags)
{
    auto set = VXStyleSet::initWithName("set");
    // The set gets one style of each kind, since the attributes for fresh text are drawn from it.
    auto characterStyle = VXCharacterStyle::initWithMainFontFamilyFaceSizeColor("Times", "Regular", 12,
                                                                                VXColor::blackColor());
    set->characterStylesArray()->addStyle(characterStyle.get());
    set->paragraphStylesArray()->addStyle(VXParagraphStyle::defaultParagraphStyle());
    set->sectionStylesArray()->addStyle(VXSectionStyle::defaultSectionStyle());
    set->pageStylesArray()->addStyle(VXPageStyle::defaultPageStyle());
    auto* rtl = VXParagraphDirection::rightToLeft();
    VXTextLanguage* language = VXTextLanguage::noneLanguage();

    // With the last flag false, the true before it adds nothing: the result is the character style
    // and the language, with no page, section or direction entry.
    auto onlyCharacter =
        tarsinStringAttributesWithStyleSetDirectionTextLanguagePageAndSectionParagraph(set.get(), rtl, language, true, false);
    EXPECT_EQ(onlyCharacter->count(), 2u);
    EXPECT_EQ(onlyCharacter->objectForKey(kCharacterStyleKey), characterStyle.get());
    EXPECT_EQ(onlyCharacter->objectForKey(kTextLanguageKey), language);

    auto full =
        tarsinStringAttributesWithStyleSetDirectionTextLanguagePageAndSectionParagraph(set.get(), rtl, nullptr, true, true);
    // One right-to-left argument shows up twice, as the column order and as the text direction.
    // With the page style, that checks three of the six entries by key; the count covers the rest.
    EXPECT_EQ(full->objectForKey(kColumnOrderKey), VXColumnOrder::rightToLeft());
    EXPECT_EQ(full->objectForKey(xml_direction), rtl);
    EXPECT_EQ(full->objectForKey(kPageStyleKey), VXPageStyle::defaultPageStyle());
    EXPECT_EQ(full->count(), 6u);
}

TEST_F(AttributeDictionaries, ResolutionPrefersTheRunThenItsStyle)
{
    // The style has a regular main font and, only in variation 3, a bold one. A lookup that
    // ignored the run's variation would answer the regular font, so the checks below tell the two
    // apart.
    auto style = VXCharacterStyle::initWithMainFontFamilyFaceSizeColor("Times", "Regular", 12, VXColor::blackColor());
    auto bold = VXCharacterFont::characterFontWithFamilyFace("Times", "Bold");
    style->setMainFontInVariation(bold.get(), 3);
    auto variation3 = pf::Ref<pf::Object>(VXCharacterStyleVariation::characterStyleVariationWithValue(3));

    auto inVariation = attrs({{kCharacterStyleKey, style}, {kCharacterStyleVariationKey, variation3}});
    EXPECT_EQ(resolveMainFont(inVariation.get()), bold.get());
    // The general lookup and the one for the main font must agree on the same run.
    EXPECT_EQ(resolveCharacterAttribute(inVariation.get(), kCharacterMainFontKey), bold.get());
    // An override on the run wins over the style's font.
    auto own = VXCharacterFont::characterFontWithFamilyFace("Noto Sans", "Italic");
    auto overridden = attrs({{kCharacterStyleKey, style}, {kCharacterMainFontKey, own}});
    EXPECT_EQ(resolveMainFont(overridden.get()), own.get());

    // The style entry is present but null. The lookup has to treat it as no style and answer
    // nullptr instead of reading an attribute from it.
    auto nullStyle = attrs({{kCharacterStyleKey, pf::Ref<pf::Object>(pf::Null::null())}});
    EXPECT_EQ(resolveCharacterAttribute(nullStyle.get(), kCharacterColorKey), nullptr);
    auto empty = pf::Dictionary::create();
    // With no attributes at all, the language falls back to the shared none language, but the main
    // font has no fallback. Callers can use the language directly and must test the font.
    EXPECT_EQ(resolveTextLanguage(empty.get()), VXTextLanguage::noneLanguage());
    EXPECT_EQ(resolveMainFont(empty.get()), nullptr);

    auto paragraph = attrs({{xml_paragraph_style, pf::Ref<pf::Object>(VXParagraphStyle::defaultParagraphStyle())}});
    EXPECT_EQ(resolveParagraphAttribute(paragraph.get(), "alignment"),
              VXParagraphStyle::defaultParagraphStyle()->attributeForKey("alignment"));
}

TEST_F(AttributeDictionaries, ListLevelsResolveThroughTheirOverrides)
{
    auto* list = VXListStyle::defaultListStyle();
    // Moves only the margin position, and the key it is stored under ends in the level it applies
    // to, here 2.
    auto moved = VXListLevelAttributesOverride::emptyOverride()->listLevelAttributesOverrideByAddingMarginPosition(77);
    auto d = attrs({{kListStyleKey, pf::Ref<pf::Object>(list)},
                    {kListLevel, pf::Ref<pf::Object>(VXListLevel::listLevelWithValue(2))},
                    {"ListAttributeOverride_2", moved}});
    // Level 2 shows the override's 77. Level 1 has none, so the style's own object comes back,
    // checked by pointer. Levels count from 1, so 0 gives null.
    EXPECT_EQ(resolveListLevelAttributesForLevel(d.get(), 2)->marginPosition(), 77);
    EXPECT_EQ(resolveListLevelAttributesForLevel(d.get(), 1).get(), list->listLevelAttributesForLevel(1));
    EXPECT_FALSE(resolveListLevelAttributesForLevel(d.get(), 0));
    // Nine levels come back although the run overrides one; without a list style the result is
    // empty.
    EXPECT_EQ(resolveListLevelAttributes(d.get()).size(), 9u);
    EXPECT_TRUE(resolveListLevelAttributes(pf::Dictionary::create().get()).empty());

    // The flag starts as the opposite of the expected answer, here and again below, so the test
    // fails if the function leaves it untouched.
    bool overrides = false;
    EXPECT_EQ(getListStyle(d.get(), &overrides), list);
    EXPECT_TRUE(overrides);
    // A style alone is not enough: without a level getListStyle answers nullptr and clears the
    // flag.
    auto noLevel = attrs({{kListStyleKey, pf::Ref<pf::Object>(list)}});
    overrides = true;
    EXPECT_EQ(getListStyle(noLevel.get(), &overrides), nullptr);
    EXPECT_FALSE(overrides);
    // An override with no list style beside it does not count, as there is nothing for it to
    // override.
    EXPECT_FALSE(hasListStyleOverrides(attrs({{"ListAttributeOverride_2", moved}}).get()));
}

TEST_F(AttributeDictionaries, OverrideTestsAndCounts)
{
    // Two character overrides, one paragraph and one page override in one dictionary. Each test
    // and count must pick out its own kind, so colour and tracking give 2 and the alignment gives
    // 1.
    auto d = attrs({{kCharacterColorKey, pf::num(1)}, {kCharacterTrackingKey, pf::num(1)}, {"alignment", pf::num(1)},
                    {"oddBackgroundColor", pf::num(1)}});
    EXPECT_TRUE(hasCharacterStyleOverrides(d.get()));
    EXPECT_EQ(countCharacterStyleOverrides(d.get()), 2u);
    EXPECT_EQ(countParagraphStyleOverrides(d.get()), 1u);
    EXPECT_TRUE(hasPageStyleOverrides(d.get()));
    EXPECT_FALSE(hasSectionStyleOverrides(d.get()));
    EXPECT_FALSE(hasNoteStyleOverrides(d.get()));
}

TEST_F(AttributeDictionaries, FontConversionsStoreRemoveOrKeep)
{
    auto style = VXCharacterStyle::initWithMainFontFamilyFaceSizeColor("Times", "Regular", 12, VXColor::blackColor());
    // The run has a style but no font of its own, so there is nothing to convert unless the font
    // is resolved through the style. With true, the style's Times Regular is the starting point:
    // the family changes, the face stays Regular, and the result is stored on the run.
    auto d = attrs({{kCharacterStyleKey, style}})->mutableCopy();
    applyMainFontFamilyApplyByResolving(d.get(), "Noto Sans", true);
    auto* main = pf::as<VXCharacterFont>(d->objectForKey(kCharacterMainFontKey));
    // Stops the test here if no font was stored, since the next lines dereference it.
    ASSERT_TRUE(main);
    EXPECT_EQ(main->familyName(), "Noto Sans");
    EXPECT_EQ(main->faceName(), "Regular");

    // Works on the font stored by the step above, so the order of the calls in this test matters.
    convertFontFaceToBoldApplyByResolving(d.get(), true, true);
    EXPECT_EQ(pf::as<VXCharacterFont>(d->objectForKey(kCharacterMainFontKey))->faceName(), "Bold");

    // A conversion to the null font removes the override.
    applyFontConversionWithKeysApplyByResolvingBlock(d.get(), {kCharacterMainFontKey}, false,
                                                     [](VXCharacterFont*) { return VXCharacterFont::nullFont(); });
    // The key must be absent, not set to the null font; a run without the key takes its font from
    // its style again.
    EXPECT_FALSE(d->objectForKey(kCharacterMainFontKey));
}

TEST_F(AttributeDictionaries, OpenTypeFeatureBitsChangeOnlyWhenTheValueDoes)
{
    auto d = attrs({{kCharacterOpenTypeFeatureKey, VXOpenTypeFeatures::featuresWithValue(0x1)}})->mutableCopy();
    // Kept to compare by pointer: setting a bit that is already set must leave the very same
    // object in place.
    pf::Object* before = d->objectForKey(kCharacterOpenTypeFeatureKey);
    applyOpentypeFeatureBitsMask(d.get(), 0x1, 0x1);
    EXPECT_EQ(d->objectForKey(kCharacterOpenTypeFeatureKey), before);
    // The first number gives the bits and the second the mask of those to change. From 0x1, the
    // mask 0x5 clears bits 0x1 and 0x4, then 0x4 is set, so the value is 0x4; a plain OR would
    // have left 0x5.
    applyOpentypeFeatureBitsMask(d.get(), 0x4, 0x5);
    EXPECT_EQ(pf::as<VXOpenTypeFeatures>(d->objectForKey(kCharacterOpenTypeFeatureKey))->value(), 0x4u);
}

TEST_F(AttributeDictionaries, AnnotationsAreFoundByIdentifier)
{
    auto first = pf::make<TestAnnotation>(7, "first");
    auto second = pf::make<TestAnnotation>(9, "second");
    // Two annotations on one run, so a lookup has to compare identifiers and cannot just take the
    // first member.
    auto set = pf::Set::withObjects({first, second});
    auto d = attrs({{kAnnotationsKey, set}});
    EXPECT_EQ(annotationWithID(d.get(), 9), second.get());
    EXPECT_EQ(annotationWithID(d.get(), 8), nullptr);
    // This lookup takes the set itself and the identifier as decimal text, while annotationWithID
    // starts from the run's dictionary. An unknown identifier and a run without annotations both
    // give nullptr.
    EXPECT_EQ(annotationWithIDString(set.get(), "7"), first.get());
    EXPECT_EQ(annotationWithID(pf::Dictionary::create().get(), 7), nullptr);
}

TEST_F(AttributeDictionaries, LanguagesByOpenTypeTagAreMadeOnce)
{
    // The manager is shared by the whole process, so a language made here stays known to it after
    // the test.
    auto* manager = VXTextLanguageManager_min::sharedManager();
    // Not every tag leads to a language; callers must be ready for nullptr.
    EXPECT_EQ(manager->languageForOpenTypeLanguage(0x21212121), nullptr);
    VXTextLanguage* made = manager->languageForOpenTypeLanguage(0x48455720);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->name(), "unknown");
    EXPECT_EQ(made->openTypeLanguage(), 0x48455720u);
    // A second request gives the same object, so languages can be compared by pointer, as other
    // tests here do.
    EXPECT_EQ(manager->languageForOpenTypeLanguage(0x48455720), made);
}

} // namespace
