// The entries of the annotations pane, revision bars, comment underlays and
// the walk from comment to comment, over main texts with tables and notes.

#include "structures/testing/ChangesTestSupport.h"
#include "structures/testing/StructuresTestSupport.h"
#include "structures/testing/TableTestSupport.h"

#include "structures/objects/VXAnnotation.h"
#include "structure-operations/revisions/VXAnnotationCollection.h"
#include "structures/changes/VXAttributesChangeClasses.h"
#include "structures/notes/VXNoteStream.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "structure-operations/revisions/VXRevisionMarks.h"

#include "pf/Number.h"
#include "pf/Set.h"
#include "pf/String.h"

#include <gtest/gtest.h>

using namespace changestest;

namespace {

// The base size goes in first and the entries after it, so an entry for kCharacterMainSizeKey
// replaces the 12: passing 10 leaves 10. Each call returns a separate dictionary.
pf::Ref<pf::Dictionary> paneAttributes(std::initializer_list<std::pair<QString, pf::Ref<pf::Object>>> entries)
{
    auto d = attrs({{kCharacterMainSizeKey, pf::num(12)}})->mutableCopy();
    for (const auto& [key, value] : entries)
        d->setObjectForKey(value, key);
    return d;
}

// The fixed default time makes the two halves of a replacement agree in author and time when both
// are built with the same author. The flag follows the author here but precedes it in the
// initializer.
pf::Ref<pf::Object> paneRecord(VXCharacterInsertionDeletionType type, VXChangeAuthor* who, bool isReplace = false,
                                     double time = 5)
{
    return VXCharacterInsertionDeletion::initWithTypeIsReplaceAuthorTimeStamp(type, isReplace, who, time);
}

// The comment's words get their own closing U+0003, as its content is a text in its own right. The
// identifier is what the tests below use to tell comments apart and to check their order.
pf::Ref<VXAnnotation> paneComment(VXChangeAuthor* who, uint64_t identifier, const QString& words = "note")
{
    return VXAnnotation::initWithAuthorTimeStampContentAnnotationID(
        pf::Ref<VXChangeAuthor>(who), 9, pf::AttributedString::create(words + "\u0003").get(), identifier);
}

// The attribute holds a set, so the order in which members are passed carries no meaning. Any
// order a test expects must come from the identifiers.
pf::Ref<pf::Object> paneComments(std::initializer_list<pf::Ref<VXAnnotation>> members)
{
    std::vector<pf::Ref<pf::Object>> objects(members.begin(), members.end());
    return pf::Set::withArray(pf::Array::withVector(objects).get());
}

// Makes a single row, 20 high, with one cell of width 50 per text: two texts give cells at x = 0
// and x = 1. The empty string in each specification is ignored because makeCell prefers the
// contents when they are set.
pf::Ref<pf::Object> paneRowGroup(std::initializer_list<pf::Ref<pf::AttributedString>> texts)
{
    std::vector<tabletest::CellSpecification> cells;
    int64_t x = 0;
    for (const auto& t : texts)
        cells.push_back({tabletest::rect(x++, 0, 1, 1), "", t});
    // Static, so the row groups built by all tests in this program share one definition; it must
    // not be altered by a test.
    static auto definition = tabletest::makeDefinition(nullptr);
    return tabletest::makeTable(definition, std::vector<double>(texts.size(), 50), {{{20}, cells}}).front();
}

// Gives the offset and length without saying which text they count in. For an entry inside a table
// cell, check the location itself, as the first test does with the table offset.
pf::Range paneFineRange(const VXAnnotationLocation* location)
{
    return VXTextLocationRangeGetRange(location->documentTextRange()->range());
}

} // namespace

// The authors are made afresh for each test. Omar's colour value is 2 and Dana's is 0, which the
// underlay test relies on. Quiet has markup switched off, so revisions by that author are left out
// of the pane while comments still appear.
class AnnotationLocations : public ::testing::Test {
protected:
    pf::Ref<VXChangeAuthor> dana_ = author("Dana");
    pf::Ref<VXChangeAuthor> omar_ = author("Omar", 2, 2);
    pf::Ref<VXChangeAuthor> quiet_ = VXChangeAuthor::initWithNameColorAuthorIDMarkupVisible(
        "Quiet", VXAuthorColor::authorColorWithValue(3), 3, false);
};

// Covers a replacement, a revision by an author with hidden markup, a paragraph change that shares
// its characters with a comment, and a change inside a table cell. The same text then serves to
// check partial ranges and probing.
TEST_F(AnnotationLocations, ThePaneListsEachChangeAndCommentOnceInTextOrder)
{
    // The record keeps the original alignment, 1, while the runs carry the current one, 2. The two
    // must differ for the entry to have an alignment to describe.
    auto paragraphChange = VXParagraphAttributesChange::initWithAuthorTimeStampOriginalAttributes(
        dana_.get(), 4, attrs({{xml_alignment, pf::Ref<pf::Object>(VXParagraphAlignment::alignmentWithValue(1))}}).get());
    auto aligned = pf::Ref<pf::Object>(VXParagraphAlignment::alignmentWithValue(2));
    auto cell = text({{"z", paneAttributes({{kCharacterInsertionKey, paneRecord(VXCharacterInsertionDeletionTypeInsertion, dana_.get())}})},
                      {"\u0003", paneAttributes({})}});
    // Offsets used below: "The " is 0 to 3, "old" 4 to 6, "new" 7 to 9, the space 10, "x" 11,
    // "word" 12 to 15, the paragraph end 16, the table character 17 and the end of text 18.
    // Changing a run's length shifts the expected numbers after it.
    auto s = text({
        {"The ", paneAttributes({})},
        {"old", paneAttributes({{kCharacterDeletionKey, paneRecord(VXCharacterInsertionDeletionTypeDeletion, omar_.get(), true)}})},
        {"new", paneAttributes({{kCharacterInsertionKey, paneRecord(VXCharacterInsertionDeletionTypeInsertion, omar_.get(), true)}})},
        {" ", paneAttributes({})},
        {"x", paneAttributes({{kCharacterInsertionKey, paneRecord(VXCharacterInsertionDeletionTypeInsertion, quiet_.get())}})},
        {"word", paneAttributes({{kAnnotationsKey, paneComments({paneComment(quiet_.get(), 4)})},
                            {kParagraphAttributesChangeKey, paragraphChange},
                            {xml_alignment, aligned}})},
        {"\r", paneAttributes({{kParagraphAttributesChangeKey, paragraphChange}, {xml_alignment, aligned}})},
        {QString(QChar(0xF401)), paneAttributes({{kInlineTableRowGroupKey, paneRowGroup({cell})}})},
        {"\u0003", paneAttributes({})},
    });
    auto entries = collectAnnotationLocationsInRangeDocumentPartAutotitleConfiguration(
        s.get(), pf::makeRange(0, s->length()), VXDocumentPart::mainColumnPart().get(), nullptr);
    // Stops the test here on a mismatch, since the checks below index the entries directly. Five
    // revisions and comments outside and inside the table would be found if the insertion of "x"
    // were counted.
    ASSERT_EQ(entries.size(), 4u);

    // The typed-over word is one replacement over both halves.
    EXPECT_EQ(entries[0]->revisionType(), 2);
    EXPECT_EQ(entries[0]->revisionDescription(), "Replace: old | new");
    // Three deleted characters and three inserted ones, starting at "old": 4 + 6 ends at 10, just
    // before the space.
    EXPECT_EQ(paneFineRange(entries[0].get()).location, 4u);
    EXPECT_EQ(paneFineRange(entries[0].get()).length, 6u);
    // The quiet author's insertion is not listed; its comment is, after the
    // paragraph change on the same characters.
    EXPECT_EQ(entries[1]->revisionType(), 4);
    EXPECT_TRUE(entries[1]->revisionDescription().startsWith("Paragraph: Alignment: "));
    // The change spans "word" and its paragraph end, 4 + 1 characters, although these are two
    // runs. The comment starts at the same offset but covers just the four letters.
    EXPECT_EQ(paneFineRange(entries[1].get()).location, 12u);
    EXPECT_EQ(paneFineRange(entries[1].get()).length, 5u);
    EXPECT_EQ(entries[2]->locationType(), VXAnnotationLocationTypeComment);
    EXPECT_EQ(entries[2]->annotationUniqueID(), 4u);
    EXPECT_EQ(paneFineRange(entries[2].get()).length, 4u);
    // The insertion inside the table's cell is listed at its place in the cell.
    EXPECT_EQ(entries[3]->revisionDescription(), "Insert: z");
    // The location names both the cell and the table: its table offset is 17, the place of the
    // table character in the main text.
    const VXTextLocation inCell = entries[3]->documentTextRange()->range().location;
    EXPECT_TRUE(VXTextLocationInTableCell(inCell));
    EXPECT_EQ(VXTextLocationGetTableOffset(inCell), 17u);

    // A change that begins before the range is not listed.
    auto later = collectAnnotationLocationsInRangeDocumentPartAutotitleConfiguration(
        s.get(), pf::makeRange(5, 5), VXDocumentPart::mainColumnPart().get(), nullptr);
    // The range covers 5 to 9, so it contains the whole of "new". That half is still not listed
    // alone, because the replacement it belongs to starts at 4.
    EXPECT_TRUE(later.empty());
    // Probing stops at the first entry.
    EXPECT_EQ(collectAnnotationLocationsInRangeDocumentPartAutotitleConfigurationProbe(
                  s.get(), pf::makeRange(0, s->length()), VXDocumentPart::mainColumnPart().get(), nullptr, true)
                  .size(),
              1u);
    // Offset 13 lies inside both the comment and the paragraph change, but neither starts there,
    // so the probe finds nothing. At 12 both start.
    EXPECT_TRUE(probeForAnnotationsInRangeAutotitleConfiguration(s.get(), pf::makeRange(13, 1), nullptr) == false);
    EXPECT_TRUE(probeForAnnotationsInRangeAutotitleConfiguration(s.get(), pf::makeRange(12, 1), nullptr));
}

// Packing takes the deleted characters out of view, yet the entry must still name them. It
// therefore has a description with the words and a range with no length.
TEST_F(AnnotationLocations, AHiddenDeletionIsListedFromItsPackedText)
{
    auto s = text({{"ab", paneAttributes({})},
                   {"gone", paneAttributes({{kCharacterDeletionKey, paneRecord(VXCharacterInsertionDeletionTypeDeletion, omar_.get())}})},
                   {"\u0003", paneAttributes({})}});
    packInsertionDeletionAtRangeKeyPossibleBreakCharacters(s.get(), pf::makeRange(2, 4), kCharacterDeletionKey, 1);
    // The length is read after packing, so the range fits the text as packing leaves it.
    auto entries = collectAnnotationLocationsInRangeDocumentPartAutotitleConfiguration(
        s.get(), pf::makeRange(0, s->length()), VXDocumentPart::mainColumnPart().get(), nullptr);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]->revisionType(), 1);
    EXPECT_TRUE(entries[0]->isHidden());
    EXPECT_EQ(entries[0]->revisionDescription(), "Delete: gone");
    // The entry sits where "gone" began, right after "ab".
    EXPECT_EQ(paneFineRange(entries[0].get()).location, 2u);
    EXPECT_EQ(paneFineRange(entries[0].get()).length, 0u);
}

// Offsets: "a" 0, deletions 1 to 3, "e" 4, attribute changes 5 to 7, the table 8 and the end of
// text 9. Deletions and insertions give strong marks, attribute changes weak ones.
TEST_F(AnnotationLocations, RevisionBarsAreMergedAndWidenedToTheirObjects)
{
    // One record shared by three runs. Their differing sizes, 10, 11 and 13, keep the runs apart,
    // so the single expected mark shows that merging ignores other attributes.
    auto deletion = paneRecord(VXCharacterInsertionDeletionTypeDeletion, omar_.get());
    // The size also serves as the time stamp, so "f", "g" and "h" carry three different records.
    // They are still expected to join into one mark.
    auto change = [&](int size) {
        return paneAttributes({{kCharacterMainSizeKey, pf::num(size)},
                          {kCharacterAttributesChangeKey,
                           VXCharacterAttributesChange::initWithAuthorTimeStampOriginalAttributes(
                               dana_.get(), size, attrs({{kCharacterMainSizeKey, pf::num(12)}}).get())}});
    };
    auto insertedCell = text({{"z", paneAttributes({{kCharacterInsertionKey, paneRecord(VXCharacterInsertionDeletionTypeInsertion, dana_.get())}})},
                              {"\u0003", paneAttributes({})}});
    auto changedCell = text({{"y", change(30)}, {"\u0003", paneAttributes({})}});
    auto s = text({
        {"a", paneAttributes({})},
        {"b", paneAttributes({{kCharacterDeletionKey, deletion}, {kCharacterMainSizeKey, pf::num(10)}})},
        {"c", paneAttributes({{kCharacterDeletionKey, deletion}, {kCharacterMainSizeKey, pf::num(11)}})},
        {"d", paneAttributes({{kCharacterDeletionKey, deletion}, {kCharacterMainSizeKey, pf::num(13)}})},
        {"e", paneAttributes({})},
        {"f", change(14)},
        {"g", change(15)},
        {"h", change(16)},
        {QString(QChar(0xF401)), paneAttributes({{kInlineTableRowGroupKey, paneRowGroup({insertedCell, changedCell})}})},
        {"\u0003", paneAttributes({})},
    });
    auto marks = collectRevisionMarkRangesInRangeAutotitleConfiguration(s.get(), pf::makeRange(0, s->length()), nullptr);
    struct Expected {
        uint64_t location, length;
        bool strong;
    };
    // The second mark ends at 8, where the third begins, but they differ in strength and stay
    // separate. The table gives one strong mark although one of its two cells holds just an
    // attribute change.
    const Expected expected[] = {{1, 3, true}, {5, 3, false}, {8, 1, true}};
    ASSERT_EQ(marks.size(), std::size(expected));
    for (size_t i = 0; i < marks.size(); ++i) {
        // A change inside a cell is marked on the whole table, so the location must be a plain one
        // in the main text and not a place in the cell.
        EXPECT_TRUE(VXTextLocationIsPlainLocation(marks[i]->textLocationRange().location)) << i;
        const pf::Range r = VXTextLocationRangeGetRange(marks[i]->textLocationRange());
        EXPECT_EQ(r.location, expected[i].location) << i;
        EXPECT_EQ(r.length, expected[i].length) << i;
        EXPECT_EQ(marks[i]->strong(), expected[i].strong) << i;
    }
}

// Offsets: "a" 0, "bc" 1 to 2, "de" 3 to 4, "f" 5, "g" 6. The outer comment covers 1 to 4 and
// again 6; the inner one covers 3 to 4.
TEST_F(AnnotationLocations, CommentUnderlaysStartsAndTheMostRelevantComment)
{
    auto outer = paneComment(dana_.get(), 1);
    auto inner = paneComment(omar_.get(), 2);
    auto s = text({{"a", paneAttributes({})},
                   {"bc", paneAttributes({{kAnnotationsKey, paneComments({outer})}})},
                   {"de", paneAttributes({{kAnnotationsKey, paneComments({outer, inner})}})},
                   {"f", paneAttributes({})},
                   {"g", paneAttributes({{kAnnotationsKey, paneComments({outer})}})},
                   {"\u0003", paneAttributes({})}});
    auto underlays = collectAnnotationLevelInRange(s.get(), pf::makeRange(0, s->length()));
    // Both close where the text after them carries none (in the order of
    // their identifiers); the outer one covers a second stretch later.
    ASSERT_EQ(underlays.size(), 3u);
    // The outer comment's first stretch crosses the run boundary at 3, where the inner one joins
    // it: 2 + 2 characters make one underlay.
    EXPECT_EQ(underlays[0]->range().location, 1u);
    EXPECT_EQ(underlays[0]->range().length, 4u);
    EXPECT_EQ(underlays[0]->authorColorValue(), 0);
    EXPECT_EQ(underlays[1]->range().location, 3u);
    EXPECT_EQ(underlays[1]->range().length, 2u);
    EXPECT_EQ(underlays[1]->authorColorValue(), 2);
    EXPECT_EQ(underlays[2]->range().location, 6u);
    EXPECT_EQ(underlays[2]->range().length, 1u);

    // A comment counts as starting where the character before lacks it. Offset 2 continues the
    // outer comment, and at 3 just the inner one is new although both are present.
    ASSERT_EQ(annotationsStartingAtOffset(s.get(), 1).size(), 1u);
    EXPECT_TRUE(annotationsStartingAtOffset(s.get(), 2).empty());
    ASSERT_EQ(annotationsStartingAtOffset(s.get(), 3).size(), 1u);
    EXPECT_EQ(annotationsStartingAtOffset(s.get(), 3).front()->annotationID(), 2u);
    // Both comments cover offset 4 and the inner one, which starts later, wins. Offset 2 has the
    // outer one alone, and offset 5 has none.
    EXPECT_EQ(getMostRelevantAnnotationForOffset(s.get(), 4)->annotationID(), 2u);
    EXPECT_EQ(getMostRelevantAnnotationForOffset(s.get(), 2)->annotationID(), 1u);
    EXPECT_EQ(getMostRelevantAnnotationForOffset(s.get(), 5), nullptr);
}

// The caller carries the state of the walk: the place, which each call updates, and the identifier
// last found. The identifier is needed because two comments can share one place, as 5 and 10 do
// here.
TEST_F(AnnotationLocations, NextCommentWalksTheMainTextCellsAndNotes)
{
    auto cell = text({{"x", paneAttributes({})}, {"y", paneAttributes({{kAnnotationsKey, paneComments({paneComment(dana_.get(), 30)})}})},
                      {"\u0003", paneAttributes({})}});
    auto noteText = text({{"n", paneAttributes({{kAnnotationsKey, paneComments({paneComment(omar_.get(), 40)})}})},
                          {"\u0003", paneAttributes({})}});
    static auto stream = VXNoteStream::initWithNameIdentificationAttributesShortcutStartingIndex("F", "f", nullptr, "", 1);
    auto note = VXNote::initWithTextStreamRuntimeID(noteText.get(), stream.get(), 8101);
    // The comments on "bc" are passed as 10, then 5, so the expected visit of 5 first shows that
    // identifiers decide the order.
    auto s = text({{"a", paneAttributes({})},
                   {"bc", paneAttributes({{kAnnotationsKey, paneComments({paneComment(dana_.get(), 10), paneComment(omar_.get(), 5)})}})},
                   {QString(QChar(0xF401)), paneAttributes({{kInlineTableRowGroupKey, paneRowGroup({cell})}})},
                   {"e", paneAttributes({})},
                   {QString(QChar(0xF600)), paneAttributes({{kInlineNoteKey, note}})},
                   {"\u0003", paneAttributes({})}});
    EXPECT_TRUE(probeForAnnotations(s.get()));

    // An empty range at offset 0 with a last identifier of 0 starts the walk from the beginning of
    // the main text.
    auto place = VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
        VXDocumentPart::mainColumnPart(), VXTextLocationRangeMake(VXTextLocationMakePlain(0), 0));
    std::vector<uint64_t> visited;
    uint64_t lastID = 0;
    while (auto found = findNextAnnotationAnnotationID(s.get(), &place, lastID)) {
        ASSERT_TRUE(place);
        visited.push_back(found->annotationID());
        lastID = found->annotationID();
        // Ends the test if the walk stops advancing, which would otherwise loop forever.
        ASSERT_LT(visited.size(), 10u);
    }
    // Comments at one place in identifier order, then the cell, then the note.
    EXPECT_EQ(visited, (std::vector<uint64_t>{5, 10, 30, 40}));
    // The call that finds no further comment also clears the place, so the caller cannot go on
    // from a stale one.
    EXPECT_EQ(place, nullptr);

    auto plain = text({{"ab\u0003", paneAttributes({})}});
    EXPECT_FALSE(probeForAnnotations(plain.get()));
}

// Checks types 0, 1 and 3 to 7, one case each; type 2, the replacement, is covered by the first
// test.
TEST_F(AnnotationLocations, EachKindOfRevisionIsDescribedWithItsFormat)
{
    auto place = VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
        VXDocumentPart::mainColumnPart(), VXTextLocationRangeMake(VXTextLocationMakePlain(0), 0));
    // Makes a text whose first run has the current attributes and the change record under its key.
    // The cases pass records with empty originals, so the value given as current is what the
    // description has to report.
    auto changed = [&](const QString& changeKey, const pf::Ref<VXAttributesChange>& record,
                       std::initializer_list<std::pair<QString, pf::Ref<pf::Object>>> now) {
        auto d = paneAttributes(now)->mutableCopy();
        d->setObjectForKey(record, changeKey);
        return text({{"ab", pf::Ref<pf::Dictionary>(d)}, {"\u0003", paneAttributes({})}});
    };
    // With an empty key the type also picks the function to call: 0 takes the insertion path and 1
    // the deletion path. Otherwise the key is passed on and the type is just the expected result.
    struct Case {
        pf::Ref<pf::MutableAttributedString> text;
        QString changeKey;   // empty: an insertion or deletion
        int32_t type;
        QString description;
    };
    // The deleted paragraph end appears as U+00B6 in the description. Runs also carry the base
    // size of 12, which the paragraph, list, section and page cases must leave out, as it is not
    // an attribute of their kind.
    const Case cases[] = {
        {text({{"ab", paneAttributes({{kCharacterInsertionKey, paneRecord(VXCharacterInsertionDeletionTypeInsertion, dana_.get())}})},
               {"\u0003", paneAttributes({})}}),
         "", 0, "Insert: ab"},
        {text({{"a\r", paneAttributes({{kCharacterDeletionKey, paneRecord(VXCharacterInsertionDeletionTypeDeletion, dana_.get())}})},
               {"\u0003", paneAttributes({})}}),
         "", 1, QString("Delete: a") + QChar(0x00B6)},
        {changed(kCharacterAttributesChangeKey,
                 VXCharacterAttributesChange::initWithAuthorTimeStampOriginalAttributes(dana_.get(), 1, attrs({}).get()),
                 {{kCharacterMainSizeKey, pf::num(14)}}),
         kCharacterAttributesChangeKey, 3, "Character: Font size: 14.0 pt"},
        {changed(kParagraphAttributesChangeKey,
                 VXParagraphAttributesChange::initWithAuthorTimeStampOriginalAttributes(dana_.get(), 1, attrs({}).get()),
                 {{QStringLiteral("space-below"), pf::num(6)}}),
         kParagraphAttributesChangeKey, 4, "Paragraph: Space below: 6.0 pt"},
        {changed(kListAttributesChangeKey,
                 VXListAttributesChange::initWithAuthorTimeStampOriginalAttributes(dana_.get(), 1, attrs({}).get()),
                 {{QStringLiteral("ListStartAt_2"), pf::num(4)}}),
         kListAttributesChangeKey, 5, "List: Level 2 start at: 4"},
        {changed(kSectionAttributesChangeKey,
                 VXSectionAttributesChange::initWithAuthorTimeStampOriginalAttributes(dana_.get(), 1, attrs({}).get()),
                 {{QStringLiteral("columnGutterWidthOverride"), pf::num(9)}}),
         kSectionAttributesChangeKey, 6, "Section: Gutter width: 9.0 pt"},
        {changed(kPageAttributesChangeKey,
                 VXPageAttributesChange::initWithAuthorTimeStampOriginalAttributes(dana_.get(), 1, attrs({}).get()),
                 {{QStringLiteral("pageNumberingRestartOrigin"), pf::num(3)}}),
         kPageAttributesChangeKey, 7, "Page: Start at: 3 pt"},
    };
    for (const auto& c : cases) {
        pf::Ref<VXAnnotationLocation> entry;
        if (c.changeKey.isEmpty())
            entry = c.type == 0 ? annotationLocationForInsertItemAtOffsetDocumentLocation(c.text.get(), 0, place.get())
                                : annotationLocationForDeletItemAtOffsetDocumentLocation(c.text.get(), 0, place.get());
        else
            entry = annotationLocationForAttributesChangeOfKeyAtOffsetDocumentLocation(c.text.get(), c.changeKey, 0,
                                                                                       place.get());
        // A missing entry ends the whole test, as the lines below dereference it; the printed type
        // tells which case failed.
        ASSERT_TRUE(entry) << c.type;
        EXPECT_EQ(entry->revisionType(), c.type);
        EXPECT_EQ(entry->revisionDescription(), c.description);
        EXPECT_EQ(entry->locationType(), VXAnnotationLocationTypeRevision);
    }
}
