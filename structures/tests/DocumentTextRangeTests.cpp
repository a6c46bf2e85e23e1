// Document text ranges: edges and fine offsets, derivations, comparison and
// containment across parts, following length changes, the dictionary form,
// relays and client arrays, and reading what a range addresses.

#include "foundation/services/VXServiceSlot.h"
#include "structures/testing/StructuresTestSupport.h"

#include "text/locations/VXDocumentTextRange.h"
#include "structures/ranges/VXDocumentTextRangeAccess.h"

#include "foundation/containers/VXExceptionNames.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"

#include "pf/Array.h"
#include "pf/Error.h"
#include "pf/MutableAttributedString.h"
#include "pf/Number.h"
#include "pf/String.h"

#include <optional>
#include <functional>
#include <vector>

using namespace structurestest;

namespace {

using DocumentRangeRef = pf::Ref<VXDocumentTextRange>;

// The false makes this a trailing edge, so the caret belongs to the character before the offset:
// offset 5 resolves to fine offset 4. Tests use it wherever the edge has to matter.
DocumentRangeRef documentRangeTrailingAt(uint64_t offset, pf::Ref<VXDocumentPart> part = VXDocumentPart::mainColumnPart())
{
    return VXDocumentTextRange::documentTextRangeWithDocumentPartCharacterEdge(std::move(part),
                                                                               VXCharacterEdgeMake(offset, false));
}

// Page index and page type stay 0 because the tests vary just the page range start, the main-text
// offset that ties a header to the body. Containment and length changes below both work through
// that number.
pf::Ref<VXDocumentPart> documentRangeHeaderAt(uint64_t pageRangeStart)
{
    return VXDocumentPart::documentPartWithHeaderAtPageIndexPageTypeRangeStart(0, 0, pageRangeStart);
}

// The hint is the main-text offset where the note's placeholder was last known to be. Ranges in a
// note are placed in the main text through it, and edits to the main text move it.
pf::Ref<VXDocumentPart> documentRangeNoteWithHint(uint64_t runtimeID, uint64_t hint)
{
    return VXDocumentPart::documentPartWithNotePointer(VXNotePointerMake(runtimeID, VXTextLocationMakePlain(hint)));
}

// Records what a client is told.
class DocumentRangeRecordingClient : public pf::Object, public VXElementLengthChangeNotificationClient {
public:
    // One notification as received, kept in arrival order so that a test can check both the range
    // and the signed length change.
    struct Told {
        DocumentRangeRef range;
        int64_t delta;
    };
    void elementLengthChangedAtTextLocationRangeDelta(const VXDocumentTextRange* range, int64_t delta) override
    {
        // The range arrives as a bare pointer and ranges change in place when lengths change, so a
        // copy is stored. Without it, a later edit could alter what the test believes it was told.
        told.push_back({pf::dynamicCast<VXDocumentTextRange>(range->copy()), delta});
        // The hook is optional, and calling an empty std::function throws, hence the test. It runs
        // after the record is stored, so a hook can already see it.
        if (onTold)
            onTold();
    }
    std::vector<Told> told;
    std::function<void()> onTold;
};

} // namespace

TEST(DocumentTextRange, EdgesAndFineOffsets)
{
    EXPECT_TRUE(VXDocumentTextRange::plainLocation(5)->isEqual(VXDocumentTextRange::plainRange({5, 0}).get()));
    // Two carets at one offset on different edges are the same place.
    EXPECT_TRUE(documentRangeTrailingAt(5)->isEqual(VXDocumentTextRange::plainLocation(5).get()));

    // A range of three characters starting at offset 5 on the trailing edge. The edge and the
    // length are both set so that the checks below can show which of them the edge affects.
    const DocumentRangeRef atFive = VXDocumentTextRange::documentTextRangeWithDocumentPartRangeLeadingEdge(
        VXDocumentPart::mainColumnPart(), VXTextLocationRangeMake(VXTextLocationMakePlain(5), 3), false);
    // By default the edge is taken into account: trailing at 5 means after the character at 4, so
    // the answer is 4.
    EXPECT_EQ(atFive->fineOffset(), 4u);
    // Passing false leaves the edge out and gives the stored offset.
    EXPECT_EQ(atFive->fineOffset(false), 5u);
    // The start moves back by one but the length stays 3, so the fine range covers 4 to 6 rather
    // than 5 to 7.
    EXPECT_EQ(atFive->fineRange(), (pf::Range{4, 3}));
    // No character precedes offset 0, and the offset is unsigned, so subtracting one would wrap to
    // a huge value. The result has to stop at 0.
    EXPECT_EQ(documentRangeTrailingAt(0)->fineOffset(), 0u);

    // Forcing folds the edge into the offset: trailing 5 becomes leading 4, which is the same fine
    // offset as before. The raw offset is read to show that the stored number itself changed.
    const DocumentRangeRef forced = documentRangeTrailingAt(5)->locationByForcingLeadingEdge();
    EXPECT_TRUE(forced->leadingEdge());
    EXPECT_EQ(forced->fineOffset(false), 4u);
    // Ignoring throws the edge away and keeps the number, so trailing 5 becomes leading 5 and the
    // fine offset goes from 4 to 5. The two derivations are therefore not interchangeable.
    const DocumentRangeRef ignored = documentRangeTrailingAt(5)->locationByIgnoringEdge();
    EXPECT_TRUE(ignored->leadingEdge());
    EXPECT_EQ(ignored->fineOffset(false), 5u);
}

TEST(DocumentTextRange, DerivationsAnswerTheLeadingEdgeUnlessTheyTakeOne)
{
    const DocumentRangeRef trailing = documentRangeTrailingAt(5);
    // All entries start from the same trailing caret, so a leading edge in the result must come
    // from the derivation and not from its input. The string names the culprit when a check fails.
    const std::vector<std::pair<const char*, DocumentRangeRef>> made = {
        {"setting range", trailing->documentTextRangeBySettingRange(trailing->range())},
        {"setting fine range", trailing->documentTextRangeBySettingFineRange({2, 1})},
        {"setting length", trailing->locationBySettingRangeLength(4)},
        {"setting part", trailing->locationBySettingDocumentPart(documentRangeHeaderAt(0))},
        {"setting fine offset", trailing->locationBySettingFineOffset(3)},
        {"making plain", trailing->locationByMakingPlain()},
        {"making cell", trailing->locationByMakingTableCellWithIndex(2)},
        {"making inline", trailing->locationByMakingInline(kILT_Hyperlink)},
        {"start", trailing->startLocation()},
        {"end", trailing->endLocation()},
    };
    for (const auto& [name, range] : made)
        EXPECT_TRUE(range->leadingEdge()) << name;

    // These two derivations receive an edge as part of their argument, and that edge wins over the
    // leading default.
    EXPECT_FALSE(trailing->locationBySettingCharacterEdge(VXCharacterEdgeMake(2, false))->leadingEdge());
    EXPECT_FALSE(trailing->locationBySettingTextLocationEdge(
                             VXTextLocationEdgeMake(VXTextLocationMakePlain(2), false))->leadingEdge());
    // A derivation that has nothing to change answers the receiver itself.
    EXPECT_EQ(trailing->locationBySteppingOutOfInline().get(), trailing.get());
    // Comparing pointers, not values, shows that no new object is made when a plain location has
    // no table to leave.
    EXPECT_EQ(trailing->locationBySteppingOutOfTable().get(), trailing.get());
    // Setting a table offset outside a table is not an error: the 9 is dropped and the receiver
    // comes back. Setting a cell index there throws instead, as the table test shows.
    EXPECT_EQ(trailing->locationBySettingTableOffset(9).get(), trailing.get());
}

TEST(DocumentTextRange, TablesCellsAndInlines)
{
    // Deep inside a table cell of a note: making it plain keeps the note.
    const pf::Ref<VXDocumentPart> note = documentRangeNoteWithHint(7, 30);
    // The arguments are the table's offset in its text, the cell index and the offset inside the
    // cell: table at 12, cell 3, offset 4. The three differ so that a mix-up would show.
    const DocumentRangeRef inCell = VXDocumentTextRange::documentTextRangeWithDocumentPartLocation(
        note, VXTextLocationMakeTableCell(12, 3, 4));
    // Plain here means the start of the same part: the result is offset 0, neither the table's 12
    // nor the 4 inside the cell.
    const DocumentRangeRef plain = inCell->locationByMakingPlain();
    // The part is compared by address, so the derived range must share the part object with its
    // receiver.
    EXPECT_EQ(plain->documentPart(), note.get());
    EXPECT_TRUE(VXTextLocationsEqual(plain->location(), VXTextLocationMakePlain(0)));

    EXPECT_EQ(inCell->cellIndex(), 3u);
    EXPECT_EQ(inCell->tableOffset(), 12u);
    // A table cell can be addressed in two forms. Converting keeps the cell index and the table's
    // offset, but 12 is now read through inlineOffset.
    const DocumentRangeRef asInline = inCell->locationByConvertingTableCellToTableInline();
    EXPECT_EQ(asInline->inlineType(), kILT_Table);
    EXPECT_EQ(asInline->cellIndex(), 3u);
    EXPECT_EQ(asInline->inlineOffset(), 12u);
    // The table setters accept the inline form too, so callers need not convert back before
    // changing the offset or the cell.
    EXPECT_EQ(asInline->locationBySettingTableOffset(20)->inlineOffset(), 20u);
    EXPECT_EQ(asInline->locationBySettingTableCellIndex(5)->cellIndex(), 5u);
    // Moving the table from 12 to 40 must leave the rest of the address alone, cell 3 and offset 4
    // within it.
    const DocumentRangeRef moved = inCell->locationBySettingTableOffset(40);
    EXPECT_EQ(moved->tableOffset(), 40u);
    EXPECT_EQ(moved->cellIndex(), 3u);
    EXPECT_EQ(moved->fineOffset(), 4u);
    // Stepping out lands on the table's own offset, 12, and drops both the cell and the offset 4
    // inside it.
    EXPECT_TRUE(VXTextLocationsEqual(inCell->locationBySteppingOutOfTable()->location(), VXTextLocationMakePlain(12)));

    // A plain location and an inline of another type: being an inline is not enough to have a cell
    // index, it must be a table.
    for (const DocumentRangeRef& notTable : {VXDocumentTextRange::plainLocation(3),
                                     VXDocumentTextRange::plainLocation(3)->locationByMakingInline(kILT_Hyperlink)}) {
        // EXPECT_THROW cannot look into the exception, and both its name and the start of its
        // reason are checked here, so the throw is caught by hand.
        try {
            (void)notTable->cellIndex();
            // Reached when nothing was thrown. It records a failure and lets the loop go on to the
            // next location.
            ADD_FAILURE() << "cellIndex of a location outside tables";
        } catch (const pf::Exception& e) {
            EXPECT_EQ(e.name(), VXInternalInconsistencyExceptionName);
            EXPECT_TRUE(e.reason().startsWith("VXDocumentTextRange:cellIndex - location not a table location"))
                << e.reason().toStdString();
        }
        // The setter has the same precondition as the getter and does not quietly answer the
        // receiver.
        EXPECT_THROW(notTable->locationBySettingTableCellIndex(1), pf::Exception);
    }
}

TEST(DocumentTextRange, WhichLocationsAddressEditableText)
{
    struct Case {
        pf::Ref<VXDocumentPart> part;
        VXInlineLocationType type;
        bool editable;
    };
    const pf::Ref<VXDocumentPart> floating =
        VXDocumentPart::documentPartWithFloatingElementAtPageRangeStartFloatingElementID(0, QStringLiteral("f1"));
    const pf::Ref<VXDocumentPart> symbol =
        VXDocumentPart::documentPartWithNoteSymbolPointer(VXNotePointerMake(3, VXTextLocationMakePlain(0)));
    // Part and inline type decide together. The main column takes plain text, while tables, cross
    // references and table formulas in it are not editable text. A floating element is editable
    // through its text box but not by itself, and a note symbol is not editable as a plain
    // location.
    const std::vector<Case> cases = {
        {VXDocumentPart::mainColumnPart(), kILT_None, true},   {VXDocumentPart::mainColumnPart(), kILT_Annotation, true},
        {VXDocumentPart::mainColumnPart(), kILT_Autotitle, true}, {VXDocumentPart::mainColumnPart(), kILT_Table, false},
        {VXDocumentPart::mainColumnPart(), kILT_XRef, false},  {VXDocumentPart::mainColumnPart(), kILT_TextBox, true},
        {VXDocumentPart::mainColumnPart(), kILT_TableFormula, false}, {documentRangeHeaderAt(0), kILT_Hyperlink, true},
        {floating, kILT_TextBox, true},                        {floating, kILT_None, false},
        {symbol, kILT_None, false},
    };
    for (const Case& c : cases) {
        VXTextLocation location = VXTextLocationMakePlain(2);
        // kILT_None means there is no inline to build, so that case keeps the plain location at
        // offset 2.
        if (c.type != kILT_None)
            location = VXTextLocationMakeByMakingInline(c.type, 0, location);
        const DocumentRangeRef range = VXDocumentTextRange::documentTextRangeWithDocumentPartLocation(c.part, location);
        EXPECT_EQ(range->isTextLocation(), c.editable) << c.part->description().toStdString() << " type " << c.type;
        // The narrower question: an editable location that also lies in an inline. Plain
        // main-column text passes the first check and must fail this one.
        EXPECT_EQ(range->isTextInline(), c.editable && c.type != kILT_None);
    }
}

TEST(DocumentTextRange, ContainmentAcrossParts)
{
    // Covers offsets 10 to 19; 20 is the first one outside. The cases below sit on both sides of
    // that limit.
    const DocumentRangeRef selection = VXDocumentTextRange::plainRange({10, 10});
    struct Case {
        DocumentRangeRef inside;
        bool contained;
    };
    // A range is inside when its end does not pass 20: {12, 8} ends at 20 and fits, {12, 9} ends
    // at 21 and does not. Notes and headers are judged by where they hang in the main text, the
    // note's hint or the header's page range start, so 15 and 10 are in and 20 is out.
    const std::vector<Case> cases = {
        {VXDocumentTextRange::plainLocation(10), true},
        {VXDocumentTextRange::plainLocation(19), true},
        {VXDocumentTextRange::plainLocation(20), false},  // the end of a range is not in it
        {VXDocumentTextRange::plainRange({12, 8}), true},
        {VXDocumentTextRange::plainRange({12, 9}), false},
        {documentRangeTrailingAt(20), true},                          // the trailing edge of the character at 19
        {VXDocumentTextRange::documentTextRangeWithDocumentPart(documentRangeNoteWithHint(4, 15)), true},
        {VXDocumentTextRange::documentTextRangeWithDocumentPart(documentRangeNoteWithHint(4, 20)), false},
        {VXDocumentTextRange::documentTextRangeWithDocumentPart(documentRangeHeaderAt(10)), true},
        {VXDocumentTextRange::documentTextRangeWithDocumentPart(documentRangeHeaderAt(20)), false},
    };
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(selection->containsLocation(cases[i].inside.get()), cases[i].contained) << "case " << i;
    // An empty range contains nothing, not even the location it starts at.
    EXPECT_FALSE(VXDocumentTextRange::plainRange({10, 0})->containsLocation(VXDocumentTextRange::plainLocation(10).get()));

    // Capturing must begin before the containment call, because the log line it looks for is
    // written during that call.
    LogCapture log;
    // An empty note pointer has no hint, so there is no main-text offset to compare. The answer
    // must be false along with a log message, not the result of comparing a not-found marker with
    // 10 and 20.
    const DocumentRangeRef lostNote = VXDocumentTextRange::documentTextRangeWithDocumentPart(
        VXDocumentPart::documentPartWithNotePointer(VXNotePointerMakeEmpty()));
    EXPECT_FALSE(selection->containsLocation(lostNote.get()));
    EXPECT_TRUE(log.lines().join("\n").contains("VXDocumentTextRange:containsLocation no location hint for note location"));

    // Intersection and fitting need the same text.
    EXPECT_TRUE(selection->intersectsWithDocumentTextRange(VXDocumentTextRange::plainRange({19, 4}).get()));
    // The selection ends before 20, so ranges that merely touch do not intersect.
    EXPECT_FALSE(selection->intersectsWithDocumentTextRange(VXDocumentTextRange::plainRange({20, 4}).get()));
    // {12, 2} would overlap by numbers alone, but it counts characters of a header. Unlike
    // containsLocation, intersection does not carry a header over to its place in the main text.
    EXPECT_FALSE(selection->intersectsWithDocumentTextRange(
        VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(documentRangeHeaderAt(0), {12, 2}).get()));
    // Here the end counts as well: 20 is accepted although containsLocation refused it, and 21 is
    // already too far.
    EXPECT_TRUE(selection->containsOrBordersWithEdge(VXDocumentTextRange::plainLocation(20).get()));
    EXPECT_FALSE(selection->containsOrBordersWithEdge(VXDocumentTextRange::plainLocation(21).get()));
    // Both numbers, table offset 10 and offset 12 in the cell, fall within the selection. It is
    // still refused, since text in a cell is not the text the selection runs through.
    EXPECT_FALSE(selection->containsOrBordersWithEdge(
        VXDocumentTextRange::location(VXTextLocationMakeTableCell(10, 0, 12)).get()));
}

TEST(DocumentTextRange, FollowsLengthChanges)
{
    // Three characters typed before a header's page range move the header.
    const DocumentRangeRef header = VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(documentRangeHeaderAt(10), {2, 1});
    // The range is updated in place. The insertion at 4 lies before the header's start at 10, so
    // the start becomes 13.
    header->elementLengthChangedAtTextLocationRangeDelta(VXDocumentTextRange::plainLocation(4).get(), 3);
    EXPECT_EQ(header->documentPart()->pageRangeStart(), 13u);
    // The edit was in the main text, so offsets counted inside the header stay put.
    EXPECT_EQ(header->fineRange(), (pf::Range{2, 1}));

    // A change inside a note leaves main-column ranges alone, and moves
    // ranges of that note.
    const pf::Ref<VXDocumentPart> note = documentRangeNoteWithHint(9, 30);
    const DocumentRangeRef main = VXDocumentTextRange::plainRange({5, 2});
    const DocumentRangeRef inNote = VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(note, {6, 0});
    // Characters 1 and 2 of the note, removed by the delta of -2. The caret at 6 lies behind them
    // and moves to 4.
    const DocumentRangeRef change = VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(note, {1, 2});
    // If parts were not compared, {5, 2} would wrongly slide to {3, 2}.
    main->elementLengthChangedAtTextLocationRangeDelta(change.get(), -2);
    inNote->elementLengthChangedAtTextLocationRangeDelta(change.get(), -2);
    EXPECT_EQ(main->fineRange(), (pf::Range{5, 2}));
    EXPECT_EQ(inNote->fineRange(), (pf::Range{4, 0}));

    // Text deleted before the note's placeholder: the note range keeps its
    // place in the note, the part's hint moves back for every holder.
    const DocumentRangeRef sharing = pf::dynamicCast<VXDocumentTextRange>(inNote->copy());
    // Five characters from 10 to 14 go, ahead of the placeholder at 30, so the hint becomes 25
    // while the caret inside the note stays at 4.
    inNote->elementLengthChangedAtTextLocationRangeDelta(VXDocumentTextRange::plainRange({10, 5}).get(), -5);
    EXPECT_EQ(inNote->fineRange(), (pf::Range{4, 0}));
    // Read through the copy, which was never notified itself. It sees 25 because copying a range
    // shares the part object, so an edit to a part reaches all ranges that hold it.
    EXPECT_EQ(VXTextLocationRootOffset(sharing->documentPart()->notePointer().cache_noteTextLocation), 25u);

    // A copy with the change applied leaves the receiver as it was.
    const DocumentRangeRef later = VXDocumentTextRange::plainRange({8, 2});
    // Four characters inserted at 1 move the start from 8 to 12. The next two checks tell the new
    // object from the untouched receiver, unlike elementLengthChanged, which edits in place.
    const DocumentRangeRef shifted = later->locationByApplyingDeltaDocumentTextRange(4, VXDocumentTextRange::plainLocation(1).get());
    EXPECT_EQ(shifted->fineRange(), (pf::Range{12, 2}));
    EXPECT_EQ(later->fineRange(), (pf::Range{8, 2}));

    // A note part whose placeholder was never found is not moved into a
    // made-up place.
    const pf::Ref<VXDocumentPart> lost = VXDocumentPart::documentPartWithNotePointer(VXNotePointerMakeEmpty());
    // Adding 5 to the not-found marker would give a number that no longer reads as missing, and
    // the note would seem to have a place.
    VXDocumentTextRange::documentTextRangeWithDocumentPart(lost)->elementLengthChangedAtTextLocationRangeDelta(
        VXDocumentTextRange::plainLocation(0).get(), 5);
    EXPECT_EQ(VXTextLocationRootOffset(lost->notePointer().cache_noteTextLocation), pf::NotFound);
}

TEST(DocumentTextRange, DictionaryForm)
{
    // Header start, table cell, length and trailing edge all differ from the values a sparse
    // dictionary falls back to or from zero, so a field lost on the way would show.
    const DocumentRangeRef stored = VXDocumentTextRange::documentTextRangeWithDocumentPartRangeLeadingEdge(
        documentRangeHeaderAt(40), VXTextLocationRangeMake(VXTextLocationMakeTableCell(3, 1, 2), 5), false);
    const DocumentRangeRef read =
        VXDocumentTextRange::documentTextRangeWithEncodedDictionaryRepresentation(stored->encodableDictionaryRepresentation().get());
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->isEqual(stored.get()));
    // Checked separately because isEqual does not look at the edge, so a lost edge would slip
    // through the comparison above.
    EXPECT_FALSE(read->leadingEdge());

    // Works on a mutable copy of a complete dictionary, so the version is the one thing wrong with
    // it.
    auto other = stored->encodableDictionaryRepresentation()->mutableCopy();
    other->setObjectForKey(pf::numUnsigned(2), QStringLiteral("version"));
    EXPECT_FALSE(VXDocumentTextRange::documentTextRangeWithEncodedDictionaryRepresentation(other.get()));
    // A missing version is refused just like an unknown one; it is not taken to be version 1.
    other->removeObjectForKey(QStringLiteral("version"));
    EXPECT_FALSE(VXDocumentTextRange::documentTextRangeWithEncodedDictionaryRepresentation(other.get()));

    // With a valid version alone, the absent fields fall back to the main column and the zero
    // range instead of failing the read.
    const DocumentRangeRef sparse = VXDocumentTextRange::documentTextRangeWithEncodedDictionaryRepresentation(
        pf::Dictionary::withStringKeys({{"version", pf::numUnsigned(1)}}).get());
    ASSERT_TRUE(sparse);
    EXPECT_TRUE(sparse->documentPart()->isMainColumn());
    EXPECT_TRUE(sparse->isEqual(VXDocumentTextRange::zeroRange().get()));
    // A missing edge reads as trailing, whereas plainLocation gives a leading one. Again isEqual
    // would not reveal the difference.
    EXPECT_FALSE(sparse->leadingEdge());
}

TEST(DocumentTextRange, RelaysArraysAndAtomicClients)
{
    // An editor on a copy of a header's text reports a change in the copy;
    // the relay re-expresses it inside the header part.
    auto client = pf::make<DocumentRangeRecordingClient>();
    const DocumentRangeRef headerText = VXDocumentTextRange::documentTextRangeWithDocumentPart(documentRangeHeaderAt(12));
    auto relay = VXLengthChangeRelay::initWithLengthChangeClientDocumentTextRange(client, headerText);
    // The change is given in main-column terms because the editor's copy is a text of its own,
    // with offsets that begin at 0.
    relay->elementLengthChangedAtTextLocationRangeDelta(VXDocumentTextRange::plainRange({3, 2}).get(), -1);
    // Must stop the test on failure, since told[0] is read next.
    ASSERT_EQ(client->told.size(), 1u);
    // Only the part is exchanged: {3, 2} stays as it is, and the header's start of 12 is not added
    // to it.
    EXPECT_EQ(client->told[0].range->fineRange(), (pf::Range{3, 2}));
    EXPECT_EQ(client->told[0].range->documentPart()->type(), kDP_Header);
    EXPECT_EQ(client->told[0].range->documentPart()->pageRangeStart(), 12u);
    EXPECT_EQ(client->told[0].delta, -1);

    // A list tells its members in order, lists in it too, passing over
    // members that are no client.
    std::vector<int> order;
    auto first = pf::make<DocumentRangeRecordingClient>();
    auto second = pf::make<DocumentRangeRecordingClient>();
    first->onTold = [&] { order.push_back(1); };
    second->onTold = [&] { order.push_back(2); };
    // A range is itself a client, so its offset shows directly whether the notification arrived.
    const DocumentRangeRef held = VXDocumentTextRange::plainRange({10, 1});
    auto array = pf::Array::withObjects({pf::Ref<pf::Object>(first), pf::str("not a client"), pf::Ref<pf::Object>(held),
                                         pf::Array::withObjects({pf::Ref<pf::Object>(second)})});
    // The wrapper is a temporary around the array. Two characters inserted at 0 move the held
    // range from 10 to 12.
    VXLengthChangeClientArray(array.get()).elementLengthChangedAtTextLocationRangeDelta(
        VXDocumentTextRange::plainLocation(0).get(), 2);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(held->fineOffset(), 12u);

    // An atomic client passes changes on at once (here to the list itself)
    // and applies its block once.
    int applied = 0;
    // Built on the same array, so the changes so far are already in it: the held range stands at
    // 12 when the next one comes.
    auto atomic = VXAtomicElementLengthChangeNotificationClientImp::
        atomicElementLengthChangeNotificationClientImpWithClientApplicationBlock(array, [&](pf::Object* c) {
            // The block is handed the client given at construction, not its separate members.
            EXPECT_EQ(c, array.get());
            ++applied;
        });
    atomic->elementLengthChangedAtTextLocationRangeDelta(VXDocumentTextRange::plainLocation(0).get(), 1);
    // From 12 to 13 before anything was applied: the change is forwarded at once, and the count of
    // 0 below shows that the block waits for applyAtomicLengthChange.
    EXPECT_EQ(held->fineOffset(), 13u);
    EXPECT_EQ(applied, 0);
    atomic->applyAtomicLengthChange();
    EXPECT_EQ(applied, 1);
}

namespace {

// Supplies text for headers and null for other parts. The height arguments are left untouched,
// since reading text needs only the returned string.
class DocumentRangeHooterResolver : public VXHooterTextResolver {
public:
    pf::Ref<pf::AttributedString> resolveHooterStringForHooterDocumentPartHeightAutoHeight(
        const pf::AttributedString*, const VXDocumentPart* part, double*, bool*) override
    {
        return part->type() == kDP_Header ? styledText(QStringLiteral("Header\u0003")) : nullptr;
    }
};

} // namespace

TEST(DocumentTextRange, ReadsWhatItAddresses)
{
    // "ab", a link of three placeholders, "c", end of text.
    auto text = pf::MutableAttributedString::create();
    text->appendAttributedString(styledText(QStringLiteral("ab")).get());
    // The attribute value may be any object. A distinct one allows the lookup below to be checked
    // by address.
    auto link = pf::str("link object");
    auto linkAttributes = plainCharacters()->mutableCopy();
    linkAttributes->setObjectForKey(link, kHyperlinkKey);
    text->appendAttributedString(pf::AttributedString::create(
                                     QString(3, QChar(char16_t(VXHyperlinkCharacter))),
                                     pf::dynamicCast<pf::Dictionary>(linkAttributes->copy()))
                                     .get());
    text->appendAttributedString(styledText(QStringLiteral("c\u0003")).get());

    // Offset 3 is the middle one of the placeholders at 2, 3 and 4, so the search has to extend
    // both ways to find the whole run.
    const DocumentRangeRef inLink = VXDocumentTextRange::location(VXTextLocationMakeByMakingInline(
        kILT_Hyperlink, 0, VXTextLocationMakePlain(3)));
    EXPECT_EQ(inlineAtDocumentTextRange(text.get(), inLink.get()).get(), link.get());
    const DocumentRangeRef linkRun = rangeOfInlineAtLocation(text.get(), inLink.get());
    ASSERT_TRUE(linkRun);
    // The answer is expressed in the surrounding text and not as a place inside the link, so it
    // can be used directly to cut out or replace the run.
    EXPECT_TRUE(linkRun->isPlain());
    EXPECT_EQ(linkRun->fineRange(), (pf::Range{2, 3}));

    const DocumentRangeRef plain = VXDocumentTextRange::plainRange({1, 2});
    // The main column is the given string itself, so the same object comes back and not a copy.
    EXPECT_EQ(attributedStringAtDocumentTextRange(text.get(), plain.get()).get(), static_cast<pf::AttributedString*>(text.get()));
    EXPECT_EQ(attributedSubstringFromDocumentTextRange(text.get(), plain.get())->string(),
              QString(QStringLiteral("b")) + QChar(char16_t(VXHyperlinkCharacter)));
    // The range reaches into the link at offset 2, but a plain range does not address an inline,
    // so none is reported.
    EXPECT_EQ(inlineAtDocumentTextRange(text.get(), plain.get()).get(), nullptr);
    // The text has 2 + 3 + 2 = 7 characters, so offset 7 is one past the last. The answer there is
    // null and not an out-of-range failure.
    EXPECT_EQ(attributesAtDocumentTextRange(text.get(), VXDocumentTextRange::plainLocation(text->length()).get()).get(),
              nullptr);

    // Headers come from layout's resolver; without one there is no text.
    const DocumentRangeRef inHeader = VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(documentRangeHeaderAt(0), {1, 2});
    EXPECT_FALSE(attributedStringAtDocumentTextRange(text.get(), inHeader.get()));
    DocumentRangeHooterResolver resolver;
    // The optional lets the scope be ended by hand. The resolver is declared first, so it outlives
    // the scope even if the test leaves early.
    std::optional<VXServiceScope<VXHooterTextResolver>> resolverScope(std::in_place, &resolver);
    // Characters 1 and 2 of "Header", which shows that the offsets count within the header and not
    // in the text passed in.
    EXPECT_EQ(attributedSubstringFromDocumentTextRange(text.get(), inHeader.get())->string(), QStringLiteral("ea"));
    resolverScope.reset();
}
