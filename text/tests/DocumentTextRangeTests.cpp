// Document ranges: their derived places, and how held ranges follow length
// changes of the texts they are in (and of the main text around a header's
// page range or a note's placeholder).

#include "text/testing/TextTestSupport.h"

#include "text/locations/VXDocumentTextRange.h"

#include "pf/Array.h"

#include <gtest/gtest.h>

namespace {

TEST(DocumentTextRange, DerivedPlacesAndEquality)
{
    // Covers [5, 9): the start place is 5, and the end place is 9 with length 0.
    auto range = VXDocumentTextRange::plainRange(pf::makeRange(5, 4));
    EXPECT_EQ(range->startLocation()->fineOffset(), 5u);
    EXPECT_EQ(range->endLocation()->fineOffset(), 9u);
    EXPECT_EQ(range->endLocation()->length(), 0u);
    EXPECT_EQ(range->locationBySettingRangeLength(2)->length(), 2u);
    // The last argument is the leading edge flag. A place with false belongs to the character
    // before it, so fineOffset() gives 5 - 1 = 4, while passing false asks for the unadjusted 5.
    auto trailing = VXDocumentTextRange::documentTextRangeWithDocumentPartRangeLeadingEdge(
        VXDocumentPart::mainColumnPart(), VXTextLocationRangeMake(VXTextLocationMakePlain(5), 0), false);
    EXPECT_EQ(trailing->fineOffset(), 4u) << "the trailing edge names the character before";
    EXPECT_EQ(trailing->fineOffset(false), 5u);
    EXPECT_TRUE(trailing->isEqual(VXDocumentTextRange::plainLocation(5).get())) << "the edge is not compared";

    auto inAutotitle = VXDocumentTextRange::documentTextRangeWithDocumentPartLocation(
        VXDocumentPart::mainColumnPart(), VXTextLocationMakeAutotitle(12, 3));
    // Stepping out of character 3 of the autotitle gives the place of the autotitle itself in the
    // main text, 12. The inner offset is dropped.
    EXPECT_TRUE(inAutotitle->locationBySteppingOutOfInline()->isEqual(VXDocumentTextRange::plainLocation(12).get()));
    // A range that is not in an inline object is returned as it is, the very same object, so
    // callers must not expect a fresh one.
    EXPECT_EQ(range->locationBySteppingOutOfInline().get(), range.get());

    auto inCell = VXDocumentTextRange::documentTextRangeWithDocumentPartLocation(VXDocumentPart::mainColumnPart(),
                                                                                 VXTextLocationMakeTableCell(3, 1, 2));
    // Two places fit together when they lie in the same text. Here the cell is the same and only
    // the offset within it differs.
    EXPECT_TRUE(inCell->fitsWithDocumentTextRange(inCell->locationBySettingFineOffset(7).get()));
    EXPECT_FALSE(inCell->fitsWithDocumentTextRange(range.get()));
    auto notePart = VXDocumentPart::documentPartWithNotePointer(VXNotePointerMake(3, VXTextLocationMakePlain(8)));
    // Both are plain places at offset 5, but one is in a note and the other in the main column, so
    // the part must be compared as well as the location.
    EXPECT_FALSE(VXDocumentTextRange::documentTextRangeWithDocumentPartLocation(notePart, VXTextLocationMakePlain(5))
                     ->fitsWithDocumentTextRange(VXDocumentTextRange::plainLocation(5).get()));
}

TEST(DocumentTextRange, HeldRangesFollowLengthChanges)
{
    auto selection = VXDocumentTextRange::plainRange(pf::makeRange(10, 5));
    auto header = VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
        VXDocumentPart::documentPartWithHeaderAtPageIndexPageTypeRangeStart(0, 1, 20),
        VXTextLocationRangeMake(VXTextLocationMakePlain(2), 1));
    // Kept in a variable because the placeholder's new place is read through this same part after
    // the edit, and the part also names the note as the place of the second edit.
    auto notePart = VXDocumentPart::documentPartWithNotePointer(VXNotePointerMake(3, VXTextLocationMakePlain(30)));
    auto inNote = VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
        notePart, VXTextLocationRangeMake(VXTextLocationMakePlain(4), 2));
    // Nested on purpose: the header and note ranges are reached only if the change is passed on
    // into inner arrays.
    auto clients = pf::Array::withObjects({selection, pf::Array::withObjects({header, inNote})});

    // Three characters typed at the start of the main text.
    VXLengthChangeClientArray(clients.get())
        .elementLengthChangedAtTextLocationRangeDelta(VXDocumentTextRange::plainLocation(0).get(), 3);
    // The edit at 0 lies before the selection, so its start moves, 10 + 3 = 13, and its length
    // stays 5.
    EXPECT_EQ(selection->fineOffset(), 13u);
    EXPECT_EQ(selection->length(), 5u);
    EXPECT_EQ(header->documentPart()->pageRangeStart(), 23u) << "the header's page range moved";
    EXPECT_EQ(header->fineOffset(), 2u) << "a place inside the header text stays";
    EXPECT_EQ(inNote->fineOffset(), 4u);
    EXPECT_EQ(notePart->notePointer().cache_noteTextLocation.rootOffset, 33u) << "the note's placeholder moved";

    // Typing in the note moves only what is in the note.
    VXLengthChangeClientArray(clients.get())
        .elementLengthChangedAtTextLocationRangeDelta(
            VXDocumentTextRange::documentTextRangeWithDocumentPartLocation(notePart, VXTextLocationMakePlain(0)).get(), 1);
    // The edit at the start of the note moves this range by 1, from 4 to 5. The main column
    // selection stays at 13 because the edit is in another part.
    EXPECT_EQ(inNote->fineOffset(), 5u);
    EXPECT_EQ(selection->fineOffset(), 13u);
    EXPECT_EQ(header->documentPart()->pageRangeStart(), 23u);
}

} // namespace
