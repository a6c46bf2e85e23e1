// Walking a document segment by segment: headers and footers, floating text
// boxes, the main text, notes (also in table cells), element segments, and
// the refusals of locations the walk cannot step from.

#include <optional>
#include "foundation/services/VXServiceSlot.h"
#include "structures/testing/StructuresTestSupport.h"
#include "text/testing/TextTestSupport.h"

#include "structures/ranges/VXDocumentTextRangeAccess.h"
#include "structures/objects/VXFloatingElement.h"
#include "structures/objects/VXFloatingElementsContainer.h"
#include "structures/indexes/VXIndexMark.h"
#include "structure-operations/navigation/VXNoteTextLocation.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "structure-operations/navigation/VXSegmentNavigation.h"
#include "structures/objects/VXTextBox.h"
#include "text/locations/VXTextLocationAccess.h"

#include "pf/Number.h"

namespace {

using texttest::S;
using texttest::u;
using SegmentRef = pf::Ref<VXDocumentTextRange>;

std::pair<QString, pf::Ref<pf::Dictionary>> navigationNote(const char* text)
{
    auto note = VXNote::initWithTextStreamRuntimeID(pf::AttributedString::create(S(text)).get(), nullptr, 0);
    return {u(VXNoteCharacter), pf::Dictionary::withStringKeys({{kInlineNoteKey, note}})};
}

// The same kind of pair for an object of another kind, under the key the caller names. The
// placeholder is a single character, so a table or a mark shifts the text after it by exactly 1,
// and the offsets expected in the tests count on that.
std::pair<QString, pf::Ref<pf::Dictionary>> navigationObject(char16_t c, const QString& key, pf::Ref<pf::Object> object)
{
    return {u(c), pf::Dictionary::withStringKeys({{key, std::move(object)}})};
}

// The page attributes of a page-range start: odd header and footer shown,
// the other overrides as given.
pf::Ref<pf::Dictionary> navigationPageStart(bool differentFirst, bool firstHeader, const pf::Ref<pf::Object>& floating)
{
    auto attributes = pf::MutableDictionary::create();
    attributes->setObjectForKey(pf::str("page style"), kPageStyleKey);
    attributes->setObjectForKey(pf::num(true), spreadPartKey(VXPageFamily::Odd, VXSpreadPartField::HeaderVisible));
    attributes->setObjectForKey(pf::num(true), spreadPartKey(VXPageFamily::Odd, VXSpreadPartField::FooterVisible));
    // Stored even when differentFirst is false. The first test relies on this: it asks for a
    // first-page header without a different first page and expects that header to be left out.
    attributes->setObjectForKey(pf::num(firstHeader), spreadPartKey(VXPageFamily::FirstPage, VXSpreadPartField::HeaderVisible));
    attributes->setObjectForKey(pf::num(differentFirst), kDifferentFirstPageOverride);
    // A page start without floating boxes gets no entry under the key, rather than a null one.
    if (floating)
        attributes->setObjectForKey(floating, kFloatingElementsKey);
    return pf::dynamicCast<pf::Dictionary>(attributes->copy());
}

// "<part>:<inline type>:<text of the segment>" for each segment from the start.
QStringList navigationWalk(const pf::AttributedString* mainText, SegmentRef from = VXDocumentTextRange::zeroRange())
{
    QStringList walked;
    // Each turn starts where the last segment ended. A null segment is the normal end; a null end
    // location or a hundredth segment leads to the failure after the loop, so a walk that stops
    // advancing fails the test instead of hanging it.
    for (int guard = 0; from && guard < 100; ++guard) {
        SegmentRef segment = nextSegmentWithLocationSkipAnnotations(mainText, from.get(), false);
        if (!segment)
            return walked;
        pf::Ref<pf::AttributedString> text = attributedStringAtDocumentTextRange(mainText, segment.get());
        // Elements such as a bookmark are not text locations and are shown as "#". The fine range
        // counts inside the text that holds the segment, a note or a cell for example, so it is
        // applied to that text and not to mainText.
        const QString shown = segment->isTextLocation() && text ? text->substringWithRange(segment->fineRange())
                                                                : QStringLiteral("#");
        walked << QStringLiteral("%1:%2:%3").arg(segment->documentPart()->type()).arg(segment->inlineType()).arg(shown);
        from = segment->endLocation();
    }
    ADD_FAILURE() << "the walk does not end";
    return walked;
}

} // namespace

// Headers and footers say which they are.
class NavigationHooterResolver : public VXHooterTextResolver {
public:
    // A part that is not a header gets the footer's text, so the strings in a walk show which kind
    // of part was asked for.
    pf::Ref<pf::AttributedString> resolveHooterStringForHooterDocumentPartHeightAutoHeight(
        const pf::AttributedString*, const VXDocumentPart* part, double*, bool*) override
    {
        return pf::AttributedString::create(part->type() == kDP_Header ? S("Head\u0003") : S("Foot\u0003"));
    }
};

// Notes found by their runtime identifier, as layout finds them.
class NavigationNoteFinder : public VXDocumentPartNoteFinder {
public:
    // Works in two steps: find where the note with the part's identifier stands in the main text,
    // then read the note at that place. A failed search is answered with null here, so the lookup
    // never receives a location that means "not found".
    pf::Object* noteObjectWithDocumentPart(const pf::AttributedString* mainText, VXDocumentPart* part) override
    {
        const VXTextLocation location = findNoteTextLocationWithDocumentPart(mainText, part);
        return VXTextLocationNotFound(location) ? nullptr : noteAtTextLocation(mainText, location);
    }
};

// Registers the resolver and finder for one test.
class SegmentNavigationTest : public ::testing::Test {
protected:
    // Active for this test only; models made in it take it as theirs.
    std::optional<VXServiceScope<VXDocumentPartNoteFinder>> notesScope_;
    // Active for this test only; models made in it take it as theirs.
    std::optional<VXServiceScope<VXHooterTextResolver>> hootersScope_;
    void SetUp() override
    {
        // The scopes are handed the addresses of hooters_ and notes_, so both members must outlive
        // them.
        hootersScope_.emplace(&hooters_);
        notesScope_.emplace(&notes_);
    }
    void TearDown() override
    {
        // Released here and not left to the destructor: hooters_ and notes_ are declared after the
        // scopes and so are destroyed before them, and a scope still open at that point would
        // refer to a dead object.
        hootersScope_.reset();
        notesScope_.reset();
    }

private:
    NavigationHooterResolver hooters_;
    NavigationNoteFinder notes_;
};

// The offsets of the text are: "Intro" 0 to 4, the bookmark 5, " text" 6 to 10, the note 11, "
// end" with its break character 12 to 16, "Next" 17 to 20, the index mark 21 and the closing
// U+0003 22. The second page range therefore starts at 17.
TEST_F(SegmentNavigationTest, HootersFloatingBoxesNotesAndElementsComeInReadingOrder)
{
    auto box = VXTextBox::initWithTextFrameSize(pf::AttributedString::create(S("Box\u0003")).get(), pf::Size{40, 20});
    pf::Ref<pf::Object> floating = VXFloatingElementsContainer::initWithAllElements(
        {VXFloatingElement::initWithGraphicObjectIdentificationIndexInPageRangeOrigin(box, QStringLiteral("f1"), 0, pf::Point{})});
    auto mark = VXIndexMark::initWithRecordIDUniqueIdentificationTypeScopeScopeSizePrefixSuffix(
        QStringLiteral("r"), QString(), nullptr, nullptr, 0, QString(), QString());
    auto text = texttest::text({{"Intro", navigationPageStart(false, true, floating)},
                                navigationObject(VXBookmarkCharacter, kInlineBookmarkKey, pf::str("bookmark")),
                                {" text", nullptr},
                                navigationNote("In note\u0003"),
                                {S(" end\uF501"), nullptr},
                                {S("Next"), navigationPageStart(true, true, nullptr)},
                                navigationObject(VXIndexMarkCharacter, kInlineIndexMarkKey, mark),
                                {S("\u0003"), nullptr}});
    // First-page overrides count only with a different first page.
    EXPECT_EQ(availableHooterTypesAtOffset(text.get(), 0), (std::array<bool, 6>{false, false, true, true, false, false}));
    // Slot 0 is the first-page header, which now counts because this page start has a different
    // first page. Slots 2 and 3 are the odd header and footer, shown in both page ranges.
    EXPECT_EQ(availableHooterTypesAtOffset(text.get(), 17), (std::array<bool, 6>{true, false, true, true, false, false}));

    // The headers and footers of a page range come before its main text, and its floating box
    // comes between the two. The second range has two "Head" entries, the first-page header and
    // then the odd one, and no box. The bookmark (inline type 9) and the index mark (10) cut the
    // main text around them, while the note's text (part 4) stands where its placeholder is.
    EXPECT_EQ(navigationWalk(text.get()),
              QStringList({S("2:0:Head\u0003"), S("3:0:Foot\u0003"), S("6:14:Box\u0003"), "1:0:Intro", "1:9:#", "1:0: text",
                           S("4:0:In note\u0003"), S("1:0: end\uF501"), S("2:0:Head\u0003"), S("2:0:Head\u0003"),
                           S("3:0:Foot\u0003"), "1:0:Next", "1:10:#", S("1:0:\u0003")}));

    // The search passes over the headers, the box and the note and stops at offset 21. Going on
    // from the end of the mark finds nothing more, which shows that the end location lies behind
    // the mark and does not find it again.
    SegmentRef mark1 = findNextIndexMarkStartingAt(text.get(), VXDocumentTextRange::zeroRange().get());
    ASSERT_TRUE(mark1);
    EXPECT_EQ(mark1->inlineType(), kILT_IndexMark);
    EXPECT_EQ(VXTextLocationRootOffset(mark1->location()), 21u);
    EXPECT_FALSE(findNextIndexMarkStartingAt(text.get(), mark1->endLocation().get()));
    EXPECT_FALSE(findNextStoryPointStartingAt(text.get(), VXDocumentTextRange::zeroRange().get()));
}

// Builds a first cell of "a", a note, "b" and the end of text, so that the walk has to leave the
// cell for the note and come back to the same cell before it goes on to the second.
TEST_F(SegmentNavigationTest, ANoteInACellComesBetweenTheCellsTexts)
{
    pf::Ref<pf::Object> definition = pf::str("table");
    auto rowGroup = pf::make<texttest::TestRowGroup>(definition, std::vector<QString>{"a", "cd"});
    auto* cell = rowGroup->cellAtIndex(0)->contents();
    auto note = navigationNote("N\u0003");
    // The note's attributes cover the "b" as well as the placeholder. The walk is still expected
    // to enter the note once and to show "b" as plain text, so the placeholder character decides
    // and not the attribute alone.
    cell->appendAttributedString(pf::AttributedString::create(note.first + QStringLiteral("b"), note.second).get());
    // The cell reads "a", the end of its text, the note, "b": move the end last.
    cell->replaceCharactersInRangeWithString(pf::makeRange(1, 1), QString());
    cell->appendAttributedString(pf::AttributedString::create(eotString()).get());
    auto text = texttest::text({{"x", nullptr},
                                navigationObject(VXTableRowGroupCharacter, kInlineTableRowGroupKey, rowGroup),
                                {S("y\u0003"), nullptr}});
    // Cell texts carry part 1 and inline type 0 just like the main text around the table; only the
    // note inside the cell changes the part, to 4.
    EXPECT_EQ(navigationWalk(text.get()), QStringList({"1:0:x", "1:0:a", S("4:0:N\u0003"), S("1:0:b\u0003"),
                                                       S("1:0:cd\u0003"), S("1:0:y\u0003")}));
}

// The text is "x" at 0, the table at 1, "y" at 2 and U+0003 at 3, so leaving the table means
// arriving at plain offset 2.
TEST_F(SegmentNavigationTest, StepsAndDigsThatHaveNothingToGoToAreRefused)
{
    pf::Ref<pf::Object> definition = pf::str("table");
    auto rowGroup = pf::make<texttest::TestRowGroup>(definition, std::vector<QString>{"a", "b"});
    auto text = texttest::text({{"x", nullptr},
                                navigationObject(VXTableRowGroupCharacter, kInlineTableRowGroupKey, rowGroup),
                                {S("y\u0003"), nullptr}});
    // A table addressed as a whole: from its first cell on to the second;
    // from the last, past the table, never to a cell index equal to the count.
    SegmentRef first = VXDocumentTextRange::location(VXTextLocationMakeTableInline(1, 0));
    // Cell 0 of 2 has a successor, so the step stays in the table and answers a location inside
    // cell 1.
    SegmentRef next = stepLocationToNextSkipImmediateElementsOfType(text.get(), first.get(), nullptr);
    ASSERT_TRUE(next);
    EXPECT_TRUE(next->inTableCell());
    EXPECT_EQ(next->cellIndex(), 1u);
    SegmentRef last = VXDocumentTextRange::location(VXTextLocationMakeTableInline(1, 1));
    SegmentRef past = stepLocationToNextSkipImmediateElementsOfType(text.get(), last.get(), nullptr);
    ASSERT_TRUE(past);
    EXPECT_TRUE(past->isPlain());
    EXPECT_EQ(past->fineOffset(), 2u);
    // From the last cell's text the walk leaves the table the same way.
    SegmentRef inLastCell = VXDocumentTextRange::location(VXTextLocationMakeTableCell(1, 1, 1));
    EXPECT_EQ(stepLocationToNextSkipImmediateElementsOfType(text.get(), inLastCell.get(), nullptr)->fineOffset(), 2u);
    // The end of the main text is the end of the document.
    EXPECT_FALSE(stepLocationToNextSkipImmediateElementsOfType(text.get(), VXDocumentTextRange::plainLocation(3).get(), nullptr));

    // Capturing starts only here, so the lines counted below come from the refused calls that
    // follow and not from the steps above.
    LogCapture log;
    EXPECT_FALSE(digIntoSegmentTypeAtLocation(text.get(), VXSegmentTypeFormula, VXDocumentTextRange::plainLocation(0).get()));
    // The "x" at offset 0 carries no page attributes, so there is no header or footer to enter.
    EXPECT_FALSE(digIntoSegmentTypeAtLocation(text.get(), VXSegmentTypeHooters, VXDocumentTextRange::plainLocation(0).get()));
    // This one is refused without a message: four calls are made under the capture, and three
    // lines are expected.
    EXPECT_FALSE(digIntoSegmentTypeAtLocation(text.get(), VXSegmentType(16), VXDocumentTextRange::plainLocation(0).get()));
    EXPECT_EQ(VXSegmentTypeFromCharacter(VXLiveLocatorCharacter), VXSegmentTypeNone);
    const QStringList lines = log.lines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith("(E) -[NSAttributedString(VXEditAttributedStringAdditions) digIntoSegmentType:atLocation:] "
                                    "no formula in location: "));
    EXPECT_TRUE(lines[1].endsWith("no hooter is actually visible here"));
    EXPECT_EQ(lines[2], "(E) VXSegmentType VXSegmentTypeFromCharacter(unichar) unexpected character f705");
}

// The bookmark at offset 3 splits the text into "abc" at 0 to 2 and "defgh" with its end from 4
// on.
TEST_F(SegmentNavigationTest, ProcessingARangeCutsItsLastSegment)
{
    auto text = texttest::text({{"abc", nullptr},
                                navigationObject(VXBookmarkCharacter, kInlineBookmarkKey, pf::str("bookmark")),
                                {S("defgh\u0003"), nullptr}});
    QStringList seen;
    auto collect = [&](VXDocumentTextRange* segment) {
        seen << QStringLiteral("%1:%2+%3").arg(segment->inlineType()).arg(segment->fineOffset()).arg(segment->length());
    };
    processSegmentsInRangeSkipAnnotationsWithBlock(text.get(), VXDocumentTextRange::plainRange({1, 5}).get(), false, collect);
    // The range runs from 1 up to, not including, 6. It gives "bc" (1+2), the bookmark (one
    // character, with a fine offset of 0 inside the element) and "de" (4+2). The last segment
    // would run on to the end of the text but is cut at 6.
    EXPECT_EQ(seen, QStringList({"0:1+2", "9:0+1", "0:4+2"}));
    seen.clear();
    // An empty range never calls the block, not even with a segment of length 0.
    processSegmentsInRangeSkipAnnotationsWithBlock(text.get(), VXDocumentTextRange::plainRange({2, 0}).get(), false, collect);
    EXPECT_TRUE(seen.isEmpty());
}
