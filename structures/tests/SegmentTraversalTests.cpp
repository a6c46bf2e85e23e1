// The walk through a text part and its nested texts: the order of segments
// forwards and backwards, what is entered under which flags, and the searches
// and comment operations built on it.

#include "structures/testing/StructuresTestSupport.h"

#include "text/testing/TextTestSupport.h"

#include "structures/objects/VXAnnotation.h"
#include "structures/objects/VXAnnotationBottleneck.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "structures/autotitles/VXAutotitle.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "attributes/styles/autotitle/VXAutotitleFormat.h"
#include "structures/autotitles/VXAutotitleStream.h"
#include "attributes/styles/autotitle/VXAutotitleStyle.h"
#include "structures/notes/VXNoteStream.h"
#include "structures/segments/VXSegmentTraversal.h"

#include "pf/Array.h"
#include "pf/Number.h"
#include "pf/Set.h"

#include <cmath>

using texttest::S;
using texttest::TestAnnotation;
using texttest::TestRenderedInline;
using texttest::TestRowGroup;
using texttest::TestTextBox;
using texttest::u;

namespace {

// With the defaults, citations, links, autotitles, comments and text boxes are not entered; table
// cells are walked regardless. The tests name the fields in designated initializers, which must
// follow the order of declaration, so moving a field breaks those that set several.
struct SegmentFlags {
    bool citations = false;
    bool hyperlinks = false;
    bool autotitles = false;
    bool annotations = false;
    bool textBoxes = false;
    bool modelSegments = false;
    // Only borrowed: the test that sets it must keep the configuration alive for as long as it
    // walks.
    const VXAutotitleConfiguration* configuration = nullptr;
};

// The texts of the segments of a whole walk, in the order answered.
QStringList walkSegments(const pf::AttributedString* root, bool backwards, SegmentFlags flags = {})
{
    // A backward walk starts behind the last character, at the length, and not on it.
    VXTextLocation location = VXTextLocationMakePlain(backwards ? root->length() : 0);
    QStringList segments;
    pf::Range range{};
    // Location and range go in and come out: the call moves the location to the segment it found,
    // possibly into a nested text, and sets the range to that segment's characters in the answered
    // text. Null ends the walk.
    while (auto text =
               nextSegmentWithTextLocationSegmentRangeBackwardsDigInCitationsDigInHyperlinksDigInAutotitlesDigInAnnotationsDigInTextBoxesAutotitleConfigurationIncludeModelSegments(
                   root, &location, &range, VXSegmentWalkOptions{.backwards = backwards,
                       .digInCitations = flags.citations, .digInHyperlinks = flags.hyperlinks,
                       .digInAutotitles = flags.autotitles, .digInAnnotations = flags.annotations,
                       .digInTextBoxes = flags.textBoxes, .autotitleConfiguration = flags.configuration,
                       .includeModelSegments = flags.modelSegments})) {
        segments << text->substringWithRange(range);
        // The call does not step past what it answered, so the caller does, by the segment's
        // length in the direction of the walk: a segment of 3 characters gives +3 forwards and -3
        // backwards. The length is made signed before it is negated, as an unsigned negation would
        // wrap round to a huge step.
        location = VXTextLocationStepCharacters(backwards ? -int64_t(range.length) : int64_t(range.length), location);
        // Stops a walk that keeps answering segments, so that it shows up as a failed test and not
        // as a hang.
        if (segments.size() > 100) {
            ADD_FAILURE() << "the walk does not end";
            break;
        }
    }
    return segments;
}

// Takes its list by value, so the expected forward order stays intact for its own comparison.
QStringList reversed(QStringList list)
{
    std::reverse(list.begin(), list.end());
    return list;
}

pf::Ref<pf::MutableAttributedString> segmentText(std::initializer_list<std::pair<QString, texttest::Attributes>> pieces)
{
    return texttest::text(pieces);
}

// The test cells, text boxes and comments are made from bare strings but are walked with this mark
// at their end, so a cell made from "x" is expected as "x" plus the mark. Rendered citations and
// links are expected without it.
const QString kSegmentEOT = u(0x0003);

} // namespace

// The text is "ab" at 0 and 1, the table at 2, "c" at 3 and the end mark at 4. No flags are set,
// so this also shows that cells are entered without being asked for.
TEST(SegmentTraversal, TableCellsAreWalkedInOrderAndMirroredBackwards)
{
    auto rowGroup = pf::make<TestRowGroup>(pf::str("table"), std::vector<QString>{"x", "yz"});
    auto root = segmentText({{"ab", nullptr},
                             {u(VXTableRowGroupCharacter), texttest::attrs({{kInlineTableRowGroupKey, rowGroup}})},
                             {"c" + kSegmentEOT, nullptr}});
    const QStringList forwards{"ab", "x" + kSegmentEOT, "yz" + kSegmentEOT, "c" + kSegmentEOT};
    EXPECT_EQ(walkSegments(root.get(), false), forwards);
    EXPECT_EQ(walkSegments(root.get(), true), reversed(forwards));

    // The location of a cell's segment names the table and the cell.
    VXTextLocation location = VXTextLocationMakePlain(2);
    pf::Range range{};
    // Starts right on the table's placeholder. The answered location keeps the table's offset 2 as
    // its root offset and names cell 0 beside it, so the caller can tell which table and which
    // cell the text came from.
    auto cellText =
        nextSegmentWithTextLocationSegmentRangeBackwardsDigInCitationsDigInHyperlinksDigInAutotitlesDigInAnnotationsDigInTextBoxesAutotitleConfigurationIncludeModelSegments(
            root.get(), &location, &range, VXSegmentWalkOptions{});
    ASSERT_TRUE(cellText);
    EXPECT_TRUE(location.inTableCell);
    EXPECT_EQ(location.rootOffset, 2u);
    EXPECT_EQ(location.locationInTable.cellIndex, 0u);

    // A placeholder without its row group is a table without cells.
    auto broken = segmentText({{"a" + u(VXTableRowGroupCharacter) + "b" + kSegmentEOT, nullptr}});
    EXPECT_EQ(walkSegments(broken.get(), false), (QStringList{"a", "b" + kSegmentEOT}));
    // The placeholder itself gives no segment in either direction, but it still separates the text
    // before it from the text after it.
    EXPECT_EQ(walkSegments(broken.get(), true), (QStringList{"b" + kSegmentEOT, "a"}));
}

// One citation covers a run of three placeholders and must be answered once, not three times. The
// link has a single placeholder for a rendered text of four characters, so the length of a run and
// of its rendered text need not agree.
TEST(SegmentTraversal, CitationsAndHyperlinksAreEnteredOnlyWhenAsked)
{
    const QString run = QString(3, QChar(VXCitationCharacter));
    auto citation = pf::make<TestRenderedInline>("Cit");
    auto link = pf::make<TestRenderedInline>("Link");
    auto root = segmentText({{"a", nullptr},
                             {run, texttest::attrs({{kInlineExternalCitationKey, citation}})},
                             {"b", nullptr},
                             {u(VXHyperlinkCharacter), texttest::attrs({{kHyperlinkKey, link}})},
                             {kSegmentEOT, nullptr}});
    // The bare placeholder, as it appears inside the surrounding text while links are not entered.
    // Without flags the whole text of 7 characters is a single segment.
    const QString linkRun = u(VXHyperlinkCharacter);

    const struct {
        SegmentFlags flags;
        QStringList forwards;
        QStringList backwards;
    } cases[] = {
        {{}, {"a" + run + "b" + linkRun + kSegmentEOT}, {"a" + run + "b" + linkRun + kSegmentEOT}},
        {{.citations = true}, {"a", "Cit", "b" + linkRun + kSegmentEOT}, {"b" + linkRun + kSegmentEOT, "Cit", "a"}},
        {{.citations = true, .hyperlinks = true},
         {"a", "Cit", "b", "Link", kSegmentEOT},
         {kSegmentEOT, "Link", "b", "Cit", "a"}},
        // Model segments: the run after the text forwards, before it backwards.
        {{.citations = true, .modelSegments = true},
         {"a", "Cit", run, "b" + linkRun + kSegmentEOT},
         {"b" + linkRun + kSegmentEOT, run, "Cit", "a"}},
    };
    // Both directions are listed in full for each case, as the backward order cannot be assumed to
    // mirror the forward one. The joined list in the message tells which case failed.
    for (const auto& c : cases) {
        EXPECT_EQ(walkSegments(root.get(), false, c.flags), c.forwards) << c.forwards.join('|').toStdString();
        EXPECT_EQ(walkSegments(root.get(), true, c.flags), c.backwards) << c.backwards.join('|').toStdString();
    }
}

// Whether a title is entered depends on the configuration and not on the autotitle alone: the
// autotitle names its stream, and the main format of that stream says whether the title is shown.
TEST(SegmentTraversal, AutotitlesAreEnteredOnlyWhenTheirFormatShowsTheTitle)
{
    auto configuration = VXAutotitleConfiguration::initWithAutotitleStyle(VXAutotitleStyle::defaultAutotitleStyle().get());
    const QString shown = QStringLiteral("0:0");
    // The first half of the test means something only if the default style shows titles in this
    // stream, so that is made sure of first.
    ASSERT_TRUE(configuration->streamWithIdentification(shown)->mainFormat()->containsTitleElement());

    auto titled = [](const QString& stream) {
        VXAutotitle::Values values;
        values.streamIdentification = stream;
        values.attributedTitle = structurestest::styledText("Title" + kSegmentEOT);
        // Matches the run of four placeholder characters built below.
        values.modelStringLength = 4;
        return VXAutotitle::initWithValues(std::move(values));
    };
    const QString run = QString(4, QChar(VXAutotitleCharacter));
    // The flag and the configuration are set together, because the stream's format is looked up in
    // the configuration. The pointer stays the same for both halves of the test.
    SegmentFlags flags{.autotitles = true, .configuration = configuration.get()};

    auto withTitle = segmentText({{"a", nullptr},
                                  {run, texttest::attrs({{kInlineAutotitleKey, titled(shown)}})},
                                  {"b" + kSegmentEOT, nullptr}});
    // The title is answered once for the run of four placeholders, with its full six characters
    // including the end mark.
    EXPECT_EQ(walkSegments(withTitle.get(), false, flags), (QStringList{"a", "Title" + kSegmentEOT, "b" + kSegmentEOT}));

    // Give the stream a main format of its number only: the run is passed
    // over without a segment.
    auto numberOnly = VXAutotitleFormat::autotitleFormatWithElementsParagraphAttributes(
        pf::Array::withObjects({VXAutotitleFormatElement::currentLevelNumberElement()}).get(), nullptr);
    // Changes the configuration in place. The flags point to the same object, so the walks below
    // see the new format without being set up again.
    configuration->setStreamAttributeForKeyInStreamIndex(numberOnly, VXAutotitleMainFormat,
                                                         configuration->streamIndexForStreamIdentification(shown));
    // Makes sure that the change took effect; otherwise the walks below would be testing the old
    // format.
    ASSERT_FALSE(configuration->streamWithIdentification(shown)->mainFormat()->containsTitleElement());
    auto withoutTitle = segmentText({{"a", nullptr},
                                     {run, texttest::attrs({{kInlineAutotitleKey, titled(shown)}})},
                                     {"b" + kSegmentEOT, nullptr}});
    // The run gives no segment, yet "a" and "b" stay apart: the walk does not join the text across
    // an autotitle it passes over.
    EXPECT_EQ(walkSegments(withoutTitle.get(), false, flags), (QStringList{"a", "b" + kSegmentEOT}));
    EXPECT_EQ(walkSegments(withoutTitle.get(), true, flags), (QStringList{"b" + kSegmentEOT, "a"}));
}

// The comments are put into the set as 5, 3, 4 and expected as 3, 5: the order comes from the
// identifier, and 4 drops out because its text is empty.
TEST(SegmentTraversal, CommentsAreVisitedByIdentifierAndEmptyOnesSkipped)
{
    auto three = pf::make<TestAnnotation>(3, "three");
    auto five = pf::make<TestAnnotation>(5, "five");
    auto empty = pf::make<TestAnnotation>(4, "");
    auto comments = pf::Set::withObjects({five, three, empty});
    auto root = segmentText({{"ab", nullptr}, {"cd" + kSegmentEOT, texttest::attrs({{kAnnotationsKey, comments}})}});

    SegmentFlags flags{.annotations = true};
    const QStringList forwards{"ab", "three" + kSegmentEOT, "five" + kSegmentEOT, "cd" + kSegmentEOT};
    // Comments come before the text they are attached to, so they stand between "ab" and "cd".
    // Backwards the same place is reached from the other side, after "cd", with the higher
    // identifier first.
    EXPECT_EQ(walkSegments(root.get(), false, flags), forwards);
    EXPECT_EQ(walkSegments(root.get(), true, flags),
              (QStringList{"cd" + kSegmentEOT, "five" + kSegmentEOT, "three" + kSegmentEOT, "ab"}));
    // Without the flag the change of attributes at offset 2 does not cut the text; the whole
    // string is one segment.
    EXPECT_EQ(walkSegments(root.get(), false), (QStringList{"abcd" + kSegmentEOT}));

    // Comments anchored at the very start are visited last backwards.
    auto atStart = segmentText({{"ab" + kSegmentEOT, texttest::attrs({{kAnnotationsKey, pf::Set::withObjects({three})}})}});
    EXPECT_EQ(walkSegments(atStart.get(), false, flags), (QStringList{"three" + kSegmentEOT, "ab" + kSegmentEOT}));
    // After "ab" the walk has already reached offset 0, but it must not stop there, since the
    // comment is still to come.
    EXPECT_EQ(walkSegments(atStart.get(), true, flags), (QStringList{"ab" + kSegmentEOT, "three" + kSegmentEOT}));
}

// The box and the picture have the same placeholder character and the same key. Only the kind of
// object behind the key decides whether its text is entered or the placeholder is answered as a
// segment of its own.
TEST(SegmentTraversal, TextBoxesAreEnteredAndOtherGraphicsStandAlone)
{
    auto box = pf::make<TestTextBox>("box");
    // A plain string serves as the picture: all that matters is that it is not a text box.
    auto picture = pf::str("picture");
    const QString object = u(VXInlineElementCharacter);
    auto root = segmentText({{"a", nullptr},
                             {object, texttest::attrs({{kInlineElementObjectKey, box}})},
                             {"b", nullptr},
                             {object, texttest::attrs({{kInlineElementObjectKey, picture}})},
                             {"c" + kSegmentEOT, nullptr}});
    SegmentFlags flags{.textBoxes = true};
    const QStringList forwards{"a", "box" + kSegmentEOT, "b", object, "c" + kSegmentEOT};
    EXPECT_EQ(walkSegments(root.get(), false, flags), forwards);
    EXPECT_EQ(walkSegments(root.get(), true, flags), reversed(forwards));
}

// Gives the walk locations whose inline type does not fit the plain position they were made from.
// What is answered is left open; the test asks only that each walk comes to an end, for four types
// in both directions.
TEST(SegmentTraversal, LocationsOfUnknownInlineTypesStillEnd)
{
    auto root = segmentText({{"abc" + kSegmentEOT, nullptr}});
    for (VXInlineLocationType type : std::initializer_list<VXInlineLocationType>{kILT_Bookmark, kILT_TableFormula, 40, -3}) {
        for (bool backwards : {false, true}) {
            VXTextLocation location = VXTextLocationMakePlain(1);
            // Set by hand after the plain location was made, so that offset 1 of ordinary text
            // claims to lie in an element that is not there.
            location.inlineLocationType = type;
            pf::Range range{};
            int calls = 0;
            // Almost all flags are on, so that the walk can try its different ways into nested
            // texts. The loop ends on a null answer or when the tenth segment is counted, and the
            // check after it accepts only the first.
            while (nextSegmentWithTextLocationSegmentRangeBackwardsDigInCitationsDigInHyperlinksDigInAutotitlesDigInAnnotationsDigInTextBoxesAutotitleConfigurationIncludeModelSegments(
                root.get(), &location, &range, VXSegmentWalkOptions{.backwards = backwards,
                    .digInCitations = true, .digInHyperlinks = true, .digInAutotitles = true,
                    .digInAnnotations = true, .digInTextBoxes = true, .includeModelSegments = true}) &&
                   ++calls < 10)
                location = VXTextLocationStepCharacters(backwards ? -int64_t(range.length) : int64_t(range.length), location);
            EXPECT_LT(calls, 10) << type;
        }
    }
}

// The offsets are "a" 0, a note of stream A 1, a placeholder without a note 2, a note of stream B
// 3, the table 4, "z" 5 and the end 6. The second cell holds "y" at 0 and another note of stream B
// at 1.
TEST(SegmentTraversal, NoteSearchKeepsToItsStreamAndReachesCells)
{
    auto streamA = VXNoteStream::initWithNameIdentificationAttributesShortcutStartingIndex("A", "a", nullptr, "", 1);
    auto streamB = VXNoteStream::initWithNameIdentificationAttributesShortcutStartingIndex("B", "b", nullptr, "", 1);
    auto noteIn = [](VXNoteStream* stream) {
        return VXNote::initWithTextStreamRuntimeID(structurestest::styledText("n" + kSegmentEOT).get(), stream, 0);
    };
    auto rowGroup = pf::make<TestRowGroup>(pf::str("table"), std::vector<QString>{"x", "y" + u(VXNoteCharacter)});
    auto cellNote = noteIn(streamB.get());
    // The cell was made with a bare placeholder, so its note is attached here, at offset 1 behind
    // the "y".
    rowGroup->cellAtIndex(1)->contents()->addAttributeValueRange(kInlineNoteKey, cellNote, pf::makeRange(1, 1));
    auto firstB = noteIn(streamB.get());
    const QString note = u(VXNoteCharacter);
    auto root = segmentText({{"a", nullptr},
                             {note, texttest::attrs({{kInlineNoteKey, noteIn(streamA.get())}})},
                             {note, nullptr},   // a placeholder without its note
                             {note, texttest::attrs({{kInlineNoteKey, firstB}})},
                             {u(VXTableRowGroupCharacter), texttest::attrs({{kInlineTableRowGroupKey, rowGroup}})},
                             {"z" + kSegmentEOT, nullptr}});

    // Passes over the note at 1, which belongs to the other stream, and the placeholder at 2,
    // which has no note to compare, and stops at 3.
    VXTextLocation found = searchForNextNoteStartingAtNoteStreamBackwards(root.get(), VXTextLocationMakePlain(0), streamB.get(), false);
    EXPECT_TRUE(VXTextLocationsEqual(found, VXTextLocationMakePlain(3))) << VXTextLocationDescription(found).toStdString();
    // A search looks at its starting place too, so it must go on one character behind the last
    // find or it would answer the same note again. From 4 on it enters the table and finds the
    // note in cell 1 at offset 1.
    found = searchForNextNoteStartingAtNoteStreamBackwards(root.get(), VXTextLocationStepOneCharacter(found), streamB.get(), false);
    EXPECT_TRUE(VXTextLocationsEqual(found, VXTextLocationMakeTableCell(4, 1, 1))) << VXTextLocationDescription(found).toStdString();
    found = searchForNextNoteStartingAtNoteStreamBackwards(root.get(), VXTextLocationStepOneCharacter(found), streamB.get(), false);
    EXPECT_TRUE(VXTextLocationNotFound(found));

    // Any stream, backwards from the end: the cell's note first, in the
    // backward form of its table (offset and cell index one higher).
    found = searchForNextNoteStartingAtNoteStreamBackwards(root.get(), VXTextLocationMakePlain(root->length()), nullptr, true);
    EXPECT_TRUE(VXTextLocationsEqual(found, VXTextLocationMakeTableCell(5, 2, 1))) << VXTextLocationDescription(found).toStdString();

    const VXCharacterSet letters{u'y', u'z'};
    // The "y" in cell 1 comes before the "z" at 5, because the search goes through the cells at
    // the table's place in the text.
    found = searchForNextCharacterFromSetStartingAtBackwards(root.get(), letters, VXTextLocationMakePlain(0), false);
    EXPECT_TRUE(VXTextLocationsEqual(found, VXTextLocationMakeTableCell(4, 1, 0)));
    EXPECT_TRUE(VXTextLocationNotFound(searchForNextCitationStartingAtBackwards(root.get(), VXTextLocationMakePlain(0), false)));
}

// The comment "cut" covers only the first two characters, "kept" all four. Naming "cut" in the
// list for the start must take it out and leave the other comment on every character.
TEST(SegmentTraversal, CommentsCutByACopyAreRemovedAtItsEnds)
{
    auto kept = pf::make<TestAnnotation>(1, "kept");
    auto cut = pf::make<TestAnnotation>(2, "cut");
    auto root = segmentText({{"ab", texttest::attrs({{kAnnotationsKey, pf::Set::withObjects({kept, cut})}})},
                             {"cd", texttest::attrs({{kAnnotationsKey, pf::Set::withObjects({kept})}})}});
    auto none = pf::Array::create();
    // With nothing to remove, the very same object is answered and no copy is made, hence the
    // comparison of pointers.
    EXPECT_EQ(stringByRemovingSplitAnnotationsAtStartEnd(root.get(), none.get(), none.get()).get(), root.get());

    auto atStart = pf::Array::withObjects({cut});
    auto result = stringByRemovingSplitAnnotationsAtStartEnd(root.get(), atStart.get(), none.get());
    ASSERT_NE(result.get(), root.get());
    for (uint64_t i = 0; i < 4; ++i) {
        auto* set = pf::as<pf::Set>(result->attributeAtIndex(kAnnotationsKey, i, nullptr));
        ASSERT_TRUE(set) << i;
        EXPECT_TRUE(set->containsObject(kept.get()));
        EXPECT_FALSE(set->containsObject(cut.get()));
    }
    // The receiver is left as it was.
    EXPECT_TRUE(pf::as<pf::Set>(root->attributeAtIndex(kAnnotationsKey, 0, nullptr))->containsObject(cut.get()));
}

// The steps build on each other, so their order matters. "abcd" starts with comment 1 and "ef"
// with none; comment 2 is then added, replaced by an edited copy and removed again in part.
TEST(AnnotationBottleneck, AddRemoveAndReplaceOverRuns)
{
    auto one = pf::make<TestAnnotation>(1, "one");
    auto two = pf::make<TestAnnotation>(2, "two");
    auto twoEdited = pf::make<TestAnnotation>(2, "two, edited");
    auto text = segmentText({{"abcd", texttest::attrs({{kAnnotationsKey, pf::Set::withObjects({one})}})}, {"ef", nullptr}});
    // Reads the text anew at each call and so shows the state after the latest operation. It
    // answers null where there is no attribute.
    auto setAt = [&](uint64_t i) { return pf::as<pf::Set>(text->attributeAtIndex(kAnnotationsKey, i, nullptr)); };

    // The range 2 to 5 crosses the border between the runs. Afterwards 0 and 1 hold comment 1, 2
    // and 3 hold both, and 4 and 5 hold only comment 2, in a set that did not exist before.
    annotationBottleneckWithAnnotationOperationRange(text.get(), two.get(), VXAnnotationOperationAdd, pf::makeRange(2, 4));
    EXPECT_EQ(setAt(1)->count(), 1u);
    EXPECT_EQ(setAt(3)->count(), 2u);
    EXPECT_TRUE(setAt(5)->containsObject(two.get()));
    EXPECT_EQ(setAt(5)->count(), 1u);

    annotationBottleneckWithAnnotationOperationRange(text.get(), twoEdited.get(), VXAnnotationOperationReplace, pf::makeRange(0, 6));
    EXPECT_EQ(setAt(0)->count(), 2u);   // replace adds where the old one was absent
    // The edited copy has the same identifier 2, so it takes the old comment's place instead of
    // standing beside it.
    EXPECT_EQ(annotationWithID(setAt(3), 2), twoEdited.get());

    // Removing from a run that holds only it leaves no attribute there.
    annotationBottleneckWithAnnotationOperationRange(text.get(), twoEdited.get(), VXAnnotationOperationRemove, pf::makeRange(4, 2));
    EXPECT_EQ(setAt(4), nullptr);
    {
        LogCapture log;
        // The same removal once more, now on characters without an attribute: it is reported in
        // the log and does no other harm to the test.
        annotationBottleneckWithAnnotationOperationRange(text.get(), twoEdited.get(), VXAnnotationOperationRemove, pf::makeRange(4, 2));
        EXPECT_TRUE(log.lines().join('\n').contains("no attribute to remove"));
    }
    // Comment 1 goes from all of "abcd", and the edited comment 2 stays, which the replacement
    // above had put on offsets 0 and 1 as well.
    annotationBottleneckWithAnnotationOperationRange(text.get(), one.get(), VXAnnotationOperationRemove, pf::makeRange(0, 4));
    EXPECT_EQ(setAt(0)->count(), 1u);
    EXPECT_EQ(annotationWithID(setAt(0), 2), twoEdited.get());
    // An operation value other than the three used above must change nothing. Had it been taken as
    // an addition, the count at offset 0 would now be 2.
    annotationBottleneckWithAnnotationOperationRange(text.get(), one.get(), VXAnnotationOperation(7), pf::makeRange(0, 6));
    EXPECT_EQ(setAt(0)->count(), 1u);
}

// The average is taken over runs and not over characters. For the whole text it is (10 + 20 + 0) /
// 3 = 10, where counting characters would give 70 / 6, about 11.7.
TEST(SegmentTraversal, AverageTextHeightOfRuns)
{
    // Replaces real font measuring by a number read from the attributes. A run without "size" has
    // no height to offer and answers nullopt.
    VXRunLineHeightMeasure::registerMeasure([](const pf::Dictionary* attributes) -> std::optional<double> {
        auto* size = attributes ? pf::as<pf::Number>(attributes->objectForKey("size")) : nullptr;
        return size ? std::optional<double>(size->doubleValue()) : std::nullopt;
    });
    auto root = segmentText({{"aaa", texttest::attrs({{"size", pf::num(10.0)}})},
                             {"bb", texttest::attrs({{"size", pf::num(20.0)}})},
                             {"c", nullptr}});
    EXPECT_DOUBLE_EQ(averageTextHeightInRange(root.get(), pf::makeRange(1, 1)), 10.0);
    // The range takes one character from each of the first two runs: (10 + 20) / 2 = 15.
    EXPECT_DOUBLE_EQ(averageTextHeightInRange(root.get(), pf::makeRange(2, 2)), 15.0);
    EXPECT_DOUBLE_EQ(averageTextHeightInRange(root.get(), pf::makeRange(0, 6)), 10.0);   // a run without a font counts 0
    {
        LogCapture log;
        // An empty range holds no run to average, so the fixed value 12 is expected, together with
        // a log line.
        EXPECT_DOUBLE_EQ(averageTextHeightInRange(root.get(), pf::makeRange(2, 0)), 12.0);
        EXPECT_TRUE(log.lines().join('\n').contains("Zero range in avarageTextHeightInRange"));
    }
    // The end of this range, 3 + UINT64_MAX, wraps round to 2, before its start. The result is
    // tested with isnan because NaN does not compare equal to anything, itself included.
    EXPECT_TRUE(std::isnan(averageTextHeightInRange(root.get(), pf::makeRange(3, UINT64_MAX))));
    // The measure was registered through a static call and would otherwise stay in force for the
    // tests that run after this one.
    VXRunLineHeightMeasure::registerMeasure(nullptr);
}

TEST(AnnotationBottleneck, ReplacingAStoredCommentByItsEditedCopyStoresTheCopy)
{
    // Comments compare by identifier: the edited copy equals the original,
    // yet its content must take the original's place.
    auto original = VXAnnotation::initWithAuthorTimeStampContent(nullptr, 1, pf::AttributedString::create(QStringLiteral("old\u0003")).get());
    auto edited = original->annotationBySettingContent(pf::AttributedString::create(QStringLiteral("new\u0003")).get());
    auto text = segmentText({{"ab", nullptr}, {"cde", texttest::attrs({{kAnnotationsKey, pf::Set::withObjects({original})}})}});
    annotationBottleneckWithAnnotationOperationRange(text.get(), edited.get(), VXAnnotationOperationReplace, pf::makeRange(2, 3));
    // Pointers are compared, since a comparison by value would also pass if the old comment were
    // still in the set. All three characters of "cde" are checked.
    for (uint64_t i = 2; i < 5; ++i)
        EXPECT_EQ(annotationWithID(pf::as<pf::Set>(text->attributeAtIndex(kAnnotationsKey, i, nullptr)), original->annotationID()),
                  edited.get())
            << i;
    // The text before the range had no comment and must not gain one, although a replacement also
    // adds where the old comment is absent.
    EXPECT_EQ(text->attributeAtIndex(kAnnotationsKey, 1, nullptr), nullptr);
}
