// Applying character and paragraph attributes over a range, tracked by a
// change author, and into the texts of inline objects and table cells.

#include "structures/testing/ChangesTestSupport.h"

#include "text/testing/TextTestSupport.h"
#include "foundation/testing/LogCapture.h"

#include "structures/changes/VXAttributesChangeClasses.h"
#include "structures/autotitles/VXAutotitle.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "attributes/styles/autotitle/VXAutotitleFormat.h"
#include "structures/autotitles/VXAutotitleStream.h"
#include "attributes/styles/autotitle/VXAutotitleStyle.h"
#include "attributes/fonts/VXCharacterFont.h"
#include "structures/changes/VXCharacterInsertionDeletion.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "structure-operations/deepattributes/VXDeepAttributeApplication.h"
#include "structures/citations/VXExternalCitation.h"
#include "attributes/keys/VXTextAttributeKeys.h"

#include "pf/Null.h"
#include "pf/Number.h"
#include "pf/String.h"

#include <gtest/gtest.h>

using changestest::attrs;
using changestest::author;
using texttest::TestRowGroup;
using texttest::u;

namespace {

// Gives the record of a tracked attribute change at the index, or null where none was made; the
// tests rely on both answers.
VXAttributesChange* deepChangeAt(const pf::AttributedString* s, uint64_t index)
{
    return pf::as<VXAttributesChange>(s->attributeAtIndex(kCharacterAttributesChangeKey, index, nullptr));
}

} // namespace

TEST(DeepAttributeApplication, TrackedChangesLeaveDeletedTextAndKeepTheFirstOriginals)
{
    auto dana = author("Dana");
    auto omar = author("Omar", 1, 2);
    // Marks "cd" at offsets 2 and 3 as already deleted by a tracked change, between two runs that
    // are still live.
    auto deleted = VXCharacterInsertionDeletion::initWithTypeIsReplaceAuthorTimeStamp(VXCharacterInsertionDeletionTypeDeletion,
                                                                                      false, dana.get(), 3);
    auto text = changestest::text({{"ab", attrs({{kCharacterMainSizeKey, pf::num(12)}})},
                                   {"cd", attrs({{kCharacterMainSizeKey, pf::num(12)}, {kCharacterDeletionKey, deleted}})},
                                   {"ef", attrs({{kCharacterMainSizeKey, pf::num(12)}})}});
    applyCharacterAttributeKeyRangeChangeAuthorTimeStamp(text.get(), pf::num(14), kCharacterMainSizeKey, pf::makeRange(0, 6), dana.get(), 10);
    // The second author changes the size from 14 to 16 on top of the first change. The record then
    // names the later author but must keep 12 as the original, because rejecting has to lead back
    // to the value before any tracked change.
    applyCharacterAttributeKeyRangeChangeAuthorTimeStamp(text.get(), pf::num(16), kCharacterMainSizeKey, pf::makeRange(0, 6), omar.get(), 20);
    // Offsets 0 and 5 lie on either side of the deleted run, so the test shows that the change
    // goes on behind it.
    for (uint64_t i : {0u, 5u}) {
        EXPECT_TRUE(pf::isEqual(text->attributeAtIndex(kCharacterMainSizeKey, i, nullptr), pf::num(16).get())) << i;
        VXAttributesChange* record = deepChangeAt(text.get(), i);
        ASSERT_TRUE(record) << i;
        EXPECT_EQ(record->author(), omar.get());
        EXPECT_TRUE(pf::isEqual(record->originalAttributes()->objectForKey(kCharacterMainSizeKey), pf::num(12).get()));
    }
    // Deleted text inside the range keeps its size and gets no record, though both calls covered
    // it.
    EXPECT_TRUE(pf::isEqual(text->attributeAtIndex(kCharacterMainSizeKey, 2, nullptr), pf::num(12).get()));
    EXPECT_EQ(deepChangeAt(text.get(), 2), nullptr);

    // Removing keys a run does not carry records nothing.
    auto plain = changestest::text({{"xy", attrs({{kCharacterMainSizeKey, pf::num(12)}})}});
    // The run has a size but no colour, so there is nothing to restore and a record would show a
    // change that never happened.
    removeCharacterAttributesRangeChangeAuthorTimeStamp(plain.get(), {kCharacterColorKey}, pf::makeRange(0, 2), dana.get(), 5);
    EXPECT_EQ(deepChangeAt(plain.get(), 0), nullptr);
    // The size is present this time: it leaves the run at once, and the record remains as the
    // trace of the removal.
    removeCharacterAttributesRangeChangeAuthorTimeStamp(plain.get(), {kCharacterMainSizeKey}, pf::makeRange(0, 2), dana.get(), 5);
    EXPECT_EQ(plain->attributeAtIndex(kCharacterMainSizeKey, 0, nullptr), nullptr);
    ASSERT_TRUE(deepChangeAt(plain.get(), 0));
}

TEST(DeepAttributeApplication, FontsGenericNullAndTracked)
{
    auto dana = author("Dana");
    auto noto = VXCharacterFont::characterFontWithFamilyFace("Noto Sans", "Regular");
    // A null family with a face name makes a generic font: it says "Bold" but not of which family,
    // so it needs a font on the run to complete it.
    auto boldFace = VXCharacterFont::characterFontWithFamilyFace(pf::Ref<pf::Object>(pf::Null::null()), pf::str("Bold"));
    ASSERT_TRUE(boldFace->isGenericFont());

    // A generic font where the run has no font of its own is refused.
    auto bare = changestest::text({{"ab", nullptr}});
    {
        // The capture lives only in this block, so the log lines it checks come from this one
        // call.
        LogCapture log;
        applyCharacterFontRangeIsMainFontApplyByResolvingChangeAuthorTimeStamp(bare.get(), boldFace.get(), pf::makeRange(0, 2), true,
                                                                              false, nullptr, 0);
        EXPECT_TRUE(log.lines().join('\n').contains("blocking application of generic font"));
    }
    // Refusing means that the run is left without a font attribute, not that an incomplete font is
    // stored.
    EXPECT_EQ(bare->attributeAtIndex(kCharacterMainFontKey, 0, nullptr), nullptr);

    // On a run with a font it combines with it.
    auto withFont = changestest::text({{"ab", attrs({{kCharacterMainFontKey, noto}})}});
    // The family comes from the run and the face from the generic font, so "Noto Sans" Regular
    // with a generic Bold gives "Noto Sans" Bold.
    applyCharacterFontRangeIsMainFontApplyByResolvingChangeAuthorTimeStamp(withFont.get(), boldFace.get(), pf::makeRange(0, 2), true,
                                                                          false, nullptr, 0);
    auto* applied = pf::as<VXCharacterFont>(withFont->attributeAtIndex(kCharacterMainFontKey, 0, nullptr));
    ASSERT_TRUE(applied);
    EXPECT_EQ(applied->familyName(), "Noto Sans");
    EXPECT_EQ(applied->faceName(), "Bold");

    // Removing a font with an author is recorded, so rejecting brings it back.
    auto tracked = changestest::text({{"ab", attrs({{kCharacterMainFontKey, noto}})}});
    // The null font asks for removal: afterwards the key is missing from the run, with no null
    // font stored in its place. The old attributes are read before the call changes the text, and
    // they supply the original that the record keeps.
    applyNewCharacterFontFontKeyRangeOldAttributesChangeAuthorTimeStamp(tracked.get(), VXCharacterFont::nullFont().get(),
                                                                        kCharacterMainFontKey, pf::makeRange(0, 2),
                                                                        tracked->attributesAtIndex(0, nullptr), dana.get(), 7);
    EXPECT_EQ(tracked->attributeAtIndex(kCharacterMainFontKey, 0, nullptr), nullptr);
    VXAttributesChange* record = deepChangeAt(tracked.get(), 0);
    ASSERT_TRUE(record);
    EXPECT_TRUE(pf::isEqual(record->originalAttributes()->objectForKey(kCharacterMainFontKey), noto.get()));
}

TEST(DeepAttributeApplication, CharacterStylesReplaceOverrides)
{
    VXCharacterStyle* style = VXCharacterStyle::defaultCharacterStyle();
    auto text = changestest::text({{"ab", attrs({{kCharacterMainSizeKey, pf::num(30)}, {kCharacterColorKey, pf::str("red")}})}});
    // No author is given, so the style is applied without tracking. The size and colour set
    // directly on the run must go, or they would go on hiding what the style says.
    applyCharacterStyleRangeSmartChangeAuthorTimeStamp(text.get(), style, pf::makeRange(0, 2), false, nullptr, 0);
    EXPECT_EQ(text->attributeAtIndex(kCharacterMainSizeKey, 0, nullptr), nullptr);
    // Reading offset 1 here, after offset 0 above, shows that the overrides are gone from both
    // characters of the run.
    EXPECT_EQ(text->attributeAtIndex(kCharacterColorKey, 1, nullptr), nullptr);
    // The comparison is by address: the run must hold this very style object, not an equal one.
    EXPECT_EQ(text->attributeAtIndex(kCharacterStyleKey, 0, nullptr), static_cast<pf::Object*>(style));
}

TEST(DeepAttributeApplication, DiggingIntoInlinesAndCells)
{
    auto configuration = VXAutotitleConfiguration::initWithAutotitleStyle(VXAutotitleStyle::defaultAutotitleStyle().get());
    const QString shownStream = "0:0";
    // The format consists of the title alone and carries no character attributes, so nothing in it
    // competes with an attribute applied to the title.
    auto titleFormat = VXAutotitleFormat::autotitleFormatWithElementsParagraphAttributes(
        pf::Array::withObjects({VXAutotitleFormatElement::titleElement()}).get(), nullptr);
    // The format is stored under the index that belongs to the same stream identification the
    // autotitle carries. The two must agree for this format to be the one that governs the title.
    configuration->setStreamAttributeForKeyInStreamIndex(titleFormat, VXAutotitleMainFormat,
                                                         configuration->streamIndexForStreamIdentification(shownStream));
    auto autotitleWith = [&](const QString& stream) {
        VXAutotitle::Values values;
        values.streamIdentification = stream;
        values.attributedTitle = changestest::text({{"Title" + eotString(), nullptr}});
        // Must equal the number of autotitle placeholder characters in the text built below, which
        // is four.
        values.modelStringLength = 4;
        return VXAutotitle::initWithValues(std::move(values));
    };
    auto autotitle = autotitleWith(shownStream);
    auto shortCitation = VXExternalCitation::initWithTempCitation(changestest::text({{"", nullptr}}).get());
    auto rowGroup = pf::make<TestRowGroup>(pf::str("t"), std::vector<QString>{"cell"});
    // Makes a new string on each call but puts the same autotitle, citation and row group into it.
    // Digging must therefore replace these objects and not edit them, or the second text would
    // start with the colour from the first. Offsets: "ab" at 0, the autotitle at 2 to 5, the
    // citation at 6, the row group at 7, the end of text at 8.
    auto build = [&] {
        return changestest::text({{"ab", nullptr},
                                  {QString(4, QChar(VXAutotitleCharacter)), attrs({{kInlineAutotitleKey, autotitle}})},
                                  {u(VXCitationCharacter), attrs({{kInlineExternalCitationKey, shortCitation}})},
                                  {u(VXTableRowGroupCharacter), attrs({{kInlineTableRowGroupKey, rowGroup}})},
                                  {eotString(), nullptr}});
    };
    // Reads the title through the text, at the first of the autotitle's four placeholders, because
    // an applied attribute ends up in a new autotitle object and not in the one created above.
    auto titleAt = [](const pf::AttributedString* text) {
        return pf::as<VXAutotitle>(text->attributeAtIndex(kInlineAutotitleKey, 2, nullptr))->attributedTitle();
    };
    // Offset 7 is the row group's single placeholder: 2 for "ab", 4 for the autotitle and 1 for
    // the citation come before it.
    auto cellOf = [](const pf::AttributedString* text) {
        return pf::as<VXTableRowGroupInterface>(text->attributeAtIndex(kInlineTableRowGroupKey, 7, nullptr))->cellAtIndex(0)->contents();
    };

    // A plain title format: the colour reaches the title and the cell.
    auto text = build();
    // The two flags say that this is a character attribute and that tables are to be entered.
    // Without an author the change is not tracked.
    deepApplyAttributeValueRangeParagraphAttributeDigInTablesAutotitleConfigurationChangeAuthorTimeStamp(
        text.get(), kCharacterColorKey, pf::str("blue"), pf::makeRange(0, text->length()), false, true, configuration.get(), nullptr, 0);
    EXPECT_EQ(pf::stringValue(titleAt(text.get())->attributeAtIndex(kCharacterColorKey, 0, nullptr)), "blue");
    EXPECT_EQ(pf::stringValue(cellOf(text.get())->attributeAtIndex(kCharacterColorKey, 0, nullptr)), "blue");
    EXPECT_EQ(text->attributeAtIndex(kInlineExternalCitationKey, 6, nullptr), shortCitation.get());   // one character: left alone
    EXPECT_EQ(rowGroup->cellText(0), "cell" + eotString());   // the original row group is untouched
    // The cell of the shared row group has no colour, so the blue cell read above belongs to a
    // replacement held by the text.
    EXPECT_EQ(rowGroup->cellAtIndex(0)->contents()->attributeAtIndex(kCharacterColorKey, 0, nullptr), nullptr);

    // A title format with attributes of its own keeps the title's look, but
    // the marker still reaches it.
    auto styledTitle = VXAutotitleFormatElement::titleElement()->autotitleFormatElementByChangingCharacterAttributes(
        attrs({{kCharacterColorKey, pf::str("green")}}).get());
    // Replaces the plain format of the same stream. The autotitles need no change, since the
    // format is looked up in the configuration.
    configuration->setStreamAttributeForKeyInStreamIndex(
        VXAutotitleFormat::autotitleFormatWithElementsParagraphAttributes(pf::Array::withObjects({styledTitle}).get(), nullptr),
        VXAutotitleMainFormat, configuration->streamIndexForStreamIdentification(shownStream));
    auto styled = build();
    deepApplyAttributeValueRangeParagraphAttributeDigInTablesAutotitleConfigurationChangeAuthorTimeStamp(
        styled.get(), kCharacterColorKey, pf::str("blue"), pf::makeRange(0, styled->length()), false, false, configuration.get(), nullptr, 0);
    // Neither colour is on the title: blue was held back, and green stays in the format and is not
    // copied into the title. This also confirms that the first application left the shared
    // autotitle unchanged.
    EXPECT_EQ(titleAt(styled.get())->attributeAtIndex(kCharacterColorKey, 0, nullptr), nullptr);
    // Uses the same text and the same styled format as the refused colour, so the key is the only
    // thing that makes the difference.
    deepApplyAttributeValueRangeParagraphAttributeDigInTablesAutotitleConfigurationChangeAuthorTimeStamp(
        styled.get(), kMarkerKey, pf::str("mark"), pf::makeRange(0, styled->length()), false, false, configuration.get(), nullptr, 0);
    EXPECT_EQ(pf::stringValue(titleAt(styled.get())->attributeAtIndex(kMarkerKey, 0, nullptr)), "mark");
}

TEST(DeepAttributeApplication, ParagraphAttributesReachCellsOnly)
{
    auto rowGroup = pf::make<TestRowGroup>(pf::str("t"), std::vector<QString>{"cell"});
    auto text = changestest::text({{"ab\r", nullptr},
                                   {u(VXTableRowGroupCharacter), attrs({{kInlineTableRowGroupKey, rowGroup}})},
                                   {eotString(), nullptr}});
    // The text has no autotitles, so no configuration is passed. The flags mark a paragraph
    // attribute and ask for tables to be entered.
    deepApplyAttributeValueRangeParagraphAttributeDigInTablesAutotitleConfigurationChangeAuthorTimeStamp(
        text.get(), xml_paragraph_style, pf::str("P"), pf::makeRange(0, text->length()), true, true, nullptr, nullptr, 0);
    EXPECT_EQ(pf::stringValue(text->attributeAtIndex(xml_paragraph_style, 0, nullptr)), "P");
    // The group is read back from the text at offset 3, behind "ab" and the return, because the
    // local row group is the original and need not be the one that was changed.
    auto* group = pf::as<VXTableRowGroupInterface>(text->attributeAtIndex(kInlineTableRowGroupKey, 3, nullptr));
    EXPECT_EQ(pf::stringValue(group->cellAtIndex(0)->contents()->attributeAtIndex(xml_paragraph_style, 0, nullptr)), "P");
}
