// Text locations: made, converted, stepped, compared, adjusted for length
// changes (also across nested texts), described, stored as dictionaries,
// and resolved against a text with a table, an annotation and inline objects.

#include "text/testing/TextTestSupport.h"

#include "text/locations/VXTextLocation.h"
#include "text/locations/VXTextLocationAccess.h"

#include "pf/Error.h"
#include "pf/Exception.h"
#include "pf/Set.h"

#include <gtest/gtest.h>

using namespace texttest;

namespace {

VXTextLocation plain(uint64_t offset) { return VXTextLocationMakePlain(offset); }
VXTextLocation cell(uint64_t table, uint64_t index, uint64_t offset) { return VXTextLocationMakeTableCell(table, index, offset); }
// The parameters follow the order of the descriptions, first the place of the inline in the text
// and then the offset inside it. The function called takes the inner offset before the enclosing
// location, so the two are swapped here.
VXTextLocation inlineAt(VXInlineLocationType type, uint64_t offset, uint64_t inner)
{
    return VXTextLocationMakeByMakingInline(type, inner, plain(offset));
}
VXTextLocationRange range(VXTextLocation location, uint64_t length) { return VXTextLocationRangeMake(location, length); }

std::string described(VXTextLocationRange r)
{
    return VXTextLocationDescription(r.location).toStdString() + " +" + std::to_string(r.length);
}

// Passes only if the call raises a pf::Exception with exactly this reason, so a changed wording
// fails as well. An exception of another type isn't caught here and goes on to the test framework.
void expectRaises(const std::function<void()>& call, const char* reason)
{
    try {
        call();
        ADD_FAILURE() << "no exception for " << reason;
    } catch (const pf::Exception& e) {
        EXPECT_EQ(e.name(), "NSInternalInconsistencyException");
        EXPECT_EQ(e.reason(), reason);
    }
}

TEST(TextLocation, TheOrderOfLocations)
{
    struct Case {
        VXTextLocation a, b;
        int expected;
    };
    // The arguments are the annotation's identifier, the offset in its content and the place in
    // the text. The first annotation has the larger inner offset, 3 against 1, so that the case
    // comparing the two shows the identifier deciding.
    const VXTextLocation annotation7 = VXTextLocationMakeByMakingAnnotation(7, 3, plain(10));
    const VXTextLocation annotation8 = VXTextLocationMakeByMakingAnnotation(8, 1, plain(10));
    const Case cases[] = {
        {plain(10), cell(10, 0, 0), -1},                        // plain before the cells of a table there
        {inlineAt(2, 10, 5), inlineAt(3, 10, 0), -1},           // by type before offsets inside
        {plain(10), inlineAt(2, 10, 0), -1},                    // plain before inline at the same place
        {plain(9), cell(10, 0, 0), -1},                         // root offsets first
        {cell(10, 1, 0), cell(10, 0, 99), 1},                   // cell index before offset in cell
        {annotation8, annotation7, 1},                          // annotation identifiers before offsets
        {inlineAt(6, 4, 2), inlineAt(6, 4, 2), 0},
        {VXTextLocationMakeByMakingAnnotation(1, 0, plain(3)), plain(3), 1},
    };
    // Each pair is compared both ways round, and the second result must be the negative of the
    // first. The results have to be exactly -1, 0 or 1, not just of the right sign.
    for (const Case& c : cases) {
        EXPECT_EQ(VXTextLocationsCompare(c.a, c.b), c.expected) << VXTextLocationDescription(c.a).toStdString();
        EXPECT_EQ(VXTextLocationsCompare(c.b, c.a), -c.expected);
    }
}

TEST(TextLocation, EqualityComparesWhatEachKindMeans)
{
    // Setting the identifiers directly makes two plain locations that differ in a field which
    // plain locations don't use. A comparison of the raw fields would call them different.
    VXTextLocation a = plain(5), b = plain(5);
    a.annotationID = 1;
    b.annotationID = 2;
    EXPECT_TRUE(VXTextLocationsEqual(a, b));   // the identifier means nothing for plain locations
    EXPECT_FALSE(VXTextLocationsEqual(VXTextLocationMakeByMakingAnnotation(1, 0, plain(5)),
                                      VXTextLocationMakeByMakingAnnotation(2, 0, plain(5))));
    EXPECT_FALSE(VXTextLocationsEqual(cell(5, 0, 1), cell(5, 0, 2)));
    // Fitting asks whether two locations lie in the same stretch of text, whatever their offsets
    // in it: the same cell of the same table, the same inline, or the root text for plain
    // locations.
    EXPECT_TRUE(VXTextLocationsFit(cell(5, 2, 1), cell(5, 2, 9)));
    EXPECT_FALSE(VXTextLocationsFit(cell(5, 2, 1), cell(5, 3, 1)));
    EXPECT_FALSE(VXTextLocationsFit(inlineAt(2, 5, 0), inlineAt(2, 6, 0)));   // another autotitle
    EXPECT_TRUE(VXTextLocationsFit(plain(1), plain(100)));
}

// A step changes the innermost offset and leaves the outer ones alone. Stepping 4 from offset 2 of
// a cell gives 6 in the cell, while the table stays at 7. A step back past the start stops at 0
// instead of wrapping round, which matters because the offsets are unsigned.
TEST(TextLocation, SteppingNeverGoesBelowZero)
{
    EXPECT_EQ(VXTextLocationStepCharacters(-5, plain(3)).rootOffset, 0u);
    EXPECT_EQ(VXTextLocationStepCharacters(-3, plain(3)).rootOffset, 0u);
    EXPECT_EQ(VXTextLocationStepCharacters(-2, plain(3)).rootOffset, 1u);
    EXPECT_EQ(VXTextLocationStepCharacters(4, cell(7, 1, 2)).locationInTable.offsetInCell, 6u);
    EXPECT_EQ(VXTextLocationStepCharacters(4, cell(7, 1, 2)).rootOffset, 7u);
    EXPECT_EQ(VXTextLocationStepCharacters(-9, inlineAt(2, 7, 2)).offsetInInline, 0u);
    EXPECT_EQ(VXTextLocationStepOneCharacter(inlineAt(2, 7, 2)).offsetInInline, 3u);
    EXPECT_EQ(VXTextLocationRangeGetLocationAfter(range(plain(4), 3)).rootOffset, 7u);
    // A trailing edge belongs to the character before its offset, so 4 becomes 3. At offset 0
    // there is no character before, and the result stays 0.
    EXPECT_EQ(VXTextLocationEdgeGetRealLocation(VXTextLocationEdgeMake(plain(0), false)).rootOffset, 0u);
    EXPECT_EQ(VXTextLocationEdgeGetRealLocation(VXTextLocationEdgeMake(plain(4), false)).rootOffset, 3u);
    EXPECT_EQ(VXTextLocationEdgeGetRealLocation(VXTextLocationEdgeMake(plain(4), true)).rootOffset, 4u);
}

// Ranges are half open. Starting at inner offset 2 with length 2, a range holds 2 and 3 but not 4,
// and a cell's range holds nothing from another cell of the same table.
TEST(TextLocation, RangesContainAndIntersect)
{
    const VXTextLocation hyperlinkAt4 = inlineAt(6, 4, 1);
    // The location lies inside the hyperlink and the range in the root text, so the two are
    // compared by the placeholder at 4, which is within 0 to 4.
    EXPECT_TRUE(VXTextLocationWithinRange(hyperlinkAt4, range(plain(0), 5)));      // its placeholder counts
    EXPECT_FALSE(VXTextLocationWithinRange(plain(2), range(inlineAt(4, 0, 0), 5))); // type 4 holds no ranges
    EXPECT_TRUE(VXTextLocationWithinRange(inlineAt(2, 9, 3), range(inlineAt(2, 9, 2), 2)));
    EXPECT_FALSE(VXTextLocationWithinRange(inlineAt(2, 9, 4), range(inlineAt(2, 9, 2), 2)));
    EXPECT_FALSE(VXTextLocationWithinRange(cell(3, 1, 1), range(cell(3, 0, 0), 10)));
    EXPECT_TRUE(VXTextLocationWithinRange(cell(3, 0, 4), range(cell(3, 0, 0), 10)));

    // Ranges that only touch, here at 5, don't intersect. An empty range strictly inside another
    // does intersect it, and is also contained in it.
    EXPECT_FALSE(VXTextLocationRangesIntersect(range(plain(0), 5), range(plain(5), 3)));
    EXPECT_TRUE(VXTextLocationRangesIntersect(range(plain(0), 5), range(plain(2), 0)));
    EXPECT_TRUE(VXTextLocationRangeContainsRange(range(plain(0), 5), range(plain(1), 4)));
    // Starting at 1 with length 5 the inner range ends at 6, one past the end of the outer one,
    // while length 4 in the line before ends exactly with it.
    EXPECT_FALSE(VXTextLocationRangeContainsRange(range(plain(0), 5), range(plain(1), 5)));
    EXPECT_TRUE(VXTextLocationRangeContainsRange(range(plain(0), 5), range(plain(4), 0)));
}

TEST(TextLocation, ConversionsAndTheirPreconditions)
{
    // Packing moves the root offset 5 into the cell and puts the table's own offset, 20, in its
    // place. The inline type and the offset inside the inline are kept, so unpacking gives back
    // the location that went in.
    const VXTextLocation packed = VXTextLocationMakeByPackingInTableCell(20, 3, inlineAt(2, 5, 1));
    EXPECT_TRUE(packed.inTableCell);
    EXPECT_EQ(packed.rootOffset, 20u);
    EXPECT_EQ(packed.locationInTable.offsetInCell, 5u);
    EXPECT_EQ(packed.inlineLocationType, 2);
    EXPECT_TRUE(VXTextLocationsEqual(VXTextLocationMakeByUnpackingTableCell(packed), inlineAt(2, 5, 1)));
    // Only the innermost level is left: the result is offset 5 in the same cell, not a location in
    // the root text.
    const VXTextLocation out = VXTextLocationStepOutOfInline(packed);
    EXPECT_TRUE(VXTextLocationsEqual(out, cell(20, 3, 5)));
    EXPECT_EQ(VXTextLocationGetCellIndex(VXTextLocationMakeTableInline(4, 6)), 6u);
    // Enclosing turns the plain offset 8 into the offset inside the new inline, which is why the
    // fine offset is 8.
    EXPECT_EQ(VXTextLocationGetFineOffset(VXTextLocationMakeByEnclosingInInline(3, plain(8))), 8u);
    VXTextLocation unknownType = plain(1);
    // A type the function doesn't know gives NotFound rather than an exception, unlike the broken
    // preconditions below.
    unknownType.inlineLocationType = 30;
    EXPECT_EQ(VXTextLocationGetFineOffset(unknownType), pf::NotFound);

    // Every call from here on breaks a precondition and must raise. Inlines don't nest in inlines
    // nor cells in cells, and functions meant for one kind of location refuse the others. The
    // reasons are compared letter by letter, with their spelling as it stands.
    expectRaises([] { VXTextLocationMakeByChangingInlineOffset(1, plain(0)); },
                 "VXTextLocationMakeByChangingInlineOffset: location is not an inline");
    expectRaises([] { VXTextLocationMakeByMakingInline(2, 0, inlineAt(3, 0, 0)); },
                 "VXTextLocationMakeByMakingInline: tried to make inline from inline");
    expectRaises([] { VXTextLocationMakeByPackingInTableCell(0, 0, cell(1, 1, 1)); },
                 "VXTextLocationMakeByPackingInTableCell: tried to make table from table");
    expectRaises([] { VXTextLocationInlineLoation(plain(2)); }, "VXTextLocationInlineLoation: not inline location");
    expectRaises([] { VXTextLocationGetCellIndex(plain(2)); },
                 "vxindex_t VXTextLocationGetCellIndex(VXTextLocation): not a table location");
    expectRaises([] { VXTextLocationMakeByEnclosingInInline(2, cell(0, 0, 0)); }, "non plain locations not supported");
    expectRaises([] { VXTextLocationGetAutotitleOffset(inlineAt(3, 0, 0)); },
                 "VXTextLocationGetAutotitleOffset: bad location type");
}

TEST(TextLocation, DescriptionsNameTheKindAndOffsets)
{
    // The space at the front is part of the format. It separates the fine part from the table part
    // when there is one, and remains when there is none.
    EXPECT_EQ(VXTextLocationDescription(plain(12)), " 12");
    EXPECT_EQ(VXTextLocationDescription(cell(5, 2, 7)), "Table (5, 2) 7");
    EXPECT_EQ(VXTextLocationDescription(inlineAt(2, 12, 3)), " Autotitle(12) 3");
    EXPECT_EQ(VXTextLocationDescription(VXTextLocationMakeByPackingInTableCell(5, 1, inlineAt(17, 2, 0))),
              "Table (5, 1) Formula(2) 0");
}

// The adjustment of a range for a change: worked examples and the rule
// across nested texts, each row a range, a change and the expected result.
TEST(TextLocation, RangesFollowLengthChanges)
{
    // The delta is the change in length, positive for insertion and negative for removal. The
    // change is the range before the edit, so an insertion has length 0 and a removal covers what
    // is taken out.
    struct Case {
        const char* what;
        VXTextLocationRange rangeBefore;
        int64_t delta;
        VXTextLocationRange change;
        VXTextLocationRange expected;
    };
    // For the range 10 to 15, an insertion of 3 at 10 moves it to 13, one at 12 makes it 8 long,
    // and one at 15 leaves it alone. For a range in a cell of the table at 20, a root change over
    // 18 and 19 ends at the table and moves it to 23, but one over 19 and 20 reaches past that
    // point and moves nothing. Text inside types 2 and 3 counts as a change of the surrounding
    // text too, whereas in types 4 and 17 it doesn't.
    const Case cases[] = {
        {"insertion at the start moves it", range(plain(10), 5), 3, range(plain(10), 0), range(plain(13), 5)},
        {"insertion at the end leaves it", range(plain(10), 5), 3, range(plain(15), 0), range(plain(10), 5)},
        {"insertion inside grows it", range(plain(10), 5), 3, range(plain(12), 0), range(plain(10), 8)},
        {"removal before moves it back", range(plain(10), 5), -4, range(plain(2), 4), range(plain(6), 5)},
        {"no delta, no change", range(plain(10), 5), 0, range(plain(0), 100), range(plain(10), 5)},
        {"change in the same cell", range(cell(20, 1, 4), 2), 2, range(cell(20, 1, 0), 0), range(cell(20, 1, 6), 2)},
        {"change in another cell", range(cell(20, 1, 4), 2), 2, range(cell(20, 0, 0), 0), range(cell(20, 1, 4), 2)},
        {"root change ending at the table moves it", range(cell(20, 1, 4), 2), 3, range(plain(18), 2),
         range(cell(23, 1, 4), 2)},
        {"root change ending past the table leaves it", range(cell(20, 1, 4), 2), 3, range(plain(19), 2),
         range(cell(20, 1, 4), 2)},
        {"text inside an autotitle grows its run", range(plain(8), 4), 2, range(inlineAt(2, 9, 1), 0),
         range(plain(8), 6)},
        {"text inside a citation before the range", range(plain(8), 4), 2, range(inlineAt(3, 2, 0), 1),
         range(plain(10), 4)},
        {"inside the same hyperlink", range(inlineAt(6, 3, 2), 2), 1, range(inlineAt(6, 3, 0), 0),
         range(inlineAt(6, 3, 3), 2)},
        {"annotation content changes nothing else", range(plain(0), 9), 5,
         range(VXTextLocationMakeByMakingAnnotation(4, 1, plain(2)), 0), range(plain(0), 9)},
        {"root change before an inline moves its placeholder", range(inlineAt(4, 9, 0), 1), -2, range(plain(3), 2),
         range(inlineAt(4, 7, 0), 1)},
        {"cell change before an inline in that cell", range(VXTextLocationMakeByPackingInTableCell(20, 1, inlineAt(2, 6, 0)), 1),
         4, range(cell(20, 1, 2), 0), range(VXTextLocationMakeByPackingInTableCell(20, 1, inlineAt(2, 10, 0)), 1)},
        {"autotitle in a cell grows the cell text", range(cell(20, 1, 3), 5), 2,
         range(VXTextLocationMakeByPackingInTableCell(20, 1, inlineAt(2, 4, 0)), 0), range(cell(20, 1, 3), 7)},
        // A change inside nested text that does not alter the root text:
        // plain ranges stay where they are (the rule gives them no position
        // to move, and used to raise here).
        {"change inside an inline element leaves a plain range", range(plain(1), 3), 2, range(inlineAt(4, 0, 0), 0),
         range(plain(1), 3)},
        {"change inside a table formula leaves a plain range", range(plain(5), 1), -1, range(inlineAt(17, 9, 1), 1),
         range(plain(5), 1)},
    };
    for (const Case& c : cases) {
        // Starts as the unchanged range so that the comparison below has a value even after an
        // exception. In rows where nothing should move that value equals the expected one, so only
        // the no-throw check can report an exception there.
        VXTextLocationRange adjusted = c.rangeBefore;
        EXPECT_NO_THROW(adjusted = VXTextLocationRangeAdjustForChangeInRange(c.rangeBefore, c.delta, c.change)) << c.what;
        EXPECT_TRUE(VXTextLocationRangesEqual(adjusted, c.expected))
            << c.what << ": " << described(adjusted) << " instead of " << described(c.expected);
    }
}

TEST(TextLocation, DictionaryFormKeepsWhatCanBeStored)
{
    auto d = encodableDictionaryRepresentationForTextLocation(cell(5, 2, 7));
    QStringList keys;
    // The keys are gathered in the order the dictionary lists them, so their order is checked
    // along with their names. A cell location without an inline has no inline keys.
    for (const auto& entry : *d)
        keys << pf::stringValue(entry.key);
    EXPECT_EQ(keys, QStringList({"root-offset", "cell-index", "offset-in-cell"}));
    EXPECT_TRUE(VXTextLocationsEqual(textLocationValue(d.get()), cell(5, 2, 7)));

    const VXTextLocation nested = VXTextLocationMakeByPackingInTableCell(5, 1, inlineAt(14, 3, 8));
    auto stored = encodableDictionaryRepresentationForTextLocation(nested);
    // The inline type is stored by name and not as the number 14, and reading it back must give
    // the same type again.
    EXPECT_EQ(pf::stringValue(stored->objectForKey("inline-location-type")), "text-box");
    EXPECT_TRUE(VXTextLocationsEqual(textLocationValue(stored.get()), nested));

    // The capture has to exist before the annotation is encoded, because that call writes the
    // message compared below.
    LogCapture log;
    auto annotation = encodableDictionaryRepresentationForTextLocation(VXTextLocationMakeByMakingAnnotation(3, 2, plain(9)));
    // An annotation location loses its identifier and its inner offset and keeps only the root
    // offset, so it reads back as plain offset 9. The loss is logged as an error but doesn't
    // raise.
    EXPECT_EQ(annotation->count(), 1u);
    EXPECT_TRUE(VXTextLocationsEqual(textLocationValue(annotation.get()), plain(9)));
    EXPECT_EQ(log.lines(), QStringList({"(E) +[NSDictionary(VXTextLocation) encodableDictionaryRepresentationForTextLocation:],"
                                        " can't encode annotation locations, converting to non inline"}));
    // Missing keys count as zero, so an empty dictionary reads as the start of the root text.
    EXPECT_TRUE(VXTextLocationsEqual(textLocationValue(pf::Dictionary::create().get()), plain(0)));
}

// "ab" + a table of two cells + a hyperlink run of 3 + an annotated "xy" +
// a text box + U+0003.
class LocatedText : public ::testing::Test {
protected:
    // The offsets are a0 b1, the table at 2, the hyperlink run 3 to 5, the annotated letters 6 and
    // 7, the text box at 8 and U+0003 at 9. The hyperlink has three placeholders but shows five
    // letters, so offsets inside it can't be derived from its run.
    void SetUp() override
    {
        rowGroup_ = pf::make<TestRowGroup>(pf::str("table"), std::vector<QString>{"one", "two"});
        annotation_ = pf::make<TestAnnotation>(42, "a remark");
        root_ = text({{"ab", nullptr},
                      {u(0xF401), attrs({{kInlineTableRowGroupKey, rowGroup_}})},
                      {QString(3, QChar(0xF702)), attrs({{kHyperlinkKey, pf::make<TestRenderedInline>("shown")}})},
                      {"xy", attrs({{kAnnotationsKey, pf::Set::withObjects({annotation_})},
                                    {kMarkerKey, pf::str("m")}})},
                      {u(0xFFFC), attrs({{kInlineElementObjectKey, pf::make<TestTextBox>("in a box")}})},
                      {eotString(), nullptr}});
    }

    pf::Ref<TestRowGroup> rowGroup_;
    pf::Ref<TestAnnotation> annotation_;
    pf::Ref<pf::MutableAttributedString> root_;
};

TEST_F(LocatedText, EachKindOfLocationReachesItsText)
{
    // The answer is the whole text the location lies in, not the part from its offset on. Cells,
    // the annotation and the text box have a U+0003 of their own at the end, but the hyperlink's
    // shown text has none.
    EXPECT_EQ(stringAtTextLocation(root_.get(), plain(0)), root_->string());
    EXPECT_EQ(stringAtTextLocation(root_.get(), cell(2, 1, 0)), "two" + eotString());
    EXPECT_EQ(characterAtTextLocation(root_.get(), cell(2, 1, 1)), u'w');
    EXPECT_EQ(stringAtTextLocation(root_.get(), inlineAt(6, 3, 0)), "shown");
    EXPECT_EQ(stringAtTextLocation(root_.get(), VXTextLocationMakeByMakingAnnotation(42, 0, plain(6))), "a remark" + eotString());
    EXPECT_EQ(stringAtTextLocation(root_.get(), inlineAt(14, 8, 0)), "in a box" + eotString());
    // Offsets 3 to 5 of "in a box" are a, a space and b. The range is counted inside the text box
    // and not in the root text.
    EXPECT_EQ(attributedSubstringFromTextLocationRange(root_.get(), range(inlineAt(14, 8, 3), 3))->string(), "a b");

    pf::Object* marker = nullptr;
    // Gives back the annotation object itself and, through the last argument, the marker stored on
    // the same run. The comparison is by pointer, so an equal copy wouldn't do.
    EXPECT_EQ(inlineAtTextLocationMarker(root_.get(), VXTextLocationMakeByMakingAnnotation(42, 0, plain(6)), &marker),
              annotation_.get());
    EXPECT_EQ(pf::stringValue(marker), "m");
    EXPECT_EQ(tableAtTextLocation(root_.get(), cell(2, 0, 0)), rowGroup_.get());
    EXPECT_TRUE(hyperlinkAtTextLocation(root_.get(), inlineAt(6, 3, 0)));
}

TEST_F(LocatedText, WrongKindsAreLoggedAndAnswerNothing)
{
    // Must be made before the four lookups so that it catches their messages. Only three lines are
    // expected, since asking for a cell index the table doesn't have answers null without logging.
    LogCapture log;
    EXPECT_EQ(citationAtTextLocation(root_.get(), inlineAt(6, 3, 0)), nullptr);
    EXPECT_EQ(tableAtTextLocation(root_.get(), plain(2)), nullptr);
    // The run at 3 is a hyperlink, of type 6, and is asked for as type 8. This goes through the
    // general lookup, whose message doesn't name the location, unlike the two above.
    EXPECT_EQ(attributedStringAtTextLocation(root_.get(), inlineAt(8, 3, 0)), nullptr);
    EXPECT_EQ(tableCellAtTextLocation(root_.get(), cell(2, 5, 0)), nullptr);   // no such cell
    EXPECT_EQ(log.lines(),
              QStringList({"(E) -[NSAttributedString(VXTextLocation) citationAtTextLocation:]: bad location type ( Hyperlink(3) 0)",
                           "(E) -[NSAttributedString(VXTextLocation) tableAtTextLocation:]: bad location type ( 2)",
                           "(E) attributedStringAtTextLocation return nil!"}));
}

TEST_F(LocatedText, ValidLocationsPointAtExistingCharacters)
{
    // The last valid offset is 9, that of the end-of-text mark. The position after it, equal to
    // the length, is already invalid, so an insertion point behind the mark doesn't count as a
    // location.
    const uint64_t last = root_->length() - 1;
    EXPECT_TRUE(validTextLocation(root_.get(), plain(last)));   // its U+0003
    EXPECT_FALSE(validTextLocation(root_.get(), plain(last + 1)));
    // The second cell holds "two" and its U+0003, so 3 is its last offset and 4 is past the end.
    // Cell index 2 fails because the table has only the cells 0 and 1.
    EXPECT_TRUE(validTextLocation(root_.get(), cell(2, 1, 3)));
    EXPECT_FALSE(validTextLocation(root_.get(), cell(2, 1, 4)));
    EXPECT_FALSE(validTextLocation(root_.get(), cell(2, 2, 0)));
    EXPECT_FALSE(validTextLocation(root_.get(), cell(0, 0, 0)));   // no table there
    // The hyperlink shows "shown" without an end-of-text mark, so its last offset is 4, that of
    // the final letter, where a cell would have one more for its mark.
    EXPECT_TRUE(validTextLocation(root_.get(), inlineAt(6, 3, 4)));
    EXPECT_FALSE(validTextLocation(root_.get(), inlineAt(6, 3, 5)));
    // NotFound used as an offset must be refused like any other offset outside the text, so the
    // result of a failed search can be passed in directly.
    EXPECT_FALSE(validTextLocation(root_.get(), VXTextLocationMakePlain(pf::NotFound)));
}

} // namespace
