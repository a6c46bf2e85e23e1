// Where a drag over the pages lands, by what it carries and what lies under
// the pointer: the location under the pointer and the answer for a table of
// drags, over a document whose inline runs, tables, pictures and citations
// are given by hand.

#include "window/views/VXDropSpotRules.h"

#include "text-editing/pasteboard/VXPasteboard.h"
#include "structures/citations/VXExternalCitation.h"
#include "structures/objects/VXTextBox.h"
#include "structures/tables/VXTablePasteboardTypes.h"
#include "text/parts/VXDocumentPart.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "pf/AttributedString.h"
#include "pf/ui/Pasteboard.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Every inline run is 10 characters long from offset 40; the table holds
// row groups 100 to 103; the picture under test is an image.
class DropSpotTestDocument final : public VXDropSpotDocument {
public:
    // Ignores where the location points and answers with the same ten characters, so a test
    // location agrees with it only if its inline is anchored at 40, as dropTestInline makes it.
    pf::Ref<VXDocumentTextRange> rangeOfTextInlineAtLocation(const VXDocumentTextRange* location) override
    {
        // Stepping out first makes the range count in the text around the inline. Its two ends, 40
        // and 50, are the edges a drop beside the inline can land on.
        return location->locationBySteppingOutOfInline()->documentTextRangeBySettingFineRange(pf::makeRange(40, 10));
    }
    pf::Ref<VXDocumentTextRange> rangeOfTableAtLocation(const VXDocumentTextRange* location) override
    {
        // Four row groups from 100 end at 104, so a table dropped on this one has 100 and 104 to
        // land on, in the text outside the cells.
        return location->locationBySteppingOutOfTable()->documentTextRangeBySettingFineRange(pf::makeRange(100, 4));
    }
    // The location plays no part, so one flag decides whether a picture lies under the pointer. A
    // test that clears it has to set it again before later checks that need a picture.
    bool locationIsImage(const VXDocumentTextRange*) override { return imageUnder; }
    pf::Ref<VXExternalCitation> citationAtLocation(const VXDocumentTextRange*) override { return citation; }

    bool imageUnder = true;
    // Null until a test puts one in. The table of drags has no case over a citation, so it runs
    // without.
    pf::Ref<VXExternalCitation> citation;
};

// Gives an empty range, a bare insertion point, at offset inner of an inline anchored at 40. With
// inner 6 and the ten characters reported above, the pointer is past the middle.
pf::Ref<VXDocumentTextRange> dropTestInline(VXInlineLocationType type, uint64_t inner,
                                            pf::Ref<VXDocumentPart> part = VXDocumentPart::mainColumnPart())
{
    return VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
        part, VXTextLocationRangeMake(VXTextLocationMakeByMakingInline(type, inner, VXTextLocationMakePlain(40)), 0));
}

pf::Ref<VXDocumentTextRange> dropTestCell(uint64_t rowGroup)
{
    // The last number is the offset inside the cell: text dropped there is expected back at fine
    // offset 2, whichever row group was asked for.
    return VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
        VXDocumentPart::mainColumnPart(), VXTextLocationRangeMake(VXTextLocationMakeTableCell(rowGroup, 0, 2), 0));
}

pf::Ref<VXDocumentPart> dropTestNotePart()
{
    // What the cases need from this is a part other than the main column, because an autotitle
    // takes text inside itself in the main column but sends it to an edge in a note.
    return VXDocumentPart::documentPartWithNotePointer(VXNotePointerMake(7, VXTextLocationMakePlain(3)));
}

constexpr int32_t kText = kVXDragContentAcceptable;
// An outside picture carries one bit more than a picture inside our own rich text, which has the
// image bit without the outside one.
constexpr int32_t kPicture = kVXDragContentAcceptable | kVXDragContentImage | kVXDragContentOutsideImage;
constexpr int32_t kTable = kVXDragContentAcceptable | kVXDragContentTableObject;
constexpr int32_t kBox = kVXDragContentAcceptable | kVXDragContentTextBox;
constexpr int32_t kCitation = kVXDragContentAcceptable | kVXDragContentCitation;

} // namespace

TEST(DropSpotRules, EachKindOfDragLandsBesideOrInsideTheInlineUnderThePointerOrIsRefused)
{
    // One drag and its expected answer. The location goes in under one part and must come out
    // under the same one, so the expected value names just offset and inline type.
    struct Case {
        const char* what;
        pf::Ref<VXDocumentTextRange> under;
        int32_t flags;
        bool fromThisView;
        // The fine offset and inline type of the spot; none: refused.
        std::optional<std::pair<uint64_t, VXInlineLocationType>> lands;
    };
    // Halves are split so that the middle belongs to the front: 4 and 5 of 10 give 40, while 6
    // gives 50. Tables follow the same split, as row group 102, two into four, gives 100 and 103
    // gives 104. A note mark differs: offset 1 is expected at 41, not at the far edge 50.
    const Case cases[] = {
        {"plain text", VXDocumentTextRange::plainLocation(12), kText, false, {{12, kILT_None}}},
        {"left half of a cross-reference", dropTestInline(kILT_XRef, 4), kText, false, {{40, kILT_None}}},
        {"the middle of a cross-reference", dropTestInline(kILT_XRef, 5), kText, false, {{40, kILT_None}}},
        {"right half of a cross-reference", dropTestInline(kILT_XRef, 6), kText, false, {{50, kILT_None}}},
        {"an autotitle in the main column", dropTestInline(kILT_Autotitle, 7), kText, false, {{7, kILT_Autotitle}}},
        {"right half of an autotitle in a note", dropTestInline(kILT_Autotitle, 7, dropTestNotePart()), kText, false,
         {{50, kILT_None}}},
        {"left half of an autotitle in a note", dropTestInline(kILT_Autotitle, 2, dropTestNotePart()), kText, false,
         {{40, kILT_None}}},
        {"a bookmark", dropTestInline(kILT_Bookmark, 0), kText, false, {{40, kILT_None}}},
        {"an index mark", dropTestInline(kILT_IndexMark, 0), kText, false, {{40, kILT_None}}},
        {"a story point", dropTestInline(kILT_StoryPoint, 0), kText, false, {{40, kILT_None}}},
        {"the start of a note mark", dropTestInline(kILT_NoteReference, 0), kText, false, {{40, kILT_None}}},
        {"inside a note mark", dropTestInline(kILT_NoteReference, 1), kText, false, {{41, kILT_None}}},
        {"text onto a picture", dropTestInline(kILT_InlineElement, 0), kText, false, std::nullopt},
        {"an outside picture onto a picture", dropTestInline(kILT_WrappableInline, 0), kPicture, false,
         {{0, kILT_WrappableInline}}},
        {"our own picture onto a picture", dropTestInline(kILT_InlineElement, 0), kPicture, true, std::nullopt},
        {"text into a text box", dropTestInline(kILT_TextBox, 3), kText, false, {{3, kILT_TextBox}}},
        {"a picture into a text box", dropTestInline(kILT_TextBox, 3), kPicture, false, std::nullopt},
        {"a text box into a text box", dropTestInline(kILT_TextBox, 3), kBox, false, std::nullopt},
        {"a table into a cross-reference's right half", dropTestInline(kILT_XRef, 8), kTable, false, {{50, kILT_None}}},
        {"a table into a hyperlink's left half", dropTestInline(kILT_Hyperlink, 1), kTable, false, {{40, kILT_None}}},
        {"a table onto the first half of a table", dropTestCell(102), kTable, false, {{100, kILT_None}}},
        {"a table onto the second half of a table", dropTestCell(103), kTable, false, {{104, kILT_None}}},
        {"text into a cell", dropTestCell(103), kText, false, {{2, kILT_None}}},
    };
    DropSpotTestDocument document;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The last member of the drag is the selection it came from. It is null here, so a refusal
        // in this table cannot come from dropping something onto itself.
        pf::Ref<VXDocumentTextRange> spot = VXDropSpotForLocation(c.under.get(), {c.flags, c.fromThisView, nullptr}, document);
        // Has to be fatal: the checks below read both the spot and the expected pair, and one of
        // them would be empty if the two disagreed.
        ASSERT_EQ(bool(spot), c.lands.has_value());
        if (!spot)
            continue;
        EXPECT_EQ(spot->fineOffset(), c.lands->first);
        EXPECT_EQ(spot->inlineType(), c.lands->second);
        EXPECT_TRUE(spot->documentPart()->isEqual(c.under->documentPart())) << "left its part";
        // The offset cannot show this, since a place inside a cell has a fine offset and a plain
        // inline type too, as the last case does.
        if (c.flags & kVXDragContentTableObject)
            EXPECT_FALSE(spot->inTableCell()) << "a table went into a cell";
    }
}

TEST(DropSpotRules, TextIsNotDroppedIntoItselfNorATableIntoItselfNorAPictureOntoAnything)
{
    DropSpotTestDocument document;
    // Covers offsets 10 to 14. A drop at 12 falls inside it, while 15 is its far edge and is still
    // accepted.
    pf::Ref<VXDocumentTextRange> selected = VXDocumentTextRange::plainRange(pf::makeRange(10, 5));
    EXPECT_FALSE(VXDropSpotForLocation(VXDocumentTextRange::plainLocation(12).get(), {kText, true, selected.get()}, document));
    EXPECT_TRUE(VXDropSpotForLocation(VXDocumentTextRange::plainLocation(15).get(), {kText, true, selected.get()}, document))
        << "just past the selection";
    EXPECT_TRUE(VXDropSpotForLocation(VXDocumentTextRange::plainLocation(12).get(), {kText, false, selected.get()}, document))
        << "from another program the selection does not matter";

    // The dragged table is given as a table object anchored at 100, where the test document's
    // table begins, so the cell in row group 101 belongs to the table being dragged.
    pf::Ref<VXDocumentTextRange> table = VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
        VXDocumentPart::mainColumnPart(),
        VXTextLocationRangeMake(VXTextLocationMakeByMakingInline(kILT_TableObject, 0, VXTextLocationMakePlain(100)), 0));
    EXPECT_FALSE(VXDropSpotForLocation(dropTestCell(101).get(), {kTable, true, table.get()}, document));
    EXPECT_TRUE(VXDropSpotForLocation(VXDocumentTextRange::plainLocation(20).get(), {kTable, true, table.get()}, document));

    // Onto what is not a picture, a picture is refused by the inline.
    document.imageUnder = false;
    // The same drop is accepted in the table of drags above while the document reports an image,
    // so the flag just cleared is the one thing that turns it into a refusal.
    EXPECT_FALSE(VXDropSpotForLocation(dropTestInline(kILT_InlineElement, 0).get(), {kPicture, false, nullptr}, document));
    // A floating element takes only a picture, and only when it shows one.
    pf::Ref<VXDocumentTextRange> floating = VXDocumentTextRange::documentTextRangeWithDocumentPart(
        VXDocumentPart::documentPartWithFloatingElementAtPageRangeStartFloatingElementID(0, QStringLiteral("f")));
    EXPECT_FALSE(VXDropSpotForLocation(floating.get(), {kPicture, false, nullptr}, document));
    document.imageUnder = true;
    EXPECT_TRUE(VXDropSpotForLocation(floating.get(), {kPicture, false, nullptr}, document));
    EXPECT_FALSE(VXDropSpotForLocation(floating.get(), {kText, false, nullptr}, document));
    // Plain text is taken at an ordinary location, so the refusal comes from the empty flags,
    // which lack even the acceptable bit.
    EXPECT_FALSE(VXDropSpotForLocation(VXDocumentTextRange::plainLocation(3).get(), {0, false, nullptr}, document))
        << "a drag that carries nothing we take";
}

TEST(DropSpotRules, ACitationLandsBetweenTheMembersOfAGroupButNeverInOneShownAsFinal)
{
    DropSpotTestDocument document;
    document.citation = VXExternalCitation::initWithTempCitation(
        pf::AttributedString::create(QStringLiteral("{Atlas, 2001 #12;Baker, 1999 #3}")).get());
    // Asked of the citation instead of written as a number, so the test does not depend on how the
    // members are laid out in its text.
    const uint64_t second = document.citation->characterOffsetForComponantIndex(1);
    ASSERT_EQ(document.citation->groupCount(), 2u);
    // The offsets are unsigned. Without this check, second - 2 below could wrap round to a huge
    // number, or be 0 and no longer lie inside the first member.
    ASSERT_GT(second, 2u);
    // Two characters short of the second member, the pointer is still in the first. A citation
    // must be moved on to the boundary, here from second - 2 to second.
    pf::Ref<VXDocumentTextRange> spot =
        VXDropSpotForLocation(dropTestInline(kILT_Citation, second - 2).get(), {kCitation, false, nullptr}, document);
    ASSERT_TRUE(spot);
    EXPECT_EQ(spot->inlineType(), kILT_Citation);
    EXPECT_EQ(spot->characterEdge().offset, second) << "not moved to the nearest member";
    EXPECT_TRUE(spot->characterEdge().leadingEdge);
    // Plain text dropped on the citation stays where it was let go.
    spot = VXDropSpotForLocation(dropTestInline(kILT_Citation, second - 2).get(), {kText, false, nullptr}, document);
    ASSERT_TRUE(spot);
    EXPECT_EQ(spot->fineOffset(), second - 2);

    // The setter hands back a citation, which has to be put into the document again for the next
    // drop to meet the one shown as final.
    document.citation = document.citation->citationBySettingRenderAsFinal(true);
    EXPECT_FALSE(VXDropSpotForLocation(dropTestInline(kILT_Citation, 1).get(), {kCitation, false, nullptr}, document));
}

TEST(DropSpotRules, TheFlagsSayWhatTheDragCarries)
{
    struct Case {
        const char* what;
        QStringList types;
        bool pictureFile;
        int32_t flags;
    };
    // The program's own type beside a PNG keeps the outside bit away, while a PNG alone sets it. A
    // file's URL does not tell that it is a picture, so that is passed in separately. A citation
    // wins over the plain string that comes with it.
    const Case cases[] = {
        {"plain text", {pf::ui::PasteboardTypeString}, false, kText},
        {"our rich text with a picture in it", {VXTarsinPasteboardType, pf::ui::PasteboardTypePNG}, false,
         kVXDragContentAcceptable | kVXDragContentImage},
        {"another program's picture", {pf::ui::PasteboardTypePNG}, false, kPicture},
        {"a picture file", {pf::ui::PasteboardTypeURL}, true, kPicture},
        {"a text box", {VXTarsinPasteboardType, VXTarsinTextBoxPasteboardType}, false, kBox},
        {"a table", {VXTarsinPasteboardType, VXTarsinTableObjectPasteboardType}, false, kTable},
        {"our citation", {VXTarsinExternalCitationPasteboardType}, false, kCitation},
        {"a reference manager's citation",
         {pf::ui::PasteboardTypeString, QStringLiteral("CorePasteboardFlavorType 0x53524345")}, false, kCitation},
        {"nothing we take", {QStringLiteral("application/x-unknown")}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Compares the whole mask, so a bit too many fails as surely as a bit too few.
        EXPECT_EQ(VXDragContentFlagsOfTypes(c.types, c.pictureFile), c.flags);
    }
}
