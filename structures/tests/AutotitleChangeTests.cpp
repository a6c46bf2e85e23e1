// Formatting snapshots of autotitle streams and the change descriptions the
// text follows after the configuration or its style changed.

#include "structures/testing/StructuresTestSupport.h"

#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/autotitles/VXAutotitleStreamChanges.h"

#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "attributes/values/VXFloat.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

#include "pf/Null.h"
#include "pf/String.h"

using namespace structurestest;

namespace {

using Element = VXAutotitleFormatElement;

// A set whose default paragraph style is "Body".
pf::Ref<VXStyleSet> styleSetWithBody()
{
    // Holds exactly one paragraph style and one character style, so the default paragraph style of
    // the set can be nothing but "Body" when a test looks up a style that the set lacks.
    auto set = VXStyleSet::initWithName(QStringLiteral("Set"));
    set->paragraphStylesArray()->addStyle(VXParagraphStyle::initWithParagraphStyleName(QStringLiteral("Body")).get());
    set->characterStylesArray()->addStyle(VXCharacterStyle::defaultCharacterStyle());
    return set;
}

pf::Ref<VXAutotitleConfiguration> defaultConfigurationForChanges()
{
    return VXAutotitleConfiguration::initWithAutotitleStyle(VXAutotitleStyle::defaultAutotitleStyle().get());
}

// A main format with a paragraph style and a styled title.
pf::Ref<VXAutotitleFormat> styledFormat(VXParagraphStyle* paragraphStyle)
{
    // The size is set on a mutable copy, which leaves the dictionary that plainCharacters()
    // returned as it was.
    auto title = plainCharacters()->mutableCopy();
    title->setObjectForKey(pf::numDouble(18.0), kCharacterMainSizeKey);
    // The paragraph dictionary mixes a style object with one plain value, 12 points of
    // space-above. The snapshot test relies on this mix, because the two end up in different
    // places of the snapshot data.
    return VXAutotitleFormat::autotitleFormatWithElementsParagraphAttributes(
        pf::Array::withObjects({Element::titleElement()->autotitleFormatElementByChangingCharacterAttributes(title.get())}).get(),
        pf::Dictionary::withStringKeys({{xml_paragraph_style, pf::Ref<pf::Object>(paragraphStyle)},
                                        {QStringLiteral("space-above"), VXFloat::floatWithNumber(12.0)}})
            .get());
}

TEST(AutotitleSnapshot, RecordsWhatTheStreamsFormattingWas)
{
    auto configuration = defaultConfigurationForChanges();
    // Stream 1:0 sits at index 1 of the default tree, which is why the edit further down addresses
    // index 1.
    VXAutotitleStream* plain = configuration->streamWithIdentification(QStringLiteral("1:0"));
    auto bare = VXAutotitleStreamFormattingReferenceSnapshot::initWithAutotitleStream(plain);
    EXPECT_EQ(bare->snapshotData()->count(), 3u);   // the prefix and the two lengths only
    EXPECT_EQ(bare->effectivePrefixCharacter(), VXParagraphSeparatorCharacter);
    // One level above the stream gives 2 * 1 + 1 = 3 characters: an ancestor number, a separator
    // and the stream's own number, with no title counted.
    EXPECT_EQ(bare->mainFormatModelLength(), 3u);

    configuration->setStreamAttributeForKeyInStreamIndex(styledFormat(VXParagraphStyle::defaultParagraphStyle()),
                                                         VXAutotitleMainFormat, 1);
    // The stream is looked up again after the edit instead of reusing the pointer in plain, which
    // was resolved from the old attributes.
    auto styled = VXAutotitleStreamFormattingReferenceSnapshot::initWithAutotitleStream(
        configuration->streamWithIdentification(QStringLiteral("1:0")));
    pf::Dictionary* data = styled->snapshotData();
    EXPECT_EQ(pf::stringValue(data->objectForKey("paragraph-style-identification")), VXParagraphStyle::defaultParagraphStyle()->styleID());
    // Of the two paragraph entries in styledFormat only space-above is left here, since the style
    // is recorded by its identification under a key of its own.
    EXPECT_EQ(pf::as<pf::Dictionary>(data->objectForKey("paragraph-attributes"))->count(), 1u);
    auto* title = pf::as<pf::Dictionary>(data->objectForKey("title-character-attributes"));
    ASSERT_NE(title, nullptr);
    // The key used in live attributes must not show up in the stored data.
    // titleCharacterAttributes() returns the size under that key again further down, so the
    // translation has to work in both directions.
    EXPECT_EQ(title->objectForKey(kCharacterMainSizeKey), nullptr);   // under its XML name
    EXPECT_EQ(title->count(), 2u);

    // Rebuilt with live styles; a style that is gone becomes the set's default.
    auto set = styleSetWithBody();
    auto environment = VXDocumentStyleEnvironment::initWithStyleSet(set.get());
    // The snapshot data names styles by identification. An environment therefore has to be set
    // before attributes with live style objects are requested.
    styled->setStyleEnvironment(environment.get());
    pf::Ref<pf::Dictionary> paragraph = styled->paragraphAttributes();
    ASSERT_TRUE(paragraph);
    // Asks only that some style is present, not which one; the lookup of a vanished style is
    // checked against a definite object below.
    EXPECT_NE(paragraph->objectForKey(xml_paragraph_style), nullptr);
    pf::Ref<pf::Dictionary> titleAttributes = styled->titleCharacterAttributes();
    ASSERT_TRUE(titleAttributes);
    EXPECT_NE(titleAttributes->objectForKey(kCharacterStyleKey), nullptr);
    EXPECT_NE(titleAttributes->objectForKey(kCharacterMainSizeKey), nullptr);

    // The smallest useful snapshot: a style identification that the set does not contain, without
    // prefix, lengths or other attributes.
    auto gone = pf::Dictionary::withStringKeys({{"paragraph-style-identification", pf::str("VXPS-vanished")}});
    auto orphan = VXAutotitleStreamFormattingReferenceSnapshot::initWithSnapshotData(gone.get());
    orphan->setStyleEnvironment(environment.get());
    // Compares object identity, so the replacement has to be the default style held by this very
    // set, not an equal copy.
    EXPECT_EQ(orphan->paragraphAttributes()->objectForKey(xml_paragraph_style), set->paragraphStylesArray()->defaultStyle());
    // Attributes that were never recorded come back as a null reference, not as an empty
    // dictionary.
    EXPECT_FALSE(orphan->mentionParagraphAttributes());

    // The snapshot survives the archive.
    auto read = pf::dynamicCast<VXAutotitleStreamFormattingReferenceSnapshot>(
        roundTrip(styled, VXAutotitleStreamFormattingReferenceSnapshot::xmlBuilder()));
    ASSERT_TRUE(read);
    // The snapshot just read has been given no style environment here while styled has one, so
    // equality rests on the recorded data.
    EXPECT_TRUE(read->isEqual(styled.get()));
}

TEST(AutotitleChanges, ReassignmentsDecideBetweenChangeAndDeletion)
{
    auto before = defaultConfigurationForChanges();
    // The deletion is made on a copy, so before still has all ten streams and the two
    // configurations differ in nothing but 8:0 and 9:0.
    auto after = pf::dynamicCast<VXAutotitleConfiguration>(before->copy());
    after->deleteStreamAtStreamIndex(after->streamIndexForStreamIdentification(QStringLiteral("8:0")));   // 8:0 and 9:0
    auto used = pf::Array::withObjects({pf::str("0:0"), pf::str("8:0"), pf::str("9:0")});

    // A null dictionary means that no reassignment was decided at all, which differs from a
    // dictionary that maps a stream to pf::Null.
    auto plain = VXAutotitleStreamChangeDescription::changesDictionaryWithOldConfigurationNewConfigurationUsedAutotitleStreamsDeletedStreamReassignmentDictionary(
        before.get(), after.get(), used.get(), nullptr);
    auto* kept = pf::as<VXAutotitleStreamChangeDescription>(plain->objectForKey("0:0"));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->type(), VXAutotitleStreamChangeDescription::Change);
    EXPECT_EQ(kept->destinationStreamIdentification(), "0:0");
    // Without reassignments a missing stream goes to the fallback stream and
    // keeps its identification.
    auto* fallback = pf::as<VXAutotitleStreamChangeDescription>(plain->objectForKey("8:0"));
    EXPECT_EQ(fallback->destinationStream()->identification(), "");
    EXPECT_EQ(fallback->destinationStreamIdentification(), "8:0");
    EXPECT_EQ(fallback->originalEffectivePrefixCharacter(), VXParagraphSeparatorCharacter);

    // A string value names the stream that takes over the text, and pf::Null stands for deletion.
    // So 8:0 moves to 0:0, while 9:0 is removed together with its text role.
    auto reassigned = pf::Dictionary::withStringKeys({{"8:0", pf::str("0:0")}, {"9:0", pf::Ref<pf::Object>(pf::Null::null())}});
    auto changes = VXAutotitleStreamChangeDescription::changesDictionaryWithOldConfigurationNewConfigurationUsedAutotitleStreamsDeletedStreamReassignmentDictionary(
        before.get(), after.get(), used.get(), reassigned.get());
    EXPECT_EQ(pf::as<VXAutotitleStreamChangeDescription>(changes->objectForKey("8:0"))->destinationStreamIdentification(), "0:0");
    auto* deletion = pf::as<VXAutotitleStreamChangeDescription>(changes->objectForKey("9:0"));
    EXPECT_EQ(deletion->type(), VXAutotitleStreamChangeDescription::Delete);
    // A deletion has no destination, which also leaves the part after the arrow in its description
    // empty.
    EXPECT_EQ(deletion->destinationStream(), nullptr);
    EXPECT_EQ(deletion->description(), "change type: delete (9:0 -> )");
    EXPECT_EQ(pf::as<VXAutotitleStreamChangeDescription>(changes->objectForKey("0:0"))->type(),
              VXAutotitleStreamChangeDescription::Change);
    // Descriptions are made for used streams only. With none in use the result is an empty
    // dictionary rather than null, although two streams are gone.
    EXPECT_EQ(VXAutotitleStreamChangeDescription::changesDictionaryWithOldConfigurationNewConfigurationUsedAutotitleStreamsDeletedStreamReassignmentDictionary(
                  before.get(), after.get(), pf::Array::create().get(), nullptr)
                  ->count(),
              0u);
}

TEST(AutotitleChanges, AFreshlyLoadedDocumentFollowsItsChangedStyle)
{
    // Written with a styled main format ...
    auto configuration = defaultConfigurationForChanges();
    configuration->setStreamAttributeForKeyInStreamIndex(styledFormat(VXParagraphStyle::defaultParagraphStyle()),
                                                         VXAutotitleMainFormat, 0);
    // Archiving stores the formatting snapshots along with the configuration, and the
    // configuration read back compares its current formatting with them.
    const QString xml = archivedXML(configuration);
    auto read = pf::dynamicCast<VXAutotitleConfiguration>(unarchivedValue(xml, VXAutotitleConfiguration::xmlBuilder()));
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->wantsModelStringsAdjustment());
    // ... and opened after the stream lost it.
    read->setStreamAttributeForKeyInStreamIndex(nullptr, VXAutotitleMainFormat, 0);
    // The stored snapshot of 0:0 still records the paragraph style, but the format no longer has
    // it, and this difference is what asks for an adjustment.
    EXPECT_TRUE(read->wantsModelStringsAdjustment());
    auto environment = VXDocumentStyleEnvironment::initWithStyleSet(styleSetWithBody().get());
    auto changes = VXAutotitleStreamChangeDescription::changesDictionaryWithFreshlyLoadedConfigurationStyleEnvironment(
        read.get(), environment.get());
    ASSERT_TRUE(changes);
    // There is an entry for each of the ten streams, not just for 0:0, whose format changed.
    EXPECT_EQ(changes->count(), 10u);
    auto* first = pf::as<VXAutotitleStreamChangeDescription>(changes->objectForKey("0:0"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->originalParagraphAttributes(), nullptr);
    // The original attributes come from the stored snapshot and the destination from the current
    // configuration. The old style is therefore still known after the main format has dropped it.
    EXPECT_NE(first->originalParagraphAttributes()->objectForKey(xml_paragraph_style), nullptr);
    EXPECT_EQ(first->destinationStream()->mainFormat()->paragraphAttributes(), nullptr);
    // Stream 1:0 had no paragraph attributes when it was written, so its description has none to
    // compare with.
    EXPECT_EQ(pf::as<VXAutotitleStreamChangeDescription>(changes->objectForKey("1:0"))->originalParagraphAttributes(), nullptr);

    // Without stored snapshots there is nothing to apply.
    EXPECT_FALSE(VXAutotitleStreamChangeDescription::changesDictionaryWithFreshlyLoadedConfigurationStyleEnvironment(
        defaultConfigurationForChanges().get(), environment.get()));
}

} // namespace
